/*
 * Checks how a player is laid out in his save record, and the rules for resetting him, his club on
 * loan, his checksum and his displayed name. FillDistinct gives a player recognisable values,
 * WriteFields turns him into raw bytes, and the layout tests compare those bytes with fixed
 * offsets and bit positions. PlayerChunk instead sends players through a save file, so a load is
 * meaningful only after a save in the same test has written it. Changing the record layout means
 * changing the expected offsets here, and would leave existing saves unreadable unless they are
 * converted.
 */
#include "game/people/player.h"

#include <gtest/gtest.h>

#include "support/save_job.h"

#include <array>
#include <map>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"
#include "support/game_text_tables.h"

namespace
{
using Record = std::array<uint8_t, cPlayer::kRecordSize>;

// Every player word and byte holds a distinct non-zero pattern within the bits the record carries.
void FillDistinct(cPlayer& p)
{
    PlayerFields& f = p.Fields();
    f.ratingsA = 0x12345678;
    f.ratingsB = 0x9ABCDEF1;
    f.reserved10 = 0x2A5;
    f.recentCount = 17;
    f.recentMask = 0x000A5A5B;
    f.knownAsId = 0x4321;
    f.squadNumber = 23;
    f.loanSquadNumber = 41;
    f.reserved16[0] = 0x1111;
    f.reserved16[1] = 0x2222;
    f.attributes = 0x0ACE1357;
    // Skill i is 0x01020304 * (i + 1) + 0x00100000, so the first is 0x01120304, the value the
    // offset test expects at 12. The added term breaks the plain multiple, and a swap of two
    // skills would show in the round trip.
    for (uint32_t i = 0; i < 5; ++i)
        f.skills[i] = 0x01020304u * (i + 1) + 0x00100000u;
    f.baselineAge = 27;
    // Only the low byte, 14, is looked for at offset 36; the bits above it are filled as well so
    // that the word is not a bare small number. The injury word below follows the same pattern
    // with 9 for offset 40.
    f.positionWord = 0x00C0DE00 | 14;
    f.lastInjuryWord = 0x00BEEF00 | 9;
    f.squadStatus = 0x0840;
    f.loanClub = 0x0155;
    f.prevLoanClub = 0x0266;
    f.contractEnd = 0x01ABCDEF;
    f.reviewDate = 0x01234567;
    // Negative on purpose: the record keeps this in one byte, where -37 is 0xDB, and a reader that
    // forgot to extend the sign would give 219.
    f.abilityGap = -37;
    f.valuation = 0x00777777;
    // The words count up byte by byte in the record: word n holds 0x80 + 4n in its lowest byte and
    // 0x83 + 4n in its highest. Byte 71 of the statistics is therefore the top byte of word 17,
    // 0x83 + 0x44 = 0xC7, which the offset test expects at 147.
    for (int32_t e = 0; e < cPlayerSeasonStats::kEntryCount; ++e)
        for (int32_t w = 0; w < 3; ++w)
            f.seasonStats.SetWord(e, w, 0x83828180u + 0x04040404u * static_cast<uint32_t>(3 * e + w));
    f.knowledge = 1234.5f;
    f.scoutedLow = 150000;
    f.scoutedHigh = -2;
    // goals 0x55, other goals 0x13, matches 0x2B, other matches 0x0D, happiness 0x4E, bit 31
    f.counters = 0x55u | 0x13u << 7 | 0x2Bu << 12 | 0x0Du << 19 | 0x4Eu << 24 | 1u << 31;
    // other ratings 0x5A5A, countdown 0x9, seed byte 0xC3, 2-bit 0x2, week's matches 0x5
    f.seedWord = 0x5A5Au | 0x9u << 15 | 0xC3u << 19 | 0x2u << 27 | 0x5u << 29;
    // worth 0x2B3C4, clauses 0x3, bit 20, bit 21, payment countdown 0x2, development factor 0xB7
    f.worthWord = 0x2B3C4u | 0x3u << 18 | 1u << 20 | 1u << 21 | 0x2u << 22 | 0xB7u << 24;
    // Every carried flag: bits 0..26.
    f.flags = 0x05A5A5A5 & 0x07FFFFFF;

    // Injury and discipline are filled by reading made-up records, which reaches their contents
    // without going through individual setters. The different starts, 0x31 and 0xA1, tell the two
    // apart at offsets 44 and 152 of the player record.
    uint8_t injury[cInjury::kRecordSize];
    uint8_t discipline[cDiscipline::kRecordSize];
    for (size_t i = 0; i < sizeof injury; ++i)
        injury[i] = static_cast<uint8_t>(0x31 + 3 * i);
    for (size_t i = 0; i < sizeof discipline; ++i)
        discipline[i] = static_cast<uint8_t>(0xA1 + 5 * i);
    cRecordReader injuryReader(injury, sizeof injury);
    p.Injury().Read(injuryReader, 0);
    cRecordReader disciplineReader(discipline, sizeof discipline);
    p.Discipline().Read(disciplineReader, 0);
}

// Bytes that the player does not write keep the fill value, so a caller can pass a pattern such as
// 0xEE to find the gaps. With the default 0 two records compare equal whenever the written bytes
// do.
Record WriteFields(const cPlayer& p, uint8_t fill = 0)
{
    Record r;
    r.fill(fill);
    cRecordWriter writer(r.data(), r.size());
    p.WriteFields(writer);
    return r;
}

uint32_t WordAt(const Record& r, size_t offset)
{
    cRecordReader reader(r.data(), r.size());
    return reader.U32(offset);
}

// Writes and reads players through a "PLAYER" chunk of a real save file.
struct PlayerChunk
{
    // The chunk borrows these players; the test must keep them alive during the job. A load fills
    // them in the order they were saved, so the list must match the saved one.
    std::vector<cPlayer*> players;
    // Copies of the records as WriteRecord left them, in player order, for tests that look at the
    // bytes after the save.
    std::vector<Record> written;
    // Applied to each record the load reads, before the player reads it.
    void (*corrupt)(Record&) = nullptr;

