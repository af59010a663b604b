// The board conversations in a small real game: the human manager runs club 1 under the contract its board
// agreed when he joined. Functions are reached through the conversation function table.
#include "game/inbox/conv_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/hook_slots.h"
#include "platform/path_resolver.h"
#include "support/test_game.h"

namespace
{
// Whether a post of the type was asked for since the informer was last cleared.
bool Posted(const cInformer& inbox, int32_t type)
{
    for (const InformerPost& post : inbox.GetPostLog())
        if (post.type == type) return true;
    return false;
}

// The first club that plays in a league of the test world (club 3 plays in none).
cClub* LeagueClub(cGameCore& core)
{
    for (cClub& club : core.clubs)
        if (club.GetLeagueRef().index != 0) return &club;
    return nullptr;
}

// Gives each test a manager who already has a job, and his conversation with himself as the owner
// and the club's board as the subject. Some functions answer differently without an owner, so both
// are set before a test calls one.
class ConvBoardTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        // The seed is read before the first assertion, because TearDown runs even after SetUp has
        // failed and writes this value back.
        seed = GetRandomSeed();
        club = LeagueClub(Core());
        ASSERT_NE(club, nullptr);
        ASSERT_EQ(game.JoinAsManager(club->GetIndex()), 0);
        user = Core().users.GetCurrentUser();
        ASSERT_NE(user, nullptr);
        board = RecordRef(club->GetIndex(), kKindClubBoard);
        conv = &user->Conversation();
        conv->SetOwnerKey(user->GetRef());
        conv->SetSubject(board);
    }
    void TearDown() override { SetRandomSeed(seed); }

    cUserContract* OwnContract() const
    {
        return dynamic_cast<cUserContract*>(Core().contracts.FindPersonContract(club->GetRef(), user->GetRef()));
    }

    uint32_t seed = 0;
    cUserManager* user = nullptr;
    cClub* club = nullptr;
    RecordRef board;
    cConversation* conv = nullptr;
};

TEST_F(ConvBoardTest, BudgetCutsOnlyInTheirThreeScripts)
{
    // The club's budget sizes the cut; the manager's budget is what it is taken from. With a club
    // budget of 2000000, script 62 takes 400000 to 500000, script 59 exactly 200000 and script 54
    // 600000 to 700000. Dividing first drops the remainder, so the limits are exact integers.
    const int32_t b = club->GetTransferBudget();
    ASSERT_GT(b, 1000);
    struct Case
    {
        int32_t script, low, high;
        bool flagged;
    } cases[] = {{62, b / 100 * 20, b / 100 * 25, true},
                 {59, b / 10, b / 10, false},
                 {54, b / 100 * 30, b / 100 * 35, false},
                 {4, 0, 0, false},
                 {61, 0, 0, false}};
    for (const Case& c : cases)
    {
        conv->Reset();
        ASSERT_EQ(conv->StartForMessage(c.script, board, user->GetRef()), 1) << c.script;
        user->SetTransferBudget(100000000);
        user->SetFlagsA(user->GetFlagsA() & ~cUserManager::kA2);
        Core().informer.Clear();
        EXPECT_EQ(CallConversationAction(120, conv), 1) << c.script;
        const int32_t cut = 100000000 - user->GetTransferBudget();
        EXPECT_GE(cut, c.low) << c.script;
        EXPECT_LE(cut, c.high) << c.script;
        EXPECT_EQ((user->GetFlagsA() & cUserManager::kA2) != 0, c.flagged) << c.script;
        // Scripts 4 and 61 have limits of 0 and 0: nothing may be cut, and then post 1636 must be
        // missing too, although the function still answers 1.
        EXPECT_EQ(Posted(Core().informer, 1636), cut != 0) << c.script;
    }

    // The cut never takes more than the manager has.
    conv->Reset();
    // A tenth of the club's budget is at least 100 here, since it was asserted to be above 1000,
    // so a manager with 5 left must end at 0 and not below.
    ASSERT_EQ(conv->StartForMessage(59, board, user->GetRef()), 1);
    user->SetTransferBudget(5);
    EXPECT_EQ(CallConversationAction(120, conv), 1);
    EXPECT_EQ(user->GetTransferBudget(), 0);
}

TEST_F(ConvBoardTest, ContractMonthsAnswerCountsWholeMonthsLeft)
{
    cUserContract* contract = OwnContract();
    ASSERT_NE(contract, nullptr);
    const uint32_t now = Core().clock.GetTime();
    // The steps lie between 12 and 13 whole months and between 3 and 4. One minute short of 13
    // months counts as 12 and answers 2; three months and a day (1440 minutes) count as 3 and
    // answer 1, as does a contract ending now.
    struct Case
    {
        uint32_t left;
        int32_t answer;
    } cases[] = {{12 * cContract::kMinutesPerMonth, 2},
                 {13 * cContract::kMinutesPerMonth, 3},
                 {13 * cContract::kMinutesPerMonth - 1, 2},
                 {4 * cContract::kMinutesPerMonth, 2},
                 {3 * cContract::kMinutesPerMonth + 1440, 1},
                 {0, 1}};
    for (const Case& c : cases)
    {
        contract->expiry = now + c.left;
        EXPECT_EQ(CallConversationAction(113, conv), c.answer) << c.left;
    }
    // A missing owner answers 0, which keeps it apart from the 1 of a contract about to end.
    conv->SetOwnerKey(RecordRef());
    EXPECT_EQ(CallConversationAction(113, conv), 0);
}

