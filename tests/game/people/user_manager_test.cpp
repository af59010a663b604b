/*
 * Writes a manager with known contents through cUsers into a "USER" chunk, loads him into a second
 * cUsers and compares the two. FillDistinct supplies the values, SaveAndLoad runs both directions,
 * and RawUserChunk then reads the same file as plain bytes, so an offset is checked apart from the
 * loading code, which could hide a mistake that reading and writing share. The raw read relies on
 * the file SaveAndLoad has just written. Two smaller tests feed a record from memory with no valid
 * check value, and check name formatting and the defaults that Reset sets.
 */
#include "game/people/user_manager.h"

#include <gtest/gtest.h>

#include "support/save_job.h"
#include "support/scratch_folder.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/people/users.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
// The "USER" chunk's record bytes as they lie in a save, read back without the users table.
struct RawUserChunk
{
    // Starts at the first byte of the user's record, so an index here is the same number as an
    // offset in the layout.
    std::vector<uint8_t> record;
    // Writes nothing and reports success; this struct is only passed to RunSaveJob for loading.
    int32_t SaveChunk(cSaveStream&) { return 0; }
    // A failed chunk header returns its own code and leaves the buffer as it was. Otherwise the
    // buffer is sized first, because Read fills memory that must already exist. One record's
    // length is read, which is enough for a save holding a single user.
    int32_t LoadChunk(cSaveStream& stream)
    {
        if (const int32_t result = stream.BeginReadChunk("USER"); result != 0) return result;
        record.assign(cUserManager::kUserRecordSize, 0);
        return stream.Read(record.data(), static_cast<uint32_t>(record.size()));
    }
};

// Keeps the global random seed the same before and after a test, so random draws made while
// creating or resetting users do not carry over into later tests.
class UserManagerTest : public ScratchFolderTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the scratch folder exists for
        // the whole life of the test.
        ScratchFolderTest::SetUp();
        seed = GetRandomSeed();
    }
    void TearDown() override
    {
        SetRandomSeed(seed);
        ScratchFolderTest::TearDown();
    }
    uint32_t seed = 0;
};

