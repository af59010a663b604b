/*
 * Holds the computer managers by index, fills them from the database file, from retiring players
 * or from a saved game, and finds those without a club. A new game loads the file first and then
 * links managers to their clubs with SetUpForNewGame. The sorted list of the unemployed is cached
 * behind a stale flag and rebuilt on the next request. Loops run from index 1 to the highest and
 * must expect gaps.
 */
#include "game/people/managers_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/clubs/club.h"
#include "game/clubs/tactics.h"
#include "game/people/player.h"
#include "game/world/save_stream.h"

namespace
{
bool IsUnemployed(const cManager& manager)
{
    return !manager.GetClubRef().IsOfKind(kKindClub);
}
} // namespace

cManagers::cManagers()
{
    m_Stale = 1;
    m_Unemployed.Reset();
}

cManagers::~cManagers()
{
    m_Unemployed.Reset();
}

void cManagers::Clear()
{
    cCollection<cManager>::Clear();
    m_Stale = 1;
    m_Unemployed.Reset();
}

int32_t cManagers::LoadBin(const char* dataFolder)
{
    char path[300];
    std::snprintf(path, sizeof path, "%s\\ASSETS\\MANAGERS.BIN", dataFolder ? dataFolder : ".\\");
    cRecordFile file;
    if (const int32_t result = file.Load(path, cManager::kBinRecordSize); result != 0) return result;
    // The table is set up only after the file has loaded, so a file error returns before it is
    // touched.
    if (Init(kTableName, kCapacity) != 0) return kTableFailed;
    for (int32_t i = 0; i < file.GetCount(); ++i)
    {
        cRecordReader record = file.GetRecord(i);
        const uint16_t id = record.U16(10) & 0xFFF;
        // The id is read with the same mask as in FillFromDatabase because the slot must exist
        // before the manager can be filled. Records with id 0 or without a slot are skipped, not
        // treated as errors.
        if (id == 0 || CreateAt(id) == kNoSlot) continue;
        uint8_t bytes[cManager::kBinRecordSize];
        for (size_t b = 0; b < sizeof bytes; ++b)
            bytes[b] = record.U8(b);
        if (!Get(id)->FillFromDatabase(bytes, sizeof bytes))
        {
            // The slot is removed again so that no unfilled manager stays in the table; those
            // loaded before it remain.
            DeleteAt(id);
            return kTableFailed;
        }
    }
    return 0;
}

// Callback for ForEach. Managers without a club are left as they are; the others take the club's
// rating as quality, and their wage is what the club answers when it registers them.
int SetUpManagerForNewGame(cManager* manager, void* /*user*/)
{
    if (!manager) return 0;
    const RecordRef clubRef = manager->GetClubRef();
    if (!clubRef.IsOfKind(kKindClub)) return 0;
    if (cClub* club = manager->GetClub())
    {
        manager->SetClubQuality(club->GetRatingByte());
        manager->SetWage(static_cast<uint32_t>(club->RegisterAssociate(manager->GetRef())));
    }
    manager->SetInitialised(1);
    return 0;
}

void cManagers::SetUpForNewGame()
{
    ForEach(SetUpManagerForNewGame, nullptr);
}

RecordRef cManagers::CreateFromPlayer(const cPlayer& player)
{
    // The index has to fit the 16 bits of a RecordRef and 0 is not a valid one, hence both limits
    // below.
    const int32_t index = GetFreeIndex();
    // A full table leaves the player without a managing career.
    if (index <= 0 || index > 0xFFFF || CreateAt(index) == kNoSlot) return {};
    cManager& manager = *Get(index);
    const RecordRef ref(static_cast<uint16_t>(index), kKindComputerManager);
    manager.SetRef(ref);
    manager.SetFirstNameId(player.GetFirstNameId());
    manager.SetSurnameId(player.GetSurnameId());
    manager.SetBirthDate(player.GetBirthDate());
    manager.SetCountry(player.GetCountryRef());

    // Half the player's ability, cut to a whole number: 75 gives 37. It serves as job security, as
    // the review baseline, so that he starts with no fall, and as his rating percent.
    const int32_t a = player.CalcAbility() * 50 / 100;
    manager.SetJobSecurity(a);
    manager.SetJobSecurityAtReview(a);
    manager.SetTacticRef(RecordRef(static_cast<uint16_t>(FormationFromShape(1, 0)), kKindTactic));

    // A negative value would turn into a huge unsigned rating, so it is raised to 0 first.
    const uint32_t rating = static_cast<uint32_t>(std::max(a, 0)) * (cCharacter::kFullRating / 100);
    manager.Generate(static_cast<uint32_t>(kKindComputerManager) << 24 | static_cast<uint32_t>(index),
                     kKindComputerManager, ref.index, RecordRef(), rating, 1);
    manager.SetActive(1);
    return ref;
}

