#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core_test_support.h"
#include "engine/core/random.h"
#include "platform/path_resolver.h"
#include "scratch_root.h"

namespace
{
std::string ReadGameFile(const std::string& relative)
{
    std::ifstream in(platform::GetPathRoot() + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A new game run for some days and saved; the file's bytes.
std::string PlayAndSave(int32_t seed, int32_t days, const char* file)
{
    cGameCore core;
    EXPECT_EQ(InitCore(core, seed), 0);
    EXPECT_EQ(core.InitPart2(0), 0);
    for (int32_t day = 0; day < days; ++day)
        EXPECT_TRUE(AdvanceOneDay(core));
    EXPECT_EQ(SaveThroughStep(core, file), 0);
    return ReadGameFile(file);
}
} // namespace

TEST(GameCoreSave, TheSameSeedGivesTheSameFileAfterFourHundredDays)
{
    ScratchRoot root;
    const std::string first = PlayAndSave(4242, 400, "first.sav");
    const std::string second = PlayAndSave(4242, 400, "second.sav");
    ASSERT_EQ(first.size(), 3000000u);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(PlayAndSave(4243, 400, "other.sav") == first);
}

TEST(GameCoreSave, ALoadedGameSavesTheSameFileAndGoesOnAsBefore)
{
    ScratchRoot root;
    const std::string saved = PlayAndSave(77, 30, "slot.sav");
    const uint32_t state = GetRandomSeed();

    // As the shell rebuilds the core before a load: a fresh Init with another seed, then the queued load.
    RecordingCore core;
    ASSERT_EQ(InitCore(core, 5), 0);
    TitleCapture titles;
    ASSERT_EQ(LoadThroughStep(core, "slot.sav"), 0);
    EXPECT_EQ(titles.Get(), "Init Name Generator\nCore Part 2 - Completed Sucessfully\n");
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_EQ(core.GetGameSeed(), 77);
    EXPECT_EQ(GetRandomSeed(), state);
    EXPECT_EQ(core.clock.GetTime(),
              cDateTime(cGameCore::kStartDateWord).GetMinutes() + 30 * cGameClock::kMinutesPerDay);

    ASSERT_EQ(SaveThroughStep(core, "again.sav"), 0);
    EXPECT_TRUE(ReadGameFile("again.sav") == saved);
    EXPECT_TRUE(AdvanceOneDay(core));
    EXPECT_EQ(core.steps.load(), 1);
}

TEST(GameCoreSave, AFailedLoadIsAnsweredAndLeavesTheCoreIdle)
{
    ScratchRoot root;
    cGameCore core;
    ASSERT_EQ(InitCore(core, 1), 0);
    TitleCapture titles;
    EXPECT_EQ(LoadThroughStep(core, "missing.sav"), 13);
    EXPECT_EQ(titles.Get(), "");
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_FALSE(core.IsHalted());
}
