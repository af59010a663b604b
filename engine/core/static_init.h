// The program's globals are built in one fixed order before the application starts, and destroyed at exit in
// the reverse order. The order is run explicitly by RunStaticInitialisers, first thing in main, rather than
// left to the order in which the linker happens to place the initialisers of different files.
//
// Every global of the order is a function-local static reached through its owner's accessor: building it
// here schedules its destructor with the C++ runtime, so exit destroys it after anything built later (the
// asset archive system, built by its first cWadSystem::Get, goes before the core system object and the class
// records). Globals built on first use (cWadSystem, the records of qClass and qObject) are left to that first
// use.
//
// The engine core builds its own entries; each entry that belongs to a subsystem above the core is a hook
// slot, filled by that subsystem's build function. A table whose start value is all zeros needs no hook:
// static storage is zero before any code runs.
#pragma once

#include <span>

enum eStaticInitEntry : int
{
    // Class records: qClassMetaData and qLibrary by the core; the hooks register qSceneNode, qSceneNull,
    // qSceneGroup, qSceneDummy, qSceneBone, qSceneShape, qSceneCamera, qSceneLight, qAnimNode and qSceneMesh
    // after them, in this order.
    STATIC_INIT_CLASS_RECORDS = 1,
    STATIC_INIT_SYSTEM_INFO_DIALOG,   // 2: application shell
    STATIC_INIT_APPLICATION,          // 3: application shell (owns the shared r2 tree)
    STATIC_INIT_SAVE_FILE_NAME,       // 4: application shell, an empty core string
    STATIC_INIT_NO_WORK_5,            // 5: nothing
    STATIC_INIT_SCREEN_BINDINGS_16,   // 6: screen binding, two arrays of 16 records
    STATIC_INIT_SCREEN_WORDS,         // 7: screen binding, 20 words of -1
    STATIC_INIT_SCREEN_TRIPLES,       // 8: screen binding, 22 triples of zeros
    STATIC_INIT_SCREEN_BINDINGS_11,   // 9: screen binding, 11 records
    STATIC_INIT_SPLINE_BASIS,         // 10: rendering, the Catmull-Rom basis
    STATIC_INIT_RENDER_SHADER_CACHES, // 11: rendering
    STATIC_INIT_STANDARD_DRAW_SHADER, // 12: rendering
    STATIC_INIT_RENDER_LISTS,         // 13: rendering
    STATIC_INIT_RENDER_TRANSFORMS,    // 14: rendering
    STATIC_INIT_RENDER_STREAM_CACHES, // 15: rendering
    STATIC_INIT_RENDER_STATE_CACHES,  // 16: rendering
    STATIC_INIT_RENDER_ARRAYS,        // 17: rendering
    STATIC_INIT_QUAD_BATCH,           // 18: rendering
    STATIC_INIT_PIXEL_FORMATS,        // 19: rendering, the pixel format table (kqImageFormatStaticInit)
    STATIC_INIT_IMAGE_HANDLERS,       // 20: rendering
    STATIC_INIT_LIBRARY_ARRAY,        // 21: core, the array of live qLibrary objects
    STATIC_INIT_UI_ROOT_STATE,        // 22: UI runtime
    STATIC_INIT_UI_TEXTURES,          // 23: UI runtime
    STATIC_INIT_UI_SHADERS,           // 24: UI runtime
    STATIC_INIT_UI_IMAGE_QUADS,       // 25: screen binding
    STATIC_INIT_UI_DRAW_QUEUE,        // 26: UI runtime
    STATIC_INIT_SCREEN_VALUES,        // 27: screen binding, 10000 16-bit zeros
    STATIC_INIT_UI_LINE_BATCHES,      // 28: UI widgets
    STATIC_INIT_ARCHIVE_FOUND_ENTRY,  // 29: core; a member of the archive system, zero when that is built
    STATIC_INIT_UNUSED_PAIRS,         // 30: a table nothing reads; not kept
    STATIC_INIT_NO_WORK_31,           // 31: nothing
    STATIC_INIT_USER_SAVE_BUFFER,     // 32: users
    STATIC_INIT_USER_PROFILES,        // 33: users
    STATIC_INIT_MESSAGE_EXPANSION,    // 34: inbox, the message-text expansion state
    STATIC_INIT_CLUB_SAVE_BUFFER,     // 35: clubs
    STATIC_INIT_SCRATCH_TABLES,       // 36: several owners (league stage, match record, hook slots, line-ups)
    STATIC_INIT_CORE_SYSTEM,          // 37: core, cSystem built but not initialised
    STATIC_INIT_NO_WORK_38,           // 38: nothing
    STATIC_INIT_ENTRY_COUNT = STATIC_INIT_NO_WORK_38
};

// Builds the globals of one entry of another subsystem.
struct StaticInitHook
{
    int entry;
    void (*build)();
};

// True for the entries that take hooks: those of the other subsystems, and the class records (after the
// core's).
bool IsStaticInitHookEntry(int entry);

// Runs the entries in order, the core's own work of an entry first and then the entry's hooks in the order
// given. Answers 1; 0 without running anything when the order has run before, or when a hook has no build
// function or names an entry that takes none.
int RunStaticInitialisers(std::span<const StaticInitHook> hooks = {});

bool HaveStaticInitialisersRun();
