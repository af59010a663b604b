#include "app/common/game_step_worker.h"

#include <mutex>
#include <system_error>

#include "game/world/game_core.h"

std::atomic<int32_t> g_QuitRequested{0};
cGameStepWorker g_GameStepWorker;

void AcknowledgeClockLatches()
{
    if (g_GameCore != nullptr) g_GameCore->ClearStepLatches();
}

int32_t RunIdleStep()
{
    std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock);
    if (!stepLock.owns_lock() || g_QuitRequested != 0) return 0;
    cGameCore* core = g_GameCore;
    if (core == nullptr || core->GetState() != cGameCore::kStateIdle || core->clock.GetRunUntil() == 0) return 0;
    core->Step(0, 0);
    return 1;
}

int32_t cGameStepWorker::Start()
{
    if (g_QuitRequested != 0 || m_starting.exchange(true)) return 0;
    int32_t started = 0;
    // The core's words are read under the lock: a step may be changing them.
    if (std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock); stepLock.owns_lock())
    {
        const cGameCore* core = g_GameCore;
        const bool work = core != nullptr && core->GetState() == cGameCore::kStateIdle &&
                          (core->clock.GetRunUntil() != 0 || core->GetRequest() != cGameCore::kRequestNone);
        // One worker at a time: the last one must have ended.
        if (work && m_finished.load(std::memory_order_acquire))
        {
            if (m_thread.joinable()) m_thread.join();
            m_finished.store(false, std::memory_order_release);
            started = 1;
        }
    }
    if (started)
    {
        try
        {
            m_thread = std::thread([this] { Run(); });
        }
        catch (const std::system_error&)
        {
            // No thread to be had now: the step waits for the next frame's try.
            m_finished.store(true, std::memory_order_release);
            started = 0;
        }
    }
    m_starting.store(false);
    return started;
}

void cGameStepWorker::Join()
{
    if (m_thread.joinable()) m_thread.join();
    m_finished.store(true, std::memory_order_release);
}

void cGameStepWorker::Run()
{
    if (!IsFastForwardOpen())
    {
        std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
        if (g_GameCore != nullptr && g_QuitRequested == 0)
        {
            // A waiting load or save is served by this step.
            g_GameCore->Step(0, 0);
            AcknowledgeClockLatches();
        }
    }
    m_finished.store(true, std::memory_order_release);
}
