#include "tests/game/people/player_life_fixture.h"

#include <cstring>

using namespace lifetest;

namespace
{
constexpr uint32_t kGoalkeeper = 5;
constexpr uint32_t kStriker = 17;

void SetSeedByte(cPlayer& p, uint32_t byte)
{
    p.Fields().seedWord = (p.Fields().seedWord & ~(0xFFu << 19)) | (byte & 0xFF) << 19;
}

void SetAbilities(cPlayer& p, uint32_t baseline, uint32_t peak, uint32_t baselineAge)
{
    p.Fields().attributes = baseline | 50u << 7 | peak << 14;
    p.Fields().baselineAge = baselineAge;
}

// Age in whole years at a time, with the birth date put that many years and a few days before.
void SetAge(cPlayer& p, int32_t age, uint32_t at)
{
    p.cPerson::SetBirthDate(at - static_cast<uint32_t>(age) * kYear - 1440 * 10);
}
} // namespace

TEST(PlayerDevelopment, CurveAgesFollowTheSeedByteAndStayInRange)
{
    cPlayer a;
    cPlayer b;
    for (uint32_t position : {kGoalkeeper, kStriker})
        for (uint32_t byte = 0; byte < 256; ++byte)
        {
            SetSeedByte(a, byte);
            SetSeedByte(b, byte);
            a.Fields().positionWord = b.Fields().positionWord = position;
            a.cPerson::SetRef({3, 3});
            b.cPerson::SetRef({400, 3});
            const int32_t start = a.GetPeakStartAge();
            const int32_t end = a.GetPeakAge();
            const int32_t retire = a.GetCareerEndAge();
            EXPECT_EQ(b.GetPeakStartAge(), start);
            EXPECT_EQ(b.GetPeakAge(), end);
            EXPECT_EQ(b.GetCareerEndAge(), retire);
            if (position == kGoalkeeper)
            {
                EXPECT_GE(start, 24);
                EXPECT_LE(start, 31);
                EXPECT_GE(retire, 36);
            }
            else
            {
                EXPECT_GE(start, 21);
                EXPECT_LE(start, 28);
                EXPECT_GE(retire, 34);
            }
            EXPECT_LE(retire, 38);
            EXPECT_LE(end, 31);
            EXPECT_GE(end, start + (start < 31 ? 1 : 0));
        }
}

TEST(PlayerDevelopment, FactorFloorAndPeakWindow)
{
    const uint32_t now = 200u * kYear;
    cPlayer p;
    for (uint32_t byte = 0; byte < 256; byte += 5)
    {
        SetSeedByte(p, byte);
        const int32_t start = p.GetPeakStartAge();
        const int32_t end = p.GetPeakAge();
        for (uint32_t baselineAge : {0u, 17u, 40u})
            for (int32_t age = 10; age <= 50; ++age)
            {
                SetAbilities(p, 5, 99, baselineAge);
                SetAge(p, age, now);
                p.UpdateDevelopmentFactor(now);
                EXPECT_GE(p.GetDevelopmentFactor(), 25) << byte << " " << age;
                if (age >= start && age < end)
                {
                    EXPECT_EQ(p.GetDevelopmentFactor(), 255);
                }
            }
    }
}

TEST(PlayerDevelopment, BaselineAnchorsTheCurve)
{
    const uint32_t now = 200u * kYear;
    cPlayer p;
    SetSeedByte(p, 77);
    p.Fields().positionWord = kStriker;
    const int32_t start = p.GetPeakStartAge();
    const int32_t end = p.GetPeakAge();

    // Anchored at or beyond the peak end: the baseline's share of the peak (all of it at the peak end itself)
    // at the baseline age and at every age after it; such a player does not decline.
    for (const int32_t baselineAge : {end, end + 2})
        for (int32_t age = baselineAge; age <= 45; ++age)
        {
            SetAge(p, age, now);
            SetAbilities(p, 40, 80, static_cast<uint32_t>(baselineAge));
            p.UpdateDevelopmentFactor(now);
            EXPECT_EQ(p.GetDevelopmentFactor(), baselineAge == end ? 255 : 127) << baselineAge << " " << age;
        }

    // Anchored before the peak start: his baseline ability at the baseline age, his peak in the window.
    const int32_t d = start - 3;
    SetAbilities(p, 50, 80, static_cast<uint32_t>(d));
    SetAge(p, d, now);
    p.UpdateDevelopmentFactor(now);
    EXPECT_EQ(p.GetAbility(), 50);
    SetAge(p, start, now);
    p.UpdateDevelopmentFactor(now);
    EXPECT_EQ(p.GetAbility(), 80);
    SetAbilities(p, 5, 80, static_cast<uint32_t>(d));
    SetAge(p, d, now);
    p.UpdateDevelopmentFactor(now);
    EXPECT_EQ(p.GetDevelopmentFactor(), 25);
}

