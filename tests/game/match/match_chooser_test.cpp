// The engine's period states and clock, the phase chooser, the player step and the phase table, each on a
// small scene of the real-time match (two squads of the test game on the pitch).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "game/competitions/comp_stage.h"
#include "game/match/match_fixture.h"
#include "game/match/match_phases.h"

namespace
{
// A cup stage of one leg: extra time and penalties by request.
uint32_t CupMatchRules(bool extraTime, bool penalties)
{
    // Bit 2 asks for extra time and bit 7 for penalties, while bit 4 is set in every case. Both
    // requests together give 4 + 16 + 128 = 148, and neither gives 16.
    return (extraTime ? 1u : 0u) << 2 | 1u << 4 | (penalties ? 1u : 0u) << 7;
}

// Scene helpers on top of MatchTest. They write straight into the live step and the current ball
// state, so a test can put the engine in front of one decision and call just that decision.
struct EngineTest : MatchTest
{
    // The fixture keeps a pointer to this stage, so a test that sets it has to take it out again
    // before the stage is destroyed.
    cCompStage stage;

    cBallState& Ball() { return engine.GetBall().Current(); }
    int32_t Phase() { return engine.LiveStep().phase; }
    void Score(int32_t t, int32_t goals)
    {
        // Goals go through RecordGoal, the way play records them, so the engine finds the score
        // where it normally looks for it.
        for (int32_t g = 0; g < goals; ++g)
            Team(t).RecordGoal(&Player(t, 9), false);
    }
    // The ball at rest at a point with a holder (or none).
    void HoldBall(cMatchPlayer* holder, const Vector3f& at)
    {
        // The old ball players are cleared first, so that passing no holder really leaves the ball
        // loose. A holder is then moved onto the ball, as his position and the ball's must agree.
        engine.ClearBallPlayers();
        engine.PlaceBall(at);
        engine.SetHolder(holder);
        if (holder) Place(engine.SideOf(holder), holder->GetSlot(), at);
    }
    // Every outfield player stands far from the point but the listed ones.
    void ClearAround(const Vector3f& at)
    {
        // Slots 1 to 10 of both teams go to the opposite side and end of the pitch, so the men a
        // scene needs must be placed afterwards. For a point at x 500, z 13000, slot 4 lands at x
        // 10500, z 504. The slot number in z keeps team mates from standing on one spot.
        for (int32_t t = 0; t < 2; ++t)
            for (int32_t slot = 1; slot < 11; ++slot)
                Place(t, slot, {at.x < 5500 ? 10500.0f : 500.0f, 0, at.z < 8500 ? 16500.0f - slot : 500.0f + slot});
    }
};

// From state 11 a level score leads into extra time (14 to 25) if the stage has it, then to the
// shoot-out (27) if it has penalties. A decided score, or a stage with neither, goes through 12 to
// the end at 13. Flag 0x2 marks extra time and 0x4 penalties.
TEST_F(EngineTest, PeriodsAfterNormalTimeFollowTheStageRulesAndTheScore)
{
    struct Case
    {
        bool extraTime, penalties;
        int32_t home, away;
        std::vector<int32_t> states; // entered from the second half's added time
        uint16_t flags;
    };
    const Case cases[] = {
        {true, true, 1, 1, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 13}, 0x6},
        {true, false, 0, 0, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 12, 13}, 0x2},
        {false, true, 2, 2, {27, 13}, 0x4},
        {true, true, 2, 1, {12, 13}, 0},
        {false, false, 0, 0, {12, 13}, 0},
    };
    for (const Case& c : cases)
    {
        // A fresh set-up for each case, since goals and flags of the case before would change the
        // path.
        MatchTest::SetUp();
        ASSERT_TRUE(stage.SetRules(0, CupMatchRules(c.extraTime, c.penalties)));
        fixture.SetStage(&stage);
        Score(0, c.home);
        Score(1, c.away);
        engine.LiveStep().periodState = 11;
        std::vector<int32_t> states;
        // The longest path has 14 states, so the limit of 20 only stops a chain that never reaches
        // 13.
        while (states.size() < 20 && engine.LiveStep().periodState != 13)
            states.push_back(engine.NextPeriod());
        EXPECT_EQ(states, c.states) << c.extraTime << c.penalties << c.home << c.away;
        EXPECT_EQ(engine.GetFlags() & 0x6, c.flags);
    }
    fixture.SetStage(nullptr);
}

