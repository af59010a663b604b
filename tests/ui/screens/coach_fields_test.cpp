// The coach's training schedule over a small game with a human manager: the rate shared among used slots, a
// course without a skill, the automatic schedule, clearing a course and the whole schedule.
#include "ui/screens/coach_fields.h"
#include "ui/screens/hub_page.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/people/player.h"
#include "game/people/char_skill_types.h"
#include "game/people/coach.h"
#include "game/people/person_skills.h"
#include "game/people/staff_work.h"
#include "game/people/staff_work_slots.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{

// Runs the training fields of container 8 for the coach of club 1, whom SetUp() fetches after the
// user joins there, and checks them against the schedule and the training rate. Tests that count
// slots or compare rates empty the schedule first, because each used slot changes the rate of the
// others. Call() leaves its request and answer in the fixture; where a field needs a widget or a
// chosen option, the test fills the request itself.
class CoachFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_CoachTraining(registry);
        // Must come before GetUserCoach(), which needs a user with a club to find the coach.
        ASSERT_EQ(game.JoinAsManager(1), 0);
        coach = GetUserCoach();
        ASSERT_NE(coach, nullptr);
        ASSERT_NE(coach->GetSkills(), nullptr);
    }
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input, bool activated = false)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.SetText("-");
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        const FieldCallback callback = registry.GetCallback(8, field);
        EXPECT_NE(callback, nullptr) << field;
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    // A skill type the coach has.
    uint32_t SomeSkillType() { return coach->GetSkills()->GetSkillAt(0)->type; }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
    cCoach* coach = nullptr;
    // The number is the row times 100 plus the column: CourseOf(2, 3) is 203 further down, so 201
    // is row 2, column 1, and 402 is row 4, column 2.
    const RecordRef course{201, kKindCoachCourse}; // defence, first course
};

TEST_F(CoachFieldsTest, TheRateSharesTheCoachsTimeOutAmongTheUsedSlots)
{
    coach->ResetTrainingSlots();
    ASSERT_EQ(coach->CountUsedTrainingSlots(), 0);
    const cClub& club = *coach->GetClub();
    const uint32_t type = SomeSkillType();
    course.GetCoachCourse()->SetSkillType(type);
    ASSERT_EQ(coach->CountUsedTrainingSlots(), 1);
    const float alone = TrainingRate(*coach, club, course, type);
    EXPECT_TRUE(std::isfinite(alone));
    EXPECT_GT(alone, 0.0f);
    EXPECT_EQ(Call(949, course).value, static_cast<int32_t>(alone));
    EXPECT_EQ(request.resultRef, course);

    RecordRef(402, kKindCoachCourse).GetCoachCourse()->SetSkillType(type);
    // Two used slots halve the rate, even with the same skill in both. The tolerance grows with
    // the rate because the division is done in floats.
    EXPECT_NEAR(TrainingRate(*coach, club, course, type), alone / 2.0f, alone * 1e-5f);

    // A course without a skill shows a blank.
    course.GetCoachCourse()->SetSkillType(0);
    EXPECT_STREQ(Call(949, course).text, " ");
    EXPECT_EQ(request.value, 0);
    EXPECT_STREQ(Call(800, course).text, GetInterfaceText(503));
}

TEST_F(CoachFieldsTest, TheAutomaticScheduleRefillsWhenTurnedOnAndKeepsTheScheduleWhenTurnedOff)
{
    coach->SetHired(false);
    coach->ResetTrainingSlots();
    Call(969, RecordRef(), true);
    EXPECT_EQ(request.value, 1);
    const int32_t filled = coach->CountUsedTrainingSlots();
    EXPECT_GT(filled, 0);
    Call(969, RecordRef(), true);
    EXPECT_EQ(request.value, 0);
    EXPECT_EQ(coach->CountUsedTrainingSlots(), filled);

    // Clearing one course, then the whole schedule.
    RecordRef used;
    // The break leaves the inner loop alone, so the outer condition also tests the record and
    // stops at the first used slot.
    for (int32_t row = 1; row < cCoach::kRows && !used.IsSet(); ++row)
        for (int32_t column = 0; column < cCoach::kColumns; ++column)
            if (coach->GetSlot(row, column).GetSkillType() != 0)
            {
                used = cCoach::CourseOf(row, column);
                break;
            }
    ASSERT_TRUE(used.IsSet());
    Call(970, used);
    EXPECT_EQ(coach->CountUsedTrainingSlots(), filled) << "shown without activation it clears nothing";
    Call(970, used, true);
    EXPECT_EQ(coach->CountUsedTrainingSlots(), filled - 1);
    Call(1076, RecordRef(), true);
    EXPECT_EQ(coach->CountUsedTrainingSlots(), 0);
    EXPECT_EQ(cCoach::CourseOf(2, 3), RecordRef(203, kKindCoachCourse));
    EXPECT_NE(RecordRef(203, kKindCoachCourse).GetCoachCourse(), nullptr) << "the slots keep their courses";
}

