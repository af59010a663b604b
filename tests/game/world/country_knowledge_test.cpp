// A country's average value percent follows how well the user knows its clubs' players: his own club's are
// fully known from his first day.
#include <gtest/gtest.h>

#include "game/clubs/club.h"
#include "support/test_game.h"

TEST_F(TestGameTest, ACountrysAverageFollowsTheUsersKnowledgeOfItsClubs)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const cClub* own = Core().clubs.Get(1);
    const cCountry* country = own->GetCountryRef()->GetCountry();
    ASSERT_NE(country, nullptr);
    int32_t clubs = 0;
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex(); ++i)
        if (const cClub* club = Core().clubs.Get(i); club && *club->GetCountryRef() == country->GetRef())
            ++clubs;
    ASSERT_GT(clubs, 1);

    EXPECT_FLOAT_EQ(own->Personnel().GetAverageValuePercent(5), 0.0f);
    ASSERT_EQ(game.AdvanceDays(1), 1);
    EXPECT_FLOAT_EQ(own->Personnel().GetAverageValuePercent(5), 100.0f);
    // Nobody else is known yet: his club alone moves the mean.
    EXPECT_NEAR(country->GetAverageRating(5), 100.0f / static_cast<float>(clubs), 1e-3f);
    EXPECT_GT(Core().countries.GetAverageRating(5), 0.0f);
}
