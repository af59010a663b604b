#pragma once

#include <cstdint>
#include <vector>

#include "game/competitions/comp_calendar.h"
#include "game/competitions/fix_system.h"

class cSaveStream;

// A running competition stage's league table: the clubs in table order with the games each has played, and
// how many times each pair meets.
struct StageTable
{
    struct Row
    {
        RecordRef club;
        int32_t gamesPlayed = 0;
    };
    std::vector<Row> rows;
    int32_t playAmount = 0;
};

// Not built yet: the running competition system. No stage exists: its daily stage plays nothing, its log is
// off and it saves nothing.
class cCompSystem
{
public:
    void Clear()
    {
        m_fixtures.Clear();
        m_calendar.Clear();
        m_stageNodes.clear();
    }
    int32_t Init(const char* /*objectFile*/, const char* /*extra*/) { return 0; }
    // Sets up the tables of every stage.
    int32_t KickStartTables() { return 0; }
    int32_t DailyUpdate() { return 0; }
    // The season reset of 20 June: every stage's table loses its rows and its fixtures go (there are no
    // stages yet); then every player's season statistics are cleared. 1.
    int32_t ResetSeasonTables();
    int32_t GetChecksum() const { return 0; }
    // Appends a text to the competition log when logging is on; it is off.
    void Log(const char* /*text*/) {}
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // The stage node of an index; none for 0 or an index no stage holds. The graph does not fill the nodes
    // yet: a stage made elsewhere is attached under its own reference's index.
    cCompStage* GetStageNode(uint32_t index) const;
    const std::vector<cCompStage*>& GetStageNodes() const { return m_stageNodes; }
    void AttachStageNode(cCompStage* stage);

    cFixSystem& GetFixSystem() { return m_fixtures; }
    const cFixSystem& GetFixSystem() const { return m_fixtures; }
    // The calendar of every stage's day records.
    cCompCalendar& GetCalendar() { return m_calendar; }
    const cCompCalendar& GetCalendar() const { return m_calendar; }

    // --- Staff and the human manager
    // The rows of a league's display table and the club in a row (1-based; a row may be empty). No stage
    // runs, so no table has rows.
    int32_t CountTableRows(const RecordRef& /*league*/) const { return 0; }
    bool GetTableRowClub(const RecordRef& /*league*/, int32_t /*row*/, RecordRef& /*club*/) const
    {
        return false;
    }
    // No league stage runs, so none lacks its fixtures.
    bool LeagueFixturesDrawn() const { return true; }
    // The running stage of a competition definition: false when it has none; else its display table. Until
    // the stages run, a league definition runs when the clubs table holds clubs of that league (the club's
    // league reference {definition, 21}); its table is those clubs in table order, none having played, each
    // pair meeting twice.
    bool GetRunningStageTable(int32_t definition, StageTable& table) const;
    // Appends the league definitions (kind 21) of the country whose stage runs (as above), in id order while
    // the list has room; answers how many were appended.
    int32_t ListRunningLeagues(const RecordRef& country, RecordRefList& leagues) const;

private:
    cFixSystem m_fixtures;
    cCompCalendar m_calendar;
    std::vector<cCompStage*> m_stageNodes;
};
