#pragma once

#include <cstddef>
#include <cstdint>

// Kinds of database record. Only the kinds the game gives a meaning are named; every value 0 .. 72 has a
// row in g_RecordKindInfo.
enum RecordKind : uint16_t
{
    kKindNone = 0,
    kKindPlayer = 3,
    kKindComputerManager = 4,
    kKindScout = 6,
    kKindCoach = 7,
    kKindPhysio = 8,
    kKindClubBoard = 13,
    kKindFixture = 14,
    kKindClub = 15,
    kKindStadium = 16,
    kKindCity = 17,
    kKindCountry = 18,
    kKindLeague = 21,
    kKindTactic = 22,
    kKindUser = 23,
    kKindCommercialManager = 26,
    kKindTrainingCentre = 29,
    kKindBusinessCentre = 30,
    kKindMedicalCentre = 33,
    kKindPressCharacter = 34,
    kKindTransferOffer = 37,
    kKindCup = 38,
    kKindLoanOffer = 54,
    kKindTrainingCentre2 = 60,
    kKindCompStage = 63,
    kKindCompQuestion = 64,
    kKindFacilityType = 66,
    kKindPersonSkill = 67,
    kKindScoutAssignment = 68,
    kKindPhysioReport = 69,
    kKindCoachCourse = 70,
    kKindPhysioTreatment = 71,
    kKindProgressorItem = 72,
};

constexpr int32_t kRecordKindCount = 73;

struct RecordKindInfo
{
    int32_t nameTextId;    // index in the language string table
    int32_t flags;         // kRecordKindIsPerson
    int32_t characterType; // row of the character-type table for a new person of this kind; 0 none
};

constexpr int32_t kRecordKindIsPerson = 0x1;

extern const RecordKindInfo g_RecordKindInfo[kRecordKindCount];

// The row of a kind; a kind without a row answers all zeros.
const RecordKindInfo& GetRecordKindInfo(uint32_t kind);

class cPerson;
class cPlayer;
class cManager;
class cUserManager;
class cScout;
class cCoach;
class cPhysio;
class cCommercialManager;
class cClub;
class cCountry;
class cCity;
class cStadium;
class cPnPComp;
class cFixture;
class cTactic;
class cPersonSkill;
class cFacilityType;
class cProgressorItem;
class cCentre;
class cScoutTask;
class cPhysioTask;
class cPhysioTreatment;
class cTrainingSlot;
class cConversation;

// Names any record of the database by its 1-based index in its table and its kind. Kept by value everywhere
// (records, messages, lists, save chunks); stored as one little-endian word with the index in the low half.
struct RecordRef
{
    uint16_t index = 0;
    uint16_t kind = 0;

    constexpr RecordRef() = default;
    constexpr RecordRef(uint16_t index_, uint16_t kind_) : index(index_), kind(kind_) {}

    static constexpr RecordRef FromWord(uint32_t word)
    {
        return RecordRef(static_cast<uint16_t>(word & 0xFFFF), static_cast<uint16_t>(word >> 16));
    }
    constexpr uint32_t ToWord() const
    {
        return static_cast<uint32_t>(index) | static_cast<uint32_t>(kind) << 16;
    }

    RecordRef& Assign(const RecordRef& other)
    {
        index = other.index;
        kind = other.kind;
        return *this;
    }
    void Clear() { index = kind = 0; }

    constexpr bool IsSet() const { return index != 0 && kind != 0; }
    constexpr bool operator==(const RecordRef& other) const = default;
    constexpr int32_t Differs(const RecordRef& other) const { return *this == other ? 0 : 1; }

    // True for a non-zero index of that kind; nothing else is looked at.
    constexpr bool IsOfKind(uint16_t k) const { return index != 0 && kind == k; }
    constexpr bool IsPlayer() const { return IsOfKind(kKindPlayer); }
    constexpr bool IsClub() const { return IsOfKind(kKindClub); }
    constexpr bool IsCountry() const { return IsOfKind(kKindCountry); }
    constexpr bool IsCoach() const { return IsOfKind(kKindCoach); }
    constexpr bool IsPhysio() const { return IsOfKind(kKindPhysio); }
    constexpr bool IsClubBoard() const { return IsOfKind(kKindClubBoard); }
    constexpr bool IsCommercialManager() const { return IsOfKind(kKindCommercialManager); }
    constexpr bool IsBusinessCentre() const { return IsOfKind(kKindBusinessCentre); }
    constexpr bool IsProgressorItem() const { return IsOfKind(kKindProgressorItem); }
    // A computer or human manager.
    constexpr bool IsManager() const { return IsOfKind(kKindComputerManager) || IsOfKind(kKindUser); }

