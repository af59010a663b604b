// The procedure of the renderer's own windows, the system keys and the hardware cursor. The window layer
// hands over its window events; the pointer confinement is the mouse grab and taking the system keys is the
// keyboard grab.
#include "engine/render/src/pc/qr_module.h"
#include "platform/sdl/window_system.h"

#include <cstring>

namespace Quarry_lib
{
namespace qRender
{
namespace
{

namespace pr = platform::render;
using Kind = platform::WindowEvent::Kind;

// The arrow: 'X' outline (black), '.' fill (white), anything else transparent.
constexpr const char* kArrow[] = {
    "X           ", "XX          ", "X.X         ", "X..X        ", "X...X       ",
    "X....X      ", "X.....X     ", "X......X    ", "X.......X   ", "X........X  ",
    "X.........X ", "X..........X", "X......XXXXX", "X...X..X    ", "X..XX..X    ",
    "X.X  X..X   ", "XX   X..X   ", "X     X..X  ", "      X..X  ", "       XX   ",
};
// Both sizes must match kArrow, 20 strings of 12 characters, because the constructor indexes it by
// them.
constexpr int32_t kArrowWidth = 12;
constexpr int32_t kArrowHeight = 20;

// The image points into the object's own mask array, so a copy would still refer to the original's
// pixels.
struct sArrowCursor
{
    uint32_t mask[kArrowWidth * kArrowHeight * 2]; // AND half over XOR half
    qrCursorImage image;

