// Loading a page from its file already in memory. Budget: a 300-element page in at most 1 ms.
#include "tools/content/page_writer.h"
#include "ui/runtime/ui_hash.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

// Thirty Menus at the top, each holding nine Polys, each Poly named; the Polys come before their Menus in
// the file half of the time, as a layout tool may write them.
std::vector<uint8_t> BuildPage(int32_t elements)
{
    content::PageFileWriter writer;
    const auto add = [&writer](int32_t type, uint32_t id, uint32_t parent)
    {
        ui_page::sElementRecord record;
        record.handle = static_cast<uint32_t>(type) << 24 | id;
        record.parent = parent;
        const std::string name = "Element" + std::to_string(id);
        record.nameId = writer.AddString(name);
        record.nameHash = HashName(name.c_str());
        writer.AddElement(record, type == ui_page::kTypeMenu ? content::PackMenuRecord({})
                                                             : std::vector<uint8_t>());
    };
    uint32_t id = 1;
    for (int32_t group = 0; static_cast<int32_t>(id) <= elements; ++group)
    {
        const uint32_t menu = id++;
        const uint32_t menuWord = static_cast<uint32_t>(ui_page::kTypeMenu) << 24 | menu;
        if (group % 2 == 0) add(ui_page::kTypeMenu, menu, 0);
        for (int32_t i = 0; i < 9 && static_cast<int32_t>(id) <= elements - (group % 2); ++i)
            add(ui_page::kTypePoly, id++, menuWord);
        if (group % 2 == 1) add(ui_page::kTypeMenu, menu, 0);
    }
    return writer.Finish({});
}

void BM_LoadPageFromMemory(benchmark::State& state)
{
    cUI_System ui;
    ui.Init(640, 512, nullptr, nullptr, nullptr, 0);
    const std::vector<uint8_t> file = BuildPage(static_cast<int32_t>(state.range(0)));
    cUI_Scene page;
    for (auto _ : state)
    {
        const int32_t loaded = page.LoadFromMemory(file.data(), file.size(), "bench");
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["elements"] = static_cast<double>(page.GetElementIndex().size());
}
BENCHMARK(BM_LoadPageFromMemory)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
