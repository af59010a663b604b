#include "ui/runtime/nds_id.h"

#include "engine/core/uid_allocator.h"

#include <initializer_list>

uint32_t RemapHandle(uint32_t handle, const cUidAllocator& ids)
{
    if (!ui_page::IsValidHandle(handle)) return handle;
    return ui_page::MakeHandle(ui_page::HandleType(handle), ids.GetValue(ui_page::HandleId(handle)));
}

void cNDS_ID::LoadRecord(const ui_page::sLinkRecord& record)
{
    binding = record.binding;
    linkFlags = record.linkFlags;
    inputIndex = record.inputIndex;
    inputKind = record.inputKind;
    linked = ui_page::HandleFromFile(record.linked);
    focus = ui_page::HandleFromFile(record.focus);
    target = ui_page::HandleFromFile(record.target);
    itemParameter = record.itemParameter;
    acceptSlot = record.acceptSlot;
    refreshPeriod = record.refreshPeriod < 0 ? 0 : record.refreshPeriod;
    dataOffset = record.dataOffset;
    readOverride = record.readOverride;
    publishOverride = record.publishOverride;
    tableSelector = record.tableSelector <= 0 ? 0 : 1;
}

void cNDS_ID::RemapIds(const cUidAllocator& ids)
{
    linked = RemapHandle(linked, ids);
    focus = RemapHandle(focus, ids);
    target = RemapHandle(target, ids);
}

void cNDS_ID::ReplaceHandle(uint32_t from, uint32_t to)
{
    for (uint32_t* handle : {&linked, &focus, &target})
        if (*handle == from) *handle = to;
}
