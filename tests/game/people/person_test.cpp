#include "game/people/person.h"

#include <gtest/gtest.h>

#include "support/save_job.h"

#include <map>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/world/game_random.h"
#include "game/world/save_stream.h"
#include "support/game_text_tables.h"

namespace
{

// A person whose staff status and expected wage the test chooses.
struct Person : cPerson
{
    int32_t staff = 1;
    int32_t expected = 70000;
    std::vector<RecordRef> toldRemoved;

    int32_t IsStaff() const override { return staff; }
    int32_t GetExpectedWage() const override { return expected; }
    int32_t OnPersonRemoved(const RecordRef& person) override
    {
        toldRemoved.push_back(person);
        return 1;
    }
};

// Outside a game: the person's own rules, with nothing asked of a game around it.
using PersonTest = GameTextTablesTest;

const RecordRef kClubA(5, kKindClub);
} // namespace

// --- Contract offers
// ------------------------------------------------------------------------------------------------

TEST_F(PersonTest, ContractOfferAnswers)
{
    // Expected wage 70,000: the score is the offer in thousands.
    struct Case
    {
        int32_t expected;
        uint32_t wage;
        int32_t years;
        RecordRef club;
        int32_t roundsBefore;
        int32_t answer;
        int32_t roundsAfter;
    } cases[] = {
        {70000, 70000, 2, kClubA, 0, 1, 0},  // 70 + 30: exactly 100 accepts, no round counted
        {70000, 100000, 7, kClubA, 1, 1, 1}, // 100 + 0
        {70000, 99000, 7, kClubA, 0, 3, 1},  // 99 with no bonus: nearly
        {70000, 79000, 4, kClubA, 0, 3, 1},  // 79 + 20, bonus below 30: nearly
        {70000, 69000, 4, kClubA, 0, 2, 1},  // 69 + 20: score below 70
        {70000, 60000, 2, kClubA, 0, 2, 1},  // 60 + 30
        {70000, 40000, 2, kClubA, 0, 4, 1},  // 70 is below 75
        {70000, 10000, 1, kClubA, 0, 4, 1},  // one year: 10 - 20 = -10
        {70000, 99000, 7, kClubA, 2, 4, 3},  // the third failure refuses whatever the total
        {70000, 99000, 7, kClubA, 7, 3, 0},  // rounds count modulo 8
        {70000, 99000, 9, kClubA, 0, 3, 1},  // no bonus beyond 8 years
        {70000, 100000, 0, kClubA, 0, 1, 0}, // nor below 1
        {70000, 0, 2, kClubA, 0, 2, 1},      // no wage
        {70000, 90000, 2, RecordRef(9, kKindCountry), 0, 2, 1}, // not a club
        {69, 1, 1, kClubA, 0, 1, 0}, // an expectation below 70 is met by any paid offer
        {0, 5, 3, kClubA, 2, 1, 2},
    };
    for (const Case& c : cases)
    {
        Person p;
        p.SetRef(RecordRef(3, kKindCoach));
        p.expected = c.expected;
        p.SetNegotiationRounds(c.roundsBefore);
        EXPECT_EQ(p.EvaluateContractOffer(c.wage, c.years, c.club, 0), c.answer)
            << c.expected << " " << c.wage << " " << c.years;
        EXPECT_EQ(p.GetNegotiationRounds(), c.roundsAfter) << c.expected << " " << c.wage << " " << c.years;
    }
}





// --- Retirement
// -----------------------------------------------------------------------------------------------------

TEST_F(PersonTest, RetirementAgeIsFixedForAPersonAtAClub)
{
    Person coach;
    coach.SetRef(RecordRef(12, kKindCoach));
    coach.SetClubRef(kClubA);
    const int32_t age = coach.GetRetirementAge();
    EXPECT_EQ(coach.GetRetirementAge(), age);
    for (uint16_t index = 1; index < 200; ++index)
    {
        coach.SetRef(RecordRef(index, kKindCoach));
        EXPECT_GE(coach.GetRetirementAge(), 60);
        EXPECT_LE(coach.GetRetirementAge(), 70);
    }
}



