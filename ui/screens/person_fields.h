// Category 14: any one person on screen (a player, a computer manager, a member of staff, the human manager,
// and a club's chairman addressed as the club's board): names and faces, age, nationality, club, ratings and
// levels, traits and characteristics, character skills with their weekly progress, contract, wage, morale and
// satisfaction; the staff search results.
#pragma once

#include <cstdint>

class cUI_CallbackRegistry;
class RecordRefList;
struct StaffSearchCriteria;

void RegisterFields_Person(cUI_CallbackRegistry& registry);

// The staff search selector's codes: every staff kind, the coaches' four codes, physios, commercial managers.
enum StaffSearchKind : int32_t
{
    kStaffSearchAll = 55,
    kStaffSearchCoachFirst = 56,
    kStaffSearchCoachLast = 59,
    kStaffSearchPhysios = 60,
    kStaffSearchCommercial = 61,
};

// Appends the staff the criteria's kind selector names, physios first, then commercial managers, then coaches,
// each table in its own order, who pass the criteria (nobody at the human manager's club). The list keeps its
// capacity (appends past it are dropped).
void ListStaffSearch(RecordRefList& list, const StaffSearchCriteria& criteria);
