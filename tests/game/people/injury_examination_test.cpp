// The club physio's examination of an injured player, on the small game: the injury is diagnosed, possibly
// found complicated, shortened to whole days; the physio practises his diagnosis skill.
#include <gtest/gtest.h>

#include "game/clubs/club.h"
#include "game/people/injury.h"
#include "game/people/person_skills.h"
#include "game/people/player.h"
#include "support/test_game.h"

TEST_F(TestGameTest, TheClubPhysioDiagnosesAndShortensAnInjury)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const cClub& club = *Core().clubs.Get(1);
    const cPerson* physio = club.Personnel().GetPhysioRef().GetPerson();
    ASSERT_NE(physio, nullptr);
    ASSERT_NE(physio->GetSkills(), nullptr);
    constexpr uint32_t kDiagnosis = 34;
    const cPersonSkill* diagnosis = physio->GetSkills()->FindSkill(kDiagnosis);
    ASSERT_NE(diagnosis, nullptr);
    const uint16_t practised = diagnosis->useCount;

    const RecordRef ref = club.Personnel().GetSquad().Get(0);
    cPlayer* player = ref.GetPlayer();
    ASSERT_NE(player, nullptr);
    cInjury& injury = player->Injury();
    injury.Start(2, 0);
    const uint32_t before = injury.GetDuration();
    ASSERT_GT(before, 0u);

    EXPECT_EQ(injury.ApplyPhysioSkills(ref), 1);
    EXPECT_TRUE(injury.HasFlag(cInjury::kDiagnosed));
    EXPECT_EQ(injury.GetDuration() % GameTime::kMinutesPerDay, 0u);
    EXPECT_LE(injury.GetDuration(), static_cast<uint32_t>(before * 1.1));
    EXPECT_EQ(injury.GetExpectedDuration(), injury.GetDuration());
    EXPECT_FLOAT_EQ(injury.GetTimeRemaining(), static_cast<float>(injury.GetDuration()));
    EXPECT_EQ(diagnosis->useCount, practised + 1);

    // A player without a club has no physio to examine him.
    cPlayer* free = nullptr;
    for (cPlayer& p : Core().players)
        if (!p.GetClubRef().IsSet())
        {
            free = &p;
            break;
        }
    ASSERT_NE(free, nullptr);
    cInjury& untreated = free->Injury();
    untreated.Start(2, 0);
    const uint32_t duration = untreated.GetDuration();
    EXPECT_EQ(untreated.ApplyPhysioSkills(free->GetRef()), 0);
    EXPECT_FALSE(untreated.HasFlag(cInjury::kDiagnosed));
    EXPECT_EQ(untreated.GetDuration(), duration);
}
