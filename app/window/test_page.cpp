/*
 * Draws one fixed page that exercises the renderer: textured, blended and scissored quads, text in
 * five fonts, debug primitives and a lit, animated scene. Load must have succeeded before Draw,
 * which uses the fonts unchecked. Flat drawing is given in 640 by 512 page units, scaled to
 * fractions and gathered in the global batch, while text waits in the UI draw queue. The two 3D
 * parts come last; each flushes the batch, sets its own transforms and puts identity and the
 * default shader back. Frame time drives the sliding row, the orbiting camera and the animations.
 */
#include "app/window/test_page.h"

#include "engine/image/q_image.h"
#include "engine/render/q_render.h"
#include "engine/render/q_resource_manager.h"
#include "engine/render/qr_draw_batch.h"
#include "engine/render/qr_prim_draw.h"
#include "engine/scene/q_anim_node.h"
#include "engine/scene/q_scene_classes.h"
#include "engine/scene/q_scene_kinds.h"
#include "engine/scene/q_scene_mesh.h"
#include "engine/scene/q_scene_mesh_render.h"
#include "engine/scene/q_scene_stream.h"
#include "quarry/io/q_file_io_stream.h"
#include "engine/core/locale.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_sprite.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

namespace window_page
{
using namespace Quarry_lib;

namespace
{

constexpr float kUnitsX = 640.0f;
constexpr float kUnitsY = 512.0f;

qrTextureRef TextureFromFile(const std::string& path)
{
    const std::unique_ptr<qImage> image = qImage::Import(path.c_str());
    if (image == nullptr) return {};
    const std::unique_ptr<qImage> converted = qResourceManager_ConvertForTexture(*image);
    if (converted == nullptr) return {};
    return qrTextureResourcePC::CreateFromImage(*converted);
}

// An empty file counts as read. On a short read the result is false but out is already resized, so
// its contents mean nothing then.
bool ReadFile(const std::string& path, std::string& out)
{
    qFileIOStream file;
    if (!file.Open(path.c_str(), 1, 0)) return false;
    out.resize(file.Length());
    const bool ok = out.empty() || file.Read(out.data(), static_cast<uint32_t>(out.size())) == out.size();
    file.Close();
    return ok;
}

void Quad(qrTextureResourcePC* texture, int32_t flags, float x, float y, float w, float h, float u0, float v0,
          float u1, float v1, uint32_t colour)
{
    // Callers give a position and a size, the batch takes two corners: x 320 with w 64 becomes x0
    // 0.5 and x1 0.6.
    DrawBatchQuad quad;
    quad.flags = flags;
    quad.texture = texture;
    quad.x0 = x / kUnitsX;
    quad.y0 = y / kUnitsY;
    quad.x1 = (x + w) / kUnitsX;
    quad.y1 = (y + h) / kUnitsY;
    quad.u0 = u0;
    quad.v0 = v0;
    quad.u1 = u1;
    quad.v1 = v1;
    quad.colour = colour;
    DrawBatch_Global().AddQuad(quad);
}

// One line in the font, its glyph cells' tops at y, through the UI's draw queue (drawn with the page's text).
void Text(cFont_Font& font, cUI_Sprite& sprite, const char* text, float x, float y, const cUI_Colour& colour)
{
    int32_t advance = 0;
    if (font.DrawText(advance, &sprite, text, colour, 0, nullptr, nullptr, nullptr, true) == 0) return;
    sprite.matrix(3, 0) = x;
    // The sprite's origin goes one cell height below y, which is what puts the tops of the glyph
    // cells at y.
    sprite.matrix(3, 1) = y + font.GetCellHeight();
    sprite.matrix(3, 2) = 1.0f;
    g_UIShaderCurrent.SetDefaultState();
    sprite.Queue();
}

void Rect(float x, float y, float w, float h, uint32_t colour)
{
    // Unlike in Quad, width and height go on as sizes, not as a second corner.
    DrawBatchRect(0, x / kUnitsX, y / kUnitsY, w / kUnitsX, h / kUnitsY, colour);
}

// The 3D corner: a perspective camera looking at a box, a sphere, axes and a second camera's frustum, drawn
// into the bottom-right quarter by scaling and moving clip space.
void DrawCorner(float frameTime)
{
    // Quads gathered so far must be drawn before the transforms below change.
    DrawBatchFlush();
    qrViewProjection camera;
    camera.SetPerspective(60.0f, 1.25f, 0.5f, 50.0f);
    // The eye circles the origin at radius 6 and height 3, half a radian per unit of frame time,
    // so a full turn takes about 12.6 units.
    const float angle = 0.6f + frameTime * 0.5f;
    const float eyeX = 6.0f * std::sin(angle), eyeZ = -6.0f * std::cos(angle), eyeY = 3.0f;
    // A look-at view (left-handed, row vectors) towards the origin.
    qmVector3 forward{-eyeX, -eyeY, -eyeZ};
    qmVector3_Normalise(forward);
    // World up crossed with forward. It would vanish for a vertical view, which the orbit's radius
    // rules out.
    qmVector3 right{forward.z, 0.0f, -forward.x};
    qmVector3_Normalise(right);
    const qmVector3 up{forward.y * right.z - forward.z * right.y, forward.z * right.x - forward.x * right.z,
                       forward.x * right.y - forward.y * right.x};
    qmMatrix44 view;
    const qmVector3 axes[3] = {right, up, forward};
    const qmVector3 eye{eyeX, eyeY, eyeZ};
    // The axes fill the columns, and the last row holds minus the eye's distance along each axis,
    // so the eye itself maps to the origin.
    for (int c = 0; c < 3; ++c)
    {
        view(0, c) = c == 0 ? right.x : c == 1 ? up.x : forward.x;
        view(1, c) = c == 0 ? right.y : c == 1 ? up.y : forward.y;
        view(2, c) = c == 0 ? right.z : c == 1 ? up.z : forward.z;
        view(3, c) = -(eye.x * axes[c].x + eye.y * axes[c].y + eye.z * axes[c].z);
    }
    view(3, 3) = 1.0f;
    // Applied after the projection, this maps clip x from -1..1 to 0.05..0.95 and y to
    // -0.95..-0.05, the bottom-right quarter. Equal scales keep the camera's 1.25 aspect, that of
    // the 640 by 512 page.
    qmMatrix44 corner, projection;
    qmMatrix44_Identity(corner);
    corner(0, 0) = 0.45f;
    corner(1, 1) = 0.45f;
    corner(3, 0) = 0.5f;
    corner(3, 1) = -0.5f;
    qmMatrix44_Multiply(projection, camera.projection, corner);
    qmMatrix44 identity;
    qmMatrix44_Identity(identity);
    qRender::SetTransform(qRender::kTransformWorld, identity);
    qRender::SetTransform(qRender::kTransformView, view);
    qRender::SetTransform(qRender::kTransformProjection, projection);

    qrPrimDraw::DrawAABox({-1.0f, 0.0f, -1.0f}, {1.0f, 1.5f, 1.0f}, 0xFFFFC040u);
    qrPrimDraw::DrawSphereOutline({0.0f, 2.5f, 0.0f}, 1.0f, 0xFF40C0FFu);
    qrPrimDraw::DrawAxes(identity, 2.0f, false, false);
    qrViewProjection small;
    small.SetPerspective(40.0f, 1.3f, 0.5f, 3.0f);
    qmMatrix44_Identity(small.view);
    // As a view matrix this moves the world, not the camera: the small camera stands at (-2.5, 0,
    // -1).
    small.view(3, 0) = 2.5f;
    small.view(3, 2) = 1.0f;
    qrPrimDraw::DrawFrustum(small, 0xFFFF40FFu);
    // World is still identity from above, so only view and projection need putting back for later
    // drawing.
    qRender::SetTransform(qRender::kTransformView, identity);
    qRender::SetTransform(qRender::kTransformProjection, identity);
    qRender::SelectDefaultDrawShader();
}

} // namespace

// Everything loaded from the scene file plus quick lists into it. The roots own the node trees;
// meshes and animations only point into them and must not be deleted separately.
struct TestPage::Scene
{
    ~Scene()
    {
        // The light wrappers point at nodes under the roots, so they go first; left to member
        // destruction they would outlive their targets.
        lights.clear();
        for (qObject* root : roots)
            qSceneSerialStream::DeleteObject(root);
    }

