// The live match page over a small game's user fixture in the engine: the actions menu at kick-off, half
// time once per match and full time once per visit, the step by match speed, the possession bars' least
// width, notices (only the first of two events, a second caution shown red), stop and its confirmation, and
// leaving at full time: the record the runner's live match writes, and the result handed on. In the sample
// flow: the trip to the tactics page and back keeps the match as it stood, and no leave drops a started match.
#include "ui/screens/live_match_page.h"

#include "../runtime/ui_draw_fixture.h"
#include "../runtime/ui_sample_flow_fixture.h"
#include "app/common/save_slot_file.h"
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/tactics.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_hash.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_button.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "ui/screens/field_request.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/live_match_flags.h"
#include "ui/screens/menu_callbacks.h"
#include "ui/widgets/ui_event.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The first fixture not played yet of the club (any club for 0), with a stage.
cFixture* NextFixture(cGameCore& core, uint32_t club = 0)
{
    for (const auto& day : core.compSystem.GetFixSystem().GetDays())
        for (const auto& fixture : day->GetFixtures())
            if ((club == 0 || fixture->HasClub(club)) && !fixture->IsPlayed() && fixture->GetStage() != nullptr)
                return fixture.get();
    return nullptr;
}

// Days pass until fixtures exist; the manager takes the home club of the first one: his next fixture.
cFixture* UserFixture(TestGame& game)
{
    for (int32_t day = 0; day < 120 && NextFixture(game.Core()) == nullptr; ++day)
        if (game.AdvanceDays(1) != 1) return nullptr;
    const cFixture* first = NextFixture(game.Core());
    if (first == nullptr || game.JoinAsManager(static_cast<int32_t>(first->GetHomeIndex())) != 0) return nullptr;
    return NextFixture(game.Core(), first->GetHomeIndex());
}

class LiveMatchPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fixture = UserFixture(game);
        ASSERT_NE(fixture, nullptr);
        if (startInSetUp)
        {
            ASSERT_TRUE(Engine().StartMatch(fixture));
        }
        saved[0] = g_OptionMatchSpeed;
        saved[1] = g_OptionPlayerPopups;
        saved[2] = g_OptionEventPopups;
        g_OptionMatchSpeed = 9; // the runner's step of 256 ticks
        g_OptionPlayerPopups = g_OptionEventPopups = 0;
        for (const char* name : {"MENU_ACTIONS", "MASTER", "MENU_GOAL_SCORED", "val_goal_time", "MENU_YELLOW_CARD",
                                 "val_yellow_card_time", "MENU_RED_CARD", "val_red_card_time", "MENU_STAFF_ALERT",
                                 "MENU_SUBSTITUTION", "POSSESSION_HOME", "POSSESSION_AWAY", "HOG_DIMENSIONS",
                                 "ball", "PLY_H_1", "PLY_A_11", "PLY_H_12"})
            Add(name);
        root = page.elements.front().get();
    }
    void TearDown() override
    {
        // A match left after its kick-off is played out: these tests' matches are let go of first.
        Engine().Reset();
        if (entered) RunLiveMatchPage(root, 2);
        g_OptionMatchSpeed = saved[0];
        g_OptionPlayerPopups = saved[1];
        g_OptionEventPopups = saved[2];
    }
    cUI_Base* Add(const char* name)
    {
        auto element = std::make_unique<cUI_Text>();
        element->name = name;
        element->nameHash = HashName(name);
        element->handle = static_cast<uint32_t>(page.elements.size() + 1) << 8 | ui_page::kTypeText;
        element->scene = &page;
        element->width = 200;
        element->height = 300;
        page.elements.push_back(std::move(element));
        return page.elements.back().get();
    }
    cUI_Base* Named(const char* name) const { return page.FindObjectByName(name); }
    std::string TextOf(const char* name) const
    {
        const cUI_Base* e = Named(name);
        return e != nullptr ? static_cast<const cUI_Text*>(e)->GetText() : "";
    }
    cMatchEngine& Engine() { return game.Core().matchEngine; }
    void Enter()
    {
        ASSERT_EQ(RunLiveMatchPage(root, 0), 1);
        entered = true;
    }
    int32_t Update() { return RunLiveMatchPage(root, 1); }
    void Play()
    {
        g_MatchPlayPressed = 1;
        Update();
    }
    // Updates until the period state comes, at most limit of them; whether it came. A notice that shows is
    // taken down at once, as its own timed event does on the page.
    bool UpdateUntil(int32_t periodState, int32_t limit = 20000)
    {
        for (int32_t i = 0; i < limit; ++i)
        {
            if (Engine().GetPeriodState() == periodState) return true;
            Update();
            for (const char* notice : {"MENU_GOAL_SCORED", "MENU_YELLOW_CARD", "MENU_RED_CARD", "MENU_SUBSTITUTION"})
                Named(notice)->SetShown(0);
        }
        return false;
    }
    bool MenuShown() const { return Named("MENU_ACTIONS")->IsShown() != 0; }
    // Entered, kicked off, played on at half time, to full time; whether full time came.
    bool WatchToFullTime()
    {
        Enter();
        Play();
        if (!UpdateUntil(7)) return false;
        Update();
        Play();
        return UpdateUntil(13);
    }

    TestGame game{5};
    bool startInSetUp = true;
    cFixture* fixture = nullptr;
    cUI_Scene page;
    cUI_Base* root = nullptr;
    bool entered = false;
    int32_t saved[3] = {};
};

