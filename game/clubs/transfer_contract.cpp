/*
 * Builds the running contracts that follow a transfer, a loan or a squad takeover, and pays them
 * out as the game clock moves. The Create functions fill a contract from an offer or from plain
 * values and hand it to the game's contract list, which may refuse it. From then on the match
 * counters collect goals, clean sheets and appearances, and DailyUpdate turns them into money and
 * clears what has been paid. The terms flags decide which payments are still open, so they must
 * agree with the amounts. Part of the state sits on the player, whose worth word holds his wage
 * and contract status. The worth tables at the end stand apart from the contracts.
 */
#include "game/clubs/transfer_contract.h"

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/contract_offer.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfer_offer.h"
#include "game/clubs/transfers.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

namespace
{
// The low 18 bits of the player's worth word hold his weekly wage and the two bits above them his
// contract status. The largest wage that fits is 262,143.
constexpr uint32_t kWageBits = 0x3FFFFu;
constexpr uint32_t kStatusShift = 18;
constexpr uint32_t kStatusBits = 3u << kStatusShift;
constexpr uint32_t kStatusBoughtByHuman = 1;
constexpr int32_t kJune = 6;
constexpr int32_t kPlayerWageCategory = 0;
constexpr int32_t kGoalBonusCategory = 1;
constexpr int32_t kCleanSheetBonusCategory = 2;
constexpr int32_t kSigningFeeCategory = 3;
constexpr int32_t kFeeReceivedCategory = 4;
constexpr int32_t kFeePaidCategory = 5;

RecordRef HumanClub()
{
    // With no game core or no current user the answer is an unset reference, so callers can
    // compare clubs without a check of their own.
    const cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    return user ? user->GetClubRef() : RecordRef();
}

cPlayer* PlayerOf(const RecordRef& ref)
{
    return g_GameCore && ref.IsOfKind(kKindPlayer) ? ref.GetPlayer() : nullptr;
}

uint32_t ContractStatusOf(const cPlayer* player)
{
    // A missing player reads as status 0. DailyUpdate relies on this: once the status equals
    // kStatusBoughtByHuman, the player pointer is known not to be null.
    return player ? (player->Fields().worthWord & kStatusBits) >> kStatusShift : 0;
}

void SetContractStatus(cPlayer* player, uint32_t status)
{
    if (!player) return;
    uint32_t& word = player->Fields().worthWord;
    // Clears the two status bits before setting them, so the wage below and the bits above stay as
    // they were.
    word = (word & ~kStatusBits) | (status & 3) << kStatusShift;
}

void SetContractWage(cPlayer& player, int32_t weeklyWage)
{
    uint32_t& word = player.Fields().worthWord;
    // A wage above 18 bits loses its high part here: 300,000 is stored as 37,856. The contract's
    // own weeklyWage keeps the full amount, and that is the one DailyUpdate pays.
    word = (word & ~kWageBits) | (static_cast<uint32_t>(weeklyWage) & kWageBits);
}

// A June day r % 30 + 1, the given years after the current year, at midnight.
uint32_t JuneExpiry(int32_t years)
{
    const int32_t day = static_cast<int32_t>(NextRandom() % 30) + 1;
    // Years are counted from the calendar year, not from today's date. One year agreed in August
    // therefore ends the next June, about ten months later, and 0 years in August gives a date
    // already past.
    const int32_t year = Game().clock.GetDate().GetYear() + years;
    return cDateTime::ToMinutes(cDateTime(year, kJune, day));
}

uint32_t Field(uint32_t value, int32_t shift, int32_t width)
{
    // Cuts the value to its width before shifting, so an oversized value cannot spill into the
    // neighbouring field. Field(5, 7, 7) gives 640, and Take(640, 7, 7) gives 5 back. The width
    // must stay below 32, as a shift by the full word size is undefined.
    return (value & ((1u << width) - 1)) << shift;
}

uint32_t Take(uint32_t word, int32_t shift, int32_t width)
{
    return (word >> shift) & ((1u << width) - 1);
}
} // namespace

