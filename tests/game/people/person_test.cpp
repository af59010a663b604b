#include "game/people/person.h"
#include "support/map_person_world.h"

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
constexpr uint32_t kYear = cPerson::kMinutesPerYear;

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

// Records what the person asks of the game around it.
struct World : MapPersonWorld
{
    World() : MapPersonWorld(100 * kYear) {}
    int32_t year = 2009;
    RecordRef currentClub;
    // Contracts by (person word, club word).
    std::map<std::pair<uint32_t, uint32_t>, PersonContract> contracts;
    RecordRef userStaff[3];
    std::vector<std::string> events;
    std::vector<std::pair<RecordRef, StaffContractTerms>> takenTerms;
    uint16_t nextCountry = 40;

    int32_t GetGameYear() const override { return year; }
    uint32_t GetGameSeed() const override { return 777; }
    RecordRef GetCurrentClubRef() const override { return currentClub; }
    bool FindContract(const RecordRef& person, const RecordRef& club, PersonContract& out) const override
    {
        const auto found = contracts.find({person.ToWord(), club.ToWord()});
        if (found == contracts.end()) return false;
        out = found->second;
        return true;
    }
    void UserTakesStaffTerms(const RecordRef& user, const StaffContractTerms& terms) override
    {
        takenTerms.emplace_back(user, terms);
    }
    void GetUserStaff(RecordRef (&staff)[3]) const override
    {
        for (int i = 0; i < 3; ++i)
            staff[i] = userStaff[i];
    }
    void RemoveFromShortlist(const RecordRef&) override { events.push_back("shortlist"); }
    void RemoveAllContractsOf(const RecordRef&) override { events.push_back("contracts"); }
    cMessage* PostMessage(int32_t type, const RecordRef&) override
    {
        events.push_back("post " + std::to_string(type));
        return nullptr;
    }
    void DeleteMessagesAbout(const RecordRef&) override { events.push_back("messages about"); }
    void DeleteMessagesForSubject(const RecordRef&) override { events.push_back("messages for"); }
    bool PlayerExists(const RecordRef&) const override { return true; }
    void ResetSeasonStatsForNewClub(const RecordRef&, const RecordRef& from, const RecordRef& to) override
    {
        events.push_back("stats " + std::to_string(from.index) + ">" + std::to_string(to.index));
    }
    void DropProgressorItems(const RecordRef&) override { events.push_back("progressor"); }
    RecordRef PickCountry() override { return RecordRef(nextCountry, kKindCountry); }
    uint16_t PickFirstName(uint32_t seed, const RecordRef&) override
    {
        return static_cast<uint16_t>(seed % 1000);
    }
    uint16_t PickSurname(uint32_t seed, const RecordRef&) override
    {
        return static_cast<uint16_t>(seed % 997);
    }
};

std::vector<std::string>* s_hookEvents = nullptr;
void RecordRemoval(const RecordRef& person)
{
    if (s_hookEvents) s_hookEvents->push_back("hook " + std::to_string(person.index));
}

class PersonTest : public GameTextTablesTest
{
protected:
    void SetUp() override
    {
        GameTextTablesTest::SetUp();
        SetPersonWorld(&world);
    }
    void TearDown() override
    {
        SetPersonWorld(nullptr);
        g_PersonRemovedHook = nullptr;
        s_hookEvents = nullptr;
        GameTextTablesTest::TearDown();
    }

    World world;
};

const RecordRef kClubA(5, kKindClub);
const RecordRef kClubB(9, kKindClub);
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

