#include "game/competitions/cup_stage.h"

#include <algorithm>
#include <vector>

#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_types.h"
#include "game/world/game_core.h"
#include "engine/core/random.h"

int32_t cCupStage::Start(const cDateTime& today)
{
    cCompStage::Start(today);
    cPnPComp* definition = GetPnPComp();
    if (!definition || !g_GameCore) return 1;
    const cCompSystem& system = g_GameCore->compSystem;
    RecordRefList stages;
    system.GetStagesOfComp(GetCompRef(), &stages);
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
        for (const auto& fixtureDay : g_GameCore->compSystem.GetFixSystem().GetDays())
        {
            const cFixture* first = nullptr;
            for (const auto& fixture : fixtureDay->GetFixtures())
                if (fixture->GetStage() == this && fixture->HasClub(user.index))
                {
                    first = fixture.get();
                    break;
                }
            if (!first) continue;
            g_GameCore->informer.PostMessage(kMsgStageOpponentDrawn, RecordRef(user.index, kKindClubBoard),
                                             first->GetOpponentRef(user), GetId());
            break;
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
    // Draw order: by group, and within a group by one random key per row; a stable sort keeps it the same on
    // every machine.
    struct Entry
    {
        uint8_t group;
        uint32_t key;
        RecordRef club;
    };
    std::vector<Entry> entries;
    for (const cCompTableRow& row : ThisYear())
        entries.push_back({row.group, static_cast<uint32_t>(NextRandom()), row.GetClubRef()});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b)
                     { return a.group != b.group ? a.group < b.group : a.key < b.key; });
    if (static_cast<int32_t>(entries.size()) != static_cast<int32_t>(GetTeamAmount())) return 0;
    const int32_t legs = static_cast<int32_t>(GetPlayAmount());
    const int32_t perLeg = legs > 0 ? matchDays / legs : 0;
    for (int32_t c = 0; c < legs; ++c)
        for (int32_t k = c * perLeg; k < c * perLeg + perLeg; ++k)
        {
            const cCompDay* day = calendar.GetNthMatchDay(*this, k);
            if (!day) continue;
            for (size_t i = 0; i + 1 < entries.size(); i += 2)
            {
                const RecordRef& first = entries[i].club;
                const RecordRef& second = entries[i + 1].club;
                if (c % 2 == 0)
                    PlaceFixture(*day, second, first, static_cast<uint32_t>(c));
                else
                    PlaceFixture(*day, first, second, static_cast<uint32_t>(c));
            }
        }
    SetFixturesMade(true);
    return 1;
}
