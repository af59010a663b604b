#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "generator_fixture.h"
#include "support/scratch_folder.h"

namespace
{
using PlayerGeneratorTest = OwnGeneratorTest;

TEST_F(PlayerGeneratorTest, InjuriesAreToldInDaysWeeksOrMonths)
{
    cPlayer& player = PlayerAt(false);
    struct Case
    {
        int32_t days;
        std::set<int32_t> ids;
        int32_t number;
    };
    const Case cases[] = {
        {13, {45, 46}, 13},  // under two weeks: days
        {14, {109, 112}, 2}, // two weeks
        {55, {109, 112}, 7}, // under eight weeks: weeks
        {60, {110, 113}, 2}, // eight weeks and more: months of four weeks
    };
    for (const Case& c : cases)
    {
        player.Injury().SetDuration(static_cast<uint32_t>(c.days) * 1440);
        EXPECT_EQ(Chosen(45, {player.GetRef()}), c.ids) << c.days;
        EXPECT_EQ(Params().number1, c.number) << c.days;
        EXPECT_EQ(Params().manager, player.GetClubRef().GetClub()->Personnel().GetManagerRef());
    }
    EXPECT_EQ(Run(45, {player.GetClubRef()}).result, 3);
    // The fixture an injury happened in is needed by 43; the fixture system holds none.
    EXPECT_EQ(Run(43, {player.GetRef()}).result, 2);
}

TEST_F(PlayerGeneratorTest, TheUsersClubDecidesWhoIsSpokenTo)
{
    cPlayer& own = PlayerAt(true);
    cPlayer& other = PlayerAt(false);
    EXPECT_EQ(Run(1691, {other.GetRef()}).result, 1);
    ASSERT_EQ(Run(1691, {own.GetRef()}).result, 0);
    EXPECT_EQ(Params().manager, Core().users.GetCurrentUserRef());

    EXPECT_EQ(Chosen(1811, {own.GetRef()}), (std::set<int32_t>{1814, 1815}));
    EXPECT_EQ(Chosen(1814, {other.GetRef()}), (std::set<int32_t>{1811, 1812, 1813}));
    EXPECT_EQ(Chosen(1786, {other.GetRef()}), (std::set<int32_t>{1786}));
    EXPECT_EQ(Chosen(1784, {other.GetRef()}), (std::set<int32_t>{1784, 1785}));
}

TEST_F(PlayerGeneratorTest, TalksChooseByTheirCase)
{
    const RecordRef club = UserClub().GetRef();
    const RecordRef player = PlayerAt(true).GetRef();
    EXPECT_EQ(Chosen(1641, {club, player, 3}), (std::set<int32_t>{1645, 1646}));
    EXPECT_EQ(Params().manager, Core().users.GetCurrentUserRef());
    const Outcome none = Run(1641, {club, player, 5});
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.templateId, 0); // no template: nothing is posted
    EXPECT_EQ(Chosen(1673, {4}), (std::set<int32_t>{1679, 1680}));
    EXPECT_EQ(Run(1641, {player, player, 1}).result, 4);
}

TEST_F(PlayerGeneratorTest, TheCarriedNumberOutlivesASaveAndLoad)
{
    const RecordRef player = PlayerAt(false).GetRef(); // the record itself goes with the loaded game
    ASSERT_EQ(Run(1771, {player, 37}).result, 0);
    EXPECT_EQ(Params().number1, 37);

    const std::filesystem::path file = FreshTestFolder() / "SLOT.SAV";
    ASSERT_EQ(game.Runner().SaveGame(file.string()), 0);
    ASSERT_EQ(game.Runner().LoadGame(TOLVANE_SAMPLE_ROOT, file.string()), 0);
    ASSERT_EQ(Run(1862, {player}).result, 0);
    EXPECT_EQ(Params().number1, 37);
}

TEST_F(PlayerGeneratorTest, AFormTalkPostsTheSkillCheckFirstAndKeepsItsOwnFields)
{
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    inbox.PurgeAll();
    cPlayer& player = PlayerAt(true);
    for (uint32_t raw : {0u, 127u})
    {
        inbox.PurgeAll();
        player.Fields().skills[4] = (player.Fields().skills[4] & ~(0x7Fu << 21)) | raw << 21;
        const int32_t check = player.ScaleSkill(static_cast<int32_t>(raw), 0) < 60 ? 1800 : 1802;
        cMessage* talk = inbox.PostMessage(1792, player.GetRef(), UserClub().GetRef(), player.GetRef(), 2);
        ASSERT_NE(talk, nullptr);
        EXPECT_EQ(inbox.FindMessageOfType(check), 1) << raw; // posted before the talk's own message
        EXPECT_EQ(talk->type, 1792);
        EXPECT_EQ(inbox.GetParams().club1, UserClub().GetRef());
        EXPECT_EQ(inbox.GetParams().person1, player.GetRef());
        // A low skill is shaken up around where it stood; a high one is left.
        const int32_t after = player.GetStoredSkill(20);
        if (check == 1802)
            EXPECT_EQ(after, static_cast<int32_t>(raw));
        else
            EXPECT_LE(std::abs(player.ScaleSkill(after, 0) - player.ScaleSkill(static_cast<int32_t>(raw), 0)), 6);
    }
}

TEST_F(PlayerGeneratorTest, RefusalsFollowTheTestOrder)
{
    const RecordRef player = PlayerAt(false).GetRef(), club = UserClub().GetRef();
    struct Case
    {
        int32_t type;
        MessageArgs args;
        int32_t result;
    };
    const Case cases[] = {
        {208, {club}, 3},   {77, {club}, 1},    {793, {player}, 2},       {1360, {player}, 1},
        {85, {player}, 1},  {1768, {club}, 3},  {230, {player, club}, 1}, {1780, {player, club}, 3},
        {2009, {RecordRef()}, 1}, {191, {player}, 4}, {191, {club}, 2}, {1804, {RecordRef(1, 14)}, 1},
        {1792, {player, player, 1}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.type, c.args).result, c.result) << "type " << c.type;
}
} // namespace
