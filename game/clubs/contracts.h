#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/world/record_ref.h"

class cClub;
class cGameClock;
class cRecordReader;
class cRecordWriter;
class cSaveStream;
class cTvContract;
struct PersonContract;
struct PlayerContractInfo;

// The developer switches "Account Reports" and "Appointments": 0 while ticked (their default). While
// "Account Reports" is ticked the staff-contract and television messages are posted; while "Appointments" is
// ticked the human manager's expiring contract asks his board (message 7) instead of renewing itself.
extern int32_t g_AccountReportsOff;
extern int32_t g_AppointmentsOff;

// A running agreement that pays over time between a person (or a club) and a club. Every contract of the game
// lives in the game's contract list, which runs them day by day, pays through ClubTransaction and saves them.
class cContract
{
public:
    enum eKind : int32_t
    {
        kUser = 1,
        kSponsor = 2,
        kTelevision = 3,
        kTransfer = 4,
        kStaff = 5,
    };
    // Daily results.
    enum eDaily : int32_t
    {
        kNothing = 1,
        kRemove = 2,
        kPay = 3,
        kPayAndRemove = 4,
    };
    // The kind word and the base part every record starts with.
    static constexpr size_t kBaseRecordSize = 40;
    static constexpr uint16_t kKindContract = 19;
    static constexpr uint16_t kKindSponsor = 28;
    static constexpr uint32_t kMinutesPerYear = 525600;
    static constexpr uint32_t kMinutesPerMonth = 43200;
    static constexpr int32_t kEventExpired = 40;

    cContract() = default;
    virtual ~cContract() = default;
    cContract(const cContract&) = default;
    cContract& operator=(const cContract&) = default;

    // The day's work of the contract list's pass (every step); a daily result.
    virtual int32_t DailyUpdate(const cGameClock& clock);
    // The payment of a period.
    virtual void OnPeriod(const cGameClock& /*clock*/) {}
    virtual void Reset();
    // New terms from another contract of the kind: the expiry moves on by the other's time left.
    virtual void CopyFrom(const cContract& other, uint32_t now);
    virtual int32_t GetKind() const = 0;
    virtual uint32_t GetChecksum() const;
    virtual uint16_t GetRecordSize() const = 0;
    virtual std::unique_ptr<cContract> Clone() const = 0;
    // The whole record of the kind; the record is the kind's size.
    virtual void Write(cRecordWriter& out) const;
    virtual void Read(cRecordReader& in);

    // Years and months left from now (the margins round up a contract that ends a little short of a year).
    int32_t GetYearsLeft(uint32_t now) const;
    int32_t GetYearsLeftRounded(uint32_t now) const;
    int32_t GetYearsLeftByMonth(uint32_t now, int32_t month) const;
    int32_t GetMonthsLeft(uint32_t now) const;
    int32_t GetMonthsLeftRounded(uint32_t now) const;
    // Sets the notified flag; a change marks the list changed.
    void SetNotified();

    bool notified = false;
    bool expired = false;
    RecordRef ownRef{0, kKindContract};
    RecordRef person;
    RecordRef club;
    uint16_t extra = 0;
    uint16_t value = 0;
    uint32_t start = 0;
    uint32_t expiry = 0;
    uint32_t period = 0;
    uint32_t lastPayment = 0;

protected:
    template <class IO> void TransferBase(IO& io);
    // Sets the expired flags and records the career event; the list is told of the change.
    void Expire();
};

// The human manager's employment with his club (kind 1).
class cUserContract : public cContract
{
public:
    static constexpr uint16_t kRecordSize = 60;
    static constexpr int32_t kWageCategory = 10;
    static constexpr int32_t kMsgContractEnding = 7;

    int32_t DailyUpdate(const cGameClock& clock) override;
    void Reset() override;
    void CopyFrom(const cContract& other, uint32_t now) override;
    int32_t GetKind() const override { return kUser; }
    uint32_t GetChecksum() const override;
    uint16_t GetRecordSize() const override { return kRecordSize; }
    std::unique_ptr<cContract> Clone() const override { return std::make_unique<cUserContract>(*this); }
    void Write(cRecordWriter& out) const override;
    void Read(cRecordReader& in) override;

    // The terms of a new contract: its clauses are drawn from a generator seeded with the expiry's day.
    void Init(int32_t wage, uint32_t expiryMinute, const RecordRef& manager, const RecordRef& employer);
    // Offer comparisons.
    int32_t CompareWage(const cUserContract& other) const;
    int32_t CompareClauses(const cUserContract& other) const;
    int32_t CompareYears(const cUserContract& other, uint32_t now) const;
    int32_t CompareOffer(const cUserContract& other, uint32_t now) const;

    int32_t wage = 0; // yearly
    uint8_t flagByte = 0;
    int32_t clauses[3] = {};
};

// A member of staff's contract (kind 5).
class cStaffContract : public cContract
{
public:
    static constexpr uint16_t kRecordSize = 48;
    static constexpr uint16_t kStaffId = 1000;
    static constexpr int32_t kWageCategory = 56;
    static constexpr uint32_t kWarnMinutes = 129600;
    static constexpr int32_t kEventDaysLeft = 31;

