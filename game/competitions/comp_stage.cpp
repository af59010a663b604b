/*
 * Turns a stage record of the competition object file into a live stage, opens and closes it, and
 * saves and restores what changes in play. ReadBinary repacks the file's bits into two rules
 * words, picks the definition and fills both tables; later questions about name, priority or
 * activity go through GetPnPComp, which may answer null. Start and End flip state bits that share
 * a word with the rules, then tell the definition. Calendar days carry template dates, which
 * RealDateOf carries into the season of the official start. ReadRecord needs the rules loaded
 * first, because the save record holds none.
 */
#include "game/competitions/comp_stage.h"

#include <cstdio>
#include <string>

#include "game/clubs/club.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/league_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/save_record.h"

namespace
{
// The record opens with six 32-bit words (bytes 0 to 23) and a zeroed gap up to 32. Each table
// then has 1412 bytes (1444 - 32 and 2856 - 1444), and the check word fills the last four of the
// 2860.
constexpr size_t kThisYearOffset = 32;
constexpr size_t kLastYearOffset = 1444;
constexpr size_t kCheckOffset = 2856;
// Bits of the rules word that Reset keeps: team_amount, round_type and bench_subs.
constexpr uint32_t kKeptRules = 0xFFu << 10 | 0x1Fu << 21 | 0x7u << 26;

const std::string kStars(113, '*');
} // namespace

// Runs of round types map to runs of consecutive texts, so type 7 gives 342 + 7 - 5 = 344 and type
// 15 gives 281 + 15 - 14 = 282. Types 2 to 4 share one text, and 0 or anything above 17 falls back
// to 222.
const char* GetRoundTypeName(uint32_t roundType)
{
    int32_t text = 222;
    if (roundType == 1)
        text = 254;
    else if (roundType >= 2 && roundType <= 4)
        text = 376;
    else if (roundType >= 5 && roundType <= 13)
        text = static_cast<int32_t>(342 + roundType - 5);
    else if (roundType >= 14 && roundType <= 16)
        text = static_cast<int32_t>(281 + roundType - 14);
    else if (roundType == 17)
        text = 378;
    return GetInterfaceText(text);
}

cCompStage::cCompStage()
{
    Reset();
}

cCompStage::~cCompStage() = default;

void cCompStage::Reset()
{
    cCompNode::Reset();
    m_QuestionLimit = m_QuestionCount = 0;
    m_AuxA = m_AuxB = m_Reserved = m_SpareValue = 0;
    m_Definition = {};
    m_OfficialStart.Clear();
    m_OfficialEnd.Clear();
    // Leaves the stage stopped (bit 0) and able to play at home (bit 29). Fixtures made, ended,
    // calendar and single year all drop to 0, as do the points for a win and a draw.
    m_Rules = (m_Rules & kKeptRules) | 1u << 0 | 1u << 29;
    // Clears the play amount alone; the other match rules survive a reset.
    m_MatchRules = PackedBits::WithBits(m_MatchRules, 4, 3, 0);
    m_AttMod = 1.0f;
    // The start lies after the end on purpose: the span is empty until real template dates are
    // set.
    m_TemplateStart = cDateTime(2100, 1, 1);
    m_TemplateEnd = cDateTime(1990, 1, 1);
    m_ThisYear.Reset();
    m_LastYear.Reset();
}

bool cCompStage::SetRules(uint32_t rules, uint32_t matchRules)
{
    // The save form of a table holds fewer than 100 rows.
    if (PackedBits::Bits(rules, 10, 8) > kMaxTeamAmount) return false;
    // The state bits are the stage's own.
    constexpr uint32_t kState = 1u << 0 | 1u << 1 | 1u << 18 | 1u << 19 | 1u << 20;
    // State bits in the incoming word are masked out, so a freshly reset stage stays stopped after
    // its rules are loaded.
    m_Rules = (m_Rules & kState) | (rules & ~kState);
    m_MatchRules = matchRules;
    return true;
}