    // The kinds that have person tables. Kinds 2, 5, 9, 10 and 11 carry the kind table's person flag but
    // have no table, so they are deliberately not persons here.
    constexpr bool IsPerson() const
    {
        if (!IsSet()) return false;
        switch (kind)
        {
        case kKindPlayer:
        case kKindComputerManager:
        case kKindScout:
        case kKindCoach:
        case kKindPhysio:
        case kKindUser:
        case kKindCommercialManager:
            return true;
        default:
            return false;
        }
    }

    int32_t GetPersonKind() const { return GetPersonKindOfKind(kind); }
    static int32_t GetPersonKindOfKind(uint32_t kind) { return GetRecordKindInfo(kind).characterType; }

    // " " for kind 0, else the kind's name from the language string table.
    const char* GetKindName() const;

    // Resolvers: the record a reference names, looked up in the game world's tables. Each answers null (or an
    // empty reference, or the kind's name) for a reference that is not set, is of another kind, or names an
    // index its table does not hold; none changes anything.

    cPlayer* GetPlayer() const;                       // 3
    cPlayer* GetPlayerByIndex() const;                // the player at the index, whatever the non-zero kind
    cManager* GetManager() const;                     // 4 computer manager, 23 human manager
    cUserManager* GetUser() const;                    // 23
    cScout* GetScout() const;                         // 6
    cCoach* GetCoach() const;                         // 7
    cPhysio* GetPhysio() const;                       // 8
    cCommercialManager* GetCommercialManager() const; // 26
    cClub* GetClub() const;                           // 15
    cCountry* GetCountry() const;                     // 18
    cCity* GetCity() const;                           // 17
    cStadium* GetStadium() const;                     // 16
    cPnPComp* GetCompetition() const;                 // 21, 38
    cPnPComp* GetLeague() const;                      // 21
    cFixture* GetFixture() const;                     // 14
    cTactic* GetTactic() const;                       // 22: the tactic whose formation id is the index
    cPersonSkill* GetSkill() const;                   // 67
    cFacilityType* GetFacilityType() const;           // 66
    cProgressorItem* GetProgressorItem() const;       // 72
    // That centre of the current user's club: 60, 33, 30.
    cCentre* GetUserTrainingCentre() const;
    cCentre* GetUserMedicalCentre() const;
    cCentre* GetUserBusinessCentre() const;
    // The current user's club centre chosen by the kind: 16 stadium, 29 and 60 training, 30 business, 33
    // medical.
    cCentre* GetUserCentre() const;
    cScoutTask* GetScoutAssignment() const;       // 68
    cPhysioTask* GetPhysioReport() const;         // 69
    cPhysioTreatment* GetPhysioTreatment() const; // 71
    cTrainingSlot* GetCoachCourse() const;        // 70
    // The current human manager; the reference is not looked at.
    cUserManager* GetCurrentUserManager() const;
    // Kinds the kind table flags as persons: 3, 4, 6, 7, 8, 23, 26 from their tables, null for the others.
    cPerson* LookupPerson() const;
    cPerson* GetPerson() const;

    // Composite resolvers: what a reference of any kind belongs to.
    cClub* ClubOf() const;
    // The kind-15 reference of ClubOf ({0, 0} without a club).
    RecordRef ClubRefOf() const;
    cCountry* CountryOf() const;
    cCity* CityOf() const;
    cStadium* StadiumOf() const;
    cManager* ManagerOf() const;
    cScout* ScoutOf() const;
    cPhysio* PhysioOf() const;
    cCoach* CoachOf() const;
    cCommercialManager* CommercialManagerOf() const;
    cPnPComp* LeagueOf() const;
    cPnPComp* CompetitionOf() const;
    cCentre* TrainingCentreOf() const;
    cCentre* MedicalCentreOf() const;

    // Copies the display name of the record into the buffer (at most size - 1 characters and a terminator):
    // the kind's name for a kind without one of its own, a missing record or a record without a name; nothing
    // is written without a buffer.
    void GetName(char* buffer, size_t size) const;
};

// The board of a club (kind 13 at the club's index), the sender of the chairman's messages.
constexpr RecordRef ChairmanOf(const RecordRef& club)
{
    return RecordRef(club.index, kKindClubBoard);
}

// The conversation player of the current human manager, on which the offer and contract screens work.
cConversation* GetUserConversation(const RecordRef& ref);

static_assert(sizeof(RecordRef) == 4);
