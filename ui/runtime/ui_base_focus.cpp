// The element's focus, accept and navigation: gaining and losing the focus, claiming its accept slot, and
// following its flow output or going back.
#include "ui/runtime/ui_base.h"

#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_page_flow.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

// Moves the focus between elements and turns accepts into steps through the page flow.
// OnFocusGained and OnFocusLost keep this pointer and the kFocused bit in step, and may pass the
// element's record to the page, the top flow node and a target element. Accepting claims a slot on
// the current page, which other elements' Update reads as a reason to refresh. Activate leads to
// GoBack or Navigate, which change the runner's nodes; an exception page leaves through
// CloseOwnPage instead of being marked finished.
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

// A slot holds one claim, so a later element replaces the earlier one. Without a page, or with a
// slot out of range, nothing is claimed.
void ClaimAccept(cUI_Base& element)
{
    cUI_Scene* page = CurrentPage();
    const int32_t slot = element.dataLink.acceptSlot;
    if (page != nullptr && slot >= 0 && slot < cUI_Scene::kAcceptClaims) page->acceptClaims[slot] = {&element, 1};
}
} // namespace

bool HasFlowNode(const cUI_Scene* page)
{
    return page != nullptr && page->flowNode != nullptr;
}

RecordRef GetFlowRecord(const cUI_Scene* page)
{
    return HasFlowNode(page) ? GetTargetRef(*page->flowNode) : RecordRef();
}

void SetTopFlowRecord(const RecordRef& record)
{
    if (g_FlowSystem != nullptr)
        if (cFR_Menu* top = g_FlowSystem->runner.FindTopActivePage()) top->dataHandle = record;
}

bool PageTakesInput(const cUI_Scene* page)
{
    // While an exception is shown, only a page whose node is marked kExceptionPage takes input,
    // even if another page is the top active one.
    if (page == nullptr) return false;
    if (g_FlowSystem == nullptr) return page == CurrentPage();
    if (g_FlowSystem->exceptionShown != 0) return page->flowNode != nullptr && page->flowNode->Has(cFR_Node::kExceptionPage);
    return PageIsTopActive(page);
}

bool PageIsTopActive(const cUI_Scene* page)
{
    if (page == nullptr) return false;
    if (g_FlowSystem == nullptr) return page == CurrentPage();
    return page->flowNode == g_FlowSystem->runner.FindTopActivePage();
}

