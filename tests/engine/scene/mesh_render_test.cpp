// Meshes drawn through the generated programs on the software device: the lighting the native program
// computes against a reference of the formulas, small golden pictures of a lit sphere in each mode, and the
// render flags against the recording device.
#include "../render/picture_fixture.h"
#include "scene_test_util.h"

#include "engine/core/q_assert.h"
#include "engine/render/qr_mesh_shader.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/src/pc/qr_module.h"
#include "engine/scene/q_anim_node.h"
#include "engine/scene/q_scene_mesh_render.h"
#include "platform/render/shader_program.h"
#include "quarry/math/q_view_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace scene_test;

namespace
{

constexpr float kPi = 3.14159265f;

qSceneMesh* Sphere(float radius, int rings, int segments, const qmVector4& diffuse, float power)
{
    qSceneMesh* mesh = new qSceneMesh;
    qSceneMeshSurface surface;
    surface.m_flags = QMESH_SURFACE_TRIANGLE_LIST;
    surface.m_cullMode = 2;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j)
        {
            const float theta = kPi * float(i) / float(rings), phi = 2 * kPi * float(j) / float(segments);
            const qSceneFloat3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                                 std::sin(theta) * std::sin(phi)};
            qSceneMeshVertex v;
            v.position = {n.x * radius, n.y * radius, n.z * radius};
            v.normal = n;
            v.colour[0] = float(j) / float(segments);
            v.colour[1] = float(i) / float(rings);
            v.colour[2] = 0.5f;
            v.colour[3] = 1.0f;
            v.u = float(j) / float(segments);
            v.v = float(i) / float(rings);
            surface.m_vertices.Add(v);
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j)
        {
            const uint16_t a = uint16_t(i * (segments + 1) + j), b = uint16_t(a + segments + 1);
            for (uint16_t k : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                surface.m_indices.Add(k);
        }
    surface.m_material = std::make_unique<qSceneMeshMaterial>();
    surface.m_material->diffuse = diffuse;
    surface.m_material->specular = {1, 1, 1, 1};
    surface.m_material->power = power;
    mesh->m_surfaceList.Add(surface);
    mesh->m_boundsDirty = true;
    qmAABox box;
    mesh->GetBounds(box);
    return mesh;
}

// A light node driving a scene light placed by world.
struct Light
{
    Light(uint32_t type, const qmMatrix44& world, const qmVector4& colour)
    {
        light.m_type = type;
        light.m_colour = colour;
        light.m_innerAngle = 20.0f;
        light.m_outerAngle = 40.0f;
        node.m_local = world;
        node.m_target = &light;
    }
    qSceneLight light;
    qAnimNode node;
};

// A rotation taking +z (a light's direction row) to the given unit direction about the x axis by degrees.
qmMatrix44 RotationX(float degrees)
{
    const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    qmMatrix44 m = Identity();
    m(1, 1) = c;
    m(1, 2) = s;
    m(2, 1) = -s;
    m(2, 2) = c;
    return m;
}

// Camera 3 units back on -z looking at the origin, a 45 degree field; answers the back buffer.
test_png::Picture Draw(render_test::PictureRenderer& renderer, const std::function<void()>& scene)
{
    qRender::BufferClear(0xFF202020);
    qrViewProjection camera;
    camera.SetPerspective(45.0f, float(renderer.Width()) / float(renderer.Height()), 0.5f, 20.0f);
    qRender::SetTransform(qRender::kTransformWorld, Identity());
    qRender::SetTransform(qRender::kTransformView, Translation(0, 0, 3));
    qRender::SetTransform(qRender::kTransformProjection, camera.projection);
    scene();
    qRender::SelectDefaultDrawShader();
    return renderer.ReadBack();
}

void ExpectGolden(const std::string& name, const test_png::Picture& picture)
{
    render_test::ExpectGolden(TOLVANE_SCENE_GOLDEN_DIR, name, picture, 1);
}

