// The competition, league table, ledger, board, manager, facility and training fields over a small game:
// standings copied whole and cut to their last rows, the cells of a table row and of a ranking row, the
// day's competition, the ledger's lines for the human club only, a manager's percentages, a centre's
// condition, weights and repair, and the skill dial's frames.
#include "ui/screens/board_stadium_manager_fields.h"
#include "ui/screens/club_finance_fields.h"
#include "ui/screens/club_fields.h"
#include "ui/screens/competition_fields.h"
#include "ui/screens/facility_fields.h"
#include "ui/screens/league_table_fields.h"
#include "ui/screens/training_skill_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/club_finance.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/league_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/char_skill_types.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/widgets/ui_event.h"
#include "ui/widgets/ui_event_steps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace
{

// Each test calls the field callbacks straight from the registry, with no page loaded. Call leaves
// the filled request and the callback's return in the two members request and answer, which the
// checks then read.
class CompsFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_Competition(registry);
        RegisterFields_CompTable(registry);
        RegisterFields_TableCells(registry);
        RegisterFields_ClubFinance(registry);
        RegisterFields_Numbers(registry);
        RegisterFields_Stadium(registry);
        RegisterFields_Manager(registry);
        RegisterFields_Facilities(registry);
        RegisterFields_FacilityBuild(registry);
        RegisterFields_Training(registry);
        // The day's competitions are a global array that outlives a test. It is emptied here and
        // again in TearDown, so that entries set by one test can't decide what field 5/617 shows
        // in the next.
        for (RecordRef& comp : g_DayResultComps)
            comp = RecordRef();
    }
    void TearDown() override
    {
        for (RecordRef& comp : g_DayResultComps)
            comp = RecordRef();
    }

    // Asks one field, by container and field number, with a fresh request, so nothing of the call
    // before leaks in. The returned reference is the shared member: the next Call overwrites it,
    // so a text or value needed later must be copied first. A field with no callback fails the
    // test and leaves answer at -1. The check is an EXPECT because gtest's ASSERT can't be used in
    // a function that returns a value.
    cUI_FieldRequest& Call(int32_t container, int32_t field, const RecordRef& input, cUI_ListBinding* holder = nullptr,
                           int32_t option = 0, bool activated = false)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        request.optionIndex = option;
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        const FieldCallback callback = registry.GetCallback(container, field);
        EXPECT_NE(callback, nullptr) << container << "/" << field;
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    // The first club of Harland's top league and that league.
    const cClub& LeagueClub(RecordRef& league)
    {
        // Clubs are numbered from 1, and the null check lets the search pass over a number that
        // has no club.
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex(); ++i)
        {
            const cClub* club = Core().clubs.Get(i);
            const cPnPComp* comp = club != nullptr ? club->GetLeagueRef().GetCompetition() : nullptr;
            // The competition must be of the league kind and have a stage, because the tests read
            // the stage without checking it again. The caller's reference is written only when all
            // of this holds.
            if (comp != nullptr && club->GetLeagueRef().IsOfKind(kKindLeague) && comp->GetStage() != nullptr)
            {
                league = club->GetLeagueRef();
                return *club;
            }
        }
        // A reference must be returned even when the search fails, so the failure is recorded here
        // and club 1 is handed back with league left as the caller passed it.
        ADD_FAILURE() << "no club plays in a running league";
        return *Core().clubs.Get(1);
    }

    // The human manager joins a club of the top league: his training centre.
    cTrainingCentre* JoinedTrainingCentre()
    {
        RecordRef league;
        const cClub& club = LeagueClub(league);
        // Joining comes before the centre is asked for, because the centre looked up is the
        // user's. The result may be null, so callers assert on it.
        EXPECT_EQ(game.JoinAsManager(club.GetRef().index), 0);
        return GetUserTrainingCentre();
    }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
};

