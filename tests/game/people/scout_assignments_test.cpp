/*
 * Checks a scout assignment: its saved record, the references it derives from its target, and the
 * picture names and description shown for it. The kind decides how the target is read. Resolving
 * fills the criteria from the target upwards, and building from criteria goes the other way and
 * works out the kind again. The tests run in the world of the shared fixture, which supplies the
 * clubs, countries and the helpers that add players and make assignments.
 */
#include "game/people/scout_assignments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/save_record.h"
#include "scout_fixture.h"

namespace
{
using ScoutTaskTest = ScoutWorldTest;

// Writes an assignment, checks single fields at their byte offsets, then reads it into a fresh
// object. The study list holds one player before saving and must be empty after loading.
TEST_F(ScoutTaskTest, RecordRoundTripsAllButTheStudyList)
{
    cScoutTask task;
    task.SetProgress(77);
    task.completed = 12;
    task.daysRun = 40;
    task.kind = cScoutTask::kCompetition;
    task.country = awayCountry;
    task.competition = cScoutTask::kOtherCompetitions;
    task.club = RecordRef(3, kKindClub);
    task.player = RecordRef(10, kKindPlayer);
    task.ageBand = cScoutTask::kAge26To30;
    task.carried = 0xDEADBEEF;
    task.valueBand = 29;
    task.nationality = homeCountry;
    task.position = 9;
    task.ownRef = RecordRef(4, kKindScoutAssignment);
    task.criteria.club = RecordRef(3, kKindClub);
    task.criteria.position = 9;
    task.criteria.clubOption = ScoutCriteria::kValid;
    task.criteria.international = 1;
    task.criteria.positionOption = 3;
    task.criteria.nationalityOption = 6;
    task.GrowStudyRoom(3);
    task.PutInStudy(RecordRef(10, kKindPlayer));

    // Filled with 0xEE so that the zero read from the padding byte must have been written by
    // WriteRecord.
    std::vector<uint8_t> record(cScoutTask::kRecordSize, 0xEE);
    ASSERT_EQ(task.WriteRecord(record.data(), record.size()), 0);
    // The offsets are checked apart from the round trip, because a field misplaced alike in
    // writing and reading would still come back correct.
    cRecordReader reader(record.data(), record.size());
    EXPECT_EQ(reader.U8(1), 0); // padding zeroed
    EXPECT_EQ(reader.U32(12), 3u);
    EXPECT_EQ(reader.U16(50), 4);
    EXPECT_EQ(reader.U16(52), kKindScoutAssignment);
    // The criteria start at byte 56 and the offsets after it count from there: the club option,
    // for example, lies at 56 + 36 + 8 = 100.
    EXPECT_EQ(reader.U32(56 + 4), RecordRef(3, kKindClub).ToWord());
    EXPECT_EQ(reader.S32(56 + 36 + 8), ScoutCriteria::kValid);
    EXPECT_EQ(reader.S32(56 + 20), 9);
    EXPECT_EQ(reader.S32(56 + 28), 1);
    EXPECT_EQ(reader.S32(56 + 52), 3);
    EXPECT_EQ(reader.S32(56 + 64), 6);

    cScoutTask loaded;
    ASSERT_EQ(loaded.ReadRecord(record.data(), record.size()), 0);
    EXPECT_EQ(loaded.progress, 77);
    EXPECT_EQ(loaded.completed, 12u);
    EXPECT_EQ(loaded.daysRun, 40u);
    EXPECT_EQ(loaded.kind, cScoutTask::kCompetition);
    EXPECT_EQ(loaded.competition, cScoutTask::kOtherCompetitions);
    EXPECT_EQ(loaded.carried, 0xDEADBEEFu);
    EXPECT_EQ(loaded.valueBand, 29);
    EXPECT_EQ(loaded.nationality, homeCountry);
    EXPECT_EQ(loaded.position, 9);
    EXPECT_EQ(loaded.ownRef, task.ownRef);
    EXPECT_EQ(loaded.criteria.club, task.criteria.club);
    EXPECT_EQ(loaded.criteria.clubOption, ScoutCriteria::kValid);
    EXPECT_EQ(loaded.criteria.international, 1);
    EXPECT_EQ(loaded.criteria.positionOption, 3);
    EXPECT_EQ(loaded.criteria.nationalityOption, 6);
    EXPECT_EQ(loaded.GetStudyCount(), 0);

    // Byte 0 is the progress. A stored 250 must load as 100, so reading limits the value instead
    // of taking it over.
    cRecordWriter(record.data(), record.size()).U8(0, 250);
    ASSERT_EQ(loaded.ReadRecord(record.data(), record.size()), 0);
    EXPECT_EQ(loaded.progress, 100);
    // Zero means success. A record one byte short is refused with 4, as is a null buffer when
    // writing.
    EXPECT_EQ(loaded.ReadRecord(record.data(), record.size() - 1), 4);
    EXPECT_EQ(task.WriteRecord(nullptr, record.size()), 4);
}

// A player leads to his club, the club to its league and the league to its country. The chain
// stops at the first missing link: player 11 has no club, so only the player is set.
TEST_F(ScoutTaskTest, TargetChainFollowsTheKind)
{
    AddPlayer(10, awayClub);
    AddPlayer(11, RecordRef());
    const RecordRef awayLeague = awayClub.GetClub()->GetLeagueRef();
    const RecordRef none;
    struct Case
    {
        int32_t kind;
        RecordRef target;
        RecordRef player, club, competition, country;
        // Expected in criteria.international after resolving, and in carried after building back.
        int32_t flags;
    };
    const Case cases[] = {
        {1, RecordRef(10, kKindPlayer), RecordRef(10, kKindPlayer), awayClub, awayLeague, awayCountry, 0},
        {1, RecordRef(11, kKindPlayer), RecordRef(11, kKindPlayer), none, none, none, 0},
        {2, awayClub, none, awayClub, awayLeague, awayCountry, 0},
        // No competition definition is loaded yet, so a league names no country.
        {3, RecordRef(5, kKindLeague), none, none, RecordRef(5, kKindLeague), none, 0},
        {3, RecordRef(5, kKindCup), none, none, RecordRef(5, kKindCup), none, 0},
        {4, homeCountry, none, none, none, homeCountry, 0},
        {5, none, none, none, none, none, 1},
    };
    for (const Case& c : cases)
    {
        cScoutTask task = Task(c.kind, c.target);
        task.criteria.ageBand = 4; // cleared by the resolve
        task.ResolveTargetRefs();
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(task.criteria.player, c.player);
        EXPECT_EQ(task.criteria.club, c.club);
        EXPECT_EQ(task.criteria.league, c.competition);
        EXPECT_EQ(task.criteria.country, c.country);
        EXPECT_EQ(task.criteria.international, c.flags);
        EXPECT_EQ(task.criteria.ageBand, 0);
        // A reference that is set has its option at 777, one that is not set has 0.
        EXPECT_EQ(task.criteria.playerOption, c.player.IsSet() ? 777 : 0);
        EXPECT_EQ(task.criteria.clubOption, c.club.IsSet() ? 777 : 0);
        EXPECT_EQ(task.criteria.leagueOption, c.competition.IsSet() ? 777 : 0);
        EXPECT_EQ(task.criteria.countryOption, c.country.IsSet() ? 777 : 0);

        // Built back from its criteria an assignment gets the kind of its most precise reference.
        cScoutTask rebuilt;
        // Only the criteria are copied, so the kind has to come from them. Player 10 also sets
        // club, league and country, yet must give 1, because the player is looked at first.
        rebuilt.criteria = task.criteria;
        rebuilt.BuildFromCriteria();
        EXPECT_EQ(rebuilt.kind, c.player.IsSet()        ? 1
                                : c.club.IsSet()        ? 2
                                : c.competition.IsSet() ? 3
                                : c.country.IsSet()     ? 4
                                                        : 5);
        EXPECT_EQ(rebuilt.carried, c.flags);
    }
}

TEST_F(ScoutTaskTest, PictureNames)
{
    AddPlayer(10, awayClub);
    AddPlayer(11, RecordRef());
    // The cases keep only the character pointer, so this string has to outlive them.
    const std::string atClub = "prgb" + std::to_string(awayClub.index);
    struct Case
    {
        cScoutTask::Kind kind;
        RecordRef target;
        RecordRef country;
        const char* icon;
        const char* progress;
    };
    // A player's progress picture is that of his club, or "prgbgen" without one. Country numbers
    // are padded to three digits, 7 giving "007", while club numbers are not. For other
    // competitions the country chooses the name: 76 gives "scoth", 1 gives "eoth".
    const Case cases[] = {
        {cScoutTask::kPlayer, RecordRef(10, kKindPlayer), {}, "sc_play", atClub.c_str()},
        {cScoutTask::kPlayer, RecordRef(11, kKindPlayer), {}, "sc_play", "prgbgen"},
        {cScoutTask::kClub, RecordRef(42, kKindClub), {}, "sc_b42", "prgb42"},
        // Without competition definitions a league has no code of its own.
        {cScoutTask::kCompetition, RecordRef(8, kKindLeague), {}, "sc_eoth", "prg_eoth"},
        {cScoutTask::kCompetition, cScoutTask::kOtherCompetitions, RecordRef(76, kKindCountry), "sc_scoth",
         "prg_scoth"},
        {cScoutTask::kCompetition, cScoutTask::kOtherCompetitions, RecordRef(1, kKindCountry), "sc_eoth",
         "prg_eoth"},
        {cScoutTask::kCountry, RecordRef(7, kKindCountry), {}, "SC_007", "prg_007"},
        {cScoutTask::kInternational, {}, {}, "SC_INT", "prg_INT"},
        {cScoutTask::kFree, {}, {}, "TEXTURES\\ZTEMP039", "TEXTURES\\ZTEMP039"},
    };
    for (const Case& c : cases)
    {
        cScoutTask task = Task(c.kind, c.target);
        // Set after Task() so that it replaces the country chosen there; cases without one keep
        // what Task() gave.
        if (c.country.IsSet()) task.country = c.country;
        char icon[32] = {};
        char progress[32] = {};
        task.GetIconName(icon, sizeof icon);
        task.GetProgressIconName(progress, sizeof progress);
        EXPECT_STREQ(icon, c.icon);
        EXPECT_STREQ(progress, c.progress);
    }
}

TEST_F(ScoutTaskTest, DescriptionNeedsAFoundTarget)
{
    char text[64] = "untouched";
    // No player 99 was added, so the target cannot be found and the buffer must keep its old text.
    cScoutTask missing = Task(cScoutTask::kPlayer, RecordRef(99, kKindPlayer));
    missing.FormatDescription(text, sizeof text);
    EXPECT_STREQ(text, "untouched");

    cScoutTask abroad = Task(cScoutTask::kInternational);
    abroad.FormatDescription(text, sizeof text);
    EXPECT_STREQ(text, GetInterfaceText(480));

    // A league is named by its competition definition.
    const RecordRef leagueRef(1, kKindLeague);
    const cPnPComp* league = Core().compDefinitions.Find(leagueRef);
    // Stops the test here if the league is missing, before its name is read through the pointer.
    ASSERT_NE(league, nullptr);
    cScoutTask onLeague = Task(cScoutTask::kCompetition, leagueRef);
    onLeague.FormatDescription(text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(leagueRef.GetKindName()) + ": " + league->GetName());

    // Needs no target: the line is built from the index of the assignment's own reference, 3 here,
    // and interface text 154.
    cScoutTask free;
    free.ownRef = RecordRef(3, kKindScoutAssignment);
    free.FormatDescription(text, sizeof text);
    EXPECT_EQ(std::string(text), std::string("TASK [3] --> ") + GetInterfaceText(154));
    free.FormatDescription(nullptr, 10); // no buffer, nothing happens
}
} // namespace
