// New-player generation: the template's ability band, the copied skills, age, nationality and names, the
// same players from the same seed, and a table with nobody to copy.
#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/people/players.h"
#include "game/world/name_generator.h"
#include "game/world/world_fixture.h"

#include <map>
#include <string>
#include <tuple>

namespace
{
constexpr uint16_t kFirst = 1;
constexpr uint16_t kSurname = 201;
// Text ids run from 1 to 80 for first names and from 201 to 280 for surnames. More than 200
// templates would make the two ranges overlap.
constexpr int32_t kTemplates = 80;

// Sets up names, countries, clubs and an empty player table. Templates are not part of the setup:
// a test calls AddTemplates when it wants somebody to copy, and Generate then makes the new player
// in a free slot.
class PlayerGeneration : public WorldTablesTest
{
protected:
    void SetUp() override
    {
        WorldTablesTest::SetUp();
        InitCalendar();
        std::map<int, std::string> texts;
        for (int i = 0; i < kTemplates; ++i)
        {
            texts[kFirst + i] = "F" + std::to_string(i);
            texts[kSurname + i] = "S" + std::to_string(i);
        }
        PublishDataTexts(texts);
        // Each file is written before the table that reads it is loaded.
        WriteRecords<content::CountryRecord>("ASSETS/COUNTRIES.BIN", {Country(29), Country(34)});
        ASSERT_EQ(countries.Load(nullptr), 0);
        WriteRecords<content::ClubRecord>("ASSETS/CLUBS.BIN", {Club(3, 29), Club(4, 34)});
        ASSERT_EQ(clubs.Init(), 0);
        ASSERT_EQ(clubs.LoadBin(".\\ASSETS"), 0);
        clubs.Get(3)->SetRatingByte(50);
        ASSERT_EQ(players.Init(), 0);
    }

    void TearDown() override
    {
        players.Clear();
        names.Release();
        WorldTablesTest::TearDown();
    }

    // Template players of country 29 with abilities 20..99 and distinct names, and the names learnt.
    void AddTemplates()
    {
        // Slot i holds ability 19 + i, so slot 1 has 20 and slot 80 has 99. Slot 0 is not used.
        for (int32_t i = 1; i <= kTemplates; ++i)
        {
            cPlayer& p = Template(i, 19 + i);
            p.SetFirstNameId(static_cast<uint16_t>(kFirst + i - 1));
            p.SetSurnameId(static_cast<uint16_t>(kSurname + i - 1));
        }
        // Must follow the loop: the generator learns names from the players in the table at this
        // moment, and country 29 becomes usable through them.
        names.Init(countries, players);
        ASSERT_TRUE(names.IsUsableCountry(RecordRef(29, kKindCountry)));
    }

    cPlayer& Template(int32_t index, int32_t ability, PlayerPosition position = 11)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a reference.
        EXPECT_EQ(players.CreateAt(index), index);
        cPlayer& p = *players.Get(index);
        p.SetRef(RecordRef(static_cast<uint16_t>(index), kKindPlayer));
        p.SetCountry(RecordRef(29, kKindCountry));
        p.SetBaselineAbility(ability);
        p.SetPeakAbility(ability);
        p.Fields().positionWord = position;
        // Skills lie between 20 and 79 and shift by one from slot to slot: skill 1 is 22 in slot 1
        // and 23 in slot 2, and wraps to 20 in slot 59.
        for (int32_t k = 1; k <= cPlayer::kSkillCount; ++k)
            p.SetStoredSkill(k, 20 + (index + k) % 60);
        return p;
    }

    // Takes the parameters by value, so setting the template table does not touch the caller's
    // copy. The new player already occupies a slot of that table when GenerateNew searches it.
    cPlayer& Generate(cPlayer::GenerationParams params)
    {
        const int32_t index = players.GetFreeIndex();
        EXPECT_EQ(players.CreateAt(index), index);
        cPlayer& p = *players.Get(index);
        params.templates = &players;
        EXPECT_EQ(p.GenerateNew(params), 1);
        return p;
    }

    // Club 0 stands for no club and gives an unset reference.
    static cPlayer::GenerationParams Params(uint16_t club = 0, int32_t low = 0, int32_t high = 0)
    {
        cPlayer::GenerationParams params;
        params.club = club ? RecordRef(club, kKindClub) : RecordRef();
        params.maxAge = 35;
        params.abilityLow = low;
        params.abilityHigh = high;
        return params;
    }

    static cDateTime Born(const cPlayer& p)
    {
        cDateTime date;
        date.SetMinutes(p.GetBirthDate());
        return date;
    }

    cPlayers& players = core.players;
    cNameGenerator names;
};
} // namespace




TEST_F(PlayerGeneration, SameSeedSamePlayer)
{
    AddTemplates();
    auto make = [&]
    {
        // Slot 200 lies beyond the templates. The second call finds the first call's player there
        // and removes him before the seeds are set, so both calls start alike.
        if (players.Get(200)) players.DeleteAt(200);
        // The new slot's reset draws from the game sequence too.
        SetRandomSeed(123456);
        // Generation has a random state of its own beside the game sequence; both must be reset
        // for the runs to match.
        cPlayer::SetPlayerRandomState(98765);
        EXPECT_EQ(players.CreateAt(200), 200);
        cPlayer& p = *players.Get(200);
        cPlayer::GenerationParams params = Params(3);
        params.templates = &players;
        p.GenerateNew(params);
        // The tuple holds copies, which outlive the slot when the next call deletes it.
        return std::make_tuple(p.Fields(), p.GetBirthDate(), p.GetFirstNameId(), p.GetSurnameId(),
                               p.GetCountryRef());
    };
    const auto first = make();
    EXPECT_EQ(make(), first);
}

TEST_F(PlayerGeneration, ATableWithNobodyToCopyStillGivesAPlayer)
{
    // Only the player being made is in the table: the template search has nothing to find.
    const cPlayer& alone = Generate(Params());
    EXPECT_EQ(alone.GetBaselineAbility(), 38); // the band's floor
    EXPECT_GE(alone.GetPosition(), 1);
    EXPECT_LE(alone.GetPosition(), 18);
    // With no template to copy, the skills are expected in the range 10 to 19.
    for (int32_t k = 1; k <= cPlayer::kSkillCount; ++k)
    {
        EXPECT_GE(alone.GetStoredSkill(k), 10);
        EXPECT_LE(alone.GetStoredSkill(k), 19);
    }

    // This player is in no table and his parameters name no template table, yet generation still
    // succeeds. With club 3 the expected ability is 30 instead of 38.
    cPlayer outside;
    EXPECT_EQ(outside.GenerateNew(Params(3)), 1);
    EXPECT_EQ(outside.GetBaselineAbility(), 30);
}
