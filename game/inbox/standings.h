#pragma once

#include <cstdint>

class cSaveStream;

// The manager standing system. It reads no definitions yet (they come with the inbox); its load answers
// non-zero for success, as the real one does.
class cStandings
{
public:
    void Reset() {}
    int32_t LoadDefinitions() { return 1; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
