/*
 * Checks how the engine turns match events into numbers and records: the event log, the tallies of
 * players and teams, the written match record with its effect on contracts and news, and the
 * teams' set-up from club and manager. The tally tests place a step by hand with SetStep and then
 * call the tally, without playing. The record tests build on LiveMatchTest, which has already
 * bound a fixture between clubs 1 and 4. They play to period state 13 or show it directly, because
 * WriteMatchRecord answers 0 before that state and again after a first write.
 */
#include <gtest/gtest.h>

#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/clubs/transfer_contract.h"
#include "game/competitions/match_record.h"
#include "game/inbox/informer.h"
#include "game/match/match_engine.h"
#include "game/people/injury.h"
#include "game/people/user_manager.h"
#include "live_match_fixture.h"
#include "match_fixture.h"

namespace
{
using BookkeepingTest = MatchTest;

// The log has a fixed size while the event count runs on. Kinds 64 and 55 are logged once each and
// kind 57 120 times, so the count reaches 122 while the entries stop at kEventLogSize.
TEST_F(BookkeepingTest, TheEventLogKeepsAHundredAndCountsEveryEvent)
{
    // A minute is 1500 clock units and the log counts from one: 45010 / 1500 gives 30 full
    // minutes, so the entry reads minute 31.
    SetStep(45, 0, 10, 30 * 1500.0f + 10, 4);
    engine.LogEvent(45, Player(0, 1).GetPerson()); // not a logged kind
    EXPECT_EQ(engine.GetEventCount(), 0);
    engine.LogEvent(64, Player(1, 2).GetPerson(), Player(0, 3).GetPerson());
    const cMatchEngine::MatchEventLogEntry& e = engine.GetEventLogEntry(0);
    EXPECT_EQ(e.Code(), 64);
    EXPECT_EQ(e.Minute(), 31);
    EXPECT_EQ(e.first, Player(1, 2).GetPerson().index);
    EXPECT_EQ(e.second, Player(0, 3).GetPerson().index);
    EXPECT_TRUE(e.IsSecondTeam());
    engine.LogEvent(55, Player(0, 9).GetPerson());
    EXPECT_FALSE(engine.GetEventLogEntry(1).IsSecondTeam());
    for (int32_t i = 0; i < 120; ++i)
        engine.LogEvent(57, Player(0, 9).GetPerson());
    EXPECT_EQ(engine.GetEventLogCount(), cMatchEngine::kEventLogSize);
    EXPECT_EQ(engine.GetEventCount(), 122);
    engine.ClearEventLog();
    EXPECT_EQ(engine.GetEventLogCount(), 0);
}

// Each tally reads the phase of the current step and the player set for that role, so offender or
// fouled player must be set before the call. Tallying the same step twice counts twice, which is
// how the second caution arises here.
TEST_F(BookkeepingTest, CardsAndInjuriesOfTheShownState)
{
    cMatchPlayer& offender = Player(1, 4);
    engine.SetOffender(&offender);
    SetStep(64, 0, 10, 20 * 1500.0f, 4);
    engine.TallyEvent();
    EXPECT_EQ(offender.CountCautions(), 1);
    EXPECT_EQ(offender.CountSendingsOff(), 0);
    engine.TallyEvent(); // a second caution sends him off
    EXPECT_EQ(offender.CountCautions(), 2);
    EXPECT_EQ(offender.CountSendingsOff(), 1);
    EXPECT_EQ(engine.GetLastEvent(), 65);

    SetStep(51, 0, 10, 21 * 1500.0f, 4);
    engine.TallyEvent();
    EXPECT_EQ(offender.GetFouls(), 1);

    cMatchPlayer& fouled = Player(0, 7);
    engine.SetFouled(&fouled);
    SetStep(66, 0, 10, 22 * 1500.0f, 4);
    engine.TallyEvent();
    ASSERT_TRUE(fouled.GetPlayer()->Injury().IsActive());
    // The injury type is drawn for an outfield player, so one reserved for goalkeepers must not
    // come up. The team's own injury entry has to name the same man.
    EXPECT_FALSE(GetInjuryType(fouled.GetPlayer()->Injury().GetType()).goalkeepersOnly);
    EXPECT_EQ(Team(0).Injury(0).player, fouled.GetPerson().index);
}

// Phase 56 is a shot the goalkeeper saves and 61 a goal. Both count as on target, so the shooter
// stands at 2 after the pair. The goal also clears the shooter, and the shoot-out part therefore
// sets its own.
TEST_F(BookkeepingTest, ShotsSavesGoalsAndShootOutKicks)
{
    cMatchPlayer& shooter = Player(0, 9);
    engine.SetShooter(&shooter);
    SetStep(56, 0, 10, 10 * 1500.0f, 4);
    engine.TallyShotEvent();
    EXPECT_EQ(shooter.GetAttempts(), 1);
    EXPECT_EQ(shooter.GetOnTarget(), 1);
    EXPECT_EQ(Player(1, 0).GetSaves(), 1); // the opposing goalkeeper's slot
    SetStep(61, 0, 10, 11 * 1500.0f, 4);
    engine.TallyShotEvent();
    EXPECT_EQ(Team(0).CountGoals(), 1);
    EXPECT_EQ(shooter.GetOnTarget(), 2);
    EXPECT_EQ(engine.GetShooter(), nullptr);

    // The first kick missed, the second scored: only the scored one is logged as a goal.
    cMatchPlayer& kicker = Player(1, 6);
    engine.SetShooter(&kicker);
    SetStep(73, 0, 10, 120 * 1500.0f, 27);
    const int32_t before = engine.GetEventCount();
    engine.TallyEvent();
    EXPECT_TRUE(kicker.HasStatsWord2Flag(cMatchPlayer::kShootOutMissed));
    EXPECT_EQ(engine.GetEventCount(), before);
    // The top byte of the state word holds the kicks taken in bits 24 to 26 and one goal bit per
    // kick from bit 27. Count 1 with bit 28 set means the kick at index 1 went in, whereas before
    // this line the goal bit was clear and the tally read a miss.
    Team(1).SetStateWord((Team(1).GetStateWord() & ~(0xFFu << 24)) | 1u << 24 | 1u << 28);
    engine.TallyEvent();
    EXPECT_TRUE(kicker.HasStatsWord2Flag(cMatchPlayer::kShootOutScored));
    EXPECT_FALSE(kicker.HasStatsWord2Flag(cMatchPlayer::kShootOutMissed));
    EXPECT_EQ(engine.GetLastEvent(), 55);
}

// A pass is completed when the receiver belongs to the holder's team and the ball's target equals
// the end of his run. With a receiver from the other side only the tries go up, to 2 against 1
// completed.
TEST_F(BookkeepingTest, PassesCountCompletedOnlyWhenTheTeamMateMeetsTheBall)
{
    cMatchPlayer& holder = Player(0, 5);
    cMatchPlayer& mate = Player(0, 6);
    engine.GetBall().Current().holder = &holder;
    engine.GetBall().Current().receiver = &mate;
    engine.GetBall().Current().target = mate.GetRunEnd();
    SetStep(45, 0, 10, 1500.0f, 4);
    engine.TallyEvent();
    EXPECT_EQ(holder.GetPassesTried(), 1);
    EXPECT_EQ(holder.GetPassesCompleted(), 1);
    engine.GetBall().Current().receiver = &Player(1, 6);
    engine.TallyEvent();
    EXPECT_EQ(holder.GetPassesTried(), 2);
    EXPECT_EQ(holder.GetPassesCompleted(), 1);
    EXPECT_GT(Team(0).GetPossessionTime(), 0.0f);
}

using MatchRecordTest = LiveMatchTest;

// A player injured in the match is news after the next day's pass, when the record is written.
TEST_F(MatchRecordTest, AnInjuryOfTheMatchIsNewsAfterTheNextDaysPass)
{
    cInformer& informer = Core().informer;
    informer.SetFilters(false);
    KickOff();
    ASSERT_TRUE(PlayToFullTime());
    cMatchPlayer& hurt = engine.GetTeam(0).Player(4);
    cInjury injury;
    injury.Start(1, 0);
    hurt.GetPlayer()->ApplyInjury(injury);
    engine.GetTeam(0).RecordInjury(&hurt, &hurt.GetPlayer()->Injury());
    ASSERT_EQ(engine.WriteMatchRecord(), 1);
    const int32_t slot = informer.FindMessageOfTypeFrom(43, RecordRef(0, 61));
    ASSERT_GE(slot, 0);
    EXPECT_EQ(informer.GetMessage(slot)->delayDays, 1);
}

TEST_F(MatchRecordTest, WrittenOnceAtFullTimeAgreeingWithTheTeams)
{
    cMatchTeam& home = engine.GetTeam(0);
    cMatchTeam& away = engine.GetTeam(1);
    RecordRef starters[11];
    // The eleven are noted before the substitution, because the record must list the men who
    // started and not those in the slots at the end.
    for (int32_t i = 0; i < 11; ++i)
        starters[i] = home.Player(i).GetPerson();
    const RecordRef substitute = home.BenchPlayer(1).GetPerson();
    // The change is made before the kick-off, so the substitute is on the pitch for all of the
    // play and must pass 45 minutes below.
    ASSERT_EQ(home.MakeSubstitution(8, 1, false), 1);
    KickOff();
    EXPECT_EQ(engine.WriteMatchRecord(), 0); // not over yet
    ASSERT_TRUE(PlayToFullTime());
    // The sides' own events, as the play phases would record them.
    home.RecordGoal(&home.Player(9), false);
    home.RecordGoal(&home.Player(9), false);
    away.RecordBooking(&away.Player(4), MatchBooking::kCaution);

    ASSERT_EQ(engine.WriteMatchRecord(), 1);
    EXPECT_EQ(engine.WriteMatchRecord(), 0); // a second write would count everything again
    const cMatchRecord& record = fixture->GetMatchRecord();
    EXPECT_TRUE(record.IsPlayed());
    EXPECT_EQ(record.GetScore(0), home.CountGoals());
    EXPECT_EQ(record.GetScore(1), away.CountGoals());
    EXPECT_EQ(record.CountBookings(1, 0), away.CountBookings(0));
    uint32_t off = 0, on = 0, minute = 0;
    int32_t subs = 0;
    // The call answers 1 for a filled entry and 0 for an empty one, so the sum is the number of
    // substitutions recorded.
    for (int32_t s = 0; s < 3; ++s)
        subs += record.GetSubstitution(0, s, off, on, minute);
    EXPECT_EQ(subs, home.GetSubstitutionCount());
    // The starting eleven back in the first eleven entries; a substitute who never came on played 0.
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(record.GetLineupPlayer(0, i), starters[i]) << i;
    // Time on the pitch counts the steps of play, not the stoppages: a whole match is past one half.
    EXPECT_GT(record.GetLineupEntry(0, 0).minutes, 45u);
    int32_t side = -1, index = -1;
    ASSERT_TRUE(record.FindLineupEntry(substitute, side, index));
    EXPECT_GE(index, 11);
    EXPECT_GT(record.GetLineupEntry(side, index).minutes, 45u);
    for (int32_t j = 0; j < 5; ++j)
    {
        const RecordRef bench = record.GetLineupPlayer(0, 11 + j);
        // An index of 0 marks an empty bench entry, which has no minutes to check.
        if (bench.index && !home.WasSubstitutedOn(bench))
        {
            EXPECT_EQ(record.GetLineupEntry(0, 11 + j).minutes, 0u) << j;
        }
    }
}

// Club 1 is the home side of the fixture, so joining it makes the home contracts those of a human
// club. Only the second contract gets an appearance clause, and only there does the match count as
// an appearance; the scorer's goals are kept even without a goal clause.
TEST_F(MatchRecordTest, AHumanClubsContractsCountTheMatchsGoalsAndClauseAppearances)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cMatchTeam& home = engine.GetTeam(0);
    cTransferContract* scorer = ClauseContractOf(*home.Player(9).GetPlayer());
    cTransferContract* other = ClauseContractOf(*home.Player(4).GetPlayer());
    ASSERT_TRUE(scorer && other);
    other->SetFee(1000000);
    other->SetAppearanceClause(10, 20);
    KickOff();
    ASSERT_TRUE(PlayToFullTime());
    home.RecordGoal(&home.Player(9), false);
    home.RecordGoal(&home.Player(9), false);
    ASSERT_EQ(engine.WriteMatchRecord(), 1);

