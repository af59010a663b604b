// The market's indexes against full scans: the transfer and loan lists' slots by player, kept through offers,
// entries, their ends, the daily machines and a save and load; and the squad reviews' candidate buckets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/clubs/loans.h"
#include "game/clubs/market_candidates.h"
#include "game/clubs/transfers.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "market_support.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"

using namespace market;

namespace
{
// The entries for the player in slot order, as a walk of every slot in use finds them.
template <class List, class Entry> std::vector<const Entry*> ScanForPlayer(const List& list, const RecordRef& player)
{
    std::vector<const Entry*> found;
    for (const Entry* e = list.First(); e; e = list.Next(e))
        if (e->GetPlayer() == player) found.push_back(e);
    return found;
}

template <class List, class Entry> std::vector<const Entry*> ChainForPlayer(const List& list, const RecordRef& player)
{
    std::vector<const Entry*> found;
    for (const Entry* e = list.FindNextForPlayer(player, nullptr); e; e = list.FindNextForPlayer(player, e))
        found.push_back(e);
    return found;
}

class MarketIndexTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        for (const cPlayer& p : Core().players)
            if (!p.IsBackground() && p.cPerson::GetClubRef().GetClub()) players.push_back(p.GetRef());
        for (cClub& club : Core().clubs)
            if (!club.IsHumanManaged()) clubs.push_back(club.GetRef());
        ASSERT_GT(players.size(), 100u);
        ASSERT_GT(clubs.size(), 5u);
    }

    // The candidates, caught up with the moves, leave out of `all` exactly the players whose present club is
    // the one left out.
    void ExpectLeftOutByPresentClub(cMarketCandidates& candidates, const std::vector<uint16_t>& all,
                                    const RecordRef& club, const char* when)
    {
        SCOPED_TRACE(when);
        candidates.CatchUpClubs(Core().players);
        std::vector<uint16_t> expected, kept;
        for (const uint16_t index : all)
            if (Core().players.GetPlayer(index)->cPerson::GetClubRef() != club) expected.push_back(index);
        candidates.CollectExcept(9, 0.95f, 1, 99, kept, [&](uint16_t c) { return c == club.index; });
        EXPECT_EQ(kept, expected);
    }

    // Every per-player question of both lists against the full walk, for every player of the game; answers
    // how many players hold offers.
    int32_t ExpectIndexesMatchScans(const char* when)
    {
        SCOPED_TRACE(when);
        const cTransferList& offers = Core().transfers;
        const cLoanList& loans = Core().loans;
        int32_t withOffers = 0;
        for (const RecordRef& player : players)
        {
            const auto scanned = ScanForPlayer<cTransferList, cTransferOffer>(offers, player);
            // Asked before the finds, which prune the index: a "certainly none" must be right.
            if (!scanned.empty())
            {
                EXPECT_TRUE(offers.MayHaveOfferFor(player));
            }
            if (const auto held = ScanForPlayer<cLoanList, cLoanOffer>(loans, player); !held.empty())
            {
                EXPECT_TRUE(loans.MayHaveEntryFor(player));
            }
            EXPECT_EQ((ChainForPlayer<cTransferList, cTransferOffer>(offers, player)), scanned);
            EXPECT_EQ(offers.FindByPlayer(player), scanned.empty() ? nullptr : scanned.front());
            EXPECT_EQ(offers.CountOtherOffersForPlayer(player, nullptr), static_cast<int32_t>(scanned.size()));
            // A count that stops early, leaving out the first offer.
            const int32_t others = scanned.empty() ? 0 : static_cast<int32_t>(scanned.size()) - 1;
            for (const int32_t enough : {1, 2, 5})
                EXPECT_EQ(offers.CountOtherOffersForPlayer(player, scanned.empty() ? nullptr : scanned.front(),
                                                           enough),
                          std::min(enough, others));
            for (uint32_t state = 1; state <= 16; ++state)
            {
                RecordRef club;
                for (const cTransferOffer* o : scanned)
                    if (o->GetState() == state)
                    {
                        club = o->GetClub();
                        break;
                    }
                EXPECT_EQ(offers.FindOfferingClub(player, state), club);
            }
            for (const cTransferOffer* o : scanned)
                EXPECT_EQ(offers.FindByPlayerAndClub(player, o->GetClub())->GetClub(), o->GetClub());
            withOffers += scanned.empty() ? 0 : 1;

            const auto entries = ScanForPlayer<cLoanList, cLoanOffer>(loans, player);
            EXPECT_EQ((ChainForPlayer<cLoanList, cLoanOffer>(loans, player)), entries);
            EXPECT_EQ(loans.FindByPlayer(player), entries.empty() ? nullptr : entries.front());
            for (const cLoanOffer* e : entries)
                EXPECT_EQ(loans.FindByPlayerAndClub(player, e->GetBorrower())->GetBorrower(), e->GetBorrower());
        }
        return withOffers;
    }

    // Random offers and entries, ends of every kind, and the daily machines, which complete moves and free
    // slots for others.
    void Churn(std::mt19937& draw, int32_t rounds)
    {
        cTransferList& offers = Core().transfers;
        cLoanList& loans = Core().loans;
        const auto anyPlayer = [&] { return players[draw() % players.size()]; };
        const auto anyClub = [&] { return clubs[draw() % clubs.size()]; };
        for (int32_t round = 0; round < rounds; ++round)
        {
            for (int32_t i = 0; i < 40; ++i)
            {
                // A few players draw many offers, so one player holds several slots.
                const RecordRef player = draw() % 3 == 0 ? players[draw() % 8] : anyPlayer();
                switch (draw() % 8)
                {
                case 0:
                case 1:
                case 2: offers.AddOffer(cTransferOffer(player, anyClub())); break;
                case 3: loans.AddEntry(cLoanOffer(player, anyClub()), draw() % 2 == 0); break;
                case 4: offers.DropPlayer(player); break;
                case 5: loans.CancelForPlayer(player); break;
                case 6:
                    if (cTransferOffer* o = offers.FindByPlayer(player)) o->Withdraw();
                    break;
                default:
                    if (cLoanOffer* e = loans.FindByPlayer(player)) loans.ParkEntry(*e);
                    break;
                }
            }
            offers.DailyUpdate(nullptr);
            loans.DailyUpdate(nullptr);
        }
    }

    std::vector<RecordRef> players;
    std::vector<RecordRef> clubs;
};

