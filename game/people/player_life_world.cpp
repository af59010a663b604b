/*
 * Gives the default answers of the player life world and holds the pointer through which callers
 * reach the installed one. Date, messages and squad members are fetched from the person and player
 * worlds, while offer questions go back to the offer itself. An installed subclass replaces these
 * answers by overriding them.
 */
#include "game/people/player_life_world.h"

#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/people/player.h"

namespace
{
cPlayerLifeWorld s_defaultWorld;
cPlayerLifeWorld* s_world = &s_defaultWorld;

// The cast has no check of its own, so the kind test must come first; other references give null
// and the counts skip them.
const cPlayer* SquadPlayer(const RecordRef& ref)
{
    if (!ref.IsPlayer()) return nullptr;
    return static_cast<const cPlayer*>(PersonWorld().GetPerson(ref));
}
} // namespace

cPlayerLifeWorld& PlayerLifeWorld()
{
    return *s_world;
}

void SetPlayerLifeWorld(cPlayerLifeWorld* world)
{
    // The pointer is never null, which lets PlayerLifeWorld dereference it untested.
    s_world = world ? world : &s_defaultWorld;
}

cDateTime cPlayerLifeWorld::GetDate() const
{
    cDateTime date;
    date.SetMinutes(PersonWorld().GetTime());
    return date;
}

void cPlayerLifeWorld::PostMessage(const PlayerMessage& message)
{
    PlayerWorld().PostMessage(message);
}

// One shared bit is enough, and a player matching several counts once: mask 0x6 takes statuses
// 0x2, 0x4 and 0x6.
int32_t cPlayerLifeWorld::CountSquadWithStatus(const cClub& club, uint32_t mask) const
{
    int32_t n = 0;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = SquadPlayer(squad.Get(i)))
            if (player->GetSquadStatus() & mask) ++n;
    return n;
}

// Only a suspension in the club's own league rules a player out here.
int32_t cPlayerLifeWorld::CountAvailablePlayers(const cClub& club) const
{
    int32_t n = 0;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = SquadPlayer(squad.Get(i)))
            if (!player->IsInjured() && !player->Discipline().IsSuspended(club.GetLeagueRef())) ++n;
    return n;
}

int32_t cPlayerLifeWorld::ScoreOffer(cContractOffer& offer, const cContractOffer* other)
{
    return offer.Score(other);
}

int32_t cPlayerLifeWorld::GetRequiredScore(cContractOffer& offer, int32_t asking)
{
    return offer.GetRequiredScore(asking);
}

int32_t cPlayerLifeWorld::GetTermScore(const cContractOffer& offer, OfferTerm term)
{
    switch (term)
    {
    case OfferTerm::kWage:
        return offer.GetWageScore();
    case OfferTerm::kYears:
        return offer.GetYearsScore();
    case OfferTerm::kGoalBonus:
        return offer.GetGoalBonusScore();
    case OfferTerm::kCleanSheetBonus:
        return offer.GetCleanSheetBonusScore();
    }
    return 0;
}

void cPlayerLifeWorld::MakeDefaultOffer(cContractOffer& offer)
{
    offer.MakeDefaultOffer(100);
}
