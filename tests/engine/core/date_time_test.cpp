/*
 * Checks the conversions between a packed date word, its fields and a count of minutes from the
 * start of a year table. That table is shared state: the fixture builds the 1800 to 2399 calendar
 * before each of its tests and frees it afterwards. The last test runs without the fixture to see
 * what the methods answer when the table is absent or covers other years. Whole words are compared
 * in many places because one comparison then covers the date and the time together.
 */
#include "engine/core/date_time.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// 219145 days of 1440 minutes make 315568800, and counting starts at 0.
constexpr uint32_t kLastMinute = 315568799; // 23:59 on 31 December 2399

// A failed assertion in SetUp keeps the test body from running, so no test here works without the
// table.
class DateTimeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(InitCalendar(), 1); }
    void TearDown() override { FreeYearTable(); }
};

// SetMinutes leaves the object alone when it refuses a count, so an out-of-range m returns a
// default-constructed date.
cDateTime FromMinutes(uint32_t m)
{
    cDateTime d;
    d.SetMinutes(m);
    return d;
}

// Walks every day of 1800..2399 with the day stepper as the independent reference, and a time of day that
// changes from day to day, so packing, both conversions, leap years and weekdays all meet every date once.
TEST_F(DateTimeTest, EveryDayOfTheRangeConvertsBothWays)
{
    cDateTime day(1800, 1, 1);
    int weekday = 3; // 1 January 1800 was a Wednesday
    int dayOfYear = 0;
    uint32_t dayStart = 0;
    int days = 0;
    // The loop ends on 1 January 2400, so the stepper must be able to leave the range the table
    // covers.
    while (day.GetYear() <= 2399)
    {
        // Hour and minute run on different cycles: day 61 is checked at 13:01. A pair comes back
        // after 120 days, so it meets different dates.
        const int hour = days % 24;
        const int minute = days % 60;
        const cDateTime expected(day.GetYear(), day.GetMonth(), day.GetDay(), hour, minute);
        const uint32_t m = dayStart + uint32_t(hour * 60 + minute);

        ASSERT_EQ(FromMinutes(m).GetWord(), expected.GetWord()) << "minute " << m;
        ASSERT_EQ(expected.GetMinutes(), m);
        ASSERT_EQ(expected.GetDateMinutes(), dayStart);
        ASSERT_EQ(expected.GetDayOfWeek(), weekday) << day.GetYear() << "-" << day.GetMonth();
        ASSERT_EQ(expected.GetDayOfYear(), dayOfYear);

        // A step forward and back must restore the same word, at month and year ends too.
        cDateTime back = expected;
        back.NextDay();
        back.PreviousDay();
        ASSERT_EQ(back.GetWord(), expected.GetWord());

        // The year is saved before the step, since a change of year is what resets the day index
        // to 0.
        const int year = day.GetYear();
        day.NextDay();
        dayStart += 1440;
        weekday = (weekday + 1) % 7;
        dayOfYear = day.GetYear() != year ? 0 : dayOfYear + 1;
        ++days;
    }
    // Of the 150 years divisible by four, the centuries 1800, 1900, 2100, 2200 and 2300 are not
    // leap years, which leaves 145.
    EXPECT_EQ(days, 219145); // 600 × 365 + 145 leap days
    EXPECT_EQ(dayStart - 1, kLastMinute);
    EXPECT_EQ(GetLastValidMinute(), kLastMinute);
}

