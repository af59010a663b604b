// Steps that steer timelines, reach other elements through messages, move through the flow graph and make
// sound; and the step factory.
#include "engine/core/q_log.h"
#include "game/world/debug_switches.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/ui_event_steps.h"

namespace
{
// One number serves three channels here: the message id, the element event id and the argument of
// the page script call in cUI_Ani_Nav_Back.
constexpr int32_t kMessagePageReentered = 538;

// Read afresh at each call, so a change of the switch takes effect at the next stream step.
bool SoundSwitchOn()
{
    return (g_DebugSwitches.bits & kDebugBitSound) != 0;
}

// Message and event 538 through a page: the flow came back to it. Sent at once or posted, from source 307 to
// every element of the page (scope word 257).
void AnnounceReentry(cUI_Scene& page, bool now, bool markRefresh)
{
    // The choice between now and later concerns the message alone; the event broadcast below is
    // called in both cases.
    if (now)
        page.messages.Send(kMessagePageReentered, 307, 257, 0, 0, 0, 0, -1);
    else
        page.messages.Post(kMessagePageReentered, 307, 257, 0, 0, 0, 0, -1);
    page.BroadcastEvent(page.elements, kMessagePageReentered, markRefresh, false, false);
}
} // namespace

// --- time ------------------------------------------------------------------------------------------------------

void cUI_Ani_Time_Goto::LoadRecord(const ui_page::cRecordReader& r)
{
    r.I16(0, frame);
}

// Acts on the timeline that holds this step, not on one of another element. On a page that is not
// running it does nothing.
int32_t cUI_Ani_Time_Goto::Execute(float /*time*/, float /*dt*/)
{
    if (IsEventPageRunning()) timeline->SetTime(frame);
    return kStepCarryOn;
}

// The step touches no timeline itself: the return code alone tells the caller to rewind and stop.
int32_t cUI_Ani_Time_Pause::Execute(float /*time*/, float /*dt*/)
{
    return IsEventPageRunning() ? kStepRewindStop : kStepCarryOn;
}

void cUI_Ani_Time_Stop::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepTarget(r, target);
    r.I16(4, eventId);
}

// Works in two ways. Without a valid target it ends its own timeline through the return code; with
// one it stops that element's event and lets its own timeline carry on.
int32_t cUI_Ani_Time_Stop::Execute(float /*time*/, float /*dt*/)
{
    cUI_Scene* page = GetEventPage();
    if (page == nullptr || page->state != cUI_Scene::kRunning) return kStepCarryOn;
    if (!ui_page::IsValidHandle(target))
    {
        JumpToEnd();
        return kStepStop;
    }
    // An event that the target does not have is no error: the step then simply counts as done.
    if (cUI_Event* event = page->FindObjectEvent(target, eventId))
    {
        event->RewindAndStop();
        // Messages still waiting for the same event and target go too, or one posted earlier could
        // start the event again after the rewind.
        page->messages.Cancel(eventId, target);
    }
    JumpToEnd();
    return kStepCarryOn;
}

// --- messages --------------------------------------------------------------------------------------------------

void ANI_ExtSetTime::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepTarget(r, target);
    r.U16(4, spare);
    r.I16(6, setTime);
    r.U32(8, message);
}

// The packed message field supplies the id, the scope handle and the choice between sending at
// once and posting, each taken out by sStepMessage. An id of 0 or a target without a handle type
// leaves nothing to address, so the step returns early.
int32_t ANI_ExtSetTime::Execute(float /*time*/, float /*dt*/)
{
    cUI_Scene* page = GetEventPage();
    if (page == nullptr || page->state != cUI_Scene::kRunning) return kStepCarryOn;
    const int32_t id = sStepMessage::Id(message);
    if (id == 0 || ui_page::HandleType(target) == 0) return kStepCarryOn;
    // A negative setTime leaves the event's time alone, while 0 moves it to frame 0. The time is
    // set before the message goes out, so whatever answers a message sent at once finds the
    // timeline already moved.
    if (setTime >= 0)
        if (cUI_Event* event = page->FindObjectEvent(target, id)) event->timeline.SetTime(setTime);
    const cUI_Base* owner = Owner();
    // A step without an owner still sends, with 0 as the source.
    const uint32_t from = owner != nullptr ? owner->handle : 0;
    if (sStepMessage::SendNow(message))
        page->messages.Send(id, from, target, sStepMessage::ScopeHandle(message), 0, 0, 0, 0);
    else
        page->messages.Post(id, from, target, sStepMessage::ScopeHandle(message), 0, 0, 0, 0);
    JumpToEnd();
    return kStepCarryOn;
}

