#include "game/people/physio.h"

#include <gtest/gtest.h>

#include "game/people/person_skills.h"
#include "staff_fixture.h"

namespace
{
// Without skill types a physio's skills are an empty list, which is enough for his work block.
class PhysioTest : public StaffTest
{
protected:
    cPhysio& MakePhysio(cClub* club)
    {
        Hire(Renewed(physio), club);
        EXPECT_EQ(physio.CreateSkills(&physio), 1);
        EXPECT_TRUE(physio.HasWorkBlock());
        return physio;
    }

    static void Injure(cPlayer& player, int32_t type, uint32_t duration, float remaining, bool diagnosed)
    {
        cInjury& injury = player.Injury();
        injury.SetType(type);
        injury.SetDuration(duration);
        injury.SetTimeRemaining(remaining);
        injury.SetFlag(cInjury::kDiagnosed, diagnosed);
    }

    static cPhysioTask Task(uint32_t type, const RecordRef& patient = {})
    {
        cPhysioTask task;
        task.SetTaskType(type);
        task.SetPatient(patient);
        return task;
    }

    cPhysio& physio = *game.Core().physios.Get(6);
};
} // namespace

TEST_F(PhysioTest, TwoTasksShareTheDayAndATreatmentCountsDownItsMinutes)
{
    // An undiagnosed injury is rated by the club's rating byte: 50 gives 0.5.
    cClub& club = MakeClub(3, 50, true);
    MakePhysio(&club);
    cPlayer& patient = MakePlayer(club, kPositionCategoryDEF);
    Injure(patient, 5, 30000, 20000.0f, false);
    cPlayer& fit = MakePlayer(club, kPositionCategoryMID);
    fit.SetCondition(99);

    ASSERT_EQ(physio.AddTask(Task(1, patient.GetRef())), RecordRef(1, kKindPhysioReport));
    ASSERT_EQ(physio.AddTask(Task(4)), RecordRef(2, kKindPhysioReport));
    EXPECT_FLOAT_EQ(physio.GetTaskRating(*physio.GetTask(0)), 0.5f);

    EXPECT_EQ(physio.RunTreatments(), 0);
    // Without a medical centre the day's factor is 0: ((0.5 + 0) / 4 + 1) x 1440 = 1620 minutes.
    EXPECT_FLOAT_EQ(patient.Injury().GetTimeRemaining(), 18380.0f);
    EXPECT_TRUE(patient.GetPlayerFlags() & cPhysio::kPlayerInTreatment);
    EXPECT_EQ(physio.GetTask(0)->GetFirstWord() & 0xFF, 38u); // 1 - 18380 / 30000
    EXPECT_EQ(physio.GetTask(0)->GetDaysWorked(), 1u);
    // The condition routine lifted the fit player by at least 1, to no more than 100.
    EXPECT_EQ(fit.GetCondition(), 100);
    EXPECT_EQ(physio.GetTaskBits(), 1u);
}

TEST_F(PhysioTest, RoutineValuesMoveByTheirStep)
{
    const struct
    {
        float value;
        float step;
        bool towardsFifty;
        int32_t result;
    } cases[] = {
        {47.0f, 0.3f, true, 48},   // a step below 1 moves by 1
        {49.5f, 2.0f, true, 50},   // stops at 50
        {50.0f, 5.0f, true, 50},   // 50 is left alone
        {53.0f, 2.0f, true, 51},   // from above
        {51.0f, 4.0f, true, 50},   // never past 50 from above either
        {60.0f, 2.5f, true, 57},   // truncated
        {99.0f, 5.0f, false, 100}, // up, at most 100
        {20.0f, 0.2f, false, 21},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cPhysio::MoveRoutineValue(c.value, c.step, c.towardsFifty), c.result)
            << c.value << " " << c.step;
}

