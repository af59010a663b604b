// A computer manager's day comes with his club's staff jobs in the clubs' stage: from 2009 on, one past his
// retirement age retires on the third day.
#include <gtest/gtest.h>

#include "game/clubs/club.h"
#include "game/people/manager.h"
#include "people_game.h"

TEST_F(TestGameTest, AComputerManagersDayRunsWithHisClubsStaffJobs)
{
    cClub* club = nullptr;
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !club; ++i)
        if (cClub* c = Core().clubs.Get(i);
            c && c->Personnel().GetManagerRef().IsOfKind(kKindComputerManager))
            club = c;
    ASSERT_NE(club, nullptr);
    const RecordRef ref = club->Personnel().GetManagerRef();
    cManager* manager = ref.GetManager();
    ASSERT_NE(manager, nullptr);

    Core().clock.Start(cDateTime(2009, 3, 2));
    manager->SetBirthDate(Core().clock.GetTime() - 80 * GameTime::kMinutesPerYear);
    ASSERT_EQ(game.AdvanceDays(2), 2);
    EXPECT_EQ(manager->GetRetirementCountdown(), 1);
    EXPECT_EQ(club->Personnel().GetManagerRef(), ref);
    ASSERT_EQ(game.AdvanceDays(1), 1);
    // Retired: his slot holds a new, younger person without a club.
    EXPECT_NE(club->Personnel().GetManagerRef(), ref);
    EXPECT_FALSE(manager->GetClubRef().IsSet());
    EXPECT_LT(manager->GetAge(), 80);
}
