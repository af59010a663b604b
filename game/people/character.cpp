/*
 * Turns a person's packed traits and rating into levels, aptitudes and comparisons, generates new
 * persons, and saves and restores them. Generation draws five traits and a rating from one local
 * generator state, so the same seed and inputs give the same person. Traits feed the
 * characteristics table, whose scores give the aptitude for a skill type. While a skill list
 * exists the level comes from it; dropping the list writes its total back to the rating. Staff
 * ratings for clubs use the same thresholds and generator, seeded from the club's reference.
 */
#include "game/people/character.h"

#include <cmath>
#include <cstring>

#include "game/clubs/club.h"
#include "game/people/char_skill_types.h"
#include "game/people/characteristics.h"
#include "game/people/person_skills.h"
#include "game/world/game_random.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

// Index i holds the lower bound of level i + 1. The values must ascend, because LevelOfFraction
// searches from the top and GetLevelProgress divides by the gap between neighbours.
const float g_LevelThresholds[8] = {0.05f, 0.15f, 0.25f, 0.38f, 0.55f, 0.65f, 0.80f, 1.0f};

namespace
{
constexpr uint32_t kTraitMask = 0x7F;
// Four traits of 7 bits fill the low 28 bits; the top four bits are not trait data and are carried
// through unchanged.
constexpr uint32_t kTraitWordMask = 0x0FFFFFFF;
constexpr uint32_t kSkillsFollow = 0x80;
// In memory the hired flag is bit 7 of the trait 5 byte, but in the record that bit says that
// skills follow, so hired moves to bit 8.
constexpr uint32_t kHiredRecordBit = 0x100;

bool ClubFacts(const RecordRef& club, ClubStaffFacts& facts)
{
    const cClub* found = club.GetClub();
    return found && found->GetStaffFacts(facts);
}
} // namespace

int32_t LevelOfFraction(float x)
{
    for (int32_t i = 7; i >= 0; --i)
        if (x >= g_LevelThresholds[i]) return i + 1;
    return 1;
}

// For level 3 and rating 300,000 the gap to 0.38 is 0.08 and the level is 0.13 wide, so the
// progress is about 0.38.
float GetLevelProgress(int32_t level, uint32_t rating)
{
    // Both guards must come before the table reads: level 8 would read past the last threshold and
    // level 0 before the first.
    if (level >= 8) return 1.0f;
    if (level < 1) return 0.0f;
    const float f = static_cast<float>(rating) / 1000000.0f;
    const float toNext = g_LevelThresholds[level] - f;
    const float width = g_LevelThresholds[level] - g_LevelThresholds[level - 1];
    if (toNext == 0.0f || width == 0.0f) return 1.0f;
    return 1.0f - toNext / width;
}

uint32_t SeedToState(uint32_t seed)
{
    seed &= 0x7FFFFFFF;
    // 2^31 - 1 is the modulus itself, a fixed point like 0.
    return seed == 0 || seed == 0x7FFFFFFF ? 1 : seed;
}

// Only the low seven bits of the kind survive, since SeedToState drops bit 31. An index of more
// than 24 bits would run into the kind.
uint32_t SeedOfRef(const RecordRef& ref)
{
    return SeedToState(static_cast<uint32_t>(ref.kind) << 24 | ref.index);
}

float GameRandomSigned(uint32_t& state)
{
    // The two draws stand in separate statements to fix their order; swapping them would change
    // every generated rating.
    const uint32_t sign = GameRandom::Next(state);
    const float magnitude = GameRandom::NextFloat(state);
    return (sign & 0x10000) ? magnitude : -magnitude;
}

// --- cCharacter
// -----------------------------------------------------------------------------------------------

cCharacter::cCharacter() = default;

cCharacter::~cCharacter()
{
    DeleteSkills();
}

// Resetting the pointer makes a second call harmless, as when the destructor runs after Clear.
void cCharacter::DeleteSkills()
{
    delete m_Skills;
    m_Skills = nullptr;
}

void cCharacter::Clear()
{
    DeleteSkills();
    // The upper four bits of the word stay, while zeroing the trait 5 byte also drops the hired
    // flag.
    m_TraitWord &= ~kTraitWordMask;
    m_Trait5 = 0;
    m_Rating = 0;
    m_CharacterType = 0;
}

// Trait k sits at bit 7 * (k - 1), so trait 3 is bits 14 to 20. The mask on trait 5 hides the
// hired flag.
uint32_t cCharacter::GetTrait(int32_t k) const
{
    if (k >= 1 && k <= 4) return (m_TraitWord >> (7 * (k - 1))) & kTraitMask;
    if (k == 5) return m_Trait5 & kTraitMask;
    return 0;
}

