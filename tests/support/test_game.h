#pragma once
// A small real game for the game's tests: a new game on the compiled sample content, with the clubs and
// players of a few of its folders, and optionally a human manager at a club. Tests drive the core's own owners
// through Game(); nothing in it is faked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/headless_game.h"
#include "game/world/game_core.h"
#include "support/kept_roots.h"

// The countries a test game chooses by default: Harland, one playable country. Its competitions load its
// folder and the common one (clubs 1.. of the common folder include club 1, Dinamo Brakograd). About 45
// clubs and 1,100 players.
inline const std::vector<int32_t>& TestGameCountries()
{
    static const std::vector<int32_t> countries = {29};
    return countries;
}

class TestGame
{
public:
    // A new game with the seed on the chosen countries; fails the running test when it cannot be made.
    explicit TestGame(int32_t seed = 1, const std::vector<int32_t>& countries = TestGameCountries())
    {
        const int32_t result = m_game.NewGame(TOLVANE_SAMPLE_ROOT, seed, countries);
        EXPECT_EQ(result, 0) << "new test game";
    }

    cGameCore& Core() const { return *m_game.GetCore(); }
    cHeadlessGame& Runner() { return m_game; }

    // A human manager joins the club with this index under the new-game contract; 0 or 4.
    int32_t JoinAsManager(int32_t clubIndex) { return m_game.JoinAsManager(clubIndex); }
    // Whole days, as the shell advances them; answers the days completed.
    int32_t AdvanceDays(int32_t days) { return m_game.AdvanceDays(days); }

private:
    cHeadlessGame m_game;
};

// A test with its own small game, made before each test. The roots its test points elsewhere (the UI's start
// sets the loose-file root) are put back after its game has gone.
class TestGameTest : public testing::Test
{
protected:
    cGameCore& Core() const { return game.Core(); }

    KeptRoots roots;
    TestGame game;
};