TEST_F(LiveMatchPageTest, TheMenuOpensAtKickOffHalfTimeOnceAndFullTimeOnce)
{
    Enter();
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(g_MatchMenuOpen, 1);
    // Before kick-off nothing moves. A side that never had the ball still has a bar of 1%.
    MatchStateRecord& shown = Engine().ShownStep();
    const int32_t period = shown.periodState;
    shown.periodState = 4;
    Engine().SetClock(1000.0f);
    Engine().GetTeam(1).AddPossessionTime(Engine().GetBall().GetPosition(), 1000.0f);
    shown.periodState = period;
    ASSERT_EQ(Engine().GetTeam(0).GetPossessionPercent(), 0);
    Update();
    EXPECT_EQ(GetLiveMatchPageState().lastAdvance, 0.0f);
    EXPECT_FLOAT_EQ(Named("POSSESSION_HOME")->scale[0], 0.02f);
    EXPECT_FLOAT_EQ(Named("POSSESSION_AWAY")->scale[0], 2.0f);
    Engine().SetClock(0.0f);

    Play();
    EXPECT_EQ(Engine().GetRunState(), cMatchEngine::kRunPlaying);
    EXPECT_FALSE(MenuShown());
    Update();
    EXPECT_EQ(GetLiveMatchPageState().lastAdvance, 256.0f);

    ASSERT_TRUE(UpdateUntil(7));
    Update();
    EXPECT_TRUE(MenuShown()) << "half time";
    Play();
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(g_MatchHalfTimeMenuShown, 1);
    for (int32_t i = 0; i < 50 && Engine().GetPeriodState() == 7; ++i)
        Update();
    EXPECT_FALSE(MenuShown()) << "half time's menu opens once";

    ASSERT_TRUE(UpdateUntil(13));
    Update();
    EXPECT_TRUE(MenuShown()) << "full time";
    Play();
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(Named("MASTER")->dataHandle, fixture->GetRef()) << "play at full time leaves through MASTER";
    for (int32_t i = 0; i < 5; ++i)
        Update();
    EXPECT_FALSE(MenuShown()) << "full time's menu opens once a visit";

    // Leaving writes the record and hands the result on.
    RunLiveMatchPage(root, 2);
    entered = false;
    EXPECT_TRUE(fixture->IsPlayed());
    EXPECT_EQ(Engine().GetFixture(), nullptr);
}

// A substitution made at the break shows its notice once play goes on; the notice holds the clock while it is
// up, and when it goes the break plays on to the second half: the user already gave play.
TEST_F(LiveMatchPageTest, TheBreakPlaysOnAfterTheNoticeOfASubstitutionMadeAtHalfTime)
{
    Enter();
    Play();
    ASSERT_TRUE(UpdateUntil(7));
    Update();
    ASSERT_TRUE(MenuShown());
    cMatchTeam* team = Engine().GetUserTeam();
    ASSERT_NE(team, nullptr);
    ASSERT_EQ(team->MakeSubstitution(10, 0, false), 1);
    Play();
    Update();
    ASSERT_TRUE(Named("MENU_SUBSTITUTION")->IsShown()) << "the substitution's notice once the menu is gone";
    const float clock = Engine().GetClock();
    Update();
    EXPECT_EQ(Engine().GetClock(), clock) << "the notice holds the clock";
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(UpdateUntil(13, 5000)) << "the match stood at half time after the notice went";
}

// The runner's live match (tolvane-headless --live-match): the fastest frames to full time, then the record.
bool RunnersLiveMatch(cMatchEngine& engine, cFixture& fixture)
{
    if (!engine.StartMatch(&fixture) || engine.KickOff(256.0f) != 1) return false;
    for (int32_t frame = 0; frame < 2000000 && engine.GetPeriodState() != 13; ++frame)
    {
        engine.Advance(256.0f);
        engine.ClearCommentary();
    }
    const bool written = engine.GetPeriodState() == 13 && engine.WriteMatchRecord() == 1;
    engine.Reset();
    return written && fixture.HandOnLiveResult() == 1;
}