// Reads strictly in file order: header, club numbers with their padding, output links, day
// records. Each part begins where the one before ended, so a change to one shifts all that follow.
// A 0 can come after the rules and clubs are already stored; InitFromBytes then throws the whole
// graph away.
int32_t cCompStage::ReadBinary(cCobCursor& cursor, cCompCalendar& calendar)
{
    using PackedBits::Bits;
    uint32_t file = 0, second = 0, auxA = 0, auxB = 0;
    int32_t linkCount = 0, clubCount = 0;
    if (!ReadHeader(cursor, file, second, auxA, auxB, linkCount, clubCount)) return 0;
    const uint32_t roundType = Bits(file, 1, 5);
    // The file orders its fields differently from m_Rules, so each is cut out and moved. With
    // round type 1, 20 teams, 3 points for a win and 1 for a draw, the file holds 1 << 1, 20 << 6,
    // 3 << 18 and 1 << 21, which become 1 << 21, 20 << 10, 3 << 6 and 1 << 2. The points have
    // three bits in the file, so they reach 7 at most.
    const uint32_t rules = Bits(file, 0, 1) << 29 | roundType << 21 | Bits(file, 6, 8) << 10 |
                           Bits(file, 18, 3) << 6 | Bits(file, 21, 3) << 2 | Bits(file, 24, 3) << 26;
    // Extra time, substitutions and play amount come from the first file word; replay, penalties,
    // away goals and penalty takers come from the second.
    const uint32_t matchRules = Bits(file, 28, 2) | Bits(file, 31, 1) << 2 | Bits(second, 8, 1) << 3 |
                                Bits(file, 14, 3) << 4 | Bits(second, 0, 2) << 7 | Bits(second, 2, 2) << 9 |
                                Bits(second, 4, 4) << 11;
    // A stage of more clubs than a table keeps would overrun the tables and the fixture lists built from it.
    if (!SetRules(rules, matchRules)) return 0;
    m_AuxA = auxA;
    m_AuxB = auxB;
    m_AttMod = 1.0f;
    // The number of the definition. The file gives no kind with it, so the kind is worked out from
    // the round type below.
    const uint32_t access = Bits(second, 9, 16);
    uint16_t kind = kKindCup;
    if (roundType == kRoundPool)
        kind = access == 0 ? kKindNone : kKindLeague;
    else if (roundType >= 1 && roundType <= 4)
        kind = kKindLeague;
    // The two European competitions count as cups even in their group or league rounds, so this
    // must follow the choice by round type.
    if (access == cPnPComp::kEuropeanLeague || access == cPnPComp::kEuropeanCup) kind = kKindCup;
    m_Definition = access == 90 || kind == kKindNone ? RecordRef()
                                                      : RecordRef(static_cast<uint16_t>(access),
                                                                  static_cast<RecordKind>(kind));

    m_ThisYear.SetStage(this);
    // Two bytes per club, checked for the whole list at once so that the loop needs no check of
    // its own.
    if (!cursor.Has(static_cast<size_t>(clubCount) * 2)) return 0;
    std::vector<RecordRef> clubs;
    for (int32_t i = 0; i < clubCount; ++i)
        clubs.push_back(RecordRef(cursor.U16(), kKindClub));
    m_ThisYear.SetInitialClubs(clubs);
    m_LastYear.SetStage(this);
    // Last season starts out with the same clubs.
    m_LastYear.CopyFrom(m_ThisYear);
    // Club numbers take two bytes and the list is padded to four: 5 clubs are 10 bytes plus 2 of
    // padding.
    if (clubCount % 2 != 0) cursor.Skip(2);
    if (!ReadLinks(cursor, linkCount)) return 0;

    // The calendar reads from the raw bytes at a position of its own, so the cursor has to be
    // moved on afterwards by the distance covered.
    size_t at = cursor.GetPosition();
    if (calendar.ReadStageDays(*this, cursor.GetBytes(), cursor.GetSize(), at) == 0) return 0;
    cursor.Skip(at - cursor.GetPosition());

    cPnPComp* definition = GetPnPComp();
    // The definition remembers its domestic league stage here, and cCompSystem::GetStageOfComp
    // finds the stage through that reference. It has to wait until m_Definition is set, since
    // GetPnPComp looks it up there.
    if (roundType == kRoundLeague && definition && !definition->IsEuropean()) definition->SetStageRef(GetId());
    return 1;
}

