// Page functions as the screens write them: the registry by name hash, the enter-then-update calls of a page's
// script element, the guard that keeps a page that is not the flow's top page from acting on messages, and the
// element table that reports a missing element once per enter and skips its work.
#include "ui/screens/menu_callbacks.h"

#include "../runtime/ui_page_fixture.h"
#include "../runtime/ui_sample_flow_fixture.h"
#include "engine/core/heap_registry.h"
#include "ui/runtime/ui_function_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <string>
#include <vector>

namespace
{
using namespace ui_test;

std::vector<int32_t> g_modes;
int32_t g_acted = 0;
std::vector<std::string> g_reports;
cPageElements g_table;
constexpr std::array<const char*, 2> kNames = {"Title", "Missing"};

int32_t Probe(cUI_Base* element, int32_t mode)
{
    g_modes.push_back(mode);
    if (!PageFunctionMayRun(element, mode)) return 1;
    if (mode == 0) g_table.Find(element, kNames);
    ++g_acted;
    g_table.With(0, [](cUI_Base& title) { title.SetShown(0); });
    g_table.With(1, [](cUI_Base& missing) { missing.SetShown(0); }); // skipped: not on the page
    return 1;
}

void KeepReport(const char* text)
{
    g_reports.emplace_back(text);
}

int32_t OtherFunction(cUI_Base*, int32_t)
{
    return 0;
}

class PageFunctionTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        static const bool registered = GetFunctionRegistry().Register(Probe, "ScreensProbe") >= 0;
        ASSERT_TRUE(registered);
        content::PageFileWriter writer;
        ui_page::sElementRecord script = Record(5, 1);
        script.scriptId = writer.AddString("ScreensProbe");
        AddNamed(writer, script, "Script");
        AddNamed(writer, Record(89, 2), "Title");
        ASSERT_EQ(Load(writer.Finish({})), 1);
        g_modes.clear();
        g_reports.clear();
        g_acted = 0;
        g_SystemMessageHook = KeepReport;
    }
    void TearDown() override
    {
        g_SystemMessageHook = EmptyMessageHook;
        PageTest::TearDown();
    }
};

TEST(PageFunctionRegistryTest, NamesWithEqualHashesResolveToTheFirstRegistered)
{
    cUI_FunctionRegistry registry;
    // "ab" and "`c" share a hash ((97 * 1 + 98) * 2 = (96 + 99) * 2).
    ASSERT_EQ(HashName("ab"), HashName("`c"));
    registry.Register(Probe, "ab");
    registry.Register(OtherFunction, "`c");
    EXPECT_EQ(registry.Find("`c"), &Probe);
}

TEST_F(PageFunctionTest, TheFirstFrameEntersAndLaterFramesUpdate)
{
    page.Update();
    page.Update();
    page.Update();
    ASSERT_GE(g_modes.size(), 3u);
    EXPECT_EQ(g_modes[0], 0);
    EXPECT_EQ(g_modes[1], 1);
    EXPECT_EQ(g_modes[2], 1);
    // The enter call ran whole; the updates of a page the flow does not show stop at the guard.
    EXPECT_EQ(g_acted, 1);
    EXPECT_EQ(Named("Title")->IsShown(), 0);
}

TEST_F(PageFunctionTest, AMissingElementIsReportedOnceAtEnterAndItsWorkSkipped)
{
    cUI_Base* script = Named("Script");
    script->CallScript(538); // a message before any frame: the enter call comes first
    ASSERT_EQ(g_modes, (std::vector<int32_t>{0, 538}));
    EXPECT_EQ(g_acted, 1); // the message itself stops at the guard
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("Missing"), std::string::npos);
    EXPECT_EQ(g_reports[0].find("Title"), std::string::npos);
    EXPECT_EQ(g_table.GetMissing(), "Missing");
    EXPECT_EQ(g_table.Get(1), nullptr);
    EXPECT_EQ(g_table.Get(7), nullptr);

    script->NotifyScriptClosing();
    EXPECT_EQ(g_modes.back(), 2);
    EXPECT_EQ(g_acted, 2); // leave always runs
    EXPECT_EQ(g_reports.size(), 1u);
    EXPECT_FALSE(PageFunctionMayRun(nullptr, 1));
    EXPECT_TRUE(PageFunctionMayRun(nullptr, 2));
}

} // namespace

