#include "platform/sdl/headless_window_system.h"
#include "platform/sdl/window_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

using namespace platform;
using Kind = WindowEvent::Kind;

namespace
{

int g_handled = 0;

bool HandleMinimise(Window*, const WindowEvent& event)
{
    if (event.kind != Kind::Minimised) return false;
    ++g_handled;
    return true;
}

// What both window systems must do alike.
void CheckWindowSystem(WindowSystem& windows)
{
    WindowDesc desc;
    desc.title = "test";
    desc.width = 40;
    desc.height = 30;
    desc.procedure = HandleMinimise;
    Window* window = windows.CreateWindow(desc);
    ASSERT_NE(window, nullptr);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(windows.GetClientSize(window, width, height));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    int marker = 0;
    windows.SetUserData(window, &marker);
    EXPECT_EQ(windows.GetUserData(window), &marker);

    // A frame goes into the window and reads back the same.
    std::vector<uint32_t> frame(40 * 30);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
    ASSERT_TRUE(windows.PresentFrame(window, frame.data(), 40, 30, 40 * 4));
    std::vector<uint32_t> shown;
    ASSERT_TRUE(windows.ReadPresentedFrame(window, shown, width, height));
    ASSERT_EQ(shown.size(), frame.size());
    for (size_t i = 0; i < frame.size(); ++i)
        ASSERT_EQ(shown[i] & 0xFFFFFF, frame[i] & 0xFFFFFF) << i;

    // The procedure takes its window's events first; the rest reach the caller; a quit comes last.
    g_handled = 0;
    WindowEvent event;
    event.window = window;
    event.kind = Kind::Minimised;
    windows.PushEvent(event);
    event.kind = Kind::KeyDown;
    event.key = 'a';
    windows.PushEvent(event);
    windows.PostQuit(0);
    std::vector<Kind> seen;
    while (windows.PollEvent(event))
    {
        if (event.kind == Kind::KeyDown || event.kind == Kind::Quit) seen.push_back(event.kind);
        if (event.kind == Kind::Quit) break;
    }
    EXPECT_EQ(g_handled, 1);
    EXPECT_EQ(seen, (std::vector<Kind>{Kind::KeyDown, Kind::Quit}));

    // Input injected the system's way comes back as it went in: keys with repeat and modifiers, the buttons,
    // the double click in place of the second press, and the wheel at the pointer.
    windows.IgnoreSystemInput(true);
    const auto make = [&](Kind kind, int32_t key, int32_t button, int32_t x, int32_t y, int32_t wheel) {
        WindowEvent e;
        e.kind = kind;
        e.window = window;
        e.key = key;
        e.button = button;
        e.x = x;
        e.y = y;
        e.wheel = wheel;
        if (key == kKeyDown) e.repeat = true;
        if (key == kKeyLeftCtrl) e.modifiers = kKeyModCtrl;
        return e;
    };
    const std::vector<WindowEvent> input = {
        make(Kind::KeyDown, kKeyDown, 0, 0, 0, 0),       make(Kind::KeyUp, kKeyLeftCtrl, 0, 0, 0, 0),
        make(Kind::MouseMove, 0, 0, 12, 7, 0),           make(Kind::MouseDown, 0, kMouseLeft, 12, 7, 0),
        make(Kind::MouseUp, 0, kMouseLeft, 12, 7, 0),    make(Kind::MouseDoubleClick, 0, kMouseLeft, 12, 7, 0),
        make(Kind::MouseDown, 0, kMouseRight, 3, 4, 0),  make(Kind::MouseUp, 0, kMouseMiddle, 3, 4, 0),
        make(Kind::MouseWheel, 0, 0, 3, 4, -2),
    };
    for (const WindowEvent& e : input)
        windows.InjectInput(e);
    windows.PostQuit(0);
    std::vector<WindowEvent> back;
    while (windows.PollEvent(event) && event.kind != Kind::Quit)
        if (event.kind >= Kind::KeyDown && event.kind != Kind::Quit) back.push_back(event);
    windows.IgnoreSystemInput(false);
    ASSERT_EQ(back.size(), input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].kind, input[i].kind);
        EXPECT_EQ(back[i].window, window);
        EXPECT_EQ(back[i].key, input[i].key);
        EXPECT_EQ(back[i].repeat, input[i].repeat);
        EXPECT_EQ(back[i].modifiers, input[i].modifiers);
        EXPECT_EQ(back[i].button, input[i].button);
        EXPECT_EQ(back[i].wheel, input[i].wheel);
        if (input[i].kind != Kind::KeyDown && input[i].kind != Kind::KeyUp)
        {
            EXPECT_EQ(back[i].x, input[i].x);
            EXPECT_EQ(back[i].y, input[i].y);
        }
    }

    EXPECT_FALSE(windows.IsFullscreen(window));
    windows.DestroyWindow(window);
    EXPECT_FALSE(windows.GetClientSize(window, width, height));
}

