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

class PlayerInjuryTest : public PlayerWorldTest
{
protected:
    void GivePhysio(cClub& club) { club.Personnel().AddPerson(RecordRef(3, kKindPhysio)); }
};
} // namespace

TEST_F(PlayerInjuryTest, ApplyingAnInjury)
{
    // Type 0 is only copied.
    cPlayer& p = MakePlayer(1, computerRef, 8);
    p.SetCondition(80);
    p.ApplyInjury(InjuryOf(0, 1234, 0.0f));
    EXPECT_EQ(p.Injury().GetDateInjured(), 1234u);
    EXPECT_EQ(p.GetCondition(), 80);
    EXPECT_TRUE(players.log.empty());

    // Type 28 costs 20 of condition; a computer club with little money looks for cover.
    computer.SetRatingByte(60);
    p.ApplyInjury(InjuryOf(28, persons.now, 5000.0f));
    EXPECT_EQ(p.GetCondition(), 60);
    EXPECT_TRUE(p.IsInjured());
    EXPECT_EQ(p.Injury().GetType(), 28);
    EXPECT_EQ(players.log, std::vector<std::string>{"loan-search {7,15} 8 50..70"});
    EXPECT_TRUE(players.events.empty());

    // No search with money (status 3) or with the seed word's loan block at 2.
    players.log.clear();
    players.financialStatus = 3;
    p.ApplyInjury(InjuryOf(28, persons.now, 5000.0f));
    players.financialStatus = 2;
    p.Fields().seedWord |= 2u << 27;
    p.ApplyInjury(InjuryOf(28, persons.now, 5000.0f));
    EXPECT_TRUE(players.log.empty());

    // A loss beyond his condition leaves him at the bottom instead of drawing a fresh condition.
    cPlayer& h = MakePlayer(2, humanRef, 8);
    h.SetCondition(30);
    h.ApplyInjury(InjuryOf(1, persons.now, 5000.0f));
    EXPECT_EQ(h.GetCondition(), 1);
    // At a human manager's club the progressor hears of it.
    ASSERT_EQ(players.events.size(), 1u);
    EXPECT_EQ(players.events[0].type, cPlayer::kEventInjury);
    EXPECT_EQ(players.events[0].subject, h.GetRef());
}

TEST_F(PlayerInjuryTest, TheDailyCountdownAndItsOutcome)
{
    constexpr uint32_t kDay = 1440;
    // A human manager's physio counts his players down himself.
    GivePhysio(human);
    cPlayer& cared = MakePlayer(1, humanRef);
    cared.ApplyInjury(InjuryOf(10, persons.now, 5000.0f));
    cared.InjuryDayStep();
    EXPECT_EQ(cared.Injury().GetTimeRemaining(), 5000.0f);
    human.Personnel().RemovePerson(RecordRef(3, kKindPhysio), 1);

    struct Case
    {
        RecordRef club;
        int32_t type;
        uint32_t days;
        int32_t message; // 0: none
    } cases[] = {
        {humanRef, 10, 10, cPlayer::kMessageBackFromInjury},
        {humanRef, 10, 60, cPlayer::kMessageBackFromInjury}, // eight weeks are not long
        {humanRef, 10, 100, cPlayer::kMessageBackFromLongInjury},
        {humanRef, 34, 20, cPlayer::kMessageBackFromIllness},
        {computerRef, 10, 100, cPlayer::kMessageOtherClubPlayerBack},
        {computerRef, 10, 20, 0},
    };
    uint16_t index = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.days);
        players.messages.clear();
        cPlayer& p = MakePlayer(index++, c.club);
        p.ApplyInjury(InjuryOf(c.type, persons.now - c.days * kDay, 2000.0f));
        p.InjuryDayStep();
        EXPECT_EQ(p.Injury().GetTimeRemaining(), 560.0f);
        EXPECT_TRUE(players.messages.empty());
        p.InjuryDayStep();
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
            EXPECT_TRUE(players.messages.empty());
            continue;
        }
        ASSERT_EQ(players.messages.size(), 1u);
        EXPECT_EQ(players.messages[0].type, c.message);
        EXPECT_EQ(players.messages[0].object,
                  c.club == humanRef ? RecordRef(9, kKindClubBoard) : RecordRef(1, 61));
        EXPECT_EQ(players.messages[0].args[0], p.GetRef());
    }
}