namespace
{
class PlayerDaily : public PlayerLifeTest
{
protected:
    void SetUp() override
    {
        PlayerLifeTest::SetUp();
        SetDate(2009, 3, 12); // a Thursday
        club = &AddClub(4, 60, false);
    }
    cPlayer& Squad(uint16_t index, int32_t age)
    {
        cPlayer& p = AddPlayer(index, age, club);
        club->Personnel().AddPerson(p.GetRef());
        p.SetContractEnd(people.now + 3 * kYear);
        return p;
    }
    cClub* club = nullptr;
};
} // namespace

TEST_F(PlayerDaily, ContractClock)
{
    // A computer club renews an expired contract while it has at most 20 players available.
    const bool renews = CountAvailablePlayers(*club) + 1 <= 20;
    struct Case
    {
        bool withClub;
        bool human;
        uint16_t status;
        uint16_t expected;
        bool renewed;
    };
    const Case cases[] = {
        {true, false, 32, static_cast<uint16_t>(renews ? 1 : 1024), renews},
        {false, false, 1, 1024, false},
        {true, true, 1, 1, false},       // the human manager's business
        {true, false, 1024, 1024, false}, // already released
    };
    for (const Case& c : cases)
    {
        club->SetHumanManaged(c.human);
        cPlayer& p = c.withClub ? Squad(30, 25) : AddPlayer(30, 25);
        const uint32_t end = people.now - 1440;
        p.Fields().contractEnd = end;
        p.Fields().squadStatus = c.status;
        p.DailyUpdate(Day());
        EXPECT_EQ(p.GetSquadStatus(), c.expected) << c.withClub << " " << c.status;
        if (c.renewed)
        {
            cDateTime date;
            date.SetMinutes(p.GetContractEnd());
            EXPECT_GT(p.GetContractEnd(), people.now);
            EXPECT_EQ(date.GetMonth(), 6);
            EXPECT_EQ(date.GetHour(), 12);
            EXPECT_EQ(date.GetYear(), 2009 + 3); // a 25-year-old signs for 3 years
        }
        else if (c.expected == 1024 && c.status != 1024)
            EXPECT_EQ(p.GetContractEnd(), 0u);
        else
            EXPECT_EQ(p.GetContractEnd(), end);
    }
    club->SetHumanManaged(false);
}



TEST_F(PlayerDaily, RetirementOnFirstJuly)
{
    struct Case
    {
        int32_t year;
        bool withClub;
        bool human;
        bool leagueActive;
        uint32_t matches;
        uint32_t peak;
        bool background;
        bool retires;
        bool pastRetirementAge = false;
    };
    const Case cases[] = {
        {2009, false, false, false, 0, 30, false, true},
        {2008, false, false, false, 0, 30, false, false},
        {2009, false, false, false, 1, 30, false, false}, // played this season
        {2009, false, false, false, 0, 36, false, false}, // still good enough
        {2009, false, false, false, 0, 30, true, false},  // background players stay
        {2009, true, true, false, 0, 30, false, false},
        {2009, true, false, false, 0, 30, false, true}, // no league definition keeps him
        // At his retirement age, busy and good, where no season's end will retire him: without a club or at a
        // club outside the leagues he retires now; the human manager's players go on 20 June.
        {2009, false, false, false, 1, 60, false, true, true},
        {2009, true, false, false, 1, 60, false, true, true},
        {2009, true, true, false, 1, 60, false, false, true},
        {2009, false, false, false, 1, 60, true, false, true},
        {2008, false, false, false, 1, 60, false, false, true},
    };
    for (const Case& c : cases)
    {
        SetDate(c.year, 7, 1);
        club->SetHumanManaged(c.human);
        cPlayer& p = c.withClub ? Squad(50, 20) : AddPlayer(50, 20);
        SetSeedByte(p, 99);
        SetAge(p, c.pastRetirementAge ? p.GetCareerEndAge() : p.GetPeakAge() + 1, people.now);
        SetAbilities(p, c.peak, c.peak, 0);
        p.Fields().counters |= c.matches << 19;
        p.Fields().squadStatus = 1024; // no contract business today
        if (c.background) p.Fields().flags |= cPlayer::kFlagBackground;
        p.DailyUpdate(Day());
        EXPECT_EQ(p.GetAge() <= 20, c.retires)
            << c.year << " " << c.withClub << " " << c.matches << " " << c.peak << " " << c.pastRetirementAge;
        // Every player's season counters start again.
        EXPECT_EQ(p.Fields().counters & 0x00FFFFFFu, 0u);
    }
    club->SetHumanManaged(false);
}

