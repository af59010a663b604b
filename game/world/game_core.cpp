/*
 * Builds, loads, starts and takes down the game world, and reaches the developer switches by word.
 * Init takes the state word from idle, wipes the members, reads the tables through InitBody and
 * gives the state back; InitPart2 then takes it again to finish a new or a loaded game. A failed
 * load either ends InitBody with a non-zero answer or sets a bit in m_loadFailures, and
 * IsWorldLoaded weighs both before InitPart2 goes on. The tables are also published through
 * process-wide pointers such as g_GameCore and g_StringTable, which have to follow the core in
 * use. InitBody ties the save stream to this core's members through RegisterSaveChunks.
 */
#include "game/world/game_core.h"
#include "game/inbox/informer.h"
#include "game/people/fast_forward.h"
#include "game/world/debug_switches.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/crt_random.h"
#include "engine/core/q_log.h"
#include "engine/core/random.h"
#include "engine/core/string_table.h"
#include "engine/core/system.h"
#include "game/clubs/board.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/contracts.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfer_offer.h"
#include "game/competitions/player_match_stats.h"
#include "game/match/ham.h"
#include "game/people/person.h"
#include "game/people/person_skills.h"
#include "game/world/hook_slots.h"

cGameCore* g_GameCore = nullptr;
std::recursive_mutex g_GameStepLock;

void DiscardCoreLog(const char* /*text*/) {}
CoreLogSink g_CoreLogSink = DiscardCoreLog;

std::atomic<int32_t> g_WorldUpdated{0};
RecordRef g_ScreenClubRef;
cDebugSwitches g_DebugSwitches;

namespace
{
// One row of the switch table. Exactly one of flag and value is set in each row: the accessors
// test flag and, when it is null, dereference value without a further check.
struct DeveloperSwitch
{
    const char* word;
    bool* flag;      // on while true
    int32_t* value;  // or on while the word is set
};
// Each box shows its word: "Account Reports", "Appointments" and "User Sackings" are words that turn their
// behaviour off while set.
const DeveloperSwitch kDeveloperSwitches[] = {
    {"Scout Reports", nullptr, &g_DebugSwitches.scoutReports},
    {"Coach Reports", nullptr, &g_DebugSwitches.coachReports},
    {"User Transfer Offers", &g_UserTransferOffers, nullptr},
    {"User Sackings", nullptr, &g_UserSackingsOff},
    {"Background Transfers", &g_BackgroundTransfers, nullptr},
    {"Account Reports", nullptr, &g_AccountReportsOff},
    {"Injury Reports", nullptr, &g_DebugSwitches.injuryReports},
    {"Ban Reports", nullptr, &g_DebugSwitches.banReports},
    {"Appointments", nullptr, &g_AppointmentsOff},
    {"Filters", &g_MessageFilters, nullptr},
    {"Players Always Accept Offers", &g_PlayersAlwaysAcceptOffers, nullptr},
    {"Club Always Accept Manager", &g_ClubAlwaysAcceptManager, nullptr},
    {"Run Forever", &g_RunForever, nullptr},
};

// A linear search with an exact, case-sensitive comparison, so "filters" does not find "Filters".
// Null is answered here so that it never reaches strcmp.
const DeveloperSwitch* FindDeveloperSwitch(const char* word)
{
    if (!word) return nullptr;
    for (const DeveloperSwitch& entry : kDeveloperSwitches)
        if (std::strcmp(entry.word, word) == 0) return &entry;
    return nullptr;
}
} // namespace


bool GetDeveloperSwitch(const char* word, bool& on)
{
    const DeveloperSwitch* entry = FindDeveloperSwitch(word);
    if (!entry) return false;
    // Any non-zero word reads as on, though SetDeveloperSwitch stores only 0 or 1. On an unknown
    // word the function has already returned and the caller's variable keeps its old value.
    on = entry->flag ? *entry->flag : *entry->value != 0;
    return true;
}

