// A player who leaves: released by his club he leaves it whole; removed from the game, the human manager's
// staff and shortlist forget him wherever he played.
#include <gtest/gtest.h>

#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/user_manager.h"
#include "player_world_fixture.h"

namespace
{
using PlayerLeaving = PlayerWorldTest;
} // namespace

TEST_F(PlayerLeaving, AReleasedPlayerGivesUpHisSetPieceRoles)
{
    const RecordRef ref = computer->Personnel().GetSquad().Get(0);
    ASSERT_TRUE(ref.GetPlayer());
    computer->SetSetPieceSlot(0, ref); // captain
    computer->SetSetPieceSlot(7, ref); // penalties

    computer->Personnel().RemovePerson(ref, 0);
    EXPECT_EQ(computer->Personnel().GetSquad().Contains(ref), 0);
    EXPECT_FALSE(ref.GetPlayer()->GetClubRef().IsSet());
    EXPECT_EQ(computer->GetSetPieceSlot(0), RecordRef());
    EXPECT_EQ(computer->GetSetPieceSlot(7), RecordRef());
    // Released a second time, nothing more happens.
    EXPECT_EQ(computer->Personnel().RemovePerson(ref, 0), 1);
}

TEST_F(PlayerLeaving, RemovalFromTheGameReachesTheHumanManagersStaffAndShortlist)
{
    cUserManager* user = Core().users.GetCurrentUser();
    cScout* scout = GetUserScout();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(scout, nullptr);
    const RecordRef ref = computer->Personnel().GetSquad().Get(0);
    cPlayer* player = ref.GetPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_GE(user->AddToShortlist(ref), 0);
    ASSERT_EQ(scout->AddToResearchList(ref), 1);

    EXPECT_EQ(player->RemoveFromGame(), 1);
    EXPECT_EQ(user->FindInShortlist(ref), -1);
    EXPECT_EQ(scout->FindInResearchList(ref), -1);
}

TEST_F(PlayerLeaving, APlayerWhoLeavesTheHumanManagersClubLeavesHisShortlistAndPendingList)
{
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    const RecordRef ref = human->Personnel().GetSquad().Get(0);
    ASSERT_NE(ref.GetPlayer(), nullptr);
    // His own players are refused by the shortlist; a saved list may still hold one.
    cUserManager::SavedValues values = user->GetSavedValues();
    values.shortlist[4] = ref;
    user->SetSavedValues(values);
    user->AddToPendingList(ref);
    ASSERT_EQ(user->FindInShortlist(ref), 4);

    human->Personnel().RemovePerson(ref, 0);
    EXPECT_EQ(user->FindInShortlist(ref), -1);
    for (int32_t i = 0; i < cUserManager::kPendingStaffSize; ++i)
        EXPECT_NE(user->GetPendingStaff(i), ref) << i;
}
