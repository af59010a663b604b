/*
 * Saves chunks of records to a slot file, loads them back and checks the block layout, the error
 * codes and that a failed save leaves the old file as it was. Handlers such as TestChunk's write
 * and read their records through a cSaveStream, and TestGame registers three of them with a clock,
 * globals and checksums through one table. The SaveStream fixture gives each test its own slot,
 * and SaveWith and LoadWith run the jobs with small blocks, so that a few records already cross
 * block borders. The path root, calendar and random generators are shared by the whole process, so
 * SetUp prepares them before a test makes its game.
 */
#include "game/world/save_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/crt_random.h"
#include "engine/core/random.h"
#include "engine/core/zip_stream.h"
#include "game/people/player.h"
#include "game/world/game_clock.h"
#include "game/world/name_generator.h"
#include "game/world/save_game.h"
#include "game/world/save_record.h"
#include "platform/file_replace.h"
#include "platform/path_resolver.h"

namespace
{
namespace fs = std::filesystem;

// A block holds at most 511 raw bytes: a piece that would bring it to 512 starts the next one.
constexpr int32_t kSmallBlock = 512;

// A chunk of fixed-size records, written and read by one handler pair.
struct TestChunk
{
    std::string tag;
    uint16_t recordSize = 0;
    std::vector<std::vector<uint8_t>> records;
    // Filled by LoadChunk and kept apart from records, so one chunk can be saved, loaded and
    // compared with itself.
    std::vector<std::vector<uint8_t>> loaded;
    // Reader side: how many records it expects to read, and the piece size it reads them in (0: as written).
    uint32_t readPiece = 0;

    // Byte b of record i is seed + 7i + b, cut to 8 bits: with seed 90, byte 2 of record 1 is 99.
    // Neighbouring records differ, so a swapped or shifted record shows. A count of 0 makes a
    // chunk that only reads.
    static TestChunk Make(const char* tag, uint16_t recordSize, uint16_t count, uint8_t seed)
    {
        TestChunk chunk{tag, recordSize, {}, {}, 0};
        for (uint16_t i = 0; i < count; ++i)
        {
            std::vector<uint8_t> record(recordSize);
            for (uint16_t b = 0; b < recordSize; ++b)
                record[b] = static_cast<uint8_t>(seed + i * 7 + b);
            chunk.records.push_back(record);
        }
        return chunk;
    }

    int32_t SaveChunk(cSaveStream& stream)
    {
        // The record count goes into the header before any record is written, so the loop has to
        // write exactly that many.
        int32_t result = stream.BeginWriteChunk(
            tag.c_str(), recordSize, static_cast<uint16_t>(records.size()), cSaveStream::kChunkCompressed);
        for (size_t i = 0; result == kSaveOk && i < records.size(); ++i)
            result = stream.Write(records[i].data(), recordSize);
        return result;
    }

    // Reads the whole chunk in pieces of the chosen size and only then cuts it into records, so
    // the pieces need not match the records.
    int32_t LoadChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginReadChunk(tag.c_str());
        if (result != kSaveOk) return result;
        const SaveChunkHeader& header = stream.GetLastHeader();
        // BeginReadChunk succeeds on a chunk with another tag, so refusing it is the handler's
        // job. The size is checked as well, because the buffer and the cutting below use this
        // chunk's own recordSize.
        if (header.recordSize != recordSize || tag != header.tag) return kSaveErrBadChunk;
        loaded.clear();
        uint32_t piece = readPiece ? readPiece : recordSize;
        std::vector<uint8_t> all(static_cast<size_t>(header.recordCount) * recordSize);
        for (size_t at = 0; at < all.size(); at += piece)
        {
            // The last piece is shortened to what is left when the piece size does not divide the
            // chunk evenly.
            result =
                stream.Read(all.data() + at, static_cast<uint32_t>(std::min<size_t>(piece, all.size() - at)));
            if (result != kSaveOk) return result;
        }
        for (size_t i = 0; i < header.recordCount; ++i)
            loaded.emplace_back(all.begin() + i * recordSize, all.begin() + (i + 1) * recordSize);
        return kSaveOk;
    }
};

struct BlockInfo
{
    // In the file the packed size comes first, then the raw size, 4 bytes each. offset is where
    // these sizes start, so the packed bytes begin at offset + 8.
    uint32_t packed;
    uint32_t raw;
    size_t offset;
};

class SaveStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The calendar has to be ready before a test builds a TestGame, whose clock starts from a
        // date.
        ASSERT_EQ(InitCalendar(), 1);
        platform::SetPathRoot(TOLVANE_TEST_DATA_DIR);
        name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".SAV";
        // The data folder outlives a run: a slot left by an earlier one would spoil tests that
        // expect no file or plant a link there.
        fs::remove(Native());
        // Every test starts from the same generator state, whatever the tests before it drew.
        SetRandomSeed(kDefaultRandomSeed);
    }
    void TearDown() override
    {
        platform::SetPathRoot("");
        FreeYearTable();
    }

    std::string Native() const { return std::string(TOLVANE_TEST_DATA_DIR) + "/" + name; }
    // Whether a save left a temporary file of its own beside the slot.
    bool TemporaryLeft() const
    {
        // Looks through the slot's whole folder, since a temporary file is known only by how its
        // name relates to the slot's.
        const fs::path slot(Native());
        for (const auto& entry : fs::directory_iterator(slot.parent_path()))
            if (platform::IsWriterTemporaryOf(entry.path().filename().string(), slot.filename().string()))
                return true;
        return false;
    }

    std::vector<uint8_t> FileBytes() const
    {
        std::ifstream in(Native(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFileBytes(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(Native(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The blocks at the front of the file, up to the filler.
    std::vector<BlockInfo> Blocks(size_t count) const
    {
        // The walk does not know where the filler starts: past the last block it reads zeros as
        // blocks of size 0, one every 8 bytes. A caller must ask for no more blocks than there
        // are, or cut the list at the first packed size of 0.
        std::vector<uint8_t> bytes = FileBytes();
        std::vector<BlockInfo> blocks;
        size_t at = 0;
        while (blocks.size() < count && at + 8 <= bytes.size())
        {
            cRecordReader r(bytes.data() + at, 8);
            BlockInfo info{r.U32(0), r.U32(4), at};
            blocks.push_back(info);
            at += 8 + info.packed;
        }
        return blocks;
    }

    int32_t SaveWith(cSaveStream& stream, int32_t blockSize = kSmallBlock)
    {
        // The buffer is made exactly as long as the block size handed over with it, and zeroed so
        // that no earlier job shows through.
        buffer.assign(static_cast<size_t>(blockSize), 0);
        return stream.Save(name.c_str(), buffer.data(), &second, blockSize);
    }
    int32_t LoadWith(cSaveStream& stream, int32_t blockSize = kSmallBlock)
    {
        buffer.assign(static_cast<size_t>(blockSize), 0);
        return stream.Load(name.c_str(), buffer.data(), &second, blockSize);
    }

    // Saves a fresh test game to the slot; its result, the failure in words in failure when given.
    int32_t SaveFreshGame(std::string* failure = nullptr);

    std::string name;
    std::vector<uint8_t> buffer;
    int second = 0;
};

// The game's own chunks around three test chunks.
struct TestGame
{
    TestChunk edge =
        TestChunk::Make("EDGE", 4, 121, 1); // 28 + 120 x 4 = 508: the 121st record would end at 512
    // Two records would take 800 bytes, so each block holds just one of them.
    TestChunk wide = TestChunk::Make("WIDE", 400, 3, 50);
    TestChunk many = TestChunk::Make("MANY", 52, 40, 90);
    cGameClock clock;
    cSaveGlobals globals;
    cSaveChecksums checksums;
    // The three sums differ from each other, so a mix-up between the tables cannot go unnoticed.
    uint32_t clubSum = 1000;
    uint32_t stadiumSum = 2000;
    uint32_t compSystemSum = 3000;
    std::vector<std::string> log;
    cSaveChunkTable table;

    // The log callback gets only the text and no context, so it finds its game here. The game
    // constructed last receives the lines, also when two exist at once.
    static TestGame* s_current;

    TestGame()
    {
        s_current = this;
        clock.Start(cDateTime(2008, 6, 22));
        // Moves the clock off its start, so that a loaded clock that was merely started anew would
        // differ.
        clock.Advance(3000);
        globals.quickMatchEvents = 77;
        globals.statsLibraryLength = 40;
        // A negative value shows that the sign survives the file.
        globals.gameSeed = -5;
        // The sum is fetched through this pointer when it is needed, so a test may still change it
        // after construction. The game must not be copied or moved, since the table and the
        // sources hold its addresses.
        checksums.SetSource(
            CHECKSUM_CLUBS, [](void* c) { return static_cast<TestGame*>(c)->clubSum; }, this);
        checksums.SetSource(
            CHECKSUM_STADIUMS, [](void* c) { return static_cast<TestGame*>(c)->stadiumSum; }, this);
        checksums.SetSource(
            CHECKSUM_COMP_SYSTEM, [](void* c) { return static_cast<TestGame*>(c)->compSystemSum; }, this);
        checksums.SetLog([](const char* text) { s_current->log.emplace_back(text); });

        // Put in any order; registered in file order. The test chunks stand in for later subsystems.
        table.Set(SAVE_PAIR_CHECKSUM, &checksums);
        table.Set(SAVE_PAIR_GLOBALS, &globals);
        table.Set(SAVE_PAIR_CLUBS, &many);
        table.Set(SAVE_PAIR_TIME, &clock);
        table.Set(SAVE_PAIR_TACTICS, &wide);
        table.Set(SAVE_PAIR_STADIUMS, &edge);
    }
    // Six is the number of entries set in the constructor; one more there has to be counted here
    // too.
    void Register(cSaveStream& stream) { EXPECT_EQ(table.RegisterOn(stream), 6); }
};
TestGame* TestGame::s_current = nullptr;

// Game and stream are made anew on each call and only the slot is shared, so forked children can
// call it too. The failure text is copied whether or not the save worked.
int32_t SaveStream::SaveFreshGame(std::string* failure)
{
    TestGame game;
    cSaveStream writer;
    game.Register(writer);
    const int32_t result = SaveWith(writer);
    if (failure) *failure = writer.GetFailure();
    return result;
}
} // namespace

TEST_F(SaveStream, MultiChunkGameIsReadBackIdentically)
{
    TestGame game;
    // Known states for the two generators that the checks at the end look at.
    CrtSrand(4242);
    cPlayer::SetPlayerRandomState(777);
    cSaveStream writer;
    game.Register(writer);
    ASSERT_EQ(SaveWith(writer), kSaveOk);
    EXPECT_FALSE(writer.IsSaving());

    EXPECT_EQ(fs::file_size(Native()), uint64_t(cSaveStream::kFileLength));
    EXPECT_FALSE(TemporaryLeft());
    // TIME (28 + 72) and WIDE's header; WIDE's 400-byte records one a block, the last with EDGE's header
    // and 20 of its records (508 bytes): the 21st would have filled the block and opens the next one.
    std::vector<BlockInfo> blocks = Blocks(4);
    // TIME's 28 + 72 bytes and WIDE's 28-byte header make 128. The fourth block is WIDE's last 400
    // bytes, EDGE's 28-byte header and 20 records of 4.
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].raw, 128u);
    EXPECT_EQ(blocks[1].raw, 400u);
    EXPECT_EQ(blocks[2].raw, 400u);
    EXPECT_EQ(blocks[3].raw, 508u);

    // The clock is compared as its record bytes, which covers all that is saved of it and not just
    // the time.
    uint8_t savedClock[cGameClock::kRecordSize];
    game.clock.WriteRecord(savedClock);
    const uint32_t savedState = GetRandomSeed();

    TestGame loaded;
    // The constructor gave this game the same values as the saved one. They are wiped here, and
    // the three generators moved on below, so whatever matches later must have come from the file.
    loaded.clock = cGameClock();
    loaded.globals.Reset();
    NextRandom();
    CrtRand();
    cPlayer::SetPlayerRandomState(1);
    cSaveStream reader;
    loaded.Register(reader);
    ASSERT_EQ(LoadWith(reader), kSaveOk);
    EXPECT_FALSE(reader.IsLoading());

    EXPECT_EQ(loaded.edge.loaded, game.edge.records);
    EXPECT_EQ(loaded.wide.loaded, game.wide.records);
    EXPECT_EQ(loaded.many.loaded, game.many.records);
    uint8_t loadedClock[cGameClock::kRecordSize];
    loaded.clock.WriteRecord(loadedClock);
    EXPECT_EQ(std::memcmp(savedClock, loadedClock, sizeof(savedClock)), 0);
    EXPECT_EQ(loaded.clock.GetTime(), game.clock.GetTime());
    EXPECT_EQ(loaded.globals.quickMatchEvents, 77u);
    EXPECT_EQ(loaded.globals.statsLibraryLength, 40u);
    EXPECT_EQ(loaded.globals.gameSeed, -5);
    EXPECT_EQ(GetRandomSeed(), savedState);
    // The other two generators a day draws from go on where the saved game left them.
    EXPECT_EQ(CrtRandState(), 4242u);
    EXPECT_EQ(cPlayer::GetPlayerRandomState(), 777u);
    // Both games have the same sums, so the checksum chunk must have found nothing to report.
    EXPECT_TRUE(loaded.log.empty());
}

// Hundreds of blocks, compressed on several cores: each is the deflate stream compressing it alone gives, in
// file order, and the whole reads back.
TEST_F(SaveStream, BlocksCompressedTogetherAreThoseCompressedOneByOne)
{
    TestChunk many = TestChunk::Make("MANY", 400, 300, 9);
    // Every third record becomes a run of one value, so packed sizes vary strongly from block to
    // block and a block in the wrong place would show.
    for (size_t i = 0; i < many.records.size(); i += 3)
        std::fill(many.records[i].begin(), many.records[i].end(), static_cast<uint8_t>(i)); // packs small
    cSaveStream writer;
    writer.AddHandlers(&MemberSaveHandler<TestChunk, &TestChunk::LoadChunk>,
                       &MemberSaveHandler<TestChunk, &TestChunk::SaveChunk>, &many);
    ASSERT_EQ(SaveWith(writer), kSaveOk);
    EXPECT_EQ(fs::file_size(Native()), uint64_t(cSaveStream::kFileLength));

    const std::vector<uint8_t> bytes = FileBytes();
    // Asks for more than the 300 real blocks on purpose; the surplus entries are filler with size
    // 0 and are cut off next.
    std::vector<BlockInfo> blocks = Blocks(400);
    blocks.erase(std::find_if(blocks.begin(), blocks.end(), [](const BlockInfo& b) { return b.packed == 0; }),
                 blocks.end()); // the filler
    ASSERT_EQ(blocks.size(), 300u) << "one a record, the first behind the chunk's header";
    cZipStream zip;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const uint8_t* packed = bytes.data() + blocks[i].offset + 8;
        std::vector<uint8_t> raw(blocks[i].raw);
        uint32_t size = blocks[i].raw;
        ASSERT_NE(zip.Decompress(packed, blocks[i].packed, raw.data(), &size), nullptr) << "block " << i;
        ASSERT_GE(size, 400u);
        // The first block also carries the 28-byte header, 428 bytes in all, so the record is
        // compared from the block's end, which fits every block.
        EXPECT_EQ(std::memcmp(raw.data() + size - 400, many.records[i].data(), 400), 0) << "block " << i;
        uint32_t alone = 0;
        uint8_t* again = zip.Compress(raw.data(), size, nullptr, &alone);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(alone, blocks[i].packed) << "block " << i;
        // The shorter length keeps the comparison inside both buffers when the sizes differ, which
        // the line above has then already reported.
        EXPECT_EQ(std::memcmp(again, packed, std::min(alone, blocks[i].packed)), 0) << "block " << i;
        zip.FreeResult(again);
    }
    zip.Release();

    TestChunk read = TestChunk::Make("MANY", 400, 0, 0);
    cSaveStream reader;
    reader.AddHandlers(&MemberSaveHandler<TestChunk, &TestChunk::LoadChunk>,
                       &MemberSaveHandler<TestChunk, &TestChunk::SaveChunk>, &read);
    ASSERT_EQ(LoadWith(reader), kSaveOk);
    EXPECT_EQ(read.loaded, many.records);
}

// A stream keeps its last job's blocks and reuses a block's packed bytes where the raw bytes at that place are
// the same: after changes inside blocks, blocks shifted by a grown chunk, and a load, each save is byte for
// byte the save of a stream that kept nothing.
TEST_F(SaveStream, KeptBlocksGiveTheFileAFreshStreamWrites)
{
    // Two records of 200 fit a block, the first with the header in 428 bytes, so 60 records make
    // 30 blocks. Record 17, changed below, is the second one in the ninth block.
    TestChunk many = TestChunk::Make("MANY", 200, 60, 3);
    const auto registered = [&](cSaveStream& stream)
    {
        stream.AddHandlers(&MemberSaveHandler<TestChunk, &TestChunk::LoadChunk>,
                           &MemberSaveHandler<TestChunk, &TestChunk::SaveChunk>, &many);
    };
    // Writes to the same slot as the kept stream, so that stream's file has to be read before this
    // is called.
    const auto freshFile = [&]
    {
        cSaveStream fresh;
        registered(fresh);
        EXPECT_EQ(SaveWith(fresh), kSaveOk);
        return FileBytes();
    };
    cSaveStream kept;
    registered(kept);
    ASSERT_EQ(SaveWith(kept), kSaveOk);

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"one byte inside a block", [&] { many.records[17][100] ^= 0x5A; }},
        {"a byte in the first and the last block", [&] {
             ++many.records[0][0];
             ++many.records.back()[199];
         }},
        {"a record more at the front, every block shifted", [&] { many.records.insert(many.records.begin(), many.records[5]); }},
        {"three records fewer, the file shorter", [&] { many.records.erase(many.records.begin() + 30, many.records.begin() + 33); }},
        {"every record changed", [&] {
             for (std::vector<uint8_t>& record : many.records)
                 std::reverse(record.begin(), record.end());
         }},
    };
    // The changes add up: each works on the records the earlier ones left, 60 at first, 61 after
    // the insertion and 58 after the removal.
    for (const Change& change : changes)
    {
        change.apply();
        ASSERT_EQ(SaveWith(kept), kSaveOk) << change.what;
        // Read before freshFile overwrites the slot.
        const std::vector<uint8_t> bytes = FileBytes();
        EXPECT_EQ(bytes, freshFile()) << change.what;
    }

    // A load keeps what it read; a save after it with two records changed writes what a fresh stream writes.
    cSaveStream loaded;
    registered(loaded);
    // The slot now holds the last fresh save, so this stream's kept blocks come from reading only.
    ASSERT_EQ(LoadWith(loaded), kSaveOk);
    EXPECT_EQ(many.loaded, many.records);
    // Records 2 and 40 lie in different blocks, so most blocks may be reused while two must be
    // packed again.
    many.records[2][7] ^= 1;
    many.records[40][150] ^= 1;
    ASSERT_EQ(SaveWith(loaded), kSaveOk);
    const std::vector<uint8_t> afterLoad = FileBytes();
    EXPECT_EQ(afterLoad, freshFile());
}

