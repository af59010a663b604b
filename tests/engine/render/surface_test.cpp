/*
 * Drives qRender's surface calls against a software device and headless windows, and judges them
 * by the chosen descriptors, the captured log and the recorded device calls. The first surface
 * brings up the device and becomes the implicit one; later surfaces add swap chains to that
 * device, and the newest becomes current. Destroying the implicit surface either hands the device
 * to the surface that is left or, if none is, releases it. BufferClear and BufferSwap take no
 * surface, so what they touch depends on which one is current.
 */
#include "engine/render/q_debug_break.h"
#include "render_fixture.h"

using namespace Quarry_lib;
using render_test::RenderTest;

namespace
{

// One table row: the bits asked for, then the bits the surface must end up with. A request is a
// minimum, so 16 colour bits with 1 alpha bit skip the 15/1 format and get 24/8.
struct FormatCase
{
    int32_t colour, alpha, depth, stencil;
    int32_t chosenColour, chosenAlpha, chosenDepth, chosenStencil;
};

TEST_F(RenderTest, SurfaceFormatsAreChosenByTheTables)
{
    const FormatCase cases[] = {
        {15, 1, 16, 1, 15, 1, 24, 8}, // A1R5G5B5, D24S8
        {16, 1, 16, 0, 24, 8, 16, 0}, // A8R8G8B8, D16
        {0, 0, 0, 0, 16, 0, 16, 0},   // R5G6B5, D16
        {24, 0, 15, 1, 24, 0, 15, 1}, // X8R8G8B8, D15S1
        {24, 0, 24, 4, 24, 0, 24, 8}, // D24S8: of two 32-bit rows, more stencil bits win
        {24, 0, 32, 0, 24, 0, 32, 0}, // D32
    };
    platform::WindowDesc windowDesc;
    platform::Window* window = windows.CreateWindow(windowDesc);
    // Each surface is destroyed before the next row, so every row starts with no other surface of
    // this test alive. The window belongs to the test and serves all the rows.
    for (const FormatCase& c : cases)
    {
        // Colour 15 with alpha 1 shows as 15001. The last three rows all show 24000 and are told
        // apart by their depth values.
        SCOPED_TRACE(c.colour * 1000 + c.alpha);
        qrSurfaceDesc desc;
        desc.colourBits = c.colour;
        desc.alphaBits = c.alpha;
        desc.depthBits = c.depth;
        desc.stencilBits = c.stencil;
        desc.flags = kqrSurfaceWindowed;
        desc.window = window;
        qrSurfaceInternal* surface = qRender::SurfaceCreate(desc);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->desc.colourBits, c.chosenColour);
        EXPECT_EQ(surface->desc.alphaBits, c.chosenAlpha);
        EXPECT_EQ(surface->desc.depthBits, c.chosenDepth);
        EXPECT_EQ(surface->desc.stencilBits, c.chosenStencil);
        qRender::SurfaceDestroy(surface);
    }

    qrSurfaceDesc tooMuch;
    tooMuch.colourBits = 100;
    tooMuch.window = window;
    EXPECT_EQ(qRender::SurfaceCreate(tooMuch), nullptr);
    EXPECT_TRUE(log.Has("SurfaceCreate: Could not find colour format to match descriptor\n"));
    // The colour bits stay at their default, so the search gets past colour and fails on depth: 33
    // is more than the 32 of the deepest row above.
    qrSurfaceDesc deep;
    deep.depthBits = 33;
    deep.window = window;
    EXPECT_EQ(qRender::SurfaceCreate(deep), nullptr);
    EXPECT_TRUE(log.Has("SurfaceCreate: Could not find depth/stencil format to match descriptor\n"));
}

TEST_F(RenderTest, TheFirstSurfaceOpensTheDeviceOnItsWindow)
{
    qrSurfaceInternal* view = ViewSurface(800, 600);
    ASSERT_NE(view, nullptr);
    // Depth 16 with 1 stencil bit cannot use D15S1, which is a depth bit short, so D24S8 is taken.
    EXPECT_TRUE(log.Has("SurfaceCreate: 800x600; 24bit colour, 0bit alpha, 16bit depth, 1bit stencil: Chosen "
                        "24bit colour, 0bit alpha, 24bit depth, 8bit stencil\n"));
    EXPECT_TRUE(log.Has("SurfaceCreate: Using specified window handle\n"));
    EXPECT_TRUE(log.Has("SurfaceInit: Implicit, HARDWARE_VERTEXPROCESSING PUREDEVICE \n"));
    EXPECT_EQ(qRender::SurfaceGetCurrent(), view);
    EXPECT_EQ(qRender::SurfaceGetImplicit(), view);
    EXPECT_EQ(qRender::GetFocusWindow(), view->present.deviceWindow);
    EXPECT_EQ(view->active, 1);
    EXPECT_EQ(view->present.backBufferFormat, platform::render::Format::X8R8G8B8);
    EXPECT_EQ(view->present.autoDepthStencilFormat, platform::render::Format::D24S8);
    EXPECT_EQ(view->present.swapEffect, platform::render::kSwapEffectCopy);
    EXPECT_EQ(view->present.backBufferWidth, 800u);
}

TEST_F(RenderTest, ReselectingTheCurrentSurfaceSetsNothing)
{
    qrSurfaceInternal* view = ViewSurface(320, 200);
    // Creating the surface has already selected it and recorded calls; they are dropped here so
    // that an empty list speaks for SurfaceSelect alone.
    calls->Clear();
    EXPECT_TRUE(qRender::SurfaceSelect(view));
    EXPECT_TRUE(calls->calls.empty());
    EXPECT_FALSE(qRender::SurfaceSelect(nullptr));
}