    // Stops at the first error and returns it, so a failed chunk start writes no player. The
    // header takes its count from the list, which must fit in 16 bits.
    int32_t SaveChunk(cSaveStream& stream)
    {
        int32_t result =
            stream.BeginWriteChunk("PLAYER", cPlayer::kRecordSize, static_cast<uint16_t>(players.size()), 0);
        for (cPlayer* p : players)
        {
            if (result != 0) break;
            Record r;
            // The check word starts as 0xC0C0C0C0 and must end as 0xC0000309, which is 777 with
            // the top two bits kept. The filled bits lower down prove that WriteRecord replaces
            // them rather than adding its value to them.
            r.fill(0xC0); // the check word's top bits are the caller's
            result = p->WriteRecord(stream, r.data(), r.size());
            written.push_back(r);
        }
        return result;
    }
    int32_t LoadChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginReadChunk("PLAYER");
        for (cPlayer* p : players)
        {
            if (result != 0) break;
            Record r;
            if ((result = stream.Read(r.data(), static_cast<uint32_t>(r.size()))) != 0) break;
            if (corrupt) corrupt(r);
            // Reset comes before the read so that values left in the player cannot pass for loaded
            // ones.
            p->Reset();
            result = p->ReadRecord(stream, r.data(), r.size());
        }
        return result;
    }
};

// Both directions use the same file name, so a load sees what the test's last save wrote. The
// result carries the chunk's error code, which the wrong-check test relies on.
int32_t RunSave(PlayerChunk& chunk, bool save)
{
    return RunSaveJob("PLAYER.SAV", save, chunk);
}
} // namespace

class PlayerRecordTest : public ScratchFolderTest
{
};

