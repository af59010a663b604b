#include "game/people/injury.h"
#include "engine/core/random.h"
#include "game/world/game_core.h"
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

// The draw whose unit value is k / 2^19.
constexpr uint32_t DrawForUnit(uint32_t k)
{
    return (k - 1) << 12;
}

// The draw that follows d.
constexpr uint32_t After(uint32_t d)
{
    return ParkMillerStep(d);
}

// The game around an injury: a bare game core for the clock (no world is loaded, so nobody has a club or a
// physio), and the game generator primed so that its next draw is a chosen value.
class ScriptedWorld
{
public:
    ScriptedWorld() { SetNow(100 * kDay + 600); }

    uint32_t Now() const { return core.clock.GetTime(); }
    void SetNow(uint32_t minutes) { core.clock.SetTime(minutes); }
    // The next draw of the game generator is d (1 .. 2^31 - 2); the ones after follow from it.
    static void PrimeDraw(uint32_t d)
    {
        const uint32_t before = static_cast<uint32_t>(static_cast<uint64_t>(d) * kInverse % kModulus);
        SetRandomSeed(before);
        ASSERT_EQ(ParkMillerStep(before), d);
    }

private:
    static constexpr uint64_t kModulus = 2147483647u;
    static constexpr uint64_t kInverse = 1407677000u; // 16807 x 1407677000 = 1 mod 2^31 - 1
    cGameCore core;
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
    // The unit draw picks the grade; the draw after it picks the type within the grade.
    const uint32_t tiny = DrawForUnit(2);
    const struct
    {
        uint32_t draw;
        int32_t cap, goalkeeper;
        int32_t first, count;
    } cases[] = {
        {tiny, 4, 0, 1, 6},                // grade A
        {DrawForUnit(10485), 4, 0, 1, 6},  // u just under 0.02 is still grade A
        {DrawForUnit(10486), 4, 0, 7, 14}, // just over: grade B
        {tiny, 3, 0, 7, 14},               // cap 3 turns the A share into B
        {DrawForUnit(39321), 4, 0, 7, 14}, // u just under 0.075: grade B
        {DrawForUnit(39322), 4, 0, 21, 5}, // just over: grade C of five
        {tiny, 2, 0, 21, 5},               // cap 2: grade C without goalkeeper types
        {tiny, 2, 1, 21, 7},               // goalkeeper: seven types
        {DrawForUnit(262144), 4, 1, 21, 7}, // u = 0.5 is still grade C
        {DrawForUnit(262145), 4, 1, 28, 6}, // above: grade D
        {tiny, 1, 1, 28, 6},                // cap 1: always grade D
        {DrawForUnit(524288), 4, 0, 28, 6}, // u = 1
    };
    ScriptedWorld world;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << " cap " << c.cap);
        ScriptedWorld::PrimeDraw(c.draw);
        const int32_t expected = c.first + static_cast<int32_t>(After(c.draw) % static_cast<uint32_t>(c.count));
        EXPECT_EQ(PickRandomInjuryType(c.cap, c.goalkeeper), expected);
        EXPECT_EQ(GetRandomSeed(), After(c.draw)); // two draws
    }
}

TEST(PickRandomInjuryType, GameGeneratorStaysInsideEachCap)
{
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
        {28, 6, 2 * kDay}, // weeks 0 and 0: 2 to 7 days
        {28, 11, 7 * kDay},
        {28, 12, 2 * kDay},
        {1, DrawForUnit(2), 16 * kWeek},      // smallest u: the minimum
        {13, DrawForUnit(262144), 5 * kWeek}, // 3 + trunc(0.5 x 4)
        {1, DrawForUnit(524288), 33 * kWeek}, // u = 1 reaches one week past the maximum
        {34, DrawForUnit(2), kWeek},          // illnesses: exactly one week
        {37, DrawForUnit(524288), kWeek},
    };
    ScriptedWorld world;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " draw " << c.draw);
        ScriptedWorld::PrimeDraw(c.draw);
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

    ScriptedWorld::PrimeDraw(DrawForUnit(2));
    injury.Start(10, 3); // only the flag's lowest bit counts
    EXPECT_EQ(injury.GetType(), 10);
    EXPECT_EQ(injury.GetDateInjured(), world.Now());
    EXPECT_EQ(injury.GetFlags(), cInjury::kRecurrence);
    EXPECT_EQ(injury.GetDuration(), 6 * kWeek);
    EXPECT_EQ(injury.GetActualEndDate(), world.Now() + 6 * kWeek);
    EXPECT_EQ(injury.GetRecoveryValue(), 80);
    EXPECT_TRUE(injury.IsActive());
    EXPECT_EQ(injury.GetFirstWord() & 0xFFFFF800u, 0xABCDE000u);

    world.SetNow(world.Now() + kDay);
    injury.Reset();
    EXPECT_FALSE(injury.IsActive());
    EXPECT_EQ(injury.GetType(), 0);
    EXPECT_EQ(injury.GetDateInjured(), world.Now());
    EXPECT_EQ(injury.GetFirstWord(), 0xABCDE000u);
    EXPECT_EQ(injury.GetReturnCondition(), 80); // left as it was

    EXPECT_TRUE(injury.Start(35, 0).IsIllness());
    EXPECT_FALSE(injury.Start(33, 0).IsIllness());
}

