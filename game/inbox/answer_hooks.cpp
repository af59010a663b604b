/*
 * Gives inbox messages their answers: what happens in the game when the human manager accepts or
 * dismisses one. InstallAnswerHooks writes hooks into the informer's message templates from four
 * tables, and InstallCentreHooks does the same for the three upgrade messages. AnswerMessage then
 * marks a message answered, runs the accept or dismiss hook and decides whether the message is
 * deleted. A hook finds what it acts on through the message's about and subject references, works
 * on the game core, and answers 0 when done or another number when something it needs is absent.
 * Hooks that start a conversation share one table, so the message type alone picks the
 * conversation.
 */
#include "game/inbox/answer_hooks.h"

#include <iterator>

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/contract_offer.h"
#include "game/clubs/facility_types.h"
#include "game/clubs/loans.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfers.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/scout_assignments.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

// Written by the hooks of messages 977 and 972. The first empties it before its checks, the second
// copies the message's subject without testing its kind.
RecordRef g_ScreenPlayerRef;

namespace
{
constexpr RecordRef kNoticeSender0(0, kKindGameNotice);
constexpr RecordRef kNoticeSender1(1, kKindGameNotice);

// Null without a game core or without a current user, so a hook that needs the manager tests the
// answer before it touches anything.
cUserManager* CurrentUser()
{
    return g_GameCore ? g_GameCore->users.GetCurrentUser() : nullptr;
}

// Unlike CurrentUser this does not test the game core, so it may be called only while one exists.
cInformer& Inbox()
{
    return g_GameCore->informer;
}

// --- Conversations

struct ConversationHook
{
    int32_t type;
    int32_t conversation;
    // When set, dismissing the message starts the same conversation as accepting it; otherwise the
    // row serves the accept answer alone.
    bool dismissToo;
};

// Several types may share a conversation, as 1, 4, 306 and 1331 share 48. A type should have one
// row for each kind of answer, because AnswerConversationNumber stops at the first that fits.
constexpr ConversationHook kConversationHooks[] = {
    {1768, 1, false}, {1040, 2, false}, {1104, 3, false}, {1082, 4, false}, {466, 6, false},  {450, 7, false},
    {429, 9, false},  {426, 10, false}, {423, 11, false}, {420, 12, false}, {416, 13, false}, {447, 13, false},
    {407, 14, false}, {413, 15, false}, {410, 16, false}, {392, 20, false}, {389, 29, false}, {386, 30, false},
    {383, 32, false}, {380, 33, false}, {374, 34, false}, {365, 36, false}, {362, 37, false}, {359, 38, false},
    {356, 39, false}, {353, 40, false}, {350, 41, false}, {347, 42, false}, {344, 43, false}, {339, 44, false},
    {333, 45, false}, {321, 47, false}, {1, 48, false},   {4, 48, false},   {306, 48, false}, {1331, 48, false},
    {260, 50, true},  {922, 51, false}, {257, 52, false}, {254, 53, false}, {40, 54, false},  {37, 55, false},
    {34, 56, false},  {28, 57, false},  {22, 58, false},  {13, 59, false},  {10, 60, false},  {7, 61, true},
    {919, 62, false}, {1322, 67, false}, {404, 68, false},
};

// The number is looked up again from the message's type, which lets one pair of hooks serve every
// row of the table. What StartForMessage answers is dropped: with a message and a user the hook
// answers 0.
int32_t StartConversation(cMessage* message, bool accept)
{
    cUserManager* user = CurrentUser();
    if (!message || !user) return 1;
    const int32_t n = AnswerConversationNumber(message->type, accept);
    user->Conversation().StartForMessage(n, message->about, user->GetRef());
    return 0;
}

int32_t StartOnAccept(cMessage* message)
{
    return StartConversation(message, true);
}

int32_t StartOnDismiss(cMessage* message)
{
    return StartConversation(message, false);
}

int32_t DoNothing(cMessage*)
{
    return 0;
}

// --- Players

cPlayer* AboutPlayer(const cMessage* message)
{
    // The kind is tested before the reference is resolved, so a message about a club or a coach
    // gives null here and the hook built on it answers its error number.
    return message && message->about.kind == kKindPlayer ? message->about.GetPlayer() : nullptr;
}

// One hook is made for each status value used in kFixedHooks. A message that is not about a player
// answers 1, except type 311, which answers 3; the player's status is then untouched.
template <uint32_t Status> int32_t SetStatus(cMessage* message)
{
    cPlayer* player = AboutPlayer(message);
    if (!player) return message && message->type == 311 ? 3 : 1;
    player->SetSquadStatus(Status);
    return 0;
}

int32_t ReleasePlayer(cMessage* message)
{
    cPlayer* player = AboutPlayer(message);
    if (!player) return 1;
    player->SetSquadStatus(1024);
    // Clears bits 2 and 3 of the player's flags (0x0C is 4 + 8) and leaves the others as they
    // were.
    player->Fields().flags &= ~0x0Cu;
    return 0;
}

int32_t ListAsFirstChoice(cMessage* message)
{
    cPlayer* player = AboutPlayer(message);
    if (!player) return 1;
    player->SetSquadStatus(32);
    Inbox().PostMessage(137, kNoticeSender0, message->about);
    return 0;
}

// --- Staff

template <uint16_t Kind, int32_t FollowUp> int32_t SackStaff(cMessage* message)
{
    if (!message) return 1;
    // The kind must match the hook's own, so a message about a scout cannot sack through the
    // coach's hook. Message 1322 answers 10 for a wrong kind, the others 1.
    if (message->about.kind != Kind) return message->type == 1322 ? 10 : 1;
    cUserManager* user = CurrentUser();
    if (!user) return 1;
    // The follow-up notice is posted before the sacking, and only once the message, the kind and
    // the user have all passed their tests.
    Inbox().PostMessage(FollowUp, kNoticeSender1, message->about);
    user->SackStaff(message->about);
    return 0;
}

// Takes any of four staff kinds and, unlike SackStaff, posts no follow-up notice of its own.
int32_t SackAnyStaff(cMessage* message)
{
    cUserManager* user = CurrentUser();
    if (!message || !user) return 1;
    const uint16_t kind = message->about.kind;
    if (kind != kKindCoach && kind != kKindScout && kind != kKindPhysio && kind != kKindCommercialManager) return 1;
    user->SackStaff(message->about);
    return 0;
}

// --- Jobs

int32_t TurnDownJob(cMessage* message)
{
    if (!message) return 4;
    // Message 34 carries the club in its subject, the other job messages in their about reference.
    // Mixing them up would end in the answer 4 or withdraw from the wrong club.
    const RecordRef clubRef = message->type == 34 ? message->subject : message->about;
    cClub* club = clubRef.kind == kKindClub && clubRef.index != 0 ? g_GameCore->clubs.Get(clubRef.index) : nullptr;
    if (!club) return 4;
    // The club's pending manager is emptied first, then the user is noted among its departures.
    // The applications are withdrawn even when there is no current user.
    club->SetPendingManager({});
    if (cUserManager* user = CurrentUser()) club->Personnel().AddDeparture(user->GetRef());
    // The callback takes the club as one word with the kind in the top byte and the index below
    // it: index 5 gives 5 in the low bits and kKindClub from bit 24 up. It is passed by address,
    // so the word has to live until ForEach returns.
    uint32_t packed = clubRef.index | uint32_t(kKindClub) << 24;
    g_GameCore->users.ForEach(WithdrawApplicationCallback, &packed);
    return 0;
}

// He leaves his club as a sacked manager does: not while user sackings are off, and his job security falls.
int32_t LeaveClub(cMessage* message)
{
    cUserManager* user = CurrentUser();
    if (!message || !user) return 1;
    user->LoseJob();
    return 0;
}

// --- Notices and screens

template <int32_t Type> int32_t PostNextDay(cMessage* message)
{
    if (!message) return 1;
    cMessage* posted = Inbox().PostMessage(Type, kNoticeSender0, message->subject);
    // PostMessage may answer null, and then there is nothing to delay. The delay is set on the new
    // message, not on the one being answered.
    if (posted) posted->delayDays = 1;
    return 0;
}

int32_t ShowCoachedPlayer(cMessage* message)
{
    // Emptied before the checks, so a message that fails them does not leave the player of an
    // earlier message behind.
    g_ScreenPlayerRef = {};
    if (!message) return 1;
    if (message->about.kind != kKindCoach) return 10;
    if (message->subject.kind != kKindPlayer) return 3;
    g_ScreenPlayerRef = message->subject;
    return 0;
}

// Makes the same checks with the same numbers as ShowCoachedPlayer (10 for no coach, 3 for no
// player), but leaves g_ScreenPlayerRef alone, since dismissing shows nobody.
int32_t CheckCoachedPlayer(cMessage* message)
{
    if (!message) return 1;
    if (message->about.kind != kKindCoach) return 10;
    return message->subject.kind != kKindPlayer ? 3 : 0;
}

// Opens nothing itself: it leaves a request in the informer, made of bit 12 of its flags and the
// notice number. A second request before the first is taken up replaces the number.
template <int32_t Notice> int32_t OpenScreen(cMessage* message)
{
    if (!message) return 1;
    Inbox().informerFlags |= 1u << 12;
    Inbox().screenNotice = Notice;
    return 0;
}

int32_t ShowPlayerScreen(cMessage* message)
{
    if (!message) return 1;
    // Set before the screen is asked for, so the request and its player are in place together when
    // the hook returns.
    g_ScreenPlayerRef = message->subject;
    return OpenScreen<10>(message);
}

// --- Facility upgrades: 854 the medical centre, 860 the training centre, 866 the stadium project. The board
// approved the upgrade; accepting pays for it, dismissing gives it up.
template <int32_t Type> cFacility* UpgradeCentre()
{
    // Chosen when the template is compiled; any Type other than 854 and 860 falls through to the
    // stadium, so a new upgrade message needs a branch of its own.
    if constexpr (Type == 854)
        return GetUserMedicalCentre();
    else if constexpr (Type == 860)
        return GetUserTrainingCentre();
    else
        return GetUserStadiumCentre();
}

template <int32_t Type> int32_t PayForUpgrade(cMessage* message)
{
    cFacility* centre = UpgradeCentre<Type>();
    if (!message || !centre) return 1;
    // The price is that of the facility the centre is being upgraded to, not of the one it has
    // now. The current club pays it to the centre's owner party, under code 16 for the stadium and
    // 35 for the other two.
    const int32_t cost = g_GameCore->facilityTypes.GetPrice(centre->GetUpgradeTarget().index);
    ClubTransaction(g_GameCore->users.GetCurrentClubRef(), centre->GetOwnerParty(), cost, Type == 866 ? 16 : 35);
    return 0;
}

// Left running unpaid, the upgrade would be built for nothing: giving it up cancels the construction.
template <int32_t Type> int32_t GiveUpUpgrade(cMessage* message)
{
    cFacility* centre = UpgradeCentre<Type>();
    if (!message || !centre) return 1;
    centre->CancelUpgrade();
    return 0;
}

// Accepting the board's word that nobody bid for a listed player: he is priced at nine tenths of his market
// value (whole hundreds on the fee steps; nothing under 1,000) and offered round the clubs again.
int32_t ReducePriceAndOfferAgain(cMessage* message)
{
    if (!message) return 1;
    cPlayer* player = message->subject.IsPlayer() ? message->subject.GetPlayer() : nullptr;
    if (!player) return 1;
    const uint64_t value = ValuePlayer(player, RecordRef(), false, true);
    // Done in 64 bits so that the multiplication by 90 cannot overflow, and each division drops
    // the remainder. A value of 123,456 becomes 111,110, then 1,111 hundreds, so 111,100. The cut
    // to hundreds comes before the test below: 1,111 ends at 900 and is priced at 0, while 1,112
    // ends at 1,000 and goes on to the fee steps.
    const uint32_t price = static_cast<uint32_t>(value * 90 / 100 / 100 * 100);
    player->Fields().valuation =
        price < 1000 ? 0 : static_cast<int32_t>(RoundMoney(price, cContractOffer::kFeeTable));
    g_GameCore->transfers.AskClubsToBid(player->GetRef());
    return 0;
}

// --- Transfer offers: the offer whose key is the message's subject (none: 1).

cTransferOffer* OfferOf(const cMessage* message)
{
    // The kind test keeps loan keys and other subjects from being looked up as offers. A slot that
    // is found but no longer in use counts as none, so a late answer to a finished offer changes
    // nothing.
    if (!message || !g_GameCore || message->subject.kind != kKindTransferOffer) return nullptr;
    cTransferOffer* offer = g_GameCore->transfers.FindByKey(message->subject);
    return offer && offer->InUse() ? offer : nullptr;
}

// Changes only the state and the timer. The offer can still be read afterwards, which
// TurnDownCompletion and KeepPlayer rely on.
void CloseOffer(cTransferOffer& offer)
{
    offer.SetState(cTransferOffer::kClosed);
    offer.SetTimer(0);
}

void PostKeyed(int32_t type, const RecordRef& about, const cTransferOffer& offer, const MessageArg& a1,
               const MessageArg& a2 = {})
{
    // The subject is overwritten with the offer's key because OfferOf finds the offer by it;
    // without the key an answer to the new message could not reach the offer.
    if (cMessage* posted = Inbox().PostMessage(type, about, a1, a2)) posted->subject = offer.GetKey();
}

int32_t CompleteOffer(cMessage* message)
{
    cTransferOffer* offer = OfferOf(message);
    if (!offer) return 1;
    offer->SetState(cTransferOffer::kCompletion);
    offer->SetTimer(0);
    // The offer is processed at once instead of waiting for its next turn. If that ends in
    // kWithdraw, the transfer market's own CloseOffer is used, not the local one. The hook answers
    // 0 in both cases.
    if (offer->Process(1) == cTransferOffer::kWithdraw) g_GameCore->transfers.CloseOffer(*offer);
    return 0;
}

int32_t TurnDownCompletion(cMessage* message)
{
    cTransferOffer* offer = OfferOf(message);
    if (!offer) return 1;
    CloseOffer(*offer);
    PostKeyed(545, kNoticeSender1, *offer, offer->GetKeyWord());
    return 0;
}

int32_t AgreePreContract(cMessage* message)
{
    cTransferOffer* offer = OfferOf(message);
    if (!offer) return 1;
    offer->SetState(cTransferOffer::kPreContractAgreed);
    offer->SetTimer(0);
    Inbox().PostMessage(1839, kNoticeSender1, offer->GetKeyWord());
    return 0;
}

// Only moves the offer on to the medical; nothing is processed here, unlike in CompleteOffer.
int32_t GoToMedical(cMessage* message)
{
    cTransferOffer* offer = OfferOf(message);
    if (!offer) return 1;
    offer->SetState(cTransferOffer::kMedical);
    offer->SetTimer(0);
    return 0;
}

int32_t CloseOfferHook(cMessage* message)
{
    cTransferOffer* offer = OfferOf(message);
    if (!offer) return 1;
    CloseOffer(*offer);
    return 0;
}

// Brushing off the press about a bid: the press take note.
int32_t BrushOffPress(cMessage* message)
{
    cTransferOffer* offer = OfferOf(message);
    if (!offer) return 1;
    // The count goes up by one for each bid brushed off. Without a current user the offer is still
    // closed.
    if (cUserManager* user = CurrentUser()) user->SetPressState(user->GetPressState() + 1);
    CloseOffer(*offer);
    return 0;
}

int32_t RefuseToSell(cMessage* message)
{
    cTransferOffer* offer = OfferOf(message);
    if (!offer) return 1;
    // The refusal is posted with the board of the offer's club as its about reference, and the
    // player and that club as its arguments. It goes out while the offer is still open; closing
    // follows.
    PostKeyed(681, RecordRef(offer->GetClub().index, kKindClubBoard), *offer, offer->GetPlayer(), offer->GetClub());
    CloseOffer(*offer);
    return 0;
}

// The player is told nobody may take him now: his offer-state count becomes 3.
int32_t KeepPlayer(cMessage* message)
{
    cTransferOffer* offer = OfferOf(message);
    if (!offer) return 1;
    CloseOffer(*offer);
    cPlayer* player = offer->GetPlayer().IsPlayer() ? offer->GetPlayer().GetPlayer() : nullptr;
    if (!player) return 3;
    // The count sits in bits 15 to 18 of the word. The mask 0x78000 clears those four bits and
    // 0x18000 writes 3, so the other fields packed into the word survive. The offer is already
    // closed by now, even when the answer was 3 for no player.
    player->Fields().seedWord = (player->Fields().seedWord & ~(0xFu << 15)) | (3u << 15);
    return 0;
}

// --- The human manager's own business

// A message and a human manager are all it asks for; it changes nothing.
int32_t AcceptWithUser(cMessage* message)
{
    return message && CurrentUser() ? 0 : 1;
}

int32_t OpenExpiringContracts(cMessage* message)
{
    cUserManager* user = CurrentUser();
    if (!message || !user) return 1;
    user->SelectExpiringContracts(user->Conversation());
    return 0;
}

// A summer deal: the message's subject index names the ledger's deal slot; any other number is refused.
cClubFinance::SummerDeal* DealOf(const cMessage* message)
{
    cUserManager* user = CurrentUser();
    if (!message || !user) return nullptr;
    const int32_t slot = message->subject.index;
    // The index comes from the message, so it is checked against the number of slots before it is
    // used to reach into the ledger.
    if (slot < 0 || slot >= cClubFinance::kSummerDealCount) return nullptr;
    return &user->Ledger().SummerDealSlot(slot);
}

int32_t TakeSummerDeal(cMessage* message)
{
    cClubFinance::SummerDeal* deal = DealOf(message);
    if (!deal) return 1;
    deal->flags &= ~cClubFinance::kDealConfirmed;
    // The current club pays the deal's amount to the party in the message's about reference.
    // Turning the deal down clears the same flag and moves no money.
    ClubTransaction(g_GameCore->users.GetCurrentClubRef(), message->about, deal->amount, 41);
    return 0;
}

int32_t TurnDownSummerDeal(cMessage* message)
{
    cClubFinance::SummerDeal* deal = DealOf(message);
    if (!deal) return 1;
    deal->flags &= ~cClubFinance::kDealConfirmed;
    return 0;
}

// Dismissing the scout's report of new players: they count as seen.
int32_t MarkScoutReportSeen(cMessage* message)
{
    if (!message || !GetUserScout()) return 1;
    MarkFlaggedPlayersSeen();
    return 0;
}

// --- Loans: the entry is the one whose key the message's subject holds.

cLoanOffer* MessageLoan(const cMessage* message)
{
    // Tests the message but not the kind of its subject; FindByKey alone decides whether the key
    // belongs to a loan.
    return message ? g_GameCore->loans.FindByKey(message->subject) : nullptr;
}

// State and timer are changed together, so a loan does not carry the old state's remaining time
// into the new one.
void MoveLoan(cLoanOffer& loan, uint32_t state)
{
    loan.SetState(state);
    loan.SetTimer(0);
}

template <uint32_t State> int32_t SetLoanState(cMessage* message)
{
    cLoanOffer* loan = MessageLoan(message);
    if (!loan) return 1;
    MoveLoan(*loan, State);
    return 0;
}

// The human borrower confirms: the loan starts at once.
int32_t StartLoan(cMessage* message)
{
    cLoanOffer* loan = MessageLoan(message);
    if (!loan) return 1;
    MoveLoan(*loan, cLoanOffer::kStarts);
    loan->Process(cLoanOffer::kDaily);
    return 0;
}

int32_t WithdrawFromLoan(cMessage* message)
{
    cLoanOffer* loan = MessageLoan(message);
    if (!loan) return 1;
    MoveLoan(*loan, cLoanOffer::kEnded);
    // The notice is posted after the loan has moved to its end state; its key word is still read
    // from the entry.
    Inbox().PostMessage(kMsgLoanTalksEnded, kNoticeSender1, loan->GetKeyWord());
    return 0;
}

// The human borrower turns an injured player down: the board hears of it from the medical.
int32_t TurnDownInjuredLoanee(cMessage* message)
{
    cLoanOffer* loan = MessageLoan(message);
    if (!loan) return 1;
    const RecordRef board(loan->GetBorrower().index, kKindClubBoard);
    if (cMessage* posted = Inbox().Post(InformerPost{kMsgDealMedicalDoubt, board, {loan->GetPlayer(), loan->GetOwner()}, {}, -1}))
        posted->subject = loan->GetKey();
    MoveLoan(*loan, cLoanOffer::kEnded);
    return 0;
}

// The human owner says no: the player is marked as recently asked for.
int32_t RefuseLoanRequest(cMessage* message)
{
    cLoanOffer* loan = MessageLoan(message);
    if (!loan) return 1;
    MoveLoan(*loan, cLoanOffer::kEnded);
    cPlayer* player = loan->GetPlayer().GetPlayer();
    if (!player) return 3;
    // Writes 3 into the same four bits as KeepPlayer. The loan has already ended, also when no
    // player is found and the answer is 3.
    player->Fields().seedWord = (player->Fields().seedWord & ~(0xFu << 15)) | 3u << 15;
    return 0;
}

// A deal waiting for the human manager's word, dismissed: a transfer offer closes, a loan entry ends.
int32_t DismissWaitingDeal(cMessage* message)
{
    if (!message) return 1;
    // Both kinds of deal use this message, so the key is tried among the transfer offers first and
    // among the loans only if no offer has it. When neither holds it, SetLoanState answers 1.
    if (cTransferOffer* offer = g_GameCore->transfers.FindByKey(message->subject))
    {
        offer->SetState(cTransferOffer::kClosed);
        offer->SetTimer(0);
        return 0;
    }
    return SetLoanState<cLoanOffer::kEnded>(message);
}

// A null hook means that this table has nothing to say about that answer; the template keeps
// whatever it held.
struct FixedHook
{
    int32_t type;
    MessageHook accept;
    MessageHook dismiss;
};

// Some types also stand in another table, which supplies the other answer: accepting 466 starts
// conversation 6 from kConversationHooks, while dismissing it runs BrushOffPress from here.
const FixedHook kFixedHooks[] = {
    {4, nullptr, ReleasePlayer},
    {324, SetStatus<512>, nullptr},
    {266, SetStatus<64>, nullptr},
    {316, SetStatus<1>, nullptr},
    {311, SetStatus<1>, nullptr},
    {301, ListAsFirstChoice, nullptr},
    {1322, nullptr, SackStaff<kKindCoach, 511>},
    {353, nullptr, SackStaff<kKindScout, 1336>},
    {392, nullptr, SackStaff<kKindCommercialManager, 509>},
    {365, nullptr, SackStaff<kKindPhysio, 513>},
    {1857, SackAnyStaff, nullptr},
    {28, nullptr, TurnDownJob},
    {34, nullptr, TurnDownJob},
    {37, nullptr, TurnDownJob},
    {257, nullptr, TurnDownJob},
    {10, nullptr, LeaveClub},
    {1040, nullptr, LeaveClub},
    {1771, PostNextDay<1862>, PostNextDay<1864>},
    {977, ShowCoachedPlayer, CheckCoachedPlayer},
    {972, ShowPlayerScreen, nullptr},
    {1923, OpenScreen<10>, MarkScoutReportSeen},
    {272, ReducePriceAndOfferAgain, nullptr},
    {1903, OpenScreen<11>, nullptr},
    {kMsgLoanConfirm, StartLoan, WithdrawFromLoan},
    {kMsgLoanPlayerAgrees, SetLoanState<cLoanOffer::kMedical>, SetLoanState<cLoanOffer::kEnded>},
    {kMsgLoanMedicalInjured, SetLoanState<cLoanOffer::kEnded>, TurnDownInjuredLoanee},
    {kMsgUserLoanOffer, nullptr, RefuseLoanRequest},
    {461, CompleteOffer, TurnDownCompletion},
    {530, CompleteOffer, TurnDownCompletion},
    {535, CompleteOffer, TurnDownCompletion},
    {540, CompleteOffer, TurnDownCompletion},
    {1836, AgreePreContract, CloseOfferHook},
    {455, GoToMedical, CloseOfferHook},
    {466, nullptr, BrushOffPress},
    {291, CloseOfferHook, RefuseToSell},
    {423, nullptr, CloseOfferHook},
    {450, nullptr, CloseOfferHook},
    {416, nullptr, KeepPlayer},
    {447, nullptr, KeepPlayer},
    {958, OpenExpiringContracts, nullptr},
    {964, AcceptWithUser, nullptr},
    {821, TakeSummerDeal, TurnDownSummerDeal},
};

constexpr int32_t kQuietBoth[] = {330, 377, 807, 810, 813, 848, 952, 967};
// Dismissing one of these answers 0 with no other effect from the hook; the accept hook is left as
// the earlier tables set it.
constexpr int32_t kQuietDismiss[] = {1,   13,  22,  40,  254, 266, 272, 301,  306,  311,  316,  321,  324,  333, 339,
                                     344, 347, 350, 356, 359, 362, 374, 380,  383,  386,  389,  395,  404,  407, 410,
                                     413, 426, 429, 919, 922, 958, 964, 972, 1082, 1104, 1331, 1768, 1857, 1903};
} // namespace

