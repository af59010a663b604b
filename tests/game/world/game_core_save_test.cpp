#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/headless/headless_runner.h"
#include "core_test_support.h"
#include "engine/core/random.h"

namespace
{
std::string ReadFile(const std::string& native)
{
    std::ifstream in(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A new game on the sample world run for some days and saved; the file's bytes.
// The generator state of the saved game is given back through savedState: taking the players out of the
// game draws from it.
std::string PlayAndSave(const SampleContent& content, int32_t seed, int32_t days, const char* file,
                        uint32_t* savedState = nullptr)
{
    cGameCore core;
    StartSampleGame(core, seed);
    for (int32_t day = 0; day < days; ++day)
        EXPECT_TRUE(AdvanceOneDay(core));
    EXPECT_EQ(SaveThroughStep(core, content.File(file).c_str()), 0);
    if (savedState) *savedState = GetRandomSeed();
    return ReadFile(content.Native(file));
}
} // namespace

TEST(GameCoreSave, TheSameSeedGivesTheSameFileAfterFourHundredDays)
{
    SampleContent content;
    const std::string first = PlayAndSave(content, 4242, 400, "first.sav");
    const std::string second = PlayAndSave(content, 4242, 400, "second.sav");
    ASSERT_EQ(first.size(), 3000000u);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(PlayAndSave(content, 4243, 400, "other.sav") == first);
}

TEST(GameCoreSave, ALoadedGameSavesTheSameFileAndGoesOnAsBefore)
{
    SampleContent content;
    uint32_t state = 0;
    const std::string saved = PlayAndSave(content, 77, 30, "slot.sav", &state);

    // As the shell rebuilds the core before a load: a fresh Init with another seed, then the queued load.
    RecordingCore core;
    ASSERT_EQ(InitCore(core, 5), 0);
    TitleCapture titles;
    ASSERT_EQ(LoadThroughStep(core, content.File("slot.sav").c_str()), 0);
    EXPECT_EQ(titles.Get(), "Init Name Generator\nCore Part 2 - Completed Sucessfully\n");
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_EQ(core.GetGameSeed(), 77);
    EXPECT_EQ(GetRandomSeed(), state);
    EXPECT_EQ(core.clock.GetTime(),
              cDateTime(cGameCore::kStartDateWord).GetMinutes() + 30 * cGameClock::kMinutesPerDay);

    ASSERT_EQ(SaveThroughStep(core, content.File("again.sav").c_str()), 0);
    EXPECT_TRUE(ReadFile(content.Native("again.sav")) == saved);
    EXPECT_TRUE(AdvanceOneDay(core));
    EXPECT_EQ(core.steps.load(), 1);
}

// A game saved before its first day: the clubless players of the database are saved as the database made
// them, and the load must not release them again.
TEST(GameCoreSave, AGameSavedOnItsFirstDayLoadsAndSavesTheSameFile)
{
    SampleContent content;
    cHeadlessGame game;
    ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 3), 0);
    ASSERT_EQ(game.SaveGame(content.Native("start.sav")), 0);
    ASSERT_EQ(game.LoadGame(TOLVANE_SAMPLE_ROOT, content.Native("start.sav")), 0);
    ASSERT_EQ(game.SaveGame(content.Native("again.sav")), 0);
    EXPECT_TRUE(ReadFile(content.Native("again.sav")) == ReadFile(content.Native("start.sav")));
}

// A load replaces the whole game: a game with a human manager, then one without, loaded into one core, gives
// exactly the second game.
TEST(GameCoreSave, ALoadLeavesNothingOfTheGameBeforeIt)
{
    SampleContent content;
    {
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 11), 0);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        ASSERT_EQ(game.AdvanceDays(2), 2);
        ASSERT_EQ(game.SaveGame(content.Native("with.sav")), 0);
    }
    {
        cHeadlessGame game;
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 12), 0);
        ASSERT_EQ(game.AdvanceDays(2), 2);
        ASSERT_EQ(game.SaveGame(content.Native("without.sav")), 0);
    }
    cGameCore core;
    ASSERT_EQ(InitCore(core, 5), 0);
    ASSERT_EQ(LoadThroughStep(core, content.File("with.sav").c_str()), 0);
    ASSERT_NE(core.users.GetCurrentUser(), nullptr);
    ASSERT_EQ(LoadThroughStep(core, content.File("without.sav").c_str()), 0);
    EXPECT_EQ(core.users.GetCurrentUser(), nullptr);
    EXPECT_EQ(core.users.GetCount(), 0);
    ASSERT_EQ(SaveThroughStep(core, content.File("again.sav").c_str()), 0);
    EXPECT_TRUE(ReadFile(content.Native("again.sav")) == ReadFile(content.Native("without.sav")));
}

TEST(GameCoreSave, AFailedLoadIsAnsweredAndLeavesTheCoreIdle)
{
    SampleContent content;
    cGameCore core;
    ASSERT_EQ(InitCore(core, 1), 0);
    TitleCapture titles;
    EXPECT_EQ(LoadThroughStep(core, content.File("missing.sav").c_str()), 13);
    EXPECT_EQ(titles.Get(), "");
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_FALSE(core.IsHalted());
}
