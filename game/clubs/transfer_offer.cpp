// The transfer offer's record and its negotiation machine. Each state's work follows the same pattern: look
// at the player and the two clubs, tell a human manager through his inbox when he buys or sells, and move
// the offer on (the deadline is the machine's timer).

#include "game/clubs/transfer_offer.h"

#include "game/clubs/club.h"
#include "game/clubs/market_common.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfer_completion.h"
#include "game/clubs/transfers.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

// While this is set, Process withdraws each offer it is asked to work on. The flag below does the
// same only for offers with a human-run club on either side. A forced call does not get past
// either of them.
bool g_BackgroundTransfers = false;
bool g_UserTransferOffers = false;

namespace
{
constexpr uint32_t kDay = 1440;
constexpr uint32_t kThreeDays = 4320;
constexpr uint32_t kTwoDays = 2880;
// Fourteen days in minutes. It is used twice: as the timer when an offer starts waiting for a
// user, and again in RunState as the grace after that timer has run out.
constexpr uint32_t kUserWait = 20160;
constexpr int32_t kFullSquad = 34;
constexpr int32_t kThinHumanSquad = 16;
constexpr int32_t kMaxOtherOffers = 5;
constexpr uint16_t kStatusBlockedA = 0x4000;
constexpr uint16_t kStatusBlockedB = 0x1000;
constexpr uint32_t kTransferRequestBits = 3u << 9;
constexpr uint32_t kRecentTransferBits = 0xFu << 15;
constexpr int32_t kJuly = 7;
int32_t SquadWithLoans(const cClub& club)
{
    // Loaned players fill places too, so a squad of 30 with 4 on loan reaches the limit of 34 in
    // StateNew.
    return club.Personnel().GetSquad().GetLength() + club.Personnel().CountLoanedIn(false);
}

// The current human manager first, then every one in table order.
template <class Test> cUserManager* FindUser(Test test)
{
    // The table is read from index 1 up to and including the highest, and empty places are
    // skipped. Null means that no user passes the test.
    cUsers& users = Game().users;
    if (cUserManager* current = users.GetCurrentUser(); current && test(*current)) return current;
    for (int32_t i = 1; i <= users.GetHighestIndex(); ++i)
        if (cUserManager* user = users.Get(i); user && test(*user)) return user;
    return nullptr;
}
} // namespace

// --- Record

cTransferOffer::cTransferOffer()
{
    // The reset draws a random number for the counter-proposals, so each offer built this way
    // moves the game's random sequence on by one.
    ResetTransferTerms();
}

cTransferOffer::cTransferOffer(const RecordRef& player, const RecordRef& club) : cTransferOffer()
{
    // The delegated constructor has just cleared the player, so he is set afterwards. His club is
    // noted as it is now, while Process looks up his present club each time, and the two can
    // differ later in the talks.
    SetPlayer(player);
    if (const cPlayer* p = player.GetPlayer()) SetPlayerClub(p->cPerson::GetClubRef());
    SetClub(club);
}

cTransferOffer cTransferOffer::Empty()
{
    // Takes the tagged constructor rather than the default one, whose reset draws a random number.
    return cTransferOffer(EmptyTag{});
}

void cTransferOffer::ResetTransferTerms()
{
    m_TermsScore = 0;
    m_PrevCounterScore = 0;
    m_State = kNew;
    m_PrevState = 0;
    m_Deadline = 0;
    SetPlayer(RecordRef());
    m_UpFront = 100;
    m_Instalments = 0;
    m_Fee = 0;
    m_AppearanceCount = m_AppearancePercent = m_GoalCount = m_GoalPercent = m_SellOn = 0;
    // How often a computer seller may answer with changed terms. A draw of 0.5 gives 1 + 1 = 2,
    // and draws below 1 give 1 to 3.
    m_CountersLeft = static_cast<uint8_t>(1 + static_cast<int32_t>(GameRandom::ToUnitFloat(NextRandom()) * 3.0f));
    m_Key = RecordRef(0, kKindTransferOffer);
    // Bit 7 survives the reset, and the other flags start clear.
    m_TransferFlags &= 0x80;
}

