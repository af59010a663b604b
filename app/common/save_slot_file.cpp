/*
 * Moves a game's summary and the player's options between the running program, a SaveSlotInfo and
 * its fixed-size record on disk. On a save, TakeGame and TakeOptions fill the struct, and
 * WriteSaveSlotInfo packs it into bytes and writes them. On a load, ReadSaveSlotInfo unpacks the
 * bytes, and ApplyOptions then puts the options into the program-wide values. Packing and
 * unpacking share one template, so the two directions cannot disagree on an offset.
 */
#include "app/common/save_slot_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/clubs/club.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/game_texts.h"
#include "game/world/save_record.h"
#include "platform/file_replace.h"
#include "platform/posix_file.h"

// Starting values, in force until ApplyOptions replaces them. The last three are flags: any
// non-zero value is saved as on and comes back as 1.
int32_t g_OptionSoundVolume = 1;
int32_t g_OptionMatchSpeed = 1;
int32_t g_OptionPlayerPopups = 1;
int32_t g_OptionEventPopups = 1;
int32_t g_OptionSkipUserMatches = 0;

namespace
{
constexpr int32_t kNoClubText = 154;
constexpr int32_t kLanguageRussian = 6;
// Date layouts of cGameClock::FormatDate: "dd/mm/yy", and "Weekday 5th Month 2008".
constexpr int32_t kDateLayoutShort = 0;
constexpr int32_t kDateLayoutLong = 9;

void SetText(char (&field)[SaveSlotInfo::kTextSize], const char* text)
{
    // Clearing first removes the tail of a longer earlier text; copying at most 127 characters
    // keeps the last byte zero. A null text leaves the field empty.
    std::memset(field, 0, sizeof field);
    if (text) std::strncpy(field, text, sizeof field - 1);
}

void Field(cRecordWriter& io, size_t at, const uint32_t& word) { io.U32(at, word); }
void Field(cRecordReader& io, size_t at, uint32_t& word) { word = io.U32(at); }
void Field(cRecordWriter& io, size_t at, const char (&text)[SaveSlotInfo::kTextSize])
{
    // Whatever the record holds after the terminator, the file has zeros there.
    char clean[SaveSlotInfo::kTextSize] = {};
    std::memcpy(clean, text, strnlen(text, sizeof clean - 1));
    io.Bytes(at, clean, sizeof clean);
}
void Field(cRecordReader& io, size_t at, char (&text)[SaveSlotInfo::kTextSize])
{
    // A file may fill all 128 bytes without a terminator, so the last one is forced to zero before
    // the text is used as a string.
    io.Bytes(at, text, sizeof text);
    text[sizeof text - 1] = 0;
}

// The record's one field list, for reading and writing alike.
template <class Io, class Info>
void TransferSaveSlotInfo(Io& io, Info& info)
{
    // Offsets are part of the file format: two words of 4 bytes, three texts of 128 and a last
    // word at 392 make 396. Changing a field's size or place makes existing slot files unreadable.
    Field(io, 0, info.optionBits);
    Field(io, 4, info.optionBits2);
    Field(io, 8, info.managerName);
    Field(io, 136, info.clubName);
    Field(io, 264, info.dateText);
    Field(io, 392, info.reserved);
}
} // namespace

void PackSaveSlotInfo(const SaveSlotInfo& info, uint8_t (&bytes)[SaveSlotInfo::kFileSize])
{
    // WriteSaveSlotInfo passes an uninitialised buffer, so it is cleared before the fields go in.
    std::memset(bytes, 0, sizeof bytes);
    cRecordWriter writer(bytes, sizeof bytes);
    TransferSaveSlotInfo(writer, info);
}

void UnpackSaveSlotInfo(const uint8_t (&bytes)[SaveSlotInfo::kFileSize], SaveSlotInfo& info)
{
    cRecordReader reader(bytes, sizeof bytes);
    TransferSaveSlotInfo(reader, info);
}

void SaveSlotInfo::TakeOptions()
{
    // Volume 7 with both popups on gives 1 + 14 + bits 28 and 29, that is 0x3000000F. The mask
    // keeps an odd volume from spilling into the higher bits.
    optionBits = 1u | (static_cast<uint32_t>(g_OptionSoundVolume) & 0xFFu) << 1 |
                 (g_OptionPlayerPopups != 0 ? 1u << 28 : 0u) | (g_OptionEventPopups != 0 ? 1u << 29 : 0u);
    optionBits2 = (static_cast<uint32_t>(g_OptionMatchSpeed) & 0xFFu) | (g_OptionSkipUserMatches != 0 ? 1u << 8 : 0u);
}