// A match's set-up changes the game (line-ups, tactics): the page's match is set up only after the runner's.
class LiveMatchPageAsRunnerTest : public LiveMatchPageTest
{
protected:
    LiveMatchPageAsRunnerTest() { startInSetUp = false; }
};

TEST_F(LiveMatchPageAsRunnerTest, WithNoInputTheWindowsMatchIsTheRunnersMatch)
{
    // The same game, fixture and seed played by the runner first.
    cGameCore* const mine = g_GameCore;
    TestGame other{5};
    cFixture* theirs = UserFixture(other);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(theirs->GetRef(), fixture->GetRef());
    // The game's draws are one sequence for the process: the page's match starts where the runner's did.
    const uint32_t draws = GetRandomSeed();
    ASSERT_TRUE(RunnersLiveMatch(other.Core().matchEngine, *theirs));
    SetRandomSeed(draws);
    // Each core's engine takes the process's engine pointer when it is made: this game's back.
    g_GameCore = mine;
    g_LiveMatchEngine = &Engine();
    ASSERT_TRUE(Engine().StartMatch(fixture));

    ASSERT_TRUE(WatchToFullTime());
    Update();
    Play();
    RunLiveMatchPage(root, 2);
    entered = false;
    ASSERT_TRUE(fixture->IsPlayed());
    EXPECT_EQ(std::memcmp(theirs->GetMatchRecord().GetBytes(), fixture->GetMatchRecord().GetBytes(),
                          cMatchRecord::kSize),
              0);
}

// Leaving at full time tells the managers of a league match (their match counts), not of a friendly.
TEST_F(LiveMatchPageAsRunnerTest, LeavingTellsTheManagersOfALeagueMatchNotOfAFriendly)
{
    const cUserManager* user = game.Core().users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    const auto matchesCounted = [user]
    {
        uint32_t sum = 0;
        for (int32_t i = 0; i < 3; ++i)
            sum += user->GetMatchCounter(i);
        return sum;
    };
    for (const bool friendly : {true, false})
    {
        cFixture* next = NextFixture(game.Core(), fixture->GetHomeIndex());
        ASSERT_NE(next, nullptr) << friendly;
        next->SetFriendly(friendly);
        const uint32_t before = matchesCounted();
        ASSERT_TRUE(Engine().StartMatch(next));
        ASSERT_TRUE(WatchToFullTime());
        RunLiveMatchPage(root, 2);
        entered = false;
        ASSERT_TRUE(next->IsPlayed()) << friendly;
        EXPECT_EQ(matchesCounted() - before, friendly ? 0u : 1u) << (friendly ? "a friendly" : "a league match");
        if (!friendly)
        {
            // A league's clubs each keep the other as their last opponent.
            EXPECT_EQ(next->GetHomeClub()->GetLastOpponent(), next->GetAwayClubRef());
            EXPECT_EQ(next->GetAwayClub()->GetLastOpponent(), next->GetHomeClubRef());
        }
    }
}

TEST_F(LiveMatchPageTest, SpeedSetsTheStepAndTheBarsStretchByPossession)
{
    Enter();
    Play();
    struct Case
    {
        int32_t speed;
        float step;
    } cases[] = {{1, 1.0f}, {0, 1.0f}, {3, 4.0f}, {8, 128.0f}};
    for (const Case& c : cases)
    {
        g_OptionMatchSpeed = c.speed;
        Update();
        EXPECT_EQ(GetLiveMatchPageState().lastAdvance, c.step) << c.speed;
    }
    g_OptionMatchSpeed = 9;
    for (int32_t i = 0; i < 200; ++i)
        Update();
    const int32_t home = std::max(Engine().GetTeam(0).GetPossessionPercent(), 1);
    // The bar takes the share before the frame's match step, so it may trail the engine by one percent.
    EXPECT_NEAR(Named("POSSESSION_HOME")->scale[0], home / 100.0f * 2.0f, 0.0201f);
}

