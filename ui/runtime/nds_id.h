// The data link that binds an element to a field callback: its binding word, link flags, input record and the
// three elements it names (linked, focus and target).
#pragma once

#include "ui/runtime/ui_page_file.h"

#include <cstdint>

class cUidAllocator;

// A valid handle with the id the allocator's remap table gives its old one (0 when it has none); any other word
// as it is.
uint32_t RemapHandle(uint32_t handle, const cUidAllocator& ids);

// Not built yet: fetching and publishing through the field-callback registry, dependants and the accept
// claims; the link keeps the fields of its page block, resets, copies and remaps its element handles.
class cNDS_ID
{
public:
    void Reset() { *this = cNDS_ID(); }
    void Assign(const cNDS_ID& other) { *this = other; }
    void LoadRecord(const ui_page::sLinkRecord& record);
    // Each valid handle takes the allocator's new id for its old one.
    void RemapIds(const cUidAllocator& ids);
    void ReplaceHandle(uint32_t from, uint32_t to);

    uint32_t GetFieldIndex() const { return binding >> 6 & 0x7FF; }
    uint32_t GetContainer() const { return binding & 0x3F; }

    uint32_t binding = 0;
    uint32_t linkFlags = 0;
    uint16_t inputIndex = 0, inputKind = 0;
    uint32_t linked = 0, focus = 0, target = 0; // element handles
    int32_t itemParameter = -1;
    int32_t acceptSlot = -1;
    int32_t refreshPeriod = 0;
    int32_t dataOffset = -1;
    int8_t readOverride = -1;
    int8_t publishOverride = -1;
    int32_t tableSelector = 0;
};