TEST_F(CompsFieldsTest, TheWholeTableAndItsCellsFollowTheStandings)
{
    RecordRef league;
    const cClub& club = LeagueClub(league);
    // The human has to manage a club of this league for the colour check below to have one row
    // that differs from the rest.
    ASSERT_EQ(game.JoinAsManager(club.GetRef().index), 0);
    const cCompStage& stage = *league.GetCompetition()->GetStage();
    // The expected order is worked out on a separate copy, so sorting it doesn't touch the stage's
    // own table.
    cCompTable sorted;
    stage.GetDisplayTable().CopyToAndSort(sorted, cCompTable::kSortStandings);
    // With more than three rows, the cut to the last three further down really drops some.
    ASSERT_GT(sorted.GetRowCount(), 3);

    cUI_ListBinding holder;
    // Field 5/258 fills the holder's table, and the cells of container 23 then read their row from
    // that holder. The order matters: a cell asked for with an unfilled holder shows nothing.
    Call(5, 258, league, &holder);
    EXPECT_EQ(answer, 1);
    const cCompTable* shown = holder.GetCompTable();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetRowCount(), sorted.GetRowCount());
    for (int32_t r = 0; r < sorted.GetRowCount(); ++r)
    {
        const cCompTableRow& row = *sorted.GetRow(r + 1);
        // Options count from 0 and table positions from 1, so option 0 is the row at position 1
        // and the last option is the row count less one.
        EXPECT_EQ(Call(23, 248, league, &holder, r).value, r + 1);
        EXPECT_EQ(request.resultRef, row.GetClubRef());
        EXPECT_EQ(Call(23, 250, league, &holder, r).value, row.GamesPlayed());
        EXPECT_EQ(Call(23, 256, league, &holder, r).value, row.goalsFor - row.goalsAgainst);
        EXPECT_EQ(Call(23, 257, league, &holder, r).value, row.points);
        Call(23, 249, league, &holder, r);
        EXPECT_STREQ(request.text, row.GetClubRef().GetClub()->GetName());
        EXPECT_EQ(request.texturePage, kBadgePage);
        // Both sides are yes-or-no answers, so this fails if the human club's row lacks the user's
        // colour and also if another club's row has it.
        EXPECT_EQ(request.colour == UserClubColour, row.GetClubRef() == club.GetRef()) << r;
    }

    // A row past the table, the option of no row, a holder without a table: nothing shown.
    Call(23, 251, league, &holder, sorted.GetRowCount());
    EXPECT_EQ(answer, 0);
    Call(23, 251, league, &holder, -1);
    EXPECT_EQ(answer, 0);
    cUI_ListBinding empty;
    Call(23, 251, league, &empty);
    EXPECT_EQ(answer, 0);
    // The holder passed here still has the league's table from before, so the refusal comes from
    // the kind of the input alone.
    Call(5, 258, RecordRef(1, kKindClub), &holder);
    EXPECT_EQ(answer, 0) << "a club is not a competition";

    // The last three rows, at positions 1 to 3 of their own table.
    cUI_ListBinding last;
    Call(5, 1162, league, &last);
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(last.GetCompTable()->GetRowCount(), 3);
    // In a table of 20 rows the highest position is 20, so i from 0 to 2 compares rows 1, 2 and 3
    // of the short table with rows 18, 19 and 20 of the full one.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(*last.GetCompTable()->GetRow(i + 1), *sorted.GetRow(sorted.GetHighestPosition() - 2 + i)) << i;
}

// A league's progress (5/1167) reads its stage: the games of the club in row 1 of this year's table, out of
// each club's matches of the season, (clubs - 1) x legs.
TEST_F(CompsFieldsTest, ALeaguesProgressIsItsLeadersGamesOutOfEachClubsMatches)
{
    RecordRef league;
    LeagueClub(league);
    // Team and leg counts are read through the league kind of stage. The cast gives null for a
    // stage of another kind, and the test stops there.
    auto* stage = dynamic_cast<cLeagueStage*>(league.GetCompetition()->GetStage());
    ASSERT_NE(stage, nullptr);
    cCompTableRow* first = stage->ThisYear().GetRow(1);
    ASSERT_NE(first, nullptr);
    // Games played are the sum of the results: 3 wins, 1 draw and 2 losses make the 6 expected
    // below.
    first->wins = 3;
    first->draws = 1;
    first->losses = 2;
    // For example, 20 clubs meeting twice give (20 - 1) x 2 = 38 matches for each club, and the
    // progress would read "6/38".
    const int32_t perClub =
        (static_cast<int32_t>(stage->GetTeamAmount()) - 1) * static_cast<int32_t>(stage->GetPlayAmount());
    ASSERT_GT(perClub, 6);
    EXPECT_EQ(stage->GetMatchesPlayed(), 6);
    EXPECT_EQ(stage->GetMatchesPerClub(), perClub);
    Call(5, 1167, league);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(std::string(request.text), "6/" + std::to_string(perClub));
}

