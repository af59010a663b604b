/*
 * Checks the log at three depths: qLog_FormatLine building a single line, a qLog splitting text
 * into pieces for its listeners, and the free functions that print through the shared log from
 * qLog_Get. CaptureListener keeps the pieces it is handed, so a test can compare them one by one.
 * Whether a piece gets a prefix depends on m_atLineStart, which each listener carries from one
 * piece to the next. Tests that touch the shared log have to leave it without listeners and with
 * indent 0, because later tests build on that state.
 */
#include "engine/core/q_log.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarry_lib;
using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

namespace
{

class CaptureListener : public qLogListener
{
public:
    using qLogListener::qLogListener;
    // Building a std::string copies the text, so the stored lines stay valid after the log reuses
    // its buffer.
    void Output(const char* line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// A zero result becomes "<dropped>", so a refused line can't be mistaken for an empty one.
std::string Format(CaptureListener& listener, std::int32_t level, std::int32_t indent, const char* category,
                   const char* text, bool lineBreak, std::time_t time = 0)
{
    char buffer[1024];
    if (!qLog_FormatLine(&listener, time, level, indent, category, text, buffer, sizeof buffer, lineBreak))
        return "<dropped>";
    return buffer;
}

TEST(qLogFormatLine, BuildsPrefixesAndContinuations)
{
    struct Case
    {
        std::uint8_t options;
        std::uint8_t atLineStart;
        std::int32_t level;
        std::int32_t indent;
        const char* category;
        const char* text;
        bool lineBreak;
        const char* expected;
        // Becomes 1 only when the piece ended with a line break; otherwise the next piece
        // continues the same line.
        std::uint8_t atLineStartAfter;
    };
    // The category is padded to eight characters and followed by ": ", so DX9 gets five spaces,
    // while a longer name is kept whole. Each indent step adds two spaces after the prefix, and a
    // negative indent counts as 0.
    const Case cases[] = {
        {0, 1, 0, 0, nullptr, "x", true, "x\n", 1},
        {0, 1, 0, 0, "DX9", "x", false, "DX9     : x", 0},
        {0, 1, 0, 1, "DX9", "x", true, "DX9     :   x\n", 1},
        {0, 1, 0, 2, nullptr, "x", true, "    x\n", 1},
        {0, 1, 0, -3, nullptr, "x", true, "x\n", 1},
        {0, 1, 0, 0, "VeryLongName", "x", true, "VeryLongName: x\n", 1},
        {qLOG_LEVEL, 1, 3, 0, nullptr, "x", true, "03 : x\n", 1},
        {qLOG_LEVEL, 1, 3, 1, "JPEG", "x", true, "03 : JPEG    :   x\n", 1},
        // A continuation of a line without a line break: the text alone.
        {qLOG_LEVEL, 0, 3, 2, nullptr, "tail", false, "tail", 0},
        {0, 0, 0, 2, nullptr, "tail", true, "tail\n", 1},
        // A category always brings its prefix.
        {0, 0, 0, 0, "DX9", "tail", true, "DX9     : tail\n", 1},
        {0, 1, 0, 0, nullptr, "", true, "\n", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        CaptureListener listener(-1, c.options);
        // Set by hand to act as if an earlier piece had left the line open or closed.
        listener.m_atLineStart = c.atLineStart;
        EXPECT_EQ(Format(listener, c.level, c.indent, c.category, c.text, c.lineBreak), c.expected);
        EXPECT_EQ(listener.m_atLineStart, c.atLineStartAfter);
    }
}

TEST(qLogFormatLine, StampsLocalTime)
{
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so month 6 prints as 07.
    local.tm_year = 2008 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    // A negative value lets mktime work out daylight saving for that date; a wrong fixed value
    // could shift the hour.
    local.tm_isdst = -1;
    // mktime reads the fields as local time and the formatter turns them back into local time, so
    // the expected text doesn't depend on the machine's time zone.
    std::time_t time = std::mktime(&local);

    CaptureListener listener(-1, qLOG_TIME_STAMP | qLOG_LEVEL);
    EXPECT_EQ(Format(listener, 0, 0, "DX9", "x", true, time), "2008-07-14 09:05:03: 00 : DX9     : x\n");
}

TEST(qLogFormatLine, LevelLimitDropsHigherLevels)
{
    // The limit is the highest level let through: 0 passes level 0 and drops level 1, while -1
    // sets no limit.
    CaptureListener limited(0);
    EXPECT_EQ(Format(limited, 1, 0, nullptr, "x", true), "<dropped>");
    EXPECT_EQ(Format(limited, 0, 0, nullptr, "x", true), "x\n");
    CaptureListener open(-1);
    EXPECT_EQ(Format(open, 99, 0, nullptr, "x", true), "x\n");
}

TEST(qLogFormatLine, LongLinesAreCutButKeepTheirLineFeed)
{
    // The buffer holds 1024 bytes with the terminator, so 1023 characters remain: 1022 letters and
    // the line feed, which keeps the next line from running on.
    std::string text(3000, 'a');
    for (std::uint8_t atLineStart : {1, 0})
    {
        CaptureListener listener;
        listener.m_atLineStart = atLineStart;
        std::string line = Format(listener, 0, 0, nullptr, text.c_str(), true);
        EXPECT_EQ(line.size(), 1023u);
        EXPECT_EQ(line.back(), '\n');
    }
}

TEST(qLog, SplitsAtLineFeedsAndContinuesUnfinishedLines)
{
    qLog log;
    CaptureListener listener;
    log.AddListener(&listener);

    // The third argument is the indent. The "b" has no line feed and leaves the line open, so the
    // "c" of the next call arrives without indent. The empty line still gets its two spaces, and
    // the empty text at the end produces no piece.
    log.Write(0, 0, 1, nullptr, "a\nb");
    log.Write(0, 0, 1, nullptr, "c\n\nd\n");
    log.Write(0, 0, 1, nullptr, "");
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"  a\n", "  b", "c\n", "  \n", "  d\n"}));
}

// With no listener there is no line state to carry over, so "c" gets its indent again although "b"
// left the line open.
TEST(qLog, DefaultOutputsGiveEveryPieceItsPrefix)
{
    qLog& log = qLog_Get();
    // A listener left behind by another test would change where the text goes, so the test stops
    // here instead of comparing the wrong output.
    ASSERT_EQ(log.m_head, nullptr);
    log.m_indent = 1;
    CaptureStdout();
    CaptureStderr();
    qLog_Printf("a\nb");
    qLog_Printf("c");
    qLog_PrintfTagged("DX9", "%s", "x");
    std::string out = GetCapturedStdout();
    std::string err = GetCapturedStderr();
    // The shared log outlives this test, so its indent goes back to 0 for those that follow.
    log.m_indent = 0;

    EXPECT_EQ(out, "  a\n  b  cDX9     :   x");
    EXPECT_EQ(err, out);
}

TEST(qLog, TaggedLineWithoutListenersGoesToBothOutputs)
{
    CaptureStdout();
    CaptureStderr();
    qLog_PrintfTagged("DX9", "x");
    // A null format prints nothing, which is why both outputs hold the tagged text alone.
    qLog_Printf(nullptr);
    EXPECT_EQ(GetCapturedStdout(), "DX9     : x");
    EXPECT_EQ(GetCapturedStderr(), "DX9     : x");
}

TEST(qLog, ListenersLeaveTheirOwnLogOnly)
{
    qLog first;
    qLog second;
    CaptureListener kept;
    first.AddListener(&kept);
    second.AddListener(&kept); // already registered: left alone
    // The listener's owner is the first log, so removal through the second changes nothing and the
    // next write still arrives.
    second.RemoveListener(&kept);
    first.Write(0, 0, 0, nullptr, "x\n");
    EXPECT_EQ(kept.lines.size(), 1u);
    EXPECT_EQ(kept.m_owner, &first);

    {
        // Going out of scope has to unlink the listener from its log; otherwise kept.m_next would
        // point at a dead object and the next write would follow it.
        CaptureListener temporary;
        first.AddListener(&temporary);
        EXPECT_EQ(kept.m_next, &temporary);
    }
    EXPECT_EQ(kept.m_next, nullptr);
    first.Write(0, 0, 0, nullptr, "y\n");
    EXPECT_EQ(kept.lines.size(), 2u);
}

class qLogFileListenerTest : public ScratchFolderTest
{
};

TEST_F(qLogFileListenerTest, AppendsEveryLine)
{
    // The name on disk is upper case while the listener asks for lower case with a backslash, so
    // the lookup has to match regardless of case.
    MakeFile("LOGS/GAME.LOG", "old\n");
    qLog log;
    qLogFileListener listener("logs\\game.log", false);
    log.AddListener(&listener);
    // "second " stays open, and the tagged text then joins that line but still brings its category
    // prefix.
    log.Write(0, 0, 0, nullptr, "first\nsecond ");
    log.Write(0, 0, 0, "DX9", "third\n");
    // Read while the listener is still attached, so the lines must reach the file without waiting
    // for it to be destroyed.
    EXPECT_EQ(ReadFile("LOGS/GAME.LOG"), "old\nfirst\nsecond DX9     : third\n");

    // Declared after the log, as is the first listener, so both are destroyed before the log they
    // are linked to.
    qLogFileListener fresh("new.log", true);
    CaptureStdout();
    // Capturing starts before the listener is added, so the comparison also shows that creating
    // the file prints nothing.
    log.AddListener(&fresh);
    EXPECT_TRUE(Exists("new.log")); // made by Begin
    log.Write(0, 0, 0, nullptr, "x\n");
    EXPECT_EQ(GetCapturedStdout(), "x\n");
    EXPECT_EQ(ReadFile("new.log"), "x\n");
}

TEST_F(qLogFileListenerTest, AFileItCannotOpenIsReportedWithoutRecursion)
{
    qLogFileListener listener("missing\\game.log", false);
    CaptureStdout();
    CaptureStderr();
    // On the shared log, a failure report printed through qLog_Printf would come back to the very
    // listener that failed, and could go round without end.
    qLog_Get().AddListener(&listener);
    qLog_Printf("x\n");
    // Removed by hand so that the shared log has no listeners again for the other tests.
    qLog_Get().RemoveListener(&listener);
    GetCapturedStdout();
    EXPECT_NE(GetCapturedStderr().find("qPlatform_FileOpen: no such file or folder\n"), std::string::npos);
}

} // namespace