// Writes the owner's word as it stands, without turning its sense round: "User Sackings" set to
// true stores 1 in g_UserSackingsOff, which stops the sackings.
bool SetDeveloperSwitch(const char* word, bool on)
{
    const DeveloperSwitch* entry = FindDeveloperSwitch(word);
    if (!entry) return false;
    if (entry->flag)
        *entry->flag = on;
    else
        *entry->value = on ? 1 : 0;
    return true;
}

namespace
{
constexpr const char* kOk = "OK\n";
constexpr const char* kProblem = "Problem\n";

struct LoadTitle
{
    uint32_t load;
    const char* title;
};
// One row for each single eCoreLoad bit. A new load needs its bit, its row and a higher
// kCoreLoadCount together: without a row GetCoreLoadTitle answers null, and Init and SecondPass
// pass that answer straight on as text.
constexpr LoadTitle kLoadTitles[kCoreLoadCount] = {
    {kCoreLoadTactics, "PnP Initialise Tactics"},
    {kCoreLoadStadiums, "PnP Initialise Stadiums"},
    {kCoreLoadManagers, "PnP Initialise Managers"},
    {kCoreLoadCompetitions, "Part 1 - Initialise PNP Competitions"},
    {kCoreLoadCompSystem, "PnP Initialise Competition System"},
    {kCoreLoadClubs, "PnP Initialise Clubs"},
    {kCoreLoadPlayers, "PnP Initialise Players"},
    {kCoreLoadUsers, "Initialising Users"},
    {kCoreLoadStandings, "Initialising Standings"},
    {kCoreLoadNewGameCompetitions, "PnP Initialise PNP Competitions"},
    {kCoreLoadCoaches, "Initialising Coaches"},
    {kCoreLoadPhysios, "Initialising Physios"},
    {kCoreLoadScouts, "Initialising Scouts"},
    {kCoreLoadCommercialManagers, "Initialising Commercial Managers"},
};

void Title(const char* text)
{
    g_CoreLogSink(text);
}

// A title with its line end, as the sink receives it.
void TitleLine(const char* title)
{
    // Room for 94 characters, the line end and the terminator. A longer title would be cut by
    // snprintf and lose its line end first.
    char line[96];
    std::snprintf(line, sizeof(line), "%s\n", title);
    Title(line);
}

// Takes the array by reference, so sizeof gives its full 256 bytes and not the size of a pointer.
// Text beyond 255 characters is cut, the result is still terminated, and null becomes an empty
// text.
void CopyText(char (&out)[cGameCore::kTextSize], const char* text)
{
    std::snprintf(out, sizeof(out), "%s", text ? text : "");
}

// The load-checksum mismatch line goes to the competition log.
void LogToCompetitionLog(const char* text)
{
    if (g_GameCore) g_GameCore->compSystem.Log(text);
}

// m_tvcontract is a plain pointer that the core does not own, so it is looked up again in
// contracts. The context must be the cGameCore that was handed to SetBeforeLoad.
void RelinkTvContract(void* context)
{
    cGameCore* core = static_cast<cGameCore*>(context);
    core->SetTvContract(core->contracts.FindTvContract());
}

// Turns a const member function into the plain function with a context pointer that SetSource
// takes. The cast trusts the caller: context must point at a T, since the compiler can no longer
// check it once it is a void pointer.
template <class T, auto Sum> uint32_t SumOf(void* context)
{
    return static_cast<uint32_t>((static_cast<const T*>(context)->*Sum)());
}

// The global random state of a game seed: its top bit cleared. A state of 0 or 2^31 - 1 would repeat itself
// for ever, so those start from the default seed as a seed of 0 does.
uint32_t RandomStateOfSeed(int32_t seed)
{
    // For example, seed -5 keeps its low 31 bits and gives 2147483643, while seed -1 gives
    // 0x7FFFFFFF and so falls back to 54321.
    const uint32_t state = static_cast<uint32_t>(seed) & 0x7FFFFFFFu;
    return state == 0 || state == 0x7FFFFFFFu ? static_cast<uint32_t>(cGameCore::kDefaultSeed) : state;
}
} // namespace