// --- Contract

void cTransferContract::Reset()
{
    cContract::Reset();
    terms = 0;
    goalBonus = cleanSheetBonus = signingFee = weeklyWage = fee = instalment = instalmentsLeft = 0;
    appearancePercent = appearancesRequired = goalPercent = goalsRequired = goalsScored = 0;
    sellOnPercent = cleanSheets = goalsCounted = appearancesCounted = 0;
    youngPlayerTerm = veteranTerm = keptBit = false;
    warned = false;
}

namespace
{
void SetTerm(uint32_t& terms, uint32_t flag, bool on)
{
    // The setters below all go through here, which is what keeps a flag from outliving its amount.
    // Writing an amount field directly leaves the flag as it was, and DailyUpdate looks at the
    // flag.
    terms = on ? terms | flag : terms & ~flag;
}
} // namespace

void cTransferContract::SetGoalBonus(int32_t amount)
{
    goalBonus = amount;
    SetTerm(terms, kGoalBonus, amount != 0);
}

void cTransferContract::SetCleanSheetBonus(int32_t amount)
{
    cleanSheetBonus = amount;
    SetTerm(terms, kCleanSheetBonus, amount != 0);
}

void cTransferContract::SetSigningFee(int32_t amount)
{
    signingFee = amount;
    SetTerm(terms, kSigningFee, amount != 0);
}

void cTransferContract::SetWeeklyWage(int32_t amount)
{
    weeklyWage = amount;
    SetTerm(terms, kWeeklyWage, amount != 0);
}

void cTransferContract::SetFee(int32_t amount)
{
    fee = amount;
    SetTerm(terms, kFee, amount != 0);
}

void cTransferContract::SetInstalments(int32_t percent, int32_t count)
{
    // Works from the fee already stored, so SetFee must come first. A fee of 1,000,000 at 40
    // percent in 4 parts gives 40 x 10,000 / 4 = 100,000 each. Dividing the fee by 100 first drops
    // its last two digits, and the 64-bit product keeps large fees from overflowing.
    instalment = count != 0 ? static_cast<int32_t>(int64_t(percent) * (fee / 100) / count) : 0;
    instalmentsLeft = count;
    // A count without an amount leaves the flag off, as happens when the percentage is 0 or the
    // fee is below 100.
    SetTerm(terms, kInstalments, instalment != 0 && instalmentsLeft != 0);
}

void cTransferContract::SetAppearanceClause(int32_t percent, int32_t appearances)
{
    // Both values are kept in 7 bits to match the saved clause word. 100 percent fits, while 128
    // would become 0 and switch the clause off.
    appearancePercent = static_cast<uint8_t>(percent & 0x7F);
    appearancesRequired = static_cast<uint8_t>(appearances & 0x7F);
    SetTerm(terms, kAppearanceClause, appearancePercent != 0 && appearancesRequired != 0);
}

void cTransferContract::SetGoalClause(int32_t percent, int32_t goals)
{
    goalPercent = static_cast<uint8_t>(percent & 0x7F);
    goalsRequired = static_cast<uint8_t>(goals & 0x7F);
    SetTerm(terms, kGoalClause, goalPercent != 0 && goalsRequired != 0);
}

void cTransferContract::AddGoals(int32_t goals)
{
    // goalsScored feeds the goal bonus and is emptied when DailyUpdate pays it, while goalsCounted
    // runs on toward the goal clause. The first has 4 bits, so 15 plus 2 more would leave 1.
    goalsScored = static_cast<uint8_t>((goalsScored + goals) & 0xF);
    if (terms & kGoalClause) goalsCounted = static_cast<uint8_t>((goalsCounted + goals) & 0x7F);
}

void cTransferContract::AddAppearance()
{
    if (terms & kAppearanceClause) appearancesCounted = static_cast<uint8_t>((appearancesCounted + 1) & 0x7F);
}

