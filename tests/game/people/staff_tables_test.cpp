// The coaches', physios' and commercial managers' tables: new-game staff and their chunks with and without
// skills and work.
#include "game/people/staff_tables.h"

#include <gtest/gtest.h>

#include "game/people/person_skills.h"
#include "game/people/staff_table_chunks.h"
#include "game/world/game_clock.h"
#include "staff_fixture.h"
#include "support/save_job.h"

namespace
{
using Src = content::CharSkillTypeSource;

// Gives each test four skill types, two for coaches (1 and 2) and two for physios (44 and 45), and
// points the game-wide g_CharSkillTypes at them. A test can then create skills and training slots
// whose types it knows in advance.
class StaffTablesTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        ASSERT_EQ(LoadTypes({SkillType(1, Src::kCoaches | Src::kDEF | Src::kTraining1),
                             SkillType(2, Src::kCoaches | Src::kATT), SkillType(44, Src::kPhysios),
                             SkillType(45, Src::kPhysios)}),
                  0);
        // Set only after the load has succeeded. The fixture's TestGame is constructed after
        // table, so the pointer is set here rather than left to the order of construction.
        g_CharSkillTypes = &table;
    }
    void TearDown() override
    {
        // The table is a member of the fixture and dies with it, so the global pointer must be
        // dropped first or it would dangle into the next test.
        g_CharSkillTypes = nullptr;
        StaffTest::TearDown();
    }
};

// Checks a table fresh from NewGame. Slots count from 1 without gaps: with 99 staff the highest
// index is 99, Get(100) is null and 100 is the next free index. Each person must carry his own
// slot number and the table's kind in his reference, be active and have no club. A failed ASSERT
// leaves only this helper, so the calling test goes on.
template <class Table> void ExpectNewGameStaff(Table& t, const char* name, int32_t count, uint16_t kind)
{
    EXPECT_STREQ(t.GetName(), name);
    EXPECT_EQ(t.GetCount(), count);
    EXPECT_EQ(t.GetHighestIndex(), count);
    EXPECT_EQ(t.Get(count + 1), nullptr);
    EXPECT_EQ(t.GetFreeIndex(), count + 1);
    for (int32_t i = 1; i <= count; ++i)
    {
        const auto* person = t.Get(i);
        ASSERT_NE(person, nullptr) << i;
        EXPECT_EQ(person->GetRef(), RecordRef(static_cast<uint16_t>(i), kind));
        EXPECT_EQ(person->IsActive(), 1);
        EXPECT_GE(person->GetRating(), 125000u);
        EXPECT_LE(person->GetRating(), 999999u);
        EXPECT_EQ(person->GetClubRef(), RecordRef());
    }
}
} // namespace

TEST_F(StaffTablesTest, ANewGameMakesItsStaff)
{
    cCoaches coaches;
    cPhysios physios;
    cCommercialManagers managers;
    ASSERT_EQ(coaches.NewGame(), 0);
    ASSERT_EQ(physios.NewGame(), 0);
    ASSERT_EQ(managers.NewGame(), 0);
    ExpectNewGameStaff(coaches, "NG Coaches", 99, kKindCoach);
    ExpectNewGameStaff(physios, "NG Physios", 99, kKindPhysio);
    ExpectNewGameStaff(managers, "BusMans", 9, kKindCommercialManager);
    // Each person is drawn with a seed of his own.
    EXPECT_NE(coaches.Get(1)->GetRating(), coaches.Get(2)->GetRating());
    EXPECT_NE(coaches.SumChecksums(), 0u);

    // The commercial managers' daily stage runs on a new day only and never stops the step.
    cGameClock clock;
    const int32_t arg = 1;
    EXPECT_EQ(managers.DailyUpdate(clock, &arg), 0);
    RecordRefList list(16);
    // Collect hands the callback a null user pointer when none is given, and keeps the managers
    // for whom it returns 1. Of the indexes 1 to 9 the odd ones are 1, 3, 5, 7 and 9, so five are
    // collected; the list counts from 0, which puts manager 9 at position 4.
    EXPECT_EQ(managers.Collect(&list, [](void* user, cCommercialManager* m)
                               { return user == nullptr && m->GetRef().index % 2 == 1 ? 1 : 0; }),
              5);
    EXPECT_EQ(list.Get(4), RecordRef(9, kKindCommercialManager));
}

