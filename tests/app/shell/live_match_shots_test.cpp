// The live match page in the game program, headless at 320 x 256: a quick game's first fixture opened on the
// match page at speed 8 (128 ticks a frame, on a fixed clock), shot at its kick-off and at half time against
// goldens (the markers where the engine's fixed ticks put them), and the score bar's clock reading the match's
// time as it runs.
#include "app/common/game_step_worker.h"
#include "bench/bench_shell.h"
#include "support/screen_test.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/front_end_fields.h"
#include "ui/screens/live_match_flags.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace
{

class LiveMatchShotsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        folder = FreshTestFolder();
        saved = {g_OptionMatchSpeed, g_OptionPlayerPopups, g_OptionEventPopups};
        ShellOptions options = BenchShellOptions();
        options.fixedStepMs = 40;
        options.width = kWidth;
        options.height = kHeight;
        app = std::make_unique<CQV2007App>(options);
        app->SetMachine(&windows, &audio);
        app->SetProfilePath((folder / "settings.ini").string());
        app->SetRuntimeFolder(folder.string());
        ASSERT_TRUE(app->InitInstance());
        g_QuickGameCountries = {29};
        g_NewGameSeed = 7;
        g_OptionMatchSpeed = 8;
        g_OptionPlayerPopups = g_OptionEventPopups = 0;
        UseShots(folder.string());
    }
    void TearDown() override
    {
        app.reset();
        g_QuitRequested = 0;
        g_OptionMatchSpeed = saved[0];
        g_OptionPlayerPopups = saved[1];
        g_OptionEventPopups = saved[2];
    }
    void Passes(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            app->RunOnePass();
    }
    const cUI_Scene* Page() const { return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr; }
    std::string ClockText() const
    {
        const cUI_Base* clock = Page() != nullptr ? Page()->FindObjectByName("Clock") : nullptr;
        return clock != nullptr && clock->GetType() == ui_page::kTypeText ? static_cast<const cUI_Text*>(clock)->GetText()
                                                                          : std::string();
    }
    bool MenuShown() const
    {
        const cUI_Base* menu = Page() != nullptr ? Page()->FindObjectByName("MENU_ACTIONS") : nullptr;
        return menu != nullptr && menu->IsShown() != 0;
    }
    void Shot(const char* name)
    {
        std::string why;
        ASSERT_TRUE(app->SaveScreenshot((folder / (std::string(name) + ".png")).string(), why)) << why;
    }

    std::filesystem::path folder;
    std::array<int32_t, 3> saved{};
    platform::HeadlessWindowSystem windows;
    platform::NullAudioDevice audio;
    std::unique_ptr<CQV2007App> app;
};

TEST_F(LiveMatchShotsTest, KickOffAndHalfTimeOnThePageWhoseClockFollowsTheMatch)
{
    ASSERT_EQ(OpenLiveMatchPage(*app), "");
    cMatchEngine& engine = g_GameCore->matchEngine;
    ASSERT_TRUE(MenuShown());
    g_MatchPlayPressed = 1;
    Passes(40);
    ASSERT_EQ(engine.GetRunState(), cMatchEngine::kRunPlaying);
    Shot("kick_off");
    const std::string early = ClockText();

    // The first half played by the engine alone (the page's frames would take a minute under the sanitizers),
    // then the page takes up its half time.
    {
        std::lock_guard<std::recursive_mutex> lock(g_GameStepLock);
        for (int32_t i = 0; i < 100000 && engine.GetPeriodState() != 7; ++i)
            engine.Advance(256.0f);
    }
    for (int32_t i = 0; i < 50 && !MenuShown(); ++i)
        Passes(1);
    ASSERT_EQ(engine.GetPeriodState(), 7);
    ASSERT_TRUE(MenuShown()) << "half time's actions menu";
    Passes(10);
    Shot("half_time");
    EXPECT_NE(ClockText(), early) << "the clock reads the match's time";
    ExpectGolden("kick_off", "live_match_kick_off");
    ExpectGolden("half_time", "live_match_half_time");
}

} // namespace