// NextPeriod enters the next state and writes the clock value at which it ends. The halves end at
// 67500 and 135000, which is 45 and 90 minutes of 1500 units.
TEST_F(EngineTest, StoppagesAreDrawnOnceWithinTheirRangesAndTheTargetsFollowThePeriodTable)
{
    for (uint32_t seed : {1u, 77u, 123456u, 2000000000u})
    {
        engine.Reset();
        engine.BindFixture(&fixture);
        engine.SetAdvancing(true);
        SetRandomSeed(seed);
        engine.SetClock(1234.0f);
        engine.LiveStep().periodState = 1;
        std::vector<float> targets;
        // States 2 to 11 fill the list in order, so targets[i] belongs to state i + 2: targets[3]
        // is the added time of the first half and targets[9] that of the second. Both lie from one
        // minute to just under four past the half.
        for (int32_t state = 2; state <= 11; ++state)
        {
            ASSERT_EQ(engine.NextPeriod(), state);
            targets.push_back(engine.LiveStep().periodTarget);
        }
        EXPECT_EQ(targets[0], 1234.0f); // kick-off: the current clock
        EXPECT_EQ(targets[1], 50.0f);
        EXPECT_EQ(targets[2], 67500.0f);
        EXPECT_GE(targets[3] - 67500.0f, 1500.0f);
        EXPECT_LT(targets[3] - 67500.0f, 6000.0f);
        EXPECT_EQ(targets[7], 67550.0f);
        EXPECT_EQ(targets[8], 135000.0f);
        EXPECT_GE(targets[9] - 135000.0f, 1500.0f);
        EXPECT_LT(targets[9] - 135000.0f, 6000.0f);
        // A second entry keeps the stoppage drawn.
        const float first = engine.GetStoppage(0);
        engine.LiveStep().periodState = 4;
        engine.NextPeriod();
        EXPECT_EQ(engine.GetStoppage(0), first);

        // Leaving state 18 enters the added time after 105 minutes (157500), whose stoppage is
        // drawn below one minute.
        engine.LiveStep().periodState = 18;
        engine.NextPeriod();
        EXPECT_GE(engine.LiveStep().periodTarget, 157500.0f);
        EXPECT_LT(engine.LiveStep().periodTarget, 157500.0f + 1500.0f);
    }
}

// The minute is the full minutes on the clock plus one, held at the end of the period: 44 * 1500
// shows 45, and 47 * 1500 in state 5 still shows 45. The cap follows the state and not the clock.
TEST_F(EngineTest, TheDisplayMinuteIsCappedByThePeriod)
{
    struct Case
    {
        int32_t state;
        float clock;
        int32_t minute;
    };
    const Case cases[] = {
        {4, 0.0f, 1},          {4, 44 * 1500.0f, 45},  {5, 47 * 1500.0f, 45},    {6, 49 * 1500.0f, 45},
        {10, 89 * 1500.0f, 90}, {11, 93 * 1500.0f, 90}, {12, 95 * 1500.0f, 90},   {18, 104 * 1500.0f, 105},
        {19, 106 * 1500.0f, 105}, {20, 106 * 1500.0f, 105}, {25, 122 * 1500.0f, 120}, {27, 200 * 1500.0f, 120},
    };
    for (const Case& c : cases)
    {
        SetStep(10, 0, 0, c.clock, c.state);
        EXPECT_EQ(engine.GetDisplayMinute(), c.minute) << c.state << " " << c.clock;
    }
    SetStep(10, 0, 0, 200 * 1500.0f, 27);
    EXPECT_EQ(engine.GetMatchMinute(), 120);
}

