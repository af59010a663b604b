// The club's part of a league season's end: promotion and relegation.
#include "game/clubs/club.h"

#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/world/packed_bits.h"

using PackedBits::WithBits;

int32_t cClub::OnPromotion(const cCompStage* stage, const RecordRef& /*up*/)
{
    m_StatusWord = WithBits(m_StatusWord, 13, 1, 0);
    SetSeasonLeagueState(1);
    if (!stage) return 1;
    if (const cPnPComp* definition = stage->GetPnPComp(); definition && definition->GetDivision() == 5)
        return 0;
    // Not built yet: the board's and the news messages of a promotion or a title and the human manager's
    // career event.
    return 1;
}

int32_t cClub::OnRelegation(const cCompStage* /*stage*/, const RecordRef& down)
{
    const cPnPComp* league = down.GetCompetition();
    m_StatusWord = WithBits(m_StatusWord, 13, 1, !league || !league->IsPlayableLeague() ? 1 : 0);
    // Not built yet: the human manager's career event and board message, the news message and the withdrawal
    // of his application to the club.
    SetSeasonLeagueState(2);
    return 1;
}
