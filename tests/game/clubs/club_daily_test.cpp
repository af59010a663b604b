// The club's daily step and season events on a small real game: a league stage whose table is set by hand
// stands for the running season of the clubs' league.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_events.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/message_types.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "league_table_support.h"
#include "support/test_game.h"

namespace
{
// A seed whose next draw of the game generator passes the test.
template <class Test> uint32_t SeedWhere(Test test)
{
    // The loop has no end of its own, so the test must accept some draw. Checking a seed uses up
    // its draw, so the caller has to set the returned seed again to get that draw next.
    for (uint32_t seed = 1;; ++seed)
    {
        SetRandomSeed(seed);
        if (test(NextRandom())) return seed;
    }
}

// The hand-made table ranks the clubs in the order of the clubs list, so clubs[i] stands in place
// i + 1. The tests choose their clubs by that rule.
class ClubSeasonTest : public HandTableTest
{
protected:
    void SetUp() override
    {
        SetUpTable(0);
        // The largest tables here take 20 clubs and some tests use clubs[19], so a smaller list
        // stops the test before any index runs past its end.
        ASSERT_GE(clubs.size(), 20u);
    }

    std::vector<int32_t> PostTypes()
    {
        std::vector<int32_t> types;
        for (const InformerPost& post : Posts())
            types.push_back(post.type);
        return types;
    }

    std::vector<ProgressorEvent> Events()
    {
        // Copies the log and then clears it, so each call returns what was recorded since the last
        // one. A call whose result is dropped serves to discard earlier events.
        std::vector<ProgressorEvent> events = Core().progressor.GetEventLog();
        Core().progressor.ClearEventLog();
        return events;
    }