TEST_F(PhysioTest, AnEndedTreatmentHealsRecordsAndFreesTheSlot)
{
    cClub& club = MakeClub(3, 50, true);
    MakePhysio(&club);
    cPlayer& patient = MakePlayer(club, kPositionCategoryDEF);
    // Type 10 always recovers fully; five weeks is not a long injury.
    Injure(patient, 10, 5 * 10080, 100.0f, true);
    patient.Injury().SetDateInjured(Now() - 5 * 10080);
    patient.SetCondition(40);
    physio.AddTask(Task(1, patient.GetRef()));

    EXPECT_EQ(physio.RunTreatments(), 0);
    EXPECT_FALSE(patient.Injury().IsActive());
    EXPECT_FALSE(patient.GetPlayerFlags() & cPhysio::kPlayerInTreatment);
    EXPECT_EQ(physio.CountTasksInUse(), 0);
    EXPECT_EQ(physio.GetWorkBlock()->treatmentsCompleted, 1);
    EXPECT_GT(patient.GetCondition(), 40);
    EXPECT_EQ(CountMessages(kMsgPhysioPlayerBack), 1);
    EXPECT_EQ(CountMessages(kMsgPhysioCareerOver), 0);
    const RecordRef record = physio.FindTreatmentRecord(patient.GetRef(), Now() - 5 * 10080);
    ASSERT_EQ(record, RecordRef(1, kKindPhysioTreatment));
    EXPECT_EQ(physio.GetTreatmentRecord(record)->Injury().GetType(), 10);
    EXPECT_EQ(LastPost().about, physio.GetRef());
    EXPECT_EQ(LastPost().args[0], patient.GetRef());
}

TEST_F(PhysioTest, NewInjuriesAreTakenOnAndTheRestCountDown)
{
    cClub& club = MakeClub(3, 50, true);
    MakePhysio(&club);
    cPlayer& diagnosed = MakePlayer(club, kPositionCategoryDEF);
    Injure(diagnosed, 5, 30000, 20000.0f, true);
    cPlayer& undiagnosed = MakePlayer(club, kPositionCategoryDEF);
    Injure(undiagnosed, 5, 30000, 1000.0f, false);
    cPlayer& healthy = MakePlayer(club, kPositionCategoryDEF);

    physio.AssignInjuryTasks();
    EXPECT_EQ(physio.CountTasksInUse(), 1);
    EXPECT_EQ(physio.GetTask(0)->GetPatient(), diagnosed.GetRef());
    EXPECT_TRUE(diagnosed.GetPlayerFlags() & cPhysio::kPlayerInTreatment);
    EXPECT_FALSE(healthy.GetPlayerFlags() & cPhysio::kPlayerInTreatment);

    // The untreated injuries count down in the medical centre, which the human manager does not have yet.
    physio.CountDownUntreated();
    EXPECT_FLOAT_EQ(diagnosed.Injury().GetTimeRemaining(), 20000.0f);
    EXPECT_TRUE(undiagnosed.Injury().IsActive());
    EXPECT_EQ(CountMessages(kMsgPhysioPlayerBack), 0);

    // The next undiagnosed injury is examined and its diagnosis told.
    physio.ExamineNextInjury();
    EXPECT_TRUE(undiagnosed.Injury().HasFlag(cInjury::kDiagnosed));
    EXPECT_EQ(CountMessages(kMsgPhysioDiagnosedShort) + CountMessages(kMsgPhysioDiagnosedLong),
              1);
    EXPECT_EQ(LastPost().args[0], undiagnosed.GetRef());

    // A full set of slots takes nobody more.
    for (int32_t i = 0; i < 7; ++i)
        physio.AddTask(Task(2));
    cPlayer& late = MakePlayer(club, kPositionCategoryDEF);
    Injure(late, 5, 30000, 20000.0f, true);
    physio.AssignInjuryTasks();
    EXPECT_FALSE(late.GetPlayerFlags() & cPhysio::kPlayerInTreatment);
}

