/*
 * Tests the IFF chunk reader on images built in memory, both well-formed and damaged. Small
 * helpers build headers, chunks and groups as byte vectors, which nest by being passed as members
 * of an outer group. The reader works through contexts: start one on a stream, step to a chunk,
 * enter a group with a child context, step through its members, then leave to carry on in the
 * parent. Code 0 means success, 255 the regular end of a group or stream, and 15 a bad format.
 */
#include "quarry/io/q_exception.h"
#include "quarry/io/q_iff.h"

#include "engine/core/memory_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarry_lib;

namespace
{

using Bytes = std::vector<uint8_t>;

// Shifts the top byte out first, so 9 becomes 0 0 0 9.
void PutBE(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutId(Bytes& out, const char* id)
{
    // Copies exactly four characters, so shorter ids must be filled with spaces, as in "CAT ".
    out.insert(out.end(), id, id + 4);
}

// A chunk with its header and, after an odd size, the pad byte.
Bytes Chunk(const char* id, const Bytes& data, bool pad = true)
{
    Bytes out;
    PutId(out, id);
    // The size leaves out the pad byte: five data bytes state 5 but take 8 + 5 + 1 = 14 bytes in
    // all.
    PutBE(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (pad && (data.size() & 1)) out.push_back(0);
    return out;
}

// The type is the first four bytes of the group's data, so a group without members has size 4.
// Going through Chunk pads the group as a whole too.
Bytes Group(const char* id, const char* type, const std::vector<Bytes>& members)
{
    Bytes data;
    PutId(data, type);
    for (const Bytes& m : members)
        data.insert(data.end(), m.begin(), m.end());
    return Chunk(id, data);
}

// A header alone, whose stated size need not agree with what follows it; the malformed cases rely
// on that.
Bytes Header(const char* id, uint32_t size)
{
    Bytes out;
    PutId(out, id);
    PutBE(out, size);
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(QIFFReader, WalksAGroupChunkByChunkOverPadBytes)
{
    test::MemoryIOStream stream(Group("FORM", "QMG ",
                                      {Chunk("VERS", {1, 2, 3, 4, 5}), Chunk("DATA", {9, 8, 7, 6}),
                                       Group("LIST", "MIPS", {Chunk("LEVL", {42})})}));
    qIFFContext top;
    ASSERT_EQ(qIFF_Init(&top, &stream), 0);
    ASSERT_EQ(qIFF_NextChunk(&top), 0);
    EXPECT_EQ(top.chunkId, qIFF_ID_FORM);
    EXPECT_EQ(top.groupType, qIFF_MakeId('Q', 'M', 'G', ' '));
    // Stepping onto a group has already read its type, and those four bytes count as read from the
    // chunk.
    EXPECT_EQ(top.chunkRead, 4u);

    qIFFContext form;
    ASSERT_EQ(qIFF_EnterGroup(&top, &form), 0);
    ASSERT_EQ(qIFF_NextChunk(&form), 0);
    EXPECT_EQ(form.chunkId, qIFF_MakeId('V', 'E', 'R', 'S'));
    EXPECT_EQ(form.chunkSize, 5u);
    uint8_t two[2];
    ASSERT_EQ(qIFF_Read(&form, two, 2), 0); // the rest of VERS and its pad byte are skipped
    EXPECT_EQ(two[1], 2);

    ASSERT_EQ(qIFF_NextChunk(&form), 0);
    EXPECT_EQ(form.chunkId, qIFF_MakeId('D', 'A', 'T', 'A'));
    EXPECT_EQ(form.position, 12u + 8 + 6 + 8); // FORM header and type, VERS with its pad, DATA header
    uint8_t data[4];
    ASSERT_EQ(qIFF_Read(&form, data, 4), 0);
    EXPECT_EQ(data[3], 6);

    ASSERT_EQ(qIFF_NextChunk(&form), 0);
    EXPECT_EQ(form.chunkId, qIFF_ID_LIST);
    EXPECT_EQ(form.groupType, qIFF_MakeId('M', 'I', 'P', 'S'));
    qIFFContext list;
    ASSERT_EQ(qIFF_EnterGroup(&form, &list), 0);
    ASSERT_EQ(qIFF_NextChunk(&list), 0);
    EXPECT_EQ(list.chunkId, qIFF_MakeId('L', 'E', 'V', 'L'));
    // Leaving moves the parent on past whatever the child did not read, so the next step does not
    // land inside LEVL.
    ASSERT_EQ(qIFF_LeaveGroup(&form, &list), 0); // LEVL left unread

    EXPECT_EQ(qIFF_NextChunk(&form), 255);
    EXPECT_EQ(form.chunkId, qIFF_ID_END);
    ASSERT_EQ(qIFF_LeaveGroup(&top, &form), 0);
    EXPECT_EQ(qIFF_NextChunk(&top), 255);
    EXPECT_EQ(stream.Tell(), stream.Length());
}

TEST(QIFFReader, MalformedFilesGiveBadFormat)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        int32_t code;
        const char* text;
    };
    // Each case makes only the first step at the top level. There FORM, LIST and CAT are accepted,
    // other ids are refused, and the stated size must fit the bytes left: 9 stated with 8 present
    // fails. An empty stream is an end, not an error.
    const Case cases[] = {
        {"empty stream", {}, 255, "Done"},
        {"PROP at the top", Group("PROP", "QMG ", {}), 15, "Bad format IFF"},
        {"plain chunk at the top", Chunk("DATA", {1, 2}), 15, "Bad format IFF"},
        {"short header", Bytes{'F', 'O', 'R', 'M', 0}, 15, "Bad format IFF"},
        {"reserved size", Header("FORM", 0xFFFFFFFFu) + Bytes(8, 0), 15, "Bad format IFF"},
        {"size past the end", Header("FORM", 9) + Bytes(8, 0), 15, "Bad format IFF"},
        // Taken as negative, this size would pass a signed comparison with the bytes left.
        {"huge size", Header("FORM", 0x80000000u) + Bytes(8, 0), 15, "Bad format IFF"},
        {"group too small for its type", Header("FORM", 2) + Bytes(2, 0), 15, "Bad format IFF"},
        {"LIST at the top", Group("LIST", "ABCD", {}), 0, "No error"},
        {"CAT at the top", Group("CAT ", "ABCD", {}), 0, "No error"},
    };
    for (const Case& c : cases)
    {
        test::MemoryIOStream stream(c.bytes);
        qIFFContext context;
        qIFF_Init(&context, &stream);
        int32_t code = qIFF_NextChunk(&context);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_STREQ(qIFF_ErrorText(code), c.text) << c.what;
    }
}

TEST(QIFFReader, AfterABadSizeTheNextCallEndsTheGroup)
{
    // DATA claims 100 bytes while only 6 are left in the group.
    test::MemoryIOStream stream(Group("FORM", "TEST", {Header("DATA", 100), Bytes(6, 0)}));
    qIFFContext top, form;
    qIFF_Init(&top, &stream);
    ASSERT_EQ(qIFF_NextChunk(&top), 0);
    ASSERT_EQ(qIFF_EnterGroup(&top, &form), 0);
    EXPECT_EQ(qIFF_NextChunk(&form), 15);
    EXPECT_EQ(form.chunkId, qIFF_ID_NONE);
    // The size is cut down to what the group still holds, so the next step skips those 6 bytes and
    // arrives exactly at the end.
    EXPECT_EQ(form.chunkSize, 6u);
    EXPECT_EQ(qIFF_NextChunk(&form), 255);
    EXPECT_EQ(form.position, form.end);
}

TEST(QIFFReader, InsideAGroupAnyIdIsAccepted)
{
    // The top level refuses PROP, but a member may have any id, even one with control characters.
    // The z after \x02 is no hex digit, so the escape ends there and the id has four bytes.
    test::MemoryIOStream stream(Group("FORM", "TEST", {Group("PROP", "ABCD", {}), Chunk("\x01\x02zz", {})}));
    qIFFContext top, form;
    qIFF_Init(&top, &stream);
    ASSERT_EQ(qIFF_NextChunk(&top), 0);
    ASSERT_EQ(qIFF_EnterGroup(&top, &form), 0);
    ASSERT_EQ(qIFF_NextChunk(&form), 0);
    EXPECT_EQ(form.chunkId, qIFF_ID_PROP);
    ASSERT_EQ(qIFF_NextChunk(&form), 0);
    // A chunk without data is valid and does not end the group.
    EXPECT_EQ(form.chunkSize, 0u);
    EXPECT_EQ(qIFF_NextChunk(&form), 255);
}

TEST(QIFFReader, GroupEndingAtAnOddPlaceIsRefused)
{
    // FORM of size 13: its members would end at byte 21 of the file.
    test::MemoryIOStream stream(Group("FORM", "TEST", {Chunk("ODD ", {1}, false)}));
    qIFFContext top, form;
    qIFF_Init(&top, &stream);
    ASSERT_EQ(qIFF_NextChunk(&top), 0);
    // 4 for the type, 8 for the header and 1 data byte without its pad. The step accepts this
    // size; only entering the group is refused.
    EXPECT_EQ(top.chunkSize, 13u);
    EXPECT_EQ(qIFF_EnterGroup(&top, &form), 15);

    // Past the last chunk there is nothing to enter: the child's group is empty, and nothing can be read.
    qIFFContext fresh, child;
    test::MemoryIOStream empty(Bytes{});
    qIFF_Init(&fresh, &empty);
    ASSERT_EQ(qIFF_NextChunk(&fresh), 255);
    EXPECT_EQ(qIFF_EnterGroup(&fresh, &child), 0);
    EXPECT_EQ(qIFF_NextChunk(&child), 255);
    uint8_t byte = 0;
    EXPECT_EQ(qIFF_Read(&fresh, &byte, 1), 15);
}

TEST(QIFFReader, MissingPadAtTheEndOfTheFileEndsIt)
{
    Bytes file =
        Header("FORM", 9) + Bytes{'T', 'E', 'S', 'T', 1, 2, 3, 4, 5}; // no pad byte after the odd size
    test::MemoryIOStream stream(file);
    qIFFContext top;
    qIFF_Init(&top, &stream);
    ASSERT_EQ(qIFF_NextChunk(&top), 0);
    // The chunk ends at byte 17, where the file ends too. Skipping a pad byte would lead to 18,
    // and this counts as the end, not as a bad format.
    EXPECT_EQ(qIFF_NextChunk(&top), 255);
}

TEST(QIFFReader, ReadStaysInsideTheChunkAndReportsShortReads)
{
    test::MemoryIOStream stream(Group("FORM", "TEST", {Chunk("DATA", {1, 2, 3}), Chunk("NEXT", {4, 5})}));
    qIFFContext top, form;
    qIFF_Init(&top, &stream);
    ASSERT_EQ(qIFF_NextChunk(&top), 0);
    ASSERT_EQ(qIFF_EnterGroup(&top, &form), 0);
    ASSERT_EQ(qIFF_NextChunk(&form), 0);
    uint8_t buffer[8] = {};
    EXPECT_EQ(qIFF_Read(&form, buffer, 4), 15); // one past the chunk: nothing read
    EXPECT_EQ(form.chunkRead, 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(qIFF_Read(&form, buffer, 3), 0);
    // All three bytes are used up, and the pad byte that follows cannot be read as data.
    EXPECT_EQ(qIFF_Read(&form, buffer, 1), 15);
    ASSERT_EQ(qIFF_NextChunk(&form), 0);
    EXPECT_EQ(form.chunkId, qIFF_MakeId('N', 'E', 'X', 'T'));

    // A stream that ends before its stated length.
    Bytes truncated = Group("FORM", "TEST", {Chunk("DATA", {1, 2, 3, 4, 5, 6})});
    const uint32_t stated = static_cast<uint32_t>(truncated.size());
    truncated.resize(truncated.size() - 4);
    // The full image has 26 bytes and the stream still states 26, but only 22 are there. The data
    // of DATA begins at byte 20, so the read of 6 gets 2, which chunkRead records although the
    // call fails.
    test::MemoryIOStream shortStream(truncated, stated);
    qIFF_Init(&top, &shortStream);
    ASSERT_EQ(qIFF_NextChunk(&top), 0);
    ASSERT_EQ(qIFF_EnterGroup(&top, &form), 0);
    ASSERT_EQ(qIFF_NextChunk(&form), 0);
    EXPECT_EQ(qIFF_Read(&form, buffer, 6), 15);
    EXPECT_EQ(form.chunkRead, 2u);
    // A missing context has its own code, apart from the format error.
    EXPECT_EQ(qIFF_Read(nullptr, buffer, 1), 1);
}

TEST(QIFFReader, ErrorTextsAndExceptions)
{
    EXPECT_STREQ(qIFF_ErrorText(0), "No error");
    EXPECT_STREQ(qIFF_ErrorText(5), "Invalid top level chunk, must be FORM, LIST or CAT");
    EXPECT_STREQ(qIFF_ErrorText(255), "Done");
    EXPECT_STREQ(qIFF_ErrorText(16), "Unknown IFF error code");
    EXPECT_STREQ(qIFF_ErrorText(-1), "Unknown IFF error code");
    // Reverses the four bytes of the word.
    EXPECT_EQ(qIFF_SwapLong(0x464F524Du), 0x4D524F46u);

    // Caught through the base class, the exception must still give the text that belongs to its
    // code, also for 99, which has no text of its own.
    for (int32_t code : {255, 99, 15})
    {
        try
        {
            throw qIFFException(code);
        }
        catch (const qException& e)
        {
            EXPECT_STREQ(e.GetText(), qIFF_ErrorText(code));
        }
    }
    EXPECT_STREQ(qIFFException(99).GetText(), "Unknown IFF error code");
}

} // namespace
