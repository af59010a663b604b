#include "render_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Quarry_lib;
using Kind = platform::WindowEvent::Kind;
using render_test::RenderTest;

namespace
{

platform::WindowEvent Event(platform::Window* window, Kind kind, int32_t key = 0, uint32_t modifiers = 0)
{
    platform::WindowEvent event;
    event.window = window;
    event.kind = kind;
    event.key = key;
    event.modifiers = modifiers;
    return event;
}

// Pumps every queued event; answers the key, close and quit events that reached the caller (a real display
// adds focus, pointer and size events of its own).
std::vector<Kind> Pump(platform::WindowSystem& windows)
{
    std::vector<Kind> seen;
    platform::WindowEvent event;
    while (windows.PollEvent(event))
        if (event.kind == Kind::KeyUp || event.kind == Kind::KeyDown || event.kind == Kind::Close ||
            event.kind == Kind::Quit)
            seen.push_back(event.kind);
    return seen;
}

// A real display sends a new window's first events (mapping, focus) a little later: let them pass before the
// test sends its own.
void Settle(platform::WindowSystem& windows)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until)
    {
        Pump(windows);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The window-event behaviour, over whichever window system a test gives it.
// Grabs and focus changes are checked where the test alone decides them: a real X server moves the focus by
// itself and grants grabs only to the window that has it.
void CheckMinimiseAndRestore(platform::WindowSystem& windows, platform::render::CallLog& calls,
                             bool ownsFocus)
{
    qrSurfaceDesc desc;
    desc.width = 320;
    desc.height = 240;
    desc.colourBits = 24;
    qrSurfaceInternal* surface = qRender::SurfaceCreate(desc); // fullscreen, in a window of the renderer's
    ASSERT_NE(surface, nullptr);
    platform::Window* window = surface->present.deviceWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(surface->active, 1);
    EXPECT_TRUE(windows.IsFullscreen(window));
    if (ownsFocus)
    {
        EXPECT_TRUE(windows.GetMouseGrab(window));
    }
    Settle(windows);
    surface->applicationActive = 1;
    surface->active = 1;

    windows.PushEvent(Event(window, Kind::Minimised));
    Pump(windows);
    EXPECT_EQ(surface->active, 0);
    EXPECT_EQ(surface->minimised, 1);
    if (ownsFocus)
    {
        EXPECT_FALSE(windows.GetMouseGrab(window));
    }
    calls.Clear();
    qRender::BufferSwap();
    EXPECT_EQ(calls.Count("Present"), 0);

    windows.PushEvent(Event(window, Kind::Restored));
    Pump(windows);
    EXPECT_EQ(surface->active, 1);
    EXPECT_EQ(surface->minimised, 0);
    qRender::BufferSwap();
    EXPECT_EQ(calls.Count("Present"), 1);

    if (!ownsFocus) return;
    // Deactivating and activating a fullscreen surface: inactive, then the system keys taken.
    windows.PushEvent(Event(window, Kind::FocusLost));
    Pump(windows);
    EXPECT_EQ(surface->active, 0);
    EXPECT_EQ(surface->focusLost, 1);
    EXPECT_FALSE(windows.GetKeyboardGrab(window));
    windows.PushEvent(Event(window, Kind::FocusGained));
    Pump(windows);
    EXPECT_EQ(surface->active, 1);
    EXPECT_TRUE(windows.GetKeyboardGrab(window));
    qRender::AllowSystemKeys(true);
    EXPECT_FALSE(windows.GetKeyboardGrab(window));
}

void CheckAltEnterAndClose(platform::WindowSystem& windows, bool ownsFocus)
{
    qrSurfaceDesc desc;
    desc.width = 320;
    desc.height = 240;
    desc.colourBits = 24;
    desc.flags = kqrSurfaceWindowed;
    qrSurfaceInternal* surface = qRender::SurfaceCreate(desc);
    ASSERT_NE(surface, nullptr);
    platform::Window* window = surface->present.deviceWindow;
    Settle(windows);

    // Without the toggle flag: nothing; any other Alt key is swallowed.
    windows.PushEvent(Event(window, Kind::KeyUp, platform::kKeyReturn, platform::kKeyModAlt));
    windows.PushEvent(Event(window, Kind::KeyUp, 'x', platform::kKeyModAlt));
    EXPECT_EQ(Pump(windows), std::vector<Kind>{Kind::KeyUp});
    EXPECT_NE(surface->desc.flags & kqrSurfaceWindowed, 0u);

    surface->desc.flags |= kqrSurfaceAltEnter;
    windows.PushEvent(Event(window, Kind::KeyUp, platform::kKeyReturn, platform::kKeyModAlt));
    Pump(windows);
    EXPECT_EQ(surface->desc.flags & kqrSurfaceWindowed, 0u);
    EXPECT_TRUE(windows.IsFullscreen(window));
    EXPECT_EQ(surface->present.backBufferWidth, 320u);
    EXPECT_EQ(qRender::SurfaceGetCurrent(), surface);
    // A real X server sends the focus changes of the switch when it likes (late under load).
    if (ownsFocus)
    {
        EXPECT_EQ(surface->active, 1);
    }
    windows.PushEvent(Event(window, Kind::KeyUp, platform::kKeyReturn, platform::kKeyModAlt));
    Pump(windows);
    EXPECT_NE(surface->desc.flags & kqrSurfaceWindowed, 0u);
    EXPECT_FALSE(windows.IsFullscreen(window));

    // Closing the window asks the application to end.
    windows.PushEvent(Event(window, Kind::Close));
    EXPECT_EQ(Pump(windows), std::vector<Kind>{Kind::Quit});
}

TEST_F(RenderTest, MinimiseAndRestoreAFullscreenSurface)
{
    CheckMinimiseAndRestore(windows, *calls, true);
}

TEST_F(RenderTest, AltEnterAndClose)
{
    CheckAltEnterAndClose(windows, true);
}

TEST_F(RenderTest, TheHardwareCursorFollowsTheMaskRule)
{
    const uint32_t mask[] = {0, 0xFFFFFFFF, 0, 0}; // 2x2 AND mask
    const uint32_t colour[] = {0x00123456, 0x00FFFFFF, 0xAA000001, 0x00ABCDEF};
    qrCursorImage cursor;
    cursor.width = 2;
    cursor.height = 2;
    cursor.hotX = 1;
    cursor.mask = mask;
    cursor.colour = colour;
    ViewSurface(8, 8);
    ASSERT_EQ(qRender::CursorToSurface(cursor, qRender::GetDevice()), platform::render::kOk);
    EXPECT_EQ(windows.cursor, (std::vector<uint32_t>{0xFF123456, 0, 0xFF000001, 0xFFABCDEF}));
    EXPECT_TRUE(calls->Contains("SetCursorProperties 1 0"));

    // A monochrome cursor: half the mask's height, its colours from the lower half.
    const uint32_t mono[] = {0xFFFFFFFF, 0, 0, 0x00FFFFFF};
    cursor.width = 1;
    cursor.height = 4;
    cursor.hotX = 0;
    cursor.mask = mono;
    cursor.colour = nullptr;
    ASSERT_EQ(qRender::CursorToSurface(cursor, qRender::GetDevice()), platform::render::kOk);
    EXPECT_EQ(windows.cursor, (std::vector<uint32_t>{0, 0xFFFFFFFF}));
    EXPECT_EQ(qRender::CursorToSurface(cursor, nullptr), platform::render::kErrInvalidCall);
}

// The same with real SDL windows, where a display exists (the test script runs the suite under Xvfb).
class RenderWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        std::string error;
        windows = platform::CreateSdlWindowSystem(&error);
        if (!windows) GTEST_SKIP() << "no SDL video: " << error;
        software = std::make_unique<platform::render::SoftwareDriver>(windows.get());
        recording = std::make_unique<platform::render::RecordingDriver>(*software, calls);
        qRender::SetPlatform({windows.get(), recording.get()});
        qRender::SetFatalErrorHook(render_test::RecordFatalError);
        qRender::Init();
    }
    void TearDown() override
    {
        if (!windows) return;
        qRender::Deinit();
        qRender::SetFatalErrorHook(nullptr);
        qRender::SetPlatform({});
        recording.reset();
        software.reset();
        windows.reset();
    }

    render_test::LogCapture log;
    std::unique_ptr<platform::WindowSystem> windows;
    std::unique_ptr<platform::render::SoftwareDriver> software;
    std::shared_ptr<platform::render::CallLog> calls = std::make_shared<platform::render::CallLog>();
    std::unique_ptr<platform::render::RecordingDriver> recording;
};

TEST_F(RenderWindowTest, PresentsIntoARealWindow)
{
    qrSurfaceDesc desc;
    desc.width = 256;
    desc.height = 200;
    desc.colourBits = 24;
    desc.flags = kqrSurfaceWindowed;
    qrSurfaceInternal* surface = qRender::SurfaceCreate(desc);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->backBuffer, nullptr);
    qRender::BufferClear(0xFF204060);
    qRender::BufferSwap();
    std::vector<uint32_t> shown;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(windows->ReadPresentedFrame(surface->present.deviceWindow, shown, width, height));
    ASSERT_EQ(width, 256);
    ASSERT_EQ(height, 200);
    EXPECT_EQ(shown[0] & 0xFFFFFFu, 0x204060u);
    EXPECT_EQ(shown[256 * 200 - 1] & 0xFFFFFFu, 0x204060u);
}

TEST_F(RenderWindowTest, AltEnterAndClose)
{
    CheckAltEnterAndClose(*windows, false);
}

TEST_F(RenderWindowTest, MinimiseAndRestoreAFullscreenSurface)
{
    CheckMinimiseAndRestore(*windows, *calls, false);
}

} // namespace
