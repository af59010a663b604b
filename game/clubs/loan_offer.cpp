// The loan entry's record and its machine. Each state looks at the player and the two clubs, tells a human
// manager through his inbox when he lends or borrows, and moves the entry on; the deadline is the timer.

#include "game/clubs/club.h"
#include "game/clubs/loans.h"
#include "game/clubs/market_common.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfer_contract.h"
#include "game/clubs/transfers.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "game/people/coach.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/game_texts.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

#include <cstdio>

namespace
{
// Timers count game minutes: 1440 is one day, and the 20160 given to a human manager to answer is
// 14 days.
constexpr uint32_t kDay = 1440;
constexpr uint32_t kUserWait = 20160;
constexpr int32_t kThinHumanSquad = 16;
// The day every season's loans end by: 4 June.
constexpr int kSeasonEndMonth = 6;
constexpr int kSeasonEndDay = 4;

bool IsCurrentUserClub(const RecordRef& club)
{
    // Without a current user club the answer is false, so an unset reference never matches another
    // unset one.
    const RecordRef user = Game().users.GetCurrentClubRef();
    return user.IsSet() && user == club;
}

// When a loan started now ends: its length from 4 June when that lies ahead, else from now, and never
// beyond the first 4 June after the season's own.
uint32_t LoanEnd(uint32_t now, uint32_t length)
{
    cDateTime today;
    today.SetMinutes(now);
    // From June on, the reference is this year's 4 June, before that last year's. On 2 June it
    // still lies ahead, so the length counts from 4 June and the limit is a year later. In March
    // it is past, so the length counts from now and is cut at the coming 4 June.
    const int year = today.GetMonth() >= kSeasonEndMonth ? today.GetYear() : today.GetYear() - 1;
    const uint32_t reference = cDateTime(year, kSeasonEndMonth, kSeasonEndDay).GetMinutes();
    const uint32_t seasonEnd = cDateTime(year + 1, kSeasonEndMonth, kSeasonEndDay).GetMinutes();
    const uint32_t end = (reference > now ? reference : now) + length;
    return end < seasonEnd ? end : seasonEnd;
}
} // namespace

// --- Record

cLoanOffer::cLoanOffer(const RecordRef& player, const RecordRef& borrowingClub)
{
    Init(player, borrowingClub);
}

void cLoanOffer::Init(const RecordRef& player, const RecordRef& borrowingClub)
{
    m_Player = player;
    m_Borrower = borrowingClub;
    // The base class's club is asked for because the player's own GetClubRef can name the club he
    // is on loan to, and the lender must be the club he belongs to. For a player without a club
    // m_Owner is left as it was.
    if (const cPlayer* p = player.GetPlayer(); p && p->cPerson::GetClubRef().IsOfKind(kKindClub))
        m_Owner = p->cPerson::GetClubRef();
    m_LengthKind = NextRandom() % 3;
    m_KindLimit = kNoLimit;
    // A deadline of now lets the next pass handle the new entry without waiting.
    m_Deadline = GameMinutesNow();
    // The remainder is taken before the multiplication, so the share is 0, 10, 20, 30, 40 or 50: a
    // draw of 17 leaves 5 and gives 50.
    m_WageShare = static_cast<uint8_t>(NextRandom() % 6 * 10);
    m_HumanBorrower = m_UserAsked = false;
    // Two or three talks.
    m_TalksLeft = static_cast<uint8_t>(2 + NextRandom() % 2);
    m_MayBreakOff = NextRandom() % 2 != 0;
}

void cLoanOffer::SetTimer(uint32_t minutes)
{
    m_Deadline = GameMinutesNow() + minutes;
}

