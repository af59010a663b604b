#include "game/inbox/conv_forms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/clubs/contract_offer.h"
#include "game/inbox/conversation.h"

namespace
{
constexpr int32_t kStepped = -1;
constexpr int32_t kWage = cContractOffer::kWageTable;
constexpr int32_t kFee = cContractOffer::kFeeTable;

#define BID_FIELD(name, member, table) {name, offsetof(ConvBidForm, member), table}
constexpr ConvFormField kBidFields[] = {
    BID_FIELD("fee", fee, kFee),
    BID_FIELD("appearances", appearances, kStepped),
    BID_FIELD("appearance-percent", appearancePercent, kStepped),
    BID_FIELD("goals", goals, kStepped),
    BID_FIELD("goal-percent", goalPercent, kStepped),
    BID_FIELD("sell-on", sellOn, kStepped),
    BID_FIELD("up-front", upFront, kStepped),
    BID_FIELD("instalments", instalments, kStepped),
};
#undef BID_FIELD

#define CONTRACT_FIELD(name, member, table) {name, offsetof(ConvContractForm, member), table}
constexpr ConvFormField kContractFields[] = {
    CONTRACT_FIELD("wage", wage, kWage),
    CONTRACT_FIELD("years", years, kStepped),
    CONTRACT_FIELD("goal-bonus", goalBonus, kWage),
    CONTRACT_FIELD("signing-on-fee", signingFee, kFee),
    CONTRACT_FIELD("clean-sheet-bonus", cleanSheetBonus, kWage),
    CONTRACT_FIELD("star", star, kStepped),
    CONTRACT_FIELD("veteran", veteran, kStepped),
    CONTRACT_FIELD("young", young, kStepped),
};
#undef CONTRACT_FIELD

constexpr ConvFormField kPositionFields[] = {{"position", offsetof(ConvPositionForm, position), kStepped}};

constexpr int32_t kBidIds[] = {23, 28, 30, 36, 38, 40};
constexpr int32_t kContractIds[] = {14, 16, 20, 21, 105};

template <size_t N> bool Has(const int32_t (&ids)[N], int32_t id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

size_t FormSize(int32_t pendingId)
{
    if (Has(kBidIds, pendingId)) return sizeof(ConvBidForm);
    if (Has(kContractIds, pendingId)) return sizeof(ConvContractForm);
    if (pendingId == 100) return sizeof(ConvPositionForm);
    return 0;
}

const ConvFormField* FindField(int32_t pendingId, const char* name)
{
    for (const ConvFormField& field : ConvFormFields(pendingId))
        if (name && std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}
} // namespace

std::vector<uint8_t>& ConvWorkBuffer(cConversation& conversation)
{
    return conversation.WorkBuffer();
}

std::span<const ConvFormField> ConvFormFields(int32_t pendingId)
{
    if (Has(kBidIds, pendingId)) return kBidFields;
    if (Has(kContractIds, pendingId)) return kContractFields;
    if (pendingId == 100) return kPositionFields;
    return {};
}

bool ConvReadFormField(cConversation& conversation, int32_t pendingId, const ConvFormField& field,
                       ConvEditEntry& out)
{
    const std::vector<uint8_t>& buffer = conversation.WorkBuffer();
    const size_t size = FormSize(pendingId);
    if (size == 0 || buffer.size() != size || field.offset + sizeof out > size) return false;
    std::memcpy(&out, buffer.data() + field.offset, sizeof out);
    return true;
}

int32_t ConvFitFormValue(const ConvEditEntry& entry, int32_t value, int32_t moneyTable)
{
    const int32_t low = entry.minimum, high = std::max(entry.minimum, entry.maximum);
    int32_t v = std::clamp(value, low, high);
    if (entry.step > 0)
    {
        const int64_t steps = (int64_t(v) - low + entry.step / 2) / entry.step;
        v = static_cast<int32_t>(std::min<int64_t>(low + steps * entry.step, high));
        if ((int64_t(v) - low) % entry.step != 0) v -= static_cast<int32_t>((int64_t(v) - low) % entry.step);
        return v;
    }
    // Money: 0 stays none; anything else lies on a step of its table.
    if (v == 0 || moneyTable < 0) return v;
    const uint32_t rounded = RoundMoney(static_cast<uint32_t>(v), moneyTable);
    return rounded > static_cast<uint32_t>(high) ? high : static_cast<int32_t>(rounded);
}

int32_t ConvSetFormValue(cConversation& conversation, int32_t pendingId, const char* name, int32_t value,
                         ConvEditEntry* out)
{
    const size_t size = FormSize(pendingId);
    std::vector<uint8_t>& buffer = conversation.WorkBuffer();
    if (size == 0 || buffer.size() != size) return kConvSetNoForm;
    const ConvFormField* field = FindField(pendingId, name);
    if (!field) return kConvSetNoField;
    ConvEditEntry entry;
    std::memcpy(&entry, buffer.data() + field->offset, sizeof entry);
    entry.value = ConvFitFormValue(entry, value, field->moneyTable);
    std::memcpy(buffer.data() + field->offset, &entry, sizeof entry);
    if (out) *out = entry;
    return kConvSetDone;
}

int32_t ConvSetSelectionValue(cConversation& conversation, const char* name, int32_t value)
{
    PlayerSelectionForm* form = conversation.GetPlayerSelection();
    if (!form) return kConvSetNoForm;
    int slot = 0;
    char extra = 0;
    if (!name || std::sscanf(name, "slot%d%c", &slot, &extra) != 1 || slot < 1 ||
        slot > PlayerSelectionForm::kSlots)
        return kConvSetNoField;
    form->selected[slot - 1] = value != 0 ? 1 : 0;
    return kConvSetDone;
}
