// "TOLVANE.COB": the graph of competition stages, their links and their day records over the two template
// years (2002 and 2003). The sample world's graph is <world source folder>/stages.txt, compiled by the world
// compiler so that the initial clubs of a league are the world's own.
//
// One "key: value" a line; '#' starts a comment; fields after the first are separated by '|'.
//
//   calendar: season38                      a named set of day records, used by stages; its day lines follow
//   day: 2002-08-01 | start                 one day record: a date of 2002 or 2003, then its kinds:
//                                           start, draw, match, counted (a match day that counts, 0x040),
//                                           reschedule, reschedule2, end, fixed, split, kinda, kindb; "hook=N"
//   days: 2002-08-10 | every=7 | count=37 | match    count records, every N days from the date
//
//   stage: 1 | league | comp=1 | clubs=20 | calendar=season38 [| play=2] [| initial=league:1] [| large]
//       the node index, then its round: "league" (1), "pool" (17), "final" (16) or "round=N" (2..16); then
//       comp (the competition number of competitions.bin; none for a stage of no competition), clubs (the
//       team amount), calendar, play (matches per pairing, default 1), initial (league:N, the world's clubs
//       of league N), win / draw (points, default 3 and 1), bench (default 5), subs (default 3), extra=1
//       (extra time), penalties=N, away=N, takers=N (default 5), replay=1, home=0 (no home advantage);
//       "large" or "normal": the stage exists in that world only.
//   from: 2 | 1-3 [| question=15] [| fill] [| plug=N] [| large|normal]
//       an input of the stage above: the clubs at positions 1-3 of stage 2; a question (1..21) guards the
//       link; "fill" takes clubs only while places are free.
//
// The node indexes of the question nodes follow the highest stage index. A fixed date keeps its day and month
// from season to season: a fixed start, draw or end day is found by its day of the year; a fixed match day of
// 2003 is placed by its template date, so it lies in the second template year.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace content
{
struct StageDaySource
{
    uint32_t dayIndex = 0; // bucket 0..731
    uint32_t dayType = 0;
    uint32_t hook = 0;
};

struct StageLinkSource
{
    uint32_t source = 0;
    uint32_t first = 0, last = 0;
    uint32_t question = 0;
    bool fill = false;
    uint32_t plug = 0;
    bool largeOnly = false, normalOnly = false;
    int line = 0;
};

struct StageSource
{
    uint32_t id = 0;
    uint32_t roundType = 0;
    uint32_t comp = 90; // 90: none
    bool hasComp = false;
    uint32_t clubs = 0;
    uint32_t play = 1;
    uint32_t win = 3, draw = 1, bench = 5, subs = 3, extra = 0, penalties = 0, away = 0, takers = 5;
    uint32_t replay = 0, home = 1;
    std::string calendar;
    uint32_t initialLeague = 0;
    bool largeOnly = false, normalOnly = false;
    std::vector<StageLinkSource> inputs;
    int line = 0;
};

struct StageGraphSource
{
    std::map<std::string, std::vector<StageDaySource>> calendars;
    std::vector<StageSource> stages;
};

// Throws std::runtime_error with "name:line: message".
StageGraphSource ParseStageGraphText(const std::string& text, const std::string& sourceName);

// The clubs (ids ascending) of a league in the world being built.
using LeagueClubs = std::function<std::vector<uint16_t>(uint32_t league)>;

// The object file of the graph in the world of that scale. Throws std::runtime_error for a link to a stage the
// world lacks, an unknown calendar, more clubs than a stage's fields hold, or two records of a stage on one day.
std::vector<uint8_t> BuildStageGraphFile(const StageGraphSource& source, bool large, const LeagueClubs& clubsOf);
} // namespace content