TEST_F(SaveStream, ARecordThatWouldFillTheBlockStartsTheNextOne)
{
    TestChunk edge = TestChunk::Make("EDGE", 4, 121, 1);
    cSaveStream writer;
    writer.AddHandlers(&MemberSaveHandler<TestChunk, &TestChunk::LoadChunk>,
                       &MemberSaveHandler<TestChunk, &TestChunk::SaveChunk>, &edge);
    ASSERT_EQ(SaveWith(writer), kSaveOk);
    std::vector<BlockInfo> blocks = Blocks(2);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].raw, 508u); // header and 120 records; the 121st would have made 512
    // The 121st record alone: the header is not repeated when a chunk goes on in a new block.
    EXPECT_EQ(blocks[1].raw, 4u);

    TestChunk back = TestChunk::Make("EDGE", 4, 0, 0);
    cSaveStream reader;
    reader.AddHandlers(&MemberSaveHandler<TestChunk, &TestChunk::LoadChunk>,
                       &MemberSaveHandler<TestChunk, &TestChunk::SaveChunk>, &back);
    ASSERT_EQ(LoadWith(reader), kSaveOk);
    EXPECT_EQ(back.loaded, edge.records);

    // A reader whose pieces run past the end of a block does not match the file (7-byte pieces from
    // offset 28 reach 504, and the next would end at 511).
    back.readPiece = 7;
    EXPECT_EQ(LoadWith(reader), kSaveErrBadChunk);
}

