/*
 * Puts the simulator's running match into a chosen state and checks how a level cup tie is
 * settled, without playing the ninety minutes. The shoot-out tests set up a tie, overwrite the
 * stored skills of keepers and takers so that the kicks go one way, and run the shoot-out. They
 * then compare the goal totals of each side with the marks left on the player slots. The last test
 * sets flags, goals and stage rules by hand and asks for the outcome after each change.
 */
#include "game/match/ham_fixture.h"

namespace
{
using S = cHAMPlayerSlot;
using T = cHAMSideTotals;

class HAMShootoutTest : public HAMTest
{
protected:
    // A cup tie set up with the given number of takers; the running match is where the shoot-out plays.
    void Start(uint32_t takers)
    {
        UseCup(takers);
        ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    }
    cHAMTeamSheet& Team(int32_t side) { return Ham().Running().teams[side]; }
    void Keeper(int32_t side, int32_t stored)
    {
        // Needs Start() first: the keeper is looked up in the running line-up, and the skills are
        // written to the player himself.
        cPlayer* p = Team(side).Slot(Team(side).FindGoalkeeper()).player.GetPlayer();
        for (int32_t skill : {1, 9, 13, 14})
            p->SetStoredSkill(skill, stored);
    }
    void Takers(int32_t side, int32_t stored)
    {
        // The keeper is a starter too, but these skill numbers don't overlap those set in
        // Keeper(), so the two calls can come in either order.
        for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
            if (cPlayer* p = Team(side).Slot(i).player.GetPlayer())
                for (int32_t skill : {8, 15})
                    p->SetStoredSkill(skill, stored);
    }
    uint32_t Goals(int32_t side) { return Ham().GetRunning().sheet.GetTotals(side).Get(T::kShootoutGoals); }
    int32_t Kicks(int32_t side, uint32_t marks)
    {
        int32_t n = 0;
        // The whole mark must match, so kKickTaken alone counts only missed kicks.
        for (const S& slot : Team(side).GetSlots())
            n += slot.Get(S::kShootout) == marks;
        return n;
    }
};
} // namespace

TEST_F(HAMShootoutTest, LevelScoresAreDecidedForTheHomeSide)
{
    struct Case
    {
        uint32_t takers;
        int32_t keepers, shooters; // stored skills: weak keepers and good takers always score
        uint32_t home, away;
        int32_t homeKicks, awayKicks, awayScored;
    } cases[] = {
        {5, 1, 127, 5, 3, 5, 5, 3}, // 5-5: the fifth away kick is recorded missed, then one more taken back
        {4, 1, 127, 4, 3, 4, 4, 3}, // 4-4 after four rounds: 4-3
        {3, 1, 127, 3, 2, 3, 3, 2}, // three takers play three rounds at most
        {5, 127, 1, 1, 0, 5, 5, 0}, // 0-0: the home side's last taker is recorded scoring
    };
    for (const Case& c : cases)
    {
        // Tells the rows apart in a failure: 501, 401, 301 and 627.
        SCOPED_TRACE(c.takers * 100 + c.keepers);
        Start(c.takers);
        for (int32_t side = 0; side < 2; ++side)
        {
            Keeper(side, c.keepers);
            Takers(side, c.shooters);
        }
        Ham().PenaltyShootout();
        EXPECT_EQ(Goals(0), c.home);
        EXPECT_EQ(Goals(1), c.away);
        EXPECT_EQ(Kicks(0, S::kKickTaken) + Kicks(0, S::kKickTaken | S::kKickScored), c.homeKicks);
        // A goal taken back still counts as a kick: in the first row five away kicks are three
        // scored and two missed.
        EXPECT_EQ(Kicks(1, S::kKickTaken) + Kicks(1, S::kKickTaken | S::kKickScored), c.awayKicks);
        EXPECT_EQ(Kicks(1, S::kKickTaken | S::kKickScored), c.awayScored);
        EXPECT_EQ(Kicks(0, S::kKickTaken | S::kKickScored), static_cast<int32_t>(c.home));
    }
}

TEST_F(HAMShootoutTest, ThreeNilAfterThreeRoundsEndsIt)
{
    Start(5);
    Keeper(0, 127);
    Takers(1, 1);
    Keeper(1, 1);
    Takers(0, 127);
    Ham().PenaltyShootout();
    // At 3-0 the away side has two kicks left and can't draw level.
    EXPECT_EQ(Goals(0), 3u);
    EXPECT_EQ(Goals(1), 0u);
    EXPECT_EQ(Kicks(0, S::kKickTaken | S::kKickScored), 3);
    EXPECT_EQ(Kicks(1, S::kKickTaken), 3);
}

TEST_F(HAMTest, OutcomeFollowsTheStageRulesAndNeverAsksForExtraTimeTwice)
{
    UseCup();
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    cHAMSide& s = Ham().Running();
    EXPECT_EQ(Ham().GetOutcome(), cHAM::kBeforeFullTime);
    s.flags = cHAMSide::kFullTime;
    EXPECT_EQ(Ham().GetOutcome(), cHAM::kExtraTime);
    s.flags |= cHAMSide::kExtraTime;
    EXPECT_EQ(Ham().GetOutcome(), cHAM::kPenalties);
    s.sheet.GetTotals(0).Set(T::kGoals, 1);
    EXPECT_EQ(Ham().GetOutcome(), cHAM::kFinished);

    // The flags still say extra time was played; only the rules and the score change, so 0-0 now
    // leads to a replay.
    stage.SetRules(Rules(2), MatchRules(false, 0, true));
    s.sheet.GetTotals(0).Set(T::kGoals, 0);
    EXPECT_EQ(Ham().GetOutcome(), cHAM::kReplay);
}
