#include "app/shell/flow_questions.h"
#include "app/shell/flow_hooks.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/common/game_step_worker.h"
#include "app/common/headless_game.h"
#include "app/common/save_slot_file.h"
#include "engine/core/q_log.h"
#include "engine/core/system.h"
#include "game/people/fast_forward.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/save_stream.h"
#include "platform/path_resolver.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/save_slot_fields.h"

int32_t g_NewGameSeed = 0;
int32_t g_DayDoneWord = 0;
std::vector<int32_t> g_QuickGameCountries;

namespace
{
std::unique_ptr<cHeadlessGame> s_game;

// Templates of the inbox messages that keep the fast forward waiting for the user.
constexpr int32_t kTimedMessageTypes[] = {257, 28, 34, 37};
constexpr uint32_t kRunForeverMinutes = 364 * cGameClock::kMinutesPerDay;
// The state the "Search" page waits for; this core never searches in a state of its own.
constexpr int32_t kCoreStateSearching = 3;
// The game's content is the start folder's ASSETS.
constexpr const char* kContentRoot = ".\\";

int32_t AnswerZero(int32_t*, cFR_If*) { return 0; }
int32_t AnswerOne(int32_t*, cFR_If*) { return 1; }

int32_t MissingQuestion(int32_t*, cFR_If*)
{
    g_DebugTraceHook("Missing Question..");
    return 0;
}

cHeadlessGame& ShellGame()
{
    if (!s_game) s_game = std::make_unique<cHeadlessGame>(cHeadlessGame::CoreFactory{},
                                                          cHeadlessGame::PathMode::kGamePaths);
    return *s_game;
}

// The step's end only raises a flag from the worker; the main thread's next data pass refreshes the page.
std::atomic<bool> s_stepEnded{false};
void NoteStepEnd() { s_stepEnded.store(true, std::memory_order_release); }

// Both new-game hooks: a core for the new-game screens with the playable countries plugged in. 0 when it
// could be made; else nothing is kept and the answer says why.
int32_t MakeNewGameCore(int32_t language, bool startGame)
{
    cHeadlessGame& game = ShellGame();
    game.DeleteGame();
    game.SetLanguage(language);
    const int32_t seed = g_NewGameSeed != 0 ? g_NewGameSeed
                                            : NewGameSeedFromClock(g_UIRoot ? g_UIRoot->clock.GetElapsed() : 0.0);
    const std::vector<int32_t> countries =
        startGame && !g_QuickGameCountries.empty() ? g_QuickGameCountries : PlayableCountries();
    const int32_t result =
        startGame ? game.NewGame(kContentRoot, seed, countries) : game.MakeWorld(kContentRoot, seed);
    if (result != 0)
    {
        Quarry_lib::qLog_PrintfTagged("SHELL", "The new game could not be made: %d\n", static_cast<int>(result));
        game.DeleteGame();
        return result;
    }
    game.SetClearsSeenMessages(true);
    game.GetCore()->SetStepEndNotification(NoteStepEnd);
    return 0;
}

// The core's state word as the exception pages see it: the main thread copies it once a frame, so the
// runner, which writes into a bound word when its page ends, never writes into the core's own.
int32_t s_coreStateShown = 0;
int32_t s_coreBusyPrev = 0;
int32_t s_searchPrev = 0;

// "CoreBusy" shows its page while a step runs, "Search" while the core searches (state 3).
void BindCoreBusyFlags()
{
    if (g_FlowSystem == nullptr) return;
    RefreshCoreStateFlags();
    cFR_Runner& runner = g_FlowSystem->runner;
    runner.BindException("CoreBusy", &s_coreStateShown, &s_coreBusyPrev, 1, cGameCore::kStateStepping, 1);
    runner.BindException("Search", &s_coreStateShown, &s_searchPrev, 1, kCoreStateSearching, 1);
}

// --- Life cycle --------------------------------------------------------------------------------------------

int32_t RecreateCoreHook(int32_t*, cFR_If*)
{
    if (MakeNewGameCore(GetSystem().locale.GetLanguage(), false) != 0) return 1;
    BindCoreBusyFlags();
    return 0;
}

int32_t NewGameHook(int32_t*, cFR_If*)
{
    if (MakeNewGameCore(1, true) != 0) return 1;
    // The quick game's manager joins club 1 (the sample world's first club plays in a league) under the fixed
    // quick-game contract.
    if (ShellGame().JoinQuickGameClub() != 0) return 1;
    return 0;
}

int32_t InitCorePart2Hook(int32_t*, cFR_If*)
{
    if (g_GameCore != nullptr) g_GameCore->InitPart2(0);
    return 0;
}

int32_t NewClubInGameHook(int32_t*, cFR_If*)
{
    return g_GameCore != nullptr && g_GameCore->users.GetCurrentClubRef().IsOfKind(kKindClub) ? 1 : 0;
}

// g_SaveGamePath is a game path; the slot file is opened natively.
std::optional<std::string> NativePath(const std::filesystem::path& gamePath, platform::PathUse use)
{
    if (gamePath.empty()) return std::nullopt;
    return platform::ResolvePath(gamePath.string().c_str(), use);
}

bool SaveFileExists()
{
    const std::optional<std::string> file = NativePath(g_SaveGamePath, platform::PathUse::Read);
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

int32_t LoadCheckHook(int32_t*, cFR_If*) { return SaveFileExists() ? 2 : 1; }
int32_t MemoryCardCheckHook(int32_t*, cFR_If*) { return SaveFileExists() ? 0 : 5; }

// The notice a hook asked for, opened once the flow has gone on to its page; the one open and since when.
uint32_t s_pendingNotice = 0;
uint32_t s_openNotice = 0;
uint32_t s_noticeSince = 0;

// A save or load that failed: the reason goes to the dialog over the page the flow returns to (and the log).
int32_t FileFailure(uint32_t notice, const std::string& reason)
{
    g_SaveOutcome.slot = g_SaveSlotIndex + 1;
    g_SaveOutcome.reason = reason;
    g_SaveOutcome.keepSlot = true;
    s_pendingNotice = notice;
    Quarry_lib::qLog_PrintfTagged("SHELL", "%s: %s\n",
                                  notice == kNoticeLoadFailed ? "The game could not be loaded"
                                                              : "The game could not be saved",
                                  reason.c_str());
    return 1;
}

// A save or load job queued on the core and served by the next game step (the worker's): its stage (0 idle,
// 1 queued), the two transfer buffers it holds until the hook sees it served, and the file it names.
struct FileJob
{
    int32_t stage = 0;
    std::vector<uint8_t> buffer, second;
    std::string file;
    SaveSlotInfo info;

    bool Queue(cGameCore& core, bool save)
    {
        buffer.assign(cHeadlessGame::kJobBufferSize, 0);
        second.assign(cHeadlessGame::kJobBufferSize, 0);
        file = g_SaveGamePath.string();
        const int32_t queued = save ? core.RequestSave(file.c_str(), buffer.data(), second.data(),
                                                       cHeadlessGame::kJobBufferSize)
                                    : core.RequestLoad(file.c_str(), buffer.data(), second.data(),
                                                       cHeadlessGame::kJobBufferSize);
        if (queued == 0)
        {
            Free();
            return false;
        }
        stage = 1;
        return true;
    }
    // Whether the queued job is still waiting or running.
    bool Pending(const cGameCore& core, int32_t request) const
    {
        return !core.IsHalted() && (core.GetState() != cGameCore::kStateIdle || core.GetRequest() == request);
    }
    // Why the served job failed, in words; empty when it succeeded.
    static std::string Failure(const cGameCore& core)
    {
        const std::string& words = core.saveStream.GetFailure();
        if (!words.empty()) return words;
        if (core.IsHalted())
            return "the loaded game could not be set going (stage " + std::to_string(core.GetHaltStage()) +
                   " answered " + std::to_string(core.GetHaltResult()) + ")";
        if (const int32_t error = core.saveStream.GetLastError(); error != 0)
            return std::string(SaveResultText(error)) + " (" + std::to_string(error) + ")";
        if (!core.IsWorldLoaded()) return "the game's content could not be loaded";
        return {};
    }
    void Free()
    {
        stage = 0;
        std::vector<uint8_t>().swap(buffer);
        std::vector<uint8_t>().swap(second);
    }
};
FileJob s_loadJob;
FileJob s_saveJob;

// Loads into the core in hand (the flow recreates it first): the job is queued, the worker's step serves it,
// and the hook asks again until it has been served.
int32_t LoadGameHook(int32_t*, cFR_If*)
{
    cGameCore* core = g_GameCore;
    if (s_loadJob.stage == 0)
    {
        SaveSlotInfo& info = s_loadJob.info;
        const std::optional<std::string> slotFile =
            NativePath(SaveSlotInfoPath(g_SaveGamePath), platform::PathUse::Read);
        const SlotFileRead read = slotFile ? ReadSaveSlotInfo(*slotFile, info) : SlotFileRead::kMissing;
        if (read == SlotFileRead::kMissing)
            return FileFailure(kNoticeLoadFailed, "there is no saved game in this slot");
        if (read == SlotFileRead::kShort)
            Quarry_lib::qLog_PrintfTagged("SHELL", "The slot file of %s is short\n", g_SaveGamePath.string().c_str());
        if (core == nullptr || s_game == nullptr || s_game->GetCore() != core)
            return FileFailure(kNoticeLoadFailed, "there is no game to load into");
        if (!s_loadJob.Queue(*core, false)) return kHookAskAgain;
        return kHookAskAgain;
    }
    if (core == nullptr || s_game == nullptr || s_game->GetCore() != core)
    {
        s_loadJob.Free();
        return FileFailure(kNoticeLoadFailed, "the game was closed before the load was served");
    }
    if (s_loadJob.Pending(*core, cGameCore::kRequestLoad)) return kHookAskAgain;
    s_loadJob.Free();
    if (const std::string why = FileJob::Failure(*core); !why.empty())
    {
        // A load that failed part way leaves no half-read game behind.
        s_game->DeleteGame();
        return FileFailure(kNoticeLoadFailed, why);
    }
    // The slot's options hold only once its game has loaded; values outside their ranges are fitted.
    if (const std::string fitted = s_loadJob.info.ApplyOptions(); !fitted.empty())
        Quarry_lib::qLog_PrintfTagged("SHELL", "The slot file of %s: %s\n", g_SaveGamePath.string().c_str(),
                                      fitted.c_str());
    g_SaveOutcome.keepSlot = false;
    s_game->SetClearsSeenMessages(true);
    core->SetStepEndNotification(NoteStepEnd);
    return 0;
}

// The user's save folder is made by the first save that needs it. False, with the reason, when it cannot be.
bool MakeSaveFolder(std::string& why)
{
    const std::string folder = platform::GetSaveFolder();
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    why = "the save folder " + folder + " cannot be made: " + error.message();
    return false;
}

// The save is queued on the core and served by the worker's next step; the hook asks again until it has been.
int32_t SaveGameHook(int32_t*, cFR_If*)
{
    cGameCore* core = g_GameCore;
    if (core == nullptr || s_game == nullptr || s_game->GetCore() != core)
    {
        s_saveJob.Free();
        return FileFailure(kNoticeSaveFailed, "there is no game to save");
    }
    if (s_saveJob.stage == 0)
    {
        if (core->GetState() != cGameCore::kStateIdle) return kHookAskAgain;
        SaveSlotInfo& info = s_saveJob.info;
        info = SaveSlotInfo();
        if (!info.TakeGame(*core)) return FileFailure(kNoticeSaveFailed, "there is no manager whose game to save");
        info.TakeOptions();
        std::string why;
        if (!MakeSaveFolder(why)) return FileFailure(kNoticeSaveFailed, why);
        s_saveJob.Queue(*core, true);
        return kHookAskAgain;
    }
    if (s_saveJob.Pending(*core, cGameCore::kRequestSave)) return kHookAskAgain;
    s_saveJob.Free();
    if (const std::string why = FileJob::Failure(*core); !why.empty()) return FileFailure(kNoticeSaveFailed, why);
    // The slot file is written once the save has succeeded (not before it), so a slot never shows a game it
    // does not hold.
    std::string why = "the slot file's folder cannot be found for " + g_SaveGamePath.string();
    const std::optional<std::string> slotFile = NativePath(SaveSlotInfoPath(g_SaveGamePath), platform::PathUse::Write);
    if (!slotFile || !WriteSaveSlotInfo(*slotFile, s_saveJob.info, &why)) return FileFailure(kNoticeSaveFailed, why);
    g_SaveOutcome.slot = g_SaveSlotIndex + 1;
    g_SaveOutcome.date = s_saveJob.info.dateText;
    g_SaveOutcome.reason.clear();
    g_SaveOutcome.keepSlot = false;
    s_pendingNotice = kNoticeSaved;
    return 0;
}

int32_t NextDayHook(int32_t*, cFR_If*)
{
    cGameCore* core = g_GameCore;
    if (core == nullptr || s_game == nullptr) return -1;
    if (core->GetState() != cGameCore::kStateIdle) return kHookAskAgain;
    if (g_DayDoneWord == cGameCore::kCompletionDone)
    {
        // The day is played and nothing more: a match day's own match waits for the manager (the hub's match
        // day, live or quick), or it would be played before he sees it and again when he plays it.
        g_DayDoneWord = 0;
        return 0;
    }
    // The day has been asked for and is not done: the worker steps it.
    if (g_DayDoneWord == 1) return kHookAskAgain;
    SetFlowFlag("CoreBusy", 1);
    if (!s_game->BeginDay(g_DayDoneWord)) return kHookAskAgain;
    return kHookAskAgain;
}

void StopFastForward(cGameCore& core)
{
    SetDeveloperSwitch("User Transfer Offers", false);
    SetDeveloperSwitch("Background Transfers", false);
    g_FastForward.active = 0;
    core.clock.SetRunUntil(0);
}

bool TimedMessageWaiting(const cGameCore& core)
{
    for (const int32_t type : kTimedMessageTypes)
        if (core.informer.FindMessageOfType(type) >= 0) return true;
    return false;
}

int32_t FastForwardHook(int32_t*, cFR_If*)
{
    cGameCore* core = g_GameCore;
    if (core == nullptr || core->users.GetCurrentUser() == nullptr) return 1;
    if (core->GetState() != cGameCore::kStateIdle) return 0;
    core->informer.Refresh();
    if (core->users.GetCurrentUser()->StartFastForward(0) != 0)
    {
        SetFlowFlag("CoreBusy", 0);
        return 0;
    }
    StopFastForward(*core);
    return 1;
}

int32_t FastForwardProgressHook(int32_t*, cFR_If*)
{
    cGameCore* core = g_GameCore;
    if (core == nullptr) return 1;
    bool runForever = false;
    if (GetDeveloperSwitch("Run Forever", runForever) && runForever)
    {
        core->clock.SetRunUntil(core->clock.GetTime() + kRunForeverMinutes);
        return kHookAskAgain;
    }
    if (g_FastForward.waiting != 0)
    {
        if (core->GetState() != cGameCore::kStateIdle) return kHookAskAgain;
        StopFastForward(*core);
        g_FastForward.waiting = 0;
        g_FastForward.stopWord = 0;
        core->informer.Refresh();
        return 1;
    }
    if (g_FastForward.stopWord != 0)
    {
        StopFastForward(*core);
        g_FastForward.waiting = 0;
        g_FastForward.stopWord = 0;
        return 1;
    }
    cUserManager* user = core->users.GetCurrentUser();
    if (user != nullptr && user->StartFastForward(0) != 0)
    {
        SetFlowFlag("CoreBusy", 0);
        if (core->GetState() != cGameCore::kStateIdle) return kHookAskAgain;
        const uint32_t target = core->clock.GetRunUntil();
        if (target != 0 && target != core->clock.GetTime())
        {
            core->informer.Refresh();
            return kHookAskAgain;
        }
        if (!TimedMessageWaiting(*core)) core->informer.Refresh();
        StopFastForward(*core);
        return 1;
    }
    if (!TimedMessageWaiting(*core))
    {
        g_FastForward.waiting = 1;
        return kHookAskAgain;
    }
    StopFastForward(*core);
    return 1;
}

int32_t FormatCardHook(int32_t*, cFR_If*)
{
    SetFlowFlag("NoControl", 1);
    return 0;
}

int32_t FadeInHook(int32_t*, cFR_If*)
{
    if (g_UIRoot != nullptr) g_UIRoot->fade.Start();
    return 0;
}

const FlowHookEntry kLifeCycleHooks[] = {
    {0, MissingQuestion},
    {2, InDataPass<NextDayHook>},
    {3, InDataPass<FastForwardHook>},
    {4, AnswerZero},
    {7, AnswerZero},
    {8, AnswerZero},
    {9, AnswerZero},
    {10, LoadCheckHook},
    {11, AnswerZero},
    {12, AnswerZero},
    {13, InDataPass<LoadGameHook>},
    {14, MemoryCardCheckHook},
    {15, InDataPass<SaveGameHook>},
    {16, FormatCardHook},
    {18, AnswerZero},
    {19, AnswerZero},
    {20, AnswerZero},
    {21, AnswerZero},
    {28, AnswerZero},
    {31, FadeInHook},
    {32, AnswerOne},
    {34, AnswerOne},
    {35, FadeInHook},
    {36, InDataPass<RecreateCoreHook>},
    {37, InDataPass<NewClubInGameHook>},
    {39, InDataPass<NewGameHook>},
    {40, InDataPass<InitCorePart2Hook>},
    {45, InDataPass<FastForwardProgressHook>},
};
} // namespace

int32_t NewGameSeedFromClock(double seconds)
{
    constexpr int64_t kModulus = 2147483647;
    const double scaled = std::fabs(seconds) * 54321.0;
    const int64_t raw = scaled < 9.0e18 ? static_cast<int64_t>(scaled) : static_cast<int64_t>(std::fmod(scaled, 9.0e18));
    const int64_t seed = raw % kModulus;
    return seed == 0 ? 1 : static_cast<int32_t>(seed);
}

void RunFileNotices(uint32_t nowMs)
{
    cFR_System* flow = g_FlowSystem;
    if (flow == nullptr) return;
    cFR_Runner& runner = flow->runner;
    if (s_pendingNotice != 0 && !runner.active.empty() && !runner.active.back()->IsQuestion())
    {
        if (const cFR_Node* node = flow->FindNode(MakeFlowNodeId(1, s_pendingNotice)))
            if (cFR_Node* shown = ActivateFlowNode(runner, *node, nullptr)) shown->Run();
        s_openNotice = s_pendingNotice;
        s_noticeSince = nowMs;
        s_pendingNotice = 0;
    }
    if (s_openNotice == kNoticeSaved && nowMs - s_noticeSince >= kSavedNoticeMs)
    {
        if (cFR_Node* notice = runner.FindActive(MakeFlowNodeId(1, kNoticeSaved))) notice->SetFinished(true);
        s_openNotice = 0;
    }
}

void RefreshCoreStateFlags()
{
    s_coreStateShown = g_GameCore != nullptr ? g_GameCore->GetState() : cGameCore::kStateIdle;
}

void SetFlowFlag(const char* name, int32_t value)
{
    if (g_FlowSystem != nullptr) g_FlowSystem->SetFlag(name, value);
}

int32_t RunInDataPass(FlowHook hook, int32_t* value, cFR_If* question)
{
    std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock);
    if (!stepLock.owns_lock()) return kHookAskAgain;
    // What the worker's step queued for the main thread.
    if (s_stepEnded.exchange(false)) SetRefreshFlag();
    return hook(value, question);
}

cHeadlessGame* GetShellGame() { return s_game.get(); }

void DeleteShellGame() { s_game.reset(); }

int32_t RegisterFlowQuestions()
{
    return g_UIRoot != nullptr ? RegisterFlowQuestions(g_UIRoot->flow.hooks) : 0;
}

int32_t RegisterFlowQuestions(cFR_HookTable& table)
{
    // A notice asked for by a program that has ended is not the next one's.
    s_pendingNotice = 0;
    s_openNotice = 0;
    if (table.Allocate(kHookCount) == 0) return 0;
    for (const FlowHookEntry& entry : kLifeCycleHooks)
        table.Register(entry.id, entry.hook);
    RegisterOtherFlowHooks(table);
    return 1;
}

int32_t AskFlowQuestion(const cFR_HookTable& table, int32_t id, cFR_If* question)
{
    const FlowHook hook = table.Get(id);
    int32_t value = 0;
    return hook != nullptr ? hook(&value, question) : 0;
}
