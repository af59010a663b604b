/*
 * Scores a person's five traits against weighted characteristics and supplies the per-type bases
 * and factors from which traits are generated. Loading runs in a fixed order: characteristics
 * first, then the blenders that give them weights and inversions, then the character-type rows.
 * Scoring unpacks the traits, turns inverted ones round and adds them up by weight. The
 * constructor publishes the table through a global pointer, which the name lookups here and the
 * callers that score persons go through.
 */
#include "game/people/characteristics.h"

#include <cstdio>

#include "engine/core/string_table.h"
#include "engine/core/system.h"
#include "game/people/char_skill_types.h"

// Set by the constructor, so the table built last is the one in use; null when that one is gone.
cCharacteristicsTable* g_CharacteristicsTable = nullptr;

namespace
{
constexpr uint16_t kFlagInvert1 = 0x2; // invert trait k is kFlagInvert1 << (k - 1)
// Covers bits 1 to 5, the invert flags of the five traits.
constexpr uint16_t kInvertMask = 0x3E;
constexpr int32_t kPathSize = 600;

// The count must stay below 32, as a shift by the full width is undefined. Bits(0x1B2, 4, 4) gives
// 0xB.
uint32_t Bits(uint32_t word, int first, int count)
{
    return (word >> first) & ((1u << count) - 1);
}

// Returned by reference for types outside the rows, so callers get zeros and need no null test.
const cCharacterTypeRow kNoRow;
} // namespace

// Either record may be null and then its part is left alone, which lets the two files fill one
// object in separate passes.
int32_t cCharacteristic::ReadRecord(cRecordReader* characteristic, cRecordReader* blender)
{
    if (characteristic)
    {
        const uint32_t kind = Bits(characteristic->U32(0), 0, 4);
        const uint32_t name = Bits(characteristic->U32(4), 0, 16);
        // The kind takes bits 0 to 3 and the name text bits 4 to 19: kind 3 with name 0x12 gives
        // 0x123. The upper twelve bits are kept.
        m_KindAndName = (m_KindAndName & ~0xFFFFFu) | kind | name << 4;
        m_Flags = static_cast<uint16_t>((m_Flags & ~kFlagBasic) | (kind >= 1 && kind <= 5 ? kFlagBasic : 0));
    }
    if (blender)
    {
        const uint32_t b0 = blender->U32(0);
        const uint32_t b4 = blender->U32(4);
        // The fields do not lie in trait order in the record, so each is placed by hand. Seven
        // bits of hundredths allow weights from 0 to 1.27.
        m_Weights[0] = static_cast<float>(Bits(b0, 22, 7)) / 100.0f;
        m_Weights[1] = static_cast<float>(Bits(b4, 4, 7)) / 100.0f;
        m_Weights[2] = static_cast<float>(Bits(b0, 15, 7)) / 100.0f;
        m_Weights[3] = static_cast<float>(Bits(b0, 8, 7)) / 100.0f;
        m_Weights[4] = static_cast<float>(Bits(b0, 1, 7)) / 100.0f;
        // Listed in trait order, again taken from scattered bits; entry k belongs to the weight at
        // index k.
        const uint32_t inverts[kTraitCount] = {Bits(b4, 17, 1), Bits(b4, 18, 1), Bits(b4, 16, 1),
                                               Bits(b4, 15, 1), Bits(b0, 0, 1)};
        // Old invert bits are cleared first, so that a second blender for the same kind replaces
        // them rather than adding to them.
        uint16_t flags = static_cast<uint16_t>(m_Flags & ~kInvertMask);
        for (int32_t k = 0; k < kTraitCount; ++k)
            if (inverts[k]) flags |= static_cast<uint16_t>(kFlagInvert1 << k);
        m_Flags = flags;
    }
    return 1;
}

// The range test comes before the shift, which would be undefined for trait 0.
bool cCharacteristic::IsInverted(int32_t trait) const
{
    return trait >= 1 && trait <= kTraitCount && (m_Flags & (kFlagInvert1 << (trait - 1))) != 0;
}

float cCharacteristic::GetWeight(int32_t trait) const
{
    return trait >= 1 && trait <= kTraitCount ? m_Weights[trait - 1] : 0.0f;
}

float cCharacteristic::WeightedSum(const float (&values)[kTraitCount]) const
{
    float score = 0.0f;
    for (int32_t k = 0; k < kTraitCount; ++k)
        score += values[k] / 100.0f * m_Weights[k];
    // Traits up to 127 or weights that add up to more than 1 can push the sum over 1, hence the
    // cap. There is no lower bound here.
    return score < 1.0f ? score : 1.0f;
}

