// The scout's fields over a small game with a human manager: the age and value bands the editor offers, a
// free slot's estimate, the scouting button adding then cancelling an assignment (and fading when the list is
// full), taking, clearing and applying the edited criteria.
#include "ui/screens/scout_fields.h"

#include "game/clubs/club.h"
#include "game/people/scout.h"
#include "game/people/scout_assignments.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/menu_questions.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ScoutFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_Scout(registry);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        scout = GetUserScout();
        ASSERT_NE(scout, nullptr);
        scout->ResetAllTasks();
        g_ScoutCriteriaEdit.Clear();
    }
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input, bool activated = false,
                           cUI_ListBinding* holder = nullptr, int32_t option = 0)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        request.optionIndex = option;
        request.SetText("-");
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        const FieldCallback callback = registry.GetCallback(7, field);
        EXPECT_NE(callback, nullptr) << field;
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    // A club of the world other than the user's.
    RecordRef OtherClub() { return RecordRef(2, kKindClub); }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
    cScout* scout = nullptr;
    const RecordRef slot1{1, kKindScoutAssignment};
};

TEST_F(ScoutFieldsTest, TheBandBoxesOfferAnyThenTheirBands)
{
    Call(729, RecordRef());
    EXPECT_EQ(answer, 6);
    cUI_ListBinding holder;
    std::vector<int32_t> ages;
    for (int32_t option = 0; option < 6; ++option)
        ages.push_back(Call(729, RecordRef(), false, &holder, option).value);
    EXPECT_EQ(ages, (std::vector<int32_t>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(g_ScoutCriteriaEdit.ageBand, 7);

    Call(728, RecordRef());
    EXPECT_EQ(answer, 8);
    EXPECT_EQ(Call(728, RecordRef(), false, &holder, 0).value, 24);
    EXPECT_STREQ(request.text, GetInterfaceText(297));
    EXPECT_EQ(Call(728, RecordRef(), false, &holder, 7).value, 31);
    EXPECT_EQ(Call(728, RecordRef(), false, &holder, 40).value, 24) << "an option beyond the list is any";

    Call(727, RecordRef());
    EXPECT_EQ(answer, 17);
    EXPECT_EQ(Call(727, RecordRef(), false, &holder, 1).value, 1);
    EXPECT_EQ(g_ScoutCriteriaEdit.position, 5);

    // Clearing sets both bands to 0, which the scout's filter reads as any.
    Call(730, RecordRef(), true);
    EXPECT_EQ(g_ScoutCriteriaEdit.ageBand, 0);
    EXPECT_EQ(g_ScoutCriteriaEdit.valueBand, 0);
    EXPECT_EQ(g_ScoutCriteriaEdit.position, 0);
}

TEST_F(ScoutFieldsTest, AFreeSlotsEstimateIsABlank)
{
    EXPECT_STREQ(Call(998, slot1).text, " ");
    EXPECT_EQ(request.value, 0);
    EXPECT_EQ(answer, 1);
    Call(998, RecordRef(9, kKindScoutAssignment));
    EXPECT_EQ(answer, 0) << "a slot beyond the scout's level is no assignment";
}

TEST_F(ScoutFieldsTest, TheScoutingButtonAddsThenCancelsAndFadesWhenTheListIsFull)
{
    const RecordRef club = OtherClub();
    EXPECT_EQ(Call(1144, club).value, 0);
    EXPECT_STREQ(request.text, GetInterfaceText(490));
    EXPECT_EQ(request.colour.a, 255);

    EXPECT_EQ(Call(1144, club, true).value, 1);
    EXPECT_STREQ(request.text, GetInterfaceText(491));
    ASSERT_NE(scout->FindTask(club), nullptr);
    EXPECT_EQ(scout->FindTask(club)->kind, cScoutTask::kClub);

    EXPECT_EQ(Call(1144, club, true).value, 0);
    EXPECT_EQ(scout->FindTask(club), nullptr);
    EXPECT_STREQ(request.text, GetInterfaceText(490));

    // A full list: nothing more can be aimed at, shown faded.
    for (uint16_t index = 3; !scout->IsTaskListFull() && index < 60; ++index)
        Call(1144, RecordRef(index, kKindClub), true);
    ASSERT_TRUE(scout->IsTaskListFull());
    EXPECT_EQ(Call(1144, club, true).value, -1);
    EXPECT_EQ(request.colour.a, 75);
    EXPECT_EQ(request.colour.r, 255);
    EXPECT_EQ(scout->FindTask(club), nullptr);
}

TEST_F(ScoutFieldsTest, TakingAndApplyingTheCriteriaGoesThroughTheEditRecord)
{
    const RecordRef club = OtherClub();
    Call(1144, club, true);
    const cScoutTask* task = scout->FindTask(club);
    ASSERT_NE(task, nullptr);
    const RecordRef own = task->ownRef;

    Call(720, own, true);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(g_ScoutCriteriaEdit.club, club);
    EXPECT_EQ(request.resultRef, own);

    cUI_ListBinding holder;
    Call(729, RecordRef(), false, &holder, 2); // 21-25
    Call(731, own, true);
    cScoutTask* applied = own.GetScoutAssignment();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->kind, cScoutTask::kClub);
    EXPECT_EQ(applied->ageBand, cScoutTask::kAge21To25);
    EXPECT_EQ(applied->ownRef, own);

    Call(985, own, true);
    EXPECT_FALSE(own.GetScoutAssignment()->IsInUse());
    EXPECT_EQ(own.GetScoutAssignment()->ownRef, own);
}

} // namespace