TEST_F(CoachFieldsTest, ChoiceBoxesSetTheSharedGroupAndCategory)
{
    Call(948, RecordRef());
    EXPECT_EQ(answer, 4);
    request = cUI_FieldRequest();
    request.resultRef = RecordRef(1, kKindCoach);
    request.optionIndex = 2;
    registry.GetCallback(8, 948)(request);
    // The option counts from 0 and the view from 1, so option 2 becomes view 3, which the field
    // also stores in the shared variable.
    EXPECT_EQ(request.value, 3);
    EXPECT_EQ(g_CoachListView, 3);
    request.optionIndex = 9;
    registry.GetCallback(8, 797)(request);
    EXPECT_EQ(request.value, 0);
    EXPECT_STREQ(request.text, GetInterfaceText(297));
}

// A row of the sheet of a course's players: the sheet's record is the course, the row's the player; a skill he
// has learnt whole takes nothing more from it.
TEST_F(CoachFieldsTest, APlayersRateIsTheCoursesRateTimesHisAptitudeUntilHisSkillIsWhole)
{
    coach->ResetTrainingSlots();
    const uint32_t type = SomeSkillType();
    course.GetCoachCourse()->SetSkillType(type);
    const cClub& club = *coach->GetClub();
    RecordRefList players(100);
    // Row 2 is the row of course 201, so the player picked belongs to the category that course
    // trains.
    ASSERT_GT(club.Personnel().ListPlayersByCategory(players, cCoach::RowCategory(2)), 0);
    cPlayer* player = players.Get(0).GetPlayer();
    ASSERT_NE(player, nullptr);

    const RecordRef row = player->GetRef();
    Call(951, row);
    EXPECT_EQ(answer, 0) << "only on a sheet";

    cUIP_SpreadSheet sheet;
    sheet.handle = ui_page::MakeHandle(cUIP_SpreadSheet::kType, 1);
    // The field needs two records: the player from the request and the course from the sheet's
    // data link. Without a sheet it answers 0, as checked above.
    sheet.dataLink.inputRecord = course;
    const auto onSheet = [&]() -> cUI_FieldRequest&
    {
        request = cUI_FieldRequest();
        request.inputRef = row;
        request.widget = &sheet;
        answer = registry.GetCallback(8, 951)(request);
        return request;
    };
    const float rate = TrainingRate(*coach, club, course, type);
    char expected[32];
    cPersonSkill* skill = player->FindSkill(type);
    const float own = skill != nullptr && skill->GetProgress() >= 1.0f ? 0.0f : player->GetSkillAptitude(type);
    // The text carries the player's share and the value the course's plain rate: a rate of 12.4
    // and an aptitude of 0.5 give "6.2" and 12.
    std::snprintf(expected, sizeof expected, "%.01f", static_cast<double>(rate * own));
    EXPECT_STREQ(onSheet().text, expected);
    EXPECT_EQ(request.value, static_cast<int32_t>(rate));
    EXPECT_EQ(request.resultRef, row);
    if (skill != nullptr)
    {
        // Makes the points equal to the points needed and never 0: 30 of 80 becomes 80 of 80, and
        // 0 needed becomes 1 of 1. The player's rate must then drop to nothing.
        skill->points = skill->pointsNeeded > 0 ? skill->pointsNeeded : 1;
        skill->pointsNeeded = skill->points;
        EXPECT_STREQ(onSheet().text, "0.0");
    }

    course.GetCoachCourse()->SetSkillType(0);
    onSheet();
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(request.text, "-") << "a course without a skill keeps the reset text";
}

} // namespace
