/*
 * Queues UI messages and turns them into running events on page elements. Post stores a message,
 * and ProcessAll hands it to Deliver while the page runs; Send delivers at once, without queueing,
 * unless the message is redirected to a single element. Deliver addresses one element when the
 * scope is a handle and otherwise the page's tree, and StartEventFor counts each event it starts.
 * A delivered message stays queued while that count is above zero, and Cancel lowers it.
 */
#include "ui/runtime/ui_message.h"

#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/uip_tree.h"

int32_t IsUIMessageWord(uint32_t word)
{
    return ui_page::IsValidHandle(word) ? 1 : 0;
}

void cUI_Message::CopyFrom(const cUI_Message& s, cUI_Message& d) const
{
    if (&s == &d) return;
    d.id = s.id;
    d.scope = s.scope;
    d.deliveries = s.deliveries;
    d.flags = s.flags;
    d.target = s.target;
    d.parameter1 = s.parameter1;
    d.parameter2 = s.parameter2;
    d.parameter3 = s.parameter3;
    d.extra = s.extra;
}

cUI_Message& cUI_Message::Assign(const cUI_Message& other)
{
    if (&other == this) return *this;
    Reset();
    CopyFrom(other, *this);
    return *this;
}

int32_t cUI_Message::Reset()
{
    scope = target = extra = flags = 0;
    deliveries = parameter1 = parameter2 = 0;
    parameter3 = -1;
    return 0;
}

int32_t cUI_Message::IsScopeType() const
{
    // The low byte names the scope kind; the bits above it are free for data, as kScopeGroup uses
    // them: group 5 is 5 << 8 | kScopeGroup.
    switch (scope & 0xFF)
    {
    case kScopeAll:
    case kScopeChildren:
    case kScopeDescendants:
    case kScopeParent:
    case kScopeAncestors:
    case kScopeFocused:
    case kScopeGroup: return 1;
    default: return 0;
    }
}

int32_t cUI_Message::Matches(const cUI_Base* e, const cUI_Scene* page) const
{
    if (e == nullptr) return 0;
    if (e->handle == scope) return 1;
    switch (scope & 0xFF)
    {
    case kScopeAll: return 1;
    case kScopeChildren: return e->parentHandle == target ? 1 : 0;
    case kScopeDescendants: return e->HasAncestor(target);
    // Here the element itself is the parent: it matches when the target is one of its direct
    // children.
    case kScopeParent: return e->FindDirectChild(target) != nullptr ? 1 : 0;
    case kScopeAncestors:
    {
        const cUI_Base* t = page != nullptr ? page->FindObject(target) : nullptr;
        return t != nullptr && t->HasAncestor(e->handle) ? 1 : 0;
    }
    case kScopeFocused: return page != nullptr && page->focusList.GetCurrent() == e ? 1 : 0;
    case kScopeGroup: return static_cast<uint32_t>(e->group) == scope >> 8 ? 1 : 0;
    default: return 0;
    }
}

int32_t cUI_Message::MatchesHandle(uint32_t handle, const cUI_Scene* page) const
{
    // Compared before any lookup, so a message to a handle still matches after its element has
    // left the page.
    if (handle == scope) return 1;
    if ((scope & 0xFF) == kScopeAll) return 1;
    return Matches(page != nullptr ? page->FindObject(handle) : nullptr, page);
}

void StartEventFor(cUI_Event& event, cUI_Message& m)
{
    event.SetRunning(true, m.target);
    if (event.takesParameters)
    {
        event.parameters[0] = m.parameter1;
        event.parameters[1] = m.parameter2;
        event.parameters[2] = m.parameter3;
    }
    ++m.deliveries;
}

int32_t cUI_MessageQueue::Post(int32_t id, uint32_t target, uint32_t scope, uint32_t extra, uint32_t flags,
                               int32_t p1, int32_t p2, int32_t p3)
{
    if ((scope & 0xFF) == 0 || (target & 0xFF) == 0) return 0;
    if (PostToElement(id, target, scope, extra, flags, p1, p2, p3) != 0) return 1;
    cUI_Message message;
    message.id = id;
    message.scope = scope;
    message.target = target;
    message.extra = extra;
    message.flags |= flags;
    message.parameter1 = p1;
    message.parameter2 = p2;
    message.parameter3 = p3;
    // Put at the front, so the newest pending message is reached first.
    m_pending.push_front(message);
    return 1;
}

int32_t cUI_MessageQueue::PostToElement(int32_t id, uint32_t /*target*/, uint32_t scope, uint32_t extra,
                                        uint32_t flags, int32_t p1, int32_t p2, int32_t p3)
{
    // When scope and extra are both handles, and the scope is of a type listed below, the message
    // is turned round: Post(id, T, S, X) becomes Post(id, S, X, 0), and T is dropped.
    if (IsUIMessageWord(scope) == 0 || IsUIMessageWord(extra) == 0) return 0;
    switch (scope & 0xFF)
    {
    case ui_page::kTypeObject:
    case ui_page::kTypeMenu:
    case ui_page::kTypeTexture:
    case ui_page::kTypeText:
    case ui_page::kTypeBackground:
        // The element X alone, with the sender S as the target.
        return Post(id, scope, extra, 0, flags, p1, p2, p3);
    default: return 0;
    }
}

