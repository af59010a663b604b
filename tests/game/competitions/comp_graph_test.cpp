#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/cup_stage.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/league_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "game/people/user_manager.h"
#include "support/save_job.h"
#include "support/test_game.h"
#include "tools/content/stage_graph_writer.h"

namespace
{
// Two divisions of four clubs, a final of their leaders and a pool that collects the final's winner and
// fills up from the second division.
const char* const kSmallGraph = R"(
calendar: league
day: 2002-08-01 | start
day: 2002-08-03 | draw
days: 2002-08-10 | every=7 | count=5 | match
day: 2002-09-14 | match counted
day: 2003-05-10 | end

calendar: final
day: 2002-09-20 | start
day: 2002-09-21 | draw
day: 2002-10-02 | match
day: 2002-10-06 | end

calendar: pool
day: 2002-10-10 | start
day: 2002-10-11 | draw
day: 2002-10-12 | end

stage: 1 | league | comp=1 | clubs=4 | play=2 | calendar=league | initial=league:1
from: 1 | 1-3
from: 2 | 1-1

stage: 2 | league | comp=2 | clubs=4 | play=2 | calendar=league | initial=league:2
from: 1 | 4-4
from: 2 | 2-4

stage: 3 | final | comp=40 | clubs=2 | calendar=final
from: 1 | 1-1
from: 2 | 1-1

stage: 4 | pool | clubs=3 | calendar=pool
from: 2 | 1-4 | question=15 | fill
from: 3 | 1-1
)";

std::string g_log;
void CaptureLog(const char* text)
{
    g_log += text;
}

// The log lines that contain the text, in order.
std::vector<std::string> LinesWith(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < g_log.size())
    {
        const size_t end = g_log.find('\n', at);
        const std::string line = g_log.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (line.find(text) != std::string::npos) lines.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

class CompGraphTest : public TestGameTest
{
protected:
    void TearDown() override { g_CoreLogSink = DiscardCoreLog; }

    // The first clubs (by index, four unless asked for more) of a league of the test game.
    std::vector<uint16_t> ClubsOf(uint32_t league) const
    {
        std::vector<uint16_t> ids;
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && ids.size() < m_initialClubs; ++i)
            if (const cClub* club = Core().clubs.Get(i); club && club->GetLeagueRef().index == league)
                ids.push_back(club->GetIndex());
        return ids;
    }

    std::vector<uint8_t> Compile(const char* text) const
    {
        return content::BuildStageGraphFile(content::ParseStageGraphText(text, "graph"), false,
                                            [this](uint32_t league) { return ClubsOf(league); });
    }

    void Build(const char* text = kSmallGraph)
    {
        const std::vector<uint8_t> bytes = Compile(text);
        cCompSystem& system = Core().compSystem;
        system.Clear();
        ASSERT_EQ(system.InitFromBytes(bytes.data(), bytes.size()), 0);
        ASSERT_EQ(system.KickStartTables(), 0);
        system.SetLogging(true);
        g_CoreLogSink = CaptureLog;
        g_log.clear();
    }

    size_t m_initialClubs = 4;

    cCompStage& Stage(uint32_t index) const { return *Core().compSystem.GetStageNode(index); }

    // Every day up to and including the date: the competitions' day, and the definitions' (20 June's reset).
    void RunTo(const cDateTime& date)
    {
        while (Core().clock.GetDate().GetDateMinutes() < date.GetDateMinutes())
        {
            Core().clock.Advance(GameTime::kMinutesPerDay);
            ASSERT_EQ(Core().compSystem.DailyUpdate(), 0);
            Core().compDefinitions.DailyUpdate();
        }
    }

    // The fixtures of the stage as (home, away) club indexes, day by day; within a day in index order.
    std::vector<std::pair<uint32_t, uint32_t>> FixturesOf(const cCompStage& stage) const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const auto& day : Core().compSystem.GetFixSystem().GetDays())
        {
            const size_t first = out.size();
            for (const auto& fixture : day->GetFixtures())
                if (fixture->GetStage() == &stage) out.emplace_back(fixture->GetHomeIndex(), fixture->GetAwayIndex());
            std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        }
        return out;
    }

    // Points by the given order of clubs, the first on top.
    static void Rank(cCompStage& stage, const std::vector<uint16_t>& order)
    {
        for (cCompTableRow& row : stage.ThisYear())
        {
            const auto at = std::find(order.begin(), order.end(), row.club);
            row.points = static_cast<uint8_t>(at == order.end() ? 0 : 50 - (at - order.begin()));
        }
        stage.ThisYear().Sort(cCompTable::kSortStandings);
    }

    static std::vector<uint16_t> ClubsIn(const cCompTable& table)
    {
        std::vector<uint16_t> clubs;
        for (const cCompTableRow& row : table)
            clubs.push_back(row.club);
        std::sort(clubs.begin(), clubs.end());
        return clubs;
    }
};
} // namespace

