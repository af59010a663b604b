#include "platform/path_resolver.h"

#include "support/scratch_folder.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::PathScope;
using platform::PathUse;
using platform::ResolvePath;

namespace
{

struct Case
{
    const char* path;
    PathUse use;
    const char* expected; // relative to the root; null when refused
    int error;            // errno when refused
};

class PathResolverTest : public ScratchFolderTest
{
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        MakeFile("Assets/Textures/Kits/k1.png", "k");
        MakeFile("Assets/STRING.SIN", "s");
        MakeFile("LIBRARY/PCWOR.R2", "w");
        MakeFile("data/x.txt", "x"); // a folder and a file that differ only in case
        MakeFile("Data", "not a folder");
        MakeFile("case.txt");
        MakeFile("CASE.txt");
        MakeFile("Save/readme");
    }

    void Check(const Case& c)
    {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        errno = 0;
        auto resolved = ResolvePath(c.path, c.use);
        if (c.expected)
        {
            ASSERT_TRUE(resolved.has_value()) << "errno " << errno;
            EXPECT_EQ(*resolved, Native(c.expected));
        }
        else
        {
            EXPECT_FALSE(resolved.has_value()) << *resolved;
            EXPECT_EQ(errno, c.error);
        }
    }
};

TEST_F(PathResolverTest, MapsWindowsPathsOntoTheDiskIgnoringCase)
{
    const Case cases[] = {
        {"Assets/Textures/Kits/k1.png", PathUse::Read, "Assets/Textures/Kits/k1.png", 0},
        {"assets\\textures\\kits\\K1.PNG", PathUse::Read, "Assets/Textures/Kits/k1.png", 0},
        {".\\ASSETS\\string.sin", PathUse::Read, "Assets/STRING.SIN", 0},
        {"C:\\Assets\\STRING.SIN", PathUse::Read, "Assets/STRING.SIN", 0},
        {"d:library\\pcwor.r2", PathUse::Read, "LIBRARY/PCWOR.R2", 0},
        {".\\LIBRARY\\\\PCWOR.R2", PathUse::Read, "LIBRARY/PCWOR.R2", 0},
        {"library/./pcwor.r2", PathUse::Read, "LIBRARY/PCWOR.R2", 0},
        {"ASSETS\\TEXTURES\\", PathUse::Read, "Assets/Textures", 0},
        // A folder segment only matches a folder, though a file of that name exists as written.
        {"Data\\X.TXT", PathUse::Read, "data/x.txt", 0},
        // An exact name wins over its case variants; otherwise the choice is the byte-wise smallest.
        {"case.txt", PathUse::Read, "case.txt", 0},
        {"CASE.txt", PathUse::Read, "CASE.txt", 0},
        {"Case.TXT", PathUse::Read, "CASE.txt", 0},
        {"missing.txt", PathUse::Read, nullptr, ENOENT},
        {"assets\\missing\\string.sin", PathUse::Read, nullptr, ENOENT},
        {"Assets\\STRING.SIN\\x", PathUse::Read, nullptr, ENOENT},
        {"", PathUse::Read, nullptr, EINVAL},
        {nullptr, PathUse::Read, nullptr, EINVAL},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(PathResolverTest, WritePathsResolveTheFolderAndKeepANewName)
{
    const Case cases[] = {
        {"ASSETS\\New.Bin", PathUse::Write, "Assets/New.Bin", 0},
        {"save\\QV09_1.SAV", PathUse::Write, "Save/QV09_1.SAV", 0},
        // An existing file is written under its own name, never beside it in another case.
        {"assets\\string.sin", PathUse::Write, "Assets/STRING.SIN", 0},
        {"top.bin", PathUse::Write, "top.bin", 0},
        {"nofolder\\new.bin", PathUse::Write, nullptr, ENOENT},
        {".\\", PathUse::Write, nullptr, EISDIR},
    };
    for (const Case& c : cases)
        Check(c);
}

// Folders are listed once and the listing kept (a folder changed in the last seconds is listed each time, so
// this one is made old); what is made in it afterwards must still be found.
TEST_F(PathResolverTest, WhatIsMadeInAListedFolderIsFoundAtOnce)
{
    MakeFile("Old/a.txt");
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, Native("Old").c_str(), times, 0), 0);
    Check({"OLD\\A.TXT", PathUse::Read, "Old/a.txt", 0});
    // Made outside the program under the name asked for.
    MakeFile("Old/b.txt");
    Check({"OLD\\b.txt", PathUse::Read, "Old/b.txt", 0});
    // Made by the program through a write path, then asked for in another case.
    Check({"OLD\\NEW.TXT", PathUse::Write, "Old/NEW.TXT", 0});
    MakeFile("Old/NEW.TXT");
    Check({"old\\new.txt", PathUse::Read, "Old/NEW.TXT", 0});
    Check({"old\\gone.txt", PathUse::Read, nullptr, ENOENT});
}

