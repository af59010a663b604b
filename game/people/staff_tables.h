#pragma once

#include <cstdint>

#include "game/people/coaches_table.h"
#include "game/people/commercial_managers_table.h"
#include "game/people/physios_table.h"

class cSaveStream;

// The staff tables. The coaches, physios and commercial managers have tables of their own; the managers and
// the scouts do not exist yet (they come with the people): their tables load, make, update and save nothing.

class cManagers
{
public:
    void Clear() {}
    int32_t LoadBin() { return 0; }
    // Every computer manager's new-game set-up.
    void SetUpForNewGame() {}
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};

class cScouts
{
public:
    void Clear() {}
    int32_t NewGame() { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
