#pragma once

#include "game/people/scout_assignments.h"

class cGameCore;

// The scouting's view of a running game: the players table, the clock's week, the progressor, the inbox and
// the standings. The competitions keep the "no game" answers until the competition definitions exist.
class cCoreScoutWorld : public cScoutWorld
{
public:
    explicit cCoreScoutWorld(cGameCore& core) : m_core(core) {}

    void VisitPlayers(PlayerVisitor visit, void* user) override;
    bool IsNewWeek() const override;
    void RecordEvent(int32_t event, const RecordRef& subject, int32_t amount,
                     const RecordRef& further) override;
    void PostMessage(int32_t type, const RecordRef& about, const RecordRef& subject, int32_t amount) override;
    float GetQuestionScore(const RecordRef& person, int32_t question) const override;

private:
    cGameCore& m_core;
};
