// The runner's live match: the human manager's next fixture played in the real-time engine, its report
// printed, and the season going on with its result in the table.
#include "support/headless_run.h"

#include <gtest/gtest.h>

#include <regex>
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

// The first commentary line ("  MINUTE' LINE"); npos without one.
size_t FindCommentary(const std::string& report)
{
    static const std::regex line("(^|\n)  [0-9]+' ");
    std::smatch found;
    return std::regex_search(report, found, line) ? static_cast<size_t>(found.position(0)) : std::string::npos;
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
    // The commentary comes as the match goes on, each line after its minute; --quiet leaves only the report.
    const size_t line = FindCommentary(run.report);
    ASSERT_NE(line, std::string::npos) << run.report;
    EXPECT_LT(line, live);

    HeadlessOptions quiet;
    ASSERT_EQ(Parse({"--seed", "7", "--live-match", "40", "--quiet"}, quiet, error), 0) << error;
    EXPECT_TRUE(quiet.quiet);
    const RunResult hushed = RunWith(quiet);
    const size_t report = hushed.report.find("Live match: ");
    ASSERT_NE(report, std::string::npos) << hushed.report;
    EXPECT_EQ(FindCommentary(hushed.report), std::string::npos) << hushed.report;
    EXPECT_EQ(hushed.report.substr(report, hushed.report.find('\n', report) - report),
              run.report.substr(live, run.report.find('\n', live) - live))
        << "the same match either way";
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

// Club 1 plays no fixture in the first days: the run says no match was watched and does not end as a success.
TEST(LiveMatch, AClubWithoutAFixtureInTheDaysPlayedIsSaid)
{
    HeadlessOptions options;
    std::string error;
    ASSERT_EQ(Parse({"--seed", "3", "--days", "3", "--live-match", "1"}, options, error), 0) << error;
    const RunResult run = RunWith(options);
    EXPECT_EQ(run.exitCode, kHeadlessHalted);
    EXPECT_NE(run.report.find("Club 1 had no fixture in the 3 days played: no match was watched\n"),
              std::string::npos)
        << run.report;
}
} // namespace
