// The season in the game program's window, run headless by the scripts of tests/app/shell: editors.script (a bid
// from the market list and a friendly request from the inbox; TOLVANE_SCREEN_WALKS=1), season_cut.script (the
// front end, a new game, 30 days from the hub with the inbox answered by season_answers.txt, a save to slot 1 and
// its load, the pages shot) and season.script (the whole season: two matches watched live, the rest quick, and
// its run without the save and load, which must end with the same table and the same save). Both run on request:
// TOLVANE_SEASON_CUT=1 and TOLVANE_SEASON=1 (an optimised build). The cut takes half a minute on two cores under
// the sanitizers, too long for every run of the suite: scripts/test.sh asks for it after the suite.
#include "support/screen_test.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

bool Wanted(const char* variable)
{
    const char* wanted = std::getenv(variable);
    return wanted != nullptr && wanted[0] == '1';
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The script without the lines from "# save-load" to "# end save-load".
std::string WithoutSaveAndLoad(const std::string& script)
{
    const std::string from = "# save-load\n", to = "# end save-load\n";
    const size_t start = script.find(from), end = script.find(to);
    if (start == std::string::npos || end == std::string::npos) return script;
    return script.substr(0, start) + script.substr(end + to.size());
}

class SeasonScriptTest : public ScreenTest
{
protected:
    // The script of tests/app/shell run in a fresh folder beside its answer file; without the save and load
    // when asked.
    GameRun Play(const std::string& name, bool saveAndLoad, const std::string& folderName,
                 const std::string& countries = "")
    {
        const std::filesystem::path source = TOLVANE_SHELL_SCRIPTS_DIR;
        if (m_base.empty()) m_base = FreshTestFolder();
        const std::filesystem::path folder = m_base / folderName;
        std::filesystem::create_directories(folder);
        // The answer files: a script may change its rules on the way.
        for (const auto& entry : std::filesystem::directory_iterator(source))
            if (entry.path().extension() == ".txt") std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        const std::string script = ReadFile(source / name);
        std::ofstream(folder / name) << (saveAndLoad ? script : WithoutSaveAndLoad(script));
        return RunGameIn(folder, (folder / name).string(), countries);
    }
    // Slot 2's save, where the scripts end.
    static std::string FinalSave(const GameRun& run) { return ReadFile(run.folder / "root" / "QV09_1.SAV"); }

private:
    std::filesystem::path m_base;
};

// A bid made on the market list's popup, the player's terms in his talk, and the player in the squad; then, in a
// new game at a league club, the friendly request page from the coach's talk, its first free date sent (the
// script's expect lines check each).
TEST_F(SeasonScriptTest, ABidFromTheMarketListAndAFriendlyRequestFromTheInbox)
{
    if (!Wanted("TOLVANE_SCREEN_WALKS")) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 plays the game program's walks";
    const GameRun run = Play("editors.script", true, "editors", "29");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST_F(SeasonScriptTest, ThirtyDaysFromTheFrontEndWithASaveAndALoad)
{
    if (!Wanted("TOLVANE_SEASON_CUT")) GTEST_SKIP() << "TOLVANE_SEASON_CUT=1 plays the season's first 30 days";
    const GameRun run = Play("season_cut.script", true, "cut");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(FinalSave(run).empty());
    for (const char* page : {"front", "hub", "squad", "tactics", "table"})
        ExpectGolden(page, std::string("season_") + page);
}

TEST_F(SeasonScriptTest, TheWholeSeasonEndsAlikeWithAndWithoutASaveAndALoad)
{
    if (!Wanted("TOLVANE_SEASON")) GTEST_SKIP() << "TOLVANE_SEASON=1 plays the whole season (an optimised build)";
    const GameRun saved = Play("season.script", true, "saved");
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    const GameRun straight = Play("season.script", false, "straight");
    ASSERT_EQ(straight.exitCode, 0) << straight.errors;
    EXPECT_TRUE(FinalSave(saved) == FinalSave(straight)) << "the save and load changed the game";
    test_png::Picture first, second;
    ASSERT_TRUE(test_png::Read((saved.folder / "shots" / "final_table.png").string(), first));
    ASSERT_TRUE(test_png::Read((straight.folder / "shots" / "final_table.png").string(), second));
    EXPECT_EQ(first.argb, second.argb) << "the final tables differ";
    UseShots((saved.folder / "shots").string());
    // The front end is the cut's; the other pages are the season's own.
    ExpectGolden("front", "season_front");
    for (const char* page : {"inbox", "market", "match", "hub", "squad", "tactics", "final_table"})
        ExpectGolden(page, std::string("season_year_") + page);
}

} // namespace
