// The real-time engine on a small real game: the human manager's next league fixture set up, kicked off and
// played step by step to full time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "game/competitions/comp_stage.h"
#include "game/clubs/tactics.h"
#include "game/match/live_match_fixture.h"
#include "game/people/injury.h"
#include "game/people/user_manager.h"

namespace
{
struct Played
{
    std::vector<int32_t> periods;
    int32_t steps = 0;
    int32_t goals[2] = {};
    int32_t shots[2] = {};
    int32_t bookings = 0;
    uint32_t seedAfter = 0;
    float end = 0.0f;
};

// Simulation steps from the first-half kick-off until the match is over; every period state entered.
Played Simulate(cMatchEngine& engine, cFixture* fixture)
{
    Played out;
    EXPECT_TRUE(engine.StartMatch(fixture));
    out.periods.push_back(engine.LiveStep().periodState);
    engine.NextPeriod();
    out.periods.push_back(engine.LiveStep().periodState);
    out.steps = PlayBySteps(engine, 100000,
                            [&]
                            {
                                // The statistics follow the presentation; the simulation shows its shots by
                                // their phase: a shot's step ends as a save, a miss wide or over, or (a goal)
                                // as the shot.
                                const int32_t phase = engine.LiveStep().phase;
                                if (phase >= 55 && phase <= 58) ++out.shots[0];
                                if (engine.LiveStep().periodState != out.periods.back())
                                    out.periods.push_back(engine.LiveStep().periodState);
                            });
    for (int32_t t = 0; t < 2; ++t)
    {
        out.goals[t] = engine.GetTeam(t).CountGoals();
        out.bookings += engine.GetTeam(t).CountBookings(2);
    }
    out.seedAfter = GetRandomSeed();
    out.end = engine.LiveStep().phaseStart;
    return out;
}

TEST(MatchEngine, ALeagueFixturePlaysThroughEveryNormalPeriodToFullTimeTheSameWayFromTheSameSeed)
{
    Played a;
    {
        TestGame game(3);
        cFixture* fixture = UserFixture(game);
        ASSERT_NE(fixture, nullptr);
        cMatchEngine& engine = game.Core().matchEngine;
        a = Simulate(engine, fixture);
        EXPECT_EQ(game.Core().GetState(), cGameCore::kStateMatch);
        EXPECT_EQ(game.Core().Step(1440, 0), 0) << "no game step while the match runs";
        engine.Reset();
        EXPECT_EQ(game.Core().GetState(), cGameCore::kStateIdle);
    }
    EXPECT_EQ(a.periods, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // Both halves and at most four minutes of stoppage in each.
    EXPECT_GT(a.end, 135000.0f);
    EXPECT_LT(a.end, 135000.0f + 6000.0f + 3000.0f);
    EXPECT_GT(a.shots[0] + a.shots[1], 0);

    TestGame again(3);
    cFixture* fixture = UserFixture(again);
    ASSERT_NE(fixture, nullptr);
    const Played b = Simulate(again.Core().matchEngine, fixture);
    again.Core().matchEngine.Reset();
    EXPECT_EQ(b.steps, a.steps);
    EXPECT_EQ(b.goals[0], a.goals[0]);
    EXPECT_EQ(b.goals[1], a.goals[1]);
    EXPECT_EQ(b.bookings, a.bookings);
    EXPECT_EQ(b.seedAfter, a.seedAfter);
}

// The manager named his eleven and bench some days ago; since then a starter was hurt and a substitute sent
// off. The match still starts: the selection is picked anew for his tactic, which keeps his own choice.
TEST(MatchEngine, TheHumanManagersMatchStartsWithoutHisInjuredAndBannedPlayers)
{
    TestGame game(3);
    cFixture* fixture = UserFixture(game);
    ASSERT_NE(fixture, nullptr);
    cUserManager* user = GetCurrentUserManager();
    ASSERT_NE(user, nullptr);
    cTactic* tactic = user->GetTacticSlot(user->GetTacticRef().index);
    ASSERT_NE(tactic, nullptr);
    const RecordRef hurt = tactic->Place(3).player, banned = tactic->GetSubstitute(1);
    ASSERT_TRUE(hurt.IsOfKind(kKindPlayer));
    ASSERT_TRUE(banned.IsOfKind(kKindPlayer));
    cInjury injury;
    injury.Start(3, 0);
    injury.RollDuration();
    hurt.GetPlayer()->ApplyInjury(injury);
    const RecordRef competition = fixture->GetPnPComp()->GetRef();
    banned.GetPlayer()->Discipline().AddRedCard(competition, banned);
    banned.GetPlayer()->Discipline().SetSuspensionStart(1); // sent off in the last match, not today
    ASSERT_TRUE(banned.GetPlayer()->Discipline().IsSuspended(competition));

    cMatchEngine& engine = game.Core().matchEngine;
    ASSERT_TRUE(engine.StartMatch(fixture));
    EXPECT_EQ(engine.KickOff(256.0f), 1);
    cMatchTeam* own = engine.GetUserTeam();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->FindUnfit().reason, cMatchTeam::kFit);
    EXPECT_EQ(own->FindPlayer(hurt), nullptr);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_NE(own->BenchPlayer(i).GetPerson(), banned);
    EXPECT_EQ(tactic->Place(3).player, hurt);
    // Had he been left on the bench, the team check would have named him and why.
    own->BenchPlayer(0).Setup(own, banned, 0, 11);
    EXPECT_EQ(own->FindUnfit().slot, 11);
    EXPECT_EQ(own->FindUnfit().reason, cMatchTeam::kSuspended);
    engine.Reset();
}

// Level after normal time in a one-leg cup tie: extra time, and penalties when the stage has them.
TEST(MatchEngine, ALevelCupTieGoesToExtraTimeOrStraightToPenalties)
{
    struct Case
    {
        uint32_t matchRules; // bit 2 extra time, bits 7-8 penalties; one leg
        int32_t from;
        std::vector<int32_t> periods;
    };
    const Case cases[] = {
        {1u << 2 | 1u << 4, 11, {11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 12, 13}},
        {1u << 4 | 1u << 7, 11, {11, 27, 13}},
        {1u << 2 | 1u << 4 | 1u << 7, 25, {25, 27, 13}},
    };
    TestGame game(5);
    cFixture* fixture = UserFixture(game);
    ASSERT_NE(fixture, nullptr);
    cCompStage* league = fixture->GetStage();
    cMatchEngine& engine = game.Core().matchEngine;
    for (const Case& c : cases)
    {
        cCompStage cup;
        ASSERT_TRUE(cup.SetRules(0, c.matchRules));
        ASSERT_TRUE(engine.StartMatch(fixture));
        fixture->SetStage(&cup);
        // Normal time (or extra time) has just run out, goalless.
        MatchStateRecord& live = engine.LiveStep();
        live.periodState = c.from;
        live.periodTarget = c.from == 11 ? 135000.0f : 180000.0f;
        live.phaseStart = live.periodTarget + 100.0f;
        std::vector<int32_t> periods = {c.from};
        PlayBySteps(engine, 20000,
                    [&]
                    {
                        if (live.periodState != periods.back()) periods.push_back(live.periodState);
                    });
        EXPECT_EQ(periods, c.periods) << c.matchRules;
        if (c.periods[c.periods.size() - 2] == 27)
        {
            EXPECT_TRUE(engine.GetFlags() & cMatchEngine::kFlagPenalties);
            EXPECT_TRUE(engine.IsShootOutDecided());
            EXPECT_GE(engine.shootOutKicks[0], 3);
            EXPECT_EQ(live.phase, 4);
        }
        fixture->SetStage(league);
        engine.Reset();
    }
}
} // namespace
