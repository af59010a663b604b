#include "app/shell/main_frame.h"
#include "shell_fixture.h"

#include "app/shell/flow_questions.h"
#include "game/world/game_core.h"
#include "platform/path_resolver.h"
#include "platform/profile.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include "platform/sdl/window_system.h"

#include <algorithm>
#include <imgui.h>
#include <fstream>

namespace
{

using shell_test::ShellTest;

TEST(MainFrameShape, TheAxisThatChangedDecidesTheOther)
{
    const struct
    {
        int32_t oldW, oldH, newW, newH, wantW, wantH;
    } cases[] = {
        {1000, 870, 1149, 870, 1149, 1000}, // the right edge: height = width / 1.1490126, to the nearest
        {1000, 870, 1000, 1000, 1149, 1000}, // the bottom edge: width = height x 1.1490126
        {1000, 870, 1200, 900, 1200, 900},   // a corner is not adjusted
        {1000, 870, 500, 870, 640, 512},     // never below the least size (500 wide would be 435 high)
    };
    for (const auto& c : cases)
    {
        int32_t w = c.newW, h = c.newH;
        CMainFrame::CorrectShape(c.oldW, c.oldH, w, h);
        EXPECT_EQ(w, c.wantW) << c.newW << "x" << c.newH;
        EXPECT_EQ(h, c.wantH) << c.newW << "x" << c.newH;
    }
}

// A settings file with the frame's keys given (Status, Top, Left, Bottom, Right; -1 leaves a key out).
void WriteFrameKeys(const std::filesystem::path& file, std::initializer_list<int32_t> values)
{
    const char* keys[] = {"Status", "Top", "Left", "Bottom", "Right"};
    platform::Profile profile;
    int i = 0;
    for (int32_t value : values)
        if (const char* key = keys[i++]; value != -1) profile.SetInt("Frame", key, value);
    ASSERT_TRUE(profile.Save(file.string()));
}

TEST_F(ShellTest, PlacementRoundTripsAndAMinimisedOneOpensMaximised)
{
    WriteFrameKeys(folder / "settings.ini", {2, 40, 30, 40 + 700, 30 + 800});
    Start();
    platform::HeadlessWindow* window = Window();
    EXPECT_TRUE(window->maximised);
    EXPECT_EQ(window->width, 800);
    EXPECT_EQ(window->height, 700);
    EXPECT_EQ(window->x, 30);
    EXPECT_EQ(window->minWidth, 640);
    EXPECT_EQ(window->minHeight, 512);
    app.reset(); // the placement is written on close

    platform::Profile written;
    ASSERT_TRUE(written.Load((folder / "settings.ini").string()));
    EXPECT_EQ(written.GetInt("Frame", "Status", -1), 3);
    EXPECT_EQ(written.GetInt("Frame", "Left", -1), 30);
    EXPECT_EQ(written.GetInt("Frame", "Right", -1), 830);
    EXPECT_EQ(written.GetInt("Frame", "Bottom", -1), 740);
}

TEST_F(ShellTest, AMissingPlacementKeyChangesNothing)
{
    WriteFrameKeys(folder / "settings.ini", {3, 0, 0, 600, -1}); // no "Right"
    options.width = 1024;
    options.height = 820;
    Start();
    EXPECT_FALSE(Window()->maximised);
    EXPECT_EQ(Window()->width, 1024);
    EXPECT_EQ(Window()->height, 820);
}

// Settings written by hand, or by a screen that is gone: every placement comes back whole on the screen
// (1920x1200 at 0,0 here), never smaller than the pages, and without overflowing on edges far apart.
TEST(MainFramePlacement, APlacementFromTheSettingsIsFittedToTheScreen)
{
    const platform::ScreenArea screen{0, 0, 1920, 1200};
    const struct
    {
        FramePlacement in;
        FramePlacement want;
        bool changed;
    } cases[] = {
        {{1, 40, 30, 740, 830}, {1, 40, 30, 740, 830}, false},               // on the screen: kept
        {{1, 0, 0, 20000, 30000}, {1, 0, 0, 1200, 1920}, true},              // larger than the screen
        {{3, 10, -99999, 610, -99199}, {3, 10, 0, 610, 800}, true},          // far off to the left
        {{1, 900, 1500, 1500, 2300}, {1, 600, 1120, 1200, 1920}, true},      // over the bottom-right edges
        {{1, 0, -2000000000, 2000000000, 2000000000}, {1, 0, 0, 1200, 1920}, true}, // edges 4e9 apart
        {{1, 100, 100, 200, 200}, {1, 100, 100, 612, 740}, true},            // smaller than the pages
        {{7, 40, 30, 740, 830}, {1, 40, 30, 740, 830}, true},                // no such show state
    };
    for (const auto& c : cases)
    {
        FramePlacement p = c.in;
        EXPECT_EQ(CMainFrame::FitPlacement(p, screen), c.changed) << c.in.left << "," << c.in.right;
        EXPECT_EQ(p.status, c.want.status);
        EXPECT_EQ(p.left, c.want.left) << c.in.left;
        EXPECT_EQ(p.top, c.want.top) << c.in.top;
        EXPECT_EQ(p.right, c.want.right) << c.in.right;
        EXPECT_EQ(p.bottom, c.want.bottom) << c.in.bottom;
    }
}

TEST_F(ShellTest, SettingsOffTheScreenOpenAFittedWindowAndAreWrittenBackFitted)
{
    WriteFrameKeys(folder / "settings.ini", {1, 0, 0, 20000, 30000});
    std::ofstream(folder / "settings.ini", std::ios::app) << "this line means nothing\n";
    Start();
    EXPECT_EQ(Window()->width, 1920);
    EXPECT_EQ(Window()->height, 1200);
    const std::vector<std::string> log = LogTexts();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("1 line ignored") != std::string::npos; }),
              1);
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "The window's place in the settings did not fit the screen; it was fitted to it"),
              log.end());
    app.reset();
    platform::Profile written;
    ASSERT_TRUE(written.Load((folder / "settings.ini").string()));
    EXPECT_EQ(written.GetInt("Frame", "Right", -1), 1920);
    EXPECT_EQ(written.GetInt("Frame", "Bottom", -1), 1200);
    EXPECT_EQ(written.GetIgnoredLines(), "");
}

