#include "platform/file_replace.h"
#include "platform/posix_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

fs::path Folder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(TOLVANE_TEST_DATA_DIR) / "file_replace" / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Temporaries(const fs::path& folder, const std::string& target)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (platform::IsWriterTemporaryOf(entry.path().filename().string(), target))
            found.push_back(entry.path().filename().string());
    return found;
}

// Writes content in two halves, pausing between them and before the commit, so two such writers overlap.
bool SlowWrite(const std::string& target, const std::string& content, int pauseMicroseconds)
{
    platform::WholeFileWriter writer;
    std::string failure;
    if (!writer.Begin(target, failure)) return false;
    const size_t half = content.size() / 2;
    if (std::fwrite(content.data(), 1, half, writer.Stream()) != half) return false;
    std::fflush(writer.Stream());
    ::usleep(static_cast<useconds_t>(pauseMicroseconds));
    if (std::fwrite(content.data() + half, 1, content.size() - half, writer.Stream()) != content.size() - half)
        return false;
    ::usleep(static_cast<useconds_t>(pauseMicroseconds));
    return writer.Commit(failure);
}
} // namespace

// Two processes replacing one file at once, one slowed at its write and the other at its commit in turn: the
// file is always one writer's whole content, each writer's report of success is true, and no temporary stays.
TEST(WholeFileWriter, TwoProcessesWritingOneFileLeaveOneWholeFileAndTrueReports)
{
    const fs::path folder = Folder();
    const std::string target = (folder / "same.sav").string();
    const std::string contents[2] = {std::string(200000, 'a') + "end of a", std::string(150000, 'b') + "end of b"};
    for (int round = 0; round < 20; ++round)
    {
        pid_t children[2];
        for (int who = 0; who < 2; ++who)
        {
            children[who] = ::fork();
            ASSERT_GE(children[who], 0);
            if (children[who] == 0)
            {
                const int pause = (who + round) % 2 == 0 ? 3000 : 200;
                ::_exit(SlowWrite(target, contents[who], pause) ? 0 : 1);
            }
        }
        for (pid_t child : children)
        {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const std::string now = Read(target);
        EXPECT_TRUE(now == contents[0] || now == contents[1]) << "round " << round << ": " << now.size() << " bytes";
        EXPECT_TRUE(Temporaries(folder, "same.sav").empty()) << "round " << round;
    }
}

// A link at the target is refused and what it points to kept; a link or a folder named like a temporary is
// neither followed nor removed, and the write goes on beside it.
TEST(WholeFileWriter, LinksAreNeverWrittenThrough)
{
    const fs::path folder = Folder();
    const fs::path victim = folder / "victim";
    std::ofstream(victim) << "keep";
    const fs::path target = folder / "slot.svi";
    fs::create_symlink(victim, target);
    std::string failure;
    EXPECT_FALSE(platform::WriteWholeFile(target.string(), "new", failure));
    EXPECT_EQ(failure, "refused to write " + target.string() + ": is a symbolic link, which is never followed here");
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(Temporaries(folder, "slot.svi").empty());

    fs::remove(target);
    const fs::path plantedLink = folder / "slot.svi.tmp-AAAAAAAA";
    fs::create_symlink(victim, plantedLink);
    struct timespec old[2] = {{1, 0}, {1, 0}};
    ::utimensat(AT_FDCWD, plantedLink.c_str(), old, AT_SYMLINK_NOFOLLOW);
    ASSERT_TRUE(platform::WriteWholeFile(target.string(), "new", failure)) << failure;
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(plantedLink));
}

