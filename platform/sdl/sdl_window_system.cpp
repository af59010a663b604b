// The window system over SDL2: the only file that includes SDL.
#include "platform/sdl/window_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <deque>
#include <vector>

namespace platform
{
namespace
{

// Puts the program's window interface on top of SDL2: native windows, translated input and frames
// copied into the windows' software surfaces. CreateSdlWindowSystem brings SDL's video up and
// hands out the system object, which owns the window records and looks up each handle a caller
// passes in before using it. Events from SDL and from InjectInput go through one translation into
// a queue; PollEvent empties that queue before asking SDL for more, and offers an event to its
// window's procedure before returning it. PresentFrame paces itself against the display's refresh
// rate, then copies the overlapping pixels. Destroying a window also removes its queued events, so
// the queue holds no pointer to a deleted record.
class SdlWindow final : public Window
{
public:
    SDL_Window* window = nullptr;
    // SDL's events name their window by this number; FromId turns it back into the record.
    uint32_t id = 0;
    void* userData = nullptr;
    WindowProcedure procedure = nullptr;
};

// Our key codes are SDL's, compared as numbers: the two enumerations are distinct types.
static_assert(+kKeyBackspace == +SDLK_BACKSPACE && +kKeyTab == +SDLK_TAB && +kKeyReturn == +SDLK_RETURN &&
              +kKeyEscape == +SDLK_ESCAPE && +kKeySpace == +SDLK_SPACE && +kKeyDelete == +SDLK_DELETE);
// Key codes cross unconverted in both directions: InjectInput copies event.key into keysym.sym and
// Translate copies it back. A differing value would turn one key into another at run time, so it
// stops the build here instead.
static_assert(+kKeyF2 == +SDLK_F2 && +kKeyHome == +SDLK_HOME && +kKeyPageUp == +SDLK_PAGEUP &&
              +kKeyEnd == +SDLK_END && +kKeyPageDown == +SDLK_PAGEDOWN);
static_assert(+kKeyRight == +SDLK_RIGHT && +kKeyLeft == +SDLK_LEFT && +kKeyDown == +SDLK_DOWN &&
              +kKeyUp == +SDLK_UP);
static_assert(+kKeyPadMinus == +SDLK_KP_MINUS && +kKeyPadPlus == +SDLK_KP_PLUS && +kKeyPadZero == +SDLK_KP_0 &&
              +kKeyLeftCtrl == +SDLK_LCTRL && +kKeyRightCtrl == +SDLK_RCTRL);
// Button numbers are likewise copied without a table, in InjectInput and in Translate.
static_assert(kMouseLeft == SDL_BUTTON_LEFT && kMouseMiddle == SDL_BUTTON_MIDDLE && kMouseRight == SDL_BUTTON_RIGHT);

// Injected events carry this mark (a mouse event's device, a key event's spare word) so that they can be told
// from the desktop's own input.
constexpr uint32_t kInjectedMark = 0x7A11u;

// Our flags do not tell left from right, so the left-hand key stands for both. Shift with Alt (1 |
// 4 = 5) becomes KMOD_LSHIFT | KMOD_LALT, which Modifiers turns back into 5.
uint16_t SdlModifiers(uint32_t modifiers)
{
    uint16_t out = 0;
    if ((modifiers & kKeyModShift) != 0) out |= KMOD_LSHIFT;
    if ((modifiers & kKeyModCtrl) != 0) out |= KMOD_LCTRL;
    if ((modifiers & kKeyModAlt) != 0) out |= KMOD_LALT;
    return out;
}

// The KMOD_SHIFT, KMOD_CTRL and KMOD_ALT masks cover the left and right keys, so either side sets
// our single flag. Other state in mod, such as Caps Lock, is dropped.
uint32_t Modifiers(uint16_t mod)
{
    uint32_t out = 0;
    if ((mod & KMOD_SHIFT) != 0) out |= kKeyModShift;
    if ((mod & KMOD_CTRL) != 0) out |= kKeyModCtrl;
    if ((mod & KMOD_ALT) != 0) out |= kKeyModAlt;
    return out;
}

// Owns its SdlWindow records and the SDL windows in them. A Window* from outside goes through Get
// first, so a null or already destroyed window makes a setter do nothing and a getter answer false
// or null.
class SdlWindowSystem final : public WindowSystem
{
public:
    ~SdlWindowSystem() override
    {
        if (m_cursor != nullptr) SDL_FreeCursor(m_cursor);
        for (SdlWindow* w : m_windows)
        {
            SDL_DestroyWindow(w->window);
            delete w;
        }
    }

