/*
 * Checks the small records behind staff work: a coach's training slots, a physio's tasks and his
 * treatment entries. A slot or task stores only a skill type, or a task type and a patient, and
 * works out the rest when asked: the position category and icon from the game-wide skill type
 * table, the treating skill from the patient's current injury, the share of work from the human
 * manager's physio. Tests that need skill types therefore load a table and set g_CharSkillTypes
 * first. The last test fixes the byte layout of the saved records.
 */
#include "game/people/staff_work_slots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/clubs/club.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "skills_fixture.h"
#include "support/test_game.h"

namespace
{
// Adds a small real game to the skill-type fixture, for the players, clubs and physio that tasks
// look up. Each test that needs skill types sets g_CharSkillTypes itself; TearDown clears it for
// all of them, as the table it points to goes away with the fixture.
class StaffWorkSlotsTest : public SkillsTest
{
protected:
    void TearDown() override
    {
        g_CharSkillTypes = nullptr;
        SkillsTest::TearDown();
    }
    TestGame game;
};
} // namespace

// Follows the changed flag through a slot's life: a new type raises it, the same type again leaves
// it alone, and type 0 lowers it, so an empty slot never counts as changed.
TEST_F(StaffWorkSlotsTest, TrainingSlotChangedFlagAndClearing)
{
    cTrainingSlot slot;
    slot.SetCourse(RecordRef(3, kKindCoachCourse));
    slot.SetRow(2);
    slot.SetSkillType(5);
    EXPECT_TRUE(slot.IsChanged());
    slot.ClearChanged();
    slot.SetSkillType(5); // the same type again
    EXPECT_FALSE(slot.IsChanged());
    slot.SetSkillType(6);
    EXPECT_TRUE(slot.IsChanged());
    slot.SetSkillType(0);
    EXPECT_FALSE(slot.IsChanged());

    slot.SetSkillType(7);
    slot.Clear(); // keeps the course
    EXPECT_EQ(slot.GetSkillType(), 0u);
    EXPECT_EQ(slot.GetRow(), 0u);
    EXPECT_FALSE(slot.IsChanged());
    EXPECT_EQ(slot.GetCourse(), RecordRef(3, kKindCoachCourse));
    // Unlike Clear, Dispose lets the course go as well.
    EXPECT_EQ(slot.Dispose(), 0);
    EXPECT_EQ(slot.GetCourse(), RecordRef());
}

TEST_F(StaffWorkSlotsTest, TrainingSlotPositionCategoryFromTheTypeBits)
{
    using T = content::CharSkillTypeSource;
    // Types 1 and 2 carry two position bits each to show which one wins: DEF comes before ATT, and
    // MID before GK. The second goalkeeper bit of type 4 also gives GK, while type 5 has no
    // position bit and gives none.
    ASSERT_EQ(LoadTypes({SkillType(1, T::kDEF | T::kATT), SkillType(2, T::kMID | T::kGK),
                         SkillType(3, T::kATT), SkillType(4, T::kGK2), SkillType(5, T::kCoaches)}),
              0);
    g_CharSkillTypes = &table;
    const struct
    {
        // The last three rows have no entry in the table: 0 is an empty slot, 6 lies just past the
        // last loaded type and 0xFFFFFFFF far outside. All must give no category.
        uint32_t type;
        PositionCategory expected;
    } cases[] = {{1, kPositionCategoryDEF},  {2, kPositionCategoryMID},           {3, kPositionCategoryATT},
                 {4, kPositionCategoryGK},   {5, kPositionCategoryNone},          {0, kPositionCategoryNone},
                 {6, kPositionCategoryNone}, {0xFFFFFFFFu, kPositionCategoryNone}};
    for (const auto& c : cases)
    {
        cTrainingSlot slot;
        slot.SetSkillType(c.type);
        EXPECT_EQ(slot.GetPositionCategory(), c.expected) << c.type;
    }
}

