// Flow steps over the compiled sample flow: Exit Menu through a question that asks to be asked again, to
// the same page and to a node the flow lacks; Navigate Backwards to the page below; and the sample page's
// entry animation.
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_elements.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui_event_fixture.h"
#include "ui_sample_flow_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

using namespace ui_test;

namespace
{

std::deque<int32_t> g_answers;
std::vector<std::pair<uint32_t, int32_t>> g_scriptCalls; // (element handle, reason)

int32_t ProbeScript(cUI_Base* element, int32_t reason)
{
    if (reason != 0) g_scriptCalls.emplace_back(element->handle, reason);
    return 1;
}

int32_t CallsWith(uint32_t handle, int32_t reason)
{
    return static_cast<int32_t>(std::count(g_scriptCalls.begin(), g_scriptCalls.end(), std::make_pair(handle, reason)));
}

int32_t AnsweringHook(int32_t* /*value*/, cFR_If* /*question*/)
{
    if (g_answers.empty()) return kFlowBusy;
    const int32_t answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

class FlowStepTest : public SampleFlowTest
{
protected:
    void SetUp() override
    {
        g_answers.clear();
        g_scriptCalls.clear();
        static const bool registered = GetFunctionRegistry().Register(ProbeScript, "ProbeScript") >= 0;
        ASSERT_TRUE(registered);
        g_FocusedElement = nullptr; // an earlier test's element may be gone
        OpenSampleFlow(AnsweringHook);
        main = Active("Main");
        ASSERT_NE(main, nullptr);
    }
    // An Exit Menu step through the output, on a new element of the node's page, its event running.
    cUI_Ani_Exit& ExitStep(cFR_Menu& node, uint32_t output, int16_t start = 3)
    {
        cUI_Scene& page = *node.GetPage();
        auto e = std::make_unique<cUI_Poly>();
        e->handle = ui_page::MakeHandle(ui_page::kTypePoly, 900 + output);
        e->scene = &page;
        cUI_Base& element = *e;
        page.elements.push_back(std::move(e));
        page.TreeChanged();
        auto step = Step<cUI_Ani_Exit>(start, 5);
        step->output = output;
        cUI_Ani_Exit& raw = *step;
        AddEvent(element, 77, Steps(std::move(step))).SetRunning(true, 0);
        return raw;
    }

    // A plain element on the page whose script function notes every message that reaches it.
    cUI_Base& Probe(cUI_Scene& page, uint32_t id)
    {
        auto e = std::make_unique<cUI_Poly>();
        e->handle = ui_page::MakeHandle(ui_page::kTypePoly, id);
        e->scene = &page;
        e->scriptFunction = "ProbeScript";
        cUI_Base& element = *e;
        page.elements.push_back(std::move(e));
        page.TreeChanged();
        return element;
    }

    cFR_Menu* main = nullptr;
};

TEST_F(FlowStepTest, ExitMenuWaitsOnABusyQuestionThenLeaves)
{
    // Main's output 0 leads to the question, which asks hook 1.
    cUI_Ani_Exit& exit = ExitStep(*main, 0);
    exit.timeline->SetTime(4.0f);
    EXPECT_EQ(exit.Execute(4.0f, 1.0f), kStepCarryOn);
    ASSERT_NE(exit.pending, nullptr);
    EXPECT_TRUE(exit.pending->IsQuestion());
    EXPECT_EQ(main->GetPage()->leaving, 0);
    EXPECT_FLOAT_EQ(exit.timeline->currentTime, 3.0f); // runs again from its start on the next tick
    EXPECT_EQ(Active("Club"), nullptr);

    g_answers = {1};
    EXPECT_EQ(exit.Execute(3.0f, 1.0f), kStepCarryOn);
    EXPECT_EQ(exit.pending, nullptr);
    EXPECT_NE(Active("Club"), nullptr);
    EXPECT_FALSE(exit.timeline->event->running);
}

TEST_F(FlowStepTest, ExitMenuToTheSamePageAnnouncesReentry)
{
    main->outputs.push_back({11, main->GetId(), cFR_Connection::kNoResult});
    cUI_Ani_Exit& exit = ExitStep(*main, 11);
    EXPECT_EQ(exit.Execute(3.0f, 1.0f), kStepCarryOn);
    const auto& pending = main->GetPage()->messages.GetPending();
    EXPECT_EQ(std::count_if(pending.begin(), pending.end(), [](const cUI_Message& m) { return m.id == 538; }), 1);
    EXPECT_FALSE(exit.timeline->event->running);
    EXPECT_EQ(Active("Club"), nullptr);
}

TEST_F(FlowStepTest, ExitMenuToTheSamePageReachesEveryElementWithTheReentry)
{
    // What a hub page's own callback waits for to refill itself after a step leads back to it.
    cUI_Scene& page = *main->GetPage();
    const cUI_Base& probe = Probe(page, 960);
    main->outputs.push_back({11, main->GetId(), cFR_Connection::kNoResult});
    ExitStep(*main, 11).Execute(3.0f, 1.0f);
    ASSERT_EQ(page.state, cUI_Scene::kRunning);
    EXPECT_EQ(CallsWith(probe.handle, 538), 0); // posted: it waits for the page's next frame
    page.messages.ProcessAll();
    EXPECT_EQ(CallsWith(probe.handle, 538), 1);
}

TEST_F(FlowStepTest, ExitMenuToAMissingNodeLeavesThePageLive)
{
    main->outputs.push_back({12, 0x0100FFFFu, cFR_Connection::kNoResult});
    cUI_Ani_Exit& exit = ExitStep(*main, 12);
    EXPECT_EQ(exit.Execute(3.0f, 1.0f), kStepRewindStop);
    EXPECT_EQ(main->GetPage()->leaving, 0);
    EXPECT_FLOAT_EQ(exit.timeline->currentTime, 5.0f);
}

TEST_F(FlowStepTest, NavigateBackReturnsToThePageBelowAndAnnouncesIt)
{
    // Into the confirmation dialog the way a button goes, which keeps the main page active below it.
    const cFR_Node* target = FindLoaded("Confirm");
    ASSERT_NE(target, nullptr);
    main->outputs.push_back({11, target->GetId(), cFR_Connection::kNoResult});
    cUI_Base& button = *ExitStep(*main, 11).timeline->element;
    button.dataLink.SetOutput(11);
    ASSERT_EQ(button.Activate(), 1);
    cFR_Menu* club = Active("Confirm");
    ASSERT_NE(club, nullptr);
    flow.UpdateActive();
    ASSERT_EQ(ui.GetCurrentScene(), club->GetPage());

    cUI_Scene& page = *club->GetPage();
    auto e = std::make_unique<cUI_Poly>();
    e->handle = ui_page::MakeHandle(ui_page::kTypePoly, 950);
    e->scene = &page;
    cUI_Base& element = *e;
    page.elements.push_back(std::move(e));
    page.TreeChanged();
    auto back = Step<cUI_Ani_Nav_Back>(0, 2);
    cUI_Ani_Nav_Back& step = *back;
    AddEvent(element, 78, Steps(std::move(back)));
    // The page below hears at once that it is back.
    const cUI_Base& probe = Probe(*main->GetPage(), 961);
    EXPECT_EQ(step.Execute(0.0f, 1.0f), kStepCarryOn);
    EXPECT_FLOAT_EQ(step.timeline->currentTime, 2.0f);
    EXPECT_TRUE(club->Has(cFR_Node::kFinished));
    EXPECT_EQ(CallsWith(probe.handle, 538), 1);
    flow.UpdateActive();
    EXPECT_EQ(ui.GetCurrentScene(), main->GetPage());
}

TEST_F(FlowStepTest, TheClubPageSlidesItsPanelIn)
{
    g_answers = {1};
    ExitStep(*main, 0).Execute(3.0f, 1.0f);
    cFR_Menu* club = Active("Club");
    ASSERT_NE(club, nullptr);
    flow.UpdateActive();
    cUI_Base* panel = club->GetPage()->FindObjectByName("Panel");
    ASSERT_NE(panel, nullptr);
    cUI_Event* entry = panel->events ? panel->events->FindEvent(101) : nullptr;
    ASSERT_NE(entry, nullptr);
    EXPECT_GT(entry->timeline.GetLength(), 1);
    EXPECT_GT(panel->position[1], 0.0f); // the first frame places it below its place
}

} // namespace