void cTransferOffer::SetState(uint32_t state)
{
    // One step of history is kept. StateUserSellerAsked reads it to see how far a rival offer had
    // come, so setting the same state twice would lose that.
    m_PrevState = m_State;
    m_State = state;
}

void cTransferOffer::SetTimer(uint32_t minutes)
{
    // A timer of 0 makes the offer due now, but an unforced Process still waits for the new-day
    // flag before acting on it.
    m_Deadline = GameMinutesNow() + minutes;
}

void cTransferOffer::Withdraw()
{
    // Messages are found by the offer's key, so none stays in an inbox pointing at an offer that
    // is gone. With the player cleared, a later Process answers kWithdraw at once.
    Game().informer.DeleteMessagesForSubject(m_Key);
    SetPlayer(RecordRef());
    m_Deadline = GameMinutesNow();
}

template <class IO> void cTransferOffer::Transfer(IO& io)
{
    // The contract offer writes its own part first, and the transfer fields follow from offset 40.
    // The offsets are the save format: moving one makes earlier saves read wrongly.
    cContractOffer::Transfer(io);
    io.Ref(40, m_Key);
    io.U32(44, m_Fee);
    io.U32(48, m_Deadline);
    io.U16(52, m_TermsScore);
    io.U16(54, m_PrevCounterScore);
    io.U32(56, m_State);
    io.U32(60, m_PrevState);
    io.U8(64, m_AppearanceCount);
    io.U8(65, m_AppearancePercent);
    io.U8(66, m_GoalCount);
    io.U8(67, m_GoalPercent);
    io.U8(68, m_SellOn);
    io.U8(69, m_UpFront);
    io.U8(70, m_Instalments);
    io.U8(71, m_CountersLeft);
    // Bit 7 of the transfer flags is the offer's own and is neither saved nor restored.
    uint8_t flags = static_cast<uint8_t>(m_TransferFlags & 0x7F);
    io.U8(72, flags);
    if constexpr (IO::kLoading) m_TransferFlags = static_cast<uint8_t>((m_TransferFlags & 0x80) | (flags & 0x7F));
    io.Zero(73, 3);
    uint32_t check = kCheckValue;
    io.U32(76, check);
}

void cTransferOffer::WriteSaveRecord(uint8_t* record) const
{
    cRecordWriter out(record, kSaveRecordSize);
    cRecordSave save(out);
    const_cast<cTransferOffer*>(this)->Transfer(save);
}

void cTransferOffer::ReadSaveRecord(const uint8_t* record)
{
    cRecordReader in(record, kSaveRecordSize);
    cRecordLoad load(in);
    Transfer(load);
}

// The time at which both clubs can trade, or 0 when nothing holds the move up. Openings at 5,000
// and 8,000 give 8,000, because the later one binds. This is a point in game time rather than a
// span, so StateAgreed stores it in the deadline directly instead of calling SetTimer.
uint32_t cTransferOffer::GetWindowWait() const
{
    const cClub* sellerAtOffer = GetPlayerClub().GetClub();
    if (!sellerAtOffer) return 0;
    uint32_t wait = 0;
    for (const cClub* club : {static_cast<const cClub*>(GetClub().GetClub()), sellerAtOffer})
        if (club && club->GetTransferWindowStatus(0) == 1)
        {
            const uint32_t opens = club->GetNextWindowOpening();
            if (opens > wait) wait = opens;
        }
    return wait;
}

// --- The machine