    // His goals of the whole match, the two above and any the play itself gave him.
    int32_t goals = 0;
    for (int32_t i = 0; i < cMatchTeam::kGoalSlots; ++i)
        if (home.Goal(i).scorer == home.Player(9).GetPerson().index) ++goals;
    EXPECT_GE(goals, 2);
    // The contract keeps the goals in four bits, so 17 goals would read as 1. The expected value
    // is masked the same way because the play itself may add goals to the two recorded.
    EXPECT_EQ(scorer->goalsScored, goals & 0xF);
    EXPECT_EQ(scorer->goalsCounted, 0); // no goal clause
    EXPECT_EQ(other->appearancesCounted, 1);
    EXPECT_EQ(scorer->appearancesCounted, 0);
}

// The clean sheet counts for the human club's players who stood at least 70 minutes of the match.
TEST_F(MatchRecordTest, ACleanSheetCountsForThoseWhoPlayedSeventyMinutes)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cMatchTeam& home = engine.GetTeam(0);
    cTransferContract* whole = ClauseContractOf(*home.Player(2).GetPlayer());
    cTransferContract* part = ClauseContractOf(*home.Player(3).GetPlayer());
    ASSERT_TRUE(whole && part);
    // No play runs in this test, so the added time is what tells the two men apart: 70 minutes is
    // just enough and 69 is not.
    home.Player(2).AddTimeOnPitch(70 * cMatchEngine::kTicksPerMinute);
    home.Player(3).AddTimeOnPitch(69 * cMatchEngine::kTicksPerMinute);
    Show(4, 135000.0f, 13); // full time, goalless
    ASSERT_EQ(engine.WriteMatchRecord(), 1);
    EXPECT_EQ(whole->cleanSheets, 1);
    EXPECT_EQ(part->cleanSheets, 0);
}
} // namespace