TEST_F(PathResolverTest, RefusesClimbingAndAbsolutePaths)
{
    MakeFile("inner/file.txt");
    for (PathUse use : {PathUse::Read, PathUse::Write})
    {
        const Case cases[] = {
            {"..\\secret.txt", use, nullptr, EACCES},
            {"../secret.txt", use, nullptr, EACCES},
            {"Assets\\..\\..\\secret.txt", use, nullptr, EACCES},
            {"inner\\..\\Assets\\STRING.SIN", use, nullptr, EACCES}, // stays inside, still refused
            {"\\etc\\passwd", use, nullptr, EACCES},
            {"/etc/passwd", use, nullptr, EACCES},
        };
        for (const Case& c : cases)
            Check(c);
    }
}

TEST_F(PathResolverTest, NativeScopeAcceptsAbsolutePathsButNeverClimbing)
{
    std::string absolute = m_root.string() + "/ASSETS/string.sin";
    auto resolved = ResolvePath(absolute.c_str(), PathUse::Read, PathScope::Native);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, Native("Assets/STRING.SIN"));

    std::string climbing = m_root.string() + "/Assets/../Assets/STRING.SIN";
    EXPECT_FALSE(ResolvePath(climbing.c_str(), PathUse::Read, PathScope::Native));
    // Relative paths still go under the root.
    EXPECT_EQ(ResolvePath("library\\pcwor.r2", PathUse::Read, PathScope::Native), Native("LIBRARY/PCWOR.R2"));
}

TEST_F(PathResolverTest, EmptyRootMeansTheCurrentFolder)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(m_root.c_str()), 0);
    platform::SetPathRoot("");
    auto read = ResolvePath(".\\assets\\String.Sin", PathUse::Read);
    auto write = ResolvePath("MEMGPH.BIN", PathUse::Write);
    auto root = ResolvePath(".\\", PathUse::Read);
    ASSERT_EQ(chdir(previous), 0);

    EXPECT_EQ(read, "Assets/STRING.SIN");
    EXPECT_EQ(write, "MEMGPH.BIN");
    EXPECT_EQ(root, ".");
}

TEST_F(PathResolverTest, RootIsKeptWithoutTrailingSeparators)
{
    platform::SetPathRoot(m_root.string() + "//");
    EXPECT_EQ(platform::GetPathRoot(), m_root.string());
    EXPECT_EQ(ResolvePath("assets\\string.sin", PathUse::Read), Native("Assets/STRING.SIN"));
}

} // namespace

namespace
{

TEST_F(PathResolverTest, TheSaveSegmentLeadsToTheUsersSaveFolderOnlyWhileOneIsSet)
{
    MakeFile("saves/QV09_2.SAV");
    const std::string game = std::string(platform::kSaveFolderSegment) + "\\qv09_2.sav";
    // Unset, the segment is an ordinary folder name under the root.
    EXPECT_FALSE(ResolvePath(game.c_str(), PathUse::Read).has_value());

    platform::SetSaveFolder(Native("saves") + "/");
    EXPECT_EQ(ResolvePath(game.c_str(), PathUse::Read), Native("saves/QV09_2.SAV"));
    EXPECT_EQ(ResolvePath((std::string(platform::kSaveFolderSegment) + "\\QV09_3.svi").c_str(), PathUse::Write),
              Native("saves/QV09_3.svi"));
    // Only as the first segment, and never a way out of the folder.
    EXPECT_EQ(ResolvePath("assets\\$SAVES\\x", PathUse::Read), std::nullopt);
    EXPECT_EQ(ResolvePath("$SAVES\\..\\Assets\\STRING.SIN", PathUse::Read), std::nullopt);
    EXPECT_EQ(ResolvePath("Assets\\STRING.SIN", PathUse::Read), Native("Assets/STRING.SIN"));
    platform::SetSaveFolder("");
    EXPECT_FALSE(ResolvePath(game.c_str(), PathUse::Read).has_value());
}

} // namespace
