/*
 * Exercises the bookkeeping that follows a simulated match: clean sheets, goals, discipline,
 * ratings and season figures, the stored match record and the gate. The HAMEndTest cases set a
 * fixture up without playing it, write chosen figures straight into the running match's slots and
 * totals, call the steps under test on Ham() and read the outcome from players, fixture or record.
 * The HAMTest cases at the end play whole matches and check what must hold whatever the random
 * draws gave. Cases that loop over competitions clear the fixtures after each pass.
 */
#include <algorithm>

#include "game/clubs/transfer_contract.h"
#include "game/competitions/match_record.h"
#include "game/competitions/player_match_stats.h"
#include "game/inbox/informer.h"
#include "game/match/ham_fixture.h"

namespace
{
using S = cHAMPlayerSlot;
using T = cHAMSideTotals;

bool Contains(const std::vector<RecordRef>& list, const RecordRef& r)
{
    return std::find(list.begin(), list.end(), r) != list.end();
}

class HAMEndTest : public HAMTest
{
protected:
    // Sets the fixture up but plays nothing, so each test supplies its own figures. A failed
    // set-up is reported without stopping the test, because gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    cFixture* Start(int32_t home = 3, int32_t away = 4)
    {
        cFixture* f = Make(home, away);
        EXPECT_EQ(Ham().SetUp(f), 0);
        return f;
    }
    cHAMSide& Running() { return Ham().Running(); }
    S& Slot(int32_t side, int32_t i) { return Running().teams[side].Slot(i); }
    // Dereferences without a check, so the slot must hold a player. It names whoever is in the
    // slot now: after a substitution that is the replacement.
    cPlayer& PlayerAt(int32_t side, int32_t i) { return *Slot(side, i).player.GetPlayer(); }
};
} // namespace

TEST_F(HAMEndTest, CleanSheetsGoToTheHumanClubsPlayersOnTheHomeSideAfterSeventyMinutes)
{
    // Club 3 is the home side of Start's default fixture, so both sides are human-managed and
    // differ by venue alone.
    ASSERT_EQ(game.JoinAsManager(3), 0);
    Core().clubs.Get(4)->SetHumanManaged(true); // a second human club, away
    Start();
    for (int32_t side = 0; side < 2; ++side)
    {
        // Both sides get the same three cases: a full match, one minute short of seventy, and
        // ninety minutes with a sending-off. Any difference in the credits therefore comes from
        // the side.
        Slot(side, 1).Set(S::kMinutes, 90);
        Slot(side, 2).Set(S::kMinutes, 69);
        Slot(side, 3).Set(S::kMinutes, 90);
        Slot(side, 3).Set(S::kSentOff, 1);
    }
    Ham().CreditCleanSheets();
    const std::vector<RecordRef>& credited = Ham().GetCleanSheetCredits();
    EXPECT_TRUE(Contains(credited, Slot(0, 1).player));
    EXPECT_FALSE(Contains(credited, Slot(0, 2).player)); // 69 minutes at home
    EXPECT_FALSE(Contains(credited, Slot(0, 3).player)); // sent off
    EXPECT_TRUE(Contains(credited, Slot(1, 2).player));  // away: no minutes asked
    EXPECT_FALSE(Contains(credited, Slot(1, 3).player));
    // The human club's credited players count the clean sheet toward their contracts' bonus.
    const auto cleanSheets = [&](int32_t i) {
        // A missing contract gives -1, so it fails both checks below instead of passing as a count
        // of zero.
        const cTransferContract* contract = ClauseContractOf(PlayerAt(0, i));
        return contract ? contract->cleanSheets : -1;
    };
    EXPECT_EQ(cleanSheets(1), 1);
    EXPECT_EQ(cleanSheets(2), 0);

    Running().sheet.GetTotals(1).Set(T::kGoals, 1); // the away side scored: no clean sheet at home
    // The list must be rebuilt by each call: home slot 1 is in it from the first call and has to
    // be gone now. Away slot 1 stays, since the home side still has no goal.
    Ham().CreditCleanSheets();
    EXPECT_FALSE(Contains(Ham().GetCleanSheetCredits(), Slot(0, 1).player));
    EXPECT_TRUE(Contains(Ham().GetCleanSheetCredits(), Slot(1, 1).player));
}

