/*
 * Checks the string and array containers and the functions that carry values through a serial
 * stream. Both containers come in two forms: one allocates its own storage, the other works inside
 * a fixed buffer it does not own and must refuse whatever would not fit. Refusals are seen through
 * the last recorded assertion text, and leaks through the count of live allocations taken before
 * the work. The serialise tests write into a memory stream, compare the exact bytes, then feed
 * those bytes to a second stream and read them with the same functions.
 */
#include "quarry/containers/q_array.h"
#include "quarry/containers/q_string.h"
#include "quarry/io/q_io_stream.h"
#include "quarry/io/q_serial_stream.h"

#include "engine/core/memory_streams.h"
#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Quarry_lib;

namespace
{

TEST(QString, EmptyTextsShareTheStaticTextAndFreeNothing)
{
    // Taken before any string exists, so an equal count afterwards means that none of the three
    // allocated.
    const int32_t live = qPlatform_MemGetCounters().live;
    qString fromNull(nullptr);
    qString fromEmpty("");
    qString byDefault;
    EXPECT_EQ(qPlatform_MemGetCounters().live, live);
    for (qString* s : {&fromNull, &fromEmpty, &byDefault})
    {
        EXPECT_TRUE(s->IsSharedEmpty());
        EXPECT_EQ(s->length(), 0u);
        EXPECT_STREQ(s->c_str(), "");
    }
    // Compares addresses, not characters: both strings point at the same static text.
    EXPECT_EQ(fromNull.c_str(), fromEmpty.c_str());
    fromEmpty.destroy(); // must not free the shared text (the sanitizer would report it)
    EXPECT_EQ(fromEmpty.length(), 0u);
    EXPECT_TRUE(qString("").IsSharedEmpty());
}

TEST(QString, CopyAssignAndConcatenate)
{
    qString a("pitch");
    qString b(a);
    EXPECT_EQ(b, "pitch");
    EXPECT_NE(a.c_str(), b.c_str());

    const qString& same = a;
    a = same; // self-assignment keeps the text
    EXPECT_EQ(a, "pitch");

    // Releasing the old buffer before copying from it would read freed memory. Skipping two
    // characters of "pitch" leaves "tch".
    a = a.c_str() + 2; // the new text lives inside the old storage
    EXPECT_EQ(a, "tch");
    EXPECT_EQ(a.length(), 3u);

    a = static_cast<const char*>(nullptr);
    EXPECT_TRUE(a.IsSharedEmpty());

    qString joined = qString("foot") + qString("ball");
    EXPECT_EQ(joined, "football");
    EXPECT_EQ(joined.length(), 8u);
    EXPECT_TRUE((qString("") + qString("")).IsSharedEmpty());
}

TEST(QString, FixedStringCopiesOnlyWhatFitsItsStorage)
{
    // 5 characters + NUL, then bytes that belong to someone else.
    char storage[10] = {'a', 'b', 'c', 0, 0, 0, '#', '#', '#', '#'};
    // The size counts characters without the NUL, so 5 covers bytes 0 to 5, and the # marks from
    // byte 6 show any write beyond. The text already in the buffer is taken over, which gives the
    // length 3.
    qString fixed(storage, 5, qFixedStorage);
    EXPECT_TRUE(fixed.IsFixed());
    EXPECT_EQ(fixed.length(), 3u);
    EXPECT_EQ(fixed.c_str(), storage);

    // Five characters and the NUL fill the storage exactly, the longest text that is accepted.
    fixed = "hello";
    EXPECT_STREQ(storage, "hello");
    EXPECT_EQ(fixed.length(), 5u);

    fixed = "goalkeeper"; // would run past the storage: refused, old text kept
    EXPECT_STREQ(qAssertLastFailure(), "Quarry_lib::qString::operator=:containers/qstring.h");
    EXPECT_STREQ(storage, "hello");
    EXPECT_EQ(fixed.length(), 5u);
    EXPECT_EQ(std::memcmp(storage + 6, "####", 4), 0);

    // Assigning from another qString keeps to the same limit as assigning from a plain pointer.
    fixed = qString("kit");
    EXPECT_STREQ(storage, "kit");
    fixed = qString("a longer text");
    EXPECT_STREQ(storage, "kit");

    // A fixed string is emptied in place by writing a NUL into its own storage.
    fixed = static_cast<const char*>(nullptr);
    EXPECT_EQ(storage[0], 0);
    EXPECT_EQ(fixed.length(), 0u);

    // Creating or destroying a fixed string is refused and leaves the storage in place.
    fixed = "ok";
    fixed.create(100);
    EXPECT_STREQ(qAssertLastFailure(), "Quarry_lib::qString::create:containers/qstring.h");
    fixed.destroy();
    EXPECT_STREQ(qAssertLastFailure(), "Quarry_lib::qString::destroy:containers/qstring.h");
    EXPECT_EQ(fixed.c_str(), storage);
    EXPECT_STREQ(storage, "ok");
}

TEST(QArray, GrowsExactlyAndRemovesEveryEqualValue)
{
    const int32_t live = qPlatform_MemGetCounters().live;
    qArray<uint32_t, 13> array;
    EXPECT_EQ(array.Data(), nullptr);
    array.CheckReserveGrow(3);
    EXPECT_EQ(array.Capacity(), 3);
    // A request below the present capacity changes nothing; this call does not shrink.
    array.CheckReserveGrow(2);
    EXPECT_EQ(array.Capacity(), 3);

    for (uint32_t v : {1u, 7u, 7u, 2u, 7u})
        ASSERT_TRUE(array.Add(v));
    EXPECT_EQ(array.Capacity(), 5); // one place at a time beyond the reserve

    // From 1 7 7 2 7 this leaves 1 2 in their old order and returns how many were removed.
    EXPECT_EQ(array.RemoveValue(7u), 3);
    ASSERT_EQ(array.Count(), 2);
    EXPECT_EQ(array[0], 1u);
    EXPECT_EQ(array[1], 2u);
    EXPECT_EQ(array.Capacity(), 2); // storage shrinks to the count
    EXPECT_EQ(array.RemoveValue(9u), 0);

    // Removing the last value also releases the storage, so Data() is null again and the live
    // count returns to its starting value.
    EXPECT_EQ(array.RemoveValue(1u) + array.RemoveValue(2u), 2);
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array.Data(), nullptr);
    EXPECT_EQ(qPlatform_MemGetCounters().live, live);
}

