// Pool heap against malloc/free for the record sizes the game keeps in pools:
// players 288 bytes and clubs 972 bytes (alignment 1), UI events 72 and UI messages 40 bytes (alignment 16).
#include "engine/core/pool_heap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t kRecords = 2000;

void RecordSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"size", "align"});
    b->Args({288, 1})->Args({972, 1})->Args({72, 16})->Args({40, 16});
}

// Replacement order for the churn runs: which live record goes next.
std::vector<std::uint32_t> ChurnOrder()
{
    std::mt19937 rng(54321);
    std::vector<std::uint32_t> order(4096);
    for (auto& index : order)
        index = rng() % kRecords;
    return order;
}

// Fill the table, then release every record in creation order (a table load and clear).
void BM_PoolFillDrain(benchmark::State& state)
{
    auto size = static_cast<std::uint32_t>(state.range(0));
    cPoolHeap pool;
    pool.Create(size, kRecords, "Bench", 10, static_cast<std::uint32_t>(state.range(1)));
    std::vector<void*> records(kRecords);
    for (auto _ : state)
    {
        for (auto& record : records)
            record = pool.Alloc(size);
        benchmark::DoNotOptimize(records.data());
        for (void* record : records)
            pool.Free(record);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_MallocFillDrain(benchmark::State& state)
{
    auto size = static_cast<std::size_t>(state.range(0));
    std::vector<void*> records(kRecords);
    for (auto _ : state)
    {
        for (auto& record : records)
            record = std::malloc(size);
        benchmark::DoNotOptimize(records.data());
        for (void* record : records)
            std::free(record);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// A full table where records are removed and created one at a time (retirements, youth intake).
void BM_PoolChurn(benchmark::State& state)
{
    auto size = static_cast<std::uint32_t>(state.range(0));
    cPoolHeap pool;
    pool.Create(size, kRecords, "Bench", 10, static_cast<std::uint32_t>(state.range(1)));
    std::vector<void*> records(kRecords);
    for (auto& record : records)
        record = pool.Alloc(size);
    const std::vector<std::uint32_t> order = ChurnOrder();
    std::size_t next = 0;
    for (auto _ : state)
    {
        std::uint32_t i = order[next++ & (order.size() - 1)];
        pool.Free(records[i]);
        records[i] = pool.Alloc(size);
        benchmark::DoNotOptimize(records[i]);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MallocChurn(benchmark::State& state)
{
    auto size = static_cast<std::size_t>(state.range(0));
    std::vector<void*> records(kRecords);
    for (auto& record : records)
        record = std::malloc(size);
    const std::vector<std::uint32_t> order = ChurnOrder();
    std::size_t next = 0;
    for (auto _ : state)
    {
        std::uint32_t i = order[next++ & (order.size() - 1)];
        std::free(records[i]);
        records[i] = std::malloc(size);
        benchmark::DoNotOptimize(records[i]);
    }
    for (void* record : records)
        std::free(record);
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(BM_PoolFillDrain)->Apply(RecordSizes);
BENCHMARK(BM_MallocFillDrain)->Apply(RecordSizes);
BENCHMARK(BM_PoolChurn)->Apply(RecordSizes);
BENCHMARK(BM_MallocChurn)->Apply(RecordSizes);
