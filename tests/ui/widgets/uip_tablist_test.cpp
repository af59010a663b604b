// The tab list compiled from a page source: tab widths and places, the moves by key and by click with their
// sounds, showing the current tab's panel with event 420, the strip's scroll and the clamp of the tab
// records.
#include "../runtime/ui_font_fixture.h"
#include "../runtime/ui_page_fixture.h"
#include "engine/core/system.h"
#include "game/world/debug_switches.h"
#include "platform/audio/null_audio_device.h"
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_tablist.h"
#include "ui/widgets/uip_type_records.h"

#include <algorithm>

namespace
{
using namespace ui_test;

// Names of widths 8 ("a"), 15 ("ab") and 7 ("b") in the test font.
constexpr const char kSource[] = R"(element Menu Main
  position 320 256 0
element Tab-List Tabs
  parent Main
  position 0 -100 0
  size 400 50
  flags focusable
  page-tab TAB_A PanelA
  page-tab TAB_B PanelB
  page-tab TAB_C PanelC
element Poly PanelA
  parent Main
  size 100 100
element Poly PanelB
  parent Main
  size 100 100
  event 420
  step move-to 0 10 from 0 0 0 to 0 10 0
element Poly PanelC
  parent Main
  size 100 100
)";

class TabListTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_EQ(ui.fonts.Create(FontImageCallback, 640, 512, 25), 0);
        ASSERT_EQ(ui.fonts.PutAt(1, MakeTestFont(22).release()), 0);
        m_switches = g_DebugSwitches.bits;
        g_DebugSwitches.bits |= kDebugBitSound;
        ASSERT_TRUE(ui.sound.Init(&device, "ASSETS\\SOUND"));
        ResetInputState();
    }
    void TearDown() override
    {
        ResetInputState();
        ui.sound.Shutdown();
        g_DebugSwitches.bits = m_switches;
        GetSystem().charMaps.FreeAll();
        PageTest::TearDown();
    }
    cUIP_TabList& LoadTabs(const std::string& source = kSource)
    {
        const std::map<std::string, std::string> texts = {{"TAB_A", "a"}, {"TAB_B", "ab"}, {"TAB_C", "b"}};
        uint32_t nextId = 1;
        const content::PageSource parsed = content::ParsePageText(source, "fixture.txt");
        EXPECT_EQ(Load(content::BuildPageFile(parsed, nextId, texts, texts, content::eCodepage::Cp1252)), 1);
        auto* tabs = dynamic_cast<cUIP_TabList*>(Named("Tabs"));
        EXPECT_NE(tabs, nullptr);
        page.Update();
        return *tabs;
    }
    // The samples played since the last look.
    std::vector<std::string> Played()
    {
        std::vector<std::string> samples;
        for (const std::string& call : device.calls)
            if (call.rfind("sample", 0) == 0) samples.push_back(call.substr(0, call.find(" loop")));
        device.calls.clear();
        return samples;
    }
    bool Shown(const char* name) const { return Named(name)->IsShown() != 0; }

    SampleRoot root;
    platform::NullAudioDevice device;
    uint32_t m_switches = 0;
};

TEST_F(TabListTest, TabsStandTheirNamesWidthPlus58Apart)
{
    cUIP_TabList& tabs = LoadTabs();
    ASSERT_EQ(tabs.GetTabCount(), 3);
    const int32_t widths[] = {8, 15, 7};
    int32_t x = 0;
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(tabs.GetTab(i)->tabWidth, widths[i] + 58) << i;
        EXPECT_EQ(tabs.GetTab(i)->x, x) << i;
        x += widths[i] + 58;
    }
    EXPECT_FLOAT_EQ(tabs.scrollLimit, static_cast<float>(x) - 400.0f);
    // Entering the page shows the first tab's panel only.
    tabs.OnPageEntered();
    EXPECT_TRUE(Shown("PanelA"));
    EXPECT_FALSE(Shown("PanelB"));
    EXPECT_FALSE(Shown("PanelC"));
}

TEST_F(TabListTest, KeysMoveWithSoundsAndStopAtTheEnds)
{
    cUIP_TabList& tabs = LoadTabs();
    tabs.OnPageEntered();
    Played();
    cUI_Event* shown = Named("PanelB")->events->FindEvent(420);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->running);

    EXPECT_EQ(tabs.OnRight(1, 1.0f), 1);
    EXPECT_EQ(tabs.GetCurrentTab(), 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"sample 2"});
    EXPECT_TRUE(Shown("PanelB"));
    EXPECT_FALSE(Shown("PanelA"));
    EXPECT_TRUE(shown->running);         // event 420 on the panel that came into view
    EXPECT_EQ(tabs.OnRight(0, 1.0f), 1); // a release does nothing

    EXPECT_EQ(tabs.MoveRight(3, 1), 1); // past the end: stops at the last tab, silently
    EXPECT_EQ(tabs.GetCurrentTab(), 2);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(tabs.OnRight(1, 1.0f), 1); // on the last tab Right is kept, silently
    EXPECT_EQ(tabs.GetCurrentTab(), 2);
    EXPECT_TRUE(Played().empty());

    EXPECT_EQ(tabs.MoveLeft(5, 1), 1); // Left sounds even when it runs past the first tab
    EXPECT_EQ(tabs.GetCurrentTab(), 0);
    EXPECT_EQ(Played(), std::vector<std::string>{"sample 2"});
    EXPECT_TRUE(Shown("PanelA"));
    EXPECT_FALSE(Shown("PanelC"));
    EXPECT_EQ(tabs.OnLeft(1, 1.0f), 0); // refused on the first tab: the focus may move on
    // Tabs narrower than the strip never scroll it.
    EXPECT_EQ(tabs.scrollGoal, 0.0f);
}

