// What the human manager and the users table ask of the running game beyond the person and club views. The
// game core installs its answers (game/world/core_user_world.h); until then there is no game.
#pragma once

#include <cstdint>

#include "engine/core/date_time.h"
#include "game/world/record_ref.h"

class cUsers;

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

// The installed world, or one that has no game.
cUserWorld& UserWorld();
// Installs a world (null puts back the one that has no game); the caller keeps it alive while installed.
void SetUserWorld(cUserWorld* world);
