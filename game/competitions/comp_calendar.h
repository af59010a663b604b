// The competitions' calendar: every stage's season described once, over two template years (2002 and 2003),
// as day records in one bucket per template day. Real dates map onto the template by weekday, or by day and
// month for fixed-date days.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/date_time.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"

class cCompStage;

// One day record of a stage.
struct cCompDay
{
    static constexpr size_t kFileSize = 40;

    enum eDayType : uint32_t
    {
        kDraw = 0x001,
        kMatch = 0x002,
        kMatchKindA = 0x004,
        kReschedule = 0x008,
        kMatchKindB = 0x010,
        kRescheduleSecond = 0x020,
        kMatchCounted = 0x040,
        kEnd = 0x080,
        kStart = 0x100,
        kFixedDate = 0x200,
        kSplit = 0x800,
    };

    uint32_t time = 0; // template time in game minutes
    uint32_t dayIndex = 0;
    uint32_t dayType = 0;
    uint32_t gAmount = 0;
    uint32_t tvAmount = 0;
    uint32_t gTime = 0;
    uint32_t tv1Time = 0;
    uint32_t tv2Time = 0;
    RecordRef stage;
    uint32_t dayHook = 0;

    bool Has(uint32_t mask) const { return (dayType & mask) != 0; }
};

class cCompCalendar
{
public:
    static constexpr int32_t kBucketCount = 733;
    // Buckets 0..731 hold the two template years; 732 stays empty.
    static constexpr int32_t kLastDay = 731;
    static constexpr uint32_t kMatchDays = cCompDay::kMatch | cCompDay::kMatchCounted;
    static constexpr size_t kStageDayListSize = 500;

    cCompCalendar();
    ~cCompCalendar();
    cCompCalendar(const cCompCalendar&) = delete;
    cCompCalendar& operator=(const cCompCalendar&) = delete;

    // Empty buckets 0..732. 1.
    int32_t Init();
    void Clear();
    cDateTime GetBaseDate() const { return m_BaseDate; }

    // Reads a stage's day records from the object file at the cursor and moves it past them: 1, or 0 (nothing
    // kept) for a count or a record that runs past the bytes or a day index outside 0..732.
    int32_t ReadStageDays(cCompStage& stage, const uint8_t* bytes, size_t size, size_t& cursor);
    // A day record of the stage in its bucket (records added later come first), as ReadStageDays adds one.
    cCompDay* AddDay(cCompStage& stage, const cCompDay& day);
    // Every record's template time from its bucket; the stages' template dates and single-year flags. The
    // stages are those whose records the calendar holds. 1.
    int32_t RecomputeTimes(const std::vector<cCompStage*>& stages);
    // The stage's official dates for the season of the date.
    static void MoveToSeason(cCompStage& stage, const cDateTime& date);
    // The stage's work of the day: its fixed-date and weekday records, then the eve-of-match-day hook. The
    // step flags are the game clock's of this step. 0.
    int32_t RunStageDay(cCompStage& stage, const cDateTime& date, uint32_t stepFlags) const;
    void ProcessDay(cCompStage& stage, const cCompDay& day, const cDateTime& date, uint32_t stepFlags) const;

    // Records of the stage from the bucket of from (0 without) up to, not including, the bucket of to (731
    // without) with a flag of maskA, or of maskB when it is not 0.
    int32_t CountDays(const cCompStage& stage, const cDateTime* from, const cDateTime* to, uint32_t maskA,
                      uint32_t maskB) const;
    // The records of every stage of the definition with a flag of the mask, in bucket order, at most limit.
    int32_t ListStageDays(const RecordRef& definition, uint32_t mask, std::vector<const cCompDay*>& list,
                          size_t limit = kStageDayListSize) const;
    // The n-th (from 0) match day of the stage.
    const cCompDay* GetNthMatchDay(const cCompStage& stage, int32_t n) const;
    // The stage's first record with a flag of the mask in the buckets after the given record's (from bucket 1
    // without one) up to 731; backward down to bucket 1 for the previous one (bucket 0 is never searched).
    const cCompDay* FindNextDay(const cCompStage& stage, const cCompDay* day, uint32_t mask) const;
    const cCompDay* FindPreviousDay(const cCompStage& stage, const cCompDay& day, uint32_t mask) const;
    static int32_t DayIndexOfDate(const cCompStage& stage, const cDateTime& date);
    static int32_t BucketOfFixedDate(const cCompStage& stage, const cDateTime& date);
    const cCompDay* FindStageDay(int32_t bucket, const RecordRef& stage) const;
    const cCompDay* FindDayRecord(const cCompStage& stage, const cDateTime& date, bool fixed) const;
    // The date of a record's template time.
    static cDateTime DateOf(const cCompDay& day);

    // Records of a bucket, first to last; empty outside 0..732.
    const std::vector<std::unique_ptr<cCompDay>>& GetBucket(int32_t bucket) const;

private:
    std::vector<std::vector<std::unique_ptr<cCompDay>>> m_Buckets;
    cDateTime m_BaseDate;
};
