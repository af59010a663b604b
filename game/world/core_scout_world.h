#pragma once

#include "game/people/scout_assignments.h"

class cGameCore;

// The scouting's view of a running game: the clock's week, the progressor, the inbox and the standings.
// The walk over every player and the competitions keep the "no game" answers until the players table and
// the competition definitions exist.
class cCoreScoutWorld : public cScoutWorld
{
public:
    explicit cCoreScoutWorld(cGameCore& core) : m_core(core) {}

    bool IsNewWeek() const override;
    void RecordEvent(int32_t event, const RecordRef& subject, int32_t amount,
                     const RecordRef& further) override;
    void PostMessage(int32_t type, const RecordRef& about, const RecordRef& subject, int32_t amount) override;
    float GetQuestionScore(const RecordRef& person, int32_t question) const override;

private:
    cGameCore& m_core;
};
