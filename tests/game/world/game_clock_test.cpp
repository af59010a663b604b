/*
 * Drives the game clock through chosen dates and checks what each step reports. Start sets the
 * time and the season dates; Advance moves the time, replaces the per-step flags and adds their
 * latched copies, which stay until ClearFlags removes them. Expected times are built with Minutes,
 * and the fixture creates the calendar before each test and frees it afterwards.
 */
#include "game/world/game_clock.h"

#include <gtest/gtest.h>

namespace
{
uint32_t Minutes(int year, int month, int day, int hour = 0, int minute = 0)
{
    return cDateTime(year, month, day, hour, minute).GetMinutes();
}

class GameClock : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(InitCalendar(), 1); }
    void TearDown() override { FreeYearTable(); }
};
} // namespace

TEST_F(GameClock, FirstWeekFromTheStartDate)
{
    cGameClock clock;
    clock.Start(cDateTime(2008, 6, 22)); // a Sunday
    EXPECT_EQ(clock.GetTime(), Minutes(2008, 6, 22));
    EXPECT_EQ(WeekdayOfMinutes(clock.GetTime()), 0);

    // Per-step flags after each whole day, 23 June to 1 July.
    const uint32_t expected[] = {
        cGameClock::kNewDay,                         // Mon 23
        cGameClock::kNewDay,                         // Tue 24
        cGameClock::kNewDay,                         // Wed 25
        cGameClock::kNewDay,                         // Thu 26
        cGameClock::kNewDay | cGameClock::kNewWeek,  // Fri 27
        cGameClock::kNewDay,                         // Sat 28
        cGameClock::kNewDay,                         // Sun 29
        cGameClock::kNewDay,                         // Mon 30
        cGameClock::kNewDay | cGameClock::kNewMonth, // Tue 1 July
    };
    uint32_t latched = 0;
    for (size_t step = 0; step < std::size(expected); ++step)
    {
        EXPECT_EQ(clock.Advance(cGameClock::kMinutesPerDay), 1);
        // Per-step bits are compared exactly, so a flag left over from the previous step would
        // fail, while the latches below may only grow: day from step 1, week from step 5, month
        // from step 9.
        EXPECT_EQ(clock.GetFlags() & cGameClock::kPerStep, expected[step]) << "step " << step + 1;
        latched |= expected[step] << 4; // each per-step bit has its latch four bits up
        EXPECT_EQ(clock.GetFlags() & cGameClock::kLatches, latched) << "step " << step + 1;
    }
    EXPECT_EQ(clock.GetDate().GetWord(), cDateTime(2008, 7, 1).GetWord());
    EXPECT_EQ(clock.GetPreviousTime(), Minutes(2008, 6, 30));

    // The shell clears the latches; the next step latches only its own news.
    clock.ClearFlags(cGameClock::kLatches | cGameClock::kStepDone);
    clock.Advance(cGameClock::kMinutesPerDay);
    // The whole word is compared, so this also shows that Advance does not set kStepDone and that
    // the old week and month latches are gone.
    EXPECT_EQ(clock.GetFlags(), uint32_t(cGameClock::kNewDay | cGameClock::kLatchedDay));
}

TEST_F(GameClock, YearEndSetsDayMonthAndYearTogether)
{
    cGameClock clock;
    // A day from noon on 31 December ends at noon on 1 January 2009, a Thursday, so the week flag
    // must stay out of the set.
    clock.Start(cDateTime(2008, 12, 31, 12, 0));
    clock.Advance(cGameClock::kMinutesPerDay);
    EXPECT_EQ(clock.GetFlags() & cGameClock::kPerStep,
              uint32_t(cGameClock::kNewDay | cGameClock::kNewMonth | cGameClock::kNewYear));
    EXPECT_TRUE(clock.HasFlags(cGameClock::kLatchedYear));
    EXPECT_EQ(clock.GetDate().GetYear(), 2009);
    // Season dates move on only in June.
    EXPECT_EQ(clock.GetJanuaryWindowStart(), Minutes(2009, 1, 1));
}