    Window* CreateWindow(const WindowDesc& desc) override
    {
        // A size of zero or less is refused before SDL is asked; SetClientSize ignores such sizes
        // in the same way.
        if (desc.width <= 0 || desc.height <= 0) return nullptr;
        uint32_t flags = desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
        if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
        SDL_Window* sdl = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                           SDL_WINDOWPOS_UNDEFINED, desc.width, desc.height, flags);
        if (sdl == nullptr) return nullptr;
        auto* w = new SdlWindow;
        w->window = sdl;
        // The id has to be stored before the next Translate: SDL may already have queued events
        // for the new window, and FromId finds their window by this number.
        w->id = SDL_GetWindowID(sdl);
        w->procedure = desc.procedure;
        m_windows.push_back(w);
        return w;
    }

    void DestroyWindow(Window* window) override
    {
        SdlWindow* w = Get(window);
        if (w == nullptr) return;
        // Queued events hold the bare window pointer, so they go before the record is deleted.
        // Events still waiting inside SDL carry only the id, which FromId no longer finds
        // afterwards.
        std::erase_if(m_queue, [&](const WindowEvent& e) { return e.window == window; });
        std::erase(m_windows, w);
        SDL_DestroyWindow(w->window);
        delete w;
    }

    void SetUserData(Window* window, void* data) override
    {
        if (SdlWindow* w = Get(window)) w->userData = data;
    }
    void* GetUserData(Window* window) override
    {
        SdlWindow* w = Get(window);
        return w != nullptr ? w->userData : nullptr;
    }
    void SetProcedure(Window* window, WindowProcedure procedure) override
    {
        if (SdlWindow* w = Get(window)) w->procedure = procedure;
    }
    void SetClientSize(Window* window, int32_t width, int32_t height) override
    {
        if (SdlWindow* w = Get(window); w != nullptr && width > 0 && height > 0)
            SDL_SetWindowSize(w->window, width, height);
    }
    void SetFullscreen(Window* window, bool fullscreen) override
    {
        if (SdlWindow* w = Get(window))
            SDL_SetWindowFullscreen(w->window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    }
    bool IsFullscreen(Window* window) override
    {
        SdlWindow* w = Get(window);
        // SDL's desktop-fullscreen flag includes this bit as well, so the test holds for both
        // kinds of fullscreen.
        return w != nullptr && (SDL_GetWindowFlags(w->window) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    void Show(Window* window, bool show) override
    {
        if (SdlWindow* w = Get(window)) show ? SDL_ShowWindow(w->window) : SDL_HideWindow(w->window);
    }
    void SetMinimumSize(Window* window, int32_t width, int32_t height) override
    {
        if (SdlWindow* w = Get(window)) SDL_SetWindowMinimumSize(w->window, width, height);
    }
    void SetMouseGrab(Window* window, bool grab) override
    {
        if (window == nullptr)
        {
            // A null window releases the grab of every window, whatever the value of grab.
            for (SdlWindow* w : m_windows)
                SDL_SetWindowMouseGrab(w->window, SDL_FALSE);
            return;
        }
        if (SdlWindow* w = Get(window)) SDL_SetWindowMouseGrab(w->window, grab ? SDL_TRUE : SDL_FALSE);
    }
    void SetKeyboardGrab(Window* window, bool grab) override
    {
        if (SdlWindow* w = Get(window)) SDL_SetWindowKeyboardGrab(w->window, grab ? SDL_TRUE : SDL_FALSE);
    }
    bool GetMouseGrab(Window* window) override
    {
        SdlWindow* w = Get(window);
        return w != nullptr && SDL_GetWindowMouseGrab(w->window) == SDL_TRUE;
    }
    bool GetKeyboardGrab(Window* window) override
    {
        SdlWindow* w = Get(window);
        return w != nullptr && SDL_GetWindowKeyboardGrab(w->window) == SDL_TRUE;
    }

    // Loops until an event is left for the caller or SDL has no more. Events a procedure handles
    // are swallowed here, so one call may dispatch several of them before it returns.
    bool PollEvent(WindowEvent& event) override
    {
        for (;;)
        {
            if (m_queue.empty() && !Translate()) return false;
            // Translate took an event from SDL but dropped it as of no use; that is not the end of
            // the input, so SDL is asked again.
            if (m_queue.empty()) continue;
            event = m_queue.front();
            // Taken off the queue before the procedure runs, because the procedure may push events
            // or destroy the window, and both change m_queue.
            m_queue.pop_front();
            // Quit skips the procedures. Key and pointer events whose id matched no window have a
            // null window here, so they go straight to the caller.
            SdlWindow* w = event.kind == WindowEvent::Kind::Quit ? nullptr : Get(event.window);
            if (w != nullptr && w->procedure != nullptr && w->procedure(event.window, event)) continue;
            return true;
        }
    }

    void PushEvent(const WindowEvent& event) override { m_queue.push_back(event); }

    // Builds the SDL event that matches ours and runs it through Translate at once, without SDL's
    // own queue. The result therefore lands in m_queue in the order of injection, ahead of
    // whatever SDL still holds.
    void InjectInput(const WindowEvent& event) override
    {
        SdlWindow* w = Get(event.window);
        using Kind = WindowEvent::Kind;
        SDL_Event e{};
        switch (event.kind)
        {
        case Kind::KeyDown:
        case Kind::KeyUp:
            e.type = event.kind == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            // An id of 0 belongs to no SDL window, so an event without a known window comes out of
            // Translate with a null one.
            e.key.windowID = w != nullptr ? w->id : 0;
            e.key.state = event.kind == Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = event.repeat ? 1 : 0;
            e.key.keysym.sym = event.key;
            // Translate reads only sym, so a key that has no scancode in the current layout still
            // arrives.
            e.key.keysym.scancode = SDL_GetScancodeFromKey(event.key);
            e.key.keysym.mod = SdlModifiers(event.modifiers);
            e.key.keysym.unused = kInjectedMark;
            break;
        case Kind::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = w != nullptr ? w->id : 0;
            e.motion.which = kInjectedMark;
            e.motion.x = event.x;
            e.motion.y = event.y;
            break;
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseDoubleClick:
            e.type = event.kind == Kind::MouseUp ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            e.button.windowID = w != nullptr ? w->id : 0;
            e.button.which = kInjectedMark;
            e.button.button = static_cast<uint8_t>(event.button);
            e.button.state = event.kind == Kind::MouseUp ? SDL_RELEASED : SDL_PRESSED;
            // Translate decides between a press and a double click from this count: 2 comes back
            // as MouseDoubleClick, 1 as MouseDown.
            e.button.clicks = event.kind == Kind::MouseDoubleClick ? 2 : 1;
            e.button.x = event.x;
            e.button.y = event.y;
            break;
        case Kind::MouseWheel:
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = w != nullptr ? w->id : 0;
            e.wheel.which = kInjectedMark;
            // Only the distance is carried over. Translate gives the wheel event the last pointer
            // position, so a script that needs a certain spot injects a MouseMove there first.
            e.wheel.y = event.wheel;
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            break;
        default:
            // The remaining kinds, such as Close, Resized or Quit, are queued as they stand;
            // IgnoreSystemInput filters only keys and the pointer, so they need no mark.
            PushEvent(event);
            return;
        }
        Translate(e);
    }

    void IgnoreSystemInput(bool ignore) override { m_ignoreSystemInput = ignore; }

    // Reads back the same window surface that PresentFrame writes. Width and height are set before
    // the conversion, so they may have changed even when the answer is false.
    bool ReadPresentedFrame(Window* window, std::vector<uint32_t>& pixels, int32_t& width,
                            int32_t& height) override
    {
        SdlWindow* w = Get(window);
        if (w == nullptr) return false;
        SDL_Surface* shown = SDL_GetWindowSurface(w->window);
        if (shown == nullptr || shown->w <= 0 || shown->h <= 0) return false;
        width = shown->w;
        height = shown->h;
        pixels.assign(static_cast<size_t>(width) * height, 0);
        if (SDL_MUSTLOCK(shown)) SDL_LockSurface(shown);
        // The target rows are tightly packed, so their pitch is width * 4: 2560 bytes for a width
        // of 640. The source keeps the surface's own pitch, which may include padding.
        const int converted =
            SDL_ConvertPixels(width, height, shown->format->format, shown->pixels, shown->pitch,
                              SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4);
        if (SDL_MUSTLOCK(shown)) SDL_UnlockSurface(shown);
        return converted == 0;
    }

    // The quit goes through SDL's queue, so PollEvent delivers it after the events already waiting
    // in m_queue and in SDL. The exit code is not passed on.
    void PostQuit(int32_t) override
    {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }

    bool ShowMessageBox(const char* caption, const char* text) override
    {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
    }

    int32_t AskYesNo(const char* caption, const char* text, const char* yes, const char* no) override
    {
        const SDL_MessageBoxButtonData buttons[2] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes},
        };
        // The oldest window still alive becomes the parent, since m_windows keeps the order of
        // creation; with no window the box stands alone.
        SDL_Window* parent = m_windows.empty() ? nullptr : m_windows.front()->window;
        const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, parent, caption, text, 2, buttons, nullptr};
        // Stays at -1 when the box is closed without a button, which the last line counts as no
        // (0). The method itself answers -1 only when SDL could not show the box.
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
        return pressed == 1 ? 1 : 0;
    }

