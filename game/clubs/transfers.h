#pragma once

#include <cstdint>

class cSaveStream;

// The transfer market: offers and completed transfers. Nothing is offered yet (the market comes with clubs
// and transfers), so its daily stage negotiates nothing and both its chunks save nothing.
class cTransferList
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
    // The completed transfers ("COMP_TRANS").
    int32_t SaveCompletedChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadCompletedChunk(cSaveStream& /*stream*/) { return 0; }
};
