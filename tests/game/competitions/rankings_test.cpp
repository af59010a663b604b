// Statistics rankings, and the awards given from them, over hand-filled match records of a small real game's
// league.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/clubs/club.h"
#include "game/competitions/comp_rankings.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "support/test_game.h"

namespace
{
constexpr int32_t kLeague = 1;

class RankingsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        league = Core().compDefinitions.Find(kLeague);
        ASSERT_NE(league, nullptr);
        stage = Core().compSystem.GetStageOfComp(kLeague);
        ASSERT_NE(stage, nullptr);
        stage->SetFixturesMade(true);
        Fixes().Clear();
        league->SetSeasonDates(cDateTime(2008, 8, 1).GetMinutes(), cDateTime(2009, 5, 31).GetMinutes());
        for (cClub& club : Core().clubs)
            if (club.Personnel().GetSquad().GetLength() >= 14 && club.GetStadiumRef().IsSet() &&
                clubs.size() < 2)
                clubs.push_back(&club);
        ASSERT_EQ(clubs.size(), 2u);
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < 14; ++i)
            {
                const RecordRef ref = clubs[c]->Personnel().GetSquad().Get(i);
                ASSERT_TRUE(ref.IsPlayer());
                ASSERT_FALSE(ref.GetPlayer()->IsBackground());
                squad[c].push_back(ref);
            }
    }
    void TearDown() override { Fixes().Clear(); }

    cFixSystem& Fixes() { return Core().compSystem.GetFixSystem(); }
    void Today(const cDateTime& date) { Core().clock.Start(date); }

    // A match of the league between the two clubs on the day; played (with the crowd) unless 0.
    cFixture& Match(const cDateTime& day, uint32_t attendance = 10000, bool swap = false)
    {
        const uint32_t home = clubs[swap ? 1 : 0]->GetIndex(), away = clubs[swap ? 0 : 1]->GetIndex();
        cFixture* f = Fixes().AddFixture(0, day.GetMinutes() + 15 * 60, stage, home, away, 0);
        EXPECT_NE(f, nullptr);
        f->GetMatchRecord().SetAttendance(attendance);
        return *f;
    }
    static void Play(cFixture& f, int32_t side, const RecordRef& player, int32_t goals = 0)
    {
        cMatchRecord& record = f.GetMatchRecord();
        int32_t slot = 0;
        while (record.GetLineupPlayer(side, slot).IsSet())
            ++slot;
        cLineupEntry entry;
        entry.player = player.index;
        entry.minutes = 90;
        record.SetLineupEntry(side, slot, entry);
        for (int32_t g = 0; g < goals; ++g)
            record.AddGoal(side, player.index, 10 + static_cast<uint32_t>(g), false);
    }
    std::vector<RecordRef> Ranked(int32_t type, int32_t capacity, int32_t window = kWindowSeason)
    {
        RefValueList list(capacity);
        const int32_t number = kLeague;
        if (type >= kStatHomeAttendance)
            Core().compDefinitions.RankStats(type, &number, 1, &list);
        else
            Core().compDefinitions.RankCompStats(type, &number, 1, &list, window);
        std::vector<RecordRef> refs;
        for (const RefValueEntry& e : list.Entries())
            refs.push_back(e.ref);
        last = list;
        return refs;
    }

    cPnPComp* league = nullptr;
    cCompStage* stage = nullptr;
    std::vector<cClub*> clubs;
    std::vector<RecordRef> squad[2];
    RefValueList last;
};

