#pragma once

#include <cstdint>

#include "engine/core/date_time.h"
#include "game/world/game_clock.h" // GameTime, the units of time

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

    // The date's day of the week, worked out once for all the people the day is handed to.
    int32_t DayOfWeek() const
    {
        if (dayOfWeek < 0) dayOfWeek = date.GetDayOfWeek();
        return dayOfWeek;
    }
    mutable int32_t dayOfWeek = -1; // -1 until asked
};