TEST(OwnContractWage, LowersTheOfferByTheSameStepForTheSameBoard)
{
    TestGame game;
    // From 60000 the wage falls by 1000 to 20000 and lands on a full thousand; from 40000 it falls
    // by at most 10000, from 150000 by at most 50000. A second call must give the same wage,
    // otherwise a form opened again would show another offer.
    for (uint16_t index = 1; index <= 60; ++index)
    {
        const RecordRef board(index, kKindClubBoard);
        const int32_t lowered = LowerOwnContractWage(60000, board);
        EXPECT_GE(60000 - lowered, 1000);
        EXPECT_LE(60000 - lowered, 20000);
        EXPECT_EQ(lowered % 1000, 0);
        EXPECT_EQ(LowerOwnContractWage(60000, board), lowered);
        EXPECT_LE(40000 - LowerOwnContractWage(40000, board), 10000);
        EXPECT_LE(150000 - LowerOwnContractWage(150000, board), 50000);
    }
}

TEST_F(ConvBoardTest, OwnContractFormProposesLessAndTheBoardsYesRewritesTheContract)
{
    // Made apart from the form, this offer gives the figures the form should start from: the years
    // as they are, the wage after LowerOwnContractWage. The comparison works because lowering is
    // repeatable for one board.
    cUserContract offer;
    club->MakeContractOffer(offer, user->GetRef());
    CallConversationWaitStart(117, conv);
    const ManagerContractForm form = ManagerContractForm::Read(conv->WorkBuffer());
    EXPECT_EQ(form.subject, conv->GetSubject());
    EXPECT_EQ(form.wage, LowerOwnContractWage(offer.wage, conv->GetSubject()));
    EXPECT_EQ(form.years, offer.GetYearsLeft(Core().clock.GetTime()));

    // The wait start has filled the work buffer and the wait result judges what is in it now, so
    // leaving the form alone means taking the proposed terms. Answer 1 is the board's yes.
    ASSERT_EQ(CallConversationWaitResult(117, conv), 1);
    ASSERT_NE(OwnContract(), nullptr);
    EXPECT_EQ(OwnContract()->wage, form.wage);
    EXPECT_EQ(user->GetWage(), static_cast<uint32_t>(form.wage));

    // Far too much: refused, nothing changes.
    ASSERT_TRUE(SetManagerContractFormField(conv->WorkBuffer(), "wage", 99999999));
    EXPECT_EQ(ManagerContractForm::Read(conv->WorkBuffer()).wage, 5000000);
    EXPECT_NE(CallConversationWaitResult(117, conv), 1);
    EXPECT_EQ(OwnContract()->wage, form.wage);
}

TEST_F(ConvBoardTest, JobChangeMessageWithoutAnOwnerDropsThePendingClubAndAnswersFour)
{
    // This conversation has a club as its subject but no owner key. The assertion makes sure that
    // g_LogUser still names a club, so that there is something to drop.
    ASSERT_EQ(g_LogUser.GetClubRef(), club->GetRef());
    cConversation talk;
    talk.SetSubject(RecordRef(5, kKindClub));
    Core().informer.Clear();
    EXPECT_EQ(CallConversationAction(115, &talk), 4);
    EXPECT_FALSE(g_LogUser.GetClubRef().IsSet());
    EXPECT_FALSE(user->GetClubRef().IsSet());
    EXPECT_FALSE(Posted(Core().informer, 252));
}

TEST_F(ConvBoardTest, TakingThePendingJobSacksTheManagerUnlessSackingsAreOff)
{
    // Both calls answer 0, so the return value cannot tell a sacking from none; the club links do.
    // The switch is global, and setting it back to 0 for the second call also restores it for
    // later tests.
    g_UserSackingsOff = 1;
    EXPECT_EQ(CallConversationAction(5, conv), 0);
    EXPECT_EQ(user->GetClubRef(), club->GetRef());
    g_UserSackingsOff = 0;
    EXPECT_EQ(CallConversationAction(5, conv), 0);
    EXPECT_FALSE(user->GetClubRef().IsSet());
    EXPECT_FALSE(club->IsHumanManaged());
}

// No manager has joined here: g_LogUser describes the applicant by name, nationality and club, and
// the conversation has a board but no owner. The user record appears once the board accepts, so a
// refusal can be checked by the current user still being null.
class StartJobTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        seed = GetRandomSeed();
        club = LeagueClub(Core());
        ASSERT_NE(club, nullptr);
        g_LogUser.SetFullName("Robin Vale");
        g_LogUser.SetNationality(*club->GetCountryRef());
        g_LogUser.SetClubRef(club->GetRef());
        talk.SetSubject(RecordRef(club->GetIndex(), kKindClubBoard));
    }
    void TearDown() override { SetRandomSeed(seed); }

    uint32_t seed = 0;
    cClub* club = nullptr;
    cConversation talk;
};

