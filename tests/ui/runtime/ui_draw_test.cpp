// Sprites, the draw queue, the UI shader and the line and rectangle batches, drawn on the software device.
#include "UI_Lib_Plus/line_draw.h"
#include "UI_Lib_Plus/rect_pc.h"
#include "ui_draw_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace Quarry_lib;
using ui_test::Anchored;
using ui_test::MakeTexture;
using ui_test::UIPicture;

namespace
{

// Draws small scenes on the software device and checks them by pixel, by golden picture or against
// a second way of drawing. A scene goes from quads through a cUI_QuadBatch into a sprite, then
// into the global draw queue, and is read back after Draw. Built does the first part and returns
// the sprite so that Queue can follow directly. A queue entry keeps the shader state and scissor
// in force when it is pushed, so those are set before Queue. Other tests look at meshes, state
// words, the line and rectangle batches and the resampling tables by number.
cUI_Sprite* Built(cUI_Sprite& sprite, std::initializer_list<cUI_Quad> quads)
{
    cUI_QuadBatch batch;
    batch.Reset();
    for (const cUI_Quad& quad : quads)
        batch.Add(quad);
    batch.Flush(sprite);
    return &sprite;
}

// The shift picks the channel of an ARGB pixel: 16 for red, 8 for green, 0 for blue.
int Channel(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

class UIDrawTest : public ::testing::Test
{
protected:
    void SetUp() override { g_UIShaderCurrent.SetDefaultState(); }
    // The queue, the current shader and the scissor are shared by the whole process, so they are
    // put back here, even after an ASSERT has ended a test early.
    void TearDown() override
    {
        GetUIDrawQueue().Clear();
        g_UIShaderCurrent.SetDefaultState();
        qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
    }
};

TEST_F(UIDrawTest, SpritesCornersCutOutsBlendShadowAndScissor)
{
    UIPicture picture(64, 64);
    ASSERT_TRUE(picture.Ready());
    cUI_DrawQueue& queue = GetUIDrawQueue();

    cUI_Sprite corners;
    cUI_Quad quad = Anchored(4, 4, 20, 20);
    quad.colours[0] = {255, 255, 0, 0};     // top-left red
    quad.colours[1] = {255, 0, 255, 0};     // top-right green
    quad.colours[2] = {255, 0, 0, 255};     // bottom-right blue
    quad.colours[3] = {255, 255, 255, 255}; // bottom-left white
    Built(corners, {quad})->Queue();

    // Texels 4..11 of a 16 x 16 page, shown one to one with linear filtering: each pixel is its texel.
    auto texel = [](int x, int y)
    { return 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x40u; };
    cUI_Sprite cutOut;
    quad = Anchored(32, 4, 8, 8);
    quad.texture = MakeTexture(16, 16, texel);
    // 0.25 and 0.75 of 16 texels are 4 and 12, so eight texels fall on eight pixels.
    quad.u0 = quad.v0 = 0.25f;
    quad.u1 = quad.v1 = 0.75f;
    Built(cutOut, {quad});
    // Linear filtering is switched on for this one push. Restoring the default right after it does
    // not touch the entry already queued.
    g_UIShaderCurrent.state |= 1u << cUI_Shader::kFilterShift;
    cutOut.Queue();
    g_UIShaderCurrent.SetDefaultState();

    // Source alpha over inverse source alpha.
    cUI_Sprite under, over;
    Built(under, {Anchored(4, 32, 16, 16, {255, 0, 0, 255})})->Queue();
    // The squares overlap from (12, 40) to (19, 47). At alpha 128 red gives 255 * 128 / 255 = 128
    // and leaves 127 of the blue beneath, which is what pixel (14, 42) is checked for.
    Built(over, {Anchored(12, 40, 16, 16, {128, 255, 0, 0})})->Queue();

    // The shadow lands at the truncated offset: (44 + 2.6, 40 - 1.2) -> (46, 38).
    cUI_Sprite shadowed;
    Built(shadowed, {Anchored(0, 0, 6, 6, {255, 255, 255, 255})});
    shadowed.matrix(3, 0) = 44.0f;
    shadowed.matrix(3, 1) = 40.0f;
    shadowed.QueueShadowed(2.6f, -1.2f, {255, 200, 160, 0});

    // The scissor in force at the push is the one the entry draws with.
    cUI_Sprite clipped, free;
    // The scissor is given as left, top, width and height in fractions of the surface: pixels 48
    // to 55 across and 52 to 59 down. The sprite begins at (44, 48), so both its left and its top
    // are cut.
    qRender::SetScissor(true, 48.0f / 64, 52.0f / 64, 8.0f / 64, 8.0f / 64);
    Built(clipped, {Anchored(44, 48, 16, 16, {255, 0, 200, 200})})->Queue();
    qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
    Built(free, {Anchored(58, 58, 4, 4, {255, 0, 255, 0})})->Queue();
    // Seven sprites were pushed and there are seven entries: a shadow shares its sprite's entry.
    // Slots count from 0, so the sixth sprite has slot 5.
    ASSERT_EQ(queue.GetCount(), 7);
    EXPECT_EQ(clipped.slot, 5);

    queue.Draw();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint32_t got = picture.At(32 + x, 4 + y), want = texel(4 + x, 4 + y);
            // Neighbouring texels differ by 16 in red or green. A slip of half a texel would blend
            // two of them and be off by 8, far beyond the tolerance of 1.
            for (int shift : {0, 8, 16})
                ASSERT_NEAR(Channel(got, shift), Channel(want, shift), 1) << x << "," << y;
        }
    EXPECT_EQ(picture.At(4, 4) & 0xFFFFFF, 0xFF0000u);
    const uint32_t blended = picture.At(14, 42);
    EXPECT_NEAR(Channel(blended, 16), 128, 1);
    EXPECT_NEAR(Channel(blended, 0), 127, 1);
    EXPECT_EQ(picture.At(46, 38) & 0xFFFFFF, 0xC8A000u); // shadow's top-left
    EXPECT_EQ(picture.At(45, 38) & 0xFFFFFF, 0u);
    EXPECT_EQ(picture.At(44, 40) & 0xFFFFFF, 0xFFFFFFu); // the sprite over it at its own place
    EXPECT_EQ(picture.At(47, 52) & 0xFFFFFF, 0u);        // outside the scissor
    EXPECT_EQ(picture.At(48, 52) & 0xFFFFFF, 0x00C8C8u);
    EXPECT_EQ(picture.At(60, 60) & 0xFFFFFF, 0x00FF00u);
    picture.ExpectGolden("sprites", 1);

    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0);
    // Clearing the queue also resets the slot held by each sprite in it, so a sprite does not go
    // on pointing at an entry that is gone.
    EXPECT_EQ(corners.slot, kUINotQueued);
}

