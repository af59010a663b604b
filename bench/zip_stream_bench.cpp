#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/zip_stream.h"

namespace
{
// A save block: records of small numbers and references with some noise, as the tables write them.
std::vector<uint8_t> SaveLikeBlock()
{
    std::vector<uint8_t> block(51199);
    uint32_t state = 54321;
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (i % 16 < 10) ? static_cast<uint8_t>(i / 288)
                                 : static_cast<uint8_t>((state = ParkMillerStep(state)) >> 9);
    return block;
}

// Blocks as a save job writes them: one stream for the job, a compression per block, each result released.
void BM_ZipCompressSaveBlock(benchmark::State& state)
{
    std::vector<uint8_t> block = SaveLikeBlock();
    cZipStream zip;
    zip.SetHeap(nullptr);
    for (auto _ : state)
    {
        uint32_t size = 0;
        uint8_t* packed = zip.Compress(block.data(), static_cast<uint32_t>(block.size()), nullptr, &size);
        benchmark::DoNotOptimize(packed);
        zip.FreeResult(packed);
    }
    zip.Release();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_ZipCompressSaveBlock);

// Blocks as a load job reads them: one stream for the job, each block inflated straight into the block
// buffer.
void BM_ZipDecompressSaveBlock(benchmark::State& state)
{
    std::vector<uint8_t> block = SaveLikeBlock();
    cZipStream packer;
    packer.SetHeap(nullptr);
    uint32_t packedSize = 0;
    uint8_t* packed =
        packer.Compress(block.data(), static_cast<uint32_t>(block.size()), nullptr, &packedSize);
    std::vector<uint8_t> out(block.size());
    cZipStream zip;
    zip.SetHeap(nullptr);
    for (auto _ : state)
    {
        uint32_t size = static_cast<uint32_t>(out.size());
        benchmark::DoNotOptimize(zip.Decompress(packed, packedSize, out.data(), &size));
    }
    zip.Release();
    packer.FreeResult(packed);
    packer.Release();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_ZipDecompressSaveBlock);
} // namespace
