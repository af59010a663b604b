#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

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
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Options beyond their ranges (the file is outside input) are fitted into them and the fitting said in words.
TEST(SaveSlotFile, OptionsOutsideTheirRangesAreFitted)
{
    const struct
    {
        uint32_t volume, speed;
        int32_t usedVolume, usedSpeed;
        const char* words;
    } cases[] = {
        {7, 5, 7, 5, ""},
        {255, 255, 10, 8,
         "the sound volume 255 is outside 0..10, 10 is used; the match speed 255 is outside 1..8, 8 is used"},
        {0, 0, 0, 1, "the match speed 0 is outside 1..8, 1 is used"},
        {11, 9, 10, 8, "the sound volume 11 is outside 0..10, 10 is used; the match speed 9 is outside 1..8, 8 is used"},
    };
    for (const auto& c : cases)
    {
        SaveSlotInfo info;
        info.optionBits = 1u | c.volume << 1;
        info.optionBits2 = c.speed;
        EXPECT_EQ(info.ApplyOptions(), c.words) << c.volume << " " << c.speed;
        EXPECT_EQ(g_OptionSoundVolume, c.usedVolume);
        EXPECT_EQ(g_OptionMatchSpeed, c.usedSpeed);
    }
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

// Links planted at the slot file's old temporary name and at the slot file: the file is written beside the
// first, the second is refused in words, and what either points to is never touched. A FIFO in the slot
// file's place reads as no slot file, at once.
TEST(SaveSlotFile, PlantedLinksAreNeverWrittenThrough)
{
    const std::filesystem::path folder = FreshTestFolder();
    const std::filesystem::path file = folder / "QV09_1.svi";
    const std::filesystem::path victim = folder / "victim";
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, file.string() + ".tmp");
    SaveSlotInfo info;
    std::strcpy(info.clubName, "Beside");
    std::string why;
    ASSERT_TRUE(WriteSaveSlotInfo(file, info, &why)) << why;
    SaveSlotInfo read;
    ASSERT_EQ(ReadSaveSlotInfo(file, read), SlotFileRead::kOk);
    EXPECT_STREQ(read.clubName, "Beside");

    std::filesystem::remove(file);
    std::filesystem::create_symlink(victim, file);
    EXPECT_FALSE(WriteSaveSlotInfo(file, info, &why));
    EXPECT_EQ(why, "refused to write " + file.string() + ": is a symbolic link, which is never followed here");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");

    const std::filesystem::path fifo = folder / "QV09_2.svi";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadSaveSlotInfo(fifo, read), SlotFileRead::kMissing);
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