TEST_F(StartJobTest, TheBoardAgreesTheFirstContractAndWelcomesTheManager)
{
    ConvStartJobForm(&talk);
    const ManagerContractForm form = ManagerContractForm::Read(talk.WorkBuffer());
    EXPECT_EQ(form.subject, talk.GetSubject());
    EXPECT_GE(form.wage, 40000);
    EXPECT_LE(form.wage, 49000);
    EXPECT_EQ(form.wage % 1000, 0);
    EXPECT_EQ(form.years, 1);
    // Filling the form a second time must propose the same wage, though ten different wages fit
    // the limits above.
    ConvStartJobForm(&talk);
    EXPECT_EQ(ManagerContractForm::Read(talk.WorkBuffer()).wage, form.wage);

    Core().informer.Clear();
    ASSERT_EQ(ConvStartJob(&talk), 1);
    const cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(talk.GetOwnerKey(), user->GetRef());
    EXPECT_EQ(user->GetClubRef(), club->GetRef());
    const auto* contract =
        dynamic_cast<const cUserContract*>(Core().contracts.FindPersonContract(club->GetRef(), user->GetRef()));
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->wage, form.wage);
    for (const int32_t type : {1082, 389, 1325, 126, 129, 132})
        EXPECT_TRUE(Posted(Core().informer, type)) << type;
    // The log shows that a post was asked for; this checks that the message itself can be found in
    // the inbox.
    EXPECT_GE(Core().informer.FindMessageOfType(1082), 1);
}

TEST_F(StartJobTest, AJobOfferForAClubTalksToItsBoard)
{
    cConversation offer;
    PrepareJobOffer(offer, club->GetRef());
    EXPECT_EQ(offer.GetSubject(), RecordRef(club->GetIndex(), kKindClubBoard));
    EXPECT_EQ(ManagerContractForm::Read(offer.WorkBuffer()).subject, offer.GetSubject());
    ASSERT_EQ(AcceptJobOffer(offer), 1);
    const cUserManager* user = Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetClubRef(), club->GetRef());
    EXPECT_GE(Core().informer.FindMessageOfType(1082), 1);
    // The pass over the players: his new squad is known to him at once, fully.
    const RecordRefList& squad = club->Personnel().GetSquad();
    // An empty squad would let the loop below pass without checking a single player.
    ASSERT_GT(squad.GetLength(), 0);
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        const cPlayer* player = squad.Get(i).GetPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_NE(player->Fields().flags & cPlayer::kFlagKnown, 0u) << i;
        EXPECT_EQ(player->GetKnowledgeLevel(), 5) << i;
    }
}

TEST_F(StartJobTest, AFirstContractAskingFarTooMuchMakesNoManager)
{
    ConvStartJobForm(&talk);
    ASSERT_TRUE(SetManagerContractFormField(talk.WorkBuffer(), "wage", 5000000));
    EXPECT_NE(ConvStartJob(&talk), 1);
    EXPECT_EQ(Core().users.GetCurrentUser(), nullptr);
    EXPECT_FALSE(Posted(Core().informer, 1082));
    // Without a form or a club there is nothing to judge.
    talk.WorkBuffer().clear();
    EXPECT_EQ(ConvStartJob(&talk), 0);
}
} // namespace

// The game program's files: its asset root is the folder it runs in, and the interface reads its loose files
// under the asset folder, outside which the conversation scripts lie. The board's welcome still starts.
TEST(ConvBoardFiles, TheWelcomeStartsUnderTheInterfacesLooseRoot)
{
    const std::string pathRoot = platform::GetPathRoot();
    const std::string looseRoot = cWadSystem::Get()->GetLooseRoot();
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    {
        // The inner block ends the game before the path root is restored, so the game does not
        // outlive the root it was opened under.
        cHeadlessGame game(nullptr, cHeadlessGame::PathMode::kGamePaths);
        ASSERT_EQ(game.NewGame(".\\", 1, TestGameCountries()), 0);
        cClub* club = LeagueClub(*game.GetCore());
        ASSERT_NE(club, nullptr);
        ASSERT_EQ(game.JoinAsManager(club->GetIndex()), 0);
        cUserManager* user = game.GetCore()->users.GetCurrentUser();
        ASSERT_NE(user, nullptr);
        // Switched once the game is set up, so the start of script 4 is what has to cope with the
        // asset folder as the loose root.
        cWadSystem::Get()->SetLooseRoot(".\\ASSETS\\");
        user->Conversation().Reset();
        const RecordRef board(club->GetIndex(), kKindClubBoard);
        EXPECT_EQ(user->Conversation().StartForMessage(4, board, user->GetRef()), 1);
        cWadSystem::Get()->SetLooseRoot(looseRoot.c_str());
    }
    platform::SetPathRoot(pathRoot);
}
