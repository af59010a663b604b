/*
 * Runs the timed events of interface elements. A cUI_Event_Sys owns events, each event holds one
 * timeline, and the timeline owns its steps; raw pointers lead back up from step to timeline,
 * event, system and element, and have to be set again whenever something is copied, loaded or
 * given a new owner. Update ticks the running events in order, and Tick executes the steps whose
 * span meets the current stretch of time, then advances, holds or stops the timeline according to
 * their results. Loading reads events and steps one after another from a single cursor, so a step
 * that cannot be read ends the loading.
 */
#include "ui/widgets/ui_event.h"

#include "ui/widgets/ui_event_steps.h"

#include "engine/core/q_log.h"
#include "ui/runtime/nds_id.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>

namespace
{
// The highest id that FindEvent and AddEvent know.
constexpr int32_t kFindableIds = 1000;

// Ids of 0 and from 1000 up count as anonymous: FindEvent does not return them, and AddEvent takes
// them without looking for duplicates. The highest id that can be found is 999.
bool IsFindable(int32_t id)
{
    return id != 0 && id < kFindableIds;
}
} // namespace

cUI_Scene* GetEventPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

bool IsEventPageRunning()
{
    const cUI_Scene* page = GetEventPage();
    return page != nullptr && page->state == cUI_Scene::kRunning;
}

// --- step base -------------------------------------------------------------------------------------------------

void cUI_Ani::Reset()
{
    m_start = 0;
    m_end = 1;
}

void cUI_Ani::Load(const uint8_t* header, const uint8_t* record)
{
    const ui_page::cRecordReader h(header);
    h.I16(0, m_start);
    h.I16(2, m_end);
    h.U32(4, m_flags);
    // Only the low ten bits are kept in the step. LoadSteps therefore takes the step's kind from
    // the full word in the header, not from m_flags.
    m_flags &= 0x3FFu;
    if (record != nullptr) LoadRecord(ui_page::cRecordReader(record));
}

cUI_Base* cUI_Ani::Owner() const
{
    return timeline != nullptr ? timeline->element : nullptr;
}

// Moves the whole timeline to this step's end. Tick allows for such a change of time while it
// walks the steps.
void cUI_Ani::JumpToEnd() const
{
    if (timeline != nullptr) timeline->SetTime(static_cast<float>(m_end));
}

// --- timeline --------------------------------------------------------------------------------------------------

void cUI_Timeline::CopyFrom(const cUI_Timeline& other)
{
    currentTime = other.currentTime;
    previousTime = other.previousTime;
    // The element comes from this timeline's own event, not from the source, so the copied steps
    // act on the new owner.
    if (event != nullptr && event->system != nullptr) element = event->system->owner;
    m_length = other.m_length;
    // Steps are appended to those already here; Assign clears first when a replacement is wanted.
    for (const std::unique_ptr<cUI_Ani>& step : other.m_steps)
        AddStep(step->Clone());
}

void cUI_Timeline::Assign(const cUI_Timeline& other)
{
    // Without this test, assigning a timeline to itself would clear the steps it is about to copy.
    if (&other == this) return;
    Clear();
    CopyFrom(other);
}

void cUI_Timeline::Clear()
{
    m_steps.clear();
    currentTime = previousTime = 0.0f;
    m_length = 0;
}

// Takes ownership and points the step at this timeline. The length is not updated, so the caller
// has to compute or copy it.
void cUI_Timeline::AddStep(std::unique_ptr<cUI_Ani> step)
{
    if (!step) return;
    step->timeline = this;
    m_steps.push_back(std::move(step));
}

int32_t cUI_Timeline::ComputeLength()
{
    // Ends are compared as unsigned numbers: an end of -1 counts as 4294967295, beats the others
    // and makes the length -1.
    uint32_t longest = 0;
    for (const std::unique_ptr<cUI_Ani>& step : m_steps)
        longest = std::max(longest, static_cast<uint32_t>(static_cast<int32_t>(step->GetEnd())));
    m_length = static_cast<int32_t>(longest);
    return m_length;
}

