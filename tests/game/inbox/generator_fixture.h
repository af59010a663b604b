/*
 * Calls a message generator on its own, without posting a message, so that a test can check the
 * result code, the chosen template and the filled parameters separately. Run makes one call, and
 * Chosen repeats it to collect the template ids that come up. Both work on the informer's shared
 * parameter block, so Params shows the latest call only.
 */
#pragma once
// Runs message generators directly on a small game whose human manager holds club 1.

#include <gtest/gtest.h>

#include <set>

#include "game/clubs/club.h"
#include "game/inbox/message_generators.h"
#include "game/people/player.h"
#include "support/test_game.h"

class OwnGeneratorTest : public TestGameTest
{
protected:
    void SetUp() override { ASSERT_EQ(game.JoinAsManager(UserClubIndex()), 0); }
    virtual int32_t UserClubIndex() { return 1; }

    struct Outcome
    {
        int32_t result = -1;
        int32_t templateId = 0;
    };
    Outcome Run(int32_t type, const MessageArgs& args)
    {
        MessageParams& params = Core().informer.Params();
        // Cleared first, so that a reference left by an earlier run can't pass for one set by this
        // generator.
        ClearMessageParams(params);
        GeneratorCall call{type, Core().informer, args, params};
        const MessageGenerator generator = GetMessageGenerator(type);
        // A type without a generator keeps result -1 and template 0.
        if (!generator) return {};
        Outcome out;
        out.result = generator(call);
        // Id 0 means no template was chosen, so a set of {0} from Chosen says that no draw found
        // one.
        out.templateId = call.chosen ? call.chosen->id : 0;
        return out;
    }
    std::set<int32_t> Chosen(int32_t type, const MessageArgs& args, int draws = 80)
    {
        std::set<int32_t> ids;
        for (int i = 0; i < draws; ++i)
            ids.insert(Run(type, args).templateId);
        return ids;
    }
    const MessageParams& Params() const { return Core().informer.GetParams(); }
    const cClub& UserClub() const { return *Core().users.GetCurrentClubRef().GetClub(); }
    // A player of the user's club or of another club.
    cPlayer& PlayerAt(bool userClub) const
    {
        for (cPlayer& p : Core().players)
        {
            const cClub* club = p.GetClubRef().IsOfKind(kKindClub) ? p.GetClubRef().GetClub() : nullptr;
            if (club && (club == &UserClub()) == userClub && club->Personnel().GetManagerRef().IsManager())
                return p;
        }
        ADD_FAILURE() << "no player";
        return *Core().players.begin();
    }
    static std::set<int32_t> Ids(int32_t first, int32_t count)
    {
        std::set<int32_t> ids;
        for (int32_t i = 0; i < count; ++i)
            ids.insert(first + i);
        return ids;
    }
};