TEST(QArray, FixedArrayNeverGrowsShrinksOrOverruns)
{
    // The fourth word lies outside the array's three places and serves as a guard.
    uint32_t storage[4] = {5, 6, 5, 0xDEAD};
    {
        qArray<uint32_t, 17> fixed(storage, 3, 3);
        fixed.CheckReserveGrow(10);
        EXPECT_STREQ(qAssertLastFailure(), "Quarry_lib::qArray::CheckReserveGrow:containers/qarray.h");
        fixed.SetReserve(1);
        EXPECT_STREQ(qAssertLastFailure(), "Quarry_lib::qArray::SetReserve:containers/qarray.h");
        EXPECT_EQ(fixed.Capacity(), 3);
        EXPECT_EQ(fixed.Data(), storage);
        EXPECT_FALSE(fixed.Add(9)); // full: nothing is written past the storage
        EXPECT_EQ(storage[3], 0xDEADu);

        // The 6 moves down to place 0. The capacity stays 3, unlike in an array that owns its
        // storage, so there is room for the 8 at place 1.
        EXPECT_EQ(fixed.RemoveValue(5u), 2);
        EXPECT_EQ(fixed.Count(), 1);
        EXPECT_EQ(fixed.Capacity(), 3);
        EXPECT_EQ(storage[0], 6u);
        EXPECT_TRUE(fixed.Add(8));
        EXPECT_EQ(storage[1], 8u);
    }
    // Going out of scope did not free storage it does not own (the sanitizer would report it).
    EXPECT_EQ(storage[0], 6u);
}

