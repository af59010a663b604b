#pragma once

#include <cstdint>

// Game calendar: dates convert to and from minutes since 00:00 on 1 January 1800 through a year table built
// once at start-up. Conversions need the table; without it they answer their neutral values.

// Releases any previous table and builds the game's 600 years from 1800. Always answers 1.
int InitCalendar();
// Answers 0 when count is 0 or above 1000 (the previous table is kept) or when the table cannot be
// allocated (the previous table is gone).
int BuildYearTable(uint32_t firstYear, uint32_t count);
int FreeYearTable();
bool IsCalendarBuilt();
// Total minutes of all years in the table minus 1 (0 when there is no table).
uint32_t GetLastValidMinute();

int IsLeapYear(int year);
// Month 2 of a non-zero leap year has 29 days; year 0 keeps February at 28. Months outside 1..12 have 0 days.
int DaysInMonth(int month, int year);
// 0 = Sunday .. 6 = Saturday.
int DayOfWeek(int year, int month, int day);

// One packed word, kept exactly in this layout inside save records:
// bits 0-4 day, 5-8 month, 9-20 year, 21-25 hour, 26-31 minute. 0 is the cleared date.
struct cDateTime
{
    static constexpr uint32_t kInvalidMinutes = 0x0FFFFFFF;
    static constexpr int kFirstYear = 1800;
    static constexpr int kLastYear = 2399;

    uint32_t m_Word = 0;

    constexpr cDateTime() = default;
    constexpr explicit cDateTime(uint32_t word) : m_Word(word) {}
    constexpr cDateTime(int year, int month, int day, int hour = 0, int minute = 0)
    {
        Set(year, month, day, hour, minute);
    }

    // Each field is cut to its bit width.
    constexpr void Set(int year, int month, int day, int hour = 0, int minute = 0)
    {
        m_Word = (uint32_t(day) & 0x1F) | (uint32_t(month) & 0xF) << 5 | (uint32_t(year) & 0xFFF) << 9 |
                 (uint32_t(hour) & 0x1F) << 21 | (uint32_t(minute) & 0x3F) << 26;
    }
    constexpr int GetDay() const { return int(m_Word & 0x1F); }
    constexpr int GetMonth() const { return int(m_Word >> 5 & 0xF); }
    constexpr int GetYear() const { return int(m_Word >> 9 & 0xFFF); }
    constexpr int GetHour() const { return int(m_Word >> 21 & 0x1F); }
    constexpr int GetMinute() const { return int(m_Word >> 26); }
    constexpr uint32_t GetWord() const { return m_Word; }

    void Assign(const cDateTime& other);
    void Clear() { m_Word = 0; }
    void ClearTime() { m_Word &= 0x1FFFFF; }

    // Unchanged when the table is not built or minutes is beyond the last valid minute.
    void SetMinutes(uint32_t minutes);
    // kInvalidMinutes for a year outside the table (1800..2399), a month outside 1..12 or when the table is
    // not built. Day, hour and minute are not range-checked.
    static uint32_t ToMinutes(cDateTime date);
    uint32_t GetMinutes() const { return ToMinutes(*this); }
    uint32_t GetDateMinutes() const;

    // 0-based; 0 when the date cannot be converted.
    int GetDayOfYear() const;
    // Day of year / 7, days 364 and 365 staying in week 51; 0 when the date cannot be converted.
    int GetWeekOfYear() const;
    int GetDayOfWeek() const { return DayOfWeek(GetYear(), GetMonth(), GetDay()); }
    int GetDaysInMonth() const { return DaysInMonth(GetMonth(), GetYear()); }

    // -1 when a is later than b, 1 when a is earlier, 0 when equal.
    static int Compare(cDateTime a, cDateTime b);
    int IsEqual(cDateTime other) const { return Compare(*this, other) == 0; }
    int IsAfter(cDateTime other) const { return Compare(*this, other) == -1; }
    int IsBefore(cDateTime other) const { return Compare(*this, other) == 1; }

    void NextDay();
    void PreviousDay();

    // Moves the date into targetYear keeping weekday and time of day; answers the new minute count. A date
    // already in targetYear stays, except that week 0 moves as if one year on and week 51 as if one year
    // back. When the date or the result lies outside the table the word is unchanged and kInvalidMinutes
    // answered.
    uint32_t MoveToYear(int targetYear);
};

static_assert(sizeof(cDateTime) == 4);

// Move by one calendar day keeping the time of day; null does nothing.
void StepDayForward(cDateTime* date);
void StepDayBack(cDateTime* date);
