// The human managers' table with its current user (the person the player plays), and the player's profile
// from which the new-game screens make him.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/people/user_manager.h"
#include "game/world/collection.h"
#include "game/world/record_ref.h"

class cClub;
class cGameClock;
class cContract;
class cSaveStream;

// What the new-game screens hand the users table to make a human manager from.
struct UserProfileRecord
{
    char firstName[64] = {};
    char surname[64] = {};
    RecordRef club;
    RecordRef nationality;
};

class cUsers : public cCollection<cUserManager>
{
public:
    static constexpr const char* kName = "Users";
    static constexpr const char* kChunkTag = "USER";
    static constexpr int32_t kLoadCapacity = 10;

    ~cUsers() override { cUsers::Clear(); }

    // The table's Clear, and no current user.
    void Clear() override;
    // "Users" with the capacity: 0, or 4 when the table cannot be made.
    int32_t Init(int32_t capacity);
    using cCollection::Init;

    cUserManager* GetCurrentUser() const { return m_Current; }
    void SetCurrentUser(cUserManager* user) { m_Current = user; }
    RecordRef GetCurrentUserRef() const;
    RecordRef GetCurrentClubRef() const;
    cClub* GetCurrentClub() const;
    // The running balance of the current user's ledger; false when there is no user with a club.
    bool GetCurrentClubMoney(int32_t& amount) const;

    // A human manager from a profile record: {index, 23}, or an empty reference when the club is already run
    // by a human or the table is full.
    RecordRef AddUser(const UserProfileRecord& record, int32_t makeCurrent);
    // The current user first, then every user in index order.
    cUserManager* FindUserWithPlayer(const RecordRef& player) const;
    cUserManager* FindUserWithShortlisted(const RecordRef& ref) const;
    cUserManager* FindUserByClub(const RecordRef& club) const;

    int32_t SumChecksums() const;
    // The users' daily stage: each user's daily work on a new day, and on 1 July the yearly job-security
    // review. 4 when a user's daily work failed.
    int32_t DailyUpdate(const cGameClock& clock, const int32_t* arg);
    // "USER": the current user's 7000-byte record; with no current user a chunk of no records.
    int32_t SaveChunk(cSaveStream& stream);
    // 9 for a chunk of no records; 18 for a chunk of another size or a record whose index cannot be made;
    // 4 when the table cannot be made; else the user's reader's answer.
    int32_t LoadChunk(cSaveStream& stream);

private:
    template <class Test> cUserManager* FindUser(Test test) const;

    cUserManager* m_Current = nullptr;
};

// A users-table walk run when a club's vacancy closes: user data is the club packed in one word (index in
// bits 0-15, kind in bits 24-31); each user withdraws his application to it. 4 without user data.
int WithdrawApplicationCallback(cUserManager* user, void* packedClub);

// The player's profile: the names typed on the new-game screens, the chosen nationality and club, and the
// human manager made from it. One program-wide object, saved in "LOG_USER".
class cLogUser
{
public:
    static constexpr size_t kRecordSize = 148;
    static constexpr size_t kNameSize = 65;
    static constexpr size_t kMaxNameLength = 63;
    static constexpr const char* kChunkTag = "LOG_USER";

    cLogUser() { Init(); }
    ~cLogUser();

    // Clears flag bit 0, the four references and the spare word; the names stay.
    void Init();
    // A text of 1 to 63 characters is stored and the position just past its terminator answered; any other
    // text empties the field and is answered unchanged; null changes nothing and answers null.
    const char* SetFirstName(const char* text);
    const char* SetSurname(const char* text);
    // Splits a typed name at its first blank into first name and surname (a single word is the surname).
    void SetFullName(const char* text);

    // Makes the current human manager from the profile: 1, or 0 when none was made or there is no game.
    int32_t CreateUser();
    // The profile's manager becomes the manager of the club under (a copy of) the contract.
    void JoinClub(const RecordRef& club, const cContract* contract);
    // The profile's manager moves to the club; 1 when there is one.
    int32_t MoveToClub(const RecordRef& club);
    // While user sackings are on: the profile's club is cleared and the current user is sacked by it.
    void TakePendingJob();
    // The profile's club is cleared and the current user resigns from it.
    void LeavePendingClub();

    int32_t SaveChunk(cSaveStream& stream);
    // 20 unless the chunk holds exactly one record; 18 for a record of another size.
    int32_t LoadChunk(cSaveStream& stream);

    uint8_t GetFlags() const { return m_Flags; }
    void SetFlags(uint8_t flags) { m_Flags = flags & 1; }
    RecordRef GetUserRef() const { return m_User; }
    RecordRef GetNationality() const { return m_Nationality; }
    void SetNationality(const RecordRef& country) { m_Nationality = country; }
    RecordRef GetSpareRef() const { return m_Spare; }
    void SetSpareRef(const RecordRef& ref) { m_Spare = ref; }
    RecordRef GetClubRef() const { return m_Club; }
    void SetClubRef(const RecordRef& club) { m_Club = club; }
    const char* GetFirstName() const { return m_FirstName; }
    const char* GetSurname() const { return m_Surname; }

private:
    uint8_t m_Flags = 0;
    RecordRef m_User;
    RecordRef m_Nationality;
    RecordRef m_Spare;
    RecordRef m_Club;
    char m_FirstName[kNameSize] = {};
    char m_Surname[kNameSize] = {};
    uint32_t m_SpareWord = 0;
};

extern cLogUser g_LogUser;

// The developer switch "User Sackings": on (its default) while 0; while non-zero the human manager is not
// sacked.
extern int32_t g_UserSackingsOff;