TEST_F(RankingsTest, WindowsEndOnTheLastFridayOrTheLastMonth)
{
    // One scorer a day from Thursday 9 to Saturday 18 October 2008.
    for (int32_t day = 9; day <= 18; ++day)
        Play(Match(cDateTime(2008, 10, day)), 0, squad[0][static_cast<size_t>(day - 9)], 1);
    struct Case
    {
        cDateTime today;
        int32_t firstDay, lastDay;
    };
    const Case cases[] = {
        {cDateTime(2008, 10, 17), 10, 17}, // a Friday ends today
        {cDateTime(2008, 10, 18), 10, 17}, // a Saturday ends yesterday
        {cDateTime(2008, 10, 23), 10, 17}, // a Thursday ends six days earlier
        {cDateTime(2008, 10, 24), 17, 18},
    };
    for (const Case& c : cases)
    {
        Today(c.today);
        const std::vector<RecordRef> scorers = Ranked(kStatScorers, 20, kWindowWeek);
        ASSERT_EQ(scorers.size(), static_cast<size_t>(c.lastDay - c.firstDay + 1)) << c.today.GetDay();
        EXPECT_EQ(scorers.front(), squad[0][static_cast<size_t>(c.firstDay - 9)]) << c.today.GetDay();
        EXPECT_EQ(scorers.back(), squad[0][static_cast<size_t>(c.lastDay - 9)]) << c.today.GetDay();
    }

    // On the 1st the month window is the whole month before.
    Fixes().Clear();
    const cDateTime days[] = {cDateTime(2008, 9, 30), cDateTime(2008, 10, 1), cDateTime(2008, 10, 31),
                              cDateTime(2008, 11, 1)};
    for (size_t i = 0; i < 4; ++i)
        Play(Match(days[i]), 1, squad[1][i], 1);
    Today(cDateTime(2008, 11, 1));
    EXPECT_EQ(Ranked(kStatScorers, 20, kWindowMonth), (std::vector<RecordRef>{squad[1][1], squad[1][2]}));
    // Without made fixtures nothing is ranked.
    stage->SetFixturesMade(false);
    EXPECT_TRUE(Ranked(kStatScorers, 20, kWindowMonth).empty());
}

TEST_F(RankingsTest, TheWalkStopsAfterAnUnplayedDayAndTiesKeepTheirOrder)
{
    Today(cDateTime(2008, 12, 1));
    const RecordRef x = squad[0][0], y = squad[0][1], z = squad[1][0], w = squad[1][1];
    Play(Match(cDateTime(2008, 9, 6)), 0, x, 2);
    Match(cDateTime(2008, 9, 13), 0); // not played yet
    cFixture& second = Match(cDateTime(2008, 9, 13), 12000, true);
    Play(second, 1, y, 3);
    Play(second, 0, z, 2);
    Play(Match(cDateTime(2008, 9, 20)), 1, w, 5); // after the unplayed day: not counted
    EXPECT_EQ(Ranked(kStatScorers, 10), (std::vector<RecordRef>{y, x, z}));
    EXPECT_EQ(last.GetAt(0).values[kStatValue1], 3);
    EXPECT_EQ(last.GetAt(0).values[kStatMatches], 1);
    // A list with room for two takes the first two; the type 14 ranking is always empty.
    EXPECT_EQ(Ranked(kStatScorers, 2).size(), 2u);
    EXPECT_TRUE(Ranked(kStatNone, 10).empty());
}

TEST_F(RankingsTest, DisciplineAndAttendanceCountTheWholeSeasonSoFar)
{
    Today(cDateTime(2008, 12, 1));
    const RecordRef hothead = squad[0][0], other = squad[1][0];
    cFixture& first = Match(cDateTime(2008, 9, 6), 20000);
    Play(first, 0, hothead);
    Play(first, 1, other);
    first.GetMatchRecord().AddBooking(0, hothead.index, 20, 0);
    first.GetMatchRecord().AddBooking(0, hothead.index, 50, 0);
    first.GetMatchRecord().AddBooking(0, hothead.index, 50, 1);
    first.GetMatchRecord().AddBooking(1, other.index, 30, 0);
    Match(cDateTime(2008, 9, 13), 0); // unplayed: the season walk goes on
    cFixture& third = Match(cDateTime(2008, 9, 20), 30000);
    Play(third, 1, other);
    third.GetMatchRecord().AddBooking(1, other.index, 30, 0);
    Match(cDateTime(2008, 9, 27), 28000, true);

    // Two cautions and a sending-off in one match: 1 match, 1 sending-off, 2 cautions, key 5.
    EXPECT_EQ(Ranked(kStatPlayerDiscipline, 10), (std::vector<RecordRef>{hothead, other}));
    EXPECT_EQ(last.GetAt(0), (RefValueEntry{hothead, {1, 1, 2, 0}}));
    EXPECT_EQ(last.GetAt(1), (RefValueEntry{other, {2, 0, 2, 0}}));
    EXPECT_EQ(Ranked(kStatClubDiscipline, 10),
              (std::vector<RecordRef>{clubs[0]->GetRef(), clubs[1]->GetRef()}));

    // Home gates at the club's own ground: the integer average first, with the highest and lowest.
    EXPECT_EQ(Ranked(kStatHomeAttendance, 10),
              (std::vector<RecordRef>{clubs[1]->GetRef(), clubs[0]->GetRef()}));
    EXPECT_EQ(last.GetAt(1), (RefValueEntry{clubs[0]->GetRef(), {2, 50000, 30000, 20000}}));
}

