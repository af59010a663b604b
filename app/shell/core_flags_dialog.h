#pragma once
// The developer dialog "Set Core Flags": a check box for each developer switch, grouped as the game groups
// them. Each box shows its switch's word as its owner keeps it, and a click flips it at once; OK only closes.

#include <cstdint>

struct CoreFlagBox
{
    const char* group; // null: outside the groups
    const char* word;
};
// The boxes in their order on the dialog.
extern const CoreFlagBox kCoreFlagBoxes[14];

// The box's switch: false for a word that names none. "Skip User Matches" is bit 10 of the switch block's
// bit word.
bool GetCoreFlag(const char* word, bool& on);
// Flips it; false for a word that names none.
bool FlipCoreFlag(const char* word);

class cDlg_DebugFlags
{
public:
    void Open() { m_open = true; }
    bool IsOpen() const { return m_open; }
    // The dialog for this frame, while open. The switches are read by the game's steps: they change only in
    // a frame whose data pass holds g_GameStepLock, and the boxes wait otherwise.
    void Draw();

private:
    bool m_open = false;
    bool m_popupOpened = false;
};
