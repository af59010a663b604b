#pragma once

#include <cstdint>

class cSaveStream;
class cTvContract;

// All contracts of the game. None is made yet (contracts come with clubs and transfers): nothing is paid,
// expires or is saved.
class cContractList
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SumChecksums() const { return 0; }
    // The game's TV contract: the first contract of kind 3, or null.
    cTvContract* FindTvContract() const { return nullptr; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};

// Points the game core at the game's TV contract. There is none yet, so the pointer stays null.
inline int32_t InitTvContract()
{
    return 0;
}