    bool GetPlacement(Window* window, WindowPlacement& out) override
    {
        SdlWindow* w = Get(window);
        if (w == nullptr) return false;
        SDL_GetWindowPosition(w->window, &out.x, &out.y);
        SDL_GetWindowSize(w->window, &out.width, &out.height);
        const uint32_t flags = SDL_GetWindowFlags(w->window);
        out.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
        out.minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
        return true;
    }
    void SetPosition(Window* window, int32_t x, int32_t y) override
    {
        if (SdlWindow* w = Get(window)) SDL_SetWindowPosition(w->window, x, y);
    }
    bool GetScreenArea(ScreenArea& out) override
    {
        SDL_Rect area;
        // Display 0 is the one asked. On failure out is left untouched.
        if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return false;
        out = {area.x, area.y, area.w, area.h};
        return true;
    }
    void Maximise(Window* window) override
    {
        if (SdlWindow* w = Get(window)) SDL_MaximizeWindow(w->window);
    }
    void Raise(Window* window) override
    {
        SdlWindow* w = Get(window);
        if (w == nullptr) return;
        // Restored only when minimised: SDL_RestoreWindow would also take a maximised window back
        // to its normal size.
        if ((SDL_GetWindowFlags(w->window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(w->window);
        SDL_RaiseWindow(w->window);
    }

    // Copies the frame's top-left part without scaling, then shows the surface. The window, pixels
    // and surface are checked before the wait, so a call that fails there does not sleep.
    bool PresentFrame(Window* window, const void* pixels, int32_t width, int32_t height,
                      int32_t pitch) override
    {
        SdlWindow* w = Get(window);
        if (w == nullptr || pixels == nullptr) return false;
        SDL_Surface* target = SDL_GetWindowSurface(w->window);
        if (target == nullptr) return false;
        WaitForInterval(*w);
        // The back buffer and the window may differ in size for a moment (a resize in flight): copy the
        // overlap.
        const int32_t cw = std::min(width, target->w);
        const int32_t ch = std::min(height, target->h);
        if (cw > 0 && ch > 0)
        {
            if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
            SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_RGB888, pixels, pitch, target->format->format,
                              target->pixels, target->pitch);
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        }
        return SDL_UpdateWindowSurface(w->window) == 0;
    }

    bool GetClientSize(Window* window, int32_t& width, int32_t& height) override
    {
        SdlWindow* w = Get(window);
        if (w == nullptr) return false;
        SDL_GetWindowSize(w->window, &width, &height);
        return true;
    }

    // Replaces the device's cursor. Null pixels, an empty size or a failure in SDL lead back to
    // SDL's default cursor.
    void SetDeviceCursor(const uint32_t* argb, int32_t width, int32_t height, int32_t hotX,
                         int32_t hotY) override
    {
        SDL_Cursor* cursor = nullptr;
        if (argb != nullptr && width > 0 && height > 0)
        {
            // SDL's surface takes writable pixels and refers to them without copying, so this
            // buffer has to outlive the surface, which is freed inside this block.
            std::vector<uint32_t> copy(argb, argb + static_cast<size_t>(width) * height);
            SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4,
                                                                    SDL_PIXELFORMAT_ARGB8888);
            if (image != nullptr)
            {
                cursor = SDL_CreateColorCursor(image, hotX, hotY);
                SDL_FreeSurface(image);
            }
        }
        // The new cursor is set before the old one is freed, so the cursor in use is not the one
        // released. m_cursor stays null for the default cursor, which is SDL's and not ours to
        // free.
        SDL_SetCursor(cursor != nullptr ? cursor : SDL_GetDefaultCursor());
        if (m_cursor != nullptr) SDL_FreeCursor(m_cursor);
        m_cursor = cursor;
    }

    void ShowDeviceCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    void SetPresentPacing(bool on) override { m_paced = on; }
    // The interval is the one measured at the last paced present; before the first it is the
    // default, 1/60 s.
    double GetPresentInterval() const override { return m_paced ? m_interval : 0.0; }

private:
    // The window's display refresh rate decides the interval; a display that does not tell gets 60 Hz.
    static double RefreshInterval(SDL_Window* window)
    {
        SDL_DisplayMode mode{};
        int rate = 0;
        // The window's own display mode may leave the rate at 0 for unspecified; then the current
        // mode of the display it stands on is asked. A rate of 144 gives about 0.0069 s.
        if (SDL_GetWindowDisplayMode(window, &mode) == 0) rate = mode.refresh_rate;
        if (rate <= 0)
        {
            const int display = SDL_GetWindowDisplayIndex(window);
            if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) rate = mode.refresh_rate;
        }
        return 1.0 / (rate > 0 ? rate : kDefaultRefreshRate);
    }

