#include "shell_fixture.h"

#include "engine/core/core_string.h"
#include "engine/core/system.h"
#include "game/world/debug_switches.h"
#include "support/test_game.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_texture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using shell_test::ShellTest;

TEST_F(ShellTest, TheLogShowsTheStepsInOrderFromTestingOneTwoThree)
{
    Start();
    const std::vector<std::string> log = LogTexts();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "Testing 123");
    EXPECT_EQ(log[1], "Initialising WAD System");
    // The character-map lines come before the log window exists.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Initialising CharMap System"), 0);
    const std::vector<std::string> titles = {"Initialising WAD System",
                                             "Initialising CORE HEAPS",
                                             "Registering menu callbacks",
                                             "Initialising UI System",
                                             "Initialising the sound system",
                                             "Kick-Starting the 3D View",
                                             "Registering RealTime Flow System",
                                             "Registering RealTime Flow System Questions",
                                             "Registering Exception Flags"};
    size_t at = 0;
    for (const std::string& title : titles)
    {
        const auto found = std::find(log.begin() + static_cast<std::ptrdiff_t>(at), log.end(), title);
        ASSERT_NE(found, log.end()) << title;
        at = static_cast<size_t>(found - log.begin()) + 1;
        // Every step but the view's kick-start answers on the next line.
        if (title != "Kick-Starting the 3D View")
        {
            ASSERT_LT(at, log.size());
            EXPECT_EQ(log[at], "OK.") << title; // the sample's archives open as well
        }
    }
    // The renderer's and the loaders' lines follow the report.
    const auto engine = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(at), log.end(),
                                     [](const std::string& line) { return line.rfind("DX9", 0) == 0; });
    EXPECT_NE(engine, log.end());
    EXPECT_TRUE(app->GetFailedSteps().empty());
    EXPECT_NE(g_DebugSwitches.bits & kDebugBitSound, 0u);
    EXPECT_EQ(g_DebugSwitches.bits & ((1u << 5) | (1u << 6)), 0u);
    EXPECT_EQ(app->m_viewKicked, 1);
    // The sample's three flags are bound to the application's words.
    cFR_Runner& runner = g_UIRoot->flow.runner;
    EXPECT_EQ(runner.FindException("hubsystem")->flag, &app->m_exceptionFlags[0]);
    EXPECT_EQ(runner.FindException("GamePause")->shown, &app->m_exceptionFlags[6]);
    EXPECT_EQ(runner.FindException("NoJobHub")->flag, &app->m_exceptionFlags[3]);
    // With the archives open the preload read the sample's usage graph: its most used pictures are kept for the
    // run behind the fixed UI textures, its least used are not.
    EXPECT_GT(g_UIRoot->texGraph.GetCount(), 250);
    const cUI_NG_Res* kept = g_UIRoot->resources.Find(8, "TEXTURES\\BG\\MAIN1");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->flags & cUI_NG_Res::kPermanent, 0u);
    EXPECT_EQ(g_UIRoot->resources.Find(8, "Q3"), nullptr);
}

// The program's end undoes what its start-up set for the whole process: a game made afterwards in the same
// process (as the tests make them) reads its content from its own folder.
TEST_F(ShellTest, AGameMadeAfterTheProgramEndedFindsItsContent)
{
    Start();
    app.reset();
    TestGame game;
    EXPECT_TRUE(game.Core().IsInitialised());
}

// The character maps come from the asset root the program is given, wherever it was started from: without
// them every text shown in capitals (a sheet's column headings) is cut to nothing.
TEST_F(ShellTest, TextsInCapitalsAreCasedByTheCharacterMapsOfTheAssetRoot)
{
    ASSERT_NE(std::filesystem::current_path(), std::filesystem::path(TOLVANE_SAMPLE_ROOT));
    Start();
    char heading[] = "Pos";
    MakeTextUpper(heading, true);
    EXPECT_STREQ(heading, "POS");
}