// Same layout as the ANI_ExtSetTime record, except that the 16 bits at offset 4 are used here, as
// self.
void cUI_Ani_Log_Send::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepTarget(r, target);
    r.U16(4, self);
    r.I16(6, setTime);
    r.U32(8, message);
}

// Sends nothing itself: it fills in a message and hands it, with the time, to the page's
// SetMessageEventTime over the page's elements.
int32_t cUI_Ani_Log_Send::Execute(float /*time*/, float /*dt*/)
{
    cUI_Scene* page = GetEventPage();
    if (page == nullptr || page->state != cUI_Scene::kRunning) return kStepCarryOn;
    const cUI_Base* owner = Owner();
    const uint32_t from = owner != nullptr ? owner->handle : 0;
    cUI_Message m;
    m.id = sStepMessage::Id(message);
    // With target and self both 0 the scope becomes the owner's own handle. With target 0 and self
    // 1 the scope stays 0, and a non-zero target is used whatever self says.
    m.scope = target == 0 && self == 0 ? from : target;
    m.target = from;
    m.extra = sStepMessage::ScopeHandle(message);
    m.flags = 0;
    m.parameter1 = m.parameter2 = m.parameter3 = 0;
    page->SetMessageEventTime(setTime, m, page->elements);
    JumpToEnd();
    return kStepCarryOn;
}

// --- flow ------------------------------------------------------------------------------------------------------

void cUI_Ani_Exit::LoadRecord(const ui_page::cRecordReader& r)
{
    r.U32(0, output);
}

