/*
 * Exercises the per-class season totals of a player: match figures go in under a class number, are
 * packed into bit fields of three 32-bit words per entry, and come back out through getters.
 * Classes 0 to 5 have an entry of their own, while 6 to 9 are sums worked out from those entries.
 * Most tests fill the entries through AddMatchFigures or write raw words with SetWord, then check
 * reading, clearing, a change of club and the save bytes. The last test takes the longer path, in
 * which AddMatch gathers the same figures from a fixture's match record.
 */
#include "game/competitions/player_season_stats.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/competitions/player_match_stats.h"
#include "game/people/player.h"
#include "game/world/save_record.h"
#include "support/test_game.h"

namespace
{
// The fixed values are picked so that derived fields show up: 87 percent must shrink to 8, and 5
// shots with 2 on target must leave 3 off target. Passing 0 minutes makes a player who did not
// take part.
SeasonMatchFigures Figures(uint32_t goals, uint32_t rating, uint32_t minutes = 90)
{
    SeasonMatchFigures f;
    f.minutes = minutes;
    f.tackles = 3;
    f.passCompletion = 87;
    f.rating = rating;
    f.sendingsOff = 1;
    f.cautions = 2;
    f.goals = goals;
    f.shots = 5;
    f.shotsOnTarget = 2;
    return f;
}

// Class 1 (league) gets 1 goal, class 2 2 goals ... class 5 5 goals, class 0 7 goals; one match each.
cPlayerSeasonStats OneMatchPerClass()
{
    cPlayerSeasonStats s;
    // Here c serves both as class and as entry index, so the loop must stay within the stored
    // entries; the sum classes above them take no match.
    for (int32_t c = 0; c < cPlayerSeasonStats::kEntryCount; ++c)
        s.AddMatchFigures(c, Figures(c == 0 ? 7 : static_cast<uint32_t>(c), 6));
    return s;
}
} // namespace

TEST(PlayerSeasonStats, AMatchLandsOnItsFields)
{
    cPlayerSeasonStats s;
    EXPECT_EQ(s.AddMatchFigures(kStatsLeague, Figures(2, 7)), 1);
    // A default reference names no competition, so the class argument alone decides which entry is
    // read.
    const RecordRef none;
    EXPECT_EQ(s.GetAppearances(none, kStatsLeague), 1);
    EXPECT_EQ(s.GetTally(none, kStatsLeague), 3);
    EXPECT_EQ(s.GetPerformanceTotal(none, kStatsLeague), 8); // a tenth of the percentage
    EXPECT_EQ(s.GetRatingTotal(none, kStatsLeague), 7);
    EXPECT_EQ(s.GetRedCards(none, kStatsLeague), 1);
    EXPECT_EQ(s.GetYellowCards(none, kStatsLeague), 2);
    EXPECT_EQ(s.GetGoals(none, kStatsLeague), 2);
    EXPECT_EQ(s.GetShotsOnTarget(none, kStatsLeague), 2);
    EXPECT_EQ(s.GetShotsOffTarget(none, kStatsLeague), 3);
    // No field of the words checked below holds 5: total shots are the 2 on target plus the 3 off
    // target.
    EXPECT_EQ(s.GetShots(none, kStatsLeague), 5);
    // The words of the entry, as the save record holds them.
    EXPECT_EQ(s.GetWord(1, 0), 3u | 7u << 11 | 1u << 21 | 1u << 26);
    // The low bits hold 87 / 10 cut down to 8, and the 3 from bit 24 up are the shots off target,
    // 5 - 2. Moving any field changes the saved form as well as the getters.
    EXPECT_EQ(s.GetWord(1, 1), 8u | 2u << 10 | 2u << 16 | 3u << 24);
    EXPECT_EQ(s.GetWord(1, 2), 2u);
    EXPECT_EQ(s.GetWord(0, 0), 0u);

    // A substitute who never came on is handled but gets nothing; sums and unknown classes add nothing.
    const cPlayerSeasonStats before = s;
    // The result tells whether the class takes matches, not whether anything was added: 0 minutes
    // still gives 1, while the sum class and -1 give 0.
    EXPECT_EQ(s.AddMatchFigures(kStatsLeague, Figures(1, 6, 0)), 1);
    EXPECT_EQ(s.AddMatchFigures(kStatsAll, Figures(1, 6)), 0);
    EXPECT_EQ(s.AddMatchFigures(-1, Figures(1, 6)), 0);
    EXPECT_EQ(s, before);
}

