// The match-statistics library ("PLRLIB"): a global dictionary of distinct per-match count patterns (shots,
// shots on target, fouls, saves, offsides). A line-up entry keeps an index into it; equal patterns share one
// item. Items 0 to 31 are reserved and never matched; items are never removed.
#pragma once

#include <cstdint>
#include <unordered_map>

class cSaveStream;

struct MatchStatsItem
{
    uint32_t shots = 0;
    uint32_t onTarget = 0;
    uint32_t fouls = 0;
    uint32_t saves = 0;
    uint32_t offsides = 0;
};

class cMatchStatsLibrary
{
public:
    static constexpr uint32_t kCapacity = 2000;
    static constexpr uint32_t kReserved = 32;
    static constexpr const char* kChunkTag = "PLRLIB";

    // The length lives with the game's global values, which save it as well.
    explicit cMatchStatsLibrary(uint32_t& length) : m_length(length) {}

    void Clear();
    uint32_t GetLength() const { return m_length; }
    uint32_t GetItemWord(uint32_t index) const { return index < kCapacity ? m_items[index] : 0; }
    // The item's counts; an index beyond the length reads zero counts.
    MatchStatsItem GetItem(uint32_t index) const;

    // The index of the pattern, appended when new and there is room; with a full table the nearest item at
    // or above the pattern's key, or 32 when none is.
    uint32_t Intern(uint32_t shots, uint32_t onTarget, uint32_t fouls, uint32_t saves, uint32_t offsides);

    int32_t SaveChunk(cSaveStream& stream);
    // Refuses a count beyond 2000 (error 18) and leaves the table as it was.
    int32_t LoadChunk(cSaveStream& stream);

private:
    static uint32_t KeyOf(uint32_t item);
    // Notes the items from where the index stops up to the length (all afresh when the length has fallen
    // below it: the length is the game's global value and may be set from outside).
    void ExtendIndex(uint32_t length);

    uint32_t& m_length;
    uint32_t m_items[kCapacity] = {};
    // The first item of each key from 32 up to m_indexed, so that a stored pattern is found without walking
    // the items (the match simulator interns a pattern per player per match). Items only change here, and
    // Clear and LoadChunk forget it; it is never saved.
    std::unordered_map<uint32_t, uint16_t> m_firstOfKey;
    uint32_t m_indexed = 0;
};
