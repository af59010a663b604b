#include "skills_fixture.h"

#include "engine/core/random.h"
#include "game/world/save_stream.h"

#include <gtest/gtest.h>

#include "support/save_job.h"

#include <vector>

namespace
{
using Src = content::CharSkillTypeSource;

// Eight coach types, one physio type, two scout types.
std::vector<Src> StaffTypes()
{
    std::vector<Src> types;
    for (uint32_t id = 1; id <= 8; ++id)
        types.push_back(SkillType(id, Src::kCoaches, "", 1, 2));
    types.push_back(SkillType(20, Src::kPhysios, "", 1, 2));
    types.push_back(SkillType(30, Src::kScouts, "", 1, 2));
    types.push_back(SkillType(31, Src::kScouts, "", 1, 2));
    return types;
}

std::vector<uint32_t> PointsOf(const cCharacterSkills& skills)
{
    std::vector<uint32_t> points;
    for (int32_t i = 0; i < skills.GetCount(); ++i)
        points.push_back(skills.GetSkillAt(i)->points);
    return points;
}

class PersonSkills : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        ASSERT_EQ(LoadTypes(StaffTypes()), 0);
    }
};

TEST_F(PersonSkills, SameOwnerSameInitialSkills)
{
    TestPerson coach(RecordRef(17, kKindCoach));
    cCharacterSkills first;
    SetRandomSeed(999);
    ASSERT_EQ(first.ChooseInitialSkills(&coach, 400000), 0);
    ASSERT_EQ(first.GetCount(), 8);

    // Other users of the global generator in between change nothing: the owner's reference seeds the split.
    for (int i = 0; i < 17; ++i)
        NextRandom();
    cCharacterSkills second;
    ASSERT_EQ(second.ChooseInitialSkills(&coach, 400000), 0);
    EXPECT_EQ(PointsOf(first), PointsOf(second));

    // Each skill is its own record of the coach, of the type in type-table order, aiming at 1,000,000 / 8.
    uint64_t total = 0;
    for (int32_t i = 0; i < first.GetCount(); ++i)
    {
        const cPersonSkill* skill = first.GetSkillAt(i);
        EXPECT_EQ(skill->type, i + 1);
        EXPECT_EQ(skill->owner, coach.ref);
        EXPECT_EQ(skill->ref, first.GetList().Get(i));
        EXPECT_EQ(skill->pointsNeeded, 125000u);
        EXPECT_LE(skill->points, 125000u);
        total += skill->points;
    }
    // The reshuffle moves points around (truncation may lose some, never add any).
    EXPECT_NE(PointsOf(first), std::vector<uint32_t>(8, 50000));
    EXPECT_LE(total, 400000u);
    EXPECT_GT(total, 400000u - 8);
    EXPECT_EQ(first.GetStoredTotal(), total);

    // Another coach gets another split.
    TestPerson other(RecordRef(18, kKindCoach));
    cCharacterSkills third;
    ASSERT_EQ(third.ChooseInitialSkills(&other, 400000), 0);
    EXPECT_NE(PointsOf(first), PointsOf(third));
}

