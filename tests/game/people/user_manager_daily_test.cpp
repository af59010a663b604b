#include "tests/game/people/user_daily_fixture.h"

#include <algorithm>

using namespace user_daily;

namespace
{
const RecordRef kHome(1, kKindClub);
const RecordRef kChairman(1, kKindClubBoard);
constexpr uint32_t kRiseMark3 = 1u << 12, kRiseMark6 = 1u << 13, kRiseMark9 = 1u << 14,
                   kRiseMark12 = 1u << 15;
constexpr uint32_t kFallMark3 = 1u << 8, kFallMark6 = 1u << 9, kFallMark9 = 1u << 10;
constexpr uint32_t kFallMark12 = 1u << 11;
} // namespace

TEST_F(UserDailyTest, MonthlyFinanceReviewScoresTheMoveAndReportsEachThresholdOnce)
{
    cUserManager& user = NewManager(kHome);
    userView.date = cDateTime(2008, 10, 1);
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
        user.Ledger().m_Totals[0] = c.balance;
        userView.messages.clear();
        user.MonthlyFinanceReview();
        EXPECT_EQ(user.GetFinanceTrendScore(), c.wantScore);
        EXPECT_EQ(userView.Types(), c.wantMessages);
        EXPECT_EQ(user.GetFlagsB() & 0xFF00u, c.wantMarks);
        EXPECT_FLOAT_EQ(user.GetLastReviewedBalance(), c.wantLast);
        for (const UserMessage& m : userView.messages)
        {
            EXPECT_EQ(m.from, kChairman);
            EXPECT_EQ(m.about, user.GetRef());
        }
    }

    // Only on the first of the month, and only with a club.
    userView.date = cDateTime(2008, 10, 2);
    user.Ledger().m_Totals[0] = 900000;
    user.MonthlyFinanceReview();
    EXPECT_FLOAT_EQ(user.GetLastReviewedBalance(), 100.0f);
    userView.date = cDateTime(2008, 11, 1);
    g_LogUser.LeavePendingClub();
    user.MonthlyFinanceReview();
    EXPECT_FLOAT_EQ(user.GetLastReviewedBalance(), 100.0f);
}

TEST_F(UserDailyTest, TransferWindowIsReportedAsItOpensRunsOutAndCloses)
{
    cUserManager& user = NewManager(kHome);
    const struct
    {
        int32_t last, status;
        std::vector<int32_t> messages;
        std::vector<Event> events;
    } cases[] = {
        {1, 3, {774}, {{35, 1, kHome, 0}}},
        {1, 2, {774}, {{35, 1, kHome, 0}}},
        // Straight from closed to its last 30 days: only the closing news.
        {1, 4, {765}, {{30, 1, kHome, 43200}}},
        {4, 5, {768}, {{30, 1, kHome, 10080}}},
        // The last day gives an event but no message.
        {5, 6, {}, {{30, 1, kHome, 1440}}},
        {6, 1, {771}, {{36, 1, kHome, 0}}},
        {3, 3, {}, {}},
        {4, 4, {}, {}},
        {0, 3, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.last << " -> " << c.status);
        cUserManager::SavedValues values = user.GetSavedValues();
        values.lastWindowStatus = c.last;
        user.SetSavedValues(values);
        lifeView.windowStatus = c.status;
        userView.messages.clear();
        userView.events.clear();
        user.TrackTransferWindow();
        EXPECT_EQ(userView.Types(), c.messages);
        EXPECT_EQ(userView.events, c.events);
        EXPECT_EQ(user.GetLastWindowStatus(), c.status);
        // Without a coach the chairman tells him.
        for (const UserMessage& m : userView.messages)
            EXPECT_EQ(m.from, kChairman);
    }

    const RecordRef coach(5, kKindCoach);
    Club(1).Personnel().AddPerson(coach);
    ASSERT_EQ(Club(1).Personnel().GetCoachRef(), coach);
    lifeView.windowStatus = 1;
    userView.messages.clear();
    user.TrackTransferWindow();
    ASSERT_EQ(userView.Types(), std::vector<int32_t>{771});
    EXPECT_EQ(userView.messages[0].from, coach);

    g_LogUser.LeavePendingClub();
    user.TrackTransferWindow();
    EXPECT_EQ(user.GetLastWindowStatus(), 0);
}