TEST_F(CompGraphTest, TheObjectFileBuildsTheGraphWithInputsHighestSourceFirst)
{
    Build();
    cCompSystem& system = Core().compSystem;
    // The question node is gone once the graph is built.
    EXPECT_EQ(system.GetNodeCount(), 4);
    EXPECT_EQ(system.GetNode(5), nullptr);
    EXPECT_NE(dynamic_cast<cLeagueStage*>(&Stage(1)), nullptr);
    EXPECT_NE(dynamic_cast<cCupStage*>(&Stage(3)), nullptr);
    EXPECT_NE(dynamic_cast<cPoolStage*>(&Stage(4)), nullptr);

    const std::vector<CompLink>& links = Stage(1).GetLinks();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].node, 2);
    EXPECT_EQ(links[1].node, 1);
    EXPECT_EQ(links[1].tTo, 3u);
    const std::vector<CompLink>& pool = Stage(4).GetLinks();
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[0].node, 3);
    EXPECT_EQ(pool[1].question, 15u);
    EXPECT_EQ(pool[1].command, CompLink::kCommandFillOnly);

    EXPECT_EQ(Stage(1).GetTeamAmount(), 4u);
    EXPECT_EQ(Stage(1).GetPlayAmount(), 2u);
    EXPECT_EQ(Stage(1).GetPointsWin(), 3u);
    EXPECT_EQ(Stage(4).GetCompRef(), RecordRef());
    EXPECT_EQ(Stage(3).GetCompRef(), RecordRef(40, kKindCup));
    EXPECT_EQ(system.GetStageOfComp(1), &Stage(1));
    EXPECT_EQ(Stage(1).ThisYear().GetRowCount(), 4);
    EXPECT_EQ(Stage(1).GetOfficialStart().GetYear(), 2008);
}

TEST_F(CompGraphTest, TheStageWalksKeepSlotOrderAndTheirFilters)
{
    Build();
    cCompSystem& system = Core().compSystem;
    cLeagueStage outside;
    outside.SetId(RecordRef(9, kKindCompStage));
    outside.SetDefinition(RecordRef(1, kKindLeague));
    system.AttachStageNode(&outside);
    const auto walk = [](const cCompSystem::StageRange& range)
    {
        std::vector<const cCompStage*> stages;
        for (const cCompStage* stage : range)
            stages.push_back(stage);
        return stages;
    };
    using Stages = std::vector<const cCompStage*>;
    EXPECT_EQ(walk(system.GetStages()), (Stages{&Stage(1), &Stage(2), &Stage(3), &Stage(4)}));
    EXPECT_EQ(walk(system.GetStageNodes()), (Stages{&Stage(1), &Stage(2), &Stage(3), &Stage(4), &outside}));
    // A definition's stages are the graph's; the pool has no definition, so none answers for number 0.
    EXPECT_EQ(walk(system.GetStagesOfDefinition(1)), Stages{&Stage(1)});
    EXPECT_EQ(walk(system.GetStagesOfDefinition(40)), Stages{&Stage(3)});
    EXPECT_TRUE(walk(system.GetStagesOfDefinition(0)).empty());
    EXPECT_TRUE(walk(system.GetStagesOfDefinition(7)).empty());
    EXPECT_TRUE(walk(cCompSystem::StageRange()).empty());
    EXPECT_EQ(system.FindStageOfRound(40, Stage(3).GetRoundType()), &Stage(3));
    EXPECT_TRUE(system.IsClubInComp(1, Stage(1).ThisYear().GetClubRefAt(1), false));
    EXPECT_FALSE(system.IsClubInComp(40, Stage(1).ThisYear().GetClubRefAt(1), false));
    system.Clear();
    EXPECT_TRUE(walk(system.GetStageNodes()).empty());
}

