/*
 * Packs a player's skills and abilities into seven-bit fields and converts between stored skills
 * and the values the game sees. A stored skill times the development factor, plus any training
 * bonus, gives the effective value; StoredSkillFor inverts the factor part, so the factor must be
 * set before skills are written through it. The update after a match follows that round trip for
 * skill 20. Random draws come partly from the state kept here and partly from NextRandom. The
 * closing methods answer questions about duties and competitions from the club's records.
 */
#include <cmath>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/char_skill_types.h"
#include "game/people/character.h"
#include "game/people/person_skills.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/record_ref_list.h"

namespace
{
// The attributes word holds baseline ability at bit 0, condition at bit 7 and peak ability at bit
// 14, each seven bits wide; packed skills use the same mask.
constexpr uint32_t kSkillMask = 0x7F;
constexpr uint32_t kConditionShift = 7;
constexpr uint32_t kPeakShift = 14;

// The player code's generator, kept apart from the game sequence and not saved.
uint32_t s_playerRandom = kDefaultRandomSeed;

// Training-bonus type of skills 1..20 (index 0 unused); 0 means none.
constexpr int32_t kBonusTypeOfSkill[cPlayer::kSkillCount + 1] = {0,  7,  0, 8, 14, 9, 0, 15, 17, 4, 12,
                                                                 13, 11, 5, 6, 16, 3, 1, 2,  10, 0};

// Maps the factor byte to 0..1, so 255 leaves a skill at its full stored value.
float FactorScale(int32_t factor)
{
    return static_cast<float>(factor) / 255.0f;
}

int32_t Clamp1To99(int32_t v)
{
    return v < 1 ? 1 : (v > 99 ? 99 : v);
}
} // namespace

uint32_t cPlayer::GetPlayerRandomState()
{
    return s_playerRandom;
}

void cPlayer::SetPlayerRandomState(uint32_t state)
{
    s_playerRandom = SeedToState(state);
}

void cPlayer::SetBaselineAbility(int32_t value)
{
    m_Fields.attributes = (m_Fields.attributes & ~kSkillMask) | (static_cast<uint32_t>(value) & kSkillMask);
}

// Four skills share a word, seven bits each: skill 6 has index 5, so it sits in word 1 at shift 7.
// Numbers outside 1..kSkillCount read as 0.
int32_t cPlayer::GetStoredSkill(int32_t skill) const
{
    if (skill < 1 || skill > kSkillCount) return 0;
    const int32_t i = skill - 1;
    return static_cast<int32_t>((m_Fields.skills[i / 4] >> (7 * (i % 4))) & kSkillMask);
}

void cPlayer::SetStoredSkill(int32_t skill, int32_t value)
{
    if (skill < 1 || skill > kSkillCount) return;
    const int32_t i = skill - 1;
    const uint32_t shift = 7 * static_cast<uint32_t>(i % 4);
    uint32_t& word = m_Fields.skills[i / 4];
    word = (word & ~(kSkillMask << shift)) | ((static_cast<uint32_t>(value) & kSkillMask) << shift);
}

// The factor is the top byte; the lower 24 bits belong to other data and must survive.
void cPlayer::SetDevelopmentFactor(int32_t factor)
{
    m_Fields.worthWord = (m_Fields.worthWord & 0x00FFFFFFu) | (static_cast<uint32_t>(factor) & 0xFF) << 24;
}

// The scaled part is rounded before the bonus is added: raw 60 at factor 204 gives 48, and a bonus
// of 3 makes 51. The clamp means even an empty skill reads as at least 1.
int32_t cPlayer::ScaleSkill(int32_t raw, int32_t bonus) const
{
    const float v = FactorScale(GetDevelopmentFactor()) * static_cast<float>(raw) + 0.5f;
    return Clamp1To99(bonus + static_cast<int32_t>(v));
}

