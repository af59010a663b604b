/*
 * Checks a computer manager's saved and database records, the way matches move his job security,
 * his dismissal and his rank among the others. The tests on a bare game core read the posted
 * messages through World. The match tests run in a small loaded game, where Use sets the kind of
 * competition and Match builds a finished fixture to hand to the manager. Both fixtures put the
 * random seed back afterwards, so a test that sets its own seed does not affect the next one. Save
 * tests go through ManagerChunk, which also keeps the raw bytes so that the stored layout can be
 * checked.
 */
#include "game/people/manager.h"

#include <gtest/gtest.h>

#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/managers_table.h"
#include "game/world/game_core.h"
#include "game/world/save_stream.h"

namespace
{
const RecordRef kClubA(5, kKindClub);
const RecordRef kClubB(7, kKindClub);

// What a manager posts, read back from the inbox of a bare game core (no world is loaded).
struct World
{
    World() { core.clock.SetTime(1000000); }
    // Message types in the order they were posted, so a test can check both how many there were
    // and which came last.
    std::vector<int32_t> Posted() const
    {
        std::vector<int32_t> types;
        for (const InformerPost& post : core.informer.GetPostLog())
            types.push_back(post.type);
        return types;
    }
    // The references in the first two arguments of each post; what they name depends on the
    // message type, as the tests on results and dismissal show.
    std::vector<std::pair<RecordRef, RecordRef>> Args() const
    {
        std::vector<std::pair<RecordRef, RecordRef>> args;
        for (const InformerPost& post : core.informer.GetPostLog())
            args.emplace_back(post.args[0].ref, post.args[1].ref);
        return args;
    }
    // at() throws when there is no such post, so a missing message fails the test instead of
    // reading past the log.
    RecordRef About(size_t i) const { return core.informer.GetPostLog().at(i).about; }
    void Clear() { core.informer.Clear(); }

    cGameCore core;
};

// Each test gets a new World, because gtest constructs the fixture anew for every test; only the
// random seed outlives a test and has to be put back by hand.
class ManagerTest : public ScratchFolderTest
{
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        seed = GetRandomSeed();
    }
    void TearDown() override
    {
        SetRandomSeed(seed);
        ScratchFolderTest::TearDown();
    }
    World world;
    uint32_t seed = 0;
};

// Matches of two clubs of a small game with grounds of their own: club A (5) at home to club B (7), in a league
// stage unless changed.
class ManagerMatchTest : public TestGameTest
{
protected:
    // The same indexes as kClubA and kClubB, as plain numbers for the club table and for SetClubs.
    static constexpr uint16_t kA = 5, kB = 7;

    void SetUp() override
    {
        seed = GetRandomSeed();
        // Posts made before the test began would otherwise show up in Posted() and upset the
        // counts.
        Core().informer.Clear();
        stage.SetId(RecordRef(7, kKindCompStage));
        Core().compSystem.AttachStageNode(&stage);
        Use(1, 1);
        // The same win is worth 6 at home and 7 away in the cases below, so the two clubs must not
        // share a ground.
        ASSERT_NE(Core().clubs.Get(kA)->GetStadiumRef(), Core().clubs.Get(kB)->GetStadiumRef());
    }
    void TearDown() override { SetRandomSeed(seed); }