// Follows one numbered output of the page's flow node: finds the connection, then the node behind
// it, lets a question node answer until an ordinary node is reached, and activates that one. An
// exception page ends by closing itself, other pages mostly by rewinding the event.
int32_t cUI_Ani_Exit::Execute(float /*time*/, float /*dt*/)
{
    cUI_Scene* page = GetEventPage();
    cUI_Base* owner = Owner();
    if (page == nullptr || page->state != cUI_Scene::kRunning || owner == nullptr) return kStepCarryOn;
    cFR_Menu* m = page->flowNode;
    // A page that is not tied to the flow has no outputs to follow, so the step is just marked as
    // done.
    if (m == nullptr || g_FlowSystem == nullptr)
    {
        JumpToEnd();
        return kStepCarryOn;
    }
    // No JumpToEnd here: while the page's own node is a question, the step holds and the output is
    // not looked up.
    if (m->IsQuestion()) return kStepHold;
    cUI_Scene* ownPage = owner->scene != nullptr ? owner->scene : page;
    // Set before the route is known. It is cleared again below when the node is missing, when a
    // question is busy or leads nowhere, and when the route returns to this page.
    ownPage->leaving = 1;
    cFR_Runner& runner = g_FlowSystem->runner;
    const bool exception = runner.IsExceptionPage(m->GetId()) != 0;
    // Rewinding the whole event, not just ending this step, lets the same exit be triggered again
    // from its start.
    const auto finish = [this]
    {
        if (timeline->event != nullptr) timeline->event->RewindAndStop();
        return kStepCarryOn;
    };
    const cFR_Connection* route = m->FindOutputByIndex(static_cast<int32_t>(output));
    // An output without a connection is allowed: an exception page closes, a dialog is marked
    // finished, and any other page only has its event rewound.
    if (route == nullptr)
    {
        if (exception) return owner->CloseOwnPage();
        if (m->IsDialog()) m->SetFinished(true);
        return finish();
    }
    cFR_Node* t = g_FlowSystem->FindNode(route->GetNodeId());
    if (t == nullptr)
    {
        // The page stays on screen: it must not stay frozen as if it were being left.
        ownPage->leaving = 0;
        Quarry_lib::qLog_Printf("Exit Menu: output %u leads to node %u, which the flow does not have\n", output,
                                route->GetNodeId());
        if (exception) return owner->CloseOwnPage();
        JumpToEnd();
        return kStepRewindStop;
    }
    // The owner's data wins if it has a kind, otherwise the data of the current node is passed on.
    // It is set before the question is resolved, so the question node already carries it.
    t->dataHandle = owner->dataHandle.kind != 0 ? owner->dataHandle : m->dataHandle;
    if (t->IsQuestion())
    {
        // A question that was busy last time is resumed from the node it had got to, not from the
        // first one. The cast to cFR_If needs a question node: t has just been tested, and pending
        // holds what Resolve left in reached while it was busy.
        cFR_Node* from = pending != nullptr ? pending : t;
        cFR_Node* reached = from;
        const int32_t answer = static_cast<cFR_If*>(from)->Resolve(reached);
        if (answer == kFlowBusy)
        {
            // No answer yet: the page has to go on running, so it is not marked as being left, and
            // the timeline returns to this step's start so that Execute asks again.
            ownPage->leaving = 0;
            pending = reached;
            if (exception) return owner->CloseOwnPage();
            timeline->SetTime(GetStart());
            return kStepCarryOn;
        }
        if (pending != nullptr) ownPage->leaving = 0;
        pending = nullptr;
        // Resolve has to end at a node that is not a question, since only such a node can be
        // activated below.
        if (reached == nullptr || reached->IsQuestion())
        {
            ownPage->leaving = 0;
            Quarry_lib::qLog_Printf("Exit Menu: the question of output %u leads nowhere\n", output);
            JumpToEnd();
            return kStepRewindStop;
        }
        t = reached;
    }
    // From an exception page the target may already be active further down. Then no new node is
    // started: those after it are finished and lose kReturn, and the old one runs again. With
    // nodes 0 to 3 active and the target at 1, nodes 2 and 3 are finished.
    if (exception)
        for (size_t i = 0; i < runner.active.size(); ++i)
        {
            cFR_Node* node = runner.active[i].get();
            if (!node->IsMenu() || node->GetId() != t->GetId()) continue;
            for (size_t later = i + 1; later < runner.active.size(); ++later)
            {
                runner.active[later]->SetFinished(true);
                runner.active[later]->Set(cFR_Node::kReturn, false);
            }
            node->SetActive(true);
            node->Run();
            return owner->CloseOwnPage();
        }
    if (t->GetId() == m->GetId())
    {
        // The questions led back to this page (a match day played quick comes back to the hub): it is not
        // being left, or its elements would never run an event again.
        ownPage->leaving = 0;
        if (!exception) AnnounceReentry(*page, false, false);
        return finish();
    }
    // Comes before ActivateFlowNode, so that the flagging covers the nodes active now and not one
    // that the activation may add.
    if (m->Has(cFR_Node::kCanPurge))
    {
        if (g_UIRoot != nullptr) g_UIRoot->sound.CloseAllStreams();
        FlagAllFlowNodes(runner.active);
    }
    // A page with kReturn is not finished, so it can be come back to. It stays active if a dialog
    // opens over it and goes inactive if another page follows. Without kReturn the node is
    // finished, unless it is an exception page or the target is a dialog.
    if (m->Has(cFR_Node::kReturn) && !m->IsDialog())
        m->SetActive(t->IsDialog());
    else if (!exception && !t->IsDialog())
        m->SetFinished(true);
    // The handle is given again because t may by now be the node behind a question, while the
    // first assignment went to the question itself.
    if (cFR_Node* started = ActivateFlowNode(runner, *t, owner))
        started->dataHandle = owner->dataHandle.kind != 0 ? owner->dataHandle : m->dataHandle;
    if (exception) return owner->CloseOwnPage();
    return finish();
}

