#include "game/world/game_load.h"

#include "game/world/process_state.h"
#include "game/world/save_stream.h"

namespace
{
int32_t LoadInto(cGameCore& core, const LoadJob& job)
{
    if (!core.RequestLoad(job.file, job.blockBuffer, job.secondBuffer, job.bufferSize)) return kLoadNotServed;
    const int32_t result = core.Step(0, 0);
    if (core.GetRequest() != cGameCore::kRequestNone && !core.IsHalted()) return kLoadNotServed;
    if (result == 0 && core.IsHalted()) return 4;
    return result;
}

// A core is destroyed while it is the running game: its people give their skills back to the skills table
// the globals name, which must be their own.
void Destroy(std::unique_ptr<cGameCore>& core)
{
    if (!core) return;
    core->MakeCurrent();
    core.reset();
}
} // namespace

int32_t LoadSavedGame(std::unique_ptr<cGameCore>& running, const PrepareCoreFn& prepare, const LoadJob& job,
                      std::string* failure)
{
    const cProcessState before = cProcessState::Capture();
    if (failure) failure->clear();
    std::unique_ptr<cGameCore> fresh;
    int32_t result = prepare(fresh);
    if (result != 0 && failure)
    {
        const std::string content = fresh ? fresh->GetContentFailure() : std::string();
        *failure = "the game's content could not be loaded" + (content.empty() ? "" : ": " + content);
    }
    if (result == 0) result = fresh ? LoadInto(*fresh, job) : 4;
    if (result != 0 && failure && failure->empty())
    {
        if (result == kLoadNotServed)
            *failure = "the game was busy and did not take the load";
        else if (fresh && !fresh->saveStream.GetFailure().empty())
            *failure = fresh->saveStream.GetFailure();
        else if (fresh && fresh->IsHalted())
            *failure = "the loaded game could not be set going (stage " + std::to_string(fresh->GetHaltStage()) +
                       " answered " + std::to_string(fresh->GetHaltResult()) + ")";
        else
            *failure = std::string(SaveResultText(result)) + " (" + std::to_string(result) + ")";
    }
    if (result == 0)
    {
        // Taking the old game down draws from the generator (a player's reset does), so the loaded game's
        // state is put back after it.
        const cProcessState loaded = cProcessState::Capture();
        Destroy(running);
        running = std::move(fresh);
        running->MakeCurrent();
        loaded.Restore();
        return 0;
    }
    Destroy(fresh);
    before.Restore();
    if (running) running->MakeCurrent();
    return result;
}
