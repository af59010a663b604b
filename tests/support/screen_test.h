#pragma once
// Screens under test: the window program's front end run headless over a small new game on the compiled sample
// content and UI, driven by an input script (app/view/input_script.h: keys, clicks on elements by name, the
// checks of the page and of an element's text), its shots compared with small golden PNGs. A shot that differs
// from its golden is written beside the run's shots with a picture of the difference; TOLVANE_UPDATE_GOLDENS=1
// writes the goldens.

#include "app/window/scripted_run.h"
#include "app/window/window_program.h"
#include "support/png_file.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

// The walks of the game program over the new game, hub, inbox, tactics, players', staff and business pages take
// 25-50 s each under the sanitizers; their pages' functions and fields are tested in process, so the walks and
// their goldens run with TOLVANE_SCREEN_WALKS=1.
inline bool ScreenWalksWanted()
{
    const char* wanted = std::getenv("TOLVANE_SCREEN_WALKS");
    return wanted != nullptr && wanted[0] == '1';
}

class ScreenTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 256;

    // Runs the script text at 25 frames a second in a 320 x 256 headless window: the program's exit code (0
    // when every line ran and every check held).
    int RunScript(const std::string& text, int32_t language = 1)
    {
        const std::filesystem::path folder = FreshTestFolder();
        std::ofstream(folder / "script.txt") << text;
        const window_program::Options options =
            window_test::Scripted((folder / "script.txt").string(), language, kWidth, kHeight,
                                  (folder / "shots").string(), 40);
        m_shots = options.shots;
        return window_program::Run(options);
    }

#ifdef TOLVANE_SHELL_PROGRAM
    struct GameRun
    {
        std::filesystem::path folder; // the copy of the sample root is folder / "root"
        int exitCode = -1;            // -1 when the program did not exit
        std::string errors;           // its error output
    };
    // The game program (the shell, whose flow asks the game's questions) run headless at 640 x 512 over a copy
    // of the sample root (it saves into its asset root) by the script of tests/ui/scripts: a quick game has
    // Harland alone (--countries 29), the test game's world, so that the run stays short under the sanitizers.
    // Its shots go to folder / "shots", where ExpectGolden finds them.
    GameRun RunGameProgram(const std::string& scriptName)
    {
        const std::filesystem::path folder = FreshTestFolder();
        return RunGameIn(folder, window_test::UIScript(scriptName));
    }

    // One run in the given folder by the script file; countries empty plays every country of a new game.
    GameRun RunGameIn(const std::filesystem::path& runFolder, const std::string& script,
                      const std::string& countries = "29", const std::string& options = "")
    {
        GameRun run;
        run.folder = runFolder;
        std::filesystem::copy(TOLVANE_SAMPLE_ROOT, run.folder / "root", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(run.folder / "shots");
        m_shots = (run.folder / "shots").string();
        const std::string folder = run.folder.string();
        const std::string command =
            "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + folder + "' XDG_CONFIG_HOME='" + folder + "' '" +
            TOLVANE_SHELL_PROGRAM "' --headless --root '" + folder + "/root' --script '" + script +
            "' --fixed-step 40 --size 640x512 --seed 7" +
            (countries.empty() ? std::string() : " --countries " + countries) + (options.empty() ? "" : " ") +
            options + " --shots '" + m_shots + "' 2>'" +
            folder + "/err.txt'";
        const int status = std::system(command.c_str());
        std::ifstream err(run.folder / "err.txt");
        std::stringstream errors;
        errors << err.rdbuf();
        run.errors = errors.str();
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        return run;
    }

    // The same with the script's text: the program's exit status (0 when every line ran and every check held),
    // its error output in errors.
    // options: further arguments of the program, such as "--language german".
    int RunGameScript(const std::string& text, std::string& errors, const std::string& options = "")
    {
        const std::filesystem::path folder = FreshTestFolder();
        std::ofstream(folder / "script.txt") << text;
        const GameRun run = RunGameIn(folder, (folder / "script.txt").string(), "29", options);
        errors = run.errors;
        return run.exitCode;
    }
#endif

    // The run's shot against tests/ui/golden/<golden>.png: at most two steps apart in any channel.
    void ExpectGolden(const std::string& shot, const std::string& golden)
    {
        test_png::Picture picture, expected;
        ASSERT_TRUE(test_png::Read((std::filesystem::path(m_shots) / (shot + ".png")).string(), picture)) << shot;
        const std::string path = std::string(TOLVANE_UI_GOLDEN_DIR) + "/" + golden + ".png";
        if (const char* update = std::getenv("TOLVANE_UPDATE_GOLDENS"); update != nullptr && update[0] == '1')
        {
            ASSERT_TRUE(test_png::Write(path, picture));
        }
        ASSERT_TRUE(test_png::Read(path, expected)) << path << " (TOLVANE_UPDATE_GOLDENS=1 writes it)";
        ASSERT_EQ(picture.width, expected.width) << golden;
        ASSERT_EQ(picture.height, expected.height) << golden;
        test_png::Picture difference = picture;
        int worst = 0;
        for (size_t i = 0; i < picture.argb.size(); ++i)
        {
            uint32_t pixel = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
            {
                const int d = std::abs(static_cast<int>((picture.argb[i] >> shift) & 0xFF) -
                                       static_cast<int>((expected.argb[i] >> shift) & 0xFF));
                worst = std::max(worst, d);
                pixel |= static_cast<uint32_t>(std::min(255, d * 8)) << shift;
            }
            difference.argb[i] = pixel;
        }
        if (worst > 2)
        {
            test_png::Write((std::filesystem::path(m_shots) / (golden + "_actual.png")).string(), picture);
            test_png::Write((std::filesystem::path(m_shots) / (golden + "_difference.png")).string(), difference);
        }
        EXPECT_LE(worst, 2) << golden << ": the shot and its difference are in " << m_shots;
    }

    // Shots another program wrote (the game program's --shots) for ExpectGolden.
    void UseShots(const std::string& folder) { m_shots = folder; }

private:

    std::string m_shots;
};
