// One running phase of a competition (a league season, a group, a cup round or a pool): its rules, its
// place in the calendar and this season's and last season's tables. The calendar calls its hooks on its day
// records; the league, cup and pool stages derive from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/date_time.h"
#include "game/competitions/comp_node.h"
#include "game/competitions/comp_table.h"
#include "game/world/packed_bits.h"

class cFixture;
class cPnPComp;
struct cCompDay;

// The interface text of a round type's name.
const char* GetRoundTypeName(uint32_t roundType);

class cCompStage : public cCompNode
{
public:
    static constexpr size_t kSaveRecordSize = 2860;
    static constexpr uint32_t kSaveCheckValue = 1111;
    static constexpr uint32_t kRoundLeague = 1;
    static constexpr uint32_t kRoundFinal = 16;
    static constexpr uint32_t kRoundPool = 17;
    // A stage holds fewer clubs than a saved table can.
    static constexpr uint32_t kMaxTeamAmount = static_cast<uint32_t>(cCompTable::kMaxRows);

    cCompStage();
    ~cCompStage() override;

    void Reset() override;
    // The calendar runs the stage's day records of the date. 0.
    int32_t DailyUpdate(const cDateTime& date) override;
    // A pool always; another stage while its definition is in play.
    bool IsActive() const override;
    uint32_t GetChecksum() const override;
    cCompStage* AsStage() override { return this; }
    const cCompStage* AsStage() const override { return this; }
    // The stage's part of the object file: its rules, initial clubs, output links and day records. 0 for a
    // record that runs past the bytes, a negative count or more clubs than a table holds.
    int32_t ReadBinary(cCobCursor& cursor, cCompCalendar& calendar) override;

    // --- Rules ("comp rules" and "match rules" words)
    uint32_t GetRulesWord() const { return m_Rules; }
    uint32_t GetMatchRulesWord() const { return m_MatchRules; }
    // The words as the competition object file gives them (the state bits stay the stage's): false, and
    // nothing changes, for a stage of more clubs than a table can save.
    bool SetRules(uint32_t rules, uint32_t matchRules);
    bool IsStopped() const { return Bit(m_Rules, 0); }
    bool AreFixturesMade() const { return Bit(m_Rules, 1); }
    uint32_t GetPointsDraw() const { return PackedBits::Bits(m_Rules, 2, 4); }
    uint32_t GetPointsWin() const { return PackedBits::Bits(m_Rules, 6, 4); }
    uint32_t GetTeamAmount() const { return PackedBits::Bits(m_Rules, 10, 8); }
    bool HasEnded() const { return Bit(m_Rules, 18); }
    bool HasCalendar() const { return Bit(m_Rules, 19); }
    bool IsSingleYear() const { return Bit(m_Rules, 20); }
    uint32_t GetRoundType() const { return PackedBits::Bits(m_Rules, 21, 5); }
    uint32_t GetBenchSubs() const { return PackedBits::Bits(m_Rules, 26, 3); }
    bool CanPlayAtHome() const { return Bit(m_Rules, 29); }
    uint32_t GetMaxSubs() const { return PackedBits::Bits(m_MatchRules, 0, 2); }
    bool HasExtraTime() const { return Bit(m_MatchRules, 2); }
    bool IsReplayAllowed() const { return Bit(m_MatchRules, 3); }
    uint32_t GetPlayAmount() const { return PackedBits::Bits(m_MatchRules, 4, 3); }
    uint32_t GetPenalties() const { return PackedBits::Bits(m_MatchRules, 7, 2); }
    uint32_t GetAwayGoals() const { return PackedBits::Bits(m_MatchRules, 9, 2); }
    uint32_t GetNumPenTakers() const { return PackedBits::Bits(m_MatchRules, 11, 5); }
    void SetFixturesMade(bool on) { SetBit(1, on); }
    void SetHasCalendar(bool on) { SetBit(19, on); }
    void SetSingleYear(bool on) { SetBit(20, on); }

    int32_t GetQuestionLimit() const { return m_QuestionLimit; }
    int32_t GetQuestionCount() const { return m_QuestionCount; }
    void SetQuestionCounters(int32_t limit, int32_t count)
    {
        m_QuestionLimit = limit;
        m_QuestionCount = count;
    }
    // The matches entered into this season's table; saved with the stage.
    uint32_t GetMatchesEntered() const { return m_SpareValue; }
    void CountMatchPlayed() { ++m_SpareValue; }
    float GetAttendanceFactor() const { return m_AttMod; }

    // --- Definition
    void SetDefinition(const RecordRef& definition) { m_Definition = definition; }
    // The definition object; null without one or for a number beyond the definitions' table.
    cPnPComp* GetPnPComp() const;
    RecordRef GetCompRef() const { return m_Definition; }
    bool IsDomesticLeagueStage() const;
    // 50 without a definition.
    uint32_t GetPriority() const;
    bool IsEuropean() const;