TEST_F(SaveStream, PieceSizesAgainstTheBlock)
{
    std::vector<uint8_t> piece(kSmallBlock, 0x11);
    // Writes a chunk of one-byte records as a single piece of the given length, so only that
    // length decides whether it fits.
    struct Writer
    {
        std::vector<uint8_t>* piece;
        uint32_t length;
        int32_t SaveChunk(cSaveStream& stream)
        {
            int32_t result = stream.BeginWriteChunk("PIECE", 1, static_cast<uint16_t>(length), 0);
            return result != kSaveOk ? result : stream.Write(piece->data(), length);
        }
        // Not needed for saving, but AddHandlers refuses a pair with a null handler.
        int32_t LoadChunk(cSaveStream&) { return kSaveOk; }
    };
    struct Case
    {
        uint32_t length;
        int32_t result;
    } cases[] = {
        {kSmallBlock - 1, kSaveOk},       // the largest piece a block holds
        {kSmallBlock, kSaveErrBadBuffer}, // fits no block
    };
    // Even the 511-byte piece does not fit behind the 28-byte header, so it has to get a block of
    // its own.
    for (const Case& c : cases)
    {
        Writer writer{&piece, c.length};
        cSaveStream stream;
        stream.AddHandlers(&MemberSaveHandler<Writer, &Writer::LoadChunk>,
                           &MemberSaveHandler<Writer, &Writer::SaveChunk>, &writer);
        EXPECT_EQ(SaveWith(stream), c.result) << c.length;
        EXPECT_EQ(stream.GetLastError(), c.result);
    }
}

