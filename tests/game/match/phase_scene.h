#pragma once
// One simulation step of a play phase's handlers on the small scene of MatchTest, as the engine hands the
// players over (the holder first, then his team, then the other), each run end clamped to the pitch after his
// handler as the engine's step clamps it, without the engine's spreading afterwards, so that a test sees the
// runs the handlers gave.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/match/match_fixture.h"

struct PhaseScene : MatchTest
{
    // The set-piece roles from the clubs, and by the team's own choice where a club named nobody.
    void SetUp() override
    {
        MatchTest::SetUp();
        for (int32_t t = 0; t < 2; ++t)
        {
            Team(t).AssignRoles();
            for (int32_t role = 1; role < cMatchTeam::kRoleCount; ++role)
                if (Team(t).GetRoleHolder(role) == cMatchTeam::kNoSlot) Team(t).ChooseRoleHolder(role);
        }
    }

    // Every run set by a handler (results other than -1 and 1) that left the pitch after the clamp, counted
    // (a run the clamp cannot mend: not finite).
    int32_t offPitch = 0;

    // The step opens as the engine opens one: runs start where they ended, nobody handled yet.
    void OpenStep(int32_t phase, int32_t period = 4)
    {
        for (int32_t t = 0; t < 2; ++t)
            for (int32_t slot = 0; slot < 11; ++slot)
            {
                cMatchPlayer& p = Player(t, slot);
                p.SetStatsWord2Flag(cMatchPlayer::kUpdated, false);
                p.LiveStep().runStart = p.LiveStep().runEnd;
                p.LiveStep().runTime = 1.0f;
            }
        SetStep(phase, 0, 0, 1000, period);
    }
    void Hand(cMatchPlayer& p)
    {
        if (!p.IsPlaying() || p.HasStatsWord2Flag(cMatchPlayer::kUpdated)) return;
        p.SetStatsWord2Flag(cMatchPlayer::kUpdated, true);
        const int32_t result = engine.RunPhaseHandler(p);
        if (result == -1 || result == 1) return;
        engine.GetPitch().Clamp(p.LiveStep().runEnd, 0, false);
        const Vector3f at = p.LiveStep().runEnd;
        if (!OnPitch(at) || !std::isfinite(p.LiveStep().runTime))
        {
            ++offPitch;
            ADD_FAILURE() << "phase " << engine.LiveStep().phase << " team " << engine.SideOf(&p) << " slot "
                          << p.GetSlot() << " at " << at.x << ", " << at.z;
        }
    }
    // The handlers of the current phase over both teams; the set-piece taker then holds the ball.
    void RunHandlers()
    {
        cBallState& ball = Ball();
        int32_t first = engine.restartSide == 1 ? 1 : 0;
        if (ball.holder)
        {
            first = engine.SideOf(ball.holder);
            Hand(*ball.holder);
        }
        for (int32_t t : {first, 1 - first})
            for (int32_t slot = 0; slot < 11; ++slot)
                Hand(Player(t, slot));
        if (ball.link3)
        {
            ball.holder = ball.link3;
            ball.side = engine.SideOf(ball.link3);
            ball.link3 = nullptr;
        }
    }
    // A dead ball at a point, nobody on it, the last touch by a side; then the phase's handlers.
    void Play(int32_t phase, const Vector3f& ball, int32_t lastTouch = 0, int32_t period = 4)
    {
        OpenStep(phase, period);
        engine.ClearBallPlayers();
        engine.PlaceBall(ball);
        Ball().side = lastTouch;
        RunHandlers();
    }
    // The next phase of the chain with the ball and roles as they stand.
    void Next(int32_t phase, int32_t period = 4)
    {
        OpenStep(phase, period);
        Ball().start = Ball().target;
        RunHandlers();
    }
};
