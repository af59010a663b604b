// Categories 27-31: the bid, loan and contract screens over the negotiation form the current user's
// conversation leaves in its work buffer while a function waits for his terms (registered by
// RegisterFields_TransferOffer, RegisterFields_LoanOffer and RegisterFields_Offer29..31).
//
// Every field answers 0 unless the conversation waits on a function that leaves its form: the form's bytes
// mean something else under any other function. The bid's payment terms move by the offer's own steps and are
// read back from it into the form; the other editors keep to the form's own limits and money table
// (conv_forms.h).
#pragma once

#include <cstdint>

// The money editors' move: the screen's money step from the amount (step 2 up, 1 down, else none), held to
// at least 500 and at most the ceiling and onto the money table's steps. A step that the table's rounding
// would undo moves on to the next amount in its direction.
int32_t MoveOfferMoney(int32_t amount, int32_t step, int32_t ceiling, int32_t moneyTable);