TEST_F(SaveStream, DamagedFilesGiveTheirErrorCodes)
{
    {
        TestGame game;
        cSaveStream writer;
        game.Register(writer);
        ASSERT_EQ(SaveWith(writer), kSaveOk);
    }
    const std::vector<uint8_t> good = FileBytes();
    // The block with WIDE's first record; WIDE's header lies in the block before it and is still
    // read whole.
    const size_t secondBlock = Blocks(2).at(1).offset;

    // Overwrites one 32-bit value in a copy of the good file: the block's packed size at its
    // offset, its raw size 4 bytes further on.
    auto patched = [&](size_t at, uint32_t value)
    {
        std::vector<uint8_t> bytes = good;
        cRecordWriter(bytes.data() + at, 4).U32(0, value);
        return bytes;
    };
    std::vector<uint8_t> flipped = good;
    // The sizes stay right and only the sixth packed byte changes, so the damage is found by
    // inflating the block.
    flipped[secondBlock + 8 + 5] ^= 0x40;
    // Leaves the second block its 8 bytes of sizes and 12 of its packed bytes.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(secondBlock + 20));

    // The sizes above the limit are 513 and have a code each. A raw size of 399 instead of 400 is
    // within the limit, so only the inflated data can contradict it.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t result;
    } cases[] = {
        {"flipped byte in a block", flipped, kSaveErrBadBlock},
        {"packed size above the block", patched(secondBlock, kSmallBlock + 1), kSaveErrPackedTooLarge},
        {"raw size above the block", patched(secondBlock + 4, kSmallBlock + 1), kSaveErrRawTooLarge},
        {"raw size differing from the data", patched(secondBlock + 4, Blocks(2)[1].raw - 1),
         kSaveErrBadBlock},
        {"file cut inside a block", truncated, kSaveErrBadChunk},
    };
    for (const Case& c : cases)
    {
        WriteFileBytes(c.bytes);
        TestGame game;
        cSaveStream reader;
        game.Register(reader);
        EXPECT_EQ(LoadWith(reader), c.result) << c.what;
        EXPECT_EQ(reader.GetLastError(), c.result) << c.what;
        // The second block starts WIDE's records: the failure names the chunk, the record and the reason.
        const std::string words = std::string("chunk \"WIDE\", record 1 of 3: ") + SaveResultText(c.result) + " (" +
                                  std::to_string(c.result) + ")";
        EXPECT_EQ(reader.GetFailure(), words) << c.what;
    }
}

// A symbolic link planted at the slot is refused and what it points to left as it was; one at the slot's old
// temporary name is left alone and the save is made beside it.
TEST_F(SaveStream, ASaveNeverWritesThroughALink)
{
    // The file the links point to; its content is checked at the end to show that neither save
    // went through to it.
    const std::string victim = Native() + ".victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, Native());
    std::string failure;
    EXPECT_EQ(SaveFreshGame(&failure), kSaveErrNoFile);
    EXPECT_EQ(failure, "refused to write " + Native() + ": is a symbolic link, which is never followed here");
    EXPECT_TRUE(fs::is_symlink(Native()));
    // Removing a link removes only the link and leaves its target.
    fs::remove(Native());
    // SetUp clears only the slot itself, and creating the link would throw if an earlier run had
    // left one here.
    fs::remove(Native() + ".tmp");
    fs::create_symlink(victim, Native() + ".tmp");
    ASSERT_EQ(SaveFreshGame(&failure), kSaveOk) << failure;
    EXPECT_EQ(fs::file_size(Native()), uint64_t(cSaveStream::kFileLength));
    EXPECT_FALSE(TemporaryLeft());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    fs::remove(Native() + ".tmp");
    fs::remove(victim);
}

