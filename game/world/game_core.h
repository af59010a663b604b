#pragma once

#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/date_time.h"
#include "game/clubs/contracts.h"
#include "game/clubs/facility_types.h"
#include "game/clubs/loans.h"
#include "game/clubs/tactics.h"
#include "game/clubs/transfers.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/player_match_stats.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/competitions/progressor.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/inbox/standings.h"
#include "game/match/match_engine.h"
#include "game/people/char_skill_types.h"
#include "game/people/characteristics.h"
#include "game/people/players.h"
#include "game/people/staff_tables.h"
#include "game/people/users.h"
#include "game/world/cities.h"
#include "game/world/clubs_table.h"
#include "game/world/countries.h"
#include "game/world/emotions.h"
#include "game/world/game_clock.h"
#include "game/world/game_options.h"
#include "game/world/name_generator.h"
#include "game/world/save_game.h"
#include "game/world/save_stream.h"
#include "game/world/stadiums.h"

class cGameCore;
class cHAM;
class cStringTable;
class cTvContract;

// The one game core, or null.
extern cGameCore* g_GameCore;

// Held by whoever runs a game step or a save or load job, and by the UI's page update while it reads and
// changes the game; Step itself does not take it. Recursive, so that a field callback run inside the page
// update may step the core itself.
extern std::recursive_mutex g_GameStepLock;

// The running game: every part of the game reaches the core's owners through it. Only for code that runs
// inside a game; a record of the core's tables always does. Code that may also run outside a game (records
// made by a loader, a tool or a unit test) asks g_GameCore and answers "no game" when it is null.
// Inline: the hot paths ask it millions of times a season. Without a game there is nothing to answer: a caller
// outside one is a fault, not a case to handle.
inline cGameCore& Game()
{
    if (!g_GameCore) std::abort();
    return *g_GameCore;
}

// Where the core's progress titles go; the application installs a sink that drops them. Never null: set it
// back to DiscardCoreLog rather than to null.
using CoreLogSink = void (*)(const char* text);
void DiscardCoreLog(const char* text);
extern CoreLogSink g_CoreLogSink;

// The developer switches of the developer dialog, program-wide and unsaved; each lives with its owner and is
// reached by the word of its box ("User Transfer Offers", "User Sackings", "Background Transfers", "Account
// Reports", "Appointments", "Filters", "Players Always Accept Offers", "Club Always Accept Manager", "Run
// Forever" and the reports nothing reads). On means ticked, which is the owner's word set: a ticked "Account
// Reports" or "User Sackings" turns the reports or the sackings off. All but "Filters" are off at start-up;
// the fast forwards turn "User Transfer Offers" on for the length of their run. False for a word that names
// no switch.
bool GetDeveloperSwitch(const char* word, bool& on);
bool SetDeveloperSwitch(const char* word, bool on);

// Set after every completed run of the daily stages; the hub page reads and clears it.
extern std::atomic<int32_t> g_WorldUpdated;

// The club whose board the screens address ({club index, 13}); the human manager's joining sets it to his
// new club.
extern RecordRef g_ScreenClubRef;

// Loads and set-ups of a game whose failure does not end cGameCore::Init or cGameCore::InitPart2 on the
// spot. Each failure is logged and kept, so that the caller can tell which ones failed.
enum eCoreLoad : uint32_t
{
    kCoreLoadTactics = 1u << 0,
    kCoreLoadStadiums = 1u << 1,
    kCoreLoadManagers = 1u << 2,
    kCoreLoadCompetitions = 1u << 3,
    kCoreLoadCompSystem = 1u << 4,
    kCoreLoadClubs = 1u << 5,
    kCoreLoadPlayers = 1u << 6,
    kCoreLoadUsers = 1u << 7,
    kCoreLoadStandings = 1u << 8,
    kCoreLoadNewGameCompetitions = 1u << 9,
    kCoreLoadCoaches = 1u << 10,
    kCoreLoadPhysios = 1u << 11,
    kCoreLoadScouts = 1u << 12,
    kCoreLoadCommercialManagers = 1u << 13,
    // Without these the world is not whole and no game may start on it.
    kCoreLoadWorld = kCoreLoadTactics | kCoreLoadStadiums | kCoreLoadManagers | kCoreLoadCompetitions |
                     kCoreLoadCompSystem | kCoreLoadClubs | kCoreLoadPlayers | kCoreLoadUsers,
};
constexpr int32_t kCoreLoadCount = 14;

// The progress title of a load (without its line end), or null for a value that is not one load.
const char* GetCoreLoadTitle(uint32_t load);

// The name of a daily stage by its number, for reports; null for a number that is not a stage.
const char* GetStageName(int32_t stage);

