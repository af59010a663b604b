/*
 * Drives qRender through whole frames on a headless device and checks both ends: the device calls
 * it makes and the pixels that come out. RenderTest supplies the shared state: calls records
 * device calls, log holds messages and windows keeps presented frames, so a test clears calls or
 * log.text right before the step it measures. ViewSurface makes its surface current, and clears,
 * scissor settings and BufferSwap then act on that one. The later tests take the device through
 * loss, reset and a failed reset.
 */
#include "engine/image/q_image.h"
#include "engine/render/q_debug_break.h"
#include "render_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Quarry_lib;
using render_test::RenderTest;

namespace
{

// Reads one pixel of the top level as a 32-bit value. Rows are found by pitch, since a row may be
// longer than width times 4, and memcpy avoids an unaligned read. The format must have four bytes
// per pixel, and the coordinates are not checked.
uint32_t ImagePixel(const qImage& image, int32_t x, int32_t y)
{
    qImageLevelInfo level{};
    image.GetLevel(0, level);
    uint32_t value;
    std::memcpy(&value, level.pixels + y * level.pitch + x * 4, 4);
    return value;
}

TEST_F(RenderTest, ClearedFramesReadBackAsImages)
{
    qrSurfaceInternal* view = ViewSurface(6, 4);
    ASSERT_NE(view, nullptr);
    calls->Clear();
    qRender::BufferClear(0x00336699);
    EXPECT_TRUE(calls->Contains("Clear 7 3368601")); // target, depth and stencil

    // On 6 by 4 pixels these fractions give columns 3 to 5 and rows 2 to 3, so the second clear
    // reaches (3, 2) and (5, 3) but not (2, 1) or (5, 1).
    qRender::SetScissor(true, 0.5f, 0.5f, 0.5f, 0.5f);
    qRender::BufferClear(0xFFFF0000);
    std::unique_ptr<qImage> image = qRender::SurfaceCreateImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), qImageFormat::ARGB_8888);
    EXPECT_EQ(image->GetWidth(), 6);
    EXPECT_EQ(image->GetHeight(), 4);
    EXPECT_EQ(image->GetLevelCount(), 1);
    // The first clear passed a zero alpha byte, yet the image has to report full alpha.
    EXPECT_EQ(ImagePixel(*image, 0, 0), 0xFF336699u);
    EXPECT_EQ(ImagePixel(*image, 2, 1), 0xFF336699u);
    EXPECT_EQ(ImagePixel(*image, 3, 2), 0xFFFF0000u);
    EXPECT_EQ(ImagePixel(*image, 5, 3), 0xFFFF0000u);
    EXPECT_EQ(ImagePixel(*image, 5, 1), 0xFF336699u);

    // What was presented is what was drawn.
    qRender::BufferSwap();
    const platform::HeadlessWindow* window = windows.Get(view->present.deviceWindow);
    ASSERT_EQ(window->presentCount, 1);
    EXPECT_EQ(window->frame[5 + 3 * 6], 0xFFFF0000u);
}

TEST_F(RenderTest, ClearsOnlyTheTargetWithoutDepthOrStencil)
{
    qrSurfaceDesc desc;
    desc.colourBits = 24;
    desc.flags = kqrSurfaceWindowed;
    platform::WindowDesc windowDesc;
    desc.window = windows.CreateWindow(windowDesc);
    qrSurfaceInternal* surface = qRender::SurfaceCreate(desc);
    ASSERT_NE(surface, nullptr);
    // No depth asked for still gets the smallest depth buffer; a descriptor without depth or stencil bits
    // would clear the target alone.
    surface->desc.depthBits = 0;
    surface->desc.stencilBits = 0;
    calls->Clear();
    qRender::BufferClear(0);
    EXPECT_TRUE(calls->Contains("Clear 1 0"));
}

TEST_F(RenderTest, ScissorRectangles)
{
    ViewSurface(800, 600);
    struct Case
    {
        float x, y, w, h;
        const char* rect;
    };
    // Both edges are scaled and then clamped. In the first row 0.25 and 0.75 of 800 give 200 and
    // 600, while 0.5 and 1.5 of 600 give 300 and a clamped 600. In the last, 0.4331 of 800 is
    // 346.48 and is cut to 346.
    const Case cases[] = {
        {0.25f, 0.5f, 0.5f, 1.0f, "SetScissorRect 200 300 600 600"},
        {1.5f, 0.0f, 0.5f, 1.0f, "SetScissorRect 800 0 800 600"}, // entirely right of the surface
        {-1.0f, -2.0f, 0.5f, 0.5f, "SetScissorRect 0 0 0 0"},     // entirely before it
        {0.1f, 0.1f, 0.3331f, 0.2f, "SetScissorRect 80 60 346 180"},
    };
    for (const Case& c : cases)
    {
        calls->Clear();
        qRender::SetScissor(true, c.x, c.y, c.w, c.h);
        EXPECT_TRUE(calls->Contains(c.rect)) << c.rect;
        EXPECT_TRUE(calls->Contains("SetRenderState 174 1"));
    }
    float x, y, w, h;
    qRender::GetScissor(x, y, w, h);
    // The fraction comes back as it was set; worked out from the pixels it would be 266 / 800 =
    // 0.3325.
    EXPECT_FLOAT_EQ(w, 0.3331f);
    EXPECT_TRUE(qRender::GetScissorEnable());

    calls->Clear();
    qRender::SetScissor(false, 0, 0, 1, 1);
    qRender::SetScissor(false, 0, 0, 1, 1);
    EXPECT_EQ(calls->Count("SetRenderState 174 0"), 2);
    EXPECT_EQ(calls->Count("SetScissorRect"), 0);
}