TEST_F(EngineTest, TheHalfTimeBreakSwapsEndsAndTheNextKickOffGoesToTheOtherSide)
{
    engine.LiveStep().periodState = 7;
    engine.LiveStep().periodTarget = 67500.0f;
    engine.SetClock(67500.0f);
    engine.UpdatePeriod();
    EXPECT_EQ(engine.LiveStep().periodState, 7) << "the break ends only once the clock has passed it";
    engine.SetClock(70000.0f);
    engine.UpdatePeriod();
    EXPECT_EQ(engine.LiveStep().periodState, 8);
    // The clock had run 2500 units past the break. It is set back to the target, so the second
    // half starts on exactly 45 minutes, and the phase start moves with it.
    EXPECT_EQ(engine.GetClock(), 67500.0f);
    EXPECT_EQ(engine.LiveStep().phaseStart, 67500.0f);
    EXPECT_EQ(engine.endsFlag, 1);
    EXPECT_EQ(engine.kickOffFlag, 1);
    EXPECT_EQ(engine.restartSide, 0);
    EXPECT_EQ(engine.GetRunState(), cMatchEngine::kRunPlaying);
    EXPECT_TRUE(Team(1).MatchesSideFlag());
}

// The state to return to is noted only when play is interrupted. If moving between the two pause
// states overwrote it, Resume would lead back into a pause.
TEST_F(EngineTest, APauseRemembersTheStateItInterruptsAndResumeReturnsToIt)
{
    engine.SetRunState(cMatchEngine::kRunPlaying);
    engine.SetRunState(cMatchEngine::kRunPauseRequested);
    engine.SetRunState(cMatchEngine::kRunPaused);
    engine.SetRunState(cMatchEngine::kRunPauseRequested);
    EXPECT_EQ(engine.GetPreviousRunState(), cMatchEngine::kRunPlaying);
    engine.Resume();
    EXPECT_EQ(engine.GetRunState(), cMatchEngine::kRunPlaying);
}

// The period state comes before the phase: in state 3 no phase is a dead ball, in state 7 every
// phase is, and in state 4 the list decides.
TEST_F(EngineTest, DeadBallsAreTheRestartFamiliesOutsideTheOpeningStates)
{
    const std::vector<int32_t> dead = {1,  2,  3,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                       19, 20, 24, 25, 29, 30, 34, 35, 39, 40, 41, 42, 43};
    for (int32_t phase = 0; phase < cMatchEngine::kPhaseCount; ++phase)
    {
        SetStep(phase, 0, 0, 0, 4);
        const bool expected = std::find(dead.begin(), dead.end(), phase) != dead.end();
        EXPECT_EQ(engine.IsDeadBall(), expected) << phase;
        SetStep(phase, 0, 0, 0, 3);
        EXPECT_FALSE(engine.IsDeadBall()) << phase;
        SetStep(phase, 0, 0, 0, 7);
        EXPECT_TRUE(engine.IsDeadBall()) << phase;
    }
}

// The shoot-out is over once the trailing side's goals plus its kicks left cannot reach the
// leader. After five kicks each it is over when the sides have kicked equally often and the scores
// differ.
TEST_F(EngineTest, TheShootOutIsDecidedWhenTheTrailingSideCannotCatchUp)
{
    struct Case
    {
        const char* kicks; // one character per kick in order, first team first: 1 scored, 0 missed
        bool decided;
    };
    const Case cases[] = {
        {"10101010", true},     // 4-0 after four each: one kick left cannot catch up
        {"1010101", true},      // 4-0 after four and three: two kicks left
        {"110000", false},      // 1-1 after three each
        {"111111111", false},   // 5-4 with the second side's fifth kick to come
        {"1111111101", true},   // 4-5 after five each
        {"1111111110", true},   // 5-4 after five each
        {"111111111111", false}, // 6-6
        {"111111111110", true},  // sudden death: 6-5 after six each
        {"11111111111", false},  // 6-5 with the second side still to kick
    };
    for (const Case& c : cases)
    {
        engine.Reset();
        engine.BindFixture(&fixture);
        // Reset is followed by a new Bind for both teams, since the kicks are recorded through
        // them.
        for (int32_t t = 0; t < 2; ++t)
            Team(t).Bind(&engine);
        // The sides take turns, so an even position in the string is a kick of the first team.
        for (int32_t i = 0; c.kicks[i]; ++i)
            engine.RecordShootOutKick(i % 2, c.kicks[i] == '1');
        EXPECT_EQ(engine.IsShootOutDecided(), c.decided) << c.kicks;
    }
}

