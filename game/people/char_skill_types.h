// Character skills: the constant table of the 62 character-skill types ("Char Skills", loaded from the
// language folder's "CHARACTER_SKILLS.SIN" and "CHARACTER_SKILLS.BIN"), and the game-wide table of skill
// instances ("ALLSKILLS"), one record per skill held by any person, saved as the "ALLSKILLS" chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/string_table.h"
#include "game/people/positions.h"
#include "game/world/collection.h"

class cCharacter;
class cCharacteristic;

// The 4-bit kind code of the people data files to a RecordKind; 0 for the codes without an entry (12..15).
// Both the skill types' person kind and the character-type rows' kind go through it.
uint16_t PeopleKindCodeToRecordKind(uint32_t code);

// One character-skill type.
class cCharSkillType
{
public:
    static constexpr uint32_t kRecordSize = 16;

    // Flag bits.
    static constexpr uint32_t kFlagIconMask = 0xFFFF;
    static constexpr uint32_t kFlagCopiedBit16 = 1u << 16;
    static constexpr uint32_t kFlagDEF = 1u << 20;
    static constexpr uint32_t kFlagMID = 1u << 21;
    static constexpr uint32_t kFlagATT = 1u << 22;
    static constexpr uint32_t kFlagGK1 = 1u << 23;
    static constexpr uint32_t kFlagGK2 = 1u << 24;
    static constexpr uint32_t kFlagPlayers = 1u << 25;
    static constexpr uint32_t kFlagCoaches = 1u << 26;
    static constexpr uint32_t kFlagPhysios = 1u << 27;
    static constexpr uint32_t kFlagCommercialManagers = 1u << 28;
    static constexpr uint32_t kFlagComputerManagers = 1u << 29;
    static constexpr uint32_t kFlagScouts = 1u << 30;
    static constexpr uint32_t kFlagTrainingGroup4 = 1u << 31;
    // Group bits.
    static constexpr uint32_t kGroupTraining1 = 1u << 0;
    static constexpr uint32_t kGroupTraining2 = 1u << 1;
    static constexpr uint32_t kGroupTraining3 = 1u << 2;

    // The type whose small icon follows the human manager's club country.
    static constexpr uint32_t kCountryIconType = 57;

    uint32_t id = 0;
    uint32_t personKind = 0;
    uint32_t characteristic1 = 0;
    uint32_t characteristic2 = 0;
    uint16_t nameText = 0;
    uint16_t descriptionText = 0;
    uint32_t flags = 0;
    uint32_t groups = 0;

    // 1 after filling every field from a 16-byte file record; 0 for a null record.
    int32_t ReadRecord(cRecordReader* record);

    int32_t HasCategory(uint32_t personKind) const;
    int32_t HasCategoryOfRef(const RecordRef& ref) const { return HasCategory(ref.kind); }
    // The chooser's predicate for cCollection::CollectIndexes; user is a RecordRef.
    static int HasCategoryOfRefPredicate(void* user, cCharSkillType* type);

    // Position category 1..5 (DEF, MID, ATT, GK, GK); 0 for any other.
    bool HasPositionCategory(int32_t category) const;
    // Training group 1..4; false for any other.
    bool HasTrainingGroup(int32_t group) const;

    const char* GetName() const;
    const char* GetDescription() const;
    const char* GetIconBaseName() const;
    // The base name, its first character turned to 'b' when big is set ("s_eng" -> "b_eng"), into a buffer
    // of size bytes (cut to fit); null for a null buffer or a size of 0.
    char* GetIconName(int32_t big, char* buffer, size_t size) const;

    // The characteristic named by the type, or null for index 0 or one beyond the characteristics table.
    const cCharacteristic* GetCharacteristic1() const;
    const cCharacteristic* GetCharacteristic2() const;
};

// The hundreds digit of a three-digit skill code as a position category: 1 GK, 2 DEF, 3 MID, 4 ATT, else
// none.
PositionCategory SkillCodeToPositionCategory(uint16_t code);

// One skill held by one person.
class cPersonSkill
{
public:
    static constexpr uint32_t kRecordSize = 28;
    static constexpr float kMaxRating = 20.0f;
    static constexpr const char* kDefaultIcon = "TEXTURES\\ZTEMP040.PNG";
    static constexpr int32_t kNoTypeText = 503;

