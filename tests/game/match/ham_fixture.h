#pragma once
// A small game with one competition stage whose rules a test sets, fixtures between its clubs and the quick
// simulator of the core.

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/ham.h"
#include "game/people/player.h"
#include "support/test_game.h"

class HAMTest : public TestGameTest
{
protected:
    // Stage rule words: round type and team amount; the match rules by field.
    static uint32_t Rules(uint32_t roundType, uint32_t teams = 22)
    {
        return 3u << 6 | 1u << 2 | teams << 10 | roundType << 21;
    }
    static uint32_t MatchRules(bool extraTime, uint32_t penalties, bool replay, uint32_t takers = 5)
    {
        return (extraTime ? 1u : 0u) << 2 | (replay ? 1u : 0u) << 3 | 1u << 4 | penalties << 7 | takers << 11;
    }

    void SetUp() override
    {
        stage.SetId(RecordRef(7, kKindCompStage));
        Core().compSystem.AttachStageNode(&stage);
        Fixes().Clear();
        UseLeague();
        SetRandomSeed(12345);
    }
    void TearDown() override { Fixes().Clear(); }

    // The first division of the sample country (clubs 3..23 play in it).
    void UseLeague()
    {
        stage.SetDefinition(RecordRef(1, kKindLeague));
        stage.SetRules(Rules(cCompStage::kRoundLeague), MatchRules(false, 0, false));
    }
    // A domestic cup tie that goes to extra time and penalties.
    void UseCup(uint32_t takers = 5)
    {
        stage.SetDefinition(RecordRef(40, kKindCup));
        stage.SetRules(Rules(2), MatchRules(true, 1, false, takers));
    }

    cFixSystem& Fixes() { return Core().compSystem.GetFixSystem(); }
    cHAM& Ham() { return *Core().GetHAM(); }
    cFixture* Make(int32_t home, int32_t away)
    {
        return Fixes().AddFixture(0, cDateTime(2008, 9, 13, 15, 0).GetMinutes(), &stage,
                                  static_cast<uint32_t>(home), static_cast<uint32_t>(away), 0);
    }
    // Set up and play; the fixture's match record holds the result.
    cFixture* Play(int32_t home, int32_t away)
    {
        cFixture* f = Make(home, away);
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        EXPECT_EQ(Ham().SetUp(f), 0);
        Ham().Play();
        return f;
    }
    // Every player of the world healed and cleared of bans, so a long run keeps its squads.
    void HealEveryone()
    {
        for (int32_t i = 1; i <= Core().players.GetHighestIndex(); ++i)
            if (cPlayer* p = Core().players.Get(i))
            {
                p->Injury().Reset();
                p->Discipline().Reset();
            }
    }

    cCompStage stage;
};
