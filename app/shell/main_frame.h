#pragma once
// The program's main window: it holds the 3D view, keeps its placement in the settings file, a minimum client
// size and the page's shape while it is resized, pauses the loop while it has lost the focus, and carries the
// developer tools over the view: the menu bar (F12 or --developer), the log window and the dialogs.

#include "app/shell/command_line.h"
#include "app/shell/core_flags_dialog.h"
#include "app/shell/imgui_layer.h"
#include "app/shell/report_view.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform
{
class Profile;
struct ScreenArea;
class Window;
class WindowSystem;
struct WindowEvent;
} // namespace platform

// The frame's place in the settings file: a show state (1 normal, 3 maximised) and the normal-position
// rectangle.
struct FramePlacement
{
    int32_t status = 1;
    int32_t top = 0, left = 0, bottom = 0, right = 0;
};

class CMainFrame
{
public:
    static constexpr int32_t kMinWidth = kShellMinWidth;
    static constexpr int32_t kMinHeight = kShellMinHeight;
    static constexpr double kShape = 1.1490126; // width over height kept while one side is dragged

    // Developer commands by their menu numbers.
    enum : int32_t
    {
        kCmdSystemView = 130,
        kCmdHeapCheck = 131,
        kCmdHeapReportAll = 132,
        kCmdHeapReportBasic = 133,
        kCmdSetFlags = 32771,
        kCmdGotoEndOfSeason = 32772,
        kCmdGotoNextMatch = 32773,
        kCmdShowDebugStats = 32774,
        kCmdShowStandings = 32775,
        kCmdSaveTextureGraph = 32776,
        kCmdViewTextureHits = 32777,
        kCmdViewClubs = 32778,
        kCmdMessagesEditor = 32779,
        kCmdExit = 32785,
        kCmdSystemInformation = 32793,
        kCmdFastForward = 32795,
        kCmdAbout = 57664,
        kCmdOptions = 32780,
        kCmdOpenSave = 32781,
        kCmdSaveAs = 32782,
        kCmdCredits = 32788,
    };

