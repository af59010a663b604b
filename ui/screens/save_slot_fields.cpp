#include "ui/screens/save_slot_fields.h"

#include "app/common/save_slot_file.h"
#include "game/world/game_texts.h"
#include "platform/path_resolver.h"
#include "ui/runtime/ui_callback_registry.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

int32_t g_SaveSlotIndex = 0;
std::filesystem::path g_SaveGamePath;

namespace
{
constexpr int32_t kSaveSlots = 26;
constexpr int32_t kCaptionText = 382;
constexpr int32_t kEmptySlotText = 327;

int32_t Caption(cUI_FieldRequest& request)
{
    request.SetText(GetInterfaceText(kCaptionText));
    return 1;
}

int32_t SlotSize(cUI_FieldRequest& request)
{
    request.SetText("0 KB");
    request.value = 0;
    return 1;
}

int32_t SlotSelector(cUI_FieldRequest& request)
{
    if (request.holder == nullptr && !request.resultRef.IsSet()) return kSaveSlotCount;
    const int32_t slot = request.optionIndex;
    if (slot < 0 || slot >= kSaveSlotCount) return 0;
    request.value = slot;
    std::snprintf(request.text, sizeof request.text, "%d", slot + 1);
    g_SaveSlotIndex = slot;
    g_SaveGamePath = SaveSlotFile("", slot);
    return 1;
}

enum class SlotText
{
    kClub,
    kManager,
    kDate,
};

// The selected slot's information file, read afresh on each call (a game path, like the save hooks'): a
// missing, unreadable or short file shows the empty-slot text, so no field shows bytes the file did not hold.
int32_t ShowSlotText(cUI_FieldRequest& request, SlotText which)
{
    const std::string name = SaveSlotInfoPath(SaveSlotFile("", g_SaveSlotIndex)).string();
    const std::optional<std::string> file = platform::ResolvePath(name.c_str(), platform::PathUse::Read);
    SaveSlotInfo info;
    if (!file || ReadSaveSlotInfo(*file, info) != SlotFileRead::kOk)
    {
        request.SetText(GetInterfaceText(kEmptySlotText));
        return 1;
    }
    const char* text = which == SlotText::kClub      ? info.clubName
                       : which == SlotText::kManager ? info.managerName
                                                     : info.dateText;
    // At most 127 characters, up to the text's own end.
    char bounded[SaveSlotInfo::kTextSize];
    std::memcpy(bounded, text, sizeof bounded - 1);
    bounded[sizeof bounded - 1] = 0;
    request.SetText(bounded);
    return 1;
}
int32_t SlotClub(cUI_FieldRequest& request)
{
    return ShowSlotText(request, SlotText::kClub);
}
int32_t SlotManager(cUI_FieldRequest& request)
{
    return ShowSlotText(request, SlotText::kManager);
}
int32_t SlotDate(cUI_FieldRequest& request)
{
    return ShowSlotText(request, SlotText::kDate);
}
} // namespace

void RegisterFields_SaveSlots(cUI_CallbackRegistry& registry)
{
    registry.Register(kSaveSlots, 353, Caption);
    registry.Register(kSaveSlots, 354, SlotSize);
    registry.Register(kSaveSlots, 355, SlotSelector);
    registry.Register(kSaveSlots, 356, SlotClub);
    registry.Register(kSaveSlots, 357, SlotManager);
    registry.Register(kSaveSlots, 358, SlotDate);
}