void cCharacter::SetTrait(int32_t k, uint32_t value)
{
    // Values wrap instead of being clamped: 130 is stored as 2. Callers must stay within 0..127.
    value &= kTraitMask;
    if (k >= 1 && k <= 4)
    {
        const uint32_t shift = 7 * static_cast<uint32_t>(k - 1);
        m_TraitWord = (m_TraitWord & ~(kTraitMask << shift)) | value << shift;
    }
    else if (k == 5)
        m_Trait5 = static_cast<uint8_t>((m_Trait5 & kHiredFlag) | value);
}

int32_t cCharacter::UpdateSkills(cCharacter* owner)
{
    return m_Skills ? m_Skills->Update(owner) : 0;
}

int32_t cCharacter::TeachSkill(cCharacter* learner, uint32_t skillType, uint32_t points)
{
    if (!learner || !learner->m_Skills) return 0;
    const float aptitude = GetSkillAptitude(skillType);
    const cPersonSkill* own = FindSkill(skillType);
    // The learner is passed the full points; the teacher's aptitude scales only the history entry
    // and the answer. With aptitude 0.5 and 50 points the answer is 25, even when the history
    // receives 0.
    learner->m_Skills->GainPoints(learner, skillType, points);
    const float amount = aptitude * static_cast<float>(points);
    // A teacher without the skill (or who has completed it) adds nothing to the learner's weeks.
    const uint32_t taught = own && own->GetProgress() < 1.0f ? static_cast<uint32_t>(amount) : 0;
    learner->m_Skills->AddToHistory(taught);
    return static_cast<int32_t>(amount);
}

int32_t cCharacter::CreateSkills(cCharacter* owner)
{
    if (m_Skills) return 1;
    if (!owner) return 0;
    m_Skills = new cCharacterSkills();
    if (m_Skills->ChooseInitialSkills(owner, m_Rating) != 0) return 0;
    m_Skills->StartHistory(owner->GetRef());
    return 1;
}

int32_t cCharacter::DropSkills()
{
    if (!m_Skills) return 1;
    // The total has to be read before the list is deleted; from then on GetLevel works from this
    // rating.
    m_Rating = m_Skills->GetTotalPoints();
    DeleteSkills();
    return 1;
}

int32_t cCharacter::GetLevel() const
{
    if (m_Skills) return m_Skills->GetLevel(0);
    return LevelOfFraction(static_cast<float>(m_Rating) / 1000000.0f);
}

// The rating is bent along a quarter sine wave, so low ratings rise quickly: 500,000 becomes 45
// degrees and 70 percent. It reads the stored rating even when skills exist, unlike GetLevel.
int32_t cCharacter::GetRatingPercent() const
{
    const float degrees = static_cast<float>(m_Rating) / 1000000.0f * 90.0f;
    const float radians = degrees * 3.1415927f / 180.0f;
    const float percent = static_cast<float>(std::sin(static_cast<double>(radians)) * 100.0);
    return static_cast<int32_t>(percent);
}

cPersonSkill* cCharacter::FindSkill(uint32_t skillType) const
{
    return m_Skills ? m_Skills->FindSkill(skillType) : nullptr;
}

RecordRef cCharacter::GetBestSkillOfCategory(int32_t group) const
{
    const cPersonSkill* best = nullptr;
    // A missing list ends the loop at once. The strict comparison keeps the earlier of two equal
    // skills.
    for (int32_t i = 0; m_Skills && i < m_Skills->GetCount(); ++i)
    {
        const cPersonSkill* skill = m_Skills->GetSkillAt(i);
        const cCharSkillType* type = skill ? skill->GetType() : nullptr;
        if (type && type->HasTrainingGroup(group) && (!best || skill->points > best->points)) best = skill;
    }
    return best ? best->GetRef() : RecordRef();
}

// Kind 0, a kind beyond the table or a game without a table scores 0.
static const cCharacteristic* FindCharacteristic(uint32_t kind)
{
    // The upper limit also keeps a huge kind from turning negative in the cast below.
    if (kind == 0 || kind > 0xFFFF || !g_CharacteristicsTable) return nullptr;
    return g_CharacteristicsTable->Get(static_cast<int32_t>(kind));
}

float cCharacter::GetCharacteristic(uint32_t kind) const
{
    const cCharacteristic* characteristic = FindCharacteristic(kind);
    // The trait 5 byte may carry the hired flag; the evaluation reads only its low seven bits.
    return characteristic ? characteristic->Evaluate(m_TraitWord, m_Trait5) : 0.0f;
}