TEST_F(TabListTest, ClicksPickTheTabUnderThePointer)
{
    cUIP_TabList& tabs = LoadTabs();
    tabs.OnPageEntered();
    const float left = tabs.worldPosition[0] - 200.0f;
    const struct
    {
        float x;
        int32_t answer, tab;
    } clicks[] = {{left + 70.0f, 1, 1},
                  {left + 70.0f, 1, 1},
                  {left + 150.0f, 1, 2},
                  {left + 5.0f, 1, 0},
                  {left + 300.0f, 0, 0}};
    for (const auto& c : clicks)
    {
        const float point[2] = {c.x, 0.0f};
        EXPECT_EQ(tabs.OnMouseButton(1, 1.0f, point), 0);
        EXPECT_EQ(tabs.OnMouseButton(0, 1.0f, point), c.answer) << c.x;
        EXPECT_EQ(tabs.GetCurrentTab(), c.tab) << c.x;
    }
    EXPECT_EQ(g_FocusedElement, &tabs);
}

TEST_F(TabListTest, AWideStripScrollsToKeepTheCurrentTabInView)
{
    cUIP_TabList& tabs = LoadTabs();
    tabs.width = 100;
    tabs.RebuildTabArray(); // 66 + 73 + 65 = 204 wide over 100: a limit of 104
    ASSERT_FLOAT_EQ(tabs.scrollLimit, 104.0f);
    tabs.MoveRight(1, 1); // tab 1 ends at 139, past 100
    EXPECT_FLOAT_EQ(tabs.scrollGoal, 66.0f);
    tabs.MoveRight(1, 1); // tab 2 starts at 139: clamped to the limit
    EXPECT_FLOAT_EQ(tabs.scrollGoal, 104.0f);
    tabs.scrollPosition = 104.0f;
    tabs.MoveLeft(2, 1); // tab 0 starts left of the view: its end meets the right edge, clamped at 0
    EXPECT_FLOAT_EQ(tabs.scrollGoal, 0.0f);
    // The step covers a tenth of the way at frame factor 1 and lands within 0.05.
    tabs.StepScroll();
    EXPECT_FLOAT_EQ(tabs.scrollPosition, 93.6f);
    tabs.scrollPosition = 0.04f;
    tabs.StepScroll();
    EXPECT_EQ(tabs.scrollPosition, 0.0f);
}

TEST_F(TabListTest, MoreThanTwentyTabRecordsKeepTwentyAndTheRestOfThePageInStep)
{
    // The compiler refuses a 21st tab, so the file is made by hand: 22 tab records, then a Poly.
    content::PageFileWriter writer;
    ui_page::sElementRecord list = Record(cUIP_TabList::kType, 1);
    list.nameId = writer.AddString("Tabs");
    list.nameHash = HashName("Tabs");
    std::vector<uint8_t> extra(24, 0);
    ui_widgets::sTabListRecord count{22};
    ui_widgets::TransferTabListRecord(ui_page::cRecordWriter(extra.data()), count);
    std::vector<uint8_t> tabRecords;
    for (int32_t i = 0; i < 22; ++i)
    {
        ui_widgets::sTabRecord tab;
        std::fill(std::begin(tab.name), std::end(tab.name), 'a'); // no terminator either
        std::vector<uint8_t> bytes(ui_widgets::kTabRecordSize, 0);
        ui_widgets::TransferTabRecord(ui_page::cRecordWriter(bytes.data()), tab);
        tabRecords.insert(tabRecords.end(), bytes.begin(), bytes.end());
    }
    writer.AddElement(list, extra, tabRecords);
    AddNamed(writer, Record(ui_page::kTypePoly, 2), "After");
    ASSERT_EQ(Load(writer.Finish({})), 1);
    auto* tabs = dynamic_cast<cUIP_TabList*>(Named("Tabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetTabCount(), 20);
    EXPECT_EQ(tabs->GetTab(0)->textWidth, 63 * 8);
    EXPECT_NE(Named("After"), nullptr);

    // Tab records that run past the file refuse the page.
    content::PageFileWriter shortWriter;
    shortWriter.AddElement(list, extra, std::vector<uint8_t>(tabRecords.begin(), tabRecords.begin() + 100));
    EXPECT_EQ(Load(shortWriter.Finish({})), 0);
}

} // namespace
