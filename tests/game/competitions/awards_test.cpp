// A definition's award history and the prizes of its finals, on a small real game.

#include <gtest/gtest.h>

#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/sponsor_contract.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "support/test_game.h"

namespace
{
class AwardsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        league = Core().compDefinitions.Find(1);
        ASSERT_NE(league, nullptr);
        ASSERT_TRUE(league->HasStatLists());
        for (const cPlayer& p : Core().players)
            if (p.GetClubRef().IsSet()) players.push_back(p.GetRef());
        ASSERT_GE(players.size(), 30u);
    }
    void SetDate(int year, int month, int day) { Core().clock.Start(cDateTime(year, month, day)); }
    int32_t Used(int32_t list) const
    {
        int32_t used = 0;
        for (const StatHistoryEntry& e : league->GetStatList(list))
            used += e.subject.index != 0 ? 1 : 0;
        return used;
    }

    cPnPComp* league = nullptr;
    std::vector<RecordRef> players;
};

TEST_F(AwardsTest, TheHistoryTakesWinnersWithTheirNamesAndClubs)
{
    SetDate(2009, 3, 1);
    const cPlayer& player = *players[0].GetPlayer();
    EXPECT_EQ(league->RecordStatEntry(4, 1, player.GetRef(), 712), 1);
    const StatHistoryEntry& entry = league->GetStatList(1)[0];
    EXPECT_EQ(entry.subject, player.GetRef());
    EXPECT_EQ(entry.value, 712u);
    EXPECT_EQ(entry.club, player.GetClubRef());
    if (player.Fields().knownAsId == 0)
    {
        EXPECT_EQ(entry.firstDetail, player.GetFirstNameId());
        EXPECT_EQ(entry.secondDetail, player.GetSurnameId());
    }

    // Pairs without a list and an empty subject write nothing, and still answer 1.
    for (const auto& [type, window] :
         std::vector<std::pair<int32_t, int32_t>>{{8, 1}, {7, 2}, {4, 0}, {9, 2}})
        EXPECT_EQ(league->RecordStatEntry(type, window, players[1], 1), 1);
    EXPECT_EQ(league->RecordStatEntry(5, 2, RecordRef(), 1), 1);
    for (int32_t list = 0; list < cPnPComp::kStatListCount; ++list)
        EXPECT_EQ(Used(list), list == 1 ? 1 : 0) << list;

    // The month list is emptied on 20 June; July then records no monthly winner, nor a first season winner.
    league->ClearStatList(4, 1);
    SetDate(2009, 7, 1);
    league->RecordStatEntry(4, 1, players[2], 1);
    league->RecordStatEntry(8, 2, players[2], 1);
    EXPECT_EQ(Used(1), 0);
    EXPECT_EQ(Used(6), 0);
    SetDate(2009, 8, 1);
    league->RecordStatEntry(4, 1, players[2], 1);
    EXPECT_EQ(Used(1), 1);
}

TEST_F(AwardsTest, TheSeasonHistoryKeepsTwentyFiveSeasons)
{
    SetDate(2009, 5, 30);
    for (size_t i = 0; i < 30; ++i)
        league->RecordStatEntry(8, 2, players[i], static_cast<uint32_t>(i));
    EXPECT_EQ(Used(6), 25);
    EXPECT_EQ(league->GetStatList(6)[24].subject, players[24]);
    // A full month list of twelve takes no thirteenth.
    for (size_t i = 0; i < 13; ++i)
        league->RecordStatEntry(6, 1, players[i], 1);
    EXPECT_EQ(Used(5), 12);
}

TEST_F(AwardsTest, CupFinalsPayTheHumanManagersClubByCompetition)
{
    cClub* winner = nullptr;
    cClub* runnerUp = nullptr;
    for (cClub& club : Core().clubs)
        if (!winner && club.Personnel().GetSquad().GetLength() >= 3)
            winner = &club;
        else if (!runnerUp)
            runnerUp = &club;
    ASSERT_NE(winner, nullptr);
    ASSERT_EQ(game.JoinAsManager(winner->GetIndex()), 0);
    // The sponsor's bonus for a win is booked by its message (the inbox's tests); with no instalments
    // it books nothing here.
    const RecordRef sponsor(winner->GetRef().index, 28);
    if (auto* deal = dynamic_cast<cSponsorContract*>(Core().contracts.FindByRef(sponsor))) deal->years = 0;

    struct Final
    {
        int32_t number;
        int32_t prize;
    };
    std::vector<Final> finals = {{31, 5000000}, {32, 2500000}};
    for (const cPnPComp& comp : Core().compDefinitions)
    {
        if (comp.IsDomesticCup() && finals.size() == 2) finals.push_back({comp.GetNumber(), 1500000});
        if (comp.IsLeagueCup() && finals.size() == 3) finals.push_back({comp.GetNumber(), 750000});
    }
    ASSERT_EQ(finals.size(), 4u);
    int32_t honours = 0;
    for (const Final& f : finals)
    {
        cPnPComp* comp = Core().compDefinitions.Find(f.number);
        ASSERT_NE(comp, nullptr) << f.number;
        comp->SetInPlay(true);
        cCompStage final;
        final.SetDefinition(comp->GetRef());
        ASSERT_TRUE(final.SetRules(2u << 10 | cCompStage::kRoundFinal << 21, 1u << 4));
        ASSERT_EQ(final.ThisYear().Attach(final), 0);
        final.ThisYear().AddClub(winner->GetRef());
        final.ThisYear().AddClub(runnerUp->GetRef());

        // The human manager's club keeps its money in his ledger.
        const auto money = [this]
        {
            int32_t amount = 0;
            EXPECT_TRUE(Core().users.GetCurrentClubMoney(amount));
            return amount;
        };
        const int32_t before = money();
        comp->StageAwards(final);
        EXPECT_EQ(money() - before, f.prize) << f.number;
        ++honours;
        HonourEntry entries[9]; // a limit of 8 may fill nine places
        EXPECT_EQ(Core().users.GetCurrentUser()->ListHonours(8, entries, nullptr), honours) << f.number;

        // A definition out of play gives nothing.
        comp->SetInPlay(false);
        comp->StageAwards(final);
        EXPECT_EQ(money() - before, f.prize) << f.number;
    }
}
} // namespace
