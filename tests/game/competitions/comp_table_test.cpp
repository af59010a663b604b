/*
 * Checks the league table: how a fixture turns into points, how each sort mode orders the rows,
 * and how groups, draws, saving and slots behave. Most tests share a fixture holding eight clubs,
 * a stage and a table attached to it; results are scored by the stage's rules, and entering one
 * also sorts the table and counts a match on the stage. Sorting by rating, order key or name reads
 * the club records, so those tests need the sample game. Orders are compared through Order(),
 * which turns positions back into indexes of the clubs list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/world/save_record.h"
#include "support/test_game.h"

namespace
{
// Rules words of a stage: points for a win and a draw, clubs, round type; play amount and away goals.
uint32_t Rules(uint32_t win, uint32_t draw, uint32_t teams, uint32_t roundType)
{
    // A draw's points have four bits before the win's begin at bit 6, and the win's have four
    // before the team count at bit 10, so either value must stay below 16.
    return draw << 2 | win << 6 | teams << 10 | roundType << 21;
}
uint32_t MatchRules(uint32_t playAmount, uint32_t awayGoals = 0, bool replay = false)
{
    return (replay ? 1u : 0u) << 3 | playAmount << 4 | awayGoals << 9;
}

class CompTableTest : public TestGameTest
{
protected:
    // Takes the first eight clubs of country 29, which the count by country relies on later. The
    // table starts without rows, so each test adds the ones it needs.
    void SetUp() override
    {
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && clubs.size() < 8; ++i)
            if (const cClub* club = Core().clubs.Get(i); club && club->GetCountryRef()->index == 29)
                clubs.push_back(club->GetRef());
        ASSERT_EQ(clubs.size(), 8u);
        ASSERT_TRUE(stage.SetRules(Rules(3, 1, 20, 1), MatchRules(2)));
        ASSERT_EQ(table.Attach(stage), 0);
    }

    // New clubs go in below the rows already there, so the order of the calls is the order before
    // any sort. The row is returned by reference so that a caller can set one more field, such as
    // wins, in the same statement.
    cCompTableRow& Add(int32_t i, uint8_t points = 0, uint8_t goalsFor = 0, uint8_t goalsAgainst = 0,
                       uint8_t group = 0)
    {
        cCompTableRow* row = table.AddClub(clubs[static_cast<size_t>(i)]);
        EXPECT_NE(row, nullptr);
        row->points = points;
        row->goalsFor = goalsFor;
        row->goalsAgainst = goalsAgainst;
        row->group = group;
        return *row;
    }

    // The clubs by position, as indexes into clubs (-1 for a club of no index there).
    std::vector<int32_t> Order() const
    {
        std::vector<int32_t> order;
        for (int32_t p = 1; p <= table.GetHighestPosition(); ++p)
        {
            const RecordRef club = table.GetClubRefAt(p);
            int32_t found = -1;
            for (size_t i = 0; i < clubs.size(); ++i)
                if (clubs[i] == club) found = static_cast<int32_t>(i);
            order.push_back(found);
        }
        return order;
    }

    // Side 0 of the match record is the home club and side 1 the away club. Goals are added one by
    // one, so the score comes from the record itself.
    cFixture Fixture(int32_t home, int32_t away, uint8_t homeGoals, uint8_t awayGoals) const
    {
        cFixture f;
        f.SetClubs(clubs[static_cast<size_t>(home)].index, clubs[static_cast<size_t>(away)].index);
        f.SetStage(const_cast<cCompStage*>(&stage));
        for (uint8_t g = 0; g < homeGoals; ++g) f.GetMatchRecord().AddGoal(0, 1, 10, false);
        for (uint8_t g = 0; g < awayGoals; ++g) f.GetMatchRecord().AddGoal(1, 2, 10, false);
        return f;
    }

    std::vector<RecordRef> clubs;
    cCompStage stage;
    cCompTable table;
};
} // namespace

TEST_F(CompTableTest, ResultsGivePointsByTheStageRules)
{
    struct Case
    {
        const char* what;
        cFixture fixture;
        uint32_t awayGoalsRule;
        int32_t points, wins, draws, losses, goalsFor, goalsAgainst;
    };
    cFixture shootOut = Fixture(0, 1, 1, 1);
    shootOut.GetMatchRecord().SetShootout(true);
    cLineupEntry scorer;
    scorer.player = 1;
    scorer.shootOutKick = 2;
    shootOut.GetMatchRecord().SetLineupEntry(0, 0, scorer);
    cFixture secondLeg = Fixture(0, 1, 2, 1);
    secondLeg.SetLeg(1);
    // The row under test belongs to club 0. An ordinary win gives 3 points, but a win on penalties
    // or in a second leg under the away goals rule gives 12. The shoot-out leaves the goals at
    // 1-1. In the last case club 0 is the away side, so a 3-1 score counts as 1 for and 3 against.
    const Case cases[] = {
        {"win", Fixture(0, 1, 2, 0), 0, 3, 1, 0, 0, 2, 0},
        {"shoot-out win", shootOut, 0, 12, 1, 0, 0, 1, 1},
        {"second leg under away goals", secondLeg, 1, 12, 1, 0, 0, 2, 1},
        {"second leg without the rule", secondLeg, 0, 3, 1, 0, 0, 2, 1},
        {"draw", Fixture(0, 1, 1, 1), 0, 1, 0, 1, 0, 1, 1},
        {"loss away", Fixture(1, 0, 3, 1), 0, 0, 0, 0, 1, 1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The rules are set anew for each case because the away goals flag differs. Bit 7 allows
        // penalties throughout, so only the fixture decides whether a shoot-out counts.
        stage.SetRules(Rules(3, 1, 20, 1), MatchRules(2, c.awayGoalsRule) | 1u << 7); // penalties
        cCompTableRow row;
        row.club = clubs[0].index;
        EXPECT_EQ(row.AddResult(stage, c.fixture), 1);
        EXPECT_EQ(row.points, c.points);
        EXPECT_EQ(row.wins, c.wins);
        EXPECT_EQ(row.draws, c.draws);
        EXPECT_EQ(row.losses, c.losses);
        EXPECT_EQ(row.goalsFor, c.goalsFor);
        EXPECT_EQ(row.goalsAgainst, c.goalsAgainst);
    }
    cCompTableRow stranger;
    stranger.club = clubs[5].index;
    EXPECT_EQ(stranger.AddResult(stage, Fixture(0, 1, 1, 0)), 0);
    // A club that did not play gets 0 back, and its row still equals one in which only the club is
    // set.
    EXPECT_EQ(stranger, (cCompTableRow{clubs[5].index}));
}

TEST_F(CompTableTest, EnteringAResultSortsTheTableAndCountsTheMatch)
{
    Add(0);
    Add(1);
    Add(2);
    EXPECT_EQ(table.EnterResult(&stage, Fixture(2, 1, 3, 0)), 1);
    EXPECT_EQ(Order()[0], 2);
    EXPECT_EQ(stage.GetMatchesEntered(), 1u);
    // The away club has no row: the home row keeps its update and nothing is counted.
    EXPECT_EQ(table.EnterResult(&stage, Fixture(0, 5, 1, 0)), 0);
    // The home row is updated before the away row is looked up, and that update is not taken back,
    // so a return of 0 does not mean that the table is unchanged.
    EXPECT_EQ(table.FindClubRow(clubs[0])->points, 3);
    EXPECT_EQ(stage.GetMatchesEntered(), 1u);
    // Without a stage given the table's own points stand; a table of no stage takes no result.
    EXPECT_EQ(table.EnterResult(nullptr, Fixture(1, 2, 1, 1)), 1);
    EXPECT_EQ(table.FindClubRow(clubs[1])->points, 1);
    cCompTable loose;
    ASSERT_EQ(loose.Init("Comp Table", 4), 0);
    loose.AddClub(clubs[0]);
    loose.AddClub(clubs[1]);
    EXPECT_EQ(loose.EnterResult(nullptr, Fixture(0, 1, 1, 0)), 0);
}

TEST_F(CompTableTest, EverySortMode)
{
    // Club data that modes 8 to 10 read.
    for (size_t i = 0; i < 5; ++i)
    {
        cClub* club = clubs[i].GetClub();
        // The ratings become 0, 10, 20, 0 and 10, and the order keys 0 to 4. Both differ from the
        // order in which the rows are added, so a sort that did nothing would be noticed.
        club->SetRatingByte(static_cast<uint8_t>(10 * (i % 3)));
        club->SetTableOrderKey(static_cast<uint32_t>(i));
    }
    std::vector<std::pair<uint16_t, int32_t>> names;
    for (int32_t i = 0; i < 5; ++i)
        names.emplace_back(clubs[static_cast<size_t>(i)].GetClub()->GetNameIndex(), i);
    // Pairs sort by name index first and by club second, which gives the expected name order
    // without relying on the table's own sort.
    std::sort(names.begin(), names.end());
    std::vector<int32_t> byName;
    for (const auto& [name, i] : names)
        byName.push_back(i);

    // club: points, goals for, goals against, group; wins and losses set below.
    const auto fill = [&]
    {
        // Every sort must start from the same rows in the same order, because ties keep the order
        // they had. Clubs 1, 2 and 3 form group 1, clubs 0 and 4 group 2.
        table.ClearRows();
        Add(0, 6, 5, 5, 2).wins = 2;
        Add(1, 6, 7, 3, 1).losses = 3;
        Add(2, 3, 9, 1, 1).wins = 1;
        Add(3, 6, 7, 3, 1).losses = 1;
        Add(4, 9, 2, 8, 2).wins = 3;
    };
    struct Case
    {
        int32_t mode;
        std::vector<int32_t> order;
    };
    // Apart from the order key, the name and the unknown mode 11, the modes put group 1 before
    // group 2 and the higher value first. By goal difference, group 1 runs +8, +4, +4 and group 2
    // runs 0, -6. Goals against and losses also put the larger number on top. Mode 11 leaves the
    // rows alone.
    const Case cases[] = {
        {cCompTable::kSortStandings, {1, 3, 2, 4, 0}}, // 1 and 3 are equal in all four: the sort keeps them
        {cCompTable::kSortGoalDifference, {2, 1, 3, 0, 4}},
        {cCompTable::kSortGoalsFor, {2, 1, 3, 0, 4}},
        {cCompTable::kSortGoalsAgainst, {1, 3, 2, 4, 0}},
        {cCompTable::kSortWins, {2, 1, 3, 4, 0}},
        {cCompTable::kSortLosses, {1, 3, 2, 0, 4}},
        {cCompTable::kSortRating, {2, 1, 3, 4, 0}},
        {cCompTable::kSortOrderKey, {4, 3, 2, 1, 0}},
        {cCompTable::kSortName, byName},
        {11, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        fill();
        table.Sort(c.mode);
        EXPECT_EQ(Order(), c.order) << "mode " << c.mode;
    }

    // Random: group 1 first, every row kept, the same order from the same generator state.
    SetRandomSeed(99);
    fill();
    table.Sort(cCompTable::kSortRandom);
    const std::vector<int32_t> random = Order();
    std::vector<int32_t> groupOne(random.begin(), random.begin() + 3),
        groupTwo(random.begin() + 3, random.end());
    std::sort(groupOne.begin(), groupOne.end());
    std::sort(groupTwo.begin(), groupTwo.end());
    EXPECT_EQ(groupOne, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(groupTwo, (std::vector<int32_t>{0, 4}));
    // Repeating the order takes both the same seed and the same starting rows, so the table is
    // refilled as well.
    SetRandomSeed(99);
    fill();
    table.Sort(cCompTable::kSortRandom);
    EXPECT_EQ(Order(), random);

    // No points at all: the standings are the name order. A row whose club does not exist goes last.
    table.ClearRows();
    for (int32_t i = 0; i < 5; ++i)
        Add(i);
    // This row is made by position and given a club number that no record has. Order() reports it
    // as -1, which must come last by name and by order key alike.
    table.CreateRowAt(6);
    table.GetRow(6)->club = 2000;
    table.Sort(cCompTable::kSortStandings);
    std::vector<int32_t> expected = byName;
    expected.push_back(-1);
    EXPECT_EQ(Order(), expected);
    table.Sort(cCompTable::kSortOrderKey);
    EXPECT_EQ(Order().back(), -1);
}

TEST_F(CompTableTest, GroupsShuffleAndLookups)
{
    for (int32_t i = 0; i < 7; ++i)
        Add(i, static_cast<uint8_t>(20 - i));
    table.AssignGroups();
    std::vector<int32_t> groups;
    for (int32_t p = 1; p <= 7; ++p)
        groups.push_back(table.GetRow(p)->group);
    // Seven rows split into 3 and 4: the odd club goes to the second group. The rows keep their
    // positions.
    EXPECT_EQ(groups, (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(Order(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    table.ClearGroups();

    // The draw order never moves the row that the order key puts last.
    for (int32_t i = 0; i < 7; ++i)
        clubs[static_cast<size_t>(i)].GetClub()->SetTableOrderKey(static_cast<uint32_t>(10 + i));
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        SetRandomSeed(seed);
        table.ShuffleForDraw();
        EXPECT_EQ(Order().back(), 0) << seed;
        EXPECT_EQ(table.GetRowCount(), 7);
    }

    EXPECT_EQ(table.GetClubRefAt(0), RecordRef());
    EXPECT_EQ(table.GetClubRefAt(8), RecordRef());
    EXPECT_EQ(table.AddClub(clubs[1]), nullptr) << "a club has one row";
    // The index is that of a club without a row, so only the wrong kind of reference can be the
    // reason for the refusal.
    EXPECT_EQ(table.AddClub(RecordRef(clubs[7].index, kKindPlayer)), nullptr);
    EXPECT_EQ(table.FindClubPosition(clubs[7]), -1);
    RecordRefList list;
    EXPECT_EQ(table.GetClubList(list), 7);
    EXPECT_EQ(table.CountClubsOfCountry(29), 7);
}

TEST_F(CompTableTest, SaveFormRoundTripsWithoutASort)
{
    table.SetInitialClubs({clubs[3], clubs[1], clubs[6]});
    // Large values such as 63 wins, 200 goals and 250 points would show a field that is cut short
    // or read as signed. The rows are also out of standings order, so a sort during loading would
    // change their positions.
    Add(0, 3, 1, 2, 1).wins = 63;
    Add(1, 9, 200, 7, 2).draws = 5;
    Add(2, 250, 0, 255, 0).losses = 40;
    std::vector<uint8_t> bytes(cCompTable::kSaveSize, 0xEE);
    cRecordWriter writer(bytes.data(), bytes.size());
    table.WriteSaveRecord(writer);

    cCompTable loaded;
    cRecordReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(loaded.ReadSaveRecord(reader), 0);
    for (int32_t p = 1; p <= 3; ++p)
        EXPECT_EQ(*loaded.GetRow(p), *table.GetRow(p)) << p;
    ASSERT_NE(loaded.GetInitialClubs(), nullptr);
    EXPECT_EQ(loaded.GetInitialClubs()->GetLength(), 3);
    EXPECT_EQ(loaded.GetInitialClubs()->Get(1), clubs[1]);
    // The two buffers start with different fill bytes, so they match only if the writer sets the
    // whole form.
    std::vector<uint8_t> again(cCompTable::kSaveSize, 0x11);
    cRecordWriter writer2(again.data(), again.size());
    loaded.WriteSaveRecord(writer2);
    EXPECT_EQ(again, bytes);

    // A row count beyond what the form holds reads no further than its 100 rows.
    cRecordWriter(bytes.data(), bytes.size()).U32(0, 5000);
    // Offset 0 holds the row count and offset 1204 the number of initial clubs. Neither excess
    // makes the read fail: the three real rows load, and the initial list is cut to 100.
    cRecordWriter(bytes.data(), bytes.size()).U32(1204, 70000);
    cCompTable hostile;
    cRecordReader hostileReader(bytes.data(), bytes.size());
    EXPECT_EQ(hostile.ReadSaveRecord(hostileReader), 0);
    EXPECT_EQ(hostile.GetRowCount(), 3);
    EXPECT_EQ(hostile.GetInitialClubs()->GetLength(), 100);
}

// The save form holds 100 rows: a table never takes a 100th club, and a stage of 100 clubs is refused.
TEST_F(CompTableTest, TablesStayWithinTheirSaveForm)
{
    cCompTable big;
    // A capacity of 120 does not lift the limit. Of 150 clubs offered, 99 get a row, and SetRules
    // draws the line at the same number.
    ASSERT_EQ(big.Init("Comp Table", 120), 0);
    int32_t added = 0;
    for (uint16_t i = 1; i <= 150; ++i)
        if (big.AddClub(RecordRef(i, kKindClub))) ++added;
    EXPECT_EQ(added, 99);
    cCompStage wide;
    EXPECT_FALSE(wide.SetRules(Rules(3, 1, 100, 1), MatchRules(2)));
    EXPECT_TRUE(wide.SetRules(Rules(3, 1, 99, 1), MatchRules(2)));
}

TEST(CompTableSlotsTest, InitTakesCapacityPlusOneSlotsButAtLeast32AndClearRowsKeepsThem)
{
    struct Case
    {
        int32_t capacity, slots;
    } cases[] = {{30, 32}, {31, 32}, {40, 41}, {1, 32}};
    // Positions start at 1, so a capacity of 40 needs 41 slots for position 40 to exist. Smaller
    // tables are raised to 32: capacity 30 would need only 31, while 31 needs exactly 32.
    for (const Case& c : cases)
    {
        cCompTable table;
        ASSERT_EQ(table.Init("Comp Table", c.capacity), 0) << c.capacity;
        EXPECT_EQ(table.GetSlotCount(), c.slots) << c.capacity;
        ASSERT_EQ(table.CreateRowAt(c.capacity), c.capacity);
        table.GetRow(c.capacity)->club = 7;
        table.ClearRows();
        EXPECT_EQ(table.GetRowCount(), 0);
        EXPECT_TRUE(table.HasSlots()) << "the slots stay for rows to come";
        EXPECT_EQ(table.CreateRowAt(c.capacity), c.capacity) << "a cleared position is free again";
        // The row made again must not bring back club 7 from before the clearing.
        EXPECT_EQ(table.GetRow(c.capacity)->club, 0);
    }
}
