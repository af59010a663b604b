#include <gtest/gtest.h>

#include <set>

#include "generator_fixture.h"

namespace
{
// The human manager takes a club of a running league.
class ClubGeneratorTest : public OwnGeneratorTest
{
protected:
    int32_t UserClubIndex() override
    {
        for (const cClub& club : Core().clubs)
            if (club.GetLeagueRef().index != 0) return club.GetRef().index;
        return 1;
    }
};

TEST_F(ClubGeneratorTest, MoneyAndStaffReports)
{
    cClub& club = *Core().clubs.Get(UserClub().GetRef().index);
    club.SetBankBalance(-200000);
    ASSERT_EQ(Run(1325, {club.GetRef()}).result, 0);
    EXPECT_EQ(Params().money, 0); // a club in debt shows nothing to spend
    club.SetBankBalance(350000);
    ASSERT_EQ(Run(1325, {club.GetRef()}).result, 0);
    EXPECT_EQ(Params().money, 350000);
    EXPECT_EQ(Run(1325, {PlayerAt(true).GetRef()}).result, 4);

    // The sponsor contract is not kept yet: nothing is booked and the payment refuses.
    const int32_t balance = club.GetBankBalance();
    EXPECT_EQ(Run(756, {}).result, 1);
    EXPECT_EQ(club.GetBankBalance(), balance);
}

TEST_F(ClubGeneratorTest, PhysioNotesWithoutAPhysioPostNothingWithoutRefusing)
{
    const bool hasPhysio = UserClub().Personnel().GetPhysioRef().IsOfKind(kKindPhysio);
    for (int32_t type : {1911, 1914, 1917, 1920})
    {
        const Outcome out = Run(type, {});
        EXPECT_EQ(out.result, 0) << type;
        if (hasPhysio)
            EXPECT_EQ(Chosen(type, {}), Ids(type, 2)) << type;
        else
            EXPECT_EQ(out.templateId, 0) << type;
    }
    TestGame fresh; // no human manager, no club: no note and no refusal
    MessageParams params;
    const MessageArgs none;
    GeneratorCall call{1911, fresh.Core().informer, none, params};
    EXPECT_EQ(GetMessageGenerator(1911)(call), 0);
    EXPECT_EQ(call.chosen, nullptr);
}

TEST_F(ClubGeneratorTest, NestedBoardPostsLeaveTheOuterMessageItsOwnFields)
{
    cInformer& inbox = Core().informer;
    inbox.SetFilters(false);
    inbox.PurgeAll();
    const RecordRef club = UserClub().GetRef(), user = Core().users.GetCurrentUserRef();
    const RecordRef league = UserClub().GetLeagueRef();

    cMessage* review = inbox.PostMessage(226, RecordRef(1, kKindGameNotice), user);
    ASSERT_NE(review, nullptr);
    EXPECT_GE(inbox.FindMessageOfType(642), 1); // the board's word came with it
    EXPECT_EQ(inbox.GetParams().club1, club);
    EXPECT_EQ(inbox.GetParams().competition1, league);
    EXPECT_EQ(inbox.GetParams().manager, user);

    inbox.PurgeAll();
    const RecordRef other = PlayerAt(false).GetClubRef();
    cMessage* season = inbox.PostMessage(61, RecordRef(1, kKindGameNotice), club, league, other);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(inbox.GetParams().club1, club);
    EXPECT_EQ(inbox.GetParams().club2, other);
    EXPECT_EQ(inbox.GetParams().competition3, league);
    EXPECT_EQ(inbox.GetParams().manager, user);
}

TEST_F(ClubGeneratorTest, CasesOutsideTheirListsPostNothing)
{
    const RecordRef club = UserClub().GetRef();
    EXPECT_EQ(Chosen(1098, {2, club}), Ids(1095, 3));
    EXPECT_EQ(Run(1098, {7, club}).templateId, 0);
    EXPECT_EQ(Chosen(1010, {5, club}), Ids(1022, 3));
    EXPECT_EQ(Run(1010, {0, club}).templateId, 0);
    EXPECT_EQ(Run(511, {RecordRef(1, kKindPhysio)}).result, 10);
}
} // namespace
