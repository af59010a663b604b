// The fixture and player-in-match fields over a small game with played fixtures: the record's score line with
// a second leg's aggregate and the shoot-out marker, the shares of an unplayed match, the goal and
// sending-off list windowed by the live match's minute, the figures of a player who stayed on the bench, a
// substitution's minute, and the live engine read while it plays the user's fixture.
#include "ui/screens/fixture_fields.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/people/player.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/field_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Runs the fixture fields of one callback container against a small simulated game and compares
// their text, value, icon and result record with the match records or the live engine. The game is
// built and advanced once for the whole suite, so a test that rewrites a match record keeps a copy
// and puts it back at its end. Call fills one shared request and leaves the callback's return in
// answer, so checks after a call read what that call left behind. Fields that produce lists store
// them in the shared holder, where the row fields pick them up.
constexpr int32_t kFixtureFields = 6;

class FixtureFieldsTest : public testing::Test
{
protected:
    // Days are advanced until 20 fixtures are played, with 150 days as the limit, and the loop
    // also ends when a day can't be advanced. This is done once per suite because the tests need
    // played matches but not a new game each.
    static void SetUpTestSuite()
    {
        game = new TestGame(3);
        // The season's first match days are played.
        for (int32_t day = 0; day < 150 && PlayedFixtures().size() < 20; ++day)
            if (game->AdvanceDays(1) != 1) break;
    }
    static void TearDownTestSuite()
    {
        delete game;
        game = nullptr;
    }
    void SetUp() override
    {
        // Several tests take the first element of the played list, which would be undefined on an
        // empty vector. A fatal failure here keeps the test body from running.
        ASSERT_FALSE(PlayedFixtures().empty()) << "no fixture played in the test game";
        RegisterFields_Fixture(registry);
    }
    // The engine belongs to the shared game, so a match started by one test would still be running
    // in the next. Tests that expect dashes without a live match depend on this reset.
    void TearDown() override { Core().matchEngine.Reset(); }

    static cGameCore& Core() { return game->Core(); }
    // Collects the fixtures afresh on each call, so a list taken earlier does not follow later
    // changes. Fixtures without a stage are left out. The pointers are borrowed: the fixture
    // system's days own the objects.
    static std::vector<cFixture*> Fixtures(bool played)
    {
        std::vector<cFixture*> out;
        for (const auto& day : Core().compSystem.GetFixSystem().GetDays())
            for (const auto& fixture : day->GetFixtures())
                if (fixture->IsPlayed() == played && fixture->GetStage() != nullptr) out.push_back(fixture.get());
        return out;
    }
    static std::vector<cFixture*> PlayedFixtures() { return Fixtures(true); }

    // Starts from a new request each time, so nothing carries over from the field called before.
    // The returned reference is to the shared member, and the next call overwrites it. The input
    // is the record asked about, and the widget may carry a second one.
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input, cUI_Base* widget = nullptr)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.widget = widget;
        request.holder = &holder;
        request.SetText("-");
        const FieldCallback callback = registry.GetCallback(kFixtureFields, field);
        EXPECT_NE(callback, nullptr) << field;
        // A missing callback is reported but not called, and answer becomes -1, so the test can go
        // on to its other checks.
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    // Returns a copy, so the text outlives the next call, while request still holds the value,
    // icon and result of this one.
    std::string Text(int32_t field, const RecordRef& input, cUI_Base* widget = nullptr)
    {
        return Call(field, input, widget).text;
    }
    // A player field asked about the player on an element bound to the fixture.
    cUI_FieldRequest& CallPlayer(int32_t field, const cFixture& fixture, const RecordRef& player)
    {
        // Two records are needed at once: the fixture travels on the element's data handle and the
        // player as the input record.
        element.dataHandle = fixture.GetRef();
        return Call(field, player, &element);
    }
    static std::string Interface(int32_t id) { return GetInterfaceText(id); }

    static TestGame* game;
    cUI_CallbackRegistry registry;
    // Outlives the single calls of a test: field 456 puts its event list here and field 416 its
    // squad list, and the row fields read from it.
    cUI_ListBinding holder;
    cUI_Text element;
    cUI_FieldRequest request;
    int32_t answer = -1;
};
TestGame* FixtureFieldsTest::game = nullptr;