TEST_F(LiveMatchPageTest, OnlyTheFirstOfTwoEventsIsShownAndASecondCautionIsRed)
{
    g_OptionEventPopups = 1;
    Enter();
    Play();
    Update();
    // Play held by the user: the events so far are taken and nothing new arrives.
    g_MatchUserPaused = 1;
    g_MatchRun = 0;
    Update();
    cMatchPlayer& striker = Engine().GetTeam(0).Player(9);
    const int32_t before = GetLiveMatchPageState().eventSounds;
    Engine().LogEvent(55, striker.GetPerson());
    Engine().LogEvent(64, striker.GetPerson());
    Update();
    EXPECT_TRUE(Named("MENU_GOAL_SCORED")->IsShown());
    EXPECT_FALSE(Named("MENU_YELLOW_CARD")->IsShown());
    EXPECT_EQ(Named("MENU_GOAL_SCORED")->dataHandle, striker.GetPerson());
    EXPECT_EQ(GetLiveMatchPageState().nextNotice, Engine().GetEventLogCount());
    EXPECT_EQ(GetLiveMatchPageState().nextVoiced, Engine().GetEventLogCount());
    EXPECT_EQ(GetLiveMatchPageState().eventSounds - before, 2) << "a goal's two sounds, the caution none";

    // The notice is closed; the player is sent off for a second caution.
    Named("MENU_GOAL_SCORED")->SetShown(0);
    Engine().GetTeam(0).RecordBooking(&striker, MatchBooking::kSendingOff);
    Engine().LogEvent(64, striker.GetPerson());
    Update();
    EXPECT_TRUE(Named("MENU_RED_CARD")->IsShown());
    EXPECT_FALSE(Named("MENU_YELLOW_CARD")->IsShown());
    EXPECT_EQ(TextOf("val_red_card_time"), std::to_string(Engine().GetEventLogEntry(Engine().GetEventLogCount() - 1).Minute()));
}

