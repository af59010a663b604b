// The staged moments of the real-time match on a small scene (two squads of the test game on the pitch): the
// kick-off line-up and pass, the walk off, the goal's pause, the cards and injuries and the extra-time break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/match/match_phases.h"
#include "game/match/phase_scene.h"

namespace
{
constexpr float kCircle = 1666.67f;
const Vector3f kCentre{5500.0f, 0.0f, 8500.0f};

struct KickOffTest : PhaseScene
{
    // Runs one step of the phase's handlers over both teams, the ball and its roles as they stand.
    void Play(int32_t phase, int32_t period = 4) { Next(phase, period); }
    // Judges where the run ends, not where it starts. The halfway line z 8500 belongs to both
    // halves, so a kicker on the centre spot passes whichever way his team attacks.
    bool InOwnHalf(const cMatchPlayer& p)
    {
        const Vector3f at = p.GetRunEnd();
        const bool xIn = at.x >= 0.0f && at.x <= 11000.0f;
        return xIn && (p.AttacksUp() ? at.z >= 0.0f && at.z <= 8500.0f : at.z >= 8500.0f && at.z <= 17000.0f);
    }
};

// Players off the pitch are skipped and the next slots in the order move up: with 8 and 9 off, the
// pair is 10 and 6.
TEST_F(KickOffTest, ThePairIsTheFirstTwoActivePlayersInTheSlotOrderEightNineTenSixFiveSeven)
{
    struct Case
    {
        std::vector<int32_t> off;
        int32_t first, second;
    };
    const Case cases[] = {{{}, 8, 9}, {{8, 9}, 10, 6}, {{8}, 9, 10}, {{8, 9, 10, 6}, 5, 7}};
    for (const Case& c : cases)
    {
        // The cases share one team, so the players taken off by the case before must come back
        // first.
        for (int32_t slot = 0; slot < 11; ++slot)
            Player(0, slot).SetStatsWord2Flag(cMatchPlayer::kOffPitch, false);
        for (int32_t slot : c.off)
            Player(0, slot).SetStatsWord2Flag(cMatchPlayer::kOffPitch, true);
        cMatchPlayer* pair[2];
        MatchPhase::FindKickOffPair(Team(0), pair);
        EXPECT_EQ(pair[0], &Player(0, c.first)) << c.first;
        EXPECT_EQ(pair[1], &Player(0, c.second)) << c.second;
    }
    // Slots 0 and 1 are not in the order, so with only these two left there is no first kicker and
    // the entry is null.
    SendOffAllBut({0, 1}, {0});
    cMatchPlayer* pair[2];
    MatchPhase::FindKickOffPair(Team(0), pair);
    EXPECT_EQ(pair[0], nullptr);
}

TEST_F(KickOffTest, TheKickersHoldTheBallOnTheSpotAndNobodyOfTheOtherSideStandsInTheCircle)
{
    // Both ends and both kicking sides; the restart side names the side that does not kick off.
    for (int32_t ends = 0; ends < 2; ++ends)
        for (int32_t restart = 0; restart < 2; ++restart)
        {
            SCOPED_TRACE(testing::Message() << "ends " << ends << " restart side " << restart);
            // A seed of its own for each of the four combinations, 1000 to 1003, keeps a failing
            // one repeatable.
            SetRandomSeed(1000 + ends * 2 + restart);
            engine.endsFlag = ends;
            engine.restartSide = restart;
            // Drops the holder left by the combination before, so the holder checked below comes
            // from this line-up.
            engine.ClearBallPlayers();
            Play(1, 2);
            const int32_t kicking = 1 - restart;
            cMatchPlayer* pair[2];
            MatchPhase::FindKickOffPair(Team(kicking), pair);
            // The second of the pair stands on the spot with the ball; the first waits 250 away
            // from him.
            EXPECT_EQ(engine.GetHolder(), pair[1]);
            EXPECT_EQ(Ball().target, kCentre);
            EXPECT_EQ(pair[1]->GetRunEnd(), kCentre);
            if (pair[0]->GetFormationCell().column != 5)
            {
                EXPECT_EQ(GroundDistance(pair[0]->GetRunEnd(), kCentre), 250.0f);
            }
            for (int32_t slot = 0; slot < 11; ++slot)
            {
                const cMatchPlayer& p = Player(1 - kicking, slot);
                // The 0.01 leaves room for rounding when a player stands right on the circle's
                // edge.
                EXPECT_GE(GroundDistance(p.GetRunEnd(), kCentre), kCircle - 0.01f) << slot;
                EXPECT_TRUE(InOwnHalf(p)) << slot;
                // The kicking side is held only to its own half, because its pair has to stand
                // inside the circle.
                EXPECT_TRUE(InOwnHalf(Player(kicking, slot))) << slot;
                // At a half's kick-off the teams walk on from the halfway touchline.
                EXPECT_EQ(p.GetRunStart().x, 0.0f);
                EXPECT_EQ(p.GetRunStart().z, 8500.0f);
            }
            // The period moves on when the slowest player has arrived.
            EXPECT_FLOAT_EQ(engine.LiveStep().periodTarget, 1000.0f + engine.LiveStep().phaseDuration);
        }
}

TEST_F(KickOffTest, TheKickOffPassGoesFromTheSpotToTheNearestTeamMate)
{
    // Restart side 1 means that team 0 kicks off, which is why the receiver is looked up in team 0
    // below.
    engine.restartSide = 1;
    Play(1, 4);
    cMatchPlayer* kicker = engine.GetHolder();
    ASSERT_NE(kicker, nullptr);
    int32_t slot = 0;
    float d = 0.0f;
    // The nearest team-mate is asked for before the pass is played, since that step may move the
    // players and change the answer.
    ASSERT_EQ(kicker->FindNearestTeamMates(&slot, &d, 1), 1);
    Play(3, 4);
    EXPECT_EQ(engine.GetPassTarget(), &Player(0, slot));
    EXPECT_EQ(Ball().start, kCentre);
    // Compared with the end of the receiver's run, so it also holds when he moves to meet the
    // ball.
    EXPECT_EQ(Ball().target, Player(0, slot).GetRunEnd());
    EXPECT_GE(engine.LiveStep().phaseDuration, 10.0f);
    EXPECT_EQ(Ball().decay, engine.LiveStep().phaseDuration);
}

TEST_F(KickOffTest, AtTheWhistlesEveryoneWalksToTheHalfwayTouchline)
{
    Play(4, 6);
    float slowest = 0.0f;
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < 11; ++slot)
        {
            EXPECT_EQ(Player(t, slot).GetRunEnd().x, 0.0f);
            EXPECT_EQ(Player(t, slot).GetRunEnd().z, 8500.0f);
            slowest = std::max(slowest, Player(t, slot).GetRunTime());
        }
    // The step lasts exactly as long as the longest of all the runs, keepers included, so nobody
    // is cut short on his way.
    EXPECT_FLOAT_EQ(engine.LiveStep().phaseDuration, slowest);
    EXPECT_FLOAT_EQ(engine.LiveStep().periodTarget, 1000.0f + slowest);
}