TEST_F(PersonTest, ContractOfferFromOthersAndAgainstTheCurrentWage)
{
    Person player;
    player.staff = 0;
    player.SetRef(RecordRef(3, kKindPlayer));
    EXPECT_EQ(player.EvaluateContractOffer(1, 1, RecordRef(), 0), 1);
    EXPECT_EQ(player.GetNegotiationRounds(), 0);

    // Three failed offers in a row: nearly, nearly, refused.
    Person coach;
    coach.SetRef(RecordRef(4, kKindCoach));
    EXPECT_EQ(coach.EvaluateContractOffer(99000, 7, kClubA, 0), 3);
    EXPECT_EQ(coach.EvaluateContractOffer(99000, 7, kClubA, 0), 3);
    EXPECT_EQ(coach.EvaluateContractOffer(99000, 7, kClubA, 0), 4);

    // A higher wage of his contract with the human manager's club is what he measures against.
    world.currentClub = kClubB;
    world.contracts[{coach.GetRef().ToWord(), kClubB.ToWord()}] = {0, 5 * kYear, 140000, 3};
    coach.SetNegotiationRounds(0);
    EXPECT_EQ(coach.EvaluateContractOffer(140000, 2, kClubA, 0), 1);
    EXPECT_EQ(coach.EvaluateContractOffer(100000, 2, kClubA, 0), 2);         // 50 + 30
    world.contracts[{coach.GetRef().ToWord(), kClubB.ToWord()}].wage = 1000; // lower: his own expectation
    EXPECT_EQ(coach.EvaluateContractOffer(70000, 2, kClubA, 0), 1);
}

TEST_F(PersonTest, WageDemandRaisesUntilAcceptedAndKeepsTheRounds)
{
    Person coach;
    coach.SetRef(RecordRef(4, kKindCoach));
    coach.expected = 56000; // unit 800: accepted over two years from 56,000
    EXPECT_EQ(coach.GetWageDemand(RecordRef(2, kKindCountry), 0), 56000);

    const int32_t demand = coach.GetWageDemand(kClubA, 0);
    EXPECT_GE(demand, 56000);
    EXPECT_LE(demand, 56000 + 25000);
    EXPECT_EQ(demand % 1000, 0);
    EXPECT_EQ(coach.GetWageDemand(kClubA, 0), demand); // the same person asks the same

    // Measured against a current wage of 140,000, the demand climbs from 70,000 in steps of 1,000.
    coach.expected = 70000;
    world.currentClub = kClubB;
    world.contracts[{coach.GetRef().ToWord(), kClubB.ToWord()}] = {0, 5 * kYear, 140000, 3};
    const int32_t raised = coach.GetWageDemand(kClubA, 0);
    EXPECT_GE(raised, 140000);
    EXPECT_LE(raised, 140000 + 25000);
    EXPECT_EQ(raised - 140000, demand - 56000); // the same draw on top
    EXPECT_EQ(coach.GetNegotiationRounds(), 0);
    world.contracts.clear();

    // Never accepted within 501 raises; the rounds he had are kept.
    coach.SetNegotiationRounds(2);
    world.contracts[{coach.GetRef().ToWord(), kClubB.ToWord()}] = {0, 5 * kYear, 100000000, 3};
    const int32_t stuck = coach.GetWageDemand(kClubA, 0);
    EXPECT_EQ(stuck - 571000, demand - 56000);
    EXPECT_EQ(coach.GetNegotiationRounds(), 2);
}

TEST_F(PersonTest, OfferContractOnlyThroughAHumanManager)
{
    cClub human, computer;
    human.Personnel().SetManagerRef(RecordRef(1, kKindUser));
    computer.Personnel().SetManagerRef(RecordRef(1, kKindComputerManager));
    world.clubs[kClubA.ToWord()] = &human;
    world.clubs[kClubB.ToWord()] = &computer;

    Person physio;
    physio.SetRef(RecordRef(6, kKindPhysio));
    physio.SetClubRef(kClubB);
    EXPECT_EQ(physio.OfferContract(50000, 2), 0);
    physio.SetClubRef(RecordRef());
    EXPECT_EQ(physio.OfferContract(50000, 2), 0);
    EXPECT_TRUE(world.takenTerms.empty());

    physio.SetClubRef(kClubA);
    EXPECT_EQ(physio.OfferContract(50000, 3), 1);
    ASSERT_EQ(world.takenTerms.size(), 1u);
    EXPECT_EQ(world.takenTerms[0].first, RecordRef(1, kKindUser));
    EXPECT_EQ(world.takenTerms[0].second.person, physio.GetRef());
    EXPECT_EQ(world.takenTerms[0].second.club, kClubA);
    EXPECT_EQ(world.takenTerms[0].second.wage, 50000u);
    EXPECT_EQ(world.takenTerms[0].second.end, world.now + 3 * kYear);

    physio.staff = 0;
    EXPECT_EQ(physio.OfferContract(50000, 3), 0);
    EXPECT_EQ(world.takenTerms.size(), 1u);
}