// The calendar's answer goes straight back to cCompSystem::DailyUpdate, where anything but 0 ends
// the day's round before later nodes get their turn.
int32_t cCompStage::DailyUpdate(const cDateTime& date)
{
    if (!g_GameCore) return 0;
    return g_GameCore->compSystem.GetCalendar().RunStageDay(*this, date, g_GameCore->clock.GetFlags());
}

// A stage that is no pool and has no definition counts as inactive, so Start and End log nothing
// for it.
bool cCompStage::IsActive() const
{
    if (GetRoundType() == kRoundPool) return true;
    const cPnPComp* definition = GetPnPComp();
    return definition && definition->IsInPlay();
}

// Looked up on every call rather than kept, so callers must be ready for null: a reference with
// kind 0 or number 0 means no definition, and without a game core there is nowhere to look.
cPnPComp* cCompStage::GetPnPComp() const
{
    if (m_Definition.kind == 0 || m_Definition.index == 0 || !g_GameCore) return nullptr;
    return g_GameCore->compDefinitions.Find(m_Definition.index);
}

bool cCompStage::IsDomesticLeagueStage() const
{
    const cPnPComp* definition = GetPnPComp();
    return definition && definition->HasLeagueFlag() && GetRoundType() == kRoundLeague;
}

uint32_t cCompStage::GetPriority() const
{
    const cPnPComp* definition = GetPnPComp();
    return definition ? definition->GetPriority() : 50;
}

bool cCompStage::IsEuropean() const
{
    const cPnPComp* definition = GetPnPComp();
    return definition && definition->IsEuropean();
}

// A pool is named before the definition is asked, because it may have none.
const char* cCompStage::GetDisplayName() const
{
    if (GetRoundType() == kRoundPool) return "Pool";
    const cPnPComp* definition = GetPnPComp();
    return definition ? definition->GetName() : GetDataText(0);
}

// Two cases show last season: the stage has ended and the new fixtures are not made yet, or this
// season's table is empty while last season's has rows. A stage without a definition shows this
// season whatever its state.
const cCompTable& cCompStage::GetDisplayTable() const
{
    const cPnPComp* definition = GetPnPComp();
    if (!definition) return m_ThisYear;
    // The ended bit first: asking every stage of the competition whether fixtures are made is the dear half.
    const bool beforeSeason = HasEnded() && !definition->HasFixturesMade();
    const bool onlyLastYear = m_ThisYear.GetRowCount() == 0 && m_LastYear.GetRowCount() != 0;
    return beforeSeason || onlyLastYear ? m_LastYear : m_ThisYear;
}

int32_t cCompStage::CountRemainingMatchDays(const cDateTime& today) const
{
    if (!g_GameCore) return 0;
    return g_GameCore->compSystem.GetCalendar().CountDays(*this, &today, nullptr, cCompDay::kMatch,
                                                          cCompDay::kMatchCounted);
}

void cCompStage::Log(const char* text) const
{
    if (g_GameCore) g_GameCore->compSystem.Log(text);
}

// The log lines are for active stages, but the stopped bit is cleared for any stage. The ended bit
// is left alone here, and GetDisplayTable goes on reading it together with the fixtures.
int32_t cCompStage::Start(const cDateTime& today)
{
    if (IsActive())
    {
        char line[256];
        Log((kStars + "\n").c_str());
        std::snprintf(line, sizeof line, "****  %d-%d-%d --- STARTING COMPETITION %s-%s [%d]\n",
                      today.GetDay(), today.GetMonth(), today.GetYear(), GetDisplayName(),
                      GetRoundTypeName(GetRoundType()), static_cast<int>(GetId().index));
        Log(line);
        std::snprintf(line, sizeof line, "****  OFFICIAL STARTDATE ---- %d-%d-%d\n", m_OfficialStart.GetDay(),
                      m_OfficialStart.GetMonth(), m_OfficialStart.GetYear());
        Log(line);
        Log((kStars + "\n").c_str());
    }
    // Cleared before the definition is told, so that it finds the stage already running.
    SetBit(0, false);
    if (cPnPComp* definition = GetPnPComp()) definition->OnStageStart(*this);
    return 1;
}

