// The human manager joining and leaving a club: what he takes on from it and what the human side leaves
// behind.
#include <gtest/gtest.h>

#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/lineup.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "support/test_game.h"

namespace
{
const RecordRef kClubRef(1, kKindClub);

class UserClubTest : public TestGameTest
{
protected:
    void SetUp() override { ASSERT_EQ(game.JoinAsManager(kClubRef.index), 0); }

    cUserManager& User() const { return *Core().users.GetCurrentUser(); }
    cClub& Club() const { return *kClubRef.GetClub(); }
};

TEST_F(UserClubTest, HeTakesTheClubsTransferBudgetWhenHeJoinsAndWhenHisJobSecurityIsReviewed)
{
    ASSERT_GT(Club().GetTransferBudget(), 0);
    EXPECT_EQ(User().GetTransferBudget(), Club().GetTransferBudget());
    User().SetTransferBudget(5);
    User().UpdateJobSecurity();
    EXPECT_EQ(User().GetTransferBudget(), Club().GetTransferBudget());
}

TEST_F(UserClubTest, JoiningPointsTheScreensAtHisClubAndPicksHisTeam)
{
    EXPECT_EQ(g_ScreenClubRef, kClubRef);
    const cLineup* lineup = Club().GetLineup();
    ASSERT_NE(lineup, nullptr);
    // The club plays his own current slot, filled from the squad.
    EXPECT_EQ(lineup->GetTactic(), User().GetTacticSlot(User().GetTacticRef().index));
    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
        EXPECT_TRUE(Club().Personnel().GetSquad().Contains(lineup->GetTactic()->Place(p).player)) << p;
}

TEST_F(UserClubTest, TheBoardReviewsTwoDaysAfterHeJoinsAMatchSeasonUnderWay)
{
    cPnPComp* league = Club().GetLeagueRef().GetLeague();
    ASSERT_NE(league, nullptr);
    const uint32_t now = Core().clock.GetTime();
    // The new game's league has its 38 match days ahead.
    const struct
    {
        uint32_t start;
        int32_t countdown;
    } cases[] = {
        {0, -1},                    // the season is not dated yet
        {now + 10081, -1},          // more than a week before it starts
        {now + 10080, 2},           // a week before
        {now - 100 * 1440, 2},      // under way, with 15 match days or more to play
    };
    for (const auto& c : cases)
    {
        league->SetSeasonDates(c.start, league->GetSeasonEnd());
        User().OnJoinClub(kClubRef);
        EXPECT_EQ(User().GetBoardReviewCountdown(), c.countdown) << c.start;
    }
}

TEST_F(UserClubTest, LeavingEndsThePlayersContractsAndHisOwnAndForgetsTheValuations)
{
    cContractList& contracts = Core().contracts;
    const RecordRefList& squad = Club().Personnel().GetSquad();
    ASSERT_GT(squad.GetLength(), 1);
    const RecordRef first = squad.Get(0), second = squad.Get(1);
    ASSERT_NE(contracts.FindPersonContract(kClubRef, first), nullptr);
    ASSERT_NE(contracts.FindPersonContract(kClubRef, User().GetRef()), nullptr);
    first.GetPlayer()->Fields().valuation = 123456;
    User().SetFlagsA(User().GetFlagsA() | cUserManager::kInCompetitionAtJoin);
    User().SetBoardReviewCountdown(2);

    User().SetClub(RecordRef());
    EXPECT_EQ(contracts.FindPersonContract(kClubRef, first), nullptr);
    EXPECT_EQ(contracts.FindPersonContract(kClubRef, second), nullptr);
    PlayerContractInfo info;
    EXPECT_FALSE(contracts.FindPlayerContract(first, info));
    EXPECT_EQ(contracts.FindPersonContract(kClubRef, User().GetRef()), nullptr);
    EXPECT_EQ(first.GetPlayer()->Fields().valuation, -1);
    EXPECT_EQ(User().GetFlagsA() & cUserManager::kInCompetitionAtJoin, 0u);
    EXPECT_EQ(User().GetBoardReviewCountdown(), -1);
    EXPECT_FALSE(Club().IsHumanManaged());
}
} // namespace
