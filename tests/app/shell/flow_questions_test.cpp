#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "app/common/game_step_worker.h"
#include "app/common/headless_game.h"
#include "app/headless/headless_runner.h"
#include "app/common/save_slot_file.h"
#include "app/shell/flow_hooks.h"
#include "app/shell/flow_questions.h"
#include "dev_game.h"
#include "engine/core/system.h"
#include "game/clubs/club.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/inbox/message_types.h"
#include "game/people/fast_forward.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"
#include "platform/path_resolver.h"
#include "support/held_step_lock.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/screens/save_slot_fields.h"

namespace
{
// The hooks on a flow system of the test's own, on the sample content in a folder of the test's own (its saves
// land there): the folder's ASSETS is the sample's.
class FlowQuestionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / (std::string("flow_") + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::create_directory_symlink(std::filesystem::path(TOLVANE_SAMPLE_ROOT) / "ASSETS",
                                                  folder / "ASSETS");
        GetSystem().Init();
        previousRoot = platform::GetPathRoot();
        platform::SetPathRoot(folder.string());
        ASSERT_EQ(RegisterFlowQuestions(table), 1);
        g_NewGameSeed = 7;
        g_DayDoneWord = 0;
    }
    void TearDown() override
    {
        g_GameStepWorker.Join();
        DeleteShellGame();
        g_NewGameSeed = 0;
        g_SaveGamePath.clear();
        platform::SetPathRoot(previousRoot);
    }

    int32_t Ask(int32_t id, cFR_If* question = nullptr) { return AskFlowQuestion(table, id, question); }
    // Asks until the answer is not "ask again", running the worker the paint would start between asks.
    int32_t AskUntilAnswered(int32_t id, int32_t* asks = nullptr)
    {
        for (int32_t i = 1; i < 100; ++i)
        {
            const int32_t answer = Ask(id);
            if (answer != kHookAskAgain)
            {
                if (asks) *asks = i;
                return answer;
            }
            g_GameStepWorker.Start();
            g_GameStepWorker.Join();
        }
        return kHookAskAgain;
    }

    // An exception record of the flow, without its page: what the hooks bind and set.
    cFR_ExceptionFlag& AddFlag(const char* name)
    {
        auto record = std::make_unique<cFR_ExceptionFlag>();
        std::snprintf(record->name, sizeof record->name, "%s", name);
        flow.runner.exceptions.push_back(std::move(record));
        return *flow.runner.exceptions.back();
    }
    // The squad player at that place of the club's squad.
    static RecordRef SquadPlayer(int32_t club, int32_t place)
    {
        return RecordRef(club, kKindClub).GetClub()->Personnel().GetSquad().Get(place);
    }

    cFR_System flow;
    cFR_HookTable& table = flow.hooks;
    std::filesystem::path folder;
    std::string previousRoot;
};
} // namespace

TEST_F(FlowQuestionsTest, TheTableAnswersItsConstantsAndLeavesSeventeenEmpty)
{
    EXPECT_EQ(table.GetCount(), 57);
    EXPECT_EQ(table.Get(17), nullptr);
    for (const int32_t id : {4, 7, 8, 9, 11, 12, 18, 19, 20, 21, 28})
        EXPECT_EQ(Ask(id), 0) << id;
    for (const int32_t id : {32, 34})
        EXPECT_EQ(Ask(id), 1) << id;
    // Without a game.
    EXPECT_EQ(Ask(2), -1);
    EXPECT_EQ(Ask(3), 1);
    EXPECT_EQ(Ask(37), 0);
    EXPECT_EQ(Ask(46), 1);
    g_SaveGamePath = "QV09_4.SAV";
    EXPECT_EQ(Ask(10), 1);
    EXPECT_EQ(Ask(14), 5);
    EXPECT_EQ(AskUntilAnswered(15), 1) << "nothing to save";
}