    // The stage's competition definition and round type.
    void Use(int32_t definition, uint32_t round)
    {
        // A failed ASSERT returns from this helper only: the missing definition is not
        // dereferenced below, but the calling test carries on, already marked as failed.
        ASSERT_NE(Core().compDefinitions.Find(definition), nullptr);
        stage.SetDefinition(Core().compDefinitions.Find(definition)->GetRef());
        // Only the round type differs between calls. It goes in from bit 21 up, so round 5 adds 5
        // << 21 = 10485760 to the fixed lower part 4 + 192 + 2048 = 2244.
        stage.SetRules(1u << 2 | 3u << 6 | 2u << 10 | round << 21, 1u << 4);
    }
    // A played match; the clubs' ratings are set as given.
    cFixture& Match(int32_t homeGoals, int32_t awayGoals, int32_t homeRating = 50, int32_t awayRating = 50,
                    uint16_t home = kA, uint16_t away = kB)
    {
        // Each fixture has its own allocation, so the references handed out earlier stay valid
        // when the vector grows.
        fixtures.push_back(std::make_unique<cFixture>());
        cFixture& f = *fixtures.back();
        f.SetStage(&stage);
        f.SetClubs(home, away);
        // The ratings belong to the clubs, not to the fixture: the next call changes them for
        // earlier matches too, so a match has to be evaluated before another is made.
        Core().clubs.Get(home)->SetRatingByte(static_cast<uint8_t>(homeRating));
        Core().clubs.Get(away)->SetRatingByte(static_cast<uint8_t>(awayRating));
        // The score is simply the number of goals added. The numbers start at 100 and 10 for the
        // home side and at 200 and 20 for the away side, so goals of the two sides stay distinct.
        for (int32_t g = 0; g < homeGoals; ++g)
            f.GetMatchRecord().AddGoal(0, 100 + static_cast<uint32_t>(g), 10 + static_cast<uint32_t>(g), false);
        for (int32_t g = 0; g < awayGoals; ++g)
            f.GetMatchRecord().AddGoal(1, 200 + static_cast<uint32_t>(g), 20 + static_cast<uint32_t>(g), false);
        f.GetMatchRecord().SetAttendance(1000);
        return f;
    }
    std::vector<int32_t> Posted() const
    {
        std::vector<int32_t> types;
        for (const InformerPost& post : Core().informer.GetPostLog())
            types.push_back(post.type);
        return types;
    }
    std::vector<std::pair<RecordRef, RecordRef>> Args() const
    {
        std::vector<std::pair<RecordRef, RecordRef>> args;
        for (const InformerPost& post : Core().informer.GetPostLog())
            args.emplace_back(post.args[0].ref, post.args[1].ref);
        return args;
    }
    RecordRef About(size_t i) const { return Core().informer.GetPostLog().at(i).about; }

    cCompStage stage;
    // Declared after the stage and so destroyed before it, since each fixture was given the
    // stage's address.
    std::vector<std::unique_ptr<cFixture>> fixtures;
    uint32_t seed = 0;
};

// Every field gets a value of its own, with high and low bytes in use, so a swapped, shifted or
// shortened field shows up in the comparison. Two values are negative to check that the sign
// survives.
cManager::Fields DistinctFields()
{
    cManager::Fields f;
    f.wage = 0x11223344;
    f.tactic = RecordRef(0x0A0B, kKindTactic);
    f.wins = 0x01000001;
    f.losses = 0x02000002;
    f.draws = 0x03000003;
    f.clubQuality = 0x04000004;
    f.jobSecurity = -0x05000005;
    f.jobSecurityAtReview = 0x06000006;
    f.jobSecurityChange = -0x07000007;
    f.previousJobSecurity = 0x08000008;
    f.counterA = 0x09000009;
    f.counterB = 0x0A00000A;
    // The first counter becomes 0x11010101 and the twelfth 0x1C0C0C0C, so a counter stored in the
    // wrong place is noticed.
    for (int32_t i = 0; i < cManager::kMatchCounterCount; ++i)
        f.matchCounters[i] = 0x10000000u + 0x01010101u * static_cast<uint32_t>(i + 1);
    f.awards = 0x7F00007F;
    return f;
}

// Uses EXPECT throughout, so one run reports all differing fields. A field added to
// cManager::Fields has to be added here and in DistinctFields, or the round trip will not cover
// it.
void ExpectSameFields(const cManager::Fields& a, const cManager::Fields& b)
{
    EXPECT_EQ(a.wage, b.wage);
    EXPECT_EQ(a.tactic, b.tactic);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.losses, b.losses);
    EXPECT_EQ(a.draws, b.draws);
    EXPECT_EQ(a.clubQuality, b.clubQuality);
    EXPECT_EQ(a.jobSecurity, b.jobSecurity);
    EXPECT_EQ(a.jobSecurityAtReview, b.jobSecurityAtReview);
    EXPECT_EQ(a.jobSecurityChange, b.jobSecurityChange);
    EXPECT_EQ(a.previousJobSecurity, b.previousJobSecurity);
    EXPECT_EQ(a.counterA, b.counterA);
    EXPECT_EQ(a.counterB, b.counterB);
    for (int32_t i = 0; i < cManager::kMatchCounterCount; ++i)
        EXPECT_EQ(a.matchCounters[i], b.matchCounters[i]) << i;
    EXPECT_EQ(a.awards, b.awards);
}

