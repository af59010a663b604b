/*
 * Turns command-line arguments into a HeadlessOptions, then plays a game without a display from
 * them and writes a text report. The parser refuses bad input before anything is loaded, and
 * RunHeadless then passes through its stages in order: check the content folder, load or create
 * the game, advance days, report, benchmark, save. One exit code links the stages: once it leaves
 * kHeadlessOk, the later ones are skipped. Verbose output goes through a file-scope pointer that
 * is set when a run starts and cleared when it ends, so two runs in one process must not overlap.
 */
#include "app/headless/headless_runner.h"
#include "app/headless/season_report.h"
#include "engine/scene/q_program_start.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/common/season_awards.h"
#include "game/world/shown_text.h"
#include "engine/core/q_log.h"
#include "engine/core/system.h"
#include "game/clubs/club.h"
#include "game/clubs/loans.h"
#include "game/world/save_stream.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/conv_board.h"
#include "game/inbox/conv_staff.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/inbox/standing_report.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "platform/path_resolver.h"
#include "platform/posix_file.h"

namespace
{
// Where engine log lines and core titles go; null drops them. The stream is borrowed from
// RunHeadless's caller and not closed here. It sits at file scope because PrintTitle is installed
// as a plain function and has no other way to learn the stream.
FILE* s_verboseOut = nullptr;

// 1..7 for a language name ("English" .. "Dutch"), 0 for any other.
int32_t LanguageOfName(const std::string& name)
{
    // Ids start at 1, which leaves 0 free to mean an unknown name; the parser turns that 0 into a
    // usage error.
    for (int32_t id = 1; id <= 7; ++id)
        if (name == GetSystem().locale.GetLanguageName(id)) return id;
    return 0;
}

void PrintTitle(const char* text)
{
    if (s_verboseOut) std::fputs(text, s_verboseOut);
}

// The engine's log lines go with the core's titles: printed with --verbose, else left out, the runner saying
// what failed in its own words (with no listener the log would print each line twice, to both outputs).
class cRunLog : public Quarry_lib::qLogListener
{
public:
    // Registers as soon as it is built, so the object has to live as long as lines may be logged;
    // RunHeadless keeps it on its stack for the whole run.
    cRunLog() { Quarry_lib::qLog_Get().AddListener(this); }
    void Output(const char* line) override
    {
        if (s_verboseOut) std::fputs(line, s_verboseOut);
    }
};

// Takes the text only if the whole of it is one decimal number that fits 32 bits; on failure out
// keeps its old value. "12x" stops at the x and is refused, as is "abc", where nothing is
// converted and end stays on the a. A sign is accepted, so callers that need a positive number
// test the range themselves.
bool ParseInt(const char* text, int32_t& out)
{
    if (!text || !*text) return false;
    // strtoll leaves errno alone on success, so an old value has to be cleared for the test below
    // to mean an overflow of this call.
    errno = 0;
    char* end = nullptr;
    // Read into a wider type so that a number such as 3000000000 arrives intact and is refused by
    // the range test instead of being cut to 32 bits.
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}
// "A,B,,C" to its parts, empty ones included.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // For "A,B,,C" the commas are found at 1, 3 and 4, which gives "A", "B" and an empty part; the
    // rest from position 5, "C", is added after the loop. An empty text gives one empty part, not
    // none, which is why the country option tests for it first.
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

// The text is written by hand and nothing ties it to ParseHeadlessArguments or to the defaults in
// HeadlessOptions: a new option, a changed default or a changed range has to be entered here too.
// It is a string literal, so the pointer stays valid for the whole program.
const char* HeadlessUsage()
{
    return "Usage: tolvane-headless [options]\n"
           "  --content DIR   the compiled game content (default: the build's sample content)\n"
           "  --seed N        seed of a new game (default 1)\n"
           "  --days N        days to advance (default 1)\n"
           "  --load FILE     continue the game saved in FILE instead of starting a new one\n"
           "  --save FILE     save the game to FILE at the end\n"
           "  --countries A,B,...  ids of the countries a new game chooses (default: the six playable ones; an\n"
           "                  empty list chooses none)\n"
           "  --user-club N|league  a new game's human manager joins the club with index N, or with 'league'\n"
           "                  the first club that plays in a league of a chosen country\n"
           "  --live-match N  the human manager (of club N; he joins it in a new game) watches his next fixture:\n"
           "                  it is played in the real-time engine and its report printed; without --days the\n"
           "                  run stops after that match (a season at most); the commentary is printed as\n"
           "                  it comes (minute, line)\n"
           "  --quiet         the live match's report without its commentary\n"
           "  --bench-save N  at the end, N times: play a day, save (unchanged blocks reused), save again with\n"
           "                  every block compressed, load; print the least and the median time of each job\n"
           "                  (the game ends N days later)\n"
           "  --language NAME the game language: English, French, German, Italian, Spanish, Russian or Dutch\n"
           "  --no-filters    the inbox keeps every message, relevant to the manager or not\n"
           "  --trace-inbox   print each message on the day it is delivered (date, sender, type, headline)\n"
           "  --inbox [N]     at the end, the run's messages counted by sender and the last N (10) whole, then\n"
           "                  the inbox as it stands (slot, sender, type, headline) and the waiting count\n"
           "  --keep-inbox    delivered messages stay from day to day (a full inbox then takes no more); by\n"
           "                  default each day's advance deletes them, the manager having seen them\n"
           "  --show-message SLOT  at the end, print the message in the inbox slot whole\n"
           "  --verbose       print the game core's progress titles\n"
           "  --standings     after the run, print the standing scores of the human manager's chairman, staff\n"
           "                  and players\n"
           "  --answer accept:TYPE | dismiss:TYPE  answer the next delivered message of the type (repeatable)\n"
           "  --answers FILE  answers from a file: 'accept TYPE' or 'dismiss TYPE', then 'say N' (the reply\n"
           "                  taken in its conversation) and 'set FIELD VALUE' lines, and 'done'; the fields of\n"
           "                  the bid form: fee, appearances, appearance-percent, goals, goal-percent, sell-on,\n"
           "                  up-front, instalments; of the contract form: wage, years, goal-bonus,\n"
           "                  signing-on-fee, clean-sheet-bonus, star, veteran, young; of the loan form: length\n"
           "                  (0..2), share, option (1 or 0); of the friendly form: date (YYYYMMDD), opponent (a\n"
           "                  club's number), away (1 or 0); of a staff form: wage, years; of the manager's\n"
           "                  contract: wage, years, clause1..clause3; position; and slot1..slot12 of a\n"
           "                  player selection (1 selects)\n";
}

// Looks for one entry directly inside the folder and goes no deeper. The reason is written only
// when the answer is false.
bool CheckContentFolder(const std::string& folder, std::string& why)
{
    namespace fs = std::filesystem;
    // With an error code passed in, the filesystem calls report a missing or unreadable folder
    // here instead of throwing, so the user gets a sentence and not an aborted run.
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status))
        why = "there is no such folder";
    else if (!fs::is_directory(status))
        why = "it is not a folder";
    else
    {
        // The content's files are named in any letter case, as the path resolver finds them.
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        {
            std::string name = entry->path().filename().string();
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char can hold for bytes above 127.
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // An entry called "Assets" or "assets" matches as well, but a plain file of that name
            // does not: the search goes on past it.
            if (name == "ASSETS" && entry->is_directory(error)) return true;
        }
        // The loop ends either at the last entry or on an error, and the error code tells the two
        // apart: a folder that could not be listed is not reported as one without content.
        why = error ? "it cannot be read (" + error.message() + ")" : "it holds no game content (no ASSETS folder)";
    }
    return false;
}

