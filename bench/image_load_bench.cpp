// Loading the 1024 x 768 sample pitch PNG, the largest picture the screens load. Budget: 15 ms on one core.
#include "engine/image/q_image.h"
#include "engine/image/q_image_format.h"
#include "platform/path_resolver.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Quarry_lib;

void BM_LoadSamplePitchPng(benchmark::State& state)
{
    qImageFormat_BuildTable();
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    for (auto _ : state)
    {
        std::unique_ptr<qImage> image = qImage::Import("ASSETS\\ART\\pitch.png");
        if (image == nullptr)
        {
            state.SkipWithError("ASSETS\\ART\\pitch.png did not load");
            break;
        }
        benchmark::DoNotOptimize(image.get());
    }
    platform::SetPathRoot("");
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_LoadSamplePitchPng)->Unit(benchmark::kMillisecond);

} // namespace
