// The clubs of a small real game: their money ratings, transfer windows, the managers' contracts, bids for
// their players, loan slots and recent references.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/transfer_offer.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/tactics.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/world/emotions.h"
#include "support/test_game.h"

namespace
{
// Game time is counted in minutes, so a day is 24 x 60 = 1440 and a year is 365 x 1440 = 525,600,
// without leap days.
constexpr uint32_t kDay = 1440;
constexpr uint32_t kYear = 525600;

class ClubMoneyTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        // The first two clubs that pass the filter are taken, in table order. The tests need a
        // squad to pick players from and a known league for the window dates.
        for (cClub& c : Core().clubs)
            // Clubs of a league with a summer and a winter window (not 2 to 4).
            if (c.Personnel().GetSquad().GetLength() > 0 &&
                (c.GetLeagueRef().index == 1 || c.GetLeagueRef().index > 4) &&
                Core().compDefinitions.Find(c.GetLeagueRef()))
            {
                if (!club)
                    club = &c;
                else if (!other)
                    other = &c;
            }
        // The loop fills club before other, so this check covers both pointers.
        ASSERT_NE(other, nullptr);
        ASSERT_NE(Core().compDefinitions.Find(club->GetLeagueRef()), nullptr);
    }

    uint32_t Now() const { return Core().clock.GetTime(); }

    cClub* club = nullptr;
    cClub* other = nullptr;
};

TEST_F(ClubMoneyTest, FinanceRatingAndStatusFromTheBalance)
{
    struct Rating
    {
        int32_t balance;
        int32_t rating;
    };
    // Each threshold belongs to the higher rating: 50,000,000 gives 100 and one unit less gives
    // 98. A balance of zero and a debt share the floor of 30, while a single unit above zero
    // already gives 32.
    const Rating ratings[] = {{60000000, 100}, {50000000, 100}, {49999999, 98}, {950000, 50}, {100000, 34},
                              {99999, 32},     {1, 32},         {0, 30},        {-5000, 30}};
    for (const Rating& r : ratings)
    {
        club->SetBankBalance(r.balance);
        EXPECT_EQ(club->GetFinanceRating(), r.rating) << r.balance;
    }

    struct Status
    {
        uint32_t tier;
        int32_t balance;
        int32_t status;
    };
    // The same money counts for more in a lower tier. 125,000 earns status 5 in tier 3, while tier
    // 1 needs 5,000,000 for it and drops to 4 one unit below. A debt in tier 3 gives 2, the same
    // as 12,499.
    const Status statuses[] = {{3, 12500, 3},   {3, 12499, 2},   {3, -1, 2},     {3, 125000, 5},
                               {1, 5000000, 5}, {1, 4999999, 4}, {1, 249999, 1}, {2, 250000, 4},
                               {2, 49999, 1},   {4, 0, 2}};
    for (const Status& s : statuses)
    {
        club->SetTier(s.tier);
        club->SetBankBalance(s.balance);
        EXPECT_EQ(club->GetFinancialStatus(), s.status) << "tier " << s.tier << " balance " << s.balance;
    }
    // A debt leaves nothing to spend; the result stops at 0 and does not go negative.
    club->SetBankBalance(-7);
    EXPECT_EQ(club->GetSpendableBalance(), 0);
}

