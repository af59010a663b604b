#include "game/people/injury.h"
#include "game/world/save_record.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace
{

constexpr uint32_t kDay = 1440;
constexpr uint32_t kWeek = 10080;
constexpr RecordRef kPlayer{7, kKindPlayer};
constexpr RecordRef kPhysio{2, kKindPhysio};

// The draw whose unit value is k / 2^19.
constexpr uint32_t DrawForUnit(uint32_t k)
{
    return (k - 1) << 12;
}

// A game with a scripted generator and a settable club physio, skills and medical centre.
class ScriptedWorld : public cInjuryWorld
{
public:
    ScriptedWorld() { SetInjuryWorld(this); }
    ~ScriptedWorld() override { SetInjuryWorld(nullptr); }

    uint32_t GetTime() override { return now; }
    uint32_t NextDraw() override
    {
        EXPECT_FALSE(draws.empty()) << "generator drawn more often than scripted";
        if (draws.empty()) return 1;
        const uint32_t d = draws.front();
        draws.pop_front();
        return d;
    }
    float GetRecoveryScore(RecordRef) override { return recoveryScore; }
    RecordRef GetClubPhysio(RecordRef) override { return clubPhysio; }
    bool GetSkillProgress(RecordRef staff, int32_t skill, float& progress) override
    {
        auto it = skills.find({staff.ToWord(), skill});
        if (it == skills.end()) return false;
        progress = it->second;
        return true;
    }
    int32_t GetSkillCount(RecordRef) override { return skillCount; }
    void TeachSkill(RecordRef staff, int32_t skill, int32_t points) override
    {
        taught.push_back({staff.ToWord(), skill, points});
    }
    bool GetMedicalCentreFactor(const cInjury&, float& factor) override
    {
        factor = centreFactor;
        return hasCentre;
    }
    bool IsInTreatmentAtHumanClub(RecordRef) override { return inTreatment; }
    RecordRef GetUserPhysio() override { return userPhysio; }

    void Skill(RecordRef staff, int32_t skill, float progress) { skills[{staff.ToWord(), skill}] = progress; }

    uint32_t now = 100 * kDay + 600;
    std::deque<uint32_t> draws;
    float recoveryScore = 0;
    RecordRef clubPhysio;
    RecordRef userPhysio;
    std::map<std::pair<uint32_t, int32_t>, float> skills;
    int32_t skillCount = 0;
    struct Taught
    {
        uint32_t staff;
        int32_t skill, points;
    };
    std::vector<Taught> taught;
    bool hasCentre = false;
    float centreFactor = 0;
    bool inTreatment = false;
};

cInjury Injury(int32_t type, uint32_t dateInjured, uint32_t duration)
{
    cInjury injury;
    injury.SetType(type);
    injury.SetDateInjured(dateInjured);
    injury.SetDuration(duration);
    injury.SetTimeRemaining(static_cast<float>(duration));
    return injury;
}

TEST(InjuryTypes, RowsAtStartMiddleAndEndAsTranscribed)
{
    const InjuryType expected[] = {
        {0, 0, 0, 100, 0, 0, 0, 0, 0, 78, 0, 222, 0},
        {1, 'A', 100, 90, 16, 32, 80, 50, 50, 79, 0, 472, 36},
        {2, 'A', 100, 80, 40, 78, 100, 50, 50, 80, 0, 472, 36},
        {18, 'B', 100, 100, 3, 12, 20, 70, 50, 99, 0, 477, 41},
        {19, 'B', 100, 100, 5, 10, 30, 70, 50, 100, 0, 477, 41},
        {26, 'C', 100, 100, 4, 8, 0, 80, 50, 108, 1, 478, 41},
        {28, 'D', 20, 100, 0, 0, 0, 0, 50, 110, 0, 470, 37},
        {32, 'D', 30, 100, 1, 3, 0, 0, 50, 115, 0, 472, 36},
        {33, 'D', 30, 100, 1, 2, 0, 0, 50, 116, 0, 470, 40},
        {37, 'E', 20, 100, 1, 0, 0, 0, 0, 120, 0, 479, 42},
    };
    for (const InjuryType& e : expected)
    {
        SCOPED_TRACE(e.type);
        const InjuryType& row = InjuryTypeTable[e.type];
        EXPECT_EQ(row.type, e.type);
        EXPECT_EQ(row.grade, e.grade);
        EXPECT_EQ(row.conditionLoss, e.conditionLoss);
        EXPECT_EQ(row.fullRecoveryChance, e.fullRecoveryChance);
        EXPECT_EQ(row.weeksMin, e.weeksMin);
        EXPECT_EQ(row.weeksMax, e.weeksMax);
        EXPECT_EQ(row.complicationChance, e.complicationChance);
        EXPECT_EQ(row.returnCondition, e.returnCondition);
        EXPECT_EQ(row.recurrencePerYear, e.recurrencePerYear);
        EXPECT_EQ(row.nameText, e.nameText);
        EXPECT_EQ(row.goalkeepersOnly, e.goalkeepersOnly);
        EXPECT_EQ(row.undiagnosedNameText, e.undiagnosedNameText);
        EXPECT_EQ(row.physioSkill, e.physioSkill);
    }
}

TEST(InjuryTypes, GradesGoalkeeperRowsAndOutOfRangeTypes)
{
    std::string grades;
    for (int32_t t = 1; t < kInjuryTypeCount; ++t)
    {
        EXPECT_EQ(InjuryTypeTable[t].type, t);
        grades += static_cast<char>(InjuryTypeTable[t].grade);
        EXPECT_EQ(InjuryTypeTable[t].goalkeepersOnly, t == 26 || t == 27 ? 1 : 0) << t;
    }
    EXPECT_EQ(grades, "AAAAAABBBBBBBBBBBBBBCCCCCCCDDDDDDEEEE");
    for (int32_t bad : {-1, 38, 1000})
        EXPECT_EQ(&GetInjuryType(bad), &InjuryTypeTable[0]);
}

TEST(PickRandomInjuryType, SeverityCapsGoalkeeperFlagAndBoundaries)
{
    const uint32_t tiny = DrawForUnit(1);
    const struct
    {
        uint32_t draw;
        int32_t cap, goalkeeper;
        uint32_t next;
        int32_t expected;
    } cases[] = {
        {tiny, 4, 0, 5, 6},                  // grade A, last of six
        {DrawForUnit(10485), 4, 0, 0, 1},    // u just under 0.02 is still grade A
        {DrawForUnit(10486), 4, 0, 0, 7},    // just over: grade B
        {tiny, 3, 0, 13, 20},                // cap 3 turns the A share into B
        {DrawForUnit(39321), 4, 0, 14, 7},   // u just under 0.075: grade B, Next mod 14
        {DrawForUnit(39322), 4, 0, 6, 22},   // just over: grade C of five (6 mod 5)
        {tiny, 2, 0, 4, 25},                 // cap 2: grade C without goalkeeper types
        {tiny, 2, 1, 6, 27},                 // goalkeeper: seven types
        {DrawForUnit(262144), 4, 1, 5, 26},  // u = 0.5 is still grade C
        {DrawForUnit(262145), 4, 1, 5, 33},  // above: grade D
        {tiny, 1, 1, 0, 28},                 // cap 1: always grade D
        {DrawForUnit(524288), 4, 0, 11, 33}, // u = 1
    };
    ScriptedWorld world;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << " cap " << c.cap);
        world.draws = {c.draw, c.next};
        EXPECT_EQ(PickRandomInjuryType(c.cap, c.goalkeeper), c.expected);
        EXPECT_TRUE(world.draws.empty());
    }
}