TEST_F(FixtureFieldsTest, APlayedMatchShowsItsClubsScoreAndFigures)
{
    for (cFixture* fixture : PlayedFixtures())
    {
        const RecordRef ref = fixture->GetRef();
        const cMatchRecord& record = fixture->GetMatchRecord();
        const int32_t h = record.GetScore(0), a = record.GetScore(1);
        EXPECT_EQ(Text(273, ref), fixture->GetHomeClub()->GetName());
        EXPECT_EQ(request.resultRef, fixture->GetHomeClubRef());
        EXPECT_EQ(request.texturePage, 5);
        EXPECT_EQ(Text(274, ref), fixture->GetAwayClub()->GetName());
        EXPECT_EQ(Call(275, ref).value, h);
        EXPECT_EQ(Call(276, ref).value, a);
        // A match decided by a shoot-out has a marker in its score line, so the plain line
        // expected below would not match. The second-leg test covers the marker.
        if (record.GetShootout()) continue;
        EXPECT_EQ(Text(423, ref), std::to_string(h) + " " + Interface(324) + " " + std::to_string(a));
        EXPECT_EQ(request.value, h + a);
        // Shares of one statistic add up to at most 100; the passing bar's away part is the rest.
        const int32_t shots = Call(290, ref).value + Call(291, ref).value;
        // Each side's share can lose a fraction: one shot against two may show as 33 and 66, which
        // is 99. When neither side had a shot both shares are 0.
        EXPECT_TRUE(shots == 0 || (shots >= 98 && shots <= 100)) << shots;
        EXPECT_EQ(Call(304, ref).value + Call(305, ref).value, 100);
        EXPECT_EQ(Call(286, ref).value, 50);
        EXPECT_EQ(Call(666, ref).value, record.GetSideStat(Core().matchStats, 0, 3, 0));
        EXPECT_EQ(Call(285, ref).value, static_cast<int32_t>(record.GetAttendance()));
    }
}

TEST_F(FixtureFieldsTest, AnUnplayedMatchShowsNoGoalsAndTheEmptyShares)
{
    const std::vector<cFixture*> unplayed = Fixtures(false);
    ASSERT_FALSE(unplayed.empty());
    const RecordRef ref = unplayed.front()->GetRef();
    EXPECT_EQ(Call(275, ref).value, 0);
    EXPECT_STREQ(request.text, "0");
    // Most shares are 0 when nothing was counted, but 305 and 307 are what their partners 304 and
    // 306 leave over, hence 100. The pair 286 and 287 falls back to an even 50.
    struct Case
    {
        int32_t field, value;
    } cases[] = {{288, 0}, {289, 0}, {290, 0}, {291, 0}, {292, 0}, {293, 0}, {294, 0}, {295, 0}, {296, 0},
                 {297, 0}, {300, 0}, {301, 0}, {302, 0}, {303, 0}, {304, 0}, {305, 100}, {306, 0}, {307, 100},
                 {286, 50}, {287, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.field, ref).value, c.value) << c.field;
    // The score line keeps the placeholder dash yet the callback answers 1, while the single goal
    // field 275 writes "0". An answer of 0 is kept for an input that is no fixture, such as the
    // club below.
    EXPECT_EQ(Text(423, ref), "-");
    EXPECT_EQ(answer, 1);
    // No fixture: nothing filled.
    EXPECT_EQ(Call(275, RecordRef(3, kKindClub)).value, 0);
    EXPECT_EQ(answer, 0);
}

TEST_F(FixtureFieldsTest, KickOffTimeIsWrittenUnpadded)
{
    cFixture* fixture = Fixtures(false).front();
    fixture->SetKickOff(15, 0);
    // The minute gets no leading zero, so 15 hours and 0 minutes reads "15:0". The value is the
    // time in minutes: 15 * 60 = 900.
    EXPECT_EQ(Text(277, fixture->GetRef()), "15:0");
    EXPECT_EQ(request.value, 900);
}

