// The root of every person: five personality traits, an overall rating 0..1,000,000 from which the level 1..8
// and the rating percent come, the character type, and (for the persons that have them) the owned character
// skills. Also the shared level thresholds and the random staff ratings clubs hire at and expect.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cCharacterSkills;
class cCharSkillType;
class cPersonSkill;
class cSaveStream;

// Lower bounds of levels 1 to 8 as fractions of the full scale; each the nearest float of the decimal.
extern const float g_LevelThresholds[8];

// The level 1..8 of a 0..1 fraction: 1 + the highest index whose threshold it reaches, 1 when it reaches
// none.
int32_t LevelOfFraction(float x);
// How far a rating (0..1,000,000) has come from level's threshold towards the next one: 1 from level 8 on,
// 0 below level 1, 1 when the thresholds leave no room. A level taken from elsewhere (the skills) may put the
// fraction outside 0..1.
float GetLevelProgress(int32_t level, uint32_t rating);

// One signed draw on a local generator state: bit 16 of a first step chooses the sign (set: positive), a
// second step gives the magnitude as a unit draw, so the result lies in (-1, 1] and is never 0.
float GameRandomSigned(uint32_t& state);
// A local generator state from a seed: its low 31 bits, 0 becoming 1.
uint32_t SeedToState(uint32_t seed);
// The seed of a person generated at a reference: (kind << 24) | index.
uint32_t SeedOfRef(const RecordRef& ref);

class cCharacter
{
public:
    static constexpr uint32_t kRecordSize = 16;
    static constexpr uint32_t kFullRating = 1000000;
    static constexpr uint8_t kHiredFlag = 0x80;
    static constexpr int32_t kErrNoPerson = 10;
    static constexpr int32_t kErrNoSkills = 5;

    cCharacter();
    virtual ~cCharacter();
    cCharacter(const cCharacter&) = delete;
    cCharacter& operator=(const cCharacter&) = delete;

    // The person's own reference; a person class answers its reference, which seeds its generation and names
    // it as the owner of its skills.
    virtual RecordRef GetRef() const = 0;

    // Virtual operations that person classes may replace.
    // Without skills 0; else the skill list's periodic update (0, 3 level changed, 4 level 8 reached, 5 no
    // skill used).
    virtual int32_t UpdateSkills(cCharacter* owner);
    // Teaches the learner points of a skill type; answers the teaching amount.
    virtual int32_t TeachSkill(cCharacter* learner, uint32_t skillType, uint32_t points);
    // 1 when the person has or now has skills, 0 otherwise.
    virtual int32_t CreateSkills(cCharacter* owner);
    // Folds the skills' total into the rating and deletes them; 1.
    virtual int32_t DropSkills();

    // Traits, rating and type cleared, skills deleted.
    void Clear();

    // Trait k = 1..5 (0..127); 0 for any other k.
    uint32_t GetTrait(int32_t k) const;
    void SetTrait(int32_t k, uint32_t value);
    bool IsHired() const { return (m_Trait5 & kHiredFlag) != 0; }
    void SetHired(bool hired) { m_Trait5 = hired ? (m_Trait5 | kHiredFlag) : (m_Trait5 & ~kHiredFlag); }
    uint32_t GetTraitWord() const { return m_TraitWord; }
    uint8_t GetTrait5Byte() const { return m_Trait5; }

    uint32_t GetRating() const { return m_Rating; }
    void SetRating(uint32_t rating) { m_Rating = rating; }
    uint32_t GetCharacterType() const { return m_CharacterType; }
    void SetCharacterType(uint32_t type) { m_CharacterType = type; }

    cCharacterSkills* GetSkills() const { return m_Skills; }

    // 1..8: of the skills' total when there are skills, else of the rating.
    int32_t GetLevel() const;
    int32_t GetRatingPercent() const;
    cPersonSkill* FindSkill(uint32_t skillType) const;
    // The reference {index, 67} of his skill of the training group 1..4 with the most points (the first of
    // equals); empty without skills or without a skill of the group.
    RecordRef GetBestSkillOfCategory(int32_t group) const;

    // The score 0..1 of a characteristic kind; 0 for kind 0 or one outside the table.
    float GetCharacteristic(uint32_t kind) const;
    int32_t GetCharacteristicPercent(uint32_t kind) const;
    // The mean of the scores on the type's two characteristics.
    float GetSkillTypeAptitude(const cCharSkillType* type) const;
    // The same for the type at an index of the type table; 0 for 0 or an index outside it.
    float GetSkillAptitude(uint32_t skillType) const;

    float CompareRating(uint32_t rating) const;
    float CompareRatingToLevel(int32_t level) const;
    float CompareRatingToClub(const RecordRef& club) const;

    // Traits and rating of a new person of quality q (0..100%) from a local generator seeded with seed, over
    // the bases and factors of the character-type row of the person's kind in the game's characteristics
    // table (all 0 without a table). 0, or 10 for a null person.
    static int32_t GenerateTraits(uint32_t seed, cCharacter* person, int32_t quality);
    // The same over given bases (0..63) and factors (0..1.27) of traits 1 to 5; the character type becomes
    // the person's kind's.
    static int32_t GenerateTraitsFrom(uint32_t seed, cCharacter* person, int32_t quality,
                                      const float (&bases)[5], const float (&factors)[5]);

    // Fills the 16-byte character record (at offset) inside the caller's enclosing record, writes the whole
    // enclosing record, then the skills record when there are skills. The stream's error or 0.
    int32_t WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size, size_t offset) const;
    // Restores from the 16-byte character record; reads the skills record that follows when the record says
    // so. 0; 5 when the skill list cannot be made; stream errors are passed on.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size, cCharacter* owner);

private:
    void DeleteSkills();

    uint32_t m_TraitWord = 0;
    uint8_t m_Trait5 = 0;
    uint32_t m_Rating = 0;
    uint32_t m_CharacterType = 0;
    cCharacterSkills* m_Skills = nullptr;
};

// What a club tells of its staff (cClub::GetStaffFacts): the 3-bit staff-quality field, the other 3-bit
// staff-level field, the finance and investment ratings.
struct ClubStaffFacts
{
    uint32_t staffQuality = 0;
    uint32_t staffLevel = 0;
    int32_t financeRating = 0;
    int32_t investmentRating = 0;
};

// The rating a club hires staff at: the lower half of a level set by its staff quality, the same for the same
// club every time; 0 for no club.
uint32_t RandomStaffRatingForClub(const RecordRef& club);
uint32_t RandomStaffRating(const RecordRef& club, const ClubStaffFacts& facts);
// The staff rating a club expects; 1 for no club.
uint32_t ClubExpectedStaffRating(const RecordRef& club);
uint32_t ExpectedStaffRating(const RecordRef& club, const ClubStaffFacts& facts);
