/*
 * Checks facility types at three stages: decoding one packed record, parsing the text source, and
 * looking types up in a running test game. The record tests pack a content::FacilityRecord and
 * read the bytes back through cFacilityType::ReadBinRecord, so writer and reader must agree on the
 * layout. The parser tests look for a std::runtime_error on a bad source. The FacilityTypesTest
 * cases ask the cFacility_Sys of the test game, and so depend on the sample content.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "game/clubs/facility_types.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"
#include "support/test_game.h"
#include "tools/content/facilities_writer.h"

namespace
{
// Gives each field a value of its own, apart from the two flags, so a field read from the wrong
// place shows up as another field's number. Text ids such as 0xABCD and 0x8001 have their top bit
// set and would come out negative from a signed 16-bit member.
content::FacilityRecord DistinctRecord()
{
    content::FacilityRecord r;
    r.id = 77;
    r.category = 4;
    r.level = 6;
    r.price = 123456789;
    r.buildDays = 1000;
    r.lifetime = 100;
    r.size = 250000;
    r.weights = {11, 22, 33, 44, 55};
    r.extra = 99;
    r.valueE = 101;
    r.flagF = 1;
    r.valueG = 13;
    r.flagH = 1;
    r.name = 0xABCD;
    r.second = 0x1234;
    r.third = 0xFEDC;
    r.fourth = 0x8001;
    r.fifth = 0x7FFE;
    return r;
}

bool Decode(const content::FacilityRecord& record, cFacilityType& out)
{
    // The reader gets a pointer and a length, so the packed bytes are held in a local that
    // outlives the read.
    const std::vector<uint8_t> bytes = record.Pack();
    cRecordReader reader(bytes.data(), bytes.size());
    return out.ReadBinRecord(reader);
}
} // namespace

// Every field of the record lands in its own member: neighbours that overlapped would show here.
TEST(FacilityTypeRecord, DecodesEveryField)
{
    cFacilityType type;
    ASSERT_TRUE(Decode(DistinctRecord(), type));
    EXPECT_EQ(type.id, 77);
    EXPECT_EQ(type.category, 4);
    EXPECT_EQ(type.level, 6);
    EXPECT_EQ(type.price, 123456789);
    EXPECT_EQ(type.buildDays, 1000);
    EXPECT_EQ(type.lifetime, 100);
    EXPECT_EQ(type.size, 250000);
    // The record's five weights go to slots 1 to 5 and slot 0 stays zero. They are stored as
    // hundredths: 11 in the record becomes 0.11 in slot 1, and the extra value 99 becomes 0.99.
    EXPECT_FLOAT_EQ(type.weights[0], 0.0f);
    const float weights[5] = {0.11f, 0.22f, 0.33f, 0.44f, 0.55f};
    for (int32_t w = 0; w < 5; ++w)
        EXPECT_FLOAT_EQ(type.weights[w + 1], weights[w]) << "weight " << w + 1;
    EXPECT_FLOAT_EQ(type.extraValue, 0.99f);
    EXPECT_EQ(type.valueE, 101);
    EXPECT_EQ(type.flagF, 1);
    EXPECT_EQ(type.valueG, 13);
    EXPECT_EQ(type.flagH, 1);
    EXPECT_EQ(type.name, 0xABCD);
    EXPECT_EQ(type.secondText, 0x1234);
    EXPECT_EQ(type.thirdText, 0xFEDC);
    EXPECT_EQ(type.fourthText, 0x8001);
    EXPECT_EQ(type.fifthText, 0x7FFE);
    // A lifetime of 100 wears 1/730 a day.
    EXPECT_FLOAT_EQ(type.decayRate, 0.001369863f);
}

TEST(FacilityTypeRecord, RefusesWhatHasNoSlotOrNoDecay)
{
    struct Case
    {
        uint32_t id, lifetime;
        bool accepted;
    };
    // Pins both edges of the id range and the lower edge of the lifetime: 88 is the last id
    // accepted and 89 the first refused, while a lifetime of 0 is refused under the valid id 5.
    // The other fields come from DistinctRecord, which decodes, so a refusal stems from the two
    // values set here.
    const Case cases[] = {{1, 1, true}, {88, 127, true}, {89, 100, false}, {127, 100, false}, {5, 0, false}};
    for (const Case& c : cases)
    {
        content::FacilityRecord record = DistinctRecord();
        record.id = c.id;
        record.lifetime = c.lifetime;
        cFacilityType type;
        EXPECT_EQ(Decode(record, type), c.accepted) << "id " << c.id << " lifetime " << c.lifetime;
    }
    // A record cut short is refused, not read past its end.
    const std::vector<uint8_t> bytes = DistinctRecord().Pack();
    cRecordReader shortReader(bytes.data(), bytes.size() - 1);
    cFacilityType type;
    EXPECT_FALSE(type.ReadBinRecord(shortReader));
}

TEST(FacilityWriter, RefusesBadSources)
{
    const std::string language = "[English]\ngrades: a|b|c|d|e|f|g|h\nlevel: L{level}\n"
                                 "training: n | a | s | f | g\nmedical: n | a | s | f | g\n"
                                 "business: n | a | s | f | g\nstadium: n | a | s | f | g\n";
    const std::string good = "type 1: training level=1 price=1 days=1 life=1 size=1 weights=1 1 1 1 1\n";
    // The good line must parse with this language section first; otherwise the throws below could
    // come from the section and not from the type line.
    EXPECT_NO_THROW(content::ParseFacilitiesText(good + language, "t"));
    // Each line has one wrong value: an id above 88, a life of 0, a level above the eight grades,
    // and a category word that is not known.
    const char* bad[] = {
        "type 89: training level=1 price=1 days=1 life=1 size=1 weights=1 1 1 1 1\n",
        "type 1: training level=1 price=1 days=1 life=0 size=1 weights=1 1 1 1 1\n",
        "type 1: training level=9 price=1 days=1 life=1 size=1 weights=1 1 1 1 1\n",
        "type 1: pitch level=1 price=1 days=1 life=1 size=1 weights=1 1 1 1 1\n",
    };
    for (const char* line : bad)
        EXPECT_THROW(content::ParseFacilitiesText(line + language, "t"), std::runtime_error) << line;
    EXPECT_THROW(content::ParseFacilitiesText(good + good + language, "t"), std::runtime_error) << "twice";
    EXPECT_THROW(content::ParseFacilitiesText(good + "[French]\nlevel: N\n", "t"), std::runtime_error)
        << "a language without its texts";
}

class FacilityTypesTest : public TestGameTest
{
protected:
    const cFacility_Sys& Types() const { return Core().facilityTypes; }
};

TEST_F(FacilityTypesTest, SampleContentCoversEveryCategoryAndLevel)
{
    for (int32_t category = 1; category <= 4; ++category)
        for (int32_t level = 1; level <= 8; ++level)
        {
            RecordRefList list;
            EXPECT_GT(Types().ListOfCategory(list, category, level), 0) << category << "/" << level;
        }
    for (const cFacilityType& type : Types())
    {
        EXPECT_GT(type.lifetime, 0);
        EXPECT_STRNE(Types().GetName(type.id), "Unknown") << type.id;
    }
    EXPECT_STREQ(Types().GetName(0), "Unknown");
    // The record reader accepts 88 as an id, yet with no type there the lookup still answers
    // "Unknown".
    EXPECT_STREQ(Types().GetName(88), "Unknown");
    EXPECT_EQ(Types().GetPrice(0), 0);
}

TEST_F(FacilityTypesTest, NearestSizeAndListsFollowTheTypes)
{
    // The stadium type nearest a capacity, the first of equals in id order; a category without types has none.
    const int32_t nearest = Types().FindNearestSize(cFacilityType::kStadium, 15000);
    // The search answers -1 when it finds nothing, so stop before that value is used as an id.
    ASSERT_GT(nearest, 0);
    const int32_t gap = std::abs(Types().GetSize(nearest) - 15000);
    for (const cFacilityType& type : Types())
    {
        if (type.category != cFacilityType::kStadium) continue;
        // No stadium may lie closer than the one found: with a gap of 1000, a type of size 15500
        // would fail here. Equal gaps pass.
        EXPECT_GE(std::abs(type.size - 15000), gap) << type.id;
    }
    EXPECT_EQ(Types().FindNearestSize(7, 100), -1);

    RecordRefList all;
    const int32_t count = Types().ListOfCategory(all, cFacilityType::kTraining, -1);
    // Strictly rising ids rule out a type listed twice as well as a wrong order.
    for (int32_t i = 1; i < count; ++i)
        EXPECT_LT(all.Get(i - 1).index, all.Get(i).index);
}

TEST_F(FacilityTypesTest, PickRandomIsFixedBySeed)
{
    std::set<uint16_t> picks;
    for (uint16_t club = 1; club <= 40; ++club)
    {
        RecordRef first, again;
        Types().PickRandom(first, RecordRef(club, kKindClub), cFacilityType::kMedical, 2);
        Types().PickRandom(again, RecordRef(club, kKindClub), cFacilityType::kMedical, 2);
        ASSERT_EQ(first, again);
        // Checked before the index is used, as the next line follows the pointer from GetType
        // directly.
        ASSERT_EQ(first.kind, kKindFacilityType);
        EXPECT_EQ(Types().GetType(first.index)->category, cFacilityType::kMedical);
        EXPECT_EQ(Types().GetLevel(first.index), 2);
        picks.insert(first.index);
    }
    // Level 2 has two medical types; forty clubs pick both.
    EXPECT_EQ(picks.size(), 2u);
    RecordRef none;
    // Level 9 has no types, so the pick leaves the reference unset.
    Types().PickRandom(none, RecordRef(1, kKindClub), cFacilityType::kMedical, 9);
    EXPECT_FALSE(none.IsSet());
}
