#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/facility_types.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/contracts.h"
#include "game/clubs/stadium.h"
#include "game/inbox/informer.h"
#include "game/people/person.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

namespace
{
// Club 3 (the sample world's club without a league) run by a human manager; clubs 2 and 1 by the computer.
struct FinanceTest : TestGameTest
{
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(3), 0);
        ASSERT_EQ(Ledger().GetClubRef(), human);
    }
    cClubFinance& Ledger() { return Core().users.GetCurrentUser()->Ledger(); }
    int32_t Balance(const RecordRef& club) { return club.GetClub()->GetBankBalance(); }

    const RecordRef human{3, kKindClub}, sellerX{2, kKindClub}, buyerY{1, kKindClub};
};

enum ePartyName
{
    kNone,
    kHuman,
    kX,
    kY,
    kStaff,
    kCompetition,
};
} // namespace

TEST_F(FinanceTest, EachCategoryBooksItsLineOrMovesAComputerClubsBalance)
{
    struct Case
    {
        int32_t category;
        ePartyName a, b;
        int32_t line;     // of the human ledger, -1 none
        int32_t dX, dY;   // bank balances of the computer clubs, per unit booked
    };
    const Case cases[] = {
        // Between computer clubs only the fee categories and 6 and 23 move money.
        {4, kX, kY, -1, 1, 0},
        {5, kX, kY, -1, 0, -1},
        {6, kX, kY, -1, 0, -1},
        {23, kX, kY, -1, 1, 0},
        {22, kX, kY, -1, 0, 0},
        // A computer club sells to the human club: its fee goes straight to it, the human pays on line 20.
        {4, kX, kHuman, -1, 1, 0},
        {5, kX, kHuman, 20, 0, 0},
        // The human club sells: its fee is line 9, the computer buyer's balance pays.
        {4, kHuman, kY, 9, 0, 0},
        {5, kHuman, kY, -1, 0, -1},
        // One line whichever side the human club is on.
        {19, kHuman, kCompetition, 7, 0, 0},
        {17, kCompetition, kHuman, 22, 0, 0},
        {49, kHuman, kNone, 10, 0, 0},
        {27, kStaff, kHuman, 16, 0, 0},
        {31, kHuman, kNone, 4, 0, 0},
        {0, kHuman, kStaff, 17, 0, 0},
        // No line takes them, and a category beyond the table changes nothing.
        {21, kHuman, kNone, -1, 0, 0},
        {57, kHuman, kNone, -1, 0, 0},
    };
    const auto party = [&](ePartyName name)
    {
        switch (name)
        {
        case kHuman:
            return human;
        case kX:
            return sellerX;
        case kY:
            return buyerY;
        case kStaff:
            return human.GetClub()->Personnel().GetCoachRef();
        case kCompetition:
            return RecordRef(2, 27);
        default:
            return RecordRef();
        }
    };
    constexpr int32_t kAmount = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "category " << c.category << " A " << c.a << " B " << c.b);
        const int32_t x = Balance(sellerX), y = Balance(buyerY), bank = Balance(human);
        int32_t lines[cClubFinance::kLineCount];
        for (int32_t l = 0; l < cClubFinance::kLineCount; ++l)
            lines[l] = Ledger().GetLine(cClubFinance::kThisMonth, l);
        // Mark the totals out of date so the booking must bring them up to date again.
        Ledger().SetFlags(Ledger().GetFlags() | cClubFinance::kFlagOutOfDate);

        ClubTransaction(party(c.a), party(c.b), kAmount, c.category);

        EXPECT_EQ(Balance(sellerX) - x, c.dX * kAmount);
        EXPECT_EQ(Balance(buyerY) - y, c.dY * kAmount);
        EXPECT_EQ(Balance(human), bank);
        for (int32_t l = 0; l < cClubFinance::kLineCount; ++l)
            EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisMonth, l) - lines[l], l == c.line ? kAmount : 0)
                << "line " << l;
        // A booking of the human club brings the totals up to date, even one without a line.
        if (c.a == kHuman || c.b == kHuman)
        {
            EXPECT_EQ(Ledger().GetFlags() & cClubFinance::kFlagOutOfDate, 0u);
        }
        Ledger().SetFlags(Ledger().GetFlags() & ~cClubFinance::kFlagOutOfDate);
        Ledger().RecomputeTotals();
    }
    // The sponsor deal is remembered.
    EXPECT_EQ(Ledger().GetLastSponsorAmount(), kAmount);
    EXPECT_EQ(Ledger().GetCurrentBalance(), Balance(human) + Ledger().GetIncome(cClubFinance::kThisMonth) -
                                                Ledger().GetExpense(cClubFinance::kThisMonth));
}

