// The generators of the loan market's own messages: a spell begun, a human manager's talks ended, and the
// word that a deal waits for him (670, which names a transfer offer or, failing one, a loan entry).

#include "game/clubs/club.h"
#include "game/clubs/loans.h"
#include "game/clubs/transfers.h"
#include "game/inbox/message_generator_rows.h"
#include "game/inbox/message_types.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

using namespace generators;

namespace
{
cLoanOffer* LoanArg(const GeneratorCall& call, int32_t i)
{
    int32_t key = 0;
    return call.args.Number(i, key) ? Game().loans.FindByKey(key) : nullptr;
}

// Type 218: the news that a player has gone on loan, worded by the loan's length.
int32_t RunLoanStarted(GeneratorCall& call)
{
    RecordRef playerRef;
    if (!call.args.Ref(0, playerRef) || !playerRef.IsPlayer()) return 1;
    const cPlayer* player = PlayerOf(playerRef);
    if (!player) return 1;
    const RecordRef clubRef = player->GetClubRef();
    const cClub* club = ClubOf(clubRef);
    if (!club) return 1;
    const RecordRef manager = club->Personnel().GetManagerRef();
    if (!manager.IsManager()) return 1;
    call.params.person1 = playerRef;
    call.params.club1 = clubRef;
    call.params.manager = manager;
    const cLoanOffer* loan = Game().loans.FindByPlayerAndClub(playerRef, clubRef);
    if (!loan || loan->GetState() != cLoanOffer::kOnLoan) return 1;
    call.params.club2 = player->cPerson::GetClubRef();
    const uint32_t draw = Draw();
    const uint32_t kind = loan->GetLengthKind();
    // An unknown length has no wording: nothing is posted, and nothing is refused.
    if (kind > cLoanOffer::kLong) return 0;
    const int32_t first = kMsgLoanStarted + 2 * static_cast<int32_t>(kind);
    return Choose(call, {draw % 2 ? first : first + 1}, 0);
}

// Type 500: the human manager's loan talks have ended.
int32_t RunLoanTalksEnded(GeneratorCall& call)
{
    const cLoanOffer* loan = LoanArg(call, 0);
    if (!loan) return 1;
    call.params.person1 = loan->GetPlayer();
    call.params.club1 = loan->GetBorrower();
    call.params.club2 = loan->GetOwner();
    if (!PlayerOf(call.params.person1)) return 1;
    const cClub* borrower = ClubOf(call.params.club1);
    if (!borrower || !ClubOf(call.params.club2)) return 1;
    call.params.manager = borrower->Personnel().GetManagerRef();
    if (!call.params.manager.IsManager()) return 1;
    return Choose(call, Run(kMsgLoanTalksEnded, 3), Draw());
}

// Type 670: a deal that waits for the human manager's word while the window is shut.
int32_t RunDealAwaitsUser(GeneratorCall& call)
{
    int32_t key = 0;
    const cTransferOffer* offer = call.args.Number(0, key) ? Game().transfers.FindByKey(key) : nullptr;
    if (offer)
    {
        call.params.person1 = offer->GetPlayer();
        call.params.club1 = offer->GetPlayerClub();
        call.params.club2 = offer->GetClub();
    }
    else if (const cLoanOffer* loan = LoanArg(call, 0))
    {
        call.params.person1 = loan->GetPlayer();
        call.params.club1 = loan->GetOwner();
        call.params.club2 = loan->GetBorrower();
    }
    else
        return 1;
    if (!PlayerOf(call.params.person1)) return 1;
    const cClub* club1 = ClubOf(call.params.club1);
    if (!club1) return 9;
    const cClub* club2 = ClubOf(call.params.club2);
    call.params.competition1 =
        club2 && club1->GetTransferWindowStatus(0) != 1 ? club2->GetLeagueRef() : club1->GetLeagueRef();
    return Choose(call, Run(kMsgLoanSettle, 5), Draw());
}
} // namespace

void AddLoanGenerators(std::vector<OwnGenerator>& out)
{
    out.push_back({kMsgLoanStarted, &RunLoanStarted, Run(kMsgLoanStarted, 6)});
    out.push_back({kMsgLoanTalksEnded, &RunLoanTalksEnded, Run(kMsgLoanTalksEnded, 3)});
    out.push_back({kMsgLoanSettle, &RunDealAwaitsUser, Run(kMsgLoanSettle, 5)});
}
