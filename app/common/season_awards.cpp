#include "app/common/season_awards.h"

#include <string>

#include "game/world/shown_text.h"

#include "game/clubs/club.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/people/person.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

namespace
{
// The season lists of a definition, what they hold and how their figure reads.
enum class Figure
{
    kMark,         // average match mark x 100, marks running from 4 to 10
    kManagerScore, // average of his matches' job-security changes
    kGoalsPerMatch, // his goals over the matches he scored in
};
struct SeasonList
{
    int32_t list;
    const char* title;
    Figure figure;
};
constexpr SeasonList kSeasonLists[] = {
    {0, "player", Figure::kMark},
    {2, "young player", Figure::kMark},
    {4, "manager", Figure::kManagerScore},
    {6, "top scorer", Figure::kGoalsPerMatch},
};

std::string FigureText(Figure figure, uint32_t value)
{
    char text[48];
    switch (figure)
    {
    case Figure::kMark:
        std::snprintf(text, sizeof text, "average mark %u.%02u of 10", value / 100, value % 100);
        break;
    case Figure::kManagerScore:
        std::snprintf(text, sizeof text, "job security %+d a match", static_cast<int32_t>(value));
        break;
    case Figure::kGoalsPerMatch:
        std::snprintf(text, sizeof text, "%u goal%s a scoring match", value, value == 1 ? "" : "s");
        break;
    }
    return text;
}

// The newest winner of a history list, or null.
const StatHistoryEntry* Latest(const cPnPComp& comp, int32_t list)
{
    const StatHistoryEntry* latest = nullptr;
    for (const StatHistoryEntry& e : comp.GetStatList(list))
        if (e.subject.index != 0) latest = &e;
    return latest;
}
} // namespace

void PrintSeasonAwards(const cGameCore& core, std::FILE* out)
{
    // The human manager's league names the country whose leagues are shown.
    const cClub* userClub = core.users.GetCurrentClub();
    const cPnPComp* userLeague = userClub ? core.compDefinitions.Find(userClub->GetLeagueRef()) : nullptr;
    for (const cPnPComp& comp : core.compDefinitions)
    {
        if (!comp.IsLeague() || !comp.HasStatLists()) continue;
        if (userLeague && comp.GetCountryRef() != userLeague->GetCountryRef()) continue;
        std::string line;
        for (const SeasonList& s : kSeasonLists)
        {
            const StatHistoryEntry* winner = Latest(comp, s.list);
            if (!winner) continue;
            const cPerson* person = winner->subject.GetPerson();
            char club[64] = "no club";
            if (winner->club.IsSet()) winner->club.GetName(club, sizeof club);
            line += std::string(line.empty() ? "" : "; ") + s.title + " " +
                    (person ? Shown(person->FormatFullName()) : std::string("?")) + " (" + Shown(club) + ", " +
                    FigureText(s.figure, winner->value) + ")";
        }
        if (!line.empty()) std::fprintf(out, "Season awards, %s: %s\n", Shown(comp.GetName()).c_str(), line.c_str());
    }
}