    qSceneArray<qObject*, kqSceneAllocTag> roots;
    std::vector<qSceneMesh*> meshes;
    std::vector<qAnimNode*> animations;
    // Wrappers made by LoadScene, not read from the file, hence owned here.
    std::vector<std::unique_ptr<qAnimNode>> lights;
};

namespace
{

// Returns false on an unreadable file, a failed parse or a scene without meshes. Roots read before
// a failure stay in the scene, whose destructor frees them.
bool LoadScene(const char* path, TestPage::Scene& scene)
{
    std::string bytes;
    if (!ReadFile(path, bytes)) return false;
    // The classes must be registered before the stream is read, as it creates objects by class.
    qScene_RegisterClasses();
    qSceneMemoryStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!qSceneSerialStream::Read(in, scene.roots)) return false;
    for (qObject* root : scene.roots)
    {
        if (root->IsKindOf(qAnimNode::ClassRecord()))
        {
            auto* animation = static_cast<qAnimNode*>(root);
            // All roots are loaded by now, so an animation can be bound to one that comes later in
            // the list.
            qAnimNode_BindTargets(animation, scene.roots.Data(), scene.roots.Count());
            scene.animations.push_back(animation);
            continue;
        }
        if (!root->IsKindOf(qSceneNode::ClassRecord())) continue;
        for (qSceneNode::Iterator it(static_cast<qSceneNode*>(root)); it.Current() != nullptr; it.Next())
        {
            qSceneNode* node = it.Current();
            qmMatrix44 world;
            node->GetWorldMatrix(world, nullptr);
            // DrawScene takes a mesh's place from m_animated, so this starting pose keeps meshes
            // that no animation moves where the file put them.
            node->m_animated = world;
            if (node->IsKindOf(qSceneMesh::ClassRecord())) scene.meshes.push_back(static_cast<qSceneMesh*>(node));
            if (node->IsKindOf(qSceneLight::ClassRecord()))
            {
                // The renderer's parameters take lights as animation nodes, so each light gets one
                // holding its world matrix. These are not in the animations list and are never
                // evaluated, so the lights stay put.
                auto light = std::make_unique<qAnimNode>();
                light->m_local = world;
                light->m_target = node;
                scene.lights.push_back(std::move(light));
            }
        }
    }
    return !scene.meshes.empty();
}

// The sample scene in a strip along the bottom left: a camera low behind the centre spot, the ball rolling
// under the scene's lights (one of each kind).
void DrawScene(const TestPage::Scene& scene, float frameTime)
{
    DrawBatchFlush();
    // Loops every 4 units, starting one unit in: frame time 0 gives 1, and 3.5 gives 0.5.
    const float t = std::fmod(frameTime + 1.0f, 4.0f);
    // Must come before the mesh loop, which reads the animated matrices.
    for (qAnimNode* animation : scene.animations)
        animation->Evaluate(t);
    qrViewProjection camera;
    // The aspect follows the strip's shape: 0.45 of 640 by 0.175 of 512 is 288 by about 90,
    // roughly 3.2.
    camera.SetPerspective(35.0f, 3.2f, 0.1f, 200.0f);
    const qmVector3 eye{0.0f, 0.45f, -1.3f};
    qmVector3 forward{0.0f, -0.3f, 1.3f};
    qmVector3_Normalise(forward);
    // Valid only while forward has no x part; turning the camera sideways means computing this as
    // DrawCorner does.
    const qmVector3 right{1.0f, 0.0f, 0.0f};
    const qmVector3 up{forward.y * right.z - forward.z * right.y, forward.z * right.x - forward.x * right.z,
                       forward.x * right.y - forward.y * right.x};
    const qmVector3 axes[3] = {right, up, forward};
    qmMatrix44 view;
    for (int c = 0; c < 3; ++c)
    {
        view(0, c) = axes[c].x;
        view(1, c) = axes[c].y;
        view(2, c) = axes[c].z;
        view(3, c) = -(eye.x * axes[c].x + eye.y * axes[c].y + eye.z * axes[c].z);
    }
    view(3, 3) = 1.0f;
    qmMatrix44 strip, projection;
    // Maps clip x to -0.95..-0.05 and y to -0.95..-0.6. As fractions from the top left that is x
    // 0.025..0.475 and y 0.8..0.975, the scissor rectangle below; change both together.
    qmMatrix44_Identity(strip);
    strip(0, 0) = 0.45f;
    strip(1, 1) = 0.175f;
    strip(3, 0) = -0.5f;
    strip(3, 1) = -0.775f;
    qmMatrix44_Multiply(projection, camera.projection, strip);
    qRender::SetTransform(qRender::kTransformView, view);
    qRender::SetTransform(qRender::kTransformProjection, projection);

    // Clip space does not end at the strip: the scissor does.
    qRender::SetScissor(true, 0.025f, 0.8f, 0.45f, 0.175f);
    qSceneMeshRenderParams params;
    params.renderFlags = MESH_RENDER_LIGHTS | MESH_RENDER_SPECULAR | MESH_RENDER_TEXTURES | MESH_RENDER_MATERIALS;
    for (const std::unique_ptr<qAnimNode>& light : scene.lights)
        params.lightNodes.Add(light.get());
    for (qSceneMesh* mesh : scene.meshes)
    {
        qRender::SetTransform(qRender::kTransformWorld, mesh->m_animated);
        mesh->RenderOptions(params);
    }
    // Scissor and transforms are shared render state; left set, they would cut and shift whatever
    // is drawn next.
    qRender::SetScissor(false, 0, 0, 1, 1);
    qmMatrix44 identity;
    qmMatrix44_Identity(identity);
    qRender::SetTransform(qRender::kTransformWorld, identity);
    qRender::SetTransform(qRender::kTransformView, identity);
    qRender::SetTransform(qRender::kTransformProjection, identity);
    qRender::SelectDefaultDrawShader();
}

} // namespace

