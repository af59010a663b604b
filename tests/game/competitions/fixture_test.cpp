/*
 * Tests match fixtures against a small test game: where a match is played, kit colours, tie rules,
 * saving, crowds and gate money, and the facts a player reads from a match. The tests share one
 * competition stage, attached to the game's competition system in SetUp, and rewrite its
 * definition and rule words to set up a case. Some fixtures stand alone and are handed the stage
 * directly; others are added to the fixture system, which numbers them and files them by day.
 * Crowd tests depend on call order, since the random seed must be put back between the reference
 * crowd and the one settled by the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/match_attendance.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_random.h"
#include "game/world/kit_colours.h"
#include "game/world/save_record.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"
#include "tools/content/competitions_writer.h"

namespace
{
// Stage rule words: round type; and the match rules by field.
uint32_t Rules(uint32_t roundType)
{
    // The round type fills the bits from 21 up; the other three fields are the same for all stages
    // here, so two stage words differ in round type alone.
    return 3u << 6 | 1u << 2 | 2u << 10 | roundType << 21;
}
uint32_t MatchRules(uint32_t playAmount, bool extraTime, uint32_t penalties, uint32_t awayGoals, bool replay)
{
    // Nothing is masked, so a value too wide for its field spills into the next: playAmount has
    // bits 4 to 6 and penalties 7 and 8. MatchRules(2, true, 1, 1, false) gives 4 + 32 + 128 + 512
    // = 676.
    return (extraTime ? 1u : 0u) << 2 | (replay ? 1u : 0u) << 3 | playAmount << 4 | penalties << 7 |
           awayGoals << 9;
}

class FixtureTest : public TestGameTest
{
protected:
    // The stage gets number 7 and is attached so that a reference to it can be resolved; the raw
    // records of the save test name the same number.
    void SetUp() override
    {
        stage.SetId(RecordRef(7, kKindCompStage));
        Core().compSystem.AttachStageNode(&stage);
        Fixes().Clear();
    }
    // Runs before the stage member is destroyed, so fixtures added with its address are gone
    // first.
    void TearDown() override { Fixes().Clear(); }

    cFixSystem& Fixes() { return Core().compSystem.GetFixSystem(); }
    // Gives a moment in September 2026 as a count of minutes, the form AddFixture takes; the
    // default kick-off is 15:00.
    uint32_t Day(int32_t day, int32_t hour = 15, int32_t minute = 0)
    {
        return cDateTime(2026, 9, day, hour, minute).GetMinutes();
    }
    // Side 0 scores from minute 10 on and side 1 from minute 20. A match record takes eight goals
    // a side and the result of AddGoal is not looked at here, so a larger score would be cut
    // short.
    static void Score(cFixture& f, int32_t home, int32_t away)
    {
        for (int32_t g = 0; g < home; ++g)
            f.GetMatchRecord().AddGoal(0, 100, 10 + g, false);
        for (int32_t g = 0; g < away; ++g)
            f.GetMatchRecord().AddGoal(1, 200, 20 + g, false);
    }

    cCompStage stage;
};

TEST_F(FixtureTest, FinalVenues)
{
    struct Case
    {
        // The host is a club number. For definition 40 the expected ground belongs to neither
        // finalist: 10 v 12 goes to club 2, 5 v 10 to club 12 and 12 v 5 to club 10. Definition 43
        // expects club 245 even when 245 is itself playing.
        int32_t definition, home, away;
        uint32_t host;
    } cases[] = {
        {40, 10, 12, 2},   {40, 5, 10, 12}, {40, 12, 5, 10},
        {43, 3, 245, 245}, {43, 3, 4, 245}, {1, 10, 12, 10}, // not a final round: the home club
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.definition * 1000 + c.home);
        ASSERT_NE(Core().compDefinitions.Find(c.definition), nullptr);
        stage.SetDefinition(Core().compDefinitions.Find(c.definition)->GetRef());
        // Definition 1 gets round type 1 instead of the final, which is what sends its match to
        // the home club.
        stage.SetRules(Rules(c.definition == 1 ? 1 : cCompStage::kRoundFinal),
                       MatchRules(1, true, 1, 0, false));
        cFixture f;
        f.SetStage(&stage);
        f.SetClubs(static_cast<uint32_t>(c.home), static_cast<uint32_t>(c.away));
        EXPECT_EQ(f.GetVenueHost(), c.host);
        // The ground can be compared just when the test game holds the host club; the host number
        // is checked either way.
        if (const cClub* host = Core().clubs.Get(static_cast<int32_t>(c.host)))
        {
            EXPECT_EQ(f.GetVenue(), host->GetStadiumRef());
        }
    }

    // The European final: never a finalist's ground, the same pick for one home club every time.
    stage.SetDefinition(Core().compDefinitions.Find(32)->GetRef());
    stage.SetRules(Rules(cCompStage::kRoundFinal), MatchRules(1, true, 1, 0, false));
    cFixture f;
    f.SetStage(&stage);
    f.SetClubs(10, 364);
    const uint32_t candidates[] = {145, 283, 192};
    // The expected pick is worked out with a local generator state that starts at the home club's
    // number, 10. One draw modulo 3 indexes the list, so the order of the candidates matters.
    uint32_t state = 10;
    EXPECT_EQ(f.GetVenueHost(), candidates[GameRandom::Next(state) % 3]);
    EXPECT_EQ(f.GetVenueHost(), f.GetVenueHost());

    // Round type 4 in country 29 is played at club 10's ground; no home club, no venue.
    stage.SetDefinition(Core().compDefinitions.Find(40)->GetRef());
    stage.SetRules(Rules(4), MatchRules(1, true, 1, 0, false));
    f.SetClubs(3, 4);
    EXPECT_EQ(f.GetVenueHost(), 10u);
    // Club number 0 stands for no club, and the venue must then be the empty reference although
    // the round type still names a ground.
    f.SetClubs(0, 4);
    EXPECT_EQ(f.GetVenue(), RecordRef());
}

TEST_F(FixtureTest, KitColoursAndKickOff)
{
    cFixture f;
    f.SetClubs(3, 4);
    cClub* home = Core().clubs.Get(3);
    cClub* away = Core().clubs.Get(4);
    // Every combination of one colour clashes: both sides get 9.
    for (cClub* club : {home, away})
    {
        club->SetKitColour(0, 1);
        club->SetKitColour(8, 1);
    }
    // The expected 9 rests on colour 1 clashing with itself, so that is checked first; should the
    // clash table change, the test stops here and not at a misleading colour.
    ASSERT_TRUE(KitColoursClash(1, 1));
    EXPECT_EQ(f.GetKitColour(0), 9);
    EXPECT_EQ(f.GetKitColour(1), 9);
    // Side 2 is neither home nor away and gets the same fallback as a clash.
    EXPECT_EQ(f.GetKitColour(2), 9);
    // With no away club there is nothing to compare against, and the home side falls back to 9
    // too.
    f.SetClubs(3, 0);
    EXPECT_EQ(f.GetKitColour(0), 9);
    EXPECT_EQ(f.GetKitDetailColour(0), 9);

    // Only the low five bits of the kick-off minute are kept.
    cFixture* placed = Fixes().AddFixture(0, Day(12, 20, 45), &stage, 3, 4, 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetKickOffTime().GetHour(), 20);
    // 45 is 32 + 13, and five bits hold at most 31, so a 20:45 kick-off reads back as 20:13. The
    // hour and the day are not affected.
    EXPECT_EQ(placed->GetKickOffTime().GetMinute(), 13);
    EXPECT_EQ(placed->GetKickOffTime().GetDay(), 12);
    // The fixture was added with number 0, which leaves the choice of number to the system; the
    // number it got must lead back to the same object.
    EXPECT_EQ(RecordRef(placed->GetNumber(), kKindFixture).GetFixture(), placed);
}

// Each row plays a single match or a second leg between club 3 at home and club 4, then asks which
// deciders are needed and who goes through. The three questions take the score as arguments while
// GetWinner reads the stored record, so both are given the same a and b.
TEST_F(FixtureTest, TieRules)
{
    enum Winner
    {
        // Sides are those of the match under test: kHome is club 3 and kAway is club 4, whichever
        // of them was at home in the first leg.
        kDraw,
        kHome,
        kAway
    };
    struct Case
    {
        const char* what;
        uint32_t round, playAmount;
        bool extraTime;
        uint32_t penalties, awayGoals;
        bool replay;
        // The first leg is given from its own home side, club 4. With a first leg of 2-1 and a
        // second of 1-0, club 3 has 1 + 1 = 2 and club 4 has 2 + 0 = 2: level on aggregate, with
        // club 3 ahead by one away goal to none.
        int32_t firstHome, firstAway; // -1: no first leg (single match)
        int32_t a, b;
        bool shootOut;
        int32_t homeKicks, awayKicks;
        // On that level aggregate, away goals rule 0 asks for extra time and penalties, rule 1 for
        // neither, and rule 2 for extra time alone. The winner read from the record is club 3
        // under all three.
        bool needsExtraTime, needsPenalties, needsReplay;
        // A level single match without a shoot-out has no winner, but a second leg level on
        // aggregate and on away goals still names the home side, as in the row with 1-1 twice.
        Winner winner;
    } cases[] = {
        {"single, level, all rules", 1, 1, true, 1, 0, true, -1, -1, 1, 1, false, 0, 0, true, true, true,
         kDraw},
        {"single, level, no rules", 2, 1, false, 0, 0, false, -1, -1, 2, 2, false, 0, 0, false, false, false,
         kDraw},
        {"single, won", 2, 1, true, 1, 0, true, -1, -1, 0, 1, false, 0, 0, false, false, false, kAway},
        {"single, shoot-out", 2, 1, true, 1, 0, false, -1, -1, 1, 1, true, 4, 3, true, true, false, kHome},
        {"away goals 0", 2, 2, true, 1, 0, false, 2, 1, 1, 0, false, 0, 0, true, true, false, kHome},
        {"away goals 1 decide", 2, 2, true, 1, 1, false, 2, 1, 1, 0, false, 0, 0, false, false, false, kHome},
        {"away goals 2: extra time only", 2, 2, true, 1, 2, true, 2, 1, 1, 0, false, 0, 0, true, false, false,
         kHome},
        {"equal away goals", 2, 2, true, 1, 1, false, 1, 1, 1, 1, false, 0, 0, true, true, false, kHome},
        {"away side wins on away goals", 2, 2, false, 0, 1, false, 1, 0, 2, 1, false, 0, 0, false, false,
         false, kAway},
        {"shoot-out flag, penalties rule 0", 2, 2, false, 0, 0, false, 1, 1, 1, 1, true, 0, 5, false, false,
         false, kHome},
        {"second leg shoot-out", 2, 2, true, 1, 0, false, 1, 1, 1, 1, true, 2, 4, true, true, false, kAway},
        {"aggregate won", 2, 2, true, 1, 1, false, 3, 0, 1, 0, false, 0, 0, false, false, false, kAway},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rows reuse the same stage and clubs, so a first leg left from an earlier row could be
        // taken for this row's.
        Fixes().Clear();
        ASSERT_TRUE(stage.SetRules(
            Rules(c.round), MatchRules(c.playAmount, c.extraTime, c.penalties, c.awayGoals, c.replay)));
        if (c.firstHome >= 0)
        {
            // The clubs are swapped and the leg index is 0; the match under test follows a week
            // later with index 1, which is how the two form one tie.
            cFixture* first = Fixes().AddFixture(0, Day(5), &stage, 4, 3, 0);
            ASSERT_NE(first, nullptr);
            Score(*first, c.firstHome, c.firstAway);
        }
        cFixture* f = Fixes().AddFixture(0, Day(12), &stage, 3, 4, c.firstHome >= 0 ? 1 : 0);
        ASSERT_NE(f, nullptr);
        Score(*f, c.a, c.b);
        f->GetMatchRecord().SetShootout(c.shootOut);
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t k = 0; k < (side == 0 ? c.homeKicks : c.awayKicks); ++k)
            {
                cLineupEntry e;
                // Player numbers start at 300 for the home side and 320 for the away side, so no
                // player is entered twice.
                e.player = static_cast<uint32_t>(300 + side * 20 + k);
                // An entry with this value counts as a kick for its side: four against three sends
                // club 3 through, two against four club 4. With penalties rule 0 the kicks are
                // ignored, so 0 against 5 still leaves the home side as winner.
                e.shootOutKick = 2;
                f->GetMatchRecord().SetLineupEntry(side, k, e);
            }
        EXPECT_EQ(f->NeedsExtraTime(c.a, c.b), c.needsExtraTime);
        EXPECT_EQ(f->NeedsPenalties(c.a, c.b), c.needsPenalties);
        EXPECT_EQ(f->NeedsReplay(c.a, c.b), c.needsReplay);
        const RecordRef expected = c.winner == kHome   ? RecordRef(3, kKindClub)
                                   : c.winner == kAway ? RecordRef(4, kKindClub)
                                                       : RecordRef();
        EXPECT_EQ(f->GetWinner(), expected);
    }
    // Without a stage the rules answer no and a level result is a draw.
    cFixture loose;
    loose.SetClubs(3, 4);
    EXPECT_FALSE(loose.NeedsExtraTime(1, 1));
    EXPECT_FALSE(loose.NeedsPenalties(1, 1));
    EXPECT_EQ(loose.GetWinner(), RecordRef());
}

// Writes a "FIX_SYS_HEAP" and a "FIX_SYS" chunk of the given records, to load hostile files.
struct RawFixtureChunks
{
    // Kept apart from the records so that the chunk header can promise more records than follow.
    uint16_t count = 0;
    std::vector<std::vector<uint8_t>> records;
    // Each write runs only while the result is 0, so the first error is what comes back. Records
    // must be at least 572 bytes long, as that many are read from each.
    int32_t SaveChunk(cSaveStream& s)
    {
        uint8_t heap[8] = {};
        int32_t result = s.BeginWriteChunk("FIX_SYS_HEAP", 8, 1, cSaveStream::kChunkCompressed);
        if (result == 0) result = s.Write(heap, 8);
        if (result == 0) result = s.BeginWriteChunk("FIX_SYS", 572, count, cSaveStream::kChunkCompressed);
        for (const auto& r : records)
            if (result == 0) result = s.Write(r.data(), 572);
        return result;
    }
    // Reports success without reading; the tests run this type in the writing direction alone.
    int32_t LoadChunk(cSaveStream&) { return 0; }
};

std::vector<uint8_t> FileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored, with no line-end translation; a file that cannot be
    // opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Saves, clears, loads and saves again, comparing checksum and file bytes, then feeds the loader
// chunks made by hand.
TEST_F(FixtureTest, SaveRoundTripsAndRefusesBadNumbers)
{
    ScratchRoot root;
    stage.SetRules(Rules(2), MatchRules(2, true, 1, 1, false));
    cFixture* a = Fixes().AddFixture(0, Day(12, 20, 45), &stage, 3, 4, 0);
    // 7499 is the highest valid number, so this fixture covers the upper edge both when it is
    // added and when it is loaded.
    cFixture* b = Fixes().AddFixture(7499, Day(5, 15, 0), &stage, 4, 3, 1);
    cFixture* c = Fixes().AddFixture(0, Day(12, 15, 0), &stage, 5, 6, 0);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Fixes().AddFixture(7499, Day(6), &stage, 5, 6, 0), nullptr); // number taken
    EXPECT_EQ(Fixes().AddFixture(0, Day(6), nullptr, 5, 6, 0), nullptr);
    Score(*a, 2, 1);
    a->GetMatchRecord().SetAttendance(14740);
    a->SetImportance(5);
    a->SetCalendarDay(731);
    b->SetFriendly(true);
    b->SetSpareFlag(true);
    Fixes().SetEveMessagePosted(true);
    // The day lists run in date order, each day in kick-off order.
    ASSERT_EQ(Fixes().GetDays().size(), 2u);
    // Day 12 is second, after day 5. Fixture a was added before c but kicks off at 20:45 against
    // 15:00, so c must come first.
    EXPECT_EQ(Fixes().GetDays()[1]->GetFixtures()[0].get(), c);
    const uint32_t checksum = Fixes().GetChecksum();

    ASSERT_EQ(RunSaveJob("first.sav", true, Fixes()), 0);
    const std::vector<uint8_t> saved = FileBytes(root.Folder() / "first.sav");
    Fixes().Clear();
    // Shows that the checksum depends on the fixtures; otherwise the match after loading would
    // prove nothing.
    EXPECT_NE(Fixes().GetChecksum(), checksum);
    ASSERT_EQ(RunSaveJob("first.sav", false, Fixes()), 0);
    EXPECT_EQ(Fixes().GetChecksum(), checksum);
    EXPECT_TRUE(Fixes().IsEveMessagePosted());
    const cFixture* back = Fixes().GetFixture(RecordRef(7499, kKindFixture));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsFriendly());
    EXPECT_EQ(back->GetLeg(), 1u);
    ASSERT_EQ(RunSaveJob("first.sav", true, Fixes()), 0);
    // Saving the loaded state must give the same file byte for byte, which also catches a lost
    // field that the checksum might not cover.
    EXPECT_EQ(FileBytes(root.Folder() / "first.sav"), saved);

    // Numbers outside 1..7499, a number used twice and a count beyond the table are refused.
    std::vector<uint8_t> record(572, 0);
    cRecordWriter w(record.data(), record.size());
    // The reference carries the number in its low bits and the kind in its top byte; 7 is the
    // stage attached in SetUp.
    w.U32(552, 7u | uint32_t(kKindCompStage) << 24);
    w.U32(556, Day(3, 0, 0));
    w.U32(568, 4u << 19);
    const auto withNumber = [&](uint32_t number)
    {
        std::vector<uint8_t> r = record;
        // Works on a copy, so the shared record stays without a number. The number shares its word
        // with a value that starts at bit 21, and both have to be written together.
        cRecordWriter(r.data(), r.size()).U32(564, number | 3u << 21);
        return r;
    };
    struct Bad
    {
        const char* what;
        uint16_t count;
        std::vector<std::vector<uint8_t>> records;
    } bad[] = {{"number 0", 1, {withNumber(0)}},
               {"number 7500", 1, {withNumber(7500)}},
               {"number twice", 2, {withNumber(9), withNumber(9)}},
               {"count beyond the table", 7500, {}}};
    for (const Bad& x : bad)
    {
        SCOPED_TRACE(x.what);
        RawFixtureChunks raw{x.count, x.records};
        ASSERT_EQ(RunSaveJob("bad.sav", true, raw), 0);
        EXPECT_EQ(RunSaveJob("bad.sav", false, Fixes()), kSaveErrBadChunk);
    }
    // The same record with number 9 used once loads, so the refusals above come from the numbers
    // and the count, not from the rest of the record. One fixture afterwards means that the load
    // replaced what was there.
    RawFixtureChunks good{1, {withNumber(9)}};
    ASSERT_EQ(RunSaveJob("good.sav", true, good), 0);
    ASSERT_EQ(RunSaveJob("good.sav", false, Fixes()), 0);
    EXPECT_EQ(Fixes().CountFixtures(), 1);
}
} // namespace

namespace
{
// The crowd figures of a match settle into the record; a domestic league match adds the home club's
// season-ticket holders, a friendly or a cup tie does not.
TEST_F(FixtureTest, TheGateAddsTheCrowdBaseToLeagueMatchesOnly)
{
    cClub* home = Core().clubs.Get(3);
    ASSERT_NE(home, nullptr);
    home->SetSeasonTicketHolders(4321);
    struct Case
    {
        const char* what;
        RecordRef definition;
        uint32_t round;
        bool friendly;
        bool addsBase;
    } cases[] = {
        {"league", RecordRef(1, kKindLeague), 1, false, true},
        {"league friendly", RecordRef(1, kKindLeague), 1, true, false},
        {"cup", RecordRef(40, kKindCup), 5, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        stage.SetDefinition(c.definition);
        stage.SetRules(Rules(c.round), MatchRules(1, false, 0, 0, false));
        cFixture f;
        f.SetStage(&stage);
        f.SetClubs(3, 4);
        f.SetFriendly(c.friendly);
        // The crowd is partly random. It is computed once as a reference, then the seed is put
        // back so that SettleGate draws the same numbers; without that the two figures could
        // differ.
        const uint32_t seed = GetRandomSeed();
        // Friendly is tested first, since the friendly row also has round type 1 and would
        // otherwise pass for a league match.
        const int32_t kind = c.friendly ? kCrowdFriendly : c.round == 1 ? kCrowdLeague : kCrowdCup;
        const uint32_t crowd = home->ComputeMatchAttendance(f.GetAwayClubRef(), 2, kind, 1.0f, 0, false, false);
        SetRandomSeed(seed);
        const uint32_t gate = f.SettleGate();
        EXPECT_EQ(gate, crowd + (c.addsBase ? 4321u : 0u));
        EXPECT_EQ(f.GetMatchRecord().GetAttendance(), gate);
        // A fixture counts as played once its record holds a crowd, so a gate of 0 leaves it
        // unplayed.
        EXPECT_EQ(f.IsPlayed(), gate != 0);
    }
    // Without an away club nothing is settled.
    cFixture f;
    f.SetStage(&stage);
    f.SetClubs(3, 0);
    EXPECT_EQ(f.SettleGate(), 0u);
    EXPECT_FALSE(f.IsPlayed());
}

// A league fixture is one of a definition with the league flag (numbers 1 to 21), whatever the definition's
// kind: a cup numbered as a division is a league match at the gate, a league kind numbered above 21 is not.
TEST_F(FixtureTest, TheLeagueFlagNotTheKindMakesALeagueFixture)
{
    // Finds a number no definition uses yet, so that the test does not replace a real competition;
    // 0 means that none is free and is checked by the caller.
    const auto freeNumber = [&](uint16_t from, uint16_t to) -> uint16_t
    {
        for (uint16_t n = from; n <= to; ++n)
            if (n != 30 && !Core().compDefinitions.Find(n)) return n;
        return 0;
    };
    // Builds the definition by packing a record and reading it back through ReadRecord, so its
    // flags are derived as they are for loaded content. The cup argument sets both the record's
    // field and the kind of the reference.
    const auto define = [&](uint16_t number, bool cup)
    {
        content::CompetitionRecord r;
        r.number = number;
        r.cup = cup;
        r.country = 29;
        r.division = 1;
        const std::vector<uint8_t> bytes = r.Pack();
        cPnPComp* comp = Core().compDefinitions.CreateComp(RecordRef(number, cup ? kKindCup : kKindLeague));
        cRecordReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(comp->ReadRecord(&reader), 0);
        return comp->GetRef();
    };
    // The cup takes a number inside the league range and the league one above it, so that number
    // and kind point opposite ways.
    const uint16_t cupNumber = freeNumber(2, 21), leagueNumber = freeNumber(22, 29);
    ASSERT_NE(cupNumber, 0);
    ASSERT_NE(leagueNumber, 0);
    cClub* home = Core().clubs.Get(3);
    ASSERT_NE(home, nullptr);
    home->SetSeasonTicketHolders(4321);
    struct Case
    {
        RecordRef definition;
        bool league;
    } cases[] = {{define(cupNumber, true), true}, {define(leagueNumber, false), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.definition.index);
        ASSERT_NE(Core().compDefinitions.Find(c.definition), nullptr);
        stage.SetDefinition(c.definition);
        stage.SetRules(Rules(1), MatchRules(1, false, 0, 0, false));
        cFixture f;
        f.SetStage(&stage);
        f.SetClubs(3, 4);
        EXPECT_EQ(f.IsLeagueFixture(), c.league);
        // Both draw a league crowd: the league flag first, and a league kind without it is no cup either.
        const uint32_t seed = GetRandomSeed();
        const uint32_t crowd =
            home->ComputeMatchAttendance(f.GetAwayClubRef(), 2, kCrowdLeague, 1.0f, 0, false, false);
        SetRandomSeed(seed);
        // The drawn crowd is the same kind for both, so the 4321 season-ticket holders are the
        // whole difference: the cup with a league number gets them, the league without the flag
        // does not.
        EXPECT_EQ(f.SettleGate(), crowd + (c.league ? 4321u : 0u));
    }
}

// A cup tie holds back the one club whose league stage plays no matches.
TEST_F(FixtureTest, HeldBackSideOfACupTie)
{
    const cClub* a = Core().clubs.Get(1);
    const cClub* b = Core().clubs.Get(4);
    ASSERT_TRUE(a && b);
    // The running stage of club 1's league.
    cCompStage* running = Core().compSystem.GetStageOfComp(a->GetLeagueRef().index);
    ASSERT_NE(running, nullptr);
    // This is the game's own stage and not the test's; its rules are rewritten below to make the
    // league silent or active.
    cCompStage& league = *running;
    stage.SetDefinition(RecordRef(40, kKindCup));
    stage.SetRules(Rules(5), MatchRules(1, true, 1, 0, false));
    cFixture f;
    f.SetStage(&stage);
    struct Case
    {
        uint32_t leaguePlayAmount;
        uint32_t home, away;
        // 1 is the home side, 2 the away side and 0 nobody. With play amount 0, club 1 is held
        // back on whichever side it stands; with 2 its league plays and nobody is.
        int32_t side;
    } cases[] = {{0, 1, 1000, 1}, {0, 1000, 1, 2}, {2, 1, 1000, 0}};
    // Club 1000 does not exist: it belongs to no league.
    for (const Case& c : cases)
    {
        league.SetRules(Rules(1), MatchRules(c.leaguePlayAmount, false, 0, 0, false));
        f.SetClubs(c.home, c.away);
        EXPECT_EQ(f.GetHeldBackSide(), c.side) << c.home << " v " << c.away;
    }
    // Both clubs of the same silent league, or a league match: nobody is held back.
    league.SetRules(Rules(1), MatchRules(0, false, 0, 0, false));
    // The check needs two clubs of one league, which depends on the game data, so it is skipped
    // when they differ.
    if (b->GetLeagueRef() == a->GetLeagueRef())
    {
        f.SetClubs(1, 4);
        EXPECT_EQ(f.GetHeldBackSide(), 0);
    }
    // The stage now has the league's own definition while its rules still carry round type 5, so
    // the answer follows from the definition.
    stage.SetDefinition(a->GetLeagueRef());
    f.SetClubs(1, 1000);
    EXPECT_EQ(f.GetHeldBackSide(), 0);
}

// The human manager's club takes its gate receipts at the price of its tier; a computer club books nothing.
TEST_F(FixtureTest, TheHumanClubIsPaidItsGate)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cClub* human = Core().clubs.Get(1);
    ASSERT_TRUE(human && human->IsHumanManaged());
    cClubFinance& ledger = GetCurrentUserManager()->Ledger();
    const int32_t before = ledger.GetCurrentBalance();
    // The last argument is the booking flag: with it on, computing the crowd also books the
    // receipts, which is why the balance is read on both sides of this call.
    const uint32_t crowd = human->ComputeMatchAttendance(RecordRef(4, kKindClub), 2, kCrowdLeague, 1.0f, 0,
                                                         false, true);
    const int32_t paid = ledger.GetCurrentBalance() - before;
    // Indexed by tier, 1 to 4. Entry 0 is a filler, and the range checks that follow keep it from
    // being used as a divisor.
    const int32_t price[] = {0, 25, 20, 15, 10};
    ASSERT_GE(human->GetTier(), 1u);
    ASSERT_LE(human->GetTier(), 4u);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(paid % price[human->GetTier()], 0);
    // Not everybody in the crowd has to pay, so the crowd times the price is an upper limit. In
    // tier 1 a crowd of 10000 may bring up to 250000, in steps of 25.
    EXPECT_LE(paid, static_cast<int32_t>(crowd) * price[human->GetTier()]);

    // Without the booking flag, or for a computer club's home match, nothing is booked.
    const int32_t now = ledger.GetCurrentBalance();
    human->ComputeMatchAttendance(RecordRef(4, kKindClub), 2, kCrowdLeague, 1.0f, 0, false, false);
    // Booking is on and the human club is the visitor, yet its ledger must stay as it was.
    Core().clubs.Get(4)->ComputeMatchAttendance(RecordRef(1, kKindClub), 2, kCrowdLeague, 1.0f, 0, false, true);
    EXPECT_EQ(ledger.GetCurrentBalance(), now);
    // No opponent, or a kind outside 0..5: no crowd.
    EXPECT_EQ(human->ComputeMatchAttendance(RecordRef(), 2, kCrowdLeague, 1.0f, 0, false, true), 0u);
    EXPECT_EQ(human->ComputeMatchAttendance(RecordRef(4, kKindClub), 2, 6, 1.0f, 0, false, true), 0u);
}

// A home match pays the human club its gate once: settling the crowd books nothing, the after-match update
// books the home share.
TEST_F(FixtureTest, AHumanHomeMatchPaysItsGateOnce)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cClub* human = Core().clubs.Get(1);
    ASSERT_TRUE(human && human->IsHumanManaged());
    const cClubFinance& ledger = GetCurrentUserManager()->Ledger();
    constexpr int32_t kGateLine = 5;
    // Reads the ledger afresh on each call, and just the gate line, so other bookings of the
    // after-match update do not disturb the comparison.
    const auto gate = [&] { return ledger.GetLine(cClubFinance::kThisMonth, kGateLine); };
    cFixture* f = Fixes().AddFixture(0, Day(12), &stage, 1, 4, 0);
    ASSERT_NE(f, nullptr);

    const int32_t before = gate();
    // Must come before UpdateParticipants, as it stores the crowd that the receipts are worked out
    // from.
    EXPECT_GT(f->SettleGate(), 0u);
    EXPECT_EQ(gate(), before);
    f->UpdateParticipants();
    const int32_t paid = gate() - before;
    EXPECT_GT(paid, 0);
    // The same crowd booked once more by itself pays the same: the match booked one gate, not two.
    human->AfterMatch(*f);
    // If one booking is G, paid is G and the total 2G. Had the update booked twice, paid would be
    // 2G and the total 3G, not the 4G this line would then ask for.
    EXPECT_EQ(gate() - before, 2 * paid);
}
} // namespace

namespace
{
// A player's line-up entry, goals and rating as his own updates read them from a fixture.
TEST_F(FixtureTest, PlayerFactsComeFromTheMatchRecord)
{
    const cClub* club = Core().clubs.Get(3);
    ASSERT_TRUE(club && club->Personnel().GetSquad().GetLength() >= 2);
    const RecordRef scorer = club->Personnel().GetSquad().Get(0);
    const RecordRef benched = club->Personnel().GetSquad().Get(1);
    cFixture* f = Fixes().AddFixture(0, Day(12), &stage, 3, 4, 0);
    ASSERT_NE(f, nullptr);
    cLineupEntry entry;
    entry.player = scorer.index;
    entry.minutes = 90;
    entry.passCompletion = 80;
    f->GetMatchRecord().SetLineupEntry(0, 0, entry);
    f->GetMatchRecord().AddGoal(0, scorer.index, 30, false);
    f->GetMatchRecord().AddGoal(0, scorer.index, 60, false);

    PlayerFixtureFacts facts;
    const cFixSystem& fixes = Fixes();
    // True means that the fixture was found, not that it was played; played is a separate fact.
    ASSERT_TRUE(fixes.GetPlayerFacts(f->GetRef(), scorer, club->GetRef(), facts));
    EXPECT_FALSE(facts.played); // no crowd yet
    EXPECT_EQ(scorer.GetPlayer()->UpdateSkill20AfterMatch(f->GetRef()), 0);
    // Setting a crowd is what turns the fixture into a played one, and the same skill update that
    // returned 0 before now returns 1.
    f->GetMatchRecord().SetAttendance(5000);
    ASSERT_TRUE(fixes.GetPlayerFacts(f->GetRef(), scorer, club->GetRef(), facts));
    EXPECT_TRUE(facts.played && facts.clubTookPart && facts.inLineup);
    EXPECT_EQ(facts.minutes, 90u);
    EXPECT_EQ(facts.goals, 2u);
    EXPECT_EQ(facts.rating, f->GetMatchRecord().GetPlayerRating(Core().matchStats, scorer,
                                                                 scorer.GetPlayer()->GetPosition()));
    EXPECT_EQ(facts.side[0], scorer);
    EXPECT_EQ(facts.side[1], RecordRef());
    EXPECT_EQ(scorer.GetPlayer()->UpdateSkill20AfterMatch(f->GetRef()), 1);

    // Out of the line-up; a club that did not play; a fixture that does not exist.
    ASSERT_TRUE(fixes.GetPlayerFacts(f->GetRef(), benched, club->GetRef(), facts));
    EXPECT_TRUE(facts.played && !facts.inLineup);
    // The same facts object is passed to each call, so the two goals of the scorer must be
    // cleared, not carried over.
    EXPECT_EQ(facts.goals, 0u);
    ASSERT_TRUE(fixes.GetPlayerFacts(f->GetRef(), scorer, RecordRef(9, kKindClub), facts));
    EXPECT_FALSE(facts.clubTookPart);
    // For a club that took no part the list of players is emptied as well, although the call
    // itself succeeds.
    EXPECT_EQ(facts.side[0], RecordRef());
    EXPECT_FALSE(fixes.GetPlayerFacts(RecordRef(4000, kKindFixture), scorer, club->GetRef(), facts));
}
} // namespace
