/*
 * Runs the game's time as a minute count, works out which calendar boundaries each step crossed,
 * and turns dates and durations into text. Start seeds the clock, then Advance moves it and
 * compares the new date with the last day, month, year and week start it remembers to raise the
 * flags. The season dates are derived from the clock's date at the start and again on 1 June. All
 * of this state goes through one fixed record when saved and loaded. The text functions depend on
 * the date language and the global string table, not on a clock.
 */
#include "game/world/game_clock.h"

#include <cstdio>
#include <cstring>

#include "engine/core/string_table.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
constexpr int32_t kLanguageFrench = 2;
constexpr int32_t kLanguageRussian = 6;

int32_t s_dateTextLanguage = 1;

// Both weekday tables are indexed from Sunday = 0, while the text ids run from Monday, so Sunday
// takes the last id of its run.
constexpr int32_t kWeekdayFullText[7] = {7, 1, 2, 3, 4, 5, 6};
constexpr int32_t kWeekdayShortText[7] = {26, 20, 21, 22, 23, 24, 25};
// May's id, 464, lies outside the run, so the short names need a table; the full names are
// consecutive, 8 for January to 19 for December.
constexpr int32_t kMonthShortText[12] = {27, 28, 29, 30, 464, 31, 32, 33, 34, 35, 36, 37};
constexpr int32_t kMonthFullTextFirst = 8;
constexpr int32_t kDurationText[4] = {210, 211, 212, 213}; // days, weeks, months, years

constexpr int kFriday = 5;
constexpr int kThursday = 4;

// The one place the date texts are read from.
const char* DateText(int32_t id)
{
    return g_LanguageStringTable ? g_LanguageStringTable->GetString(id) : cStringTable::kNotLocalised;
}

const char* OrNothing(const char* text)
{
    // Passing null to a %s format is undefined, so a missing name becomes an empty text.
    return text ? text : "";
}

const char* MonthShortName(int32_t month)
{
    return month >= 1 && month <= 12 ? DateText(kMonthShortText[month - 1]) : nullptr;
}

// The day's ordinal suffix ("st", "nd" ...); none in French, and none without a game. Without interface texts
// it is empty too rather than the missing-text marker glued to the day.
const char* OrdinalSuffix(int32_t day)
{
    if (s_dateTextLanguage == kLanguageFrench || !g_GameCore || !g_LanguageStringTable) return "";
    switch (day)
    {
    case 1:
    case 21:
    case 31:
        return DateText(77);
    case 2:
    case 22:
        return DateText(40);
    case 3:
    case 23:
        return DateText(38);
    // 11, 12 and 13 belong here too, although they end in 1, 2 and 3.
    default:
        return DateText(39);
    }
}
} // namespace

void SetDateTextLanguage(int32_t language)
{
    s_dateTextLanguage = language;
}

int32_t GetDateTextLanguage()
{
    return s_dateTextLanguage;
}

const char* GetMonthName(int32_t month)
{
    return month >= 1 && month <= 12 ? DateText(kMonthFullTextFirst + month - 1) : nullptr;
}

const char* GetWeekdayName(int32_t weekday)
{
    return weekday >= 0 && weekday <= 6 ? DateText(kWeekdayFullText[weekday]) : nullptr;
}

// Picks the largest unit that fits and drops the remainder at each division, counting 4 weeks to a
// month and 12 such months to a year. 13 days stay days, 20 days give 2 weeks, 56 days give 8
// weeks and so 2 months, and 336 days give 48 weeks, 12 months and so 1 year.
void FormatDuration(uint32_t minutes, char* buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0) return;
    uint32_t count = minutes / cGameClock::kMinutesPerDay;
    int unit = 0;
    if (count >= 14)
    {
        count /= 7;
        unit = 1;
        if (count >= 8)
        {
            count /= 4;
            unit = 2;
            if (count >= 12)
            {
                count /= 12;
                unit = 3;
            }
        }
    }
    std::snprintf(buffer, bufferSize, "%d %s", static_cast<int>(count), DateText(kDurationText[unit]));
}

