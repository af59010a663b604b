/*
 * Keeps a table of texture paths with hit counts and turns the counts into a preload choice.
 * LoadOrCreate has to succeed first, because lookups and additions are refused until it sets
 * m_loaded. AddTexture then normalises a path, finds or makes its entry and counts the use.
 * SortByHits orders the slots and writes the ranks, which IsPreloadable compares with the
 * threshold. BuildFile writes the same fixed-size little-endian records that LoadFromMemory reads.
 * Slot numbers shown to callers start at 1 and change whenever the table is sorted.
 */
#include "ui/runtime/ui_texgraph.h"

#include "engine/core/file_system.h"
#include "engine/core/whole_file.h"
#include "engine/core/system.h"
#include "ui/runtime/ui_hash.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
void IgnoreText(const char*) {}

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The search resumes at the cut, so a piece formed by joining the text on both sides of it stays:
// "A\FS\FS88" becomes "A\FS8". This is why a path must be normalised once and not again.
void EraseAll(std::string& text, const std::string& piece)
{
    // An empty piece would be found at the same place for ever and the loop would not end.
    if (piece.empty()) return;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for the negative values a
    // plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

// Starts as a function that does nothing, so Report can call the hook without a null check.
UIMessageHookFn g_UIMessageHook = IgnoreText;

// "  tex\fs8\wall.tga " becomes "TEX\WALL.TGA". Upper case comes first, so the folder names match
// however the path was typed. A null or blank path gives an empty string.
std::string cUI_TexGraph::Normalise(const char* path)
{
    std::string text = Upper(path != nullptr ? path : "");
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    EraseAll(text, Upper(GetSystem().platform.GetPlatformName(cPlatform::kCurrent)) + "\\");
    EraseAll(text, "\\FS8");
    EraseAll(text, "\\NONFS8");
    return text;
}

// Also drops the threshold to 0 and clears m_loaded, so LoadOrCreate and SetThreshold are both
// needed before the graph is useful again.
void cUI_TexGraph::Clear()
{
    m_loaded = 0;
    m_threshold = 0.0f;
    m_highest = 0.0f;
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_count = 0;
}

// Frees the entries, which invalidates every pointer handed out before. The threshold and m_loaded
// stay as they are.
void cUI_TexGraph::Init(int32_t capacity)
{
    m_slots.clear();
    m_capacity = capacity;
    m_count = 0;
}

// Fills an empty slot before growing the table, and gives null once m_capacity slots are in use.
// Each entry has its own allocation, so its address survives both growth of the vector and
// sorting.
cUI_TexGraphEntry* cUI_TexGraph::NewEntry()
{
    for (auto& slot : m_slots)
        if (!slot)
        {
            slot = std::make_unique<cUI_TexGraphEntry>();
            ++m_count;
            return slot.get();
        }
    if (static_cast<int32_t>(m_slots.size()) >= m_capacity) return nullptr;
    m_slots.push_back(std::make_unique<cUI_TexGraphEntry>());
    ++m_count;
    return m_slots.back().get();
}

const cUI_TexGraphEntry* cUI_TexGraph::GetEntry(int32_t slot) const
{
    return slot >= 1 && slot <= static_cast<int32_t>(m_slots.size())
               ? m_slots[static_cast<size_t>(slot - 1)].get()
               : nullptr;
}

int32_t cUI_TexGraph::Load(const char* path)
{
    std::FILE* file = cFileSystem::Open(path, "rb");
    if (file == nullptr) return 0;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (size_t n; (n = cFileSystem::Read(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    cFileSystem::Close(file);
    return LoadFromMemory(bytes.data(), bytes.size());
}

int32_t cUI_TexGraph::LoadFromMemory(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, "TXG\0", 4) != 0) return 0;
    // The count is bounded by the records the file holds before anything is made for them.
    const uint32_t count = ReadU32(bytes + 4);
    // A 300-byte file has room for (300 - 8) / 140 = 2 records, so a count of 3 is refused.
    // Dividing the size avoids the overflow that multiplying an untested count could cause.
    if (count > (size - kHeaderSize) / kRecordSize) return 0;
    // The 250 spare slots are for textures first met during this run. They also mean NewEntry
    // cannot answer null in the loop below.
    Init(static_cast<int32_t>(count) + 250);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = bytes + kHeaderSize + size_t{i} * kRecordSize;
        cUI_TexGraphEntry* entry = NewEntry();
        std::memcpy(entry->name, record, 127);
        // A stored name may fill all 127 bytes without a terminator, so one is set here. The
        // record holds no type, which leaves the entry's default.
        entry->name[127] = 0;
        entry->hits = ReadU32(record + 128);
        entry->width = static_cast<uint16_t>(record[132] | record[133] << 8);
        entry->height = static_cast<uint16_t>(record[134] | record[135] << 8);
        entry->depth = ReadU32(record + 136);
    }
    SortByHits();
    m_highest = static_cast<float>(GetHighestHits());
    return 1;
}

// A missing or rejected file is an error when create is 0; otherwise the graph starts empty with
// the default capacity.
int32_t cUI_TexGraph::LoadOrCreate(const char* path, int32_t create)
{
    if (path == nullptr || Load(path) == 0)
    {
        if (create == 0) return 0;
        Init(kDefaultCapacity);
    }
    m_loaded = 1;
    return 1;
}

std::vector<uint8_t> cUI_TexGraph::BuildFile()
{
    SortByHits();
    std::vector<uint8_t> out(kHeaderSize);
    std::memcpy(out.data(), "TXG\0", 4);
    uint32_t written = 0;
    for (const auto& slot : m_slots)
    {
        // Entries made by AddFixed carry 1000000 hits, above the 500000 limit, so they stay out of
        // the file and must be added again in each run.
        if (!slot || slot->hits > kSavedHitsLimit) continue;
        const size_t at = out.size();
        out.resize(at + kRecordSize, 0);
        std::memcpy(&out[at], slot->name, strnlen(slot->name, 127));
        PutU32(out, at + 128, slot->hits);
        out[at + 132] = static_cast<uint8_t>(slot->width);
        out[at + 133] = static_cast<uint8_t>(slot->width >> 8);
        out[at + 134] = static_cast<uint8_t>(slot->height);
        out[at + 135] = static_cast<uint8_t>(slot->height >> 8);
        PutU32(out, at + 136, slot->depth);
        ++written;
    }
    // The count is filled in last because skipped entries make it smaller than the number of
    // slots.
    PutU32(out, 4, written);
    return out;
}

int32_t cUI_TexGraph::Save(const char* path)
{
    const std::vector<uint8_t> bytes = BuildFile();
    return WriteGameFileWhole(path, bytes.data(), bytes.size());
}

cUI_TexGraphEntry* cUI_TexGraph::FindByPath(const char* path) const
{
    if (m_loaded == 0 || m_count == 0 || !FitsName(path)) return nullptr;
    return FindNormalised(Normalise(path));
}

bool cUI_TexGraph::FitsName(const char* path)
{
    // The strict comparison leaves room for the terminator: 127 characters fit, 128 do not.
    // AddTexture relies on this when it copies the key into the name.
    return path != nullptr && path[0] != 0 && std::strlen(path) < sizeof(cUI_TexGraphEntry::name);
}

cUI_TexGraphEntry* cUI_TexGraph::FindNormalised(const std::string& key) const
{
    const uint32_t hash = HashName(key.c_str());
    // A linear search. Names are compared in full only when the hashes agree, so a hash collision
    // cannot return the wrong entry.
    for (const auto& slot : m_slots)
        if (slot && HashName(slot->name) == hash && key == slot->name) return slot.get();
    return nullptr;
}

// Each call counts as one use, the first included. The type is stored only for a new entry, and
// ranks stay as they were until the next sort.
cUI_TexGraphEntry* cUI_TexGraph::AddTexture(const char* path, int32_t type)
{
    if (m_loaded == 0 || !FitsName(path)) return nullptr;
    const std::string key = Normalise(path);
    cUI_TexGraphEntry* entry = m_count != 0 ? FindNormalised(key) : nullptr;
    if (entry == nullptr)
    {
        entry = NewEntry();
        if (entry == nullptr) return nullptr;
        std::memcpy(entry->name, key.c_str(), key.size() + 1);
        entry->type = type;
    }
    ++entry->hits;
    return entry;
}

cUI_TexGraphEntry* cUI_TexGraph::AddFixed(const char* path, int32_t type)
{
    cUI_TexGraphEntry* entry = AddTexture(path, type);
    // Overwrites the count instead of adding to it, which puts the entry ahead of normally counted
    // textures in the sort below.
    if (entry != nullptr) entry->hits = kFixedHits;
    SortByHits();
    return entry;
}

void cUI_TexGraph::SortByHits()
{
    // Stable, so that equal counts keep their order from run to run.
    std::stable_sort(m_slots.begin(), m_slots.end(),
                     [](const auto& a, const auto& b) { return a && (!b || a->hits > b->hits); });
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i]) m_slots[i]->rank = static_cast<int32_t>(i + 1);
}

