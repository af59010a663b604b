#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;

// Not built yet: the progressor of career events. It tracks nothing: events are dropped.
class cProgressor
{
public:
    void Clear() {}
    int32_t Load() { return 0; }
    int32_t DailyUpdate() { return 0; }
    // Records a career event; the new item's reference, none here.
    RecordRef RecordEvent(RecordRef* out, int32_t /*type*/, int32_t /*category*/,
                          const RecordRef& /*subject*/, int32_t /*word*/, int32_t /*amount*/,
                          const RecordRef& /*first*/, const RecordRef& /*second*/)
    {
        if (out) *out = {};
        return {};
    }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