TEST_F(StaffWorkSlotsTest, PhysioTaskSkillTypesIconsAndNames)
{
    std::vector<content::CharSkillTypeSource> types;
    // Loads every type from 1 to 49, so that whichever skill an injury or routine maps to has an
    // entry.
    for (uint32_t id = 1; id <= 49; ++id)
        types.push_back(SkillType(id, content::CharSkillTypeSource::kPhysios));
    ASSERT_EQ(LoadTypes(types), 0);
    g_CharSkillTypes = &table;
    PublishInterfaceTexts({{486, "Massage"}, {503, "Nothing"}});

    // Task type 4: skill type 46 and text 486.
    cPhysioTask routine;
    routine.SetTaskType(4);
    EXPECT_EQ(routine.GetSkillType(), 46u);
    EXPECT_STREQ(GetTreatmentTypeName(4), "Massage");
    // The name's text id is 482 plus the task type: 1 gives 483, 4 gives 486 and 7 gives 489.
    // Types outside 1 to 7, such as 0 and 8, fall back to text 503.
    EXPECT_EQ(GetTreatmentTypeNameId(1), 483);
    EXPECT_EQ(GetTreatmentTypeNameId(7), 489);
    EXPECT_STREQ(GetTreatmentTypeName(8), "Nothing");
    EXPECT_STREQ(GetTreatmentTypeName(0), "Nothing");
    char icon[32];
    // The fixture names the icon of type 46 "s_46"; with a first argument of 1 the path starts
    // with b instead.
    EXPECT_STREQ(routine.GetIconPath(1, icon, sizeof icon), "b_46");

    // A treatment follows the patient's injury while it lasts.
    cPlayer* patient = game.Core().players.Get(12);
    ASSERT_NE(patient, nullptr);
    patient->Injury().Start(5, 0);
    // The time remaining decides whether the injury still counts: above zero the task reports its
    // treating skill, at zero it reports 0.
    patient->Injury().SetTimeRemaining(1440.0f);
    cPhysioTask treat;
    treat.SetTaskType(cPhysioTask::kTaskTreatInjury);
    treat.SetPatient(RecordRef(12, kKindPlayer));
    EXPECT_EQ(treat.GetSkillType(), static_cast<uint32_t>(GetInjuryType(5).physioSkill));
    patient->Injury().SetTimeRemaining(0.0f); // healed
    EXPECT_EQ(treat.GetSkillType(), 0u);
    // Skill type 0 has no icon, so the path falls back to a fixed placeholder texture.
    EXPECT_STREQ(treat.GetIconPath(0, icon, sizeof icon), "TEXTURES\\ZTEMP040");
    treat.SetPatient(RecordRef(60000, kKindPlayer)); // nobody there
    EXPECT_EQ(treat.GetSkillType(), 0u);

    cPhysioTask unknown;
    unknown.SetTaskType(9);
    EXPECT_EQ(unknown.GetSkillType(), 0u);
    EXPECT_STREQ(unknown.GetIconPath(0, icon, sizeof icon), "TEXTURES\\ZTEMP040");
    // Room for four characters and the terminator, so the placeholder path is cut to "TEXT".
    char tiny[5];
    EXPECT_STREQ(unknown.GetIconPath(0, tiny, sizeof tiny), "TEXT"); // cut to the buffer
    EXPECT_EQ(unknown.GetIconPath(0, nullptr, 8), nullptr);

    EXPECT_EQ(&treat.Reset(), &treat);
    EXPECT_EQ(treat.GetTaskType(), 0u);
    EXPECT_EQ(treat.GetPatient(), RecordRef());
}

// A task's share is the physio's rating of it divided by his slots in use, with a divisor of at
// least 1.
TEST_F(StaffWorkSlotsTest, PhysioTaskShareOfWork)
{
    EXPECT_EQ(cPhysioTask().GetShareOfWork(), 0.0f); // no human manager, so no physio of his

    // A treatment of an undiagnosed injury, which the physio rates by his club's rating byte.
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cClub* club = game.Core().users.GetCurrentClub();
    ASSERT_NE(club, nullptr);
    // The injury below is never marked as diagnosed, so the rating comes from this byte as a
    // percentage: 60 gives 0.6.
    club->SetRatingByte(60);
    const RecordRef patient = club->Personnel().GetSquad().Get(0);
    ASSERT_NE(patient.GetPlayer(), nullptr);
    patient.GetPlayer()->Injury().Start(5, 0);
    patient.GetPlayer()->Injury().SetTimeRemaining(5000.0f);
    cPhysioTask task;
    task.SetTaskType(cPhysioTask::kTaskTreatInjury);
    task.SetPatient(patient);

    // The human manager's physio shares his rating of the task over his slots in use, at least one.
    cPhysio* physio = GetUserPhysio();
    ASSERT_NE(physio, nullptr);
    ASSERT_TRUE(physio->HasWorkBlock());
    const float rating = physio->GetTaskRating(task);
    EXPECT_FLOAT_EQ(rating, 0.6f);
    physio->ClearTasks(RecordRef(), 0);
    EXPECT_FLOAT_EQ(task.GetShareOfWork(), rating);
    // The physio holds two tasks after this, so the share drops from 0.6 to 0.3.
    for (int32_t i = 0; i < 2; ++i)
        physio->AddTask(task);
    EXPECT_FLOAT_EQ(task.GetShareOfWork(), rating / 2.0f);
}

