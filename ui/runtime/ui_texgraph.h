// The texture usage graph: texture file names with hit counts, read at start-up from "TEXGPH.BIN", that
// decide which textures are decoded at start-up and kept for the whole run (the most used, up to a fraction
// of the table given by the preload threshold).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct cUI_TexGraphEntry
{
    char name[128] = {}; // the normalised path, at most 127 characters
    uint32_t hits = 0;
    int32_t rank = 0; // 1 for the most hits, after the last sort
    uint16_t width = 0, height = 0;
    uint32_t depth = 0;
    int32_t type = 8; // the element type it is preloaded as
};

class cUI_TexGraph
{
public:
    static constexpr uint32_t kRecordSize = 140;
    static constexpr uint32_t kHeaderSize = 8;
    static constexpr uint32_t kFixedHits = 1000000;
    static constexpr uint32_t kSavedHitsLimit = 500000;
    static constexpr int32_t kDefaultCapacity = 3000;

    virtual ~cUI_TexGraph() = default;
    virtual void Clear();

    // 1 when the file was read whole; a short, truncated or foreign file gives 0 and an empty graph.
    int32_t Load(const char* path);
    int32_t LoadFromMemory(const uint8_t* bytes, size_t size);
    int32_t LoadOrCreate(const char* path, int32_t create);
    int32_t Save(const char* path);
    // The file's bytes, as Save writes them (sorts the graph first).
    std::vector<uint8_t> BuildFile();

    cUI_TexGraphEntry* AddTexture(const char* path, int32_t type);
    cUI_TexGraphEntry* AddFixed(const char* path, int32_t type);
    cUI_TexGraphEntry* FindByPath(const char* path) const;
    void SortByHits();
    int32_t IsPreloadable(const cUI_TexGraphEntry& entry) const;
    // Slots of the preloadable entries in slot order, at most capacity of them.
    std::vector<int32_t> CollectPreloadable(size_t capacity) const;
    void Report();
    uint32_t GetHighestHits() const;

    // The upper-case path without blanks at its ends, the platform's folder and the "\FS8" and "\NONFS8"
    // folders.
    static std::string Normalise(const char* path);

    int32_t IsLoaded() const { return m_loaded; }
    int32_t GetCount() const { return m_count; }
    // Slots 1..highest; null for an empty one.
    const cUI_TexGraphEntry* GetEntry(int32_t slot) const;
    void SetThreshold(float threshold) { m_threshold = threshold; }
    float GetThreshold() const { return m_threshold; }

private:
    void Init(int32_t capacity);
    cUI_TexGraphEntry* NewEntry();
    // The path as given is neither empty nor 128 characters or longer (its normalised form is never longer).
    static bool FitsName(const char* path);
    // The entry of a path already normalised (normalising twice could fold away more than once).
    cUI_TexGraphEntry* FindNormalised(const std::string& key) const;

    std::vector<std::unique_ptr<cUI_TexGraphEntry>> m_slots; // slot s at s - 1
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_loaded = 0;
    float m_threshold = 0.0f;
    float m_highest = 0.0f;
};

// Where the graph's report lines go; the shell points it at its log.
using UIMessageHookFn = void (*)(const char* text);
extern UIMessageHookFn g_UIMessageHook;
