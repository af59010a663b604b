/*
 * Drives player loans through the game's cLoanList: the spell itself, the decisions of owner and
 * player, the table of slots and keys, the save chunk, and the computer clubs' search. The fixture
 * empties the list and picks a player, his owner and a borrower; Add stores a request and returns
 * the entry in the list. Tests then step an entry directly with Process or Resolve, or run the
 * whole list with DailyPass. Time moves when a test sets the clock, so the clock has to be set
 * before the step that depends on it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/loans.h"
#include "game/clubs/squad_review.h"
#include "game/competitions/player_season_stats.h"
#include "game/people/player.h"
#include "game/world/save_stream.h"
#include "market_support.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"

using namespace market;

namespace
{
using State = cLoanOffer::eState;

void SetAttitude(cPlayer& player, uint32_t attitude)
{
    // Clears bits 27 and 28 and puts the two low bits of the attitude there, leaving the rest of
    // the seed word as it was. Attitude 2 sets bit 28 alone, and 4 would be stored as 0.
    player.Fields().seedWord = (player.Fields().seedWord & ~(3u << 27)) | (attitude & 3) << 27;
}

uint32_t Attitude(const cPlayer& player)
{
    return (player.Fields().seedWord >> 27) & 3;
}

bool HoldsLoanSlot(const cClub& club, const RecordRef& player)
{
    // Looks through all slots, as the player may sit in any of them.
    for (int32_t i = 0; i < cClub::kLoanSlotCount; ++i)
        if (club.GetLoanSlot(i) == player) return true;
    return false;
}

uint32_t Minutes(int year, int month, int day)
{
    // The clock, deadlines and timers count in minutes, so a day is 1440.
    return cDateTime(year, month, day).GetMinutes();
}

// A game seed whose next draw modulo 100 is the value.
uint32_t SeedDrawing(uint32_t value)
{
    // Starts at 1 because a Park-Miller generator stays at 0 once its seed is 0. The value has to
    // be below 100; no remainder matches a larger one and the search would not end.
    for (uint32_t seed = 1;; ++seed)
        if (ParkMillerStep(seed) % 100 == value) return seed;
}

class LoanListTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        // Loans the test game already holds would upset the counts and the slot numbers.
        list().Clear();
        // Ability stays below 80 because the player's own answer treats a star differently, as a
        // later test shows.
        player = FindPlayer([](const cPlayer& p) { return !p.IsInjured() && !p.IsOnLoan() && p.GetAbility() < 80; });
        ASSERT_NE(player, nullptr);
        owner = player->GetClub();
        borrower = OtherClub({owner});
        ASSERT_NE(borrower, nullptr);
    }

    cLoanList& list() { return Core().loans; }
    uint32_t Now() { return Core().clock.GetTime(); }

    // The borrower's request for the player (or another), stored with the given state and terms.
    cLoanOffer* Add(uint32_t state = State::kNew, uint32_t length = cLoanOffer::kShort, cPlayer* who = nullptr,
                    cClub* by = nullptr)
    {
        // Null stands for the fixture's player or borrower.
        who = who ? who : player;
        by = by ? by : borrower;
        cLoanOffer entry(who->GetRef(), by->GetRef());
        entry.SetLengthKind(length);
        entry.SetState(state);
        if (list().AddEntry(entry, true) == 0) return nullptr;
        // AddEntry returns a count and not the stored entry, so it is looked up by player and
        // borrower. Several entries with the same pair give the first one in list order, which
        // need not be the one just added.
        for (cLoanOffer* e = list().First(); e; e = list().Next(e))
            if (e->GetPlayer() == who->GetRef() && e->GetBorrower() == by->GetRef()) return e;
        return nullptr;
    }

    void DailyPass()
    {
        // Sets the new-day flag for the pass but leaves the time alone; a test that needs days to
        // go by moves the clock itself.
        Core().clock.SetFlags(cGameClock::kNewDay);
        list().DailyUpdate(nullptr);
    }

    cPlayer* player = nullptr;
    cClub* owner = nullptr;
    cClub* borrower = nullptr;
};
} // namespace

// --- The spell

TEST_F(LoanListTest, ALoanRunsItsLengthButEndsByTheFourthOfJune)
{
    struct Case
    {
        uint32_t start;
        uint32_t length;
        uint32_t end;
    };
    // A short spell lasts 31 days here and a medium one 93: 1 March plus 93 days is 2 June. From
    // 15 March the same length would reach 16 June, so it is cut to 4 June. A long loan begun on 2
    // June is not cut to two days but ends on 4 June of the next year.
    const Case cases[] = {
        {Minutes(2009, 3, 1), cLoanOffer::kMedium, Minutes(2009, 6, 2)},
        {Minutes(2009, 3, 15), cLoanOffer::kMedium, Minutes(2009, 6, 4)},
        {Minutes(2008, 8, 10), cLoanOffer::kShort, Minutes(2008, 9, 10)},
        {Minutes(2009, 6, 2), cLoanOffer::kLong, Minutes(2010, 6, 4)},
    };
    for (const Case& c : cases)
    {
        // The cases share one player, so each must leave him back home with his owner before the
        // next begins.
        list().Clear();
        // The end of the spell is counted from the clock, so the start date is set before the
        // entry is processed.
        Core().clock.SetTime(c.start);
        cLoanOffer* entry = Add(State::kStarts, c.length);
        ASSERT_NE(entry, nullptr);
        // Put him in a set piece slot beforehand, so that the check below sees the start of the
        // loan empty it.
        owner->SetSetPieceSlot(6, player->GetRef());
        EXPECT_EQ(entry->Process(cLoanOffer::kAnyStep), cLoanOffer::kGoOn);
        ASSERT_EQ(entry->GetState(), static_cast<uint32_t>(State::kOnLoan));
        EXPECT_EQ(entry->GetDeadline(), c.end) << c.start;

        // He plays for the borrower and still belongs to the owner.
        EXPECT_TRUE(player->IsAtClub(borrower->GetRef()));
        // The qualified call asks the cPerson part, which keeps naming the owner during the loan,
        // while IsAtClub answers for the club he plays for.
        EXPECT_EQ(player->cPerson::GetClubRef(), owner->GetRef());
        EXPECT_EQ(player->GetSquadStatus() & cPlayer::kStatusOnLoan, cPlayer::kStatusOnLoan);
        EXPECT_TRUE(borrower->Personnel().GetSquad().Contains(player->GetRef()));
        EXPECT_FALSE(owner->Personnel().GetSquad().Contains(player->GetRef()));
        EXPECT_EQ(list().CountClubLoans(borrower->GetRef(), false, false), 1);
        // The first flag picks the side: false counts loans by borrower, true by owner.
        EXPECT_EQ(list().CountClubLoans(owner->GetRef(), true, false), 1);
        EXPECT_TRUE(HoldsLoanSlot(*borrower, player->GetRef()));
        // The owner's set pieces no longer name him.
        EXPECT_FALSE(owner->GetSetPieceSlot(6).IsSet());

        // Not before its end; at its end he goes home, and the borrower's loan slot is free again.
        Core().clock.SetTime(c.end - 1);
        // One minute early even a settling step leaves the loan running; at the exact minute of
        // the deadline it is over.
        EXPECT_EQ(entry->Process(cLoanOffer::kSettle), cLoanOffer::kRunning);
        Core().clock.SetTime(c.end);
        EXPECT_EQ(entry->Process(cLoanOffer::kAnyStep), cLoanOffer::kOver);
        EXPECT_FALSE(player->IsOnLoan());
        EXPECT_EQ(player->GetClubRef(), owner->GetRef());
        // The whole status is compared here, not just one bit, so no trace of the loan may remain.
        EXPECT_EQ(player->GetSquadStatus(), cPlayer::kStatusSquad);
        EXPECT_TRUE(owner->Personnel().GetSquad().Contains(player->GetRef()));
        EXPECT_FALSE(borrower->Personnel().GetSquad().Contains(player->GetRef()));
        EXPECT_FALSE(HoldsLoanSlot(*borrower, player->GetRef()));
        EXPECT_EQ(list().CountClubLoans(borrower->GetRef(), false, false), 0);
        // A second step cannot bring him home twice.
        EXPECT_EQ(entry->Process(cLoanOffer::kAnyStep), cLoanOffer::kOver);
    }
    // One post for each of the four spells; the extra step after each return adds none.
    EXPECT_EQ(CountPosts(218), 4);
}

// A spell keeps the season's figures of the competitions both clubs play in, both ways, and a saved game
// loads with the figures of a player on loan as they were.
TEST_F(LoanListTest, TheSeasonFiguresFollowTheSpellAndSurviveASaveGame)
{
    // A lender with a club of its league and one of another league to borrow from it.
    cClub* sameLeague = nullptr;
    cClub* otherLeague = nullptr;
    for (cClub& lender : Core().clubs)
    {
        sameLeague = otherLeague = nullptr;
        // The lender needs a league to compare with and at least one player, since the first of
        // his squad is taken below.
        if (!lender.GetLeagueRef().IsSet() || lender.Personnel().GetSquad().GetLength() == 0) continue;
        for (cClub& c : Core().clubs)
        {
            if (&c == &lender || c.IsHumanManaged() || !c.IsActive() || !c.GetLeagueRef().IsSet()) continue;
            // The reference binds to one of the two pointers, so the next line fills the right one
            // with the first club that fits. Both are reset for each lender, so a half-found pair
            // is not carried over.
            cClub*& pick = c.GetLeagueRef() == lender.GetLeagueRef() ? sameLeague : otherLeague;
            if (!pick) pick = &c;
        }
        owner = &lender;
        if (sameLeague && otherLeague) break;
    }
    ASSERT_TRUE(sameLeague && otherLeague);
    player = owner->Personnel().GetSquad().Get(0).GetPlayer();
    ASSERT_NE(player, nullptr);
    const auto goals = [&] { return player->SeasonStats().GetGoals(RecordRef(), kStatsLeague); };
    const auto score = [&](uint32_t n)
    {
        SeasonMatchFigures figures;
        figures.minutes = 90;
        figures.goals = n;
        player->SeasonStats().AddMatchFigures(kStatsLeague, figures);
    };
    // Starts a short loan to the given club, from the same date each time. It returns a value, so
    // it uses EXPECT and an if where a test body would use ASSERT, which needs a void function.
    const auto spell = [&](cClub* by)
    {
        Core().clock.SetTime(Minutes(2008, 9, 1));
        cLoanOffer* entry = Add(State::kStarts, cLoanOffer::kShort, player, by);
        EXPECT_NE(entry, nullptr);
        if (entry)
        {
            EXPECT_EQ(entry->Process(cLoanOffer::kAnyStep), cLoanOffer::kGoOn);
        }
        EXPECT_TRUE(player->IsAtClub(by->GetRef()));
        return entry;
    };

    // Two goals at home, still 2 on arrival in the same league, one more there, and 3 on his
    // return: one league, one running total.
    score(2);
    cLoanOffer* entry = spell(sameLeague);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(goals(), 2);
    score(1);
    Core().clock.SetTime(entry->GetDeadline());
    EXPECT_EQ(entry->Process(cLoanOffer::kAnyStep), cLoanOffer::kOver);
    EXPECT_EQ(goals(), 3);

    // Away in another league his league figures start again, and are his own there.
    list().Clear();
    ASSERT_NE(spell(otherLeague), nullptr);
    EXPECT_EQ(goals(), 0);
    score(4);
    // Kept as references because loading rebuilds the world; the player is looked up anew and the
    // old pointers are not used after the load.
    const RecordRef ref = player->GetRef(), away = otherLeague->GetRef();
    const std::filesystem::path file = FreshTestFolder() / "SLOT.SAV";
    ASSERT_EQ(game.Runner().SaveGame(file.string()), 0);
    ASSERT_EQ(game.Runner().LoadGame(TOLVANE_SAMPLE_ROOT, file.string()), 0);
    cPlayer* loaded = ref.GetPlayer();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsAtClub(away));
    // The four goals scored away come back, not the 3 of his home league nor a sum of both.
    EXPECT_EQ(loaded->SeasonStats().GetGoals(RecordRef(), kStatsLeague), 4);
}

TEST_F(LoanListTest, AComputerLoanGoesFromTheRequestToTheSpellDayByDay)
{
    // Loan-listed, short, with the richest share: the owner and the player cannot say no.
    player->Fields().squadStatus = 0x0100;
    cLoanOffer* entry = Add(State::kNew, cLoanOffer::kShort);
    ASSERT_NE(entry, nullptr);
    entry->SetWageShare(50);
    entry->SetTalksLeft(3);
    // The key finds the entry again after each pass.
    const RecordRef key = entry->GetKey();
    cLoanOffer* rival = Add(State::kNew, cLoanOffer::kShort, player, OtherClub({owner, borrower}));
    ASSERT_NE(rival, nullptr);
    rival->SetState(State::kAskedOwner);
    // Fifty days, well beyond the six that the loop runs, so the rival's own wait does not run out
    // first.
    rival->SetTimer(50 * 1440);

    std::vector<uint32_t> states;
    for (int32_t day = 0; day < 6 && list().FindByKey(key); ++day)
    {
        Core().clock.SetTime(Now() + 1440);
        DailyPass();
        states.push_back(list().FindByKey(key)->GetState());
    }
    // One state after each daily pass: the loan starts on the fourth day and holds for the last
    // two, as a short spell of 31 days outlasts the loop.
    const std::vector<uint32_t> expected = {State::kMoneyAndRoom, State::kAskedPlayer, State::kMedical,
                                            State::kOnLoan, State::kOnLoan, State::kOnLoan};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(player->IsAtClub(borrower->GetRef()));
    // Once the player said yes, the other club's request ended.
    EXPECT_EQ(rival->GetState(), static_cast<uint32_t>(State::kEnded));
}

TEST_F(LoanListTest, AClosedWindowSettlesPendingEntriesExceptInLeaguesTwoToFour)
{
    // The date matters: the search below needs a club whose window status is 1 in mid-October.
    Core().clock.SetTime(Minutes(2008, 10, 15));
    cClub* shut = nullptr;
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !shut; ++i)
        if (cClub* c = Core().clubs.Get(i); c && c != owner && c->GetTransferWindowStatus(0) == 1) shut = c;
    ASSERT_NE(shut, nullptr);
    player->Fields().squadStatus = 0x0100;
    cLoanOffer* settled = Add(State::kAskedOwner, cLoanOffer::kShort, player, shut);
    ASSERT_NE(settled, nullptr);
    settled->SetDeadline(Now() + 5000); // the deadline does not hold a settling back
    cClub* third = OtherClub({owner, shut});
    // The league is set by hand to id 3, one of those the closed window spares.
    third->SetLeagueRef(RecordRef(3, kKindLeague));
    cLoanOffer* kept = Add(State::kAskedOwner, cLoanOffer::kShort, player, third);
    ASSERT_NE(kept, nullptr);
    // With a loan-listed player and this share the owner says yes, so the kept entry can be seen
    // to move on.
    kept->SetWageShare(50);
    const RecordRef keptKey = kept->GetKey();

    DailyPass();
    // A single pass removes the first entry and takes the other one step further, which shows that
    // the kept entry is not merely left alone.
    EXPECT_EQ(list().Count(), 1);
    ASSERT_NE(list().FindByKey(keptKey), nullptr);
    EXPECT_EQ(list().FindByKey(keptKey)->GetState(), static_cast<uint32_t>(State::kMoneyAndRoom));
}

TEST_F(LoanListTest, SettlingAHumanManagersEntryAsksHimOnceAndLetsItGo)
{
    // The borrower has to be managed by a human before the entry is resolved, or there is nobody
    // to ask.
    ASSERT_EQ(game.JoinAsManager(borrower->GetRef().index), 0);
    cLoanOffer* entry = Add(State::kAskedPlayer);
    ASSERT_NE(entry, nullptr);
    entry->SetHumanBorrower(true);
    EXPECT_EQ(entry->Resolve(owner, borrower), cLoanOffer::kSettledWithUser);
    EXPECT_EQ(entry->GetState(), static_cast<uint32_t>(State::kWaitingForUser));
    // He gets 14 days: 14 times 1440 is 20160 minutes.
    EXPECT_EQ(entry->GetDeadline(), Now() + 20160);
    // Settling again while he has yet to answer gives the same result and posts no second message.
    EXPECT_EQ(entry->Resolve(owner, borrower), cLoanOffer::kSettledWithUser);
    EXPECT_EQ(CountPosts(670), 1);

    // Between computer clubs the entry simply ends.
    entry->SetHumanBorrower(false);
    // The same entry, still waiting for the user, now ends because the flag is off and neither
    // club passed in is his.
    EXPECT_EQ(entry->Resolve(owner, OtherClub({owner, borrower})), cLoanOffer::kOver);
    EXPECT_EQ(entry->GetState(), static_cast<uint32_t>(State::kEnded));
}

TEST_F(LoanListTest, ARequestEndsAtOnceForAPlayerAlreadyOnLoanOrWithoutAClubToLendHim)
{
    cLoanOffer* entry = Add();
    ASSERT_NE(entry, nullptr);
    player->Fields().squadStatus = cPlayer::kStatusOnLoan;
    // Process is called directly here, without DailyPass, so the test sets the new-day flag
    // itself.
    Core().clock.SetFlags(cGameClock::kNewDay);
    entry->Process(cLoanOffer::kDaily);
    EXPECT_EQ(entry->GetState(), static_cast<uint32_t>(State::kEnded));

    player->Fields().squadStatus = cPlayer::kStatusSquad;
    // The owner asks for his own player, so there is no other club to lend him.
    cLoanOffer* own = Add(State::kNew, cLoanOffer::kShort, player, owner);
    ASSERT_NE(own, nullptr);
    own->Process(cLoanOffer::kDaily);
    EXPECT_EQ(own->GetState(), static_cast<uint32_t>(State::kEnded));
}

// --- Decisions

TEST_F(LoanListTest, TheOwnerOfAComputerLoanDecidesByLengthListingAndShare)
{
    struct Case
    {
        uint16_t status;
        uint32_t attitude;
        uint32_t length;
        uint32_t share;
        int32_t chance; // -1: no without a draw
    };
    // The chance is a percentage, and the draw must be below it: with 46 a draw of 45 is a yes and
    // 46 a no. The last two cases share status 0x0001, but attitude 1 is refused without a draw
    // while attitude 2 gets 46.
    const Case cases[] = {
        {0x0100, 0, cLoanOffer::kShort, 50, 100}, {0x0010, 1, cLoanOffer::kLong, 0, 8},
        {0x0001, 2, cLoanOffer::kMedium, 20, 46}, {0x0001, 1, cLoanOffer::kShort, 50, -1},
    };
    cLoanOffer* entry = Add();
    ASSERT_NE(entry, nullptr);
    for (const Case& c : cases)
    {
        player->Fields().squadStatus = c.status;
        SetAttitude(*player, c.attitude);
        entry->SetLengthKind(c.length);
        entry->SetWageShare(c.share);
        if (c.chance < 0)
        {
            // An unchanged seed proves that no random number was used, which matters because a
            // needless draw would shift those that follow.
            const uint32_t before = GetRandomSeed();
            EXPECT_FALSE(GetLoanAcceptChance(*entry));
            EXPECT_EQ(GetRandomSeed(), before);
            continue;
        }
        // A chance of 100 has no losing draw, as the remainders stop at 99.
        if (c.chance < 100)
        {
            SetRandomSeed(SeedDrawing(static_cast<uint32_t>(c.chance)));
            EXPECT_FALSE(GetLoanAcceptChance(*entry)) << c.chance;
        }
        SetRandomSeed(SeedDrawing(static_cast<uint32_t>(c.chance - 1)));
        EXPECT_TRUE(GetLoanAcceptChance(*entry)) << c.chance;
    }
}

TEST_F(LoanListTest, TheOwnersQuickAnswerToAHumanBorrowerFollowsItsTable)
{
    struct Case
    {
        uint16_t status;
        uint32_t attitude;
        int32_t answer;
    };
    // Attitude can tip the same status: 0x0010 is a yes at 2 and a no at 1. The listed status
    // 0x0100 is a yes even at 0.
    const Case cases[] = {{0x0100, 0, 1}, {0x0010, 2, 1}, {0x0001, 3, 1}, {0x0010, 1, 0},
                          {0x0002, 0, 0}, {0x0004, 1, 0}, {0x0200, 1, 1}};
    cLoanOffer* entry = Add();
    ASSERT_NE(entry, nullptr);
    for (const Case& c : cases)
    {
        player->Fields().squadStatus = c.status;
        SetAttitude(*player, c.attitude);
        // True asks for the quick answer, which is read from a table; the next test passes false
        // for the full one.
        EXPECT_EQ(list().OwnerConsidersLoan(*entry, true), c.answer) << c.status << " " << c.attitude;
    }
}

TEST_F(LoanListTest, TheOwnersFullAnswerUsesATalkAndHonoursLimitsAndParkedTerms)
{
    cLoanOffer* entry = Add(State::kNew, cLoanOffer::kMedium);
    ASSERT_NE(entry, nullptr);
    // A kind limit at the length: accepted, one talk gone; with none left the counter wraps to 7.
    entry->SetKindLimit(cLoanOffer::kMedium);
    // The count has three bits, so taking one from 0 leaves 7.
    entry->SetTalksLeft(0);
    EXPECT_EQ(list().OwnerConsidersLoan(*entry, false), 1);
    EXPECT_EQ(entry->GetTalksLeft(), 7u);

    // Listed: the owner asks 50 per cent, and a share of 0 meets it; a parked stay no longer accepts at once.
    entry->SetKindLimit(cLoanOffer::kNoLimit);
    cLoanOffer* parked = Add(State::kNew, cLoanOffer::kShort, player, OtherClub({owner, borrower}));
    ASSERT_NE(parked, nullptr);
    list().ParkEntry(*parked);
    EXPECT_EQ(list().FindParkedForPlayer(player->GetRef()), parked);
    EXPECT_EQ(list().OwnerConsidersLoan(*entry, false), 1);

    // Unlisted without a parked stay, the owner's demand is 50..100 from the player's own seed.
    list().EndParkedForPlayer(player->GetRef());
    player->Fields().squadStatus = cPlayer::kStatusSquad;
    entry->SetMayBreakOff(false);
    // Repeats the owner's own calculation, so the two must change together. The sum is cut to 31
    // bits, and a seed of 0 becomes 1 because the generator cannot leave 0. The next line turns
    // the draw into tens: a remainder of 3 gives (5 + 3) * 10 = 80.
    uint32_t seed = (static_cast<uint32_t>(player->GetRef().index) + (3u << 24) +
                     static_cast<uint32_t>(Core().GetGameSeed()) + 5354) & 0x7FFFFFFF;
    const int32_t demand = static_cast<int32_t>(5 + ParkMillerStep(seed ? seed : 1) % 6) * 10;
    entry->SetWageShare(0);
    // At a demand of exactly 50 a share of 0 is enough, as in the listed case above, so answer 4
    // is expected just for higher demands. A share of 50 then avoids that answer even at a demand
    // of 100.
    if (demand > 50)
    {
        EXPECT_EQ(list().OwnerConsidersLoan(*entry, false), 4);
    }
    entry->SetWageShare(50);
    EXPECT_NE(list().OwnerConsidersLoan(*entry, false), 4);
}

TEST_F(LoanListTest, ThePlayerRefusesWithoutTalksOrAnOwnerAndAStarWantsALongStay)
{
    cLoanOffer* entry = Add();
    ASSERT_NE(entry, nullptr);
    entry->SetTalksLeft(0);
    // Unlike the owner's count, the player's stays at 0 and does not wrap.
    EXPECT_EQ(list().PlayerConsidersLoan(*entry, false), 6);
    EXPECT_EQ(entry->GetTalksLeft(), 0u);

    entry->SetTalksLeft(2);
    entry->SetOwner(RecordRef());
    EXPECT_EQ(list().PlayerConsidersLoan(*entry, true), 4);

    cPlayer* star = FindPlayer([](const cPlayer& p) { return p.GetAbility() >= 80; });
    // Checked this late so that the two refusals above are tested even in a world without a star.
    if (!star) GTEST_SKIP() << "no player of ability 80 in the test world";
    cLoanOffer* starEntry = Add(State::kNew, cLoanOffer::kMedium, star);
    ASSERT_NE(starEntry, nullptr);
    // A borrower rated above the owner: no refusal by the gap table.
    starEntry->SetTalksLeft(3);
    borrower->SetRatingByte(99);
    star->GetClub()->SetRatingByte(10);
    // The same medium stay gets a yes from the quick answer and a 5 from the full one. Together
    // the two calls take the talks from 3 to 1.
    EXPECT_EQ(list().PlayerConsidersLoan(*starEntry, true), 1);
    EXPECT_EQ(list().PlayerConsidersLoan(*starEntry, false), 5);
    EXPECT_EQ(starEntry->GetTalksLeft(), 1u);
}

// --- The table

TEST_F(LoanListTest, KeysWrapAndSkipKeysStillHeld)
{
    list().SetNextEntryId(0xFFFE);
    cLoanOffer* last = Add();
    cLoanOffer* wrapped = Add(State::kNew, cLoanOffer::kShort, player, OtherClub({owner, borrower}));
    ASSERT_TRUE(last && wrapped);
    EXPECT_EQ(last->GetKey(), RecordRef(0xFFFE, kKindLoanOffer));
    // After 0xFFFE comes 0; the key 0xFFFF is not handed out.
    EXPECT_EQ(wrapped->GetKey(), RecordRef(0, kKindLoanOffer));
    EXPECT_EQ(list().FindByKey(wrapped->GetKeyWord()), wrapped);
    list().SetNextEntryId(0xFFFE);
    ASSERT_EQ(list().AddEntry(cLoanOffer(player->GetRef(), owner->GetRef()), false), 1);
    // 0xFFFE and 0 are both still held, so the new entry takes key 1 and the next one is 2.
    EXPECT_EQ(list().GetNextEntryId(), 2);
}

TEST_F(LoanListTest, AFullTableRefusesComputerEntriesAndLetsTheHumanManagerDisplaceOne)
{
    // The same request is stored again and again; equal player and borrower do not stop an entry
    // from taking a slot.
    for (int32_t i = 0; i < cLoanList::kSlotCount; ++i)
        ASSERT_NE(Add(State::kAskedPlayer), nullptr) << i;
    list().GetSlot(0)->SetState(State::kWaitingForUser); // never displaced
    // Slot 7 becomes the one entry at this earlier state, among others already at kAskedPlayer,
    // and it is the one that has to give way.
    list().GetSlot(7)->SetState(State::kAskedOwner);
    EXPECT_EQ(list().GetPeakCount(), 600u);
    // Returns 0 because the borrower is run by the computer; the same call for the human manager's
    // club succeeds below.
    EXPECT_EQ(list().AddEntry(cLoanOffer(player->GetRef(), borrower->GetRef()), false), 0);

    cClub* mine = OtherClub({owner, borrower});
    ASSERT_EQ(game.JoinAsManager(mine->GetRef().index), 0);
    const RecordRef displaced = list().GetSlot(7)->GetKey();
    ASSERT_EQ(list().AddEntry(cLoanOffer(player->GetRef(), mine->GetRef()), false), 1);
    EXPECT_EQ(list().GetSlot(7)->GetBorrower(), mine->GetRef());
    EXPECT_EQ(list().GetSlot(7)->GetState(), static_cast<uint32_t>(State::kNew));
    EXPECT_EQ(list().GetSlot(7)->GetDeadline(), Now() + 1);
    // The slot is reused under a new key, so the old key no longer finds anything.
    EXPECT_EQ(list().FindByKey(displaced), nullptr);
}

TEST_F(LoanListTest, ParkingKeepsOneEntryAPlayerTheShortestStay)
{
    cLoanOffer* longStay = Add(State::kNew, cLoanOffer::kLong);
    cLoanOffer* shortStay = Add(State::kNew, cLoanOffer::kShort, player, OtherClub({owner, borrower}));
    ASSERT_TRUE(longStay && shortStay);
    list().ParkEntry(*longStay);
    // Two entries are stored but one counts: a parked entry leaves the count at once.
    EXPECT_EQ(list().Count(), 1);
    list().ParkEntry(*shortStay);
    EXPECT_EQ(list().FindParkedForPlayer(player->GetRef()), shortStay);
    EXPECT_EQ(longStay->GetState(), static_cast<uint32_t>(State::kEnded));
    // Parked entries are out of the queries and the pass.
    EXPECT_EQ(list().FindByPlayer(player->GetRef()), longStay);
    // The longer stay that lost its place is back among the normal entries, marked as ended but
    // not yet removed.
    EXPECT_EQ(list().First(), longStay);
}

// --- Save game

TEST_F(LoanListTest, SavingDropsParkedEntriesAndKeepsSlotsAndTheNextKey)
{
    ScratchRoot root;
    // The keys are set out of order on purpose: 40 for the first entry, then 7 and 8, which leaves
    // 9 as the next. A load that worked out the next key from the highest one would give 41.
    list().SetNextEntryId(40);
    cLoanOffer* a = Add(State::kMedical, cLoanOffer::kMedium);
    list().SetNextEntryId(7);
    cLoanOffer* b = Add(State::kNew, cLoanOffer::kLong, player, OtherClub({owner, borrower}));
    cLoanOffer* c = Add(State::kNew, cLoanOffer::kShort, player, owner);
    ASSERT_TRUE(a && b && c);
    a->SetWageShare(30);
    a->SetTalksLeft(5);
    a->SetMayBreakOff(true);
    a->SetHumanBorrower(true);
    a->SetKindLimit(2);
    a->SetTimer(777);
    list().ParkEntry(*c);
    // A copy, because clearing the list below wipes the entry that the pointer refers to.
    const cLoanOffer saved = *a;
    const uint16_t next = list().GetNextEntryId();
    const RecordRef atSlot1 = list().GetSlot(1)->GetKey();

    ASSERT_EQ(RunSaveJob("loans.sav", true, list()), 0);
    // Emptied between saving and loading, so that what is found afterwards can come from the file
    // alone.
    list().Clear();
    ASSERT_EQ(RunSaveJob("loans.sav", false, list()), 0);
    EXPECT_EQ(list().Count(), 2);
    EXPECT_EQ(list().FindParkedForPlayer(player->GetRef()), nullptr);
    EXPECT_EQ(list().GetNextEntryId(), next); // not the one after the highest key, 41
    EXPECT_EQ(list().GetSlot(1)->GetKey(), atSlot1);
    const cLoanOffer* loaded = list().FindByKey(saved.GetKey());
    ASSERT_NE(loaded, nullptr);
    // Both buffers start as zeros, so bytes the writer does not touch compare as equal.
    uint8_t before[cLoanOffer::kSaveRecordSize] = {}, after[cLoanOffer::kSaveRecordSize] = {};
    saved.WriteSaveRecord(before);
    loaded->WriteSaveRecord(after);
    EXPECT_EQ(std::vector<uint8_t>(before, before + sizeof before), std::vector<uint8_t>(after, after + sizeof after));
    EXPECT_EQ(loaded->GetWageShare(), 30u);
    EXPECT_EQ(loaded->GetTalksLeft(), 5u);
    EXPECT_TRUE(loaded->MayBreakOff() && loaded->IsHumanBorrower());
}

TEST_F(LoanListTest, ALoadRefusesMoreEntriesThanSlots)
{
    ScratchRoot root;
    // Takes the list's place in the save job and writes a LOANS chunk with a chosen number of
    // records, more than the real list could hold.
    struct Crafted
    {
        uint16_t count;
        int32_t LoadChunk(cSaveStream&) { return 0; }
        int32_t SaveChunk(cSaveStream& stream)
        {
            if (int32_t r = stream.BeginWriteChunk("LOANS", 40, count, cSaveStream::kChunkCompressed); r != 0) return r;
            uint8_t record[40] = {};
            for (int32_t i = 0; i < count; ++i)
            {
                // One byte of the key is filled, so keys repeat after 256 records; the load of 600
                // below accepts them all the same.
                record[0] = static_cast<uint8_t>(i);
                record[2] = kKindLoanOffer;
                record[4] = 1;
                record[6] = kKindPlayer;
                if (int32_t r = stream.Write(record, sizeof record); r != 0) return r;
            }
            return 0;
        }
    };
    // One more than the 600 slots is refused as a bad chunk, while exactly 600 load in full.
    Crafted many{601};
    ASSERT_EQ(RunSaveJob("many.sav", true, many), 0);
    EXPECT_EQ(RunSaveJob("many.sav", false, list()), kSaveErrBadChunk);
    Crafted full{600};
    ASSERT_EQ(RunSaveJob("full.sav", true, full), 0);
    EXPECT_EQ(RunSaveJob("full.sav", false, list()), 0);
    EXPECT_EQ(list().Count(), 600);
}

// --- The loan search

TEST_F(LoanListTest, TheLoanSearchNeverPicksAPlayerUnwillingToMove)
{
    cClub* searcher = OtherClub({owner});
    cPlayers& players = Core().players;
    // Attitudes 0 and 1 both count as unwilling, so the search has nobody to pick, whatever the
    // ability.
    for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
        if (cPlayer* p = players.Get(i)) SetAttitude(*p, static_cast<uint32_t>(i % 2));
    AiFindLoanTarget(*searcher, 0, 1, 99);
    EXPECT_EQ(list().Count(), 0);

    // Willing players of every position and ability may be picked; whoever is, is willing.
    for (int32_t i = 1; i <= players.GetHighestIndex(); i += 2)
        if (cPlayer* p = players.Get(i)) SetAttitude(*p, 2 + static_cast<uint32_t>(i % 4 == 1));
    // Goes through the positions until one search stores a request, so exactly one entry is
    // expected.
    for (int32_t position = 1; position <= 18 && list().Count() == 0; ++position)
        AiFindLoanTarget(*searcher, position, 1, 99);
    ASSERT_EQ(list().Count(), 1);
    const cPlayer* picked = list().First()->GetPlayer().GetPlayer();
    ASSERT_NE(picked, nullptr);
    // Players with even ids are still at 0, while odd ones now have 2 or 3: id 5 gets 3 and id 7
    // gets 2. An unwilling pick would show here.
    EXPECT_GE(Attitude(*picked), 2u);
    EXPECT_FALSE(picked->IsAtClub(searcher->GetRef()));
    EXPECT_EQ(list().First()->GetBorrower(), searcher->GetRef());
}

// The squad status does not touch the transfer attitude (the seed word's bits 27-28): offering a player for
// loan, or taking him off the list, leaves him as willing or unwilling as he was.
TEST_F(LoanListTest, OfferingAPlayerForLoanLeavesHisTransferAttitudeAlone)
{
    // Both bits clear and both bits set, so a bit wrongly set shows with 0 and one wrongly cleared
    // shows with 3.
    for (const uint32_t attitude : {0u, 3u})
    {
        SetAttitude(*player, attitude);
        player->Fields().squadStatus = cPlayer::kStatusSquad;
        // The statuses follow one another without a reset, so the player goes on the list with
        // 256, which is 0x0100, and comes off it again. The attitude is checked after each step.
        for (const uint32_t status : {256u, 1u, 512u, 16u, 1u})
        {
            player->SetSquadStatus(status);
            EXPECT_EQ(Attitude(*player), attitude) << status;
        }
    }
}
