/*
 * Holds the matches of the competitions, schedules them, plays them by day, answers queries and
 * saves them. The days in m_days own the fixtures, m_table finds one by number and m_byClub lists
 * the numbers per club, so adding or removing a fixture has to update all three. ScheduleFixture
 * turns a calendar day into a real date, settles a clash and ends in AddFixture, which loading
 * uses too. DailyUpdate holds back the matches of the human club's competition on his match day
 * until PlayRemainingFixtures. Queries by number use the indexes, while those that need date order
 * walk the ascending days.
 */
#include "game/competitions/fix_system.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/match_attendance.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/competitions/player_match_stats.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/int_list.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

cDateTime cFixtureDay::GetDate() const
{
    cDateTime date;
    date.SetMinutes(m_minutes);
    return date;
}

// Finds the first fixture in list order in which either club plays, at home or away. A reference
// that is not a club matches nothing, so callers interested in a single club pass an empty one for
// the other. With includePlayed false, played fixtures are passed over.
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
    // An unsigned sum that simply wraps on overflow; the order of the fixtures within the day
    // makes no difference to it.
    uint32_t sum = 2 * m_minutes;
    for (const auto& f : m_fixtures)
        sum += f->GetChecksum();
    return sum;
}

// Drops the days with their fixtures and empties both indexes in step, so that no pointer in
// m_table outlives its fixture. Number 0 means "no number", hence the search for a free one starts
// at 1.
void cFixSystem::Clear()
{
    m_days.clear();
    m_table.assign(kTableSize, nullptr);
    m_takenBelow = 1;
    m_byClub.clear();
    m_flags = 0;
    NoteChange();
}

// Takes a fresh count whenever fixtures are added, removed or cleared, so a count read earlier no
// longer matches.
void cFixSystem::NoteChange()
{
    // One counter for the process: a count is never handed out twice, whichever system takes it.
    static std::atomic<uint32_t> s_lastChange{0};
    // fetch_add gives the value before the addition, so the + 1 makes the first count 1. Relaxed
    // order is enough, since the count has to be unique but guards no other data.
    m_changes = s_lastChange.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Compares for the exact minute, so the caller has to pass the midnight of the day, as AddFixture
// does.
cFixtureDay* cFixSystem::GetDayByMinutes(uint32_t minutes) const
{
    for (const auto& day : m_days)
        if (day->GetMinutes() == minutes) return day.get();
    return nullptr;
}

cFixtureDay* cFixSystem::GetOrCreateDay(uint32_t minutes)
{
    if (cFixtureDay* day = GetDayByMinutes(minutes)) return day;
    // Inserting in front of the first later day keeps m_days ascending and without repeats, which
    // the binary searches in FindNearestDay and FindNextFixture depend on. With days at 1440 and
    // 4320, a new day at 2880 goes between them.
    const auto at = std::find_if(m_days.begin(), m_days.end(),
                                 [minutes](const auto& day) { return day->GetMinutes() > minutes; });
    return m_days.insert(at, std::make_unique<cFixtureDay>(minutes))->get();
}

cFixture* cFixSystem::GetFixture(const RecordRef& ref) const
{
    // Number 0, a number past the table and a reference of another kind all give null, just as a
    // free number does through its empty slot.
    if (ref.kind != kKindFixture || ref.index == 0 || ref.index >= kTableSize) return nullptr;
    return m_table[ref.index];
}

// The numbers from 1 up to m_takenBelow are known to be taken, so the search can begin there. With
// 1 to 5 taken the mark moves to 6, and freeing 3 pulls it back to 3. A full table gives 0, which
// AddFixture refuses.
uint32_t cFixSystem::FirstFreeNumber() const
{
    for (uint32_t n = m_takenBelow; n < kTableSize; ++n)
        if (!m_table[n])
        {
            m_takenBelow = n;
            return n;
        }
    m_takenBelow = kTableSize;
    return 0;
}

void cFixSystem::FreeNumber(uint32_t number)
{
    m_table[number] = nullptr;
    // Without pulling the mark back, FirstFreeNumber would pass over the freed number.
    if (number != 0 && number < m_takenBelow) m_takenBelow = number;
}

// Enters the fixture's number in the rows of both clubs, growing the index when a club lies past
// its end. The rows stay sorted, which the binary search needs and which gives a club's query the
// same number order as a walk of m_table. A number already in the row is not entered twice.
void cFixSystem::LinkClubs(const cFixture& fixture)
{
    NoteChange();
    for (const uint32_t club : {fixture.GetHomeIndex(), fixture.GetAwayIndex()})
    {
        if (m_byClub.size() <= club) m_byClub.resize(club + 1);
        std::vector<uint16_t>& row = m_byClub[club];
        const auto at = std::lower_bound(row.begin(), row.end(), fixture.GetNumber());
        if (at == row.end() || *at != fixture.GetNumber()) row.insert(at, static_cast<uint16_t>(fixture.GetNumber()));
    }
}

// Needs the fixture alive and with the clubs and number it was linked under, since these lead to
// the row entries. The callers therefore erase it from its day afterwards.
void cFixSystem::UnlinkClubs(const cFixture& fixture)
{
    NoteChange();
    for (const uint32_t club : {fixture.GetHomeIndex(), fixture.GetAwayIndex()})
    {
        if (club >= m_byClub.size()) continue;
        std::vector<uint16_t>& row = m_byClub[club];
        const auto at = std::lower_bound(row.begin(), row.end(), fixture.GetNumber());
        if (at != row.end() && *at == fixture.GetNumber()) row.erase(at);
    }
}

// Null and an empty row differ: null says that the reference is no club, and QueryFixtures then
// walks the whole table, while a club past the end of the index just has no fixtures. The pointer
// leads into m_byClub, so linking another fixture may make it invalid.
const std::vector<uint16_t>* cFixSystem::FixturesOfClub(const RecordRef& club) const
{
    static const std::vector<uint16_t> none;
    if (!club.IsOfKind(kKindClub)) return nullptr;
    return club.index < m_byClub.size() ? &m_byClub[club.index] : &none;
}

// Creates a fixture, puts it in its day and enters it in both indexes; number 0 asks for the
// lowest free one. Gives null and adds nothing when the number is taken or out of range, the stage
// is missing or a club index lies outside 1 to 2047.
cFixture* cFixSystem::AddFixture(uint32_t number, uint32_t kickOffMinutes, cCompStage* stage, uint32_t home,
                                 uint32_t away, uint32_t leg)
{
    if (number == 0) number = FirstFreeNumber();
    if (number == 0 || number >= kTableSize || m_table[number] || !stage) return nullptr;
    // 0x7FF is the largest value that fits the 11 bits SaveChunk gives a club index.
    if (home == 0 || away == 0 || home > 0x7FF || away > 0x7FF) return nullptr;
    // Taking off the remainder leaves the start of the day: a kick-off at 4500 is 180 minutes into
    // the day that starts at 4320.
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
    // The day owns the fixture from here on. The raw pointer kept in the table stays valid when
    // the list grows or is reordered, because the list moves its unique_ptrs and not the fixtures.
    cFixture* placed = list.insert(at, std::move(fixture))->get();
    m_table[number] = placed;
    LinkClubs(*placed);
    return placed;
}

// Looks for the fixture by address, so a pointer that no day holds changes nothing. A day emptied
// here stays in m_days; RemoveStageFixtures is what drops empty days.
void cFixSystem::DeleteFixture(cFixture* fixture)
{
    if (!fixture) return;
    for (auto& day : m_days)
    {
        auto& list = day->m_fixtures;
        const auto at =
            std::find_if(list.begin(), list.end(), [fixture](const auto& f) { return f.get() == fixture; });
        if (at == list.end()) continue;
        // Both indexes are cleared before the erase destroys the fixture. The slot has to point to
        // this very fixture, or the number of another one would be freed.
        if (fixture->GetNumber() < kTableSize && m_table[fixture->GetNumber()] == fixture)
        {
            FreeNumber(fixture->GetNumber());
            UnlinkClubs(*fixture);
        }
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
    // The days ascend, so the first hit lies on the earliest day the club plays in this stage,
    // whether played or not.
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
        // Bit 0 counts as set because number 0 is reserved. With numbers 1 and 3 taken, the first
        // word is binary 1011 and adds 11 to the sum.
        for (uint32_t b = 0; b < 32 && word * 32 + b < kTableSize; ++b)
            if (word * 32 + b == 0 || m_table[word * 32 + b]) bits |= 1u << b;
        sum += bits;
    }
    for (const auto& day : m_days)
        sum += day->GetChecksum();
    return sum;
}

// Deletes the stage's fixtures, played ones included, then drops the days left empty. The result
// is 1 even when there was nothing to remove.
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
            // Without a game, a current user or a club of his, keep stays false and the friendly
            // goes with its stage.
            if (f.IsFriendly() && !f.IsPlayed() && g_GameCore)
                if (const cUserManager* user = GetCurrentUserManager())
                    if (const cClub* club = user->GetClub())
                        keep = f.GetPnPComp() && f.GetPnPComp()->GetRef() == club->GetLeagueRef();
            if (keep || f.GetStage() != &stage)
            {
                ++it;
                continue;
            }
            // Both calls read the fixture, so they come before the erase that destroys it. The
            // erase makes the iterator invalid, and its result is the next position to look at.
            FreeNumber(f.GetNumber());
            UnlinkClubs(f);
            it = list.erase(it);
        }
    }
    // Empty days go in a step of their own, since erasing them inside the loop over m_days would
    // invalidate that loop.
    std::erase_if(m_days, [](const auto& day) { return day->m_fixtures.empty(); });
    return 1;
}