TEST_F(DateTimeTest, RangeEnds)
{
    const cDateTime first = FromMinutes(0);
    EXPECT_EQ(first.GetWord(), cDateTime(1800, 1, 1).GetWord());
    EXPECT_EQ(first.GetDayOfWeek(), 3);

    const cDateTime last = FromMinutes(kLastMinute);
    EXPECT_EQ(last.GetWord(), cDateTime(2399, 12, 31, 23, 59).GetWord());
    EXPECT_EQ(last.GetMinutes(), kLastMinute);

    // One minute past the end, like the largest 32-bit value, is refused and the old date stays.
    cDateTime unchanged(2008, 5, 6, 7, 8);
    unchanged.SetMinutes(kLastMinute + 1);
    EXPECT_EQ(unchanged.GetWord(), cDateTime(2008, 5, 6, 7, 8).GetWord());
    unchanged.SetMinutes(0xFFFFFFFF);
    EXPECT_EQ(unchanged.GetWord(), cDateTime(2008, 5, 6, 7, 8).GetWord());

    EXPECT_EQ(cDateTime::ToMinutes(cDateTime(1799, 12, 31, 23, 59)), cDateTime::kInvalidMinutes);
    EXPECT_EQ(cDateTime::ToMinutes(cDateTime(2400, 1, 1)), cDateTime::kInvalidMinutes);
    EXPECT_EQ(cDateTime::ToMinutes(cDateTime()), cDateTime::kInvalidMinutes);
    // The fallback 0 is also the correct answer for 1 January, so GetMinutes() is what tells an
    // invalid date from a valid one.
    EXPECT_EQ(cDateTime(2400, 1, 1).GetDayOfYear(), 0);
    EXPECT_EQ(cDateTime(2400, 1, 1).GetWeekOfYear(), 0);
}

TEST_F(DateTimeTest, HostileMonthFieldIsRefused)
{
    // A month field of 0 or 13..15 can come from a damaged save; it must not index past the month tables.
    for (int month : {0, 13, 15})
    {
        // The constructor accepts the bad month as given; the refusal happens in the methods that
        // use it.
        const cDateTime d(2008, month, 1);
        EXPECT_EQ(d.GetMinutes(), cDateTime::kInvalidMinutes) << month;
        EXPECT_EQ(d.GetDayOfYear(), 0);
        EXPECT_EQ(d.GetDaysInMonth(), 0);
        cDateTime moved = d;
        // A refused move reports kInvalidMinutes and must not leave a half-changed date behind.
        EXPECT_EQ(moved.MoveToYear(2009), cDateTime::kInvalidMinutes);
        EXPECT_EQ(moved.GetWord(), d.GetWord());
    }
}

TEST_F(DateTimeTest, LeapYears)
{
    struct Case
    {
        int year;
        int leap;
    };
    for (const Case& c : {Case{1800, 0}, Case{1900, 0}, Case{2000, 1}, Case{2008, 1}, Case{2009, 0},
                          Case{2100, 0}, Case{2396, 1}, Case{2400, 1}})
    {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInMonth(2, c.year), 28 + c.leap) << c.year;
    }
    // Year 0 gets the common-year length, although it is divisible by 400.
    EXPECT_EQ(DaysInMonth(2, 0), 28);
    EXPECT_EQ(DaysInMonth(12, 0), 31);

    const cDateTime leapDay(2000, 2, 29, 13, 45);
    EXPECT_EQ(FromMinutes(leapDay.GetMinutes()).GetWord(), leapDay.GetWord());

    // 1900 is divisible by four but is not a leap year, so the day after 28 February is 1 March.
    cDateTime d(1900, 2, 28);
    StepDayForward(&d);
    EXPECT_EQ(d.GetWord(), cDateTime(1900, 3, 1).GetWord());
}

TEST_F(DateTimeTest, DayStepsKeepTheTimeOfDay)
{
    struct Case
    {
        cDateTime from;
        bool forward;
        cDateTime to;
    };
    // The cases cross year ends and month ends in both directions. Going back from 1 March gives
    // the 29th in 2008 and the 28th in 2009.
    const Case cases[] = {
        {cDateTime(2009, 1, 1, 17, 30), false, cDateTime(2008, 12, 31, 17, 30)},
        {cDateTime(2008, 3, 1, 9, 5), false, cDateTime(2008, 2, 29, 9, 5)},
        {cDateTime(2009, 3, 1, 9, 5), false, cDateTime(2009, 2, 28, 9, 5)},
        {cDateTime(2008, 12, 31, 23, 59), true, cDateTime(2009, 1, 1, 23, 59)},
        {cDateTime(2008, 4, 30, 12, 0), true, cDateTime(2008, 5, 1, 12, 0)},
        {cDateTime(2008, 4, 15, 12, 0), true, cDateTime(2008, 4, 16, 12, 0)},
    };
    for (const Case& c : cases)
    {
        cDateTime d = c.from;
        if (c.forward)
            StepDayForward(&d);
        else
            StepDayBack(&d);
        EXPECT_EQ(d.GetWord(), c.to.GetWord())
            << c.from.GetYear() << "-" << c.from.GetMonth() << "-" << c.from.GetDay();
    }
    // A null pointer is accepted by both steppers.
    StepDayForward(nullptr);
    StepDayBack(nullptr);
}