TEST_F(PlayerRecordTest, ResetGivesTheStartingValues)
{
    cPlayer p;
    // The player is filled first so that the starting values below must come from Reset and not
    // from construction.
    FillDistinct(p);
    p.Reset();
    const PlayerFields& f = p.Fields();
    EXPECT_EQ(p.GetDevelopmentFactor(), 255);
    // Comparing the whole word also proves that the worth, clauses and countdown bits below the
    // factor are cleared; the counters check does the same around happiness.
    EXPECT_EQ(f.worthWord, 255u << 24);
    EXPECT_EQ(p.GetSquadStatus(), 1);
    EXPECT_EQ(p.GetHappiness(), 50);
    EXPECT_EQ(f.counters, 50u << 24);
    EXPECT_EQ(f.valuation, -1);
    // The seed byte in bits 19 to 26 is masked out because Reset draws it at random; the rest of
    // the word must be zero.
    EXPECT_EQ(f.seedWord & ~(0xFFu << 19), 0u);
    EXPECT_EQ(f.flags & 0x07FFFFFF, 0u);
    EXPECT_EQ(f.positionWord, 0u);
    EXPECT_EQ(f.knowledge, 0.0f);
    EXPECT_EQ(p.Injury().GetDateInjured(), 0u);
    EXPECT_EQ(p.Injury().GetType(), 0);
    EXPECT_EQ(f.seasonStats, cPlayerSeasonStats());
    // Two resets in a row draw two seeds from the game sequence.
    SetRandomSeed(54321);
    p.Reset();
    // 912973047 leaves 247 when divided by 256, so the expected byte is (247 + 10) % 256 = 1. One
    // more or one fewer draw from the game sequence inside Reset would change it.
    EXPECT_EQ(p.GetSeedByte(), static_cast<int32_t>((912973047u + 10) % 256));
}

TEST_F(PlayerRecordTest, IsActiveOnlyForPlayerReferences)
{
    cPlayer p;
    p.SetActive(1);
    p.SetRef(RecordRef(5, cPlayer::kKind));
    EXPECT_EQ(p.IsActive(), 1);
    // The active flag is still set here; the answer turns to 0 only because the reference is of
    // another kind.
    p.SetRef(RecordRef(5, 4));
    EXPECT_EQ(p.IsActive(), 0);
}

