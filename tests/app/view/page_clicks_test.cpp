// The hub's and the inbox's buttons through the view, in a small game: a left click on a button acts once, as
// Enter on it does, and a click the page does not act on leaves nothing behind for the next key.
#include "app/view/view_3d.h"
#include "engine/core/locale.h"
#include "engine/core/system.h"
#include "engine/render/picture_fixture.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "platform/path_resolver.h"
#include "platform/sdl/window_system.h"
#include "support/test_game.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_font_fixture.h"
#include "ui/runtime/ui_page_fixture.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/hub_page.h"
#include "ui/screens/menu_callbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t kWelcomeType = 1082;
using Kind = platform::WindowEvent::Kind;

class PageClicksTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(renderer.Ready());
        ASSERT_EQ(game.JoinAsManager(1), 0);
        cInformer& inbox = Core().informer;
        inbox.PurgeAll();
        inbox.SetFilters(false);
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        GetSystem().charMaps.Init();
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
        ASSERT_EQ(ui_test::StartSampleFonts(ui.fonts, cLocale::kEnglish), 0);
        platform::SetPathRoot("/");
        static const bool registered = (RegisterMenuCallbacks(), true);
        ASSERT_TRUE(registered);
        ResetInputState();
        g_LastReleasedInput = 0;
        g_InputHoldOff = 0;
    }
    void TearDown() override
    {
        GetUIDrawQueue().Clear(); // the drawn pages' sprites go with them
        ResetInputState();
        g_LastReleasedInput = 0;
        g_HubSelectedSender = RecordRef();
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
        ui.fonts.Clear();
        platform::SetPathRoot("");
    }
    void Open(const char* file)
    {
        GetUIDrawQueue().Clear();
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
        bytes = ui_test::ReadSamplePage(file);
        ASSERT_FALSE(bytes.empty()) << file;
        page = ui_test::ShowByFlowNode(ui, bytes, file);
        ASSERT_NE(page, nullptr);
        Frames(2);
    }
    // Frames as the window runs them; the drawing places the elements where the pointer finds them.
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            ui.registry.ResetBudget();
            page->Update();
            page->SetTime(ui.clock.time + 1.0f); // the elements' events run
            page->Draw();
        }
    }
    // A click on the element's middle, or that far off it.
    void Click(const char* name, float dx = 0.0f)
    {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(FindElementPoint(name, x, y)) << name;
        view.OnLButtonDown(static_cast<int32_t>(x + dx), static_cast<int32_t>(y));
        view.OnLButtonUp(static_cast<int32_t>(x + dx), static_cast<int32_t>(y));
        Frames(1);
    }
    void Enter()
    {
        for (const Kind kind : {Kind::KeyDown, Kind::KeyUp})
        {
            platform::WindowEvent e;
            e.kind = kind;
            e.key = platform::kKeyReturn;
            EXPECT_TRUE(view.HandleEvent(e));
            Frames(1);
        }
    }
    cUI_Base* Named(const char* name) const
    {
        cUI_Base* element = page->FindObjectByName(name);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    cConversation& Talk() const { return Core().users.GetCurrentUser()->Conversation(); }

    cUI_System ui;
    render_test::PictureRenderer renderer{640, 512};
    c3D_View view;
    std::vector<uint8_t> bytes;
    cUI_Scene* page = nullptr;
};

// The day button leaves the hub for the next day by a click as by Enter; a click on a portrait with nothing to
// open only selects it and leaves no code that the next Enter would be taken for.
TEST_F(PageClicksTest, TheHubsDayButtonActsOnAClickAsOnEnter)
{
    for (const bool click : {true, false})
    {
        SCOPED_TRACE(click ? "click" : "Enter");
        Open("GAMEHUB.MNB");
        ASSERT_TRUE(Named("BUTTON_NEXT_DAY")->IsShown());
        Click("staff_press");
        EXPECT_EQ(g_FocusedElement, Named("staff_press"));
        EXPECT_EQ(g_LastReleasedInput, 0) << "the hub clears what it read";
        EXPECT_EQ(page->leaving, 0);
        if (click)
            Click("PCB_next_day");
        else
        {
            page->focusList.SetFocus(Named("PCB_next_day"));
            Enter();
        }
        Frames(2);
        EXPECT_EQ(page->leaving, 1) << "the day goes on";
    }
}

// Back leaves the inbox by a click; the welcome's talk is held by clicks alone: continued from their panel, the
// second reply stepped to by the options box's arrow (which does not choose) and chosen by a click on the box.
TEST_F(PageClicksTest, TheInboxsBackAndTalkGoByClicks)
{
    cMessage* message =
        Core().informer.PostMessage(kWelcomeType, RecordRef(1, kKindClubBoard), Core().users.GetCurrentClubRef());
    ASSERT_NE(message, nullptr);
    message->delayDays = 0;
    Open("INBOX.MNB");
    EXPECT_EQ(page->leaving, 0);
    Click("PCB_back");
    Frames(2);
    EXPECT_EQ(page->leaving, 1);

    Open("INBOX.MNB");
    Click("PCB_ACCEPT");
    Frames(1);
    ASSERT_FALSE(Talk().IsIdle());
    for (int32_t i = 0; i < 6 && Talk().Choices().count < 2 && !Talk().IsIdle(); ++i)
    {
        Click("PCB_CONV_CONTINUE_THEM");
        Frames(2);
    }
    ASSERT_GE(Talk().Choices().count, 2) << "a click carries the talk on";
    Frames(61); // the replies come in
    const float arrow = Named("PCSB_Options")->GetWorldWidth() / 2.0f - 20.0f;
    Click("PCSB_Options", arrow);
    EXPECT_EQ(Talk().Choices().chosen, 1);
    ASSERT_FALSE(Talk().IsIdle()) << "the arrow only steps the reply";
    Click("PCSB_Options");
    Frames(2);
    EXPECT_TRUE(Talk().IsIdle()) << "the chosen reply ends the welcome";
    EXPECT_EQ(Talk().GetResult(), 1);
}

} // namespace
