// Key lookups in an r2 tree (the settings-reading pattern) and asset path normalisation.
#include "engine/core/r2_file.h"
#include "engine/core/r2_node.h"
#include "engine/core/wad_system.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Builds a small r2 tree image in memory, loads it and times looking up every key by name, once in
// the order the keys are stored and once backwards. Names and nodes are written to separate
// buffers, since nodes refer to names by offset, and are joined behind a header at the end. A
// separate benchmark times the normalising of one asset path.
void Put(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

std::string KeyName(int i)
{
    std::string name = "k"; // built in two steps: "k" + to_string trips a false -Wrestrict in g++ 12
    name += std::to_string(i);
    return name;
}

// root { k0 = 0 ... k<n-1> = n-1 }
std::vector<uint8_t> FlatTree(int keys)
{
    std::vector<uint8_t> names, nodes;
    auto name = [&](const std::string& text)
    {
        // The offset is taken before anything is appended, so it points at the entry's hash. An
        // entry is hash, length, text and a closing zero: "k12" takes 4 + 4 + 3 + 1 = 12 bytes.
        const uint32_t at = uint32_t(names.size());
        Put(names, uint32_t(R2HashKey(text.c_str())));
        Put(names, uint32_t(text.size()));
        names.insert(names.end(), text.begin(), text.end());
        names.push_back(0);
        return at;
    };
    auto node = [&](uint32_t size, uint32_t nameAt, uint32_t flags)
    {
        Put(nodes, size);
        Put(nodes, nameAt);
        Put(nodes, flags);
    };
    const uint32_t root = name("root");
    // The group's size spans its own 12 bytes, 16 for each key and the 12 of its end node: 280 for
    // 16 keys. The end-of-tree node lies outside it.
    node(uint32_t(12 + 16 * keys + 12), root, kR2KindGroupStart | kR2TypeNone);
    for (int i = 0; i < keys; ++i)
    {
        // 16 is the three header words plus the integer that follows.
        node(16, name(KeyName(i)), kR2KindValue | kR2TypeInt);
        Put(nodes, uint32_t(i));
    }
    node(12, root, kR2KindGroupEnd | kR2TypeNone);
    node(12, root, kR2KindEndOfTree | kR2TypeNone);
    std::vector<uint8_t> image;
    // Five words make the 20-byte header, so the names start at 20 and the nodes right after them;
    // the last word is the size of the whole image.
    for (uint32_t w : {0u, 20u, uint32_t(20 + names.size()), uint32_t(20 + names.size()),
                       uint32_t(20 + names.size() + nodes.size())})
        Put(image, w);
    image.insert(image.end(), names.begin(), names.end());
    image.insert(image.end(), nodes.begin(), nodes.end());
    return image;
}

void ReadAllKeys(benchmark::State& state, bool inFileOrder)
{
    const int keys = int(state.range(0));
    const std::vector<uint8_t> image = FlatTree(keys);
    cR2File file;
    file.Reserve(1 << 20, 1 << 20, 1 << 10);
    file.LoadFromMemory(image.data(), uint32_t(image.size()));
    std::vector<std::string> order;
    // The key names are built before the timing starts. Backwards with 16 keys, the order runs
    // from k15 to k0.
    for (int i = 0; i < keys; ++i)
        order.push_back(KeyName(inFileOrder ? i : keys - 1 - i));
    cR2Iterator root;
    cR2Node key;
    root.SetFile(&file);
    key.SetFile(&file);
    for (auto _ : state)
    {
        // Rewound once per pass and not per key, so whatever position the iterator keeps between
        // lookups is part of what is timed.
        root.Rewind();
        int32_t sum = 0, v = 0;
        for (const std::string& k : order)
        {
            root.FindChild(k.c_str(), key);
            sum += key.GetInt(v, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keys);
}

void BM_R2ReadKeysInFileOrder(benchmark::State& state)
{
    ReadAllKeys(state, true);
}
void BM_R2ReadKeysInReverseOrder(benchmark::State& state)
{
    ReadAllKeys(state, false);
}
BENCHMARK(BM_R2ReadKeysInFileOrder)->Arg(16)->Arg(256);
BENCHMARK(BM_R2ReadKeysInReverseOrder)->Arg(16)->Arg(256);

void BM_NormaliseAssetPath(benchmark::State& state)
{
    char out[cWadSystem::kMaxPath];
    // The path has a leading dot, backslashes, a doubled separator and mixed case, all in one
    // call.
    for (auto _ : state)
        benchmark::DoNotOptimize(NormaliseAssetPath(".\\ASSETS\\English\\Textures\\\\KITS\\K1.PNG", out));
}
BENCHMARK(BM_NormaliseAssetPath);
} // namespace
