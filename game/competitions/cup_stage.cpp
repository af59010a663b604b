/*
 * Runs a knock-out stage: opening it, announcing its draw and pairing its clubs into fixtures.
 * Start adds to the base stage's start by writing the season's end into the competition
 * definition, provided the competition has a final. Draw leaves the drawing to DrawClubs and posts
 * inbox messages once that succeeds. CreateFixtures shuffles this year's table, takes the clubs
 * two by two and hands the pairs to PlaceFixture leg by leg.
 */
#include "game/competitions/cup_stage.h"

#include <vector>

#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/world/game_core.h"

int32_t cCupStage::Start(const cDateTime& today)
{
    cCompStage::Start(today);
    cPnPComp* definition = GetPnPComp();
    if (!definition || !g_GameCore) return 1;
    const cCompSystem& system = g_GameCore->compSystem;
    RecordRefList stages;
    system.GetStagesOfComp(GetCompRef(), &stages);
    // The search stops at the first final found; a competition without one keeps its season dates.
    bool hasFinal = false;
    for (int32_t i = 0; i < stages.GetLength() && !hasFinal; ++i)
        if (const cCompStage* stage = system.GetStageNode(stages.Get(i).index))
            hasFinal = stage->GetRoundType() == kRoundFinal;
    if (!hasFinal) return 1;
    // The definition's season ends with the last match day of this stage (a template time).
    const cCompCalendar& calendar = system.GetCalendar();
    const cCompDay* start = calendar.FindDayRecord(*this, today, false);
    if (!start) start = calendar.FindDayRecord(*this, today, true);
    constexpr uint32_t kMask = cCompDay::kMatch | cCompDay::kMatchKindA | cCompDay::kMatchKindB;
    // Stays null when no matching day follows, and the season dates are then left alone.
    const cCompDay* last = nullptr;
    for (const cCompDay* day = calendar.FindNextDay(*this, start, kMask); day;
         day = calendar.FindNextDay(*this, day, kMask))
        last = day;
    if (last) definition->SetSeasonDates(definition->GetSeasonStart(), last->time);
    return 1;
}

int32_t cCupStage::Draw(const cCompDay& day)
{
    if (DrawClubs(day) == 0) return 0;
    if (!g_GameCore) return 1;
    const RecordRef user = g_GameCore->users.GetCurrentClubRef();
    if (user.IsSet() && ThisYear().ContainsClub(user))
    {
        const cFixSystem& fixtures = g_GameCore->compSystem.GetFixSystem();
        FixtureFilter filter;
        filter.club = user;
        filter.competition = GetId();
        RecordRefList list;
        // QueryFixtures lists in number order, so entry 0 is the club's fixture with the lowest
        // number in this stage; a club without one gets no message.
        if (fixtures.QueryFixtures(&list, filter) > 0)
            if (const cFixture* first = fixtures.GetFixture(list.Get(0)))
                g_GameCore->informer.PostMessage(kMsgStageOpponentDrawn, RecordRef(user.index, kKindClubBoard),
                                                 first->GetOpponentRef(user), GetId());
    }
    if (GetRoundType() == kRoundFinal)
        g_GameCore->informer.PostMessage(kMsgFinalDrawn, RecordRef(0, static_cast<RecordKind>(61)), GetId());
    return 1;
}

int32_t cCupStage::CreateFixtures()
{
    if (!g_GameCore) return 0;
    const cCompCalendar& calendar = g_GameCore->compSystem.GetCalendar();
    const int32_t matchDays = calendar.CountDays(*this, nullptr, nullptr, cCompDay::kMatch, 0);
    // Draw order: by group, and at random within a group (the table's random sort).
    ThisYear().Sort(cCompTable::kSortRandom);
    std::vector<RecordRef> clubs;
    for (const cCompTableRow& row : ThisYear())
        clubs.push_back(row.GetClubRef());
    if (static_cast<int32_t>(clubs.size()) != static_cast<int32_t>(GetTeamAmount())) return 0;
    const int32_t legs = static_cast<int32_t>(GetPlayAmount());
    // With 5 match days and 2 legs perLeg is 2: leg 0 takes days 0 and 1, leg 1 days 2 and 3, and
    // day 4 stays unused. The test keeps 0 legs from dividing by zero.
    const int32_t perLeg = legs > 0 ? matchDays / legs : 0;
    for (int32_t c = 0; c < legs; ++c)
        for (int32_t k = c * perLeg; k < c * perLeg + perLeg; ++k)
        {
            const cCompDay* day = calendar.GetNthMatchDay(*this, k);
            if (!day) continue;
            for (size_t i = 0; i + 1 < clubs.size(); i += 2)
            {
                const RecordRef& first = clubs[i];
                const RecordRef& second = clubs[i + 1];
                // The two clubs swap places from one leg to the next.
                if (c % 2 == 0)
                    PlaceFixture(*day, second, first, static_cast<uint32_t>(c));
                else
                    PlaceFixture(*day, first, second, static_cast<uint32_t>(c));
            }
        }
    SetFixturesMade(true);
    return 1;
}