TEST_F(CompGraphTest, AFaultyObjectFileIsRefusedWithoutReadingPastIt)
{
    const std::vector<uint8_t> good = Compile(kSmallGraph);
    cCompSystem& system = Core().compSystem;
    // Every cut short of the whole file is refused.
    for (size_t size = 0; size < good.size(); size += 7)
        ASSERT_EQ(system.InitFromBytes(good.data(), size), cCompSystem::kInitBadFile) << size;

    const auto refused = [&](size_t offset, uint32_t value, int bytes)
    {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < bytes; ++i)
            bad[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return system.InitFromBytes(bad.data(), bad.size()) == cCompSystem::kInitBadFile;
    };
    EXPECT_TRUE(refused(0, 'X', 1));                 // magic
    EXPECT_TRUE(refused(8, 3, 4));                   // nodes indexed beyond the highest index
    EXPECT_TRUE(refused(12 + 3, 2, 1));              // an unknown node type code
    EXPECT_TRUE(refused(12 + 8 + 28, 0xFFFF, 2));    // a negative link count
    EXPECT_TRUE(refused(12 + 8 + 30, 0x80, 1));      // a negative club count
    EXPECT_TRUE(refused(good.size() - 4, 22, 4));    // a question beyond the 22 slots
    EXPECT_TRUE(refused(12 + 8, 200u << 6, 4));      // more clubs than a table keeps

    // A second record of a taken index is passed over whole: the first stage keeps only its own days.
    const std::vector<uint8_t> one = Compile("calendar: c\nday: 2002-08-01 | start\n"
                                             "stage: 1 | league | comp=1 | clubs=4 | calendar=c\n");
    std::vector<uint8_t> twice = one;
    twice.insert(twice.end(), one.begin() + 12, one.end());
    twice[4] = 2;
    ASSERT_EQ(system.InitFromBytes(twice.data(), twice.size()), 0);
    EXPECT_EQ(system.GetNodeCount(), 1);
    EXPECT_EQ(system.GetCalendar().CountDays(*system.GetStageNode(1), nullptr, nullptr, cCompDay::kStart, 0), 1);

    const uint8_t empty[] = {'C', 'M', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(system.InitFromBytes(empty, sizeof empty), 0);
    EXPECT_EQ(system.GetNodeCount(), 0);
    EXPECT_EQ(system.DailyUpdate(), 0);
}

TEST_F(CompGraphTest, TheRoundRobinOfFourClubsPlaysTheRotation)
{
    Build();
    cCompStage& league = Stage(1);
    RunTo(cDateTime(2008, 8, 3));
    EXPECT_EQ(FixturesOf(league).size(), 12u);
    EXPECT_EQ(FixturesOf(Stage(2)).size(), 12u);
    EXPECT_TRUE(league.AreFixturesMade());

    // A known order: clubs a, b, c, d in rows 1..4.
    const std::vector<uint16_t> clubs = ClubsOf(1);
    league.ThisYear().ClearRows();
    for (const uint16_t club : clubs)
        league.ThisYear().AddClub(RecordRef(club, kKindClub));
    league.RemoveFixtures();
    ASSERT_EQ(league.CreateFixtures(), 1);
    // Club indexes ascend a < b < c < d, which orders each day's pairs.
    const uint32_t a = clubs[0], b = clubs[1], c = clubs[2], d = clubs[3];
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {c, b}, {d, a}, {a, c}, {d, b}, {b, a}, {d, c}, // the first cycle
        {a, d}, {b, c}, {b, d}, {c, a}, {a, b}, {c, d}, // the second, home and away exchanged
    };
    EXPECT_EQ(FixturesOf(league), expected);
}

