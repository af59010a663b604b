#include <vector>

#include "game/clubs/lineup.h"
#include "game/competitions/match_record.h"
#include "game/match/ham_fixture.h"
#include "game/people/user_manager.h"

namespace
{
using S = cHAMPlayerSlot;
using T = cHAMSideTotals;

// Twelve players of the club injured: it has no full squad, so nobody is cautioned, sent off or hurt.
void DepleteSquad(cClub& club)
{
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0, hurt = 0; i < squad.GetLength() && hurt < 12; ++i)
        if (cPlayer* p = squad.Get(i).GetPlayer(); p && club.GetLineup()->FindStarter(squad.Get(i)) < 0)
        {
            p->Injury().Start(15, 0);
            ++hurt;
        }
}
} // namespace

TEST_F(HAMTest, WithoutTeamChangingEventsAPeriodTakesOneCycle)
{
    UseCup();
    int32_t draws = 0;
    for (int32_t round = 0; round < 12; ++round)
    {
        cFixture* f = Make(3, 4);
        ASSERT_EQ(Ham().SetUp(f), 0);
        DepleteSquad(*Core().clubs.Get(4));
        Ham().Play();
        const cMatchRecord& r = f->GetMatchRecord();
        EXPECT_TRUE(r.IsPlayed());
        EXPECT_EQ(r.CountBookings(0, 1) + r.CountBookings(1, 1), 0);
        // A draw at 90 minutes goes to extra time: one more cycle.
        EXPECT_EQ(Ham().GetCycleCount(), r.GetExtraTime() ? 2u : 1u);
        draws += r.GetExtraTime() ? 1 : 0;
        if (r.GetExtraTime())
        {
            EXPECT_EQ(r.GetLineupEntry(0, 0).minutes, 120u);
        }
        HealEveryone();
    }
    EXPECT_GT(draws, 0);
}

// Every sending-off of the quick simulator carries the second-caution detail, so the running match books
// the player too, between half the minute and the minute, whether or not the projection cautioned him.
TEST_F(HAMTest, SecondCautionDatesTheFirstBeforeIt)
{
    for (const bool projectedCaution : {true, false})
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            SCOPED_TRACE(projectedCaution ? "cautioned in the projection" : "sent off straight");
            SetRandomSeed(seed);
            cFixture* f = Make(3, 4);
            ASSERT_EQ(Ham().SetUp(f), 0);
            cHAMSide& running = Ham().Running();
            cHAMSide projection = Ham().GetProjection();
            S& booked = projection.teams[0].Slot(5);
            if (projectedCaution)
            {
                booked.Set(S::kCautions, 1);
                booked.Set(S::kBookingMinute, 75); // wherever the projection put it
            }
            booked.Set(S::kCardState, 1);
            booked.Set(S::kSentOffMinute, 60);
            projection.AddEvent(cHAMEvent::kSendingOff, 60, booked.player, 0, 1);
            running.PlayWindow(projection, 0, 60, 90, f);
            const S& r = running.teams[0].Slot(5);
            EXPECT_EQ(r.Get(S::kSentOff), 1u);
            EXPECT_EQ(r.Get(S::kSentOffMinute), 60u);
            EXPECT_EQ(r.Get(S::kCautions), 1u);
            EXPECT_GE(r.Get(S::kBookingMinute), 30u);
            EXPECT_LE(r.Get(S::kBookingMinute), 60u);
            EXPECT_EQ(running.sheet.GetTotals(0).Get(T::kCautions), 1u);
            EXPECT_EQ(running.sheet.GetTotals(0).Get(T::kSendingsOff), 1u);
            EXPECT_EQ(r.Get(S::kMinutes), 60u);
            Fixes().Clear();
        }
}