// Cancels the messages on the current page that belong to this event and element.
void cUI_Timeline::Release() const
{
    cUI_Scene* page = GetEventPage();
    if (page != nullptr && event != nullptr && element != nullptr) page->messages.Cancel(event->id, element->handle);
}

void cUI_Timeline::Stop() const
{
    // A locked event ignores this and keeps its running state.
    if (event != nullptr) event->SetRunning(false, 0);
}

int32_t cUI_Timeline::Tick(float /*time*/, float dt)
{
    if (g_UIRoot != nullptr && g_UIRoot->clock.HasWrapped() != 0)
    {
        // After a wrap the timeline takes over the clock's time but keeps the distance between its
        // two times: 10 and 12 with the clock at 3 become 1 and 3.
        const float span = currentTime - previousTime;
        currentTime = g_UIRoot->clock.time;
        previousTime = currentTime - span;
    }
    // A step may move the timeline while it executes, so the time from before the steps is kept
    // for kStepRewindStop.
    const float saved = currentTime;
    float a = previousTime, b = currentTime;
    int32_t result = kStepCarryOn;
    for (size_t i = 0; i < m_steps.size(); ++i)
    {
        cUI_Ani& step = *m_steps[i];
        // When a step has set the time back, the remaining steps are tested against the new times.
        // A jump forward leaves the window as it was for this pass.
        if (b > currentTime)
        {
            a = previousTime;
            b = currentTime;
        }
        // The span must meet the window from a to b. A step from 5 to 8 runs for a window of 4 to
        // 5 and for 7 to 8, but no longer for 8 to 9.
        if (static_cast<float>(step.GetStart()) <= b && a < static_cast<float>(step.GetEnd()))
        {
            const int32_t r = step.Execute(currentTime, dt);
            // The last result other than kStepCarryOn wins. A break leaves the loop at once, so
            // neither this step nor the later ones get their AfterTick.
            if (r != kStepCarryOn) result = r;
            if (r == kStepBreak) break;
        }
        step.AfterTick(currentTime);
    }
    const float length = static_cast<float>(m_length);
    const auto advance = [this, dt]
    {
        previousTime = currentTime;
        currentTime += dt;
        // A negative dt may run the timeline backwards, but not below 0.
        if (currentTime <= 0.0f) currentTime = 0.0f;
    };
    const auto end = [this]
    {
        SetTime(0.0f);
        Release();
        Stop();
    };
    // On a running page, hold and break both leave the time where it is, and a stop also cancels
    // the event's messages.
    if (IsEventPageRunning())
    {
        switch (result)
        {
        case kStepHold:
        case kStepBreak: return result;
        case kStepRewindStop:
            SetTime(saved);
            Release();
            Stop();
            return result;
        case kStepStop:
            Release();
            Stop();
            return result;
        default:
            if (currentTime >= length)
                end();
            else
                advance();
            return result;
        }
    }
    // On a page that is not running, a break advances the time like an ordinary result and the
    // stop results cancel no messages. The end also comes later: with a length of 10, a time of
    // exactly 10 gets one more pass here, while a running page ends there.
    switch (result)
    {
    case kStepHold: return result;
    case kStepRewindStop:
        SetTime(saved);
        Stop();
        return result;
    case kStepStop: Stop(); return result;
    default:
        if (currentTime > length)
            end();
        else
            advance();
        return result;
    }
}

