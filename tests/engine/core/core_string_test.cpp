/*
 * Checks cString from its construction and edits to searches, trims and path cuts. The rule behind
 * much of it is that a string without characters holds a null pointer, not an empty buffer.
 * Expected texts are compared through a helper that hides this difference, so tests that care
 * about null look at GetText() as well. Several tests run a table of inputs with their expected
 * results. The last test fills a global heap slot and has to empty it again before its local heap
 * goes away.
 */
#include "engine/core/core_string.h"

#include <gtest/gtest.h>

#include "engine/core/heap.h"
#include "engine/core/heap_registry.h"

#include <string>

namespace
{
// Constructing a std::string from a null pointer is undefined, so null becomes an empty text here.
// A comparison through this helper therefore cannot tell null from an empty buffer.
std::string Text(const cString& s)
{
    return s.GetText() == nullptr ? std::string() : std::string(s.GetText());
}

TEST(CoreStringTest, EmptyStringsStayNull)
{
    cString s;
    s.AssignText("");
    EXPECT_EQ(s.GetText(), nullptr);
    s.AppendText("");
    s.AppendText(nullptr);
    s.AppendChar('\0');
    EXPECT_EQ(s.GetText(), nullptr);
    EXPECT_EQ(s.IsEmpty(), 1);
    EXPECT_EQ(s.HasText(), 0);
    cString copy(s);
    EXPECT_EQ(copy.GetText(), nullptr);
    // The string gets a real text first, so the null that follows shows that assigning an empty
    // string drops the old text.
    s.AssignText("x");
    s.AssignString(copy);
    EXPECT_EQ(s.GetText(), nullptr);
    EXPECT_EQ(cString(nullptr).GetText(), nullptr);
}

TEST(CoreStringTest, AssignAndAppend)
{
    cString s("ab");
    s.AppendText("cd");
    s.AppendChar('e');
    s.AppendString(cString("f"));
    EXPECT_EQ(Text(s), "abcdef");
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.GetLastChar(), 'f');
    // Appending the terminator adds nothing, so the six characters stay as they were.
    s.AppendChar('\0');
    EXPECT_EQ(Text(s), "abcdef");

    s.AssignString(s); // itself: no effect
    EXPECT_EQ(Text(s), "abcdef");
    // The source points into the buffer that is being replaced, so the new text has to be taken
    // from it before that buffer is freed or overwritten.
    s.AssignText(s.GetText() + 2); // from its own text
    EXPECT_EQ(Text(s), "cdef");
    s.AssignChar('z');
    EXPECT_EQ(Text(s), "z");

    // The declarators are evaluated in order, so the copy is made while s still has its text. The
    // move then leaves s null, and clearing it afterwards must be harmless.
    cString copy(s), moved(std::move(s));
    EXPECT_EQ(Text(copy), "z");
    EXPECT_EQ(Text(moved), "z");
    EXPECT_EQ(s.GetText(), nullptr);
    s.Clear();
}