TEST(PlayerSeasonStats, FieldsWrapAtTheirWidth)
{
    cPlayerSeasonStats s;
    // Both fields start at their maximum: 63 fills the 6 bits of the appearances and 0x7FF the 11
    // bits of the tally. One more match with one tackle makes them 64 and 2048, which both wrap to
    // 0.
    s.SetWord(2, 0, 63u << 26 | 0x7FF);
    // The rating must be 0 here, because its field starts at bit 11, right above the tally; a
    // carry out of the tally would then read as a rating of 1.
    SeasonMatchFigures f = Figures(0, 0);
    f.tackles = 1;
    s.AddMatchFigures(kStatsDomesticCup, f);
    EXPECT_EQ(s.GetAppearances({}, kStatsDomesticCup), 0);
    EXPECT_EQ(s.GetTally({}, kStatsDomesticCup), 0);
    // The wrap stays inside the field.
    EXPECT_EQ(s.GetRedCards({}, kStatsDomesticCup), 1);
    EXPECT_EQ(s.GetRatingTotal({}, kStatsDomesticCup), 0);
}

TEST(PlayerSeasonStats, ClassSumsAndClearing)
{
    const cPlayerSeasonStats s = OneMatchPerClass();
    struct Case
    {
        int32_t statsClass;
        int32_t goals;
    } cases[] = {{0, 7},  {1, 1},     {2, 2},     {3, 3},         {4, 4},
                 {5, 5},  {6, 4 + 5}, {7, 2 + 3}, {8, 1 + 2 + 3}, {9, 1 + 2 + 3 + 4 + 5},
                 {10, 0}, {-1, 0}};
    // Class 10 and class -1 lie outside the range on either side: they read as 0, and clearing
    // them must leave all goals in place.
    for (const Case& c : cases)
    {
        EXPECT_EQ(s.GetGoals({}, c.statsClass), c.goals) << "class " << c.statsClass;
        cPlayerSeasonStats cleared = s;
        cleared.Clear(c.statsClass);
        // Clearing a class empties exactly what that class sums; class 0 survives a clear of 9.
        EXPECT_EQ(cleared.GetGoals({}, c.statsClass), 0) << "class " << c.statsClass;
        // Class 9 covers classes 1 to 5 but not 0, so the full total is 15 + 7 = 22. Clearing
        // class 7, for instance, takes 2 + 3 away and leaves 17, which is 1 + 4 + 5 in the sum
        // plus 7 in class 0.
        const int32_t left = OneMatchPerClass().GetGoals({}, kStatsAll) + 7 - c.goals;
        EXPECT_EQ(cleared.GetGoals({}, kStatsAll) + cleared.GetGoals({}, kStatsOther), left);
    }
    // ClearAll goes further than clearing class 9, since class 0 has to be emptied too for the
    // object to equal a new one.
    cPlayerSeasonStats all = s;
    all.ClearAll();
    EXPECT_EQ(all, cPlayerSeasonStats());
}

TEST(PlayerSeasonStats, AveragePerformance)
{
    cPlayerSeasonStats s;
    // With neither ratings nor appearances the result is a plain 0, not the outcome of a division
    // by zero.
    EXPECT_EQ(s.GetAveragePerformance({}, kStatsAll), 0.0f);
    s.SetWord(1, 0, 20u << 11); // a rating total without appearances is its own average
    EXPECT_EQ(s.GetAveragePerformance({}, kStatsLeague), 20.0f);
    // Bits 11 and up hold the rating total and bits 26 and up the appearances, so this is 20 / 3.
    s.SetWord(1, 0, 20u << 11 | 3u << 26);
    EXPECT_FLOAT_EQ(s.GetAveragePerformance({}, kStatsLeague), 6.6666667f);
}