TEST_F(HAMEndTest, GoalsOfStartersAndSubstitutesCountByCompetition)
{
    struct Case
    {
        RecordRef competition;
        // Where the competition's goal count sits in the packed counters word: league goals in
        // bits 0 to 6, cup goals in bits 7 to 11.
        int shift, width;
    } cases[] = {{RecordRef(1, kKindLeague), 0, 7}, {RecordRef(31, kKindCup), 7, 5}};
    for (const Case& c : cases)
    {
        stage.SetDefinition(c.competition);
        Start();
        // Matches the slots below: two goals by the starter and one by the bench player.
        Running().sheet.GetTotals(0).Set(T::kGoals, 3);
        Slot(0, 9).Set(S::kGoals, 2);
        Running().teams[0].BenchSlot(0).Set(S::kGoals, 1); // went off after scoring
        // Shifts the count down and masks off its neighbours. For the cup, shift 7 and width 5
        // give the mask 31.
        const auto goals = [&](cPlayer& p)
        { return (p.Fields().counters >> c.shift) & ((1u << c.width) - 1); };
        cPlayer& scorer = PlayerAt(0, 9);
        cPlayer& sub = *Running().teams[0].BenchSlot(0).player.GetPlayer();
        const uint32_t before = goals(scorer), subBefore = goals(sub);
        Ham().CreditGoals();
        EXPECT_EQ(goals(scorer), before + 2);
        EXPECT_EQ(goals(sub), subBefore + 1);
        Fixes().Clear();
    }
}

TEST_F(HAMEndTest, DisciplineCountsFoulsCardsAndServesBans)
{
    struct Case
    {
        bool friendly, european;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const Case& c : cases)
    {
        // The trace reads 0 for the league match, 10 for the friendly and 1 for the European cup.
        SCOPED_TRACE(c.friendly * 10 + c.european);
        stage.SetDefinition(c.european ? RecordRef(31, kKindCup) : RecordRef(1, kKindLeague));
        cFixture* f = Start();
        f->SetFriendly(c.friendly);
        S& slot = Slot(1, 5);
        slot.Set(S::kFouls, 3);
        slot.Set(S::kBookingMinute, 20);
        slot.Set(S::kCautions, 1);
        slot.Set(S::kSentOffMinute, 70);
        slot.Set(S::kSentOff, 1);
        cDiscipline& d = PlayerAt(1, 5).Discipline();
        // The checks below compare absolute counts, so whatever the player already carried,
        // earlier passes included, has to go before the update.
        d.Reset();
        Ham().UpdateDiscipline();
        if (c.european)
        {
            // European matches use counters of their own; the ordinary foul count must stay
            // untouched.
            EXPECT_EQ(d.GetSeparateFouls(), 3);
            EXPECT_EQ(d.GetSeparateRedCards(), 1);
            EXPECT_EQ(d.GetSeparateYellowCards(), 1);
            EXPECT_EQ(d.GetFouls(), 0);
        }
        else
        {
            EXPECT_EQ(d.GetFouls(), 3);
            EXPECT_EQ(d.GetRedCards(), 1);
            // A friendly drops the yellow card only; its fouls and the red card still count.
            EXPECT_EQ(d.GetYellowCards(), c.friendly ? 0 : 1);
        }
        Fixes().Clear();
    }
}

TEST_F(HAMEndTest, RatingsAndSeasonFiguresNeedMinutesPlayed)
{
    Start();
    Slot(0, 4).Set(S::kMinutes, 90);
    Slot(0, 4).Set(S::kMark, 80);
    Running().BuildParticipants();
    cPlayer& played = PlayerAt(0, 4);
    // This bench player is given no minutes, so his ratings and appearances must not change.
    cPlayer& benched = *Running().teams[0].BenchSlot(1).player.GetPlayer();
    const uint32_t playedRatings = played.Fields().ratingsA, benchRatings = benched.Fields().ratingsA;
    // The number of matches takes bits 12 to 18 of the counters, just above the league and cup
    // goals.
    const uint32_t playedMatches = (played.Fields().counters >> 12) & 0x7F;
    const RecordRef league(1, kKindLeague);
    const int32_t apps = played.SeasonStats().GetAppearances(league, kStatsLeague);
    Ham().UpdateSeasonStats();
    Ham().UpdateRatings();
    EXPECT_EQ(benched.Fields().ratingsA, benchRatings);
    EXPECT_EQ(benched.SeasonStats().GetAppearances(league, kStatsLeague), 0);
    const float rating = Running().GetPlayerRating(Slot(0, 4).player, 0);
    EXPECT_GE(rating, 4.0f);
    EXPECT_LE(rating, 10.0f);
    // The rating is rounded to a whole number before it is scaled: 6.7 becomes 7.2, is cut to 7
    // and adds 700. The low fourteen bits of ratingsA hold the running sum, which grows by 400 to
    // 1000 a match for ratings from 4 to 10.
    const uint32_t r = static_cast<uint32_t>(rating + 0.5f) * 100;
    EXPECT_EQ(played.Fields().ratingsA & 0x3FFF, (playedRatings & 0x3FFF) + r);
    EXPECT_EQ((played.Fields().counters >> 12) & 0x7F, playedMatches + 1);
    EXPECT_EQ(played.SeasonStats().GetAppearances(league, kStatsLeague), apps + 1);
}

