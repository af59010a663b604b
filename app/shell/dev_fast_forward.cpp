/*
 * Drives the game a day at a time from the main loop. Start fixes a target minute and hands it to
 * the clock, Advance turns frame time into ticks, and each Tick plays the day's matches, steps the
 * game one day and refreshes the read-outs. The end takes two ticks: the one that crosses the
 * target raises g_FastForwardDone, the next one stops the timer and resets the run. The
 * constructor and destructor tell the game-step worker whether a dialog is open, and a tick steps
 * the game while it holds g_GameStepLock.
 */
#include "app/shell/dev_fast_forward.h"

#include "app/common/game_step_worker.h"
#include "app/shell/dev_lists.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/ham.h"
#include "game/people/fast_forward.h"
#include "game/people/scout.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <imgui.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>

cDlg_FastForward* g_FastForwardDialog = nullptr;
int32_t g_FastForwardTarget = 0;
// Raised by Cancel or by the tick that crosses the target, and read at the top of the next Tick.
int32_t g_FastForwardDone = 0;
int32_t g_FastForwardTickBusy = 0;

namespace
{

// The game minute every game starts at: 22 June 2008.
const uint32_t kGameStartMinutes = cDateTime(cGameCore::kStartDateWord).GetMinutes();

// "%.02f Years or %d days"; "-" when there is nothing to divide by.
std::string FormatEstimate(float days, bool known)
{
    if (!known) return "-";
    char text[64];
    // The day count is cut, not rounded: 547.5 days gives "1.50 Years or 547 days".
    std::snprintf(text, sizeof text, "%.02f Years or %d days", days / 365.0f, static_cast<int32_t>(days));
    return text;
}

} // namespace

void SetFastForwardSwitches(bool on)
{
    SetDeveloperSwitch("Background Transfers", on);
    SetDeveloperSwitch("User Transfer Offers", on);
    g_FastForward.active = on ? 1 : 0;
}

cDlg_FastForward::cDlg_FastForward()
{
    // Cancel leaves this flag set with the timer stopped, so it is cleared here; otherwise the
    // first tick of a new run would report completion at once.
    g_FastForwardDone = 0;
    g_FastForwardDialog = this;
    g_GameStepWorker.SetFastForwardOpen(true);
}

cDlg_FastForward::~cDlg_FastForward()
{
    m_timer = false;
    // When a newer dialog has registered itself, an older one going away must not clear its
    // pointer or tell the worker that no dialog is open.
    if (g_FastForwardDialog != this) return;
    g_FastForwardDialog = nullptr;
    g_GameStepWorker.SetFastForwardOpen(false);
}

void cDlg_FastForward::Init()
{
    status = "SELECT A TIME INTERVAL TO BEGIN";
    totalDiscovery = std::to_string(g_TotalDiscoveryDays);
    std::snprintf(m_discoveryText, sizeof m_discoveryText, "%d", g_TotalDiscoveryDays);
    perfectScout = g_PerfectScout != 0;
    // No day has passed yet, so the progress stays put and the two time estimates are left empty,
    // which the read-outs draw as "-".
    ShowReadouts(false);
}

// Fills the read-out texts from the current game. withEstimates also means that a day was just
// played, so it moves the progress on by one. Each early return leaves the remaining texts as they
// were.
void cDlg_FastForward::ShowReadouts(bool withEstimates)
{
    if (withEstimates)
        progressPosition = progressPosition < progressRange ? progressPosition + 1 : progressRange;
    if (g_GameCore == nullptr) return;
    cGameCore& game = *g_GameCore;
    const cClub* club = game.users.GetCurrentUser() != nullptr ? game.users.GetCurrentClub() : nullptr;
    if (club == nullptr) return;
    RecordRefList injured;
    injuredPlayers = std::to_string(club->Personnel().ListInjuredPlayers(&injured, false, 0));
    bots = std::to_string(game.GetHAM() != nullptr ? game.GetHAM()->GetMatchCount() : 0);
    int32_t home = 0, homeKnown = 0, abroad = 0, abroadKnown = 0;
    game.players.CountByClubCountry(club->GetRef(), &home, &homeKnown, &abroad, &abroadKnown);
    const int32_t discovered = homeKnown + abroadKnown;
    const cPnPComp* league = game.compDefinitions.Find(club->GetLeagueRef());
    // Without a running league stage both the position and the discovered count keep their last
    // text.
    if (const cCompStage* stage = league != nullptr ? league->GetStage() : nullptr)
    {
        leaguePos = std::to_string(stage->GetDisplayTable().FindClubPosition(club->GetRef()));
        discPlayers = std::to_string(discovered);
    }
    if (!withEstimates) return;

    // Days since the start of the game; both rates are unknown ("-") while nothing has been discovered.
    const float elapsed =
        static_cast<float>(static_cast<int64_t>(game.clock.GetTime()) - kGameStartMinutes) / 1440.0f;
    // Scales the elapsed days by total over discovered players. With 100 days gone and 1000 of
    // 5000 players known, the result is 100 * 5 = 500 days, "1.37 Years or 500 days". That is the
    // whole time from the game's start, not what remains.
    discTime = FormatEstimate(
        discovered > 0 ? elapsed * (static_cast<float>(home + abroad) / discovered) : 0.0f, discovered > 0);
    float knowledge = 0.0f;
    int32_t countries = 0;
    for (int32_t i = 1; i <= game.countries.GetHighestIndex(); ++i)
        if (const cCountry* country = game.countries.Get(i))
        {
            knowledge += country->GetAverageRating(5);
            ++countries;
        }
    // The mean counts just the countries that exist, since Get may return null for an index; with
    // none it stays 0 and the estimate becomes "-".
    const float mean = countries > 0 ? knowledge / static_cast<float>(countries) : 0.0f;
    // The mean is taken as the share done so far: 100 days at a mean of 0.25 gives 400 days.
    resTime = FormatEstimate(mean > 0.0f ? elapsed / mean : 0.0f, mean > 0.0f);
}

