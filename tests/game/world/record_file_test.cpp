/*
 * Tests filling a fixed-slot table from binary record files, and saving and reloading such a
 * table. BinWriter builds the bytes, cRecordFile::Frame checks them against a record size, and the
 * table then takes each record in turn, asking CityId for the slot and FillCity for the contents.
 * The RecordFile tests run this in memory through FillFrom, while the RecordFileLoad tests go
 * through LoadRecordFile with files written under a ScratchRoot. TableChunk uses the same element
 * type but its own 12-byte layout, written and read by a pair of save stream handlers.
 */
#include "game/world/collection.h"
#include "game/world/record_file.h"

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Record files as the content compiler writes them: a zeroed header with the count at offset 8, then the
// records.
class BinWriter
{
public:
    // The header is 16 bytes long, so the first record starts at offset 16 and a file of two
    // 8-byte records has 32 bytes.
    explicit BinWriter(uint32_t recordSize) : m_RecordSize(recordSize), m_Bytes(16, 0) {}

    // A record of the cities' shape: u32 value at 0, u16 name at 4, id in bits 0-9 of the u16 at 6.
    BinWriter& City(uint16_t id, uint32_t value, uint16_t name = 0)
    {
        // The record begins at the old end of the buffer. The resize must come before the writes,
        // since Put stores by index and does not grow anything. The record size has to be at least
        // 8, where the id word ends.
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + m_RecordSize, 0);
        Put(at, value, 4);
        Put(at + 4, name, 2);
        Put(at + 6, id, 2);
        ++m_Count;
        return *this;
    }
    // Replaces the count but leaves the records alone, to make a header that disagrees with them.
    // Call it after the last City, because each City adds one to the count as it stands: City,
    // Count(3), City would store 4.
    BinWriter& Count(int32_t count)
    {
        m_Count = count;
        return *this;
    }
    std::vector<uint8_t> Bytes() const
    {
        // The count goes into a copy, low byte first at offsets 8 to 11. Converting to unsigned
        // before the shift makes a negative count come out as its two's complement bytes, so -1 is
        // stored as four 0xFF bytes.
        std::vector<uint8_t> bytes = m_Bytes;
        for (int i = 0; i < 4; ++i)
            bytes[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(m_Count) >> (8 * i));
        return bytes;
    }

private:
    // Stores the low byte first: 0x0407 written with size 2 becomes 07 04.
    void Put(size_t at, uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            m_Bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    uint32_t m_RecordSize;
    std::vector<uint8_t> m_Bytes;
    int32_t m_Count = 0;
};

// The one element type of these tests, even where the table is called Clubs, Countries or
// Stadiums; only the name and capacity given to Init differ.
struct City
{
    RecordRef ref;
    uint32_t value = 0;
    uint16_t name = 0;
    RecordRef GetRef() const { return ref; }
};

using Cities = cCollection<City>;

constexpr uint32_t kCitySize = 8;

// The mask keeps ids within 0 to 1023. A result of 0 makes the table pass over the record.
uint32_t CityId(cRecordReader& record)
{
    return record.U16(6) & 0x3FF;
}

// Refuses a record whose value is 0xDEAD, as a record's parser may.
int FillCity(City& city, cRecordReader& record)
{
    // The fields are written before the verdict is known, so a refused city has already been
    // changed when 0 is returned. Emptying the slot again is left to the table.
    city.value = record.U32(0);
    city.name = record.U16(4);
    city.ref = RecordRef(static_cast<uint16_t>(CityId(record)), kKindCity);
    return city.value != 0xDEAD;
}

// A framing failure is returned before the table is involved, so kRecordFileRefused means no
// record was tried. Any other result comes from the table itself.
int32_t FillFrom(Cities& cities, const std::vector<uint8_t>& bytes, bool skipTaken = false)
{
    cRecordFile file;
    const int32_t framed = file.Frame(bytes.data(), bytes.size(), kCitySize);
    if (framed != 0) return framed;
    return cities.FillFromRecords(file, CityId, FillCity, skipTaken);
}

