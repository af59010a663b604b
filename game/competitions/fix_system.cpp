#include "game/competitions/fix_system.h"

#include <algorithm>
#include <cstring>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

cDateTime cFixtureDay::GetDate() const
{
    cDateTime date;
    date.SetMinutes(m_minutes);
    return date;
}

cFixture* cFixtureDay::FindClubFixture(const RecordRef& a, const RecordRef& b, bool includePlayed) const
{
    const auto is = [](const RecordRef& club, uint32_t index)
    { return club.IsOfKind(kKindClub) && club.index == index; };
    for (const auto& f : m_fixtures)
    {
        if (!includePlayed && f->IsPlayed()) continue;
        if (is(a, f->GetHomeIndex()) || is(b, f->GetAwayIndex()) || is(a, f->GetAwayIndex()) ||
            is(b, f->GetHomeIndex()))
            return f.get();
    }
    return nullptr;
}

uint32_t cFixtureDay::GetChecksum() const
{
    uint32_t sum = 2 * m_minutes;
    for (const auto& f : m_fixtures)
        sum += f->GetChecksum();
    return sum;
}

void cFixSystem::Clear()
{
    m_days.clear();
    m_table.assign(kTableSize, nullptr);
    m_flags = 0;
}

cFixtureDay* cFixSystem::GetDayByMinutes(uint32_t minutes) const
{
    for (const auto& day : m_days)
        if (day->GetMinutes() == minutes) return day.get();
    return nullptr;
}

cFixtureDay* cFixSystem::GetOrCreateDay(uint32_t minutes)
{
    if (cFixtureDay* day = GetDayByMinutes(minutes)) return day;
    const auto at = std::find_if(m_days.begin(), m_days.end(),
                                 [minutes](const auto& day) { return day->GetMinutes() > minutes; });
    return m_days.insert(at, std::make_unique<cFixtureDay>(minutes))->get();
}

cFixture* cFixSystem::GetFixture(const RecordRef& ref) const
{
    if (ref.kind != kKindFixture || ref.index == 0 || ref.index >= kTableSize) return nullptr;
    return m_table[ref.index];
}

uint32_t cFixSystem::FirstFreeNumber() const
{
    for (uint32_t n = 1; n < kTableSize; ++n)
        if (!m_table[n]) return n;
    return 0;
}

cFixture* cFixSystem::AddFixture(uint32_t number, uint32_t kickOffMinutes, cCompStage* stage, uint32_t home,
                                 uint32_t away, uint32_t leg)
{
    if (number == 0) number = FirstFreeNumber();
    if (number == 0 || number >= kTableSize || m_table[number] || !stage) return nullptr;
    if (home == 0 || away == 0 || home > 0x7FF || away > 0x7FF) return nullptr;
    const uint32_t dayMinutes = kickOffMinutes - kickOffMinutes % 1440;
    cDateTime kickOff;
    kickOff.SetMinutes(kickOffMinutes);

    auto fixture = std::make_unique<cFixture>();
    fixture->SetStage(stage);
    fixture->SetNumber(number);
    fixture->SetClubs(home, away);
    fixture->SetKickOff(static_cast<uint32_t>(kickOff.GetHour()), static_cast<uint32_t>(kickOff.GetMinute()));
    fixture->SetDayMinutes(dayMinutes);
    fixture->SetLeg(leg);

    cFixtureDay* day = GetOrCreateDay(dayMinutes);
    // In kick-off order: in front of the first fixture that kicks off no earlier.
    auto& list = day->m_fixtures;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const auto& f)
                                 {
                                     return f->GetKickOffHour() >= fixture->GetKickOffHour() &&
                                            f->GetKickOffMinute() >= fixture->GetKickOffMinute();
                                 });
    cFixture* placed = list.insert(at, std::move(fixture))->get();
    m_table[number] = placed;
    return placed;
}

void cFixSystem::DeleteFixture(cFixture* fixture)
{
    if (!fixture) return;
    for (auto& day : m_days)
    {
        auto& list = day->m_fixtures;
        const auto at =
            std::find_if(list.begin(), list.end(), [fixture](const auto& f) { return f.get() == fixture; });
        if (at == list.end()) continue;
        if (fixture->GetNumber() < kTableSize && m_table[fixture->GetNumber()] == fixture)
            m_table[fixture->GetNumber()] = nullptr;
        list.erase(at);
        return;
    }
}

int32_t cFixSystem::CountFixtures() const
{
    size_t count = 0;
    for (const auto& day : m_days)
        count += day->m_fixtures.size();
    return static_cast<int32_t>(count);
}

const cFixture* cFixSystem::FindFirstStageFixture(const cCompStage* stage, uint32_t club) const
{
    for (const auto& day : m_days)
        for (const auto& f : day->m_fixtures)
            if (f->GetStage() == stage && f->HasClub(club)) return f.get();
    return nullptr;
}

uint32_t cFixSystem::GetChecksum() const
{
    // The number table counts as an allocator would: its capacity plus its bit words.
    uint32_t sum = kTableSize;
    for (uint32_t word = 0; word < (kTableSize + 31) / 32; ++word)
    {
        uint32_t bits = 0;
        for (uint32_t b = 0; b < 32 && word * 32 + b < kTableSize; ++b)
            if (word * 32 + b == 0 || m_table[word * 32 + b]) bits |= 1u << b;
        sum += bits;
    }
    for (const auto& day : m_days)
        sum += day->GetChecksum();
    return sum;
}

