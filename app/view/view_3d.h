// The view: the one window everything is drawn into. It paints the current page at the window's size (the UI
// is laid out for 640 x 512) and turns the window's key and mouse events into the UI's input codes, element
// operations and UI messages.
#pragma once

#include "ui/runtime/ui_sprite.h"

#include <cstdint>

class cUI_Base;
class cUI_Scene;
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
    // Timer 199 runs every 200 ms (10 frames) while the left button is held: a held Selection Box or Scroll
    // Bar gets the press again.
    void OnTimer(int32_t id);

    // The window's render surface; the program that makes the window hands it over (null: paints draw
    // nothing).
    void SetSurface(Quarry_lib::qrSurfaceInternal* surface) { m_pSurface = surface; }

    int32_t m_painting = 0;
    cUI_Scene* m_pScene = nullptr;
    int32_t m_clearPending = 1;
    cUI_Sprite m_dragSprite;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    int32_t m_leftDown = 0;
    int32_t m_holdFrames = 0; // frames the left button has been held, for the hold timer
    int32_t m_ctrlDown = 0;
    Quarry_lib::qrSurfaceInternal* m_pSurface = nullptr;

private:
    // The key handlers' common part: the table row of the key and whether the page takes keys now.
    void PostToPage(int32_t message, uint32_t scopeWord, uint32_t flags) const;
    void PostToElement(int32_t message, const cUI_Base& element) const;
    void CloseOpenPopup();
    void ToggleBookmark();
};

// The view while it exists.
extern c3D_View* g_3DView;
// The line-up spreadsheet whose entry is being dragged, and the scroll bar being dragged; null when none.
extern cUI_Base* g_LineUpDrag;
extern cUI_Base* g_ScrollDrag;
