// The developer dialogs that drive or measure: fast forward, options, system information.
#include "app/common/game_step_worker.h"
#include "app/shell/dev_fast_forward.h"
#include "app/shell/dev_options.h"
#include "app/shell/dev_sys_info.h"
#include "dev_game.h"

#include "engine/core/heap_registry.h"
#include "engine/core/system.h"
#include "game/clubs/club.h"
#include "game/competitions/fixture.h"
#include "game/people/fast_forward.h"
#include "game/people/players.h"
#include "game/people/scout.h"
#include "game/world/game_time.h"
#include "game/people/user_manager.h"

#include <future>
#include <tuple>
#include <utility>
#include <vector>
#include <thread>

namespace
{

bool Switch(const char* word)
{
    bool on = false;
    EXPECT_TRUE(GetDeveloperSwitch(word, on)) << word;
    return on;
}

class DevFastForward : public DevGameTest
{
protected:
    void SetUp() override
    {
        DevGameTest::SetUp();
        dialog.Init();
    }
    void TearDown() override { SetFastForwardSwitches(false); }

    // Ticks until "COMPLETED" (at most the limit); the ticks taken.
    int32_t RunToCompletion(int32_t limit)
    {
        for (int32_t ticks = 1; ticks <= limit; ++ticks)
        {
            dialog.Tick();
            if (dialog.status == "COMPLETED") return ticks;
        }
        return -1;
    }