TEST_F(ShellTest, ResizingByOneSideKeepsTheShape)
{
    options.width = 1000;
    options.height = 870;
    options.sizeGiven = true;
    Start();
    platform::WindowEvent resized;
    resized.kind = platform::WindowEvent::Kind::Resized;
    resized.window = app->GetFrame()->GetWindow();
    resized.width = 1149;
    resized.height = 870;
    windows.SetClientSize(resized.window, 1149, 870);
    windows.PushEvent(resized);
    ASSERT_TRUE(app->RunOnePass());
    EXPECT_EQ(Window()->width, 1149);
    EXPECT_EQ(Window()->height, 1000);

    // Losing the focus rests the loop; the first pass back starts the frame count afresh.
    platform::WindowEvent focus;
    focus.window = resized.window;
    focus.kind = platform::WindowEvent::Kind::FocusLost;
    windows.PushEvent(focus);
    ASSERT_TRUE(app->RunOnePass());
    EXPECT_EQ(app->m_paused, 1);
    focus.kind = platform::WindowEvent::Kind::FocusGained;
    windows.PushEvent(focus);
    ASSERT_TRUE(app->RunOnePass());
    EXPECT_EQ(app->m_paused, 0);
    EXPECT_EQ(app->m_frameCount, 0);
}

TEST_F(ShellTest, F12ShowsTheDeveloperMenuOverTheView)
{
    options.width = 640;
    options.height = 512;
    options.sizeGiven = true;
    Start();
    // The flow settles on its page over the first passes.
    for (int pass = 0; pass < 4; ++pass)
        ASSERT_TRUE(app->RunOnePass());
    std::vector<uint32_t> plain;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(windows.ReadPresentedFrame(app->GetFrame()->GetWindow(), plain, w, h));

    platform::WindowEvent key;
    key.kind = platform::WindowEvent::Kind::KeyDown;
    key.window = app->GetFrame()->GetWindow();
    key.key = kShellKeyF12;
    windows.PushEvent(key);
    ASSERT_TRUE(app->RunOnePass());
    EXPECT_TRUE(app->GetFrame()->IsMenuShown());
    std::vector<uint32_t> menu;
    ASSERT_TRUE(windows.ReadPresentedFrame(app->GetFrame()->GetWindow(), menu, w, h));
    // The bar covers the top rows; the page below it is drawn as before.
    int32_t changedTop = 0;
    for (int32_t x = 0; x < w; ++x)
        changedTop += (menu[5 * w + x] & 0xFFFFFFu) != (plain[5 * w + x] & 0xFFFFFFu);
    EXPECT_GT(changedTop, w / 2);
    EXPECT_EQ(menu[(h - 5) * w + w / 2] & 0xFFFFFFu, plain[(h - 5) * w + w / 2] & 0xFFFFFFu);
    EXPECT_GT(app->GetFrame()->GetImGui().LastTriangleCount(), 0);
}

