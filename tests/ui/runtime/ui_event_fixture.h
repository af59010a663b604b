// Events built in code for tests: a step that records every Execute, and helpers that give an element events.
#pragma once

#include "ui/runtime/ui_base.h"
#include "ui/widgets/ui_event_steps.h"
#include "ui_page_fixture.h"

#include <stdexcept>
#include <vector>

namespace ui_test
{
struct ExecutedStep
{
    const void* step;
    float time, dt;
};
inline std::vector<ExecutedStep>& ExecutedSteps()
{
    static std::vector<ExecutedStep> executed;
    return executed;
}

// Records its runs and answers what it is told.
class RecordingStep : public cUI_AniOf<RecordingStep>
{
public:
    int32_t Execute(float time, float dt) override
    {
        ExecutedSteps().push_back({this, time, dt});
        return answer;
    }
    int32_t answer = kStepCarryOn;
};

// The element's event system, made when it has none.
inline cUI_Event_Sys& EventsOf(cUI_Base& element)
{
    if (!element.events)
    {
        element.events = std::make_unique<cUI_Event_Sys>();
        element.events->owner = &element;
    }
    return *element.events;
}

// A new event of that id on the element with the given steps (owned by its timeline).
inline cUI_Event& AddEvent(cUI_Base& element, int32_t id, std::vector<std::unique_ptr<cUI_Ani>> steps = {})
{
    auto event = std::make_unique<cUI_Event>();
    event->id = id;
    cUI_Event* added = event.get();
    if (EventsOf(element).AddEvent(std::move(event), &element) == 0) throw std::logic_error("event id taken");
    for (std::unique_ptr<cUI_Ani>& step : steps)
        added->timeline.AddStep(std::move(step));
    added->timeline.ComputeLength();
    return *added;
}

template <class S> std::unique_ptr<S> Step(int16_t start, int16_t end)
{
    auto step = std::make_unique<S>();
    step->SetWindow(start, end);
    return step;
}

template <class... S> std::vector<std::unique_ptr<cUI_Ani>> Steps(std::unique_ptr<S>... steps)
{
    std::vector<std::unique_ptr<cUI_Ani>> list;
    (list.push_back(std::move(steps)), ...);
    return list;
}

// A running page of a Menu M over the Polys P and Q, with the record of executed steps emptied.
class EventPageTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ExecutedSteps().clear();
        content::PageFileWriter writer;
        AddNamed(writer, Record(ui_page::kTypeMenu, 1), "M");
        AddNamed(writer, Record(ui_page::kTypePoly, 2, FileHandle(ui_page::kTypeMenu, 1)), "P");
        AddNamed(writer, Record(ui_page::kTypePoly, 3, FileHandle(ui_page::kTypeMenu, 1)), "Q");
        ASSERT_EQ(Load(writer.Finish({})), 1);
    }
};
} // namespace ui_test
