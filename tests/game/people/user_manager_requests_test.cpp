// The human manager's requests and replies in a small real game: he manages club 1, which hired its
// starting staff (and their contracts) when he joined. The markets and the competitions' calendars are not
// built yet, so the requests meet none of them.
#include "game/people/user_manager.h"

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/transfers.h"
#include "game/competitions/comp_stage.h"
#include "game/people/coach.h"
#include "game/people/fast_forward.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

namespace
{
class UserRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        seed = GetRandomSeed();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        user = Core().users.GetCurrentUser();
        ASSERT_NE(user, nullptr);
        club = user->GetClub();
        ASSERT_NE(club, nullptr);
        Core().informer.Clear();
    }
    void TearDown() override
    {
        g_FastForward = FastForwardState();
        SetRandomSeed(seed);
    }

    cGameCore& Core() const { return game.Core(); }
    const InformerPostLog& Posts() const { return Core().informer.GetPostLog(); }
    uint32_t PaidSackings() const { return (user->GetFlagsA() & cUserManager::kPaidSackings) >> 4; }

    TestGame game;
    cUserManager* user = nullptr;
    cClub* club = nullptr;
    uint32_t seed = 0;
};

TEST_F(UserRequestsTest, SackingReleasesHisStaffAndPaysOffTheirContracts)
{
    const RecordRef coach = club->Personnel().GetCoachRef();
    ASSERT_TRUE(coach.IsCoach());
    EXPECT_EQ(user->SackStaff(RecordRef()), 0);

    // The coach hired with the club has a contract: sacking him pays it off, makes the news and counts.
    ASSERT_NE(Core().contracts.FindPersonContract(club->GetRef(), coach), nullptr);
    EXPECT_EQ(user->SackStaff(coach), 1);
    EXPECT_EQ(club->Personnel().GetCoachRef(), RecordRef());
    EXPECT_EQ(coach.GetCoach()->GetClubRef(), RecordRef());
    EXPECT_EQ(Core().contracts.FindPersonContract(club->GetRef(), coach), nullptr);
    EXPECT_FALSE(Posts().empty());
    EXPECT_EQ(PaidSackings(), 1u);

    // Another club's man is left alone.
    cClub* other = Core().clubs.Get(3);
    ASSERT_NE(other, nullptr);
    const RecordRef theirs = other->Personnel().GetCoachRef();
    if (theirs.IsSet())
    {
        EXPECT_EQ(user->SackStaff(theirs), 1);
        EXPECT_EQ(other->Personnel().GetCoachRef(), theirs);
    }

    // Without a club there is nobody to sack.
    user->Resign();
    EXPECT_EQ(user->SackStaff(coach), 0);
}

// His bids for the club he leaves end with him; other clubs' bids run on.
TEST_F(UserRequestsTest, LeavingTheClubClosesItsTransferOffers)
{
    cClub* other = Core().clubs.Get(3);
    ASSERT_NE(other, nullptr);
    const RecordRef theirs = other->Personnel().GetSquad().Get(0);
    const RecordRef ours = club->Personnel().GetSquad().Get(0);
    cTransferList& list = Core().transfers;
    ASSERT_NE(list.AddOffer(cTransferOffer(theirs, club->GetRef())), 0);
    ASSERT_NE(list.AddOffer(cTransferOffer(ours, other->GetRef())), 0);
    cTransferOffer* bid = list.FindByClub(club->GetRef());
    cTransferOffer* kept = list.FindByClub(other->GetRef());
    ASSERT_TRUE(bid && kept);
    user->Resign();
    EXPECT_EQ(bid->GetState(), cTransferOffer::kClosed);
    EXPECT_NE(kept->GetState(), cTransferOffer::kClosed);
}