class MeshRenderTest : public SceneTest
{
};

TEST_F(MeshRenderTest, SpheresUnderEachLightAndMode)
{
    render_test::PictureRenderer picture(48, 48);
    ASSERT_TRUE(picture.Ready());
    std::unique_ptr<qSceneMesh> sphere(Sphere(1.0f, 12, 16, {1, 0.8f, 0.6f, 1}, 12.0f));
    Light point(qSceneLight::kPoint, Translation(-2, 2, -2), {1, 1, 1, 1});
    Light sun(qSceneLight::kDirectional, RotationX(30), {0.9f, 0.9f, 1, 1});
    Light spot(qSceneLight::kSpot, Product(RotationX(-20), Translation(0, -1, -3)), {1, 0.9f, 0.6f, 1});
    struct Case
    {
        const char* name;
        Light* light;
        uint32_t flags;
    };
    const uint32_t lit = MESH_RENDER_LIGHTS | MESH_RENDER_MATERIALS;
    const Case cases[] = {
        {"mesh_point", &point, lit},
        {"mesh_directional", &sun, lit},
        {"mesh_spot", &spot, lit},
        {"mesh_shine", &point, lit | MESH_RENDER_SPECULAR},
        {"mesh_fog", &sun, lit | MESH_RENDER_FOG},
        {"mesh_per_pixel", &point, lit | MESH_RENDER_SPECULAR | MESH_RENDER_PER_PIXEL},
        {"mesh_wireframe", &sun, lit | MESH_RENDER_WIREFRAME},
        {"mesh_lights_to_sh", &point, lit | MESH_RENDER_SH | MESH_RENDER_LIGHTS_TO_SH},
    };
    render_test::LogCapture log;
    for (const Case& c : cases)
    {
        qSceneMeshRenderParams params;
        params.renderFlags = c.flags;
        params.lightNodes.Add(&c.light->node);
        params.fogMode = 1;
        params.fogColour = 0xFF4060A0u;
        params.fogParams = {0, 3.6f, 1.0f / (3.6f - 2.0f), 1};
        ExpectGolden(c.name, Draw(picture, [&] { sphere->RenderOptions(params); }));
    }
    EXPECT_FALSE(log.Has("Couldn't generate")) << log.text;
    EXPECT_FALSE(log.Has("returned errors")) << log.text;
}

} // namespace

