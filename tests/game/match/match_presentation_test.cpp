#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/clubs/club.h"
#include "game/competitions/match_record.h"
#include "game/match/match_engine.h"
#include "game/people/user_manager.h"
#include "live_match_fixture.h"

namespace
{
struct PresentationTest : LiveMatchTest
{
    // The look-ahead as steady play has it: 25 records of the phase, 100 ticks each from the clock.
    void FillHistory(int32_t phase, int32_t period = 4, int32_t highlightAt = -1, int32_t highlightPhase = 61)
    {
        engine.ResetLookAhead();
        for (int32_t i = 24; i >= 0; --i)
        {
            const int32_t age = 24 - i; // 0 the oldest, shown
            engine.PushStateHistory(
                Record(age == highlightAt ? highlightPhase : phase, 1000.0f + 100.0f * age, 100.0f, period));
        }
        engine.LiveStep() = engine.HistoryRecord(0);
        engine.SetClock(1000.0f);
        engine.SetRunState(cMatchEngine::kRunPlaying);
    }
};

TEST_F(PresentationTest, TheFillMakesTwentyFiveStepsAndLeavesTheClockAtZero)
{
    KickOff();
    EXPECT_EQ(engine.GetHistoryCount(), 25);
    EXPECT_EQ(engine.GetClock(), 0.0f);
    EXPECT_FALSE(engine.IsAdvancing());
    EXPECT_EQ(engine.GetBall().GetHistoryCount(), 25);
    EXPECT_EQ(engine.GetTeam(0).Player(0).GetHistoryCount(), 25);
    // The first step starts the match; every later one begins where the one before ended or later (a
    // restart's delay lets the clock run on), but for the kick-off: the clock starts again at 0 once the
    // teams have walked to their places.
    EXPECT_EQ(engine.HistoryRecord(24).phaseStart, 0.0f);
    for (int32_t i = 24; i > 0; --i)
    {
        const MatchStateRecord& before = engine.HistoryRecord(i);
        const bool kickOff = before.periodState == 2 && engine.HistoryRecord(i - 1).periodState == 3;
        if (kickOff)
            EXPECT_EQ(engine.HistoryRecord(i - 1).phaseStart, 0.0f) << i;
        else
            EXPECT_GE(engine.HistoryRecord(i - 1).phaseStart, before.phaseStart + before.phaseDuration) << i;
    }
}

TEST_F(PresentationTest, AFrameNeverPassesMoreThanOneRecord)
{
    FillHistory(45);
    engine.Advance(0.0f);
    engine.Advance(-3.0f);
    EXPECT_EQ(engine.GetClock(), 1000.0f);
    engine.SetPresentationMode(cMatchEngine::kModeStatistics);
    engine.Advance(40.0f);
    EXPECT_EQ(engine.GetClock(), 1040.0f);
    // A step past the record's end finishes it: one simulation step, and the next record is shown.
    const float newest = engine.HistoryRecord(0).phaseStart;
    engine.Advance(5000.0f);
    EXPECT_EQ(engine.GetHistoryCount(), 25);
    EXPECT_EQ(engine.GetClock(), 1100.0f);
    EXPECT_EQ(engine.GetPhaseStart(), 1100.0f);
    EXPECT_GT(engine.HistoryRecord(0).phaseStart, newest);
}

TEST_F(PresentationTest, APauseWaitsForADeadBall)
{
    FillHistory(45);
    engine.SetPresentationMode(cMatchEngine::kModeStatistics);
    engine.SetRunState(cMatchEngine::kRunPauseRequested);
    engine.Advance(10.0f);
    EXPECT_EQ(engine.GetRunState(), cMatchEngine::kRunPauseRequested); // open play goes on
    EXPECT_EQ(engine.GetClock(), 1010.0f);
    FillHistory(11); // a throw-in
    engine.SetRunState(cMatchEngine::kRunPauseRequested);
    engine.Advance(10.0f);
    EXPECT_EQ(engine.GetRunState(), cMatchEngine::kRunPaused);
    engine.Advance(10.0f);
    EXPECT_EQ(engine.GetClock(), 1000.0f); // paused
}

TEST_F(PresentationTest, HighlightsSlowThePresentationByMode)
{
    // Statistics only: never slowed.
    FillHistory(45, 4, 3);
    engine.SetPresentationMode(cMatchEngine::kModeStatistics);
    engine.Advance(8.0f);
    EXPECT_EQ(engine.lastTickStep, 8.0f);

    // Full match: every record is a highlight; one frame at real time, and the next clears the slow-down.
    FillHistory(45);
    engine.SetPresentationMode(cMatchEngine::kModeFull);
    engine.Advance(8.0f);
    EXPECT_EQ(engine.lastTickStep, 1.0f);
    EXPECT_TRUE(engine.GetFlags() & cMatchEngine::kFlagHighlight);
    engine.Advance(8.0f);
    EXPECT_EQ(engine.lastTickStep, 8.0f);
    EXPECT_FALSE(engine.GetFlags() & cMatchEngine::kFlagHighlight);

    // Highlights: a goal three records ahead slows to real time until 75 ticks past its end.
    FillHistory(45, 4, 3);
    engine.SetPresentationMode(cMatchEngine::kModeHighlights);
    engine.Advance(8.0f);
    EXPECT_EQ(engine.lastTickStep, 1.0f);
    EXPECT_EQ(engine.highlightEnd, 1400.0f + 75.0f);
    EXPECT_EQ(engine.savedSpeed, 8.0f);
    engine.Advance(8.0f);
    EXPECT_EQ(engine.lastTickStep, 1.0f);
    // Past the highlight's end the saved speed returns.
    engine.SetClock(1480.0f);
    engine.SetFlags(cMatchEngine::kFlagHighlight, false);
    engine.SetPresentationMode(cMatchEngine::kModeStatistics);
    engine.Advance(2.0f);
    EXPECT_EQ(engine.lastTickStep, 8.0f);
    EXPECT_EQ(engine.savedSpeed, -1.0f);
}

TEST_F(PresentationTest, ClockTexts)
{
    char text[16];
    const auto format = [&](int32_t phase, int32_t period, float clock, int32_t style)
    {
        Show(phase, clock, period);
        engine.FormatClock(text, sizeof text, style);
        return std::string(text);
    };
    engine.SetStoppage(0, 3000.0f);
    engine.SetStoppage(1, 4500.0f);
    EXPECT_EQ(format(1, 2, 20.0f, 2), "0:00");                       // before the kick-off's play
    EXPECT_EQ(format(45, 4, 1500.0f * 12 + 25 * 7 + 3, 2), "12:07"); // in play
    EXPECT_EQ(format(45, 4, 1500.0f * 12 + 25 * 7 + 3, 3), "12:07.12");
    EXPECT_EQ(format(45, 4, 1500.0f * 12 + 25 * 7 + 3, 9), "12"); // an unknown style counts as 1
    EXPECT_EQ(format(68, 7, 100.0f, 2), "47:00");                 // half-time: 45 plus the stoppage
    EXPECT_EQ(format(4, 13, 100.0f, 4), "93");
    engine.SetFlags(cMatchEngine::kFlagExtraTime, true);
    EXPECT_EQ(format(45, 24, 1500.0f * 130, 2), "120:00");
    char tiny[3];
    engine.FormatClock(tiny, sizeof tiny, 2);
    EXPECT_STREQ(tiny, "12");
    engine.FormatClock(nullptr, 0, 2);
}

TEST_F(PresentationTest, AFullMatchRunsToTheFinalStateAndHoldsIt)
{
    char clock[8] = {}, gate[4] = {};
    engine.BindClockText({clock, sizeof clock});
    engine.BindGateText({gate, sizeof gate});
    engine.SetPresentationMode(cMatchEngine::kModeStatistics);
    fixture->GetMatchRecord().SetAttendance(23456);
    KickOff();
    ASSERT_TRUE(PlayToFullTime());
    // The half-time gate settles the crowd anew; the text shows it cut to its buffer.
    const uint32_t crowd = fixture->GetMatchRecord().GetAttendance();
    ASSERT_TRUE(crowd >= 10000 && crowd < 100000) << crowd;
    EXPECT_EQ(std::string(gate), std::to_string(crowd / 1000) + ",");
    for (int32_t i = 0; i < 30; ++i)
        engine.Advance(256.0f);
    EXPECT_TRUE(engine.GetFlags() & cMatchEngine::kFlagFinalShown);
    for (int32_t i = 0; i < 25; ++i)
        EXPECT_EQ(engine.HistoryRecord(i).periodState, 13) << i;
}

// --- The other-results ticker

struct TickerTest : LiveMatchTest
{
    static constexpr int32_t kLen = 24;
    char texts[cMatchEngine::kTickerLines][4][kLen] = {};

