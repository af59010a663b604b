// The runner's live match: the human manager's next fixture played in the real-time engine, its report
// printed, and the season going on with its result in the table.
#include "support/headless_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/headless_runner.h"

namespace
{
int Parse(std::vector<const char*> args, HeadlessOptions& options, std::string& error)
{
    args.insert(args.begin(), "tolvane-headless");
    args.push_back("--content");
    args.push_back(TOLVANE_SAMPLE_ROOT);
    return ParseHeadlessArguments(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(LiveMatch, TheManagersNextFixtureIsPlayedLiveAndTheRunStopsAfterIt)
{
    HeadlessOptions options;
    std::string error;
    ASSERT_EQ(Parse({"--seed", "7", "--live-match", "40"}, options, error), 0) << error;
    EXPECT_EQ(options.userClub, 40) << "the manager joins the club he watches";

    const RunResult run = RunWith(options);
    ASSERT_EQ(run.exitCode, kHeadlessOk) << run.report;
    const size_t live = run.report.find("Live match: ");
    ASSERT_NE(live, std::string::npos) << run.report;
    EXPECT_NE(run.report.find("possession", live), std::string::npos);
    EXPECT_NE(run.report.find("corners", live), std::string::npos);
    // The run ends on the match day.
    const size_t advanced = run.report.find("Advanced ");
    ASSERT_NE(advanced, std::string::npos);
    EXPECT_GT(advanced, live);
    EXPECT_EQ(run.report.find("could not start"), std::string::npos);
}

// A new game in which a player the manager had named was hurt or banned by his first fixture: the team check
// refused it (as it did some two matches in five) until the set-up picked eligible players.
TEST(LiveMatch, AFixtureWithElevenEligiblePlayersStarts)
{
    HeadlessOptions options;
    std::string error;
    ASSERT_EQ(Parse({"--seed", "3", "--live-match", "40"}, options, error), 0) << error;
    const RunResult run = RunWith(options);
    EXPECT_NE(run.report.find("Live match: "), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("could not start"), std::string::npos) << run.report;
}

TEST(LiveMatch, OnlyTheHumanManagersClubCanBeWatched)
{
    HeadlessOptions options;
    std::string error;
    EXPECT_NE(Parse({"--user-club", "40", "--live-match", "41"}, options, error), 0);
    EXPECT_NE(error.find("--live-match"), std::string::npos) << error;
    HeadlessOptions bad;
    EXPECT_NE(Parse({"--live-match", "0"}, bad, error), 0);
}
} // namespace
