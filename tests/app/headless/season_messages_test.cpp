// The human manager's first weeks of a season in the headless runner: the messages that read fixtures, stages
// and tables reach his inbox with their names filled, and keep reaching it once the league's news is daily.
#include "support/headless_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace
{
TEST(HeadlessSeasonMessages, MatchDaysCupTiesAndInjuriesKeepReachingTheManager)
{
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.seed = 7;
    options.days = 100; // from June to the end of September
    options.userClub = 40;
    options.traceInbox = true;
    const RunResult run = RunWith(options);
    ASSERT_EQ(run.exitCode, kHeadlessOk) << run.report;

    // "date sender [type] headline": the headline of each type wanted, every token written. His cup tie comes
    // in September, after a month of league news: each day's advance clears the messages he has seen, so the
    // hundred slots never fill.
    const struct
    {
        int type;
        std::regex headline;
    } wanted[] = {
        {1804, std::regex(R"(^Next: [A-Z]\w+)")}, // his next match, with the opponent
        {1158, std::regex(R"(^(Cup tie with |.+: |Drawn against )[A-Z]\w+)")}, // his cup tie
        {43, std::regex(R"([A-Z]\S+)")}, // a player hurt in a league match (an accented name, too: "T Sæther")
    };
    for (const auto& w : wanted)
    {
        const std::string tag = " [" + std::to_string(w.type) + "] ";
        bool seen = false;
        std::istringstream in(run.report);
        for (std::string line; std::getline(in, line);)
        {
            const size_t at = line.find(tag);
            if (at == std::string::npos) continue;
            seen = true;
            const std::string headline = line.substr(at + tag.size());
            EXPECT_TRUE(std::regex_search(headline, w.headline)) << line;
            EXPECT_EQ(headline.find('%'), std::string::npos) << line;
        }
        EXPECT_TRUE(seen) << "no message of type " << w.type << "\n" << run.report;
    }
    // His next match is told in each month of the league season so far, the last one too.
    for (const char* month : {"2008-08-", "2008-09-"})
    {
        const std::regex next(std::string("\n") + month + R"(\d\d Fixture \[1804\] Next: )");
        EXPECT_TRUE(std::regex_search(run.report, next)) << month << "\n" << run.report;
    }
    // The last day's messages are all that is left.
    std::smatch inbox;
    const std::regex line(R"(\nInbox: (\d+) delivered, (\d+) waiting)");
    ASSERT_TRUE(std::regex_search(run.report, inbox, line));
    EXPECT_LT(std::stoi(inbox[1]) + std::stoi(inbox[2]), 50) << run.report;
}
} // namespace
