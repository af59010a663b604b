// The team-selection list's swaps and marks against a small real game with a human manager: the role matrix
// of starters, substitutes and the rest, substitutions after kick-off up to the limit, and the records an
// activated row passes on.
#include "game/clubs/tactics.h"
#include "game/match/live_match_fixture.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/widgets/uip_list_rules.h"

namespace
{
using namespace list_rules;

class SquadListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fixture = UserFixture(game);
        ASSERT_NE(fixture, nullptr);
        cUserManager* user = GetCurrentUserManager();
        ASSERT_NE(user, nullptr);
        tactic = user->GetTacticSlot(user->GetTacticRef().index);
        ASSERT_NE(tactic, nullptr);
    }
    void TearDown() override { engine().Reset(); }

    cMatchEngine& engine() { return game.Core().matchEngine; }

    // The match is set up; the tactic names the side as it stands and the list shows it in tactic order: the
    // eleven, the five substitutes, then the rest of the bench.
    cMatchTeam& StartMatch()
    {
        EXPECT_TRUE(engine().StartMatch(fixture));
        cMatchTeam* team = engine().GetUserTeam();
        EXPECT_NE(team, nullptr);
        for (int32_t p = 0; p < cMatchTeam::kPitchPlayers; ++p)
            tactic->SetPlayer(p, team->Player(p).GetPerson());
        for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
            tactic->SetSubstitute(j, team->BenchPlayer(j).GetPerson());
        FillList(team);
        return *team;
    }
    void FillList(cMatchTeam* team)
    {
        list.MakeStore(1);
        RecordRefList& rows = *list.GetRefList();
        rows.Allocate(cMatchTeam::kPitchPlayers + cMatchTeam::kBenchPlayers);
        for (int32_t p = 0; p < cMatchTeam::kPitchPlayers; ++p)
            rows.Append(tactic->GetPlayer(p));
        for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
            rows.Append(tactic->GetSubstitute(j));
        // The rest of the squad: the club's players in neither list.
        for (const cPlayer& player : game.Core().players)
            if (team != nullptr && player.GetClubRef() == team->GetClubRef() && tactic->FindPlayer(player.GetRef()) < 0 &&
                tactic->FindSubstitute(player.GetRef()) < 0 && rows.GetLength() < rows.GetCapacity())
                rows.Append(player.GetRef());
    }
    RecordRef Row(int32_t i) const { return list.GetItemRef(i); }

    TestGame game;
    cFixture* fixture = nullptr;
    cTactic* tactic = nullptr;
    cUI_ListBinding list;
};

TEST_F(SquadListTest, TheTacticFollowsEverySwapByTheRolesOfTheTwoRows)
{
    StartMatch();
    engine().Reset(); // no match: only the list and the tactic change
    ASSERT_GT(list.GetCount(), 17);
    enum Role
    {
        S, // a starter's row
        B, // a substitute's
        N, // neither
    };
    // The roles of the upper and the lower row; the order the rows come in does not matter.
    struct Case
    {
        int32_t a, b;
        Role roleA, roleB;
    } cases[] = {{2, 1, S, S}, {3, 12, S, B}, {4, 17, S, N}, {13, 11, B, B}, {14, 16, B, N}, {16, 17, N, N}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " with " << c.b);
        const int32_t lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        const RecordRef low = Row(lo), high = Row(hi);
        cTactic before = *tactic;
        EXPECT_EQ(SwapSquadRows(list, c.a, c.b), 1);
        EXPECT_EQ(Row(lo), high);
        EXPECT_EQ(Row(hi), low);
        cTactic expected = before;
        const int32_t sLow = lo - kFirstBenchRow, sHigh = hi - kFirstBenchRow;
        if (c.roleA == S && c.roleB == S)
            expected.SetPlayer(lo, high), expected.SetPlayer(hi, low);
        if (c.roleA == S && c.roleB == B) expected.SetPlayer(lo, high), expected.SetSubstitute(sHigh, low);
        if (c.roleA == S && c.roleB == N) expected.SetPlayer(lo, high);
        if (c.roleA == B && c.roleB == B)
            expected.SetSubstitute(sLow, high), expected.SetSubstitute(sHigh, low);
        if (c.roleA == B && c.roleB == N) expected.SetSubstitute(sLow, high);
        for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
            EXPECT_EQ(tactic->GetPlayer(p), expected.GetPlayer(p)) << "place " << p;
        for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
            EXPECT_EQ(tactic->GetSubstitute(j), expected.GetSubstitute(j)) << "substitute " << j;
    }
    for (const auto& [a, b] : {std::pair{-1, 3}, {3, -1}, {5, 5}})
        EXPECT_EQ(SwapSquadRows(list, a, b), 0);
    cUI_ListBinding none;
    EXPECT_EQ(SwapSquadRows(none, 1, 2), 0);
}

