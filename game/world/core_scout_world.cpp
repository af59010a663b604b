#include "game/world/core_scout_world.h"

#include "game/people/player.h"
#include "game/world/game_core.h"

namespace
{
// The progressor's category of scouting events.
constexpr int32_t kScoutEventCategory = 6;
} // namespace

void cCoreScoutWorld::VisitPlayers(PlayerVisitor visit, void* user)
{
    if (!visit) return;
    cPlayers& players = m_core.players;
    for (int32_t i = 1; i <= players.GetHighestIndex(); ++i)
        if (cPlayer* player = players.Get(i)) visit(*player, user);
}

bool cCoreScoutWorld::IsNewWeek() const
{
    return m_core.clock.HasFlags(cGameClock::kNewWeek);
}

void cCoreScoutWorld::RecordEvent(int32_t event, const RecordRef& subject, int32_t amount,
                                  const RecordRef& further)
{
    m_core.progressor.RecordEvent(nullptr, event, kScoutEventCategory, subject, 0, amount, further,
                                  RecordRef());
}

// The inbox takes only the reference a message is about; the subject and the amount wait for its
// generators.
void cCoreScoutWorld::PostMessage(int32_t type, const RecordRef& about, const RecordRef& /*subject*/,
                                  int32_t /*amount*/)
{
    PersonWorld().PostMessage(type, about);
}

float cCoreScoutWorld::GetQuestionScore(const RecordRef& person, int32_t question) const
{
    return m_core.standings.GetQuestionScore(person, question);
}
