// An element's events: numbered timelines of timed steps that a UI message of the same id, the runtime (page
// opened or shown again, focus gained or lost) or screen code starts. While an event runs its timeline
// advances on every frame sub-step and runs each step whose frame window the advance reaches.
#pragma once

#include "ui/runtime/ui_page_file.h"
#include "ui/widgets/ui_event_records.h"

#include <cstdint>
#include <memory>
#include <vector>

class cUI_Base;
class cUI_Event;
class cUI_Event_Sys;
class cUI_Scene;
class cUI_Timeline;
class cUidAllocator;

// The answers of a step's Execute.
enum : int32_t
{
    kStepHold = 0,
    kStepCarryOn = 1,
    kStepRewindStop = 2,
    kStepStop = 3,
    kStepBreak = 4,
};

// The step base; each kind derives from it and adds its own fields.
class cUI_Ani
{
public:
    virtual ~cUI_Ani() = default;
    // A new step of the same kind with this one's fields (and no owner timeline).
    virtual std::unique_ptr<cUI_Ani> Clone() const = 0;
    // Start 0, end 1, the kind's fields to their defaults.
    virtual void Reset();
    int16_t GetStart() const { return m_start; }
    void SetStart(int16_t frame) { m_start = frame; }
    int16_t GetEnd() const { return m_end; }
    void SetEnd(int16_t frame) { m_end = frame; }
    int32_t GetDuration() const { return m_end - m_start; }
    void SetWindow(int16_t start, int16_t end) { m_start = start, m_end = end; }
    int32_t GetKind() const { return ui_event::KindOfFlags(m_flags); }
    uint32_t GetFlags() const { return m_flags; }
    // Called for every step on every tick after its window test; the answer is not used.
    virtual int32_t AfterTick(float /*time*/) { return 1; }
    virtual int32_t Execute(float /*time*/, float /*dt*/) { return kStepCarryOn; }
    // The 8-byte header, then the kind's record (its fixed length, already bounded).
    void Load(const uint8_t* header, const uint8_t* record);
    virtual void RemapHandles(const cUidAllocator& /*ids*/) {}
    virtual void ReplaceHandle(uint32_t /*from*/, uint32_t /*to*/) {}

    cUI_Timeline* timeline = nullptr;

protected:
    virtual void LoadRecord(const ui_page::cRecordReader& /*record*/) {}
    // The element whose event runs this step, or null.
    cUI_Base* Owner() const;
    void JumpToEnd() const;

private:
    int16_t m_start = 0;
    int16_t m_end = 1;
    uint32_t m_flags = 0; // bits 0-3 carried from the file, bits 4-9 the kind
};

// The steps of one event and its clock, in frames.
class cUI_Timeline
{
public:
    cUI_Timeline() = default;
    cUI_Timeline(const cUI_Timeline&) = delete;
    cUI_Timeline& operator=(const cUI_Timeline&) = delete;

    // Appends a clone of every step of the other; its own steps stay (Assign clears them first).
    void CopyFrom(const cUI_Timeline& other);
    void Assign(const cUI_Timeline& other);
    void Clear();
    // One advance of dt frames; the time argument is not used. Answers the tick's step result.
    int32_t Tick(float time, float dt);
    void SetTime(float t) { currentTime = previousTime = t; }
    int32_t GetLength() const { return m_length; }
    void SetLength(int32_t length) { m_length = length; }
    // The largest end frame over the steps (compared as unsigned).
    int32_t ComputeLength();
    // Reads count steps; false (logged, nothing past them readable) for a kind without a step class or a
    // record that runs past the file.
    bool LoadSteps(ui_page::cCursor& source, int32_t count);
    void RemapHandles(const cUidAllocator& ids);
    void ReplaceHandle(uint32_t from, uint32_t to);
    void StopSampleSteps();
    void AddStep(std::unique_ptr<cUI_Ani> step);
    const std::vector<std::unique_ptr<cUI_Ani>>& GetSteps() const { return m_steps; }

    // The step object of a kind (its fields at their defaults), or null for a kind without a class.
    static std::unique_ptr<cUI_Ani> CreateStep(int32_t kind);

    float currentTime = 0.0f;
    float previousTime = 0.0f;
    cUI_Event* event = nullptr;
    cUI_Base* element = nullptr;

private:
    void Release() const;
    void Stop() const;

    std::vector<std::unique_ptr<cUI_Ani>> m_steps;
    int32_t m_length = 0;
};

class cUI_Event
{
public:
    cUI_Event() { Reset(); }
    cUI_Event(const cUI_Event&) = delete;
    cUI_Event& operator=(const cUI_Event&) = delete;

    void CopyFrom(const cUI_Event& other);
    void Assign(const cUI_Event& other);
    // Id 0, no steps, stopped and unlocked, takes parameters, no source, parameters 0, 0, -1.
    void Reset();
    // Nothing while locked.
    void SetRunning(bool run, uint32_t sourceHandle);
    // Back to frame 0 and stopped.
    void RewindAndStop();
    // Reads the event word and the steps; false when the rest of the file cannot be read in step.
    bool LoadHeader(ui_page::cCursor& source);
    void RemapHandles(const cUidAllocator& ids);
    void ReplaceHandle(uint32_t from, uint32_t to);

    int32_t id = 0;
    bool running = false;
    bool locked = false;
    bool takesParameters = true;
    uint32_t source = 0;
    int32_t parameters[3] = {0, 0, -1};
    cUI_Timeline timeline;
    cUI_Event_Sys* system = nullptr;
};

// The events of one element, in load order.
class cUI_Event_Sys
{
public:
    cUI_Event_Sys() = default;
    cUI_Event_Sys(const cUI_Event_Sys&) = delete;
    cUI_Event_Sys& operator=(const cUI_Event_Sys&) = delete;

    // Appends a deep copy of each event of the other.
    void CopyFrom(const cUI_Event_Sys& other);
    void Assign(const cUI_Event_Sys& other);
    // Deletes every event; the broken-off flag clears.
    void Clear();
    // Null for id 0, ids of 1000 and above, and ids no event has; the first in load order wins.
    cUI_Event* FindEvent(int32_t id) const;
    // 0 for a null event and for a findable id already present (the event is deleted); else appended, 1.
    int32_t AddEvent(std::unique_ptr<cUI_Event> event, cUI_Base* element);
    // Reads count events. 1, or 0 for a count of 0 or less; false through ok when the file cannot be read on.
    int32_t LoadEvents(ui_page::cCursor& source, int32_t count, bool& ok);
    // Ticks the running events; answers 1, the last tick's result, or 4 (break, or the page is being left).
    int32_t Update(float time, float dt, bool resume);
    void SetOwnerElement(cUI_Base* element);
    void RemapHandles(const cUidAllocator& ids);
    void ReplaceHandle(uint32_t from, uint32_t to);
    void StopSampleSteps();
    const std::vector<std::unique_ptr<cUI_Event>>& GetEvents() const { return m_events; }

    bool brokenOff = false;
    cUI_Base* owner = nullptr;

private:
    std::vector<std::unique_ptr<cUI_Event>> m_events;
};

// The UI root's current page, and whether it runs (state 3).
cUI_Scene* GetEventPage();
bool IsEventPageRunning();