int32_t cTransferOffer::Process(int32_t force)
{
    // The order of the tests matters. An unforced call does nothing between new days, an offer
    // without a player goes before his club is looked up, and the two global switches come before
    // the deadline, so they also end offers that are still waiting.
    cGameCore& game = Game();
    if (!force && !game.clock.HasFlags(cGameClock::kNewDay)) return kGoOn;
    cPlayer* player = GetPlayer().GetPlayer();
    // An offer for no player of the game has nobody to negotiate for.
    if (!player) return kWithdraw;
    cClub* buyer = GetClub().GetClub();
    // The seller is his club at this moment and is null when he has none. The state methods
    // therefore test seller before using it.
    cClub* seller = player->cPerson::GetClubRef().GetClub();
    if (g_BackgroundTransfers) return kWithdraw;
    if (g_UserTransferOffers && (IsHumanRun(buyer) || IsHumanRun(seller))) return kWithdraw;
    if (!force && GameMinutesNow() < m_Deadline) return kGoOn;
    return RunState(*player, buyer, seller);
}

int32_t cTransferOffer::RunOn(uint32_t state)
{
    SetState(state);
    // Not forced, so the next state runs in the same step only if the deadline has already passed.
    // When StateNew has just put the deadline three days ahead, the new state is set but its work
    // waits.
    return Process(0);
}

int32_t cTransferOffer::RunState(cPlayer& player, cClub* buyer, cClub* seller)
{
    switch (m_State)
    {
    case kNew:
        return StateNew(player, buyer, seller);
    case kWaitingForUser:
        // Process gets here only after the deadline. With the usual timer of 14 days the offer
        // therefore closes 28 days after the question was put, unless something moves it to
        // another state first.
        if (GameMinutesNow() >= m_Deadline + kUserWait) SetState(kClosed);
        return kWaiting;
    case kClosed:
        return StateClosed(player, seller);
    case kUserSellerAsked:
        return StateUserSellerAsked(player);
    case kUserSellerChoice:
        return StateUserSellerChoice(player, seller);
    case kSentToSeller:
        return StateSentToSeller(player, buyer, seller);
    case kCounterProposal:
        return StateCounterProposal(player, buyer, seller);
    case kPlayerAsked:
        return StatePlayerAsked(player, buyer, seller);
    case kMedical:
        return StateMedical(player, buyer, seller);
    case kAgreed:
        return StateAgreed(player, buyer, seller);
    case kPreContractAgreed:
        return StatePreContractAgreed(player, buyer);
    case kCompletion:
        return CompleteTransfer(*this);
    default:
        // No state the machine enters (a damaged save): the offer closes.
        SetState(kClosed);
        return kWithdraw;
    }
}

int32_t cTransferOffer::StateNew(cPlayer& player, cClub* buyer, cClub* seller)
{
    cGameCore& game = Game();
    cTransferList& list = game.transfers;
    const RecordRef self = player.GetRef();
    // Closing here only changes the state. The offer stays listed until its next run reaches
    // StateClosed, which tidies up and answers kWithdraw.
    const auto close = [&] {
        SetState(kClosed);
        SetTimer(0);
        return kGoOn;
    };
    if (player.Fields().valuation != -1) m_TransferFlags |= kFlagAskingPrice;
    if (player.IsBackground()) return close();
    if (player.HasAgreedMove()) return close();
    if (player.GetSquadStatus() & (kStatusBlockedA | kStatusBlockedB)) return close();
    // An offer already agreed for him shuts out new ones. A human buyer is told which club was
    // faster, a computer buyer is dropped silently.
    if (const cTransferOffer* agreed = list.FindAgreedOfferForPlayer(self))
    {
        if (IsHumanRun(buyer)) PostFor(*this, 458, self, {GetKeyWord(), agreed->GetClub()}, false);
        return close();
    }
    // The limit of five other offers binds computer buyers only. The answer is kWithdraw instead
    // of the usual kGoOn, so the offer does not wait for StateClosed.
    if (list.CountOtherOffersForPlayer(self, this, kMaxOtherOffers) >= kMaxOtherOffers && !IsHumanRun(buyer))
    {
        close();
        return kWithdraw;
    }
    // Looks for a human manager, other than the buyer's, who has the player on his shortlist.
    const cUserManager* rival = FindUser([&](const cUserManager& user) {
        return user.FindInShortlist(self) >= 0 && user.GetClubRef() != GetClub();
    });
    if (rival)
    {
        const RecordRef rivalClub = rival->GetClubRef();
        // He is told only if his club has no offer for the player yet. The three days' delay below
        // applies in both cases and leaves him time to bid.
        if (!list.FindByPlayerAndClub(self, rivalClub) && rivalClub.IsOfKind(kKindClub))
            PostFor(*this, 785, ChairmanOf(rivalClub), {GetKeyWord(), GetClub()}, true);
        m_Deadline = GameMinutesNow() + kThreeDays;
    }
    if (buyer && SquadWithLoans(*buyer) >= kFullSquad)
    {
        if (IsHumanRun(buyer)) PostFor(*this, 667, ChairmanOf(buyer->GetRef()), {GetKeyWord()}, false);
        SetState(kClosed);
        return kGoOn;
    }
    // Protects a human manager's thin squad: with 16 players or fewer, counted without loans, new
    // offers for his men close. Computer sellers have no such limit here.
    if (IsHumanRun(seller) && seller->Personnel().GetSquad().GetLength() <= kThinHumanSquad) return close();
    // A free agent has no club to ask, and a pre-contract is settled with the player himself, so
    // both skip the seller.
    return RunOn(player.IsFreeAgent() || IsPreContract() ? kPlayerAsked : kSentToSeller);
}

