// The UI timeline clock.
#pragma once

#include <cstdint>

using UIClockCallback = void (*)();
using UITimeSource = uint32_t (*)();

// Not built yet: the UI clock; it keeps its callbacks, the page time the pages step it to, and answers the
// frame factor of the target rate (1.0), and does not tick.
class cUI_Clock
{
public:
    void SetCallbacks(UIClockCallback start, UIClockCallback stop, UITimeSource time)
    {
        m_start = start;
        m_stop = stop;
        m_time = time;
    }
    void Reset()
    {
        m_start = m_stop = nullptr;
        m_time = nullptr;
        m_frameFactor = 1.0f;
        time = previousTime = 0.0f;
    }
    // A new page starts its frame timing afresh.
    void RestartFrameTiming() {}
    // How many frames of the nominal 50 a second the last tick stood for.
    float GetFrameFactor() const { return m_frameFactor; }
    void SetFrameFactor(float factor) { m_frameFactor = factor; }

    float time = 0.0f;         // the current page's time in frames
    float previousTime = 0.0f; // the time before the last step

private:
    UIClockCallback m_start = nullptr;
    UIClockCallback m_stop = nullptr;
    UITimeSource m_time = nullptr;
    float m_frameFactor = 1.0f;
};
