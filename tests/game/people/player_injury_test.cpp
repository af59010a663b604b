#include <gtest/gtest.h>

#include <functional>

#include "game/people/injury.h"
#include "game/people/player.h"
#include "game/world/game_random.h"
#include "player_world_fixture.h"

namespace
{
// The first game seed whose next draws satisfy the test; the search is short for the odds used here.
uint32_t SeedWhere(const std::function<bool(uint32_t& state)>& test)
{
    for (uint32_t seed = 1; seed < 2000000; ++seed)
    {
        uint32_t state = seed;
        if (test(state)) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

float Unit(uint32_t& state)
{
    return GameRandom::ToUnitFloat(GameRandom::Next(state));
}

cInjury InjuryOf(int32_t type, uint32_t dateInjured, float remaining)
{
    cInjury injury;
    injury.Start(type, 0);
    injury.SetDateInjured(dateInjured);
    injury.SetTimeRemaining(remaining);
    return injury;
}

using PlayerInjuryTest = PlayerWorldTest;
} // namespace

TEST_F(PlayerInjuryTest, ApplyingAnInjury)
{
    // Type 0 is only copied.
    cPlayer& p = MakePlayer(computerRef, 8);
    p.SetCondition(80);
    p.ApplyInjury(InjuryOf(0, 1234, 0.0f));
    EXPECT_EQ(p.Injury().GetDateInjured(), 1234u);
    EXPECT_EQ(p.GetCondition(), 80);
    EXPECT_TRUE(Events().empty());

    // Type 28 costs 20 of condition (less with a club physio skilled in recovery); at a computer club the
    // progressor hears nothing.
    p.ApplyInjury(InjuryOf(28, Now(), 5000.0f));
    const RecordRef physio = computer->Personnel().GetPhysioRef();
    const cPerson* physioPerson = physio.GetPerson();
    const float k = physioPerson ? physioPerson->GetSkillAptitude(46) : 0.0f;
    EXPECT_EQ(p.GetCondition(), 80 - static_cast<int32_t>(k > 0.0f ? 20.0f - 20.0f * 0.5f * k : 20.0f));
    EXPECT_TRUE(p.IsInjured());
    EXPECT_EQ(p.Injury().GetType(), 28);
    EXPECT_TRUE(Events().empty());

    // A loss beyond his condition leaves him at the bottom instead of drawing a fresh condition.
    cPlayer& h = MakePlayer(humanRef, 8);
    h.SetCondition(30);
    h.ApplyInjury(InjuryOf(1, Now(), 5000.0f));
    EXPECT_EQ(h.GetCondition(), 1);
    // At a human manager's club the progressor hears of it.
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].type, cPlayer::kEventInjury);
    EXPECT_EQ(Events()[0].owner, h.GetRef());
    EXPECT_EQ(Events()[0].amount, 0);
}

TEST_F(PlayerInjuryTest, TheDailyCountdownAndItsOutcome)
{
    constexpr uint32_t kDay = 1440;
    // A human manager's physio counts his players down himself.
    if (const RecordRef physio = human->Personnel().GetPhysioRef(); physio.IsOfKind(kKindPhysio))
    {
        cPlayer& cared = MakePlayer(humanRef);
        cared.ApplyInjury(InjuryOf(10, Now(), 5000.0f));
        cared.InjuryDayStep(Today(), cared.GetClub());
        EXPECT_EQ(cared.Injury().GetTimeRemaining(), 5000.0f);
        human->Personnel().RemovePerson(physio, 1);
    }

    struct Case
    {
        RecordRef club;
        int32_t type;
        uint32_t days;
        int32_t message; // 0: none
    } cases[] = {
        {humanRef, 10, 10, kMsgPlayerBackFromInjury},
        {humanRef, 10, 60, kMsgPlayerBackFromInjury}, // eight weeks are not long
        {humanRef, 10, 100, kMsgPlayerBackFromLongInjury},
        {humanRef, 34, 20, kMsgPlayerBackFromIllness},
        {computerRef, 10, 100, kMsgOtherClubPlayerBack},
        {computerRef, 10, 20, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.days);
        ClearMessages();
        cPlayer& p = MakePlayer(c.club);
        p.ApplyInjury(InjuryOf(c.type, Now() - c.days * kDay, 2000.0f));
        p.InjuryDayStep(Today(), p.GetClub());
        EXPECT_EQ(p.Injury().GetTimeRemaining(), 560.0f);
        EXPECT_TRUE(Messages().empty());
        p.InjuryDayStep(Today(), p.GetClub());
        EXPECT_FALSE(p.IsInjured());
        EXPECT_EQ(p.GetLastInjuryType(), c.type);
        EXPECT_EQ(p.Injury().GetType(), 0);
        EXPECT_EQ(p.Injury().GetDateInjured(), 0u);
        // An illness comes back at no set condition: a fresh one is drawn.
        const int32_t back = GetInjuryType(c.type).returnCondition;
        if (back > 0)
            EXPECT_EQ(p.GetCondition(), back);
        else
            EXPECT_GE(p.GetCondition(), 60);
        if (c.message == 0)
        {
            EXPECT_TRUE(Messages().empty());
            continue;
        }
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].type, c.message);
        EXPECT_EQ(Messages()[0].about,
                  c.club == humanRef ? RecordRef(humanRef.index, kKindClubBoard) : RecordRef(1, 61));
        EXPECT_EQ(Messages()[0].args[0], p.GetRef());
    }
}


