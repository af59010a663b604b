/*
 * Reads the skill type records from a file, answers questions about them, and keeps each person's
 * skill instances with their points, rating and save form. An instance stores only its type's
 * number, so names and icons are found through the global type table, which in turn asks its
 * string table for the text. The two tables publish themselves in globals as they are constructed,
 * and most lookups fall back to a default while a global is null. Loading the types also empties
 * the instances, so saved skills have to be loaded after the types.
 */
#include "game/people/char_skill_types.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/clubs/club.h"
#include "game/people/character.h"
#include "game/people/characteristics.h"
#include "game/people/person_skills.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"

// Neither pointer owns its table: the constructors set them, and a destructor resets its pointer
// only while it still names that table.
cAllSkillsTable* g_AllSkills = nullptr;
cCharSkillTypeTable* g_CharSkillTypes = nullptr;

namespace
{
struct CountryIcon
{
    int32_t country;
    const char* icon;
};
// The number is compared with the index in the current club's country reference. A country without
// a row gets the type's own icon.
constexpr CountryIcon kCountryIcons[] = {{29, "s_eng"}, {34, "s_fra"}, {36, "s_ger"},
                                         {45, "s_ita"}, {76, "s_SCO"}, {82, "s_SPA"}};

// Null text becomes an empty string, and text that is too long is cut but still terminated.
void CopyText(const char* text, char* buffer, size_t size)
{
    std::snprintf(buffer, size, "%s", text ? text : "");
}
} // namespace

// Several codes share one kind: 1, 2 and 9 all give 3. The caller passes four bits, so 12 to 15
// can arrive and give 0, like code 0.
uint16_t PeopleKindCodeToRecordKind(uint32_t code)
{
    static constexpr uint16_t kKinds[12] = {0, 3, 3, 6, 13, 26, 4, 7, 8, 3, 34, 13};
    return code < 12 ? kKinds[code] : 0;
}

// --- cCharSkillType
// -------------------------------------------------------------------------------------------

int32_t cCharSkillType::ReadRecord(cRecordReader* record)
{
    // Success is 1 here and a missing record 0, the reverse of cPersonSkill::ReadRecord, where 0
    // is success.
    if (!record) return 0;
    const uint32_t w0 = record->U32(0);
    const uint32_t w4 = record->U32(4);
    const uint32_t w8 = record->U32(8);
    const uint32_t w12 = record->U32(12);

    // Bit 0 of the first word is a training group flag, so the text number starts at bit 1 and the
    // cast keeps bits 1 to 16.
    descriptionText = static_cast<uint16_t>(w0 >> 1);
    nameText = static_cast<uint16_t>(w8);
    // The third word packs the name text in bits 0 to 15, the id in 16 to 21, the kind code in 22
    // to 25 and two characteristics of three bits each. The id is thus 0 to 63 and a
    // characteristic 0 to 7.
    id = (w8 >> 16) & 0x3F;
    personKind = PeopleKindCodeToRecordKind((w8 >> 22) & 0xF);
    characteristic1 = (w8 >> 26) & 0x7;
    characteristic2 = (w8 >> 29) & 0x7;

    // File bits of w12 in order 0..14 and where each lands.
    struct Bit
    {
        uint32_t* word;
        uint32_t mask;
    };
    // The position in this list is the file's bit number, so reordering the rows changes the
    // meaning of the data.
    const Bit map[15] = {
        {&groups, kGroupTraining1},
        {&flags, kFlagCommercialManagers},
        {&flags, kFlagCoaches},
        {&flags, kFlagDEF},
        {&flags, kFlagComputerManagers},
        {&flags, kFlagATT},
        {&flags, kFlagMID},
        {&flags, kFlagPhysios},
        {&flags, kFlagPlayers},
        {&flags, kFlagScouts},
        {&flags, kFlagGK1},
        {&flags, kFlagGK2},
        {&flags, kFlagTrainingGroup4},
        {&groups, kGroupTraining2},
        {&flags, kFlagCopiedBit16},
    };
    // Both words are assigned before the loop, which only sets bits; this also drops whatever an
    // earlier read left in them.
    flags = w4 >> 16; // the icon text
    groups = (w0 & 1) ? kGroupTraining3 : 0;
    // With w12 = 5, bits 0 and 2 are set, so groups gains kGroupTraining1 and flags gains
    // kFlagCoaches.
    for (uint32_t bit = 0; bit < 15; ++bit)
        if (w12 & (1u << bit)) *map[bit].word |= map[bit].mask;
    return 1;
}