namespace
{
using TeamSetUpTest = LiveMatchTest;

TEST_F(TeamSetUpTest, TeamsComeFromTheClubsLineUpsWithTheirRoles)
{
    for (int32_t side = 0; side < 2; ++side)
    {
        cMatchTeam& team = engine.GetTeam(side);
        const cLineup& lineup = *team.GetClub()->GetLineup();
        for (int32_t slot = 0; slot < 11; ++slot)
        {
            EXPECT_EQ(team.Player(slot).GetPerson(), lineup.GetStarter(slot).player) << slot;
            EXPECT_TRUE(team.Player(slot).IsPlaying()) << slot;
        }
        EXPECT_EQ(team.BenchPlayer(0).GetPerson(), lineup.GetBench(0).player);
        for (int32_t role = 0; role < cMatchTeam::kRoleCount; ++role)
            EXPECT_LE(team.GetRoleHolder(role), 10) << role;
        EXPECT_EQ(team.Instructions().style, 1);
    }

    // A fixture without a competition, or no fixture at all, sets nothing up.
    cFixture bare;
    // Clubs alone are not enough for SetUp: without a competition it answers 0 and the team is
    // left with no engine.
    bare.SetClubs(3, 4);
    engine.BindFixture(&bare);
    EXPECT_EQ(engine.GetTeam(0).SetUp(&engine), 0);
    EXPECT_EQ(engine.GetTeam(0).GetEngine(), nullptr);
    engine.BindFixture(nullptr);
    EXPECT_EQ(engine.GetTeam(1).SetUp(&engine), 0);
}

TEST_F(TeamSetUpTest, TheHumanManagersTeamTakesHisInstructions)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    cUserManager::SavedValues values = user->GetSavedValues();
    values.matchOption1 = 3;
    values.fractions[1] = 0.8f;
    user->SetSavedValues(values);
    // The fixture set this team up before the manager joined, so SetUp has to run again to replace
    // the default style 1 with his 3 and take his fraction 0.8 as the depth.
    ASSERT_EQ(engine.GetTeam(0).SetUp(&engine), 1);
    EXPECT_EQ(engine.GetTeam(0).Instructions().style, 3);
    EXPECT_EQ(engine.GetTeam(0).Instructions().Depth(), 0.8f);
    EXPECT_EQ(engine.GetTeam(0).CheckEligibility(), 1); // the squad was completed where it had to be
}
} // namespace