TEST_F(PlayerDaily, RetirementAtSeasonEnd)
{
    SetDate(2010, 5, 30);
    cPlayer& p = Squad(60, 20);
    SetSeedByte(p, 3);
    SetAge(p, p.GetCareerEndAge(), people.now);
    SetAbilities(p, 70, 70, 0);

    // The human manager's player announces it and stays until the players table renews him.
    club->SetHumanManaged(true);
    p.SeasonEnd();
    EXPECT_EQ(life.Count(327), 1);
    EXPECT_NE(p.GetPlayerFlags() & cPlayer::kFlagRetiring, 0u);
    p.SeasonEnd();
    EXPECT_EQ(life.Count(53), 1);
    EXPECT_GT(p.GetAge(), 30);

    // The retirement news (type 53) draws its wording first; the next draw decides.
    // At a computer club he goes: once in fifty as a computer manager.
    club->SetHumanManaged(false);
    const int32_t managers = Core().managers.GetCount();
    SetRandomSeed(SeedWhere([](const uint32_t* d) { return d[1] % 50 == 0; }));
    p.SeasonEnd();
    EXPECT_EQ(Core().managers.GetCount(), managers + 1);
    EXPECT_LE(p.GetAge(), 20);
    SetAge(p, p.GetCareerEndAge(), people.now);
    SetRandomSeed(SeedWhere([](const uint32_t* d) { return d[1] % 50 != 0; }));
    p.SeasonEnd();
    EXPECT_EQ(Core().managers.GetCount(), managers + 1);
    EXPECT_LE(p.GetAge(), 20);
    EXPECT_EQ(p.GetRecentFormPercent(), 100);
    EXPECT_EQ(p.Fields().recentCount, 0u);
}

TEST_F(PlayerDaily, SimulatedCareerRisesHoldsDeclinesAndRetires)
{
    cPlayer& p = Squad(70, 16);
    SetSeedByte(p, 200);
    p.Fields().positionWord = kStriker;
    SetAbilities(p, 40, 0, 0);
    p.Fields().attributes |= static_cast<uint32_t>(p.EstimatePeakAbility()) << 14;
    const int32_t start = p.GetPeakStartAge();
    const int32_t end = p.GetPeakAge();
    const int32_t retire = p.GetCareerEndAge();
    int32_t previous = 0;
    bool retired = false;
    for (int32_t year = 2009; year < 2040 && !retired; ++year)
    {
        SetDate(year, 5, 31);
        const int32_t age = p.GetAge();
        p.SeasonEnd();
        if (p.GetAge() < age)
        {
            EXPECT_EQ(age, retire);
            retired = true;
            break;
        }
        const int32_t ability = p.GetAbility();
        if (age < start)
        {
            EXPECT_GE(ability, previous) << age;
        }
        if (age >= start && age < end)
        {
            EXPECT_EQ(p.GetDevelopmentFactor(), 255) << age;
        }
        if (age >= end)
        {
            EXPECT_LE(ability, previous) << age;
        }
        EXPECT_GE(p.GetDevelopmentFactor(), 25);
        previous = ability;
    }
    EXPECT_TRUE(retired);
}

TEST_F(PlayerDaily, MonthlyCountdownAndAverages)
{
    // No league definition is loaded: the countdown runs, the averages wait for the definitions.
    cPlayer& p = Squad(80, 25);
    p.Fields().squadStatus = 1;
    p.SetSquadStatus(0x2000);
    ASSERT_EQ(p.GetSquadStatus(), 0x2001);
    p.Fields().flags |= 2u << 3; // two competitive matches this month
    p.Fields().ratingsA = 1300;
    life.newMonth = true;
    for (int month = 0; month < 3; ++month)
    {
        EXPECT_NE(p.GetSquadStatus(), 1);
        p.DailyUpdate(Day());
        EXPECT_EQ(p.Fields().ratingsA & 0x3FFF, 1300u);
    }
    EXPECT_EQ(p.GetSquadStatus(), 1);
}