    cGameDay Day(bool newWeek = false) const
    {
        cGameDay day = cGameDay::From(Core().clock);
        // Overrides what the clock says about the week, so a test decides for itself whether the
        // weekly step runs, whatever day the game stands at.
        day.newWeek = newWeek;
        return day;
    }
};

TEST_F(ClubSeasonTest, TheDailyStepRecordsTheLastLeagueMatchOnceUnlessTheClubWantsNoUpdate)
{
    MakeTable(10, 1);
    cClub& club = *clubs[3];
    const RecordRef opponent = clubs[5]->GetRef();

    club.SetDailyUpdateFlag(false);
    club.SetLastOpponent(opponent);
    EXPECT_EQ(club.DailyUpdate(Day(), false, 1), 0);
    EXPECT_EQ(club.GetLeagueHistoryCount(), 0);
    EXPECT_EQ(club.GetLastOpponent(), opponent) << "mode 1 without the flag leaves the club alone";

    // Mode 0 records the match even with the flag off. The club is clubs[3], hence position 4 in
    // the entry.
    EXPECT_EQ(club.DailyUpdate(Day(), false, 0), 0);
    ASSERT_EQ(club.GetLeagueHistoryCount(), 1);
    EXPECT_EQ(club.GetLeagueHistoryEntry(0).position, 4);
    EXPECT_EQ(club.GetLeagueHistoryEntry(0).opponentIndex, opponent.index);
    // Recording clears the last opponent, and that is what keeps the next daily step from entering
    // the same match twice.
    EXPECT_FALSE(club.GetLastOpponent().IsSet());
    EXPECT_EQ(club.DailyUpdate(Day(), false, 0), 0);
    EXPECT_EQ(club.GetLeagueHistoryCount(), 1) << "no opponent, no entry";
}

TEST_F(ClubSeasonTest, TheWeeklyStepMarksSquadDepthAndStoresTheRating)
{
    cClub& club = *clubs[0];
    club.SetRatingByte(0);
    const int32_t rating = club.GetRating();
    // The rating must differ from the 1 stored next, or the test could not tell a rewritten byte
    // from an untouched one.
    ASSERT_GT(rating, 1);
    club.SetRatingByte(1);
    // Sets bits 27 and 28 of each squad player's seedWord, giving the value 3. A 0 found there
    // later must therefore come from the weekly step.
    for (int32_t i = 0; i < club.Personnel().GetSquad().GetLength(); ++i)
        if (cPlayer* player = club.Personnel().GetSquad().Get(i).GetPlayer()) player->Fields().seedWord |= 3u << 27;
    ASSERT_EQ(club.DailyUpdate(Day(false), false, 0), 0);
    EXPECT_EQ(club.GetRatingByte(), 1) << "only on a new week";
    ASSERT_EQ(club.DailyUpdate(Day(true), false, 0), 0);
    EXPECT_EQ(club.GetRatingByte(), rating);

    // The shift binds tighter than the mask, so the expression below reads the two bits at 27. The
    // value 0 marks a first choice, and there is one for each of the eleven places.
    int32_t firstChoices = 0;
    for (int32_t i = 0; i < club.Personnel().GetSquad().GetLength(); ++i)
        if (const cPlayer* player = club.Personnel().GetSquad().Get(i).GetPlayer())
            firstChoices += (player->Fields().seedWord >> 27 & 3) == 0;
    // Every place of the tactic has a first choice when the squad is large enough.
    EXPECT_EQ(firstChoices, 11);
}

TEST_F(ClubSeasonTest, TheHumanClubsPositionEventsFromItsThirdMatch)
{
    MakeTable(18, 1);
    cClub& club = *clubs[2];
    ASSERT_EQ(game.JoinAsManager(club.GetIndex()), 0);
    // Throws away whatever joining the club recorded, so that the checks below see only the events
    // of the league positions.
    Events();
    const RecordRef opponent = clubs[7]->GetRef();
    // The move from 5 to 6 would be worth an event but comes with the second entry. The third
    // entry is enough for events but repeats position 6, so it stays silent too.
    club.RecordLeaguePosition(5, opponent);
    club.RecordLeaguePosition(6, opponent);
    EXPECT_TRUE(Events().empty()) << "fewer than three entries";
    club.RecordLeaguePosition(6, opponent);
    EXPECT_TRUE(Events().empty()) << "unchanged position";

    struct Case
    {
        int32_t position;
        int32_t type;
        int32_t value;
        int32_t amount;
    };
    // Each case starts from the position the one before left: 6 to 1 is the top, 1 to 18 the
    // bottom of 18 clubs, and 18 to 9 an ordinary move. That last event carries the old position
    // 18 as its value; its amount 9 equals both the new position and the places gained.
    for (const Case c : {Case{1, kEventLeagueTop, 0, 0}, Case{18, kEventLeagueBottom, 0, 0},
                         Case{9, kEventLeaguePosition, 18, 9}})
    {
        club.RecordLeaguePosition(c.position, opponent);
        const std::vector<ProgressorEvent> events = Events();
        ASSERT_EQ(events.size(), 1u) << c.position;
        EXPECT_EQ(events[0].type, c.type);
        EXPECT_EQ(events[0].category, 1);
        EXPECT_EQ(events[0].owner, league->GetRef());
        EXPECT_EQ(events[0].value, c.value);
        EXPECT_EQ(events[0].amount, c.amount);
        EXPECT_FALSE(events[0].subject.IsSet());
    }

    // A computer club records no events; a season's history keeps its first 48 matches.
    cClub& other = *clubs[4];
    // The position changes with every entry, so a human manager's club would have recorded events.
    // Of the 60 entries 48 are kept, and the last of them, number 47, holds 1 + 47 % 18 = 12.
    // Later matches are dropped and do not push out older ones.
    for (int32_t i = 0; i < 60; ++i)
        other.RecordLeaguePosition(1 + i % 18, opponent);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(other.GetLeagueHistoryCount(), cClub::kLeagueHistoryCapacity);
    EXPECT_EQ(other.GetLeagueHistoryEntry(47).position, 1 + 47 % 18);
}

TEST_F(ClubSeasonTest, TheBoardTargetOfTheHumanClubComesFromLastSeasonsRatings)
{
    MakeTable(10, 1);
    ASSERT_EQ(stage.LastYear().Attach(stage), 0);
    // The ratings run from 50 to 59 in list order. The club tested, clubs[6], has 56, with 57, 58
    // and 59 above it, which makes it fourth best and its target 4.
    for (int32_t i = 0; i < 10; ++i)
    {
        ASSERT_NE(stage.LastYear().AddClub(clubs[static_cast<size_t>(i)]->GetRef()), nullptr);
        clubs[static_cast<size_t>(i)]->SetRatingByte(static_cast<uint8_t>(50 + i));
    }
    cClub& club = *clubs[6];
    club.DailyUpdate(Day(), false, 0);
    EXPECT_EQ(club.GetBoardTarget(), 0u) << "only the human manager's club";
    ASSERT_EQ(game.JoinAsManager(club.GetIndex()), 0);
    // Zero stands for no target. Setting it makes the next daily step work one out, whatever
    // joining the club may have left there.
    club.SetBoardTarget(0);
    club.DailyUpdate(Day(), false, 0);
    EXPECT_EQ(club.GetBoardTarget(), 4u) << "the fourth best rating of last season's clubs";

    // A new season of his league asks for a new target.
    ASSERT_TRUE(league->IsRunningLeague());
    league->SetRoundType(0);
    EXPECT_EQ(club.GetBoardTarget(), 4u) << "not a league round";
    // Going back to the league round type is what clears the target to 0; the round type 0 set
    // before leaves it at 4.
    league->SetRoundType(cCompStage::kRoundLeague);
    EXPECT_EQ(club.GetBoardTarget(), 0u);
}

TEST_F(ClubSeasonTest, LeagueOutlookByModeTierAndPlace)
{
    // 20 clubs; the sample league hands up and down its own numbers of places.
    MakeTable(20, 1);
    // The places up and down are read from the competition, because two of the cases below depend
    // on them.
    const int32_t up = static_cast<int32_t>(league->GetPlacesUp());
    const int32_t down = static_cast<int32_t>(league->GetPlacesDown());
    struct Case
    {
        int32_t mode;
        uint32_t tier;
        int32_t position;
        uint32_t outlook;
    };
    // Each case lists mode, tier, position and expected outlook. The mode matters for the same
    // place: twentieth in tier 1 gives 2 in mode 1 but 1 in mode 2, and mode 2 needs first place
    // for a 5 where mode 1 gives it to the second.
    std::vector<Case> cases = {{1, 1, 2, 5}, {1, 1, 4, 4}, {1, 1, 10, 3}, {1, 1, 20, 2}, {2, 1, 1, 5},
                               {2, 1, 3, 4}, {2, 1, 20, 1}, {2, 1, 8, 3}, {1, 2, 1, up > 1 ? 5u : 3u}};
    // This is the last place above those that go down: with three going down, place 17 of 20. It
    // already gets the lowest outlook. With none going down the case would be the bottom place
    // itself, so it is left out.
    if (down > 0) cases.push_back({2, 2, 20 - down, 1});
    for (const Case& c : cases)
    {
        cClub& club = *clubs[static_cast<size_t>(c.position - 1)];
        club.SetTier(c.tier);
        club.UpdateLeagueOutlook(3 - c.mode); // the other mode first: both must set their own value
        club.UpdateLeagueOutlook(c.mode);
        EXPECT_EQ(club.GetLeagueOutlook(), c.outlook) << c.mode << " " << c.tier << " " << c.position;
        // Several cases share a club, and the checks after the loop use the first and last clubs
        // again, so the tier is put back each time.
        club.SetTier(1);
    }
    // Mode 1 keeps an outlook of 5; another mode changes nothing.
    cClub& last = *clubs[19];
    last.UpdateLeagueOutlook(2);
    clubs[0]->UpdateLeagueOutlook(1);
    ASSERT_EQ(clubs[0]->GetLeagueOutlook(), 5u);
    const uint32_t before = last.GetLeagueOutlook();
    last.UpdateLeagueOutlook(3);
    EXPECT_EQ(last.GetLeagueOutlook(), before);
}

// The club's fixtures in the season the game plays, sorted by kick-off.
std::vector<const cFixture*> FixturesOf(const cGameCore& core, const cClub& club)
{
    std::vector<const cFixture*> fixtures;
    const cFixSystem& system = core.compSystem.GetFixSystem();
    // Number 0 means no fixture, so the walk starts at 1, and numbers without a fixture give null
    // and are skipped. The counter has 16 bits, so kTableSize must stay within its range for the
    // loop to end.
    for (uint16_t n = 1; n < cFixSystem::kTableSize; ++n)
        if (const cFixture* fixture = system.GetFixture(RecordRef(n, kKindFixture));
            fixture && fixture->HasClub(club.GetIndex()))
            fixtures.push_back(fixture);
    // A stable sort keeps fixtures with the same kick-off in table order, so the list comes out
    // the same on each run.
    std::stable_sort(fixtures.begin(), fixtures.end(), [](const cFixture* a, const cFixture* b)
                     { return a->GetKickOffMinutes() < b->GetKickOffMinutes(); });
    return fixtures;
}

TEST(ClubFixtureEventsTest, LastResultAndNextFixture)
{
    TestGame game(2);
    ASSERT_EQ(game.AdvanceDays(100), 100);
    cGameCore& core = game.Core();
    cClub* club = nullptr;
    std::vector<const cFixture*> fixtures;
    for (cClub& c : core.clubs)
    {
        fixtures = FixturesOf(core, c);
        const auto played = std::count_if(fixtures.begin(), fixtures.end(), [](auto* f) { return f->IsPlayed(); });
        // Two played fixtures are needed so that the first and the last played differ in the
        // second half of the test, and an unplayed one so that there is a next fixture. Leaving
        // the loop at once keeps the fixtures list that of the chosen club.
        if (played >= 2 && played < static_cast<long>(fixtures.size()))
        {
            club = &c;
            break;
        }
    }
    ASSERT_NE(club, nullptr) << "a club with played and unplayed fixtures";
    RecordRefList list(static_cast<int32_t>(fixtures.size()));
    for (const cFixture* fixture : fixtures)
        list.Append(fixture->GetRef());
    const cFixture* lastPlayed = nullptr;
    const cFixture* next = nullptr;
    // The list is in order of kick-off, so overwriting lastPlayed ends with the latest played
    // fixture, while next keeps the first unplayed one it meets.
    for (const cFixture* fixture : fixtures)
        if (fixture->IsPlayed())
            lastPlayed = fixture;
        else if (!next)
            next = fixture;
    ASSERT_TRUE(lastPlayed && next);
    const uint32_t now = core.clock.GetTime();
    // The next fixture must lie ahead of now. The countdown expected below is an unsigned
    // difference and would wrap otherwise.
    ASSERT_LT(now, next->GetKickOffTime().GetDateMinutes());

    core.progressor.ClearEventLog();
    club->RecordFixtureEvents(list, now);
    std::vector<ProgressorEvent> events = core.progressor.GetEventLog();
    // The three events come in a fixed order: the last result, the minutes left until the next
    // kick-off, then the next fixture itself.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, kEventLastResult);
    EXPECT_EQ(events[0].extra, lastPlayed->GetRef());
    EXPECT_EQ(events[0].owner, lastPlayed->GetHomeClubRef());
    EXPECT_EQ(events[0].subject, lastPlayed->GetAwayClubRef());
    EXPECT_EQ(events[0].amount, static_cast<int32_t>(lastPlayed->GetKickOffMinutes()));
    EXPECT_EQ(events[1].type, kEventNextFixtureCountdown);
    EXPECT_EQ(events[1].amount, static_cast<int32_t>(next->GetKickOffMinutes() - now));
    EXPECT_EQ(events[2].type, kEventNextFixture);
    EXPECT_EQ(events[2].extra, next->GetRef());

    // Nothing later than tomorrow: only the first listed fixture is looked at for the last result.
    RecordRefList played(static_cast<int32_t>(fixtures.size()));
    for (const cFixture* fixture : fixtures)
        if (fixture->IsPlayed()) played.Append(fixture->GetRef());
    // With a single played fixture the first and the last would be the same, and the check of
    // which one is reported would prove nothing.
    ASSERT_GE(played.GetLength(), 2);
    core.progressor.ClearEventLog();
    // Two days after the last kick-off no listed fixture is ahead, so both next-fixture events
    // drop out. The result reported is then that of the earliest listed fixture, not of the latest
    // one as above.
    club->RecordFixtureEvents(played, lastPlayed->GetKickOffMinutes() + 2 * 1440);
    events = core.progressor.GetEventLog();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, kEventLastResult);
    EXPECT_EQ(events[0].extra, played.Get(0));

