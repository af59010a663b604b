// The view: the one window everything is drawn into. It paints the current page at the window's size (the UI
// is laid out for 640 x 512) and turns the window's key and mouse events into the UI's input codes, element
// operations and UI messages.
#pragma once

#include "ui/runtime/ui_sprite.h"
// g_QuitRequested: once set, the view paints nothing more and starts no worker.
#include "app/common/game_step_worker.h"

#include <cstdint>
#include <vector>

class cUI_Base;
class cUI_Scene;
class cUIP_SpreadSheet;
namespace Quarry_lib
{
struct qrSurfaceInternal;
}
namespace platform
{
class Window;
struct WindowEvent;
} // namespace platform

class c3D_View
{
public:
    c3D_View();
    ~c3D_View();
    c3D_View(const c3D_View&) = delete;
    c3D_View& operator=(const c3D_View&) = delete;

    // In-place conversions between client pixels and page units, by the current surface's size.
    static void ScreenToUI(float& x, float& y);
    static void UIToScreen(float& x, float& y);
    // The element under the point (client pixels), or null.
    cUI_Base* HitTest(int32_t x, int32_t y) const;
    // Paints at once when there is a surface.
    void Redraw();

    // Hands a window event to its handler: true for the input events the view takes.
    bool HandleEvent(const platform::WindowEvent& event);

    // Message handlers.
    void OnPaint();
    void OnKeyDown(int32_t key);
    void OnKeyUp(int32_t key);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonDown(int32_t x, int32_t y);
    void OnLButtonUp(int32_t x, int32_t y);
    void OnLButtonDblClk(int32_t x, int32_t y);
    void OnRButtonDown(int32_t x, int32_t y);
    void OnRButtonUp(int32_t x, int32_t y);
    void OnMButtonUp(int32_t x, int32_t y);
    // distance > 0 is a turn away from the user ("up").
    void OnMouseWheel(int32_t distance, int32_t x, int32_t y);

    // The window's render surface; the program that makes the window hands it over (null: paints draw
    // nothing).
    void SetSurface(Quarry_lib::qrSurfaceInternal* surface) { m_pSurface = surface; }

    // The window the view's own surface is made for (OnSize makes, resizes and destroys it).
    void SetWindow(platform::Window* window) { m_window = window; }
    // The client area's new size: an empty one destroys the surface, any other makes or resizes it; then the
    // view redraws at once.
    void OnSize(int32_t width, int32_t height);
    // Starts the game-step worker when the game has work; 1 when one was started.
    int32_t StartCoreStepThread();
    // Whether each paint waits for the step it started (a run on a fixed clock); otherwise steps run beside the
    // frames.
    void SetStepsWithinFrame(bool within) { m_stepsWithinFrame = within; }
    // Timers by number, run by the main loop's clock (UI milliseconds): each fires once its period has passed
    // since it was set or last fired. Setting a running timer starts its period again.
    void SetTimer(int32_t id, uint32_t periodMs);
    void KillTimer(int32_t id);
    void RunTimers(uint32_t nowMs);
    void OnTimer(int32_t id);
    bool HasTimer(int32_t id) const;
    // What the program draws over the page before each swap (its developer windows); it answers whether it
    // drew anything, so that the next paint clears what it left. Null: nothing.
    using Overlay = bool (*)();
    void SetOverlay(Overlay overlay) { m_overlay = overlay; }
    // Paints that reached the swap.
    int32_t GetPaintCount() const { return m_paintCount; }

    int32_t m_painting = 0;
    bool m_stepsWithinFrame = false;
    cUI_Scene* m_pScene = nullptr;
    int32_t m_clearPending = 1;
    cUI_Sprite m_dragSprite;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    int32_t m_leftDown = 0;
    int32_t m_ctrlDown = 0;
    Quarry_lib::qrSurfaceInternal* m_pSurface = nullptr;

private:
    struct sTimer
    {
        int32_t id;
        uint32_t period;
        uint32_t due; // 0: from the next run of the timers
    };
    platform::Window* m_window = nullptr;
    bool m_ownsSurface = false;
    Overlay m_overlay = nullptr;
    bool m_overlayDrew = false;
    int32_t m_paintCount = 0;
    std::vector<sTimer> m_timers;

    // The key handlers' common part: the table row of the key and whether the page takes keys now.
    void PostToPage(int32_t message, uint32_t scopeWord, uint32_t flags) const;
    void PostToElement(int32_t message, const cUI_Base& element) const;
    void CloseOpenPopup();
    void ToggleBookmark();
    // The line-up drag: a press dragged over the tactics page's line-up list picks its row up; the sheet being
    // dragged (null when no drag runs or its page went); the end of the drag.
    void StartLineUpDrag(cUI_Base& under);
    cUIP_SpreadSheet* LineUpDragSheet();
    void EndLineUpDrag();
    cUI_Scene* m_dragPage = nullptr; // the page showing the drag sprite
};

// The view while it exists.
extern c3D_View* g_3DView;
// The timer that repeats a held left press on a selection box or a scroll bar, and its period.
constexpr int32_t kTimerHeldPress = 199;
constexpr uint32_t kTimerHeldPressMs = 200;
// The point at the middle of the named element of the current page, where a click hits it (page units);
// false when the page has no such element.
bool FindElementPoint(const char* name, float& x, float& y);
// The line-up spreadsheet whose entry is being dragged, and the scroll bar being dragged; null when none.
extern cUI_Base* g_LineUpDrag;
extern cUI_Base* g_ScrollDrag;
