/*
 * Supplies what the coach and physio code share: scores worked out from a person's standings and
 * characteristics, the news of a level change, and filtered lists of a club's squad. The list
 * functions differ only in the test they hand to ListSquad, which turns squad references into
 * players through SquadPlayer. The user getters start from the game's current user or club and
 * answer null when there is none, so callers have to test the result.
 */
#include "game/people/staff_work.h"

#include <algorithm>

#include "game/clubs/club.h"
#include "game/people/coach.h"
#include "game/people/person_skills.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"

namespace
{
constexpr int32_t kEventLevel = 20;
constexpr int32_t kEventLevelAgain = 34;
constexpr int32_t kEventTopLevel = 23;

// Appends the squad players the test accepts while the list has room.
template <class Accept> int32_t ListSquad(const cClub& club, RecordRefList& list, Accept accept)
{
    // The list is added to, not emptied first, so the length answered also counts entries the
    // caller left in it.
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength() && !list.IsFull(); ++i)
    {
        const RecordRef ref = squad.Get(i);
        const cPlayer* player = SquadPlayer(ref);
        if (player && accept(*player)) list.Append(ref);
    }
    return list.GetLength();
}
} // namespace

int32_t StaffMorale(const cPerson& person, int32_t question)
{
    // A score of 37.5 leaves 62.5 and answers 62; a score of 100 or more still answers 1.
    const float score = Game().standings.GetQuestionScore(person.GetRef(), question);
    return static_cast<int32_t>(std::clamp(100.0f - score, 1.0f, 100.0f));
}

int32_t StaffTraitScore(const cPerson& person, uint32_t first, uint32_t second)
{
    // Characteristics 10 and 12 count against the person through their average. With all four
    // values at 0.5 the sum is 1.5, the factors bring it to about 1.49985, and the cast drops the
    // fraction to answer 1.
    const float score = ((1.0f - (person.GetCharacteristic(10) + person.GetCharacteristic(12)) * 0.5f) +
                         person.GetCharacteristic(first) + person.GetCharacteristic(second)) *
                        0.3333f * 3.0f;
    return score < 1.0f ? 1 : static_cast<int32_t>(score);
}

void AnnounceStaffLevel(const cPerson& staff, const cClub& club, int32_t skillResult, int32_t centreLevel,
                        const StaffLevelNews& news)
{
    cGameCore& game = Game();
    const RecordRef self = staff.GetRef();
    const int32_t level = staff.GetLevel();
    // A centre one level behind still suffices: level 4 staff accept a centre of 3 (3 + 1 is not
    // below 4) but not one of 2. The staff level is read here, so the skill update has to come
    // first.
    const bool centreTooSmall = centreLevel + 1 < level;
    if (skillResult == cCharacterSkills::kLevelChanged)
    {
        game.progressor.RecordEvent(kEventLevel, news.eventCategory, self, 0, level, {}, {});
        game.progressor.RecordEvent(kEventLevelAgain, news.eventCategory, self, 0, level, {}, {});
        InformerPost post;
        post.type = news.messageLevelChanged;
        post.about = self;
        post.args[0] = level;
        game.informer.Post(post);
        if (centreTooSmall) game.informer.PostMessage(news.messageCentreTooSmall, self);
    }
    else if (skillResult == cCharacterSkills::kLevelTop)
    {
        game.progressor.RecordEvent(kEventTopLevel, news.eventCategory, self, 0, level, {}, {});
        if (centreTooSmall) game.informer.PostMessage(news.messageCentreTooSmall, ChairmanOf(club.GetRef()));
    }
}

cPlayer* SquadPlayer(const RecordRef& ref)
{
    // The kind is tested before the lookup, so references to other kinds give null and ListSquad
    // passes over them.
    return ref.IsPlayer() ? ref.GetPlayer() : nullptr;
}

int32_t ListSquadPlayersByCategory(const cClub& club, RecordRefList& list, int32_t category)
{
    return ListSquad(club, list,
                     [category](const cPlayer& player)
                     { return GetPositionCategory(player.GetPosition()) == category; });
}

int32_t ListFitSquadPlayers(const cClub& club, RecordRefList& list)
{
    return ListSquad(club, list, [](const cPlayer& player) { return !player.IsInjured(); });
}

int32_t ListInjuredSquadPlayers(const cClub& club, RecordRefList& list, bool skipInTreatment,
                                eInjuryFilter filter)
{
    return ListSquad(club, list,
                     [skipInTreatment, filter](const cPlayer& player)
                     {
                         // The tests run in order: fit players drop out first, then those flagged
                         // as in treatment if the caller asks, and only then does the diagnosis
                         // matter. A filter value other than the two named ones accepts both.
                         if (!player.IsInjured()) return false;
                         if (skipInTreatment && (player.GetPlayerFlags() & cPhysio::kPlayerInTreatment))
                             return false;
                         const bool diagnosed = player.Injury().HasFlag(cInjury::kDiagnosed);
                         if (filter == kUndiagnosed) return !diagnosed;
                         if (filter == kDiagnosed) return diagnosed;
                         return true;
                     });
}

const cClubCentres* GetUserCentres()
{
    const cUserManager* user = Game().users.GetCurrentUser();
    return user ? &user->Centres() : nullptr;
}

cCoach* GetUserCoach()
{
    // Without a club an empty reference goes on to the kind check, which also covers a club with
    // no coach.
    const cClub* club = Game().users.GetCurrentClub();
    const RecordRef coach = club ? club->Personnel().GetCoachRef() : RecordRef();
    return coach.IsCoach() ? coach.GetCoach() : nullptr;
}

cPhysio* GetUserPhysio()
{
    const cClub* club = Game().users.GetCurrentClub();
    const RecordRef physio = club ? club->Personnel().GetPhysioRef() : RecordRef();
    return physio.IsPhysio() ? physio.GetPhysio() : nullptr;
}
