// Pictures drawn through the renderer onto the software device, against golden PNGs. Every scene is drawn
// twice, with the device's native routines and through its interpreter, and the two must agree exactly.
// TOLVANE_UPDATE_GOLDENS=1 writes the pictures anew (look at them before committing).
#include "engine/render/qr_draw_shader.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/qr_streams.h"
#include "picture_fixture.h"

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace Quarry_lib;
namespace pr = platform::render;

namespace
{

// The member order and sizes are a contract with Layout() and Draw(): the position takes bytes 0
// to 15, the colour 16 to 19 and the texture coordinate 20 to 27, so one vertex is 28 bytes. A new
// or moved member needs new offsets there and a new stride in Draw().
struct Vertex
{
    // Position before the divide by w. Most scenes keep w at 1, so x and y run from -1 to 1 over
    // the target; the textured floor uses a w of 4 at its far edge.
    float x, y, z, w;
    // Alpha is in the top byte, then red, green and blue: 0x00FFC040 and 0xFFFFC040 differ in
    // alpha alone.
    uint32_t colour;
    float u, v;
};

// A draw shader with the default settings plus any states a scene wants.
class SceneShader : public qrDefaultDrawShader
{
public:
    // One override on top of the default settings. The kind is needed because the two groups of
    // numbers overlap: 7 is kZEnable as a render state and kMip as a sampler state.
    struct State
    {
        int kind; // 0 render state, 1 sampler 0
        int32_t state;
        uint32_t value;
    };
    bool Select(qrTransformState* transforms) override
    {
        // The default settings go first, so that the states applied below replace them. The other
        // way round, the defaults could undo what the scene asked for.
        qrDefaultDrawShader::Select(transforms);
        // The block is built from states on every call, so a scene can assign a new list between
        // two draws and go on using the same shader object.
        qrStateBlock block;
        for (const State& s : states)
            if (s.kind == 0)
                block.SetRenderState(s.state, s.value);
            else
                block.SetSamplerState(0, s.state, s.value);
        block.Apply();
        return true;
    }
    // Scenes replace the whole list rather than append to it, so an override from the draw before
    // does not linger in it. An empty list leaves the default settings as they are.
    std::vector<State> states;
};

// The numbers are those of Direct3D 9's render states and, from kAddressU on, its sampler states.
// The first group belongs in a State of kind 0, the second in one of kind 1.
enum : int32_t
{
    kZEnable = 7,
    kZWrite = 14,
    kAlphaTest = 15,
    kSrcBlend = 19,
    kDestBlend = 20,
    kZFunc = 23,
    kAlphaRef = 24,
    kAlphaFunc = 25,
    kAlphaBlend = 27,
    kFogEnable = 28,
    kFogColour = 34,
    kAddressU = 1,
    kAddressV = 2,
    kBorder = 4,
    kMag = 5,
    kMin = 6,
    kMip = 7,
};

// One descriptor shared by every draw. It is static because Draw() hands its address to the
// renderer, and it is filled while it still holds a single element, so that later calls do not
// register the same elements again.
qrVertexDesc& Layout()
{
    static qrVertexDesc desc;
    if (desc.Elements().size() == 1)
    {
        // The second argument of each Reg call is the byte offset into Vertex: 0, 16 and 20.
        desc.Reg(0, 0, 3, 0, 0);  // position x, y, z, w
        desc.Reg(0, 16, 4, 8, 0); // colour
        desc.Reg(0, 20, 1, 5, 0); // texture coordinate
    }
    return desc;
}

// Sets everything an indexed draw depends on and then draws, so no scene relies on the shader,
// streams or texture of the draw before. The streams hold raw pointers into the two vectors, which
// must stay alive and unchanged until DrawIndexed has run.
void Draw(qrDrawShader& shader, const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
          qrTextureResourcePC* texture, int32_t kind = kqrPrimTriangleList)
{
    qRender::SetDrawShader(&shader);
    qRender::SetVertexDesc(&Layout());
    // The stride of 28 is the size of Vertex; the four corners of a quad make 112 bytes.
    qRender::SetVertexStream({0, vertices.data(), 28, static_cast<uint32_t>(vertices.size() * 28), nullptr});
    qRender::SetIndexStream({indices.data(), 2, static_cast<uint32_t>(indices.size() * 2), nullptr});
    // Set on every draw, with null as well, so that an untextured draw does not silently keep the
    // texture of an earlier one.
    qRender::SetTexture(0, texture);
    // The last argument counts indices, not primitives: 6 for a quad of two triangles, 4 for a
    // list of two lines.
    qRender::DrawIndexed(kind, 0, static_cast<int32_t>(indices.size()));
}

// A quad over pixels [x0, x1) x [y0, y1) of a w x h target, at depth z, with corner colours and coordinates.
void Quad(qrDrawShader& shader, int w, int h, float x0, float y0, float x1, float y1, float z,
          uint32_t colour, float u0, float v0, float u1, float v1, qrTextureResourcePC* texture = nullptr,
          float z1 = -1.0f)
{
    // Pixel centres lie on whole numbers, as in Direct3D 9, so an edge is moved back by half a
    // pixel to fall between two centres. With w 32, x 0 gives -1.03125 and lands at -0.5, and x 32
    // gives 0.96875 and lands at 31.5, which covers exactly the columns 0 to 31.
    auto cx = [&](float x) { return (x - 0.5f) / static_cast<float>(w) * 2.0f - 1.0f; };
    // The same half pixel shift, with the sign turned because rows count downwards while y points
    // up: for h 32, row 0 gives 1.03125.
    auto cy = [&](float y) { return 1.0f - (y - 0.5f) / static_cast<float>(h) * 2.0f; };
    // A negative z1, the default, means a flat quad. Zero is a real depth here: the fog scene
    // passes 0.0f and gets a slope from 1 down to 0.
    const float zr = z1 < 0.0f ? z : z1;
    // The corners go top left, top right, bottom left, bottom right.
    const std::vector<Vertex> v = {{cx(x0), cy(y0), z, 1, colour, u0, v0},
                                   {cx(x1), cy(y0), zr, 1, colour, u1, v0},
                                   {cx(x0), cy(y1), z, 1, colour, u0, v1},
                                   {cx(x1), cy(y1), zr, 1, colour, u1, v1}};
    // Both triangles share the diagonal from top left to bottom right and run clockwise on the
    // screen. Scenes that leave m_cull alone depend on this winding.
    Draw(shader, v, {0, 1, 3, 0, 3, 2}, texture);
}

// Fills each level by asking texel for every pixel. The caller must hold the returned reference
// for as long as it draws, since the scenes pass the bare pointer from get() on to Draw().
qrTextureRef MakeTexture(int size, int levels, const std::function<uint32_t(int level, int x, int y)>& texel)
{
    qrTextureRef texture = qrTextureResourcePC::Create(size, size, levels, qImageFormat::ARGB_8888);
    for (int l = 0; l < levels; ++l)
    {
        // The size and pitch are read anew for each level, because each level is half the one
        // above: five levels of a 16 texel texture are 16, 8, 4, 2 and 1 wide.
        qImageLevelInfo level{};
        texture->GetLevel(l, level);
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
            {
                const uint32_t value = texel(l, x, y);
                // Rows are stepped by the level's own pitch, which need not equal width * 4.
                std::memcpy(level.pixels + y * level.pitch + x * 4, &value, 4);
            }
    }
    return texture;
}

// The parity of the cell's column and row picks one of four colours, so neighbours differ both
// ways: even column and row give red, an odd column green, an odd row blue, and both odd near
// white. The scenes pass equal size and cells, which makes each texel a cell.
qrTextureRef Checker(int size, int cells)
{
    static const uint32_t kColours[4] = {0xFFE03020, 0xFF20A040, 0xFF3050E0, 0xFFF0F0F0};
    return MakeTexture(size, 1,
                       [=](int, int x, int y)
                       { return kColours[((x * cells / size) & 1) + 2 * ((y * cells / size) & 1)]; });
}

// A renderer of w x h whose device offers pixel shaders of the given major version (0: none).
platform::render::SoftwareAdapterConfig Shaders(uint32_t pixelShaderMajor)
{
    pr::SoftwareAdapterConfig config;
    config.pixelShaderMajor = pixelShaderMajor;
    // Major 1 becomes version 1.1, and 0 stays 0.0, which stands for no pixel shaders.
    config.pixelShaderMinor = pixelShaderMajor == 1 ? 1 : 0;
    return config;
}

// Runs the scene with the device's native routines or through its interpreter; answers the back buffer.
test_png::Picture Run(render_test::PictureRenderer& renderer, const std::function<void(int w, int h)>& scene,
                      bool native)
{
    // Switched before anything is drawn, so the whole picture comes from one of the two paths.
    renderer.Device().SetNativeRoutines(native);
    // The scissor setting belongs to qRender and outlasts a single draw. It is turned off ahead of
    // the clear so that each run starts from the same full background, whatever the scene before
    // left behind.
    qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
    qRender::BufferClear(0xFF202020);
    scene(renderer.Width(), renderer.Height());
    qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
    return renderer.ReadBack();
}

// Draws the scene natively and interpreted (they must agree exactly), on a device with 1.1 pixel shaders and
// on one without (the fixed-function stage must agree too, unless the scene says otherwise), and compares
// with the golden picture.
void ExpectGolden(const std::string& name, int width, int height, int tolerance,
                  const std::function<void(int, int)>& scene, bool fixedFunctionToo = true)
{
    // Major 1 comes first, so the picture kept in first, and later held against the golden one, is
    // the native picture of the device with pixel shaders.
    std::vector<uint32_t> majors = {1};
    if (fixedFunctionToo) majors.push_back(0);
    test_png::Picture first;
    for (uint32_t major : majors)
    {
        // Made inside the loop so that its destructor shuts qRender down before the next pass
        // brings it up again. The functions of qRender are static, so two of these alive at once
        // would share one renderer.
        render_test::PictureRenderer renderer(width, height, Shaders(major));
        // A failed assertion returns from this function, before Run() can touch a device that did
        // not come up.
        ASSERT_TRUE(renderer.Ready());
        const test_png::Picture native = Run(renderer, scene, true);
        const test_png::Picture interpreted = Run(renderer, scene, false);
        int at = -1;
        // The golden tolerance plays no part here: even a scene that allows a difference of 1
        // against its PNG must match exactly between the two paths.
        EXPECT_EQ(render_test::MaxDifference(native, interpreted, at), 0)
            << name << " pixel " << at << " pixel shader " << major;
        // An empty picture marks the first pass. The later pass is compared with it, natively
        // drawn against natively drawn.
        if (first.argb.empty())
            first = native;
        else
            EXPECT_EQ(render_test::MaxDifference(first, native, at), 0)
                << name << ": the fixed-function stage differs at " << at;
    }
    // One comparison is enough, because the checks above already tie the other pictures to this
    // one.
    render_test::ExpectGolden(TOLVANE_RENDER_GOLDEN_DIR, name, first, tolerance);
}

// 13 factors each way in cells of 4 pixels give the 52 x 52 target, with i across and j down.
TEST(RenderPixels, BlendFactorPairs)
{
    // Cell (i, j): source factor i + 1 and destination factor j + 1 over a background of its own.
    ExpectGolden("blend_pairs", 52, 52, 0,
                 [](int w, int h)
                 {
                     SceneShader background, blend;
                     blend.m_alphaBlend = 1;
                     // Both quads of a cell lie at depth 0.5, so the depth test is off and the
                     // order of drawing alone decides.
                     blend.m_zEnable = 0;
                     background.m_zEnable = 0;
                     for (uint32_t i = 0; i < 13; ++i)
                         for (uint32_t j = 0; j < 13; ++j)
                         {
                             const float x = static_cast<float>(4 * i), y = static_cast<float>(4 * j);
                             // Red climbs from 40 to 232 with i and green falls from 220 to 52
                             // with j. Both stay within a byte, so no channel spills into its
                             // neighbour.
                             const uint32_t back =
                                 0xFF000000u | ((40 + 16 * i) << 16) | ((220 - 14 * j) << 8) | 0x60;
                             Quad(background, w, h, x, y, x + 4, y + 4, 0.5f, back, 0, 0, 1, 1);
                             blend.states = {{0, kSrcBlend, i + 1}, {0, kDestBlend, j + 1}};
                             Quad(blend, w, h, x, y, x + 4, y + 4, 0.5f, 0x90F08020u, 0, 0, 1, 1);
                         }
                 });
}

// Eight bands of 4 rows, one for each comparison function, fill the 32 rows.
TEST(RenderPixels, AlphaTestWithEveryFunction)
{
    ExpectGolden("alpha_test", 32, 32, 0,
                 [](int w, int h)
                 {
                     SceneShader shader;
                     shader.m_alphaTest = 1;
                     shader.m_zEnable = 0;
                     for (uint32_t f = 1; f <= 8; ++f)
                     {
                         // The reference falls between two columns: alpha is about 124 in column
                         // 15 and about 131 in column 16, against 128. A less or greater test
                         // therefore splits the band in the middle, and a test for equality passes
                         // nowhere.
                         shader.states = {{0, kAlphaRef, 0x80}, {0, kAlphaFunc, f}};
                         // The mapping of Quad() is repeated because Quad() gives all four corners
                         // one colour, and this scene needs alpha to vary from left to right.
                         auto cx = [&](float x) { return (x - 0.5f) / static_cast<float>(w) * 2.0f - 1.0f; };
                         auto cy = [&](float y) { return 1.0f - (y - 0.5f) / static_cast<float>(h) * 2.0f; };
                         // Functions count from 1 and bands from 0, so function 5 fills rows 16 to
                         // 19.
                         const float y0 = static_cast<float>(4 * (f - 1)), y1 = y0 + 4;
                         // Alpha runs from 0 at the left to 255 at the right.
                         const std::vector<Vertex> v = {{cx(0), cy(y0), 0.5f, 1, 0x00FFC040, 0, 0},
                                                        {cx(32), cy(y0), 0.5f, 1, 0xFFFFC040, 0, 0},
                                                        {cx(0), cy(y1), 0.5f, 1, 0x00FFC040, 0, 0},
                                                        {cx(32), cy(y1), 0.5f, 1, 0xFFFFC040, 0, 0}};
                         Draw(shader, v, {0, 1, 3, 0, 3, 2}, nullptr);
                     }
                 });
}

// Four bands of 8 rows, each with its own depth function for the green quad over a red one at 0.5.
TEST(RenderPixels, DepthTestAndWrite)
{
    ExpectGolden("depth", 32, 32, 0,
                 [](int w, int h)
                 {
                     const uint32_t functions[4] = {2, 5, 6, 8}; // less, greater, not equal, always
                     for (int band = 0; band < 4; ++band)
                     {
                         const float y0 = static_cast<float>(8 * band), y1 = y0 + 8;
                         SceneShader red;
                         Quad(red, w, h, 0, y0, 32, y1, 0.5f, 0xFFD02020, 0, 0, 1, 1);
                         // Green runs from z 0.25 at the left to 0.75 at the right; it writes no depth in
                         // band 3, so the blue over it still meets red's depth.
                         SceneShader green;
                         green.m_zWrite = band == 3 ? 0 : 1;
                         green.states = {{0, kZFunc, functions[band]}};
                         // Green crosses red's depth in the middle: it is about 0.492 in column 15
                         // and 0.508 in column 16. With less, the left half turns green, with
                         // greater the right half, and with the other two functions the whole
                         // band.
                         Quad(green, w, h, 0, y0, 32, y1, 0.25f, 0xFF20C040, 0, 0, 1, 1, nullptr, 0.75f);
                         SceneShader blue;
                         blue.states = {{0, kZFunc, 2}};
                         // Blue covers columns 24 to 31 and leaves 2 rows free above and below.
                         // Its 0.45 is nearer than red's 0.5 and than green, which is beyond 0.63
                         // there.
                         Quad(blue, w, h, 24, y0 + 2, 32, y1 - 2, 0.45f, 0xFF3040E0, 0, 0, 1, 1);
                     }
                 });
}

TEST(RenderPixels, PointLinearAndMipFiltering)
{
    ExpectGolden(
        "filtering", 48, 16, 1,
        [](int w, int h)
        {
            qrTextureRef checker = Checker(4, 4);
            SceneShader point, linear, mips;
            point.m_zEnable = linear.m_zEnable = mips.m_zEnable = 0;
            // Point filtering with clamped coordinates: 4 texels over 16 pixels give hard blocks
            // of 4 pixels.
            point.states = {{1, kMag, 1}, {1, kMin, 1}, {1, kAddressU, 3}, {1, kAddressV, 3}};
            // The filters are left to the default draw shader. Clamping keeps the outer pixels
            // from mixing in texels of the opposite edge.
            linear.states = {{1, kAddressU, 3}, {1, kAddressV, 3}};
            Quad(point, w, h, 0, 0, 16, 16, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1, checker.get());
            Quad(linear, w, h, 16, 0, 32, 16, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1, checker.get());
            // A 16 x 16 texture of five levels, each one colour: level 1 exactly, then halfway between 1 and
            // 2 with linear mips, and level 2 with point mips.
            static const uint32_t kLevels[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};
            qrTextureRef mipped = MakeTexture(16, 5, [](int level, int, int) { return kLevels[level]; });
            // 16 texels over 8 pixels is a step of 2 texels a pixel, and log2(2) is level 1, plain
            // green.
            Quad(mips, w, h, 32, 0, 40, 8, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1, mipped.get());
            // The step is now 16 * 1.414 / 8, about 2.83 texels, and its log2 is 1.5, so green and
            // blue mix in equal parts.
            Quad(mips, w, h, 40, 0, 48, 8, 0.5f, 0xFFFFFFFF, 0, 0, std::sqrt(2.0f) * 1.0f, std::sqrt(2.0f),
                 mipped.get());
            mips.states = {{1, kMip, 1}};
            // A step of 6.4 texels a pixel, which is a level of about 2.68, between two levels, so
            // that point selection has to settle on one of them.
            Quad(mips, w, h, 32, 8, 40, 16, 0.5f, 0xFFFFFFFF, 0, 0, 3.2f, 3.2f, mipped.get());
            // Filter 0 turns mipmapping off, so the same coordinates now read the base level,
            // plain red.
            mips.states = {{1, kMip, 0}};
            Quad(mips, w, h, 40, 8, 48, 16, 0.5f, 0xFFFFFFFF, 0, 0, 3.2f, 3.2f, mipped.get());
        });
}

TEST(RenderPixels, WrapMirrorClampAndBorderAddressing)
{
    ExpectGolden("addressing", 64, 16, 1,
                 [](int w, int h)
                 {
                     qrTextureRef checker = Checker(2, 2);
                     const uint32_t modes[4] = {1, 2, 3, 4};
                     for (int i = 0; i < 4; ++i)
                     {
                         SceneShader shader;
                         shader.m_zEnable = 0;
                         // The border colour is set in all four panels but shows in the last
                         // alone, where mode 4 uses it outside the texture.
                         shader.states = {{1, kMag, 1},
                                          {1, kMin, 1},
                                          {1, kAddressU, modes[i]},
                                          {1, kAddressV, modes[i]},
                                          {1, kBorder, 0xFF808000}};
                         const float x = static_cast<float>(16 * i);
                         // Coordinates from -1 to 2 put the texture itself in the middle third of
                         // the panel, and the addressing mode decides what the thirds around it
                         // show.
                         Quad(shader, w, h, x, 0, x + 16, 16, 0.5f, 0xFFFFFFFF, -1.0f, -1.0f, 2.0f, 2.0f,
                              checker.get());
                     }
                 });
}

TEST(RenderPixels, ScissorCullAndWireframe)
{
    ExpectGolden("scissor_cull_wireframe", 64, 16, 0,
                 [](int w, int h)
                 {
                     // Scissor: a full quad drawn through the middle quarter of the first panel.
                     SceneShader plain;
                     plain.m_zEnable = 0;
                     // The rectangle is given in fractions of the target, not in pixels: 2/64 of
                     // the width starts it at column 2 and 0.25 of the height at row 4.
                     qRender::SetScissor(true, 1.0f / 64.0f * 2.0f, 0.25f, 8.0f / 64.0f, 0.5f);
                     Quad(plain, w, h, 0, 0, 16, 16, 0.5f, 0xFFE0E040, 0, 0, 1, 1);
                     // Without this the remaining panels would be clipped to the rectangle in the
                     // first one.
                     qRender::SetScissor(false, 0, 0, 1, 1);
                     // Cull none, clockwise, counter-clockwise: a clockwise triangle (red, above) and a
                     // counter-clockwise one (blue, below) in each panel.
                     auto cx = [&](float x) { return (x - 0.5f) / static_cast<float>(w) * 2.0f - 1.0f; };
                     auto cy = [&](float y) { return 1.0f - (y - 0.5f) / static_cast<float>(h) * 2.0f; };
                     for (int panel = 0; panel < 3; ++panel)
                     {
                         SceneShader shader;
                         shader.m_zEnable = 0;
                         // The panels take the m_cull values 2, 1 and 0 in that order.
                         shader.m_cull = panel == 0 ? 2 : (panel == 1 ? 1 : 0);
                         const float x = 16.0f * static_cast<float>(panel + 1);
                         // The winding comes from the order of the corners: red goes top left, top
                         // right, bottom left, and blue goes top left, bottom right, top right.
                         // Swapping two corners of either would change which panels show it.
                         const std::vector<Vertex> v = {{cx(x + 1), cy(1), 0.5f, 1, 0xFFE02020, 0, 0},
                                                        {cx(x + 15), cy(1), 0.5f, 1, 0xFFE02020, 0, 0},
                                                        {cx(x + 1), cy(7), 0.5f, 1, 0xFFE02020, 0, 0},
                                                        {cx(x + 1), cy(9), 0.5f, 1, 0xFF2040E0, 0, 0},
                                                        {cx(x + 15), cy(15), 0.5f, 1, 0xFF2040E0, 0, 0},
                                                        {cx(x + 15), cy(9), 0.5f, 1, 0xFF2040E0, 0, 0}};
                         Draw(shader, v, {0, 1, 2, 3, 4, 5}, nullptr);
                     }
                     // Wireframe over the last panel, and a line list across the first.
                     SceneShader wire;
                     wire.m_zEnable = 0;
                     wire.m_fillMode = 2;
                     const std::vector<Vertex> t = {{cx(50), cy(3), 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                                    {cx(62), cy(12), 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                                    {cx(52), cy(14), 0.5f, 1, 0xFFFFFFFF, 0, 0}};
                     Draw(wire, t, {0, 1, 2}, nullptr);
                     const std::vector<Vertex> l = {{cx(0), cy(0), 0.5f, 1, 0xFF40FF40, 0, 0},
                                                    {cx(15), cy(15), 0.5f, 1, 0xFF40FF40, 0, 0},
                                                    {cx(0), cy(15), 0.5f, 1, 0xFF40FFFF, 0, 0},
                                                    {cx(12), cy(3), 0.5f, 1, 0xFF40FFFF, 0, 0}};
                     // A line list takes the indices in pairs: 0 and 1 make the green line, 2 and
                     // 3 the cyan one.
                     Draw(plain, l, {0, 1, 2, 3}, nullptr, kqrPrimLineList);
                 });
}

TEST(RenderPixels, PerspectiveCorrectTexturedQuad)
{
    ExpectGolden("textured_floor", 32, 32, 1,
                 [](int, int)
                 {
                     qrTextureRef checker = Checker(8, 8);
                     SceneShader shader;
                     shader.m_zEnable = 0;
                     // Point filters without mipmaps keep the texel edges hard, so a wrong
                     // coordinate shows as a shifted edge.
                     shader.states = {{1, kMag, 1}, {1, kMin, 1}, {1, kMip, 0}};
                     // A floor receding: the far edge has w 4, the near edge w 1.
                     const float far = 4.0f;
                     // These are positions before the divide, so the far corners are multiplied by
                     // their w and end at x -0.5 and 0.5, y 0.9. Halfway down the screen between
                     // the edges, v must be (0/4 + 1/1) / (1/4 + 1/1) = 0.8; plain interpolation
                     // over the screen would give 0.5.
                     const std::vector<Vertex> v = {
                         {-0.5f * far, 0.9f * far, 0.9f * far, far, 0xFFFFFFFF, 0, 0},
                         {0.5f * far, 0.9f * far, 0.9f * far, far, 0xFFFFFFFF, 1, 0},
                         {-1.0f, -1.0f, 0.1f, 1, 0xFFFFFFFF, 0, 1},
                         {1.0f, -1.0f, 0.1f, 1, 0xFFFFFFFF, 1, 1}};
                     Draw(shader, v, {0, 1, 3, 0, 3, 2}, checker.get());
                 });
}

// A quad whose vertex program carries fog (its z) and whose fog colour is blue.
class FogShader : public qrDefaultDrawShader
{
public:
    bool Select(qrTransformState* transforms) override
    {
        // The base class selects its own settings first; the fog states and the program below then
        // replace what they must.
        qrDefaultDrawShader::Select(transforms);
        qrStateBlock block;
        block.SetRenderState(kFogEnable, 1);
        block.SetRenderState(kFogColour, 0xFF2040C0);
        block.Apply();
        // Static, so the one program object serves every draw and both renderers that
        // ExpectGolden() brings up. The inputs v0 to v2 match the elements of Layout(), and m4x4
        // reads its matrix from c0 to c3, which must already be loaded. The fog value is the
        // vertex's own z, before the transform.
        static qrVertexShaderInline program("vs.1.1\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\n"
                                            "m4x4 oPos, v0, c0\nmov oD0, v1\nmov oT0, v2\nmov oFog, v0.z\n");
        return program.Select();
    }
};

TEST(RenderPixels, VertexFog)
{
    ExpectGolden("fog", 16, 8, 0,
                 [](int w, int h)
                 {
                     FogShader shader;
                     shader.m_zEnable = 0;
                     // z, and with it the fog value, falls from 1 at the left to 0 at the right. A
                     // value of 1 means no fog and 0 means full fog, so the quad fades from its
                     // yellow to the blue fog colour.
                     Quad(shader, w, h, 0, 0, 16, 8, 1.0f, 0xFFF0D020, 0, 0, 1, 1, nullptr, 0.0f);
                 });
}

} // namespace

namespace
{

TEST(RenderPixels, BlendedTexturedQuadsAsTheInterfaceDrawsThem)
{
    ExpectGolden(
        "interface_quads", 32, 32, 1,
        [](int w, int h)
        {
            // Alpha grows with x and y up to 7 * 32 + 7 * 4 = 252, and (x ^ y) * 20 reaches 140 at
            // most, so neither runs over its byte.
            qrTextureRef checker = MakeTexture(8, 1,
                                               [](int, int x, int y)
                                               {
                                                   return (static_cast<uint32_t>(x * 32 + y * 4) << 24) |
                                                          0x00C08040u | static_cast<uint32_t>((x ^ y) * 20);
                                               });
            auto cx = [&](float x) { return (x - 0.5f) / static_cast<float>(w) * 2.0f - 1.0f; };
            auto cy = [&](float y) { return 1.0f - (y - 0.5f) / static_cast<float>(h) * 2.0f; };
            // Bit 0 of i picks the filter, linear on the left and point on the right; bit 1 picks
            // the addressing, clamp above and wrap below.
            const uint32_t filters[2] = {2, 1}, addresses[2] = {3, 1};
            for (int i = 0; i < 4; ++i)
            {
                SceneShader shader;
                shader.m_zEnable = 0;
                // The quad at the lower right is drawn opaque, the other three are blended with
                // the background.
                shader.m_alphaBlend = i < 3 ? 1 : 0;
                shader.states = {{1, kMag, filters[i & 1]},
                                 {1, kMin, filters[i & 1]},
                                 {1, kAddressU, addresses[i >> 1]},
                                 {1, kAddressV, addresses[i >> 1]}};
                const float x0 = static_cast<float>(16 * (i & 1)), y0 = static_cast<float>(16 * (i >> 1));
                // The coordinates overrun the texture on all sides, so clamp and wrap give
                // different borders, and each corner has its own colour and alpha to be
                // interpolated along with them.
                const std::vector<Vertex> v = {{cx(x0), cy(y0), 0.5f, 1, 0xFFFFFFFF, -0.3f, -0.2f},
                                               {cx(x0 + 16), cy(y0), 0.5f, 1, 0xC0FF8040, 1.4f, -0.2f},
                                               {cx(x0), cy(y0 + 16), 0.5f, 1, 0x8040FF80, -0.3f, 1.3f},
                                               {cx(x0 + 16), cy(y0 + 16), 0.5f, 1, 0x20FFFFFF, 1.4f, 1.3f}};
                Draw(shader, v, {0, 1, 3, 0, 3, 2}, checker.get());
            }
        });
}

} // namespace
