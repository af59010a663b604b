#pragma once
// A real-time match on a small game: the core's engine bound to a fixture between the first two clubs with
// full squads, eleven of each squad set up on the pitch, the engine in a simulation step. Tests place the
// players where they need them.

#include <gtest/gtest.h>

#include "game/clubs/club.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

// A run's end on the pitch rectangle.
inline bool OnPitch(const Vector3f& p)
{
    return p.x >= 0.0f && p.x <= 11000.0f && p.z >= 0.0f && p.z <= 17000.0f;
}

struct MatchTest : TestGameTest
{
    cMatchEngine& engine = Core().matchEngine;
    cFixture fixture;

    void SetUp() override
    {
        engine.Reset();
        uint32_t clubs[2] = {};
        int32_t found = 0;
        for (cClub& club : Core().clubs)
        {
            if (club.Personnel().GetSquad().GetLength() < 11) continue;
            clubs[found++] = club.GetRef().index;
            if (found == 2) break;
        }
        ASSERT_EQ(found, 2);
        fixture.SetClubs(clubs[0], clubs[1]);
        engine.BindFixture(&fixture);
        engine.SetAdvancing(true);
        for (int32_t t = 0; t < 2; ++t)
        {
            const RecordRefList& squad = engine.GetTeam(t).GetClub()->Personnel().GetSquad();
            for (int32_t slot = 0; slot < 11; ++slot)
            {
                const RecordRef player = squad.Get(slot);
                ASSERT_TRUE(Team(t).Player(slot).Setup(&Team(t), player, slot == 0 ? 5 : 7, slot));
                player.GetPlayer()->Injury().Reset();
                Place(t, slot, {1000.0f + 800.0f * slot, 0.0f, t == 0 ? 2000.0f : 15000.0f});
            }
        }
    }

    cMatchTeam& Team(int32_t t) { return engine.GetTeam(t); }
    cBallState& Ball() { return engine.GetBall().Current(); }
    cMatchPlayer& Player(int32_t t, int32_t slot) { return engine.GetTeam(t).Player(slot); }
    // Puts the player at rest at a point in the live step.
    cMatchPlayer& Place(int32_t t, int32_t slot, const Vector3f& at)
    {
        cMatchPlayer& p = Player(t, slot);
        p.SetRunStart(at);
        p.SetRunEnd(at);
        return p;
    }
    // The ball at rest at a point with its holder standing there (or none).
    void HoldBall(cMatchPlayer* holder, const Vector3f& at)
    {
        engine.ClearBallPlayers();
        engine.PlaceBall(at);
        engine.SetHolder(holder);
        if (holder) Place(engine.SideOf(holder), holder->GetSlot(), at);
    }
    // Takes every player off the pitch but the given ones of each team (the goalkeepers stay unless asked).
    void SendOffAllBut(std::initializer_list<int32_t> first, std::initializer_list<int32_t> second)
    {
        const std::initializer_list<int32_t> keep[2] = {first, second};
        for (int32_t t = 0; t < 2; ++t)
            for (int32_t slot = 0; slot < 11; ++slot)
            {
                bool kept = false;
                for (int32_t k : keep[t])
                    kept = kept || k == slot;
                Player(t, slot).SetStatsWord2Flag(cMatchPlayer::kOffPitch, !kept);
            }
    }
    void SetStep(int32_t phase, float start, float duration, float clock, int32_t period = 4)
    {
        engine.LiveStep() = MatchStateRecord{period, phase, 0, start, duration, 0.0f};
        engine.ShownStep() = engine.LiveStep();
        engine.SetClock(clock);
    }
};
