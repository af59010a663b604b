/*
 * Tests how Step moves a running game: it serves a pending request or advances the clock and runs
 * the stages of the step, and afterwards sets latches that block further steps until
 * ClearStepLatches. RecordingCore notes the stages in the order they ran and can make a chosen
 * stage give a chosen answer, which is how halts are provoked. The tests cover daily and partial
 * steps, run targets, callbacks, queued requests and two threads stepping one core.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "core_test_support.h"

namespace
{
class GameStep : public testing::Test
{
protected:
    // The start time is taken after the game has started, so the tests can state clock values
    // relative to it.
    void SetUp() override
    {
        StartSampleGame(core, 1);
        start = core.clock.GetTime();
    }

    int32_t CountOf(int32_t stage) const
    {
        return static_cast<int32_t>(std::count(core.order.begin(), core.order.end(), stage));
    }

    SampleContent content;
    RecordingCore core;
    uint32_t start = 0;
};

// Kept at file scope because the callbacks are plain functions without arguments and have nowhere
// else to write.
std::vector<std::string> s_calls;
int32_t s_completion = 0;
void BeforeStep()
{
    s_calls.push_back("before");
}
void AfterStep()
{
    s_calls.push_back("after");
}
// Notes whether the completion word was already set at the moment of the call, which makes the
// order of the two visible in the recorded text.
void StepEnd()
{
    s_calls.push_back(s_completion == cGameCore::kCompletionDone ? "end, done" : "end");
}
} // namespace

TEST_F(GameStep, FourHundredDaysRunEveryStageInOrderOncePerDay)
{
    for (int32_t day = 0; day < 400; ++day)
        ASSERT_TRUE(AdvanceOneDay(core)) << "day " << day;

    EXPECT_EQ(core.clock.GetTime(), start + 400 * cGameClock::kMinutesPerDay);
    EXPECT_EQ(core.clock.GetRunUntil(), 0u);
    ASSERT_EQ(core.steps.load(), 400);
    // Checked before the loop below, which reads day d at offset d times the length of a full day
    // and would otherwise run past the end.
    ASSERT_EQ(core.order.size(), 400 * FullDay().size());
    for (size_t day = 0; day < 400; ++day)
        ASSERT_TRUE(
            std::equal(FullDay().begin(), FullDay().end(), core.order.begin() + day * FullDay().size()))
            << "day " << day;
    EXPECT_EQ(core.GetStage(), 0);
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
}

TEST_F(GameStep, StepsWithinADayRunOnlyTheEveryStepStages)
{
    // Half-day steps of the fast-forward kind: the first stays on the start day, the second crosses midnight.
    for (int32_t i = 0; i < 4; ++i)
    {
        // With no target set, the first argument gives the minutes to advance. Four steps of 720
        // make two days, so daily stages run twice and every-step stages four times.
        ASSERT_EQ(core.Step(720, 0), 0);
        core.ClearStepLatches();
    }
    EXPECT_EQ(core.steps.load(), 4);
    for (int32_t stage : FullDay())
    {
        const bool everyStep = std::find(EveryStep().begin(), EveryStep().end(), stage) != EveryStep().end();
        EXPECT_EQ(CountOf(stage), everyStep ? 4 : 2) << "stage " << stage;
    }
    // The first step ends before midnight, so it must consist of the every-step stages and nothing
    // else.
    const std::vector<int32_t> firstStep(core.order.begin(), core.order.begin() + EveryStep().size());
    EXPECT_EQ(firstStep, EveryStep());
}

TEST_F(GameStep, ATargetIsReachedInStepsOfAtMostADayAndThenCleared)
{
    ASSERT_EQ(core.RequestAdvance(3000, nullptr), 1);
    // 3000 minutes are two full days of 1440 and a rest of 120.
    const uint32_t expected[] = {1440, 1440, 120};
    for (uint32_t minutes : expected)
    {
        const uint32_t before = core.clock.GetTime();
        ASSERT_EQ(core.Step(0, 0), 0);
        EXPECT_EQ(core.clock.GetTime() - before, minutes);
        core.ClearStepLatches();
    }
    EXPECT_EQ(core.clock.GetRunUntil(), 0u);
    // Without a target, a Step of 0 minutes answers 0 and leaves the clock alone.
    EXPECT_EQ(core.Step(0, 0), 0);
    EXPECT_EQ(core.clock.GetTime(), start + 3000);
}

TEST_F(GameStep, ATargetBehindTheClockIsClearedWithoutAStep)
{
    // Set on the clock directly, bypassing RequestAdvance, to get a target that already lies in
    // the past.
    core.clock.SetRunUntil(start - 10);
    EXPECT_EQ(core.Step(0, 0), 0);
    EXPECT_EQ(core.clock.GetRunUntil(), 0u);
    EXPECT_EQ(core.clock.GetTime(), start);
    EXPECT_EQ(core.steps.load(), 0);
}

TEST_F(GameStep, LatchesStopStepsAndStepDoneStillLetsASaveThrough)
{
    ASSERT_EQ(core.RequestAdvance(2 * cGameClock::kMinutesPerDay, nullptr), 1);
    ASSERT_EQ(core.Step(0, 0), 0);
    // A step leaves both the day latch and the step-done bit; with both set, the next Step answers
    // 0 and does nothing.
    EXPECT_TRUE(core.clock.HasFlags(cGameClock::kLatchedDay | cGameClock::kStepDone));
    EXPECT_EQ(core.Step(0, 0), 0);
    EXPECT_EQ(core.steps.load(), 1);

    // Only the step-done bit left: a save is served, but neither the clock nor the fixture job moves.
    core.clock.ClearFlags(cGameClock::kLatches);
    EXPECT_EQ(SaveThroughStep(core, content.File("slot.sav").c_str()), 0);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    // The request is accepted and stays queued although the step-done bit keeps it from being
    // served.
    EXPECT_EQ(core.RequestJob(cGameCore::kRequestPlayFixtures), 1);
    EXPECT_EQ(core.Step(0, 0), 0);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestPlayFixtures);
    EXPECT_EQ(core.clock.GetTime(), start + cGameClock::kMinutesPerDay);

    // Cleared: the fixture job goes first, then the day.
    ASSERT_EQ(core.ClearStepLatches(), 1);
    // The job uses up this call, so the clock stands still and the day follows only with the next
    // Step.
    EXPECT_EQ(core.Step(0, 0), 0);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_EQ(core.clock.GetTime(), start + cGameClock::kMinutesPerDay);
    EXPECT_EQ(core.Step(0, 0), 0);
    EXPECT_EQ(core.clock.GetTime(), start + 2 * cGameClock::kMinutesPerDay);
    EXPECT_EQ(core.steps.load(), 2);
}

TEST_F(GameStep, StageAnswersThatHaltTheCoreAndThoseThatDoNot)
{
    struct Case
    {
        // The stage that is made to answer, what it answers, what Step returns for it, and whether
        // the core halts.
        int32_t stage;
        int32_t answer;
        int32_t stepAnswer;
        bool halts;
    };
    // The step's answer is mostly the stage's own, but a 2 from stage 5 comes out as 3, and the 4
    // from stage 17 as 0.
    const Case cases[] = {
        {5, 2, 3, true},  {7, 4, 4, true},   {12, 5, 5, true},  {15, 6, 6, true}, {1, 1, 1, false},
        {9, 3, 3, false}, {16, 7, 7, false}, {17, 4, 0, false}, // the informer's answer never stops a step
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " answers " << c.answer);
        RecordingCore subject;
        StartSampleGame(subject, 1);
        subject.answer[c.stage] = c.answer;
        // A start value other than the finished one, so a halting step can be seen to leave the
        // word alone.
        int32_t completion = 1;
        ASSERT_EQ(subject.RequestAdvance(cGameClock::kMinutesPerDay, &completion), 1);
        const uint32_t before = subject.clock.GetTime();

        EXPECT_EQ(subject.Step(0, 0), c.stepAnswer);
        // The clock has moved by the full day even if a stage ends the step early, and a halt does
        // not take it back.
        EXPECT_EQ(subject.clock.GetTime(), before + cGameClock::kMinutesPerDay);
        // One past the answering stage, because that stage has run too. Stage 17 does not cut the
        // day short, so there the full list is expected.
        const auto stopped = std::find(FullDay().begin(), FullDay().end(), c.stage) + 1;
        const std::vector<int32_t> ran(FullDay().begin(), c.stage == 17 ? FullDay().end() : stopped);
        EXPECT_EQ(subject.order, ran);
        EXPECT_EQ(subject.IsHalted(), c.halts);
        if (c.halts)
        {
            EXPECT_EQ(subject.GetState(), cGameCore::kStateStepping);
            EXPECT_EQ(subject.GetStage(), c.stage);
            EXPECT_EQ(subject.GetHaltStage(), c.stage);
            EXPECT_EQ(subject.GetHaltResult(), c.answer);
            EXPECT_EQ(completion, 1);
            EXPECT_NE(subject.clock.GetRunUntil(), 0u);
            EXPECT_FALSE(subject.clock.HasFlags(cGameClock::kStepDone));
            // A halted core refuses everything for good.
            EXPECT_EQ(subject.ClearStepLatches(), 0);
            // Refusals here answer 0, the same as a quiet success, so the unchanged clock below is
            // the real proof that nothing ran.
            EXPECT_EQ(subject.Step(1440, 0), 0);
            EXPECT_EQ(subject.RequestSave("x.sav", nullptr, nullptr, 0), 0);
            EXPECT_EQ(subject.RequestLoad("x.sav", nullptr, nullptr, 0), 0);
            EXPECT_EQ(subject.RequestJob(5), 0);
            EXPECT_EQ(subject.RequestAdvance(1440, nullptr), 0);
            EXPECT_EQ(subject.InitPart2(0), 0);
            EXPECT_EQ(subject.clock.GetTime(), before + cGameClock::kMinutesPerDay);
        }
        else
        {
            EXPECT_EQ(subject.GetState(), cGameCore::kStateIdle);
            EXPECT_EQ(completion, cGameCore::kCompletionDone);
            EXPECT_EQ(subject.clock.GetRunUntil(), 0u);
            EXPECT_TRUE(subject.clock.HasFlags(cGameClock::kStepDone));
        }
    }
}

TEST_F(GameStep, CallbacksAndTheCompletionWordAfterAStep)
{
    RecordingCore subject;
    const cDateTime startDate(cGameCore::kStartDateWord);
    const std::string assets = SampleContent::AssetRoot();
    ASSERT_EQ(subject.Init(assets.c_str(), &startDate, 1, 0, BeforeStep, AfterStep, nullptr, nullptr), 0);
    ASSERT_EQ(subject.InitPart2(0), 0);
    subject.SetStepEndNotification(StepEnd);
    s_calls.clear();
    s_completion = 1;
    ASSERT_EQ(subject.RequestAdvance(cGameClock::kMinutesPerDay, &s_completion), 1);
    ASSERT_EQ(subject.Step(0, 0), 0);
    // A plain "end" shows that the completion word is set only after the step-end notification has
    // returned.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"before", "after", "end"}));
    EXPECT_EQ(s_completion, cGameCore::kCompletionDone);
    // The exchange reads the flag and clears it in one go, so it does not stay set for later
    // tests.
    EXPECT_EQ(g_WorldUpdated.exchange(0), 1);

    // The completion word is forgotten once set.
    s_completion = 1;
    subject.ClearStepLatches();
    ASSERT_EQ(subject.Step(cGameClock::kMinutesPerDay, 0), 0);
    EXPECT_EQ(s_completion, 1);

    // A halting step calls the before-step callback only.
    s_calls.clear();
    subject.ClearStepLatches();
    // An answer of 4 from stage 3 halts the core, so neither the after-step callback nor the
    // step-end notification follows.
    subject.answer[3] = 4;
    EXPECT_EQ(subject.Step(cGameClock::kMinutesPerDay, 0), 4);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"before"}));
}

// A second job is refused while one is pending, but load and save requests overwrite each other,
// the last one winning. A save that fails for want of a buffer answers 4, drops the request and
// does not halt the core.
TEST_F(GameStep, JobRequestsAreQueuedOnlyOnAnIdleCoreWithoutAPendingJob)
{
    EXPECT_EQ(core.RequestJob(cGameCore::kRequestPlayFixtures), 1);
    EXPECT_EQ(core.RequestJob(cGameCore::kRequestPlayFixtures), 0);
    EXPECT_EQ(core.Step(0, 0), 0);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_EQ(core.steps.load(), 0);

    // A later load or save request replaces a pending one.
    ASSERT_EQ(core.RequestLoad(content.File("missing.sav").c_str(), nullptr, nullptr, 0), 1);
    ASSERT_EQ(core.RequestSave(content.File("slot.sav").c_str(), nullptr, nullptr, 0), 1);
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestSave);
    EXPECT_EQ(core.Step(0, 0), 4); // no block buffer
    EXPECT_EQ(core.GetRequest(), cGameCore::kRequestNone);
    EXPECT_EQ(core.GetState(), cGameCore::kStateIdle);
}

// Two threads race to reach a target of 200 days while a third queues jobs. Exactly 200 steps, the
// exact end time and a full stage list show that no day was lost, doubled or interleaved.
TEST(GameStepThreads, TwoThreadsSteppingNeverOverlapAStep)
{
    SampleContent content;
    RecordingCore core;
    StartSampleGame(core, 1);
    const uint32_t start = core.clock.GetTime();
    constexpr int32_t kDays = 200;
    ASSERT_EQ(core.RequestAdvance(kDays * cGameClock::kMinutesPerDay, nullptr), 1);

    // Holds both stepping threads until each has been created, so that they really compete from
    // the start.
    std::atomic<bool> go{false};
    const auto hammer = [&]
    {
        while (!go.load())
        {
        }
        // The halt check ends the loop if a stage fails; the step count alone would then never be
        // reached.
        while (core.steps.load() < kDays && !core.IsHalted())
        {
            // The result is ignored because a call that finds the core busy, latched or serving a
            // job is normal here; the loop simply tries again.
            core.Step(0, 0);
            core.ClearStepLatches();
        }
    };
    // A third thread keeps queuing fixture jobs, as a flow hook does.
    std::thread first(hammer), second(hammer);
    go.store(true);
    std::thread hook(
        [&]
        {
            for (int32_t i = 0; i < 1000; ++i)
                core.RequestJob(cGameCore::kRequestPlayFixtures);
        });
    // All threads are joined before the recorded order is read, so nothing is writing to it any
    // more.
    first.join();
    second.join();
    hook.join();

    EXPECT_EQ(core.mostInside.load(), 1);
    EXPECT_EQ(core.steps.load(), kDays);
    EXPECT_EQ(core.clock.GetTime(), start + kDays * cGameClock::kMinutesPerDay);
    EXPECT_EQ(core.order.size(), kDays * FullDay().size());
    EXPECT_FALSE(core.IsHalted());
}