// The default game: a manager at a club with a league to play in; a day is 31299 until the worker has
// stepped it, then 0, and the next ask starts the next day.
TEST_F(FlowQuestionsTest, TheDefaultGameAdvancesADayPerAsk)
{
    ASSERT_EQ(Ask(39), 0);
    ASSERT_NE(g_GameCore, nullptr);
    const cClub* club = g_GameCore->users.GetCurrentClub();
    ASSERT_NE(club, nullptr);
    const cPnPComp* league = g_GameCore->compDefinitions.Find(club->GetLeagueRef());
    ASSERT_NE(league, nullptr) << club->GetName() << " plays in no league";
    EXPECT_TRUE(league->IsInPlay());
    EXPECT_EQ(Ask(37), 1);
    EXPECT_EQ(Ask(46), 0);
    EXPECT_EQ(g_GameCore->GetGameSeed(), 7);
    // The quick game's club and contract: club 1, 100000 a year for three years.
    EXPECT_EQ(g_GameCore->users.GetCurrentClubRef(), RecordRef(1, kKindClub));
    EXPECT_EQ(GetShellGame()->GetJoinWage(), 100000);
    EXPECT_EQ(GetShellGame()->GetJoinYears(), 3);
    const uint32_t start = g_GameCore->clock.GetTime();
    EXPECT_EQ(Ask(2), kHookAskAgain);
    EXPECT_EQ(Ask(2), kHookAskAgain) << "the day is not stepped yet";
    int32_t asks = 0;
    EXPECT_EQ(AskUntilAnswered(2, &asks), 0);
    EXPECT_EQ(g_GameCore->clock.GetTime(), start + cGameClock::kMinutesPerDay);
    EXPECT_EQ(Ask(2), kHookAskAgain) << "the next day";
    EXPECT_EQ(AskUntilAnswered(2), 0);
    EXPECT_EQ(g_GameCore->clock.GetTime(), start + 2 * cGameClock::kMinutesPerDay);
}

// While a step holds the lock the hooks answer "ask again" at once instead of waiting.
TEST_F(FlowQuestionsTest, HooksNeverWaitForAStep)
{
    ASSERT_EQ(Ask(39), 0);
    {
        const HeldStepLock step;
        EXPECT_EQ(Ask(37), kHookAskAgain);
        EXPECT_EQ(Ask(15), kHookAskAgain);
    }
    EXPECT_EQ(Ask(37), 1);
}

// The recreated core has no manager: no fast forward and no save; a failing Init keeps no core.
TEST_F(FlowQuestionsTest, RecreateCoreMakesAWorldWithoutAManager)
{
    ASSERT_EQ(Ask(36), 0);
    ASSERT_NE(g_GameCore, nullptr);
    EXPECT_FALSE(g_GameCore->IsInitialised() && g_GameCore->users.GetCurrentUser() != nullptr);
    EXPECT_EQ(Ask(3), 1);
    EXPECT_EQ(Ask(37), 0);

    std::filesystem::remove(folder / "ASSETS");
    EXPECT_EQ(Ask(36), 1) << "no content";
    EXPECT_EQ(g_GameCore, nullptr) << "a core whose Init failed is not kept";
}

