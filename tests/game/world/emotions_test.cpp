/*
 * Exercises a fixed table of 500 emotion entries, each with a type, an amount, a subject and a
 * daily step. Entries are built by Entry, copied in by Add, and worn down by DailyUpdate, which
 * acts only when the clock it gets carries the new-day flag. An entry whose amount falls below one
 * is emptied and its slot becomes free for a later Add. The last test checks the byte layout of a
 * saved entry.
 */
#include "game/world/emotions.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/world/game_clock.h"
#include "game/world/save_record.h"

namespace
{
// The flag is set by hand, without Start or Advance, so these tests need no calendar.
cGameClock NewDay()
{
    cGameClock clock;
    clock.SetFlags(cGameClock::kNewDay);
    return clock;
}

// Activate does not cap the amount, which lets tests store values above 150. The step is what a
// new day takes off.
EmotionEntry Entry(int32_t type, int32_t amount, RecordRef subject, uint16_t step = 2)
{
    EmotionEntry entry;
    entry.Activate(type, amount);
    entry.subject = subject;
    entry.step = step;
    return entry;
}

const RecordRef kCoach(5, kKindCoach);

TEST(Emotions, DecayEndsAnEntryBelowOneAndOnlyOnNewDays)
{
    auto table = std::make_unique<cEmotions>();
    const int32_t i = table->Add(Entry(7, 3, kCoach));
    ASSERT_EQ(i, 0);

    // A fresh clock carries no new-day flag, so the amount stays at 3.
    cGameClock sameDay;
    table->DailyUpdate(sameDay);
    EXPECT_EQ(table->GetEntry(i).amount, 3);

    const cGameClock day = NewDay();
    // 3 - 2 leaves 1, which is still enough to stay active; the next day gives -1, and the entry
    // ends with its amount reset to 0 instead of negative.
    EXPECT_EQ(table->DailyUpdate(day), 0);
    EXPECT_TRUE(table->GetEntry(i).IsActive());
    EXPECT_EQ(table->GetEntry(i).amount, 1);
    table->DailyUpdate(day);
    EXPECT_FALSE(table->GetEntry(i).IsActive());
    EXPECT_EQ(table->GetEntry(i).amount, 0);
    EXPECT_EQ(table->Find(0, 7, kCoach), -1);
}

TEST(Emotions, AmountsAreCappedAt150)
{
    auto table = std::make_unique<cEmotions>();
    // Add copies the amount as given; the first day brings it down to the cap.
    const int32_t i = table->Add(Entry(1, 200, kCoach));
    EXPECT_EQ(table->GetEntry(i).amount, 200);
    // The step comes off before the cap applies: 200 - 2 = 198, cut to 150. The other order would
    // give 148 on the first day.
    table->DailyUpdate(NewDay());
    EXPECT_EQ(table->GetEntry(i).amount, 150);
    table->DailyUpdate(NewDay());
    EXPECT_EQ(table->GetEntry(i).amount, 148);

    // A step as large as a u16 and an amount near the top of an s32 do not overflow.
    const int32_t big = table->Add(Entry(2, INT32_MAX, kCoach, 0xFFFF));
    // 2147483647 - 65535 is still far above the cap, so 150 remains; capping first would have
    // ended the entry.
    table->DailyUpdate(NewDay());
    EXPECT_EQ(table->GetEntry(big).amount, 150);

    EmotionEntry entry = Entry(3, 10, kCoach);
    entry.SetAmount(200);
    EXPECT_EQ(entry.amount, 150);
    EXPECT_TRUE(entry.IsActive());
    // Setting zero ends the entry at once and clears type and subject, but the step keeps its old
    // value.
    entry.SetAmount(0);
    EXPECT_FALSE(entry.IsActive());
    EXPECT_EQ(entry.type, 0);
    EXPECT_EQ(entry.subject, RecordRef());
    EXPECT_EQ(entry.step, 2);
}

TEST(Emotions, EntryWithNoAmountLeftIsDroppedByTheDailyUpdate)
{
    auto table = std::make_unique<cEmotions>();
    // With a step of 0 nothing is subtracted; the entry goes because -5 is already below one.
    const int32_t i = table->Add(Entry(1, -5, kCoach, 0));
    table->DailyUpdate(NewDay());
    EXPECT_FALSE(table->GetEntry(i).IsActive());
}

TEST(Emotions, FullTableRefusesUntilAnEntryDecaysAway)
{
    auto table = std::make_unique<cEmotions>();
    // Slot 321 alone holds 2, so one day brings it to 0 and frees it, while the others drop from
    // 100 to 98.
    for (int32_t i = 0; i < cEmotions::kEntryCount; ++i)
        ASSERT_EQ(table->Add(Entry(1, i == 321 ? 2 : 100, RecordRef(static_cast<uint16_t>(i + 1), 3))), i);
    EXPECT_EQ(table->Add(Entry(1, 50, kCoach)), -1);
    table->DailyUpdate(NewDay());
    EXPECT_EQ(table->Add(Entry(1, 50, kCoach)), 321);

    table->Init();
    EXPECT_EQ(table->CountActive(), 0);
}

TEST(Emotions, FindMatchesTypeAndWholeSubjectWithinTheTable)
{
    auto table = std::make_unique<cEmotions>();
    // The filler leaves no free slot, so the three entries placed below are the only ones of type
    // 4.
    for (int32_t i = 0; i < cEmotions::kEntryCount; ++i)
        table->Add(Entry(9, 100, RecordRef(1, kKindPlayer)));
    table->GetEntry(10) = Entry(4, 100, kCoach);
    table->GetEntry(499) = Entry(4, 100, kCoach);
    table->GetEntry(20) = Entry(4, 100, RecordRef(5, kKindPhysio)); // same index, other kind

    EXPECT_EQ(table->Find(0, 4, kCoach), 10);
    EXPECT_EQ(table->Find(11, 4, kCoach), 499);
    // The start index is included in the search.
    EXPECT_EQ(table->Find(499, 4, kCoach), 499);
    // Filler entries exist below 499, but the search runs to the end of the table and does not
    // wrap round.
    EXPECT_EQ(table->Find(499, 9, RecordRef(1, kKindPlayer)), -1);
    EXPECT_EQ(table->Find(500, 4, kCoach), -1);
    EXPECT_EQ(table->Find(0, 5, kCoach), -1);

    EXPECT_EQ(table->GetEntryChecked(499), &table->GetEntry(499));
    EXPECT_EQ(table->GetEntryChecked(500), nullptr);
    EXPECT_EQ(table->GetEntryChecked(-1), nullptr);
}

TEST(Emotions, EntryRecordLayout)
{
    // Every byte of the type differs, so a wrong byte order shows. The record is 20 bytes, low
    // bytes first: -7 becomes F9 FF FF FF and the index 0x0102 becomes 02 01. Writing at offset 4
    // shows that the offset is respected.
    const EmotionEntry entry = Entry(0x11223344, -7, RecordRef(0x0102, 0x0304), 9);
    uint8_t bytes[24] = {};
    cRecordWriter writer(bytes, sizeof bytes);
    entry.Write(writer, 4);
    const uint8_t expected[20] = {1,    0,    0, 0, 0x44, 0x33, 0x22, 0x11, 0xF9, 0xFF,
                                  0xFF, 0xFF, 2, 1, 4,    3,    9,    0,    0,    0};
    EXPECT_EQ(0, std::memcmp(bytes + 4, expected, sizeof expected));

    cRecordReader reader(bytes, sizeof bytes);
    const EmotionEntry back = EmotionEntry::Read(reader, 4);
    EXPECT_TRUE(back.IsActive());
    EXPECT_EQ(back.type, entry.type);
    EXPECT_EQ(back.amount, -7);
    EXPECT_EQ(back.subject, entry.subject);
    EXPECT_EQ(back.step, 9);
}
} // namespace