    uint16_t useCount = 0;
    uint16_t reserved = 0;
    uint8_t type = 0;
    uint8_t used = 0; // one bit
    float rating = 0.0f;
    uint32_t points = 0;
    uint32_t pointsNeeded = 0;
    RecordRef ref;
    RecordRef owner;

    RecordRef GetRef() const { return ref; }

    // Null for type 0 or a type the table does not hold.
    const cCharSkillType* GetType() const;
    // Interface text 503 when there is no type.
    const char* GetTypeName() const;
    // The type's icon name, or "TEXTURES\ZTEMP040.PNG" when there is no type; null for a null buffer.
    const char* GetIconName(int32_t big, char* buffer, size_t size) const;

    // 0 with no points, else points / points needed, at most 1.
    float GetProgress() const;
    int32_t GetLevel() const;
    float GetLevelFraction() const;
    int32_t GetPointsToNextLevel() const;

    // Marks the skill used and adds the owner's aptitude for its type to the rating (subtracts it, leaving
    // the skill unused, when decrease is 1), kept within 0..20; answers the rating. The owner is looked up by
    // the owner reference; AddRatingFor takes an owner already at hand.
    float AddRating(int32_t decrease);
    float AddRatingFor(const cCharacter* holder, int32_t decrease);
    // The training bonus players' skills read.
    int32_t GetBonusLevel() const;

    // 0, or 4 for a null record.
    int32_t WriteRecord(cRecordWriter* record) const;
    int32_t ReadRecord(cRecordReader* record);
};

// The name of the skill's type, or null for a skill without one (a reference then names its kind).
const char* PickSkillIconName(const cPersonSkill& skill);
// The type's small or big icon name into the buffer, or null for a skill without a type.
const char* GetSkillIconName(const cPersonSkill& skill, int32_t big, char* buffer, size_t size);

// The game-wide skill instances.
class cAllSkillsTable : public cCollection<cPersonSkill>
{
public:
    static constexpr int32_t kCapacity = 1500;
    static constexpr const char* kName = "ALLSKILLS";

    cAllSkillsTable();
    ~cAllSkillsTable() override;

    // 0, or 4: an empty table named "ALLSKILLS" with capacity 1500.
    int32_t Init();
    // The index, or -999.
    int32_t CreateSkill(int32_t index) { return CreateAt(index); }
    // The skill of a reference {index, 67}; null otherwise.
    cPersonSkill* GetSkill(const RecordRef& ref) const;

    int32_t SaveChunk(cSaveStream& stream);
    // 9 for an empty chunk; 4 for a record whose index the table refuses (0, beyond the table or taken).
    int32_t LoadChunk(cSaveStream& stream);
};

extern cAllSkillsTable* g_AllSkills;

// The character-skill types.
class cCharSkillTypeTable : public cCollection<cCharSkillType>
{
public:
    static constexpr int32_t kCapacity = 62;
    static constexpr const char* kName = "Char Skills";
    static constexpr int32_t kMissingFile = 21;

    cCharSkillTypeTable();
    ~cCharSkillTypeTable() override;

    // Reads "<assetRoot>\ASSETS\<languageFolder>\CHARACTER_SKILLS.SIN" and ".BIN", emptying the skill
    // instances first: 0; 21 for a missing ".BIN"; 4 for a refused file, a failed initialisation or a record
    // that cannot be stored (an id already taken).
    int32_t Load(const char* assetRoot, const char* languageFolder);
    // The same from a folder path as it is.
    int32_t LoadFromFolder(const char* folder);

    // Clears the skill instances and deletes the string table too.
    void Clear() override;

    // The number of types a person of the kind may have; 0 for kind 0.
    int32_t CountOfCategory(uint32_t personKind) const;
    // The type at 1..62, or null.
    const cCharSkillType* GetType(int32_t index) const { return Get(index); }

    const char* GetString(int32_t index) const;
    cAllSkillsTable& GetAllSkills() { return m_AllSkills; }

    // The "ALLSKILLS" chunk handlers, so the table can stand in its place of the save order.
    int32_t SaveChunk(cSaveStream& stream) { return m_AllSkills.SaveChunk(stream); }
    int32_t LoadChunk(cSaveStream& stream) { return m_AllSkills.LoadChunk(stream); }

private:
    std::unique_ptr<cStringTable> m_Strings;
    cAllSkillsTable m_AllSkills;
};

extern cCharSkillTypeTable* g_CharSkillTypes;
