// A league stage (round type 1): a round-robin league or a group, with its prize money, its title-race news
// and two fixed schedules (five clubs in one round; twelve clubs over 33 rounds, then split in two halves).
#pragma once

#include <cstdint>

#include "game/competitions/comp_stage.h"

class cLeagueStage : public cCompStage
{
public:
    // The program-wide work arrays of the round robin: the rotation order and the first cycle's pairings.
    static constexpr int32_t kWorkEntries = 1000;
    static constexpr int32_t kFixedFiveClubs = 5;
    static constexpr int32_t kFixedTwelveClubs = 12;
    static constexpr int32_t kSplitRound = 33;

    cLeagueStage() { Reset(); }

    int32_t DailyUpdate(const cDateTime& date) override;
    int32_t Draw(const cCompDay& day) override;
    int32_t End(const cDateTime& today) override;
    int32_t Start(const cDateTime& today) override;
    // The name of a European group (interface texts 284..291 by the stage's node index), else the stage's
    // display name; the stage's display name is its group name.
    const char* GetGroupName() const;
    const char* GetDisplayName() const override { return GetGroupName(); }
    // The round robin (or a fixed schedule): 1 when fixtures were made, else 0.
    int32_t CreateFixtures() override;
    // The five split rounds of the twelve-club league: 1, or 0 for another club count.
    int32_t CreateSplitFixtures();

    // A season's matches of each club: (team_amount - 1) x play_amount.
    int32_t GetMatchesPerClub() const;
    // The games played of the club in row 1 of this year's table; 0 without rows. (The stage's count of
    // results entered is cCompStage::GetMatchesEntered.)
    int32_t GetMatchesPlayed() const;

private:
    int32_t CreateFiveClubFixtures(const RecordRefList& clubs, int32_t matchDays);
    int32_t CreateTwelveClubFixtures();
    // Places one pair of 1-based club list places on the n-th match day.
    void PlacePair(const RecordRefList& clubs, int32_t first, int32_t second, bool firstAtHome, int32_t matchDay,
                   uint32_t leg);
};