// A club's average crowd is its home gates of the league season over its home matches; before the first, its
// base attendance.
TEST_F(RankingsTest, AClubsAverageAttendanceIsItsLeagueGatesOverItsHomeMatches)
{
    cClub& club = *clubs[0];
    club.SetLeagueRef(league->GetRef());
    Today(cDateTime(2008, 12, 1));
    EXPECT_EQ(club.GetAverageAttendance(), club.GetBaseAttendance());
    Match(cDateTime(2008, 9, 6), 20000);
    Match(cDateTime(2008, 9, 13), 25001);
    Match(cDateTime(2008, 9, 20), 40000, true); // away: the other club's gate
    EXPECT_EQ(club.GetAverageAttendance(), 22500u);
}

TEST_F(RankingsTest, ManagersScoreTheirClubsMatchesOnlyWhileTheyAreThere)
{
    cManager* winner = clubs[0]->Personnel().GetManagerRef().GetManager();
    cManager* loser = clubs[1]->Personnel().GetManagerRef().GetManager();
    if (!winner || !loser) GTEST_SKIP() << "both clubs need a manager";
    // Clubs of one strength: a far stronger side's win (or a far weaker side's loss) moves nobody's score.
    clubs[0]->SetRatingByte(60);
    clubs[1]->SetRatingByte(60);
    Today(cDateTime(2008, 12, 1));
    for (int32_t day : {6, 13})
        Play(Match(cDateTime(2008, 9, day)), 0, squad[0][0], 3);
    EXPECT_EQ(Ranked(kStatManagers, 10), (std::vector<RecordRef>{winner->GetRef(), loser->GetRef()}));
    EXPECT_EQ(last.GetAt(0).values[kStatMatches], 2);
    EXPECT_GT(last.GetAt(0).values[kStatValue1], last.GetAt(1).values[kStatValue1]);

    // Gone to another club, he scores nothing for his old club's matches.
    const RecordRef club = winner->GetClubRef();
    winner->SetClubRef(RecordRef());
    EXPECT_EQ(Ranked(kStatManagers, 10), (std::vector<RecordRef>{loser->GetRef()}));
    winner->SetClubRef(club);
}

TEST_F(RankingsTest, TheBestElevenFillsPlacesByPositionAndLeavesAnEmptyGoalkeeperPlace)
{
    // No goalkeeper (code 5); the others fill places 2..11; the last player has no position code.
    const int32_t codes[] = {1, 7, 8, 3, 9, 11, 14, 10, 6, 15, 0};
    const cDateTime friday(2008, 10, 17);
    Today(friday);
    cFixture& f = Match(friday);
    for (int32_t i = 10; i >= 0; --i) // collected in the reverse of place order
    {
        const RecordRef ref = squad[0][static_cast<size_t>(i)];
        ref.GetPlayer()->SetPosition(static_cast<PlayerPosition>(codes[i]));
        Play(f, 0, ref);
    }
    // Places 2..11 in place order (a pair's first place goes to the one met first), then the first unplaced
    // entry.
    std::vector<RecordRef> expected;
    for (size_t i : {0, 2, 1, 3, 4, 6, 5, 7, 9, 8, 10})
        expected.push_back(squad[0][i]);
    EXPECT_EQ(Ranked(kStatTeamOfSeason, 11, kWindowWeek), expected);
    // For the season every player needs more than 14 appearances.
    EXPECT_EQ(Ranked(kStatTeamOfSeason, 11, kWindowSeason).size(), 0u);
}