TEST_F(HAMTest, WindowTakesGoalsPenaltiesAndCautionsInsideIt)
{
    cFixture* f = Make(3, 4);
    ASSERT_EQ(Ham().SetUp(f), 0);
    cHAMSide& running = Ham().Running();
    cHAMSide projection = Ham().GetProjection();
    T& p = projection.sheet.GetTotals(0);
    const RecordRef scorer = projection.teams[0].Slot(9).player;
    p.goals[0] = T::Goal{scorer, 1, 40}; // a penalty goal
    p.goals[1] = T::Goal{scorer, 0, 0};  // the first minute, from open play
    p.goals[2] = T::Goal{scorer, 0, 70}; // after the window
    p.goals[3] = T::Goal{scorer, 1, 0};  // a penalty goal as the pass records it: never taken over
    p.penalties[0] = T::Penalty{scorer, 40};
    p.penalties[1] = T::Penalty{scorer, 0}; // the same for its penalty
    projection.teams[0].Slot(4).Set(S::kCautions, 1);
    projection.teams[0].Slot(4).Set(S::kBookingMinute, 20);
    projection.AddEvent(cHAMEvent::kSendingOff, 60, projection.teams[1].Slot(3).player, 1, 1);
    const uint32_t events = Core().GetGlobals().quickMatchEvents;
    running.PlayWindow(projection, 0, 60, 90, f);
    // Two goals, the caution, the sending-off and the caution that comes with it.
    EXPECT_EQ(Core().GetGlobals().quickMatchEvents, events + 5);

    const T& r = running.sheet.GetTotals(0);
    EXPECT_EQ(r.Get(T::kGoals), 2u);
    EXPECT_EQ(r.CountGoals(), 2);
    EXPECT_EQ(r.goals[0].penalty, 1);
    EXPECT_EQ(r.goals[1].minute, 0);
    EXPECT_EQ(r.goals[1].penalty, 0);
    EXPECT_EQ(r.Get(T::kPenalties), 1u);
    EXPECT_EQ(running.teams[0].Slot(9).Get(S::kGoals), 2u);
    EXPECT_EQ(running.teams[0].Slot(4).Get(S::kBookingMinute), 20u);
    EXPECT_EQ(r.Get(T::kCautions), 1u);
    EXPECT_EQ(running.sheet.GetTotals(1).Get(T::kSendingsOff), 1u);
    EXPECT_EQ(running.sheet.GetTotals(1).Get(T::kCautions), 1u);
}

TEST_F(HAMTest, ShotsOnTargetAreToppedUpToTheGoals)
{
    struct Case
    {
        uint32_t goals, onTarget;
    } cases[] = {{3, 3}, {0, 0}, {12, 10}}; // ten players at most are topped up
    for (const Case& c : cases)
    {
        cHAMSide side;
        side.sheet.SetLineupCount(0, 11);
        for (int32_t i = 0; i < 11; ++i)
            side.sheet.lineup[0][i].player = RecordRef(static_cast<uint16_t>(i + 1), kKindPlayer);
        side.sheet.GetTotals(0).Set(T::kGoals, c.goals);
        side.ComputeTeamTotals();
        EXPECT_EQ(side.sheet.GetTotals(0).Get(T::kOnTarget), c.onTarget);
        for (int32_t i = 0; i < 11; ++i)
            EXPECT_GE(side.sheet.lineup[0][i].Get(S::kShots), side.sheet.lineup[0][i].Get(S::kOnTarget));
        EXPECT_EQ(side.sheet.lineup[0][10].Get(S::kOnTarget),
                  c.goals > 0 ? 1u : 0u); // from the eleventh back
    }
}

TEST_F(HAMTest, TeamTotalsAreSummedAgainFromTheParticipants)
{
    cHAMSide side;
    side.sheet.SetLineupCount(0, 3);
    T& totals = side.sheet.GetTotals(0);
    // Stale figures from the stretches are replaced, not added to.
    for (HAMField f : {T::kShots, T::kPasses, T::kBlocked, T::kCounterB, T::kContribution})
        totals.Set(f, 7);
    for (int32_t i = 0; i < 3; ++i)
    {
        S& slot = side.sheet.lineup[0][i];
        slot.player = RecordRef(static_cast<uint16_t>(i + 1), kKindPlayer);
        slot.Set(S::kShots, 2);
        slot.Set(S::kPasses, 10 + static_cast<uint32_t>(i));
        slot.Set(S::kBlocked, 1);
        slot.Set(S::kRestarts, static_cast<uint32_t>(i));
        slot.Set(S::kContribution, 20);
    }
    side.ComputeTeamTotals();
    EXPECT_EQ(totals.Get(T::kShots), 6u);
    EXPECT_EQ(totals.Get(T::kPasses), 33u);
    EXPECT_EQ(totals.Get(T::kBlocked), 3u);
    EXPECT_EQ(totals.Get(T::kCounterB), 3u);
    EXPECT_EQ(totals.Get(T::kContribution), 60u);
}

