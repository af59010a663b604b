// The bit word of the developer switch block: the application shell's, program-wide and unsaved. Bits 0-9
// start set, 10 and 11 clear; start-up clears bits 5 and 6 and, after the UI's resources are preloaded, sets
// the sound bit. The UI opens music streams and plays sound effects only while the sound bit is set.
#pragma once

#include <cstdint>

struct cDebugSwitches
{
    // The report boxes of the developer dialog that nothing else reads.
    int32_t scoutReports = 0;
    int32_t coachReports = 0;
    int32_t injuryReports = 0;
    int32_t banReports = 0;
    uint32_t bits = 0x3FFu;
};
enum : uint32_t
{
    kDebugBitSkipUserMatches = 1u << 10,
    kDebugBitSound = 1u << 11,
};
extern cDebugSwitches g_DebugSwitches;