// Save to slot 3 and load it back: the slot file comes after the save, with the options, which the load
// restores; a missing slot file answers 1 and leaves the options; a failing save writes no slot file.
TEST_F(FlowQuestionsTest, SaveAndLoadWithTheSlotFile)
{
    const int32_t saved[2] = {g_OptionSoundVolume, g_OptionMatchSpeed};
    ASSERT_EQ(Ask(39), 0);
    ASSERT_EQ(AskUntilAnswered(2), 0);
    g_OptionSoundVolume = 9;
    g_OptionMatchSpeed = 4;
    g_SaveGamePath = "QV09_3.SAV";
    EXPECT_EQ(AskUntilAnswered(15), 0);
    EXPECT_EQ(std::filesystem::file_size(folder / "QV09_3.svi"), 396u);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "QV09_3.SAV"));
    EXPECT_EQ(Ask(14), 0);
    EXPECT_EQ(Ask(10), 2);

    const uint32_t day = g_GameCore->clock.GetTime();
    ASSERT_EQ(AskUntilAnswered(2), 0);
    g_OptionSoundVolume = 2;
    g_OptionMatchSpeed = 1;
    EXPECT_EQ(AskUntilAnswered(13), 0);
    EXPECT_EQ(g_GameCore->clock.GetTime(), day);
    EXPECT_EQ(g_OptionSoundVolume, 9);
    EXPECT_EQ(g_OptionMatchSpeed, 4);

    g_SaveGamePath = "QV09_5.SAV";
    g_OptionSoundVolume = 3;
    EXPECT_EQ(AskUntilAnswered(13), 1) << "no slot file";
    EXPECT_EQ(g_OptionSoundVolume, 3);

    g_SaveGamePath = "missing/QV09_6.SAV";
    EXPECT_EQ(AskUntilAnswered(15), 1) << "the save fails";
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    g_OptionSoundVolume = saved[0];
    g_OptionMatchSpeed = saved[1];
}

// A slot's options hold only once its game has loaded: a load that fails leaves them, and values beyond their
// ranges are fitted (the live match multiplies its step by the speed).
TEST_F(FlowQuestionsTest, ASlotsOptionsHoldOnlyOnceItsGameHasLoadedAndAreFitted)
{
    const int32_t saved[2] = {g_OptionSoundVolume, g_OptionMatchSpeed};
    ASSERT_EQ(Ask(39), 0);
    g_SaveGamePath = "QV09_7.SAV";
    ASSERT_EQ(AskUntilAnswered(15), 0);
    SaveSlotInfo info;
    ASSERT_EQ(ReadSaveSlotInfo(folder / "QV09_7.svi", info), SlotFileRead::kOk);
    info.optionBits = 1u | 200u << 1;
    info.optionBits2 = 0;
    ASSERT_TRUE(WriteSaveSlotInfo(folder / "QV09_7.svi", info));
    std::filesystem::copy_file(folder / "QV09_7.svi", folder / "QV09_8.svi");
    std::filesystem::copy_file(folder / "QV09_7.SAV", folder / "QV09_8.SAV");
    std::filesystem::resize_file(folder / "QV09_8.SAV", 64);
    g_OptionSoundVolume = 3;
    g_OptionMatchSpeed = 2;

    g_SaveGamePath = "QV09_8.SAV";
    ASSERT_EQ(Ask(36), 0);
    EXPECT_EQ(AskUntilAnswered(13), 1) << "a damaged save";
    EXPECT_EQ(g_OptionSoundVolume, 3);
    EXPECT_EQ(g_OptionMatchSpeed, 2);

    g_SaveGamePath = "QV09_7.SAV";
    ASSERT_EQ(Ask(36), 0);
    EXPECT_EQ(AskUntilAnswered(13), 0) << g_SaveOutcome.reason;
    EXPECT_EQ(g_OptionSoundVolume, 10);
    EXPECT_EQ(g_OptionMatchSpeed, 1);
    g_OptionSoundVolume = saved[0];
    g_OptionMatchSpeed = saved[1];
}

