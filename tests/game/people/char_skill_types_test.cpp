/*
 * Turns skill type sources into the CHARACTER_SKILLS files, loads those into the fixture's table
 * and checks what comes back: flags, groups, texts, icon names, counts per person kind and error
 * codes. LoadTypes goes from sources to a load result in one call, while WriteTypes leaves the
 * load to the test, which can then remove or cut a file before it calls Load. A load answers 0 on
 * success, 21 for a missing record file and 4 for records it cannot take. The last three tests
 * need no files and work on position codes, one person's skill points and the store of all skills.
 */
#include "skills_fixture.h"

#include "game/clubs/club.h"
#include "game/world/save_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Src = content::CharSkillTypeSource;

TEST_F(SkillsTest, EveryRecordBitLandsInItsField)
{
    // One type per record bit, so a bit that lands in the wrong place shows as the wrong test failing.
    struct Case
    {
        uint32_t bits;
        // Training group 3 is a field of its own in the source and not one of the Src bits, so the
        // last case passes bits 0 and sets only this.
        bool training3;
        uint32_t flags, groups;
    };
    const Case cases[] = {
        {Src::kTraining1, false, 0, cCharSkillType::kGroupTraining1},
        {Src::kCommercialManagers, false, cCharSkillType::kFlagCommercialManagers, 0},
        {Src::kCoaches, false, cCharSkillType::kFlagCoaches, 0},
        {Src::kDEF, false, cCharSkillType::kFlagDEF, 0},
        {Src::kComputerManagers, false, cCharSkillType::kFlagComputerManagers, 0},
        {Src::kATT, false, cCharSkillType::kFlagATT, 0},
        {Src::kMID, false, cCharSkillType::kFlagMID, 0},
        {Src::kPhysios, false, cCharSkillType::kFlagPhysios, 0},
        {Src::kPlayers, false, cCharSkillType::kFlagPlayers, 0},
        {Src::kScouts, false, cCharSkillType::kFlagScouts, 0},
        {Src::kGK, false, cCharSkillType::kFlagGK1, 0},
        {Src::kGK2, false, cCharSkillType::kFlagGK2, 0},
        {Src::kTraining4, false, cCharSkillType::kFlagTrainingGroup4, 0},
        {Src::kTraining2, false, 0, cCharSkillType::kGroupTraining2},
        {Src::kFlag16, false, cCharSkillType::kFlagCopiedBit16, 0},
        {0, true, 0, cCharSkillType::kGroupTraining3},
    };
    std::vector<Src> types;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Ids start at 1 because a record with id 0 is skipped by the load.
        Src t = SkillType(static_cast<uint32_t>(i + 1), cases[i].bits, "Name", 5, 7);
        t.training3 = cases[i].training3;
        t.kindCode = 9;
        t.description = "Desc " + std::to_string(i);
        types.push_back(t);
    }
    ASSERT_EQ(LoadTypes(types), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const cCharSkillType* type = table.GetType(static_cast<int32_t>(i + 1));
        ASSERT_NE(type, nullptr) << i;
        EXPECT_EQ(type->id, i + 1);
        EXPECT_EQ(type->personKind, kKindPlayer) << "kind code 9";
        EXPECT_EQ(type->characteristic1, 5u);
        EXPECT_EQ(type->characteristic2, 7u);
        // The icon bits share the flags word but are not part of the case, so they are masked out;
        // the groups below are compared whole.
        EXPECT_EQ(type->flags & ~cCharSkillType::kFlagIconMask, cases[i].flags) << i;
        EXPECT_EQ(type->groups, cases[i].groups) << i;
        EXPECT_STREQ(type->GetName(), "Name");
        // The descriptions differ from type to type, so a text taken from a neighbouring type
        // would show here.
        EXPECT_EQ(type->GetDescription(), "Desc " + std::to_string(i));
        EXPECT_EQ(std::string(type->GetIconBaseName()), "s_" + std::to_string(i + 1));
    }
    EXPECT_STREQ(table.GetName(), "Char Skills");
    EXPECT_TRUE(table.GetAllSkills().IsInitialised());
}

