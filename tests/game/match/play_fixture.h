#pragma once
// The real-time match scene of match_fixture.h with the ball in someone's hands: the step opened for a play
// phase, the ball at rest with a holder, everyone else placed out of the way, and a cup tie that holds the
// first team back.

#include <gtest/gtest.h>

#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/match/match_fixture.h"
#include "game/match/match_phases.h"

struct PlayTest : MatchTest
{
    cCompStage cup;

    int32_t Phase() { return engine.LiveStep().phase; }

    // A new step of the phase: duration 0, nobody updated yet.
    void OpenStep(int32_t phase, int32_t period = 4)
    {
        SetStep(phase, 1000.0f, 0.0f, 1000.0f, period);
        for (int32_t t = 0; t < 2; ++t)
            for (int32_t slot = 0; slot < 11; ++slot)
            {
                Player(t, slot).SetStatsWord2Flag(cMatchPlayer::kUpdated, false);
                Player(t, slot).SetStatsWord2Flag(cMatchPlayer::kPlaysBall, false);
                Player(t, slot).LiveStep().runTime = 1.0f;
            }
    }
    // Every outfield player in a far corner, away from the point; the keepers in their goals.
    void ClearAround(const Vector3f& at)
    {
        const float x = at.x < 5500.0f ? 10800.0f : 200.0f;
        const float z = at.z < 8500.0f ? 16800.0f : 200.0f;
        for (int32_t t = 0; t < 2; ++t)
        {
            for (int32_t slot = 1; slot < 11; ++slot)
                Place(t, slot, {x, 0.0f, z + (z > 8500.0f ? -15.0f : 15.0f) * static_cast<float>(slot + 11 * t)});
            Place(t, 0, {5500.0f, 0.0f, (t == 0) == Team(0).MatchesSideFlag() ? 0.0f : 17000.0f});
        }
    }
    // Every player's run ends on the pitch.
    ::testing::AssertionResult AllOnPitch()
    {
        for (int32_t t = 0; t < 2; ++t)
            for (int32_t slot = 0; slot < 11; ++slot)
            {
                const Vector3f p = Player(t, slot).LiveStep().runEnd;
                if (!OnPitch(p))
                    return ::testing::AssertionFailure()
                           << "team " << t << " slot " << slot << " at " << p.x << ", " << p.z;
            }
        return ::testing::AssertionSuccess();
    }
    // A one-leg cup tie between the first team, now of a league club whose league stage plays no matches, and
    // the second team's players under a club index that names no club: the first team is held back. Answers
    // whether it could be arranged.
    bool HoldBackFirstTeam()
    {
        for (cClub& club : Core().clubs)
        {
            const RecordRefList& squad = club.Personnel().GetSquad();
            if (squad.GetLength() < 11 || !club.GetLeagueRef().IsOfKind(kKindLeague)) continue;
            cCompStage* league = nullptr;
            for (cCompStage* stage : Core().compSystem.GetStageNodes())
                if (!league && stage->GetCompRef() == club.GetLeagueRef() &&
                    stage->GetRoundType() == cCompStage::kRoundLeague)
                    league = stage;
            if (!league) continue;
            league->SetRules(3u << 6 | 1u << 2 | 2u << 10 | uint32_t(cCompStage::kRoundLeague) << 21, 0);
            cup.SetDefinition(RecordRef(40, kKindCup));
            cup.SetRules(3u << 6 | 1u << 2 | 2u << 10 | 5u << 21, 1u << 4 | 1u << 7);
            fixture.SetStage(&cup);
            fixture.SetClubs(club.GetRef().index, 1000);
            for (int32_t slot = 0; slot < 11; ++slot)
            {
                const RecordRef player = squad.Get(slot);
                if (!Team(0).Player(slot).Setup(&Team(0), player, slot == 0 ? 5 : 7, slot)) return false;
                player.GetPlayer()->Injury().Reset();
            }
            return fixture.GetHeldBackSide() == 1;
        }
        return false;
    }
    void TearDown() override
    {
        fixture.SetStage(nullptr);
        MatchTest::TearDown();
    }
};