// A list element empties its store before each fill: the standings and rankings are sorted again only when a
// fixture or a result changed (or the day), and a fill in between copies what was sorted, in the same order.
TEST_F(CompsFieldsTest, StandingsAndRankingsAreSortedAgainOnlyWhenTheFixturesChange)
{
    RecordRef league;
    LeagueClub(league);
    cCompStage& stage = *league.GetCompetition()->GetStage();
    cFixSystem& fixtures = Core().compSystem.GetFixSystem();
    // Refills the holder through the field and returns the club in first place. The reference is
    // returned by value, so it stays good after the next fill replaces the table.
    const auto firstClub = [&](cUI_ListBinding& holder)
    {
        Call(5, 258, league, &holder);
        return holder.GetCompTable()->GetRow(1)->GetClubRef();
    };

    // The club at the bottom is given the most points behind the system's back: no change is noted.
    cUI_ListBinding holder;
    const RecordRef leader = firstClub(holder);
    const int32_t bottom = holder.GetCompTable()->GetHighestPosition();
    const RecordRef last = holder.GetCompTable()->GetRow(bottom)->GetClubRef();
    // The points are changed in this year's table. If the stage displayed another one, the change
    // could never appear and the check for an unsorted copy would pass for the wrong reason.
    ASSERT_EQ(&stage.GetDisplayTable(), &stage.ThisYear());
    cCompTableRow* row = stage.ThisYear().FindRowOfClub(last);
    ASSERT_NE(row, nullptr);
    row->points = 99;
    EXPECT_EQ(firstClub(holder), leader) << "sorted again without a change";
    // NoteChange is what makes the kept order stale. Code that alters results directly, as the
    // line with 99 points does, must call it before the standings are read again.
    fixtures.NoteChange();
    EXPECT_EQ(firstClub(holder), last);

    // Once the league has played, a gate changed behind the system's back is not seen until the fixtures
    // change; then the ranking is the one worked out afresh.
    cFixture* played = nullptr;
    // Plays one day at a time until the league has a finished match, for at most 150 days. The
    // loop ends on the day the match is found, so no further day passes while the raw pointer to
    // the fixture is in use.
    for (int32_t day = 0; day < 150 && played == nullptr; ++day)
    {
        ASSERT_EQ(game.AdvanceDays(1), 1);
        for (const auto& fixtureDay : fixtures.GetDays())
            for (const auto& fixture : fixtureDay->GetFixtures())
                if (played == nullptr && fixture->IsPlayed() && fixture->GetStage() == &stage) played = fixture.get();
    }
    ASSERT_NE(played, nullptr) << "the league played no match";
    cUI_ListBinding gates;
    Call(5, 271, league, &gates);
    ASSERT_GT(gates.GetCount(), 0);
    // A copy, not a reference: the next fill writes into the same holder, and comparing the holder
    // with itself would prove nothing.
    const RefValueList before = *gates.GetKind2List();
    cMatchRecord& record = played->GetMatchRecord();
    // The record is changed in place, with no change noted, so the next fill must still give the
    // old ranking.
    record.SetAttendance(record.GetAttendance() + 1000);
    Call(5, 271, league, &gates);
    EXPECT_TRUE(std::ranges::equal(gates.GetKind2List()->Entries(), before.Entries()));
    fixtures.NoteChange();
    Call(5, 271, league, &gates);
    RefValueList fresh(50);
    const int32_t number = league.GetCompetition()->GetNumber();
    // Ranks the gates directly instead of through the field, which gives the up-to-date answer to
    // hold the field's list against.
    Core().compDefinitions.RankStats(10, &number, 1, &fresh);
    EXPECT_TRUE(std::ranges::equal(gates.GetKind2List()->Entries(), fresh.Entries()));
    // Guards the checks above: if 1000 more spectators left the ranking as it was, the old and the
    // new list would be equal and the test could not tell a kept ranking from a fresh one.
    EXPECT_FALSE(std::ranges::equal(fresh.Entries(), before.Entries()));

    // The best performers: the league's players by average performance, kept the same way.
    cUI_ListBinding performers;
    Call(5, 268, league, &performers);
    EXPECT_EQ(answer, 1);
    RecordRefList ranked;
    // The expected list comes from the same ranking call made directly, and it must not be empty
    // because its first player is used below.
    ASSERT_GT(Core().players.ListByPerformance(&ranked, league, 200), 0);
    ASSERT_EQ(performers.GetCount(), ranked.GetLength());
    for (int32_t i = 0; i < ranked.GetLength(); ++i)
        EXPECT_EQ(performers.GetItemRef(i), ranked.Get(i)) << i;
    const RecordRef best = ranked.Get(0);
    // Clearing the statistics notes no change, so the player stays first until NoteChange. After
    // that he drops out of the list altogether instead of moving to its end.
    best.GetPlayer()->SeasonStats().ClearAll();
    Call(5, 268, league, &performers);
    EXPECT_EQ(performers.GetItemRef(0), best) << "ranked again without a change";
    fixtures.NoteChange();
    Call(5, 268, league, &performers);
    EXPECT_EQ(performers.GetRefList()->Contains(best), 0) << "a player with no performance is not ranked";
}