namespace
{
using namespace ui_test;

// (element, mode) of every call, and the calls that passed the guard.
std::vector<std::pair<std::string, int32_t>> g_flowCalls;
int32_t g_flowActed = 0;

int32_t FlowProbe(cUI_Base* element, int32_t mode)
{
    g_flowCalls.emplace_back(element->name, mode);
    if (PageFunctionMayRun(element, mode)) ++g_flowActed;
    return 1;
}

class PageFunctionFlowTest : public SampleFlowTest
{
protected:
    void SetUp() override
    {
        static const bool registered = GetFunctionRegistry().Register(FlowProbe, "ScreensFlowProbe") >= 0;
        ASSERT_TRUE(registered);
        g_FocusedElement = nullptr;
        OpenSampleFlow();
        main = Active("Main");
        ASSERT_NE(main, nullptr);
        cUI_Scene& page = *main->GetPage();
        // The main page's Menu and its Panel name the function; the Panel, the last in depth-first order, is the
        // page's script element.
        page.FindObjectByName("Main")->scriptFunction = "ScreensFlowProbe";
        page.FindObjectByName("Panel")->scriptFunction = "ScreensFlowProbe";
        page.TreeChanged();
        g_flowCalls.clear();
        g_flowActed = 0;
    }

    cFR_Menu* main = nullptr;
};

TEST_F(PageFunctionFlowTest, GoingBackGivesReentryAMessageElsewhereIsIgnoredAndLeavingCallsEveryElement)
{
    using Calls = std::vector<std::pair<std::string, int32_t>>;
    // Two frames of the page (its update runs as it is drawn).
    ui.SetCurrentScene(main->GetPage());
    main->GetPage()->Update();
    main->GetPage()->Update();
    // Each element is entered once, before anything else reaches it (here the page's opening message 101);
    // the script element's frames then update.
    Calls panel;
    for (const auto& call : g_flowCalls)
        if (call.first == "Panel") panel.push_back(call);
    ASSERT_GE(panel.size(), 3u);
    EXPECT_EQ(panel.front().second, 0);
    EXPECT_EQ(panel.back().second, 1);
    EXPECT_EQ(std::count(g_flowCalls.begin(), g_flowCalls.end(), std::pair<std::string, int32_t>{"Main", 0}), 1);
    EXPECT_EQ(std::count(g_flowCalls.begin(), g_flowCalls.end(), std::pair<std::string, int32_t>{"Panel", 0}), 1);
    EXPECT_EQ(g_flowActed, static_cast<int32_t>(g_flowCalls.size())); // all on the top page

    // The list page over the main page: a message to the main page's element reaches the function, which does
    // not act while its page is not the top one.
    ASSERT_EQ(main->GetPage()->FindObjectByName("Clubs")->Navigate(-1), 1);
    flow.UpdateActive();
    cFR_Menu* list = Active("List");
    ASSERT_NE(list, nullptr);
    g_flowCalls.clear();
    const int32_t acted = g_flowActed;
    main->GetPage()->FindObjectByName("Main")->CallScript(600);
    EXPECT_EQ(g_flowCalls, (Calls{{"Main", 600}}));
    EXPECT_EQ(g_flowActed, acted);

    // Back on the main page, which stayed loaded: 538, not a second enter.
    g_flowCalls.clear();
    ASSERT_EQ(list->GetPage()->FindObjectByName("Back")->Navigate(-1), 1);
    flow.UpdateActive();
    ASSERT_EQ(Active("Main"), main);
    ui.SetCurrentScene(main->GetPage());
    main->GetPage()->Update();
    EXPECT_NE(std::find(g_flowCalls.begin(), g_flowCalls.end(), std::pair<std::string, int32_t>{"Panel", 538}),
              g_flowCalls.end());
    for (const auto& call : g_flowCalls)
        EXPECT_NE(call.second, 0) << call.first;

    // Unloading the page calls leave on each naming element, the Menu before its Panel.
    g_flowCalls.clear();
    main->Unload();
    EXPECT_EQ(g_flowCalls, (Calls{{"Main", 2}, {"Panel", 2}}));
}

} // namespace