TEST(PickRandomInjuryType, GameGeneratorStaysInsideEachCap)
{
    // No world installed: the draws come from the game generator.
    for (int32_t cap = 1; cap <= 4; ++cap)
    {
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 3000; ++i)
            seen.insert(PickRandomInjuryType(cap, 0));
        const int32_t lowest = cap == 4 ? 1 : cap == 3 ? 7 : cap == 2 ? 21 : 28;
        EXPECT_EQ(*seen.begin(), lowest) << cap;
        EXPECT_EQ(*seen.rbegin(), 33) << cap;
        EXPECT_FALSE(seen.count(26) || seen.count(27)) << cap;
        EXPECT_FALSE(seen.count(34)) << cap;
    }
}

TEST(InjuryDuration, WeekRangesShortInjuriesAndIllnesses)
{
    const struct
    {
        int32_t type;
        uint32_t draw;
        uint32_t minutes;
    } cases[] = {
        {28, 0, 2 * kDay}, // weeks 0 and 0: 2 to 7 days
        {28, 5, 7 * kDay},
        {28, 6, 2 * kDay},
        {1, DrawForUnit(1), 16 * kWeek},      // smallest u: the minimum
        {13, DrawForUnit(262144), 5 * kWeek}, // 3 + trunc(0.5 x 4)
        {1, DrawForUnit(524288), 33 * kWeek}, // u = 1 reaches one week past the maximum
        {34, DrawForUnit(1), kWeek},          // illnesses: exactly one week
        {37, DrawForUnit(524288), kWeek},
    };
    ScriptedWorld world;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " draw " << c.draw);
        world.draws = {c.draw};
        cInjury injury;
        injury.SetType(c.type);
        EXPECT_EQ(injury.RollDuration(), c.minutes);
        EXPECT_EQ(injury.GetDuration(), c.minutes);
        EXPECT_EQ(injury.GetExpectedDuration(), c.minutes);
        EXPECT_EQ(injury.GetTimeRemaining(), static_cast<float>(c.minutes));
        EXPECT_EQ(injury.GetReturnCondition(), InjuryTypeTable[c.type].returnCondition);
    }
}

