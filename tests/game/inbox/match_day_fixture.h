#pragma once
// Generators that read fixtures, stages and tables: the human manager holds a club of a running league, and
// the only fixtures are those a test adds, around 1 December 2024.

#include <gtest/gtest.h>

#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "generator_fixture.h"

class MatchDayGeneratorTest : public OwnGeneratorTest
{
protected:
    int32_t UserClubIndex() override
    {
        for (const cClub& club : Core().clubs)
            if (club.GetLeagueRef().IsOfKind(kKindLeague) &&
                Core().compSystem.GetStageOfComp(club.GetLeagueRef().index))
                return club.GetRef().index;
        return 1;
    }
    void SetUp() override
    {
        OwnGeneratorTest::SetUp();
        Fixes().Init();
        Core().clock.Start(cDateTime(2024, 12, 1));
        ASSERT_NE(Stage(), nullptr);
        rival = Stage()->ThisYear().GetClubRefAt(Stage()->ThisYear().FindClubPosition(Own()) == 1 ? 2 : 1);
        ASSERT_TRUE(rival.IsOfKind(kKindClub));
    }
    void TearDown() override { Fixes().Clear(); }

    cFixSystem& Fixes() { return Core().compSystem.GetFixSystem(); }
    RecordRef Own() const { return Core().users.GetCurrentClubRef(); }
    // The user's league stage.
    cCompStage* Stage() const { return Core().compSystem.GetStageOfComp(UserClub().GetLeagueRef().index); }
    // A fixture `days` from 1 December at 15:00 (negative: before it).
    cFixture* Add(int32_t days, const RecordRef& home, const RecordRef& away, bool played = false,
                  cCompStage* stage = nullptr)
    {
        const uint32_t kickOff =
            cDateTime(2024, 12, 1, 15, 0).GetMinutes() + static_cast<uint32_t>(days * 1440);
        cFixture* f = Fixes().AddFixture(0, kickOff, stage ? stage : Stage(), home.index, away.index, 0);
        EXPECT_NE(f, nullptr);
        if (f && played) f->GetMatchRecord().SetAttendance(1000);
        return f;
    }
    // The player takes a line-up place of his side in the fixture.
    static void Line(cFixture& f, const RecordRef& player, int32_t side, int32_t index)
    {
        cLineupEntry entry;
        entry.player = player.index;
        entry.minutes = 90;
        f.GetMatchRecord().SetLineupEntry(side, index, entry);
    }

    RecordRef rival; // another club of the user's league
};