TEST_F(CompGraphTest, TwoSeasonsMoveClubsUpAndDownAndTheDrawLogsEachEntry)
{
    Build();
    cCompStage& top = Stage(1);
    cCompStage& second = Stage(2);
    const std::vector<uint16_t> topClubs = ClubsOf(1), secondClubs = ClubsOf(2);

    // The first season keeps the initial clubs: nothing is drawn along the links.
    RunTo(cDateTime(2008, 8, 3));
    EXPECT_EQ(ClubsIn(top.ThisYear()), topClubs);
    EXPECT_TRUE(LinesWith(">>>> DRAW Club").empty());

    // The final takes both leaders of this season's tables (ranked by hand once the league days are played);
    // the second division's leader wins it.
    RunTo(cDateTime(2008, 9, 16));
    Rank(top, topClubs);
    Rank(second, secondClubs);
    RunTo(cDateTime(2008, 9, 27));
    cCompStage& final = Stage(3);
    EXPECT_EQ(ClubsIn(final.ThisYear()), (std::vector<uint16_t>{topClubs[0], secondClubs[0]}));
    EXPECT_EQ(FixturesOf(final).size(), 1u);
    EXPECT_EQ(Core().clubs.Get(secondClubs[0])->GetEntryCompetitionId(1), 40);
    Rank(final, {secondClubs[0]});

    // The pool takes the winner, then fills its two free places from the second division, passing over the
    // winner, whom the question finds there already.
    g_log.clear();
    RunTo(cDateTime(2008, 10, 11));
    cCompStage& pool = Stage(4);
    EXPECT_EQ(ClubsIn(pool.ThisYear()),
              (std::vector<uint16_t>{secondClubs[0], secondClubs[1], secondClubs[2]}));
    const std::string winner = Core().clubs.Get(secondClubs[0])->GetName();
    const std::vector<std::string> drawn = LinesWith(">>>> DRAW Club");
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], ">>>> DRAW Club [" + winner +
                            "] --> From Comp [Final[3]][LAST YEARS TABLE] -- Table Pos's [1] To [1] - Pos [1]\n");
    EXPECT_EQ(LinesWith("NOT DRAWING").at(0),
              "++++++++ NOT DRAWING entry [" + winner + "[" + std::to_string(secondClubs[0]) +
                  "]] Failed Question [15] --> Comp [Pool[4]] --> From Comp [League[2]][LAST YEARS TABLE] -- "
                  "Table Pos's [1] To [4] - Pos [1]\n");
    EXPECT_EQ(LinesWith(">> Draw ").at(0), ">> Draw 3 Club - Should Be 3\n");
    EXPECT_TRUE(FixturesOf(pool).empty());

    // The season ends with the tables in index order: the top division's last goes down, the second's first
    // comes up, and the next season is drawn along the links.
    RunTo(cDateTime(2009, 5, 1));
    Rank(top, topClubs);
    Rank(second, secondClubs);
    g_log.clear();
    RunTo(cDateTime(2009, 8, 3));
    std::vector<uint16_t> expectTop = {topClubs[0], topClubs[1], topClubs[2], secondClubs[0]};
    std::vector<uint16_t> expectSecond = {topClubs[3], secondClubs[1], secondClubs[2], secondClubs[3]};
    std::sort(expectTop.begin(), expectTop.end());
    std::sort(expectSecond.begin(), expectSecond.end());
    EXPECT_EQ(ClubsIn(top.ThisYear()), expectTop);
    EXPECT_EQ(ClubsIn(second.ThisYear()), expectSecond);
    const cClub* promoted = Core().clubs.Get(secondClubs[0]);
    EXPECT_EQ(promoted->GetLeagueRef(), RecordRef(1, kKindLeague));
    EXPECT_EQ(promoted->GetTier(), 1u);
    EXPECT_EQ(Core().clubs.Get(topClubs[3])->GetLeagueRef(), RecordRef(2, kKindLeague));
    EXPECT_EQ(FixturesOf(top).size(), 12u);
    EXPECT_EQ(LinesWith(">>>> DRAW Club").size(), 8u);
}

namespace
{
const char* const kCupGraph = R"(
calendar: league
day: 2002-08-01 | start
day: 2002-08-03 | draw
days: 2002-08-10 | every=7 | count=38 | match
day: 2003-05-10 | end

calendar: cup
day: 2002-09-01 | start
day: 2002-09-02 | draw
day: 2002-09-11 | match
day: 2002-09-25 | match
day: 2002-09-29 | end

stage: 1 | league | comp=1 | clubs=16 | play=1 | calendar=league | initial=league:1
stage: 2 | league | comp=2 | clubs=4 | play=1 | calendar=league | initial=league:2
stage: 3 | round=7 | comp=40 | clubs=16 | play=2 | calendar=cup
from: 1 | 1-16
stage: 4 | round=7 | comp=30 | clubs=16 | play=2 | calendar=cup
from: 2 | 1-4
)";
} // namespace