TEST_F(DateTimeTest, WeekOfYear)
{
    EXPECT_EQ(cDateTime(2008, 12, 30).GetDayOfYear(), 364);
    EXPECT_EQ(cDateTime(2008, 12, 31).GetDayOfYear(), 365);
    // Weeks are counted in sevens from 1 January, whatever weekday that is, and stop at 51: day
    // index 364 would give 364 / 7 = 52, but the answer stays 51. Index 7, on 8 January, is the
    // first day of week 1.
    EXPECT_EQ(cDateTime(2008, 12, 30).GetWeekOfYear(), 51);
    EXPECT_EQ(cDateTime(2008, 12, 31).GetWeekOfYear(), 51);
    EXPECT_EQ(cDateTime(2009, 12, 31).GetWeekOfYear(), 51);
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(cDateTime(2009, 1, day, 23, 59).GetWeekOfYear(), 0) << day;
    EXPECT_EQ(cDateTime(2009, 1, 8).GetWeekOfYear(), 1);
}

TEST_F(DateTimeTest, CompareByFieldsNotByWord)
{
    // The minute sits in the top bits, so an earlier date with a later minute has the larger word.
    const cDateTime earlier(2008, 5, 1, 0, 59);
    const cDateTime later(2008, 5, 2, 0, 0);
    ASSERT_GT(earlier.GetWord(), later.GetWord());
    // The sign is the reverse of strcmp: -1 means the first argument is the later date, 1 that it
    // is the earlier one.
    EXPECT_EQ(cDateTime::Compare(later, earlier), -1);
    EXPECT_EQ(cDateTime::Compare(earlier, later), 1);
    EXPECT_EQ(cDateTime::Compare(later, later), 0);
    EXPECT_EQ(later.IsAfter(earlier), 1);
    EXPECT_EQ(later.IsBefore(earlier), 0);
    EXPECT_EQ(earlier.IsBefore(later), 1);
    EXPECT_EQ(earlier.IsEqual(cDateTime(earlier.GetWord())), 1);

    cDateTime a(2008, 5, 1, 10, 20);
    a.ClearTime();
    EXPECT_EQ(a.GetWord(), cDateTime(2008, 5, 1).GetWord());
    a.Assign(later);
    EXPECT_EQ(a.GetWord(), later.GetWord());
    a.Assign(a);
    EXPECT_EQ(a.GetWord(), later.GetWord());
    a.Clear();
    EXPECT_EQ(a.GetWord(), 0u);
}