// Expects the layout cCharacter stores: four 7-bit traits from bit 0 upwards, the fifth in its own
// byte. Say trait 1 is 30, inverted, with weight 0.6, and trait 2 is 80 with weight 0.4: 0.42 +
// 0.32 gives 0.74.
float cCharacteristic::Evaluate(uint32_t traitWord, uint8_t trait5) const
{
    const uint32_t traits[kTraitCount] = {Bits(traitWord, 0, 7), Bits(traitWord, 7, 7),
                                          Bits(traitWord, 14, 7), Bits(traitWord, 21, 7), Bits(trait5, 0, 7)};
    float values[kTraitCount];
    for (int32_t k = 0; k < kTraitCount; ++k)
    {
        int32_t v = static_cast<int32_t>(traits[k]);
        // Traits run to 127: an inverted trait above 100 counts as nothing rather than against the score.
        if (IsInverted(k + 1)) v = v <= 100 ? 100 - v : 0;
        values[k] = static_cast<float>(v);
    }
    return WeightedSum(values);
}

int32_t cCharacteristic::EvaluatePercent(uint32_t traitWord, uint8_t trait5) const
{
    // The fraction is cut off, not rounded: a score of 0.659 becomes 65.
    return static_cast<int32_t>(Evaluate(traitWord, trait5) * 100.0f);
}

float cCharacteristic::EvaluateContext(const cCharacteristicContext* context) const
{
    if (!context) return 0.0f;
    float values[kTraitCount];
    // The context's inputs are used as given, on the same 0..100 scale; the invert flags play no
    // part here.
    for (int32_t k = 0; k < kTraitCount; ++k)
        values[k] = context->GetCharacteristicInput(k + 1);
    return WeightedSum(values);
}

const char* cCharacteristic::GetName() const
{
    // The text comes from the global table, so without one the name is an empty string.
    const cStringTable* strings = g_CharacteristicsTable ? g_CharacteristicsTable->GetStrings() : nullptr;
    return strings ? strings->GetString(GetNameText()) : "";
}

const char* cCharacteristic::GetDescription() const
{
    const cStringTable* strings = g_CharacteristicsTable ? g_CharacteristicsTable->GetStrings() : nullptr;
    return strings ? strings->GetString(m_SecondText) : "";
}

cCharacteristicsTable::cCharacteristicsTable()
{
    g_CharacteristicsTable = this;
}

cCharacteristicsTable::~cCharacteristicsTable()
{
    // The class is named because a destructor does not dispatch to derived overrides; this states
    // which Clear runs.
    cCharacteristicsTable::Clear();
    // Another table may have been built since, and its pointer must survive.
    if (g_CharacteristicsTable == this) g_CharacteristicsTable = nullptr;
}

void cCharacteristicsTable::Clear()
{
    // The table owns its string table, so replacing it without this step would leak the old one.
    delete m_Strings;
    m_Strings = nullptr;
    for (cCharacterTypeRow& row : m_Rows)
        row = cCharacterTypeRow();
    cCollection::Clear();
}

int32_t cCharacteristicsTable::Load()
{
    return Load(".", GetSystem().locale.GetLanguageName(cLocale::kCurrent));
}

int32_t cCharacteristicsTable::Load(const char* assetRoot, const char* languageName)
{
    if (!assetRoot) assetRoot = ".";
    if (!languageName) languageName = "";
    Clear();
    char path[kPathSize];

    std::snprintf(path, sizeof path, "%s\\ASSETS\\%s\\CHARACTERISTICS.SIN", assetRoot, languageName);
    auto* strings = new cStringTable();
    strings->Init(path);

    std::snprintf(path, sizeof path, "%s\\ASSETS\\%s\\CHARACTERISTICS.BIN", assetRoot, languageName);
    int32_t result = LoadCharacteristics(path);
    // The table's initialisation empties it, so the texts read first are attached after it.
    m_Strings = strings;
    // The texts are attached before this test, so the table owns and later frees them even when
    // loading failed.
    if (result != 0) return result;

    // The blenders need the characteristics in place, because each is applied to an entry already
    // created. This file and the next are shared by all languages.
    std::snprintf(path, sizeof path, "%s\\ASSETS\\CHAR_BLENDERS.BIN", assetRoot);
    if ((result = LoadBlenders(path)) != 0) return result;
    std::snprintf(path, sizeof path, "%s\\ASSETS\\CHARACTER_TYPES.BIN", assetRoot);
    return LoadCharacterTypes(path);
}

