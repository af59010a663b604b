#pragma once
// The developer's options dialog: the sound effects volume and the human manager's match presentation
// (game type, speed, alerts, camera). The game-type radios set the match engine's mode; the refresh checks
// them by the manager's own mode bits, as the dialog always did.

#include <cstdint>

class Dlg_OptionsMenu
{
public:
    // Controls by their resource numbers.
    enum : int32_t
    {
        kVolume = 1046,
        kFullMatch = 1047,
        kKeyEvents = 1048,
        kExtended = 1049,
        kStatsOnly = 1050,
        kNormal = 1053,
        kMedium = 1054,
        kFast = 1055,
        kVeryFast = 1056,
        kAlertsOn = 1057,
        kAlertsOff = 1058,
        kCameraFull = 1059,
        kBallCamera = 1060,
    };
    static constexpr int32_t kRadioCount = 14; // 1047 .. 1060

    void Refresh();
    // A radio's command; nothing without a current manager.
    void Command(int32_t id);
    // The slider's position becomes the sound effects volume (on every pass of the open dialog).
    void ApplyVolume();

    bool IsChecked(int32_t id) const { return Slot(id) >= 0 && m_checked[Slot(id)]; }
    bool IsEnabled(int32_t id) const { return Slot(id) >= 0 && m_enabled[Slot(id)]; }

    void Draw(bool locked, bool* open);

    int32_t volume = 0; // the slider, 0..255

private:
    // The slider holds the volume once the first refresh has read it (until then it would silence the game).
    bool m_refreshed = false;
    static int32_t Slot(int32_t id) { return id >= kFullMatch && id <= kBallCamera ? id - kFullMatch : -1; }

    bool m_checked[kRadioCount] = {};
    bool m_enabled[kRadioCount] = {};
};
