#include "game/world/core_people_world.h"

#include "engine/core/crt_random.h"
#include "game/clubs/club.h"
#include "game/people/person_skills.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/staff_work.h"
#include "game/world/game_core.h"

// --- Persons

uint32_t cCorePersonWorld::GetTime() const
{
    return m_core.clock.GetTime();
}

int32_t cCorePersonWorld::GetGameYear() const
{
    return m_core.clock.GetDate().GetYear();
}

uint32_t cCorePersonWorld::GetGameSeed() const
{
    return static_cast<uint32_t>(m_core.GetGameSeed());
}

int32_t cCorePersonWorld::CrtRand()
{
    return ::CrtRand();
}

cPerson* cCorePersonWorld::GetPerson(const RecordRef& ref) const
{
    return ref.GetPerson();
}

cClub* cCorePersonWorld::GetClub(const RecordRef& ref) const
{
    return ref.GetClub();
}

RecordRef cCorePersonWorld::GetCurrentUserRef() const
{
    return m_core.users.GetCurrentUserRef();
}

RecordRef cCorePersonWorld::GetCurrentClubRef() const
{
    return m_core.users.GetCurrentClubRef();
}

void cCorePersonWorld::UserTakesStaffTerms(const RecordRef& user, const StaffContractTerms& terms)
{
    if (cUserManager* manager = user.IsOfKind(kKindUser) ? user.GetUser() : nullptr)
        manager->ApplyStaffContract(terms);
}

bool cCorePersonWorld::PlayerExists(const RecordRef& player) const
{
    return player.IsPlayer() && player.GetPerson() != nullptr;
}

RecordRef cCorePersonWorld::PickCountry()
{
    return m_core.nameGenerator.PickCountry();
}

bool cCorePersonWorld::IsUsableCountry(const RecordRef& country) const
{
    return m_core.nameGenerator.IsUsableCountry(country);
}

// Person name ids are 16-bit.
uint16_t cCorePersonWorld::PickFirstName(uint32_t seed, const RecordRef& country)
{
    return static_cast<uint16_t>(m_core.nameGenerator.PickFirstName(seed, country));
}

uint16_t cCorePersonWorld::PickSurname(uint32_t seed, const RecordRef& country)
{
    return static_cast<uint16_t>(m_core.nameGenerator.PickSurname(seed, country));
}

void cCorePersonWorld::ResetSeasonStatsForNewClub(const RecordRef& player, const RecordRef& from,
                                                  const RecordRef& to)
{
    if (cPlayer* found = player.IsPlayer() ? player.GetPlayer() : nullptr)
        found->Fields().seasonStats.ResetForNewClub(from, to);
}

// Board faces, the human manager's contract and staff, contracts, the inbox and the progressor keep the
// "no game" answers until those parts exist.

// --- Players

void cCorePlayerWorld::RecordEvent(int32_t type, const RecordRef& subject, int32_t amount)
{
    m_core.progressor.RecordEvent(nullptr, type, 0, subject, 0, amount, RecordRef(), RecordRef());
}

float cCorePlayerWorld::GetQuestionScore(const RecordRef& person, int32_t question)
{
    return m_core.standings.GetQuestionScore(person, question);
}

void cCorePlayerWorld::UserPhysioDropsPlayer(const RecordRef& player)
{
    if (cPhysio* physio = ::GetUserPhysio()) physio->ClearTasks(player, cPhysioTask::kTaskTreatInjury);
}

// The players table's count of the players that are not background players, as of its last recount.
int32_t cCorePlayerWorld::CountNonBackgroundPlayers()
{
    return m_core.players.GetActiveCount();
}

// The inbox, fixtures, the transfer market, the human manager's manager and scout keep the "no game" answers
// until those parts exist.

// --- Installation

void cCorePeopleWorlds::Install()
{
    SetPersonWorld(&person);
    SetPlayerWorld(&player);
    SetPlayerLifeWorld(&playerLife);
}

void cCorePeopleWorlds::Uninstall()
{
    if (&PersonWorld() == &person) SetPersonWorld(nullptr);
    if (&PlayerWorld() == &player) SetPlayerWorld(nullptr);
    if (&PlayerLifeWorld() == &playerLife) SetPlayerLifeWorld(nullptr);
}