// Bit 0 asks for the re-entry announcement and the refocus; no other bit is read in this step.
void cUI_Ani_Nav_Back::LoadRecord(const ui_page::cRecordReader& r)
{
    r.U32(0, flags);
}

// Finishes the owner's page and wakes the one below the top of the runner. If there is none below,
// the page stays and the step is merely done.
int32_t cUI_Ani_Nav_Back::Execute(float /*time*/, float /*dt*/)
{
    if (!IsEventPageRunning()) return kStepCarryOn;
    cUI_Base* owner = Owner();
    cUI_Scene* own = owner != nullptr ? owner->scene : nullptr;
    if (own == nullptr || own->flowNode == nullptr || g_FlowSystem == nullptr)
    {
        JumpToEnd();
        return kStepCarryOn;
    }
    if (cFR_Menu* below = g_FlowSystem->runner.FindPageBelowTop())
    {
        own->flowNode->SetFinished(true);
        // Clearing kReturn as well keeps the finished node from being treated as a page to come
        // back to.
        own->flowNode->Set(cFR_Node::kReturn, false);
        below->SetActive(true);
        below->SetFinished(false);
        // If the page below already exists, its script call and the focus change happen before Run
        // and whatever the flags say; the message and the event follow only after Run.
        if (cUI_Scene* back = below->GetPage())
        {
            if (back->scriptedElement != nullptr) back->scriptedElement->CallScript(kMessagePageReentered);
            g_FocusedElement = back->focusList.GetCurrent();
        }
        below->Run();
        // The page is asked for again instead of reusing the earlier pointer, because Run lies in
        // between and may have changed it.
        if (cUI_Scene* back = below->GetPage(); back != nullptr && (flags & 1u) != 0)
        {
            // The message is sent at once here, so it is out before the focus is set again.
            AnnounceReentry(*back, true, true);
            back->focusList.Refocus();
        }
    }
    JumpToEnd();
    return kStepCarryOn;
}

// Without a flow system the timeline is stopped, even on a page that is not running; that is why
// this test comes first.
int32_t cUI_Ani_Exit_Exception::Execute(float /*time*/, float /*dt*/)
{
    if (g_FlowSystem == nullptr) return kStepStop;
    if (!IsEventPageRunning()) return kStepCarryOn;
    // The element's own closing of its exception page does the rest.
    if (cUI_Base* owner = Owner()) owner->CloseOwnPage();
    // The timeline is used after CloseOwnPage, so that call must leave this step and its timeline
    // alive until Execute returns.
    if (timeline->event != nullptr) timeline->event->RewindAndStop();
    return kStepCarryOn;
}

// --- sound -----------------------------------------------------------------------------------------------------

cUI_Ani_Sound::cUI_Ani_Sound(const cUI_Ani_Sound& other)
    : cUI_AniOf<cUI_Ani_Sound>(other), sampleNumber(other.sampleNumber), sample(other.sample), loop(other.loop),
      playing(other.playing)
{
    // An array member cannot be copied from another array in the initialiser list, so its bytes
    // are copied in the body.
    std::copy(std::begin(other.parameters), std::end(other.parameters), parameters);
}

// Layout: sample number at 0, four parameter bytes at 2 to 5, and a bit field at 6 of which bit 0
// means loop. The number is turned into a sample once, at load; without a UI root it becomes -1.
void cUI_Ani_Sound::LoadRecord(const ui_page::cRecordReader& r)
{
    r.I16(0, sampleNumber);
    for (size_t i = 0; i < 4; ++i)
        r.U8(2 + i, parameters[i]);
    uint8_t bits;
    r.U8(6, bits);
    loop = (bits & 1) != 0;
    sample = g_UIRoot != nullptr ? g_UIRoot->sound.GetSample(sampleNumber) : -1;
}

// Returns 1 only inside the window, the start included and the end not. With start 10 and end 20,
// time 9 gives 0, times 10 to 19 give 1, and time 20 gives 0 and clears playing.
int32_t cUI_Ani_Sound::AfterTick(float time)
{
    if (time < GetStart()) return 0;
    if (time >= GetEnd())
    {
        playing = false;
        return 0;
    }
    return 1;
}

