#include "game/world/countries.h"

#include "tests/game/people/user_daily_fixture.h"

using namespace user_daily;

namespace
{
RecordRef ClubRef(uint16_t index)
{
    return RecordRef(index, kKindClub);
}

std::vector<uint16_t> Indexes(const RecordRefList& list)
{
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < list.GetLength(); ++i)
        out.push_back(list.Get(i).index);
    return out;
}

// Countries 29 (played) and 34 (not played); the fixture's clubs play in league 14 of country 29.
class JobOpeningsTest : public UserDailyTest
{
public:
    void SetUp() override
    {
        UserDailyTest::SetUp();
        ASSERT_EQ(countries.Init("Countries", 144), 0);
        for (const uint32_t id : {29u, 34u})
        {
            content::CountryRecord record;
            record.id = id;
            const std::vector<uint8_t> packed = record.Pack();
            cRecordReader reader(packed.data(), packed.size());
            ASSERT_EQ(countries.CreateAt(static_cast<int32_t>(id)), static_cast<int32_t>(id));
            ASSERT_EQ(countries.Get(static_cast<int32_t>(id))->ReadBinRecord(reader), 1);
        }
        countries.Get(29)->SetPlayed(true);
        UserStageTable& league = userView.stages[14];
        for (uint16_t i = 1; i <= kClubCount; ++i)
            league.rows.push_back({ClubRef(i), 0});
        league.playAmount = 2;
    }

    cCountries countries;
    RecordRefList list;
};
} // namespace

TEST_F(JobOpeningsTest, AnUnemployedManagerWithApplicationsGetsExactlyThose)
{
    cUserManager& user = NewManager();
    for (const uint16_t club : {6, 2, 7})
        user.ApplyForJob(ClubRef(club), club == 2);
    EXPECT_EQ(countries.ListJobOpenings(list), 3);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{6, 2, 7}));
}

// Employed, he is shown clubs without a manager that may take a human one, whatever their squads.
TEST_F(JobOpeningsTest, AnEmployedManagerGetsClubsThatMayTakeHim)
{
    NewManager(ClubRef(1));
    userView.facts[ClubRef(2).ToWord()] = {}; // not available to a human manager
    Club(3).SetHumanManaged(true);
    Club(4).Personnel().SetManagerRef(RecordRef(40, kKindComputerManager));
    FillSquad(5, 1, 2, 900000);
    EXPECT_EQ(countries.ListJobOpenings(list), 4);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{5, 6, 7, 8}));

    // Six at most; a list that already holds clubs is answered as it is.
    for (uint16_t i = 9; i <= 12; ++i)
    {
        content::ClubRecord record;
        record.id = i;
        record.country = 29;
        record.league = 14;
        const std::vector<uint8_t> packed = record.Pack();
        ASSERT_EQ(clubs.CreateAt(i), i);
        ASSERT_EQ(clubs.Get(i)->ReadClubsBinRecord(packed.data(), packed.size()), 1);
        userView.stages[14].rows.push_back({ClubRef(i), 0});
    }
    list.Reset();
    EXPECT_EQ(countries.ListJobOpenings(list), 6);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(countries.ListJobOpenings(list), 6);
}

TEST_F(JobOpeningsTest, WithoutApplicationsTheSearchWidensFromHisRating)
{
    cUserManager& user = NewManager();
    user.SetRating(500000);
    FillSquad(1, 1, 2, 950000); // 450,000 away: never within reach
    FillSquad(2, 3, 4, 560000); // 60,000: within the second width
    FillSquad(3, 5, 6, 430000); // 70,000
    FillSquad(4, 7, 8, 50000);
    for (uint16_t i = 5; i <= kClubCount; ++i)
        userView.facts[ClubRef(i).ToWord()] = {};
    EXPECT_EQ(countries.ListJobOpenings(list), 2);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{2, 3}));

    // Clubs with a manager are sought only when none is free of one.
    Club(2).Personnel().SetManagerRef(RecordRef(40, kKindComputerManager));
    Club(4).Personnel().SetManagerRef(RecordRef(41, kKindComputerManager));
    list.Reset();
    EXPECT_EQ(countries.ListJobOpenings(list), 1);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{3}));
    Club(3).Personnel().SetManagerRef(RecordRef(42, kKindComputerManager));
    list.Reset();
    EXPECT_EQ(countries.ListJobOpenings(list), 2);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{2, 3}));

    // A club closed to applications is offered only by the relaxed search, when nothing else is found.
    userView.facts[ClubRef(2).ToWord()] = {0, true, true};
    userView.facts[ClubRef(3).ToWord()] = {0, true, true};
    list.Reset();
    EXPECT_EQ(countries.ListJobOpenings(list), 2);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{2, 3}));
}

// A rating under 10 gives a search width of 0, which must still widen until it reaches the clubs.
TEST_F(JobOpeningsTest, ALowRatedManagerStillFindsClubs)
{
    cUserManager& user = NewManager();
    user.SetRating(5);
    for (uint16_t i = 2; i <= kClubCount; ++i)
        userView.facts[ClubRef(i).ToWord()] = {};
    FillSquad(1, 1, 2, 100000);
    EXPECT_EQ(countries.ListJobOpenings(list), 1);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{1}));
}

TEST_F(JobOpeningsTest, NothingWithoutAUserOrAPlayedCountry)
{
    EXPECT_EQ(countries.ListJobOpenings(list), 0);
    NewManager();
    countries.Get(29)->SetPlayed(false);
    EXPECT_EQ(countries.ListJobOpenings(list), 0);
}