TEST_F(KickOffTest, AGoalsPauseKeepsOnlyTheShooterAndACautionKeepsTheBallWithItsHolder)
{
    engine.ClearBallPlayers();
    // The ball lies 100 beyond the goal line at z 17000, as after a goal.
    engine.PlaceBall({5500.0f, 0.0f, 17100.0f});
    engine.SetShooter(&Player(0, 9));
    engine.SetFouled(&Player(0, 8));
    engine.SetOffender(&Player(1, 3));
    Play(61);
    EXPECT_EQ(engine.LiveStep().phaseDuration, 50.0f);
    EXPECT_EQ(engine.GetShooter(), &Player(0, 9));
    EXPECT_EQ(engine.GetFouled(), nullptr);
    EXPECT_EQ(engine.GetOffender(), nullptr);
    EXPECT_EQ(Ball().decay, 50.0f);

    // Clears the shooter kept by the goal's pause before the caution is set up with other players.
    engine.ClearBallPlayers();
    engine.SetHolder(&Player(1, 6));
    engine.SetFouled(&Player(1, 6));
    engine.SetOffender(&Player(0, 3));
    // Player 2 has no part in the caution; his run's end must be the same after the step.
    const Vector3f before = Player(0, 2).GetRunEnd();
    Play(64);
    EXPECT_EQ(engine.LiveStep().phaseDuration, 5.0f);
    EXPECT_EQ(engine.GetHolder(), &Player(1, 6));
    EXPECT_EQ(Ball().side, 1);
    EXPECT_EQ(engine.GetOffender(), &Player(0, 3));
    EXPECT_EQ(Player(0, 2).GetRunEnd(), before) << "everybody stands still for the card";
}