TEST(CoreStringTest, GetAtStaysInsideTheText)
{
    cString s("abc");
    EXPECT_EQ(s.GetAt(0), 'a');
    EXPECT_EQ(s.GetAt(2), 'c');
    // Index 3 is the terminator of "abc"; 4 and -1 lie outside the text and give the same '\0'
    // instead of reading there.
    EXPECT_EQ(s.GetAt(3), '\0');
    EXPECT_EQ(s.GetAt(4), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    EXPECT_EQ(cString().GetAt(0), '\0');
    EXPECT_EQ(cString().GetLastChar(), '\0');
}

TEST(CoreStringTest, FormatCountsAndCutsLongTexts)
{
    cString s;
    // The result is the length written: four letters, one backslash and "007" make 8.
    EXPECT_EQ(s.Format("%s\\%03d", "DATA", 7), 8);
    EXPECT_EQ(Text(s), "DATA\\007");
    // The argument is the text about to be replaced, so formatting must finish before the old
    // buffer is given up. The 8 characters plus "!" make 9.
    EXPECT_EQ(s.Format("%s!", s.GetText()), 9); // its own text as an argument
    EXPECT_EQ(Text(s), "DATA\\007!");

    // With its terminator this text is one character too long for the format buffer. The call
    // reports -1 but still keeps the first kFormatBufferSize - 1 characters; starting one
    // character later fits exactly and returns the length.
    const std::string big(cString::kFormatBufferSize, 'x');
    EXPECT_EQ(s.Format("%s", big.c_str()), -1);
    EXPECT_EQ(s.GetLength(), cString::kFormatBufferSize - 1);
    EXPECT_EQ(s.Format("%s", big.c_str() + 1), cString::kFormatBufferSize - 1);
    EXPECT_EQ(s.Format("%s", ""), 0);
    EXPECT_EQ(s.GetText(), nullptr);
}

TEST(CoreStringTest, Finding)
{
    const cString s("abcabc");
    EXPECT_EQ(s.FindChar('c'), 2);
    EXPECT_EQ(s.ReverseFindChar('c'), 5);
    EXPECT_EQ(s.FindChar('z'), -1);
    // The terminator does not count as part of the text, so it is not found.
    EXPECT_EQ(s.FindChar('\0'), -1);
    EXPECT_EQ(s.FindText("bc"), 1);
    // An empty pattern matches at 0 when searching forward but gives -1 when searching backward. A
    // null pattern, and a cString without text, give -1 too.
    EXPECT_EQ(s.FindText(""), 0);
    EXPECT_EQ(s.FindText(nullptr), -1);
    EXPECT_EQ(s.FindText("cb"), -1);
    EXPECT_EQ(s.ReverseFindText("bc"), 4);
    EXPECT_EQ(s.ReverseFindText("abcabc"), 0);
    EXPECT_EQ(s.ReverseFindText("abcabcd"), -1);
    EXPECT_EQ(s.ReverseFindText(""), -1);
    EXPECT_EQ(s.ReverseFindText(nullptr), -1);
    EXPECT_EQ(s.FindString(cString("ca")), 2);
    EXPECT_EQ(s.FindString(cString()), -1);

    const cString empty;
    EXPECT_EQ(empty.FindChar('a'), -1);
    EXPECT_EQ(empty.ReverseFindChar('a'), -1);
    // Without a text to search, even the empty pattern that matched at 0 above is not found.
    EXPECT_EQ(empty.FindText(""), -1);
    EXPECT_EQ(empty.ReverseFindText("a"), -1);
    EXPECT_EQ(empty.FindString(s), -1);
}

TEST(CoreStringTest, EqualityTreatsNullAndEmptyAlike)
{
    const cString empty, alsoEmpty, abc("abc");
    EXPECT_EQ(empty.EqualsString(alsoEmpty), 1);
    EXPECT_EQ(empty.EqualsText(nullptr), 1);
    // A string without text equals a null pointer or another such string, but not the literal "".
    // IsEmpty() is the way to ask whether there are characters.
    EXPECT_EQ(empty.EqualsText(""), 0);
    EXPECT_EQ(empty.DiffersText(""), 1);
    EXPECT_EQ(empty.DiffersText(nullptr), 0);
    EXPECT_EQ(abc.EqualsText("abc"), 1);
    EXPECT_EQ(abc.EqualsText("ABC"), 0);
    EXPECT_EQ(abc.EqualsText(nullptr), 0);
    EXPECT_EQ(abc.EqualsString(cString("abc")), 1);
    EXPECT_EQ(abc.EqualsString(empty), 0);
    EXPECT_EQ(empty.DiffersString(abc), 1);
    EXPECT_EQ(abc.DiffersString(cString("abd")), 1);
}

TEST(CoreStringTest, Trimming)
{
    // TrimLeft and TrimRight run on separate copies, so left and right each show one trim alone:
    // "\t x" becomes "x" from the left and stays whole from the right.
    struct Case
    {
        const char* in;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"  ", "", ""},
        {" ", "", ""},
        {"a \t\r\n", "a \t\r\n", "a"},
        {"\t x", "x", "\t x"},
        {" \na b\r ", "a b\r ", " \na b"},
        {"ab", "ab", "ab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        cString left(c.in), right(c.in);
        left.TrimLeft();
        right.TrimRight();
        EXPECT_EQ(Text(left), c.left);
        EXPECT_EQ(Text(right), c.right);
        // A string trimmed down to nothing must end up null, not as an empty buffer.
        EXPECT_EQ(left.GetText() == nullptr, c.left[0] == '\0');
        EXPECT_EQ(right.GetText() == nullptr, c.right[0] == '\0');
    }
}

TEST(CoreStringTest, ReplaceAll)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        const char* replacement;
        int32_t count;
        const char* result;
    };
    // Matches do not overlap: in "aaa" the pattern "aa" matches at 0, the search goes on at 2, and
    // the result is "ba" with a count of 1. An empty replacement deletes the matches, while a null
    // replacement, like a null or empty pattern, changes nothing and returns 0.
    const Case cases[] = {
        {"aaaa", "aa", "b", 2, "bb"},    {"aaa", "aa", "b", 1, "ba"},
        {"xxx", "x", "", 3, ""},         {"a.b.c", ".", "\\\\", 2, "a\\\\b\\\\c"},
        {"abc", "z", "y", 0, "abc"},     {"abc", "", "y", 0, "abc"},
        {"abc", nullptr, "y", 0, "abc"}, {"abc", "b", nullptr, 0, "abc"},
        {"", "a", "b", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + (c.pattern ? c.pattern : "null"));
        cString s(c.text);
        EXPECT_EQ(s.ReplaceAll(c.pattern, c.replacement), c.count);
        EXPECT_EQ(Text(s), c.result);
        EXPECT_EQ(s.IsEmpty(), c.result[0] == '\0');
    }
    cString gone("xxx");
    gone.ReplaceAll("x", "");
    EXPECT_EQ(gone.GetText(), nullptr);
}

