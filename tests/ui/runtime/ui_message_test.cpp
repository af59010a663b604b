// UI messages: scopes against a small tree, the queue's order, refusals and redirection, delivery counts and
// Cancel, and the page's timeline sub-steps.
#include "ui/runtime/ui_function_registry.h"
#include "ui_event_fixture.h"
#include "ui_page_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace ui_test;

namespace
{

std::vector<std::pair<std::string, int32_t>> g_calls;

int32_t Record(cUI_Base* element, int32_t reason)
{
    if (reason != 0) g_calls.emplace_back(element->name, reason);
    return 1;
}

class MessageTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        static const bool registered = GetFunctionRegistry().Register(Record, "RecordMessage") >= 0;
        ASSERT_TRUE(registered);
        // R { A { A1 { A1x }, A2 }, B }, with A2 and B in group 7.
        content::PageFileWriter writer;
        const uint16_t script = writer.AddString("RecordMessage");
        const auto add = [&](int32_t type, uint32_t id, uint32_t parent, const char* name, int16_t group)
        {
            ui_page::sElementRecord r = ui_test::Record(type, id, parent);
            r.scriptId = script;
            r.group = group;
            AddNamed(writer, r, name);
        };
        add(5, 1, 0, "R", -1);
        add(5, 2, FileHandle(5, 1), "A", -1);
        add(89, 3, FileHandle(5, 2), "A1", -1);
        add(89, 4, FileHandle(89, 3), "A1x", -1);
        add(89, 5, FileHandle(5, 2), "A2", 7);
        add(89, 6, FileHandle(5, 1), "B", 7);
        ASSERT_EQ(Load(writer.Finish({})), 1);
        g_calls.clear();
    }
    void TearDown() override
    {
        g_calls.clear();
        PageTest::TearDown();
    }
    uint32_t H(const char* name) { return Named(name)->handle; }
    std::set<std::string> Reached(int32_t id)
    {
        std::set<std::string> names;
        for (const auto& [name, reason] : g_calls)
            if (reason == id) names.insert(name);
        return names;
    }
};

TEST_F(MessageTest, EachScopeReachesItsElementsAndMatchesAgrees)
{
    Named("A2")->flags |= cUI_Base::kFocusable;
    page.focusList.Rebuild(0);
    ASSERT_EQ(page.focusList.GetCurrent(), Named("A2"));
    struct Case
    {
        uint32_t scope;
        const char* target;
        std::set<std::string> reached;
    } cases[] = {
        {0, "A", {"A"}}, // the scope word is A's own handle
        {1, "A", {"R", "A", "A1", "A1x", "A2", "B"}},
        {47, "A", {"A1", "A2"}},
        {48, "A", {"A1", "A1x", "A2"}},
        {49, "A1", {"A"}},
        {50, "A1x", {"A1", "A", "R"}},
        {56, "R", {"A2"}},
        {7u << 8 | 59, "R", {"A2", "B"}},
    };
    int32_t id = 600;
    for (const Case& c : cases)
    {
        const uint32_t scope = c.scope == 0 ? H(c.target) : c.scope;
        page.messages.Send(++id, H(c.target), scope, 0, 0, 0, 0, -1);
        EXPECT_EQ(Reached(id), c.reached) << c.scope;
        cUI_Message m;
        m.scope = scope;
        m.target = H(c.target);
        std::set<std::string> matching;
        for (cUI_Base* e : page.GetElementIndex())
        {
            if (m.Matches(e, &page)) matching.insert(e->name);
            EXPECT_EQ(m.MatchesHandle(e->handle, &page), m.Matches(e, &page)) << c.scope << " " << e->name;
        }
        EXPECT_EQ(matching, c.reached) << c.scope;
    }
    // All parents of an element the page does not hold: nobody.
    page.messages.Send(++id, ui_page::MakeHandle(89, 77), 50, 0, 0, 0, 0, -1);
    EXPECT_TRUE(Reached(id).empty());
    // The first message an element's script sees is preceded by the script's first call.
    // Reached by four of the scopes: the first call leaves the count at 1, the messages do not count.
    EXPECT_EQ(Named("A")->scriptCalls, 1);
}

TEST_F(MessageTest, QueuedMessagesArriveNewestFirstAfterRefusalsAndRedirection)
{
    cUI_MessageQueue& q = page.messages;
    EXPECT_EQ(q.Post(700, 0x100, 1, 0, 0, 0, 0, -1), 0);         // a target with a zero low byte
    EXPECT_EQ(q.Post(700, H("A"), 0x300, 0, 0, 0, 0, -1), 0);    // a scope with a zero low byte
    EXPECT_EQ(q.Post(701, H("A"), H("A1"), 0, 0, 0, 0, -1), 1);
    EXPECT_EQ(q.Post(702, H("A"), H("A2"), 0, 0, 0, 0, -1), 1);
    // A sender of a plain type addressing another element: the message goes to it alone, the sender its target.
    const uint32_t text = ui_page::MakeHandle(12, 50), button = ui_page::MakeHandle(92, 51);
    EXPECT_EQ(q.Post(703, H("A"), text, button, 0, 0, 0, -1), 1);
    EXPECT_EQ(q.GetPending().front().scope, button);
    EXPECT_EQ(q.GetPending().front().target, text);
    EXPECT_EQ(q.PostToElement(704, H("A"), H("B"), H("A"), 0, 0, 0, -1), 0); // B is a Poly: not redirected

    EXPECT_EQ(q.ProcessAll(), 1);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], std::make_pair(std::string("A2"), 702));
    EXPECT_EQ(g_calls[1], std::make_pair(std::string("A1"), 701));
    EXPECT_TRUE(q.GetPending().empty()); // single-element messages without an event go at once

    // A page that does not run keeps its messages.
    q.Post(705, H("A"), 1, 0, 0, 0, 0, -1);
    page.state = 0;
    EXPECT_EQ(q.ProcessAll(), 0);
    EXPECT_EQ(q.GetPending().size(), 1u);
    page.state = cUI_Scene::kRunning;
}

