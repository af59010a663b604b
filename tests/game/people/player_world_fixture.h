#pragma once
// The player tests' small game: the real test game with a computer club and the human manager's club, and
// players made in its players table for each test. What the player code posts and records goes to the game's
// own inbox and progressor, whose logs the tests read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/world/record_ref_list.h"
#include "people_game.h"

class PlayerWorldTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        computer = ClubWithSquad(Core(), 18);
        ASSERT_NE(computer, nullptr);
        for (int32_t index = computer->GetIndex() + 1; index <= Core().clubs.GetHighestIndex() && !human; ++index)
            if (cClub* club = Core().clubs.Get(index); club && !SquadPlayers(*club).empty()) human = club;
        ASSERT_NE(human, nullptr);
        ASSERT_EQ(game.JoinAsManager(human->GetIndex()), 0);
        computerRef = computer->GetRef();
        humanRef = human->GetRef();
        SetRandomSeed(kDefaultRandomSeed);
        ClearMessages();
    }

    // A new (inactive) player in a free slot of the players table, at a club (none for an empty reference).
    cPlayer& MakePlayer(const RecordRef& club = {}, PlayerPosition position = 0)
    {
        cPlayers& table = Core().players;
        const int32_t index = table.GetFreeIndex();
        EXPECT_GT(index, 0);
        table.CreateAt(index);
        cPlayer& p = *table.Get(index);
        const RecordRef ref(static_cast<uint16_t>(index), kKindPlayer);
        p.cPerson::SetRef(ref);
        p.SetPosition(position);
        if (club.IsSet())
        {
            p.SetClubRef(club);
            if (cClub* c = club.GetClub()) c->Personnel().AddPerson(ref);
        }
        pool.push_back(&p);
        return p;
    }

    uint32_t Now() const { return Core().clock.GetTime(); }
    cGameDay Today() const { return cGameDay::From(Core().clock); }

    // What was posted and recorded since the last clearing.
    void ClearMessages()
    {
        mark = Core().informer.GetPostCount();
        Core().progressor.ClearEventLog();
    }
    std::vector<InformerPost> Messages() const { return PostsSince(Core().informer, mark); }
    std::vector<int32_t> Types() const { return PostTypesSince(Core().informer, mark); }
    const std::vector<ProgressorEvent>& Events() const { return Core().progressor.GetEventLog(); }

    cClub* computer = nullptr;
    cClub* human = nullptr;
    RecordRef computerRef;
    RecordRef humanRef;
    std::vector<cPlayer*> pool;
    int64_t mark = 0;
};