    cDlg_FastForward dialog;
};

TEST_F(DevFastForward, AWeekCompletesAfterSevenDays)
{
    EXPECT_EQ(g_FastForwardDialog, &dialog);
    EXPECT_TRUE(g_GameStepWorker.IsFastForwardOpen()); // the workers leave the stepping to the dialog
    EXPECT_EQ(dialog.status, "SELECT A TIME INTERVAL TO BEGIN");
    EXPECT_EQ(dialog.totalDiscovery, std::to_string(g_TotalDiscoveryDays));
    EXPECT_FALSE(dialog.injuredPlayers.empty());
    const uint32_t start = Core().clock.GetTime();
    dialog.Start(cDlg_FastForward::kWeek);
    EXPECT_TRUE(dialog.IsTimerRunning());
    EXPECT_EQ(dialog.progressRange, 7);
    EXPECT_EQ(Core().clock.GetRunUntil(), start + 10080);
    EXPECT_TRUE(Switch("Background Transfers"));
    EXPECT_EQ(g_FastForward.active, 1);

    EXPECT_EQ(RunToCompletion(20), 8); // seven days, then the tick that says so
    EXPECT_EQ(Core().clock.GetTime(), start + 10080);
    EXPECT_EQ(dialog.progressPosition, 7);
    EXPECT_FALSE(dialog.IsTimerRunning());
    EXPECT_EQ(g_FastForwardTarget, 0);
    EXPECT_EQ(Core().clock.GetRunUntil(), 0u);
    EXPECT_FALSE(Switch("Background Transfers"));
    EXPECT_FALSE(Switch("User Transfer Offers"));
    EXPECT_EQ(g_FastForward.active, 0);
    // The read-outs of a week in: whole estimates or "-" where nothing is known yet, never a division by 0.
    for (const std::string* text : {&dialog.discTime, &dialog.resTime})
        EXPECT_TRUE(*text == "-" || text->find(" Years or ") != std::string::npos) << *text;
}

TEST_F(DevFastForward, CancelStopsBetweenTicksAndAMonthLeavesTheSwitchesOff)
{
    const uint32_t start = Core().clock.GetTime();
    dialog.Start(cDlg_FastForward::kMonth);
    EXPECT_EQ(dialog.progressRange, 31);
    EXPECT_FALSE(Switch("Background Transfers"));
    dialog.Tick();
    dialog.Tick();
    dialog.Cancel();
    EXPECT_EQ(Core().clock.GetRunUntil(), 0u);
    EXPECT_FALSE(dialog.IsTimerRunning());
    EXPECT_EQ(Core().clock.GetTime(), start + 2 * 1440);
    dialog.Advance(1.0f); // the timer is off: the main loop's time does nothing
    EXPECT_EQ(Core().clock.GetTime(), start + 2 * 1440);
}

TEST_F(DevFastForward, NextMatchRunsToTheKickOffAndNotOnTheDayItself)
{
    const cClub& club = *Core().users.GetCurrentClub();
    const cFixture* next = AdvanceToFixtures();
    ASSERT_NE(next, nullptr);
    const uint32_t kickOff = next->GetKickOffMinutes();
    const uint32_t now = Core().clock.GetTime();
    ASSERT_GE(kickOff, now + 1440);
    dialog.Start(cDlg_FastForward::kNextMatch);
    EXPECT_EQ(g_FastForwardTarget, static_cast<int32_t>(kickOff));
    EXPECT_EQ(dialog.progressRange, static_cast<int32_t>((kickOff - now) / 1440) - 1);
    dialog.Cancel();
    dialog.Tick(); // the cancelled run completes

    // Less than a day before the kick-off the button does nothing: the game is run to an hour before the
    // match's day starts.
    const uint32_t matchDay = kickOff - kickOff % 1440;
    ASSERT_GT(matchDay - 60, now);
    const int32_t days = static_cast<int32_t>((matchDay - 60 - now) / 1440);
    ASSERT_EQ(game.AdvanceDays(days), days);
    int32_t completion = 1;
    ASSERT_TRUE(Core().RequestAdvance(matchDay - 60 - Core().clock.GetTime(), &completion));
    for (int32_t i = 0; completion != cGameCore::kCompletionDone && i < 1000; ++i)
    {
        Core().Step(0, 0);
        Core().ClearStepLatches();
    }
    ASSERT_EQ(Core().clock.GetTime(), matchDay - 60);
    ASSERT_EQ(Core().compSystem.GetFixSystem().FindNextFixture(club.GetRef(), RecordRef()), next);
    ASSERT_LT(kickOff - (matchDay - 60), 1440u);
    dialog.Start(cDlg_FastForward::kNextMatch);
    EXPECT_FALSE(dialog.IsTimerRunning());

    // The ticks play the match: the quick simulator takes the human manager's fixture of the day.
    dialog.Start(cDlg_FastForward::kWeek);
    dialog.Tick();
    EXPECT_FALSE(next->IsPlayed());
    dialog.Tick();
    EXPECT_TRUE(next->IsPlayed());
    EXPECT_NE(dialog.bots, "0");
    dialog.Cancel();
}

TEST_F(DevFastForward, ATickWaitsWhileAStepRunsElsewhere)
{
    dialog.Start(cDlg_FastForward::kWeek);
    const uint32_t start = Core().clock.GetTime();
    std::promise<void> held, release;
    std::thread worker(
        [&]
        {
            std::lock_guard<std::recursive_mutex> lock(g_GameStepLock);
            held.set_value();
            release.get_future().wait();
        });
    held.get_future().wait();
    dialog.Tick();
    EXPECT_EQ(Core().clock.GetTime(), start);
    EXPECT_EQ(g_FastForwardTickBusy, 0);
    release.set_value();
    worker.join();
    dialog.Advance(cDlg_FastForward::kTickSeconds * 1.5f); // one tick of the main loop's time
    EXPECT_EQ(Core().clock.GetTime(), start + 1440);
    dialog.Cancel();
}

TEST(DevFastForwardKnobs, TotalDiscoveryTimeTakesWholeDaysOfAtLeastOne)
{
    cDlg_FastForward dialog;
    const int32_t kept = g_TotalDiscoveryDays;
    dialog.SetTotalDiscoveryText("400");
    EXPECT_EQ(g_TotalDiscoveryDays, 400);
    for (const char* bad : {"0", "-3", "", "abc", "12days", "1.5", "99999999999"})
    {
        dialog.SetTotalDiscoveryText(bad);
        EXPECT_EQ(g_TotalDiscoveryDays, 400) << bad;
    }
    dialog.SetPerfectScout(true);
    EXPECT_EQ(g_PerfectScout, 1);
    dialog.SetPerfectScout(false);
    g_TotalDiscoveryDays = kept;
}

TEST(DevOptions, WithoutAGameOnlyTheSliderWorks)
{
    Dlg_OptionsMenu dialog;
    dialog.Refresh();
    for (int32_t id = Dlg_OptionsMenu::kFullMatch; id <= Dlg_OptionsMenu::kBallCamera; ++id)
    {
        EXPECT_FALSE(dialog.IsEnabled(id)) << id;
        EXPECT_FALSE(dialog.IsChecked(id)) << id;
    }
    dialog.Command(Dlg_OptionsMenu::kFast); // nothing to act on
}

TEST_F(DevGameTest, OptionsReadTheManagersBitsAndSetTheEnginesMode)
{
    cUserManager& user = *Core().users.GetCurrentUser();
    user.SetFlagsA((user.GetFlagsA() & ~(3u << 29)) | 3u << 29); // full match
    user.SetFlagsB(user.GetFlagsB() & ~0xC3u);
    Dlg_OptionsMenu dialog;
    dialog.Refresh();
    EXPECT_TRUE(dialog.IsChecked(Dlg_OptionsMenu::kFullMatch));
    EXPECT_FALSE(dialog.IsEnabled(Dlg_OptionsMenu::kNormal)); // a full match has no speed
    EXPECT_TRUE(dialog.IsChecked(Dlg_OptionsMenu::kNormal));
    EXPECT_TRUE(dialog.IsChecked(Dlg_OptionsMenu::kAlertsOff));
    EXPECT_TRUE(dialog.IsChecked(Dlg_OptionsMenu::kCameraFull));

    dialog.Command(Dlg_OptionsMenu::kFast);
    dialog.Command(Dlg_OptionsMenu::kAlertsOn);
    dialog.Command(Dlg_OptionsMenu::kBallCamera);
    EXPECT_EQ(user.GetFlagsB() & 0xC3u, 0xC2u);
    EXPECT_TRUE(dialog.IsChecked(Dlg_OptionsMenu::kFast));
    EXPECT_FALSE(dialog.IsChecked(Dlg_OptionsMenu::kNormal));
    EXPECT_TRUE(dialog.IsChecked(Dlg_OptionsMenu::kBallCamera));
    dialog.Command(Dlg_OptionsMenu::kAlertsOff);
    EXPECT_EQ(user.GetFlagsB() & 0x40u, 0u);

    // The game-type radios set the engine's mode; the check follows the manager's own bits.
    dialog.Command(Dlg_OptionsMenu::kKeyEvents);
    EXPECT_EQ(Core().matchEngine.GetPresentationMode(), 2);
    EXPECT_TRUE(dialog.IsChecked(Dlg_OptionsMenu::kFullMatch));
    user.SetFlagsA(user.GetFlagsA() & ~(3u << 29)); // stats only
    dialog.Refresh();
    EXPECT_TRUE(dialog.IsChecked(Dlg_OptionsMenu::kStatsOnly));
    EXPECT_TRUE(dialog.IsEnabled(Dlg_OptionsMenu::kVeryFast));
}

TEST(DevSysInfo, RatesAboveTenUpdateTheLowestAndTheAverage)
{
    cDlg_Sys_Info info;
    info.Refresh(10.9f, 1.0f);
    EXPECT_EQ(info.m_lowestFps, cDlg_Sys_Info::kNoLowest);
    EXPECT_TRUE(info.lowestFps.empty());
    EXPECT_EQ(info.fps, "10.9000");
    info.Refresh(11.5f, 2.0f);
    EXPECT_EQ(info.lowestFps, "11");
    EXPECT_EQ(info.averageFps, "5"); // (11.5 + 0) / 2
    EXPECT_EQ(info.speedScaler, "2.0000");
    info.Refresh(60.0f, 1.0f);
    EXPECT_EQ(info.lowestFps, "11");
    info.Reset();
    EXPECT_EQ(info.dataPrimes, "0");
    EXPECT_EQ(info.dataPrimesMore, "0");
    info.Refresh(50.0f, 1.0f);
    EXPECT_EQ(info.lowestFps, "50");
}

TEST(DevSysInfo, ShownOnceMadeAndTheMasterHeapHasNoButtons)
{
    cDlg_Sys_Info info;
    info.Show();
    info.Hide();
    info.Show();
    EXPECT_TRUE(info.IsCreated());
    EXPECT_TRUE(info.IsVisible());
    ASSERT_FALSE(info.heaps.entries.empty());
    EXPECT_EQ(info.heaps.entries[0].text, "MASTER HEAP");
    EXPECT_EQ(info.heaps.entries.size(),
              []
              {
                  size_t n = 1;
                  for (int slot = 0; slot < cHeapRegistry::kMaxHeaps; ++slot)
                      n += GetSystem().heaps.GetHeap(slot) != nullptr;
                  return n;
              }());
    info.SelectHeap(0);
    EXPECT_EQ(info.m_selectedHeap, cDlg_Sys_Info::kMasterHeap);
    EXPECT_EQ(info.SelectedHeap(), nullptr);
    info.SetBookmark(); // nothing to act on
    info.ReportAllocations(1);
    info.m_selectedHeap = 180;
    EXPECT_EQ(info.SelectedHeap(), nullptr);
    EXPECT_EQ(info.Hide(), 1);
    EXPECT_FALSE(info.IsVisible());
}

} // namespace

