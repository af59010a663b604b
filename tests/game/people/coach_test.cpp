#include "game/people/coach.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/people/characteristics.h"
#include "game/people/person_skills.h"
#include "game/people/physio.h"
#include "staff_fixture.h"
#include "tools/content/characteristics_writer.h"

namespace
{
using Src = content::CharSkillTypeSource;

// One coaching skill per training row (rows 1..4 plan groups 4, 1, 2, 3), each one players have too.
// Aptitude for every type is (trait 1 + trait 2) / 200.
class CoachTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        const uint32_t both = Src::kCoaches | Src::kPlayers;
        Src att = SkillType(4, both | Src::kATT, "", 1, 2);
        att.training3 = true;
        ASSERT_EQ(LoadTypes({SkillType(1, both | Src::kGK | Src::kTraining4, "", 1, 2),
                             SkillType(2, both | Src::kDEF | Src::kTraining1, "", 1, 2),
                             SkillType(3, both | Src::kMID | Src::kTraining2, "", 1, 2), att}),
                  0);
        g_CharSkillTypes = &table;

        content::BlenderSource first, second;
        first.kind = 1;
        first.weights = {100, 0, 0, 0, 0};
        second.kind = 2;
        second.weights = {0, 100, 0, 0, 0};
        MakeFile("ASSETS/English/CHARACTERISTICS.BIN",
                 Bytes(content::BuildCharacteristicsFile({{1, 0}, {2, 0}})));
        MakeFile("ASSETS/CHAR_BLENDERS.BIN", Bytes(content::BuildBlendersFile({first, second})));
        MakeFile("ASSETS/CHARACTER_TYPES.BIN", Bytes(content::BuildCharacterTypesFile({})));
        ASSERT_EQ(characteristics.Load(".", "English"), 0);
    }
    void TearDown() override
    {
        g_CharSkillTypes = nullptr;
        StaffTest::TearDown();
    }

    // A coach of the club with his four skills at the given points (level 3 for 70,000 each).
    cCoach& MakeCoach(cClub* club, uint32_t t1, uint32_t t2, uint32_t points = 70000)
    {
        Renewed(coach);
        coach.SetTrait(1, t1);
        coach.SetTrait(2, t2);
        Hire(coach, club);
        EXPECT_EQ(coach.CreateSkills(&coach), 1);
        for (int32_t i = 0; i < coach.GetSkills()->GetCount(); ++i)
            coach.GetSkills()->GetSkillAt(i)->points = points;
        return coach;
    }

    static void GiveSkills(cPlayer& player)
    {
        player.SetTrait(1, 100);
        player.SetTrait(2, 100);
        ASSERT_EQ(player.CreateSkills(&player), 1);
        for (int32_t i = 0; i < player.GetSkills()->GetCount(); ++i)
            player.GetSkills()->GetSkillAt(i)->points = 0;
    }

    cCharacteristicsTable characteristics;
    cCoach& coach = *game.Core().coaches.Get(5);
};
} // namespace

TEST_F(CoachTest, CoursesNameRowAndColumnOfRowsOneToFour)
{
    cClub& club = MakeClub(3, 50, true);
    MakeCoach(&club, 0, 0);
    SetCurrentClub(club.GetRef());

    EXPECT_EQ(coach.GetCourse(RecordRef(105, kKindCoachCourse)), &coach.GetSlot(1, 5));
    EXPECT_EQ(coach.GetCourse(RecordRef(413, kKindCoachCourse)), &coach.GetSlot(4, 5)); // column 13 & 7
    for (const RecordRef ref : {RecordRef(500, kKindCoachCourse), RecordRef(0, kKindCoachCourse),
                                RecordRef(99, kKindCoachCourse), RecordRef(105, kKindPhysioReport)})
        EXPECT_EQ(coach.GetCourse(ref), nullptr) << ref.index << "/" << ref.kind;

    // The slots carry their courses; row 0 has none.
    EXPECT_EQ(coach.GetSlot(2, 3).GetCourse(), RecordRef(203, kKindCoachCourse));
    EXPECT_EQ(coach.GetSlot(0, 3).GetCourse(), RecordRef());

    // The resolver finds the current user's coach's slot.
    EXPECT_EQ(RecordRef(105, kKindCoachCourse).GetCoachCourse(), &coach.GetSlot(1, 5));
    SetCurrentClub({});
    EXPECT_EQ(RecordRef(105, kKindCoachCourse).GetCoachCourse(), nullptr);
}

