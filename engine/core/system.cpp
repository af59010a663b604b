#include "engine/core/system.h"

#include "engine/core/date_time.h"

// The members start in their reset state. Reset itself is not run here: the object is built on first use,
// and that must not release a calendar somebody built before.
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
    reserved_ = 0;
    reservedTail_[0] = reservedTail_[1] = 0;
    locale.Reset();
    platform.Reset();
}

cSystem& GetSystem()
{
    static cSystem system;
    return system;
}
