// Texture preparation: a loaded 1024 x 1024 RGB_888 picture becomes an ARGB_8888 texture with its full level
// chain (Triangle, no window, Floyd-Steinberg), the renderer's one conversion per loaded picture. Budget:
// 60 ms on one core.
#include "engine/image/q_image.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

using namespace Quarry_lib;

void BM_TextureFromRgb888(benchmark::State& state)
{
    constexpr int32_t kSide = 1024;
    qImage picture(kSide, kSide, 1, qImageFormat::RGB_888);
    uint8_t* pixels = picture.GetLevelPixels(0);
    uint32_t x = 54321;
    for (uint64_t i = 0; i < picture.GetLevelSize(0); ++i)
    {
        x = x * 214013u + 2531011u;
        pixels[i] = static_cast<uint8_t>(x >> 16);
    }
    for (auto _ : state)
    {
        std::unique_ptr<qImage> texture =
            picture.Convert(kSide, kSide, 11, qImageFormat::ARGB_8888, qImageFilter::Triangle,
                            qImageWindow::None, qImageDither::FloydSteinberg);
        benchmark::DoNotOptimize(texture.get());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_TextureFromRgb888)->Unit(benchmark::kMillisecond);

} // namespace