TEST_F(CompsFieldsTest, TheDisplayFiguresAreTheCompetitionFilesOwn)
{
    // A competition's number, then what fields 5/1163 and 5/1164 must give for it. Competition 1
    // shows 3 and 1. Competition 40 shows 0 as a real figure with the text "0", while an unset
    // reference gets the answer 0.
    struct Case
    {
        uint16_t number;
        int32_t first, second;
    } cases[] = {{1, 3, 1}, {2, 2, 1}, {40, 0, 0}};
    for (const Case& c : cases)
    {
        const cPnPComp* comp = Core().compDefinitions.Find(c.number);
        ASSERT_NE(comp, nullptr) << c.number;
        Call(5, 1163, comp->GetRef());
        EXPECT_EQ(request.value, c.first) << c.number;
        EXPECT_STREQ(request.text, std::to_string(c.first).c_str());
        EXPECT_EQ(request.resultRef, comp->GetRef());
        Call(5, 1164, comp->GetRef());
        EXPECT_EQ(request.value, c.second) << c.number;
    }
    Call(5, 1163, RecordRef());
    EXPECT_EQ(answer, 0);
}

TEST_F(CompsFieldsTest, TheLastRowsOfATwoRowTableAreBothInStandingsOrderAndZonesColourTheEnds)
{
    // This stage stands alone, with no competition to refer to, so CopyStandings is called
    // directly and not through a field.
    cCompStage stage;
    cCompTable& table = stage.ThisYear();
    ASSERT_EQ(table.Init("Comp Table", 4), 0);
    // The club with fewer points is added first. A copy that skipped the sort would give clubs 3
    // and 5 in that order, not 5 and 3.
    table.AddClub(RecordRef(3, kKindClub))->points = 1;
    table.AddClub(RecordRef(5, kKindClub))->points = 9;
    cCompTable last;
    // Three rows are asked of a table that has two: the count is cut to what is there, and the
    // copy starts at the first row.
    CopyStandings(stage, last, 3);
    ASSERT_EQ(last.GetRowCount(), 2);
    EXPECT_EQ(last.GetRow(1)->club, 5);
    EXPECT_EQ(last.GetRow(2)->club, 3);

    struct Case
    {
        // A zone is 1 for the top places, -1 for the bottom ones and 0 between. With 20 teams and
        // 3 bottom places, position 17 is still 0 and 18 is the first with -1. With 2 top places,
        // position 2 is the last with 1. A count of 0 means that end has no zone, so position 1 is
        // then 0.
        int32_t position, teams, top, bottom, zone;
    } cases[] = {{1, 20, 0, 3, 0}, {17, 20, 0, 3, 0}, {18, 20, 0, 3, -1}, {20, 20, 0, 3, -1}, {2, 20, 2, 0, 1},
                 {3, 20, 2, 0, 0}, {20, 20, 2, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TableZone(c.position, c.teams, c.top, c.bottom), c.zone) << c.position << " " << c.top;
}

TEST_F(CompsFieldsTest, RankingCellsDivideByTheMatchesCounted)
{
    cUI_ListBinding holder;
    // The holder has no list of this kind until the store is made, so this must come before the
    // list is fetched.
    ASSERT_EQ(holder.MakeStore(2), 1);
    RefValueList& list = *holder.GetKind2List();
    list.Allocate(3);
    // The first value is the number of matches and the second the total over them. 2000 / 3 is
    // 666.67, cut to 666, which 24/262 gives as a value and 24/260 writes as "6.66".
    list.Append({RecordRef(1, kKindPlayer), {3, 2000, 5, 7}});
    // No matches counted: the cells must not divide by 0. One shows a blank and the other "0".
    list.Append({RecordRef(2, kKindPlayer), {0, 0, 0, 0}});
    EXPECT_STREQ(Call(24, 260, RecordRef(), &holder, 0).text, "6.66");
    // Only the text is an average. The value of the same cell stays the undivided total.
    EXPECT_EQ(request.value, 2000);
    EXPECT_EQ(Call(24, 262, RecordRef(), &holder, 0).value, 666);
    EXPECT_EQ(Call(24, 259, RecordRef(), &holder, 0).value, 3);
    EXPECT_EQ(Call(24, 265, RecordRef(), &holder, 0).value, 5);
    EXPECT_EQ(Call(24, 266, RecordRef(), &holder, 0).value, 7);
    EXPECT_STREQ(Call(24, 260, RecordRef(), &holder, 1).text, " ");
    EXPECT_STREQ(Call(24, 262, RecordRef(), &holder, 1).text, "0");
    // Ranking cells take their figures from the holder, so without one there is nothing to answer
    // with.
    Call(24, 259, RecordRef(), nullptr);
    EXPECT_EQ(answer, 0);
}

TEST_F(CompsFieldsTest, TheDaysCompetitionPrefersTheLeagueAndAFriendlyClearsTheDay)
{
    RecordRef league;
    const cClub& club = LeagueClub(league);
    RecordRefList cups;
    Core().compDefinitions.GetCups(cups, *club.GetCountryRef());
    ASSERT_GT(cups.GetLength(), 0);

    // With no competition noted for the day, the field still shows a dash but gives no reference
    // to follow.
    Call(5, 617, RecordRef());
    EXPECT_STREQ(request.text, "-");
    EXPECT_FALSE(request.resultRef.IsSet());

    // The cup stands in an earlier slot than the league, so a field that took the first entry set
    // would show the cup. Once the league's slot is emptied, the cup is what remains.
    g_DayResultComps[0] = cups.Get(0);
    g_DayResultComps[4] = league;
    Call(5, 617, RecordRef());
    EXPECT_EQ(request.resultRef, league);
    EXPECT_STREQ(request.text, league.GetCompetition()->GetName());
    g_DayResultComps[4] = RecordRef();
    EXPECT_EQ(Call(5, 617, RecordRef()).resultRef, cups.Get(0));

    cFixSystem& fixtures = Core().compSystem.GetFixSystem();
    // The friendly is two days ahead (1440 minutes to a day) and is made in the league's own
    // stage. It is the friendly mark set below, not the stage, that changes what the field shows.
    cFixture* friendly = fixtures.AddFixture(0, Core().clock.GetTime() + 2 * 1440, league.GetCompetition()->GetStage(),
                                             club.GetRef().index, club.GetRef().index + 1, 0);
    ASSERT_NE(friendly, nullptr);
    friendly->SetFriendly(true);
    // Asking the field has a side effect here: besides showing the friendly's text, it empties the
    // whole array of the day's competitions.
    Call(5, 617, friendly->GetRef());
    EXPECT_STREQ(request.text, GetInterfaceText(271));
    for (const RecordRef& comp : g_DayResultComps)
        EXPECT_FALSE(comp.IsSet());
    fixtures.DeleteFixture(friendly);
}

TEST_F(CompsFieldsTest, FixtureDatesListTheCompetitionsDaysInOrder)
{
    RecordRef league;
    const cClub& club = LeagueClub(league);
    cFixSystem& fixtures = Core().compSystem.GetFixSystem();
    cCompStage* stage = league.GetCompetition()->GetStage();
    const uint16_t home = club.GetRef().index;
    // Times are in minutes. 9 * 1440 + 900 is nine days on and 15 hours into that day, while the
    // list of days gives 9 * 1440 alone, without the hour.
    const uint32_t today = Core().clock.GetDate().GetDateMinutes();
    // Two days of the league, the later made first; the club plays on the second only.
    ASSERT_NE(fixtures.AddFixture(0, today + 9 * 1440 + 900, stage, home + 2, home + 3, 0), nullptr);
    ASSERT_NE(fixtures.AddFixture(0, today + 4 * 1440 + 900, stage, home + 4, home + 5, 0), nullptr);
    ASSERT_NE(fixtures.AddFixture(0, today + 9 * 1440 + 900, stage, home, home + 1, 0), nullptr);
    IntList dates;
    // An unset club reference means the days of every club. The count is only bounded from below,
    // since the league may have other days beside the two made here.
    const int32_t n = fixtures.ListFixtureDays(league, dates, RecordRef());
    ASSERT_GE(n, 2);
    // Strictly rising dates prove two things: the later day, though added first, is sorted after
    // the earlier one, and the two matches on that day are listed as one date.
    for (int32_t i = 1; i < n; ++i)
        EXPECT_LT(dates.Get(i - 1), dates.Get(i));
    IntList own;
    // Narrowed to the club, the list leaves out the earlier day, on which only other clubs play.
    ASSERT_EQ(fixtures.ListFixtureDays(league, own, club.GetRef()), 1);
    EXPECT_EQ(static_cast<uint32_t>(own.Get(0)), today + 9 * 1440);
    EXPECT_EQ(fixtures.ListFixtureDays(RecordRef(1, kKindClub), dates, RecordRef()), 0);

    cUI_ListBinding holder;
    Call(5, 412, league, &holder);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(holder.GetCount(), n);
}

TEST_F(CompsFieldsTest, TheLedgerShowsFeesInTheirLinesForTheHumanClubOnly)
{
    RecordRef league;
    const cClub& club = LeagueClub(league);
    ASSERT_EQ(game.JoinAsManager(club.GetRef().index), 0);
    const RecordRef human = club.GetRef();
    RecordRef other, third;
    // Finds the first two clubs that are not the human's. The first goes to other and the second
    // to third, and the loop stops once both are set.
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !third.IsSet(); ++i)
        if (const cClub* c = Core().clubs.Get(i); c != nullptr && c->GetRef() != human)
            (other.IsSet() ? third : other) = c->GetRef();

    // The ledger may already have entries from joining, so the checks below measure the rise over
    // these amounts and not fixed totals.
    const int32_t received = Call(4, 139, human).value, paid = Call(4, 203, human).value;
    // The first club receives the money and the second pays it. The human's received line rises by
    // 250000 here and his paid line by 120000 with the next call.
    ClubTransaction(human, other, 250000, 4);
    ClubTransaction(other, human, 120000, 5);
    EXPECT_EQ(Call(4, 139, human).value, received + 250000);
    EXPECT_EQ(Call(4, 141, human).value - 250000, received) << "this season's column as this month's";
    EXPECT_EQ(Call(4, 203, human).value, paid + 120000);
    EXPECT_STREQ(Call(4, 217, human).text,
                 Core().options.currency.FormatMoney(Core().users.GetCurrentUser()->Ledger().GetCurrentBalance(), 1).c_str());

    // Between two computer clubs nothing of the ledger moves; a computer club shows "-".
    ClubTransaction(other, third, 99000, 4);
    EXPECT_EQ(Call(4, 139, human).value, received + 250000);
    // A computer club is a valid question with nothing to show, so the field answers 1 with a dash
    // and the value 0. An unset reference is refused with 0.
    Call(4, 139, other);
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(request.text, "-");
    EXPECT_EQ(request.value, 0);
    Call(4, 139, RecordRef());
    EXPECT_EQ(answer, 0);
}