// His rating follows his squad's average; an empty squad has no average and leaves it as it is.
TEST_F(UserDailyTest, DailyRatingIsTheSquadAverageAndAnEmptySquadKeepsIt)
{
    cUserManager& user = NewManager(kHome);
    user.SetRating(420000);
    ASSERT_EQ(user.DailyUpdate(0), 0);
    EXPECT_EQ(user.GetRating(), 420000u);

    FillSquad(1, 1, 3, 300000);
    Player(4).SetRating(600000);
    Club(1).Personnel().AddPerson(RecordRef(4, kKindPlayer));
    ASSERT_EQ(user.DailyUpdate(0), 0);
    EXPECT_EQ(user.GetRating(), 375000u);
}

TEST_F(UserDailyTest, DailyUpdateReportsToTheChairmanAndClearsTheMonthsMarks)
{
    cUserManager& user = NewManager(kHome);
    const auto day = [&](cDateTime date, bool newMonth = false)
    {
        userView.date = date;
        lifeView.newMonth = newMonth;
        userView.messages.clear();
        EXPECT_EQ(user.DailyUpdate(0), 0);
    };

    // Two paid sackings in the month: the chairman speaks about him once and the count starts again.
    user.SetFlagsA(user.GetFlagsA() | (2u << 4));
    day(cDateTime(2008, 9, 10));
    ASSERT_EQ(userView.Types(), std::vector<int32_t>{659});
    EXPECT_EQ(userView.messages[0].from, kChairman);
    EXPECT_EQ(userView.messages[0].about, user.GetRef());
    EXPECT_EQ(user.GetFlagsA() & cUserManager::kPaidSackings, 0u);
    user.SetFlagsA(user.GetFlagsA() | (1u << 4));
    day(cDateTime(2008, 9, 11));
    EXPECT_TRUE(userView.messages.empty());

    // The board's review waits out its countdown, runs once and is then off.
    user.SetBoardReviewCountdown(1);
    day(cDateTime(2008, 9, 12));
    EXPECT_EQ(user.GetBoardReviewCountdown(), 0);
    EXPECT_TRUE(userView.reviews.empty());
    day(cDateTime(2008, 9, 13));
    EXPECT_EQ(userView.reviews, std::vector<RecordRef>{kHome});
    EXPECT_EQ(user.GetBoardReviewCountdown(), -1);
    day(cDateTime(2008, 9, 14));
    EXPECT_EQ(userView.reviews.size(), 1u);

    // An angry chairman speaks every day; a calmer one clears the mark.
    user.SetFlagsA(user.GetFlagsA() | cUserManager::kA9);
    lifeView.emotions[kChairman.ToWord()] = 100;
    day(cDateTime(2008, 9, 15));
    EXPECT_EQ(userView.Types(), std::vector<int32_t>{254});
    EXPECT_TRUE(user.GetFlagsA() & cUserManager::kA9);
    lifeView.emotions[kChairman.ToWord()] = 99;
    day(cDateTime(2008, 9, 16));
    EXPECT_TRUE(userView.messages.empty());
    EXPECT_FALSE(user.GetFlagsA() & cUserManager::kA9);

    // The month's marks stay through the month and go with a new one; contracts running out within the year
    // are news on 1 January.
    const uint32_t monthMarksA = (1u << 4) | cUserManager::kA8 | cUserManager::kVoteOfConfidence;
    user.SetFlagsA(user.GetFlagsA() | monthMarksA);
    user.SetFlagsB(user.GetFlagsB() | cUserManager::kB2);
    userView.expiring = 2;
    day(cDateTime(2008, 12, 31));
    EXPECT_EQ(user.GetFlagsA() & monthMarksA, monthMarksA);
    EXPECT_TRUE(user.GetFlagsB() & cUserManager::kB2);
    EXPECT_TRUE(userView.messages.empty());
    day(cDateTime(2009, 1, 1), true);
    EXPECT_EQ(user.GetFlagsA() & monthMarksA, 0u);
    EXPECT_FALSE(user.GetFlagsB() & cUserManager::kB2);
    ASSERT_EQ(userView.Types(), std::vector<int32_t>{958});
    EXPECT_EQ(userView.messages[0].from, kChairman);
    day(cDateTime(2009, 1, 2));
    EXPECT_TRUE(userView.messages.empty());
}