// The game world: every table, market and system of the running game, its clock and its save stream. The
// shell makes one for each new game and each load, runs Init and then InitPart2, and then advances it only
// through Step. The state word guards all of it: whoever starts a step, a job request, a load, a save or an
// initialisation takes it from idle in one atomic operation, so at most one of them runs at a time.
class cGameCore
{
public:
    enum eState : int32_t
    {
        kStateIdle = 0,
        kStateStepping = 1, // also a core halted by a failed step
        kStateSaving = 5,
        kStateLoading = 6,
        kStateSecondPass = 7,
        kStateMatch = 8, // the real-time match runs
    };
    enum eRequest : int32_t
    {
        kRequestNone = 0,
        kRequestLoad = 3,
        kRequestSave = 4,
        kRequestPlayFixtures = 5,
    };
    // The daily stages, by their numbers (2 and 14 are not used).
    enum eStage : int32_t
    {
        kStageProgressor = 1,
        kStageEmotions = 3,
        kStageLoans = 4,
        kStageTransfers = 5,
        kStageContracts = 6,
        kStageStadiums = 7,
        kStageCities = 8,
        kStageCountries = 9,
        kStagePlayers = 10,
        kStageUsers = 11,
        kStageCompSystem = 12,
        kStageCompDefinitions = 13,
        kStageClubs = 15,
        kStageCommercialManagers = 16,
        kStageInformer = 17,
        kLastStage = 17,
    };

    static constexpr int32_t kDefaultSeed = 54321;
    // 22 June 2008 00:00, the start of every game.
    static constexpr uint32_t kStartDateWord = 1028310;
    static constexpr int32_t kTextSize = 256;
    static constexpr int32_t kCompletionDone = 999;
    // Step's answer for a stage that answered 2.
    static constexpr int32_t kHaltedByTwo = 3;

    using StepCallback = void (*)();

    cGameCore();
    virtual ~cGameCore();
    cGameCore(const cGameCore&) = delete;
    cGameCore& operator=(const cGameCore&) = delete;

    // Back to an empty, idle core. Only for a core that nothing else uses at the time.
    void Reset();
    // Makes this the running game again: the accessor, the options and every table the game reaches
    // process-wide point at this core's own (another core made since may have taken them).
    void MakeCurrent();

    // Loads the game database: 0; 4 when the countries or cities cannot be loaded or the core is not idle;
    // the progressor's own error. Other load failures do not end it: see GetLoadFailures.
    int32_t Init(const char* assetRoot, const cDateTime* startDate, int32_t seed, int32_t spare,
                 StepCallback beforeStep, StepCallback afterStep, const cGameOptions* options,
                 const char* compSystemText);
    // Finishes a new game (loaded 0) or a loaded one (1): 0, also when the core is busy with something else;
    // 4 when the world could not be loaded (nothing is done) or the competitions cannot be started.
    int32_t InitPart2(int32_t loaded);

    // Serves one pending job or advances the clock by at most a day and runs the daily stages.
    int32_t Step(int32_t minutes, int32_t dayArg);
    // The daily stages of one step; 0 when all ran, else the first stage answer that stopped them.
    int32_t RunStages(int32_t minutes, int32_t dayArg);

    // Job requests, refused (0) unless the core is idle.
    int32_t RequestJob(int32_t code);
    int32_t RequestLoad(const char* fileName, void* blockBuffer, void* secondBuffer, int32_t bufferSize);
    int32_t RequestSave(const char* fileName, void* blockBuffer, void* secondBuffer, int32_t bufferSize);
    // Sets the run-until target minutes ahead of now and the word to set to 999 after the next completed step
    // (null for none), as the advance-time hook does. 0 unless the core is idle.
    int32_t RequestAdvance(uint32_t minutes, int32_t* completionWord);
    // Clears the clock's step latches and step-done bit once the caller has shown a step, handing the week
    // and month passed to the progressor (after a new day's step, the day's seen items and the week and month
    // before go first); 0 unless idle.
    int32_t ClearStepLatches();
    void SetStepEndNotification(StepCallback notification) { m_stepEnd = notification; }

    int32_t GetState() const { return m_state.load(std::memory_order_acquire); }
    int32_t GetRequest() const { return m_request.load(std::memory_order_acquire); }
    // The real-time match takes the idle core for as long as it runs, so that no step overlaps it.
    bool ClaimForMatch() { return Claim(kStateIdle, kStateMatch); }
    void ReleaseMatch()
    {
        if (m_state.load(std::memory_order_acquire) == kStateMatch) Release();
    }
    // A step that failed with a halting answer leaves the core halted for good: it refuses every step and
    // job.
    bool IsHalted() const { return m_halted.load(std::memory_order_acquire); }
    // The stage that halted it (0: the second pass after a load), and that stage's answer.
    int32_t GetHaltStage() const { return m_haltStage; }
    int32_t GetHaltResult() const { return m_haltResult; }
    // The stage running now, or the one whose answer ended the last step early; 0 between steps.
    int32_t GetStage() const { return m_stage; }
    // eCoreLoad bits of the loads that failed in Init and InitPart2.
    uint32_t GetLoadFailures() const { return m_loadFailures; }
    // The first load of the content that failed, in words (what, which file where it is known, the answer);
    // empty when none failed.
    const std::string& GetContentFailure() const { return m_contentFailure; }
    bool IsInitialised() const { return m_initialised != 0; }
    // True when Init loaded the whole world, so a game may start on it.
    bool IsWorldLoaded() const { return m_initialised != 0 && (m_loadFailures & kCoreLoadWorld) == 0; }
    const char* GetAssetRoot() const { return m_assetRoot; }
    int32_t GetGameSeed() const { return m_globals.gameSeed; }
    int32_t GetSpare() const { return m_spare; }
    cSaveGlobals& GetGlobals() { return m_globals; }
    cSaveChecksums& GetChecksums() { return m_checksums; }
    cTvContract* GetTvContract() const { return m_tvcontract; }
    void SetTvContract(cTvContract* contract) { m_tvcontract = contract; }
    cHAM* GetHAM() const { return m_ham; }

