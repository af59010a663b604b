// A player made from his "PLAYERS.BIN" record, on records packed by the content compiler's writer.
#include "game/people/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"
#include "tools/content/players_writer.h"
#include "tools/content/record_file_writer.h"

namespace
{
constexpr uint16_t kClub = 7;

// A club player with every field set to a value of its own.
content::PlayerRecord FullRecord()
{
    // FillFromDatabase refuses id 0, so a test that wants a filled player keeps 1234 and changes
    // just the fields it studies.
    content::PlayerRecord r;
    r.id = 1234;
    r.databaseFlag = true;
    r.birthMinutes = 190 * cPerson::kMinutesPerYear + 777;
    r.firstName = 0xBEEF;
    r.surname = 0x1357;
    r.knownAs = 0x2468;
    r.club = kClub;
    r.country = 34;
    r.position = 14;
    r.ability = 50;
    r.squadNumber = 23;
    // Skill s gets 40 + s, so no two are equal and none is below 10, the level under which loading
    // rolls a new value.
    for (int s = 0; s < content::PlayerRecord::kSkillCount; ++s)
        r.skills[static_cast<size_t>(s)] = static_cast<uint8_t>(40 + s);
    return r;
}

// What the reference's rescale to the peak makes of a value stored before it (nothing while the peak is not
// estimated or equals the baseline).
int32_t Rescaled(const cPlayer& p, int32_t value)
{
    // A peak of 0 means it is not estimated yet. With baseline 30 and peak 60 the factor is 2: a
    // stored 10 becomes 20, and 60 would be 120 but is held at 99. The cast drops the fraction, so
    // a factor of 1.5 turns 15 into 22. The baseline must not be 0 once a peak is set, because it
    // is the divisor.
    const int32_t peak = p.GetPeakAbility(), baseline = p.GetBaselineAbility();
    if (peak == 0 || peak == baseline) return value;
    const float c = static_cast<float>(peak) / static_cast<float>(baseline);
    return std::clamp(static_cast<int32_t>(static_cast<float>(value) * c), 1, 99);
}
} // namespace

// Gives each test a fresh core with the calendar, a clock set to 22 June 2008 and three countries.
// Tests change a copy of FullRecord, pass it through Fill, which packs it to bytes and loads it,
// and then read the player back.
class PlayerDatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitCalendar(), 1);
        core.clock.SetTime(cDateTime(2008, 6, 22).GetMinutes());
        ASSERT_EQ(countries.Init("Countries", cCountries::kCapacity), 0);
        // Each country sits in the slot of its own id. 34 is the one FullRecord names, and the
        // three together are the full set a drawn country may come from.
        for (uint32_t id : {9u, 34u, 73u})
        {
            content::CountryRecord c;
            c.id = id;
            const std::vector<uint8_t> bytes = c.Pack();
            cRecordReader reader(bytes.data(), bytes.size());
            ASSERT_EQ(countries.CreateAt(static_cast<int32_t>(id)), static_cast<int32_t>(id));
            ASSERT_EQ(countries.Get(static_cast<int32_t>(id))->ReadBinRecord(reader), 1);
        }
        // Loading draws random numbers, so every test starts from the same point of the sequence,
        // whatever ran before it.
        SetRandomSeed(kDefaultRandomSeed);
    }

    // Returns 1 when the player was filled and 0 when the record was refused. The packed bytes
    // last only for this call.
    static int32_t Fill(cPlayer& p, const content::PlayerRecord& r)
    {
        const std::vector<uint8_t> bytes = r.Pack();
        return p.FillFromDatabase(bytes.data(), bytes.size());
    }

    // A bare game core: its countries are the ones a country of 0 is drawn from; it has no clubs.
    cGameCore core;
    // Bound to a member of core, so it must stay declared after core: members are initialised in
    // the order of declaration.
    cCountries& countries = core.countries;
};


TEST_F(PlayerDatabaseTest, NoRecordOrNoIdFillsNothing)
{
    // Three refusals go to the same player: id 0, no data with a plausible size, and a valid
    // record one byte short. The checks after them show that none left a partial fill behind.
    content::PlayerRecord r = FullRecord();
    r.id = 0;
    const std::vector<uint8_t> noId = r.Pack();
    const std::vector<uint8_t> full = FullRecord().Pack();
    cPlayer p;
    EXPECT_EQ(p.FillFromDatabase(noId.data(), noId.size()), 0);
    EXPECT_EQ(p.FillFromDatabase(nullptr, full.size()), 0);
    EXPECT_EQ(p.FillFromDatabase(full.data(), full.size() - 1), 0);
    EXPECT_FALSE(p.GetRef().IsSet());
    EXPECT_EQ(p.GetFirstNameId(), 0);
    EXPECT_FALSE(p.GetClubRef().IsSet());
    EXPECT_EQ(p.GetBaselineAbility(), 0);

    // The id can be read straight from the packed record, with no player filled.
    cRecordReader reader(full.data(), full.size());
    EXPECT_EQ(cPlayer::DatabaseIdOf(reader), 1234u);
}

