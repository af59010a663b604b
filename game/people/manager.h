// The computer manager of a club, and the base of the human manager: wage, tactic, record of results and the
// job security that every match moves and from which the board decides whether he is under threat.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/people/person.h"
#include "game/world/game_time.h"
#include "game/world/record_ref.h"

class cFixture;
class cLineup;
class cMessage;
class cSaveStream;

class cManager : public cPerson
{
public:
    static constexpr size_t kRecordSize = 152;
    static constexpr size_t kPersonOffset = 104;
    static constexpr uint32_t kCheckValue = 3456;
    static constexpr size_t kBinRecordSize = 20;
    static constexpr int32_t kMatchCounterCount = 12;
    static constexpr int32_t kMinJobSecurity = -10;
    static constexpr int32_t kMaxJobSecurity = 110;
    static constexpr int32_t kErrNoRecord = 4;
    static constexpr int32_t kErrBadCheck = 18;

    cManager();
    ~cManager() override;

    void Reset() override;
    void SetClub(const RecordRef& club) override;
    uint32_t GetWage() const override { return m_Wage; }

    virtual int32_t IsHumanManager() const { return 0; }
    virtual void SetTacticRef(const RecordRef& tactic);
    virtual int32_t GetJobSecurity() const { return m_JobSecurity; }
    virtual int32_t GetJobSecurityMargin() const { return m_JobSecurity - m_JobSecurityAtReview; }
    virtual void UpdateJobSecurity();
    // A played fixture of his club: the result, his job security and what the board and the news say.
    virtual void OnMatchPlayed(const cFixture& fixture);
    virtual int32_t IsUnderThreat() const;
    virtual int32_t IsUnderThreatBy(int32_t n);
    virtual int32_t IsUnderThreatBy5() { return IsUnderThreatBy(5); }
    virtual int32_t GetChecksum() const;

    // Fills the manager from one 20-byte "MANAGERS.BIN" record: 1, or 0 for no record, a short one or id 0.
    int32_t FillFromDatabase(const uint8_t* record, size_t size);
    // The day's work, run by his club's staff jobs on a new day (and for the human manager by his own day):
    // his skills, a new tactic each week, the human manager's rating. 0, or 4 when the skill update
    // answers 1.
    int32_t DailyUpdate(const cGameDay& today);
    void RecordMatch(const cFixture& fixture);
    // Released by his club, his job security falls by 7; the posted message, or null.
    cMessage* Dismiss();

    // His club's line-up, or null.
    cLineup* GetClubLineup() const;
    // His club's line-up for the competition, picked again for his tactic when it needs a new pick; null
    // without a tactic, a line-up or when the pick fails.
    // `wasComplete`, when given, tells whether the line-up needed no new pick.
    cLineup* EnsureLineupComplete(const RecordRef& competition, bool* wasComplete = nullptr);
    // 0..100: the share of the other computer managers whose rating percent is not above his; 100 when
    // there are none.
    int32_t GetRatingRankPercent() const;

    // The "MANAGER" save record (and the skills record when there are skills). 0 or the stream's error.
    int32_t WriteRecord(cSaveStream& stream);
    // The same record at offset inside a larger buffer, which is written whole.
    int32_t WriteRecordInto(cSaveStream& stream, uint8_t* buffer, size_t size, size_t offset);
    // 0; 4 for no or a short record; 18 for a check value other than 3456 (the manager is left unchanged)
    // or the person part's answer.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size);

    void SetWage(uint32_t wage) { m_Wage = wage; }
    RecordRef GetTacticRef() const { return m_Tactic; }
    uint32_t GetWins() const { return m_Wins; }
    uint32_t GetLosses() const { return m_Losses; }
    uint32_t GetDraws() const { return m_Draws; }
    uint32_t GetClubQuality() const { return m_ClubQuality; }
    void SetClubQuality(uint32_t quality) { m_ClubQuality = quality; }
    void SetJobSecurity(int32_t value) { m_JobSecurity = value; }
    int32_t GetJobSecurityAtReview() const { return m_JobSecurityAtReview; }
    void SetJobSecurityAtReview(int32_t value) { m_JobSecurityAtReview = value; }
    int32_t GetJobSecurityChange() const { return m_JobSecurityChange; }
    int32_t GetPreviousJobSecurity() const { return m_PreviousJobSecurity; }
    uint32_t GetCounterA() const { return m_CounterA; }
    uint32_t GetCounterB() const { return m_CounterB; }
    void SetCounters(uint32_t a, uint32_t b)
    {
        m_CounterA = a;
        m_CounterB = b;
    }
    uint32_t GetMatchCounter(int32_t i) const
    {
        return i >= 0 && i < kMatchCounterCount ? m_MatchCounters[i] : 0;
    }
    // The seasons he was a league's manager of the season.
    uint32_t GetAwardCount() const { return m_AwardCount; }
    void AddAward() { ++m_AwardCount; }

    // Every field set at once, for the save and the tests.
    struct Fields
    {
        uint32_t wage = 0;
        RecordRef tactic{1, kKindTactic};
        uint32_t wins = 0, losses = 0, draws = 0, clubQuality = 0;
        int32_t jobSecurity = 0, jobSecurityAtReview = 0, jobSecurityChange = 0, previousJobSecurity = 0;
        uint32_t counterA = 0, counterB = 0;
        uint32_t matchCounters[kMatchCounterCount] = {};
        uint32_t awards = 0;
    };
    Fields GetFields() const;
    void SetFields(const Fields& fields);

protected:
    // Books a played fixture in the ledger of the human manager's club; a computer manager keeps none.
    virtual void BookMatchInLedger(const cFixture& /*fixture*/) {}

private:
    void ClearOwnFields();
    void FillRecord(uint8_t* record) const;

    uint32_t m_Wage = 0;
    RecordRef m_Tactic{1, kKindTactic};
    uint32_t m_Wins = 0;
    uint32_t m_Losses = 0;
    uint32_t m_Draws = 0;
    uint32_t m_ClubQuality = 0;
    int32_t m_JobSecurity = 0;
    int32_t m_JobSecurityAtReview = 0;
    int32_t m_JobSecurityChange = 0;
    int32_t m_PreviousJobSecurity = 0;
    uint32_t m_CounterA = 0;
    uint32_t m_CounterB = 0;
    uint32_t m_MatchCounters[kMatchCounterCount] = {};
    uint32_t m_AwardCount = 0;
};

// The job-security change a match gives the club's manager: 0 for no club, a friendly or a club that did not
// play in it.
int32_t JobSecurityDeltaForMatch(const cFixture& fixture, const RecordRef& club);
// The extra change of a wide margin: s the opponent's rating minus the club's, g the goal difference.
int32_t JobSecurityMarginBonus(int32_t ratingDifference, int32_t goalDifference);
