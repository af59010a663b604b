// The one interface through which the game handles every kind of person: identity and names, age, club,
// the staff contract and wage questions, retirement and removal, and the 48-byte person save record that
// every person kind's own record carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/people/character.h"
#include "game/world/game_time.h"
#include "game/world/record_ref.h"

class cClub;
class cMessage;
class cPerson;
class cSaveStream;

// A person's contract with a club as the contract and wage questions read it.
struct PersonContract
{
    uint32_t start = 0; // minutes
    uint32_t end = 0;   // minutes
    uint32_t wage = 0;  // yearly, whole pounds
    int32_t yearsLeftRounded = 0;
};

// New terms offered to a member of staff.
struct StaffContractTerms
{
    RecordRef person;
    RecordRef club;
    uint32_t wage = 0;
    uint32_t end = 0;
};

// The running game's time in minutes; 0 outside a game (a record made by a tool, a loader or a unit test
// without a game asks nothing of the game around it, and nothing is posted or recorded).
uint32_t GameMinutesNow();
// Changes whenever any person's club reference changes, so an index that notes people's clubs can tell that
// what it noted still holds.
uint32_t GetClubLinkStamp();
// The person whose club reference changed as the stamp went from `stamp` to the next value, while that change
// is among the last few hundred; false once it has been written over (the index then notes every club again).
bool GetClubLinkChange(uint32_t stamp, RecordRef& person);

class cPerson : public cCharacter
{
public:
    static constexpr uint32_t kRecordSize = 48;
    static constexpr uint32_t kCheckValue = 1234;
    static constexpr uint32_t kMinutesPerYear = GameTime::kMinutesPerYear;
    static constexpr int32_t kTextNotApplicable = 222;
    static constexpr int32_t kFirstRetirementYear = 2009;

    // Answers of EvaluateContractOffer.
    enum OfferAnswer : int32_t
    {
        kOfferAccept = 1,
        kOfferNegotiate = 2,
        kOfferNearly = 3,
        kOfferRefuse = 4,
    };

    cPerson();
    ~cPerson() override;

    int32_t UpdateSkills(cCharacter* ignored) override;
    int32_t CreateSkills(cCharacter* ignored) override;
    int32_t DropSkills() override;

    virtual void Reset();
    virtual int32_t Generate(uint32_t seed, uint32_t kind, uint16_t index, const RecordRef& club,
                             uint32_t rating, int32_t keepIdentity);
    virtual int32_t GenerateRandom(uint32_t seed, uint32_t kind, uint16_t index);
    virtual int32_t Regenerate();
    virtual void RandomiseIdentity();
    virtual int32_t OnPersonRemoved(const RecordRef& person);

    RecordRef GetRef() const override { return m_Ref; }
    virtual void SetRef(const RecordRef& ref) { m_Ref = ref; }
    virtual int32_t IsStaff() const { return 0; }
    // Flag bit 0, for a person with a reference. Inline: the daily passes and the market searches ask it of
    // every player.
    virtual int32_t IsActive() const
    {
        if (m_Ref.index == 0 || m_Ref.kind == 0) return 0;
        return static_cast<int32_t>(m_Flags & 1);
    }
    virtual void SetActive(uint32_t bit);
    virtual int32_t IsInitialised() const { return static_cast<int32_t>((m_Flags >> 1) & 1); }
    virtual uint32_t SetInitialised(uint32_t bit);

    virtual uint16_t GetFirstNameId() const { return m_FirstNameId; }
    virtual void SetFirstNameId(uint16_t id) { m_FirstNameId = id; }
    virtual uint16_t GetSurnameId() const { return m_SurnameId; }
    virtual void SetSurnameId(uint16_t id) { m_SurnameId = id; }
    virtual const char* GetFirstName() const;
    virtual const char* GetSurname() const;
    // Staff and computer managers show the short form as their full name.
    virtual std::string FormatFullName() const;
    // The first letter of the first name, a space and the surname.
    virtual std::string FormatShortName() const;

    virtual uint32_t GetBirthDate() const { return m_BirthDate; }
    virtual void SetBirthDate(uint32_t minutes) { m_BirthDate = minutes; }
    virtual int32_t GetAge() const;
    // Whole years lived at a time (negative before the birth date).
    int32_t GetAgeOn(uint32_t now) const;

