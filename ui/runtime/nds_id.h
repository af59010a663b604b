// The data link every element embeds: it binds the element to a field callback (container and field) and to
// three elements of its page by handle (linked source, focus, target), carries the element's flow output and
// refresh rules, works out the record a callback is asked about and calls the callback in value, query or list
// mode.
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_page_file.h"

#include <cstdint>
#include <memory>

class cUidAllocator;
class cUI_Base;
class cUI_ListBinding;
struct cUI_FieldRequest;

// A valid handle with the id the allocator's remap table gives its old one (0 when it has none); any other word
// as it is.
uint32_t RemapHandle(uint32_t handle, const cUidAllocator& ids);

class cNDS_ID
{
public:
    // Bits of the binding word.
    enum : uint32_t
    {
        kContainerMask = 0x3F,
        kFieldShift = 6,
        kFieldMask = 0x7FFu << 6,
        kOutputShift = 17,
        kOutputMask = 0x7Fu << 17,
        kGoBack = 1u << 24,
        kCarried = 1u << 25,
        kFetched = 1u << 26,
        kOptionFromLinked = 1u << 27,
        kPublishOnFocus = 1u << 28,
        kPassResultToTarget = 1u << 29,
        kRefreshOnReturn = 1u << 30,
        kUnused = 1u << 31,
    };
    // Links followed from one element before a chain is taken for a cycle.
    static constexpr int32_t kMaxChain = 64;

    cNDS_ID() { Reset(); }
    virtual ~cNDS_ID() = default;
    cNDS_ID(const cNDS_ID& other) { CopyFrom(other, *this); }
    cNDS_ID& operator=(const cNDS_ID& other) { return Assign(other); }

    // The reset values; bit 31 of the binding word is kept and bit 30 set.
    void Reset();
    // Copies the link but for the focus handle, item parameter, dependants and period counter (reset values).
    static void CopyFrom(const cNDS_ID& source, cNDS_ID& destination);
    std::unique_ptr<cNDS_ID> Clone() const { return std::make_unique<cNDS_ID>(*this); }
    cNDS_ID& Assign(const cNDS_ID& other);
    // Container and field alike (nothing else compared).
    int32_t Equals(const cNDS_ID& other) const
    {
        return (binding & (kContainerMask | kFieldMask)) == (other.binding & (kContainerMask | kFieldMask));
    }
    int32_t Differs(const cNDS_ID& other) const { return Equals(other) ? 0 : 1; }
    int32_t GetOutput() const { return static_cast<int32_t>((binding & kOutputMask) >> kOutputShift); }
    void SetOutput(int32_t output)
    {
        binding = (binding & ~kOutputMask) | (static_cast<uint32_t>(output) & 0x7Fu) << kOutputShift;
    }
    int32_t GetBackFlag() const { return (binding & kGoBack) != 0; }
    void SetBackFlag(int32_t on) { binding = on != 0 ? binding | kGoBack : binding & ~kGoBack; }
    uint32_t GetTargetHandle() const { return target; }
    void SetTarget(uint32_t handle) { target = handle; }

    // The page file's link block; bits 26 and 31, dependants, last record, cache and counter stay. 1.
    int32_t LoadRecord(const ui_page::sLinkRecord& record);
    void RemapIds(const cUidAllocator& ids);
    void ReplaceHandle(uint32_t from, uint32_t to);

    uint32_t GetFieldIndex() const { return (binding & kFieldMask) >> kFieldShift; }
    uint32_t GetContainer() const { return binding & kContainerMask; }
    // The registry's description of the link's field (an empty one without a registry).
    const cUI_CallbackRegistry::FieldDescription& GetFieldInfo() const;

    // The linked element in the current page, or null; the cache is refreshed on every call.
    cUI_Base* GetLinkedElement();
    // The record a callback works on (read override, linked list, own record, flow node, page, current user).
    RecordRef GetInputRecord();
    // A record of the kind along the chain of linked elements from the element; else the flow node's or the
    // page's record, of whatever kind.
    RecordRef GetRecordOfKind(uint16_t kind, const cUI_Base& element);
    // The callback's answer, or 0 without a callback. Query mode asks a fresh request and copies back only its
    // option index.
    int32_t Fetch(cUI_FieldRequest& request, int32_t queryMode);
    // Empties the holder and lets the callback fill its store: the callback's answer, or 0 without one.
    int32_t FillList(cUI_Base* owner, cUI_ListBinding& holder);
    // Moves the focus to the focus element: 1, or 0 when it is not on the current page.
    int32_t FocusTarget();
    // 1 on every period-th call; 0 always with period 0.
    int32_t TickPeriod();
    // Counts this link's element as a dependant of every element along its chain of linked elements.
    void CountDependency();

    uint32_t binding = kRefreshOnReturn;
    int32_t dependents = 0;
    int32_t dataIndex = 0;
    int32_t dataOffset = -1;
    RecordRef inputRecord;
    RecordRef lastRecord;
    int32_t tableSelector = 0;
    uint32_t linked = 0, focus = 0, target = 0; // element handles
    cUI_Base* cachedLinked = nullptr;
    int32_t itemParameter = 0;
    int32_t acceptSlot = -1;
    int32_t refreshPeriod = 0;
    int32_t periodCounter = 0;
    int8_t readOverride = -1;
    int8_t publishOverride = -1;

private:
    RecordRef GetRecordOfKind(uint16_t kind, const cUI_Base& element, int32_t depth);
};