namespace
{
// The whole of an answer file; false with the reason in error (a folder, a file that cannot be read or is
// larger than an answer file could sensibly be).
bool ReadAnswerFile(const char* path, std::string& text, std::string& error)
{
    // 1 << 20 is 1048576 bytes, the 1 MB named in the message below; change both together.
    constexpr size_t kMaxAnswerFile = 1u << 20;
    std::string why;
    if (platform::ReadWholeFile(path, text, why, kMaxAnswerFile)) return true;
    // errno must be looked at straight after the failed read, before another call can change it.
    // The other branch relies on the reader's reason starting with "cannot read ": that much is
    // cut off so that the words do not appear twice.
    error = errno == EFBIG ? std::string("answer file ") + path + " is larger than 1 MB"
                           : "cannot read answer file " + why.substr(std::strlen("cannot read "));
    return false;
}
} // namespace

// Walks the arguments once, then checks the combinations that depend on more than one option, so
// the order on the command line does not matter for those. Options are filled in as they are met:
// after a failure they hold whatever came before the bad argument and should not be run.
int ParseHeadlessArguments(int argc, const char* const* argv, HeadlessOptions& options, std::string& error)
{
    // Record that the option was present, since its value cannot show it: --seed 1 leaves the same
    // seed as no option at all.
    bool seedGiven = false, countriesGiven = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Only a look ahead: i moves on when the option really takes the value, so a flag at the
        // end of the line needs none.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h")
        {
            // Returns at once, before the checks at the end, so help works without a content
            // folder. A bad argument standing before --help is still reported first.
            options.helpAsked = true;
            return kHeadlessOk;
        }
        if (arg == "--verbose" || arg == "--no-filters" || arg == "--trace-inbox" || arg == "--inbox" ||
            arg == "--keep-inbox")
        {
            // The or keeps what an earlier argument switched on; a plain assignment would let
            // --verbose --inbox turn verbose off again.
            options.verbose = options.verbose || arg == "--verbose";
            options.noFilters = options.noFilters || arg == "--no-filters";
            options.traceInbox = options.traceInbox || arg == "--trace-inbox";
            options.listInbox = options.listInbox || arg == "--inbox";
            options.keepInbox = options.keepInbox || arg == "--keep-inbox";
            // --inbox may be followed by the number of messages to show whole.
            if (arg == "--inbox" && value && std::isdigit(static_cast<unsigned char>(*value)))
            {
                // The number is optional, so it is taken only when it starts with a digit: in
                // "--inbox --quiet" the second word stays an option. Once taken it must be a full
                // positive number, so "--inbox 0" and "--inbox 5x" are errors.
                ++i;
                if (!ParseInt(value, options.inboxShown) || options.inboxShown <= 0)
                {
                    error = std::string("bad number of messages: ") + value;
                    return kHeadlessUsage;
                }
            }
            continue;
        }
        if (arg == "--standings" || arg == "--quiet")
        {
            options.standings = options.standings || arg == "--standings";
            options.quiet = options.quiet || arg == "--quiet";
            continue;
        }
        // Every option with a value has to be listed here as well as in the chain below. The last
        // branch of that chain reads the value as --days without testing the name, so an option
        // listed here but given no branch would set the number of days.
        if (arg != "--content" && arg != "--load" && arg != "--save" && arg != "--seed" && arg != "--days" &&
            arg != "--countries" && arg != "--user-club" && arg != "--bench-save" && arg != "--language" &&
            arg != "--show-message" && arg != "--answer" && arg != "--answers" && arg != "--live-match")
        {
            error = "unknown option " + arg;
            return kHeadlessUsage;
        }
        if (!value)
        {
            error = "missing value after " + arg;
            return kHeadlessUsage;
        }
        // From here the value counts as used, whatever it looks like; that is what lets a negative
        // seed such as "--seed -5" through.
        ++i;
        if (arg == "--content")
            options.contentFolder = value;
        else if (arg == "--load")
            options.loadFile = value;
        else if (arg == "--save")
            options.saveFile = value;
        else if (arg == "--countries")
        {
            countriesGiven = true;
            // Drops the playable countries set by default, and those of an earlier --countries:
            // the last list given counts. A stray comma makes an empty part, so "1,,2" is refused.
            options.countries.clear();
            // An empty list chooses no country: only the European competitions are in play.
            for (const std::string& part : *value ? SplitList(value) : std::vector<std::string>())
            {
                int32_t id = 0;
                if (!ParseInt(part.c_str(), id) || id <= 0)
                {
                    error = std::string("bad country list: ") + value;
                    return kHeadlessUsage;
                }
                options.countries.push_back(id);
            }
        }
        else if (arg == "--seed")
        {
            seedGiven = true;
            if (!ParseInt(value, options.seed))
            {
                error = std::string("bad seed: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--bench-save")
        {
            if (!ParseInt(value, options.benchSave) || options.benchSave <= 0)
            {
                error = std::string("bad number of save runs: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--language")
        {
            if ((options.language = LanguageOfName(value)) == 0)
            {
                error = std::string("unknown language: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--show-message")
        {
            if (!ParseInt(value, options.showMessage) || options.showMessage < 1 ||
                options.showMessage > cInformer::kInboxCapacity)
            {
                error = std::string("bad inbox slot: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--answer")
        {
            const std::string text = value;
            const size_t colon = text.find(':');
            const std::string how = text.substr(0, colon);
            int32_t type = 0;
            // For "accept:12" the colon is at 6, so how is "accept" and the number is read from
            // position 7. The missing colon is tested first because the position after it would
            // make no sense then.
            if (colon == std::string::npos || (how != "accept" && how != "dismiss") ||
                !ParseInt(text.c_str() + colon + 1, type) || type <= 0)
            {
                error = "bad answer (accept:TYPE or dismiss:TYPE): " + text;
                return kHeadlessUsage;
            }
            options.answers.push_back(HeadlessAnswer{how == "accept", type, {}, {}});
        }
        else if (arg == "--answers")
        {
            std::string text;
            if (!ReadAnswerFile(value, text, error) || !ParseAnswerFile(text, options.answers, error))
                return kHeadlessUsage;
        }
        else if (arg == "--live-match")
        {
            // Club indices run from 1 to 65535 here and for --user-club; 0 is kept for "no live
            // match".
            if (!ParseInt(value, options.liveMatch) || options.liveMatch <= 0 || options.liveMatch > 0xFFFF)
            {
                error = std::string("bad club index: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (arg == "--user-club")
        {
            // The word is the only way to get kFirstLeagueClub, which is -1: a typed -1 falls to
            // the number branch and is refused as not positive. The real club is looked up after
            // the world exists.
            if (std::strcmp(value, "league") == 0)
                options.userClub = HeadlessOptions::kFirstLeagueClub;
            else if (!ParseInt(value, options.userClub) || options.userClub <= 0 || options.userClub > 0xFFFF)
            {
                error = std::string("bad club index: ") + value;
                return kHeadlessUsage;
            }
        }
        else if (!ParseInt(value, options.days) || options.days < 0)
        {
            error = std::string("bad number of days: ") + value;
            return kHeadlessUsage;
        }
        else
            options.daysGiven = true;
    }
    // A loaded game keeps what it was saved with: options that only shape a new game would be ignored.
    if (!options.loadFile.empty())
    {
        // Names the first offending option only. This has to come before the live-match step,
        // which may fill in userClub itself.
        const char* ignored = seedGiven ? "--seed" : countriesGiven ? "--countries" : options.userClub ? "--user-club" : nullptr;
        if (ignored)
        {
            error = std::string(ignored) + " cannot be used with --load: a loaded game keeps the seed, countries and " +
                    "manager it was saved with";
            return kHeadlessUsage;
        }
    }
    if (options.liveMatch != 0)
    {
        // Only the human manager's match is held back from the quick simulator for the engine.
        if (options.userClub == 0 && options.loadFile.empty()) options.userClub = options.liveMatch;
        // In a new game the two clubs must be the same number; --user-club league is still -1 at
        // this point and so does not go with --live-match. For a loaded game userClub is 0 here,
        // and the manager's club is not compared.
        if (options.userClub != 0 && options.userClub != options.liveMatch)
        {
            error = "--live-match must name the human manager's club";
            return kHeadlessUsage;
        }
        // An upper limit, not the length of the run: RunHeadless stops on the day the match is
        // done. With --days given, that number stands even if the match comes earlier.
        if (!options.daysGiven) options.days = 366;
    }
    // The parser supplies no folder of its own, so a default has to be in options before the call.
    if (options.contentFolder.empty())
    {
        error = "no content folder given";
        return kHeadlessUsage;
    }
    return 0;
}

namespace
{
// The least and the median of a job's times.
struct JobTimes
{
    // In seconds, one entry in both vectors for each timed job. Print needs at least one entry, as
    // it reads the first and the middle of the sorted times.
    std::vector<double> wall;
    std::vector<double> cpu;

    void Print(std::FILE* out, const char* job) const
    {
        // Takes the times by value so that sorting leaves the stored order alone. With an even
        // count the median is the mean of the middle two: 0.1, 0.2, 0.3 and 0.4 s give (0.2 + 0.3)
        // / 2, printed as 250 ms, with a least time of 100 ms.
        const auto leastAndMedian = [](std::vector<double> seconds) {
            std::sort(seconds.begin(), seconds.end());
            const size_t n = seconds.size();
            const double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
            return std::pair<double, double>(seconds.front() * 1000, median * 1000);
        };
        const auto [wallLeast, wallMedian] = leastAndMedian(wall);
        const auto [cpuLeast, cpuMedian] = leastAndMedian(cpu);
        std::fprintf(out, "%s: min %.1f ms, median %.1f ms; CPU min %.1f ms, median %.1f ms over %zu runs\n", job,
                     wallLeast, wallMedian, cpuLeast, cpuMedian, wall.size());
    }
};

// The process's processor time, every thread's: a save's compression runs on several.
double ProcessCpuSeconds()
{
    // The reading means something only as a difference between two calls. With several threads at
    // work that difference can be larger than the elapsed time.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Each run plays a day (not timed) and saves the game as a player would after it: the blocks the day left
// unchanged are taken packed from the save before, every other block is compressed. The same save with
// every block compressed follows, so what the reuse saves shows apart; then the game is loaded back. False
// when a day or a job failed (reported). The game ends runs days later than it stood.
bool BenchSave(cHeadlessGame& game, const HeadlessOptions& options, std::FILE* out)
{
    std::error_code error;
    // The process id in the name keeps two benchmarks running at the same time from writing over
    // each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path(error) /
                                       ("tolvane-bench-save-" + std::to_string(getpid()) + ".sav");
    if (error)
    {
        std::fprintf(out, "Bench save: no scratch folder (%s)\n", error.message().c_str());
        return false;
    }
    JobTimes afterDay, everyBlock, loads;
    // Processor time is measured around the call, but elapsed time is the game's own figure for
    // its last job, so it must be fetched before another job replaces it. The job's result is
    // handed back, 0 meaning success.
    const auto timed = [&](JobTimes& times, const auto& job) {
        const double cpu = ProcessCpuSeconds();
        const int32_t result = job();
        times.cpu.push_back(ProcessCpuSeconds() - cpu);
        times.wall.push_back(game.GetLastJobSeconds());
        return result;
    };
    const auto save = [&] { return game.SaveGame(file.string()); };
    // The first save keeps the blocks the runs' saves compare with.
    bool good = save() == 0;
    if (!good) std::fprintf(out, "Bench save: saving %s failed: %s\n", file.string().c_str(), game.GetLastFailure().c_str());
    for (int32_t run = 0; good && run < options.benchSave; ++run)
    {
        if (game.AdvanceDays(1) != 1)
        {
            std::fprintf(out, "Bench save: the game halted\n");
            good = false;
            break;
        }
        int32_t result = timed(afterDay, save);
        if (result == 0)
        {
            // Without this the second save could again take over blocks from the one just made and
            // would not measure full compression.
            game.GetCore()->saveStream.ForgetKeptBlocks();
            result = timed(everyBlock, save);
        }
        // Remembers which step the result belongs to, as result is reused for the load; the
        // failure message picks "loading" or "saving" by it. After a good load the next run plays
        // its day on the loaded game.
        const bool saved = result == 0;
        if (saved) result = timed(loads, [&] { return game.LoadGame(options.contentFolder, file.string()); });
        if (result != 0)
        {
            std::fprintf(out, "Bench save: %s %s failed: %s\n", saved ? "loading" : "saving", file.string().c_str(),
                         game.GetLastFailure().c_str());
            good = false;
        }
    }
    // Reached after a failed run too, so the scratch file does not stay behind. A failure to
    // delete it does not change the answer.
    std::filesystem::remove(file, error);
    if (!good) return false;
    afterDay.Print(out, "Save after a day");
    everyBlock.Print(out, "Save, every block compressed");
    loads.Print(out, "Load");
    return true;
}
} // namespace

namespace
{
// On a season's last day, its report.
void ReportSeasonEnd(const cHeadlessGame& game, std::FILE* out)
{
    const cGameCore& core = *game.GetCore();
    // Does nothing on other days, so the day loops can call it after each day without testing the
    // date.
    if (!IsSeasonReportDay(core)) return;
    const cDateTime today = core.clock.GetDate();
    char title[64];
    // A season is named after the two years it spans and ends in the second: a last day in 2005
    // gives "Season 2004/05 ends". The two-digit padding keeps the 05 from shrinking to 5.
    std::snprintf(title, sizeof title, "Season %d/%02d ends", today.GetYear() - 1, today.GetYear() % 100);
    PrintSeasonReport(core, title, out);
}

// Goes one day at a time because the report must be made while the clock still stands on the
// season's last day. Answers the days really played, fewer than asked when the game stops; the
// caller takes the difference as a halt.
int32_t AdvanceReportingSeasons(cHeadlessGame& game, int32_t days, std::FILE* out)
{
    int32_t done = 0;
    while (done < days && game.AdvanceDays(1) == 1)
    {
        ++done;
        ReportSeasonEnd(game, out);
    }
    return done;
}
} // namespace

namespace
{
std::string ClubName(const cGameCore& core, int32_t index)
{
    // An index that leads to no club still gives printable text, such as "club 12", so messages
    // need no test of their own.
    const cClub* club = index > 0 ? core.clubs.Get(index) : nullptr;
    return club ? Shown(club->GetName()) : "club " + std::to_string(index);
}

// The human manager joins the club (0: no club qualified), saying what the board agreed, and in one line when
// the club has no league to play in. False when he could not join.
bool JoinClub(cHeadlessGame& game, int32_t club, std::FILE* out)
{
    if (club == 0)
    {
        std::fputs("No club plays in a league of the chosen countries: no manager joins\n", out);
        return false;
    }
    // The wage and the years printed below are the outcome of this call, so they are read only
    // after it has succeeded.
    if (game.JoinAsManager(club) != 0)
    {
        std::fprintf(out, "No manager could join club %d\n", club);
        return false;
    }
    const cGameCore& core = *game.GetCore();
    std::fprintf(out, "The board of %s (club %d) agreed a wage of %d a year for %d year%s\n",
                 ClubName(core, club).c_str(), club, game.GetJoinWage(), game.GetJoinYears(),
                 game.GetJoinYears() == 1 ? "" : "s");
    if (!game.PlaysInLeague(club))
    {
        // 0 when no club qualifies, in which case the hint is left out. Having no league is only
        // reported: the manager has joined and the answer is still true.
        const int32_t first = game.FirstLeagueClub();
        const std::string hint = first ? " (the first club that does: " + std::to_string(first) + " " +
                                             ClubName(core, first) + ", --user-club league)"
                                       : std::string();
        std::fprintf(out, "%s plays in no league of the chosen countries: no table and no league matches%s\n",
                     ClubName(core, club).c_str(), hint.c_str());
    }
    return true;
}
} // namespace

// There is a single way out at the bottom, so that the log sink and the verbose stream are reset
// after failures too. A new early return would leave both pointing at the caller's stream.
int RunHeadless(const HeadlessOptions& options, std::FILE* out, cHeadlessGame::CoreFactory factory)
{
    // The same start-up as every other program.
    RunProgramStartUp();
    s_verboseOut = options.verbose ? out : nullptr;
    g_CoreLogSink = PrintTitle;
    // Declared before the game and therefore destroyed after it, so the listener still exists
    // while the game is torn down.
    const cRunLog runLog;
    cHeadlessGame game(std::move(factory));
    game.SetLanguage(options.language);
    game.SetInboxFilters(!options.noFilters);
    game.SetClearsSeenMessages(!options.keepInbox);

    int exitCode = kHeadlessOk;
    std::string why;
    // Checked before loading or creating a game, so a mistyped folder is answered with its own
    // reason and not with a failure from deep in the loading.
    if (!CheckContentFolder(options.contentFolder, why))
    {
        std::fprintf(out, "The game's content could not be loaded from %s: %s\n", options.contentFolder.c_str(),
                     why.c_str());
        exitCode = kHeadlessNoWorld;
    }
    else if (!options.loadFile.empty())
    {
        const int32_t result = game.LoadGame(options.contentFolder, options.loadFile);
        if (result != 0)
        {
            std::fprintf(out, "Loading %s failed: %s\n", options.loadFile.c_str(), game.GetLastFailure().c_str());
            game.PrintReport(out);
            exitCode = kHeadlessFileFailed;
        }
        else
            std::fprintf(out, "Loaded %s\n", options.loadFile.c_str());
    }
    else
    {
        const int32_t result = game.NewGame(options.contentFolder, options.seed, options.countries);
        if (result != 0)
        {
            const cGameCore* core = game.GetCore();
            // Takes the most telling reason there is: the game's last failure, else the core's
            // content failure, else the bare result number. The core is tested for null because a
            // failed start may not have left one.
            const std::string words = !game.GetLastFailure().empty() ? game.GetLastFailure()
                                      : core && !core->GetContentFailure().empty()
                                          ? core->GetContentFailure()
                                          : "the initialisation answered " + std::to_string(result);
            std::fprintf(out, "The game world could not be loaded from %s: %s\n", options.contentFolder.c_str(),
                         words.c_str());
            game.PrintLoadFailures(out);
            exitCode = kHeadlessNoWorld;
        }
        else
        {
            std::fprintf(out, "New game, seed %d\n", game.GetCore()->GetGameSeed());
            // Turns the "league" choice into a club now that the world is there. The result can be
            // 0, which JoinClub reports as a failure; the test below therefore looks at userClub,
            // where 0 means that no manager was asked for.
            const int32_t club =
                options.userClub == HeadlessOptions::kFirstLeagueClub ? game.FirstLeagueClub() : options.userClub;
            if (options.userClub != 0 && !JoinClub(game, club, out)) exitCode = kHeadlessNoWorld;
        }
    }

    if (exitCode == kHeadlessOk)
    {
        int32_t done = 0;
        int32_t days = options.days;
        std::vector<DeliveredMessage> delivered;
        // Asked for before the first day so that the next fixture is caught even if it falls on
        // that day; whether it has been played is tested after each day below.
        if (options.liveMatch != 0) game.PlayNextMatchLive(out, !options.quiet);
        if (options.traceInbox || options.listInbox || !options.answers.empty() || options.liveMatch != 0)
        {
            // Day by day, so that each message is printed, kept and answered on its delivery day; those of
            // the game's start (the join's) before the first day, which deletes them.
            std::vector<HeadlessAnswer> answers = options.answers;
            // Printing and keeping come before answering, so the trace shows a message ahead of
            // what its answer causes. The answers are worked on in a copy because the options are
            // constant.
            const auto deliveries = [&] {
                std::vector<DeliveredMessage> fresh = game.TakeDeliveries();
                if (options.traceInbox) PrintDeliveries(fresh, out);
                if (options.listInbox) delivered.insert(delivered.end(), fresh.begin(), fresh.end());
                if (!answers.empty()) game.AnswerDelivered(answers, out);
            };
            deliveries();
            while (done < days && game.AdvanceDays(1) == 1)
            {
                ++done;
                ReportSeasonEnd(game, out);
                deliveries();
                // Shortening days to done ends the loop and also keeps the later comparison from
                // calling this a halt: a match on day 12 of 366 reports "Advanced 12 of 12 days".
                if (options.liveMatch != 0 && !options.daysGiven && game.IsLiveMatchDone()) days = done;
            }
        }
        else
            done = AdvanceReportingSeasons(game, days, out);
        std::fprintf(out, "Advanced %d of %s\n", done, Counted(days, "day").c_str());
        game.PrintReport(out);
        // Between a season's end and the next season's start the season-end report has said it all.
        if (IsLeagueSeasonRunning(*game.GetCore()))
            PrintSeasonReport(*game.GetCore(), "Season to date", out, true);
        if (options.listInbox)
        {
            PrintInboxLog(delivered, options.inboxShown, out);
            game.PrintInbox(out);
        }
        if (options.showMessage != 0 && !game.PrintMessage(out, options.showMessage))
            std::fprintf(out, "No message in slot %d\n", options.showMessage);
        if (options.standings) PrintStandingsReport(*game.GetCore(), out);
        // Days left unplayed count as a halt even if the core does not say so itself. The reports
        // above are printed in either case, but the benchmark and the save are then skipped.
        if (game.GetCore()->IsHalted() || done != days) exitCode = kHeadlessHalted;
        // A watched match that did not take place is a failed run even when all the days were
        // played, so a script can tell from the exit code.
        if (options.liveMatch != 0 && !game.IsLiveMatchDone())
        {
            std::fprintf(out, "Club %d had no fixture in the %d days played: no match was watched\n",
                         options.liveMatch, done);
            exitCode = kHeadlessHalted;
        }
    }

    // Runs before the final save, so with both options the saved game is the one the benchmark
    // left, benchSave days further on.
    if (exitCode == kHeadlessOk && options.benchSave > 0 && !BenchSave(game, options, out))
        exitCode = kHeadlessFileFailed;

    if (exitCode == kHeadlessOk && !options.saveFile.empty())
    {
        const int32_t result = game.SaveGame(options.saveFile);
        if (result != 0)
        {
            std::fprintf(out, "Saving %s failed: %s\n", options.saveFile.c_str(), game.GetLastFailure().c_str());
            exitCode = kHeadlessFileFailed;
        }
        else
            std::fprintf(out, "Saved %s\n", options.saveFile.c_str());
    }

    // The stream belongs to the caller, who may close it after the return; lines logged later must
    // not reach it.
    g_CoreLogSink = DiscardCoreLog;
    s_verboseOut = nullptr;
    return exitCode;
}
