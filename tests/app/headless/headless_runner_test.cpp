/*
 * Drives the headless program inside the test process against a sample world and checks exit
 * codes, report texts and the bytes of saved games. Argument parsing is tested by itself. Most of
 * the other tests fill a HeadlessOptions, pass it to RunWith and search the returned report, often
 * changing a few fields of the same options for the next run, so the order of the runs matters.
 * Tests that need to look inside a game drive cHeadlessGame directly. Tests that write files work
 * in their own folder, and halts are provoked by handing RunWith a factory for a core that
 * falsifies one stage's answer.
 */
#include "support/scratch_folder.h"
#include "support/headless_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/headless/headless_runner.h"
#include "engine/core/static_init.h"
#include "engine/scene/q_program_start.h"
#include "game/clubs/club.h"
#include "tools/content/record_file_writer.h"

namespace
{
// A fresh native folder for the running test.
std::string Folder()
{
    const std::filesystem::path folder = FreshTestFolder();
    // The empty "content" folder is made here so that a test can point the runner at a folder that
    // exists but holds nothing, which is reported differently from a folder that does not exist.
    std::filesystem::create_directories(folder / "content");
    return folder.string();
}

// Missing parent folders are created first, so a test can put a file deep into an empty content
// folder in one call. The stream is a temporary that closes at the end of its statement, so the
// bytes are written out before a following run opens the file.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are, which the comparisons of saved games rely on. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A core whose stage answers a halting code on one day.
class FailingCore : public cGameCore
{
public:
    // Days count from 1: FailingCore(stage, 4, 3) answers 4 when that stage runs after the third
    // run of the progressor stage has begun.
    FailingCore(int32_t stage, int32_t answer, int32_t onDay)
        : m_stage(stage), m_answer(answer), m_onDay(onDay)
    {
    }

protected:
    int32_t RunStage(int32_t stage, int32_t dayArg) override
    {
        // The progressor stage marks a new day. The count goes up before the stage itself runs, so
        // that stage and those after it already see the new number.
        if (stage == kStageProgressor) ++m_day;
        // The real stage runs in every case and only its answer is replaced, so the game's state
        // is the same as without the override.
        const int32_t result = cGameCore::RunStage(stage, dayArg);
        return stage == m_stage && m_day == m_onDay ? m_answer : result;
    }

private:
    // m_day is the number of progressor stages begun so far; it is 0 until the first one.
    int32_t m_stage, m_answer, m_onDay, m_day = 0;
};
} // namespace

