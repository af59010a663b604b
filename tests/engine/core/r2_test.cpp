/*
 * Exercises the R2 tree code from name hashing and loading through node walks, keyed lookups and
 * copying. Many tests share the image from SampleR2Image: root keys width, scale and title, a
 * [general] group holding depth, a nested [paths] group and after, then an empty object group. A
 * cR2File needs blocks from Reserve before LoadFromMemory can fill them. Nodes and iterators are
 * then bound to it with SetFile, and Rewind puts an iterator on the root. Start moves between
 * groups, FindChild puts a node on a child, and that node's getters read the value. Expected names
 * and patched byte offsets depend on the sample's layout.
 */
#include "engine/core/core_string.h"
#include "engine/core/r2_file.h"
#include "engine/core/r2_node.h"
#include "platform/path_resolver.h"
#include "r2_image_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A sample tree ready for lookups. The iterator is bound to the file inside the same object, so
// use a sample where it was built: a copy's root would still refer to the first object's file.
struct LoadedSample
{
    std::vector<uint8_t> image = SampleR2Image();
    cR2File file;
    cR2Iterator root;
    LoadedSample()
    {
        // The blocks must exist before the load, because LoadFromMemory does not create them. The
        // check after it is EXPECT rather than ASSERT since GoogleTest's fatal assertions return
        // from the function, which a constructor cannot do.
        file.Reserve(4096, 4096, 4096);
        EXPECT_EQ(1, file.LoadFromMemory(image.data(), uint32_t(image.size()))) << file.GetError();
        root.SetFile(&file);
        root.Rewind();
    }
};

// Gives the walks a std::string to collect, so the lists are compared by text and stay valid after
// the cursor moves on.
std::string NameAt(const cR2Node& n)
{
    return n.GetName();
}
} // namespace

// The short cases can be worked by hand, each step being the hash so far times 128 plus the next
// signed character. "ab" gives 97 * 128 + 98 = 12514, and "\xE9z" gives -23 * 128 + 122 = -2822.
// Characters must therefore count as signed on every platform, or the second result changes.
TEST(R2HashKey, MatchesReferenceValues)
{
    const struct
    {
        const char* text;
        int32_t hash;
    } cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 12514},
        {"\xE9", -23},    // a first byte above 127 starts negative
        {"\xE9z", -2822}, // and the remainder keeps the sign
        {"[general]", 49686365},
        {"WAD_PLATFORM", 236799964},
        {"abcdefghijklmnopqrstuvwxyz0123456789", -383238742}, // the shift wraps into the sign bit
        {"\xFF\xFE\xFD\xFC\xFB", -272679429},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hash, R2HashKey(c.text)) << c.text;
    // A null key hashes like the empty text instead of being read.
    EXPECT_EQ(0, R2HashKey(nullptr));
}

TEST(R2Load, LoadsIntoReservedBlocksAndNeedsThemFromMemory)
{
    const std::vector<uint8_t> image = SampleR2Image();
    cR2File unreserved;
    EXPECT_EQ(0, unreserved.LoadFromMemory(image.data(), uint32_t(image.size())));

    cR2File file;
    file.Reserve(4096, 4096, 4096);
    ASSERT_EQ(1, file.LoadFromMemory(image.data(), uint32_t(image.size()))) << file.GetError();
    EXPECT_STREQ("", file.GetError());
    // Word 1 is the offset of the name pool, which begins straight after the 20-byte header. Words
    // 3 and 4 are the start of the nodes and the end of the image, so their difference is the used
    // size of the node stream.
    EXPECT_EQ(20u, file.GetHeaderWord(1));
    EXPECT_EQ(image.size(), file.GetHeaderWord(4));
    EXPECT_EQ(4096, file.GetNodeStream()->GetCapacity());
    EXPECT_EQ(int(file.GetHeaderWord(4) - file.GetHeaderWord(3)), file.GetNodeStream()->GetUsedSize());
    EXPECT_STREQ("root", file.GetNamePool()->GetText(0));
    EXPECT_EQ(R2HashKey("root"), file.GetNamePool()->GetHash(0));
    // Names are addressed by byte offset into the pool. Offsets run from 0 to the used size minus
    // 1; a negative offset or the used size itself gives null, and a hash asked far outside the
    // pool gives 0.
    EXPECT_EQ(nullptr, file.GetNamePool()->GetText(-1));
    EXPECT_EQ(nullptr, file.GetNamePool()->GetText(file.GetNamePool()->GetUsedSize()));
    EXPECT_EQ(0, file.GetNamePool()->GetHash(1 << 20));

    // An existing block does not grow, even though a fresh file would have taken the image.
    cR2File small;
    small.Reserve(16, 4096, 4096);
    EXPECT_EQ(0, small.LoadFromMemory(image.data(), uint32_t(image.size())));
    EXPECT_NE(nullptr, std::strstr(small.GetError(), "capacity"));
}

