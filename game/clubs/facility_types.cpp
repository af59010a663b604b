/*
 * Loads the facility types of one language from a bit-packed record file into a table keyed by
 * type id, with their texts in a string table beside it. Load has to succeed before the queries
 * find anything; each record is unpacked by ReadBinRecord and then stored in the slot of its own
 * id. The getters look a type up by id and give zero or "Unknown" for an id that is not held. The
 * list and search methods walk the whole table and hand back record references or an id, which
 * callers use to look the type up again.
 */
#include "game/clubs/facility_types.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/q_log.h"
#include "engine/core/random.h"
#include "engine/core/string_table.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/facility_bin_layout.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/packed_bits.h"
#include "game/world/record_file.h"
#include "game/world/record_ref_list.h"

namespace
{
constexpr const char* kUnknown = "Unknown";

// The layout counts in 32-bit words while the reader wants a byte offset, hence the factor 4. The
// id, for example, is word 6, shift 15, width 7: read at byte 24, bits 15 to 21, so it can hold 0
// to 127.
uint32_t FieldOf(cRecordReader& record, const facility_bin::Field& f)
{
    return PackedBits::Bits(record.U32(4 * static_cast<size_t>(f.word)), f.shift, f.width);
}

// The fields converted here are 7 bits wide, so the results run from 0.0 to 1.27 (a stored 85
// gives 0.85).
float Hundredths(uint32_t value)
{
    return static_cast<float>(value) / 100.0f;
}

// A field of the type with the id; the field's zero for an id no type holds (a text id of 0 reads "Unknown").
template <class T> T TypeField(const cFacility_Sys& types, int32_t id, T cFacilityType::*field)
{
    const cFacilityType* type = types.Get(id);
    return type ? type->*field : T{};
}
} // namespace

int32_t cFacilityType::IdOfRecord(cRecordReader& record)
{
    return static_cast<int32_t>(FieldOf(record, facility_bin::kId));
}

// Every check comes before the first member is written, so a refused record leaves the type as it
// was.
bool cFacilityType::ReadBinRecord(cRecordReader& r)
{
    if (r.Size() < kBinRecordSize) return false;
    const int32_t readId = IdOfRecord(r);
    const int32_t readLifetime = static_cast<int32_t>(FieldOf(r, facility_bin::kLifetime));
    // A lifetime of 0 is refused because the decay rate below divides by it.
    if (readId < 1 || readId > kMaxId || readLifetime == 0) return false;

    id = readId;
    name = static_cast<uint16_t>(FieldOf(r, facility_bin::kName));
    secondText = static_cast<uint16_t>(FieldOf(r, facility_bin::kSecondText));
    thirdText = static_cast<uint16_t>(FieldOf(r, facility_bin::kThirdText));
    fourthText = static_cast<uint16_t>(FieldOf(r, facility_bin::kFourthText));
    fifthText = static_cast<uint16_t>(FieldOf(r, facility_bin::kFifthText));
    buildDays = static_cast<int32_t>(FieldOf(r, facility_bin::kBuildDays));
    level = static_cast<int32_t>(FieldOf(r, facility_bin::kLevel));
    price = static_cast<int32_t>(FieldOf(r, facility_bin::kPrice));
    valueE = static_cast<int32_t>(FieldOf(r, facility_bin::kValueE));
    flagF = static_cast<int32_t>(FieldOf(r, facility_bin::kFlagF));
    category = static_cast<int32_t>(FieldOf(r, facility_bin::kCategory));
    valueG = static_cast<int32_t>(FieldOf(r, facility_bin::kValueG));
    extraValue = Hundredths(FieldOf(r, facility_bin::kExtra));
    lifetime = readLifetime;
    // Decay is inversely proportional to lifetime: a lifetime of 50 gives 1 / 0.5, twice
    // kDecayPerHundred, and a lifetime of 100 gives exactly kDecayPerHundred.
    decayRate = 1.0f / (static_cast<float>(lifetime) / 100.0f) * kDecayPerHundred;
    flagH = static_cast<int32_t>(FieldOf(r, facility_bin::kFlagH));
    size = static_cast<int32_t>(FieldOf(r, facility_bin::kSize));
    // Column 0 has no field in the record and stays zero; the file's weights 1 to 5 go to the
    // columns of the same number.
    weights[0] = 0.0f;
    for (int32_t w = 0; w < 5; ++w)
        weights[w + 1] = Hundredths(FieldOf(r, facility_bin::kWeights[w]));
    return true;
}