// A manager in which every saved field holds its own value.
void FillDistinct(cUserManager& user)
{
    // Index 7 is also the slot the round-trip test creates him in, and that test expects it back
    // from the file.
    user.SetRef(RecordRef(7, kKindUser));
    user.SetNames("Alexandra", "Morrow-Vance");
    // Works on a copy: fields not named here keep the values they had, and nothing reaches the
    // manager until SetFields.
    cManager::Fields f = user.GetFields();
    f.wage = 123456;
    f.tactic = RecordRef(9, kKindTactic);
    f.wins = 11;
    f.losses = 12;
    f.draws = 13;
    f.clubQuality = 64;
    f.jobSecurity = 57;
    f.jobSecurityAtReview = 41;
    f.counterA = 0xA1;
    f.counterB = 0xB2;
    user.SetFields(f);

    // Every byte of the ledger's image distinct, the flag word within its saved bits.
    uint8_t image[cClubFinance::kImageSize];
    // The step of 7 is odd, so the low byte runs through all 256 values before repeating: byte 8
    // is 8 * 7 + 3 = 59, and byte 256 is 3 again. A shift by a few bytes therefore shows up in the
    // comparison.
    for (size_t i = 0; i < sizeof image; ++i)
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    // The flag word is stored low byte first: EF BE 00 00 reads as 0xBEEF. The ledger starts at
    // 128 in the record, so this word is found again at 128 + 496 = 624.
    image[496] = 0xEF;
    image[497] = 0xBE;
    image[498] = image[499] = 0;
    user.Ledger().ReadImage(image);
    user.SetCurrentUserFlag(1);
    // The second argument marks the application as offered. Club 21 comes back with
    // kApplicationOffered set in its raw word and club 22 as the bare index, in the order they
    // were added.
    user.ApplyForJob(RecordRef(21, kKindClub), 1);
    user.ApplyForJob(RecordRef(22, kKindClub), 0);

    // Read, changed and written back as a whole; the changes below count only once SetSavedValues
    // is called.
    cUserManager::SavedValues v = user.GetSavedValues();
    for (int32_t i = 0; i < cUserManager::kSaleListSize; ++i)
    {
        v.saleList[i] = RecordRef(static_cast<uint16_t>(500 + i), kKindPlayer);
        v.saleCountdowns[i] = static_cast<uint8_t>(i + 1);
        v.saleMarks[i] = static_cast<uint8_t>(20 + i);
    }
    v.lastWindowStatus = 5;
    // Coaches and players alternate, so an entry that lost its kind or moved by one place would
    // differ even where the index looked plausible.
    for (int32_t i = 0; i < cUserManager::kShortlistSize; ++i)
        v.shortlist[i] = RecordRef(static_cast<uint16_t>(1000 + i), i % 2 ? kKindPlayer : kKindCoach);
    for (int32_t i = 0; i < cUserManager::kPendingStaffSize; ++i)
        v.pendingStaff[i] = RecordRef(static_cast<uint16_t>(60 + i), kKindScout);
    for (int32_t i = 0; i < cUserManager::kSetPieceOrderSize; ++i)
        v.setPieceOrder[i] = RecordRef(static_cast<uint16_t>(700 + i), kKindPlayer);
    for (int32_t i = 0; i < cUserManager::kHonourCount; ++i)
        v.honours[i] = {static_cast<uint8_t>(1 + i), RecordRef(static_cast<uint16_t>(40 + i), kKindClub),
                        static_cast<uint8_t>(200 + i)};
    v.recordPurchase = {
        RecordRef(801, kKindPlayer), RecordRef(33, kKindClub), RecordRef(34, kKindClub), 111111, 2500000, 7};
    v.recordSale = {
        RecordRef(802, kKindPlayer), RecordRef(35, kKindClub), RecordRef(33, kKindClub), 222222, 3500000, 9};
    v.personalEarnings = 98765;
    v.matchOption1 = 3;
    v.matchOption2 = 4;
    // These fractions are exact in binary floating point, so they can be compared bit for bit
    // after the load.
    v.fractions[0] = 0.125f;
    v.fractions[1] = 0.25f;
    v.fractions[2] = 0.75f;
    v.fractions[3] = 1.5f;
    v.clubProfileSeed = 0xC5;
    v.transferBudget = 4400000;
    v.boardReviewCountdown = 2;
    v.spare1 = 0x1111;
    v.spare2 = 0x2222;
    // Negative, so a read that dropped the sign would be noticed.
    v.spare3 = -0x333333;
    v.spare4 = 0x44;
    v.spare5 = 0x5555;
    // Each small value is packed into three bits, so a test value must stay within 0 to 7.
    v.smallValues[0] = 1;
    v.smallValues[1] = 2;
    v.smallValues[2] = 3;
    v.smallValues[3] = 5;
    v.clubsManaged = 4;
    v.financeTrendScore = -7;
    v.lastReviewedBalance = 12345.5f;
    user.SetSavedValues(v);
    for (int32_t i = 0; i < cUserManager::kTacticSlotCount; ++i)
    {
        cTactic& slot = *user.GetTacticSlot(i);
        slot.SetRef(RecordRef(static_cast<uint16_t>(i + 1), kKindTactic));
        slot.SetNameId(static_cast<uint16_t>(3000 + i));
        // Place indexes start at 100 * i + 1 and substitutes at 100 * i + 50, so a reference tells
        // its slot and its role: 102 is place 1 of slot 1.
        for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
            slot.Place(p) = {RecordRef(static_cast<uint16_t>(100 * i + p + 1), kKindPlayer),
                             static_cast<uint8_t>(p + 1),
                             static_cast<uint8_t>(i),
                             static_cast<uint8_t>(p),
                             static_cast<int8_t>(-p),
                             -1 - i};
        for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
            slot.SetSubstitute(j, RecordRef(static_cast<uint16_t>(100 * i + 50 + j), kKindPlayer));
        slot.valueA = static_cast<uint8_t>(i + 2);
        slot.valueB = static_cast<uint16_t>(4000 + i);
        slot.valueC = static_cast<uint16_t>(5000 + i);
        slot.valueD = -6000 - i;
    }
    // Every saved bit of both flag words in a pattern that tells neighbours apart, plus the bits that are
    // not saved.
    user.SetFlagsA(0xFFFFFFFFu);
    // The upper half is set too, although only bits 0-15 are saved; the comparison after loading
    // masks it off.
    user.SetFlagsB(0xA5A5A5A5u);
}

