// The game's actions answer on screen, in the game program run by input scripts, against their goldens: the
// notice of a save over the hub and the dialog of a failed load over the slot chooser (file_notices.script); a
// bid's form and answer, and the hub after the manager's match (offer_result.script).
#include "app/common/save_slot_file.h"
#include "support/screen_test.h"

#include <cstring>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace
{

class FileNoticesTest : public ScreenTest
{
protected:
    // One run of the script over a copy of the sample root whose slot 4 holds a damaged save; the shots go to
    // the run's folder. The exit code, with the program's error output in errors.
    int Run(const std::string& size, const std::string& language, std::string& errors,
            const std::string& script = "file_notices.script")
    {
        const std::filesystem::path folder = FreshTestFolder();
        std::filesystem::copy(TOLVANE_SAMPLE_ROOT, folder / "root", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(folder / "shots");
        // A slot file that names a game, beside a save that is none.
        SaveSlotInfo slot;
        slot.optionBits = 1 | (1u << 1);
        slot.optionBits2 = 1;
        std::strcpy(slot.managerName, "Anne Example");
        std::strcpy(slot.clubName, "Dinamo Brakograd");
        std::strcpy(slot.dateText, "Sat 3rd Jan 2009");
        EXPECT_TRUE(WriteSaveSlotInfo(folder / "root" / "QV09_3.svi", slot));
        std::ofstream(folder / "root" / "QV09_3.SAV", std::ios::binary) << "TOLVANE? not a saved game at all";
        UseShots((folder / "shots").string());
        const std::string f = folder.string();
        const std::string command = "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" + f + "' XDG_CONFIG_HOME='" + f +
                                    "' '" TOLVANE_SHELL_PROGRAM "' --headless --root '" + f + "/root' --script '" +
                                    TOLVANE_SHELL_SCRIPTS_DIR "/" + script + "' --fixed-step 40 --size " +
                                    size + " --seed 7 --countries 29 " + language + " --shots '" + f +
                                    "/shots' 2>'" + f + "/err.txt'";
        const int status = std::system(command.c_str());
        std::ifstream err(folder / "err.txt");
        std::stringstream text;
        text << err.rdbuf();
        errors = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(FileNoticesTest, ASaveSaysSoAndAFailedLoadSaysWhy)
{
    std::string errors;
    ASSERT_EQ(Run("640x512", "", errors), 0) << errors;
    ExpectGolden("saved_notice", "file_saved_notice_640");
    ExpectGolden("load_failed", "file_load_failed_640");
    // The failure is a warning on the terminal too; nothing else is printed there.
    EXPECT_NE(errors.find("The game could not be loaded"), std::string::npos) << errors;
}

// The same at the common desktop size and with German's longer words.
TEST_F(FileNoticesTest, TheNoticesAtTheDesktopSizeAndInGerman)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walks";
    std::string errors;
    ASSERT_EQ(Run("1280x1024", "", errors), 0) << errors;
    ExpectGolden("saved_notice", "file_saved_notice_1280");
    ExpectGolden("load_failed", "file_load_failed_1280");
    ASSERT_EQ(Run("640x512", "--language german", errors), 0) << errors;
    ExpectGolden("saved_notice", "file_saved_notice_german");
    ExpectGolden("load_failed", "file_load_failed_german");
}

// A bid from the market list's popup waits for the day's pass; the next day the player's talk waits under
// Transfers, and its reply brings the offer form; Send brings his answer and what comes next. The first match, played quick, leaves its result on the hub, and
// its next-match line has moved on.
// A whole quick game to its first match: the suite keeps the fields' and offers' own tests (ScreenFieldsTest,
// OfferSentTest) and leaves the walk to the screen walks.
TEST_F(FileNoticesTest, ABidOpensItsFormAndTheMatchLeavesItsResultOnTheHub)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walks";
    std::string errors;
    ASSERT_EQ(Run("640x512", "", errors, "offer_result.script"), 0) << errors;
    ExpectGolden("offer_form", "offer_form_640");
    ExpectGolden("offer_answer", "offer_answer_640");
    ExpectGolden("hub_result", "hub_result_640");
}

TEST_F(FileNoticesTest, TheBidAndTheHubAtTheDesktopSizeAndInGerman)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walks";
    std::string errors;
    ASSERT_EQ(Run("1280x1024", "", errors, "offer_result.script"), 0) << errors;
    ExpectGolden("offer_form", "offer_form_1280");
    ExpectGolden("hub_start", "hub_start_1280");
    ExpectGolden("hub_result", "hub_result_1280");
    for (const char* size : {"640x512", "1280x1024"})
    {
        ASSERT_EQ(Run(size, "--language german", errors, "offer_result.script"), 0) << errors;
        ExpectGolden("hub_start", std::string("hub_start_german_") + size);
        ExpectGolden("hub_result", std::string("hub_result_german_") + size);
    }
}

} // namespace
