#pragma once
// The game-step worker: a short-lived thread that runs one game step, so that a long day of game processing
// never runs inside a frame. At most one worker lives at a time; every caller of cGameCore::Step takes
// g_GameStepLock around it, so at most one step runs whichever thread starts it.

#include <atomic>
#include <cstdint>
#include <thread>

// Set once the program ends (the frame closed); never cleared while it runs. Read by the worker.
extern std::atomic<int32_t> g_QuitRequested;

class cGameStepWorker
{
public:
    cGameStepWorker() = default;
    ~cGameStepWorker() { Join(); }
    cGameStepWorker(const cGameStepWorker&) = delete;
    cGameStepWorker& operator=(const cGameStepWorker&) = delete;

    // On the main thread: starts a worker when no quit is requested, none runs, the game core is idle and
    // has a run-until target or a job waiting. 1 when one was started. Never waits for a step: while one
    // holds the lock nothing is started.
    int32_t Start();
    // Waits for the running worker, if any.
    void Join();
    // Whether a worker has been started and not yet joined.
    bool IsRunning() const { return m_thread.joinable() && !m_finished.load(std::memory_order_acquire); }

    // While the developer Fast Forward drives the game itself, workers end at once without stepping.
    void SetFastForwardOpen(bool open) { m_fastForwardOpen.store(open, std::memory_order_release); }
    bool IsFastForwardOpen() const { return m_fastForwardOpen.load(std::memory_order_acquire); }

private:
    void Run();

    std::thread m_thread;
    std::atomic<bool> m_finished{true};
    std::atomic<bool> m_starting{false};
    std::atomic<bool> m_fastForwardOpen{false};
};

// The program's one worker.
extern cGameStepWorker g_GameStepWorker;

// Clears the clock's step latches after a step has been shown, handing the week and month passed to the
// progressor; the caller holds g_GameStepLock.
void AcknowledgeClockLatches();

// One step on the calling thread if the lock is free and the core idle with a run-until target (the main
// loop's idle step): it never waits, and does not acknowledge the latches. 1 when a step ran.
int32_t RunIdleStep();
