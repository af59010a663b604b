// One page update in which every bound element refreshes through its field callback. Budget: 500 bound
// elements in at most 1 ms.
#include "ui/runtime/ui_elements.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/field_request.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{

// Writes its answer into the request: the value is three times the option index (index 7 gives 21
// and the text "21"), the text is cut to fit its buffer, and the input reference is handed back as
// the result.
int32_t NumberField(cUI_FieldRequest& q)
{
    q.value = q.optionIndex * 3;
    std::snprintf(q.text, sizeof q.text, "%d", q.value);
    q.resultRef = q.inputRef;
    return 1;
}

void BM_PageUpdateWithBoundElements(benchmark::State& state)
{
    cUI_System ui;
    ui.Init(640, 512, nullptr, nullptr, nullptr, 0);
    ui.registry.Register(3, 10, NumberField);
    cUI_Scene page;
    ui.SetCurrentScene(&page);
    const int32_t count = static_cast<int32_t>(state.range(0));
    for (int32_t i = 1; i <= count; ++i)
    {
        auto e = std::make_unique<cUI_Poly>();
        e->handle = ui_page::MakeHandle(ui_page::kTypePoly, static_cast<uint32_t>(i));
        // The shift binds tighter than the OR, so 3 goes into the low bits and 10 into the field
        // bits: the pair NumberField was registered under. The two must change together.
        e->dataLink.binding |= 3 | 10u << cNDS_ID::kFieldShift;
        e->dataLink.dataIndex = i;
        e->position[0] = static_cast<float>(i % 640);
        e->width = e->height = 8;
        page.elements.push_back(std::move(e));
    }
    page.TreeChanged();
    for (auto _ : state)
    {
        // Set before every update, so each timed pass asks for the whole page again.
        page.refreshAll = 1;
        ui.registry.ResetBudget();
        page.Update();
    }
    state.counters["refreshes"] = static_cast<double>(ui.refreshCount) / static_cast<double>(state.iterations());
    // The page is declared after the system and so destroyed before it; this keeps the system from
    // holding a dead scene.
    ui.SetCurrentScene(nullptr);
}
BENCHMARK(BM_PageUpdateWithBoundElements)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
