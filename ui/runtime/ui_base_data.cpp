// The element's data refresh through its data link and the field callback of its container and field, within
// the frame's budget.
#include "ui/runtime/ui_base.h"

#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_page_flow.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/field_request.h"

#include <cstring>
#include <string>

namespace
{
// A field number that binds nothing: elements bound to it never refresh.
constexpr uint32_t kUnboundField = 69;
// The old value of an element that shows no number.
constexpr int32_t kNoOldValue = -98765;

cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

// Elements with kNoBudget pass without using any of the frame's budget, and so does everything
// while there is no registry. The others ask for one unit. A refusal makes Update return 0 before
// any flag is cleared, so kRefresh stays set for a later call.
bool TakeBudget(const cUI_Base& element)
{
    if (element.flags2 & cUI_Base::kNoBudget) return true;
    return g_CallbackRegistry == nullptr || g_CallbackRegistry->ConsumeBudget(1) != 0;
}
} // namespace

// Works in two stages: the first tests only gather reasons into kRefresh, then the field's flags
// pick one route. A query field stores the result of Fetch in value, a list field fills the
// element's holder, and the remaining elements go through FetchValue. kRefresh is sticky, so a
// request raised elsewhere waits here until a route clears it.
int32_t cUI_Base::Update()
{
    cUI_Scene* page = CurrentPage();
    cNDS_ID& link = dataLink;
    if (page != nullptr && page->refreshAll != 0) flags |= kRefresh;
    if (link.readOverride >= 0 && link.readOverride < cUI_CallbackRegistry::kOverrides &&
        g_CallbackRegistry != nullptr && g_CallbackRegistry->IsOverrideValid(link.readOverride))
        flags |= kRefresh;
    if (link.tableSelector == 1 && g_UIRefreshTable[1].raise != 0) flags |= kRefresh;
    if (page != nullptr && link.acceptSlot >= 0 && link.acceptSlot < cUI_Scene::kAcceptClaims)
    {
        const cUI_Scene::AcceptClaim& claim = page->acceptClaims[link.acceptSlot];
        // The element's own claim is skipped, so accepting on it refreshes the others that share
        // the slot but not itself.
        if (claim.claimed != 0 && claim.element != this) flags |= kRefresh;
    }
    if (GetType() != ui_page::kTypeSpreadSheet && link.TickPeriod() != 0) flags |= kRefresh | kDataChanged;
    // Changes travel along links this way: a source that fetched carries kDataChanged, which makes
    // this element fetch and raise its own kDataChanged for those linked to it.
    if (const cUI_Base* source = link.GetLinkedElement(); source != nullptr && (source->flags & kDataChanged))
        flags |= kRefresh;
    if (!(flags & kRefresh)) return 1;
    // An element without a data source drops the request here, before it counts as a refresh or
    // uses budget.
    if (link.GetContainer() == 0 || link.GetFieldIndex() == kUnboundField)
    {
        flags &= ~kRefresh;
        return 1;
    }
    if (g_UIRoot != nullptr) ++g_UIRoot->refreshCount;

    const uint32_t fieldFlags = link.GetFieldInfo().flags;
    if (fieldFlags & cUI_CallbackRegistry::kQueryField)
    {
        if (!TakeBudget(*this)) return 0;
        cUI_FieldRequest request;
        request.widget = this;
        request.formatKind = formatKind;
        value = link.Fetch(request, 1);
        flags = (flags & ~kRefresh) | kDataChanged;
        SetSelection(request.optionIndex);
        flags |= kChanged;
        return 1;
    }
    if (cUI_ListBinding* holder = GetValueHolder())
    {
        if (!(fieldFlags & cUI_CallbackRegistry::kListField)) return 1;
        if (link.FillList(this, *holder) != 0)
        {
            value = holder->GetCount();
            flags = (flags & ~kRefresh) | kChanged | kDataChanged;
            SetDataHandle(holder->GetItemRef(selection));
            if (const cNDS_Store* store = holder->GetStore())
            {
                // Only a hint above 0 moves the selection; at 0 or below the current one is kept.
                if (store->selectionHint > 0) SetSelection(store->selectionHint);
            }
            else
            {
                const RecordRef input = link.GetInputRecord();
                // Item 0 is the fallback when no item equals the input record; with duplicates the
                // first match wins.
                SetSelection(0);
                for (int32_t i = 0; i < holder->GetCount(); ++i)
                    if (holder->GetItemRef(i) == input)
                    {
                        SetSelection(i);
                        break;
                    }
            }
            // The selection may have moved since the handle was set above. If it was 4 and the
            // input record matches item 2, the handle must now be item 2's record.
            SetDataHandle(holder->GetItemRef(selection));
        }
    }
    if (GetValuePtr() == nullptr && GetText() == nullptr && HasPicture() == 0 && WantsValue() == 0) return 1;
    if (fieldFlags & cUI_CallbackRegistry::kListField) return 1;
    if (!TakeBudget(*this)) return 0;
    return FetchValue();
}