TEST_F(FinanceTest, TheMonthRollClearsThisMonthAndTheBankTakesTheSeasonBalance)
{
    const int32_t seasonLine = Ledger().GetLine(cClubFinance::kThisSeason, 10); // the opening estimate
    ClubTransaction(human, RecordRef(), 50000, 49);
    ClubTransaction(RecordRef(2, 27), human, 20000, 17);
    const int32_t season = Ledger().GetSeasonBalance();
    ASSERT_EQ(Ledger().GetIncome(cClubFinance::kThisMonth), 50000);

    cGameDay day = cGameDay::From(Core().clock);
    day.date = cDateTime(2008, 9, 1);
    day.newMonth = true;
    Ledger().DailyUpdate(day);

    for (int32_t l = 0; l < cClubFinance::kLineCount; ++l)
        EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisMonth, l), 0) << l;
    EXPECT_EQ(Ledger().GetLine(cClubFinance::kLastMonth, 10), 50000);
    EXPECT_EQ(Ledger().GetIncome(cClubFinance::kLastMonth), 50000);
    EXPECT_EQ(Ledger().GetIncome(cClubFinance::kThisMonth), 0);
    EXPECT_EQ(Balance(human), season);
    // The season keeps what was booked.
    EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisSeason, 10), seasonLine + 50000);
}

TEST_F(FinanceTest, OpeningFiguresInAugustAndTheMonthsAfter)
{
    const cStadium* stadium = human.GetClub()->GetStadiumRef().GetStadium();
    ASSERT_NE(stadium, nullptr);
    const int32_t c = stadium->GetCapacity();
    ASSERT_GT(c, 0);
    std::set<int32_t> august, november;
    for (int32_t k = 5; k <= 15; ++k)
        august.insert(c * 10 / k);
    for (int32_t k = 1; k <= 10; ++k)
        november.insert(c * 50 / k);

    cGameDay day = cGameDay::From(Core().clock);
    for (int32_t draw = 0; draw < 20; ++draw)
    {
        day.date = cDateTime(2008, 8, 10);
        Ledger().EstimateOpeningFigures(day);
        EXPECT_TRUE(august.count(Ledger().GetLine(cClubFinance::kLastMonth, 5)))
            << Ledger().GetLine(cClubFinance::kLastMonth, 5);
        day.date = cDateTime(2008, 11, 10);
        Ledger().EstimateOpeningFigures(day);
        EXPECT_TRUE(november.count(Ledger().GetLine(cClubFinance::kThisSeason, 5)));
    }
    // Income and expense of the estimate are the sums of their lines.
    int32_t income = 0, expense = 0;
    for (int32_t l = 0; l < cClubFinance::kLineCount; ++l)
        (l < cClubFinance::kIncomeLines ? income : expense) += Ledger().GetLine(cClubFinance::kLastMonth, l);
    EXPECT_EQ(Ledger().GetIncome(cClubFinance::kLastMonth), income);
    EXPECT_EQ(Ledger().GetExpense(cClubFinance::kLastMonth), expense);
}

