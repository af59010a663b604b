#include "ui/screens/save_slot_fields.h"

#include "app/common/save_slot_file.h"
#include "game/world/game_texts.h"
#include "engine/core/core_string.h"
#include "platform/path_resolver.h"
#include "ui/runtime/ui_callback_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

int32_t g_SaveSlotIndex = 0;
std::filesystem::path g_SaveGamePath;
SaveOutcome g_SaveOutcome;

std::string ReasonLine(const std::string& reason, int32_t line, int32_t lines, size_t width)
{
    size_t at = 0;
    for (int32_t n = 0; at < reason.size(); ++n)
    {
        while (at < reason.size() && reason[at] == ' ')
            ++at;
        size_t end = std::min(reason.size(), at + width);
        if (end < reason.size())
        {
            // Broken at the last blank that fits; a word longer than the line is cut.
            const size_t blank = reason.rfind(' ', end);
            if (blank != std::string::npos && blank > at) end = blank;
        }
        if (n == line)
        {
            if (n + 1 < lines || end >= reason.size()) return reason.substr(at, end - at);
            // The last line shown, with more to come.
            const std::string kept = reason.substr(at, std::min(end - at, width > 3 ? width - 3 : 0));
            return kept + "...";
        }
        at = end;
    }
    return {};
}

std::filesystem::path SaveSlotGamePath(int32_t slot)
{
    // The user's save folder when the program has one, else the content root as it always was.
    const bool ownFolder = !platform::GetSaveFolder().empty();
    return SaveSlotFile(ownFolder ? std::filesystem::path(platform::kSaveFolderSegment) : std::filesystem::path(),
                        slot);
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
    // A page shown again after a failed save or load keeps the user's choice.
    if (request.holder == nullptr && !request.resultRef.IsSet())
    {
        request.optionIndex = g_SaveOutcome.keepSlot ? g_SaveSlotIndex : 0;
        return kSaveSlotCount;
    }
    const int32_t slot = request.optionIndex;
    if (slot < 0 || slot >= kSaveSlotCount) return 0;
    request.value = slot;
    std::snprintf(request.text, sizeof request.text, "%d", slot + 1);
    g_SaveSlotIndex = slot;
    g_SaveGamePath = SaveSlotGamePath(slot);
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
    const std::string name = SaveSlotInfoPath(SaveSlotGamePath(g_SaveSlotIndex)).string();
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
// The reason's lines: a panel of three lines about 56 characters wide in the small font.
constexpr int32_t kReasonLines = 3;
constexpr size_t kReasonWidth = 56;

template <int32_t Line> int32_t OutcomeReason(cUI_FieldRequest& request)
{
    request.SetText(ReasonLine(g_SaveOutcome.reason, Line, kReasonLines, kReasonWidth).c_str());
    return 1;
}

int32_t OutcomeSlot(cUI_FieldRequest& request)
{
    std::snprintf(request.text, sizeof request.text, "%d", static_cast<int>(g_SaveOutcome.slot));
    request.value = g_SaveOutcome.slot;
    return 1;
}

int32_t OutcomeDate(cUI_FieldRequest& request)
{
    request.SetText(g_SaveOutcome.date.c_str());
    return 1;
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
    registry.Register(kSaveSlots, 817, OutcomeSlot);
    registry.Register(kSaveSlots, 818, OutcomeDate);
    registry.Register(kSaveSlots, 819, OutcomeReason<0>);
    registry.Register(kSaveSlots, 820, OutcomeReason<1>);
    registry.Register(kSaveSlots, 821, OutcomeReason<2>);
}
