/*
 * Stores the competitions' day records by template day and turns real dates into buckets, so that
 * a stage's work runs on the right day. Init must come first, since without buckets AddDay refuses
 * every record; ReadStageDays then fills them and RecomputeTimes derives the times and the stages'
 * template dates. MoveToSeason turns template dates into official ones, whose start year in turn
 * decides which template year a real date maps to. RunStageDay uses that mapping to find the day's
 * records and hands them to ProcessDay. The calendar owns the records, so pointers from the
 * searches last only until Clear or Init.
 */
#include "game/competitions/comp_calendar.h"

#include <cstdio>

#include "game/competitions/comp_stage.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"

namespace
{
constexpr uint32_t kMinutesPerDay = 1440;
constexpr int32_t kFirstTemplateYear = 2002;
constexpr int32_t kSecondYearDays = 366; // the first template year has a spare bucket

// Lowest byte first, whatever the machine's own byte order: 6E 01 00 00 reads as 366. The caller
// must have checked that four bytes are there.
uint32_t ReadU32(const uint8_t* bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Lets GetBucket return a reference for a bucket out of range, so its callers can loop without a
// test of their own.
const std::vector<std::unique_ptr<cCompDay>> kNoDays;

void CompLog(const char* text)
{
    if (g_GameCore) g_GameCore->compSystem.Log(text);
}
} // namespace

cCompCalendar::cCompCalendar()
{
    Clear();
}

cCompCalendar::~cCompCalendar() = default;

int32_t cCompCalendar::Init()
{
    Clear();
    m_Buckets.resize(kBucketCount);
    return 1;
}

void cCompCalendar::Clear()
{
    m_Buckets.clear();
    m_BaseDate = cDateTime(kFirstTemplateYear, 1, 1);
}

const std::vector<std::unique_ptr<cCompDay>>& cCompCalendar::GetBucket(int32_t bucket) const
{
    if (bucket < 0 || static_cast<size_t>(bucket) >= m_Buckets.size()) return kNoDays;
    return m_Buckets[static_cast<size_t>(bucket)];
}

// Stores a copy under the stage's own id, whatever stage the given record names. Later insertions
// move the owning pointers and not the records, so the returned pointer stays valid.
cCompDay* cCompCalendar::AddDay(cCompStage& stage, const cCompDay& day)
{
    if (day.dayIndex >= m_Buckets.size()) return nullptr;
    auto record = std::make_unique<cCompDay>(day);
    record->stage = stage.GetId();
    stage.SetHasCalendar(true);
    std::vector<std::unique_ptr<cCompDay>>& bucket = m_Buckets[day.dayIndex];
    bucket.insert(bucket.begin(), std::move(record));
    return bucket.front().get();
}

int32_t cCompCalendar::ReadStageDays(cCompStage& stage, const uint8_t* bytes, size_t size, size_t& cursor)
{
    // The cursor is compared with the size first because the unsigned subtraction would wrap.
    if (!bytes || cursor > size || size - cursor < 4) return 0;
    const uint32_t count = ReadU32(bytes, cursor);
    // Divides the bytes left instead of multiplying the count, which could overflow: with 84 bytes
    // left, (84 - 4) / 40 allows two records.
    if (count > (size - cursor - 4) / cCompDay::kFileSize) return 0;
    // Records are gathered here first and enter the calendar only when all have passed, so a
    // failure leaves buckets and cursor as they were.
    std::vector<cCompDay> days;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Bytes 0 to 3 and 24 to 27 of a record are not read, so gTime keeps its 0.
        const size_t at = cursor + 4 + i * cCompDay::kFileSize;
        cCompDay day;
        day.time = ReadU32(bytes, at + 4);
        day.dayIndex = ReadU32(bytes, at + 8);
        day.dayType = ReadU32(bytes, at + 12);
        day.gAmount = ReadU32(bytes, at + 16);
        day.tvAmount = ReadU32(bytes, at + 20);
        day.tv1Time = ReadU32(bytes, at + 28);
        day.tv2Time = ReadU32(bytes, at + 32);
        day.dayHook = ReadU32(bytes, at + 36);
        // A day outside the buckets would be written past them.
        if (day.dayIndex >= static_cast<uint32_t>(kBucketCount)) return 0;
        days.push_back(day);
    }
    int32_t draws = 0;
    bool start = false, end = false;
    // AddDay puts each record at the front, so records of one day end up in reverse file order and
    // the searches meet the last one first.
    for (const cCompDay& day : days)
    {
        AddDay(stage, day);
        draws += day.Has(cCompDay::kDraw) ? 1 : 0;
        start = start || day.Has(cCompDay::kStart);
        end = end || day.Has(cCompDay::kEnd);
    }
    cursor += 4 + static_cast<size_t>(count) * cCompDay::kFileSize;