// Each case breaks one rule of the format in a copy of a good image. The load must fail, name the
// rule and the image in its error, and leave a tree on which lookups simply find nothing.
TEST(R2Load, HostileImagesAreRefusedWithAReason)
{
    using Patch = std::function<void(std::vector<uint8_t>&)>;
    const std::vector<uint8_t> good = SampleR2Image();
    // Word 2, at byte 8, ends the name pool, so taking off the 20 header bytes gives the pool's
    // length. Word 3, at byte 12, is where the root node starts.
    const uint32_t names = R2ReadU32(good.data() + 8) - 20;
    const uint32_t nodes = R2ReadU32(good.data() + 12);
    auto put = [](std::vector<uint8_t>& v, size_t at, uint32_t w) { R2ImageBuilder::Set(v, at, w); };
    // Offsets in the patches follow the sample's first nodes. A node has its size word at 0, its
    // name offset at 4 and its kind byte at 8. The root start takes 12 bytes, width and scale 16
    // each, so title starts at 12 + 16 + 16 = 44 and its string offset lies at 44 + 12. The case
    // that drops the last 12 bytes also lowers header word 4, because otherwise the header check
    // would refuse it first.
    const struct
    {
        const char* what;
        Patch patch;
        const char* reason;
    } cases[] = {
        {"shorter than the header", [](auto& v) { v.resize(19); }, "header"},
        {"name pool not at 20", [&](auto& v) { put(v, 4, 24); }, "header"},
        {"offsets fall", [&](auto& v) { put(v, 8, R2ReadU32(v.data() + 12) + 4); }, "header"},
        {"end beyond the image", [&](auto& v) { put(v, 16, uint32_t(v.size()) + 1); }, "header"},
        {"name pool without final NUL", [&](auto& v) { v[20 + names - 1] = 'x'; }, "NUL"},
        {"root size word 0", [&](auto& v) { put(v, nodes, 0); }, "size word"},
        {"value size word 0", [&](auto& v) { put(v, nodes + 12, 0); }, "size word"},
        {"size word past the stream", [&](auto& v) { put(v, nodes + 12, 0x7FFFFFF0u); }, "size word"},
        {"value size word 12", [&](auto& v) { put(v, nodes + 12, 12); }, "too short"},
        {"name offset outside the pool", [&](auto& v) { put(v, nodes + 12 + 4, names); }, "name offset"},
        {"name offset at the final NUL", [&](auto& v) { put(v, nodes + 12 + 4, names - 1); }, "name offset"},
        {"string offset outside the pool", [&](auto& v) { put(v, nodes + 44 + 12, 1000); }, "string offset"},
        {"unknown node kind", [&](auto& v) { v[nodes + 12 + 8] = 0x18 | 6; }, "kind"},
        {"group start with a value type", [&](auto& v) { v[nodes + 8] = 0x18 | 2; }, "value type"},
        {"first node not a group", [&](auto& v) { v[nodes + 8] = 0x18 | 1; }, "kind"},
        {"end of tree missing", [&](auto& v) { v.resize(v.size() - 12), put(v, 16, uint32_t(v.size())); },
         "runs past"},
        {"end of tree inside a group", [&](auto& v) { v[nodes + 12 + 8] = 0x30 | 4; }, "inside a group"},
        {"group size does not span its group",
         [&](auto& v) { put(v, nodes, R2ReadU32(v.data() + nodes) - 4); }, "close"},
    };
    for (const auto& c : cases)
    {
        // A fresh copy for each case, so patches never add up and the reason belongs to one fault.
        std::vector<uint8_t> image = good;
        c.patch(image);
        cR2File file;
        file.Reserve(4096, 4096, 4096);
        EXPECT_EQ(0, file.LoadFromMemory(image.data(), uint32_t(image.size()), "bad.r2")) << c.what;
        // Matching part of the reason shows that the intended check refused the image, not an
        // earlier one that happened to trip over the same patch.
        EXPECT_NE(nullptr, std::strstr(file.GetError(), c.reason)) << c.what << ": " << file.GetError();
        EXPECT_NE(nullptr, std::strstr(file.GetError(), "bad.r2")) << c.what;
        // A refused file leaves an empty tree that answers nothing.
        EXPECT_TRUE(file.IsEmpty()) << c.what;
        cR2Iterator root, group;
        root.SetFile(&file);
        root.Rewind();
        root.Start(cR2Iterator::kStartChildGroup, group, "[general]");
        EXPECT_FALSE(group.IsValid()) << c.what;
    }
}