// Saves go to the user's own folder, made by the first save; every failure leaves its reason, in words, for
// the dialog over the page the flow returns to, and the slot stays chosen.
TEST_F(FlowQuestionsTest, FailedSavesAndLoadsSayWhy)
{
    ASSERT_EQ(Ask(39), 0);
    g_SaveSlotIndex = 2;
    const auto reason = [] { return g_SaveOutcome.reason; };

    // A save folder that cannot be made (a file stands where its parent folder should be).
    std::ofstream(folder / "plain") << "x";
    platform::SetSaveFolder((folder / "plain" / "saves").string());
    g_SaveGamePath = SaveSlotGamePath(g_SaveSlotIndex);
    EXPECT_EQ(AskUntilAnswered(15), 1);
    EXPECT_NE(reason().find("cannot be made: Not a directory"), std::string::npos) << reason();
    EXPECT_EQ(g_SaveOutcome.slot, 3);

    // A fresh one is made on first use; the content folder gets nothing.
    const std::filesystem::path saves = folder / "user" / "saves";
    platform::SetSaveFolder(saves.string());
    g_SaveGamePath = SaveSlotGamePath(g_SaveSlotIndex);
    ASSERT_EQ(AskUntilAnswered(15), 0) << reason();
    EXPECT_TRUE(std::filesystem::is_regular_file(saves / "QV09_2.SAV"));
    EXPECT_EQ(std::filesystem::file_size(saves / "QV09_2.svi"), 396u);
    EXPECT_FALSE(std::filesystem::exists(folder / "QV09_2.SAV"));
    EXPECT_EQ(g_SaveOutcome.slot, 3);
    EXPECT_EQ(g_SaveOutcome.date, "Sun 22nd Jun 2008");

    // A folder the user may not write in (the superuser may write anywhere).
    if (::geteuid() != 0)
    {
        std::filesystem::permissions(saves, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        g_SaveGamePath = SaveSlotGamePath(4);
        EXPECT_EQ(AskUntilAnswered(15), 1);
        std::string lower = reason();
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(lower.find("permission denied"), std::string::npos) << reason();
        std::filesystem::permissions(saves, std::filesystem::perms::owner_all);
    }

    // A slot never saved, then a damaged save: the load fails and says why.
    g_SaveGamePath = SaveSlotGamePath(5);
    EXPECT_EQ(AskUntilAnswered(13), 1);
    EXPECT_EQ(reason(), "there is no saved game in this slot");
    const std::filesystem::path file = saves / "QV09_2.SAV";
    std::filesystem::resize_file(file, 64);
    g_SaveGamePath = SaveSlotGamePath(2);
    ASSERT_EQ(Ask(36), 0);
    EXPECT_EQ(AskUntilAnswered(13), 1);
    EXPECT_NE(reason().find("\"TIME\""), std::string::npos) << "the damaged part: " << reason();
    EXPECT_EQ(g_SaveSlotIndex, 2);
    EXPECT_TRUE(g_SaveOutcome.keepSlot) << "the chooser opens on the slot again";
    g_SaveOutcome.keepSlot = false;
    platform::SetSaveFolder("");
}

// The reason's lines on the dialog: broken between words, the last one cut when more would follow.
TEST(SaveOutcome, TheReasonIsBrokenIntoLinesBetweenWords)
{
    const std::string reason = "cannot create QV09_3.SAV.tmp: Permission denied";
    EXPECT_EQ(ReasonLine(reason, 0, 3, 20), "cannot create");
    EXPECT_EQ(ReasonLine(reason, 1, 3, 20), "QV09_3.SAV.tmp:");
    EXPECT_EQ(ReasonLine(reason, 2, 3, 20), "Permission denied");
    EXPECT_EQ(ReasonLine(reason, 3, 3, 20), "");
    EXPECT_EQ(ReasonLine(reason, 1, 2, 20), "QV09_3.SAV.tmp:...");
    EXPECT_EQ(ReasonLine("x", 0, 3, 20), "x");
    EXPECT_EQ(ReasonLine(std::string(30, 'a'), 0, 3, 10), std::string(10, 'a')) << "a word longer than the line";
    EXPECT_EQ(ReasonLine("", 0, 3, 10), "");
}

// Run Forever keeps the fast forward going, a year at a time.
TEST_F(FlowQuestionsTest, RunForeverPushesTheTargetAYear)
{
    ASSERT_EQ(Ask(39), 0);
    ASSERT_TRUE(SetDeveloperSwitch("Run Forever", true));
    const uint32_t now = g_GameCore->clock.GetTime();
    EXPECT_EQ(Ask(45), kHookAskAgain);
    EXPECT_EQ(g_GameCore->clock.GetRunUntil(), now + 364 * cGameClock::kMinutesPerDay);
    SetDeveloperSwitch("Run Forever", false);
    g_GameCore->clock.SetRunUntil(0);
}

// The continue question answers by the kind of choice the conversation left, after the conversation ended.
TEST_F(FlowQuestionsTest, ContinueConversationAnswersByKind)
{
    ASSERT_EQ(Ask(39), 0);
    ASSERT_NE(g_GameCore->users.GetCurrentUser(), nullptr);
    cConversation* conversation = &g_GameCore->users.GetCurrentUser()->Conversation();
    const struct
    {
        int32_t kind, answer;
    } cases[] = {{0, 0}, {14, 1}, {21, 1}, {105, 2}, {46, 3}, {140, 3}, {24, 4}, {38, 5}, {40, 6},
                 {117, 8}, {124, 8}, {31, 9}, {100, 10}, {52, 11}, {999, 0}};
    for (const auto& c : cases)
    {
        conversation->Choices().Clear();
        conversation->Choices().count = 1;
        conversation->Choices().pendingFunction = c.kind;
        EXPECT_EQ(Ask(6), c.answer) << "kind " << c.kind;
        EXPECT_EQ(Ask(27), c.answer) << "kind " << c.kind;
    }
}

// Small tests on the question's record.
TEST_F(FlowQuestionsTest, RecordQuestions)
{
    ASSERT_EQ(Ask(39), 0);
    const uint16_t own = g_GameCore->users.GetCurrentClubRef().index, other = own == 1 ? 2 : 1;
    cFR_If question;
    question.dataHandle = SquadPlayer(own, 0);
    EXPECT_EQ(Ask(48, &question), 0) << "a player of the user's club";
    question.dataHandle = SquadPlayer(other, 0);
    EXPECT_EQ(Ask(48, &question), 1) << "a player of another club";
    question.dataHandle = RecordRef(own, kKindClub);
    EXPECT_EQ(Ask(48, &question), 1) << "not a player";
    EXPECT_EQ(Ask(50, &question), 1) << "the user's club";
    question.dataHandle = RecordRef(other, kKindClub);
    EXPECT_EQ(Ask(50, &question), 0);
    // Any club a human manager runs, and any player at one, answers as the user's own.
    cClub& otherClub = *g_GameCore->clubs.Get(other);
    otherClub.SetHumanManaged(true);
    EXPECT_EQ(Ask(50, &question), 1) << "a club run by a human manager";
    question.dataHandle = SquadPlayer(other, 0);
    EXPECT_EQ(Ask(50, &question), 1) << "the club of a player";
    EXPECT_EQ(Ask(48, &question), 0) << "a player at a human manager's club";
    otherClub.SetHumanManaged(false);
    question.dataHandle = RecordRef(other, kKindClub);
    const int32_t skip = g_OptionSkipUserMatches;
    g_OptionSkipUserMatches = 0;
    EXPECT_EQ(Ask(51, &question), 0);
    g_OptionSkipUserMatches = skip;
    question.dataHandle = RecordRef(29, kKindCountry);
    EXPECT_EQ(Ask(52, &question), 1) << "a plugged-in playable country";
    question.dataHandle = RecordRef(3, kKindFixture);
    EXPECT_EQ(Ask(55, &question), 0);
    EXPECT_EQ(g_PreMatchFixture, RecordRef(3, kKindFixture));
    EXPECT_EQ(Ask(49, &question), 0);
    EXPECT_FALSE(question.dataHandle.IsSet());
    EXPECT_FALSE(g_PreMatchFixture.IsSet());
}

// The contract page's question calls the page's player in: the inbox route (0) once his talk has started, the
// page again (1) for a player of another club or while a talk runs.
TEST_F(FlowQuestionsTest, TheContractQuestionStartsTheTalkWithTheUsersOwnPlayer)
{
    std::filesystem::create_directory_symlink(std::filesystem::path(TOLVANE_SAMPLE_ROOT) / "SCRIPTS",
                                              folder / "SCRIPTS");
    ASSERT_EQ(Ask(39), 0);
    const uint16_t own = g_GameCore->users.GetCurrentClubRef().index, other = own == 1 ? 2 : 1;
    cConversation& talk = g_GameCore->users.GetCurrentUser()->Conversation();
    talk.Reset();
    cFR_If question;
    question.dataHandle = SquadPlayer(other, 0);
    EXPECT_EQ(Ask(56, &question), 1);
    EXPECT_TRUE(talk.IsIdle());
    question.dataHandle = SquadPlayer(own, 0);
    EXPECT_EQ(Ask(56, &question), 0);
    EXPECT_FALSE(talk.IsIdle());
    EXPECT_EQ(talk.GetSubject(), SquadPlayer(own, 0));
    EXPECT_EQ(Ask(56, &question), 1);
    talk.Reset();
}

TEST(NewGameSeed, IsThirtyOneBitsAndNeverZero)
{
    EXPECT_EQ(NewGameSeedFromClock(0.0), 1);
    EXPECT_EQ(NewGameSeedFromClock(1.0), 54321);
    // Minutes on the front end: past the 32-bit range, still a valid seed.
    const int32_t late = NewGameSeedFromClock(3600.0 * 24);
    EXPECT_GT(late, 0);
    EXPECT_EQ(late, static_cast<int32_t>(static_cast<int64_t>(86400.0 * 54321.0) % 2147483647));
    EXPECT_GT(NewGameSeedFromClock(1.0e12), 0);
}

// The hooks drive the same game as the headless driver: the quick game of seed 7, ten days asked one by one,
// saved to slot 0, gives the driver's save byte for byte; recreated and loaded, the game is back.
TEST_F(FlowQuestionsTest, AHookRunSavesWhatTheHeadlessRunnerSaves)
{
    ASSERT_EQ(Ask(39), 0);
    for (int32_t day = 0; day < 10; ++day)
        ASSERT_EQ(AskUntilAnswered(2), 0) << "day " << day;
    const uint32_t date = g_GameCore->clock.GetTime();
    g_SaveGamePath = "QV09_0.SAV";
    ASSERT_EQ(AskUntilAnswered(15), 0);
    ASSERT_EQ(Ask(36), 0);
    ASSERT_EQ(AskUntilAnswered(13), 0);
    EXPECT_EQ(g_GameCore->clock.GetTime(), date);
    DeleteShellGame();

    // The same game driven without the hooks: the quick game's manager at club 1, ten days, saved.
    const std::filesystem::path headlessSave = folder / "headless.SAV";
    {
        cHeadlessGame game;
        game.SetLanguage(1);
        game.SetClearsSeenMessages(true);
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 7), 0);
        ASSERT_EQ(game.JoinQuickGameClub(), 0);
        ASSERT_EQ(game.AdvanceDays(10), 10);
        ASSERT_EQ(game.SaveGame(headlessSave.string()), 0) << game.GetLastFailure();
    }

    const auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> hooks = bytes(folder / "QV09_0.SAV");
    ASSERT_FALSE(hooks.empty());
    EXPECT_TRUE(hooks == bytes(headlessSave)) << "the saves differ";
}

