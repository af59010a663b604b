// Gaining, decaying and teaching character skills: points against their caps, levels against
// g_LevelThresholds, the career events and the weekly history, for persons whose aptitudes come from a
// loaded characteristics table.
#include "skills_fixture.h"

#include "game/people/characteristics.h"
#include "game/world/game_clock.h"
#include "game/world/game_time.h"
#include "tools/content/characteristics_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Src = content::CharSkillTypeSource;

struct Event
{
    int32_t event;
    RecordRef person;
    int32_t a;
    int32_t b;
    RecordRef skill;
    bool operator==(const Event&) const = default;
};


// Aptitude for every type here is (trait 1 + trait 2) / 200: characteristic 1 weighs trait 1 whole and
// characteristic 2 trait 2, and every type names both.
class SkillGains : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        std::vector<Src> types;
        for (uint32_t id = 1; id <= 8; ++id)
            types.push_back(SkillType(id, Src::kCoaches, "", 1, 2));
        types.push_back(SkillType(30, Src::kScouts, "", 1, 2));
        types.push_back(SkillType(31, Src::kScouts, "", 1, 2));
        types.push_back(SkillType(40, Src::kPlayers, "", 1, 2));
        types.push_back(SkillType(41, Src::kPlayers, "", 1, 2));
        ASSERT_EQ(LoadTypes(types), 0);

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

        core.progressor.ClearEventLog();
    }

    // The career events the progressor received.
    std::vector<Event> Events() const
    {
        std::vector<Event> events;
        for (const ProgressorEvent& e : core.progressor.GetEventLog())
            events.push_back({e.type, e.owner, e.value, e.amount, e.subject});
        return events;
    }

    // A person of the kind with aptitude (t1 + t2) / 200 and its skills, all at 0 points.
    static void Prepare(TestPerson& person, uint32_t t1, uint32_t t2)
    {
        person.SetTrait(1, t1);
        person.SetTrait(2, t2);
        ASSERT_EQ(person.CreateSkills(&person), 1);
        for (int32_t i = 0; i < person.GetSkills()->GetCount(); ++i)
            person.GetSkills()->GetSkillAt(i)->points = 0;
    }

    cCharacteristicsTable characteristics;
    cGameClock& clock = core.clock;
};

TEST_F(SkillGains, PointsStopAtTheShareOfAFullRating)
{
    TestPerson coach(RecordRef(4, kKindCoach));
    Prepare(coach, 50, 50); // aptitude 0.5
    cCharacterSkills& skills = *coach.GetSkills();
    ASSERT_EQ(skills.GetCount(), 8);
    cPersonSkill& skill = *skills.FindSkill(3);
    const struct
    {
        uint32_t before;
        uint32_t points;
        uint32_t after;
    } cases[] = {
        {1000, 1001, 1500},     // half the points, truncated
        {124000, 1999, 124999}, // just below the cap
        {124000, 2000, 125000}, // exactly to it
        {124000, 9000, 125000}, // stopped at 1,000,000 / 8
        {125000, 4000000000u, 125000},
    };
    for (const auto& c : cases)
    {
        skill.points = c.before;
        EXPECT_EQ(skills.GainPoints(&coach, 3, c.points), 1);
        EXPECT_EQ(skill.points, c.after) << c.before << " + " << c.points;
    }
    EXPECT_EQ(skill.useCount, 5);
    EXPECT_EQ(skill.used, 1);
    // Gains leave the rating for the update to write back.
    EXPECT_EQ(coach.GetRating(), 0u);
    // No skill of the type, or no owner: nothing gained.
    EXPECT_EQ(skills.GainPoints(&coach, 30, 1000), 0);
    EXPECT_EQ(skills.GainPoints(nullptr, 3, 1000), 0);
    // A person without aptitude gains nothing, but the use counts.
    TestPerson dull(RecordRef(5, kKindCoach));
    Prepare(dull, 0, 0);
    EXPECT_EQ(dull.GetSkills()->GainPoints(&dull, 1, 50000), 1);
    EXPECT_EQ(dull.FindSkill(1)->points, 0u);
    EXPECT_EQ(dull.FindSkill(1)->useCount, 1);
}

