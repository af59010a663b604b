#pragma once
// The real-time engine on the small game, set up and played by simulation steps to full time: a league
// fixture between two of its clubs (LiveMatchTest), or the human manager's own next fixture (UserFixture).

#include <gtest/gtest.h>

#include <cstdint>

#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/match/match_engine.h"
#include "game/match/match_fixture.h"
#include "game/world/game_core.h"
#include "ham_fixture.h"
#include "support/test_game.h"

// The first fixture not played yet (of the club, when one is given).
inline cFixture* NextFixture(cGameCore& core, uint32_t club = 0)
{
    for (const auto& day : core.compSystem.GetFixSystem().GetDays())
        for (const auto& fixture : day->GetFixtures())
            if ((club == 0 || fixture->HasClub(club)) && !fixture->IsPlayed() && fixture->GetStage())
                return fixture.get();
    return nullptr;
}

// Days pass until fixtures exist; the human manager then takes over the home club of the first one. Answers
// his next fixture.
inline cFixture* UserFixture(TestGame& game)
{
    for (int32_t day = 0; day < 120 && !NextFixture(game.Core()); ++day)
        if (game.AdvanceDays(1) != 1) return nullptr;
    const cFixture* first = NextFixture(game.Core());
    if (!first || game.JoinAsManager(static_cast<int32_t>(first->GetHomeIndex())) != 0) return nullptr;
    return NextFixture(game.Core(), first->GetHomeIndex());
}

// Simulation steps until the match is over (period state 13), at most limit of them, each followed by a look
// at the engine; answers the steps run.
template <class Each> int32_t PlayBySteps(cMatchEngine& engine, int32_t limit, Each&& each)
{
    int32_t steps = 0;
    for (; steps < limit && engine.LiveStep().periodState != 13; ++steps)
    {
        engine.RunSimulationStep();
        each();
    }
    return steps;
}

class LiveMatchTest : public HAMTest
{
protected:
    cMatchEngine& engine = Core().matchEngine;
    cFixture* fixture = nullptr;

    void SetUp() override
    {
        HAMTest::SetUp();
        HealEveryone();
        ASSERT_TRUE(SetUpMatch(1, 4)); // the league club Kestwick Rovers at home to a club of its league
    }
    // A fresh engine on a new fixture between the two clubs, both teams set up from them.
    bool SetUpMatch(int32_t home, int32_t away)
    {
        engine.Reset();
        fixture = Make(home, away);
        if (!fixture) return false;
        engine.BindFixture(fixture);
        return engine.GetTeam(0).SetUp(&engine) == 1 && engine.GetTeam(1).SetUp(&engine) == 1;
    }
    void TearDown() override
    {
        engine.Reset();
        HAMTest::TearDown();
    }

    void KickOff()
    {
        engine.SetRunState(cMatchEngine::kRunPlaying);
        engine.LiveStep().periodState = 1;
        engine.FillLookAhead();
    }
    // The shown state, by its fields.
    static MatchStateRecord Record(int32_t phase, float start, float duration, int32_t period)
    {
        MatchStateRecord r;
        r.phase = phase;
        r.phaseStart = start;
        r.phaseDuration = duration;
        r.periodState = period;
        return r;
    }
    void Show(int32_t phase, float clock, int32_t period)
    {
        engine.LiveStep() = Record(phase, clock, 10.0f, period);
        engine.ShownStep() = engine.LiveStep();
        engine.SetClock(clock);
    }
    // Frames of the given step until the final state is shown; false when it never comes.
    bool PlayToFullTime(float ticks = 256.0f)
    {
        for (int32_t frame = 0; frame < 20000; ++frame)
        {
            if (engine.GetPeriodState() == 13) return true;
            engine.Advance(ticks);
        }
        return false;
    }
};
