/*
 * Starts the small test game and checks that Game() returns its core, that clubs and players
 * exist, and that days advance.
 */
#include "support/test_game.h"

#include <gtest/gtest.h>

#include "game/clubs/club.h"

TEST(TestGameFixture, SmallGameWithAHumanManager)
{
    TestGame game;
    cGameCore& core = game.Core();
    EXPECT_EQ(&Game(), &core);
    EXPECT_GT(core.clubs.GetCount(), 20);
    EXPECT_GT(core.players.GetCount(), 500);
    ASSERT_EQ(game.JoinAsManager(1), 0);
    EXPECT_EQ(core.users.GetCurrentClubRef(), RecordRef(1, kKindClub));
    EXPECT_EQ(game.AdvanceDays(2), 2);
}
