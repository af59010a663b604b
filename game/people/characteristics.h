#pragma once

#include <cstdint>

#include "game/world/collection.h"

class cStringTable;

// What a characteristic is scored on when it is not a person: five values 1..5 (0..100 like traits) that the
// object supplies, taken without inversion.
class cCharacteristicContext
{
public:
    virtual ~cCharacteristicContext() = default;
    virtual float GetCharacteristicInput(int32_t k) const = 0;
};

// One named score 0..1 blended from a person's five traits with fixed weights.
class cCharacteristic
{
public:
    static constexpr int32_t kTraitCount = 5;
    static constexpr uint16_t kFlagBasic = 0x1; // kind 1 to 5

    cCharacteristic() = default;

    // Applies whichever of the two file records is given (8 bytes each). Answers 1.
    int32_t ReadRecord(cRecordReader* characteristic, cRecordReader* blender);

    // The score of a person's traits as stored: traits 1..4 in bits 0-27 of the trait word, trait 5 in the
    // low 7 bits of its byte. Capped at 1.
    float Evaluate(uint32_t traitWord, uint8_t trait5) const;
    int32_t EvaluatePercent(uint32_t traitWord, uint8_t trait5) const;
    // The same sum over values the context supplies, without inversion; 0 without a context.
    float EvaluateContext(const cCharacteristicContext* context) const;

    // Texts from the characteristics table's string table; "" when there is no table.
    const char* GetName() const;
    const char* GetDescription() const;

    int32_t GetKind() const { return static_cast<int32_t>(m_KindAndName & 0xF); }
    int32_t GetNameText() const { return static_cast<int32_t>((m_KindAndName >> 4) & 0xFFFF); }
    uint16_t GetSecondText() const { return m_SecondText; }
    bool IsInverted(int32_t trait) const; // trait 1..5
    float GetWeight(int32_t trait) const; // trait 1..5; 0 outside
    uint16_t GetFlags() const { return m_Flags; }

private:
    float WeightedSum(const float (&values)[kTraitCount]) const;

    uint32_t m_KindAndName = 0;
    uint16_t m_SecondText = 0;
    uint16_t m_Flags = 0;
    float m_Weights[kTraitCount] = {};
};

// The parameters of one character type: how a new person's traits are drawn and the wage expected per
// level.
struct cCharacterTypeRow
{
    uint32_t type = 0;
    uint32_t kind = 0; // RecordKind of the type, 0 when it has none
    float factors[5] = {};
    float bases[5] = {};
    uint32_t wages[8] = {}; // levels 1 to 8
};

// The 15 characteristics (1-based by kind) with their string table, and the 16 character-type rows.
class cCharacteristicsTable : public cCollection<cCharacteristic>
{
public:
    static constexpr int32_t kCapacity = 15;
    static constexpr int32_t kTypeRowCount = 16;
    static constexpr uint32_t kCharacteristicSize = 8;
    static constexpr uint32_t kBlenderSize = 8;
    static constexpr uint32_t kCharacterTypeSize = 36;
    static constexpr int32_t kMissingFile = 21;

    cCharacteristicsTable();
    ~cCharacteristicsTable() override;

    // Empties the characteristics, the rows and the string table.
    void Clear() override;

    // Reads "<root>\ASSETS\<language>\CHARACTERISTICS.SIN" and ".BIN", then "<root>\ASSETS\CHAR_BLENDERS.BIN"
    // and "<root>\ASSETS\CHARACTER_TYPES.BIN". 0; 21 when a .BIN file is missing; 4 when one is refused
    // (cut short against its record count) or the table cannot be set up. A missing .SIN leaves the names
    // empty.
    int32_t Load(const char* assetRoot, const char* languageName);
    // The same under ".\" in the current language's folder.
    int32_t Load();

    // The row of the kind's character type; row 0 for a kind that is no character type.
    const cCharacterTypeRow& GetTypeRow(uint32_t kind) const;
    const cCharacterTypeRow& GetTypeRowAt(int32_t type) const;
    void GetTypeFactors(uint32_t kind, float& f1, float& f2, float& f3, float& f4, float& f5) const;
    void GetTypeBases(uint32_t kind, float& b1, float& b2, float& b3, float& b4, float& b5) const;

    const cStringTable* GetStrings() const { return m_Strings; }

private:
    int32_t LoadCharacteristics(const char* path);
    int32_t LoadBlenders(const char* path);
    int32_t LoadCharacterTypes(const char* path);

    cStringTable* m_Strings = nullptr;
    cCharacterTypeRow m_Rows[kTypeRowCount];
};

// The table of the running game; null when there is none.
extern cCharacteristicsTable* g_CharacteristicsTable;