// The next day reaches a match day and stops there: neither his fixture nor the rest of his competition's day is
// played before he chooses (the day's end once played them quick, and the hub's match day then found his match
// played and kept offering it). The quick game of Harland alone, the manager at a club of its league.
TEST_F(FlowQuestionsTest, TheNextDayLeavesTheMatchDayToTheManager)
{
    const std::vector<int32_t> countries = g_QuickGameCountries;
    g_QuickGameCountries = {29};
    const int32_t made = Ask(39);
    g_QuickGameCountries = countries;
    ASSERT_EQ(made, 0);
    cGameCore& core = *g_GameCore;
    const int32_t club = FirstLeagueClub(core);
    ASSERT_NE(club, 0);
    if (core.users.GetCurrentClubRef().index != club)
    {
        ASSERT_EQ(GetShellGame()->JoinAsManager(club), 0);
    }
    const RecordRef user = core.users.GetCurrentClubRef();
    const cPnPComp* league = core.compDefinitions.Find(core.users.GetCurrentClub()->GetLeagueRef());
    ASSERT_NE(league, nullptr);
    RecordRefList clubs;
    ASSERT_GE(league->GetAllClubs(clubs), 4);
    std::vector<uint16_t> others;
    for (int32_t i = 0; i < clubs.GetLength(); ++i)
        if (clubs.Get(i) != user) others.push_back(clubs.Get(i).index);
    cFixSystem& fixtures = core.compSystem.GetFixSystem();
    const uint32_t kickOff = core.clock.GetDate().GetDateMinutes() + 24 * 60 + 15 * 60;
    const cFixture* added = fixtures.AddFixture(0, kickOff, league->GetStage(), user.index, others[0], 0);
    ASSERT_NE(added, nullptr);
    const RecordRef own = added->GetRef();
    added = fixtures.AddFixture(0, kickOff, league->GetStage(), others[1], others[2], 0);
    ASSERT_NE(added, nullptr);
    const RecordRef theirs = added->GetRef();
    const auto played = [&](const RecordRef& ref)
    {
        const cFixture* fixture = fixtures.GetFixture(ref);
        return fixture != nullptr && fixture->IsPlayed();
    };

    ASSERT_EQ(AskUntilAnswered(2), 0);
    EXPECT_EQ(g_DayDoneWord, 0);
    EXPECT_FALSE(played(own)) << "his match waits for him";
    EXPECT_FALSE(played(theirs)) << "his competition's day waits with it";
    EXPECT_GT(core.informer.FindMessageByKind(kKindFixture), 0) << "the hub offers the match day";
}