// A kind outside the six cases matches no type, whatever its flags.
int32_t cCharSkillType::HasCategory(uint32_t kind) const
{
    uint32_t mask = 0;
    switch (kind)
    {
    case kKindPlayer:
        mask = kFlagPlayers;
        break;
    case kKindComputerManager:
        mask = kFlagComputerManagers;
        break;
    case kKindScout:
        mask = kFlagScouts;
        break;
    case kKindCoach:
        mask = kFlagCoaches;
        break;
    case kKindPhysio:
        mask = kFlagPhysios;
        break;
    case kKindCommercialManager:
        mask = kFlagCommercialManagers;
        break;
    default:
        return 0;
    }
    return (flags & mask) ? 1 : 0;
}

// Callback form of HasCategoryOfRef: user must point to a RecordRef, and a null on either side
// counts as no match.
int cCharSkillType::HasCategoryOfRefPredicate(void* user, cCharSkillType* type)
{
    return user && type ? type->HasCategoryOfRef(*static_cast<const RecordRef*>(user)) : 0;
}

bool cCharSkillType::HasPositionCategory(int32_t category) const
{
    switch (category)
    {
    case 1:
        return (flags & kFlagDEF) != 0;
    case 2:
        return (flags & kFlagMID) != 0;
    case 3:
        return (flags & kFlagATT) != 0;
    case 4:
        return (flags & kFlagGK1) != 0;
    case 5:
        return (flags & kFlagGK2) != 0;
    default:
        return false;
    }
}

// Groups 1 to 3 are kept in the groups word, but group 4 is a bit of flags.
bool cCharSkillType::HasTrainingGroup(int32_t group) const
{
    switch (group)
    {
    case 1:
        return (groups & kGroupTraining1) != 0;
    case 2:
        return (groups & kGroupTraining2) != 0;
    case 3:
        return (groups & kGroupTraining3) != 0;
    case 4:
        return (flags & kFlagTrainingGroup4) != 0;
    default:
        return false;
    }
}

const char* cCharSkillType::GetName() const
{
    return g_CharSkillTypes ? g_CharSkillTypes->GetString(nameText) : cStringTable::kNotLocalised;
}

const char* cCharSkillType::GetDescription() const
{
    return g_CharSkillTypes ? g_CharSkillTypes->GetString(descriptionText) : cStringTable::kNotLocalised;
}

const char* cCharSkillType::GetIconBaseName() const
{
    // The club is looked up only for the one type whose icon follows the country; without a game
    // or a current club the ordinary icon is used.
    const cClub* club = id == kCountryIconType && g_GameCore ? g_GameCore->users.GetCurrentClub() : nullptr;
    if (club)
    {
        const int32_t country = static_cast<int32_t>(club->GetCountryRef()->index);
        for (const CountryIcon& icon : kCountryIcons)
            if (icon.country == country) return icon.icon;
    }
    // The low part of flags holds a text number, not flag bits, so the icon's name comes from the
    // string table.
    const uint16_t icon = static_cast<uint16_t>(flags & kFlagIconMask);
    return g_CharSkillTypes ? g_CharSkillTypes->GetString(icon) : cStringTable::kNotLocalised;
}

char* cCharSkillType::GetIconName(int32_t big, char* buffer, size_t size) const
{
    if (!buffer || size == 0) return nullptr;
    CopyText(GetIconBaseName(), buffer, size);
    // The large icon differs only in its first letter: "s_eng" becomes "b_eng". An empty name
    // stays empty.
    if (big && buffer[0] != '\0') buffer[0] = 'b';
    return buffer;
}