TEST_F(MarketIndexTest, EveryPlayerQuestionAnswersAsAFullWalkThroughChurnAndASaveAndLoad)
{
    ScratchRoot root;
    std::mt19937 draw(81);
    Churn(draw, 6);
    EXPECT_GT(ExpectIndexesMatchScans("after the churn"), 0);

    // Parked entries are out of the walk of entries in use: read every slot at the end, since handing slots
    // out by hand makes the index note them all again.
    cLoanList& loans = Core().loans;
    std::vector<const cLoanOffer*> parked;
    for (const RecordRef& player : players)
        parked.push_back(loans.FindParkedForPlayer(player));
    for (size_t i = 0; i < players.size(); ++i)
    {
        const cLoanOffer* expected = nullptr;
        for (int32_t slot = 0; slot < cLoanList::kSlotCount && !expected; ++slot)
            if (loans.GetSlot(slot)->IsParked() && loans.GetSlot(slot)->GetPlayer() == players[i])
                expected = loans.GetSlot(slot);
        EXPECT_EQ(parked[i], expected) << "player " << players[i].index;
    }

    ASSERT_EQ(RunSaveJob("market.sav", true, Core().transfers, loans), 0);
    Core().transfers.Init();
    loans.Clear();
    ExpectIndexesMatchScans("after a clear");
    ASSERT_EQ(RunSaveJob("market.sav", false, Core().transfers, loans), 0);
    EXPECT_GT(ExpectIndexesMatchScans("after the load"), 0);
    Churn(draw, 3);
    EXPECT_GT(ExpectIndexesMatchScans("after churning the loaded lists"), 0);
}

TEST_F(MarketIndexTest, ASlotChangedByHandIsFoundAfterwards)
{
    cTransferList& offers = Core().transfers;
    offers.Init();
    ASSERT_EQ(offers.AddOffer(cTransferOffer(players[0], clubs[0])), 1);
    // The offer's slot given to another player by hand, as a test fixture does.
    *offers.GetSlot(0) = cTransferOffer(players[1], clubs[1]);
    EXPECT_TRUE(offers.MayHaveOfferFor(players[1]));
    EXPECT_EQ(offers.FindByPlayer(players[0]), nullptr);
    EXPECT_EQ(offers.FindByPlayer(players[1]), offers.GetSlot(0));
}