uint32_t cTransferContract::ApplyOffer(const cContractOffer& offer, uint32_t now)
{
    // Replaces the personal terms alone. The fee, the instalments and the appearance and goal
    // clauses run on, so a renewal does not cancel what is still owed for the transfer. A signing
    // fee other than 0 sets its flag again and falls due once more.
    SetSigningFee(static_cast<int32_t>(offer.GetSigningFee()));
    SetWeeklyWage(static_cast<int32_t>(offer.GetWage()));
    SetGoalBonus(static_cast<int32_t>(offer.GetGoalBonus()));
    SetCleanSheetBonus(static_cast<int32_t>(offer.GetCleanSheetBonus()));
    // The unpaid counts start again at 0, so the new bonus rates do not apply to matches played
    // under the old ones.
    cleanSheets = 0;
    goalsScored = 0;
    youngPlayerTerm = offer.HasYoungPlayerTerm();
    veteranTerm = offer.HasVeteranTerm();
    expiry = JuneExpiry(offer.GetYears());
    if (cPlayer* player = PlayerOf(person))
    {
        player->SetAboveClubFlag(offer.HasStarPlayerTerm() ? 1 : 0);
        SetContractWage(*player, weeklyWage);
        player->SetContractEnd(expiry);
    }
    // The expiry has moved, so the ending message must be able to go out again for the new date.
    warned = false;
    start = now;
    return now;
}

void cTransferContract::PayShare(int32_t amount) const
{
    // The amount is booked as paid when the contract belongs to the human club, and otherwise as
    // received by the human club from the contract's club.
    const RecordRef human = HumanClub();
    // The contract keeps no seller: the other side of a contract with a human party was his club.
    if (club == human)
        ClubTransaction(RecordRef(), club, amount, kFeePaidCategory);
    else
        ClubTransaction(human, club, amount, kFeeReceivedCategory);
}