// Finds the stored value that scales back to the wanted one, capped at 99. Zero or less counts as
// blank and gets a random value instead.
int32_t cPlayer::StoredSkillFor(int32_t value) const
{
    const float x = FactorScale(GetDevelopmentFactor());
    int32_t b = 0;
    if (value > 0)
    {
        if (x <= 0.0f) return 99; // a corrupt factor of 0: nothing stored reaches the value
        const float q = static_cast<float>(value) / x;
        if (q >= 100.0f) return 99;
        b = static_cast<int32_t>(q);
        // Truncation can fall short: 50 at factor 204 gives 62.5, cut to 62, which scales to 49.6,
        // so 63 is stored.
        if (static_cast<int32_t>(x * static_cast<float>(b)) < value) ++b;
        if (b > 99) b = 99;
    }
    if (b != 0) return b;

    // An empty value (as a database skill left blank) draws one around a fifth of the baseline.
    int32_t d = GetBaselineAbility() / 5 + static_cast<int32_t>(3.0f * GameRandomSigned(s_playerRandom));
    const int32_t r = static_cast<int32_t>(NextRandom() % 10);
    // The threshold is itself random, 5 to 14: a draw below 5 is always replaced by a fresh 5 to
    // 14, one of 14 or more always stands.
    if (d < r + 5) return static_cast<int32_t>(NextRandom() % 10) + 5;
    return d > 99 ? 99 : d;
}

// Shifts the value by -5 to +5. Clamping first keeps a low result from reaching StoredSkillFor as
// 0, which would draw a blank skill's value.
int32_t cPlayer::JitterSkill(int32_t value) const
{
    const int32_t shaken = value - 5 + static_cast<int32_t>(NextRandom() % 11);
    return StoredSkillFor(Clamp1To99(shaken));
}

// Training bonuses count only while the player's club is human-managed; elsewhere the same skills
// give 0.
int32_t cPlayer::GetTrainingBonus(int32_t type) const
{
    const cCharacterSkills* skills = GetSkills();
    if (!skills) return 0;
    const cClub* club = GetClub();
    if (!club || !club->IsHumanManaged()) return 0;
    const cPersonSkill* skill = skills->FindSkill(static_cast<uint32_t>(type));
    return skill ? skill->GetBonusLevel() : 0;
}

int32_t cPlayer::TrainingBonusTypeOfSkill(int32_t skill)
{
    return skill < 1 || skill > kSkillCount ? 0 : kBonusTypeOfSkill[skill];
}

int32_t cPlayer::GetEffectiveSkill(int32_t skill) const
{
    const int32_t type = TrainingBonusTypeOfSkill(skill);
    return ScaleSkill(GetStoredSkill(skill), type ? GetTrainingBonus(type) : 0);
}

// Multiplies condition and all stored skills by peak over baseline: with 75 over 60, a skill of 40
// becomes 50. Neither ability is changed, so a second call would scale again.
void cPlayer::RescaleSkills()
{
    const int32_t baseline = GetBaselineAbility();
    const int32_t peak = GetPeakAbility();
    if (baseline == peak) return;
    // A baseline of 0 (a blank record) would scale by infinity; such a record keeps its skills.
    if (baseline == 0) return;
    const float c = static_cast<float>(peak) / static_cast<float>(baseline);
    auto scaled = [c](int32_t v) { return Clamp1To99(static_cast<int32_t>(static_cast<float>(v) * c)); };

    const uint32_t condition = (m_Fields.attributes >> kConditionShift) & kSkillMask;
    const uint32_t newCondition = static_cast<uint32_t>(scaled(static_cast<int32_t>(condition)));
    m_Fields.attributes = (m_Fields.attributes & ~(kSkillMask << kConditionShift)) | newCondition
                                                                                         << kConditionShift;
    for (int32_t s = 1; s <= kSkillCount; ++s)
        SetStoredSkill(s, scaled(GetStoredSkill(s)));
}

