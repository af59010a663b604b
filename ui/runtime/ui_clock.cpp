/*
 * Keeps the speed and frame timing of the UI timeline and drives the current page with them. Tick
 * works out a new time from the speed and the measured frame length and hands it to the current
 * scene through SetTime; Goto hands over a given time the same way. SetPlayMode and Restart set
 * the measures afresh, so the next Tick doesn't count from an older frame.
 */
#include "ui/runtime/ui_clock.h"

#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

void cUI_Clock::Reset()
{
    time = previousTime = 0.0f;
    m_elapsed = 0.0f;
    m_speed = 0.0f;
    m_nowMs = m_lastMs = 0;
    m_fps = 0.0f;
    m_length = kLength;
    m_playMode = 0;
    m_frameFactor = 1.0f;
    m_smoothing = 1;
    m_targetFps = kTargetFps;
    m_wrapped = 0;
}

void cUI_Clock::SetSpeed(float speed)
{
    if (speed == 0.0f && m_stop != nullptr) m_stop();
    // The start callback runs only when the speed leaves 0, before the new speed is stored; a
    // change from 1 to 4 calls nothing.
    if (m_speed == 0.0f && speed != 0.0f && m_start != nullptr) m_start(speed);
    m_speed = speed;
}

void cUI_Clock::SetPlayMode(int32_t mode)
{
    m_nowMs = ReadTime();
    m_elapsed = 0.0f;
    m_lastMs = m_nowMs;
    m_fps = 50.0f;
    m_frameFactor = 1.0f;
    static constexpr float kSpeeds[] = {0.0f, 1.0f, -1.0f, 4.0f, -4.0f, 0.5f, -0.5f, 2.0f, -2.0f, 0.25f, -0.25f};
    if (mode >= 0 && mode <= 10) SetSpeed(kSpeeds[mode]);
    else if (mode == 12) SetSpeed(0.0f);
    m_playMode = mode;
}

void cUI_Clock::Goto(float t)
{
    if (t < 0.0f || t > m_length || g_UIRoot == nullptr) return;
    if (cUI_Scene* page = g_UIRoot->GetCurrentScene()) page->SetTime(t);
}

int32_t cUI_Clock::Restart()
{
    if (m_timeSource == nullptr) return 0;
    m_nowMs = ReadTime();
    // The last time lies 50 ms ahead, so a Tick 20 ms later measures -30, counts it as 1 ms and
    // gets frame factor 0.05.
    m_lastMs = m_nowMs + 50;
    m_fps = 50.0f;
    m_frameFactor = 1.0f;
    return m_nowMs + 50;
}

int32_t cUI_Clock::Tick(int32_t* done)
{
    float t = time + m_speed;
    float step = m_speed;
    m_nowMs = ReadTime();
    // Without a time source there is nothing to measure: frame factor 1.
    if (m_smoothing != 0 && m_targetFps > 0.0f && m_timeSource != nullptr)
    {
        // Two ticks within one millisecond count one, so the rate never divides by zero.
        const int32_t ms = m_nowMs - m_lastMs >= 1 ? m_nowMs - m_lastMs : 1;
        m_elapsed = static_cast<float>(ms);
        m_lastMs = m_nowMs;
        m_fps = 1000.0f / m_elapsed;
        m_frameFactor = m_targetFps / m_fps;
        // A 40 ms frame gives 25 frames a second and factor 2, so speed 1 moves the time by 2.
        t = m_frameFactor * m_speed + time;
    }
    else
        m_frameFactor = 1.0f;
    if (g_UIRoot != nullptr) g_UIRoot->registry.ResetBudget();
    if (t < 0.0f)
    {
        t = 0.0f;
        step = time;
    }
    m_wrapped = 0;
    if (t > m_length)
    {
        time = previousTime = 0.0f;
        t = 1.0f;
        m_wrapped = 1;
    }
    if (g_UIRoot != nullptr)
        if (cUI_Scene* page = g_UIRoot->GetCurrentScene()) page->SetTime(t);
    m_elapsed += step;
    if (done != nullptr) *done = 1;
    return m_playMode;
}
