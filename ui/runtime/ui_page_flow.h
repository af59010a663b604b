// What the element base and the data links ask of the flow menu node that owns a page: whether there is one
// and the record it carries.
#pragma once

#include "game/world/record_ref.h"

class cUI_Scene;

// Not built yet: the flow menu node of a page; no page has one, so it carries no record.
inline bool HasFlowNode(const cUI_Scene* /*page*/)
{
    return false;
}
inline RecordRef GetFlowRecord(const cUI_Scene* /*page*/)
{
    return RecordRef();
}
inline void SetFlowRecord(cUI_Scene* /*page*/, const RecordRef& /*record*/) {}

// Not built yet: the flow runner's top active page and exception pages; the current page takes input.
bool PageTakesInput(const cUI_Scene* page);
