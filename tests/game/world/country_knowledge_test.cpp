// A country's average value percent follows how well the user knows its clubs' players: his own club's are
// fully known from the day he takes the job.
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

    // Taking the job marks his squad known at once.
    EXPECT_FLOAT_EQ(own->Personnel().GetAverageValuePercent(5), 100.0f);
    ASSERT_EQ(game.AdvanceDays(1), 1);
    EXPECT_FLOAT_EQ(own->Personnel().GetAverageValuePercent(5), 100.0f);
    // Nobody else is known yet: his club alone moves the mean.
    EXPECT_NEAR(country->GetAverageRating(5), 100.0f / static_cast<float>(clubs), 1e-3f);
    EXPECT_GT(Core().countries.GetAverageRating(5), 0.0f);
}

// A playable country tells four season dates of the leader of its first division; another country none.
TEST_F(TestGameTest, TheLeaderDatesOfACountrysFirstDivision)
{
    const cCountry* harland = Core().countries.Get(29);
    ASSERT_NE(harland, nullptr);
    char buffers[4][32];
    char* const texts[4] = {buffers[0], buffers[1], buffers[2], buffers[3]};
    harland->GetLeaderDates(texts, sizeof buffers[0]);
    char summer[32];
    cGameClock::FormatDate(summer, sizeof summer, 11, Core().clock.GetSummerWindowStart());
    EXPECT_STRNE(summer, "");
    EXPECT_STREQ(buffers[0], summer);
    for (const char* text : buffers)
        EXPECT_STRNE(text, "");
    // Caledrun reads the same first division as Harland.
    const cCountry* caledrun = Core().countries.Get(76);
    ASSERT_NE(caledrun, nullptr);
    char theirs[4][32];
    char* const theirTexts[4] = {theirs[0], theirs[1], theirs[2], theirs[3]};
    caledrun->GetLeaderDates(theirTexts, sizeof theirs[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(theirs[i], buffers[i]) << i;
    // A named league gives its own leader's dates; a league the game does not have empties the four.
    char other[4][32];
    char* const otherTexts[4] = {other[0], other[1], other[2], other[3]};
    harland->GetTransferWindowDates(otherTexts, sizeof other[0], RecordRef(2, kKindLeague));
    EXPECT_STREQ(other[0], summer);
    harland->GetTransferWindowDates(otherTexts, sizeof other[0], RecordRef(999, kKindLeague));
    for (const char* text : other)
        EXPECT_STREQ(text, "");

    for (int32_t id = 1; id <= Core().countries.GetHighestIndex(); ++id)
        if (const cCountry* other = Core().countries.Get(id); other && other->GetId() != 29 && other->GetId() != 76 &&
                                                             other->GetId() != 34 && other->GetId() != 36 &&
                                                             other->GetId() != 45 && other->GetId() != 82)
        {
            other->GetLeaderDates(texts, sizeof buffers[0]);
            for (const char* text : buffers)
                EXPECT_STREQ(text, "") << id;
            break;
        }
}
