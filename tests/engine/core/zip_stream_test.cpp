/*
 * Exercises a compressor that writes zlib streams: round trips, refused arguments, size limits,
 * damaged input and a second job started inside the first. Several tests make raw bytes with
 * Compressible or Noise, pack them with Pack, and run a separate stream over the result, checking
 * the returned pointer together with the status. The size variable works both ways: it carries a
 * capacity or an expected length in, with 0 for none stated, and the produced length out. Results
 * the stream allocates itself are handed back through FreeResult.
 */
#include "engine/core/zip_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/heap.h"
#include "engine/core/random.h"

namespace
{
// Text-like bytes that compress well, and noise that does not.
std::vector<uint8_t> Compressible(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // The literal holds 16 characters, so i % 16 stays clear of its terminator. The added 0, 1 or
    // 2 changes every 4096 bytes: byte 0 is 's', byte 4096 is 't', byte 8192 is 'u' and byte 12288
    // is 's' again.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>("save game block "[i % 16] + (i / 4096) % 3);
    return bytes;
}

std::vector<uint8_t> Noise(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>((state = ParkMillerStep(state)) >> 7);
    return bytes;
}

struct Packed
{
    std::vector<uint8_t> bytes;
};

Packed Pack(const std::vector<uint8_t>& raw)
{
    cZipStream zip;
    zip.SetHeap(nullptr);
    uint32_t size = 0;
    uint8_t* out = zip.Compress(raw.data(), static_cast<uint32_t>(raw.size()), nullptr, &size);
    EXPECT_NE(out, nullptr);
    // The bytes are copied before FreeResult, so Packed stays valid after the block and the stream
    // are gone.
    Packed packed{std::vector<uint8_t>(out, out + size)};
    zip.FreeResult(out);
    zip.Release();
    return packed;
}
} // namespace

TEST(ZipStream, RoundTripOfASaveBlock)
{
    std::vector<uint8_t> raw = Compressible(51200);
    cZipStream zip;
    zip.SetHeap(nullptr);

    uint32_t packedSize = 0;
    uint8_t* packed = zip.Compress(raw.data(), 51200, nullptr, &packedSize);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusOk);
    EXPECT_LT(packedSize, 51200u);
    EXPECT_EQ(packed[0], 0x78); // zlib header of the default level
    EXPECT_EQ(packed[1], 0x9C);

    uint32_t rawSize = 0;
    uint8_t* unpacked = zip.Decompress(packed, packedSize, nullptr, &rawSize);
    ASSERT_NE(unpacked, nullptr);
    EXPECT_EQ(rawSize, 51200u);
    EXPECT_EQ(std::memcmp(unpacked, raw.data(), raw.size()), 0);

    zip.FreeResult(packed);
    zip.FreeResult(unpacked);
    zip.Release();
    // zip is still in scope here, so this outcome comes from Release and not from the destructor.
    EXPECT_FALSE(cZipStream::AnyStreamExists());
}

TEST(ZipStream, BadArgumentsGiveStatus2)
{
    cZipStream zip;
    zip.SetHeap(nullptr);
    uint8_t data[4] = {1, 2, 3, 4};
    uint8_t out[64];
    uint32_t size = 0;
    uint32_t noCapacity = 0;
    struct Case
    {
        const void* data;
        uint32_t length;
        void* out;
        uint32_t* size;
    } cases[] = {
        {nullptr, 4, nullptr, &size}, // no data
        {data, 0, nullptr, &size},    // zero length
        {data, 4, nullptr, nullptr},  // no size variable
        {data, 4, out, &noCapacity},  // a caller buffer of unstated capacity
    };
    // The rows share one stream, so a refusal must also leave it idle. A size of 0 is fine with a
    // null output, but not with a caller's buffer, whose capacity is stated nowhere else.
    for (const Case& c : cases)
    {
        EXPECT_EQ(zip.Compress(c.data, c.length, c.out, c.size), nullptr);
        EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusBadArguments);
        EXPECT_EQ(zip.Decompress(c.data, c.length, c.out, c.size), nullptr);
        EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusBadArguments);
        EXPECT_FALSE(zip.IsBusy());
    }
}

