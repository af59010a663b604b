// The home hub and the inbox in the game program: a quick game's chairman's inbox opened from his portrait, his
// welcome accepted and its talk held on screen (their lines, the replies, the second reply chosen in the options
// box), back to the hub and a day on by the day button. Goldens of the inbox, the talk and the hub (each game step ends within the
// frame that starts it, so the days a shot shows do not hang on the machine's speed).
#include "support/screen_test.h"

namespace
{

TEST_F(ScreenTest, TheChairmansWelcomeIsTalkedOverAndTheDayGoesOn)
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
click staff_chairman
wait 65
expect-page inbox
shot inbox
click PCB_ACCEPT
wait 60
expect-page inbox
expect-text TheirLine "Kestwick Rovers are working on Kestwick Park."
shot talk
click PCB_CONV_CONTINUE_YOU
wait 65
expect-text TheirLine "Welcome to the club. The board is glad to have you."
click PCB_CONV_CONTINUE_YOU
wait 65
expect-text TheirLine "We expect a good season. Our door is open."
click PCSB_Options 230 0
wait 10
shot reply
key Enter
wait 60
expect-page inbox
click PCB_back
wait 65
expect-page gamehub
play-until 2008-06-23
wait 60
expect-page gamehub
shot hub
)";
    std::string errors;
    ASSERT_EQ(RunGameScript(script, errors), 0) << errors;
    ExpectGolden("inbox", "hub_inbox_english");
    ExpectGolden("talk", "hub_talk_english");
    ExpectGolden("reply", "hub_reply_english");
    ExpectGolden("hub", "hub_home_english");
}

} // namespace