TEST_F(UserRequestsTest, ScoutTalkOpensOnHisWageDemandForTwoOrThreeYears)
{
    const RecordRef scout(20, kKindScout);
    cUserManager::StaffTalkRecord talk;
    user->PrepareScoutContractTalk(scout, talk);
    EXPECT_EQ(talk.staff, scout);
    EXPECT_EQ(talk.wageMinimum, 10000);
    EXPECT_EQ(talk.wageCeiling, 500000);
    EXPECT_EQ(talk.offeredWage, scout.GetPerson()->GetWageDemand(club->GetRef(), 0));
    EXPECT_GE(talk.years, 2);
    EXPECT_LE(talk.years, 3);
    cUserManager::StaffTalkRecord again;
    user->PrepareScoutContractTalk(scout, again);
    EXPECT_EQ(again.years, talk.years); // seeded by the scout

    // A talk about nobody has no answer.
    cUserManager::StaffTalkRecord nobody;
    EXPECT_EQ(user->ConcludeScoutContractTalk(nobody), 0);
}

TEST_F(UserRequestsTest, RedundantRequests)
{
    // The staff post he holds already, and the vote he was given.
    EXPECT_EQ(user->IsMessageRedundant(club->Personnel().GetCoachRef(), kMsgUserCoachJob), 1);
    EXPECT_EQ(user->IsMessageRedundant(RecordRef(3, kKindCoach), kMsgUserStaffRequest), 0);
    EXPECT_EQ(user->IsMessageRedundant(user->GetRef(), kMsgUserVoteGiven), 0);
    user->SetFlagsA(user->GetFlagsA() | cUserManager::kVoteOfConfidence);
    EXPECT_EQ(user->IsMessageRedundant(user->GetRef(), kMsgUserVoteGiven), 1);

    // A loan offer for a player on loan or in the background.
    const RecordRef ref = club->Personnel().GetSquad().Get(0);
    cPlayer* player = ref.GetPlayer();
    ASSERT_NE(player, nullptr);
    player->Fields().flags |= cPlayer::kFlagBackground;
    EXPECT_EQ(user->IsMessageRedundant(ref, kMsgUserLoanOffer), 1);

    // Without a club every request is redundant.
    user->Resign();
    EXPECT_EQ(user->IsMessageRedundant(RecordRef(3, kKindCoach), kMsgUserStaffRequest), 1);
}

TEST_F(UserRequestsTest, PressStateCountsAndTheFifthStepCallsThePress)
{
    user->SetPressState(4);
    EXPECT_EQ(user->GetPressState(), 4);
    EXPECT_TRUE(Posts().empty());
    user->SetPressState(13); // kept to three bits: 5
    EXPECT_EQ(user->GetPressState(), 0);
    ASSERT_EQ(Posts().size(), 1u);
    EXPECT_EQ(Posts()[0].type, kMsgUserPressCharacter);
    EXPECT_EQ(Posts()[0].about.kind, kKindPressCharacter);
}

TEST_F(UserRequestsTest, TheCoachAsksOnceAboutFriendliesWithACountdownBeforeJuly)
{
    cCoach* coach = club->Personnel().GetCoachRef().GetCoach();
    ASSERT_NE(coach, nullptr);
    coach->SetCoachFlags(0);
    // Not before every running league has its fixtures.
    user->OfferCoachFriendlies();
    EXPECT_TRUE(Posts().empty());
    for (cCompStage* stage : Core().compSystem.GetStages())
        stage->SetFixturesMade(true);
    user->OfferCoachFriendlies();
    ASSERT_EQ(Posts().size(), 1u);
    EXPECT_EQ(Posts()[0].type, kMsgUserCoachFriendlies);
    EXPECT_EQ(Posts()[0].about, coach->GetRef());
    EXPECT_EQ(Posts()[0].about, coach->GetRef());
    EXPECT_EQ(Posts()[0].counter, 37 - Core().clock.GetDate().GetDay()); // the game starts in June
    EXPECT_TRUE(coach->GetCoachFlags() & cCoach::kFlagFriendliesAsked);
    user->OfferCoachFriendlies();
    EXPECT_EQ(Posts().size(), 1u);

    // A coach trusted with them arranges them himself; no league runs yet, so none is arranged.
    coach->SetCoachFlags(0);
    user->SetFlagsA(user->GetFlagsA() | cUserManager::kCoachArrangesFriendlies);
    user->OfferCoachFriendlies();
    EXPECT_EQ(Posts().size(), 1u);
}

