#include "app/view/view_3d.h"

#include "engine/core/system.h"
#include "engine/render/q_render.h"
#include "game/people/user_manager.h"
#include "platform/sdl/window_system.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_button.h"
#include "ui/widgets/uip_scrollbar.h"
#include "ui/widgets/uip_selection_box.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "ui/widgets/uip_tree.h"

#include <algorithm>
#include <cctype>
#include <string>

c3D_View* g_3DView = nullptr;
cUI_Base* g_LineUpDrag = nullptr;
cUI_Base* g_ScrollDrag = nullptr;

using namespace Quarry_lib;

namespace
{

// Element types the view tells apart by the handle's type byte.
enum : int32_t
{
    kTypeText = 12,
    kTypeSpreadSheet = 85,
    kTypeSelectionBox = 86,
    kTypeTabList = 87,
    kTypeTreeMenu = 90,
    kTypeButton = 92,
    kTypeScrollBar = 94,
};

// Message words: keys go to the page's focused element (312, 313 for the paging keys) from the page (307);
// a mouse message goes to its element alone and is dropped once processed (flags 2).
constexpr uint32_t kFromPage = 307;
constexpr uint32_t kToFocused = 312;
constexpr uint32_t kToFocusedPaging = 313;
constexpr uint32_t kDropAfterProcessing = 2;

// The bookmark key's flow nodes (menus): added, refused because the list is full, removed.
constexpr uint32_t kBookmarkAddedNode = 21616;
constexpr uint32_t kBookmarkFullNode = 26921;
constexpr uint32_t kBookmarkRemovedNode = 21617;

struct sViewKey
{
    int32_t key;
    int32_t code; // 0: no input code (handled on release only)
    int32_t downMessage; // 0: none
    uint32_t downScope;
    int32_t upMessage;
    bool refusedWithPopup; // ignored entirely while a popup is open
};

// The UI's keys; on a page with an on-screen keyboard the letters, digits, blank and backspace type first.
constexpr sViewKey kViewKeys[] = {
    {platform::kKeyLeft, kInputLeft, 501, kToFocused, 502, false},
    {platform::kKeyRight, kInputRight, 503, kToFocused, 504, false},
    {platform::kKeyUp, kInputUp, 505, kToFocused, 506, false},
    {platform::kKeyDown, kInputDown, 507, kToFocused, 508, false},
    {platform::kKeyHome, kInputHome, 533, kToFocusedPaging, 534, true},
    {platform::kKeyEnd, kInputEnd, 535, kToFocusedPaging, 536, true},
    {platform::kKeyPageUp, kInputPageUp, 531, kToFocusedPaging, 532, true},
    {platform::kKeyPageDown, kInputPageDown, 529, kToFocusedPaging, 530, true},
    {platform::kKeyReturn, kInputAccept, 509, kToFocused, 510, false},
    {platform::kKeyBackspace, kInputBack, 515, kToFocused, 516, false},
    {'9', kInputNine, 513, kToFocused, 514, false},
    {'-', kInputMinus, 523, kToFocused, 524, true},
    {platform::kKeyPadMinus, kInputMinus, 523, kToFocused, 524, true},
    {'+', kInputPlus, 521, kToFocused, 522, true},
    {'=', kInputPlus, 521, kToFocused, 522, true},
    {platform::kKeyPadPlus, kInputPlus, 521, kToFocused, 522, true},
    {'0', kInputZero, 513, kToFocused, 0, false},
    {platform::kKeyPadZero, kInputZero, 513, kToFocused, 0, false},
    {platform::kKeyDelete, kInputDelete, 511, kToFocused, 512, false},
    {platform::kKeySpace, kInputHub, 0, 0, 0, false},
    {platform::kKeyF2, 0, 0, 0, 0, false},
    {'f', 0, 0, 0, 0, true},
};

const sViewKey* FindViewKey(int32_t key)
{
    for (const sViewKey& k : kViewKeys)
        if (k.key == key) return &k;
    return nullptr;
}

bool IsCtrl(int32_t key)
{
    return key == platform::kKeyLeftCtrl || key == platform::kKeyRightCtrl;
}

cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

// Keys reach the UI only while the current page runs and belongs to the flow's top page.
bool PageTakesKeys()
{
    cUI_Scene* page = CurrentPage();
    if (page == nullptr || page->state != cUI_Scene::kRunning || g_FlowSystem == nullptr) return false;
    const cFR_Menu* top = g_FlowSystem->runner.FindTopActivePage();
    return top != nullptr && page->flowNode == top;
}

// The key last typed on a page's keyboard: its release is not the UI's either (backspace would go back).
int32_t s_typedKey = 0;

// A key of the physical keyboard typed as the page's on-screen key of the same letter, digit, blank or eraser
// would type it: the name pages take both keyboards alike. True when the page has such a key.
bool TypeOnPageKeyboard(int32_t key)
{
    std::string wanted;
    if (key >= 'a' && key <= 'z') wanted = std::string(1, static_cast<char>(std::toupper(key)));
    else if ((key >= '0' && key <= '9') || key == '-' || key == '\'' || key == '.') wanted = std::string(1, static_cast<char>(key));
    else if (key == platform::kKeySpace) wanted = "_";
    else if (key == platform::kKeyBackspace) wanted = "<<";
    cUI_Scene* page = CurrentPage();
    if (wanted.empty() || page == nullptr) return false;
    for (cUI_Base* e : page->GetElementIndex())
    {
        if (e->GetType() != ui_page::kTypeText || !e->IsShown()) continue;
        auto* text = static_cast<cUI_Text*>(e);
        if (text->linked == 0 || text->text != wanted) continue;
        text->TypeKey();
        return true;
    }
    return false;
}

bool PopupOpen()
{
    return g_HubPopup != nullptr || g_OpenContextPopup != nullptr;
}

// The open popup under the point, from its deepest open sub-menu up to the popup itself.
cUI_Base* PopupUnder(float x, float y)
{
    cUIP_Tree* open = g_OpenContextPopup != nullptr ? g_OpenContextPopup : g_HubPopup;
    if (open == nullptr) return nullptr;
    for (cUIP_Tree* p = open->FindDeepestOpen(); p != nullptr;
         p = p != open && p->owner != nullptr ? static_cast<cUIP_Tree*>(p->owner) : nullptr)
    {
        const float left = p->GetX(), top = p->GetY();
        if (x >= left && x < left + static_cast<float>(p->GetPopupWidth()) && y >= top &&
            y < top + static_cast<float>(p->GetPopupHeight()))
            return p;
    }
    return nullptr;
}

// The rectangle the pointer is tested against, in page units (left, top, right, bottom).
void HitRect(const cUI_Base& e, float r[4])
{
    const float w = e.GetWorldWidth();
    const float h = e.GetWorldHeight();
    float left = e.worldPosition[0] - w / 2.0f;
    const float top = e.worldPosition[1] - h / 2.0f;
    if (e.GetType() == kTypeButton)
    {
        // Where the button draws its skin from its position: to the right of it, to the left, or around it.
        const auto& button = static_cast<const cUIP_Button&>(e);
        if (button.GetStyle() != cUIP_Button::kStyleIcon)
        {
            const int32_t anchor = button.GetAnchor();
            left = anchor == cUIP_Button::kAnchorRight    ? e.worldPosition[0] - w
                   : anchor == cUIP_Button::kAnchorCentre ? left
                                                          : e.worldPosition[0];
            const float drawnTop = e.worldPosition[1] - cUIP_Button::kHeight / 2.0f;
            r[0] = left;
            r[1] = drawnTop;
            r[2] = left + w;
            r[3] = drawnTop + cUIP_Button::kHeight;
            return;
        }
    }
    else if (e.GetType() == kTypeText)
    {
        const int32_t align = static_cast<const cUI_Text&>(e).GetAlignment();
        left = align == 0 ? e.worldPosition[0] : align == 2 ? e.worldPosition[0] - w : left;
    }
    r[0] = left;
    r[1] = top;
    r[2] = left + w;
    r[3] = top + h;
}

bool Contains(const float r[4], float x, float y)
{
    return x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

} // namespace

c3D_View::c3D_View()
{
    g_3DView = this;
}

c3D_View::~c3D_View()
{
    if (g_LineUpDrag != nullptr) EndLineUpDrag();
    if (m_ownsSurface && m_pSurface != nullptr) qRender::SurfaceDestroy(m_pSurface);
    if (g_3DView == this) g_3DView = nullptr;
}

bool FindElementPoint(const char* name, float& x, float& y)
{
    const cUI_Scene* page = CurrentPage();
    const cUI_Base* element = page != nullptr ? page->FindObjectByName(name) : nullptr;
    if (element == nullptr) return false;
    float r[4];
    HitRect(*element, r);
    x = (r[0] + r[2]) / 2.0f;
    y = (r[1] + r[3]) / 2.0f;
    return true;
}

void c3D_View::OnSize(int32_t width, int32_t height)
{
    if (!qRender::IsInitialised()) return;
    if (IsUIReady()) g_UIRoot->resized = 1;
    m_clearPending = 1;
    if (width < 1 || height < 1)
    {
        if (m_pSurface != nullptr && m_ownsSurface) qRender::SurfaceDestroy(m_pSurface);
        m_pSurface = nullptr;
        m_ownsSurface = false;
        return;
    }
    qrSurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.colourBits = 24;
    desc.depthBits = 16;
    desc.stencilBits = 1;
    desc.flags = 0x10000;
    desc.window = m_window;
    if (m_pSurface != nullptr && !qRender::SurfaceChange(m_pSurface, desc))
    {
        if (m_ownsSurface) qRender::SurfaceDestroy(m_pSurface);
        m_pSurface = nullptr;
    }
    if (m_pSurface == nullptr)
    {
        m_pSurface = qRender::SurfaceCreate(desc);
        m_ownsSurface = m_pSurface != nullptr;
    }
    if (m_pSurface == nullptr) return;
    // The pages are laid out for 640 x 512 whatever the window's size.
    SetUIShaderScreens(640.0f, 512.0f, true);
    if (IsUIReady())
    {
        g_UIRoot->SetScreenSize(static_cast<float>(width), static_cast<float>(height));
        qRender::SurfaceSelect(m_pSurface);
        qRender::BufferClear(g_UIRoot->GetCurrentScene()->clearColour.ToARGB());
    }
    Redraw();
}

int32_t c3D_View::StartCoreStepThread()
{
    return g_GameStepWorker.Start();
}

void c3D_View::SetTimer(int32_t id, uint32_t periodMs)
{
    KillTimer(id);
    m_timers.push_back({id, periodMs, 0});
}

void c3D_View::KillTimer(int32_t id)
{
    std::erase_if(m_timers, [id](const sTimer& t) { return t.id == id; });
}

bool c3D_View::HasTimer(int32_t id) const
{
    return std::any_of(m_timers.begin(), m_timers.end(), [id](const sTimer& t) { return t.id == id; });
}

void c3D_View::RunTimers(uint32_t nowMs)
{
    // A copy: a timer's handler may set or kill timers.
    const std::vector<sTimer> timers = m_timers;
    for (const sTimer& t : timers)
    {
        auto live = std::find_if(m_timers.begin(), m_timers.end(), [&](const sTimer& m) { return m.id == t.id; });
        if (live == m_timers.end()) continue;
        if (live->due == 0)
        {
            live->due = nowMs + live->period;
            continue;
        }
        if (nowMs < live->due) continue;
        // Once a pass however late the loop came: a slow frame does not fire a burst.
        live->due = nowMs + live->period;
        OnTimer(t.id);
    }
}

void c3D_View::OnTimer(int32_t id)
{
    if (id != kTimerHeldPress || !IsUIReady()) return;
    cUI_Base* under = HitTest(m_lastX, m_lastY);
    if (under == nullptr || (under->GetType() != kTypeSelectionBox && under->GetType() != kTypeScrollBar)) return;
    float point[2] = {static_cast<float>(m_lastX), static_cast<float>(m_lastY)};
    ScreenToUI(point[0], point[1]);
    under->OnMouseButton(1, 1.0f, point);
}

void c3D_View::ScreenToUI(float& x, float& y)
{
    const qrSurfaceInternal* surface = qRender::SurfaceGetCurrent();
    if (surface == nullptr || surface->desc.width <= 0 || surface->desc.height <= 0) return;
    x = x / (static_cast<float>(surface->desc.width) * 0.0015625f);
    y = y / (static_cast<float>(surface->desc.height) * 0.001953125f);
}

void c3D_View::UIToScreen(float& x, float& y)
{
    const qrSurfaceInternal* surface = qRender::SurfaceGetCurrent();
    if (surface == nullptr) return;
    x = x * (static_cast<float>(surface->desc.width) * 0.0015625f);
    y = y * (static_cast<float>(surface->desc.height) * 0.001953125f);
}

cUI_Base* c3D_View::HitTest(int32_t x, int32_t y) const
{
    if (!IsUIReady()) return nullptr;
    float ux = static_cast<float>(x), uy = static_cast<float>(y);
    ScreenToUI(ux, uy);
    if (cUI_Base* popup = PopupUnder(ux, uy)) return popup;
    const cUI_FocusList& list = CurrentPage()->focusList;
    const int32_t count = std::min(list.GetCount(), 200);
    for (int32_t i = 0; i < count; ++i)
    {
        cUI_Base* e = list.GetElement(i);
        if (e == nullptr || (e->flags & (cUI_Base::kPointer | cUI_Base::kShown)) !=
                                (cUI_Base::kPointer | cUI_Base::kShown))
            continue;
        // A Text with no record whose value holder reports hidden would be passed over here; none is, as a Text
        // has no value holder (only the list widgets embed one) and a holder has no hidden report.
        float r[4];
        if (e->GetType() == kTypeSpreadSheet)
        {
            // A sheet answers for its cells; its embedded scroll bar for its own track.
            auto* sheet = static_cast<cUIP_SpreadSheet*>(e);
            if (cUIP_Scrollbar* bar = sheet->GetScrollBar(); bar != nullptr && bar->IsOnTrack(ux, uy)) return bar;
            sheet->GetCellArea(r);
        }
        else
            HitRect(*e, r);
        if (Contains(r, ux, uy)) return e;
    }
    return nullptr;
}

void c3D_View::Redraw()
{
    if (m_pSurface != nullptr) OnPaint();
}

void c3D_View::OnPaint()
{
    if (!IsUIReady() || m_pSurface == nullptr || !GetSystem().IsUp() || g_QuitRequested != 0) return;
    const float width = static_cast<float>(m_pSurface->desc.width);
    const float height = static_cast<float>(m_pSurface->desc.height);
    g_UIRoot->SetScreenSize(width, height);
    if (StartCoreStepThread() != 0 && m_stepsWithinFrame) g_GameStepWorker.Join();
    if (m_painting != 0) return;
    m_painting = 1;
    cFR_System& flow = g_UIRoot->flow;
    // A stopped runner (a page that stops the others while it shows, such as the busy page during a step)
    // still paints: the exception poll of DrawActive is what takes that page down and runs the flow again.
    if (g_UIRoot->resources.IsReady() != 0) flow.UpdateActive();
    m_pScene = g_UIRoot->GetCurrentScene();
    if (m_pScene == nullptr)
    {
        m_painting = 0;
        return;
    }
    qRender::SurfaceSelect(m_pSurface);
    if (m_clearPending != 0 || m_overlayDrew) qRender::BufferClear(m_pScene->clearColour.ToARGB());
    if (g_UIRoot->SetupProjections() != 0) g_UIRoot->fonts.SetScreenSize(width, height);
    m_pScene->scrollOffset[0] = 0.0f; // the view does not scroll
    m_pScene->scrollOffset[1] = 0.0f;
    m_pScene->scrollOffset[2] = 0.0f;
    flow.DrawActive();
    g_UIRoot->resources.Update();
    m_overlayDrew = m_overlay != nullptr && m_overlay();
    qRender::BufferSwap();
    ++m_paintCount;
    m_painting = 0;
    m_clearPending = 0;
}

bool c3D_View::HandleEvent(const platform::WindowEvent& event)
{
    using Kind = platform::WindowEvent::Kind;
    switch (event.kind)
    {
    case Kind::KeyDown: OnKeyDown(event.key); return true;
    case Kind::KeyUp: OnKeyUp(event.key); return true;
    case Kind::MouseMove: OnMouseMove(event.x, event.y); return true;
    case Kind::MouseDown:
        if (event.button == platform::kMouseLeft) OnLButtonDown(event.x, event.y);
        if (event.button == platform::kMouseRight) OnRButtonDown(event.x, event.y);
        return true;
    case Kind::MouseUp:
        if (event.button == platform::kMouseLeft) OnLButtonUp(event.x, event.y);
        if (event.button == platform::kMouseRight) OnRButtonUp(event.x, event.y);
        if (event.button == platform::kMouseMiddle) OnMButtonUp(event.x, event.y);
        return true;
    case Kind::MouseDoubleClick:
        // The right button's double click has the default handling only.
        if (event.button == platform::kMouseLeft) OnLButtonDblClk(event.x, event.y);
        return true;
    case Kind::MouseWheel: OnMouseWheel(event.wheel, event.x, event.y); return true;
    default: return false;
    }
}

void c3D_View::PostToPage(int32_t message, uint32_t scopeWord, uint32_t flags) const
{
    if (cUI_Scene* page = CurrentPage()) page->messages.Post(message, kFromPage, scopeWord, 0, flags, 0, 0, -1);
}

void c3D_View::PostToElement(int32_t message, const cUI_Base& element) const
{
    PostToPage(message, element.handle, kDropAfterProcessing);
}

void c3D_View::OnKeyDown(int32_t key)
{
    if (g_LineUpDrag != nullptr || g_ScrollDrag != nullptr || !IsUIReady()) return;
    if (IsCtrl(key)) m_ctrlDown = 1;
    if (!PageTakesKeys()) return;
    if (!PopupOpen() && TypeOnPageKeyboard(key))
    {
        s_typedKey = key;
        return;
    }
    const sViewKey* k = FindViewKey(key);
    if (k == nullptr || k->code == 0) return;
    if (k->refusedWithPopup && PopupOpen()) return;
    if (DispatchInput(k->code, 1, 0, 0, 1.0f) == 0 && k->downMessage != 0) PostToPage(k->downMessage, k->downScope, 0);
}

void c3D_View::OnKeyUp(int32_t key)
{
    if (g_LineUpDrag != nullptr || g_ScrollDrag != nullptr || !IsUIReady() || g_InputHoldOff != 0) return;
    if (IsCtrl(key)) m_ctrlDown = 0;
    if (key == s_typedKey)
    {
        s_typedKey = 0;
        return;
    }
    if (!PageTakesKeys()) return;
    const sViewKey* k = FindViewKey(key);
    if (k == nullptr) return;
    if (k->refusedWithPopup && PopupOpen()) return;
    if (key == platform::kKeyF2)
    {
        OnKeyUp(platform::kKeyLeft);
        return;
    }
    if (key == 'f')
    {
        ToggleBookmark();
        return;
    }
    if (k->code == kInputBack && PopupOpen())
    {
        CloseOpenPopup();
        return;
    }
    if (k->code == kInputZero)
    {
        // 0 stands for 9 as well: once its own release is taken, 9 is released too.
        if (DispatchInput(kInputZero, 0, 0, 0, 1.0f) != 0 && DispatchInput(kInputNine, 0, 0, 0, 1.0f) == 0)
            PostToPage(514, kToFocused, 0);
        return;
    }
    if (DispatchInput(k->code, 0, 0, 0, 1.0f) == 0 && k->upMessage != 0) PostToPage(k->upMessage, kToFocused, 0);
}

void c3D_View::CloseOpenPopup()
{
    if (g_HubPopup != nullptr)
        CloseHubPopup();
    else if (g_OpenContextPopup != nullptr && g_OpenContextPopup->owner != nullptr)
        g_OpenContextPopup->owner->ClosePopup();
    RestoreInputLatches();
}

void c3D_View::ToggleBookmark()
{
    // The flow has no bookmark mode of its own here, so the key always toggles.
    cFR_System& flow = g_UIRoot->flow;
    const bool full = flow.bookmarks.GetCount() >= cUserManager::kBookmarkCount;
    const int32_t toggled = flow.bookmarks.ToggleCurrent();
    if (toggled < 0) return;
    const uint32_t number = toggled == 0 ? kBookmarkRemovedNode : full ? kBookmarkFullNode : kBookmarkAddedNode;
    const cFR_Node* node = flow.FindNode(MakeFlowNodeId(1, number));
    if (node == nullptr) return;
    if (cFR_Node* active = ActivateFlowNode(flow.runner, *node, nullptr)) active->Run();
}

void c3D_View::OnMouseMove(int32_t x, int32_t y)
{
    if (!IsUIReady()) return;
    const bool moved = x != m_lastX || y != m_lastY;
    m_lastX = x;
    m_lastY = y;
    if (!moved) return;
    cUI_Base* under = HitTest(x, y);
    float point[2] = {static_cast<float>(x), static_cast<float>(y)};
    ScreenToUI(point[0], point[1]);
    if (g_ScrollDrag != nullptr && g_LineUpDrag == nullptr)
    {
        g_ScrollDrag->RequestFocus(point, m_leftDown);
        return;
    }
    if (g_LineUpDrag != nullptr || m_leftDown != 0)
    {
        // The dragged row's list scrolls a row at a time while the pointer is above or below it.
        if (auto* sheet = LineUpDragSheet())
        {
            if (point[1] < sheet->GetTop())
                sheet->ScrollTo(sheet->GetFirstVisible() - 1);
            else if (point[1] > sheet->GetBottom())
                sheet->ScrollTo(sheet->GetFirstVisible() + 1);
        }
    }
    else if (under != nullptr)
        under->RequestFocus(point, m_leftDown);
    if (m_leftDown != 0 && under != nullptr && under->GetType() == kTypeScrollBar)
        g_ScrollDrag = under;
    else if (m_leftDown != 0 && under != nullptr && g_LineUpDrag == nullptr)
        StartLineUpDrag(*under);
    if (LineUpDragSheet() != nullptr)
    {
        m_dragSprite.matrix(3, 0) = point[0];
        m_dragSprite.matrix(3, 1) = point[1];
        m_dragSprite.matrix(3, 2) = 1.0f;
    }
}

cUIP_SpreadSheet* c3D_View::LineUpDragSheet()
{
    if (g_LineUpDrag == nullptr) return nullptr;
    // The page that showed the drag went or started afresh: so did the dragged sheet.
    cUI_Scene* page = CurrentPage();
    if (page == nullptr || page != m_dragPage || page->dragSprite != &m_dragSprite)
    {
        EndLineUpDrag();
        return nullptr;
    }
    return static_cast<cUIP_SpreadSheet*>(g_LineUpDrag);
}

namespace
{
// Whether a page file name contains "tactics" in any letter case: the flow keeps its page names in capitals.
bool NamesTactics(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("tactics") != std::string::npos;
}
} // namespace

void c3D_View::StartLineUpDrag(cUI_Base& under)
{
    cUI_Scene* page = CurrentPage();
    if (under.GetType() != kTypeSpreadSheet || under.name != "PCSS_LINE-UP" || page == nullptr ||
        page->flowNode == nullptr || g_FlowSystem == nullptr ||
        g_FlowSystem->runner.FindTopActivePage() != page->flowNode ||
        !NamesTactics(page->flowNode->fileName))
        return;
    auto& sheet = static_cast<cUIP_SpreadSheet&>(under);
    if (sheet.GetPopup() != nullptr || sheet.GetMarkedRow() != -1) return;
    m_dragSprite.Reset();
    if (sheet.BuildDragSprite(m_dragSprite) == 0) return;
    g_LineUpDrag = &sheet;
    m_dragPage = page;
    page->dragSprite = &m_dragSprite;
}

void c3D_View::EndLineUpDrag()
{
    if (m_dragPage != nullptr && m_dragPage == CurrentPage() && m_dragPage->dragSprite == &m_dragSprite)
        m_dragPage->dragSprite = nullptr;
    m_dragSprite.Reset();
    m_dragPage = nullptr;
    g_LineUpDrag = nullptr;
}

void c3D_View::OnLButtonDown(int32_t x, int32_t y)
{
    if (g_InputHoldOff != 0) return;
    m_leftDown = 1;
    // The pointer stays the window's while the button is held (the window system keeps it); the press repeats
    // on a held selection box or scroll bar.
    SetTimer(kTimerHeldPress, kTimerHeldPressMs);
    m_lastX = x;
    m_lastY = y;
    if (!IsUIReady()) return;
    cUI_Base* under = HitTest(x, y);
    if (under == nullptr) return;
    float point[2] = {static_cast<float>(x), static_cast<float>(y)};
    ScreenToUI(point[0], point[1]);
    if (under->OnMouseButton(1, 1.0f, point) == 0 && under->GetType() != kTypeSelectionBox) PostToElement(509, *under);
}

void c3D_View::OnLButtonUp(int32_t x, int32_t y)
{
    if (g_InputHoldOff != 0) return;
    KillTimer(kTimerHeldPress);
    m_leftDown = 0;
    g_ScrollDrag = nullptr;
    if (g_LineUpDrag != nullptr)
    {
        // The drop: over the dragged list, a press and an Accept release at the point exchange the rows;
        // anywhere else the dragged row is let go.
        cUIP_SpreadSheet* sheet = LineUpDragSheet();
        EndLineUpDrag();
        if (sheet == nullptr) return;
        float point[2] = {static_cast<float>(x), static_cast<float>(y)};
        ScreenToUI(point[0], point[1]);
        if (HitTest(x, y) == sheet)
        {
            sheet->OnMouseButton(1, 1.0f, point);
            sheet->OnAccept(0, point);
        }
        else
            sheet->CancelDrop();
        return;
    }
    if (!IsUIReady()) return;
    cUI_Base* under = HitTest(x, y);
    if (under == nullptr)
    {
        if (PopupOpen()) CloseOpenPopup();
        return;
    }
    // A popup is in no focus list: its root's owner takes the focus and hands the keys on to it.
    cUI_Base* focus = under;
    const cUIP_Tree* root = nullptr;
    if (under->GetType() == kTypeTreeMenu)
    {
        root = static_cast<cUIP_Tree*>(under)->FindRootPopup();
        focus = root->owner;
    }
    if (focus != nullptr) CurrentPage()->focusList.SetFocus(focus);
    if (root == nullptr || root != g_HubPopup) g_LastReleasedInput = kInputAccept;
    float point[2] = {static_cast<float>(x), static_cast<float>(y)};
    ScreenToUI(point[0], point[1]);
    if (under->OnMouseButton(0, 1.0f, point) == 0) PostToElement(510, *under);
}

void c3D_View::OnLButtonDblClk(int32_t x, int32_t y)
{
    if (g_InputHoldOff != 0 || !IsUIReady()) return;
    cUI_Base* under = HitTest(x, y);
    if (under == nullptr) return;
    float point[2] = {static_cast<float>(x), static_cast<float>(y)};
    ScreenToUI(point[0], point[1]);
    if (under->OnDoubleClick(point) != 0) PostToElement(510, *under);
}

void c3D_View::OnRButtonDown(int32_t x, int32_t y)
{
    if (g_InputHoldOff != 0 || !IsUIReady()) return;
    if (cUI_Base* under = HitTest(x, y)) PostToElement(308, *under);
}

void c3D_View::OnRButtonUp(int32_t x, int32_t y)
{
    if (g_InputHoldOff != 0 || !IsUIReady()) return;
    if (PopupOpen())
    {
        CloseOpenPopup();
        return;
    }
    cUI_Base* under = HitTest(x, y);
    if (under == nullptr)
    {
        PostToPage(516, kToFocused, kDropAfterProcessing);
        g_LastReleasedInput = kInputBack;
        return;
    }
    float point[2] = {static_cast<float>(x), static_cast<float>(y)};
    ScreenToUI(point[0], point[1]);
    // A list's popup is the row's under the pointer.
    const int32_t taken = under->GetType() == kTypeSpreadSheet
                              ? static_cast<cUIP_SpreadSheet*>(under)->OnContextRelease(point)
                              : under->OnKeyZero(0, 0);
    if (taken == 0) PostToElement(310, *under);
}

void c3D_View::OnMButtonUp(int32_t /*x*/, int32_t /*y*/)
{
    if (g_InputHoldOff != 0 || !IsUIReady()) return;
    ToggleHubFavourites(0);
}

void c3D_View::OnMouseWheel(int32_t distance, int32_t /*x*/, int32_t /*y*/)
{
    if (g_InputHoldOff != 0 || !IsUIReady() || distance == 0) return;
    cUI_Base* focused = CurrentPage()->focusList.GetCurrent();
    if (focused == nullptr) return;
    const bool up = distance > 0;
    int32_t taken = 0;
    switch (focused->GetType())
    {
    case kTypeSpreadSheet:
    case kTypeTreeMenu:
        if (g_LineUpDrag == nullptr) taken = up ? focused->OnUp(1, 1.0f) : focused->OnDown(1, 1.0f);
        break;
    case kTypeSelectionBox:
        taken = up ? focused->OnRight(1, 1.0f) : focused->OnLeft(1, 1.0f);
        static_cast<cUIP_SelectionBox*>(focused)->MarkEntryChanged();
        break;
    case kTypeTabList: taken = up ? focused->OnRight(1, 1.0f) : focused->OnLeft(1, 1.0f); break;
    default: break;
    }
    if (taken == 0) PostToPage(up ? 506 : 508, kToFocused, kDropAfterProcessing);
}
