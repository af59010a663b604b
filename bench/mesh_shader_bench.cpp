// Generating the text of one new mesh shader combination and compiling it on the software device, as the
// first draw of a new combination does. The budget is 5 ms.
#include "engine/render/qr_mesh_shader.h"
#include "platform/render/device.h"
#include "platform/render/shader_program.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
using namespace Quarry_lib;

void BM_MeshShaderGenerateAndCompile(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        // A different combination each time, as a cache miss would have.
        const int point = i % 3, dir = (i / 3) % 3, spot = (i / 9) % 3;
        const bool specular = (i / 27) % 2 != 0;
        ++i;
        int32_t palette = 0;
        const std::string vertex = MeshDrawShader::VertexShaderText(point, dir, spot, true, false, specular,
                                                                    false, false, 4, 1, &palette);
        const std::string pixel = MeshDrawShader::PixelShaderText(point, dir, spot, false);
        std::shared_ptr<const platform::render::ShaderProgram> vs, ps;
        std::string errors;
        // A refused text would time the generator alone.
        if (platform::render::Failed(platform::render::CompileShader(vertex, "main", "vs_2_0", vs, errors)) ||
            platform::render::Failed(platform::render::CompileShader(pixel, "main", "ps_2_0", ps, errors)))
        {
            state.SkipWithError(("a generated program did not compile: " + errors).c_str());
            break;
        }
        benchmark::DoNotOptimize(vs);
        benchmark::DoNotOptimize(ps);
    }
}
BENCHMARK(BM_MeshShaderGenerateAndCompile)->Unit(benchmark::kMillisecond);

} // namespace
