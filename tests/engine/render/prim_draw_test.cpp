// Debug primitives as they land on a surface under identity transforms (clip space = world space), and the
// colour conversions.
#include "engine/image/q_image.h"
#include "engine/render/qr_colour.h"
#include "engine/render/qr_prim_draw.h"
#include "render_fixture.h"

#include <memory>
#include <string>

using namespace Quarry_lib;
using render_test::RenderTest;

namespace
{

TEST(Colour, ConversionsToAndFromFloats)
{
    float c[4];
    qrColour_FromARGB(c, 0x80FF0000u);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 0.0f);
    EXPECT_FLOAT_EQ(c[2], 0.0f);
    EXPECT_NEAR(c[3], 0.50196f, 1e-5f);
    EXPECT_EQ(qrColour_ToARGB(c), 0x80FF0000u);

    const float truncated[4] = {0.999f, 0.5f, 0.0039f, 1.0f}; // 254.7, 127.5, 0.99, 255
    EXPECT_EQ(qrColour_ToARGB(truncated), 0xFFFE7F00u);
    const float zeros[4] = {};
    EXPECT_EQ(qrColour_ToARGB(zeros), 0u);
    const float wild[4] = {1e30f, -1e30f, 0.0f, 1.0f}; // outside any integer: 0, not undefined
    EXPECT_EQ(qrColour_ToARGB(wild), 0xFF000000u);
    EXPECT_EQ(qrPackARGB(0x11, 0x22, 0x33, 0x44), 0x44332211u);
}

class PrimDrawTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        qrSurfaceInternal* surface = ViewSurface(800, 600);
        ASSERT_NE(surface, nullptr);
        qRender::SurfaceSelect(surface);
        qmMatrix44 identity;
        qmMatrix44_Identity(identity);
        for (int32_t kind : {qRender::kTransformWorld, qRender::kTransformView, qRender::kTransformProjection})
            qRender::SetTransform(kind, identity);
        qRender::BufferClear(0xFF000000u);
        calls->Clear();
    }

    // The frame so far (the primitives draw at once; nothing waits for the swap).
    void Grab()
    {
        image = qRender::SurfaceCreateImage();
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->GetLevel(0, info));
    }
    uint32_t Pixel(int x, int y) const
    {
        return reinterpret_cast<const uint32_t*>(info.pixels + y * info.pitch)[x] & 0xFFFFFFu;
    }
    // Any pixel of the colour within one pixel of (x, y): where a line's pixels fall is the rasteriser's rule.
    bool Near(int x, int y, uint32_t colour) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Pixel(x + dx, y + dy) == (colour & 0xFFFFFFu)) return true;
        return false;
    }
    int LineDraws(int lines) const { return IndexedDraws(2, lines); }

    std::unique_ptr<qImage> image;
    qImageLevelInfo info{};
};

TEST_F(PrimDrawTest, ABoxDrawsItsTwelveEdgesInItsColour)
{
    qrPrimDraw::DrawAABox({-0.5f, -0.5f, 0.2f}, {0.5f, 0.25f, 0.4f}, 0xFFFF0000u);
    EXPECT_EQ(LineDraws(12), 1);
    Grab();
    EXPECT_TRUE(Near(200, 300, 0xFF0000u));  // left edge, x -0.5
    EXPECT_TRUE(Near(600, 300, 0xFF0000u));  // right edge, x 0.5
    EXPECT_TRUE(Near(400, 450, 0xFF0000u));  // bottom edge, y -0.5
    EXPECT_TRUE(Near(400, 225, 0xFF0000u));  // top edge, y 0.25
    EXPECT_EQ(Pixel(400, 300), 0u);          // nothing inside
    EXPECT_EQ(Pixel(400, 150), 0u);          // nothing above the top edge
    EXPECT_EQ(qRender::GetDrawShader(), qRender::GetDefaultDrawShader());
}

TEST_F(PrimDrawTest, ASphereOutlineLeavesTheWorldMatrixAsFound)
{
    qmMatrix44 world;
    qmMatrix44_Identity(world);
    world(3, 0) = 0.25f; // the sphere's centre moves right by a quarter
    qRender::PushWorldMatrix(world);
    qrPrimDraw::DrawSphereOutline({0.0f, 0.0f, 0.5f}, 0.5f, 0xFF00FF00u);
    EXPECT_EQ(LineDraws(210), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(qRender::GetTransformState().world.m[i], world.m[i]) << i;
    qRender::PopWorldMatrix();
    Grab();
    // The vertex of longitude 0 nearest the equator: x = 0.25 + 0.5 cos 8.18 deg = 0.745, pixel 698.
    EXPECT_TRUE(Near(698, 300, 0x00FF00u));
    EXPECT_EQ(Pixel(100, 300), 0u);
}

TEST_F(PrimDrawTest, AxesAndFrustaDrawSegmentsInTheirColours)
{
    qmMatrix44 axes;
    qmMatrix44_Identity(axes);
    axes(0, 0) = 2.0f; // a scale that removing the scale undoes
    qrPrimDraw::DrawAxes(axes, 0.5f, true, true);
    EXPECT_EQ(LineDraws(1), 9);
    Grab();
    EXPECT_TRUE(Near(500, 300, 0xFF0000u));  // x 0.25 on the X axis of length 0.5
    EXPECT_EQ(Pixel(650, 300), 0u);          // not 1.0: the scale was removed
    EXPECT_TRUE(Near(400, 225, 0x00FF00u));  // y 0.25 on the Y axis

    // A mirrored matrix with undo mirroring draws its X axis to the left.
    qRender::BufferClear(0xFF000000u);
    axes(0, 0) = -1.0f;
    qrPrimDraw::DrawAxes(axes, 0.5f, false, true);
    Grab();
    EXPECT_TRUE(Near(500, 300, 0xFF0000u));
    axes(0, 0) = -1.0f;
    qRender::BufferClear(0xFF000000u);
    qrPrimDraw::DrawAxes(axes, 0.5f, false, false);
    Grab();
    EXPECT_TRUE(Near(300, 300, 0xFF0000u));

    // A camera whose view and projection are the identity: its frustum is the clip box itself, whose near
    // rectangle runs along the surface's borders.
    qrViewProjection camera;
    qmMatrix44_Identity(camera.projection);
    calls->Clear();
    qRender::BufferClear(0xFF000000u);
    qrPrimDraw::DrawFrustum(camera, 0xFF0000FFu);
    EXPECT_EQ(LineDraws(12), 1);
}

} // namespace
