/*
 * Ties a UI element to the data it shows. A link holds a packed binding word with container, field
 * and flags, plus handles to other elements; loading fills it from a page record, and remapping
 * then exchanges the ids in its handles. To fetch a value or fill a list it works out an input
 * record from an override, a linked element or a row of fallbacks, and hands that to the callback
 * registered for its container and field. Linked elements and focus targets are looked up on the
 * current page at each use, so without a UI root they resolve to nothing.
 */
#include "ui/runtime/nds_id.h"

#include "engine/core/uid_allocator.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_page_flow.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/field_format.h"
#include "ui/screens/field_request.h"

#include <initializer_list>

namespace
{
cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

bool IsEmpty(const RecordRef& r)
{
    // Either part being 0 is enough: a kind without an index names no record.
    return r.kind == 0 || r.index == 0;
}

// A record kind the data link never completes from the flow node or the current user.
constexpr uint16_t kKindOpen = 65;

// Link block offset 4, bits 7-12, into the binding word's bits 24, 25, 27, 28, 29, 30.
constexpr struct
{
    uint32_t from, to;
} kLinkFlagBits[] = {{1u << 7, cNDS_ID::kGoBack},
                     {1u << 8, cNDS_ID::kCarried},
                     {1u << 9, cNDS_ID::kOptionFromLinked},
                     {1u << 10, cNDS_ID::kPublishOnFocus},
                     {1u << 11, cNDS_ID::kPassResultToTarget},
                     {1u << 12, cNDS_ID::kRefreshOnReturn}};
} // namespace

uint32_t RemapHandle(uint32_t handle, const cUidAllocator& ids)
{
    // An invalid handle passes unchanged, so an unset link stays unset; otherwise the type is kept
    // and only the id is exchanged.
    if (!ui_page::IsValidHandle(handle)) return handle;
    return ui_page::MakeHandle(ui_page::HandleType(handle), ids.GetValue(ui_page::HandleId(handle)));
}

// Keeps the kUnused bits of the binding and switches kRefreshOnReturn on. For dataOffset, the
// accept slot and both overrides the unset value is -1, as 0 is a usable number there.
void cNDS_ID::Reset()
{
    binding = (binding & kUnused) | kRefreshOnReturn;
    dependents = 0;
    dataIndex = 0;
    dataOffset = -1;
    inputRecord = lastRecord = RecordRef();
    tableSelector = 0;
    linked = focus = target = 0;
    cachedLinked = nullptr;
    itemParameter = 0;
    acceptSlot = -1;
    refreshPeriod = periodCounter = 0;
    readOverride = publishOverride = -1;
}

// The focus handle, itemParameter, dependents and periodCounter are not taken over and keep the
// values Reset gives them. Copying onto itself must stop early, since Reset would wipe the source.
void cNDS_ID::CopyFrom(const cNDS_ID& s, cNDS_ID& d)
{
    if (&s == &d) return;
    d.Reset();
    // Masking the target with kUnused also drops the kRefreshOnReturn that Reset has just set, so
    // the source decides that flag.
    d.binding = (d.binding & kUnused) | (s.binding & ~kUnused);
    d.dataIndex = s.dataIndex;
    d.dataOffset = s.dataOffset;
    d.inputRecord = s.inputRecord;
    d.lastRecord = s.lastRecord;
    d.tableSelector = s.tableSelector;
    d.linked = s.linked;
    d.cachedLinked = s.cachedLinked;
    d.target = s.target;
    d.acceptSlot = s.acceptSlot;
    d.refreshPeriod = s.refreshPeriod;
    d.readOverride = s.readOverride;
    d.publishOverride = s.publishOverride;
}

cNDS_ID& cNDS_ID::Assign(const cNDS_ID& other)
{
    if (&other == this) return *this;
    Reset();
    CopyFrom(other, *this);
    return *this;
}

int32_t cNDS_ID::LoadRecord(const ui_page::sLinkRecord& r)
{
    // Built from scratch except for kFetched and kUnused, so the default kRefreshOnReturn survives
    // only if the record sets its bit. Link flags 0x205, for example, put 5 into the output bits
    // and, through bit 9, set kOptionFromLinked.
    uint32_t word = (binding & (kFetched | kUnused)) | (r.binding & (kContainerMask | kFieldMask)) |
                    (r.linkFlags & 0x7Fu) << kOutputShift;
    for (const auto& bit : kLinkFlagBits)
        if (r.linkFlags & bit.from) word |= bit.to;
    binding = word;
    // Ten bits from bit 17 upwards, so 0 to 1023: a file word of 0x60000 gives index 3.
    dataIndex = static_cast<int32_t>(r.binding >> 17 & 0x3FF);
    inputRecord = RecordRef(r.inputIndex, r.inputKind);
    linked = ui_page::HandleFromFile(r.linked);
    focus = ui_page::HandleFromFile(r.focus);
    target = ui_page::HandleFromFile(r.target);
    itemParameter = r.itemParameter;
    acceptSlot = r.acceptSlot;
    // A negative period becomes 0, which TickPeriod treats as switched off.
    refreshPeriod = r.refreshPeriod < 0 ? 0 : r.refreshPeriod;
    dataOffset = r.dataOffset;
    readOverride = r.readOverride;
    publishOverride = r.publishOverride;
    tableSelector = r.tableSelector == 1 ? 1 : 0;
    return 1;
}