// The object that RunSaveJob saves or loads. It does not own the managers; the test keeps them
// alive while the job runs.
struct ManagerChunk
{
    std::vector<cManager*> managers;
    std::vector<std::vector<uint8_t>> read; // the records as loaded, to check their layout

    int32_t SaveChunk(cSaveStream& stream)
    {
        int32_t result =
            stream.BeginWriteChunk("MANAGER", cManager::kRecordSize, static_cast<uint16_t>(managers.size()),
                                   cSaveStream::kChunkCompressed);
        // Stops at the first failure and hands that code back, so a later success cannot hide it.
        for (cManager* m : managers)
        {
            if (result != 0) break;
            result = m->WriteRecord(stream);
        }
        return result;
    }
    // Fills the managers already listed, in order, and does not compare their number with the one
    // stored in the chunk: the test must list as many as it saved.
    int32_t LoadChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginReadChunk("MANAGER");
        for (cManager* m : managers)
        {
            if (result != 0) break;
            uint8_t record[cManager::kRecordSize];
            if ((result = stream.Read(record, sizeof record)) != 0) break;
            // Kept before the record is interpreted, so the bytes can be examined even if
            // ReadRecord refuses them.
            read.emplace_back(record, record + sizeof record);
            result = m->ReadRecord(stream, record, sizeof record);
        }
        return result;
    }
};

// Saving and loading use the same file name, so a load needs an earlier save in the same test.
int32_t RunSave(ManagerChunk& chunk, bool save)
{
    return RunSaveJob("MANAGER.SAV", save, chunk);
}

// Reads four bytes, lowest first: 44 33 22 11 gives 0x11223344. The top byte is widened to
// unsigned before the shift, because as an int a value of 0x80 or more would run into the sign
// bit.
uint32_t U32At(const std::vector<uint8_t>& r, size_t offset)
{
    return r[offset] | r[offset + 1] << 8 | r[offset + 2] << 16 | static_cast<uint32_t>(r[offset + 3]) << 24;
}
} // namespace

// --- Save record
// ----------------------------------------------------------------------------------------------------

TEST_F(ManagerTest, SaveRecordRoundTripsEveryField)
{
    cManager saved;
    saved.SetRef(RecordRef(0x0321, kKindComputerManager));
    saved.SetFirstNameId(0x1357);
    saved.SetSurnameId(0x2468);
    saved.SetBirthDate(0x0ABCDEF1);
    saved.SetCountry(RecordRef(44, kKindCountry));
    saved.SetClubRef(kClubA);
    saved.SetFields(DistinctFields());

    ManagerChunk saving;
    saving.managers = {&saved};
    ASSERT_EQ(RunSave(saving, true), 0);

    cManager loaded;
    ManagerChunk loading;
    loading.managers = {&loaded};
    ASSERT_EQ(RunSave(loading, false), 0);

    // The stored layout: own fields first, the check value, then the person record.
    const std::vector<uint8_t>& r = loading.read.at(0);
    EXPECT_EQ(U32At(r, 0), 0x11223344u);
    // A reference is stored in four bytes, its index in the lower half and its kind in the upper.
    EXPECT_EQ(U32At(r, 4), 0x0A0Bu | static_cast<uint32_t>(kKindTactic) << 16);
    // Six four-byte fields come before the job security: wage, tactic, wins, losses, draws and
    // club quality.
    EXPECT_EQ(U32At(r, 24), static_cast<uint32_t>(-0x05000005));
    // The last of the twelve counters. They start at 48, after twelve four-byte fields, and end at
    // 96, where the awards follow.
    EXPECT_EQ(U32At(r, 48 + 4 * 11), 0x10000000u + 0x01010101u * 12);
    EXPECT_EQ(U32At(r, 96), 0x7F00007Fu);
    EXPECT_EQ(U32At(r, 100), 3456u);
    // The person record starts at 104, straight after the check value, with the manager's own
    // reference.
    EXPECT_EQ(U32At(r, 104), 0x0321u | static_cast<uint32_t>(kKindComputerManager) << 16);
    EXPECT_EQ(U32At(r, 104 + 20), 1234u);

    ExpectSameFields(loaded.GetFields(), DistinctFields());
    EXPECT_EQ(loaded.GetRef(), saved.GetRef());
    EXPECT_EQ(loaded.GetFirstNameId(), 0x1357);
    EXPECT_EQ(loaded.GetSurnameId(), 0x2468);
    EXPECT_EQ(loaded.GetBirthDate(), 0x0ABCDEF1u);
    EXPECT_EQ(loaded.GetCountryRef(), RecordRef(44, kKindCountry));
    EXPECT_EQ(loaded.GetClubRef(), kClubA);
    EXPECT_EQ(loaded.GetChecksum(), saved.GetChecksum());
}