// May run more often than once a day. The expiry messages and the ending test happen on each call,
// the payments only when the clock carries its new-day flag. Answers kRemove when the contract
// should leave the list.
int32_t cTransferContract::DailyUpdate(const cGameClock& clock)
{
    OnPeriod(clock);
    cPlayer* player = PlayerOf(person);
    // An expired contract goes at once, before any payment, and the player's contract status is
    // cleared with it.
    if (expired)
    {
        SetContractStatus(player, 0);
        return kRemove;
    }
    // A computer club's contract with nothing left to pay goes, but its day still runs once: the player's
    // contract status ends after his wage and bonuses are paid.
    const bool ending =
        club != HumanClub() && (terms & (kInstalments | kGoalClause | kAppearanceClause | kSellOnPending)) == 0;
    if (ending && g_GameCore) Game().progressor.RecordEvent(kEventExpired, 0, person, 0, 0, club, {});
    const int32_t result = ending ? kRemove : kNothing;
    // Without a new day the function returns on the next line, so the status is cleared here. On a
    // new day it has to wait until the end, because the wage and bonus block below runs only while
    // the status is still set.
    if (ending && !clock.HasFlags(cGameClock::kNewDay)) SetContractStatus(player, 0);
    if (!clock.HasFlags(cGameClock::kNewDay)) return result;

    cProgressor& progressor = Game().progressor;
    if (ContractStatusOf(player) == kStatusBoughtByHuman)
    {
        if ((terms & kGoalBonus) && goalsScored > 0)
        {
            // Three goals at a bonus of 500 pay 1,500. The count is then cleared, so the next day
            // starts from 0 and does not pay the same goals twice.
            const int32_t amount = goalBonus * goalsScored;
            ClubTransaction(person, club, amount, kGoalBonusCategory);
            goalsScored = 0;
            progressor.RecordEvent(kEventGoalBonus, 0, person, 0, amount, club);
        }
        if ((terms & kCleanSheetBonus) && cleanSheets > 0)
        {
            const int32_t amount = cleanSheetBonus * cleanSheets;
            ClubTransaction(person, club, amount, kCleanSheetBonusCategory);
            cleanSheets = 0;
            progressor.RecordEvent(kEventCleanSheetBonus, 0, person, 0, amount, club);
        }
        if (terms & kSigningFee)
        {
            ClubTransaction(person, club, signingFee, kSigningFeeCategory);
            // The signing fee is paid once: dropping the flag closes it, while the amount itself
            // stays readable in the contract.
            terms &= ~kSigningFee;
        }
        // The wage falls due on the new-week flag and is booked with the club the player belongs
        // to now, which need not be the contract's club.
        if ((terms & kWeeklyWage) && clock.HasFlags(cGameClock::kNewWeek))
            ClubTransaction(person, player->cPerson::GetClubRef(), weeklyWage, kPlayerWageCategory);
    }

    // From here on the payments concern the transfer fee and do not depend on the player's
    // contract status, so they go on even when the player can no longer be found.
    if ((terms & kInstalments) && clock.HasFlags(cGameClock::kNewMonth))
    {
        if (instalmentsLeft > 0)
        {
            PayShare(instalment);
            --instalmentsLeft;
        }
        // Clearing the flag after the last instalment matters for a computer club's contract: with
        // no other clause open, the next update sees nothing left to pay and ends it.
        if (instalmentsLeft <= 0) terms &= ~kInstalments;
    }
    // The count must exceed the required number, so a clause set at 20 pays at the 21st
    // appearance. 10 percent of a fee of 2,500,000 is 250,000. The product is taken in 64 bits
    // because 100 times a large fee does not fit in 32.
    if ((terms & kAppearanceClause) && appearancesCounted > appearancesRequired)
    {
        PayShare(static_cast<int32_t>(int64_t(appearancePercent) * fee / 100));
        terms &= ~kAppearanceClause;
        // The flag stops a second payment, and the zeroed fields leave no old numbers in the saved
        // clause word.
        appearancesCounted = appearancePercent = appearancesRequired = 0;
    }
    if ((terms & kGoalClause) && goalsCounted > goalsRequired)
    {
        PayShare(static_cast<int32_t>(int64_t(goalPercent) * fee / 100));
        terms &= ~kGoalClause;
        goalsCounted = goalPercent = goalsRequired = 0;
    }
    if (ending) SetContractStatus(player, 0);
    return result;
}

void cTransferContract::OnPeriod(const cGameClock& clock)
{
    const cPlayer* player = PlayerOf(person);
    // Players who are not at a user's club get no expiry messages at all.
    if (!player || !player->IsAtUserClub()) return;
    const uint32_t now = clock.GetTime();
    if (now < expiry)
    {
        // The test above guarantees that now is below expiry, so this unsigned subtraction cannot
        // wrap. The warning goes out within the last 129,600 minutes, which is 90 days, and the
        // mark stops it from being repeated on later calls.
        if (expiry - now < kWarnMinutes && !warned)
        {
            Game().informer.PostMessage(kMsgContractEnding, person);
            warned = true;
        }
        return;
    }
    Game().informer.PostMessage(kMsgContractEnded, person);
}

uint32_t cTransferContract::ClauseWord() const
{
    // The four 7-bit fields and the 4-bit goal count fill the 32 bits exactly. A wider field would
    // need a new record layout, and the shifts here must match those in TransferTerms.
    return Field(appearancePercent, 0, 7) | Field(appearancesRequired, 7, 7) | Field(goalPercent, 14, 7) |
           Field(goalsRequired, 21, 7) | Field(goalsScored, 28, 4);
}

uint32_t cTransferContract::CountWord() const
{
    return Field(sellOnPercent, 0, 7) | Field(cleanSheets, 7, 3) | Field(youngPlayerTerm, 10, 1) |
           Field(veteranTerm, 11, 1) | Field(keptBit, 12, 1) | Field(goalsCounted, 13, 7) |
           Field(appearancesCounted, 20, 7);
}

