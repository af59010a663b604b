#pragma once

#include <cstdint>

#include "engine/core/date_time.h"
#include "game/world/game_clock.h"

// The game's units of time, in game minutes. A month is the 30-day month of the game's rules, not a calendar
// month; a year is 365 days.
struct GameTime
{
    static constexpr uint32_t kMinutesPerHour = 60;
    static constexpr uint32_t kMinutesPerDay = 1440;
    static constexpr uint32_t kMinutesPerWeek = 10080;
    static constexpr uint32_t kMinutesPerMonth = 43200;
    static constexpr uint32_t kMinutesPerYear = 525600;
};

// One game day as the daily stages hand it down to their records: read off the clock once by the stage, so
// nothing below a stage asks the clock again.
struct cGameDay
{
    uint32_t time = 0; // game minutes now
    cDateTime date;    // the clock's packed date
    bool newWeek = false;
    bool newMonth = false;
    bool newYear = false;

    static cGameDay From(const cGameClock& clock)
    {
        cGameDay day;
        day.time = clock.GetTime();
        day.date = clock.GetDate();
        day.newWeek = clock.HasFlags(cGameClock::kNewWeek);
        day.newMonth = clock.HasFlags(cGameClock::kNewMonth);
        day.newYear = clock.HasFlags(cGameClock::kNewYear);
        return day;
    }
};