// Closes the stage once: promotions and relegations first, then the final sort, the copy into last
// season's table and the word to the definition. Calling it again on a stopped stage resets the
// question counters and may log, but moves no club and copies no table.
int32_t cCompStage::End(const cDateTime& today)
{
    m_QuestionLimit = m_QuestionCount = 0;
    if (IsActive())
    {
        char line[256];
        Log((kStars + "\n").c_str());
        std::snprintf(line, sizeof line, "****  %d-%d-%d --- ENDING COMPETITION %s-%s [%d]\n", today.GetDay(),
                      today.GetMonth(), today.GetYear(), GetDisplayName(), GetRoundTypeName(GetRoundType()),
                      static_cast<int>(GetId().index));
        Log(line);
        Log((kStars + "\n").c_str());
    }
    // No second notices for a stage that has stopped already.
    if (IsStopped()) return 1;
    SetBit(0, true);
    SetBit(18, true);

    cPnPComp* definition = GetPnPComp();
    const uint32_t roundType = GetRoundType();
    // A row may hold a reference that is no club; such a place yields null and is passed over.
    const auto clubAt = [this](int32_t position)
    {
        const RecordRef ref = m_ThisYear.GetClubRefAt(position);
        return ref.IsOfKind(kKindClub) ? ref.GetClub() : nullptr;
    };
    // Besides the league, round type 4 sends clubs up when it is played over a single match per
    // pairing.
    if (roundType == kRoundLeague || (roundType == 4 && GetPlayAmount() == 1))
    {
        const RecordRef up = definition ? definition->GetUpRef() : RecordRef();
        if (roundType == 4)
        {
            // The winner alone goes up here, whatever number of places the definition gives.
            if (cClub* club = clubAt(1)) club->OnPromotion(this, up);
        }
        else
        {
            const int32_t top = definition ? static_cast<int32_t>(definition->GetPlacesUp()) : 0;
            for (int32_t position = 1; position <= top; ++position)
                if (cClub* club = clubAt(position)) club->OnPromotion(this, up);
        }
        if (roundType != 4)
        {
            const RecordRef down = definition ? definition->GetDownRef() : RecordRef();
            const int32_t bottom = definition ? static_cast<int32_t>(definition->GetPlacesDown()) : 0;
            const int32_t last = m_ThisYear.GetHighestPosition();
            // Counts up from the bottom: with 20 places and 3 to go down it takes 20, 19 and 18.
            // The test against 1 stops it when the table is shorter than the number of places.
            for (int32_t position = last; position > last - bottom && position >= 1; --position)
                if (cClub* club = clubAt(position)) club->OnRelegation(this, down);
        }
    }
    // Sorted before the copy so that last season's table keeps the final order; a pool gets a
    // random order instead.
    m_ThisYear.Sort(roundType == kRoundPool ? cCompTable::kSortRandom : cCompTable::kSortStandings);
    // An empty table must not wipe out the last season that was really played.
    if (m_ThisYear.GetRowCount() != 0) m_LastYear.CopyFrom(m_ThisYear);
    if (definition) definition->OnStageEnd(*this);
    return 1;
}

// Answers 0 for any other competition. The hook is declared on the base stage, hence the cast; a
// stage of competition 6 that is no league stage does nothing and still answers 1.
int32_t cCompStage::OnSplit(const cCompDay& /*day*/)
{
    // The twelve-club league of competition 6 splits in two; it is a league stage.
    if (GetCompRef().index != 6 || GetCompRef().kind == 0) return 0;
    if (cLeagueStage* league = dynamic_cast<cLeagueStage*>(this)) league->CreateSplitFixtures();
    return 1;
}