TEST_F(RankingsTest, RankingsTakenTogetherMatchEachTakenAlone)
{
    // A month of matches: each side's first eleven play, some score, half carry the monthly mark, and the
    // youngest qualify as young players.
    for (int32_t day = 3; day <= 24; day += 7)
    {
        cFixture& f = Match(cDateTime(2008, 10, day), 10000, day % 2 == 0);
        for (int32_t side = 0; side < 2; ++side)
            for (size_t i = 0; i < 11; ++i)
                Play(f, side, squad[side][(i + static_cast<size_t>(day)) % 14], static_cast<int32_t>(i % 3));
    }
    for (int32_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < squad[c].size(); i += 2)
            squad[c][i].GetPlayer()->Fields().worthWord |= 1u << 20;
    Today(cDateTime(2008, 11, 2));
    const int32_t types[] = {kStatPlayers,      kStatYoungPlayers, kStatManagers,
                             kStatTeamOfSeason, kStatScorers,      kStatRegularPlayers};
    for (const int32_t window : {kWindowWeek, kWindowMonth, kWindowSeason})
    {
        std::vector<RefValueList> together(std::size(types), RefValueList(20));
        std::vector<RefValueList*> into;
        for (RefValueList& list : together)
            into.push_back(&list);
        Core().compDefinitions.RankCompStatsTogether(kLeague, types, into.data(), 6, window);
        for (size_t k = 0; k < std::size(types); ++k)
        {
            SCOPED_TRACE(testing::Message() << "type " << types[k] << " window " << window);
            Ranked(types[k], 20, window);
            ASSERT_EQ(together[k].GetLength(), last.GetLength());
            for (int32_t i = 0; i < last.GetLength(); ++i)
            {
                EXPECT_EQ(together[k].GetAt(i).ref, last.GetAt(i).ref);
                for (int32_t v = 0; v < 4; ++v)
                    EXPECT_EQ(together[k].GetAt(i).values[v], last.GetAt(i).values[v]);
            }
        }
    }
}

TEST(StatCollectionTest, SubjectsKeepTheOrderTheyWereFirstMetInAndCountTheirMatches)
{
    // Players and managers of the same index are apart, and the index grows past its first size.
    cStatCollection list;
    for (int32_t round = 0; round < 3; ++round)
        for (uint16_t i = 1; i <= 500; ++i)
        {
            list.AddMatch(RecordRef(i, kKindPlayer)).values[kStatValue1] += i;
            if (i % 5 == 0) list.AddMatch(RecordRef(i, kKindComputerManager));
        }
    ASSERT_EQ(list.Entries().size(), 600u);
    size_t at = 0;
    for (uint16_t i = 1; i <= 500; ++i)
    {
        const RefValueEntry& player = list.Entries()[at++];
        EXPECT_EQ(player.ref, RecordRef(i, kKindPlayer));
        EXPECT_EQ(player.values[kStatMatches], 3);
        EXPECT_EQ(player.values[kStatValue1], 3 * i);
        if (i % 5 == 0)
        {
            EXPECT_EQ(list.Entries()[at++].ref, RecordRef(i, kKindComputerManager));
        }
    }
}

TEST_F(RankingsTest, ClubRankingsListEachClubOnceWithinFiftyPlaces)
{
    std::vector<cCompStage*> stages;
    for (cCompStage* s : Core().compSystem.GetStages())
        if (s->GetCompRef().index == kLeague && s->GetPlayAmount() != 0 && s->GetRoundType() != 17)
            stages.push_back(s);
    ASSERT_FALSE(stages.empty());
    // Every club of the first stage twice over: in its own table and in a second stage's.
    cCompTable& table = stages[0]->ThisYear();
    if (table.GetRowCount() == 0)
        for (cClub& club : Core().clubs)
            if (club.GetLeagueRef() == league->GetRef()) table.AddClub(club.GetRef());
    ASSERT_GT(table.GetRowCount(), 2);
    RefValueList list;
    EXPECT_EQ(league->RankClubsByRating(&list, 200), std::min(table.GetRowCount(), 50));
    EXPECT_EQ(list.GetCapacity(), cPnPComp::kRankClubsPlaces);
    std::set<uint16_t> seen;
    for (int32_t i = 0; i < list.GetLength(); ++i)
    {
        EXPECT_TRUE(seen.insert(list.GetAt(i).ref.index).second) << "listed twice";
        if (i > 0)
        {
            EXPECT_GE(list.GetAt(i - 1).values[kStatValue1], list.GetAt(i).values[kStatValue1]);
        }
    }
    ASSERT_EQ(league->RankClubsByRatingAscending(&list, 2), 2);
    EXPECT_LE(list.GetAt(0).values[kStatValue1], list.GetAt(1).values[kStatValue1]);
    EXPECT_EQ(league->RankClubs(4, &list, 10), 0);
    EXPECT_EQ(league->RankClubs(0, nullptr, 10), 0);
}

