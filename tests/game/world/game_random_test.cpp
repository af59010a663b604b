/*
 * Tests the multiplicative generator with factor 16807 and modulus 2^31 - 1, as an object and as
 * static functions that advance a caller's state word. Expected values are exact, so a change in
 * rounding or in the number of draws used shows up.
 */
#include "game/world/game_random.h"

#include <gtest/gtest.h>

TEST(GameRandom, ParkMillerSequences)
{
    GameRandom one(1);
    // From state 1 the first values are 16807 and its square 282475249; from the third on the
    // modulus takes effect.
    for (uint32_t expected : {16807u, 282475249u, 1622650073u, 984943658u, 1144108930u})
        EXPECT_EQ(one.Next(), expected);

    GameRandom byDefault;
    // The default state is 54321, and 54321 * 16807 = 912973047.
    EXPECT_EQ(byDefault.Next(), 912973047u);

    GameRandom top(2147483646u);
    // The state is the modulus minus 1, so the next is the modulus minus 16807.
    EXPECT_EQ(top.Next(), 2147466840u);
}

TEST(GameRandom, UnitDrawsStayInsideTheirRange)
{
    // 1407677000 is the inverse of 16807 modulo 2^31 - 1: its next draw is 1, the smallest there is.
    GameRandom lowest(1407677000u);
    EXPECT_EQ(lowest.NextFloat(), 1.0f / 524288.0f);
    EXPECT_EQ(lowest.state, 1u);

    // And its negation draws 2^31 - 2, the largest.
    GameRandom highest(2147483647u - 1407677000u);
    EXPECT_EQ(highest.NextFloat(), 1.0f);
    EXPECT_EQ(highest.state, 2147483646u);
}

TEST(GameRandom, StateWordFormsDrawTheGlobalSequence)
{
    SetRandomSeed(kDefaultRandomSeed);
    uint32_t copy = kDefaultRandomSeed;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GameRandom::Next(copy), NextRandom());
    EXPECT_EQ(copy, GetRandomSeed());

    uint32_t state = copy;
    GameRandom value(copy);
    EXPECT_EQ(GameRandom::NextFloat(state), value.NextFloat());
    EXPECT_EQ(state, value.state);
}

TEST(GameRandom, BetweenSpansItsBoundsInEitherOrder)
{
    struct Case
    {
        uint32_t state; // whose next draw is the lowest, the highest or one at u = 0.7556
        int32_t a, b, expected;
    };
    // The result is the lower bound plus u times the distance, rounded down: 0.7556 * 100 gives
    // 75, and -100 + 0.7556 * 200 = 51.1 gives 51. The upper bound is reached with u = 1.0.
    const Case cases[] = {
        {1407677000u, 3, 10, 3},     {2147483647u - 1407677000u, 3, 10, 10},
        {1407677000u, 10, 3, 3},     {2147483647u - 1407677000u, 10, 3, 10},
        {282475249u, 0, 100, 75},    {282475249u, 100, 0, 75},
        {282475249u, -100, 100, 51}, {282475249u, 5, 5, 5},
    };
    for (const Case& c : cases)
    {
        GameRandom r(c.state);
        EXPECT_EQ(r.Between(c.a, c.b), c.expected) << c.state << " " << c.a << " " << c.b;
        uint32_t word = c.state;
        EXPECT_EQ(GameRandom::Between(word, c.a, c.b), c.expected);
        EXPECT_EQ(word, r.state);
    }
}
