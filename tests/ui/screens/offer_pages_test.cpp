// The negotiation dialogs over the compiled sample flow: each request of the inbox's spawner opens its dialog
// over the inbox, the dialog binds its form's fields, and its Send closes it back onto the inbox.
#include "ui/runtime/ui_sample_flow_fixture.h"

#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/widgets/ui_event.h"

#include <gtest/gtest.h>

using namespace ui_test;

namespace
{

class OfferPagesTest : public SampleFlowTest
{
protected:
    void SetUp() override
    {
        g_FocusedElement = nullptr;
        OpenSampleFlow();
        cFR_Menu* main = Active("Main");
        ASSERT_NE(main, nullptr);
        const cFR_Node* inboxNode = FindLoaded("Inbox");
        ASSERT_NE(inboxNode, nullptr);
        // Into the inbox the way a button goes.
        main->outputs.push_back({11, inboxNode->GetId(), cFR_Connection::kNoResult});
        cUI_Base* button = main->GetPage()->elements.front().get();
        button->dataLink.SetOutput(11);
        ASSERT_EQ(button->Navigate(-1), 1);
        flow.UpdateActive();
        inbox = Active("Inbox");
        ASSERT_NE(inbox, nullptr);
        ASSERT_NE(inbox->GetPage(), nullptr);
    }

    cFR_Menu* inbox = nullptr;
};

TEST_F(OfferPagesTest, EachSpawnerRequestOpensItsDialogWhichSendCloses)
{
    const struct
    {
        int32_t request;
        const char* dialog;
        const char* element; // one of the form's bound elements
        uint32_t field;      // its container * 10000 + field
    } cases[] = {
        {1, "FriendlyRequest", "Date", 200048},  {2, "BidForm", "Fee", 270375},
        {3, "CounterBid", "Fee", 270634},        {4, "LoanTerms", "Share", 280627},
        {5, "LoanForm", "Kind", 280384},         {6, "ManagerContract", "Wage", 300389},
        {7, "StaffContract", "Wage", 290388},    {8, "ContractOffer", "Wage", 310395},
        {9, "ContractOffer", "SigningFee", 310394},
    };
    cUI_Base* spawner = inbox->GetPage()->FindObjectByName("MASTER_SPAWNER");
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(spawner->events, nullptr);
    for (const auto& c : cases)
    {
        cUI_Event* event = spawner->events->FindEvent(400 + c.request);
        ASSERT_NE(event, nullptr) << c.request;
        ui.SetCurrentScene(inbox->GetPage()); // the inbox's update runs its spawner
        spawner->RunEvent(400 + c.request, true);
        event->timeline.Tick(0.0f, 2.0f);
        cFR_Menu* dialog = Active(c.dialog);
        ASSERT_NE(dialog, nullptr) << c.request;
        EXPECT_TRUE(dialog->IsDialog());
        EXPECT_NE(Active("Inbox"), nullptr) << "the inbox stays below";
        flow.UpdateActive();
        ASSERT_NE(dialog->GetPage(), nullptr);
        const cUI_Base* bound = dialog->GetPage()->FindObjectByName(c.element);
        ASSERT_NE(bound, nullptr) << c.dialog;
        EXPECT_EQ(bound->dataLink.GetContainer() * 10000 + bound->dataLink.GetFieldIndex(), c.field) << c.dialog;

        cUI_Base* send = dialog->GetPage()->FindObjectByName("Send");
        ASSERT_NE(send, nullptr) << c.dialog;
        ui.SetCurrentScene(dialog->GetPage()); // the dialog on top takes the input
        ASSERT_EQ(send->Navigate(-1), 1);
        flow.UpdateActive();
        EXPECT_EQ(Active(c.dialog), nullptr) << c.dialog;
        EXPECT_EQ(ui.GetCurrentScene(), inbox->GetPage()) << c.dialog;
        inbox->GetPage()->leaving = 0;
    }
    // MASTER's event 420 still leaves for the hub.
    const cFR_Connection* back = inbox->FindOutputByIndex(1);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(FindLoaded("GameHub"), nullptr);
    EXPECT_EQ(back->GetNodeId(), FindLoaded("GameHub")->GetId());
}

} // namespace
