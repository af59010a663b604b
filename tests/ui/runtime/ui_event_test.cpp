// Event timelines: the tick's windows and results, the event system's update and break, finding and adding
// events, copying, and the stored form from the page compiler through the page loader.
#include "ui_event_fixture.h"
#include "ui/runtime/ui_function_registry.h"
#include "ui_page_fixture.h"

#include <gtest/gtest.h>

using namespace ui_test;

namespace
{

// Tests whole events on the small page. RecordingStep notes each run in the list of ExecutedSteps
// and returns a chosen answer, so a test can see which steps a tick reached and what the timeline
// did with the answer.
class EventTest : public EventPageTest
{
protected:
    // Runs the timeline over one advance from a to b (both times set, dt = b - a).
    static int32_t TickFrom(cUI_Timeline& timeline, float a, float b)
    {
        // Tick tests the steps against the span between these two fields, so both are written
        // directly and the test does not depend on what an earlier tick left there.
        timeline.previousTime = a;
        timeline.currentTime = b;
        return timeline.Tick(0.0f, b - a);
    }
    static size_t RunsOf(const cUI_Ani* step)
    {
        size_t runs = 0;
        // The list is shared by all recording steps, so runs are told apart by the address of the
        // step.
        for (const ExecutedStep& run : ExecutedSteps())
            runs += run.step == step ? 1 : 0;
        return runs;
    }
};

TEST_F(EventTest, AStepRunsWhenTheAdvanceReachesItsWindow)
{
    // The second step is there for its end frame: it stretches the timeline to 100, so none of the
    // advances comes near the end of the event.
    cUI_Event& event = AddEvent(*Named("P"), 5, Steps(Step<RecordingStep>(10, 20), Step<RecordingStep>(0, 100)));
    const cUI_Ani* windowed = event.timeline.GetSteps()[0].get();
    // A step from 10 to 20 runs when the advance ends at or after 10 and starts before 20. So 19.5
    // to 20.5 still runs it although it ends outside, 20 to 21 does not, and 9 to 10 does because
    // it just touches the start.
    struct Case
    {
        float a, b;
        size_t runs;
    } cases[] = {{19.5f, 20.5f, 1}, {20.0f, 21.0f, 0}, {9.0f, 10.0f, 1}, {8.0f, 9.5f, 0}, {12.0f, 13.0f, 1}};
    for (const Case& c : cases)
    {
        ExecutedSteps().clear();
        TickFrom(event.timeline, c.a, c.b);
        EXPECT_EQ(RunsOf(windowed), c.runs) << c.a << " to " << c.b;
    }
    EXPECT_EQ(event.timeline.GetLength(), 100);
}

TEST_F(EventTest, ATimelineEndsAtItsLengthSoonerInARunningPage)
{
    cUI_Event& event = AddEvent(*Named("P"), 5, Steps(Step<RecordingStep>(0, 30)));
    for (const int32_t state : {cUI_Scene::kRunning, 0})
    {
        page.state = state;
        // Started anew for each state, since ending clears running, time and source. The source 7
        // is there so that its reset to 0 can be seen.
        event.SetRunning(true, 7);
        TickFrom(event.timeline, 29.0f, 30.0f);
        EXPECT_EQ(event.running, state != cUI_Scene::kRunning) << state; // 30 >= 30 ends only when running
        // In state 0 the time has to pass the length: 30 is not enough, 30.5 is.
        if (event.running) TickFrom(event.timeline, 30.0f, 30.5f);
        EXPECT_FALSE(event.running) << state;
        EXPECT_FLOAT_EQ(event.timeline.currentTime, 0.0f);
        EXPECT_EQ(event.source, 0u);
    }
}

TEST_F(EventTest, HoldKeepsTheTimeAndBreakSilencesTheElementForTheFrame)
{
    auto hold = Step<RecordingStep>(0, 10);
    hold->answer = kStepHold;
    // The second step shares the window, to show that a hold stops the clock but not the steps
    // after it: three ticks with two steps each make six runs.
    cUI_Event& held = AddEvent(*Named("P"), 5, Steps(std::move(hold), Step<RecordingStep>(0, 10)));
    held.SetRunning(true, 0);
    held.timeline.SetTime(2.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(held.timeline.Tick(0.0f, 1.0f), kStepHold);
    EXPECT_FLOAT_EQ(held.timeline.currentTime, 2.0f);
    EXPECT_EQ(ExecutedSteps().size(), 6u); // the other step of the window keeps running

    // A break stops the later steps and the element's later events until the next frame.
    cUI_Base& m = *Named("M");
    auto breaking = Step<RecordingStep>(0, 10);
    breaking->answer = kStepBreak;
    cUI_Event& first = AddEvent(m, 6, Steps(std::move(breaking), Step<RecordingStep>(0, 10)));
    cUI_Event& second = AddEvent(m, 7, Steps(Step<RecordingStep>(0, 10)));
    first.SetRunning(true, 0);
    second.SetRunning(true, 0);
    ExecutedSteps().clear();
    // One run in all: the breaking step itself. Neither the second step of this event nor the
    // second event of the element gets its turn.
    EXPECT_EQ(m.events->Update(0.0f, 1.0f, true), kStepBreak);
    EXPECT_EQ(ExecutedSteps().size(), 1u);
    EXPECT_FLOAT_EQ(first.timeline.currentTime, 0.0f); // a running page does not advance on a break
    // The last argument tells whether this is the first sub-step of a frame. With false the break
    // still stands: the call returns kStepBreak again without running a step.
    EXPECT_EQ(m.events->Update(1.0f, 1.0f, false), kStepBreak);
    EXPECT_EQ(ExecutedSteps().size(), 1u);
    m.events->Update(1.0f, 1.0f, true); // the next frame's first sub-step ticks again
    EXPECT_EQ(ExecutedSteps().size(), 2u);

    page.state = 0; // a page that does not run advances past a break
    // The same break now lets the time go on by the tick, from 3 to 4, because the page is in
    // state 0.
    first.timeline.SetTime(3.0f);
    m.events->Update(0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(first.timeline.currentTime, 4.0f);
}

TEST_F(EventTest, RewindStopAndGotoTime)
{
    auto rewind = Step<RecordingStep>(5, 6);
    rewind->answer = kStepRewindStop;
    cUI_Event& event = AddEvent(*Named("P"), 5, Steps(std::move(rewind)));
    event.SetRunning(true, 1);
    // The event stops, but the time is not set back to 0 as it is when a timeline reaches its end.
    // Both times stay at 5.5, so nothing lies between them.
    TickFrom(event.timeline, 5.0f, 5.5f);
    EXPECT_FALSE(event.running);
    EXPECT_FLOAT_EQ(event.timeline.currentTime, 5.5f);
    EXPECT_FLOAT_EQ(event.timeline.previousTime, 5.5f);

    // Goto Time back to 2 at frame 8: the steps after it test their windows against the new time.
    auto go = Step<cUI_Ani_Time_Goto>(8, 9);
    go->frame = 2;
    // The order of the steps matters. The goto comes first and moves the time to 2 within the same
    // tick, so the step at 2 to 3 runs at once and the one at 8 to 9 is skipped, although the tick
    // began at frame 8.
    cUI_Event& loop = AddEvent(*Named("M"), 6, Steps(std::move(go), Step<RecordingStep>(2, 3), Step<RecordingStep>(8, 9)));
    loop.SetRunning(true, 0);
    TickFrom(loop.timeline, 8.0f, 8.5f);
    EXPECT_EQ(RunsOf(loop.timeline.GetSteps()[1].get()), 1u);
    EXPECT_EQ(RunsOf(loop.timeline.GetSteps()[2].get()), 0u);
    // The goto sets 2 and the tick then adds its length of 0.5.
    EXPECT_FLOAT_EQ(loop.timeline.currentTime, 2.5f); // from the new time, advanced by the tick
}

// Counted in a global because the registry takes a plain function pointer, which cannot carry the
// test's state.
int32_t g_ClosingCalls = 0;
int32_t CountClosing(cUI_Base*, int32_t reason)
{
    // Only calls with reason 2 count, the value with which NotifyUnloadInTree calls the script
    // functions.
    g_ClosingCalls += reason == 2 ? 1 : 0;
    return 0;
}

TEST_F(EventTest, TreeOperationsReachEveryEventOfEveryElementBelowTheList)
{
    cUI_Base &m = *Named("M"), &p = *Named("P"), &q = *Named("Q");
    cUI_Event* events[] = {&AddEvent(m, 5), &AddEvent(p, 5), &AddEvent(p, 6), &AddEvent(q, 7)};
    for (cUI_Event* event : events)
        event->SetRunning(true, 0);
    // Locked only after it was started, since a locked event ignores SetRunning. The lock guards
    // the running state alone: the time of this event is still set to 12 with the rest.
    events[3]->locked = true;
    page.SetEventTimesInTree(12.0f, page.elements);
    page.StopEventsInTree(page.elements);
    for (cUI_Event* event : events)
        EXPECT_FLOAT_EQ(event->timeline.currentTime, 12.0f) << event->id;
    EXPECT_FALSE(events[0]->running || events[1]->running || events[2]->running);
    EXPECT_TRUE(events[3]->running); // a locked event keeps running

    // A message scoped to P reaches P's event of its id alone.
    cUI_Message message;
    message.id = 5;
    message.scope = p.handle;
    // M has an event 5 as well. It keeps its 12, which shows that the scope and not only the id
    // picks the event.
    page.SetMessageEventTime(3.0f, message, page.elements);
    EXPECT_FLOAT_EQ(events[1]->timeline.currentTime, 3.0f);
    EXPECT_FLOAT_EQ(events[0]->timeline.currentTime, 12.0f);

    static const char kName[] = "TreeClosingCount";
    GetFunctionRegistry().Register(&CountClosing, kName);
    p.scriptFunction = q.scriptFunction = kName;
    g_ClosingCalls = 0;
    page.NotifyUnloadInTree(page.elements);
    // Two elements name the function, so it is called once for each of them.
    EXPECT_EQ(g_ClosingCalls, 2);
    p.scriptFunction.clear();
    q.scriptFunction.clear();
}

TEST_F(EventTest, FindAndAddKnowIdsBelowAThousand)
{
    cUI_Base& p = *Named("P");
    EXPECT_EQ(page.FindObjectEvent(p.handle, 5), nullptr); // no event system at all
    cUI_Event& five = AddEvent(p, 5);
    // Returns what AddEvent answers: 1 when the event was taken, 0 when it was refused.
    const auto add = [&p](int32_t id)
    {
        auto event = std::make_unique<cUI_Event>();
        event->id = id;
        return p.events->AddEvent(std::move(event), &p);
    };
    // The id 5 is taken, so the event is refused. Ids 0 and 1000 lie outside the range that
    // FindEvent searches; they never count as duplicates and can be added twice. That makes five
    // events: one with 5, two with 0 and two with 1000.
    EXPECT_EQ(add(5), 0);
    EXPECT_EQ(add(0), 1);
    EXPECT_EQ(add(0), 1);
    EXPECT_EQ(add(1000), 1);
    EXPECT_EQ(add(1000), 1);
    EXPECT_EQ(p.events->GetEvents().size(), 5u);
    // The reference from the first add is still good after four more, as the list holds pointers
    // to the events and not the events themselves.
    EXPECT_EQ(p.events->FindEvent(5), &five);
    EXPECT_EQ(p.events->FindEvent(0), nullptr);
    EXPECT_EQ(p.events->FindEvent(1000), nullptr);
    EXPECT_EQ(p.events->AddEvent(nullptr, &p), 0);

    five.locked = true;
    // The lock also works against a start, not only against a stop.
    five.SetRunning(true, 9);
    EXPECT_FALSE(five.running);
}

TEST_F(EventTest, ACopiedElementOwnsDeepCopiesOfItsEvents)
{
    cUI_Base& p = *Named("P");
    auto move = Step<cUI_Ani_Move>(0, 10);
    move->to[0] = 100.0f;
    AddEvent(p, 5, Steps(std::move(move))).SetRunning(true, 3);
    std::unique_ptr<cUI_Base> copy = p.Clone();
    ASSERT_TRUE(copy && copy->events);
    cUI_Event* event = copy->events->FindEvent(5);
    ASSERT_NE(event, nullptr);
    // Running state and source are copied with the event, so the copy goes on from the same state
    // and does not start afresh.
    EXPECT_TRUE(event->running);
    EXPECT_EQ(event->source, 3u);
    ASSERT_EQ(event->timeline.GetSteps().size(), 1u);
    const auto& step = static_cast<const cUI_Ani_Move&>(*event->timeline.GetSteps()[0]);
    EXPECT_NE(&step, p.events->FindEvent(5)->timeline.GetSteps()[0].get());
    EXPECT_FLOAT_EQ(step.to[0], 100.0f);
    // The back pointers must lead into the copy. A step finds its element through its timeline;
    // one still tied to the old timeline would move P, or use freed memory once P is gone.
    EXPECT_EQ(step.timeline, &event->timeline);
    EXPECT_EQ(event->timeline.element, copy.get());
    EXPECT_EQ(event->timeline.GetLength(), 10);
}

// --- the stored form -------------------------------------------------------------------------------------------

class StoredEventTest : public PageTest
{
protected:
    // Takes page text through the real compiler and loader. Returns the loader's answer, 1 for
    // loaded and 0 for refused; faults in the text are thrown as std::runtime_error before
    // anything is loaded. The bytes stay in the member, so a test can damage them and load them
    // again.
    int32_t Compile(const std::string& source)
    {
        const content::PageSource parsed = content::ParsePageText(source, "fixture.txt");
        uint32_t nextId = 1;
        const std::map<std::string, std::string> texts;
        file = content::BuildPageFile(parsed, nextId, texts, texts, content::eCodepage::Cp1252);
        return Load(file);
    }
    std::vector<uint8_t> file;
};

TEST_F(StoredEventTest, EventsCompileAndLoadWithEveryField)
{
    // The text covers more than the fields: Root's step names Key before that element is declared,
    // the id 101 comes twice, and 1200 is an id that FindEvent does not look up.
    ASSERT_EQ(Compile("element Menu Root\n"
                      "  event 101\n"
                      "  step move-to 0 10 from 1 2 3 to 100 0 0 ease-in 51 ease-out 204\n"
                      "  step set-colour 10 11\n"
                      "  step send-message 2 3 target Key time -1 message 700 scope 47\n"
                      "  event 101\n"
                      "  step nop 0 1\n"
                      "  event 1200\n"
                      "  step stream-sound 0 1 name Theme volume 200 loop 0\n"
                      "element Text Key\n"
                      "  parent Root\n"
                      "  event 302\n"
                      "  step set-text 0 1 target Key text 89 backspace 1\n"
                      "  step set-character 0 1 speed 0.5 font 2 align 2 upper-case 1 mode 3\n"),
              1);
    cUI_Base& root = *Named("Root");
    ASSERT_TRUE(root.events);
    // Left are 101 and 1200. The loader must still read the steps of the dropped event, or it
    // would take their bytes for the next event.
    EXPECT_EQ(root.events->GetEvents().size(), 2u); // the second 101 is dropped, its steps read past
    cUI_Event* entry = root.events->FindEvent(101);
    ASSERT_NE(entry, nullptr);
    const auto& steps = entry->timeline.GetSteps();
    ASSERT_EQ(steps.size(), 3u);
    // The length is the largest end frame, here 11 of the second step, and not that of the last
    // step, which ends at 3.
    EXPECT_EQ(entry->timeline.GetLength(), 11);
    const auto& move = dynamic_cast<const cUI_Ani_Move&>(*steps[0]);
    EXPECT_EQ(move.GetKind(), 1);
    EXPECT_FLOAT_EQ(move.from[2], 3.0f);
    EXPECT_FLOAT_EQ(move.to[0], 100.0f);
    EXPECT_EQ(move.easeIn, 51);
    EXPECT_EQ(move.easeOut, 204);
    const auto& colour = dynamic_cast<const cUI_Ani_Set_Colour&>(*steps[1]);
    // The text gives no corners, so they have the default, 255 in every channel.
    EXPECT_EQ(colour.corners[3], (cUI_Colour{255, 255, 255, 255}));
    const auto& send = dynamic_cast<const cUI_Ani_Log_Send&>(*steps[2]);
    EXPECT_EQ(send.target, Named("Key")->handle);
    EXPECT_EQ(send.setTime, -1);
    EXPECT_EQ(sStepMessage::Id(send.message), 700);
    EXPECT_EQ(sStepMessage::ScopeHandle(send.message), 256u + 47u);
    EXPECT_EQ(send.self, 0xFFFF);
    // Reached by position because FindEvent does not know ids from 1000 on. The dropped event
    // takes up no place, so 1200 is at index 1.
    const auto& stream = dynamic_cast<const cUI_Ani_StreamSound&>(*root.events->GetEvents()[1]->timeline.GetSteps()[0]);
    EXPECT_EQ(stream.name, "Theme");
    EXPECT_EQ(stream.volume, 200);
    EXPECT_EQ(stream.loop, 0);

    cUI_Event* key = Named("Key")->events->FindEvent(302);
    ASSERT_NE(key, nullptr);
    const auto& typed = dynamic_cast<const cUI_Ani_Text_Set&>(*key->timeline.GetSteps()[0]);
    EXPECT_EQ(typed.text, "89");
    EXPECT_EQ(typed.keys, cUI_Ani_Text_Set::kBackspace);
    const auto& look = dynamic_cast<const cUI_Ani_Set_Char&>(*key->timeline.GetSteps()[1]);
    // One word packs several fields: the speed 0.5 as 50 hundredths in the low bits, mode 3 from
    // bit 26, align 2 from bit 29 and upper-case in bit 31.
    EXPECT_EQ(look.look, 50u | 3u << 26 | 2u << 29 | 1u << 31);
    EXPECT_EQ(look.font, 2);
    EXPECT_EQ(look.text, ""); // no text given: the Text element's stays
}

TEST_F(StoredEventTest, TheCompilerRefusesStepsItCannotWrite)
{
    // These faults must be found while compiling. Compile throws only before it loads, while a
    // page refused by the loader would merely return 0 and fail the check.
    const char* faults[] = {
        "element Poly A\n  step nop 0 1\n",                     // a step before any event
        "element Poly A\n  event 1\n  step 21 0 1\n",           // a kind without a class
        "element Poly A\n  event 1\n  step 40 0 1\n",
        "element Poly A\n  event 1\n  step fly 0 1\n",
        "element Poly A\n  event 1\n  step move-to 0 1 speed 2\n", // no such field
        "element Poly A\n  event 1\n  step move-to 0 1 to 1 2\n",  // too few values
        "element Poly A\n  event 1\n  step set-parent 0 1 target Nobody\n",
        "element Poly A\n  event 1\n  step move-to 0 40000\n",
    };
    for (const char* source : faults)
        EXPECT_THROW(Compile(source), std::runtime_error) << source;
}

TEST_F(StoredEventTest, AStepKindWithoutAClassOrARecordPastTheEndRefusesThePage)
{
    // Element B is there to fix the layout: its record closes the file, so the step of A can be
    // found by counting back from the end.
    ASSERT_EQ(Compile("element Poly A\n  event 1\n  step nop 0 1\nelement Poly B\n"), 1);
    const std::vector<uint8_t> good = file;
    // The step's flag word sits right after the event word, behind the first element's records.
    const size_t flagsAt = file.size() - ui_page::kRecordSize - 8 + 4;
    for (const uint32_t kind : {0u, 21u, 25u, 31u, 36u, 63u})
    {
        std::vector<uint8_t> bad = good;
        // The kind starts at bit 4 of the word, low byte first. Kind 21 is 0x150 after the shift,
        // written as 0x50 and 0x01.
        bad[flagsAt] = static_cast<uint8_t>(kind << 4);
        bad[flagsAt + 1] = static_cast<uint8_t>(kind >> 4);
        EXPECT_EQ(Load(bad), 0) << kind;
        page.Reset();
    }
    // A move step whose record the file cuts short.
    ASSERT_EQ(Compile("element Poly A\n  event 1\n  step move-to 0 1\n"), 1);
    page.Reset();
    // With a single element the move step is the last thing in the file, so the ten missing bytes
    // come out of its record.
    file.resize(file.size() - 10);
    EXPECT_EQ(Load(file), 0);
}

} // namespace