TEST(InjuryRecord, StartSetsDatesFlagsAndKeepsForeignBits)
{
    ScriptedWorld world;
    uint8_t bytes[cInjury::kRecordSize] = {};
    cRecordWriter(bytes, sizeof bytes).U32(0, 0xABCDE000u | 0x600u | 0x33u); // foreign bits, two flags
    cRecordReader reader(bytes, sizeof bytes);
    cInjury injury;
    injury.Read(reader, 0);

    world.draws = {DrawForUnit(1)};
    injury.Start(10, 3); // only the flag's lowest bit counts
    EXPECT_EQ(injury.GetType(), 10);
    EXPECT_EQ(injury.GetDateInjured(), world.now);
    EXPECT_EQ(injury.GetFlags(), cInjury::kRecurrence);
    EXPECT_EQ(injury.GetDuration(), 6 * kWeek);
    EXPECT_EQ(injury.GetActualEndDate(), world.now + 6 * kWeek);
    EXPECT_EQ(injury.GetRecoveryValue(), 80);
    EXPECT_TRUE(injury.IsActive());
    EXPECT_EQ(injury.GetFirstWord() & 0xFFFFF800u, 0xABCDE000u);

    world.now += kDay;
    injury.Reset();
    EXPECT_FALSE(injury.IsActive());
    EXPECT_EQ(injury.GetType(), 0);
    EXPECT_EQ(injury.GetDateInjured(), world.now);
    EXPECT_EQ(injury.GetFirstWord(), 0xABCDE000u);
    EXPECT_EQ(injury.GetReturnCondition(), 80); // left as it was

    world.draws = {DrawForUnit(1), DrawForUnit(1)};
    EXPECT_TRUE(injury.Start(35, 0).IsIllness());
    EXPECT_FALSE(injury.Start(33, 0).IsIllness());
}

