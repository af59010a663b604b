// The person in a running game: club changes and the date joined, generation by reference, and the 48-byte
// person record through a save and a load, on the small test game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/clubs/club.h"
#include "game/people/person.h"
#include "game/world/game_random.h"
#include "game/world/save_stream.h"
#include "support/save_job.h"
#include "support/scratch_folder.h"
#include "support/test_game.h"

namespace
{
// Clock times and birth dates are counted in minutes, so an age in years times kYear can be
// subtracted from Now() directly.
constexpr uint32_t kYear = cPerson::kMinutesPerYear;
const RecordRef kClubA(1, kKindClub);
const RecordRef kClubB(2, kKindClub);

// The person record inside a larger record of its kind, at offset 4; the enclosing bytes are 0xAB.
struct PersonChunk
{
    // Not owned: the persons must outlive the save job. Records carry no link to an entry here, so
    // a load must list its persons in the order they were saved.
    std::vector<cPerson*> persons;
    // A copy of each record as WriteRecord left it, so a test can check single bytes without
    // reading the file back.
    std::vector<std::vector<uint8_t>> written;

    int32_t SaveChunk(cSaveStream& stream)
    {
        // 52 bytes a record: the 4 enclosing bytes and the 48 of the person.
        int32_t result = stream.BeginWriteChunk("PERSONS", 52, static_cast<uint16_t>(persons.size()),
                                                cSaveStream::kChunkCompressed);
        for (cPerson* p : persons)
        {
            // Tested at the top of the loop, so a chunk that failed to open gets no records and
            // the first failed record ends the writing with its error code.
            if (result != 0) break;
            // The 0xAB filling shows up any byte that WriteRecord changes outside its own 48.
            std::vector<uint8_t> record(52, 0xAB);
            // WriteRecord gets the whole enclosing record and the offset of its part, and sends
            // the record to the stream itself; there is no separate write here.
            result = p->WriteRecord(stream, record.data(), record.size(), 4);
            written.push_back(record);
        }
        return result;
    }
    int32_t LoadChunk(cSaveStream& stream)
    {
        int32_t result = stream.BeginReadChunk("PERSONS");
        for (cPerson* p : persons)
        {
            if (result != 0) break;
            uint8_t record[52];
            // Unlike saving, loading reads the enclosing record here and hands over only the
            // person's part. The stream goes along because a person's skills may follow the
            // record.
            if ((result = stream.Read(record, sizeof record)) != 0) break;
            result = p->ReadRecord(stream, record + 4, 48);
        }
        return result;
    }
};

// An ASSERT that fails inside Days leaves only Days: the test is marked as failed but runs on with
// the clock in the wrong place.
class PersonGame : public TestGameTest
{
protected:
    // Advances the game's clock by whole days.
    void Days(int32_t n) { ASSERT_EQ(game.AdvanceDays(n), n); }
    uint32_t Now() const { return Core().clock.GetTime(); }
};
} // namespace

// Follows one scout through joining, joining again, moving and leaving. A day passes between the
// steps, so a date that was wrongly renewed or kept differs from the expected one.
TEST_F(PersonGame, ClubChangesAndTheDateJoined)
{
    cPerson p;
    p.SetRef(RecordRef(8, kKindScout));
    p.SetClub(kClubA);
    const uint32_t joined = Now();
    EXPECT_EQ(p.GetClubRef(), kClubA);
    EXPECT_EQ(p.GetDateJoined(), joined);

    Days(1);
    p.SetClub(kClubA); // the same club: not even the date changes
    EXPECT_EQ(p.GetDateJoined(), joined);
    EXPECT_EQ(p.GetTimeAtClub(), GameTime::kMinutesPerDay);

    p.SetClub(kClubB);
    EXPECT_EQ(p.GetDateJoined(), Now());
    // Taken before the clock moves on, since after the next day Now() would no longer be the date
    // of the move.
    const uint32_t moved = Now();
    Days(1);
    p.SetClub(RecordRef()); // leaving keeps the date he joined
    EXPECT_FALSE(p.GetClubRef().IsSet());
    EXPECT_EQ(p.GetDateJoined(), moved);
}

