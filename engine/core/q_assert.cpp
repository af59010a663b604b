/*
 * Formats the place of the latest failed assertion into one static buffer under a mutex; each
 * failure overwrites the one before, and text beyond 2048 characters is cut.
 */
#include "engine/core/q_assert.h"

#include <cstdio>
#include <mutex>

namespace Quarry_lib
{

namespace
{

std::mutex g_assertMutex;
char g_assertBuffer[2049];

} // namespace

void qAssertFailed(const char* function, const char* file, int, const char*)
{
    std::lock_guard lock(g_assertMutex);
    std::snprintf(g_assertBuffer, sizeof g_assertBuffer, "%s:%s", function ? function : "", file ? file : "");
}

const char* qAssertLastFailure()
{
    return g_assertBuffer;
}

} // namespace Quarry_lib