// With 200 entries and a threshold of 0.25, rank 49 gives 0.245 and passes, while rank 50 gives
// 0.25 and does not. The ranks must come from a recent SortByHits.
int32_t cUI_TexGraph::IsPreloadable(const cUI_TexGraphEntry& entry) const
{
    if (m_count == 0) return 1;
    return static_cast<float>(entry.rank) / static_cast<float>(m_count) < m_threshold ? 1 : 0;
}

std::vector<int32_t> cUI_TexGraph::CollectPreloadable(size_t capacity) const
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < m_slots.size() && out.size() < capacity; ++i)
        if (m_slots[i] && IsPreloadable(*m_slots[i])) out.push_back(static_cast<int32_t>(i + 1));
    return out;
}

void cUI_TexGraph::Report()
{
    SortByHits();
    const std::string rule(66, '>');
    const std::string ruleLine = rule + "\n";
    char line[400];
    g_UIMessageHook(ruleLine.c_str());
    std::snprintf(line, sizeof(line), ">>>> TexGraph Report - with [%d] Textures\n", m_count);
    g_UIMessageHook(line);
    g_UIMessageHook(ruleLine.c_str());
    for (const auto& slot : m_slots)
    {
        if (!slot) continue;
        std::snprintf(line, sizeof(line), "Hits [%d] - Texture [%s][%d] [whd = %dx%dx%d] - %s",
                      static_cast<int32_t>(slot->hits), slot->name, slot->rank, slot->width, slot->height,
                      static_cast<int32_t>(slot->depth),
                      IsPreloadable(*slot) ? "PRELOADABLE" : "NOT PRELOADABLE");
        g_UIMessageHook(line);
    }
    g_UIMessageHook(ruleLine.c_str());
    g_UIMessageHook(">>>>> End of Report\n");
    g_UIMessageHook(ruleLine.c_str());
}

// Looks at each slot instead of taking the first, since hits may have changed since the last sort.
uint32_t cUI_TexGraph::GetHighestHits() const
{
    uint32_t highest = 0;
    for (const auto& slot : m_slots)
        if (slot) highest = std::max(highest, slot->hits);
    return highest;
}