TEST_F(HAMTest, HumanManagerKeepsACompleteLineupAndAnIncompleteOneIsPicked)
{
    ASSERT_EQ(game.JoinAsManager(3), 0);
    cClub& club = *Core().clubs.Get(3);
    cLineup& lineup = *club.GetLineup();
    ASSERT_TRUE(lineup.AutoPick(club.GetTacticSlot() ? club.GetTacticSlot() : lineup.GetTactic(), 0, 5,
                                RecordRef(1, kKindLeague)));
    // The manager's own choice: the first substitute starts in place 6.
    cLineup::Entry starter = lineup.GetStarter(6), sub = lineup.GetBench(0);
    const uint8_t code = starter.code;
    std::swap(starter.player, sub.player);
    lineup.SetStarter(6, {starter.player, code});
    lineup.SetBench(0, sub);
    lineup.SetChanged(0);
    ASSERT_FALSE(lineup.IsIncomplete(RecordRef(1, kKindLeague)));
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    EXPECT_EQ(Ham().GetRunning().teams[0].Slot(6).player, starter.player);

    lineup.SetStarter(6, {RecordRef(), code});
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    EXPECT_TRUE(Ham().GetRunning().teams[0].Slot(6).player.IsPlayer());
}

// He takes the club as a new game gives it to him, switches formation, brings a substitute on and hands his
// choice to his club as the tactics page does when he leaves it; later a reserve leaves the club and he hands
// his choice again. Everyone he names can play: each time the line-up check passes and a match he skips
// fields his eleven and bench in his formation's places, not a pick of the club's own.
TEST_F(HAMTest, TheHumanManagersHandedChoiceIsWhatHisSkippedMatchFields)
{
    ASSERT_EQ(game.JoinAsManager(3), 0);
    HealEveryone();
    cUserManager& user = *GetCurrentUserManager();
    cClub& club = *Core().clubs.Get(3);
    EXPECT_FALSE(club.GetLineup()->IsIncomplete(club.GetLeagueRef()))
        << "the team picked as he took the club";
    const int32_t formation = 6;
    ASSERT_NE(user.GetTacticRef().index, formation);
    user.SetTacticRef(RecordRef(formation, kKindTactic));
    cTactic& tactic = *user.GetTacticSlot(formation);
    const RecordRef starter = tactic.GetPlayer(4), substitute = tactic.GetSubstitute(2);
    ASSERT_TRUE(starter.IsOfKind(kKindPlayer));
    ASSERT_TRUE(substitute.IsOfKind(kKindPlayer));
    tactic.SetPlayer(4, substitute);
    tactic.SetSubstitute(2, starter);

    const auto handAndSkip = [&](const char* when)
    {
        club.GetLineup()->SetFromTactic(&tactic);
        EXPECT_EQ(tactic.Validate(club.GetRef(), club.GetLeagueRef()), 1) << when;
        ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0) << when;
        const cHAMTeamSheet& sheet = Ham().GetRunning().teams[0];
        for (int32_t i = 0; i < cTactic::kPlaceCount; ++i)
        {
            EXPECT_EQ(sheet.Slot(i).player, tactic.GetPlayer(i)) << when << ", place " << i;
            EXPECT_EQ(sheet.Slot(i).position, tactic.Place(i).code) << when << ", place " << i;
        }
        for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
            EXPECT_EQ(sheet.Slot(cHAMTeamSheet::kStarters + j).player, tactic.GetSubstitute(j))
                << when << ", substitute " << j;
        EXPECT_EQ(club.GetLineup()->GetTactic(), &tactic) << when;
    };
    handAndSkip("as he took the club");

    RecordRef reserve;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength() && !reserve.IsSet(); ++i)
        if (tactic.FindPlayer(squad.Get(i)) < 0 && tactic.FindSubstitute(squad.Get(i)) < 0)
            reserve = squad.Get(i);
    ASSERT_TRUE(reserve.IsSet());
    club.Personnel().RemoveSquadPlayer(reserve);
    ASSERT_EQ(tactic.CountPlayers(), cTactic::kPlaceCount + cTactic::kSubstituteCount);
    handAndSkip("after a reserve left");
}

