#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "generator_fixture.h"

namespace
{
using TransferGeneratorTest = OwnGeneratorTest;

TEST_F(TransferGeneratorTest, NewsOfAPlayerIsWordedByHisClubNotByTheType)
{
    cPlayer& own = PlayerAt(true);
    cPlayer& other = PlayerAt(false);
    for (int32_t type : {53, 327})
    {
        EXPECT_EQ(Chosen(type, {own.GetRef()}), Ids(327, 3)) << type;
        EXPECT_EQ(Chosen(type, {other.GetRef()}), Ids(53, 3)) << type;
    }
    ASSERT_EQ(Run(327, {other.GetRef()}).result, 0);
    EXPECT_EQ(Params().number1, other.GetAge());
    EXPECT_EQ(Params().club1, other.GetClubRef());
    ASSERT_EQ(Run(53, {own.GetRef()}).result, 0);
    EXPECT_EQ(Params().number1, 0); // the age is only for a player outside the user's club
}

TEST_F(TransferGeneratorTest, OneOfFiveAdmirationsNamesThePlayersOwnClub)
{
    cPlayer& player = PlayerAt(false);
    const RecordRef elsewhere = UserClub().GetRef();
    int own = 0, total = 500;
    for (int i = 0; i < total; ++i)
    {
        const Outcome out = Run(785, {player.GetRef(), elsewhere});
        ASSERT_EQ(out.result, 0);
        if (out.templateId == 789)
        {
            ++own;
            EXPECT_EQ(Params().club1, player.GetClubRef());
        }
        else
        {
            EXPECT_GE(out.templateId, 785);
            EXPECT_LE(out.templateId, 788);
            EXPECT_EQ(Params().club1, elsewhere);
        }
    }
    EXPECT_GT(own, total / 10);
    EXPECT_LT(own, total * 3 / 10);
}

TEST_F(TransferGeneratorTest, SquadStatusChoosesTheWordingFirstBitFirst)
{
    cPlayer& player = PlayerAt(false);
    const RecordRef club = UserClub().GetRef();
    struct Case
    {
        int32_t type;
        uint16_t status;
        std::set<int32_t> ids;
    };
    const Case cases[] = {
        {423, 0x1, Ids(423, 3)},     {423, 0x30, {1845, 1846}},     {423, 0x60, {1849, 1850}},
        {416, 0x200, Ids(1078, 4)},  {416, 0x40, Ids(1070, 4)},     {480, 0x10, Ids(480, 3)},
        {878, 0x100, {884, 885}},    {888, 0x20, {892, 893}},       {704, 0x10, Ids(709, 5)},
        {321, 0x24, {1345, 1346}},   {321, 0x802, {1349, 1350}},    {321, 0x800, {1351, 1352}},
        {684, 0x14, Ids(699, 5)},    {684, 0x110, Ids(689, 5)},     {684, 0x100, Ids(684, 5)},
    };
    for (const Case& c : cases)
    {
        player.Fields().squadStatus = c.status;
        const MessageArgs args = c.type == 684   ? MessageArgs{club, player.GetRef()}
                                 : c.type == 321 || c.type == 423 ? MessageArgs{player.GetRef()}
                                                                  : MessageArgs{player.GetRef(), club};
        EXPECT_EQ(Chosen(c.type, args), c.ids) << "type " << c.type << " status " << c.status;
    }
    player.Fields().squadStatus = 1;
    ASSERT_EQ(Run(416, {player.GetRef(), club}).result, 0);
    EXPECT_EQ(Params().stadium, UserClub().GetStadiumRef());
}

TEST_F(TransferGeneratorTest, RefusalsFollowTheTestOrder)
{
    const RecordRef player = PlayerAt(false).GetRef(), club = UserClub().GetRef();
    const RecordRef noClubPlayer(1, kKindClub);
    struct Case
    {
        int32_t type;
        MessageArgs args;
        int32_t result;
    };
    const Case cases[] = {
        {202, {club}, 3},           // the contract news wants a player: 3
        {135, {club}, 1},           // the prologue of the others: 1
        {321, {club}, 3},           // 321 tests its player with 3
        {684, {player, player}, 4}, // the club comes first
        {684, {club, club}, 3},
        {785, {player, player}, 1},
        {816, {player}, 1},
        {53, {club}, 1},
        // The markets hold no offer or loan yet: every lookup finds nothing.
        {146, {7}, 1},
        {670, {7}, 1},
        {466, {club, 7}, 1},
        {56, {7}, 1},
        {218, {player}, 1},
        {240, {player}, 1},
        {450, {player, club, club}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.type, c.args).result, c.result) << "type " << c.type;
}

TEST_F(TransferGeneratorTest, ThePrologueFillsPlayerClubAndManager)
{
    cPlayer& player = PlayerAt(false);
    const cClub& club = *player.GetClubRef().GetClub();
    ASSERT_EQ(Run(193, {player.GetRef()}).result, 0);
    EXPECT_EQ(Params().person1, player.GetRef());
    EXPECT_EQ(Params().club1, player.GetClubRef());
    EXPECT_EQ(Params().manager, club.Personnel().GetManagerRef());
    EXPECT_EQ(Chosen(135, {player.GetRef()}), (std::set<int32_t>{135, 136}));
    EXPECT_EQ(Chosen(135, {PlayerAt(true).GetRef()}), (std::set<int32_t>{1695, 1696}));
    EXPECT_EQ(Chosen(196, {player.GetRef()}), (std::set<int32_t>{196, 144, 145}));
    EXPECT_EQ(Chosen(183, {player.GetRef()}), (std::set<int32_t>{183, 184}));
}

TEST_F(TransferGeneratorTest, RatingsComparedWithTheUsersClub)
{
    cClub& other = *PlayerAt(false).GetClubRef().GetClub();
    const uint8_t own = UserClub().GetRatingByte();
    other.SetRatingByte(static_cast<uint8_t>(own + 1));
    EXPECT_EQ(Chosen(816, {other.GetRef()}), Ids(816, 3));
    other.SetRatingByte(own);
    EXPECT_EQ(Chosen(816, {other.GetRef()}), (std::set<int32_t>{819, 820}));
}
} // namespace
