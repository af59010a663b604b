// Categories 27-31: the bid, loan and contract screens over the negotiation form the current user's
// conversation leaves in its work buffer while a function waits for his terms (registered by
// RegisterFields_TransferOffer, RegisterFields_LoanOffer and RegisterFields_Offer29..31).
//
// Every field answers 0 unless the conversation waits on a function that leaves its form: the form's bytes
// mean something else under any other function. The bid's payment terms move by the offer's own steps and are
// read back from it into the form; the other money editors move by the screen's money step and keep to 500
// and their field's ceiling.
#pragma once
