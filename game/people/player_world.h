// What the player code asks of the parts of the game around it that have no home of their own yet: the
// inbox with message arguments, the progressor, the standings, fixtures and match records, the transfer
// market, the human manager's staff and shortlist, the scout's estimates and the clubs' squad queries. The
// game core installs its own; the defaults answer "no game": nothing is recorded, no fixture is played,
// nobody scouts; messages go where every person's messages go. The clock, the clubs, persons and the
// current human manager come from PersonWorld().
#pragma once

#include <cstdint>

#include "game/people/player.h"
#include "game/world/record_ref.h"

class cClub;
class RecordRefList;

// An inbox message about or from a player: its type, object, up to two reference and two number
// arguments, and the counter byte to give the posted message (0 leaves it).
struct PlayerMessage
{
    int32_t type = 0;
    RecordRef object;
    RecordRef args[2];
    int32_t numbers[2] = {};
    RecordRef second;    // the second reference, set after posting when not empty
    uint8_t counter = 0; // 0 leaves the posted message's counter byte
};

class cPlayerWorld
{
public:
    virtual ~cPlayerWorld() = default;

    // Inbox: true when the message was posted. By default it goes to the person world's message call,
    // which takes the type and the object (the arguments wait for the inbox's generators).
    virtual bool PostMessage(const PlayerMessage& message);
    // Progressor: a career event about a subject with an amount.
    virtual void RecordEvent(int32_t /*type*/, const RecordRef& /*subject*/, int32_t /*amount*/) {}
    // Standings: the score 0..100 of a question for the person, -1 when it does not apply.
    virtual float GetQuestionScore(const RecordRef& /*person*/, int32_t /*question*/) { return -1.0f; }

    // Fixtures: the facts of a fixture for a player of a club; false when there is no such fixture.
    virtual bool GetFixtureFacts(const RecordRef& /*fixture*/, const RecordRef& /*player*/,
                                 const RecordRef& /*club*/, PlayerFixtureFacts& /*out*/)
    {
        return false;
    }
    // The club's fixtures of a competition, in date order; answers the count listed.
    virtual int32_t ListClubFixtures(const RecordRef& /*club*/, const RecordRef& /*competition*/,
                                     RecordRefList& /*out*/)
    {
        return 0;
    }
    // The club's last n league fixtures, most recent last; answers the count listed.
    virtual int32_t ListRecentLeagueFixtures(const RecordRef& /*club*/, int32_t /*n*/, RecordRefList& /*out*/)
    {
        return 0;
    }

    // Transfer market.
    // The buying club of a transfer offer for the player in that state; none when there is none.
    virtual RecordRef FindOfferingClub(const RecordRef& /*player*/, int32_t /*state*/) { return {}; }
    // Closes every transfer offer for the player.
    virtual void CloseOffersOfPlayer(const RecordRef& /*player*/) {}
    // A computer club looks for a loan player of the position with an ability in the band.
    virtual void FindLoanTarget(const RecordRef& /*club*/, int32_t /*position*/, int32_t /*low*/,
                                int32_t /*high*/)
    {
    }

    // Clubs.
    virtual int32_t GetFinancialStatus(const cClub& /*club*/) { return 0; }
    virtual bool HasFullSquad(const cClub& /*club*/) { return false; }
    // Refreshes the club's budget band (the caller skips it while the save stream loads or saves).
    virtual void RefreshBudgetBand(const cClub& /*club*/) {}
    virtual bool IsSaveStreamBusy() { return false; }

    // The human manager: his manager forgets the player (shortlist entry, pending board item, tactics
    // slots); his physio drops him from treatment.
    virtual void UserForgetsPlayer(const RecordRef& /*player*/) {}
    virtual void UserPhysioDropsPlayer(const RecordRef& /*player*/) {}
    // The user's scout's estimates of the player; false when the user has no scout.
    virtual bool GetScoutEstimate(const RecordRef& /*player*/, ScoutEstimate& /*out*/) { return false; }

    // Players table: how many players are not background players.
    virtual int32_t CountNonBackgroundPlayers() { return 0; }
};

// The installed world, or one that answers "no game".
cPlayerWorld& PlayerWorld();
// Installs a world (null puts back the default); the caller keeps it alive while installed.
void SetPlayerWorld(cPlayerWorld* world);
