#pragma once
// g_GameStepLock held by another thread, as a step in progress holds it, until this goes.

#include <atomic>
#include <mutex>
#include <thread>

#include "game/world/game_core.h"

class HeldStepLock
{
public:
    HeldStepLock()
        : m_holder([this] {
              std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
              m_held = true;
              while (!m_release)
                  std::this_thread::yield();
          })
    {
        while (!m_held)
            std::this_thread::yield();
    }
    ~HeldStepLock()
    {
        m_release = true;
        m_holder.join();
    }
    HeldStepLock(const HeldStepLock&) = delete;
    HeldStepLock& operator=(const HeldStepLock&) = delete;

private:
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_release{false};
    std::thread m_holder;
};