    // Presents no sooner than an interval after the last present: the rest of the interval is slept, so a
    // loop that presents every pass runs at the display's rate instead of as fast as it can. A late frame
    // resets the count from itself rather than hurrying the ones after it.
    void WaitForInterval(SdlWindow& window)
    {
        using Clock = std::chrono::steady_clock;
        if (!m_paced) return;
        // Measured again at each paced present, so a window moved to another display, or a changed
        // mode, takes effect with the next frame.
        m_interval = RefreshInterval(window.window);
        const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_interval));
        const Clock::time_point now = Clock::now();
        // This also limits the sleep to one interval when the rate goes up: a deadline set at 30
        // Hz may lie 33 ms ahead while the new interval is 7 ms, and then the frame goes out at
        // once.
        if (m_nextPresent > now + interval) m_nextPresent = now; // the clock's reading jumped back
        if (m_nextPresent > now) std::this_thread::sleep_until(m_nextPresent);
        // Keeps a steady grid while frames are at most a quarter interval late. At 60 Hz (16.7 ms)
        // a present 2 ms after its deadline T sets the next to T + 16.7, so small oversleeps do
        // not add up. One 10 ms late counts from T + 10 - 4.2, giving T + 22.5, that is 12.5 ms
        // after itself.
        m_nextPresent = std::max(m_nextPresent, Clock::now() - interval / 4) + interval;
    }

    static constexpr int kDefaultRefreshRate = 60;

    // Compares addresses and never follows the pointer passed in, so a handle whose window was
    // destroyed can be looked up; it simply gives null.
    SdlWindow* Get(Window* window) const
    {
        for (SdlWindow* w : m_windows)
            if (w == window) return w;
        return nullptr;
    }
    SdlWindow* FromId(uint32_t id) const
    {
        for (SdlWindow* w : m_windows)
            if (w->id == id) return w;
        return nullptr;
    }

    // Turns the next SDL event into ours (queued); false when SDL has none.
    bool Translate()
    {
        SDL_Event e;
        if (SDL_PollEvent(&e) == 0) return false;
        Translate(e);
        return true;
    }

    // One SDL event into ours, queued; the events it has no use for are dropped.
    void Translate(const SDL_Event& e)
    {
        WindowEvent out;
        switch (e.type)
        {
        case SDL_QUIT:
            out.kind = WindowEvent::Kind::Quit;
            break;
        case SDL_WINDOWEVENT:
        {
            out.window = FromId(e.window.windowID);
            // Window events for an unknown id are dropped, such as those SDL still held for a
            // destroyed window. Key and pointer events below are kept with a null window.
            if (out.window == nullptr) return;
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_MINIMIZED:
                out.kind = WindowEvent::Kind::Minimised;
                break;
            case SDL_WINDOWEVENT_MAXIMIZED:
                out.kind = WindowEvent::Kind::Maximised;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                out.kind = WindowEvent::Kind::Restored;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.kind = WindowEvent::Kind::FocusGained;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.kind = WindowEvent::Kind::FocusLost;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                out.kind = WindowEvent::Kind::Close;
                break;
            // SDL sends SIZE_CHANGED for any change of size, including our own SetClientSize, and
            // adds RESIZED when the change came from outside. Handling just this one gives a
            // single Resized for each change.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.kind = WindowEvent::Kind::Resized;
                out.width = e.window.data1;
                out.height = e.window.data2;
                break;
            default:
                return;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (m_ignoreSystemInput && e.key.keysym.unused != kInjectedMark) return;
            out.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
            out.window = FromId(e.key.windowID);
            out.key = e.key.keysym.sym;
            out.modifiers = Modifiers(e.key.keysym.mod);
            out.repeat = e.key.repeat != 0;
            break;
        case SDL_MOUSEMOTION:
            // Tested before the position is stored, so ignored movement of the real pointer does
            // not shift the place given to wheel events.
            if (m_ignoreSystemInput && e.motion.which != kInjectedMark) return;
            out.kind = WindowEvent::Kind::MouseMove;
            out.window = FromId(e.motion.windowID);
            out.x = e.motion.x;
            out.y = e.motion.y;
            m_pointerX = out.x;
            m_pointerY = out.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (m_ignoreSystemInput && e.button.which != kInjectedMark) return;
            if (e.button.which == SDL_TOUCH_MOUSEID) return; // a touch screen's copy of a touch
            if (e.type == SDL_MOUSEBUTTONUP)
                out.kind = WindowEvent::Kind::MouseUp;
            else
                // Every second press of a run of quick clicks is a double click, the rest plain presses.
                out.kind = e.button.clicks >= 2 && e.button.clicks % 2 == 0 ? WindowEvent::Kind::MouseDoubleClick
                                                                            : WindowEvent::Kind::MouseDown;
            out.window = FromId(e.button.windowID);
            out.button = e.button.button;
            out.x = e.button.x;
            out.y = e.button.y;
            m_pointerX = out.x;
            m_pointerY = out.y;
            break;
        case SDL_MOUSEWHEEL:
            if (m_ignoreSystemInput && e.wheel.which != kInjectedMark) return;
            // A purely horizontal turn has y == 0 and has no counterpart in WindowEvent.
            if (e.wheel.y == 0) return;
            out.kind = WindowEvent::Kind::MouseWheel;
            out.window = FromId(e.wheel.windowID);
            // With a flipped direction SDL reports the opposite sign, so a y of -1 becomes 1 and
            // positive keeps its meaning of away from the user.
            out.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            out.x = m_pointerX;
            out.y = m_pointerY;
            break;
        default:
            return;
        }
        m_queue.push_back(out);
        return;
    }

    // Owning pointers in order of creation; DestroyWindow and the destructor free them.
    std::vector<SdlWindow*> m_windows;
    std::deque<WindowEvent> m_queue;
    SDL_Cursor* m_cursor = nullptr;
    bool m_ignoreSystemInput = false;
    bool m_paced = true;
    double m_interval = 1.0 / kDefaultRefreshRate;
    // One deadline for the whole system, so presents into different windows are spaced from each
    // other as well. It starts at the clock's epoch, normally long past, so the first frame does
    // not wait.
    std::chrono::steady_clock::time_point m_nextPresent{};
    int32_t m_pointerX = 0; // where the last pointer event was, for the wheel's
    int32_t m_pointerY = 0;
};

} // namespace

