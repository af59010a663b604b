// The step kinds on a small page: transform and colour steps with their easing, element steps (text keys,
// list positions, visibility, look), and time, message and sound steps.
#include "game/world/debug_switches.h"
#include "ui/runtime/ui_text.h"
#include "ui_event_fixture.h"
#include "ui_page_fixture.h"

#include <gtest/gtest.h>

using namespace ui_test;

namespace
{

// Tests step kinds one at a time by calling Execute or AfterTick directly, without ticking a
// timeline. Each step is still handed to an event of an element first, because it reaches that
// element and its clock through the timeline; a step without an owner only holds.
class StepTest : public EventPageTest
{
protected:
    // The step, owned by a new event of the element; its timeline at t.
    template <class S> S& Own(cUI_Base& element, std::unique_ptr<S> step, int32_t id = 5)
    {
        // The reference is taken before the move. Moving the unique_ptr hands over ownership but
        // not the object's address, so the reference stays good for as long as the event keeps the
        // step.
        S& raw = *step;
        AddEvent(element, id, Steps(std::move(step)));
        return raw;
    }
    // A fresh id for each call, starting at 101, because an element refuses a second event with an
    // id it already has (below 1000). Tests can so give P several steps in a row.
    template <class S> S& Own(std::unique_ptr<S> step) { return Own(*Named("P"), std::move(step), ++m_nextId); }
    // An element of any type, added under M.
    cUI_Base& Typed(int32_t type, uint32_t id)
    {
        // The element is a plain cUI_Base whose type exists only in its handle. That is enough for
        // steps that look at the type; a step that needs the real Text class gets a cUI_Text built
        // in its own test.
        auto e = std::make_unique<cUI_Base>();
        e->handle = ui_page::MakeHandle(static_cast<uint32_t>(type), id);
        e->scene = &page;
        cUI_Base& raw = *e;
        Named("M")->AddChild(std::move(e));
        page.TreeChanged();
        return raw;
    }

private:
    int32_t m_nextId = 100;
};

// --- transform and colour ------------------------------------------------------------------------------------

TEST_F(StepTest, MoveToEasesAlongItsSpeedProfile)
{
    // With 51 and 204 the speed rises over the first 51/255 = 0.2 of the time, stays level until
    // 0.8 and falls to the end. Covering the whole way then takes a top speed of 1 / (0.1 + 0.6 +
    // 0.1) = 1.25, so frame 2 of 10 stands at 0.5 * 0.2 * 1.25 = 0.125, or 12.5 of 100. The pair 0
    // and 255 has no ramps and is linear. Times outside the window clamp to its ends. The frames
    // just beside 2 and 8 check that the pieces of the curve meet.
    struct Case
    {
        uint8_t easeIn, easeOut;
        float t, x;
    } cases[] = {
        {0, 255, 5.0f, 50.0f},    {0, 255, 10.0f, 100.0f}, {0, 255, 12.0f, 100.0f}, {0, 255, -1.0f, 0.0f},
        {51, 204, 2.0f, 12.5f},   {51, 204, 8.0f, 87.5f},  {51, 204, 0.0f, 0.0f},   {51, 204, 10.0f, 100.0f},
        {51, 204, 1.999f, 12.49f}, {51, 204, 8.001f, 87.51f},
    };
    for (const Case& c : cases)
    {
        auto step = Step<cUI_Ani_Move>(0, 10);
        step->to[0] = 100.0f;
        step->easeIn = c.easeIn;
        step->easeOut = c.easeOut;
        cUI_Ani_Move& move = Own(std::move(step));
        move.Execute(c.t, 1.0f);
        EXPECT_NEAR(Named("P")->position[0], c.x, 0.02f) << int(c.easeIn) << " at " << c.t;
        EXPECT_TRUE(Named("P")->flags & cUI_Base::kTransformDirty);
    }
}

TEST_F(StepTest, ShortStepsAndSetColourJumpToTheirEnd)
{
    // The step sets its value in one run and then moves the timeline from frame 3 to its own end,
    // 4.
    cUI_Ani_Set_Pos& place = Own(Step<cUI_Ani_Set_Pos>(3, 4));
    place.position[1] = 7.0f;
    place.Execute(3.0f, 1.0f);
    EXPECT_FLOAT_EQ(Named("P")->position[1], 7.0f);
    EXPECT_FLOAT_EQ(place.timeline->currentTime, 4.0f);

    cUI_Ani_Set_Colour& colour = Own(Step<cUI_Ani_Set_Colour>(0, 50));
    colour.corners[2] = {10, 20, 30, 40};
    colour.Execute(0.0f, 1.0f);
    EXPECT_EQ(Named("P")->colours[2], (cUI_Colour{10, 20, 30, 40}));
    EXPECT_TRUE(Named("P")->flags & cUI_Base::kColourDirty);
    EXPECT_FLOAT_EQ(colour.timeline->currentTime, 50.0f);
    // The previous time moves along with the current one. A step runs only while the advance
    // starts before its end, so with both at 50 this one does not run again on the next tick.
    EXPECT_FLOAT_EQ(colour.timeline->previousTime, 50.0f);
}

TEST_F(StepTest, ColourAnimationsWorkInTwoHundredFiftyFifthsAndTruncate)
{
    // The fields keep their defaults here: halfway, the first channel is at 127.5, cut to 127,
    // while the other three stay at 255.
    ANI_Colour& fade = Own(Step<ANI_Colour>(0, 10));
    fade.Execute(5.0f, 1.0f);
    for (const cUI_Colour& c : Named("P")->colours)
        EXPECT_EQ(c, (cUI_Colour{127, 255, 255, 255}));

    ANI_Colour_Single& single = Own(Step<ANI_Colour_Single>(0, 10));
    single.from = {255, 0, 100, 200};
    single.to = {0, 100, 100, 0};
    single.Execute(3.0f, 1.0f);
    // At 3 of 10 the first channel is 255 - 0.3 * 255 = 178.5, cut to 178 instead of rounded to
    // 179. The others come out whole: 30, 100 and 200 - 60 = 140.
    EXPECT_EQ(Named("P")->colours[0], (cUI_Colour{178, 30, 100, 140}));
    // Past the end the blend stops at the target instead of running on beyond it.
    single.Execute(11.0f, 1.0f);
    EXPECT_EQ(Named("P")->colours[3], single.to);
}

TEST_F(StepTest, ScaleToUsesItsFactorOnlyWhenEased)
{
    for (const bool eased : {false, true})
    {
        auto step = Step<cUI_Ani_Scale_To>(0, 10);
        step->to[0] = 3.0f;
        step->factor = 2.0f;
        step->keep = true;
        // Setting one ease value is enough to take the eased path. There the target is 3 * 2 = 6;
        // without easing the factor is ignored and the scale ends at 3. Only the eased run writes
        // its target back to the start value, although keep is set in both.
        if (eased) step->easeIn = 51;
        cUI_Ani_Scale_To& scale = Own(std::move(step));
        scale.Execute(10.0f, 1.0f);
        EXPECT_FLOAT_EQ(Named("P")->scale[0], eased ? 6.0f : 3.0f);
        EXPECT_FLOAT_EQ(scale.from[0], eased ? 6.0f : 1.0f); // keep: a later run starts from the target
    }
}

TEST_F(StepTest, AddDeltaPosMovesByExactlyItsOffset)
{
    cUI_Base& p = *Named("P");
    p.position[0] = 40.0f;
    auto step = Step<ANI_Add_Delta_Pos>(0, 10);
    step->offset[0] = 25.0f;
    ANI_Add_Delta_Pos& delta = Own(std::move(step));
    delta.Execute(0.0f, 1.0f);
    delta.Execute(1.0f, 1.0f);
    // The start is still 40 after the second run. Had that run taken the position already moved,
    // the offset would be added on top of itself from tick to tick.
    EXPECT_FLOAT_EQ(delta.from[0], 40.0f);
    delta.Execute(5.0f, 1.0f);
    // Half the window gives half the offset: 40 + 25 * 0.5 = 52.5.
    EXPECT_FLOAT_EQ(p.position[0], 52.5f);
    // Frame 10.5 counts as the end, so the element lands on 40 + 25 = 65 and does not overshoot.
    delta.Execute(10.5f, 1.0f); // the last tick passes the end
    EXPECT_FLOAT_EQ(p.position[0], 65.0f);
}

// --- element steps ---------------------------------------------------------------------------------------------

TEST_F(StepTest, SetTheTextTypesBacksAndClearsUpToEightCharacters)
{
    auto text = std::make_unique<cUI_Text>();
    text->handle = ui_page::MakeHandle(ui_page::kTypeText, 40);
    text->scene = &page;
    cUI_Text& field = *text;
    Named("M")->AddChild(std::move(text));
    page.TreeChanged();
    // Each call makes a new step in an event of P that aims at the field through its handle, so
    // the owner of the step and the element it edits are different ones.
    const auto key = [&](const char* typed, uint8_t keys)
    {
        auto step = Step<cUI_Ani_Text_Set>(0, 1);
        step->target = field.handle;
        step->text = typed;
        step->keys = keys;
        return Own(std::move(step)).Execute(0.0f, 1.0f);
    };
    // The limit cuts the typed text and not the whole entry: "89" after seven characters still
    // adds the 8 and drops the 9. Backspace on an empty text changes nothing, and kClear wins over
    // the typed X.
    struct Case
    {
        const char* before;
        const char* typed;
        uint8_t keys;
        const char* after;
    } cases[] = {
        {"1234567", "89", 0, "12345678"}, {"12345678", "9", 0, "12345678"},
        {"", "", cUI_Ani_Text_Set::kBackspace, ""}, {"AB", "", cUI_Ani_Text_Set::kBackspace, "A"},
        {"ABC", "X", cUI_Ani_Text_Set::kClear, " "}, // the Text element keeps an empty text as one blank
        {"", "X", 0, "X"},
    };
    for (const Case& c : cases)
    {
        field.text = c.before;
        key(c.typed, c.keys);
        EXPECT_EQ(field.text, c.after) << c.before << " + " << c.typed;
    }

    // Nothing while the page does not run, nor on an element that is not a Text element.
    page.state = 0;
    field.text = "AB";
    key("C", 0);
    EXPECT_EQ(field.text, "AB");
}

TEST_F(StepTest, DataIndexWrapsAroundTheList)
{
    // The list has five entries. Going past the last one continues at 0. Going below the first
    // lands on the count plus the offset: -2 from entry 1 gives 5 - 2 = 3, not the 4 of a plain
    // modulo. 999 is not added like the others: it selects entry 0 and does not count as a wrap.
    struct Case
    {
        int32_t by, selection, after;
        float time; // 0: went back to frame 0 (repeat without a wrap); 9: jumped to the end
    } cases[] = {{1, 4, 0, 9}, {1, 2, 3, 0}, {-2, 1, 3, 9}, {-1, 3, 2, 0}, {999, 3, 0, 0}};
    uint32_t id = 60;
    for (const Case& c : cases)
    {
        cUI_Base& list = Typed(ui_page::kTypeSelectionBox, id++);
        list.value = 5;
        list.selection = c.selection;
        auto step = Step<cUI_Ani_Index>(4, 9);
        step->by = c.by;
        // With repeat set, the time goes back to 0 after a run without a wrap, so the step comes
        // round again; a wrap ends this by jumping to frame 9.
        step->repeat = 1;
        cUI_Ani_Index& index = Own(list, std::move(step));
        index.Execute(4.0f, 1.0f);
        EXPECT_EQ(list.selection, c.after) << c.by << " from " << c.selection;
        EXPECT_FLOAT_EQ(index.timeline->currentTime, c.time) << c.by << " from " << c.selection;
        // Compared with the whole mask, so both flags must be set; a plain truth test would pass
        // with one of them.
        EXPECT_EQ(list.flags & (cUI_Base::kRefresh | cUI_Base::kDataChanged), cUI_Base::kRefresh | cUI_Base::kDataChanged);
    }
    cUI_Base& other = *Named("Q");
    other.selection = 2;
    auto step = Step<cUI_Ani_Index>(0, 1);
    step->by = 1;
    Own(other, std::move(step)).Execute(0.0f, 1.0f);
    EXPECT_EQ(other.selection, 2); // only lists move
}

TEST_F(StepTest, ActivateShowsTheTargetAndStopsWhenItIsTheOwner)
{
    cUI_Base& p = *Named("P");
    auto self = Step<ANI_Activate>(0, 1);
    self->target = p.handle;
    // shown is left at its default, which hides. Naming the owner as the target also returns
    // kStepStop.
    EXPECT_EQ(Own(p, std::move(self), 7).Execute(0.0f, 1.0f), kStepStop);
    EXPECT_FALSE(p.IsShown());
    auto none = Step<ANI_Activate>(0, 1);
    none->shown = 1;
    // Without a target the step acts on its owner too, but the event carries on. Only an explicit
    // handle equal to the owner's stops it.
    EXPECT_EQ(Own(p, std::move(none), 8).Execute(0.0f, 1.0f), kStepCarryOn);
    EXPECT_TRUE(p.IsShown());
    auto other = Step<ANI_ActivatePos>(0, 1);
    other->target = Named("Q")->handle;
    other->position[0] = 33.0f;
    EXPECT_EQ(Own(p, std::move(other), 9).Execute(0.0f, 1.0f), kStepCarryOn);
    EXPECT_FALSE(Named("Q")->IsShown());
}

TEST_F(StepTest, SetCharacterActsOnTextElementsAndHoldsWithoutAnOwner)
{
    cUI_Ani_Set_Char& look = Own(Step<cUI_Ani_Set_Char>(0, 5));
    EXPECT_EQ(look.Execute(0.0f, 1.0f), kStepCarryOn);
    EXPECT_FLOAT_EQ(look.timeline->currentTime, 0.0f); // no jump on a Poly
    // This step never went through AddEvent, so it has no timeline and no element to act on.
    cUI_Ani_Set_Char loose;
    EXPECT_EQ(loose.Execute(0.0f, 1.0f), kStepHold);
}

TEST_F(StepTest, SetParentAndSetChildMoveElementsInTheTree)
{
    auto parent = Step<cUI_Ani_Set_Parent>(0, 1);
    parent->target = Named("Q")->handle;
    Own(std::move(parent)).Execute(0.0f, 1.0f);
    EXPECT_EQ(Named("P")->GetParent(), Named("Q"));
    auto loop = Step<cUI_Ani_Set_Parent>(0, 1);
    loop->target = Named("P")->handle; // Q under its own child: refused
    // P already hangs under Q at this point, so accepting the move would close a loop in the tree.
    // Q keeps its old parent M.
    Own(*Named("Q"), std::move(loop)).Execute(0.0f, 1.0f);
    EXPECT_EQ(Named("Q")->GetParent(), Named("M"));
}

// --- time, messages, sound -------------------------------------------------------------------------------------

TEST_F(StepTest, TimeStepsPauseStopAndSetOtherEvents)
{
    // The answer depends on the page state: a running page gets kStepRewindStop, while in state 0
    // the pause is passed over. The state is put back afterwards because the steps below need a
    // running page.
    EXPECT_EQ(Own(Step<cUI_Ani_Time_Pause>(0, 1)).Execute(0.0f, 1.0f), kStepRewindStop);
    page.state = 0;
    EXPECT_EQ(Own(Step<cUI_Ani_Time_Pause>(0, 1)).Execute(0.0f, 1.0f), kStepCarryOn);
    page.state = cUI_Scene::kRunning;

    // Without a target the step stops its own event, through its return value, and leaves the time
    // at its end frame 6.
    cUI_Ani_Time_Stop& own = Own(Step<cUI_Ani_Time_Stop>(2, 6));
    EXPECT_EQ(own.Execute(2.0f, 1.0f), kStepStop);
    EXPECT_FLOAT_EQ(own.timeline->currentTime, 6.0f);

    // The event to be stopped from outside gets a time other than 0, so that the check below can
    // tell a rewind from a time that was never moved.
    cUI_Event& q = AddEvent(*Named("Q"), 700, Steps(Step<RecordingStep>(0, 50)));
    q.SetRunning(true, 0);
    q.timeline.SetTime(10.0f);
    auto stop = Step<cUI_Ani_Time_Stop>(0, 1);
    stop->target = Named("Q")->handle;
    stop->eventId = 700;
    EXPECT_EQ(Own(std::move(stop)).Execute(0.0f, 1.0f), kStepCarryOn);
    EXPECT_FALSE(q.running);
    EXPECT_FLOAT_EQ(q.timeline.currentTime, 0.0f);

    // Logical Set Time with message id 0 does nothing, not even its jump.
    auto nothing = Step<ANI_ExtSetTime>(0, 9);
    nothing->target = Named("Q")->handle;
    nothing->setTime = 4;
    ANI_ExtSetTime& idle = Own(std::move(nothing));
    EXPECT_EQ(idle.Execute(0.0f, 1.0f), kStepCarryOn);
    EXPECT_FLOAT_EQ(idle.timeline->currentTime, 0.0f);
    EXPECT_TRUE(page.messages.GetPending().empty());

    // With an id it sets the target's event time and sends the message that starts it.
    auto set = Step<ANI_ExtSetTime>(0, 9);
    set->target = Named("Q")->handle;
    set->setTime = 4;
    // The shift binds tighter than the or: the low ten bits hold the id 700 (at most 1023) and the
    // 1 goes into the bits above them.
    set->message = 700 | 1u << 10;
    ANI_ExtSetTime& now = Own(std::move(set));
    now.Execute(0.0f, 1.0f);
    // The event runs as soon as Execute returns; no ProcessAll call is needed. Its source is P,
    // the owner of the step, and not the target Q.
    EXPECT_TRUE(q.running);
    EXPECT_EQ(q.source, Named("P")->handle);
    EXPECT_FLOAT_EQ(now.timeline->currentTime, 9.0f);
}

TEST_F(StepTest, SendMessageSetsOrStopsTheEventsItCovers)
{
    cUI_Event& p = AddEvent(*Named("P"), 700, Steps(Step<RecordingStep>(0, 50)));
    cUI_Event& q = AddEvent(*Named("Q"), 700, Steps(Step<RecordingStep>(0, 50)));
    page.messages.Post(700, Named("M")->handle, 1, 0, 0, 0, 0, -1);
    page.messages.ProcessAll(); // both start, the message held twice
    ASSERT_EQ(page.messages.GetPending().size(), 1u);
    q.timeline.SetTime(20.0f);
    // The time selects the action: -2 leaves running and time as they are, 7 becomes the new time
    // of both events, -1 stops them. The event ids 800 + time (798, 807, 799) differ from each
    // other and from the 700 that the message addresses.
    const auto send = [&](int16_t time)
    {
        auto step = Step<cUI_Ani_Log_Send>(0, 3);
        step->target = ui_page::MakeHandle(47, 1); // the children of the owner M
        step->setTime = time;
        step->message = 700;
        cUI_Ani_Log_Send& sending = Own(*Named("M"), std::move(step), 800 + time);
        sending.Execute(0.0f, 1.0f);
        EXPECT_FLOAT_EQ(sending.timeline->currentTime, 3.0f);
    };
    send(-2);
    EXPECT_TRUE(p.running && q.running);
    EXPECT_FLOAT_EQ(q.timeline.currentTime, 20.0f);
    send(7);
    EXPECT_FLOAT_EQ(p.timeline.currentTime, 7.0f);
    EXPECT_FLOAT_EQ(q.timeline.currentTime, 7.0f);
    send(-1);
    EXPECT_FALSE(p.running || q.running);
    EXPECT_TRUE(page.messages.GetPending().empty()); // both holds released
}

TEST_F(StepTest, StreamSoundWaitsForTheSoundSwitchAndPlaySoundPlaysNothing)
{
    // The switches are global to the program, so they are saved and put back. Only EXPECT checks
    // stand in between: a failing ASSERT would leave the test before the restore.
    const uint32_t saved = g_DebugSwitches.bits;
    g_DebugSwitches.bits &= ~kDebugBitSound;
    auto step = Step<cUI_Ani_StreamSound>(0, 6);
    step->name = "Theme";
    cUI_Ani_StreamSound& stream = Own(std::move(step));
    EXPECT_EQ(stream.Execute(0.0f, 1.0f), kStepCarryOn);
    // With the switch off the step does not jump to its end either, so it stays due and can start
    // the stream once sound is on.
    EXPECT_FLOAT_EQ(stream.timeline->currentTime, 0.0f);
    g_DebugSwitches.bits |= kDebugBitSound;
    stream.Execute(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(stream.timeline->currentTime, 6.0f);
    g_DebugSwitches.bits = saved;

    cUI_Ani_Sound& sound = Own(Step<cUI_Ani_Sound>(2, 4));
    sound.playing = true;
    // Before frame 2 the answer is 0, inside the window it is 1, and at frame 4 it is 0 again with
    // playing cleared: the end frame no longer belongs to the sound.
    EXPECT_EQ(sound.AfterTick(1.0f), 0);
    EXPECT_EQ(sound.AfterTick(3.0f), 1);
    EXPECT_TRUE(sound.playing);
    EXPECT_EQ(sound.AfterTick(4.0f), 0);
    EXPECT_FALSE(sound.playing);
    sound.playing = true;
    // The stop step sits in another event than the sound. It reaches it through their common
    // element P.
    Own(Step<cUI_Ani_StopSound>(0, 1)).Execute(0.0f, 1.0f);
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(sound.Clone()->GetKind(), sound.GetKind());
}

} // namespace