    std::string Line(int32_t line, int32_t part) { return texts[line][part]; }
    void ShowLine(int32_t line)
    {
        engine.ShowOtherResults(line, {texts[line][0], kLen}, {texts[line][1], kLen}, {texts[line][2], kLen},
                                {texts[line][3], kLen});
    }
};

TEST_F(TickerTest, TheDaysOtherLeagueResultsUpToTheWatchedMinute)
{
    // No user: blank lines.
    ShowLine(0);
    EXPECT_EQ(Line(0, 0), " ");
    EXPECT_EQ(Line(0, 3), " ");

    ASSERT_EQ(game.JoinAsManager(1), 0);
    cFixture* other1 = Make(5, 6);
    cFixture* other2 = Make(7, 8);
    ASSERT_TRUE(other1 && other2);
    other1->GetMatchRecord().AddGoal(0, 100, 10, false);
    other1->GetMatchRecord().AddGoal(0, 101, 70, false);
    other1->GetMatchRecord().AddGoal(1, 102, 44, false);
    Core().clock.SetTime(fixture->GetKickOffMinutes());
    Show(45, 45 * 1500.0f, 4);

    for (int32_t line = 0; line < 4; ++line)
        ShowLine(line);
    // The user's own fixture (club 1) is never shown; the other two fill the first lines.
    const auto name = [](uint32_t club)
    { return std::string(RecordRef(club, kKindClub).GetClub()->GetName()).substr(0, kLen - 1); };
    const int32_t first = Line(0, 0) == name(5) ? 0 : 1;
    ASSERT_EQ(Line(first, 0), name(5));
    EXPECT_EQ(Line(first, 2), name(6));
    EXPECT_EQ(Line(first, 1), "1"); // the 70th-minute goal is still to come
    EXPECT_EQ(Line(first, 3), "1");
    EXPECT_EQ(Line(1 - first, 0), name(7));
    EXPECT_EQ(Line(1 - first, 1), "0");
    EXPECT_EQ(Line(2, 0), " "); // beyond the day's other fixtures
}
} // namespace