TEST_F(SkillGains, CrossingEachThresholdIsALevelUp)
{
    TestPerson scout(RecordRef(6, kKindScout));
    Prepare(scout, 100, 100); // aptitude 1: a gain is the points given
    cCharacterSkills& skills = *scout.GetSkills();
    cPersonSkill& a = *skills.FindSkill(30);
    cPersonSkill& b = *skills.FindSkill(31);
    // Thresholds 0.15 .. 0.80 lift levels 1..6 to 2..7.
    for (int32_t i = 1; i <= 6; ++i)
    {
        const uint32_t threshold = static_cast<uint32_t>(g_LevelThresholds[i] * 1000000.0f + 0.5f);
        b.points = threshold - 1 < 500000 ? threshold - 1 : 500000;
        a.points = threshold - 1 - b.points;
        ASSERT_EQ(skills.GetLevel(), i) << threshold;

        core.progressor.ClearEventLog();
        skills.GainPoints(&scout, 30, 0); // no points: no change
        EXPECT_TRUE(Events().empty()) << threshold;
        skills.GainPoints(&scout, 30, 1);
        EXPECT_EQ(skills.GetLevel(), i + 1) << threshold;
        EXPECT_EQ(Events(), (std::vector<Event>{{22, scout.ref, i + 1, i + 1, a.ref}})) << threshold;
    }
    // Level 8 is reached at 999,998, where the total counts as full: event 24 with the old level.
    a.points = 499997;
    b.points = 500000;
    ASSERT_EQ(skills.GetLevel(), 7);
    core.progressor.ClearEventLog();
    skills.GainPoints(&scout, 30, 1);
    EXPECT_EQ(skills.GetTotalPoints(), 1000000u);
    EXPECT_EQ(Events(), (std::vector<Event>{{24, scout.ref, 7, 8, a.ref}}));
}

