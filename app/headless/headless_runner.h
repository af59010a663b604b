#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/headless_game.h"

struct HeadlessOptions
{
    std::string contentFolder;
    int32_t seed = 1;
    int32_t days = 1;
    std::string loadFile;
    std::string saveFile;
    std::vector<int32_t> countries = PlayableCountries();
    // The club index a new game's human manager joins; 0 for a game without one, kFirstLeagueClub for the
    // first club that plays in a league of a played country.
    static constexpr int32_t kFirstLeagueClub = -1;
    int32_t userClub = 0;
    // The club (the human manager's) whose next fixture is played in the real-time engine; 0 for none.
    // Without --days the run goes on until that match is played (a season at most) and stops there.
    int32_t liveMatch = 0;
    // The live match's report without its commentary lines.
    bool quiet = false;
    bool daysGiven = false;
    // Saves and loads of the game at the end of the run, timed; 0 for none.
    int32_t benchSave = 0;
    bool verbose = false;
    // The game language by name ("English" .. "Dutch"); 0 for the default.
    int32_t language = 0;
    bool noFilters = false;
    // The delivered messages stay from day to day instead of going when the next day starts.
    bool keepInbox = false;
    bool traceInbox = false;
    // At the end, the run's messages counted by sender and the last of them whole (--inbox [N]), and the
    // inbox's slots as they stand.
    bool listInbox = false;
    static constexpr int32_t kInboxShownByDefault = 10;
    int32_t inboxShown = kInboxShownByDefault;
    // The inbox slot to show after the run; 0 for none.
    int32_t showMessage = 0;
    // After the run, the standing scores of the human manager's chairman, staff and players.
    bool standings = false;
    // The messages to answer (--answer and --answers), in order.
    std::vector<HeadlessAnswer> answers;
    // --help: the usage is printed and nothing runs.
    bool helpAsked = false;
};

// Whether a content folder can hold a game's content: it exists, is a folder and has an ASSETS folder; false
// with the reason in words.
bool CheckContentFolder(const std::string& folder, std::string& why);

// Exit codes of the runner.
enum HeadlessExit : int
{
    kHeadlessOk = 0,
    kHeadlessUsage = 1,
    kHeadlessNoWorld = 2,
    kHeadlessHalted = 3,
    kHeadlessFileFailed = 4,
};

// 0 (with helpAsked set for --help), or kHeadlessUsage with a message in error.
int ParseHeadlessArguments(int argc, const char* const* argv, HeadlessOptions& options, std::string& error);
const char* HeadlessUsage();
// Runs the whole program on parsed options, writing its report to out; answers the exit code.
int RunHeadless(const HeadlessOptions& options, std::FILE* out, cHeadlessGame::CoreFactory factory = {});