uint32_t cTransferContract::GetChecksum() const
{
    // A plain sum that wraps as unsigned arithmetic does. Two values that trade places between
    // fields leave it unchanged. The warned mark is left out, as it is not part of the record
    // either.
    uint32_t sum = cContract::GetChecksum();
    sum += goalsRequired + goalPercent + appearancesRequired + goalsScored + appearancePercent;
    sum += appearancesCounted + goalsCounted + cleanSheets + (keptBit ? 1u : 0u) + (veteranTerm ? 1u : 0u) +
           (youngPlayerTerm ? 1u : 0u) + sellOnPercent;
    sum += static_cast<uint32_t>(instalmentsLeft) + static_cast<uint32_t>(instalment) + static_cast<uint32_t>(fee) +
           static_cast<uint32_t>(weeklyWage) + static_cast<uint32_t>(signingFee) +
           static_cast<uint32_t>(cleanSheetBonus) + static_cast<uint32_t>(goalBonus) + terms;
    return sum;
}

template <class IO> void cTransferContract::TransferTerms(IO& io)
{
    // One routine serves both saving and loading, so the two directions cannot drift apart. The
    // offsets run from 40, after the base contract's part, to 76 plus 4 bytes, which is the record
    // size of 80.
    io.U32(40, terms);
    io.S32(44, goalBonus);
    io.S32(48, cleanSheetBonus);
    io.S32(52, signingFee);
    io.S32(56, weeklyWage);
    io.S32(60, fee);
    io.S32(64, instalment);
    io.S32(68, instalmentsLeft);
    // Packed before the calls in both directions. When loading, the reads replace these two words,
    // and the block below unpacks them into the fields.
    uint32_t clause = ClauseWord();
    uint32_t count = CountWord();
    io.U32(72, clause);
    io.U32(76, count);
    if constexpr (IO::kLoading)
    {
        appearancePercent = static_cast<uint8_t>(Take(clause, 0, 7));
        appearancesRequired = static_cast<uint8_t>(Take(clause, 7, 7));
        goalPercent = static_cast<uint8_t>(Take(clause, 14, 7));
        goalsRequired = static_cast<uint8_t>(Take(clause, 21, 7));
        goalsScored = static_cast<uint8_t>(Take(clause, 28, 4));
        sellOnPercent = static_cast<uint8_t>(Take(count, 0, 7));
        cleanSheets = static_cast<uint8_t>(Take(count, 7, 3));
        youngPlayerTerm = Take(count, 10, 1) != 0;
        veteranTerm = Take(count, 11, 1) != 0;
        keptBit = Take(count, 12, 1) != 0;
        goalsCounted = static_cast<uint8_t>(Take(count, 13, 7));
        appearancesCounted = static_cast<uint8_t>(Take(count, 20, 7));
        warned = false;
    }
}

void cTransferContract::Write(cRecordWriter& out) const
{
    cContract::Write(out);
    cRecordSave io(out);
    // The cast lets a const contract share the loading routine. The assignments to its packed
    // fields are compiled only for a loading io.
    const_cast<cTransferContract*>(this)->TransferTerms(io);
}

void cTransferContract::Read(cRecordReader& in)
{
    cContract::Read(in);
    cRecordLoad io(in);
    TransferTerms(io);
}

// --- Making contracts

