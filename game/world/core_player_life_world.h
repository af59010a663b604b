#pragma once

#include "game/people/player_life_world.h"

class cGameCore;

// The player-life view of a running game: the clock's date and month flag and the emotions table. The
// markets, the contract list, the competition definitions, the inbox queries and the managers table keep the
// "no game" answers until those parts exist.
class cCorePlayerLifeWorld : public cPlayerLifeWorld
{
public:
    explicit cCorePlayerLifeWorld(cGameCore& core) : m_core(core) {}

    cDateTime GetDate() const override;
    bool IsNewMonthStep() const override;
    int32_t GetEmotionAmount(int32_t type, const RecordRef& subject) const override;

private:
    cGameCore& m_core;
};
