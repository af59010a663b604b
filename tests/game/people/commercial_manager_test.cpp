/*
 * Checks that a commercial manager's identity follows from his index and survives a save and load,
 * and that a rejected record leaves him as he was. The save tests put managers in a BusManChunk
 * and pass it through RunSave, which writes or reads one record for each manager in list order. A
 * save also keeps the raw bytes of each record, so a test can check the layout or damage a copy. A
 * load needs an earlier save in the same test to supply the file.
 */
#include "game/people/commercial_manager.h"

#include <gtest/gtest.h>

#include "support/save_job.h"

#include <cstring>
#include <vector>

#include "game/world/save_record.h"
#include "game/world/save_stream.h"
#include "support/game_text_tables.h"
#include "support/test_game.h"

namespace
{
// Names and countries follow the seed in the game's name generator, so a regenerated person shows whether his
// seed was the same.
class CommercialManagerTest : public GameTextTablesTest
{
protected:
    TestGame game;
};

// A "BUSMAN"-like chunk of commercial managers, keeping the bytes each one wrote.
struct BusManChunk
{
    // Not owned. The same manager may be listed twice, which gives two records of him.
    std::vector<cCommercialManager*> managers;
    std::vector<std::vector<uint8_t>> written;
    // Overwrites the check value of every record read, to load a damaged save.
    uint32_t forcedCheck = 0;

    // Stops at the first result other than 0 and returns it, so later managers are not written.
    int32_t SaveChunk(cSaveStream& stream)
    {
        int32_t result =
            stream.BeginWriteChunk("BUSMAN", cCommercialManager::kRecordSize,
                                   static_cast<uint16_t>(managers.size()), cSaveStream::kChunkCompressed);
        for (cCommercialManager* m : managers)
        {
            if (result != 0) break;
            // Odd records start from a dirty buffer, to show it is cleared.
            std::vector<uint8_t> record(cCommercialManager::kRecordSize, written.size() % 2 ? 0xAB : 0);
            result = m->WriteRecord(stream, record.data(), record.size());
            // Kept even when the write failed. The size of this list also picks the next fill: 0
            // for the first record, 0xAB for the second.
            written.push_back(record);
        }
        return result;
    }
    // The number of records read comes from the managers listed, so a test lists as many as it
    // saved.
    int32_t LoadChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginReadChunk("BUSMAN");
        for (cCommercialManager* m : managers)
        {
            if (result != 0) break;
            uint8_t record[cCommercialManager::kRecordSize];
            if ((result = stream.Read(record, sizeof record)) != 0) break;
            // 0 means "leave the record alone", so a check value of 0 cannot be forced this way.
            if (forcedCheck) cRecordWriter(record, sizeof record).U32(0, forcedCheck);
            result = m->ReadRecord(stream, record);
        }
        return result;
    }
};

// Both directions use one file name, so a load reads what the last save wrote.
int32_t RunSave(BusManChunk& chunk, bool save)
{
    return RunSaveJob("BUSMAN.SAV", save, chunk);
}

// Leaves out the negotiation rounds and the cached level; the round trip test compares those
// itself.
void ExpectSamePerson(const cCommercialManager& a, const cCommercialManager& b)
{
    EXPECT_EQ(a.GetRef(), b.GetRef());
    EXPECT_EQ(a.GetFirstNameId(), b.GetFirstNameId());
    EXPECT_EQ(a.GetSurnameId(), b.GetSurnameId());
    EXPECT_EQ(a.GetBirthDate(), b.GetBirthDate());
    EXPECT_EQ(a.GetCountryRef(), b.GetCountryRef());
    EXPECT_EQ(a.GetClubRef(), b.GetClubRef());
    EXPECT_EQ(a.GetDateJoined(), b.GetDateJoined());
    EXPECT_EQ(a.GetRating(), b.GetRating());
    EXPECT_EQ(a.GetTraitWord(), b.GetTraitWord());
}
} // namespace

TEST_F(CommercialManagerTest, IsStaffAndItsDailyJobChangesNothing)
{
    cCommercialManager m;
    EXPECT_EQ(m.IsStaff(), 1);
    EXPECT_EQ(m.IsActive(), 0);
    m.SetRef(RecordRef(4, kKindCommercialManager));
    m.Renew();
    // Taken after the renewal, so the daily job runs on a complete person.
    const uint32_t checksum = m.GetPersonChecksum();
    const uint32_t flags = m.GetFlags();
    EXPECT_EQ(m.DailyUpdate(cGameDay{}, 0), 0);
    EXPECT_EQ(m.GetPersonChecksum(), checksum);
    EXPECT_EQ(m.GetFlags(), flags);
}

TEST_F(CommercialManagerTest, RenewMakesTheSamePersonAtTheSameIndex)
{
    cCommercialManager a, b, other;
    a.SetRef(RecordRef(7, kKindCommercialManager));
    a.Renew();
    EXPECT_EQ(a.GetRef(), RecordRef(7, kKindCommercialManager));
    EXPECT_EQ(a.IsActive(), 1);
    EXPECT_EQ(a.GetClubRef(), RecordRef());
    EXPECT_GE(a.GetRating(), 125000u);
    EXPECT_LE(a.GetRating(), 999999u);

    // The second renewal starts from a person with another identity and a club.
    b.SetRef(RecordRef(7, kKindCommercialManager));
    b.SetFirstNameId(999);
    b.SetClubRef(RecordRef(3, kKindClub));
    b.Renew();
    ExpectSamePerson(a, b);
    // Renewing someone already renewed must not move him on to a new identity.
    a.Renew();
    ExpectSamePerson(a, b);

    other.SetRef(RecordRef(8, kKindCommercialManager));
    other.Renew();
    EXPECT_NE(other.GetRating(), a.GetRating());
}

