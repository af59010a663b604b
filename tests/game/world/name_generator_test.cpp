// The name generator: pools learnt from the players of each nationality, usable countries, seeded picks.
#include "game/world/name_generator.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/people/players.h"
#include "world_fixture.h"

#include <algorithm>
#include <map>
#include <string>

namespace
{
// Data texts: first names 1..150 ("F1"...), surnames 201..350, and one name of 11 characters at 400.
constexpr uint16_t kFirst = 1;
constexpr uint16_t kSurname = 201;
constexpr uint16_t kLongName = 400;

class NameGenerator : public WorldTablesTest
{
protected:
    void SetUp() override
    {
        WorldTablesTest::SetUp();
        std::map<int, std::string> texts;
        for (int i = 0; i < 150; ++i)
        {
            texts[kFirst + i] = std::string("F") + std::to_string(i);
            texts[kSurname + i] = std::string("S") + std::to_string(i);
        }
        texts[kLongName] = "Abcdefghijk";
        PublishDataTexts(texts);
        WriteRecords<content::CountryRecord>("ASSETS/COUNTRIES.BIN", {Country(29), Country(34), Country(40)});
        ASSERT_EQ(countries.Load(nullptr), 0);
        ASSERT_EQ(players.Init(), 0);
    }

    // Players of a nationality whose names are the next first and surname ids of the texts.
    void AddPlayers(uint16_t country, int firstNames, int surnames, int from = 0)
    {
        for (int i = 0; i < std::max(firstNames, surnames); ++i)
        {
            const int32_t index = players.GetFreeIndex();
            ASSERT_EQ(players.CreateAt(index), index);
            cPlayer& p = *players.Get(index);
            p.SetRef(RecordRef(static_cast<uint16_t>(index), kKindPlayer));
            p.SetCountry(RecordRef(country, kKindCountry));
            // Names past a pool's wanted size repeat its last one.
            p.SetFirstNameId(static_cast<uint16_t>(kFirst + from + std::min(i, firstNames - 1)));
            p.SetSurnameId(static_cast<uint16_t>(kSurname + from + std::min(i, surnames - 1)));
        }
    }

    static RecordRef CountryRef(uint16_t id) { return RecordRef(id, kKindCountry); }

    cPlayers players;
    cNameGenerator names;
};
} // namespace

TEST_F(NameGenerator, CountriesWithMoreThanFiftyNamesOfEachKindAreUsable)
{
    AddPlayers(29, 51, 51);
    AddPlayers(34, 51, 50);
    names.Init(countries, players);
    EXPECT_EQ(names.GetFirstNameCount(29), 51);
    EXPECT_TRUE(names.IsUsableCountry(CountryRef(29)));
    EXPECT_FALSE(names.IsUsableCountry(CountryRef(34)));
    EXPECT_FALSE(names.IsUsableCountry(RecordRef(29, kKindClub)));
    ASSERT_EQ(names.GetUsableCount(), 1);

    // A pick for a country that is not usable comes from the usable one and steps the game sequence.
    SetRandomSeed(777);
    const uint32_t id = names.PickSurname(5, CountryRef(34));
    EXPECT_GE(id, kSurname);
    EXPECT_LT(id, kSurname + 51u);
    EXPECT_NE(GetRandomSeed(), 777u);
    EXPECT_EQ(names.PickCountry(), CountryRef(29));
}

TEST_F(NameGenerator, SameSeedSameNameWithoutTouchingTheGameSequence)
{
    AddPlayers(29, 60, 60);
    names.Init(countries, players);
    SetRandomSeed(4242);
    const uint32_t first = names.PickFirstName(1000, CountryRef(29));
    EXPECT_EQ(names.PickFirstName(1000, CountryRef(29)), first);
    EXPECT_EQ(GetRandomSeed(), 4242u);
    // The pool index is one Park-Miller step of seed + 1.
    EXPECT_EQ(first, kFirst + ParkMillerStep(1001) % 60);
    // A seed of -1 steps from 1, as seed 0 does.
    EXPECT_EQ(names.PickSurname(0xFFFFFFFFu, CountryRef(29)), names.PickSurname(0, CountryRef(29)));
    // The mask comes after: a seed whose low 31 bits are all set steps from 0, the pool's first name.
    EXPECT_EQ(names.PickFirstName(0x7FFFFFFFu, CountryRef(29)), kFirst);
    // Different seeds pick across the pool.
    std::vector<uint32_t> picked;
    for (uint32_t seed = 0; seed < 200; ++seed)
        picked.push_back(names.PickFirstName(seed * 7919, CountryRef(29)));
    std::sort(picked.begin(), picked.end());
    EXPECT_GT(std::unique(picked.begin(), picked.end()) - picked.begin(), 30);
}

