// The players the computer clubs' transfer and loan searches may look at, bucketed by position and ability:
// a search visits only the band it wants instead of every record of the players table.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/people/positions.h"

class cPlayers;

class cMarketCandidates
{
public:
    static constexpr int32_t kMaxAbility = 99;

    // Every active player who is not a background player, from the table as it stands. A search re-checks
    // each player it is given, so the buckets only have to hold every player who could pass: they are
    // taken once a pass of the clubs' day, while abilities, positions and who plays stand still.
    void Build(const cPlayers& players);
    // Notes the present club of every held player whose club link changed since the build or the last
    // catch-up, so a search leaves out the players of thin sellers however many moves the pass has seen.
    void CatchUpClubs(const cPlayers& players);
    void Clear();
    bool IsBuilt() const { return m_Built; }

    // The indexes of the players whose position is compatible enough with the wanted one and whose ability
    // lies in lo..hi, ascending: the order a walk of the table would meet them in.
    void Collect(int32_t wantedPosition, float minCompatibility, int32_t lo, int32_t hi,
                 std::vector<uint16_t>& out) const
    {
        CollectExcept(wantedPosition, minCompatibility, lo, hi, out, [](uint16_t) { return false; });
    }
    // As Collect, leaving out the players whose club (its index, 0 for none) the test answers true for. The
    // clubs are those of the build: once any club link has changed since, nobody is left out.
    template <class LeaveOutClub>
    void CollectExcept(int32_t wantedPosition, float minCompatibility, int32_t lo, int32_t hi,
                       std::vector<uint16_t>& out, LeaveOutClub leaveOut) const
    {
        out.clear();
        VisitExcept(wantedPosition, minCompatibility, lo, hi, leaveOut,
                    [&](uint16_t index) { out.push_back(index); });
    }
    // As CollectExcept, handing each index to the visit instead of a list. The visit must not start another
    // search of these buckets: the marks it reads back are the buckets' own.
    template <class LeaveOutClub, class Visit>
    void VisitExcept(int32_t wantedPosition, float minCompatibility, int32_t lo, int32_t hi, LeaveOutClub leaveOut,
                     Visit visit) const;

private:
    // The 18 positions and a row for any other code.
    static constexpr int32_t kPositions = 19;
    static constexpr int32_t kBuckets = kPositions * (kMaxAbility + 1);

    bool ClubsHold() const;

    bool m_Built = false;
    // Words of a bit set over the highest player index held.
    size_t m_Words = 0;
    // Bucket b holds m_Players[m_Starts[b] .. m_Starts[b + 1]), b = row * 100 + ability; m_Clubs beside it
    // the club index of each, as the club links stood at the build (stamp m_ClubLinks).
    std::vector<uint32_t> m_Starts;
    std::vector<uint16_t> m_Players;
    std::vector<uint16_t> m_Clubs;
    uint32_t m_ClubLinks = 0;
    // Per player index, where the player sits in m_Players (kNotHeld for none): the catch-up's way in, made
    // by the first catch-up after a build.
    static constexpr uint32_t kNotHeld = UINT32_MAX;
    std::vector<uint32_t> m_Held;
    // The build's scratch, kept between days so the daily build allocates nothing.
    struct Entry
    {
        uint16_t index;
        uint16_t bucket;
        uint16_t club;
    };
    std::vector<Entry> m_Entries;
    std::vector<uint32_t> m_Next;
    // A search's marks, m_Words long once built: every word is left at zero as it is read back.
    mutable std::vector<uint64_t> m_Marks;
};

template <class LeaveOutClub, class Visit>
void cMarketCandidates::VisitExcept(int32_t wantedPosition, float minCompatibility, int32_t lo, int32_t hi,
                                    LeaveOutClub leaveOut, Visit visit) const
{
    lo = lo < 0 ? 0 : lo;
    hi = hi > kMaxAbility ? kMaxAbility : hi;
    if (!m_Built || lo > hi) return;
    const bool byClub = ClubsHold();
    // Marked in a bit set and read back in index order: cheaper than sorting the rows' runs together.
    uint64_t* marks = m_Marks.data();
    for (int32_t row = 0; row < kPositions; ++row)
    {
        if (GetPositionCompatibility(row, wantedPosition) < minCompatibility) continue;
        const size_t base = static_cast<size_t>(row) * (kMaxAbility + 1);
        const uint32_t end = m_Starts[base + static_cast<size_t>(hi) + 1];
        for (uint32_t at = m_Starts[base + static_cast<size_t>(lo)]; at < end; ++at)
            if (!byClub || !leaveOut(m_Clubs[at]))
                marks[m_Players[at] >> 6] |= uint64_t{1} << (m_Players[at] & 63);
    }
    for (size_t word = 0; word < m_Words; ++word)
    {
        uint64_t bits = marks[word];
        if (!bits) continue;
        marks[word] = 0;
        for (; bits; bits &= bits - 1)
            visit(static_cast<uint16_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
    }
}