// The clean-up of a dead writer's temporary: only a regular file of the target's name pattern that nobody
// holds and nobody has written for the stale age goes.
TEST(WholeFileWriter, OnlyADeadWritersOldTemporaryIsCleanedUp)
{
    const fs::path folder = Folder();
    const std::string target = (folder / "GAME.SAV").string();
    struct Case
    {
        const char* name;
        bool old;
        bool held;
        bool removed;
    };
    const Case cases[] = {
        {"GAME.SAV.tmp-deadDEAD", true, false, true},  // a writer that died long ago
        {"GAME.SAV.tmp-youngYNG", false, false, false}, // may be one that has not locked it yet
        {"GAME.SAV.tmp-heldHELD", true, true, false},  // a live writer, however slow
        {"GAME.SAV.tmp", true, false, false},          // another program's name
        {"OTHER.SAV.tmp-deadDEAD", true, false, false}, // another file's temporary
    };
    std::vector<int> held;
    for (const Case& c : cases)
    {
        const fs::path path = folder / c.name;
        std::ofstream(path) << "half";
        if (c.old)
        {
            const struct timespec times[2] = {{1, 0}, {1, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        if (c.held)
        {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            held.push_back(fd);
        }
    }
    std::string failure;
    ASSERT_TRUE(platform::WriteWholeFile(target, "whole", failure)) << failure;
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(folder / c.name), c.removed) << c.name;
    for (int fd : held)
        ::close(fd);
}

TEST(WholeFileWriter, FailuresLeaveTheOldFileAndAreSaidInWords)
{
    const fs::path folder = Folder();
    const std::string target = (folder / "settings.ini").string();
    std::string failure;
    ASSERT_TRUE(platform::WriteWholeFile(target, "old", failure, 0600)) << failure;
    struct stat status;
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A writer abandoned before its commit leaves the old content and no temporary.
    {
        platform::WholeFileWriter writer;
        ASSERT_TRUE(writer.Begin(target, failure));
        std::fputs("half of the new", writer.Stream());
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_TRUE(Temporaries(folder, "settings.ini").empty());

    fs::create_directory(folder / "a folder");
    EXPECT_FALSE(platform::WriteWholeFile((folder / "a folder").string(), "x", failure));
    EXPECT_EQ(failure, "cannot write " + (folder / "a folder").string() + ": is a folder");
    // A FIFO or a device is refused in words and left in place, as reading one is.
    ASSERT_EQ(::mkfifo((folder / "fifo.sav").c_str(), 0600), 0);
    EXPECT_FALSE(platform::WriteWholeFile((folder / "fifo.sav").string(), "x", failure));
    EXPECT_EQ(failure, "refused to write " + (folder / "fifo.sav").string() + ": is a pipe, not a file");
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.sav"));
    EXPECT_FALSE(platform::WriteWholeFile("/dev/null", "x", failure));
    EXPECT_EQ(failure, "refused to write /dev/null: is a device, not a file");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(platform::WriteWholeFile((folder / "no/such/file").string(), "x", failure));
    EXPECT_EQ(failure, "cannot create a temporary file beside " + (folder / "no/such/file").string() +
                           ": no such file or folder");
}

// The words of the common reasons: what the user can act on, never "Success" or a bare number.
TEST(FileFailureText, SaysTheStepTheFileAndTheReasonInWords)
{
    const struct
    {
        int err;
        const char* words;
    } cases[] = {
        {ENOSPC, "no space left on the device"},
        {EISDIR, "is a folder"},
        {EACCES, "permission denied"},
        {EROFS, "the file system is read-only"},
        {ESPIPE, "is a pipe, not a file"},
        {0, "failed for a reason the system did not give"},
        {EHOSTDOWN, "host is down"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FileFailureText("cannot write", "a.sav", c.err), std::string("cannot write a.sav: ") + c.words);
}

// Only a regular file is opened for reading; a FIFO with no writer, a folder or a device is refused at once.
TEST(OpenRegularForReading, RefusesWhatIsNotAFileAtOnce)
{
    const fs::path folder = Folder();
    std::ofstream(folder / "file") << "text";
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const struct
    {
        std::string path;
        int err;
    } cases[] = {
        {(folder / "file").string(), 0},
        {(folder / "fifo").string(), ESPIPE},
        {folder.string(), EISDIR},
        {"/dev/null", ENODEV},
        {(folder / "missing").string(), ENOENT},
    };
    for (const auto& c : cases)
    {
        errno = 0;
        const auto start = std::chrono::steady_clock::now();
        const int fd = platform::OpenRegularForReading(c.path);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
        EXPECT_EQ(fd >= 0, c.err == 0) << c.path;
        if (fd >= 0)
        {
            char text[8] = {};
            EXPECT_EQ(platform::ReadFile(fd, text, sizeof text), 4);
            ::close(fd);
        }
        else
            EXPECT_EQ(errno, c.err) << c.path;
    }
    std::string content, failure;
    EXPECT_FALSE(platform::ReadWholeFile((folder / "file").string(), content, failure, 3));
    EXPECT_EQ(failure, "cannot read " + (folder / "file").string() + ": the file is too large");
}
