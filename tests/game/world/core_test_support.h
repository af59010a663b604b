#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "game/world/game_core.h"
#include "platform/path_resolver.h"
#include "support/sample_world.h"

// A core whose daily stages are recorded and can be told to answer something else.
class RecordingCore : public cGameCore
{
public:
    std::vector<int32_t> order;        // every stage that ran, in order
    std::map<int32_t, int32_t> answer; // stage -> its answer instead of the real stage's
    int32_t dayOfAnswer = -1;          // answer only on this step (counting from 0); -1: on every step
    std::atomic<int32_t> steps{0};     // steps whose stages ran

    // Concurrency watch: stages running at this moment, and the most ever seen at once.
    std::atomic<int32_t> inside{0};
    std::atomic<int32_t> mostInside{0};
    std::function<void(RecordingCore&)> during; // run inside stage 1 of every step

protected:
    int32_t RunStage(int32_t stage, int32_t dayArg) override
    {
        const int32_t now = inside.fetch_add(1) + 1;
        int32_t seen = mostInside.load();
        while (now > seen && !mostInside.compare_exchange_weak(seen, now))
        {
        }
        if (stage == kStageProgressor)
        {
            if (during) during(*this);
            ++steps;
        }
        order.push_back(stage);
        int32_t result = cGameCore::RunStage(stage, dayArg);
        const auto it = answer.find(stage);
        if (it != answer.end() && (dayOfAnswer < 0 || dayOfAnswer == steps.load() - 1)) result = it->second;
        inside.fetch_sub(1);
        return result;
    }
};

// Progress titles written by the core while a test runs.
class TitleCapture
{
public:
    TitleCapture()
    {
        Text().clear();
        g_CoreLogSink = Sink;
    }
    ~TitleCapture() { g_CoreLogSink = DiscardCoreLog; }
    const std::string& Get() const { return Text(); }

private:
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static void Sink(const char* text) { Text() += text; }
};

// Every stage of a new day, in the fixed order.
inline const std::vector<int32_t>& FullDay()
{
    static const std::vector<int32_t> day = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17};
    return day;
}

// The stages that run on every step, new day or not.
inline const std::vector<int32_t>& EveryStep()
{
    static const std::vector<int32_t> stages = {1, 4, 5, 6, 12, 13, 15};
    return stages;
}

// The sample world the build compiles, as a core's content, with a scratch folder of the running test for its
// save files. Game paths are taken from the file system's root for the fixture's life.
class SampleContent
{
public:
    SampleContent()
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_Scratch = std::filesystem::path(TOLVANE_TEST_DATA_DIR) /
                    (std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(m_Scratch);
        std::filesystem::create_directories(m_Scratch);
        m_PreviousRoot = platform::GetPathRoot();
        platform::SetPathRoot("/");
    }
    ~SampleContent() { platform::SetPathRoot(m_PreviousRoot); }
    SampleContent(const SampleContent&) = delete;
    SampleContent& operator=(const SampleContent&) = delete;

    static std::string AssetRoot() { return GamePath(TOLVANE_SAMPLE_ROOT); }
    // The game path of a file in the scratch folder.
    std::string File(const std::string& name) const { return GamePath((m_Scratch / name).string()); }
    std::string Native(const std::string& name) const { return (m_Scratch / name).string(); }

private:
    static std::string GamePath(const std::string& native)
    {
        return std::filesystem::path(native).lexically_normal().relative_path().string();
    }

    std::filesystem::path m_Scratch;
    std::string m_PreviousRoot;
};

// Initialises a core on the sample content with the game's start date (the core system's calendar made first,
// as the shell's start-up does).
inline int32_t InitCore(cGameCore& core, int32_t seed)
{
    GetSystem().Init();
    const cDateTime start(cGameCore::kStartDateWord);
    const std::string root = SampleContent::AssetRoot();
    return core.Init(root.c_str(), &start, seed, 0, nullptr, nullptr, nullptr, nullptr);
}

// The clubs of the sample's country folders and of its common folder, loaded before the new game: with no
// country chosen, the new game adds only the common folder's players.
inline void LoadSampleClubs(cGameCore& core)
{
    const std::string assets = SampleContent::AssetRoot() + "\\ASSETS";
    for (const SampleFolder& f : kSampleFolders)
        ASSERT_EQ(core.clubs.LoadBin((assets + "\\" + f.folder).c_str()), 0) << f.folder;
    ASSERT_EQ(core.clubs.LoadBin(assets.c_str()), 0);
}

// A new game on the whole sample world.
inline void StartSampleGame(cGameCore& core, int32_t seed)
{
    ASSERT_EQ(InitCore(core, seed), 0);
    LoadSampleClubs(core);
    ASSERT_EQ(core.InitPart2(0), 0);
}

// One day as the shell's advance-time hook and main loop run it; false when the day did not complete.
inline bool AdvanceOneDay(cGameCore& core)
{
    int32_t completion = 1;
    if (!core.RequestAdvance(cGameClock::kMinutesPerDay, &completion)) return false;
    for (int32_t i = 0; i < 8 && completion != cGameCore::kCompletionDone; ++i)
    {
        core.Step(0, 0);
        if (core.IsHalted()) return false;
        core.ClearStepLatches();
    }
    return completion == cGameCore::kCompletionDone;
}

// Saves through a queued job, as the shell's save hook does; the step's answer.
inline int32_t SaveThroughStep(cGameCore& core, const char* file)
{
    std::vector<uint8_t> buffer(51200), second(51200);
    if (!core.RequestSave(file, buffer.data(), second.data(), 51200)) return -1;
    return core.Step(0, 0);
}

inline int32_t LoadThroughStep(cGameCore& core, const char* file)
{
    std::vector<uint8_t> buffer(51200), second(51200);
    if (!core.RequestLoad(file, buffer.data(), second.data(), 51200)) return -1;
    return core.Step(0, 0);
}