TEST(RecordFile, FrameRefusesFilesShorterThanTheirCount)
{
    const std::vector<uint8_t> two = BinWriter(kCitySize).City(1, 10).City(2, 20).Bytes();
    std::vector<uint8_t> trailing = two;
    trailing.push_back(0x55);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // A refused file reports a count of 0, so a loop over its records would run no times.
        int32_t result, count;
    };
    // A count of n needs 16 + 8n bytes, and surplus bytes are accepted: 32 or 33 bytes hold two
    // records, 31 do not. The huge count guards the size sum: 0x7FFFFFFF * 8 + 16 wraps to 8 in 32
    // bits, which would seem to fit the 24 bytes present. The cut header still contains the whole
    // count field, yet 12 bytes are less than a header.
    const Case cases[] = {
        {"exact", two, 0, 2},
        {"trailing bytes", trailing, 0, 2},
        {"empty", BinWriter(kCitySize).Bytes(), 0, 0},
        {"one byte short", std::vector<uint8_t>(two.begin(), two.end() - 1), kRecordFileRefused, 0},
        {"count beyond the records", BinWriter(kCitySize).City(1, 10).Count(3).Bytes(), kRecordFileRefused,
         0},
        {"huge count", BinWriter(kCitySize).City(1, 10).Count(0x7FFFFFFF).Bytes(), kRecordFileRefused, 0},
        {"negative count", BinWriter(kCitySize).City(1, 10).Count(-1).Bytes(), kRecordFileRefused, 0},
        {"header cut", std::vector<uint8_t>(two.begin(), two.begin() + 12), kRecordFileRefused, 0},
        {"no bytes", {}, kRecordFileRefused, 0},
    };
    for (const Case& c : cases)
    {
        // A new object for each case, so that a count left by an earlier case cannot pass for this
        // one's.
        cRecordFile file;
        EXPECT_EQ(file.Frame(c.bytes.data(), c.bytes.size(), kCitySize), c.result) << c.what;
        EXPECT_EQ(file.GetCount(), c.count) << c.what;
    }

    cRecordFile file;
    // A record size of 0 is refused even for good bytes, and the refusal does not stop the same
    // object from framing them properly next.
    EXPECT_EQ(file.Frame(two.data(), two.size(), 0), kRecordFileRefused);
    ASSERT_EQ(file.Frame(two.data(), two.size(), kCitySize), 0);
    // Record numbers start at 0, so record 1 is the second one, at offset 24.
    EXPECT_EQ(file.GetRecord(1).U32(0), 20u);
    // Records are bounded: a read past a record's end or outside the file gives 0.
    EXPECT_EQ(file.GetRecord(0).U32(kCitySize), 0u);
    EXPECT_EQ(file.GetRecord(2).U32(0), 0u);
    EXPECT_EQ(file.GetRecord(-1).U32(0), 0u);
}

TEST(RecordFile, RecordsFillTheirSlotsAndIdZeroIsSkipped)
{
    Cities cities;
    // The capacity is also the highest usable id: 673 gives slots 0 to 673, which is why the city
    // with id 673 fits.
    ASSERT_EQ(cities.Init("Cities", 673), 0);
    // Bits 10-15 above the id are not part of it.
    const auto bytes = BinWriter(kCitySize).City(0x0400 | 7, 70, 700).City(0, 99).City(673, 6730).Bytes();
    EXPECT_EQ(FillFrom(cities, bytes), 0);
    // Three records make two cities, as id 0 is passed over without failing the load. Without the
    // mask the first id would be 0x0407, or 1031, beyond the table.
    EXPECT_EQ(cities.GetCount(), 2);
    ASSERT_NE(cities.Get(7), nullptr);
    EXPECT_EQ(cities.Get(7)->value, 70u);
    EXPECT_EQ(cities.Get(7)->name, 700);
    EXPECT_EQ(cities.Get(7)->ref, RecordRef(7, kKindCity));
    EXPECT_EQ(cities.Get(673)->value, 6730u);
}

