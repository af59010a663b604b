// The UI timeline clock: page time in frames of a nominal 50 a second. Each tick measures the real frame time
// through the time source, works out the frame factor that animations multiply by, and steps the current
// page's timelines to the new time.
#pragma once

#include <cstdint>

using UIClockCallback = void (*)();
using UIClockStartCallback = void (*)(float speed);
using UITimeSource = uint32_t (*)();

class cUI_Clock
{
public:
    static constexpr float kLength = 1620000.0f; // frames; the time wraps to the start beyond it
    static constexpr float kTargetFps = 50.0f;

    cUI_Clock() { Reset(); }
    ~cUI_Clock() { m_start = nullptr, m_stop = nullptr; }
    cUI_Clock(const cUI_Clock&) = delete;
    cUI_Clock& operator=(const cUI_Clock&) = delete;

    // Start callback (given the new speed), stop callback, time source in milliseconds.
    void SetCallbacks(UIClockStartCallback start, UIClockCallback stop, UITimeSource time)
    {
        m_start = start;
        m_stop = stop;
        m_timeSource = time;
    }
    // Times, speed and measures back to their start; the callbacks stay.
    void Reset();
    void SetSpeed(float speed);
    float GetSpeed() const { return m_speed; }
    // Modes 0 and 12 stop; 1..10 play at 1, -1, 4, -4, 0.5, -0.5, 2, -2, 0.25, -0.25; others keep the speed.
    void SetPlayMode(int32_t mode);
    int32_t GetPlayMode() const { return m_playMode; }
    // Steps the current page to the time when it lies within 0..length.
    void Goto(float t);
    // A page opens: the frame timing starts afresh. Answers now + 50 (0 without a time source).
    int32_t Restart();
    // One frame: sets done when given; answers the play mode.
    int32_t Tick(int32_t* done);

    float GetFrameFactor() const { return m_frameFactor; }
    void SetFrameFactor(float factor) { m_frameFactor = factor; }
    float GetFps() const { return m_fps; }
    void SetFps(float fps) { m_fps = fps; }
    float GetElapsed() const { return m_elapsed; }
    int32_t HasWrapped() const { return m_wrapped; }
    void SetSmoothing(int32_t on) { m_smoothing = on; }

    float time = 0.0f;         // the current page's time in frames
    float previousTime = 0.0f; // the time before the last step

private:
    int32_t ReadTime() const { return m_timeSource != nullptr ? static_cast<int32_t>(m_timeSource()) : 0; }

    float m_length = kLength;
    int32_t m_playMode = 0;
    float m_speed = 0.0f;
    float m_elapsed = 0.0f;
    float m_frameFactor = 1.0f;
    int32_t m_wrapped = 0;
    int32_t m_lastMs = 0;
    int32_t m_nowMs = 0;
    float m_fps = 0.0f;
    int32_t m_smoothing = 1;
    float m_targetFps = kTargetFps;
    UIClockStartCallback m_start = nullptr;
    UIClockCallback m_stop = nullptr;
    UITimeSource m_timeSource = nullptr;
};
