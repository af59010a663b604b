#include "game/competitions/comp_system.h"

#include <algorithm>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/world/game_core.h"

int32_t cCompSystem::ResetSeasonTables()
{
    Game().players.ResetSeasonStats();
    return 1;
}

bool cCompSystem::GetRunningStageTable(int32_t definition, StageTable& table) const
{
    table.rows.clear();
    table.playAmount = 2;
    if (definition <= 0 || definition > 0xFFFF) return false;
    const RecordRef league(static_cast<uint16_t>(definition), kKindLeague);
    const cClubs& clubs = Game().clubs;
    for (int32_t i = 1; i <= clubs.GetHighestIndex(); ++i)
        if (const cClub* club = clubs.Get(i); club && club->GetLeagueRef() == league)
            table.rows.push_back({club->GetRef(), 0});
    return !table.rows.empty();
}

int32_t cCompSystem::ListRunningLeagues(const RecordRef& country, RecordRefList& leagues) const
{
    std::vector<uint16_t> ids;
    const cClubs& clubs = Game().clubs;
    for (int32_t i = 1; i <= clubs.GetHighestIndex(); ++i)
    {
        const cClub* club = clubs.Get(i);
        if (!club || *club->GetCountryRef() != country) continue;
        const RecordRef league = club->GetLeagueRef();
        if (league.IsOfKind(kKindLeague) && std::find(ids.begin(), ids.end(), league.index) == ids.end())
            ids.push_back(league.index);
    }
    std::sort(ids.begin(), ids.end());
    int32_t appended = 0;
    for (const uint16_t id : ids)
        appended += leagues.Append(RecordRef(id, kKindLeague)) != 0 ? 1 : 0;
    return appended;
}

cCompStage* cCompSystem::GetStageNode(uint32_t index) const
{
    if (index == 0) return nullptr;
    for (cCompStage* stage : m_stageNodes)
        if (stage->GetId().index == index && stage->GetId().kind == kKindCompStage) return stage;
    return nullptr;
}

void cCompSystem::AttachStageNode(cCompStage* stage)
{
    if (stage && !GetStageNode(stage->GetId().index)) m_stageNodes.push_back(stage);
}
