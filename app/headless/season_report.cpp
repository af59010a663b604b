/*
 * Writes a plain-text summary of the game's season to a stream: league tables, clubs marked for
 * promotion or relegation, cup winners and top scorers. PrintSeasonReport runs the three printing
 * steps in a fixed order; each reads the game through a const reference and keeps nothing between
 * calls. The two tests beside it only look at the clock and the league definitions, so a caller
 * can use them to choose when to print.
 */
#include "app/headless/season_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/world/shown_text.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

namespace
{
std::string NameOf(const RecordRef& ref)
{
    // The buffer starts zeroed, so a GetName that writes nothing still leaves an empty, terminated
    // string.
    char name[64] = {};
    ref.GetName(name, sizeof name);
    return Shown(name);
}

// One row of a table: position, club, played, won, drawn, lost, goals, points; the human manager's club
// marked with a star.
void PrintTableRow(const cCompTableRow& row, int32_t position, RecordRef userClub, std::FILE* out)
{
    const RecordRef ref = row.GetClubRef();
    // The width 24 pads a short name but does not cut a long one, which pushes the columns after
    // it to the right. It counts bytes, not letters.
    std::fprintf(out, "  %2d%s%-24s %2d %2d %2d %2d %3d-%-3d %3d\n", position, ref == userClub ? "*" : " ",
                 NameOf(ref).c_str(), row.GamesPlayed(), row.wins, row.draws, row.losses, row.goalsFor,
                 row.goalsAgainst, row.points);
}

// Competitions that are no league, have no stage or have an empty table are passed over without a
// line. With runningOnly, leagues whose season is not running are left out as well, together with
// their promotion and relegation lines.
void PrintLeagues(const cGameCore& game, bool runningOnly, std::FILE* out)
{
    const RecordRef userClub = game.users.GetCurrentClubRef();
    for (const cPnPComp& comp : game.compDefinitions)
    {
        if (runningOnly && !comp.IsSeasonRunning()) continue;
        const cCompStage* stage =
            comp.IsLeague() ? game.compSystem.GetStageOfComp(comp.GetNumber()) : nullptr;
        if (!stage) continue;
        const cCompTable& table = stage->GetDisplayTable();
        const int32_t last = table.GetHighestPosition();
        if (last <= 0) continue;
        std::fprintf(out, "Table %s (played, won, drawn, lost, goals, points):\n", Shown(comp.GetName()).c_str());
        for (int32_t position = 1; position <= last; ++position)
            if (const cCompTableRow* row = table.GetRow(position)) PrintTableRow(*row, position, userClub, out);

        // The clubs the season's end marked: 1 promoted, 2 relegated.
        std::string marked[2];
        // A second pass over the positions, so the names come out in table order. State 1 goes to
        // marked[0] and state 2 to marked[1]; the test for exactly these two values also keeps the
        // index inside the array.
        for (int32_t position = 1; position <= last; ++position)
        {
            const RecordRef ref = table.GetClubRefAt(position);
            const cClub* club = ref.IsOfKind(kKindClub) ? ref.GetClub() : nullptr;
            const uint32_t state = club ? club->GetSeasonLeagueState() : 0;
            if (state == 1 || state == 2)
                marked[state - 1] += (marked[state - 1].empty() ? "" : ", ") + NameOf(ref);
        }
        if (!marked[0].empty())
            std::fprintf(out, "Promoted from %s: %s\n", Shown(comp.GetName()).c_str(), marked[0].c_str());
        if (!marked[1].empty())
            std::fprintf(out, "Relegated from %s: %s\n", Shown(comp.GetName()).c_str(), marked[1].c_str());
    }
}

void PrintCupWinners(const cGameCore& game, std::FILE* out)
{
    const cFixSystem& fixtures = game.compSystem.GetFixSystem();
    for (const cPnPComp& comp : game.compDefinitions)
    {
        if (!comp.IsCup()) continue;
        RecordRefList finals;
        fixtures.ListCompFixtures(comp.GetRef(), finals, cCompStage::kRoundFinal);
        // The last final played decides (a replay or a second leg comes after the first match).
        RecordRef winner;
        // A later played final replaces the winner of an earlier one, so the result depends on the
        // order of the list. If the last one played gives no club as winner, the cup gets no line
        // at all.
        for (int32_t i = 0; i < finals.GetLength(); ++i)
            if (const cFixture* f = fixtures.GetFixture(finals.Get(i)); f && f->IsPlayed())
                winner = f->GetWinner();
        if (winner.IsOfKind(kKindClub))
            std::fprintf(out, "Cup %s: %s\n", Shown(comp.GetName()).c_str(), NameOf(winner).c_str());
    }
}

void PrintTopScorers(const cGameCore& game, std::FILE* out)
{
    struct Scorer
    {
        int32_t goals;
        const cPlayer* player;
    };
    // The entries point into game.players, so they hold only while that container is unchanged, as
    // it is during this call.
    std::vector<Scorer> scorers;
    for (const cPlayer& player : game.players)
        if (const int32_t goals = player.SeasonStats().GetGoals(RecordRef(), kStatsAll); goals > 0)
            scorers.push_back({goals, &player});
    constexpr size_t kShown = 3;
    // With fewer than three scorers the sort must stop at the end of the list: two scorers give
    // shown = 2, and begin() + 3 would lie outside it.
    const size_t shown = std::min(kShown, scorers.size());
    // Ties go by the players' indexes, so the list is the same on every run.
    std::partial_sort(scorers.begin(), scorers.begin() + static_cast<std::ptrdiff_t>(shown), scorers.end(),
                      [](const Scorer& a, const Scorer& b) {
                          // More goals come first, then the lower index: 18 goals at index 40 and
                          // 18 at index 7 put index 7 ahead.
                          return a.goals != b.goals ? a.goals > b.goals
                                                    : a.player->GetRef().index < b.player->GetRef().index;
                      });
    std::string line;
    for (size_t i = 0; i < shown; ++i)
        line += (i ? ", " : "") + NameOf(scorers[i].player->GetRef()) + " (" +
                NameOf(scorers[i].player->GetClubRef()) + ") " + std::to_string(scorers[i].goals);
    std::fprintf(out, "Top scorers, all competitions: %s\n", line.empty() ? "none" : line.c_str());
}
} // namespace

bool IsSeasonReportDay(const cGameCore& game)
{
    // Only month and day are compared, so the answer is the same at any hour of that day and in
    // any year.
    const cDateTime today = game.clock.GetDate();
    return today.GetMonth() == 6 && today.GetDay() == 19;
}

bool IsLeagueSeasonRunning(const cGameCore& game)
{
    for (const cPnPComp& comp : game.compDefinitions)
        if (comp.IsLeague() && comp.IsSeasonRunning()) return true;
    return false;
}

// runningOnly reaches the league part alone; cup winners and top scorers are printed either way.
void PrintSeasonReport(const cGameCore& game, const char* title, std::FILE* out, bool runningOnly)
{
    std::fprintf(out, "%s\n", title);
    PrintLeagues(game, runningOnly, out);
    PrintCupWinners(game, out);
    PrintTopScorers(game, out);
}
