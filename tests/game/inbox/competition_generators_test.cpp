#include <gtest/gtest.h>

#include <set>

#include "generator_fixture.h"

namespace
{
// The human manager takes a club of a running league.
class CompetitionGeneratorTest : public OwnGeneratorTest
{
protected:
    int32_t UserClubIndex() override
    {
        for (const cClub& club : Core().clubs)
            if (club.GetLeagueRef().index != 0) return club.GetRef().index;
        return 1;
    }
};

TEST_F(CompetitionGeneratorTest, TheUsersPlaceByRatingChoosesTheLeagueView)
{
    cClub& own = *Core().users.GetCurrentClubRef().GetClub();
    own.SetRatingByte(255);
    EXPECT_EQ(Chosen(557, {}), Ids(557, 3));
    EXPECT_EQ(Params().club1, own.GetRef());
    EXPECT_EQ(Params().competition1, own.GetLeagueRef());
    EXPECT_EQ(Chosen(593, {}), (std::set<int32_t>{593}));
    own.SetRatingByte(0);
    EXPECT_EQ(Chosen(557, {}), Ids(560, 3));
    EXPECT_EQ(Chosen(599, {}), (std::set<int32_t>{602}));
    EXPECT_EQ(Run(613, {own.GetRef()}).result, 9);
    EXPECT_EQ(Run(587, {own.GetLeagueRef()}).result, 7);
    EXPECT_EQ(Chosen(613, {own.GetLeagueRef()}), Ids(616, 3));
}

TEST_F(CompetitionGeneratorTest, NoTableTalkInDecember)
{
    Core().clock.Start(cDateTime(2026, 12, 5));
    const Outcome december = Run(581, {});
    EXPECT_EQ(december.result, 0);
    EXPECT_EQ(december.templateId, 0);
    Core().clock.Start(cDateTime(2026, 11, 5));
    EXPECT_NE(Run(581, {}).templateId, 0);
}

TEST_F(CompetitionGeneratorTest, WithoutAClubTheLeagueViewRefuses)
{
    TestGame fresh; // no human manager
    MessageParams params;
    const MessageArgs none;
    GeneratorCall call{557, fresh.Core().informer, none, params};
    EXPECT_EQ(GetMessageGenerator(557)(call), 6);
}

TEST_F(CompetitionGeneratorTest, StagesAndRoundsNotRunningYetRefuse)
{
    struct Case
    {
        int32_t type;
        MessageArgs args;
        int32_t result;
    };
    const RecordRef club = UserClub().GetRef();
    const Case cases[] = {
        {1600, {club}, 7},
        {1600, {RecordRef(1, kKindCompStage)}, 11},
        {1366, {RecordRef(1, kKindCompStage), 0}, 1},
        {1573, {0}, 1},
        {1573, {UserClub().GetLeagueRef().index}, 7}, // not four clubs left
        {1564, {UserClub().GetLeagueRef().index}, 1}, // a position beyond the clubs found
        {1158, {club, RecordRef(1, kKindCompStage)}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.type, c.args).result, c.result) << "type " << c.type;
}

TEST_F(CompetitionGeneratorTest, PlayersOfTheYearPostEvenWithNoCandidate)
{
    const Outcome out = Run(1745, {});
    EXPECT_EQ(out.result, 0);
    EXPECT_GE(out.templateId, 1745);
    EXPECT_LE(out.templateId, 1747);
    EXPECT_FALSE(Params().person1.IsSet());
    EXPECT_FALSE(Params().club1.IsSet());
}
} // namespace
