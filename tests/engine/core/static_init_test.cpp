#include "engine/core/static_init.h"

#include "engine/core/date_time.h"
#include "engine/core/system.h"
#include "engine/core/wad_system.h"
#include "r2_image_builder.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

TEST(StaticInit, RefusesMisplacedHooksWithoutRunningAnything)
{
    static int goodRuns = 0;
    void (*good)() = [] { ++goodRuns; };
    const StaticInitHook misplaced[] = {
        {0, good},
        {STATIC_INIT_ENTRY_COUNT + 1, good},
        {-1, good},
        {STATIC_INIT_NO_WORK_5, good},
        {STATIC_INIT_LIBRARY_ARRAY, good}, // the core's own entries take none
        {STATIC_INIT_ARCHIVE_FOUND_ENTRY, good},
        {STATIC_INIT_UNUSED_PAIRS, good},
        {STATIC_INIT_CORE_SYSTEM, good},
        {STATIC_INIT_NO_WORK_38, good},
        {STATIC_INIT_APPLICATION, nullptr},
    };
    for (const StaticInitHook& bad : misplaced)
    {
        const StaticInitHook hooks[] = {{STATIC_INIT_CLASS_RECORDS, good}, bad};
        EXPECT_EQ(0, RunStaticInitialisers(hooks)) << bad.entry;
    }
    EXPECT_EQ(0, goodRuns);
    EXPECT_FALSE(HaveStaticInitialisersRun());
}

// Reports on its way out whether the core system object has been destroyed (its destructor frees the
// calendar).
struct ExitProbe
{
    const char* name;
    ~ExitProbe() { std::fprintf(stderr, "~%s system %s\n", name, IsCalendarBuilt() ? "up" : "down"); }
};

int g_archiveDataFd = -1;

void ExitCheckpoint()
{
    const bool closed = fcntl(g_archiveDataFd, F_GETFD) == -1;
    std::fprintf(stderr, "checkpoint archive %s system %s\n", closed ? "closed" : "open",
                 IsCalendarBuilt() ? "up" : "down");
}

// Builds the globals with probes at a few entries, then the archive system after start-up, and exits.
[[noreturn]] void ExitAfterStartUp()
{
    // Listed out of order: they run by entry, two of one entry in the order given.
    const StaticInitHook hooks[] = {
        {STATIC_INIT_SCRATCH_TABLES, [] { static ExitProbe p{"36"}; }},
        {STATIC_INIT_SYSTEM_INFO_DIALOG, [] { static ExitProbe p{"2a"}; }},
        {STATIC_INIT_UI_ROOT_STATE, [] { static ExitProbe p{"22"}; }},
        {STATIC_INIT_SYSTEM_INFO_DIALOG, [] { static ExitProbe p{"2b"}; }},
    };
    if (RunStaticInitialisers(hooks) != 1) std::_Exit(2);
    GetSystem().Init();
    // Runs after everything built from here on has been destroyed, and before anything built earlier.
    std::atexit(ExitCheckpoint);
    cWadSystem* wad = cWadSystem::Get();
    if (wad->Open(1, 1, ".\\LIBRARY\\", ".\\") != 1) std::_Exit(3);
    g_archiveDataFd = fileno(wad->GetSelectedDataFile());
    std::exit(0);
}

class StaticInitExitDeathTest : public ScratchFolderTest
{
};

TEST_F(StaticInitExitDeathTest, GlobalsAreDestroyedInReverseOrderOfBuilding)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<uint8_t> index = SampleR2Image();
    const std::string image(index.begin(), index.end());
    for (const char* name : {"LIBRARY/PCWOR.R2", "LIBRARY/PCENG.R2"})
        MakeFile(name, image);
    MakeFile("LIBRARY/PCWOR.R2F", "data");
    MakeFile("LIBRARY/PCENG.R2F", "data");

    EXPECT_EXIT(ExitAfterStartUp(), testing::ExitedWithCode(0),
                "checkpoint archive closed system up\n"
                "~36 system down\n"
                "~22 system down\n"
                "~2b system down\n"
                "~2a system down\n");
}

} // namespace
