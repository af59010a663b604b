#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
struct cGameDay;

// The one road of money between clubs, persons, sponsors, broadcasters and competitions, by transaction
// category (0..56). When either party (party B first) is the club of a human manager, the amount is booked
// into his ledger; otherwise only categories 4 and 23 (party A's club gains) and 5 and 6 (party B's club
// pays) move a computer club's bank balance.
void ClubTransaction(const RecordRef& partyA, const RecordRef& partyB, int32_t amount, int32_t category);

// The season-ticket holders a club keeps for its next season: its league position and the change of the
// ticket price level (old level a, new level b, 0..6, a lower level a higher price) move holders h, then
// the stadium and the crowd cap them. 0 for no club, a club of tier 0 or without a league table.
int32_t ComputeSeasonTicketHolders(const RecordRef& club, int32_t oldLevel, int32_t newLevel, int32_t holders);
// At a club's new league season: its holders for the season (the human club by its ledger's price levels,
// others at the middle level), and the human club's relegation state. 0; 4 for no active club or a club
// whose league has no table (its holders then stay).
int32_t UpdateSeasonTicketHolders(const RecordRef& club);

// The human manager's ledger of his club's money: 23 lines (0..10 income, 11..22 expense) for this month,
// last month, this season and last season, the balances and totals, his ticket price levels, two summer
// deal offers and a featured player. Computer clubs keep only their bank balance.
class cClubFinance
{
public:
    static constexpr int32_t kLineCount = 23;
    static constexpr int32_t kIncomeLines = 11;
    static constexpr int32_t kPeriodCount = 4;
    static constexpr int32_t kPriceLevelCount = 4;
    static constexpr int32_t kDefaultPriceLevel = 3;
    static constexpr int32_t kSummerDealCount = 2;
    // The ledger's part of the human manager's save record: 4 zero bytes, then the fields.
    static constexpr size_t kImageSize = 500;

    enum ePeriod : int32_t
    {
        kThisMonth,
        kLastMonth,
        kThisSeason,
        kLastSeason,
    };

    // Flag word bits.
    static constexpr uint32_t kFlagOutOfDate = 1u << 12;
    static constexpr uint32_t kRelegationShift = 13;
    static constexpr uint32_t kRelegationMask = 3u << kRelegationShift;
    static constexpr uint32_t kFlagSeasonMark = 1u << 15;
    static constexpr uint32_t kSavedFlagBits = 0xFFFF;

    // Summer deal flag bits.
    static constexpr uint32_t kDealConfirmed = 0x1;
    static constexpr uint32_t kDealInJuly = 0x2;

    struct SummerDeal
    {
        uint32_t count = 0;
        uint32_t dueTime = 0; // game minutes; 0: a free slot
        int32_t amount = 0;
        uint32_t reserved = 0;
        uint32_t flags = 0;
    };

    cClubFinance() { Reset(); }

    // Lines, balances and totals 0, flag bits 0-15 clear, no club, deals or featured player, levels 3.
    void Reset();
    // Binds the ledger to the human manager's new club, opens it on the club's bank balance and estimates
    // the opening figures. 0, or 4 for a reference that names no club.
    int32_t AttachToClub(const RecordRef& club);
    // The club takes the current balance back as its bank balance; its sponsor contracts end.
    void DetachFromClub();
    // The club of the ledger, or none.
    cClub* GetClub() const;

    // Books an amount of a category into its line (this month and this season); the side matters for the
    // transfer fees (4 income only when the ledger's club is party A, 5 expense only when it is party B).
    void Book(const RecordRef& partyA, const RecordRef& partyB, int32_t amount, int32_t category);
    // Brings the totals and balances up to date when a booking has put them out of date.
    void RecomputeTotals();
    // The day's work on a new day, then the month roll on a new month. 0.
    int32_t DailyUpdate(const cGameDay& today);
    // A new season of the club's league (the stage's league reference): the season lines roll over.
    void RollSeason(const RecordRef& league);
    // A played match of the human manager: nothing of it is booked.
    void OnMatchPlayed(const RecordRef& /*fixture*/) {}