int32_t cFixSystem::RemoveStageFixtures(const cCompStage& stage)
{
    for (auto& day : m_days)
    {
        auto& list = day->m_fixtures;
        for (auto it = list.begin(); it != list.end();)
        {
            cFixture& f = **it;
            // The human manager's unplayed friendlies on his league's stage stay.
            bool keep = false;
            if (f.IsFriendly() && !f.IsPlayed() && g_GameCore)
                if (const cUserManager* user = GetCurrentUserManager())
                    if (const cClub* club = user->GetClub())
                        keep = f.GetPnPComp() && f.GetPnPComp()->GetRef() == club->GetLeagueRef();
            if (keep || f.GetStage() != &stage)
            {
                ++it;
                continue;
            }
            m_table[f.GetNumber()] = nullptr;
            it = list.erase(it);
        }
    }
    std::erase_if(m_days, [](const auto& day) { return day->m_fixtures.empty(); });
    return 1;
}

bool cFixSystem::HasClubFixtureOnDate(const RecordRef& club, const cDateTime& date) const
{
    const cFixtureDay* day = GetDay(date);
    return day && day->FindClubFixture(club, RecordRef(), false) != nullptr;
}

int32_t cFixSystem::SaveChunk(cSaveStream& stream)
{
    int32_t result =
        stream.BeginWriteChunk("FIX_SYS_HEAP", kHeapRecordSize, 1, cSaveStream::kChunkCompressed);
    if (result != kSaveOk) return result;
    uint8_t heap[kHeapRecordSize] = {};
    cRecordWriter hw(heap, kHeapRecordSize);
    hw.U32(4, m_flags & 1);
    if ((result = stream.Write(heap, kHeapRecordSize)) != kSaveOk) return result;

    result = stream.BeginWriteChunk("FIX_SYS", kRecordSize, static_cast<uint16_t>(CountFixtures()),
                                    cSaveStream::kChunkCompressed);
    if (result != kSaveOk) return result;
    for (const auto& day : m_days)
        for (const auto& f : day->m_fixtures)
        {
            uint8_t record[kRecordSize] = {};
            std::memcpy(record, f->GetMatchRecord().GetBytes(), cMatchRecord::kSize);
            cRecordWriter w(record, kRecordSize);
            const RecordRef stage = f->GetStageRef();
            w.U32(552, uint32_t(stage.index) | uint32_t(stage.kind & 0xFF) << 24);
            w.U32(556, day->GetMinutes());
            w.U16(560, static_cast<uint16_t>(f->GetKickOffMinute()));
            w.U32(564,
                  f->GetNumber() | f->GetKickOffHour() << 13 | f->GetLeg() << 18 | f->GetHomeIndex() << 21);
            w.U32(568, f->GetCalendarDay() | f->GetImportance() << 16 | f->GetAwayIndex() << 19 |
                           (f->GetSpareFlag() ? 1u : 0u) << 30 | (f->IsFriendly() ? 1u : 0u) << 31);
            if ((result = stream.Write(record, kRecordSize)) != kSaveOk) return result;
        }
    return kSaveOk;
}

int32_t cFixSystem::LoadChunk(cSaveStream& stream)
{
    Clear();
    int32_t result = stream.BeginReadChunk("FIX_SYS_HEAP");
    if (result != kSaveOk) return result;
    if (std::strncmp(stream.GetLastHeader().tag, "FIX_SYS_HEAP", SaveChunkHeader::kTagSize) != 0 ||
        stream.GetLastHeader().recordSize != kHeapRecordSize || stream.GetLastHeader().recordCount != 1)
        return kSaveErrBadChunk;
    uint8_t heap[kHeapRecordSize] = {};
    if ((result = stream.Read(heap, kHeapRecordSize)) != kSaveOk) return result;
    m_flags = cRecordReader(heap, kHeapRecordSize).U32(4) & 1;

    if ((result = stream.BeginReadChunk("FIX_SYS")) != kSaveOk) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    if (std::strncmp(header.tag, "FIX_SYS", SaveChunkHeader::kTagSize) != 0 ||
        header.recordSize != kRecordSize || header.recordCount >= kTableSize)
        return kSaveErrBadChunk;
    const uint32_t count = header.recordCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t record[kRecordSize];
        if ((result = stream.Read(record, kRecordSize)) != kSaveOk) return result;
        const uint32_t number = cRecordReader(record, kRecordSize).U32(564) & 0x1FFF;
        if (number == 0 || number >= kTableSize || m_table[number]) return kSaveErrBadChunk;
        RestoreFixture(record);
    }
    return kSaveOk;
}

void cFixSystem::RestoreFixture(const uint8_t* record)
{
    cRecordReader r(record, kRecordSize);
    const uint32_t stageWord = r.U32(552);
    const uint32_t dayMinutes = r.U32(556);
    const uint32_t minute = r.U16(560);
    const uint32_t w564 = r.U32(564);
    const uint32_t w568 = r.U32(568);
    cCompStage* stage = g_GameCore ? g_GameCore->compSystem.GetStageNode(stageWord & 0xFFFF) : nullptr;
    const uint32_t hour = (w564 >> 13) & 0x1F;
    // Placed at its kick-off so that the day keeps its kick-off order; an hour past the day stays on the day.
    const uint32_t offset = hour < 24 ? hour * 60 + (minute & 0x1F) : 0;
    cFixture* f = AddFixture(w564 & 0x1FFF, dayMinutes + offset, stage, w564 >> 21, (w568 >> 19) & 0x7FF,
                             (w564 >> 18) & 7);
    if (!f) return;
    f->SetKickOff(hour, minute);
    const uint32_t bucket = w568 & 0xFFFF;
    f->SetCalendarDay(bucket < kCalendarDays ? bucket : 0);
    f->SetImportance((w568 >> 16) & 7);
    f->SetSpareFlag(((w568 >> 30) & 1) != 0);
    f->SetFriendly(((w568 >> 31) & 1) != 0);
    f->GetMatchRecord().SetBytes(record);
}