// SDL's video stays up from the first window system to the end of the process: shutting it down unloads the
// display libraries, after which what they keep for the process can no longer be told from leaks of ours. The
// windows themselves (and any display mode a fullscreen window set) go with each window system.
std::unique_ptr<WindowSystem> CreateSdlWindowSystem(std::string* error)
{
    // Shared by all window systems of the process, so video is started once. After a failed start
    // it stays false and the next call tries again.
    static bool videoUp = false;
    // Closing the last window is the window's Close event alone; SDL_QUIT then comes only from a terminate
    // signal or PostQuit, which end a program at once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The frame is painted in memory and copied to the window: left to itself SDL opens a GL context to
    // decide how to copy it, and a software GL keeps a thread per core running for the rest of the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!videoUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        if (error != nullptr) *error = SDL_GetError();
        return nullptr;
    }
    // Set before the driver is checked: when the check below refuses the driver, video stays up,
    // and a later call skips the start but makes the same check again.
    videoUp = true;
    // Without a display SDL may still start a driver that draws nowhere: a window nobody sees is no window,
    // unless the user chose that driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as no choice. With a driver chosen by the user, even
    // one that draws nowhere is accepted.
    if (driver != nullptr && (chosen == nullptr || chosen[0] == '\0') &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0))
    {
        if (error != nullptr) *error = std::string("no display was found (SDL started only its ") + driver + " driver)";
        return nullptr;
    }
    return std::make_unique<SdlWindowSystem>();
}

} // namespace platform
