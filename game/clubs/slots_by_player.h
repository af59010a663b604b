#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"

// Which slots of a market's fixed list may hold a player's entries, so a question about one player reads a
// few slots instead of all of them. A slot is noted for a player whenever the list gives it his entry (a new
// entry, a loaded one); entries are withdrawn, ended or parked in place without the index's knowing, so a
// question re-reads every slot it names, in slot order, and forgets those since given to someone else. It is
// never saved: a load notes the slots afresh.
template <class Entry> class cSlotsByPlayer
{
public:
    // Every slot as the list holds it now.
    void Rebuild(const std::vector<Entry>& slots) const
    {
        m_ByPlayer.clear();
        m_Stale = false;
        for (size_t slot = 0; slot < slots.size(); ++slot)
            if (slots[slot].GetPlayer().kind != 0) Note(slots, &slots[slot]);
    }
    // The slot now holds an entry for its player.
    void Note(const std::vector<Entry>& slots, const Entry* entry) const
    {
        const size_t slot = static_cast<size_t>(entry - slots.data());
        const uint16_t player = entry->GetPlayer().index;
        if (m_ByPlayer.size() <= player) m_ByPlayer.resize(static_cast<size_t>(player) + 1);
        std::vector<uint16_t>& noted = m_ByPlayer[player];
        const auto at = std::lower_bound(noted.begin(), noted.end(), slot);
        if (at == noted.end() || *at != slot) noted.insert(at, static_cast<uint16_t>(slot));
    }
    // Slots were handed out for changing by hand: the next question notes them all again.
    void MarkStale() { m_Stale = true; }
    // False when no slot is noted for the player, so no question about him can find an entry: the market's
    // searches ask this of thousands of players a day, nearly all of them without one. A stale index
    // cannot tell and answers true.
    bool MayHold(const RecordRef& player) const
    {
        return m_Stale || (player.index < m_ByPlayer.size() && !m_ByPlayer[player.index].empty());
    }

    // What FindInSlots answers for the test "holds the player's entry and passes": the first such slot after
    // `after` (from the first without one), none past the end or for an `after` that is not one of the slots.
    template <class Test>
    Entry* Find(const std::vector<Entry>& slots, const RecordRef& player, const Entry* after, Test test) const
    {
        if (m_Stale) Rebuild(slots);
        size_t from = 0;
        if (after)
        {
            if (after < slots.data() || after >= slots.data() + slots.size()) return nullptr;
            from = static_cast<size_t>(after - slots.data()) + 1;
        }
        if (player.index >= m_ByPlayer.size()) return nullptr;
        // The row is sorted, so the walk starts at the first slot it may answer with (the ones before it are
        // pruned by the questions that read them). The row is looked up afresh at every step: a test may note
        // slots for other players.
        const std::vector<uint16_t>& row = m_ByPlayer[player.index];
        for (size_t i = static_cast<size_t>(std::lower_bound(row.begin(), row.end(), from) - row.begin());
             player.index < m_ByPlayer.size() && i < m_ByPlayer[player.index].size();)
        {
            std::vector<uint16_t>& noted = m_ByPlayer[player.index];
            const size_t slot = noted[i];
            const Entry& entry = slots[slot];
            if (entry.GetPlayer().index != player.index)
            {
                noted.erase(noted.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (slot >= from && entry.GetPlayer() == player && test(entry)) return const_cast<Entry*>(&entry);
            ++i;
        }
        return nullptr;
    }

private:
    // A question prunes and a stale index rebuilds itself, whoever asks: the index is a cache of the slots.
    mutable std::vector<std::vector<uint16_t>> m_ByPlayer;
    mutable bool m_Stale = false;
};