// The class of a league or cup comes from its competition definition; in a game whose definitions name
// none of them, the class argument of every query stands and nothing qualifies.
TEST(PlayerSeasonStats, AReferenceWithoutADefinitionKeepsTheClassArgument)
{
    TestGame game;
    const cPlayerSeasonStats s = OneMatchPerClass();
    // League 3 is the large world's only; the sample world has no cup 50.
    const RecordRef league(3, kKindLeague), cup(50, kKindCup), club(3, kKindClub);
    // The club reference is of a kind that is no competition at all, and it falls back to the
    // class argument just as the undefined league and cup do. The 15 is 1 + 2 + 3 + 4 + 5.
    for (const RecordRef& ref : {league, cup, club})
    {
        EXPECT_EQ(s.GetGoals(ref, kStatsAll), 15);
        EXPECT_EQ(s.GetGoals(ref, kStatsLeague), 1);
    }
    cPlayerSeasonStats q;
    q.SetWord(1, 0, 16u << 26);
    q.SetWord(2, 0, 7u << 26);
    EXPECT_FALSE(q.HasQualifyingAppearances(league));
    EXPECT_FALSE(q.HasQualifyingAppearances(cup));
}

TEST(PlayerSeasonStats, ANewClubDropsTheClassesTheClubsDoNotShare)
{
    // Each competition of the club guards certain classes: the league class 1, entry 1 class 2,
    // entry 2 class 3, and entry 3 both 4 and 5. A class is kept only if both clubs agree on its
    // competition.
    cClub a, b;
    a.SetLeagueRef({5, kKindLeague});
    a.SetEntry(1, 40, 0);
    a.SetEntry(2, 30, 0);
    a.SetEntry(3, 31, 0);
    const RecordRef refA(1, kKindClub), refB(2, kKindClub);

    struct Case
    {
        const char* name;
        void (*change)(cClub&);
        // Indexed by class; class 0 is kept in every case because no competition of the clubs is
        // tied to it.
        std::array<bool, 6> kept;
    } cases[] = {
        {"same competitions",
         [](cClub& c) {
             c.SetLeagueRef({5, kKindLeague});
         },
         {1, 1, 1, 1, 1, 1}},
        {"other league", [](cClub&) {}, {1, 0, 1, 1, 1, 1}},
        {"other domestic cup",
         [](cClub& c)
         {
             c.SetLeagueRef({5, kKindLeague});
             c.SetEntry(1, 41, 0);
         },
         {1, 1, 0, 1, 1, 1}},
        {"other league cup",
         [](cClub& c)
         {
             c.SetLeagueRef({5, kKindLeague});
             c.SetEntry(2, 64, 0);
         },
         {1, 1, 1, 0, 1, 1}},
        {"other European",
         [](cClub& c)
         {
             c.SetLeagueRef({5, kKindLeague});
             c.SetEntry(3, 32, 0);
         },
         {1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same club object serves all cases, so it goes back to a common start first. That
        // start has no league, which is why the "other league" case needs no change of its own.
        b.SetLeagueRef({});
        b.SetEntry(1, 40, 0);
        b.SetEntry(2, 30, 0);
        b.SetEntry(3, 31, 0);
        c.change(b);
        cPlayerSeasonStats s = OneMatchPerClass();
        s.ResetForNewClub(&a, &b);
        for (int32_t e = 0; e < 6; ++e)
            EXPECT_EQ(s.GetAppearances({}, e), c.kept[static_cast<size_t>(e)] ? 1 : 0) << "class " << e;
    }
    // No club on either side (a reference naming none): classes 1 to 5 go, class 0 stays.
    for (const auto& [from, to] : {std::pair{RecordRef(), refB}, std::pair{refA, RecordRef(2, kKindLeague)}})
    {
        // This overload takes references instead of clubs. A default reference, or one of the
        // league kind, leaves no pair of clubs to compare, so nothing counts as shared.
        cPlayerSeasonStats s = OneMatchPerClass();
        s.ResetForNewClub(from, to);
        EXPECT_EQ(s.GetAppearances({}, kStatsAll), 0);
        EXPECT_EQ(s.GetAppearances({}, kStatsOther), 1);
    }
}

TEST(PlayerSeasonStats, TheRecordRoundTripsItsSeventyTwoBytes)
{
    cPlayerSeasonStats s;
    // Every word gets its own value, so swapped entries or words would fail the comparison; entry
    // 5, word 2 becomes 0x060C121A.
    for (int32_t e = 0; e < 6; ++e)
        for (int32_t w = 0; w < 3; ++w)
            s.SetWord(e, w, 0x01020304u * static_cast<uint32_t>(e + 1) + static_cast<uint32_t>(w));
    std::array<uint8_t, 80> bytes;
    // The filler marks the borders: 6 entries of 3 words of 4 bytes make 72, so a write at offset
    // 4 may touch bytes 4 to 75 only.
    bytes.fill(0xEE);
    cRecordWriter writer(bytes.data(), bytes.size());
    s.Write(writer, 4);
    EXPECT_EQ(bytes[3], 0xEE);
    EXPECT_EQ(bytes[4], 0x04); // entry 0, word 0, little-endian
    EXPECT_EQ(bytes[76], 0xEE);
    cPlayerSeasonStats back;
    cRecordReader reader(bytes.data(), bytes.size());
    back.Read(reader, 4);
    EXPECT_EQ(back, s);
}

// A match the engine recorded goes into the league entry from the fixture's record and its PLRLIB item.
TEST(PlayerSeasonStats, AnEngineRecordedMatchIsAddedFromTheFixture)
{
    TestGame game;
    cGameCore& core = game.Core();
    const cClub* club = core.clubs.Get(1);
    ASSERT_TRUE(club && club->Personnel().GetSquad().GetLength() >= 2);
    const cPlayer* player = club->Personnel().GetSquad().Get(0).GetPlayer();
    const cPlayer* benched = club->Personnel().GetSquad().Get(1).GetPlayer();
    ASSERT_TRUE(player && benched);
    cCompStage stage;
    stage.SetId(RecordRef(7, kKindCompStage));
    // The stage takes the club's own league as its competition, which is what sends the match to
    // the league class.
    stage.SetDefinition(club->GetLeagueRef());
    cFixture f;
    f.SetStage(&stage);
    f.SetClubs(1, 4);
    cLineupEntry entry;
    entry.player = player->GetRef().index;
    entry.minutes = 90;
    entry.tackles = 4;
    entry.passCompletion = 75;
    // The lineup entry carries only an index; the shot figures sit in the shared item. The 6 and 3
    // come out below as 3 on target and 3 off.
    entry.statsIndex = core.matchStats.Intern(6, 3, 1, 0, 0);
    f.GetMatchRecord().SetLineupEntry(0, 0, entry);
    f.GetMatchRecord().AddGoal(0, entry.player, 20, false);
    f.GetMatchRecord().AddBooking(0, entry.player, 40, 0);

    cPlayerSeasonStats s;
    // Until an attendance is set the match counts as not played, and AddMatch returns 0 although
    // lineup, goal and booking are already there.
    EXPECT_EQ(s.AddMatch(&f, player), 0); // not played yet
    f.GetMatchRecord().SetAttendance(900);
    EXPECT_EQ(s.AddMatch(&f, player), 1);
    EXPECT_EQ(s.AddMatch(&f, benched), 1); // no entry: nothing added
    EXPECT_EQ(s.AddMatch(&f, nullptr), 0);
    const RecordRef none;
    EXPECT_EQ(s.GetAppearances(none, kStatsLeague), 1);
    EXPECT_EQ(s.GetGoals(none, kStatsLeague), 1);
    EXPECT_EQ(s.GetYellowCards(none, kStatsLeague), 1);
    EXPECT_EQ(s.GetRedCards(none, kStatsLeague), 0);
    EXPECT_EQ(s.GetTally(none, kStatsLeague), 4);
    // 75 percent becomes 7, cut and not rounded, as with figures passed in directly.
    EXPECT_EQ(s.GetPerformanceTotal(none, kStatsLeague), 7);
    EXPECT_EQ(s.GetShotsOnTarget(none, kStatsLeague), 3);
    EXPECT_EQ(s.GetShotsOffTarget(none, kStatsLeague), 3);
    // The engine path truncates the rating.
    EXPECT_EQ(s.GetRatingTotal(none, kStatsLeague),
              static_cast<int32_t>(f.GetMatchRecord().GetPlayerRating(core.matchStats, player->GetRef(),
                                                                       player->GetPosition())));
    EXPECT_EQ(s.GetAppearances(none, kStatsDomesticCup), 0);
}
