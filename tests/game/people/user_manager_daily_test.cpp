#include "tests/game/people/user_daily_fixture.h"

#include <algorithm>

#include "game/competitions/comp_stage.h"
#include "game/people/manager.h"

using namespace user_daily;

namespace
{
const RecordRef kHome(1, kKindClub);
const RecordRef kChairman = ChairmanOf(kHome);
constexpr uint32_t kRiseMark3 = 1u << 12, kRiseMark6 = 1u << 13, kRiseMark9 = 1u << 14;
constexpr uint32_t kFallMark3 = 1u << 8, kFallMark6 = 1u << 9, kFallMark9 = 1u << 10;
} // namespace

TEST_F(UserDailyTest, MonthlyFinanceReviewScoresTheMoveAndReportsEachThresholdOnce)
{
    cUserManager& user = NewManager(kHome);
    const cGameDay first = Day(cDateTime(2008, 10, 1));
    const struct
    {
        float last;
        int32_t score;
        uint32_t marks;
        int32_t balance;
        int32_t wantScore;
        std::vector<int32_t> wantMessages;
        uint32_t wantMarks;
        float wantLast;
    } cases[] = {
        // The first review after joining only stores the balance.
        {0.0f, 0, 0, 100000, 0, {}, 0, 100000.0f},
        // A rise of 130 percent is worth 4 and reports the 3 threshold; a second one reports the 6.
        {100000.0f, 0, 0, 230000, 4, {1028}, kRiseMark3, 230000.0f},
        {230000.0f, 4, kRiseMark3, 529000, 8, {1028}, kRiseMark3 | kRiseMark6, 529000.0f},
        {100000.0f, 10, kRiseMark3 | kRiseMark6 | kRiseMark9, 230000, 14, {1025}, 0xF000, 230000.0f},
        // A rise from a negative balance scores nothing.
        {-100000.0f, 0, 0, 50000, 0, {}, 0, 50000.0f},
        // A fall of 80 percent costs 3 and reports the -3 threshold, clearing the rise marks.
        {100000.0f, -2, kRiseMark3, 20000, -5, {1031}, kFallMark3, 20000.0f},
        {100000.0f, -11, kFallMark3 | kFallMark6 | kFallMark9, 40000, -13, {1040}, 0x0F00, 40000.0f},
        // An unchanged balance scores 0 and reports nothing new.
        {50000.0f, -4, kFallMark3, 50000, -4, {}, kFallMark3, 50000.0f},
        // A balance of 0 is taken as 1.0, so the next review divides by 1.0 rather than by 0.
        {100000.0f, 0, 0, 0, -3, {1031}, kFallMark3, 1.0f},
        {1.0f, 0, 0, 100, 4, {1028}, kRiseMark3, 100.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.balance);
        cUserManager::SavedValues values = user.GetSavedValues();
        values.lastReviewedBalance = c.last;
        values.financeTrendScore = c.score;
        user.SetSavedValues(values);
        user.SetFlagsB((user.GetFlagsB() & ~0xFF00u) | c.marks);
        user.Ledger().SetCurrentBalance(c.balance);
        Core().informer.Clear();
        user.MonthlyFinanceReview(first);
        EXPECT_EQ(user.GetFinanceTrendScore(), c.wantScore);
        EXPECT_EQ(Types(), c.wantMessages);
        EXPECT_EQ(user.GetFlagsB() & 0xFF00u, c.wantMarks);
        EXPECT_FLOAT_EQ(user.GetLastReviewedBalance(), c.wantLast);
        for (const InformerPost& m : Posts())
        {
            EXPECT_EQ(m.about, kChairman);
            EXPECT_EQ(m.args[0], user.GetRef());
        }
    }

    // Only on the first of the month, and only with a club.
    user.Ledger().SetCurrentBalance(900000);
    user.MonthlyFinanceReview(Day(cDateTime(2008, 10, 2)));
    EXPECT_FLOAT_EQ(user.GetLastReviewedBalance(), 100.0f);
    g_LogUser.LeavePendingClub();
    user.MonthlyFinanceReview(Day(cDateTime(2008, 11, 1)));
    EXPECT_FLOAT_EQ(user.GetLastReviewedBalance(), 100.0f);
}