TEST_F(FixtureFieldsTest, ASecondLegAddsTheFirstLegAndTheShootOutMarksItsWinner)
{
    // Two fixtures of the same clubs made the legs of a cup tie of their own.
    cFixture* first = PlayedFixtures().front();
    cFixture* second = Fixtures(false).back();
    // A local stage, so both fixtures must be given their own stages back before this test
    // returns, or they would point at a destroyed object.
    cCompStage tie;
    ASSERT_TRUE(tie.SetRules(5u << 21, 2u << 4) || tie.GetPlayAmount() == 2);
    cCompStage* const stages[2] = {first->GetStage(), second->GetStage()};
    const uint32_t clubs[2] = {second->GetHomeIndex(), second->GetAwayIndex()};
    const cMatchRecord kept = second->GetMatchRecord();
    first->SetStage(&tie);
    second->SetStage(&tie);
    // The legs must have their sides swapped: the first leg's away club is at home here. The
    // assertions below confirm that the fixture now counts as two-legged and finds its first leg.
    second->SetClubs(first->GetAwayIndex(), first->GetHomeIndex());
    second->SetLeg(1);
    ASSERT_TRUE(second->IsTwoLegged());
    ASSERT_EQ(second->GetFirstLeg(), first);

    // The second leg's home club was away in the first leg.
    const int32_t firstHome = first->GetMatchRecord().GetScore(1), firstAway = first->GetMatchRecord().GetScore(0);
    cMatchRecord& record = second->GetMatchRecord();
    record.Clear();
    // The goals go to side 0 of the second leg, so the scorer comes from side 1 of the first leg,
    // where that club played.
    const uint32_t scorer = first->GetMatchRecord().GetLineupEntry(1, 0).player;
    record.AddGoal(0, scorer, 10, false);
    record.AddGoal(0, scorer, 70, false);
    record.SetAttendance(1000);

    const RecordRef ref = second->GetRef();
    // Suppose the first leg ended 1-3. The home club then brings 3 goals, giving "(3) 2" and the
    // value 5. The away club shows "0 (1)", and the full line has the value 3 + 1 + 2 = 6.
    EXPECT_EQ(Text(275, ref), "(" + std::to_string(firstHome) + ") 2");
    EXPECT_EQ(request.value, firstHome + 2);
    EXPECT_EQ(Text(276, ref), "0 (" + std::to_string(firstAway) + ")");
    const std::string home = "(" + std::to_string(firstHome) + ") 2", away = "0 (" + std::to_string(firstAway) + ")";
    EXPECT_EQ(Text(423, ref), home + " " + Interface(324) + " " + away);
    EXPECT_EQ(request.value, firstHome + firstAway + 2);

    record.SetShootout(true);
    const std::string line = Text(423, ref);
    // The marker stands on the winner's outer side: in front of the line for the home club, behind
    // it for the away club. The expected side is taken from GetWinner, because the first leg's
    // score differs with the simulated season.
    if (second->GetWinner() == second->GetHomeClubRef())
        EXPECT_EQ(line, Interface(328) + home + " " + Interface(324) + " " + away);
    else
        EXPECT_EQ(line, home + " " + Interface(324) + " " + away + Interface(328));

    record = kept;
    second->SetLeg(0);
    second->SetClubs(clubs[0], clubs[1]);
    first->SetStage(stages[0]);
    second->SetStage(stages[1]);
}

// The user's next fixture started in the engine (kicked off), or null.
cFixture* StartUserMatch(cGameCore& core, TestGame& game, const std::vector<cFixture*>& unplayed)
{
    for (cFixture* fixture : unplayed)
    {
        const RecordRef club = core.users.GetCurrentClubRef();
        // A user who already has a club, perhaps from an earlier test, needs a fixture of that
        // club. A user without one joins the fixture's home club, and a non-zero answer moves on
        // to the next fixture.
        if (club.IsOfKind(kKindClub) ? !fixture->HasClub(club.index)
                                     : game.JoinAsManager(static_cast<int32_t>(fixture->GetHomeIndex())) != 0)
            continue;
        if (core.matchEngine.StartMatch(fixture) && core.matchEngine.KickOff(256.0f) == 1) return fixture;
        // A match that won't start or kick off is cleared away and the search ends, so a caller
        // sees either a running match or null.
        core.matchEngine.Reset();
        return nullptr;
    }
    return nullptr;
}