namespace
{
// The draws of one job-offer day from a seed: the definition, the club among the last four, the next day.
struct OfferDraws
{
    uint32_t definition, pick, nextDay;
};

OfferDraws DrawsFrom(uint32_t seed)
{
    SetRandomSeed(seed);
    OfferDraws d{NextRandom(), NextRandom(), NextRandom()};
    SetRandomSeed(seed);
    return d;
}
} // namespace

class UserJobOfferTest : public UserDailyTest
{
public:
    void SetUp() override
    {
        UserDailyTest::SetUp();
        user = &NewManager();
        // Clubs 1..5 in table order; by rating 5, 4, 3, 2, 1, but club 1's ranking byte puts it first.
        for (uint16_t i = 1; i <= 5; ++i)
        {
            Club(i).SetRatingByte(static_cast<uint8_t>(10 * i));
            table.rows.push_back({RecordRef(i, kKindClub), 0});
        }
        table.playAmount = 2;
        userView.facts[RecordRef(1, kKindClub).ToWord()] = {9, true, false};
        sorted = {1, 5, 4, 3, 2};
        manager.SetRef(RecordRef(9, kKindComputerManager));
        manager.SetJobSecurity(20);
        personView.extra[manager.GetRef().ToWord()] = &manager;
    }

    void EveryDefinitionRuns()
    {
        for (const int32_t definition : cUserManager::kJobOfferDefinitions)
            userView.stages[definition] = table;
    }
    // The club the draws pick, given its computer manager.
    cClub& Picked(const OfferDraws& d, uint32_t among = 4)
    {
        const uint32_t length = static_cast<uint32_t>(table.rows.size());
        cClub& club = Club(sorted[length - 1 - d.pick % std::min(among, length)]);
        club.Personnel().SetManagerRef(manager.GetRef());
        manager.SetClub(club.GetRef());
        return club;
    }
    int32_t OfferedCount() const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < user->GetApplications().GetLength(); ++i)
            n += (user->GetApplications().GetRaw(i) & cUserManager::kApplicationOffered) ? 1 : 0;
        return n;
    }
    void ForgetApplications()
    {
        for (uint16_t i = 1; i <= 5; ++i)
            user->WithdrawApplication(RecordRef(i, kKindClub));
    }
    void RunJobOfferDay()
    {
        userView.date = cDateTime(2008, 9, user->GetJobOfferDay());
        userView.messages.clear();
        ASSERT_EQ(user->DailyUpdate(0), 0);
    }

    cUserManager* user = nullptr;
    UserStageTable table;
    std::vector<uint16_t> sorted;
    cManager manager;
};

