// The element's focus, accept and navigation: gaining and losing the focus, claiming its accept slot, and
// following its flow output or going back.
#include "ui/runtime/ui_base.h"

#include "ui/runtime/ui_page_flow.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

cUI_Base* g_FocusedElement = nullptr;

namespace
{
// Events that animate gaining and losing the focus.
constexpr int32_t kEventFocusGained = 301;
constexpr int32_t kEventFocusLost = 302;

cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

void ClaimAccept(cUI_Base& element)
{
    cUI_Scene* page = CurrentPage();
    const int32_t slot = element.dataLink.acceptSlot;
    if (page != nullptr && slot >= 0 && slot < cUI_Scene::kAcceptClaims) page->acceptClaims[slot] = {&element, 1};
}
} // namespace

bool PageTakesInput(const cUI_Scene* page)
{
    return page != nullptr && page == CurrentPage();
}

// Not built yet: the page's focus list (its order, initial focus and refocus); the focus moves straight from
// the page's focused element to the one given.
void SetPageFocus(cUI_Scene& page, cUI_Base* element)
{
    if (page.focusedElement == element) return;
    if (page.focusedElement != nullptr) page.focusedElement->OnFocusLost();
    page.focusedElement = nullptr;
    if (element != nullptr && element->OnFocusGained() != 0) page.focusedElement = element;
}

int32_t cUI_Base::OnFocusGained()
{
    if (!PageTakesInput(scene != nullptr ? scene : CurrentPage())) return 0;
    cUI_Scene* page = CurrentPage();
    cNDS_ID& link = dataLink;
    if (link.binding & cNDS_ID::kPublishOnFocus)
    {
        if (dataHandle.kind == 0 || dataHandle.index == 0)
            if (const cUI_Base* source = link.GetLinkedElement()) SetDataHandle(source->dataHandle);
        page->dataHandle = dataHandle;
        SetFlowRecord(page, dataHandle);
        flags |= kDataChanged;
        ClaimAccept(*this);
    }
    RunEvent(kEventFocusLost, false);
    RunEvent(kEventFocusGained, true);
    flags2 |= kFocused;
    g_FocusedElement = this;
    if (flags2 & kPassFocusRecord)
    {
        flags |= kRefresh;
        if (cUI_Base* target = page->FindObject(link.target))
        {
            target->dataLink.lastRecord = dataHandle;
            target->SetDataHandle(dataHandle);
            target->dataLink.inputRecord = dataHandle;
            target->flags |= kChanged | kRefresh | kDataChanged;
        }
    }
    return 1;
}

int32_t cUI_Base::OnFocusLost()
{
    if (flags2 & kFocused)
    {
        RunEvent(kEventFocusGained, false);
        RunEvent(kEventFocusLost, true);
    }
    flags2 &= ~kFocused;
    if (g_FocusedElement == this) g_FocusedElement = nullptr;
    return 1;
}

int32_t cUI_Base::RequestFocus()
{
    if (!IsUIReady()) return 0;
    cUI_Scene* page = CurrentPage();
    if (page->focusedElement != this) SetPageFocus(*page, this);
    return 1;
}

int32_t cUI_Base::OnAccept(int32_t /*press*/, int32_t /*pointer*/)
{
    ClaimAccept(*this);
    return 0;
}

int32_t cUI_Base::OnZeroOrDelete(int32_t press, int32_t /*ignored*/, int32_t second)
{
    const int32_t taken = OnKeyZero(press, second);
    return taken != 0 ? taken : OnDelete(press);
}

int32_t cUI_Base::Activate()
{
    return (dataLink.binding & cNDS_ID::kGoBack) ? GoBack() : Navigate(-1);
}

int32_t cUI_Base::Navigate(int32_t output)
{
    if (output == -1) output = dataLink.GetOutput();
    if (output <= 0) return 0;
    // Not built yet: the input latches of the input dispatch, cleared here.
    const cUI_Scene* page = CurrentPage();
    if (page == nullptr || page->state != cUI_Scene::kRunning || !HasFlowNode(page)) return 0;
    // Not built yet: following the flow node's output (the flow runner and its nodes).
    return 0;
}

int32_t cUI_Base::GoBack()
{
    const cUI_Scene* page = CurrentPage();
    if (page == nullptr || page->state != cUI_Scene::kRunning) return 1;
    if (!HasFlowNode(page)) return 0;
    // Not built yet: returning to the flow runner's previous page.
    return 1;
}

int32_t cUI_Base::CloseOwnPage()
{
    // Not built yet: the flow runner's exception records; without a runner there is nothing to close.
    return 3;
}
