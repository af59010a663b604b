#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/match/match_team.h"
#include "game/people/user_manager.h"
#include "match_fixture.h"

namespace
{
struct TeamDecisionsTest : MatchTest
{
    void SetUp() override
    {
        MatchTest::SetUp();
        for (int32_t t = 0; t < 2; ++t)
        {
            Team(t).GetClub()->ClearSetPieceTakers();
            const RecordRefList& squad = Team(t).GetClub()->Personnel().GetSquad();
            for (int32_t i = 0; i < 6 && 11 + i < squad.GetLength(); ++i)
            {
                Team(t).BenchPlayer(i).Setup(&Team(t), squad.Get(11 + i), 7, 11 + i);
                squad.Get(11 + i).GetPlayer()->Injury().Reset();
            }
            for (int32_t slot = 0; slot < 11; ++slot)
                SetSkills(t, slot, 10);
        }
    }
    // Skills 6, 8, 10, 12 and 15 of a pitch player, which the role values read.
    void SetSkills(int32_t t, int32_t slot, int32_t value)
    {
        cPlayer* p = Player(t, slot).GetPlayer();
        for (int32_t skill : {6, 8, 10, 12, 15})
            p->SetStoredSkill(skill, value);
    }
    std::vector<int32_t> Order(int32_t t, int32_t kind)
    {
        const uint8_t* order = Team(t).GetPlayerOrder(kind);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 11 && order[i] != cMatchTeam::kNoSlot; ++i)
            out.push_back(order[i]);
        return out;
    }
    void DeadBallAtMinute(int32_t minute) { SetStep(1, 0, 10, minute * 1500.0f + 10, 10); }
};

TEST_F(TeamDecisionsTest, RolesGoToTheBestOnThePitchAndSurviveDepartures)
{
    cMatchTeam& team = Team(0);
    // Both at their peak, so that their skills count as stored whatever their ages.
    for (int32_t slot : {4, 6})
        Player(0, slot).GetPlayer()->SetDevelopmentFactor(255);
    SetSkills(0, 4, 90);
    SetSkills(0, 6, 60);
    // The club's corner taker from the left plays in slot 7.
    team.GetClub()->SetSetPieceSlot(1, Player(0, 7).GetPerson());
    team.AssignRoles();
    EXPECT_EQ(team.GetRoleHolder(0), 4); // no captain of the club on the pitch
    EXPECT_EQ(team.GetRoleHolder(7), 4);
    EXPECT_EQ(team.GetRoleHolder(1), 7);
    EXPECT_EQ(team.GetRoleHolder(2), 4);

    // His substitute takes over the corners with the pitch slot.
    ASSERT_EQ(team.MakeSubstitution(7, 0, false), 1);
    EXPECT_EQ(team.GetRoleHolder(1), 7);
    SetSkills(0, 7, 10); // the substitute no better than the rest, so slot 6 stays the next best

    // A sent-off penalty taker hands the penalties on; the captaincy stays.
    team.RecordBooking(&Player(0, 4), MatchBooking::kSendingOff);
    EXPECT_EQ(team.GetRoleHolder(7), 6);
    EXPECT_EQ(team.GetRoleHolder(0), 4);
}

TEST_F(TeamDecisionsTest, SubstitutionsExchangePlacesAndRefuseWhatTheRulesForbid)
{
    cMatchTeam& team = Team(0);
    SetStep(45, 0, 10, 30 * 1500.0f + 10, 4);
    const RecordRef off = Player(0, 5).GetPerson(), on = team.BenchPlayer(0).GetPerson();
    const Vector3f at = Player(0, 5).GetPosition();
    Player(0, 5).AddFoul();

    EXPECT_EQ(team.MakeSubstitution(11, 1, false), 0);
    EXPECT_EQ(team.MakeSubstitution(5, -1, false), 0);
    ASSERT_EQ(team.MakeSubstitution(5, 0, false), 1);
    EXPECT_EQ(Player(0, 5).GetPerson(), on);
    EXPECT_EQ(Player(0, 5).GetSlot(), 5);
    EXPECT_EQ(Player(0, 5).GetPosition(), at);
    EXPECT_EQ(Player(0, 5).GetFouls(), 0);
    EXPECT_EQ(team.BenchPlayer(0).GetPerson(), off);
    EXPECT_EQ(team.BenchPlayer(0).GetFouls(), 1);
    EXPECT_EQ(team.Substitution(0).minute, 30);
    EXPECT_EQ(team.Substitution(0).off, off.index);
    EXPECT_EQ(team.Substitution(0).on, on.index);

    // The player taken off cannot come back.
    EXPECT_EQ(team.MakeSubstitution(6, 0, false), 0);
    for (int32_t i = 1; i < 5; ++i)
        ASSERT_EQ(team.MakeSubstitution(i, i, i == 4), 1);
    EXPECT_TRUE(team.WasNotified());
    EXPECT_EQ(team.GetSubstitutionCount(), 5);
    EXPECT_EQ(team.MakeSubstitution(6, 5, false), 0); // all five used
}