TEST_F(SquadListTest, AfterKickOffAStarterAndASubstituteMakeASubstitutionUntilThreeAreMade)
{
    cMatchTeam& team = StartMatch();
    // Before kick-off the side is built again from the tactic: the goalkeeper's slot takes the new man.
    const RecordRef keeper = Row(0), other = Row(1);
    EXPECT_EQ(SwapSquadRows(list, 0, 1), 1);
    EXPECT_EQ(team.Player(0).GetPerson(), other);
    EXPECT_EQ(team.Player(1).GetPerson(), keeper);
    EXPECT_EQ(team.GetSubstitutionCount(), 0);

    engine().SetRunState(cMatchEngine::kRunPlaying);
    const RecordRef off = Row(2), on = Row(11);
    EXPECT_EQ(SwapSquadRows(list, 2, 11), 1);
    EXPECT_EQ(team.GetSubstitutionCount(), 1);
    EXPECT_NE(engine().GetFlags() & cMatchEngine::kFlagUserSubstitution, 0);
    EXPECT_EQ(team.Player(2).GetPerson(), on);
    EXPECT_EQ(tactic->GetPlayer(2), on);
    EXPECT_EQ(tactic->GetSubstitute(0), off);
    // The man who went off can be neither marked nor swapped back on.
    EXPECT_FALSE(CanMarkSquadRow(list, 11));
    EXPECT_TRUE(CanMarkSquadRow(list, 12));
    EXPECT_EQ(SwapSquadRows(list, 2, 11), 1);
    EXPECT_EQ(Row(11), off);

    EXPECT_EQ(SwapSquadRows(list, 3, 12), 1);
    EXPECT_EQ(SwapSquadRows(list, 4, 13), 1);
    ASSERT_EQ(team.GetSubstitutionCount(), 3);
    EXPECT_TRUE(SquadSubstitutionsUsed());
    const RecordRef starter = Row(5), substitute = Row(14);
    EXPECT_EQ(SwapSquadRows(list, 5, 14), 1); // refused
    EXPECT_EQ(Row(5), starter);
    EXPECT_EQ(Row(14), substitute);
    EXPECT_EQ(tactic->GetPlayer(5), starter);
    EXPECT_EQ(team.GetSubstitutionCount(), 3);
    EXPECT_FALSE(CanMarkSquadRow(list, 12));
    EXPECT_TRUE(CanMarkSquadRow(list, 5));
    // Two on the pitch may still trade places.
    const RecordRef five = Row(5), six = Row(6);
    EXPECT_EQ(SwapSquadRows(list, 5, 6), 1);
    EXPECT_EQ(team.Player(5).GetPerson(), six);
    EXPECT_EQ(team.Player(6).GetPerson(), five);
}

TEST_F(SquadListTest, AnActivatedFixtureGoesOnOnlyOncePlayed)
{
    EXPECT_FALSE(PassesRecordOn(fixture->GetRef()));
    EXPECT_TRUE(PassesRecordOn(RecordRef(1, kKindClub)));
    EXPECT_FALSE(PassesRecordOn(RecordRef(60000, kKindFixture)));
}
} // namespace