TEST_F(ManagerTest, WrongCheckValueFailsWith18AndChangesNothing)
{
    cManager source;
    source.SetRef(RecordRef(7, kKindComputerManager));
    source.SetFields(DistinctFields());
    // Eight guard bytes before the record and four after it, to show that writing at offset 8
    // stays inside its own range.
    std::vector<uint8_t> buffer(8 + cManager::kRecordSize + 4, 0xCD);
    cSaveStream unopened; // writing fails, but the record is filled first
    source.WriteRecordInto(unopened, buffer.data(), buffer.size(), 8);
    EXPECT_EQ(buffer[7], 0xCD); // the enclosing bytes are left alone
    EXPECT_EQ(buffer[8 + cManager::kRecordSize], 0xCD);
    std::vector<uint8_t> record(buffer.begin() + 8, buffer.begin() + 8 + cManager::kRecordSize);
    EXPECT_EQ(U32At(record, 100), 3456u);
    // 3456 is 0x0D80, so changing the low byte from 0x80 to 0x7F gives 0x0D7F, one less.
    record[100] = 0x7F; // 3455

    cManager target;
    target.SetRef(RecordRef(99, kKindComputerManager));
    target.SetWage(12345);
    target.SetJobSecurity(42);
    cSaveStream stream;
    // The check value has to be tested before anything is copied: reference, wage and job security
    // must still be the target's own afterwards.
    EXPECT_EQ(target.ReadRecord(stream, record.data(), record.size()), 18);
    EXPECT_EQ(target.GetRef(), RecordRef(99, kKindComputerManager));
    EXPECT_EQ(target.GetWage(), 12345u);
    EXPECT_EQ(target.GetJobSecurity(), 42);

    // A missing or short record is refused with 4, a different code from the wrong check value's
    // 18.
    EXPECT_EQ(target.ReadRecord(stream, nullptr, cManager::kRecordSize), 4);
    EXPECT_EQ(target.ReadRecord(stream, record.data(), cManager::kRecordSize - 1), 4);
    // The buffer is 12 bytes longer than a record, so offset 12 is the last that fits and 13
    // leaves it one byte short.
    EXPECT_EQ(source.WriteRecordInto(unopened, buffer.data(), buffer.size(), 13), 4); // does not fit
}

// --- Database record
// ------------------------------------------------------------------------------------------------

