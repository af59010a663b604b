// A player made from his "PLAYERS.BIN" record.
#include "engine/core/random.h"
#include "game/people/character.h"
#include "game/people/player.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"

namespace
{
// The width must stay below 32, as a shift by 32 is undefined. A field must also lie within one
// word: Bits(word, 17, 15) takes bits 17 to 31 and ends exactly at the top.
constexpr uint32_t Bits(uint32_t word, int shift, int width)
{
    return (word >> shift) & ((1u << width) - 1);
}

// Where skills 1..20 lie in the record: the offset of their word and their first bit.
struct SkillPlace
{
    uint8_t offset;
    uint8_t shift;
};
// Indexed by skill number minus one, and not in word order: skill 4 opens word 24 while skill 5
// goes back to word 20. Each skill is 7 bits wide. The last one takes bits 19 to 25 of word 16,
// just above the country's bits 11 to 18.
constexpr SkillPlace kSkillPlaces[cPlayer::kSkillCount] = {
    {20, 0}, {20, 7},  {20, 14}, {24, 0}, {20, 21}, {24, 13}, {24, 20}, {28, 0},  {28, 7},  {28, 20},
    {32, 7}, {32, 14}, {32, 21}, {36, 7}, {36, 21}, {40, 0},  {40, 7},  {40, 14}, {40, 21}, {16, 19},
};

constexpr int32_t kMinimumBaseline = 30;
constexpr int32_t kMinimumSkill = 10;
constexpr uint32_t kHighestSquadNumber = 99;
constexpr uint8_t kNumberForTooHigh = 87;
constexpr uint32_t kMoraleScaleFull = 100;
constexpr uint16_t kStatusListed = 16;

constexpr uint32_t kFlagMark = 1u << 11;
constexpr uint32_t kCountdownShift = 15;
constexpr uint32_t kCountdownMask = 0xFu << kCountdownShift;
constexpr uint32_t kMarkMonths = 9;
constexpr uint32_t kWorthDatabaseFlag = 1u << 21;
constexpr uint32_t kMoraleShift = 21;
constexpr uint32_t kMoraleMask = 0x7Fu << kMoraleShift;
} // namespace

uint32_t cPlayer::DatabaseIdOf(cRecordReader& record)
{
    return Bits(record.U32(8), 17, 15);
}

int32_t cPlayer::FillFromDatabase(const uint8_t* record, size_t size)
{
    if (!record) return 0;
    cRecordReader reader(record, size);
    return FillFromDatabase(reader);
}

// Returns 0 for a short record or an id of 0, before any field of the player is changed; 1 means
// he was filled in.
int32_t cPlayer::FillFromDatabase(cRecordReader& record)
{
    if (record.Size() < kDatabaseRecordSize) return 0;
    const uint16_t id = static_cast<uint16_t>(DatabaseIdOf(record));
    if (id == 0) return 0;
    const uint32_t word0 = record.U32(0);
    const uint32_t word8 = record.U32(8);
    const uint32_t word12 = record.U32(12);
    const uint32_t word16 = record.U32(16);
    const uint32_t word28 = record.U32(28);
    const uint32_t word36 = record.U32(36);
    PlayerFields& f = m_Fields;

    // Bit 0 is the worth flag tested further down; the 31 bits above it are the birth date in
    // minutes.
    SetBirthDate(word0 >> 1);
    SetFirstNameId(static_cast<uint16_t>(Bits(word8, 1, 16)));
    SetSurnameId(static_cast<uint16_t>(Bits(word12, 0, 16)));
    f.knownAsId = static_cast<uint16_t>(Bits(word12, 16, 16));

    uint16_t country = static_cast<uint16_t>(Bits(word16, 11, 8));
    // Country 0 asks for a random one; it stays 0 when there is no game or nothing is drawn.
    if (country == 0)
        if (g_GameCore)
            if (const cCountry* drawn = g_GameCore->countries.PickRandom(0)) country = drawn->GetId();
    SetCountry(RecordRef(country, kKindCountry));

    const uint16_t clubId = static_cast<uint16_t>(Bits(word16, 0, 11));
    const bool namesClub = clubId != 0;
    // An id that finds no club is stored as club 0, but namesClub stays true, so he still gets a
    // contract end and cannot start as listed.
    const bool clubExists = namesClub && RecordRef(clubId, kKindClub).GetClub() != nullptr;
    SetClub(RecordRef(clubExists ? clubId : 0, kKindClub));
    // The record's loan word is not carried: a database player starts at his own club.
    f.loanClub = 0;

    const uint32_t number = Bits(word36, 14, 7);
    // Seven bits reach 127, so 100 to 127 all become 87.
    f.squadNumber = number > kHighestSquadNumber ? kNumberForTooHigh : static_cast<uint8_t>(number);

    PlayerPosition position = 0;
    PositionFromDatabaseCode(&position, static_cast<int32_t>(Bits(word28, 15, 5)));
    SetPosition(position);
    NormalisePosition();

    SetCondition(0); // drawn from the player generator: 60..95

    const int32_t rawAbility = static_cast<int32_t>(Bits(word36, 0, 7));
    // Only the stored baseline is raised to 30; the traits below are generated from the raw value.
    SetBaselineAbility(rawAbility < kMinimumBaseline ? kMinimumBaseline : rawAbility);
    for (int32_t s = 1; s <= kSkillCount; ++s)
    {
        const SkillPlace place = kSkillPlaces[s - 1];
        SetStoredSkill(s,
                       StoredSkillFor(static_cast<int32_t>(Bits(record.U32(place.offset), place.shift, 7))));
    }

    const bool marked = Bits(word28, 14, 1) != 0;
    f.flags = (f.flags & ~kFlagMark) | (marked ? kFlagMark : 0);
    // The daily update takes one off this countdown at each new month, so 9 runs out at the ninth.
    // The season turn clears other bits of seedWord and leaves these alone.
    if (marked) f.seedWord = (f.seedWord & ~kCountdownMask) | kMarkMonths << kCountdownShift;

    // No skill starts too weak to play with.
    for (int32_t s = 1; s <= kSkillCount; ++s)
    {
        const int32_t type = TrainingBonusTypeOfSkill(s);
        // The test is on the scaled skill, training bonus included. A skill under 10 is redrawn as
        // 10 to 19, and only such a skill uses up a random number.
        if (ScaleSkill(GetStoredSkill(s), type ? GetTrainingBonus(type) : 0) < kMinimumSkill)
            SetStoredSkill(s, StoredSkillFor(kMinimumSkill + static_cast<int32_t>(NextRandom() % 10)));
    }

    if (word0 & 1) f.worthWord |= kWorthDatabaseFlag;

    const RecordRef ref(id, kKind);
    // Set before the traits, whose seed is built from this reference: kind in the top byte, index
    // below.
    SetRef(ref);
    SetActive(1);
    cCharacter::GenerateTraits(static_cast<uint32_t>(ref.kind) << 24 | ref.index, this, rawAbility);
    f.attributes = (f.attributes & ~kMoraleMask) | kMoraleScaleFull << kMoraleShift;
    if (namesClub) SetRandomContractEnd();
    JoinCurrentClub();

    const bool keep = (word8 & 1) != 0;
    // Status 16 needs all three: no mark, club id 0 in the record, and bit 0 of word 8 set. Any
    // other player starts with 1.
    f.squadStatus = !marked && !namesClub && keep ? kStatusListed : 1;
    return 1;
}