TEST_F(UserJobOfferTest, AClubNearTheFootOfARunningLeagueOffersTheUnemployedManagerItsJob)
{
    EveryDefinitionRuns();
    const OfferDraws d = DrawsFrom(4242);
    cClub& club = Picked(d);
    const uint8_t before = user->GetJobOfferDay();

    // Only on his job-offer day.
    userView.date = cDateTime(2008, 9, before % 30 + 1);
    ASSERT_EQ(user->DailyUpdate(0), 0);
    EXPECT_TRUE(userView.stagesAsked.empty());
    EXPECT_EQ(userView.standingsCleared, 1);

    RunJobOfferDay();
    ASSERT_EQ(userView.stagesAsked.size(), 1u);
    EXPECT_EQ(userView.stagesAsked[0], cUserManager::kJobOfferDefinitions[d.definition % 8]);
    // His computer manager is let go and the club waits for the human.
    EXPECT_EQ(club.Personnel().GetManagerRef(), RecordRef());
    EXPECT_EQ(manager.GetJobSecurity(), 13);
    EXPECT_EQ(club.GetPendingManager(), user->GetRef());
    ASSERT_EQ(user->GetApplications().GetLength(), 1);
    EXPECT_EQ(user->GetApplications().GetRaw(0), club.GetIndex() | cUserManager::kApplicationOffered);
    ASSERT_EQ(userView.Types(), std::vector<int32_t>{257});
    EXPECT_EQ(userView.messages[0].from, club.GetRef());
    EXPECT_EQ(userView.messages[0].about, club.GetRef());
    EXPECT_EQ(user->GetJobOfferDay(), 1 + d.nextDay % 30);
}

TEST_F(UserJobOfferTest, NoOfferFromAClubThatMayNotOfferOrFromNoRunningLeague)
{
    EveryDefinitionRuns();
    const struct
    {
        const char* name;
        void (*spoil)(UserJobOfferTest&, cClub&);
    } cases[] = {
        {"its league is skipped by the job search",
         [](UserJobOfferTest&, cClub& c) { c.SetStatusWord(c.GetStatusWord() | 1u << 13); }},
        {"it has played its season out",
         [](UserJobOfferTest& t, cClub& c)
         {
             for (auto& [definition, stage] : t.userView.stages)
                 stage.rows[c.GetIndex() - 1].gamesPlayed = 2;
         }},
        {"its manager took over 270 days ago, not more", [](UserJobOfferTest&, cClub& c)
         { c.Personnel().SetManagerSince(kNow - cUserManager::kJobOfferTenure); }},
        {"he has applied there already",
         [](UserJobOfferTest& t, cClub& c) { t.user->ApplyForJob(c.GetRef(), 0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OfferDraws d = DrawsFrom(777);
        cClub& club = Picked(d);
        c.spoil(*this, club);
        RunJobOfferDay();
        EXPECT_TRUE(userView.messages.empty());
        EXPECT_EQ(OfferedCount(), 0);
        EXPECT_EQ(club.Personnel().GetManagerRef(), manager.GetRef());
        EXPECT_EQ(user->GetJobOfferDay(), 1 + d.nextDay % 30);
        EveryDefinitionRuns();
        for (uint16_t i = 1; i <= 5; ++i)
        {
            Club(i).SetStatusWord(Club(i).GetStatusWord() & ~(1u << 13));
            Club(i).Personnel().SetManagerSince(0);
        }
        ForgetApplications();
    }

    // With no league running the search gives up after 51 picks and the next day is drawn all the same.
    userView.stages.clear();
    userView.stagesAsked.clear();
    SetRandomSeed(99);
    for (int32_t i = 0; i < 51; ++i)
        NextRandom();
    const uint8_t nextDay = static_cast<uint8_t>(1 + NextRandom() % 30);
    const uint32_t after = NextRandom();
    SetRandomSeed(99);
    RunJobOfferDay();
    EXPECT_EQ(userView.stagesAsked.size(), 51u);
    EXPECT_TRUE(userView.messages.empty());
    EXPECT_EQ(user->GetJobOfferDay(), nextDay);
    EXPECT_EQ(NextRandom(), after);
}

// A table of fewer than four clubs keeps the pick among its clubs.
TEST_F(UserJobOfferTest, AShortTableKeepsThePickInsideIt)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        SCOPED_TRACE(seed);
        table.rows.resize(2);
        sorted = {2, 1};
        userView.facts.clear();
        EveryDefinitionRuns();
        const OfferDraws d = DrawsFrom(seed);
        cClub& club = Picked(d);
        RunJobOfferDay();
        ASSERT_EQ(userView.Types(), std::vector<int32_t>{257});
        EXPECT_EQ(userView.messages[0].from, club.GetRef());
        ForgetApplications();
    }
}