TEST(RecordFile, RepeatedIdStopsTheLoadUnlessTakenIdsAreSkipped)
{
    const auto bytes = BinWriter(kCitySize).City(5, 1).City(6, 2).City(5, 3).City(8, 4).Bytes();
    {
        Cities cities;
        ASSERT_EQ(cities.Init("Cities", 673), 0);
        EXPECT_EQ(FillFrom(cities, bytes), kTableFailed);
        EXPECT_EQ(cities.Get(5)->value, 1u); // the first record stays
        EXPECT_EQ(cities.Get(8), nullptr);   // the load stopped at the repeat
    }
    {
        Cities cities;
        ASSERT_EQ(cities.Init("Clubs", 1076), 0);
        EXPECT_EQ(FillFrom(cities, bytes, true), 0);
        EXPECT_EQ(cities.Get(5)->value, 1u);
        EXPECT_EQ(cities.Get(8)->value, 4u);
        // Cities 5, 6 and 8. The second record for id 5 is dropped and the load goes on.
        EXPECT_EQ(cities.GetCount(), 3);
    }
}

TEST(RecordFile, IdBeyondTheTableOrRefusedRecordStopsTheLoad)
{
    Cities cities;
    ASSERT_EQ(cities.Init("Countries", 144), 0); // 145 slots
    // Slots end at 144, so 145 is the first id outside. City 3, loaded before it, stays; city 4
    // after it is never reached.
    EXPECT_EQ(FillFrom(cities, BinWriter(kCitySize).City(3, 1).City(145, 2).City(4, 3).Bytes()),
              kTableFailed);
    EXPECT_EQ(cities.GetCount(), 1);

    // A refused record is not left half-filled in its slot.
    EXPECT_EQ(FillFrom(cities, BinWriter(kCitySize).City(9, 0xDEAD).City(10, 1).Bytes()), kTableFailed);
    EXPECT_EQ(cities.Get(9), nullptr);
    // The bookkeeping is also as it was before the refused record: slot 1 is the next free one and
    // the highest index is 3, not 9.
    EXPECT_EQ(cities.GetFreeIndex(), 1);
    EXPECT_EQ(cities.GetCount(), 1);
    EXPECT_EQ(cities.GetHighestIndex(), 3);
}
RecordFileLoad CitiesFile()
{
    RecordFileLoad how;
    // The tests write this file as ASSETS/CITIES.BIN, so the load depends on both kinds of slash
    // leading to the same file.
    how.path = "ASSETS\\CITIES.BIN";
    how.recordSize = kCitySize;
    how.missingResult = 21;
    // With a name and capacity given, the load initialises the table itself. The folder test
    // leaves both unset and calls Init beforehand.
    how.initName = "Cities";
    how.initCapacity = 673;
    return how;
}

TEST(RecordFileLoad, MissingFileAnswersTheTablesMissingResult)
{
    ScratchRoot root;
    Cities cities;
    EXPECT_EQ(cities.LoadRecordFile(CitiesFile(), CityId, FillCity), 21);
    // The missing file is noticed before the table is set up, so the table stays uninitialised.
    EXPECT_FALSE(cities.IsInitialised());
    RecordFileLoad stadiums = CitiesFile();
    stadiums.missingResult = kRecordFileMissing;
    EXPECT_EQ(cities.LoadRecordFile(stadiums, CityId, FillCity), 13);
}

TEST(RecordFileLoad, EmptyFileLeavesAnInitialisedEmptyTable)
{
    ScratchRoot root;
    // An empty file still has its 16-byte header with a count of 0. A file of no bytes at all
    // would be refused by Frame.
    root.Write("ASSETS/CITIES.BIN", BinWriter(kCitySize).Bytes());
    Cities cities;
    EXPECT_EQ(cities.LoadRecordFile(CitiesFile(), CityId, FillCity), 0);
    EXPECT_TRUE(cities.IsInitialised());
    EXPECT_STREQ(cities.GetName(), "Cities");
    // One more than the capacity of 673, because slot 0 exists too.
    EXPECT_EQ(cities.GetSlotCount(), 674);
    EXPECT_EQ(cities.GetCount(), 0);
}

TEST(RecordFileLoad, LoadsEveryRecordOfTheFile)
{
    ScratchRoot root;
    root.Write("ASSETS/CITIES.BIN",
               BinWriter(kCitySize).City(12, 1200, 5).City(0, 1).City(3, 300, 6).Bytes());
    Cities cities;
    EXPECT_EQ(cities.LoadRecordFile(CitiesFile(), CityId, FillCity), 0);
    EXPECT_EQ(cities.GetCount(), 2);
    EXPECT_EQ(cities.Get(12)->value, 1200u);
    EXPECT_EQ(cities.Get(3)->name, 6);
}

