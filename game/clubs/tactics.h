#pragma once

#include <cstdint>

class cSaveStream;

// One tactic slot: eleven positioned players and five substitutes. Its content comes with tactics.
class cTactic
{
};

// The 28 tactic slots of the game (and of each human manager). Only the slot look-up the club record needs
// exists yet; no tactics are loaded, so every slot is missing.
class cTactics
{
public:
    static constexpr int32_t kSlotCount = 28;

    // The slot at 0..27, none outside; none while no tactics are loaded.
    cTactic* GetSlot(int32_t /*index*/) { return nullptr; }

    // The database tactics are not read yet: nothing to reset, load or save.
    void ResetAll() {}
    int32_t LoadBin() { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
