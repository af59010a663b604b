/*
 * Checks how a person's rating and traits are stored, read back as levels, and generated from a
 * seed. The seed comes from the person's record reference, so the same reference gives the same
 * traits and rating every time. Staff ratings of clubs are tested with facts passed in directly,
 * which needs no club in the game data.
 */
#include "skills_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
TEST(Character, LevelAndPercentOfTheRating)
{
    TestPerson person;
    const struct
    {
        uint32_t rating;
        // The percentage does not follow the rating in proportion: 150000 reads 23 and 500000
        // reads 70. It also rounds, so 999999 shows 100 while the level is still 7.
        int32_t level, percent;
    } cases[] = {{0, 1, 0},       {149999, 1, 23}, {150000, 2, 23}, {250000, 3, 38},
                 {500000, 4, 70}, {550000, 5, 76}, {999999, 7, 100}, {1000000, 8, 100}};
    for (const auto& c : cases)
    {
        person.SetRating(c.rating);
        EXPECT_EQ(person.GetLevel(), c.level) << c.rating;
        EXPECT_EQ(person.GetRatingPercent(), c.percent) << c.rating;
    }
    EXPECT_EQ(LevelOfFraction(-1.0f), 1);
    EXPECT_EQ(LevelOfFraction(0.8f), 7);
}

TEST(Character, TraitsStayInTheirBits)
{
    TestPerson person;
    // Set before the traits, to show that writing trait 5 keeps the hired bit, which is the top
    // bit of the same byte.
    person.SetHired(true);
    for (int32_t k = 1; k <= 5; ++k)
        person.SetTrait(k, 127);
    person.SetTrait(2, 0x80 | 5); // cut to 7 bits
    // Traits 1 to 4 take 7 bits each, 28 in all; trait 2 sits in bits 7 to 13 and now holds 5.
    EXPECT_EQ(person.GetTraitWord(), (0x0FFFFFFFu & ~(0x7Fu << 7)) | (5u << 7));
    EXPECT_EQ(person.GetTrait5Byte(), 0xFF);
    EXPECT_TRUE(person.IsHired());
    person.Clear();
    EXPECT_EQ(person.GetTraitWord(), 0u);
    EXPECT_FALSE(person.IsHired());
}

TEST(Character, SameSeedSameTraitsAndRating)
{
    const float bases[5] = {20, 0, 63, 40, 10};
    // With base 0 and quality 100, a factor of 1.27 reaches 127 at most, the largest value 7 bits
    // hold.
    const float factors[5] = {1.0f, 1.27f, 0.5f, 0.0f, 0.8f};
    TestPerson a(RecordRef(12, kKindCoach)), b(RecordRef(12, kKindCoach)), c(RecordRef(13, kKindCoach));
    ASSERT_EQ(cCharacter::GenerateTraitsFrom(SeedOfRef(a.ref), &a, 100, bases, factors), 0);
    ASSERT_EQ(cCharacter::GenerateTraitsFrom(SeedOfRef(b.ref), &b, 100, bases, factors), 0);
    ASSERT_EQ(cCharacter::GenerateTraitsFrom(SeedOfRef(c.ref), &c, 100, bases, factors), 0);
    EXPECT_EQ(a.GetTraitWord(), b.GetTraitWord());
    EXPECT_EQ(a.GetTrait5Byte(), b.GetTrait5Byte());
    EXPECT_EQ(a.GetRating(), b.GetRating());
    EXPECT_NE(a.GetRating(), c.GetRating());
    EXPECT_EQ(a.GetCharacterType(), 7u);

    // trait = base + (100 - base) x Q x factor / 2 x (1 + u), u in (0, 1].
    EXPECT_GE(a.GetTrait(1), 60u);
    EXPECT_LE(a.GetTrait(1), 100u);
    EXPECT_EQ(a.GetTrait(4), 40u); // factor 0: the base
    // 63 + 37 x 0.5 / 2 = 72.25 is the lower limit for trait 3.
    EXPECT_GE(a.GetTrait(3), 72u);
    // The rating lies between 0.70 and 1.0 of Q x 1,000,000.
    for (int32_t quality : {100, 50, 0})
        for (uint16_t index = 1; index < 40; ++index)
        {
            TestPerson p(RecordRef(index, kKindScout));
            ASSERT_EQ(cCharacter::GenerateTraitsFrom(SeedOfRef(p.ref), &p, quality, bases, factors), 0);
            // Quality 50 gives 350000 to 500000; at quality 0 both limits are 0, so the rating
            // must be 0.
            EXPECT_GE(p.GetRating(), static_cast<uint32_t>(quality * 7000)) << index;
            EXPECT_LE(p.GetRating(), static_cast<uint32_t>(quality * 10000)) << index;
        }
    EXPECT_EQ(cCharacter::GenerateTraitsFrom(1, nullptr, 100, bases, factors), 10);
}

TEST(Character, SignedDrawsAreNeverZeroAndTakeBothSigns)
{
    uint32_t state = SeedToState(0);
    EXPECT_EQ(state, 1u);
    std::set<bool> signs;
    for (int i = 0; i < 2000; ++i)
    {
        const float r = GameRandomSigned(state);
        EXPECT_NE(r, 0.0f);
        EXPECT_GE(r, -1.0f);
        EXPECT_LE(r, 1.0f);
        signs.insert(r > 0);
    }
    // A set of bool holds two values at most, so size 2 means both signs were drawn.
    EXPECT_EQ(signs.size(), 2u);
}

TEST(Character, StaffRatingsOfClubs)
{
    ClubStaffFacts facts;
    EXPECT_EQ(RandomStaffRatingForClub(RecordRef(200, kKindClub)), 0u);
    EXPECT_EQ(RandomStaffRatingForClub(RecordRef(5, kKindPlayer)), 0u);
    EXPECT_EQ(ClubExpectedStaffRating(RecordRef(200, kKindClub)), 1u);
    // Staff quality v = field + 1 picks level i + 1 with i = 1, 2, 2, 3, 3, 4, 4, 5; the rating lies in the
    // lower half of that level.
    const int32_t levels[8] = {1, 2, 2, 3, 3, 4, 4, 5};
    for (uint32_t field = 0; field < 8; ++field)
    {
        facts.staffQuality = field;
        const int32_t i = levels[field];
        // For field 0, i is 1 and the level runs from 150000 to 250000, so ratings must lie from
        // 150000 up to, but not including, 200000.
        const uint32_t lo = static_cast<uint32_t>(g_LevelThresholds[i] * 1000000.0f);
        const uint32_t hi = static_cast<uint32_t>(g_LevelThresholds[i + 1] * 1000000.0f);
        for (uint16_t club = 1; club < 30; ++club)
        {
            const uint32_t rating = RandomStaffRating(RecordRef(club, kKindClub), facts);
            EXPECT_GE(rating, lo);
            EXPECT_LT(rating, lo + (hi - lo) / 2);
            EXPECT_EQ(rating, RandomStaffRating(RecordRef(club, kKindClub), facts));
        }
    }
    facts.staffLevel = 0; // counts as 4: A = 250,000
    facts.financeRating = 0;
    facts.investmentRating = -3;
    const uint32_t expected = ExpectedStaffRating(RecordRef(7, kKindClub), facts);
    EXPECT_EQ(expected, ExpectedStaffRating(RecordRef(7, kKindClub), facts));
    EXPECT_GT(expected, 125000u);
    // With a finance rating of 0 and a negative investment rating, the result stays above half of
    // A and at or below 255000.
    EXPECT_LE(expected, 250000u + 2500u + 2500u);
}
} // namespace