TEST_F(CompsFieldsTest, AManagersPercentagesTruncateAndCountOnlyPlayedGames)
{
    RecordRef league;
    const cClub& club = LeagueClub(league);
    cManager* manager = club.GetRef().ManagerOf();
    ASSERT_NE(manager, nullptr);
    // The fields are a copy: the changed counters reach the manager only through SetFields below.
    cManager::Fields fields = manager->GetFields();
    // League group: 3 wins, 0 draws, 7 losses; European group: 4 draws only; cups none.
    for (uint32_t& counter : fields.matchCounters)
        counter = 0;
    fields.matchCounters[3] = 3;
    fields.matchCounters[5] = 7;
    fields.matchCounters[10] = 4;
    manager->SetFields(fields);

    // 3 wins in 3 + 0 + 7 = 10 games are 30 percent, and 7 losses are 70.
    EXPECT_STREQ(Call(2, 565, club.GetRef()).text, "30");
    EXPECT_STREQ(Call(2, 567, club.GetRef()).text, "70");
    EXPECT_STREQ(Call(2, 566, club.GetRef()).text, "0");
    EXPECT_FALSE(request.resultRef.IsSet());
    // The games are counted for the league group alone: 10, not 14, as the 4 European draws stay
    // out. In their own group those 4 draws are all the games, which gives the "100" below.
    EXPECT_EQ(Call(2, 561, club.GetRef()).value, 10);
    EXPECT_STREQ(Call(2, 572, club.GetRef()).text, "100");
    EXPECT_STREQ(Call(2, 568, club.GetRef()).text, "0");
    Call(2, 565, RecordRef());
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(request.text, "0");
}

