/*
 * Checks the platform file functions on real files in a scratch folder: opening by a backslash
 * path in any letter case, reading, writing, seeking and refusing bad input. A file opened only
 * for reading is mapped into memory, while one opened for reading and writing goes the plain way,
 * and both are used through the same calls. Failures come back as null or 0, some with a message
 * on standard output, so several tests capture that output around the calls.
 */
#include "engine/core/q_platform_file.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Quarry_lib;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace
{

class qPlatformFileTest : public ScratchFolderTest
{
};

// The string is shrunk to the number of bytes the read reports, so a short read gives a short
// string and a read at the end gives an empty one.
std::string ReadAll(qPlatformFile* file, std::uint32_t count)
{
    std::string out(count, '\0');
    out.resize(qPlatform_FileRead(file, out.data(), count));
    return out;
}

TEST_F(qPlatformFileTest, ReadOnlyFilesAreMappedAndStayWithinTheirSize)
{
    MakeFile("Assets/DATA.BIN", "0123456789");
    qPlatformFile* file = qPlatform_FileOpen(".\\assets\\data.bin", qFILE_READ, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mapped, 1);
    EXPECT_EQ(qPlatform_FileLength(file), 10u);
    EXPECT_EQ(qPlatform_FileGetAccessMode(file), qFILE_READ);

    EXPECT_EQ(ReadAll(file, 4), "0123");
    EXPECT_EQ(qPlatform_FileTell(file), 4u);
    // Two back from the end of ten bytes is 8, so asking for 100 bytes afterwards yields just the
    // last two.
    EXPECT_EQ(qPlatform_FileSeek(file, -2, 2), 8u);
    EXPECT_EQ(ReadAll(file, 100), "89");
    EXPECT_EQ(ReadAll(file, 1), "");

    EXPECT_EQ(qPlatform_FileSeek(file, 10, 2), 10u); // end plus 10 stops at the end
    EXPECT_EQ(ReadAll(file, 4), "");
    EXPECT_EQ(qPlatform_FileSeek(file, 3, 0), 3u);
    // Origin 0 counts from the start, 1 from the current position and 2 from the end, so 2 more
    // from position 3 is 5.
    EXPECT_EQ(qPlatform_FileSeek(file, 2, 1), 5u);
    EXPECT_EQ(qPlatform_FileSeek(file, -20, 1), 0u); // before the start stops at the start
    EXPECT_EQ(ReadAll(file, 2), "01");
    // A refused seek returns 0 and leaves the position at 2, so 0 alone doesn't tell a refusal
    // from a move to the start; FileTell does.
    EXPECT_EQ(qPlatform_FileSeek(file, 1, 3), 0u); // unknown origin
    EXPECT_EQ(qPlatform_FileTell(file), 2u);

    // Writing through a file opened for reading stores nothing and returns 0; the content is
    // compared again after closing.
    EXPECT_EQ(qPlatform_FileWrite(file, "zz", 2), 0u);
    EXPECT_EQ(qPlatform_FileClose(file), 1);
    EXPECT_EQ(ReadFile("Assets/DATA.BIN"), "0123456789");
}

TEST_F(qPlatformFileTest, EmptyMissingOrFolderPathsGiveNoFile)
{
    MakeFile("EMPTY.BIN");
    MakeFolder("Assets");
    CaptureStdout();
    // An empty file and a folder give null without a message, unlike a missing file, so a caller
    // that gets null can't assume the file is absent.
    EXPECT_EQ(qPlatform_FileOpen("empty.bin", qFILE_READ, 0), nullptr);
    EXPECT_EQ(qPlatform_FileOpen("assets", qFILE_READ, 0), nullptr);
    EXPECT_EQ(GetCapturedStdout(), "");

    CaptureStdout();
    EXPECT_EQ(qPlatform_FileOpen("missing.bin", qFILE_READ, 0), nullptr);
    // A path that climbs out with ".." gets its own message, permission denied, instead of being
    // looked up.
    EXPECT_EQ(qPlatform_FileOpen("..\\outside.bin", qFILE_READ, 0), nullptr);
    EXPECT_EQ(GetCapturedStdout(), "qPlatform_FileOpen: no such file or folder\n"
                                   "qPlatform_FileOpen: permission denied\n");

    // Three refusals by argument: a null path, flags with neither read nor write, and a
    // disposition beyond the highest known one, 4.
    EXPECT_EQ(qPlatform_FileOpen(nullptr, qFILE_READ, 0), nullptr);
    EXPECT_EQ(qPlatform_FileOpen("empty.bin", 0, 0), nullptr);
    EXPECT_EQ(qPlatform_FileOpen("empty.bin", qFILE_WRITE, 5), nullptr);
    EXPECT_EQ(ReadFile("EMPTY.BIN"), "");
}

TEST_F(qPlatformFileTest, PlainFilesReadAndWrite)
{
    MakeFolder("Saves");
    // The existing folder is found in any letter case, while the new file gets its name exactly as
    // written here.
    qPlatformFile* file = qPlatform_FileOpen("SAVES\\Slot.bin", qFILE_READ | qFILE_WRITE, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mapped, 0);
    EXPECT_EQ(qPlatform_FileWrite(file, "hello world", 11), 11u);
    EXPECT_EQ(qPlatform_FileLength(file), 11u);
    EXPECT_EQ(qPlatform_FileTell(file), 11u);
    // Reading and writing share one position, which stands at 11 after the write, so it has to
    // move back before anything can be read.
    EXPECT_EQ(qPlatform_FileSeek(file, 6, 0), 6u);
    EXPECT_EQ(ReadAll(file, 100), "world");
    EXPECT_EQ(qPlatform_FileSeek(file, -5, 2), 6u);
    EXPECT_EQ(qPlatform_FileSeek(file, 0, 9), 0u);
    EXPECT_EQ(qPlatform_FileGetAccessMode(file), qFILE_READ | qFILE_WRITE);
    EXPECT_EQ(qPlatform_FileClose(file), 1);
    EXPECT_EQ(ReadFile("Saves/Slot.bin"), "hello world");
}

TEST_F(qPlatformFileTest, DispositionsDecideCreationAndTruncation)
{
    // One way of opening, tried on a file that holds "content" or on a name not yet in use.
    struct Case
    {
        std::int32_t flags;
        std::int32_t disposition;
        bool exists;
        bool opens;
        // Null means that the open must not leave a file behind.
        const char* after; // content after writing "new"
    };
    // "newtent" shows that the old content was kept: the three letters of "new" replace "con" and
    // "tent" remains. A plain "new" means the file was emptied or created. Disposition 0 lets the
    // flags choose the behaviour.
    const Case cases[] = {
        {qFILE_WRITE, 0, true, true, "new"},                  // write only: create always
        {qFILE_WRITE, 0, false, true, "new"},                 //
        {qFILE_READ | qFILE_WRITE, 0, true, true, "newtent"}, // read-write: open always
        {qFILE_READ | qFILE_WRITE, 0, false, true, "new"},
        {qFILE_WRITE, 1, true, false, "content"}, // create new
        {qFILE_WRITE, 1, false, true, "new"},
        {qFILE_WRITE, 2, true, true, "new"},     // create always
        {qFILE_WRITE, 3, true, true, "newtent"}, // open existing
        {qFILE_WRITE, 3, false, false, nullptr},
        {qFILE_WRITE, 4, true, true, "newtent"}, // open always
        {qFILE_WRITE, 4, false, true, "new"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case gets a file name of its own, so nothing written by one case can be found by
        // the next.
        std::string name = "F";
        name += std::to_string(n++);
        name += ".BIN";
        std::string path = ".\\";
        path += name;
        SCOPED_TRACE(name);
        if (c.exists) MakeFile(name, "content");
        // Cases that fail to open may print a message, which is caught here and thrown away.
        CaptureStdout();
        qPlatformFile* file = qPlatform_FileOpen(path.c_str(), c.flags, c.disposition);
        GetCapturedStdout();
        ASSERT_EQ(file != nullptr, c.opens);
        if (file)
        {
            EXPECT_EQ(qPlatform_FileWrite(file, "new", 3), 3u);
            qPlatform_FileClose(file);
        }
        if (c.after)
            EXPECT_EQ(ReadFile(name), c.after);
        else
            EXPECT_FALSE(Exists(name));
    }
}

TEST_F(qPlatformFileTest, NullAndClosedRecordsAreReportedAndRefused)
{
    char buffer[4];
    // Both records are filled in by hand to look like files already closed, one plain and one
    // mapped, so no real file is involved.
    qPlatformFile closedPlain{-1, qFILE_WRITE, 2, nullptr, 0, 0, 0};
    qPlatformFile closedMapped{-1, qFILE_READ, 3, nullptr, 1, 10, 0};
    CaptureStdout();
    EXPECT_EQ(qPlatform_FileRead(nullptr, buffer, 4), 0u);
    EXPECT_EQ(qPlatform_FileWrite(&closedPlain, "x", 1), 0u);
    EXPECT_EQ(qPlatform_FileSeek(&closedMapped, 0, 0), 0u);
    EXPECT_EQ(qPlatform_FileClose(nullptr), 0);
    EXPECT_EQ(qPlatform_FileGetAccessMode(&closedPlain), 0);
    // Each message names the function that was called and tells a null record from a closed one,
    // which is reported as corrupt.
    EXPECT_EQ(GetCapturedStdout(), "qPlatform_FileRead: Invalid file handle (NULL)\n"
                                   "qPlatform_FileWrite: Invalid file handle (corrupt)\n"
                                   "qPlatform_FileSeek: Invalid file handle (corrupt)\n"
                                   "qPlatform_FileClose: Invalid file handle (NULL)\n"
                                   "qPlatform_FileGetAccessMode: Invalid file handle (corrupt)\n");

    // A null buffer or a zero count is refused before the file is touched.
    MakeFile("A.BIN", "abc");
    qPlatformFile* file = qPlatform_FileOpen("a.bin", qFILE_READ, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(qPlatform_FileRead(file, nullptr, 3), 0u);
    EXPECT_EQ(qPlatform_FileRead(file, buffer, 0), 0u);
    // The position is still 0, so neither refused read moved it.
    EXPECT_EQ(qPlatform_FileTell(file), 0u);
    qPlatform_FileClose(file);
}

TEST_F(qPlatformFileTest, ExistsOnlyForFiles)
{
    MakeFile("Textures/Kits/K1.PNG", "png");
    MakeFile("Textures/EMPTY.PNG");
    EXPECT_EQ(qPlatform_FileExists("textures\\kits\\k1.png"), 1);
    // An empty file exists here, although opening it for reading gives null.
    EXPECT_EQ(qPlatform_FileExists("TEXTURES\\empty.png"), 1);
    EXPECT_EQ(qPlatform_FileExists("textures\\kits"), 0);
    EXPECT_EQ(qPlatform_FileExists("textures\\kits\\k2.png"), 0);
    // Any step up is refused, even when the path would end at a file that exists.
    EXPECT_EQ(qPlatform_FileExists("textures\\..\\textures\\kits\\k1.png"), 0);
    EXPECT_EQ(qPlatform_FileExists(nullptr), 0);
}

} // namespace
