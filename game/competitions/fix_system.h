#pragma once

#include <cstdint>

#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cCompStage;
struct cDateTime;
class cSaveStream;
struct PlayerFixtureFacts;

// Not built yet: the fixture system. No fixture exists: nothing is played or saved.
class cFixSystem
{
public:
    void Clear() {}
    // Plays the other fixtures of today in the competition where the current user's club plays today.
    void PlayRemainingFixtures() {}
    int32_t GetChecksum() const { return 0; }
    // Removes a stage's fixtures; there are none.
    void RemoveStageFixtures(const cCompStage& /*stage*/) {}
    // Whether the club has an unplayed fixture on the date; no fixture exists.
    bool HasClubFixtureOnDate(const RecordRef& /*club*/, const cDateTime& /*date*/) const { return false; }
    // The calendar days of the league on which neither club has a fixture, as raw values, while the list has
    // room; their number. Without a calendar there is none.
    int32_t FindFreeDaysForPair(const RecordRef& /*league*/, RecordRefList& /*days*/, const RecordRef& /*club*/,
                                const RecordRef& /*other*/) const
    {
        return 0;
    }
    // "FIX_SYS_HEAP" and "FIX_SYS".
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // --- Staff and the human manager
    // The kick-off of the league's first fixture; 0 without one.
    uint32_t GetFirstLeagueKickOff(const RecordRef& /*league*/) const { return 0; }
    // People: what a fixture tells of a player of a club (false: no such fixture); the club's fixtures of a
    // competition in date order, its last n league fixtures; the count listed, 0.
    bool GetPlayerFacts(const RecordRef& /*fixture*/, const RecordRef& /*player*/, const RecordRef& /*club*/,
                        PlayerFixtureFacts& /*out*/) const
    {
        return false;
    }
    int32_t ListClubFixtures(const RecordRef& /*club*/, const RecordRef& /*competition*/,
                             RecordRefList& /*out*/) const
    {
        return 0;
    }
    int32_t ListRecentLeagueFixtures(const RecordRef& /*club*/, int32_t /*n*/, RecordRefList& /*out*/) const
    {
        return 0;
    }
};