// The staff alert names who speaks: a coach by the coaches' role text, the board by the chairman of the user's
// club.
TEST_F(LiveMatchPageTest, TheStaffAlertNamesACoachsRoleAndTheBoardsChairman)
{
    for (const char* name : {"val_coach_name", "val_coach_role", "val_coach_text"})
        Add(name);
    g_OptionPlayerPopups = 1;
    Enter();
    Play();
    const cClub* club = game.Core().users.GetCurrentClub();
    ASSERT_NE(club, nullptr);
    const auto upper = [](std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    Engine().SetCommentary(1270, RecordRef(1, kKindCoach), RecordRef());
    ASSERT_TRUE(Engine().HasCommentary());
    Update();
    ASSERT_TRUE(Named("MENU_STAFF_ALERT")->IsShown());
    EXPECT_EQ(TextOf("val_coach_role"), upper(GetInterfaceText(246)));
    EXPECT_FALSE(Engine().HasCommentary()) << "taken";

    Named("MENU_STAFF_ALERT")->SetShown(0);
    Engine().SetCommentary(1270, RecordRef(club->GetRef().index, 13), RecordRef());
    Update();
    ASSERT_TRUE(Named("MENU_STAFF_ALERT")->IsShown());
    char chairman[128] = {};
    club->GetChairmanFullName(chairman, sizeof chairman);
    ASSERT_NE(chairman[0], 0);
    EXPECT_EQ(TextOf("val_coach_name"), upper(chairman));
}

// The actions menu's play and stop buttons: play's caption follows the match; both dim and leave the focus
// order while a stop is pressed or pending, stop also while play moves on by itself.
TEST_F(LiveMatchPageTest, ThePlayAndStopButtonsFollowTheMatch)
{
    cUIP_Button* buttons[2] = {};
    for (int32_t b = 0; b < 2; ++b)
    {
        auto button = std::make_unique<cUIP_Button>();
        button->name = b == 0 ? "PCB_start" : "PCB_stop";
        button->nameHash = HashName(button->name.c_str());
        button->handle = static_cast<uint32_t>(page.elements.size() + 1) << 8 | ui_page::kTypeButton;
        button->scene = &page;
        button->flags |= cUI_Base::kFocusable;
        buttons[b] = button.get();
        page.elements.push_back(std::move(button));
    }
    const auto refresh = [&buttons](int32_t b)
    {
        cUI_FieldRequest request;
        request.widget = buttons[b];
        return b == 0 ? MatchPlayButton(request) : MatchStopButton(request);
    };
    const auto enabled = [&buttons](int32_t b)
    { return buttons[b]->IsFocusable() != 0 && buttons[b]->colours[0].a == 255; };
    Enter();
    ASSERT_EQ(refresh(0), 1);
    EXPECT_EQ(buttons[0]->GetCaption(), GetInterfaceText(404)) << "before the kick-off";
    EXPECT_TRUE(enabled(0));

    Play();
    for (int32_t i = 0; i < 200 && Engine().GetPeriodState() <= 2; ++i)
        Update();
    ASSERT_GT(Engine().GetPeriodState(), 2) << "the kick-off is over";
    ASSERT_EQ(Engine().GetRunState(), cMatchEngine::kRunPlaying);
    refresh(0);
    refresh(1);
    EXPECT_EQ(buttons[0]->GetCaption(), GetInterfaceText(405)) << "while the match runs";
    EXPECT_TRUE(enabled(1));

    g_MatchStopPressed = 1;
    refresh(1);
    EXPECT_FALSE(enabled(1));
    EXPECT_FALSE(enabled(0)) << "stop pressed: play follows at once";
    Update();
    ASSERT_EQ(g_MatchStopPending, 1);
    for (int32_t i = 0; i < 2000 && g_MatchStopPending != 0; ++i)
        Update();
    refresh(0);
    refresh(1);
    EXPECT_EQ(buttons[0]->GetCaption(), GetInterfaceText(406)) << "stopped";
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(enabled(1));

    // Pressed on a widget that is not a button, each only raises its flag.
    g_MatchPlayPressed = 0;
    cUI_FieldRequest request;
    request.widget = Named("MENU_ACTIONS");
    request.flags |= cUI_FieldRequest::kActivated;
    EXPECT_EQ(MatchPlayButton(request), 1);
    EXPECT_EQ(g_MatchPlayPressed, 1);
}

TEST_F(LiveMatchPageTest, StopWaitsForTheEngineToPause)
{
    Enter();
    Play();
    for (int32_t i = 0; i < 20; ++i)
        Update();
    g_MatchStopPressed = 1;
    Update();
    EXPECT_EQ(g_MatchStopPending, 1);
    EXPECT_TRUE(Engine().GetRunState() == cMatchEngine::kRunPauseRequested ||
                Engine().GetRunState() == cMatchEngine::kRunPaused);
    for (int32_t i = 0; i < 2000 && g_MatchStopPending != 0; ++i)
        Update();
    EXPECT_EQ(g_MatchStopPending, 0);
    EXPECT_EQ(Engine().GetRunState(), cMatchEngine::kRunPaused);
    // Play resumes.
    Play();
    EXPECT_NE(Engine().GetRunState(), cMatchEngine::kRunPaused);
}

// The match page in the compiled sample flow, over the fixture the engine holds (as hook 44 leaves it), entered.
class LiveMatchFlowTest : public ui_test::SampleFlowTest
{
protected:
    void SetUp() override
    {
        fixture = UserFixture(game);
        ASSERT_NE(fixture, nullptr);
        saved[0] = g_OptionMatchSpeed;
        saved[1] = g_OptionPlayerPopups;
        saved[2] = g_OptionEventPopups;
        g_OptionMatchSpeed = 9;
        g_OptionPlayerPopups = g_OptionEventPopups = 0;
        OpenSampleFlow([](int32_t*, cFR_If*) { return 0; }, 56);
        // The match's clean-up leads on to the hub.
        flow.hooks.Register(49, [](int32_t*, cFR_If*) { return 0; });
        static const bool registered = RegisterMenuCallbacks() == 1;
        ASSERT_TRUE(registered);
        ASSERT_TRUE(Engine().StartMatch(fixture));
        flow.runner.Remove(Active("Main"));
        ASSERT_NE(ActivateFlowNode(flow.runner, *FindLoaded("Match"), nullptr), nullptr);
        flow.UpdateActive();
        match = Active("Match");
        ASSERT_NE(match, nullptr);
        page = match->GetPage();
        ASSERT_NE(page, nullptr);
        master = page->FindObjectByName("MASTER");
        ASSERT_NE(master, nullptr);
        g_LastReleasedInput = 0;
        ASSERT_EQ(MenuCB_Match(master, 0), 1);
    }
    void TearDown() override
    {
        // A failed test's match is not played out on the way.
        Engine().Reset();
        SampleFlowTest::TearDown();
        g_OptionMatchSpeed = saved[0];
        g_OptionPlayerPopups = saved[1];
        g_OptionEventPopups = saved[2];
    }
    cMatchEngine& Engine() { return game.Core().matchEngine; }
    bool Shown(const char* name) const { return page->FindObjectByName(name)->IsShown() != 0; }
    // Frames of the match page; a notice that shows is taken down at once, as its own timed event does.
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            MenuCB_Match(master, 1);
            for (const char* notice : {"MENU_GOAL_SCORED", "MENU_YELLOW_CARD", "MENU_RED_CARD", "MENU_SUBSTITUTION"})
                page->FindObjectByName(notice)->SetShown(0);
        }
    }
    bool FramesUntil(int32_t periodState)
    {
        for (int32_t i = 0; i < 20000 && Engine().GetPeriodState() != periodState; ++i)
            Frames(1);
        return Engine().GetPeriodState() == periodState;
    }
    void Press(int32_t& flag)
    {
        flag = 1;
        MenuCB_Match(master, 1);
    }
    // The leave or stop event of MASTER (411, 410) run to its end: the flow takes its output.
    void RunMasterEvent(int32_t id)
    {
        cUI_Event* event = master->events != nullptr ? master->events->FindEvent(id) : nullptr;
        ASSERT_NE(event, nullptr) << id;
        ASSERT_TRUE(event->running) << id;
        ui.SetCurrentScene(page);
        event->timeline.Tick(0.0f, 2.0f);
        flow.UpdateActive();
    }
    // The tactics page opened over the match: the node, its page run once (it tells the match page so).
    cFR_Menu* TacticsOverTheMatch()
    {
        cFR_Menu* tactics = Active("MatchTactics");
        cUI_Base* script = tactics != nullptr && tactics->GetPage() != nullptr
                               ? tactics->GetPage()->FindObjectByName("Tactics")
                               : nullptr;
        if (script == nullptr) return nullptr;
        script->CallScript(1);
        return tactics;
    }
    void BackFrom(cFR_Menu& tactics)
    {
        ui.SetCurrentScene(tactics.GetPage());
        cUI_Base* back = tactics.GetPage()->FindObjectByName("Back");
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->Navigate(-1), 1);
        flow.UpdateActive();
    }

    TestGame game{5};
    cFixture* fixture = nullptr;
    cFR_Menu* match = nullptr;
    cUI_Scene* page = nullptr;
    cUI_Base* master = nullptr;
    int32_t saved[3] = {};
};