bool cUI_Timeline::LoadSteps(ui_page::cCursor& source, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const uint8_t* header = source.Take(ui_event::kStepHeaderSize);
        if (header == nullptr)
        {
            Quarry_lib::qLog_Printf("Event steps: a step header runs past the file\n");
            return false;
        }
        uint32_t flags;
        ui_page::cRecordReader(header).U32(4, flags);
        const int32_t kind = ui_event::KindOfFlags(flags);
        std::unique_ptr<cUI_Ani> step = CreateStep(kind);
        // A record's size follows from its kind, so an unknown kind cannot be skipped and loading
        // has to stop.
        if (!step)
        {
            Quarry_lib::qLog_Printf("Event steps: step kind %d has no class, nothing after it can be read\n", kind);
            return false;
        }
        const size_t size = static_cast<size_t>(ui_event::StepRecordSize(kind));
        const uint8_t* record = size != 0 ? source.Take(size) : nullptr;
        if (size != 0 && record == nullptr)
        {
            Quarry_lib::qLog_Printf("Event steps: the record of a step of kind %d runs past the file\n", kind);
            return false;
        }
        // The timeline is set before Load so that the step can already reach its owner while
        // reading its record.
        step->timeline = this;
        step->Load(header, record);
        AddStep(std::move(step));
    }
    // Reached only when all steps were read; after a failure the steps read so far stay in place
    // and the length is not recomputed.
    ComputeLength();
    return true;
}

void cUI_Timeline::RemapHandles(const cUidAllocator& ids)
{
    for (const std::unique_ptr<cUI_Ani>& step : m_steps)
        step->RemapHandles(ids);
}

void cUI_Timeline::ReplaceHandle(uint32_t from, uint32_t to)
{
    for (const std::unique_ptr<cUI_Ani>& step : m_steps)
        step->ReplaceHandle(from, to);
}

void cUI_Timeline::StopSampleSteps()
{
    for (const std::unique_ptr<cUI_Ani>& step : m_steps)
        if (auto* sound = dynamic_cast<cUI_Ani_Sound*>(step.get())) sound->playing = false;
}

// --- event -----------------------------------------------------------------------------------------------------

void cUI_Event::Reset()
{
    id = 0;
    timeline.Clear();
    timeline.event = this;
    // The flags are written directly because SetRunning would refuse to change a locked event.
    running = locked = false;
    takesParameters = true;
    source = 0;
    parameters[0] = parameters[1] = 0;
    parameters[2] = -1;
}

void cUI_Event::CopyFrom(const cUI_Event& other)
{
    id = other.id;
    locked = other.locked;
    // The lock is copied first, so SetRunning below does nothing for a locked event, and its copy
    // is not running even if the original was. That is also why source is copied again further
    // down.
    if (locked) running = false;
    SetRunning(other.running, other.source);
    // The event pointer must be in place before the timeline is assigned, because the timeline
    // finds its element through it.
    timeline.event = this;
    timeline.element = system != nullptr ? system->owner : nullptr;
    timeline.Assign(other.timeline);
    std::copy(std::begin(other.parameters), std::end(other.parameters), parameters);
    source = other.source;
    takesParameters = other.takesParameters;
}

void cUI_Event::Assign(const cUI_Event& other)
{
    if (&other == this) return;
    Reset();
    CopyFrom(other);
}

// A lock blocks starting and stopping alike, and leaves the source as it was.
void cUI_Event::SetRunning(bool run, uint32_t sourceHandle)
{
    if (locked) return;
    source = sourceHandle;
    running = run;
}

void cUI_Event::RewindAndStop()
{
    timeline.SetTime(0.0f);
    SetRunning(false, 0);
}

bool cUI_Event::LoadHeader(ui_page::cCursor& source)
{
    uint32_t word;
    if (!source.U32(word))
    {
        Quarry_lib::qLog_Printf("Event steps: an event word runs past the file\n");
        return false;
    }
    // The word holds two signed 16-bit numbers, the id in the low half and the step count in the
    // high half: 0x00030191 is event 401 with 3 steps.
    id = static_cast<int16_t>(word & 0xFFFFu);
    timeline.event = this;
    timeline.element = system != nullptr ? system->owner : nullptr;
    return timeline.LoadSteps(source, static_cast<int16_t>(word >> 16));
}

void cUI_Event::RemapHandles(const cUidAllocator& ids)
{
    if (ui_page::IsValidHandle(source)) source = RemapHandle(source, ids);
    timeline.RemapHandles(ids);
}

void cUI_Event::ReplaceHandle(uint32_t from, uint32_t to)
{
    if (source == from) source = to;
    timeline.ReplaceHandle(from, to);
}

