// The loaders of what the interface reads that need no running interface: the settings file, the slot
// description files and the input scripts.
#include <cstring>
#include <string>
#include <vector>

#include "app/common/save_slot_file.h"
#include "app/view/input_script.h"
#include "harness/fuzz_support.h"
#include "platform/profile.h"

namespace fuzz
{

void FeedSettings(const uint8_t* data, size_t size)
{
    const std::string path = WriteScratchFile("settings/settings.ini", data, size);
    platform::Profile profile;
    if (!profile.Load(path)) return;
    // What was read must write back and read again as the same values.
    profile.SetString("Fuzz", "Key", profile.GetString("Frame", "Status", "none"));
    (void)profile.GetInt("Frame", "Top", 0);
    if (!profile.Save(path)) return;
    platform::Profile again;
    if (!again.Load(path) || again.GetString("Fuzz", "Key", "") != profile.GetString("Fuzz", "Key", ""))
        __builtin_trap();
}

void FeedSlotFile(const uint8_t* data, size_t size)
{
    const std::string path = WriteScratchFile("slots/QV09_1.svi", data, size);
    SaveSlotInfo info;
    if (ReadSaveSlotInfo(path, info) == SlotFileRead::kMissing) return;
    // The texts are terminated within their fields, whatever the file held.
    if (strnlen(info.managerName, sizeof info.managerName) == sizeof info.managerName ||
        strnlen(info.clubName, sizeof info.clubName) == sizeof info.clubName ||
        strnlen(info.dateText, sizeof info.dateText) == sizeof info.dateText)
        __builtin_trap();
    info.ApplyOptions();
}

void FeedInputScript(const uint8_t* data, size_t size)
{
    std::vector<input_script::sScriptLine> lines;
    std::string error;
    input_script::ParseScript(std::string(reinterpret_cast<const char*>(data), size), lines, error);
}

} // namespace fuzz