// Saving and loading run through this one list of offsets, so the two layouts cannot drift apart.
// A new field must not overlap the words up to offset 39.
template <class IO> void cLoanOffer::Transfer(IO& io)
{
    io.U16(0, m_Key.index);
    io.U16(2, m_Key.kind);
    io.U16(4, m_Player.index);
    io.U16(6, m_Player.kind);
    io.U16(8, m_Borrower.index);
    io.U16(10, m_Borrower.kind);
    io.U32(12, m_LengthKind);
    io.U32(16, m_KindLimit);
    io.U32(20, m_State);
    io.U32(24, m_Deadline);
    io.U16(28, m_Owner.index);
    io.U16(30, m_Owner.kind);
    // The flags as stored: bits 0-2 the three marks, 3-8 the wage share, 9-11 the talks left.
    uint32_t flags = (m_HumanBorrower ? 1u : 0u) | (m_UserAsked ? 2u : 0u) | (m_MayBreakOff ? 4u : 0u) |
                     static_cast<uint32_t>(m_WageShare & kShareMask) << 3 |
                     static_cast<uint32_t>(m_TalksLeft & kTalksMask) << 9;
    // A human borrower with a share of 30 and 2 talks left gives 1 + (30 << 3) + (2 << 9) = 1 +
    // 240 + 1024 = 1265. When loading, this call replaces the packed value with the stored one
    // before it is taken apart below.
    io.U32(32, flags);
    if constexpr (IO::kLoading)
    {
        m_HumanBorrower = flags & 1;
        m_UserAsked = flags & 2;
        m_MayBreakOff = flags & 4;
        m_WageShare = static_cast<uint8_t>(flags >> 3 & kShareMask);
        m_TalksLeft = static_cast<uint8_t>(flags >> 9 & kTalksMask);
    }
    uint32_t check = kCheckValue;
    io.U32(36, check);
}

void cLoanOffer::WriteSaveRecord(uint8_t* record) const
{
    cRecordWriter out(record, kSaveRecordSize);
    cRecordSave save(out);
    // Transfer cannot be const because loading fills the fields through it. The cast holds only as
    // long as the saving path leaves them alone.
    const_cast<cLoanOffer*>(this)->Transfer(save);
}

void cLoanOffer::ReadSaveRecord(const uint8_t* record)
{
    cRecordReader in(record, kSaveRecordSize);
    cRecordLoad load(in);
    Transfer(load);
}

void GetLoanKindName(int32_t kind, char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    // Kinds 0 to 2 map to texts 240 to 242, anything else to 222. The copy below is cut to the
    // buffer and always ended with a zero.
    const int32_t id = kind >= 0 && kind <= 2 ? 240 + kind : 222;
    std::snprintf(buffer, size, "%s", GetInterfaceText(id));
}

// --- The machine

int32_t cLoanOffer::Process(int32_t mode)
{
    cGameCore& game = Game();
    if (mode == kDaily && !game.clock.HasFlags(cGameClock::kNewDay)) return kGoOn;
    cPlayer* player = m_Player.GetPlayer();
    // A request for no player of the game has nobody to lend.
    if (!player) return kOver;
    if (mode != kSettle && GameMinutesNow() < m_Deadline) return kGoOn;
    cClub* owner = m_Owner.IsOfKind(kKindClub) ? m_Owner.GetClub() : nullptr;
    return RunState(mode, *player, owner, m_Borrower.GetClub());
}

int32_t cLoanOffer::Resolve(const cClub* owner, const cClub* borrower)
{
    // Only an entry marked with a human borrower is left to the user. The first call sends the
    // question and starts the 14 days; later calls give the same result without asking again.
    // Every other entry is ended on the spot.
    if ((IsHumanRun(owner) || IsHumanRun(borrower)) && m_HumanBorrower)
    {
        if (!m_UserAsked)
        {
            PostFor(*this, kMsgLoanSettle, ChairmanOf(m_Borrower), {GetKeyWord()}, true);
            SetTimer(kUserWait);
            m_UserAsked = true;
            m_State = kWaitingForUser;
        }
        return kSettledWithUser;
    }
    m_State = kEnded;
    SetTimer(0);
    return kOver;
}