int32_t cUI_MessageQueue::Send(int32_t id, uint32_t target, uint32_t scope, uint32_t extra, uint32_t flags,
                               int32_t p1, int32_t p2, int32_t p3)
{
    // A redirected message is queued by Post, so it waits for ProcessAll even though the caller
    // used Send.
    if (PostToElement(id, target, scope, extra, flags, p1, p2, p3) != 0) return 1;
    if (page == nullptr) return 1;
    cUI_Message message;
    message.id = id;
    message.scope = scope;
    message.target = target;
    message.extra = extra;
    message.flags = flags;
    message.parameter1 = p1;
    message.parameter2 = p2;
    message.parameter3 = p3;
    // The message is a local that is not put in m_pending, so Cancel has no count to lower for it.
    page->DeliverMessage(message, page->elements, true);
    return 1;
}

void cUI_MessageQueue::ResetDefaultMenuEvent(const cUI_Message& m)
{
    // A message for anything but the default Menu puts the Menu's idle event of that id back to its start, so
    // the page's own reaction to the message plays from the beginning when it next comes.
    // While a popup is open its tree stands in for the page, and the page has no default Menu.
    if (g_HubPopup != nullptr || g_OpenContextPopup != nullptr) return;
    cUI_Base* menu = page != nullptr ? page->GetDefaultMenu() : nullptr;
    if (menu == nullptr || m.scope == menu->handle || !menu->events) return;
    cUI_Event* event = menu->events->FindEvent(m.id);
    if (event == nullptr || event->running || event->locked) return;
    event->timeline.SetTime(0.0f);
    event->timeline.Tick(0.0f, 1.0f);
    event->running = false;
    event->source = 0;
}

int32_t cUI_MessageQueue::Deliver(cUI_Message& m)
{
    ResetDefaultMenuEvent(m);
    if (m.IsScopeType() == 0 && IsUIMessageWord(m.scope) != 0)
    {
        cUI_Base* e = page != nullptr ? page->FindObject(m.scope) : nullptr;
        if (e == nullptr)
        {
            m.flags |= cUI_Message::kDelivered | cUI_Message::kFinished;
            return 0;
        }
        // The script is called even when the element has no event of this id, and before the
        // lookup, so an event it adds or removes is taken into account.
        e->CallScript(m.id);
        cUI_Event* event = e->events ? e->events->FindEvent(m.id) : nullptr;
        if (event == nullptr)
        {
            m.flags |= cUI_Message::kDelivered | cUI_Message::kFinished;
            return 0;
        }
        if (event->running)
        {
            // The running event keeps its time and parameters; the new message is dropped rather
            // than restarting it.
            m.flags |= cUI_Message::kFinished;
            return 0;
        }
        StartEventFor(*event, m);
        m.flags |= cUI_Message::kDelivered;
        if (m.flags & cUI_Message::kRewind) event->timeline.SetTime(0.0f);
        return 1;
    }
    if (m.deliveries <= 0 && page != nullptr) page->DeliverMessage(m, page->elements, false);
    m.flags |= cUI_Message::kDelivered;
    return 1;
}

int32_t cUI_MessageQueue::ProcessAll()
{
    if (IsUIReady() == 0 || page == nullptr || page->state != cUI_Scene::kRunning) return 0;
    for (auto it = m_pending.begin(); it != m_pending.end();)
    {
        bool drop;
        if ((it->flags & cUI_Message::kDelivered) == 0)
        {
            Deliver(*it);
            // Only kFinished drops a message in the pass that delivers it; one that started
            // nothing but lacks that flag goes on the next call, when its count is still 0.
            drop = (it->flags & cUI_Message::kFinished) != 0;
        }
        else
            drop = it->deliveries <= 0;
        it = drop ? m_pending.erase(it) : std::next(it);
    }
    return 1;
}

int32_t cUI_MessageQueue::Cancel(int32_t id, uint32_t handle)
{
    for (auto it = m_pending.begin(); it != m_pending.end();)
    {
        // The count is lowered only when id and handle both match, because the conditions
        // short-circuit. With deliveries at 3 the third matching call erases the message; one not
        // delivered yet goes from 0 to -1 and is erased at once.
        if (it->id == id && it->MatchesHandle(handle, page) != 0 && --it->deliveries <= 0)
            it = m_pending.erase(it);
        else
            ++it;
    }
    return 1;
}

int32_t cUI_MessageQueue::Clear()
{
    // Events already started are not stopped here; only their messages are forgotten.
    m_pending.clear();
    return 1;
}
