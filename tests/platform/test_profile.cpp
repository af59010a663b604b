#include "platform/profile.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

std::string Fresh(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / name;
    std::filesystem::remove_all(folder);
    return (folder / "tolvane" / "settings.ini").string();
}

TEST(Profile, RoundTripsSectionsAndKeysThroughAFreshFolder)
{
    const std::string path = Fresh("profile_round_trip");
    platform::Profile out;
    out.SetInt("Frame", "Status", 3);
    out.SetInt("Frame", "Left", -20);
    out.SetString("Recent File List", "File1", "  saves/one.sav\n");
    ASSERT_TRUE(out.Save(path));

    platform::Profile in;
    ASSERT_TRUE(in.Load(path));
    EXPECT_EQ(in.GetInt("Frame", "Status", -1), 3);
    EXPECT_EQ(in.GetInt("Frame", "Left", 0), -20);
    EXPECT_EQ(in.GetString("Recent File List", "File1", ""), "saves/one.sav");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(Profile, MissingFilesKeysAndBadNumbersGiveTheDefault)
{
    const std::string path = Fresh("profile_defaults");
    platform::Profile profile;
    EXPECT_TRUE(profile.Load(path)); // no file yet: an empty profile
    EXPECT_EQ(profile.GetInt("Frame", "Top", -1), -1);

    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "; a comment\nstray=1\n[Frame]\nTop=12x\nBottom = 400 \nnoequals\n[Empty]\n";
    ASSERT_TRUE(profile.Load(path));
    EXPECT_EQ(profile.GetInt("Frame", "Top", -1), -1);      // not a number
    EXPECT_EQ(profile.GetInt("Frame", "Bottom", -1), 400);  // blanks around the value
    EXPECT_FALSE(profile.Has("", "stray"));                 // a key before any section is ignored
    EXPECT_EQ(profile.GetInt("Frame", "Right", 7), 7);
    // The lines it could not take are named once, and never written back.
    EXPECT_EQ(profile.GetIgnoredLines(), path + ": 2 lines ignored, the first at line 2 (\"stray=1\")");
    ASSERT_TRUE(profile.Save(path));
    ASSERT_TRUE(profile.Load(path));
    EXPECT_EQ(profile.GetIgnoredLines(), "");

    // A line's control characters reach the warning escaped, never raw to the terminal.
    std::ofstream(path) << "\x1b[2J\x1b]0;title\x07=\n[Frame]\nTop=1\n";
    ASSERT_TRUE(profile.Load(path));
    EXPECT_EQ(profile.GetIgnoredLines(),
              path + ": 1 line ignored, the first at line 1 (\"\\x1B[2J\\x1B]0;title\\x07=\")");
}

// A settings file that is a FIFO or a device is refused in words and left as it was.
TEST(Profile, SavingOverAFifoOrDeviceIsRefused)
{
    const std::string path = Fresh("profile_fifo");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    platform::Profile profile;
    profile.SetInt("Frame", "Top", 1);
    std::string why;
    EXPECT_FALSE(profile.Save(path, &why));
    EXPECT_EQ(why, "refused to write " + path + ": is a pipe, not a file");
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    std::filesystem::remove(path);
}

// A name the file would read back as a section, a comment or another key is refused; what is stored reads back
// as itself.
TEST(Profile, NamesThatWouldNotReadBackAreRefused)
{
    const std::string path = Fresh("profile_names");
    struct Case
    {
        const char* section;
        const char* key;
        bool stored;
    };
    const Case cases[] = {
        {"S", "[x", false}, {"S", ";x", false},   {"S", "#x", false},    {"S", "a=b", false},
        {"S", " \n", false}, {"", "k", false},     {"S", "x[y]", true},   {"S", "k;#", true},
        {"a]b", "k", true}, {"[T]", "k", true},  {"S", " key ", true},
    };
    platform::Profile out;
    for (const Case& c : cases)
    {
        EXPECT_EQ(out.SetString(c.section, c.key, "y]"), c.stored) << c.section << "/" << c.key;
        EXPECT_EQ(out.SetInt(c.section, c.key, 5), c.stored) << c.section << "/" << c.key;
    }
    ASSERT_TRUE(out.Save(path));
    platform::Profile in;
    ASSERT_TRUE(in.Load(path));
    EXPECT_EQ(in.GetIgnoredLines(), "");
    EXPECT_EQ(in.GetInt("S", "x[y]", 0), 5);
    EXPECT_EQ(in.GetInt("S", "k;#", 0), 5);
    EXPECT_EQ(in.GetInt("a]b", "k", 0), 5);
    EXPECT_EQ(in.GetInt("[T]", "k", 0), 5);
    EXPECT_EQ(in.GetInt("S", "key", 0), 5);
    EXPECT_FALSE(in.Has("S", "[x"));
    EXPECT_FALSE(in.Has("x=y]", "k"));
}

TEST(Profile, FollowsTheConfigFolderOfTheUser)
{
    {
        const ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(platform::DefaultProfilePath(), "/cfg/tolvane/settings.ini");
    }
    const ScopedEnv config("XDG_CONFIG_HOME", "relative"); // not absolute: ignored, as the base directory rules say
    const ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(platform::DefaultProfilePath(), "/home/someone/.config/tolvane/settings.ini");
    const ScopedEnv relativeData("XDG_DATA_HOME", "data");
    EXPECT_EQ(platform::DefaultDataPath("Log.txt"), "/home/someone/.local/share/tolvane/Log.txt");
    const ScopedEnv data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(platform::DefaultSaveFolder(), "/data/tolvane/saves");
    EXPECT_EQ(platform::DefaultDataPath("Log.txt"), "/data/tolvane/Log.txt");
}

} // namespace