// --- event system ----------------------------------------------------------------------------------------------

void cUI_Event_Sys::CopyFrom(const cUI_Event_Sys& other)
{
    for (const std::unique_ptr<cUI_Event>& from : other.m_events)
    {
        auto copy = std::make_unique<cUI_Event>();
        // Set before the copy, since the event takes its element from the system's owner.
        copy->system = this;
        copy->CopyFrom(*from);
        m_events.push_back(std::move(copy));
    }
}

void cUI_Event_Sys::Assign(const cUI_Event_Sys& other)
{
    if (&other == this) return;
    Clear();
    CopyFrom(other);
}

void cUI_Event_Sys::Clear()
{
    m_events.clear();
    brokenOff = false;
}

cUI_Event* cUI_Event_Sys::FindEvent(int32_t id) const
{
    if (!IsFindable(id)) return nullptr;
    for (const std::unique_ptr<cUI_Event>& event : m_events)
        if (event->id == id) return event.get();
    return nullptr;
}

int32_t cUI_Event_Sys::AddEvent(std::unique_ptr<cUI_Event> event, cUI_Base* element)
{
    if (!event) return 0;
    // The event was handed over by unique_ptr, so a refused duplicate is destroyed here.
    if (IsFindable(event->id) && FindEvent(event->id) != nullptr) return 0;
    event->system = this;
    event->timeline.element = element;
    m_events.push_back(std::move(event));
    return 1;
}

// The return value and ok say different things: 0 means there was nothing to load, while 1 means
// loading was attempted, even if ok is false. Events read before a failure stay in the list.
int32_t cUI_Event_Sys::LoadEvents(ui_page::cCursor& source, int32_t count, bool& ok)
{
    ok = true;
    if (count <= 0) return 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto event = std::make_unique<cUI_Event>();
        event->system = this;
        if (!event->LoadHeader(source))
        {
            ok = false;
            return 1;
        }
        AddEvent(std::move(event), owner); // a duplicate id is dropped; its steps have been read
    }
    return 1;
}

int32_t cUI_Event_Sys::Update(float time, float dt, bool resume)
{
    // Once a step has broken off, later updates do nothing until a call with resume set.
    if (resume)
        brokenOff = false;
    else if (brokenOff)
        return kStepBreak;
    int32_t result = kStepCarryOn;
    // A step may add or remove events of this element (through a copy), so walk by index.
    for (size_t i = 0; i < m_events.size(); ++i)
    {
        cUI_Event& event = *m_events[i];
        if (event.running) result = event.timeline.Tick(time, dt);
        // A step may have made the scene start to leave; the remaining events are then skipped,
        // but brokenOff is not set.
        if (owner != nullptr && owner->scene != nullptr && owner->scene->leaving != 0) return kStepBreak;
        if (result == kStepBreak)
        {
            brokenOff = true;
            return kStepBreak;
        }
    }
    return result;
}

// Renews the back pointers of the whole tree, down to the steps, so that none still leads to a
// former owner.
void cUI_Event_Sys::SetOwnerElement(cUI_Base* element)
{
    owner = element;
    for (const std::unique_ptr<cUI_Event>& event : m_events)
    {
        event->system = this;
        event->timeline.event = event.get();
        event->timeline.element = element;
        for (const std::unique_ptr<cUI_Ani>& step : event->timeline.GetSteps())
            step->timeline = &event->timeline;
    }
}

void cUI_Event_Sys::RemapHandles(const cUidAllocator& ids)
{
    for (const std::unique_ptr<cUI_Event>& event : m_events)
        event->RemapHandles(ids);
}

void cUI_Event_Sys::ReplaceHandle(uint32_t from, uint32_t to)
{
    for (const std::unique_ptr<cUI_Event>& event : m_events)
        event->ReplaceHandle(from, to);
}

// Reaches the sound steps of all events, running or not, and clears only their playing flags.
void cUI_Event_Sys::StopSampleSteps()
{
    for (const std::unique_ptr<cUI_Event>& event : m_events)
        event->timeline.StopSampleSteps();
}