TEST(HeadlessWindowSystem, BehavesAsAWindowSystem)
{
    HeadlessWindowSystem windows;
    CheckWindowSystem(windows);
    EXPECT_EQ(windows.CreateWindow(WindowDesc{"bad", 0, 10}), nullptr);
}

TEST(HeadlessWindowSystem, KeepsSizesGrabsAndMessages)
{
    HeadlessWindowSystem windows;
    Window* window = windows.CreateWindow(WindowDesc{});
    windows.SetMinimumSize(window, 200, 200);
    windows.SetClientSize(window, 50, 300);
    EXPECT_EQ(windows.Get(window)->width, 200);
    EXPECT_EQ(windows.Get(window)->height, 300);
    windows.SetMouseGrab(window, true);
    EXPECT_TRUE(windows.GetMouseGrab(window));
    windows.SetMouseGrab(nullptr, false);
    EXPECT_FALSE(windows.GetMouseGrab(window));
    EXPECT_FALSE(windows.PresentFrame(window, nullptr, 1, 1, 4));
    std::vector<uint32_t> shown;
    int32_t w, h;
    EXPECT_FALSE(windows.ReadPresentedFrame(window, shown, w, h)); // nothing presented yet
    testing::internal::CaptureStderr();
    EXPECT_TRUE(windows.ShowMessageBox("Caption", "Text"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: Text\n");
}

TEST(SdlWindowSystem, BehavesAsAWindowSystem)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    std::string error;
    std::unique_ptr<WindowSystem> windows = CreateSdlWindowSystem(&error);
    if (!windows) GTEST_SKIP() << "no SDL video: " << error;
    CheckWindowSystem(*windows);
}

// A loop that presents every pass is held to the display's rate: each frame waits out the rest of the
// interval after the last (a lower bound only); without pacing none waits, and the headless twin never does.
TEST(SdlWindowSystem, PresentsNoSoonerThanTheDisplaysInterval)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    std::string error;
    std::unique_ptr<WindowSystem> windows = CreateSdlWindowSystem(&error);
    if (!windows) GTEST_SKIP() << "no SDL video: " << error;
    WindowDesc desc;
    desc.width = 64;
    desc.height = 48;
    Window* window = windows->CreateWindow(desc);
    ASSERT_NE(window, nullptr);
    const std::vector<uint32_t> pixels(64 * 48, 0xFF336699u);
    ASSERT_TRUE(windows->PresentFrame(window, pixels.data(), 64, 48, 64 * 4));
    const double interval = windows->GetPresentInterval();
    EXPECT_GT(interval, 0.0);
    EXPECT_LE(interval, 1.0 / 23);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 6; ++frame)
        ASSERT_TRUE(windows->PresentFrame(window, pixels.data(), 64, 48, 64 * 4));
    // The first may follow at once (the priming present was slow); a late frame lets the next come up to a
    // quarter of an interval early: at least 5 x 0.75 intervals in all.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.5 * interval);
    windows->SetPresentPacing(false);
    EXPECT_EQ(windows->GetPresentInterval(), 0.0);
    HeadlessWindowSystem headless;
    EXPECT_EQ(headless.GetPresentInterval(), 0.0);
    windows->DestroyWindow(window);
}

} // namespace