int32_t cCharacter::GetCharacteristicPercent(uint32_t kind) const
{
    const cCharacteristic* characteristic = FindCharacteristic(kind);
    return characteristic ? characteristic->EvaluatePercent(m_TraitWord, m_Trait5) : 0;
}

float cCharacter::GetSkillTypeAptitude(const cCharSkillType* type) const
{
    if (!type) return 0.0f;
    // A characteristic that is not found scores 0 but still counts in the mean, so a lone score of
    // 0.8 gives 0.4.
    return (GetCharacteristic(type->characteristic1) + GetCharacteristic(type->characteristic2)) * 0.5f;
}

float cCharacter::GetSkillAptitude(uint32_t skillType) const
{
    if (skillType == 0 || !g_CharSkillTypes) return 0.0f;
    return GetSkillTypeAptitude(g_CharSkillTypes->GetType(static_cast<int32_t>(skillType)));
}

// Maps the difference of two ratings from -1..1 onto 0..1, with 0.5 for equal ones. An own rating
// of 400,000 against 800,000 gives 0.7, so more than 0.5 means the other is higher.
float cCharacter::CompareRating(uint32_t rating) const
{
    return ((static_cast<float>(rating) / 1000000.0f - static_cast<float>(m_Rating) / 1000000.0f) + 1.0f) *
           0.5f;
}

float cCharacter::CompareRatingToLevel(int32_t level) const
{
    // The level is taken as a plain eighth, not through the thresholds: level 4 counts as 0.5
    // rather than 0.38.
    return ((static_cast<float>(level) / 8.0f - static_cast<float>(m_Rating) / 1000000.0f) + 1.0f) * 0.5f;
}

float cCharacter::CompareRatingToClub(const RecordRef& club) const
{
    return CompareRating(ClubExpectedStaffRating(club));
}

int32_t cCharacter::GenerateTraits(uint32_t seed, cCharacter* person, int32_t quality)
{
    if (!person) return kErrNoPerson;
    // These zeros remain when there is no table; every trait then comes out as 0, while the rating
    // is still drawn.
    float bases[5] = {};
    float factors[5] = {};
    if (g_CharacteristicsTable)
    {
        const uint32_t kind = person->GetRef().kind;
        g_CharacteristicsTable->GetTypeBases(kind, bases[0], bases[1], bases[2], bases[3], bases[4]);
        g_CharacteristicsTable->GetTypeFactors(kind, factors[0], factors[1], factors[2], factors[3],
                                               factors[4]);
    }
    return GenerateTraitsFrom(seed, person, quality, bases, factors);
}

int32_t cCharacter::GenerateTraitsFrom(uint32_t seed, cCharacter* person, int32_t quality,
                                       const float (&bases)[5], const float (&factors)[5])
{
    if (!person) return kErrNoPerson;
    person->m_CharacterType = static_cast<uint32_t>(person->GetRef().GetPersonKind());
    uint32_t state = SeedToState(seed);
    const float q = static_cast<float>(quality) / 100.0f;
    for (int32_t k = 0; k < 5; ++k)
    {
        const float u = GameRandom::NextFloat(state);
        // The trait lands between base + f and base + 2f. Base 40, quality 50 and factor 0.8 give
        // f = 12, hence 52 to 64. Base 0, quality 100 and factor 1.27 reach at most 127, which
        // still fits the seven bits.
        const float f = (100.0f - bases[k]) * q * factors[k] * 0.5f;
        person->SetTrait(k + 1, static_cast<uint32_t>(bases[k] + f * (1.0f + u)));
    }
    // The rating falls between 70 and 100 percent of the quality's share. Quality 60 gives 510,000
    // plus or minus 90,000, so it never exceeds 600,000.
    const float m = q * 1000000.0f;
    const float spread = m * 0.15f;
    const float base = m - spread;
    const float r = GameRandomSigned(state);
    person->m_Rating = static_cast<uint32_t>(r * spread + base);
    return 0;
}