int32_t cUI_Base::OnFocusGained()
{
    if (!PageTakesInput(scene != nullptr ? scene : CurrentPage())) return 0;
    cUI_Scene* page = CurrentPage();
    cNDS_ID& link = dataLink;
    if (link.binding & cNDS_ID::kPublishOnFocus)
    {
        // A handle with kind 0 or index 0 counts as empty and is filled from the linked element
        // first, because the lines below publish it to the page and the flow.
        if (dataHandle.kind == 0 || dataHandle.index == 0)
            if (const cUI_Base* source = link.GetLinkedElement()) SetDataHandle(source->dataHandle);
        if (page != nullptr) page->dataHandle = dataHandle;
        SetTopFlowRecord(dataHandle);
        flags |= kDataChanged;
        ClaimAccept(*this);
    }
    // The opposite animation is stopped before this one starts; OnFocusLost does the same the
    // other way round.
    RunEvent(kEventFocusLost, false);
    RunEvent(kEventFocusGained, true);
    flags2 |= kFocused;
    g_FocusedElement = this;
    if (flags2 & kPassFocusRecord)
    {
        flags |= kRefresh;
        if (cUI_Base* target = page != nullptr ? page->FindObject(link.target) : nullptr)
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
    // Another element may already have taken the focus, and its pointer must not be cleared.
    if (g_FocusedElement == this) g_FocusedElement = nullptr;
    return 1;
}

int32_t cUI_Base::RequestFocus(const float* /*point*/, int32_t /*leftDown*/)
{
    if (!IsUIReady()) return 0;
    cUI_Scene* page = CurrentPage();
    // Repeated pointer moves over the focused element must not set the focus again.
    if (page->focusList.GetCurrent() != this) page->focusList.SetFocus(this);
    return 1;
}

int32_t cUI_Base::OnAccept(int32_t /*press*/, const float* /*point*/)
{
    ClaimAccept(*this);
    return 0;
}

int32_t cUI_Base::OnZeroOrDelete(int32_t press, int32_t /*ignored*/, int32_t second)
{
    const int32_t taken = OnKeyZero(press, second);
    // OnDelete is tried only when OnKeyZero answered 0, so one press is not handled twice.
    return taken != 0 ? taken : OnDelete(press);
}

int32_t cUI_Base::Activate()
{
    return (dataLink.binding & cNDS_ID::kGoBack) ? GoBack() : Navigate(-1);
}

namespace
{
// The exception record whose page node is this one, or null.
cFR_ExceptionFlag* ExceptionOf(const cFR_Node* node)
{
    if (g_FlowSystem == nullptr || node == nullptr) return nullptr;
    for (const std::unique_ptr<cFR_ExceptionFlag>& record : g_FlowSystem->runner.exceptions)
        if (record->page.get() == node) return record.get();
    return nullptr;
}

// Message and event 538 through a page: the flow came back to it.
void AnnounceReturn(cUI_Scene& page, bool markRefresh)
{
    page.messages.Send(kUIMessagePageReentered, 307, 257, 0, 0, 0, 0, -1); // source 307, every element (257)
    page.BroadcastEvent(page.elements, kUIMessagePageReentered, markRefresh, false, false);
}
} // namespace

// An output of -1 means the one in the data link; 0 or less leads nowhere. The target node gets
// the element's record, or the page's when the element has none, before it is started.
int32_t cUI_Base::Navigate(int32_t output)
{
    if (output == -1) output = dataLink.GetOutput();
    if (output <= 0) return 0;
    ClearInputLatches();
    cUI_Scene* page = CurrentPage();
    if (page == nullptr || page->state != cUI_Scene::kRunning || !HasFlowNode(page) || g_FlowSystem == nullptr)
        return 0;
    cFR_Menu* from = page->flowNode;
    cFR_Runner& runner = g_FlowSystem->runner;
    const bool exception = ExceptionOf(from) != nullptr;
    const cFR_Connection* route = from->FindOutputByIndex(output);
    // With no connection on this output, an exception page closes, a dialog finishes and an
    // ordinary page simply stays open.
    if (route == nullptr)
    {
        if (exception) return CloseOwnPage();
        if (from->IsDialog()) from->SetFinished(true);
        return 1;
    }
    cFR_Node* to = g_FlowSystem->FindNode(route->GetNodeId());
    if (to == nullptr) return exception ? CloseOwnPage() : 0;
    const RecordRef record = dataHandle.kind != 0 ? dataHandle : from->dataHandle;
    to->dataHandle = record;
    if (exception)
    {
        // If the target menu is already active, it is resumed instead of started twice, and what
        // lies above it is ended. With A, B, C active and A as target, B and C are finished and A
        // runs again. Nodes are matched by id.
        for (size_t i = 0; i < runner.active.size(); ++i)
        {
            cFR_Node* node = runner.active[i].get();
            if (!node->IsMenu() || node->GetId() != to->GetId()) continue;
            for (size_t later = i + 1; later < runner.active.size(); ++later)
            {
                runner.active[later]->SetFinished(true);
                runner.active[later]->Set(cFR_Node::kReturn, false);
            }
            node->SetActive(true);
            node->Run();
            return CloseOwnPage();
        }
    }
    if (to != from)
    {
        if (from->Has(cFR_Node::kCanPurge))
        {
            if (g_UIRoot != nullptr) g_UIRoot->sound.CloseAllStreams();
            FlagAllFlowNodes(runner.active);
        }
        // A returning page stays in the list; it stays active (drawn below) only under a dialog.
        if (from->Has(cFR_Node::kReturn) && !from->IsDialog())
            from->SetActive(to->IsDialog());
        else if (!exception && !to->IsDialog())
            from->SetFinished(true);
        if (cFR_Node* started = ActivateFlowNode(runner, *to, this)) started->dataHandle = record;
        return exception ? CloseOwnPage() : 1;
    }
    // The output leads back to the same page, so nothing is started and the page is only told that
    // it was re-entered.
    if (!exception) AnnounceReturn(*page, false);
    return 1;
}

int32_t cUI_Base::GoBack()
{
    cUI_Scene* page = CurrentPage();
    if (page == nullptr || page->state != cUI_Scene::kRunning) return 1;
    if (!HasFlowNode(page)) return 0;
    cFR_Menu* below = g_FlowSystem != nullptr ? g_FlowSystem->runner.FindPageBelowTop() : nullptr;
    if (below == nullptr) return 1;
    page->flowNode->SetFinished(true);
    // kReturn would keep the closing page in the list, so it is cleared along with finishing it.
    page->flowNode->Set(cFR_Node::kReturn, false);
    below->SetActive(true);
    below->SetFinished(false);
    cUI_Scene* back = below->GetPage();
    if (back != nullptr)
    {
        if (back->scriptedElement != nullptr) back->scriptedElement->CallScript(kUIMessagePageReentered);
        g_FocusedElement = back->focusList.GetCurrent();
    }
    below->Run();
    // The page is asked for again because Run may have changed it, and it may have been null
    // before.
    back = below->GetPage();
    if (back != nullptr && (dataLink.binding & cNDS_ID::kRefreshOnReturn))
    {
        AnnounceReturn(*back, true);
        back->focusList.Refocus();
    }
    return 1;
}

// Answers 3 without a flow system and otherwise 1, even when the current page belongs to no
// exception and nothing is closed.
int32_t cUI_Base::CloseOwnPage()
{
    if (g_FlowSystem == nullptr) return 3;
    const cUI_Scene* page = CurrentPage();
    if (page != nullptr && page->state == cUI_Scene::kRunning)
        for (const std::unique_ptr<cFR_ExceptionFlag>& record : g_FlowSystem->runner.exceptions)
            if (record->page && record->page->GetPage() == page)
            {
                g_FlowSystem->runner.LeaveException(*record, 1);
                break;
            }
    return 1;
}