TEST_F(PlayerDatabaseTest, SquadNumbersAndPositionsAreMadeValid)
{
    struct Case
    {
        uint32_t number, position;
        int expectedNumber, expectedPosition;
    };
    // Numbers above 99 become 87; codes that are no position make a goalkeeper; 9 and 10 are stored as the
    // advanced wide defenders.
    for (const Case& c : {Case{120, 9, 87, 2}, Case{100, 10, 87, 4}, Case{99, 0, 99, 5}, Case{0, 31, 0, 5},
                          Case{1, 18, 1, 18}})
    {
        content::PlayerRecord r = FullRecord();
        r.squadNumber = c.number;
        r.position = c.position;
        cPlayer p;
        ASSERT_EQ(Fill(p, r), 1);
        EXPECT_EQ(p.Fields().squadNumber, c.expectedNumber) << c.number;
        EXPECT_EQ(p.GetPosition(), c.expectedPosition) << c.position;
    }
}

TEST_F(PlayerDatabaseTest, ALowAbilityIsRaisedButTheTraitsSeeTheRecordsValue)
{
    content::PlayerRecord r = FullRecord();
    r.ability = 12;
    cPlayer p;
    ASSERT_EQ(Fill(p, r), 1);
    EXPECT_EQ(p.GetBaselineAbility(), 30);

    // The same seed loading uses: the kind in the top byte and the record id below it. Both
    // comparison players share it and the reference, so the ability passed in is their one
    // difference.
    const uint32_t seed = static_cast<uint32_t>(kKindPlayer) << 24 | r.id;
    cPlayer twelve, thirty;
    twelve.SetRef(p.GetRef());
    thirty.SetRef(p.GetRef());
    cCharacter::GenerateTraits(seed, &twelve, 12);
    cCharacter::GenerateTraits(seed, &thirty, 30);
    EXPECT_EQ(p.GetRating(), twelve.GetRating());
    EXPECT_EQ(p.GetTraitWord(), twelve.GetTraitWord());
    // Without this difference the checks above would also pass if the raised value of 30 had been
    // used.
    EXPECT_NE(p.GetRating(), thirty.GetRating());
}

TEST_F(PlayerDatabaseTest, EmptyAndWeakSkillsAreRolledUpToTenAtLeast)
{
    content::PlayerRecord r = FullRecord();
    r.ability = 12;
    r.skills.fill(0);
    // The array counts from 0 and GetStoredSkill from 1, so these two entries are skills 4 and 5.
    r.skills[3] = 9;  // weak: rolled again
    r.skills[4] = 10; // strong enough: kept
    for (uint32_t seed : {1u, kDefaultRandomSeed, 987654321u})
    {
        SetRandomSeed(seed);
        cPlayer p;
        ASSERT_EQ(Fill(p, r), 1);
        for (int32_t s = 1; s <= cPlayer::kSkillCount; ++s)
        {
            // A new roll lies in 10 to 19 and is rescaled afterwards, so the limits go through the
            // same rescale. It never reverses the order of two values, which keeps both limits
            // valid after rounding.
            EXPECT_GE(p.GetStoredSkill(s), Rescaled(p, 10)) << "skill " << s << " seed " << seed;
            EXPECT_LE(p.GetStoredSkill(s), Rescaled(p, 19)) << "skill " << s << " seed " << seed;
        }
        EXPECT_EQ(p.GetStoredSkill(5), Rescaled(p, 10));
    }
}

TEST_F(PlayerDatabaseTest, ACountryOfZeroIsDrawnFromTheCountries)
{
    content::PlayerRecord r = FullRecord();
    r.country = 0;
    std::map<uint16_t, int> drawn;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        // Replaces the fixture's seed, so the 40 loads start from 40 different points, 7919 to
        // 316760.
        SetRandomSeed(seed * 7919);
        cPlayer p;
        ASSERT_EQ(Fill(p, r), 1);
        EXPECT_EQ(p.GetCountryRef().kind, kKindCountry);
        ++drawn[p.GetCountryRef().index];
    }
    for (const auto& [id, times] : drawn)
        EXPECT_TRUE(id == 9 || id == 34 || id == 73) << id;
    // A draw that always gave the same country would pass the loop above; this check rules it out.
    EXPECT_GE(drawn.size(), 2u);
}