int32_t cTransferOffer::StateClosed(cPlayer& player, cClub* seller)
{
    // A pre-contract that falls through (the buyer turned it down or let it lapse) frees the player for others.
    if (IsPreContract() && player.GetAgreedMoveClub() == GetClub()) player.SetAgreedMoveClub(RecordRef());
    if (seller) seller->RemoveRecentRef(player.GetRef());
    // Uses the club noted in the offer, not his present one, so the entry is also found after the
    // player has moved on.
    if (cUserManager* user = Game().users.FindUserByClub(GetPlayerClub())) user->RemoveFromSaleList(player.GetRef());
    return kWithdraw;
}

int32_t cTransferOffer::StateUserSellerAsked(cPlayer& player)
{
    cGameCore& game = Game();
    cTransferList& list = game.transfers;
    const RecordRef self = player.GetRef();
    // The offer stays in this state from day to day while the manager's sale countdown for the
    // player runs. It leaves when the list entry is gone or another offer has gone further.
    list.SetRecentListFlag();
    cUserManager* user = game.users.FindUserWithPlayer(self);
    if (!user)
    {
        SetState(kClosed);
        return kGoOn;
    }
    const int32_t entry = user->FindInSaleList(self);
    if (entry < 0)
    {
        game.informer.DeleteMessagesForSubject(m_Key);
        SetState(kClosed);
        return kGoOn;
    }
    // Once an offer for him stands beyond the seller's answer, or stood there one step ago, this
    // one closes.
    for (const cTransferOffer* o = list.FindNextForPlayer(self, nullptr); o; o = list.FindNextForPlayer(self, o))
        if (o->GetStateAt(0) > kSentToSeller || o->GetStateAt(1) > kSentToSeller)
        {
            SetState(kClosed);
            SetTimer(0);
            return kGoOn;
        }
    // The stored byte is read as signed, so 0xFF becomes -1 and means that no countdown is
    // running. Neither branch below then applies.
    const int8_t days = static_cast<int8_t>(user->GetSaleCountdown(entry));
    if (days == 0)
    {
        list.CloseOffersForPlayer(self);
        // Stops the countdown, so the closing of his offers is not repeated on the next day.
        user->SetSaleCountdown(entry, 0xFF);
        user->SetSaleMark(entry);
    }
    else if (days > 0 && !user->GetSaleMark(entry))
    {
        // The mark makes several offers for one player share a single count. With three offers and
        // 5 days left, the first sets 4 and the other two leave it alone.
        user->SetSaleCountdown(entry, static_cast<uint8_t>(days - 1));
        user->SetSaleMark(entry);
    }
    return kGoOn;
}