int32_t cLoanOffer::RunOn(uint32_t state)
{
    m_State = state;
    // The next state passes through the gates of Process again. It runs at once on a new day with
    // the deadline reached; otherwise the state is just stored and a later pass takes it up.
    return Process(kDaily);
}

int32_t cLoanOffer::End(uint32_t timer)
{
    // The entry is not over yet for the caller: kOver comes from the first pass after the timer
    // has run out, the next one for 0 and a day later for kDay.
    m_State = kEnded;
    SetTimer(timer);
    return kGoOn;
}

int32_t cLoanOffer::Wait(uint32_t state, uint32_t timer)
{
    // Unlike RunOn this never runs the new state itself, so even a timer of 0 leaves it to a later
    // pass.
    m_State = state;
    SetTimer(timer);
    return kGoOn;
}

int32_t cLoanOffer::RunState(int32_t mode, cPlayer& player, cClub* owner, cClub* borrower)
{
    // The first switch takes the states that do not go through the common settling: a new entry
    // settles itself after noting a human borrower, while a start or a running loan goes on even
    // in kSettle. Open negotiations are resolved there, and only in other modes reach the second
    // switch.
    switch (m_State)
    {
    case kNew:
        return StateNew(mode, player, owner, borrower);
    case kEnded:
        return kOver;
    case kParked:
        return kGoOn;
    case kStarts:
        return StateStarts(player, owner, borrower);
    case kOnLoan:
        return StateOnLoan(player);
    case kAskedOwner:
    case kMoneyAndRoom:
    case kAskedPlayer:
    case kMedical:
    case kWaitingForUser:
    case kUserConfirms:
        if (mode == kSettle) return Resolve(owner, borrower);
        break;
    default:
        // No state the machine enters (a damaged save): the entry ends.
        m_State = kEnded;
        return kOver;
    }
    switch (m_State)
    {
    case kAskedOwner:
        return StateAskedOwner(player, owner, borrower);
    case kMoneyAndRoom:
        return StateMoneyAndRoom(player, borrower);
    case kAskedPlayer:
        return StateAskedPlayer(player, owner, borrower);
    case kMedical:
        return StateMedical(player, owner, borrower);
    case kWaitingForUser:
        // A daily pass leaves this state only by letting it expire; going on with the deal takes a
        // state set from outside the machine. The exact minute of the deadline still counts as
        // waiting.
        if (GameMinutesNow() > m_Deadline) m_State = kEnded;
        return kGoOn;
    default:
        return StateUserConfirms(player, borrower);
    }
}

int32_t cLoanOffer::StateNew(int32_t mode, cPlayer& player, cClub* owner, cClub* borrower)
{
    if (g_BackgroundTransfers) return kOver;
    if (g_UserTransferOffers && (IsHumanRun(borrower) || IsHumanRun(owner))) return kOver;
    // The mark has to be set before the settling below, because Resolve leaves an entry to the
    // user only when it is there.
    if (IsHumanRun(borrower)) m_HumanBorrower = true;
    // The owner is passed as null, so a human owner alone does not keep a new entry open.
    if (mode == kSettle) return Resolve(nullptr, borrower);
    if (!owner) return End(0);
    if (owner == borrower)
    {
        m_State = kEnded;
        return kGoOn;
    }
    // Only a computer club is turned away here. A human borrower's room is tested in
    // StateMoneyAndRoom, where he gets a message with the reason.
    if (!IsHumanRun(borrower) && (!borrower || borrower->CanTakeOnLoan(m_Player) != 1))
    {
        m_State = kEnded;
        return kGoOn;
    }
    if (player.GetSquadStatus() & cPlayer::kStatusOnLoan)
    {
        if (IsHumanRun(borrower))
            PostFor(*this, kMsgLoanPlayerAlreadyOnLoan, ChairmanOf(m_Borrower),
                    {m_Player, player.GetClubRef()}, false);
        m_State = kEnded;
        return kGoOn;
    }
    // A human owner with 16 players or fewer lends nobody; with 17 he keeps 16 after the loan.
    if (IsHumanRun(owner) && owner->Personnel().GetSquad().GetLength() <= kThinHumanSquad) return End(0);
    if (player.GetSquadStatus() & cPlayer::kStatusContractEnding) return End(0);
    return RunOn(kAskedOwner);
}