// Checks two promises for damaged input: no read outside the image, and no walk that fails to
// finish. What the damaged trees answer is not compared, as many of them are still well formed.
TEST(R2Load, TruncatedAndCorruptedImagesNeverOverrunOrHang)
{
    const std::vector<uint8_t> good = SampleR2Image();
    // Every proper prefix must fail: below 20 bytes the header is incomplete, and from there on
    // header word 4 still gives the full length, which lies beyond the cut.
    for (size_t n = 0; n < good.size(); ++n)
    {
        cR2File file;
        file.Reserve(4096, 4096, 4096);
        std::vector<uint8_t> cut(good.begin(), good.begin() + n); // exact-size copy: overruns hit ASan
        EXPECT_EQ(0, file.LoadFromMemory(cut.data(), uint32_t(cut.size()))) << n;
    }
    // Any single corrupted byte either loads a tree whose walks all end, or is refused.
    const uint8_t values[] = {0x00, 0x01, 0x0C, 0x30, 0x80, 0xFF};
    for (size_t at = 0; at < good.size(); ++at)
        for (uint8_t value : values)
        {
            std::vector<uint8_t> image = good;
            image[at] = value;
            cR2File file;
            file.Reserve(4096, 4096, 4096);
            // Refusal is a correct result here. Only images that load go on to the walks, for
            // instance one where the byte already had this value.
            if (!file.LoadFromMemory(image.data(), uint32_t(image.size()))) continue;
            // A generous bound on steps. A node takes at least 12 bytes, so a walk that advances
            // by one node per step ends long before it has made as many steps as the image has
            // bytes.
            const int limit = int(image.size());
            cR2Node cursor;
            cursor.SetFile(&file);
            int steps = 0;
            // The counter stops the loop at the limit, so an endless walk shows up as a failed
            // assertion instead of a hung test run.
            while (!cursor.GetEnd() && ++steps < limit)
                file.GetNodeStream()->NextNode(cursor);
            ASSERT_LT(steps, limit) << "NextNode hangs after corrupting byte " << at;
            cR2Node groups;
            groups.SetFile(&file);
            steps = 0;
            while (!groups.GetEnd() && ++steps < limit)
                file.GetNodeStream()->NextGroup(groups);
            ASSERT_LT(steps, limit) << "NextGroup hangs after corrupting byte " << at;
            // These lookups cover a string read, a full search that finds nothing and a move to
            // the next sibling. Their results are ignored on purpose: they only have to return
            // without leaving the blocks.
            cR2Iterator root, group;
            cR2Node key;
            key.SetFile(&file);
            root.SetFile(&file);
            root.Rewind();
            root.FindChild("title", key);
            char text[64];
            key.GetString(text, sizeof(text), "");
            root.Start(cR2Iterator::kStartChildGroup, group, nullptr);
            group.FindChild("nothing", key);
            group.Start(cR2Iterator::kStartNextSibling, root, nullptr);
        }
}