    int32_t DailyUpdate(const cGameClock& clock) override;
    void OnPeriod(const cGameClock& clock) override;
    void Reset() override;
    void CopyFrom(const cContract& other, uint32_t now) override;
    int32_t GetKind() const override { return kStaff; }
    uint32_t GetChecksum() const override;
    uint16_t GetRecordSize() const override { return kRecordSize; }
    std::unique_ptr<cContract> Clone() const override { return std::make_unique<cStaffContract>(*this); }
    void Write(cRecordWriter& out) const override;
    void Read(cRecordReader& in) override;

    void Init(const RecordRef& employer, const RecordRef& staff, int32_t yearlyWage, int32_t years, uint32_t now);

    int32_t wage = 0; // yearly
    bool warned = false;
};

// A new contract of a kind 1..5, reset; none for another kind.
std::unique_ptr<cContract> CreateContract(int32_t kind);

// Every contract of the game, in the order they were added.
class cContractList
{
public:
    static constexpr const char* kTags[5] = {"CONUSER", "CONSTAFF", "CONSPONS", "CONTV", "CONTRANS"};
    static constexpr int32_t kTagKinds[5] = {cContract::kUser, cContract::kStaff, cContract::kSponsor,
                                             cContract::kTelevision, cContract::kTransfer};

    cContractList();
    ~cContractList();
    cContractList(const cContractList&) = delete;
    cContractList& operator=(const cContractList&) = delete;

    void Clear();
    int32_t Init() { return 0; }
    // Stage 6: every contract's day in list order, paying and removing as each answers. 0.
    int32_t DailyUpdate(const cGameClock& clock);
    uint32_t SumChecksums() const;
    int32_t GetChangedWord() const { return m_Changed; }
    void MarkChanged() { m_Changed = 1; }
    int32_t GetCount() const { return static_cast<int32_t>(m_Contracts.size()); }
    cContract* GetAt(int32_t i) const { return m_Contracts[static_cast<size_t>(i)].get(); }

    // Takes the contract: the kept one, or null when a player's contract is refused because he has an
    // unexpired one with the same club (the contract then stays the caller's).
    cContract* Add(std::unique_ptr<cContract>& contract);
    // Keeps a copy of a contract a caller made; null when refused as above.
    cContract* AddCopy(const cContract& contract);

    cContract* FindByRef(const RecordRef& own) const;
    // From position start (0 for the head) the first contract of the own-reference kind or of the party.
    cContract* FindByOwnKind(int32_t start, uint16_t kind) const;
    cContract* FindByParty(int32_t start, const RecordRef& party) const;
    // The last unexpired contract of the person with the club.
    cContract* FindPersonContract(const RecordRef& club, const RecordRef& person) const;
    cContract* FindPlayerContractOf(const RecordRef& player) const;
    // The list position of a contract, -1 when it is not kept.
    int32_t FindNode(const cContract* contract) const;

    // Removals destroy the contracts; a removed player contract clears his contract status.
    int32_t RemoveContract(const RecordRef& person, const RecordRef& club);
    int32_t RemoveAllOfPerson(const RecordRef& party);
    int32_t RemoveOfKindAndClub(uint16_t personKind, const RecordRef& club);
    int32_t RemoveAllPlayerContracts();
    int32_t RemoveByPointer(const cContract* contract);

    // The five chunks in file order: "CONUSER", "CONSTAFF", "CONSPONS", "CONTV", "CONTRANS".
    int32_t SaveChunk(cSaveStream& stream);
    // Clears the list, then reads the five chunks; the first error.
    int32_t LoadChunk(cSaveStream& stream);
    int32_t SaveContractsOfKind(cSaveStream& stream, int32_t kind, const char* tag) const;
    int32_t LoadContractsOfKind(cSaveStream& stream, int32_t kind, const char* tag);

    // The game's television contract: the first of kind 3, or null.
    cTvContract* FindTvContract() const;

    // --- Staff and the human manager
    // The staff member's contract with the club takes the new wage and end; false without one.
    bool AssignStaffTerms(const RecordRef& staff, const RecordRef& club, uint32_t wage, uint32_t end);
    // A staff contract for a member the club has just hired.
    void AddStaffContract(const RecordRef& club, const RecordRef& staff, int32_t wage, int32_t years);
    // The person's unexpired contract with the club; false without one.
    bool FindContract(const RecordRef& person, const RecordRef& club, PersonContract& out) const;
    // --- Clubs
    void RemoveAllContractsOf(const RecordRef& party) { RemoveAllOfPerson(party); }
    // The human manager's three-year contract with the club that appoints him.
    void SignHumanManagerContract(const RecordRef& club, const RecordRef& manager);
    // The current human manager's first contract is marked ended.
    void MarkUserContractEnded();
    // --- People
    bool FindPlayerContract(const RecordRef& player, PlayerContractInfo& out) const;
    bool FindUserContract(PersonContract& out) const;
    void RemovePlayerContract(const RecordRef& player, const RecordRef& club) { RemoveContract(player, club); }

private:
    // Removes and destroys the contract at a position.
    void EraseAt(size_t i);

    std::vector<std::unique_ptr<cContract>> m_Contracts;
    int32_t m_Changed = 0;
};

// Load time: makes the game's television contract when the game has none and keeps it in the list.
int32_t InitTvContract();