int32_t cCharacteristicsTable::LoadCharacteristics(const char* path)
{
    cRecordFile file;
    // The file is read before the table is initialised, so a failed read returns without touching
    // the table.
    const int32_t result = file.Load(path, kCharacteristicSize, kMissingFile);
    if (result != 0) return result;
    // Init empties the table (string table and rows too), so it comes before anything else is read.
    if (Init("Characteristics", kCapacity) != 0) return kTableFailed;
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        // The kind is read ahead of the full record because it selects the slot; 0 is not a valid
        // slot.
        const int32_t kind = static_cast<int32_t>(Bits(record.U32(0), 0, 4));
        // A kind already taken keeps its first record.
        if (kind == 0 || Get(kind)) continue;
        if (CreateAt(kind) == kNoSlot) return kTableFailed;
        Get(kind)->ReadRecord(&record, nullptr);
    }
    return 0;
}

int32_t cCharacteristicsTable::LoadBlenders(const char* path)
{
    cRecordFile file;
    const int32_t result = file.Load(path, kBlenderSize, kMissingFile);
    if (result != 0) return result;
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        const uint32_t b4 = record.U32(4);
        // Records with zero in bits 11 to 14 are skipped. Among the rest a later blender for the
        // same kind wins, unlike the characteristics, where the first stays.
        if (Bits(b4, 11, 4) == 0) continue;
        // A blender for a kind the table does not hold has nothing to apply to.
        cCharacteristic* characteristic = Get(static_cast<int32_t>(Bits(b4, 0, 4)));
        if (characteristic) characteristic->ReadRecord(nullptr, &record);
    }
    return 0;
}

int32_t cCharacteristicsTable::LoadCharacterTypes(const char* path)
{
    cRecordFile file;
    const int32_t result = file.Load(path, kCharacterTypeSize, kMissingFile);
    if (result != 0) return result;
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        uint32_t w[9];
        for (int32_t k = 0; k < 9; ++k)
            w[k] = record.U32(4 * static_cast<size_t>(k));
        // Four bits give a type of 0 to 15, which is also the row's index. A repeated type
        // overwrites its row.
        cCharacterTypeRow& row = m_Rows[Bits(w[0], 0, 4)];
        row.type = Bits(w[0], 0, 4);
        row.kind = PeopleKindCodeToRecordKind(row.type);
        // Factors and bases are listed in trait order from scattered bits. Seven bits give factors
        // up to 1.27 and six bits give bases up to 63, the limits that keep generated traits
        // within 127.
        const uint32_t factors[5] = {Bits(w[7], 18, 7), Bits(w[8], 17, 7), Bits(w[4], 0, 7),
                                     Bits(w[3], 21, 7), Bits(w[2], 0, 7)};
        const uint32_t bases[5] = {Bits(w[7], 25, 6), Bits(w[8], 24, 6), Bits(w[5], 0, 6), Bits(w[2], 7, 6),
                                   Bits(w[1], 0, 6)};
        for (int32_t k = 0; k < 5; ++k)
        {
            row.factors[k] = static_cast<float>(factors[k]) / 100.0f;
            row.bases[k] = static_cast<float>(bases[k]);
        }
        // The fields widen from 16 to 23 bits, so the largest possible value grows from 65,535 to
        // 8,388,607. They share words with the factors and bases, so the offsets must be changed
        // together.
        const uint32_t wages[8] = {Bits(w[6], 0, 16), Bits(w[8], 0, 17), Bits(w[7], 0, 18),
                                   Bits(w[5], 6, 19), Bits(w[4], 7, 20), Bits(w[3], 0, 21),
                                   Bits(w[1], 6, 22), Bits(w[0], 4, 23)};
        for (int32_t k = 0; k < 8; ++k)
            row.wages[k] = wages[k];
    }
    return 0;
}

const cCharacterTypeRow& cCharacteristicsTable::GetTypeRowAt(int32_t type) const
{
    // The reference points into the table, so a later Clear or Load changes what its holder sees.
    return type >= 0 && type < kTypeRowCount ? m_Rows[type] : kNoRow;
}

const cCharacterTypeRow& cCharacteristicsTable::GetTypeRow(uint32_t kind) const
{
    // The rows are indexed by person kind, not by record kind, so the kind is converted first.
    return GetTypeRowAt(RecordRef::GetPersonKindOfKind(kind));
}

// Outputs follow trait order. A kind without a row yields zeros, and a zero factor leaves a
// generated trait at its base.
void cCharacteristicsTable::GetTypeFactors(uint32_t kind, float& f1, float& f2, float& f3, float& f4,
                                           float& f5) const
{
    const cCharacterTypeRow& row = GetTypeRow(kind);
    f1 = row.factors[0], f2 = row.factors[1], f3 = row.factors[2], f4 = row.factors[3], f5 = row.factors[4];
}

void cCharacteristicsTable::GetTypeBases(uint32_t kind, float& b1, float& b2, float& b3, float& b4,
                                         float& b5) const
{
    const cCharacterTypeRow& row = GetTypeRow(kind);
    b1 = row.bases[0], b2 = row.bases[1], b3 = row.bases[2], b4 = row.bases[3], b5 = row.bases[4];
}