bool cFixSystem::HasClubFixtureOnDate(const RecordRef& club, const cDateTime& date) const
{
    const cFixtureDay* day = GetDay(date);
    // Played fixtures are passed over, so a club whose match of that day is finished counts as
    // having none.
    return day && day->FindClubFixture(club, RecordRef(), false) != nullptr;
}

// Writes two chunks in the order LoadChunk reads them: one heap record with bit 0 of the flags,
// then one record per fixture. The fixtures go out by day and in list order within the day, which
// RestoreFixture relies on. The first failing write ends the save with its result.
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
            // The match record sits at the front of the buffer, so RestoreFixture can pass the
            // buffer's start straight to SetBytes.
            std::memcpy(record, f->GetMatchRecord().GetBytes(), cMatchRecord::kSize);
            cRecordWriter w(record, kRecordSize);
            const RecordRef stage = f->GetStageRef();
            w.U32(552, uint32_t(stage.index) | uint32_t(stage.kind & 0xFF) << 24);
            w.U32(556, day->GetMinutes());
            w.U16(560, static_cast<uint16_t>(f->GetKickOffMinute()));
            // Number in bits 0 to 12, hour in 13 to 17, leg in 18 to 20, home club in 21 to 31.
            // Number 5, hour 15, leg 1 and home club 2 give 5 + 122880 + 262144 + 4194304 =
            // 4579333. RestoreFixture has to use the same shifts.
            w.U32(564,
                  f->GetNumber() | f->GetKickOffHour() << 13 | f->GetLeg() << 18 | f->GetHomeIndex() << 21);
            // Calendar day in bits 0 to 15, importance in 16 to 18, away club in 19 to 29, then
            // the two flags. The values go in unmasked, so each has to fit its bits.
            w.U32(568, f->GetCalendarDay() | f->GetImportance() << 16 | f->GetAwayIndex() << 19 |
                           (f->GetSpareFlag() ? 1u : 0u) << 30 | (f->IsFriendly() ? 1u : 0u) << 31);
            if ((result = stream.Write(record, kRecordSize)) != kSaveOk) return result;
        }
    return kSaveOk;
}

// Replaces the fixtures with those of the stream. The old ones are gone from the first line on,
// and an error part of the way leaves those restored so far in place.
int32_t cFixSystem::LoadChunk(cSaveStream& stream)
{
    Clear();
    int32_t result = stream.BeginReadChunk("FIX_SYS_HEAP");
    if (result != kSaveOk) return result;
    // Tag, record size and count have to be what SaveChunk writes; a chunk that differs is refused
    // before its data is read.
    if (std::strncmp(stream.GetLastHeader().tag, "FIX_SYS_HEAP", SaveChunkHeader::kTagSize) != 0 ||
        stream.GetLastHeader().recordSize != kHeapRecordSize || stream.GetLastHeader().recordCount != 1)
        return kSaveErrBadChunk;
    uint8_t heap[kHeapRecordSize] = {};
    if ((result = stream.Read(heap, kHeapRecordSize)) != kSaveOk) return result;
    m_flags = cRecordReader(heap, kHeapRecordSize).U32(4) & 1;

    if ((result = stream.BeginReadChunk("FIX_SYS")) != kSaveOk) return result;
    const SaveChunkHeader& header = stream.GetLastHeader();
    // Number 0 is reserved, so at most kTableSize - 1 fixtures can exist, and a count of
    // kTableSize or more cannot be right.
    if (std::strncmp(header.tag, "FIX_SYS", SaveChunkHeader::kTagSize) != 0 ||
        header.recordSize != kRecordSize || header.recordCount >= kTableSize)
        return kSaveErrBadChunk;
    const uint32_t count = header.recordCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t record[kRecordSize];
        if ((result = stream.Read(record, kRecordSize)) != kSaveOk) return result;
        const uint32_t number = cRecordReader(record, kRecordSize).U32(564) & 0x1FFF;
        // Checked before the restore, because AddFixture would answer number 0 with a free number
        // and RestoreFixture would drop a repeated one without an error.
        if (number == 0 || number >= kTableSize || m_table[number]) return kSaveErrBadChunk;
        RestoreFixture(record);
    }
    return kSaveOk;
}