int32_t cUI_Base::FetchValue()
{
    cNDS_ID& link = dataLink;
    cUI_FieldRequest request;
    request.widget = this;
    if (IsActivated() != 0) request.flags |= cUI_FieldRequest::kActivated;
    request.formatKind = formatKind;
    const int32_t* valuePtr = GetValuePtr();
    const int32_t oldValue = valuePtr != nullptr ? *valuePtr : kNoOldValue;
    // The old text is copied because SetText below may replace what GetText points to, and the
    // comparison comes after it.
    const std::string oldText = GetText() != nullptr ? GetText() : "";
    // A failed fetch leaves kRefresh set, so the next Update tries again, and the element keeps
    // its old text and value.
    if (link.Fetch(request, 0) == 0)
    {
        EndUpdate();
        return 1;
    }
    if (request.text[0] == 0) std::strcpy(request.text, " ");
    flags |= kDataChanged;
    link.lastRecord = request.inputRef;
    SetText(request.text);
    SetValue(request.value);
    SetValue2(request.auxValue);
    SetDataHandle(request.resultRef);
    if (IsActivated() != 0 && link.publishOverride != -1 && g_CallbackRegistry != nullptr)
        g_CallbackRegistry->SetOverride(link.publishOverride, request.resultRef);
    if (flags2 & kColourFromData) SetColour(request.colour);
    SetPicture(request.texturePage, request.picturePath, request.uv);

    flags &= ~kRefresh;
    const uint32_t fieldFlags = link.GetFieldInfo().flags;
    // Without a usable old value or text the result counts as changed. With kCompareValue, an old
    // 5 and a new 5 leave kChanged as it was, although kDataChanged has already been raised for
    // linked elements.
    bool changed = true;
    if ((fieldFlags & cUI_CallbackRegistry::kCompareValue) && oldValue != kNoOldValue)
        changed = oldValue != request.value;
    else if ((fieldFlags & cUI_CallbackRegistry::kCompareText) && !oldText.empty())
        changed = oldText != request.text;
    if (changed) flags |= kChanged;

    const int32_t type = GetType();
    // Hands the fetched record to the target as its input and asks it to refresh, so a selection
    // here drives what the target shows.
    if (ui_page::IsValidHandle(link.target) &&
        (type == ui_page::kTypeSpreadSheet || type == ui_page::kTypeSelectionBox ||
         (link.binding & cNDS_ID::kPassResultToTarget)))
        if (cUI_Scene* page = CurrentPage())
            if (cUI_Base* target = page->FindObject(link.target))
            {
                target->SetDataHandle(request.resultRef);
                target->dataLink.inputRecord = request.resultRef;
                target->flags |= kRefresh | kDataChanged;
                target->dataLink.lastRecord = request.resultRef;
            }
    EndUpdate();
    return 1;
}

// A record found along the links wins over the page's flow record. Each is accepted only if its
// kind matches; otherwise the answer is an empty record.
RecordRef cUI_Base::GetRecordOfKind(uint16_t kind)
{
    const RecordRef r = dataLink.GetRecordOfKind(kind, *this);
    if (r.kind == kind) return r;
    const cUI_Scene* page = CurrentPage();
    if (HasFlowNode(page) && GetFlowRecord(page).kind == kind) return GetFlowRecord(page);
    return RecordRef();
}