TEST(CoreStringTest, ReverseAndPlainCasing)
{
    cString s("Abc1");
    s.Reverse();
    EXPECT_EQ(Text(s), "1cbA");
    s.MakeUpper(false);
    EXPECT_EQ(Text(s), "1CBA");
    s.MakeLower(false);
    EXPECT_EQ(Text(s), "1cba");
    cString empty;
    empty.Reverse();
    empty.MakeUpper(false);
    EXPECT_EQ(empty.GetText(), nullptr);
    // The conversion works in place, so it needs a writable array rather than a string literal.
    char buffer[] = "x-y";
    MakeTextUpper(buffer, false);
    EXPECT_STREQ(buffer, "X-Y");
    MakeTextUpper(nullptr, false);
}

TEST(CoreStringTest, LeftAndRight)
{
    const cString abc("abc");
    cString out("old");
    struct Case
    {
        int32_t n;
        const char* left;
        const char* right;
    };
    // A negative count or one beyond the length gives the whole text, while 0 gives an empty one.
    const Case cases[] = {{-1, "abc", "abc"}, {99, "abc", "abc"}, {3, "abc", "abc"},
                          {2, "ab", "bc"},    {1, "a", "c"},      {0, "", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        abc.Left(out, c.n);
        EXPECT_EQ(Text(out), c.left);
        abc.Right(out, c.n);
        EXPECT_EQ(Text(out), c.right);
    }
    cString().Left(out, 2);
    EXPECT_EQ(out.GetText(), nullptr);

    cString self("abcdef"); // the result may go into the string itself
    self.Right(self, 3);
    EXPECT_EQ(Text(self), "def");
}

TEST(CoreStringTest, PathPieces)
{
    struct Case
    {
        const char* path;
        const char* withoutFileName;
        const char* withoutPath;
        const char* withoutDrive;
    };
    // For the directory a backslash wins over a slash: "a\b/c" is cut at the backslash although a
    // slash follows. StripPath keeps what follows the last separator of either kind, and leaves
    // "dir\" whole since nothing follows. StripDrive drops the colon part and up to two
    // backslashes, so three leave one, and a bare "C:" or "C:\" stays as it is.
    const Case cases[] = {
        {"a\\b/c", "a", "c", "a\\b/c"},
        {"a/b/c", "a/b", "c", "a/b/c"},
        {"abc", "", "abc", "abc"},
        {"dir\\", "dir", "dir\\", "dir\\"},
        {"C:\\\\dir\\file", "C:\\\\dir", "file", "dir\\file"},
        {"C:\\dir\\file", "C:\\dir", "file", "dir\\file"},
        {"C:\\\\\\x", "C:\\\\", "x", "\\x"},
        {"C:", "", "C:", "C:"},
        {"C:\\", "C:", "C:\\", "C:\\"},
        {"\\file", "", "file", "\\file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        cString fileName(c.path), path(c.path), drive(c.path);
        // The result is 1 even for "abc", which has no separator and is emptied; a string without
        // text gives 0.
        EXPECT_EQ(fileName.StripFileName(), 1);
        EXPECT_EQ(Text(fileName), c.withoutFileName);
        path.StripPath();
        EXPECT_EQ(Text(path), c.withoutPath);
        drive.StripDrive();
        EXPECT_EQ(Text(drive), c.withoutDrive);
    }
    cString empty;
    EXPECT_EQ(empty.StripFileName(), 0);
}

TEST(CoreStringTest, GetDirectoryAndFileName)
{
    const cString path("data\\assets\\clubs.bin");
    cString out("old");
    EXPECT_EQ(path.GetDirectory(out), 1);
    EXPECT_EQ(Text(out), "data\\assets");
    EXPECT_EQ(path.GetFileName(out), 1);
    EXPECT_EQ(Text(out), "clubs.bin");
    EXPECT_EQ(Text(path), "data\\assets\\clubs.bin");

    EXPECT_EQ(cString().GetFileName(out), 0);
    EXPECT_EQ(out.GetText(), nullptr);
    // A failed call must clear the output, so it gets a text again to make the next check
    // meaningful.
    out.AssignText("old");
    EXPECT_EQ(cString().GetDirectory(out), 0);
    EXPECT_EQ(out.GetText(), nullptr);
}
// With a string heap installed, texts come from it; a text made before the heap went in still goes back to
// the C allocator.
TEST(CoreStringTest, TextsUseTheInstalledStringHeap)
{
    cString before("made before");
    cHeap heap;
    ASSERT_EQ(heap.Create(4096, "strings"), 1);
    g_HeapSlots[HEAP_SLOT_STRING] = &heap;
    {
        // The inner scope destroys s before the heap's blocks are counted and before the slot is
        // emptied.
        cString s("in the heap");
        EXPECT_TRUE(heap.Owns(s.GetText()));
        EXPECT_FALSE(heap.Owns(before.GetText()));
        s.AppendString(before);
        EXPECT_TRUE(heap.Owns(s.GetText()));
        // The slot is filled now, yet this text came from the C allocator, so releasing it has to
        // go by where the text lives.
        before.Clear();
        const std::string big(5000, 'x'); // larger than the heap: the C allocator takes it
        s.AssignText(big.c_str());
        EXPECT_FALSE(heap.Owns(s.GetText()));
        EXPECT_EQ(s.GetLength(), 5000);
    }
    EXPECT_EQ(heap.CountUsed(), 0u);
    // The slot is global and the heap is local; a pointer left here would dangle in later tests.
    g_HeapSlots[HEAP_SLOT_STRING] = nullptr;
}
} // namespace
