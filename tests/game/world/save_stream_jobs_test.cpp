// A save or load job runs all its blocks through one zip stream: the file stays exactly what block-by-block
// fresh compression gives, and a failed job leaves nothing behind for the next one.
#include "game/world/save_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/zip_stream.h"
#include "game/world/save_record.h"
#include "platform/path_resolver.h"

namespace
{
// A block takes 20 whole records: the first holds the 28-byte header and 2,000 bytes, the later
// ones 2,000 each, as a 21st would pass 2,048. The 300 records thus fill 15 blocks.
constexpr int32_t kBlock = 2048;
constexpr uint16_t kRecordSize = 100;
constexpr uint16_t kRecords = 300; // about fifteen blocks

// One chunk of records of small numbers and noise, as the tables write them.
struct Records
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t{kRecordSize} * kRecords);
    std::vector<uint8_t> loaded;

    Records()
    {
        uint32_t state = 99;
        // Of every ten bytes, six hold i / 700, which stays the same for 700 bytes and packs well,
        // and four are noise that hardly packs. The fixed start state makes the same bytes on
        // every run.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = i % 10 < 6 ? static_cast<uint8_t>(i / 700)
                                  : static_cast<uint8_t>((state = ParkMillerStep(state)) >> 13);
    }
    int32_t Save(cSaveStream& stream)
    {
        int32_t result =
            stream.BeginWriteChunk("RECORDS", kRecordSize, kRecords, cSaveStream::kChunkCompressed);
        for (uint16_t i = 0; result == kSaveOk && i < kRecords; ++i)
            result = stream.Write(bytes.data() + size_t{i} * kRecordSize, kRecordSize);
        return result;
    }
    // The count in the header is checked before reading, because the loop asks for kRecords
    // records whatever the file says. The target is zeroed first, so bytes of an earlier load
    // cannot pass for new ones.
    int32_t Load(cSaveStream& stream)
    {
        int32_t result = stream.BeginReadChunk("RECORDS");
        if (result != kSaveOk) return result;
        if (stream.GetLastHeader().recordCount != kRecords) return kSaveErrBadChunk;
        loaded.assign(bytes.size(), 0);
        for (uint16_t i = 0; result == kSaveOk && i < kRecords; ++i)
            result = stream.Read(loaded.data() + size_t{i} * kRecordSize, kRecordSize);
        return result;
    }
};