// --- Identity and club
// ----------------------------------------------------------------------------------------------

TEST_F(PersonTest, ActiveNeedsAReference)
{
    Person p;
    p.SetActive(1);
    EXPECT_EQ(p.IsActive(), 0);
    p.SetRef(RecordRef(0, kKindScout));
    EXPECT_EQ(p.IsActive(), 0);
    p.SetRef(RecordRef(3, 0));
    EXPECT_EQ(p.IsActive(), 0);
    p.SetRef(RecordRef(3, kKindScout));
    EXPECT_EQ(p.IsActive(), 1);
    p.SetActive(0);
    EXPECT_EQ(p.IsActive(), 0);
}

TEST_F(PersonTest, NamesFromTheDataTexts)
{
    PublishDataTexts({{1, "Ada"}, {2, "Lovell"}, {3, ""}});
    Person p;
    p.SetFirstNameId(1);
    p.SetSurnameId(2);
    EXPECT_EQ(p.FormatShortName(), "A Lovell");
    EXPECT_EQ(p.FormatFullName(), "A Lovell");
    p.SetFirstNameId(3); // an empty first name ends the text at once
    EXPECT_EQ(p.FormatShortName(), "");
}


TEST_F(PersonTest, RatingTextsAndBands)
{
    PublishInterfaceTexts({{138, "world class"}, {143, "poor"}, {222, "n/a"}});
    const std::pair<int32_t, int32_t> texts[] = {{-1, 222}, {0, 143},  {30, 143},  {31, 142},
                                                 {45, 142}, {46, 141}, {75, 140},  {76, 139},
                                                 {90, 139}, {91, 138}, {100, 138}, {101, 222}};
    for (const auto& [percent, text] : texts)
        EXPECT_EQ(RatingPercentToTextId(percent), text) << percent;
    EXPECT_STREQ(RatingPercentToText(95), "world class");

    // Bands of persons whose rating percent is 45 and 46.
    Person p;
    std::map<int32_t, int32_t> bandOfPercent;
    for (uint32_t rating = 0; rating <= 1000000; rating += 500)
    {
        p.SetRating(rating);
        bandOfPercent[p.GetRatingPercent()] = p.GetRatingBand();
    }
    EXPECT_EQ(bandOfPercent.at(0), 1);
    EXPECT_EQ(bandOfPercent.at(30), 1);
    EXPECT_EQ(bandOfPercent.at(31), 2);
    EXPECT_EQ(bandOfPercent.at(45), 2);
    EXPECT_EQ(bandOfPercent.at(46), 3);
    EXPECT_EQ(bandOfPercent.at(90), 5);
    EXPECT_EQ(bandOfPercent.at(91), 6);
    p.SetRating(0);
    EXPECT_STREQ(p.GetRatingText(), "poor");
}


// --- Save record
// ----------------------------------------------------------------------------------------------------

namespace
{
} // namespace

TEST_F(PersonTest, WrongCheckValueFailsTheLoad)
{
    uint8_t record[48] = {};
    record[0] = 9;
    record[2] = kKindScout;
    record[20] = 0xD3; // 1235
    record[21] = 0x04;
    record[28] = 1;
    cSaveStream stream; // no skills follow: the stream is not read
    Person p;
    EXPECT_EQ(p.ReadRecord(stream, record, sizeof record), 18);
    EXPECT_EQ(p.GetRef(), RecordRef(9, kKindScout)); // applied all the same
    record[20] = 0xD2;
    EXPECT_EQ(p.ReadRecord(stream, record, sizeof record), 0);
    EXPECT_EQ(p.ReadRecord(stream, record, 47), 18); // cut short
    EXPECT_EQ(p.ReadRecord(stream, nullptr, 48), 18);
}

// --- Face pictures
// --------------------------------------------------------------------------------------------------