TEST_F(DateTimeTest, MoveToYearKeepsWeekdayAndTime)
{
    struct Case
    {
        cDateTime from;
        int target;
        cDateTime to;
    };
    // The date moves by 52 whole weeks, or 364 days, for each year, which is why the weekday
    // survives. From 5 March 2008 to 2012 that is 1456 days, ending on 29 February. In weeks 0 and
    // 51 a move to the same year still shifts by 364 days, forward or back.
    const Case cases[] = {
        {cDateTime(2008, 3, 5, 15, 30), 2009, cDateTime(2009, 3, 4, 15, 30)},  // Wednesdays
        {cDateTime(2009, 3, 5, 15, 30), 2010, cDateTime(2010, 3, 4, 15, 30)},  // Thursdays
        {cDateTime(2008, 3, 5, 15, 30), 2012, cDateTime(2012, 2, 29, 15, 30)}, // Wednesdays
        {cDateTime(2010, 3, 4, 15, 30), 2009, cDateTime(2009, 3, 5, 15, 30)},  // Thursdays
        {cDateTime(2008, 1, 2), 2008, cDateTime(2008, 12, 31)},                // week 0 as if a year on
        {cDateTime(2008, 12, 31), 2008, cDateTime(2008, 1, 2)},                // week 51 as if a year back
        {cDateTime(2008, 6, 15, 1, 2), 2008, cDateTime(2008, 6, 15, 1, 2)},    // otherwise unchanged
    };
    for (const Case& c : cases)
    {
        cDateTime d = c.from;
        const uint32_t result = d.MoveToYear(c.target);
        EXPECT_EQ(d.GetWord(), c.to.GetWord())
            << c.from.GetYear() << "-" << c.from.GetMonth() << " to " << c.target;
        // The return value is the minute count of the new date, not of the one before the move.
        EXPECT_EQ(result, c.to.GetMinutes());
        EXPECT_EQ(d.GetDayOfWeek(), c.from.GetDayOfWeek());
    }
}

TEST_F(DateTimeTest, MoveToYearOutsideTheTableChangesNothing)
{
    // The first two cases are the same-year shifts of week 0 and week 51, refused at the ends of
    // the table. The others have a target or a starting year just outside it.
    for (const auto& [from, target] :
         {std::pair{cDateTime(2399, 1, 2), 2399}, std::pair{cDateTime(1800, 12, 31), 1800},
          std::pair{cDateTime(2008, 3, 5), 2400}, std::pair{cDateTime(2008, 3, 5), 1799},
          std::pair{cDateTime(1799, 3, 5), 2008}})
    {
        cDateTime d = from;
        EXPECT_EQ(d.MoveToYear(target), cDateTime::kInvalidMinutes) << from.GetYear() << " to " << target;
        EXPECT_EQ(d.GetWord(), from.GetWord());
    }
}

TEST(DateTimeNoTable, ConversionsAnswerNeutralValues)
{
    // Freed here explicitly, so the test does not depend on which test ran before it.
    FreeYearTable();
    EXPECT_FALSE(IsCalendarBuilt());
    cDateTime d(2008, 3, 5, 1, 2);
    d.SetMinutes(1000);
    EXPECT_EQ(d.GetWord(), cDateTime(2008, 3, 5, 1, 2).GetWord());
    EXPECT_EQ(d.GetMinutes(), cDateTime::kInvalidMinutes);
    EXPECT_EQ(d.GetDayOfYear(), 0);
    EXPECT_EQ(d.GetWeekOfYear(), 0);
    EXPECT_EQ(d.MoveToYear(2009), cDateTime::kInvalidMinutes);
    EXPECT_EQ(d.GetDayOfWeek(), 3); // needs no table

    // A table needs at least one year, and 1001 years are too many.
    EXPECT_EQ(BuildYearTable(1800, 0), 0);
    EXPECT_EQ(BuildYearTable(1800, 1001), 0);
    ASSERT_EQ(BuildYearTable(2000, 2), 1);
    // 2000 is a leap year with 366 × 1440 = 527040 minutes and 2001 has 525600; the last valid
    // minute is one less than their sum.
    EXPECT_EQ(GetLastValidMinute(), 527040u + 525600u - 1);
    EXPECT_FALSE(IsCalendarBuilt()); // only InitCalendar marks the game calendar built
    // Minute 0 belongs to the table's first year, here 2000, so the count that fills that year
    // lands on the first minute of 2001.
    EXPECT_EQ(FromMinutes(527040).GetWord(), cDateTime(2001, 1, 1).GetWord());
    EXPECT_EQ(BuildYearTable(1800, 1001), 0); // refused: the previous table stays
    EXPECT_EQ(GetLastValidMinute(), 527040u + 525600u - 1);
    FreeYearTable();
    EXPECT_EQ(GetLastValidMinute(), 0u);
}
} // namespace