TEST_F(SkillGains, AFullRatingIsAPlayersEventOnce)
{
    TestPerson player(RecordRef(7, kKindPlayer)), coach(RecordRef(7, kKindCoach));
    Prepare(player, 50, 50);
    Prepare(coach, 50, 50);
    cPersonSkill& skill = *player.FindSkill(41);
    skill.rating = 19.5f;
    player.GetSkills()->GainPoints(&player, 41, 0);
    EXPECT_EQ(skill.rating, 20.0f);
    EXPECT_EQ(Events(), (std::vector<Event>{{25, player.ref, 0, player.GetLevel(), skill.ref}}));
    // Already full: no second event.
    player.GetSkills()->GainPoints(&player, 41, 0);
    EXPECT_EQ(Events().size(), 1u);
    // Not a player: none.
    coach.FindSkill(2)->rating = 19.5f;
    coach.GetSkills()->GainPoints(&coach, 2, 0);
    EXPECT_EQ(coach.FindSkill(2)->rating, 20.0f);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(SkillGains, RatingsRiseAndDecayByTheAptitudeWithinTheirRange)
{
    TestPerson coach(RecordRef(8, kKindCoach));
    Prepare(coach, 50, 50);
    cPersonSkill& skill = *coach.FindSkill(5);
    // The owner is looked up by reference in the game's tables; one not there has no aptitude.
    EXPECT_EQ(skill.AddRating(0), 0.0f);
    const struct
    {
        float before;
        int32_t decrease;
        float after;
        uint8_t used;
    } cases[] = {
        {19.7f, 0, 20.0f, 1}, {10.0f, 0, 10.5f, 1}, {0.2f, 1, 0.0f, 0},
        {10.0f, 1, 9.5f, 0},  {20.0f, 0, 20.0f, 1},
    };
    for (const auto& c : cases)
    {
        skill.rating = c.before;
        skill.used = static_cast<uint8_t>(1 - c.used);
        EXPECT_EQ(skill.AddRatingFor(&coach, c.decrease), c.after) << c.before;
        EXPECT_EQ(skill.rating, c.after) << c.before;
        EXPECT_EQ(skill.used, c.used) << c.before;
    }
}

TEST_F(SkillGains, UpdateWritesTheTotalBackAndAnswersTheChange)
{
    const struct
    {
        uint32_t rating; // the owner's rating before
        uint32_t each;   // points of each of the eight skills
        bool anyUsed;
        int32_t answer;
    } cases[] = {
        {100000, 10000, true, 0},  // level 1 stays 1
        {100000, 10000, false, 5}, // no skill used
        {100000, 20000, true, 3},  // 160,000: level 2
        {100000, 20000, false, 3}, // a level change overrides "none used"
        {700000, 125000, true, 4}, // full: level 8
        {0, 20000, false, 5},      // a rating of 0 counts as the total
    };
    for (const auto& c : cases)
    {
        TestPerson coach(RecordRef(9, kKindCoach));
        Prepare(coach, 50, 50);
        cCharacterSkills& skills = *coach.GetSkills();
        coach.SetRating(c.rating);
        for (int32_t i = 0; i < skills.GetCount(); ++i)
        {
            skills.GetSkillAt(i)->points = c.each;
            skills.GetSkillAt(i)->rating = 5.0f;
            skills.GetSkillAt(i)->used = 0;
        }
        if (c.anyUsed) skills.GetSkillAt(2)->used = 1;
        EXPECT_EQ(coach.UpdateSkills(&coach), c.answer) << c.rating << " " << c.each;
        EXPECT_EQ(coach.GetRating(), c.each * 8 > 999997 ? 1000000u : c.each * 8);
        // Idle skills lose their aptitude of rating, used ones keep theirs and their marks.
        EXPECT_EQ(skills.GetSkillAt(1)->rating, 4.5f);
        EXPECT_EQ(skills.GetSkillAt(2)->rating, c.anyUsed ? 5.0f : 4.5f);
        EXPECT_EQ(skills.GetSkillAt(2)->used, c.anyUsed ? 1 : 0);
        // Only an update without any use records its (zero) week.
        EXPECT_EQ(skills.GetHistory().GetLength(), c.anyUsed ? 0 : 1);
    }
    TestPerson none(RecordRef(9, kKindCoach));
    EXPECT_EQ(none.UpdateSkills(&none), 0);
    cCharacterSkills empty;
    EXPECT_EQ(empty.Update(nullptr), 0);
}

TEST_F(SkillGains, TeachingGainsByTheLearnerAndRecordsByTheTeacher)
{
    clock.SetTime(500000);
    TestPerson teacher(RecordRef(10, kKindCoach)), learner(RecordRef(11, kKindCoach));
    Prepare(teacher, 80, 80); // aptitude 0.8
    Prepare(learner, 50, 50); // aptitude 0.5
    const cWeeklyHistory& history = learner.GetSkills()->GetHistory();
    EXPECT_EQ(history.GetSubject(), learner.ref);
    EXPECT_EQ(history.GetStart(), 500000u);

    teacher.FindSkill(4)->points = 1000;
    EXPECT_EQ(teacher.TeachSkill(&learner, 4, 1000), 800);
    EXPECT_EQ(learner.FindSkill(4)->points, 500u);
    EXPECT_EQ(history.GetCurrentWeekValue(), 800);
    clock.SetTime(500000 + GameTime::kMinutesPerWeek - 1);
    teacher.TeachSkill(&learner, 4, 10);
    EXPECT_EQ(history.GetLength(), 1);
    EXPECT_EQ(history.GetCurrentWeekValue(), 808);

    // A teacher whose skill is complete still teaches but records nothing in the learner's week.
    clock.SetTime(500000 + GameTime::kMinutesPerWeek);
    teacher.FindSkill(4)->points = teacher.FindSkill(4)->pointsNeeded;
    EXPECT_EQ(teacher.TeachSkill(&learner, 4, 100), 80);
    EXPECT_EQ(learner.FindSkill(4)->points, 555u);
    EXPECT_EQ(history.GetLength(), 2);
    EXPECT_EQ(history.GetCurrentWeekValue(), 0);
    EXPECT_EQ(history.GetWeek(1), 808);

    // A learner without skills learns nothing.
    TestPerson plain(RecordRef(12, kKindCoach));
    EXPECT_EQ(teacher.TeachSkill(&plain, 4, 100), 0);
}

TEST_F(SkillGains, HistoryTravelsInTheSkillsRecord)
{
    clock.SetTime(3 * GameTime::kMinutesPerWeek);
    TestPerson learner(RecordRef(13, kKindCoach));
    Prepare(learner, 50, 50);
    learner.GetSkills()->AddToHistory(7);
    clock.SetTime(5 * GameTime::kMinutesPerWeek);
    learner.GetSkills()->AddToHistory(9);

    uint8_t record[cCharacterSkills::kRecordSize];
    ASSERT_TRUE(learner.GetSkills()->BuildRecord(record));
    uint8_t expected[cWeeklyHistory::kRecordSize];
    ASSERT_EQ(learner.GetSkills()->GetHistory().WriteRecord(expected, sizeof expected), 0);
    EXPECT_EQ(std::vector<uint8_t>(record + 256, record + 588),
              std::vector<uint8_t>(expected, expected + 332));

    cCharacterSkills back;
    back.ReadRecord(record, &learner);
    const cWeeklyHistory& history = back.GetHistory();
    EXPECT_EQ(history.GetSubject(), learner.ref);
    EXPECT_EQ(history.GetStart(), 3 * GameTime::kMinutesPerWeek);
    EXPECT_EQ(history.GetLength(), 2);
    EXPECT_EQ(history.GetCurrentWeek(), 2);
    EXPECT_EQ(history.GetWeek(0), 9);
    EXPECT_EQ(history.GetWeek(1), 7);
    // The loaded history carries on counting weeks from its saved start.
    back.AddToHistory(1);
    EXPECT_EQ(back.GetHistory().GetLength(), 2);
    EXPECT_EQ(back.GetHistory().GetCurrentWeekValue(), 10);
    back.Clear();
}
} // namespace