// Compares for equality and does not test bits, so a mask such as kCoreLoadWorld finds no title.
const char* GetCoreLoadTitle(uint32_t load)
{
    for (const LoadTitle& entry : kLoadTitles)
        if (entry.load == load) return entry.title;
    return nullptr;
}

cGameCore::cGameCore()
{
    // Set before Reset, so that anything reached from there through Game() finds a core instead of
    // aborting. A second core takes the pointer from the first; MakeCurrent gives it back.
    g_GameCore = this;
    Reset();
}

cGameCore::~cGameCore()
{
    // Only a pointer that still names this core is cleared. Another core may have been made since,
    // and its pointer and options must survive the end of this one.
    if (g_GameCore == this) g_GameCore = nullptr;
    m_initialised = 0;
    DeleteOwned();
    informer.ReleaseBuffers();
    nameGenerator.Release();
    if (GetGameOptions() == &options) PublishGameOptions(nullptr);
}

// The string tables are published as they are, so on a core that Init has not run on yet, null is
// what the game sees. The date texts take their language from this core's options, since they too
// are process-wide.
void cGameCore::MakeCurrent()
{
    g_GameCore = this;
    PublishGameOptions(&options);
    SetDateTextLanguage(options.language);
    g_StringTable = m_strings;
    g_LanguageStringTable = m_pstrings;
    g_CharacteristicsTable = &characteristics;
    g_CharSkillTypes = &charSkillTypes;
    g_AllSkills = &charSkillTypes.GetAllSkills();
    g_DiscloserTable = &players.disclosers;
}

void cGameCore::DeleteOwned()
{
    delete m_ham;
    m_ham = nullptr;
    // Compared before the deletes, so that neither global is left pointing at a freed table, while
    // a table that another core has published stays in place. The members are set to null
    // afterwards, which makes a second call harmless: ResetMembers and the destructor both come
    // here.
    if (g_StringTable == m_strings) g_StringTable = nullptr;
    if (g_LanguageStringTable == m_pstrings) g_LanguageStringTable = nullptr;
    delete m_strings;
    delete m_pstrings;
    m_strings = nullptr;
    m_pstrings = nullptr;
}

void cGameCore::Reset()
{
    ResetMembers();
    m_request.store(kRequestNone, std::memory_order_relaxed);
    m_halted.store(false, std::memory_order_relaxed);
    m_haltStage = 0;
    m_haltResult = 0;
    // Last, because the release store makes the cleared members visible to whoever claims the core
    // next. Reset does not claim the state first, so it would also free a core that someone else
    // is still using.
    Release();
}

// Leaves m_state, m_request and m_halted alone, because Init calls this while it holds the core
// and giving the state back here would let a step in. m_initArguments is kept too.
void cGameCore::ResetMembers()
{
    m_completion = nullptr;
    m_globals.gameSeed = 0;
    std::memset(m_assetRoot, 0, sizeof(m_assetRoot));
    std::memset(m_jobFile, 0, sizeof(m_jobFile));
    m_jobBuffer = nullptr;
    m_jobSecondBuffer = nullptr;
    m_jobBufferSize = 0;
    m_tvcontract = nullptr;
    // IsWorldLoaded answers false from here until InitBody reaches its end.
    m_initialised = 0;
    m_spare = 0;
    m_beforeStep = nullptr;
    m_afterStep = nullptr;
    m_stepEnd = nullptr;
    m_stage = 0;
    m_loadFailures = 0;
    m_contentFailure.clear();
    m_gameStarted = false;

    characteristics.Clear();
    charSkillTypes.Clear();
    facilityTypes.Clear();
    conversation.Reset();
    options.Reset();
    countries.Clear();
    cities.Clear();
    stadiums.Clear();
    users.Clear();
    clubs.Clear();
    players.Clear();
    managers.Clear();
    scouts.Clear();
    coaches.Clear();
    physios.Clear();
    commercialManagers.Clear();
    clock.ResetTimes();
    compSystem.Clear();
    compDefinitions.Clear();
    contracts.Clear();
    transfers.Reset();
    loans.Reset();
    tactics.ResetAll();
    emotions.Init();
    nameGenerator.Release();
    matchEngine.Reset();
    saveStream.Reset();
    standings.Reset();
    informer.Clear();

    DeleteOwned();
    m_globals.Reset();
    matchStats.Clear();
}

