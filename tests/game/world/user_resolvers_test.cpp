// The resolvers that reach the human manager's own things (his conversation, his centres) and those that follow
// a fixture or a progressor item to its club and country.
#include <gtest/gtest.h>

#include <string>

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/progressor.h"
#include "game/people/scout.h"
#include "game/people/scout_assignments.h"
#include "game/people/users.h"
#include "support/test_game.h"

TEST_F(TestGameTest, TheUsersConversationAndCentresAnswerAnyReference)
{
    EXPECT_EQ(GetUserConversation(RecordRef()), nullptr); // no human manager yet
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    // Whatever the reference, the current human manager's conversation.
    EXPECT_EQ(GetUserConversation(RecordRef()), &user->Conversation());
    EXPECT_EQ(GetUserConversation(RecordRef(7, kKindUser)), &user->Conversation());
    EXPECT_EQ(GetUserConversation(RecordRef(3, kKindClub)), &user->Conversation());

    cCentre* training = GetUserTrainingCentre();
    cCentre* medical = GetUserMedicalCentre();
    cCentre* business = GetUserBusinessCentre();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(RecordRef(1, kKindTrainingCentre2).GetUserTrainingCentre(), training);
    EXPECT_EQ(RecordRef(1, kKindMedicalCentre).GetUserMedicalCentre(), medical);
    EXPECT_EQ(RecordRef(1, kKindBusinessCentre).GetUserBusinessCentre(), business);
    EXPECT_EQ(RecordRef(1, kKindClub).GetUserTrainingCentre(), nullptr); // only its own kind

    // The centres of whatever belongs to the human manager's club, and of nothing else.
    const cClub* own = Core().clubs.Get(1);
    const RecordRef player = own->Personnel().GetSquad().Get(0);
    EXPECT_EQ(RecordRef(1, kKindClub).TrainingCentreOf(), training);
    EXPECT_EQ(player.MedicalCentreOf(), medical);
    EXPECT_EQ(RecordRef(1, kKindTrainingCentre2).TrainingCentreOf(), training);
    for (int32_t i = 2; i <= Core().clubs.GetHighestIndex(); ++i)
        if (Core().clubs.Get(i))
        {
            EXPECT_EQ(RecordRef(static_cast<uint16_t>(i), kKindClub).TrainingCentreOf(), nullptr);
            break;
        }

    char name[64] = {};
    RecordRef(1, kKindTrainingCentre).GetName(name, sizeof name);
    EXPECT_STREQ(name, training->GetName());
}

TEST_F(TestGameTest, AFixtureHasItsCompetitionsCountryAndAnItemItsSubjectsClub)
{
    const cFixture* fixture = nullptr;
    // The season's first fixtures are drawn a few weeks in.
    for (int32_t week = 0; week < 10 && !fixture; ++week)
    {
        for (uint16_t n = 1; n < 7500 && !fixture; ++n)
            fixture = RecordRef(n, kKindFixture).GetFixture();
        if (!fixture)
        {
            ASSERT_EQ(game.AdvanceDays(7), 7);
        }
    }
    ASSERT_NE(fixture, nullptr);
    const cPnPComp* comp = fixture->GetPnPComp();
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(fixture->GetRef().CountryOf(), comp->GetCountryRef().GetCountry());
    EXPECT_NE(fixture->GetRef().CountryOf(), nullptr);

    const cClub* club = Core().clubs.Get(1);
    const RecordRef player = club->Personnel().GetSquad().Get(0);
    const RecordRef item = Core().progressor.RecordEvent(22, 0, player, 3, 3, player);
    ASSERT_TRUE(item.IsOfKind(kKindProgressorItem));
    EXPECT_EQ(item.ClubOf(), player.ClubOf());
    EXPECT_NE(item.ClubOf(), nullptr);
}

TEST_F(TestGameTest, AScoutAssignmentIsNamedByItsDescription)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cScout* scout = GetUserScout();
    ASSERT_NE(scout, nullptr);
    cScoutTask onClub;
    onClub.kind = cScoutTask::kClub;
    onClub.club = RecordRef(2, kKindClub);
    const RecordRef ref = scout->AddTask(onClub);
    ASSERT_TRUE(ref.IsSet());
    char expected[128] = {}, name[128] = {};
    ref.GetScoutAssignment()->FormatDescription(expected, sizeof expected);
    ref.GetName(name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(RecordRef(2, kKindClub).GetKindName()) + ": " +
                                     Core().clubs.Get(2)->GetName());
    EXPECT_STREQ(name, expected);
    // A target that cannot be found leaves no description: the kind's name stands for it.
    ref.GetScoutAssignment()->club = RecordRef(999, kKindClub);
    ref.GetName(name, sizeof name);
    EXPECT_STREQ(name, ref.GetKindName());
}
