/*
 * Checks a scout's working day, his player filters, his assignment slots and research list, and
 * his save record. The day tests run in the fixture's small world: they add players, hand the
 * scout assignments, run a day and read back the slots, the players and the inbox. Three tests use
 * an unchanged game instead, because they depend on the skills, squads and money that its content
 * supplies. The save tests fill scouts with known values, send them through a save file or a raw
 * record, and look at what comes back or is refused.
 */
#include "game/people/scout.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/people/person_skills.h"
#include "game/people/scouts_table.h"
#include "game/world/currency.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"
#include "scout_fixture.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"

namespace
{
using ScoutDayTest = ScoutWorldTest;

// --- A scout's day

TEST_F(ScoutDayTest, NoWorkChangesNothing)
{
    AddPlayer(10, homeClub).Fields().flags |= cPlayer::kFlagKnown; // unreported, yet no report without work

    // The day is also the start of a week, so neither the daily nor the weekly part may do
    // anything for a scout without assignments.
    EXPECT_EQ(scout.DoDailyScouting(Today(true)), 0);
    EXPECT_EQ(scout.GetDaysWorked(), 0u);
    EXPECT_TRUE(world.Messages().empty());
    EXPECT_EQ(world.players[10]->Fields().knowledge, 0.0f);
}

// Both ways of aiming at the own club are covered: the club itself and one of its players. The
// assignments stay in their slots and their days go on counting, so 5 days give daysRun 5 with
// progress still 0.
TEST_F(ScoutDayTest, OwnClubTargetsNeverProgress)
{
    cPlayer& ours = AddPlayer(10, ownClub);
    scout.AddTask(Task(cScoutTask::kClub, ownClub));
    scout.AddTask(Task(cScoutTask::kPlayer, ours.GetRef()));
    // The assertion sits inside the loop so that the test ends at the first day that returns an
    // error.
    for (int day = 0; day < 5; ++day)
        ASSERT_EQ(scout.DoDailyScouting(Today()), 0);
    EXPECT_EQ(scout.GetTask(0)->progress, 0);
    EXPECT_EQ(scout.GetTask(1)->progress, 0);
    EXPECT_TRUE(scout.GetTask(0)->IsInUse());
    EXPECT_TRUE(scout.GetTask(1)->IsInUse());
    EXPECT_EQ(ours.Fields().knowledge, 0.0f);
    EXPECT_TRUE(world.Messages().empty());
    EXPECT_EQ(scout.GetTask(0)->daysRun, 5u);
}

TEST_F(ScoutDayTest, FullyKnownClubFinishesOnTheFirstDay)
{
    for (uint16_t i = 10; i < 13; ++i)
        AddPlayer(i, homeClub);
    // Knowledge is set in a second pass because the scale follows the number of players. Had each
    // player been given Scale() as he was added, the first would hold the scale of a smaller table
    // and might not count as fully known.
    for (uint16_t i = 10; i < 13; ++i)
        world.players[i]->Fields().knowledge = Scale();
    scout.AddTask(Task(cScoutTask::kClub, homeClub));

    ASSERT_EQ(scout.DoDailyScouting(Today()), 0);
    const std::vector<ScoutPost> posts = world.Messages();
    // Exactly one message is expected, and the slot is free afterwards: the assignment ends on the
    // day that finds nothing left to learn.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].type, 2000); // no player completed on it
    EXPECT_EQ(posts[0].about, scout.GetRef());
    EXPECT_EQ(posts[0].subject, homeClub);
    EXPECT_FALSE(scout.GetTask(0)->IsInUse());
}

TEST_F(ScoutDayTest, UnreportedPlayersAreWarnedOfAtOneHundred)
{
    // Without an assignment the scout does no work and so posts no warning. This one keeps him
    // busy without finishing or adding to anyone's knowledge, which leaves the flagged players as
    // the only thing that changes.
    scout.AddTask(Task(cScoutTask::kClub, ownClub)); // work that never progresses
    // Indices 10 to 108 make 99 players, one short of the warning; index 109 below is the
    // hundredth.
    for (uint16_t i = 10; i < 109; ++i)
        AddPlayer(i, awayClub).Fields().flags |= cPlayer::kFlagKnown;
    ASSERT_EQ(scout.DoDailyScouting(Today()), 0);
    EXPECT_EQ(world.CountMessages(kMsgScoutUnreported), 0); // 99

    AddPlayer(109, awayClub).Fields().flags |= cPlayer::kFlagKnown;
    ASSERT_EQ(scout.DoDailyScouting(Today()), 0);
    ASSERT_EQ(world.CountMessages(kMsgScoutUnreported), 1);
    EXPECT_EQ(world.Messages().back().about, scout.GetRef());
    EXPECT_EQ(world.Messages().back().amount, 100);

    // Once the user has seen them there is nothing to warn of.
    MarkFlaggedPlayersSeen();
    // The count covers the whole inbox, so 1 here is still the earlier warning, and even the start
    // of a week has added no second one.
    ASSERT_EQ(scout.DoDailyScouting(Today(true)), 0);
    EXPECT_EQ(world.CountMessages(kMsgScoutUnreported), 1);
}

// DailyUpdate is the outer call that asks whether the club is human managed before a day counts as
// worked. At other clubs it still returns 0, so only the days worked tell the two cases apart.
TEST_F(ScoutDayTest, DailyUpdateWorksOnlyAtAHumanManagersClub)
{
    cPlayer& target = AddPlayer(10, awayClub);
    scout.AddTask(Task(cScoutTask::kPlayer, target.GetRef()));
    ownClub.GetClub()->SetHumanManaged(false);
    EXPECT_EQ(scout.DailyUpdate(Today(), 0), 0);
    EXPECT_EQ(scout.GetDaysWorked(), 0u);
    ownClub.GetClub()->SetHumanManaged(true);
    EXPECT_EQ(scout.DailyUpdate(Today(), 0), 0);
    EXPECT_EQ(scout.GetDaysWorked(), 1u);
}

// --- Filters and coverage

TEST_F(ScoutDayTest, AgeBandsOverlapAtTheirEnds)
{
    // Each age is listed with the bands that must accept it. Ages 16 and 30 lie in two bands, 2
    // and 3 or 5 and 6, while 20 and 21 fall cleanly into 3 and 4, and 35 and 36 into 6 and 7.
    struct Case
    {
        int32_t age;
        std::vector<int32_t> bands; // the bands 2..7 it passes
    };
    const Case cases[] = {{16, {2, 3}}, {20, {3}}, {21, {4}}, {30, {5, 6}}, {35, {6}}, {36, {7}}, {15, {2}}};
    for (const Case& c : cases)
    {
        // The age is part of the index, so the cases get the places 115 to 136 without a clash;
        // the fixture expects every place it fills to be free.
        cPlayer& player = AddPlayer(static_cast<uint16_t>(100 + c.age), awayClub, c.age);
        for (int32_t band = 1; band <= 7; ++band)
        {
            // The other filters keep their defaults, so the age band alone decides. Band 1 accepts
            // every age and is therefore left out of the lists.
            cScoutTask task;
            task.ageBand = band;
            const bool expected =
                band == 1 || std::find(c.bands.begin(), c.bands.end(), band) != c.bands.end();
            EXPECT_EQ(PlayerMatchesTask(&task, player), expected) << "age " << c.age << " band " << band;
        }
    }
}

TEST_F(ScoutDayTest, FilterOnValueNationalityAndPosition)
{
    cPlayer& player = AddPlayer(10, awayClub, 24, 7);
    // His scouted range of 600,000 to 900,000 is what the value filter sees for a player of
    // another club; band 26 takes it and band 25 does not.
    player.Fields().scoutedLow = 600000;
    player.Fields().scoutedHigh = 900000;
    cScoutTask task;
    task.valueBand = 26;
    EXPECT_TRUE(PlayerMatchesTask(&task, player));
    task.valueBand = 25;
    EXPECT_FALSE(PlayerMatchesTask(&task, player));

    // A fresh assignment, since the failing value band 25 would otherwise hide the result of the
    // filters below.
    cScoutTask other;
    // The fixture gives its players the home nationality whatever their club, so this one fails on
    // the country he plays in and passes on the one he comes from.
    other.nationality = awayCountry;
    EXPECT_FALSE(PlayerMatchesTask(&other, player));
    other.nationality = homeCountry;
    other.position = 7;
    EXPECT_TRUE(PlayerMatchesTask(&other, player));
    other.position = 8;
    EXPECT_FALSE(PlayerMatchesTask(&other, player));
    EXPECT_TRUE(PlayerMatchesTask(nullptr, player));
}

TEST_F(ScoutDayTest, CandidatesOfACountryAndOfTheWorldAbroad)
{
    cPlayer& abroad = AddPlayer(10, awayClub);
    cPlayer& home = AddPlayer(11, homeClub);
    cPlayer& freeAgent = world.AddPlayer(12, RecordRef(), 24, 10, 0.0f, awayCountry);
    cPlayer& known = AddPlayer(13, awayClub);
    // Set only after the last player is added, because the scale moves with their number.
    known.Fields().knowledge = Scale();
    const cScoutTask country = Task(cScoutTask::kCountry, awayCountry);

    // By club where he has one, else by nationality; the switches sort out the known.
    EXPECT_TRUE(IsCountryCandidate(country, abroad, false, true));
    // The free agent has no club and counts by his nationality, the away country. The player at
    // the away club counts by that club although his nationality is the home country.
    EXPECT_TRUE(IsCountryCandidate(country, freeAgent, false, true));
    EXPECT_FALSE(IsCountryCandidate(country, home, false, false));
    EXPECT_FALSE(IsCountryCandidate(country, known, false, true));
    EXPECT_TRUE(IsCountryCandidate(country, known, true, false));
    known.Fields().flags |= cPlayer::kFlagBackground; // never a candidate
    EXPECT_FALSE(IsCountryCandidate(country, known, true, false));

    // Abroad: clubs outside the human manager's country.
    const cScoutTask international = Task(cScoutTask::kInternational);
    // The club decides here too: this player has the home nationality but plays abroad, so he is a
    // candidate.
    EXPECT_TRUE(IsInternationalCandidate(international, abroad, false, false));
    EXPECT_FALSE(IsInternationalCandidate(international, home, false, false));
}

// The list of skill types depends on the assignment alone, so it is filled even when the scout
// holds none of them and his coverage is 0.
TEST_F(ScoutDayTest, EvaluateTargetListsTheSkillsOfTheAssignment)
{
    cScoutTask task = Task(cScoutTask::kCountry, awayCountry);
    task.ageBand = cScoutTask::kAge16To20;
    task.position = 5;
    std::vector<uint32_t> skills;
    EXPECT_EQ(scout.EvaluateTarget(&task, &skills), 0.0f); // no skills of his own yet
    EXPECT_EQ(skills, (std::vector<uint32_t>{56, 52, 51, 50, 60}));

    // Without an assignment, or for a scout without a club, the answer is the neutral 1 rather
    // than 0. Both calls also show that the list may be null.
    EXPECT_EQ(scout.EvaluateTarget(nullptr, nullptr), 1.0f);
    cScout unattached;
    EXPECT_EQ(unattached.EvaluateTarget(&task, nullptr), 1.0f);
}

// An estimate must not change between two looks at the same player, so its error has to be
// repeatable and not drawn afresh. It disappears once knowledge reaches the full scale.
TEST_F(ScoutDayTest, EstimatesAreDeterministicAndExactAtFullKnowledge)
{
    cPlayer& player = AddPlayer(10, awayClub);
    player.Fields().knowledge = Scale() / 4.0f;
    const int32_t first = scout.EstimateWithError(1000000, player.GetRef(), 100000000);
    EXPECT_EQ(scout.EstimateWithError(1000000, player.GetRef(), 100000000), first);
    EXPECT_NE(first, 1000000);
    // At a quarter of full knowledge the estimate may miss by up to 500,000, so it lies between
    // 500,000 and 1,500,000.
    EXPECT_LE(std::abs(first - 1000000), 250000 * 2);
    // The last argument is an upper limit on the answer, even where the true amount is above it.
    EXPECT_LE(scout.EstimateWithError(1000000, player.GetRef(), 900000), 900000);

    player.Fields().knowledge = Scale();
    EXPECT_EQ(scout.EstimateWithError(1000000, player.GetRef(), 100000000), 1000000);
    EXPECT_EQ(scout.EstimateWithError(0, player.GetRef(), 100), 0);
    // Index 10 does hold a player, but the reference names a coach, so the kind alone makes the
    // answer 0.
    EXPECT_EQ(scout.EstimateWithError(5000, RecordRef(10, kKindCoach), 100000), 0);
}

// --- Slots and the research list

TEST_F(ScoutDayTest, SlotsBeyondTheLevelAreNotOffered)
{
    scout.SetRating(200000); // level 2
    ASSERT_EQ(scout.GetUsableSlots(), 2);
    EXPECT_TRUE(scout.AddTask(Task(cScoutTask::kClub, RecordRef(2, kKindClub))).IsSet());
    // AddTask answers with the reference of the slot it filled, counted from 1, while GetTask
    // counts from 0.
    EXPECT_EQ(scout.AddTask(Task(cScoutTask::kCountry, awayCountry)), RecordRef(2, kKindScoutAssignment));
    EXPECT_EQ(scout.IsTaskListFull(), 1);
    // With both slots taken, the answer is an unset reference and the count of tasks given stays
    // at 2.
    EXPECT_EQ(scout.AddTask(Task(cScoutTask::kClub, RecordRef(3, kKindClub))), RecordRef());
    EXPECT_EQ(scout.GetTasksGiven(), 2u);
    RecordRefList refs;
    scout.GetTask(0)->ownRef = RecordRef(); // a slot never given its own reference is still listed by place
    EXPECT_EQ(scout.ListTaskRefs(refs), 2);
    EXPECT_EQ(refs.Get(0), RecordRef(1, kKindScoutAssignment));
    EXPECT_EQ(refs.Get(1), RecordRef(2, kKindScoutAssignment));
}

TEST_F(ScoutDayTest, FindAndCancelMatchTargetsByKind)
{
    // The cup and the league share index 4, so only the kind tells them apart. Looking up the cup
    // finds nothing although slot 0 aims at it; looking up the league gives slot 1.
    const RecordRef cup(4, kKindCup);
    const RecordRef league(4, kKindLeague);
    scout.AddTask(Task(cScoutTask::kCompetition, cup));
    scout.AddTask(Task(cScoutTask::kCompetition, league));
    scout.AddTask(Task(cScoutTask::kPlayer, RecordRef(10, kKindPlayer)));
    EXPECT_EQ(scout.FindTask(cup), nullptr);
    EXPECT_EQ(scout.FindTask(league), scout.GetTask(1));

    // Cancelling empties the slot but leaves it its own reference, so it can still be named and
    // used again.
    scout.CancelTask(league);
    EXPECT_FALSE(scout.GetTask(1)->IsInUse());
    EXPECT_EQ(scout.GetTask(1)->ownRef, RecordRef(2, kKindScoutAssignment));

    // A player who leaves the game ends the assignment aimed at him and leaves the research list.
    scout.AddToResearchList(RecordRef(10, kKindPlayer));
    scout.OnPersonRemoved(RecordRef(10, kKindPlayer));
    EXPECT_FALSE(scout.GetTask(2)->IsInUse());
    EXPECT_EQ(scout.FindInResearchList(RecordRef(10, kKindPlayer)), -1);
}

// No players are created because the list holds plain references. Adding returns 1 when the player
// is on the list afterwards and 0 when there is no room.
TEST_F(ScoutDayTest, ResearchListHoldsAHundredPlayersOnce)
{
    for (uint16_t i = 1; i <= 100; ++i)
        ASSERT_EQ(scout.AddToResearchList(RecordRef(i, kKindPlayer)), 1);
    // Tried on a full list on purpose: the search for a duplicate has to come before the check for
    // room, or this would return 0.
    EXPECT_EQ(scout.AddToResearchList(RecordRef(5, kKindPlayer)), 1); // already there
    EXPECT_EQ(scout.AddToResearchList(RecordRef(101, kKindPlayer)), 0);
    EXPECT_EQ(scout.RemoveFromResearchList(RecordRef(5, kKindPlayer)), 1);
    // 100 less the one removed; a second copy of player 5 would have left 100.
    EXPECT_EQ(scout.GetResearchList().GetLength(), 99);
}

// --- Report flags

TEST_F(ScoutDayTest, ReportFlagsSeparateScoutedFromReported)
{
    // The flags are assigned whole, so each player has exactly the combination shown: 10 is
    // unreported, 11 and 13 are reported, and 12 is a background player whom neither count
    // includes.
    AddPlayer(10, awayClub).Fields().flags = cPlayer::kFlagKnown;
    AddPlayer(11, awayClub).Fields().flags = cPlayer::kFlagKnown | cPlayer::kFlagSeen;
    AddPlayer(12, awayClub).Fields().flags = cPlayer::kFlagKnown | cPlayer::kFlagBackground;
    AddPlayer(13, awayClub).Fields().flags = cPlayer::kFlagKnown | cPlayer::kFlagSeen;

    RecordRefList list(10);
    EXPECT_EQ(CountScoutedUnreported(&list), 1);
    EXPECT_EQ(list.Get(0), RecordRef(10, kKindPlayer));
    EXPECT_EQ(CountScoutedAndReported(nullptr), 2);
    MarkFlaggedPlayersSeen();
    EXPECT_EQ(CountScoutedUnreported(nullptr), 0);
    // Marking moved player 10 over to the reported ones, 2 + 1 = 3. The null assignment filters
    // nobody out, and background player 12 was not marked.
    EXPECT_EQ(CountReportedMatches(nullptr), 3);
    EXPECT_FALSE(world.players[12]->GetPlayerFlags() & cPlayer::kFlagSeen);
}

// --- The scout a human manager's club starts with, in an unchanged game

// His character skills come from the content: every type his assignments measure must be one he holds, or
// each assignment's coverage is 0 and it never moves.
TEST(ScoutAtTheUsersClub, APlayerAssignmentProgressesWithinAFewDays)
{
    TestGame game;
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cScout* scout = GetUserScout();
    ASSERT_NE(scout, nullptr);
    // Clears whatever assignments the scout starts with, so that slot 0 holds the test's own when
    // it is read back.
    scout->ResetAllTasks();
    // The target must come from another club, as players of the scout's own club never progress.
    const RecordRefList& squad = RecordRef(2, kKindClub).GetClub()->Personnel().GetSquad();
    ASSERT_GT(squad.GetLength(), 0);

    cScoutTask task;
    task.kind = cScoutTask::kPlayer;
    task.player = squad.Get(0);
    task.ageBand = cScoutTask::kAgeAny;
    task.valueBand = cScoutTask::kValueAny;
    std::vector<uint32_t> measured;
    EXPECT_GT(scout->EvaluateTarget(&task, &measured), 0.0f);
    ASSERT_FALSE(measured.empty());
    for (uint32_t type : measured)
        EXPECT_NE(scout->FindSkill(type), nullptr) << "skill type " << type;

    ASSERT_TRUE(scout->AddTask(task, 0).IsSet());
    EXPECT_EQ(game.AdvanceDays(3), 3);
    const cScoutTask& worked = *scout->GetTask(0);
    EXPECT_EQ(worked.daysRun, 3u);
    EXPECT_GT(worked.progress, 0);
}

// The day's practice raises his skill points, but his rating (and so the gain he is credited with) follows only
// when the next day's skill update writes the total into it.
TEST(ScoutAtTheUsersClub, RatingGainIsCreditedWhenTheSkillUpdateWritesIt)
{
    TestGame game;
    ASSERT_EQ(game.JoinAsManager(1), 0);
    cScout* scout = GetUserScout();
    ASSERT_NE(scout, nullptr);
    ASSERT_NE(scout->GetSkills(), nullptr);
    scout->ResetAllTasks();
    cScoutTask task;
    task.kind = cScoutTask::kPlayer;
    task.player = RecordRef(2, kKindClub).GetClub()->Personnel().GetSquad().Get(0);
    ASSERT_TRUE(scout->AddTask(task, 0).IsSet());
    cProgressor& progressor = Game().progressor;
    // Collects only this scout's rating gains, since the log also takes other types of event and
    // other owners.
    const auto gains = [&]
    {
        std::vector<int32_t> amounts;
        for (const ProgressorEvent& event : progressor.GetEventLog())
            if (event.type == cScout::kEventRatingGain && event.owner == scout->GetRef())
                amounts.push_back(event.amount);
        return amounts;
    };
    const cGameDay today = cGameDay::From(Game().clock);

    // Emptied after the set-up, so that the log holds nothing but what the two updates below add.
    progressor.ClearEventLog();
    ASSERT_EQ(scout->DailyUpdate(today, 0), 0);
    // Both are read after the first update, which writes the rating before it practises. The
    // points are therefore already ahead: a rating of 300,000 with 300,040 points would mean 40
    // still to be credited.
    const uint32_t rated = scout->GetRating();
    const uint32_t practised = scout->GetSkills()->GetTotalPoints();
    ASSERT_GT(practised, rated) << "the day's practice taught nothing";
    EXPECT_TRUE(gains().empty());

    // The second update first writes the earlier total into the rating and logs the difference as
    // one event. Its own practice then raises the points again, which is why the rating is
    // compared with the stored total and not with the current one.
    ASSERT_EQ(scout->DailyUpdate(today, 0), 0);
    EXPECT_EQ(scout->GetRating(), practised);
    EXPECT_EQ(gains(), std::vector<int32_t>{static_cast<int32_t>(practised - rated)});
}

// A player of the human manager's own club is filtered on his valuation in the money the screens show: in a
// game shown in euros, a band that his value in pounds would pass can fail, and the reverse.
TEST(ScoutAtTheUsersClub, OwnPlayersAreValuedInDisplayMoney)
{
    TestGame game;
    ASSERT_EQ(game.JoinAsManager(1), 0);
    ASSERT_NE(g_Currency, nullptr);
    ASSERT_EQ(g_Currency->SetMode(kCurrencyConverted), 0);
    const RecordRefList& squad = Game().users.GetCurrentClub()->Personnel().GetSquad();
    int32_t told = 0;
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        const cPlayer* player = squad.Get(i).GetPlayer();
        ASSERT_NE(player, nullptr);
        const int32_t pounds = Game().transfers.ValuePlayer(*player);
        // The filter has one exact value for an own player, so the same amount serves as both ends
        // of the range below.
        const int32_t shown = g_Currency->Convert(1, kCurrencyConverted, pounds);
        for (int32_t band = 25; band <= 31; ++band)
        {
            cScoutTask task;
            task.valueBand = band;
            EXPECT_EQ(PlayerMatchesTask(&task, *player), ValueInSearchBand(band, shown, shown)) << "band " << band;
            // Counts the cases where pounds and euros give different answers. Without at least
            // one, the comparison above would also hold for a filter that worked in pounds.
            if (ValueInSearchBand(band, shown, shown) != ValueInSearchBand(band, pounds, pounds)) ++told;
        }
    }
    EXPECT_GT(told, 0) << "no squad player's value crosses a band when shown in euros";
}