// Without a manager the manager's fields show their own default, whatever the request held before.
TEST_F(CompsFieldsTest, AManagersFieldsWithoutAManagerShowTheirDefault)
{
    for (int32_t field : {72, 549, 564, 577, 578, 565})
    {
        cUI_FieldRequest stale;
        // Text and value are filled beforehand, so a field that returned 1 without writing its
        // default would still show "stale" and fail.
        stale.SetText("stale");
        stale.value = 7;
        stale.inputRef = RecordRef(9999, kKindComputerManager);
        EXPECT_EQ(registry.GetCallback(2, field)(stale), 1) << field;
        // 565 is a percentage and falls back to "0". The other fields tested here fall back to a
        // dash.
        EXPECT_STREQ(stale.text, field == 565 ? "0" : "-") << field;
        EXPECT_FALSE(stale.resultRef.IsSet()) << field;
    }
}

TEST_F(CompsFieldsTest, TheBoardsFieldsNameTheChairmanAndItsBandsShareOneText)
{
    RecordRef league;
    const cClub& club = LeagueClub(league);
    // Kept as a string because the next Call reuses the request that holds the text.
    const std::string investment = Call(3, 441, club.GetRef()).text;
    EXPECT_EQ(request.resultRef, club.GetRef()) << "the input itself";
    EXPECT_EQ(Call(3, 445, club.GetRef()).text, investment) << "the budget band's text";
    // Both fields show the same text but lead to different records: 3/441 gives the club back, and
    // 3/445 gives the board, which has the club's index under its own kind.
    EXPECT_EQ(request.resultRef, RecordRef(club.GetRef().index, kKindClubBoard));
    const int32_t age = Call(3, 439, club.GetRef()).value;
    EXPECT_GE(age, 40);
    EXPECT_LE(age, 79);
    Call(3, 444, club.GetRef());
    EXPECT_EQ(answer, 0) << "only a board reference has standings";
    EXPECT_EQ(Call(22, 24, club.GetRef()).value, club.GetStadiumRef().GetStadium()->GetCapacity());
}

