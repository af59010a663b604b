// A player's injury or illness: the constant table of the 38 injury types, the small value record every
// player carries (the match engines and the physio's treatment records keep copies), the random choice of a
// type, the duration roll, the daily countdown and the estimates that take the club physio and the human
// manager's medical centre into account.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cRecordReader;
class cRecordWriter;

constexpr int32_t kInjuryTypeCount = 38;

struct InjuryType
{
    int32_t type;
    int32_t grade; // 'A'..'E', 0 for no injury
    int32_t conditionLoss;
    int32_t fullRecoveryChance; // percent
    int32_t weeksMin;           // both weeks 0: a short injury of 2 to 7 days
    int32_t weeksMax;
    int32_t complicationChance; // percent
    int32_t returnCondition;    // percent
    int32_t recurrencePerYear;  // percent per 365 days
    int32_t nameText;
    int32_t goalkeepersOnly;
    int32_t undiagnosedNameText;
    int32_t physioSkill; // character-skill type that treats it
};

extern const InjuryType InjuryTypeTable[kInjuryTypeCount];

// The row of a type; any value outside 0..37 (a damaged save, say) answers the no-injury row.
const InjuryType& GetInjuryType(int32_t type);

// Interface texts of a type's name and of its general name shown until it is diagnosed.
const char* GetInjuryTypeName(int32_t type);
const char* GetInjuryTypeAltName(int32_t type);


class cInjury
{
public:
    static constexpr size_t kRecordSize = 32;

    enum Flags : uint32_t
    {
        kRecurrence = 0x1,
        kDiagnosed = 0x2,
        kComplicated = 0x4, // duration raised by a tenth at examination
    };

    // Type 0 dated now, no time, no flags; the return-condition field keeps its value.
    cInjury();
    void Reset();

    // Starts an injury of the type now; the flag's lowest bit marks a recurrence.
    cInjury& Start(int32_t type, uint32_t flag);
    // Draws the duration of the current type; sets duration, expected duration, time remaining and the
    // return condition. Answers the minutes.
    uint32_t RollDuration();
    // The daily countdown by a number of minutes; an injury that ends is dated now (the game's time, or the
    // time handed down).
    void Recover(float minutes);
    void Recover(float minutes, uint32_t now);

    bool IsActive() const { return m_timeRemaining > 0.0f; }
    bool IsIllness() const { return m_type >= 34 && m_type <= 37; }

    int32_t GetNameId() const;
    const char* GetName() const;
    int32_t GetUndiagnosedNameId() const;
    const char* GetUndiagnosedName() const;
    int32_t GetSeverityTextId() const;
    const char* GetSeverityText() const;

    float GetHealedFraction() const;
    // Date injured plus expected duration, down to a whole day.
    uint32_t GetEndDate() const;
    uint32_t GetTimeSinceInjury() const;
    // How much earlier than expected an injury ended; 0 when it did not.
    uint32_t GetTimeSaved() const;
    // The time still to run, in whole days (as minutes).
    uint32_t GetTimeLeft() const;

    // Condition percent the person comes back with, alone and as the club physio and the medical centre
    // raise it.
    int32_t GetRecoveryRate(RecordRef person) const;
    int32_t ComputePhysioRecovery(RecordRef person) const;
    uint32_t GetTreatedEndDate(RecordRef person) const;
    // From now to the treated end date, in whole days (as minutes); 0 once that date has passed.
    uint32_t GetTimeLeft(RecordRef person, uint32_t now) const;
    // The duration as the human manager's physio would shorten it.
    uint32_t GetPhysioAdjustedTotal(RecordRef person) const;
    // The club physio's examination: 1 when done, 0 without a club physio.
    int32_t ApplyPhysioSkills(RecordRef person);

    int32_t GetType() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    uint32_t GetFlags() const { return (m_word >> 8) & 0x7; }
    bool HasFlag(uint32_t flag) const { return (GetFlags() & flag) != 0; }
    void SetFlag(uint32_t flag, bool on);
    uint8_t GetRecoveryValue() const { return static_cast<uint8_t>(m_word); }
    void SetRecoveryValue(uint8_t value) { m_word = (m_word & ~0xFFu) | value; }
    uint32_t GetDateInjured() const { return m_dateInjured; }
    void SetDateInjured(uint32_t minutes) { m_dateInjured = minutes; }
    uint32_t GetDuration() const { return m_duration; }
    void SetDuration(uint32_t minutes) { m_duration = minutes; }
    uint32_t GetExpectedDuration() const { return m_expectedDuration; }
    int32_t GetReturnCondition() const { return m_returnCondition; }
    float GetTimeRemaining() const { return m_timeRemaining; }
    void SetTimeRemaining(float minutes) { m_timeRemaining = minutes; }
    uint32_t GetActualEndDate() const { return m_endDate; }
    // The whole first word: recovery value, flags and the bits nobody here touches.
    uint32_t GetFirstWord() const { return m_word; }

    // The 32-byte record inside the player's save record and the physio's treatment records.
    void Write(cRecordWriter& writer, size_t offset) const;
    void Read(cRecordReader& reader, size_t offset);

private:
    template <class IO> void Transfer(IO& io);

    uint32_t m_word = 0; // bits 0-7 recovery value, 8-10 flags
    int32_t m_type = 0;
    uint32_t m_dateInjured = 0;
    uint32_t m_duration = 0;
    uint32_t m_expectedDuration = 0;
    int32_t m_returnCondition = 0;
    float m_timeRemaining = 0.0f;
    uint32_t m_endDate = 0;
};

// A random injury type up to a severity cap (4 allows grade A, 1 only grade D); goalkeepers alone can get
// types 26 and 27.
int32_t PickRandomInjuryType(int32_t severityCap, int32_t goalkeeper);