TEST_F(PersonSkills, KindsWithFewTypes)
{
    // A kind with a single type has no second skill to trade with: the choice ends with it whole.
    TestPerson physio(RecordRef(3, kKindPhysio));
    cCharacterSkills one;
    ASSERT_EQ(one.ChooseInitialSkills(&physio, 300000), 0);
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(one.GetSkillAt(0)->points, 300000u);
    EXPECT_EQ(one.GetSkillAt(0)->pointsNeeded, 1000000u);

    // Two types are enough to reshuffle.
    TestPerson scout(RecordRef(3, kKindScout));
    cCharacterSkills two;
    ASSERT_EQ(two.ChooseInitialSkills(&scout, 300000), 0);
    EXPECT_EQ(two.GetCount(), 2);

    // The human manager (and any kind without types) gets an empty list.
    TestPerson user(RecordRef(1, kKindUser));
    cCharacterSkills none;
    EXPECT_EQ(none.ChooseInitialSkills(&user, 300000), 0);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(PersonSkills, FullSkillTableFailsAndClearFreesTheSkills)
{
    cAllSkillsTable& all = table.GetAllSkills();
    for (int32_t i = 1; i <= 1495; ++i)
        ASSERT_EQ(all.CreateSkill(i), i);
    TestPerson coach(RecordRef(1, kKindCoach));
    {
        cCharacterSkills skills;
        EXPECT_EQ(skills.ChooseInitialSkills(&coach, 400000), 4);
        EXPECT_EQ(skills.GetCount(), 5); // the skills made so far stay listed
        EXPECT_EQ(all.GetCount(), 1500);
    }
    // Destroying the list deleted its skills from the table.
    EXPECT_EQ(all.GetCount(), 1495);
}

TEST_F(PersonSkills, TotalsLevelsAndSkillPicks)
{
    TestPerson coach(RecordRef(2, kKindCoach));
    cCharacterSkills skills;
    ASSERT_EQ(skills.ChooseInitialSkills(&coach, 0), 0);
    const struct
    {
        uint32_t each;
        uint32_t total;
        int32_t level;
    } cases[] = {
        {0, 0, 1}, {18749, 149992, 1}, {18750, 150000, 2}, {124999, 999992, 7}, {124999 + 1, 1000000, 8}};
    for (const auto& c : cases)
    {
        for (int32_t i = 0; i < skills.GetCount(); ++i)
            skills.GetSkillAt(i)->points = c.each;
        EXPECT_EQ(skills.GetTotalPoints(), c.total) << c.each;
        EXPECT_EQ(skills.GetLevel(), c.level) << c.each;
    }
    // 999,998 already counts as full.
    skills.GetSkillAt(0)->points = 124998 + 6;
    EXPECT_EQ(skills.GetTotalPoints(), 1000000u);
    // All skills full: no weakest.
    for (int32_t i = 0; i < skills.GetCount(); ++i)
        skills.GetSkillAt(i)->points = 1000000;
    EXPECT_EQ(skills.GetWeakestSkill(), nullptr);
    EXPECT_EQ(skills.GetStrongestSkill(), skills.GetSkillAt(7)); // the last on ties
    skills.GetSkillAt(3)->points = 10;
    skills.GetSkillAt(5)->points = 10;
    EXPECT_EQ(skills.GetWeakestSkill(), skills.GetSkillAt(3)); // the first on ties
    EXPECT_EQ(skills.FindSkill(6), skills.GetSkillAt(5));
    EXPECT_EQ(skills.FindSkill(20), nullptr);
}

// --- Saving
// ---------------------------------------------------------------------------------------------------

// The persons of a test, saved as 48-byte records with the character part at 32.
struct PersonChunk
{
    std::vector<TestPerson*> persons;

    int32_t SaveChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginWriteChunk("PERSONS", 48, static_cast<uint16_t>(persons.size()),
                                                cSaveStream::kChunkCompressed);
        for (TestPerson* p : persons)
        {
            if (result != 0) break;
            uint8_t record[48] = {};
            record[0] = static_cast<uint8_t>(p->ref.index);
            record[2] = static_cast<uint8_t>(p->ref.kind);
            result = p->WriteRecord(stream, record, sizeof record, 32);
        }
        return result;
    }
    int32_t LoadChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginReadChunk("PERSONS");
        for (TestPerson* p : persons)
        {
            if (result != 0) break;
            uint8_t record[48];
            if ((result = stream.Read(record, sizeof record)) != 0) break;
            p->ref = RecordRef(record[0], record[2]);
            result = p->ReadRecord(stream, record + 32, 16, p);
        }
        return result;
    }
};

class SkillsSave : public PersonSkills
{
protected:
    int32_t Save(PersonChunk& persons) { return RunSaveJob("SKILLS.SAV", true, table, persons); }
    int32_t Load(PersonChunk& persons) { return RunSaveJob("SKILLS.SAV", false, table, persons); }
};

