/*
 * Runs the window interface with no display: windows are records in memory, events come from a
 * queue filled through PushEvent and PostQuit, and presented frames are kept for reading back.
 * Calls that act on one window look it up with Get first, so a pointer that is not in the list is
 * ignored or answered with a failure value. PollEvent drives the events: it takes them in order,
 * applies resizes and offers each window's events to its procedure before the caller sees them.
 * Message boxes are recorded, and yes/no questions are answered from a prepared list.
 */
#include "platform/sdl/headless_window_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform
{

HeadlessWindowSystem::HeadlessWindowSystem() = default;
HeadlessWindowSystem::~HeadlessWindowSystem() = default;

// Only compares addresses and does not look inside the argument, so null or an unknown pointer
// simply gives null.
HeadlessWindow* HeadlessWindowSystem::Get(Window* window) const
{
    for (const auto& w : m_windows)
        if (w.get() == window) return w.get();
    return nullptr;
}

Window* HeadlessWindowSystem::CreateWindow(const WindowDesc& desc)
{
    if (desc.width <= 0 || desc.height <= 0) return nullptr;
    auto window = std::make_unique<HeadlessWindow>();
    window->title = desc.title;
    window->width = desc.width;
    window->height = desc.height;
    window->fullscreen = desc.fullscreen;
    window->visible = desc.visible;
    window->procedure = desc.procedure;
    m_windows.push_back(std::move(window));
    // The list holds owning pointers, so the window itself stays at this address as more are
    // added, until DestroyWindow.
    return m_windows.back().get();
}

void HeadlessWindowSystem::DestroyWindow(Window* window)
{
    // Events still queued for the window go with it; otherwise PollEvent would hand out a pointer
    // to a window that is gone.
    std::erase_if(m_queue, [&](const WindowEvent& e) { return e.window == window; });
    std::erase_if(m_windows, [&](const auto& w) { return w.get() == window; });
}

void HeadlessWindowSystem::SetUserData(Window* window, void* data)
{
    if (HeadlessWindow* w = Get(window)) w->userData = data;
}

void* HeadlessWindowSystem::GetUserData(Window* window)
{
    HeadlessWindow* w = Get(window);
    return w != nullptr ? w->userData : nullptr;
}

void HeadlessWindowSystem::SetProcedure(Window* window, WindowProcedure procedure)
{
    if (HeadlessWindow* w = Get(window)) w->procedure = procedure;
}

void HeadlessWindowSystem::SetClientSize(Window* window, int32_t width, int32_t height)
{
    HeadlessWindow* w = Get(window);
    if (w == nullptr || width <= 0 || height <= 0) return;
    // The minimum wins over the request: asking for 300 with a minimum of 640 gives 640.
    w->width = std::max(width, w->minWidth);
    w->height = std::max(height, w->minHeight);
}

void HeadlessWindowSystem::SetFullscreen(Window* window, bool fullscreen)
{
    if (HeadlessWindow* w = Get(window)) w->fullscreen = fullscreen;
}

bool HeadlessWindowSystem::IsFullscreen(Window* window)
{
    HeadlessWindow* w = Get(window);
    return w != nullptr && w->fullscreen;
}

void HeadlessWindowSystem::Show(Window* window, bool show)
{
    if (HeadlessWindow* w = Get(window)) w->visible = show;
}

void HeadlessWindowSystem::SetMinimumSize(Window* window, int32_t width, int32_t height)
{
    if (HeadlessWindow* w = Get(window))
    {
        // As a real window does: one smaller than its new minimum grows.
        w->minWidth = width;
        w->minHeight = height;
        w->width = std::max(w->width, width);
        w->height = std::max(w->height, height);
    }
}

void HeadlessWindowSystem::SetMouseGrab(Window* window, bool grab)
{
    // Null releases the mouse from every window, whatever grab says. SetKeyboardGrab has no such
    // case and ignores null.
    if (window == nullptr)
    {
        for (auto& w : m_windows)
            w->mouseGrab = false;
        return;
    }
    if (HeadlessWindow* w = Get(window)) w->mouseGrab = grab;
}

void HeadlessWindowSystem::SetKeyboardGrab(Window* window, bool grab)
{
    if (HeadlessWindow* w = Get(window)) w->keyboardGrab = grab;
}

bool HeadlessWindowSystem::GetMouseGrab(Window* window)
{
    HeadlessWindow* w = Get(window);
    return w != nullptr && w->mouseGrab;
}

bool HeadlessWindowSystem::GetKeyboardGrab(Window* window)
{
    HeadlessWindow* w = Get(window);
    return w != nullptr && w->keyboardGrab;
}

void HeadlessWindowSystem::PushEvent(const WindowEvent& event)
{
    m_queue.push_back(event);
}

// Returns true with the first event no procedure consumed, and false once the queue is empty. One
// call may therefore run several procedures.
bool HeadlessWindowSystem::PollEvent(WindowEvent& event)
{
    while (!m_queue.empty())
    {
        // The event is copied out and removed before any procedure runs, so a procedure may push
        // further events without disturbing this loop.
        event = m_queue.front();
        m_queue.pop_front();
        // The new size is stored before the procedure is called, so GetClientSize already answers
        // it from inside the handler.
        if (event.kind == WindowEvent::Kind::Resized)
            if (HeadlessWindow* w = Get(event.window))
            {
                w->width = event.width;
                w->height = event.height;
            }
        // Quit belongs to no window and goes straight to the caller.
        HeadlessWindow* w = event.kind == WindowEvent::Kind::Quit ? nullptr : Get(event.window);
        if (w != nullptr && w->procedure != nullptr && w->procedure(event.window, event)) continue;
        return true;
    }
    return false;
}

void HeadlessWindowSystem::PostQuit(int32_t code)
{
    // The code is set at once, but the event waits its turn behind those already queued.
    quitCode = code;
    WindowEvent quit;
    quit.kind = WindowEvent::Kind::Quit;
    m_queue.push_back(quit);
}

bool HeadlessWindowSystem::ShowMessageBox(const char* caption, const char* text)
{
    // Null strings are replaced by empty ones because a std::string cannot be built from null.
    messageBoxes.push_back(std::string(caption != nullptr ? caption : "") + ": " +
                           (text != nullptr ? text : ""));
    std::fprintf(stderr, "%s\n", messageBoxes.back().c_str());
    return true;
}

int32_t HeadlessWindowSystem::AskYesNo(const char* caption, const char* text, const char* yes, const char* no)
{
    // With no answer prepared the result is -1 and nothing is recorded. Otherwise the answers are
    // used up in order, and the question is kept in the form "caption: text [yes/no]".
    if (yesNoAnswers.empty()) return -1;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.erase(yesNoAnswers.begin());
    messageBoxes.push_back(std::string(caption != nullptr ? caption : "") + ": " + (text != nullptr ? text : "") +
                           " [" + (yes != nullptr ? yes : "") + "/" + (no != nullptr ? no : "") + "]");
    return answer ? 1 : 0;
}

bool HeadlessWindowSystem::GetPlacement(Window* window, WindowPlacement& out)
{
    const HeadlessWindow* w = Get(window);
    if (w == nullptr) return false;
    out = {w->x, w->y, w->width, w->height, w->maximised, w->minimised};
    return true;
}

void HeadlessWindowSystem::SetPosition(Window* window, int32_t x, int32_t y)
{
    if (HeadlessWindow* w = Get(window))
    {
        w->x = x;
        w->y = y;
    }
}

void HeadlessWindowSystem::Maximise(Window* window)
{
    if (HeadlessWindow* w = Get(window)) w->maximised = true;
}

void HeadlessWindowSystem::Raise(Window* window)
{
    if (HeadlessWindow* w = Get(window))
    {
        // Raising also restores a minimised window, but leaves its visible flag alone.
        w->minimised = false;
        ++w->raiseCount;
    }
}

bool HeadlessWindowSystem::PresentFrame(Window* window, const void* pixels, int32_t width, int32_t height,
                                        int32_t pitch)
{
    HeadlessWindow* w = Get(window);
    // The pitch is in bytes at four a pixel, so a frame 640 wide needs at least 2560.
    if (w == nullptr || pixels == nullptr || width <= 0 || height <= 0 || pitch < width * 4) return false;
    // The kept frame has no padding between rows, so each row is copied by itself and any extra
    // bytes in the source pitch are dropped.
    w->frame.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&w->frame[static_cast<size_t>(y) * width],
                    static_cast<const uint8_t*>(pixels) + y * pitch, static_cast<size_t>(width) * 4);
    w->frameWidth = width;
    w->frameHeight = height;
    ++w->presentCount;
    return true;
}

