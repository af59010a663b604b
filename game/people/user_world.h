// What the human manager and the users table ask of the running game beyond the person and club views. The
// game core installs its answers (game/world/core_user_world.h); until then there is no game.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/date_time.h"
#include "game/world/record_ref.h"

class cClub;
class cUsers;
class RecordRefList;

// An inbox message the human manager's work posts: its type, its sender and subject (from/about), the second
// reference, up to three parameters, and the counter byte (-1 leaves it as the inbox makes it).
struct UserMessage
{
    int32_t type = 0;
    RecordRef from;
    RecordRef about;
    RecordRef second;
    RecordRef params[3];
    int32_t counter = -1;
};

// --- Daily work

// A running competition stage's league table as the job search reads it: the clubs in table order with the
// games each has played, and how many times each pair meets.
struct UserStageTable
{
    struct Row
    {
        RecordRef club;
        int32_t gamesPlayed = 0;
    };
    std::vector<Row> rows;
    int32_t playAmount = 0;
};

// What the job search reads of a club beyond its record's plain fields.
struct UserJobClubFacts
{
    uint8_t ranking = 0;               // the 8-bit ranking field kept beside the name
    bool availableToHuman = false;     // passes the club's availability tests for a human manager
    bool closedToApplications = false; // its date closed to applications is now or later
};

// --- End of daily work

class cUserWorld
{
public:
    virtual ~cUserWorld() = default;

    // --- The game
    virtual bool HasGame() const { return false; }
    virtual bool IsNewDay() const { return false; }
    virtual cDateTime GetDate() const { return {}; }
    virtual bool IsSaveStreamBusy() const { return false; }
    virtual cUsers* GetUsers() const { return nullptr; }
    // Posts a message; false when the inbox refuses it (no free slot, no template, the generator declines).
    virtual bool PostMessage(const UserMessage& /*message*/) { return false; }

    // --- Daily work
    // The running stage of a competition definition: false when it has none or it does not run; else its
    // display table.
    virtual bool GetRunningStageTable(int32_t /*definition*/, UserStageTable& /*table*/) const
    {
        return false;
    }
    // Appends the league definitions (kind 21) of the country whose stage runs, while the list has room;
    // answers how many were appended.
    virtual int32_t ListRunningLeagues(const RecordRef& /*country*/, RecordRefList& /*leagues*/) const
    {
        return 0;
    }
    virtual UserJobClubFacts GetClubJobFacts(const cClub& /*club*/) const { return {}; }
    // A career event for the progressor with the owner (the club), its category and amount.
    virtual void RecordCareerEvent(int32_t /*type*/, int32_t /*category*/, const RecordRef& /*owner*/,
                                   int32_t /*amount*/)
    {
    }
    // The board reviews what it expects of the season, posting its messages.
    virtual void ReviewBoardExpectation(cClub& /*club*/) {}
    // Squad players of the club whose contracts end within a year.
    virtual int32_t CountExpiringContracts(const cClub& /*club*/) const { return 0; }
    // The standings' saved counter, cleared while the human manager has no club.
    virtual void ClearStandingsCounter() {}

    // --- Lists, honours and tactics
    // A new player of the club's country for the position (0: any), added to its squad; empty when none is
    // made.
    virtual RecordRef CreateFillInPlayer(const RecordRef& /*club*/, int32_t /*position*/) { return {}; }

    // --- Requests and replies
    // The inbox has room for one more message.
    virtual bool HasFreeInboxSlot() const { return false; }
    // A message of the type sent by or about the reference.
    virtual bool HasMessageFromOrAbout(int32_t /*type*/, const RecordRef& /*ref*/) const { return false; }
    // A message of the type whose second reference is the reference.
    virtual bool HasMessageWithSecond(int32_t /*type*/, const RecordRef& /*ref*/) const { return false; }
    // The club's loan entry for the player that is still open (a state other than 2).
    virtual bool HasOpenLoanEntry(const RecordRef& /*club*/, const RecordRef& /*player*/) const
    {
        return false;
    }
    // The club's transfer offer for the player in a state other than 3.
    virtual bool HasLiveTransferOffer(const RecordRef& /*club*/, const RecordRef& /*player*/) const
    {
        return false;
    }
    // The first contract naming the staff member takes over the terms (wage, end minute); false without one.
    virtual bool AssignStaffContract(const RecordRef& /*staff*/, const RecordRef& /*club*/, uint32_t /*wage*/,
                                     uint32_t /*end*/)
    {
        return false;
    }
    // A new staff contract of the club (wage, years) takes the place of the staff member's old one.
    virtual void ReplaceStaffContract(const RecordRef& /*club*/, const RecordRef& /*staff*/, int32_t /*wage*/,
                                      int32_t /*years*/)
    {
    }
    // Every running league stage of the competition system has its fixtures.
    virtual bool LeagueFixturesDrawn() const { return false; }
    // The conversation of that owner takes the players as its answer selection; the inbox marks the answer as
    // a selection of 12.
    virtual void SetAnswerSelection(const RecordRef& /*owner*/, const RecordRef* /*players*/,
                                    int32_t /*count*/)
    {
    }
    // The clock's run-until time (0: none).
    virtual uint32_t GetRunUntil() const { return 0; }
    virtual void SetRunUntil(uint32_t /*minute*/) {}
    // The kick-off of the league's first fixture that the fixture system holds; 0 without one.
    virtual uint32_t GetFirstLeagueKickOff(const RecordRef& /*league*/) const { return 0; }
    // The start and end dates (minutes) of the league's competition definition; false without one.
    virtual bool GetLeagueSeasonDates(const RecordRef& /*league*/, uint32_t& /*start*/,
                                      uint32_t& /*end*/) const
    {
        return false;
    }
};

// The board of a club, the sender of the chairman's messages.
inline RecordRef ChairmanOf(const RecordRef& club)
{
    return RecordRef(club.index, kKindClubBoard);
}

// Posts a message with only a type, a sender and a subject through the installed world.
bool PostUserMessage(int32_t type, const RecordRef& from, const RecordRef& about = {});

// The installed world, or one that has no game.
cUserWorld& UserWorld();
// Installs a world (null puts back the one that has no game); the caller keeps it alive while installed.
void SetUserWorld(cUserWorld* world);