class SaveStreamJobs : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetPathRoot(TOLVANE_TEST_DATA_DIR);
        // The slot is named after the running test, so the tests of this fixture do not share a
        // file.
        name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".SAV";
        stream.AddHandlers(&MemberSaveHandler<Records, &Records::Load>,
                           &MemberSaveHandler<Records, &Records::Save>, &records);
    }
    void TearDown() override { platform::SetPathRoot(""); }

    std::string Native() const { return std::string(TOLVANE_TEST_DATA_DIR) + "/" + name; }
    // Read whole: byte by byte, 3,000,000 bytes are slow under the sanitizers.
    std::vector<uint8_t> FileBytes() const
    {
        std::vector<uint8_t> bytes(std::filesystem::file_size(Native()));
        std::ifstream(Native(), std::ios::binary)
            .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    void WriteFileBytes(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(Native(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    int32_t Save() { return stream.Save(name.c_str(), buffer.data(), nullptr, kBlock); }
    int32_t Load() { return stream.Load(name.c_str(), buffer.data(), nullptr, kBlock); }

    std::string name;
    Records records;
    cSaveStream stream;
    // As long as the block size that Save and Load pass along with it; the two must change
    // together.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kBlock);
};
} // namespace

TEST_F(SaveStreamJobs, EveryBlockIsWhatAFreshStreamMakesOfIt)
{
    ASSERT_EQ(Save(), kSaveOk);
    const std::vector<uint8_t> file = FileBytes();
    ASSERT_EQ(file.size(), size_t{cSaveStream::kFileLength});

    std::vector<uint8_t> chunkStream;
    size_t at = 0, blocks = 0;
    // Stops once the header and all 30,000 record bytes are gathered; otherwise the zeros behind
    // the last block would be read as blocks of size 0.
    while (at + 8 <= file.size() &&
           chunkStream.size() < size_t{SaveChunkHeader::kSize} + records.bytes.size())
    {
        cRecordReader sizes(file.data() + at, 8);
        const uint32_t packed = sizes.U32(0), raw = sizes.U32(4);
        ASSERT_LE(at + 8 + packed, file.size());
        // Strictly below: a record that would fill the block to its end goes to the next one.
        ASSERT_LT(raw, uint32_t{kBlock});
        std::vector<uint8_t> block(raw);
        uint32_t length = raw;
        // A new inflater for each block proves that no block needs anything from the one before
        // it.
        cZipStream inflater;
        inflater.SetHeap(nullptr);
        ASSERT_NE(inflater.Decompress(file.data() + at + 8, packed, block.data(), &length), nullptr)
            << blocks;
        ASSERT_EQ(length, raw);
        inflater.Release();

        // Packing the inflated bytes again with a stream that has done nothing else must give the
        // very bytes in the file. State carried over from an earlier block of the job would show
        // as a difference here.
        cZipStream fresh;
        fresh.SetHeap(nullptr);
        uint32_t size = 0;
        uint8_t* again = fresh.Compress(block.data(), raw, nullptr, &size);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(again, again + size),
                  std::vector<uint8_t>(file.begin() + static_cast<long>(at + 8),
                                       file.begin() + static_cast<long>(at + 8 + packed)))
            << "block " << blocks;
        fresh.FreeResult(again);
        fresh.Release();

        chunkStream.insert(chunkStream.end(), block.begin(), block.end());
        at += 8 + packed;
        ++blocks;
    }
    EXPECT_GE(blocks, 10u);
    ASSERT_EQ(chunkStream.size(), SaveChunkHeader::kSize + records.bytes.size());
    EXPECT_TRUE(
        std::equal(records.bytes.begin(), records.bytes.end(), chunkStream.begin() + SaveChunkHeader::kSize));
    // What follows the last block up to the fixed file length must be zeros, not remains of other
    // data.
    EXPECT_TRUE(
        std::all_of(file.begin() + static_cast<long>(at), file.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(SaveStreamJobs, AFailedLoadLeavesTheNextJobsWhole)
{
    ASSERT_EQ(Save(), kSaveOk);
    const std::vector<uint8_t> good = FileBytes();
    // A whole load comes first, so the failure below hits a stream that has already worked.
    ASSERT_EQ(Load(), kSaveOk);
    EXPECT_EQ(records.loaded, records.bytes);

    // The fourth block damaged: three blocks inflate, the fourth gives its error.
    std::vector<uint8_t> damaged = good;
    // Each block is 8 bytes of sizes and then its packed bytes, so three steps of 8 + packed size
    // lead to the fourth block.
    size_t at = 0;
    for (int block = 0; block < 3; ++block)
        at += 8 + cRecordReader(good.data() + at, 8).U32(0);
    // The seventh packed byte is changed and the two sizes before it are left alone, so the error
    // has to come from inflating and not from a size check.
    damaged[at + 8 + 6] ^= 0x5A;
    WriteFileBytes(damaged);
    EXPECT_EQ(Load(), kSaveErrBadBlock);
    EXPECT_EQ(stream.GetLastError(), kSaveErrBadBlock);

    // A load and a save after it are those of a stream that never failed.
    WriteFileBytes(good);
    // Emptied so that the comparison below cannot succeed on the bytes of the first load.
    records.loaded.clear();
    ASSERT_EQ(Load(), kSaveOk);
    EXPECT_EQ(records.loaded, records.bytes);
    // The same stream now saves: its blocks must again be those of the first save, with nothing
    // left from the failed load.
    ASSERT_EQ(Save(), kSaveOk);
    EXPECT_TRUE(FileBytes() == good);
}