// The status is worked out from three times alone, so this test needs no game.
TEST(WindowStatusTest, ClosedOpenAndClosing)
{
    const uint32_t start = 1000000;
    const uint32_t end = start + 90 * kDay;
    struct Case
    {
        uint32_t start;
        uint32_t end;
        uint32_t now;
        int32_t status;
    };
    // Status 1 is closed and 3 is open; 4, 5 and 6 count down from 30 days, 7 days and one day
    // before the end. Both ends belong to the window: now == start gives 3 and now == end still
    // gives 6. A window whose end lies before its start stays shut, even at a time between the
    // two.
    const Case cases[] = {
        {start, end, start - 1, 1},           {start, end, end + 1, 1},
        {end, start, start + 5, 1},           {start, end, start, 3},
        {start, end, end - 30 * kDay - 1, 3}, {start, end, end - 30 * kDay, 4},
        {start, end, end - 7 * kDay - 1, 4},  {start, end, end - 7 * kDay, 5},
        {start, end, end - kDay, 6},          {start, end, end, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWindowStatus(c.start, c.end, c.now), c.status) << c.now;
}

TEST_F(ClubMoneyTest, TheClubsWindowOnItsLastDayAndTheNextOpening)
{
    cGameClock& clock = Core().clock;
    const uint32_t summerEnd = clock.GetSummerWindowEnd();
    // The steps below rely on this order of the season: summer start, summer end, January start.
    ASSERT_GT(summerEnd, clock.GetSummerWindowStart());
    ASSERT_GT(clock.GetJanuaryWindowStart(), summerEnd);

    // Twelve hours past the stored summer end. The argument 1 counts the last day as part of the
    // window, so the same moment is status 6 with 1 and closed with 0.
    clock.SetTime(summerEnd + 12 * 60);
    EXPECT_EQ(club->GetTransferWindowStatus(1), 6);
    // With 0 the summer window closed at the end of the day before, and the winter one is not open yet.
    EXPECT_EQ(club->GetTransferWindowStatus(0), 1);
    EXPECT_EQ(club->GetNextWindowOpening(), clock.GetJanuaryWindowStart());

    clock.SetTime(clock.GetSummerWindowStart() + kDay);
    EXPECT_EQ(club->GetTransferWindowStatus(0), 3);
    // While a window is open, the next opening is the present moment.
    EXPECT_EQ(club->GetNextWindowOpening(), Now());

    // Two days past the January end, so the window is over even if its last day is counted in. The
    // next opening is then this season's summer start moved on by 365 days.
    clock.SetTime(clock.GetJanuaryWindowEnd() + 2 * kDay);
    EXPECT_EQ(club->GetTransferWindowStatus(0), 1);
    EXPECT_EQ(club->GetNextWindowOpening(), clock.GetSummerWindowStart() + kYear);

    // A club without a league is never shut.
    const RecordRef league = club->GetLeagueRef();
    // The clock still stands after the January window, where the same club was closed a moment
    // ago, so the 3 comes from the missing league alone.
    club->SetLeagueRef(RecordRef(0, kKindLeague));
    EXPECT_EQ(club->GetTransferWindowStatus(0), 3);
    // The real league goes back before the window dates are read.
    club->SetLeagueRef(league);

    uint32_t dates[4] = {1, 1, 1, 1};
    const bool playable = club->GetWindowDates(dates[0], dates[1], dates[2], dates[3]);
    // The call succeeds only for a club of country 29. The second of the four dates is the end of
    // the summer window.
    EXPECT_EQ(playable, club->GetCountryRef()->index == 29);
    if (playable)
    {
        EXPECT_EQ(dates[1], summerEnd);
    }
}

TEST_F(ClubMoneyTest, TheChairmansFigures)
{
    // The amount is looked up by band, 0 to 4, and tier, counted from 1. A band of 5 or a tier of
    // 0 lies outside the table and gives 0.
    EXPECT_EQ(GetBudgetAmount(0, 1), 250000);
    EXPECT_EQ(GetBudgetAmount(4, 1), 20000000);
    EXPECT_EQ(GetBudgetAmount(3, 2), 2500000);
    EXPECT_EQ(GetBudgetAmount(2, 4), 125000);
    EXPECT_EQ(GetBudgetAmount(5, 1), 0);
    EXPECT_EQ(GetBudgetAmount(1, 0), 0);

    const int32_t band = club->GetBudgetBand();
    EXPECT_GE(band, 0);
    EXPECT_LE(band, 4);
    // The transfer budget is that same table read at the club's own band and tier, and both texts
    // below come from the same band.
    EXPECT_EQ(club->GetTransferBudget(), GetBudgetAmount(band, static_cast<int32_t>(club->GetTier())));
    EXPECT_STREQ(club->GetBudgetBandText(), GetBudgetBandText(band));
    EXPECT_STREQ(club->GetInvestmentRatingText(), GetBudgetBandText(band));
    EXPECT_LT(club->GetInvestmentRating(), 100);
    EXPECT_GE(club->GetChairmanAge(), 40);
    EXPECT_LE(club->GetChairmanAge(), 79);
    // The wage follows from the club's index alone, so it stays the same on each call and lies
    // between 5,000 and 24,999. Club 1 gets 16,807 + 5,000 = 21,807; club 2 gets 33,614 % 20,000 +
    // 5,000 = 18,614.
    EXPECT_EQ(club->GetBoardWage(), club->GetIndex() * 16807u % 20000u + 5000u);

    uint32_t chairman = 0;
    // 9 is no valid band, so the check below fails if the call leaves the value untouched.
    uint32_t faceBand = 9;
    EXPECT_TRUE(club->GetBoardFaceFacts(chairman, faceBand));
    EXPECT_EQ(faceBand, static_cast<uint32_t>(band));

    // Ratings of 0 to 100 fall into bands 1 to 6, and a value outside that range gives 0. The step
    // from 30 to 31 moves from band 1 to 2, and 100 is still in band 6.
    const int32_t bands[][2] = {{-1, 0}, {0, 1},  {30, 1}, {31, 2},  {46, 3},
                                {61, 4}, {76, 5}, {91, 6}, {100, 6}, {101, 0}};
    for (const auto& b : bands)
        EXPECT_EQ(RatingToBand(b[0]), b[1]) << b[0];
}

TEST_F(ClubMoneyTest, WageBoundsLevelsAndTheManagersContract)
{
    // Both bounds rise with the club's rating: from 25,000 and 35,000 at 0 to 500,000 and
    // 5,000,000 at 200. At 60 the floor is 180,000, the base of the offers worked out below.
    club->SetRatingByte(0);
    EXPECT_EQ(club->GetWageFloor(), 25000);
    EXPECT_EQ(club->GetWageCeiling(), 35000);
    club->SetRatingByte(200);
    EXPECT_EQ(club->GetWageFloor(), 500000);
    EXPECT_EQ(club->GetWageCeiling(), 5000000);
    club->SetRatingByte(60);
    EXPECT_EQ(club->GetWageFloor(), 180000);
    // The level compares a rating with the club's 60. Up to 15 either way is 3, so 45 and 75 both
    // give 3; up to 45 away is 2 below and 4 above, so 15 gives 2 and 105 gives 4. Beyond that
    // come 1 and 5.
    const int32_t levels[][2] = {{14, 1}, {15, 2}, {44, 2}, {45, 3}, {75, 3}, {76, 4}, {105, 4}, {106, 5}};
    for (const auto& l : levels)
        EXPECT_EQ(club->GetLevelDifference(l[0]), l[1]) << l[0];

    const RecordRef managerRef = club->Personnel().GetManagerRef();
    cManager* manager = managerRef.IsManager() ? managerRef.GetManager() : nullptr;
    ASSERT_NE(manager, nullptr);
    // Job security 80 at a club rated 60: 180,000 x 80 / 60 = 240,000 for four years.
    manager->SetJobSecurity(80);
    cUserContract offer;
    club->MakeContractOffer(offer, managerRef);
    EXPECT_EQ(offer.wage, 240000);
    // Dividing and multiplying by a day cuts the time of day off, so the contract ends at the
    // start of a day.
    EXPECT_EQ(offer.expiry, (Now() + 4 * kYear) / kDay * kDay);
    EXPECT_EQ(offer.person, managerRef);
    EXPECT_EQ(offer.club, club->GetRef());
    EXPECT_EQ(club->GetManagerWageOffer(managerRef), 240000);

    // A club of rating 0 offers at least 50,000, above its ceiling; the cap holds at the top.
    club->SetRatingByte(0);
    manager->SetJobSecurity(1);
    EXPECT_EQ(club->GetManagerWageOffer(managerRef), 50000);
    club->SetRatingByte(60);
    manager->SetJobSecurity(110);
    // 180,000 x 110 / 60 = 330,000, which is under the ceiling and so is not cut.
    EXPECT_EQ(club->GetManagerWageOffer(managerRef), 330000);
    // 30,000 x 110 / 10 is cut to the ceiling of a club rated 10, even below 50,000.
    club->SetRatingByte(10);
    EXPECT_EQ(club->GetManagerWageOffer(managerRef), 45000);
    club->SetRatingByte(5);
    manager->SetJobSecurity(-10);
    EXPECT_EQ(club->GetManagerWageOffer(managerRef), 50000) << "negative security counts as 0";
    // A reference to no manager gets no offer.
    EXPECT_EQ(club->GetManagerWageOffer(RecordRef()), 0);
}

TEST_F(ClubMoneyTest, JudgingAManagersCounterDemand)
{
    cUserContract offer;
    offer.wage = 100000;
    offer.expiry = Now() + 3 * kYear;
    offer.clauses[0] = offer.clauses[1] = offer.clauses[2] = 10000;
    // Builds a counter-demand from a copy of the offer. The offer is captured by reference, so a
    // later change to it, as to its third clause below, reaches the following calls too.
    auto counter = [&](int32_t wage, uint32_t years, int32_t c1, int32_t c2, int32_t c3)
    {
        cUserContract c = offer;
        c.wage = wage;
        c.expiry = Now() + years * kYear;
        c.clauses[0] = c1;
        c.clauses[1] = c2;
        c.clauses[2] = c3;
        return club->JudgeContractCounter(offer, c);
    };
    club->SetTier(2);
    EXPECT_EQ(counter(100000, 3, 10000, 10000, 10000), 1) << "the offer itself compares at 100";
    // From here one term at a time is raised, so each code names the demand that went too far: 2
    // the wage, 7 the length, and 4, 5 and 6 the first, second and third clause.
    EXPECT_EQ(counter(200000, 3, 10000, 10000, 10000), 2);
    EXPECT_EQ(counter(100000, 9, 10000, 10000, 10000), 7);
    // With everything raised the answer is 9. The clauses come to 270,000 against a wage of
    // 600,000, or 45 %, so the 70 % rule tested next is not what decides here.
    EXPECT_EQ(counter(600000, 9, 90000, 90000, 90000), 9);
    // Three clauses of 30,000 are 90 % of the wage of 100,000. With only one raised they come to
    // 50,000, or 50 %, and the single clause is named instead.
    EXPECT_EQ(counter(100000, 3, 30000, 30000, 30000), 8) << "clauses above 70 % of the wage";
    EXPECT_EQ(counter(100000, 3, 10000, 30000, 10000), 5);
    EXPECT_EQ(counter(100000, 3, 10000, 10000, 30000), 6);
    EXPECT_EQ(counter(100000, 3, 30000, 10000, 10000), 4);
    // In tier 1 the same demand on the first clause is answered with 3 instead of 4.
    club->SetTier(1);
    EXPECT_EQ(counter(100000, 3, 30000, 10000, 10000), 3);
    offer.clauses[2] = 0;
    EXPECT_EQ(counter(100000, 3, 10000, 10000, 25000), 6) << "a clause the club never offered";
}

TEST_F(ClubMoneyTest, ABidTheSellerCannotTakeOrThatFallsShort)
{
    cPlayer* player = club->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(player, nullptr);
    // Clears the four bits from bit 15 up, so that a recent move does not decide the first answer.
    player->Fields().seedWord &= ~(0xFu << 15);
    cTransferOffer bid;
    bid.SetPlayer(player->GetRef());
    bid.SetClub(other->GetRef());
    // Naming the player also recorded his present club as the seller, although the test never set
    // it.
    ASSERT_EQ(bid.GetPlayerClub(), club->GetRef());
    EXPECT_EQ(EvaluateTransferBid(bid), 7) << "no fee falls far short";

    // The bid still has no fee, yet the answer changes from 7 to 10: the recent move is judged
    // before the money. The 11s below show the same for the checks on his club and his loan.
    player->Fields().seedWord |= 4u << 15;
    EXPECT_EQ(EvaluateTransferBid(bid), 10) << "he has only just moved";
    player->Fields().seedWord &= ~(0xFu << 15);

    bid.SetPlayerClub(other->GetRef());
    EXPECT_EQ(EvaluateTransferBid(bid), 11) << "he is no longer at the club the bid was made to";
    bid.SetPlayerClub(club->GetRef());
    player->Fields().loanClub = other->GetIndex();
    EXPECT_EQ(EvaluateTransferBid(bid), 11) << "he is on loan";
    player->Fields().loanClub = 0;
}

TEST_F(ClubMoneyTest, LoanSlotsAndTheRingOfRecentReferences)
{
    for (int32_t i = 0; i < cClub::kLoanSlotCount; ++i)
        club->SetLoanSlot(i, RecordRef());
    const RecordRef first(101, kKindPlayer);
    club->AddLoanSlot(first);
    club->AddLoanSlot(first);
    EXPECT_EQ(club->GetLoanSlot(0), first);
    EXPECT_FALSE(club->GetLoanSlot(1).IsSet()) << "one slot per player";
    // Players 102 to 108 take slots 1 to 7 behind player 101, which fills all eight.
    for (uint16_t i = 1; i < cClub::kLoanSlotCount; ++i)
        club->AddLoanSlot(RecordRef(static_cast<uint16_t>(101 + i), kKindPlayer));
    club->AddLoanSlot(RecordRef(200, kKindPlayer));
    EXPECT_EQ(club->GetLoanSlot(7), RecordRef(108, kKindPlayer)) << "a ninth finds no slot";

    const cPlayer* candidate = other->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(candidate, nullptr);
    ASSERT_LT(club->Personnel().CountLoanedIn(false), 2);
    // Between this call and the one that returns 1 for the same candidate only a slot is freed, so
    // -3 is the answer to full slots.
    EXPECT_EQ(club->CanTakeOnLoan(candidate->GetRef()), -3);
    EXPECT_EQ(club->CanTakeOnLoan(first), 1) << "a player who holds a slot keeps it";
    club->RemoveLoanSlot(first);
    // The freed slot stays empty; the later ones do not move up.
    EXPECT_FALSE(club->GetLoanSlot(0).IsSet());
    EXPECT_EQ(club->CanTakeOnLoan(candidate->GetRef()), 1);

    // Empties the ring through its own contents, since a reference is removed by value and not by
    // position.
    for (int32_t i = 0; i < cClub::kRecentRefCount; ++i)
        club->RemoveRecentRef(club->GetRecentRef(i));
    for (uint16_t i = 1; i <= 8; ++i)
        club->AddRecentRef(RecordRef(i, kKindPlayer));
    const uint16_t cursor = club->GetRecentCursor();
    club->AddRecentRef(RecordRef(3, kKindPlayer));
    EXPECT_EQ(club->GetRecentCursor(), cursor) << "a reference already present changes nothing";
    // The ring is full, so the new reference overwrites the one at the cursor, and the cursor
    // moves on by one, from 7 back to 0.
    club->AddRecentRef(RecordRef(9, kKindPlayer));
    EXPECT_EQ(club->GetRecentRef(cursor % 8), RecordRef(9, kKindPlayer));
    EXPECT_EQ(club->GetRecentCursor(), (cursor + 1) % 8);
    EXPECT_TRUE(club->HasRecentRef(RecordRef(9, kKindPlayer)));
    // This leaves a hole one place behind the cursor, and the next reference goes there instead of
    // to the cursor's own place.
    club->RemoveRecentRef(RecordRef(9, kKindPlayer));
    EXPECT_FALSE(club->HasRecentRef(RecordRef(9, kKindPlayer)));
    club->AddRecentRef(RecordRef(10, kKindPlayer));
    EXPECT_EQ(club->GetRecentRef(cursor % 8), RecordRef(10, kKindPlayer)) << "the empty slot is filled first";
}

TEST_F(ClubMoneyTest, AComputerClubWantsAStrongerPlayerWhoFitsItsTactic)
{
    cPlayer* player = other->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(player, nullptr);
    const cTactic* tactic = club->GetTacticSlot();
    const RecordRef managerRef = club->Personnel().GetManagerRef();
    // A club's manager brings his own tactic, which goes before the one in the club's slot. The
    // player must fit the tactic the club really uses.
    if (const cManager* manager = managerRef.IsManager() ? managerRef.GetManager() : nullptr)
        tactic = Core().tactics.GetSlot(manager->GetTacticRef().index);
    ASSERT_NE(tactic, nullptr);
    // He gets the position of one place in that tactic, so his position cannot be the reason for a
    // refusal.
    player->SetPosition(static_cast<PlayerPosition>(tactic->Place(1).code));
    player->SetDevelopmentFactor(255);
    player->SetPeakAbility(90);
    player->Fields().squadStatus = cPlayer::kStatusSquad;
    player->Fields().seedWord &= ~(3u << 27); // attitude 0: his club's rating against the buyer's
    player->Fields().valuation = -1;
    player->SetContractEnd(Now() + 2 * kYear);
    other->SetRatingByte(30);
    club->SetRatingByte(60);
    club->SetBankBalance(500000000);
    // A player unlikely to join would be passed over for that reason, and the counts below would
    // then prove nothing.
    ASSERT_GE(GetJoinChance(player, club, 0), 50);

    int32_t yes = 0;
    // One look proves little, because some are passed over by chance. If a third are, twelve
    // agreements in a row have a chance of (2/3)^12, about 0.8 %.
    for (int32_t i = 0; i < 12; ++i)
        yes += club->WantsPlayer(player->GetRef()) ? 1 : 0;
    EXPECT_GT(yes, 0);
    EXPECT_LT(yes, 12) << "a third of the looks pass him by";

    club->SetBankBalance(1000);
    // Asked six times, since a single refusal might be only the chance pass.
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_FALSE(club->WantsPlayer(player->GetRef())) << "he is beyond the club's money";
    // The money comes back first, so that the club's rating of 95 against his peak of 90 is the
    // only reason left to refuse.
    club->SetBankBalance(500000000);
    club->SetRatingByte(95);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_FALSE(club->WantsPlayer(player->GetRef())) << "he is no better than the club";
}
} // namespace