// The buckets a squad review searches hold exactly the players a walk of the table would let through its
// position and ability tests, in table order; also when built again over a changed table (the build keeps
// its scratch from the day before).
TEST_F(MarketIndexTest, CandidateBucketsHoldWhatAWalkOfTheTableLetsThrough)
{
    cMarketCandidates candidates;
    std::vector<uint16_t> band;
    candidates.Collect(1, 0.95f, 1, 99, band);
    EXPECT_TRUE(band.empty()) << "nothing before a build";

    struct Case
    {
        int32_t position, lo, hi;
    };
    const Case cases[] = {{1, 1, 99}, {4, 40, 70}, {11, 60, 60}, {18, -5, 30}, {7, 80, 140}, {9, 70, 50},
                          {0, 1, 99}, {25, 1, 99}};
    const auto expectWalks = [&](const char* when)
    {
        SCOPED_TRACE(when);
        candidates.Build(Core().players);
        ASSERT_TRUE(candidates.IsBuilt());
        for (const Case& c : cases)
        {
            std::vector<uint16_t> expected;
            for (const cPlayer& p : Core().players)
                if (p.IsActive() && !p.IsBackground() && p.CalcAbility() >= c.lo && p.CalcAbility() <= c.hi &&
                    GetPositionCompatibility(p.GetPosition(), c.position) >= 0.95f)
                    expected.push_back(p.GetRef().index);
            candidates.Collect(c.position, 0.95f, c.lo, c.hi, band);
            EXPECT_EQ(band, expected) << "position " << c.position << ", " << c.lo << ".." << c.hi;
        }
        candidates.Clear();
        candidates.Collect(1, 0.95f, 1, 99, band);
        EXPECT_TRUE(band.empty());
    };
    expectWalks("first build");
    // A day later: some players left the market, others changed ability.
    int32_t n = 0;
    for (cPlayer& p : Core().players)
    {
        if (n % 3 == 0) p.SetActive(0);
        if (n % 3 == 1) p.SetDevelopmentFactor((n * 37) % 256);
        ++n;
    }
    expectWalks("built again over a changed table");
}

// A search may leave out the players of some clubs (sellers it knows it would turn down) by the clubs they had
// at the build; once any player's club has changed since, nobody is left out.
TEST_F(MarketIndexTest, CandidatesLeftOutByClubOnlyWhileTheClubLinksHold)
{
    cMarketCandidates candidates;
    candidates.Build(Core().players);
    std::vector<uint16_t> all, kept;
    candidates.Collect(9, 0.95f, 1, 99, all);
    ASSERT_FALSE(all.empty());
    cPlayer& moved = *Core().players.GetPlayer(all.front());
    const uint16_t leftOut = moved.cPerson::GetClubRef().index;
    const auto leaveOut = [&](uint16_t club) { return club == leftOut; };

    std::vector<uint16_t> expected;
    for (const uint16_t index : all)
        if (Core().players.GetPlayer(index)->cPerson::GetClubRef().index != leftOut) expected.push_back(index);
    ASSERT_LT(expected.size(), all.size());
    candidates.CollectExcept(9, 0.95f, 1, 99, kept, leaveOut);
    EXPECT_EQ(kept, expected);

    // Moved away and back: his club is as it was, but the buckets cannot know that.
    const RecordRef club = moved.cPerson::GetClubRef();
    moved.cPerson::SetClubRef(RecordRef());
    moved.cPerson::SetClubRef(club);
    candidates.CollectExcept(9, 0.95f, 1, 99, kept, leaveOut);
    EXPECT_EQ(kept, all);
}

// A catch-up gives the buckets every held player's present club again, whether the moves since the build are
// few (followed one by one) or more than the record of moves keeps (every club read afresh).
TEST_F(MarketIndexTest, CandidatesCatchUpWithThePlayersMoves)
{
    cMarketCandidates candidates;
    candidates.Build(Core().players);
    std::vector<uint16_t> all;
    candidates.Collect(9, 0.95f, 1, 99, all);
    ASSERT_GE(all.size(), 3u);
    cPlayer& first = *Core().players.GetPlayer(all[0]);
    cPlayer& second = *Core().players.GetPlayer(all[1]);

    const RecordRef secondClub = second.cPerson::GetClubRef();
    ASSERT_TRUE(secondClub.IsSet());
    first.cPerson::SetClubRef(secondClub);
    second.cPerson::SetClubRef(RecordRef());
    ExpectLeftOutByPresentClub(candidates, all, secondClub, "two moves");

    for (int32_t i = 0; i < 700; ++i)
        second.cPerson::SetClubRef(i % 2 ? RecordRef() : secondClub);
    first.cPerson::SetClubRef(RecordRef());
    ExpectLeftOutByPresentClub(candidates, all, secondClub, "more moves than are kept");
}

