// Compressing a key-frame animation into splines: 10 seconds of keys at 60 a second, a walk that moves, turns
// and breathes in scale, at the engine's own rate and tolerance. The target is at most 20 ms on one core.
#include "engine/core/q_log.h"
#include "engine/scene/animation.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Quarry_lib;

namespace
{

// The compressor reports every run; the benchmark keeps its output to itself.
class QuietLog : public qLogListener
{
public:
    void Output(const char*) override {}
};

void BuildWalk(qSimpleAnimation& keys)
{
    for (int i = 0; i <= 600; ++i)
    {
        const float t = static_cast<float>(i) / 60.0f;
        qmMatrix44& m = keys.InsertKey(t)->transform;
        const float angle = 0.6f * std::sin(0.7f * t);
        qmQuaternion_ToRotation({0.0f, std::sin(0.5f * angle), 0.0f, std::cos(0.5f * angle)}, m);
        const float scale = 1.0f + 0.1f * std::sin(3.0f * t);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m(r, c) *= scale;
        m(3, 0) = 1.5f * t;
        m(3, 1) = 0.2f * std::fabs(std::sin(4.0f * t));
        m(3, 2) = std::sin(0.9f * t);
    }
}

void BM_CompressTenSecondWalk(benchmark::State& state)
{
    QuietLog quiet;
    qLog_Get().AddListener(&quiet);
    qSimpleAnimation keys;
    BuildWalk(keys);
    for (auto _ : state)
    {
        qSplineAnimation spline;
        benchmark::DoNotOptimize(spline.Compress(keys, kqAnimationSampleRate, kqAnimationTolerance));
        state.counters["segments"] = static_cast<double>(spline.m_translation.Count() +
                                                         spline.m_rotation.Count() + spline.m_scale.Count());
    }
    qLog_Get().RemoveListener(&quiet);
}
BENCHMARK(BM_CompressTenSecondWalk)->Unit(benchmark::kMillisecond);

} // namespace