// The earlier tree must not survive a refused load, or lookups would go on answering from data the
// caller believes was replaced.
TEST(R2Load, FailedLoadEmptiesTheEarlierTree)
{
    LoadedSample s;
    std::vector<uint8_t> bad = s.image;
    // One byte short is enough, since header word 4 then points past the end.
    bad.resize(bad.size() - 1);
    EXPECT_EQ(0, s.file.LoadFromMemory(bad.data(), uint32_t(bad.size())));
    // The iterator is still bound to the same file object, but it has to be placed again after the
    // file's content changes.
    s.root.Rewind();
    cR2Node key;
    key.SetFile(&s.file);
    EXPECT_EQ(0, s.root.FindChild("width", key));
    // And a later good load works again.
    EXPECT_EQ(1, s.file.LoadFromMemory(s.image.data(), uint32_t(s.image.size())));
}

// A new cursor counts as standing on the root's start node, so the first call already gives width
// and the root appears only once, at its end.
TEST(R2NodeStream, NextNodeWalksDocumentOrderAndStopsBeforeTheEndOfTree)
{
    LoadedSample s;
    cR2Node cursor;
    cursor.SetFile(&s.file);
    std::vector<std::string> seen;
    for (;;)
    {
        s.file.GetNodeStream()->NextNode(cursor);
        if (cursor.GetEnd()) break;
        seen.push_back(NameAt(cursor));
    }
    // A group is listed twice, for its start and its end node, which carry the same name. object
    // comes twice in a row because nothing lies between the two.
    const std::vector<std::string> expected = {"width",   "scale",  "title",   "[general]", "depth",
                                               "[paths]", "assets", "[paths]", "after",     "[general]",
                                               "object",  "object", "root"};
    EXPECT_EQ(expected, seen);
    // The end-of-tree node is never reported: the cursor keeps the root's end node.
    EXPECT_EQ(kR2KindGroupEnd, cursor.GetKind());
    EXPECT_STREQ("root", cursor.GetName());
}

TEST(R2NodeStream, NextGroupVisitsNestedGroupsThenReportsTheEndEveryTime)
{
    LoadedSample s;
    cR2Node cursor;
    cursor.SetFile(&s.file);
    std::vector<std::string> seen;
    // Three groups are expected, so the fourth call should end the loop. The bound of 10 keeps a
    // walk that never ends from hanging the test.
    for (int i = 0; i < 10; ++i)
    {
        s.file.GetNodeStream()->NextGroup(cursor);
        if (cursor.GetEnd()) break;
        EXPECT_TRUE(cursor.IsValid());
        seen.push_back(NameAt(cursor));
    }
    EXPECT_EQ((std::vector<std::string>{"[general]", "[paths]", "object"}), seen);
    // Unlike NextNode, which leaves the cursor on the last node it reported, NextGroup clears the
    // node at the end. Code that reads the cursor after the loop has to allow for this difference.
    EXPECT_EQ(nullptr, cursor.GetNode());
    EXPECT_FALSE(cursor.IsValid());
    s.file.GetNodeStream()->NextGroup(cursor);
    EXPECT_TRUE(cursor.GetEnd());
    EXPECT_EQ(nullptr, cursor.GetNode());
    EXPECT_FALSE(cursor.IsValid());
    cR2Node again;
    again.SetFile(&s.file);
    s.file.GetNodeStream()->NextGroup(again);
    EXPECT_TRUE(again.GetEnd());
    EXPECT_EQ(nullptr, again.GetNode());
    EXPECT_FALSE(again.IsValid());
}

