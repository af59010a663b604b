// A club's coach (kind 7): a person with character skills and a training plan of four rows of up to eight
// slots, one row per player category. Every day he develops, trains the players of each category in the
// planned skills and watches the club's physio; every week the human manager's coach re-plans his slots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/inbox/message_types.h"
#include "game/people/person.h"
#include "game/people/staff_work_slots.h"
#include "game/world/game_time.h"

class cSaveStream;
class RecordRefList;

class cCoach : public cPerson
{
public:
    static constexpr size_t kRecordSize = 764;
    static constexpr size_t kPersonOffset = 716;
    static constexpr uint32_t kCheckValue = 3456;
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kColumns = 8;
    static constexpr int32_t kSlotCount = kRows * kColumns;
    static constexpr int32_t kCategoryCount = 5;
    static constexpr int32_t kMaxFriendlies = 10;
    static constexpr uint32_t kFlagFriendliesAsked = 0x1;

    // His patience with the physio, by test.
    static constexpr int32_t kPhysioPatienceMessages[3] = {kMsgCoachPhysioPatience1, kMsgCoachPhysioPatience2,
                                                           kMsgCoachPhysioPatience3};

    cCoach();
    ~cCoach() override;

    void Reset() override;
    int32_t IsStaff() const override { return 1; }
    int32_t GetMorale() const override;
    int32_t GetTraitScore() const override;
    void PostStaffMessage() override;
    int32_t GetRetirementAge() const override;

    // Every slot emptied; slot (row r, column c) keeps the course {100 r + c, 70} for rows 1..4, none for
    // row 0.
    void ResetTrainingSlots();

    // The "COACH" record (at least 764 bytes, cleared first) with the person record, written whole, then the
    // skills. 4 without a record; else the stream's answer.
    int32_t WriteRecord(cSaveStream& stream, uint8_t* record, size_t size = kRecordSize);
    // 4 without a record; 18 for a check value other than 3456, before anything changes; else the person
    // record's answer.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size = kRecordSize);

    // The day's work, as the club's staff day hands it down: 0, 4 when the skill update answers 1, or the
    // training's error.
    int32_t DailyUpdate(const cGameDay& today, int32_t mode);
    // The weekly re-plan from his own skills; 1.
    int32_t AssignTrainingSkills();
    // 0.
    int32_t DailyTraining();
    // 0 without skills, 1 without a club or a player of the category, 2 after training.
    int32_t TrainPlayers(cTrainingSlot& slot, float amount, int32_t category);
    // The opinion of the physio that fired (100 - comparison x 100), else 0.
    float CheckPhysioRelations(const cGameDay& today);
    // 1 when the coach's club is managed by a human, else 0.
    int32_t ArrangeFriendlies(int32_t count);
    // Up to count players of other clubs who would strengthen his club's weakest positions and would join
    // it go on the shortlist of the club's human manager, neediest position first: the number put there (0
    // for a club without a human manager or a tactic).
    int32_t SuggestPlayers(int32_t count);

    int32_t CountUsedTrainingSlots() const;
    // The slot a course {100 r + c, 70} names for rows 1..4; null for any other reference.
    cTrainingSlot* GetCourse(const RecordRef& course);
    // Resets the list to 8 and lists the row's courses (only those with a skill unless all is set).
    int32_t ListRowCourses(RecordRefList& list, int32_t row, bool all) const;
    void MarkScheduledSkills();
    void MarkPlayerTrainingSkills();
    // 0..100.
    int32_t GetTrainingOpinion() const;

    cTrainingSlot& GetSlot(int32_t row, int32_t column) { return m_Slots[row * kColumns + column]; }
    const cTrainingSlot& GetSlot(int32_t row, int32_t column) const
    {
        return m_Slots[row * kColumns + column];
    }
    uint32_t GetCoachFlags() const { return m_CoachFlags; }
    void SetCoachFlags(uint32_t flags) { m_CoachFlags = flags; }
    int32_t GetNextPhysioReview() const { return m_NextPhysioReview; }
    void SetNextPhysioReview(int32_t minutes) { m_NextPhysioReview = minutes; }
    int32_t GetPatience(int32_t test) const { return m_Patience[test]; }
    int32_t GetPointsTaught(int32_t category) const { return m_PointsTaught[category]; }
    uint16_t GetAssignments(int32_t category) const { return m_Assignments[category]; }
    int32_t GetTrainingDays(int32_t category) const { return m_TrainingDays[category]; }

    // The retirement age of a coach or physio: 55..65, the same for the same person at the same club.
    static int32_t StaffRetirementAge(const cPerson& person);
    // The course of a slot: {100 row + column, 70} for rows 1..4, none for row 0.
    static RecordRef CourseOf(int32_t row, int32_t column);

    // The row's player category and the skill training group it plans from: 4 goalkeepers, 1 defence,
    // 2 midfield, 3 attack for rows 1..4; 0 for row 0 and beyond.
    static int32_t RowCategory(int32_t row);

private:
    uint32_t m_CoachFlags = 0;
    cTrainingSlot m_Slots[kSlotCount];
    int32_t m_NextPhysioReview = 0;
    int32_t m_Patience[3] = {};
    int32_t m_PointsTaught[kCategoryCount] = {};
    uint16_t m_Assignments[kCategoryCount] = {};
    int32_t m_TrainingDays[kCategoryCount] = {};
    uint8_t m_TrainedToday[kCategoryCount] = {};
};
