#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Countries 29 and 34; city 5 of country 29; stadium 7 at city 5 and nameless stadium 8; club 3 of country
// 29 at stadium 7 (which it owns), and club 6, made but never filled from a record (so not active).
class Resolvers : public WorldTablesTest
{
protected:
    void SetUp() override
    {
        WorldTablesTest::SetUp();
        PublishDataTexts(
            {{1, "Harland"}, {2, "Valmorie"}, {3, "Kestwick"}, {4, "Kestwick Park"}, {5, "Kestwick Rovers"}});
        PublishInterfaceTexts({{208, "Press"},
                               {228, "Board"},
                               {226, "Player"},
                               {245, "Kind five"},
                               {196, "Stadium"},
                               {442, "Club"},
                               {222, "Item"}});
        WriteRecords<content::CountryRecord>("ASSETS/COUNTRIES.BIN", {Country(29, 1), Country(34, 2)});
        WriteRecords<content::CityRecord>("ASSETS/CITIES.BIN", {City(5, 3, 29)});
        WriteRecords<content::StadiumRecord>("ASSETS/STADIUMS.BIN", {Stadium(7, 5, 4), Stadium(8, 5, 0)});
        content::ClubRecord rovers = Club(3, 29, 7, 5);
        rovers.city = 5;
        WriteRecords<content::ClubRecord>("ASSETS/HARLAND/CLUBS.BIN", {rovers});
        ASSERT_EQ(countries.Load(nullptr), 0);
        ASSERT_EQ(cities.LoadBin(nullptr), 0);
        ASSERT_EQ(stadiums.LoadBin(nullptr), 0);
        ASSERT_EQ(clubs.Init(), 0);
        ASSERT_EQ(clubs.LoadBin(".\\ASSETS\\HARLAND"), 0);
        ASSERT_EQ(clubs.CreateAt(6), 6);
    }

    static std::string Name(const RecordRef& ref)
    {
        char buffer[64] = "untouched";
        ref.GetName(buffer, sizeof buffer);
        return buffer;
    }
};

uint16_t IndexOf(const cCountry* c)
{
    return c ? c->GetId() : 0;
}
uint16_t IndexOf(const cCity* c)
{
    return c ? c->GetId() : 0;
}
uint16_t IndexOf(const cStadium* s)
{
    return s ? s->GetRef().index : 0;
}
} // namespace

TEST_F(Resolvers, EveryKindRuleFindsClubCountryCityStadiumAndName)
{
    struct Case
    {
        RecordRef ref;
        uint16_t club, country, city, stadium; // 0: none
        const char* name;
    };
    const Case cases[] = {
        {{3, kKindClub}, 3, 29, 5, 7, "Kestwick Rovers"},
        {{3, kKindClubBoard}, 3, 29, 5, 7, "Board"},       // the club with the board's index
        {{7, kKindStadium}, 3, 29, 5, 7, "Kestwick Park"}, // the owning club's country and city
        {{8, kKindStadium}, 0, 0, 0, 8, "Stadium"},        // no owner, and no name of its own
        {{5, kKindCity}, 0, 29, 5, 0, "Kestwick"},         // a city's own country
        {{29, kKindCountry}, 0, 29, 0, 0, "Harland"},
        {{34, kKindCountry}, 0, 34, 0, 0, "Valmorie"},
        {{17, kKindPressCharacter}, 0, 29, 0, 0, "Press"}, // the press is always of country 29
        {{6, kKindClub}, 6, 0, 0, 0, "Club"},              // an inactive club shows no name
        {{99, kKindClub}, 0, 0, 0, 0, "Club"},             // beyond the table: nothing of another table
        {{0, kKindClub}, 0, 0, 0, 0, "Club"},
        {{3, kKindNone}, 0, 0, 0, 0, " "},
        {{0, kKindNone}, 0, 0, 0, 0, " "},
        {{3, kKindPlayer}, 0, 0, 0, 0, "Player"}, // no person tables yet
        {{5, 5}, 0, 0, 0, 0, "Kind five"},        // flagged as a person, held by no table
        {{30, kKindCountry}, 0, 0, 0, 0, "#252"}, // no such country
        {{1, kKindLeague}, 0, 0, 0, 0, "#254"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "{" << c.ref.index << ", " << c.ref.kind << "}");
        EXPECT_EQ(c.ref.ClubOf(), c.club ? clubs.Get(c.club) : nullptr);
        EXPECT_EQ(IndexOf(c.ref.CountryOf()), c.country);
        EXPECT_EQ(IndexOf(c.ref.CityOf()), c.city);
        EXPECT_EQ(IndexOf(c.ref.StadiumOf()), c.stadium);
        EXPECT_EQ(Name(c.ref), c.name);
    }

    // The club's own reference: a club reference is its own, even when it names no club.
    EXPECT_EQ(RecordRef(7, kKindStadium).ClubRefOf(), RecordRef(3, kKindClub));
    EXPECT_EQ(RecordRef(3, kKindClubBoard).ClubRefOf(), RecordRef(3, kKindClub));
    EXPECT_EQ(RecordRef(99, kKindClub).ClubRefOf(), RecordRef(99, kKindClub));
    EXPECT_EQ(RecordRef(5, kKindCity).ClubRefOf(), RecordRef());
}

TEST_F(Resolvers, SimpleResolversAcceptOnlyTheirKind)
{
    const RecordRef club(3, kKindClub), country(29, kKindCountry), city(5, kKindCity),
        stadium(7, kKindStadium);
    EXPECT_EQ(club.GetClub(), clubs.Get(3));
    EXPECT_EQ(country.GetCountry(), countries.Get(29));
    EXPECT_EQ(city.GetCity(), cities.Get(5));
    EXPECT_EQ(stadium.GetStadium(), stadiums.Get(7));
    // The same indexes under another kind name nothing.
    EXPECT_EQ(RecordRef(3, kKindClubBoard).GetClub(), nullptr);
    EXPECT_EQ(RecordRef(29, kKindCity).GetCountry(), nullptr);
    EXPECT_EQ(RecordRef(5, kKindCountry).GetCity(), nullptr);
    EXPECT_EQ(RecordRef(7, kKindClub).GetStadium(), nullptr);
    // A club the game's table no longer holds names nothing.
    clubs.Clear();
    EXPECT_EQ(club.GetClub(), nullptr);
    EXPECT_EQ(stadium.ClubOf(), nullptr);
    EXPECT_EQ(Name(club), "Club");
}

TEST_F(Resolvers, NamesFitTheBuffer)
{
    char small[5] = "xxxx";
    RecordRef(3, kKindClub).GetName(small, sizeof small);
    EXPECT_STREQ(small, "Kest");
    RecordRef(3, kKindClub).GetName(nullptr, 10); // nothing to write into
    char none[1] = {'x'};
    RecordRef(3, kKindClub).GetName(none, 0);
    EXPECT_EQ(none[0], 'x');
}
