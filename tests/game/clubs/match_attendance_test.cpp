#include <gtest/gtest.h>

#include "game/clubs/match_attendance.h"

namespace
{
MatchCrowdInputs WorkedLeagueMatch(int64_t capacity)
{
    MatchCrowdInputs in;
    in.kind = kCrowdLeague;
    in.tierCrowd = 20000;
    in.seasonTickets = 8000;
    in.opponentTierCrowd = 10000;
    in.capacity = capacity;
    in.position = 10;
    in.opponentPosition = 20;
    return in;
}

TEST(MatchAttendanceTest, WorkedLeagueExamples)
{
    const MatchCrowd full = ComputeMatchCrowd(WorkedLeagueMatch(30000));
    EXPECT_EQ(full.allocation, 3000);
    EXPECT_EQ(full.room, 19000);
    EXPECT_EQ(full.home, 12540);
    EXPECT_EQ(full.away, 2200);
    EXPECT_EQ(full.Total(), 14740);

    const MatchCrowd small = ComputeMatchCrowd(WorkedLeagueMatch(15000));
    EXPECT_EQ(small.home, 5500);
    EXPECT_EQ(small.away, 1500);
    EXPECT_TRUE(small.homeCut && small.awayCut);
    EXPECT_EQ(small.Total(), 7000);
}

// Without a ground, or one smaller than the season-ticket holders, nobody more comes (the room does not
// wrap).
TEST(MatchAttendanceTest, MissingOrSmallGroundGivesNoCrowd)
{
    for (int64_t capacity : {int64_t(0), int64_t(5000)})
    {
        const MatchCrowd crowd = ComputeMatchCrowd(WorkedLeagueMatch(capacity));
        EXPECT_EQ(crowd.room, 0) << capacity;
        EXPECT_EQ(crowd.home, 0) << capacity;
        EXPECT_LE(crowd.Total(), capacity) << capacity;
    }
}

TEST(MatchAttendanceTest, PriceLevelsTierGapAndVenues)
{
    MatchCrowdInputs level = WorkedLeagueMatch(1000000);
    level.position = level.opponentPosition = 20; // only the opponent's -5 % on H
    struct Price
    {
        int32_t level, discount;
        int64_t home, away;
    } prices[] = {{3, 0, 11400, 1900},
                  {6, 0, 14820, 2470},
                  {0, 0, 7980, 1330},
                  {6, 10, 13680, 2470},
                  {9, 0, 11400, 1900}};
    for (const Price& p : prices)
    {
        level.priceLevel = p.level;
        level.discount = p.discount;
        const MatchCrowd crowd = ComputeMatchCrowd(level);
        EXPECT_EQ(crowd.home, p.home) << p.level;
        EXPECT_EQ(crowd.away, p.away) << p.level;
    }

    // A cup tie of a tier-4 home club against a tier-2 club: H doubled, V minus 15 %.
    MatchCrowdInputs cup;
    cup.kind = kCrowdCup;
    cup.capacity = 1000000;
    cup.tierCrowd = 4000;
    cup.opponentTierCrowd = 10000;
    cup.position = cup.opponentPosition = 20;
    cup.tier = 4;
    cup.opponentTier = 2;
    MatchCrowd crowd = ComputeMatchCrowd(cup);
    EXPECT_EQ(crowd.home, 3800 * 2); // after the opponent position's -5 %
    EXPECT_EQ(crowd.away, 1900 - 285);
    // Only a cup or European match elsewhere splits the ground; a friendly there still gives 20 %.
    cup.ownStadium = false;
    EXPECT_EQ(ComputeMatchCrowd(cup).allocation, 500000);
    MatchCrowdInputs friendly = cup;
    friendly.kind = kCrowdFriendly;
    EXPECT_EQ(ComputeMatchCrowd(friendly).allocation, 200000);
    friendly.kind = 6;
    EXPECT_EQ(ComputeMatchCrowd(friendly).Total(), 0);
}
} // namespace