TEST_F(HAMTest, SetUpFieldsElevenFitPlayersOrRefuses)
{
    // Injuries leave the away club ten fit players: the pick tops its squad up rather than field the injured.
    cClub& club = *Core().clubs.Get(4);
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength() - 10; ++i)
        if (cPlayer* p = squad.Get(i).GetPlayer()) p->Injury().Start(15, 0);
    ASSERT_EQ(Ham().SetUp(Make(3, 4)), 0);
    for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
    {
        const cPlayer* p = Ham().GetRunning().teams[1].Slot(i).player.GetPlayer();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->IsInjured());
    }
    // A club that does not exist cannot play.
    cFixture* f = Fixes().AddFixture(0, cDateTime(2008, 9, 20, 15, 0).GetMinutes(), &stage, 3, 700, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Ham().SetUp(f), cHAM::kNotPlayable);
    Ham().Play(); // a refused match is not played
    EXPECT_FALSE(f->IsPlayed());
}

namespace
{
// One match of a fresh game from a fixed generator state: the match record's bytes.
std::vector<uint8_t> PlayOnce()
{
    TestGame game;
    cCompStage stage;
    stage.SetId(RecordRef(7, kKindCompStage));
    stage.SetDefinition(RecordRef(1, kKindLeague));
    stage.SetRules(3u << 6 | 1u << 2 | 22u << 10 | 1u << 21, 1u << 4);
    game.Core().compSystem.AttachStageNode(&stage);
    cFixture* f = game.Core().compSystem.GetFixSystem().AddFixture(
        0, cDateTime(2008, 9, 13, 15, 0).GetMinutes(), &stage, 5, 7, 0);
    SetRandomSeed(4242);
    EXPECT_EQ(game.Core().GetHAM()->SetUp(f), 0);
    game.Core().GetHAM()->Play();
    const uint8_t* b = f->GetMatchRecord().GetBytes();
    std::vector<uint8_t> bytes(b, b + cMatchRecord::kSize);
    game.Core().compSystem.GetFixSystem().Clear();
    return bytes;
}
} // namespace

TEST(HAMReplay, TheSameGeneratorStateGivesTheSameMatchRecord)
{
    const std::vector<uint8_t> first = PlayOnce();
    EXPECT_EQ(PlayOnce(), first);
}

