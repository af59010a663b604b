// A definition's reactions to its stages and to the day.
#include "game/competitions/pnp_comp.h"

int32_t cPnPComp::OnStageStart(cCompStage& /*stage*/)
{
    m_Flags |= kFlagSeasonRunning;
    m_Status &= ~(0xFu << 4);
    return 1;
}

int32_t cPnPComp::OnStageEnd(cCompStage& /*stage*/)
{
    // Not built yet: the season end's warnings, discipline notices, stage awards and the clearing of the
    // clubs' competition records and of the ended stages' tables. Only the season's counters follow.
    if (++m_StagesEnded < m_StageCount) return 1;
    m_Status &= ~kStatusDrawAnnounced;
    m_StagesEnded = 0;
    m_RoundType = m_FurthestRoundType = 0;
    m_Flags &= ~kFlagSeasonRunning;
    m_Flags |= 1u << 1;
    return 1;
}

int32_t cPnPComp::DailyUpdate(bool /*newMonth*/)
{
    // Not built yet: the monthly awards on a new month and the daily title check; the day flags clear.
    m_Flags &= ~kFlagDayFlags;
    return 0;
}

bool cPnPComp::HasFixturesMade() const
{
    // Not built yet: a definition's stages are the competition system's; none has made its fixtures.
    return false;
}