TEST_F(CompGraphTest, ACupRoundPairsItsClubsOverTwoLegsAndAShortDrawMakesNone)
{
    m_initialClubs = 16;
    Build(kCupGraph);
    const std::vector<uint16_t> entrants = ClubsOf(1);
    std::vector<int32_t> balances;
    for (const uint16_t club : entrants)
        balances.push_back(Core().clubs.Get(club)->GetBankBalance());
    RunTo(cDateTime(2008, 9, 2));
    cCompStage& cup = Stage(3);
    EXPECT_EQ(cup.ThisYear().GetRowCount(), 16);
    // A cup's entry money goes straight to a computer club's bank.
    for (size_t i = 0; i < entrants.size(); ++i)
        EXPECT_EQ(Core().clubs.Get(entrants[i])->GetBankBalance(), balances[i] + 100000);
    EXPECT_EQ(Core().compDefinitions.Find(40)->GetFurthestRoundType(), 7u);
    std::vector<const cFixture*> legs[2];
    for (const auto& day : Core().compSystem.GetFixSystem().GetDays())
        for (const auto& fixture : day->GetFixtures())
            if (fixture->GetStage() == &cup) legs[fixture->GetLeg()].push_back(fixture.get());
    ASSERT_EQ(legs[0].size(), 8u);
    ASSERT_EQ(legs[1].size(), 8u);
    std::vector<uint32_t> clubs;
    for (const cFixture* first : legs[0])
    {
        clubs.push_back(first->GetHomeIndex());
        clubs.push_back(first->GetAwayIndex());
        // The second leg exchanges home and away, a fortnight later.
        const auto back = std::find_if(legs[1].begin(), legs[1].end(), [&](const cFixture* f)
                                       { return f->GetHomeIndex() == first->GetAwayIndex(); });
        ASSERT_NE(back, legs[1].end());
        EXPECT_EQ((*back)->GetAwayIndex(), first->GetHomeIndex());
        EXPECT_EQ((*back)->GetDayMinutes() - first->GetDayMinutes(), 14 * GameTime::kMinutesPerDay);
    }
    std::sort(clubs.begin(), clubs.end());
    EXPECT_EQ(std::adjacent_find(clubs.begin(), clubs.end()), clubs.end());
    // The draw order is the table's own: each first-leg tie pairs rows 2k - 1 and 2k, the second at home.
    for (const cFixture* first : legs[0])
    {
        const int32_t row = cup.ThisYear().FindClubPosition(first->GetAwayClubRef());
        EXPECT_EQ(row % 2, 1);
        EXPECT_EQ(cup.ThisYear().FindClubPosition(first->GetHomeClubRef()), row + 1);
    }

    // The league cup drew four clubs for sixteen places: no fixtures, and the log says so.
    cCompStage& shortCup = Stage(4);
    EXPECT_EQ(shortCup.ThisYear().GetRowCount(), 4);
    EXPECT_FALSE(shortCup.AreFixturesMade());
    EXPECT_EQ(LinesWith("DRAW ERROR").size(), 1u);
    EXPECT_NE(g_log.find(">>>> DRAW ERROR: Not enough team after draw with a plugged in comp - Comp [Third "
                         "Round[4]]"),
              std::string::npos);
}

TEST_F(CompGraphTest, TheFixedSchedulesAndTheRestingClubOfAnOddLeague)
{
    Build(kCupGraph);
    cCompStage& league = Stage(1);
    cCompCalendar& calendar = Core().compSystem.GetCalendar();
    const auto refill = [&](int32_t clubs)
    {
        league.RemoveFixtures();
        league.ThisYear().ClearRows();
        for (int32_t i = 1, added = 0; added < clubs && i <= Core().clubs.GetHighestIndex(); ++i)
            if (Core().clubs.Get(i)) added += league.ThisYear().AddClub(RecordRef(static_cast<uint16_t>(i), kKindClub)) ? 1 : 0;
    };
    struct Case
    {
        int32_t clubs;
        uint32_t definition;
        int32_t fixtures;
        int32_t matchDays;
    };
    // Seven clubs over 38 match days: 38 rounds of three; the twelve-club league: 33 rounds of six.
    for (const Case& c : {Case{7, 1, 38 * 3, 38}, Case{12, 6, 33 * 6, 33}})
    {
        league.SetDefinition(RecordRef(static_cast<uint16_t>(c.definition), kKindLeague));
        refill(c.clubs);
        ASSERT_EQ(league.CreateFixtures(), 1);
        const auto fixtures = FixturesOf(league);
        EXPECT_EQ(static_cast<int32_t>(fixtures.size()), c.fixtures);
        std::set<uint32_t> days;
        for (const auto& day : Core().compSystem.GetFixSystem().GetDays())
            for (const auto& fixture : day->GetFixtures())
                if (fixture->GetStage() == &league) days.insert(day->GetMinutes());
        EXPECT_EQ(static_cast<int32_t>(days.size()), c.matchDays);
    }
    // The first club of the odd league's rotation plays every round.
    league.SetDefinition(RecordRef(1, kKindLeague));
    refill(7);
    league.CreateFixtures();
    const uint32_t first = league.ThisYear().GetClubRefAt(1).index;
    int32_t played = 0;
    for (const auto& [home, away] : FixturesOf(league))
        played += home == first || away == first ? 1 : 0;
    EXPECT_EQ(played, 38);

    // The twelve clubs split in two halves of six for five rounds.
    league.SetDefinition(RecordRef(6, kKindLeague));
    refill(12);
    league.CreateFixtures();
    league.ThisYear().GetRow(1)->points = 99;
    league.RemoveFixtures();
    ASSERT_EQ(static_cast<cLeagueStage&>(league).CreateSplitFixtures(), 1);
    const auto split = FixturesOf(league);
    ASSERT_EQ(split.size(), 30u);
    for (const auto& [home, away] : split)
        EXPECT_EQ(league.ThisYear().FindRowOfClub(RecordRef(static_cast<uint16_t>(home), kKindClub))->group,
                  league.ThisYear().FindRowOfClub(RecordRef(static_cast<uint16_t>(away), kKindClub))->group);

    // Five clubs in one round need exactly five match days.
    league.SetDefinition(RecordRef(1, kKindLeague));
    refill(5);
    EXPECT_EQ(league.CreateFixtures(), 0);
    // The first cycle's pairings fill at most 1,000 entries: 44 clubs over 50 rounds would need 1,100.
    for (uint32_t day = 0; day < 12; ++day)
    {
        cCompDay extra;
        extra.dayIndex = 366 + 140 + day;
        extra.dayType = cCompDay::kMatch;
        calendar.AddDay(league, extra);
    }
    ASSERT_EQ(league.ThisYear().Init("Comp Table", 60), 0);
    refill(44);
    ASSERT_EQ(league.ThisYear().GetRowCount(), 44);
    EXPECT_EQ(league.CreateFixtures(), 0);
    EXPECT_TRUE(FixturesOf(league).empty());
}