int32_t cLoanOffer::StateAskedOwner(cPlayer& player, cClub* owner, cClub* borrower)
{
    // The owner is tested first, so when both clubs are run by humans the owner's question is the
    // one sent.
    if (IsHumanRun(owner))
    {
        PostFor(*this, kMsgUserLoanOffer, m_Borrower, {m_Player, m_Borrower}, true);
        return Wait(kWaitingForUser, kUserWait);
    }
    if (IsHumanRun(borrower))
    {
        if (Game().loans.OwnerConsidersLoan(*this, true) == 0)
        {
            PostFor(*this, kMsgLoanOwnerRefuses, m_Owner, {player.GetRef()}, true);
            return End(kDay);
        }
        PostFor(*this, kMsgLoanOwnerListens, m_Owner, {player.GetRef(), m_Owner}, true);
        return Wait(kWaitingForUser, kUserWait);
    }
    // Between two computer clubs any chance other than 0 lets the loan go on, after a day's wait.
    if (GetLoanAcceptChance(*this)) return Wait(kMoneyAndRoom, kDay);
    return End(0);
}

int32_t cLoanOffer::StateMoneyAndRoom(cPlayer& player, cClub* borrower)
{
    const bool human = IsHumanRun(borrower);
    // A computer club is measured by its bank balance, a human one by the user's transfer budget.
    // Either only has to be above 0, and nothing is taken from it here.
    int64_t money = borrower ? borrower->GetBankBalance() : 0;
    if (human)
    {
        const cUserManager* user = Game().users.GetCurrentUser();
        money = user ? user->GetTransferBudget() : 0;
    }
    if (money <= 0)
    {
        if (human) PostFor(*this, kMsgLoanNoFunds, ChairmanOf(m_Borrower), {player.GetRef(), m_Owner}, false);
        m_State = kEnded;
        return kGoOn;
    }
    // Only 1 means there is room. A human borrower is told the reason for -2 and -3; other
    // answers, or a missing club, end the entry without a message.
    const int32_t room = borrower ? borrower->CanTakeOnLoan(m_Player) : 0;
    if (room == 1) return Wait(kAskedPlayer, 0);
    if (human && room == -2)
        PostFor(*this, kMsgLoanTooManyLoanees, ChairmanOf(m_Borrower), {player.GetRef()}, false);
    if (human && room == -3)
        PostFor(*this, kMsgLoanNoSlot, ChairmanOf(m_Borrower), {player.GetRef(), m_Owner}, false);
    m_State = kEnded;
    return kGoOn;
}

int32_t cLoanOffer::StateAskedPlayer(cPlayer& player, cClub* owner, cClub* borrower)
{
    cLoanList& loans = Game().loans;
    const RecordRef self = player.GetRef();
    if (loans.PlayerConsidersLoan(*this, false) == 1)
    {
        if (IsHumanRun(owner))
            PostFor(*this, kMsgLoanPlayerAgreesOwner, self, {self, m_Borrower}, false);
        else if (IsHumanRun(borrower))
        {
            PostFor(*this, kMsgLoanPlayerAgrees, self, {m_Owner}, true);
            // The human borrower still has to answer, so the player's other entries stay open
            // here; StateMedical closes them.
            return Wait(kWaitingForUser, kUserWait);
        }
        Wait(kMedical, 0);
        loans.CloseOtherEntriesForPlayer(*this);
        return kGoOn;
    }
    if (IsHumanRun(owner))
    {
        PostFor(*this, kMsgLoanPlayerRefusesOwner, self, {self, m_Borrower}, false);
        // A refusal closes the player's other entries only when a human owns him; between computer
        // clubs they carry on.
        loans.CloseOtherEntriesForPlayer(*this);
    }
    else if (IsHumanRun(borrower))
        PostFor(*this, kMsgLoanPlayerRefusesBorrower, self, {self, m_Owner}, true);
    return End(0);
}

