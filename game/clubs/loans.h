#pragma once

#include <cstdint>

class cSaveStream;

// The loan market. Nothing is offered yet (the market comes with clubs and transfers).
class cLoanList
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
