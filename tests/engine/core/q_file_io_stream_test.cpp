/*
 * Runs the file stream against real files in a scratch folder: reading an IFF file through the
 * chunk reader, writing with a seek in between, and dropping a stream that is still open. A stream
 * must be closed before it is destroyed; otherwise it prints a warning and the file stays open.
 * The tests observe this through captured output and the count of live platform allocations.
 */
#include "quarry/io/q_exception.h"
#include "quarry/io/q_file_io_stream.h"
#include "quarry/io/q_iff.h"

#include "engine/core/q_memory.h"
#include "engine/core/q_platform_file.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarry_lib;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace
{

class qFileIOStreamTest : public ScratchFolderTest
{
};

// Compared with the whole captured output, so a second warning would fail the test as well.
const char kStillOpen[] =
    "qFileIOStream::~qFileIOStream(): File handle still active, use Detach() or Close()\n";

// What an engine file loader does: walk the file's FORM and throw the reader's code when it is not 0.
std::string ReadFirstMember(qIOStream& stream)
{
    qIFFContext top, form;
    qIFF_Init(&top, &stream);
    // A braced list is evaluated from left to right and completely, so all three calls run before
    // the first code is checked. The first code that is not 0 is the one thrown.
    for (int32_t code : {qIFF_NextChunk(&top), qIFF_EnterGroup(&top, &form), qIFF_NextChunk(&form)})
    {
        if (code != 0) throw qIFFException(code);
    }
    std::string text(form.chunkSize, '\0');
    if (int32_t code = qIFF_Read(&form, text.data(), form.chunkSize); code != 0) throw qIFFException(code);
    return text;
}

TEST_F(qFileIOStreamTest, ReadsAnIFFFileFromDisc)
{
    // The length is given because the text contains NULs. The FORM size 0x0e is 4 for the type, 8
    // for the NAME header and 2 for "ok"; with the FORM header that makes 22.
    const std::string file("FORM\0\0\0\x0e"
                           "TEST"
                           "NAME\0\0\0\x02"
                           "ok",
                           22);
    MakeFile("ASSETS/PIC.QMG", file);
    qFileIOStream stream;
    // The path differs in case and separators from the one the file was made with, and must still
    // find it.
    ASSERT_TRUE(stream.Open(".\\Assets\\pic.qmg", qFILE_READ, 0));
    EXPECT_TRUE(stream.IsReadable());
    EXPECT_FALSE(stream.IsWritable());
    EXPECT_EQ(stream.Length(), 22u);
    EXPECT_EQ(ReadFirstMember(stream), "ok");
    EXPECT_EQ(stream.Tell(), 22u);
    EXPECT_EQ(stream.Close(), 1);

    // PROP is not accepted as a top-level chunk, so the first reader call already gives the code
    // that is thrown.
    MakeFile("ASSETS/BAD.QMG", std::string("PROP\0\0\0\x04"
                                           "TEST",
                                           12));
    ASSERT_TRUE(stream.Open("ASSETS\\BAD.QMG", qFILE_READ, 0));
    try
    {
        ReadFirstMember(stream);
        ADD_FAILURE() << "no exception";
    }
    catch (const qException& e)
    {
        EXPECT_STREQ(e.GetText(), "Bad format IFF");
    }
    stream.Close();

    // A missing file is reported by the return value, not by an exception.
    EXPECT_FALSE(stream.Open("ASSETS\\MISSING.QMG", qFILE_READ, 0));
    EXPECT_FALSE(stream.IsOpen());
}

TEST_F(qFileIOStreamTest, WritesThroughAWritableFile)
{
    qFileIOStream stream;
    ASSERT_TRUE(stream.Open("OUT.BIN", qFILE_WRITE, 0));
    EXPECT_TRUE(stream.IsWritable());
    EXPECT_EQ(stream.Write("abcdef", 6), 6u);
    // Six bytes are written, so two back is position 4, and "XY" then replaces "ef".
    EXPECT_EQ(stream.Seek(-2, qIOStream::kSeekCurrent), 4u);
    EXPECT_EQ(stream.Write("XY", 2), 2u);
    EXPECT_EQ(stream.Close(), 1);
    EXPECT_EQ(ReadFile("OUT.BIN"), "abcdXY");
}

// Opens the file twice in one stream and drops the stream still open: both files stay open (their platform
// records stay live; lsan_suppressions.cpp names this function).
void OpenTwiceAndDropTheStream(const char* path)
{
    qFileIOStream open;
    EXPECT_TRUE(open.Open(path, qFILE_READ, 0));
    EXPECT_TRUE(open.Open(path, qFILE_READ, 0));
}

TEST_F(qFileIOStreamTest, DestroyingAnOpenStreamWarnsOnceAndLeavesTheFileOpen)
{
    MakeFile("A.BIN", "12345");
    const int32_t live = qPlatform_MemGetCounters().live;
    CaptureStdout();
    OpenTwiceAndDropTheStream("A.BIN");
    std::string warned = GetCapturedStdout();
    EXPECT_EQ(warned, kStillOpen);
    // One record stays live for each of the two opens, though the stream warned only once.
    EXPECT_EQ(qPlatform_MemGetCounters().live, live + 2);

    CaptureStdout();
    {
        qFileIOStream closed;
        ASSERT_TRUE(closed.Open("A.BIN", qFILE_READ, 0));
        closed.Close();
    }
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(qPlatform_MemGetCounters().live, live + 2);
}

} // namespace