void cNDS_ID::RemapIds(const cUidAllocator& ids)
{
    linked = RemapHandle(linked, ids);
    focus = RemapHandle(focus, ids);
    target = RemapHandle(target, ids);
}

// From should be a real handle, as 0 would match every unset link. The cached element needs no
// change because GetLinkedElement looks it up again.
void cNDS_ID::ReplaceHandle(uint32_t from, uint32_t to)
{
    for (uint32_t* handle : {&linked, &focus, &target})
        if (*handle == from) *handle = to;
}

const cUI_CallbackRegistry::FieldDescription& cNDS_ID::GetFieldInfo() const
{
    // Static, so the reference handed out without a registry stays valid after the return.
    static const cUI_CallbackRegistry::FieldDescription kNone{};
    return g_CallbackRegistry != nullptr ? g_CallbackRegistry->GetFieldDescription(static_cast<int32_t>(GetFieldIndex()))
                                         : kNone;
}

cUI_Base* cNDS_ID::GetLinkedElement()
{
    if (!ui_page::IsValidHandle(linked))
    {
        cachedLinked = nullptr;
        return nullptr;
    }
    cUI_Scene* page = CurrentPage();
    // Looked up afresh every time: the cached element may have left with an earlier page, so it is never read
    // (mends a use after free of a page's elements).
    cachedLinked = page != nullptr ? page->FindObject(linked) : nullptr;
    return cachedLinked;
}

// The first source that applies wins. A read override beats everything, then comes the linked
// element, and only a link without one goes through its own record, the flow node, the page and
// the current user.
RecordRef cNDS_ID::GetInputRecord()
{
    if (readOverride != -1)
        return g_CallbackRegistry != nullptr ? g_CallbackRegistry->GetOverride(readOverride) : RecordRef();
    cUI_Scene* page = CurrentPage();
    RecordRef r;
    if (cUI_Base* source = GetLinkedElement())
    {
        cUI_ListBinding* holder = source->GetValueHolder();
        if (dataOffset != -1)
        {
            // An item off the list's selection, even an empty one; without a list the fallbacks below.
            const int32_t i = source->selection + dataOffset;
            // Selection 4 with offset 2 asks for item 6. Past the list's end the answer is an
            // empty record, which keeps rows beyond the data blank instead of showing the page's
            // record.
            if (holder != nullptr && holder->GetStore() != nullptr)
                return holder->HasItemAt(i) ? holder->GetItemRef(i) : RecordRef();
        }
        else if (itemParameter == -1)
        {
            if (holder != nullptr && holder->GetCount() > 0) r = holder->GetItemRef(dataIndex);
        }
        else if (holder == nullptr || holder->GetCount() <= 0)
            r = source->dataHandle;
        else
            r = holder->GetSortedItemRef(itemParameter);
        // A linked element that yields nothing falls back to the flow node alone, not to the page
        // or the current user.
        if (IsEmpty(r) && HasFlowNode(page)) r = GetFlowRecord(page);
        return r;
    }
    r = inputRecord;
    if (HasFlowNode(page) && r.kind != kKindOpen && IsEmpty(r)) r = GetFlowRecord(page);
    // This step has no test for kKindOpen: an open kind with index 0 skips the flow node, but
    // still takes the page's record.
    if (IsEmpty(r) && page != nullptr) r = page->dataHandle;
    if (r.kind != kKindOpen && IsEmpty(r) && g_GameCore != nullptr) r = g_GameCore->users.GetCurrentUserRef();
    return r;
}

RecordRef cNDS_ID::GetRecordOfKind(uint16_t kind, const cUI_Base& element)
{
    return GetRecordOfKind(kind, element, 0);
}

RecordRef cNDS_ID::GetRecordOfKind(uint16_t kind, const cUI_Base& element, int32_t depth)
{
    if (element.dataHandle.kind == kind) return element.dataHandle;
    cUI_Base* source = GetLinkedElement();
    // The search moves along the chain of linked elements; the depth limit ends it when links form
    // a circle.
    if (source != nullptr && depth < kMaxChain)
        return source->dataLink.GetRecordOfKind(kind, *source, depth + 1);
    cUI_Scene* page = CurrentPage();
    // The end of the chain answers with the flow node's or the page's record without comparing its
    // kind, so the caller must check what it gets.
    RecordRef r = HasFlowNode(page) ? GetFlowRecord(page) : RecordRef();
    if (IsEmpty(r) && page != nullptr) r = page->dataHandle;
    return r;
}