    // After a league match the other side is the last opponent, whichever side the club was.
    int32_t leagueMatches = 0;
    for (const cFixture* fixture : fixtures)
        if (fixture->IsPlayed() && !fixture->IsFriendly() && fixture->GetPnPComp() &&
            fixture->GetPnPComp()->HasLeagueFlag())
        {
            ++leagueMatches;
            // Cleared before each match, so that AfterMatch has to set the opponent again and a
            // value left by the match before cannot pass.
            club->SetLastOpponent(RecordRef());
            EXPECT_EQ(club->AfterMatch(*fixture), 0);
            EXPECT_EQ(club->GetLastOpponent(), fixture->GetOpponentRef(club->GetRef()));
            EXPECT_NE(club->GetLastOpponent(), club->GetRef());
        }
    // Without any league match the loop above would check nothing and still pass.
    EXPECT_GT(leagueMatches, 0);
}

TEST(ClubFixtureEventsTest, AFriendlyOnACalendarDayOfTheLeagueStage)
{
    TestGame game(2);
    ASSERT_EQ(game.AdvanceDays(30), 30);
    cGameCore& core = game.Core();
    cClub* playing = nullptr;
    cClub* other = nullptr;
    // The conditional picks which pointer to assign. The first club whose league has a stage
    // becomes playing; all others go to other, which ends as the last of them.
    for (cClub& c : core.clubs)
        (!playing && core.compSystem.GetStageOfComp(c.GetLeagueRef().index) ? playing : other) = &c;
    ASSERT_TRUE(playing && other);
    cClub& club = *playing;
    const cCompStage* stage = core.compSystem.GetStageOfComp(club.GetLeagueRef().index);
    const cCompDay* day = core.compSystem.GetCalendar().FindNextDay(*stage, nullptr, cCompDay::kMatch);
    ASSERT_NE(day, nullptr);

    // Counts the friendlies among this club's fixtures that the given club hosts. The list is
    // always the club's own, so passing the opponent counts the friendlies played away at that
    // opponent.
    const auto friendlies = [&](const cClub& home)
    {
        int32_t n = 0;
        for (const cFixture* fixture : FixturesOf(core, club))
            n += fixture->IsFriendly() && fixture->GetHomeIndex() == home.GetIndex();
        return n;
    };
    // With 0 as the last argument the other club is the host, as the two counts below show.
    ASSERT_TRUE(club.ArrangeFriendly(day, other->GetRef(), 0));
    EXPECT_EQ(friendlies(*other), 1);
    EXPECT_EQ(friendlies(club), 0);
    // The cast gives the null pointer the type of a calendar day, which settles the
    // ArrangeFriendly meant here. A missing day is refused.
    EXPECT_FALSE(club.ArrangeFriendly(static_cast<const cCompDay*>(nullptr), other->GetRef(), 1));
    // Kept for the end because it takes the club out of its league, which the earlier calls rely
    // on.
    club.SetLeagueRef(RecordRef());
    EXPECT_FALSE(club.ArrangeFriendly(day, other->GetRef(), 1)) << "no league";
}

