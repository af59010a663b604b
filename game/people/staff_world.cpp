/*
 * Answers questions about the current human manager's coach, physio and squad through one
 * replaceable world object. Callers reach it through a single pointer that starts at a built-in
 * default object, so there is a world to ask before one is installed. The squad lists share one
 * walk over the club's squad and differ only in the test they pass to it. People and clubs are
 * looked up through the person world, so the results follow its current club.
 */
#include "game/people/staff_world.h"

#include <algorithm>

#include "game/clubs/club.h"
#include "game/people/coach.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/world/record_ref_list.h"

namespace
{
cStaffWorld s_defaultWorld;
cStaffWorld* s_world = &s_defaultWorld;

// Appends the squad players the test accepts while the list has room.
template <class Accept>
int32_t ListSquad(const cStaffWorld& world, const cClub& club, RecordRefList& list, Accept accept)
{
    // A reference that resolves to no player is skipped. The answer is the list's whole length, so
    // entries the caller already had in it are counted too.
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength() && !list.IsFull(); ++i)
    {
        const RecordRef ref = squad.Get(i);
        const cPlayer* player = world.GetPlayer(ref);
        if (player && accept(*player)) list.Append(ref);
    }
    return list.GetLength();
}
} // namespace

int32_t StaffMorale(const cPerson& person, int32_t question)
{
    const float score = StaffWorld().GetQuestionScore(person.GetRef(), question);
    // The default world's score of -1 gives 101, which the clamp turns into full morale of 100. A
    // score of 100 gives 0 and is raised to 1.
    return static_cast<int32_t>(std::clamp(100.0f - score, 1.0f, 100.0f));
}

int32_t StaffTraitScore(const cPerson& person, uint32_t first, uint32_t second)
{
    // With all four characteristics at 0.5 the sum is 0.5 + 0.5 + 0.5 = 1.5, and the cast cuts the
    // fraction off to give 1.
    const float score = ((1.0f - (person.GetCharacteristic(10) + person.GetCharacteristic(12)) * 0.5f) +
                         person.GetCharacteristic(first) + person.GetCharacteristic(second)) *
                        0.3333f * 3.0f;
    return score < 1.0f ? 1 : static_cast<int32_t>(score);
}

cStaffWorld& StaffWorld()
{
    return *s_world;
}

void SetStaffWorld(cStaffWorld* world)
{
    // Null puts the built-in object back, so the pointer stays valid for StaffWorld().
    s_world = world ? world : &s_defaultWorld;
}

cPlayer* cStaffWorld::GetPlayer(const RecordRef& ref) const
{
    // The kind is checked before the cast, because GetPerson answers for other kinds of people as
    // well.
    return ref.IsPlayer() ? static_cast<cPlayer*>(PersonWorld().GetPerson(ref)) : nullptr;
}

cClub* cStaffWorld::GetCurrentUserClub() const
{
    return PersonWorld().GetClub(PersonWorld().GetCurrentClubRef());
}

int32_t cStaffWorld::ListPlayersByCategory(const cClub& club, RecordRefList& list, int32_t category) const
{
    return ListSquad(*this, club, list,
                     [category](const cPlayer& player)
                     { return GetPositionCategory(player.GetPosition()) == category; });
}

int32_t cStaffWorld::ListFitPlayers(const cClub& club, RecordRefList& list) const
{
    return ListSquad(*this, club, list, [](const cPlayer& player) { return !player.IsInjured(); });
}

int32_t cStaffWorld::ListInjuredPlayers(const cClub& club, RecordRefList& list, bool skipInTreatment,
                                        int32_t filter) const
{
    return ListSquad(*this, club, list,
                     [skipInTreatment, filter](const cPlayer& player)
                     {
                         // The cheap rejections come first. A filter value other than the two
                         // diagnosis filters accepts each injured player that is left.
                         if (!player.IsInjured()) return false;
                         if (skipInTreatment && (player.GetPlayerFlags() & cPhysio::kPlayerInTreatment))
                             return false;
                         const bool diagnosed = player.Injury().HasFlag(cInjury::kDiagnosed);
                         if (filter == kUndiagnosed) return !diagnosed;
                         if (filter == kDiagnosed) return diagnosed;
                         return true;
                     });
}

cCoach* GetUserCoach()
{
    const cClub* club = StaffWorld().GetCurrentUserClub();
    // Without a club the empty reference fails the kind test below, so the answer is null.
    const RecordRef coach = club ? club->Personnel().GetCoachRef() : RecordRef();
    return coach.IsCoach() ? static_cast<cCoach*>(PersonWorld().GetPerson(coach)) : nullptr;
}

cPhysio* GetUserPhysio()
{
    const cClub* club = StaffWorld().GetCurrentUserClub();
    const RecordRef physio = club ? club->Personnel().GetPhysioRef() : RecordRef();
    return physio.IsPhysio() ? static_cast<cPhysio*>(PersonWorld().GetPerson(physio)) : nullptr;
}
