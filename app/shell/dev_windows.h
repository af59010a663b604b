#pragma once
// The developer dialogs the main frame's menu opens (standings, club viewer with its fixtures viewer,
// messages editor, system information, fast forward, options): which commands they answer, opening them, and
// drawing the open ones in the developer frame. The game is read and changed only while the frame holds the
// step lock; without it the dialogs show what they had and their controls wait.

#include <cstdint>

class cDlg_ShowStandings;
class CClubView;
class cFixturesView;
class cDlg_FastForward;
class Dlg_OptionsMenu;

// True for a command one of these dialogs answers; they are always enabled.
bool IsDevWindowCommand(int32_t id);
// Opens (or, for the system information, shows or hides) the command's dialog; false for another command.
// The dialogs that read the game are set up under the step lock, or on the first frame that has it.
bool OpenDevWindow(int32_t id);
// The open dialogs for one developer frame, seconds after the last one.
void DrawDevWindows(float seconds);
// Closes every dialog (the frame goes).
void CloseDevWindows();

// The open dialogs, or null, for the tests.
cDlg_ShowStandings* GetDevStandings();
CClubView* GetDevClubView();
cFixturesView* GetDevFixturesView();
cDlg_FastForward* GetDevFastForward();
Dlg_OptionsMenu* GetDevOptions();
bool IsMessagesEditorOpen();
