// Conversation functions between the human manager and a board: questions about his standing, contract,
// budget and club, his own contract and job offers, budget cuts and moves between clubs, and the new game's
// first contract, which the new-game flow runs directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/record_ref.h"

class cConversation;
class cUserContract;

// The manager contract form in the work buffer (84 bytes): the conversation's subject, then wage, years and
// the three clause amounts, each as value, minimum, maximum, step (a step of 0 marks money).
struct ManagerContractForm
{
    static constexpr size_t kSize = 84;
    static constexpr int32_t kMinimum[5] = {1000, 1, 0, 0, 0};
    static constexpr int32_t kMaximum[5] = {5000000, 8, 2000000, 500000, 500000};
    static constexpr int32_t kStep[5] = {0, 1, 0, 0, 0};

    RecordRef subject;
    int32_t wage = 0;
    int32_t years = 0;
    int32_t clauses[3] = {};

    // From a contract: its wage, its years left at the minute and its clause amounts.
    static ManagerContractForm From(const RecordRef& subject, const cUserContract& contract, uint32_t now);
    // A contract from now to now + years between the club {subject index, 15} and the manager.
    void MakeContract(cUserContract& out, const RecordRef& manager, uint32_t now) const;
    void Write(std::vector<uint8_t>& form) const;
    // A missing or short form reads as an empty subject.
    static ManagerContractForm Read(const std::vector<uint8_t>& form);
};

// The manager contract editor: "wage", "years", "clause1".."clause3" take the value within their bounds. False
// for another field or no form.
bool SetManagerContractFormField(std::vector<uint8_t>& form, const std::string& field, int32_t value);

// The manager's own proposal against his club's offer: the wage lowered by a step of 1,000 to 10, 20 or 50
// thousand (by the offer's size), the same step every time for the same board.
int32_t LowerOwnContractWage(int32_t wage, const RecordRef& board);

// The new game's first contract, run by the new-game flow on a conversation whose subject is the chosen
// club's board {club index, 13}: the form of the manager's proposed contract, then the board's judgement of
// it. ConvStartJob answers 1 when the manager is made and joins the club (the conversation's owner then), or
// the board's refusal, or 0 without a club or a form; the flow releases the form afterwards.
void ConvStartJobForm(cConversation* conversation);
int32_t ConvStartJob(cConversation* conversation);
// The same contract for a club chosen outside a talk (the new-game question): the conversation's subject
// becomes the club's board and the form is prepared; accepting makes the manager from the profile and has him
// join the club (1), else as ConvStartJob. The caller frees the form.
void PrepareJobOffer(cConversation& conversation, const RecordRef& club);
int32_t AcceptJobOffer(cConversation& conversation);

// Ids 5-7, 18, 22, 68, 79-84, 110-120, 124-126 and 130-134 of the conversation function table.
void RegisterBoardConversationFunctions();