// Returns the first non-zero result, and does not try to load after a failed save. The file stays
// in the scratch folder for further reads.
int32_t SaveAndLoad(cUsers& from, cUsers& to)
{
    // The flag picks the direction: true saves, false loads.
    const int32_t saved = RunSaveJob("USER.SAV", true, from);
    if (saved != 0) return saved;
    return RunSaveJob("USER.SAV", false, to);
}
} // namespace

TEST_F(UserManagerTest, UserRecordRoundTripsEveryFieldAndLiesWhereTheLayoutSays)
{
    cUsers users;
    ASSERT_EQ(users.Init(1), 0);
    // A slot other than the first shows that the index survives the load and is not just the
    // position in the chunk.
    ASSERT_EQ(users.CreateAt(7), 7);
    cUserManager& user = *users.Get(7);
    FillDistinct(user);
    // The screen flow's bookmarks: a node keeps its low 16 bits and its kind byte.
    user.GetBookmarks()[0] = {0x12345678u, RecordRef(9, kKindPlayer)};
    user.GetBookmarks()[14] = {0xAB00CDEFu, RecordRef(3, kKindClub)};
    user.SetBookmarkCount(2);
    users.SetCurrentUser(&user);

    cUsers loaded;
    ASSERT_EQ(SaveAndLoad(users, loaded), 0);
    // The index comes from the person part at 6952.
    const cUserManager* back = loaded.Get(7);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(loaded.GetCurrentUser(), back);
    EXPECT_EQ(back->GetRef(), RecordRef(7, kKindUser));
    EXPECT_EQ(back->Conversation().GetOwnerKey(), RecordRef(7, kKindUser));
    EXPECT_STREQ(back->GetFirstName(), "Alexandra");
    EXPECT_STREQ(back->GetSurname(), "Morrow-Vance");

    const cManager::Fields a = user.GetFields(), b = back->GetFields();
    EXPECT_EQ(b.wage, a.wage);
    EXPECT_EQ(b.tactic, a.tactic);
    EXPECT_EQ(b.jobSecurity, a.jobSecurity);
    EXPECT_EQ(b.counterB, a.counterB);

    // The ledgers are compared through their written images, so what counts is the saved form.
    uint8_t la[cClubFinance::kImageSize], lb[cClubFinance::kImageSize];
    user.Ledger().WriteImage(la);
    back->Ledger().WriteImage(lb);
    EXPECT_EQ(la[8], static_cast<uint8_t>(8 * 7 + 3)); // the lines start after the 4 zero bytes
    EXPECT_EQ(0, std::memcmp(la, lb, sizeof la));
    EXPECT_EQ(back->GetCurrentUserFlag(), 1);
    ASSERT_EQ(back->GetApplications().GetLength(), 2);
    EXPECT_EQ(back->GetApplications().GetRaw(0), 21u | cUserManager::kApplicationOffered);
    EXPECT_EQ(back->GetApplications().GetRaw(1), 22u);

    const cUserManager::SavedValues va = user.GetSavedValues(), vb = back->GetSavedValues();
    for (int32_t i = 0; i < cUserManager::kSaleListSize; ++i)
    {
        EXPECT_EQ(vb.saleList[i], va.saleList[i]);
        EXPECT_EQ(vb.saleCountdowns[i], va.saleCountdowns[i]);
        EXPECT_EQ(vb.saleMarks[i], va.saleMarks[i]);
    }
    for (int32_t i = 0; i < cUserManager::kShortlistSize; ++i)
        EXPECT_EQ(vb.shortlist[i], va.shortlist[i]);
    for (int32_t i = 0; i < cUserManager::kPendingStaffSize; ++i)
        EXPECT_EQ(vb.pendingStaff[i], va.pendingStaff[i]);
    for (int32_t i = 0; i < cUserManager::kSetPieceOrderSize; ++i)
        EXPECT_EQ(vb.setPieceOrder[i], va.setPieceOrder[i]);
    for (int32_t i = 0; i < cUserManager::kHonourCount; ++i)
    {
        EXPECT_EQ(vb.honours[i].competition, va.honours[i].competition);
        EXPECT_EQ(vb.honours[i].club, va.honours[i].club);
        EXPECT_EQ(vb.honours[i].year, va.honours[i].year);
    }
    for (const auto& [x, y] :
         {std::pair{&va.recordPurchase, &vb.recordPurchase}, std::pair{&va.recordSale, &vb.recordSale}})
    {
        EXPECT_EQ(y->player, x->player);
        EXPECT_EQ(y->buyer, x->buyer);
        EXPECT_EQ(y->seller, x->seller);
        EXPECT_EQ(y->time, x->time);
        EXPECT_EQ(y->fee, x->fee);
        EXPECT_EQ(y->detail, x->detail);
    }
    EXPECT_EQ(vb.lastWindowStatus, va.lastWindowStatus);
    EXPECT_EQ(vb.personalEarnings, va.personalEarnings);
    EXPECT_EQ(vb.matchOption1, va.matchOption1);
    EXPECT_EQ(vb.matchOption2, va.matchOption2);
    EXPECT_EQ(0, std::memcmp(vb.fractions, va.fractions, sizeof va.fractions));
    EXPECT_EQ(vb.clubProfileSeed, va.clubProfileSeed);
    EXPECT_EQ(vb.transferBudget, va.transferBudget);
    EXPECT_EQ(vb.boardReviewCountdown, va.boardReviewCountdown);
    EXPECT_EQ(vb.spare1, va.spare1);
    EXPECT_EQ(vb.spare2, va.spare2);
    EXPECT_EQ(vb.spare3, va.spare3);
    EXPECT_EQ(vb.spare4, va.spare4);
    EXPECT_EQ(vb.spare5, va.spare5);
    for (int32_t i = 0; i < cUserManager::kSmallValueCount; ++i)
        EXPECT_EQ(vb.smallValues[i], va.smallValues[i]) << i;
    EXPECT_EQ(vb.clubsManaged, va.clubsManaged);
    EXPECT_EQ(vb.financeTrendScore, va.financeTrendScore);
    EXPECT_EQ(vb.lastReviewedBalance, va.lastReviewedBalance);
    for (int32_t i = 0; i < cUserManager::kTacticSlotCount; ++i)
    {
        // Both buffers start zeroed, so bytes that WriteSaveRecord may leave untouched compare
        // equal instead of holding stack garbage.
        uint8_t ra[cTactic::kSaveRecordSize] = {}, rb[cTactic::kSaveRecordSize] = {};
        ASSERT_EQ(user.GetTacticSlot(i)->WriteSaveRecord(ra, sizeof ra), 0);
        ASSERT_EQ(back->GetTacticSlot(i)->WriteSaveRecord(rb, sizeof rb), 0);
        EXPECT_EQ(0, std::memcmp(ra, rb, sizeof ra)) << i;
        EXPECT_EQ(back->GetTacticSlot(i)->GetRef(), user.GetTacticSlot(i)->GetRef());
    }

    // Flags A bits 7, 27 and 31 are not kept (7 is cleared by the read); flags B keeps bits 0-15.
    EXPECT_EQ(back->GetFlagsA(),
              0xFFFFFFFFu & ~(cUserManager::kA7 | cUserManager::kA27 | cUserManager::kA31));
    EXPECT_EQ(back->GetFlagsB() & 0xFFFFu, 0xA5A5u);
    EXPECT_EQ(back->GetChecksum(), user.GetChecksum());
    // Bits 16-23 are lost on reading: 0x12345678 becomes 0x12005678. Bookmark 14 has zeros there
    // already and comes back unchanged.
    EXPECT_EQ(back->GetBookmarks()[0].node, 0x12005678u);
    EXPECT_EQ(back->GetBookmarks()[0].ref, RecordRef(9, kKindPlayer));
    EXPECT_EQ(back->GetBookmarks()[14].node, 0xAB00CDEFu);
    EXPECT_EQ(back->GetBookmarks()[14].ref, RecordRef(3, kKindClub));
    EXPECT_EQ(back->GetBookmarks()[1].ref, RecordRef());
    EXPECT_EQ(back->GetBookmarkCount(), 2u);

    // The bytes in the file, at the places the layout gives them.
    RawUserChunk raw;
    // Must follow SaveAndLoad, which wrote this file.
    ASSERT_EQ(RunSaveJob("USER.SAV", false, raw), 0);
    cRecordReader r(raw.record.data(), raw.record.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.record.data())), "Alexandra");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.record.data() + 64)), "Morrow-Vance");
    EXPECT_EQ(r.U32(128), 0u);
    uint8_t ledger[cClubFinance::kImageSize];
    user.Ledger().WriteImage(ledger);
    EXPECT_EQ(0, std::memcmp(raw.record.data() + 128, ledger, sizeof ledger));
    EXPECT_EQ(r.U32(624), 0xBEEFu);
    EXPECT_EQ(r.U8(628), 1);
    // Applications are four-byte words, the club index low and the offered mark in bit 16; the
    // unused third word is zero.
    EXPECT_EQ(r.U32(632), 21u | 1u << 16);
    EXPECT_EQ(r.U32(636), 22u);
    EXPECT_EQ(r.U32(640), 0u);
    EXPECT_EQ(r.S32(700), 4);
    // Ten four-byte references fill 704 to 743, then come ten countdown bytes at 744 and ten mark
    // bytes at 754, which ends the list at 764.
    EXPECT_EQ(r.U16(704), 500);
    EXPECT_EQ(r.U8(744), 1);
    EXPECT_EQ(r.U8(754), 20);
    EXPECT_EQ(r.S32(764), 5);
    EXPECT_EQ(r.U16(768), 801);
    EXPECT_EQ(r.U8(768 + 22), 211);
    // The sale record follows the 24-byte purchase record, 768 + 24 = 792, with its fee 16 bytes
    // in.
    EXPECT_EQ(r.S32(792 + 16), 3500000);
    EXPECT_EQ(r.U16(816), 1000);
    EXPECT_EQ(r.U16(1216), 60);
    EXPECT_EQ(r.S32(1240), 98765);
    EXPECT_EQ(r.U8(1244), 2);
    EXPECT_EQ(r.U8(1245), 1);
    EXPECT_EQ(r.U8(1246), 1);
    EXPECT_EQ(r.U8(1247), 0xC5);
    EXPECT_EQ(r.S32(1248), 4400000);
    // Small values 1, 2, 3, 5: the fourth in bits 6-8, the third in bits 9-11; every saved flag A bit set.
    EXPECT_EQ(r.U32(1252), 1u | 2u << 3 | 5u << 6 | 3u << 9 | 0xFFFFF000u);
    // Flags A bits 20, 23-25, 28-30 set, then flags B 0xA5A5's bits 0-15 in their places.
    const uint32_t fb = 0xA5A5u;
    // For 0xA5A5 the groups are 1, 1, 4, 0, 1 and 0xA5, which makes the whole word 0x52D2FF.
    EXPECT_EQ(r.U32(1256), 0x7Fu | (fb & 3) << 7 | (fb >> 2 & 1) << 9 | (fb >> 3 & 7) << 10 |
                               (fb >> 6 & 1) << 13 | (fb >> 7 & 1) << 14 | (fb >> 8 & 0xFF) << 15);
    EXPECT_EQ(r.U16(1260), 0x1111);
    EXPECT_EQ(r.U16(1270), 0x5555);
    // No club, so no line-up.
    for (size_t i = 1272; i < 1432; ++i)
        ASSERT_EQ(r.U8(i), 0) << i;
    // Slot 0 first, then slot 1 at 1432 + 156.
    EXPECT_EQ(r.U16(1432), 1);
    EXPECT_EQ(r.U16(1432 + 156 + 12), 102);
    EXPECT_EQ(r.U8(1432 + 156 + 144), 2);
    // The slots take 28 * 156 = 4368 bytes from 1432 to 5800. The last four bytes are valueD of
    // slot 27, -6000 - 27.
    EXPECT_EQ(r.S32(5800 - 4), -6027);
    EXPECT_EQ(r.U8(5800), 1);
    EXPECT_EQ(r.U16(5802), 40);
    EXPECT_EQ(r.U8(5806), 200);
    EXPECT_EQ(r.S32(6652), 3);
    EXPECT_EQ(r.F32(6668), 0.75f);
    EXPECT_EQ(r.U16(6676), 700);
    EXPECT_EQ(r.S32(6716), -7);
    EXPECT_EQ(r.F32(6720), 12345.5f);
    EXPECT_EQ(r.U32(6724), 0x12345678u); // written whole; a read keeps the kind byte and the low 16 bits
    EXPECT_EQ(r.U32(6728), RecordRef(9, kKindPlayer).ToWord());
    // Bookmarks take eight bytes each, a node and then a reference. Fifteen of them end at 6724 +
    // 120 = 6844, where the count follows.
    EXPECT_EQ(r.U32(6724 + 14 * 8), 0xAB00CDEFu);
    EXPECT_EQ(r.U32(6844), 2u);
    EXPECT_EQ(r.U32(6848), 123456u);
    EXPECT_EQ(r.U32(6848 + 100), 3456u);
    EXPECT_EQ(r.U16(6952), 7);
    EXPECT_EQ(r.U16(6954), kKindUser);
    EXPECT_EQ(r.U32(6952 + 20), 1234u);
}