// Bits 24 to 26 count the kicks and bits 27 to 31 hold one goal bit per kick. A goal and a miss
// give count 2 with only bit 27 set, and the lower 24 bits, which serve other uses, must stay as
// they were.
TEST_F(EngineTest, TheTeamsStateWordCountsShootOutKicksAndTheirGoals)
{
    const uint32_t before = Team(0).GetStateWord();
    Team(0).SetShootOutGoal(0, 1);
    Team(0).CountShootOutKick();
    Team(0).SetShootOutGoal(1, 0);
    Team(0).CountShootOutKick();
    Team(0).SetShootOutGoal(5, 1); // past the five bits: nothing
    const uint32_t word = Team(0).GetStateWord();
    EXPECT_EQ((word >> 24) & 7, 2u);
    EXPECT_EQ(word >> 27, 1u);
    EXPECT_EQ(word & 0xFFFFFF, before & 0xFFFFFF);
    // Two kicks and six more make 8, which does not fit in three bits and reads as 0.
    for (int32_t i = 0; i < 6; ++i)
        Team(0).CountShootOutKick();
    EXPECT_EQ((Team(0).GetStateWord() >> 24) & 7, 0u) << "the count wraps within its three bits";
}

// These points fit a rise of one for every three steps from 72: index 188 is 38 full steps on,
// giving 11 + 38 = 49, and 189 reaches 50. Indexes outside the table take the nearest end.
TEST_F(EngineTest, TheDuelTableRisesFromTenToFiftyAndItsIndexStaysInRange)
{
    EXPECT_EQ(DuelChance(0), 10);
    EXPECT_EQ(DuelChance(71), 10);
    EXPECT_EQ(DuelChance(72), 11);
    EXPECT_EQ(DuelChance(75), 12);
    EXPECT_EQ(DuelChance(188), 49);
    EXPECT_EQ(DuelChance(189), 50);
    EXPECT_EQ(DuelChance(199), 50);
    EXPECT_EQ(DuelChance(-40), 10);
    EXPECT_EQ(DuelChance(500), 50);
}

// Code 1 is the touchline, 2 the goal line and 3 a goal. For code 2 the side that last had the
// ball and the end it crossed decide: the first team over z = 17000 gives a goal kick (6), the
// second team over the same line a corner (14).
TEST_F(EngineTest, TheBallOutOfPlayGivesAThrowInAGoalAGoalKickOrACorner)
{
    struct Case
    {
        int32_t code;
        int32_t lastSide;
        float z; // where the ball crossed
        int32_t phase;
    };
    // With the ends flag 0 the first team attacks toward z = 17000.
    const Case cases[] = {
        {1, 0, 9000.0f, 11},  {3, 0, 17000.0f, 61}, {2, 0, 17000.0f, 6},
        {2, 1, 17000.0f, 14}, {2, 1, 0.0f, 6},      {2, 0, 0.0f, 14},
    };
    for (const Case& c : cases)
    {
        SetStep(45, 0, 0, 1000, 4);
        HoldBall(nullptr, {2000.0f, 0.0f, c.z});
        Ball().side = c.lastSide;
        engine.SetOutOfPlay(c.code);
        engine.ChooseNextPhase();
        EXPECT_EQ(Phase(), c.phase) << c.code << " " << c.lastSide << " " << c.z;
        if (c.phase == 14)
        {
            EXPECT_EQ(Ball().target.z, c.z) << "the ball lies at the corner";
        }
    }
    // Inside a restart family the code is left for the restart.
    SetStep(12, 0, 0, 1000, 4);
    HoldBall(&Player(0, 3), {0.0f, 0.0f, 9000.0f});
    engine.SetOutOfPlay(1);
    engine.ChooseNextPhase();
    EXPECT_EQ(Phase(), 13);
}

// A shot that went in leads to the goal phase 61 and from there to the kick-off 1, while the
// misses 57 and 58 lead to the goal kick 6. A pass or flight that nobody took becomes the loose
// ball 53.
TEST_F(EngineTest, WithoutAHolderTheChooserRestartsAfterShotsAndGoals)
{
    struct Case
    {
        int32_t from, to;
    };
    for (const Case& c : {Case{55, 61}, Case{57, 6}, Case{58, 6}, Case{61, 1}, Case{45, 53}, Case{52, 53}})
    {
        SetStep(c.from, 0, 0, 1000, 4);
        HoldBall(nullptr, {5500.0f, 0.0f, 8500.0f});
        engine.SetOutOfPlay(0);
        engine.ChooseNextPhase();
        EXPECT_EQ(Phase(), c.to) << c.from;
    }
    // A loose ball that ends exactly at a keeper in his area is his.
    SetStep(45, 0, 0, 1000, 4);
    const Vector3f at{5000.0f, 0.0f, 1500.0f};
    HoldBall(nullptr, at);
    Place(0, 0, at);
    engine.ChooseNextPhase();
    EXPECT_EQ(Phase(), 63);
    EXPECT_EQ(engine.GetHolder(), &Player(0, 0));
}