// --- Save record and the scouts table

class ScoutSaveTest : public ScratchFolderTest
{
protected:
    TestGame game;
};

// Gives a scout a distinct value in each part that the save tests read back. The index goes only
// into his own reference, so two filled scouts differ in nothing else. The rating is set before
// the assignment is added because it decides how many slots are usable.
void FillScout(cScout& scout, uint16_t index)
{
    scout.SetRef(RecordRef(index, kKindScout));
    scout.SetClubRef(RecordRef(7, kKindClub));
    scout.SetRating(700000);
    scout.SetCategoryCount(2, 321);
    scout.SetSpareValue(0xABCD);
    cScoutTask task;
    task.kind = cScoutTask::kClub;
    task.club = RecordRef(9, kKindClub);
    task.SetProgress(42);
    task.completed = 3;
    scout.AddTask(task);
    scout.AddToResearchList(RecordRef(55, kKindPlayer));
    scout.AddToResearchList(RecordRef(56, kKindPlayer));
}

TEST_F(ScoutSaveTest, RecordLayoutAndRoundTrip)
{
    cScouts saving;
    ASSERT_EQ(saving.Init("Scouts", cScouts::kCapacity), 0);
    // Places with gaps between them show that a loaded scout returns to his own index and is not
    // packed to the front.
    for (uint16_t i : {3, 17})
    {
        ASSERT_EQ(saving.CreateAt(i), i);
        FillScout(*saving.Get(i), i);
    }
    ASSERT_EQ(RunSaveJob("SCOUT.SAV", true, saving), 0);

    // Left without Init, so its name and its records must come from the file.
    cScouts loading;
    ASSERT_EQ(RunSaveJob("SCOUT.SAV", false, loading), 0);
    EXPECT_STREQ(loading.GetName(), "Scouts");
    ASSERT_EQ(loading.GetCount(), 2);
    const cScout* scout = loading.Get(17);
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->GetRef(), RecordRef(17, kKindScout));
    EXPECT_EQ(scout->GetClubRef(), RecordRef(7, kKindClub));
    EXPECT_EQ(scout->GetCategoryCount(2), 321);
    EXPECT_EQ(scout->GetSpareValue(), 0xABCDu);
    EXPECT_EQ(scout->GetTasksGiven(), 1u);
    EXPECT_EQ(scout->GetTask(0)->kind, cScoutTask::kClub);
    EXPECT_EQ(scout->GetTask(0)->progress, 42);
    EXPECT_EQ(scout->GetTask(0)->completed, 3u);
    EXPECT_EQ(scout->GetResearchList().GetLength(), 2);
    // The list has room for 101 references although adding stops at 100 players.
    EXPECT_EQ(scout->GetResearchList().GetCapacity(), 101);
    EXPECT_EQ(scout->GetResearchList().Get(1), RecordRef(56, kKindPlayer));

    // The raw record: research list at 8, check value at 1412, the person's index at 1416.
    std::vector<uint8_t> record(cScout::kRecordSize, 0xEE);
    cSaveStream unopened; // writing fails, the record is filled first
    saving.Get(3)->WriteRecord(unopened, record.data(), record.size());
    cRecordReader reader(record.data(), record.size());
    EXPECT_EQ(reader.U32(8), RecordRef(55, kKindPlayer).ToWord());
    // References take 4 bytes each: the two players lie at 8 and 12, so 16 is the first unused
    // place and must be written as 0.
    EXPECT_EQ(reader.U32(16), 0u);
    EXPECT_EQ(reader.U32(1412), 3456u);
    EXPECT_EQ(reader.U16(1416), 3);
    EXPECT_EQ(reader.U16(1418), kKindScout);
    EXPECT_EQ(reader.U32(416 + 50),
              RecordRef(1, kKindScoutAssignment).ToWord()); // the first slot's own reference
}