TEST_F(RankingsTest, TheFormTableHoldsTheSeasonsResultsSoFar)
{
    Today(cDateTime(2008, 10, 1));
    cFixture& won = Match(cDateTime(2008, 9, 6));
    Play(won, 0, squad[0][0], 2);
    Match(cDateTime(2008, 9, 13), 9000, true);
    Match(cDateTime(2008, 10, 4)); // after today
    const int32_t number = kLeague;
    cCompTable* table = Core().compDefinitions.BuildCombinedFormTable(&number, 1, 20, -1);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 2);
    const cCompTableRow* top = table->GetRow(1);
    EXPECT_EQ(top->GetClubRef(), clubs[0]->GetRef());
    EXPECT_EQ(top->wins + top->draws + top->losses, 2);
    EXPECT_EQ(top->wins, 1);
    // A bound of one game each stops the walk back after the latest day.
    table = Core().compDefinitions.BuildCombinedFormTable(&number, 1, 20, 1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRow(1)->GamesPlayed(), 1);
    EXPECT_EQ(Core().compDefinitions.BuildCombinedFormTable(&number, 1, 0, -1), nullptr);
}

// --- Awards

class StatAwardsTest : public RankingsTest
{
protected:
    void SetUp() override
    {
        RankingsTest::SetUp();
        Forget();
        for (const std::vector<RecordRef>& side : squad)
            for (const RecordRef& ref : side)
                ref.GetPlayer()->Fields().worthWord &= ~(1u << 20);
    }
    static void SetMonthlyMark(const RecordRef& player)
    {
        player.GetPlayer()->Fields().worthWord |= 1u << 20;
    }
    int32_t Used(int32_t list) const
    {
        int32_t used = 0;
        for (const StatHistoryEntry& e : league->GetStatList(list))
            used += e.subject.index != 0 ? 1 : 0;
        return used;
    }
    // Whether a post of the type (about the subject, when given) was made since the last Forget.
    bool Posted(int32_t type, const RecordRef& about = RecordRef()) const
    {
        const InformerPostLog& log = Core().informer.GetPostLog();
        const int64_t fresh = std::min<int64_t>(Core().informer.GetPostCount() - mark, log.size());
        for (size_t i = log.size() - static_cast<size_t>(fresh); i < log.size(); ++i)
            if (log[i].type == type && (!about.IsSet() || log[i].about == about)) return true;
        return false;
    }
    void Forget() { mark = Core().informer.GetPostCount(); }

    int64_t mark = 0;
};

TEST_F(StatAwardsTest, TheMonthsBestPlayerNeedsTwoMatchesAndJulyRecordsNoWinner)
{
    const RecordRef regular = squad[0][0], once = squad[1][0];
    SetMonthlyMark(regular);
    for (int32_t day : {4, 11})
    {
        cFixture& f = Match(cDateTime(2008, 10, day));
        Play(f, 0, regular);
        Play(f, 1, once, 3); // unmarked: however well he plays, he is not ranked
    }
    Today(cDateTime(2008, 11, 1));
    league->MonthlyAwards();
    ASSERT_EQ(Used(1), 1);
    const StatHistoryEntry& best = league->GetStatList(1)[0];
    EXPECT_EQ(best.subject, regular);
    EXPECT_GE(best.value, 400u);
    EXPECT_LE(best.value, 1000u);
    EXPECT_TRUE(Posted(kMsgPlayerOfMonth));
    EXPECT_EQ(Used(5) == 1, Posted(kMsgManagerOfMonth));

    // The month lists are emptied on 20 June; the monthly awards of 1 July post but record nothing.
    for (int32_t type : {4, 5, 6})
        league->ClearStatList(type, 1);
    Fixes().Clear();
    for (int32_t day : {7, 14})
        Play(Match(cDateTime(2009, 6, day)), 0, regular);
    Forget();
    Today(cDateTime(2009, 7, 1));
    league->MonthlyAwards();
    EXPECT_TRUE(Posted(kMsgPlayerOfMonth));
    EXPECT_EQ(Used(1), 0);
}