namespace
{
// Index 0 names no characteristic; nor does one beyond the table or a game without one.
const cCharacteristic* CharacteristicAt(uint32_t kind)
{
    if (kind == 0 || !g_CharacteristicsTable) return nullptr;
    return g_CharacteristicsTable->Get(static_cast<int32_t>(kind));
}
} // namespace

const cCharacteristic* cCharSkillType::GetCharacteristic1() const
{
    return CharacteristicAt(characteristic1);
}

const cCharacteristic* cCharSkillType::GetCharacteristic2() const
{
    return CharacteristicAt(characteristic2);
}

// The hundreds digit decides: 250 / 100 is 2, so DEF. Codes below 100 or from 500 up have no
// category.
PositionCategory SkillCodeToPositionCategory(uint16_t code)
{
    switch (code / 100)
    {
    case 1:
        return kPositionCategoryGK;
    case 2:
        return kPositionCategoryDEF;
    case 3:
        return kPositionCategoryMID;
    case 4:
        return kPositionCategoryATT;
    default:
        return kPositionCategoryNone;
    }
}

// --- cPersonSkill
// ---------------------------------------------------------------------------------------------

const cCharSkillType* cPersonSkill::GetType() const
{
    return type != 0 && g_CharSkillTypes ? g_CharSkillTypes->GetType(type) : nullptr;
}

const char* cPersonSkill::GetTypeName() const
{
    const cCharSkillType* skillType = GetType();
    return skillType ? skillType->GetName() : GetInterfaceText(kNoTypeText);
}

// With a type the result is the caller's buffer, or null if there is none. Without a type it is
// the constant default icon, whatever big says, and the buffer is optional.
const char* cPersonSkill::GetIconName(int32_t big, char* buffer, size_t size) const
{
    const cCharSkillType* skillType = GetType();
    if (skillType) return skillType->GetIconName(big, buffer, size);
    if (buffer && size) CopyText(kDefaultIcon, buffer, size);
    return kDefaultIcon;
}

const char* PickSkillIconName(const cPersonSkill& skill)
{
    const cCharSkillType* type = skill.GetType();
    return type ? type->GetName() : nullptr;
}

// Unlike the member function, this returns null for a skill without a type and leaves the buffer
// untouched.
const char* GetSkillIconName(const cPersonSkill& skill, int32_t big, char* buffer, size_t size)
{
    const cCharSkillType* type = skill.GetType();
    return type ? type->GetIconName(big, buffer, size) : nullptr;
}

float cPersonSkill::GetProgress() const
{
    // Tested first, so a skill with neither points nor a goal reads as 0 and not as complete.
    if (points == 0) return 0.0f;
    // A skill without a goal counts as complete rather than dividing by zero.
    if (pointsNeeded == 0) return 1.0f;
    const float progress = static_cast<float>(points) / static_cast<float>(pointsNeeded);
    return progress < 1.0f ? progress : 1.0f;
}

int32_t cPersonSkill::GetLevel() const
{
    return LevelOfFraction(GetProgress());
}

float cPersonSkill::GetLevelFraction() const
{
    const int32_t level = GetLevel();
    if (level >= 8) return 1.0f;
    if (level < 1) return 0.0f;
    const float x = static_cast<float>(points) / 1000000.0f;
    // Level is 1 to 7 here, so both indexes stay within 0 to 7.
    const float hi = g_LevelThresholds[level];
    const float lo = g_LevelThresholds[level - 1];
    // The same as (x - lo) / (hi - lo): with lo 0.2, hi 0.4 and x 0.25 it gives 0.25. The first
    // test prevents a division by zero when two thresholds are equal.
    if (hi - lo != 0.0f && hi - x != 0.0f) return 1.0f - (hi - x) / (hi - lo);
    return 1.0f;
}

