#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/save_slot_file.h"
#include "game/world/game_texts.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
std::vector<uint8_t> FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

struct OptionsGuard
{
    int32_t saved[5] = {g_OptionSoundVolume, g_OptionMatchSpeed, g_OptionPlayerPopups, g_OptionEventPopups,
                        g_OptionSkipUserMatches};
    ~OptionsGuard()
    {
        g_OptionSoundVolume = saved[0];
        g_OptionMatchSpeed = saved[1];
        g_OptionPlayerPopups = saved[2];
        g_OptionEventPopups = saved[3];
        g_OptionSkipUserMatches = saved[4];
    }
};
} // namespace

// Slot 3 written byte for byte: the option words, a name cut to 127 characters with zeros after it, and the
// reserved word; read back it gives the same record and the same options.
TEST(SaveSlotFile, WritesTheRecordByteForByteAndReadsItBack)
{
    const OptionsGuard guard;
    const std::filesystem::path folder = FreshTestFolder();
    g_OptionSoundVolume = 7;
    g_OptionMatchSpeed = 5;
    g_OptionPlayerPopups = 0;
    g_OptionEventPopups = 1;
    g_OptionSkipUserMatches = 1;
    SaveSlotInfo info;
    info.TakeOptions();
    const std::string longName(200, 'N');
    std::strncpy(info.managerName, longName.c_str(), sizeof info.managerName);
    std::strcpy(info.clubName, "Dinamo");
    std::strcpy(info.dateText, "22/06/08");
    std::memset(info.dateText + 9, 'x', 20); // junk after the terminator never reaches the file

    const std::filesystem::path save = SaveSlotFile(folder, 3);
    EXPECT_EQ(save.filename(), "QV09_3.SAV");
    const std::filesystem::path file = SaveSlotInfoPath(save);
    EXPECT_EQ(file.filename(), "QV09_3.svi");
    ASSERT_TRUE(WriteSaveSlotInfo(file, info));

    const std::vector<uint8_t> bytes = FileBytes(file);
    ASSERT_EQ(bytes.size(), 396u);
    EXPECT_EQ(Word(bytes, 0), 1u | 7u << 1 | 1u << 29);
    EXPECT_EQ(Word(bytes, 4), 5u | 1u << 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), std::string(127, 'N'));
    EXPECT_EQ(bytes[8 + 127], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[136])), "Dinamo");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[264])), "22/06/08");
    for (size_t at = 264 + 8; at < 396; ++at) ASSERT_EQ(bytes[at], 0) << "byte " << at;

    g_OptionSoundVolume = g_OptionMatchSpeed = g_OptionEventPopups = g_OptionSkipUserMatches = 0;
    g_OptionPlayerPopups = 1;
    SaveSlotInfo read;
    ASSERT_EQ(ReadSaveSlotInfo(file, read), SlotFileRead::kOk);
    read.ApplyOptions();
    EXPECT_EQ(g_OptionSoundVolume, 7);
    EXPECT_EQ(g_OptionMatchSpeed, 5);
    EXPECT_EQ(g_OptionPlayerPopups, 0);
    EXPECT_EQ(g_OptionEventPopups, 1);
    EXPECT_EQ(g_OptionSkipUserMatches, 1);
    EXPECT_EQ(std::string(read.managerName), std::string(127, 'N'));
    EXPECT_EQ(std::string(read.dateText), "22/06/08");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

// A missing file leaves the record alone; a short one is read as far as it goes and the rest is zero,
// strings terminated.
TEST(SaveSlotFile, MissingAndShortFiles)
{
    const std::filesystem::path folder = FreshTestFolder();
    SaveSlotInfo info;
    info.optionBits = 0x1234;
    EXPECT_EQ(ReadSaveSlotInfo(folder / "QV09_9.svi", info), SlotFileRead::kMissing);
    EXPECT_EQ(info.optionBits, 0x1234u);

    std::vector<char> partial(140, 'A');
    partial[0] = 3;
    partial[1] = partial[2] = partial[3] = 0;
    std::ofstream(folder / "short.svi", std::ios::binary).write(partial.data(), partial.size());
    SaveSlotInfo read;
    EXPECT_EQ(ReadSaveSlotInfo(folder / "short.svi", read), SlotFileRead::kShort);
    EXPECT_EQ(read.optionBits, 3u);
    EXPECT_EQ(std::strlen(read.managerName), 127u);
    EXPECT_EQ(std::string(read.clubName), "AAAA");
    EXPECT_EQ(read.dateText[0], 0);
    EXPECT_EQ(read.reserved, 0u);
}

// A write that cannot replace the file leaves what was there.
TEST(SaveSlotFile, AFailedWriteKeepsTheOldFile)
{
    const std::filesystem::path folder = FreshTestFolder();
    const std::filesystem::path file = folder / "QV09_1.svi";
    SaveSlotInfo info;
    std::strcpy(info.clubName, "Old");
    ASSERT_TRUE(WriteSaveSlotInfo(file, info));
    std::filesystem::create_directory(file.string() + ".tmp"); // the temporary cannot be made
    std::strcpy(info.clubName, "New");
    std::string why;
    EXPECT_FALSE(WriteSaveSlotInfo(file, info, &why));
    EXPECT_FALSE(why.empty());
    SaveSlotInfo read;
    ASSERT_EQ(ReadSaveSlotInfo(file, read), SlotFileRead::kOk);
    EXPECT_STREQ(read.clubName, "Old");
}

// The game's part of the record: the human manager, his club, or the no-club text, and the date in the
// game language's layout.
TEST(SaveSlotFile, TakesTheManagerClubAndDate)
{
    TestGame game;
    SaveSlotInfo info;
    EXPECT_FALSE(info.TakeGame(game.Core())) << "no human manager yet";
    ASSERT_EQ(game.JoinAsManager(1), 0);
    ASSERT_TRUE(info.TakeGame(game.Core()));
    EXPECT_STREQ(info.managerName, "Alex Morrow");
    EXPECT_STREQ(info.clubName, game.Core().clubs.Get(1)->GetName());
    char expected[128] = {};
    cGameClock::FormatDate(expected, sizeof expected, 9, game.Core().clock.GetTime());
    EXPECT_STREQ(info.dateText, expected);

    game.Core().options.language = 6;
    ASSERT_TRUE(info.TakeGame(game.Core()));
    // Layout 0 is "%02d/%02d/%02d" of day, month and the whole year.
    EXPECT_STREQ(info.dateText, "22/06/2008");

    game.Core().users.GetCurrentUser()->SetClub(RecordRef());
    ASSERT_TRUE(info.TakeGame(game.Core()));
    EXPECT_STREQ(info.clubName, GetInterfaceText(154));
}
