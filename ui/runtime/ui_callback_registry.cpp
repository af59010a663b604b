/*
 * Loads the descriptions of containers and fields from asset files and keeps the table that maps a
 * container and field pair to its callback. Load reads the descriptions first and registers the
 * callbacks only if that did not answer 0. Lookups outside the ranges give null or an empty
 * description, so callers need no range check of their own. The registry also holds the record
 * overrides and a budget of units that callers draw on, and the latest one constructed is
 * reachable through g_CallbackRegistry.
 */
#include "ui/runtime/ui_callback_registry.h"

#include "engine/core/q_log.h"
#include "engine/core/wad_system.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

cUI_CallbackRegistry* g_CallbackRegistry = nullptr;

namespace
{
uint32_t ReadU32(const uint8_t* at)
{
    // Little-endian whatever the host: the bytes 01 02 00 00 give 513. Widening to unsigned first
    // keeps a high last byte from shifting into a sign bit.
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// The file under "<path slot 0>\ASSETS"; null when missing. The size goes into size.
std::unique_ptr<uint8_t[]> LoadDescriptionFile(const char* name, uint32_t& size)
{
    std::string folder = g_UIRoot != nullptr ? g_UIRoot->GetPath(cUI_System::kSystemPath) : ".";
    // Trailing separators go, so that the path gets exactly one before ASSETS.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    const std::string path = (folder.empty() ? "." : folder) + "\\ASSETS\\" + name;
    std::unique_ptr<uint8_t[]> bytes(LoadAssetFile(path.c_str(), nullptr, nullptr, 1));
    // The size belongs to the wad system's last load, so it must be read before anything else is
    // loaded.
    size = bytes ? cWadSystem::Get()->GetLastSize() : 0;
    return bytes;
}

// The getters return references, so the empty answers have to outlive the call.
const cUI_CallbackRegistry::FieldDescription kNoField{};
const cUI_CallbackRegistry::ContainerDescription kNoContainer{};
} // namespace

cUI_CallbackRegistry::cUI_CallbackRegistry()
{
    // Clear also sizes m_callbacks, which Register and GetCallback index without checking its
    // length.
    Clear();
    g_CallbackRegistry = this;
}

cUI_CallbackRegistry::~cUI_CallbackRegistry()
{
    Clear();
    // A registry constructed later may have taken the pointer, and it must keep it.
    if (g_CallbackRegistry == this) g_CallbackRegistry = nullptr;
}

int32_t cUI_CallbackRegistry::Register(int32_t container, int32_t field, FieldCallback callback)
{
    // Container 0 cannot be registered, so GetCallback accepts it but finds null there.
    if (container <= 0 || container >= kContainers || field < 0 || field >= kFields || callback == nullptr)
        return 0;
    FieldCallback& slot = m_callbacks[static_cast<size_t>(container * kFields + field)];
    // The first registration wins; a second one for the same pair answers 0 and changes nothing.
    if (slot != nullptr) return 0;
    slot = callback;
    return 1;
}

FieldCallback cUI_CallbackRegistry::GetCallback(int32_t container, int32_t field) const
{
    if (container < 0 || container >= kContainers || field < 0 || field >= kFields) return nullptr;
    return m_callbacks[static_cast<size_t>(container * kFields + field)];
}

int32_t cUI_CallbackRegistry::ConsumeBudget(int32_t units)
{
    // All or nothing: with 8 of 10 used, a request for 3 is refused and the use stays 8, while a
    // request for 2 fills it.
    if (m_budgetUsed + units > m_budgetLimit) return 0;
    m_budgetUsed += units;
    return 1;
}

int32_t cUI_CallbackRegistry::SetOverride(int32_t n, const RecordRef& record)
{
    if (n >= 0 && n < kOverrides) m_overrides[n] = {record, 1};
    return n;
}

RecordRef cUI_CallbackRegistry::GetOverride(int32_t n) const
{
    return n >= 0 && n < kOverrides ? m_overrides[n].record : RecordRef();
}

void cUI_CallbackRegistry::ClearOverrides()
{
    // Only the mark drops; the record stays in its slot until SetOverride or Clear replaces it.
    for (Override& o : m_overrides)
        o.valid = 0;
}

void cUI_CallbackRegistry::Clear()
{
    std::fill(std::begin(m_containers), std::end(m_containers), ContainerDescription{});
    std::fill(std::begin(m_fields), std::end(m_fields), FieldDescription{});
    std::fill(std::begin(m_overrides), std::end(m_overrides), Override{});
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    for (std::vector<uint8_t>* table : {&m_containerTexts, &m_containerOffsets, &m_fieldTexts, &m_fieldOffsets})
        std::vector<uint8_t>().swap(*table);
    currentRecord = RecordRef();
    ResetBudget();
    // Registrations are lost here, so callbacks must be registered again after a Clear.
    m_callbacks.assign(static_cast<size_t>(kContainers * kFields), nullptr);
}

const cUI_CallbackRegistry::ContainerDescription& cUI_CallbackRegistry::GetContainerDescription(int32_t c) const
{
    return c >= 0 && c < kContainers ? m_containers[c] : kNoContainer;
}

const cUI_CallbackRegistry::FieldDescription& cUI_CallbackRegistry::GetFieldDescription(int32_t field) const
{
    return field >= 0 && field < kFields ? m_fields[field] : kNoField;
}

int32_t cUI_CallbackRegistry::LoadRecords(const char* name, uint32_t recordSize, bool containers)
{
    uint32_t size = 0;
    const std::unique_ptr<uint8_t[]> bytes = LoadDescriptionFile(name, size);
    // Only a file that could not be loaded answers 0; one with unusable contents is logged and
    // answers 1.
    if (!bytes) return 0;
    // Must come before the subtraction below, which would wrap to a huge unsigned value for a
    // shorter file.
    if (size < kFileHeaderSize)
    {
        Quarry_lib::qLog_Printf("%s: %u bytes hold no header, no description read\n", name, size);
        return 1;
    }
    const int32_t count = static_cast<int32_t>(ReadU32(bytes.get() + 8));
    if (count <= 0) return 1;
    // A count the file cannot hold reads nothing: its records cannot be trusted.
    if (static_cast<uint64_t>(count) * recordSize > size - kFileHeaderSize)
    {
        Quarry_lib::qLog_Printf("%s: %d records do not fit its %u bytes, no description read\n", name, count,
                                size);
        return 1;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = bytes.get() + kFileHeaderSize + static_cast<size_t>(i) * recordSize;
        const uint32_t a = ReadU32(record), b = ReadU32(record + 4);
        if (containers)
        {
            // The low six bits hold the number, so 0x45 means container 5. They reach 63, hence
            // the range check. A later record with the same number replaces the earlier one.
            const uint32_t number = a & 0x3F;
            if (number >= kContainers)
            {
                Quarry_lib::qLog_Printf("%s: container %u is beyond 45, skipped\n", name, number);
                continue;
            }
            m_containers[number] = {a, b};
        }
        else
        {
            // Bits 16 to 26 of the second word hold the number: 0x08050000 gives field 5.
            const uint32_t number = b >> 16 & 0x7FF;
            if (number >= kFields)
            {
                Quarry_lib::qLog_Printf("%s: field %u is beyond 1178, skipped\n", name, number);
                continue;
            }
            m_fields[number] = {a, b, ReadU32(record + 8)};
        }
    }
    return 1;
}

int32_t cUI_CallbackRegistry::LoadTextTable(const char* name, std::vector<uint8_t>& into)
{
    uint32_t size = 0;
    const std::unique_ptr<uint8_t[]> bytes = LoadDescriptionFile(name, size);
    if (!bytes) return 0;
    into.assign(bytes.get(), bytes.get() + size);
    return 1;
}

int32_t cUI_CallbackRegistry::LoadDescriptions()
{
    m_loadProblem.clear();
    const auto missing = [this](const char* name, int32_t answer)
    {
        m_loadProblem = std::string(name) + " is missing: " +
                        (answer == 0 ? "no screen shows game data" : "every field refreshes as a plain value");
        Quarry_lib::qLog_Printf("Field descriptions: %s\n", m_loadProblem.c_str());
        return answer;
    };
    if (LoadRecords("N_CONT.BIN", kContainerRecordSize, true) == 0) return missing("N_CONT.BIN", 0);
    if (LoadTextTable("N_CONT.SIN", m_containerTexts) == 0) return missing("N_CONT.SIN", 0);
    if (LoadTextTable("N_CONT.SOF", m_containerOffsets) == 0) return missing("N_CONT.SOF", 0);
    // A missing field file answers 13, not 0, so Load still registers the callbacks, though the
    // two field text tables below are then not read.
    if (LoadRecords("N_FIELD.BIN", kFieldRecordSize, false) == 0) return missing("N_FIELD.BIN", 13);
    if (LoadTextTable("N_FIELD.SIN", m_fieldTexts) == 0) return missing("N_FIELD.SIN", 0);
    if (LoadTextTable("N_FIELD.SOF", m_fieldOffsets) == 0) return missing("N_FIELD.SOF", 0);
    return 1;
}

int32_t cUI_CallbackRegistry::Load()
{
    // Any answer but 0 goes on, including the 13 for missing field records.
    if (LoadDescriptions() == 0) return 0;
    return RegisterAllFieldCallbacks(*this);
}