    // Registers the 27 chunk-handler pairs of a save game on the save stream, in file order; answers how
    // many.
    int32_t RegisterSaveChunks();

    // Members, in construction order (the quick simulator and the TV contract are held by pointer below).
    cGameOptions options;
    cCountries countries;
    cCities cities;
    cStadiums stadiums;
    cStringTable* m_strings = nullptr;
    cStringTable* m_pstrings = nullptr;
    cUsers users;
    cClubs clubs;
    cPlayers players;
    cManagers managers;
    cScouts scouts;
    cCoaches coaches;
    cPhysios physios;
    cCommercialManagers commercialManagers;
    cGameClock clock;
    cContractList contracts;
    cTransferList transfers;
    cLoanList loans;
    cTactics tactics;
    cEmotions emotions;
    cNameGenerator nameGenerator;
    cMatchEngine matchEngine;
    cSaveStream saveStream;
    cStandings standings;
    cInformer informer;
    cPnPCompSystem compDefinitions;
    cCompSystem compSystem;
    // Its length is a global value, saved with the others.
    cMatchStatsLibrary matchStats{m_globals.statsLibraryLength};
    cCharacteristicsTable characteristics;
    cCharSkillTypeTable charSkillTypes;
    cFacility_Sys facilityTypes;
    cProgressor progressor;
    cConversation conversation;

protected:
    // Runs one daily stage; the stage order, the new-day rule and the stop rule are RunStages'.
    virtual int32_t RunStage(int32_t stage, int32_t dayArg);

private:
    bool Claim(int32_t from, int32_t to);
    void Release() { m_state.store(kStateIdle, std::memory_order_release); }
    void ResetMembers();
    int32_t InitBody(const char* assetRoot, const cDateTime* startDate, int32_t seed,
                     const cGameOptions* given, const char* compSystemText);
    // InitPart2 on a loaded world, with the state taken and set to 7; the caller releases it on success.
    int32_t SecondPass(int32_t loaded);
    void RefuseGame() const;
    int32_t RunJob(int32_t request);
    int32_t RunLoad();
    // After a failed load: the database read again as Init read it and, when a game was running, the game
    // put back from the snapshot taken before the load.
    void RestoreAfterFailedLoad(const std::string& snapshot);
    int32_t QueueFileJob(int32_t request, const char* fileName, void* blockBuffer, void* secondBuffer,
                         int32_t bufferSize);
    void Halt(int32_t stage, int32_t result);
    void Fail(uint32_t load, const char* title, int32_t result);
    void DeleteOwned();

    // What Init was given, so that the database can be read again the same way.
    struct InitArguments
    {
        bool hasAssetRoot = false;
        std::string assetRoot;
        cDateTime startDate{kStartDateWord};
        int32_t seed = 0;
        bool hasOptions = false;
        cGameOptions options;
        bool hasCompSystemText = false;
        std::string compSystemText;
    };
    InitArguments m_initArguments;
    // 1 once a second pass has finished a new or a loaded game on this core.
    bool m_gameStarted = false;

    cHAM* m_ham = nullptr;
    cTvContract* m_tvcontract = nullptr; // not owned
    cSaveGlobals m_globals;
    cSaveChecksums m_checksums;

    char m_jobFile[kTextSize] = {};
    void* m_jobBuffer = nullptr;
    void* m_jobSecondBuffer = nullptr;
    int32_t m_jobBufferSize = 0;
    int32_t m_initialised = 0;
    int32_t m_stage = 0;
    StepCallback m_beforeStep = nullptr;
    StepCallback m_afterStep = nullptr;
    StepCallback m_stepEnd = nullptr;
    int32_t* m_completion = nullptr;
    std::atomic<int32_t> m_state{kStateIdle};
    std::atomic<int32_t> m_request{kRequestNone};
    char m_assetRoot[kTextSize] = {};
    int32_t m_spare = 0;
    uint32_t m_loadFailures = 0;
    std::string m_contentFailure;
    void NoteContentFailure(const std::string& words);
    std::atomic<bool> m_halted{false};
    int32_t m_haltStage = 0;
    int32_t m_haltResult = 0;
};
