#pragma once

#include <cstdint>
#include <vector>

#include "game/people/discipline.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cSaveStream;
struct LeagueDefinitionInfo;

// What a league's definition tells a club about itself.
struct LeagueFacts
{
    uint32_t firstFlags = 0; // bits 3-5: the league's tier
    bool isPlayableLeague = false;
};

// Not built yet: the competition definitions. None is loaded: no club or player data is read for a new game
// and nothing is saved.
class cPnPCompSystem
{
public:
    void Clear() {}
    int32_t Load() { return 0; }
    int32_t NewGame() { return 0; }
    int32_t DailyUpdate() { return 0; }
    int32_t GetChecksum() const { return 0; }
    // The league definitions (kind 21) of a country, of every country for an empty reference, optionally only
    // those whose stage runs, while the list has room; their number. None is loaded, so there is none.
    int32_t GetLeagues(RecordRefList& /*list*/, const RecordRef& /*country*/, bool /*runningOnly*/) const
    {
        return 0;
    }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }
    // --- Staff and the human manager
    // A definition's country and competition code; false when the reference names none (none is loaded).
    bool FindCompetition(const RecordRef& /*competition*/, RecordRef& /*country*/, int32_t& /*code*/) const
    {
        return false;
    }
    // The clubs of all the definition's stages, without duplicates.
    void GetAllClubs(const RecordRef& /*competition*/, std::vector<RecordRef>& clubs) const { clubs.clear(); }
    // The start and end dates (minutes) of the league's definition; false without one.
    bool GetLeagueSeasonDates(const RecordRef& /*league*/, uint32_t& /*start*/, uint32_t& /*end*/) const
    {
        return false;
    }

    // --- Clubs
    // The facts of a league definition by id; false, as none is loaded.
    bool GetLeagueFacts(uint16_t /*leagueId*/, LeagueFacts& /*out*/) const { return false; }

    // People: the player statistics class of a league or cup definition; false when none names it, and none
    // is loaded.
    bool GetStatsClass(const RecordRef& /*competition*/, int32_t& /*statsClass*/) const { return false; }
    // The discipline group of a competition: every one is ordinary.
    DisciplineGroup GetDisciplineGroup(const RecordRef& /*competition*/) const { return kDisciplineOrdinary; }
    // A league definition's running flag and reference date; false when none is loaded.
    bool GetLeagueDefinition(const RecordRef& /*league*/, LeagueDefinitionInfo& /*out*/) const { return false; }
};