int32_t cCompStage::RemoveFixtures()
{
    if (g_GameCore) g_GameCore->compSystem.GetFixSystem().RemoveStageFixtures(*this);
    // The bit has to fall with the fixtures: LeagueFixturesDrawn reads it to tell whether a league
    // still waits for its draw.
    SetFixturesMade(false);
    return 1;
}

// With a template start in January, an official start of 30 December 2008 belongs to 2009; with
// one in December, an official start of 2 January 2009 belongs to 2008.
int32_t cCompStage::GetOfficialStartYear() const
{
    const int32_t year = m_OfficialStart.GetYear();
    if (m_TemplateStart.GetMonth() == 1 && m_OfficialStart.GetMonth() == 12) return year + 1;
    if (m_TemplateStart.GetMonth() == 12 && m_OfficialStart.GetMonth() == 1) return year - 1;
    return year;
}

cDateTime cCompStage::RealDateOf(const cCompDay& day) const
{
    cDateTime date = cCompCalendar::DateOf(day);
    // Gives 0 for a day in the template's first year and 1 for the next. C++ lets -1 % 2 be -1, so
    // 2 is added to keep the result at 0 or 1. With a template start in 2008 and a season opening
    // in 2010, a day in 2009 lands in 2011.
    const int32_t offset = ((date.GetYear() - m_TemplateStart.GetYear()) % 2 + 2) % 2;
    date.MoveToYear(GetOfficialStartYear() + offset);
    return date;
}

const cCompDay* cCompStage::FindRescheduleDay(const cCompDay& day, const RecordRef& clubA,
                                              const RecordRef& clubB) const
{
    if (!g_GameCore) return nullptr;
    const cCompCalendar& calendar = g_GameCore->compSystem.GetCalendar();
    const cFixSystem& fixtures = g_GameCore->compSystem.GetFixSystem();
    // Fixtures are kept by real date, so a template day must go through RealDateOf before it is
    // compared.
    const auto free = [&](const cCompDay& candidate)
    {
        return fixtures.FindClubFixtureOnDate(RealDateOf(candidate), clubA, clubB) == nullptr;
    };
    // The forward search stays in the day's own class, while the backward search below takes
    // ordinary reschedule days for both classes.
    const uint32_t mask =
        day.Has(cCompDay::kRescheduleSecond) ? cCompDay::kRescheduleSecond : cCompDay::kReschedule;
    for (const cCompDay* candidate = calendar.FindNextDay(*this, &day, mask); candidate;
         candidate = calendar.FindNextDay(*this, candidate, mask))
        if (free(*candidate)) return candidate;
    for (const cCompDay* candidate = calendar.FindPreviousDay(*this, day, cCompDay::kReschedule); candidate;
         candidate = calendar.FindPreviousDay(*this, *candidate, cCompDay::kReschedule))
        if (free(*candidate)) return candidate;
    return nullptr;
}

cFixture* cCompStage::PlaceFixture(const cCompDay& day, const RecordRef& home, const RecordRef& away,
                                   uint32_t leg)
{
    if (!g_GameCore) return nullptr;
    return g_GameCore->compSystem.GetFixSystem().ScheduleFixture(RecordRef(), &day, this, home, away, leg);
}

// A league of 20 teams playing each other twice gives 2 * 19 * 10 = 380. A cup round of 32 teams
// over one match gives 16, or 16 + 4 + 1 = 21 when replays are allowed.
int32_t cCompStage::GetFixtureCount() const
{
    const int32_t teams = static_cast<int32_t>(GetTeamAmount());
    int32_t n = static_cast<int32_t>(GetPlayAmount());
    if (GetRoundType() == kRoundLeague) n *= teams - 1;
    n *= teams / 2;
    return IsReplayAllowed() ? n + n / 4 + 1 : n;
}