cFacility_Sys::cFacility_Sys() = default;

cFacility_Sys::~cFacility_Sys()
{
    cFacility_Sys::Clear();
}

void cFacility_Sys::Clear()
{
    m_texts.reset();
    cCollection<cFacilityType>::Clear();
}

// Returns 0 on success. The old table and texts are dropped before the file is opened, so after a
// missing file the table is empty rather than still holding the previous language.
int32_t cFacility_Sys::Load(const char* assetRoot, const char* languageName)
{
    Clear();
    if (!assetRoot) assetRoot = ".";
    if (!languageName) languageName = "";
    char path[600];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\%s\\NG_FACILITIES.BIN", assetRoot, languageName);
    cRecordFile file;
    if (file.Load(path, static_cast<uint32_t>(cFacilityType::kBinRecordSize), kMissingFile) != 0)
        return kMissingFile;
    // Init clears the table, texts included, so the texts come after it.
    if (Init("Facility_Sys", kCapacity) != 0) return kTableFailed;
    std::snprintf(path, sizeof path, "%s\\ASSETS\\%s\\NG_FACILITIES.SIN", assetRoot, languageName);
    m_texts = std::make_unique<cStringTable>();
    m_texts->Init(path);
    // Ids and lifetimes come from outside: a record the table has no place for is left out, not trusted.
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        const int32_t id = cFacilityType::IdOfRecord(record);
        // Id 0 marks a record without a type and is passed over without a log line, unlike the
        // refusals below.
        if (id == 0) continue;
        cFacilityType type;
        // The first record with an id wins; a later duplicate is logged and skipped, and loading
        // goes on with the next record.
        if (Get(id) || !type.ReadBinRecord(record))
        {
            Quarry_lib::qLog_PrintfTagged("CORE", "NG_FACILITIES.BIN: record %d (type %d) refused\n",
                                          static_cast<int>(i), static_cast<int>(id));
            continue;
        }
        // The slot number is the type id, which is what lets Get(id) find the type directly.
        if (CreateAt(id) == kNoSlot) return kTableFailed;
        *Get(id) = type;
    }
    return 0;
}

// Never returns null: text id 0, an id past the end, an empty text and a table that is not loaded
// all give "Unknown".
const char* cFacility_Sys::GetText(uint16_t textId) const
{
    if (textId == 0 || !m_texts || textId >= m_texts->GetCount()) return kUnknown;
    const char* text = m_texts->GetString(textId);
    return text && *text ? text : kUnknown;
}

const char* cFacility_Sys::GetName(int32_t id) const
{
    return GetText(TypeField(*this, id, &cFacilityType::name));
}

const char* cFacility_Sys::GetSecondText(int32_t id) const
{
    return GetText(TypeField(*this, id, &cFacilityType::secondText));
}

const char* cFacility_Sys::GetThirdText(int32_t id) const
{
    return GetText(TypeField(*this, id, &cFacilityType::thirdText));
}

const char* cFacility_Sys::GetFourthText(int32_t id) const
{
    return GetText(TypeField(*this, id, &cFacilityType::fourthText));
}

const char* cFacility_Sys::GetFifthText(int32_t id) const
{
    return GetText(TypeField(*this, id, &cFacilityType::fifthText));
}

int32_t cFacility_Sys::GetLevel(int32_t id) const
{
    return TypeField(*this, id, &cFacilityType::level);
}

int32_t cFacility_Sys::GetPrice(int32_t id) const
{
    return TypeField(*this, id, &cFacilityType::price);
}

int32_t cFacility_Sys::GetValueE(int32_t id) const
{
    return TypeField(*this, id, &cFacilityType::valueE);
}

int32_t cFacility_Sys::GetFlagF(int32_t id) const
{
    return TypeField(*this, id, &cFacilityType::flagF);
}