TEST_F(EngineTest, AnOffsideAfterAPassGivesTheOpponentsAnIndirectFreeKick)
{
    // Few men are left, so the offside line is plain: both defenders stand at z 14000 and the
    // forward at 16000 is beyond them.
    SendOffAllBut({0, 9}, {0, 2, 3});
    SetStep(45, 0, 0, 1000, 4);
    // The pass of the step just finished went forward to near the forward.
    Ball().start = {5500.0f, 0.0f, 8000.0f};
    Ball().target = {5500.0f, 0.0f, 15000.0f};
    // The pass has to be in the history before HoldBall overwrites the current ball state, as the
    // offside is judged on the finished step.
    engine.GetBall().PushHistory();
    Place(1, 2, {5000.0f, 0.0f, 14000.0f});
    Place(1, 3, {6000.0f, 0.0f, 14000.0f});
    Place(0, 9, {5500.0f, 0.0f, 16000.0f});
    HoldBall(&Player(0, 0), {5500.0f, 0.0f, 8000.0f});
    engine.SetOutOfPlay(0);
    engine.ChooseNextPhase();
    EXPECT_EQ(Phase(), 29);
    EXPECT_EQ(engine.restartSide, 1);
    EXPECT_EQ(engine.GetHolder(), nullptr);
    EXPECT_EQ(Ball().target, Player(0, 9).GetRunStart());
    EXPECT_EQ(Player(0, 9).GetOffsides(), 1);
}

// Each pair is a phase and the one that must follow it. Every link starts from its own scene, so a
// wrong step shows at its own pair. A save (56) leads to the keeper's hold (62), and both keeper
// holds (62 and 63) lead to the long ball 46.
TEST_F(EngineTest, RestartSetUpsAdvanceOneStepAtATimeAndTheKeeperPlaysItLong)
{
    const int32_t chains[][2] = {{1, 2}, {6, 7}, {9, 10}, {11, 12}, {17, 18}, {22, 23}, {42, 43}, {56, 62},
                                 {62, 46}, {63, 46}};
    for (const auto& chain : chains)
    {
        SetStep(chain[0], 0, 10, 1000, 4);
        HoldBall(&Player(0, 5), {5500.0f, 0.0f, 8500.0f});
        engine.SetOutOfPlay(0);
        engine.ChooseNextPhase();
        EXPECT_EQ(Phase(), chain[1]) << chain[0];
    }
}

// The spot of the foul picks the restart. In the middle it is a penalty (39) at z 14100, then 19
// at 12000, 24 at 10000 and 29 at 5000; out wide at z 15000 it is 34.
TEST_F(EngineTest, AFoulRestartIsAPenaltyInTheAreaAndAFreeKickByZoneElsewhere)
{
    // The first team attacks toward z = 17000; its player 5 is fouled.
    struct Case
    {
        Vector3f at;
        int32_t phase;
    };
    const Case cases[] = {
        {{4000.0f, 0.0f, 16900.0f}, 39}, {{7500.0f, 0.0f, 14100.0f}, 39}, {{5500.0f, 0.0f, 12000.0f}, 19},
        {{5500.0f, 0.0f, 10000.0f}, 24}, {{1000.0f, 0.0f, 15000.0f}, 34}, {{5500.0f, 0.0f, 5000.0f}, 29},
    };
    for (const Case& c : cases)
    {
        SetStep(51, 0, 0, 1000, 4);
        HoldBall(&Player(0, 5), c.at);
        engine.SetFouled(&Player(0, 5));
        engine.AwardFoulRestart();
        EXPECT_EQ(Phase(), c.phase) << c.at.x << " " << c.at.z;
        if (c.phase == 39)
        {
            // With the ends not swapped, this is the spot the first team attacks.
            EXPECT_EQ(Ball().target, engine.GetPitch().GetPenaltySpot(false));
        }
    }
}