// Saves two coaches, one bare and one with skills, training slots and counters, then loads them
// into a second table and compares. The bare coach must come back without a skills object, not
// with an empty one.
TEST_F(StaffTablesTest, CoachRecordsRoundTripWithAndWithoutSkills)
{
    cCoaches saved;
    ASSERT_EQ(saved.Init("Coaches", cCoaches::kCapacity), 0);
    ASSERT_EQ(saved.CreateAt(3), 3);
    // The gap between 3 and 7 matters: a load has to put each record back at its own index, not at
    // the next free one.
    ASSERT_EQ(saved.CreateAt(7), 7);
    cCoach& plain = *saved.Get(3);
    plain.SetRef(RecordRef(3, kKindCoach));
    plain.Regenerate();
    cCoach& skilled = *saved.Get(7);
    skilled.SetRef(RecordRef(7, kKindCoach));
    skilled.Regenerate();
    ASSERT_EQ(skilled.CreateSkills(&skilled), 1);
    skilled.SetHired(true);
    skilled.AssignTrainingSkills();
    skilled.DailyTraining(); // counts a training day, and empties the slots of a coach without a club
    // DailyTraining has just emptied the slots, so they are filled again. Both the day counters
    // and the slots then hold something to compare after the load.
    skilled.AssignTrainingSkills();
    // Setting a type that differs from the slot's present one raises its changed flag, which must
    // survive the save as well.
    skilled.GetSlot(4, 2).SetSkillType(2); // a changed slot
    skilled.SetCoachFlags(cCoach::kFlagFriendliesAsked);
    skilled.SetNextPhysioReview(123456);
    // Guards the comparison below: with empty slots on both sides it would pass without proving
    // anything.
    ASSERT_GT(skilled.CountUsedTrainingSlots(), 1);

    ASSERT_EQ(RunSaveJob("COACH.SAV", true, saved), 0);
    cCoaches loaded;
    ASSERT_EQ(RunSaveJob("COACH.SAV", false, loaded), 0);
    EXPECT_STREQ(loaded.GetName(), "Coaches");
    EXPECT_EQ(loaded.GetCount(), 2);
    // The checksums cover the table as a whole; the checks that follow show which field is wrong
    // when a record differs.
    EXPECT_EQ(loaded.SumChecksums(), saved.SumChecksums());
    ASSERT_NE(loaded.Get(3), nullptr);
    EXPECT_EQ(loaded.Get(3)->GetSkills(), nullptr);
    EXPECT_EQ(loaded.Get(3)->GetRating(), plain.GetRating());

    const cCoach& back = *loaded.Get(7);
    ASSERT_NE(back.GetSkills(), nullptr);
    EXPECT_EQ(back.GetSkills()->GetList().GetLength(), skilled.GetSkills()->GetList().GetLength());
    EXPECT_TRUE(back.IsHired());
    EXPECT_EQ(back.GetCoachFlags(), cCoach::kFlagFriendliesAsked);
    EXPECT_EQ(back.GetNextPhysioReview(), 123456);
    for (int32_t row = 0; row < cCoach::kRows; ++row)
        for (int32_t column = 0; column < cCoach::kColumns; ++column)
        {
            const cTrainingSlot& a = skilled.GetSlot(row, column);
            const cTrainingSlot& b = back.GetSlot(row, column);
            EXPECT_EQ(b.GetCourse(), a.GetCourse());
            EXPECT_EQ(b.GetSkillType(), a.GetSkillType());
            EXPECT_EQ(b.GetRow(), a.GetRow());
            EXPECT_EQ(b.GetFlags(), a.GetFlags());
        }
    EXPECT_TRUE(back.GetSlot(4, 2).IsChanged());
    for (int32_t c = 0; c < cCoach::kCategoryCount; ++c)
    {
        EXPECT_EQ(back.GetAssignments(c), skilled.GetAssignments(c));
        EXPECT_EQ(back.GetTrainingDays(c), skilled.GetTrainingDays(c));
        EXPECT_EQ(back.GetPointsTaught(c), skilled.GetPointsTaught(c));
    }
}