TEST_F(RenderTest, TheScissorOutlivesASurfaceChange)
{
    qrSurfaceInternal* first = ViewSurface(100, 100);
    qRender::SetScissor(true, 0.0f, 0.0f, 0.5f, 0.5f);
    qrSurfaceInternal* second = ViewSurface(40, 20);
    ASSERT_NE(second, nullptr);
    // The fractions are kept, not the pixels: half of 40 by 20 here, half of 100 by 100 once the
    // first surface is selected again.
    EXPECT_TRUE(calls->Contains("SetScissorRect 0 0 20 10"));
    calls->Clear();
    qRender::SurfaceSelect(first);
    EXPECT_TRUE(calls->Contains("SetScissorRect 0 0 50 50"));
}

TEST_F(RenderTest, NothingIsPresentedWhileTheSurfaceIsInactive)
{
    qrSurfaceInternal* view = ViewSurface(8, 8);
    view->active = 0;
    calls->Clear();
    qRender::BufferSwap();
    EXPECT_EQ(calls->Count("Present"), 0);
    view->active = 1;
    qRender::BufferSwap();
    EXPECT_EQ(calls->Count("Present"), 1);
}

TEST_F(RenderTest, ALostDeviceIsResetAndDrawsAgain)
{
    qrSurfaceInternal* first = ViewSurface(8, 8);
    qrSurfaceInternal* second = ViewSurface(4, 4);
    qRender::SurfaceSelect(first);
    auto device = Device();

    device->MakeLost();
    qRender::BufferSwap();
    EXPECT_TRUE(log.Has("BufferSwap: Device lost\n"));
    EXPECT_FALSE(qRender::IsReady());
    // A device that is still lost cannot be reset, so no attempt may be counted yet.
    EXPECT_EQ(device->ResetCount(), 0);

    device->MakeResettable();
    log.text.clear();
    calls->Clear();
    EXPECT_TRUE(qRender::IsReady());
    // Before the reset every stage's texture and both shaders are taken off the device.
    const auto reset = std::find(calls->calls.begin(), calls->calls.end(), "Reset 8 8");
    ASSERT_NE(reset, calls->calls.end());
    // Only the calls ahead of the reset count, as an unbind after it would come too late.
    const std::vector<std::string> before(calls->calls.begin(), reset);
    for (const char* unbind : {"SetTexture 0 0", "SetTexture 7 0", "SetVertexShader 0", "SetPixelShader 0"})
        EXPECT_NE(std::find(before.begin(), before.end(), unbind), before.end()) << unbind;
    EXPECT_TRUE(log.Has("IsReady: Device needs reset\n"));
    EXPECT_TRUE(log.Has("Restoring device.\n"));
    EXPECT_TRUE(log.Has("Performing reset\n"));
    EXPECT_TRUE(log.Has("IsReady: Device reset\n"));
    // One reset serves both surfaces; the second also needs a swap chain afterwards.
    EXPECT_EQ(device->ResetCount(), 1);
    EXPECT_EQ(first->active, 1);
    EXPECT_EQ(second->active, 1);
    EXPECT_NE(second->swapChain, nullptr);

    // The current surface draws into its own buffer again.
    qRender::BufferClear(0xFF0000FF);
    qRender::BufferSwap();
    EXPECT_EQ(windows.Get(first->present.deviceWindow)->frame[0], 0xFF0000FFu);
    EXPECT_TRUE(qRender::IsReady());
}

TEST_F(RenderTest, AFailedResetGoesToTheFatalErrorHook)
{
    ViewSurface(8, 8);
    auto device = Device();
    device->MakeResettable();
    // Just one reset fails, which lets the IsReady at the end succeed.
    device->FailResets(1, platform::render::kErrOutOfVideoMemory);
    EXPECT_FALSE(qRender::IsReady());
    EXPECT_TRUE(log.Has("Surface: Out of memory\nDX9     : Reset failed. Bailing\n"));
    EXPECT_TRUE(log.Has("IsReady: Device reset failed\n"));
    ASSERT_EQ(render_test::g_fatalErrors.size(), 1u);
    EXPECT_EQ(render_test::g_fatalErrors[0], "DirectX 9: The DirectX 9 device could not be reset");
    // A later try succeeds.
    EXPECT_TRUE(qRender::IsReady());
}

TEST(RenderFatalError, TheDefaultShowsTheMessageAndExitsNonZero)
{
    // The statement runs in a child process, so its platform and hook settings do not reach the
    // other tests.
    EXPECT_EXIT(
        {
            platform::HeadlessWindowSystem windows;
            qRender::SetPlatform({&windows, nullptr});
            qRender::SetFatalErrorHook(nullptr);
            qRender::DefaultFatalError("DirectX 9", "The DirectX 9 device could not be reset");
        },
        ::testing::ExitedWithCode(1), "DirectX 9: The DirectX 9 device could not be reset");
}

TEST_F(RenderTest, AResetWhileLostDoesNothing)
{
    ViewSurface(8, 8);
    Device()->MakeLost();
    EXPECT_FALSE(qRender::SurfaceReset());
    EXPECT_TRUE(log.Has("Attemping to restore, but device is lost.\n"));
    // Unlike a reset that was tried and failed, this one is not fatal.
    EXPECT_TRUE(render_test::g_fatalErrors.empty());
}

} // namespace
