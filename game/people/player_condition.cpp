#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/world/game_random.h"

namespace
{
constexpr uint32_t kConditionShift = 7;
constexpr uint32_t kConditionMask = 0x7Fu << kConditionShift;
constexpr uint32_t kMaxRecent = 20;

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
} // namespace

void cPlayer::SetCondition(int32_t value)
{
    if (value > 100) value = 100;
    if (value <= 0)
    {
        uint32_t state = GetPlayerRandomState();
        const float u = GameRandom::NextFloat(state);
        SetPlayerRandomState(state);
        value = 60 + static_cast<int32_t>(35.0f * u);
    }
    m_Fields.attributes = (m_Fields.attributes & ~kConditionMask) | static_cast<uint32_t>(value)
                                                                        << kConditionShift;
}

int32_t cPlayer::GetCondition() const
{
    const int32_t c = static_cast<int32_t>((m_Fields.attributes & kConditionMask) >> kConditionShift);
    return c == 0 ? 1 : (c > 100 ? 100 : c);
}

int32_t cPlayer::GetSeasonAppearances() const
{
    // Entries of 12 bytes per competition class; appearances in bits 26-31 of an entry's first word.
    int32_t n = 0;
    for (size_t cls = 1; cls <= 5; ++cls)
        n += static_cast<int32_t>(ReadU32(m_Fields.seasonStats + cls * 12) >> 26);
    return n;
}

int32_t cPlayer::RecoverCondition()
{
    const cClub* club = GetClub();
    if (!club || club->IsHumanManaged()) return 1;
    // The injury countdown is the injured player's daily step instead.
    if (IsInjured()) return 1;
    float a = static_cast<float>(club->GetRatingByte()) / 100.0f * 8.0f;
    if (a > 2.0f)
    {
        const float u = GameRandom::ToUnitFloat(NextRandom());
        a -= a * (u * 0.25f);
    }
    const float n = static_cast<float>(GetSeasonAppearances());
    a -= a * (n / 35.0f * 0.25f);
    SetCondition(GetCondition() + static_cast<int32_t>(a));
    return 1;
}

void cPlayer::RecordResult(bool won)
{
    m_Fields.recentMask = m_Fields.recentMask * 2 + (won ? 1u : 0u);
    if (m_Fields.recentCount < kMaxRecent) ++m_Fields.recentCount;
}

int32_t cPlayer::GetRecentFormPercent() const
{
    const uint32_t count = m_Fields.recentCount > kMaxRecent ? kMaxRecent : m_Fields.recentCount;
    if (count < 10) return 100;
    const uint32_t wins =
        static_cast<uint32_t>(__builtin_popcount(m_Fields.recentMask & ((1u << count) - 1)));
    return static_cast<int32_t>(wins * 100 / count);
}

bool cPlayer::HasBrokenRun() const
{
    return m_Fields.recentCount > 10 && (m_Fields.recentMask & 0x7FF) == 0x7FE;
}

int32_t cPlayer::GetAverageRating() const
{
    const uint32_t sum = (m_Fields.ratingsA >> 14) + (m_Fields.seedWord & 0x7FFF);
    const uint32_t matches = ((m_Fields.counters >> 12) & 0x7F) + ((m_Fields.counters >> 19) & 0x1F);
    return matches == 0 ? 0 : static_cast<int32_t>(sum / matches);
}