TEST(InjuryRecord, CountdownEndsExactlyOrEarly)
{
    ScriptedWorld world;
    cInjury exact = Injury(28, world.now, 2 * kDay);
    const uint32_t scheduledEnd = world.now + 2 * kDay;
    exact.SetRecoveryValue(7);
    uint8_t record[cInjury::kRecordSize];
    cRecordWriter writer(record, sizeof record);
    exact.Write(writer, 0);
    cRecordWriter(record, sizeof record).U32(28, scheduledEnd);
    cRecordReader reader(record, sizeof record);
    exact.Read(reader, 0);

    world.now += kDay;
    exact.Recover(kDay);
    EXPECT_TRUE(exact.IsActive());
    EXPECT_FLOAT_EQ(exact.GetHealedFraction(), 0.5f);
    world.now += kDay;
    exact.Recover(kDay);
    EXPECT_FALSE(exact.IsActive());
    EXPECT_EQ(exact.GetActualEndDate(), scheduledEnd); // reached 0 without going below
    EXPECT_EQ(exact.GetRecoveryValue(), 7);
    EXPECT_EQ(exact.GetHealedFraction(), 1.0f);

    cInjury early = Injury(22, world.now, 3 * kDay);
    early.Recover(2 * kDay);
    world.now += 5 * kDay;
    early.Recover(2 * kDay); // below 0: ends now
    EXPECT_FALSE(early.IsActive());
    EXPECT_EQ(early.GetTimeRemaining(), 0.0f);
    EXPECT_EQ(early.GetActualEndDate(), world.now);
    EXPECT_EQ(early.GetRecoveryValue(), 70);
    early.Recover(kDay); // an ended injury stays as it is
    EXPECT_EQ(early.GetActualEndDate(), world.now);
}

TEST(InjuryRecord, EndDateTimeSavedAndTimeSince)
{
    ScriptedWorld world;
    world.draws = {DrawForUnit(1)};
    cInjury injury;
    injury.Start(13, 0); // three weeks from 100 days and 600 minutes
    EXPECT_EQ(injury.GetEndDate(), 121 * kDay);
    world.now += 10 * kDay;
    EXPECT_EQ(injury.GetTimeSinceInjury(), 10 * kDay);
    injury.Recover(3 * kWeek + 1); // ends early, now
    EXPECT_EQ(injury.GetTimeSaved(), 121 * kDay - world.now);
    world.now = 200 * kDay;
    cInjury overdue = Injury(13, 100 * kDay, kWeek);
    overdue.Recover(2 * kWeek);
    EXPECT_EQ(overdue.GetTimeSaved(), 0u); // ended after its expected end

    cInjury none;
    none.SetDateInjured(0);
    EXPECT_EQ(none.GetEndDate(), 0u);
}

TEST(InjuryTexts, SpecificNameAndSeverityOnlyOnceDiagnosed)
{
    ScriptedWorld world;
    cInjury injury = Injury(20, world.now, kWeek);
    EXPECT_EQ(injury.GetNameId(), 474);
    EXPECT_EQ(injury.GetUndiagnosedNameId(), 474);
    EXPECT_EQ(injury.GetSeverityTextId(), 222);
    injury.SetFlag(cInjury::kDiagnosed, true);
    EXPECT_EQ(injury.GetNameId(), 101);
    EXPECT_EQ(injury.GetUndiagnosedNameId(), 474);
    EXPECT_EQ(injury.GetSeverityTextId(), 505);
    injury.SetType(37);
    EXPECT_EQ(injury.GetSeverityTextId(), 508);
    injury.SetType(0);
    EXPECT_EQ(injury.GetSeverityTextId(), 222);
    injury.SetType(99);
    EXPECT_EQ(injury.GetNameId(), 78);
}

