// The engine's own file formats: r2 tagged trees, string tables, character maps, IFF chunk files and zlib
// blocks.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/char_maps.h"
#include "engine/core/r2_file.h"
#include "engine/core/r2_node.h"
#include "engine/core/string_table.h"
#include "engine/core/wad_system.h"
#include "engine/core/zip_stream.h"
#include "harness/fuzz_support.h"
#include "quarry/io/q_iff.h"

namespace fuzz
{
namespace
{
// The first four bytes (little-endian) split the rest in two; a length past the end takes all of it.
struct Split
{
    const uint8_t* first;
    size_t firstSize;
    const uint8_t* second;
    size_t secondSize;
};
Split SplitInput(const uint8_t* data, size_t size)
{
    if (size < 4) return {data, 0, data, 0};
    const uint32_t n = uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) |
                       (uint32_t(data[3]) << 24);
    const size_t first = std::min<size_t>(n, size - 4);
    return {data + 4, first, data + 4 + first, size - 4 - first};
}

// Reads the whole text of a key the way the settings readers do.
void ReadKey(const cR2Node& key)
{
    int32_t i = 0;
    float f = 0;
    uint32_t d = 0;
    char text[256];
    key.GetInt(i, 0);
    key.GetFloat(f, 0);
    key.GetData(d, 0);
    key.GetString(text, sizeof text, "");
    if (const char* name = key.GetName()) (void)std::strlen(name);
}

class MemoryStream : public Quarry_lib::qIOStream
{
public:
    MemoryStream(const uint8_t* data, size_t size) : m_data(data), m_size(uint32_t(std::min<size_t>(size, 1u << 30)))
    {
    }
    bool IsReadable() override { return true; }
    bool IsWritable() override { return false; }
    uint32_t Read(void* buffer, uint32_t count) override
    {
        const uint32_t n = std::min(count, m_size - m_position);
        if (n) std::memcpy(buffer, m_data + m_position, n);
        m_position += n;
        return n;
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t Seek(int32_t offset, int32_t origin) override
    {
        const int64_t base = origin == kSeekStart ? 0 : origin == kSeekCurrent ? m_position : m_size;
        m_position = uint32_t(std::clamp<int64_t>(base + offset, 0, m_size));
        return m_position;
    }
    uint32_t Tell() override { return m_position; }
    uint32_t Length() override { return m_size; }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_position = 0;
};

// Reads every chunk's data and walks into every group, as a reader that understands nothing of it would.
void WalkIff(Quarry_lib::qIFFContext& context, int depth, size_t& budget)
{
    using namespace Quarry_lib;
    uint8_t buffer[512];
    while (budget > 0 && qIFF_NextChunk(&context) == qIFF_OK)
    {
        --budget;
        if (context.groupType != 0 && depth < 16)
        {
            qIFFContext child;
            if (qIFF_EnterGroup(&context, &child) == qIFF_OK)
            {
                WalkIff(child, depth + 1, budget);
                qIFF_LeaveGroup(&context, &child);
            }
            continue;
        }
        while (budget > 0 && context.chunkRead < context.chunkSize)
        {
            --budget;
            const uint32_t n = std::min<uint32_t>(sizeof buffer, context.chunkSize - context.chunkRead);
            if (qIFF_Read(&context, buffer, n) != qIFF_OK) break;
        }
        // One byte past the chunk must be refused, not read.
        if (qIFF_Read(&context, buffer, 1) == qIFF_OK && context.chunkRead > context.chunkSize) std::abort();
    }
}
} // namespace

std::vector<std::pair<const uint8_t*, size_t>> SplitPieces(const uint8_t* data, size_t size, int count)
{
    std::vector<std::pair<const uint8_t*, size_t>> pieces;
    for (int i = 1; i < count; ++i)
    {
        const Split split = SplitInput(data, size);
        pieces.emplace_back(split.first, split.firstSize);
        data = split.second;
        size = split.secondSize;
    }
    pieces.emplace_back(data, size);
    return pieces;
}

void FeedR2(const uint8_t* data, size_t size)
{
    cR2File file;
    file.Reserve(4096, 4096, 4096);
    // An exact-size copy, so a read past the image is a sanitizer report.
    std::vector<uint8_t> image(data, data + size);
    if (!file.LoadFromMemory(image.data(), uint32_t(image.size()), "fuzz.r2")) return;

    // Every walk must end within as many steps as the tree has bytes.
    const int limit = int(size) + 2;
    cR2Node cursor;
    cursor.SetFile(&file);
    for (int steps = 0; !cursor.GetEnd(); ++steps)
    {
        if (steps > limit) std::abort();
        file.GetNodeStream()->NextNode(cursor);
        if (cursor.GetNode()) ReadKey(cursor);
    }
    cR2Node groups;
    groups.SetFile(&file);
    for (int steps = 0; !groups.GetEnd(); ++steps)
    {
        if (steps > limit) std::abort();
        file.GetNodeStream()->NextGroup(groups);
    }

    // The settings readers' walk: each group at the top level, its keys found by name.
    cR2Iterator root, group;
    root.SetFile(&file);
    root.Rewind();
    cR2Node key;
    key.SetFile(&file);
    root.FindChild("title", key);
    ReadKey(key);
    root.Start(cR2Iterator::kStartChildGroup, group, nullptr);
    for (int steps = 0; group.IsValid(); ++steps)
    {
        if (steps > limit) std::abort();
        if (group.FindChild("width", key)) ReadKey(key);
        cR2Iterator next;
        group.Start(cR2Iterator::kStartNextSibling, next, nullptr);
        if (next.GetNode() == group.GetNode()) break;
        group = next;
    }
}

void FeedArchive(const uint8_t* data, size_t size)
{
    UseFileSystemRoot();
    const auto pieces = SplitPieces(data, size, 4);
    const char* names[] = {"LIBRARY/PCWOR.R2", "LIBRARY/PCWOR.R2F", "LIBRARY/PCENG.R2", "LIBRARY/PCENG.R2F"};
    for (int i = 0; i < 4; ++i)
        WriteScratchFile(names[i], pieces[size_t(i)].first, pieces[size_t(i)].second);
    const std::string root = GamePath(ScratchFolder());
    cWadSystem* wad = cWadSystem::Get();
    wad->Reset();
    if (wad->Open(1, 1, (root + "\\LIBRARY\\").c_str(), (root + "\\NOTHING\\").c_str()))
    {
        // The fixture archive's two files, and one it does not hold.
        for (const char* path : {"Menus\\Main.pag", "assets\\p_string.sin", "assets\\none.bin"})
        {
            uint8_t* bytes = LoadAssetFile(path, nullptr, nullptr, 1);
            const uint32_t length = wad->GetLastSize();
            if (bytes && length) (void)*static_cast<volatile uint8_t*>(bytes + length - 1);
            delete[] bytes;
        }
        wad->ReopenLocale(1);
    }
    wad->Reset();
}

void FeedStringTable(const uint8_t* data, size_t size)
{
    UseFileSystemRoot();
    const Split parts = SplitInput(data, size);
    const std::string texts = WriteScratchFile("ASSETS/FUZZ.SIN", parts.first, parts.firstSize);
    WriteScratchFile("ASSETS/FUZZ.SOF", parts.second, parts.secondSize);
    cStringTable table;
    table.Load(GamePath(texts).c_str());
    for (int i = -1; i <= table.GetCount(); ++i)
        (void)std::strlen(table.GetString(i));
    for (int kind = 0; kind < 7; ++kind)
        if (const char* text = table.GetFixedString(kind)) (void)std::strlen(text);
}

void FeedCharMap(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image(data, data + size);
    cCharMaps maps;
    // Both code pages, so the casing below goes through the map whatever the language.
    maps.GetMap(1).Parse(image.data(), image.size());
    maps.GetMap(2).Parse(image.data(), image.size());
    char text[256];
    for (int i = 0; i < 255; ++i)
        text[i] = char(i + 1);
    text[255] = 0;
    maps.MapUpper(text);
    for (int i = 0; i < 255; ++i)
        text[i] = char(i + 1);
    maps.MapLower(text);
}

void FeedIff(const uint8_t* data, size_t size)
{
    MemoryStream stream(data, size);
    Quarry_lib::qIFFContext top;
    if (Quarry_lib::qIFF_Init(&top, &stream) != 0) return;
    // Each step consumes input or ends a level; more steps than bytes is a hang.
    size_t budget = 4 * size + 64;
    WalkIff(top, 0, budget);
    if (budget == 0) std::abort();
}

void FeedZip(const uint8_t* data, size_t size)
{
    // zlib's own limit of a block, and the save stream's block size as an expected size.
    const std::vector<uint8_t> input(data, data + std::min<size_t>(size, cZipStream::kWorkBufferSize));
    const uint32_t length = uint32_t(input.size());
    cZipStream zip;
    zip.SetHeap(nullptr);

    uint32_t any = 0;
    if (uint8_t* out = zip.Decompress(input.data(), length, nullptr, &any)) zip.FreeResult(out);

    std::vector<uint8_t> small(51200);
    uint32_t bounded = uint32_t(small.size());
    zip.Decompress(input.data(), length, small.data(), &bounded);

    // Whatever is packed unpacks to itself.
    uint32_t packedSize = 0;
    uint8_t* packed = zip.Compress(input.data(), length, nullptr, &packedSize);
    if (packed)
    {
        std::vector<uint8_t> back(length + 1);
        uint32_t backSize = uint32_t(back.size());
        const uint8_t* out = zip.Decompress(packed, packedSize, back.data(), &backSize);
        if (length > 0 && (!out || backSize != length || std::memcmp(back.data(), input.data(), length) != 0))
            std::abort();
        zip.FreeResult(packed);
    }
    zip.Release();
}

} // namespace fuzz
