/*
 * Owns the developer dialogs and ties their life to menu commands and to the lock on the game's
 * step. Opening a dialog creates it and marks it as pending; its set-up runs at once if the lock
 * is free, otherwise in a later frame. DrawDevWindows runs waiting set-ups, advances the fast
 * forward, draws what is open and destroys what was closed. The lock is only ever tried, so the
 * user interface does not wait for a running step. The system information window is a global
 * object and is shown or hidden instead.
 */
#include "app/shell/dev_windows.h"

#include "app/shell/dev_club_view.h"
#include "app/shell/dev_fast_forward.h"
#include "app/shell/dev_options.h"
#include "app/shell/dev_standings.h"
#include "app/shell/dev_sys_info.h"
#include "app/shell/main_frame.h"
#include "game/world/game_core.h"

#include <memory>
#include <mutex>

namespace
{

// The options dialog answers two commands that no menu carries.
constexpr int32_t kCmdOptionsAlso = 32783;

// A null pointer means the dialog is closed.
struct DevWindows
{
    std::unique_ptr<cDlg_ShowStandings> standings;
    std::unique_ptr<CClubView> clubView;
    std::unique_ptr<cFixturesView> fixturesView;
    std::unique_ptr<cDlg_FastForward> fastForward;
    std::unique_ptr<Dlg_OptionsMenu> options;
    std::unique_ptr<cMessagesEditor> messagesEditor;
    // Dialogs opened while the lock was taken elsewhere: set up on the first frame that has it.
    bool standingsPending = false, clubViewPending = false, fixturesPending = false,
         fastForwardPending = false, optionsPending = false;
};

// Built on first use, and shared by opening, drawing, closing and the getters.
DevWindows& Windows()
{
    static DevWindows windows;
    return windows;
}

// Runs the set-ups that wait for the lock.
void SetUpPending(DevWindows& w)
{
    // The caller must hold the step lock. A dialog may have been closed while its set-up waited,
    // hence the pointer tests; the flags are cleared either way.
    if (w.standingsPending && w.standings) w.standings->Init();
    if (w.clubViewPending && w.clubView) w.clubView->Init();
    if (w.fixturesPending && w.fixturesView) w.fixturesView->Init();
    if (w.fastForwardPending && w.fastForward) w.fastForward->Init();
    if (w.optionsPending && w.options) w.options->Refresh();
    w.standingsPending = w.clubViewPending = w.fixturesPending = w.fastForwardPending = w.optionsPending =
        false;
}

} // namespace

bool IsDevWindowCommand(int32_t id)
{
    switch (id)
    {
    case CMainFrame::kCmdShowStandings:
    case CMainFrame::kCmdViewClubs:
    case CMainFrame::kCmdMessagesEditor:
    case CMainFrame::kCmdSystemInformation:
    case CMainFrame::kCmdFastForward:
    case CMainFrame::kCmdOptions:
    case kCmdOptionsAlso:
        return true;
    default:
        return false;
    }
}

bool OpenDevWindow(int32_t id)
{
    DevWindows& w = Windows();
    switch (id)
    {
    case CMainFrame::kCmdShowStandings:
        // Choosing the command again replaces an open dialog with a fresh one.
        w.standings = std::make_unique<cDlg_ShowStandings>();
        w.standingsPending = true;
        break;
    case CMainFrame::kCmdViewClubs:
        // The fixtures viewer belongs to the club viewer and goes with it. The explicit resets
        // destroy the old views before the new one is constructed; assignment alone would have
        // both alive for a moment.
        w.fixturesView.reset();
        w.clubView.reset();
        w.clubView = std::make_unique<CClubView>();
        w.clubViewPending = true;
        break;
    case CMainFrame::kCmdMessagesEditor:
        // An editor already open is kept, with whatever state it holds.
        if (!w.messagesEditor) w.messagesEditor = std::make_unique<cMessagesEditor>();
        break;
    case CMainFrame::kCmdSystemInformation:
        if (g_SysInfo.IsVisible())
            g_SysInfo.Hide();
        else
            g_SysInfo.Show();
        return true;
    case CMainFrame::kCmdFastForward:
        w.fastForward.reset();
        w.fastForward = std::make_unique<cDlg_FastForward>();
        w.fastForwardPending = true;
        break;
    case CMainFrame::kCmdOptions:
    case kCmdOptionsAlso:
        w.options = std::make_unique<Dlg_OptionsMenu>();
        w.optionsPending = true;
        break;
    default:
        return false;
    }
    // If the lock is taken elsewhere the pending flag stays set and DrawDevWindows does the set-up
    // later.
    std::unique_lock<std::recursive_mutex> lock(g_GameStepLock, std::try_to_lock);
    if (lock.owns_lock()) SetUpPending(w);
    return true;
}

