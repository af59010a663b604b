#include "engine/core/system.h"

#include "engine/core/date_time.h"

namespace
{
// The heap slots the core system owns: the calendar's, the general game records' and one spare.
void ClearSystemHeapSlots()
{
    g_HeapSlots[HEAP_SLOT_CALENDAR] = nullptr;
    g_HeapSlots[HEAP_SLOT_GAME] = nullptr;
    g_HeapSlots[HEAP_SLOT_SPARE_0] = nullptr;
}
} // namespace

// The members start in their reset state and the heap slots start cleared as globals. Reset itself is not
// run here: the object is built on first use, and that must not undo a calendar or a heap slot set before.
cSystem::cSystem() = default;

cSystem::~cSystem()
{
    Reset();
}

int cSystem::Init(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    up_ = 1;
    files.Reset();
    InitCalendar();
    return 1;
}

int cSystem::Shutdown()
{
    Reset();
    return 1;
}

void cSystem::Reset()
{
    up_ = 0;
    FreeYearTable();
    files.Reset();
    charMaps.FreeAll();
    heaps.DestroyAll();
    reserved_ = 0;
    reservedTail_[0] = reservedTail_[1] = 0;
    ClearSystemHeapSlots();
    locale.Reset();
    platform.Reset();
}

cSystem& GetSystem()
{
    static cSystem system;
    return system;
}
