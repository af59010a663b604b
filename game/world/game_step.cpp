#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/q_log.h"
#include "game/world/game_core.h"
#include "game/world/process_state.h"
#include "platform/path_resolver.h"

namespace
{
// The fixed order of the daily stages, with their names for reports. The table stages, the emotions and the
// informer act on a new day only; the others are called on every step and decide for themselves what a step
// means to them.
struct StageSlot
{
    int32_t stage;
    bool newDayOnly;
    const char* name;
};
constexpr StageSlot kStageOrder[] = {
    {cGameCore::kStageProgressor, false, "progressor"},
    {cGameCore::kStageEmotions, true, "emotions"},
    {cGameCore::kStageLoans, false, "loan market"},
    {cGameCore::kStageTransfers, false, "transfer market"},
    {cGameCore::kStageContracts, false, "contracts"},
    {cGameCore::kStageStadiums, true, "stadiums"},
    {cGameCore::kStageCities, true, "cities"},
    {cGameCore::kStageCountries, true, "countries"},
    {cGameCore::kStagePlayers, true, "players"},
    {cGameCore::kStageUsers, true, "users"},
    {cGameCore::kStageCompSystem, false, "competition system"},
    {cGameCore::kStageCompDefinitions, false, "competition definitions"},
    {cGameCore::kStageClubs, false, "clubs"},
    {cGameCore::kStageCommercialManagers, true, "commercial managers"},
    {cGameCore::kStageInformer, true, "informer"},
};

// Answers that halt the core.
bool IsHalting(int32_t result)
{
    return result == 2 || result == 4 || result == 5 || result == 6;
}
} // namespace

const char* GetStageName(int32_t stage)
{
    for (const StageSlot& slot : kStageOrder)
        if (slot.stage == stage) return slot.name;
    return nullptr;
}

int32_t cGameCore::Step(int32_t minutes, int32_t dayArg)
{
    // Taking the core from idle is the one test that lets a step in.
    if (!Claim(kStateIdle, kStateStepping)) return 0;
    if (clock.HasFlags(cGameClock::kLatches))
    {
        Release();
        return 0;
    }

    const int32_t request = m_request.load(std::memory_order_relaxed);
    if (request == kRequestLoad || request == kRequestSave) return RunJob(request);

    if (clock.HasFlags(cGameClock::kStepDone))
    {
        Release();
        return 0;
    }

    if (request == kRequestPlayFixtures)
    {
        compSystem.GetFixSystem().PlayRemainingFixtures(clock.GetDate());
        m_request.store(kRequestNone, std::memory_order_relaxed);
        Release();
        return 0;
    }

    int32_t advance = minutes;
    const uint32_t target = clock.GetRunUntil();
    if (target != 0)
    {
        if (clock.GetTime() < target)
        {
            const uint32_t left = target - clock.GetTime();
            advance =
                static_cast<int32_t>(left < cGameClock::kMinutesPerDay ? left : cGameClock::kMinutesPerDay);
        }
        else
            clock.SetRunUntil(0);
    }
    if (advance <= 0)
    {
        Release();
        return 0;
    }

    if (m_beforeStep) m_beforeStep();
    clock.Advance(static_cast<uint32_t>(advance));

    const int32_t result = RunStages(advance, dayArg);
    if (IsHalting(result))
    {
        // The core stays taken: it refuses every further step and job, and only deleting it ends that.
        Halt(m_stage, result);
        return result == 2 ? kHaltedByTwo : result;
    }

    if (clock.GetRunUntil() != 0 && clock.GetTime() == clock.GetRunUntil()) clock.SetRunUntil(0);
    if (m_afterStep) m_afterStep();
    if (m_stepEnd) m_stepEnd();
    if (m_completion)
    {
        *m_completion = kCompletionDone;
        m_completion = nullptr;
    }
    // The step-done bit is set while the core is still held, so that no other step can see the clock half
    // done.
    clock.SetFlags(cGameClock::kStepDone);
    Release();
    return result;
}

int32_t cGameCore::RunJob(int32_t request)
{
    if (request == kRequestSave)
    {
        m_state.store(kStateSaving, std::memory_order_relaxed);
        const int32_t result = saveStream.Save(m_jobFile, m_jobBuffer, m_jobSecondBuffer, m_jobBufferSize);
        m_request.store(kRequestNone, std::memory_order_relaxed);
        Release();
        return result;
    }

    m_state.store(kStateLoading, std::memory_order_relaxed);
    if (!IsWorldLoaded())
    {
        // Nothing is read into a core whose database did not load: the load is refused and the core stays
        // idle.
        RefuseGame();
        m_request.store(kRequestNone, std::memory_order_relaxed);
        Release();
        return 4;
    }
    const int32_t result = RunLoad();
    if (IsHalted()) return result; // the game could not be put back: the core stays taken
    if (result == 0)
    {
        m_state.store(kStateSecondPass, std::memory_order_relaxed);
        if (const int32_t pass = SecondPass(1); pass != 0)
        {
            Halt(0, pass);
            return 4;
        }
    }
    m_request.store(kRequestNone, std::memory_order_relaxed);
    Release();
    return result;
}