TEST_F(FinanceTest, LeavingHandsTheBalanceBackAndTheImageRoundTrips)
{
    ClubTransaction(human, RecordRef(), 70000, 49);
    const int32_t current = Ledger().GetCurrentBalance();
    Ledger().SummerDealSlot(1) = {3, 123456, 4500, 0, cClubFinance::kDealInJuly};
    Ledger().SetPriceLevel(0, 5);

    uint8_t image[cClubFinance::kImageSize], again[cClubFinance::kImageSize];
    Ledger().WriteImage(image);
    cClubFinance copy;
    copy.ReadImage(image);
    copy.WriteImage(again);
    EXPECT_TRUE(std::equal(std::begin(image), std::end(image), std::begin(again)));
    EXPECT_EQ(copy.GetChecksum(), Ledger().GetChecksum());
    EXPECT_EQ(copy.GetSummerDeal(1).amount, 4500);

    Ledger().DetachFromClub();
    EXPECT_EQ(Balance(human), current);
    EXPECT_EQ(Ledger().GetClubRef(), RecordRef());
    EXPECT_EQ(Ledger().AttachToClub(RecordRef(5, kKindPlayer)), 4);
}

TEST_F(FinanceTest, SummerDealsArePaidOnlyOnceConfirmed)
{
    cGameDay day = cGameDay::From(Core().clock);
    day.date = cDateTime(2008, 10, 3);
    Ledger().OfferSummerDeal(day);
    const cClubFinance::SummerDeal offered = Ledger().GetSummerDeal(0);
    ASSERT_NE(offered.dueTime, 0u);
    EXPECT_GE(offered.count, 1u);
    EXPECT_LE(offered.count, 4u);
    const cDateTime due = [&] { cDateTime d; d.SetMinutes(offered.dueTime); return d; }();
    EXPECT_EQ(due.GetYear(), 2009);
    EXPECT_TRUE(due.GetMonth() == 6 || due.GetMonth() == 7);
    EXPECT_EQ(Core().informer.GetPostLog().back().type, kMsgSummerDealOffer);

    Ledger().PaySummerDeal(0); // not confirmed: nothing
    EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisMonth, 10), 0);
    Ledger().SummerDealSlot(0).flags |= cClubFinance::kDealConfirmed;
    Ledger().PaySummerDeal(0);
    EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisMonth, 10), offered.amount);
    EXPECT_EQ(Ledger().GetSummerDeal(0).dueTime, 0u);
}

// Each offer is the board's message naming the club and the amount; its subject holds the deal's slot, which
// the answer takes to find the deal.
TEST_F(FinanceTest, SummerDealOffersAreTheBoardsMessagesAndTheAnswerFindsItsDeal)
{
    cGameDay day = cGameDay::From(Core().clock);
    day.date = cDateTime(2008, 10, 3);
    cInformer& inbox = Core().informer;
    inbox.PurgeAll();
    for (int32_t slot = 0; slot < cClubFinance::kSummerDealCount; ++slot)
    {
        SCOPED_TRACE(slot);
        Ledger().OfferSummerDeal(day);
        const int32_t at = inbox.FindMessageOfTypeAbout(kMsgSummerDealOffer, RecordRef(slot, 16));
        ASSERT_GE(at, 1);
        const cMessage& message = *inbox.GetMessage(at);
        EXPECT_EQ(message.about, RecordRef(human.index, kKindClubBoard));
        EXPECT_TRUE(message.IsDelivered());
        EXPECT_EQ(inbox.GetParams().money, Ledger().GetSummerDeal(slot).amount);
        EXPECT_EQ(inbox.GetParams().club1, human);
        EXPECT_NE(message.body.find(human.GetClub()->GetName()), std::string::npos) << message.body;
    }
    EXPECT_EQ(inbox.CountMessages(), 2);

    const int32_t line = cClubFinance::LineOfCategory(41);
    const int32_t before = Ledger().GetLine(cClubFinance::kThisSeason, line);
    cMessage* second = inbox.GetMessage(inbox.FindMessageOfTypeAbout(kMsgSummerDealOffer, RecordRef(1, 16)));
    EXPECT_EQ(inbox.RunAcceptHook(second), 0);
    EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisSeason, line) - before, Ledger().GetSummerDeal(1).amount);
}

