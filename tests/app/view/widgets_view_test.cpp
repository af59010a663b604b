// The sample options page through the view: its tab list switches panels by key and by click, and its tick box
// toggles by click and by Enter.
#include "app/view/view_3d.h"
#include "engine/core/locale.h"
#include "engine/render/picture_fixture.h"
#include "platform/sdl/window_system.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_tablist.h"
#include "ui/widgets/uip_tickbox.h"
#include "ui/runtime/ui_font_fixture.h"
#include "ui/runtime/ui_page_fixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_test;
using Kind = platform::WindowEvent::Kind;

// The English options page, entered, as the flow's top page on a 640 x 512 window.
class WidgetsViewTest : public PageTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(renderer.Ready());
        PageTest::SetUp();
        auto menu = std::make_unique<cFR_Menu>();
        menu->SetActive(true);
        page.flowNode = menu.get();
        ui.flow.runner.active.push_back(std::move(menu));
        ResetInputState();
        g_InputHoldOff = 0;
        ASSERT_EQ(StartSampleFonts(ui.fonts, cLocale::kEnglish), 0);
        ASSERT_EQ(page.Load("ASSETS\\English\\MENUS\\OPTIONS"), 1);
        page.BroadcastEvent(page.elements, 101, true, true, false);
        page.Update();
    }
    void TearDown() override
    {
        ResetInputState();
        page.flowNode = nullptr;
        ui.flow.runner.active.clear();
        PageTest::TearDown();
        ui.fonts.Clear();
    }
    void Tap(int32_t key)
    {
        for (const Kind kind : {Kind::KeyDown, Kind::KeyUp})
        {
            platform::WindowEvent e;
            e.kind = kind;
            e.key = key;
            EXPECT_TRUE(view.HandleEvent(e));
        }
    }
    void Click(float x, float y)
    {
        view.OnLButtonDown(static_cast<int32_t>(x), static_cast<int32_t>(y));
        view.OnLButtonUp(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
    bool Shown(const char* name) const { return Named(name)->IsShown() != 0; }

    SampleRoot root;
    render_test::PictureRenderer renderer{640, 512};
    c3D_View view;
};

TEST_F(WidgetsViewTest, TabsSwitchByKeyAndClickAndTheTickBoxTogglesByClickAndEnter)
{
    auto* tabs = dynamic_cast<cUIP_TabList*>(Named("Tabs"));
    auto* music = dynamic_cast<cUIP_TickBox*>(Named("Music"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(Shown("SoundPanel"));
    ASSERT_FALSE(Shown("DisplayPanel"));

    page.focusList.SetFocus(tabs);
    Tap(platform::kKeyRight);
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    EXPECT_TRUE(Shown("DisplayPanel"));
    EXPECT_FALSE(Shown("SoundPanel"));

    // A click on the first tab brings the sound panel back.
    const float left = tabs->worldPosition[0] - tabs->GetWorldWidth() / 2;
    Click(left + 10.0f, tabs->worldPosition[1]);
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    EXPECT_TRUE(Shown("SoundPanel"));

    // The tick box: a click unticks it and takes the focus; Enter ticks it again.
    page.Update();
    const int32_t before = music->tickValue;
    Click(music->worldPosition[0], music->worldPosition[1]);
    EXPECT_EQ(g_FocusedElement, music);
    EXPECT_EQ(music->tickValue, before == 0 ? 1 : 0);
    Tap(platform::kKeyReturn);
    EXPECT_EQ(music->tickValue, before);
}

} // namespace
