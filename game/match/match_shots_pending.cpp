// Not built yet: the direct free kick's own shot (on-target chance by distance, the post aims, the keeper's
// contest); until the shots land it is taken as an open-play shot.
#include "game/match/match_phases.h"

namespace MatchPhase
{
int32_t DirectFreeKickShot(cMatchPlayer& taker)
{
    return Shot(taker);
}
} // namespace MatchPhase