TEST_F(ManagerTest, DatabaseRecordFieldByField)
{
    struct Case
    {
        uint8_t tacticByte;
        uint16_t idWord;
        uint8_t ratingByte;
        int32_t answer;
        uint16_t id;
        uint16_t tactic;
    };
    // In the first row 0xE7 keeps its low five bits, 7, and 0xF123 its low twelve, 0x123. The
    // third row has the largest value of both fields, 31 and 0xFFF.
    const Case cases[] = {
        {0xE7, 0xF123, 0x80 | 57, 1, 0x123, 7}, // bits outside the fields are not read
        {0x00, 0x0001, 100, 1, 1, 1},           // tactic 0 means 1
        {0x1F, 0x0FFF, 127, 1, 0xFFF, 31},
        {0x05, 0xF000, 50, 0, 0, 0}, // id 0: no manager
    };
    for (const Case& c : cases)
    {
        uint8_t record[cManager::kBinRecordSize] = {};
        record[0] = c.tacticByte;
        // The top bit is set on purpose: the birth date read back must be 0x01234567 without it.
        const uint32_t birth = 0x80000000u | 0x01234567u;
        std::memcpy(record + 4, &birth, 4); // the test host is little-endian like the file
        record[8] = 0x34;
        record[9] = 0x12;
        record[10] = static_cast<uint8_t>(c.idWord);
        record[11] = static_cast<uint8_t>(c.idWord >> 8);
        record[12] = 0x78;
        record[13] = 0x56;
        record[16] = 61;
        record[17] = c.ratingByte;
        cManager m;
        ASSERT_EQ(m.FillFromDatabase(record, sizeof record), c.answer) << c.id;
        if (c.answer == 0)
        {
            // A refused record must not leave a half-filled manager that counts as active.
            EXPECT_EQ(m.IsActive(), 0);
            continue;
        }
        EXPECT_EQ(m.GetRef(), RecordRef(c.id, kKindComputerManager));
        EXPECT_EQ(m.GetTacticRef(), RecordRef(c.tactic, kKindTactic));
        EXPECT_EQ(m.GetBirthDate(), 0x01234567u);
        EXPECT_EQ(m.GetFirstNameId(), 0x1234);
        EXPECT_EQ(m.GetSurnameId(), 0x5678);
        EXPECT_EQ(m.GetCountryRef(), RecordRef(61, kKindCountry));
        // The traits are drawn for the rating, the same every time for the same manager.
        cManager again;
        // A second manager filled from the same bytes must get the same traits and rating, so the
        // draw may not depend on what was drawn before.
        again.FillFromDatabase(record, sizeof record);
        EXPECT_EQ(m.GetTraitWord(), again.GetTraitWord());
        EXPECT_EQ(m.GetRating(), again.GetRating());
        EXPECT_FALSE(m.GetClubRef().IsSet());
        EXPECT_EQ(m.IsActive(), 1);
    }

    uint8_t whole[cManager::kBinRecordSize] = {};
    // Id 3 makes the record acceptable, so the refusals below come from the length and the null
    // pointer alone.
    whole[10] = 3;
    cManager m;
    EXPECT_EQ(m.FillFromDatabase(whole, sizeof whole - 1), 0); // cut short
    EXPECT_EQ(m.FillFromDatabase(nullptr, sizeof whole), 0);
    EXPECT_EQ(m.IsActive(), 0);
}

// --- Job security
// ----------------------------------------------------------------------------------------------------

TEST_F(ManagerMatchTest, JobSecurityChangeOfAMatch)
{
    struct Case
    {
        const char* what;
        int32_t homeGoals, awayGoals, homeRating, awayRating;
        RecordRef club;
        int32_t delta;
        bool friendly = false;
    };
    // The expected change depends on ground, rating gap and margin. The first two rows are the
    // same upset, worth 6 at home and 7 away. In the row with the limit, 140 counts as 100, so the
    // home side is 10 better than its opponent, not 50.
    const Case cases[] = {
        {"home win against 20 higher", 1, 0, 50, 70, kClubA, 6},
        {"away win against 20 higher", 0, 1, 70, 50, kClubB, 7},
        {"5-0 home win against 20 lower", 5, 0, 50, 30, kClubA, 0},
        {"3-0 home win, even", 3, 0, 50, 50, kClubA, 3},
        {"0-5 home defeat, even", 0, 5, 50, 50, kClubA, -5},
        {"the away side of that defeat", 0, 5, 50, 50, kClubB, 3 + 2},
        {"home draw against much weaker", 2, 2, 80, 60, kClubA, -2},
        {"own rating limited to 100", 0, 1, 140, 90, kClubA, -4},
        {"friendly", 6, 0, 50, 50, kClubA, 0, true},
        {"club not in the match", 1, 0, 50, 50, RecordRef(9, kKindClub), 0},
        {"not a club", 1, 0, 50, 50, RecordRef(kA, kKindStadium), 0},
    };
    for (const Case& c : cases)
    {
        cFixture& f = Match(c.homeGoals, c.awayGoals, c.homeRating, c.awayRating);
        // Set for each case, false included, so the fixture's state comes from the table and not
        // from a default.
        f.SetFriendly(c.friendly);
        EXPECT_EQ(JobSecurityDeltaForMatch(f, c.club), c.delta) << c.what;
    }

    // A final at a third club's ground counts as away for both: club 5 beats club 10 at club 12's.
    Use(40, cCompStage::kRoundFinal);
    const cFixture& final = Match(1, 0, 50, 70, 5, 10);
    // Guards the premise: if the game data placed the final at club 5's or club 10's ground, the
    // expected 7 would no longer test a neutral venue.
    ASSERT_EQ(final.GetVenueHost(), 12u);
    ASSERT_NE(final.GetVenue(), Core().clubs.Get(5)->GetStadiumRef());
    // Club 5 is listed as the home side, yet gets the 7 of an away win against a club 20 higher,
    // not the 6 of a home win.
    EXPECT_EQ(JobSecurityDeltaForMatch(final, RecordRef(5, kKindClub)), 7);
}