// The okay question on the selected inbox message: the templates with a page of their own answer their route,
// set the choices' kind and turn the hub off (972 hands its message's subject on); every message is removed.
TEST_F(FlowQuestionsTest, OkayConversationRoutesByTheMessageTemplate)
{
    ASSERT_EQ(Ask(39), 0);
    cConversation& conversation = g_GameCore->users.GetCurrentUser()->Conversation();
    cInformer& inbox = g_GameCore->informer;
    inbox.SetFilters(false);
    cFR_ExceptionFlag& hub = AddFlag("HubSystem");
    const RecordRef club = g_GameCore->users.GetCurrentClubRef();
    const struct
    {
        int32_t templateId, answer, kind;
        bool hubOff, subject;
    } cases[] = {{958, 6, 147, true, false}, {964, 2, 145, true, false}, {967, 3, 146, true, false},
                 {972, 4, 0, true, true},    {977, 5, 0, true, false},    {kMsgBoardAcceptsApplication, 0, 0, false, false}};
    for (const auto& c : cases)
    {
        conversation.Choices().Clear();
        hub.enabled = 1;
        cMessage* message = inbox.PostMessage(kMsgBoardAcceptsApplication, club);
        ASSERT_NE(message, nullptr);
        message->type = c.templateId;
        g_InboxSelection = inbox.FindMessageSlot(message);
        const int32_t messages = inbox.CountMessages();
        cFR_If question;
        EXPECT_EQ(Ask(5, &question), c.answer) << c.templateId;
        EXPECT_EQ(conversation.Choices().pendingFunction, c.kind) << c.templateId;
        EXPECT_EQ(hub.enabled, c.hubOff ? 0 : 1) << c.templateId;
        EXPECT_EQ(question.dataHandle, c.subject ? club : RecordRef()) << c.templateId;
        EXPECT_EQ(inbox.CountMessages(), messages - 1) << c.templateId;
    }
    g_InboxSelection = 0;
    EXPECT_EQ(Ask(26), 0) << "no message selected";
    g_InboxSelection = -1;
}