TEST_F(HAMTest, SeasonsOfSampleClubsGivePlausibleResultsAndTablesThatAddUp)
{
    int32_t matches = 0, goals = 0, homeWins = 0, awayWins = 0;
    for (int32_t season = 0; season < 5; ++season)
    {
        cCompTable& table = stage.ThisYear();
        table.Reset();
        ASSERT_EQ(table.Init("Soak", 23), 0);
        for (int32_t c = 3; c <= 23; ++c)
            ASSERT_NE(table.AddClub(RecordRef(static_cast<uint16_t>(c), kKindClub)), nullptr);
        int32_t seasonGoals = 0, seasonDecided = 0;
        // A double round robin of 21 clubs: each round pairs the clubs by a rotation.
        for (int32_t round = 0; round < 42; ++round)
        {
            for (int32_t i = 0; i < 10; ++i)
            {
                const int32_t a = 3 + (round + i) % 21, b = 3 + (round + 20 - i) % 21;
                if (a == b) continue;
                cFixture* f = round < 21 ? Play(a, b) : Play(b, a);
                ASSERT_NE(f, nullptr);
                const cMatchRecord& r = f->GetMatchRecord();
                ASSERT_TRUE(r.IsPlayed());
                table.EnterResult(&stage, *f);
                const int32_t h = r.GetScore(0), w = r.GetScore(1);
                goals += h + w;
                seasonGoals += h + w;
                homeWins += h > w;
                awayWins += w > h;
                seasonDecided += h != w;
                ++matches;
            }
            HealEveryone();
        }
        int32_t goalsFor = 0, goalsAgainst = 0, wins = 0, losses = 0, draws = 0;
        for (int32_t p = 1; p <= table.GetHighestPosition(); ++p)
            if (const cCompTableRow* row = table.GetRow(p))
            {
                goalsFor += row->goalsFor;
                goalsAgainst += row->goalsAgainst;
                wins += row->wins;
                losses += row->losses;
                draws += row->draws;
            }
        EXPECT_EQ(goalsFor, seasonGoals);
        EXPECT_EQ(goalsAgainst, seasonGoals);
        EXPECT_EQ(wins, seasonDecided);
        EXPECT_EQ(losses, seasonDecided);
        EXPECT_EQ(draws % 2, 0);
        Fixes().Clear();
    }
    ASSERT_GT(matches, 1500);
    const double perMatch = static_cast<double>(goals) / matches;
    EXPECT_GT(perMatch, 1.5);
    EXPECT_LT(perMatch, 4.5);
    EXPECT_GT(static_cast<double>(homeWins) / matches, 0.3);
    EXPECT_LT(static_cast<double>(homeWins) / matches, 0.7);
    EXPECT_GT(static_cast<double>(awayWins) / matches, 0.2);
}

TEST_F(HAMTest, PlayersOffThePitchTakeNoShareOfLaterWindows)
{
    cFixture* f = Make(3, 4);
    ASSERT_EQ(Ham().SetUp(f), 0);
    cHAMSide& running = Ham().Running();
    cHAMSide projection = Ham().GetProjection();
    running.teams[0].Slot(3).player.GetPlayer()->Injury().Start(15, 0); // hurt earlier, nobody came on
    running.teams[0].Slot(4).Set(cHAMPlayerSlot::kSentOff, 1);
    running.PlayWindow(projection, 30, 90, 90, f);
    EXPECT_EQ(running.teams[0].Slot(2).Get(cHAMPlayerSlot::kMinutes), 60u);
    EXPECT_EQ(running.teams[0].Slot(3).Get(cHAMPlayerSlot::kMinutes), 0u);
    EXPECT_EQ(running.teams[0].Slot(4).Get(cHAMPlayerSlot::kMinutes), 0u);
}

// Pass completion is a mark of the whole match played: extra time lengthens the match, it does not add a
// quarter of a mark on top of the ninety minutes'.
TEST_F(HAMTest, ExtraTimeKeepsPassCompletionWithinTheMarksScale)
{
    UseCup();
    int32_t extraTime = 0;
    for (int32_t round = 0; round < 40 && extraTime < 6; ++round)
    {
        cFixture* f = Play(3 + round % 20, 4 + round % 20);
        ASSERT_NE(f, nullptr);
        const cMatchRecord& r = f->GetMatchRecord();
        HealEveryone();
        if (!r.GetExtraTime()) continue;
        ++extraTime;
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t i = 0; i < cHAMTeamSheet::kStarters; ++i)
            {
                const cLineupEntry e = r.GetLineupEntry(side, i);
                if (e.minutes == 0 || e.passes == 0) continue;
                if (e.minutes == 120)
                {
                    EXPECT_GE(e.passCompletion, 55u) << "side " << side << " entry " << i;
                }
                EXPECT_LE(e.passCompletion, 84u) << "side " << side << " entry " << i;
            }
    }
    EXPECT_GT(extraTime, 0);
}