TEST_F(ManagerTest, MarginBonusByRatingAndGoals)
{
    struct Case
    {
        int32_t s, g, bonus;
    };
    // The rows sit on the edges of the bands: 16 against 15, 8 against 7, and the same below zero.
    // With a second value of 2 or -2 there is no bonus, and from 5 on it moves one further in its
    // direction: 16 with 3 gives 3, with 5 gives 4.
    const Case cases[] = {
        {0, 2, 0}, {0, -2, 0}, {16, 3, 3},   {16, 5, 4},    {15, 4, 2},    {8, -5, -1},
        {7, 3, 1}, {-7, 6, 2}, {-8, -3, -2}, {-15, -9, -3}, {-16, -4, -3}, {-40, -5, -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JobSecurityMarginBonus(c.s, c.g), c.bonus) << c.s << " " << c.g;
}

TEST_F(ManagerTest, ThreatAgainstTheReviewedSecurity)
{
    cManager m;
    m.SetClubQuality(60);
    m.SetJobSecurity(130);
    m.UpdateJobSecurity(); // no club: the quality stays, the security is limited
    EXPECT_EQ(m.GetJobSecurity(), 110);
    EXPECT_EQ(m.GetJobSecurityAtReview(), 110);
    // A new manager starts from 0, so the whole 110 counts as change.
    EXPECT_EQ(m.GetJobSecurityChange(), 110);
    EXPECT_EQ(m.IsUnderThreat(), 0);

    // Quality 60 against 110 at review: i = (60 - 110 + 99) / 10 = 4, limit -25 - 5 = -30.
    m.SetJobSecurity(80);
    // 80 - 110 = -30 is exactly the limit and no threat yet; 79 gives -31, which is.
    EXPECT_EQ(m.IsUnderThreat(), 0);
    m.SetJobSecurity(79);
    EXPECT_EQ(m.IsUnderThreat(), 1);
    m.SetJobSecurity(84);
    // Asks whether losing that many points would bring a threat: 84 - 5 = 79 is below the limit,
    // 84 - 4 = 80 is not.
    EXPECT_EQ(m.IsUnderThreatBy5(), 1);
    EXPECT_EQ(m.IsUnderThreatBy(4), 0);
    EXPECT_EQ(m.GetJobSecurity(), 84); // put back after the test

    // A good club and a low security at review: the top row, limit -11.
    m.SetClubQuality(100);
    // (100 + 10 + 99) / 10 = 20 picks the row. With -10 at review, -21 is just at the limit of -11
    // and -22 is past it.
    m.SetJobSecurityAtReview(-10);
    m.SetJobSecurity(-21);
    EXPECT_EQ(m.IsUnderThreat(), 0);
    m.SetJobSecurity(-22);
    EXPECT_EQ(m.IsUnderThreat(), 1);
    EXPECT_EQ(m.GetJobSecurityMargin(), -12);

    m.UpdateJobSecurity();
    // The lower limit: -22 is raised to -10, as 130 was cut to 110 above.
    EXPECT_EQ(m.GetJobSecurity(), -10);
    // Measured from the security at the last update, 110, not from the review value set by hand:
    // -10 - 110 = -120. The same update then stores -10 as the previous security.
    EXPECT_EQ(m.GetJobSecurityChange(), -120);
    EXPECT_EQ(m.GetPreviousJobSecurity(), -10);
}

TEST_F(ManagerMatchTest, MatchesMoveSecurityCountResultsAndWarn)
{
    SetRandomSeed(1);
    cManager m;
    m.SetRef(RecordRef(12, kKindComputerManager));
    // Quality and security are set before joining, because SetClub takes the current security as
    // the threshold.
    m.SetClubQuality(50);
    m.SetJobSecurity(40);
    m.SetClub(kClubA);
    EXPECT_EQ(m.GetJobSecurityAtReview(), 40); // the threshold is taken on joining

    m.OnMatchPlayed(Match(3, 0)); // +3
    EXPECT_EQ(m.GetJobSecurity(), 43);
    EXPECT_EQ(m.GetWins(), 1u);
    EXPECT_EQ(m.GetMatchCounter(0), 1u);
    // Counters come in threes, in the order win, draw, loss: the league's start at 3, the domestic
    // cups' at 6 and the European ones at 9. The league win also raises counter 0.
    EXPECT_EQ(m.GetMatchCounter(3), 1u); // league

    Use(40, 5); // a domestic cup
    m.OnMatchPlayed(Match(2, 2));
    EXPECT_EQ(m.GetDraws(), 1u);
    EXPECT_EQ(m.GetMatchCounter(1 + 6), 1u);

    // Drops the posts of the first two matches, so that the counts below cover the defeats alone.
    Core().informer.Clear();
    Use(32, 5); // European
    int32_t losses = 0;
    // The cap of 20 ends the loop if the security stops falling; the ASSERT after it then reports
    // the failure.
    while (!m.IsUnderThreat() && losses < 20)
    {
        m.OnMatchPlayed(Match(0, 5)); // -5 each
        ++losses;
    }
    ASSERT_TRUE(m.IsUnderThreat());
    EXPECT_EQ(m.GetLosses(), static_cast<uint32_t>(losses));
    EXPECT_EQ(m.GetMatchCounter(2 + 9), static_cast<uint32_t>(losses));
    EXPECT_EQ(m.GetJobSecurity(), 43 - 5 * losses);
    // Heavy defeats warn of a poor result until the manager is threatened; then the threat is news.
    int32_t poor = 0, threat = 0;
    for (int32_t type : Posted())
    {
        poor += type == kMsgManagerPoorResult;
        threat += type == kMsgManagerUnderThreat;
    }
    // The last defeat brings the threat and posts that news instead of another poor result, hence
    // one fewer.
    EXPECT_EQ(poor, losses - 1);
    EXPECT_EQ(threat, 1);

    // A friendly is counted but never moves the security; nor does a club-less manager play.
    Use(1, 1);
    cFixture& friendly = Match(0, 9);
    friendly.SetFriendly(true);
    const int32_t before = m.GetJobSecurity();
    m.OnMatchPlayed(friendly);
    EXPECT_EQ(m.GetJobSecurity(), before);
    cManager free;
    // The match is the same heavy defeat for club A, but without a club neither side is his, so no
    // loss is counted.
    free.OnMatchPlayed(Match(0, 9));
    EXPECT_EQ(free.GetLosses(), 0u);
}

TEST_F(ManagerMatchTest, HumanManagedClubHearsFromItsBoard)
{
    cManager m;
    m.SetClub(kClubA);
    // The flag is on the club, not on the manager: it makes the board speak where a computer
    // manager's club would get the manager messages.
    Core().clubs.Get(kA)->SetHumanManaged(true);
    m.OnMatchPlayed(Match(5, 0, 50, 70)); // 6 + 4
    m.OnMatchPlayed(Match(0, 5));         // -5
    // Exactly one post for each match, which also shows that joining the club posted nothing.
    ASSERT_EQ(Posted().size(), 2u);
    EXPECT_EQ(Posted()[0], kMsgBoardPleased);
    EXPECT_EQ(Posted()[1], kMsgBoardDispleased);
    // The board has the club's index under a kind of its own.
    EXPECT_EQ(About(1), RecordRef(kClubA.index, kKindClubBoard));
}

TEST_F(ManagerMatchTest, ResultMessagesNameTheClubsAndThePoorResultIsCounted)
{
    SetRandomSeed(1);
    cManager m;
    m.SetRef(RecordRef(12, kKindComputerManager));
    m.SetClubQuality(50);
    m.SetJobSecurity(100);
    // He has the away club, so the home wins below are his defeats.
    m.SetClub(kClubB);
    m.OnMatchPlayed(Match(5, 0)); // an away defeat by five: -1 - 2
    m.OnMatchPlayed(Match(9, 0, 30, 80));
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // posted.
    ASSERT_FALSE(Posted().empty());
    EXPECT_EQ(Posted().back(), kMsgManagerPoorResult);
    EXPECT_EQ(Args().back(), std::make_pair(kClubB, kClubA)); // his club, then the opponent
}

TEST_F(ManagerTest, DismissalAndReset)
{
    cManager m;
    m.SetRef(RecordRef(3, kKindComputerManager));
    m.SetJobSecurity(20);
    m.SetWage(900);
    m.Dismiss();
    EXPECT_EQ(m.GetJobSecurity(), 13);
    // The lowered security also becomes the new threshold, so the drop from 20 to 13 does not
    // itself count towards a threat.
    EXPECT_EQ(m.GetJobSecurityAtReview(), 13);
    ASSERT_EQ(world.Posted().size(), 1u);
    EXPECT_EQ(world.Posted()[0], kMsgManagerDismissed);

    m.SetFields(DistinctFields());
    m.Reset();
    // Default-made fields are the expected state after a reset, with the one exception set below.
    cManager::Fields cleared;
    cleared.jobSecurityAtReview = DistinctFields().jobSecurityAtReview; // the threshold survives a reset
    ExpectSameFields(m.GetFields(), cleared);
    EXPECT_FALSE(m.GetRef().IsSet());
}

TEST_F(ManagerTest, TheDismissalNamesTheManagerAndHisClub)
{
    cManager m;
    m.SetRef(RecordRef(12, kKindComputerManager));
    m.SetClub(kClubB);
    m.Dismiss();
    ASSERT_EQ(world.Args().size(), 1u);
    // The manager comes first here and his club second, whereas a poor result names two clubs. His
    // reference is still set after the dismissal.
    EXPECT_EQ(world.Args()[0], std::make_pair(m.GetRef(), kClubB));
}

TEST_F(ManagerTest, RankAmongTheOtherComputerManagers)
{
    cManagers& table = world.core.managers;
    ASSERT_EQ(table.Init(cManagers::kTableName, cManagers::kCapacity), 0);
    // Manager 2 has 200000, 500000 and 100000 not above him, three of four others, which makes 75
    // percent. Manager 5 has nobody at or below him, and manager 4 has all four.
    const uint32_t ratings[] = {200000, 500000, 500000, 900000, 100000};
    for (int32_t i = 1; i <= 5; ++i)
    {
        ASSERT_EQ(table.CreateAt(i), i);
        table.Get(i)->SetRating(ratings[i - 1]);
    }
    // Four others; those not above him count, equals included.
    EXPECT_EQ(table.Get(2)->GetRatingRankPercent(), 75);
    EXPECT_EQ(table.Get(5)->GetRatingRankPercent(), 0);
    EXPECT_EQ(table.Get(4)->GetRatingRankPercent(), 100);
    cManager alone;
    table.Clear();
    // With no other manager to compare with, the answer is 100, so the empty table must not lead
    // to a division by zero.
    EXPECT_EQ(alone.GetRatingRankPercent(), 100);

    // Without tactics loaded no line-up can be made complete.
    EXPECT_EQ(alone.EnsureLineupComplete(RecordRef(1, kKindLeague)), nullptr);
    EXPECT_EQ(alone.GetClubLineup(), nullptr);
}