TEST_F(LiveMatchFlowTest, TheTacticsTripReturnsToTheMatchAsItStoodWithItsChangeAndFullTimeWritesTheRecord)
{
    Press(g_MatchPlayPressed);
    ASSERT_EQ(Engine().GetRunState(), cMatchEngine::kRunPlaying);
    Frames(100);
    Press(g_MatchActionsRequest);
    ASSERT_TRUE(Shown("MENU_ACTIONS"));
    const float clock = Engine().GetClock();
    ASSERT_GT(clock, 0.0f);
    // The table's rows are made anew as it sorts: each reading finds the club's row.
    const auto played = [this]
    {
        const cCompTableRow* row = fixture->GetStage()->ThisYear().FindRowOfClub(fixture->GetHomeClubRef());
        return row != nullptr ? row->GamesPlayed() : -1;
    };
    const int32_t before = played();
    ASSERT_GE(before, 0);

    ui.SetCurrentScene(page);
    ASSERT_EQ(page->FindObjectByName("PCB_tactics")->Navigate(-1), 1);
    flow.UpdateActive();
    cFR_Menu* tactics = TacticsOverTheMatch();
    ASSERT_NE(tactics, nullptr);
    EXPECT_EQ(Active("Match"), match);
    EXPECT_EQ(match->GetPage(), page) << "the match page stays under the tactics page";
    EXPECT_EQ(Engine().GetFixture(), fixture) << "the match goes on";
    EXPECT_EQ(g_MatchBackFromTactics, 1);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(MenuCB_Match(master, 1), 0) << "the match page is not on top";
    EXPECT_EQ(Engine().GetClock(), clock);

    // A change in play, as the line-up's swap makes it: the first substitute on for the eleventh, in the match
    // and in the tactic.
    cMatchTeam* team = Engine().GetUserTeam();
    ASSERT_NE(team, nullptr);
    const int32_t side = team == &Engine().GetTeam(0) ? 0 : 1;
    const RecordRef off = team->Player(10).GetPerson(), on = team->BenchPlayer(0).GetPerson();
    ASSERT_EQ(team->MakeSubstitution(10, 0, false), 1);
    cUserManager* user = game.Core().users.GetCurrentUser();
    cTactic* tactic = user->GetTacticSlot(user->GetTacticRef().index);
    ASSERT_NE(tactic, nullptr);
    const RecordRef placed = tactic->GetPlayer(10);
    tactic->SetPlayer(10, on);

    BackFrom(*tactics);
    EXPECT_EQ(Active("MatchTactics"), nullptr);
    EXPECT_EQ(ui.GetCurrentScene(), page);
    Frames(1);
    EXPECT_TRUE(Shown("MENU_ACTIONS")) << "back from tactics: the actions menu holds play";
    EXPECT_EQ(g_MatchBackFromTactics, 0);
    EXPECT_EQ(Engine().GetClock(), clock);

    // The menu's Back plays on, to full time; play there leaves through MASTER's event 411 to the hub.
    g_FocusedElement = page->FindObjectByName("PCB_back");
    g_LastReleasedInput = kInputAccept;
    Frames(1);
    g_FocusedElement = nullptr;
    EXPECT_FALSE(Shown("MENU_ACTIONS"));
    ASSERT_TRUE(FramesUntil(7));
    Frames(1);
    Press(g_MatchPlayPressed);
    ASSERT_TRUE(FramesUntil(13));
    Frames(1);
    Press(g_MatchPlayPressed);
    RunMasterEvent(411);
    EXPECT_EQ(Active("Match"), nullptr);
    EXPECT_NE(Active("GameHub"), nullptr);

    ASSERT_TRUE(fixture->IsPlayed()) << "the match's record";
    EXPECT_EQ(Engine().GetFixture(), nullptr);
    EXPECT_EQ(played(), before + 1) << "the result in the table";
    bool substituted = false;
    for (int32_t slot = 0; slot < 3; ++slot)
    {
        uint32_t wentOff = 0, cameOn = 0, minute = 0;
        if (fixture->GetMatchRecord().GetSubstitution(side, slot, wentOff, cameOn, minute))
            substituted = substituted || (wentOff == off.index && cameOn == on.index);
    }
    EXPECT_TRUE(substituted) << "the change made on the tactics page";
    EXPECT_EQ(tactic->GetPlayer(10), placed) << "the tactic as it stood before the match";
}

