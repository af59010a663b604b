#pragma once
// The window system without a display: windows are records with a client size, events are injected by the
// caller, and each window keeps the last frame presented into it.

#include "platform/sdl/window_system.h"

#include <deque>

namespace platform
{

class HeadlessWindow final : public Window
{
public:
    std::string title;
    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;
    bool visible = false;
    int32_t x = 0;
    int32_t y = 0;
    bool maximised = false;
    bool minimised = false;
    int32_t raiseCount = 0;
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    bool mouseGrab = false;
    bool keyboardGrab = false;
    void* userData = nullptr;
    WindowProcedure procedure = nullptr;

    // The last frame presented (X8R8G8B8, tightly packed rows) and how many frames were.
    std::vector<uint32_t> frame;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t presentCount = 0;
};

class HeadlessWindowSystem final : public WindowSystem
{
public:
    HeadlessWindowSystem();
    ~HeadlessWindowSystem() override;

    Window* CreateWindow(const WindowDesc& desc) override;
    void DestroyWindow(Window* window) override;
    void SetUserData(Window* window, void* data) override;
    void* GetUserData(Window* window) override;
    void SetProcedure(Window* window, WindowProcedure procedure) override;
    void SetClientSize(Window* window, int32_t width, int32_t height) override;
    void SetFullscreen(Window* window, bool fullscreen) override;
    bool IsFullscreen(Window* window) override;
    void Show(Window* window, bool show) override;
    void SetMinimumSize(Window* window, int32_t width, int32_t height) override;
    void SetMouseGrab(Window* window, bool grab) override;
    void SetKeyboardGrab(Window* window, bool grab) override;
    bool GetMouseGrab(Window* window) override;
    bool GetKeyboardGrab(Window* window) override;
    bool PollEvent(WindowEvent& event) override;
    void PushEvent(const WindowEvent& event) override;
    // Without a display every event is injected: the same as PushEvent.
    void InjectInput(const WindowEvent& event) override { PushEvent(event); }
    void IgnoreSystemInput(bool) override {}
    void PostQuit(int32_t code) override;
    bool ReadPresentedFrame(Window* window, std::vector<uint32_t>& pixels, int32_t& width,
                            int32_t& height) override;
    bool ShowMessageBox(const char* caption, const char* text) override;
    // The next of yesNoAnswers (recorded in messageBoxes with the question); -1 when none is left.
    int32_t AskYesNo(const char* caption, const char* text, const char* yes, const char* no) override;
    bool GetPlacement(Window* window, WindowPlacement& out) override;
    void SetPosition(Window* window, int32_t x, int32_t y) override;
    bool GetScreenArea(ScreenArea& out) override
    {
        out = screen;
        return true;
    }
    void Maximise(Window* window) override;
    void Raise(Window* window) override;

    bool PresentFrame(Window* window, const void* pixels, int32_t width, int32_t height,
                      int32_t pitch) override;
    bool GetClientSize(Window* window, int32_t& width, int32_t& height) override;
    void SetDeviceCursor(const uint32_t* argb, int32_t width, int32_t height, int32_t hotX,
                         int32_t hotY) override;
    void ShowDeviceCursor(bool show) override;

    HeadlessWindow* Get(Window* window) const;
    const std::vector<std::unique_ptr<HeadlessWindow>>& Windows() const { return m_windows; }

    // What the device's cursor and the message boxes were.
    std::vector<uint32_t> cursor;
    int32_t cursorWidth = 0;
    int32_t cursorHeight = 0;
    bool cursorShown = false;
    std::vector<std::string> messageBoxes;
    std::vector<bool> yesNoAnswers; // the answers the desktop's questions get, first first
    int32_t quitCode = 0;
    // The screen a headless window stands on.
    ScreenArea screen{0, 0, 1920, 1200};

private:
    std::vector<std::unique_ptr<HeadlessWindow>> m_windows;
    std::deque<WindowEvent> m_queue;
};

} // namespace platform