// A file cut short (or with a negative count) is refused whole: the table it was meant for is not touched.
TEST(RecordFileLoad, TruncatedFileIsRefusedBeforeTheTableIsTouched)
{
    ScratchRoot root;
    std::vector<uint8_t> cut = BinWriter(kCitySize).City(1, 10).City(2, 20).City(3, 30).Bytes();
    // Leaves 37 of the 40 bytes while the header still counts three records, so the last one is
    // incomplete.
    cut.resize(cut.size() - 3);
    const std::vector<uint8_t> files[] = {cut, BinWriter(kCitySize).City(1, 10).Count(-2).Bytes(),
                                          std::vector<uint8_t>(cut.begin(), cut.begin() + 10)};
    for (const std::vector<uint8_t>& bytes : files)
    {
        root.Write("ASSETS/CITIES.BIN", bytes);
        Cities cities;
        // The table starts with another name and an occupied slot. Had the load initialised it
        // before checking the file, the name would be Cities and slot 9 empty.
        ASSERT_EQ(cities.Init("Old", 10), 0);
        ASSERT_EQ(cities.CreateAt(9), 9);
        EXPECT_EQ(cities.LoadRecordFile(CitiesFile(), CityId, FillCity), kRecordFileRefused);
        EXPECT_STREQ(cities.GetName(), "Old");
        EXPECT_EQ(cities.GetCount(), 1);
        EXPECT_NE(cities.Get(9), nullptr);
    }
}

TEST(RecordFileLoad, RepeatedIdFailsTheLoad)
{
    ScratchRoot root;
    root.Write("ASSETS/CITIES.BIN", BinWriter(kCitySize).City(4, 1).City(4, 2).Bytes());
    Cities cities;
    EXPECT_EQ(cities.LoadRecordFile(CitiesFile(), CityId, FillCity), kTableFailed);
    // Unlike a file that does not frame, a failure during the fill keeps the records taken before
    // it.
    EXPECT_EQ(cities.Get(4)->value, 1u);
}

// Clubs and players are filled from one file per country folder into a table initialised beforehand; an id
// that an earlier folder already gave is skipped.
TEST(RecordFileLoad, FoldersFillOneTableInTurn)
{
    ScratchRoot root;
    root.Write("ENGLAND/CLUBS.BIN", BinWriter(kCitySize).City(1, 10).City(2, 20).Bytes());
    root.Write("FRANCE/CLUBS.BIN", BinWriter(kCitySize).City(2, 99).City(7, 70).Bytes());
    Cities clubs;
    ASSERT_EQ(clubs.Init("Clubs", 1076), 0);
    RecordFileLoad how;
    how.recordSize = kCitySize;
    // Without this, club 2 in the second folder would fail the load. With it the value 20 from the
    // first folder stays and 99 is dropped, leaving clubs 1, 2 and 7.
    how.skipTakenIds = true;
    for (const char* path : {"ENGLAND\\CLUBS.BIN", "FRANCE\\CLUBS.BIN"})
    {
        how.path = path;
        EXPECT_EQ(clubs.LoadRecordFile(how, CityId, FillCity), 0) << path;
    }
    EXPECT_EQ(clubs.GetCount(), 3);
    EXPECT_EQ(clubs.Get(2)->value, 20u);
    EXPECT_EQ(clubs.Get(7)->value, 70u);
}

// A table's save chunk written through the save stream and read back into a fresh table.
class TableChunk : public testing::Test
{
protected:
    // Index at 0, value at 4 and name at 8; bytes 2, 3, 10 and 11 are not set by the writer below.
    static constexpr uint16_t kRecordSize = 12;

    // What the handlers receive through their untyped context pointer. The table is borrowed and
    // must outlive the run.
    struct Job
    {
        Cities* table;
        const char* tag;
        uint16_t recordSize;
        // Stays at -1 until the load handler has read the number of records from the chunk.
        int32_t count = -1;
    };

    // Each record carries its own index, since occupied slots need not be consecutive and the
    // loader has to put each city back in the same one.
    static int32_t Save(cSaveStream& stream, void* context)
    {
        Job* job = static_cast<Job*>(context);
        return job->table->SaveRecords(stream, job->tag, job->recordSize,
                                       [](const City& city, cRecordWriter& record)
                                       {
                                           record.U16(0, city.ref.index);
                                           record.U32(4, city.value);
                                           record.U16(8, city.name);
                                       });
    }