TEST_F(CompsFieldsTest, ACentresConditionWeightsAndRepairAsShown)
{
    cTrainingCentre* centre = JoinedTrainingCentre();
    ASSERT_NE(centre, nullptr);
    const RecordRef training(1, kKindTrainingCentre);

    // The condition shown is rounded to the nearest whole percent: 99.4 becomes 99, and 99.5
    // becomes 100.
    centre->SetCondition(0.994f);
    EXPECT_EQ(Call(25, 786, training).value, 99);
    centre->SetCondition(0.995f);
    EXPECT_EQ(Call(25, 786, training).value, 100);
    // This helper cuts instead of rounding. The nearest float to 0.29 lies just under it, so the
    // result is 28, where rounding would give 29.
    EXPECT_EQ(FractionPercent(0.29f), 28);
    EXPECT_EQ(Call(25, 348, training).value, centre->GetLevel());
    EXPECT_STREQ(Call(25, 813, training).text, "100%");
    EXPECT_EQ(Call(25, 814, training).value, 0);

    // A repair is paid once, however often it is asked for.
    centre->SetCondition(0.5f);
    // The cost is read before the repair is ordered, since it is the amount the ledger line must
    // rise by.
    const int32_t cost = centre->GetRepairCost();
    ASSERT_GT(cost, 0);
    const cClubFinance& ledger = Core().users.GetCurrentUser()->Ledger();
    const int32_t before = ledger.GetLine(cClubFinance::kThisMonth, cClubFinance::LineOfCategory(35));
    // The same order is sent twice with the activated flag, as by two clicks. The ledger line must
    // rise by one cost, not two.
    Call(25, 1029, training, nullptr, 0, true);
    Call(25, 1029, training, nullptr, 0, true);
    EXPECT_EQ(ledger.GetLine(cClubFinance::kThisMonth, cClubFinance::LineOfCategory(35)), before + cost);
    EXPECT_STREQ(Call(25, 794, training).picturePath, "eq_rep");

    // A centre that does not wear needs no repair: nothing divides by its zero rate.
    centre->SetDecayRate(0.0f);
    EXPECT_EQ(Call(25, 833, training).value, 0);

    // Nobody's centre without a user's kind of reference.
    Call(25, 786, RecordRef(1, kKindClub));
    // A reference of the wrong kind still gets the answer 1 and a dash here, unlike the standings
    // field, which answers 0 for a club.
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(request.text, "-");
}