TEST_F(PlayerInjuryTest, AnInjuryThatEndsTheCareer)
{
    // Type 2 heals fully four times in five: a draw above 0.8 ends the career.
    cPlayer& p = MakePlayer(1, humanRef);
    p.ApplyInjury(InjuryOf(2, persons.now, 100.0f));
    SetRandomSeed(SeedWhere([](uint32_t& s) { return Unit(s) > 0.8f; }));
    p.InjuryDayStep();
    ASSERT_EQ(players.Types(), std::vector<int32_t>{cPlayer::kMessageInjuryEndsCareer});
    EXPECT_EQ(players.messages[0].object, RecordRef(9, kKindClubBoard));
    EXPECT_FALSE(p.IsInjured()); // the slot is a new player
}

TEST_F(PlayerInjuryTest, HealingUnderThePhysio)
{
    cPlayer& p = MakePlayer(1, computerRef);
    p.ApplyInjury(InjuryOf(10, persons.now, 5000.0f));
    p.HealInjury(-1);
    EXPECT_EQ(p.GetCondition(), 80); // the type's return condition
    EXPECT_EQ(p.GetLastInjuryType(), 10);
    EXPECT_FALSE(p.IsInjured());
    p.ApplyInjury(InjuryOf(12, persons.now, 5000.0f));
    p.HealInjury(70);
    EXPECT_EQ(p.GetCondition(), 70);
    EXPECT_EQ(p.GetLastInjuryType(), 12);
}

TEST_F(PlayerInjuryTest, RelapsesOnlyAfterAnInjuryAndNotWhileInjured)
{
    players.fullSquad = true;
    // Type 10 comes back at 50 % a year: a draw below 50 / 36500.
    const uint32_t relapse = SeedWhere([](uint32_t& s) { return Unit(s) < 50.0f / 36500.0f; });

    cPlayer& fresh = MakePlayer(1, computerRef);
    SetRandomSeed(relapse);
    fresh.CheckRelapse();
    EXPECT_FALSE(fresh.IsInjured());

    cPlayer& injured = MakePlayer(2, computerRef);
    injured.Fields().lastInjuryWord = 10;
    injured.ApplyInjury(InjuryOf(12, persons.now, 5000.0f));
    SetRandomSeed(relapse);
    injured.CheckRelapse();
    EXPECT_EQ(injured.Injury().GetType(), 12);

    struct Case
    {
        RecordRef club;
        bool physio;
        RecordRef object;
    } cases[] = {
        {computerRef, false, RecordRef(0, 61)},
        {humanRef, false, RecordRef(9, kKindClubBoard)},
        {humanRef, true, RecordRef(3, kKindPhysio)},
    };
    uint16_t index = 10;
    for (const Case& c : cases)
    {
        if (c.physio) GivePhysio(human);
        players.messages.clear();
        cPlayer& p = MakePlayer(index++, c.club);
        p.Fields().lastInjuryWord = 10;
        SetRandomSeed(relapse);
        p.CheckRelapse();
        EXPECT_TRUE(p.IsInjured());
        EXPECT_EQ(p.Injury().GetType(), 10);
        EXPECT_TRUE(p.Injury().HasFlag(cInjury::kRecurrence));
        ASSERT_EQ(players.Types(), std::vector<int32_t>{cPlayer::kMessageRelapse});
        EXPECT_EQ(players.messages[0].object, c.object);
        EXPECT_EQ(players.messages[0].args[0], p.GetRef());
    }
    // A club without a full squad keeps him fit.
    players.fullSquad = false;
    cPlayer& q = MakePlayer(20, computerRef);
    q.Fields().lastInjuryWord = 10;
    SetRandomSeed(relapse);
    q.CheckRelapse();
    EXPECT_FALSE(q.IsInjured());
}

