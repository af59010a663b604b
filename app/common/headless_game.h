#pragma once
// The one driver of a game for both programs: the headless runner and the shell's flow hooks build, advance,
// save and load a game through it, and the tests' small game is built on it.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/clubs/contracts.h"
#include "game/world/game_core.h"
#include "game/world/game_load.h"

// One message the runner answers when it is delivered: the first one of the type not yet answered. The
// replies are taken in order in the conversation the answer starts (1-based; none left: the first reply), and
// the form values are set on the forms it opens.
struct HeadlessAnswer
{
    bool accept = true;
    int32_t type = 0;
    std::vector<int32_t> replies;
    std::vector<std::pair<std::string, int32_t>> formValues;
};

// Reads an answer file: lines "accept TYPE", "dismiss TYPE", then for that answer "say N" and
// "set FIELD VALUE", and "done" closing it; '#' starts a comment. False with the line's fault in error.
bool ParseAnswerFile(const std::string& text, std::vector<HeadlessAnswer>& out, std::string& error);

// Answers the core's delivered messages the plans name (each plan once, in order, taken off the list) and plays
// the conversations they start, writing what was said and done to out.
void AnswerDeliveredMessages(cGameCore& core, std::vector<HeadlessAnswer>& plans, std::FILE* out);

// A message as it was delivered, kept for a run's inbox report (texts in the game's code page).
struct DeliveredMessage
{
    cDateTime date; // the day it was delivered on
    RecordRef about;
    int32_t type = 0;
    std::string headline;
    std::string body;
};
// Each message on its delivery day: date, sender, type and headline.
void PrintDeliveries(const std::vector<DeliveredMessage>& messages, std::FILE* out);
// A run's messages as a manager looks back on them: their number by sender (news, the board, the physio, ...),
// then the last ones whole (date, sender, headline and body).
void PrintInboxLog(const std::vector<DeliveredMessage>& messages, int32_t last, std::FILE* out);

// The countries a new game chooses unless told otherwise: the six with playable leagues.
const std::vector<int32_t>& PlayableCountries();

// A game run without a window: a game core built on a content folder and advanced day by day the way the
// shell's advance-time hook and main loop do it. Files are named by native paths; while the game exists
// every game path is taken from the file system's root, so a content folder and a slot file may lie anywhere.
class cHeadlessGame
{
public:
    using CoreFactory = std::function<std::unique_ptr<cGameCore>()>;

    // Buffer sizes of a save or load job, as the shell's save and load hooks use them.
    static constexpr int32_t kJobBufferSize = 51200;

    // Native paths: content folders and slot files are native paths, and while the game exists every game
    // path is taken from the file system's root. Game paths: they are game paths under the path root the
    // program has set (the shell's start folder), which stays.
    enum class PathMode
    {
        kNativePaths,
        kGamePaths,
    };

    explicit cHeadlessGame(CoreFactory factory = {}, PathMode paths = PathMode::kNativePaths);
    ~cHeadlessGame();
    cHeadlessGame(const cHeadlessGame&) = delete;
    cHeadlessGame& operator=(const cHeadlessGame&) = delete;

    // A new core on the content folder, initialised, with the countries chosen as the new-game screens choose
    // them (their flag bit 0), and set up for a new game with the seed: the competitions of those countries
    // load their clubs and players. 0; Init's own answer when it failed; 4 when the world could not be loaded
    // for a game (a country id that names no country included).
    int32_t NewGame(const std::string& contentFolder, int32_t seed,
                    const std::vector<int32_t>& countries = PlayableCountries());
    // The first half of NewGame, for the new-game screens: the core initialised and the countries chosen,
    // not yet set up for a game (the core's InitPart2 does that). A failed core stays, to say what failed.
    int32_t MakeWorld(const std::string& contentFolder, int32_t seed,
                      const std::vector<int32_t>& countries = PlayableCountries());
    // No game any more; the caller holds g_GameStepLock when another thread may step it.
    void DeleteGame();
    // The human manager made through the player's profile, as the new-game screens make him, joins the club
    // with the given index under the first contract its board agrees with him. 0; 4 without a game, a club of
    // that index or a manager, or when the board refuses.
    int32_t JoinAsManager(int32_t clubIndex, const char* fullName = "Alex Morrow");
    // The quick game's manager: made through the player's profile, he joins club 1 under the quick game's
    // fixed contract (a yearly wage of 100000 for three years of 365 days from today, clauses 5000, 5000 and
    // 1000), without a talk with its board. 0; 4 without a game, a club 1 or a manager.
    int32_t JoinQuickGameClub(const char* fullName = "Alex Morrow");
    static constexpr int32_t kQuickGameClub = 1;
    static constexpr int32_t kQuickGameWage = 100000;
    static constexpr int32_t kQuickGameYears = 3;