    char line[256];
    // Warnings go to the log only; the stage's records stay and the result is still 1.
    const auto warn = [&](const char* what)
    {
        std::snprintf(line, sizeof line, "****** WARNING ******** Competition [%s] - [%d] - %s\n",
                      stage.GetDisplayName(), static_cast<int>(stage.GetId().index), what);
        CompLog(line);
    };
    if (draws == 0) warn("Does not have DRAW Day");
    if (!start) warn("Does not have START Day");
    if (!end) warn("Does not have END Day");
    if (draws > 1) warn("Has More than 1 Drawday");
    return 1;
}

cDateTime cCompCalendar::DateOf(const cCompDay& day)
{
    cDateTime date;
    date.SetMinutes(day.time);
    return date;
}

int32_t cCompCalendar::RecomputeTimes(const std::vector<cCompStage*>& stages)
{
    const uint32_t base = m_BaseDate.GetMinutes();
    uint32_t c = 0;
    for (int32_t i = 0; i <= kLastDay && static_cast<size_t>(i) < m_Buckets.size(); ++i)
        for (const std::unique_ptr<cCompDay>& day : m_Buckets[static_cast<size_t>(i)])
        {
            day->dayIndex = static_cast<uint32_t>(i);
            // The shift takes back the spare bucket of the first year: bucket 364 is 31 December
            // 2002, and 367 gives day 366 from the base, 2 January 2003.
            if (i > kSecondYearDays - 1) c = 1;
            // Days 365 and 366 both fall on 1 January 2003.
            day->time = (static_cast<uint32_t>(i) - c) * kMinutesPerDay + base;
            // Only start and end records can move the template dates, and these only ever widen:
            // the start moves earlier, the end later. A record of either kind may move either
            // date.
            if (!day->Has(cCompDay::kEnd | cCompDay::kStart)) continue;
            for (cCompStage* stage : stages)
            {
                if (!stage || stage->GetId() != day->stage) continue;
                const cDateTime date = DateOf(*day);
                if (day->time < stage->GetTemplateStart().GetMinutes()) stage->SetTemplateStart(date);
                if (day->time > stage->GetTemplateEnd().GetMinutes()) stage->SetTemplateEnd(date);
                stage->SetSingleYear(stage->GetTemplateStart().GetYear() ==
                                     stage->GetTemplateEnd().GetYear());
            }
        }
    return 1;
}

// The season starts in the date's year, or one year later if the stage already started in that
// year, or if it has no official start yet and its template starts in 2003. A stage with template
// years 2002 to 2003 and official start 2005 that ends in May 2006 moves to 2006 to 2007; one
// within 2002 that ends in 2005 moves to 2006.
void cCompCalendar::MoveToSeason(cCompStage& stage, const cDateTime& date)
{
    const int32_t a = stage.GetOfficialStart().GetWord() == 0 ? 0 : stage.GetOfficialStartYear();
    const int32_t y = date.GetYear();
    const int32_t k = (a == 0 && stage.GetTemplateStart().GetYear() == 2003 ? 1 : 0) + (y == a ? 1 : 0);
    cDateTime start = stage.GetTemplateStart();
    start.MoveToYear(y + k);
    cDateTime end = stage.GetTemplateEnd();
    // The end keeps its distance in years from the template start.
    end.MoveToYear(end.GetYear() + y + k - stage.GetTemplateStart().GetYear());
    stage.SetOfficialDates(start, end);
}