int32_t cTransferOffer::StateUserSellerChoice(cPlayer& player, cClub* seller)
{
    cTransferList& list = Game().transfers;
    const RecordRef self = player.GetRef();
    // When the list has settled the rivals itself, there is nothing left to choose here.
    if (list.SettleRivalsForPlayer(self)) return kGoOn;
    const auto ratingOf = [](const cTransferOffer& o) {
        const cClub* club = o.GetClub().GetClub();
        return club ? club->GetRating() : 0;
    };
    const cTransferOffer* best = nullptr;
    for (const cTransferOffer* o = list.FindNextForPlayer(self, nullptr); o; o = list.FindNextForPlayer(self, o))
    {
        if ((o->GetFlags() & kFlagPlayerAgreed) == 0) continue;
        // An offer takes the lead with a club rating more than 6 higher or with a higher wage.
        // Against a leader rated 70 who pays 5,000, a club rated 77 wins at any wage, while one
        // rated 75 has to pay more than 5,000. Each offer meets only the current leader, so the
        // order of the list can decide.
        if (!best || ratingOf(*o) > ratingOf(*best) + 6 || o->GetWage() > best->GetWage()) best = o;
    }
    if (!best && IsHumanRun(seller)) PostFor(*this, 684, self, {GetClub(), GetKeyWord()}, false);
    // Settles the offers for him that wait in this state in one pass: the chosen one goes to the
    // medical and the others close. Without a best offer they all close.
    for (cTransferOffer* o = list.FindNextForPlayer(self, nullptr); o; o = list.FindNextForPlayer(self, o))
        if (o->GetState() == kUserSellerChoice)
        {
            o->SetState(o == best ? kMedical : kClosed);
            o->SetTimer(0);
        }
    return kGoOn;
}

int32_t cTransferOffer::StateSentToSeller(cPlayer& player, cClub* buyer, cClub* seller)
{
    cGameCore& game = Game();
    // With no club to ask, or no human on either side, the fee is not negotiated at all and the
    // player is asked a day later.
    if (!seller || (!IsHumanRun(seller) && !IsHumanRun(buyer)))
    {
        SetTimer(kDay);
        SetState(kPlayerAsked);
        return kGoOn;
    }
    if (IsHumanRun(seller))
    {
        cUserManager* user = game.users.FindUserWithPlayer(player.GetRef());
        // The manager needs an entry for the player in his sale list, since StateUserSellerAsked
        // closes an offer without one. If none can be made, the offer ends here.
        if (!user || user->AddToSaleList(player.GetRef()) < 0)
        {
            SetState(kClosed);
            return kGoOn;
        }
        SetState(kUserSellerAsked);
        game.transfers.SetRecentListFlag();
        return kGoOn;
    }
    // From here on the buyer is human and the seller is not. A fee of 0 means no terms were named,
    // so they are filled in before the buyer is written to.
    if (m_Fee == 0) SetAskingTerms(0, 0);
    if (player.Fields().seedWord & kRecentTransferBits)
    {
        PostFor(*this, 1851, GetPlayerClub(), {GetKeyWord()}, false);
        SetState(kClosed);
        SetTimer(0);
        return kGoOn;
    }
    PostFor(*this, 423, GetPlayerClub(), {GetKeyWord()}, true);
    SetState(kWaitingForUser);
    SetTimer(kUserWait);
    return kGoOn;
}