void cDlg_FastForward::Start(int32_t interval)
{
    if (g_GameCore == nullptr) return;
    cGameCore& game = *g_GameCore;
    const uint32_t now = game.clock.GetTime();
    // The fixed intervals: minutes ahead (0 keeps the target there is), progress range, switches.
    static constexpr struct
    {
        // For the finite rows the minutes are the range in days times 1440, for instance 31 * 1440
        // = 44640, so with one step per daily tick the bar fills as the target is reached.
        int32_t interval;
        uint32_t minutes;
        int32_t range;
        bool switches;
    } kIntervals[] = {{kWeek, 10080, 7, true},
                      {kMonth, 44640, 31, false},
                      {kSixMonths, 267840, 186, true},
                      {kYear, 525600, 365, true},
                      {kInfinite, 0, 3650, true}};
    int32_t range = 0;
    bool switches = false;
    if (interval == kNextMatch)
    {
        const cClub* club = game.users.GetCurrentUser() != nullptr ? game.users.GetCurrentClub() : nullptr;
        const cFixture* next =
            club != nullptr ? game.compSystem.GetFixSystem().FindNextFixture(club->GetRef(), RecordRef())
                            : nullptr;
        if (next == nullptr) return;
        const uint32_t kickOff = next->GetKickOffMinutes();
        // Besides refusing a match less than a day off, this keeps the unsigned subtraction below
        // from wrapping and its day count at 1 or more.
        if (kickOff < now + cGameClock::kMinutesPerDay) return;
        g_FastForwardTarget = static_cast<int32_t>(kickOff);
        // Whole days up to the match, less one: a kick-off 3 days and 5 hours away gives 2.
        // Exactly one day gives 0, which Draw shows as an empty bar.
        range = static_cast<int32_t>((kickOff - now) / cGameClock::kMinutesPerDay) - 1;
    }
    else
    {
        const auto* row = std::find_if(std::begin(kIntervals), std::end(kIntervals),
                                       [interval](const auto& r) { return r.interval == interval; });
        // An unknown interval leaves the target, the switches and the timer untouched.
        if (row == std::end(kIntervals)) return;
        if (row->minutes != 0) g_FastForwardTarget = static_cast<int32_t>(now + row->minutes);
        range = row->range;
        switches = row->switches;
    }
    progressRange = range;
    progressPosition = 0;
    SetFastForwardSwitches(switches);
    game.clock.SetRunUntil(static_cast<uint32_t>(g_FastForwardTarget));
    m_timer = true;
    m_elapsed = 0.0f;
}

void cDlg_FastForward::Cancel()
{
    g_FastForwardDone = 1;
    SetFastForwardSwitches(false);
    m_timer = false;
    if (g_GameCore != nullptr) g_GameCore->clock.SetRunUntil(0);
}

// Time left over is carried to the next call: 0.25 seconds runs two ticks and keeps about 0.05.
// The loop tests m_timer again because a tick may end the run.
void cDlg_FastForward::Advance(float seconds)
{
    if (!m_timer) return;
    m_elapsed += seconds;
    while (m_timer && m_elapsed >= kTickSeconds)
    {
        m_elapsed -= kTickSeconds;
        Tick();
    }
}

