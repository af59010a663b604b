/*
 * Checks the fixture system's lookups (next, previous, nearest day, filtered lists, sorting, free
 * days for a pair) against small hand-placed fixture tables. The shared test class sets up one
 * league stage and one European stage, starts the clock and places fixtures through Add; each test
 * then compares a query's answer with a fixture pointer, a count or an ordered list worked out by
 * hand. The last test uses pseudo-random fixtures instead and recomputes each answer by walking
 * the days, repeating this after deletions, a stage's removal, a save and load, and a clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/pnp_comp.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
RecordRef Club(uint16_t index)
{
    return RecordRef(index, kKindClub);
}

// A kick-off in minutes, at 15:00 unless an hour is given. Day records carry no hour, so tests
// that start from one add 900 (15 * 60) to get the same kick-off.
uint32_t At(int year, int month, int day, int hour = 15)
{
    return cDateTime(year, month, day, hour, 0).GetMinutes();
}

// A league stage and a European cup stage (round type 2) with a handful of fixtures around 1 December 2024.
class FixtureQueryTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        const cPnPComp* european = nullptr;
        // Takes the first European definition with a number below 200, so the tests depend on the
        // loaded data having one but not on which it is.
        for (int32_t n = 1; n < 200 && !european; ++n)
            if (const cPnPComp* comp = Core().compDefinitions.Find(n); comp && comp->IsEuropean())
                european = comp;
        ASSERT_NE(european, nullptr);
        league.SetId(RecordRef(4000, kKindCompStage));
        cup.SetId(RecordRef(4001, kKindCompStage));
        // The two rule sets differ only in the value shifted by 21, the round type: 1 for the
        // league, 2 for the cup. The round type case of the query test relies on that difference.
        ASSERT_TRUE(league.SetRules(1u << 2 | 3u << 6 | 4u << 10 | 1u << 21, 2u << 4));
        ASSERT_TRUE(cup.SetRules(1u << 2 | 3u << 6 | 4u << 10 | 2u << 21, 2u << 4));
        league.SetDefinition(RecordRef(1, kKindLeague));
        cup.SetDefinition(european->GetRef());
        Core().compSystem.AttachStageNode(&league);
        Core().compSystem.AttachStageNode(&cup);
        Fixes().Init();
        // The next and previous searches take no date and start from the clock, so the expected
        // answers hold only for this day.
        Core().clock.Start(cDateTime(2024, 12, 1));
    }
    // Fixtures point to the stages, which are members of this object and are destroyed after
    // TearDown, so the table is emptied first.
    void TearDown() override { Fixes().Clear(); }

    cFixSystem& Fixes() { return Core().compSystem.GetFixSystem(); }
    // Number 0 lets the system choose, and it takes the lowest free number. A fixture counts as
    // played once it has an attendance; no goals are set, so a played one stands at 0-0. The check
    // is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    cFixture* Add(uint32_t kickOff, cCompStage& stage, uint16_t home, uint16_t away, bool played = false)
    {
        cFixture* f = Fixes().AddFixture(0, kickOff, &stage, home, away, 0);
        EXPECT_NE(f, nullptr);
        if (f && played) f->GetMatchRecord().SetAttendance(1000);
        return f;
    }

    cCompStage league;
    cCompStage cup;
};

TEST_F(FixtureQueryTest, NextAndPreviousFixtureWalkTheDaysFromToday)
{
    cFixture* lastWeek = Add(At(2024, 11, 24), league, 3, 4, true);
    cFixture* away = Add(At(2024, 12, 3), cup, 5, 3);
    cFixture* home = Add(At(2024, 12, 8), league, 3, 6);
    Add(At(2024, 12, 8, 20), league, 7, 8);

    EXPECT_EQ(Fixes().FindNextFixture(Club(3), RecordRef()), away);
    // Only each day's first fixture of the club counts: the day of the cup tie is passed over whole.
    EXPECT_EQ(Fixes().FindNextFixture(Club(3), RecordRef(), kAnyFixture, kAtHome), home);
    // A league definition narrows the days as well: the cup tie on 3 December no longer hides the
    // home match of 8 December.
    EXPECT_EQ(Fixes().FindNextFixture(Club(3), RecordRef(1, kKindLeague)), home);
    EXPECT_EQ(Fixes().FindNextFixture(Club(3), cup.GetId(), kOnlyEuropean), away);
    EXPECT_EQ(Fixes().FindNextFixture(Club(3), RecordRef(), kNotEuropean), nullptr)
        << "the not-European filter needs a stage in play";
    EXPECT_EQ(Fixes().FindNextFixture(Club(9), RecordRef()), nullptr);

    // Nearest to 1 December is 3 December: the previous fixture walks back from there, played or not.
    EXPECT_EQ(Fixes().FindPreviousFixture(Club(3), RecordRef()), away);
    // With the league definition the walk starts from 3 December and goes back to 24 November; the
    // league match of 8 December lies ahead and is not considered.
    EXPECT_EQ(Fixes().FindPreviousFixture(Club(3), RecordRef(1, kKindLeague)), lastWeek);
    EXPECT_EQ(Fixes().FindPreviousFixture(Club(3), RecordRef(), 3), nullptr);

    // One of the two clubs is enough: club 99 has no fixture, and club 8 is found in the 20:00
    // match, second on that day after the 15:00 one.
    EXPECT_EQ(Fixes().FindClubFixtureOnDate(cDateTime(2024, 12, 8), Club(8), Club(99)),
              Fixes().GetDay(cDateTime(2024, 12, 8))->GetFixtures()[1].get());
    EXPECT_EQ(Fixes().FindClubFixtureOnDate(cDateTime(2024, 11, 24), Club(3), Club(4)), nullptr) << "played";
    // A played match counts for the first kick-off, and a league without fixtures gives 0.
    EXPECT_EQ(Fixes().GetFirstLeagueKickOff(RecordRef(1, kKindLeague)), At(2024, 11, 24));
    EXPECT_EQ(Fixes().GetFirstLeagueKickOff(RecordRef(2, kKindLeague)), 0u);
}

TEST_F(FixtureQueryTest, TheNearestDayIsTheEarlierOnATie)
{
    EXPECT_EQ(Fixes().FindNearestDay(cDateTime(2024, 12, 1)), nullptr) << "no days";
    Add(At(2024, 12, 2), league, 1, 2);
    Add(At(2024, 12, 6), league, 3, 4);
    Add(At(2024, 12, 10), league, 5, 6);
    // With days on the 2nd, 6th and 10th, the 4th is two days from both the 2nd and the 6th and
    // goes to the 2nd, while the 5th is nearer the 6th. The 8th ties in the same way and goes to
    // the 6th. Dates outside the range, the 1st and the 31st, take the end days.
    const struct
    {
        int date;
        int nearest;
    } cases[] = {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 6}, {8, 6}, {9, 10}, {31, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(Fixes().FindNearestDay(cDateTime(2024, 12, c.date)), Fixes().GetDay(cDateTime(2024, 12, c.nearest)))
            << c.date;
}

TEST_F(FixtureQueryTest, QueryFixturesFiltersInNumberOrder)
{
    // The five get numbers 1 to 5 in this order, while their dates run 2, 9, 6, 20 and 12
    // November. Number order and date order therefore differ, and a list in the wrong order shows
    // up.
    cFixture* a = Add(At(2024, 11, 2), league, 3, 4, true);
    cFixture* b = Add(At(2024, 11, 9), league, 5, 3);
    cFixture* c = Add(At(2024, 11, 6), cup, 3, 6, true);
    cFixture* d = Add(At(2024, 11, 20), cup, 6, 3);
    d->SetLeg(1);
    cFixture* e = Add(At(2024, 11, 12), league, 3, 7);
    e->SetFriendly(true);

    // Filter fields a case leaves out keep their defaults, which let everything through. Both ends
    // of the kick-off range are included: c kicks off exactly at its start and e exactly at its
    // end. Unlike the next-fixture search, the not-European filter works here without a
    // competition.
    struct Case
    {
        const char* what;
        FixtureFilter filter;
        std::vector<const cFixture*> expected;
    } cases[] = {
        {"club", {.club = Club(3)}, {a, b, c, d, e}},
        {"other club", {.club = Club(6)}, {c, d}},
        {"definition", {.competition = RecordRef(1, kKindLeague)}, {a, b, e}},
        {"stage", {.competition = cup.GetId()}, {c, d}},
        {"played", {.playedOnly = true}, {a, c}},
        {"unplayed wins over played", {.playedOnly = true, .unplayedOnly = true}, {b, d, e}},
        {"kick-off range", {.from = At(2024, 11, 6), .to = At(2024, 11, 12)}, {b, c, e}},
        {"not European", {.european = kNotEuropean}, {a, b, e}},
        {"European", {.european = kOnlyEuropean}, {c, d}},
        {"at home", {.club = Club(3), .homeAway = kAtHome}, {a, c, e}},
        {"away", {.club = Club(3), .homeAway = kAway}, {b, d}},
        {"second leg", {.leg = 1}, {d}},
        {"no friendlies", {.friendly = kNoFriendlies}, {a, b, c, d}},
        {"only friendlies", {.friendly = kOnlyFriendlies}, {e}},
        {"round type", {.roundType = 2}, {c, d}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        RecordRefList list(3);
        const int32_t n = Fixes().QueryFixtures(&list, test.filter);
        // Without a list the query only counts, and must reach the same number.
        EXPECT_EQ(Fixes().QueryFixtures(nullptr, test.filter), n);
        // Stops the test on a wrong count, as the loop below would otherwise index past the
        // expected entries.
        ASSERT_EQ(n, static_cast<int32_t>(test.expected.size()));
        ASSERT_EQ(list.GetLength(), n);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(Fixes().GetFixture(list.Get(i)), test.expected[static_cast<size_t>(i)]) << i;
    }

    // The club's list is by kick-off; the recent league list keeps the latest played ones.
    RecordRefList list(1);
    // The same list is passed to the calls that follow, and each replaces its contents.
    ASSERT_EQ(Fixes().ListClubFixtures(Club(3), RecordRef(), list), 5);
    const std::vector<const cFixture*> byDate = {a, c, b, e, d};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(Fixes().GetFixture(list.Get(i)), byDate[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Fixes().CountClubCompFixtures(Club(3), cup.GetId()), 2);
    EXPECT_EQ(Fixes().ListCompFixtures(RecordRef(1, kKindLeague), list, 0), 3);
    EXPECT_EQ(Fixes().ListCompFixtures(cup.GetId(), list, 0), 0) << "a stage is no definition";
    // Match days are stored as raw minutes at the start of the day, not as references, hence
    // GetRaw and a date without the 15:00 kick-off.
    ASSERT_EQ(Fixes().ListCompMatchDays(RecordRef(1, kKindLeague), list, 0), 3);
    EXPECT_EQ(list.GetRaw(0), cDateTime(2024, 11, 2).GetMinutes());

    // The definition lists its fixtures as the query does: in number order, a bound of 0 bounding nothing.
    const cPnPComp* first = Core().compDefinitions.Find(RecordRef(1, kKindLeague));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->ListFixtures(list, 0, 0), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Fixes().GetFixture(list.Get(i)), (std::vector<const cFixture*>{a, b, e})[static_cast<size_t>(i)]);
    // From 6 November on, b (the 9th) and e (the 12th) remain; up to that moment there is only a.
    // The cup match c kicks off exactly then but belongs to another definition.
    EXPECT_EQ(first->ListFixtures(list, At(2024, 11, 6), 0), 2);
    EXPECT_EQ(first->ListFixtures(list, 0, At(2024, 11, 6)), 1);

    // Starting at -1 shows that the call wrote the zeros.
    int32_t goalsFor = -1, goalsAgainst = -1;
    EXPECT_TRUE(Fixes().GetClubGoalTotals(Club(3), goalsFor, goalsAgainst));
    EXPECT_EQ(goalsFor, 0);
    EXPECT_EQ(goalsAgainst, 0);
    // The index is that of club 3 but the kind is a player, so the kind must be checked too.
    EXPECT_FALSE(Fixes().GetClubGoalTotals(RecordRef(3, kKindPlayer), goalsFor, goalsAgainst));
}

TEST_F(FixtureQueryTest, SortingByDatePutsOtherReferencesFirstAndStaysConsistent)
{
    const cFixture* late = Add(At(2024, 12, 20), league, 3, 4);
    const cFixture* early = Add(At(2024, 12, 2), league, 5, 6);
    const RecordRef club = Club(7), player(9, kKindPlayer);
    // Two references that are not fixtures compare equal both ways: a sort needs that to be consistent.
    EXPECT_EQ(CompareFixtureRefsByDate(&club, &player), 0);
    EXPECT_EQ(CompareFixtureRefsByDate(&player, &club), 0);
    const RecordRef lateRef = late->GetRef();
    EXPECT_EQ(CompareFixtureRefsByDate(&club, &lateRef), -1);
    EXPECT_EQ(CompareFixtureRefsByDate(&lateRef, &club), 1);

    // The keyed sort gives the comparison's order: a fixture the system lacks reads minute 0, and fixtures of
    // one kick-off keep their order.
    const cFixture* alongside = Add(At(2024, 12, 2), league, 7, 8);
    const RecordRef missing(999, kKindFixture);
    const std::vector<RecordRef> input = {late->GetRef(), club,    alongside->GetRef(), early->GetRef(),
                                          player,         missing, club};
    // Non-fixtures come first in input order, then the missing fixture at minute 0, then the real
    // ones by kick-off.
    const std::vector<RecordRef> expected = {club,    player, club, missing, alongside->GetRef(), early->GetRef(),
                                             late->GetRef()};
    for (const bool keyed : {false, true})
    {
        RecordRefList list(8);
        for (const RecordRef& ref : input)
            list.Append(ref);
        if (keyed)
            SortFixtureRefsByDate(list);
        else
            list.Sort(CompareFixtureRefsByDate);
        ASSERT_EQ(list.GetLength(), static_cast<int32_t>(expected.size()));
        for (int32_t i = 0; i < list.GetLength(); ++i)
            EXPECT_EQ(list.Get(i), expected[static_cast<size_t>(i)]) << keyed << " " << i;
    }
}

TEST_F(FixtureQueryTest, FreeDaysForAPairSkipTheirUnplayedFixturesAndStopAtAHundred)
{
    // 120 reschedule days a day apart from 1 September 2002, the template's first year.
    cCompCalendar& calendar = Core().compSystem.GetCalendar();
    calendar.Init();
    // Indices count from 0 at 1 January, so 243 is 1 September and the last, 362, is 29 December.
    // All the days stay within one year, which lets the conversion below use 2024 throughout.
    for (uint32_t i = 0; i < 120; ++i)
    {
        cCompDay day;
        day.dayIndex = 243 + i;
        day.dayType = cCompDay::kRescheduleSecond;
        calendar.AddDay(league, day);
    }
    // Falls on the same index as one of the days above (243 + 7) but has the other type, so a mask
    // has to tell the two apart.
    cCompDay other;
    other.dayIndex = 250;
    other.dayType = cCompDay::kReschedule;
    calendar.AddDay(league, other);
    calendar.RecomputeTimes({&league});
    cCompCalendar::MoveToSeason(league, cDateTime(2024, 7, 1));

    // The calendar lists the definition's days of a mask in bucket order, up to the limit; another
    // definition has none of them.
    std::vector<const cCompDay*> days;
    ASSERT_EQ(calendar.ListStageDays(league.GetCompRef(), cCompDay::kReschedule | cCompDay::kRescheduleSecond, days),
              121);
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end(),
                               [](const cCompDay* a, const cCompDay* b) { return a->dayIndex < b->dayIndex; }));
    EXPECT_EQ(calendar.ListStageDays(league.GetCompRef(), cCompDay::kReschedule, days), 1);
    EXPECT_EQ(calendar.ListStageDays(league.GetCompRef(), cCompDay::kRescheduleSecond, days, 7), 7);
    // Seven days from index 243 end at 249.
    EXPECT_EQ(days[6]->dayIndex, 249u);
    EXPECT_EQ(calendar.ListStageDays(cup.GetCompRef(), cCompDay::kRescheduleSecond, days), 0);

    // There are 120 candidates, but the search stops at 100.
    ASSERT_EQ(Fixes().FindFreeDaysForPair(&league, days, Club(3), Club(4)), 100);
    for (const cCompDay* day : days)
        EXPECT_TRUE(day->Has(cCompDay::kRescheduleSecond));

    // The clock is in 2024: the first two days, moved there, hold an unplayed fixture of either club; a
    // played one leaves its day free.
    const auto real = [](const cCompDay* day)
    {
        cDateTime date;
        date.SetMinutes(day->time);
        date.MoveToYear(2024);
        return date.GetMinutes();
    };
    // The record pointers are copied out because the calls below refill the vector.
    const cCompDay* first = days[0];
    const cCompDay* second = days[1];
    const cCompDay* third = days[2];
    Add(real(first) + 900, cup, 3, 8);
    Add(real(second) + 900, cup, 9, 4);
    Add(real(third) + 900, cup, 3, 4, true);
    // The result is 98, not 100: the limit counts the days examined, and blocked ones are not made
    // up for by later days.
    ASSERT_EQ(Fixes().FindFreeDaysForPair(&league, days, Club(3), Club(4)), 98);
    EXPECT_EQ(days[0], third);
    // With club 3 alone only the first day is blocked, since the second holds a match between
    // clubs 9 and 4. That leaves 99.
    ASSERT_EQ(Fixes().FindFreeDaysForPair(league.GetId(), days, Club(3), RecordRef()), 99);
    EXPECT_EQ(days[0], second);

    RecordRefList dates(1);
    // This overload writes the real dates as raw minutes instead of calendar records.
    ASSERT_EQ(Fixes().FindFreeDaysForPair(league.GetId(), dates, Club(3), Club(4)), 98);
    EXPECT_EQ(dates.GetRaw(0), real(third));
    EXPECT_EQ(Fixes().FindFreeDaysForPair(nullptr, days, Club(3), Club(4)), 0);
}
} // namespace

// Each club's fixtures are read from its own row: after fixtures are placed, deleted, a stage's removed and
// the table saved and loaded, every club's query answers as a walk of every fixture of every day; and a
// fixture placed without a number takes the lowest free one, as a walk of the number table finds it.
TEST_F(FixtureQueryTest, AClubsFixturesAnswerAsAWalkOfEveryDayThroughChangesAndALoad)
{
    constexpr uint16_t kClubs = 12;
    // The fixed seed gives the same series of numbers on each run, so a failure can be repeated.
    std::mt19937 draw(81);
    std::vector<cFixture*> placed;
    for (int32_t i = 0; i < 120; ++i)
    {
        const uint16_t home = static_cast<uint16_t>(1 + draw() % kClubs);
        // A club never meets itself: the offset is 0 to 10, and only 11 would lead back to home.
        // For home 5, offset 0 gives 6 and offset 10 gives 15 % 12 + 1 = 4.
        const uint16_t away = static_cast<uint16_t>(1 + (home + draw() % (kClubs - 1)) % kClubs);
        // Days stop at 28, which leaves the 30th and 31st of December for the fixtures added
        // later.
        const uint32_t kickOff = At(2024, 11 + static_cast<int>(draw() % 2), 1 + static_cast<int>(draw() % 28));
        placed.push_back(Add(kickOff, draw() % 4 == 0 ? cup : league, home, away, draw() % 2 == 0));
    }
    const auto expectMatchingWalks = [&](const char* when)
    {
        SCOPED_TRACE(when);
        // Goes one past the last club, so a club without fixtures is checked as well.
        for (uint16_t club = 1; club <= kClubs + 1; ++club)
            for (const bool playedOnly : {false, true})
            {
                std::vector<uint32_t> walked;
                for (const auto& day : Fixes().GetDays())
                    for (const auto& f : day->GetFixtures())
                        if (f->HasClub(club) && (!playedOnly || f->IsPlayed())) walked.push_back(f->GetNumber());
                // The walk yields date order, the query number order.
                std::sort(walked.begin(), walked.end());
                FixtureFilter filter;
                filter.club = Club(club);
                filter.playedOnly = playedOnly;
                RecordRefList list;
                ASSERT_EQ(Fixes().QueryFixtures(&list, filter), static_cast<int32_t>(walked.size()));
                EXPECT_EQ(Fixes().QueryFixtures(nullptr, filter), static_cast<int32_t>(walked.size()));
                for (int32_t i = 0; i < list.GetLength(); ++i)
                    EXPECT_EQ(list.Get(i).index, walked[static_cast<size_t>(i)]) << "club " << club;
            }
        // The next fixture from a few dates, as a walk of every day from the nearest one finds it: each day's
        // first unplayed fixture of the club, taken if it passes the filters.
        for (const int date : {1, 15, 29})
        {
            // The search reads its starting day from the clock, so the clock is moved for each
            // date.
            Core().clock.Start(cDateTime(2024, 11, date));
            const cFixtureDay* start = Fixes().FindNearestDay(cDateTime(2024, 11, date));
            for (uint16_t club = 1; club <= kClubs + 1; ++club)
                for (const int32_t homeAway : {kAnyFixture, kAtHome, kAway})
                    for (const RecordRef competition : {RecordRef(), RecordRef(1, kKindLeague), cup.GetId()})
                    {
                        // Repeats the search's filters by hand. The stage is compared by address,
                        // so after a load the fixtures must point to these same two stage objects
                        // again.
                        const auto wanted = [&](const cFixture& f)
                        {
                            const cCompStage* stage = competition == cup.GetId() ? &cup : &league;
                            const bool side =
                                homeAway == kAnyFixture || (homeAway == kAtHome) == (f.GetHomeIndex() == club);
                            return (!competition.IsSet() || f.GetStage() == stage) && side;
                        };
                        const cFixture* walked = nullptr;
                        bool started = false;
                        for (const auto& day : Fixes().GetDays())
                        {
                            // Stays set from the nearest day onwards. With an empty table there is
                            // no start and no day to walk, so null is expected.
                            started = started || day.get() == start;
                            const cFixture* f =
                                started ? day->FindClubFixture(Club(club), RecordRef(), false) : nullptr;
                            // If the day's first unplayed fixture fails the filters, the walk goes
                            // on to the next day and does not try the club's other fixtures of
                            // that day.
                            if (f && wanted(*f))
                            {
                                walked = f;
                                break;
                            }
                        }
                        EXPECT_EQ(Fixes().FindNextFixture(Club(club), competition, kAnyFixture, homeAway), walked)
                            << "club " << club << " from " << date << " home/away " << homeAway;
                    }
        }
    };
    const auto expectLowestFreeNumberTaken = [&](const char* when)
    {
        SCOPED_TRACE(when);
        uint32_t lowest = 1;
        while (Fixes().GetFixture(RecordRef(static_cast<uint16_t>(lowest), kKindFixture)))
            ++lowest;
        cFixture* f = Add(At(2024, 12, 31), league, 1, 2);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetNumber(), lowest);
        // Removes the trial fixture, so the table is unchanged for the next step.
        Fixes().DeleteFixture(f);
    };
    expectMatchingWalks("placed");
    expectLowestFreeNumberTaken("placed");
    // Deletes 40 of the 120, those numbered 1, 4, 7 and so on. The pointers in placed are not used
    // after this.
    for (size_t i = 0; i < placed.size(); i += 3)
        Fixes().DeleteFixture(placed[i]);
    // Numbers freed by the deletions are taken again by other pairs.
    for (uint16_t home = 1; home <= kClubs; ++home)
        Add(At(2024, 12, 30), league, home, static_cast<uint16_t>(home % kClubs + 1));
    expectMatchingWalks("after deletions and new fixtures");
    // The twelve new fixtures have filled the gaps from 1 to 34, so the lowest free number is now
    // 37.
    expectLowestFreeNumberTaken("after deletions and new fixtures");
    Fixes().RemoveStageFixtures(cup);
    expectMatchingWalks("after a stage's removal");
    expectLowestFreeNumberTaken("after a stage's removal");

    ScratchRoot root;
    // The flag chooses the direction: true saves the table, false loads it back.
    ASSERT_EQ(RunSaveJob("fixtures.sav", true, Fixes()), 0);
    ASSERT_EQ(RunSaveJob("fixtures.sav", false, Fixes()), 0);
    expectMatchingWalks("after a load");
    expectLowestFreeNumberTaken("after a load");
    Fixes().Clear();
    expectMatchingWalks("after a clear");
    // In an empty table the numbering starts again at 1.
    expectLowestFreeNumberTaken("after a clear");
}