int32_t cTransferOffer::StateCounterProposal(cPlayer& player, cClub* buyer, cClub* seller)
{
    if (IsHumanRun(buyer)) m_TransferFlags |= kFlagHumanBuyer;
    if (!seller)
    {
        // The player has left his club meanwhile: nobody is left to haggle with, so he is asked himself.
        SetTimer(kDay);
        SetState(kPlayerAsked);
        return kGoOn;
    }
    const int32_t score = ComputeTermsScore();
    if (IsHumanRun(seller))
    {
        if (score > kRequiredTermsScore || (m_TransferFlags & kFlagAnsweredCounter))
        {
            SetState(kPlayerAsked);
            return kGoOn;
        }
        SetState(kSentToSeller);
        if (cUserManager* user = Game().users.FindUserWithPlayer(player.GetRef()))
            if (const int32_t entry = user->FindInSaleList(player.GetRef()); entry >= 0) user->SetSaleCountdown(entry, 0);
        m_Deadline = GameMinutesNow() + kThreeDays;
        return kGoOn;
    }
    if (score >= kRequiredTermsScore)
    {
        SetState(kPlayerAsked);
        SetTimer(kDay);
        return kGoOn;
    }
    // The talks end when the terms are too far off, the counters are used up, or the buyer has
    // gone below his last score. After a counter at 80, a 78 that reaches this test closes the
    // offer. The test for 0 also keeps the unsigned count below from wrapping to 255.
    if (score < 75 || m_CountersLeft == 0 || score < GetPreviousCounterScore())
    {
        SetState(kClosed);
        return kGoOn;
    }
    m_PrevCounterScore = static_cast<uint16_t>(score);
    --m_CountersLeft;
    SetCounterTerms();
    SetState(kSentToSeller);
    return kGoOn;
}

int32_t cTransferOffer::StatePlayerAsked(cPlayer& player, cClub* buyer, cClub* seller)
{
    const RecordRef self = player.GetRef();
    if (IsHumanRun(buyer)) m_TransferFlags |= kFlagHumanBuyer;
    // A wage of 0 means no personal terms were named. They are filled in first, because the score
    // below is compared with what the player requires.
    if (GetWage() == 0) MakeDefaultOffer(0);
    const bool rolled = RollJoinChance(&player, GetClub()) != 0;
    // A player with either transfer request bit set is willing even when the roll fails.
    const bool willing = rolled || (player.GetPlayerFlags() & kTransferRequestBits) != 0;
    const auto end = [&](uint32_t state, uint32_t timer) {
        SetState(state);
        SetTimer(timer);
        return kGoOn;
    };
    if (willing && IsHumanRun(buyer))
    {
        PostFor(*this, 450, self, {GetKeyWord(), GetPlayerClub(), GetClub()}, true);
        return end(kWaitingForUser, kUserWait);
    }
    if (willing)
    {
        if (Score(nullptr) < GetRequiredScore(0))
        {
            SetState(kClosed);
            return kGoOn;
        }
        if (IsHumanRun(seller))
        {
            // StateUserSellerChoice considers only offers with this flag, so it must be set before
            // the offer moves there.
            SetFlags(static_cast<uint8_t>(GetFlags() | kFlagPlayerAgreed));
            return end(kUserSellerChoice, 0);
        }
        return end(kMedical, kDay);
    }
    // An unwilling player still sends the offer on to the choice, but without the agreed flag it
    // cannot be picked and closes there with the losers.
    if (IsHumanRun(seller)) return end(kUserSellerChoice, 0);
    if (IsHumanRun(buyer))
    {
        PostFor(*this, 466, self, {GetPlayerClub(), GetKeyWord()}, true);
        return end(kWaitingForUser, kUserWait);
    }
    end(kClosed, 0);
    // About one refusal in ten between computer clubs reaches the news.
    if (NextRandom() % 10 == 0) PostFor(*this, 146, kNewsDesk, {GetKeyWord()}, false);
    return kGoOn;
}

