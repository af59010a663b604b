#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "game/competitions/match_record.h"
#include "game/competitions/player_match_stats.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/world/save_stream.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
uint32_t WordAt(const cMatchRecord& r, size_t offset)
{
    const uint8_t* p = r.GetBytes() + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Each field lands at its offset and bits, since the record is saved byte for byte.
TEST(MatchRecordTest, FieldsLandAtTheirOffsets)
{
    cMatchRecord r;
    for (int32_t g = 1; g <= 8; ++g)
    {
        ASSERT_EQ(r.AddGoal(0, 100 + g, 10 + g, g == 2), 1);
        ASSERT_EQ(r.AddGoal(1, 200 + g, 50 + g, false), 1);
    }
    EXPECT_EQ(WordAt(r, 4), 101u | 102u << 15);
    EXPECT_EQ((WordAt(r, 8) >> 4) & 0x7FFF, 103u);
    EXPECT_EQ(WordAt(r, 12) & 0x7FFF, 104u);
    EXPECT_EQ(WordAt(r, 76), 105u | 106u << 15);
    EXPECT_EQ(WordAt(r, 80), 107u | 108u << 15);
    EXPECT_EQ(WordAt(r, 60), 201u | 202u << 15);
    EXPECT_EQ(WordAt(r, 72), 207u | 208u << 15);
    EXPECT_EQ(r.GetBytes()[24], 11);
    EXPECT_EQ(r.GetBytes()[25], 12 | 0x80); // own goal
    EXPECT_EQ(r.GetBytes()[39], 58);

    for (int32_t b = 1; b <= 10; ++b)
    {
        ASSERT_EQ(r.AddBooking(0, 300 + b, b, b == 10), 1);
        ASSERT_EQ(r.AddBooking(1, 400 + b, 20 + b, 0), 1);
    }
    EXPECT_EQ(r.GetBytes()[40], 1);
    EXPECT_EQ(r.GetBytes()[49], 10 | 0x80);
    EXPECT_EQ(r.GetBytes()[52], 21); // away 1..8 at 52, 9 and 10 at 50
    EXPECT_EQ(r.GetBytes()[50], 29);
    EXPECT_EQ(r.GetBytes()[51], 30);
    EXPECT_EQ(WordAt(r, 84), 301u | 302u << 15);
    EXPECT_EQ(WordAt(r, 120), 409u | 410u << 15);

    for (int32_t s = 1; s <= 3; ++s)
    {
        ASSERT_EQ(r.AddSubstitution(0, 500 + s, 510 + s, 60 + s), 1);
        ASSERT_EQ(r.AddSubstitution(1, 600 + s, 610 + s, 70 + s), 1);
    }
    EXPECT_EQ(r.GetBytes()[0], 61);
    EXPECT_EQ(r.GetBytes()[2], 63);
    EXPECT_EQ(r.GetBytes()[3], 73); // away third minute
    EXPECT_EQ(WordAt(r, 124), 511u | 501u << 15);
    EXPECT_EQ(WordAt(r, 136), 611u | 601u << 15);
    EXPECT_EQ(WordAt(r, 16) & 0x7FFF, 603u);
    EXPECT_EQ((WordAt(r, 20) >> 1) & 0x7FFF, 613u);
    EXPECT_EQ((WordAt(r, 20) >> 16) & 0xFF, 71u);
    EXPECT_EQ(WordAt(r, 20) >> 24, 72u);

    r.SetAttendance(14740);
    r.SetExtraTime(true);
    r.SetShootout(true);
    r.SetCorners(0, 9);
    r.SetCorners(1, 5);
    EXPECT_EQ(WordAt(r, 16) >> 15, 14740u);
    EXPECT_EQ(WordAt(r, 20) & 1, 1u);
    EXPECT_EQ((WordAt(r, 140) >> 30) & 1, 1u);
    EXPECT_EQ(WordAt(r, 8) & 0xF, 9u);
    EXPECT_EQ((WordAt(r, 12) >> 15) & 0xF, 5u);
    // The neighbouring fields survived the flag and count writes.
    EXPECT_EQ(WordAt(r, 136), 611u | 601u << 15);
    EXPECT_EQ(WordAt(r, 140) & 0x3FFFFFFF, 612u | 602u << 15);

    r.SetInjury(1, 2, {0x1234, 7, 44});
    EXPECT_EQ(WordAt(r, 164), 0x1234u | 7u << 16 | 44u << 24);

    cLineupEntry e;
    e.player = 0x7ABC;
    e.shootOutKick = 2;
    e.statsIndex = 1999;
    e.tackles = 31;
    e.position = -3;
    e.passes = 255;
    e.minutes = 90;
    e.passCompletion = 88;
    r.SetLineupEntry(1, 15, e);
    const size_t at = 360 + 15 * 12;
    EXPECT_EQ(WordAt(r, at), 0x7ABCu | 2u << 15 | 1999u << 17);
    EXPECT_EQ(WordAt(r, at + 4), 31u | 0xFDu << 5 | 255u << 13 | 90u << 21);
    EXPECT_EQ(WordAt(r, at + 8), 88u);
    const cLineupEntry back = r.GetLineupEntry(1, 15);
    EXPECT_EQ(back.position, -3);
    EXPECT_EQ(back.statsIndex, 1999u);
    EXPECT_EQ(back.minutes, 90u);

    // The whole record reads back through a copy of its bytes.
    cMatchRecord copy;
    copy.SetBytes(r.GetBytes());
    EXPECT_EQ(std::memcmp(copy.GetBytes(), r.GetBytes(), cMatchRecord::kSize), 0);
    EXPECT_EQ(copy.GetChecksum(), r.GetChecksum());
}

TEST(MatchRecordTest, FullSlotsRefuseAndReadsStayInRange)
{
    cMatchRecord r;
    for (int32_t g = 0; g < 8; ++g)
        ASSERT_EQ(r.AddGoal(1, 7, 10, false), 1);
    EXPECT_EQ(r.AddGoal(1, 7, 90, false), 0);
    EXPECT_EQ(r.GetScore(1), 8);
    EXPECT_EQ(r.GetLastGoalMinute(1), 10);
    EXPECT_EQ(r.GetLastGoalMinute(0), -1);
    for (int32_t s = 0; s < 3; ++s)
        ASSERT_EQ(r.AddSubstitution(0, 20 + s, 30 + s, 60), 1);
    EXPECT_EQ(r.AddSubstitution(0, 40, 41, 70), 0);
    EXPECT_EQ(r.AddGoal(2, 7, 10, false), 0);
    MatchEvent ev;
    EXPECT_FALSE(r.GetGoal(0, 0, ev));
    EXPECT_FALSE(r.GetGoal(1, 8, ev));
    EXPECT_FALSE(r.GetBooking(1, -1, ev));
    // The attendance holds 17 bits.
    r.SetAttendance(500000);
    EXPECT_EQ(r.GetAttendance(), cMatchRecord::kMaxAttendance);
}

TEST(MatchRecordTest, GoalCountsByKindAndMinuteBounds)
{
    cMatchRecord r;
    r.AddGoal(0, 5, 10, false);
    r.AddGoal(0, 40, 30, true); // an away player's own goal
    r.AddGoal(1, 41, 61, false);
    r.AddGoal(1, 42, 79, false);
    r.AddGoal(1, 42, 80, false);
    EXPECT_EQ(r.CountTeamEvents(0, 5), 2);
    EXPECT_EQ(r.CountTeamEvents(0, 4), 1);
    EXPECT_EQ(r.CountTeamEvents(0, 0), 1);
    EXPECT_EQ(r.CountTeamEvents(0, 3), 0);
    EXPECT_EQ(r.CountTeamEvents(1, 5, 80, -1), 2);
    EXPECT_EQ(r.CountTeamEvents(1, 5, -1, 79), 2);
    EXPECT_EQ(r.CountTeamEvents(1, 5, 80, 60), 2); // both bounds exclude their ends
    EXPECT_EQ(r.CountTeamEvents(1, 5, 80, 61), 1);

    RecordRef scorers[8];
    int32_t minutes[8] = {};
    EXPECT_EQ(r.GetEventPlayer(1, scorers, minutes, 5, 80), 2);
    EXPECT_EQ(scorers[1], RecordRef(42, kKindPlayer));
    EXPECT_EQ(minutes[1], 79);
    EXPECT_EQ(r.GetEventPlayer(1, nullptr, minutes, 5, -1), 0);
}

class MatchStatsTest : public ::testing::Test
{
protected:
    uint32_t length = cMatchStatsLibrary::kReserved;
    cMatchStatsLibrary library{length};
    void SetUp() override { library.Clear(); }
};

TEST_F(MatchStatsTest, InterningSharesPatternsAndAnswersNearestWhenFull)
{
    EXPECT_EQ(library.Intern(0, 0, 0, 0, 0), 32u); // the reserved items are never matched
    EXPECT_EQ(library.Intern(3, 2, 1, 0, 1), 33u);
    EXPECT_EQ(library.Intern(3, 2, 1, 0, 1), 33u);
    EXPECT_EQ(library.Intern(0, 0, 0, 0, 0), 32u);
    EXPECT_EQ(length, 34u);
    const MatchStatsItem item = library.GetItem(33);
    EXPECT_EQ(item.shots, 3u);
    EXPECT_EQ(item.onTarget, 2u);
    EXPECT_EQ(item.offsides, 1u);
    // An oversized count never matches its cut item: every call appends.
    EXPECT_EQ(library.Intern(16, 0, 0, 0, 0), 34u);
    EXPECT_EQ(library.Intern(16, 0, 0, 0, 0), 35u);

    while (length < cMatchStatsLibrary::kCapacity)
        library.Intern(0, 0, 0, 0, 0x10); // offsides cut to 0
    EXPECT_EQ(library.Intern(3, 2, 1, 0, 1), 33u);
    // Not present: the item whose key lies above by the least; nothing above answers 32.
    EXPECT_EQ(library.Intern(3, 2, 1, 0, 0), 33u);
    EXPECT_EQ(library.Intern(15, 15, 31, 31, 15), 32u);
    EXPECT_EQ(length, cMatchStatsLibrary::kCapacity);
}

// What Intern answers, worked out by walking the items: the first stored item of the pattern's key, else the
// next free item while there is room, else the item whose key lies above by the least (32 when none does).
uint32_t InternByWalk(const cMatchStatsLibrary& library, uint32_t length, const uint32_t counts[5])
{
    const auto keyOf = [](uint32_t s, uint32_t t, uint32_t f, uint32_t v, uint32_t o)
    { return (s << 18) + (t << 14) + (f << 9) + (v << 4) + o; };
    const uint32_t key = keyOf(counts[0] & 0xFF, counts[1] & 0xFF, counts[2] & 0xFF, counts[3] & 0xFF, counts[4] & 0xFF);
    const uint32_t n = std::min(length, cMatchStatsLibrary::kCapacity);
    uint32_t nearest = cMatchStatsLibrary::kReserved, gap = 0;
    for (uint32_t i = cMatchStatsLibrary::kReserved; i < n; ++i)
    {
        const MatchStatsItem m = library.GetItem(i);
        const uint32_t k = keyOf(m.shots, m.onTarget, m.fouls, m.saves, m.offsides);
        if (k == key) return i;
        if (k > key && (gap == 0 || k - key < gap)) nearest = i, gap = k - key;
    }
    return n < cMatchStatsLibrary::kCapacity ? n : nearest;
}

// The index of stored patterns answers what a walk answers, through appends, a full table, a length cut from
// outside (it is the game's global value), a clear and a load over an indexed table.
TEST_F(MatchStatsTest, InterningAnswersAsAWalkOfTheItems)
{
    ScratchRoot root;
    std::mt19937 draw(81);
    const auto below = [&](uint32_t n) { return static_cast<uint32_t>(draw() % n); };
    const auto internAndCompare = [&](cMatchStatsLibrary& lib, uint32_t& len, int32_t step)
    {
        // Small counts repeat often; shots up to 17 and offsides up to 16 are cut when stored.
        const uint32_t counts[5] = {below(18), below(6), below(5), below(4), below(17)};
        const uint32_t expected = InternByWalk(lib, len, counts);
        ASSERT_EQ(lib.Intern(counts[0], counts[1], counts[2], counts[3], counts[4]), expected) << step;
    };
    int32_t fullSteps = 0;
    for (int32_t step = 0; step < 12000; ++step)
    {
        internAndCompare(library, length, step);
        fullSteps += length == cMatchStatsLibrary::kCapacity ? 1 : 0;
        if (below(1500) == 0) length = cMatchStatsLibrary::kReserved + below(length - 31);
        if (step == 9000) library.Clear();
    }
    EXPECT_GT(fullSteps, 500); // the nearest-item answers were asked too

    const std::string file = "lib.sav";
    ASSERT_EQ(RunSaveJob(file.c_str(), true, library), 0);
    uint32_t otherLength = 0;
    cMatchStatsLibrary other{otherLength};
    other.Clear();
    for (int32_t step = 0; step < 300; ++step)
        internAndCompare(other, otherLength, step);
    ASSERT_EQ(RunSaveJob(file.c_str(), false, other), 0);
    for (int32_t step = 0; step < 3000; ++step)
        internAndCompare(other, otherLength, step);
}

// Writes a "PLRLIB" chunk of any count, to load hostile files.
struct RawLibraryChunk
{
    uint16_t count = 0;
    int32_t SaveChunk(cSaveStream& s)
    {
        int32_t result = s.BeginWriteChunk("PLRLIB", 4, count, cSaveStream::kChunkCompressed);
        std::vector<uint8_t> bytes(size_t(count) * 4, 0x11);
        return result != 0 ? result : s.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    int32_t LoadChunk(cSaveStream&) { return 0; }
};

TEST_F(MatchStatsTest, ChunkRoundTripsAndRefusesBadCounts)
{
    ScratchRoot root;
    const std::string file = "lib.sav";
    for (uint32_t i = 0; i < 40; ++i)
        library.Intern(i % 16, i % 5, i % 31, i % 3, i % 7);
    ASSERT_EQ(RunSaveJob(file.c_str(), true, library), 0);
    std::vector<uint32_t> saved;
    for (uint32_t i = 0; i < length; ++i)
        saved.push_back(library.GetItemWord(i));

    uint32_t otherLength = 0;
    cMatchStatsLibrary other{otherLength};
    other.Clear();
    ASSERT_EQ(RunSaveJob(file.c_str(), false, other), 0);
    ASSERT_EQ(otherLength, length);
    for (uint32_t i = 0; i < length; ++i)
        EXPECT_EQ(other.GetItemWord(i), saved[i]);

    // More items than the table holds: refused, the table as it was.
    RawLibraryChunk tooMany{2001};
    ASSERT_EQ(RunSaveJob(file.c_str(), true, tooMany), 0);
    EXPECT_EQ(RunSaveJob(file.c_str(), false, other), kSaveErrBadChunk);
    EXPECT_EQ(otherLength, length);

    // Fewer than the reserved 32: taken as they are, and the next new pattern goes to the item at the length.
    RawLibraryChunk few{5};
    ASSERT_EQ(RunSaveJob(file.c_str(), true, few), 0);
    ASSERT_EQ(RunSaveJob(file.c_str(), false, other), 0);
    EXPECT_EQ(otherLength, 5u);
    EXPECT_EQ(other.GetItemWord(4), 0x11111111u);
    EXPECT_EQ(other.Intern(1, 1, 0, 0, 0), 5u);
    EXPECT_EQ(other.Intern(1, 1, 0, 0, 0), 6u) << "items below 32 are never matched";
    EXPECT_EQ(otherLength, 7u);
}

// Ratings and player figures read the players of a small real game: only an existing, active player is rated.
class MatchRatingTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        for (const cPlayer& p : Core().players)
            if (p.IsActive() && ids.size() < 5) ids.push_back(p.GetRef().index);
        ASSERT_EQ(ids.size(), 5u);
        library.Clear();
    }
    RecordRef Player(size_t i) const { return RecordRef(ids[i], kKindPlayer); }
    // A frame of the first player (active).
    RatingFrame Frame() const
    {
        RatingFrame f;
        f.player = Player(0);
        return f;
    }

    std::vector<uint16_t> ids;
    uint32_t length = cMatchStatsLibrary::kReserved;
    cMatchStatsLibrary library{length};
};

