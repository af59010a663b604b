#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;
class cTvContract;
class cClub;
struct PersonContract;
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

    // --- Staff and the human manager
    // Squad players of the club whose contracts end within a year.
    int32_t CountExpiring(const cClub& /*club*/) const { return 0; }
    // The first contract naming the staff member takes over the terms (wage, end minute); false without one.
    bool AssignStaffTerms(const RecordRef& /*staff*/, const RecordRef& /*club*/, uint32_t /*wage*/,
                          uint32_t /*end*/)
    {
        return false;
    }
    // A new staff contract of the club (wage, years) takes the place of the staff member's old one.
    void ReplaceStaffContract(const RecordRef& /*club*/, const RecordRef& /*staff*/, int32_t /*wage*/,
                              int32_t /*years*/)
    {
    }
    // The contract between the person and the club; false without one.
    bool FindContract(const RecordRef& /*person*/, const RecordRef& /*club*/, PersonContract& /*out*/) const
    {
        return false;
    }
    // --- Clubs
    // Keeps a contract a club's new member signed; not kept, so its maker still owns it.
    void Add(cContract* /*contract*/) {}
    void RemoveAllContractsOf(const RecordRef& /*person*/) {}
    // The human manager's three-year contract with the club that signs him.
    void SignHumanManagerContract(const RecordRef& /*club*/, const RecordRef& /*manager*/) {}
    // The current human manager's first contract is marked ended (flag bits 0 and 1).
    void MarkUserContractEnded() {}
    // --- People
    // A player's contract with his club, the human manager's own; false when there is none, and there is none.
    bool FindPlayerContract(const RecordRef& /*player*/, PlayerContractInfo& /*out*/) const { return false; }
    bool FindUserContract(PersonContract& /*out*/) const { return false; }
    void RemovePlayerContract(const RecordRef& /*player*/, const RecordRef& /*club*/) {}
};

// Points the game core at the game's TV contract. There is none yet, so the pointer stays null.
inline int32_t InitTvContract()
{
    return 0;
}