TEST_F(UserDailyTest, TransferWindowIsReportedAsItOpens)
{
    // No league keeps a transfer window yet: every window is open, so only a window he last saw closed is
    // news, from the chairman while the club has no coach.
    cUserManager& user = NewManager(kHome);
    const RecordRef coach = Club(1).Personnel().GetCoachRef();
    if (coach.IsSet()) Club(1).Personnel().RemovePerson(coach, 0);
    const struct
    {
        int32_t last;
        std::vector<int32_t> messages;
    } cases[] = {{1, {774}}, {3, {}}, {4, {}}, {0, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.last);
        cUserManager::SavedValues values = user.GetSavedValues();
        values.lastWindowStatus = c.last;
        user.SetSavedValues(values);
        Core().informer.Clear();
        user.TrackTransferWindow();
        EXPECT_EQ(Types(), c.messages);
        EXPECT_EQ(user.GetLastWindowStatus(), 3);
        for (const InformerPost& m : Posts())
            EXPECT_EQ(m.about, kChairman);
    }

    // His coach tells him when he has one.
    ASSERT_TRUE(coach.IsCoach());
    Club(1).Personnel().AddPerson(coach);
    cUserManager::SavedValues values = user.GetSavedValues();
    values.lastWindowStatus = 1;
    user.SetSavedValues(values);
    Core().informer.Clear();
    user.TrackTransferWindow();
    ASSERT_EQ(Types(), std::vector<int32_t>{774});
    EXPECT_EQ(Posts()[0].about, coach);

    g_LogUser.LeavePendingClub();
    user.TrackTransferWindow();
    EXPECT_EQ(user.GetLastWindowStatus(), 0);
}

// His rating follows his squad's average, which is 0 for an empty squad.
TEST_F(UserDailyTest, DailyRatingIsTheSquadAverageAndAnEmptySquadAverages0)
{
    cUserManager& user = NewManager(kHome);
    EmptySquad(1);
    user.SetRating(420000);
    ASSERT_EQ(user.DailyUpdate(Day(cDateTime(2008, 9, 10)), 0), 0);
    EXPECT_EQ(user.GetRating(), 0u);

    for (int32_t i = 0; i < 3; ++i)
        AddPlayer(1, 300000);
    AddPlayer(1, 600000);
    ASSERT_EQ(user.DailyUpdate(Day(cDateTime(2008, 9, 11)), 0), 0);
    EXPECT_EQ(user.GetRating(), 375000u);
}

