#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;

// Not built yet: the manager standing system. It reads no definitions; its load answers non-zero for
// success, as the real one does.
class cStandings
{
public:
    void Reset() {}
    int32_t LoadDefinitions() { return 1; }
    // The score 0..100 of a standing question for a person. Without definitions no question applies: -1.
    float GetQuestionScore(const RecordRef& /*person*/, int32_t /*question*/) const { return -1.0f; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // --- Staff and the human manager
    // The saved counter, cleared while the human manager has no club.
    void ClearCounter() {}
};