// The game program's frames: each runs the flow and draws it. The tactics page opened over the match is the
// page drawn and the page clicks reach once the match below has blurred; its Back returns to the match.
class LiveMatchFlowDrawTest : public LiveMatchFlowTest
{
protected:
    void Frame()
    {
        flow.UpdateActive();
        flow.DrawActive();
    }
    ui_test::UIPicture picture{640, 512};
};

TEST_F(LiveMatchFlowDrawTest, TheTacticsPageOverTheMatchIsDrawnAndTakesTheKeysTillItsBackReturns)
{
    ui.clock.SetFrameFactor(2.0f); // 40 ms frames at the clock's 50 a second
    // The fade the match page opened with has long ended by the time play reaches the tactics trip; it holds
    // every key while it runs.
    ui.fade.Reset();
    Press(g_MatchPlayPressed);
    Frames(20);
    Press(g_MatchActionsRequest);
    ui.SetCurrentScene(page);
    // The button was clicked: it holds the focus as the tactics page opens.
    cUI_Base* button = page->FindObjectByName("PCB_tactics");
    g_FocusedElement = button;
    ASSERT_EQ(button->Navigate(-1), 1);
    for (int32_t i = 0; i < 40; ++i)
        Frame();
    cFR_Menu* tactics = Active("MatchTactics");
    ASSERT_NE(tactics, nullptr);
    EXPECT_EQ(match->blurAmount, 1.0f) << "the match below is blurred";
    EXPECT_EQ(ui.GetCurrentScene(), tactics->GetPage()) << "clicks reach the page on top";
    EXPECT_EQ(tactics->GetPage()->drawnOnce, 1) << "the window draws it";
    ASSERT_NE(g_FocusedElement, nullptr);
    EXPECT_EQ(g_FocusedElement->scene, tactics->GetPage()) << "the keys reach the page on top, not the match's button";
    EXPECT_EQ(button->flags2 & cUI_Base::kFocused, 0u) << "the match's button lost the focus";
    // The keys as the window hands them on: the page's default focus is its Back button; Up reaches the
    // line-up, whose cursor the arrows then move.
    auto* lineUp = dynamic_cast<cUIP_SpreadSheet*>(tactics->GetPage()->FindObjectByName("PCSS_LINE-UP"));
    ASSERT_NE(lineUp, nullptr);
    EXPECT_STREQ(g_FocusedElement->name.c_str(), "Back");
    const struct
    {
        int32_t code;
        const char* focus;
        int32_t row;
    } steps[] = {{kInputUp, "PCSS_LINE-UP", 0}, {kInputDown, "PCSS_LINE-UP", 1}, {kInputDown, "PCSS_LINE-UP", 2},
                 {kInputUp, "PCSS_LINE-UP", 1}};
    for (const auto& step : steps)
    {
        DispatchInput(step.code, 1, 0, 0, 1.0f);
        DispatchInput(step.code, 0, 0, 0, 1.0f);
        Frame();
        ASSERT_NE(g_FocusedElement, nullptr) << step.code;
        EXPECT_STREQ(g_FocusedElement->name.c_str(), step.focus) << step.code;
        EXPECT_EQ(lineUp->GetSelectedItem(), step.row) << step.code;
    }
    EXPECT_EQ(Active("MatchTactics"), tactics) << "no key led back to the match";

    cUI_Base* back = ui.GetCurrentScene()->FindObjectByName("Back");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Navigate(-1), 1);
    for (int32_t i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(Active("MatchTactics"), nullptr);
    EXPECT_EQ(ui.GetCurrentScene(), page);
    EXPECT_EQ(match->blurAmount, 0.0f);
}