TEST_F(ShellTest, AProjectWithoutGamePauseLeavesHubSystemBoundAndNoJobHubNot)
{
    Start();
    cFR_Runner& runner = g_UIRoot->flow.runner;
    for (auto& record : runner.exceptions)
        record->flag = record->shown = nullptr;
    std::erase_if(runner.exceptions, [](const auto& record) { return std::string(record->name) == "GamePause"; });
    EXPECT_EQ(RegisterExceptionFlags(), 0);
    EXPECT_EQ(runner.FindException("HubSystem")->flag, &app->m_exceptionFlags[0]);
    EXPECT_EQ(runner.FindException("NoJobHub")->flag, nullptr);
}

TEST_F(ShellTest, AFailedFlowProjectOpensTheLogAndEndsAHeadlessRunWithOne)
{
    // A root without the UI's content: the UI root starts bare and the flow project is missing.
    options.root = folder.string();
    Make();
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->GetExitCode(), CQV2007App::kExitStartFailed);
    const std::vector<std::string>& failed = app->GetFailedSteps();
    EXPECT_NE(std::find(failed.begin(), failed.end(), "Registering RealTime Flow System"), failed.end());
    EXPECT_TRUE(app->GetFrame()->IsLogShown());
    // Without its sample bank the sound system reports its problem too, and the start-up goes on.
    const std::vector<std::string> log = LogTexts();
    const auto sound = std::find(log.begin(), log.end(), "Initialising the sound system");
    ASSERT_NE(sound, log.end());
    ASSERT_NE(sound + 1, log.end());
    EXPECT_EQ(*(sound + 1), "Problem.");
}

