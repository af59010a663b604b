/*
 * Tests cFileSystem in two halves. The path helpers work on text alone and are checked with tables
 * of inputs, results and outputs, including the limits of a 256-byte buffer. The file calls run
 * inside a scratch folder and go through the path resolver, so they accept backslashes and any
 * letter case but refuse paths that leave the root. GetLength also stores its result in the
 * object, which GetLastLength reads back and Reset clears.
 */
#include "engine/core/file_system.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Runs a helper that writes into a 256-byte buffer; ASan reports any write past it.
template <typename F> std::pair<int, std::string> Into256(F&& helper)
{
    // The buffer is filled with '#' and has no terminator. A helper that writes nothing, or
    // forgets the terminator, therefore returns extra '#' characters that match no expected text;
    // strnlen keeps the read inside the buffer.
    char out[cFileSystem::kPathSize];
    std::memset(out, '#', sizeof out);
    int result = helper(out);
    return {result, std::string(out, strnlen(out, sizeof out))};
}

// Both separators count equally here, and whichever comes last starts the name. A path that ends
// in a separator succeeds with an empty name.
TEST(cFileSystemPaths, GetFileName)
{
    struct Case
    {
        const char* path;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {"ASSETS\\MENUS\\main.pag", 1, "main.pag"},
        {"assets/menus/main.pag", 1, "main.pag"},
        {"a/b\\c.txt", 1, "c.txt"},
        {"a\\b/c.txt", 1, "c.txt"},
        {"name", 1, "name"},
        {"folder\\", 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        auto [result, out] = Into256([&](char* o) { return cFileSystem::GetFileName(c.path, o); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(out, c.out);
    }
    // For a null or empty path the output is left untouched, so a caller must look at the result
    // before using the buffer.
    char out[8] = "keep";
    EXPECT_EQ(cFileSystem::GetFileName(nullptr, out), 0);
    EXPECT_EQ(cFileSystem::GetFileName("", out), 0);
    EXPECT_EQ(cFileSystem::GetFileName("x", nullptr), 0);
    EXPECT_STREQ(out, "keep");
}

// Unlike GetFileName, a backslash takes precedence over any slash. For "a\\b/c.txt" the folder is
// "a" and the file name "c.txt", so joining the two does not give the path back. A bare name
// succeeds with an empty folder, while an empty or null path writes the text "Error".
TEST(cFileSystemPaths, GetDirectory)
{
    struct Case
    {
        const char* path;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {"ASSETS\\MENUS\\main.pag", 1, "ASSETS\\MENUS"},
        {"assets/menus/main.pag", 1, "assets/menus"},
        {".\\data", 1, "."},
        {"name", 1, ""},
        // Mixed separators: the last backslash ends the folder wherever the slashes are.
        {"a\\b/c.txt", 1, "a"},
        {"a/b\\c.txt", 1, "a/b"},
        {"", 0, "Error"},
        {nullptr, 0, "Error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        auto [result, out] = Into256([&](char* o) { return cFileSystem::GetDirectory(c.path, o); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(out, c.out);
    }
}

// The text after the last dot is replaced, or the extension is added when there is no dot. The
// dots of a leading "." or ".." folder do not count, so ".\\data" becomes ".\\data.bin". An empty
// path is refused and stays empty.
TEST(cFileSystemPaths, SetExtensionChangesOnlyTheFileName)
{
    struct Case
    {
        const char* path;
        const char* extension;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {".\\data", "bin", 1, ".\\data.bin"}, {"a.b\\c.txt", "bin", 1, "a.b\\c.bin"},
        {"a.b\\c", "bin", 1, "a.bin"}, // the last dot is taken, even a folder's
        {"..\\data", "bin", 1, "..\\data.bin"}, {"./data", "bin", 1, "./data.bin"},
        {"ASSETS\\STRING.SIN", "SOF", 1, "ASSETS\\STRING.SOF"},
        {"x.tar.gz", "zip", 1, "x.tar.zip"},  {"file", "bin", 1, "file.bin"},
        {"file.", "bin", 1, "file.bin"},      {"", "bin", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        char path[cFileSystem::kPathSize];
        std::strcpy(path, c.path);
        EXPECT_EQ(cFileSystem::SetExtension(path, c.extension), c.result);
        EXPECT_STREQ(path, c.after);
    }
    EXPECT_EQ(cFileSystem::SetExtension(nullptr, "bin"), 0);
}

TEST(cFileSystemPaths, SetExtensionNeverWritesPastThePathBuffer)
{
    char path[cFileSystem::kPathSize];
    // The limit counts the dot, the extension and the terminator: 251 + 1 + 3 = 255 characters,
    // plus one byte for the terminator, fills the 256 exactly.
    std::string name(251, 'n'); // 251 + ".bin" = 255 characters: fits
    std::strcpy(path, name.c_str());
    EXPECT_EQ(cFileSystem::SetExtension(path, "bin"), 1);
    EXPECT_EQ(std::strlen(path), 255u);

    std::strcpy(path, std::string(252, 'n').c_str()); // one more does not: refused, path unchanged
    EXPECT_EQ(cFileSystem::SetExtension(path, "bin"), 0);
    EXPECT_EQ(std::string(path), std::string(252, 'n'));

    // A buffer smaller than kPathSize must pass its own size, as the default assumes a full path
    // buffer. "save.svi" needs 9 of the 12 bytes; "save.longest" would need 13 and is refused
    // without changing the text.
    char small[12] = "save.sav";
    EXPECT_EQ(cFileSystem::SetExtension(small, "svi", sizeof small), 1);
    EXPECT_STREQ(small, "save.svi");
    EXPECT_EQ(cFileSystem::SetExtension(small, "longest", sizeof small), 0);
    EXPECT_STREQ(small, "save.svi");
}

// Cuts at the last dot wherever it stands. Without a dot the path is still copied, but the result
// is 0. A leading ".\\" gets no exception here as it does in SetExtension, so ".\\data" is cut
// down to nothing.
TEST(cFileSystemPaths, RemoveExtension)
{
    struct Case
    {
        const char* path;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {"file", 0, "file"},         {"a.b\\c", 1, "a"},  {".\\data", 1, ""},
        {"a.b\\c.txt", 1, "a.b\\c"}, {"x.tar.gz", 1, "x.tar"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        auto [result, out] = Into256([&](char* o) { return cFileSystem::RemoveExtension(c.path, o); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(out, c.out);
    }
}

TEST(cFileSystemPaths, CopiesAreBoundedByTheBuffer)
{
    std::string longPath(300, 'p');
    // CopyPath is the one helper here that shortens: 300 characters become 255 plus the
    // terminator, and it returns the output buffer.
    auto [copied, copy] =
        Into256([&](char* o) { return cFileSystem::CopyPath(longPath.c_str(), o) == o ? 1 : 0; });
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(copy, std::string(255, 'p'));
    EXPECT_EQ(Into256([](char* o) { return cFileSystem::CopyPath(nullptr, o) == o ? 1 : 0; }).second, "");

    // A result that cannot fit is refused rather than cut into another name.
    std::string longName = "folder\\" + longPath + ".txt";
    // Here the refusal does write to the buffer, leaving an empty name, whereas a null or empty
    // path leaves it as it was.
    EXPECT_EQ(Into256([&](char* o) { return cFileSystem::GetFileName(longName.c_str(), o); }),
              std::make_pair(0, std::string()));
    EXPECT_EQ(Into256([&](char* o) { return cFileSystem::GetDirectory((longPath + "\\x").c_str(), o); }),
              std::make_pair(0, std::string("Error")));
    EXPECT_EQ(Into256([&](char* o) { return cFileSystem::RemoveExtension(longName.c_str(), o); }).first, 0);
}

class cFileSystemFiles : public ScratchFolderTest
{
};

TEST_F(cFileSystemFiles, WritesAndReadsThroughTheResolver)
{
    // The folder has to exist already, since Open creates a file but not the folders above it. Its
    // spelling differs from the path below to show that the lookup ignores case.
    MakeFolder("Saves");
    std::FILE* out = cFileSystem::Open(".\\SAVES\\qv09_1.sav", "wb");
    ASSERT_NE(out, nullptr);
    const char data[] = "0123456789";
    // The result counts items, not bytes: five items of 2 bytes write all ten characters. A zero
    // item size or null data writes nothing and gives 0.
    EXPECT_EQ(cFileSystem::Write(data, 2, 5, out), 5u);
    EXPECT_EQ(cFileSystem::Write(data, 0, 5, out), 0u);
    EXPECT_EQ(cFileSystem::Write(nullptr, 1, 5, out), 0u);
    // Close before reading the file back, because buffered data may not have reached the disk
    // until then.
    cFileSystem::Close(out);
    EXPECT_EQ(ReadFile("Saves/qv09_1.sav"), "0123456789");

    std::FILE* in = cFileSystem::Open("saves\\QV09_1.SAV", "rb");
    ASSERT_NE(in, nullptr);
    char buffer[16] = {};
    // The third argument is the origin: 0 counts from the start and 2 from the end, so -1 with 2
    // lands on the last byte. An unknown origin such as 7 is refused.
    EXPECT_EQ(cFileSystem::Seek(in, 4, 0), 1);
    EXPECT_EQ(cFileSystem::Read(buffer, 4, 3, in), 1u); // 6 bytes left: one whole item of 4
    EXPECT_EQ(std::string(buffer, 4), "4567");
    EXPECT_EQ(cFileSystem::Seek(in, -1, 2), 1);
    EXPECT_EQ(cFileSystem::Read(buffer, 1, 1, in), 1u);
    EXPECT_EQ(buffer[0], '9');
    EXPECT_EQ(cFileSystem::Seek(in, 0, 7), 0);
    EXPECT_EQ(cFileSystem::Read(buffer, 1, 0, in), 0u);
    cFileSystem::Close(in);

    // The calls above are static; an object is needed here only because GetLength keeps its last
    // result in it.
    cFileSystem files;
    EXPECT_EQ(cFileSystem::Exists("SAVES\\QV09_1.SAV"), 1);
    EXPECT_EQ(files.GetLength("saves\\qv09_1.SAV"), 10u);
    EXPECT_EQ(files.GetLastLength(), 10u);
    files.Reset();
    EXPECT_EQ(files.GetLastLength(), 0u);
}

TEST_F(cFileSystemFiles, MissingEmptyAndRefusedPathsGiveTheErrorResult)
{
    MakeFile("EMPTY.BIN");
    MakeFile("Sub/FILE.BIN", "abc");
    cFileSystem files;
    EXPECT_EQ(files.GetLength("sub\\file.bin"), 3u);

    // A length of 0 can mean an empty file or a missing one, and Exists tells them apart. The
    // 3-byte file is measured in between so that the final 0 must come from the failed call and
    // not from an earlier result.
    EXPECT_EQ(cFileSystem::Exists("empty.bin"), 1);
    EXPECT_EQ(files.GetLength("empty.bin"), 0u);
    EXPECT_EQ(files.GetLength("sub\\file.bin"), 3u);
    EXPECT_EQ(files.GetLength("missing.bin"), 0u);
    EXPECT_EQ(files.GetLastLength(), 0u);

    EXPECT_EQ(cFileSystem::Exists("missing.bin"), 0);
    // Only files count. On Linux fopen can open a folder for reading, so the null from Open below
    // has to come from a check of its own.
    EXPECT_EQ(cFileSystem::Exists("sub"), 0);
    EXPECT_EQ(cFileSystem::Exists(nullptr), 0);
    EXPECT_EQ(cFileSystem::Open("sub", "rb"), nullptr);
    EXPECT_EQ(cFileSystem::Open("missing.bin", "rb"), nullptr);
    // Opening for writing does not create missing folders. The next two calls try to leave the
    // root, by ".." and by an absolute path, and must fail even though the mode would create the
    // file.
    EXPECT_EQ(cFileSystem::Open("nofolder\\new.bin", "wb"), nullptr);
    EXPECT_EQ(cFileSystem::Open("..\\outside.bin", "wb"), nullptr);
    EXPECT_EQ(cFileSystem::Open("/tmp/outside.bin", "wb"), nullptr);
    EXPECT_EQ(cFileSystem::Open(nullptr, "rb"), nullptr);
    EXPECT_EQ(cFileSystem::Open("empty.bin", nullptr), nullptr);

    std::FILE* empty = cFileSystem::Open("Empty.Bin", "rb");
    ASSERT_NE(empty, nullptr);
    char buffer[4];
    EXPECT_EQ(cFileSystem::Read(buffer, 1, 4, empty), 0u);
    cFileSystem::Close(empty);

    // Null handles are accepted throughout: Close does nothing, while Read and Seek return 0. The
    // C library's fclose gives no such guarantee for null.
    cFileSystem::Close(nullptr);
    EXPECT_EQ(cFileSystem::Read(buffer, 1, 4, nullptr), 0u);
    EXPECT_EQ(cFileSystem::Seek(nullptr, 0, 0), 0);
}

} // namespace
