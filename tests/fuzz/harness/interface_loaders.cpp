// The loaders of what the interface reads that need no running interface: the settings file, the slot
// description files and the input scripts.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/common/save_slot_file.h"
#include "app/view/input_script.h"
#include "harness/fuzz_support.h"
#include "platform/profile.h"

namespace fuzz
{
namespace
{
std::string ReadScratchFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

void FeedSettings(const uint8_t* data, size_t size)
{
    const std::string path = WriteScratchFile("settings/settings.ini", data, size);
    platform::Profile profile;
    if (!profile.Load(path)) return;
    // The input's first line also names a key of its own, with itself as the value: a name the file cannot
    // hold must be refused, or the file below reads back as other sections.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = text.substr(0, text.find('\n'));
    profile.SetString("Fuzz", name, name);
    profile.SetString("Fuzz", "Key", profile.GetString("Frame", "Status", "none"));
    (void)profile.GetInt("Frame", "Top", 0);
    if (!profile.Save(path)) return;
    const std::string written = ReadScratchFile(path);
    // What was written reads back as the same values and writes the same file again.
    platform::Profile again;
    if (!again.Load(path) || again.GetString("Fuzz", "Key", "") != profile.GetString("Fuzz", "Key", "") ||
        !again.GetIgnoredLines().empty() || !again.Save(path) || ReadScratchFile(path) != written)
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