TEST_F(CompGraphTest, TheDefaultQuestions)
{
    Build();
    cCompStage& destination = Stage(1);
    cCompStage& source = Stage(2);
    cCompStage& europe = Stage(3);
    europe.SetDefinition(RecordRef(31, kKindCup));
    const std::vector<uint16_t> clubs = ClubsOf(2);
    europe.ThisYear().Attach(europe);
    europe.ThisYear().AddClub(RecordRef(clubs[0], kKindClub));
    destination.ThisYear().AddClub(RecordRef(clubs[1], kKindClub));
    const auto ask = [&](uint32_t question, int32_t position)
    {
        const cCompTableRow* row = source.ThisYear().GetRow(position);
        return cCompQuestionTable::GetDefault(question)(&destination, &source, row, position) != 0;
    };
    const auto at = [&](uint16_t club) { return source.ThisYear().FindClubPosition(RecordRef(club, kKindClub)); };
    const int32_t inEurope = at(clubs[0]), inDestination = at(clubs[1]), free = at(clubs[2]);
    struct Case
    {
        uint32_t question;
        int32_t position;
        bool passes;
    };
    for (const Case& c : {Case{1, inEurope, true}, Case{1, free, false}, Case{2, inEurope, false},
                          Case{2, free, true}, Case{2, inDestination, false}, Case{15, inDestination, false},
                          Case{15, inEurope, true}, Case{8, free, true}, Case{7, free, false}, Case{9, free, true},
                          Case{20, free, true}, Case{21, free, false}})
        EXPECT_EQ(ask(c.question, c.position), c.passes) << "question " << c.question << " at " << c.position;

    // The destination holds five clubs of Harland, one more than question 21 lets in.
    EXPECT_EQ(destination.ThisYear().CountClubsOfCountry(29), 5);
    // A counted question lets twelve clubs through (eleven when the human manager's club is in the source),
    // then refuses one and starts again.
    source.SetQuestionCounters(0, 0);
    int32_t passed = 0;
    for (int32_t i = 0; i < 13; ++i)
        passed += ask(3, i == 0 ? 1 : 2) ? 1 : 0;
    EXPECT_EQ(passed, 12);
    EXPECT_EQ(source.GetQuestionLimit(), 0);
    EXPECT_EQ(cCompQuestionTable::GetDefault(0), nullptr);
    EXPECT_EQ(cCompQuestionTable::GetDefault(22), nullptr);
    EXPECT_EQ(cCompQuestionTable::GetDefault(3)(nullptr, &source, source.ThisYear().GetRow(1), 1), 0);
}