void cDlg_FastForward::Tick()
{
    if (g_GameCore == nullptr) return;
    cGameCore& game = *g_GameCore;
    // The closing tick plays no day. It stops the timer, clears the clock's limit and resets the
    // three run globals.
    if (g_FastForwardDone != 0)
    {
        m_timer = false;
        game.clock.SetRunUntil(0);
        status = "COMPLETED";
        g_FastForwardTickBusy = g_FastForwardDone = g_FastForwardTarget = 0;
        game.progressor.ClearAll();
        // The page shown refreshes its data: the run has moved the game on.
        if (IsUIReady() != 0)
            if (cUI_Scene* page = g_UIRoot->GetCurrentScene()) page->refreshAll = 1;
        return;
    }
    // Stops a tick from starting inside another one. The lock below cannot do that, as a recursive
    // mutex lets its own thread in again.
    if (g_FastForwardTickBusy != 0) return;
    g_FastForwardTickBusy = 1;
    // Tries the lock instead of waiting, so the main loop does not stall while another thread
    // holds it. A tick that fails to get it is dropped: no day is played and the progress stays
    // where it is.
    std::unique_lock<std::recursive_mutex> lock(g_GameStepLock, std::try_to_lock);
    if (!lock.owns_lock())
    {
        g_FastForwardTickBusy = 0;
        return;
    }

    // The day's matches first: the background fixtures, then the human manager's own by the quick simulator.
    cFixSystem& fixtures = game.compSystem.GetFixSystem();
    // The date is taken before any stepping, so both lookups below ask for the same day.
    const cDateTime today = game.clock.GetDate();
    if (fixtures.GetDay(today) != nullptr)
    {
        // Only the posted job may step here: a step without one would run the clock towards the target.
        if (game.GetState() == cGameCore::kStateIdle && game.GetRequest() == cGameCore::kRequestNone &&
            game.RequestJob(cGameCore::kRequestPlayFixtures) != 0)
            game.Step(0, 0);
        const cClub* club = game.users.GetCurrentUser() != nullptr ? game.users.GetCurrentClub() : nullptr;
        // The day is looked up again after the step, not carried over as a pointer from before it.
        if (const cFixtureDay* day = fixtures.GetDay(today); day != nullptr && club != nullptr)
            if (cFixture* own = day->FindClubFixture(club->GetRef(), RecordRef(), false))
                own->PlayUserMatch();
    }

    SetFastForwardSwitches(false);
    game.Step(static_cast<int32_t>(cGameClock::kMinutesPerDay), 0);
    game.clock.ClearFlags(cGameClock::kLatches | cGameClock::kStepDone);
    game.informer.Refresh();

    char date[64];
    cGameClock::FormatDate(date, sizeof date, 9, game.clock.GetTime());
    status = date;
    ShowReadouts(true);

    const uint32_t target = static_cast<uint32_t>(g_FastForwardTarget);
    // Both ends count, so a target between two steps is still caught: with target 5000, a step
    // from 4320 to 5760 ends the run. A target of 0 is not matched while the previous time is
    // above 0, so such a run goes on until it is cancelled.
    if (game.clock.GetPreviousTime() <= target && game.clock.GetTime() >= target)
    {
        g_FastForwardDone = 1;
        game.progressor.ClearAll();
    }
    g_FastForwardTickBusy = 0;
}

void cDlg_FastForward::SetPerfectScout(bool on)
{
    perfectScout = on;
    g_PerfectScout = on ? 1 : 0;
}

void cDlg_FastForward::SetTotalDiscoveryText(const char* text)
{
    if (text == nullptr) return;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long days = std::strtol(text, &end, 10);
    // Blanks after the number are allowed, so "12 " gives 12 while "12a" is refused by the test
    // below.
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == text || end == nullptr || *end != '\0' || errno == ERANGE || days < 1 || days > INT32_MAX)
        return;
    g_TotalDiscoveryDays = static_cast<int32_t>(days);
    totalDiscovery = std::to_string(g_TotalDiscoveryDays);
}

void cDlg_FastForward::Draw(bool* open)
{
    PlaceDevWindow(460.0f, 420.0f);
    if (!ImGui::Begin("Fast Forward###fastforward", open, ImGuiWindowFlags_NoCollapse))
    {
        ImGui::End();
        return;
    }
    ImGui::ProgressBar(progressRange > 0 ? static_cast<float>(progressPosition) / progressRange : 0.0f);
    ImGui::TextUnformatted(status.c_str());
    const std::pair<const char*, int32_t> buttons[] = {{"1 Week", kWeek},       {"1 Month", kMonth},
                                                       {"6 Month", kSixMonths}, {"1 Year", kYear},
                                                       {"Infinite", kInfinite}, {"Next Match", kNextMatch}};
    // No second interval can be started during a run. The state is read once here, so a click
    // inside the loop takes effect on the buttons from the next frame.
    ImGui::BeginDisabled(m_timer);
    for (const auto& [label, id] : buttons)
    {
        if (ImGui::Button(label)) Start(id);
        if (id != kNextMatch) ImGui::SameLine();
    }
    ImGui::EndDisabled();
    const DevReadout readouts[] = {
        {"Bots", &bots},
        {"League Pos", &leaguePos},
        {"Disc Players", &discPlayers},
        {"Injured Players", &injuredPlayers},
        {"Disc Total Time Needed at current rate", &discTime},
        {"Res Total Time Needed at current rate", &resTime},
    };
    DrawDevReadouts(readouts);
    // This reports each edit, so half-typed or empty text reaches the setter, which keeps the old
    // value. The edit buffer itself is not rewritten, so typing is not disturbed.
    if (ImGui::InputText("Total Discovery Time", m_discoveryText, sizeof m_discoveryText))
        SetTotalDiscoveryText(m_discoveryText);
    if (ImGui::Checkbox("Use Perfect Scout", &perfectScout)) SetPerfectScout(perfectScout);
    if (ImGui::Button("Cancel"))
    {
        // Cancel just stops the run; the window is closed through open, which must therefore not
        // be null.
        Cancel();
        *open = false;
    }
    ImGui::End();
}
