#pragma once
// Loading a saved game over the running one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/world/game_core.h"

// Makes a new core ready for a load (constructed, its game database loaded): 0, or why it is not.
using PrepareCoreFn = std::function<int32_t(std::unique_ptr<cGameCore>& fresh)>;

struct LoadJob
{
    const char* file = nullptr;
    void* blockBuffer = nullptr;
    void* secondBuffer = nullptr;
    int32_t bufferSize = 0;
};

// The load was queued but the step did not serve it.
constexpr int32_t kLoadNotServed = 31299;

// The one way a front end loads a saved game: the file is loaded into a fresh core, which replaces running
// only when the load succeeded. On any failure the fresh core goes, and the running game (if any) is exactly
// as it was, with what a game keeps outside its core: the generators' states, the human manager's profile,
// fast forward and the process-wide tables. Answers 0, prepare's answer, kLoadNotServed or the load's answer;
// on a failure, failure (when given) says in words what failed and where.
int32_t LoadSavedGame(std::unique_ptr<cGameCore>& running, const PrepareCoreFn& prepare, const LoadJob& job,
                      std::string* failure = nullptr);