// Cleaning up after the contract players' page: each ticked player of the contract selection posts his staff
// message, the others none; the selection is closed.
TEST_F(FlowQuestionsTest, ContractPlayersCleanUpPostsTheTickedPlayersMessages)
{
    ASSERT_EQ(Ask(39), 0);
    cConversation& conversation = g_GameCore->users.GetCurrentUser()->Conversation();
    cInformer& inbox = g_GameCore->informer;
    inbox.SetFilters(false);
    const RecordRef ticked = SquadPlayer(1, 0);
    PlayerSelectionForm& form = conversation.OpenPlayerSelection();
    form.players[0] = ticked;
    form.selected[0] = 1;
    form.players[1] = SquadPlayer(1, 1);
    form.players[2] = RecordRef(1, kKindClub);
    form.selected[2] = 1;
    const int64_t mark = inbox.GetPostCount();
    EXPECT_EQ(Ask(29), 0);
    ASSERT_EQ(inbox.GetPostCount(), mark + 1);
    const InformerPost& post = inbox.GetPostLog().back();
    EXPECT_TRUE(post.type == kMsgPlayerStaff || post.type == kMsgPlayerStaffOffer) << post.type;
    EXPECT_EQ(post.about, ticked);
    EXPECT_EQ(conversation.GetPlayerSelection(), nullptr);

    EXPECT_EQ(Ask(29), 0) << "no selection open";
    EXPECT_EQ(inbox.GetPostCount(), mark + 1);
}

