// The other results of the watched match's day: the other fixtures of the human manager's league, with the
// goals scored up to the minute the watched match has reached.
#include <algorithm>
#include <cstdio>

#include "game/clubs/club.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/match_record.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/match_engine.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

namespace
{
// Divides the game clock, which counts in minutes, into whole days.
constexpr uint32_t kDayMinutes = 1440;

// An unbound target or one of size zero is skipped; snprintf cuts a longer text to the buffer and
// still ends it with a zero.
void Write(const MatchText& target, const char* text)
{
    if (target.text && target.size) std::snprintf(target.text, target.size, "%s", text);
}
} // namespace

// Fills one row of the results list; line is zero-based and counts qualifying fixtures, so the
// fixtures are scanned afresh on every call.
void cMatchEngine::ShowOtherResults(int32_t line, const MatchText& homeName, const MatchText& homeGoals,
                                    const MatchText& awayName, const MatchText& awayGoals) const
{
    if (!homeName.text || !homeGoals.text || !awayName.text || !awayGoals.text) return;
    // Blanking first means a row past the last fixture, or any early return below, leaves no old
    // result standing.
    for (const MatchText* t : {&homeName, &homeGoals, &awayName, &awayGoals})
        Write(*t, " ");
    if (!g_GameCore || line < 0) return;
    const cUserManager* user = Game().users.GetCurrentUser();
    const cClub* club = user ? user->GetClubRef().GetClub() : nullptr;
    if (!club) return;
    const RecordRef league = club->GetLeagueRef();
    // Integer division drops the time of day: 3780 minutes becomes 2 days, so 2880.
    const uint32_t midnight = Game().clock.GetTime() / kDayMinutes * kDayMinutes;
    const cFixtureDay* day = Game().compSystem.GetFixSystem().GetDayByMinutes(midnight);
    if (!day || !league.index) return;

    const int32_t period = GetPeriodState();
    // The cap holds back later goals while the watched match runs over: in period 12 with 93
    // minutes on the clock, minute stays 90 and a goal stored for 91 is not yet counted.
    const int32_t cap = period <= 12 ? 90 : period <= 20 ? 105 : 120;
    const int32_t minute = std::min(static_cast<int32_t>(GetClock() / kTicksPerMinute), cap);
    int32_t counted = 0;
    for (const auto& owned : day->GetFixtures())
    {
        const cFixture* f = owned.get();
        const cPnPComp* comp = f ? f->GetPnPComp() : nullptr;
        if (!comp || comp->GetRef() != league) continue;
        const cClub* home = f->GetHomeClubRef().GetClub();
        const cClub* away = f->GetAwayClubRef().GetClub();
        // Skipped before counting, so the rows stay without gaps.
        if (!home || !away || home->IsHumanManaged() || away->IsHumanManaged()) continue;
        if (counted++ != line) continue;
        int32_t goals[2] = {};
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < cMatchRecord::kGoalSlots; ++slot)
            {
                MatchEvent goal;
                // Player 0 marks an empty goal slot; a goal in the very minute reached already
                // counts.
                if (f->GetMatchRecord().GetGoal(side, slot, goal) && goal.player != 0 &&
                    static_cast<int32_t>(goal.minute) <= minute)
                    ++goals[side];
            }
        char text[16];
        Write(homeName, home->GetName());
        Write(awayName, away->GetName());
        std::snprintf(text, sizeof text, "%d", goals[0]);
        Write(homeGoals, text);
        std::snprintf(text, sizeof text, "%d", goals[1]);
        Write(awayGoals, text);
        return;
    }
}