int32_t cPersonSkill::GetPointsToNextLevel() const
{
    const int32_t level = GetLevel();
    if (level >= 8) return 0;
    // A threshold is a fraction of the goal: 0.25 of 1000 needed points is 250, so a skill with
    // 200 points lacks 50.
    const float target = g_LevelThresholds[level] * static_cast<float>(pointsNeeded);
    return static_cast<int32_t>(target) - static_cast<int32_t>(points);
}

float cPersonSkill::AddRating(int32_t decrease)
{
    return AddRatingFor(owner.LookupPerson(), decrease);
}

// Without a holder the aptitude is 0, so the rating is only clamped, but used still changes. Only
// a decrease of exactly 1 lowers the rating; it also clears used.
float cPersonSkill::AddRatingFor(const cCharacter* holder, int32_t decrease)
{
    used = 1;
    float aptitude = holder ? holder->GetSkillAptitude(type) : 0.0f;
    if (decrease == 1)
    {
        used = 0;
        aptitude = -aptitude;
    }
    rating += aptitude;
    if (rating > kMaxRating) rating = kMaxRating;
    if (rating < 0.0f) rating = 0.0f;
    return rating;
}

int32_t cPersonSkill::GetBonusLevel() const
{
    const cCharacter* holder = owner.LookupPerson();
    const cCharacterSkills* skills = holder ? holder->GetSkills() : nullptr;
    const float total = skills ? static_cast<float>(skills->GetTotalPoints()) : 0.0f;
    // Scales the holder's total points, not this skill's, by the rating and rounds to the nearest
    // whole: 600000 points at rating 15 give 0.6 * 8 * 15 / 20 = 3.6, so 4. Without a holder or
    // skills the result is 0.
    return static_cast<int32_t>(total / 1000000.0f * 8.0f * rating / 20.0f + 0.5f);
}

int32_t cPersonSkill::WriteRecord(cRecordWriter* record) const
{
    if (!record) return kTableFailed;
    record->U16(0, useCount);
    record->U16(2, reserved);
    // The type fills bits 0 to 7 and used is bit 8: type 5 in use is stored as 261. ReadRecord
    // must unpack the same layout.
    record->U32(4, static_cast<uint32_t>(type) | static_cast<uint32_t>(used & 1) << 8);
    record->F32(8, rating);
    record->U32(12, points);
    record->U32(16, pointsNeeded);
    record->U32(20, ref.ToWord());
    record->U32(24, owner.ToWord());
    return 0;
}

int32_t cPersonSkill::ReadRecord(cRecordReader* record)
{
    if (!record) return kTableFailed;
    *this = cPersonSkill();
    useCount = record->U16(0);
    reserved = record->U16(2);
    const uint32_t word = record->U32(4);
    type = static_cast<uint8_t>(word);
    used = static_cast<uint8_t>((word >> 8) & 1);
    rating = record->F32(8);
    points = record->U32(12);
    pointsNeeded = record->U32(16);
    ref = RecordRef::FromWord(record->U32(20));
    owner = RecordRef::FromWord(record->U32(24));
    return 0;
}

// --- cAllSkillsTable
// ------------------------------------------------------------------------------------------

cAllSkillsTable::cAllSkillsTable()
{
    g_AllSkills = this;
}

cAllSkillsTable::~cAllSkillsTable()
{
    if (g_AllSkills == this) g_AllSkills = nullptr;
}

int32_t cAllSkillsTable::Init()
{
    return cCollection::Init(kName, kCapacity);
}

// A reference of another kind gives null, even if its index is occupied in this table.
cPersonSkill* cAllSkillsTable::GetSkill(const RecordRef& ref) const
{
    return ref.IsOfKind(kKindPersonSkill) ? Get(ref.index) : nullptr;
}

int32_t cAllSkillsTable::SaveChunk(cSaveStream& stream)
{
    return SaveRecords(stream, kName, cPersonSkill::kRecordSize,
                       [](const cPersonSkill& skill, cRecordWriter& writer) { skill.WriteRecord(&writer); });
}