// Two persons with the same reference are generated three days apart. What is drawn must match,
// while the birth date shifts with the clock because the age is what repeats.
TEST_F(PersonGame, GenerationIsRepeatableByReference)
{
    cPerson a, b;
    a.SetRef(RecordRef(17, kKindScout));
    b.SetRef(RecordRef(17, kKindScout));
    ASSERT_EQ(a.Regenerate(), 1);
    Days(3);
    ASSERT_EQ(b.Regenerate(), 1);
    EXPECT_EQ(a.GetRef(), b.GetRef());
    EXPECT_EQ(a.GetFirstNameId(), b.GetFirstNameId());
    EXPECT_EQ(a.GetSurnameId(), b.GetSurnameId());
    EXPECT_EQ(a.GetCountryRef(), b.GetCountryRef());
    EXPECT_EQ(a.GetRating(), b.GetRating());
    EXPECT_EQ(a.GetTraitWord(), b.GetTraitWord());
    EXPECT_EQ(b.GetBirthDate() - a.GetBirthDate(), 3 * GameTime::kMinutesPerDay); // counted back from the day
    EXPECT_EQ(a.GetCachedLevel(), a.GetLevel());
    EXPECT_EQ(a.IsActive(), 1);
    EXPECT_FALSE(a.GetClubRef().IsSet());

    // Generation at a club joins it, with a nationality and a name; the kind is kept to 8 bits.
    cPerson c;
    // The kind passed in has bit 8 set as well; the reference expected below is the plain coach
    // kind with index 4.
    ASSERT_EQ(c.Generate(99, 0x100 | kKindCoach, 4, kClubA, 500000, 0), 1);
    EXPECT_EQ(c.GetRef(), RecordRef(4, kKindCoach));
    EXPECT_EQ(c.GetClubRef(), kClubA);
    EXPECT_EQ(c.GetDateJoined(), Now());
    EXPECT_GE(c.GetAge(), 25);
    EXPECT_LE(c.GetAge(), 55);
    EXPECT_TRUE(c.GetCountryRef().IsOfKind(kKindCountry));
    EXPECT_NE(c.GetSurnameId(), 0);
}

TEST_F(PersonGame, PersonRecordRoundTrips)
{
    const ScratchRoot root;
    cPerson coach;
    coach.SetRef(RecordRef(0x1234, kKindCoach));
    // The setters come after this call because generation joins the club and so sets the date
    // joined; called earlier, their fixed values could be overwritten.
    ASSERT_EQ(coach.Generate(1, kKindCoach, 0x1234, kClubA, 700000, 1), 1); // keeps identity, sets the level
    coach.SetFirstNameId(0xBEEF);
    coach.SetSurnameId(0x0102);
    coach.SetBirthDate(0x89ABCDEF);
    coach.SetCountry(RecordRef(77, kKindCountry));
    coach.SetDateJoined(0x01020304);
    coach.SetTrait(3, 99);
    coach.SetNegotiationRounds(5);

    PersonChunk saving;
    saving.persons = {&coach};
    ASSERT_EQ(RunSaveJob("PERSON.SAV", true, saving), 0);
    const std::vector<uint8_t>& r = saving.written.at(0);
    // The enclosing record's own bytes are left alone.
    EXPECT_EQ(r[0], 0xAB);
    EXPECT_EQ(r[3], 0xAB);
    // Only the first 32 of the 48 bytes are compared literally. The character part starts at 32
    // and is checked through the getters after the load.
    const std::vector<uint8_t> head(r.begin() + 4, r.begin() + 36);
    // The record holds the level less one, so level 1 is stored as 0.
    const uint8_t level = static_cast<uint8_t>(coach.GetLevel() - 1);
    // Low byte first: the index 0x1234 and kind 7, the two name ids, the birth date, the country
    // {77, 18}, the club {1, 15}, the check value 1234 (0x04D2) and the date joined. The byte
    // after them is packed: 1 in bit 0, the 5 negotiation rounds in bits 1 to 3, and the level
    // from bit 4 up.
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
                                           1,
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

    // A fresh person, so the values compared below have to come from the file.
    cPerson loaded;
    PersonChunk loading;
    loading.persons = {&loaded};
    ASSERT_EQ(RunSaveJob("PERSON.SAV", false, loading), 0);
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
    // A plain sum, here 57442. The birth date 0x89ABCDEF enters with its low 12 bits only, 0xDEF;
    // the date joined, the rounds and the traits set above are not in it.
    EXPECT_EQ(coach.GetPersonChecksum(), 1u + 0xDEFu + 77u + 0x0102u + 0xBEEFu + 0x1234u);
}

