#include "game/clubs/market_candidates.h"

#include <algorithm>

#include "game/people/players.h"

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
    m_Clubs.clear();
}

bool cMarketCandidates::ClubsHold() const
{
    return m_ClubLinks == GetClubLinkStamp();
}

void cMarketCandidates::Build(const cPlayers& players)
{
    static_assert(kPositions == kPositionCount + 1);
    struct Entry
    {
        uint16_t index;
        uint16_t bucket;
        uint16_t club;
    };
    std::vector<Entry> entries;
    uint32_t highest = 0;
    entries.reserve(static_cast<size_t>(players.GetHighestIndex()) + 1);
    for (const cPlayer& p : players)
    {
        if (!p.IsActive() || p.IsBackground()) continue;
        const int32_t bucket = RowOf(p.GetPosition()) * (kMaxAbility + 1) + p.CalcAbility();
        const RecordRef club = p.cPerson::GetClubRef();
        entries.push_back({p.GetRef().index, static_cast<uint16_t>(bucket),
                           club.IsOfKind(kKindClub) ? club.index : uint16_t{0}});
        highest = std::max<uint32_t>(highest, p.GetRef().index);
    }
    // A counting sort keeps each bucket in table order.
    m_Starts.assign(kBuckets + 1, 0);
    for (const Entry& e : entries)
        ++m_Starts[e.bucket + 1u];
    for (int32_t b = 0; b < kBuckets; ++b)
        m_Starts[b + 1u] += m_Starts[static_cast<size_t>(b)];
    m_Players.resize(entries.size());
    m_Clubs.resize(entries.size());
    std::vector<uint32_t> next(m_Starts.begin(), m_Starts.end() - 1);
    for (const Entry& e : entries)
    {
        m_Clubs[next[e.bucket]] = e.club;
        m_Players[next[e.bucket]++] = e.index;
    }
    m_ClubLinks = GetClubLinkStamp();
    m_Words = highest / 64 + 1;
    m_Built = true;
}
