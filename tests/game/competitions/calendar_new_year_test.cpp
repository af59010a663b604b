// Stages whose template days lie close to New Year's Day: keeping the weekday carries their real dates over
// into the other calendar year in some seasons, and every season must still meet each of its days once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "support/test_game.h"

namespace
{
cCompDay Day(uint32_t index, uint32_t type)
{
    cCompDay day;
    day.dayIndex = index;
    day.dayType = type;
    return day;
}

// Bucket of a template date: 2002 from 0, 2003 from 366.
uint32_t Bucket(int year, int month, int day)
{
    return static_cast<uint32_t>(cDateTime(year, month, day).GetDayOfYear() + (year == 2003 ? 366 : 0));
}

struct Season
{
    std::vector<std::string> days; // the records met, in order
    cDateTime match;
};

// Walks the real days from the first of July of `first` to that of `last`, as the competition system does
// for one stage: each weekday record met is noted, and an end day moves the stage into its next season.
std::vector<Season> Walk(const cCompCalendar& calendar, cCompStage& stage, int first, int last)
{
    std::vector<Season> seasons(1);
    cCompCalendar::MoveToSeason(stage, cDateTime(first, 7, 1));
    for (cDateTime date(first, 7, 1); date.GetYear() < last || date.GetMonth() < 7; date.NextDay())
    {
        const cCompDay* day = calendar.FindDayRecord(stage, date, false);
        if (!day) continue;
        Season& season = seasons.back();
        if (day->Has(cCompDay::kStart)) season.days.push_back("start");
        if (day->Has(cCompDay::kDraw)) season.days.push_back("draw");
        if (day->Has(cCompDay::kMatch))
        {
            season.days.push_back("match");
            season.match = date;
            EXPECT_EQ(cFixSystem::RealDateOf(*day, stage).GetMinutes(), date.GetMinutes())
                << "the fixture of the match day " << date.GetYear() << "-" << date.GetMonth() << "-"
                << date.GetDay() << " is dated elsewhere";
        }
        if (day->Has(cCompDay::kEnd))
        {
            season.days.push_back("end");
            cCompCalendar::MoveToSeason(stage, date);
            seasons.emplace_back();
        }
    }
    seasons.pop_back(); // the season under way at the end of the walk
    return seasons;
}
} // namespace

TEST(CalendarNewYear, EverySeasonMeetsItsDaysOnce)
{
    TestGame game(1); // the date table
    struct Case
    {
        const char* what;
        cDateTime start, draw, match, end; // template dates
    } cases[] = {
        // A semi-final round of the new year: its start moves into late December in some seasons.
        {"early January", cDateTime(2003, 1, 2), cDateTime(2003, 1, 3), cDateTime(2003, 1, 14),
         cDateTime(2003, 1, 19)},
        // A round of the old year's last days: its days move into early January in some seasons.
        {"late December", cDateTime(2002, 12, 20), cDateTime(2002, 12, 23), cDateTime(2002, 12, 31),
         cDateTime(2003, 1, 5)},
    };
    for (const Case& c : cases)
    {
        cCompCalendar calendar;
        calendar.Init();
        cCompStage stage;
        stage.SetId(RecordRef(1, kKindCompStage));
        const auto add = [&](const cDateTime& date, uint32_t type)
        { calendar.AddDay(stage, Day(Bucket(date.GetYear(), date.GetMonth(), date.GetDay()), type)); };
        add(c.start, cCompDay::kStart);
        add(c.draw, cCompDay::kDraw);
        add(c.match, cCompDay::kMatch);
        add(c.end, cCompDay::kEnd);
        calendar.RecomputeTimes({&stage});

        const std::vector<Season> seasons = Walk(calendar, stage, 2008, 2021);
        EXPECT_EQ(seasons.size(), 13u) << c.what;
        for (size_t i = 0; i < seasons.size(); ++i)
        {
            const Season& season = seasons[i];
            EXPECT_EQ(season.days, (std::vector<std::string>{"start", "draw", "match", "end"}))
                << c.what << ", season " << 2008 + i;
            // Within a week of the template's match day in the season's own winter.
            const int year = static_cast<int>(2008 + i) + (c.match.GetYear() - 2002);
            const cDateTime expected(year, c.match.GetMonth(), c.match.GetDay());
            const int64_t gap = int64_t(season.match.GetMinutes()) - int64_t(expected.GetMinutes());
            EXPECT_LE(std::abs(gap), 6 * 1440) << c.what << ", season " << 2008 + i << ": match on "
                                               << season.match.GetYear() << "-" << season.match.GetMonth()
                                               << "-" << season.match.GetDay();
        }
    }
}