TEST_F(CommercialManagerTest, RecordRoundTrips)
{
    cCommercialManager m;
    m.SetRef(RecordRef(0x0203, kKindCommercialManager));
    m.Renew();
    // Every field a pattern of its own.
    m.SetFirstNameId(0x1122);
    m.SetSurnameId(0x3344);
    m.SetBirthDate(0x55667788);
    m.SetCountry(RecordRef(0x99, kKindCountry));
    m.SetClubRef(RecordRef(0x0A0B, kKindClub));
    m.SetRating(0x000C0D0E);
    m.SetTrait(3, 77);
    m.SetNegotiationRounds(6);

    BusManChunk saving;
    // One manager twice: the first record starts from a zeroed buffer and the second from 0xAB, so
    // equal bytes prove the buffer's old content is gone.
    saving.managers = {&m, &m};
    ASSERT_EQ(RunSave(saving, true), 0);
    const std::vector<uint8_t>& r = saving.written.at(0);
    ASSERT_EQ(r.size(), 52u);
    cRecordReader rec(r.data(), r.size());
    EXPECT_EQ(rec.U32(0), 3456u);
    EXPECT_EQ(rec.U16(4), 0x0203);
    EXPECT_EQ(rec.U16(6), kKindCommercialManager);
    EXPECT_EQ(rec.U16(8), 0x1122);
    EXPECT_EQ(rec.U16(10), 0x3344);
    EXPECT_EQ(rec.U32(12), 0x55667788u);
    EXPECT_EQ(rec.U32(24), 1234u);       // the person record's own check value
    EXPECT_EQ(rec.U32(44), 0x000C0D0Eu); // the character part's rating
    // Nothing of the caller's buffer survives in the bytes no field sets.
    EXPECT_EQ(saving.written.at(1), r);

    cCommercialManager loaded;
    // Starts with another index and name, so a match with m can only come from the record.
    loaded.SetRef(RecordRef(1, kKindCommercialManager));
    loaded.SetFirstNameId(5);
    cCommercialManager second;
    BusManChunk loading;
    loading.managers = {&loaded, &second};
    ASSERT_EQ(RunSave(loading, false), 0);
    ExpectSamePerson(loaded, m);
    EXPECT_EQ(loaded.GetNegotiationRounds(), 6);
    EXPECT_EQ(loaded.GetCachedLevel(), m.GetCachedLevel());
    EXPECT_EQ(loaded.IsActive(), 1);
    EXPECT_EQ(loaded.GetPersonChecksum(), m.GetPersonChecksum());
}

TEST_F(CommercialManagerTest, BadRecordsFailWithoutChangingThePerson)
{
    cCommercialManager m;
    m.SetRef(RecordRef(5, kKindCommercialManager));
    m.Renew();
    BusManChunk saving;
    saving.managers = {&m};
    ASSERT_EQ(RunSave(saving, true), 0);

    // Through a load: the chunk loader stops with 18.
    for (uint32_t check : {3455u, 1234u, 0xFFFFFFFFu})
    {
        // A new person for each check value. His index 9 differs from the saved 5, so a partial
        // load would show. Of the values tried, 3455 is one below the right 3456, and 1234 is
        // right only for the inner person record at offset 24.
        cCommercialManager loaded;
        loaded.SetRef(RecordRef(9, kKindCommercialManager));
        loaded.SetFirstNameId(42);
        BusManChunk loading;
        loading.managers = {&loaded};
        loading.forcedCheck = check;
        EXPECT_EQ(RunSave(loading, false), 18) << check;
        EXPECT_EQ(loaded.GetRef(), RecordRef(9, kKindCommercialManager)) << check;
        EXPECT_EQ(loaded.GetFirstNameId(), 42) << check;
    }
    {
        // Check value 0, straight from a record.
        std::vector<uint8_t> record = saving.written.at(0);
        std::memset(record.data(), 0, 4);
        cCommercialManager loaded;
        loaded.SetFirstNameId(42);
        cSaveStream stream;
        EXPECT_EQ(loaded.ReadRecord(stream, record.data()), 18);
        EXPECT_EQ(loaded.GetFirstNameId(), 42);
    }

    cSaveStream stream;
    uint8_t record[52] = {};
    // With the right check value in place, the 4 expected below comes from the null pointer or the
    // size of 51, one byte short, and not from a failed check, which gives 18.
    cRecordWriter(record, sizeof record).U32(0, 3456);
    EXPECT_EQ(m.WriteRecord(stream, nullptr), 4);
    EXPECT_EQ(m.WriteRecord(stream, record, 51), 4);
    EXPECT_EQ(m.ReadRecord(stream, nullptr), 4);
    EXPECT_EQ(m.ReadRecord(stream, record, 51), 4);
    // The zeroed record would have given him index 0.
    EXPECT_EQ(m.GetRef(), RecordRef(5, kKindCommercialManager));
}
