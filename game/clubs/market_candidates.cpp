#include "game/clubs/market_candidates.h"

#include <algorithm>
#include <bit>

#include "game/people/players.h"
#include "game/people/positions.h"

namespace
{
// The bucket row of a position: 1..18 their own, 0 for any code that is not a position (which the
// compatibility table answers as it answers 0).
int32_t RowOf(int32_t position)
{
    return position >= 1 && position <= kPositionCount ? position : 0;
}
} // namespace

void cMarketCandidates::Clear()
{
    m_Built = false;
    m_Words = 0;
    m_Starts.clear();
    m_Players.clear();
}

void cMarketCandidates::Build(const cPlayers& players)
{
    static_assert(kPositions == kPositionCount + 1);
    struct Entry
    {
        uint16_t index;
        uint16_t bucket;
    };
    std::vector<Entry> entries;
    uint32_t highest = 0;
    entries.reserve(static_cast<size_t>(players.GetHighestIndex()) + 1);
    for (const cPlayer& p : players)
    {
        if (!p.IsActive() || p.IsBackground()) continue;
        const int32_t bucket = RowOf(p.GetPosition()) * (kMaxAbility + 1) + p.CalcAbility();
        entries.push_back({p.GetRef().index, static_cast<uint16_t>(bucket)});
        highest = std::max<uint32_t>(highest, p.GetRef().index);
    }
    // A counting sort keeps each bucket in table order.
    m_Starts.assign(kBuckets + 1, 0);
    for (const Entry& e : entries)
        ++m_Starts[e.bucket + 1u];
    for (int32_t b = 0; b < kBuckets; ++b)
        m_Starts[b + 1u] += m_Starts[static_cast<size_t>(b)];
    m_Players.resize(entries.size());
    std::vector<uint32_t> next(m_Starts.begin(), m_Starts.end() - 1);
    for (const Entry& e : entries)
        m_Players[next[e.bucket]++] = e.index;
    m_Words = highest / 64 + 1;
    m_Built = true;
}

void cMarketCandidates::Collect(int32_t wantedPosition, float minCompatibility, int32_t lo, int32_t hi,
                                std::vector<uint16_t>& out) const
{
    out.clear();
    lo = std::max(lo, 0);
    hi = std::min(hi, kMaxAbility);
    if (!m_Built || lo > hi) return;
    // Marked in a bit set and read back in index order: cheaper than sorting the rows' runs together.
    std::vector<uint64_t> marks(m_Words, 0);
    for (int32_t row = 0; row < kPositions; ++row)
    {
        if (GetPositionCompatibility(row, wantedPosition) < minCompatibility) continue;
        const size_t base = static_cast<size_t>(row) * (kMaxAbility + 1);
        for (uint32_t at = m_Starts[base + static_cast<size_t>(lo)]; at < m_Starts[base + static_cast<size_t>(hi) + 1];
             ++at)
            marks[m_Players[at] >> 6] |= uint64_t{1} << (m_Players[at] & 63);
    }
    for (size_t word = 0; word < marks.size(); ++word)
        for (uint64_t bits = marks[word]; bits; bits &= bits - 1)
            out.push_back(static_cast<uint16_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
}
