// A new game cuts each squad to its best 34; the 20-June trim lets background players go, a human club down
// to 16. On a small real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/clubs/club.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "support/test_game.h"

namespace
{
class SquadCut : public TestGameTest
{
protected:
    // The first computer club with a squad and a computer manager.
    cClub& ComputerClub()
    {
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex(); ++i)
            if (cClub* club = Core().clubs.Get(i);
                club && !club->IsHumanManaged() && club->Personnel().GetSquad().GetLength() > 0 &&
                club->Personnel().GetManagerRef().IsOfKind(kKindComputerManager))
                return *club;
        ADD_FAILURE() << "no computer club";
        return *Core().clubs.Get(1);
    }

    // New background players joining the club; their references.
    std::vector<RecordRef> AddBackground(cClub& club, int32_t n)
    {
        std::vector<RecordRef> added;
        for (int32_t i = 0; i < n; ++i)
        {
            const RecordRef ref = Core().players.CreateGenerated(club.GetRef());
            EXPECT_TRUE(ref.IsSet());
            club.Personnel().AddPerson(ref);
            added.push_back(ref);
        }
        return added;
    }

    static int32_t SquadSize(const cClub& club) { return club.Personnel().GetSquad().GetLength(); }
};
} // namespace

TEST_F(SquadCut, NewGameKeepsTheBest34AndRatesTheManager)
{
    cClub& club = ComputerClub();
    AddBackground(club, 40 - SquadSize(club));
    ASSERT_EQ(SquadSize(club), 40);
    std::vector<cPlayer*> before;
    for (int32_t i = 0; i < 40; ++i)
        before.push_back(club.Personnel().GetSquad().Get(i).GetPlayer());
    std::stable_sort(before.begin(), before.end(),
                     [](const cPlayer* a, const cPlayer* b) { return a->GetAbility() > b->GetAbility(); });
    club.SetRatingByte(150); // the manager's view of it is held to 100

    EXPECT_EQ(PrepareClubForNewGame(&club, nullptr), 0);
    ASSERT_EQ(SquadSize(club), 34);
    for (size_t i = 0; i < before.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "rank " << i << ", ability " << before[i]->GetAbility());
        const bool kept = i < 34;
        EXPECT_EQ(club.Personnel().GetSquad().Contains(before[i]->GetRef()) != 0, kept);
        EXPECT_EQ(before[i]->IsActive(), kept ? 1 : 0);
        EXPECT_EQ(before[i]->GetClubRef().IsSet(), kept);
    }
    const cManager* manager = club.Personnel().GetManagerRef().GetManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetClubQuality(), 100u);
}

TEST_F(SquadCut, TrimLetsAComputerClubsBackgroundPlayersGo)
{
    cClub& club = ComputerClub();
    const int32_t own = SquadSize(club);
    const std::vector<RecordRef> background = AddBackground(club, 3);
    const int32_t generated = Core().players.GetGeneratedCount();

    EXPECT_EQ(Core().clubs.TrimSquads(), 0);
    EXPECT_EQ(SquadSize(club), own);
    for (const RecordRef& ref : background)
    {
        EXPECT_EQ(club.Personnel().GetSquad().Contains(ref), 0);
        EXPECT_EQ(ref.GetPlayer(), nullptr) << "removed from the players table";
    }
    EXPECT_EQ(Core().players.GetGeneratedCount(), generated - 3);
}

TEST(SquadTrim, AHumanClubKeepsSixteen)
{
    // Of 20 players: 6 background ones go down to 16; with only 3 all go and 17 stay.
    const struct
    {
        int32_t own, background, after;
    } cases[] = {{14, 6, 16}, {17, 3, 17}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.background << " background players");
        TestGame game;
        cGameCore& core = game.Core();
        cClubPersonnel& squad = core.clubs.Get(1)->Personnel();
        // The squad is made before the human manager comes: his club would fill its tactic's places as
        // players leave. The club's own players only: the players generated to fill its squad at the start go first.
        for (int32_t i = squad.GetSquad().GetLength() - 1; i >= 0; --i)
            if (const cPlayer* player = squad.GetSquad().Get(i).GetPlayer(); player && player->IsBackground())
                squad.RemovePerson(squad.GetSquad().Get(i), 0);
        ASSERT_GE(squad.GetSquad().GetLength(), c.own);
        while (squad.GetSquad().GetLength() > c.own)
            squad.RemovePerson(squad.GetSquad().Get(0), 0);
        std::vector<RecordRef> added;
        for (int32_t i = 0; i < c.background; ++i)
        {
            added.push_back(core.players.CreateGenerated(RecordRef(1, kKindClub)));
            squad.AddPerson(added.back());
        }
        ASSERT_EQ(game.JoinAsManager(1), 0);
        int32_t background = 0;
        for (int32_t i = 0; i < squad.GetSquad().GetLength(); ++i)
            background += squad.GetSquad().Get(i).GetPlayer()->IsBackground() ? 1 : 0;
        ASSERT_EQ(squad.GetSquad().GetLength(), c.own + c.background);
        ASSERT_EQ(background, c.background);

        EXPECT_EQ(core.clubs.TrimSquads(), 0);
        EXPECT_EQ(squad.GetSquad().GetLength(), c.after);
        // They go in squad order: those that stay are the last.
        const int32_t kept = c.after - c.own;
        for (int32_t i = 0; i < c.background; ++i)
            EXPECT_EQ(squad.GetSquad().Contains(added[i]) != 0, i >= c.background - kept) << i;
    }
}
