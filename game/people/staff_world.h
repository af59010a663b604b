// What the coach and the physio ask of the game around them beyond the person's questions: the human
// manager's centres, the club's squad lists, the inbox, the progressor, the standings and the fixtures for
// friendlies. The defaults answer "no game": no centre, no message posted, no event kept, no standing
// question applies, no free day and no league; the squad lists walk the club's squad through the person
// world.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cCoach;
class cPhysio;
class cPlayer;
class RecordRefList;

// An inbox message posted by a member of staff: from or about the object, with up to two references and a
// number for its text; the subject, when set, becomes the posted message's second reference.
struct StaffMessage
{
    StaffMessage() = default;
    StaffMessage(int32_t type_, const RecordRef& object_, const RecordRef& first_ = {},
                 const RecordRef& second_ = {})
        : type(type_), object(object_), first(first_), second(second_)
    {
    }

    int32_t type = 0;
    RecordRef object;
    RecordRef first;
    RecordRef second;
    int32_t value = 0;
    RecordRef subject;
};

class cStaffWorld
{
public:
    // Filters of ListInjuredPlayers.
    static constexpr int32_t kAnyInjury = 0;
    static constexpr int32_t kUndiagnosed = 1;
    static constexpr int32_t kDiagnosed = 2;

    virtual ~cStaffWorld() = default;

    // Whether this step starts a new week.
    virtual bool IsNewWeekStep() const { return false; }

    // The current human manager's training and medical centres: the level (0..7) and the factor of one
    // course {n, 70} or task {n, 69}; false when he has no such centre.
    virtual bool GetUserTrainingCentre(int32_t& /*level*/) const { return false; }
    virtual float GetTrainingFactor(const RecordRef& /*course*/) const { return 0.0f; }
    virtual bool GetUserMedicalCentre(int32_t& /*level*/) const { return false; }
    virtual float GetMedicalFactor(const RecordRef& /*task*/) const { return 0.0f; }

    // People, through the person world.
    virtual cPlayer* GetPlayer(const RecordRef& ref) const;
    virtual cClub* GetCurrentUserClub() const;

    // The club's squad players of a category (1 DEF, 2 MID, 3 ATT, 4 GK), those not injured, and the injured
    // ones (optionally without those in the human physio's care, any, only
    // undiagnosed or only diagnosed injuries), in squad order while the list has room. The list's length.
    virtual int32_t ListPlayersByCategory(const cClub& club, RecordRefList& list, int32_t category) const;
    virtual int32_t ListFitPlayers(const cClub& club, RecordRefList& list) const;
    virtual int32_t ListInjuredPlayers(const cClub& club, RecordRefList& list, bool skipInTreatment,
                                       int32_t filter) const;

    virtual void PostMessage(const StaffMessage& /*message*/) {}
    virtual void RecordEvent(int32_t /*type*/, int32_t /*category*/, const RecordRef& /*subject*/,
                             int32_t /*word*/, int32_t /*amount*/)
    {
    }
    // The standings' score 0..100 of a question about the person; -1 when it does not apply.
    virtual float GetQuestionScore(const RecordRef& /*person*/, int32_t /*question*/) const { return -1.0f; }

    // Friendlies: the days of the club's league calendar without a fixture of the club, the running leagues
    // of every country, the rows of a league's display table (a row may be empty) and the friendly itself.
    virtual int32_t ListFreeFriendlyDays(const cClub& /*club*/, RecordRefList& /*days*/) const { return 0; }
    virtual int32_t ListRunningLeagues(RecordRefList& /*leagues*/) const { return 0; }
    virtual int32_t CountTableRows(const RecordRef& /*league*/) const { return 0; }
    virtual bool GetTableRowClub(const RecordRef& /*league*/, int32_t /*row*/, RecordRef& /*club*/) const
    {
        return false;
    }
    virtual bool ArrangeFriendly(cClub& /*club*/, uint32_t /*day*/, const RecordRef& /*opponent*/,
                                 int32_t /*home*/)
    {
        return false;
    }
};

// The installed world, or the one that answers "no game".
cStaffWorld& StaffWorld();
// Installs a world (null puts back the default); the caller keeps it alive while installed.
void SetStaffWorld(cStaffWorld* world);

// A coach's or physio's morale 1..100: 100 minus the score of his standing question, clamped.
int32_t StaffMorale(const cPerson& person, int32_t question);
// A coach's or physio's trait score, at least 1: his calm (the inverse of characteristics 10 and 12) and the
// two characteristics of his trade.
int32_t StaffTraitScore(const cPerson& person, uint32_t first, uint32_t second);

// The coach and the physio of the current human manager's club, or null.
cCoach* GetUserCoach();
cPhysio* GetUserPhysio();
