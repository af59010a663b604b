#include "engine/core/system.h"

cSystem::cSystem()
{
    Reset();
}

cSystem::~cSystem()
{
    Reset();
}

int cSystem::Init(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    up_ = 1;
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
