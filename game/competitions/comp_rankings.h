// The working list of a statistics ranking: one entry per subject, in the order the subjects were first met.
#pragma once

#include <cstdint>
#include <vector>

#include "game/competitions/ref_value_list.h"
#include "game/world/record_ref.h"

// Statistics types and windows every ranking caller names.
enum eStatType : int32_t
{
    kStatPlayers = 4,
    kStatYoungPlayers = 5,
    kStatManagers = 6,
    kStatTeamOfSeason = 7,
    kStatScorers = 8,
    kStatRegularPlayers = 9,
    kStatHomeAttendance = 10,
    kStatClubDiscipline = 11,
    kStatPlayerDiscipline = 12,
    kStatNone = 14,
};
enum eStatWindow : int32_t
{
    kWindowWeek = 0,
    kWindowMonth = 1,
    kWindowSeason = 2,
};

// The four values of a statistics entry.
enum eStatValue : int32_t
{
    kStatMatches = 0,
    kStatValue1 = 1,
    kStatValue2 = 2,
    kStatValue3 = 3,
};

// The most rankings one walk of the fixtures collects together.
constexpr int32_t kMaxRankedTogether = 6;

class cStatCollection
{
public:
    // The subject's entry with one more match; a new subject's entry is appended.
    RefValueEntry& AddMatch(const RecordRef& subject)
    {
        const uint32_t key = static_cast<uint32_t>(subject.kind) << 16 | subject.index;
        if (m_Entries.size() * 2 >= m_Slots.size()) Grow();
        Slot* slot = Find(key);
        if (slot->entry == 0)
        {
            m_Entries.emplace_back();
            m_Entries.back().ref = subject;
            *slot = {key, static_cast<uint32_t>(m_Entries.size())};
        }
        RefValueEntry& entry = m_Entries[slot->entry - 1];
        ++entry.values[kStatMatches];
        return entry;
    }

    std::vector<RefValueEntry>& Entries() { return m_Entries; }
    const std::vector<RefValueEntry>& Entries() const { return m_Entries; }

private:
    // An open-addressed index, subject -> entry number from 1 (0 a free slot): a collection takes every
    // player of a competition's fixtures, one lookup per player and match.
    struct Slot
    {
        uint32_t key = 0;
        uint32_t entry = 0;
    };
    Slot* Find(uint32_t key)
    {
        const size_t mask = m_Slots.size() - 1;
        for (size_t at = (key * 0x9E3779B1u) >> 8 & mask;; at = (at + 1) & mask)
            if (m_Slots[at].entry == 0 || m_Slots[at].key == key) return &m_Slots[at];
    }
    void Grow()
    {
        std::vector<Slot> old(m_Slots.empty() ? 64 : m_Slots.size() * 2);
        old.swap(m_Slots);
        for (const Slot& s : old)
            if (s.entry != 0) *Find(s.key) = s;
    }

    std::vector<RefValueEntry> m_Entries;
    std::vector<Slot> m_Slots;
};