int32_t cTransferOffer::StateMedical(cPlayer& player, cClub* buyer, cClub* seller)
{
    const RecordRef self = player.GetRef();
    const bool injured = player.Injury().IsActive();
    if (IsHumanRun(buyer))
    {
        const RecordRef physio = buyer->Personnel().GetPhysioRef();
        // A human buyer needs a physio for the medical, and without one the move fails whether the
        // player is injured or not.
        if (!physio.IsPhysio())
        {
            PostFor(*this, 675, self, {GetKeyWord(), GetPlayerClub()}, false);
            SetState(kClosed);
            SetTimer(0);
            return kGoOn;
        }
        // An injury does not end a human manager's deal: he gets the report and the offer waits
        // for his answer. Without an injury it goes on by itself after two days.
        if (injured)
        {
            PostFor(*this, 291, physio, {GetKeyWord(), GetPlayerClub()}, true);
            SetState(kWaitingForUser);
            SetTimer(kUserWait);
        }
        else
        {
            PostFor(*this, 777, physio, {GetKeyWord()}, true);
            SetState(kAgreed);
            SetTimer(kTwoDays);
        }
        return kGoOn;
    }
    if (injured)
    {
        if (IsHumanRun(seller)) PostFor(*this, 900, self, {GetClub(), GetKeyWord()}, true);
        SetState(kClosed);
        SetTimer(0);
        return kGoOn;
    }
    SetState(kAgreed);
    // Forced, so the agreement is handled in this same step without waiting for the next day or a
    // deadline.
    return Process(1);
}

int32_t cTransferOffer::StateAgreed(cPlayer& player, cClub* buyer, cClub* seller)
{
    cGameCore& game = Game();
    const RecordRef self = player.GetRef();
    if (IsPreContract())
    {
        SetState(kPreContractAgreed);
        // Reserves the player: StateNew turns away new offers for one with an agreed move, and
        // StateClosed lifts the reservation if this one falls through.
        player.SetAgreedMoveClub(GetClub());
        game.transfers.CloseOffersOfPlayerExcept(self, this);
        if (IsHumanRun(seller)) PostFor(*this, 902, self, {GetClub()}, false);
        if (IsHumanRun(buyer))
        {
            PostFor(*this, 1836, self, {}, true);
            // Replaces kPreContractAgreed, set above, which stays readable as the previous state.
            SetState(kWaitingForUser);
            SetTimer(kUserWait);
        }
        else
            PostFor(*this, 1839, kMarketDesk, {GetKeyWord()}, false);
        return kGoOn;
    }
    if (IsHumanRun(buyer))
    {
        PostFor(*this, 461, self, {GetKeyWord()}, true);
        SetState(kWaitingForUser);
        SetTimer(kUserWait);
        return kGoOn;
    }
    // Set before the window is checked, so an offer that has to wait wakes up in the completion
    // state when the window opens.
    SetState(kCompletion);
    if (const uint32_t opens = GetWindowWait(); opens != 0)
    {
        m_Deadline = opens;
        if (IsHumanRun(seller)) PostFor(*this, 1884, self, {GetKeyWord()}, false);
        // The wait can be long, so the rivals are closed now and cannot overtake an agreed move.
        game.transfers.CloseRivalOffers(*this);
        PostFor(*this, 1887, kNewsDesk, {GetKeyWord()}, false);
        return kGoOn;
    }
    m_Deadline = GameMinutesNow();
    return Process(1);
}

int32_t cTransferOffer::StatePreContractAgreed(cPlayer& player, cClub* buyer)
{
    const cDateTime date = Game().clock.GetDate();
    // Outside July nothing changes, not even the deadline, and the offer is looked at again on a
    // later run.
    if (date.GetMonth() != kJuly) return kPreContractWaiting;
    m_Deadline = GameMinutesNow();
    if (IsHumanRun(buyer))
    {
        PostFor(*this, 1842, player.GetRef(), {GetKeyWord()}, false);
        // The deadline was just set to now, so on a new day the completion runs within this step.
        return RunOn(kCompletion);
    }
    const bool drawn = NextRandom() % 8 == 0;
    // Computer clubs complete with a chance of one in eight per run, which spreads the moves over
    // early July. From the 11th the move is certain. The completion itself runs on the offer's
    // next turn.
    if (drawn || date.GetDay() > 10) SetState(kCompletion);
    return kPreContractWaiting;
}