// The record holds a string id, not the name. It is looked up through the owner during loading, so
// the owner must be reachable by then.
void cUI_Ani_StreamSound::LoadRecord(const ui_page::cRecordReader& r)
{
    uint16_t id;
    r.U16(0, id);
    r.U8(2, volume);
    r.U8(3, loop);
    name = StepString(Owner(), id);
}

int32_t cUI_Ani_StreamSound::Execute(float /*time*/, float /*dt*/)
{
    // With the switch off the step returns without JumpToEnd, so it is not marked as done.
    if (!SoundSwitchOn()) return kStepCarryOn;
    if (g_UIRoot != nullptr) g_UIRoot->sound.OpenStream(name.c_str(), loop != 0, volume);
    JumpToEnd();
    return kStepCarryOn;
}

// Streams are closed through the UI root and sample steps through the page, two separate sets. The
// sound switch is not asked, so sound can be stopped while it is off.
int32_t cUI_Ani_StopSound::Execute(float /*time*/, float /*dt*/)
{
    if (g_UIRoot != nullptr) g_UIRoot->sound.CloseAllStreams();
    StopSampleStepsInPage();
    JumpToEnd();
    return kStepCarryOn;
}

// --- the factory -----------------------------------------------------------------------------------------------

std::unique_ptr<cUI_Ani> cUI_Timeline::CreateStep(int32_t kind)
{
    // Kinds 21, 25 and 31 have no step. They, like 0, negatives and numbers above 35, give a null
    // pointer, which the caller must check for.
    switch (kind)
    {
    case 1: return std::make_unique<cUI_Ani_Move>();
    case 2: return std::make_unique<cUI_Ani_Set_Pos>();
    case 3: return std::make_unique<ANI_Add_Delta_Pos>();
    case 4: return std::make_unique<cUI_Ani_Set_Rotation>();
    case 5: return std::make_unique<cUI_Ani_Log_NOP>();
    case 6: return std::make_unique<cUI_Ani_Rotate_To>();
    case 7: return std::make_unique<cUI_Ani_Set_Scale>();
    case 8: return std::make_unique<cUI_Ani_Scale_To>();
    case 9: return std::make_unique<cUI_Ani_Set_Colour>();
    case 10: return std::make_unique<ANI_Colour>();
    case 11: return std::make_unique<cUI_Ani_Set_Parent>();
    case 12: return std::make_unique<cUI_Ani_Set_BMP>();
    case 13: return std::make_unique<cUI_Ani_Time_Goto>();
    case 14: return std::make_unique<cUI_Ani_Time_Stop>();
    case 15: return std::make_unique<cUI_Ani_Set_Char>();
    case 16: return std::make_unique<cUI_Ani_Time_Pause>();
    case 17: return std::make_unique<ANI_ExtSetTime>();
    case 18: return std::make_unique<cUI_Ani_Log_Send>();
    case 19: return std::make_unique<cUI_Ani_Set_Layer>();
    case 20: return std::make_unique<cUI_Ani_Exit>();
    case 22: return std::make_unique<cUI_Ani_Index>();
    case 23: return std::make_unique<cUI_Ani_Set_Child>();
    case 24: return std::make_unique<ANI_Activate>();
    case 26: return std::make_unique<cUI_Ani_Text_Set>();
    case 27: return std::make_unique<cUI_Ani_Nav_Back>();
    case 28: return std::make_unique<cUI_Ani_Exit_Exception>();
    case 29: return std::make_unique<cUI_Ani_Set_Colour_Single>();
    case 30: return std::make_unique<ANI_Colour_Single>();
    case 32: return std::make_unique<cUI_Ani_Sound>();
    case 33: return std::make_unique<cUI_Ani_StreamSound>();
    case 34: return std::make_unique<cUI_Ani_StopSound>();
    case 35: return std::make_unique<ANI_ActivatePos>();
    default: return nullptr;
    }
}
