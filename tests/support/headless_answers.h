#pragma once
// Answering messages in the headless runner from a test: a game whose human manager runs club 1 with an
// empty inbox, a message delivered to him, and the transcript of the answers.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "game/inbox/informer.h"
#include "game/world/game_core.h"
#include "support/headless_run.h"

// The delivered messages answered as the plans say (an answered plan leaves the list): the transcript.
inline std::string AnswerDelivered(cHeadlessGame& game, std::vector<HeadlessAnswer>& plans)
{
    return CaptureText([&](std::FILE* out) { game.AnswerDelivered(plans, out); });
}

// The same with the plans of an answer file, which must parse.
inline std::string AnswerWithFile(cHeadlessGame& game, const std::string& file)
{
    std::vector<HeadlessAnswer> plans;
    std::string error;
    EXPECT_TRUE(ParseAnswerFile(file, plans, error)) << error;
    return AnswerDelivered(game, plans);
}

class HeadlessAnswerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 1), 0);
        ASSERT_EQ(game.JoinAsManager(1), 0);
        core().informer.PurgeAll();
    }
    cGameCore& core() const { return *game.GetCore(); }
    // A message of the type delivered at once (posted as a plain notice, then retyped); null when the inbox
    // takes none.
    cMessage* Deliver(int32_t type, const RecordRef& about)
    {
        cMessage* message = core().informer.PostMessage(1, RecordRef(0, kKindGameNotice));
        if (!message) return nullptr;
        message->type = type;
        message->about = about;
        message->delayDays = 0;
        return message;
    }
    // The same about a subject.
    cMessage* Deliver(int32_t type, const RecordRef& about, const RecordRef& subject)
    {
        cMessage* message = Deliver(type, about);
        if (message) message->subject = subject;
        return message;
    }

    cHeadlessGame game;
};