// The busy pages watch the core's state word as the frame copies it; the recreated core binds them.
TEST_F(FlowQuestionsTest, TheBusyPagesWatchTheCoreState)
{
    const cFR_ExceptionFlag& busy = AddFlag("CoreBusy");
    const cFR_ExceptionFlag& search = AddFlag("Search");
    ASSERT_EQ(Ask(36), 0);
    ASSERT_NE(busy.flag, nullptr);
    EXPECT_EQ(busy.flag, search.flag);
    EXPECT_EQ(busy.trigger, cGameCore::kStateStepping);
    EXPECT_EQ(search.trigger, 3);
    EXPECT_EQ(busy.enabled, 1);
    EXPECT_EQ(*busy.flag, cGameCore::kStateIdle);
    ASSERT_TRUE(g_GameCore->ClaimForMatch());
    RefreshCoreStateFlags();
    EXPECT_EQ(*busy.flag, cGameCore::kStateMatch);
    g_GameCore->ReleaseMatch();
    RefreshCoreStateFlags();
    EXPECT_EQ(*busy.flag, cGameCore::kStateIdle);
}

// The fast forward keeps the user's transfers waiting while it runs; its end lets them go again.
TEST_F(FlowQuestionsTest, FastForwardHoldsTheUsersTransfers)
{
    ASSERT_EQ(Ask(39), 0);
    ASSERT_EQ(Ask(3), 0);
    bool userOffers = false, background = true;
    ASSERT_TRUE(GetDeveloperSwitch("User Transfer Offers", userOffers));
    ASSERT_TRUE(GetDeveloperSwitch("Background Transfers", background));
    EXPECT_TRUE(userOffers);
    EXPECT_FALSE(background);
    EXPECT_NE(g_GameCore->clock.GetRunUntil(), 0u);
    RequestFastForwardStop();
    EXPECT_EQ(Ask(45), 1);
    ASSERT_TRUE(GetDeveloperSwitch("User Transfer Offers", userOffers));
    EXPECT_FALSE(userOffers);
    EXPECT_EQ(g_GameCore->clock.GetRunUntil(), 0u);
}