// His range is a quarter of the pitch length (4250 units).
TEST_F(EngineTest, TheHolderAlwaysShootsCloseToGoalAndNeverFromBeyondHisRange)
{
    SendOffAllBut({0, 9}, {0});
    SetRandomSeed(99);
    // The decision may draw on chance, so each distance is tried 40 times. From 800 units the
    // answer must be yes every time; at exactly 4250 it must be no, so the range itself is already
    // too far.
    for (int32_t i = 0; i < 40; ++i)
    {
        SetStep(45, 0, 0, 1000, 4);
        HoldBall(&Player(0, 9), {5500.0f, 0.0f, 16200.0f});
        EXPECT_TRUE(engine.WantsToShoot());
        HoldBall(&Player(0, 9), {5500.0f, 0.0f, 17000.0f - 4250.0f});
        EXPECT_FALSE(engine.WantsToShoot());
    }
}

TEST_F(EngineTest, FreeOfOpponentsTheHolderRunsOrShieldsOrCrossesFromTheWing)
{
    // One counter per phase number, so the array has to be longer than the highest phase the
    // chooser can pick here.
    int32_t counts[76] = {};
    SetRandomSeed(4242);
    for (int32_t i = 0; i < 400; ++i)
    {
        SetStep(44, 0, 0, 1000, 4);
        // ClearAround moves player 7 away too, so HoldBall must come second to bring him back to
        // the ball.
        ClearAround({5500.0f, 0.0f, 9000.0f});
        HoldBall(&Player(0, 7), {5500.0f, 0.0f, 9000.0f});
        engine.ChooseNextPhase();
        ++counts[Phase()];
    }
    // The sum proves that nothing but 49 and 54 was chosen, and the two lower bounds that neither
    // is rare.
    EXPECT_EQ(counts[49] + counts[54], 400);
    EXPECT_GT(counts[49], 150);
    EXPECT_GT(counts[54], 150);

    // On the wing in the attacking third a cross may come first.
    int32_t crosses = 0;
    for (int32_t i = 0; i < 200; ++i)
    {
        SetStep(44, 0, 0, 1000, 4);
        ClearAround({500.0f, 0.0f, 13000.0f});
        HoldBall(&Player(0, 7), {500.0f, 0.0f, 13000.0f});
        engine.ChooseNextPhase();
        crosses += Phase() == 48;
    }
    EXPECT_GT(crosses, 0);
}

// Added time is known by the period state alone: the clock reads 1000 in both runs, and only state
// 11 instead of 10 rules the foul out.
TEST_F(EngineTest, DuelsInAddedTimeNeverGiveAFoul)
{
    int32_t fouls[2] = {};
    for (int32_t added = 0; added < 2; ++added)
        for (int32_t i = 0; i < 600; ++i)
        {
            SetStep(44, 0, 0, 1000, added ? 11 : 10);
            HoldBall(&Player(0, 7), {5500.0f, 0.0f, 9000.0f});
            Place(1, 4, {5600.0f, 0.0f, 9050.0f});
            // Full skills give the tackler a middling duel: neither side always wins it.
            Player(1, 4).SetStatsWord2Flag(cMatchPlayer::kFullSkill, true);
            engine.ChooseNextPhase();
            fouls[added] += Phase() == 51;
            Player(1, 4).SetStatsWord2Flag(cMatchPlayer::kUpdated, false);
        }
    EXPECT_GT(fouls[0], 0);
    EXPECT_EQ(fouls[1], 0);
}