TEST(InjuryEstimates, ReturnConditionAloneAndWithPhysioAndCentre)
{
    ScriptedWorld world;
    world.recoveryScore = 0.5f;
    cInjury injury = Injury(1, world.now, 4 * kWeek); // return condition 50, physio skill 36
    EXPECT_EQ(injury.GetRecoveryRate(kPlayer), 62);   // 50 + 50 x 0.5 x 0.5
    world.recoveryScore = 1.0f;
    EXPECT_EQ(Injury(12, 0, 0).GetRecoveryRate(kPlayer), 95);
    world.recoveryScore = 0.5f;

    // Every piece missing in turn leaves the plain rate.
    EXPECT_EQ(injury.ComputePhysioRecovery(kPlayer), 62);
    world.clubPhysio = kPhysio;
    world.Skill(kPhysio, 34, 0.5f);
    world.Skill(kPhysio, 36, 1.0f);
    world.hasCentre = true;
    world.centreFactor = 0.2f;
    EXPECT_EQ(injury.ComputePhysioRecovery(kPlayer), 62); // no skill 46
    world.Skill(kPhysio, 46, 0.5f);
    EXPECT_EQ(injury.ComputePhysioRecovery(kPlayer), 72); // 62 + 38 x 0.5 x 2.2 / 4
    world.hasCentre = false;
    EXPECT_EQ(injury.ComputePhysioRecovery(kPlayer), 62);
    world.hasCentre = true;
    world.Skill(kPhysio, 36, 1.0f);
    world.Skill(kPhysio, 34, 1.0f);
    world.Skill(kPhysio, 46, 1.0f);
    world.centreFactor = 1.0f;
    world.recoveryScore = 1.0f;
    EXPECT_EQ(injury.ComputePhysioRecovery(kPlayer), 87); // 75 + 25 x 0.5
}

TEST(InjuryEstimates, TreatedEndDateAndPhysioAdjustedTotal)
{
    ScriptedWorld world;
    const uint32_t injured = 10 * kDay + 300;
    cInjury injury = Injury(1, injured, 4 * kWeek);
    EXPECT_EQ(injury.GetTreatedEndDate(kPlayer), injured + 4 * kWeek); // not rounded
    world.clubPhysio = kPhysio;
    world.Skill(kPhysio, 34, 0.5f);
    world.Skill(kPhysio, 36, 1.0f);
    EXPECT_EQ(injury.GetTreatedEndDate(kPlayer), injured + 4 * kWeek); // no medical centre
    world.hasCentre = true;
    world.centreFactor = 0.5f;
    // f = 2/3: 40320 / (5/3) = 24192; 14700 + 24192 = 38892, down to the day.
    EXPECT_EQ(injury.GetTreatedEndDate(kPlayer), 27 * kDay);

    EXPECT_EQ(injury.GetPhysioAdjustedTotal(kPlayer), 4 * kWeek); // not in treatment
    world.inTreatment = true;
    EXPECT_EQ(injury.GetPhysioAdjustedTotal(kPlayer), 4 * kWeek); // the manager has no physio
    const RecordRef userPhysio{5, kKindPhysio};
    world.userPhysio = userPhysio;
    EXPECT_EQ(injury.GetPhysioAdjustedTotal(kPlayer), 2 * kWeek); // no such skill counts as 1
    world.Skill(userPhysio, 36, 0.5f);
    EXPECT_EQ(injury.GetPhysioAdjustedTotal(kPlayer), 26880u);
}

TEST(InjuryExamination, NeedsClubPhysio)
{
    ScriptedWorld world;
    cInjury injury = Injury(2, world.now, 10 * kWeek);
    EXPECT_EQ(injury.ApplyPhysioSkills(kPlayer), 0);
    EXPECT_FALSE(injury.HasFlag(cInjury::kDiagnosed));
    EXPECT_EQ(injury.GetDuration(), 10 * kWeek);
    EXPECT_TRUE(world.taught.empty());
}