// Moves the state only if it is exactly the expected one, and otherwise changes nothing and
// answers false. The strong exchange does not fail without cause, so one try is enough. Acquire on
// success pairs with the release in Release, so the new holder sees what the last one wrote.
bool cGameCore::Claim(int32_t from, int32_t to)
{
    int32_t expected = from;
    return m_state.compare_exchange_strong(expected, to, std::memory_order_acq_rel,
                                           std::memory_order_acquire);
}

// The first failure is the one the front end says; each goes to the log once, in the same words.
void cGameCore::NoteContentFailure(const std::string& words)
{
    if (m_contentFailure.empty()) m_contentFailure = words;
    Quarry_lib::qLog_PrintfTagged("CORE", "%s\n", words.c_str());
}

// For example, answer 4 from the clubs sets bit 0x20 and notes "PnP Initialise Clubs failed (4)".
// Bits are only added, so earlier failures stay on record until ResetMembers.
void cGameCore::Fail(uint32_t load, const char* title, int32_t result)
{
    m_loadFailures |= load;
    NoteContentFailure(std::string(title) + " failed (" + std::to_string(result) + ")");
}

int32_t cGameCore::Init(const char* assetRoot, const cDateTime* startDate, int32_t seed, int32_t spare,
                        StepCallback beforeStep, StepCallback afterStep, const cGameOptions* options,
                        const char* compSystemText)
{
    // The whole initialisation holds the core, so that no step can run on a half-loaded world.
    if (!Claim(kStateIdle, kStateSecondPass)) return 4;
    g_GameCore = this;
    // Wipes m_assetRoot and the options member before the arguments are read, so the caller's
    // pointers must not point at those members of this core.
    ResetMembers();
    m_request.store(kRequestNone, std::memory_order_relaxed);
    m_halted.store(false, std::memory_order_relaxed);
    m_spare = spare;
    m_beforeStep = beforeStep;
    m_afterStep = afterStep;
    // The has-flags keep a null argument apart from an empty one. InitBody treats them
    // differently: a null root becomes the current folder, and null options mean the English
    // defaults.
    InitArguments& given = m_initArguments;
    given.hasAssetRoot = assetRoot != nullptr;
    given.assetRoot = assetRoot ? assetRoot : "";
    given.startDate = startDate ? *startDate : cDateTime(kStartDateWord);
    given.seed = seed;
    given.hasOptions = options != nullptr;
    if (options) given.options = *options;
    given.hasCompSystemText = compSystemText != nullptr;
    given.compSystemText = compSystemText ? compSystemText : "";
    // Whatever the answer, the state goes back to idle afterwards. A core whose loading failed can
    // therefore be given to Init again, while InitPart2 refuses it through IsWorldLoaded.
    const int32_t result = InitBody(assetRoot, startDate, seed, options, compSystemText);
    Release();
    return result;
}

