// The physio's medical room over a small game with a human manager: the task selector's options, setting and
// clearing a slot with the patient's in-treatment flag, a free slot's texts, and the satisfaction of staff
// for whom the question does not apply.
#include "ui/screens/physio_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/people/injury.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/people/staff_work_slots.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"

#include <gtest/gtest.h>

namespace
{

// The fixture makes the user manager of club 1 and works on the physio he has there, with the task
// slots emptied and the squad healthy. Call sends a request to a field by container and number,
// container 9 for the physio's fields and 10 for the commercial manager's, and keeps request and
// answer in members until the next call.
class PhysioFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_Physio(registry);
        RegisterFields_CommercialManager(registry);
        // The join has to come before the physio is looked up, since he is found through the user.
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the
        // pointer unchecked.
        ASSERT_EQ(game.JoinAsManager(1), 0);
        physio = GetUserPhysio();
        ASSERT_NE(physio, nullptr);
        ASSERT_TRUE(physio->HasWorkBlock());
        // The pending choice is a global and outlives a test, so a choice left by an earlier one
        // would otherwise be applied here.
        PendingPhysioTaskChoice = 0;
        // Every slot free and nobody injured: the test injures whom it needs.
        for (int32_t slot = 0; slot < cPhysio::kTaskSlots; ++slot)
            physio->GetTask(slot)->Clear();
        // The in-treatment flag sits on the player, apart from the slot and the injury, so it is
        // taken away here by itself.
        for (int32_t i = 0; i < Squad().GetLength(); ++i)
            if (cPlayer* player = Squad().Get(i).GetPlayerByIndex())
            {
                player->Injury().Reset();
                player->Fields().flags &= ~cPhysio::kPlayerInTreatment;
            }
    }
    const RecordRefList& Squad() { return Core().users.GetCurrentClub()->Personnel().GetSquad(); }
    // Sets neither option index nor step; tests of the selector that need them build their request
    // by hand.
    cUI_FieldRequest& Call(int32_t container, int32_t field, const RecordRef& input, bool activated = false,
                           cUI_ListBinding* holder = nullptr)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        request.SetText("-");
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        const FieldCallback callback = registry.GetCallback(container, field);
        EXPECT_NE(callback, nullptr) << field;
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    bool InTreatment(const cPlayer& player) { return (player.GetPlayerFlags() & cPhysio::kPlayerInTreatment) != 0; }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
    cPhysio* physio = nullptr;
    // Slot references count from 1 while GetTask counts from 0, so this one names GetTask(0).
    const RecordRef slot1{1, kKindPhysioReport};
};

TEST_F(PhysioFieldsTest, WithNobodyToTreatTheSelectorOffersTheSixRoutines)
{
    Call(9, 853, slot1); // the query form: no value holder
    EXPECT_EQ(answer, 6);
    cUI_ListBinding holder;
    for (int32_t option = 0; option < 6; ++option)
    {
        request = cUI_FieldRequest();
        request.inputRef = slot1;
        request.holder = &holder;
        request.optionIndex = option;
        // With a step, the option shown also becomes the pending choice, as the last check of the
        // loop shows.
        request.step = 2;
        registry.GetCallback(9, 853)(request);
        // The routines follow each other from type 2, so option 0 is type 2 and option 5 is type
        // 7.
        EXPECT_EQ(request.value, 2 + option);
        EXPECT_STREQ(request.text, GetTreatmentTypeName(static_cast<uint32_t>(2 + option)));
        EXPECT_EQ(PendingPhysioTaskChoice, static_cast<uint32_t>(2 + option));
    }
    // Shown without a step, the selector keeps the option the slot stored.
    request = cUI_FieldRequest();
    request.inputRef = slot1;
    request.holder = &holder;
    request.optionIndex = 0;
    registry.GetCallback(9, 853)(request);
    // 7 is 2 + 5, the loop's last choice; option index 0 taken by itself would have given 2.
    EXPECT_EQ(request.value, 7);

    // A free slot's texts: its line names no task type (the text the no-type lines share).
    EXPECT_STREQ(Call(9, 857, slot1).text, GetInterfaceText(502));
    EXPECT_STREQ(Call(9, 855, slot1).text, "None");
    EXPECT_STREQ(Call(9, 1051, slot1).text, " ");
    EXPECT_EQ(request.value, 0);
}

