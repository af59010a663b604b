#include <climits>
#include <cmath>

#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/scout.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"

namespace
{
constexpr uint32_t kScoutedAbilityShift = cPlayer::kScoutEstimateShift;
constexpr uint32_t kScoutedAbilityMask = 0x7Fu << kScoutedAbilityShift;

constexpr int32_t kMaxAbility = 99;
// Every discloser group counts in the summary.
constexpr int32_t kSummaryAllGroups = 0;

// The human manager's scout's estimates of the player: his ability and market value as the scout sees them
// (closer to the truth the more is known of him), and how much of him is still hidden. False while the user
// has no scout.
bool UserScoutEstimate(const cPlayer& player, ScoutEstimate& out)
{
    cGameCore* game = g_GameCore;
    const cScout* scout = game ? GetUserScout() : nullptr;
    if (!scout) return false;
    const RecordRef ref = player.GetRef();
    int32_t mean = 0, hidden = 100;
    game->players.disclosers.SummariseKnowledge(kSummaryAllGroups, ref, &mean, &hidden);
    out.ability = static_cast<float>(scout->EstimateWithError(player.GetAbility(), ref, kMaxAbility));
    const int32_t value = game->transfers.ValuePlayer(player);
    out.value = static_cast<float>(scout->EstimateWithError(value, ref, INT32_MAX));
    out.secondCount = hidden;
    return true;
}
} // namespace

float cPlayer::GetKnowledgeDivisor()
{
    return static_cast<float>(g_TotalDiscoveryDays);
}

float cPlayer::GetKnowledgeScale() const
{
    const cGameCore* game = g_GameCore;
    return game ? static_cast<float>(game->players.GetActiveCount()) / GetKnowledgeDivisor() : 0.0f;
}

int32_t cPlayer::GetKnowledgeLevel() const
{
    const float scale = GetKnowledgeScale();
    // No players, no scale: nothing can be known of anyone.
    if (scale <= 0.0f) return 0;
    return static_cast<int32_t>(m_Fields.knowledge / scale * 5.0f + 0.0005f);
}

void cPlayer::MarkKnownAtUserClub()
{
    const cClub* club = GetClub();
    if (!club || !club->IsHumanManaged()) return;
    m_Fields.flags |= kFlagKnown | kFlagSeen;
    m_Fields.knowledge = GetKnowledgeScale();
}

int32_t cPlayer::AddKnowledge(float* points)
{
    if (!points || *points <= 0.0f) return 0;
    const float scale = GetKnowledgeScale();
    float& knowledge = m_Fields.knowledge;
    if (knowledge >= scale) return 1;
    m_Fields.flags |= kFlagKnown | kFlagSeen;

    // At most one level per call: the points the next level does not need go back to the caller.
    const float step = scale / 5.0f;
    const float q = knowledge / step + 0.0005f;
    const float n = static_cast<float>(static_cast<int32_t>(q));
    const float rest = step - (q - n) * step;
    if (rest <= 0.01f)
    {
        knowledge = (n + 1.0f) * step;
        if (knowledge > scale) knowledge = scale;
    }
    else if (rest <= *points)
    {
        knowledge += rest;
        *points -= rest;
    }
    else
    {
        knowledge += *points;
        *points = 0.0f;
    }
    int32_t result = 0;
    if (GetKnowledgeLevel() == 5)
    {
        knowledge = scale;
        result = 1;
    }

    ScoutEstimate estimate;
    if ((m_Fields.flags & kFlagKnown) && !(m_Fields.flags & kFlagBackground) &&
        UserScoutEstimate(*this, estimate))
    {
        float ability = estimate.ability;
        ability = ability < 0.0f ? 0.0f : (ability > 127.0f ? 127.0f : ability);
        m_Fields.flags = (m_Fields.flags & ~kScoutedAbilityMask) | static_cast<uint32_t>(ability)
                                                                       << kScoutedAbilityShift;
        const float v = estimate.value;
        if (estimate.secondCount > 0)
        {
            uint32_t state = SeedToState(SeedOfRef(GetRef()));
            const float u = GameRandom::NextFloat(state);
            m_Fields.scoutedLow = static_cast<int32_t>(v - v * u * 0.25f);
            m_Fields.scoutedHigh = static_cast<int32_t>(v + v * (1.0f - u) * 0.25f);
        }
        else
            m_Fields.scoutedLow = m_Fields.scoutedHigh = static_cast<int32_t>(std::floor(v + 0.5f));
    }
    return result;
}