// Accepting matches any row of the type, dismissing only a row with dismissToo; 0 means no
// conversation. Type 7 gives 61 for both answers, while type 10 gives 60 when accepted and 0 when
// dismissed.
int32_t AnswerConversationNumber(int32_t type, bool accept)
{
    for (const ConversationHook& hook : kConversationHooks)
        if (hook.type == type && (accept || hook.dismissToo)) return hook.conversation;
    return 0;
}

// Starts contract talks straight from a player, without a message. Answers 0 when it cannot: no
// user, not a player, or a conversation already under way, which must not be replaced.
int32_t StartContractTalk(const RecordRef& ref)
{
    cUserManager* user = CurrentUser();
    cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
    if (!user || !player || !user->Conversation().IsIdle()) return 0;
    // The qualified call takes the club as cPerson gives it, even if cPlayer has a GetClubRef of
    // its own.
    const RecordRef club = player->cPerson::GetClubRef();
    // The test for a set club matters when the user has none: two empty references would compare
    // equal and let a player without a club through.
    if (!club.IsSet() || club != g_GameCore->users.GetCurrentClubRef() || player->IsBackground() ||
        player->IsOnLoan() || g_GameCore->transfers.IsMoveCompleting(ref))
        return 0;
    return user->Conversation().StartForMessage(kContractTalk, ref, user->GetRef());
}