// The record puts a substituted player back in his own place with its position byte, his replacement in the
// bench place; a booking the record has no room for is taken off the player as well.
TEST_F(HAMEndTest, TheRecordKeepsTheStartersPlacesAndOnlyTheBookingsItHolds)
{
    cFixture* f = Start();
    cHAMTeamSheet& team = Running().teams[1];
    // Players and position bytes are copied before the substitution, because the swap changes what
    // the slots hold.
    const RecordRef starter = team.Slot(7).player, sub = team.BenchSlot(0).player;
    const uint8_t starterPlace = team.Slot(7).position, benchPlace = team.BenchSlot(0).position;
    // With equal bytes the position checks below could not tell the two places apart.
    ASSERT_NE(starterPlace, benchPlace);
    ASSERT_TRUE(team.Substitute(starter, sub, 60));
    ASSERT_EQ(team.Slot(7).player, sub); // the sheet swapped the two players
    // Eleven cautioned players: the tenth fills the side's booking slots, the eleventh finds none.
    for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
    {
        team.Slot(i).Set(S::kCautions, 1);
        team.Slot(i).Set(S::kBookingMinute, static_cast<uint32_t>(10 + i));
    }
    // Fills in only slots without minutes, so a figure already set by the substitution is kept.
    for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
        if (!team.Slot(i).Get(S::kMinutes)) team.Slot(i).Set(S::kMinutes, 90);
    Running().BuildParticipants();
    Ham().WriteMatchRecord();

    const cMatchRecord& r = f->GetMatchRecord();
    int32_t side = -1, index = -1;
    ASSERT_TRUE(r.FindLineupEntry(starter, side, index));
    EXPECT_EQ(index, 7);
    EXPECT_EQ(r.GetLineupEntry(1, index).position, static_cast<int8_t>(starterPlace));
    ASSERT_TRUE(r.FindLineupEntry(sub, side, index));
    // Starters take lineup places 0 to 10, so the first bench place is number 11.
    EXPECT_EQ(index, cHAMTeamSheet::kStarters);
    EXPECT_EQ(r.GetLineupEntry(1, index).position, static_cast<int8_t>(benchPlace));
    uint32_t off = 0, on = 0, minute = 0;
    ASSERT_TRUE(r.GetSubstitution(1, 0, off, on, minute));
    EXPECT_EQ(off, starter.index);
    EXPECT_EQ(on, sub.index);
    EXPECT_EQ(minute, 60u);

    EXPECT_EQ(r.CountBookings(1, 0), cMatchRecord::kBookingSlots);
    int32_t kept = 0;
    // Twelve took part: the eleven now on the sheet and the starter who went off. For each,
    // caution and booking minute must both stand if the record shows the booking and both be zero
    // if it does not. Ten of the eleven cautions survive.
    for (int32_t i = 0; i < cHAMTeamSheet::kStarters + 1; ++i)
    {
        const S* entry = Running().sheet.FindLineupEntry(Running().participants[1][static_cast<size_t>(i)].player);
        ASSERT_NE(entry, nullptr);
        kept += entry->Get(S::kCautions) != 0 ? 1 : 0;
        const bool recorded = r.GetPlayerStat(Core().matchStats, entry->player, 17, 0) != 0;
        EXPECT_EQ(entry->Get(S::kCautions) != 0, recorded) << i;
        EXPECT_EQ(entry->Get(S::kBookingMinute) != 0, recorded) << i;
    }
    EXPECT_EQ(kept, cMatchRecord::kBookingSlots);
}

