#include <gtest/gtest.h>

#include "app/headless/headless_runner.h"
#include "app/headless/season_report.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/shown_text.h"
#include "support/headless_run.h"

// Into the season with a human manager: his own matches are played after the day's others, so by today every
// fixture of the world that kicked off before it has been played.
TEST(HeadlessSeason, TheHumanManagersMatchesArePlayedWithTheRest)
{
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 3), 0);
    cGameCore& core = *game.GetCore();
    int32_t playable = 0;
    for (int32_t index = 1; index <= core.clubs.GetHighestIndex() && playable == 0; ++index)
        if (const cClub* club = core.clubs.Get(index);
            club && club->GetLeagueRef().IsOfKind(kKindLeague) &&
            core.compSystem.GetStageOfComp(club->GetLeagueRef().index))
            playable = index;
    ASSERT_EQ(game.JoinAsManager(playable), 0);
    ASSERT_EQ(game.AdvanceDays(100), 100);
    const RecordRef club = core.users.GetCurrentClubRef();
    ASSERT_TRUE(club.IsOfKind(kKindClub));
    const cFixSystem& fixtures = core.compSystem.GetFixSystem();

    const uint32_t today = core.clock.GetDate().GetDateMinutes();
    FixtureFilter before;
    before.to = today - 1;
    before.unplayedOnly = true;
    EXPECT_EQ(fixtures.QueryFixtures(nullptr, before), 0);
    FixtureFilter own;
    own.club = club;
    own.to = today - 1;
    own.friendly = kNoFriendlies;
    EXPECT_GE(fixtures.QueryFixtures(nullptr, own), 5);

    // The season to date shows his league's whole table, his club starred, and the scorers.
    ASSERT_TRUE(IsLeagueSeasonRunning(core));
    const std::string report =
        CaptureText([&](std::FILE* out) { PrintSeasonReport(core, "Season to date", out, true); });
    EXPECT_EQ(report.rfind("Season to date\nTable ", 0), 0u) << report;
    char name[64] = {};
    club.GetName(name, sizeof name);
    EXPECT_NE(report.find("*" + Shown(name)), std::string::npos) << report;
    EXPECT_NE(report.find("\n  20 "), std::string::npos) << report;
    EXPECT_NE(report.find("\nTop scorers, all competitions: "), std::string::npos) << report;
    EXPECT_EQ(report.find("Top scorers, all competitions: none"), std::string::npos) << report;
}
