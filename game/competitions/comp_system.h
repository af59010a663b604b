#pragma once

#include <cstdint>

#include "game/competitions/fix_system.h"

class cSaveStream;

// Not built yet: the running competition system. No stage exists: its daily stage plays nothing, its log is
// off and it saves nothing.
class cCompSystem
{
public:
    void Clear() { m_fixtures.Clear(); }
    int32_t Init(const char* /*objectFile*/, const char* /*extra*/) { return 0; }
    // Sets up the tables of every stage.
    int32_t KickStartTables() { return 0; }
    int32_t DailyUpdate() { return 0; }
    int32_t GetChecksum() const { return 0; }
    // Appends a text to the competition log when logging is on; it is off.
    void Log(const char* /*text*/) {}
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    cFixSystem& GetFixSystem() { return m_fixtures; }
    const cFixSystem& GetFixSystem() const { return m_fixtures; }

private:
    cFixSystem m_fixtures;
};
