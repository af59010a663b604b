/*
 * Makes the commercial managers of a new game, runs their daily job, and hands saving and loading
 * to the shared staff chunk code with kChunk as the layout.
 */
#include "game/people/commercial_managers_table.h"

#include "game/people/staff_table_chunks.h"
#include "game/world/game_time.h"

namespace
{
constexpr StaffChunk kChunk = {
    "BUSMAN", cCommercialManager::kRecordSize, 4, "BusMans", cCommercialManagers::kCapacity, false, false, 0,
    0};
} // namespace

int32_t cCommercialManagers::NewGame()
{
    if (Init("BusMans", kCapacity) != 0) return kTableFailed;
    for (int32_t i = 1; i < kCapacity; ++i)
    {
        if (CreateAt(i) == kNoSlot) continue;
        cCommercialManager* manager = Get(i);
        manager->SetRef(RecordRef(static_cast<uint16_t>(i), kKindCommercialManager));
        // Renew seeds the new person from his reference, so SetRef has to come first.
        manager->Renew();
    }
    return 0;
}

int32_t cCommercialManagers::DailyUpdate(const cGameClock& clock, const int32_t* arg)
{
    const int32_t mode = arg ? *arg : 0;
    // A missing argument counts as mode 0. Only mode 1 asks whether the table is initialised; the
    // other modes go straight to the loop.
    if (!clock.HasFlags(cGameClock::kNewDay) || (mode == 1 && !IsInitialised())) return 0;
    const cGameDay today = cGameDay::From(clock);
    // The loop stops at the first manager who answers non-zero, leaving those after him without
    // their job that day.
    for (cCommercialManager& manager : *this)
        if (manager.DailyUpdate(today, mode) != 0) return kTableFailed;
    return 0;
}

uint32_t cCommercialManagers::SumChecksums() const
{
    uint32_t sum = 0;
    for (int32_t i = 1; i <= GetHighestIndex(); ++i)
        if (const cCommercialManager* manager = Get(i)) sum += manager->GetPersonChecksum();
    return sum;
}

int32_t cCommercialManagers::Collect(RecordRefList* list, Predicate predicate)
{
    return cCollection::Collect(list, predicate, nullptr);
}

int32_t cCommercialManagers::SaveChunk(cSaveStream& stream)
{
    return SaveStaffChunk(*this, stream, kChunk);
}

int32_t cCommercialManagers::LoadChunk(cSaveStream& stream)
{
    return LoadStaffChunk(*this, stream, kChunk);
}