// Runs with the state held by Init. An early return leaves m_initialised at 0, which bars a game;
// the loads after the HAM only note their failures and let the rest go on.
int32_t cGameCore::InitBody(const char* assetRoot, const cDateTime* startDate, int32_t seed,
                            const cGameOptions* given, const char* compSystemText)
{
    CopyText(m_assetRoot, assetRoot ? assetRoot : ".\\");

    if (given)
    {
        options = *given;
        options.currency.SetModeForLanguage(options.language);
    }
    else
    {
        static constexpr const char* kFolders[] = {".\\english", ".\\french",  ".\\german",
                                                   ".\\italian", ".\\spanish", ".\\russian"};
        options.Reset();
        options.language = cLocale::kEnglish;
        // The folders start at slot 1, so ".\\english" goes to folders[1] and ".\\russian" to
        // folders[6]; slot 0 stays as Reset left it.
        for (int32_t i = 0; i < 6; ++i)
            std::snprintf(options.folders[i + 1], sizeof(options.folders[i + 1]), "%s", kFolders[i]);
        options.currency.SetMode(kCurrencyNative);
    }
    // Published before the first table is read, so a loader that asks for the game options gets
    // this game's and not those of an earlier core.
    PublishGameOptions(&options);
    SetDateTextLanguage(options.language);

    // The two generators can start from different numbers. Seed 0 gives 54321 to both; seed -1
    // gives 0xFFFFFFFF to the C generator but 54321 to the global one, and -1 is what is kept as
    // the game seed.
    const int32_t s = seed != 0 ? seed : kDefaultSeed;
    CrtSrand(static_cast<uint32_t>(s));
    SetRandomSeed(seed != 0 ? RandomStateOfSeed(seed) : static_cast<uint32_t>(kDefaultSeed));
    // The player code's own generator starts afresh with every new game, so a game plays the same whatever
    // the process ran before it; a save keeps it from there on.
    cPlayer::SetPlayerRandomState(cPlayer::kPlayerRandomStart);
    m_globals.gameSeed = s;

    // Done again on each Init, because ResetMembers has just reset saveStream.
    RegisterSaveChunks();

    clock.Start(startDate ? *startDate : cDateTime(kStartDateWord));

    const char* languageName = GetSystem().locale.GetLanguageName(options.language);
    charSkillTypes.Load(m_assetRoot, languageName);
    characteristics.Load(m_assetRoot, languageName);
    facilityTypes.Load(m_assetRoot, languageName);
    // The answer goes back unchanged, whereas the countries and the cities both end with 4.
    // GetContentFailure tells in words which of them it was.
    if (const int32_t result = progressor.Load(m_assetRoot, languageName); result != 0)
    {
        NoteContentFailure(std::string("the progressor's types (ASSETS\\") + languageName +
                           "\\PROGRESSOR.BIN) are missing or damaged (" + std::to_string(result) + ")");
        return result;
    }

    // 512 bytes hold the longest asset root, 255 characters, with ample room for the folder and
    // file names.
    char path[2 * kTextSize];
    Title("Init m_strings\n");
    m_strings = new cStringTable;
    g_StringTable = m_strings;
    // The Russian fonts are code page 1251, which has no accented Latin letter: the Russian game reads the data
    // table of its own language folder (the same ids, "Vallée" kept as "Vallee"), so such names do not come out
    // as Cyrillic letters. Content without one falls back to the common table.
    if (options.language == cLocale::kRussian)
    {
        std::snprintf(path, sizeof(path), "%s\\ASSETS\\%s\\STRING.SIN", m_assetRoot, languageName);
        m_strings->Init(path);
    }
    // Also true for the other languages, whose table has not been read yet. A fresh table replaces
    // the empty one so that nothing is left from a failed read, and g_StringTable must be set
    // again because it pointed at the deleted one.
    if (m_strings->GetCount() == 0)
    {
        delete m_strings;
        m_strings = new cStringTable;
        g_StringTable = m_strings;
        std::snprintf(path, sizeof(path), "%s\\ASSETS\\STRING.SIN", m_assetRoot);
        m_strings->Init(path);
    }

    Title("Init m_pstrings\n");
    m_pstrings = new cStringTable;
    g_LanguageStringTable = m_pstrings;
    std::snprintf(path, sizeof(path), "%s\\ASSETS\\%s\\P_STRING.SIN", m_assetRoot, languageName);
    m_pstrings->Init(path);

    g_LogUser.Init();

    Title("Init m_informer\n");
    informer.Init(m_assetRoot, languageName);

    Title("Initialising Countries");
    if (const int32_t result = countries.Load(m_assetRoot); result != 0)
    {
        NoteContentFailure("the countries (ASSETS\\COUNTRIES.BIN) are missing or damaged (" +
                           std::to_string(result) + ")");
        Title(kProblem);
        return 4;
    }
    Title(kOk);

    Title("PnP Initialise Cities\n");
    if (const int32_t result = cities.LoadBin(m_assetRoot); result != 0)
    {
        NoteContentFailure("the cities (ASSETS\\CITIES.BIN) are missing or damaged (" + std::to_string(result) +
                           ")");
        Title(kProblem);
        return 4;
    }
    Title(kOk);

    Title("Create HAM\n");
    // ResetMembers has already freed the one from an earlier Init, as it has the string tables, so
    // these plain assignments leak nothing.
    m_ham = new cHAM(this);

    // These do not end the initialisation; a failure leaves the world unfit for a new game.
    // A failed table load shows only as a missing "OK"; the users and the standings say "Problem".
    const auto load = [this](uint32_t which, int32_t result, bool sayProblem = false)
    {
        // The load has already run by now, since its answer is an argument of this call. The title
        // therefore appears after the work, together with its outcome; when a load hangs, the last
        // title in the log belongs to the one before it.
        const char* title = GetCoreLoadTitle(which);
        TitleLine(title);
        if (result == 0)
            Title(kOk);
        else
        {
            if (sayProblem) Title(kProblem);
            Fail(which, title, result);
        }
    };
    // Each load runs even when an earlier one failed, so one Init can report several failures
    // through GetLoadFailures.
    load(kCoreLoadTactics, tactics.LoadBin(m_assetRoot));
    load(kCoreLoadStadiums, stadiums.LoadBin(m_assetRoot));
    load(kCoreLoadManagers, managers.LoadBin(m_assetRoot));
    load(kCoreLoadCompetitions, compDefinitions.Load());
    load(kCoreLoadCompSystem, compSystem.Init("TOLVANE.COB", compSystemText));
    load(kCoreLoadClubs, clubs.Init());
    load(kCoreLoadPlayers, players.Init(m_assetRoot));

    Title("Init Emotions\n");
    emotions.Init();
    RegisterGameHooks();

    load(kCoreLoadUsers, users.Init(1), true);

    Title("Init contracts\n");
    contracts.Init();
    Title("Init transfer offers\n");
    transfers.Init();
    Title("Init loan offers\n");
    loans.Init();
    Title("Init m_tvcontract\n");
    InitTvContract();

    // Only a whole file is success: a missing one (0) or one that is not an r2 tree (4) is a failed load.
    load(kCoreLoadStandings, standings.LoadDefinitions(m_assetRoot) == cStandings::kLoaded ? 0 : 4, true);

    matchEngine.LoadFormations(m_assetRoot);

    // Says only that the end was reached, not that the loads succeeded; IsWorldLoaded also checks
    // the failure bits. Failed clubs bar a game that way, while failed standings do not, as their
    // bit is outside kCoreLoadWorld.
    m_initialised = 1;
    return 0;
}