    // --- Dates
    cDateTime GetTemplateStart() const { return m_TemplateStart; }
    cDateTime GetTemplateEnd() const { return m_TemplateEnd; }
    void SetTemplateStart(const cDateTime& date) { m_TemplateStart = date; }
    void SetTemplateEnd(const cDateTime& date) { m_TemplateEnd = date; }
    cDateTime GetOfficialStart() const { return m_OfficialStart; }
    // The year of the season the official start opens: its own year, unless keeping the weekday carried it
    // over New Year's Day from the template start's side (a template start in early January can fall on the
    // last days of December). The calendar's year arithmetic goes by this year.
    int32_t GetOfficialStartYear() const;
    cDateTime GetOfficialEnd() const { return m_OfficialEnd; }
    void SetOfficialDates(const cDateTime& start, const cDateTime& end)
    {
        m_OfficialStart = start;
        m_OfficialEnd = end;
    }

    // --- Tables
    cCompTable& ThisYear() { return m_ThisYear; }
    const cCompTable& ThisYear() const { return m_ThisYear; }
    cCompTable& LastYear() { return m_LastYear; }
    const cCompTable& LastYear() const { return m_LastYear; }
    // Last season's table while the season has not begun, else this season's: what the screens show.
    const cCompTable& GetDisplayTable() const;
    // The stage's day records from today (included) to the end of the calendar that are match days.
    int32_t CountRemainingMatchDays(const cDateTime& today) const;

    // --- Hooks of the calendar, with the base behaviour of every stage
    // Pulls the clubs along the input links into this season's table (or keeps last season's, shuffled),
    // then makes the fixtures: 1, or 0 when a link's question is missing or an active source lacks a row.
    virtual int32_t Draw(const cCompDay& day);
    // The draw's clubs and entries without the kind's announcements.
    int32_t DrawClubs(const cCompDay& day);
    virtual int32_t OnEveOfMatchDay(const cCompDay& /*day*/) { return 1; }
    virtual int32_t End(const cDateTime& today);
    virtual int32_t Start(const cDateTime& today);
    virtual int32_t OnWeek() { return 1; }
    virtual int32_t OnMonth() { return 1; }
    virtual int32_t OnYear() { return 1; }
    virtual int32_t OnDayValue(const cCompDay& /*day*/) { return 1; }
    virtual int32_t OnSplit(const cCompDay& day);
    virtual const char* GetDisplayName() const;
    virtual bool IsEnabled() const { return true; }
    virtual int32_t CreateFixtures() { return 1; }
    virtual int32_t RemoveFixtures();
    // A day the stage's fixture of the two clubs can move to: forward over days of the same reschedule
    // class, then backward over reschedule days; null when none is free.
    virtual const cCompDay* FindRescheduleDay(const cCompDay& day, const RecordRef& clubA,
                                              const RecordRef& clubB) const;
    // The fixtures the stage should have.
    virtual int32_t GetFixtureCount() const;
    // Places a fixture of the stage on a day record: the fixture, or null when it cannot be placed.
    cFixture* PlaceFixture(const cCompDay& day, const RecordRef& home, const RecordRef& away, uint32_t leg);
    // The real date of a template day in the season that starts with the official start.
    cDateTime RealDateOf(const cCompDay& day) const;

    // The 2860-byte "COMP_SYS" record: the state bits, the dates and both tables; the rules are the object
    // file's. Reading answers 0 or 4 (a table that cannot be sized), 19 for a bad check value.
    void WriteRecord(cRecordWriter& out) const;
    int32_t ReadRecord(cRecordReader& record);

private:
    static bool Bit(uint32_t word, int bit) { return (word >> bit & 1u) != 0; }
    void SetBit(int bit, bool on) { m_Rules = PackedBits::WithBits(m_Rules, bit, 1, on ? 1 : 0); }
    // The club's entry into the stage: its competition records, the announcement and the entry money.
    void OnClubDrawn(const RecordRef& club);

protected:
    void Log(const char* text) const;

private:

    uint32_t m_Rules = 0;
    uint32_t m_MatchRules = 0;
    int32_t m_QuestionLimit = 0;
    int32_t m_QuestionCount = 0;
    uint32_t m_AuxA = 0;
    uint32_t m_AuxB = 0;
    uint32_t m_Reserved = 0;
    uint32_t m_SpareValue = 0;
    float m_AttMod = 1.0f;
    RecordRef m_Definition;
    cDateTime m_TemplateStart;
    cDateTime m_TemplateEnd;
    cDateTime m_OfficialStart;
    cDateTime m_OfficialEnd;
    cCompTable m_ThisYear;
    cCompTable m_LastYear;
};