// Sets both hooks of one upgrade message per call, so it has to be called for each of the three
// types. Another type, or one without a template, changes nothing.
void InstallCentreHooks(cInformer& informer, int32_t type)
{
    cMessageTemplate* tmpl = informer.GetTemplate(type);
    if (!tmpl) return;
    switch (type)
    {
    case 854:
        tmpl->acceptHook = PayForUpgrade<854>;
        tmpl->dismissHook = GiveUpUpgrade<854>;
        break;
    case 860:
        tmpl->acceptHook = PayForUpgrade<860>;
        tmpl->dismissHook = GiveUpUpgrade<860>;
        break;
    case 866:
        tmpl->acceptHook = PayForUpgrade<866>;
        tmpl->dismissHook = GiveUpUpgrade<866>;
        break;
    default:
        break;
    }
}

// The templates must exist before this is called, since a type without one is skipped. The tables
// are applied in turn, and where two give a hook for the same answer of a type, the later one
// wins.
void InstallAnswerHooks(cInformer& informer)
{
    const auto set = [&](int32_t type, MessageHook accept, MessageHook dismiss) {
        cMessageTemplate* tmpl = informer.GetTemplate(type);
        if (!tmpl) return;
        // A null leaves the template's hook in place; this is what lets several tables each fill
        // in one half of a message.
        if (accept) tmpl->acceptHook = accept;
        if (dismiss) tmpl->dismissHook = dismiss;
    };
    for (const ConversationHook& hook : kConversationHooks)
        set(hook.type, StartOnAccept, hook.dismissToo ? StartOnDismiss : nullptr);
    for (const FixedHook& hook : kFixedHooks)
        set(hook.type, hook.accept, hook.dismiss);
    for (int32_t type : kQuietBoth)
        set(type, DoNothing, DoNothing);
    for (int32_t type : kQuietDismiss)
        set(type, nullptr, DoNothing);
    set(kMsgLoanSettle, DoNothing, DismissWaitingDeal);
}

// Answers the hook's number, or 1 for an empty slot. The message is marked answered before the
// hook runs and stays so even if the hook fails.
int32_t AnswerMessage(cGameCore& core, int32_t slot, bool accept)
{
    cInformer& inbox = core.informer;
    cMessage* message = inbox.GetMessage(slot);
    if (!message) return 1;
    message->answered = true;
    inbox.currentMessage = slot;
    if (!accept)
    {
        const int32_t result = inbox.RunDismissHook(message);
        // A dismissed message goes whatever the hook answered. It goes only after the hook has
        // run, because the hook reads its references.
        inbox.DeleteMessage(message);
        return result;
    }
    const int32_t result = inbox.RunAcceptHook(message);
    cUserManager* user = core.users.GetCurrentUser();
    // Tested after the hook, which may be what started the conversation. While one is running the
    // message is kept; otherwise it is deleted only if its class test for 3 passes.
    const bool takenOver = user && !user->Conversation().IsIdle();
    // The hook may have deleted or moved the message; look again before deleting it.
    if (!takenOver && inbox.GetMessage(slot) == message && message->AnswersClass(3)) inbox.DeleteMessage(message);
    return result;
}