int32_t cGameCore::InitPart2(int32_t loaded)
{
    // A load's own second pass runs inside its step, which holds the core; any other caller finds it busy.
    if (!Claim(kStateIdle, kStateSecondPass)) return 0;
    // Nothing has been changed at this point, so the state can be given back along with the
    // refusal.
    if (!IsWorldLoaded())
    {
        RefuseGame();
        Release();
        return 4;
    }
    const int32_t result = SecondPass(loaded);
    // After a failed second pass the state stays at kStateSecondPass, so nothing can claim the
    // half-prepared world. Reset is the way back to idle.
    if (result == 0) Release();
    return result;
}

void cGameCore::RefuseGame() const
{
    // A game on a world that was not loaded whole would run on missing tables.
    Quarry_lib::qLog_PrintfTagged("CORE", "The game world was not loaded; no game can start on it\n");
}

// Needs the state held by the caller. A new game (loaded 0) sets up competitions, managers, staff
// and tables; a loaded one already has them from its save and needs only the name generator and
// the count of active players.
int32_t cGameCore::SecondPass(int32_t loaded)
{
    // The staff say "Problem" on a failure; the competitions' set-up only leaves its "OK" out.
    const auto step = [this](uint32_t which, int32_t result, bool sayProblem = true)
    {
        const char* title = GetCoreLoadTitle(which);
        TitleLine(title);
        if (result == 0)
        {
            Title(kOk);
            return true;
        }
        if (sayProblem) Title(kProblem);
        Fail(which, title, result);
        return false;
    };

    if (loaded == 0)
    {
        // Its own bit is not part of kCoreLoadWorld, so the club and player bits are added to make
        // IsWorldLoaded false. From no earlier failures, the mask becomes 0x200 + 0x20 + 0x40 =
        // 0x260.
        if (!step(kCoreLoadNewGameCompetitions, compDefinitions.NewGame(), false))
        {
            // The chosen countries' clubs and players are missing: the game cannot go on.
            m_loadFailures |= kCoreLoadClubs | kCoreLoadPlayers;
            return 4;
        }
        managers.SetUpForNewGame();
    }

    Title("Init Name Generator\n");
    // A save carries what the saved game learnt; only an older one is learnt from its players.
    if (loaded == 0 || !nameGenerator.IsRestored()) nameGenerator.Init(countries, players);

    if (loaded == 0)
    {
        // The answers of the four staff steps are not used: a failure is logged and sets its bit,
        // but these bits lie outside kCoreLoadWorld and the game starts all the same.
        step(kCoreLoadCoaches, coaches.NewGame());
        step(kCoreLoadPhysios, physios.NewGame());
        step(kCoreLoadScouts, scouts.NewGame());
        step(kCoreLoadCommercialManagers, commercialManagers.NewGame());
        clubs.ForEach(PrepareClubForNewGame, nullptr);
        Title("Kickstarting All League Comps\n");
        // Comes after the clubs have been prepared. A failure sets no eCoreLoad bit, so the answer
        // 4 and the log line are what tells the caller.
        if (compSystem.KickStartTables() != 0)
        {
            Quarry_lib::qLog_PrintfTagged("CORE", "Kickstarting All League Comps: Problem\n");
            return 4;
        }
    }

    players.CountActive();
    Title("Core Part 2 - Completed Sucessfully\n");
    m_gameStarted = true;
    return 0;
}

