// The computer managers: loaded once from "MANAGERS.BIN", set up for a new game, joined during play by
// retiring players, saved in the "MANAGER" chunk; and the queries for the managers without a club.
#pragma once

#include <cstdint>

#include "game/people/manager.h"
#include "game/world/collection.h"
#include "game/world/record_ref_list.h"

class cPlayer;
class cSaveStream;

class cManagers : public cCollection<cManager>
{
public:
    static constexpr int32_t kCapacity = 2995;
    static constexpr const char* kTableName = "NG Managers";
    static constexpr const char* kChunkTag = "MANAGER";

    cManagers();
    ~cManagers() override;

    // The template's Clear, then the unemployed list is dropped and marked stale.
    void Clear() override;

    // "%s\ASSETS\MANAGERS.BIN" under the game data folder (".\" when null): 0; 13 when the file is missing;
    // 4 for a refused file, a failed Init or a refused record. A record of id 0, or one whose id the table
    // cannot take, is skipped.
    int32_t LoadBin(const char* dataFolder);

    // The new-game set-up of every manager (SetUpManagerForNewGame).
    void SetUpForNewGame();

    // A new computer manager made from a retiring player; empty when no slot is free.
    RecordRef CreateFromPlayer(const cPlayer& player);

    // The unemployed manager whose rating is nearest the club's average player rating; empty for none.
    RecordRef FindNearestUnemployed(const RecordRef& club) const;
    // The same for a target rating on the 0..1,000,000 scale.
    RecordRef FindNearestUnemployedTo(int32_t target) const;

    // Fills the list (when given, after resetting it) with the managers without a club, best rated first;
    // answers their number.
    int32_t ListUnemployed(RecordRefList* list) const;
    // The cached list, rebuilt first when stale.
    const RecordRefList& GetUnemployedList();

    // A manager changed club: the cached list no longer holds.
    void MarkStale() { m_Stale = 1; }
    int32_t IsStale() const { return m_Stale; }

    // The "MANAGER" chunk: one 152-byte record per manager in index order, each followed by its skills
    // record when he has skills. A writer's error is answered at once.
    int32_t SaveChunk(cSaveStream& stream);
    // 9 for an empty chunk; 18 for a chunk of another shape or a record whose index the table cannot take;
    // otherwise the first error of the stream or of a manager's reader.
    int32_t LoadChunk(cSaveStream& stream);

private:
    RecordRefList m_Unemployed;
    int32_t m_Stale = 1;
};

// The new-game set-up of one manager (a ForEach callback): a manager at a club takes the club's rating as
// his club quality, is registered with the club and marked initialised. Always 0.
int SetUpManagerForNewGame(cManager* manager, void* user);

// Best rated first; references that name no manager come before all others.
int CompareManagersByRating(const void* a, const void* b);

// Whether a rating lies within the fraction (0.2, 0.1) of the reference rating, in single precision; true
// for a reference of 0 or less.
bool IsRatingWithin(int32_t reference, uint32_t rating, float fraction);

// Staff-candidate filters, predicates for Collect with a pointer to the reference rating (s32) as user data
// (none reads as 0): coaches are listed within twenty percent of it, scouts and physios within ten.
template <class T> int IsWithinTwentyPercent(void* reference, T* person)
{
    const int32_t rating = reference ? *static_cast<const int32_t*>(reference) : 0;
    return person && IsRatingWithin(rating, person->GetRating(), 0.2f) ? 1 : 0;
}
template <class T> int IsWithinTenPercent(void* reference, T* person)
{
    const int32_t rating = reference ? *static_cast<const int32_t*>(reference) : 0;
    return person && IsRatingWithin(rating, person->GetRating(), 0.1f) ? 1 : 0;
}
