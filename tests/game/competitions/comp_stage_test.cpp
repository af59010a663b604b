/*
 * Checks stages and the calendar that drives them, from packed rules words to a whole season of
 * two divisions. Day records are stored under template indexes for 2002 and 2003, and MoveToSeason
 * maps them to real dates. The season tests depend on an order: rules, clubs and days are set,
 * times are computed, the season is chosen and the tables are built; only then does RunStageDay
 * act on a start or end date. The remaining tests cover save records, group names and the checks
 * on day records read from a byte buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/clubs/club.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/league_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/world/save_record.h"
#include "support/test_game.h"

namespace
{
// Packs the table rules into one word: 1 point for a draw from bit 2, 3 for a win from bit 6, the
// number of teams from bit 10 and the round type from bit 21. The team count has eleven bits
// before it would run into the round type.
uint32_t Rules(uint32_t teams, uint32_t roundType)
{
    return 1u << 2 | 3u << 6 | teams << 10 | roundType << 21;
}
uint32_t MatchRules(uint32_t playAmount, bool replay = false)
{
    return (replay ? 1u : 0u) << 3 | playAmount << 4;
}

// Template days of a season: starting on Saturday 10 August 2002 and ending on Saturday 17 May 2003.
constexpr uint32_t kStartDay = 221;
// Index 366 stands for 1 January 2003, because the first template year takes 366 indexes although
// 2002 has 365 days. Counting 136 days on from there gives 17 May.
constexpr uint32_t kEndDay = 366 + 136;

cCompDay Day(uint32_t index, uint32_t type)
{
    cCompDay day;
    day.dayIndex = index;
    day.dayType = type;
    return day;
}
} // namespace

TEST(CompStage, FixtureCounts)
{
    struct Case
    {
        uint32_t teams, roundType, playAmount;
        bool replay;
        int32_t fixtures;
    };
    // Twenty teams make 190 pairs, so playing twice gives 380. The replay flag raises the result
    // by a quarter plus one: 380 + 95 + 1 = 476. Round type 5 pairs the teams off, so 16 teams
    // make 8 ties: 16 fixtures over two games, or 8 + 2 + 1 = 11 for one game with replays. A play
    // amount of 0 gives no fixtures.
    const Case cases[] = {{20, 1, 2, false, 380},
                          {20, 1, 2, true, 476},
                          {16, 5, 2, false, 16},
                          {16, 5, 1, true, 11},
                          {4, 1, 0, false, 0}};
    for (const Case& c : cases)
    {
        cCompStage stage;
        ASSERT_TRUE(stage.SetRules(Rules(c.teams, c.roundType), MatchRules(c.playAmount, c.replay)));
        EXPECT_EQ(stage.GetFixtureCount(), c.fixtures)
            << c.teams << " " << c.roundType << " " << c.playAmount;
    }
}

// Two divisions of the sample world over a season: the calendar starts and ends them, and the end hands
// the top clubs of the second up and the bottom clubs of the first down.
class CompSeasonTest : public TestGameTest
{
protected:
    // Leaves both divisions ready but not yet started. A failed ASSERT here keeps the test body
    // from running, so the tests can rely on 20 clubs in each division.
    void SetUp() override
    {
        cCompCalendar& calendar = Core().compSystem.GetCalendar();
        calendar.Init();
        for (uint16_t division = 1; division <= 2; ++division)
        {
            cCompStage& stage = stages[division - 1];
            stage.SetId(RecordRef(division, kKindCompStage));
            stage.SetDefinition(RecordRef(division, kKindLeague));
            ASSERT_TRUE(stage.SetRules(Rules(20, 1), MatchRules(2)));
            std::vector<RecordRef> clubs;
            for (int32_t i = 1; i <= Core().clubs.GetHighestIndex(); ++i)
                if (const cClub* club = Core().clubs.Get(i); club && club->GetLeagueRef().index == division)
                    clubs.push_back(club->GetRef());
            ASSERT_EQ(clubs.size(), 20u);
            // The table is tied to its stage before it gets its initial clubs. Rows appear only
            // later, when BuildFromInitialClubs turns that list into a table.
            stage.ThisYear().SetStage(&stage);
            stage.ThisYear().SetInitialClubs(clubs);
            calendar.AddDay(stage, Day(kStartDay, cCompDay::kStart));
            calendar.AddDay(stage, Day(kEndDay, cCompDay::kEnd));
        }
        // Runs once both divisions have their start and end days, since MoveToSeason below works
        // from the stages' template dates.
        calendar.RecomputeTimes({&stages[0], &stages[1]});
        for (cCompStage& stage : stages)
        {
            cCompCalendar::MoveToSeason(stage, Core().clock.GetDate());
            ASSERT_EQ(stage.ThisYear().BuildFromInitialClubs(), 1);
        }
    }

    // Points in the order of the rows' clubs' indexes: the lowest index on top.
    static void Play(cCompStage& stage)
    {
        cCompTable& table = stage.ThisYear();
        std::vector<uint16_t> indexes;
        for (const cCompTableRow& row : table)
            indexes.push_back(row.club);
        std::sort(indexes.begin(), indexes.end());
        // The lowest club index gets 100 points and the twentieth gets 81, so no two rows tie and
        // the final order is known in advance. The points also stay well inside a uint8_t.
        for (cCompTableRow& row : table)
            row.points = static_cast<uint8_t>(
                100 - (std::find(indexes.begin(), indexes.end(), row.club) - indexes.begin()));
        table.Sort(cCompTable::kSortStandings);
    }

    cCompStage stages[2];
};

TEST_F(CompSeasonTest, StartAndEndMoveClubsBetweenTheDivisions)
{
    const cCompCalendar& calendar = Core().compSystem.GetCalendar();
    cCompStage& top = stages[0];
    cCompStage& second = stages[1];
    EXPECT_TRUE(top.IsStopped());
    EXPECT_FALSE(top.IsSingleYear());
    for (const cCompTableRow& row : top.ThisYear())
        EXPECT_EQ(RecordRef(row.club, kKindClub).GetClub()->GetTier(), 1u);

    // Kept as a copy, because ending the season moves the stage's official dates on a year. The
    // same holds for the end date below.
    const cDateTime start = top.GetOfficialStart();
    EXPECT_EQ(start.GetYear(), 2008);
    EXPECT_EQ(start.GetDayOfWeek(), 6);
    for (cCompStage& stage : stages)
        calendar.RunStageDay(stage, start, 0);
    EXPECT_FALSE(top.IsStopped());
    EXPECT_TRUE(top.GetPnPComp()->IsSeasonRunning());

    Play(top);
    Play(second);
    // Both tables must be in their final order before the end day runs, because the clubs that
    // move are picked by position.
    const cDateTime end = top.GetOfficialEnd();
    EXPECT_EQ(end.GetYear(), 2009);
    for (cCompStage& stage : stages)
        calendar.RunStageDay(stage, end, 0);
    EXPECT_TRUE(top.HasEnded());

    // The first division hands its last three down (to division 2), the second its first three up.
    std::vector<uint32_t> topStates, secondStates;
    // Positions count from 1 while the vectors count from 0, so position 18 lands in element 17.
    for (int32_t p = 1; p <= 20; ++p)
    {
        topStates.push_back(top.ThisYear().GetClubRefAt(p).GetClub()->GetSeasonLeagueState());
        secondStates.push_back(second.ThisYear().GetClubRefAt(p).GetClub()->GetSeasonLeagueState());
        EXPECT_FALSE(top.ThisYear().GetClubRefAt(p).GetClub()->IsInUnplayableLeague());
    }
    // State 2 marks a club going down and state 1 a club going up; 0 means it stays. Only
    // positions 18 to 20 of the first division and 1 to 3 of the second may differ from 0.
    std::vector<uint32_t> expectedTop(20, 0), expectedSecond(20, 0);
    expectedTop[17] = expectedTop[18] = expectedTop[19] = 2;
    expectedSecond[0] = expectedSecond[1] = expectedSecond[2] = 1;
    EXPECT_EQ(topStates, expectedTop);
    EXPECT_EQ(secondStates, expectedSecond);
    // Ending the season also files the finished table as last year's, with the same club still in
    // 20th place.
    EXPECT_EQ(top.LastYear().GetRowCount(), 20);
    EXPECT_EQ(top.LastYear().GetClubRefAt(20), top.ThisYear().GetClubRefAt(20));
    EXPECT_FALSE(top.GetPnPComp()->IsSeasonRunning());

    // The next season's dates, a year on, on the same weekdays.
    EXPECT_EQ(top.GetOfficialStart().GetYear(), 2009);
    EXPECT_EQ(top.GetOfficialStart().GetDayOfWeek(), 6);
    EXPECT_EQ(top.GetOfficialEnd().GetYear(), 2010);

    // A stage that has stopped ends once.
    top.ThisYear().GetClubRefAt(1).GetClub()->SetSeasonLeagueState(0);
    // With the states cleared, a second End that did its work again would put a 2 back on the club
    // in 20th place. The 0 checked below shows that it did not.
    top.ThisYear().GetClubRefAt(20).GetClub()->SetSeasonLeagueState(0);
    top.End(end);
    EXPECT_EQ(top.ThisYear().GetClubRefAt(20).GetClub()->GetSeasonLeagueState(), 0u);
}

TEST_F(CompSeasonTest, StageRecordRoundTrips)
{
    // Gives the record something to lose: distinct points, a counted match and a filled table for
    // last year. An untouched stage could pass even if a part were skipped.
    Play(stages[0]);
    stages[0].CountMatchPlayed();
    stages[0].LastYear().CopyFrom(stages[0].ThisYear());
    std::vector<uint8_t> bytes(cCompStage::kSaveRecordSize, 0x5A);
    cRecordWriter writer(bytes.data(), bytes.size());
    stages[0].WriteRecord(writer);

    cCompStage loaded;
    loaded.SetId(stages[0].GetId());
    loaded.SetDefinition(stages[0].GetCompRef());
    ASSERT_TRUE(loaded.SetRules(Rules(20, 1), MatchRules(2)));
    cRecordReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(loaded.ReadRecord(reader), 0);
    EXPECT_EQ(loaded.GetChecksum(), stages[0].GetChecksum());
    // This buffer starts with zeros while the first started with 0x5A. The two can only match if
    // WriteRecord sets every byte of the record, including those that carry no value.
    std::vector<uint8_t> again(cCompStage::kSaveRecordSize, 0);
    cRecordWriter writer2(again.data(), again.size());
    loaded.WriteRecord(writer2);
    EXPECT_EQ(again, bytes);

    // One altered byte is enough for ReadRecord to return 19 instead of 0.
    bytes[2856] = 0;
    cRecordReader bad(bytes.data(), bytes.size());
    EXPECT_EQ(loaded.ReadRecord(bad), 19);
}

// A European group stage is named by its node (the third group of each competition's table is C); any other
// league stage by its competition.
TEST(LeagueStage, GroupNamesByNodeElseTheCompetitionsName)
{
    TestGame game;
    cLeagueStage stage;
    stage.SetDefinition(RecordRef(1, kKindLeague));
    // The definition stays at competition 1 throughout, so the id alone decides the name. Node
    // 1544 gives a group, while its neighbour 1545 below falls back to the competition's name.
    for (const uint16_t node : {1544, 1902, 2061})
    {
        stage.SetId(RecordRef(node, kKindCompStage));
        EXPECT_STREQ(stage.GetGroupName(), "Group C") << node;
    }
    stage.SetId(RecordRef(2081, kKindCompStage));
    EXPECT_STREQ(stage.GetDisplayName(), "Group H");
    stage.SetId(RecordRef(1545, kKindCompStage));
    const cPnPComp* league = game.Core().compDefinitions.Find(1);
    ASSERT_NE(league, nullptr);
    EXPECT_STREQ(stage.GetGroupName(), league->GetName());
}

TEST(CompCalendar, TemplateDaysAndTheSeasonsTheyMapTo)
{
    TestGame game;
    cCompCalendar calendar;
    calendar.Init();
    cCompStage stage;
    stage.SetId(RecordRef(1, kKindCompStage));
    calendar.AddDay(stage, Day(kStartDay, cCompDay::kStart));
    calendar.AddDay(stage, Day(kEndDay, cCompDay::kEnd));
    // Thursday 26 December 2002: one record on the date, one on the weekday.
    const cCompDay* fixed = calendar.AddDay(stage, Day(359, cCompDay::kMatch | cCompDay::kFixedDate));
    // Both records share bucket 359. The pointers returned by AddDay are compared by identity
    // further down, so records must stay where they are while later ones are added.
    const cCompDay* weekday = calendar.AddDay(stage, Day(359, cCompDay::kMatch));
    const cCompDay* lastOf2002 = calendar.AddDay(stage, Day(365, cCompDay::kReschedule));
    const cCompDay* firstOf2003 = calendar.AddDay(stage, Day(366, cCompDay::kReschedule));
    const cCompDay* first = calendar.AddDay(stage, Day(0, cCompDay::kMatch));
    calendar.RecomputeTimes({&stage});

    // Index 365 is one past the last day of 2002 and index 366 opens the second template year, so
    // both give 1 January 2003.
    EXPECT_EQ(cCompCalendar::DateOf(*lastOf2002).GetWord(), cDateTime(2003, 1, 1).GetWord());
    EXPECT_EQ(cCompCalendar::DateOf(*firstOf2003).GetWord(), cDateTime(2003, 1, 1).GetWord());
    EXPECT_EQ(cCompCalendar::DateOf(*first).GetWord(), cDateTime(2002, 1, 1).GetWord());
    EXPECT_EQ(stage.GetTemplateStart().GetWord(), cDateTime(2002, 8, 10).GetWord());
    EXPECT_EQ(stage.GetTemplateEnd().GetWord(), cDateTime(2003, 5, 17).GetWord());

    // Without a starting record the search begins after bucket 0; backward it never looks at bucket 0.
    EXPECT_EQ(calendar.FindNextDay(stage, nullptr, cCompDay::kMatch), weekday);
    EXPECT_EQ(calendar.FindPreviousDay(stage, *weekday, cCompDay::kMatch), nullptr);
    EXPECT_EQ(calendar.FindNextDay(stage, weekday, cCompDay::kReschedule), lastOf2002);
    // Unlike the search, the numbering of match days and CountDays do include bucket 0. The count
    // of 3 is the record on day 0 plus the two on day 359.
    EXPECT_EQ(calendar.GetNthMatchDay(stage, 0), first);
    EXPECT_EQ(calendar.CountDays(stage, nullptr, nullptr, cCompDay::kMatch, 0), 3);

    cDateTime today(2008, 6, 22);
    for (int32_t season = 0; season < 3; ++season)
    {
        SCOPED_TRACE(season);
        cCompCalendar::MoveToSeason(stage, today);
        const cDateTime start = stage.GetOfficialStart();
        EXPECT_EQ(start.GetYear(), 2008 + season);
        EXPECT_EQ(start.GetMonth(), 8);
        EXPECT_EQ(start.GetDayOfWeek(), 6);
        // The seven days from 7 to 13 August hold exactly one Saturday, so this check and the
        // weekday fix the date: 9 August 2008, 8 August 2009 and 7 August 2010.
        EXPECT_LE(std::abs(start.GetDay() - 10), 3);
        EXPECT_EQ(stage.GetOfficialEnd().GetYear(), 2009 + season);
        EXPECT_EQ(stage.GetOfficialEnd().GetDayOfWeek(), 6);
        EXPECT_EQ(calendar.FindDayRecord(stage, start, false)->dayType, cCompDay::kStart);
        EXPECT_EQ(calendar.FindDayRecord(stage, stage.GetOfficialEnd(), false)->dayType, cCompDay::kEnd);
        // The fixed record keeps 26 December; the weekday record keeps its Thursday.
        EXPECT_EQ(calendar.FindDayRecord(stage, cDateTime(start.GetYear(), 12, 26), true), fixed);
        // In these three years 26 December is a Friday, a Saturday and a Sunday, so the Thursday
        // record no longer shares a day with the fixed one and each must be found by its own kind
        // of lookup.
        cDateTime thursday = cCompCalendar::DateOf(*weekday);
        thursday.MoveToYear(start.GetYear());
        EXPECT_EQ(thursday.GetDayOfWeek(), 4);
        EXPECT_EQ(calendar.FindDayRecord(stage, thursday, false), weekday);
        // The end of one season is the date from which the next is chosen: a day in May 2009 must
        // lead to the start in August 2009.
        today = stage.GetOfficialEnd();
    }
}

TEST(CompCalendar, DayRecordsFromTheObjectFileAreChecked)
{
    // Builds a count followed by the records, with the index at byte 8 and the type at byte 12 of
    // each. The count is passed separately so that it can disagree with the records present.
    const auto file = [](uint32_t count, std::vector<uint32_t> indexes)
    {
        std::vector<uint8_t> bytes(4 + indexes.size() * cCompDay::kFileSize, 0);
        cRecordWriter out(bytes.data(), bytes.size());
        out.U32(0, count);
        for (size_t i = 0; i < indexes.size(); ++i)
        {
            out.U32(4 + i * cCompDay::kFileSize + 8, indexes[i]);
            out.U32(4 + i * cCompDay::kFileSize + 12, cCompDay::kMatch);
        }
        return bytes;
    };
    cCompCalendar calendar;
    calendar.Init();
    cCompStage stage;
    stage.SetId(RecordRef(4, kKindCompStage));
    struct Case
    {
        uint32_t count;
        std::vector<uint32_t> indexes;
        int32_t result;
    };
    // Index 732 is the highest accepted and 733 is refused. The last case announces three records
    // but holds two, so the whole block is refused.
    const Case cases[] = {{2, {0, 732}, 1}, {1, {733}, 0}, {1, {0xFFFFFFFF}, 0}, {3, {5, 6}, 0}};
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = file(c.count, c.indexes);
        size_t cursor = 0;
        EXPECT_EQ(calendar.ReadStageDays(stage, bytes.data(), bytes.size(), cursor), c.result);
        // The cursor moves past the block only on success; a refused block leaves it where it was.
        EXPECT_EQ(cursor, c.result ? bytes.size() : 0u);
    }
    EXPECT_EQ(calendar.GetBucket(732).size(), 1u);
    // The short block did hold a complete record for day 5, so an empty bucket shows that nothing
    // of a refused block is kept.
    EXPECT_TRUE(calendar.GetBucket(5).empty());
    EXPECT_TRUE(stage.HasCalendar());
}