TEST(InjuryRecord, CountdownEndsExactlyOrEarly)
{
    ScriptedWorld world;
    cInjury exact = Injury(28, world.Now(), 2 * kDay);
    const uint32_t scheduledEnd = world.Now() + 2 * kDay;
    exact.SetRecoveryValue(7);
    uint8_t record[cInjury::kRecordSize];
    cRecordWriter writer(record, sizeof record);
    exact.Write(writer, 0);
    cRecordWriter(record, sizeof record).U32(28, scheduledEnd);
    cRecordReader reader(record, sizeof record);
    exact.Read(reader, 0);

    world.SetNow(world.Now() + kDay);
    exact.Recover(kDay);
    EXPECT_TRUE(exact.IsActive());
    EXPECT_FLOAT_EQ(exact.GetHealedFraction(), 0.5f);
    world.SetNow(world.Now() + kDay);
    exact.Recover(kDay);
    EXPECT_FALSE(exact.IsActive());
    EXPECT_EQ(exact.GetActualEndDate(), scheduledEnd); // reached 0 without going below
    EXPECT_EQ(exact.GetRecoveryValue(), 7);
    EXPECT_EQ(exact.GetHealedFraction(), 1.0f);

    cInjury early = Injury(22, world.Now(), 3 * kDay);
    early.Recover(2 * kDay);
    world.SetNow(world.Now() + 5 * kDay);
    early.Recover(2 * kDay); // below 0: ends now
    EXPECT_FALSE(early.IsActive());
    EXPECT_EQ(early.GetTimeRemaining(), 0.0f);
    EXPECT_EQ(early.GetActualEndDate(), world.Now());
    EXPECT_EQ(early.GetRecoveryValue(), 70);
    early.Recover(kDay); // an ended injury stays as it is
    EXPECT_EQ(early.GetActualEndDate(), world.Now());
}

TEST(InjuryRecord, EndDateTimeSavedAndTimeSince)
{
    ScriptedWorld world;
    ScriptedWorld::PrimeDraw(DrawForUnit(2));
    cInjury injury;
    injury.Start(13, 0); // three weeks from 100 days and 600 minutes
    EXPECT_EQ(injury.GetEndDate(), 121 * kDay);
    world.SetNow(world.Now() + 10 * kDay);
    EXPECT_EQ(injury.GetTimeSinceInjury(), 10 * kDay);
    injury.Recover(3 * kWeek + 1); // ends early, now
    EXPECT_EQ(injury.GetTimeSaved(), 121 * kDay - world.Now());
    world.SetNow(200 * kDay);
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
    cInjury injury = Injury(20, world.Now(), kWeek);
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

// Nobody has a club physio or a medical centre here: every estimate is the plain one.
TEST(InjuryEstimates, WithoutPhysioOrCentreThePlainFigures)
{
    ScriptedWorld world;
    const RecordRef player{7, kKindPlayer};
    const uint32_t injured = 10 * kDay + 300;
    cInjury injury = Injury(1, injured, 4 * kWeek);   // return condition 50, physio skill 36
    EXPECT_EQ(injury.GetRecoveryRate(player), 50);    // no such person: no recovery score
    EXPECT_EQ(Injury(12, 0, 0).GetRecoveryRate(player), InjuryTypeTable[12].returnCondition);
    EXPECT_EQ(injury.ComputePhysioRecovery(player), 50);
    EXPECT_EQ(injury.GetTreatedEndDate(player), injured + 4 * kWeek); // not rounded
    EXPECT_EQ(injury.GetPhysioAdjustedTotal(player), 4 * kWeek);
    // The time left counts whole days to the treated end, and nothing once it has passed.
    EXPECT_EQ(injury.GetTimeLeft(player, injured), 4 * kWeek);
    EXPECT_EQ(injury.GetTimeLeft(player, injured + kDay + 1), 4 * kWeek - 2 * kDay);
    EXPECT_EQ(injury.GetTimeLeft(player, injured + 4 * kWeek), 0u);
    EXPECT_EQ(injury.GetTimeLeft(player, injured + 5 * kWeek), 0u);
    // The examination needs a club physio.
    cInjury examined = Injury(2, world.Now(), 10 * kWeek);
    EXPECT_EQ(examined.ApplyPhysioSkills(player), 0);
    EXPECT_FALSE(examined.HasFlag(cInjury::kDiagnosed));
    EXPECT_EQ(examined.GetDuration(), 10 * kWeek);
}

TEST(InjuryRecord, SaveRecordRoundTrip)
{
    ScriptedWorld world;
    ScriptedWorld::PrimeDraw(DrawForUnit(300000));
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