TEST_F(SkillsTest, CategoriesByPersonKind)
{
    // A type counts once in each category whose bit it has: type 1 is both a player and a coach
    // skill, so coaches reach 2 with type 2, and type 3 serves physios and scouts alike.
    ASSERT_EQ(LoadTypes({SkillType(1, Src::kPlayers | Src::kCoaches), SkillType(2, Src::kCoaches),
                         SkillType(3, Src::kPhysios | Src::kScouts), SkillType(4, Src::kComputerManagers),
                         SkillType(5, Src::kCommercialManagers)}),
              0);
    const struct
    {
        uint32_t kind;
        int32_t count;
    } cases[] = {{kKindPlayer, 1},
                 {kKindCoach, 2},
                 {kKindPhysio, 1},
                 {kKindScout, 1},
                 {kKindComputerManager, 1},
                 {kKindCommercialManager, 1},
                 {kKindUser, 0},
                 {0, 0},
                 {15, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(table.CountOfCategory(c.kind), c.count) << c.kind;
}

TEST_F(SkillsTest, LoadFailures)
{
    // No file at all.
    EXPECT_EQ(table.Load(".", "English"), 21);
    // The texts are read before the records: a missing record file leaves them loaded.
    WriteTypes({SkillType(1, Src::kCoaches)});
    std::filesystem::remove(Native("ASSETS/English/CHARACTER_SKILLS.BIN"));
    EXPECT_EQ(table.Load(".", "English"), 21);
    EXPECT_STRNE(table.GetString(1), cStringTable::kNotLocalised);

    // Id 0 is skipped; a second record with a taken id cannot be stored.
    ASSERT_EQ(LoadTypes({SkillType(0, Src::kCoaches), SkillType(3, Src::kCoaches)}), 0);
    // Only type 3 was stored. Skipping id 0 still lets the load answer 0, while the repeated id
    // below makes the whole load answer 4.
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(LoadTypes({SkillType(3, Src::kCoaches), SkillType(3, Src::kPhysios)}), 4);

    // A count that claims more records than the file holds is refused before anything is read.
    WriteTypes({SkillType(1, Src::kCoaches), SkillType(2, Src::kCoaches)});
    std::string bin = ReadFile("ASSETS/English/CHARACTER_SKILLS.BIN");
    // Dropping the last byte leaves the count at 2 with the second record one byte short, which is
    // enough for the refusal.
    MakeFile("ASSETS/English/CHARACTER_SKILLS.BIN", bin.substr(0, bin.size() - 1));
    EXPECT_EQ(table.Load(".", "English"), 4);

    // Missing texts leave the names to the string table's own fallback, not a failure.
    WriteTypes({SkillType(1, Src::kCoaches)});
    std::filesystem::remove(Native("ASSETS/English/CHARACTER_SKILLS.SIN"));
    ASSERT_EQ(table.Load(".", "English"), 0);
    EXPECT_STREQ(table.GetType(1)->GetName(), cStringTable::kNotLocalised);
}

TEST_F(SkillsTest, IconNames)
{
    ASSERT_EQ(LoadTypes({SkillType(57, Src::kCoaches), SkillType(12, Src::kCoaches)}), 0);
    const cCharSkillType* flagIcon = table.GetType(57);
    const cCharSkillType* plain = table.GetType(12);
    // Without a human manager's club the country icon is the type's own.
    EXPECT_STREQ(flagIcon->GetIconBaseName(), "s_57");
    EXPECT_STREQ(plain->GetIconBaseName(), "s_12");
    char buffer[32];
    // The first argument picks the prefix, 1 for "b_" and 0 for "s_"; the number after it stays
    // the same.
    EXPECT_STREQ(flagIcon->GetIconName(1, buffer, sizeof buffer), "b_57");
    EXPECT_STREQ(flagIcon->GetIconName(0, buffer, sizeof buffer), "s_57");
    // Room for two characters and the terminator: "b_57" is cut to "b_" and still ends properly.
    // Without a buffer the answer is null, whatever size is passed.
    char small[3];
    EXPECT_STREQ(flagIcon->GetIconName(1, small, sizeof small), "b_");
    EXPECT_EQ(flagIcon->GetIconName(1, nullptr, 10), nullptr);

    // A skill of no type (or a type the table lacks) falls back to the default icon and text 503.
    PublishInterfaceTexts({{503, "Unknown skill"}});
    cPersonSkill none;
    EXPECT_STREQ(none.GetIconName(1, buffer, sizeof buffer), "TEXTURES\\ZTEMP040.PNG");
    // The fallback is copied into the caller's buffer as well as returned, just like a real icon
    // name.
    EXPECT_STREQ(buffer, "TEXTURES\\ZTEMP040.PNG");
    EXPECT_STREQ(none.GetTypeName(), "Unknown skill");
    // Only types 57 and 12 are loaded, so 40 is a type number the table lacks.
    none.type = 40;
    EXPECT_STREQ(none.GetTypeName(), "Unknown skill");
    none.type = 12;
    EXPECT_STREQ(none.GetTypeName(), "Skill 12");
}

// The category is the code divided by 100: 1 to 4 give GK, DEF, MID and ATT. Codes 99 and 500 lie
// just outside, with 0 and 5 hundreds, and give none.
TEST(SkillCodes, HundredsDigitGivesThePositionCategory)
{
    const struct
    {
        uint16_t code;
        PositionCategory category;
    } cases[] = {{101, kPositionCategoryGK},  {250, kPositionCategoryDEF},  {399, kPositionCategoryMID},
                 {400, kPositionCategoryATT}, {500, kPositionCategoryNone}, {99, kPositionCategoryNone}};
    for (const auto& c : cases)
        EXPECT_EQ(SkillCodeToPositionCategory(c.code), c.category) << c.code;
}

// Progress is points over points needed, capped at 1, and the level counts the thresholds that
// progress has reached. A threshold itself already belongs to the higher level.
TEST(PersonSkill, ProgressLevelsAndPointsToNextLevel)
{
    cPersonSkill skill;
    skill.pointsNeeded = 125000;
    EXPECT_EQ(skill.GetProgress(), 0.0f);
    EXPECT_EQ(skill.GetLevel(), 1);
    const struct
    {
        uint32_t points;
        int32_t level;
        // Distance to the next threshold in points: at 18750 the next one is 0.25 x 125000 =
        // 31250, so 12500 are left. At level 8 there is no next level and the answer is 0.
        int32_t toNext;
    } cases[] = {
        {18749, 1, 18750 - 18749}, // 0.15 x 125000 = 18750
        {18750, 2, 31250 - 18750},
        {124999, 7, 1},
        {125000, 8, 0},
        {900000, 8, 0}, // more than needed: progress stays 1
    };
    for (const auto& c : cases)
    {
        skill.points = c.points;
        EXPECT_EQ(skill.GetLevel(), c.level) << c.points;
        EXPECT_EQ(skill.GetPointsToNextLevel(), c.toNext) << c.points;
    }
    // The last case left 900000 points of 125000 needed, a ratio of 7.2, which is capped.
    EXPECT_EQ(skill.GetProgress(), 1.0f);
    EXPECT_EQ(skill.GetLevelFraction(), 1.0f);

    // With one skill (points needed 1,000,000) the fraction is the way from one threshold to the next.
    skill.pointsNeeded = 1000000;
    skill.points = 200000; // level 2: 0.15 .. 0.25
    // 200000 of 1000000 is 0.2, and (0.2 - 0.15) / (0.25 - 0.15) = 0.5.
    EXPECT_NEAR(skill.GetLevelFraction(), 0.5f, 1e-5f);
}

TEST(AllSkills, CreateRefusesIndexesOutsideTheTable)
{
    cAllSkillsTable all;
    ASSERT_EQ(all.Init(), 0);
    EXPECT_STREQ(all.GetName(), "ALLSKILLS");
    // The highest valid index is 1500, and success answers the index itself. The second call with
    // 1500 further down fails because that slot is already taken.
    EXPECT_EQ(all.CreateSkill(1500), 1500);
    EXPECT_EQ(all.CreateSkill(1501), kNoSlot);
    EXPECT_EQ(all.CreateSkill(0), kNoSlot);
    EXPECT_EQ(all.CreateSkill(1500), kNoSlot);
    EXPECT_EQ(all.GetSkill(RecordRef(1500, kKindPersonSkill)), all.Get(1500));
    // The reference's kind is checked as well as its index: 1500 is in use, but a player reference
    // does not reach it.
    EXPECT_EQ(all.GetSkill(RecordRef(1500, kKindPlayer)), nullptr);
}
} // namespace