void cGameClock::Start(cDateTime startDate)
{
    m_startMinute = startDate.GetMinutes();
    // SetTime does not touch the date, so it is set separately below, before ComputeSeasonDates
    // reads it. The previous time becomes whatever the clock held before, 0 on a fresh one.
    SetTime(m_startMinute);
    m_date = startDate;
    // Without these the first Advance would see a change from 0 and report a new day, month and
    // year.
    m_lastDay = static_cast<uint32_t>(startDate.GetDay());
    m_lastMonth = static_cast<uint32_t>(startDate.GetMonth());
    m_lastYear = static_cast<uint32_t>(startDate.GetYear());
    ComputeSeasonDates();
}

int32_t cGameClock::SetTime(uint32_t minutes)
{
    m_previousTime = m_currentTime;
    m_currentTime = minutes;
    return 1;
}

void cGameClock::ResetTimes()
{
    m_currentTime = 0;
    m_previousTime = 0;
}

bool cGameClock::PassedInLastStep(uint32_t m) const
{
    // Both ends count, so a minute on which one step ends and the next begins matches in both: 160
    // is passed by 100 to 160 and by 160 to 220. 0 stands for a date not set.
    return m != 0 && m_previousTime <= m && m <= m_currentTime;
}

int32_t cGameClock::Advance(uint32_t minutes)
{
    // Only the per-step flags are dropped; the latched copies pile up over steps until ClearFlags
    // removes them.
    m_flags &= ~static_cast<uint32_t>(kPerStep);
    m_previousTime = m_currentTime;
    m_currentTime += minutes;
    m_date.SetMinutes(m_currentTime);

    uint32_t month = static_cast<uint32_t>(m_date.GetMonth());
    // The second test catches the turn of the year, where the month number falls from 12 to 1.
    if (m_lastMonth < month || (m_lastMonth == 12 && month == 1))
    {
        m_lastMonth = month;
        m_flags |= kNewMonth | kLatchedMonth;
    }
    // Later steps on the same Friday are at most 1439 minutes after the one that set m_weekStart,
    // so the week is reported once. m_weekStart is 0 on a fresh clock, which lets the first Friday
    // through.
    if (m_currentTime - m_weekStart > kMinutesPerDay && m_date.GetDayOfWeek() == kFriday)
    {
        m_flags |= kNewWeek | kLatchedWeek;
        m_weekStart = m_currentTime;
    }
    uint32_t day = static_cast<uint32_t>(m_date.GetDay());
    if (day != m_lastDay)
    {
        m_flags |= kNewDay | kLatchedDay;
        m_lastDay = day;
    }
    uint32_t year = static_cast<uint32_t>(m_date.GetYear());
    if (year != m_lastYear)
    {
        m_flags |= kNewYear | kLatchedYear;
        m_lastYear = year;
    }
    // The date is already the new one here, so the season dates move on to the new year's summer
    // and the following spring. Each step that ends on 1 June repeats the calculation.
    if (day == 1 && month == 6) ComputeSeasonDates();
    return 1;
}

void cGameClock::ComputeSeasonDates()
{
    const int year = m_date.GetYear();
    const int next = year + 1;
    const int hour = m_date.GetHour();
    const int minute = m_date.GetMinute();

    // Walks back from 31 March to the last Thursday of the month: if the 31st is a Saturday, two
    // steps reach the 29th. Seven days hold every weekday, so the guard does not cut the search
    // short.
    cDateTime march(next, 3, 31);
    for (int guard = 0; guard < 7 && march.GetDayOfWeek() != kThursday; ++guard)
        march.PreviousDay();
    m_marchDate = march.GetMinutes();

    // The December and summer dates carry the clock's current hour and minute, so they shift with
    // the time of day at which they are computed.
    m_decemberDate = cDateTime(year, 12, 24, hour, minute).GetMinutes();

    // The second Sunday of April.
    int weekday = cDateTime(next, 4, 1).GetDayOfWeek();
    // If 1 April is a Sunday, the second one is the 8th; if it is a Saturday (6), 15 - 6 gives the
    // 9th; if a Monday (1), the 14th.
    m_aprilDate = cDateTime(next, 4, weekday == 0 ? 8 : 15 - weekday).GetMinutes();

    m_januaryStart = cDateTime(next, 1, 1).GetMinutes();
    m_januaryEnd = cDateTime(next, 1, 31).GetMinutes();
    m_summerStart = cDateTime(year, 6, 1, hour, minute).GetMinutes();
    m_summerEnd = cDateTime(year, 8, 31, hour, minute).GetMinutes();
}

