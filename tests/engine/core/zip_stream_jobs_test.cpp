// One stream doing many jobs, as a save or load job uses it: every job gives exactly what a fresh stream
// gives, whatever ran before it.
#include "engine/core/zip_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap.h"
#include "engine/core/random.h"

namespace
{
// Of every eight bytes, five hold a value that changes only every 300 bytes and three come from
// the random generator, so the data shrinks but not to almost nothing. The same size and seed give
// the same bytes.
std::vector<uint8_t> Block(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed;
    for (size_t i = 0; i < size; ++i)
        bytes[i] = i % 8 < 5 ? static_cast<uint8_t>(i / 300 + seed)
                             : static_cast<uint8_t>((state = ParkMillerStep(state)) >> 11);
    return bytes;
}

// Packs with a stream that has done no other job, as the reference for the kept one. The result is
// copied before it is freed, and a failure gives an empty vector, which the caller checks for.
std::vector<uint8_t> FreshlyPacked(const std::vector<uint8_t>& raw)
{
    cZipStream zip;
    zip.SetHeap(nullptr);
    uint32_t size = 0;
    uint8_t* out = zip.Compress(raw.data(), static_cast<uint32_t>(raw.size()), nullptr, &size);
    std::vector<uint8_t> packed = out ? std::vector<uint8_t>(out, out + size) : std::vector<uint8_t>();
    zip.FreeResult(out);
    zip.Release();
    return packed;
}
} // namespace

TEST(ZipStreamJobs, EveryJobOfAKeptStreamMatchesAFreshStream)
{
    // Declared before the stream, so it outlives the stream that takes memory from it.
    cHeap heap;
    ASSERT_EQ(heap.Create(4 << 20, "zip jobs"), 1);
    cZipStream zip;
    zip.SetHeap(&heap);
    // Setting the heap takes the work buffer from it.
    EXPECT_EQ(heap.CountUsed(), 1u);

    // Large enough for the biggest block, 1000 + 11 * 4111 = 46221 bytes.
    std::vector<uint8_t> out(60000);
    for (uint32_t job = 0; job < 12; ++job)
    {
        SCOPED_TRACE(job);
        // Size and seed both change with each job, so anything left over from the previous one
        // would show in the result.
        const std::vector<uint8_t> raw = Block(1000 + job * 4111, 17 + job);
        const std::vector<uint8_t> expected = FreshlyPacked(raw);
        ASSERT_FALSE(expected.empty());

        // Into the work buffer, then into a caller buffer.
        uint32_t size = 0;
        // With no output buffer given, the result lies in memory of the heap, as the ownership
        // check below confirms.
        uint8_t* packed = zip.Compress(raw.data(), static_cast<uint32_t>(raw.size()), nullptr, &size);
        ASSERT_NE(packed, nullptr);
        EXPECT_TRUE(heap.Owns(packed));
        EXPECT_EQ(std::vector<uint8_t>(packed, packed + size), expected);
        zip.FreeResult(packed);
        // The size goes both ways: the room available on entry, the bytes written on return. It
        // has to be set again before each call.
        size = static_cast<uint32_t>(out.size());
        ASSERT_EQ(zip.Compress(raw.data(), static_cast<uint32_t>(raw.size()), out.data(), &size), out.data());
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + size), expected);

        // A failed job between good ones: a damaged stream, or one whose output exceeds the expected size.
        if (job % 3 == 1)
        {
            std::vector<uint8_t> damaged = expected;
            // Flips two bits in the middle of the packed data and leaves its length unchanged.
            damaged[damaged.size() / 2] ^= 0x21;
            uint32_t back = 0;
            EXPECT_EQ(zip.Decompress(damaged.data(), static_cast<uint32_t>(damaged.size()), nullptr, &back),
                      nullptr);
            // One byte less than the data needs, so intact input fails only because of the
            // expected size.
            back = static_cast<uint32_t>(raw.size() - 1);
            EXPECT_EQ(
                zip.Decompress(expected.data(), static_cast<uint32_t>(expected.size()), out.data(), &back),
                nullptr);
            EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusDecompressFailed);
            // Eight bytes can't hold the packed block, and this failure has its own status.
            uint32_t tooSmall = 8;
            EXPECT_EQ(zip.Compress(raw.data(), static_cast<uint32_t>(raw.size()), out.data(), &tooSmall),
                      nullptr);
            EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusOutputTooSmall);
        }

        // Comes after the failures on purpose: the stream has to unpack correctly without being
        // set up again.
        uint32_t back = static_cast<uint32_t>(raw.size());
        ASSERT_EQ(zip.Decompress(expected.data(), static_cast<uint32_t>(expected.size()), out.data(), &back),
                  out.data());
        EXPECT_EQ(back, raw.size());
        EXPECT_TRUE(std::equal(raw.begin(), raw.end(), out.begin()));
    }
    zip.Release();
    // No block may remain, including any taken by jobs that failed.
    EXPECT_EQ(heap.CountUsed(), 0u);
}

TEST(ZipStreamJobs, JobsIntoCallerBuffersTakeNothingMore)
{
    cHeap heap;
    ASSERT_EQ(heap.Create(1 << 20, "zip caller"), 1);
    cZipStream zip;
    zip.SetHeap(&heap);
    ASSERT_EQ(heap.CountUsed(), 1u); // the work buffer
    const std::vector<uint8_t> raw = Block(30000, 5);
    // The packed buffer is larger than the 30000 raw bytes, so running out of room can't be the
    // cause of a failure.
    std::vector<uint8_t> packed(40000), back(raw.size());
    uint32_t size = static_cast<uint32_t>(packed.size());
    ASSERT_NE(zip.Compress(raw.data(), static_cast<uint32_t>(raw.size()), packed.data(), &size), nullptr);
    uint32_t length = static_cast<uint32_t>(back.size());
    // The compression replaced the size with the packed length, which is now the length of the
    // input.
    ASSERT_NE(zip.Decompress(packed.data(), size, back.data(), &length), nullptr);
    EXPECT_EQ(back, raw);
    // Still just the work buffer, so neither job has left a further block in the heap.
    EXPECT_EQ(heap.CountUsed(), 1u);
    zip.Release();
    EXPECT_EQ(heap.CountUsed(), 0u);
}
