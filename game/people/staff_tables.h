#pragma once

#include <cstdint>

#include "game/people/coaches_table.h"
#include "game/people/commercial_managers_table.h"
#include "game/people/managers_table.h"
#include "game/people/physios_table.h"

class cSaveStream;

// The staff tables. The computer managers, coaches, physios and commercial managers have tables of their own;
// no scout exists yet (they come with the people): their table loads, makes, updates and saves nothing.

class cScouts
{
public:
    void Clear() {}
    int32_t NewGame() { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