void cPlayer::SetPeakAbility(int32_t value)
{
    int32_t peak = value;
    // Zero asks for a drawn peak, up to a tenth above the baseline: 80 with u at 0.5 gives 84.
    if (peak == 0)
    {
        const float u = GameRandom::NextFloat(s_playerRandom);
        const int32_t baseline = GetBaselineAbility();
        peak = baseline - static_cast<int32_t>(u * static_cast<float>(baseline) * -0.1f);
        if (peak > 100) peak = 100;
    }
    m_Fields.attributes = (m_Fields.attributes & ~(kSkillMask << kPeakShift)) |
                          (static_cast<uint32_t>(peak) & kSkillMask) << kPeakShift;
}

// Raises skill 20 from what the fixture and the squad say of the player's chances. Returns 0 and
// stores nothing if the match gives no facts, was not played, or he has no club.
int32_t cPlayer::UpdateSkill20AfterMatch(const RecordRef& fixture)
{
    PlayerFixtureFacts facts;
    const RecordRef clubRef = GetClubRef();
    if (!fixture.IsSet() || !Game().compSystem.GetFixSystem().GetPlayerFacts(fixture, GetRef(), clubRef, facts) ||
        !facts.played)
        return 0;
    const float base = static_cast<float>(ScaleSkill(GetStoredSkill(20), 0));
    const float c6 = GetCharacteristic(6);
    const float c11 = GetCharacteristic(11);
    const float c12 = GetCharacteristic(12);
    float a = 0.0f;
    if (!facts.inLineup || facts.minutes == 0)
    {
        // Being left out of the lineup weighs 3, sitting in it without a minute weighs 2.
        a = c6 * c11 * c12 * (facts.inLineup ? 2.0f : 3.0f);
        // Kept out by weaker players of his own position.
        for (const RecordRef& ref : facts.side)
        {
            if (!ref.IsOfKind(kKindPlayer)) continue;
            const cPerson* person = ref.GetPerson();
            if (!person) continue;
            const cPlayer& other = *static_cast<const cPlayer*>(person);
            if (other.GetPosition() != GetPosition() || other.GetRating() >= GetRating()) continue;
            const float gap = static_cast<float>(GetRating() - other.GetRating());
            a += 3.0f * gap / static_cast<float>(kFullRating) * c11 * c12;
        }
    }
    const cClub* club = GetClub();
    if (!club) return 0;
    // A crowded position weighs on him too.
    const int32_t n = club->Personnel().CountPlayersAtPosition(GetPosition());
    // The term starts at zero and nears one: 4 players add nothing, 5 add half the product, 7
    // three quarters.
    if (n > 3) a += (1.0f - 1.0f / static_cast<float>(n - 3)) * c12 * c6;
    SetStoredSkill(20, StoredSkillFor(static_cast<int32_t>(a + base)));
    return 1;
}

// --- Position and set-piece duties

void cPlayer::NormalisePosition()
{
    // Positions 9 and 10 are folded into 2 and 4; GenerateNew calls this because its draw or its
    // template may yield either.
    if (GetPosition() == 9)
        SetPosition(2);
    else if (GetPosition() == 10)
        SetPosition(4);
}

// Holding any one of the listed slots is enough, so the order of roles does not matter.
bool cPlayer::HoldsSetPieceRole(std::initializer_list<int32_t> roles) const
{
    if (!GetClubRef().IsOfKind(kKindClub)) return false;
    const cClub* club = GetClub();
    if (!club) return false;
    for (int32_t role : roles)
        if (club->GetSetPieceSlot(role) == GetRef()) return true;
    return false;
}

bool cPlayer::IsCaptain() const
{
    return HoldsSetPieceRole({0});
}

bool cPlayer::TakesPenalties() const
{
    return HoldsSetPieceRole({7});
}

bool cPlayer::TakesFreeKicks() const
{
    return HoldsSetPieceRole({4, 5, 3});
}

bool cPlayer::HoldsDefenderRole() const
{
    return HoldsSetPieceRole({6});
}

bool cPlayer::TakesCorners() const
{
    return HoldsSetPieceRole({2, 1});
}

bool cPlayer::PlaysInCompetition(const RecordRef& competition) const
{
    if (!GetClubRef().IsOfKind(kKindClub)) return false;
    const cClub* club = GetClub();
    return club && club->IsInCompetition(competition);
}