// The receiver must stand exactly where the flight ends. One unit off, z 9001 instead of 9000,
// leaves the ball without a holder, though the pass target is cleared in both cases.
TEST_F(EngineTest, AReceiverTakesTheBallOnlyWhereItsFlightEndsExactly)
{
    for (bool exact : {true, false})
    {
        // Match over: the step opens and resolves the pass, and nobody moves.
        SetStep(45, 0, 20, 1000, 13);
        HoldBall(&Player(0, 5), {5500.0f, 0.0f, 8500.0f});
        Place(0, 6, {6000.0f, 0.0f, 9000.0f});
        // Naming an opponent first checks that the second call replaces him and that the ball ends
        // up on the side of the last target.
        engine.SetPassTarget(&Player(1, 6));
        engine.SetPassTarget(&Player(0, 6));
        Ball().target = exact ? Player(0, 6).GetRunEnd() : Vector3f{6000.0f, 0.0f, 9001.0f};
        engine.StepSimulation();
        EXPECT_EQ(engine.GetPassTarget(), nullptr);
        EXPECT_EQ(engine.GetHolder(), exact ? &Player(0, 6) : nullptr) << exact;
        EXPECT_EQ(Ball().side, 0);
        EXPECT_EQ(engine.LiveStep().previousPhase, 45);
        EXPECT_EQ(engine.LiveStep().phaseStart, 20.0f);
        // The clock is set to the end of the step, start 0 plus duration 20, and does not go on
        // from the 1000 it held before.
        EXPECT_EQ(engine.GetClock(), 20.0f);
    }
}

// The flight from x 1000 to -1000 meets the touchline at 0, half way. Its 40 ticks therefore
// become 20, and the run from 3000 to 4000 stops at 3500, so that ball and players still finish
// together.
TEST_F(EngineTest, CuttingAFlightAtTheTouchlineScalesTheStepAndTheRuns)
{
    SetStep(52, 0, 0, 1000, 4);
    HoldBall(nullptr, {1000.0f, 0.0f, 8000.0f});
    Ball().target = {-1000.0f, 0.0f, 8000.0f};
    Ball().decay = 40.0f;
    Place(0, 5, {3000.0f, 0.0f, 8000.0f});
    Player(0, 5).SetRunEnd({4000.0f, 0.0f, 8000.0f});
    engine.SetOutOfPlay(0);
    engine.CutBallFlight();
    EXPECT_EQ(engine.GetOutOfPlay(), 1);
    EXPECT_NEAR(Ball().target.x, 0.0f, 1.0f);
    EXPECT_NEAR(Ball().decay, 20.0f, 0.1f);
    EXPECT_NEAR(engine.LiveStep().phaseDuration, 20.0f, 0.1f);
    EXPECT_NEAR(Player(0, 5).GetRunEnd().x, 3500.0f, 1.0f);

    // A ball already out is not cut again.
    Ball().target = {-1000.0f, 0.0f, 8000.0f};
    Ball().decay = 40.0f;
    engine.CutBallFlight();
    EXPECT_EQ(Ball().decay, 40.0f);
    EXPECT_EQ(engine.GetOutOfPlay(), 1);
}

// A run lasts its length divided by the player's speed, but at least one tick, even when start and
// end are the same. The step takes the longest run set so far, so that no player is cut short.
TEST_F(EngineTest, SetRunRaisesTheStepToTheSlowestRunOfAtLeastOneTick)
{
    SetStep(6, 0, 0, 1000, 4);
    cMatchPlayer& p = Player(0, 4);
    const float v = p.GetRunSpeed();
    EXPECT_EQ(MatchPhase::SetRun(p, {1000, 0, 1000}, {1000, 0, 1000}), 1.0f);
    EXPECT_EQ(engine.LiveStep().phaseDuration, 1.0f);
    const float t = MatchPhase::SetRun(p, {1000, 0, 1000}, {1000, 0, 4000});
    EXPECT_FLOAT_EQ(t, 3000.0f / v);
    EXPECT_FLOAT_EQ(engine.LiveStep().phaseDuration, t);
    MatchPhase::SetRun(Player(0, 5), {0, 0, 0}, {10, 0, 0});
    EXPECT_FLOAT_EQ(engine.LiveStep().phaseDuration, t) << "a shorter run never lowers it";
    EXPECT_EQ(p.GetRunEnd(), (Vector3f{1000, 0, 4000}));
}