TEST_F(CompGraphTest, ADefinitionsSeasonClosesAtItsLastStagesEnd)
{
    Build(R"(
calendar: round
day: 2002-09-01 | start
day: 2002-09-02 | draw
day: 2002-09-11 | match
day: 2002-09-15 | end
stage: 1 | round=13 | comp=40 | clubs=2 | calendar=round
stage: 2 | round=15 | comp=40 | clubs=2 | calendar=round
stage: 3 | final | comp=40 | clubs=2 | calendar=round
)");
    cPnPComp& cup = *Core().compDefinitions.Find(40);
    EXPECT_EQ(cup.GetStageCount(), 3);
    EXPECT_STREQ(cup.GetRoundText(0), "-");
    const cDateTime today = Core().clock.GetDate();
    for (uint32_t i = 1; i <= 3; ++i)
        Stage(i).Start(today);
    cup.SetRoundType(15);
    EXPECT_STREQ(cup.GetRoundText(0), "Semi-Final");
    Stage(1).ThisYear().Attach(Stage(1));
    Stage(1).ThisYear().AddClub(RecordRef(ClubsOf(1)[0], kKindClub));
    Core().clubs.Get(ClubsOf(1)[0])->SetEntry(1, 40, 13);
    for (uint32_t i = 1; i <= 2; ++i)
    {
        Stage(i).End(today);
        EXPECT_TRUE(cup.IsSeasonRunning()) << i;
    }
    EXPECT_FLOAT_EQ(cup.GetSeasonProgress(), 2.0f / 3.0f);
    // Ending a stopped stage again counts nothing.
    Stage(2).End(today);
    EXPECT_TRUE(cup.IsSeasonRunning());
    Stage(3).End(today);
    EXPECT_FALSE(cup.IsSeasonRunning());
    EXPECT_EQ(cup.GetFlags() & 2u, 2u);
    EXPECT_EQ(cup.GetFurthestRoundType(), 0u);
    EXPECT_EQ(Core().clubs.Get(ClubsOf(1)[0])->GetEntryCompetitionId(1), 0);
    EXPECT_EQ(Stage(1).ThisYear().GetRowCount(), 0);
}

TEST_F(CompGraphTest, APositionTextOnceTheClubHasPlayed)
{
    Build();
    cPnPComp& league = *Core().compDefinitions.Find(1);
    const RecordRef club(ClubsOf(1)[2], kKindClub);
    char text[16];
    int32_t position = -1;
    league.GetPositionText(club, text, sizeof text, &position);
    EXPECT_STREQ(text, "-");
    EXPECT_EQ(position, 0);
    for (cCompTableRow& row : Stage(1).ThisYear())
    {
        row.wins = 1;
        row.points = static_cast<uint8_t>(row.club == club.index ? 2 : row.club < club.index ? 3 : 1);
    }
    league.GetPositionText(club, text, sizeof text, &position);
    EXPECT_STREQ(text, "3 / 4");
    EXPECT_EQ(position, 3);
}

TEST_F(CompGraphTest, TheStagesSaveAndLoadTheirStateAndAnotherGraphIsRefused)
{
    Build();
    RunTo(cDateTime(2008, 8, 3));
    const uint32_t checksum = Core().compSystem.GetChecksum();
    ASSERT_EQ(RunSaveJob("stages.sav", true, Core().compSystem), 0);
    const std::vector<uint16_t> order = [&]
    {
        std::vector<uint16_t> clubs;
        for (const cCompTableRow& row : Stage(1).ThisYear())
            clubs.push_back(row.club);
        return clubs;
    }();

    Build();
    EXPECT_TRUE(Stage(1).IsStopped());
    ASSERT_EQ(RunSaveJob("stages.sav", false, Core().compSystem), 0);
    EXPECT_FALSE(Stage(1).IsStopped());
    EXPECT_TRUE(Stage(1).AreFixturesMade());
    std::vector<uint16_t> loaded;
    for (const cCompTableRow& row : Stage(1).ThisYear())
        loaded.push_back(row.club);
    EXPECT_EQ(loaded, order);
    EXPECT_EQ(Core().compSystem.GetChecksum(), checksum);

    // Records that pair with another object file's stages are refused.
    Build(R"(
calendar: c
day: 2002-08-01 | start
stage: 1 | league | comp=1 | clubs=4 | calendar=c
)");
    EXPECT_EQ(RunSaveJob("stages.sav", false, Core().compSystem), kSaveErrRecordMismatch);
}

// The sample world's graph over the first weeks of a new game: the divisions draw their round robins in
// August and the association cup its first round in September, from the second division's table.
TEST_F(TestGameTest, TheSampleWorldsSeasonIsDrawn)
{
    cCompSystem& system = Core().compSystem;
    EXPECT_FALSE(system.LeagueFixturesDrawn());
    ASSERT_EQ(game.AdvanceDays(73), 73); // 3 September 2008
    EXPECT_TRUE(system.LeagueFixturesDrawn());
    for (const uint32_t division : {1u, 2u})
    {
        const cCompStage* league = system.GetStageOfComp(division);
        ASSERT_NE(league, nullptr);
        int32_t fixtures = 0;
        for (const auto& day : system.GetFixSystem().GetDays())
            for (const auto& fixture : day->GetFixtures())
                fixtures += fixture->GetStage() == league ? 1 : 0;
        EXPECT_EQ(fixtures, 20 * 19 / 2 * 2) << division; // each pair twice
        EXPECT_EQ(fixtures, league->GetFixtureCount());
    }
    const cCompStage* firstRound = system.GetStageNode(101);
    ASSERT_NE(firstRound, nullptr);
    EXPECT_EQ(firstRound->ThisYear().GetRowCount(), 16);
    for (const cCompTableRow& row : firstRound->ThisYear())
        EXPECT_EQ(row.GetClubRef().GetClub()->GetLeagueRef(), RecordRef(2, kKindLeague));
    EXPECT_TRUE(firstRound->AreFixturesMade());
    // The season end of the first division is its last counted match day, in the spring.
    const cPnPComp* top = Core().compDefinitions.Find(1);
    cDateTime end;
    end.SetMinutes(top->GetSeasonEnd());
    EXPECT_EQ(end.GetYear(), 2009);
    EXPECT_EQ(end.GetMonth(), 4);
}