// The same round trip for physios. The one at index 2 is only regenerated and must return with
// neither skills nor work block; the one at index 9 carries tasks, treatment records and
// histories.
TEST_F(StaffTablesTest, PhysioRecordsRoundTripWithAndWithoutTheirWork)
{
    cPhysios saved;
    ASSERT_EQ(saved.Init("Physios", cPhysios::kCapacity), 0);
    ASSERT_EQ(saved.CreateAt(2), 2);
    ASSERT_EQ(saved.CreateAt(9), 9);
    cPhysio& plain = *saved.Get(2);
    plain.SetRef(RecordRef(2, kKindPhysio));
    plain.Regenerate();
    cPhysio& busy = *saved.Get(9);
    busy.SetRef(RecordRef(9, kKindPhysio));
    busy.Regenerate();
    ASSERT_EQ(busy.CreateSkills(&busy), 1);
    cPhysioTask task;
    task.SetTaskType(1);
    task.SetPatient(RecordRef(12, kKindPlayer));
    task.SetFirstWord(37);
    task.SetDaysWorked(4);
    // The second argument is the slot, counted from 0. The task gets a reference of its own
    // numbered one higher, so slot 3 reads back as report 4.
    busy.AddTask(task, 3);
    cInjury injury;
    injury.SetType(7);
    injury.SetDateInjured(4242);
    injury.SetDuration(20160);
    // The first record goes into treatments[0] with reference 1 and moves ringPosition from 0 to
    // 1. It is found again by the patient together with the date of injury, here 4242.
    busy.AddTreatmentRecord(RecordRef(12, kKindPlayer), &injury);
    cPhysio::WorkBlock& block = *busy.GetWorkBlock();
    block.taskBits = 5;
    block.idleDays = 3;
    block.treatmentsCompleted = 11;
    block.conditionHistory.AddToCurrentWeek(77, 500000);
    block.moraleHistory.AddToCurrentWeek(66, 500000);

    ASSERT_EQ(RunSaveJob("PHYSIO.SAV", true, saved), 0);
    cPhysios loaded;
    ASSERT_EQ(RunSaveJob("PHYSIO.SAV", false, loaded), 0);
    EXPECT_EQ(loaded.SumChecksums(), saved.SumChecksums());
    ASSERT_NE(loaded.Get(2), nullptr);
    EXPECT_FALSE(loaded.Get(2)->HasWorkBlock());
    EXPECT_EQ(loaded.Get(2)->GetSkills(), nullptr);

    cPhysio& back = *loaded.Get(9);
    ASSERT_TRUE(back.HasWorkBlock());
    ASSERT_NE(back.GetSkills(), nullptr);
    const cPhysio::WorkBlock& b = *back.GetWorkBlock();
    EXPECT_EQ(b.taskBits, 5u);
    EXPECT_EQ(b.idleDays, 3);
    // The test never sets idleLimit, so the loaded value is compared with the saved block's and
    // not with a constant.
    EXPECT_EQ(b.idleLimit, block.idleLimit);
    EXPECT_EQ(b.treatmentsCompleted, 11);
    EXPECT_EQ(b.ringPosition, 1);
    const cPhysioTask& t = b.tasks[3];
    EXPECT_EQ(t.GetRef(), RecordRef(4, kKindPhysioReport));
    EXPECT_EQ(t.GetPatient(), RecordRef(12, kKindPlayer));
    EXPECT_EQ(t.GetFirstWord(), 37u);
    EXPECT_EQ(t.GetDaysWorked(), 4u);
    EXPECT_EQ(back.FindTreatmentRecord(RecordRef(12, kKindPlayer), 4242), RecordRef(1, kKindPhysioTreatment));
    EXPECT_EQ(b.treatments[0].Injury().GetDuration(), 20160u);
    // Entries that were never used keep their references too, numbered index plus one:
    // treatments[99] is 100.
    EXPECT_EQ(b.treatments[99].GetRef(), RecordRef(100, kKindPhysioTreatment));
    EXPECT_EQ(b.conditionHistory.GetCurrentWeekValue(), 77);
    EXPECT_EQ(b.moraleHistory.GetCurrentWeekValue(), 66);
    // Nothing was added to this history, so its zero length shows that the values of the other two
    // did not land in it.
    EXPECT_EQ(b.fitnessHistory.GetLength(), 0);
}