TEST(QSerialise, StringTravelsAsLengthThenTextWithoutNul)
{
    test::MemorySerialStream out;
    qString text("abc");
    ASSERT_TRUE(qIOStream_SerializeString(out, text));
    // The length is a 32-bit number, lowest byte first, followed by the characters alone.
    EXPECT_EQ(out.bytes, (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c'}));

    // The same function now reads, because this stream was made from existing bytes. The old text
    // is longer than the new one and must be replaced entirely.
    test::MemorySerialStream in(out.bytes);
    qString back("previous text");
    ASSERT_TRUE(qIOStream_SerializeString(in, back));
    EXPECT_EQ(back.length(), 3u);
    EXPECT_STREQ(back.c_str(), "abc");

    test::MemorySerialStream emptyIn(std::vector<uint8_t>{0, 0, 0, 0});
    ASSERT_TRUE(qIOStream_SerializeString(emptyIn, back));
    EXPECT_TRUE(back.IsSharedEmpty());
}

TEST(QSerialise, FixedStringRefusesATextLongerThanItsStorage)
{
    test::MemorySerialStream out;
    qString longText("substitute");
    qIOStream_SerializeString(out, longText);
    // A marker written behind the string, to show where the reader stands after the refusal.
    int32_t after = 42;
    qIOStream_SerializeInt(out, after);

    char storage[8] = "bench";
    qString fixed(storage, 4, qFixedStorage); // four characters of room
    test::MemorySerialStream in(out.bytes);
    EXPECT_FALSE(qIOStream_SerializeString(in, fixed));
    // The ten incoming characters were not stored, not even in part: what remains is the old text,
    // held to four characters.
    EXPECT_STREQ(storage, "benc");
    int32_t next = 0;
    qIOStream_SerializeInt(in, next);
    // A refused text is still consumed from the stream. Otherwise this integer would be read from
    // the middle of "substitute".
    EXPECT_EQ(next, 42); // the stream stayed in step

    test::MemorySerialStream shortIn(std::vector<uint8_t>{3, 0, 0, 0, 'k', 'i', 't'});
    EXPECT_TRUE(qIOStream_SerializeString(shortIn, fixed));
    EXPECT_STREQ(storage, "kit");
}

TEST(QSerialise, IntAndMatrixAreLittleEndianRows)
{
    test::MemorySerialStream out;
    int32_t value = -2;
    qIOStream_SerializeInt(out, value);
    qmMatrix44 matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m[i] = static_cast<float>(i) + 0.5f;
    matrix(0, 0) = 1.0f;
    qIOStream_SerializeMatrix(out, matrix);

    // One transfer for the integer and one for each row of four floats: 4 + 4 * 16 = 68 bytes.
    EXPECT_EQ(out.transfers, (std::vector<uint32_t>{4, 16, 16, 16, 16}));
    ASSERT_EQ(out.bytes.size(), 68u);
    // -2 is 0xFFFFFFFE and 1.0f is 0x3F800000, both stored lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(out.bytes.begin(), out.bytes.begin() + 8),
              (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}));

    test::MemorySerialStream in(out.bytes);
    int32_t readValue = 0;
    qIOStream_SerializeInt(in, readValue);
    qmMatrix44 readMatrix;
    qIOStream_SerializeMatrix(in, readMatrix);
    EXPECT_EQ(readValue, -2);
    // Compares the bits, so a value changed by any conversion on the way would show.
    EXPECT_EQ(std::memcmp(readMatrix.m, matrix.m, sizeof(matrix.m)), 0);
}

TEST(QSerialise, PointerIndexTableAnswersMinusOneForUnknownKeys)
{
    test::MemorySerialStream stream;
    int classA = 0, classB = 0;
    EXPECT_EQ(qIOStream::FindPointerIndex(stream, &classA), -1);
    stream.SetPointerIndex(&classA, 2);
    stream.SetPointerIndex(&classB, 0);
    // Setting a known key again replaces its index, 2 by 1. Since 0 is a valid index, only -1 can
    // mean unknown.
    stream.SetPointerIndex(&classA, 1);
    EXPECT_EQ(qIOStream::FindPointerIndex(stream, &classA), 1);
    EXPECT_EQ(qIOStream::FindPointerIndex(stream, &classB), 0);
    EXPECT_EQ(qIOStream::FindPointerIndex(stream, &stream), -1);
}

} // namespace