// ReadRecord has to check before it changes anything. A wrong check value gives 18; a buffer one
// byte short or null gives 4. The scout keeps his old reference 9 instead of taking the record's
// 4.
TEST_F(ScoutSaveTest, WrongCheckValueIsRefused)
{
    cScout source;
    FillScout(source, 4);
    std::vector<uint8_t> record(cScout::kRecordSize);
    cSaveStream unopened;
    // The result is ignored: the stream is not open and only the filled buffer is wanted, whose
    // check value is then raised by one.
    source.WriteRecord(unopened, record.data(), record.size());
    cRecordWriter(record.data(), record.size()).U32(1412, 3457);

    cScout target;
    FillScout(target, 9);
    cSaveStream stream;
    EXPECT_EQ(target.ReadRecord(stream, record.data(), record.size()), 18);
    EXPECT_EQ(target.GetRef(), RecordRef(9, kKindScout)); // left as it was
    EXPECT_EQ(target.ReadRecord(stream, record.data(), record.size() - 1), 4);
    EXPECT_EQ(target.ReadRecord(stream, nullptr, record.size()), 4);
}

// A chunk whose second record carries a bad check value: the load stops with 18 instead of reading the
// rest out of step.
struct BadScoutChunk
{
    // Writes a chunk with a correct header for two records and spoils only the second, so the load
    // gets through one good record first. The first error is kept in the result and stops further
    // writes.
    int32_t SaveChunk(cSaveStream& stream)
    {
        int32_t result =
            stream.BeginWriteChunk("SCOUT", cScout::kRecordSize, 2, cSaveStream::kChunkCompressed);
        for (uint16_t i : {1, 2})
        {
            cScout scout;
            FillScout(scout, i);
            std::vector<uint8_t> record(cScout::kRecordSize);
            cSaveStream unopened;
            scout.WriteRecord(unopened, record.data(), record.size());
            if (i == 2) cRecordWriter(record.data(), record.size()).U32(1412, 0);
            if (result == 0) result = stream.Write(record.data(), static_cast<uint32_t>(record.size()));
        }
        return result;
    }
    // The test loads the file through a cScouts table, so this half has nothing to read.
    int32_t LoadChunk(cSaveStream&) { return 0; }
};