TEST_F(NameGenerator, WhatAPoolLearns)
{
    AddPlayers(29, 120, 120);
    // A second player with names already learnt, a long name, a known-as name: none adds anything.
    AddPlayers(34, 1, 1);
    AddPlayers(34, 1, 1);
    const int32_t longNamed = players.GetFreeIndex();
    AddPlayers(34, 1, 1, kLongName - kFirst);
    ASSERT_EQ(players.Get(longNamed)->GetFirstNameId(), kLongName);
    AddPlayers(34, 1, 1, 5);
    players.Get(players.GetHighestIndex())->Fields().knownAsId = 9;
    // Nationals of a country that is not in the countries table and of no country teach nothing.
    AddPlayers(77, 60, 60);
    AddPlayers(0, 60, 60);
    names.Init(countries, players);

    EXPECT_EQ(names.GetFirstNameCount(29), 100); // the pool stops at 100
    EXPECT_EQ(names.GetSurnameCount(29), 100);
    EXPECT_EQ(names.GetFirstNameCount(34), 1);
    EXPECT_EQ(names.GetSurnameCount(34), 1);
    EXPECT_EQ(names.GetFirstNameCount(77), 0);
    EXPECT_EQ(names.GetFirstNameCount(0), 0);
    EXPECT_FALSE(names.IsUsableCountry(CountryRef(0)));

    // Init again starts from empty pools.
    names.Init(countries, players);
    EXPECT_EQ(names.GetFirstNameCount(34), 1);
    names.Release();
    EXPECT_EQ(names.GetFirstNameCount(29), 0);
    EXPECT_EQ(names.GetUsableCount(), 0);
}

TEST_F(NameGenerator, WithoutAUsableCountryPicksKeepTheRequestedOne)
{
    // Small data: no country has enough names. A pick must not divide by the empty usable list.
    AddPlayers(29, 10, 10);
    names.Init(countries, players);
    ASSERT_EQ(names.GetUsableCount(), 0);
    SetRandomSeed(99);
    const uint32_t id = names.PickFirstName(3, CountryRef(29));
    EXPECT_GE(id, kFirst);
    EXPECT_LT(id, kFirst + 10u);
    EXPECT_EQ(names.PickCountry(CountryRef(29)), CountryRef(29));
    EXPECT_FALSE(names.PickCountry().IsSet());
    EXPECT_EQ(GetRandomSeed(), 99u);
    // A country without names answers no name.
    EXPECT_EQ(names.PickSurname(3, CountryRef(40)), 0u);
    EXPECT_EQ(names.PickSurname(3, RecordRef()), 0u);
}

TEST_F(NameGenerator, ANameReadAfreshForACountryNotUsableDrawsNothingFromTheGame)
{
    // Two usable countries with pools of their own (29: ids from 0, 40: from 70) and one that is not.
    AddPlayers(29, 60, 60);
    AddPlayers(40, 60, 60, 70);
    AddPlayers(34, 5, 5);
    names.Init(countries, players);
    ASSERT_EQ(names.GetUsableCount(), 2);
    // 0 for country 29's pool, 1 for 40's, 9 for neither.
    const auto poolOf = [](uint32_t id, uint16_t first)
    { return id >= first && id < first + 130u ? (id % 200u) / 70u : 9u; };
    SetRandomSeed(31337);
    std::vector<bool> seen(2, false);
    for (uint32_t seed = 0; seed < 40; ++seed)
    {
        const uint32_t first = names.PickReadFirstName(seed, CountryRef(34));
        const uint32_t surname = names.PickReadSurname(seed, CountryRef(34));
        EXPECT_EQ(names.PickReadFirstName(seed, CountryRef(34)), first) << seed;
        // First name and surname from one usable country's pools.
        const uint32_t country = poolOf(first, kFirst);
        ASSERT_LT(country, 2u) << first;
        EXPECT_EQ(poolOf(surname, kSurname), country) << seed;
        seen[country] = true;
    }
    EXPECT_EQ(GetRandomSeed(), 31337u);
    EXPECT_TRUE(seen[0] && seen[1]) << "the seed chooses among the usable countries";
    // A usable country's names are those of the drawing picks.
    EXPECT_EQ(names.PickReadSurname(12, CountryRef(40)), names.PickSurname(12, CountryRef(40)));
}
