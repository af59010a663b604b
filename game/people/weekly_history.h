#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class RecordRefList;

// The weekly totals of one subject over the last 26 game weeks that had any, newest first. Week numbers
// count whole weeks (10,080 minutes) from the start; a week in which nothing was added leaves no entry.
class cWeeklyHistory
{
public:
    static constexpr int32_t kWeekCount = 26;
    static constexpr uint16_t kNoWeek = 0xFFFF;
    static constexpr size_t kBlockSize = 256;
    static constexpr size_t kRecordSize = 332;

    cWeeklyHistory() { Reset(); }

    // Empty, with block, subject, value, start and spare 0 and no current week. Answers 0.
    int32_t Reset();
    // Reset, then starts the series now for the subject. Answers 1.
    int32_t Init(const RecordRef& subject, uint32_t value, uint32_t now);
    // The same at the running game's time (0 outside a game).
    int32_t Init(const RecordRef& subject, uint32_t value);

    // Adds to the week that now falls in: into the newest entry when that is the week, else as a new entry
    // in front (the oldest drops out beyond 26).
    void AddToCurrentWeek(uint16_t amount, uint32_t now);
    void AddToCurrentWeek(uint16_t amount);

    // The newest entry (0 when there is none).
    uint16_t GetCurrentWeekValue() const { return m_Weeks[0]; }
    // The largest entry.
    uint16_t GetMaxWeek() const;
    // The finished weeks, oldest first (the week in progress is left out), as plain 32-bit values; zero weeks
    // only with includeZeros. The list's length; 0 for a null list.
    int32_t ListWeeks(RecordRefList* list, bool includeZeros) const;
    // The mean of the finished weeks, zeros included, in whole units; 0 when there are none.
    uint32_t GetWeeklyAverage() const;

    // The 332-byte save record: 0, or 4 when the buffer is smaller than a record (nothing is then written or
    // read). ReadRecord takes at most 26 weeks whatever length the record claims.
    static void ClearRecord(uint8_t* record, size_t size);
    int32_t WriteRecord(uint8_t* record, size_t size) const;
    int32_t ReadRecord(const uint8_t* record, size_t size);

    RecordRef GetSubject() const { return m_Subject; }
    uint32_t GetValue() const { return m_Value; }
    uint32_t GetStart() const { return m_Start; }
    uint16_t GetCurrentWeek() const { return m_CurrentWeek; }
    int32_t GetLength() const { return m_Length; }
    // Entry 0 is the newest; 0 outside the held entries.
    uint16_t GetWeek(int32_t place) const { return place >= 0 && place < m_Length ? m_Weeks[place] : 0; }

private:
    std::array<uint8_t, kBlockSize> m_Block = {};
    RecordRef m_Subject;
    uint32_t m_Value = 0;
    uint32_t m_Start = 0;
    uint16_t m_CurrentWeek = kNoWeek;
    std::array<uint16_t, kWeekCount> m_Weeks = {};
    int32_t m_Length = 0;
    uint32_t m_Spare = 0;
};
