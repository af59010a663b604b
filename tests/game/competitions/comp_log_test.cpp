#include "support/scoped_env.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/competitions/comp_system.h"

namespace
{
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

// The competition log goes to the user's data folder, and only while logging is on: a game run from the
// source tree leaves no log beside it.
TEST(CompetitionLog, IsWrittenToTheDataFolderOnlyWhileLoggingIsOn)
{
    const std::filesystem::path folder = FreshTestFolder();
    const ScopedEnv data("XDG_DATA_HOME", folder.c_str());
    const std::filesystem::path log = folder / "tolvane" / cCompSystem::kLogFile;
    {
        cCompSystem off;
        off.Init("NOGRAPH.BIN", "0");
        EXPECT_EQ(off.Log("stage started\n"), 0);
        EXPECT_FALSE(std::filesystem::exists(log));
    }
    cCompSystem on;
    on.Init("NOGRAPH.BIN", "1"); // the graph is missing; the log starts before it is read
    EXPECT_EQ(on.Log("stage started\n"), 1);
    EXPECT_EQ(ReadAll(log), "stage started\n");
    EXPECT_FALSE(std::filesystem::exists(cCompSystem::kLogFile)) << "a log in the working folder";
}
