// Background players made for a club of the running game: an ability copied from a player of the club's band,
// an age under the limit, a usable nationality with its names.
#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "support/test_game.h"

TEST_F(TestGameTest, GeneratedPlayersFitTheirClubsBand)
{
    cClub& club = *Core().clubs.Get(1);
    const int32_t year = Core().clock.GetDate().GetYear();
    const struct
    {
        uint8_t rating;
        int32_t from, to; // the copied player's ability: rating - 32 .. rating - 2, at least 30 .. 40
    } cases[] = {{70, 38, 68}, {0, 30, 40}};
    for (const auto& c : cases)
    {
        club.SetRatingByte(c.rating);
        for (int n = 0; n < 10; ++n)
        {
            SCOPED_TRACE(testing::Message() << "rating " << int{c.rating} << ", player " << n);
            const RecordRef ref = Core().players.CreateGenerated(club.GetRef());
            const cPlayer* p = ref.GetPlayer();
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->IsBackground());
            // The baseline is the copied player's ability less 8.
            EXPECT_GE(p->GetBaselineAbility() + 8, c.from);
            EXPECT_LE(p->GetBaselineAbility() + 8, c.to);
            for (int32_t k = 1; k <= cPlayer::kSkillCount; ++k)
            {
                EXPECT_GE(p->GetStoredSkill(k), 1);
                EXPECT_LE(p->GetStoredSkill(k), 99);
            }
            // Born 17 to 34 years before this year; a day field of 0 is the last day of the month before.
            cDateTime born;
            born.SetMinutes(p->GetBirthDate());
            const bool lastOfYear = born.GetMonth() == 12 && born.GetDay() == 31;
            EXPECT_GE(born.GetYear(), year - 34 - (lastOfYear ? 1 : 0));
            EXPECT_LE(born.GetYear(), year - 17);
            EXPECT_TRUE(Core().nameGenerator.IsUsableCountry(p->GetCountryRef()));
            EXPECT_NE(p->GetFirstNameId(), 0);
            EXPECT_NE(p->GetSurnameId(), 0);
            EXPECT_EQ(p->Fields().knownAsId, 0);
            EXPECT_FALSE(p->GetClubRef().IsSet()); // the club signs him itself
        }
    }
}