namespace
{
// Beside the file being loaded, as a save's temporary is beside its slot, and a file of its own for each
// snapshot, so that cores loading at once never share one.
std::string SnapshotPath(const char* jobFile)
{
    static std::atomic<uint32_t> s_count{0};
    return std::string(jobFile) + "." + std::to_string(static_cast<long>(getpid())) + "-" +
           std::to_string(s_count.fetch_add(1)) + ".before-load";
}

void RemoveSnapshot(const std::string& snapshot)
{
    if (const auto native = platform::ResolvePath(snapshot.c_str(), platform::PathUse::Write))
    {
        std::error_code ignored;
        std::filesystem::remove(*native, ignored);
    }
}
} // namespace

// A load that fails part-way has overwritten the tables as far as it read (a cut file gave the running game
// the file's clock and some of its clubs); the core puts itself back as it was instead.
int32_t cGameCore::RunLoad()
{
    const cProcessState before = cProcessState::Capture();
    std::string snapshot;
    if (m_gameStarted)
    {
        snapshot = SnapshotPath(m_jobFile);
        if (const int32_t saved = saveStream.Save(snapshot.c_str(), m_jobBuffer, m_jobSecondBuffer, m_jobBufferSize);
            saved != 0)
        {
            // Without a way back the load is not begun.
            RemoveSnapshot(snapshot);
            return saved;
        }
        before.Restore();
    }
    const int32_t result = saveStream.Load(m_jobFile, m_jobBuffer, m_jobSecondBuffer, m_jobBufferSize);
    if (result != 0 && saveStream.GetLoadHandlersRun() > 0)
    {
        const int32_t error = saveStream.GetLastError();
        const std::string failure = saveStream.GetFailure();
        RestoreAfterFailedLoad(snapshot);
        before.Restore();
        saveStream.KeepFailure(error, failure);
    }
    if (!snapshot.empty()) RemoveSnapshot(snapshot);
    return result;
}

void cGameCore::RestoreAfterFailedLoad(const std::string& snapshot)
{
    const InitArguments given = m_initArguments;
    const int32_t spare = m_spare;
    const StepCallback beforeStep = m_beforeStep, afterStep = m_afterStep, stepEnd = m_stepEnd;
    int32_t* const completion = m_completion;
    char jobFile[kTextSize];
    std::memcpy(jobFile, m_jobFile, sizeof(jobFile));
    void* const jobBuffer = m_jobBuffer;
    void* const jobSecondBuffer = m_jobSecondBuffer;
    const int32_t jobBufferSize = m_jobBufferSize;

    g_GameCore = this;
    ResetMembers();
    m_spare = spare;
    m_beforeStep = beforeStep;
    m_afterStep = afterStep;
    InitBody(given.hasAssetRoot ? given.assetRoot.c_str() : nullptr, &given.startDate, given.seed,
             given.hasOptions ? &given.options : nullptr,
             given.hasCompSystemText ? given.compSystemText.c_str() : nullptr);
    m_initArguments = given;
    m_stepEnd = stepEnd;
    m_completion = completion;
    std::memcpy(m_jobFile, jobFile, sizeof(jobFile));
    m_jobBuffer = jobBuffer;
    m_jobSecondBuffer = jobSecondBuffer;
    m_jobBufferSize = jobBufferSize;
    if (snapshot.empty()) return;
    if (saveStream.Load(snapshot.c_str(), m_jobBuffer, m_jobSecondBuffer, m_jobBufferSize) == 0 &&
        SecondPass(1) == 0)
        return;
    // The snapshot was written a moment ago by this very core; not reading it back is beyond repair.
    Quarry_lib::qLog_PrintfTagged("CORE", "The game before the failed load could not be put back\n");
    Halt(0, 4);
}

void cGameCore::Halt(int32_t stage, int32_t result)
{
    m_haltStage = stage;
    m_haltResult = result;
    m_halted.store(true, std::memory_order_release);
    Quarry_lib::qLog_PrintfTagged("CORE", "The game halted: stage %d answered %d\n", static_cast<int>(stage),
                                  static_cast<int>(result));
}