// Fields are added by value, so their places in the rules words do not matter. The question
// counters and the attendance factor are left out; unsigned addition simply wraps.
uint32_t cCompStage::GetChecksum() const
{
    using PackedBits::Bits;
    uint32_t sum = static_cast<uint32_t>(m_Definition.kind) << 24 | m_Definition.index;
    // Every field of both rules words, each as its own value.
    static constexpr int kRuleFields[][2] = {{0, 1},  {1, 1},  {2, 4},  {6, 4},  {10, 8}, {18, 1},
                                             {19, 1}, {20, 1}, {21, 5}, {26, 3}, {29, 1}};
    static constexpr int kMatchFields[][2] = {{0, 2}, {2, 1}, {3, 1}, {4, 3}, {7, 2}, {9, 2}, {11, 5}};
    for (const auto& f : kRuleFields)
        sum += Bits(m_Rules, f[0], f[1]);
    for (const auto& f : kMatchFields)
        sum += Bits(m_MatchRules, f[0], f[1]);
    sum += m_SpareValue + m_Reserved + m_AuxA + m_AuxB;
    sum += m_TemplateStart.GetMinutes() + m_TemplateEnd.GetMinutes() + m_OfficialStart.GetMinutes() +
           m_OfficialEnd.GetMinutes();
    return sum + m_ThisYear.GetChecksum() + m_LastYear.GetChecksum();
}

void cCompStage::WriteRecord(cRecordWriter& out) const
{
    // Zeroed first so that the gap after the dates and any byte a table leaves unwritten are the
    // same in every save.
    for (size_t i = 0; i < kSaveRecordSize; ++i)
        out.U8(i, 0);
    // The five state bits (0, 1, 18, 19 and 20 of the rules word) are packed into bits 0 to 4: a
    // stage both stopped and ended saves 1 + 4 = 5. ReadRecord must unpack them in the same order.
    out.U32(0, (IsStopped() ? 1u : 0u) | (AreFixturesMade() ? 2u : 0u) | (HasEnded() ? 4u : 0u) |
                   (HasCalendar() ? 8u : 0u) | (IsSingleYear() ? 16u : 0u));
    out.U32(4, m_SpareValue);
    out.U32(8, m_TemplateStart.GetMinutes());
    out.U32(12, m_TemplateEnd.GetMinutes());
    out.U32(16, m_OfficialStart.GetMinutes());
    out.U32(20, m_OfficialEnd.GetMinutes());
    cRecordWriter thisYear(out.Data() + kThisYearOffset, cCompTable::kSaveSize);
    m_ThisYear.WriteSaveRecord(thisYear);
    cRecordWriter lastYear(out.Data() + kLastYearOffset, cCompTable::kSaveSize);
    m_LastYear.WriteSaveRecord(lastYear);
    out.U32(kCheckOffset, kSaveCheckValue);
}

int32_t cCompStage::ReadRecord(cRecordReader& record)
{
    // Size and check value are tested before anything is changed, so a refused record leaves the
    // stage as it was.
    if (record.Size() < kSaveRecordSize || record.U32(kCheckOffset) != kSaveCheckValue) return 19;
    const uint32_t state = record.U32(0);
    SetBit(0, state & 1u);
    SetBit(1, state & 2u);
    SetBit(18, state & 4u);
    SetBit(19, state & 8u);
    SetBit(20, state & 16u);
    m_SpareValue = record.U32(4);
    m_TemplateStart.SetMinutes(record.U32(8));
    m_TemplateEnd.SetMinutes(record.U32(12));
    m_OfficialStart.SetMinutes(record.U32(16));
    m_OfficialEnd.SetMinutes(record.U32(20));

    int32_t result = 0;
    const struct
    {
        cCompTable* table;
        const char* name;
        size_t offset;
    } tables[] = {{&m_ThisYear, "Comp Table", kThisYearOffset},
                  {&m_LastYear, "LY Comp Table", kLastYearOffset}};
    for (const auto& t : tables)
    {
        t.table->Reset();
        // The tables are sized by the team amount of the loaded rules, which is why the object
        // file has to be read before a save.
        if (t.table->Init(t.name, static_cast<int32_t>(GetTeamAmount())) != 0) return 4;
        t.table->SetStage(this);
        cRecordReader form(record.Data() + t.offset, cCompTable::kSaveSize);
        result = t.table->ReadSaveRecord(form);
    }
    return result;
}