TEST(ResultStreaksTest, RunsAndTheirLastFixtures)
{
    using R = ResultStreaks;
    struct Case
    {
        std::vector<R::eResult> results;
        int32_t winRun, unbeatenRun;
        bool notWin, lost;
        uint16_t won, drawn, lostFixture; // fixture numbers, 0 none (fixture n is result n)
    };
    // A run's length outlasts the first result that ends it and falls to 0 with the second: draw,
    // win, loss still tells a winning run of 1 and an unbeaten run of 2, while draw, loss, loss
    // tells 0 for both. The two flags describe the latest result. Of the three fixture numbers
    // only the one for the latest kind of result is set.
    const std::vector<Case> cases = {
        {{R::kWin, R::kWin, R::kWin, R::kWin, R::kWin}, 5, 5, false, false, 5, 0, 0},
        // A run of five ended by a draw: the run is still told, the unbeaten run goes on.
        {{R::kWin, R::kWin, R::kWin, R::kWin, R::kWin, R::kDraw}, 5, 6, true, false, 0, 6, 0},
        {{R::kWin, R::kWin, R::kWin, R::kWin, R::kWin, R::kDraw, R::kDraw}, 0, 7, true, false, 0, 7, 0},
        {{R::kDraw, R::kWin, R::kLoss}, 1, 2, true, true, 0, 0, 3},
        {{R::kDraw, R::kLoss, R::kLoss}, 0, 0, true, true, 0, 0, 3},
        {{R::kLoss, R::kWin, R::kWin}, 2, 2, false, false, 3, 0, 0},
    };
    for (const Case& c : cases)
    {
        R s;
        for (size_t i = 0; i < c.results.size(); ++i)
            s.Add(c.results[i], RecordRef(static_cast<uint16_t>(i + 1), kKindFixture));
        // Works out the case number from its address. This holds only while the loop variable is a
        // reference into the vector; a copy would make the subtraction meaningless.
        const size_t at = &c - cases.data();
        EXPECT_EQ(s.winRun, c.winRun) << at;
        EXPECT_EQ(s.unbeatenRun, c.unbeatenRun) << at;
        EXPECT_EQ(s.notWin, c.notWin) << at;
        EXPECT_EQ(s.lost, c.lost) << at;
        EXPECT_EQ(s.lastWon.index, c.won) << at;
        EXPECT_EQ(s.lastDrawn.index, c.drawn) << at;
        EXPECT_EQ(s.lastLost.index, c.lostFixture) << at;
    }
}