TEST(ZipStream, ExpectedSizeBoundsTheDecompressedLength)
{
    std::vector<uint8_t> raw = Compressible(10000);
    Packed packed = Pack(raw);
    cZipStream zip;
    zip.SetHeap(nullptr);

    uint32_t size = 9999;
    EXPECT_EQ(zip.Decompress(packed.bytes.data(), static_cast<uint32_t>(packed.bytes.size()), nullptr, &size),
              nullptr);
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusDecompressFailed);

    // 0 sets no bound, 10000 is met exactly and 20000 is merely an upper limit; size is
    // overwritten with the real 10000 each time.
    for (uint32_t expected : {0u, 10000u, 20000u})
    {
        size = expected;
        uint8_t* out =
            zip.Decompress(packed.bytes.data(), static_cast<uint32_t>(packed.bytes.size()), nullptr, &size);
        ASSERT_NE(out, nullptr) << expected;
        EXPECT_EQ(size, 10000u);
        zip.FreeResult(out);
    }
}

// The caller's buffer is written directly with its capacity as the limit: a short buffer fails and
// nothing is written past its end.
TEST(ZipStream, CallerBufferIsNeverOverrun)
{
    std::vector<uint8_t> raw = Noise(4000);
    Packed packed = Pack(raw);
    const uint32_t packedSize = static_cast<uint32_t>(packed.bytes.size());
    cZipStream zip;
    zip.SetHeap(nullptr);

    // The 16 spare bytes, plus the last byte that the short capacity leaves out, keep 0xAB unless
    // the call writes past its limit. An overrun of up to 17 bytes still lands inside the vector
    // and is seen.
    std::vector<uint8_t> out(packedSize + 16, 0xAB);
    uint32_t size = packedSize - 1;
    EXPECT_EQ(zip.Compress(raw.data(), 4000, out.data(), &size), nullptr);
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusOutputTooSmall);
    for (uint32_t i = packedSize - 1; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xAB) << i;

    // size is also an output, so it is set again before each call. Exactly packedSize bytes must
    // be enough.
    size = packedSize;
    EXPECT_EQ(zip.Compress(raw.data(), 4000, out.data(), &size), out.data());
    EXPECT_EQ(size, packedSize);
    EXPECT_EQ(std::memcmp(out.data(), packed.bytes.data(), packedSize), 0);

    std::vector<uint8_t> back(4000 + 16, 0xCD);
    size = 3999;
    EXPECT_EQ(zip.Decompress(packed.bytes.data(), packedSize, back.data(), &size), nullptr);
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusDecompressFailed);
    for (uint32_t i = 3999; i < back.size(); ++i)
        ASSERT_EQ(back[i], 0xCD) << i;

    size = 4000;
    EXPECT_EQ(zip.Decompress(packed.bytes.data(), packedSize, back.data(), &size), back.data());
    EXPECT_EQ(size, 4000u);
    EXPECT_EQ(std::memcmp(back.data(), raw.data(), 4000), 0);
}

TEST(ZipStream, OutputBeyondTheWorkBufferNeedsACallerBuffer)
{
    const uint32_t big = cZipStream::kWorkBufferSize + 1000;
    std::vector<uint8_t> noise = Noise(big);
    cZipStream zip;
    zip.SetHeap(nullptr);
    uint32_t size = 0;
    EXPECT_EQ(zip.Compress(noise.data(), big, nullptr, &size), nullptr);
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusCompressFailed);

    std::vector<uint8_t> raw = Compressible(big);
    Packed packed = Pack(raw);
    size = 0;
    EXPECT_EQ(zip.Decompress(packed.bytes.data(), static_cast<uint32_t>(packed.bytes.size()), nullptr, &size),
              nullptr);
    // Overflowing the work buffer gives kStatusCompressFailed even for a decompression, while
    // passing a stated expected size gives kStatusDecompressFailed.
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusCompressFailed);

    std::vector<uint8_t> back(big);
    size = big;
    EXPECT_NE(
        zip.Decompress(packed.bytes.data(), static_cast<uint32_t>(packed.bytes.size()), back.data(), &size),
        nullptr);
    EXPECT_EQ(back, raw);
}