// Saves of one slot by two processes at once, many times over: each reports success truly and the slot is
// always a whole save that loads.
TEST_F(SaveStream, TwoProcessesSavingOneSlotLeaveAWholeSave)
{
    for (int round = 0; round < 8; ++round)
    {
        pid_t children[2];
        // Both children are started before either is waited for, so their saves can overlap.
        for (pid_t& child : children)
        {
            child = ::fork();
            ASSERT_GE(child, 0);
            // _exit ends the child at once, without running the rest of the test or the test
            // program's own exit work. The exit status is all it reports.
            if (child == 0) ::_exit(SaveFreshGame() == kSaveOk ? 0 : 1);
        }
        for (pid_t child : children)
        {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        // Loaded only after both children have ended, so this sees the slot as the two saves left
        // it.
        TestGame game;
        cSaveStream reader;
        game.Register(reader);
        EXPECT_EQ(LoadWith(reader), kSaveOk) << "round " << round << ": " << reader.GetFailure();
        EXPECT_FALSE(TemporaryLeft());
    }
}

// A write the file system refuses part way (here the process's file size limit, as a full disk would) is
// named with its cause, and the old save stays.
TEST_F(SaveStream, AFailedWriteIsSaidWithItsCauseAndKeepsTheOldSave)
{
    ASSERT_EQ(SaveFreshGame(), kSaveOk);
    const std::vector<uint8_t> previous = FileBytes();
    // The child's memory is its own, so the words of its failure come back through this pipe.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The limit is set in a child because the hard limit, once lowered, cannot normally be raised
    // again and would hit the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1,000 bytes are far less than a save file. With the signal ignored, the write past the
        // limit returns an error instead of killing the process; the pipe is not subject to the
        // limit.
        const struct rlimit limit = {1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string failure;
        const bool failed = SaveFreshGame(&failure) == kSaveErrWriteFailed;
        (void)!::write(pipeFds[1], failure.data(), failure.size());
        ::_exit(failed ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string failure;
    char chunk[256];
    // The read returns 0 only when no write end is open any more, which is why the parent closed
    // its own first.
    for (ssize_t got; (got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        failure.append(chunk, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << failure;
    EXPECT_EQ(failure, "cannot write " + name + ": the file is too large");
    // The slot must still hold the first save byte for byte: the failed one never took its place.
    EXPECT_EQ(FileBytes(), previous);
    EXPECT_FALSE(TemporaryLeft());
}

// A folder the save cannot write in: the failure names the file and the system's reason.
TEST_F(SaveStream, AReadOnlyFolderIsNamedWithTheReason)
{
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes in read-only folders";
    const fs::path folder = fs::path(TOLVANE_TEST_DATA_DIR) / "ReadOnlySaves";
    fs::create_directories(folder);
    // Without the write right the folder can be entered and listed, but no file can be created in
    // it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // The slot moves into that folder; SaveWith and Native both build on name.
    name = "ReadOnlySaves/GAME.SAV";
    TestGame game;
    cSaveStream writer;
    game.Register(writer);
    EXPECT_EQ(SaveWith(writer), kSaveErrNoFile);
    EXPECT_EQ(writer.GetFailure(), "cannot create a temporary file beside " + Native() + ": permission denied");
    // The rights are given back before the folder is cleared. The checks above are EXPECTs, so a
    // failure there still reaches this.
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
}

TEST_F(SaveStream, WrongGlobalsCountIsABadChunk)
{
    struct TwoGlobals
    {
        int32_t SaveChunk(cSaveStream& stream)
        {
            // Two records of 16 bytes, where the globals reader accepts a chunk of one. The chunk
            // itself is well formed, so only the count can be the reason for the refusal.
            uint8_t records[32] = {};
            int32_t result = stream.BeginWriteChunk("GLOBALS", 16, 2, cSaveStream::kChunkCompressed);
            return result != kSaveOk ? result : stream.Write(records, sizeof(records));
        }
        int32_t LoadChunk(cSaveStream&) { return kSaveOk; }
    } two;
    cSaveStream writer;
    writer.AddHandlers(&MemberSaveHandler<TwoGlobals, &TwoGlobals::LoadChunk>,
                       &MemberSaveHandler<TwoGlobals, &TwoGlobals::SaveChunk>, &two);
    ASSERT_EQ(SaveWith(writer), kSaveOk);

    cSaveGlobals globals;
    cSaveStream reader;
    cSaveChunkTable table;
    table.Set(SAVE_PAIR_GLOBALS, &globals);
    table.RegisterOn(reader);
    EXPECT_EQ(LoadWith(reader), kSaveErrBadChunk);
}

// Globals of each layout: an older one leaves the name generator to learn from the players; from layout 2 the
// generator's pools follow, read whole or refused.
TEST_F(SaveStream, GlobalsCarryTheNamePoolsFromLayoutTwo)
{
    // The fields a case can spoil; the rest of the 808-byte record stays zero.
    struct Pool
    {
        uint16_t country, firstCount;
        uint32_t firstId;
    };
    struct HandMade
    {
        uint8_t layout = 2;
        uint32_t poolCount = 0;
        std::vector<Pool> pools;
        int32_t SaveChunk(cSaveStream& stream)
        {
            int32_t result =
                stream.BeginWriteChunk("GLOBALS", 16, 1, cSaveStream::kChunkCompressed, 0, layout);
            // Layout 0 has the 16 bytes alone and later layouts 8 more, though the header's record
            // size stays 16. All are zero here.
            uint8_t record[16 + 8] = {};
            if (result == kSaveOk) result = stream.Write(record, layout >= 1 ? 24 : 16);
            if (layout < 2 || result != kSaveOk) return result;
            // The count is written as the case gives it and not taken from pools, so a case can
            // promise more than follows: the last one announces two and writes one.
            uint8_t count[4];
            cRecordWriter(count, 4).U32(0, poolCount);
            result = stream.Write(count, 4);
            for (const Pool& pool : pools)
            {
                uint8_t bytes[808] = {};
                cRecordWriter w(bytes, sizeof bytes);
                w.U16(0, pool.country);
                w.U16(2, pool.firstCount);
                w.U32(8, pool.firstId);
                if (result == kSaveOk) result = stream.Write(bytes, sizeof bytes);
            }
            return result;
        }
        int32_t LoadChunk(cSaveStream&) { return kSaveOk; }
    };
    // For the case where only the failure matters and not its code.
    constexpr int32_t kAnyFailure = -1;
    struct Case
    {
        const char* what;
        HandMade chunk;
        int32_t result;
        // No pools at all still counts as restored, because the chunk was read whole. An older
        // layout loads just as well but leaves this false.
        bool restored;
    } cases[] = {
        {"an older layout", {1, 0, {}}, kSaveOk, false},
        {"no pools", {2, 0, {}}, kSaveOk, true},
        {"more countries than the table", {2, 144, {}}, kSaveErrBadChunk, false},
        {"country 0", {2, 1, {{0, 0, 0}}}, kSaveErrBadChunk, false},
        {"a country past the table", {2, 1, {{144, 0, 0}}}, kSaveErrBadChunk, false},
        {"a count above the pool", {2, 1, {{7, 101, 0}}}, kSaveErrBadChunk, false},
        {"an id naming no text", {2, 1, {{7, 1, 60000}}}, kSaveErrBadChunk, false},
        {"a record cut short", {2, 2, {{7, 0, 0}}}, kAnyFailure, false},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        cSaveStream writer;
        writer.AddHandlers(&MemberSaveHandler<HandMade, &HandMade::LoadChunk>,
                           &MemberSaveHandler<HandMade, &HandMade::SaveChunk>, &c.chunk);
        // A pool record of 808 bytes fits no block of 512, so this test saves and loads with
        // 4,096.
        ASSERT_EQ(SaveWith(writer, 4096), kSaveOk);

        // A new generator for each case, so that an earlier case's restored state cannot carry
        // over.
        cNameGenerator names;
        cSaveGlobals globals;
        globals.names = &names;
        cSaveStream reader;
        cSaveChunkTable table;
        table.Set(SAVE_PAIR_GLOBALS, &globals);
        table.RegisterOn(reader);
        const int32_t result = LoadWith(reader, 4096);
        if (c.result == kAnyFailure)
            EXPECT_NE(result, kSaveOk);
        else
            EXPECT_EQ(result, c.result);
        EXPECT_EQ(names.IsRestored(), c.restored);
    }
}

TEST_F(SaveStream, ChecksumMismatchNamesTheFirstTableInCompareOrder)
{
    {
        TestGame game;
        cSaveStream writer;
        game.Register(writer);
        ASSERT_EQ(SaveWith(writer), kSaveOk);
    }
    // The file holds the sums 1000, 2000 and 3000. Each case loads it into a game with its own
    // sums; the second has two wrong ones and expects only the first to be named.
    struct Case
    {
        uint32_t club, stadium, compSystem;
        int32_t result;
        const char* line;
    } cases[] = {
        {1000, 2000, 3000, kSaveOk, nullptr},
        {1001, 2001, 3000, kSaveErrBadChunk, "Bad Load Checksum - Clubs\n"},
        // Stadiums come before the competition system in the file but after it in the comparison.
        {1000, 2001, 3001, kSaveErrBadChunk, "Bad Load Checksum - Comp System\n"},
        {1000, 2001, 3000, kSaveErrBadChunk, "Bad Load Checksum - Stadiums\n"},
    };
    for (const Case& c : cases)
    {
        TestGame game;
        game.clubSum = c.club;
        game.stadiumSum = c.stadium;
        game.compSystemSum = c.compSystem;
        cSaveStream reader;
        game.Register(reader);
        EXPECT_EQ(LoadWith(reader), c.result);
        if (c.line)
        {
            // The comparison stops at the first difference, so there is one line even when two
            // tables differ.
            ASSERT_EQ(game.log.size(), 1u);
            EXPECT_EQ(game.log[0], c.line);
        }
        else
            EXPECT_TRUE(game.log.empty());
    }
}

TEST_F(SaveStream, LoadedGeneratorStateContinuesTheSequence)
{
    TestGame game;
    // Moves the generator off its default, so a load that merely reset it would be noticed.
    for (int i = 0; i < 10; ++i)
        NextRandom();
    cSaveStream writer;
    game.Register(writer);
    ASSERT_EQ(SaveWith(writer), kSaveOk);
    std::vector<uint32_t> expected;
    // Drawn after the save, so these are the numbers that should follow the saved state.
    for (int i = 0; i < 5; ++i)
        expected.push_back(NextRandom());

    // Reset puts the generator back to the default seed, as the next line checks; the sequence can
    // then only go on if the load restores the state.
    game.globals.Reset();
    EXPECT_EQ(GetRandomSeed(), kDefaultRandomSeed);
    cSaveStream reader;
    game.Register(reader);
    ASSERT_EQ(LoadWith(reader), kSaveOk);
    for (uint32_t draw : expected)
        EXPECT_EQ(NextRandom(), draw);
}

TEST_F(SaveStream, AFailedSaveKeepsThePreviousFile)
{
    TestGame game;
    cSaveStream writer;
    game.Register(writer);
    ASSERT_EQ(SaveWith(writer), kSaveOk);
    const std::vector<uint8_t> previous = FileBytes();

    // Each 300-byte record takes a block of its own, so several blocks have been handed over by
    // the time the handler reports its failure.
    struct Failing
    {
        int32_t SaveChunk(cSaveStream& stream)
        {
            uint8_t record[300] = {};
            int32_t result = stream.BeginWriteChunk("FAIL", 300, 5, 1);
            for (int i = 0; result == kSaveOk && i < 5; ++i)
                result = stream.Write(record, sizeof(record));
            // A code chosen by the handler: Save must return it unchanged and keep it as the last
            // error.
            return result == kSaveOk ? 19 : result;
        }
        int32_t LoadChunk(cSaveStream&) { return kSaveOk; }
    } failing;
    // Added to the writer that already has the game's handlers, so the failure comes after their
    // chunks were written without error.
    writer.AddHandlers(&MemberSaveHandler<Failing, &Failing::LoadChunk>,
                       &MemberSaveHandler<Failing, &Failing::SaveChunk>, &failing);
    EXPECT_EQ(SaveWith(writer), 19);
    EXPECT_EQ(writer.GetLastError(), 19);
    EXPECT_EQ(FileBytes(), previous);
    EXPECT_FALSE(TemporaryLeft());
}

TEST_F(SaveStream, LoadHandlersAndTags)
{
    TestChunk alpha = TestChunk::Make("ALPHA", 10, 3, 4);
    TestChunk beta = TestChunk::Make("BETA", 10, 2, 9);
    cSaveStream writer;
    writer.AddHandlers(&MemberSaveHandler<TestChunk, &TestChunk::LoadChunk>,
                       &MemberSaveHandler<TestChunk, &TestChunk::SaveChunk>, &alpha);
    writer.AddHandlers(&MemberSaveHandler<TestChunk, &TestChunk::LoadChunk>,
                       &MemberSaveHandler<TestChunk, &TestChunk::SaveChunk>, &beta);
    ASSERT_EQ(SaveWith(writer), kSaveOk);

    // A handler answering "nothing to load" does not stop the load; it consumed nothing, so BETA's
    // reader then meets ALPHA's header: the tag differs, the call itself succeeds, and the handler's own
    // check refuses the chunk.
    cSaveStream reader;
    reader.AddHandlers([](cSaveStream&, void*) { return int32_t(kSaveErrNothing); },
                       [](cSaveStream&, void*) { return int32_t(kSaveOk); });
    reader.AddHandlers(&MemberSaveHandler<TestChunk, &TestChunk::LoadChunk>,
                       &MemberSaveHandler<TestChunk, &TestChunk::SaveChunk>, &beta);
    EXPECT_EQ(LoadWith(reader), kSaveErrBadChunk);
    // The header last read stays available after the failed load and shows which chunk was met
    // instead.
    EXPECT_STREQ(reader.GetLastHeader().tag, "ALPHA");
    EXPECT_EQ(reader.GetLastHeader().recordCount, 3);
    EXPECT_EQ(reader.GetLastHeader().GetCompression(), 3);
}

TEST_F(SaveStream, JobsWithoutBufferOrFile)
{
    cSaveStream stream;
    std::vector<uint8_t> block(64);
    EXPECT_EQ(stream.Save(name.c_str(), nullptr, nullptr, 64), kSaveErrBadBuffer);
    EXPECT_EQ(stream.Save(name.c_str(), block.data(), nullptr, 0), kSaveErrBadBuffer);
    EXPECT_EQ(stream.Load(name.c_str(), block.data(), nullptr, 64), kSaveErrNoFile); // no such file
    // A path that leads out of the root gives the same code as a missing file.
    EXPECT_EQ(stream.Load("../outside.SAV", block.data(), nullptr, 64), kSaveErrNoFile);

    // Handler-side calls outside a job.
    uint8_t byte = 0;
    EXPECT_EQ(stream.Write(&byte, 1), kSaveErrNoFile);
    EXPECT_EQ(stream.Read(&byte, 1), kSaveErrNoFile);
    // The null pointer is reported although no job is open either, so the arguments are checked
    // before the job.
    EXPECT_EQ(stream.Write(nullptr, 1), kSaveErrNothing);
    EXPECT_EQ(stream.Read(nullptr, 1), kSaveErrNoDestination);
    EXPECT_EQ(stream.BeginWriteChunk("X", 0, 1, 0), kSaveErrBadRecordSize);
    EXPECT_EQ(stream.BeginWriteChunk(nullptr, 4, 1, 0), kSaveErrNoTag);
    EXPECT_EQ(stream.BeginReadChunk(nullptr), kSaveErrNoTag);
}

TEST(SaveHandlers, RegistryHoldsAtMost150Pairs)
{
    cSaveStream stream;
    SaveHandler handler = [](cSaveStream&, void*) { return int32_t(0); };
    // A refused pair takes no place: after these two the loop can still add the full kMaxHandlers.
    EXPECT_EQ(stream.AddHandlers(nullptr, handler), 0);
    EXPECT_EQ(stream.AddHandlers(handler, nullptr), 0);
    for (int i = 0; i < cSaveStream::kMaxHandlers; ++i)
        ASSERT_EQ(stream.AddHandlers(handler, handler), 1);
    EXPECT_EQ(stream.AddHandlers(handler, handler), 0);
    EXPECT_EQ(stream.GetHandlerCount(), cSaveStream::kMaxHandlers);
    // Reset drops the whole registry, so a stream used again needs its handlers added anew.
    stream.Reset();
    EXPECT_EQ(stream.GetHandlerCount(), 0);
    EXPECT_STREQ(stream.GetFileName(), "core.sav");
}
