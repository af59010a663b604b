#include <gtest/gtest.h>

#include <memory>

#include "core_test_support.h"
#include "engine/core/crt_random.h"
#include "game/clubs/club.h"
#include "game/world/core_people_world.h"

namespace
{
// The first club the sample world holds.
cClub* FirstClub(cGameCore& core)
{
    for (int32_t index = 1; index <= cClubs::kCapacity; ++index)
        if (cClub* club = core.clubs.Get(index)) return club;
    return nullptr;
}

class CorePeopleWorld : public testing::Test
{
protected:
    void SetUp() override { StartSampleGame(core, 777); }

    SampleContent content;
    cGameCore core;
};
} // namespace

TEST_F(CorePeopleWorld, EverySeamAnswersTheCoresClockAsItMoves)
{
    for (int32_t day = 0; day < 3; ++day)
    {
        const uint32_t now = core.clock.GetTime();
        EXPECT_EQ(PersonWorld().GetTime(), now) << "day " << day;
        EXPECT_EQ(GetInjuryWorld().GetTime(), now) << "day " << day;
        EXPECT_EQ(GetDisciplineWorld().GetTime(), now) << "day " << day;
        ASSERT_TRUE(AdvanceOneDay(core));
    }
    EXPECT_EQ(PersonWorld().GetGameYear(), 2008);
    EXPECT_EQ(PersonWorld().GetGameSeed(), 777u);
    // The yellow-card cut-off is the coming season's, in April 2009, after today.
    const uint32_t cutOff = GetDisciplineWorld().GetCardCutOffDate();
    EXPECT_EQ(cutOff, core.clock.GetAprilDate());
    EXPECT_GT(cutOff, core.clock.GetTime());
    cDateTime date;
    date.SetMinutes(cutOff);
    EXPECT_EQ(date.GetYear(), 2009);
    EXPECT_EQ(date.GetMonth(), 4);
}

TEST_F(CorePeopleWorld, DrawsComeFromTheProjectsCrtGenerator)
{
    CrtSrand(31);
    int32_t seen[4];
    for (int32_t& draw : seen)
        draw = PersonWorld().CrtRand();
    CrtSrand(31);
    for (int32_t draw : seen)
        EXPECT_EQ(draw, CrtRand());
    EXPECT_NE(seen[0] | seen[1] | seen[2] | seen[3], 0);
}

TEST_F(CorePeopleWorld, ClubsAreFoundByReferenceOfTheirKindOnly)
{
    cClub* club = FirstClub(core);
    ASSERT_NE(club, nullptr);
    const RecordRef ref = club->GetRef();
    ASSERT_TRUE(ref.IsOfKind(kKindClub));
    EXPECT_EQ(PersonWorld().GetClub(ref), club);

    const struct
    {
        RecordRef ref;
        const char* what;
    } misses[] = {
        {RecordRef(ref.index, kKindStadium), "another kind"},
        {RecordRef(ref.index, kKindClubBoard), "the club's board"},
        {RecordRef(0, kKindClub), "index 0"},
        {RecordRef(cClubs::kCapacity + 5, kKindClub), "beyond the table"},
        {RecordRef(), "no reference"},
    };
    for (const auto& miss : misses)
    {
        EXPECT_EQ(PersonWorld().GetClub(miss.ref), nullptr) << miss.what;
        EXPECT_FALSE(GetDisciplineWorld().GetClubCoach(miss.ref).IsSet()) << miss.what;
    }
    EXPECT_EQ(GetDisciplineWorld().GetClubCoach(ref), club->Personnel().GetCoachRef());
    // Nobody manages a club until the human manager exists.
    EXPECT_FALSE(GetDisciplineWorld().IsHumanClub(ref));
    EXPECT_FALSE(GetDisciplineWorld().IsHumanClub(RecordRef()));
}

TEST(CorePeopleWorldLifetime, TheCoresDestructionLeavesTheDefaultsInstalled)
{
    SampleContent content;
    {
        auto core = std::make_unique<cGameCore>();
        StartSampleGame(*core, 5);
        ASSERT_TRUE(AdvanceOneDay(*core));
        EXPECT_EQ(&PersonWorld(), static_cast<cPersonWorld*>(&core->GetPeopleWorlds().person));
        EXPECT_EQ(&GetInjuryWorld(), static_cast<cInjuryWorld*>(&core->GetPeopleWorlds().injury));
        EXPECT_EQ(&GetDisciplineWorld(), static_cast<cDisciplineWorld*>(&core->GetPeopleWorlds().discipline));
    }
    // Answered by the "no game" worlds: anything reaching the dead core would show under the sanitizers.
    EXPECT_EQ(PersonWorld().GetTime(), 0u);
    EXPECT_EQ(PersonWorld().GetGameSeed(), 0u);
    EXPECT_EQ(PersonWorld().GetClub(RecordRef(1, kKindClub)), nullptr);
    EXPECT_EQ(GetInjuryWorld().GetTime(), 0u);
    EXPECT_EQ(GetDisciplineWorld().GetTime(), 0u);
    EXPECT_EQ(GetDisciplineWorld().GetCardCutOffDate(), 0u);
}

TEST(CorePeopleWorldLifetime, TheCoreRemovesOnlyItsOwnWorlds)
{
    cDisciplineWorld other;
    {
        cGameCore core;
        SetDisciplineWorld(&other);
    }
    EXPECT_EQ(&GetDisciplineWorld(), &other);
    SetDisciplineWorld(nullptr);
}