    sArrowCursor()
    {
        // 'X' gives AND 0 and XOR 0, '.' gives AND 0 and XOR 0xFFFFFF, and a blank gives AND
        // 0xFFFFFFFF and XOR 0. The XOR word lies 240 entries after its AND word: the '.' at x 1,
        // y 2 fills mask[25] and mask[265].
        for (int32_t y = 0; y < kArrowHeight; ++y)
            for (int32_t x = 0; x < kArrowWidth; ++x)
            {
                const char c = kArrow[y][x];
                const bool drawn = c == 'X' || c == '.';
                mask[y * kArrowWidth + x] = drawn ? 0u : 0xFFFFFFFFu;
                mask[(y + kArrowHeight) * kArrowWidth + x] = c == '.' ? 0xFFFFFFu : 0u;
            }
        image.width = kArrowWidth;
        // Counts both halves; with no colour image, CursorToSurface halves the 40 back to 20.
        image.height = kArrowHeight * 2;
        image.hotX = 0;
        image.hotY = 0;
        image.mask = mask;
        image.colour = nullptr;
    }
};

} // namespace

const qrCursorImage& GetWindowCursor()
{
    static const sArrowCursor arrow;
    return arrow.image;
}

// Finds the surface through the window's user data and keeps its state flags in step with the
// events. Only Close and an Alt key release other than Enter return true.
bool WindowProc(platform::Window* window, const platform::WindowEvent& event)
{
    qrModuleState& m = qrModule();
    platform::WindowSystem* windows = m.platform.windows;
    auto* surface =
        windows != nullptr ? static_cast<qrSurfaceInternal*>(windows->GetUserData(window)) : nullptr;
    // Handled ahead of the surface test, so that a window without a surface can still post the
    // quit.
    if (event.kind == Kind::Close)
    {
        if (windows != nullptr) windows->PostQuit(0);
        return true;
    }
    // A surface can only come from the window system, so past this point windows is not null.
    if (surface == nullptr) return false;
    const bool windowed = (surface->desc.flags & kqrSurfaceWindowed) != 0;
    int32_t clientWidth = 0, clientHeight = 0;
    windows->GetClientSize(window, clientWidth, clientHeight);

    switch (event.kind)
    {
    case Kind::Minimised:
        if (!windowed) windows->SetMouseGrab(nullptr, false);
        surface->minimised = 1;
        surface->maximised = 0;
        surface->active = 0;
        return false;
    case Kind::Maximised:
        if (clientHeight > 0)
        {
            // Only leaving the minimised state reactivates the surface; one that is inactive
            // through lost focus stays so until focus returns.
            if (surface->minimised != 0) surface->active = 1;
            surface->minimised = 0;
            surface->maximised = 1;
        }
        return false;
    case Kind::Restored:
        if (clientHeight > 0)
        {
            // Minimising clears the maximised flag, so a restore that finds it set only leaves the
            // maximised state and does not touch active.
            if (surface->maximised != 0)
                surface->maximised = 0;
            else if (surface->minimised != 0)
            {
                surface->active = 1;
                surface->minimised = 0;
            }
        }
        return false;
    case Kind::FocusGained:
        // applicationActive filters out repeated focus events, so the steps below run once per
        // change.
        if (surface->applicationActive != 0) return false;
        surface->applicationActive = 1;
        if (!windowed && (surface->desc.flags & kqrSurfaceHardwareCursor) != 0 && m.device)
        {
            CursorToSurface(GetWindowCursor(), m.device.get());
            m.device->ShowCursor(true);
        }
        // focusLost is set only when a full-screen surface loses focus, so this undoes exactly
        // that deactivation.
        if (surface->focusLost != 0)
        {
            surface->active = 1;
            surface->focusLost = 0;
        }
        // Full screen takes the system keys, while a windowed surface gives them back.
        AllowSystemKeys(windowed);
        return false;
    case Kind::FocusLost:
        if (surface->applicationActive == 0) return false;
        surface->applicationActive = 0;
        if (!windowed)
        {
            windows->SetMouseGrab(nullptr, false);
            surface->active = 0;
            surface->focusLost = 1;
        }
        AllowSystemKeys(true);
        return false;
    case Kind::KeyUp:
        // A key let go while Alt is held: the system key of the window. Only Alt+Enter means anything.
        if ((event.modifiers & platform::kKeyModAlt) == 0) return false;
        if (event.key != platform::kKeyReturn) return true;
        if ((surface->desc.flags & kqrSurfaceAltEnter) != 0)
        {
            // The change is made on a copy, so SurfaceChange receives the new description while
            // the surface still holds the old one.
            qrSurfaceDesc toggled = surface->desc;
            toggled.flags ^= kqrSurfaceWindowed;
            SurfaceChange(surface, toggled);
        }
        return false;
    case Kind::MouseMove:
        if (surface->active != 0 && !windowed && m.device) m.device->SetCursorPosition(event.x, event.y, 0);
        return false;
    default:
        return false;
    }
}

// keyboardGrabbed records whether the grab is held, so repeated calls do not take it or release it
// twice.
void AllowSystemKeys(bool allow)
{
    qrModuleState& m = qrModule();
    platform::WindowSystem* windows = m.platform.windows;
    if (allow)
    {
        if (m.keyboardGrabbed && windows != nullptr && m.focusWindow != nullptr)
            windows->SetKeyboardGrab(m.focusWindow, false);
        m.keyboardGrabbed = false;
        return;
    }
    if (!m.keyboardGrabbed && windows != nullptr && m.focusWindow != nullptr)
    {
        windows->SetKeyboardGrab(m.focusWindow, true);
        m.keyboardGrabbed = true;
    }
}

// Turns a cursor into a 32-bit image with alpha and gives it to the device. With a colour image
// the mask is a single AND plane of full height; without one it holds the AND half followed by the
// XOR half, which supplies the colours.
pr::Result CursorToSurface(const qrCursorImage& cursor, pr::Device* device)
{
    if (device == nullptr || cursor.mask == nullptr || cursor.width <= 0 || cursor.height <= 0)
        return pr::kErrInvalidCall;
    const int32_t width = cursor.width;
    const int32_t height = cursor.colour != nullptr ? cursor.height : cursor.height / 2;
    // A mask-only cursor of height 1 halves to 0 and is refused here.
    if (height <= 0) return pr::kErrInvalidCall;
    std::shared_ptr<pr::Surface> image;
    const pr::Result created =
        device->CreateOffscreenPlainSurface(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                            pr::Format::A8R8G8B8, pr::Pool::Scratch, image);
    if (pr::Failed(created)) return created;
    pr::LockedRect locked{};
    if (pr::Failed(image->LockRect(locked, nullptr, 0))) return pr::kErrFail;
    for (int32_t y = 0; y < height; ++y)
    {
        auto* row = reinterpret_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
        for (int32_t x = 0; x < width; ++x)
        {
            const size_t at = static_cast<size_t>(y) * width + x;
            uint32_t pixel = 0;
            // A zero mask word makes the pixel opaque, any other leaves it fully transparent. For
            // the arrow, '.' becomes 0xFFFFFFFF, 'X' 0xFF000000 and a blank 0.
            if (cursor.mask[at] == 0)
            {
                const uint32_t colour = cursor.colour != nullptr
                                            ? cursor.colour[at]
                                            : cursor.mask[at + static_cast<size_t>(height) * width];
                pixel = (colour & 0x00FFFFFFu) | 0xFF000000u;
            }
            std::memcpy(row + x * 4, &pixel, 4);
        }
    }
    image->UnlockRect();
    const pr::Result result = device->SetCursorProperties(static_cast<uint32_t>(cursor.hotX),
                                                          static_cast<uint32_t>(cursor.hotY), image.get());
    // Any success code is returned as plain kOk.
    return pr::Failed(result) ? result : pr::kOk;
}

} // namespace qRender
} // namespace Quarry_lib