TEST_F(CoachTest, ALevelThreeCoachPlansThreeColumnsOfEachRow)
{
    cClub& club = MakeClub(3, 50, true);
    MakeCoach(&club, 0, 0);
    ASSERT_EQ(coach.GetLevel(), 3);
    coach.GetSlot(1, 6).SetSkillType(2); // an old plan is thrown away

    EXPECT_EQ(coach.AssignTrainingSkills(), 1);
    for (int32_t row = 0; row < cCoach::kRows; ++row)
        for (int32_t column = 0; column < cCoach::kColumns; ++column)
        {
            const cTrainingSlot& slot = coach.GetSlot(row, column);
            const bool planned = row >= 1 && column < 3;
            // Row 1 plans the goalkeeping skill (group 4), rows 2..4 groups 1..3: types 1..4 here.
            EXPECT_EQ(slot.GetSkillType(), planned ? static_cast<uint32_t>(row) : 0u) << row << "," << column;
            EXPECT_EQ(slot.GetRow(), planned ? static_cast<uint32_t>(row) : 0u);
            EXPECT_FALSE(slot.IsChanged());
        }
    EXPECT_EQ(coach.CountUsedTrainingSlots(), 12);
    for (int32_t category = 1; category <= 4; ++category)
        EXPECT_EQ(coach.GetAssignments(category), 3) << category;

    RecordRefList courses;
    EXPECT_EQ(coach.ListRowCourses(courses, 2, false), 3);
    EXPECT_EQ(courses.Get(2), RecordRef(202, kKindCoachCourse));
    EXPECT_EQ(coach.ListRowCourses(courses, 2, true), 8);
}

TEST_F(CoachTest, TrainingSharesTheDayOverTheSlotsAndThePlayers)
{
    cClub& club = MakeClub(3, 50, true);
    // Aptitude 0: the coach learns nothing, so his progress stays as set over the day.
    MakeCoach(&club, 0, 0);
    coach.AssignTrainingSkills();
    for (int32_t column = 0; column < 3; ++column)
    {
        coach.GetSlot(3, column).Clear();
        coach.GetSlot(4, column).Clear();
    }
    ASSERT_EQ(coach.CountUsedTrainingSlots(), 6); // goalkeeping and defending, 1000 / 6 each
    coach.FindSkill(2)->points = 125000;          // progress 0.5: 83.3 points for the defenders
    ASSERT_EQ(coach.GetLevel(), 3);

    cPlayer* defenders[3];
    for (uint16_t i = 0; i < 3; ++i)
    {
        defenders[i] = &MakePlayer(club, kPositionCategoryDEF);
        GiveSkills(*defenders[i]);
    }
    defenders[2]->Injury().SetDuration(10080);
    defenders[2]->Injury().SetTimeRemaining(5000.0f);

    // Without a training centre the day's factor is 0: the players learn nothing from the day's slots, but
    // the day counts for each category trained.
    EXPECT_EQ(coach.DailyTraining(), 0);
    EXPECT_EQ(defenders[0]->FindSkill(2)->points, 0u);
    // No goalkeeper to train: the goalkeeping slots are emptied, keeping their courses.
    EXPECT_EQ(coach.GetSlot(1, 0).GetSkillType(), 0u);
    EXPECT_EQ(coach.GetSlot(1, 0).GetCourse(), RecordRef(100, kKindCoachCourse));
    EXPECT_EQ(coach.GetSlot(2, 0).GetSkillType(), 2u);

    // A slot's share of a day (1000 / 6 at progress 0.5: 83.3 points) is split over the fit defenders:
    // 27 points each; the injured defender gets none.
    EXPECT_EQ(coach.TrainPlayers(coach.GetSlot(2, 0), 1000.0f / 6.0f * 0.5f, kPositionCategoryDEF), 2);
    const int32_t each = static_cast<int32_t>(27.0f * defenders[0]->GetSkillAptitude(2));
    ASSERT_GE(each, 26);
    EXPECT_EQ(defenders[0]->FindSkill(2)->points, static_cast<uint32_t>(each));
    EXPECT_EQ(defenders[1]->FindSkill(2)->points, static_cast<uint32_t>(each));
    EXPECT_EQ(defenders[2]->FindSkill(2)->points, 0u);
    EXPECT_EQ(coach.GetPointsTaught(kPositionCategoryDEF), 2 * each);
    EXPECT_EQ(coach.GetTrainingDays(kPositionCategoryDEF), 1);
    EXPECT_EQ(coach.GetTrainingDays(kPositionCategoryGK), 1);
    EXPECT_EQ(coach.GetTrainingDays(kPositionCategoryMID), 0);
}

