// Sixty days of a quick game in the game program (tests/ui/scripts/sixty_days.txt): the league table, the
// rankings and the ledger against their goldens, and the game it saved against the same game played by the
// headless runner (the same seed, countries, club and days): the table's positions and points, the top scorers
// and the ledger's totals agree, since the hub's days and the runner's are stepped by one driver and what the
// screens read draws nothing from the game's numbers. About twenty seconds under the sanitizers, too long for
// every run of the suite: TOLVANE_SIXTY_DAYS=1 runs it.
#include "support/screen_test.h"

#include "app/common/headless_game.h"
#include "game/clubs/club_finance.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/competitions/ref_value_list.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// What both runs must agree on: Harland's first league by position (club, points, goal difference), its top
// scorers (player, goals) and the user's ledger (income, expense and the balance, this month and season).
struct Summary
{
    std::vector<std::tuple<uint16_t, int32_t, int32_t>> table;
    std::vector<std::pair<uint32_t, int32_t>> scorers;
    std::vector<int32_t> ledger;
    bool operator==(const Summary&) const = default;
};

Summary Summarise(const cGameCore& core)
{
    Summary out;
    const cPnPComp* league = core.compDefinitions.Find(1);
    const cCompStage* stage = league != nullptr ? league->GetStage() : nullptr;
    EXPECT_NE(stage, nullptr) << "Harland's first league runs";
    if (stage == nullptr) return out;
    cCompTable sorted;
    stage->GetDisplayTable().CopyToAndSort(sorted, 1);
    for (int32_t position = 1; position <= sorted.GetHighestPosition(); ++position)
        if (const cCompTableRow* row = sorted.GetRow(position))
            out.table.emplace_back(row->GetClubRef().index, row->points, row->GoalDifference());
    RefValueList scorers(50);
    core.compDefinitions.RankStageScorers(league->GetStageRef(), &scorers, 2);
    for (const RefValueEntry& entry : scorers.Entries())
        out.scorers.emplace_back(entry.ref.ToWord(), entry.values[1]);
    const cUserManager* user = core.users.GetCurrentUser();
    EXPECT_NE(user, nullptr);
    if (user == nullptr) return out;
    const cClubFinance& ledger = user->Ledger();
    for (const auto period : {cClubFinance::kThisMonth, cClubFinance::kThisSeason})
    {
        out.ledger.push_back(ledger.GetIncome(period));
        out.ledger.push_back(ledger.GetExpense(period));
    }
    out.ledger.push_back(ledger.GetCurrentBalance());
    return out;
}

TEST_F(ScreenTest, SixtyDaysOfAQuickGameShowWhatTheHeadlessRunnerPlays)
{
    const char* wanted = std::getenv("TOLVANE_SIXTY_DAYS");
    if (wanted == nullptr || wanted[0] != '1') GTEST_SKIP() << "TOLVANE_SIXTY_DAYS=1 plays the sixty days";
    const GameRun run = RunGameProgram("sixty_days.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("league_table", "sixty_days_league_table");
    ExpectGolden("rankings", "sixty_days_rankings");
    ExpectGolden("finance", "sixty_days_finance");

    Summary shown, headless;
    {
        cHeadlessGame saved;
        ASSERT_EQ(saved.LoadGame(TOLVANE_SAMPLE_ROOT, (run.folder / "root" / "QV09_0.SAV").string()), 0)
            << saved.GetLastFailure();
        shown = Summarise(*saved.GetCore());
    }
    {
        // The game program's quick game: seed 7, Harland alone, club 1 under the quick game's own contract, the
        // messages seen each day deleted as the hub deletes them, his matches played quick as he skips them.
        cHeadlessGame runner;
        ASSERT_EQ(runner.NewGame(TOLVANE_SAMPLE_ROOT, 7, {29}), 0);
        runner.SetClearsSeenMessages(true);
        ASSERT_EQ(runner.JoinQuickGameClub(), 0);
        ASSERT_EQ(runner.AdvanceDays(60), 60);
        headless = Summarise(*runner.GetCore());
    }
    ASSERT_FALSE(shown.table.empty());
    EXPECT_FALSE(shown.scorers.empty()) << "the league has played by 21 August";
    EXPECT_TRUE(shown.table == headless.table) << "positions and points";
    EXPECT_TRUE(shown.scorers == headless.scorers) << "top scorers";
    EXPECT_EQ(shown.ledger, headless.ledger) << "ledger totals";
}

} // namespace
