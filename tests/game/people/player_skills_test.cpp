/*
 * Checks how a player's skills are packed, scaled, inverted and rescaled, on bare cPlayer objects
 * that belong to no club. A raw skill goes through ScaleSkill, which multiplies it by the
 * development factor over 255, adds a bonus and holds the result within 1 to 99; StoredSkillFor
 * goes the other way, from a wanted value to a stored one. Baseline and peak ability set the ratio
 * for RescaleSkills and the range of the random draws. The random states outlive a single player,
 * so tests that compare exact draws set the seeds first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "game/people/player.h"
#include "game/world/game_random.h"

namespace
{
// A factor of 255 leaves skills at full size, and 128 roughly halves them. The caller owns the
// player, whose other fields keep their defaults.
std::unique_ptr<cPlayer> PlayerAt(int32_t factor)
{
    auto p = std::make_unique<cPlayer>();
    p->SetDevelopmentFactor(factor);
    return p;
}
} // namespace

TEST(PlayerSkills, StoredSkillsKeepTheirOwnSevenBits)
{
    cPlayer p;
    // The values 101 to 120 all differ and fit in seven bits, so a write that spilled into a
    // neighbouring skill would show up in the second loop.
    for (int32_t s = 1; s <= cPlayer::kSkillCount; ++s)
        p.SetStoredSkill(s, 100 + s);
    for (int32_t s = 1; s <= cPlayer::kSkillCount; ++s)
        EXPECT_EQ(p.GetStoredSkill(s), (100 + s) & 0x7F) << "skill " << s;
    // The top four bits of every skill word are not skills.
    for (uint32_t w : p.Fields().skills)
        EXPECT_EQ(w >> 28, 0u);
    // Skills are numbered from 1 to 20: a write just outside that range is dropped and a read
    // there gives 0.
    p.SetStoredSkill(21, 5);
    p.SetStoredSkill(0, 5);
    EXPECT_EQ(p.GetStoredSkill(0), 0);
    EXPECT_EQ(p.GetStoredSkill(21), 0);
}

TEST(PlayerSkills, ScaleSkillAtTheFactorEdges)
{
    // The product is rounded, not truncated: 61 * 128 / 255 is 30.6 and gives 31, while 60 gives
    // 30.1 and so 30. The limits apply after the bonus, so 99 + 3 ends at 99 and 0 - 5 at 1.
    struct Case
    {
        int32_t factor, raw, bonus, expected;
    } cases[] = {
        {255, 60, 0, 60},  {255, 60, 5, 65}, {255, 99, 3, 99}, // full factor: stored value plus bonus, capped
        {255, 0, 0, 1},    {128, 60, 0, 30}, {128, 61, 0, 31}, // half factor rounds to nearest
        {128, 1, 0, 1},    {0, 99, 0, 1},    {0, 50, 4, 4},    // factor 0 leaves only the bonus, at least 1
        {255, 127, 0, 99}, {255, 0, -5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerAt(c.factor)->ScaleSkill(c.raw, c.bonus), c.expected)
            << "factor " << c.factor << " raw " << c.raw << " bonus " << c.bonus;
}

TEST(PlayerSkills, CalcAbilityScalesThePeakWithinOneTo99)
{
    struct Case
    {
        // Rounded like a skill: 75 * 200 / 255 is 58.8, hence 59. The peak of 0 makes
        // SetPeakAbility draw from the baseline, which is unset here, and the ability still comes
        // out at 1.
        int32_t factor, peak, expected;
    } cases[] = {{255, 80, 80}, {128, 80, 40}, {255, 100, 99}, {0, 80, 1}, {255, 0, 1}, {200, 75, 59}};
    for (const Case& c : cases)
    {
        auto p = PlayerAt(c.factor);
        p->SetPeakAbility(c.peak);
        EXPECT_EQ(p->GetAbility(), c.expected) << "factor " << c.factor << " peak " << c.peak;
    }
}

TEST(PlayerSkills, StoredSkillForInvertsScaleSkill)
{
    for (int32_t factor : {255, 200, 128, 64, 3})
    {
        const auto p = PlayerAt(factor);
        for (int32_t value = 1; value <= 99; ++value)
        {
            const int32_t b = p->StoredSkillFor(value);
            ASSERT_GE(b, 1);
            ASSERT_LE(b, 99);
            // The smallest stored value whose truncated scaled value reaches the target.
            const float x = static_cast<float>(factor) / 255.0f;
            // At 99 the answer may be the cap for a target out of reach, so only smaller answers
            // must reach the value.
            if (b < 99)
            {
                EXPECT_GE(static_cast<int32_t>(x * static_cast<float>(b)), value);
            }
            // This holds at the cap too: if 98 already reached the target, 99 would not be the
            // smallest answer.
            if (b > 1)
            {
                EXPECT_LT(static_cast<int32_t>(x * static_cast<float>(b - 1)), value);
            }
        }
    }
    EXPECT_EQ(PlayerAt(255)->StoredSkillFor(99), 99);
    EXPECT_EQ(PlayerAt(128)->StoredSkillFor(99), 99); // out of reach
    // 80 * 128 / 255 is 40.2 and truncates to 40, while 79 gives 39.7 and truncates to 39.
    // ScaleSkill would round that 39.7 up to 40, so the inverse can be one step higher than
    // rounding needs.
    EXPECT_EQ(PlayerAt(128)->StoredSkillFor(40), 80);
    EXPECT_EQ(PlayerAt(255)->StoredSkillFor(100000), 99);
}

TEST(PlayerSkills, StoredSkillForAtACorruptFactorOfZero)
{
    // Nothing stored reaches a positive value: the answer is the cap, never a division by zero.
    const auto p = PlayerAt(0);
    for (int32_t value : {1, 50, 99, 2000000000})
        EXPECT_EQ(p->StoredSkillFor(value), 99) << value;
}

TEST(PlayerSkills, StoredSkillForAnEmptyValueDrawsFromTheBaseline)
{
    SetRandomSeed(kDefaultRandomSeed);
    cPlayer::SetPlayerRandomState(kDefaultRandomSeed);
    for (int32_t baseline : {1, 20, 60, 99})
        for (int32_t factor : {0, 128, 255})
            for (int i = 0; i < 50; ++i)
            {
                auto p = PlayerAt(factor);
                p->SetBaselineAbility(baseline);
                // Zero and negative targets both count as empty.
                const int32_t b = p->StoredSkillFor(i % 2 ? 0 : -3);
                EXPECT_GE(b, 5);
                EXPECT_LE(b, 99);
                // Around a fifth of the baseline, within the draw's reach.
                if (b > 14)
                {
                    EXPECT_LE(std::abs(b - baseline / 5), 2) << baseline;
                }
            }
}

TEST(PlayerSkills, StoredSkillForAnEmptyValueRepeatsFromTheSameStates)
{
    cPlayer p;
    p.SetDevelopmentFactor(255);
    p.SetBaselineAbility(90);
    SetRandomSeed(777);
    cPlayer::SetPlayerRandomState(kDefaultRandomSeed);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(p.StoredSkillFor(0));
    // Both random states go back to their starting values; rewinding just one could let the second
    // run drift from the first.
    SetRandomSeed(777);
    cPlayer::SetPlayerRandomState(kDefaultRandomSeed);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(p.StoredSkillFor(0), first[static_cast<size_t>(i)]);
}

TEST(PlayerSkills, EffectiveSkillsReadTheirStoredSkill)
{
    cPlayer p;
    p.SetDevelopmentFactor(128);
    // The stored values 22 to 60 scale to 11 to 30, one apart, so a getter that read a
    // neighbouring skill would fail.
    for (int32_t s = 1; s <= cPlayer::kSkillCount; ++s)
        p.SetStoredSkill(s, 2 * s + 20);
    // No club and no skill list: no bonus.
    const int32_t got[] = {p.GetEffectiveSkill1(),  p.GetEffectiveSkill2(),  p.GetEffectiveSkill4(),
                           p.GetEffectiveSkill6(),  p.GetEffectiveSkill8(),  p.GetEffectiveSkill9(),
                           p.GetEffectiveSkill10(), p.GetEffectiveSkill11(), p.GetEffectiveSkill12(),
                           p.GetEffectiveSkill13(), p.GetEffectiveSkill14(), p.GetEffectiveSkill15(),
                           p.GetEffectiveSkill18(), p.GetEffectiveSkill19(), p.GetEffectiveSkill20()};
    // Must list the skills in the same order as the getters above, since the two arrays are
    // compared by index.
    const int32_t skills[] = {1, 2, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20};
    for (size_t i = 0; i < std::size(skills); ++i)
        EXPECT_EQ(got[i], p.ScaleSkill(2 * skills[i] + 20, 0)) << "skill " << skills[i];
    EXPECT_EQ(p.GetTrainingBonus7(), 0);
}

TEST(PlayerSkills, TrainingBonusTypesOfTheSkills)
{
    // Indexed by skill less one. Skills 2, 6 and 20 have no bonus type; the other seventeen use
    // the types 1 to 17 once each.
    const int32_t expected[] = {7, 0, 8, 14, 9, 0, 15, 17, 4, 12, 13, 11, 5, 6, 16, 3, 1, 2, 10, 0};
    for (int32_t s = 1; s <= cPlayer::kSkillCount; ++s)
        EXPECT_EQ(cPlayer::TrainingBonusTypeOfSkill(s), expected[s - 1]) << "skill " << s;
    EXPECT_EQ(cPlayer::TrainingBonusTypeOfSkill(0), 0);
    EXPECT_EQ(cPlayer::TrainingBonusTypeOfSkill(21), 0);
}

TEST(PlayerSkills, RescaleTiesSkillsAndConditionToThePeak)
{
    cPlayer p;
    p.SetBaselineAbility(40);
    p.SetPeakAbility(80);
    p.Fields().attributes |= 30u << 7; // condition
    // The ratio is 80 / 40 = 2. 49 and 50 lie on either side of the cap: 98 fits, 100 is cut to
    // 99.
    const int32_t before[] = {0, 1, 30, 49, 50, 60, 99};
    for (size_t i = 0; i < std::size(before); ++i)
        p.SetStoredSkill(static_cast<int32_t>(i) + 1, before[i]);
    p.RescaleSkills();
    const int32_t after[] = {1, 2, 60, 98, 99, 99, 99};
    for (size_t i = 0; i < std::size(after); ++i)
        EXPECT_EQ(p.GetStoredSkill(static_cast<int32_t>(i) + 1), after[i]) << "skill " << i + 1;
    EXPECT_EQ(p.GetStoredSkill(20), 1); // empty skills become 1
    EXPECT_EQ((p.Fields().attributes >> 7) & 0x7F, 60u);
    EXPECT_EQ(p.GetBaselineAbility(), 40);
    EXPECT_EQ(p.GetPeakAbility(), 80);

    // Lower peak scales down; equal abilities or a zero baseline leave everything alone.
    cPlayer d;
    d.SetBaselineAbility(80);
    d.SetPeakAbility(60);
    d.SetStoredSkill(1, 80);
    d.RescaleSkills();
    EXPECT_EQ(d.GetStoredSkill(1), 60);
    for (int32_t baseline : {60, 0})
    {
        cPlayer e;
        e.SetBaselineAbility(baseline);
        e.SetPeakAbility(60);
        // A rescale would turn this empty skill into 1, so the comparison of the whole fields
        // catches one even at a ratio of 1.
        e.SetStoredSkill(3, 0);
        e.SetStoredSkill(4, 77);
        const PlayerFields was = e.Fields();
        e.RescaleSkills();
        EXPECT_EQ(e.Fields(), was) << "baseline " << baseline;
    }
}

TEST(PlayerSkills, PeakAbilityGivenOrDrawnFromTheBaseline)
{
    cPlayer p;
    p.SetBaselineAbility(70);
    p.SetPeakAbility(85);
    EXPECT_EQ(p.GetPeakAbility(), 85);
    EXPECT_EQ(p.GetBaselineAbility(), 70);

    cPlayer::SetPlayerRandomState(kDefaultRandomSeed);
    // A local copy of the player random state, stepped once for each SetPeakAbility(0). It
    // predicts the peak only while that call takes exactly one draw.
    uint32_t state = kDefaultRandomSeed;
    for (int i = 0; i < 30; ++i)
    {
        const float u = GameRandom::NextFloat(state);
        p.SetPeakAbility(0);
        EXPECT_EQ(p.GetPeakAbility(), 70 + static_cast<int32_t>(0.1f * u * 70.0f));
        EXPECT_GE(p.GetPeakAbility(), 70);
        EXPECT_LE(p.GetPeakAbility(), 77);
    }
    // A drawn peak stops at 100.
    cPlayer top;
    top.SetBaselineAbility(99);
    for (int i = 0; i < 30; ++i)
    {
        // Uncapped, the draw could add up to 9 to the baseline of 99 and reach 108.
        top.SetPeakAbility(0);
        EXPECT_LE(top.GetPeakAbility(), 100);
        EXPECT_GE(top.GetPeakAbility(), 99);
    }
}
