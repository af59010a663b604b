// The home hub and the inbox in the game program: a normal game with Harland alone ticked and the first club of
// its list (the board's talk over the first contract posts the chairman's welcome; a quick game joins its club
// without it), the chairman's inbox opened from his portrait, his welcome accepted and its talk held on screen
// (their lines, the replies, the second reply chosen in the options box), back to the hub and a day on by the
// day button. Goldens of the inbox, the talk and the hub (each game step ends within the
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
expect-page newgame
click Normal
wait-idle
wait 60
expect-page ngcountries
click Valmorie
wait 10
click Oberstrand
wait 10
click Sorvanta
wait 10
click Caledrun
wait 10
click Castelmara
wait 10
click Next
wait-idle
wait 60
expect-page ngclub
click 160 120
key Enter
wait 30
expect-page ngname
wait 50
click KeyA
wait 5
click KeyN
wait 5
click KeyN
wait 5
click KeyE
wait 5
click Next
wait 60
expect-page ngconfirm
click Yes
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