TEST_F(ClubSeasonTest, ResultStreakNews)
{
    cClub& club = *clubs[1];
    // Numbers the fixtures from 1 in the order of the results, so that a fixture named in a post
    // tells which result it stands for.
    const auto run = [](std::vector<ResultStreaks::eResult> results)
    {
        ResultStreaks s;
        for (size_t i = 0; i < results.size(); ++i)
            s.Add(results[i], RecordRef(static_cast<uint16_t>(i + 1), kKindFixture));
        return s;
    };
    using R = ResultStreaks;
    const ResultStreaks fiveThenDraw = run({R::kWin, R::kWin, R::kWin, R::kWin, R::kWin, R::kDraw});
    const ResultStreaks fiveWins = run({R::kWin, R::kWin, R::kWin, R::kWin, R::kWin});

    // A draw divisible by ten lets the news through. The seed is set again before each post,
    // because the posting before may have moved the generator on.
    SetRandomSeed(SeedWhere([](uint32_t r) { return r % 10 == 0; }));
    club.PostResultStreakNews(fiveThenDraw);
    std::vector<InformerPost> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].type, kMsgWinningRunEnded);
    EXPECT_EQ(posts[0].about, RecordRef(0, 61));
    EXPECT_FALSE(posts[0].args[0].ref.IsSet()) << "no lost fixture after a draw";
    EXPECT_EQ(posts[0].args[1].number, 5);
    EXPECT_EQ(posts[0].args[2].ref, club.GetRef());

    SetRandomSeed(SeedWhere([](uint32_t r) { return r % 10 == 0; }));
    club.PostResultStreakNews(fiveWins);
    posts = Posts();
    ASSERT_EQ(posts.size(), 1u) << "a winning run's news skips the unbeaten run's";
    EXPECT_EQ(posts[0].type, kMsgWinningRun);
    EXPECT_EQ(posts[0].args[0].ref, RecordRef(5, kKindFixture));

    // Any other draw holds back the winning run's news. The unbeaten run gets its turn then, but
    // five matches are too few for it.
    SetRandomSeed(SeedWhere([](uint32_t r) { return r % 10 != 0; }));
    club.PostResultStreakNews(fiveWins);
    EXPECT_TRUE(Posts().empty()) << "fewer than 12 unbeaten";
}