TEST(HeadlessArguments, OptionsAndTheirErrors)
{
    struct Case
    {
        std::vector<const char*> args;
        // Zero for arguments that are accepted, otherwise the exit code the program would end
        // with.
        int result;
        const char* error; // start of the message, or null
    };
    // Near misses stand beside the valid forms: "x7" and "leagues" show that the whole word must
    // fit, and 99999999999 needs more than 32 bits. The number after --inbox may be left out, so
    // "--inbox --days 3" reads --days as the next option, while a bare --days is an error. The row
    // with --countries before --load shows that the conflict is found whichever option comes
    // first.
    const Case cases[] = {
        {{"--content", "c", "--seed", "-5", "--days", "12", "--save", "s", "--verbose"}, 0, nullptr},
        {{"--content", "c", "--load", "l"}, 0, nullptr},
        {{"--seed", "7"}, kHeadlessUsage, "no content folder"},
        {{"--content", "c", "--seed", "x7"}, kHeadlessUsage, "bad seed"},
        {{"--content", "c", "--seed", "99999999999"}, kHeadlessUsage, "bad seed"},
        {{"--content", "c", "--days", "-1"}, kHeadlessUsage, "bad number of days"},
        {{"--content", "c", "--days"}, kHeadlessUsage, "missing value after --days"},
        {{"--content", "c", "--fast"}, kHeadlessUsage, "unknown option --fast"},
        {{"--content", "c", "--user-club", "12"}, 0, nullptr},
        {{"--content", "c", "--user-club", "0"}, kHeadlessUsage, "bad club index"},
        {{"--content", "c", "--user-club", "league"}, 0, nullptr},
        {{"--content", "c", "--user-club", "leagues"}, kHeadlessUsage, "bad club index"},
        {{"--content", "c", "--inbox", "5", "--days", "3"}, 0, nullptr},
        {{"--content", "c", "--inbox", "0"}, kHeadlessUsage, "bad number of messages"},
        {{"--content", "c", "--inbox", "--days", "3"}, 0, nullptr},
        // A loaded game keeps its seed, countries and manager: options that would be ignored are refused.
        {{"--content", "c", "--load", "l", "--seed", "3"}, kHeadlessUsage, "--seed cannot be used with --load"},
        {{"--content", "c", "--load", "l", "--user-club", "3"}, kHeadlessUsage, "--user-club cannot be used"},
        {{"--content", "c", "--countries", "29", "--load", "l"}, kHeadlessUsage, "--countries cannot be used"},
        {{"--content", "c", "--answers", TOLVANE_TEST_DATA_DIR}, kHeadlessUsage, "cannot read answer file"},
        {{"--content", "c", "--answers", "no/such/answers.txt"}, kHeadlessUsage, "cannot read answer file"},
        {{"--help"}, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        // The first entry stands for the program name, as in main, and is not parsed as an option.
        std::vector<const char*> argv = {"tolvane-headless"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Fresh options for each row, so that nothing set by an earlier row can decide a later
        // one.
        HeadlessOptions options;
        std::string error;
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(ParseHeadlessArguments(static_cast<int>(argv.size()), argv.data(), options, error),
                  c.result);
        if (c.error)
        {
            // rfind with position 0 can match only at the very start, so this tests a prefix: the
            // message may go on after the expected words. The same idiom is used further down.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    // The table above checks only the answer and the message; from here on the parsed values
    // themselves are checked.
    HeadlessOptions options;
    std::string error;
    const char* argv[] = {"x", "--content", "c", "--seed", "-5", "--days", "12", "--save", "s", "--verbose"};
    // The count is written by hand and includes the program name, so it must change together with
    // the array: here one name and nine arguments.
    ASSERT_EQ(ParseHeadlessArguments(10, argv, options, error), 0);
    EXPECT_EQ(options.contentFolder, "c");
    EXPECT_EQ(options.seed, -5);
    EXPECT_EQ(options.days, 12);
    EXPECT_EQ(options.saveFile, "s");
    EXPECT_TRUE(options.verbose);

    // --inbox sets two fields, the wish for a list and how many messages to show. The word
    // "league" is stored in the same field as a club number, as the special value
    // kFirstLeagueClub.
    const char* inbox[] = {"x", "--content", "c", "--inbox", "5", "--user-club", "league"};
    HeadlessOptions listed;
    ASSERT_EQ(ParseHeadlessArguments(7, inbox, listed, error), 0) << error;
    EXPECT_TRUE(listed.listInbox);
    EXPECT_EQ(listed.inboxShown, 5);
    EXPECT_EQ(listed.userClub, HeadlessOptions::kFirstLeagueClub);

    // --help is no error: the program prints the usage and ends with 0.
    const char* help[] = {"x", "--days", "3", "--help"};
    // No --content is given here, which would otherwise be refused with "no content folder";
    // asking for help takes precedence over that.
    HeadlessOptions helped;
    ASSERT_EQ(ParseHeadlessArguments(4, help, helped, error), 0);
    EXPECT_TRUE(helped.helpAsked);
}

// A manager is put where the season happens: "league" takes the first club that plays in a league of the
// chosen countries; a club named by number that has none is joined all the same, and the runner says so once.
TEST(HeadlessRun, TheManagersClubAndWhetherItHasALeague)
{
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.countries = {29};
    // The manager is placed when the game starts, so no day has to pass for the lines checked
    // below.
    options.days = 0;
    options.userClub = HeadlessOptions::kFirstLeagueClub;
    const RunResult league = RunWith(options);
    ASSERT_EQ(league.exitCode, kHeadlessOk) << league.report;
    EXPECT_NE(league.report.find("The board of Kestwick Rovers (club 1) agreed"), std::string::npos) << league.report;
    EXPECT_EQ(league.report.find("plays in no league"), std::string::npos) << league.report;

    // The chosen country stays 29; club 3 exists in the world but does not play in that country's
    // leagues.
    options.userClub = 3;
    const RunResult none = RunWith(options);
    ASSERT_EQ(none.exitCode, kHeadlessOk) << none.report;
    const size_t line = none.report.find("Dinamo Brakograd plays in no league of the chosen countries");
    ASSERT_NE(line, std::string::npos) << none.report;
    // The second search begins at the end of the line found above, so any repetition later in the
    // report makes the test fail.
    EXPECT_EQ(none.report.find("plays in no league", none.report.find('\n', line)), std::string::npos)
        << "said once\n"
        << none.report;
    // The hint names the club that "league" would have picked, the same club 1 as in the first
    // run.
    EXPECT_NE(none.report.find("(the first club that does: 1 Kestwick Rovers, --user-club league)"),
              std::string::npos)
        << none.report;

    // With no country chosen there is no league to pick from, so "league" cannot be resolved and
    // the run ends without a game. A club given by number would only have brought the notice
    // above.
    options.countries = {};
    options.userClub = HeadlessOptions::kFirstLeagueClub;
    const RunResult nowhere = RunWith(options);
    EXPECT_EQ(nowhere.exitCode, kHeadlessNoWorld) << nowhere.report;
    EXPECT_NE(nowhere.report.find("No club plays in a league of the chosen countries"), std::string::npos)
        << nowhere.report;
}

TEST(HeadlessRun, NewGameAdvancedSavedThenLoadedAndSavedAgain)
{
    const std::string folder = Folder();
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.seed = 31;
    // Ten days from the start on 22 June 2008 end on 2 July, the date expected in the report.
    options.days = 10;
    options.saveFile = folder + "/first.sav";
    const RunResult first = RunWith(options);
    ASSERT_EQ(first.exitCode, kHeadlessOk) << first.report;
    EXPECT_NE(first.report.find("Advanced 10 of 10 days\n"), std::string::npos) << first.report;
    EXPECT_NE(first.report.find("Date: 2008-07-02 00:00 (day 10 of the game, seed 31)\n"), std::string::npos)
        << first.report;
    int countries = 0, cities = 0, stadiums = 0, clubs = 0;
    const size_t world = first.report.find("World: ");
    // This must stop the test when the line is missing, because the position is added to a pointer
    // in the next statement.
    ASSERT_NE(world, std::string::npos);
    ASSERT_EQ(std::sscanf(first.report.c_str() + world,
                          "World: %d countries, %d cities, %d stadiums, %d clubs", &countries, &cities,
                          &stadiums, &clubs),
              4);
    // Every playable country's two divisions at least.
    EXPECT_GE(countries, 6);
    EXPECT_GT(cities, 0);
    EXPECT_GT(stadiums, 0);
    // Six countries with two divisions of at least ten clubs each make 120 clubs.
    EXPECT_GE(clubs, 6 * 2 * 10);
    EXPECT_EQ(first.report.find("Halted"), std::string::npos);
    EXPECT_EQ(first.report.find("not loaded"), std::string::npos);

    // The second run loads what the first one saved and advances no day, so "day 10" in its report
    // can only come from the file.
    options.loadFile = options.saveFile;
    options.saveFile = folder + "/second.sav";
    options.days = 0;
    const RunResult second = RunWith(options);
    ASSERT_EQ(second.exitCode, kHeadlessOk) << second.report;
    EXPECT_NE(second.report.find("Loaded "), std::string::npos);
    EXPECT_NE(second.report.find("(day 10 of the game, seed 31)"), std::string::npos) << second.report;
    // Saving a freshly loaded game must give the same bytes, so a field that is written but not
    // read back, or read differently, shows up here. Comparing inside EXPECT_TRUE keeps the binary
    // contents out of the failure message.
    EXPECT_TRUE(ReadFile(folder + "/first.sav") == ReadFile(folder + "/second.sav"));
}

TEST(HeadlessRun, NewGameWithAHumanManagerSavedAndLoaded)
{
    const std::string folder = Folder();
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.seed = 5;
    options.days = 12; // through 1 July, the users' yearly review
    options.userClub = 1;
    options.saveFile = folder + "/manager.sav";
    const RunResult first = RunWith(options);
    ASSERT_EQ(first.exitCode, kHeadlessOk) << first.report;
    const size_t line = first.report.find("Manager: Alex Morrow at club 1 (");
    ASSERT_NE(line, std::string::npos) << first.report;
    // The whole line up to its end is kept, club name included, so the loaded game must report the
    // manager in exactly the same words.
    const std::string managerLine = first.report.substr(line, first.report.find('\n', line) - line);

    options.loadFile = options.saveFile;
    options.saveFile = folder + "/again.sav";
    options.days = 0;
    // The loading run asks for no club, so the manager it reports has to come from the saved game.
    options.userClub = 0;
    const RunResult second = RunWith(options);
    ASSERT_EQ(second.exitCode, kHeadlessOk) << second.report;
    EXPECT_NE(second.report.find(managerLine), std::string::npos) << second.report;
    EXPECT_TRUE(ReadFile(folder + "/manager.sav") == ReadFile(folder + "/again.sav"));

    // The manager's game goes on after the load.
    options.saveFile.clear();
    // The load file is still manager.sav, so these days follow the twelve already played. The
    // report counts only the days of this run, hence 3 of 3.
    options.days = 3;
    const RunResult third = RunWith(options);
    ASSERT_EQ(third.exitCode, kHeadlessOk) << third.report;
    EXPECT_NE(third.report.find("Advanced 3 of 3 days"), std::string::npos);

    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 5), 0);
    // A club number outside the table is refused with 4 and leaves the game usable: the next call
    // joins another club in the same game.
    EXPECT_EQ(game.JoinAsManager(60000), 4);
    ASSERT_EQ(game.JoinAsManager(2, "Robin Vale"), 0);
    const cGameCore& core = *game.GetCore();
    const cClub* club = core.clubs.Get(2);
    EXPECT_TRUE(club->IsHumanManaged());
    // The link is checked from both sides: the club names the user as its manager, and that user
    // is the current one.
    EXPECT_EQ(club->Personnel().GetManagerRef(), core.users.GetCurrentUserRef());
    EXPECT_EQ(core.users.GetCurrentUser()->FormatFullName(), "Robin Vale");
}

// The game keeps its names in its code page; the runner prints them in UTF-8, so a terminal shows the accent.
TEST(HeadlessRun, AccentedClubNamesArePrintedInUtf8)
{
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 5), 0);
    // Zero means that no such club was found; it is not a club number the runner accepts. If
    // several names match, the last one is used.
    int32_t accented = 0;
    for (const cClub& club : game.GetCore()->clubs)
        if (std::string(club.GetName()).rfind("\xC9toile", 0) == 0) accented = club.GetRef().index;
    ASSERT_NE(accented, 0) << "the sample world has a club named \"\xC9toile ...\"";

    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.seed = 5;
    options.days = 0;
    options.userClub = accented;
    const RunResult run = RunWith(options);
    ASSERT_EQ(run.exitCode, kHeadlessOk) << run.report;
    // In UTF-8 the letter becomes the two bytes C3 89. The pair of checks demands the converted
    // name and also rules out that the raw byte is printed anywhere.
    EXPECT_NE(run.report.find("(\xC3\x89toile"), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("\xC9toile"), std::string::npos) << run.report;
}

