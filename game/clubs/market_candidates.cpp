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

uint16_t ClubIndexOf(const cPlayer& player)
{
    const RecordRef club = player.cPerson::GetClubRef();
    return club.IsOfKind(kKindClub) ? club.index : uint16_t{0};
}
} // namespace

void cMarketCandidates::Clear()
{
    m_Built = false;
    m_Words = 0;
    m_Starts.clear();
    m_Players.clear();
    m_Clubs.clear();
    m_Held.clear();
}

void cMarketCandidates::CatchUpClubs(const cPlayers& players)
{
    const uint32_t now = GetClubLinkStamp();
    if (!m_Built || now == m_ClubLinks) return;
    const auto note = [&](uint32_t at) {
        const cPlayer* p = players.Get(m_Players[at]);
        m_Clubs[at] = p ? ClubIndexOf(*p) : uint16_t{0};
    };
    // Filled at the first catch-up of a build: most passes see no move after it.
    if (m_Held.empty())
    {
        m_Held.assign(m_Words * 64, kNotHeld);
        for (uint32_t at = 0; at < m_Players.size(); ++at)
            m_Held[m_Players[at]] = at;
    }
    bool logged = true;
    for (uint32_t stamp = m_ClubLinks; stamp != now && logged; ++stamp)
    {
        RecordRef person;
        logged = GetClubLinkChange(stamp, person);
        if (logged && person.kind == cPlayer::kKind && person.index < m_Held.size() &&
            m_Held[person.index] != kNotHeld)
            note(m_Held[person.index]);
    }
    // Too many moves to follow one by one: every held player's club afresh.
    if (!logged)
        for (uint32_t at = 0; at < m_Players.size(); ++at)
            note(at);
    m_ClubLinks = now;
}

bool cMarketCandidates::ClubsHold() const
{
    return m_ClubLinks == GetClubLinkStamp();
}

void cMarketCandidates::Build(const cPlayers& players)
{
    static_assert(kPositions == kPositionCount + 1);
    static_assert(kBuckets <= UINT16_MAX);
    // One pass over the table's slots, in index order, into a compact entry per held player; then a counting
    // sort that keeps each bucket in table order. Rebuilt every day a search runs: a plain walk of the slots
    // (no iterator settling, no growth of the entries) keeps it to a few dozen instructions a player.
    const int32_t last = players.GetHighestIndex();
    m_Entries.resize(last > 0 ? static_cast<size_t>(last) : 0);
    m_Starts.assign(kBuckets + 1, 0);
    size_t held = 0;
    uint32_t highest = 0;
    for (int32_t i = 1; i <= last; ++i)
    {
        const cPlayer* p = players.Get(i);
        if (!p || !p->IsActive() || p->IsBackground()) continue;
        const int32_t bucket = RowOf(p->GetPosition()) * (kMaxAbility + 1) + p->CalcAbility();
        const uint16_t index = p->GetRef().index;
        m_Entries[held++] = {index, static_cast<uint16_t>(bucket), ClubIndexOf(*p)};
        ++m_Starts[static_cast<size_t>(bucket) + 1];
        highest = std::max<uint32_t>(highest, index);
    }
    for (int32_t b = 0; b < kBuckets; ++b)
        m_Starts[b + 1u] += m_Starts[static_cast<size_t>(b)];
    m_Players.resize(held);
    m_Clubs.resize(held);
    m_Next.assign(m_Starts.begin(), m_Starts.end() - 1);
    m_Held.clear();
    for (size_t e = 0; e < held; ++e)
    {
        const Entry& entry = m_Entries[e];
        const uint32_t at = m_Next[entry.bucket]++;
        m_Clubs[at] = entry.club;
        m_Players[at] = entry.index;
    }
    m_ClubLinks = GetClubLinkStamp();
    m_Words = highest / 64 + 1;
    m_Marks.assign(m_Words, 0);
    m_Built = true;
}