TEST_F(StaffWorkSlotsTest, RecordsKeepTheirLayout)
{
    // Room for the three records back to back: the slot at 0 takes 16 bytes, the task at 16 takes
    // 24 and the treatment entry at 40 takes 40.
    uint8_t bytes[16 + 24 + 40] = {};
    cTrainingSlot slot;
    slot.SetCourse(RecordRef(0x0102, kKindCoachCourse));
    slot.SetSkillType(0x03040506);
    slot.SetRow(4);
    cPhysioTask task;
    // The bytes of these values differ from one another, so a field written at the wrong offset or
    // in the wrong byte order shows up below.
    task.SetFirstWord(0x11121314);
    task.SetRef(RecordRef(8, kKindPhysioReport));
    task.SetPatient(RecordRef(0x2122, kKindPlayer));
    task.SetTaskType(1);
    task.SetValue(0x31323334);
    task.SetDaysWorked(0x41424344);
    cPhysioTreatment entry;
    entry.SetRef(RecordRef(100, kKindPhysioTreatment));
    entry.SetPatient(RecordRef(0x5152, kKindPlayer));
    entry.Injury().Start(7, 1);
    entry.Injury().SetDuration(0x61626364);

    cRecordWriter writer(bytes, sizeof bytes);
    slot.WriteRecord(writer, 0);
    task.WriteRecord(writer, 16);
    entry.WriteRecord(writer, 40);
    ASSERT_TRUE(writer.Ok());
    cRecordReader check(bytes, sizeof bytes);
    // A reference is one word with the kind in the upper half and the index in the lower: kind
    // 0x46 and index 0x0102 give 0x00460102.
    EXPECT_EQ(check.U32(0), 0x00460102u);
    EXPECT_EQ(check.U32(4), 0x03040506u);
    EXPECT_EQ(check.U32(8), 4u);
    EXPECT_EQ(check.U32(12), 1u); // changed
    EXPECT_EQ(check.U32(16), 0x11121314u);
    EXPECT_EQ(check.U32(20), (uint32_t{kKindPhysioReport} << 16) | 8u);
    EXPECT_EQ(check.U32(24), (uint32_t{kKindPlayer} << 16) | 0x2122u);
    EXPECT_EQ(check.U32(28), 1u);
    EXPECT_EQ(check.U32(36), 0x41424344u);
    EXPECT_EQ(check.U32(40), (uint32_t{kKindPhysioTreatment} << 16) | 100u);

    cTrainingSlot slot2;
    cPhysioTask task2;
    cPhysioTreatment entry2;
    cRecordReader reader(bytes, sizeof bytes);
    // Reads the same bytes into fresh objects at the offsets used for writing, so both directions
    // must agree on the layout.
    slot2.ReadRecord(reader, 0);
    task2.ReadRecord(reader, 16);
    entry2.ReadRecord(reader, 40);
    EXPECT_EQ(slot2.GetCourse(), slot.GetCourse());
    EXPECT_EQ(slot2.GetFlags(), slot.GetFlags());
    EXPECT_EQ(task2.GetPatient(), task.GetPatient());
    EXPECT_EQ(task2.GetValue(), task.GetValue());
    EXPECT_EQ(entry2.GetPatient(), entry.GetPatient());
    EXPECT_EQ(entry2.Injury().GetType(), 7);
    EXPECT_EQ(entry2.Injury().GetDuration(), 0x61626364u);

    // Letting an entry go empties it.
    EXPECT_EQ(entry2.Dispose(), 0);
    EXPECT_EQ(entry2.GetRef(), RecordRef());
    EXPECT_EQ(entry2.Injury().GetType(), 0);
    EXPECT_EQ(entry2.Injury().GetDuration(), 0u);
    EXPECT_EQ(entry2.Injury().GetDateInjured(), 0u);
    EXPECT_FALSE(entry2.Injury().HasFlag(cInjury::kDiagnosed));
    cPhysioTreatment fresh;
    EXPECT_EQ(fresh.Injury().GetDateInjured(), 0u);
    EXPECT_FALSE(fresh.Injury().IsActive());
}
