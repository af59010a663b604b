#pragma once

#include "game/people/scout_assignments.h"

class cGameCore;

// The scouting's view of a running game: the clock's week, the progressor and the inbox. Players, the
// knowledge scale and the competitions keep the "no game" answers until the players table, the players'
// knowledge and the competition definitions exist.
class cCoreScoutWorld : public cScoutWorld
{
public:
    explicit cCoreScoutWorld(cGameCore& core) : m_core(core) {}

    bool IsNewWeek() const override;
    void RecordEvent(int32_t event, const RecordRef& subject, int32_t amount,
                     const RecordRef& further) override;
    void PostMessage(int32_t type, const RecordRef& about, const RecordRef& subject, int32_t amount) override;

private:
    cGameCore& m_core;
};