// Rebuilds one fixture: AddFixture creates and indexes it, and the remaining fields are set on it
// afterwards. The stage is looked up in the competition system, so the stages have to be there
// before the fixtures load. A record whose stage is not found, or with a club index of 0, is left
// out while the load goes on.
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
    // The records come in list order, so the day keeps it only with each one last: AddFixture puts a
    // fixture in front of those of the same kick-off, which would turn the day's order round at every load.
    auto& list = GetDayByMinutes(f->GetDayMinutes())->m_fixtures;
    const auto at = std::find_if(list.begin(), list.end(), [f](const auto& p) { return p.get() == f; });
    // Moves the new fixture to the end and the ones behind it one place forward: if C was placed
    // as A, C, B, the list becomes A, B, C.
    std::rotate(at, at + 1, list.end());
    // Set again because the time used for placing can differ from the saved one: an hour of 24 or
    // more was placed at the start of its day.
    f->SetKickOff(hour, minute);
    const uint32_t bucket = w568 & 0xFFFF;
    // A value outside the calendar becomes 0 and gets no competition day. For one inside, the
    // competition day is looked up again from the calendar day and the stage, as the record holds
    // no pointer.
    f->SetCalendarDay(bucket < kCalendarDays ? bucket : 0);
    if (bucket < kCalendarDays)
        f->SetCompDay(Game().compSystem.GetCalendar().FindStageDay(static_cast<int32_t>(bucket), f->GetStageRef()));
    f->SetImportance((w568 >> 16) & 7);
    f->SetSpareFlag(((w568 >> 30) & 1) != 0);
    f->SetFriendly(((w568 >> 31) & 1) != 0);
    f->GetMatchRecord().SetBytes(record);
}

// --- Scheduling and the daily pass

bool cFixtureDay::HasComp(const RecordRef& definition) const
{
    for (const auto& f : m_fixtures)
        if (const cPnPComp* comp = f->GetPnPComp(); comp && comp->GetRef() == definition) return true;
    return false;
}

namespace
{
// Null without a game, a current user or a club of his; the callers then carry on as if there were
// no human match to announce or hold back.
const cClub* HumanClub()
{
    const cUserManager* user = g_GameCore ? GetCurrentUserManager() : nullptr;
    return user ? user->GetClub() : nullptr;
}

// Fixtures without a competition share the empty reference, so two of them compare as being in the
// same competition.
RecordRef CompOf(const cFixture& f)
{
    const cPnPComp* comp = f.GetPnPComp();
    return comp ? comp->GetRef() : RecordRef();
}

// What the crowd computation calls the match.
int32_t CrowdKindOf(const cFixture& f)
{
    // The order of the tests decides. A friendly stays one in whatever stage it sits, and a
    // European match in a knock-out round counts as a cup match unless it is a league fixture,
    // because the round type is asked before IsEuropean.
    if (f.IsFriendly()) return kCrowdFriendly;
    if (f.IsLeagueFixture()) return kCrowdLeague;
    const cCompStage* stage = f.GetStage();
    if (stage && stage->GetRoundType() != cCompStage::kRoundLeague) return kCrowdCup;
    if (f.IsEuropean()) return kCrowdEuropean;
    return kCrowdLeague;
}
} // namespace

// Plays the day's unplayed fixtures except those in the competition of the human club's own
// unplayed match, which wait for PlayRemainingFixtures. If he has no such match, the whole day is
// played. His own match is not played here: it gets its attendance and a message.
int32_t cFixtureDay::PlayFixtures()
{
    const cClub* human = HumanClub();
    cFixture* own = human ? FindClubFixture(human->GetRef(), RecordRef(), false) : nullptr;
    const RecordRef ownComp = own ? CompOf(*own) : RecordRef();
    const uint32_t ownNumber = own ? own->GetNumber() : 0;

    // By number: playing may schedule or move fixtures, and the list must not be walked while it changes.
    std::vector<uint32_t> numbers;
    for (const auto& f : m_fixtures)
        if (!f->IsPlayed() && (!own || CompOf(*f) != ownComp)) numbers.push_back(f->GetNumber());
    cFixSystem& system = Game().compSystem.GetFixSystem();
    // Looking each number up afresh passes over a fixture that an earlier match of the loop has
    // removed, moved to another day or had played.
    for (const uint32_t number : numbers)
        if (cFixture* f = system.GetFixture(RecordRef(number, kKindFixture));
            f && f->GetDayMinutes() == m_minutes && !f->IsPlayed())
            f->Play();

    // Playing may have moved or dropped his fixture: look it up again by its number.
    own = own ? system.GetFixture(RecordRef(ownNumber, kKindFixture)) : nullptr;
    if (own && own->GetDayMinutes() == m_minutes)
    {
        const cCompStage* stage = own->GetStage();
        if (cClub* home = own->GetHomeClub())
            home->ComputeMatchAttendance(own->GetAwayClubRef(), own->GetImportance(), CrowdKindOf(*own),
                                         stage ? stage->GetAttendanceFactor() : 1.0f, own->GetVenue().index,
                                         true, false);
        // The match-day message waits in the inbox's reserved last slot when that is free; its generator reads
        // the fixture from its argument.
        if (cMessage* message = Game().informer.PostMessage(kMsgMatchDay, own->GetRef(), own->GetRef()))
            Game().informer.MoveToLastSlot(message);
    }
    return 0;
}

