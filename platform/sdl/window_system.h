#pragma once
// Windows, their events and the showing of frames. Two implementations with one interface, chosen at
// start-up: SDL2 (sdl_window_system.h, the only code that includes SDL) and the headless twin
// (headless_window_system.h), whose windows have a client size, take injected events and keep the last frame
// shown in them.
//
// A window may have a procedure: the event pump hands it that window's events first, the way the renderer
// keeps its surfaces' activity flags; what the procedure leaves unhandled goes on to the caller of PollEvent.

#include "platform/render/device.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

class Window
{
public:
    virtual ~Window() = default;
};

// Key codes the window layer names; the others are passed on as the SDL key code (ASCII for printable keys).
// The values are SDL's (checked where SDL is included), so the rest of the program needs no SDL header.
enum : int32_t
{
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyDelete = 127,
    kKeyF2 = 0x4000003B,
    kKeyHome = 0x4000004A,
    kKeyPageUp = 0x4000004B,
    kKeyEnd = 0x4000004D,
    kKeyPageDown = 0x4000004E,
    kKeyRight = 0x4000004F,
    kKeyLeft = 0x40000050,
    kKeyDown = 0x40000051,
    kKeyUp = 0x40000052,
    kKeyPadMinus = 0x40000056,
    kKeyPadPlus = 0x40000057,
    kKeyPadZero = 0x40000062,
    kKeyLeftCtrl = 0x400000E0,
    kKeyRightCtrl = 0x400000E4,
};

enum : int32_t
{
    kMouseLeft = 1,
    kMouseMiddle = 2,
    kMouseRight = 3,
};

enum : uint32_t
{
    kKeyModShift = 1,
    kKeyModCtrl = 2,
    kKeyModAlt = 4,
};

struct WindowEvent
{
    enum class Kind
    {
        Minimised,
        Maximised,
        Restored,
        Resized, // width and height: the new client size
        FocusGained,
        FocusLost,
        Close,
        KeyDown,
        KeyUp,
        MouseMove,        // x, y in client pixels
        MouseDown,        // button, x, y: a press that is not the second of a double click
        MouseUp,          // button, x, y
        MouseDoubleClick, // button, x, y: the second press of a double click, in place of its MouseDown
        MouseWheel,       // wheel: the distance turned, positive away from the user ("up"); x, y the pointer
        Quit,      // the whole application was asked to end (never handed to a window procedure)
    };
    Kind kind = Kind::Quit;
    Window* window = nullptr;
    int32_t key = 0;
    uint32_t modifiers = 0;
    bool repeat = false;
    int32_t button = 0; // kMouseLeft, kMouseMiddle or kMouseRight
    int32_t wheel = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Answers true when it handled the event (the caller then does not see it).
using WindowProcedure = bool (*)(Window* window, const WindowEvent& event);

struct WindowDesc
{
    std::string title;
    int32_t width = 640; // client size
    int32_t height = 480;
    bool fullscreen = false;
    bool visible = true;
    bool resizable = false;
    WindowProcedure procedure = nullptr;
};

struct WindowPlacement
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool maximised = false;
    bool minimised = false;
};

// The part of the desktop windows may take (the primary screen without its panels).
struct ScreenArea
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class WindowSystem : public render::Presenter
{
public:
    // Null when the window cannot be made.
    virtual Window* CreateWindow(const WindowDesc& desc) = 0;
    virtual void DestroyWindow(Window* window) = 0;

    virtual void SetUserData(Window* window, void* data) = 0;
    virtual void* GetUserData(Window* window) = 0;
    virtual void SetProcedure(Window* window, WindowProcedure procedure) = 0;
    virtual void SetClientSize(Window* window, int32_t width, int32_t height) = 0;
    virtual void SetFullscreen(Window* window, bool fullscreen) = 0;
    virtual bool IsFullscreen(Window* window) = 0;
    virtual void Show(Window* window, bool show) = 0;
    virtual void SetMinimumSize(Window* window, int32_t width, int32_t height) = 0;
    // Keeps the pointer inside the window (a null window releases it).
    virtual void SetMouseGrab(Window* window, bool grab) = 0;
    // Takes the system's own keys (the desktop's key combinations) while the window has the focus.
    virtual void SetKeyboardGrab(Window* window, bool grab) = 0;
    virtual bool GetMouseGrab(Window* window) = 0;
    virtual bool GetKeyboardGrab(Window* window) = 0;

    // Fetches the next event that no window procedure handled; false when there is none.
    virtual bool PollEvent(WindowEvent& event) = 0;
    // Queues an event as if the system had sent it; PollEvent dispatches it like the others.
    virtual void PushEvent(const WindowEvent& event) = 0;
    // Queues an event the way the system's own input arrives (the SDL system makes it an SDL event and passes
    // it through the translation its own events take), so scripted input takes the same road as the user's.
    virtual void InjectInput(const WindowEvent& event) = 0;
    // While set, keys and the pointer reach the program only through InjectInput: a scripted run is not
    // steered by wherever the desktop's pointer happens to stand.
    virtual void IgnoreSystemInput(bool ignore) = 0;
    // Asks the application to end: PollEvent delivers a Quit event.
    virtual void PostQuit(int32_t code) = 0;
    // What the window shows now (X8R8G8B8, tightly packed rows); false when it cannot be read.
    virtual bool ReadPresentedFrame(Window* window, std::vector<uint32_t>& pixels, int32_t& width,
                                    int32_t& height) = 0;
    // Whether a frame is presented no sooner than the display's refresh interval after the last (the rest of
    // the interval is slept, as a device presenting at its interval waits): on by default where a display
    // shows the frames; runs on a fixed clock, and the headless twin, do not wait.
    virtual void SetPresentPacing(bool /*on*/) {}
    // The interval that pacing keeps, in seconds (0 when frames are not paced).
    virtual double GetPresentInterval() const { return 0.0; }
    // A modal message; false when it could not be shown.
    virtual bool ShowMessageBox(const char* caption, const char* text) = 0;
    // A modal question of the desktop with two buttons (Enter picks yes, Escape no): 1 yes, 0 no, -1 when it
    // could not be asked.
    virtual int32_t AskYesNo(const char* /*caption*/, const char* /*text*/, const char* /*yes*/, const char* /*no*/)
    {
        return -1;
    }

    // The window on the desktop: its top-left corner, client size and state; false for an unknown window.
    virtual bool GetPlacement(Window* window, WindowPlacement& out) = 0;
    virtual void SetPosition(Window* window, int32_t x, int32_t y) = 0;
    // Where a window can be seen; false when the system cannot tell.
    virtual bool GetScreenArea(ScreenArea& out) = 0;
    virtual void Maximise(Window* window) = 0;
    // Restores a minimised window and brings it to the front.
    virtual void Raise(Window* window) = 0;
};

// The SDL window system, or null (with the reason) when there is no display.
std::unique_ptr<WindowSystem> CreateSdlWindowSystem(std::string* error = nullptr);

} // namespace platform
