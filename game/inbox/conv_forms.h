// The negotiation forms a waiting conversation function leaves in the conversation's work buffer for the
// user to edit, and their fields by name: the editors (the screens, the headless runner's "set FIELD VALUE")
// change only the values, each held to its limits and moved in its steps; the evaluator reads them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "game/world/record_ref.h"

class cConversation;

// One editable value: a step of 0 marks money, moved by the money table's steps.
struct ConvEditEntry
{
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 0;
};

// The transfer bid form (ids 23, 28, 30, 36, 38, 40). It names the offer by key, never by address: a day may
// close the offer while the user edits.
struct BidForm
{
    RecordRef club;
    RecordRef player;
    RecordRef offer;
    ConvEditEntry fee;
    ConvEditEntry appearances;
    ConvEditEntry appearancePercent;
    ConvEditEntry goals;
    ConvEditEntry goalPercent;
    ConvEditEntry sellOn;
    ConvEditEntry upFront;
    ConvEditEntry instalments;
    ConvEditEntry instalmentPercent; // shown only
};

// The player contract form (ids 14, 16, 20, 21 and the renewal 105).
struct PlayerContractForm
{
    RecordRef club;
    RecordRef player;
    ConvEditEntry wage;
    ConvEditEntry years;
    ConvEditEntry goalBonus;
    ConvEditEntry signingFee; // all 0 in the renewal form
    ConvEditEntry cleanSheetBonus;
    ConvEditEntry star;
    ConvEditEntry veteran;
    ConvEditEntry young;
};

// The position form (id 100): the position code 1..18.
struct PositionForm
{
    RecordRef player;
    ConvEditEntry position;
};

// Players offered for a choice; the user sets the selection flags. The screens mark players while the user
// chooses and write the selection flags from the marks only when he confirms.
template <int32_t Slots, class Flag> struct PlayerChoiceForm
{
    static constexpr int32_t kSlots = Slots;
    RecordRef players[kSlots];
    Flag selected[kSlots] = {};
    uint8_t marked[kSlots] = {};

    // The slot that holds the player, or -1.
    int32_t FindPlayer(const RecordRef& player) const
    {
        for (int32_t i = 0; i < kSlots; ++i)
            if (player.IsSet() && players[i] == player) return i;
        return -1;
    }

    void Clear() { *this = PlayerChoiceForm(); }
};
// Up to 12 players of a club (the contract choice), with one-byte flags.
using PlayerSelectionForm = PlayerChoiceForm<12, uint8_t>;
// Three players of any kind of record, with four-byte flags.
using PlayerTrioForm = PlayerChoiceForm<3, int32_t>;

// A form in the work buffer, copied in and out whole; Load answers false when the buffer holds no form of
// that size.
std::vector<uint8_t>& ConvWorkBuffer(cConversation& conversation);
template <class Form> void StoreConvForm(cConversation& conversation, const Form& form)
{
    static_assert(std::is_trivially_copyable_v<Form>);
    std::vector<uint8_t>& buffer = ConvWorkBuffer(conversation);
    buffer.resize(sizeof form);
    std::memcpy(buffer.data(), &form, sizeof form);
}
template <class Form> bool LoadConvForm(cConversation& conversation, Form& form)
{
    static_assert(std::is_trivially_copyable_v<Form>);
    const std::vector<uint8_t>& buffer = ConvWorkBuffer(conversation);
    if (buffer.size() != sizeof form) return false;
    std::memcpy(&form, buffer.data(), sizeof form);
    return true;
}

// One named field of a form: where its entry lies and which money table moves it (-1 when it has a step).
struct ConvFormField
{
    const char* name;
    size_t offset;
    int32_t moneyTable;
};

// The fields of the form a pending function id opens; empty for an id whose form has no named fields here.
std::span<const ConvFormField> ConvFormFields(int32_t pendingId);
// The field's entry as the form holds it now; false without a form of the id's size.
bool ConvReadFormField(cConversation& conversation, int32_t pendingId, const ConvFormField& field,
                       ConvEditEntry& out);

enum eConvSetResult : int32_t
{
    kConvSetDone = 0,
    kConvSetNoField = 1,
    kConvSetNoForm = 2,
};
// Sets the named field of the pending form: clamped to its limits, then moved onto its steps (money onto
// the money table's steps). The stored entry in out when given.
int32_t ConvSetFormValue(cConversation& conversation, int32_t pendingId, const char* name, int32_t value,
                         ConvEditEntry* out = nullptr);
// The value held to the entry's limits and steps.
int32_t ConvFitFormValue(const ConvEditEntry& entry, int32_t value, int32_t moneyTable);

// The player selection by slot: "slot1".."slot12" (1 selects, 0 clears). kConvSetNoForm without an open
// selection.
int32_t ConvSetSelectionValue(cConversation& conversation, const char* name, int32_t value);
