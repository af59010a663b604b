/*
 * Keeps a rolling series of weekly totals for one subject and packs it into a fixed-size record.
 * An addition turns the game time into a week number counted from the start, then either grows
 * entry 0 or shifts the array to open a new one. GetMaxWeek scans the whole array, so slots beyond
 * the length must stay zero, which Reset, the shift and ReadRecord all maintain.
 */
#include "game/people/weekly_history.h"

#include <algorithm>
#include <cstring>

#include "game/world/game_core.h"
#include "game/world/game_time.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"

namespace
{
constexpr size_t kOffSubjectIndex = 256;
constexpr size_t kOffSubjectKind = 258;
constexpr size_t kOffValue = 260;
constexpr size_t kOffStart = 264;
constexpr size_t kOffCurrentWeek = 268;
constexpr size_t kOffWeeks = 270;
// The weeks fill bytes 270 to 321 (26 entries of 2 bytes), so 322 and 323 belong to no field; the
// length at 328 ends the record at 332.
constexpr size_t kOffSpare = 324;
constexpr size_t kOffLength = 328;
} // namespace

namespace
{
uint32_t GameTimeNow()
{
    return g_GameCore ? g_GameCore->clock.GetTime() : 0;
}
} // namespace

int32_t cWeeklyHistory::Reset()
{
    m_Block.fill(0);
    m_Subject.Clear();
    m_Value = 0;
    m_Start = 0;
    m_CurrentWeek = kNoWeek;
    m_Weeks.fill(0);
    m_Length = 0;
    m_Spare = 0;
    return 0;
}

int32_t cWeeklyHistory::Init(const RecordRef& subject, uint32_t value, uint32_t now)
{
    Reset();
    m_Start = now;
    m_Subject = subject;
    m_Value = value;
    return 1;
}

int32_t cWeeklyHistory::Init(const RecordRef& subject, uint32_t value)
{
    return Init(subject, value, GameTimeNow());
}

void cWeeklyHistory::AddToCurrentWeek(uint16_t amount)
{
    AddToCurrentWeek(amount, GameTimeNow());
}

void cWeeklyHistory::AddToCurrentWeek(uint16_t amount, uint32_t now)
{
    // A clock behind the start (bad data) counts as the first week rather than a week far in the future.
    const uint32_t week = now >= m_Start ? (now - m_Start) / GameTime::kMinutesPerWeek : 0;
    // The length is tested too, so an empty series opens an entry whatever week number it holds.
    // With a start of 1,000 and a now of 26,000, 25,000 / 10,080 gives week 2.
    if (m_Length > 0 && week == m_CurrentWeek)
    {
        m_Weeks[0] = static_cast<uint16_t>(m_Weeks[0] + amount);
        return;
    }
    // Copied from the back because the ranges overlap: a forward copy would spread entry 0 over
    // every slot.
    if (m_Length > 0) std::copy_backward(m_Weeks.begin(), m_Weeks.end() - 1, m_Weeks.end());
    m_Length = std::min(m_Length + 1, kWeekCount);
    m_Weeks[0] = amount;
    m_CurrentWeek = static_cast<uint16_t>(week);
}

uint16_t cWeeklyHistory::GetMaxWeek() const
{
    return *std::max_element(m_Weeks.begin(), m_Weeks.end());
}

int32_t cWeeklyHistory::ListWeeks(RecordRefList* list, bool includeZeros) const
{
    if (!list) return 0;
    list->Reset();
    if (m_Length == 0) return 0;
    list->ReserveRaw(m_Length);
    for (int32_t place = m_Length - 1; place >= 1; --place)
        if (includeZeros || m_Weeks[place] != 0) list->AppendRaw(m_Weeks[place]);
    return list->GetLength();
}

uint32_t cWeeklyHistory::GetWeeklyAverage() const
{
    RecordRefList list;
    const int32_t length = ListWeeks(&list, true);
    // A single entry is the week in progress, so the list is then empty and there is nothing to
    // divide by. Entries 5, 10, 21 (newest first) give 31 / 2 = 15.
    if (length <= 0) return 0;
    uint32_t sum = 0;
    for (int32_t i = 0; i < length; ++i)
        sum += list.GetRaw(i);
    return sum / static_cast<uint32_t>(length);
}

void cWeeklyHistory::ClearRecord(uint8_t* record, size_t size)
{
    if (record && size >= kRecordSize) std::memset(record, 0, kRecordSize);
}

int32_t cWeeklyHistory::WriteRecord(uint8_t* record, size_t size) const
{
    if (!record || size < kRecordSize) return 4;
    // Zeroes the week slots past the length, which the loop below does not write, and bytes 322
    // and 323.
    ClearRecord(record, size);
    cRecordWriter writer(record, kRecordSize);
    writer.Bytes(0, m_Block.data(), m_Block.size());
    writer.U16(kOffSubjectIndex, m_Subject.index);
    writer.U16(kOffSubjectKind, m_Subject.kind);
    writer.U32(kOffValue, m_Value);
    writer.U32(kOffStart, m_Start);
    writer.U16(kOffCurrentWeek, m_CurrentWeek);
    for (int32_t i = 0; i < m_Length; ++i)
        writer.U16(kOffWeeks + 2 * static_cast<size_t>(i), m_Weeks[i]);
    writer.U32(kOffSpare, m_Spare);
    writer.U32(kOffLength, static_cast<uint32_t>(m_Length));
    return 0;
}

int32_t cWeeklyHistory::ReadRecord(const uint8_t* record, size_t size)
{
    if (!record || size < kRecordSize) return 4;
    cRecordReader reader(record, kRecordSize);
    reader.Bytes(0, m_Block.data(), m_Block.size());
    m_Subject = RecordRef(reader.U16(kOffSubjectIndex), reader.U16(kOffSubjectKind));
    m_Value = reader.U32(kOffValue);
    m_Start = reader.U32(kOffStart);
    m_CurrentWeek = reader.U16(kOffCurrentWeek);
    m_Spare = reader.U32(kOffSpare);
    m_Weeks.fill(0);
    const uint32_t length = reader.U32(kOffLength);
    // The minimum is taken unsigned: a claimed length of 0xFFFFFFFF becomes 26, where a signed
    // comparison would keep -1.
    m_Length = static_cast<int32_t>(std::min<uint32_t>(length, kWeekCount));
    for (int32_t i = 0; i < m_Length; ++i)
        m_Weeks[i] = reader.U16(kOffWeeks + 2 * static_cast<size_t>(i));
    return 0;
}