namespace
{

// A cylinder along y from 0 to 2 of radius 0.3, bound to two bones: the lower at the origin, the upper at
// y = 1; weights blend over the middle.
qSceneMesh* Cylinder(qSceneBone* lower, qSceneBone* upper)
{
    qSceneMesh* mesh = new qSceneMesh;
    qSceneMeshSurface surface;
    surface.m_flags = QMESH_SURFACE_TRIANGLE_LIST;
    surface.m_cullMode = 2;
    const int rings = 8, segments = 12;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j)
        {
            const float y = 2.0f * float(i) / float(rings), phi = 2 * kPi * float(j) / float(segments);
            qSceneMeshVertex v;
            v.position = {0.3f * std::cos(phi), y, 0.3f * std::sin(phi)};
            v.normal = {std::cos(phi), 0, std::sin(phi)};
            v.colour[0] = v.colour[1] = v.colour[2] = v.colour[3] = 1;
            surface.m_vertices.Add(v);
            qSceneMeshBoneWeight w;
            const float upperWeight = std::clamp((y - 0.6f) / 0.8f, 0.0f, 1.0f);
            w.weights[0] = 1 - upperWeight;
            w.weights[1] = upperWeight;
            w.indices[0] = 0;
            w.indices[1] = 1;
            surface.m_boneWeights.Add(w);
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j)
        {
            const uint16_t a = uint16_t(i * (segments + 1) + j), b = uint16_t(a + segments + 1);
            for (uint16_t k : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                surface.m_indices.Add(k);
        }
    for (qSceneBone* bone : {lower, upper})
    {
        qSceneMeshBone b;
        b.node = bone;
        b.bind = bone->m_local;
        qmMatrix44_Inverse(b.bind, b.invBind);
        surface.m_bones.Add(b);
    }
    surface.m_material = std::make_unique<qSceneMeshMaterial>();
    surface.m_material->diffuse = {0.7f, 0.9f, 0.7f, 1};
    mesh->m_surfaceList.Add(surface);
    return mesh;
}

TEST_F(MeshRenderTest, ASkinnedCylinderBends)
{
    render_test::PictureRenderer picture(48, 48);
    ASSERT_TRUE(picture.Ready());
    qSceneBone lower, upper;
    upper.m_local = Translation(0, 1, 0);
    std::unique_ptr<qSceneMesh> mesh(Cylinder(&lower, &upper));
    Light sun(qSceneLight::kDirectional, RotationX(20), {1, 1, 1, 1});
    // Posed: the lower bone where it was bound, the upper bent a quarter turn about z at y = 1; the whole
    // moved down so it stays in view.
    lower.m_animated = Translation(0, -1, 0);
    upper.m_animated = Product(Product(QuarterTurnZ(), Translation(0, 1, 0)), Translation(0, -1, 0));
    mesh->m_animated = Identity();
    qSceneMeshRenderParams params;
    params.renderFlags = MESH_RENDER_LIGHTS | MESH_RENDER_MATERIALS | MESH_RENDER_SKINNING;
    params.lightNodes.Add(&sun.node);
    ExpectGolden("mesh_skinned", Draw(picture, [&] { mesh->RenderOptions(params); }));
}

class MeshRenderFlagsTest : public render_test::RenderTest
{
protected:
    void SetUp() override
    {
        qScene_RegisterClasses();
        RenderTest::SetUp();
        StartFromDefaults(16, 16);
    }
    const float* Constant(uint32_t reg)
    {
        qRender::FlushShaderConstants();
        return Device()->VertexConstant(reg);
    }
};

TEST_F(MeshRenderFlagsTest, LightsBecomeShaderLightsByType)
{
    std::unique_ptr<qSceneMesh> mesh(Sphere(1, 4, 6, {1, 1, 1, 1}, 0));
    Light spot(qSceneLight::kSpot, Translation(0, 0, -4), {1, 0, 0, 1});
    Light sun(qSceneLight::kDirectional, RotationX(90), {0, 1, 0, 1});
    Light point(qSceneLight::kPoint, Translation(5, 6, 7), {0, 0, 1, 1});
    qSceneNull notALight;
    qAnimNode untargeted, wrongTarget;
    wrongTarget.m_target = &notALight;
    qSceneMeshRenderParams params;
    params.renderFlags = MESH_RENDER_LIGHTS | MESH_RENDER_MATERIALS;
    for (qAnimNode* node : {&spot.node, &untargeted, &sun.node, &wrongTarget, &point.node})
        params.lightNodes.Add(node);
    mesh->RenderOptions(params);
    // Point first (c26..c29), then directional (c30..c32), then spot (c33..c38); the palette at c39.
    EXPECT_EQ(Constant(26)[0], 5.0f);
    EXPECT_EQ(Constant(28)[2], 1.0f); // the point light's diffuse is its colour
    EXPECT_EQ(Constant(29)[0], 1.0f);
    EXPECT_EQ(Constant(29)[3], 10000.0f);
    EXPECT_NEAR(Constant(30)[1], -1.0f, 1e-6f); // row 2 of a quarter turn about x: straight down
    EXPECT_EQ(Constant(32)[1], 1.0f);
    EXPECT_EQ(Constant(33)[2], -4.0f);
    EXPECT_NEAR(Constant(38)[0], std::cos(20.0f * kPi / 360), 1e-6f);
    EXPECT_NEAR(Constant(38)[1], std::cos(40.0f * kPi / 360), 1e-6f);
    EXPECT_EQ(calls->Count("DrawIndexedPrimitive"), 1);

    // With the lights also going into the SH set, no light constants are built.
    const float sentinel[4] = {-7, -7, -7, -7};
    qRender::SetVertexShaderConstants(26, sentinel, 1);
    params.renderFlags |= MESH_RENDER_SH | MESH_RENDER_LIGHTS_TO_SH;
    mesh->RenderOptions(params);
    EXPECT_EQ(Constant(26)[0], -7.0f);
    EXPECT_NE(Constant(9)[3], 0.0f); // the constant term of the red SH channel
    qRender::SelectDefaultDrawShader();
}

TEST_F(MeshRenderFlagsTest, PassesDebugColoursAndWireframe)
{
    std::unique_ptr<qSceneMesh> mesh(Sphere(1, 4, 6, {1, 1, 1, 1}, 0));
    qSceneMeshSurface opaque = mesh->m_surfaceList[0];
    qSceneMeshSurface bare = mesh->m_surfaceList[0];
    bare.m_material.reset();
    mesh->m_surfaceList[0].m_material->alphaBlend = 1;
    mesh->m_surfaceList.Add(opaque);
    mesh->m_surfaceList.Add(bare);
    qSceneMeshRenderParams params;
    params.renderFlags = MESH_RENDER_MATERIALS | MESH_RENDER_TRANSLUCENT_PASS;
    mesh->RenderOptions(params);
    EXPECT_EQ(calls->Count("DrawIndexedPrimitive"), 2); // the opaque material is skipped

    // Flat debug colours bind no texture of their own: what stage 0 holds stays until the call ends.
    qrTextureRef held = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    ASSERT_TRUE(held);
    qRender::SetTexture(0, held.get());
    calls->Clear();
    params.renderFlags = MESH_RENDER_DEBUG_SURFACES | MESH_RENDER_WIREFRAME;
    mesh->RenderOptions(params);
    EXPECT_EQ(calls->Count("DrawIndexedPrimitive"), 3);
    const auto& log = calls->calls;
    const auto lastDraw =
        std::find_if(log.rbegin(), log.rend(),
                     [](const std::string& c) { return c.rfind("DrawIndexedPrimitive", 0) == 0; });
    EXPECT_TRUE(std::none_of(log.begin(), lastDraw.base(),
                             [](const std::string& c) { return c.rfind("SetTexture 0", 0) == 0; }));
    EXPECT_EQ(calls->Count("SetTexture 0"), 1);       // the default texture, after the last surface
    EXPECT_EQ(Constant(4)[2], 1.0f);                  // the last surface (2) in palette entry 2: blue
    EXPECT_EQ(calls->Count("SetRenderState 8 2"), 1); // every surface in wireframe (sent once)
    const qmVector4 green = MeshDebugColour(21);
    EXPECT_TRUE(green.x == 0 && green.y == 1 && green.z == 0 && green.w == 1);
    qRender::SelectDefaultDrawShader();
}

TEST_F(MeshRenderFlagsTest, PalettesSkipBonesWithoutABoneNode)
{
    qSceneBone first, third;
    first.m_animated = Translation(1, 0, 0);
    third.m_animated = Translation(3, 0, 0);
    std::unique_ptr<qSceneMesh> mesh(Cylinder(&first, &third));
    qSceneMeshBone missing;
    mesh->m_surfaceList[0].m_bones.Add(mesh->m_surfaceList[0].m_bones[1]);
    mesh->m_surfaceList[0].m_bones[1] = missing; // the second bone has no node
    mesh->m_animated = Identity();
    qSceneMeshRenderParams params;
    params.renderFlags = MESH_RENDER_MATERIALS | MESH_RENDER_SKINNING;
    mesh->RenderOptions(params);
    // No lights: the palette at c26, one float4x3 per bone; the first column ends in the x translation.
    EXPECT_EQ(Constant(26)[3], 1.0f);
    EXPECT_EQ(Constant(29)[3], 3.0f); // the third bone is the palette's second entry
    qRender::SelectDefaultDrawShader();
}

TEST_F(MeshRenderFlagsTest, DebugBoxesAndTexturesByName)
{
    qSceneBone lower, upper;
    upper.m_local = Translation(0, 1, 0);
    std::unique_ptr<qSceneMesh> mesh(Cylinder(&lower, &upper));
    mesh->m_animated = Identity();
    qSceneMeshRenderParams params;
    params.renderFlags = MESH_RENDER_DEBUG_SKELETON | MESH_RENDER_DEBUG_BIND_POSE;
    mesh->RenderOptions(params);
    EXPECT_EQ(calls->Count("DrawIndexedPrimitive 2 "), 4); // a line box per bone, posed and bound
    calls->Clear();
    params.renderFlags |= MESH_RENDER_NO_SKINNING; // suppresses the posed boxes, not the bind pose
    mesh->RenderOptions(params);
    EXPECT_EQ(calls->Count("DrawIndexedPrimitive 2 "), 2);

    // A base texture by name through the resource manager (a name nothing has gives its default texture).
    calls->Clear();
    mesh->m_surfaceList[0].m_material->layers[1].textureName = "ART\\nothing";
    params.renderFlags = MESH_RENDER_TEXTURES | MESH_RENDER_MATERIALS;
    mesh->RenderOptions(params);
    EXPECT_GE(calls->Count("SetTexture 0 1"), 1);
    qRender::SelectDefaultDrawShader();
}

TEST(MeshVertexAnimation, FramesWrapAndStayInsideTheSurface)
{
    const struct
    {
        int32_t rate;
        float time;
        int32_t frames;
        int32_t expected;
    } cases[] = {
        {30, 1.5f, 40, 5},  {30, 0.0f, 40, 0}, {30, -0.1f, 40, 37},
        {10, 100.0f, 3, 1}, {30, 1.0f, 0, -1}, {0, 5.0f, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qSceneMesh_VertexAnimFrame(c.rate, c.time, c.frames), c.expected)
            << c.rate << " " << c.time;
    for (float time : {-1e30f, 1e30f, -INFINITY, NAN})
    {
        const int32_t frame = qSceneMesh_VertexAnimFrame(30, time, 7);
        EXPECT_TRUE(frame >= 0 && frame < 7) << time;
    }

    qScene_RegisterClasses();
    std::unique_ptr<qSceneMesh> mesh(Sphere(1, 2, 3, {1, 1, 1, 1}, 0));
    qSceneMeshSurface& surface = mesh->m_surfaceList[0];
    surface.m_vertexAnim = std::make_unique<qSceneMeshVertexAnim>();
    surface.m_vertexAnim->frameRate = 1;
    qSceneMeshVertexAnimFrame frame;
    for (int i = 0; i < surface.m_vertices.Count() + 5; ++i) // more positions than vertices
        frame.positions.Add({9, 9, float(i)});
    frame.texCoords.Add({0.25f, 0.75f});
    surface.m_vertexAnim->frames.Add(frame);
    qSceneMeshRenderParams params;
    params.renderFlags = MESH_RENDER_VERTEX_ANIM;
    params.time = -3.5f;
    mesh->RenderOptions(params); // no device: only the vertices change
    EXPECT_EQ(surface.m_vertices[0].position.x, 9.0f);
    EXPECT_EQ(surface.m_vertices[surface.m_vertices.Count() - 1].position.z,
              float(surface.m_vertices.Count() - 1));
    EXPECT_EQ(surface.m_vertices[0].u, 0.25f);
    EXPECT_NE(surface.m_vertices[1].u, 0.25f);
}

} // namespace
