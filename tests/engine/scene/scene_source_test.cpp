// Readable scene sources compiled into scene files, and the sample scene the build compiles.
#include "scene_test_util.h"

#include "engine/scene/q_anim_node.h"

#include "tools/content/scene_writer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

using namespace scene_test;

namespace
{

class SceneSourceTest : public SceneTest
{
};

// Returns the first node of that name in depth-first order. The search ends at that node even if
// it is not a T, so null means either no such name or a node of another type. Compiled scenes
// refuse a second node of the same name, so there the first match is the only one.
template <class T> T* Find(qSceneNode* root, const char* name)
{
    for (qSceneNode::Iterator it(root); it.Current() != nullptr; it.Next())
        if (it.Current()->Name() == name) return dynamic_cast<T*>(it.Current());
    return nullptr;
}

TEST_F(SceneSourceTest, CompilesNodesTransformsMaterialsAndGeometry)
{
    // The lines depend on their order: a material or parent must be defined before a line names
    // it. A node without a parent, such as loose, becomes a root of its own.
    const content::CompiledScene scene = content::CompileSceneText(R"(
output TEST.QSC
material wood   # a comment
    texture ART\crest
    diffuse 0.5 0.25 0 1
    mirror
end
group root property team away
mesh crate parent root box 2 4 6 material wood scale 2 2 2 translate 1 0 0
mesh dome parent root sphere 1 4 6
mesh floor parent root plane 10 20 two-sided
mesh quad parent root obj
    v 0 0 0
    v 1 0 0 1 0
    v 1 1 0
    v 0 1 0
    f 1 2 3 4
end
camera eye parent root fov 45 near 2 far 300 rotate y 90
light lamp parent root type spot colour 1 0 0 1 inner 10 outer 20
shape line parent root point 0 0 0 point 1 1 1
dummy mark parent root box 0 0 0 1 1 1
bone joint parent mark
null loose
)",
                                                                   "test.txt");
    EXPECT_EQ(scene.outputName, "TEST.QSC");
    ReadScene read(scene.bytes);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.roots.Count(), 2); // root and loose
    auto* root = read.Root<qSceneGroup>(0);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->m_properties[0].value.c_str(), "away");
    EXPECT_NE(read.Root<qSceneNull>(1), nullptr);

    auto* crate = Find<qSceneMesh>(root, "crate");
    ASSERT_NE(crate, nullptr);
    // Transform options combine in the order written, here the scale first and then the move, so
    // the move itself is not doubled.
    ExpectNear(crate->m_local, Product(Scaling(2, 2, 2), Translation(1, 0, 0)));
    const qSceneMeshSurface& box = crate->m_surfaceList[0];
    // Each of the 6 faces has its own 4 corners, since a corner's normal differs from face to
    // face: 6 * 4 = 24 vertices. Two triangles a face give 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(box.m_vertices.Count(), 24);
    EXPECT_EQ(box.m_indices.Count(), 36);
    ASSERT_NE(box.m_material, nullptr);
    // The material's texture line fills layer 1, and mirror applies to that same layer.
    EXPECT_STREQ(box.m_material->layers[1].textureName.c_str(), "ART\\crest");
    EXPECT_TRUE(box.m_material->layers[1].mirrorU);
    qmAABox bounds;
    crate->GetBounds(bounds);
    // The numbers after box are full edge lengths about the centre, so 2 4 6 reaches 1, 2 and 3
    // each way. The node's scale of 2 does not show, because bounds are in the mesh's own space.
    ExpectNear(bounds.min, {-1, -2, -3});
    ExpectNear(bounds.max, {1, 2, 3});
    // Every face's outward normal points away from the centre, and a ray from outside hits the box.
    for (const qSceneMeshVertex& v : box.m_vertices)
        EXPECT_GT(v.position.x * v.normal.x + v.position.y * v.normal.y + v.position.z * v.normal.z, 0.0f);
    qScenePickHit hit;
    // The ray also works in the mesh's own space. It passes through the faces at z = -3 and z = 3,
    // and the nearer one gives the hit.
    ASSERT_TRUE(crate->Pick({0.5f, 0.5f, -10}, {0, 0, 1}, hit));
    ExpectNear(hit.point, {0.5f, 0.5f, -3});

    auto* dome = Find<qSceneMesh>(root, "dome");
    ASSERT_NE(dome, nullptr);
    // Radius 1, 4 rings and 6 steps around. A grid of 4 by 6 cells has 5 * 7 = 35 corners, and
    // each cell takes two triangles, or 6 indices: 144 in all.
    EXPECT_EQ(dome->m_surfaceList[0].m_vertices.Count(), 5 * 7);
    EXPECT_EQ(dome->m_surfaceList[0].m_indices.Count(), 4 * 6 * 6);
    for (const qSceneMeshVertex& v : dome->m_surfaceList[0].m_vertices)
        EXPECT_NEAR(v.position.x * v.position.x + v.position.y * v.position.y + v.position.z * v.position.z,
                    1.0f, 1e-5f);
    EXPECT_EQ(Find<qSceneMesh>(root, "floor")->m_surfaceList[0].m_cullMode, 2);
    const qSceneMeshSurface& quad = Find<qSceneMesh>(root, "quad")->m_surfaceList[0];
    // A face of four vertices is split into two triangles.
    EXPECT_EQ(quad.m_indices.Count(), 6);
    // The fourth and fifth numbers of a v line are texture coordinates. Faces count vertices from
    // 1, so the second v line is index 1 here.
    EXPECT_EQ(quad.m_vertices[1].u, 1.0f);
    // The source gives no normals, so this one comes from the winding: the edges (1, 0, 0) and (1,
    // 1, 0) from the first corner have a cross product along +z.
    EXPECT_EQ(quad.m_vertices[0].normal, (qSceneFloat3{0, 0, 1}));

    auto* eye = Find<qSceneCamera>(root, "eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->m_fov, 45.0f);
    EXPECT_EQ(eye->m_far, 300.0f);
    EXPECT_NEAR(eye->m_local(0, 2), -1.0f, 1e-6f); // x turns to -z about y
    auto* lamp = Find<qSceneLight>(root, "lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->m_type, qSceneLight::kSpot);
    EXPECT_EQ(lamp->m_outerAngle, 20.0f);
    EXPECT_EQ(Find<qSceneShape>(root, "line")->m_points.Count(), 2);
    EXPECT_EQ(Find<qSceneBone>(root, "joint")->Parent(), Find<qSceneDummy>(root, "mark"));
}

TEST_F(SceneSourceTest, CompilesKeyFrameAnimationsBoundByName)
{
    const content::CompiledScene scene = content::CompileSceneText(R"(
output ANIM.QSC
group arm
null hand parent arm
animation arm
    key 0
    key 2 rotate z 90 translate 1 0 0
end
animation hand parent arm compress
    key 0 translate 0 1 0
    key 1 translate 0 2 0 scale 2 2 2
end
animation nobody
    key 0
end
)",
                                                                   "anim.txt");
    ReadScene read(scene.bytes);
    ASSERT_TRUE(read.ok);
    // The hand's animation names arm as its parent and so is a child, not a root; arm and nobody
    // are the two roots.
    ASSERT_EQ(read.roots.Count(), 3); // the scene tree and two animation trees
    auto* arm = read.Root<qSceneGroup>(0);
    auto* armAnimation = read.Root<qAnimNode>(1);
    ASSERT_NE(armAnimation, nullptr);
    ASSERT_EQ(armAnimation->ChildCount(), 1);
    const qAnimNode* handAnimation = armAnimation->Child(0);
    // The word compress on the animation line selects the spline form; without it the keys are
    // stored as the simple form.
    EXPECT_EQ(armAnimation->m_animation->GetType(), kqAnimationSimple);
    EXPECT_EQ(handAnimation->m_animation->GetType(), kqAnimationSpline);
    // No node is called nobody, so nothing is bound. The tree below binds two: arm itself and its
    // child hand.
    EXPECT_EQ(qAnimNode_BindTargets(read.Root<qAnimNode>(2), read.roots.Data(), read.roots.Count()), 0);
    EXPECT_EQ(qAnimNode_BindTargets(armAnimation, read.roots.Data(), read.roots.Count()), 2);

    // At the end the arm is turned a quarter and moved 1 along x; the hand, raised 2 and then scaled by 2 in the
    // order written, stands 4 up the arm.
    armAnimation->Evaluate(2.0f);
    ExpectNear(arm->m_animated, Product(QuarterTurnZ(), Translation(1, 0, 0)));
    // The hand's origin goes to (0, 2, 0), is scaled to (0, 4, 0), turned to (-4, 0, 0) by the arm
    // and moved to (-3, 0, 0).
    const qmMatrix44 hand = Product(Product(Translation(0, 2, 0), Scaling(2, 2, 2)),
                                    Product(QuarterTurnZ(), Translation(1, 0, 0)));
    // The hand runs on the compressed spline, so it is compared more loosely than the arm.
    ExpectNear(arm->Child(0)->m_animated, hand, 0.02f);
}

