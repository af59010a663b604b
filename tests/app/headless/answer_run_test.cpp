// Answering messages in the headless runner: the answer options and file, and the transcript of the
// conversation an answer starts.
#include "app/headless/headless_runner.h"
#include "game/inbox/informer.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "support/headless_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The command line can only name accept or dismiss and a message type; the answer file adds the
// replies and form values that go with each answer.
TEST(HeadlessAnswers, OptionsAndTheAnswerFile)
{
    HeadlessOptions options;
    std::string error;
    const char* argv[] = {"run", "--content", "x", "--answer", "accept:1082", "--answer", "dismiss:34"};
    ASSERT_EQ(ParseHeadlessArguments(7, argv, options, error), 0) << error;
    ASSERT_EQ(options.answers.size(), 2u);
    EXPECT_TRUE(options.answers[0].accept);
    EXPECT_EQ(options.answers[0].type, 1082);
    EXPECT_FALSE(options.answers[1].accept);
    EXPECT_EQ(options.answers[1].type, 34);
    // In turn: an unknown verb, no type, a type that is not a number, a negative type, and no
    // colon. Each must end in the usage exit code.
    for (const char* bad : {"take:7", "accept:", "accept:x", "dismiss:-3", "accept7"})
    {
        HeadlessOptions o;
        const char* args[] = {"run", "--content", "x", "--answer", bad};
        EXPECT_EQ(ParseHeadlessArguments(5, args, o, error), kHeadlessUsage) << bad;
    }

    std::vector<HeadlessAnswer> plans;
    // The comment line and the blank line make no plan. Both "say" lines join the accept plan in
    // file order, giving {2, 1} although a "set" stands between them; after "done" the dismissal
    // begins a second plan.
    ASSERT_TRUE(ParseAnswerFile("# welcome\naccept 1082\nsay 2\nset wage 500\nsay 1\ndone\n\ndismiss 7\n", plans, error))
        << error;
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].replies, (std::vector<int32_t>{2, 1}));
    ASSERT_EQ(plans[0].formValues.size(), 1u);
    EXPECT_EQ(plans[0].formValues[0].first, "wage");
    EXPECT_EQ(plans[0].formValues[0].second, 500);
    EXPECT_FALSE(plans[1].accept);
    for (const char* bad : {"say 1\n", "accept 7\nsay 5\n", "accept 7\ndone\nsay 1\n", "accept 7\nset wage\n",
                            "jump 3\n", "accept\n", "accept 7 8\n"})
    {
        std::vector<HeadlessAnswer> p;
        EXPECT_FALSE(ParseAnswerFile(bad, p, error)) << bad;
    }
}

// Hides the base fixture's Deliver with a shorter one that fixes the sender: the chairman of club
// 1.
class HeadlessAnswerRun : public HeadlessAnswerTest
{
protected:
    // A delivered message of the type from the user's chairman.
    void Deliver(int32_t type)
    {
        // The base name is needed, since the one-argument Deliver hides the two-argument one. A
        // failed ASSERT leaves only this helper, so the test body would still run on.
        ASSERT_NE(HeadlessAnswerTest::Deliver(type, ChairmanOf(RecordRef(1, kKindClub))), nullptr);
    }
};

TEST_F(HeadlessAnswerRun, TheBoardsWelcomePlaysToItsEndWithDefaultReplies)
{
    Deliver(1082);
    std::vector<HeadlessAnswer> plans = {{true, 1082, {}, {}}, {true, 7, {}, {}}};
    // The plans are passed to be used up: the one whose message was delivered is gone afterwards.
    const std::string transcript = AnswerDelivered(game, plans);
    // Each line is searched for from the start of the transcript, so this proves that the lines
    // are there, not their order.
    for (const char* line : {"Accept [1082]", "  Hook: 0\n", "  Conversation 4\n", "    1. Good morning, Chairman.\n",
                             "  Reply: 1 (default)\n", "  Says: Welcome to the club. The board is glad to have you.\n",
                             "    1. Thank you. I will not let you down.\n",
                             "  Says: We expect a good season. Our door is open.\n", "  Result: 1\n"})
        EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
    // The plan for 7 waits for its message.
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].type, 7);
    EXPECT_TRUE(game.GetCore()->users.GetCurrentUser()->Conversation().IsIdle());
}

TEST_F(HeadlessAnswerRun, GivenRepliesAreTakenAndOutOfRangeOnesFallBack)
{
    Deliver(7);
    // Two replies are planned: 1 is taken as given, while 3 is out of range and the default is
    // used in its place.
    std::vector<HeadlessAnswer> plans = {{false, 7, {1, 3}, {}}};
    const std::string transcript = AnswerDelivered(game, plans);
    EXPECT_NE(transcript.find("Dismiss [7]"), std::string::npos) << transcript;
    // One string over three lines, so here the order counts: the reply must directly follow its
    // list, and without the "(default)" mark.
    EXPECT_NE(transcript.find("  Conversation 61\n    1. Good morning, Chairman.\n  Reply: 1\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("  Reply: 1 (default)\n"), std::string::npos) << "3 names no reply";
    EXPECT_NE(transcript.find("  Result: 1\n"), std::string::npos);
}
} // namespace
