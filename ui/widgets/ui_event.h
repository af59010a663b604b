// An element's animated events, each a timeline started by the UI message of its id.
#pragma once

#include <cstdint>
#include <vector>

// Not built yet: event timelines and their steps (no page file carries events yet, the page refuses them).
// An event keeps its id, running and locked state, source handle, parameters and time, and a timeline tick
// only advances that time; the set keeps the ticks it was given.
class cUI_Event
{
public:
    explicit cUI_Event(int32_t eventId = 0) : id(eventId) {}

    // Nothing while locked.
    void SetRunning(bool run, uint32_t sourceHandle)
    {
        if (locked) return;
        running = run;
        source = sourceHandle;
    }
    void SetTime(float t) { time = t; }
    void Tick(float at, float dt)
    {
        time = at + dt;
        ++ticks;
    }

    int32_t id = 0;
    bool running = false;
    bool locked = false;
    bool takesParameters = false;
    uint32_t source = 0;
    int32_t parameters[3] = {0, 0, -1};
    float time = 0.0f;
    int32_t ticks = 0;
};

class cUI_Event_Sys
{
public:
    struct Tick
    {
        float time, step;
        bool first;
    };

    cUI_Event* Find(int32_t id)
    {
        for (cUI_Event& event : events)
            if (event.id == id) return &event;
        return nullptr;
    }
    void Reset()
    {
        for (cUI_Event& event : events)
        {
            event.running = false;
            event.time = 0.0f;
        }
    }
    void TickAll(float time, float step, bool first, int32_t /*pageState*/) { ticks.push_back({time, step, first}); }
    void RemapIds() {}
    void ReplaceHandle(uint32_t /*from*/, uint32_t /*to*/) {}

    std::vector<cUI_Event> events;
    std::vector<Tick> ticks;
};