// Phase 65 takes the offender off and phase 66 the fouled player. Both walk to the halfway
// touchline, and the off-pitch flag then keeps them out of the search for team-mates.
TEST_F(KickOffTest, ASentOffOrInjuredPlayerWalksOffAndIsNeverChosenAgain)
{
    struct Case
    {
        int32_t phase;
        bool offender;
    };
    for (const Case c : {Case{65, true}, Case{66, false}})
    {
        cMatchPlayer& leaving = Player(1, 4);
        // The first case leaves this same player off the pitch, so he is brought back before the
        // second.
        leaving.SetStatsWord2Flag(cMatchPlayer::kOffPitch, false);
        Place(1, 4, {5000.0f, 0.0f, 3000.0f});
        engine.ClearBallPlayers();
        if (c.offender)
            engine.SetOffender(&leaving);
        else
            engine.SetFouled(&leaving);
        const Vector3f still = Player(1, 5).GetRunEnd();
        Play(c.phase);
        EXPECT_EQ(leaving.GetRunEnd(), (Vector3f{0.0f, 0.0f, 8500.0f})) << c.phase;
        EXPECT_TRUE(leaving.HasStatsWord2Flag(cMatchPlayer::kOffPitch));
        EXPECT_EQ(Player(1, 5).GetRunEnd(), still);
        int32_t slots[11];
        // Asks for all ten possible team-mates without their distances; only the first n slots are
        // filled and may be read.
        const int32_t n = Player(1, 5).FindNearestTeamMates(slots, nullptr, 10);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_NE(slots[i], 4);
    }
}

TEST_F(KickOffTest, InAnExtraTimeBreakEachClubGathersAtItsOwnPointAndThePeriodWaitsForTheSlowest)
{
    const Vector3f first = MatchPhase::GatheringPoint(engine, 0);
    const Vector3f second = MatchPhase::GatheringPoint(engine, 1);
    EXPECT_EQ(first, MatchPhase::GatheringPoint(engine, 0)) << "the same club always gathers at one point";
    // The centre spot satisfies the same sum, 5500 + 8500 = 14000, so both points lie on one
    // slanting line through it, the first club's on the low x side and the second's on the high x
    // side.
    EXPECT_EQ(first.x + first.z, 14000.0f);
    EXPECT_EQ(second.x + second.z, 14000.0f);
    EXPECT_LE(first.x, 5500.0f);
    EXPECT_GE(second.x, 5500.0f);

    Play(68, 15);
    float slowest = 0.0f;
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < 11; ++slot)
        {
            const cMatchPlayer& p = Player(t, slot);
            const Vector3f point = t == 0 ? first : second;
            // The players spread around their point, so each run's end is only held to within 1000
            // of it on either axis.
            EXPECT_LT(std::fabs(p.GetRunEnd().x - point.x), 1000.0f);
            EXPECT_LT(std::fabs(p.GetRunEnd().z - point.z), 1000.0f);
            slowest = std::max(slowest, p.GetRunTime());
        }
    // The step grows by the run and 50 whenever a run outlasts it.
    const float step = engine.LiveStep().phaseDuration;
    // Only a range can be checked: once a run of 100 has made the step 150, a run of 140 no longer
    // outlasts it, and the step stays 10 above the slowest instead of 50.
    EXPECT_GE(step, slowest);
    EXPECT_LE(step, slowest + 50.0f);
    EXPECT_FLOAT_EQ(engine.LiveStep().periodTarget, 1000.0f + step);
}

