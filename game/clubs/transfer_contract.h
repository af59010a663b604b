// A player's contract with his club together with the payment plan of the transfer that brought him there:
// his wage and bonuses, the signing-on fee, the fee's instalments, the appearance and goal clauses that
// release a share of the fee, and a sell-on percentage. Made from an agreed transfer offer, for a squad the
// human manager takes over, and renewed from new personal terms.
#pragma once

#include <cstdint>
#include <memory>

#include "game/clubs/contracts.h"

class cContractOffer;
class cPlayer;
class cTransferOffer;
struct cCompletedTransfer;

class cTransferContract : public cContract
{
public:
    static constexpr uint16_t kRecordSize = 80;
    // Terms flags.
    static constexpr uint32_t kGoalBonus = 0x001;
    static constexpr uint32_t kCleanSheetBonus = 0x002;
    static constexpr uint32_t kSigningFee = 0x004;
    static constexpr uint32_t kInstalments = 0x008;
    static constexpr uint32_t kFee = 0x010;
    static constexpr uint32_t kGoalClause = 0x020;
    static constexpr uint32_t kAppearanceClause = 0x040;
    static constexpr uint32_t kSellOnPending = 0x080;
    static constexpr uint32_t kWeeklyWage = 0x100;
    // Career events and messages.
    static constexpr int32_t kEventGoalBonus = 43;
    static constexpr int32_t kEventCleanSheetBonus = 44;
    static constexpr int32_t kMsgContractEnding = 1;
    static constexpr int32_t kMsgContractEnded = 4;
    static constexpr uint32_t kWarnMinutes = 90 * 1440;

    cTransferContract() { Reset(); }

    int32_t DailyUpdate(const cGameClock& clock) override;
    // The expiry warnings of a player at a human manager's club.
    void OnPeriod(const cGameClock& clock) override;
    void Reset() override;
    int32_t GetKind() const override { return kTransfer; }
    uint32_t GetChecksum() const override;
    uint16_t GetRecordSize() const override { return kRecordSize; }
    std::unique_ptr<cContract> Clone() const override { return std::make_unique<cTransferContract>(*this); }
    void Write(cRecordWriter& out) const override;
    void Read(cRecordReader& in) override;

    // Setters that keep the terms flags in step: a flag is set when the value is not 0.
    void SetGoalBonus(int32_t amount);
    void SetCleanSheetBonus(int32_t amount);
    void SetSigningFee(int32_t amount);
    void SetWeeklyWage(int32_t amount);
    void SetFee(int32_t amount);
    // percent x (fee / 100) / count each; none when count is 0.
    void SetInstalments(int32_t percent, int32_t count);
    void SetAppearanceClause(int32_t percent, int32_t appearances);
    void SetGoalClause(int32_t percent, int32_t goals);
    void SetSellOnPercent(int32_t percent) { sellOnPercent = static_cast<uint8_t>(percent & 0x7F); }
    // New personal terms for the running contract (a renewal); answers now.
    uint32_t ApplyOffer(const cContractOffer& offer, uint32_t now);

    // The match counters, each wrapping within its stored width.
    void AddGoals(int32_t goals);
    void AddCleanSheet() { cleanSheets = static_cast<uint8_t>((cleanSheets + 1) & 0x7); }
    void AddAppearance();
    // A transfer on: the sell-on share is taken once.
    bool HasSellOnOpen() const { return (terms & kSellOnPending) != 0 || sellOnPercent != 0; }
    void CloseSellOn()
    {
        terms &= ~kSellOnPending;
        sellOnPercent = 0;
    }

    uint32_t terms = 0;
    int32_t goalBonus = 0;
    int32_t cleanSheetBonus = 0;
    int32_t signingFee = 0;
    int32_t weeklyWage = 0;
    int32_t fee = 0;
    int32_t instalment = 0;
    int32_t instalmentsLeft = 0;
    // The clause word's fields (7 bits each, goals scored 4 bits).
    uint8_t appearancePercent = 0;
    uint8_t appearancesRequired = 0;
    uint8_t goalPercent = 0;
    uint8_t goalsRequired = 0;
    uint8_t goalsScored = 0;
    // The count word's fields.
    uint8_t sellOnPercent = 0;
    uint8_t cleanSheets = 0; // 3 bits
    bool youngPlayerTerm = false;
    bool veteranTerm = false;
    bool keptBit = false;
    uint8_t goalsCounted = 0;       // toward the goal clause
    uint8_t appearancesCounted = 0; // toward the appearance clause
    bool warned = false;            // not saved: a loaded contract within its last weeks counts as warned

private:
    template <class IO> void TransferTerms(IO& io);
    uint32_t ClauseWord() const;
    uint32_t CountWord() const;
    // A fee share to the selling side, or from the human club: booked like an instalment.
    void PayShare(int32_t amount) const;
};

// The contract of an agreed transfer: the player and the buying club, the payment plan and the personal
// terms; the player's contract end, star mark and contract word follow it. Answers the contract as the
// contract list keeps it, or null when the list refuses it (he already holds an unexpired contract with the
// club: that one stands).
cTransferContract* CreateTransferContract(const cTransferOffer& offer);
// The transfer contract with his present club of a player under a human party's contract (his contract
// status set), whose match counters the matches raise; null otherwise.
cTransferContract* ClauseContractOf(const cPlayer& player);
// Default contracts for every squad player of a club a human manager takes over.
void CreateSquadContracts(const RecordRef& club);
// The contract a loan to a human-managed club makes for the player: the weekly wage, his value as the fee
// and the loan's end as the expiry.
cTransferContract* CreateLoanContract(const RecordRef& player, const RecordRef& club, int32_t weeklyWage,
                                      int32_t fee, uint32_t end);
// The human manager's record sale or signing, then the game's register (first free or year-old entry).
cCompletedTransfer* RegisterCompletedTransfer(const RecordRef& player, const RecordRef& buyer,
                                              const RecordRef& seller, int32_t fee);

// The three tables behind a player's worth, and its rounding.
int32_t GetWorthBase(int32_t ability);
float GetWorthAgeFactor(int32_t age);
float GetWorthPositionFactor(int32_t position);
// 100 below 150; up to 1,000 to a multiple of 250, up to 10,000 of 500, up to 20,000 of 1,000, above of
// 5,000; an exact half rounds down.
float RoundWorth(float worth);
