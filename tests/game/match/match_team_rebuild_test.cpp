// A team set up for the human manager's match takes his changed tactic again before kick-off.
#include <gtest/gtest.h>

#include <utility>

#include "game/clubs/tactics.h"
#include "game/match/live_match_fixture.h"
#include "game/people/user_manager.h"

namespace
{
TEST(MatchTeamRebuild, TheUsersTeamTakesHisChangedTacticAgainAndAnUnboundTeamRefuses)
{
    cMatchTeam unbound;
    EXPECT_EQ(unbound.Rebuild(), 0);

    TestGame game(3);
    cFixture* fixture = UserFixture(game);
    ASSERT_NE(fixture, nullptr);
    cUserManager* user = GetCurrentUserManager();
    ASSERT_NE(user, nullptr);
    cTactic* tactic = user->GetTacticSlot(user->GetTacticRef().index);
    ASSERT_NE(tactic, nullptr);
    cMatchEngine& engine = game.Core().matchEngine;
    ASSERT_TRUE(engine.StartMatch(fixture));
    cMatchTeam* own = engine.GetUserTeam();
    ASSERT_NE(own, nullptr);
    const RecordRef third = own->Player(3).GetPerson(), fourth = own->Player(4).GetPerson();
    ASSERT_NE(third, fourth);
    own->Substitution(0) = {10, third.index, fourth.index};
    std::swap(tactic->Place(3).player, tactic->Place(4).player);
    EXPECT_EQ(own->Player(3).GetPerson(), third); // nothing changes until the team is rebuilt
    EXPECT_EQ(own->Rebuild(), 1);
    // The team is set up anew from the manager's tactic (as the selection picks it): its pitch is the
    // tactic's eleven, and what the team had recorded is gone.
    for (int32_t i = 0; i < cMatchTeam::kPitchPlayers; ++i)
        EXPECT_EQ(own->Player(i).GetPerson(), tactic->Place(i).player) << i;
    EXPECT_EQ(own->GetSubstitutionCount(), 0);
    EXPECT_EQ(own->GetEngine(), &engine);
    engine.Reset();
}
} // namespace