// The offsets are the saved layout and must match ReadRecord. The last word is written as 0 and
// not read back.
void cGameClock::WriteRecord(uint8_t (&record)[kRecordSize]) const
{
    cRecordWriter w(record, kRecordSize);
    w.U32(0, m_flags);
    w.U32(4, m_startMinute);
    w.U32(8, m_runUntil);
    w.U32(12, m_currentTime);
    w.U32(16, m_previousTime);
    w.U32(20, m_lastDay);
    w.U32(24, m_weekStart);
    w.U32(28, m_lastMonth);
    w.U32(32, m_lastYear);
    w.U32(36, m_date.GetWord());
    w.U32(40, m_aprilDate);
    w.U32(44, m_marchDate);
    w.U32(48, m_januaryStart);
    w.U32(52, m_januaryEnd);
    w.U32(56, m_summerStart);
    w.U32(60, m_summerEnd);
    w.U32(64, m_decemberDate);
    w.U32(68, 0);
}

void cGameClock::ReadRecord(const uint8_t (&record)[kRecordSize])
{
    cRecordReader r(record, kRecordSize);
    // Bits outside the defined flags are dropped on loading.
    m_flags = r.U32(0) & kAllFlags;
    m_startMinute = r.U32(4);
    m_runUntil = r.U32(8);
    m_currentTime = r.U32(12);
    m_previousTime = r.U32(16);
    m_lastDay = r.U32(20);
    m_weekStart = r.U32(24);
    m_lastMonth = r.U32(28);
    m_lastYear = r.U32(32);
    m_date = cDateTime(r.U32(36));
    m_aprilDate = r.U32(40);
    m_marchDate = r.U32(44);
    m_januaryStart = r.U32(48);
    m_januaryEnd = r.U32(52);
    m_summerStart = r.U32(56);
    m_summerEnd = r.U32(60);
    m_decemberDate = r.U32(64);
}

int32_t cGameClock::SaveChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginWriteChunk(kChunkTag, kRecordSize, 1, cSaveStream::kChunkCompressed);
    if (result != kSaveOk) return result;
    uint8_t record[kRecordSize] = {};
    WriteRecord(record);
    return stream.Write(record, kRecordSize);
}

int32_t cGameClock::LoadChunk(cSaveStream& stream)
{
    int32_t result = stream.BeginReadChunk(kChunkTag);
    if (result != kSaveOk) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    // The clock is changed only after the header has passed and the whole record has been read, so
    // a failed load leaves it as it was.
    if (header.recordSize != kRecordSize || std::strcmp(header.tag, kChunkTag) != 0) return kSaveErrBadChunk;
    if (header.recordCount != 1) return kSaveErrCountNotOne;
    uint8_t record[kRecordSize] = {};
    result = stream.Read(record, kRecordSize);
    if (result != kSaveOk) return result;
    ReadRecord(record);
    return kSaveOk;
}

