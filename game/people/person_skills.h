// A person's character skills: the list of the person's skills in the game-wide "ALLSKILLS" table, chosen
// when the person gets skills, gaining points when used or taught, decaying when idle, with the total that
// becomes the person's rating and a 26-week history of what the person learnt.
#pragma once

#include <cstdint>

#include "game/people/char_skill_types.h"
#include "game/people/weekly_history.h"
#include "game/world/record_ref_list.h"

class cCharacter;

class cCharacterSkills
{
public:
    static constexpr uint32_t kRecordSize = 592;
    static constexpr int32_t kRecordSlots = 61;
    static constexpr uint32_t kFullPoints = 1000000;
    static constexpr uint32_t kFullFrom = 999998; // totals from here on count as full
    static constexpr int32_t kReservedWords = 6;
    static constexpr uint32_t kHistoryOffset = 256;
    static constexpr uint32_t kTotalOffset = 588;
    static_assert(kHistoryOffset + cWeeklyHistory::kRecordSize == kTotalOffset);

    // Update answers.
    static constexpr int32_t kLevelChanged = 3;
    static constexpr int32_t kLevelTop = 4;
    static constexpr int32_t kNoneUsed = 5;

    // Career events.
    static constexpr int32_t kEventLevelUp = 22;
    static constexpr int32_t kEventTopLevel = 24;
    static constexpr int32_t kEventSkillComplete = 25;

    cCharacterSkills();
    ~cCharacterSkills();
    cCharacterSkills(const cCharacterSkills&) = delete;
    cCharacterSkills& operator=(const cCharacterSkills&) = delete;

    // Deletes every listed skill from "ALLSKILLS", the stored total becomes 0 and the list is freed.
    void Clear();

    // Skills of every type the owner's kind may have, sharing rating out among them: 0 (an empty list for a
    // kind without types), or 4 when the list or a skill cannot be made.
    int32_t ChooseInitialSkills(cCharacter* owner, uint32_t rating);
    // 1 when the owner has a skill of the type (it gains), else 0.
    int32_t GainPoints(cCharacter* owner, uint32_t skillType, uint32_t points);
    // The periodic update: 0, 3, 4 or 5; 0 for a null owner.
    int32_t Update(cCharacter* owner);

    uint32_t GetTotalPoints() const;
    float GetTotalFraction() const { return static_cast<float>(GetTotalPoints()) / 1000000.0f; }
    // The level of points / 1,000,000, of the total when points is 0.
    int32_t GetLevel(uint32_t points = 0) const;
    int32_t GetPointsToNextLevel() const;

    cPersonSkill* FindSkill(uint32_t skillType) const;
    int32_t ListSkills(RecordRefList* list) const;
    int32_t ListSkillsOfCategory(RecordRefList* list, int32_t category) const;
    int32_t ListSkillsOfTrainingGroup(RecordRefList* list, int32_t group) const;
    cPersonSkill* GetWeakestSkill() const;
    cPersonSkill* GetStrongestSkill() const;
    void ClearUsedMarks();
    // One step of the global generator picks an entry of the list; an empty list leaves out untouched.
    void PickRandomSkillRef(RecordRef& out) const;
    // 4 when n <= 0 or the list cannot be had with capacity n, else 0.
    int32_t ReserveList(int32_t n);

    // The 592-byte skills record into the stream: the stream's error or 0 (4 for more than 61 skills).
    int32_t WriteRecord(cSaveStream& stream) const;
    // Fills the 592-byte record; false when the list does not fit it.
    bool BuildRecord(uint8_t (&record)[kRecordSize]) const;
    void ReadRecord(const uint8_t (&record)[kRecordSize], const cCharacter* owner);

    const RecordRefList& GetList() const { return m_List; }
    int32_t GetCount() const { return m_List.GetLength(); }
    cPersonSkill* GetSkillAt(int32_t position) const;
    uint32_t GetStoredTotal() const { return m_StoredTotal; }

    // The weekly history of what was learnt, by the game time of the installed clock: started for the owner
    // with value 0; amounts go to the current week as 16-bit values.
    void StartHistory(const RecordRef& subject);
    void AddToHistory(uint32_t amount);
    const cWeeklyHistory& GetHistory() const { return m_History; }

private:
    RecordRefList m_List;
    uint32_t m_StoredTotal = 0;
    cWeeklyHistory m_History;
    uint16_t m_Reserved[kReservedWords] = {};
};