int32_t cLoanOffer::StateMedical(cPlayer& player, cClub* owner, cClub* borrower)
{
    // This also covers an entry that reached the medical through a human borrower's answer, which
    // StateAskedPlayer left without closing the others.
    Game().loans.CloseOtherEntriesForPlayer(*this);
    const RecordRef self = player.GetRef();
    const bool human = IsHumanRun(borrower);
    const RecordRef physio = borrower ? borrower->Personnel().GetPhysioRef() : RecordRef();
    // Only a human borrower needs a physio of his own; a computer club goes straight to the injury
    // test.
    if (human && !physio.IsPhysio())
    {
        PostFor(*this, kMsgDealNoPhysio, self, {self, m_Owner}, false);
        return End(0);
    }
    if (player.IsInjured())
    {
        if (IsHumanRun(owner))
        {
            PostFor(*this, kMsgLoanInjuredOwner, self, {self, m_Borrower}, false);
            return End(0);
        }
        if (human)
        {
            // Keyed: the message's answer hooks find the entry by its key, and without it neither answer could.
            PostFor(*this, kMsgLoanMedicalInjured, physio, {self}, true);
            return Wait(kWaitingForUser, kUserWait);
        }
        return End(0);
    }
    if (human)
    {
        PostFor(*this, kMsgLoanMedicalPassed, physio, {self}, false);
        // The timer is reset before RunOn because Process would stop at a deadline still ahead. On
        // a new day a computer borrower's deal can thus pass from the medical to a running loan in
        // one call.
        Wait(kUserConfirms, 0);
        return RunOn(kUserConfirms);
    }
    Wait(kStarts, 0);
    return RunOn(kStarts);
}

int32_t cLoanOffer::StateUserConfirms(cPlayer& player, cClub* borrower)
{
    // A club no longer run by a human has nobody to confirm, so the loan starts directly.
    if (!IsHumanRun(borrower))
    {
        Wait(kStarts, 0);
        return RunOn(kStarts);
    }
    PostFor(*this, kMsgLoanConfirm, player.GetRef(), {m_Owner}, true);
    return Wait(kWaitingForUser, kUserWait);
}

