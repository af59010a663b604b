/*
 * Runs transfer contracts day by day and checks the instalments, clauses and bonuses they pay,
 * when they end, how they are saved, and how one is made from an offer; the worth tables are
 * checked at the end. The fixture has a human manager at club 1 and a computer club's player, and
 * builds contracts with either club as the holder. Run sets the clock's flags and calls
 * DailyUpdate directly, and the results are read from the human manager's ledger, the event log
 * and the player's packed fields. Time itself does not advance, so a new month exists only as a
 * flag.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/clubs/club_finance.h"
#include "game/clubs/transfer_contract.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"
#include "market_support.h"

using namespace market;

namespace
{
constexpr int32_t kFeeReceivedLine = 9;
constexpr int32_t kFeePaidLine = 20;

// Club 1 run by a human manager; the player of a computer club and a computer club as the other side.
class TransferContractTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.JoinAsManager(1), 0);
        player = FindPlayer();
        ASSERT_NE(player, nullptr);
        computer = player->GetClub();
        // A contract left over between this player and club 1 would make CreateTransferContract
        // refuse the new one.
        Core().contracts.RemoveContract(player->GetRef(), human);
    }

    cClubFinance& Ledger() { return Core().users.GetCurrentUser()->Ledger(); }
    // Since Run moves no date, payments of several simulated months add up in this one month's
    // line.
    int32_t Line(int32_t line) { return Ledger().GetLine(cClubFinance::kThisMonth, line); }

    // A contract for the player with a club, as a transfer brought him there.
    cTransferContract Contract(const RecordRef& club, int32_t fee)
    {
        // The helper does not add the contract to Core().contracts, so kRemove is only a return
        // value here and the test can go on using the object.
        cTransferContract c;
        c.person = player->GetRef();
        c.club = club;
        c.expiry = Core().clock.GetTime() + 2 * kYear;
        // The fee has to be set before the instalments, whose amount is worked out from it.
        c.SetFee(fee);
        return c;
    }

    int32_t Run(cTransferContract& c, uint32_t flags)
    {
        // Flags from an earlier Run must go first; a new month left standing would make a plain
        // day pay an instalment.
        Core().clock.ClearFlags(cGameClock::kPerStep);
        Core().clock.SetFlags(flags);
        return c.DailyUpdate(Core().clock);
    }

    const RecordRef human{1, kKindClub};
    cPlayer* player = nullptr;
    cClub* computer = nullptr;
};
} // namespace

TEST_F(TransferContractTest, InstalmentsOfTheHumanClubArePaidOnNewMonthsUntilNoneAreLeft)
{
    cTransferContract c = Contract(human, 1000000);
    // The whole fee in four parts: 1000000 / 4 = 250000 a month.
    c.SetInstalments(100, 4);
    ASSERT_EQ(c.instalment, 250000);
    ASSERT_TRUE(c.terms & cTransferContract::kInstalments);

    const int32_t paid = Line(kFeePaidLine);
    // A day that is no new month pays nothing.
    Run(c, cGameClock::kNewDay);
    EXPECT_EQ(Line(kFeePaidLine), paid);
    for (int32_t month = 1; month <= 4; ++month)
    {
        EXPECT_EQ(Run(c, cGameClock::kNewDay | cGameClock::kNewMonth), cContract::kNothing);
        EXPECT_EQ(Line(kFeePaidLine) - paid, month * 250000);
    }
    EXPECT_EQ(c.instalmentsLeft, 0);
    EXPECT_FALSE(c.terms & cTransferContract::kInstalments);
    // A fifth new month, with no instalments left, must not take the total beyond the fee.
    Run(c, cGameClock::kNewDay | cGameClock::kNewMonth);
    EXPECT_EQ(Line(kFeePaidLine) - paid, 1000000);
}

TEST_F(TransferContractTest, ClausesPayTheirShareToTheHumanSellerOnceTheCountIsPassed)
{
    struct Case
    {
        bool appearances;
        uint32_t flag;
    };
    for (const Case& k : {Case{true, cTransferContract::kAppearanceClause}, Case{false, cTransferContract::kGoalClause}})
    {
        SCOPED_TRACE(k.appearances ? "appearances" : "goals");
        // The computer club bought him from the human club: the share goes to the human club.
        cTransferContract c = Contract(computer->GetRef(), 1000000);
        if (k.appearances)
            c.SetAppearanceClause(20, 30);
        else
            c.SetGoalClause(20, 30);
        const auto count = [&] {
            if (k.appearances)
                c.AddAppearance();
            else
                c.AddGoals(1);
        };
        // Read anew for each case, because the ledger already holds the first clause's payment
        // when the second one runs.
        const int32_t received = Line(kFeeReceivedLine);
        // Thirty only reaches the agreed count and pays nothing; the 31st passes it and brings 20
        // percent of 1000000, which is 200000.
        for (int32_t i = 0; i < 30; ++i)
            count();
        // The open clause keeps the contract alive, although its holder is a computer club.
        EXPECT_EQ(Run(c, cGameClock::kNewDay), cContract::kNothing);
        EXPECT_EQ(Line(kFeeReceivedLine), received);
        count();
        Run(c, cGameClock::kNewDay);
        EXPECT_EQ(Line(kFeeReceivedLine) - received, 200000);
        EXPECT_FALSE(c.terms & k.flag);
        EXPECT_EQ(c.appearancesCounted + c.goalsCounted, 0);
        // Paid once; the contract has nothing left to pay and goes.
        Run(c, cGameClock::kNewDay);
        EXPECT_EQ(Line(kFeeReceivedLine) - received, 200000);
    }
}

TEST_F(TransferContractTest, AComputerClubsContractWithoutPaymentsLeftGoesAfterItsDayHasRun)
{
    cTransferContract c = Contract(computer->GetRef(), 500000);
    c.SetGoalBonus(1000);
    c.AddGoals(2);
    // Sets the two bits to 1 first, so that the 0 expected below must come from the contract's
    // end.
    player->Fields().worthWord = (player->Fields().worthWord & ~(3u << 18)) | 1u << 18;
    Core().progressor.ClearEventLog();

    EXPECT_EQ(Run(c, cGameClock::kNewDay), cContract::kRemove);
    // The career event of its end, and the goal bonus still runs that day.
    const auto& log = Core().progressor.GetEventLog();
    // Fatal, because the entries are indexed below. Their order counts: the expiry is logged
    // first, then the bonus of 2 goals x 1000 = 2000.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].type, cContract::kEventExpired);
    EXPECT_EQ(log[1].type, cTransferContract::kEventGoalBonus);
    EXPECT_EQ(log[1].amount, 2000);
    EXPECT_EQ(c.goalsScored, 0);
    EXPECT_EQ(player->Fields().worthWord >> 18 & 3, 0u);

    // The human club's own contract stays while it has nothing to pay.
    cTransferContract own = Contract(human, 500000);
    EXPECT_EQ(Run(own, cGameClock::kNewDay), cContract::kNothing);
}

TEST_F(TransferContractTest, TheRecordKeepsEveryTermAndCounterButTheWarning)
{
    cTransferContract c = Contract(computer->GetRef(), 1234500);
    c.start = 777;
    c.SetSigningFee(5000);
    c.SetWeeklyWage(2500);
    c.SetGoalBonus(300);
    c.SetCleanSheetBonus(200);
    c.SetInstalments(60, 3);
    c.SetAppearanceClause(15, 40);
    c.SetGoalClause(10, 12);
    c.SetSellOnPercent(25);
    c.youngPlayerTerm = true;
    c.AddGoals(3);
    c.AddCleanSheet();
    c.AddAppearance();
    // Set on purpose, so that the check after reading back would notice if it were saved.
    c.warned = true;

    uint8_t bytes[cTransferContract::kRecordSize] = {};
    cRecordWriter out(bytes, sizeof bytes);
    c.Write(out);
    cRecordReader in(bytes, sizeof bytes);
    EXPECT_EQ(in.S32(0), cContract::kTransfer);
    // The top five bits of this word must stay clear although the warning is set.
    EXPECT_EQ(in.U32(76) >> 27, 0u);

    cTransferContract back;
    back.Read(in);
    // The two objects differ in the warning and still agree here, so the checksum leaves it out.
    EXPECT_EQ(back.GetChecksum(), c.GetChecksum());
    EXPECT_FALSE(back.warned);
    EXPECT_EQ(back.goalsCounted, 3);
    EXPECT_EQ(back.appearancesCounted, 1);
    EXPECT_EQ(back.sellOnPercent, 25);
    uint8_t again[cTransferContract::kRecordSize] = {};
    cRecordWriter out2(again, sizeof again);
    back.Write(out2);
    // Writing the copy again must give the same bytes, which catches a field that Write stores but
    // Read loses.
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);

    // The factory makes the kind, so the list can read its chunk back.
    EXPECT_EQ(CreateContract(cContract::kTransfer)->GetRecordSize(), cTransferContract::kRecordSize);
}

TEST_F(TransferContractTest, AnOffersContractSetsThePlayersEndAndWageAndIsKeptOnce)
{
    cTransferOffer offer(player->GetRef(), human);
    offer.SetFee(1000000);
    offer.SetPaymentSplit(40, 3);
    offer.MakeDefaultOffer(100);
    // Set after the default terms, so that these three years are the ones that count.
    offer.SetYears(3);
    cTransferContract* c = CreateTransferContract(offer);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Core().contracts.FindPersonContract(human, player->GetRef()), c);
    EXPECT_EQ(c->fee, static_cast<int32_t>(offer.GetFee()));
    EXPECT_EQ(c->instalmentsLeft, 3);
    // 40 percent is paid up front, so 60 percent is left: 60 x (1000000 / 100) / 3 = 200000 for
    // each instalment.
    EXPECT_EQ(c->instalment, static_cast<int32_t>(60 * (offer.GetFee() / 100) / 3));
    EXPECT_EQ(c->weeklyWage, static_cast<int32_t>(offer.GetWage()));

    cDateTime end;
    end.SetMinutes(c->expiry);
    // The end falls in June of the third year after the clock's current one, whatever the month is
    // now.
    EXPECT_EQ(end.GetMonth(), 6);
    EXPECT_EQ(end.GetYear(), Core().clock.GetDate().GetYear() + 3);
    EXPECT_EQ(player->GetContractEnd(), c->expiry);
    // The wage fills the low 18 bits, right below the two contract bits read next, so it can be at
    // most 262143.
    EXPECT_EQ(player->Fields().worthWord & 0x3FFFFu, offer.GetWage());
    EXPECT_EQ(player->Fields().worthWord >> 18 & 3, 1u);

    // A second contract with the same club is refused while the first runs.
    EXPECT_EQ(CreateTransferContract(offer), nullptr);
}

TEST(Worth, RoundingAndTables)
{
    struct Case
    {
        float in, out;
    };
    // A value halfway between two steps goes down: 1125 lies between 1000 and 1250 and gives 1000,
    // and 22500 gives 20000 while 22600 gives 25000. The low end differs, as 150 already goes up
    // to 250.
    for (const Case& c : {Case{1125, 1000}, Case{1000, 1000}, Case{149, 100}, Case{150, 250}, Case{875, 750},
                          Case{9750, 9500}, Case{10250, 10000}, Case{19500, 19000}, Case{22500, 20000},
                          Case{22600, 25000}})
        EXPECT_EQ(RoundWorth(c.in), c.out) << c.in;
    EXPECT_EQ(GetWorthBase(0), 100);
    EXPECT_EQ(GetWorthBase(25), 150);
    EXPECT_EQ(GetWorthBase(62), 1750);
    EXPECT_EQ(GetWorthBase(63), 2000);
    // The table runs to ability 101; anything above reads its last entry.
    EXPECT_EQ(GetWorthBase(99), 100000);
    EXPECT_EQ(GetWorthBase(100), 110000);
    EXPECT_EQ(GetWorthBase(101), 120000);
    EXPECT_EQ(GetWorthBase(120), 120000);
    // Compared with a small tolerance, since 1.3 has no exact binary form; the whole numbers above
    // can be compared exactly.
    EXPECT_FLOAT_EQ(GetWorthAgeFactor(31), 1.3f);
    EXPECT_FLOAT_EQ(GetWorthPositionFactor(0), 0.0f);
}
