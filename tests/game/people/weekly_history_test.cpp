/*
 * Checks a history that sums 16-bit amounts per week, with weeks counted in minutes from the
 * history's own start. An addition goes into the newest entry or, when its time falls in a later
 * week, opens a new one; beyond 26 entries the oldest drops out. Listing and averaging leave out
 * the week in progress, while the maximum includes it. A record of fixed layout carries the
 * entries, the start and the current week, so a loaded history goes on where the saved one
 * stopped.
 */
#include "game/people/weekly_history.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/world/game_time.h"
#include "game/world/record_ref_list.h"

namespace
{
constexpr uint32_t kWeek = GameTime::kMinutesPerWeek;
// Not a multiple of a week, so a history that counted calendar weeks would change week at the
// wrong minute.
constexpr uint32_t kStart = 1000000;
const RecordRef kCoach(3, kKindCoach);

// Gives the finished weeks as plain numbers, oldest first. The reference list serves only as a
// store of raw 32-bit values.
std::vector<uint32_t> Listed(const cWeeklyHistory& history, bool includeZeros)
{
    RecordRefList list;
    const int32_t length = history.ListWeeks(&list, includeZeros);
    std::vector<uint32_t> values;
    for (int32_t i = 0; i < length; ++i)
        values.push_back(list.GetRaw(i));
    return values;
}

TEST(WeeklyHistory, AdditionsSumWithinAWeekAndOpenAnEntryInTheNext)
{
    cWeeklyHistory history;
    EXPECT_EQ(history.Init(kCoach, 7, kStart), 1);
    EXPECT_EQ(history.GetCurrentWeek(), cWeeklyHistory::kNoWeek);

    history.AddToCurrentWeek(5, kStart);
    // The last minute of week 0, so 5 and 6 share an entry; one minute later week 1 begins.
    history.AddToCurrentWeek(6, kStart + kWeek - 1);
    EXPECT_EQ(history.GetLength(), 1);
    EXPECT_EQ(history.GetCurrentWeekValue(), 11);
    // The week in progress is not listed.
    EXPECT_TRUE(Listed(history, true).empty());
    EXPECT_EQ(history.GetWeeklyAverage(), 0u);

    history.AddToCurrentWeek(4, kStart + kWeek);
    EXPECT_EQ(history.GetLength(), 2);
    EXPECT_EQ(history.GetCurrentWeek(), 1);
    EXPECT_EQ(history.GetCurrentWeekValue(), 4);
    // GetWeek counts entries back from the newest, so 1 is the entry before the current one.
    EXPECT_EQ(history.GetWeek(1), 11);

    // Three empty weeks leave no entries: the next addition opens one.
    history.AddToCurrentWeek(9, kStart + 5 * kWeek + 3);
    EXPECT_EQ(history.GetLength(), 3);
    EXPECT_EQ(history.GetCurrentWeek(), 5);
    EXPECT_EQ(Listed(history, true), (std::vector<uint32_t>{11, 4}));
    EXPECT_EQ(history.GetMaxWeek(), 11);

    // A week's sum wraps at 16 bits.
    history.AddToCurrentWeek(0xFFFF, kStart + 5 * kWeek + 4);
    EXPECT_EQ(history.GetCurrentWeekValue(), 8);
}

TEST(WeeklyHistory, RollsOverTwentySixWeeks)
{
    cWeeklyHistory history;
    history.Init(kCoach, 0, kStart);
    for (uint32_t w = 0; w < 27; ++w)
        history.AddToCurrentWeek(static_cast<uint16_t>(100 + w), kStart + w * kWeek);
    EXPECT_EQ(history.GetLength(), 26);
    EXPECT_EQ(history.GetCurrentWeek(), 26);
    EXPECT_EQ(history.GetCurrentWeekValue(), 126);
    // Week 0 (100) dropped out; 101 is now the oldest.
    EXPECT_EQ(history.GetWeek(25), 101);
    const std::vector<uint32_t> listed = Listed(history, true);
    // 26 entries less the week in progress.
    ASSERT_EQ(listed.size(), 25u);
    EXPECT_EQ(listed.front(), 101u);
    EXPECT_EQ(listed.back(), 125u);
    EXPECT_EQ(history.GetMaxWeek(), 126);
    EXPECT_EQ(history.GetWeeklyAverage(), 113u); // (101 + 125) / 2
}

TEST(WeeklyHistory, ZeroWeeksListOnlyWhenAskedAndCountInTheAverage)
{
    cWeeklyHistory history;
    history.Init(kCoach, 0, kStart);
    // Adding 0 still opens an entry, unlike a week without an addition. The 99 falls in the
    // current week and stays out of lists and average.
    const uint16_t amounts[] = {10, 0, 5, 0, 99};
    for (uint32_t w = 0; w < 5; ++w)
        history.AddToCurrentWeek(amounts[w], kStart + w * kWeek);
    EXPECT_EQ(Listed(history, true), (std::vector<uint32_t>{10, 0, 5, 0}));
    EXPECT_EQ(Listed(history, false), (std::vector<uint32_t>{10, 5}));
    EXPECT_EQ(history.GetWeeklyAverage(), 3u); // 15 / 4
    EXPECT_EQ(history.ListWeeks(nullptr, true), 0);
}

TEST(WeeklyHistory, SaveRecordRoundTripContinuesTheWeeks)
{
    cWeeklyHistory history;
    history.Init(kCoach, 42, kStart);
    // Additions in weeks 0, 2, 4 and 6 make four entries while the current week is 6, so the
    // record must keep both numbers.
    for (uint32_t w = 0; w < 4; ++w)
        history.AddToCurrentWeek(static_cast<uint16_t>(w + 1), kStart + w * 2 * kWeek);

    // Filled with 0xCC so that the zeros checked beyond the used entries must have been written.
    std::vector<uint8_t> record(cWeeklyHistory::kRecordSize, 0xCC);
    ASSERT_EQ(history.WriteRecord(record.data(), record.size()), 0);
    EXPECT_EQ(record[256] | record[257] << 8, 3); // subject index
    EXPECT_EQ(record[268] | record[269] << 8, 6); // current week
    EXPECT_EQ(record[270] | record[271] << 8, 4); // newest first
    // Two bytes an entry: 4, 3, 2 and 1 stand at 270, 272, 274 and 276. Room for 26 ends at 322.
    EXPECT_EQ(record[276] | record[277] << 8, 1);
    EXPECT_EQ(record[278], 0); // beyond the length
    EXPECT_EQ(record[322], 0);
    EXPECT_EQ(record[328], 4); // length

    cWeeklyHistory loaded;
    ASSERT_EQ(loaded.ReadRecord(record.data(), record.size()), 0);
    EXPECT_EQ(loaded.GetSubject(), kCoach);
    EXPECT_EQ(loaded.GetValue(), 42u);
    EXPECT_EQ(loaded.GetStart(), kStart);
    EXPECT_EQ(loaded.GetLength(), 4);
    EXPECT_EQ(Listed(loaded, true), (std::vector<uint32_t>{1, 2, 3}));
    loaded.AddToCurrentWeek(7, kStart + 6 * kWeek + 5); // still week 6
    // The saved 4 plus 7: the addition joins the loaded entry and opens no new one.
    EXPECT_EQ(loaded.GetCurrentWeekValue(), 11);
    loaded.AddToCurrentWeek(1, kStart + 7 * kWeek);
    EXPECT_EQ(loaded.GetLength(), 5);

    // One byte short is refused by writing and reading alike.
    EXPECT_EQ(history.WriteRecord(record.data(), record.size() - 1), 4);
    EXPECT_EQ(loaded.ReadRecord(record.data(), record.size() - 1), 4);
}

TEST(WeeklyHistory, HostileRecordLengthIsHeldToTwentySix)
{
    std::vector<uint8_t> record(cWeeklyHistory::kRecordSize, 0);
    for (size_t i = 270; i < 322; i += 2)
        record[i] = 1;
    // With the byte set below, the length reads 0x7F0000FF, lowest byte first: huge but positive,
    // so a check for negative lengths alone would let it through.
    record[328] = 0xFF;
    record[331] = 0x7F;
    cWeeklyHistory history;
    ASSERT_EQ(history.ReadRecord(record.data(), record.size()), 0);
    EXPECT_EQ(history.GetLength(), 26);
    EXPECT_EQ(Listed(history, true).size(), 25u);
}
} // namespace