// The getters give two answers, the return value and the output argument, and they differ when
// something is wrong. The cases below fix both for a matching key, a key of another type, a
// missing key and a node without a file.
TEST(R2Iterator, ReadsKeysWithDefaultsByTheUsualPattern)
{
    LoadedSample s;
    cR2Node key;
    key.SetFile(&s.file);
    int32_t i = 0;
    float f = 0;
    char text[32];

    ASSERT_EQ(1, s.root.FindChild("width", key));
    EXPECT_EQ(640, key.GetInt(i, -1));
    EXPECT_EQ(640, i);
    // On a type mismatch the return value is 0 while the output receives the default, so code that
    // wants the default must read the output argument.
    EXPECT_EQ(0.0f, key.GetFloat(f, 2.5f)); // an int read as float: 0, default kept
    EXPECT_EQ(2.5f, f);
    ASSERT_EQ(1, s.root.FindChild("scale", key));
    EXPECT_EQ(1.5f, key.GetFloat(f, 0));
    EXPECT_EQ(0, key.GetInt(i, 9)); // a float read as int: 0, default kept
    EXPECT_EQ(9, i);
    uint32_t d = 0;
    EXPECT_EQ(0u, key.GetData(d, 1)); // nor as a data reference
    EXPECT_EQ(1u, d);

    ASSERT_EQ(1, s.root.FindChild("title", key));
    EXPECT_STREQ("Tolvane", key.GetString(text, sizeof(text), "x"));
    // A size of 4 leaves room for three characters and the terminator.
    EXPECT_STREQ("Tol", key.GetString(text, 4, "x")); // the buffer's size bounds the copy
    // A null buffer or a null default gives null, even though this key does hold a string.
    EXPECT_EQ(nullptr, key.GetString(nullptr, 4, "x"));
    EXPECT_EQ(nullptr, key.GetString(text, 4, nullptr));

    // Missing key: the default stays, and an empty default gives an empty text.
    EXPECT_EQ(0, s.root.FindChild("height", key));
    EXPECT_FALSE(key.IsValid());
    // A missing key differs from a key of the wrong type: here the default is returned as well as
    // stored.
    EXPECT_EQ(480, key.GetInt(i, 480));
    EXPECT_EQ(480, i);
    // A marker, so the check below shows that the empty default was written and the buffer was not
    // just left alone.
    text[0] = 'z';
    key.GetString(text, sizeof(text), "");
    EXPECT_STREQ("", text);

    // Keys compare their hash first, so a key asked with other letter case is not found.
    EXPECT_EQ(0, s.root.FindChild("WIDTH", key));

    // Into a core string: the default, then the stored text of a string key.
    cString value("old");
    EXPECT_STREQ("dflt", key.GetStringValue(value, "dflt")); // the failed lookup above
    EXPECT_STREQ("dflt", value.GetText());
    ASSERT_EQ(1, s.root.FindChild("title", key));
    EXPECT_STREQ("Tolvane", key.GetStringValue(value, "dflt"));
    EXPECT_STREQ("Tolvane", value.GetText());
    ASSERT_EQ(1, s.root.FindChild("width", key));
    EXPECT_EQ(nullptr, key.GetStringValue(value, "")); // an int key leaves the empty default: no text
    EXPECT_EQ(nullptr, key.GetStringValue(value, nullptr));
    // Without a file the return value is null, yet the string still receives the default.
    cR2Node bare;
    EXPECT_EQ(nullptr, bare.GetStringValue(value, "d"));
    EXPECT_STREQ("d", value.GetText());
}

// Start leaves the iterator it is called on in place and writes the result into its second
// argument. Group names are matched without regard to letter case, in contrast to the keys given
// to FindChild.
TEST(R2Iterator, StartFindsOnlyDirectChildGroupsIgnoringCase)
{
    LoadedSample s;
    cR2Iterator general, paths, nested;
    cR2Node key;
    key.SetFile(&s.file);
    s.root.Start(cR2Iterator::kStartChildGroup, general, "[GENERAL]");
    ASSERT_TRUE(general.IsValid());
    int32_t v = 0;
    ASSERT_EQ(1, general.FindChild("depth", key));
    EXPECT_EQ(3, key.GetInt(v, 0));
    EXPECT_EQ(0, general.FindChild("assets", key)); // keys of nested groups are not children
    EXPECT_EQ(0, general.FindChild("width", key));  // nor are the parent's

    // [paths] exists, but one level down inside [general]. Searching from the root must not
    // descend, so the result is invalid and done; the same name asked from general succeeds.
    s.root.Start(cR2Iterator::kStartChildGroup, nested, "[paths]");
    EXPECT_FALSE(nested.IsValid());
    EXPECT_TRUE(nested.GetDone());
    general.Start(cR2Iterator::kStartChildGroup, paths, "[paths]");
    ASSERT_TRUE(paths.IsValid());
    char text[16];
    ASSERT_EQ(1, paths.FindChild("assets", key));
    EXPECT_STREQ("ASSETS", key.GetString(text, sizeof(text), ""));

    // A missing group: every lookup on it fails and leaves the default.
    cR2Iterator missing;
    s.root.Start(cR2Iterator::kStartChildGroup, missing, "[nothing]");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(0, missing.FindChild("depth", key));
    EXPECT_EQ(77, key.GetInt(v, 77));

    // No name: the first child group.
    cR2Iterator first;
    s.root.Start(cR2Iterator::kStartChildGroup, first, nullptr);
    EXPECT_STREQ("[general]", first.GetName());
}