// The game program run as a user runs it: its exit status and what it wrote to the terminal.
struct ProgramRun
{
    int status = -1;
    std::string out, err;
};

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ProgramRun RunProgram(const std::filesystem::path& folder, const std::string& environment, const std::string& args)
{
    const std::string command = environment + " '" TOLVANE_SHELL_PROGRAM "' " + args + " >'" +
                                (folder / "out.txt").string() + "' 2>'" + (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    ProgramRun run;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadText(folder / "out.txt");
    run.err = ReadText(folder / "err.txt");
    return run;
}

TEST_F(ShellTest, ASecondCopyEndsAtOnceWithZeroSayingSoAndRaisesTheFirst)
{
    // A socket's path must stay short (108 bytes), as runtime folders are.
    folder = std::filesystem::temp_directory_path() / ("tolvane-shell-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Start();
    const ProgramRun second =
        RunProgram(folder, "XDG_RUNTIME_DIR='" + folder.string() + "' XDG_CONFIG_HOME='" + folder.string() + "'",
                   "--headless --root '" TOLVANE_SAMPLE_ROOT "'");
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.err.find("another copy is already running"), std::string::npos) << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    ASSERT_TRUE(app->RunOnePass());
    EXPECT_EQ(Window()->raiseCount, 1);
    app.reset();
    std::filesystem::remove_all(folder);
}

TEST_F(ShellTest, AnUnusableRuntimeFolderWarnsAndTheScriptStillRuns)
{
    // The script's check fails on purpose: a run that did nothing would end with 0.
    std::ofstream(folder / "s.txt") << "wait 30\nexpect-page no-such-page\n";
    const ProgramRun run = RunProgram(folder,
                                      "XDG_RUNTIME_DIR=/nonexistent XDG_CONFIG_HOME='" + folder.string() +
                                          "' XDG_DATA_HOME='" + folder.string() + "'",
                                      "--headless --fixed-step 40 --root '" TOLVANE_SAMPLE_ROOT "' --script '" +
                                          (folder / "s.txt").string() + "'");
    EXPECT_EQ(run.status, CQV2007App::kExitScriptFailed) << run.err;
    EXPECT_NE(run.err.find("warning: cannot open /nonexistent/tolvane.lock: No such file or directory"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("no-such-page"), std::string::npos) << run.err;
}

TEST_F(ShellTest, HelpListsEveryOptionAndABadSizeIsRefused)
{
    const ProgramRun help = RunProgram(folder, "", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.empty()) << help.err;
    for (const char* option : {"--size", "--language", "--root", "--headless", "--script", "--fixed-step", "--shots",
                               "--frames", "--seed", "--countries", "--developer", "--verbose", "--help"})
        EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;

    for (const char* size : {"100x100", "639x512", "640x511", "8193x1024"})
    {
        const ProgramRun bad = RunProgram(folder, "", std::string("--headless --size ") + size);
        EXPECT_EQ(bad.status, 2) << size;
        EXPECT_NE(bad.err.find("640x512 to 8192x8192"), std::string::npos) << bad.err;
    }
}

// The terminal carries warnings and errors; the start-up report, the renderer's and the loaders' lines are
// the log window's, and the terminal's too with --verbose.
TEST_F(ShellTest, AStartPrintsOnlyWarningsUnlessVerbose)
{
    const std::string environment = "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + folder.string() +
                                    "' XDG_CONFIG_HOME='" + folder.string() + "'";
    const std::string args = "--headless --frames 5 --root '" TOLVANE_SAMPLE_ROOT "'";
    const ProgramRun quiet = RunProgram(folder, environment, args);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    std::istringstream lines(quiet.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(cShellLog::TellsOfTrouble(line)) << line;

    const ProgramRun verbose = RunProgram(folder, environment, args + " --verbose");
    EXPECT_EQ(verbose.status, 0) << verbose.err;
    for (const char* line : {"Initialising UI System", "Loaded texture", "DX9     : Device",
                             "Start-up: the first page in"})
        EXPECT_NE(verbose.err.find(line), std::string::npos) << line;
}

TEST_F(ShellTest, NoDisplayWithoutHeadlessEndsWithAClearMessage)
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 XDG_RUNTIME_DIR='" +
                                folder.string() + "' '" TOLVANE_SHELL_PROGRAM "' --root '" TOLVANE_SAMPLE_ROOT
                                "' 2>'" + (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), CQV2007App::kExitNoDisplay);
    std::ifstream err(folder / "err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}

} // namespace

namespace
{

TEST_F(ShellTest, TheGameIsDeletedOnlyAfterTheStepInProgressHasEnded)
{
    Start();
    new cGameCore; // the program's game, deleted at the tear-down
    std::atomic<bool> stepping{false};
    std::atomic<bool> stepEnded{false};
    std::atomic<bool> coreSeenAtEnd{false};
    std::thread worker([&] {
        std::lock_guard<std::recursive_mutex> step(g_GameStepLock);
        stepping = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        coreSeenAtEnd = g_GameCore != nullptr;
        stepEnded = true;
    });
    while (!stepping)
        std::this_thread::yield();
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_TRUE(stepEnded);
    EXPECT_TRUE(coreSeenAtEnd);
    EXPECT_EQ(g_GameCore, nullptr);
    worker.join();
}

} // namespace

namespace
{

// Spanish and Dutch have no command-line word: the player's settings file names them, and a word on the
// command line still wins over it.
TEST_F(ShellTest, TheSettingsFileNamesTheLanguageThatNoWordOnTheCommandLineChose)
{
    {
        std::ofstream settings(folder / "settings.ini");
        settings << "[Options]\nLanguage=Dutch\n";
    }
    Start();
    EXPECT_EQ(app->m_language, 7);
    EXPECT_EQ(GetSystem().locale.GetLanguage(), 7);
    app.reset();

    std::string error;
    ASSERT_TRUE(ParseShellOptions({"-french"}, options, error)) << error;
    Start();
    EXPECT_EQ(app->m_language, 2);
    EXPECT_EQ(GetSystem().locale.GetLanguage(), 2);
}

} // namespace
