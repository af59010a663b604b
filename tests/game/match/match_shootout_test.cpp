// The penalty shoot-out played through the engine's steps on a small scene of the real-time match: the order
// of the kicks, the decision after five each, the forced last kick, and the cup side that may not score.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "game/match/play_fixture.h"

namespace
{
struct ShootOutTest : PlayTest
{
    struct Played
    {
        std::vector<int32_t> kickers; // side of each kick, in order
        int32_t scored[2] = {};
        bool ended = false;
    };

    // From the whistle for penalties to the end of the match.
    Played Play()
    {
        Played out;
        engine.LiveStep() = MatchStateRecord{27, 0, 0, 200000.0f, 0.0f, 0.0f};
        engine.SetClock(200000.0f);
        for (int32_t step = 0; step < 2000 && engine.LiveStep().periodState != 13; ++step)
        {
            engine.RunSimulationStep();
            const int32_t phase = engine.LiveStep().phase;
            cMatchPlayer* kicker = engine.GetShooter();
            if (phase == 73 && kicker) out.kickers.push_back(engine.SideOf(kicker));
            // Between the run-up and the kick only the kicker (and the keepers) stand near the goal.
            if (phase >= 71 && phase <= 73)
                for (int32_t t = 0; t < 2; ++t)
                    for (int32_t slot = 1; slot < 11; ++slot)
                    {
                        cMatchPlayer& p = Player(t, slot);
                        if (&p != kicker)
                        {
                            EXPECT_GE(p.GetRunStart().z, 4250.0f) << "phase " << phase;
                        }
                    }
        }
        out.ended = engine.LiveStep().periodState == 13 && engine.LiveStep().phase == 4;
        out.scored[0] = engine.shootOutScored[0];
        out.scored[1] = engine.shootOutScored[1];
        return out;
    }
};

TEST_F(ShootOutTest, KicksAlternateFromTheFirstTeamAndFiveEachDecideIt)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        MatchTest::SetUp();
        SetRandomSeed(seed);
        const Played p = Play();
        ASSERT_TRUE(p.ended) << seed;
        ASSERT_FALSE(p.kickers.empty());
        for (size_t i = 0; i < p.kickers.size(); ++i)
            EXPECT_EQ(p.kickers[i], static_cast<int32_t>(i % 2)) << seed << " kick " << i;
        EXPECT_LE(p.kickers.size(), 10u) << seed;
        EXPECT_NE(p.scored[0], p.scored[1]) << seed;
        EXPECT_TRUE(engine.IsShootOutDecided());
        // The state words hold the same kicks and goals.
        for (int32_t t = 0; t < 2; ++t)
        {
            const uint32_t word = Team(t).GetStateWord();
            EXPECT_EQ(static_cast<int32_t>((word >> 24) & 7), engine.shootOutKicks[t]);
            int32_t bits = 0;
            for (int32_t k = 0; k < 5; ++k)
                bits += (word >> (27 + k)) & 1;
            EXPECT_EQ(bits, p.scored[t]);
        }
    }
}

TEST_F(ShootOutTest, TheSecondTeamsFifthKickIsForcedToDecideIt)
{
    struct Case
    {
        uint32_t firstBits, secondBits; // scored bits of the first five and first four kicks
        bool scores;
    };
    const Case cases[] = {{0b10110, 0b0111, true}, {0b00111, 0b0011, false}, {0b00000, 0b0000, true}};
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            MatchTest::SetUp();
            SetRandomSeed(seed);
            const uint32_t low = cMatchTeam::kResetStateWord & 0xFFFFFF;
            Team(0).SetStateWord(low | 5u << 24 | c.firstBits << 27);
            // The count of his kick went up at the run-up start.
            Team(1).SetStateWord(low | 5u << 24 | c.secondBits << 27);
            OpenStep(73, 27);
            cMatchPlayer& kicker = Player(1, 9);
            HoldBall(nullptr, {5500.0f, 0.0f, 2000.0f});
            Place(1, 9, {5500.0f, 0.0f, 2000.0f});
            engine.SetShooter(&kicker);
            EXPECT_EQ(engine.RunPhaseHandler(kicker), 0);
            EXPECT_EQ(((Team(1).GetStateWord() >> 31) & 1) != 0, c.scores) << c.firstBits << " " << seed;
            EXPECT_EQ(engine.shootOutLastScored[1], c.scores);
        }
}

TEST_F(ShootOutTest, TheHeldBackSideMissesEveryKick)
{
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        MatchTest::SetUp();
        ASSERT_TRUE(HoldBackFirstTeam());
        const int32_t side = 0;
        SetRandomSeed(seed);
        const Played p = Play();
        ASSERT_TRUE(p.ended);
        EXPECT_EQ(p.scored[side], 0);
        EXPECT_GT(p.scored[1 - side], 0);
        fixture.SetStage(nullptr);
    }
}
} // namespace
