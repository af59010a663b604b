// Cost of resolving a game path: written as on disk (one stat) against written in another case (a folder scan
// per segment).
#include "platform/path_resolver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

class AssetTree
{
public:
    AssetTree()
    {
        char pattern[] = "/tmp/tolvane_bench_XXXXXX";
        m_root = mkdtemp(pattern);
        // A folder of a realistic size, so the scan has entries to walk.
        std::filesystem::create_directories(m_root / "Assets/Textures/Kits");
        for (int i = 0; i < 400; ++i)
        {
            std::string name = std::to_string(i);
            name.insert(0, 1, 'k');
            name.append(".png");
            std::ofstream(m_root / "Assets/Textures/Kits" / name) << "x";
        }
        platform::SetPathRoot(m_root.string());
    }
    ~AssetTree()
    {
        platform::SetPathRoot("");
        std::filesystem::remove_all(m_root);
    }

private:
    std::filesystem::path m_root;
};

void BM_ResolveExactCase(benchmark::State& state)
{
    AssetTree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::ResolvePath("Assets\\Textures\\Kits\\k123.png", platform::PathUse::Read));
}
BENCHMARK(BM_ResolveExactCase);

void BM_ResolveOtherCase(benchmark::State& state)
{
    AssetTree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::ResolvePath("ASSETS\\TEXTURES\\KITS\\K123.PNG", platform::PathUse::Read));
}
BENCHMARK(BM_ResolveOtherCase);

} // namespace
