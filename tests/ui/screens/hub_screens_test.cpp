// The home hub and the inbox in the game program: a quick game's hub a day on, the inbox of the chairman's
// messages opened from his portrait, and one of them accepted. Goldens of the hub and the inbox (each game step
// ends within the frame that starts it, so the days a shot shows do not hang on the machine's speed).
#include "support/screen_test.h"

namespace
{

TEST_F(ScreenTest, TheHubOpensTheChairmansInbox)
{
    if (!ScreenWalksWanted()) GTEST_SKIP() << "TOLVANE_SCREEN_WALKS=1 runs the walk";
    const std::string script = R"(wait 60
key Enter
wait 60
click NewGame
wait 60
click Quick
wait-idle
wait 60
expect-page gamehub
click NextDay
wait-idle
wait 60
expect-page gamehub
shot hub
click staff_chairman
wait 5
key Enter
wait 60
expect-page inbox
shot inbox
click PCB_ACCEPT
wait 60
expect-page inbox
)";
    std::string errors;
    ASSERT_EQ(RunGameScript(script, errors), 0) << errors;
    ExpectGolden("hub", "hub_home_english");
    ExpectGolden("inbox", "hub_inbox_english");
}

} // namespace