TEST_F(PlayerInjuryTest, IllnessNeedsSeventeenAvailablePlayers)
{
    const uint32_t ill = SeedWhere([](uint32_t& s) { return GameRandom::Next(s) % 5000 == 999; });
    for (uint16_t i = 1; i <= 16; ++i)
        MakePlayer(i, computerRef);
    cPlayer& p = *pool.front();
    SetRandomSeed(ill);
    p.CheckIllness();
    EXPECT_FALSE(p.IsInjured());

    MakePlayer(17, computerRef);
    SetRandomSeed(ill);
    p.CheckIllness();
    ASSERT_TRUE(p.IsInjured());
    EXPECT_TRUE(p.Injury().IsIllness());
    EXPECT_TRUE(players.messages.empty());
    // Not while he is ill already: not even a draw.
    SetRandomSeed(ill);
    p.CheckIllness();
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
    cPlayer& p = MakePlayer(1, humanRef, 5);
    SetRandomSeed(accident);
    p.TeachSkill(&p, 3, 10);
    ASSERT_TRUE(p.IsInjured());
    EXPECT_LE(GetInjuryType(p.Injury().GetType()).grade, 'D');
    EXPECT_GE(GetInjuryType(p.Injury().GetType()).grade, 'B'); // severity cap 3: no grade A
    ASSERT_EQ(players.Types(), std::vector<int32_t>{cPlayer::kMessageTrainingInjury});
    EXPECT_EQ(players.messages[0].object, RecordRef(9, kKindClubBoard));

    // Two injured players at the club already: no third; nor for background players.
    cPlayer& q = MakePlayer(2, humanRef);
    q.ApplyInjury(InjuryOf(10, persons.now, 5000.0f));
    cPlayer& r = MakePlayer(3, humanRef);
    SetRandomSeed(accident);
    r.TeachSkill(&r, 3, 10);
    EXPECT_FALSE(r.IsInjured());
    cPlayer& b = MakePlayer(4, computerRef);
    b.Fields().flags |= cPlayer::kFlagBackground;
    SetRandomSeed(accident);
    b.TeachSkill(&b, 3, 10);
    EXPECT_FALSE(b.IsInjured());
    // Without the lucky draw nothing happens.
    cPlayer& s = MakePlayer(5, computerRef);
    SetRandomSeed(accident + 1);
    s.TeachSkill(&s, 3, 10);
    EXPECT_FALSE(s.IsInjured());
}

TEST_F(PlayerInjuryTest, AnInjuredComputerClubPlayerCountsDownInsteadOfRecovering)
{
    computer.SetRatingByte(100);
    cPlayer& p = MakePlayer(1, computerRef);
    p.ApplyInjury(InjuryOf(10, persons.now, 5000.0f));
    p.SetCondition(40);
    p.RecoverCondition();
    EXPECT_EQ(p.GetCondition(), 40);
    EXPECT_EQ(p.Injury().GetTimeRemaining(), 3560.0f);
}

// --- Morale and standing

TEST_F(PlayerWorldTest, MoraleFromTheStandingQuestions)
{
    cPlayer& c = MakePlayer(1, computerRef);
    cPlayer& h = MakePlayer(2, humanRef);
    for (cPlayer* p : {&c, &h})
        p->Fields().attributes |= 100u << 21; // morale scale 100
    players.defaultScore = 100.0f;
    // The human manager's club asks questions 2, 8, 5 and 9; other clubs 0, 3, 4 and 1.
    for (int32_t q : {2, 8, 5, 9})
        players.scores[{h.GetRef().ToWord(), q}] = 20.0f;
    for (int32_t q : {0, 3, 4, 1})
        players.scores[{c.GetRef().ToWord(), q}] = 60.0f;
    EXPECT_EQ(h.GetMorale(), 80);
    EXPECT_EQ(c.GetMorale(), 40);
    // Scores of 100 or more give nothing; so does a morale scale of 0.
    players.scores.clear();
    players.defaultScore = 130.0f;
    EXPECT_EQ(c.GetMorale(), 0);
    players.defaultScore = 0.0f;
    cPlayer& generated = MakePlayer(3, computerRef);
    EXPECT_EQ(generated.GetMorale(), 0);
    c.Fields().attributes = (c.Fields().attributes & ~(0x7Fu << 21)) | 50u << 21;
    EXPECT_EQ(c.GetMorale(), 50);

    players.scores[{c.GetRef().ToWord(), 2}] = 40.0f;
    players.scores[{c.GetRef().ToWord(), 3}] = 120.0f;
    EXPECT_EQ(c.GetStandingMean(), 30);
}

