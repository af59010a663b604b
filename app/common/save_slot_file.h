#pragma once
// The slot file: a 396-byte record beside each save file ("QV09_3.SAV" has "QV09_3.svi") with what the slot
// screens show without loading the game (manager, club, date) and the player's options at the save, which a
// load restores.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class cGameCore;

// The player's options, program-wide and kept with each save slot: sound volume 0..10, live match speed
// 1..8 (the match runs at 2^(n-1) times normal speed), the player and event popups, and whether the user's
// own matches are played without him.
extern int32_t g_OptionSoundVolume;
extern int32_t g_OptionMatchSpeed;
extern int32_t g_OptionPlayerPopups;
extern int32_t g_OptionEventPopups;
extern int32_t g_OptionSkipUserMatches;

struct SaveSlotInfo
{
    static constexpr size_t kFileSize = 396;
    static constexpr size_t kTextSize = 128;
    static constexpr int32_t kMinSoundVolume = 0, kMaxSoundVolume = 10;
    static constexpr int32_t kMinMatchSpeed = 1, kMaxMatchSpeed = 8;

    // Bit 0 slot used; bits 1-8 sound volume; bit 28 player popups; bit 29 event popups.
    uint32_t optionBits = 0;
    // Bits 0-7 match speed; bit 8 skip user matches.
    uint32_t optionBits2 = 0;
    // Zero-terminated, zero after the terminator.
    char managerName[kTextSize] = {};
    char clubName[kTextSize] = {};
    char dateText[kTextSize] = {};
    uint32_t reserved = 0;

    // The options as program-wide values now, and back. Applying fits a volume or match speed outside its
    // range into it and answers what it fitted, in words (empty when nothing was).
    void TakeOptions();
    std::string ApplyOptions() const;
    // The current human manager's name, his club's name (interface text 154 without one) and the game date
    // (layout 0 in Russian, else layout 9). False without a current human manager.
    bool TakeGame(const cGameCore& core);
};

enum class SlotFileRead
{
    kOk,
    kMissing, // cannot be opened: the record is left as it was
    kShort,   // shorter than the record: read as far as it goes, the rest zero
};

// "QV09_3.SAV" -> "QV09_3.svi".
std::filesystem::path SaveSlotInfoPath(const std::filesystem::path& saveFile);
// The save file of a slot 0..19 in a folder: "QV09_%d.SAV".
std::filesystem::path SaveSlotFile(const std::filesystem::path& folder, int32_t slot);

SlotFileRead ReadSaveSlotInfo(const std::filesystem::path& file, SaveSlotInfo& info);
// Through a temporary file of its own beside it and a rename (platform::WholeFileWriter), so a failed write
// leaves the old file whole and a link is never written through. False on any failure, with the reason in
// why when given.
bool WriteSaveSlotInfo(const std::filesystem::path& file, const SaveSlotInfo& info, std::string* why = nullptr);

// The record's bytes, both ways through one field list.
void PackSaveSlotInfo(const SaveSlotInfo& info, uint8_t (&bytes)[SaveSlotInfo::kFileSize]);
void UnpackSaveSlotInfo(const uint8_t (&bytes)[SaveSlotInfo::kFileSize], SaveSlotInfo& info);