// The scouts read the dialog's knobs. One day of scouting the manager's country, from the same start twice:
// the perfect scout discovers more players than the scout's own coverage lets him, and "Disc Players" says
// so; "Total Discovery Time" sets the knowledge scale.
TEST_F(DevFastForward, PerfectScoutChangesTheReadouts)
{
    const int32_t keptDays = g_TotalDiscoveryDays;
    cScout* scout = GetUserScout();
    ASSERT_NE(scout, nullptr);
    cScoutTask task;
    task.kind = cScoutTask::kCountry;
    task.country = *Core().users.GetCurrentClub()->GetCountryRef();
    task.ageBand = cScoutTask::kAgeAny;
    task.valueBand = cScoutTask::kValueAny;
    ASSERT_LT(scout->EvaluateTarget(&task, nullptr), 0.8f) << "the scout's own coverage";
    // Few days to know everyone: a day studies scores of players.
    dialog.SetTotalDiscoveryText("20");
    EXPECT_FLOAT_EQ(GetKnowledgeScale(), static_cast<float>(Core().players.GetActiveCount()) / 20.0f);

    // A day's scouting on a fresh assignment: the players it discovered; then the players as they were.
    cPlayers& players = Core().players;
    std::vector<std::pair<uint32_t, float>> kept(static_cast<size_t>(players.GetHighestIndex()) + 1);
    for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
        if (const cPlayer* player = players.Get(i)) kept[static_cast<size_t>(i)] = {player->Fields().flags, player->Fields().knowledge};
    const auto scoutADay = [&] {
        dialog.Init();
        const int32_t before = std::stoi(dialog.discPlayers);
        EXPECT_TRUE(scout->AddTask(task).IsSet());
        scout->DoDailyScouting(cGameDay::From(Core().clock));
        scout->CancelTask(task.country);
        dialog.Init();
        for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
            if (cPlayer* player = players.Get(i))
                std::tie(player->Fields().flags, player->Fields().knowledge) = kept[static_cast<size_t>(i)];
        return std::stoi(dialog.discPlayers) - before;
    };
    const int32_t plain = scoutADay();
    dialog.SetPerfectScout(true);
    const int32_t perfect = scoutADay();
    dialog.SetPerfectScout(false);
    g_TotalDiscoveryDays = keptDays;
    EXPECT_GT(perfect, plain);
}