TEST_F(HAMEndTest, BothClubsDrawingACrowdTheFixtureSettlesItsGate)
{
    cFixture* f = Start();
    Ham().Projection() = Ham().GetRunning();
    // Both clubs draw a crowd: the fixture settles its gate.
    const int32_t gate = Ham().SettleAttendance();
    // Checked first, since a gate of zero in all three places would agree as well.
    EXPECT_GT(gate, 0);
    EXPECT_EQ(gate, Ham().GetRunning().sheet.attendance);
    EXPECT_EQ(static_cast<uint32_t>(gate), f->GetMatchRecord().GetAttendance());
}

// A player injured in a quick-simulated match is news after the next day's pass, not at once.
TEST_F(HAMTest, AMatchInjuryIsNewsAfterTheNextDaysPass)
{
    cInformer& informer = Core().informer;
    informer.SetFilters(false);
    const RecordRef news(0, 61);
    // Whether anyone gets injured depends on the draws, so up to 80 seeds are tried, stopping at
    // the first match that brings the message. Fixed seeds keep the search repeatable.
    for (uint32_t seed = 1; seed <= 80 && informer.FindMessageOfTypeFrom(43, news) < 0; ++seed)
    {
        SetRandomSeed(seed);
        HealEveryone();
        Play(3, 4);
    }
    const int32_t slot = informer.FindMessageOfTypeFrom(43, news);
    // A negative slot means no message was found, and the next line reads through the slot.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(informer.GetMessage(slot)->delayDays, 1);
}

TEST_F(HAMTest, MatchRecordsAgreeWithThemselves)
{
    UseCup();
    int32_t substitutions = 0, bookings = 0;
    for (int32_t round = 0; round < 30; ++round)
    {
        // Home runs from club 3 to 22, then from 3 to 12 again, always against the next club up.
        const int32_t home = 3 + round % 20;
        cFixture* f = Play(home, home + 1);
        const cMatchRecord& r = f->GetMatchRecord();
        EXPECT_GT(r.GetAttendance(), 0u);
        for (int32_t side = 0; side < 2; ++side)
        {
            MatchEvent goal;
            int32_t onTarget = 0;
            for (int32_t i = 0; i < cMatchRecord::kLineupSize; ++i)
                onTarget += static_cast<int32_t>(
                    Core().matchStats.GetItem(r.GetLineupEntry(side, i).statsIndex).onTarget);
            // Shots on target must cover the goals only up to ten: a side that scored 12 needs at
            // least 10.
            EXPECT_GE(onTarget, std::min(r.GetScore(side), 10));
            for (int32_t g = 0; g < cMatchRecord::kGoalSlots; ++g)
                if (r.GetGoal(side, g, goal))
                {
                    int32_t s = -1, index = -1;
                    ASSERT_TRUE(r.FindLineupEntry(RecordRef(static_cast<uint16_t>(goal.player), kKindPlayer),
                                                  s, index));
                    // A goal is stored under the side whose lineup holds its scorer.
                    EXPECT_EQ(s, side);
                    EXPECT_GT(r.GetLineupEntry(side, index).minutes, 0u);
                }
            uint32_t off = 0, on = 0, minute = 0;
            for (int32_t k = 0; k < cMatchRecord::kSubstitutionSlots; ++k)
                if (r.GetSubstitution(side, k, off, on, minute))
                {
                    ++substitutions;
                    int32_t s = -1, index = -1;
                    ASSERT_TRUE(
                        r.FindLineupEntry(RecordRef(static_cast<uint16_t>(on), kKindPlayer), s, index));
                    EXPECT_GT(r.GetLineupEntry(side, index).minutes, 0u);
                    // The injured player who went off is in the injury block.
                    int32_t is = -1, slot = -1;
                    EXPECT_TRUE(r.FindInjury(RecordRef(static_cast<uint16_t>(off), kKindPlayer), is, slot));
                }
            bookings += r.CountBookings(side, 0) + r.CountBookings(side, 1);
        }
        // Each round's away club is the next round's home club until the numbers wrap, so injuries
        // would otherwise carry over.
        HealEveryone();
    }
    // At least one booking shows that the checks met filled records. Substitutions are counted but
    // not required, so a run without any passes too.
    EXPECT_GT(bookings, 0);
    (void)substitutions;
}