// Defined here because destroying the scene pointer needs the complete Scene type.
TestPage::TestPage() = default;
TestPage::~TestPage() = default;

// Stops at the first checked asset that fails and puts its path or name in error. Assets loaded
// before that stay in the members.
bool TestPage::Load(std::string& error)
{
    m_background = qResourceManager::GetTexture("ASSETS\\ART\\crest");
    // Cleared so that a second Load does not append the badges again; the order of extensions is
    // their order on the page.
    m_badges.clear();
    for (const char* extension : {".png", ".tga", ".bmp", ".jpg", ".dds"})
    {
        const std::string path = std::string("ASSETS\\ART\\badge") + extension;
        qrTextureRef texture = TextureFromFile(path);
        if (!texture)
        {
            error = path;
            return false;
        }
        m_badges.push_back(texture);
    }
    m_checker = TextureFromFile("ASSETS\\ART\\checker.bmp");
    m_ball = TextureFromFile("ASSETS\\ART\\ball.png");
    if (!m_checker || !m_ball)
    {
        error = !m_checker ? "ASSETS\\ART\\checker.bmp" : "ASSETS\\ART\\ball.png";
        return false;
    }
    m_fonts = std::make_unique<cFont_System>();
    cLocale english;
    const int32_t started = StartUIFonts(*m_fonts, english, "ASSETS\\FONTS");
    cFont_Font* russian = m_fonts->GetFont(m_fonts->AddFont("RUSS_SM", 22));
    if (russian != nullptr) russian->Load();
    // Draw uses fonts 1 to 5 without null checks and steps its lines by cell height, so each needs
    // a page and a positive height. A failed start is reported here too, on the first pass.
    for (int32_t index = 1; index <= 5; ++index)
    {
        const cFont_Font* font = m_fonts->GetFont(index);
        if (started != 0 || font == nullptr || !font->GetPage() || font->GetCellHeight() <= 0.0f)
        {
            // The name is read from the font before the reset destroys the system that holds it.
            error = font != nullptr ? "ASSETS\\FONTS\\" + font->GetName() : "ASSETS\\FONTS (font " + std::to_string(index) + ")";
            m_fonts.reset();
            return false;
        }
    }
    m_scene = std::make_unique<Scene>();
    if (!LoadScene("ASSETS\\SCENES\\PITCH.QSC", *m_scene))
    {
        // Dropping the scene frees whatever was read, and Draw skips a null scene.
        m_scene.reset();
        error = "ASSETS\\SCENES\\PITCH.QSC";
        return false;
    }
    return true;
}