TEST_F(KickOffTest, AFormationCellTurnsWithTheEnds)
{
    cMatchPlayer& p = Player(0, 4);
    engine.endsFlag = 0;
    const PitchCell first = p.GetFormationCell();
    engine.endsFlag = 1;
    EXPECT_EQ(p.GetFormationCell(), first.Mirrored());
    // Turning back must give the first cell again, so the cell follows the flag as it stands at
    // each call.
    engine.endsFlag = 0;
    EXPECT_EQ(p.GetFormationCell(), first);
}

TEST_F(KickOffTest, AFallbackRunsTheOtherPhasesHandlerAndAnUnknownPhaseLeavesTheBallAtRest)
{
    // The step starts in phase 45 with no length, so the phase 67 and the length 5 seen afterwards
    // come from the fallback.
    SetStep(45, 0, 0, 1000, 4);
    EXPECT_EQ(MatchPhase::FallBack(Player(0, 3), 67), 0);
    EXPECT_EQ(engine.LiveStep().phase, 67);
    EXPECT_EQ(engine.LiveStep().phaseDuration, 5.0f);

    engine.PlaceBall({3000.0f, 0.0f, 4000.0f});
    // Moves the target 500 away from where the ball was placed, so start and target can be told
    // apart: afterwards the start is the old target, x 3500, and the target is x 3000.
    Ball().target = {3500.0f, 0.0f, 4000.0f};
    EXPECT_EQ(MatchPhase::FallBack(Player(0, 3), 0), 0);
    EXPECT_EQ(Ball().start, (Vector3f{3500.0f, 0.0f, 4000.0f}));
    EXPECT_EQ(Ball().target, (Vector3f{3000.0f, 0.0f, 4000.0f}));
    // This player was never set up in a team, and the fallback answers -1 for him instead of 0.
    cMatchPlayer loose;
    EXPECT_EQ(MatchPhase::FallBack(loose, 67), -1);
}
} // namespace

namespace
{
TEST_F(KickOffTest, ACommentaryLineIsTheTypesOwnTemplateAndATypeWithoutAGeneratorKeepsTheLastLine)
{
    const RecordRef player = Player(0, 3).GetPerson();
    const RecordRef coach = Team(0).GetClub()->Personnel().GetCoachRef();
    // Type 1221's generator draws among the templates 1221 to 1225; the line is always template 1221's.
    for (int i = 0; i < 10; ++i)
    {
        // Repeated because the generator draws at random; a single call could give the right line
        // by chance.
        engine.SetCommentary(1221, coach, player);
        ASSERT_TRUE(engine.HasCommentary());
        EXPECT_EQ(engine.GetCommentaryText(), "A good move down the wing.");
    }
    // A copy of the text, so that it can be compared after the next call.
    const std::string line = engine.GetCommentaryText();
    EXPECT_EQ(engine.GetCommentarySecond(), player);

    // Type 1222 has no generator, so type and text stay those of 1221, while the second reference
    // changes from the player to the coach.
    engine.SetCommentary(1222, RecordRef(), coach);
    EXPECT_EQ(engine.GetCommentaryType(), 1221);
    EXPECT_EQ(engine.GetCommentaryText(), line);
    EXPECT_EQ(engine.GetCommentarySecond(), coach) << "only the references change";
}
} // namespace