// Moving on from [general] must skip its whole content, including the nested [paths] group, to
// reach object. object is the last group in the root, so one more step has to report done instead
// of running into the root's end node.
TEST(R2Iterator, NextSiblingStopsAtTheEndOfTheGroup)
{
    LoadedSample s;
    cR2Iterator general, next, last, named;
    s.root.Start(cR2Iterator::kStartChildGroup, general, "[general]");
    general.Start(cR2Iterator::kStartNextSibling, next, nullptr);
    ASSERT_TRUE(next.IsValid());
    EXPECT_STREQ("object", next.GetName());
    next.Start(cR2Iterator::kStartNextSibling, last, nullptr);
    EXPECT_FALSE(last.IsValid());
    EXPECT_TRUE(last.GetDone());
    // With a name, the search looks among the later siblings for that group and fails when none
    // has it.
    general.Start(cR2Iterator::kStartNextSibling, named, "object");
    EXPECT_TRUE(named.IsValid());
    cR2Iterator wrong;
    general.Start(cR2Iterator::kStartNextSibling, wrong, "other");
    EXPECT_FALSE(wrong.IsValid());
}

// An iterator remembers its last hit and first tries the node after it, which is quick when keys
// are read in file order. The shortcut must give the same answers as a full search, so the cases
// here read backwards, repeat a key and move the iterator.
TEST(R2Iterator, FastPathFollowsFileOrderAndNeverAnswersFromAnotherGroup)
{
    LoadedSample s;
    cR2Node key;
    key.SetFile(&s.file);
    int32_t v = 0;
    ASSERT_EQ(1, s.root.FindChild("width", key));
    ASSERT_EQ(1, s.root.FindChild("scale", key)); // the key after the last hit
    ASSERT_EQ(1, s.root.FindChild("scale", key)); // the same key again: full search
    ASSERT_EQ(1, s.root.FindChild("width", key)); // an earlier key: full search
    EXPECT_EQ(640, key.GetInt(v, 0));

    // The node after [general]'s "depth" is "[paths]"; once the iterator moves to "object" that must not be
    // found through the last hit.
    cR2Iterator group;
    // The same iterator is reused on purpose. A new one would have no last hit to carry over, and
    // the check would prove nothing.
    s.root.Start(cR2Iterator::kStartChildGroup, group, "[general]");
    ASSERT_EQ(1, group.FindChild("depth", key));
    s.root.Start(cR2Iterator::kStartChildGroup, group, "object");
    ASSERT_TRUE(group.IsValid());
    EXPECT_EQ(0, group.FindChild("[paths]", key));
    // Nor does the last hit outlive a rewind onto the root: "after" is not a child of the root.
    s.root.Start(cR2Iterator::kStartChildGroup, group, "[general]");
    // FindChild finds group nodes as well as values, which puts the last hit on a group whose
    // following sibling is after.
    ASSERT_EQ(1, group.FindChild("[paths]", key));
    group.Rewind();
    EXPECT_EQ(0, group.FindChild("after", key));
}

// Placeholder names tell the two empty states apart: "No System" for a node without a file, "No
// Data" for one with a file but no node.
TEST(R2Node, NamesWithoutFileOrNodeAndEmptyTrees)
{
    cR2Node bare;
    EXPECT_STREQ("No System", bare.GetName());
    int32_t v = 0;
    // With no file the return value is 0 and only the output gets the default, whereas a missing
    // key in a bound node returns the default too.
    EXPECT_EQ(0, bare.GetInt(v, 5));
    EXPECT_EQ(5, v);
    EXPECT_FALSE(bare.NameIs("x"));

    cR2File empty;
    // Zero sizes ask for the default block size, not for empty blocks.
    empty.Reserve(0, 0, 0);
    EXPECT_EQ(int(kR2DefaultBlockSize), empty.GetNodeStream()->GetCapacity());
    cR2Iterator root, group;
    root.SetFile(&empty);
    EXPECT_STREQ("No Data", root.GetName());
    root.Rewind();
    root.Start(cR2Iterator::kStartChildGroup, group, "[general]");
    EXPECT_FALSE(group.IsValid());
    EXPECT_TRUE(group.GetDone());
    EXPECT_TRUE(group.GetEnd());
    // This node is never bound to a file, so the failing lookup has to cope with both an empty
    // tree and a bare result node.
    cR2Node key;
    EXPECT_EQ(0, root.FindChild("width", key));
}

