// Two seasons of a small world: the league seasons' ends age, develop and retire the players.

#include <gtest/gtest.h>

#include <vector>

#include "game/clubs/club.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/world/game_clock.h"
#include "support/test_game.h"

TEST(TwoSeasons, PlayersAgeDevelopAndRetire)
{
    TestGame game(3);
    cGameCore& core = game.Core();
    struct Watched
    {
        cPlayer* player;
        uint32_t birth;
        int32_t age;
        int32_t factor;
        bool pastCareer; // already past his career's end at the start
    };
    std::vector<Watched> watched;
    // The sample squads start young, with nobody past his career's end: a few players are made older so that
    // the seasons' ends have someone to retire.
    int32_t aged = 0;
    for (cPlayer& player : core.players)
        if (const cClub* club = player.GetClub();
            club && club->GetLeagueRef().GetLeague() && !player.IsBackground() && aged < 12 && ++aged)
            player.SetBirthDate(player.GetBirthDate() -
                                static_cast<uint32_t>(player.GetCareerEndAge() - player.GetAge() + 1) *
                                    GameTime::kMinutesPerYear);
    for (cPlayer& player : core.players)
        if (const cClub* club = player.GetClub(); club && club->GetLeagueRef().GetLeague() && !player.IsBackground())
            watched.push_back({&player, player.GetBirthDate(), player.GetAge(), player.GetDevelopmentFactor(),
                               player.GetAge() >= player.GetCareerEndAge()});
    ASSERT_GT(watched.size(), 200u);

    // From 22 June 2008 past the seasons' ends of 2009 and 2010.
    ASSERT_EQ(game.AdvanceDays(740), 740);

    int32_t kept = 0, developed = 0, retiredPastCareer = 0, pastCareer = 0;
    for (const Watched& w : watched)
    {
        const bool renewed = w.player->GetBirthDate() != w.birth;
        if (w.pastCareer)
        {
            ++pastCareer;
            retiredPastCareer += renewed || !w.player->GetClub();
        }
        if (renewed) continue;
        ++kept;
        // Two years and ten days: a birthday in those ten days counts three times.
        EXPECT_GE(w.player->GetAge(), w.age + 2) << w.player->GetRef().index;
        EXPECT_LE(w.player->GetAge(), w.age + 3) << w.player->GetRef().index;
        if (w.age <= 21 && w.player->GetDevelopmentFactor() != w.factor) ++developed;
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(developed, 0) << "young players develop at their seasons' ends";
    ASSERT_GT(pastCareer, 0);
    EXPECT_EQ(retiredPastCareer, pastCareer) << "every player past his career's end retires";
}
