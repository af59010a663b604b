// A new game chosen on screen in the game program (tests/ui/scripts/newgame_script.txt): two countries ticked,
// a club of the second, a typed name, the hub; goldens of the countries, club choice, club and manager pages;
// the saved game's manager has the typed name and the contract the headless runner's join gives; the same
// script twice saves the same game (TOLVANE_NEW_GAME_TWICE=1).
#include "support/screen_test.h"

#include "app/common/headless_game.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/people/person.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace
{

std::vector<char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NewGameScriptTest : public ScreenTest
{
protected:
    // One run of the script on a copy of the sample root in its own folder: the copy's path.
    std::filesystem::path RunGame(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        const GameRun run = RunGameIn(folder, window_test::UIScript("newgame_script.txt"), "");
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return folder / "root";
    }
};

TEST_F(NewGameScriptTest, TheChosenGameSavesAlikeTwiceWithTheBoardsFirstContract)
{
    // About 30 s under the sanitizers: with the other walks of the game program.
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const std::filesystem::path folder = FreshTestFolder();
    const std::filesystem::path first = RunGame(folder / "first");
    UseShots((folder / "first" / "shots").string());
    ExpectGolden("ngcountries", "newgame_countries_english");
    ExpectGolden("ngclub", "newgame_club_choice_english");
    ExpectGolden("gameclub", "newgame_club_page_english");
    ExpectGolden("manager", "newgame_manager_english");
    const std::vector<char> save = ReadBytes(first / "QV09_0.SAV");
    ASSERT_FALSE(save.empty()) << "slot 1's save";
    // A second run of the script (about as long again under the sanitizers) on request.
    if (const char* twice = std::getenv("TOLVANE_NEW_GAME_TWICE"); twice != nullptr && twice[0] == '1')
    {
        EXPECT_EQ(ReadBytes(RunGame(folder / "second") / "QV09_0.SAV"), save);
    }

    // The manager's contract is the one the headless runner's join at his club gives.
    cHeadlessGame loaded;
    ASSERT_EQ(loaded.LoadGame(first.string(), (first / "QV09_0.SAV").string()), 0) << loaded.GetLastFailure();
    const cUserManager* user = loaded.GetCore()->users.GetCurrentUser();
    ASSERT_NE(user, nullptr);
    // Every typed key reached the name: none was lost while the name page opened.
    EXPECT_STREQ(user->GetFirstName(), "ANNE");
    EXPECT_STREQ(user->GetSurname(), "AN");
    const RecordRef club = user->GetClubRef();
    ASSERT_EQ(club.kind, kKindClub);
    EXPECT_EQ(RecordRef(club.index, kKindClub).GetClub()->GetCountryRef()->index, 34);
    PersonContract contract;
    ASSERT_TRUE(loaded.GetCore()->contracts.FindUserContract(contract));
    loaded.DeleteGame();

    cHeadlessGame joined;
    ASSERT_EQ(joined.NewGame(first.string(), 7, {29, 34}), 0);
    ASSERT_EQ(joined.JoinAsManager(club.index), 0);
    EXPECT_EQ(static_cast<int32_t>(contract.wage), joined.GetJoinWage());
    EXPECT_EQ(contract.yearsLeftRounded, joined.GetJoinYears());
}

} // namespace