TEST(R2File, CloneAndAssignCopyTheTree)
{
    LoadedSample s;
    // The caller owns the clone, so it goes straight into a smart pointer.
    std::unique_ptr<cR2File> copy(s.file.Clone());
    s.file.Close(); // the copy must not share the blocks
    cR2Iterator root, general;
    root.SetFile(copy.get());
    root.Rewind();
    root.Start(cR2Iterator::kStartChildGroup, general, "[general]");
    cR2Node key;
    key.SetFile(copy.get());
    int32_t v = 0;
    ASSERT_EQ(1, general.FindChild("depth", key));
    EXPECT_EQ(3, key.GetInt(v, 0));

    cR2File other;
    // Assign copies in the other direction, into an existing object that has no blocks of its own
    // yet.
    other.Assign(*copy);
    EXPECT_EQ(copy->GetHeaderWord(4), other.GetHeaderWord(4));
    other.Release();
    // Release gives up the blocks themselves, so the node stream is null afterwards and IsEmpty
    // has to work without one.
    EXPECT_EQ(nullptr, other.GetNodeStream());
    EXPECT_TRUE(other.IsEmpty());
}

// Load differs from LoadFromMemory in needing no Reserve: it makes the blocks itself, sized to the
// file. The test also separates a file that cannot be opened from one that opens but is refused.
TEST(R2Load, ReadsFilesThroughTheFileServices)
{
    const std::filesystem::path folder = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / "r2_files";
    std::filesystem::create_directories(folder);
    platform::SetPathRoot(folder.string());
    R2ImageBuilder b; // no strings: the string pool is empty
    const uint32_t root = b.Name("root"), k = b.Name("k");
    const size_t r = b.Begin(root);
    b.Int(k, 42);
    b.End(r, root);
    b.EndOfTree(root);
    const std::vector<uint8_t> image = b.Image();
    // Writes the first length bytes of the image. The stream is a temporary, so it is flushed and
    // closed at the end of the statement, before any Load opens the file.
    auto write = [&](const char* name, size_t length)
    {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), length);
    };
    write("Plain.R2", image.size());
    // Header word 4 still gives the full length, so this file opens but fails the header check.
    write("cut.r2", image.size() - 1);

    cR2File file;
    ASSERT_EQ(1, file.Load(".\\PLAIN.r2")) << file.GetError(); // case and separators as the game writes them
    // An empty string pool gets no block at all, so callers must expect null here.
    EXPECT_EQ(nullptr, file.GetStringPool());
    EXPECT_EQ(int(b.names.size()), file.GetNamePool()->GetCapacity()); // blocks made to measure
    cR2Iterator it;
    cR2Node key;
    it.SetFile(&file);
    key.SetFile(&file);
    it.Rewind();
    int32_t v = 0;
    ASSERT_EQ(1, it.FindChild("k", key));
    EXPECT_EQ(42, key.GetInt(v, 0));

    // A file that is not there leaves the tree as it was; one that opens but fails empties it.
    EXPECT_EQ(0, file.Load("missing.r2"));
    EXPECT_NE(nullptr, std::strstr(file.GetError(), "cannot be opened"));
    EXPECT_EQ(0, file.Load(nullptr));
    // Rewind and look up again to show that neither the missing file nor the null name touched the
    // loaded tree.
    it.Rewind();
    EXPECT_EQ(1, it.FindChild("k", key));
    EXPECT_EQ(0, file.Load("cut.r2"));
    EXPECT_NE(nullptr, std::strstr(file.GetError(), "cut.r2"));
    EXPECT_TRUE(file.IsEmpty());
    platform::SetPathRoot("");
}
