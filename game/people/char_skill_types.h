#pragma once

#include <cstdint>

class cSaveStream;

// The character-skill types and the skill instances ("ALLSKILLS"). Nothing is loaded or saved yet (they come
// with the people).
class cCharSkillTypeTable
{
public:
    void Clear() {}
    int32_t Load() { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