// The top scorer goes into the history with his goals a scoring match and the club he is at when the season
// ends, though he scored them for another.
TEST_F(StatAwardsTest, TheLeagueSeasonsEndNamesTheTopScorerAndTheManager)
{
    Today(cDateTime(2009, 5, 31));
    const RecordRef scorer = squad[1][2];
    for (int32_t day : {6, 13})
    {
        cFixture& f = Match(cDateTime(2008, 9, day));
        Play(f, 0, squad[0][0], 1);
        Play(f, 1, scorer, day == 6 ? 3 : 2);
    }
    scorer.GetPlayer()->SetClub(clubs[0]->GetRef());
    ASSERT_EQ(scorer.GetPlayer()->GetClubRef(), clubs[0]->GetRef());
    cManager* managers[2] = {clubs[0]->Personnel().GetManagerRef().GetManager(),
                             clubs[1]->Personnel().GetManagerRef().GetManager()};
    uint32_t awardsBefore[2] = {};
    for (int32_t i = 0; i < 2; ++i)
        if (managers[i]) awardsBefore[i] = managers[i]->GetAwardCount();
    ASSERT_TRUE(league->IsInPlay());
    league->StageAwards(*stage);

    ASSERT_EQ(Used(6), 1);
    EXPECT_EQ(league->GetStatList(6)[0].subject, scorer);
    EXPECT_EQ(league->GetStatList(6)[0].value, 2u); // 5 goals in 2 matches
    EXPECT_EQ(league->GetStatList(6)[0].club, clubs[0]->GetRef());
    EXPECT_TRUE(Posted(kMsgTopScorerOfSeason));
    if (managers[0] || managers[1])
    {
        ASSERT_EQ(Used(4), 1);
        const int32_t winner =
            league->GetStatList(4)[0].subject == clubs[0]->Personnel().GetManagerRef() ? 0 : 1;
        EXPECT_EQ(managers[winner]->GetAwardCount(), awardsBefore[winner] + 1);
        EXPECT_TRUE(Posted(kMsgManagerOfSeason));
    }
    // Nobody passes the season's appearance rules here: no player of the season.
    EXPECT_EQ(Used(0), 0);
}

TEST_F(StatAwardsTest, TheBoardSpeaksOfTheLeaguesWorstRecordWhenItIsTheHumanManagers)
{
    ASSERT_EQ(game.JoinAsManager(clubs[0]->GetIndex()), 0);
    Today(cDateTime(2009, 5, 31));
    cFixture& f = Match(cDateTime(2008, 9, 6));
    Play(f, 0, squad[0][0]);
    Play(f, 1, squad[1][0]);
    f.GetMatchRecord().AddBooking(0, squad[0][0].index, 20, 1);
    f.GetMatchRecord().AddBooking(1, squad[1][0].index, 20, 0);
    league->SeasonEndDiscipline();
    const RecordRef board(clubs[0]->GetIndex(), kKindClubBoard);
    EXPECT_TRUE(Posted(kMsgBoardPlayerDiscipline, board));
    EXPECT_TRUE(Posted(kMsgBoardClubDiscipline, board));

    // The other club's record is no business of his board.
    Forget();
    f.GetMatchRecord().AddBooking(1, squad[1][0].index, 60, 1);
    f.GetMatchRecord().AddBooking(1, squad[1][1].index, 60, 1);
    league->SeasonEndDiscipline();
    EXPECT_FALSE(Posted(kMsgBoardPlayerDiscipline));
    EXPECT_FALSE(Posted(kMsgBoardClubDiscipline));
}
} // namespace