TEST_F(PersonTest, ContractQuestions)
{
    PublishInterfaceTexts({{222, "n/a"}});
    Person scout;
    scout.SetRef(RecordRef(2, kKindScout));
    scout.SetClubRef(kClubA);
    EXPECT_EQ(scout.GetWage(), 0u);
    EXPECT_EQ(scout.GetWageText(), "n/a");
    EXPECT_EQ(scout.FormatContractEnd(), "n/a");
    EXPECT_EQ(scout.GetContractTimeLeft(), 0);
    EXPECT_EQ(scout.GetContractValue(), 0);
    EXPECT_EQ(scout.IsContractOlderThanMonth(), 1);

    world.contracts[{scout.GetRef().ToWord(), kClubA.ToWord()}] = {world.now - 44639, world.now + 2 * kYear,
                                                                   30000, 2};
    EXPECT_EQ(scout.GetWage(), 30000u);
    EXPECT_EQ(scout.GetContractTimeLeft(), static_cast<int32_t>(2 * kYear));
    EXPECT_EQ(scout.GetContractValue(), 30000);
    EXPECT_EQ(scout.IsContractOlderThanMonth(), 0);
    world.now += 1;
    EXPECT_EQ(scout.IsContractOlderThanMonth(), 1);
    world.now += 3 * kYear;
    EXPECT_EQ(scout.GetContractTimeLeft(), 0); // ended

    scout.staff = 0; // a player's contract is none of these questions' business
    EXPECT_EQ(scout.GetWage(), 0u);
    EXPECT_EQ(scout.GetContractTimeLeft(), 0);
    EXPECT_EQ(scout.GetContractValue(), 0);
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

TEST_F(PersonTest, RetirementNeedsTheYearTheAgeAndThreeChecks)
{
    g_PersonRemovedHook = &RecordRemoval;
    s_hookEvents = &world.events;

    Person coach;
    coach.SetRef(RecordRef(12, kKindCoach));
    coach.SetActive(1);
    coach.SetFirstNameId(1);
    coach.SetSurnameId(2);
    coach.SetBirthDate(world.now - 71 * kYear);

    // Never before 2009.
    world.year = 2008;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(coach.CheckRetirement(), 0);
    EXPECT_EQ(coach.GetRetirementCountdown(), 0);

    // Never below the retirement age.
    world.year = 2009;
    coach.SetBirthDate(world.now - 59 * kYear - 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(coach.CheckRetirement(), 0);
    EXPECT_EQ(coach.GetRetirementCountdown(), 0);

    // Never a player or the human manager.
    for (uint16_t kind : {kKindPlayer, kKindUser})
    {
        Person other;
        other.SetRef(RecordRef(12, kind));
        other.SetBirthDate(world.now - 90 * kYear);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(other.CheckRetirement(), 0);
        EXPECT_EQ(other.GetRetirementCountdown(), 0);
    }
    EXPECT_TRUE(world.events.empty());

    // Announced, counted down, retired on the third check.
    coach.SetBirthDate(world.now - 71 * kYear);
    EXPECT_EQ(coach.CheckRetirement(), 1);
    EXPECT_EQ(coach.GetRetirementCountdown(), 2);
    EXPECT_EQ(coach.CheckRetirement(), 1);
    EXPECT_EQ(coach.GetRetirementCountdown(), 1);
    EXPECT_TRUE(world.events.empty()); // no skills: no announcement
    EXPECT_EQ(coach.CheckRetirement(), 1);

    // Reused at once as a new person of the same reference, unemployed, 25 to 55 years old.
    EXPECT_EQ(coach.GetRef(), RecordRef(12, kKindCoach));
    EXPECT_EQ(coach.IsActive(), 1);
    EXPECT_EQ(coach.GetRetirementCountdown(), 0);
    EXPECT_FALSE(coach.GetClubRef().IsSet());
    EXPECT_GE(coach.GetAge(), 25);
    EXPECT_LE(coach.GetAge(), 55);
    EXPECT_NE(coach.GetFirstNameId(), 1);
    EXPECT_EQ(coach.GetCountryRef().kind, kKindCountry);
    // Without a club he is taken out of the game on retiring, and once more after it.
    const std::vector<std::string> removal = {"messages about", "hook 12", "contracts", "progressor"};
    std::vector<std::string> twice = removal;
    twice.insert(twice.end(), removal.begin(), removal.end());
    EXPECT_EQ(world.events, twice);
}

TEST_F(PersonTest, RemovingAPlayerTellsTheUsersStaffAndShortlist)
{
    g_PersonRemovedHook = &RecordRemoval;
    s_hookEvents = &world.events;
    Person scout, coach;
    scout.SetRef(RecordRef(1, kKindScout));
    coach.SetRef(RecordRef(1, kKindCoach));
    world.persons[scout.GetRef().ToWord()] = &scout;
    world.persons[coach.GetRef().ToWord()] = &coach;
    world.userStaff[0] = scout.GetRef();
    world.userStaff[1] = coach.GetRef();

    Person player;
    player.SetRef(RecordRef(44, kKindPlayer));
    EXPECT_EQ(player.RemoveFromGame(), 1);
    EXPECT_EQ(world.events, (std::vector<std::string>{"messages about", "hook 44", "contracts", "progressor",
                                                      "shortlist"}));
    EXPECT_EQ(scout.toldRemoved, std::vector<RecordRef>{player.GetRef()});
    EXPECT_EQ(coach.toldRemoved, std::vector<RecordRef>{player.GetRef()});

    // A member of staff leaving tells nobody.
    world.events.clear();
    EXPECT_EQ(scout.RemoveFromGame(), 1);
    EXPECT_EQ(world.events,
              (std::vector<std::string>{"messages about", "hook 1", "contracts", "progressor"}));
    EXPECT_EQ(coach.toldRemoved.size(), 1u);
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

TEST_F(PersonTest, ClubChangesAndTheDateJoined)
{
    Person p;
    p.SetRef(RecordRef(8, kKindPlayer));
    world.now = 1000;
    p.SetClub(kClubA);
    EXPECT_EQ(p.GetClubRef(), kClubA);
    EXPECT_EQ(p.GetDateJoined(), 1000u);
    EXPECT_TRUE(world.events.empty());

    world.now = 2000;
    p.SetClub(kClubA); // the same club: not even the date changes
    EXPECT_EQ(p.GetDateJoined(), 1000u);
    EXPECT_EQ(p.GetTimeAtClub(), 1000u);

    p.SetClub(kClubB);
    EXPECT_EQ(p.GetDateJoined(), 2000u);
    EXPECT_EQ(world.events, (std::vector<std::string>{"stats 5>9", "messages about", "messages for"}));

    world.now = 3000;
    world.events.clear();
    p.SetClub(RecordRef()); // leaving keeps the date he joined
    EXPECT_FALSE(p.GetClubRef().IsSet());
    EXPECT_EQ(p.GetDateJoined(), 2000u);
    EXPECT_EQ(world.events, (std::vector<std::string>{"stats 9>0", "messages about", "messages for"}));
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

TEST_F(PersonTest, GenerationIsRepeatableByReference)
{
    cClub club;
    world.clubs[kClubA.ToWord()] = &club;
    Person a, b;
    a.SetRef(RecordRef(17, kKindScout));
    b.SetRef(RecordRef(17, kKindScout));
    ASSERT_EQ(a.Regenerate(), 1);
    world.now += 3 * kYear;
    ASSERT_EQ(b.Regenerate(), 1);
    EXPECT_EQ(a.GetRef(), b.GetRef());
    EXPECT_EQ(a.GetFirstNameId(), b.GetFirstNameId());
    EXPECT_EQ(a.GetSurnameId(), b.GetSurnameId());
    EXPECT_EQ(a.GetCountryRef(), b.GetCountryRef());
    EXPECT_EQ(a.GetRating(), b.GetRating());
    EXPECT_EQ(a.GetTraitWord(), b.GetTraitWord());
    EXPECT_EQ(b.GetBirthDate() - a.GetBirthDate(), 3 * kYear); // counted back from the day
    EXPECT_EQ(a.GetCachedLevel(), a.GetLevel());
    EXPECT_EQ(a.IsActive(), 1);

    // Generation at a club joins it; the kind is kept to 8 bits.
    Person c;
    ASSERT_EQ(c.Generate(99, 0x100 | kKindCoach, 4, kClubA, 500000, 0), 1);
    EXPECT_EQ(c.GetRef(), RecordRef(4, kKindCoach));
    EXPECT_EQ(c.GetClubRef(), kClubA);
    EXPECT_EQ(c.GetDateJoined(), world.now);
    EXPECT_GE(c.GetAge(), 25);
    EXPECT_LE(c.GetAge(), 55);
}

// --- Save record
// ----------------------------------------------------------------------------------------------------

namespace
{
struct PersonChunk
{
    std::vector<Person*> persons;
    std::vector<std::vector<uint8_t>> written;
    int32_t loadResult = 0;

    int32_t SaveChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginWriteChunk("PERSONS", 52, static_cast<uint16_t>(persons.size()),
                                                cSaveStream::kChunkCompressed);
        for (Person* p : persons)
        {
            if (result != 0) break;
            // The person record inside a larger record of its kind.
            std::vector<uint8_t> record(52, 0xAB);
            result = p->WriteRecord(stream, record.data(), record.size(), 4);
            written.push_back(record);
        }
        return result;
    }
    int32_t LoadChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginReadChunk("PERSONS");
        for (Person* p : persons)
        {
            if (result != 0) break;
            uint8_t record[52];
            if ((result = stream.Read(record, sizeof record)) != 0) break;
            result = p->ReadRecord(stream, record + 4, 48);
        }
        return result;
    }
};

int32_t RunSave(PersonChunk& chunk, bool save)
{
    return RunSaveJob("PERSON.SAV", save, chunk);
}
} // namespace

TEST_F(PersonTest, PersonRecordRoundTrips)
{
    Person coach;
    coach.SetRef(RecordRef(0x1234, kKindCoach));
    coach.SetFirstNameId(0xBEEF);
    coach.SetSurnameId(0x0102);
    coach.SetBirthDate(0x89ABCDEF);
    coach.SetCountry(RecordRef(77, kKindCountry));
    world.now = 0x01020304;
    coach.SetClub(kClubA);
    coach.SetNegotiationRounds(5);
    coach.SetRating(700000);
    ASSERT_EQ(coach.Generate(1, kKindCoach, 0x1234, kClubA, 700000, 1), 1); // keeps identity, sets the level
    coach.SetTrait(3, 99);
    coach.SetNegotiationRounds(5);

    PersonChunk saving;
    saving.persons = {&coach};
    ASSERT_EQ(RunSave(saving, true), 0);
    const std::vector<uint8_t>& r = saving.written.at(0);
    // The enclosing record's own bytes are left alone.
    EXPECT_EQ(r[0], 0xAB);
    EXPECT_EQ(r[3], 0xAB);
    const std::vector<uint8_t> head(r.begin() + 4, r.begin() + 36);
    const uint32_t level = static_cast<uint32_t>(coach.GetLevel() - 1);
    const std::vector<uint8_t> expected = {0x34,
                                           0x12,
                                           7,
                                           0,
                                           0xEF,
                                           0xBE,
                                           0x02,
                                           0x01,
                                           0xEF,
                                           0xCD,
                                           0xAB,
                                           0x89,
                                           77,
                                           0,
                                           18,
                                           0,
                                           5,
                                           0,
                                           15,
                                           0,
                                           0xD2,
                                           0x04,
                                           0,
                                           0,
                                           0x04,
                                           0x03,
                                           0x02,
                                           0x01,
                                           static_cast<uint8_t>(1 | 5 << 1 | level << 4),
                                           0,
                                           0,
                                           0};
    EXPECT_EQ(head, expected);

    Person loaded;
    PersonChunk loading;
    loading.persons = {&loaded};
    ASSERT_EQ(RunSave(loading, false), 0);
    EXPECT_EQ(loaded.GetRef(), coach.GetRef());
    EXPECT_EQ(loaded.GetFirstNameId(), 0xBEEF);
    EXPECT_EQ(loaded.GetSurnameId(), 0x0102);
    EXPECT_EQ(loaded.GetBirthDate(), 0x89ABCDEFu);
    EXPECT_EQ(loaded.GetCountryRef(), RecordRef(77, kKindCountry));
    EXPECT_EQ(loaded.GetClubRef(), kClubA);
    EXPECT_EQ(loaded.GetDateJoined(), 0x01020304u);
    EXPECT_EQ(loaded.GetNegotiationRounds(), 5);
    EXPECT_EQ(loaded.GetCachedLevel(), coach.GetLevel());
    EXPECT_EQ(loaded.GetTraitWord(), coach.GetTraitWord());
    EXPECT_EQ(loaded.GetRating(), coach.GetRating());
    EXPECT_EQ(loaded.IsActive(), 1);
    EXPECT_EQ(loaded.IsInitialised(), 1);
    EXPECT_EQ(loaded.GetPersonChecksum(), coach.GetPersonChecksum());
    EXPECT_EQ(coach.GetPersonChecksum(), 5u + 0xDEFu + 77u + 0x0102u + 0xBEEFu + 0x1234u);
}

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

TEST_F(PersonTest, FaceTextureNames)
{
    EXPECT_EQ(GetCountryFaceGroup(1), 1);
    EXPECT_EQ(GetCountryFaceGroup(98), 2);
    EXPECT_EQ(GetCountryFaceGroup(29), 0);
    EXPECT_EQ(GetCountryFaceGroup(2), 3);
    EXPECT_EQ(GetCountryFaceGroup(143), 3);

    struct Case
    {
        uint16_t kind;
        uint16_t country;
        const char* start;
    } cases[] = {
        {kKindScout, 5, "TEXTURES\\FACES\\SC_NE"},  {kKindCoach, 1, "TEXTURES\\FACES\\CO_SE"},
        {kKindPhysio, 3, "TEXTURES\\FACES\\CO_AF"}, {kKindCommercialManager, 2, "TEXTURES\\FACES\\CM_HC"},
        {kKindPlayer, 5, "TEXTURES\\FACES\\_NE"},   {kKindComputerManager, 1, "TEXTURES\\FACES\\_SE"},
    };
    std::vector<Person> persons(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        persons[i].SetRef(RecordRef(static_cast<uint16_t>(i + 1), cases[i].kind));
        persons[i].SetCountry(RecordRef(cases[i].country, kKindCountry));
        persons[i].SetFirstNameId(static_cast<uint16_t>(i * 7));
        world.persons[persons[i].GetRef().ToWord()] = &persons[i];
    }
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        std::string name;
        const int32_t n = persons[i].FormatFaceTexture(name);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 23);
        char tail[32];
        std::snprintf(tail, sizeof tail, "%2.2d_Normal.PNG", n);
        EXPECT_EQ(name, std::string(cases[i].start) + tail);
        const RecordRef ref = persons[i].GetRef();
        uint32_t seed = 0;
        EXPECT_EQ(GetFaceSeed(&seed, ref), 777u + (static_cast<uint32_t>(ref.kind) << 24 | ref.index) +
                                               persons[i].GetFirstNameId() + 5367u);
        EXPECT_EQ(seed, GetFaceSeed(nullptr, ref));
        uint32_t state = seed;
        EXPECT_EQ(n, static_cast<int32_t>(GameRandom::Next(state) % 23) + 1);
    }

    std::string name = "old";
    EXPECT_EQ(GetFaceTextureName(name, RecordRef(50, kKindScout)), 0); // nobody there
    EXPECT_EQ(name, "");
    EXPECT_EQ(GetFaceTextureName(name, RecordRef(0, kKindClubBoard)), 0);

    // The press character is from country 29; a board without its club has no seed, so its draw is 1:
    // picture 2 of 11, of no country.
    const int32_t press = GetFaceTextureName(name, RecordRef(3, kKindPressCharacter));
    char text[64];
    std::snprintf(text, sizeof text, "TEXTURES\\FACES\\JO_NE%2.2d_Normal.PNG", press);
    EXPECT_EQ(name, text);
    EXPECT_EQ(GetFaceTextureName(name, RecordRef(4, kKindClubBoard)), 2);
    EXPECT_EQ(name, "TEXTURES\\FACES\\CH_HC02_Normal.PNG");
}