int32_t cFacility_Sys::GetLifetime(int32_t id) const
{
    return TypeField(*this, id, &cFacilityType::lifetime);
}

int32_t cFacility_Sys::GetSize(int32_t id) const
{
    return TypeField(*this, id, &cFacilityType::size);
}

float cFacility_Sys::GetExtraValue(int32_t id) const
{
    return TypeField(*this, id, &cFacilityType::extraValue);
}

// An unknown type or a column out of range weighs 0, the same answer as column 0 of a loaded type.
float cFacility_Sys::GetWeight(int32_t id, int32_t column) const
{
    const cFacilityType* type = Get(id);
    if (!type || column < 0 || column >= cFacilityType::kWeightCount) return 0.0f;
    return type->weights[column];
}

// A level of -1 accepts every level. The types the current user already has as medical and
// training centre are left out, so the result depends on who the current user is.
int32_t cFacility_Sys::ListOfCategory(RecordRefList& list, int32_t category, int32_t level) const
{
    list.Allocate(kListCapacity);
    // Loaded ids start at 1, so these zeros exclude nothing when there is no game or no current
    // user.
    int32_t medical = 0;
    int32_t training = 0;
    if (g_GameCore)
        if (const cUserManager* user = Game().users.GetCurrentUser())
        {
            medical = user->Centres().Medical().GetTypeId();
            training = user->Centres().Training().GetTypeId();
        }
    for (const cFacilityType& type : *this)
    {
        if (type.category != category || (level != -1 && type.level != level)) continue;
        if (type.id == medical || type.id == training) continue;
        list.Append(type.GetRef());
    }
    return list.GetLength();
}

// Selects by level alone, exactly one above the centre's; the category is not compared. A centre
// without a type gets no upgrades.
int32_t cFacility_Sys::ListUpgrades(RecordRefList& list, const cCentre& centre) const
{
    list.Allocate(kListCapacity);
    const int32_t own = centre.GetTypeId();
    if (own == 0) return 0;
    for (const cFacilityType& type : *this)
        if (type.level == centre.GetLevel() + 1 && type.id != own) list.Append(type.GetRef());
    return list.GetLength();
}

int32_t cFacility_Sys::ListSameLevel(RecordRefList& list, const cCentre& centre) const
{
    list.Allocate(kListCapacity);
    for (const cFacilityType& type : *this)
        if (type.level == centre.GetLevel() && type.id != centre.GetTypeId()) list.Append(type.GetRef());
    return list.GetLength();
}

// Returns -1 when the category has no type. On a tie the earlier type in the table stays: for a
// wanted size of 150, sizes 100 and 200 are both 50 away and the first one met is kept.
int32_t cFacility_Sys::FindNearestSize(int32_t category, int32_t size) const
{
    int32_t best = -1;
    int64_t bestGap = 0;
    for (const cFacilityType& type : *this)
    {
        if (type.category != category) continue;
        // Widened to 64 bits so that the subtraction cannot overflow.
        const int64_t gap = std::llabs(static_cast<int64_t>(type.size) - size);
        if (best == -1 || gap < bestGap)
        {
            best = type.id;
            bestGap = gap;
        }
    }
    return best;
}

// The same seed gives the same pick as long as ListOfCategory returns the same list. With no
// candidate the result is a default reference.
RecordRef cFacility_Sys::PickRandom(RecordRef& out, const RecordRef& seed, int32_t category, int32_t level) const
{
    // The result is reset before the seed is read, so out and seed must be different objects.
    out = RecordRef();
    // Kind and index are packed into one 31-bit state: kind 2 with index 5 gives 0x02000005.
    uint32_t state = ((static_cast<uint32_t>(seed.kind) << 24) | seed.index) & 0x7FFFFFFFu;
    // A Park-Miller generator multiplies its state, so it would stay at 0 forever.
    if (state == 0) state = 1;
    const uint32_t n = ParkMillerStep(state);
    RecordRefList list;
    const int32_t count = ListOfCategory(list, category, level);
    // The remainder keeps the position within the list: a draw of 7 with 3 candidates takes
    // position 1.
    if (count > 0) out = list.Get(static_cast<int32_t>(n % static_cast<uint32_t>(count)));
    return out;
}
