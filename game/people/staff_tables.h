#pragma once

#include <cstdint>

#include "game/people/managers_table.h"
#include "game/people/scouts_table.h"

class cSaveStream;

// The staff tables besides the computer managers' and the scouts'. No staff member exists yet (they come with
// the people): each table loads, makes, updates and saves nothing.

class cCoaches
{
public:
    void Clear() {}
    int32_t NewGame() { return 0; }
    int32_t SumChecksums() const { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};

class cPhysios
{
public:
    void Clear() {}
    int32_t NewGame() { return 0; }
    int32_t SumChecksums() const { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};

class cCommercialManagers
{
public:
    void Clear() {}
    int32_t NewGame() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SumChecksums() const { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
};
