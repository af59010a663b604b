#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cStadium;
class cTactics;
class cFacility_Sys;
class cContract;

// What the league's definition tells a club about itself.
struct LeagueFacts
{
    uint32_t firstFlags = 0; // bits 3-5: the league's tier
    bool isPlayableLeague = false;
};

// What squad numbering needs to know of one player.
struct SquadNumberInfo
{
    uint8_t category = 0;    // 1 defender, 2 midfielder, 3 attacker, 4 goalkeeper, 0 none
    bool onLoan = false;     // his loan-club field is set: his loan-club number is the one he wears
    uint16_t ownNumber = 0;  // his own club's number
    uint16_t loanNumber = 0; // his loan club's number
};

// The club and stadium records' view of the game around them: the clock, the other tables and the people,
// contracts and messages. The game core installs its own answers; until one is installed
// (and for every question the installed world leaves alone) each look-up names nothing and each request to
// another part of the game changes nothing, which is what a record of a world without those parts sees.
class cClubWorld
{
public:
    virtual ~cClubWorld() = default;

    // Game clock: now in game minutes, and whether this step crosses into a new day.
    virtual uint32_t GetTime() const { return 0; }
    virtual bool IsNewDayStep() const { return false; }

    // Tables of the game core.
    virtual cClub* GetClub(const RecordRef& /*ref*/) const { return nullptr; }
    virtual cStadium* GetStadium(const RecordRef& /*ref*/) const { return nullptr; }
    virtual bool GetLeagueFacts(uint16_t /*leagueId*/, LeagueFacts& /*out*/) const { return false; }
    virtual cClub* GetCurrentUserClub() const { return nullptr; }
    virtual cTactics* GetTactics() const { return nullptr; }
    virtual cFacility_Sys* GetFacilitySystem() const { return nullptr; }
    // The stadiums table's and the core's "stadium data loaded" flag.
    virtual void MarkStadiumsLoaded() {}
    // Bit 1 of the clubs table's flag word: some club wants its daily update.
    virtual void MarkClubsForDailyUpdate() {}
    // Loan entries in state 13 of this club, as lender (lentOut) or borrower; optionally only those whose
    // lending club plays in league 1.
    virtual int32_t CountClubLoans(const RecordRef& /*club*/, bool /*lentOut*/,
                                   bool /*leagueOneLenders*/) const
    {
        return 0;
    }

    // Managers table.
    virtual int32_t GetManagersCapacity() const { return 0; }
    virtual bool IsFreeComputerManager(uint16_t /*index*/) const { return false; }
    virtual RecordRef FindClosestFreeManager(const cClub& /*club*/) const { return {}; }
    virtual RecordRef GetManagerTacticRef(const RecordRef& /*manager*/) const { return {}; }

    // People.
    virtual bool PersonExists(const RecordRef& /*person*/) const { return false; }
    virtual RecordRef GetPersonClubRef(const RecordRef& /*person*/) const { return {}; }
    virtual void SetPersonClub(const RecordRef& /*person*/, const RecordRef& /*club*/) {}
    virtual void SetPersonJoinDate(const RecordRef& /*person*/, uint32_t /*minute*/) {}
    virtual void CreatePersonSkills(const RecordRef& /*person*/) {}
    virtual void DropPersonSkills(const RecordRef& /*person*/) {}
    virtual void RandomiseIdentity(const RecordRef& /*person*/) {}
    // cPerson::RemoveFromGame: the person's messages, contracts and career records are dropped.
    virtual void RemovePersonFromGame(const RecordRef& /*person*/) {}
    // cPerson::Generate with {seed, kind, index, club, rating}.
    virtual void GeneratePerson(const RecordRef& /*person*/, uint32_t /*seed*/, const RecordRef& /*club*/,
                                uint32_t /*rating*/)
    {
    }
    // A hired scout, physio or coach starts at the club: raw club link, character skills with the has-skills
    // bit, the kind's start-of-work routine, join date now and his staff contract.
    virtual void StartStaffWork(const RecordRef& /*person*/, const RecordRef& /*club*/) {}
    // A scout, physio or coach the human manager's club takes on: character skills with the has-skills bit
    // and the kind's start-of-work routine, without touching his club link.
    virtual void BeginStaffWork(const RecordRef& /*person*/) {}
    // The capacity of the staff table of a kind (scout, coach, physio, commercial manager); 0 without one.
    virtual int32_t GetStaffCapacity(uint16_t /*kind*/) const { return 0; }
    // The person's daily work with the staff-jobs mode; 0 lets the next one work.
    virtual int32_t RunStaffDailyWork(const RecordRef& /*person*/, int32_t /*mode*/) { return 0; }
    // A scout, coach or physio forgets a player who leaves the club.
    virtual void ForgetPlayer(const RecordRef& /*staff*/, const RecordRef& /*player*/) {}
    // A player who left the squad: the human manager's tactics, the transfer list and the loan entries drop
    // him, and he is given squad status 1 unless he is on loan.
    virtual void OnSquadPlayerRemoved(const cClub& /*club*/, const RecordRef& /*player*/) {}
    // A squad player of a club that loses its human manager: his rating becomes his character skill points
    // and his character skills are dropped.
    virtual void ReleaseFromHumanClub(const RecordRef& /*player*/) {}
    virtual bool GetSquadNumberInfo(const RecordRef& /*player*/, SquadNumberInfo& /*out*/) const
    {
        return false;
    }
    virtual void SetSquadNumbers(const RecordRef& /*player*/, uint16_t /*own*/, uint16_t /*loan*/) {}

    // Contracts, applications and messages.
    virtual void AddContract(cContract* /*contract*/) {}
    virtual void RemoveAllContractsOf(const RecordRef& /*person*/) {}
    // The human manager's three-year contract with the club that signs him.
    virtual void SignHumanManagerContract(const cClub& /*club*/, const RecordRef& /*manager*/) {}
    // The current human manager's first contract is marked ended (flag bits 0 and 1).
    virtual void MarkUserContractEnded() {}
    virtual void WithdrawJobApplications(const RecordRef& /*club*/) {}
    virtual void PostMessage(int32_t /*type*/, const RecordRef& /*subject*/, const RecordRef& /*arg1*/ = {},
                             const RecordRef& /*arg2*/ = {})
    {
    }
    virtual void PurgeMessagesFor(const RecordRef& /*subject*/) {}
    // A contract would be kept in the game's contract list; while loading a save nothing is added.
    virtual bool IsLoadingSave() const { return false; }
};

// The installed world, or one that names nothing.
cClubWorld& ClubWorld();
// Installs a world (null puts back the one that names nothing); the caller keeps it alive while installed.
void SetClubWorld(cClubWorld* world);