bool HeadlessWindowSystem::ReadPresentedFrame(Window* window, std::vector<uint32_t>& pixels, int32_t& width,
                                              int32_t& height)
{
    HeadlessWindow* w = Get(window);
    // Until the first frame is presented there is nothing to read, and the outputs stay untouched.
    // The size given later is the frame's, which may differ from the client size.
    if (w == nullptr || w->presentCount == 0) return false;
    pixels = w->frame;
    width = w->frameWidth;
    height = w->frameHeight;
    return true;
}

bool HeadlessWindowSystem::GetClientSize(Window* window, int32_t& width, int32_t& height)
{
    HeadlessWindow* w = Get(window);
    if (w == nullptr) return false;
    width = w->width;
    height = w->height;
    return true;
}

void HeadlessWindowSystem::SetDeviceCursor(const uint32_t* argb, int32_t width, int32_t height, int32_t,
                                           int32_t)
{
    // A null or empty image clears the stored pixels, yet the width and height below are still
    // recorded as passed.
    if (argb == nullptr || width <= 0 || height <= 0)
        cursor.clear();
    else
        cursor.assign(argb, argb + static_cast<size_t>(width) * height);
    cursorWidth = width;
    cursorHeight = height;
}

void HeadlessWindowSystem::ShowDeviceCursor(bool show)
{
    cursorShown = show;
}

} // namespace platform