TEST_F(CoachTest, DailyUpdateRePlansWeeklyOnlyWhenHiredAndNeedsTheTrainingCentre)
{
    cClub& club = MakeClub(3, 50, true);
    MakeCoach(&club, 0, 0);
    EXPECT_EQ(coach.DailyUpdate(Today(true), 0), 0);
    EXPECT_EQ(coach.CountUsedTrainingSlots(), 0); // not hired: no re-plan

    coach.SetHired(true);
    EXPECT_EQ(coach.DailyUpdate(Today(false), 0), 0);
    EXPECT_EQ(coach.CountUsedTrainingSlots(), 0); // not a new week
    EXPECT_EQ(coach.DailyUpdate(Today(true), 0), 0);
    EXPECT_GT(coach.CountUsedTrainingSlots(), 0);
    // The human manager has no training centre yet: no training.
    MakePlayer(club, kPositionCategoryDEF);
    EXPECT_EQ(coach.DailyUpdate(Today(), 0), 0);
    EXPECT_EQ(coach.GetTrainingDays(kPositionCategoryDEF), 0);
}

TEST_F(CoachTest, LevelNewsOfCoachAndPhysio)
{
    cClub& club = MakeClub(3, 50, true);
    MakeCoach(&club, 0, 0);
    ASSERT_EQ(coach.GetLevel(), 3);
    const StaffLevelNews news{4, kMsgCoachLevelChanged, kMsgCoachCentreTooSmall};

    // A new level: the news from him, with the level; a centre of level 1 is too small for level 3.
    AnnounceStaffLevel(coach, club, cCharacterSkills::kLevelChanged, 1, news);
    ASSERT_EQ(CountMessages(kMsgCoachLevelChanged), 1);
    EXPECT_EQ(Core().informer.GetPostLog()[0].about, coach.GetRef());
    EXPECT_EQ(Core().informer.GetPostLog()[0].args[0], 3);
    EXPECT_EQ(LastPost().type, kMsgCoachCentreTooSmall);
    EXPECT_EQ(LastPost().about, coach.GetRef());

    // The top level: the board tells of the small centre; a centre big enough says nothing.
    Core().informer.Clear();
    AnnounceStaffLevel(coach, club, cCharacterSkills::kLevelTop, 1, news);
    ASSERT_EQ(Core().informer.GetPostLog().size(), 1u);
    EXPECT_EQ(LastPost().about, ChairmanOf(club.GetRef()));
    Core().informer.Clear();
    AnnounceStaffLevel(coach, club, cCharacterSkills::kLevelChanged, 2, news);
    AnnounceStaffLevel(coach, club, cCharacterSkills::kLevelTop, 2, news);
    AnnounceStaffLevel(coach, club, 0, 0, news);
    EXPECT_EQ(Core().informer.GetPostLog().size(), 1u);
    EXPECT_EQ(CountMessages(kMsgCoachCentreTooSmall), 0);
}