// Loans started for the given players (each to the next club of the list), run by the loan machine itself:
// he plays for the borrower and still belongs to his club. Answers the entries that reached their spell.
std::vector<cLoanOffer*> StartLoans(cGameCore& core, const std::vector<RecordRef>& who,
                                    const std::vector<RecordRef>& clubs)
{
    cLoanList& loans = core.loans;
    std::vector<cLoanOffer*> running;
    for (size_t i = 0; i < who.size(); ++i)
    {
        const cPlayer* p = who[i].GetPlayer();
        const RecordRef borrower = clubs[i % clubs.size()];
        if (!p || p->IsOnLoan() || p->cPerson::GetClubRef() == borrower) continue;
        cLoanOffer entry(who[i], borrower);
        entry.SetState(cLoanOffer::kStarts);
        if (loans.AddEntry(entry, true) == 0) continue;
        cLoanOffer* added = loans.FindByPlayerAndClub(who[i], borrower);
        if (added && added->Process(cLoanOffer::kAnyStep) == cLoanOffer::kGoOn &&
            added->GetState() == cLoanOffer::kOnLoan)
            running.push_back(added);
    }
    return running;
}

// The searches read a seller as the club that owns the player, which a loan leaves as it was: the buckets,
// caught up, leave out by that club through a loan's start and its end.
TEST_F(MarketIndexTest, CandidatesLeftOutByTheOwningClubThroughALoan)
{
    cMarketCandidates candidates;
    candidates.Build(Core().players);
    std::vector<uint16_t> all;
    candidates.Collect(9, 0.95f, 1, 99, all);
    ASSERT_GE(all.size(), 2u);
    cPlayer& lent = *Core().players.GetPlayer(all[0]);
    const RecordRef owner = lent.cPerson::GetClubRef();
    ASSERT_TRUE(owner.IsSet());
    std::vector<RecordRef> borrowers;
    for (const RecordRef& club : clubs)
        if (club != owner) borrowers.push_back(club);

    const std::vector<cLoanOffer*> running = StartLoans(Core(), {lent.GetRef()}, borrowers);
    ASSERT_EQ(running.size(), 1u);
    ASSERT_TRUE(lent.IsOnLoan());
    const RecordRef borrower = running[0]->GetBorrower();
    ASSERT_EQ(lent.GetClubRef(), borrower);
    ExpectLeftOutByPresentClub(candidates, all, owner, "on loan, by his owner");
    ExpectLeftOutByPresentClub(candidates, all, borrower, "on loan, by the borrower");

    running[0]->SetDeadline(0);
    EXPECT_EQ(running[0]->Process(cLoanOffer::kAnyStep), cLoanOffer::kOver);
    ASSERT_FALSE(lent.IsOnLoan());
    ExpectLeftOutByPresentClub(candidates, all, owner, "back from the loan");
}

// The loans each club has lent out, counted once for a run of bids, answer as the list's own count.
TEST_F(MarketIndexTest, LentOutCountsAnswerAsTheLoanListCounts)
{
    std::mt19937 draw(7);
    Churn(draw, 2);
    std::vector<RecordRef> lent;
    for (size_t i = 0; i < players.size(); i += 7)
        lent.push_back(players[i]);
    ASSERT_GT(StartLoans(Core(), lent, clubs).size(), 3u);
    cLoanList& loans = Core().loans;
    // A running loan left parked does not count, nor does one already ended.
    cLoanOffer* first = loans.First();
    while (first && first->GetState() != cLoanOffer::kOnLoan)
        first = loans.Next(first);
    ASSERT_NE(first, nullptr);
    first->SetState(cLoanOffer::kEnded);

    cLentOutCounts counts(loans);
    int32_t lenders = 0;
    for (const cClub& club : Core().clubs)
    {
        const int32_t expected = loans.CountClubLoans(club.GetRef(), true, false);
        EXPECT_EQ(counts.Of(club.GetRef()), expected) << "club " << club.GetRef().index;
        lenders += expected > 0 ? 1 : 0;
    }
    EXPECT_GT(lenders, 1);
    for (const RecordRef other : {RecordRef(), RecordRef(60000, kKindClub), players[0]})
        EXPECT_EQ(counts.Of(other), loans.CountClubLoans(other, true, false));
}

// Outside the clubs' daily pass a search walks the table itself; inside, the pass keeps one set of buckets.
TEST_F(MarketIndexTest, CandidatesExistOnlyDuringTheClubsPass)
{
    EXPECT_EQ(Core().clubs.MarketCandidates(), nullptr);
    ASSERT_EQ(game.AdvanceDays(1), 1);
    EXPECT_EQ(Core().clubs.MarketCandidates(), nullptr);
}
} // namespace
