#include <gtest/gtest.h>

#include "game/clubs/squad_review.h"
#include "game/clubs/transfer_offer.h"
#include "market_support.h"

using namespace market;

namespace
{
constexpr uint32_t kDay = 1440;

class SquadReviewTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        Core().transfers.Init();
        club = OtherClub({});
        ASSERT_NE(club, nullptr);
    }

    uint32_t Now() { return Core().clock.GetTime(); }
    int32_t Listed() { return club->Personnel().CountWithStatus(0x0010 | 0x0100); }

    cClub* club = nullptr;
};

int32_t Attitude(const cPlayer& p)
{
    return static_cast<int32_t>(p.Fields().seedWord >> 27 & 3);
}

void SetAttitude(cPlayer& p, uint32_t attitude)
{
    p.Fields().seedWord = (p.Fields().seedWord & ~(3u << 27)) | attitude << 27;
}
} // namespace

TEST_F(SquadReviewTest, AFarReviewIsBroughtForwardAndAHumanClubIsNeverReviewed)
{
    const int32_t window = club->GetTransferWindowStatus(0);
    ASSERT_NE(window, 6) << "the test game starts inside a window";
    // 150 days ahead is beyond the horizon whether the window is closed (100 days) or not (200 days open).
    const uint32_t farOff = window == 1 ? 150 * kDay : 250 * kDay;
    club->SetNextSquadReview(Now() + farOff);
    AiReviewSquad(*club, Now());
    EXPECT_LE(club->GetNextSquadReview(), Now() + 5 * kDay);
    EXPECT_GT(club->GetNextSquadReview(), Now());

    // Never set: brought forward the same way, not run at once.
    club->SetNextSquadReview(0);
    AiReviewSquad(*club, Now());
    EXPECT_LE(club->GetNextSquadReview(), Now() + 5 * kDay);

    ASSERT_EQ(game.JoinAsManager(club->GetRef().index), 0);
    club->SetNextSquadReview(Now() + farOff);
    AiReviewSquad(*club, Now());
    EXPECT_EQ(club->GetNextSquadReview(), Now() + farOff);
}

TEST_F(SquadReviewTest, ARichClubWithAFullSquadSellsAndDoesNotBuy)
{
    club->SetBankBalance(2000000000);
    ASSERT_EQ(club->GetFinancialStatus(), 5);
    while (club->Personnel().GetSquad().GetLength() < 34)
    {
        const RecordRef made = club->CreatePlayerAtPosition(6);
        ASSERT_TRUE(made.IsSet());
        // Made players stay out of the market as background players; these stand for signed ones.
        made.GetPlayer()->Fields().flags &= ~cPlayer::kFlagBackground;
    }
    const int32_t listed = Listed();
    club->SetNextSquadReview(Now());

    AiReviewSquad(*club, Now());
    EXPECT_EQ(Listed(), listed + 1);
    EXPECT_EQ(Core().transfers.FindByClub(club->GetRef()), nullptr);
    EXPECT_GT(club->GetNextSquadReview(), Now());

    // A squad of 20 is not thinned at all.
    cClub::SquadAnalysis analysis;
    club->AnalyseSquad(analysis, false);
    analysis.squadSize = 20;
    const int32_t now = Listed();
    AiSellSurplus(*club, analysis);
    EXPECT_EQ(Listed(), now);
}

