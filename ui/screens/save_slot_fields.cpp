#include "ui/screens/save_slot_fields.h"

#include "game/world/game_texts.h"
#include "ui/runtime/ui_callback_registry.h"

#include <cstdio>

int32_t g_SaveSlotIndex = 0;
std::filesystem::path g_SaveGamePath;

void SaveSlotGameFileName(int32_t slot, char* buffer, size_t size)
{
    if (buffer != nullptr && size > 0) std::snprintf(buffer, size, "QV09_%d.SAV", slot);
}

void SaveSlotInfoFileName(int32_t slot, char* buffer, size_t size)
{
    if (buffer != nullptr && size > 0) std::snprintf(buffer, size, "QV09_%d.svi", slot);
}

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
    char name[32];
    SaveSlotGameFileName(slot, name, sizeof name);
    g_SaveGamePath = name;
    return 1;
}

// Not built yet: the slot information file's texts (its reader comes with the save hook's slot record);
// every slot shows the empty-slot text.
int32_t SlotText(cUI_FieldRequest& request)
{
    request.SetText(GetInterfaceText(kEmptySlotText));
    return 1;
}
} // namespace

void RegisterFields_SaveSlots(cUI_CallbackRegistry& registry)
{
    registry.Register(kSaveSlots, 353, Caption);
    registry.Register(kSaveSlots, 354, SlotSize);
    registry.Register(kSaveSlots, 355, SlotSelector);
    registry.Register(kSaveSlots, 356, SlotText);
    registry.Register(kSaveSlots, 357, SlotText);
    registry.Register(kSaveSlots, 358, SlotText);
}