TEST_F(ClubSeasonTest, PromotionFromTheTopOrFromAPlace)
{
    // A play-off stage (round type 4): the state changes, nothing is posted.
    MakeTable(4, 2, 4);
    cClub& top = *clubs[0];
    // Sets bit 13 beforehand, so that the check of IsInUnplayableLeague below tests a change made
    // by the promotion and not the starting state.
    top.SetStatusWord(top.GetStatusWord() | 1u << 13);
    EXPECT_EQ(top.OnPromotion(&stage, league->GetUpRef()), 1);
    EXPECT_EQ(top.GetSeasonLeagueState(), 1u);
    EXPECT_FALSE(top.IsInUnplayableLeague());
    EXPECT_TRUE(Posts().empty());
    // A missing stage and an unset league are accepted and still return 1.
    EXPECT_EQ(top.OnPromotion(nullptr, RecordRef()), 1);
}

TEST_F(ClubSeasonTest, PromotionOfTheHumanClubInALeague)
{
    MakeTable(20, 2);
    const RecordRef up = league->GetUpRef();
    cClub& champions = *clubs[0];
    cClub& second = *clubs[1];
    ASSERT_EQ(game.JoinAsManager(second.GetIndex()), 0);
    Events();
    // Posts made while joining are thrown away here, so that the count of four covers the
    // promotion alone.
    Posts();

    // The human manager's club goes up from second place, so it gets the promotion posts and not
    // the title. Their order is fixed: two from the board, one about a player and one about the
    // club.
    EXPECT_EQ(second.OnPromotion(&stage, up), 1);
    std::vector<InformerPost> posts = Posts();
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].type, kMsgBoardPromotion);
    EXPECT_EQ(posts[0].about, RecordRef(second.GetIndex(), kKindClubBoard));
    EXPECT_EQ(posts[1].type, kMsgBoardPromotionBonus);
    EXPECT_EQ(posts[2].type, kMsgPlayerPromotion);
    EXPECT_EQ(posts[2].about.kind, kKindPlayer);
    EXPECT_EQ(posts[3].type, kMsgClubPromoted);
    EXPECT_TRUE(Events().empty());

    // First place brings the title post in place of the promotion post, and a computer club gets
    // no board or player posts.
    EXPECT_EQ(champions.OnPromotion(&stage, up), 1);
    EXPECT_EQ(PostTypes(), std::vector<int32_t>{kMsgClubChampions});
    EXPECT_TRUE(Events().empty()) << "a computer club's title";
}

