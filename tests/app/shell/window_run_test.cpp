// The game program in a real window (under Xvfb in the suite) against the same run headless: a script clicks
// through the first page, the frames the window shows equal the headless ones, and closing ends with 0.
#include "shell_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace
{

using shell_test::TestFolder;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the program with its own settings and lock folder; the exit code, -1 when it did not end normally. The
// sound card is SDL's silent one. In a window the leak check is left to the headless run of the same code: the
// checker's own thread tracer now and then crashes on SDL's display threads at exit.
int RunProgram(const std::filesystem::path& folder, const std::string& args, bool window)
{
    const std::string leaks = window ? "ASAN_OPTIONS=detect_leaks=0 " : "";
    const std::string command = leaks + "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + folder.string() +
                                "' XDG_CONFIG_HOME='" + folder.string() +
                                "' '" TOLVANE_SHELL_PROGRAM "' --root '" TOLVANE_SAMPLE_ROOT "' " + args + " 2>'" +
                                (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ShellWindowRun, TheWindowShowsWhatTheHeadlessRunDrawsAndClosingEndsWithZero)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the suite runs window tests under xvfb-run)";
    const std::filesystem::path base = TestFolder("window_run");
    // The front page opens over about 50 frames, and clicks wait out the hold-off after a page change.
    std::ofstream(base / "walk.txt") << "wait 60\n"
                                        "expect-page front\n"
                                        "expect-text Title \"Welcome to the club\"\n"
                                        "shot front\n"
                                        "click Start\n"
                                        "wait 60\n"
                                        "expect-page main\n"
                                        "shot main\n"
                                        "close\n";
    const std::string script = "--script '" + (base / "walk.txt").string() + "' --fixed-step 40 --size 640x512 --developer";
    for (const char* run : {"headless", "window"})
        std::filesystem::create_directories(base / run);
    ASSERT_EQ(RunProgram(base / "headless", "--headless " + script + " --shots '" + (base / "headless").string() + "'", false), 0)
        << ReadFile(base / "headless" / "err.txt");
    // Without --headless the script's close ends the run: the program's own close path.
    ASSERT_EQ(RunProgram(base / "window", script + " --shots '" + (base / "window").string() + "'", true), 0)
        << ReadFile(base / "window" / "err.txt");
    for (const char* shot : {"front.png", "main.png"})
    {
        const std::string headless = ReadFile(base / "headless" / shot);
        ASSERT_FALSE(headless.empty()) << shot;
        EXPECT_TRUE(headless == ReadFile(base / "window" / shot)) << shot << " differs between the runs";
    }
}

} // namespace

namespace
{

using shell_test::ShellTest;

TEST_F(ShellTest, AScriptRunEndsWithItsScriptAndAFailedCheckEndsWithTwo)
{
    const struct
    {
        const char* script;
        int code;
    } cases[] = {
        {"wait 60\nclick Start\nwait-idle\nwait 60\nexpect-page main\n", 0},
        {"wait 2\nclick Nowhere\n", CQV2007App::kExitScriptFailed},
        {"wait 2\nexpect-text Title \"Tolvane\"\n", CQV2007App::kExitScriptFailed},
        {"click 700 10\n", CQV2007App::kExitScriptFailed}, // off the page: the script is refused
    };
    options.fixedStepMs = 40; // as the sample's walks
    for (const auto& c : cases)
    {
        std::ofstream(folder / "script.txt") << c.script;
        options.script = (folder / "script.txt").string();
        EXPECT_EQ(Make().Run(), c.code) << c.script;
        app.reset();
    }
}

} // namespace

// A headless script run whose check fails: the shots' folder is made for the last frame, the script's own exit
// code stays, and each error line names the script once, for a parse error and a failed check alike.
TEST(ShellWindowRun, AFailedScriptKeepsItsCodeAndItsShotsFolderIsMade)
{
    const std::filesystem::path base = TestFolder("failed_script");
    const struct
    {
        const char* name;
        const char* text;
    } scripts[] = {{"check.txt", "wait 5\nexpect-page nowhere\n"}, {"parse.txt", "wait 5\nbogus\n"}};
    for (const auto& script : scripts)
    {
        const std::filesystem::path path = base / script.name;
        std::ofstream(path) << script.text;
        const std::filesystem::path shots = base / (std::string(script.name) + ".shots") / "new";
        const int code = RunProgram(base, "--headless --fixed-step 40 --script '" + path.string() + "' --shots '" +
                                              shots.string() + "'",
                                    false);
        const std::string errors = ReadFile(base / "err.txt");
        EXPECT_EQ(code, 2) << errors;
        const size_t first = errors.find(path.string());
        ASSERT_NE(first, std::string::npos) << errors;
        EXPECT_EQ(errors.find(path.string(), first + 1), std::string::npos) << errors;
        if (std::string(script.name) == "check.txt")
        {
            EXPECT_TRUE(std::filesystem::is_regular_file(shots / "final.png")) << errors;
        }
    }
}
