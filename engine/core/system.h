#pragma once

#include <cstdint>

#include "engine/core/char_maps.h"
#include "engine/core/file_system.h"
#include "engine/core/heap_registry.h"
#include "engine/core/locale.h"
#include "engine/core/value_types.h"

// The one core system object of the process: heap registry, file services, language, character maps,
// platform and version, reached through GetSystem() by every subsystem. Init builds the game calendar;
// Reset releases what Init and start-up made (calendar, character maps, every heap).
class cSystem
{
public:
    ~cSystem();
    cSystem(const cSystem&) = delete;
    cSystem& operator=(const cSystem&) = delete;

    // The start-up parameters are accepted for the callers' sake and ignored. Always 1.
    int Init(int32_t p0 = 0, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0,
             int32_t p6 = 0, int32_t p7 = 0, int32_t p8 = 0, int32_t p9 = 0);
    int Shutdown();
    void Reset();
    bool IsUp() const { return up_ != 0; }

    // Declared first so that it goes last: other members may hold blocks of its heaps.
    cHeapRegistry heaps;
    cFileSystem files;
    cLocale locale;
    cCharMaps charMaps;
    cPlatform platform;
    cVersion version;

private:
    friend cSystem& GetSystem();
    cSystem();

    uint32_t up_ = 0;
    uint32_t reserved_ = 0;
    uint32_t reservedTail_[2] = {0, 0};
};

// The process-wide core system object, built on first use so that it exists before any caller needs it.
cSystem& GetSystem();