TEST_F(PhysioTest, TheTreatmentRingOverwritesAfterOneHundred)
{
    MakePhysio(nullptr);
    EXPECT_EQ(physio.HasNoTreatmentRecords(), 1);
    cInjury injury;
    for (uint32_t i = 0; i < 100; ++i)
    {
        injury.SetDateInjured(1000 + i);
        EXPECT_EQ(physio.AddTreatmentRecord(RecordRef(7, kKindPlayer), &injury),
                  RecordRef(static_cast<uint16_t>(i + 1), kKindPhysioTreatment));
    }
    // A hundred records bring the ring back to its start; they are still there.
    EXPECT_EQ(physio.HasNoTreatmentRecords(), 0);
    // The same player and injury date again: the record that exists.
    injury.SetDateInjured(1050);
    EXPECT_EQ(physio.AddTreatmentRecord(RecordRef(7, kKindPlayer), &injury),
              RecordRef(51, kKindPhysioTreatment));
    // The 101st replaces record 1.
    injury.SetDateInjured(5000);
    EXPECT_EQ(physio.AddTreatmentRecord(RecordRef(8, kKindPlayer), &injury),
              RecordRef(1, kKindPhysioTreatment));
    EXPECT_EQ(physio.GetTreatmentRecord(RecordRef(1, kKindPhysioTreatment))->GetPatient(),
              RecordRef(8, kKindPlayer));
    EXPECT_EQ(physio.FindTreatmentRecord(RecordRef(7, kKindPlayer), 1000), RecordRef());

    // Not a player, or no injury: nothing recorded.
    EXPECT_EQ(physio.AddTreatmentRecord(RecordRef(7, kKindCoach), &injury), RecordRef());
    EXPECT_EQ(physio.AddTreatmentRecord(RecordRef(7, kKindPlayer), nullptr), RecordRef());

    RecordRefList list;
    EXPECT_EQ(physio.ListTreatmentRecords(list), 100);
    EXPECT_EQ(list.Get(0), RecordRef(1, kKindPhysioTreatment));   // injured at 5000
    EXPECT_EQ(list.Get(1), RecordRef(100, kKindPhysioTreatment)); // at 1099
    EXPECT_EQ(list.Get(99), RecordRef(2, kKindPhysioTreatment));  // at 1001

    // The current user's physio answers the references of his reports and records.
    cClub& club = MakeClub(3, 50, true);
    Hire(physio, &club);
    SetCurrentClub(club.GetRef());
    EXPECT_EQ(RecordRef(1, kKindPhysioTreatment).GetPhysioTreatment(),
              physio.GetTreatmentRecord(list.Get(0)));
    EXPECT_EQ(RecordRef(101, kKindPhysioTreatment).GetPhysioTreatment(), nullptr);
    ASSERT_EQ(physio.GetLevel(), 1);
    EXPECT_EQ(RecordRef(1, kKindPhysioReport).GetPhysioReport(), physio.GetTask(0));
    EXPECT_EQ(RecordRef(2, kKindPhysioReport).GetPhysioReport(), nullptr); // beyond his level

    // A removed player loses his records and his treatment tasks.
    physio.AddTask(Task(1, RecordRef(8, kKindPlayer)));
    physio.AddTask(Task(3));
    EXPECT_EQ(physio.OnPersonRemoved(RecordRef(8, kKindPlayer)), 1);
    EXPECT_EQ(physio.CountTasksInUse(), 1);
    EXPECT_EQ(physio.ListTreatmentRecords(list), 99);
}

TEST_F(PhysioTest, TasksSlotsAndIdleLimit)
{
    cPhysio bare;
    EXPECT_EQ(bare.AddTask(Task(2)), RecordRef());
    EXPECT_EQ(bare.FindFreeTaskSlot(), -1);
    EXPECT_EQ(bare.HasNoTasks(), 1);
    EXPECT_EQ(bare.OnPersonRemoved(RecordRef(1, kKindPlayer)), 0);

    MakePhysio(nullptr);
    EXPECT_EQ(physio.AddTask(Task(2), 5), RecordRef(6, kKindPhysioReport));
    EXPECT_EQ(physio.AddTask(Task(3), 5), RecordRef(6, kKindPhysioReport)); // a given slot is overwritten
    EXPECT_EQ(physio.AddTask(Task(3), 8), RecordRef());
    EXPECT_EQ(physio.AddTask(Task(1, RecordRef(4, kKindPlayer))), RecordRef(1, kKindPhysioReport));
    EXPECT_EQ(physio.CountTasksInUse(), 2);
    physio.ClearTasks(RecordRef(9, kKindPlayer), 0); // another player's tasks only
    EXPECT_EQ(physio.CountTasksInUse(), 2);
    physio.ClearTasks(RecordRef(), 3); // any patient, type 3
    EXPECT_EQ(physio.CountTasksInUse(), 1);

    // Characteristic 6 is 0 here: the limit is 32..47.
    for (int32_t i = 0; i < 200; ++i)
    {
        physio.RerollIdleLimit();
        ASSERT_GE(physio.GetWorkBlock()->idleLimit, 32);
        ASSERT_LE(physio.GetWorkBlock()->idleLimit, 47);
    }
}
