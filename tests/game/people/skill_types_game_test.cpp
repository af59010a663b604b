// The character-skill types of the sample content against the numbers the game's work reads, on the small
// game: the people of a human manager's club hold the types their work practises and measures, a coach's
// training reaches his players' skills, and a physio's work practises the skill of the injury or routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/people/coach.h"
#include "game/people/injury.h"
#include "game/people/person_skills.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/staff_work.h"
#include "game/people/staff_work_slots.h"
#include "game/world/record_ref_list.h"
#include "support/test_game.h"

namespace
{
std::vector<uint32_t> Range(uint32_t first, uint32_t last)
{
    std::vector<uint32_t> types;
    for (uint32_t t = first; t <= last; ++t) types.push_back(t);
    return types;
}

// The types a physio's work reads: diagnosis 34, every injury type's treating skill, the routines 44..49.
std::vector<uint32_t> PhysioTypes()
{
    std::vector<uint32_t> types = {34};
    for (int32_t injury = 1; injury < kInjuryTypeCount; ++injury)
        types.push_back(static_cast<uint32_t>(GetInjuryType(injury).physioSkill));
    for (uint32_t t = cPhysioTask::kFirstRoutineSkill; t < cPhysioTask::kFirstRoutineSkill + 6; ++t)
        types.push_back(t);
    return types;
}

std::string Missing(const cPerson& person, const std::vector<uint32_t>& types)
{
    std::string missing;
    for (uint32_t t : types)
        if (!person.FindSkill(t)) missing += " " + std::to_string(t);
    return missing;
}

class UsersClubSkillsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        club = Core().clubs.Get(1);
        ASSERT_NE(club, nullptr);
    }

    cClub* club = nullptr;
};
} // namespace

TEST_F(UsersClubSkillsTest, EveryKindHoldsTheTypesItsWorkReads)
{
    const cClubPersonnel& staff = club->Personnel();
    const struct
    {
        const char* who;
        const cPerson* person;
        std::vector<uint32_t> types;
    } cases[] = {
        // Players' training bonuses are types 1..17; the coach plans and teaches the same types.
        {"coach", staff.GetCoachRef().GetPerson(), Range(1, cPlayer::kTrainingBonusTypes)},
        {"physio", staff.GetPhysioRef().GetPerson(), PhysioTypes()},
        {"scout", staff.GetScoutRef().GetPerson(), Range(cScout::kSkillYouth, cScout::kSkillCountries)},
        {"player", staff.GetSquad().Get(0).GetPerson(), Range(1, cPlayer::kTrainingBonusTypes)},
        {"generated player", Core().players.CreateGenerated(club->GetRef()).GetPerson(),
         Range(1, cPlayer::kTrainingBonusTypes)},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(c.person, nullptr) << c.who;
        ASSERT_NE(c.person->GetSkills(), nullptr) << c.who;
        EXPECT_EQ(Missing(*c.person, c.types), "") << c.who << " lacks these types";
    }

    // Every training row has types to plan from, so a coach of any level fills all four rows.
    const cCharacterSkills* coachSkills = staff.GetCoachRef().GetPerson()->GetSkills();
    for (int32_t row = 1; row < cCoach::kRows; ++row)
    {
        RecordRefList list;
        EXPECT_GT(coachSkills->ListSkillsOfTrainingGroup(&list, cCoach::RowCategory(row)), 0) << "row " << row;
    }
}

TEST_F(UsersClubSkillsTest, ACoachsTrainingMovesThePlayersSkillOfEachPlannedType)
{
    cCoach* coach = GetUserCoach();
    ASSERT_NE(coach, nullptr);
    ASSERT_EQ(coach->AssignTrainingSkills(), 1);
    for (int32_t row = 1; row < cCoach::kRows; ++row)
    {
        cTrainingSlot& slot = coach->GetSlot(row, 0);
        const uint32_t type = slot.GetSkillType();
        ASSERT_NE(type, 0u) << "row " << row;
        RecordRefList list(100);
        const int32_t count = ListSquadPlayersByCategory(*club, list, cCoach::RowCategory(row));
        ASSERT_GT(count, 0) << "row " << row;

        std::vector<uint16_t> uses;
        std::vector<uint32_t> points;
        for (int32_t i = 0; i < count; ++i)
        {
            cPlayer* player = list.Get(i).GetPlayer();
            player->Injury() = cInjury();
            const cPersonSkill* skill = player->FindSkill(type);
            uses.push_back(skill ? skill->useCount : 0);
            points.push_back(skill ? skill->points : 0);
        }
        EXPECT_EQ(coach->TrainPlayers(slot, 1000.0f * static_cast<float>(count), cCoach::RowCategory(row)), 2);

        bool gained = false;
        for (int32_t i = 0; i < count; ++i)
        {
            const cPersonSkill* skill = list.Get(i).GetPlayer()->FindSkill(type);
            ASSERT_NE(skill, nullptr) << "row " << row << ", type " << type;
            EXPECT_EQ(skill->useCount, uses[i] + 1) << "type " << type;
            gained = gained || skill->points > points[i];
        }
        EXPECT_TRUE(gained) << "no player of row " << row << " gained points in type " << type;
        EXPECT_GT(coach->GetPointsTaught(slot.GetPositionCategory()), 0) << "row " << row;
    }
}

TEST_F(UsersClubSkillsTest, APhysiosWorkPractisesTheSkillOfTheInjuryOrRoutine)
{
    cPhysio* physio = GetUserPhysio();
    ASSERT_NE(physio, nullptr);
    ASSERT_TRUE(physio->HasWorkBlock());
    cPlayer* patient = club->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(patient, nullptr);

    // One injury type of each treating skill, then the six routines.
    const struct
    {
        uint32_t task;
        int32_t injury;
        uint32_t skill;
    } cases[] = {
        {1, 3, 35},  {1, 1, 36},  {1, 8, 37},  {1, 5, 38},  {1, 13, 39}, {1, 20, 40}, {1, 10, 41},
        {1, 6, 42},  {1, 35, 42}, {2, 0, 44},  {3, 0, 45},  {4, 0, 46},  {5, 0, 47},  {6, 0, 48},
        {7, 0, 49},
    };
    for (const auto& c : cases)
    {
        physio->ClearTasks(RecordRef(), 0);
        cPhysioTask task;
        task.SetTaskType(c.task);
        if (c.injury != 0)
        {
            ASSERT_EQ(GetInjuryType(c.injury).physioSkill, static_cast<int32_t>(c.skill));
            patient->Injury().Start(c.injury, 0);
            patient->Injury().SetFlag(cInjury::kDiagnosed, true);
            task.SetPatient(patient->GetRef());
        }
        ASSERT_TRUE(physio->AddTask(task).IsSet());
        const cPhysioTask& added = *physio->GetTask(0);
        EXPECT_EQ(added.GetSkillType(), c.skill);

        const cPersonSkill* skill = physio->FindSkill(c.skill);
        ASSERT_NE(skill, nullptr) << "skill " << c.skill;
        // The task is rated by his progress in that skill, and an injury's length by the same progress.
        EXPECT_FLOAT_EQ(physio->GetTaskRating(added), skill->GetProgress()) << "skill " << c.skill;
        if (c.injury != 0)
        {
            EXPECT_FLOAT_EQ(physio->GetInjuryFactor(patient->Injury()), skill->GetProgress());
        }
        const uint16_t uses = skill->useCount;
        EXPECT_EQ(physio->RunTreatments(), 0);
        EXPECT_EQ(skill->useCount, uses + 1) << "skill " << c.skill;
    }
}
