// The user's match in the game program, run headless by tests/ui/scripts/live_match.txt on a copy of the sample
// root: a normal game's first match day watched at speed 8, shot at kick-off and at half time (their goldens), a
// substitution on the tactics page at half time (its golden: the line-up with the two rows swapped), and on to
// full time and the hub. About 50 days of play come first (a minute and a half under the sanitizers):
// TOLVANE_LIVE_MATCH=1 runs it.
#include "support/screen_test.h"

#include <cstdlib>

namespace
{
TEST_F(ScreenTest, AMatchDayWatchedAtSpeedEightWithASubstitutionAtHalfTime)
{
    const char* wanted = std::getenv("TOLVANE_LIVE_MATCH");
    if (wanted == nullptr || wanted[0] != '1') GTEST_SKIP() << "TOLVANE_LIVE_MATCH=1 plays the match day";
    const GameRun run = RunGameProgram("live_match.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectGolden("live_kick_off", "live_match_script_kick_off");
    ExpectGolden("live_half_time", "live_match_script_half_time");
    ExpectGolden("live_substitution", "live_match_script_substitution");
}
} // namespace