TEST_F(MessageTest, DeliveriesStartEventsAndCancelCountsThemDown)
{
    ExecutedSteps().clear();
    for (const char* name : {"A1", "B"})
        AddEvent(*Named(name), 800, Steps(Step<RecordingStep>(0, 100)));
    cUI_MessageQueue& q = page.messages;
    q.Post(800, H("R"), 1, 0, 0, 11, 22, 33);
    q.ProcessAll();
    cUI_Event* a1 = page.FindObjectEvent(H("A1"), 800);
    ASSERT_NE(a1, nullptr);
    EXPECT_TRUE(a1->running);
    EXPECT_EQ(a1->source, H("R"));
    EXPECT_EQ(a1->parameters[0], 11);
    EXPECT_EQ(a1->parameters[1], 22);
    EXPECT_EQ(a1->parameters[2], 33);
    EXPECT_TRUE(ExecutedSteps().empty()); // queued deliveries do not run the timeline at once
    ASSERT_EQ(q.GetPending().size(), 1u);
    EXPECT_EQ(q.GetPending().front().deliveries, 2);
    q.ProcessAll(); // delivered once only; it waits for its count to run out
    ASSERT_EQ(q.GetPending().size(), 1u);
    q.Cancel(800, H("A1"));
    EXPECT_EQ(q.GetPending().front().deliveries, 1);
    q.Cancel(801, H("B")); // another id
    q.Cancel(800, H("B"));
    EXPECT_TRUE(q.GetPending().empty());

    // An event already running drops a message for its element; a locked one is not started.
    q.Post(800, H("R"), H("A1"), 0, 0, 0, 0, -1);
    q.ProcessAll();
    EXPECT_TRUE(q.GetPending().empty());
    cUI_Event* b = page.FindObjectEvent(H("B"), 800);
    b->running = false;
    b->locked = true;
    page.messages.Send(800, H("R"), H("B"), 0, 0, 0, 0, -1);
    EXPECT_FALSE(b->running);
    b->locked = false;
    page.messages.Send(800, H("R"), H("B"), 0, 0, 0, 0, -1);
    EXPECT_TRUE(b->running);
    EXPECT_EQ(ExecutedSteps().size(), 1u); // sent messages run the timeline at once
}

TEST_F(MessageTest, AMessageForAnotherElementRewindsTheDefaultMenusIdleEvent)
{
    // R, the page's first top-level Menu, is its default Menu.
    ASSERT_EQ(page.GetDefaultMenu(), Named("R"));
    cUI_Event& menuEvent = AddEvent(*Named("R"), 800, Steps(Step<RecordingStep>(0, 100)));
    AddEvent(*Named("B"), 800, Steps(Step<RecordingStep>(0, 100)));
    const auto park = [&](bool running)
    {
        menuEvent.running = running;
        menuEvent.source = 99;
        menuEvent.timeline.SetTime(50.0f);
        Named("B")->events->FindEvent(800)->running = false;
    };

    const auto post = [&](uint32_t target, uint32_t scope)
    {
        page.messages.Post(800, target, scope, 0, 0, 0, 0, -1);
        page.messages.ProcessAll();
    };

    park(false);
    post(H("R"), H("B"));
    EXPECT_LE(menuEvent.timeline.currentTime, 1.0f); // back at its start, ticked once from 0
    EXPECT_FALSE(menuEvent.running);
    EXPECT_EQ(menuEvent.source, 0u);

    // A running event, and a message scoped to the Menu itself, leave it where it is.
    park(true);
    post(H("R"), H("B"));
    EXPECT_FLOAT_EQ(menuEvent.timeline.currentTime, 50.0f);
    park(false);
    post(H("B"), H("R"));
    EXPECT_EQ(menuEvent.source, H("B")); // started by the delivery, not rewound first
}

TEST_F(MessageTest, SetTimeStepsWholeFramesThenTheRest)
{
    ExecutedSteps().clear();
    AddEvent(*Named("R"), 5, Steps(Step<RecordingStep>(-100, 1000))).SetRunning(true, 0);
    AddEvent(*Named("B"), 5, Steps(Step<RecordingStep>(-100, 1000))).SetRunning(true, 0);
    Named("B")->SetShown(0);
    page.Update();
    page.SetTime(3.5f);
    const std::vector<ExecutedStep>& ticks = ExecutedSteps();
    ASSERT_EQ(ticks.size(), 4u); // hidden elements' timelines wait
    const float expected[4][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 0.5f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(ticks[i].time, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(ticks[i].dt, expected[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(ui.clock.time, 3.5f);
    EXPECT_FLOAT_EQ(ui.clock.previousTime, 3.0f);

    ExecutedSteps().clear();
    page.SetTime(2.0f);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_FLOAT_EQ(ticks[0].dt, -1.0f);
    EXPECT_FLOAT_EQ(ticks[1].time, 2.5f);
    EXPECT_FLOAT_EQ(ticks[1].dt, -0.5f);
    page.leaving = 1;
    ExecutedSteps().clear();
    page.SetTime(5.0f);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FLOAT_EQ(ui.clock.time, 5.0f);
}

} // namespace