TEST_F(SquadReviewTest, ATransferSearchOffersForTheBestCandidateOnceAndRemembersHim)
{
    cClub::SquadAnalysis analysis;
    club->AnalyseSquad(analysis, false);
    ASSERT_GT(analysis.groupCount, 0u);
    club->SetBankBalance(2000000000);
    const auto& group = analysis.groups[0];

    // The draw that zeroes a score can take any single candidate: a few searches find one.
    RecordRef found;
    for (int32_t i = 0; i < 10 && !found.IsSet(); ++i)
        found = AiFindTransferTarget(*club, group, 30, 99);
    ASSERT_TRUE(found.IsSet());
    const cPlayer* p = found.GetPlayer();
    EXPECT_NE(p->cPerson::GetClubRef(), club->GetRef());
    EXPECT_GE(p->CalcAbility(), 30);
    EXPECT_GE(GetPositionCompatibility(p->GetPosition(), group.position), 0.95f);
    const cTransferOffer* offer = Core().transfers.FindByClub(club->GetRef());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetPlayer(), found);
    EXPECT_TRUE(club->HasRecentRef(found));

    // One offer at a time.
    EXPECT_FALSE(AiFindTransferTarget(*club, group, 30, 99).IsSet());
}

TEST_F(SquadReviewTest, ALoanSearchNeverPicksAPlayerWhoWillNotGoOnLoan)
{
    cClub::SquadAnalysis analysis;
    club->AnalyseSquad(analysis, false);
    ASSERT_GT(analysis.groupCount, 0u);
    const int32_t position = analysis.groups[0].position;

    for (cPlayer& p : Core().players)
        SetAttitude(p, p.GetRef().index % 4);
    const RecordRef found = AiFindLoanTarget(*club, position, 1, 99);
    ASSERT_TRUE(found.IsSet());
    EXPECT_GE(Attitude(*found.GetPlayer()), 2);

    // Nobody willing: nobody found.
    for (cPlayer& p : Core().players)
        SetAttitude(p, p.GetRef().index % 2);
    EXPECT_FALSE(AiFindLoanTarget(*club, position, 1, 99).IsSet());
}

// A player who has agreed to join another club is left alone by every search until the move is off.
TEST_F(SquadReviewTest, NoSearchPicksAPlayerWhoHasAgreedToMoveElsewhere)
{
    cClub::SquadAnalysis analysis;
    club->AnalyseSquad(analysis, false);
    ASSERT_GT(analysis.groupCount, 0u);
    club->SetBankBalance(2000000000);
    const auto& group = analysis.groups[0];
    const cClub* elsewhere = OtherClub({club});
    for (cPlayer& p : Core().players)
    {
        SetAttitude(p, 2);
        p.SetAgreedMoveClub(elsewhere->GetRef());
    }
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_FALSE(AiFindTransferTarget(*club, group, 1, 99).IsSet());
    EXPECT_FALSE(AiFindLoanTarget(*club, group.position, 1, 99).IsSet());

    for (cPlayer& p : Core().players)
        p.SetAgreedMoveClub(RecordRef());
    EXPECT_TRUE(AiFindLoanTarget(*club, group.position, 1, 99).IsSet());
}

// A club of financial status 2 lists a player of 23 or more whose attitude lets him go for a transfer even
// when he is on the loan list already; nobody is listed twice elsewhere.
TEST_F(SquadReviewTest, AClubOfStatusTwoMovesAWillingLoanListedPlayerToTheTransferList)
{
    for (const int32_t balance : {0, 100000, 250000, 500000, 1000000, 2000000, 5000000, 10000000, 20000000})
    {
        club->SetBankBalance(balance);
        if (club->GetFinancialStatus() == 2) break;
    }
    ASSERT_EQ(club->GetFinancialStatus(), 2);
    while (club->Personnel().GetSquad().GetLength() < 22)
    {
        const RecordRef made = club->CreatePlayerAtPosition(6);
        ASSERT_TRUE(made.IsSet());
        made.GetPlayer()->Fields().flags &= ~cPlayer::kFlagBackground;
    }
    const auto& squad = club->Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (cPlayer* p = squad.Get(i).GetPlayer())
        {
            SetAge(*p, 26);
            SetAttitude(*p, 0);
            p->Fields().squadStatus = 0x0100;
        }
    cClub::SquadAnalysis analysis;
    club->AnalyseSquad(analysis, false);
    AiSellSurplus(*club, analysis);
    EXPECT_EQ(club->Personnel().CountWithStatus(0x0010), 1);
}
