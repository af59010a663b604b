// An element's activation over the compiled sample flow: following its flow output to the next page and
// going back to the page below.
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_elements.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui_sample_flow_fixture.h"

#include <gtest/gtest.h>

namespace
{

class NavigationTest : public ui_test::SampleFlowTest
{
protected:
    void SetUp() override { OpenSampleFlow(); }
    // A Poly on the page of that menu node.
    cUI_Poly* AddElement(cFR_Menu& node, uint32_t id)
    {
        cUI_Scene& page = *node.GetPage();
        auto e = std::make_unique<cUI_Poly>();
        e->handle = ui_page::MakeHandle(ui_page::kTypePoly, id);
        e->scene = &page;
        cUI_Poly* raw = e.get();
        page.elements.push_back(std::move(e));
        page.TreeChanged();
        return raw;
    }
};

TEST_F(NavigationTest, AnOutputStartsItsTargetWithTheRecordAndGoingBackReturnsToThePageBelow)
{
    cFR_Menu* main = Active("Main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(ui.GetCurrentScene(), main->GetPage());
    main->outputs.push_back({11, FindLoaded("Confirm")->GetId(), cFR_Connection::kNoResult});
    main->outputs.push_back({12, FindLoaded("Club")->GetId(), cFR_Connection::kNoResult});
    cUI_Poly* button = AddElement(*main, 900);
    button->dataHandle = RecordRef(12, kKindClub);
    button->dataLink.SetOutput(11);
    EXPECT_EQ(button->Navigate(13), 1); // no such output: nothing happens
    EXPECT_EQ(Active("Confirm"), nullptr);
    EXPECT_EQ(button->Activate(), 1);
    cFR_Menu* dialog = Active("Confirm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dataHandle, RecordRef(12, kKindClub));
    flow.UpdateActive();
    ASSERT_EQ(ui.GetCurrentScene(), dialog->GetPage());
    EXPECT_EQ(flow.runner.FindPageBelowTop(), main); // a dialog opens over its page

    cUI_Poly* back = AddElement(*dialog, 901);
    back->dataLink.SetBackFlag(1);
    button->flags &= ~cUI_Base::kRefresh;
    EXPECT_EQ(back->Activate(), 1);
    // The page below hears at once that the flow came back, and its elements refresh.
    EXPECT_TRUE(button->flags & cUI_Base::kRefresh);
    flow.UpdateActive();
    EXPECT_EQ(flow.runner.FindTopActivePage(), main);
    EXPECT_EQ(ui.GetCurrentScene(), main->GetPage());
    EXPECT_EQ(Active("Confirm"), nullptr);

    // A page that returns stays in the list when a full page follows it, but no longer active: it is not drawn
    // below the new page.
    EXPECT_EQ(button->Navigate(12), 1);
    flow.UpdateActive();
    cFR_Menu* club = Active("Club");
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(Active("Main"), main);
    EXPECT_FALSE(main->IsActive());
    EXPECT_EQ(flow.runner.FindTopActivePage(), club);
    EXPECT_EQ(flow.runner.FindPageBelowTop(), nullptr);
}

TEST_F(NavigationTest, WithoutAFlowNodeOrOutputNothingMoves)
{
    cUI_Scene loose;
    ui.SetCurrentScene(&loose);
    cUI_Poly e;
    e.dataLink.SetOutput(1);
    EXPECT_EQ(e.Navigate(-1), 0);
    EXPECT_EQ(e.GoBack(), 0);
    e.dataLink.SetOutput(0);
    EXPECT_EQ(e.Navigate(-1), 0);
}

} // namespace