int32_t cNDS_ID::Fetch(cUI_FieldRequest& q, int32_t queryMode)
{
    const FieldCallback callback = g_CallbackRegistry != nullptr
                                       ? g_CallbackRegistry->GetCallback(static_cast<int32_t>(GetContainer()),
                                                                         static_cast<int32_t>(GetFieldIndex()))
                                       : nullptr;
    if (callback == nullptr) return 0;
    const RecordRef input = GetInputRecord();
    if (queryMode != 0)
    {
        // A query runs on a separate request so that the callback cannot disturb the text or value
        // in q; only the option index is carried back.
        cUI_FieldRequest fresh;
        fresh.widget = q.widget;
        fresh.inputRef = input;
        const int32_t answer = callback(fresh);
        q.optionIndex = fresh.optionIndex;
        binding |= kFetched;
        return answer;
    }
    if (q.widget != nullptr) q.holder = q.widget->GetValueHolder();
    q.inputRef = input;
    q.optionIndex = dataIndex;
    // The linked element's current item takes the place of dataIndex. If there is none, a positive
    // offset is added: index 3 with offset 2 asks for option 5.
    cUI_Base* source = (binding & kOptionFromLinked) ? GetLinkedElement() : nullptr;
    if (source != nullptr)
        q.optionIndex = source->GetCurrentItem();
    else if (dataOffset > 0)
        q.optionIndex += dataOffset;
    const int32_t answer = callback(q);
    // Runs after the callback, which may leave a bare number and a format for it; a value still at
    // kNoValue is not formatted.
    if (q.formatKind != 0 && q.value != cUI_FieldRequest::kNoValue)
        FormatFieldValue(q.formatKind, q.value, q.text, sizeof q.text);
    binding |= kFetched;
    return answer;
}

int32_t cNDS_ID::FillList(cUI_Base* owner, cUI_ListBinding& holder)
{
    cUI_FieldRequest request;
    // Emptied before the callback is looked up, so a link without one leaves an empty list and no
    // old rows.
    holder.ClearStore();
    const RecordRef input = GetInputRecord();
    const FieldCallback callback = g_CallbackRegistry != nullptr
                                       ? g_CallbackRegistry->GetCallback(static_cast<int32_t>(GetContainer()),
                                                                         static_cast<int32_t>(GetFieldIndex()))
                                       : nullptr;
    if (callback == nullptr) return 0;
    request.widget = owner;
    request.holder = &holder;
    request.inputRef = input;
    if (owner != nullptr)
    {
        // Remembers which record the list was filled from. The selection returns to 0 ahead of the
        // callback, so a selection made by the callback stands.
        owner->dataLink.lastRecord = input;
        owner->SetSelection(0);
    }
    return callback(request);
}

int32_t cNDS_ID::FocusTarget()
{
    cUI_Scene* page = CurrentPage();
    cUI_Base* element = page != nullptr ? page->FindObject(focus) : nullptr;
    if (element == nullptr) return 0;
    cUI_Base* menu = element->GetType() == ui_page::kTypeMenu ? element : element->GetOwningMenu(1);
    if (menu != nullptr)
    {
        // A menu that is not on the current page leaves the focus alone, yet the call still counts
        // as handled.
        if (page->FindObject(menu->handle) == nullptr) return 1;
        // The default focus searched from the Menu's own entry in its parent's list; none found leaves the
        // choice to the focus list.
        const cUI_ElementList& list = menu->parent != nullptr ? menu->parent->children : page->elements;
        size_t at = 0;
        while (at < list.size() && list[at].get() != menu)
            ++at;
        page->focusList.SetInitialFocus(cUI_Base::FindDefaultFocusFrom(list, at));
        return 1;
    }
    // Outside a menu the focus list is rebuilt before the element is handed to it, while the menu
    // branch works with the list as it stands.
    page->focusList.Rebuild(0);
    page->focusList.SetInitialFocus(element);
    return 1;
}

int32_t cNDS_ID::TickPeriod()
{
    if (refreshPeriod == 0) return 0;
    // With a period of 3 the answers run 0, 0, 1 and then start over.
    if (++periodCounter < refreshPeriod) return 0;
    periodCounter = 0;
    return 1;
}

// Adds one to dependents of every element up the chain: if A links to B and B to C, counting A
// raises both B and C. The walk follows cachedLinked without a lookup, so the links must have been
// resolved on the present page beforehand, and one still unresolved ends it.
void cNDS_ID::CountDependency()
{
    cNDS_ID* link = this;
    for (int32_t depth = 0; depth < kMaxChain && link->cachedLinked != nullptr; ++depth)
    {
        cUI_Base* source = link->cachedLinked;
        ++source->dataLink.dependents;
        link = &source->dataLink;
    }
}