// Each packed member written alone lands on exactly its bits of the record.
TEST_F(PlayerRecordTest, PackedFieldsLandOnTheirRecordBits)
{
    // One row sets memberBits in one member and names the record bits that must follow. For
    // "known", bit 12 of the flags has to appear as bit 10 of the word at 216.
    struct Case
    {
        const char* name;
        uint32_t PlayerFields::*member;
        uint32_t memberBits;
        size_t offset;
        uint32_t recordBits; // beyond P5's duplicates, which are checked in their own rows
        // Second place for members the record stores twice. Rows with one place leave it 0, which
        // matches none of the words checked, as those start at 216.
        size_t offset2;
        uint32_t recordBits2;
    };
    const Case cases[] = {
        {"reserved", &PlayerFields::reserved10, 0x3FF, 216, 0x3FF, 0, 0},
        {"known", &PlayerFields::flags, 1u << 12, 216, 1u << 10, 0, 0},
        {"seen", &PlayerFields::flags, 1u << 13, 216, 1u << 11, 0, 0},
        {"happiness", &PlayerFields::counters, 0x7Fu << 24, 216, 0x7Fu << 12, 0, 0},
        {"clauses", &PlayerFields::worthWord, 3u << 18, 216, 3u << 19, 0, 0},
        {"past 14", &PlayerFields::counters, 1u << 31, 216, 1u << 21, 0, 0},
        {"worth bit 20", &PlayerFields::worthWord, 1u << 20, 216, 1u << 22, 0, 0},
        {"database flag", &PlayerFields::worthWord, 1u << 21, 216, 1u << 23, 0, 0},
        {"other matches", &PlayerFields::counters, 0x1Fu << 19, 216, 0x1Fu << 24, 0, 0},
        {"other goals", &PlayerFields::counters, 0x1Fu << 7, 220, 0x1F, 0, 0},
        {"factor", &PlayerFields::worthWord, 0xFFu << 24, 220, 0xFFu << 5, 0, 0},
        {"seed 27-28", &PlayerFields::seedWord, 3u << 27, 220, 3u << 13, 0, 0},
        {"other ratings", &PlayerFields::seedWord, 0x7FFF, 220, 0x7FFFu << 15, 0, 0},
        {"seed byte", &PlayerFields::seedWord, 0xFFu << 19, 224, 0xFF, 0, 0},
        {"background", &PlayerFields::flags, 1u << 8, 224, 1u << 8, 0, 0},
        {"matches", &PlayerFields::counters, 0x7Fu << 12, 224, 0x7Fu << 9, 0, 0},
        {"goals", &PlayerFields::counters, 0x7F, 224, 0x7Fu << 16, 0, 0},
        {"week's matches", &PlayerFields::seedWord, 7u << 29, 224, 7u << 23, 232, 7u << 2},
        {"month's matches", &PlayerFields::flags, 0x1Fu << 3, 228, 0x1F, 232, 0x1Fu << 5},
        {"above rating", &PlayerFields::flags, 1u << 2, 228, 1u << 8, 0, 0},
        {"database mark", &PlayerFields::flags, 1u << 11, 228, 1u << 9, 0, 0},
        {"worth", &PlayerFields::worthWord, 0x3FFFF, 228, 0x3FFFFu << 10, 0, 0},
        {"payment countdown", &PlayerFields::worthWord, 3u << 22, 228, 3u << 28, 0, 0},
        {"status countdown", &PlayerFields::flags, 3, 228, 3u << 30, 0, 0},
        {"monthly countdown", &PlayerFields::flags, 3u << 9, 232, 3, 0, 0},
        {"seed countdown", &PlayerFields::seedWord, 0xFu << 15, 232, 0xFu << 10, 0, 0},
        {"treatment", &PlayerFields::flags, 1u << 14, 232, 1u << 14, 0, 0},
        {"scouted ability", &PlayerFields::flags, 0x7Fu << 15, 232, 0x7Fu << 15, 0, 0},
        {"milestones", &PlayerFields::flags, 0xFu << 22, 232, 0xFu << 22, 0, 0},
        {"retiring", &PlayerFields::flags, 1u << 26, 232, 1u << 26, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cPlayer p;
        PlayerFields& f = p.Fields();
        // Starting values such as a factor of 255 would already be set in the baseline and hide a
        // bit that landed wrongly, so the packed words are cleared first.
        f.counters = f.seedWord = f.worthWord = f.flags = 0;
        // The baseline holds whatever the untouched members contribute, so the expected words are
        // this plus the row's own bits.
        const Record none = WriteFields(p);
        f.*c.member = c.memberBits;
        const Record r = WriteFields(p);
        // Covers the five packed words, 216 to 232, so a bit straying into a neighbouring word
        // fails too. The word at 236 is left out because WriteFields does not fill it.
        for (size_t offset = 216; offset < 236; offset += 4)
        {
            uint32_t expected = WordAt(none, offset);
            if (offset == c.offset) expected |= c.recordBits;
            if (offset == c.offset2) expected |= c.recordBits2;
            EXPECT_EQ(WordAt(r, offset), expected) << "word at " << offset;
        }
        cPlayer back;
        cRecordReader reader(r.data(), r.size());
        back.ReadFields(reader);
        // The whole member is compared, so reading must restore the set bits and also clear the
        // others, including starting values of the new player.
        EXPECT_EQ(back.Fields().*c.member, c.memberBits);
    }
}

TEST_F(PlayerRecordTest, PlainFieldsSitAtTheirOffsets)
{
    cPlayer p;
    FillDistinct(p);
    // The 0xEE fill exposes the gaps at 170 and 181 and the check word at 236, which must come
    // through untouched.
    const Record r = WriteFields(p, 0xEE);
    cRecordReader reader(r.data(), r.size());
    EXPECT_EQ(reader.U16(0), 0x4321);
    EXPECT_EQ(reader.U8(2), 23);
    EXPECT_EQ(reader.U8(3), 41);
    EXPECT_EQ(reader.U32(8), 0x0ACE1357u);
    EXPECT_EQ(reader.U32(12), 0x01120304u);
    EXPECT_EQ(reader.U32(32), 27u);
    EXPECT_EQ(reader.U8(36), 14);
    EXPECT_EQ(reader.U8(40), 9);
    EXPECT_EQ(reader.U8(44), 0x31); // the injury record's first byte
    EXPECT_EQ(reader.U8(76), 0x80); // the season statistics
    EXPECT_EQ(reader.U8(147), 0x80 + 71);
    EXPECT_EQ(reader.U16(148), 0x0155);
    EXPECT_EQ(reader.U16(150), 0x0840);
    EXPECT_EQ(reader.U8(152), 0xA1); // the discipline record's first byte
    EXPECT_EQ(reader.U16(168), 0x0266);
    EXPECT_EQ(reader.U16(170), 0xEEEE); // not written
    EXPECT_EQ(reader.U32(172), 0x01ABCDEFu);
    EXPECT_EQ(reader.U32(176), 0x01234567u);
    EXPECT_EQ(static_cast<int8_t>(reader.U8(180)), -37);
    EXPECT_EQ(reader.U8(181), 0xEE); // not written
    EXPECT_EQ(reader.U32(184), 17u);
    EXPECT_EQ(reader.U32(188), 0x000A5A5Bu);
    EXPECT_EQ(reader.S32(192), 0x00777777);
    EXPECT_EQ(reader.F32(196), 1234.5f);
    EXPECT_EQ(reader.S32(200), 150000);
    EXPECT_EQ(reader.S32(204), -2);
    EXPECT_EQ(reader.U32(208), 0x12345678u);
    EXPECT_EQ(reader.U32(212), 0x9ABCDEF1u);
    EXPECT_EQ(reader.U32(236), 0xEEEEEEEEu); // the check word is the record writer's
}

TEST_F(PlayerRecordTest, EveryMemberSurvivesASaveAndLoad)
{
    cPlayer a;
    FillDistinct(a);
    // The reference, names and birth date are not among the PlayerFields, so they are set and
    // compared separately.
    a.SetRef(RecordRef(0x0123, cPlayer::kKind));
    a.SetFirstNameId(0x0456);
    a.SetSurnameId(0x0789);
    a.SetBirthDate(0x00ABCDEF);
    // The second player is nearly empty and differs from the first, so a record read at the wrong
    // position or into the wrong player would show.
    cPlayer b;
    b.Fields().reserved16[0] = 0x3333;
    b.Fields().flags = 0x02000001;

    PlayerChunk saving;
    saving.players = {&a, &b};
    ASSERT_EQ(RunSave(saving, true), 0);
    // The check value goes into every record.
    for (const Record& r : saving.written)
        EXPECT_EQ(WordAt(r, 236), 0xC0000000u | 777u);

    cPlayer a2, b2;
    PlayerChunk loading;
    loading.players = {&a2, &b2};
    ASSERT_EQ(RunSave(loading, false), 0);
    EXPECT_TRUE(a2.Fields() == a.Fields());
    EXPECT_TRUE(b2.Fields() == b.Fields());
    EXPECT_EQ(WriteFields(a2), WriteFields(a)); // injury and discipline records included
    EXPECT_EQ(a2.Injury().GetDateInjured(), a.Injury().GetDateInjured());
    EXPECT_EQ(a2.Discipline().GetSeparateWord(), a.Discipline().GetSeparateWord());
    EXPECT_EQ(a2.GetRef(), RecordRef(0x0123, cPlayer::kKind));
    EXPECT_EQ(a2.GetFirstNameId(), 0x0456);
    EXPECT_EQ(a2.GetSurnameId(), 0x0789);
    EXPECT_EQ(a2.GetBirthDate(), 0x00ABCDEFu);
    EXPECT_EQ(a2.GetPersonChecksum(), a.GetPersonChecksum());
}

TEST_F(PlayerRecordTest, AWrongCheckValueFailsTheLoad)
{
    cPlayer a;
    FillDistinct(a);
    PlayerChunk saving;
    saving.players = {&a};
    ASSERT_EQ(RunSave(saving, true), 0);

    cPlayer back;
    PlayerChunk loading;
    loading.players = {&back};
    // Byte 236 is the low byte of the check word: flipping its lowest bit turns 0x09 into 0x08, so
    // 777 reads as 776 while the player's data stays intact.
    loading.corrupt = [](Record& r) { r[236] ^= 1; };
    EXPECT_EQ(RunSave(loading, false), kSaveErrBadChunk);
}

TEST_F(PlayerRecordTest, RecordsTooSmallAreRefused)
{
    cPlayer p;
    // The stream is never opened, so the size and null checks have to come before its first use. A
    // bad buffer gives a different error when writing than when reading.
    cSaveStream stream; // nothing reaches the stream
    Record r{};
    EXPECT_EQ(p.WriteRecord(stream, r.data(), r.size() - 1), kSaveErrBadBuffer);
    EXPECT_EQ(p.WriteRecord(stream, nullptr, r.size()), kSaveErrBadBuffer);
    EXPECT_EQ(p.ReadRecord(stream, r.data(), r.size() - 1), kSaveErrBadChunk);
    EXPECT_EQ(p.ReadRecord(stream, nullptr, r.size()), kSaveErrBadChunk);
}

class PlayerTest : public GameTextTablesTest
{
};


TEST_F(PlayerTest, ALoanedPlayerIsAtTheLoanClub)
{
    cPlayer p;
    const RecordRef owner(7, kKindClub), loan(9, kKindClub);
    p.SetClubRef(owner);
    EXPECT_EQ(p.GetClubRef(), owner);
    EXPECT_TRUE(p.IsAtClub(owner));
    // The loan club is stored as a bare index; GetClubRef adds the club kind, which makes it equal
    // to the loan reference above. While it is set it takes precedence over the owner.
    p.Fields().loanClub = 9;
    EXPECT_EQ(p.GetClubRef(), loan);
    EXPECT_TRUE(p.IsAtClub(loan));
    EXPECT_FALSE(p.IsAtClub(owner));
}


TEST_F(PlayerTest, ChecksumSeesEveryCheckedField)
{
    cPlayer p;
    FillDistinct(p);
    const uint32_t base = p.GetChecksum();
    // A change in each summed member moves the checksum.
    auto moved = [&](auto change)
    {
        cPlayer q;
        FillDistinct(q);
        change(q.Fields());
        return q.GetChecksum() != base;
    };
    EXPECT_TRUE(moved([](PlayerFields& f) { f.knownAsId ^= 1; }));
    EXPECT_TRUE(moved([](PlayerFields& f) { f.worthWord ^= 1u << 24; }));
    EXPECT_TRUE(moved([](PlayerFields& f) { f.valuation += 1; }));
    EXPECT_TRUE(moved([](PlayerFields& f) { f.recentMask ^= 2; }));
    EXPECT_TRUE(moved([](PlayerFields& f) { f.ratingsA ^= 1u << 14; }));
    EXPECT_TRUE(moved([](PlayerFields& f) { f.abilityGap = 5; }));
    // Asking again gives the same sum, so computing it must not alter the player.
    EXPECT_EQ(base, p.GetChecksum());
}

TEST_F(PlayerTest, KnownAsNameStandsForEveryPartOfTheName)
{
    PublishDataTexts({{1, "Joao"}, {2, "Silva"}, {3, "Joaozinho"}});
    cPlayer p;
    p.SetFirstNameId(1);
    p.SetSurnameId(2);
    EXPECT_EQ(p.FormatFullName(), "Joao Silva");
    EXPECT_EQ(p.FormatShortName(), "J Silva");
    // A known-as id replaces the first name, the surname and both formatted forms, so the short
    // form is no longer cut to an initial as in "J Silva".
    p.Fields().knownAsId = 3;
    EXPECT_STREQ(p.GetFirstName(), "Joaozinho");
    EXPECT_STREQ(p.GetSurname(), "Joaozinho");
    EXPECT_EQ(p.FormatFullName(), "Joaozinho");
    EXPECT_EQ(p.FormatShortName(), "Joaozinho");
}

