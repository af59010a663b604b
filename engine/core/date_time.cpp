/*
 * Converts calendar dates to minutes counted from the start of the first year in a table, and
 * back. InitCalendar builds the table of year starts. Without it conversions report failure and
 * SetMinutes leaves the date alone, while leap years, weekdays and single-day steps are worked out
 * from the date fields. The table is shared state without a lock, so building or freeing it must
 * not overlap with conversions.
 */
#include "engine/core/date_time.h"

#include <cstdlib>
#include <new>

namespace
{
constexpr uint32_t kMinutesPerDay = 1440;
constexpr uint32_t kMinutesPerYear = 525600;
constexpr uint32_t kMinutesPerLeapYear = 527040;
constexpr uint32_t kMonthGuessMinutes = 41760; // 29 days: never guesses below the true month

struct YearEntry
{
    uint8_t leap;
    uint32_t firstMinute;
};

struct MonthEntry
{
    uint32_t firstMinute;
    uint32_t days;
};

// 12 months and an end entry whose first minute is above any minute of a year.
constexpr MonthEntry kMonthsNormal[13] = {
    {0, 31},      {44640, 28},  {84960, 31},  {129600, 30}, {172800, 31}, {217440, 30},    {260640, 31},
    {305280, 31}, {349920, 30}, {393120, 31}, {437760, 30}, {480960, 31}, {0xFFFFFFFF, 0},
};
constexpr MonthEntry kMonthsLeap[13] = {
    {0, 31},      {44640, 29},  {86400, 31},  {131040, 30}, {174240, 31}, {218880, 30},    {262080, 31},
    {306720, 31}, {351360, 30}, {394560, 31}, {439200, 30}, {482400, 31}, {0xFFFFFFFF, 0},
};
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kWeekdayOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};

// The heap slot for the calendar is not installed in this system, so the table comes from the general heap.
YearEntry* g_Years = nullptr;
uint32_t g_YearCount = 0;
uint32_t g_FirstYear = 0;
uint32_t g_LastValidMinute = 0;
bool g_CalendarBuilt = false;

void ReleaseTable()
{
    delete[] g_Years;
    g_Years = nullptr;
    g_YearCount = 0;
    g_FirstYear = 0;
    g_LastValidMinute = 0;
}

bool HaveTable()
{
    return g_Years != nullptr;
}

// Index of the year holding minute m; m must not be above the last valid minute.
uint32_t YearIndexOfMinute(uint32_t m)
{
    // If the table starts with a leap year, minute 525600 falls on that year's last day: the guess
    // is 1, but year 1 starts at 527040, so the loop steps back to 0.
    uint32_t i = m / kMinutesPerYear;
    if (i > g_YearCount) i = g_YearCount;
    // Every year has at least kMinutesPerYear minutes, so the guess is never below the true year.
    while (i > 0 && g_Years[i].firstMinute > m)
        --i;
    return i;
}

const MonthEntry* MonthTable(bool leap)
{
    return leap ? kMonthsLeap : kMonthsNormal;
}

bool IsDateConvertible(int year)
{
    return HaveTable() && year >= int(g_FirstYear) && year < int(g_FirstYear + g_YearCount);
}

// The invalid-minutes answer is itself a minute inside the table (in 2310), so the operations that go on
// from a conversion ask this instead of comparing with it.
bool DateToMinutes(cDateTime date, uint32_t& minutes)
{
    const int year = date.GetYear();
    const int month = date.GetMonth();
    if (!IsDateConvertible(year) || month < 1 || month > 12) return false;
    // For 2 March 01:30 in a normal year the month starts at 84960 and intoMonth is (1 * 24 + 1) *
    // 60 + 30 = 1530, giving 86490 minutes after the year's start.
    const uint32_t yearStart = g_Years[year - int(g_FirstYear)].firstMinute;
    const uint32_t monthStart = MonthTable(IsLeapYear(year))[month - 1].firstMinute;
    // Unsigned on purpose: a day of 0 reaches back into the previous day without overflow traps.
    const uint32_t intoMonth =
        ((uint32_t(date.GetDay()) - 1) * 24 + uint32_t(date.GetHour())) * 60 + uint32_t(date.GetMinute());
    minutes = yearStart + monthStart + intoMonth;
    return true;
}