TEST_F(PhysioFieldsTest, SettingAndClearingATreatmentMovesThePatientsInTreatmentFlag)
{
    cPlayer* patient = Squad().Get(0).GetPlayerByIndex();
    ASSERT_NE(patient, nullptr);
    // The selector offers a player for treatment once he is injured and examined. The remaining
    // time is in minutes, 1,440 to a day, so he is out for ten days.
    patient->Injury().Start(1, 0);
    patient->Injury().SetFlag(0x2, true); // examined by the physio
    patient->Injury().SetTimeRemaining(10.0f * 1440);
    ASSERT_TRUE(patient->IsInjured());

    Call(9, 853, slot1);
    EXPECT_EQ(answer, 1 + 6) << "one player to treat, then the routines";
    cUI_ListBinding holder;
    request = cUI_FieldRequest();
    request.inputRef = slot1;
    request.holder = &holder;
    // Option 0 is now the patient and no longer the first routine, because players to treat come
    // ahead of the routines.
    request.optionIndex = 0;
    request.step = 1;
    registry.GetCallback(9, 853)(request);
    EXPECT_EQ(request.resultRef, patient->GetRef());

    // The activation moves the pending choice into the slot. Slot type and patient flag have to
    // change together, so both are checked, and the list of field 852 after them.
    Call(9, 858, slot1, true);
    EXPECT_EQ(physio->GetTask(0)->GetTaskType(), cPhysioTask::kTaskTreatInjury);
    EXPECT_TRUE(InTreatment(*patient));
    Call(9, 852, physio->GetRef(), false, &holder);
    ASSERT_NE(holder.GetRefList(), nullptr);
    EXPECT_EQ(holder.GetRefList()->GetLength(), 1) << "listed in treatment";

    Call(9, 859, slot1, true);
    EXPECT_EQ(physio->GetTask(0)->GetTaskType(), 0u);
    EXPECT_FALSE(InTreatment(*patient));
    // Clearing the slot also drops the pending choice. That is why the activation at the end of
    // this test finds nothing to set.
    EXPECT_EQ(PendingPhysioTaskChoice, 0u);
    Call(9, 851, physio->GetRef(), false, &holder);
    EXPECT_EQ(holder.GetRefList()->GetLength(), 1) << "listed again among those not in treatment";

    // With nothing chosen, setting a slot leaves it free.
    Call(9, 858, slot1, true);
    EXPECT_EQ(physio->GetTask(0)->GetTaskType(), 0u);
    EXPECT_STREQ(Call(9, 857, slot1).text, GetInterfaceText(502));
}

// The expectations are written as 1 - before, so the test holds whichever state the new game
// starts in.
TEST_F(PhysioFieldsTest, AutomaticTickBoxFlipsTheFlagTheShowIfQuestionReads)
{
    const int32_t before = Call(9, 1062, RecordRef()).value;
    EXPECT_EQ(Call(9, 1062, RecordRef(), true).value, 1 - before);
    EXPECT_EQ(physio->IsHired() ? 1 : 0, 1 - before);
    EXPECT_EQ(Call(9, 1062, RecordRef()).value, 1 - before) << "shown without activation it stays";
}

TEST_F(PhysioFieldsTest, SatisfactionIsAHundredMinusTheScoreRaisedToZero)
{
    const float score = Core().standings.GetQuestionScore(physio->GetRef(), 2);
    // A negative score is raised to 0 before it is taken from 100, so -1 gives 100 and not 101. A
    // score of 37.5 gives 62.5, cut to 62.
    EXPECT_EQ(Call(9, 591, physio->GetRef()).value, static_cast<int32_t>(100.0f - (score < 0.0f ? 0.0f : score)));
    EXPECT_LE(request.value, 100);
    Call(10, 592, RecordRef(1, kKindClub));
    // The answer tells whether the user's club has a commercial manager at all, so either outcome
    // is accepted as long as it agrees with the club's personnel.
    EXPECT_EQ(answer, Core().users.GetCurrentClub()->Personnel().GetCommercialManagerRef().IsSet() ? 1 : 0);
}

} // namespace