TEST_F(EngineTest, TheThrowInTakerIsADefenderFromTheFlankElseTheFirstActivePlayerBySlot)
{
    const int32_t d = Team(0).GetFormationValue1();
    ASSERT_GE(d, 2);
    // The first team attacks upward: a ball out on the left searches from slot 1... unless the flags agree.
    const int32_t fromLeft = MatchPhase::FindThrowInTaker(Player(0, 1), true);
    // Which flank starts at slot 1 depends on the ends and the side flags, so only the pair is
    // checked: one search finds slot 1 and the other slot d, the last defender.
    const int32_t fromRight = MatchPhase::FindThrowInTaker(Player(0, 1), false);
    EXPECT_EQ(std::min(fromLeft, fromRight), 1);
    EXPECT_EQ(std::max(fromLeft, fromRight), d);

    std::vector<int32_t> keep = {0};
    // With d = 4 this keeps slots 6 to 10 next to the keeper. No defender is left, so the search
    // goes on by slot and finds 6; the keeper is taken only when nobody else is active.
    for (int32_t slot = d + 2; slot <= 10; ++slot)
        keep.push_back(slot);
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < 11; ++slot)
            Player(t, slot).SetStatsWord2Flag(cMatchPlayer::kOffPitch,
                                              std::find(keep.begin(), keep.end(), slot) == keep.end());
    EXPECT_EQ(MatchPhase::FindThrowInTaker(Player(0, 0), true), d + 2);
    SendOffAllBut({0}, {0});
    EXPECT_EQ(MatchPhase::FindThrowInTaker(Player(0, 0), false), 0);
}

// The handler table is indexed by phase and phase 0 has no handler. Phases that play alike share
// one, and a new phase that reuses a handler has to be added to the groups below.
TEST_F(EngineTest, EveryPhaseBeyondZeroHasAHandlerAndSharedPhasesShareOne)
{
    MatchPhaseHandler table[cMatchEngine::kPhaseCount];
    MatchPhase::FillTable(table);
    EXPECT_EQ(table[0], nullptr);
    for (int32_t phase = 1; phase < cMatchEngine::kPhaseCount; ++phase)
        EXPECT_NE(table[phase], nullptr) << phase;
    const std::vector<std::vector<int32_t>> shared = {
        {2, 5}, {12, 20, 25, 30, 35, 40}, {21, 26, 31, 36, 41}, {22, 27, 32, 37, 42}, {56, 57, 58, 59, 60}};
    std::vector<MatchPhaseHandler> groups;
    for (const auto& group : shared)
    {
        for (int32_t phase : group)
            EXPECT_EQ(table[phase], table[group[0]]) << phase;
        groups.push_back(table[group[0]]);
    }
    // Every other phase has a handler of its own.
    for (int32_t a = 1; a < cMatchEngine::kPhaseCount; ++a)
        for (int32_t b = a + 1; b < cMatchEngine::kPhaseCount; ++b)
            if (table[a] == table[b])
            {
                EXPECT_NE(std::find(groups.begin(), groups.end(), table[a]), groups.end()) << a << " " << b;
            }

    // A handler without a team stops the player's update.
    cMatchPlayer loose;
    for (int32_t phase = 1; phase < cMatchEngine::kPhaseCount; ++phase)
        EXPECT_EQ(table[phase](loose), -1) << phase;
}

// The holder's pass sets the receiver's run as well. The receiver's own update comes later in the
// same step and must leave that run alone, or he would miss the ball.
TEST_F(EngineTest, APlayerGivenARunByAnotherHandlerIsNotHandedToHisOwn)
{
    // A short pass marks the receiver: his run stays where the pass ends.
    SetStep(44, 0, 0, 1000, 4);
    ClearAround({5500.0f, 0.0f, 8500.0f});
    HoldBall(&Player(0, 5), {5500.0f, 0.0f, 8500.0f});
    Place(0, 6, {5600.0f, 0.0f, 9500.0f});
    // The scene is built first and the phase switched to the short pass by hand, so the chooser
    // has no part in it.
    engine.LiveStep().phase = 45;
    SetRandomSeed(11);
    // The holder first, as MovePlayers hands them over: the pass sets where the receiver meets the ball.
    Player(0, 5).StepUpdate();
    cMatchPlayer* receiver = engine.GetPassTarget();
    ASSERT_EQ(receiver, &Player(0, 6));
    const Vector3f meets = receiver->GetRunEnd();
    // The meeting point may lie off the spot where he stood, but within 710 units of it.
    EXPECT_LT(GroundDistance(meets, {5600.0f, 0.0f, 9500.0f}), 710.0f);
    Team(0).Update();
    Team(1).Update();
    EXPECT_EQ(receiver->GetRunEnd(), meets);
    EXPECT_GE(engine.LiveStep().phaseDuration, 10.0f);
}
} // namespace