void TestPage::Draw(float frameTime) const
{
    // Background through the resource manager (the engine's own file), dimmed.
    Quad(m_background.get(), 0, 0, 0, 640, 512, 0, 0, 1, 1, 0xFF606060u);
    DrawBatchRectGradient(0, 20 / kUnitsX, 20 / kUnitsY, 280 / kUnitsX, 60 / kUnitsY, 0xFF2040A0u, 0xFFA04020u,
                          0xFF20A040u, 0xFFE0E0E0u);

    // A sprite of each picture format; the row slides with the frame time.
    const float slide = 10.0f * std::sin(frameTime);
    // Badges 48 wide step by 56, leaving gaps of 8; the fifth spans 244 to 292 before the slide of
    // up to 10 either way.
    for (size_t i = 0; i < m_badges.size(); ++i)
        Quad(m_badges[i].get(), 0, 20 + slide + 56.0f * static_cast<float>(i), 90, 48, 48, 0, 0, 1, 1,
             0xFFFFFFFFu);

    // Point against linear filtering of a magnified corner, wrap against clamp of texture coordinates past 1.
    Quad(m_checker.get(), kDrawBatchPointFilter, 320, 20, 64, 64, 0, 0, 0.15f, 0.15f, 0xFFFFFFFFu);
    // Same corner and size as its neighbour, so only the filter differs.
    Quad(m_checker.get(), 0, 392, 20, 64, 64, 0, 0, 0.15f, 0.15f, 0xFFFFFFFFu);
    // Coordinates up to 2 repeat the ball two by two here; without the wrap flag the next quad
    // shows it once, in its top-left quarter, with the edge texels stretched over the rest.
    Quad(m_ball.get(), kDrawBatchWrap, 464, 20, 64, 64, 0, 0, 2, 2, 0xFFFFFFFFu);
    Quad(m_ball.get(), 0, 536, 20, 64, 64, 0, 0, 2, 2, 0xFFFFFFFFu);

    // Alpha-blended overlaps.
    Rect(330, 100, 80, 60, 0x80FF0000u);
    Rect(370, 120, 80, 60, 0x8000FF00u);
    Rect(350, 140, 80, 60, 0x800000FFu);

    // A panel whose contents the scissor cuts.
    Rect(470, 100, 150, 100, 0xFF303030u);
    // Batched quads are cut by the scissor in force when they are flushed, so the panel is drawn
    // before it is set and the bar before it is lifted.
    DrawBatchFlush();
    qRender::SetScissor(true, 480 / kUnitsX, 110 / kUnitsY, 130 / kUnitsX, 80 / kUnitsY);
    // The bar runs from 440 to 650 and the scissor from 480 to 610, so both ends are cut.
    Rect(440, 130, 210, 40, 0xFFFFFF00u);
    cUI_Sprite cut;
    Text(*m_fonts->GetFont(1), cut, "Cut off at the edge", 450, 150, {255, 0, 0, 0});
    DrawBatchFlush();
    qRender::SetScissor(false, 0, 0, 1, 1);

    // Text in each font: accented letters, pound and euro signs (code page bytes).
    float y = 220;
    // The order must match font indices 1 to 5 from Load; each line starts with the name of its
    // font.
    const char* lines[] = {
        // The literals are split where a hex escape would swallow the digits after it.
        ("EURO_SM: Caf\xE9 na\xEFve \xA3" "12 \x80" "34 \xC5ngstr\xF6m M\xFCller"),
        "EURO_BIG: \xC9quipe \xA3\x80 \xD1o\xF1o",
        ("VERDAN12: Fa\xE7" "ade \xE0 la cr\xE8me, \xA3" "5 / \x80" "7"),
        ("EURO_MIN: Sm\xF8rrebr\xF8" "d \xDF \xE6"),
        "RUSS_SM: \xD1\xEF\xE0\xF0\xF2\xE0\xEA \xCC\xEE\xF1\xEA\xE2\xE0",
    };
    // One sprite per line, alive until the queue has been drawn and cleared.
    cUI_Sprite sprites[5];
    for (int32_t i = 0; i < 5; ++i)
    {
        cFont_Font& font = *m_fonts->GetFont(i + 1);
        Text(font, sprites[i], lines[i], 20, y, {255, 255, 255, 255});
        y += font.GetCellHeight() + 6;
    }
    // Quads go out first so the text lands on top; clearing the queue afterwards keeps these lines
    // out of the next frame.
    DrawBatchFlush();
    GetUIDrawQueue().Draw();
    GetUIDrawQueue().Clear();
    qRender::SelectDefaultDrawShader();
    DrawCorner(frameTime);
    if (m_scene != nullptr) DrawScene(*m_scene, frameTime);
}

} // namespace window_page