// Turns a template day into a date of the running season by moving its year as far as the official
// start lies from the template's start. With a template from 2000, an official start in 2008 and a
// day in 2001, the year is 2008 + 2001 - 2000 = 2009, so the part after New Year stays one year
// later.
cDateTime cFixSystem::RealDateOf(const cCompDay& day, const cCompStage& stage)
{
    cDateTime date;
    date.SetMinutes(day.time);
    const int year = stage.GetOfficialStartYear() + date.GetYear() - stage.GetTemplateStart().GetYear();
    // A fixed date keeps its day, month and time; for the other days MoveToYear settles the date
    // within the new year.
    if (day.Has(cCompDay::kFixedDate))
    {
        // 29 February of a template year falls on the 28th in a common year.
        const int dayOfMonth = std::min(date.GetDay(), DaysInMonth(date.GetMonth(), year));
        date.Set(year, date.GetMonth(), dayOfMonth, date.GetHour(), date.GetMinute());
    }
    else
        date.MoveToYear(year);
    return date;
}

// Places a match on a calendar day. If either club already has an unplayed fixture on that date,
// one of the two matches is moved by calling this method again, which can set off a chain of
// moves. Gives null when the match finds no place, for instance without a day to go to or a free
// number.
cFixture* cFixSystem::ScheduleFixture(const RecordRef& fixture, const cCompDay* day, cCompStage* stage,
                                      const RecordRef& home, const RecordRef& away, uint32_t leg)
{
    // The count is shared by the whole chain of calls, and its limit ends a search in which
    // fixtures keep pushing one another on. It goes back to 0 when a fixture is placed or the
    // limit is passed.
    if (++m_attempts > 100)
    {
        m_attempts = 0;
        return nullptr;
    }
    if (!home.IsOfKind(kKindClub) || !away.IsOfKind(kKindClub) || !day || !stage) return nullptr;
    const cDateTime date = RealDateOf(*day, *stage);
    const bool fixed = day->Has(cCompDay::kFixedDate);

    if (const cFixtureDay* existing = GetDay(date))
        if (cFixture* clash = existing->FindClubFixture(home, away, false))
        {
            // Neither of two fixed dates can give way, so the new fixture is refused.
            if (fixed && clash->IsOnFixedDate()) return nullptr;
            cCompStage* clashStage = clash->GetStage();
            const uint32_t clashPriority = clashStage ? clashStage->GetPriority() : 50;
            // A clash on a fixed date stays, and one without gives way to a new fixture that has
            // one. If neither is fixed, the higher priority value keeps the day, and a tie goes to
            // the new fixture. For a stage of priority 40, a clash of 30 or 40 moves and one of 60
            // stays; a clash without a stage counts as 50.
            const bool moveClash = !clash->IsOnFixedDate() && (fixed || clashPriority <= stage->GetPriority());
            if (!moveClash)
            {
                const cCompDay* to = stage->FindRescheduleDay(*day, home, away);
                // The fixture reference is passed on, so the match keeps the number it asked for.
                // A null day ends the chain at the check near the top.
                return ScheduleFixture(fixture, to, stage, home, away, leg);
            }
            const cCompDay* to = clashStage && clash->GetCompDay()
                                     ? clashStage->FindRescheduleDay(*clash->GetCompDay(), home, away)
                                     : nullptr;
            // Copied out because DeleteFixture destroys the clash, and these values are needed to
            // schedule it again.
            const RecordRef clashHome = clash->GetHomeClubRef();
            const RecordRef clashAway = clash->GetAwayClubRef();
            const uint32_t clashLeg = clash->GetLeg();
            DeleteFixture(clash);
            // A moved fixture takes a fresh number; one that finds no day is dropped.
            ScheduleFixture(RecordRef(), to, clashStage, clashHome, clashAway, clashLeg);
        }

    uint32_t number = 0;
    // A fixture reference asks for its own number, which AddFixture refuses if it is taken. Any
    // other reference leaves 0, for a free number; a fixture reference with index 0 is turned
    // away, since AddFixture could not tell it from that.
    if (fixture.IsOfKind(kKindFixture))
    {
        number = fixture.index;
        if (number == 0) return nullptr;
    }
    cFixture* placed = AddFixture(number, date.GetMinutes(), stage, home.index, away.index, leg);
    if (!placed) return nullptr;
    // Kept on the fixture because a later clash starts from this day when it looks for another
    // one.
    placed->SetCompDay(day);
    m_attempts = 0;
    return placed;
}

// Announces the human club's match of tomorrow, then plays today's fixtures. The flag is tested
// and set around the message so that it is not posted again while the flag stands; a friendly is
// not announced and leaves the flag as it is.
int32_t cFixSystem::DailyUpdate(const cDateTime& today)
{
    cDateTime tomorrow = today;
    tomorrow.NextDay();
    if (const cClub* human = HumanClub(); human && !IsEveMessagePosted())
        if (const cFixtureDay* day = GetDay(tomorrow))
            if (const cFixture* f = day->FindClubFixture(human->GetRef(), RecordRef(), false);
                f && !f->IsFriendly())
            {
                Game().informer.PostMessage(kMsgMatchEve, RecordRef(human->GetRef().index, kKindClubBoard),
                                            f->GetOpponentRef(human->GetRef()));
                SetEveMessagePosted(true);
            }
    cFixtureDay* day = GetDay(today);
    return day ? day->PlayFixtures() : 0;
}

// Second half of the match day: plays the fixtures of the human club's competition that
// PlayFixtures held back. His own fixture shows which competition that is, and it is looked up
// with played ones included because it may be over by now. Matches of his club are left out, and
// the result is 1 in every case.
int32_t cFixSystem::PlayRemainingFixtures(const cDateTime& today)
{
    const cFixtureDay* day = GetDay(today);
    const cClub* human = HumanClub();
    if (!day || !human) return 1;
    const cFixture* own = day->FindClubFixture(human->GetRef(), RecordRef(), true);
    if (!own) return 1;
    const RecordRef comp = CompOf(*own);
    std::vector<uint32_t> numbers;
    for (const auto& f : day->m_fixtures)
        if (CompOf(*f) == comp && !f->HasClub(human->GetRef().index)) numbers.push_back(f->GetNumber());
    // Goes by number for the same reason as PlayFixtures: Play may change the day's list.
    for (const uint32_t number : numbers)
        if (cFixture* f = GetFixture(RecordRef(number, kKindFixture)); f && !f->IsPlayed()) f->Play();
    return 1;
}