// --- Match form and the after-match step

TEST_F(PlayerWorldTest, RatingsOfTheClubsFixtures)
{
    cPlayer& p = MakePlayer(1, computerRef);
    PlayerFixtureFacts played;
    played.played = played.inLineup = played.clubTookPart = true;
    played.rating = 7.25f;
    PlayerFixtureFacts benched = played;
    benched.inLineup = false;
    PlayerFixtureFacts future;
    players.fixtures = {{RecordRef(1, kKindFixture).ToWord(), played},
                        {RecordRef(2, kKindFixture).ToWord(), benched},
                        {RecordRef(3, kKindFixture).ToWord(), future}};
    players.clubFixtures = {RecordRef(1, kKindFixture), RecordRef(2, kKindFixture),
                            RecordRef(3, kKindFixture)};
    int32_t values[4] = {};
    int32_t fixtures = 0;
    EXPECT_EQ(p.GetRecentMatchRatings(values, 4, fixtures, RecordRef(1, kKindLeague)), 2);
    EXPECT_EQ(values[0], 72);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(fixtures, 3);
    EXPECT_EQ(p.GetRecentMatchRatings(values, 1, fixtures, RecordRef(1, kKindLeague)), 1);
    EXPECT_EQ(MakePlayer(2).GetRecentMatchRatings(values, 4, fixtures, RecordRef(1, kKindLeague)), 0);
    EXPECT_EQ(fixtures, 0);
}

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
    cPlayer& p = MakePlayer(1, humanRef, 6);
    players.defaultScore = 100.0f;
    SetSeason(p, 5, 10, 5, 5);
    p.AfterMatch();
    ASSERT_EQ(players.events.size(), 2u);
    EXPECT_EQ(players.events[0].type, cPlayer::kEventGoalMilestone);
    EXPECT_EQ(players.events[0].amount, 10);
    EXPECT_EQ(players.events[1].type, cPlayer::kEventSendingOffMilestone);
    EXPECT_EQ(players.events[1].amount, 5);
    p.AfterMatch();
    EXPECT_EQ(players.events.size(), 2u);
    SetSeason(p, 5, 20, 5, 10);
    p.AfterMatch();
    EXPECT_EQ(players.events.size(), 4u);
    EXPECT_EQ(p.GetPlayerFlags() >> 22 & 0xF, 0xFu);
    // Not at a computer club.
    cPlayer& c = MakePlayer(2, computerRef, 6);
    SetSeason(c, 5, 20, 5, 10);
    c.AfterMatch();
    EXPECT_EQ(players.events.size(), 4u);
    EXPECT_TRUE(players.messages.empty());
}

