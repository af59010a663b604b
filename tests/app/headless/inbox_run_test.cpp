// The inbox in the headless runner: its options, the report line, the trace, the listing and one message
// shown whole, in English and in French, and the same inbox after a save and a load.
#include "support/headless_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The lines of the report that match the pattern.
std::vector<std::string> Lines(const std::string& report, const std::regex& pattern)
{
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, pattern)) lines.push_back(line);
    return lines;
}
const std::regex kListed(R"(^ *\d+ .* \[\d+\] )");
const std::regex kTraced(R"(^\d{4}-\d\d-\d\d .* \[\d+\] )");

TEST(HeadlessInbox, Options)
{
    struct Case
    {
        std::vector<const char*> args;
        int result;
        const char* error;
    };
    const Case cases[] = {
        {{"--language", "French", "--no-filters", "--trace-inbox", "--inbox", "--keep-inbox",
          "--show-message", "3"},
         0,
         nullptr},
        {{"--language", "Klingon"}, kHeadlessUsage, "unknown language: Klingon"},
        {{"--show-message", "0"}, kHeadlessUsage, "bad inbox slot: 0"},
        {{"--show-message", "101"}, kHeadlessUsage, "bad inbox slot: 101"},
    };
    for (const Case& c : cases)
    {
        std::vector<const char*> argv = {"tolvane-headless", "--content", "c"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        HeadlessOptions options;
        std::string error;
        EXPECT_EQ(ParseHeadlessArguments(static_cast<int>(argv.size()), argv.data(), options, error),
                  c.result);
        if (c.error)
            EXPECT_EQ(error, c.error);
        else
        {
            EXPECT_EQ(options.language, 2);
            EXPECT_TRUE(options.noFilters && options.traceInbox && options.listInbox && options.keepInbox);
            EXPECT_EQ(options.showMessage, 3);
        }
    }
}

// A month of a manager's game in the language, traced and listed, saved; then loaded and listed again.
void CheckMonth(const char* language, int32_t languageId)
{
    SCOPED_TRACE(language);
    const std::string save = (FreshTestFolder() / "month.sav").string();
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.days = 30;
    options.userClub = 4;
    options.language = languageId;
    options.traceInbox = true;
    options.listInbox = true;
    options.keepInbox = true; // the month's messages, not only its last day's
    options.showMessage = 1;
    options.saveFile = save;
    const RunResult run = RunWith(options);
    ASSERT_EQ(run.exitCode, kHeadlessOk) << run.report;

    const std::vector<std::string> listed = Lines(run.report, kListed);
    ASSERT_FALSE(listed.empty()) << run.report;
    EXPECT_NE(run.report.find("Inbox: " + std::to_string(listed.size()) + " delivered, 0 waiting"),
              std::string::npos)
        << run.report;
    // Every listed message was traced on the day it arrived, with the same headline.
    const std::vector<std::string> traced = Lines(run.report, kTraced);
    EXPECT_EQ(traced.size(), listed.size()) << run.report;
    for (const std::string& line : listed)
    {
        // " sender [type] headline", after the slot number.
        const std::string tail = line.substr(line.find(' ', line.find_first_not_of(' ')));
        bool found = false;
        for (const std::string& t : traced)
            found = found || t.find(tail) != std::string::npos;
        EXPECT_TRUE(found) << line;
    }
    EXPECT_NE(run.report.find("Message 1\nFrom: "), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("\nBody: "), std::string::npos);
    // Message 1 is the board's television news of his first day; the board is named in the game language.
    if (languageId == 2)
        EXPECT_NE(run.report.find("Message 1\nFrom: Direction"), std::string::npos) << run.report;
    else
        EXPECT_NE(run.report.find("Message 1\nFrom: Board"), std::string::npos) << run.report;

    HeadlessOptions again;
    again.contentFolder = TOLVANE_SAMPLE_ROOT;
    again.loadFile = save;
    again.days = 0;
    again.language = languageId;
    again.listInbox = true;
    const RunResult loaded = RunWith(again);
    ASSERT_EQ(loaded.exitCode, kHeadlessOk) << loaded.report;
    EXPECT_EQ(Lines(loaded.report, kListed), listed) << loaded.report;
}

TEST(HeadlessInbox, AMonthOfTheManagersMessagesInEnglishAndFrenchSurvivesASave)
{
    CheckMonth("English", 1);
    CheckMonth("French", 2);
}
} // namespace
