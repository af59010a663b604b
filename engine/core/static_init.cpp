/*
 * Runs the program's start-up work in one fixed, numbered order. A table gives each entry its
 * optional core function and says whether callers may attach hooks to it. RunStaticInitialisers
 * first checks the whole hook list, then walks the table once, and a flag shared with
 * HaveStaticInitialisersRun keeps it from running again.
 */
#include "engine/core/static_init.h"

#include "engine/core/q_assert.h"
#include "engine/core/system.h"
#include "quarry/object/q_library.h"

namespace
{

struct sEntry
{
    void (*core)(); // the core's own work, null when it has none
    // When false, a hook naming this entry makes the whole run be refused.
    bool takesHooks;
};

void RegisterRegistryClasses()
{
    Quarry_lib::qClass_RegisterRegistryClasses();
}

void BuildLibraryArray()
{
    Quarry_lib::qLibrary_GetLibraries();
}

// Built only, not initialised: the application starts it at its core-system step.
void BuildCoreSystem()
{
    GetSystem();
}

// The index is the entry number, so a row's position decides when it runs; inserting one renumbers
// the rows after it and shifts what existing hooks attach to.
constexpr sEntry kOrder[STATIC_INIT_ENTRY_COUNT + 1] = {
    {nullptr, false},                // no entry 0
    {RegisterRegistryClasses, true}, // 1
    {nullptr, true},                 // 2
    {nullptr, true},                 // 3
    {nullptr, true},                 // 4
    {nullptr, false},                // 5
    {nullptr, true},                 // 6
    {nullptr, true},                 // 7
    {nullptr, true},                 // 8
    {nullptr, true},                 // 9
    {nullptr, true},                 // 10
    {nullptr, true},                 // 11
    {nullptr, true},                 // 12
    {nullptr, true},                 // 13
    {nullptr, true},                 // 14
    {nullptr, true},                 // 15
    {nullptr, true},                 // 16
    {nullptr, true},                 // 17
    {nullptr, true},                 // 18
    {nullptr, true},                 // 19
    {nullptr, true},                 // 20
    {BuildLibraryArray, false},      // 21
    {nullptr, true},                 // 22
    {nullptr, true},                 // 23
    {nullptr, true},                 // 24
    {nullptr, true},                 // 25
    {nullptr, true},                 // 26
    {nullptr, true},                 // 27
    {nullptr, true},                 // 28
    {nullptr, false},                // 29: built with the archive system on its first use
    {nullptr, false},                // 30
    {nullptr, false},                // 31
    {nullptr, true},                 // 32
    {nullptr, true},                 // 33
    {nullptr, true},                 // 34
    {nullptr, true},                 // 35
    {nullptr, true},                 // 36
    {BuildCoreSystem, false},        // 37
    {nullptr, false},                // 38
};

bool g_ran = false;

} // namespace

// The range is tested before the table is indexed, so any int may be passed.
bool IsStaticInitHookEntry(int entry)
{
    return entry >= 1 && entry <= STATIC_INIT_ENTRY_COUNT && kOrder[entry].takesHooks;
}

int RunStaticInitialisers(std::span<const StaticInitHook> hooks)
{
    if (g_ran) return 0;
    for (const StaticInitHook& hook : hooks)
    {
        // One bad hook stops the run before any entry has started, and g_ran stays false, so a
        // later call with a corrected list can still run.
        if (hook.build == nullptr || !IsStaticInitHookEntry(hook.entry))
        {
            qASSERT(hook.build != nullptr && IsStaticInitHookEntry(hook.entry));
            return 0;
        }
    }
    // Set before the first entry, so a nested call from a core function or hook returns 0 instead
    // of starting over.
    g_ran = true;
    for (int entry = 1; entry <= STATIC_INIT_ENTRY_COUNT; ++entry)
    {
        // The core's work comes before the entry's hooks, which run in list order. Hooks for 22, 1
        // and 22 run as second, first, third, with the library array built at 21 in between.
        if (kOrder[entry].core != nullptr) kOrder[entry].core();
        for (const StaticInitHook& hook : hooks)
            if (hook.entry == entry) hook.build();
    }
    return 1;
}

// Already true while the entries are still running.
bool HaveStaticInitialisersRun()
{
    return g_ran;
}
