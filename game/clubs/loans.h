#pragma once

#include <cstdint>

class cSaveStream;

// Not built yet: the loan market. No loan is offered, made or cancelled.
class cLoanList
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