TEST_F(FinanceTest, TheSquadChargeIsBookedOnTheFifteenth)
{
    cClub& club = *human.GetClub();
    // Without a medical centre nothing comes off the charge.
    Core().users.GetCurrentUser()->Centres().Medical().Reset();
    EXPECT_EQ(Ledger().GetMonthlySquadCharge(), 0); // a club without a league tier pays none
    club.SetTier(2);
    const int32_t tier = static_cast<int32_t>(club.GetTier());
    const int32_t charge = std::max(1, 5 - tier) * club.Personnel().GetSquad().GetLength() * 100;
    EXPECT_EQ(Ledger().GetMonthlySquadCharge(), charge); // no medical centre takes anything off

    cGameDay day = cGameDay::From(Core().clock);
    day.newWeek = day.newMonth = day.newYear = false;
    day.date = cDateTime(2008, 9, 14);
    const int32_t before = Ledger().GetLine(cClubFinance::kThisMonth, 22);
    Ledger().DailyUpdate(day);
    EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisMonth, 22), before);
    day.date = cDateTime(2008, 9, 15);
    Ledger().DailyUpdate(day);
    EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisMonth, 22), before + charge);

    // A medical centre takes its rating by level off: a - trunc(a x g x 0.3).
    cMedicalCentre& medical = Core().users.GetCurrentUser()->Centres().Medical();
    int32_t type = 0;
    for (const cFacilityType& t : Core().facilityTypes)
        if (t.category == cFacilityType::kMedical && t.level >= 1 && t.level <= 7 && type == 0) type = t.id;
    ASSERT_NE(type, 0);
    ASSERT_EQ(medical.BuildFromType(type, club.GetRef(), Core().clock.GetTime()), 1);
    const float g = medical.GetRating(1);
    ASSERT_NE(g, medical.GetRating(0)); // the level counts
    EXPECT_EQ(Ledger().GetMonthlySquadCharge(),
              charge - static_cast<int32_t>(static_cast<float>(charge) * (g * 0.3f)));

    // Another club's ledger (no current user runs it) charges nothing.
    cClubFinance other;
    ASSERT_EQ(other.AttachToClub(sellerX), 0);
    EXPECT_EQ(other.GetMonthlySquadCharge(), 0);
}

// Staff and the manager are paid a twelfth of their yearly wages on the 2nd of each month, into the staff-wage
// line. The staff's wages come from their character types: read as a week's pay, a whole staff earned less in a
// year than the manager alone.
TEST_F(FinanceTest, TheStaffWageLinePaysEachYearlyWageMonthly)
{
    PersonContract manager;
    ASSERT_TRUE(Core().contracts.FindUserContract(manager));
    int32_t staffYearly = 0, monthly = static_cast<int32_t>(manager.wage) / 12, staff = 0;
    for (int32_t i = 0; i < Core().contracts.GetCount(); ++i)
        if (const auto* contract = dynamic_cast<const cStaffContract*>(Core().contracts.GetAt(i)))
            if (contract->club == human)
            {
                ++staff;
                staffYearly += contract->wage;
                monthly += contract->wage / 12;
            }
    ASSERT_GE(staff, 3);
    EXPECT_GT(staffYearly, static_cast<int32_t>(manager.wage));

    // From 22 June to 3 July: the month roll on the 1st, the wages on the 2nd.
    ASSERT_EQ(game.AdvanceDays(11), 11);
    EXPECT_EQ(Ledger().GetLine(cClubFinance::kThisMonth, cClubFinance::LineOfCategory(56)), monthly);
}