cTransferContract* CreateTransferContract(const cTransferOffer& offer)
{
    auto contract = std::make_unique<cTransferContract>();
    cTransferContract& c = *contract;
    c.person = offer.GetPlayer();
    c.club = offer.GetClub();
    c.start = Game().clock.GetTime();
    c.SetSigningFee(static_cast<int32_t>(offer.GetSigningFee()));
    c.SetFee(static_cast<int32_t>(offer.GetFee()));
    // Must follow SetFee, because each instalment is worked out from the stored fee.
    c.SetInstalments(offer.GetInstalmentPercent(), offer.GetInstalments());
    c.SetAppearanceClause(offer.GetAppearancePercent(), offer.GetAppearanceCount());
    c.SetGoalClause(offer.GetGoalPercent(), offer.GetGoalCount());
    c.SetSellOnPercent(offer.GetSellOnPercent());
    c.SetWeeklyWage(static_cast<int32_t>(offer.GetWage()));
    c.SetGoalBonus(static_cast<int32_t>(offer.GetGoalBonus()));
    c.SetCleanSheetBonus(static_cast<int32_t>(offer.GetCleanSheetBonus()));
    c.cleanSheets = 0;
    c.goalsScored = 0;
    c.youngPlayerTerm = offer.HasYoungPlayerTerm();
    c.veteranTerm = offer.HasVeteranTerm();
    c.expiry = JuneExpiry(offer.GetYears());
    if (cPlayer* player = PlayerOf(c.person))
    {
        player->SetContractEnd(c.expiry);
        player->SetAboveClubFlag(offer.HasStarPlayerTerm() ? 1 : 0);
        SetContractWage(*player, c.weeklyWage);
        // This status is what makes DailyUpdate pay his wage, bonuses and signing fee, and what
        // lets ClauseContractOf find the contract.
        SetContractStatus(player, kStatusBoughtByHuman);
    }
    std::unique_ptr<cContract> owned = std::move(contract);
    // A refused contract is dropped here and answered as none: handed back unlisted, nothing would own it.
    return static_cast<cTransferContract*>(Game().contracts.Add(owned));
}

cTransferContract* ClauseContractOf(const cPlayer& player)
{
    if (!g_GameCore || ContractStatusOf(&player) == 0) return nullptr;
    // A contract of another kind fails the cast and also answers null.
    return dynamic_cast<cTransferContract*>(Game().contracts.FindPlayerContractOf(player.GetRef()));
}

void CreateSquadContracts(const RecordRef& clubRef)
{
    const cClub* club = clubRef.IsOfKind(kKindClub) ? clubRef.GetClub() : nullptr;
    if (!club) return;
    // A copy: making the contracts changes nothing in the squad, but the list is the club's own.
    RecordRefList squad(cClubPersonnel::kSquadCapacity);
    club->Personnel().CopySquadList(squad);
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        if (!squad.Get(i).IsPlayer()) continue;
        cTransferOffer offer(squad.Get(i), clubRef);
        offer.SetAskingTerms(0, 0);
        // All of the fee up front and no instalments: the count of 0 reaches SetInstalments, which
        // leaves that flag off.
        offer.SetPaymentSplit(100, 0);
        offer.MakeDefaultOffer(100);
        // Comes after the default offer so that no signing fee from it can remain. These players
        // are already at the club, and DailyUpdate would otherwise charge one for each of them.
        offer.SetSigningFee(0);
        CreateTransferContract(offer);
    }
}

cTransferContract* CreateLoanContract(const RecordRef& player, const RecordRef& club, int32_t weeklyWage,
                                      int32_t fee, uint32_t end)
{
    // Unlike CreateTransferContract, this leaves the player's own contract end, wage and status
    // untouched. The fee is stored without instalments or clauses, so DailyUpdate has no share of
    // it to pay.
    auto contract = std::make_unique<cTransferContract>();
    contract->person = player;
    contract->club = club;
    contract->start = Game().clock.GetTime();
    contract->SetWeeklyWage(weeklyWage);
    contract->SetFee(fee);
    contract->expiry = end;
    std::unique_ptr<cContract> owned = std::move(contract);
    return static_cast<cTransferContract*>(Game().contracts.Add(owned));
}

