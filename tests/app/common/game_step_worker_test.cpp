#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "app/common/game_step_worker.h"
#include "support/held_step_lock.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
constexpr uint32_t kDay = cGameClock::kMinutesPerDay;

// Each test starts with no quit and no Fast Forward, and leaves no worker behind.
class GameStepWorkerTest : public TestGameTest
{
protected:
    ~GameStepWorkerTest() override
    {
        worker.Join();
        g_QuitRequested = 0;
    }

    cGameStepWorker worker;
};
} // namespace

TEST(GameStepWorker, NoCoreStartsNoWorker)
{
    ASSERT_EQ(g_GameCore, nullptr);
    cGameStepWorker worker;
    EXPECT_EQ(worker.Start(), 0);
    EXPECT_FALSE(worker.IsRunning());
}

// A target three days ahead takes three workers, one day each; each acknowledges its step's latches, so the
// next step can run; with the target reached no worker starts.
TEST_F(GameStepWorkerTest, ATargetAdvancesOneDayPerWorker)
{
    const uint32_t start = Core().clock.GetTime();
    ASSERT_NE(Core().RequestAdvance(3 * kDay, nullptr), 0);
    for (uint32_t day = 1; day <= 3; ++day)
    {
        ASSERT_EQ(worker.Start(), 1) << "day " << day;
        EXPECT_EQ(worker.Start(), 0) << "one worker at a time";
        worker.Join();
        EXPECT_EQ(Core().clock.GetTime(), start + day * kDay);
        EXPECT_FALSE(Core().clock.HasFlags(cGameClock::kLatches | cGameClock::kStepDone)) << "day " << day;
    }
    EXPECT_EQ(Core().clock.GetRunUntil(), 0u);
    EXPECT_EQ(worker.Start(), 0);
}

// A save waiting without a target starts a worker, whose step serves it.
TEST_F(GameStepWorkerTest, AQueuedSaveStartsAWorker)
{
    const std::filesystem::path file = FreshTestFolder() / "QV09_0.SAV";
    std::vector<uint8_t> first(cHeadlessGame::kJobBufferSize), second(cHeadlessGame::kJobBufferSize);
    ASSERT_EQ(Core().clock.GetRunUntil(), 0u);
    ASSERT_NE(Core().RequestSave(file.relative_path().c_str(), first.data(), second.data(),
                                 cHeadlessGame::kJobBufferSize),
              0);
    ASSERT_EQ(worker.Start(), 1);
    worker.Join();
    EXPECT_EQ(Core().GetRequest(), cGameCore::kRequestNone);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// While the Fast Forward drives the game, and once the program is quitting, a worker ends without stepping.
TEST_F(GameStepWorkerTest, WorkersDoNotStepWhileFastForwardIsOpenOrAfterQuit)
{
    const uint32_t start = Core().clock.GetTime();
    ASSERT_NE(Core().RequestAdvance(kDay, nullptr), 0);
    worker.SetFastForwardOpen(true);
    ASSERT_EQ(worker.Start(), 1);
    worker.Join();
    worker.SetFastForwardOpen(false);
    EXPECT_EQ(Core().clock.GetTime(), start);

    {
        // The worker waits for the lock the test holds; the quit comes while it waits.
        std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
        ASSERT_EQ(worker.Start(), 1);
        g_QuitRequested = 1;
    }
    worker.Join();
    EXPECT_EQ(Core().clock.GetTime(), start);
    EXPECT_EQ(worker.Start(), 0) << "no worker after quit";
}

// The idle step never waits: with the lock held elsewhere it skips, else it steps without acknowledging.
TEST_F(GameStepWorkerTest, TheIdleStepSkipsWhileTheLockIsHeld)
{
    const uint32_t start = Core().clock.GetTime();
    ASSERT_NE(Core().RequestAdvance(2 * kDay, nullptr), 0);
    {
        const HeldStepLock step;
        EXPECT_EQ(RunIdleStep(), 0);
    }
    EXPECT_EQ(Core().clock.GetTime(), start);
    EXPECT_EQ(RunIdleStep(), 1);
    EXPECT_EQ(Core().clock.GetTime(), start + kDay);
    EXPECT_TRUE(Core().clock.HasFlags(cGameClock::kStepDone)) << "the idle step leaves the latches";
}

// Frames of the main thread against stepping workers: a frame's data pass reads the game only when it can
// take the lock at once, and the frames never wait (the ThreadSanitizer build checks the reads).
TEST_F(GameStepWorkerTest, FramesReadTheGameOnlyBetweenSteps)
{
    const uint32_t start = Core().clock.GetTime();
    constexpr uint32_t kDays = 4;
    ASSERT_NE(Core().RequestAdvance(kDays * kDay, nullptr), 0);
    int32_t dataPasses = 0;
    uint64_t seen = 0;
    // Bounded by time, not by frames: on a loaded machine a day's step may take many frames.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp)
    {
        worker.Start();
        if (std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock); stepLock.owns_lock())
        {
            ++dataPasses;
            seen += Core().clock.GetTime() + Core().informer.CountMessages() + Core().clubs.Get(1)->GetNameIndex();
            if (Core().clock.GetRunUntil() == 0 && !worker.IsRunning()) break;
        }
        else
            std::this_thread::yield();
    }
    worker.Join();
    EXPECT_GT(dataPasses, 0);
    EXPECT_GT(seen, 0u);
    EXPECT_EQ(Core().clock.GetTime(), start + kDays * kDay);
}
