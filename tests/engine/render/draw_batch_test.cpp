// The 2D quad batch: what reaches the device per flush, where corners land in clip space, the textures'
// references, and the pixels a frame of quads leaves on a surface.
#include "engine/image/q_image.h"
#include "engine/render/qr_draw_batch.h"
#include "engine/render/src/pc/qr_module.h"
#include "render_fixture.h"

#include <memory>
#include <string>

using namespace Quarry_lib;
using render_test::RenderTest;

namespace
{

class DrawBatchTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        surface = ViewSurface(800, 600);
        ASSERT_NE(surface, nullptr);
        qRender::SurfaceSelect(surface);
        calls->Clear();
    }
    void TearDown() override
    {
        batch.reset();
        RenderTest::TearDown();
    }

    static DrawBatchQuad Quad(int32_t flags, qrTextureResourcePC* texture, float x0 = 0.1f, float y0 = 0.1f,
                              float x1 = 0.2f, float y1 = 0.2f)
    {
        DrawBatchQuad quad;
        quad.flags = flags;
        quad.texture = texture;
        quad.x0 = x0;
        quad.y0 = y0;
        quad.x1 = x1;
        quad.y1 = y1;
        return quad;
    }

    // Triangle-list draws of the given number of triangles.
    int Draws(int triangles) const { return IndexedDraws(4, triangles); }

    qrSurfaceInternal* surface = nullptr;
    std::unique_ptr<DrawBatch> batch = std::make_unique<DrawBatch>();
};

TEST_F(DrawBatchTest, QuadsOfOneTextureShareADrawOfUpToAThousand)
{
    qrTextureRef texture = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    for (int i = 0; i < 1001; ++i) // single pixels, to keep the rasteriser quick
        batch->AddQuad(Quad(0, texture.get(), 0.5f, 0.5f, 0.501f, 0.501f));
    EXPECT_EQ(calls->Count("DrawIndexedPrimitive"), 1);
    EXPECT_EQ(Draws(2000), 1);
    EXPECT_EQ(batch->QuadCount(), 1);
    batch->Flush(false);
    EXPECT_EQ(Draws(2), 1);
    EXPECT_EQ(calls->Count("DrawIndexedPrimitive"), 2);
    // The batch let go of its references; the caller's is the only one left.
    EXPECT_EQ(texture->m_refCount, 1);
}

TEST_F(DrawBatchTest, EachChangeOfTextureOrFlagsFlushes)
{
    qrTextureRef a = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    qrTextureRef b = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    for (int i = 0; i < 6; ++i)
        batch->AddQuad(Quad(0, (i % 2 == 0 ? a : b).get()));
    batch->Flush(false);
    EXPECT_EQ(Draws(2), 6);

    calls->Clear();
    for (int32_t flags : {int32_t{0}, int32_t{kDrawBatchPointFilter}, int32_t{kDrawBatchNoBlend},
                          int32_t{kDrawBatchWrap}, int32_t{kDrawBatchWrap}})
        batch->AddQuad(Quad(flags, a.get()));
    batch->AddQuad(Quad(kDrawBatchWrap | kDrawBatchFlush, a.get()));
    EXPECT_EQ(Draws(2), 3);
    EXPECT_EQ(Draws(6), 1); // the three wrapping quads, flushed by the last one's own flag
    EXPECT_EQ(batch->QuadCount(), 0);
    // Wrap on sampler 0's two address states; point filtering and no blending reached the device too.
    EXPECT_TRUE(calls->Contains("SetSamplerState 0 1 1"));
    EXPECT_TRUE(calls->Contains("SetSamplerState 0 5 1"));
    EXPECT_TRUE(calls->Contains("SetRenderState 27 0"));
}

// The caller's shader draws a bit-8 quad: it sees no constants of its own and counts its draws.
class CountingShader : public qrDefaultDrawShader
{
public:
    bool PostGeometry(qrTransformState* transforms, int32_t kind, uint32_t start, uint32_t count) override
    {
        ++draws;
        return qrDefaultDrawShader::PostGeometry(transforms, kind, start, count);
    }
    int draws = 0;
};

TEST_F(DrawBatchTest, AnOwnShaderQuadFlushesTheQueueThenDrawsWithTheCallersShader)
{
    CountingShader own;
    qRender::SetDrawShader(&own);
    batch->AddQuad(Quad(0, nullptr));
    batch->AddQuad(Quad(0, nullptr));
    EXPECT_EQ(own.draws, 0);
    batch->AddQuad(Quad(kDrawBatchOwnShader, nullptr));
    EXPECT_EQ(Draws(4), 1); // the two queued, with the batch's shader
    EXPECT_EQ(Draws(2), 1);
    EXPECT_EQ(own.draws, 1); // the bit-8 quad alone
    EXPECT_EQ(qRender::GetDrawShader(), &own);
    qRender::SelectDefaultDrawShader();
}

