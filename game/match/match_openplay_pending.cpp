// Not built yet: the bounded fallback of the dead-ball handlers' own branch; a copy so that the open-play
// handlers can hand over until it lands.
#include "game/match/match_phases.h"
#include "game/match/match_play_support.h"

namespace MatchPhase
{
namespace
{
int32_t g_PendingFallbackHops = 0;
} // namespace

int32_t FallBack(cMatchPlayer& player, int32_t phase)
{
    cMatchEngine* e = MatchPlay::EngineOf(player);
    if (!e) return -1;
    if (g_PendingFallbackHops >= kFallbackDepth || phase <= 0 || phase >= cMatchEngine::kPhaseCount)
    {
        MatchPlay::LeaveAtRest(*e, MatchPlay::Ball(*e).decay);
        return 0;
    }
    e->SetPhase(phase);
    ++g_PendingFallbackHops;
    const int32_t result = e->RunPhaseHandler(player);
    --g_PendingFallbackHops;
    return result;
}
} // namespace MatchPhase