TEST_F(SceneSourceTest, FaultsNameTheLine)
{
    // Lines count from 1. A fault that shows only when the text runs out, such as a missing end,
    // carries the number of the last line read.
    const struct
    {
        const char* source;
        const char* message;
    } cases[] = {
        {"group a\n", "test.txt:1: the source names no output"},
        {"output A\noutput B\n", "test.txt:2: output takes one file name, once"},
        {"output A\ncube c\n", "test.txt:2: unknown line 'cube'"},
        {"output A\ngroup a\ngroup a\n", "test.txt:3: a second node named a"},
        {"output A\ngroup a parent b\n", "test.txt:2: parent must name an earlier node"},
        {"output A\nmesh m\n", "test.txt:2: a mesh needs box, sphere, plane or obj"},
        {"output A\nmesh m box 1 1\n", "test.txt:2: box takes 3 numbers"},
        {"output A\nmesh m box 1 1 x\n", "test.txt:2: 'x' is not a number"},
        {"output A\nmesh m plane 1 1 sphere 1 2 3\n", "test.txt:2: a mesh takes one geometry"},
        {"output A\nmesh m sphere 1 1 3\n", "test.txt:2: a sphere takes at least 2 rings"},
        {"output A\nmesh m material none plane 1 1\n", "test.txt:2: material must name an earlier material"},
        {"output A\nmesh m obj\nv 0 0 0\nf 1 2 3\nend\n", "test.txt:4: a face names vertex 2 of 1"},
        {"output A\nmesh m obj\nv 0 0 0\n", "test.txt:3: an obj mesh has no end"},
        {"output A\nlight l type sun\n", "test.txt:2: a light's type is spot, directional or point"},
        {"output A\ncamera c box 0 0 0 1 1 1\n", "test.txt:2: unknown option 'box' of a camera"},
        {"output A\nmaterial m\nshine\nend\n", "test.txt:3: unknown material line 'shine'"},
        {"output A\ngroup g rotate w 10\n", "test.txt:2: rotate takes x, y or z"},
        {"output A\nanimation a\nkey 1\nkey 1\nend\n", "test.txt:4: key times must rise"},
        {"output A\nanimation a\nkey 0 spin 1\nend\n", "test.txt:3: unknown key option 'spin'"},
        {"output A\nanimation a\nend\n", "test.txt:3: animation a has no keys"},
        {"output A\nanimation a\nkey 0\n", "test.txt:3: animation a has no end"},
        {"output A\nanimation a parent b\n", "test.txt:2: parent must name an earlier animation"},
        {"output A\nanimation a\nkey 0\nend\nanimation a\n", "test.txt:5: a second animation named a"},
        {"output A\nanimation a\nframe 0\nend\n", "test.txt:3: an animation takes key lines and end"},
    };
    for (const auto& c : cases)
    {
        try
        {
            content::CompileSceneText(c.source, "test.txt");
            // Reached only when the source compiled without an exception, which is a failure for
            // every entry in the table.
            ADD_FAILURE() << c.source;
        }
        catch (const std::runtime_error& e)
        {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the message may go on after the expected words.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST_F(SceneSourceTest, TheSampleSceneLoads)
{
    std::ifstream in(TOLVANE_SAMPLE_ROOT "/ASSETS/SCENES/PITCH.QSC", std::ios::binary);
    ASSERT_TRUE(in.good());
    // These iterators read raw bytes; formatted extraction would skip those that look like white
    // space. The braces also keep the line from being parsed as a function declaration.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ReadScene scene(bytes);
    ASSERT_TRUE(scene.ok);
    ASSERT_EQ(scene.roots.Count(), 2);
    auto* stadium = scene.Root<qSceneGroup>();
    auto* animation = scene.Root<qAnimNode>(1);
    ASSERT_NE(stadium, nullptr);
    ASSERT_NE(animation, nullptr);
    // Reading loses nothing: writing the two roots in the order they were read gives back the file
    // byte for byte.
    EXPECT_EQ(Write({stadium, animation}), bytes);
    ExpectEveryCutRefused(bytes);

    // Indexed by the light's type, so the type's values have to stay within 0 to 3.
    int lights[4] = {};
    int meshes = 0;
    for (qSceneNode::Iterator it(stadium); it.Current() != nullptr; it.Next())
    {
        if (auto* light = dynamic_cast<qSceneLight*>(it.Current())) ++lights[light->m_type];
        // The comparison adds 1 for a mesh and 0 for any other node.
        meshes += dynamic_cast<qSceneMesh*>(it.Current()) != nullptr;
    }
    EXPECT_EQ(lights[qSceneLight::kSpot], 1);
    EXPECT_EQ(lights[qSceneLight::kDirectional], 1);
    EXPECT_EQ(lights[qSceneLight::kPoint], 1);
    EXPECT_GE(meshes, 4);
    auto* ball = Find<qSceneMesh>(stadium, "ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_STREQ(ball->m_surfaceList[0].m_material->layers[1].textureName.c_str(), "ASSETS\\ART\\checker");
    EXPECT_NE(Find<qSceneCamera>(stadium, "main"), nullptr);
    // The ball rolls: halfway through it is at the centre spot.
    EXPECT_EQ(qAnimNode_BindTargets(animation, scene.roots.Data(), scene.roots.Count()), 1);
    EXPECT_EQ(animation->m_target, ball);
    EXPECT_NEAR(animation->GetDuration(), 4.0f, 1e-5f);
    animation->Evaluate(1.0f);
    // Row 3 of the matrix holds the translation.
    ExpectNear(qmVector3{ball->m_animated(3, 0), ball->m_animated(3, 1), ball->m_animated(3, 2)},
               qmVector3{0, 0.11f, 0}, 0.02f);
    // It turns without changing shape: the rotation part stays orthonormal all the way.
    for (float t = 0.0f; t <= 4.0f; t += 0.125f)
    {
        // The step of 0.125 has an exact binary form, so t reaches 4.0 without rounding error and
        // the end pose is checked too, 33 poses in all.
        animation->Evaluate(t);
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
            {
                // The dot product of rows a and b: 1 when they are the same row of unit length, 0
                // when they are perpendicular. A margin of 0.03 lets a row's length range from
                // about 0.985 to 1.015.
                const float dot = ball->m_animated(a, 0) * ball->m_animated(b, 0) +
                                  ball->m_animated(a, 1) * ball->m_animated(b, 1) +
                                  ball->m_animated(a, 2) * ball->m_animated(b, 2);
                EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 0.03f) << "t " << t << " rows " << a << b;
            }
    }

    // The source compiles to the same bytes again.
    std::ifstream source(TOLVANE_SCENE_SOURCES "/pitch.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
    // Compilation has to give the same output for the same text. A change to the compiler that
    // alters its bytes fails here until the sample scene is built again.
    EXPECT_EQ(content::CompileSceneText(text, "pitch.txt").bytes, bytes);
}

} // namespace
