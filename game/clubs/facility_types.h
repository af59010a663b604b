#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/world/collection.h"
#include "game/world/record_ref.h"

class cCentre;
class cRecordReader;
class cStringTable;
class RecordRefList;

// One kind of training, medical, business or stadium facility (reference {id, 66}).
class cFacilityType
{
public:
    static constexpr size_t kBinRecordSize = 32;
    static constexpr int32_t kMaxId = 88;
    static constexpr int32_t kWeightCount = 6;
    // Wear a day of a type with lifetime 100: 1 / 730.
    static constexpr float kDecayPerHundred = 0.001369863f;

    enum eCategory : int32_t
    {
        kTraining = 1,
        kMedical = 2,
        kBusiness = 3,
        kStadium = 4,
    };

    // The id of a record, 0 when it names none.
    static int32_t IdOfRecord(cRecordReader& record);
    // Fills the type from its 32-byte record: false for a short record, an id outside 1..88 (it indexes 89
    // slots) or a lifetime of 0 (it would give no decay rate).
    bool ReadBinRecord(cRecordReader& record);

    RecordRef GetRef() const { return RecordRef(static_cast<uint16_t>(id), kKindFacilityType); }

    int32_t id = 0;
    uint16_t name = 0;
    uint16_t secondText = 0;
    uint16_t thirdText = 0;
    uint16_t fourthText = 0;
    uint16_t fifthText = 0;
    int32_t buildDays = 0;
    int32_t level = 0;
    int32_t price = 0;
    int32_t valueE = 0;
    int32_t flagF = 0;
    int32_t category = 0;
    int32_t valueG = 0;
    float extraValue = 0.0f;
    float decayRate = 0.0f;
    int32_t lifetime = 0;
    int32_t flagH = 0;
    int32_t size = 0;
    float weights[kWeightCount] = {};
};

// The table of facility types, from the language folder's "NG_FACILITIES.BIN" and its own text table
// "NG_FACILITIES.SIN".
class cFacility_Sys : public cCollection<cFacilityType>
{
public:
    static constexpr int32_t kCapacity = 89;
    static constexpr int32_t kListCapacity = 88;
    static constexpr int32_t kMissingFile = 21;

    cFacility_Sys();
    ~cFacility_Sys() override;

    // Empties the table and frees its texts.
    void Clear() override;
    // 0; 21 when the records cannot be loaded; 4 when the table cannot be made. A missing text file leaves
    // the texts empty; a record with an id outside 1..88, an id already present or a lifetime of 0 is left
    // out and logged.
    int32_t Load(const char* assetRoot, const char* languageName);

    // The type of an id, or none.
    const cFacilityType* GetType(int32_t id) const { return Get(id); }

    // Texts by id; "Unknown" for a missing type or an empty text.
    const char* GetName(int32_t id) const;
    const char* GetSecondText(int32_t id) const;
    const char* GetThirdText(int32_t id) const;
    const char* GetFourthText(int32_t id) const;
    const char* GetFifthText(int32_t id) const;
    const char* GetText(uint16_t textId) const;

    // Values by id, 0 for a missing type.
    int32_t GetLevel(int32_t id) const;
    int32_t GetPrice(int32_t id) const;
    int32_t GetValueE(int32_t id) const;
    int32_t GetFlagF(int32_t id) const;
    int32_t GetLifetime(int32_t id) const;
    int32_t GetSize(int32_t id) const;
    float GetExtraValue(int32_t id) const;
    float GetWeight(int32_t id, int32_t column) const;

    // The list (made with room for 88) of every type {id, 66} of the category, of the level unless it is -1,
    // in id order, without the types in the current user's medical and training centres. The count.
    int32_t ListOfCategory(RecordRefList& list, int32_t category, int32_t level) const;
    // Every type one level above the centre's, other than its own, in id order (any category). The count; 0
    // for a centre without a type.
    int32_t ListUpgrades(RecordRefList& list, const cCentre& centre) const;
    // Every type of the centre's own level, other than its own, in id order (any category). The count.
    int32_t ListSameLevel(RecordRefList& list, const cCentre& centre) const;
    // The type of the category whose size is nearest (the first in id order of equals); -1 for none.
    int32_t FindNearestSize(int32_t category, int32_t size) const;
    // A type of the category and level picked by one Park-Miller step of the seed reference, so the same seed
    // always picks the same type; the empty reference when there is none.
    RecordRef PickRandom(RecordRef& out, const RecordRef& seed, int32_t category, int32_t level) const;

private:
    std::unique_ptr<cStringTable> m_texts;
};
