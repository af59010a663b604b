#pragma once
// A league fixture of the small game in the real-time engine: both teams set up from their clubs, the match
// kicked off and played frame by frame.

#include <gtest/gtest.h>

#include "game/match/match_engine.h"
#include "game/world/game_core.h"
#include "ham_fixture.h"

class LiveMatchTest : public HAMTest
{
protected:
    cMatchEngine& engine = Core().matchEngine;
    cFixture* fixture = nullptr;

    void SetUp() override
    {
        HAMTest::SetUp();
        HealEveryone();
        engine.Reset();
        fixture = Make(3, 4);
        ASSERT_NE(fixture, nullptr);
        engine.BindFixture(fixture);
        ASSERT_EQ(engine.GetTeam(0).SetUp(&engine), 1);
        ASSERT_EQ(engine.GetTeam(1).SetUp(&engine), 1);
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
