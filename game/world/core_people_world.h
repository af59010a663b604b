#pragma once

#include "game/people/person.h"
#include "game/people/player_world.h"
#include "game/people/user_manager.h"
#include "game/world/core_player_life_world.h"

class cGameCore;

// The people records' views of a running game. Each answers from the core's clock, seed, tables and the
// record resolvers; what needs a part of the game that does not exist yet keeps the seam's "no game" answer.

class cCorePersonWorld : public cPersonWorld
{
public:
    explicit cCorePersonWorld(cGameCore& core) : m_core(core) {}

    uint32_t GetTime() const override;
    int32_t GetGameYear() const override;
    uint32_t GetGameSeed() const override;
    int32_t CrtRand() override;
    cPerson* GetPerson(const RecordRef& ref) const override;
    cClub* GetClub(const RecordRef& ref) const override;
    RecordRef GetCurrentUserRef() const override;
    RecordRef GetCurrentClubRef() const override;
    void UserTakesStaffTerms(const RecordRef& user, const StaffContractTerms& terms) override;
    bool PlayerExists(const RecordRef& player) const override;
    RecordRef PickCountry() override;
    bool IsUsableCountry(const RecordRef& country) const override;
    uint16_t PickFirstName(uint32_t seed, const RecordRef& country) override;
    uint16_t PickSurname(uint32_t seed, const RecordRef& country) override;
    void ResetSeasonStatsForNewClub(const RecordRef& player, const RecordRef& from,
                                    const RecordRef& to) override;

private:
    cGameCore& m_core;
};

class cCorePlayerWorld : public cPlayerWorld
{
public:
    explicit cCorePlayerWorld(cGameCore& core) : m_core(core) {}

    void RecordEvent(int32_t type, const RecordRef& subject, int32_t amount) override;
    float GetQuestionScore(const RecordRef& person, int32_t question) override;
    int32_t CountNonBackgroundPlayers() override;
    void UserPhysioDropsPlayer(const RecordRef& player) override;

private:
    cGameCore& m_core;
};

// The views of one core, installed together for the core's lifetime.
class cCorePeopleWorlds
{
public:
    explicit cCorePeopleWorlds(cGameCore& core)
        : person(core), player(core), playerLife(core)
    {
    }
    ~cCorePeopleWorlds() { Uninstall(); }
    cCorePeopleWorlds(const cCorePeopleWorlds&) = delete;
    cCorePeopleWorlds& operator=(const cCorePeopleWorlds&) = delete;

    void Install();
    // Puts back the defaults wherever one of these views is still the installed one; others are left alone.
    void Uninstall();

    cCorePersonWorld person;
    cCorePlayerWorld player;
    cCorePlayerLifeWorld playerLife;
};