// The building page: the training centre's choices are facility types the fields resolve, and Build under the
// centre's name starts the chosen one there, once.
TEST_F(CompsFieldsTest, ABuildingChoiceStartsInTheCentreItsPageNames)
{
    cTrainingCentre* centre = JoinedTrainingCentre();
    ASSERT_NE(centre, nullptr);

    cUI_ListBinding choices;
    Call(36, 741, RecordRef(), &choices);
    // Two choices are needed: one to build, and another to try while the first is under way.
    ASSERT_GE(choices.GetCount(), 2);
    const RecordRef first = choices.GetItemRef(0), second = choices.GetItemRef(1);
    EXPECT_EQ(first.kind, kKindFacilityType);
    EXPECT_STREQ(Call(36, 739, first).text, Core().facilityTypes.GetName(first.index));
    EXPECT_EQ(Call(36, 744, first).value, Core().facilityTypes.GetType(first.index)->buildDays);

    // The Build button's parent stands for the centre (its name field's record).
    cUI_Base name;
    // Asked with no input, field 25/761 returns the reference of the centre. Stored on the parent
    // widget, it tells the Build button which centre to build in.
    name.dataHandle = Call(25, 761, RecordRef()).resultRef;
    auto made = std::make_unique<cUI_Base>();
    made->handle = ui_page::MakeHandle(ui_page::kTypeButton, 1);
    // The parent takes ownership of the button, and made is empty after the move, so the pointer
    // returned by AddChild is the one to use.
    cUI_Base* button = name.AddChild(std::move(made));
    ASSERT_NE(button, nullptr);
    // The request is put together by hand because Call has no way to pass a widget, and this field
    // finds its centre through the button's parent.
    const auto build = [&](const RecordRef& type)
    {
        request = cUI_FieldRequest();
        request.inputRef = type;
        request.widget = button;
        request.flags = cUI_FieldRequest::kActivated;
        return registry.GetCallback(36, 793)(request);
    };
    ASSERT_FALSE(centre->IsUnderConstruction());
    EXPECT_EQ(build(first), 1);
    EXPECT_TRUE(centre->IsUnderConstruction());
    EXPECT_EQ(centre->GetBuildType(), first);
    // The callback returns 1 even though nothing new starts, so its return can't tell whether a
    // build began. Only the centre's build type shows it, and that must still be the first choice.
    EXPECT_EQ(build(second), 1);
    EXPECT_EQ(centre->GetBuildType(), first) << "a centre builds one thing at a time";
}

TEST_F(CompsFieldsTest, TheSkillDialOfRatingTenTurnsIn1260Frames)
{
    // A skill of the first type the game knows, in a free slot of the skills table.
    cAllSkillsTable& skills = Core().charSkillTypes.GetAllSkills();
    // One past the highest index in use, so no skill of the game is overwritten.
    const int32_t index = skills.GetHighestIndex() + 1;
    ASSERT_EQ(skills.CreateSkill(index), index);
    cPersonSkill* skill = skills.Get(index);
    // The skill's own reference is set by hand, since the request below finds the skill through
    // it.
    skill->ref = RecordRef(static_cast<uint16_t>(index), kKindPersonSkill);
    // Tries the type numbers in turn and stops at the first that resolves to a type. If none does,
    // the assertion after the loop ends the test.
    for (int32_t t = 1; t <= Core().charSkillTypes.GetHighestIndex() && skill->GetType() == nullptr; ++t)
        skill->type = static_cast<uint8_t>(t);
    ASSERT_NE(skill->GetType(), nullptr);
    skill->rating = 10.0f;
    // The higher the rating, the fewer frames the turn takes: 142.8 at a rating of 20, against
    // 1260 at the skill's own rating of 10.
    EXPECT_FLOAT_EQ(SkillDialFrames(20.0f), 142.8f);

    cUI_Base dial;
    auto dialFace = std::make_unique<cUI_Base>();
    dialFace->handle = ui_page::MakeHandle(ui_page::kTypePoly, 1);
    cUI_Base* child = dial.AddChild(std::move(dialFace));
    ASSERT_NE(child, nullptr);
    // The event goes into the child's event system, which has to exist first. The field is given
    // the parent widget and reaches the event through this child.
    child->events = std::make_unique<cUI_Event_Sys>();
    auto event = std::make_unique<cUI_Event>();
    event->id = 401;
    // The order of the two steps counts: the rotation is step 0 and the jump step 1, and the field
    // sets the times of each by its place.
    event->timeline.AddStep(std::make_unique<cUI_Ani_Rotate_To>());
    event->timeline.AddStep(std::make_unique<cUI_Ani_Time_Goto>());
    ASSERT_EQ(child->events->AddEvent(std::move(event), child), 1);

    request = cUI_FieldRequest();
    request.inputRef = skill->GetRef();
    request.widget = &dial;
    ASSERT_EQ(registry.GetCallback(34, 734)(request), 1);
    const cUI_Event& turned = *child->events->FindEvent(401);
    EXPECT_TRUE(turned.running);
    // The rotation ends at frame 1260, the jump follows from 1261 to 1262, and the timeline's
    // length is one more than its last frame, 1263.
    EXPECT_EQ(turned.timeline.GetSteps()[0]->GetEnd(), 1260);
    EXPECT_EQ(turned.timeline.GetSteps()[1]->GetStart(), 1261);
    EXPECT_EQ(turned.timeline.GetSteps()[1]->GetEnd(), 1262);
    EXPECT_EQ(turned.timeline.GetLength(), 1263);

    // With a rating of 0 the dial must stand still, so the event that was running from the call
    // before is stopped. The same request serves again, as it still names the skill and the
    // widget.
    skill->rating = 0.0f;
    registry.GetCallback(34, 734)(request);
    EXPECT_FALSE(child->events->FindEvent(401)->running);
}

} // namespace