TEST_F(GameClock, OneWeekFlagPerFriday)
{
    cGameClock clock;
    clock.Start(cDateTime(2008, 6, 26, 23, 0)); // Thursday night
    // 23:00 plus two hours is 01:00 on Friday, which crosses midnight and the week boundary
    // together. The second step ends at 03:00 the same Friday and must raise neither flag again,
    // while the week latch survives it.
    clock.Advance(120);
    EXPECT_TRUE(clock.HasFlags(cGameClock::kNewWeek));
    EXPECT_TRUE(clock.HasFlags(cGameClock::kNewDay));
    clock.Advance(120);
    EXPECT_FALSE(clock.HasFlags(cGameClock::kNewWeek | cGameClock::kNewDay));
    EXPECT_TRUE(clock.HasFlags(cGameClock::kLatchedWeek));
}

TEST_F(GameClock, SeasonDates)
{
    cGameClock clock;
    // A start in late June 2008 puts the summer and December dates in 2008 and the January to
    // April dates in 2009.
    clock.Start(cDateTime(2008, 6, 22));
    EXPECT_EQ(clock.GetMarchDate(), Minutes(2009, 3, 26)); // last Thursday of March
    EXPECT_EQ(clock.GetAprilDate(), Minutes(2009, 4, 12)); // second Sunday of April
    EXPECT_EQ(clock.GetJanuaryWindowStart(), Minutes(2009, 1, 1));
    EXPECT_EQ(clock.GetJanuaryWindowEnd(), Minutes(2009, 1, 31));
    EXPECT_EQ(clock.GetSummerWindowStart(), Minutes(2008, 6, 1));
    EXPECT_EQ(clock.GetSummerWindowEnd(), Minutes(2008, 8, 31));
    EXPECT_EQ(clock.GetDecemberDate(), Minutes(2008, 12, 24));

    // Reaching 1 June recomputes them, with that step's time of day.
    clock.Start(cDateTime(2009, 5, 31, 10, 0));
    // Start already uses the summer of its own year, with the start's 10:00 as time of day.
    EXPECT_EQ(clock.GetSummerWindowStart(), Minutes(2009, 6, 1, 10, 0));
    // One day and 90 minutes lead from 31 May 10:00 to 1 June 11:30. Only the summer window is
    // seen to take over that 11:30; the March, April and January dates checked below stay at
    // midnight, and they move to 2010.
    clock.Advance(cGameClock::kMinutesPerDay + 90);
    EXPECT_EQ(clock.GetSummerWindowStart(), Minutes(2009, 6, 1, 11, 30));
    EXPECT_EQ(clock.GetSummerWindowEnd(), Minutes(2009, 8, 31, 11, 30));
    EXPECT_EQ(clock.GetMarchDate(), Minutes(2010, 3, 25));
    EXPECT_EQ(clock.GetAprilDate(), Minutes(2010, 4, 11));
    EXPECT_EQ(clock.GetJanuaryWindowStart(), Minutes(2010, 1, 1));
}

TEST_F(GameClock, PassedInLastStep)
{
    cGameClock clock;
    clock.Start(cDateTime(2008, 6, 22));
    const uint32_t before = clock.GetTime();
    clock.Advance(cGameClock::kMinutesPerDay);
    // Both ends of the step count as passed: the time before it and the time it reached. One
    // minute outside either end does not.
    EXPECT_TRUE(clock.PassedInLastStep(before));
    EXPECT_TRUE(clock.PassedInLastStep(before + 600));
    EXPECT_TRUE(clock.PassedInLastStep(clock.GetTime()));
    EXPECT_FALSE(clock.PassedInLastStep(clock.GetTime() + 1));
    EXPECT_FALSE(clock.PassedInLastStep(before - 1));
    EXPECT_FALSE(clock.PassedInLastStep(0));
}