RecordRef cManagers::FindNearestUnemployed(const RecordRef& clubRef) const
{
    // An unknown club gives a target of 0, which favours the lowest rated manager.
    const cClub* club = clubRef.GetClub();
    return FindNearestUnemployedTo(club ? club->Personnel().GetAverageRating() : 0);
}

RecordRef cManagers::FindNearestUnemployedTo(int32_t target) const
{
    int64_t best = 10000000;
    RecordRef result;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
    {
        const cManager* manager = Get(i);
        if (!manager || !IsUnemployed(*manager)) continue;
        // Worked out in 64 bits because the rating is unsigned and may lie below the target.
        const int64_t diff = std::llabs(static_cast<int64_t>(manager->GetRating()) - target);
        // On a tie the lower index stays. A manager 10000000 or more away is not taken, so the
        // result can be empty even when someone is unemployed.
        if (diff >= best) continue;
        best = diff;
        result = manager->GetRef();
        // Less than 10000 away is close enough to stop, so the answer is the first such manager
        // and not necessarily the nearest.
        if (diff < 10000) break;
    }
    return result;
}

// Sort callback that puts the higher rating percent first: 80 against 60 gives -20. References
// without a manager sort to the front, and two of them are equal.
int CompareManagersByRating(const void* a, const void* b)
{
    const RecordRef& left = *static_cast<const RecordRef*>(a);
    const RecordRef& right = *static_cast<const RecordRef*>(b);
    const cManager* l = left.IsManager() ? left.GetManager() : nullptr;
    const cManager* r = right.IsManager() ? right.GetManager() : nullptr;
    if (!l || !r) return (l ? 1 : 0) - (r ? 1 : 0);
    return r->GetRatingPercent() - l->GetRatingPercent();
}

// Works in two passes, first counting and then filling a list allocated for that count. With a
// null list it only counts; with nobody unemployed the list stays reset.
int32_t cManagers::ListUnemployed(RecordRefList* list) const
{
    if (list) list->Reset();
    int32_t count = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cManager* manager = Get(i); manager && IsUnemployed(*manager)) ++count;
    if (!list || count == 0) return count;

    list->Allocate(count + 1);
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cManager* manager = Get(i); manager && IsUnemployed(*manager))
            list->Append(manager->GetRef());
    list->Sort(CompareManagersByRating);
    return count;
}

// The reference is to the cached member, so its contents change with a later rebuild or Clear.
const RecordRefList& cManagers::GetUnemployedList()
{
    if (m_Stale)
    {
        ListUnemployed(&m_Unemployed);
        m_Stale = 0;
    }
    return m_Unemployed;
}

int32_t cManagers::SaveChunk(cSaveStream& stream)
{
    // The chunk header holds the count in 16 bits. Empty slots are skipped below, so the records
    // written match that count.
    if (GetCount() > 0xFFFF) return kTableFailed;
    int32_t result = stream.BeginWriteChunk(kChunkTag, cManager::kRecordSize,
                                            static_cast<uint16_t>(GetCount()), cSaveStream::kChunkCompressed);
    for (int32_t i = 1; result == 0 && i <= GetHighestIndex(); ++i)
        if (cManager* manager = Get(i)) result = manager->WriteRecord(stream);
    return result;
}

int32_t cManagers::LoadChunk(cSaveStream& stream)
{
    int32_t count = 0;
    int32_t result = BeginLoadRecords(stream, kChunkTag, cManager::kRecordSize, count);
    if (result != 0) return result;
    // Emptied before the empty-chunk answer, which lets the load go on: kept another game's managers.
    DeleteAll();
    m_Stale = 1;
    if (count == 0) return kSaveErrNothing;
    uint8_t record[cManager::kRecordSize];
    for (int32_t i = 0; i < count; ++i)
    {
        if ((result = stream.Read(record, sizeof record)) != 0) return result;
        // The index comes from the start of the person part, because the manager must be created
        // at his old index before he can read the record.
        const int32_t index = cRecordReader(record, sizeof record).U16(cManager::kPersonOffset);
        // The reader must never be handed a missing manager; the records after it cannot be framed.
        if (CreateAt(index) == kNoSlot) return kSaveErrBadChunk;
        if ((result = Get(index)->ReadRecord(stream, record, sizeof record)) != 0) return result;
    }
    return 0;
}

// The difference is measured as a share of the reference: 230 against 200 is 0.15 and passes a
// fraction of 0.2, while 250 is 0.25 and fails. A reference of 0 or less accepts any rating, which
// also avoids dividing by zero.
bool IsRatingWithin(int32_t reference, uint32_t rating, float fraction)
{
    const float ref = static_cast<float>(reference);
    if (ref <= 0.0f) return true;
    return std::fabs(static_cast<float>(rating) - ref) / ref <= fraction;
}