int32_t cAllSkillsTable::LoadChunk(cSaveStream& stream)
{
    int32_t count = 0;
    // The chunk is opened before the table is emptied, so a failure here leaves the present skills
    // in place.
    int32_t result = BeginLoadRecords(stream, kName, cPersonSkill::kRecordSize, count);
    if (result != 0) return result;
    // A load starts from an empty table: a chunk without records leaves it empty.
    DeleteAll();
    if (count == 0) return kSaveErrNothing;
    return LoadRecords(stream, count, cPersonSkill::kRecordSize,
                       [this](cRecordReader& reader)
                       {
                           cPersonSkill loaded;
                           loaded.ReadRecord(&reader);
                           // Each skill returns to the slot it was saved from, so references that
                           // hold its index still find it. The slot has to exist before the loaded
                           // values are copied in.
                           if (CreateSkill(loaded.ref.index) == kNoSlot) return kTableFailed;
                           *Get(loaded.ref.index) = loaded;
                           return 0;
                       });
}

// --- cCharSkillTypeTable
// --------------------------------------------------------------------------------------

cCharSkillTypeTable::cCharSkillTypeTable()
{
    g_CharSkillTypes = this;
}

cCharSkillTypeTable::~cCharSkillTypeTable()
{
    cCharSkillTypeTable::Clear();
    if (g_CharSkillTypes == this) g_CharSkillTypes = nullptr;
}

// With the strings gone, GetString answers kNotLocalised until the next load.
void cCharSkillTypeTable::Clear()
{
    m_AllSkills.Clear();
    m_Strings.reset();
    cCollection::Clear();
}

int32_t cCharSkillTypeTable::Load(const char* assetRoot, const char* languageFolder)
{
    char folder[512];
    std::snprintf(folder, sizeof folder, "%s\\ASSETS\\%s", assetRoot ? assetRoot : "",
                  languageFolder ? languageFolder : "");
    return LoadFromFolder(folder);
}

int32_t cCharSkillTypeTable::LoadFromFolder(const char* folder)
{
    // Every game starts with no skill instances, whether or not the types load.
    if (m_AllSkills.Init() != 0) return kTableFailed;

    char path[600];
    std::snprintf(path, sizeof path, "%s\\CHARACTER_SKILLS.SIN", folder ? folder : "");
    // The texts wait in a local pointer because Init below would discard them if they were already
    // attached.
    auto strings = std::make_unique<cStringTable>();
    strings->Init(path);

    std::snprintf(path, sizeof path, "%s\\CHARACTER_SKILLS.BIN", folder ? folder : "");
    cRecordFile file;
    const int32_t result = file.Load(path, cCharSkillType::kRecordSize, kMissingFile);
    if (result != 0)
    {
        // When the record file fails to load, the new texts are still attached and the types
        // already in the table stay, but the instances are gone.
        m_Strings = std::move(strings);
        return result;
    }

    // Init clears the whole table (instances and texts included), so they are attached after it.
    if (Init(kName, kCapacity) != 0 || m_AllSkills.Init() != 0) return kTableFailed;
    m_Strings = std::move(strings);

    // The key comes from the same six bits that ReadRecord stores as id, so a type's key and its
    // id agree. The == 1 matches that function's success value.
    return FillFromRecords(
        file, [](cRecordReader& reader) { return (reader.U32(8) >> 16) & 0x3F; },
        [](cCharSkillType& type, cRecordReader& reader) { return type.ReadRecord(&reader) == 1; }, false);
}

int32_t cCharSkillTypeTable::CountOfCategory(uint32_t personKind) const
{
    if (personKind == 0) return 0;
    int32_t count = 0;
    // Counting starts at 1 because type 0 stands for no skill; empty slots below the highest index
    // are skipped.
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        const cCharSkillType* type = Get(i);
        if (type && type->HasCategory(personKind)) ++count;
    }
    return count;
}

const char* cCharSkillTypeTable::GetString(int32_t index) const
{
    return m_Strings ? m_Strings->GetString(index) : cStringTable::kNotLocalised;
}