void cGameClock::FormatDate(char* buffer, size_t bufferSize, int32_t layout, uint32_t minutes,
                            const cDateTime* date)
{
    if (!buffer || bufferSize == 0) return;
    cDateTime d;
    if (date)
        d = *date;
    else
        d.SetMinutes(minutes);

    const int D = d.GetDay();
    const int M = d.GetMonth();
    const int Y = d.GetYear();
    // The two-digit year for layouts 12, 13 and 19. Y itself prints in full even under %02d, since
    // that width is only a minimum.
    const int y = Y % 100;
    const int h = d.GetHour();
    const int n = d.GetMinute();
    // Taken from minutes even when a date is given, so a caller that prints a weekday must pass
    // the minutes of the same day. The result is 0 to 6, which fits the weekday tables.
    const int32_t weekday = WeekdayOfMinutes(minutes);
    const char* WF = OrNothing(GetWeekdayName(weekday));
    const char* WS = OrNothing(DateText(kWeekdayShortText[weekday]));
    const char* MF = OrNothing(GetMonthName(M));
    const char* MS = OrNothing(MonthShortName(M));
    const char* S = OrdinalSuffix(D);
    const bool russian = s_dateTextLanguage == kLanguageRussian;

    switch (layout)
    {
    case 0:
        std::snprintf(buffer, bufferSize, "%02d/%02d/%02d", D, M, Y);
        break;
    case 1:
        std::snprintf(buffer, bufferSize, "%s %d%s %s", WF, D, S, MF);
        break;
    case 2:
        std::snprintf(buffer, bufferSize, "%02d:%02d", h, n);
        break;
    case 3:
        std::snprintf(buffer, bufferSize, "%02d/%02d/%02d %02d:%02d", D, M, Y, h, n);
        break;
    case 5:
        std::snprintf(buffer, bufferSize, "%s %d%s %s %02d:%02d", WS, D, S, MS, h, n);
        break;
    case 6:
        std::snprintf(buffer, bufferSize, "%s %d%s %s %d %02d:%02d", WS, D, S, MS, Y, h, n);
        break;
    case 7:
        std::snprintf(buffer, bufferSize, "%s %d%s %s %d", WF, D, S, MF, Y);
        break;
    case 8:
        std::snprintf(buffer, bufferSize, "%s %d", MF, Y);
        break;
    case 9:
        std::snprintf(buffer, bufferSize, "%s %d%s %s %d", WS, D, S, MS, Y);
        break;
    case 10:
        std::snprintf(buffer, bufferSize, "%s %d%s %s", WS, D, S, MS);
        break;
    case 11:
        std::snprintf(buffer, bufferSize, "%s", MF);
        break;
    case 12:
        std::snprintf(buffer, bufferSize, "%s %d, %02d", MS, D, y);
        break;
    case 13:
        std::snprintf(buffer, bufferSize, "%s %s %d, %02d", WS, MS, D, y);
        break;
    case 14:
        // Russian changes only the separators here, so both formats take the same arguments.
        std::snprintf(buffer, bufferSize, russian ? "%02d-%02d-%4d" : "%02d/%02d/%4d", D, M, Y);
        break;
    case 15:
        std::snprintf(buffer, bufferSize, "%s. %02d.%s.%02d", WS, D, MS, Y);
        break;
    case 16:
        std::snprintf(buffer, bufferSize, "%s.%02d.%s.%02d (%02d:%02d)", WS, D, MS, Y, h, n);
        break;
    case 17:
        if (russian)
            std::snprintf(buffer, bufferSize, "%s %d", MS, D);
        else
            std::snprintf(buffer, bufferSize, "%s %d%s", MS, D, S);
        break;
    case 18:
        std::snprintf(buffer, bufferSize, "%02d %s %02d", D, MS, Y);
        break;
    case 19:
        std::snprintf(buffer, bufferSize, russian ? "%02d-%02d-%02d" : "%02d/%02d/%02d", D, M, y);
        break;
    case 20:
        std::snprintf(buffer, bufferSize, "%s", MS);
        break;
    case 4:
    default:
        std::snprintf(buffer, bufferSize, "%s %d%s %s %02d:%02d", WF, D, S, MF, h, n);
        break;
    }
}