int32_t cCompCalendar::RunStageDay(cCompStage& stage, const cDateTime& date, uint32_t stepFlags) const
{
    if (const cCompDay* fixed = FindDayRecord(stage, date, true)) ProcessDay(stage, *fixed, date, stepFlags);
    // Looked up after the fixed-date record has run, so it already sees official dates which an
    // end day has just moved.
    if (const cCompDay* weekday = FindDayRecord(stage, date, false))
        ProcessDay(stage, *weekday, date, stepFlags);
    cDateTime next = date;
    next.NextDay();
    // Only weekday records are looked up for the eve hook, not fixed-date ones.
    if (const cCompDay* tomorrow = FindDayRecord(stage, next, false);
        tomorrow && tomorrow->Has(cCompDay::kMatch))
        stage.OnEveOfMatchDay(*tomorrow);
    return 0;
}

void cCompCalendar::ProcessDay(cCompStage& stage, const cCompDay& day, const cDateTime& date,
                               uint32_t stepFlags) const
{
    // A hook that answers 0 does not stop the others.
    if (day.Has(cCompDay::kStart)) stage.Start(date);
    if (day.Has(cCompDay::kDraw)) stage.Draw(day);
    if (day.Has(cCompDay::kSplit)) stage.OnSplit(day);
    if (day.Has(cCompDay::kEnd))
    {
        stage.End(date);
        // Follows End, so that End still sees the official dates of the season it closes.
        MoveToSeason(stage, date);
    }
    if (day.dayHook != 0) stage.OnDayValue(day);
    // Reached only through a day record, so a stage without one on this date gets no week, month
    // or year hook.
    if (stepFlags & cGameClock::kNewWeek) stage.OnWeek();
    if (stepFlags & cGameClock::kNewMonth) stage.OnMonth();
    if (stepFlags & cGameClock::kNewYear) stage.OnYear();
}

int32_t cCompCalendar::CountDays(const cCompStage& stage, const cDateTime* from, const cDateTime* to,
                                 uint32_t maskA, uint32_t maskB) const
{
    const int32_t first = from ? DayIndexOfDate(stage, *from) : 0;
    const int32_t last = to ? DayIndexOfDate(stage, *to) : kLastDay;
    int32_t count = 0;
    // The last bucket is left out, and a record that matches both masks counts once. If the first
    // date maps to a later bucket than the second, the count is 0.
    for (int32_t i = std::max(first, 0); i < last && static_cast<size_t>(i) < m_Buckets.size(); ++i)
        for (const std::unique_ptr<cCompDay>& day : m_Buckets[static_cast<size_t>(i)])
            if (day->stage == stage.GetId() && (day->Has(maskA) || (maskB != 0 && day->Has(maskB)))) ++count;
    return count;
}

int32_t cCompCalendar::ListStageDays(const RecordRef& definition, uint32_t mask, std::vector<const cCompDay*>& list,
                                     size_t limit) const
{
    // Cleared before the early return, so the caller never sees an older list.
    list.clear();
    list.reserve(limit);
    if (!g_GameCore) return 0;
    for (const std::vector<std::unique_ptr<cCompDay>>& bucket : m_Buckets)
        for (const std::unique_ptr<cCompDay>& day : bucket)
        {
            if (list.size() >= limit) return static_cast<int32_t>(list.size());
            const cCompStage* owner = g_GameCore->compSystem.GetStageNode(day->stage.index);
            if (owner && owner->GetCompRef() == definition && day->Has(mask)) list.push_back(day.get());
        }
    return static_cast<int32_t>(list.size());
}