TEST_F(ShellTest, ShowDebugStatsTogglesThePagesWordAndDrawsItsOverlay)
{
    Start();
    CMainFrame& frame = *app->GetFrame();
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_TRUE(app->RunOnePass());
    const cUI_Scene* page = g_UIRoot->GetCurrentScene();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(frame.RunCommand(CMainFrame::kCmdShowDebugStats));
    EXPECT_EQ(page->debugWord & cUI_Scene::kDebugStats, cUI_Scene::kDebugStats);
    EXPECT_TRUE(frame.AreDebugStatsShown());
    for (int pass = 0; pass < 2; ++pass) // a window that sizes itself shows from its second frame
        ASSERT_TRUE(app->RunOnePass());
    EXPECT_GT(frame.GetImGui().LastTriangleCount(), 0); // the overlay, with the menu bar hidden
    ASSERT_TRUE(frame.RunCommand(CMainFrame::kCmdShowDebugStats));
    EXPECT_EQ(page->debugWord, 0);
    ASSERT_TRUE(app->RunOnePass());
    EXPECT_EQ(frame.GetImGui().LastTriangleCount(), 0);
}

TEST_F(ShellTest, ClosingWithoutAGameEndsAtOnceAndLaterDialogsStayDisabled)
{
    Start();
    CMainFrame& frame = *app->GetFrame();
    EXPECT_TRUE(frame.IsCommandEnabled(CMainFrame::kCmdSystemView));
    for (int32_t id : {CMainFrame::kCmdGotoNextMatch, CMainFrame::kCmdGotoEndOfSeason})
        EXPECT_FALSE(frame.RunCommand(id)) << id;
    EXPECT_TRUE(frame.RunCommand(CMainFrame::kCmdSystemView));
    EXPECT_TRUE(frame.IsLogShown());

    platform::WindowEvent close;
    close.kind = platform::WindowEvent::Kind::Close;
    close.window = frame.GetWindow();
    windows.PushEvent(close);
    EXPECT_FALSE(app->RunOnePass());
    EXPECT_EQ(app->ExitInstance(), 0);
}

} // namespace