TEST_F(UserManagerTest, ABadManagerCheckValueFailsTheReadAndUnterminatedNamesAreCut)
{
    std::vector<uint8_t> record(cUserManager::kUserRecordSize, 0);
    cSaveStream stream;
    // The names fill their fields with no terminator; the manager part carries no check value.
    std::memset(record.data(), 'x', 128);
    cUserManager fresh;
    // The names are still filled in after this error, so a failed read can leave the manager
    // partly changed.
    EXPECT_EQ(fresh.ReadRecord(stream, record.data(), record.size()), cManager::kErrBadCheck);
    // Each name field holds 64 bytes, and the last is given up for the terminator, leaving 63
    // characters.
    EXPECT_EQ(std::strlen(fresh.GetFirstName()), 63u);
    EXPECT_EQ(std::strlen(fresh.GetSurname()), 63u);
    // A buffer that is too short gives a different error from a bad check value.
    EXPECT_EQ(fresh.ReadRecord(stream, record.data(), 6999), cManager::kErrNoRecord);
}

TEST_F(UserManagerTest, NamesFormatAndResetDefaults)
{
    struct Case
    {
        const char* first;
        const char* full;
        const char* shortName;
    };
    // A first name that is empty or all spaces is dropped together with its separating space.
    // Otherwise it is used untrimmed: the initial of " Jo" is the space itself, so the short name
    // begins with two spaces.
    const Case cases[] = {
        {"Alex", "Alex Morrow", "A Morrow"},
        {"   ", "Morrow", "Morrow"},
        {"", "Morrow", "Morrow"},
        {" Jo", " Jo Morrow", "  Morrow"},
    };
    for (const Case& c : cases)
    {
        cUserManager user;
        const char surname[] = "Morrow";
        // SetNames returns the address just past the surname's terminator, here seven bytes on.
        // The named array gives the test a fixed address to compare with.
        EXPECT_EQ(user.SetNames(c.first, surname), surname + sizeof surname);
        EXPECT_EQ(user.FormatFullName(), c.full) << c.first;
        EXPECT_EQ(user.FormatShortName(), c.shortName) << c.first;
        EXPECT_EQ(user.GetFirstNameId(), 0);
    }

    cUserManager user;
    // Flags A start all clear and flags B all set, so the results show which bits Reset sets in
    // the one and clears in the other.
    user.SetFlagsA(0);
    user.SetFlagsB(0xFFFFFFFFu);
    user.Reset();
    // Set by the reset: 2, 3, 12, 13, 14, 16-19, 21-24, 26, 29, 30; flags B bit 6 set, 0-5, 7-15 cleared.
    EXPECT_EQ(user.GetFlagsA(), 0x65EF700Cu);
    EXPECT_EQ(user.GetFlagsB() & 0xFFFFu, 0x40u);
    EXPECT_EQ(user.GetBoardReviewCountdown(), -1);
    EXPECT_EQ(user.GetJobOfferDay(), 13); // no game
    EXPECT_EQ(user.GetTacticRef(), RecordRef(1, kKindTactic));
    const cUserManager::SavedValues v = user.GetSavedValues();
    EXPECT_EQ(v.saleCountdowns[9], 255);
    EXPECT_EQ(v.spare4, 255);
    EXPECT_EQ(v.spare5, 65535);
    EXPECT_EQ(v.recordSale.detail, 1);
    EXPECT_EQ(v.fractions[3], 0.5f);
}
