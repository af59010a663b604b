// The UI clock: the frame factor from the measured frame time, the wrap, the stop and start callbacks, and
// its steps of the current page's time.
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

namespace
{

// Drives the clock with a hand-moved time: a test advances g_now and calls Tick, which turns the
// difference into a frame factor and moves the clock's time by it. Now, Stop and Start take no
// context argument, so what they read and record sits in globals that SetUp resets. SetUp ends by
// choosing play mode 1, so each fixture test begins with the clock running and one start already
// recorded.
uint32_t g_now = 0;
uint32_t Now()
{
    return g_now;
}
int32_t g_stops = 0;
std::vector<float> g_starts;
void Stop()
{
    ++g_stops;
}
void Start(float speed)
{
    g_starts.push_back(speed);
}

class UIClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 1000;
        g_stops = 0;
        g_starts.clear();
        ASSERT_EQ(ui.Init(640, 512, Start, Stop, Now, 0), 1);
        ui.SetCurrentScene(&page);
        clock.SetPlayMode(1);
    }
    // The page is declared after the system and is destroyed before it, so it must be detached
    // first.
    void TearDown() override { ui.SetCurrentScene(nullptr); }

    cUI_System ui;
    cUI_Scene page;
    cUI_Clock& clock = ui.clock;
};

TEST_F(UIClockTest, TheFrameFactorFollowsTheMeasuredFrameTime)
{
    // Factor 1 stands for 20 ms: 40 ms gives 40 / 20 = 2 and 1000 / 40 = 25 frames a second.
    struct Case
    {
        uint32_t ms;
        float fps, factor;
    };
    // 0 ms counts as one, so two ticks in one millisecond never divide by zero.
    for (const Case c : {Case{40, 25.0f, 2.0f}, Case{20, 50.0f, 1.0f}, Case{10, 100.0f, 0.5f},
                         Case{0, 1000.0f, 0.05f}})
    {
        const float before = clock.time;
        g_now += c.ms;
        int32_t done = 0;
        EXPECT_EQ(clock.Tick(&done), 1);
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(clock.GetFps(), c.fps) << c.ms;
        EXPECT_FLOAT_EQ(clock.GetFrameFactor(), c.factor) << c.ms;
        EXPECT_FLOAT_EQ(clock.time, before + c.factor) << c.ms;
    }
}

TEST_F(UIClockTest, TimeWrapsBeyondItsLengthAndStopsAtZeroPlayingBackwards)
{
    // One short of the end, a step of 3 passes it by 2, and the time goes on from 1 instead of
    // stopping at the end.
    clock.time = cUI_Clock::kLength - 1.0f;
    g_now += 60; // factor 3
    clock.Tick(nullptr);
    EXPECT_EQ(clock.HasWrapped(), 1);
    EXPECT_FLOAT_EQ(clock.time, 1.0f);
    g_now += 20;
    clock.Tick(nullptr);
    // The flag speaks of the latest tick only.
    EXPECT_EQ(clock.HasWrapped(), 0);

    clock.SetPlayMode(4); // -4 a frame
    clock.time = 2.0f;
    g_now += 20;
    // 2 - 4 would be -2; backwards the time is held at 0 and does not wrap to the end.
    clock.Tick(nullptr);
    EXPECT_FLOAT_EQ(clock.time, 0.0f);
}

TEST_F(UIClockTest, ThePlayModesSetTheSpeedAndCallStartAndStop)
{
    EXPECT_EQ(g_starts, std::vector<float>{1.0f}); // mode 1 from a standstill
    clock.SetPlayMode(3);
    // Start is called only on leaving a standstill; going from speed 1 to 4 changes the speed
    // silently.
    EXPECT_EQ(g_starts.size(), 1u); // already moving
    EXPECT_FLOAT_EQ(clock.GetSpeed(), 4.0f);
    clock.SetPlayMode(0);
    EXPECT_EQ(g_stops, 1);
    EXPECT_FLOAT_EQ(clock.GetSpeed(), 0.0f);
    clock.SetPlayMode(10);
    // Start receives the new speed with its sign, here from the standstill that mode 0 left.
    EXPECT_FLOAT_EQ(g_starts.back(), -0.25f);
    clock.SetPlayMode(11); // keeps the speed
    EXPECT_FLOAT_EQ(clock.GetSpeed(), -0.25f);
    EXPECT_EQ(clock.GetPlayMode(), 11);
    clock.SetPlayMode(12);
    EXPECT_EQ(g_stops, 2);
}

TEST_F(UIClockTest, RestartStartsTheFrameTimingAfreshAndGotoStaysWithinTheLength)
{
    // The source still reads 1000; the result is 50 above it.
    EXPECT_EQ(clock.Restart(), 1050);
    EXPECT_FLOAT_EQ(clock.GetFrameFactor(), 1.0f);
    clock.Goto(12.0f);
    EXPECT_FLOAT_EQ(clock.time, 12.0f);
    // Both calls are ignored, not clamped: the time stays at 12 and moves neither to 0 nor to the
    // end.
    clock.Goto(-1.0f);
    clock.Goto(cUI_Clock::kLength + 1.0f);
    EXPECT_FLOAT_EQ(clock.time, 12.0f);
}

TEST(UIClockSourceTest, WithoutATimeSourceTheClockRunsAtFrameFactorOne)
{
    cUI_System ui;
    cUI_Scene page;
    ui.SetCurrentScene(&page);
    // The speed is set directly, without a play mode. Two ticks at factor 1 and speed 1 then give
    // a time of 2.
    ui.clock.SetSpeed(1.0f);
    EXPECT_EQ(ui.clock.Restart(), 0);
    ui.clock.Tick(nullptr);
    ui.clock.Tick(nullptr);
    EXPECT_FLOAT_EQ(ui.clock.GetFrameFactor(), 1.0f);
    EXPECT_FLOAT_EQ(ui.clock.time, 2.0f);
    ui.SetCurrentScene(nullptr);
}

} // namespace