namespace
{

// The save dialog's choice becomes the save path at once; over an existing file the question only warns, and
// neither answer changes the path.
TEST_F(ShellTest, TheOverwriteQuestionWarnsAndChangesNothing)
{
    Start();
    CMainFrame& frame = *app->GetFrame();
    std::filesystem::create_directories(folder / "saves");
    platform::SetPathRoot(folder.string());
    ASSERT_TRUE(frame.ChooseSavePath("saves\\first.sav")); // new: nothing asked
    EXPECT_EQ(g_SaveGamePath, folder / "saves" / "first.sav");
    EXPECT_FALSE(frame.IsOverwritePending());

    std::ofstream(folder / "saves" / "taken.sav") << "x";
    for (const bool yes : {false, true})
    {
        g_SaveGamePath = folder / "saves" / "first.sav";
        ASSERT_TRUE(frame.ChooseSavePath("saves\\TAKEN.SAV")); // the resolver finds the file in any case
        EXPECT_TRUE(frame.IsOverwritePending());
        EXPECT_EQ(g_SaveGamePath, folder / "saves" / "taken.sav");
        frame.AnswerOverwrite(yes);
        EXPECT_FALSE(frame.IsOverwritePending());
        EXPECT_EQ(g_SaveGamePath, folder / "saves" / "taken.sav") << yes;
    }

    EXPECT_FALSE(frame.ChooseSavePath("..\\outside.sav")); // refused, nothing asked
    EXPECT_FALSE(frame.IsOverwritePending());
}

// Show Debug Stats has its handler always (without a page it has no word to toggle); System Information is
// checked while its dialog shows; the open and credits commands wait for their pages' elements.
TEST_F(ShellTest, TheDeveloperCommandsWithoutTheirPagesDoNothingHarmful)
{
    Start();
    CMainFrame& frame = *app->GetFrame();
    EXPECT_TRUE(frame.IsCommandEnabled(CMainFrame::kCmdShowDebugStats));
    EXPECT_TRUE(frame.RunCommand(CMainFrame::kCmdShowDebugStats));
    EXPECT_FALSE(frame.IsCommandEnabled(CMainFrame::kCmdOpenSave)) << "no pc_load on the page";
    EXPECT_FALSE(frame.IsCommandEnabled(CMainFrame::kCmdCredits)) << "not the home page";
    EXPECT_FALSE(frame.RunCommand(CMainFrame::kCmdCredits));

    std::filesystem::create_directories(folder / "saves");
    std::ofstream(folder / "saves" / "old.sav") << "x";
    platform::SetPathRoot(folder.string());
    ASSERT_TRUE(frame.ChooseLoadPath("saves\\OLD.sav"));
    EXPECT_EQ(g_SaveGamePath, folder / "saves" / "old.sav");
    EXPECT_FALSE(frame.ChooseLoadPath("..\\outside.sav"));
}

TEST_F(ShellTest, TheCoreProgressTitlesReachTheLog)
{
    Start();
    g_CoreLogSink("Loading players");
    EXPECT_EQ(LogTexts().back(), "Loading players");
    app.reset();
    EXPECT_EQ(g_CoreLogSink, &DiscardCoreLog);
}

} // namespace