    static int32_t Load(cSaveStream& stream, void* context)
    {
        Job* job = static_cast<Job*>(context);
        Cities& table = *job->table;
        // Checks the tag and record size and fetches the count, which LoadRecords needs. A
        // mismatch returns here, before any city is created.
        int32_t result = Cities::BeginLoadRecords(stream, job->tag, job->recordSize, job->count);
        if (result != 0) return result;
        return Cities::LoadRecords(stream, job->count, job->recordSize,
                                   [&table](cRecordReader& record) -> int32_t
                                   {
                                       const int32_t index = record.U16(0);
                                       if (table.CreateAt(index) == kNoSlot) return kSaveErrRecordMismatch;
                                       City& city = *table.Get(index);
                                       // Only the index is saved, so the kind is put back as a
                                       // constant.
                                       city.ref = RecordRef(static_cast<uint16_t>(index), kKindCity);
                                       city.value = record.U32(4);
                                       city.name = record.U16(8);
                                       return 0;
                                   });
    }

    // Saves one table and loads the file into the other. A failed save ends the run early;
    // otherwise the result is the load's.
    int32_t Run(Job& saveJob, Job& loadJob)
    {
        // Named after the running test, so tests do not share a save file.
        const std::string name =
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".SAV";
        std::vector<uint8_t> buffer(4096);
        cSaveStream saver;
        saver.AddHandlers(Load, Save, &saveJob);
        int32_t result =
            saver.Save(name.c_str(), buffer.data(), nullptr, static_cast<int32_t>(buffer.size()));
        if (result != 0) return result;
        cSaveStream loader;
        loader.AddHandlers(Load, Save, &loadJob);
        return loader.Load(name.c_str(), buffer.data(), nullptr, static_cast<int32_t>(buffer.size()));
    }

    Cities source;
    Cities loaded;
};

TEST_F(TableChunk, RecordsRoundTripInIndexOrder)
{
    ScratchRoot root;
    ASSERT_EQ(source.Init("Stadiums", 1012), 0);
    // Created out of order, with 1012 as the very last slot. Its value, 1012007, needs more than
    // 16 bits.
    for (uint16_t index : {40, 3, 1012, 9})
    {
        ASSERT_EQ(source.CreateAt(index), index);
        *source.Get(index) =
            City{RecordRef(index, kKindCity), index * 1000u + 7, static_cast<uint16_t>(index + 1)};
    }
    ASSERT_EQ(loaded.Init("Stadiums", 1012), 0);
    Job save{&source, "STADIUM", kRecordSize};
    Job load{&loaded, "STADIUM", kRecordSize};
    ASSERT_EQ(Run(save, load), 0);
    EXPECT_EQ(load.count, 4);
    EXPECT_EQ(loaded.GetCount(), 4);
    for (uint16_t index : {3, 9, 40, 1012})
    {
        ASSERT_NE(loaded.Get(index), nullptr) << index;
        EXPECT_EQ(loaded.Get(index)->value, index * 1000u + 7);
        EXPECT_EQ(loaded.Get(index)->name, index + 1);
    }
}

TEST_F(TableChunk, ChunkOfAnotherTagOrRecordSizeIsABadChunk)
{
    ScratchRoot root;
    ASSERT_EQ(source.Init("Stadiums", 1012), 0);
    ASSERT_EQ(source.CreateAt(5), 5);
    ASSERT_EQ(loaded.Init("Stadiums", 1012), 0);
    Job save{&source, "STADIUM", kRecordSize};
    Job otherTag{&loaded, "CLUBS", kRecordSize};
    EXPECT_EQ(Run(save, otherTag), kSaveErrBadChunk);
    // Asks for 16-byte records where the chunk holds 12-byte ones; the tag matches, so the size
    // alone causes the refusal.
    Job otherSize{&loaded, "STADIUM", kRecordSize + 4};
    EXPECT_EQ(Run(save, otherSize), kSaveErrBadChunk);
    EXPECT_EQ(loaded.GetCount(), 0);
}
} // namespace