std::string SaveSlotInfo::ApplyOptions() const
{
    // The file is outside input: a value beyond its range is fitted to it (the live match multiplies its step
    // by the speed, the mixer takes the volume as tenths), and the fitting said in words.
    std::string fitted;
    // A volume byte of 200 becomes 10 and adds "the sound volume 200 is outside 0..10, 10 is
    // used"; a second fitting is joined on with "; ".
    const auto fit = [&fitted](const char* what, int32_t value, int32_t least, int32_t most)
    {
        const int32_t used = std::clamp(value, least, most);
        if (used != value)
            fitted += std::string(fitted.empty() ? "" : "; ") + "the " + what + " " + std::to_string(value) +
                      " is outside " + std::to_string(least) + ".." + std::to_string(most) + ", " +
                      std::to_string(used) + " is used";
        return used;
    };
    g_OptionPlayerPopups = (optionBits >> 28) & 1;
    g_OptionEventPopups = (optionBits >> 29) & 1;
    g_OptionSoundVolume = fit("sound volume", static_cast<int32_t>((optionBits >> 1) & 0xFF), kMinSoundVolume,
                              kMaxSoundVolume);
    g_OptionMatchSpeed =
        fit("match speed", static_cast<int32_t>(optionBits2 & 0xFF), kMinMatchSpeed, kMaxMatchSpeed);
    g_OptionSkipUserMatches = (optionBits2 >> 8) & 1;
    return fitted;
}

bool SaveSlotInfo::TakeGame(const cGameCore& core)
{
    const cUserManager* user = core.users.GetCurrentUser();
    // Leaves before any field is touched, so the record keeps its former content.
    if (!user) return false;
    SetText(managerName, user->FormatFullName().c_str());
    const RecordRef club = core.users.GetCurrentClubRef();
    // The index is looked up among the clubs only when the reference is of the club kind;
    // otherwise, or when no club is found, the fallback text is shown.
    const cClub* record = club.IsOfKind(kKindClub) ? core.clubs.Get(club.index) : nullptr;
    SetText(clubName, record ? record->GetName() : GetInterfaceText(kNoClubText));
    std::memset(dateText, 0, sizeof dateText);
    const int32_t layout = GetGameLanguage() == kLanguageRussian ? kDateLayoutShort : kDateLayoutLong;
    cGameClock::FormatDate(dateText, sizeof dateText, layout, core.clock.GetTime());
    dateText[sizeof dateText - 1] = 0;
    return true;
}

std::filesystem::path SaveSlotInfoPath(const std::filesystem::path& saveFile)
{
    std::filesystem::path info = saveFile;
    // replace_extension puts in the missing dot itself and changes only the copy.
    return info.replace_extension("svi");
}

std::filesystem::path SaveSlotFile(const std::filesystem::path& folder, int32_t slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "QV09_%d.SAV", slot);
    return folder / name;
}

SlotFileRead ReadSaveSlotInfo(const std::filesystem::path& file, SaveSlotInfo& info)
{
    // Anything but a regular file (a FIFO, a device, a folder) counts as no slot file.
    const int fd = platform::OpenRegularForReading(file.string());
    if (fd < 0) return SlotFileRead::kMissing;
    // Zeroed so that a short file reads as zeros past its end: 100 bytes give both option words
    // and the first 92 characters of the manager's name.
    uint8_t bytes[SaveSlotInfo::kFileSize] = {};
    const int64_t got = platform::ReadFile(fd, bytes, sizeof bytes);
    platform::CloseFile(fd);
    if (got < 0) return SlotFileRead::kMissing;
    // Reached for a short or empty file too, so info is overwritten on kShort as well as on kOk.
    // Bytes beyond the record's size are not looked at.
    UnpackSaveSlotInfo(bytes, info);
    return got == static_cast<int64_t>(sizeof bytes) ? SlotFileRead::kOk : SlotFileRead::kShort;
}

bool WriteSaveSlotInfo(const std::filesystem::path& file, const SaveSlotInfo& info, std::string* why)
{
    uint8_t bytes[SaveSlotInfo::kFileSize];
    PackSaveSlotInfo(info, bytes);
    std::string failure;
    // The length is passed explicitly because the record contains zero bytes.
    if (platform::WriteWholeFile(file.string(), {reinterpret_cast<const char*>(bytes), sizeof bytes}, failure))
        return true;
    if (why) *why = failure;
    return false;
}