void cFixSystem::ReportFixtures(const RecordRef& stageRef) const
{
    const cCompStage* stage = g_GameCore ? Game().compSystem.GetStageNode(stageRef.index) : nullptr;
    // Writes for one particular stage index, and not if that stage is European; for other
    // references nothing reaches the log.
    if (!stage || stage->IsEuropean() || stage->GetId().index != 8847) return;
    cCompSystem& comps = Game().compSystem;
    const auto clubName = [](const cClub* club) { return club ? club->GetName() : ""; };
    // snprintf cuts a longer text to this size and still ends it with a null, so long names are
    // shortened in the log.
    char line[256];
    comps.Log(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\n");
    comps.Log(">>>>\n");
    const cPnPComp* comp = stage->GetPnPComp();
    std::snprintf(line, sizeof line, ">>>> Reporting on [%s[%d]] Fixtures\n", comp ? comp->GetName() : "",
                  static_cast<int>(stage->GetId().index));
    comps.Log(line);
    comps.Log(">>>>\n");
    for (const auto& day : m_days)
    {
        const cDateTime date = day->GetDate();
        std::snprintf(line, sizeof line, ">>>> Date %d-%d-%d\n", date.GetDay(), date.GetMonth(), date.GetYear());
        comps.Log(line);
        for (const auto& f : day->m_fixtures)
            if (f->GetStage() == stage)
            {
                std::snprintf(line, sizeof line, "--> Fixture --> [%s] v [%s]\n", clubName(f->GetHomeClub()),
                              clubName(f->GetAwayClub()));
                comps.Log(line);
            }
    }
}

// Gathers what a fixture's match record holds on a player and a club. False means that there is no
// such fixture; a player outside the lineup still gives true, with minutes, goals and rating left
// at their defaults.
bool cFixSystem::GetPlayerFacts(const RecordRef& fixtureRef, const RecordRef& playerRef, const RecordRef& club,
                                PlayerFixtureFacts& out) const
{
    out = PlayerFixtureFacts();
    const cFixture* f = GetFixture(fixtureRef);
    if (!f) return false;
    const cMatchRecord& record = f->GetMatchRecord();
    out.played = f->IsPlayed();
    out.clubTookPart = club.IsOfKind(kKindClub) && f->HasClub(club.index);
    if (out.clubTookPart)
    {
        // Side 0 is the home team and 1 the away team. The loop below stops at the smaller of the
        // two sizes, so neither the output nor the lineup is overrun.
        const int32_t side = club.index == f->GetHomeIndex() ? 0 : 1;
        for (int32_t i = 0; i < PlayerFixtureFacts::kSideEntries && i < cMatchRecord::kLineupSize; ++i)
            out.side[i] = record.GetLineupPlayer(side, i);
    }
    int32_t side = 0, index = 0;
    out.inLineup = playerRef.IsOfKind(kKindPlayer) && record.FindLineupEntry(playerRef, side, index);
    if (!out.inLineup) return true;
    out.minutes = record.GetLineupEntry(side, index).minutes;
    const cPlayer* player = playerRef.GetPlayer();
    // Position 0 stands in when the player cannot be found, so the goals and the rating are still
    // worked out.
    const int32_t position = player ? static_cast<int32_t>(player->GetPosition()) : 0;
    const cMatchStatsLibrary& library = Game().matchStats;
    out.goals = static_cast<uint32_t>(record.GetEntryStat(library, side, index, 2, position));
    out.rating = record.GetEntryRating(library, side, index, position);
    return true;
}

// --- Queries

namespace
{
bool IsCompetitionDefinition(const RecordRef& ref)
{
    return ref.IsOfKind(kKindLeague) || ref.IsOfKind(kKindCup);
}

// Goes through the stage's competition reference, where CompOf asks the fixture for its
// competition object. Both give an empty reference when there is none.
RecordRef DefinitionOf(const cFixture& f)
{
    const cCompStage* stage = f.GetStage();
    return stage ? stage->GetCompRef() : RecordRef();
}

uint32_t RoundTypeOf(const cFixture& f)
{
    const cCompStage* stage = f.GetStage();
    return stage ? stage->GetRoundType() : 0;
}

bool PassesEuropean(const cFixture& f, int32_t filter)
{
    switch (filter)
    {
    case kAnyFixture:
        return true;
    case kNotEuropean:
        return !f.IsEuropean();
    case kOnlyEuropean:
        return f.IsEuropean();
    // An unknown value lets nothing through, whereas PassesHomeAway lets everything through for a
    // value it does not know.
    default:
        return false;
    }
}

bool PassesHomeAway(const cFixture& f, const RecordRef& club, int32_t filter)
{
    // Home and away have a meaning only in relation to a club, so without one these two filters
    // reject every fixture.
    if (filter == kAtHome) return club.IsOfKind(kKindClub) && f.GetHomeIndex() == club.index;
    if (filter == kAway) return club.IsOfKind(kKindClub) && f.GetAwayIndex() == club.index;
    return true;
}

// A stage reference (kind 63) names the fixture's stage, a definition one its competition; empty: any.
bool InCompetition(const cFixture& f, const RecordRef& competition)
{
    if (competition.IsOfKind(kKindCompStage)) return f.GetStageRef() == competition;
    if (IsCompetitionDefinition(competition)) return DefinitionOf(f) == competition;
    return true;
}

cDateTime Now()
{
    return g_GameCore ? g_GameCore->clock.GetDate() : cDateTime();
}
} // namespace

int CompareFixtureRefsByDate(const void* a, const void* b)
{
    const RecordRef& ra = *static_cast<const RecordRef*>(a);
    const RecordRef& rb = *static_cast<const RecordRef*>(b);
    const bool fa = ra.kind == kKindFixture;
    const bool fb = rb.kind == kKindFixture;
    // Two references that are not fixtures are equal: answering 1 both ways breaks any sort.
    if (!fa || !fb) return fa == fb ? 0 : (fa ? 1 : -1);
    const cFixSystem* system = g_GameCore ? &g_GameCore->compSystem.GetFixSystem() : nullptr;
    const cFixture* x = system ? system->GetFixture(ra) : nullptr;
    const cFixture* y = system ? system->GetFixture(rb) : nullptr;
    const uint32_t mx = x ? x->GetKickOffMinutes() : 0;
    const uint32_t my = y ? y->GetKickOffMinutes() : 0;
    // Compared and not subtracted, because the difference of two unsigned minutes would wrap when
    // the first is the smaller.
    return mx > my ? 1 : (mx < my ? -1 : 0);
}

void SortFixtureRefsByDate(RecordRefList& list)
{
    // A reference that is not a fixture goes before every fixture and ties with its own kind; a missing
    // fixture reads minute 0: the comparison's order, which a stable sort of the keys keeps for equal ones.
    const cFixSystem* system = g_GameCore ? &g_GameCore->compSystem.GetFixSystem() : nullptr;
    std::vector<std::pair<uint64_t, RecordRef>> keyed;
    keyed.reserve(static_cast<size_t>(list.GetLength()));
    for (int32_t i = 0; i < list.GetLength(); ++i)
    {
        const RecordRef ref = list.Get(i);
        uint64_t key = 0;
        if (ref.kind == kKindFixture)
        {
            const cFixture* fixture = system ? system->GetFixture(ref) : nullptr;
            // Bit 32 lifts fixtures above the other references, whose key is 0, and the low 32
            // bits hold the kick-off: minute 1500 gives 4294968796, a missing fixture 4294967296.
            // The kick-off is looked up once per entry here and not again during the sort.
            key = uint64_t{1} << 32 | (fixture ? fixture->GetKickOffMinutes() : 0u);
        }
        keyed.emplace_back(key, ref);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The sorted references overwrite the list's entries in place, so its length stays as it was.
    RecordRef* entries = list.GetEntries();
    for (size_t i = 0; i < keyed.size(); ++i)
        entries[i] = keyed[i].second;
}

bool cFixtureDay::HasCompFixture(const RecordRef& definition, uint32_t roundType) const
{
    // Round type 0 accepts every round, which means that fixtures whose own round type reads 0
    // cannot be asked for separately.
    for (const auto& f : m_fixtures)
        if (DefinitionOf(*f) == definition && (roundType == 0 || RoundTypeOf(*f) == roundType)) return true;
    return false;
}

int32_t cFixtureDay::ListCompFixtures(const RecordRef& definition, std::vector<cFixture*>& out) const
{
    // Returns before the clear, so with an unset definition the caller's old entries stay in out.
    if (!definition.IsSet()) return 0;
    out.clear();
    // The list stops at 250 fixtures; further ones of the day are left out.
    for (const auto& f : m_fixtures)
        if (out.size() < 250 && f->GetPnPComp() && f->GetPnPComp()->GetRef() == definition)
            out.push_back(f.get());
    return static_cast<int32_t>(out.size());
}

cFixtureDay* cFixSystem::FindNearestDay(const cDateTime& date) const
{
    // The days ascend without repeats, so the nearest is the first at or after the date or the one before it,
    // the earlier on a tie.
    const uint32_t minutes = date.GetDateMinutes();
    const auto after = std::lower_bound(m_days.begin(), m_days.end(), minutes,
                                        [](const auto& day, uint32_t m) { return day->GetMinutes() < m; });
    // Without a day before the date the first day is nearest, or null if there are no days at all.
    // Past this line a previous day exists, so std::prev is valid.
    if (after == m_days.begin()) return after == m_days.end() ? nullptr : after->get();
    const auto before = std::prev(after);
    // With days at 14400 and 20160, a date at 17280 lies 2880 from both and gets the earlier; at
    // 18720 it is 4320 against 1440 and gets the later. Neither subtraction can wrap, as the day
    // before is smaller than the date and the one after is not.
    if (after == m_days.end() || minutes - (*before)->GetMinutes() <= (*after)->GetMinutes() - minutes)
        return before->get();
    return after->get();
}

cFixture* cFixSystem::GetFirstFixtureNode(const cDateTime& date) const
{
    const cFixtureDay* day = GetDay(date);
    // The empty check is needed because DeleteFixture can leave a day without fixtures.
    return day && !day->m_fixtures.empty() ? day->m_fixtures.front().get() : nullptr;
}

cFixture* cFixSystem::FindClubFixtureOnDate(const cDateTime& date, const RecordRef& a,
                                            const RecordRef& b) const
{
    const cFixtureDay* day = GetDay(date);
    return day ? day->FindClubFixture(a, b, false) : nullptr;
}

cFixture* cFixSystem::FindClubFixtureTomorrow(const RecordRef& club, const RecordRef& definition) const
{
    if (!club.IsOfKind(kKindClub)) return nullptr;
    cDateTime tomorrow = Now();
    tomorrow.ClearTime();
    tomorrow.NextDay();
    const cFixtureDay* day = GetDay(tomorrow);
    if (!day) return nullptr;
    // The definition is compared directly, so an empty one does not mean "any" as it does in
    // InCompetition. Played fixtures count too.
    for (const auto& f : day->m_fixtures)
        if (f->HasClub(club.index) && DefinitionOf(*f) == definition) return f.get();
    return nullptr;
}

cFixture* cFixSystem::FindNextFixture(const RecordRef& club, const RecordRef& competition, int32_t european,
                                      int32_t homeAway) const
{
    // With kNotEuropean the competition has to be a stage reference: a league or cup reference
    // leaves stage null, and the search ends without an answer.
    if (european == kNotEuropean)
    {
        // Only for a competition in play.
        const cCompStage* stage = competition.IsOfKind(kKindCompStage) && g_GameCore
                                      ? g_GameCore->compSystem.GetStageNode(competition.index)
                                      : nullptr;
        const cPnPComp* comp = stage ? stage->GetPnPComp() : nullptr;
        if (!comp || !(comp->GetFlags() & 1)) return nullptr;
    }
    // The nearest day can lie before today, in which case an unplayed fixture on it can still be
    // the answer.
    const cFixtureDay* start = FindNearestDay(Now());
    const std::vector<uint16_t>* own = FixturesOfClub(club);
    if (!start || !own) return nullptr;
    // Only the days from the start that hold an unplayed fixture of the club can answer: they are read off the
    // club's own fixtures (each sits on the day of its date), not found by asking every day of the calendar.
    // Each is then asked as a walk of the days would, so a day with two of his fixtures gives its first.
    std::vector<uint32_t> days;
    days.reserve(own->size());
    for (const uint16_t number : *own)
    {
        const cFixture* f = m_table[number];
        if (f && !f->IsPlayed() && f->GetDayMinutes() >= start->GetMinutes()) days.push_back(f->GetDayMinutes());
    }
    // The club's row is in number order, not date order, so the days are sorted before the first
    // match can be taken for the next one.
    std::sort(days.begin(), days.end());
    auto it = m_days.begin();
    for (size_t k = 0; k < days.size(); ++k)
    {
        if (k > 0 && days[k] == days[k - 1]) continue;
        // Both lists ascend, so the search can go on from the day found last and not from the
        // beginning.
        it = std::lower_bound(it, m_days.end(), days[k],
                              [](const auto& day, uint32_t m) { return day->GetMinutes() < m; });
        if (it == m_days.end()) break;
        if ((*it)->GetMinutes() != days[k]) continue;
        cFixture* f = (*it)->FindClubFixture(club, RecordRef(), false);
        if (f && InCompetition(*f, competition) && PassesEuropean(*f, european) &&
            PassesHomeAway(*f, club, homeAway))
            return f;
    }
    return nullptr;
}

// Walks back from the day nearest to now, that day included. The club's first fixture of each day
// is asked, played or not; if it fails a filter, the walk goes on to the day before.
cFixture* cFixSystem::FindPreviousFixture(const RecordRef& club, const RecordRef& competition,
                                          int32_t european) const
{
    const cFixtureDay* start = FindNearestDay(Now());
    if (!start) return nullptr;
    auto it =
        std::find_if(m_days.rbegin(), m_days.rend(), [start](const auto& d) { return d.get() == start; });
    for (; it != m_days.rend(); ++it)
    {
        cFixture* f = (*it)->FindClubFixture(club, RecordRef(), true);
        if (f && InCompetition(*f, competition) && PassesEuropean(*f, european)) return f;
    }
    return nullptr;
}

bool cFixSystem::Matches(const cFixture& f, const FixtureFilter& q) const
{
    if (q.club.IsOfKind(kKindClub) && !f.HasClub(q.club.index)) return false;
    if (!InCompetition(f, q.competition)) return false;
    // When both flags are set unplayedOnly wins and playedOnly is not looked at.
    if (q.unplayedOnly ? f.IsPlayed() : (q.playedOnly && !f.IsPlayed())) return false;
    // The kick-off is worked out from the calendar date, so only a bounded query asks for it.
    if (q.from != 0 || q.to != 0)
    {
        const uint32_t kickOff = f.GetKickOffMinutes();
        // Both bounds are inclusive and 0 leaves that end open: with from 1000 and to 2000,
        // kick-offs at 1000 and 2000 pass while 2001 fails.
        if ((q.from != 0 && kickOff < q.from) || (q.to != 0 && kickOff > q.to)) return false;
    }
    if (!PassesEuropean(f, q.european) || !PassesHomeAway(f, q.club, q.homeAway)) return false;
    // Legs count from 0, so "any leg" needs a value of its own, which is -1.
    if (q.leg != -1 && static_cast<uint32_t>(q.leg) != f.GetLeg()) return false;
    if ((q.friendly == kNoFriendlies && f.IsFriendly()) || (q.friendly == kOnlyFriendlies && !f.IsFriendly()))
        return false;
    return q.roundType == 0 || RoundTypeOf(f) == q.roundType;
}

// Lists the fixtures that pass the filter, or just counts them when list is null. The order is by
// number, so callers that need dates sort the result with SortFixtureRefsByDate.
int32_t cFixSystem::QueryFixtures(RecordRefList* list, const FixtureFilter& filter) const
{
    // A club's query walks its own row; any other walks the whole number table. Both in number order.
    const std::vector<uint16_t>* row = FixturesOfClub(filter.club);
    const auto forEachMatch = [&](auto visit)
    {
        if (row)
        {
            for (const uint16_t number : *row)
                if (const cFixture* f = m_table[number]; f && Matches(*f, filter)) visit(*f);
            return;
        }
        for (const cFixture* f : m_table)
            if (f && Matches(*f, filter)) visit(*f);
    };
    if (!list)
    {
        int32_t count = 0;
        forEachMatch([&](const cFixture&) { ++count; });
        return count;
    }
    // One walk: the list is made ready for the number found, then filled in the walk's order.
    std::vector<RecordRef> found;
    forEachMatch([&](const cFixture& f) { found.push_back(f.GetRef()); });
    const int32_t count = static_cast<int32_t>(found.size());
    list->Allocate(std::max(count, 1));
    for (const RecordRef& ref : found)
        list->Append(ref);
    return count;
}

cFixture* cFixSystem::FindFirstCompFixture(const RecordRef& definition, bool includeFriendlies) const
{
    // Walks the days and not the number table, so the first hit lies on the competition's earliest
    // day.
    for (const auto& day : m_days)
        for (const auto& f : day->m_fixtures)
            if (DefinitionOf(*f) == definition && (includeFriendlies || !f->IsFriendly())) return f.get();
    return nullptr;
}

// The answer 0 covers both an unset league and one without fixtures. Friendlies are left out, so
// one held on the league's stage does not pass for its opening match.
uint32_t cFixSystem::GetFirstLeagueKickOff(const RecordRef& league) const
{
    const cFixture* f = league.IsSet() ? FindFirstCompFixture(league, false) : nullptr;
    return f ? f->GetKickOffMinutes() : 0;
}

int32_t cFixSystem::ListCompFixtures(const RecordRef& definition, RecordRefList& list,
                                     uint32_t roundType) const
{
    // A reference that is neither league nor cup gives 0 and leaves the list untouched.
    if (!IsCompetitionDefinition(definition)) return 0;
    FixtureFilter filter;
    filter.competition = definition;
    filter.roundType = roundType;
    QueryFixtures(&list, filter);
    return list.GetLength();
}

int32_t cFixSystem::ListCompFixturesOfWeek(const RecordRef& definition, RecordRefList& list,
                                           int32_t week) const
{
    if (!IsCompetitionDefinition(definition)) return 0;
    std::vector<RecordRef> found;
    // The week is not among the things Matches tests, so the number table is walked here directly;
    // the result is in number order.
    for (const cFixture* f : m_table)
        if (f && DefinitionOf(*f) == definition && f->GetCompWeek() == week) found.push_back(f->GetRef());
    list.Allocate(std::max<int32_t>(static_cast<int32_t>(found.size()), 1));
    for (const RecordRef& ref : found)
        list.Append(ref);
    return list.GetLength();
}

// Lists days and not fixtures: the entries are the days' minutes stored raw, ascending, one per
// day however many matches of the competition it holds.
int32_t cFixSystem::ListCompMatchDays(const RecordRef& definition, RecordRefList& list,
                                      uint32_t roundType) const
{
    if (!IsCompetitionDefinition(definition)) return 0;
    std::vector<uint32_t> days;
    for (const auto& day : m_days)
        if (roundType == 0 ? day->HasComp(definition) : day->HasCompFixture(definition, roundType))
            days.push_back(day->GetMinutes());
    list.ReserveRaw(std::max<int32_t>(static_cast<int32_t>(days.size()), 1));
    for (const uint32_t minutes : days)
        list.AppendRaw(minutes);
    return list.GetLength();
}

int32_t cFixSystem::CountClubCompFixtures(const RecordRef& club, const RecordRef& competition) const
{
    FixtureFilter filter;
    filter.club = club;
    filter.competition = competition;
    // The null list asks for the count alone. If club is not a club reference, the fixtures of all
    // clubs in the competition are counted.
    return QueryFixtures(nullptr, filter);
}

int32_t cFixSystem::ListClubFixtures(const RecordRef& club, const RecordRef& competition,
                                     RecordRefList& out) const
{
    FixtureFilter filter;
    filter.club = club;
    filter.competition = competition;
    QueryFixtures(&out, filter);
    // The query gives number order; this puts the fixtures in order of kick-off.
    SortFixtureRefsByDate(out);
    return out.GetLength();
}

int32_t cFixSystem::ListRecentLeagueFixtures(const RecordRef& clubRef, int32_t n, RecordRefList& out) const
{
    // Comes before the checks, so out is prepared even when the answer is 0; a negative n asks for
    // 1 entry.
    out.Allocate(std::max(n, 1));
    const cClub* club = clubRef.IsOfKind(kKindClub) ? clubRef.GetClub() : nullptr;
    if (!club || n <= 0 || !club->GetLeagueRef().IsSet()) return 0;
    FixtureFilter filter;
    filter.club = clubRef;
    filter.competition = club->GetLeagueRef();
    filter.playedOnly = true;
    RecordRefList all;
    QueryFixtures(&all, filter);
    SortFixtureRefsByDate(all);
    // The oldest come first, so the last n are the most recent: with 12 played and n of 5, entries
    // 7 to 11 are copied. With 3 played the start is max(0, -2) = 0 and all 3 are given.
    for (int32_t i = std::max(0, all.GetLength() - n); i < all.GetLength(); ++i)
        out.Append(all.Get(i));
    return out.GetLength();
}

bool cFixSystem::GetClubGoalTotals(const RecordRef& club, int32_t& goalsFor, int32_t& goalsAgainst) const
{
    // Returns before the totals are zeroed, so on false the caller's values stay as they were.
    if (!club.IsOfKind(kKindClub)) return false;
    goalsFor = goalsAgainst = 0;
    // FixturesOfClub gives null just for references that are no club, which the check above has
    // ruled out, so the result can be dereferenced.
    for (const uint16_t number : *FixturesOfClub(club))
        if (const cFixture* f = m_table[number]; f && f->IsPlayed() && f->HasClub(club.index))
        {
            // The opponents are side 1 - own: for an away club own is 1, and its goals against are
            // counted on side 0.
            const int32_t own = f->GetHomeIndex() == club.index ? 0 : 1;
            goalsFor += f->GetMatchRecord().CountTeamEvents(own, cMatchRecord::kGoalsAll);
            goalsAgainst += f->GetMatchRecord().CountTeamEvents(1 - own, cMatchRecord::kGoalsAll);
        }
    return true;
}

// Lists the reschedule days of the stage's competition on which neither club has an unplayed
// fixture, out of at most 100 candidates. The days come back as template days, but the clash test
// uses their date in the clock's year, because fixtures lie on real dates.
int32_t cFixSystem::FindFreeDaysForPair(const cCompStage* stage, std::vector<const cCompDay*>& days,
                                        const RecordRef& a, const RecordRef& b) const
{
    constexpr size_t kMaxDays = 100;
    days.clear();
    if (!stage || !g_GameCore) return 0;
    const cCompCalendar& calendar = g_GameCore->compSystem.GetCalendar();
    const int year = Now().GetYear();
    std::vector<const cCompDay*> listed;
    calendar.ListStageDays(stage->GetCompRef(), cCompDay::kRescheduleSecond, listed, kMaxDays);
    for (const cCompDay* day : listed)
    {
        cDateTime date;
        date.SetMinutes(day->time);
        date.MoveToYear(year);
        if (FindClubFixtureOnDate(date, a, b)) continue;
        days.push_back(day);
    }
    return static_cast<int32_t>(days.size());
}

int32_t cFixSystem::FindFreeDaysForPair(const RecordRef& competition, std::vector<const cCompDay*>& days,
                                        const RecordRef& a, const RecordRef& b) const
{
    // Stays null for a reference that is no stage, league or cup; the overload above then clears
    // days and gives 0.
    const cCompStage* stage = nullptr;
    if (g_GameCore && competition.IsOfKind(kKindCompStage))
        stage = g_GameCore->compSystem.GetStageNode(competition.index);
    else if (g_GameCore && IsCompetitionDefinition(competition))
        stage = g_GameCore->compSystem.GetStageOfComp(competition.index);
    return FindFreeDaysForPair(stage, days, a, b);
}

int32_t cFixSystem::FindFreeDaysForPair(const RecordRef& competition, RecordRefList& days, const RecordRef& a,
                                        const RecordRef& b) const
{
    std::vector<const cCompDay*> found;
    FindFreeDaysForPair(competition, found, a, b);
    // Matches kMaxDays in the first overload, the most days that the search can return.
    days.ReserveRaw(100);
    const int year = Now().GetYear();
    for (const cCompDay* day : found)
    {
        cDateTime date;
        date.SetMinutes(day->time);
        // The same move to the clock's year as in the clash test of the first overload, so the
        // dates handed out are the ones that were tested.
        date.MoveToYear(year);
        days.AppendRaw(date.GetMinutes());
    }
    return days.GetLength();
}

int32_t cFixSystem::ListFixtureDays(const RecordRef& competition, IntList& list, const RecordRef& club) const
{
    list.Reset();
    if (!competition.IsOfKind(kKindLeague) && !competition.IsOfKind(kKindCup)) return 0;
    // Both passes below share this test, the first to count for Allocate and the second to fill,
    // so the size fits exactly. An unset club accepts any fixture of the competition.
    const auto holds = [&](const cFixtureDay& day) {
        for (const auto& fixture : day.GetFixtures())
        {
            const cPnPComp* comp = fixture->GetPnPComp();
            if (comp != nullptr && comp->GetRef() == competition &&
                (!club.IsSet() || fixture->HasClub(club.index)))
                return true;
        }
        return false;
    };
    int32_t count = 0;
    for (const auto& day : m_days)
        count += holds(*day) ? 1 : 0;
    // An Allocate that answers 0 is treated like a competition without days.
    if (count == 0 || list.Allocate(count) == 0) return 0;
    for (const auto& day : m_days)
        if (holds(*day)) list.Append(static_cast<int32_t>(day->GetMinutes()));
    return list.GetLength();
}