TEST(InjuryExamination, ComplicationChanceByDiagnosisSkill)
{
    const struct
    {
        int32_t type;
        bool hasSkill34;
        float p34;
        uint32_t next;
        bool complicated;
    } cases[] = {
        {2, false, 0, 0, true},                             // without skill 34 only a roll of 0 complicates
        {2, false, 0, 1, false},    {2, true, 0, 99, true}, // skill 34 at 0: the type's full chance (100)
        {10, true, 0, 0, true},                             // a chance of 0 still complicates on 0
        {10, true, 0, 1, false},    {1, true, 0.5f, 140, true}, // chance 80 x 0.5 = 40; 140 mod 100 = 40
        {1, true, 0.5f, 41, false}, {1, true, 1.0f, 200, true}, {1, true, 1.0f, 301, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " p34 " << c.p34 << " next " << c.next);
        ScriptedWorld world;
        world.clubPhysio = kPhysio;
        if (c.hasSkill34) world.Skill(kPhysio, 34, c.p34);
        world.draws = {c.next};
        cInjury injury = Injury(c.type, world.now, 4 * kWeek);
        EXPECT_EQ(injury.ApplyPhysioSkills(kPlayer), 1);
        EXPECT_TRUE(injury.HasFlag(cInjury::kDiagnosed));
        EXPECT_EQ(injury.HasFlag(cInjury::kComplicated), c.complicated);
        // 44352 minutes when complicated, then down to whole days.
        EXPECT_EQ(injury.GetDuration(), c.complicated ? 30 * kDay : 28 * kDay);
    }
}

TEST(InjuryExamination, ShortensByRecoveryToWholeDaysAndTeachesDiagnosis)
{
    ScriptedWorld world;
    world.clubPhysio = kPhysio;
    world.recoveryScore = 0.5f;
    world.skillCount = 3;
    world.draws = {0}; // complicated: 40320 -> 44352
    cInjury injury = Injury(2, world.now, 4 * kWeek);
    ASSERT_EQ(injury.ApplyPhysioSkills(kPlayer), 1);
    // 44352 - 0.5 x 44352 x 0.25 = 38808: 26 whole days.
    EXPECT_EQ(injury.GetDuration(), 26 * kDay);
    EXPECT_EQ(injury.GetExpectedDuration(), 26 * kDay);
    EXPECT_EQ(injury.GetTimeRemaining(), static_cast<float>(26 * kDay));
    ASSERT_EQ(world.taught.size(), 1u);
    EXPECT_EQ(world.taught[0].staff, kPhysio.ToWord());
    EXPECT_EQ(world.taught[0].skill, 34);
    EXPECT_EQ(world.taught[0].points, 3333); // (1,000,000 div 3) / 100

    world.skillCount = 0;
    world.draws = {1};
    cInjury again = Injury(2, world.now, kWeek);
    again.ApplyPhysioSkills(kPlayer);
    EXPECT_EQ(world.taught.back().points, 0);
}

TEST(InjuryRecord, SaveRecordRoundTrip)
{
    ScriptedWorld world;
    world.draws = {DrawForUnit(300000)};
    cInjury injury;
    injury.Start(8, 1);
    injury.SetFlag(cInjury::kDiagnosed, true);
    injury.Recover(1000.5f);
    uint8_t bytes[40] = {};
    cRecordWriter writer(bytes, sizeof bytes);
    injury.Write(writer, 8);
    ASSERT_TRUE(writer.Ok());
    cRecordReader reader(bytes, sizeof bytes);
    cInjury copy;
    copy.Read(reader, 8);
    EXPECT_EQ(copy.GetFirstWord(), injury.GetFirstWord());
    EXPECT_EQ(copy.GetType(), 8);
    EXPECT_EQ(copy.GetDateInjured(), injury.GetDateInjured());
    EXPECT_EQ(copy.GetDuration(), injury.GetDuration());
    EXPECT_EQ(copy.GetExpectedDuration(), injury.GetExpectedDuration());
    EXPECT_EQ(copy.GetReturnCondition(), 50);
    EXPECT_EQ(copy.GetTimeRemaining(), injury.GetTimeRemaining());
    EXPECT_EQ(copy.GetActualEndDate(), injury.GetActualEndDate());
    EXPECT_EQ(bytes[8 + 4], 8);
}

} // namespace