// As DateToMinutes, and the minute must lie in the table (day, hour and minute fields are not range-checked).
bool DateToTableMinute(cDateTime date, uint32_t& minutes)
{
    // Day 0 in the table's first month wraps to a value near 2^32, which this bound refuses.
    return DateToMinutes(date, minutes) && minutes <= g_LastValidMinute;
}
} // namespace

int BuildYearTable(uint32_t firstYear, uint32_t count)
{
    // A thousand years are about 526 million minutes, so total stays within 32 bits and below the
    // end entry. A refused count leaves the present table in place, but a failed allocation leaves
    // none.
    if (count == 0 || count > 1000) return 0;
    ReleaseTable();
    g_Years = new (std::nothrow) YearEntry[count + 1];
    if (!g_Years) return 0;
    uint32_t total = 0;
    for (uint32_t n = 0; n < count; ++n)
    {
        const bool leap = IsLeapYear(int(firstYear + n));
        g_Years[n] = {uint8_t(leap ? 1 : 0), total};
        total += leap ? kMinutesPerLeapYear : kMinutesPerYear;
    }
    // The end entry starts above any valid minute, so a guess that lands on it steps back to a
    // real year.
    g_Years[count] = {0, 0xFFFFFFFF};
    g_YearCount = count;
    g_FirstYear = firstYear;
    g_LastValidMinute = total - 1;
    return 1;
}

int InitCalendar()
{
    FreeYearTable();
    // The result is 1 even when the build fails; IsCalendarBuilt tells the difference. Calling
    // BuildYearTable directly does not set the flag.
    if (BuildYearTable(cDateTime::kFirstYear, cDateTime::kLastYear - cDateTime::kFirstYear + 1))
        g_CalendarBuilt = true;
    return 1;
}

int FreeYearTable()
{
    ReleaseTable();
    g_CalendarBuilt = false;
    return 1;
}

bool IsCalendarBuilt()
{
    return g_CalendarBuilt;
}

uint32_t GetLastValidMinute()
{
    return g_LastValidMinute;
}

int IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

int DaysInMonth(int month, int year)
{
    if (month < 1 || month > 12) return 0;
    // Year 0 passes the leap year rule, but here it gets the normal 28 days.
    if (month == 2 && year != 0 && IsLeapYear(year)) return 29;
    return kDaysInMonth[month - 1];
}

int DayOfWeek(int year, int month, int day)
{
    if (month < 1 || month > 12) return 0;
    // January and February count with the year before, because the leap day comes after them. For
    // 1 January 2000, y is 1999 and the sum is 0 + 4 - 19 + 1999 + 499 + 1 = 2484, which leaves 6,
    // Saturday, with Sunday as 0.
    const int y = month <= 2 ? year - 1 : year;
    const int w = (kWeekdayOffset[month - 1] + y / 400 - y / 100 + y + y / 4 + day) % 7;
    // The remainder takes the sign of the dividend, so years below zero can give a negative one.
    return w < 0 ? w + 7 : w;
}

void cDateTime::Assign(const cDateTime& other)
{
    if (this != &other) m_Word = other.m_Word;
}

void cDateTime::SetMinutes(uint32_t m)
{
    if (!HaveTable() || m > g_LastValidMinute) return;
    const uint32_t i = YearIndexOfMinute(m);
    uint32_t r = m - g_Years[i].firstMinute;
    const MonthEntry* months = MonthTable(g_Years[i].leap != 0);
    // Minute 86490 of a normal year gives k = 2. March starts at 84960, leaving 1530, which is day
    // 1530 / 1440 + 1 = 2 and 90 minutes, or 01:30.
    uint32_t k = r / kMonthGuessMinutes;
    if (k > 12) k = 12;
    while (k > 0 && months[k].firstMinute > r)
        --k;
    r -= months[k].firstMinute;
    const uint32_t day = r / kMinutesPerDay + 1;
    const uint32_t s = r % kMinutesPerDay;
    Set(int(g_FirstYear + i), int(k + 1), int(day), int(s / 60), int(s % 60));
}

uint32_t cDateTime::ToMinutes(cDateTime date)
{
    uint32_t m = 0;
    return DateToMinutes(date, m) ? m : kInvalidMinutes;
}

uint32_t cDateTime::GetDateMinutes() const
{
    // The time is cleared on a copy, so this date keeps its own.
    cDateTime date(m_Word);
    date.ClearTime();
    return ToMinutes(date);
}