int32_t cGameCore::RunStages(int32_t /*minutes*/, int32_t dayArg)
{
    int32_t before = 0;
    const bool hadClub = users.GetCurrentClubMoney(before);

    const bool newDay = clock.HasFlags(cGameClock::kNewDay);
    for (const StageSlot& slot : kStageOrder)
    {
        if (slot.newDayOnly && !newDay) continue;
        m_stage = slot.stage;
        const int32_t result = RunStage(slot.stage, dayArg);
        // The informer's answer never stops a step.
        if (result != 0 && slot.stage != kStageInformer) return result;
    }

    int32_t now = 0;
    if (hadClub && users.GetCurrentClubMoney(now) && now != before)
        progressor.RecordEvent(1, 1, users.GetCurrentClubRef(), 0, now - before, {}, {});

    g_WorldUpdated.store(1, std::memory_order_release);
    m_stage = 0;
    return 0;
}

int32_t cGameCore::RunStage(int32_t stage, int32_t dayArg)
{
    const int32_t* arg = &dayArg;
    switch (stage)
    {
    case kStageProgressor:
        // Its items age by whole days, however the steps cut them.
        return clock.HasFlags(cGameClock::kNewDay) ? progressor.DailyUpdate() : 0;
    case kStageEmotions:
        return emotions.DailyUpdate(clock);
    case kStageLoans:
        return loans.DailyUpdate(arg);
    case kStageTransfers:
        return transfers.DailyUpdate(arg);
    case kStageContracts:
        return contracts.DailyUpdate(clock);
    case kStageStadiums:
        return stadiums.DailyUpdate(cGameDay::From(clock), arg);
    case kStageCities:
        return cities.DailyUpdate(cGameDay::From(clock));
    case kStageCountries:
        return countries.DailyUpdate(cGameDay::From(clock));
    case kStagePlayers:
        return players.DailyUpdate(clock, arg);
    case kStageUsers:
        return users.DailyUpdate(clock, arg);
    case kStageCompSystem:
        return compSystem.DailyUpdate();
    case kStageCompDefinitions:
        return compDefinitions.DailyUpdate();
    case kStageClubs:
        return clubs.DailyUpdate(clock, arg);
    case kStageCommercialManagers:
        return commercialManagers.DailyUpdate(clock, arg);
    case kStageInformer:
        return informer.Daily(clock);
    default:
        return 0;
    }
}

int32_t cGameCore::RequestJob(int32_t code)
{
    if (!Claim(kStateIdle, kStateStepping)) return 0;
    int32_t queued = 0;
    if (m_request.load(std::memory_order_relaxed) == kRequestNone)
    {
        m_request.store(code, std::memory_order_relaxed);
        queued = 1;
    }
    Release();
    return queued;
}

int32_t cGameCore::RequestLoad(const char* fileName, void* blockBuffer, void* secondBuffer,
                               int32_t bufferSize)
{
    return QueueFileJob(kRequestLoad, fileName, blockBuffer, secondBuffer, bufferSize);
}

int32_t cGameCore::RequestSave(const char* fileName, void* blockBuffer, void* secondBuffer,
                               int32_t bufferSize)
{
    return QueueFileJob(kRequestSave, fileName, blockBuffer, secondBuffer, bufferSize);
}

// A later request replaces one that is pending.
int32_t cGameCore::QueueFileJob(int32_t request, const char* fileName, void* blockBuffer, void* secondBuffer,
                                int32_t bufferSize)
{
    if (!Claim(kStateIdle, kStateStepping)) return 0;
    std::snprintf(m_jobFile, sizeof(m_jobFile), "%s", fileName ? fileName : "");
    m_jobBuffer = blockBuffer;
    m_jobSecondBuffer = secondBuffer;
    m_jobBufferSize = bufferSize;
    m_request.store(request, std::memory_order_relaxed);
    saveStream.ClearLastError();
    Release();
    return 1;
}

int32_t cGameCore::RequestAdvance(uint32_t minutes, int32_t* completionWord)
{
    if (!Claim(kStateIdle, kStateStepping)) return 0;
    clock.SetRunUntil(clock.GetTime() + minutes);
    m_completion = completionWord;
    Release();
    return 1;
}

int32_t cGameCore::ClearStepLatches()
{
    if (!Claim(kStateIdle, kStateStepping)) return 0;
    // A new day's step has had the progressor's daily pass turn the items of the week or month just passed
    // ready, so the seen items and the passed week and month go before this step's latches are taken: else
    // weekly and monthly items would turn ready every day once one week had passed.
    if (clock.HasFlags(cGameClock::kLatchedDay)) progressor.DropSeenItems();
    // The week and the month the shell has seen pass are what the progressor shows its items by.
    progressor.NoteStepLatches(clock);
    clock.ClearFlags(cGameClock::kLatches | cGameClock::kStepDone);
    Release();
    return 1;
}