TEST_F(FixtureFieldsTest, OtherMatchesOfTheDayUnfoldAtTheLiveMatchsMinute)
{
    cFixture* other = PlayedFixtures().front();
    cMatchRecord& record = other->GetMatchRecord();
    const cMatchRecord kept = record;
    record.Clear();
    // Read from the saved copy, since the record itself has just been cleared.
    const uint32_t player = kept.GetLineupEntry(0, 1).player;
    // The minutes are added out of order on purpose: the list is expected sorted, with the
    // sending-off at 20 between the goals at 10 and 29. The goal at 29 is the one with the special
    // flag.
    for (uint32_t minute : {50u, 10u, 29u})
        record.AddGoal(0, player, minute, minute == 29);
    record.AddBooking(0, player, 20, 1);
    record.AddBooking(0, player, 5, 0); // a caution is no entry
    record.SetAttendance(500);
    const RecordRef ref = other->GetRef();

    // Without a match the whole list shows; the goals so far show nothing (the engine has no minute).
    EXPECT_EQ(Call(456, ref).value, 0);
    ASSERT_NE(holder.GetKind5List(), nullptr);
    // Three goals and one sending-off make four entries; the caution is not counted.
    EXPECT_EQ(holder.GetKind5List()->GetLength(), 4);
    EXPECT_EQ(Call(453, ref).value, 0);
    EXPECT_EQ(answer, 0);

    cFixture* own = StartUserMatch(Core(), *game, Fixtures(false));
    ASSERT_NE(own, nullptr);
    // The clock runs in ticks, so the minute is multiplied up. At minute 30 the list, filled anew
    // by the next call, drops the goal at 50 and keeps three entries.
    Core().matchEngine.SetClock(30.0f * cMatchEngine::kTicksPerMinute);
    ASSERT_EQ(Core().matchEngine.GetMatchMinute(), 30);
    Call(456, ref);
    const EventEntryList& list = *holder.GetKind5List();
    ASSERT_EQ(list.GetLength(), 3);
    // An entry packs the minute into the seven bits from bit 16, with flags above it: bit 24 for
    // the special goal and bit 25 for the sending-off.
    EXPECT_EQ(list.Get(0) >> 16 & 0x7F, 10u);
    EXPECT_EQ(list.Get(1) >> 16 & 0x7F, 20u);
    EXPECT_NE(list.Get(1) & 1u << 25, 0u) << "the sending-off entry";
    EXPECT_EQ(list.Get(2) >> 16 & 0x7F, 29u);
    EXPECT_NE(list.Get(2) & 1u << 24, 0u) << "the special goal";
    // Rows: the minute, the sending-off's value and icon.
    struct RowCase
    {
        int32_t row, field;
        std::string text;
        int32_t value;
    };
    // The sending-off row has the value 100 in both fields and the goals have 0. The special
    // goal's minute has the marker text in front of it.
    const RowCase rows[] = {{0, 458, "10", 0},
                            {1, 458, "20", 100},
                            {2, 458, " " + Interface(328) + " 29", 0},
                            {1, 460, Interface(335), 100},
                            {0, 460, Interface(279), 0}};
    for (const RowCase& c : rows)
    {
        request = cUI_FieldRequest();
        request.holder = &holder;
        // A row field gets no fixture here: it finds its entry by row number in the list that
        // field 456 left in the holder, so that call has to come first.
        request.optionIndex = c.row;
        request.SetText("-");
        registry.GetCallback(kFixtureFields, c.field)(request);
        EXPECT_EQ(std::string(request.text), c.text) << c.field << " row " << c.row;
        EXPECT_EQ(request.value, c.value) << c.field << " row " << c.row;
    }
    // Goals so far: those before minute 30 (10 and 29).
    EXPECT_EQ(Call(453, ref).value, 2);
    EXPECT_EQ(Text(455, ref), "2 - 0");
    // The live fixture reads the engine.
    EXPECT_EQ(Call(275, own->GetRef()).value, Core().matchEngine.GetTeam(0).CountGoals());
    record = kept;
}

TEST_F(FixtureFieldsTest, TacticFieldsNeedAMatchInTheEngine)
{
    // The input is empty because these fields take their match from the engine. Without one the
    // dash stays, though the callback still answers 1.
    EXPECT_EQ(Text(280, RecordRef()), "-");
    EXPECT_EQ(answer, 1);
    cFixture* own = StartUserMatch(Core(), *game, Fixtures(false));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(Text(280, RecordRef()), "-");
    EXPECT_NE(Text(283, RecordRef()), "-");
    EXPECT_TRUE(request.resultRef.IsOfKind(kKindTactic));
}