TEST_F(PlayerInjuryTest, HealingUnderThePhysio)
{
    cPlayer& p = MakePlayer(computerRef);
    p.ApplyInjury(InjuryOf(10, Now(), 5000.0f));
    p.HealInjury(-1);
    EXPECT_EQ(p.GetCondition(), 80); // the type's return condition
    EXPECT_EQ(p.GetLastInjuryType(), 10);
    EXPECT_FALSE(p.IsInjured());
    p.ApplyInjury(InjuryOf(12, Now(), 5000.0f));
    p.HealInjury(70);
    EXPECT_EQ(p.GetCondition(), 70);
    EXPECT_EQ(p.GetLastInjuryType(), 12);
}

TEST_F(PlayerInjuryTest, RelapsesOnlyAfterAnInjuryAndWithAFullSquad)
{
    // Type 10 comes back at 50 % a year: a draw below 50 / 36500.
    const uint32_t relapse = SeedWhere([](uint32_t& s) { return Unit(s) < 50.0f / 36500.0f; });

    cPlayer& fresh = MakePlayer(computerRef);
    SetRandomSeed(relapse);
    fresh.CheckRelapse(fresh.GetClub());
    EXPECT_FALSE(fresh.IsInjured());

    cPlayer& injured = MakePlayer(computerRef);
    injured.Fields().lastInjuryWord = 10;
    injured.ApplyInjury(InjuryOf(12, Now(), 5000.0f));
    SetRandomSeed(relapse);
    injured.CheckRelapse(injured.GetClub());
    EXPECT_EQ(injured.Injury().GetType(), 12);

    // With a full squad (more than 15 available) his old injury comes back, and the club is told.
    for (const RecordRef& club : {computerRef, humanRef})
    {
        cPlayer& q = MakePlayer(club);
        ASSERT_TRUE(q.GetClub()->HasFullSquad());
        q.Fields().lastInjuryWord = 10;
        SetRandomSeed(relapse);
        q.CheckRelapse(q.GetClub());
        EXPECT_TRUE(q.IsInjured());
        EXPECT_EQ(q.Injury().GetType(), 10);
    }
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(PlayerInjuryTest, IllnessNeedsSeventeenAvailablePlayers)
{
    const uint32_t ill = SeedWhere([](uint32_t& s) { return GameRandom::Next(s) % 5000 == 999; });
    cPlayer& p = MakePlayer(computerRef);
    // Injure his team-mates until 16 of the squad are available.
    cPlayer* last = nullptr;
    for (cPlayer* mate : SquadPlayers(*computer))
    {
        if (CountAvailablePlayers(*computer) <= 16) break;
        if (mate == &p) continue;
        mate->ApplyInjury(InjuryOf(10, Now(), 5000.0f));
        last = mate;
    }
    ASSERT_EQ(CountAvailablePlayers(*computer), 16);
    SetRandomSeed(ill);
    p.CheckIllness(p.GetClub());
    EXPECT_FALSE(p.IsInjured());

    ASSERT_NE(last, nullptr);
    last->HealInjury(70);
    ASSERT_EQ(CountAvailablePlayers(*computer), 17);
    SetRandomSeed(ill);
    p.CheckIllness(p.GetClub());
    ASSERT_TRUE(p.IsInjured());
    EXPECT_TRUE(p.Injury().IsIllness());
    EXPECT_TRUE(Messages().empty());
    // Not while he is ill already: not even a draw.
    SetRandomSeed(ill);
    p.CheckIllness(p.GetClub());
    EXPECT_EQ(GetRandomSeed(), ill);
}

TEST_F(PlayerInjuryTest, TrainingAccidents)
{
    // Any first draw passes an aptitude of 0; the second must reach 0.9995.
    const uint32_t accident = SeedWhere(
        [](uint32_t& s)
        {
            Unit(s);
            return Unit(s) >= 0.9995f;
        });
    cPlayer& p = MakePlayer(humanRef, 5);
    SetRandomSeed(accident);
    p.TeachSkill(&p, 3, 10);
    ASSERT_TRUE(p.IsInjured());
    EXPECT_LE(GetInjuryType(p.Injury().GetType()).grade, 'D');
    EXPECT_GE(GetInjuryType(p.Injury().GetType()).grade, 'B'); // severity cap 3: no grade A
    ASSERT_EQ(Types(), std::vector<int32_t>{kMsgPlayerTrainingInjury});
    const RecordRef physio = human->Personnel().GetPhysioRef();
    EXPECT_EQ(Messages()[0].about, physio.IsSet() ? physio : RecordRef(humanRef.index, kKindClubBoard));

    // Two injured players at the club already: no third; nor for background players.
    cPlayer& q = MakePlayer(humanRef);
    q.ApplyInjury(InjuryOf(10, Now(), 5000.0f));
    cPlayer& r = MakePlayer(humanRef);
    SetRandomSeed(accident);
    r.TeachSkill(&r, 3, 10);
    EXPECT_FALSE(r.IsInjured());
    cPlayer& b = MakePlayer(computerRef);
    b.Fields().flags |= cPlayer::kFlagBackground;
    SetRandomSeed(accident);
    b.TeachSkill(&b, 3, 10);
    EXPECT_FALSE(b.IsInjured());
    // Without the lucky draw nothing happens.
    cPlayer& s = MakePlayer(computerRef);
    SetRandomSeed(accident + 1);
    s.TeachSkill(&s, 3, 10);
    EXPECT_FALSE(s.IsInjured());
}

TEST_F(PlayerInjuryTest, AnInjuredComputerClubPlayerCountsDownInsteadOfRecovering)
{
    computer->SetRatingByte(100);
    cPlayer& p = MakePlayer(computerRef);
    p.ApplyInjury(InjuryOf(10, Now(), 5000.0f));
    p.SetCondition(40);
    p.RecoverCondition(Today(), p.GetClub());
    EXPECT_EQ(p.GetCondition(), 40);
    EXPECT_EQ(p.Injury().GetTimeRemaining(), 3560.0f);
}

// --- Match form and the after-match step

namespace
{
void SetSeason(cPlayer& p, uint32_t matches, uint32_t leagueGoals, uint32_t leagueApps,
               uint32_t sendingsOff = 0)
{
    PlayerFields& f = p.Fields();
    f.counters = (f.counters & ~(0x7Fu << 12)) | matches << 12;
    f.seasonStats.SetWord(kStatsLeague, 0, leagueApps << 26 | sendingsOff << 21);
    f.seasonStats.SetWord(kStatsLeague, 1, leagueGoals << 10);
}
} // namespace

TEST_F(PlayerWorldTest, SeasonMilestonesOnceEachAtAHumanClub)
{
    cPlayer& p = MakePlayer(humanRef, 6);
    SetSeason(p, 5, 10, 5, 5);
    p.AfterMatch();
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].type, cPlayer::kEventGoalMilestone);
    EXPECT_EQ(Events()[0].amount, 10);
    EXPECT_EQ(Events()[1].type, cPlayer::kEventSendingOffMilestone);
    EXPECT_EQ(Events()[1].amount, 5);
    p.AfterMatch();
    EXPECT_EQ(Events().size(), 2u);
    SetSeason(p, 5, 20, 5, 10);
    p.AfterMatch();
    EXPECT_EQ(Events().size(), 4u);
    EXPECT_EQ(p.GetPlayerFlags() >> 22 & 0xF, 0xFu);
    // Not at a computer club.
    cPlayer& c = MakePlayer(computerRef, 6);
    SetSeason(c, 5, 20, 5, 10);
    c.AfterMatch();
    EXPECT_EQ(Events().size(), 4u);
    EXPECT_TRUE(Messages().empty());
}