// The table is local and only collects the pairs until RegisterOn hands them to saveStream. The
// contexts are addresses of this core's members, so the core must stay in place for as long as its
// stream is used.
int32_t cGameCore::RegisterSaveChunks()
{
    cSaveChunkTable table;
    table.Set(SAVE_PAIR_TIME, &clock);
    table.Set(SAVE_PAIR_TACTICS, &tactics);
    table.Set(SAVE_PAIR_STADIUMS, &stadiums);
    table.Set(SAVE_PAIR_COMP_DEFINITIONS, &compDefinitions);
    table.Set(SAVE_PAIR_COMP_SYSTEM, &compSystem);
    table.Set(SAVE_PAIR_FIX_SYSTEM, &compSystem.GetFixSystem());
    table.Set(SAVE_PAIR_PLAYER_LIBRARY, &matchStats);
    table.Set(SAVE_PAIR_CLUBS, &clubs);
    table.Set(SAVE_PAIR_ALL_SKILLS, &charSkillTypes);
    table.Set(SAVE_PAIR_MANAGERS, &managers);
    table.Set(SAVE_PAIR_PLAYERS, &players);
    table.Set(SAVE_PAIR_USER, &users);
    table.Set(SAVE_PAIR_CONTRACTS, &contracts);
    table.Set(SAVE_PAIR_TRANSFERS, &transfers);
    table.Set(SAVE_PAIR_SCOUTS, &scouts);
    table.Set(SAVE_PAIR_COACHES, &coaches);
    table.Set(SAVE_PAIR_PHYSIOS, &physios);
    table.Set(SAVE_PAIR_COMMERCIAL_MANAGERS, &commercialManagers);
    // The transfer list fills two chunks, and its object form is taken by SAVE_PAIR_TRANSFERS
    // above, so this pair names its functions itself. The lambdas capture nothing, which lets them
    // serve as plain functions; the list comes back through the context.
    table.Set(
        SAVE_PAIR_COMPLETED_TRANSFERS,
        [](cSaveStream& s, void* c) { return static_cast<cTransferList*>(c)->LoadCompletedChunk(s); },
        [](cSaveStream& s, void* c) { return static_cast<cTransferList*>(c)->SaveCompletedChunk(s); },
        &transfers);
    table.Set(SAVE_PAIR_LOANS, &loans);
    table.Set(SAVE_PAIR_LOG_USER, &g_LogUser);
    // Gives the saved globals their way to the name generator, which is a separate member of the
    // core.
    m_globals.names = &nameGenerator;
    table.Set(SAVE_PAIR_GLOBALS, &m_globals);
    table.Set(SAVE_PAIR_STANDINGS, &standings);
    table.Set(SAVE_PAIR_INFORMER, &informer);
    // Free functions with a null context: this chunk is not tied to a member of the core.
    table.Set(SAVE_PAIR_CLUB_CENTRES, ClubCentres_LoadChunk, ClubCentres_SaveChunk, nullptr);
    table.Set(SAVE_PAIR_PROGRESSOR, &progressor);
    table.Set(SAVE_PAIR_CHECKSUM, &m_checksums);

    // Each source pairs a type in SumOf with an address that must be of that same type. Exchanging
    // &compDefinitions and &compSystem below would still compile, but would read each object as
    // the other's class. The players also pass a second function, which works out their sum from
    // the stream.
    m_checksums.SetSource(
        CHECKSUM_PLAYERS, SumOf<cPlayers, &cPlayers::SumChecksums>, &players,
        [](void* c, const cSaveStream& s, uint32_t& sum) { return static_cast<cPlayers*>(c)->JobChecksums(s, sum); });
    m_checksums.SetSource(CHECKSUM_CLUBS, SumOf<cClubs, &cClubs::SumChecksums>, &clubs);
    m_checksums.SetSource(CHECKSUM_USERS, SumOf<cUsers, &cUsers::SumChecksums>, &users);
    m_checksums.SetSource(CHECKSUM_CONTRACTS, SumOf<cContractList, &cContractList::SumChecksums>, &contracts);
    m_checksums.SetSource(CHECKSUM_STADIUMS, SumOf<cStadiums, &cStadiums::SumChecksums>, &stadiums);
    m_checksums.SetSource(CHECKSUM_COMP_DEFINITIONS, SumOf<cPnPCompSystem, &cPnPCompSystem::GetChecksum>,
                          &compDefinitions);
    m_checksums.SetSource(CHECKSUM_COMP_SYSTEM, SumOf<cCompSystem, &cCompSystem::GetChecksum>, &compSystem);
    m_checksums.SetSource(CHECKSUM_FIX_SYSTEM, SumOf<cFixSystem, &cFixSystem::GetChecksum>,
                          &compSystem.GetFixSystem());
    m_checksums.SetSource(CHECKSUM_COACHES, SumOf<cCoaches, &cCoaches::SumChecksums>, &coaches);
    m_checksums.SetSource(CHECKSUM_PHYSIOS, SumOf<cPhysios, &cPhysios::SumChecksums>, &physios);
    m_checksums.SetSource(CHECKSUM_COM_MANAGERS,
                          SumOf<cCommercialManagers, &cCommercialManagers::SumChecksums>,
                          &commercialManagers);
    // This callback gets no context, so it finds the log through g_GameCore, whichever core that
    // is at the time; the relinking callback is given this core itself.
    m_checksums.SetLog(LogToCompetitionLog);
    m_checksums.SetBeforeLoad(RelinkTvContract, this);

    return table.RegisterOn(saveStream);
}