TEST_F(FixtureFieldsTest, APlayerOnTheBenchShowsDashesAndBlankIcons)
{
    for (cFixture* fixture : PlayedFixtures())
    {
        const cMatchRecord& record = fixture->GetMatchRecord();
        for (int32_t i = 0; i < cMatchRecord::kLineupSize; ++i)
        {
            const cLineupEntry entry = record.GetLineupEntry(0, i);
            if (entry.player == 0) continue;
            const RecordRef player = entry.GetPlayer();
            // Zero minutes marks a player who never came on. Those who played must have a rating
            // from 4 to 10 and are passed over.
            if (entry.minutes != 0)
            {
                const int32_t rating = CallPlayer(311, *fixture, player).value;
                EXPECT_GE(rating, 4);
                EXPECT_LE(rating, 10);
                continue;
            }
            for (int32_t field : {311, 312, 313, 318, 320})
            {
                EXPECT_EQ(std::string(CallPlayer(field, *fixture, player).text), "-") << field;
                EXPECT_EQ(request.value, 0);
                EXPECT_EQ(answer, 1);
            }
            for (int32_t field : {447, 448, 451})
            {
                CallPlayer(field, *fixture, player);
                // The blank icon is a cell of texture page 2 starting at 0.96875, which is 31/32
                // of the width.
                EXPECT_EQ(request.texturePage, 2);
                EXPECT_EQ(request.uv[0], 0.96875f) << field;
            }
            // One unused substitute is enough for this test. If no played match has one, it is
            // reported as skipped instead of passing unchecked.
            return;
        }
    }
    GTEST_SKIP() << "no played match with an unused substitute";
}

TEST_F(FixtureFieldsTest, ASubstitutionShowsTheMinuteAfterItsOwnAndTheOtherPlayer)
{
    cFixture* fixture = PlayedFixtures().front();
    cMatchRecord& record = fixture->GetMatchRecord();
    const cMatchRecord kept = record;
    const RecordRef off = record.GetLineupEntry(0, 2).GetPlayer(), on = record.GetLineupEntry(0, 15).GetPlayer();
    // A lineup slot can be empty, so both places must hold players before their names are used.
    ASSERT_TRUE(off.IsPlayer() && on.IsPlayer());
    cMatchRecord fresh;
    fresh.Clear();
    // The lineup is copied so that both players still belong to the match, while the other events
    // stay out and the substitution added next is the one to be found.
    for (int32_t i = 0; i < cMatchRecord::kLineupSize; ++i)
        fresh.SetLineupEntry(0, i, record.GetLineupEntry(0, i));
    fresh.AddSubstitution(0, on.index, off.index, 59);
    fresh.SetAttendance(100);
    record = fresh;
    // The record stores minute 59 and the text shows 60, but the value stays 59. The text and the
    // result record name the player who came on.
    EXPECT_EQ(std::string(CallPlayer(322, *fixture, off).text), "60, " + on.GetPlayer()->FormatShortName());
    EXPECT_EQ(request.resultRef, on);
    EXPECT_EQ(request.value, 59);
    CallPlayer(450, *fixture, off);
    EXPECT_EQ(std::string(request.text), Interface(276));
    EXPECT_EQ(request.uv[0], 0.3203125f);
    // Without a widget the icon of an injury is still the blank cell.
    request = cUI_FieldRequest();
    request.inputRef = off;
    EXPECT_EQ(registry.GetCallback(kFixtureFields, 449)(request), 0);
    EXPECT_EQ(request.texturePage, 2);
    EXPECT_EQ(request.uv[0], 0.96875f);
    record = kept;
}

TEST_F(FixtureFieldsTest, TheLiveEngineIsReadWhileItPlaysTheFixture)
{
    cFixture* own = StartUserMatch(Core(), *game, Fixtures(false));
    ASSERT_NE(own, nullptr);
    cMatchEngine& engine = Core().matchEngine;
    const RecordRef keeper = engine.GetTeam(0).Player(0).GetPerson();
    // No goal yet: the number keeps "-", the icon shows 0 and the blank cell.
    EXPECT_EQ(std::string(CallPlayer(312, *own, keeper).text), "-");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(std::string(CallPlayer(451, *own, keeper).text), "0");
    EXPECT_EQ(request.uv[0], 0.96875f);
    // A person the engine does not hold.
    EXPECT_EQ(CallPlayer(313, *own, RecordRef(1, kKindPlayer)).value, 0);
    // The squads: eleven on the pitch first.
    Call(416, own->GetRef());
    // Field 416 leaves its list in the holder, not in the request, so the holder is what gets
    // checked.
    ASSERT_NE(holder.GetRefList(), nullptr);
    EXPECT_GE(holder.GetRefList()->GetLength(), 11);
    EXPECT_EQ(holder.GetRefList()->Get(0), keeper);
    // Possession shares of the live match add up to 100.
    for (int32_t frame = 0; frame < 50; ++frame)
        engine.Advance(256.0f);
    const int32_t home = Call(286, own->GetRef()).value;
    // If the home share is still 0 after these frames, the away share is expected to be 0 as well
    // and not 100.
    EXPECT_EQ(home + Call(287, own->GetRef()).value, home == 0 ? 0 : 100);
}

} // namespace
