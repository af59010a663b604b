/*
 * Shows the current manager's match options as radio buttons and writes a choice straight back to
 * the game. Refresh decodes the manager's two flag words into checked and enabled states, Command
 * applies one button's id and then calls Refresh, and Draw displays those states and passes clicks
 * on. The effects volume goes its own way, from the slider to the UI's sound, and needs no
 * manager.
 */
#include "app/shell/dev_options.h"

#include "app/shell/dev_lists.h"

#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_system.h"

#include <imgui.h>

namespace
{

// Two bits, 29 and 30, hold the mode, so the mask is 0x60000000 and mode 2 is stored as
// 0x40000000.
constexpr uint32_t kModeShift = 29, kModeMask = 3u << kModeShift;               // presentation word
constexpr uint32_t kSpeedMask = 3u, kAlertsBit = 1u << 6, kCameraBit = 1u << 7; // flag word

cUserManager* CurrentManager()
{
    return g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
}

} // namespace

void Dlg_OptionsMenu::Refresh()
{
    // Both tables are cleared first, so without a manager no button is checked and none can be
    // used.
    for (bool& checked : m_checked)
        checked = false;
    for (bool& enabled : m_enabled)
        enabled = false;
    volume = g_UIRoot != nullptr ? g_UIRoot->sound.GetSfxVolume() : 0;
    // Lets Draw start applying the slider; before this the volume has not been read from the sound
    // system and would overwrite the real setting.
    m_refreshed = true;
    const cUserManager* manager = CurrentManager();
    if (manager == nullptr) return;
    for (bool& enabled : m_enabled)
        enabled = true;
    // Mode bits: 0 stats only, 1 key events, 2 extended, 3 full match (which takes no speed).
    static constexpr int32_t kModes[] = {kStatsOnly, kKeyEvents, kExtended, kFullMatch};
    // The two-bit mask limits the mode to 0 to 3, which keeps the index into kModes in range.
    const uint32_t mode = (manager->GetFlagsA() & kModeMask) >> kModeShift;
    m_checked[Slot(kModes[mode])] = true;
    if (mode == 3)
        for (int32_t id = kNormal; id <= kVeryFast; ++id)
            m_enabled[Slot(id)] = false;
    const uint32_t flags = manager->GetFlagsB();
    // The speed bits are added to kNormal, so the four speed ids must stay consecutive and in this
    // order.
    m_checked[Slot(kNormal + static_cast<int32_t>(flags & kSpeedMask))] = true;
    m_checked[Slot((flags & kAlertsBit) != 0 ? kAlertsOn : kAlertsOff)] = true;
    m_checked[Slot((flags & kCameraBit) != 0 ? kBallCamera : kCameraFull)] = true;
}

void Dlg_OptionsMenu::Command(int32_t id)
{
    cUserManager* manager = CurrentManager();
    if (manager == nullptr) return;
    uint32_t flags = manager->GetFlagsB();
    switch (id)
    {
    case kFullMatch:
        // The engine's mode number is one more than the stored bits that Refresh reads: full match
        // is 4 here and 3 there. The mode cases leave flags unchanged.
        g_GameCore->matchEngine.SetPresentationMode(4);
        break;
    case kExtended:
        g_GameCore->matchEngine.SetPresentationMode(3);
        break;
    case kKeyEvents:
        g_GameCore->matchEngine.SetPresentationMode(2);
        break;
    case kStatsOnly:
        g_GameCore->matchEngine.SetPresentationMode(1);
        break;
    case kNormal:
    case kMedium:
    case kFast:
    case kVeryFast:
        // The old speed is cleared before the new one is put in, which leaves the other bits
        // alone: 0x43 with kNormal becomes 0x40.
        flags = (flags & ~kSpeedMask) | static_cast<uint32_t>(id - kNormal);
        break;
    case kAlertsOn:
        flags |= kAlertsBit;
        break;
    case kAlertsOff:
        flags &= ~kAlertsBit;
        break;
    case kCameraFull:
        flags &= ~kCameraBit;
        break;
    case kBallCamera:
        flags |= kCameraBit;
        break;
    default:
        // An unknown id leaves before the flags are written or the buttons refreshed.
        return;
    }
    manager->SetFlagsB(flags);
    Refresh();
}

void Dlg_OptionsMenu::ApplyVolume()
{
    if (g_UIRoot != nullptr) g_UIRoot->sound.SetSfxVolume(volume);
}

void Dlg_OptionsMenu::Draw(bool locked, bool* open)
{
    PlaceDevWindow(360.0f, 460.0f);
    if (!ImGui::Begin("Options###options", open))
    {
        ImGui::End();
        return;
    }
    ImGui::SliderInt("Master Volume", &volume, 0, 255);
    // The dialog sets the volume from its slider before every message it handles, so the effects follow the
    // slider while it moves, not only once it is let go.
    if (m_refreshed) ApplyVolume();
    const auto radio = [this, locked](const char* label, int32_t id)
    {
        // The buttons respond only while locked is true and Refresh has enabled them for a
        // manager.
        ImGui::BeginDisabled(!locked || !IsEnabled(id));
        // Command refreshes at once, so buttons drawn later in the same frame already show the new
        // state.
        if (ImGui::RadioButton(label, IsChecked(id))) Command(id);
        ImGui::EndDisabled();
    };
    DrawDevGroup("Game Type");
    // "Full Match" appears twice in this window; the part after ## is not displayed and gives each
    // button its own ImGui id.
    radio("Full Match##type", kFullMatch);
    radio("Extended", kExtended);
    radio("Key Events", kKeyEvents);
    radio("Stats Only", kStatsOnly);
    DrawDevGroup("Game Speed");
    radio("Normal", kNormal);
    radio("Medium", kMedium);
    radio("Fast", kFast);
    radio("Very Fast", kVeryFast);
    DrawDevGroup("Match Alerts");
    radio("On", kAlertsOn);
    radio("Off", kAlertsOff);
    DrawDevGroup("Camera Mode");
    radio("Full Match##camera", kCameraFull);
    radio("Ball Camera", kBallCamera);
    if (ImGui::Button("Exit")) *open = false;
    ImGui::End();
}