TEST_F(DrawBatchTest, CornersLandInClipSpace)
{
    struct Case
    {
        const char* what;
        int32_t flags;
        float x, y, w, h;
        float X0, Y0, X1, Y1;
    };
    const Case cases[] = {
        {"centred", kDrawBatchCentred, 0.5f, 0.5f, 0.2f, 0.1f, -0.2f, 0.1f, 0.2f, -0.1f},
        {"corner", 0, 0.0f, 0.0f, 1.0f, 0.5f, -1.0f, 1.0f, 1.0f, 0.0f},
        {"pixels of 800x600", kDrawBatchPixels, 400.0f, 150.0f, 200.0f, 300.0f, 0.0f, 0.5f, 0.5f, -0.5f},
    };
    for (const Case& c : cases)
    {
        DrawBatch& global = DrawBatch_Global();
        DrawBatchRect(c.flags, c.x, c.y, c.w, c.h, 0x80112233u);
        ASSERT_EQ(global.QuadCount(), 1) << c.what;
        const DrawBatchVertex* v = global.Vertices();
        EXPECT_NEAR(v[0].x, c.X0, 1e-6f) << c.what;
        EXPECT_NEAR(v[0].y, c.Y0, 1e-6f) << c.what;
        EXPECT_NEAR(v[3].x, c.X1, 1e-6f) << c.what;
        EXPECT_NEAR(v[3].y, c.Y1, 1e-6f) << c.what;
        EXPECT_EQ(v[1].x, v[3].x);
        EXPECT_EQ(v[1].y, v[0].y);
        EXPECT_EQ(v[2].u, 0.0f);
        EXPECT_EQ(v[2].v, 1.0f);
        EXPECT_EQ(v[2].colour, 0x80112233u);
        DrawBatchFlush();
        EXPECT_EQ(global.QuadCount(), 0);
    }
}

TEST_F(DrawBatchTest, QuadsWithNothingToCoverAreDroppedAndTheirTextureReleased)
{
    qrTextureRef texture = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
    batch->AddQuad(Quad(0, texture.get(), 0.3f, 0.1f, 0.3f, 0.5f)); // no width
    batch->AddQuad(Quad(0, texture.get(), 0.1f, 0.4f, 0.3f, 0.4f)); // no height
    EXPECT_EQ(batch->QuadCount(), 0);
    EXPECT_EQ(texture->m_refCount, 1);

    // Pixels need a current surface to divide by.
    qrModule().currentSurface = nullptr;
    batch->AddQuad(Quad(kDrawBatchPixels, texture.get(), 10, 10, 20, 20));
    EXPECT_EQ(batch->QuadCount(), 0);
    EXPECT_EQ(texture->m_refCount, 1);
    qrModule().currentSurface = surface;
}

TEST_F(DrawBatchTest, SwappingDrawsWhatWasQueuedWithBlendingAndGradients)
{
    qRender::BufferClear(0xFF000000u);
    // Left half opaque red; right half a gradient from black (top) to white (bottom); a half-transparent
    // white square blended over the red.
    DrawBatchRect(0, 0.0f, 0.0f, 0.5f, 1.0f, 0xFFFF0000u);
    DrawBatchRectGradient(0, 0.5f, 0.0f, 0.5f, 1.0f, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu);
    DrawBatchRect(kDrawBatchPixels, 0.0f, 0.0f, 100.0f, 100.0f, 0x80FFFFFFu);
    std::unique_ptr<qImage> image = qRender::SurfaceCreateImage(); // before the swap: nothing drawn yet
    ASSERT_NE(image, nullptr);
    qImageLevelInfo info;
    ASSERT_TRUE(image->GetLevel(0, info));
    auto pixel = [&](int x, int y)
    { return reinterpret_cast<const uint32_t*>(info.pixels + y * info.pitch)[x]; };
    EXPECT_EQ(pixel(200, 300), 0xFF000000u);

    qRender::BufferSwap();
    image = qRender::SurfaceCreateImage();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->GetLevel(0, info));
    EXPECT_EQ(pixel(200, 300), 0xFFFF0000u);
    const uint32_t blended = pixel(50, 50);
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 255, 1);
    EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 128, 2);
    const int top = static_cast<int>(pixel(600, 10) & 0xFF);
    const int bottom = static_cast<int>(pixel(600, 590) & 0xFF);
    EXPECT_LT(top, 16);
    EXPECT_GT(bottom, 240);
    EXPECT_NEAR(static_cast<int>(pixel(600, 300) & 0xFF), 128, 3);
}

} // namespace
