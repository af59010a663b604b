#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/date_time.h"

class cSaveStream;

// The game's units of time, in game minutes. A month is the 30-day month of the game's rules, not a calendar
// month; a year is 365 days.
struct GameTime
{
    static constexpr uint32_t kMinutesPerHour = 60;
    static constexpr uint32_t kMinutesPerDay = 1440;
    static constexpr uint32_t kMinutesPerWeek = 10080;
    static constexpr uint32_t kMinutesPerMonth = 43200;
    static constexpr uint32_t kMinutesPerYear = 525600;
};

// The game's time in minutes since 00:00 on 1 January 1800, advanced only by the game step. Each advance
// sets the per-step new-day, week, month and year flags and their latched copies, which the shell clears
// once it has shown the step. Saved whole as the TIME chunk.
class cGameClock
{
public:
    enum Flags : uint32_t
    {
        kNewDay = 0x2,
        kNewWeek = 0x4, // a Friday
        kNewMonth = 0x8,
        kNewYear = 0x10,
        kPerStep = kNewDay | kNewWeek | kNewMonth | kNewYear,
        kLatchedDay = 0x20,
        kLatchedWeek = 0x40,
        kLatchedMonth = 0x80,
        kLatchedYear = 0x100,
        kLatchedOther1 = 0x200,
        kLatchedOther2 = 0x400,
        kLatches = 0x7E0,
        kStepDone = 0x800,
        kAllFlags = 0xFFF,
    };

    static constexpr uint32_t kMinutesPerDay = GameTime::kMinutesPerDay;
    static constexpr uint32_t kRecordSize = 72;
    static constexpr const char* kChunkTag = "TIME";

    cGameClock() = default;

    // Sets the clock to a new game's start date (the game core's set-up): start minute, time, date, the last
    // day, month and year, and the season dates.
    void Start(cDateTime startDate);

    // Previous time = current time; current time = minutes. Flags and date are left alone. Answers 1.
    int32_t SetTime(uint32_t minutes);
    void ResetTimes();
    uint32_t GetTime() const { return m_currentTime; }
    uint32_t GetPreviousTime() const { return m_previousTime; }
    cDateTime GetDate() const { return m_date; }
    uint32_t GetStartMinute() const { return m_startMinute; }
    // True when m is not 0 and previous time <= m <= current time.
    bool PassedInLastStep(uint32_t m) const;

    // Moves time on and sets the per-step and latched flags; answers 1.
    int32_t Advance(uint32_t minutes);
    void ComputeSeasonDates();

    uint32_t GetFlags() const { return m_flags; }
    bool HasFlags(uint32_t mask) const { return (m_flags & mask) != 0; }
    void SetFlags(uint32_t mask) { m_flags |= mask & kAllFlags; }
    void ClearFlags(uint32_t mask) { m_flags &= ~mask; }

    // Minute to run to; 0 = none.
    uint32_t GetRunUntil() const { return m_runUntil; }
    void SetRunUntil(uint32_t minute) { m_runUntil = minute; }

    // Season dates, in minutes.
    uint32_t GetAprilDate() const { return m_aprilDate; }
    uint32_t GetMarchDate() const { return m_marchDate; }
    uint32_t GetJanuaryWindowStart() const { return m_januaryStart; }
    uint32_t GetJanuaryWindowEnd() const { return m_januaryEnd; }
    uint32_t GetSummerWindowStart() const { return m_summerStart; }
    uint32_t GetSummerWindowEnd() const { return m_summerEnd; }
    uint32_t GetDecemberDate() const { return m_decemberDate; }

    // The handler pair of the TIME chunk (one 72-byte record).
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);
    void WriteRecord(uint8_t (&record)[kRecordSize]) const;
    void ReadRecord(const uint8_t (&record)[kRecordSize]);

    // Date text in one of the layouts 0..20 (any other is layout 4). The date is the given one, or that of
    // the minute count; the weekday is always the minute count's.
    static void FormatDate(char* buffer, size_t bufferSize, int32_t layout, uint32_t minutes,
                           const cDateTime* date = nullptr);

private:
    uint32_t m_flags = 0;
    uint32_t m_startMinute = 0;
    uint32_t m_runUntil = 0;
    uint32_t m_currentTime = 0;
    uint32_t m_previousTime = 0;
    uint32_t m_lastDay = 0;
    uint32_t m_weekStart = 0;
    uint32_t m_lastMonth = 0;
    uint32_t m_lastYear = 0;
    cDateTime m_date;
    uint32_t m_aprilDate = 0;
    uint32_t m_marchDate = 0;
    uint32_t m_januaryStart = 0;
    uint32_t m_januaryEnd = 0;
    uint32_t m_summerStart = 0;
    uint32_t m_summerEnd = 0;
    uint32_t m_decemberDate = 0;
};

// 0 Sunday .. 6 Saturday (1 January 1800 was a Wednesday).
inline int32_t WeekdayOfMinutes(uint32_t minutes)
{
    return static_cast<int32_t>((minutes / cGameClock::kMinutesPerDay + 3) % 7);
}

// Full names from the language string table; null outside 1..12 and 0..6.
const char* GetMonthName(int32_t month);
const char* GetWeekdayName(int32_t weekday);
// "%d %s": a count of days, weeks, months or years with its unit text.
void FormatDuration(uint32_t minutes, char* buffer, size_t bufferSize);

// The game language that the date texts follow (French drops the ordinal suffix, Russian changes three
// layouts). The game core sets it from its options; English until then.
void SetDateTextLanguage(int32_t language);
int32_t GetDateTextLanguage();
