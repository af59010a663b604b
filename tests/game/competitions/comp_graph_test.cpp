#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/cup_stage.h"
#include "game/competitions/league_stage.h"
#include "game/competitions/pnp_comp.h"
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

    // The first four clubs (by index) of a league of the test game.
    std::vector<uint16_t> ClubsOf(uint32_t league) const
    {
        std::vector<uint16_t> ids;
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && ids.size() < 4; ++i)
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

    // The final takes both leaders of this season's tables; the second division's leader wins it.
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