// A Russian game prints its Cyrillic texts in UTF-8 and loads its people's tables like every other language.
TEST(HeadlessRun, ARussianGamePrintsCyrillicAndHasItsPeoplesTables)
{
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.seed = 5;
    // One day with a manager in place and the inbox traced is enough for a message from the board
    // to reach the report.
    options.days = 1;
    options.userClub = 20;
    options.language = 6;
    options.traceInbox = true;
    const RunResult run = RunWith(options);
    ASSERT_EQ(run.exitCode, kHeadlessOk) << run.report;
    // Cyrillic letters take two bytes each in UTF-8, so these 18 bytes are nine letters. They are
    // written as escapes so that the encoding of the source file does not matter.
    EXPECT_NE(run.report.find("\xD0\x9F\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5"),
              std::string::npos)
        << "the board's sender line in Cyrillic\n" << run.report;
    EXPECT_EQ(run.report.find("Load failed"), std::string::npos) << run.report;
}

TEST(HeadlessRun, AHaltReportsTheStageAndNothingIsSaved)
{
    const std::string folder = Folder();
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.days = 10;
    options.saveFile = folder + "/never.sav";
    // The third day is the one that halts, so only two complete days are counted in "Advanced 2 of
    // 10 days". The stage is reported with both its number and its name.
    const RunResult run =
        RunWith(options, [] { return std::make_unique<FailingCore>(cGameCore::kStageStadiums, 4, 3); });
    EXPECT_EQ(run.exitCode, kHeadlessHalted);
    EXPECT_NE(run.report.find("Advanced 2 of 10 days\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("Halted: stage 7 (stadiums) answered 4"), std::string::npos) << run.report;
    // A save file was asked for, but a halted game is not written, so no file may appear.
    EXPECT_FALSE(std::filesystem::exists(folder + "/never.sav"));
}

TEST(HeadlessRun, AStepAnswerThatDoesNotHaltIsReportedAndTheGameGoesOn)
{
    const std::string folder = Folder();
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.days = 5;
    // Answer 7 on day 2 does not stop the run, unlike the 4 of the test above: all five days are
    // played, the exit code stays good and the answer is only mentioned in the report.
    const RunResult run =
        RunWith(options, [] { return std::make_unique<FailingCore>(cGameCore::kStageCountries, 7, 2); });
    EXPECT_EQ(run.exitCode, kHeadlessOk);
    EXPECT_NE(run.report.find("Advanced 5 of 5 days\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("A step answered 7 at stage 9 (countries)"), std::string::npos) << run.report;
}

// A slot file that is missing or cut short, and a save into a folder that is not there: one sentence each that
// names the file, the chunk and record where there is one, and the reason.
TEST(HeadlessRun, LoadAndSaveFailuresAreSaidInWords)
{
    const std::string folder = Folder();
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.loadFile = folder + "/missing.sav";
    const RunResult missing = RunWith(options);
    EXPECT_EQ(missing.exitCode, kHeadlessFileFailed);
    // The full report is compared, not searched, so a second sentence or a line from a game
    // started in spite of the failure would be noticed.
    EXPECT_EQ(missing.report, "Loading " + options.loadFile + " failed: cannot open " + options.loadFile +
                                  ": no such file or folder\n");

    // What is not a file is refused at once with what it is: a FIFO must not wait for a writer.
    ASSERT_EQ(::mkfifo((folder + "/pipe.sav").c_str(), 0600), 0);
    const struct
    {
        std::string name;
        const char* words;
    } notFiles[] = {{folder, "is a folder"}, {folder + "/pipe.sav", "is a pipe, not a file"}};
    for (const auto& notFile : notFiles)
    {
        // The other options stay as they were, so the two runs differ only in what the load path
        // leads to.
        options.loadFile = notFile.name;
        const auto start = std::chrono::steady_clock::now();
        const RunResult refused = RunWith(options);
        // Not a measure of speed: an open that waited for a writer would never come back, and a loaded machine
        // can take a second over a refused load.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << notFile.name;
        EXPECT_EQ(refused.exitCode, kHeadlessFileFailed);
        EXPECT_EQ(refused.report,
                  "Loading " + notFile.name + " failed: cannot open " + notFile.name + ": " + notFile.words + "\n");
    }

    // A good save is made first, then cut, so that the damaged file begins exactly like a real
    // one.
    options.loadFile.clear();
    options.days = 1;
    options.saveFile = folder + "/whole.sav";
    ASSERT_EQ(RunWith(options).exitCode, kHeadlessOk);
    std::string bytes = ReadFile(options.saveFile);
    // One hundredth of the file is kept, rounded down: 250,000 bytes would become 2,500. What is
    // left must still reach into a chunk, because the message is expected to name one.
    bytes.resize(bytes.size() / 100);
    WriteFile(folder + "/cut.sav", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    options.loadFile = folder + "/cut.sav";
    options.saveFile.clear();
    const RunResult cut = RunWith(options);
    EXPECT_EQ(cut.exitCode, kHeadlessFileFailed);
    EXPECT_EQ(cut.report.rfind("Loading " + options.loadFile + " failed: chunk \"", 0), 0u) << cut.report;
    EXPECT_NE(cut.report.find("the file is short"), std::string::npos) << cut.report;

    // This run starts a new game and plays its day; only the save at the end fails. The report
    // therefore holds other lines too and is searched instead of compared. The runner does not
    // create the missing folders.
    options.loadFile.clear();
    options.saveFile = folder + "/no/such/folder/game.sav";
    const RunResult unsaved = RunWith(options);
    EXPECT_EQ(unsaved.exitCode, kHeadlessFileFailed);
    EXPECT_NE(unsaved.report.find("Saving " + options.saveFile + " failed: cannot write " + options.saveFile +
                                  ": no such file or folder\n"),
              std::string::npos)
        << unsaved.report;
}

TEST(HeadlessRun, AWorldThatCannotBeLoadedStartsNoGame)
{
    const std::string folder = Folder();
    HeadlessOptions options;
    // From here the content folder is filled step by step, and each run must fail at the next
    // thing that is still missing.
    options.contentFolder = folder + "/content";
    const RunResult empty = RunWith(options);
    EXPECT_EQ(empty.exitCode, kHeadlessNoWorld);
    EXPECT_EQ(empty.report, "The game's content could not be loaded from " + options.contentFolder +
                                ": it holds no game content (no ASSETS folder)\n");
    options.contentFolder = folder + "/elsewhere";
    EXPECT_EQ(RunWith(options).report, "The game's content could not be loaded from " + options.contentFolder +
                                           ": there is no such folder\n");
    options.contentFolder = folder + "/content";
    // The progressor's types are read first: without them nothing else is.
    std::filesystem::create_directories(folder + "/content/ASSETS");
    const RunResult noProgressor = RunWith(options);
    EXPECT_EQ(noProgressor.exitCode, kHeadlessNoWorld);
    EXPECT_NE(noProgressor.report.find("could not be loaded from " + options.contentFolder +
                                       ": the progressor's types (ASSETS\\English\\PROGRESSOR.BIN) are missing"),
              std::string::npos)
        << noProgressor.report;
    // A file with a record size of 28 and no records is enough to get past the progressor's types,
    // so the next complaint is about the countries.
    WriteFile(folder + "/content/ASSETS/English/PROGRESSOR.BIN", content::BuildRecordFile(28, {}));
    const RunResult noCountries = RunWith(options);
    EXPECT_NE(noCountries.report.find("could not be loaded from " + options.contentFolder +
                                      ": the countries (ASSETS\\COUNTRIES.BIN) are missing or damaged"),
              std::string::npos)
        << noCountries.report;

    // Countries and cities but no stadiums: the initialisation goes on, the failure is named, no game starts.
    content::CountryRecord country;
    country.id = 29;
    content::CityRecord city;
    city.id = 1;
    WriteFile(folder + "/content/ASSETS/COUNTRIES.BIN",
              content::BuildRecordFile(content::CountryRecord::kSize, {country.Pack()}));
    WriteFile(folder + "/content/ASSETS/CITIES.BIN",
              content::BuildRecordFile(content::CityRecord::kSize, {city.Pack()}));
    // No country is chosen, so no country's own folder can be the cause of the failure; what is
    // missing is the stadiums.
    options.countries = {};
    const RunResult noStadiums = RunWith(options);
    EXPECT_EQ(noStadiums.exitCode, kHeadlessNoWorld);
    EXPECT_NE(noStadiums.report.find("Load failed: PnP Initialise Stadiums\n"), std::string::npos)
        << noStadiums.report;
    // Without a world no day is played, so the line that counts the days must be absent.
    EXPECT_EQ(noStadiums.report.find("Advanced"), std::string::npos);
}

TEST(HeadlessRun, AChosenCountryWhoseDataCannotBeLoadedStartsNoGame)
{
    const std::string content = Folder() + "/content";
    // The test removes a file, so it works on a copy and leaves the shared sample world as it was.
    std::filesystem::copy(TOLVANE_SAMPLE_ROOT, content, std::filesystem::copy_options::recursive);
    std::filesystem::remove(content + "/ASSETS/VALMORIE/CLUBS.BIN");
    HeadlessOptions options;
    options.contentFolder = content;
    options.countries = {29};
    // Country 29 alone still starts: the missing file matters only once country 34, whose folder
    // it belongs to, is chosen as well.
    EXPECT_EQ(RunWith(options).exitCode, kHeadlessOk);
    options.countries = {29, 34};
    const RunResult run = RunWith(options);
    EXPECT_EQ(run.exitCode, kHeadlessNoWorld);
    EXPECT_NE(run.report.find("Load failed: PnP Initialise PNP Competitions\n"), std::string::npos) << run.report;
    // A country id that names no country is refused before anything is loaded.
    options.countries = {29, 999};
    const RunResult unknown = RunWith(options);
    EXPECT_EQ(unknown.exitCode, kHeadlessNoWorld);
    EXPECT_NE(unknown.report.find(": there is no country 999; the countries are "), std::string::npos)
        << unknown.report;
    // The message lists the ids that can be chosen, and a valid one such as 29 must be among them.
    EXPECT_NE(unknown.report.find(" 29 ("), std::string::npos) << unknown.report;
}

TEST(HeadlessRun, EachFolderLoadsItsPlayersAfterItsClubs)
{
    // The sample world with players of our own in two folders.
    const std::string folder = Folder();
    const std::string content = folder + "/content";
    std::filesystem::copy(TOLVANE_SAMPLE_ROOT, content, std::filesystem::copy_options::recursive);
    // Only the players written below: the sample world's own are taken out.
    std::vector<std::filesystem::path> samplePlayers;
    // The paths are collected before anything is removed, so the folder tree does not change while
    // the iterator walks it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content))
        if (entry.path().filename() == "PLAYERS.BIN") samplePlayers.push_back(entry.path());
    for (const std::filesystem::path& path : samplePlayers)
        std::filesystem::remove(path);
    auto player = [](uint32_t id)
    {
        std::vector<uint8_t> r(44, 0);
        r[8] = 1; // kept without a club
        // The id is stored one bit up, across bytes 10 and 11, low byte first. Id 10 gives 20 and
        // 0; id 30000 gives 60000, which is the bytes 0x60 and 0xEA. The lowest bit of byte 10
        // stays clear.
        r[10] = static_cast<uint8_t>(id << 1);
        r[11] = static_cast<uint8_t>(id >> 7);
        return r;
    };
    WriteFile(content + "/ASSETS/HARLAND/PLAYERS.BIN",
              content::BuildRecordFile(44, {player(10), player(11)}));
    // Id 11 is in both files on purpose: the folders hold four records but only three different
    // players, and the total below counts three.
    WriteFile(content + "/ASSETS/VALMORIE/PLAYERS.BIN",
              content::BuildRecordFile(44, {player(11), player(12)}));
    // An id beyond the table refuses the file, and with it the new game.
    WriteFile(content + "/ASSETS/OBERSTRAND/PLAYERS.BIN", content::BuildRecordFile(44, {player(30000)}));

    HeadlessOptions options;
    options.contentFolder = content;
    options.countries = {29, 34};
    const RunResult run = RunWith(options);
    EXPECT_EQ(run.exitCode, kHeadlessOk) << run.report;
    // The three of the folders, and the 999 generated players with which the clubs' empty squads are topped up
    // as their set-piece takers are picked.
    EXPECT_NE(run.report.find(" clubs, 1002 players\n"), std::string::npos) << run.report;
    // Country 36 brings in the folder with player 30000, so the same content that started a game
    // above now starts none.
    options.countries = {29, 36};
    EXPECT_EQ(RunWith(options).exitCode, kHeadlessNoWorld);
}

TEST(HeadlessGame, GeneratedPlayersOfTheSampleWorldAreNamedFromItsPlayers)
{
    // Two games of the same seed generate the same player.
    auto generate = []
    {
        // Each call builds its own game and returns plain text, so nothing of the first game is
        // left to influence the second.
        cHeadlessGame game;
        EXPECT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 5), 0);
        cGameCore& core = *game.GetCore();
        EXPECT_GT(core.players.GetCount(), 1000);
        EXPECT_GT(core.nameGenerator.GetUsableCount(), 0);
        const cClub* club = core.clubs.Get(core.clubs.GetHighestIndex());
        const RecordRef made = core.players.CreateGenerated(club->GetRef());
        const cPlayer* player = made.GetPlayer();
        EXPECT_NE(player, nullptr);
        // The fatal ASSERT macros return nothing and cannot be used in a function that returns a
        // string, so the null case is left by hand after the failed expectation.
        if (!player) return std::string();
        EXPECT_TRUE(core.nameGenerator.IsUsableCountry(player->GetCountryRef()));
        // Name, birth date and ability together serve as a fingerprint: a generated player that
        // differs in any of them makes the comparison below fail.
        return player->FormatFullName() + " " + std::to_string(player->GetBirthDate()) + " " +
               std::to_string(player->GetAbility());
    };
    const std::string first = generate();
    // This marker in a name would mean that it was not built from the names of the sample world's
    // players.
    EXPECT_EQ(first.find("NOT LOCALISED"), std::string::npos) << first;
    EXPECT_EQ(generate(), first);
}

// The runner runs the same start-up order as the window program and the content compiler.
TEST(HeadlessStartUp, TheRunnerRunsTheProgramsStartUpOrder)
{
    HeadlessOptions options;
    options.contentFolder = TOLVANE_SAMPLE_ROOT;
    options.days = 0;
    // The run comes first because it performs the start-up, whose state belongs to the whole
    // process. That way the test also holds when it is run alone.
    EXPECT_EQ(RunWith(options).exitCode, kHeadlessOk);
    EXPECT_TRUE(HaveStaticInitialisersRun());
    EXPECT_EQ(RunProgramStartUp(), 0); // once only
}