TEST_F(UserDailyTest, DailyUpdateReportsToTheChairmanAndClearsTheMonthsMarks)
{
    cUserManager& user = NewManager(kHome);
    const auto day = [&](cDateTime date, bool newMonth = false)
    {
        Core().informer.Clear();
        EXPECT_EQ(user.DailyUpdate(Day(date, newMonth), 0), 0);
    };

    // Two paid sackings in the month: the chairman speaks about him once and the count starts again.
    user.SetFlagsA(user.GetFlagsA() | (2u << 4));
    day(cDateTime(2008, 9, 10));
    ASSERT_EQ(Types(), std::vector<int32_t>{659});
    EXPECT_EQ(Posts()[0].about, kChairman);
    EXPECT_EQ(Posts()[0].args[0], user.GetRef());
    EXPECT_EQ(user.GetFlagsA() & cUserManager::kPaidSackings, 0u);
    user.SetFlagsA(user.GetFlagsA() | (1u << 4));
    day(cDateTime(2008, 9, 11));
    EXPECT_TRUE(Posts().empty());

    // The board's review waits out its countdown, comes due once and is then off.
    user.SetBoardReviewCountdown(1);
    day(cDateTime(2008, 9, 12));
    EXPECT_EQ(user.GetBoardReviewCountdown(), 0);
    day(cDateTime(2008, 9, 13));
    EXPECT_EQ(user.GetBoardReviewCountdown(), -1);
    day(cDateTime(2008, 9, 14));
    EXPECT_EQ(user.GetBoardReviewCountdown(), -1);

    // A calm chairman (no emotion about him) clears the mark.
    user.SetFlagsA(user.GetFlagsA() | cUserManager::kA9);
    day(cDateTime(2008, 9, 16));
    EXPECT_TRUE(Posts().empty());
    EXPECT_FALSE(user.GetFlagsA() & cUserManager::kA9);

    // The month's marks stay through the month and go with a new one.
    const uint32_t monthMarksA = (1u << 4) | cUserManager::kA8 | cUserManager::kVoteOfConfidence;
    user.SetFlagsA(user.GetFlagsA() | monthMarksA);
    user.SetFlagsB(user.GetFlagsB() | cUserManager::kB2);
    day(cDateTime(2008, 12, 31));
    EXPECT_EQ(user.GetFlagsA() & monthMarksA, monthMarksA);
    EXPECT_TRUE(user.GetFlagsB() & cUserManager::kB2);
    EXPECT_TRUE(Posts().empty());
    day(cDateTime(2009, 1, 1), true);
    EXPECT_EQ(user.GetFlagsA() & monthMarksA, 0u);
    EXPECT_FALSE(user.GetFlagsB() & cUserManager::kB2);
    // No contract is kept yet, so none runs out: no news of expiring contracts on 1 January (the new month
    // may bring other news, such as a sponsor's offer that depends on the commercial manager and the draw).
    const std::vector<int32_t> types = Types();
    EXPECT_EQ(std::count(types.begin(), types.end(), kMsgUserContractsExpiring), 0)
        << ::testing::PrintToString(types);
}

// Out of work, on his job-offer day a club near the foot of a running league offers him its job: the clubs
// 2..6 play in the stage of each such league of the sample world.
TEST_F(UserDailyTest, AClubOfARunningLeagueOffersTheUnemployedManagerItsJob)
{
    cUserManager& user = NewManager();
    for (const int32_t definition : cUserManager::kJobOfferDefinitions)
        if (cCompStage* stage = Core().compSystem.GetStageOfComp(static_cast<uint32_t>(definition)))
        {
            stage->ThisYear().Attach(*stage);
            for (uint16_t i = 2; i <= 6; ++i)
                stage->ThisYear().AddClub(Club(i).GetRef());
        }
    for (uint16_t i = 2; i <= 6; ++i)
        Club(i).Personnel().SetManagerSince(0);
    const uint8_t day = user.GetJobOfferDay();

    // Not on another day.
    ASSERT_EQ(user.DailyUpdate(Day(cDateTime(2008, 9, day % 28 + 1)), 0), 0);
    EXPECT_TRUE(Posts().empty());

    ASSERT_EQ(user.DailyUpdate(Day(cDateTime(2008, 9, day)), 0), 0);
    // The club's computer manager is dismissed (his own news), then the club offers the job.
    ASSERT_EQ(Types(), (std::vector<int32_t>{kMsgManagerDismissed, kMsgUserJobOffer}));
    const RecordRef offered = Posts()[1].about;
    EXPECT_EQ(Posts()[1].args[0], offered);
    ASSERT_GE(offered.index, 2);
    ASSERT_LE(offered.index, 6);
    cClub& club = Club(offered.index);
    // The club lets its manager go and waits for the human.
    EXPECT_EQ(club.GetPendingManager(), user.GetRef());
    EXPECT_FALSE(club.Personnel().GetManagerRef().IsOfKind(kKindComputerManager));
    ASSERT_EQ(user.GetApplications().GetLength(), 1);
    EXPECT_EQ(user.GetApplications().GetRaw(0), club.GetIndex() | cUserManager::kApplicationOffered);
}