TEST_F(SkillsSave, SkillsAndAllSkillsRoundTrip)
{
    TestPerson coach(RecordRef(5, kKindCoach)), scout(RecordRef(9, kKindScout)),
        plain(RecordRef(4, kKindCoach));
    for (TestPerson* p : {&coach, &scout, &plain})
    {
        for (int32_t k = 1; k <= 5; ++k)
            p->SetTrait(k, static_cast<uint32_t>(10 * k + p->ref.index));
        p->SetRating(333333);
        p->SetCharacterType(7);
    }
    coach.SetHired(true);
    ASSERT_EQ(coach.CreateSkills(&coach), 1);
    ASSERT_EQ(scout.CreateSkills(&scout), 1);
    cPersonSkill* skill = coach.GetSkills()->GetSkillAt(2);
    skill->rating = 12.5f;
    skill->used = 1;
    skill->useCount = 7;
    skill->reserved = 0xBEEF;

    // The table as it was, to compare after the load.
    std::vector<std::vector<uint8_t>> before;
    cAllSkillsTable& all = table.GetAllSkills();
    for (int32_t i = 1; i <= all.GetHighestIndex(); ++i)
    {
        std::vector<uint8_t> bytes(28);
        cRecordWriter writer(bytes.data(), bytes.size());
        all.Get(i)->WriteRecord(&writer);
        before.push_back(bytes);
    }
    const std::vector<RecordRef> coachList(coach.GetSkills()->GetList().GetEntries(),
                                           coach.GetSkills()->GetList().GetEntries() + 8);

    PersonChunk saved{{&coach, &scout, &plain}};
    ASSERT_EQ(Save(saved), 0);

    // Load into fresh persons over a table that holds other skills.
    all.DeleteAll();
    ASSERT_EQ(all.CreateSkill(40), 40);
    TestPerson coach2, scout2, plain2;
    PersonChunk loaded{{&coach2, &scout2, &plain2}};
    ASSERT_EQ(Load(loaded), 0);

    ASSERT_EQ(all.GetHighestIndex(), static_cast<int32_t>(before.size()));
    EXPECT_EQ(all.GetCount(), 10);
    for (int32_t i = 1; i <= all.GetHighestIndex(); ++i)
    {
        std::vector<uint8_t> bytes(28);
        cRecordWriter writer(bytes.data(), bytes.size());
        ASSERT_NE(all.Get(i), nullptr) << i;
        all.Get(i)->WriteRecord(&writer);
        EXPECT_EQ(bytes, before[static_cast<size_t>(i - 1)]) << i;
    }
    EXPECT_EQ(coach2.GetTraitWord(), coach.GetTraitWord());
    EXPECT_EQ(coach2.GetTrait5Byte(), coach.GetTrait5Byte());
    EXPECT_TRUE(coach2.IsHired());
    EXPECT_FALSE(scout2.IsHired());
    EXPECT_EQ(coach2.GetRating(), 333333u);
    EXPECT_EQ(coach2.GetCharacterType(), 7u);
    ASSERT_NE(coach2.GetSkills(), nullptr);
    EXPECT_EQ(std::vector<RecordRef>(coach2.GetSkills()->GetList().GetEntries(),
                                     coach2.GetSkills()->GetList().GetEntries() + 8),
              coachList);
    EXPECT_EQ(coach2.GetSkills()->GetStoredTotal(), coach.GetSkills()->GetStoredTotal());
    EXPECT_EQ(coach2.FindSkill(3)->rating, 12.5f);
    ASSERT_NE(scout2.GetSkills(), nullptr);
    EXPECT_EQ(scout2.GetSkills()->GetCount(), 2);
    // A person without skills writes no skills record and loads none.
    EXPECT_EQ(plain2.GetSkills(), nullptr);
    EXPECT_EQ(plain2.GetTrait(3), plain.GetTrait(3));
}

TEST_F(SkillsSave, SkillsRecordLayout)
{
    TestPerson coach(RecordRef(5, kKindCoach));
    ASSERT_EQ(coach.CreateSkills(&coach), 1);
    uint8_t record[cCharacterSkills::kRecordSize];
    ASSERT_TRUE(coach.GetSkills()->BuildRecord(record));
    cRecordReader reader(record, sizeof record);
    for (int32_t i = 0; i < 61; ++i)
        EXPECT_EQ(reader.U32(static_cast<size_t>(i) * 4), coach.GetSkills()->GetList().Get(i).ToWord()) << i;
    EXPECT_EQ(reader.U16(2), kKindPersonSkill);
    EXPECT_EQ(reader.U32(588), coach.GetSkills()->GetStoredTotal());

    // Slots that are empty or of another kind are not taken back.
    cRecordWriter writer(record, sizeof record);
    writer.U32(4, RecordRef(77, kKindPlayer).ToWord());
    writer.U32(8, 0);
    cCharacterSkills back;
    back.ReadRecord(record, &coach);
    EXPECT_EQ(back.GetCount(), 6);
    EXPECT_EQ(back.GetList().Get(1), coach.GetSkills()->GetList().Get(3));
}

TEST_F(SkillsSave, AllSkillsChunkFailures)
{
    PersonChunk none;
    // An empty table saves an empty chunk, which loads as nothing to load (counted as success).
    ASSERT_EQ(Save(none), 0);
    ASSERT_EQ(table.GetAllSkills().CreateSkill(3), 3);
    cSaveStream stream;
    stream.AddHandlers(&MemberSaveHandler<cAllSkillsTable, &cAllSkillsTable::LoadChunk>,
                       &MemberSaveHandler<cAllSkillsTable, &cAllSkillsTable::SaveChunk>,
                       &table.GetAllSkills());
    std::vector<uint8_t> block(65536);
    // A skill whose own index is 0 cannot be put back.
    table.GetAllSkills().Get(3)->ref = RecordRef(0, kKindPersonSkill);
    ASSERT_EQ(stream.Save("BAD.SAV", block.data(), nullptr, 65536), 0);
    EXPECT_EQ(stream.Load("BAD.SAV", block.data(), nullptr, 65536), 4);
}
} // namespace