TEST(ZipStream, DamagedOrTruncatedStreamsFail)
{
    std::vector<uint8_t> raw = Compressible(20000);
    Packed packed = Pack(raw);
    cZipStream zip;
    zip.SetHeap(nullptr);

    // A zlib stream ends in a four-byte checksum, so cutting 3 bytes leaves the compressed data
    // whole. The call must still fail, which means that producing the full output is not enough:
    // the stream has to reach its end.
    uint32_t size = 0;
    EXPECT_EQ(
        zip.Decompress(packed.bytes.data(), static_cast<uint32_t>(packed.bytes.size() - 3), nullptr, &size),
        nullptr);
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusDecompressFailed);

    std::vector<uint8_t> damaged = packed.bytes;
    // The flipped bits may break the deflate codes or merely change the output; in the second case
    // the checksum catches it.
    damaged[damaged.size() / 2] ^= 0x5A;
    size = 0;
    EXPECT_EQ(zip.Decompress(damaged.data(), static_cast<uint32_t>(damaged.size()), nullptr, &size), nullptr);
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusDecompressFailed);
    EXPECT_FALSE(zip.IsBusy());
}

namespace
{
// A heap that starts a second job on the stream while the first is asking for its result block.
class ReentrantHeap : public cHeap
{
public:
    cZipStream* stream = nullptr;
    int32_t innerStatus = 0;
    int allocations = 0;

    void* Alloc(std::uint32_t size, std::uint32_t alignment, const char* tag) override
    {
        ++allocations;
        if (stream && tag && std::strcmp(tag, "ZIP-COMP") == 0)
        {
            // This call runs inside the outer Compress. It has to be refused before it asks for a
            // result block of its own, or it would enter this branch again.
            uint8_t byte = 7;
            uint32_t innerSize = 0;
            EXPECT_EQ(stream->Compress(&byte, 1, nullptr, &innerSize), nullptr);
            // The status is saved at once because the outer job sets it again, to kStatusOk, when
            // it completes.
            innerStatus = stream->GetStatus();
        }
        return cHeap::Alloc(size, alignment, tag);
    }
};
} // namespace

TEST(ZipStream, ASecondJobWhileBusyIsRefusedAndTheFirstCompletes)
{
    ReentrantHeap heap;
    ASSERT_EQ(heap.Create(1 << 20, "zip test"), 1);
    cZipStream zip;
    zip.SetHeap(&heap);
    heap.stream = &zip;

    std::vector<uint8_t> raw = Compressible(3000);
    uint32_t size = 0;
    uint8_t* packed = zip.Compress(raw.data(), 3000, nullptr, &size);
    EXPECT_EQ(heap.innerStatus, cZipStream::kStatusBusy);
    ASSERT_NE(packed, nullptr);
    EXPECT_TRUE(heap.Owns(packed));
    EXPECT_EQ(zip.GetStatus(), cZipStream::kStatusOk);
    heap.stream = nullptr;

    uint32_t back = 0;
    uint8_t* unpacked = zip.Decompress(packed, size, nullptr, &back);
    ASSERT_NE(unpacked, nullptr);
    EXPECT_EQ(std::memcmp(unpacked, raw.data(), 3000), 0);
    zip.FreeResult(packed);
    zip.FreeResult(unpacked);
    zip.Release();
    // Both results must be freed and the stream released before the count can fall to zero.
    EXPECT_EQ(heap.CountUsed(), 0u);
}
