#pragma once
// The developer dialogs' tests: a small game whose human manager runs a club of a league in play.

#include "support/test_game.h"

#include "game/clubs/club.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"

// The first club (by index) whose league has a running stage; 0 when there is none.
inline int32_t FirstLeagueClub(const cGameCore& core)
{
    for (int32_t index = 1; index <= core.clubs.GetHighestIndex(); ++index)
        if (const cClub* club = core.clubs.Get(index))
            if (const cPnPComp* league = core.compDefinitions.Find(club->GetLeagueRef());
                league != nullptr && league->GetStage() != nullptr)
                return index;
    return 0;
}

// A test game with its human manager at FirstLeagueClub.
class DevGameTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        const int32_t club = FirstLeagueClub(Core());
        ASSERT_NE(club, 0);
        ASSERT_EQ(game.JoinAsManager(club), 0);
    }

    // Runs the game on until the fixtures of the manager's club have been made (early August); its next one.
    const cFixture* AdvanceToFixtures()
    {
        const cFixSystem& fixtures = Core().compSystem.GetFixSystem();
        for (int32_t day = 0; day < 90; ++day)
        {
            if (const cFixture* next =
                    fixtures.FindNextFixture(Core().users.GetCurrentClubRef(), RecordRef()))
                return next;
            if (game.AdvanceDays(1) != 1) break;
        }
        return nullptr;
    }
};