TEST_F(PlayerWorldTest, AttackersScoringRateAndDrought)
{
    players.defaultScore = 100.0f; // content: no morale messages
    PlayerFixtureFacts blank;
    blank.played = blank.clubTookPart = blank.inLineup = true;
    for (uint16_t i = 1; i <= 14; ++i)
    {
        players.clubFixtures.push_back(RecordRef(i, kKindFixture));
        players.fixtures[RecordRef(i, kKindFixture).ToWord()] = blank;
    }
    // A prolific forward of a computer club: 9 goals in 11 league games, 15 matches in all.
    cPlayer& p = MakePlayer(1, computerRef, 6);
    SetSeason(p, 15, 9, 11);
    bool posted = false;
    for (uint32_t seed = 1; seed < 200 && !posted; ++seed)
    {
        SetRandomSeed(seed);
        p.AfterMatch();
        EXPECT_GE(players.recentAsked, 10);
        EXPECT_LE(players.recentAsked, 14);
        posted = !players.messages.empty();
    }
    ASSERT_TRUE(posted);
    ASSERT_EQ(players.Types(), std::vector<int32_t>{cPlayer::kMessageScoringRate});
    EXPECT_EQ(players.messages[0].args[0], p.GetRef());
    EXPECT_EQ(players.messages[0].numbers[0], 9);
    EXPECT_EQ(players.messages[0].numbers[1], 11);

    // Below three goals in four, or with fewer than 15 matches, never; nor for a midfielder.
    players.messages.clear();
    cPlayer& slow = MakePlayer(2, computerRef, 6);
    SetSeason(slow, 15, 8, 11);
    cPlayer& fresh = MakePlayer(3, computerRef, 6);
    SetSeason(fresh, 14, 9, 11);
    cPlayer& mid = MakePlayer(4, computerRef, 12);
    SetSeason(mid, 15, 9, 11);
    for (uint32_t seed = 1; seed < 200; ++seed)
        for (cPlayer* q : {&slow, &fresh, &mid})
        {
            SetRandomSeed(seed);
            q->AfterMatch();
        }
    EXPECT_TRUE(players.messages.empty());

    // At the human manager's club a drought of ten or more goes to the press now and then.
    cPlayer& h = MakePlayer(5, humanRef, 15);
    SetSeason(h, 15, 0, 11);
    for (uint32_t seed = 1; seed < 200 && players.messages.empty(); ++seed)
    {
        SetRandomSeed(seed);
        h.AfterMatch();
    }
    ASSERT_EQ(players.Types(), std::vector<int32_t>{cPlayer::kMessageDrought});
    EXPECT_EQ(players.messages[0].object, RecordRef(1, kKindPressCharacter));
    // A goal within the last ten matches he played ends the drought.
    players.messages.clear();
    PlayerFixtureFacts scored = blank;
    scored.goals = 1;
    players.fixtures[RecordRef(6, kKindFixture).ToWord()] = scored;
    for (uint32_t seed = 1; seed < 200; ++seed)
    {
        SetRandomSeed(seed);
        h.AfterMatch();
    }
    EXPECT_TRUE(players.messages.empty());
}

TEST_F(PlayerWorldTest, MoraleMessagesOfAnUnhappyPlayer)
{
    auto moraleSeed = []() { return SeedWhere([](uint32_t& s) { return GameRandom::Next(s) % 100 >= 90; }); };
    for (bool atHuman : {false, true})
    {
        SCOPED_TRACE(atHuman);
        players.messages.clear();
        pool.clear();
        const RecordRef club = atHuman ? humanRef : computerRef;
        cPlayer& p = MakePlayer(1, club, 8);
        p.SetPeakAbility(60);
        SetSeason(p, 20, 0, 0);
        p.Fields().ratingsA = 20u * 600u << 14; // an average of 6.00
        // Two content rivals of his position within ten, one far better, one of another position.
        const int32_t abilities[] = {55, 70, 90, 60};
        const PlayerPosition positions[] = {8, 8, 8, 7};
        for (uint16_t i = 0; i < 4; ++i)
        {
            cPlayer& r = MakePlayer(static_cast<uint16_t>(2 + i), club, positions[i]);
            r.SetPeakAbility(abilities[i]);
            players.scores[{r.GetRef().ToWord(), 1}] = 60.0f;
        }
        players.defaultScore = 30.0f;
        SetRandomSeed(moraleSeed());
        p.PostMoraleMessages();
        const uint8_t counter = atHuman ? 0 : 2;
        if (atHuman)
            EXPECT_EQ(players.Types(),
                      (std::vector<int32_t>{cPlayer::kMessageRivalForPlace, cPlayer::kMessageRivalForPlace,
                                            cPlayer::kMessageUnhappy}));
        else // the first rival ends it
            EXPECT_EQ(players.Types(), std::vector<int32_t>{cPlayer::kMessageRivalForPlace});
        EXPECT_EQ(players.messages[0].args[1], RecordRef(2, kKindPlayer));
        for (const PlayerMessage& m : players.messages)
            EXPECT_EQ(m.counter, counter);

        // In form: the message of his line.
        players.messages.clear();
        p.Fields().ratingsA = 20u * 900u << 14;
        SetRandomSeed(moraleSeed());
        p.PostMoraleMessages();
        EXPECT_EQ(players.Types(), std::vector<int32_t>{cPlayer::kMessageInFormDefender});
        // Content players say nothing.
        players.messages.clear();
        players.defaultScore = 36.0f;
        SetRandomSeed(moraleSeed());
        p.PostMoraleMessages();
        EXPECT_TRUE(players.messages.empty());
    }
}
