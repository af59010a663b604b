/*
 * Drives the two teams of a small match through their record-keeping and checks what comes out:
 * counts, shares, texts, engine events and commentary. Recorded goals, bookings and injuries take
 * their minute from the engine's clock, so a test sets the clock first and records afterwards. The
 * period set with it matters too: possession time and the first-half count depend on it. Texts
 * arrive in buffers that the test binds to the team beforehand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/match/match_team.h"
#include "game/people/injury.h"
#include "game/world/game_texts.h"
#include "match_fixture.h"

namespace
{
struct MatchTeamTest : MatchTest
{
    // Size of a text buffer with its terminator, so 39 characters of a line survive; expected
    // strings are cut to the same length.
    static constexpr int32_t kLine = 40;
    char score[kLine] = {}, halfTime[kLine] = {};
    char scorers[8][kLine] = {};

    void BindScorers(cMatchTeam& team)
    {
        team.BindScoreTexts({score, sizeof score}, {halfTime, sizeof halfTime});
        for (int32_t i = 0; i < 8; ++i)
            team.BindScorerText(i, {scorers[i], sizeof scorers[i]});
    }
    // The clock at a match minute.
    void AtMinute(int32_t minute, int32_t period = 4) { SetStep(10, 0, 10, minute * 1500.0f + 10, period); }
    std::string Surname(int32_t t, int32_t slot) { return Player(t, slot).GetPlayer()->GetSurname(); }
};

TEST_F(MatchTeamTest, TheGoalsListHoldsEightAndCountsByMinute)
{
    cMatchTeam& team = Team(0);
    // Nine goals for eight places, with minutes on the edges of the ranges asked for below; the
    // one at 91 is dropped.
    const int32_t minutes[] = {5, 30, 44, 45, 60, 61, 88, 90, 91};
    for (int32_t m : minutes)
    {
        AtMinute(m);
        team.RecordGoal(&Player(0, 9), false);
    }
    EXPECT_EQ(team.CountGoals(), 8); // the ninth is not entered
    EXPECT_EQ(team.CountBookings(2), 0);
    // The engine is told of the ninth goal too, although the team's list has no place for it.
    EXPECT_EQ(engine.GetEventCount(), 9);
    EXPECT_EQ(engine.GetLastEvent(), 55);
    // Both bounds are inclusive and -1 leaves an end open: 30 to 60 takes 30, 44, 45 and 60, while
    // up to 44 takes 5, 30 and 44.
    EXPECT_EQ(team.CountGoals(30, 60), 4);
    EXPECT_EQ(team.CountGoals(30, -1), 7);
    EXPECT_EQ(team.CountGoals(-1, 44), 3);
    EXPECT_EQ(Player(0, 9).CountGoals(), 8);
    AtMinute(60, 6);
    EXPECT_EQ(team.CountFirstHalfGoals(), 0); // not before half-time
    AtMinute(60, 8);
    // Minutes 5, 30, 44 and 45: the last still belongs to the first half.
    EXPECT_EQ(team.CountFirstHalfGoals(), 4);
}

TEST_F(MatchTeamTest, Possession)
{
    // Of these 2250 units 1750 get claimed below. The other 500 are split evenly, so the second
    // team has (750 + 250) / 2250 = 44.4 percent.
    SetStep(10, 0, 10, 2250, 4);
    EXPECT_EQ(Team(0).GetPossessionPercent(), 50);
    EXPECT_EQ(Team(1).GetPossessionPercent(), 50);
    Team(0).AddPossessionTime({5500, 0, 2000}, 1000);
    Team(1).AddPossessionTime({5500, 0, 16000}, 750);
    EXPECT_EQ(Team(0).GetPossessionPercent(), 56); // (1000 + 250) / 2250 = 55.56
    EXPECT_EQ(Team(1).GetPossessionPercent(), 44);
    EXPECT_EQ(Team(0).GetZoneTime(0), 1000.0f);
    EXPECT_EQ(Team(1).GetZoneTime(2), 750.0f);
    // Nothing counts before the kick-off's period.
    SetStep(10, 0, 10, 2250, 3);
    Team(0).AddPossessionTime({5500, 0, 2000}, 500);
    EXPECT_EQ(Team(0).GetPossessionTime(), 1000.0f);
    // With no time on the clock there is nothing to divide by, so the share is an even 50 although
    // both teams have time stored.
    SetStep(10, 0, 10, 0, 4);
    EXPECT_EQ(Team(0).GetPossessionPercent(), 50);
}

TEST_F(MatchTeamTest, ScorerLines)
{
    cMatchTeam& team = Team(0);
    BindScorers(team);
    AtMinute(12);
    team.RecordGoal(&Player(0, 9), false);
    AtMinute(20);
    team.RecordGoal(&Player(0, 7), false);
    AtMinute(67);
    // His second goal joins the line of his first, and the true flag puts text 328 behind its
    // minute.
    team.RecordGoal(&Player(0, 9), true);
    AtMinute(70, 8);
    // Kind 1, a sending-off, takes the next line after the scorers; kind 0, a caution, is counted
    // but gets no line.
    team.RecordBooking(&Player(0, 3), 1);
    team.RecordBooking(&Player(0, 4), 0);

    EXPECT_STREQ(score, "3");
    EXPECT_STREQ(halfTime, "2");
    EXPECT_EQ(std::string(scorers[0]),
              (Surname(0, 9) + " 12, 67 " + GetInterfaceText(328)).substr(0, kLine - 1));
    EXPECT_EQ(std::string(scorers[1]), Surname(0, 7) + " 20");
    EXPECT_EQ(std::string(scorers[2]),
              (Surname(0, 3) + " " + GetInterfaceText(335) + " 70").substr(0, kLine - 1));
    EXPECT_STREQ(scorers[3], "");
    EXPECT_EQ(team.CountBookings(0), 1);
    EXPECT_EQ(team.CountBookings(1), 1);
    EXPECT_EQ(Player(0, 3).CountSendingsOff(), 1);
    EXPECT_FALSE(Player(0, 3).IsPlaying());
    EXPECT_EQ(Player(0, 4).CountCautions(), 1);
}

TEST_F(MatchTeamTest, EightScorersLeaveNoRoomForASendingOff)
{
    cMatchTeam& team = Team(1);
    BindScorers(team);
    AtMinute(10);
    // Eight different scorers fill the eight lines, so the sending-off must neither replace one of
    // them nor reach for a ninth buffer.
    for (int32_t slot = 1; slot <= 8; ++slot)
        team.RecordGoal(&Player(1, slot), false);
    team.RecordBooking(&Player(1, 9), 1);
    for (int32_t line = 0; line < 8; ++line)
        EXPECT_EQ(std::string(scorers[line]), (Surname(1, line + 1) + " 10").substr(0, kLine - 1)) << line;
}

TEST_F(MatchTeamTest, StatisticsAndTheirShares)
{
    char texts[8][4] = {};
    float ratios[8] = {};
    // The team writes through these pointers, so the arrays must outlive the last PublishStats.
    for (int32_t i = 0; i < 8; ++i)
        Team(0).BindStat(i, {texts[i], sizeof texts[i]}, &ratios[i]);
    for (int32_t i = 0; i < 3; ++i)
        Player(0, 2).AddAttempt();
    Player(1, 5).AddAttempt();
    Team(1).BenchPlayer(0).AddAttempt(); // the bench counts too
    Player(0, 8).AddOnTarget();
    Player(0, 8).AddCorner();
    for (int32_t i = 0; i < 4; ++i)
        Player(0, 8).AddPassTried();
    for (int32_t i = 0; i < 3; ++i)
        Player(0, 8).AddPassCompleted();
    SetStep(10, 0, 10, 1000, 4);
    // The unclaimed 400 are halved: (600 + 200) / 1000 gives the 80 percent below.
    Team(0).AddPossessionTime({0, 0, 0}, 600);
    Team(0).PublishStats();
    EXPECT_STREQ(texts[cMatchTeam::kStatShots], "3");
    // A ratio is the team's part of both teams' total: 3 / (3 + 1 + 1).
    EXPECT_FLOAT_EQ(ratios[cMatchTeam::kStatShots], 0.6f);
    EXPECT_FLOAT_EQ(ratios[cMatchTeam::kStatOnTarget], 1.0f);
    EXPECT_FLOAT_EQ(ratios[cMatchTeam::kStatFouls], 0.0f); // nobody fouled: no share
    EXPECT_STREQ(texts[cMatchTeam::kStatPossession], "80");
    EXPECT_FLOAT_EQ(ratios[cMatchTeam::kStatPossession], 0.8f);
    EXPECT_EQ(Team(0).GetPassCompletion(), 75);
    EXPECT_EQ(Team(1).GetPassCompletion(), 0);

    // One unbound output and nothing is written.
    Team(0).BindStat(3, {nullptr, 0}, &ratios[3]);
    Player(0, 2).AddAttempt();
    Team(0).PublishStats();
    // It would read 4 had anything been published; one missing binding stops the whole set, not
    // just statistic 3.
    EXPECT_STREQ(texts[cMatchTeam::kStatShots], "3");
}

TEST_F(MatchTeamTest, InjuriesOfAComputerAndOfTheHumanManagersTeam)
{
    AtMinute(33);
    cMatchPlayer& hurt = Player(1, 4);
    cInjury& injury = hurt.GetPlayer()->Injury();
    injury.SetType(7);
    Team(1).RecordInjury(&hurt, &injury);
    EXPECT_EQ(Team(1).GetInjuryCount(), 1);
    EXPECT_EQ(Team(1).Injury(0).type, 7);
    EXPECT_EQ(Team(1).Injury(0).minute, 33);
    EXPECT_EQ(engine.GetLastEvent(), 66);
    EXPECT_FALSE(engine.HasCommentary());
    int32_t minute = 0, type = 0;
    EXPECT_TRUE(hurt.FindInjury(&minute, &type));
    EXPECT_EQ(minute, 33);
    Team(1).RecordInjury(&hurt, nullptr); // no injury: nothing
    EXPECT_EQ(Team(1).GetInjuryCount(), 1);

    // Joining has to wait until the computer case is done, since only now does a team have
    // commentary to expect.
    ASSERT_EQ(game.JoinAsManager(Team(0).GetClubRef().index), 0);
    ASSERT_TRUE(Team(0).IsHumanClub());
    cMatchPlayer& mine = Player(0, 2);
    mine.GetPlayer()->Injury().SetType(7);
    Team(0).RecordInjury(&mine, &mine.GetPlayer()->Injury());
    const int32_t grade = GetInjuryType(7).grade;
    EXPECT_EQ(engine.GetCommentaryType(), grade == 'A' || grade == 'B' ? 1226 : 1221);
    EXPECT_EQ(engine.GetCommentarySecond(), mine.GetPerson());
    const RecordRef physio = Team(0).GetClub()->Personnel().GetPhysioRef();
    // A club without a physio (index 0) lets its board speak, referred to by the club's own index.
    EXPECT_EQ(engine.GetCommentaryFirst(),
              physio.index ? physio : RecordRef(Team(0).GetClubRef().index, kKindClubBoard));
}

// The "active" word of the pitch players counts down to 0 and stays there; the bench keeps its own.
TEST_F(MatchTeamTest, ThePitchPlayersTimersCountDownToZero)
{
    cMatchTeam& team = Team(0);
    // Comes first, as it sets the word of the whole eleven and would overwrite the 3 given to slot
    // 4.
    team.SetAllPlayersActive();
    Player(0, 4).SetActive(3);
    team.BenchPlayer(0).SetActive(2);
    team.DecrementPlayerTimers();
    team.DecrementPlayerTimers();
    EXPECT_EQ(Player(0, 4).GetActive(), 1);
    EXPECT_EQ(Player(0, 0).GetActive(), 0);
    EXPECT_EQ(Player(0, 10).GetActive(), 0);
    EXPECT_EQ(team.BenchPlayer(0).GetActive(), 2);
}

TEST_F(MatchTeamTest, IdentityAndResetState)
{
    EXPECT_TRUE(Team(0).IsHomeTeam());
    EXPECT_EQ(Team(0).GetOpponent(), &Team(1));
    EXPECT_TRUE(Team(0).MatchesSideFlag());
    EXPECT_FALSE(Team(1).MatchesSideFlag());
    engine.endsFlag = 1;
    EXPECT_TRUE(Team(1).MatchesSideFlag());
    EXPECT_EQ(Team(0).GetClubRef(), fixture.GetHomeClubRef());
    EXPECT_EQ(Team(0).FindPlayer(Player(0, 7).GetPerson()), &Player(0, 7));
    EXPECT_EQ(Team(0).FindPlayer(RecordRef(1, kKindClub)), nullptr);
    // An entry holds the minute, the player off and the player on as bare indices; lookups add the
    // player kind, so 4242 need not be on the pitch.
    Team(0).Substitution(0) = {50, Player(0, 7).GetPerson().index, 4242};
    EXPECT_TRUE(Team(0).WasSubstitutedOn(RecordRef(4242, kKindPlayer)));
    EXPECT_EQ(Team(0).GetSubstitutionCount(), 1);
    int32_t minute = 0;
    RecordRef on;
    EXPECT_TRUE(Player(0, 7).FindSubstitution(&minute, &on));
    EXPECT_EQ(on, RecordRef(4242, kKindPlayer));

    // A team without an engine must still answer: its possession falls back to 50.
    cMatchTeam fresh;
    EXPECT_EQ(fresh.GetStateWord(), cMatchTeam::kResetStateWord);
    EXPECT_EQ(fresh.GetSettingC(), 3);
    EXPECT_EQ(fresh.GetCaptainSlot(), cMatchTeam::kNoSlot);
    EXPECT_EQ(fresh.GetFixtureKit(), 9);
    EXPECT_EQ(fresh.GetPossessionPercent(), 50);
    EXPECT_EQ(fresh.SetUp(&engine), 0); // the test's fixture has no stage
}
} // namespace