TEST_F(ScoutSaveTest, LoadStopsAtARecordWithAWrongCheckValue)
{
    BadScoutChunk bad;
    ASSERT_EQ(RunSaveJob("BAD.SAV", true, bad), 0);
    cScouts loading;
    cSaveStream stream;
    // The table's own handlers are attached by hand, so the chunk written by the other type is
    // read by cScouts.
    stream.AddHandlers(&MemberSaveHandler<cScouts, &cScouts::LoadChunk>,
                       &MemberSaveHandler<cScouts, &cScouts::SaveChunk>, &loading);
    std::vector<uint8_t> block(65536);
    EXPECT_NE(stream.Load("BAD.SAV", block.data(), nullptr, static_cast<int32_t>(block.size())), 0);
    // The refused record must not leave a half-filled scout in the table.
    EXPECT_EQ(loading.Get(2), nullptr);
}

TEST_F(ScoutSaveTest, NewGameMakesScoutsOneTo124)
{
    // A fixed seed makes the ratings the same in each run, which the comparison of scouts 1 and 2
    // below relies on.
    SetRandomSeed(kDefaultRandomSeed);
    cScouts scouts;
    ASSERT_EQ(scouts.NewGame(), 0);
    EXPECT_STREQ(scouts.GetName(), "NG Scouts");
    EXPECT_EQ(scouts.GetCount(), 124);
    EXPECT_EQ(scouts.Get(125), nullptr);
    for (int32_t i = 1; i <= 124; ++i)
    {
        const cScout* scout = scouts.Get(i);
        ASSERT_NE(scout, nullptr) << i;
        EXPECT_EQ(scout->GetRef(), RecordRef(static_cast<uint16_t>(i), kKindScout));
        EXPECT_EQ(scout->IsActive(), 1);
        EXPECT_EQ(scout->GetClubRef(), RecordRef());
    }
    EXPECT_NE(scouts.Get(1)->GetRating(), scouts.Get(2)->GetRating());

    // References to scouts resolve through the game's table.
    const cScouts& table = game.Core().scouts;
    EXPECT_EQ(RecordRef(7, kKindScout).GetPerson(), table.Get(7));
    // 125 is one past the last scout, so it resolves to null. The reference below has a valid
    // index but a coach's kind, and GetScout refuses it for that.
    EXPECT_EQ(RecordRef(125, kKindScout).GetScout(), nullptr);
    EXPECT_EQ(RecordRef(7, kKindCoach).GetScout(), nullptr);
}
} // namespace