namespace
{

// The program with a game running, a few passes in: the window's close event for it.
class CloseWhilePlayingTest : public ShellTest
{
protected:
    platform::WindowEvent StartPlaying()
    {
        options.width = 640;
        options.height = 512;
        options.sizeGiven = true;
        Start();
        new cGameCore; // the program's game, deleted at the tear-down
        for (int pass = 0; pass < 3; ++pass)
            EXPECT_TRUE(app->RunOnePass());
        platform::WindowEvent close;
        close.kind = platform::WindowEvent::Kind::Close;
        close.window = app->GetFrame()->GetWindow();
        return close;
    }
};

TEST_F(CloseWhilePlayingTest, ClosingWhileAGameRunsAsksAndCancelKeepsItRunning)
{
    const platform::WindowEvent close = StartPlaying();
    CMainFrame& frame = *app->GetFrame();
    windows.PushEvent(close);
    ASSERT_TRUE(app->RunOnePass());
    ASSERT_TRUE(app->RunOnePass()); // a window that sizes itself shows from its second frame
    EXPECT_TRUE(frame.IsClosePending());
    EXPECT_GT(frame.GetImGui().LastTriangleCount(), 0); // the question is drawn over the page

    frame.AnswerClose(false);
    ASSERT_TRUE(app->RunOnePass());
    EXPECT_FALSE(frame.IsClosePending());
    EXPECT_NE(g_GameCore, nullptr);

    windows.PushEvent(close);
    ASSERT_TRUE(app->RunOnePass());
    frame.AnswerClose(true);
    EXPECT_FALSE(app->RunOnePass());
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(g_GameCore, nullptr);
}

// The question is the window's own (the desktop's box would stop the loop): Enter answers yes, Escape no, and
// a terminate request ends the program at once even while it waits.
TEST_F(CloseWhilePlayingTest, TheCloseQuestionTakesEnterAndEscapeAndATerminateEndsAtOnce)
{
    const platform::WindowEvent close = StartPlaying();
    CMainFrame& frame = *app->GetFrame();
    const auto key = [&](int32_t code)
    {
        for (const auto kind : {platform::WindowEvent::Kind::KeyDown, platform::WindowEvent::Kind::KeyUp})
        {
            platform::WindowEvent e;
            e.kind = kind;
            e.window = frame.GetWindow();
            e.key = code;
            windows.PushEvent(e);
            ASSERT_TRUE(app->RunOnePass());
        }
    };

    windows.PushEvent(close);
    ASSERT_TRUE(app->RunOnePass());
    ASSERT_TRUE(app->RunOnePass());
    ASSERT_TRUE(frame.IsClosePending());
    EXPECT_TRUE(windows.messageBoxes.empty()) << "no desktop box";
    key(platform::kKeyEscape);
    EXPECT_FALSE(frame.IsClosePending());
    EXPECT_NE(g_GameCore, nullptr);

    windows.PushEvent(close);
    ASSERT_TRUE(app->RunOnePass());
    ASSERT_TRUE(app->RunOnePass());
    platform::WindowEvent down;
    down.kind = platform::WindowEvent::Kind::KeyDown;
    down.window = frame.GetWindow();
    down.key = platform::kKeyReturn;
    windows.PushEvent(down);
    EXPECT_FALSE(app->RunOnePass() && app->RunOnePass()) << "Enter answers yes";
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(g_GameCore, nullptr);
}

TEST_F(CloseWhilePlayingTest, ATerminateRequestEndsTheGameWhileTheQuestionWaits)
{
    const platform::WindowEvent close = StartPlaying();
    windows.PushEvent(close);
    ASSERT_TRUE(app->RunOnePass());
    ASSERT_TRUE(app->GetFrame()->IsClosePending());
    windows.PostQuit(0);
    EXPECT_FALSE(app->RunOnePass());
    EXPECT_EQ(app->ExitInstance(), 0);
}

// At 1280x1024 the question's letters are twice their height at 640x512, as the pages' are.
TEST_F(CloseWhilePlayingTest, TheQuestionGrowsWithTheView)
{
    if (!std::filesystem::is_regular_file(cImGuiLayer::kTextFontFile)) GTEST_SKIP() << "no DejaVu font";
    options.width = 1280;
    options.height = 1024;
    options.sizeGiven = true;
    Start();
    new cGameCore;
    CMainFrame& frame = *app->GetFrame();
    frame.OnClose();
    ASSERT_TRUE(app->RunOnePass());
    ASSERT_TRUE(app->RunOnePass());
    ASSERT_NE(frame.GetImGui().GetTextFont(), nullptr);
    EXPECT_EQ(frame.GetImGui().GetTextFont()->FontSize, 2 * CMainFrame::kQuestionPixels);
    EXPECT_GT(frame.GetImGui().LastTriangleCount(), 0);
}

// The front page's Quit and then Yes on its "Quit the game?" end the game program with 0: by click or by Enter.
TEST_F(ShellTest, QuitAndYesEndTheProgramWithZero)
{
    const char* const scripts[] = {
        "wait 60\nexpect-page front\nclick Quit\nwait 60\nexpect-page quit\nclick Yes\nwait 30\nexpect-page never\n",
        "wait 60\nexpect-page front\nclick Quit\nwait 60\nexpect-page quit\nkey Enter\nwait 30\nexpect-page never\n",
    };
    for (const char* script : scripts)
    {
        std::ofstream(folder / "quit.txt") << script;
        options.script = (folder / "quit.txt").string();
        EXPECT_EQ(Make().Run(), 0) << script;
        app.reset();
    }
}

} // namespace