TEST_F(CoachTest, PhysioReviewAndPatience)
{
    cClub& club = MakeClub(3, 50, true);
    SetCurrentClub(club.GetRef());
    MakeCoach(&club, 100, 0); // characteristic 1 at 1: patience test 1 waits 128 days
    cPhysio& physio = Hire(Renewed(*Core().physios.Get(6)), &club);
    ASSERT_EQ(physio.CreateSkills(&physio), 1);
    coach.DropSkills();
    physio.DropSkills();

    // Equal ratings compare at 0.5: no complaint, however often the review comes.
    coach.SetRating(600000);
    physio.SetRating(600000);
    EXPECT_EQ(coach.CheckPhysioRelations(Today()), 0.0f);
    EXPECT_EQ(CountMessages(kMsgCoachPhysioPoor), 0);

    // A physio far below the coach: the complaint, and the next review 96..126 days on.
    physio.SetRating(50000);
    EXPECT_NEAR(coach.CheckPhysioRelations(Today()), 100.0f - 0.225f * 100.0f, 0.01f);
    ASSERT_EQ(CountMessages(kMsgCoachPhysioPoor), 1);
    EXPECT_EQ(LastPost().about, coach.GetRef());
    EXPECT_EQ(LastPost().args[0], physio.GetRef());
    const int32_t days = (coach.GetNextPhysioReview() - static_cast<int32_t>(Now())) / 1440;
    EXPECT_GE(days, 96);
    EXPECT_LE(days, 126);

    // Patience: characteristics 4, 5 and 6 are 0 here, so tests 2 and 3 wait 64 days without the task; the
    // first check above counted one.
    Core().informer.Clear();
    for (int32_t day = 2; day < 64; ++day)
        coach.CheckPhysioRelations(Today());
    EXPECT_TRUE(Core().informer.GetPostLog().empty());
    coach.CheckPhysioRelations(Today());
    EXPECT_EQ(CountMessages(cCoach::kPhysioPatienceMessages[1]), 1);
    EXPECT_EQ(CountMessages(cCoach::kPhysioPatienceMessages[2]), 1);
    EXPECT_EQ(coach.GetPatience(1), 0);
    EXPECT_EQ(coach.GetPatience(0), 64);
}

TEST_F(CoachTest, FriendliesNeedARunningLeague)
{
    cClub& club = MakeClub(3, 50, true);
    MakeCoach(&club, 0, 0);
    // No league stage runs yet, so there is no free day and no opponent: nothing is arranged, and the call
    // returns; for a computer club nothing is tried.
    EXPECT_EQ(coach.ArrangeFriendlies(3), 1);
    club.SetHumanManaged(false);
    EXPECT_EQ(coach.ArrangeFriendlies(3), 0);
}

TEST_F(CoachTest, MoraleTraitsAndRetirementAge)
{
    // 100 minus the score of the coach's standing question 5.
    const float score = Game().standings.GetQuestionScore(coach.GetRef(), 5);
    EXPECT_EQ(coach.GetMorale(), static_cast<int32_t>(std::clamp(100.0f - score, 1.0f, 100.0f)));

    cClub& club = MakeClub(3, 50, false);
    MakeCoach(&club, 0, 0);
    const int32_t age = coach.GetRetirementAge();
    EXPECT_GE(age, 55);
    EXPECT_LE(age, 65);
    EXPECT_EQ(coach.GetRetirementAge(), age);
    cPhysio physio;
    physio.SetRef(coach.GetRef());
    physio.SetClubRef(coach.GetClubRef());
    EXPECT_EQ(physio.GetRetirementAge(), age); // the same rule for both
}

TEST_F(CoachTest, BestSkillOfATrainingGroupHasTheMostPoints)
{
    // Two defending skills (group 1) and one goalkeeping skill (group 4).
    const uint32_t both = Src::kCoaches | Src::kPlayers;
    ASSERT_EQ(LoadTypes({SkillType(1, both | Src::kGK | Src::kTraining4, "", 1, 2),
                         SkillType(2, both | Src::kDEF | Src::kTraining1, "", 1, 2),
                         SkillType(3, both | Src::kDEF | Src::kTraining1, "", 1, 2)}),
              0);
    EXPECT_EQ(coach.GetBestSkillOfCategory(1), RecordRef()); // no skills yet
    MakeCoach(&MakeClub(3, 50, true), 0, 0);
    cCharacterSkills& skills = *coach.GetSkills();
    skills.FindSkill(2)->points = 5000;
    skills.FindSkill(3)->points = 9000;
    EXPECT_EQ(coach.GetBestSkillOfCategory(1), skills.FindSkill(3)->GetRef());
    skills.FindSkill(2)->points = 9000; // equals: the first found stands
    EXPECT_EQ(coach.GetBestSkillOfCategory(1), skills.FindSkill(2)->GetRef());
    EXPECT_EQ(coach.GetBestSkillOfCategory(4), skills.FindSkill(1)->GetRef());
    EXPECT_EQ(coach.GetBestSkillOfCategory(2), RecordRef()); // no skill of the group
    EXPECT_EQ(coach.GetBestSkillOfCategory(0), RecordRef());
}