    int32_t GetSeasonTicketPrice() const;
    int32_t GetMonthlySquadCharge() const;
    // The chance (percent) that a match against the opponent is televised, paying the ledger's club a fee.
    int32_t GetTelevisedMatchChance(const RecordRef& opponent) const;
    void BookSeasonTickets();
    void TryTelevisedMatchFee(const cGameDay& today);
    void OfferSummerDeal(const cGameDay& today);
    void PaySummerDeal(int32_t slot);
    // The estimates of a month's and a season's figures the ledger opens with.
    void EstimateOpeningFigures(const cGameDay& today);
    void ClearFeaturedPlayer(const RecordRef& player);

    uint32_t GetChecksum() const;
    // Every field but the table of operations; of the flag word only bits 0-15.
    void CopyFrom(const cClubFinance& other);
    // The image, at image[0..499]; reading keeps only bits 0-15 of the flag word.
    void WriteImage(uint8_t* image) const;
    void ReadImage(const uint8_t* image);

    int32_t GetLine(ePeriod period, int32_t line) const { return m_Lines[period][line]; }
    int32_t GetIncome(ePeriod period) const { return m_Income[period]; }
    int32_t GetExpense(ePeriod period) const { return m_Expense[period]; }
    // Club bank balance + this month's income - this month's expense.
    int32_t GetCurrentBalance() const { return m_CurrentBalance; }
    void SetCurrentBalance(int32_t amount) { m_CurrentBalance = amount; }
    int32_t GetRunningBalance() const { return m_CurrentBalance; }
    int32_t GetSeasonBalance() const { return m_SeasonBalance; }
    int32_t GetSeasonOpeningBalance() const { return m_SeasonOpeningBalance; }
    int32_t GetLastMonthClosingBalance() const { return m_LastMonthClosing; }
    int32_t GetLastSeasonClosingBalance() const { return m_LastSeasonClosing; }
    RecordRef GetClubRef() const { return m_Club; }
    int32_t GetPriceLevel(int32_t i) const { return m_PriceLevels[i]; }
    void SetPriceLevel(int32_t i, int32_t level) { m_PriceLevels[i] = level; }
    const SummerDeal& GetSummerDeal(int32_t slot) const { return m_Deals[slot]; }
    SummerDeal& SummerDealSlot(int32_t slot) { return m_Deals[slot]; }
    RecordRef GetFeaturedPlayer() const { return m_FeaturedPlayer; }
    void SetFeaturedPlayer(const RecordRef& player) { m_FeaturedPlayer = player; }
    int32_t GetLastSponsorAmount() const { return m_LastSponsorAmount; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    uint32_t GetRelegationState() const { return (m_Flags & kRelegationMask) >> kRelegationShift; }
    void SetRelegationState(uint32_t state);

    // The line a category books into, -1 for none; for 4 and 5 the line when the human club is the party
    // that receives or pays.
    static int32_t LineOfCategory(int32_t category);

private:
    template <class IO> void Transfer(IO& io);
    void ZeroFigures();

    int32_t m_Lines[kPeriodCount][kLineCount] = {};
    int32_t m_CurrentBalance = 0;
    int32_t m_LastMonthClosing = 0;
    int32_t m_SeasonBalance = 0;
    int32_t m_LastSeasonClosing = 0;
    int32_t m_Income[kPeriodCount] = {};
    int32_t m_Expense[kPeriodCount] = {};
    int32_t m_SeasonOpeningBalance = 0;
    int32_t m_PriceLevels[kPriceLevelCount] = {};
    int32_t m_Reserved = 0;
    RecordRef m_Club;
    SummerDeal m_Deals[kSummerDealCount];
    RecordRef m_FeaturedPlayer;
    int32_t m_LastSponsorAmount = 0;
    uint32_t m_Flags = 0;
};
