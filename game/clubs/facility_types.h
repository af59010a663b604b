#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

// The facility types of "NG_FACILITIES.BIN". Only the random pick the club record needs exists yet; no
// types are loaded, so it finds none.
class cFacility_Sys
{
public:
    // A random facility type {id, 66} of a category and level, seeded by a reference; empty when the
    // category has no type at that level (always, until the types are loaded).
    RecordRef PickRandom(RecordRef& out, const RecordRef& /*seed*/, int32_t /*category*/, int32_t /*level*/)
    {
        out = {};
        return out;
    }

    // The types are not read yet: nothing to clear or load.
    void Clear() {}
    int32_t Load() { return 0; }
};
