#pragma once
// A league stage whose table is set by hand, standing for the running season of the clubs' league, and the
// inbox posts asked for since the last look.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/informer.h"
#include "support/test_game.h"

class HandTableTest : public TestGameTest
{
protected:
    // The clubs of the country come first in the clubs' order (0: the table's order as it stands).
    void SetUpTable(int32_t firstCountry)
    {
        league = Core().compDefinitions.Find(1);
        ASSERT_NE(league, nullptr);
        for (cClub& club : Core().clubs)
            if (firstCountry == 0 || club.GetCountryRef()->index == firstCountry) clubs.push_back(&club);
        if (firstCountry != 0)
            for (cClub& club : Core().clubs)
                if (club.GetCountryRef()->index != firstCountry) clubs.push_back(&club);
        stage.SetId(RecordRef(9, kKindCompStage));
        stage.SetDefinition(league->GetRef());
        Core().compSystem.AttachStageNode(&stage);
        league->SetStageRef(stage.GetId());
        mark = Core().informer.GetPostCount();
    }

    // The first n clubs in the table, in this order, of the league and the tier; a stage of the round type
    // whose matches are played play times.
    void MakeTable(int32_t n, uint32_t tier, uint32_t roundType = cCompStage::kRoundLeague, uint32_t play = 2)
    {
        ASSERT_TRUE(
            stage.SetRules(1u << 2 | 3u << 6 | static_cast<uint32_t>(n) << 10 | roundType << 21, play << 4));
        ASSERT_EQ(stage.ThisYear().Attach(stage), 0);
        for (int32_t i = 0; i < n; ++i)
        {
            cClub& club = *clubs[static_cast<size_t>(i)];
            ASSERT_NE(stage.ThisYear().AddClub(club.GetRef()), nullptr);
            club.SetLeagueRef(league->GetRef());
            club.SetTier(tier);
        }
    }

    // The posts asked of the inbox since the last look.
    std::vector<InformerPost> Posts()
    {
        std::vector<InformerPost> posts;
        const InformerPostLog& log = Core().informer.GetPostLog();
        const int64_t fresh = Core().informer.GetPostCount() - mark;
        for (size_t i = log.size() - static_cast<size_t>(std::min<int64_t>(fresh, log.size()));
             i < log.size(); ++i)
            posts.push_back(log[i]);
        mark = Core().informer.GetPostCount();
        return posts;
    }

    cPnPComp* league = nullptr;
    std::vector<cClub*> clubs;
    cCompStage stage;
    int64_t mark = 0;
};