TEST_F(UIDrawTest, LinesGradientAndImages)
{
    UIPicture picture(64, 64);
    ASSERT_TRUE(picture.Ready());
    cUI_DrawQueue& queue = GetUIDrawQueue();
    // The ends are fractions of the screen, but the width is in pixels: 0.1 * 64 = 6.4, and one
    // pixel to either side covers 5.4 to 7.4.
    queue.PushLine(0.1f, 0.1f, 0.9f, 0.1f, 2.0f, {255, 255, 255, 255});
    queue.PushLine(0.1f, 0.2f, 0.5f, 0.45f, 2.0f, {255, 255, 128, 0});

    cColourGradient gradient;
    // The rectangle is given by its edges, 8 to 56 and 32 to 60. Two tiles of 24 by 14 each way
    // fill it exactly, and each asks the gradient for its own corners, so the colours meet at the
    // seams.
    gradient.Set(8, 32, 56, 60, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u);
    cUI_Sprite tiles;
    cUI_QuadBatch batch;
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx)
        {
            cUI_Quad quad = Anchored(8 + tx * 24.0f, 32 + ty * 14.0f, 24, 14);
            uint32_t colours[4];
            gradient.FillQuadCorners(quad.x, quad.y, quad.width, quad.height, colours);
            for (int c = 0; c < 4; ++c)
                quad.colours[c] = cUI_Colour::FromARGB(colours[c]);
            batch.Add(quad);
        }
    // All four tiles go into one sprite and take one queue entry, which is slot 2 after the two
    // lines.
    batch.Flush(tiles);
    tiles.Queue();

    cUI_CornerColours white;
    FillCornerColoursWhite(white);
    SetUIShaderScreens(64, 64, true);
    // The image follows in slot 3. Its 4 x 4 texels fill 12 x 12 pixels, three pixels to a texel,
    // so pixel (46, 10) lies in texel (2, 2), a light one because 2 + 2 is even.
    EXPECT_EQ(queue.PushImage(
                  40.7f, 4.2f, 12, 12, &white,
                  MakeTexture(4, 4, [](int x, int y) { return (x + y) % 2 ? 0xFF3060F0u : 0xFFF0F0F0u; }), 0,
                  0, 1, 1),
              3);
    queue.Draw();
    // The horizontal line is 2 pixels high around y = 6.4: pixel centres 6 and 7.
    EXPECT_EQ(picture.At(32, 6) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(picture.At(32, 7) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(picture.At(32, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(picture.At(32, 8) & 0xFFFFFF, 0u);
    EXPECT_EQ(picture.At(46, 10) & 0xFFFFFF, 0xF0F0F0u); // the image, its corner at (40, 4)
    picture.ExpectGolden("lines_gradient_image", 1);
}

// The same sprites through the queue (runs of sprites of one state drawn together) and one by one, each with
// its own element transform: every byte agrees. Runs break at state words, scissors, shadows, texture
// changes and the batch's thousand quads; sprites are moved by fractions, scaled and perspective.
TEST_F(UIDrawTest, QueuedRunsGiveThePixelsOfSpritesDrawnOneByOne)
{
    struct Placed
    {
        std::unique_ptr<cUI_Sprite> sprite;
        uint32_t state;
        bool scissor;
        bool shadowed;
    };
    // Both calls build the same sprites from scratch; the argument changes only how they are
    // drawn.
    auto scene = [](bool queued)
    {
        // A fresh picture also resets the current shader, so the second scene inherits nothing
        // from the first.
        UIPicture picture(96, 80);
        const qrTextureRef a = MakeTexture(16, 16,
                                           [](int x, int y) {
                                               return uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 |
                                                      uint32_t((x ^ y) * 17) << 24;
                                           });
        const qrTextureRef b = MakeTexture(
            8, 4, [](int x, int y) { return 0xC0000000u | uint32_t(x * 30) << 8 | uint32_t(y * 60); });
        const uint32_t linear = cUI_Shader::kDefaultState | 1u << cUI_Shader::kFilterShift;
        std::vector<Placed> sprites;
        cUI_QuadBatch batch;
        for (int i = 0; i < 700; ++i)
        {
            // The last 400 sprites are one run of one texture: 1200 quads, past the batch's thousand.
            const bool plain = i >= 300;
            // The first 300 sprites have one to three quads and carry all the variations. With i =
            // 207, for example, the sprite has a scissor (207 / 90 = 2) and a shadow (207 % 97 =
            // 13).
            const int quads = plain ? 3 : 1 + i % 3;
            for (int k = 0; k < quads; ++k)
            {
                cUI_Quad quad =
                    Anchored(static_cast<float>(k * 5), static_cast<float>(k * 3), 6.5f + k, 5.0f + (i % 4),
                             {static_cast<uint8_t>(90 + i % 160), static_cast<uint8_t>(i * 37),
                              static_cast<uint8_t>(i * 11), 200});
                quad.colours[2].r = 255;
                // The choice goes round no texture, a and b, one step per quad and one step per
                // five sprites. A varied sprite with three quads therefore holds all three, and
                // its mesh falls into several groups.
                quad.texture = plain                  ? a
                               : (i / 5 + k) % 3 == 0 ? qrTextureRef()
                                                      : ((i / 5 + k) % 3 == 1 ? a : b);
                quad.u0 = 0.125f * (k % 2);
                quad.v1 = 0.9f;
                batch.Add(quad);
            }
            Placed placed{std::make_unique<cUI_Sprite>(),
                          !plain && (i / 40) % 3 == 1 ? linear : uint32_t{cUI_Shader::kDefaultState},
                          !plain && (i / 90) % 4 == 2, !plain && i % 97 == 13};
            batch.Flush(*placed.sprite);
            qmMatrix44& m = placed.sprite->matrix;
            // The products scatter the sprites so that they overlap. With translucent colours, any
            // change in drawing order would then change the pixels. The fractions keep many
            // corners off whole pixels.
            m(3, 0) = static_cast<float>((i * 37) % 90) + 0.25f * (i % 4);
            m(3, 1) = static_cast<float>((i * 53) % 74) - 0.375f * (i % 3);
            if (i % 11 == 5) m(0, 0) = m(1, 1) = 1.5f;
            if (!plain && i % 29 == 7) m(2, 3) = 0.01f; // a perspective sprite is drawn on its own
            sprites.push_back(std::move(placed));
        }
        for (Placed& placed : sprites)
        {
            // The scissor is set before either way of drawing: a queued sprite keeps it in its
            // entry, a sprite drawn at once uses it directly.
            qRender::SetScissor(placed.scissor, 10.0f / 96, 12.0f / 80, 60.0f / 96, 50.0f / 80);
            if (queued)
            {
                g_UIShaderCurrent.state = placed.state;
                if (placed.shadowed)
                    placed.sprite->QueueShadowed(1.5f, 2.0f, {160, 0, 0, 40});
                else
                    placed.sprite->Queue();
                continue;
            }
            // Drawn singly, a sprite needs its state word and its matrix put into the sprite
            // shader first.
            g_UIShaderSprite.SetFromSprite(placed.state, placed.sprite->matrix);
            if (placed.shadowed)
            {
                placed.sprite->DrawShadowed(g_UIShaderSprite, 1.5f, 2.0f, {160, 0, 0, 40});
                continue;
            }
            // DrawShadowed is handed its shader, while Draw takes none and works with the current
            // one, so the element's transform has to be copied there.
            g_UIShaderCurrent.Assign(g_UIShaderSprite);
            placed.sprite->Draw();
        }
        // The scissor is off before the queue is drawn, so any clipping in the queued picture
        // comes from the entries themselves.
        qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
        if (queued)
        {
            GetUIDrawQueue().Draw();
            GetUIDrawQueue().Clear();
        }
        return picture.ReadBack();
    };
    const test_png::Picture queued = scene(true);
    const test_png::Picture alone = scene(false);
    int at = -1;
    EXPECT_EQ(render_test::MaxDifference(queued, alone, at), 0) << "first at " << at;
    // The whole pixel words are compared too, with no tolerance in any channel.
    EXPECT_EQ(queued.argb, alone.argb);
}

TEST(UIMeshTest, GroupsRunsOfTextureOrKeyAndPlacesQuads)
{
    qrTextureRef a = qrTextureResourcePC::Create(64, 32, 1, qImageFormat::ARGB_8888);
    qrTextureRef b = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    cUI_Quad quads[4];
    quads[0].texture = quads[1].texture = quads[3].texture = a;
    quads[2].texture = b;
    quads[0].x = 10.7f;
    quads[0].width = 5.0f;
    quads[1].x = 10.7f;
    quads[1].flags = cUI_Quad::kAnchored;
    auto mesh = cUI_SpriteMesh::Create(quads, 4);
    // The textures run a, a, b, a. Only neighbours are joined, so the last quad forms a third
    // group although its texture was used before; merging it with the first would change the
    // drawing order.
    ASSERT_EQ(mesh->groups.size(), 3u);
    EXPECT_EQ(mesh->groups[0].count, 2);
    EXPECT_EQ(mesh->groups[1].texture.get(), b.get());
    EXPECT_EQ(mesh->groups[2].first, 3);
    // Without the anchor flag x is the middle: 10.7 - 5 / 2 = 8.2, brought to the whole pixel 8.
    // The anchored quad keeps its 10.7 untouched.
    EXPECT_FLOAT_EQ(mesh->quads[0].left, 8.0f);
    EXPECT_FLOAT_EQ(mesh->quads[1].left, 10.7f);
    // Both ends of the texture range are moved by half a texel, so the far edge reaches beyond 1
    // by the same amount.
    EXPECT_FLOAT_EQ(mesh->quads[0].u0, 0.5f / 64);
    EXPECT_FLOAT_EQ(mesh->quads[0].v1, 1.0f + 0.5f / 32);

    // A key on the first quad groups by key, even where later keys are -1.
    quads[0].groupKey = 7;
    quads[1].groupKey = 7;
    mesh = cUI_SpriteMesh::Create(quads, 4);
    EXPECT_EQ(mesh->groups.size(), 2u);
    // The second group holds quads 2 and 3, whose textures differ: once the first quad has a key,
    // textures no longer split a group.
    EXPECT_EQ(mesh->groups[1].count, 2);

    cUI_QuadBatch batch;
    float x, y, w, h;
    batch.GetBounds(x, y, w, h);
    // The bounds of an empty batch are no usable rectangle: x is still the huge starting value and
    // the width is negative.
    EXPECT_EQ(x, 9999999.0f);
    EXPECT_EQ(w, -1.0f);
    cUI_Sprite sprite;
    // Nothing to flush gives 0 and leaves the sprite without a mesh, and both Draw and SetColour
    // must cope with that by returning 0.
    EXPECT_EQ(batch.Flush(sprite), 0);
    EXPECT_EQ(sprite.Draw(), 0);
    // Counted while the quads and the mesh above hold b, so only the change from here on matters.
    const int32_t references = b->m_refCount;
    EXPECT_EQ(sprite.SetColour(-1, {}), 0);
    for (int i = 0; i < cUI_QuadBatch::kCapacity; ++i)
        batch.Add(quads[2]);
    // A full batch refuses the quad with -1 and does not flush by itself.
    EXPECT_EQ(batch.Add(quads[2]), -1);
    EXPECT_EQ(batch.Flush(sprite), 1);
    EXPECT_EQ(b->m_refCount, references + 1); // the batch let go of its thousand; the new mesh holds one
}

TEST(UIDrawQueueTest, AFullQueueRefusesAndARemovedSpriteIsSkipped)
{
    cUI_DrawQueue& queue = GetUIDrawQueue();
    // One sprite more than the queue has entries, so that the last push is the one refused.
    std::vector<cUI_Sprite> sprites(cUI_DrawQueue::kCapacity + 1);
    for (cUI_Sprite& sprite : sprites)
        sprite.Queue();
    EXPECT_EQ(sprites[cUI_DrawQueue::kCapacity - 1].slot, cUI_DrawQueue::kCapacity - 1);
    EXPECT_EQ(sprites[cUI_DrawQueue::kCapacity].slot, kUINotQueued);
    EXPECT_EQ(queue.PushLine(0, 0, 1, 1, 1, {}), kUINotQueued);
    EXPECT_EQ(queue.PushImage(0, 0, 1, 1, nullptr, {}, 0, 0, 1, 1), kUINotQueued);
    // Resetting a queued sprite must take it out of the queue, or Draw would follow a sprite that
    // has nothing to show.
    sprites[3].Reset();
    EXPECT_EQ(sprites[3].slot, kUINotQueued);
    // The entry is blanked and not closed up. If the later entries moved down, the slots
    // remembered by their sprites would be wrong.
    EXPECT_EQ(queue.GetEntry(3).sprite, nullptr);
    // Neither number names an entry in use; such a removal has to pass without effect.
    queue.Remove(kUINotQueued);
    queue.Remove(5000);
    queue.Clear();
    EXPECT_EQ(sprites[4].slot, kUINotQueued);
}

TEST(UIShaderTest, StateWordDecodingAndTheScreenProjection)
{
    // The source blend sits at the bottom of the word, the destination from bit 8, the address
    // mode from bit 20 and the filter from bit 22. For 0x0D01 with both upper bits set, that reads
    // source 1, destination 13, address 1 and filter 1, which decode to 1, 13, 3 (clamp) and 2
    // (linear). A value outside the accepted ones falls back to a default, as source 14 does to 5.
    struct Case
    {
        uint32_t word, source, dest, address, filter;
    } cases[] = {
        {0x00000000u, 5, 6, 1, 1},                        // 0s: defaults, wrap, point
        {0x0000020Eu, 5, 2, 1, 1},                        // source 14 is not a blend value
        {0x00000D01u | 1u << 20 | 1u << 22, 1, 13, 3, 2}, // clamp, linear
        {2u << 20 | 2u << 22, 5, 6, 2, 1},                // mirror; filter 2 is point
        {3u << 20 | 3u << 22, 5, 6, 3, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(cUI_Shader::SourceBlend(c.word), c.source) << std::hex << c.word;
        EXPECT_EQ(cUI_Shader::DestBlend(c.word), c.dest) << std::hex << c.word;
        EXPECT_EQ(cUI_Shader::Address(c.word), c.address) << std::hex << c.word;
        EXPECT_EQ(cUI_Shader::Filter(c.word), c.filter) << std::hex << c.word;
    }
    cUI_Shader shader(640, 512);
    EXPECT_EQ(shader.state & cUI_Shader::kDefaultBits, uint32_t{cUI_Shader::kDefaultState});
    shader.state |= 1u << 30;
    shader.Reset();
    EXPECT_EQ(shader.state >> 30, 1u); // bits above the default's are kept
    shader.SetScreen(640, 512);
    qmVector3 corner;
    // Screen units run down from the top-left corner and clip space runs up, so (0, 0) becomes
    // (-1, 1) and (640, 512) becomes (1, -1). Depth passes through unchanged.
    qmMatrix44_TransformPoint(corner, {0, 0, 0.5f}, shader.projection);
    EXPECT_FLOAT_EQ(corner.x, -1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    qmMatrix44_TransformPoint(corner, {640, 512, 0.5f}, shader.projection);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, -1.0f);
    EXPECT_FLOAT_EQ(corner.z, 0.5f);
    // The colour comes in as ARGB and is kept as fractions with red first, so 0xFF becomes 1.0.
    // The return value is the alpha byte.
    EXPECT_EQ(shader.SetColour(0x80FF0000u), 0x80);
    EXPECT_FLOAT_EQ(shader.colour[0], 1.0f);
}

TEST(UIHelpersTest, RandomCosineAndGradient)
{
    EXPECT_EQ(UIRandom(1000), 328u);
    EXPECT_EQ(UIRandom(1000), 681u);
    // The bound itself is never returned.
    for (int i = 0; i < 2000; ++i)
        EXPECT_LT(UIRandom(1000), 1000u);
    // The cosine weight is one half at the middle, 2 + 0.5 * 2 = 3, and one at the end.
    EXPECT_FLOAT_EQ(CosineInterpolate(2, 4, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(CosineInterpolate(2, 4, 1.0f), 4.0f);

    cColourGradient gradient;
    gradient.Set(0, 0, 10, 10, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu);
    // Halfway down from red to blue each channel is 127.5, cut to 0x7F. The position across does
    // not matter, since both upper corners have one colour and both lower corners the other.
    EXPECT_EQ(gradient.ColourAt(3, 5), 0xFF7F007Fu);
    uint32_t corners[4];
    gradient.FillQuadCorners(0, 0, 10, 10, corners);
    // The corners go clockwise from the top left: 1 is the top right and still red, 2 the bottom
    // right and already blue.
    EXPECT_EQ(corners[1], 0xFFFF0000u);
    EXPECT_EQ(corners[2], 0xFF0000FFu);
    gradient.Reset();
    EXPECT_EQ(gradient.ColourAt(1, 1), 0u);
}

TEST(UILineBatchTest, LinesShareADrawUntilTheirStateChanges)
{
    UIPicture picture(640, 480);
    DrawLineBatch& batch = GetDrawLineBatch();
    // The batch is shared by the process and must be empty before its quads are counted.
    batch.Flush(false);
    DrawLine(0, {}, 0.1f, 0.5f, 0.9f, 0.5f, 2.0f, 0xFFFFFFFFu);
    // Width 2 on a 480-pixel surface: 2/480 of the screen, around y = 0.5 (clip 0).
    EXPECT_NEAR(batch.Vertices()[0].y, 2.0f / 480, 1e-6);
    EXPECT_NEAR(batch.Vertices()[1].y, -2.0f / 480, 1e-6);
    EXPECT_NEAR(batch.Vertices()[0].x, -0.8f, 1e-6);
    DrawLine(0, {}, 0.1f, 0.6f, 0.9f, 0.6f, 2.0f, 0xFFFFFFFFu);
    EXPECT_EQ(batch.QuadCount(), 2);
    DrawLine(kLinePointFilter, {}, 0.1f, 0.7f, 0.9f, 0.7f, 2.0f, 0xFFFFFFFFu);
    // A change of flags sends out the two waiting lines first, and the new line starts the count
    // again.
    EXPECT_EQ(batch.QuadCount(), 1);
    DrawLine(kLinePointFilter | kLineNoBlend, {}, 0.1f, 0.7f, 0.9f, 0.7f, 2.0f, 0xFFFFFFFFu);
    EXPECT_EQ(batch.QuadCount(), 1);
    DrawLine(kLinePointFilter | kLineNoBlend | kLineFlushAfter, {}, 0.1f, 0.7f, 0.9f, 0.7f, 2.0f,
             0xFFFFFFFFu);
    // This flag draws the batch before the call returns, so nothing is left waiting.
    EXPECT_EQ(batch.QuadCount(), 0);
    // A segment of length 0 is a degenerate quad, not a fault.
    DrawLine(0, {}, 0.5f, 0.5f, 0.5f, 0.5f, 2.0f, 0xFFFFFFFFu);
    batch.Flush(false);
}

TEST_F(UIDrawTest, TheRectangleBatchDrawsItsThousandthQuadAtOnceWithTheCurrentShader)
{
    UIPicture picture(64, 64);
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const DrawBatch& batch = DrawBatch_Global();
    // The batch draws with whatever draw shader is selected at the time it goes out, so the shader
    // must be chosen before the quads are added.
    qRender::SetDrawShader(&g_UIShaderCurrent);
    for (int32_t quad = 1; quad <= DrawBatch::kMaxQuads + 1; ++quad)
    {
        RectDrawBatch_Add({}, 0.1f, 0.1f, 0.2f, 0.2f, 0.0f, 0.0f, 1.0f, 1.0f, white, 0.0f);
        if (quad == DrawBatch::kMaxQuads - 1)
        {
            // One short of the limit, everything is still waiting.
            EXPECT_EQ(batch.QuadCount(), quad);
        }
    }
    EXPECT_EQ(batch.QuadCount(), 1); // the thousandth went out with the rest; the next starts anew
    // Drawing in the middle of the run must not leave another shader selected for the caller.
    EXPECT_EQ(qRender::GetDrawShader(), &g_UIShaderCurrent);
    // The last quad is still waiting and has to go out before the default shader is selected, or
    // it would be drawn with the wrong one.
    RectDrawBatch_Flush();
    qRender::SelectDefaultDrawShader();
}

// The two passes against the tables read directly, pixel by pixel: rows first, then columns; with AVX2 and
// without, for a screen reduced, one enlarged, and a strip narrower than a row's taps.
TEST(UIResampleTest, PassesGiveTheTablesWeightedSums)
{
    struct Case
    {
        int32_t width, height;
        float blur;
    };
    for (const Case& c :
         {Case{301, 203, 1.0f}, Case{301, 203, 2.5f}, Case{640, 512, 1.0f}, Case{3, 300, 1.0f}})
    {
        const int32_t width = c.width, height = c.height;
        const float blur = c.blur;
        // The fixed seed gives the same pixels on each run, so a mismatch can be repeated.
        std::mt19937 random(7);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (uint32_t& p : pixels)
            p = random();
        // The tables are global and are read both by the sums below and by ResamplePixels, so they
        // are built before either.
        BuildResampleTables(blur, width, height);
        // Weights are fractions of 32768, hence the shift by 15. With weights adding up to 32767,
        // a full 255 comes out as 254, because the rest is cut off. Sums that go over are held at
        // 255. The source's alpha is not read; the result is opaque.
        auto weighed = [](const std::vector<cResampleTap>& taps, auto pixel)
        {
            int64_t sums[3] = {};
            for (const cResampleTap& tap : taps)
                for (int c = 0; c < 3; ++c)
                    sums[c] += int64_t{tap.weight} * ((pixel(tap.source) >> (16 - 8 * c)) & 0xFF);
            uint32_t out = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                out |= static_cast<uint32_t>(std::min<int64_t>(sums[c] >> 15, 255)) << (16 - 8 * c);
            return out;
        };
        // The row pass gives 256 columns for every source row and is cut to bytes before the
        // column pass reads it. Swapping the passes would cut at other places and change the
        // results.
        std::vector<uint32_t> across(256 * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y)
            for (int i = 0; i < 256; ++i)
                across[y * 256 + i] =
                    weighed(GetResampleTableX().taps[i], [&](int s) { return pixels[y * width + s]; });
        std::vector<uint32_t> want(256 * 256);
        for (int i = 0; i < 256; ++i)
            for (int x = 0; x < 256; ++x)
                want[i * 256 + x] =
                    weighed(GetResampleTableY().taps[i], [&](int s) { return across[s * 256 + x]; });
        // A screen read back has rows further apart than its width: what lies between must not count.
        const int32_t pitch = width + 5;
        std::vector<uint32_t> padded(static_cast<size_t>(pitch) * height);
        // The gaps between rows are filled with noise, so a pass that strays into them gives a
        // visible difference.
        for (uint32_t& p : padded)
            p = random();
        for (int32_t y = 0; y < height; ++y)
            std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width, width,
                        padded.begin() + static_cast<ptrdiff_t>(y) * pitch);
        for (const bool wide : {false, true})
            for (const bool spaced : {false, true})
            {
                std::vector<uint32_t> got;
                ResamplePixels(spaced ? padded.data() : pixels.data(), width, height, spaced ? pitch : width, got,
                               wide);
                // The sizes must agree before the loop, which indexes both arrays by the expected
                // one.
                ASSERT_EQ(got.size(), want.size());
                for (size_t k = 0; k < want.size(); ++k)
                    ASSERT_EQ(got[k], want[k]) << width << "x" << height << " blur " << blur << " wide " << wide
                                               << " spaced " << spaced << " at " << k % 256 << "," << k / 256;
            }
    }
}

TEST(UIResampleTest, EdgesReflectAndEveryPixelIsOpaque)
{
    cResampleTable table;
    BuildResampleTable(table, 800, 1.0f);
    // Gives the weight of the first tap that reads the given source, or 0 when the sample does not
    // use it.
    auto weight = [&](int sample, int source)
    {
        for (const cResampleTap& tap : table.taps[static_cast<size_t>(sample)])
            if (tap.source == source) return int{tap.weight};
        return 0;
    };
    // Left: source -1 reads pixel 1, so pixel 1 gathers two taps and pixel 0 one.
    EXPECT_GT(weight(0, 1), weight(0, 0));
    // Right: source 800 reads pixel 799, repeating it.
    EXPECT_GT(weight(255, 799), weight(255, 798));
    for (const auto& taps : table.taps)
    {
        int sum = 0;
        for (const cResampleTap& tap : taps)
        {
            // Reflection must bring each source back inside the 800 pixels of the row.
            ASSERT_LT(tap.source, 800);
            sum += tap.weight;
        }
        // The weights of a sample add up to full strength; cutting each to a whole number may cost
        // up to one unit per tap.
        EXPECT_NEAR(sum, 32767, static_cast<int>(taps.size()));
    }

    UIPicture picture(320, 256);
    cUI_Sprite white;
    // White covers 160 of 320 columns, so the edge falls at output column 160 * 256 / 320 = 128.
    Built(white, {Anchored(0, 0, 160, 256, {255, 255, 255, 255})})->Queue();
    GetUIDrawQueue().Draw();
    GetUIDrawQueue().Clear();
    // The tables are built for the surface's own size, since they hold source positions within it.
    BuildResampleTables(1.0f, 320, 256);
    qrTextureRef backdrop;
    ResampleToTexture(backdrop);
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(GetImageWidth(backdrop), 256);
    const auto* pixels = reinterpret_cast<const uint32_t*>(backdrop->GetPixels());
    for (int i = 0; i < 256 * 256; ++i)
        ASSERT_EQ(pixels[i] >> 24, 0xFFu) << i;
    // Each of the two passes may cut a little off the white, so slightly less than 255 is
    // accepted.
    EXPECT_GE(Channel(pixels[10 * 256 + 10], 0), 252); // left half white, less the weights' truncation
    // Column 250 reads from around source 312, far from the edge, and shows the black that the
    // picture was cleared to.
    EXPECT_EQ(pixels[10 * 256 + 250], 0xFF000000u);
    // Blurred across the edge at source 160 (output 128).
    EXPECT_GT(Channel(pixels[10 * 256 + 126], 0), Channel(pixels[10 * 256 + 128], 0));
    // The brightness has to fall steadily from column 126 to 130, with some white still reaching
    // column 128.
    EXPECT_GT(Channel(pixels[10 * 256 + 128], 0), Channel(pixels[10 * 256 + 130], 0));
    EXPECT_GT(Channel(pixels[10 * 256 + 128], 0), 0);
}

} // namespace