const cCompDay* cCompCalendar::GetNthMatchDay(const cCompStage& stage, int32_t n) const
{
    for (int32_t i = 0; i <= kLastDay && static_cast<size_t>(i) < m_Buckets.size(); ++i)
        for (const std::unique_ptr<cCompDay>& day : m_Buckets[static_cast<size_t>(i)])
            if (day->stage == stage.GetId() && day->Has(kMatchDays) && n-- == 0) return day.get();
    return nullptr;
}

const cCompDay* cCompCalendar::FindNextDay(const cCompStage& stage, const cCompDay* after,
                                           uint32_t mask) const
{
    // Starts one bucket on, so other records in the same bucket as the given one are passed over.
    const int32_t first = after ? static_cast<int32_t>(after->dayIndex) + 1 : 1;
    for (int32_t i = first; i <= kLastDay && static_cast<size_t>(i) < m_Buckets.size(); ++i)
        for (const std::unique_ptr<cCompDay>& day : m_Buckets[static_cast<size_t>(i)])
            if (day->stage == stage.GetId() && day->Has(mask)) return day.get();
    return nullptr;
}

const cCompDay* cCompCalendar::FindPreviousDay(const cCompStage& stage, const cCompDay& before,
                                               uint32_t mask) const
{
    for (int32_t i = static_cast<int32_t>(before.dayIndex) - 1; i >= 1; --i)
        for (const std::unique_ptr<cCompDay>& day : GetBucket(i))
            if (day->stage == stage.GetId() && day->Has(mask)) return day.get();
    return nullptr;
}

int32_t cCompCalendar::DayIndexOfDate(const cCompStage& stage, const cDateTime& date)
{
    const bool bothIn2003 =
        stage.GetTemplateStart().GetYear() == 2003 && stage.GetTemplateEnd().GetYear() == 2003;
    // Odd and even seasons alternate between the template years, and the second modulo keeps a
    // negative difference in range: -1 gives 1. With official start 2005, a date in 2006 maps to
    // 2003; a stage wholly in 2003 has this turned round, so that 2005 maps to 2003.
    const int32_t p = ((date.GetYear() - stage.GetOfficialStartYear() + (bothIn2003 ? 1 : 0)) % 2 + 2) % 2;
    cDateTime moved = date;
    moved.MoveToYear(kFirstTemplateYear + p);
    // Keeping the weekday may carry a last day of December into January of the year after: the bucket is
    // that of the template year the moved date fell in (past the second one, the empty last bucket).
    const int32_t year = moved.GetYear() - kFirstTemplateYear;
    if (year < 0 || year > 1) return kLastDay + 1;
    return moved.GetDayOfYear() + kSecondYearDays * year;
}

// Keeps day and month where DayIndexOfDate keeps the weekday. The result is a day of the year
// without the second-year offset.
int32_t cCompCalendar::BucketOfFixedDate(const cCompStage& stage, const cDateTime& date)
{
    const int32_t p = ((date.GetYear() - stage.GetOfficialStartYear()) % 2 + 2) % 2;
    const cDateTime fixed(stage.GetTemplateStart().GetYear() + p, date.GetMonth(), date.GetDay());
    return fixed.GetDayOfYear();
}

// Takes the stage's first record in the bucket, fixed-date or not, unlike FindDayRecord.
const cCompDay* cCompCalendar::FindStageDay(int32_t bucket, const RecordRef& stage) const
{
    for (const std::unique_ptr<cCompDay>& day : GetBucket(bucket))
        if (day->stage == stage) return day.get();
    return nullptr;
}

const cCompDay* cCompCalendar::FindDayRecord(const cCompStage& stage, const cDateTime& date, bool fixed) const
{
    const int32_t bucket = fixed ? BucketOfFixedDate(stage, date) : DayIndexOfDate(stage, date);
    // The flag test keeps a fixed-date record from being taken for a weekday one that maps to the
    // same bucket, and the reverse.
    for (const std::unique_ptr<cCompDay>& day : GetBucket(bucket))
        if (day->stage == stage.GetId() && day->Has(cCompDay::kFixedDate) == fixed) return day.get();
    return nullptr;
}