cCompletedTransfer* RegisterCompletedTransfer(const RecordRef& player, const RecordRef& buyer,
                                              const RecordRef& seller, int32_t fee)
{
    cGameCore& game = Game();
    if (cUserManager* user = game.users.GetCurrentUser())
    {
        const RecordRef club = user->GetClubRef();
        cCompletedTransfer record;
        record.Set(player, buyer, seller, fee);
        // A fee equal to the standing record does not replace it. The user's record is settled
        // first, but the transfer enters the game's register whether or not a user took part.
        if (club.IsSet() && club == seller && fee > user->GetRecordSale().fee)
            user->SetRecordSale(record);
        else if (club.IsSet() && club == buyer && fee > user->GetRecordPurchase().fee)
            user->SetRecordPurchase(record);
    }
    return game.transfers.AddCompletedTransfer(player, buyer, seller, fee);
}

// --- Worth tables

int32_t GetWorthBase(int32_t ability)
{
    static constexpr int32_t kTop[] = {2000,  2250,  2500,  2750,  3000,  3500,   4000,   4500,   5000,   5500,
                                       6000,  6500,  7000,  8000,  9000,  10000,  11000,  12000,  13000,  14000,
                                       15000, 17500, 20000, 25000, 30000, 35000,  40000,  45000,  50000,  55000,
                                       60000, 65000, 70000, 75000, 80000, 90000,  100000, 110000, 120000};
    if (ability < 10) return 100;
    if (ability <= 25) return 150;
    if (ability <= 35) return 200;
    if (ability <= 39) return 250;
    if (ability <= 44) return 500;
    if (ability <= 49) return 750;
    if (ability <= 54) return 1000;
    if (ability <= 57) return 1250;
    if (ability <= 60) return 1500;
    if (ability <= 62) return 1750;
    // The table starts at ability 63 and has 39 entries, so 70 reads index 7 and gives 4,500. From
    // 101 upward the last entry, 120,000, is used.
    const int32_t i = ability - 63;
    constexpr int32_t kLast = static_cast<int32_t>(sizeof kTop / sizeof kTop[0]) - 1;
    return kTop[i < kLast ? i : kLast];
}

float GetWorthAgeFactor(int32_t age)
{
    // Each limit belongs to its own band: 28 still gives 1.0 and 29 already gives 1.1.
    if (age <= 20) return 0.8f;
    if (age <= 23) return 0.9f;
    if (age <= 28) return 1.0f;
    if (age <= 30) return 1.1f;
    if (age <= 33) return 1.3f;
    return 1.5f;
}

float GetWorthPositionFactor(int32_t position)
{
    switch (GetPositionCategory(position))
    {
    case kPositionCategoryDEF:
    case kPositionCategoryGK:
        return 1.0f;
    case kPositionCategoryMID:
        return 1.1f;
    case kPositionCategoryATT:
        return 1.2f;
    default:
        // An unknown category gives 0, which wipes out any product it enters.
        return 0.0f;
    }
}

namespace
{
// The nearest multiple of the step; a fraction of exactly one half goes down.
float RoundToStep(float w, float step)
{
    const float q = w / step;
    // The cast cuts toward zero, which is rounding down for the positive values RoundWorth passes.
    // With a step of 250, 375 gives 1.5 and stays at 250, while 376 goes up to 500.
    float n = static_cast<float>(static_cast<int32_t>(q));
    if (q - n > 0.5f) n += 1.0f;
    return n * step;
}
} // namespace

float RoundWorth(float w)
{
    // The lower limit also keeps the result from reaching 0, since 150 is already 0.6 of a step
    // and rounds up to 250. Further up, 1,300 becomes 1,500 and 22,500, an exact half, becomes
    // 20,000.
    if (w < 150.0f) return 100.0f;
    if (w <= 1000.0f) return RoundToStep(w, 250.0f);
    if (w <= 10000.0f) return RoundToStep(w, 500.0f);
    if (w <= 20000.0f) return RoundToStep(w, 1000.0f);
    return RoundToStep(w, 5000.0f);
}