    CMainFrame();
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Reads the placement (all five keys or none), makes the window with that client size (or the size given
    // when there is no placement), the ImGui layer and the log window. False when the window cannot be made.
    bool Create(platform::WindowSystem& windows, platform::Profile& profile, int32_t width, int32_t height,
                bool sizeGiven);
    // Writes the placement and the bar states; the window goes with the frame.
    void Destroy();

    // The window's events before the view sees them; true when the frame took the event.
    bool OnEvent(const platform::WindowEvent& event);
    // Asks to close: when a game runs, the question is shown first and the answer decides.
    void OnClose();
    // The close question's answer: OK closes, Cancel keeps everything as it was.
    void AnswerClose(bool ok);
    // Ends the program without a question: the player has answered one already (the front page's quit
    // dialog), or the system asks it to end (a terminate signal).
    void Quit() { FinishClose(); }
    // The developer layer for one frame of the client size given; drawn by Render into the current surface.
    void BeginDeveloperFrame(int32_t width, int32_t height, float seconds);
    // True when it drew anything.
    bool RenderDeveloperFrame();
    // Runs a developer command; false when it is disabled.
    bool RunCommand(int32_t id);
    bool IsCommandEnabled(int32_t id) const;

    void CreateLogWindow();
    void WritePlacement();
    // The height for a width, or the width for a height, of the kept shape (rounded to the nearest pixel).
    static int32_t HeightForWidth(int32_t width);
    static int32_t WidthForHeight(int32_t height);
    // The client size after a resize from (oldW, oldH): the axis that changed alone decides the other; both or
    // none changing keep the size; never below the minimum.
    static void CorrectShape(int32_t oldW, int32_t oldH, int32_t& width, int32_t& height);
    // False when a key is missing or the rectangle holds nothing.
    static bool ReadPlacement(const platform::Profile& profile, FramePlacement& out);
    // Fits a placement from the settings to the screen: a show state of 1 or 3, a client size the view can draw
    // (640x512 up to the screen, at most 8192 each way) and the whole window on the screen. True when anything
    // had to change.
    static bool FitPlacement(FramePlacement& placement, const platform::ScreenArea& screen);

    platform::Window* GetWindow() const { return m_window; }
    platform::WindowSystem* GetWindows() const { return m_windows; }
    cReportView& GetLogView() { return m_logView; }
    bool IsLogShown() const { return m_logShown; }
    void ShowLog(bool show) { m_logShown = show; }
    bool IsMenuShown() const { return m_menuShown; }
    void ShowMenu(bool show) { m_menuShown = show; }
    bool IsClosePending() const { return m_closeAsked; }
    bool IsMaximised() const { return m_maximised; }
    // The close was answered (or needed no question): the program ends.
    bool IsQuitting() const { return m_quit; }
    cImGuiLayer& GetImGui() { return m_imgui; }
    const cDlg_DebugFlags& GetCoreFlagsDialog() const { return m_coreFlags; }
    // The frame starts no timer of its own; the UI clock's stop callback still clears the word.
    void KillTimer() { m_timerId = 0; }
    // The save dialog's choice, a game path under the start folder: it becomes the save path at once when no
    // such file exists; else the overwrite question is asked and only "Yes" takes it. False for a path the
    // resolver refuses.
    bool ChooseSavePath(const char* name);
    // The answer to the overwrite question, which only warns: the chosen path stands either way.
    void AnswerOverwrite(bool yes);
    // The open dialog's choice: it becomes the save path, and the current page's "pc_load" element gets the
    // Accept release that loads it. False for a path the resolver refuses.
    bool ChooseLoadPath(const char* name);
    // The credits from the home page: the top flow node is finished for good and "pc_credits" accepted.
    void ShowCredits();
    bool IsCloseQuestionOpen() const { return m_closeAsked; }
    // The height of the game's questions' letters at the view's design size.
    static constexpr float kQuestionPixels = 16.0f;
    bool IsOverwritePending() const { return m_overwriteAsked; }
    // Bit 0 of the current page's debug word: the statistics overlay over the view.
    bool AreDebugStatsShown() const;

    // The frame's title, "Tolvane %02d -" with 9.
    static std::string Title();

private:
    void DrawMenuBar();
    void DrawLogWindow();
    void DrawCloseQuestion();
    void DrawAbout();
    void DrawSaveDialog();
    std::optional<std::string> DrawFileDialog(const char* id, int32_t title, bool& open, char (&name)[256]);
    // A yes/no question of the game's texts (caption, question) in its language, scaled with the view: 1 yes,
    // 0 no, -1 while it waits (or is not asked).
    int32_t DrawQuestion(const char* id, int32_t caption, int32_t question, bool& open);
    float QuestionPixels() const;
    void DrawDebugStats();
    void FinishClose();

    platform::WindowSystem* m_windows = nullptr;
    platform::Window* m_window = nullptr;
    platform::Profile* m_profile = nullptr;
    cImGuiLayer m_imgui;
    cReportView m_logView;
    int32_t m_timerId = 0; // no timer is ever started on the frame
    FramePlacement m_normal;
    int32_t m_width = 0, m_height = 0;
    bool m_maximised = false;
    bool m_minimised = false;
    bool m_logShown = false;
    bool m_menuShown = false;
    bool m_closeAsked = false;
    bool m_openCloseQuestion = false;
    bool m_aboutShown = false;
    cDlg_DebugFlags m_coreFlags;
    bool m_quit = false;
    bool m_saveShown = false;
    bool m_overwriteAsked = false;
    bool m_openOverwrite = false;
    char m_saveName[256] = {};
    bool m_openShown = false;
    char m_openName[256] = {};
    bool m_correcting = false;
};

extern CMainFrame* g_MainFrame;

class cUI_CallbackRegistry;
// The front end's own field of the program: FrontEnd 19/1137, the quit dialog's Yes, ends the program.
void RegisterShellFields(cUI_CallbackRegistry& registry);

// The UI clock's stop callback: kills the frame's timer when one runs.
void KillFrameTimer();