TEST_F(TeamDecisionsTest, ShootOutOrders)
{
    // A computer side: the outfield players by penalty skill, the goalkeeper last.
    SetSkills(1, 8, 90);
    const std::vector<int32_t> computer = Order(1, cMatchTeam::kOrderShootOut);
    ASSERT_EQ(computer.size(), 11u);
    EXPECT_EQ(computer[0], 8);
    for (int32_t i = 0; i + 1 < 10; ++i)
        EXPECT_GE(Player(1, computer[i]).GetMatchSkill(2), Player(1, computer[i + 1]).GetMatchSkill(2)) << i;
    EXPECT_EQ(computer[10], 0);

    // The human manager's chosen takers first, in his order, without those no longer playing.
    ASSERT_EQ(game.JoinAsManager(static_cast<int32_t>(Team(0).GetClubRef().index)), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    cUserManager::SavedValues values = user->GetSavedValues();
    for (RecordRef& entry : values.setPieceOrder)
        entry = RecordRef();
    values.setPieceOrder[0] = Player(0, 3).GetPerson();
    values.setPieceOrder[1] = Player(0, 9).GetPerson();
    values.setPieceOrder[2] = Player(0, 5).GetPerson();
    user->SetSavedValues(values);
    Player(0, 9).SetStatsWord2Flag(cMatchPlayer::kOffPitch, true);
    EXPECT_EQ(Order(0, cMatchTeam::kOrderShootOut), (std::vector<int32_t>{3, 5, 10, 8, 7, 6, 4, 2, 1, 0}));
    // Built once per kind: a later change shows only after another kind was asked for.
    Player(0, 9).SetStatsWord2Flag(cMatchPlayer::kOffPitch, false);
    EXPECT_EQ(Order(0, cMatchTeam::kOrderShootOut).size(), 10u);
    Order(0, cMatchTeam::kOrderSetPieces);
    EXPECT_EQ(Order(0, cMatchTeam::kOrderShootOut).size(), 11u);
}

TEST_F(TeamDecisionsTest, AComputerSideChangesTiredPlayersLateInTheMatch)
{
    cMatchTeam& team = Team(1);
    for (int32_t slot = 0; slot < 11; ++slot)
        Player(1, slot).GetPlayer()->SetCondition(slot == 3 ? 40 : 100);
    for (int32_t i = 0; i < 6; ++i)
        if (cPlayer* p = team.BenchPlayer(i).GetPlayer()) p->SetCondition(100);
    const auto tries = [&](int32_t minute, int32_t calls)
    {
        DeadBallAtMinute(minute);
        for (int32_t i = 0; i < calls; ++i)
            team.ConsiderSubstitution();
        return team.GetSubstitutionCount();
    };
    EXPECT_EQ(tries(49, 3000), 0);
    EXPECT_EQ(tries(89, 3000), 0);
    SetStep(45, 0, 10, 80 * 1500.0f + 10, 10); // open play
    for (int32_t i = 0; i < 3000; ++i)
        team.ConsiderSubstitution();
    EXPECT_EQ(team.GetSubstitutionCount(), 0);
    const uint16_t tired = Player(1, 3).GetPerson().index;
    ASSERT_EQ(tries(70, 3000), 1);
    EXPECT_EQ(team.Substitution(0).off, tired);
    for (int32_t slot = 0; slot < 11; ++slot)
        Player(1, slot).GetPlayer()->SetCondition(40);
    EXPECT_EQ(tries(80, 20000), 3); // never more than three of its own
}

TEST_F(TeamDecisionsTest, EligibilityOfPitchAndBench)
{
    cMatchTeam& team = Team(0);
    EXPECT_EQ(team.CheckEligibility(), 1);
    EXPECT_EQ(team.FindUnfit().reason, cMatchTeam::kFit);
    cInjury injury;
    injury.Start(3, 0);
    injury.RollDuration();
    team.BenchPlayer(2).GetPlayer()->ApplyInjury(injury);
    EXPECT_EQ(team.CheckEligibility(), -1);
    EXPECT_EQ(team.FindUnfit().slot, 13);
    EXPECT_EQ(team.FindUnfit().reason, cMatchTeam::kInjured);
    // A bench place past the first five is never looked at; an empty bench place is no fault.
    team.BenchPlayer(2).Reset();
    team.BenchPlayer(5).GetPlayer()->ApplyInjury(injury);
    EXPECT_EQ(team.CheckEligibility(), 1);

    Player(0, 6).GetPlayer()->ApplyInjury(injury);
    EXPECT_EQ(team.CheckEligibility(), 0);
    EXPECT_EQ(team.FindUnfit().slot, 6);
    // An empty place in the eleven is not looked at: only the players named are.
    Player(0, 6).GetPlayer()->Injury().Reset();
    Player(0, 4).Reset();
    EXPECT_EQ(team.CheckEligibility(), 1);
    EXPECT_EQ(team.FindUnfit().reason, cMatchTeam::kFit);
}

TEST_F(TeamDecisionsTest, SpreadingMovesCrowdedTargetsApartInsideThePitchAndFavoursNeitherSide)
{
    const Vector3f spot{5500.0f, 0.0f, 8500.0f};
    const auto onSpot = [&](const cMatchPlayer& p)
    { return std::fabs(p.GetRunEnd().x - spot.x) <= 10.0f && std::fabs(p.GetRunEnd().z - spot.z) <= 10.0f; };
    engine.ClearBallPlayers();
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < 11; ++slot)
            Place(t, slot, spot);
    engine.SpreadPlayers();
    const cPitch& pitch = engine.GetPitch();
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < 11; ++slot)
        {
            const Vector3f at = Player(t, slot).GetRunEnd();
            EXPECT_GE(at.x, 0.0f);
            EXPECT_LE(at.x, pitch.width);
            EXPECT_GE(at.z, 0.0f);
            EXPECT_LE(at.z, pitch.length);
            EXPECT_FALSE(onSpot(Player(t, slot))) << t << " " << slot;
        }

    // Two runners who reach the same spot: the second side's used to keep it, the first side's was pushed off.
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < 11; ++slot)
            Place(t, slot, {500.0f + 1000.0f * slot, 0.0f, t == 0 ? 2000.0f : 15000.0f});
    Place(0, 9, spot);
    Place(1, 9, spot);
    engine.SpreadPlayers();
    EXPECT_FALSE(onSpot(Player(0, 9)));
    EXPECT_FALSE(onSpot(Player(1, 9)));
}

TEST_F(TeamDecisionsTest, AdviceComesOnceFromTheCoachAtItsMinute)
{
    ASSERT_EQ(game.JoinAsManager(static_cast<int32_t>(Team(0).GetClubRef().index)), 0);
    cMatchTeam& team = Team(0);
    const int32_t minute = team.GetAdviceMinute();
    ASSERT_GE(minute, 55);
    ASSERT_LE(minute, 89);
    if (!team.GetClub()->Personnel().GetCoachRef().index) GTEST_SKIP() << "the club has no coach";
    SetStep(45, 0, 10, (minute - 1) * 1500.0f + 10, 10);
    team.GiveAdvice();
    EXPECT_FALSE(engine.HasCommentary());
    SetStep(45, 0, 10, minute * 1500.0f + 10, 10);
    team.GiveAdvice();
    ASSERT_TRUE(engine.HasCommentary());
    EXPECT_EQ(engine.GetCommentaryFirst(), team.GetClub()->Personnel().GetCoachRef());
    engine.ClearCommentary();
    team.GiveAdvice();
    EXPECT_FALSE(engine.HasCommentary());
}
} // namespace