int32_t cCharacter::WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size, size_t offset) const
{
    // The offset is compared first, because size - offset would wrap around for an offset beyond
    // the end.
    if (!buffer || offset > size || size - offset < kRecordSize) return kSaveErrBadBuffer;
    // Reader and writer cover the same bytes, so bits that belong to the enclosing record are
    // kept. The caller must have filled them in beforehand.
    cRecordReader old(buffer + offset, kRecordSize);
    cRecordWriter record(buffer + offset, kRecordSize);
    record.U32(0, (old.U32(0) & ~kTraitWordMask) | (m_TraitWord & kTraitWordMask));
    // A trait 5 of 0x32 for a hired person with skills is stored as 0x1B2 in the low nine bits.
    uint32_t word1 = old.U32(4) & ~(kTraitMask | kSkillsFollow | kHiredRecordBit);
    word1 |= m_Trait5 & kTraitMask;
    if (m_Skills) word1 |= kSkillsFollow;
    if (IsHired()) word1 |= kHiredRecordBit;
    record.U32(4, word1);
    record.U32(8, m_Rating);
    record.U32(12, m_CharacterType);
    const int32_t result = stream.Write(buffer, static_cast<uint32_t>(size));
    if (result != 0 || !m_Skills) return result;
    // The skills go straight after the enclosing record, which is where ReadRecord expects them.
    return m_Skills->WriteRecord(stream);
}

// The stream must stand just behind the enclosing record, since the skills are read from there.
int32_t cCharacter::ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size, cCharacter* owner)
{
    if (!record || size < kRecordSize) return kSaveErrBadChunk;
    cRecordReader reader(record, kRecordSize);
    m_TraitWord = (m_TraitWord & ~kTraitWordMask) | (reader.U32(0) & kTraitWordMask);
    const uint32_t word1 = reader.U32(4);
    // Moves hired back from bit 8 to bit 7: 0x1B2 gives the byte 0xB2.
    m_Trait5 = static_cast<uint8_t>((word1 & kTraitMask) | ((word1 & kHiredRecordBit) ? kHiredFlag : 0));
    m_Rating = reader.U32(8);
    m_CharacterType = reader.U32(12);
    if (!(word1 & kSkillsFollow)) return 0;

    DeleteSkills();
    m_Skills = new (std::nothrow) cCharacterSkills();
    if (!m_Skills) return kErrNoSkills;
    uint8_t skills[cCharacterSkills::kRecordSize] = {};
    const int32_t result = stream.Read(skills, cCharacterSkills::kRecordSize);
    if (result != 0) return result;
    m_Skills->ReadRecord(skills, owner);
    return 0;
}

// --- Staff ratings of clubs
// -----------------------------------------------------------------------------------

uint32_t RandomStaffRatingForClub(const RecordRef& club)
{
    ClubStaffFacts facts;
    return ClubFacts(club, facts) ? RandomStaffRating(club, facts) : 0;
}

uint32_t RandomStaffRating(const RecordRef& club, const ClubStaffFacts& facts)
{
    const uint32_t v = (facts.staffQuality & 7) + 1;
    // v is 1..8, so i is 1..5 and i + 1 stays inside the table. Staff quality 3 gives v = 4 and i
    // = 3, a range from 380,000 up to but not including 465,000.
    const int32_t i = static_cast<int32_t>(static_cast<float>(v) / 8.0f * 4.0f + 1.0f);
    const uint32_t lo = static_cast<uint32_t>(g_LevelThresholds[i] * 1000000.0f);
    const uint32_t hi = static_cast<uint32_t>(g_LevelThresholds[i + 1] * 1000000.0f);
    uint32_t state = SeedOfRef(club);
    return lo + GameRandom::Next(state) % ((hi - lo) / 2);
}

uint32_t ClubExpectedStaffRating(const RecordRef& club)
{
    ClubStaffFacts facts;
    return ClubFacts(club, facts) ? ExpectedStaffRating(club, facts) : 1;
}

// Adds three separately drawn parts, for staff level, finance and investment. With level 4,
// finance 60 and investment 40 they give 125,000 to 250,000, up to 150,000 and up to 100,000.
uint32_t ExpectedStaffRating(const RecordRef& club, const ClubStaffFacts& facts)
{
    uint32_t state = SeedOfRef(club);
    // A staff level of 0 counts as the middle value 4.
    const uint32_t w = (facts.staffLevel & 7) != 0 ? (facts.staffLevel & 7) : 4;
    const uint32_t a = static_cast<uint32_t>(static_cast<float>(w) / 4.0f * 250000.0f);
    // Each draw has its own statement, so the order in which the sum is evaluated cannot change
    // which part gets which number.
    const float u1 = GameRandom::NextFloat(state);
    const float u2 = GameRandom::NextFloat(state);
    const float u3 = GameRandom::NextFloat(state);
    const float m = static_cast<float>(facts.financeRating > 0 ? facts.financeRating : 1);
    const float n = static_cast<float>(facts.investmentRating > 0 ? facts.investmentRating : 1);
    return static_cast<uint32_t>((u1 + 1.0f) * static_cast<float>(a) * 0.5f) +
           static_cast<uint32_t>(u2 * m / 100.0f * 250000.0f) +
           static_cast<uint32_t>(u3 * n / 100.0f * 250000.0f);
}
