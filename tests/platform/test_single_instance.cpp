#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace
{

constexpr auto Held = platform::SingleInstance::Result::kHeld;

std::string Folder(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

TEST(SingleInstance, TheSecondCopyIsRefusedAndItsRaiseReachesTheFirst)
{
    const std::string folder = Folder("single_instance");
    platform::SingleInstance first;
    ASSERT_EQ(first.Acquire(folder), Held);
    EXPECT_FALSE(first.PollRaise()); // nobody asked

    platform::SingleInstance second;
    std::string why;
    EXPECT_EQ(second.Acquire(folder, &why), platform::SingleInstance::Result::kOtherCopy);
    EXPECT_NE(why.find("another copy"), std::string::npos);

    // The first copy answers from its loop while the second waits.
    std::atomic<bool> raised{false};
    std::atomic<bool> stop{false};
    std::thread loop([&] {
        while (!stop && !raised)
            if (first.PollRaise()) raised = true;
    });
    EXPECT_TRUE(platform::SingleInstance::AskToRaise(folder, 2000));
    stop = true;
    loop.join();
    EXPECT_TRUE(raised);

    // Once the first copy ends the lock is free again, and a raise finds nobody.
    first.Release();
    EXPECT_FALSE(platform::SingleInstance::AskToRaise(folder, 50));
    EXPECT_EQ(second.Acquire(folder), Held);
}

TEST(SingleInstance, ARunningCopyThatDoesNotAnswerIsWaitedForBriefly)
{
    const std::string folder = Folder("single_instance_silent");
    platform::SingleInstance first;
    ASSERT_EQ(first.Acquire(folder), Held);
    // The first copy never polls: the second gives up after its wait and still leaves its request behind.
    EXPECT_FALSE(platform::SingleInstance::AskToRaise(folder, 20));
    EXPECT_TRUE(first.PollRaise());
}

} // namespace

namespace
{

TEST(SingleInstance, AFolderThatCannotHoldTheLockIsNoOtherCopy)
{
    const std::string missing = std::string(TOLVANE_TEST_DATA_DIR) + "/single_instance_missing/none";
    std::filesystem::remove_all(std::string(TOLVANE_TEST_DATA_DIR) + "/single_instance_missing");
    platform::SingleInstance copy;
    std::string why;
    EXPECT_EQ(copy.Acquire(missing, &why), platform::SingleInstance::Result::kUnusable);
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    EXPECT_FALSE(copy.IsHeld());
}

} // namespace