// A first division's prize money: the base of 5,000,000 divided by the place; the human manager's club, third,
// books 1,666,666.
TEST_F(CompGraphTest, AFirstDivisionPaysItsPrizeMoneyByPlace)
{
    Build();
    const std::vector<uint16_t> clubs = ClubsOf(1);
    ASSERT_EQ(game.JoinAsManager(clubs[2]), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    cCompStage& league = Stage(1);
    league.Start(Core().clock.GetDate());
    Rank(league, clubs);
    const int32_t before = user->Ledger().GetIncome(cClubFinance::kThisMonth);
    league.End(Core().clock.GetDate());
    EXPECT_EQ(user->Ledger().GetIncome(cClubFinance::kThisMonth) - before, 5000000 / 3);
    // An ended league pays nothing a second time.
    league.End(Core().clock.GetDate());
    EXPECT_EQ(user->Ledger().GetIncome(cClubFinance::kThisMonth) - before, 5000000 / 3);
}

// The title is decided once the leader's lead exceeds three points for each match day left: at most once a
// season, until a stage of the league starts again.
TEST_F(CompGraphTest, TheTitleIsDecidedOnceTheLeadCannotBeCaught)
{
    Build();
    cPnPComp& definition = *Core().compDefinitions.Find(1);
    cCompStage& league = Stage(1);
    RunTo(cDateTime(2008, 9, 5)); // two match days left, 6 and 13 September: six points to play for
    EXPECT_EQ(league.CountRemainingMatchDays(Core().clock.GetDate()), 2);
    const auto lead = [&](int32_t points)
    {
        league.ThisYear().GetRow(1)->points = static_cast<uint8_t>(10 + points);
        league.ThisYear().GetRow(2)->points = 10;
        definition.CheckTitleDecided();
        return (definition.GetStatus() & cPnPComp::kStatusTitleDecided) != 0;
    };
    EXPECT_FALSE(lead(6));
    EXPECT_TRUE(lead(7));
    league.Start(Core().clock.GetDate());
    EXPECT_FALSE(definition.GetStatus() & cPnPComp::kStatusTitleDecided);
}

// With one match day left the title message asks for the leader's next fixture with the domestic filter and
// no stage, a question the fixture system answers with none: the message names no opponent, though the leader
// has a fixture on the last day.
TEST_F(CompGraphTest, TheTitleMessageAsksTheNextFixtureWithoutAStage)
{
    Build();
    cPnPComp& definition = *Core().compDefinitions.Find(1);
    cCompStage& league = Stage(1);
    RunTo(cDateTime(2008, 9, 12));
    ASSERT_EQ(league.CountRemainingMatchDays(Core().clock.GetDate()), 1);
    const RecordRef leader = league.ThisYear().GetRow(1)->GetClubRef();
    ASSERT_NE(Core().compSystem.GetFixSystem().FindNextFixture(leader, RecordRef(), kAnyFixture, kAnyFixture),
              nullptr);
    definition.OnStageStart(league); // the title undecided again
    league.ThisYear().GetRow(1)->points = 20;
    league.ThisYear().GetRow(2)->points = 10;
    const int64_t before = Core().informer.GetPostCount();
    definition.CheckTitleDecided();
    ASSERT_TRUE(definition.GetStatus() & cPnPComp::kStatusTitleDecided);
    const InformerPostLog& log = Core().informer.GetPostLog();
    const size_t fresh = static_cast<size_t>(Core().informer.GetPostCount() - before);
    const auto it = std::find_if(log.end() - static_cast<std::ptrdiff_t>(fresh), log.end(),
                                 [](const InformerPost& p) { return p.type == kMsgTitleDecided; });
    ASSERT_NE(it, log.end());
    const InformerPost& post = *it;
    EXPECT_EQ(post.args[0].ref, leader);
    EXPECT_EQ(post.args[2].number, 1);
    EXPECT_EQ(post.args[3].number, 10);
    EXPECT_EQ(post.args[4].ref, definition.GetRef());
    EXPECT_FALSE(post.args[5].ref.IsSet());
}
