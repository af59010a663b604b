// The computer clubs' own squad management: from time to time a computer club lists a player of an
// over-staffed position for transfer or loan and looks for a player for its weakest position, to buy or to
// borrow. The results are offers in the transfer list and requests in the loan list.
#pragma once

#include <cstdint>

#include "game/clubs/club.h"
#include "game/world/record_ref.h"

// The developer switch "Background Transfers" (game/clubs/transfer_offer.h) stops every review.

// The club's review when it is due (the club's daily step runs it on every step); nothing for a human-managed
// club. now is the step's game minute.
void AiReviewSquad(cClub& club, uint32_t now);
// A player of the most crowded position goes on the transfer or loan list.
void AiSellSurplus(cClub& club, const cClub::SquadAnalysis& analysis);
// A search for every empty position and for one weak one.
void AiFillPositionNeeds(cClub& club, const cClub::SquadAnalysis& analysis, bool loansOnly);
// The best player of the game for the group's position with an ability between the target and the cap gets
// an offer from the club; answers him, or none.
RecordRef AiFindTransferTarget(cClub& club, const cClub::SquadAnalysis::Group& group, int32_t target, int32_t cap);
// The same for a loan, of a player whose transfer attitude lets him go on loan; answers him, or none.
RecordRef AiFindLoanTarget(cClub& club, int32_t position, int32_t low, int32_t high);