TEST_F(ClubSeasonTest, RelegationOfTheHumanClubAndOfAClubHeAppliedTo)
{
    MakeTable(20, 1);
    const RecordRef down = league->GetDownRef();
    // The last two places of the 20, with the human manager's club at the bottom.
    cClub& human = *clubs[19];
    cClub& other = *clubs[18];
    ASSERT_EQ(game.JoinAsManager(human.GetIndex()), 0);
    cUserManager& user = *Core().users.GetCurrentUser();
    Events();
    Posts();

    EXPECT_EQ(human.OnRelegation(&stage, down), 1);
    // State 2 marks a relegation, where a promotion sets 1. The event's owner is the league the
    // club drops into, not the one it leaves.
    EXPECT_EQ(human.GetSeasonLeagueState(), 2u);
    const std::vector<ProgressorEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, kEventRelegated);
    EXPECT_EQ(events[0].owner, down);
    EXPECT_EQ(PostTypes(), std::vector<int32_t>{kMsgClubRelegated});

    // Applying to a club that then goes down makes its board refuse, and the application is
    // removed with the refusal. The relegation event is missing because this is not the manager's
    // own club.
    user.ApplyForJob(other.GetRef(), 0);
    ASSERT_TRUE(user.HasAppliedTo(other.GetRef()));
    EXPECT_EQ(other.OnRelegation(&stage, down), 1);
    EXPECT_EQ(PostTypes(), (std::vector<int32_t>{kMsgClubRelegated, kMsgBoardRefusesApplication}));
    EXPECT_FALSE(user.HasAppliedTo(other.GetRef()));
    EXPECT_TRUE(Events().empty());

    // Down into nothing: the club's league is not playable.
    EXPECT_EQ(other.OnRelegation(nullptr, RecordRef()), 1);
    EXPECT_TRUE(other.IsInUnplayableLeague());
}

TEST_F(ClubSeasonTest, ClubTierAndAverageClubValue)
{
    struct Case
    {
        RecordRef ref;
        int32_t tier;
    };
    // The tier is looked up by kind as well as by number: number 1 gives 2 as a club but 0 as a
    // player. Clubs without a tier and unset references also give 0.
    for (const Case c : {Case{RecordRef(1, kKindClub), 2}, Case{RecordRef(297, kKindClub), 2},
                         Case{RecordRef(943, kKindClub), 1}, Case{RecordRef(2, kKindClub), 1},
                         Case{RecordRef(4, kKindClub), 0}, Case{RecordRef(1, kKindPlayer), 0}, Case{RecordRef(), 0}})
        EXPECT_EQ(cPnPCompSystem::GetClubTier(c.ref), c.tier) << c.ref.index << " " << c.ref.kind;

    MakeTable(3, 1);
    float sum = 0.0f;
    for (int32_t i = 0; i < 3; ++i)
        sum += clubs[static_cast<size_t>(i)]->Personnel().GetAverageValuePercent(5);
    // The league's figure is the plain mean over the three clubs in its table, with the same
    // argument 5 passed for each.
    EXPECT_FLOAT_EQ(league->GetAverageClubValue(5), sum / 3.0f);
    const cPnPComp* empty = nullptr;
    // Finds a competition without a stage, and so without a table to average. The result must be 0
    // there and not a division by a count of zero.
    for (cPnPComp& comp : Core().compDefinitions)
        if (!comp.GetStageRef().IsSet() && &comp != league) empty = &comp;
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetAverageClubValue(5), 0.0f);
}
} // namespace