TEST_F(UserRequestsTest, ChairmanRequestsComeFromTheChairman)
{
    user->RequestChairmanTalk();
    user->RequestChairmanMeeting919();
    user->RequestChairmanMeeting922();
    ASSERT_EQ(Posts().size(), 3u);
    for (const InformerPost& post : Posts())
        EXPECT_EQ(post.about, ChairmanOf(club->GetRef()));
    EXPECT_EQ(Posts()[0].type, kMsgUserChairmanTalk);
    EXPECT_EQ(Posts()[0].second, user->GetRef());
    EXPECT_EQ(Posts()[0].counter, 0); // no chairman's message waits
    EXPECT_EQ(Posts()[1].type, kMsgUserChairmanMeeting919);
    EXPECT_EQ(Posts()[2].type, kMsgUserChairmanMeeting922);
}

TEST_F(UserRequestsTest, VoteOfConfidence)
{
    user->SetJobSecurity(cManager::kMaxJobSecurity);
    user->AskVoteOfConfidence();
    ASSERT_EQ(Posts().size(), 1u);
    EXPECT_EQ(Posts()[0].type, kMsgUserVoteNotNeeded);
    EXPECT_EQ(Posts()[0].about, ChairmanOf(club->GetRef()));
    EXPECT_FALSE(user->GetFlagsA() & cUserManager::kVoteOfConfidence);

    // Under threat the board refuses or gives it, and either way it is asked for once.
    user->SetJobSecurity(-100);
    ASSERT_EQ(user->IsUnderThreatBy(10), 1);
    const int32_t before = user->GetJobSecurity();
    user->AskVoteOfConfidence();
    ASSERT_EQ(Posts().size(), 2u);
    const int32_t type = Posts()[1].type;
    EXPECT_TRUE(type == kMsgUserVoteRefused || type == kMsgUserVoteGiven);
    EXPECT_EQ(user->GetJobSecurity(), type == kMsgUserVoteGiven ? before + 5 : before);
    EXPECT_TRUE(user->GetFlagsA() & cUserManager::kVoteOfConfidence);
}

TEST_F(UserRequestsTest, FastForwardRunsTheClockToTheWindowsEdge)
{
    uint32_t first = 0;
    uint32_t second = 0;
    EXPECT_FALSE(user->GetFastForwardWindow(nullptr, &second));
    const uint32_t now = Core().clock.GetTime();
    const cDateTime today = Core().clock.GetDate();

    // A club outside a league has no window edge: a year from now.
    Core().clock.SetRunUntil(0);
    club->SetLeagueRef(RecordRef());
    EXPECT_EQ(user->StartFastForward(0), 1);
    EXPECT_EQ(Core().clock.GetRunUntil(), now + GameTime::kMinutesPerYear);
    // While the clock runs to now, there is no window.
    Core().clock.SetRunUntil(now);
    club->SetLeagueRef(RecordRef(2, kKindLeague));
    EXPECT_FALSE(user->GetFastForwardWindow(&first, &second));

    // Without league dates the season starts on 1 August.
    Core().clock.SetRunUntil(0);
    EXPECT_TRUE(user->GetFastForwardWindow(&first, &second));
    EXPECT_EQ(first, cDateTime(today.GetYear(), 8, 1).GetMinutes());
    EXPECT_EQ(user->StartFastForward(1), 1);
    EXPECT_EQ(Core().clock.GetRunUntil(), first);
    EXPECT_EQ(g_FastForward.active, 1);
    EXPECT_EQ(g_FastForward.stopSwitches[0], 1);

    // Out of work he runs on almost a year.
    Core().clock.SetRunUntil(0);
    user->Resign();
    EXPECT_TRUE(user->GetFastForwardWindow(&first, &second));
    EXPECT_EQ(first, now + cUserManager::kUnemployedFastForward);
    EXPECT_EQ(second, 0u);
}
} // namespace
