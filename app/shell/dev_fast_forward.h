#pragma once
// The developer's fast forward: runs the game a day per tick (every 100 ms of the main loop while the window
// is open) until a week, a month, six months, a year, for ever or the human manager's next match has passed,
// with read-outs that estimate how long the players and the countries take to be discovered.

#include <cstdint>
#include <string>

class cDlg_FastForward;

// The open dialog: while it is set the dialog's ticks step the game and the game-step workers stay idle.
extern cDlg_FastForward* g_FastForwardDialog;
// The game minute at which the run completes (0 = none).
extern int32_t g_FastForwardTarget;
extern int32_t g_FastForwardDone;
extern int32_t g_FastForwardTickBusy;

class cDlg_FastForward
{
public:
    // The interval buttons by their resource numbers.
    enum Interval : int32_t
    {
        kWeek = 1042,
        kMonth = 1043,
        kSixMonths = 1044,
        kYear = 1045,
        kInfinite = 1046,
        kNextMatch = 1047,
    };
    static constexpr float kTickSeconds = 0.1f;

    cDlg_FastForward();
    ~cDlg_FastForward();
    cDlg_FastForward(const cDlg_FastForward&) = delete;
    cDlg_FastForward& operator=(const cDlg_FastForward&) = delete;

    // "SELECT A TIME INTERVAL TO BEGIN" and the read-outs of the game as it stands.
    void Init();
    // An interval button: sets the target, the progress range and the switches and starts the timer; "Next
    // Match" does nothing without a club or fixture or when the match is less than a day away.
    void Start(int32_t interval);
    // Stops the run: the switches off and the run-until target cleared; the caller closes the window.
    void Cancel();
    // The timer's tick: one day of the game (its matches first), the read-outs, and "COMPLETED" on the tick
    // after the target has been crossed.
    void Tick();
    // Ticks for the main loop's time that has passed while the timer runs.
    void Advance(float seconds);

    // "Use Perfect Scout".
    void SetPerfectScout(bool on);
    // "Total Discovery Time": a whole number of days, at least 1; any other text keeps the old value.
    void SetTotalDiscoveryText(const char* text);

    bool IsTimerRunning() const { return m_timer; }
    void Draw(bool* open);

    std::string status;
    int32_t progressRange = 0, progressPosition = 0;
    std::string bots, leaguePos, discPlayers, injuredPlayers, discTime, resTime, totalDiscovery;
    bool perfectScout = false;

private:
    void ShowReadouts(bool withEstimates);

    bool m_timer = false;
    float m_elapsed = 0.0f;
    char m_discoveryText[16] = {};
};

// The three switches a run sets and each tick clears: "Background Transfers", "User Transfer Offers" and the
// fast-forward state's own.
void SetFastForwardSwitches(bool on);