TEST_F(PersonGame, RetirementNeedsTheYearTheAgeAndThreeChecks)
{
    cPerson coach;
    coach.SetRef(RecordRef(12, kKindCoach));
    coach.SetActive(1);
    coach.SetFirstNameId(1);
    // 71 is above the highest retirement age, 70, so only the year can hold him back here.
    coach.SetBirthDate(Now() - 71 * kYear);
    // Never before 2009 (the game starts in 2008).
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(coach.CheckRetirement(), 0);
    EXPECT_EQ(coach.GetRetirementCountdown(), 0);

    // Moving the clock changes every age, which is why the birth dates are set again from the new
    // Now().
    Core().clock.Start(cDateTime(2009, 3, 2));
    // Never below the retirement age (60 at the least), never a player or the human manager.
    coach.SetBirthDate(Now() - 59 * kYear - 1);
    // Four checks are one more than a whole retirement takes, so a countdown started by mistake
    // would show.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(coach.CheckRetirement(), 0);
    for (uint16_t kind : {kKindPlayer, kKindUser})
    {
        cPerson other;
        other.SetRef(RecordRef(12, kind));
        other.SetBirthDate(Now() - 90 * kYear);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(other.CheckRetirement(), 0) << kind;
        EXPECT_EQ(other.GetRetirementCountdown(), 0);
    }

    // Announced, counted down, retired on the third check: the same reference, a new unemployed person. The
    // count outlasts a save and a load (a loaded game would announce it again and retire him later).
    coach.SetBirthDate(Now() - 71 * kYear);
    // The first check announces and sets the count to 2, the second lowers it to 1, and the third
    // replaces the person and leaves it at 0. All three return 1, so the return value alone does
    // not tell an announcement from the retirement itself.
    EXPECT_EQ(coach.CheckRetirement(), 1);
    EXPECT_EQ(coach.GetRetirementCountdown(), 2);
    {
        const ScratchRoot root;
        cPerson loaded;
        PersonChunk saving, loading;
        saving.persons = {&coach};
        loading.persons = {&loaded};
        ASSERT_EQ(RunSaveJob("PERSON.SAV", true, saving), 0);
        ASSERT_EQ(RunSaveJob("PERSON.SAV", false, loading), 0);
        EXPECT_EQ(loaded.GetRetirementCountdown(), 2);
    }
    EXPECT_EQ(coach.CheckRetirement(), 1);
    EXPECT_EQ(coach.GetRetirementCountdown(), 1);
    EXPECT_EQ(coach.CheckRetirement(), 1);
    EXPECT_EQ(coach.GetRef(), RecordRef(12, kKindCoach));
    EXPECT_EQ(coach.IsActive(), 1);
    EXPECT_EQ(coach.GetRetirementCountdown(), 0);
    EXPECT_FALSE(coach.GetClubRef().IsSet());
    // He was 71 before the third check, so an age from 25 to 55 shows that a new person was
    // generated under the old reference.
    EXPECT_GE(coach.GetAge(), 25);
    EXPECT_LE(coach.GetAge(), 55);
}

// Works out the seed, picture number and file name independently and compares them with the game's
// for four staff members and a player.
TEST_F(PersonGame, FacePicturesBySetCountryGroupAndSeed)
{
    ASSERT_EQ(game.JoinAsManager(1), 0);
    const cClubPersonnel& staff = Core().clubs.Get(1)->Personnel();
    const RecordRef player = staff.GetSquad().Get(0);
    // In the order of the numbers GetCountryFaceGroup returns, which index this table.
    static const char* const kGroups[] = {"_NE", "_SE", "_AF", "_HC"};
    const struct
    {
        RecordRef ref;
        const char* set;
    } cases[] = {{staff.GetScoutRef(), "SC"},
                 {staff.GetCoachRef(), "CO"},
                 {staff.GetPhysioRef(), "CO"},
                 {staff.GetCommercialManagerRef(), "CM"},
                 {player, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "{" << c.ref.index << ", " << c.ref.kind << "}");
        const cPerson* person = c.ref.GetPerson();
        ASSERT_NE(person, nullptr);
        // The reference is packed with the kind in the top byte: kind 7, index 5 gives 0x07000005.
        // The sum is unsigned and may wrap. The date is not part of it, so a face stays the same
        // until the reference or a name id changes.
        const uint32_t seed = static_cast<uint32_t>(Core().GetGameSeed()) +
                              (static_cast<uint32_t>(c.ref.kind) << 24 | c.ref.index) +
                              person->GetFirstNameId() + person->GetSurnameId() + 5367u;
        EXPECT_EQ(GetFaceSeed(nullptr, c.ref), seed);
        // Next advances the state it is given, so it works on a copy. The remainder of 23 plus one
        // gives pictures 1 to 23, written with two digits.
        uint32_t state = seed;
        const int32_t n = static_cast<int32_t>(GameRandom::Next(state) % 23) + 1;
        std::string name;
        EXPECT_EQ(person->FormatFaceTexture(name), n);
        char expected[64];
        std::snprintf(expected, sizeof expected, "TEXTURES\\FACES\\%s%s%2.2d_Normal.PNG", c.set,
                      kGroups[GetCountryFaceGroup(person->GetCountryRef().index)], n);
        EXPECT_EQ(name, expected);
    }

    // Nobody at the reference: no picture.
    std::string name = "old";
    // The name starts as "old" to prove that a failed lookup empties the text as well as returning
    // 0.
    EXPECT_EQ(GetFaceTextureName(name, RecordRef(0xFFFF, kKindScout)), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(GetFaceTextureName(name, RecordRef(0, kKindClubBoard)), 0);
    // The press is of country 29 (group "_NE").
    const int32_t press = GetFaceTextureName(name, RecordRef(3, kKindPressCharacter));
    char text[64];
    std::snprintf(text, sizeof text, "TEXTURES\\FACES\\JO_NE%2.2d_Normal.PNG", press);
    EXPECT_EQ(name, text);
}
