/*
 * Shows the developer switches as check boxes in a modal popup and flips them by name. GetCoreFlag
 * and FlipCoreFlag handle "Skip User Matches" as a bit in g_DebugSwitches and pass other words to
 * the developer switch functions. Draw runs once a frame and lets a click through only while it
 * holds the game step lock.
 */
#include "app/shell/core_flags_dialog.h"

#include <imgui.h>

#include <cstring>
#include <mutex>

#include "game/world/debug_switches.h"
#include "game/world/game_core.h"

// The words are lookup keys as well as labels, so changing one changes which switch is found.
// Boxes of one group must stay next to each other, since Draw prints a heading whenever the group
// changes.
const CoreFlagBox kCoreFlagBoxes[14] = {
    {"Logic", "User Sackings"},
    {"Logic", "Club Always Accept Manager"},
    {"Logic", "Skip User Matches"},
    {"Reports", "Scout Reports"},
    {"Reports", "Coach Reports"},
    {"Reports", "Injury Reports"},
    {"Reports", "Account Reports"},
    {"Reports", "Ban Reports"},
    {"Transfers", "User Transfer Offers"},
    {"Transfers", "Background Transfers"},
    {"Transfers", "Players Always Accept Offers"},
    {"Meetings", "Appointments"},
    {"Meetings", "Filters"},
    {nullptr, "Run Forever"},
};

namespace
{
constexpr const char* kSkipUserMatches = "Skip User Matches";
}

bool GetCoreFlag(const char* word, bool& on)
{
    if (word != nullptr && std::strcmp(word, kSkipUserMatches) == 0)
    {
        on = (g_DebugSwitches.bits & kDebugBitSkipUserMatches) != 0;
        return true;
    }
    return GetDeveloperSwitch(word, on);
}

bool FlipCoreFlag(const char* word)
{
    if (word != nullptr && std::strcmp(word, kSkipUserMatches) == 0)
    {
        g_DebugSwitches.bits ^= kDebugBitSkipUserMatches;
        return true;
    }
    bool on = false;
    return GetDeveloperSwitch(word, on) && SetDeveloperSwitch(word, !on);
}

void cDlg_DebugFlags::Draw()
{
    // OpenPopup is called once for each opening, not on every frame, and its text must match the
    // one given to BeginPopupModal.
    if (m_open && !m_popupOpened)
    {
        ImGui::OpenPopup("Set Core Flags###coreflags");
        m_popupOpened = true;
    }
    if (!ImGui::BeginPopupModal("Set Core Flags###coreflags", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        m_open = m_popupOpened = false;
        return;
    }
    // Tries the lock without waiting, so a running game step greys the boxes instead of stalling
    // the frame. The lock is held until Draw returns, which covers the flips below.
    std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock);
    ImGui::BeginDisabled(!stepLock.owns_lock());
    const char* group = "";
    for (const CoreFlagBox& box : kCoreFlagBoxes)
    {
        bool on = false;
        // A box whose switch has no owner in this game is left out.
        if (!GetCoreFlag(box.word, on)) continue;
        // The null tests come before strcmp, which must not be given a null group.
        if (box.group != group && (box.group == nullptr || group == nullptr || std::strcmp(box.group, group) != 0))
        {
            ImGui::Separator();
            if (box.group != nullptr) ImGui::TextUnformatted(box.group);
            group = box.group;
        }
        // Checkbox changes only the local copy; FlipCoreFlag changes the switch itself.
        if (ImGui::Checkbox(box.word, &on) && stepLock.owns_lock()) FlipCoreFlag(box.word);
    }
    ImGui::EndDisabled();
    ImGui::Separator();
    if (ImGui::Button("OK", ImVec2(120.0f, 0.0f)))
    {
        ImGui::CloseCurrentPopup();
        m_open = m_popupOpened = false;
    }
    ImGui::EndPopup();
}
