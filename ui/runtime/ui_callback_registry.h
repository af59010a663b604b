// The field-callback registry of the UI root: the field callback of every (container, field) pair, the
// container and field descriptions read at start-up, the per-frame refresh budget, the 100 record overrides
// elements publish for each other, and the current record list widgets share.
#pragma once

#include "game/world/record_ref.h"
#include "ui/screens/field_request.h"

#include <cstdint>
#include <string>
#include <vector>

class cUI_CallbackRegistry
{
public:
    static constexpr int32_t kContainers = 46;
    static constexpr int32_t kFields = 1179;
    static constexpr int32_t kOverrides = 100;
    static constexpr int32_t kBudget = 500;
    static constexpr uint32_t kFileHeaderSize = 16;
    static constexpr uint32_t kContainerRecordSize = 8;
    static constexpr uint32_t kFieldRecordSize = 12;

    // Bits of a field description's flag word.
    enum : uint32_t
    {
        kCompareText = 1u << 7,
        kCompareValue = 1u << 9,
        kQueryField = 1u << 10,
        kListField = 1u << 12,
    };

    struct ContainerDescription
    {
        uint32_t word = 0; // bits 0-5 the container number
        uint32_t value = 0;
    };
    struct FieldDescription
    {
        uint32_t first = 0;
        uint32_t second = 0; // bits 16-26 the field number
        uint32_t flags = 0;
    };
    struct Override
    {
        RecordRef record;
        int32_t valid = 0;
    };

    cUI_CallbackRegistry();
    ~cUI_CallbackRegistry();
    cUI_CallbackRegistry(const cUI_CallbackRegistry&) = delete;
    cUI_CallbackRegistry& operator=(const cUI_CallbackRegistry&) = delete;

    // 1 stored; 0 for a container outside 1..45, a field outside 0..1178, a null callback or a taken slot
    // (the first registration stays).
    int32_t Register(int32_t container, int32_t field, FieldCallback callback);
    // Null for a pair outside 0..45 x 0..1178.
    FieldCallback GetCallback(int32_t container, int32_t field) const;

    void ResetBudget()
    {
        m_budgetLimit = kBudget;
        m_budgetUsed = 0;
    }
    // 1 and the units taken, or 0 and nothing taken when they would pass the limit.
    int32_t ConsumeBudget(int32_t units);
    int32_t GetBudgetUsed() const { return m_budgetUsed; }

    // Override n (0..99) holds the record and is valid; other n store nothing. Answers n.
    int32_t SetOverride(int32_t n, const RecordRef& record);
    // Override n's record, valid or not; the empty record outside 0..99.
    RecordRef GetOverride(int32_t n) const;
    int32_t IsOverrideValid(int32_t n) const { return n >= 0 && n < kOverrides ? m_overrides[n].valid : 0; }
    // Every mark cleared; the records stay readable.
    void ClearOverrides();

    // Everything emptied: descriptions, overrides, text tables, current record, budget, callbacks.
    void Clear();
    // Reads the description files from the asset folder of the UI root's path slot 0: 1; 0 when a container
    // file or a text table is missing; 13 when "N_FIELD.BIN" is missing.
    int32_t LoadDescriptions();
    // The descriptions, then, for any answer but 0, the field callbacks: 1; 0 without callbacks.
    int32_t Load();

    const ContainerDescription& GetContainerDescription(int32_t container) const;
    // An empty description outside 0..1178.
    const FieldDescription& GetFieldDescription(int32_t field) const;
    // What the last load missed, in words for the start-up report; empty when nothing was missing.
    const std::string& GetLoadProblem() const { return m_loadProblem; }
    int32_t HasTextTables() const { return !m_containerTexts.empty() && !m_fieldTexts.empty() ? 1 : 0; }

    // Written by the list widgets with their selected row; the Menu element starts its show-if from it.
    RecordRef currentRecord;

private:
    // Reads one record file into the table by its records' numbers: 1 read (even with no or bad records),
    // 0 missing.
    int32_t LoadRecords(const char* name, uint32_t recordSize, bool containers);
    // Holds the file's bytes whole: 1, 0 missing.
    int32_t LoadTextTable(const char* name, std::vector<uint8_t>& into);

    std::vector<FieldCallback> m_callbacks; // container x kFields + field
    ContainerDescription m_containers[kContainers];
    FieldDescription m_fields[kFields];
    std::vector<uint8_t> m_containerTexts, m_containerOffsets, m_fieldTexts, m_fieldOffsets;
    Override m_overrides[kOverrides];
    int32_t m_budgetLimit = kBudget;
    int32_t m_budgetUsed = 0;
    std::string m_loadProblem;
};

// The registry of the UI root while it exists, else null.
extern cUI_CallbackRegistry* g_CallbackRegistry;

// Runs the screens' registrars into the registry. 1.
int32_t RegisterAllFieldCallbacks(cUI_CallbackRegistry& registry);
