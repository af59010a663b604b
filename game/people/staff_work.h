// What the coach and the physio share: their morale and trait scores, the announcement of a level change,
// the squad lists they work on and the human manager's coach and physio.
#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cClubCentres;
class cCoach;
class cPerson;
class cPhysio;
class cPlayer;
class RecordRefList;

// A coach's or physio's morale 1..100: 100 minus the score of his standing question, clamped.
int32_t StaffMorale(const cPerson& person, int32_t question);
// A coach's or physio's trait score, at least 1: his calm (the inverse of characteristics 10 and 12) and the
// two characteristics of his trade.
int32_t StaffTraitScore(const cPerson& person, uint32_t first, uint32_t second);

// The messages and career events of a coach's or physio's level change, by his trade.
struct StaffLevelNews
{
    int32_t eventCategory;
    int32_t messageLevelChanged;
    int32_t messageCentreTooSmall;
};
// Announces the skill update's answer (a new level or the top one) of a member of staff at the club whose
// centre has that level: the career events, the new level, and a centre too small for him (told by him on a
// new level, by the board at the top).
void AnnounceStaffLevel(const cPerson& staff, const cClub& club, int32_t skillResult, int32_t centreLevel,
                        const StaffLevelNews& news);

// The player a squad reference names, or null.
cPlayer* SquadPlayer(const RecordRef& ref);

// Filters of ListInjuredSquadPlayers.
enum eInjuryFilter : int32_t
{
    kAnyInjury = 0,
    kUndiagnosed = 1,
    kDiagnosed = 2,
};
// The club's squad players of a category (1 DEF, 2 MID, 3 ATT, 4 GK), those not injured, and the injured
// ones (optionally without those in the human physio's care, any, only undiagnosed or only diagnosed
// injuries), in squad order while the list has room. The list's length.
int32_t ListSquadPlayersByCategory(const cClub& club, RecordRefList& list, int32_t category);
int32_t ListFitSquadPlayers(const cClub& club, RecordRefList& list);
int32_t ListInjuredSquadPlayers(const cClub& club, RecordRefList& list, bool skipInTreatment,
                                eInjuryFilter filter);

// The current human manager's centres, or null without one.
const cClubCentres* GetUserCentres();

// The coach and the physio of the current human manager's club, or null.
cCoach* GetUserCoach();
cPhysio* GetUserPhysio();