// A confirmed stop halts play at a dead ball and opens the tactics page; play resumes the match from it. A
// match page left after the kick-off plays its match out: the record is written, nothing dropped.
TEST_F(LiveMatchFlowTest, AConfirmedStopOpensTheTacticsPageFromWhichPlayResumesAndALeaveDropsNoMatch)
{
    Press(g_MatchPlayPressed);
    Frames(50);
    Press(g_MatchActionsRequest);
    Press(g_MatchStopPressed);
    // A stop waits for a dead ball; pressed while the ball is dead (a goal kick, a throw-in) it halts play at once.
    EXPECT_TRUE(Engine().GetRunState() == cMatchEngine::kRunPauseRequested ||
                Engine().GetRunState() == cMatchEngine::kRunPaused);
    for (int32_t i = 0; i < 2000 && Engine().GetRunState() != cMatchEngine::kRunPaused; ++i)
        Frames(1);
    ASSERT_EQ(Engine().GetRunState(), cMatchEngine::kRunPaused);
    Frames(1);
    RunMasterEvent(410);
    cFR_Menu* tactics = TacticsOverTheMatch();
    ASSERT_NE(tactics, nullptr) << "the stop leads to the tactics page";
    EXPECT_EQ(Active("Match"), match);
    BackFrom(*tactics);
    Frames(1);
    EXPECT_TRUE(Shown("MENU_ACTIONS"));
    Press(g_MatchPlayPressed);
    EXPECT_EQ(Engine().GetRunState(), cMatchEngine::kRunPlaying) << "resumed";
    const float clock = Engine().GetClock();
    Frames(20);
    EXPECT_GT(Engine().GetClock(), clock);

    // The page goes (the program closing over it) before full time.
    ASSERT_FALSE(fixture->IsPlayed());
    flow.runner.Remove(match);
    EXPECT_TRUE(fixture->IsPlayed()) << "the match played out and its record written";
    EXPECT_EQ(Engine().GetFixture(), nullptr);
}

// Every player's marker is his shirt drawn from the skin page with his number; the slot's new man after a
// substitution is drawn anew, and a player the engine has taken off the pitch (injured) is not shown.
TEST_F(LiveMatchFlowTest, MarkersAreDrawnShirtsRedrawnForTheNewManAndHiddenOffThePitch)
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < 16; ++n)
        {
            const PitchMarker& marker = GetLiveMatchMarker(side, n);
            ASSERT_NE(marker.element, nullptr) << side << " " << n;
            cMatchTeam& team = Engine().GetTeam(side);
            EXPECT_EQ(marker.record, (n < 11 ? team.Player(n) : team.BenchPlayer(n - 11)).GetPerson()) << n;
            if (n > 10) continue;
            EXPECT_NE(marker.sprite.GetMesh(), nullptr) << side << " " << n;
            const auto* picture = dynamic_cast<const cUI_Texture*>(marker.element);
            ASSERT_NE(picture, nullptr) << "a picture element shows the drawing";
            EXPECT_EQ(picture->external, &marker.sprite);
            EXPECT_GT(picture->width, 16.0f) << "the shadow, shirt and the one pixel margin";
        }
    Press(g_MatchPlayPressed);
    Frames(10);
    cMatchTeam& home = Engine().GetTeam(0);
    const RecordRef on = home.BenchPlayer(0).GetPerson();
    ASSERT_EQ(home.MakeSubstitution(10, 0, false), 1);
    home.Player(5).SetStatsWord2Flag(cMatchPlayer::kOffPitch, true);
    Frames(1);
    EXPECT_EQ(GetLiveMatchMarker(0, 10).record, on);
    EXPECT_NE(GetLiveMatchMarker(0, 10).sprite.GetMesh(), nullptr);
    EXPECT_TRUE(GetLiveMatchMarker(0, 10).element->IsShown());
    EXPECT_FALSE(GetLiveMatchMarker(0, 5).element->IsShown()) << "off the pitch";
    EXPECT_FALSE(GetLiveMatchMarker(0, 11).element->IsShown()) << "the bench is not on the diagram";
}

} // namespace
