#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;
class cTvContract;
struct PersonContract;
struct PlayerContractInfo;

// A contract between two parties. The five kinds and their daily work come with contracts; until then a
// contract only carries what its maker gave it and nothing keeps, pays or ends it.
class cContract
{
public:
    virtual ~cContract() = default;
};

// The human manager's own contract with his club.
class cUserContract : public cContract
{
public:
    RecordRef person;  // first party: the manager
    RecordRef club;    // second party
    uint32_t wage = 0; // yearly, whole pounds
    uint32_t start = 0;
    uint32_t end = 0;
    int32_t clauses[3] = {};
};

// Not built yet: the contract list. No contract is kept: nothing is paid, expires or is saved.
class cContractList
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SumChecksums() const { return 0; }
    // The game's TV contract: the first contract of kind 3, or null.
    cTvContract* FindTvContract() const { return nullptr; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // People: a person's contract with a club, a player's with his club, the human manager's own; false
    // when there is none, and there is none.
    bool FindContract(const RecordRef& /*person*/, const RecordRef& /*club*/, PersonContract& /*out*/) const
    {
        return false;
    }
    bool FindPlayerContract(const RecordRef& /*player*/, PlayerContractInfo& /*out*/) const { return false; }
    bool FindUserContract(PersonContract& /*out*/) const { return false; }
    void RemoveAllContractsOf(const RecordRef& /*person*/) {}
    void RemovePlayerContract(const RecordRef& /*player*/, const RecordRef& /*club*/) {}
};

// Points the game core at the game's TV contract. There is none yet, so the pointer stays null.
inline int32_t InitTvContract()
{
    return 0;
}
