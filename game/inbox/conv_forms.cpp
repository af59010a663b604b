/*
 * Reads and edits the named fields of the form that a pending function id opens in the
 * conversation's work buffer. The id selects a layout, the layout gives the expected size and a
 * table of names and offsets, and each field is a ConvEditEntry carrying its own bounds. A new
 * value is fitted to that entry before it is stored. Player selection works apart from this, on
 * the conversation's own selection form.
 */
#include "game/inbox/conv_forms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/clubs/contract_offer.h"
#include "game/inbox/conversation.h"

namespace
{
// A negative table number marks a field that is never rounded as money.
constexpr int32_t kStepped = -1;
constexpr int32_t kWage = cContractOffer::kWageTable;
constexpr int32_t kFee = cContractOffer::kFeeTable;

// Ties a field's name to its entry's byte offset, so the tables follow any change in the form
// structs.
#define FORM_FIELD(Form, name, member, table) {name, offsetof(Form, member), table}
constexpr ConvFormField kBidFields[] = {
    FORM_FIELD(BidForm, "fee", fee, kFee),
    FORM_FIELD(BidForm, "appearances", appearances, kStepped),
    FORM_FIELD(BidForm, "appearance-percent", appearancePercent, kStepped),
    FORM_FIELD(BidForm, "goals", goals, kStepped),
    FORM_FIELD(BidForm, "goal-percent", goalPercent, kStepped),
    FORM_FIELD(BidForm, "sell-on", sellOn, kStepped),
    FORM_FIELD(BidForm, "up-front", upFront, kStepped),
    FORM_FIELD(BidForm, "instalments", instalments, kStepped),
};
constexpr ConvFormField kContractFields[] = {
    FORM_FIELD(PlayerContractForm, "wage", wage, kWage),
    FORM_FIELD(PlayerContractForm, "years", years, kStepped),
    FORM_FIELD(PlayerContractForm, "goal-bonus", goalBonus, kWage),
    FORM_FIELD(PlayerContractForm, "signing-on-fee", signingFee, kFee),
    FORM_FIELD(PlayerContractForm, "clean-sheet-bonus", cleanSheetBonus, kWage),
    FORM_FIELD(PlayerContractForm, "star", star, kStepped),
    FORM_FIELD(PlayerContractForm, "veteran", veteran, kStepped),
    FORM_FIELD(PlayerContractForm, "young", young, kStepped),
};
constexpr ConvFormField kPositionFields[] = {FORM_FIELD(PositionForm, "position", position, kStepped)};
#undef FORM_FIELD

// The form a pending function id opens: its size and its named fields.
struct FormLayout
{
    // Size 0 stands for an id that opens no form.
    size_t size = 0;
    std::span<const ConvFormField> fields;
};

constexpr int32_t kBidIds[] = {23, 28, 30, 36, 38, 40};
constexpr int32_t kContractIds[] = {14, 16, 20, 21, 105};

template <size_t N> bool Has(const int32_t (&ids)[N], int32_t id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

FormLayout LayoutOf(int32_t pendingId)
{
    if (Has(kBidIds, pendingId)) return {sizeof(BidForm), kBidFields};
    if (Has(kContractIds, pendingId)) return {sizeof(PlayerContractForm), kContractFields};
    if (pendingId == 100) return {sizeof(PositionForm), kPositionFields};
    return {};
}

const ConvFormField* FindField(int32_t pendingId, const char* name)
{
    for (const ConvFormField& field : LayoutOf(pendingId).fields)
        if (name && std::strcmp(field.name, name) == 0) return &field;
    // A field found above points into the constant tables, so it outlives the temporary layout.
    return nullptr;
}

// Where the field's entry lies in the buffer; null when the buffer holds no form of the id's size.
uint8_t* EntryAt(std::vector<uint8_t>& buffer, int32_t pendingId, const ConvFormField& field)
{
    const size_t size = LayoutOf(pendingId).size;
    // The size must match exactly, so a form left by an id with a different layout size is not
    // read with these offsets.
    if (size == 0 || buffer.size() != size || field.offset + sizeof(ConvEditEntry) > size) return nullptr;
    return buffer.data() + field.offset;
}
} // namespace

std::vector<uint8_t>& ConvWorkBuffer(cConversation& conversation)
{
    return conversation.WorkBuffer();
}

std::span<const ConvFormField> ConvFormFields(int32_t pendingId)
{
    return LayoutOf(pendingId).fields;
}

bool ConvReadFormField(cConversation& conversation, int32_t pendingId, const ConvFormField& field,
                       ConvEditEntry& out)
{
    const uint8_t* at = EntryAt(conversation.WorkBuffer(), pendingId, field);
    if (!at) return false;
    // Copied as bytes because the buffer is plain uint8_t storage.
    std::memcpy(&out, at, sizeof out);
    return true;
}

int32_t ConvFitFormValue(const ConvEditEntry& entry, int32_t value, int32_t moneyTable)
{
    // std::clamp needs low <= high, so a maximum below the minimum is raised to it.
    const int32_t low = entry.minimum, high = std::max(entry.minimum, entry.maximum);
    int32_t v = std::clamp(value, low, high);
    if (entry.step > 0)
    {
        // Rounds to the nearest step counted from the minimum, not from 0: minimum 5, step 10 and
        // value 48 give 4 steps, so 45.
        const int64_t steps = (int64_t(v) - low + entry.step / 2) / entry.step;
        v = static_cast<int32_t>(std::min<int64_t>(low + steps * entry.step, high));
        // The cap at the maximum can land between steps. With minimum 0, maximum 25 and step 10, a
        // value of 25 rounds to 30, is capped to 25 and drops back to 20.
        if ((int64_t(v) - low) % entry.step != 0) v -= static_cast<int32_t>((int64_t(v) - low) % entry.step);
        return v;
    }
    // Money: 0 stays none; anything else lies on a step of its table.
    if (v == 0 || moneyTable < 0) return v;
    const uint32_t rounded = RoundMoney(static_cast<uint32_t>(v), moneyTable);
    // Rounding may pass the maximum, in which case the maximum itself is returned, even if it is
    // no step of the table.
    return rounded > static_cast<uint32_t>(high) ? high : static_cast<int32_t>(rounded);
}

int32_t ConvSetFormValue(cConversation& conversation, int32_t pendingId, const char* name, int32_t value,
                         ConvEditEntry* out)
{
    const size_t size = LayoutOf(pendingId).size;
    std::vector<uint8_t>& buffer = conversation.WorkBuffer();
    // Checked before the name, so a missing form is reported as such even when the field is
    // unknown too.
    if (size == 0 || buffer.size() != size) return kConvSetNoForm;
    const ConvFormField* field = FindField(pendingId, name);
    if (!field) return kConvSetNoField;
    uint8_t* at = EntryAt(buffer, pendingId, *field);
    if (!at) return kConvSetNoForm;
    ConvEditEntry entry;
    std::memcpy(&entry, at, sizeof entry);
    // Only the value changes; the bounds and step are written back as read, and out receives the
    // fitted value rather than the one asked for.
    entry.value = ConvFitFormValue(entry, value, field->moneyTable);
    std::memcpy(at, &entry, sizeof entry);
    if (out) *out = entry;
    return kConvSetDone;
}

int32_t ConvSetSelectionValue(cConversation& conversation, const char* name, int32_t value)
{
    PlayerSelectionForm* form = conversation.GetPlayerSelection();
    if (!form) return kConvSetNoForm;
    int slot = 0;
    char extra = 0;
    // The trailing %c catches leftover text: "slot3" converts one item and passes, "slot3x"
    // converts two and is refused. Slots are named from 1 but stored from 0, so "slot3" sets
    // selected[2].
    if (!name || std::sscanf(name, "slot%d%c", &slot, &extra) != 1 || slot < 1 ||
        slot > PlayerSelectionForm::kSlots)
        return kConvSetNoField;
    form->selected[slot - 1] = value != 0 ? 1 : 0;
    return kConvSetDone;
}
