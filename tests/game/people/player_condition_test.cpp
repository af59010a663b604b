#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/player.h"

namespace
{
void SetAppearances(cPlayer& p, int32_t cls, uint32_t n)
{
    cPlayerSeasonStats& s = p.Fields().seasonStats;
    s.SetWord(cls, 0, (s.GetWord(cls, 0) & 0x03FFFFFFu) | n << 26);
}

// A player's daily recovery at the club of his day, as the day hands it to him.
class PlayerConditionTest : public ::testing::Test
{
protected:
    cGameDay today;
    cClub club;
    cPlayer player;
};
} // namespace

TEST(PlayerCondition, SetAndGetKeepToOneTo100)
{
    cPlayer p;
    p.Fields().attributes = 0xFFFFFFFFu;
    p.SetCondition(150);
    EXPECT_EQ(p.GetCondition(), 100);
    p.SetCondition(37);
    EXPECT_EQ(p.GetCondition(), 37);
    // The neighbouring fields stay as they were.
    EXPECT_EQ(p.Fields().attributes & ~(0x7Fu << 7), 0xFFFFFFFFu & ~(0x7Fu << 7));

    p.Fields().attributes = 0;
    EXPECT_EQ(p.GetCondition(), 1);
    p.Fields().attributes = 127u << 7;
    EXPECT_EQ(p.GetCondition(), 100);
}

TEST(PlayerCondition, EmptyConditionDrawsSixtyToNinetyFive)
{
    cPlayer p;
    for (int32_t v : {0, -5, -1000})
        for (int i = 0; i < 50; ++i)
        {
            p.SetCondition(v);
            EXPECT_GE(p.GetCondition(), 60);
            EXPECT_LE(p.GetCondition(), 95);
        }
    // The draw follows the player generator.
    cPlayer::SetPlayerRandomState(12345);
    p.SetCondition(0);
    const int32_t first = p.GetCondition();
    cPlayer::SetPlayerRandomState(12345);
    p.SetCondition(0);
    EXPECT_EQ(p.GetCondition(), first);
}

TEST_F(PlayerConditionTest, ComputerClubRecoveryAtRating25HasNoRandomCut)
{
    // Rating 25 gives a = 2, not above 2: trunc(2 - 2 x n / 140) per day, n the season's appearances.
    club.SetRatingByte(25);
    struct Case
    {
        uint32_t league, cup, other;
        int32_t gain;
    };
    for (const Case& c : {Case{0, 0, 0, 2}, Case{20, 0, 30, 1}, Case{20, 15, 0, 1}, Case{63, 63, 63, 0}})
    {
        SetAppearances(player, 0, c.other);
        SetAppearances(player, 1, c.league);
        SetAppearances(player, 2, c.cup);
        player.SetCondition(50);
        const uint32_t seed = GetRandomSeed();
        EXPECT_EQ(player.RecoverCondition(today, &club), 1);
        EXPECT_EQ(player.GetCondition(), 50 + c.gain) << c.league << " " << c.cup;
        EXPECT_EQ(GetRandomSeed(), seed);
    }
}

TEST_F(PlayerConditionTest, ComputerClubRecoveryAboveTwoTakesARandomCut)
{
    // Rating 100: a = 8, cut by up to a quarter: 6..8 before the appearances.
    club.SetRatingByte(100);
    SetRandomSeed(999);
    for (int i = 0; i < 40; ++i)
    {
        player.SetCondition(50);
        player.RecoverCondition(today, &club);
        EXPECT_GE(player.GetCondition(), 56);
        EXPECT_LE(player.GetCondition(), 58);
    }
    EXPECT_NE(GetRandomSeed(), 999u);
    player.SetCondition(98);
    player.RecoverCondition(today, &club);
    EXPECT_EQ(player.GetCondition(), 100);
}

TEST_F(PlayerConditionTest, NoRecoveryAtAHumanClubOrWithoutAClub)
{
    club.SetRatingByte(100);
    club.SetHumanManaged(true);
    player.SetCondition(50);
    EXPECT_EQ(player.RecoverCondition(today, &club), 1);
    EXPECT_EQ(player.GetCondition(), 50);

    cPlayer free;
    free.SetCondition(50);
    EXPECT_EQ(free.RecoverCondition(today, nullptr), 1);
    EXPECT_EQ(free.GetCondition(), 50);
}

TEST(PlayerCondition, RecoveryTermsAreTheFormulasBitForBit)
{
    // Worked out here at run time (volatile: no constant folding), compared bit for bit: a reciprocal in
    // place of either division would differ for some values.
    volatile float hundred = 100.0f, thirtyFive = 35.0f;
    for (int32_t r = 0; r < 256; ++r)
    {
        const float expected = static_cast<float>(r) / hundred * 8.0f;
        EXPECT_EQ(std::bit_cast<uint32_t>(ConditionGainOfRating(static_cast<uint8_t>(r))),
                  std::bit_cast<uint32_t>(expected))
            << r;
    }
    // Past what five 6-bit counters hold, too.
    for (int32_t n = 0; n <= 400; ++n)
    {
        const float expected = static_cast<float>(n) / thirtyFive * 0.25f;
        EXPECT_EQ(std::bit_cast<uint32_t>(ConditionShareOfAppearances(n)), std::bit_cast<uint32_t>(expected))
            << n;
    }
}

TEST(PlayerForm, RecentFormAndTheBrokenRun)
{
    cPlayer p;
    for (int i = 0; i < 9; ++i)
        p.RecordResult(false);
    EXPECT_EQ(p.GetRecentFormPercent(), 100);
    p.RecordResult(true);
    EXPECT_EQ(p.GetRecentFormPercent(), 10);

    // Ten wins then a defeat breaks the run; one more result of either kind leaves it behind.
    for (int i = 0; i < 10; ++i)
        p.RecordResult(true);
    EXPECT_FALSE(p.HasBrokenRun());
    p.RecordResult(false);
    EXPECT_TRUE(p.HasBrokenRun());
    EXPECT_EQ(p.Fields().recentCount, 20u);
    EXPECT_EQ(p.GetRecentFormPercent(), 55); // 11 wins among the last 20
    p.RecordResult(false);
    EXPECT_FALSE(p.HasBrokenRun());

    // Nine wins and a defeat is no run; so is a run with too few results recorded.
    cPlayer q;
    for (int i = 0; i < 2; ++i)
        q.RecordResult(false);
    for (int i = 0; i < 9; ++i)
        q.RecordResult(true);
    q.RecordResult(false);
    EXPECT_FALSE(q.HasBrokenRun());
    cPlayer r;
    for (int i = 0; i < 10; ++i)
        r.RecordResult(true);
    r.RecordResult(false);
    EXPECT_TRUE(r.HasBrokenRun()); // count 11
    r.Fields().recentCount = 10;
    EXPECT_FALSE(r.HasBrokenRun());
}

TEST(PlayerForm, AverageRatingOverCompetitiveAndOtherMatches)
{
    cPlayer p;
    EXPECT_EQ(p.GetAverageRating(), 0);
    auto& f = p.Fields();
    f.ratingsA = (1300u << 14) | 0x3FFF; // season sum 1300; the month sum is not part of it
    f.seedWord = 700u | (0xFFu << 19);   // other sum 700
    f.counters = (2u << 12) | (1u << 19) | (5u << 24);
    EXPECT_EQ(p.GetAverageRating(), 666);
}
