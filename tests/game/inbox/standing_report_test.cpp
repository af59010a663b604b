/*
 * Runs the headless game from start to finish and judges it by the text of its report. One test
 * builds a tiny content folder and swaps the standings definitions in it, looking for the line
 * that names their failed load. The other plays the sample world for 0 and for 60 days with the
 * same options and compares the score lines of the two reports.
 */
#include "support/headless_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/content/r2_text.h"
#include "tools/content/record_file_writer.h"

namespace
{
// The folders are made first because a stream does not create them. The stream is a temporary, so
// the file is flushed and closed before the function returns and a run can read it whole.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The report's lines that start with the text.
std::vector<std::string> LinesStarting(const std::string& report, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream in(report);
    // Searching backwards from position 0 can only match at the very start of the line. The line
    // end is already stripped, so the start text must not contain one.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}
} // namespace

TEST(StandingsLoad, OnlyAWholeDefinitionsFileIsLoaded)
{
    // A world of one country and one city: its other loads fail too, but each is named on its own.
    const std::filesystem::path content = FreshTestFolder() / "content";
    content::CountryRecord country;
    country.id = 29;
    content::CityRecord city;
    city.id = 1;
    WriteFile(content / "ASSETS/COUNTRIES.BIN",
              content::BuildRecordFile(content::CountryRecord::kSize, {country.Pack()}));
    WriteFile(content / "ASSETS/CITIES.BIN",
              content::BuildRecordFile(content::CityRecord::kSize, {city.Pack()}));
    WriteFile(content / "ASSETS/English/PROGRESSOR.BIN", content::BuildRecordFile(28, {}));
    HeadlessOptions options;
    options.contentFolder = content.string();
    options.countries = {};

    // The two compiled trees differ only in their amount: 1 promises a character group that is not
    // there, while 0 promises none and is therefore whole.
    const struct
    {
        const char* name;
        std::vector<uint8_t> file; // none written when empty
        bool fails;
    } cases[] = {
        {"missing", {}, true},
        {"not an r2 tree", std::vector<uint8_t>(64, 0xAB), true},
        {"cut short", content::CompileR2Text("group \"[characters]\" { int amount = 1 }", "s"), true},
        {"whole", content::CompileR2Text("group \"[characters]\" { int amount = 0 }", "s"), false},
    };
    for (const auto& c : cases)
    {
        // Clears the file of the row before, so that no row depends on its place in the table.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(content / "ASSETS/standing.r2");
        if (!c.file.empty()) WriteFile(content / "ASSETS/standing.r2", c.file);
        const RunResult run = RunWith(options);
        // Only this line is checked, not the exit code, since the other loads of this small world
        // fail in every row.
        EXPECT_EQ(run.report.find("Load failed: Initialising Standings\n") != std::string::npos, c.fails)
            << c.name << "\n"
            << run.report;
    }
}

TEST(StandingsReport, ShowsTheScoresOfTheManagersPeopleAndTheyMoveWithTheGame)
{
    HeadlessOptions parsed;
    std::string error;
    // The first entry is the program's name, as in main, and the count passed below includes it.
    // The folder "c" is only parsed here; no run uses these options.
    const char* const args[] = {"tolvane-headless", "--content", "c", "--standings"};
    ASSERT_EQ(ParseHeadlessArguments(4, args, parsed, error), 0) << error;
    EXPECT_TRUE(parsed.standings);

    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.countries = {29};
    options.userClub = 1;
    options.standings = true;
    options.days = 0;
    const RunResult start = RunWith(options);
    // Only the days change, so differences between the reports come from the time played.
    options.days = 60;
    const RunResult later = RunWith(options);
    ASSERT_EQ(start.exitCode, kHeadlessOk) << start.report;
    ASSERT_EQ(later.exitCode, kHeadlessOk) << later.report;

    for (const RunResult* run : {&start, &later})
    {
        EXPECT_NE(run->report.find(" (club 1):"), std::string::npos) << run->report;
        for (const char* line :
             {"  Chairman 1 [Chairman]: Overall user performance ", "  Coach ", "  Physio ", "  Scout "})
            EXPECT_EQ(LinesStarting(run->report, line).size(), 1u) << line << "\n" << run->report;
        EXPECT_NE(run->report.find("Happiness with selection policy "), std::string::npos);
        // The coach's questions, whose own texts slip ("Hapiness with Contract Length"), read mended.
        const std::vector<std::string> coach = LinesStarting(run->report, "  Coach ");
        ASSERT_EQ(coach.size(), 1u);
        EXPECT_NE(coach[0].find(": Happiness with contract length "), std::string::npos) << coach[0];
        EXPECT_NE(run->report.find(" n/a"), std::string::npos);
    }
    const std::vector<std::string> playersThen = LinesStarting(start.report, "  Player ");
    const std::vector<std::string> playersNow = LinesStarting(later.report, "  Player ");
    // Without this, an empty list would pass the loop below unchecked.
    ASSERT_FALSE(playersThen.empty());
    for (const std::string& line : playersThen)
        EXPECT_NE(line.find("[User Player]: Contract length "), std::string::npos) << line;

    // The lists are compared whole, so a single score that moved is enough.
    EXPECT_NE(LinesStarting(start.report, "  Chairman "), LinesStarting(later.report, "  Chairman "));
    EXPECT_NE(playersThen, playersNow);

    // Without a human manager there is nobody to report on.
    options.userClub = 0;
    // The options still hold the 60 days of the second run.
    options.days = 0;
    EXPECT_NE(RunWith(options).report.find("Standings: no human manager\n"), std::string::npos);
}
