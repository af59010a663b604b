// The working list of a statistics ranking: one entry per subject, in the order the subjects were first met.
#pragma once

#include <cstdint>
#include <unordered_map>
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

class cStatCollection
{
public:
    // The subject's entry with one more match; a new subject's entry is appended.
    RefValueEntry& AddMatch(const RecordRef& subject)
    {
        const uint32_t key = static_cast<uint32_t>(subject.kind) << 16 | subject.index;
        auto [it, added] = m_Index.try_emplace(key, m_Entries.size());
        if (added)
        {
            m_Entries.emplace_back();
            m_Entries.back().ref = subject;
        }
        RefValueEntry& entry = m_Entries[it->second];
        ++entry.values[kStatMatches];
        return entry;
    }

    std::vector<RefValueEntry>& Entries() { return m_Entries; }
    const std::vector<RefValueEntry>& Entries() const { return m_Entries; }

private:
    std::vector<RefValueEntry> m_Entries;
    std::unordered_map<uint32_t, size_t> m_Index; // subject -> entry
};
