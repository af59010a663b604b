/*
 * Checks how a club is filled from its two binary forms, a "CLUBS.BIN" record and a save record,
 * and how its tier, tickets, league links, sorting, daily update and staff ratings follow from its
 * state. ClubBin::Encode builds the first form for ReadClubsBinRecord; DistinctSaveRecord builds
 * the second for ReadSaveRecord, and SaveOf writes a club back for comparison. The readers signal
 * success differently: ReadClubsBinRecord returns 1, while the save calls return 0. ClubFixture
 * publishes the data texts and sets up stadium 88 before a test reads a record, because names, kit
 * colours and the season-ticket limit are checked against them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/clubs/stadium.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/character.h"
#include "game/people/manager.h"
#include "game/people/person.h"
#include "game/world/game_core.h"
#include "game/world/kit_colours.h"
#include "game/world/packed_bits.h"
#include "record_bytes.h"
#include "support/game_text_tables.h"
#include "support/test_game.h"

using namespace PackedBits;

namespace
{
// The fields of one "CLUBS.BIN" record, encoded at their file offsets.
struct ClubBin
{
    uint32_t facilityGrade = 3;
    // Shares its word with the 3-bit facility grade, which leaves 29 bits. Balances under 250,000
    // are raised to that amount when the record is read.
    uint32_t balance = 1'000'000;
    uint32_t status = 9;
    uint32_t crowd = 40'000;
    uint32_t manager = 0;
    // Must not be 0: a record with index 0 is refused. It sits above the 12 bits of the manager
    // index.
    uint32_t index = 12;
    uint32_t attendance = 23'456;
    uint32_t fiveBit = 17;
    uint16_t colourNames[16] = {}; // by kit code
    uint16_t entry3 = 35;
    uint16_t ground = 501;
    uint16_t kitTexture = 502;
    uint16_t name = 503;
    uint16_t fileValue = 0xABCD;
    uint16_t scheme = 504;
    uint32_t city = 77;
    // Counts from 1 in the file while the club's badge cell counts from 0, so 6 is read back as
    // cell 5. The field is 6 bits wide, giving a largest value of 63.
    uint32_t badge = 6;
    uint32_t stadium = 88;
    uint32_t country = 29;
    uint32_t league = 5;

    // Returns the 84 bytes by value, so changing a field afterwards does not touch a record
    // already made. Bytes that no field covers stay 0.
    std::array<uint8_t, 84> Encode() const
    {
        std::array<uint8_t, 84> r{};
        uint8_t* p = r.data();
        // The grade takes bits 0-2 and the balance the rest: 3 | 1,000,000 << 3 gives 8,000,003.
        PutU32(p, 0, facilityGrade | balance << 3);
        PutU32(p, 4, status | crowd << 5);
        PutU32(p, 8, manager | index << 12);
        PutU32(p, 12, attendance | fiveBit << 17);
        // The file does not store the colour names in kit-code order. The codes are scattered over
        // two runs of 16-bit slots, 20-36 and 46-58; code 0 is at 46 and code 7 at 22, for
        // example. The array is indexed by kit code and gives the byte offset.
        static constexpr size_t kOffsetOfCode[16] = {46, 56, 58, 50, 52, 54, 48, 22,
                                                     20, 34, 36, 30, 32, 24, 26, 28};
        for (int code = 0; code < 16; ++code)
            PutU16(p, kOffsetOfCode[code], colourNames[code]);
        PutU16(p, 60, entry3);
        PutU16(p, 66, ground);
        PutU16(p, 68, kitTexture);
        PutU16(p, 70, name);
        PutU32(p, 72, fileValue | static_cast<uint32_t>(scheme) << 16);
        // City has bits 0-9, badge bits 10-15 and stadium the upper 16 bits.
        PutU32(p, 76, city | badge << 10 | stadium << 16);
        PutU32(p, 80, country | league << 14);
        return r;
    }
};

// Kit colour names of the data texts, one per kit code, each naming a different non-zero colour.
const char* const kKitNames[16] = {"Cyan",  "Red",       "Magenta",    "Orange",     "Yellow", "White",
                                   "Black", "Green",     "Purple",     "Grey",       "Gold",   "Brown",
                                   "Pink",  "Dark Blue", "Dark Green", "Dark Purple"};

// A small game whose data texts hold the kit colour names at 100 + code, the club's name and its colour
// scheme, with stadium 88 holding 50,000.
struct ClubFixture : GameTextTablesTest
{
    // Constructed with the fixture, before SetUp runs, so Game() can already be used there. Each
    // test gets its own fixture and therefore its own game and its own bin.
    TestGame game;
    cStadium* stadium = nullptr;
    ClubBin bin;

    void SetUp() override
    {
        // The base class's setup has to come first, since PublishDataTexts below builds on it.
        GameTextTablesTest::SetUp();
        std::map<int, std::string> texts = {{503, "Harbour Town"}, {504, "b_SKYBLU"}};
        for (uint16_t code = 0; code < 16; ++code)
        {
            // Text 100 + code is the name and the record's slot for that code holds the same
            // number, so each colour can be traced back to its code: code 7 refers to text 107,
            // "Green".
            texts[100 + code] = kKitNames[code];
            bin.colourNames[code] = static_cast<uint16_t>(100 + code);
        }
        PublishDataTexts(texts);
        cStadiums& stadiums = Game().stadiums;
        // The slot is created only when the game does not hold it yet, and it must come out as
        // exactly 88, the stadium number in bin.
        if (!stadiums.Get(88))
        {
            ASSERT_EQ(stadiums.CreateAt(88), 88);
        }
        stadium = stadiums.Get(88);
        // Season-ticket holders are limited to two fifths of the capacity, so 50,000 puts the
        // limit at 20,000.
        stadium->SetCapacity(50'000);
    }
};

// The scratch record is reused from club to club: it starts with the last club's bytes, here 0xAB.
std::array<uint8_t, cClub::kSaveRecordSize> SaveOf(cClub& club)
{
    std::array<uint8_t, cClub::kSaveRecordSize> record;
    // A byte the writer skips would keep 0xAB and show up in a comparison, where a zeroed buffer
    // would hide it.
    record.fill(0xAB);
    EXPECT_EQ(club.WriteSaveRecord(record.data(), record.size()), 0);
    return record;
}

// A save record with every field a distinct non-zero value and every byte no field covers 0, as a write
// leaves it. Constraints of the layout: the posts carry their own kinds, the squad area is 0 (it is not
// read), the personnel's own reference equals the club's, the spare bytes are stored twice with the same
// values, and the base attendance has no bits above 17.
std::array<uint8_t, cClub::kSaveRecordSize> DistinctSaveRecord()
{
    std::array<uint8_t, cClub::kSaveRecordSize> r{};
    uint8_t* p = r.data();
    uint32_t n = 1;
    // Multiplies a running counter by a large odd constant, drops the low 7 bits and sets bit 0,
    // so the result is never 0 under the masks used here. The first call gives 0x13C6EF3, and
    // masked with 0xFFFF that is 0x6EF3. The values depend on call order: a call added in the
    // middle changes those after it. Unmasked results have at most 25 bits, so higher bits have to
    // be set by hand.
    auto next = [&n](uint32_t mask) { return (n++ * 0x9E3779B1u >> 7 | 1u) & mask; };
    const RecordRef own(321, kKindClub);

    PutU16(p, 0, next(0xFFFF));
    // The personnel block starts at offset 4 of the record and its offsets below are relative to
    // that. It ends with the check value at 228, which is offset 232 of the whole record, so the
    // club's own fields resume at 236.
    uint8_t* personnel = p + 4;
    PutU32(personnel, 0, next(~0u));
    PutU32(personnel, 4, next(~0u));
    PutU32(personnel, 8, next(~0u));
    // Fourteen references of 4 bytes fill 12-67; the gap from 68 to 203 is the squad area, left at
    // 0.
    for (int i = 0; i < 14; ++i) // departures and former managers
        PutRecordRef(personnel, 12 + 4 * i,
                     RecordRef(static_cast<uint16_t>(next(0xFFFF)), kKindComputerManager));
    PutRecordRef(personnel, 204, RecordRef(static_cast<uint16_t>(next(0xFFFF)), kKindUser));
    PutRecordRef(personnel, 208, RecordRef(static_cast<uint16_t>(next(0xFFFF)), kKindPhysio));
    PutRecordRef(personnel, 212, RecordRef(static_cast<uint16_t>(next(0xFFFF)), kKindCoach));
    PutRecordRef(personnel, 216, RecordRef(static_cast<uint16_t>(next(0xFFFF)), kKindScout));
    PutRecordRef(personnel, 220, RecordRef(static_cast<uint16_t>(next(0xFFFF)), kKindCommercialManager));
    PutRecordRef(personnel, 224, own);
    // The only check value the reader accepts; one more or one less makes the load fail with 18.
    PutU32(personnel, 228, 31268);

    PutRecordRef(p, 236, own);
    PutU32(p, 240, next(~0u));
    PutU32(p, 244, next(~0u));
    PutU8(p, 248, next(0xFF));
    PutU8(p, 249, 5);
    for (int i = 0; i < 5; ++i)
        PutU8(p, 250 + i, next(0xFF));
    PutU8(p, 255, 2);
    PutU32(p, 256, next(~0u));
    PutU16(p, 260, next(0xFFFF));
    for (int i = 0; i < 4; ++i)
        PutU8(p, 262 + i, next(0xFF));
    PutU8(p, 266, next(0xFF));
    PutU8(p, 267, 0x5A);
    PutU8(p, 268, 0xA5);
    for (int i = 0; i < 8; ++i)
        PutU32(p, 270 + 4 * i, next(~0u));
    PutU8(p, 302, 6);
    for (size_t at = 304; at < 344; at += 4)
        PutU32(p, at, next(~0u));
    PutU32(p, 344, next(0x1FFFF));
    PutU32(p, 348, next(~0u));
    PutU32(p, 352, next(~0u));
    for (int i = 0; i < 8; ++i)
        PutU32(p, 356 + 4 * i, next(~0u));
    PutU8(p, 388, 2);
    PutU8(p, 389, 3);
    PutU16(p, 390, next(0xFFFF));
    for (int i = 0; i < 8; ++i)
        PutU32(p, 392 + 4 * i, next(~0u));
    // Five 6-bit kit colours fill bits 0-29. Bits 30 and 31 lie above them and beyond the reach of
    // next(), so they are set explicitly here and in the following word.
    PutU32(p, 424, next(~0u) | 0xC0000000u);
    PutU32(p, 428, next(~0u) | 0xC0000000u);
    PutU32(p, 432, next(0x3FFFFFFF));
    // Bit 23 lies between the table order key (16-22) and the board target (24-28), and bit 29
    // just above the target. Setting both makes sure these single bits are 1 in the pattern.
    PutU32(p, 436, next(0x3FFFFFFF) | 1u << 29 | 1u << 23);
    PutU32(p, 440, 6);
    for (size_t at = 444; at < 476; at += 4)
        PutU32(p, at, next(~0u));
    // Deliberately not 0, although the squad is empty: the round trip then shows that the counts
    // are worked out anew on writing and not copied from the loaded record.
    for (int i = 0; i < 5; ++i)
        PutU8(p, 476 + i, next(0xFF));
    // Repeats the values at 267 and 268, the other place where the spare bytes are stored.
    PutU8(p, 481, 0x5A);
    PutU8(p, 482, 0xA5);
    PutU8(p, 483, next(0xFF));
    for (int i = 0; i < 5; ++i)
        PutU8(p, 484 + i, next(0xFF));
    for (int i = 0; i < 96; ++i)
        PutU16(p, 490 + 2 * i, next(0xFFFF));
    // Read back as the league history count.
    PutU16(p, 682, 37);
    PutU32(p, 684, 1111);
    return r;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// "CLUBS.BIN"

TEST_F(ClubFixture, BinRecordFillsIdentityLinksAndState)
{
    cClub club;
    const auto record = bin.Encode();
    ASSERT_EQ(club.ReadClubsBinRecord(record.data(), record.size()), 1);

    EXPECT_EQ(club.GetRef(), RecordRef(12, kKindClub));
    // The personnel block points back at the club that contains it, so the pointer must name this
    // very object.
    EXPECT_EQ(club.Personnel().GetOwner(), &club);
    EXPECT_EQ(club.GetLineup()->GetClubRef(), club.GetRef());
    EXPECT_STREQ(club.GetName(), "Harbour Town");
    EXPECT_EQ(club.GetGroundNameIndex(), 501);
    EXPECT_EQ(club.GetKitTexture(), 502);
    EXPECT_EQ(club.GetLeagueRef(), RecordRef(5, kKindLeague));
    EXPECT_EQ(club.GetSeasonStartLeagueRef(), RecordRef(5, kKindLeague));
    EXPECT_EQ(*club.GetCountryRef(), RecordRef(29, kKindCountry));
    EXPECT_EQ(club.GetCityRef(), RecordRef(77, kKindCity));
    EXPECT_EQ(club.GetStadiumRef(), RecordRef(88, kKindStadium));
    // Reading the club also writes to the stadium, which now names the club as its owner.
    EXPECT_EQ(stadium->GetOwningClubRef(), club.GetRef());
    EXPECT_EQ(club.GetBaseAttendance(), 23'456u);
    EXPECT_EQ(club.GetStatus(), 9u);
    EXPECT_EQ(club.GetCrowdValue(), 40'000u);
    EXPECT_EQ(club.GetFacilityGrade(), 3u);
    EXPECT_EQ(club.GetBadgeCell(), 5);
    EXPECT_EQ(club.GetColourSchemeIndex(), 504);
    EXPECT_EQ(club.GetBankBalance(), 1'000'000);
    EXPECT_EQ(club.GetEntryCompetitionId(3), 35);
    EXPECT_TRUE(club.IsActive());
    // Collects the colours to prove that all 16 differ and none is 0. If two names shared a
    // colour, swapped slots in the file layout could pass unnoticed.
    std::set<int32_t> colours;
    for (int code = 0; code < 16; ++code)
    {
        const int32_t colour = KitColourFromName(kKitNames[code]);
        colours.insert(colour);
        EXPECT_EQ(club.GetKitColour(code), colour) << "kit code " << code;
    }
    EXPECT_EQ(colours.size(), 16u);
    EXPECT_EQ(colours.count(0), 0u);
    // Three letters and the terminator.
    char word[4];
    club.GetColourWord(word);
    EXPECT_STREQ(word, "Sbl");
    char path[64];
    club.GetBadgePath(path, sizeof path);
    // The number in the file name is the club's index, 12, not the badge cell.
    EXPECT_STREQ(path, "TEXTURES\\BADGES\\cb12.png");

    // The league definitions that give the tier are not loaded yet: tier 0, a quarter of the crowd, of which
    // half hold season tickets; the ticket prices wait for the competition system.
    EXPECT_EQ(club.GetTier(), 0u);
    EXPECT_FALSE(club.IsInUnplayableLeague());
    EXPECT_EQ(club.GetSeasonTicketHolders(), 40'000u / 4 / 2);
    EXPECT_EQ(club.GetSeasonTicketPrice(), 0);
}

// Pins the two adjustments made on reading. The balance has a floor of 250,000, so 249,999 is
// raised and 250,001 stays. The badge cell is the file value less one but never below 0: 0 and 1
// both give cell 0, and 63 gives 62.
TEST_F(ClubFixture, BinRecordEdgeValues)
{
    struct Case
    {
        uint32_t balance, badge;
        int32_t expectedBalance;
        uint16_t expectedCell;
    };
    const Case cases[] = {{0, 0, 250'000, 0}, {249'999, 1, 250'000, 0}, {250'001, 63, 250'001, 62}};
    for (const Case& c : cases)
    {
        bin.balance = c.balance;
        bin.badge = c.badge;
        cClub club;
        const auto record = bin.Encode();
        ASSERT_EQ(club.ReadClubsBinRecord(record.data(), record.size()), 1);
        EXPECT_EQ(club.GetBankBalance(), c.expectedBalance);
        EXPECT_EQ(club.GetBadgeCell(), c.expectedCell);
    }
}

// A league number without a definition does not make the record invalid: the read still returns 1
// and the club falls back to tier 0.
TEST_F(ClubFixture, BinRecordLeagueWithoutDefinitionOrNotPlayable)
{
    bin.league = 9; // no definition
    cClub club;
    auto record = bin.Encode();
    ASSERT_EQ(club.ReadClubsBinRecord(record.data(), record.size()), 1);
    EXPECT_EQ(club.GetTier(), 0u);
    EXPECT_FALSE(club.IsInUnplayableLeague());
    // Tier 0 scales the crowd as "any other tier" (a quarter), so holders remain: half of that.
    EXPECT_EQ(club.GetSeasonTicketHolders(), 40'000u / 4 / 2);
}

// Each refusal returns 0: a record one byte short, a null pointer and index 0. After them the club
// is still inactive and its reference has index 0.
TEST_F(ClubFixture, BinRecordRefusesShortOrIndexlessRecords)
{
    auto record = bin.Encode();
    cClub club;
    EXPECT_EQ(club.ReadClubsBinRecord(record.data(), record.size() - 1), 0);
    EXPECT_EQ(club.ReadClubsBinRecord(nullptr, record.size()), 0);
    bin.index = 0;
    record = bin.Encode();
    EXPECT_EQ(club.ReadClubsBinRecord(record.data(), record.size()), 0);
    EXPECT_FALSE(club.IsActive());
    EXPECT_EQ(club.GetRef(), RecordRef(0, kKindClub));
}

// Covers both outcomes for the manager a record names: a free one is linked to the club in both
// directions and brings his tactic, while one already employed is left where he is.
TEST_F(ClubFixture, BinRecordTakesAFreeManagerAndHisTactic)
{
    // A computer manager of the game without a club.
    RecordRef manager;
    for (const cManager& candidate : Game().managers)
        if (!candidate.GetClubRef().IsSet())
        {
            manager = candidate.GetRef();
            break;
        }
    // Also stops the test when the loop found nobody, before the reference is followed.
    ASSERT_TRUE(manager.IsOfKind(kKindComputerManager));
    // Taken before the club is read, so the comparison below uses the tactic he had beforehand.
    const RecordRef tactic = manager.GetManager()->GetTacticRef();
    bin.manager = manager.index;
    cClub club;
    const auto record = bin.Encode();
    ASSERT_EQ(club.ReadClubsBinRecord(record.data(), record.size()), 1);
    EXPECT_EQ(club.Personnel().GetManagerRef(), manager);
    EXPECT_EQ(manager.GetPerson()->GetClubRef(), club.GetRef());
    EXPECT_EQ(club.GetTacticRef(), tactic);
    EXPECT_TRUE(club.GetDailyUpdateFlag());

    // A manager who already has a club stays there.
    bin.index = 13;
    cClub second;
    const auto secondRecord = bin.Encode();
    ASSERT_EQ(second.ReadClubsBinRecord(secondRecord.data(), secondRecord.size()), 1);
    EXPECT_EQ(second.Personnel().GetManagerRef(), RecordRef());
    EXPECT_EQ(second.GetTacticRef(), RecordRef(1, kKindTactic));
}

// ---------------------------------------------------------------------------------------------------------
// "CLUBS" save record

TEST(ClubSaveRecord, DistinctPatternRoundTripsByteForByte)
{
    const auto pattern = DistinctSaveRecord();
    cClub club;
    ASSERT_EQ(club.ReadSaveRecord(pattern.data(), pattern.size()), 0);
    const auto written = SaveOf(club);
    // The position counts (476..480) are recounted as the record is written: none in an empty squad.
    for (size_t i = 0; i < pattern.size(); ++i)
        EXPECT_EQ(written[i], i >= 476 && i < 481 ? 0 : pattern[i]) << "offset " << i;

    // The packed words decode as laid out.
    const uint32_t w424 = GetU32(pattern.data(), 424), w428 = GetU32(pattern.data(), 428);
    const uint32_t w432 = GetU32(pattern.data(), 432), w436 = GetU32(pattern.data(), 436);
    // Each word holds five colours of 6 bits: code c is in word c / 5 at bit 6 * (c % 5). Code 14
    // is thus in the third word at bit 24, and code 15 opens the fourth, which it shares with the
    // status and other fields.
    EXPECT_EQ(club.GetKitColour(0), Bits(w424, 0, 6));
    EXPECT_EQ(club.GetKitColour(4), Bits(w424, 24, 6));
    EXPECT_EQ(club.GetKitColour(5), Bits(w428, 0, 6));
    EXPECT_EQ(club.GetKitColour(9), Bits(w428, 24, 6));
    EXPECT_EQ(club.GetKitColour(14), Bits(w432, 24, 6));
    EXPECT_EQ(club.GetKitColour(15), Bits(w436, 0, 6));
    EXPECT_TRUE(club.IsActive());
    EXPECT_TRUE(club.GetDailyUpdateFlag());
    EXPECT_TRUE(club.IsHumanManaged());
    EXPECT_EQ(club.GetStatus(), Bits(w436, 6, 5));
    EXPECT_EQ(club.GetTableOrderKey(), Bits(w436, 16, 7));
    EXPECT_EQ(club.GetBoardTarget(), Bits(w436, 24, 5));
    EXPECT_TRUE(club.IsInUnplayableLeague());
    EXPECT_EQ(club.GetFacilityGrade(), 6u);
    EXPECT_EQ(club.GetTier(), 5u);
    EXPECT_EQ(club.GetSeasonLeagueState(), 2u);
    EXPECT_EQ(club.GetPreviousRating(), GetU8(pattern.data(), 248));
    EXPECT_EQ(club.GetColourSchemeIndex(), GetU16(pattern.data(), 0));
    EXPECT_EQ(club.GetRef(), RecordRef(321, kKindClub));
    EXPECT_EQ(club.GetLeagueHistoryCount(), 37);
    EXPECT_EQ(club.Personnel().GetManagerRef().kind, kKindUser);
    EXPECT_EQ(club.Personnel().GetSquad().GetLength(), 0);
    EXPECT_EQ(club.GetLineup()->IsChanged(), 1);
    EXPECT_EQ(club.GetLineup()->GetClubRef(), club.GetRef());

    // Loading the written bytes gives the same checksum, even though their position counts are 0
    // where the pattern's were not.
    cClub again;
    ASSERT_EQ(again.ReadSaveRecord(written.data(), written.size()), 0);
    EXPECT_EQ(again.GetChecksum(), club.GetChecksum());
}

// Uses setters in place of a prepared pattern. Several values are the largest their fields can
// hold (colour 63 in 6 bits, board target 31 in 5, table order key 127 in 7), and the negative
// balance shows that the sign survives.
TEST(ClubSaveRecord, FieldsSetInTheClubSurviveASaveAndLoad)
{
    cClub club;
    club.SetBankBalance(-1'234'567);
    club.SetCrowdValue(300'000);
    club.SetKitColour(0, 63);
    club.SetKitColour(7, 45);
    club.SetKitColour(15, 1);
    club.SetBoardTarget(31);
    club.SetTableOrderKey(127);
    club.SetSeasonLeagueState(1);
    club.SetHumanManaged(true);
    // Tier 3 is also what gives the ticket prices of 200 and 10 expected after loading.
    club.SetTier(3);
    club.SetEntry(1, 31, 4);
    club.SetEntry(2, 32, 2);
    club.SetEntry(3, 66, 9);
    club.SetRival(2, RecordRef(99, kKindClub));
    club.SetLoanSlot(7, RecordRef(1234, kKindPlayer));
    club.SetSetPieceSlot(7, RecordRef(4321, kKindPlayer));
    club.SetPendingManager(RecordRef(5, kKindComputerManager));
    club.AddPurchase(1'000'000);
    // Two sales add up to 250,001 received and a count of 2; the sale of 1 shows that small
    // amounts are not lost.
    club.AddSale(250'000);
    club.AddSale(1);
    club.Personnel().AddFormerManager(RecordRef(8, kKindComputerManager));
    club.Personnel().AddDeparture(RecordRef(9, kKindCoach));

    const auto first = SaveOf(club);
    cClub loaded;
    ASSERT_EQ(loaded.ReadSaveRecord(first.data(), first.size()), 0);
    EXPECT_EQ(loaded.GetChecksum(), club.GetChecksum());
    EXPECT_EQ(SaveOf(loaded), first);
    // Equal bytes alone would not reveal a field the writer leaves out, since both saves would
    // lack it. These getters check that the values themselves came through.
    EXPECT_EQ(loaded.GetBankBalance(), -1'234'567);
    EXPECT_EQ(loaded.GetKitColour(7), 45);
    EXPECT_EQ(loaded.GetSeasonTicketPrice(), 200);
    EXPECT_EQ(loaded.GetSecondTicketPrice(), 10);
    EXPECT_EQ(loaded.GetPlayersSold(), 2);
    EXPECT_EQ(loaded.GetMoneyReceived(), 250'001);
    EXPECT_EQ(loaded.Personnel().GetFormerManager(0), RecordRef(8, kKindComputerManager));
    EXPECT_EQ(loaded.Personnel().GetDeparture(0), RecordRef(9, kKindCoach));
}

// A wrong check value gives 18 and leaves the club with index 0 and inactive. A buffer one byte
// short gives kNoRecord, for reading and writing alike.
TEST(ClubSaveRecord, PersonnelCheckValueAndShortRecordsFail)
{
    auto record = DistinctSaveRecord();
    for (uint32_t check : {31267u, 31269u})
    {
        // 4 is where the personnel block starts in the record and 228 the place of the check value
        // within it.
        PutU32(record.data(), 4 + 228, check);
        cClub club;
        EXPECT_EQ(club.ReadSaveRecord(record.data(), record.size()), 18) << check;
        EXPECT_EQ(club.GetRef(), RecordRef(0, kKindClub));
        EXPECT_FALSE(club.IsActive());
    }
    cClub club;
    EXPECT_EQ(club.ReadSaveRecord(record.data(), record.size() - 1), cClub::kNoRecord);
    EXPECT_EQ(club.WriteSaveRecord(record.data(), record.size() - 1), cClub::kNoRecord);
}

// ---------------------------------------------------------------------------------------------------------
// Tier, crowd and the small operations

TEST_F(ClubFixture, TierSetsCrowdShareAndTicketPrices)
{
    struct Case
    {
        uint32_t tier, crowd, holders;
        uint16_t price, second;
    };
    // The stadium holds 50,000: at most 20,000 season-ticket holders.
    const Case cases[] = {
        {1, 300'000, 20'000, 300, 20},
        {1, 30'000, 15'000, 300, 20},
        {2, 40'000, 15'000, 250, 15},
        {3, 40'000, 10'000, 200, 10},
        {4, 40'000, 5'000, 150, 5},
        {5, 40'000, 5'000, 100, 10},
        {0, 7, 0, 100, 10},
    };
    for (const Case& c : cases)
    {
        // A new club for each row, so no holders or prices carry over from the row before.
        cClub club;
        const auto record = bin.Encode();
        ASSERT_EQ(club.ReadClubsBinRecord(record.data(), record.size()), 1);
        club.SetCrowdValue(c.crowd);
        club.SetTier(c.tier);
        EXPECT_EQ(club.GetSeasonTicketHolders(), c.holders) << "tier " << c.tier << " crowd " << c.crowd;
        EXPECT_EQ(club.GetSeasonTicketPrice(), c.price);
        EXPECT_EQ(club.GetSecondTicketPrice(), c.second);
    }
}

// First checks what a new club starts with, then sets seven values and resets. The daily-update
// flag, season league state, competition entry and set-piece slot survive; the human-managed flag,
// bank balance and board target are cleared.
TEST(Club, ResetKeepsOnlyWhatItMust)
{
    cClub club;
    EXPECT_EQ(club.GetStatus(), 1u);
    EXPECT_EQ(club.GetLeagueOutlook(), 3u);
    EXPECT_EQ(club.GetTacticRef(), RecordRef(1, kKindTactic));
    EXPECT_EQ(club.Personnel().GetOwner(), &club);

    club.SetDailyUpdateFlag(true);
    club.SetSeasonLeagueState(2);
    club.SetHumanManaged(true);
    club.SetEntry(1, 31, 2);
    club.SetSetPieceSlot(0, RecordRef(3, kKindPlayer));
    club.SetBankBalance(5);
    club.SetBoardTarget(4);
    club.Reset();
    EXPECT_TRUE(club.GetDailyUpdateFlag());
    EXPECT_EQ(club.GetSeasonLeagueState(), 2u);
    EXPECT_FALSE(club.IsHumanManaged());
    EXPECT_EQ(club.GetEntryCompetitionId(1), 31);
    EXPECT_EQ(club.GetSetPieceSlot(0), RecordRef(3, kKindPlayer));
    EXPECT_EQ(club.GetBankBalance(), 0);
    EXPECT_EQ(club.GetBoardTarget(), 0u);
    // Reset must leave the personnel block pointing at its own club.
    EXPECT_EQ(club.Personnel().GetOwner(), &club);
}

using ClubTexts = GameTextTablesTest;

// The letters' case does not matter, but the separator does: "B-red" gives "Red", whereas "B_red"
// is not recognised and falls back to "Whi". The word is not simply the start of the name either,
// as "B_db-blk" gives "Blu".
TEST_F(ClubTexts, ColourWordsIgnoreCaseAndDefaultToWhite)
{
    const std::pair<const char*, const char*> cases[] = {
        {"B_claret", "Cla"}, {"b_GREEN", "Gre"},  {"B-red", "Red"},    {"B_red", "Whi"},
        {"B-yellow", "Yel"}, {"B_db-blk", "Blu"}, {"B_o-blck", "Ora"}, {"", "Whi"},
    };
    for (const auto& [scheme, expected] : cases)
    {
        PublishDataTexts({{1, scheme}});
        auto record = DistinctSaveRecord();
        // Offset 0 holds the colour scheme's text number; 1 is the text published just above.
        PutU16(record.data(), 0, 1);
        cClub club;
        ASSERT_EQ(club.ReadSaveRecord(record.data(), record.size()), 0);
        // Filled beforehand so that a call that writes nothing fails the comparison.
        char word[4] = "xxx";
        club.GetColourWord(word);
        EXPECT_STREQ(word, expected) << scheme;
    }
}

// A club plays no league matches when the competition node numbered as its league is a stage without a play
// amount; no league, or a number that names no node, is not such a league.
TEST(Club, ALeagueWithoutMatchesIsTheNodeOfItsNumber)
{
    TestGame game;
    cCompSystem& system = game.Core().compSystem;
    // Finds the lowest league number that has a stage node, so the test does not depend on which
    // leagues the game data holds.
    uint16_t number = 1;
    while (number <= cPnPComp::kHighestLeagueNumber && !system.GetStageNode(number)) ++number;
    ASSERT_LE(number, cPnPComp::kHighestLeagueNumber);
    cCompStage& stage = *system.GetStageNode(number);
    // The stage must have a play amount to begin with, or clearing it below would prove nothing.
    ASSERT_NE(stage.GetPlayAmount(), 0u);

    cClub club;
    club.SetLeagueRef(RecordRef(number, kKindLeague));
    EXPECT_FALSE(club.HasNoLeagueMatches());
    // Clears bits 4-6 of the match rules word, where the play amount is kept, and passes the other
    // rules back unchanged. The club is not touched in between, so its answer has to come from the
    // stage's present state.
    ASSERT_TRUE(stage.SetRules(stage.GetRulesWord(), stage.GetMatchRulesWord() & ~(7u << 4)));
    EXPECT_TRUE(club.HasNoLeagueMatches());
    club.SetLeagueRef(RecordRef(0, kKindLeague));
    EXPECT_FALSE(club.HasNoLeagueMatches());
    // Looks for the first number without a node; it may lie beyond the highest league number.
    uint16_t unused = 1;
    while (system.GetStageNode(unused)) ++unused;
    club.SetLeagueRef(RecordRef(unused, kKindLeague));
    EXPECT_FALSE(club.HasNoLeagueMatches());
}

// Membership depends on the number and the kind of the reference: the league matches through the
// club's league, the cup through one of its three entries.
TEST(Club, CompetitionMembershipAndSquadReview)
{
    TestGame game;
    cClub club;
    club.SetLeagueRef(RecordRef(3, kKindLeague));
    club.SetEntry(2, 31, 0);
    EXPECT_TRUE(club.IsInCompetition(RecordRef(3, kKindLeague)));
    EXPECT_TRUE(club.IsInCompetition(RecordRef(31, kKindCup)));
    EXPECT_FALSE(club.IsInCompetition(RecordRef(4, kKindLeague)));
    // Unused entries hold 0; an empty reference is in no competition.
    EXPECT_FALSE(club.IsInCompetition(RecordRef(0, kKindCup)));

    // The entries' definitions: ids 1..67 the game holds, nothing for 0, an absent id or one past 67.
    const cPnPComp* cup = game.Core().compDefinitions.Find(31);
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(club.GetEntryCompetition2(), cup);
    EXPECT_EQ(club.GetEntryCompetition1(), nullptr);
    // One past the highest definition id, 67.
    club.SetEntry(3, 68, 0);
    EXPECT_EQ(club.GetEntryCompetition3(), nullptr);
    uint16_t absent = 1;
    while (absent <= 67 && game.Core().compDefinitions.Find(absent)) ++absent;
    // If the game holds all 67 definitions there is no absent id to try, and this check is
    // skipped.
    if (absent <= 67)
    {
        club.SetEntry(1, absent, 0);
        EXPECT_EQ(club.GetEntryCompetition1(), nullptr) << absent;
    }

    auto record = DistinctSaveRecord();
    ASSERT_EQ(club.ReadSaveRecord(record.data(), record.size()), 0); // index 321: 321 % 22 = 13
    const uint32_t now = Game().clock.GetTime();
    // The clock counts minutes, 1440 to a day, so the remainder is the time since midnight.
    const uint32_t midnight = now - now % 1440;
    club.ScheduleSquadReview(3);
    // Three days on at 14:00, one hour later than the 13 worked out from the index: midnight +
    // 4320 + 840.
    EXPECT_EQ(club.GetNextSquadReview(), midnight + 3u * 1440 + 14 * 60);
    club.StartManagerProtection();
    // 129,600 minutes are 90 days, counted from the current minute and not from midnight.
    EXPECT_EQ(club.GetProtectedUntil(), now + 129'600);
}

// The comparators receive pointers to 32-bit club indexes, not to clubs, so they need a running
// game to look the clubs up in. Ratings sort from high to low.
TEST(Club, ComparatorsSortClubIndexes)
{
    TestGame game;
    cClub* clubs[3] = {Game().clubs.Get(1), Game().clubs.Get(2), Game().clubs.Get(3)};
    const uint8_t ratings[3] = {50, 70, 60};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(clubs[i], nullptr);
        clubs[i]->SetRatingByte(ratings[i]);
        // The rating order expected below relies on previous ratings of 0.
        ASSERT_EQ(clubs[i]->GetPreviousRating(), 0);
    }
    auto sorted = [](int (*compare)(const void*, const void*))
    {
        uint32_t indexes[3] = {1, 2, 3};
        std::qsort(indexes, 3, sizeof indexes[0], compare);
        return std::vector<uint32_t>(indexes, indexes + 3);
    };
    std::vector<uint32_t> byName = {1, 2, 3};
    // Builds the expected order from the name's text number, not its spelling. The array starts at
    // club 1, hence the - 1.
    std::stable_sort(byName.begin(), byName.end(),
                     [&](uint32_t a, uint32_t b)
                     { return clubs[a - 1]->GetNameIndex() < clubs[b - 1]->GetNameIndex(); });
    EXPECT_EQ(sorted(CompareClubsByNameIndex), byName);
    EXPECT_EQ(sorted(CompareClubsByRating), (std::vector<uint32_t>{2, 3, 1}));
    // No previous ratings yet: the current ones decide.
    EXPECT_EQ(sorted(CompareClubsByPreviousRating), (std::vector<uint32_t>{2, 3, 1}));
    clubs[0]->NewLeagueSeason();
    EXPECT_EQ(clubs[0]->GetPreviousRating(), 50);
    // Only club 1 has a previous rating now: its 50 beats the 0 of the others. Clubs 2 and 3 tie
    // at 0 and are ordered by their current ratings, 70 before 60.
    EXPECT_EQ(sorted(CompareClubsByPreviousRating), (std::vector<uint32_t>{1, 2, 3}));
}

// The three calls build on each other: the first must leave everything alone, the second clears
// the last opponent but does not run the staff, and the third, on a new day, runs them.
TEST(Club, DailyUpdateRunsStaffOnNewDaysWhenWanted)
{
    TestGame game;
    cClub& club = *Game().clubs.Get(1);
    club.SetDailyUpdateFlag(false);
    club.SetLastOpponent(RecordRef(4, kKindClub));
    cGameDay today = cGameDay::From(Game().clock);
    // Moves one day ahead of the clock, so the staff's last day cannot equal this time until an
    // update has set it.
    today.time += 1440;

    EXPECT_EQ(club.DailyUpdate(today, true, 1), 0); // mode 1 without the daily-update flag: nothing
    EXPECT_EQ(club.GetLastOpponent(), RecordRef(4, kKindClub));
    EXPECT_NE(club.Personnel().GetLastStaffDay(), today.time);
    club.SetDailyUpdateFlag(true);
    EXPECT_EQ(club.DailyUpdate(today, false, 1), 0); // no new day: the staff rest
    EXPECT_NE(club.Personnel().GetLastStaffDay(), today.time);
    EXPECT_EQ(club.GetLastOpponent(), RecordRef());
    EXPECT_EQ(club.DailyUpdate(today, true, 0), 0);
    EXPECT_EQ(club.Personnel().GetLastStaffDay(), today.time);
}

TEST(Club, StaffAreRatedByTheLevelsOfTheClubsStatusWord)
{
    TestGame game;
    // Bits 14-16 pick the level staff are hired at (field 0 level 2 .. field 7 level 6): the lower half of
    // that level, the same each time.
    const struct
    {
        uint16_t club;
        uint32_t field;
        // Index of the level's lower threshold, one less than the level itself: level 2 lies
        // between thresholds 1 and 2.
        int32_t level;
    } cases[] = {{1, 0, 1}, {2, 3, 3}, {17, 7, 5}};
    for (const auto& c : cases)
    {
        cClub& club = *Game().clubs.Get(c.club);
        // Replaces only the three bits of the field and keeps the rest of the status word.
        club.SetStatusWord((club.GetStatusWord() & ~(7u << 14)) | c.field << 14);
        const uint32_t lo = static_cast<uint32_t>(g_LevelThresholds[c.level] * 1000000.0f);
        const uint32_t hi = static_cast<uint32_t>(g_LevelThresholds[c.level + 1] * 1000000.0f);
        const uint32_t rating = RandomStaffRatingForClub(club.GetRef());
        EXPECT_GE(rating, lo) << c.club;
        EXPECT_LT(rating, lo + (hi - lo) / 2) << c.club;
        // Asking again gives the same rating, despite the function's name.
        EXPECT_EQ(rating, RandomStaffRatingForClub(club.GetRef()));
    }
    // A reference to anything but a club, here a player, gives 0.
    EXPECT_EQ(RandomStaffRatingForClub(RecordRef(5, kKindPlayer)), 0u);

    // Bits 10-12 set the level expected of them: a higher one expects more of the same club.
    cClub& club = *Game().clubs.Get(1);
    // Kept so that the word can be put back before the club is taken over below. It already
    // includes the change the loop above made to bits 14-16.
    const uint32_t word = club.GetStatusWord();
    // Each call sets the field itself, so it does not matter in which order the two arguments of a
    // check are evaluated. The changed word stays in the club afterwards.
    const auto expectedAt = [&club](uint32_t field)
    {
        club.SetStatusWord((club.GetStatusWord() & ~(7u << 10)) | field << 10);
        return ClubExpectedStaffRating(club.GetRef());
    };
    EXPECT_LT(expectedAt(1), expectedAt(7));
    EXPECT_EQ(expectedAt(0), expectedAt(4)); // 0 counts as 4
    EXPECT_GT(expectedAt(1), 1u);
    club.SetStatusWord(word);

    // The staff a human manager's club takes on are rated, not 0.
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const cClubPersonnel& personnel = Game().clubs.Get(1)->Personnel();
    for (const RecordRef staff : {personnel.GetPhysioRef(), personnel.GetCoachRef(), personnel.GetScoutRef()})
    {
        // Stops the test before a missing person is dereferenced on the next line.
        ASSERT_NE(staff.GetPerson(), nullptr);
        EXPECT_GT(staff.GetPerson()->GetRating(), 0u) << staff.kind;
    }
}
