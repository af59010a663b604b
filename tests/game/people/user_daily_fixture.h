#pragma once
// One human manager in a small real game, for his daily work and his job search: the new-game screens make
// him, a test empties the squads it works with and fills them with new players of its own, and what the game
// posts is read from its inbox.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

namespace user_daily
{
class UserDailyTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        seed = GetRandomSeed();
        profile = g_LogUser;
        g_LogUser.Init();
        Core().informer.Clear();
    }
    void TearDown() override
    {
        g_LogUser = profile;
        SetRandomSeed(seed);
    }

    cGameCore& Core() const { return game.Core(); }

    // The manager, at the club when one is given.
    cUserManager& NewManager(const RecordRef& club = {})
    {
        g_LogUser.SetFullName("Alex Morrow");
        EXPECT_EQ(g_LogUser.CreateUser(), 1);
        if (club.IsSet())
        {
            contract.person = g_LogUser.GetUserRef();
            contract.club = club;
            g_LogUser.JoinClub(club, &contract);
        }
        Core().informer.Clear();
        return *Core().users.GetCurrentUser();
    }

    cClub& Club(uint16_t index) { return *Core().clubs.Get(index); }
    // The club's squad let go.
    void EmptySquad(uint16_t club)
    {
        cClubPersonnel& personnel = Club(club).Personnel();
        while (personnel.GetSquad().GetLength() > 0)
            personnel.RemovePerson(personnel.GetSquad().Get(0), 0);
    }
    // A new player of the players table in the club's squad, with the rating.
    cPlayer& AddPlayer(uint16_t club, uint32_t rating)
    {
        cPlayers& players = Core().players;
        const int32_t index = players.CreateAt(players.GetFreeIndex());
        EXPECT_NE(index, kNoSlot);
        cPlayer& player = *players.Get(index);
        player.SetRef(RecordRef(static_cast<uint16_t>(index), kKindPlayer));
        player.SetRating(rating);
        Club(club).Personnel().AddPerson(player.GetRef());
        return player;
    }

    // The types of the messages posted since the inbox was last cleared.
    std::vector<int32_t> Types() const
    {
        std::vector<int32_t> types;
        for (const InformerPost& post : Posts())
            types.push_back(post.type);
        return types;
    }
    const InformerPostLog& Posts() const { return Core().informer.GetPostLog(); }

    // A new day of the game on the date.
    cGameDay Day(const cDateTime& date, bool newMonth = false) const
    {
        cGameDay day;
        day.time = date.GetMinutes();
        day.date = date;
        day.newMonth = newMonth;
        return day;
    }

    TestGame game;
    cUserContract contract;
    cLogUser profile;
    uint32_t seed = 0;
};
} // namespace user_daily