int32_t cLoanOffer::StateStarts(cPlayer& player, cClub* owner, cClub* borrower)
{
    cGameCore& game = Game();
    const RecordRef self = player.GetRef();
    // Room is tested again because other loans may have filled it since StateMoneyAndRoom. A
    // result of 1 also proves that borrower is not null, which the code below relies on.
    const int32_t room = borrower ? borrower->CanTakeOnLoan(m_Player) : 0;
    if (room != 1)
    {
        if (IsHumanRun(borrower) && room == -2)
            PostFor(*this, kMsgLoanTooManyLoanees, ChairmanOf(m_Borrower), {self}, false);
        if (IsHumanRun(borrower) && room == -3)
            PostFor(*this, kMsgLoanNoSlot, ChairmanOf(m_Borrower), {self, m_Owner}, false);
        m_State = kEnded;
        return kGoOn;
    }
    // Days may pass between the answers and the start: a player who has left the owner meanwhile, or gone on
    // loan elsewhere, is not his to lend.
    if (!owner || player.cPerson::GetClubRef() != m_Owner || player.IsOnLoan()) return End(0);

    // From here on nothing may give up: the player is marked, taken out of one squad and put into
    // the other, and leaving halfway would leave him in neither.
    player.SetSquadStatus(cPlayer::kStatusOnLoan);
    player.Fields().loanClub = m_Borrower.index;
    owner->Personnel().RemovePerson(self, 1);
    if (IsHumanRun(owner))
        if (cUserManager* user = game.users.GetCurrentUser()) user->ReplacePlayerInTactics(self);
    borrower->Personnel().AddPerson(self);
    // Set after AddPerson, so the owner has the last word on which club he belongs to. StateOnLoan
    // takes that club as the one to send him back to.
    player.SetClubRef(m_Owner);

    // An unknown length kind, as a damaged save may hold, falls back to kShort instead of reading
    // past the table.
    m_Deadline = LoanEnd(GameMinutesNow(), kLengthMinutes[m_LengthKind < 3 ? m_LengthKind : kShort]);
    if (IsHumanRun(borrower) && !game.contracts.FindPersonContract(m_Borrower, self))
    {
        // The borrower pays between 50 and 100 percent of the worth: a share of 30 on 1000 gives
        // 1000 * 80 / 100 = 800. The product is formed in 64 bits so a high worth cannot overflow
        // it.
        const int32_t wage = static_cast<int32_t>(static_cast<int64_t>(player.GetWorth()) * (m_WageShare + 50) / 100);
        const int32_t fee = static_cast<int32_t>(ValuePlayer(&player, RecordRef(), false, true));
        CreateLoanContract(self, m_Borrower, wage, fee, m_Deadline);
        // Bought by a human manager, no longer sold by one.
        player.Fields().worthWord = (player.Fields().worthWord & ~(3u << 18)) | 1u << 18;
    }
    borrower->AddLoanSlot(self);
    game.loans.EndParkedForPlayer(self);

    m_State = kOnLoan;
    game.informer.Post(InformerPost{kMsgLoanStarted, kNewsDesk, {self}, {}, -1});
    cTransferList& transfers = game.transfers;
    // Pending transfer offers for him are closed but not removed, so each one can still serve as
    // the starting point for finding the next.
    for (cTransferOffer* o = transfers.FindNextForPlayer(self, nullptr); o; o = transfers.FindNextForPlayer(self, o))
    {
        o->SetState(cTransferOffer::kClosed);
        o->SetTimer(0);
    }
    return kGoOn;
}

int32_t cLoanOffer::StateOnLoan(cPlayer& player)
{
    // Process holds back every mode but kSettle until the deadline, so this test matters for
    // settling: a running loan reports kRunning and is not cut short.
    if (GameMinutesNow() < m_Deadline) return kRunning;
    // The references are copied before anything is undone, since the steps below change the loan
    // club and squads they are read from.
    const RecordRef self = player.GetRef();
    const RecordRef loanClubRef = player.GetClubRef();
    const RecordRef ownRef = player.cPerson::GetClubRef();
    if (IsCurrentUserClub(loanClubRef))
        if (cCoach* coach = GetUserCoach()) PostFor(*this, kMsgLoanReturned, coach->GetRef(), {self}, false);
    // If the loan has been cancelled already there is no club to take him from, and the removal
    // and the slot are skipped.
    cClub* loanClub = player.IsOnLoan() ? loanClubRef.GetClub() : nullptr;
    if (loanClub)
    {
        loanClub->Personnel().RemovePerson(self, IsCurrentUserClub(ownRef) ? 1 : 0);
        // The slot is his only while he is there: left taken, eight spells would close the club to loans.
        loanClub->RemoveLoanSlot(self);
    }
    // The loan club is cleared before he rejoins his own club, so he is no longer on loan when
    // AddPerson sees him.
    player.Fields().loanClub = 0;
    if (cClub* own = ownRef.GetClub()) own->Personnel().AddPerson(self);
    // The whole status is replaced, which drops the on-loan mark with any other.
    player.Fields().squadStatus = cPlayer::kStatusSquad;
    // Over whether or not the release cancelled it already: a second pass must not bring him back twice.
    m_State = kEnded;
    return kOver;
}