TEST_F(MatchRatingTest, PlayerStatsAndRatings)
{
    const uint16_t keeperId = ids[0], subId = ids[1], offId = ids[2], onId = ids[3];
    const RecordRef keeperRef = Player(0), subRef = Player(1), absent = Player(4);
    cMatchRecord r;
    cLineupEntry keeper;
    keeper.player = keeperId;
    keeper.minutes = 90;
    keeper.statsIndex = library.Intern(0, 0, 0, 3, 0);
    r.SetLineupEntry(0, 0, keeper);
    EXPECT_EQ(r.GetPlayerRating(library, keeperRef, 5), 8.0f); // 6 + 0.6 + 1 + 0.5
    EXPECT_EQ(r.GetPlayerStat(library, keeperRef, 14, 5), 3);
    EXPECT_EQ(r.GetPlayerStat(library, keeperRef, 25, 5), 8);

    // A substitute on at 60 and off at 80 is rated on the goals of minutes 61 to 79.
    cLineupEntry sub;
    sub.player = subId;
    sub.minutes = 20;
    sub.statsIndex = 0; // no item: zero counts
    r.SetLineupEntry(1, 12, sub);
    r.AddSubstitution(1, subId, offId, 60);
    r.AddSubstitution(1, onId, subId, 80);
    r.AddGoal(0, keeperId, 60, false);
    r.AddGoal(0, keeperId, 70, false);
    r.AddGoal(0, keeperId, 80, false);
    RatingFrame frame = Frame();
    frame.positionCode = 5;
    frame.goalsAgainst = 1;
    EXPECT_EQ(r.GetPlayerRating(library, subRef, 5), cMatchRecord::RatePlayer(frame));
    EXPECT_EQ(r.GetPlayerStat(library, subRef, 8, 5), 80);
    EXPECT_EQ(r.GetPlayerStat(library, subRef, 23, 5), onId);
    EXPECT_EQ(r.GetPlayerStat(library, subRef, 15, 5), 0);
    EXPECT_EQ(r.GetPlayerStat(library, RecordRef(subId, kKindClub), 5, 5), 0);
    EXPECT_EQ(r.GetPlayerRating(library, absent, 5), 0.0f);
    // A scorer's own goals and his side's all count when he played throughout.
    RatingFrame scorer = Frame();
    scorer.positionCode = 9;
    scorer.ownGoals = 3;
    scorer.goals = 3;
    scorer.saves = 3;
    EXPECT_EQ(r.GetPlayerRating(library, keeperRef, 9), cMatchRecord::RatePlayer(scorer));

    // The side of a player: his line-up, 1 when in neither, -1 for anything but an active player.
    EXPECT_EQ(r.GetPlayerSide(keeperRef), 0);
    EXPECT_EQ(r.GetPlayerSide(subRef), 1);
    EXPECT_EQ(r.GetPlayerSide(absent), 1);
    EXPECT_EQ(r.GetPlayerSide(RecordRef(subId, kKindClub)), -1);
    EXPECT_EQ(r.GetPlayerSide(RecordRef()), -1);

    // An entry's figures read where the search answered; a player entered twice is read from his first.
    cLineupEntry twice = keeper;
    twice.minutes = 45;
    twice.shootOutKick = 3;
    r.SetLineupEntry(1, 3, twice);
    int32_t side = -1, index = -1;
    ASSERT_TRUE(r.FindLineupEntry(keeperRef, side, index));
    EXPECT_EQ(side, 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(r.GetPlayerStat(library, keeperRef, 5, 5), 90);
    EXPECT_EQ(r.GetEntryStat(library, 1, 3, 5, 5), 45);
    EXPECT_EQ(r.GetEntryStat(library, 1, 3, 21, 5), 1);
    EXPECT_EQ(r.GetEntryRating(library, side, index, 5), r.GetPlayerRating(library, keeperRef, 5));
    EXPECT_EQ(r.GetEntryStat(library, 2, 0, 5, 5), 0);
    EXPECT_EQ(r.GetEntryStat(library, 0, cMatchRecord::kLineupSize, 5, 5), 0);
    EXPECT_EQ(r.GetEntryRating(library, -1, 0, 5), 0.0f);
    EXPECT_EQ(r.GetLineupPlayer(1, 3), keeperRef);
    EXPECT_EQ(r.GetLineupPlayer(1, cMatchRecord::kLineupSize), RecordRef());

    // A player who is no longer active has no side, no figures and no rating; nor has an index without a
    // player.
    cPlayer* gone = keeperRef.GetPlayer();
    gone->SetActive(0);
    EXPECT_EQ(r.GetPlayerSide(keeperRef), -1);
    EXPECT_EQ(r.GetPlayerStat(library, keeperRef, 5, 5), 0);
    EXPECT_EQ(r.GetPlayerRating(library, keeperRef, 5), 0.0f);
    EXPECT_EQ(cMatchRecord::RatePlayer(scorer), 0.0f);
    gone->SetActive(1);
    RatingFrame nobody = scorer;
    nobody.player = RecordRef(static_cast<uint16_t>(cPlayers::kCapacity), kKindPlayer);
    EXPECT_EQ(cMatchRecord::RatePlayer(nobody), 0.0f);

    // Clamped to 4..10; positions without a formula rate 0.
    struct Case
    {
        int32_t position, own, against, goals;
        float rating;
    } cases[] = {{5, 0, 9, 0, 4.0f},
                 {6, 8, 0, 6, 10.0f},
                 {10, 3, 0, 0, 0.0f},
                 {19, 3, 0, 0, 0.0f},
                 {12, 1, 1, 0, 6.0f}};
    for (const Case& c : cases)
    {
        RatingFrame f = Frame();
        f.positionCode = c.position;
        f.ownGoals = c.own;
        f.goalsAgainst = c.against;
        f.goals = c.goals;
        EXPECT_EQ(cMatchRecord::RatePlayer(f), c.rating) << c.position;
    }
}
} // namespace