    virtual RecordRef GetClubRef() const { return m_Club; }
    virtual cClub* GetClub() const;
    // 1 when the club the person is at (a loaned player's loan club) is run by a human manager.
    int32_t IsAtUserClub() const;
    virtual void SetClub(const RecordRef& club);
    virtual void LeaveClub();
    virtual void SetClubRef(const RecordRef& club);
    // The club's squad links (and with an empty reference unlinks) the person: his club as SetClub sets it;
    // a player's only his club reference.
    virtual void LinkToClub(const RecordRef& club);
    virtual RecordRef GetCountryRef() const { return m_Country; }
    virtual void SetCountry(const RecordRef& country);

    virtual int32_t GetNegotiationRounds() const { return static_cast<int32_t>((m_Flags >> 2) & 7); }
    virtual void SetNegotiationRounds(int32_t rounds);
    virtual int32_t GetMorale() const { return 1; }
    virtual const char* GetRatingText() const;
    virtual int32_t GetRatingBand() const;

    virtual std::string GetWageText() const;
    virtual uint32_t GetWage() const;
    virtual std::string FormatContractEnd() const;
    virtual std::string FormatNotApplicable() const;
    virtual int32_t GetContractTimeLeft() const;
    virtual void RegisterWithClub();
    virtual int32_t EvaluateContractOffer(uint32_t wage, int32_t years, const RecordRef& club,
                                          int32_t ignored);
    virtual int32_t GetContractValue() const;
    virtual int32_t OfferContract(uint32_t wage, int32_t years);
    virtual int32_t GetExpectedWage() const;
    virtual int32_t GetWageDemand(const RecordRef& club, int32_t x);
    virtual int32_t GetTraitScore() const;
    virtual cMessage* PostAvailableMessage();
    virtual void OnStaffScreenAction() {}
    virtual void PostStaffMessage() {}
    // What the user may do about a person of another club; no person class does anything yet.
    void OtherClubAction() {}
    virtual int32_t CheckRetirement();
    virtual int32_t GetRetirementAge() const;
    virtual int32_t Retire();
    virtual int32_t RemoveFromGame();
    virtual int32_t IsContractOlderThanMonth() const;

    // The person's contract with its club; false when there is none.
    bool GetContract(PersonContract& out) const;
    uint32_t GetTimeAtClub() const;
    uint32_t GetPersonChecksum() const;
    // 0 (not announced), then 2, 1 on the checks at or above the retirement age.
    int32_t GetRetirementCountdown() const { return static_cast<int32_t>((m_Flags >> 8) & 7); }
    uint32_t GetDateJoined() const { return m_DateJoined; }
    void SetDateJoined(uint32_t minute) { m_DateJoined = minute; }
    // The level 1..8 as of the last generation or load.
    int32_t GetCachedLevel() const { return static_cast<int32_t>((m_Flags >> 5) & 7) + 1; }
    uint32_t GetFlags() const { return m_Flags; }

    // Fills the 48-byte person record at offset of the caller's enclosing record and writes the whole
    // enclosing record, then the character skills when the person has them. 0 or the stream's error.
    int32_t WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size, size_t offset = 0);
    // Restores the person from its 48-byte record; reads the skills that follow when the record says so.
    // 0; 18 for a check value other than 1234 (the record is applied all the same); stream errors pass on.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size);

    // The face picture of this person.
    int32_t FormatFaceTexture(std::string& name) const;

private:
    // The 48-byte record's fields, written or read by IO; the check value and the packed rounds-and-level
    // word are the caller's.
    template <class IO> void TransferRecord(IO& io, uint32_t& check, uint32_t& packed);
    // Nationality, names and birth date from a seed, for the given club.
    void DrawIdentity(uint32_t seed, const RecordRef& club);

    uint32_t m_Flags = 0;
    RecordRef m_Ref;
    uint16_t m_FirstNameId = 0;
    uint16_t m_SurnameId = 0;
    uint32_t m_BirthDate = 0;
    RecordRef m_Country;
    RecordRef m_Club;
    uint32_t m_DateJoined = 0;
};

// Interface text of a rating percent: 143 (0..30) down to 138 (91..100); 222 outside 0..100.
const char* RatingPercentToText(int32_t percent);
int32_t RatingPercentToTextId(int32_t percent);
// 0 north-east, 1 south-east, 2 Africa, 3 the rest, by country id.
int32_t GetCountryFaceGroup(uint32_t countryId);
// The seed of a face picture; 0 when the reference names nothing. Stored in out when out is given.
uint32_t GetFaceSeed(uint32_t* out, const RecordRef& ref);
// The face picture's file name; answers its number (1..23), 0 and an empty name when there is none.
int32_t GetFaceTextureName(std::string& name, const RecordRef& ref);
