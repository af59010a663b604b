#include "engine/core/static_init.h"
#include "engine/image/q_image_loaders.h"
#include "engine/scene/q_program_start.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
std::string g_trace;

// A program's own entries, one of the shell's, one beside the image handler tables and one of the scratch
// tables, handed to the start-up in reverse: each still runs at its place.
void Shell() { g_trace += " 2"; }
void BesideHandlers()
{
    g_trace += " 20:" + std::to_string(Quarry_lib::qImage_ImportHandlers().Count());
}
void Scratch() { g_trace += " 36"; }

// Runs in a fresh process, where the order has not run yet.
[[noreturn]] void ReportProgramStartUp()
{
    const StaticInitHook hooks[] = {{STATIC_INIT_SCRATCH_TABLES, Scratch},
                                    {STATIC_INIT_IMAGE_HANDLERS, BesideHandlers},
                                    {STATIC_INIT_SYSTEM_INFO_DIALOG, Shell}};
    const int first = RunProgramStartUp(hooks);
    const int again = RunProgramStartUp(hooks);
    std::fprintf(stderr, "ran %d again %d:%s\n", first, again, g_trace.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(ProgramStartUpDeathTest, TheProgramsEntriesRunAtTheirPlacesInTheOneOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReportProgramStartUp(), testing::ExitedWithCode(0), "ran 1 again 0: 2 20:0 36\n");
}
} // namespace