int cDateTime::GetDayOfYear() const
{
    uint32_t m = 0;
    if (!DateToTableMinute(*this, m)) return 0;
    // Days count from 0, so 1 January gives 0, the same answer as a date that cannot be converted.
    return int((m - g_Years[YearIndexOfMinute(m)].firstMinute) / kMinutesPerDay);
}

int cDateTime::GetWeekOfYear() const
{
    const int week = GetDayOfYear() / 7;
    // Days 364 and 365 would make a week 52 and are added to week 51.
    return week > 51 ? 51 : week;
}

int cDateTime::Compare(cDateTime a, cDateTime b)
{
    const uint32_t fa[5] = {uint32_t(a.GetYear()), uint32_t(a.GetMonth()), uint32_t(a.GetDay()),
                            uint32_t(a.GetHour()), uint32_t(a.GetMinute())};
    const uint32_t fb[5] = {uint32_t(b.GetYear()), uint32_t(b.GetMonth()), uint32_t(b.GetDay()),
                            uint32_t(b.GetHour()), uint32_t(b.GetMinute())};
    for (int n = 0; n < 5; ++n)
    {
        // The sign is the reverse of strcmp: -1 means a is the later date, 1 the earlier. The
        // fields run from year to minute, so the first difference decides.
        if (fa[n] > fb[n]) return -1;
        if (fa[n] < fb[n]) return 1;
    }
    return 0;
}

void StepDayForward(cDateTime* date)
{
    if (!date) return;
    const int year = date->GetYear();
    const int month = date->GetMonth();
    const int day = date->GetDay();
    // A day already past the month's end also goes to the first of the next month.
    if (day + 1 > DaysInMonth(month, year))
    {
        if (month == 12)
            date->Set(year + 1, 1, 1, date->GetHour(), date->GetMinute());
        else
            date->Set(year, month + 1, 1, date->GetHour(), date->GetMinute());
    }
    else
        date->Set(year, month, day + 1, date->GetHour(), date->GetMinute());
}

void StepDayBack(cDateTime* date)
{
    if (!date) return;
    const int year = date->GetYear();
    const int month = date->GetMonth();
    const int day = date->GetDay();
    if (day != 1)
        date->Set(year, month, day - 1, date->GetHour(), date->GetMinute());
    else if (month == 1)
        date->Set(year - 1, 12, 31, date->GetHour(), date->GetMinute());
    else
        date->Set(year, month - 1, DaysInMonth(month - 1, year), date->GetHour(), date->GetMinute());
}

void cDateTime::NextDay()
{
    StepDayForward(this);
}

void cDateTime::PreviousDay()
{
    StepDayBack(this);
}

uint32_t cDateTime::MoveToYear(int targetYear)
{
    int d = targetYear - GetYear();
    int direction = d >= 0 ? 1 : -1;
    // A date already in the target year stays there, except in week 0, which moves one year
    // forward, and in week 51, which moves one year back.
    if (d == 0)
    {
        const int week = GetWeekOfYear();
        if (week == 0)
            d = direction = 1;
        else if (week == 51)
            d = direction = -1;
    }
    uint32_t m = 0;
    if (!DateToTableMinute(*this, m)) return kInvalidMinutes;
    const int64_t i = YearIndexOfMinute(m);
    const int64_t target = i + d;
    if (target < 0 || target >= int64_t(g_YearCount)) return kInvalidMinutes;
    const uint32_t fromStart = g_Years[i].firstMinute;
    const uint32_t toStart = g_Years[target].firstMinute;
    const uint32_t gap = toStart > fromStart ? toStart - fromStart : fromStart - toStart;
    // The whole 365-day years drop out of the gap, leaving the number of leap days it spans.
    const uint32_t extraDays = gap % kMinutesPerYear / kMinutesPerDay;
    // Each year moves the weekday by one, as 365 = 52 * 7 + 1, and each leap day by one more.
    // Taking the shift off again keeps the weekday: over one leap year the shift is 2, and 366 - 2
    // = 364 days is 52 weeks.
    const uint32_t shift = (uint32_t(std::abs(d)) + extraDays) % 7;
    uint32_t moved = toStart + (m - fromStart);
    // The shift runs against the move and can cross a year boundary: 1 January of a normal year
    // moved one year on lands on 31 December of the year it left.
    if (direction > 0)
        moved -= shift * kMinutesPerDay;
    else
        moved += shift * kMinutesPerDay;
    if (moved > g_LastValidMinute) return kInvalidMinutes;
    SetMinutes(moved);
    return moved;
}