TEST_F(RenderTest, ViewportIsClampedToTheBackBuffer)
{
    qrSurfaceInternal* view = ViewSurface(800, 600);
    // The offset is set before the change so that clamping has something to subtract: 800 - 10
    // leaves a width of 790, while x itself is kept.
    view->viewport.x = 10;
    qrSurfaceDesc wider = view->desc;
    wider.width = 2000;
    ASSERT_TRUE(qRender::SurfaceChange(view, wider));
    EXPECT_EQ(view->viewport.x, 10u);
    EXPECT_EQ(view->viewport.width, 790u); // the window stays 800 wide: windowed surfaces use its client size
    EXPECT_TRUE(log.Has("Resetting device.\n"));
    EXPECT_TRUE(calls->Contains("SetViewport 10 0 790 600"));
}

TEST_F(RenderTest, DestroyingTheOnlySurfaceReleasesTheDevice)
{
    qrSurfaceInternal* view = ViewSurface(64, 64);
    // A weak pointer does not keep the device alive, so expired() shows that the last owner has
    // let go. A shared pointer held here would make that check fail.
    std::weak_ptr<platform::render::SoftwareDevice> first = Device();
    qRender::SurfaceDestroy(view);
    EXPECT_TRUE(log.Has("SurfaceDestroy: Implicit (final surface)\n"));
    EXPECT_EQ(qRender::GetDevice(), nullptr);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(qRender::SurfaceGetCurrent(), nullptr);

    // The call log still holds the first CreateDevice, so the new one is counted from this point.
    const int devices = calls->Count("CreateDevice");
    qrSurfaceInternal* again = ViewSurface(64, 64);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(calls->Count("CreateDevice"), devices + 1);
    EXPECT_NE(qRender::GetDevice(), nullptr);
}

TEST_F(RenderTest, AnAdditionalSurfaceGetsASwapChainOfItsOwn)
{
    qrSurfaceInternal* first = ViewSurface(64, 32);
    qrSurfaceInternal* second = ViewSurface(16, 8);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(log.Has("SurfaceInit: Additional\n"));
    EXPECT_TRUE(calls->Contains("CreateAdditionalSwapChain 16 8"));
    EXPECT_EQ(qRender::SurfaceGetCurrent(), second);
    EXPECT_EQ(qRender::SurfaceGetImplicit(), first);

    // Both calls act on the second surface, which is current; the first window's present count
    // must therefore stay at 0.
    qRender::BufferClear(0xFF00FF00);
    qRender::BufferSwap();
    auto* window = windows.Get(second->present.deviceWindow);
    ASSERT_EQ(window->presentCount, 1);
    EXPECT_EQ(window->frameWidth, 16);
    EXPECT_EQ(window->frame[0], 0xFF00FF00u);
    EXPECT_EQ(windows.Get(first->present.deviceWindow)->presentCount, 0);

    // Destroying the implicit surface moves the device to the remaining one.
    qRender::SurfaceDestroy(first);
    EXPECT_TRUE(log.Has("SurfaceDestroy: Implicit (recreating additional swap chains)\n"));
    EXPECT_EQ(qRender::SurfaceGetImplicit(), second);
    EXPECT_EQ(qRender::SurfaceGetCurrent(), second);
    EXPECT_EQ(second->active, 1);
    // The same window receives this frame, so its count goes from 1 to 2: the surface still
    // presents after its swap chain has given way to the implicit one.
    qRender::BufferSwap();
    EXPECT_EQ(window->presentCount, 2);
}

TEST_F(RenderTest, TheRendererMakesAWindowWhenGivenNone)
{
    qrSurfaceDesc desc;
    desc.width = 300;
    desc.height = 250;
    desc.colourBits = 24;
    desc.flags = kqrSurfaceWindowed;
    desc.title = "Pitch";
    qrSurfaceInternal* surface = qRender::SurfaceCreate(desc);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(log.Has("SurfaceCreate: Creating new window\n"));
    ASSERT_EQ(windows.Windows().size(), 1u);
    // This reference dies with the window, which the renderer made and destroys along with the
    // surface; don't use it after SurfaceDestroy.
    const platform::HeadlessWindow& window = *windows.Windows()[0];
    EXPECT_EQ(window.title, "Pitch");
    EXPECT_EQ(window.width, 300);
    EXPECT_EQ(window.minWidth, 200);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(windows.GetUserData(surface->present.deviceWindow), surface);
    qRender::SurfaceDestroy(surface);
    EXPECT_TRUE(windows.Windows().empty());
}

TEST_F(RenderTest, AFailedDeviceCreationLeavesASurfaceThatCannotBeSelected)
{
    // Only the next device creation fails. SurfaceCreate still returns a surface, and the single
    // debug break comes from the attempt to select it during creation.
    software.FailNextCreate(platform::render::kErrNotAvailable);
    const int breaks = qDebugBreak_Count();
    qrSurfaceInternal* view = ViewSurface(32, 32);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(
        log.Has("SurfaceInit: CreateDevice failed\nDX9     : SurfaceInit: CreateDevice: Not available\n"));
    EXPECT_EQ(qDebugBreak_Count(), breaks + 1);
    EXPECT_STREQ(qDebugBreak_LastText(), "qRender::SurfaceSelect: Surface is not initialised");
    // Neither call has a result to check; the test only needs them to return when there is no
    // device to draw with.
    qRender::BufferClear(0);
    qRender::BufferSwap();
    EXPECT_EQ(qRender::SurfaceCreateImage(), nullptr);
}

} // namespace