TEST_F(StaffTablesTest, LoadsRefuseDamagedChunks)
{
    // A load starts from empty tables: an empty chunk leaves the table empty, as "BUSMAN" is loaded.
    cCoaches empty;
    cCommercialManagers noManagers;
    // Both tables go into one save, and the load below takes them in the same order.
    ASSERT_EQ(RunSaveJob("EMPTY.SAV", true, empty, noManagers), 0);
    cCoaches kept;
    ASSERT_EQ(kept.NewGame(), 0);
    cCommercialManagers managers;
    // Both tables are filled before the load, so a count of 0 afterwards can only come from the
    // load clearing them.
    ASSERT_EQ(managers.NewGame(), 0);
    ASSERT_EQ(RunSaveJob("EMPTY.SAV", false, kept, managers), 0);
    EXPECT_EQ(kept.GetCount(), 0);
    EXPECT_EQ(managers.GetCount(), 0);
    EXPECT_STREQ(managers.GetName(), "BusMans");

    // Records with a wrong check value are refused before anything changes.
    cSaveStream stream;
    std::vector<uint8_t> record(cPhysio::kRecordSize);
    // The record is all zeros except for this word at offset 712. Both the coach and the physio
    // refuse it with result 18.
    cRecordWriter(record.data(), record.size()).U32(712, 3455);
    cCoach coach;
    // A marker value: it must still be 42 after the refused read, which shows that the check comes
    // before any field is written.
    coach.SetFirstNameId(42);
    EXPECT_EQ(coach.ReadRecord(stream, record.data()), 18);
    EXPECT_EQ(coach.GetFirstNameId(), 42);
    // A null buffer on reading and a buffer of only 100 bytes on writing both give result 4,
    // distinct from the 18 of a bad record.
    EXPECT_EQ(coach.ReadRecord(stream, nullptr), 4);
    EXPECT_EQ(coach.WriteRecord(stream, record.data(), 100), 4);
    cPhysio physio;
    EXPECT_EQ(physio.ReadRecord(stream, record.data()), 18);

    // Two records with the same index: the second cannot be created and the load stops.
    struct Twice
    {
        cCoaches* table;
        cCoach* coach;
        // Announces two records and writes the same coach twice, which a real table cannot do as
        // it holds one person per index. The loop stops at the first failed write and passes its
        // result on.
        int32_t SaveChunk(cSaveStream& s)
        {
            int32_t result =
                s.BeginWriteChunk("COACH", cCoach::kRecordSize, 2, cSaveStream::kChunkCompressed);
            std::vector<uint8_t> buffer(cCoach::kRecordSize);
            for (int32_t i = 0; i < 2 && result == 0; ++i)
                result = coach->WriteRecord(s, buffer.data(), buffer.size());
            return result;
        }
        // Loading goes through the real table, so its own handling of the repeated index is what
        // gets tested.
        int32_t LoadChunk(cSaveStream& s) { return table->LoadChunk(s); }
    };
    cCoach one;
    one.SetRef(RecordRef(1, kKindCoach));
    cCoaches target;
    Twice doubled{&target, &one};
    ASSERT_EQ(RunSaveJob("TWICE.SAV", true, doubled), 0);
    // The first record takes index 1, the second finds it occupied, and the failure reaches the
    // caller as the result of the whole job.
    EXPECT_EQ(RunSaveJob("TWICE.SAV", false, doubled), 18);
}
