// Conversation functions for the human manager's staff: the coach's answers and suggestions, and hiring,
// renewing and releasing a coach, physio, scout or commercial manager through the staff form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/record_ref.h"

class cConversation;

// The staff form in the work buffer (36 bytes, the layout of the scout talk's record too, so one editor reads
// every staff form): the person, then wage and years, each as minimum, maximum, value, step. A wage step of 0
// marks a money amount.
struct StaffForm
{
    static constexpr size_t kSize = 36;
    static constexpr int32_t kWageMinimum = 10000;
    static constexpr int32_t kWageMaximum = 500000;

    RecordRef person;
    int32_t wageMinimum = kWageMinimum;
    int32_t wageMaximum = kWageMaximum;
    int32_t wage = 0;
    int32_t wageStep = 0;
    int32_t yearsMinimum = 1;
    int32_t yearsMaximum = 8;
    int32_t years = 2;
    int32_t yearsStep = 1;

    void Write(std::vector<uint8_t>& form) const;
    // A missing or short form reads as an empty person.
    static StaffForm Read(const std::vector<uint8_t>& form);
};

// The coach acceptance chance in percent for a club rating byte and a rating band 1..6 (a byte of 100 or
// more reads the top row).
int32_t CoachAcceptanceChance(int32_t clubRating, int32_t band);
// The years a staff form proposes for the person: the same every time (2 or 3).
int32_t ProposedStaffYears(const RecordRef& person, uint32_t seedOffset);

// The staff editor: "wage" or "years" takes the value within its bounds. False for another field or no form.
bool SetStaffFormField(std::vector<uint8_t>& form, const std::string& field, int32_t value);

// Ids 44-57, 86-92 and 140-142 of the conversation function table, then the board's and the league's.
void RegisterStaffConversationFunctions();