    // The club a human manager takes unless one is named: the first, by index, that plays in a league of a
    // played country, so that he has a table and a season of league matches. 0 without a game or such a club.
    int32_t FirstLeagueClub() const;
    // Whether the club of that index plays in a league of a played country (false without a game).
    bool PlaysInLeague(int32_t clubIndex) const;
    // The yearly wage and years the board agreed at the last join (0 without one).
    int32_t GetJoinWage() const { return m_joinWage; }
    int32_t GetJoinYears() const { return m_joinYears; }
    // A new core on the content folder with the game of a slot file loaded into it, which then replaces the
    // game in hand: 0 or the load's answer. A failed load leaves the game in hand as it was.
    int32_t LoadGame(const std::string& contentFolder, const std::string& slotFile);
    // 0 or the save's answer; the busy answer 31299 when the core cannot take the job.
    int32_t SaveGame(const std::string& slotFile);
    // Why the last load or save failed, in words (the file, the chunk and record, the reason); empty after
    // one that succeeded.
    const std::string& GetLastFailure() const { return m_lastFailure; }

    // Advances whole days: each day sets the run-until target a day ahead and steps until the day is done,
    // clearing the step latches after every step; on a fixture day the human manager's own match is then
    // played. Answers the number of days completed; fewer when the core halted or would not take the day.
    int32_t AdvanceDays(int32_t days);
    // The start of one day of AdvanceDays, for a caller whose steps run elsewhere (the shell's worker): sets the
    // target a day ahead with the completion word (false when the core would not take it). It plays no match:
    // in the window the hub's match day leaves the manager's own match to him.
    bool BeginDay(int32_t& completion);
    // Whether each day's advance first deletes the messages delivered until then, as the shell's advance-time
    // hook does: the manager has seen them. Off until set, so that a test can look at several days' messages;
    // the program sets it, or its inbox would fill within weeks and take no more.
    void SetClearsSeenMessages(bool on) { m_clearsSeen = on; }

    cGameCore* GetCore() const { return m_core.get(); }
    // Seconds the last save or load job took in the core's step (a load's core set-up not counted).
    double GetLastJobSeconds() const { return m_lastJobSeconds; }
    // The last non-zero answer of a step, and the stage it came from (0 for none).
    int32_t GetLastStepResult() const { return m_lastStepResult; }
    int32_t GetLastStepStage() const { return m_lastStepStage; }

    // The game language (1 English .. 7 Dutch) of the cores made from now on; 0 for the default.
    void SetLanguage(int32_t language) { m_language = language; }
    // The inbox's relevance filters of the cores made from now on (on by default).
    void SetInboxFilters(bool on) { m_inboxFilters = on; }
    // The human manager's next fixture is played in the real-time engine, headless and at full speed, and
    // its report (result, scorers, cards, possession, shots, corners) printed to out; the others as ever.
    // The commentary lines are printed as they come (minute and line) unless commentary is off.
    void PlayNextMatchLive(std::FILE* out, bool commentary = true)
    {
        m_liveOut = out;
        m_liveCommentary = commentary;
    }
    // The live match has been played (or could not start, and the quick simulator played it).
    bool IsLiveMatchDone() const { return m_liveDone; }

    // The date, the world's table counts, the human manager, the inbox, any load that failed (the content a
    // new game needs included), and a halt with the stage that caused it.
    void PrintReport(std::FILE* out) const;
    // After each day, the messages delivered since the last call, in slot order.
    std::vector<DeliveredMessage> TakeDeliveries();
    // Every message in slot order (slot, sender, type, headline) and the number still waiting.
    void PrintInbox(std::FILE* out) const;
    // One message whole; false when the slot holds none.
    bool PrintMessage(std::FILE* out, int32_t slot) const;
    void PrintLoadFailures(std::FILE* out) const;
    // Answers the delivered messages the plans name (each plan once, in order) and plays the conversations
    // they start, printing the transcript; a plan used up is removed.
    void AnswerDelivered(std::vector<HeadlessAnswer>& plans, std::FILE* out);

    static constexpr int32_t kBusy = kLoadNotServed;

private:
    int32_t MakeCore(const std::string& contentFolder, int32_t seed);
    std::string PathOf(const std::string& path) const;
    void PlayUserMatchOfDay();
    // 1 played in the real-time engine; 0 when the engine could not start it (refusal then says why, when a
    // side could not field its eleven).
    int32_t PlayLiveMatch(cFixture& fixture, std::string& refusal);
    int32_t RunJob();

    CoreFactory m_factory;
    PathMode m_paths = PathMode::kNativePaths;
    std::unique_ptr<cGameCore> m_core;
    std::string m_previousPathRoot;
    int32_t m_lastStepResult = 0;
    int32_t m_lastStepStage = 0;
    double m_lastJobSeconds = 0;
    std::string m_lastFailure;
    int32_t m_language = 0;
    bool m_inboxFilters = true;
    bool m_clearsSeen = false;
    int32_t m_joinWage = 0;
    int32_t m_joinYears = 0;
    // The delivered messages already taken.
    std::vector<const cMessage*> m_traced;
    std::FILE* m_liveOut = nullptr;
    bool m_liveDone = false;
    bool m_liveCommentary = true;
};
