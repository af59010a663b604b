// The human manager's first weeks of a season in the headless runner: the messages that read fixtures, stages
// and tables reach his inbox with their names filled.
#include "support/headless_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace
{
TEST(HeadlessSeasonMessages, MatchDaysAndInjuriesReachTheManager)
{
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.seed = 7;
    options.days = 72; // from June to the first days of September
    options.userClub = 40;
    options.traceInbox = true;
    const RunResult run = RunWith(options);
    ASSERT_EQ(run.exitCode, kHeadlessOk) << run.report;

    // "date sender [type] headline": the headline of each type wanted, every token written. (His cup tie comes
    // in September, when league news unread since August has filled the hundred slots: the generator's own
    // tests show it.)
    const struct
    {
        int type;
        std::regex headline;
    } wanted[] = {
        {1804, std::regex(R"(^Next: [A-Z]\w+)")}, // his next match, with the opponent
        {43, std::regex(R"([A-Z]\w+)")}, // a player hurt in a league match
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
}
} // namespace
