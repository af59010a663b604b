// The device's worker threads: every band painted exactly once per run, run after run, whatever the count of
// threads and bands (the render tests run this under ThreadSanitizer through scripts/tsan.sh).
#include "platform/render/band_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <vector>

using namespace platform::render;

TEST(BandPool, RunsEveryBandOnceOnAWorkerOfItsOwn)
{
    for (uint32_t threads : {1u, 2u, 5u})
    {
        BandPool pool(threads);
        ASSERT_EQ(pool.Threads(), threads);
        for (uint32_t run = 0; run < 200; ++run)
        {
            const uint32_t bandCount = run % 9; // none, fewer bands than threads, and more
            std::vector<uint32_t> painted(bandCount, 0);
            std::vector<uint32_t> busy(threads, 0);
            std::atomic<bool> shared{false};
            pool.Run(bandCount,
                     [&](uint32_t worker, uint32_t band)
                     {
                         ASSERT_LT(worker, threads);
                         if (busy[worker]++ != 0) shared = true; // two bands at once on one worker
                         ++painted[band];
                         --busy[worker];
                     });
            EXPECT_FALSE(shared);
            EXPECT_EQ(painted, std::vector<uint32_t>(bandCount, 1)) << threads << " threads, run " << run;
        }
    }
}

TEST(BandPool, ThreadCountComesFromTheSettingThenTheEnvironment)
{
    EXPECT_EQ(RenderThreadCount(3), 3u);
    ::setenv("TOLVANE_RENDER_THREADS", "1", 1);
    EXPECT_EQ(RenderThreadCount(0), 1u);
    EXPECT_EQ(RenderThreadCount(2), 2u);
    ::setenv("TOLVANE_RENDER_THREADS", "many", 1); // not a count: one a core
    EXPECT_GE(RenderThreadCount(0), 1u);
    ::unsetenv("TOLVANE_RENDER_THREADS");
}