TEST_F(PlayerDaily, HappinessStaysWithinBounds)
{
    cPlayer& p = Squad(90, 25);
    for (uint32_t start : {1u, 100u})
    {
        p.Fields().counters = (p.Fields().counters & ~(0x7Fu << 24)) | start << 24;
        for (int day = 0; day < 1500; ++day)
        {
            p.DailyUpdate(Day());
            ASSERT_GE(p.GetHappiness(), 1);
            ASSERT_LE(p.GetHappiness(), 100);
        }
    }
}


TEST_F(PlayerDaily, RegeneratingASlotGivesANewYoungPlayer)
{
    cPlayer& p = Squad(5, 33);
    p.SetFirstNameId(11);
    p.SetSurnameId(12);
    p.Fields().knownAsId = 13;
    p.Fields().flags |= cPlayer::kFlagRetiring;
    p.Fields().worthWord |= 1u << 21;
    p.Injury().SetType(3);
    p.Injury().SetTimeRemaining(5000.0f);
    p.Fields().squadStatus = 2;
    SetAbilities(p, 40, 70, 30);
    club->SetSetPieceSlot(0, p.GetRef());

    p.Regenerate();
    const uint32_t offset = people.now - p.GetBirthDate();
    EXPECT_GE(p.GetAge(), 16);
    EXPECT_LE(p.GetAge(), 20);
    EXPECT_NE(p.GetFirstNameId(), 11);
    EXPECT_NE(p.GetSurnameId(), 12);
    EXPECT_EQ(p.Fields().knownAsId, 0);
    EXPECT_EQ(p.GetBaselineAge(), 0);
    EXPECT_EQ(p.GetPlayerFlags() & cPlayer::kFlagRetiring, 0u);
    EXPECT_EQ(p.Fields().worthWord & (1u << 21), 0u);
    EXPECT_FALSE(p.IsInjured());
    EXPECT_EQ(p.GetSquadStatus(), 1);
    // Back in his computer club's squad as a new man, with a new contract and none of the old man's roles.
    EXPECT_TRUE(club->Personnel().GetSquad().Contains(p.GetRef()));
    EXPECT_EQ(p.GetClubRef(), club->GetRef());
    EXPECT_GT(p.GetContractEnd(), static_cast<uint32_t>(people.now));
    EXPECT_EQ(club->GetSetPieceSlot(0), RecordRef());

    // The birth-date offset is the slot's own, whenever it happens.
    SetDate(2015, 8, 2);
    p.Regenerate();
    EXPECT_EQ(people.now - p.GetBirthDate(), offset);

    // Without a club he comes back released.
    cPlayer& q = AddPlayer(6, 30);
    q.Regenerate();
    EXPECT_EQ(q.GetSquadStatus(), 1024);
    EXPECT_FALSE(q.GetClubRef().IsSet());
}

TEST_F(PlayerDaily, PeakEstimate)
{
    cPlayer& p = AddPlayer(10, 20);
    SetSeedByte(p, 12);
    p.Fields().positionWord = kStriker;
    const int32_t start = p.GetPeakStartAge();
    const int32_t end = p.GetPeakAge();
    struct Case
    {
        int32_t age;
        int32_t baseline;
        int32_t expected;
    };
    const Case cases[] = {
        {start, 60, 60},
        {end - 1, 60, 60},
        {16, 40, 80}, // damping 20 at 16: (100 - 40 - 20) more by the peak start
        {end, 60, 60 + 40 / (42 - end)},
        {40, 60, 60 + (100 - 60 - 27) * (40 - end + 1) / (42 - end)},
        {16, 90, 90}, // never below the baseline
        {16, 99, 99},
    };
    for (const Case& c : cases)
    {
        SetAge(p, c.age, people.now);
        SetAbilities(p, static_cast<uint32_t>(c.baseline), 0, 0);
        EXPECT_EQ(p.EstimatePeakAbility(), c.expected) << c.age << " " << c.baseline;
        EXPECT_EQ(p.GetBaselineAge(), c.age);
    }
    // A background player keeps his baseline age.
    p.Fields().flags |= cPlayer::kFlagBackground;
    p.Fields().baselineAge = 3;
    p.EstimatePeakAbility();
    EXPECT_EQ(p.GetBaselineAge(), 3);
}