void DrawDevWindows(float seconds)
{
    DevWindows& w = Windows();
    std::unique_lock<std::recursive_mutex> lock(g_GameStepLock, std::try_to_lock);
    const bool locked = lock.owns_lock();
    if (locked) SetUpPending(w);
    // The fast forward's ticks take the lock themselves (and skip while a step runs elsewhere).
    if (lock.owns_lock()) lock.unlock();
    if (w.fastForward) w.fastForward->Advance(seconds);
    // Retried only if the pending set-ups ran above. Otherwise the lock could succeed now and a
    // dialog that was never set up would be drawn as readable. The retry can fail too, so drawing
    // goes by reading, not by locked.
    if (locked) lock.try_lock();
    const bool reading = lock.owns_lock();

    bool open = true;
    if (w.standings)
    {
        w.standings->Draw(reading, &open);
        if (!open) w.standings.reset();
    }
    if (w.clubView)
    {
        open = true;
        w.clubView->Draw(reading, &open);
        if (w.clubView->fixturesOpen)
        {
            // The club viewer's flag is a request for one viewer; left set, it would create a new
            // one every frame.
            w.clubView->fixturesOpen = false;
            w.fixturesView = std::make_unique<cFixturesView>();
            w.fixturesPending = true;
            // Set up now if possible, because the new viewer is drawn further down in this same
            // frame.
            if (reading) SetUpPending(w);
        }
        if (!open)
        {
            w.fixturesView.reset();
            w.clubView.reset();
        }
    }
    if (w.fixturesView)
    {
        open = true;
        w.fixturesView->Draw(&open);
        if (!open) w.fixturesView.reset();
    }
    if (w.messagesEditor)
    {
        open = true;
        w.messagesEditor->Draw(&open);
        if (!open) w.messagesEditor.reset();
    }
    g_SysInfo.Draw();
    if (w.fastForward)
    {
        open = true;
        w.fastForward->Draw(&open);
        if (!open)
        {
            // Closing the window as Cancel does: the run stops between two ticks.
            if (w.fastForward->IsTimerRunning()) w.fastForward->Cancel();
            w.fastForward.reset();
        }
    }
    if (w.options)
    {
        open = true;
        w.options->Draw(reading, &open);
        if (!open) w.options.reset();
    }
}

// A running fast forward is cancelled before its dialog is destroyed. Assigning an empty
// DevWindows closes the rest and drops the pending flags with them.
void CloseDevWindows()
{
    DevWindows& w = Windows();
    if (w.fastForward && w.fastForward->IsTimerRunning()) w.fastForward->Cancel();
    w = DevWindows();
    g_SysInfo.Hide();
}

// The getters lend a pointer that is good only until the dialog is closed or opened anew.
cDlg_ShowStandings* GetDevStandings()
{
    return Windows().standings.get();
}
CClubView* GetDevClubView()
{
    return Windows().clubView.get();
}
cFixturesView* GetDevFixturesView()
{
    return Windows().fixturesView.get();
}
cDlg_FastForward* GetDevFastForward()
{
    return Windows().fastForward.get();
}
Dlg_OptionsMenu* GetDevOptions()
{
    return Windows().options.get();
}
bool IsMessagesEditorOpen()
{
    return Windows().messagesEditor != nullptr;
}
