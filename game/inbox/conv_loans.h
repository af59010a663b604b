// The conversation functions that act on the loan entry a selected inbox message is about: agreeing,
// cancelling or closing it, editing its terms in a form, and single turns of the talks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/record_ref.h"

class cConversation;

// The loan form a waiting loan node leaves in the conversation's work buffer: the player and the club the
// message came from, then the length, the wage share and the option, each as minimum, maximum, step, value
// (the option's four in bytes).
struct LoanForm
{
    static constexpr size_t kSize = 44;

    struct Entry
    {
        int32_t minimum = 0;
        int32_t maximum = 0;
        int32_t step = 0;
        int32_t value = 0;
    };

    RecordRef player;
    RecordRef club;
    Entry kind;
    Entry share;
    Entry option;

    // The form at the front of the buffer; false when the buffer is too short to hold one.
    static bool Read(const std::vector<uint8_t>& buffer, LoanForm& out);
    void Write(std::vector<uint8_t>& buffer) const;
};

// The loan editor: "length" (0..2), "share" (the wage share in percent) or "option" (1: the loan may be broken
// off) takes the value within its limits and steps. False for another field, no form, or the view form, which
// has no limits and is never changed.
bool SetLoanFormField(std::vector<uint8_t>& form, const std::string& field, int32_t value);

// Fills the loan functions' slots of the conversation function table (ids 24-27 and 31-35).
void RegisterLoanConversationFunctions();
