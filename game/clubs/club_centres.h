#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world/record_ref.h"

class cClub;
class cSaveStream;
class cStadium;

// One installed facility of the human manager's club: its type, level and condition, which wears day by
// day, its repairs and its upgrade to another type. Daily results are event bits (kEvent...), 4 for a centre
// that is not installed.
class cCentre
{
public:
    static constexpr size_t kRecordSize = 100;
    static constexpr int32_t kEventNone = 1;
    static constexpr int32_t kEventNotInstalled = 4;
    static constexpr int32_t kEventBuilding = 0x8;
    static constexpr int32_t kEventBuilt = 0x10;
    static constexpr int32_t kEventRepairing = 0x20;
    static constexpr int32_t kEventRepaired = 0x40;
    static constexpr int32_t kEventWorn = 0x80;
    // An upgrade must wait this long after the facility was installed.
    static constexpr uint32_t kUpgradeWait = 259200;
    static constexpr float kWarnCondition = 0.4f;

    cCentre() = default;
    virtual ~cCentre() = default;
    cCentre(const cCentre&) = delete;
    cCentre& operator=(const cCentre&) = delete;

    virtual void Reset();
    // Today's wear, repair and construction: the event bits.
    virtual int32_t DailyUpdate(uint32_t now);
    // 1 when an upgrade may go on (the base always allows it).
    virtual int32_t CheckUpgrade(uint32_t /*now*/) { return 1; }
    // The centre's bonus for an object (a coaching course, a physio's task); 0 by default.
    virtual float GetBonus(const RecordRef& /*object*/) const { return 0.0f; }
    // 0 for a plain facility, 1 training, 2 medical or stadium, 3 business.
    virtual int32_t GetCentreKind() const { return 0; }
    // Built from a facility type (every centre but the bare base).
    virtual bool IsFacility() const { return false; }
    // Whether the centre serves a use; every use of every centre but the training centre's.
    virtual bool IsUsable(int32_t /*use*/) const { return true; }

    // A repair: 0 while one runs or when nothing wears (rate 0); else pays for it and starts it, 1.
    int32_t StartRepair();
    // Days a repair from the present condition takes (0 for a centre that does not wear) and their cost.
    int32_t GetRepairDays() const;
    int32_t GetRepairCost() const;
    // 100 without a running construction or past its end; else how far it has come.
    int32_t GetPercentDone(uint32_t now) const;
    uint32_t GetMinutesLeft(uint32_t now) const;
    // The mean of the six weights; mode 1 scales it by level / 8.
    float GetRating(int32_t mode) const;
    float GetWeight(int32_t i) const { return i >= 0 && i < 6 ? m_Weights[i] : 0.0f; }

    bool IsInstalled() const { return m_Installed; }
    bool IsUnderConstruction() const { return m_UnderConstruction; }
    bool IsUnderRepair() const { return m_UnderRepair; }
    bool IsWarned() const { return m_Warned; }
    void SetWarned(bool on) { m_Warned = on; }
    bool IsApproved() const { return m_Approved; }
    bool NeedsRepair() const { return m_NeedsRepair; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetTypeId() const { return m_Type; }
    int32_t GetPrice() const { return m_Price; }
    float GetDecayRate() const { return m_DecayRate; }
    void SetDecayRate(float rate) { m_DecayRate = rate; }
    float GetCondition() const { return m_Condition; }
    void SetCondition(float condition) { m_Condition = condition; }
    float GetRepairSpent() const { return m_RepairSpent; }
    RecordRef GetOwnerParty() const { return m_OwnerParty; }
    uint32_t GetBuildEnd() const { return m_BuildEnd; }
    uint32_t GetBuildStart() const { return m_BuildStart; }
    int32_t GetBuildDays() const { return m_BuildDays; }
    uint32_t GetInstalledTime() const { return m_InstalledTime; }
    void SetInstalledTime(uint32_t minute) { m_InstalledTime = minute; }
    RecordRef GetUpgradeTarget() const { return m_UpgradeTarget; }
    const char* GetName() const;
    const char* GetSecondText() const;
    const char* GetThirdText() const;

    // --- What the facility screens read
    const char* GetPictureName() const { return GetThirdText(); }
    bool IsRepairing() const { return IsUnderRepair(); }
    // The type being built, {id, 66}; none before a build.
    RecordRef GetBuildType() const { return m_UpgradeTarget; }
    uint32_t GetDateBuilt() const { return m_InstalledTime; }
    float GetQuality(int32_t mode) const { return GetRating(mode); }
    // trunc(quality x 6) within 1..6.
    int32_t GetStarRating() const;
    // Figures of the centre's type ("Unknown" and 0 without one): its texts A and B, its durability (the
    // lifetime its wear rate comes from), its percentage as a whole percent and its 7-bit figure.
    const char* GetTypeTextA() const;
    const char* GetTypeTextB() const;
    int32_t GetTypeDurability() const;
    int32_t GetTypePercent() const;
    int32_t GetTypeFigure() const;

    // The 100-byte save record (the base's fields at 0..79); the facility adds its own.
    virtual void Write(uint8_t* record) const;
    virtual void Read(const uint8_t* record);
    template <class IO> void Transfer(IO& io);

protected:
    // Facility type texts.
    uint16_t m_Name = 0;
    uint16_t m_SecondText = 0;
    uint16_t m_ThirdText = 0;
    uint8_t m_Reserved = 0;
    // The state byte.
    int32_t m_Level = 1;
    bool m_UnderConstruction = false;
    bool m_Installed = false;
    bool m_UnderRepair = false;
    bool m_Warned = false;
    bool m_Approved = false;
    // The status word.
    bool m_NeedsRepair = false;
    int32_t m_PercentSeen = 0;

    RecordRef m_OwnerParty;
    int32_t m_Type = 0;
    float m_Weights[6] = {};
    int32_t m_Price = 0;
    float m_DecayRate = 0.0f;
    float m_Condition = 1.0f;
    float m_RepairSpent = 0.0f;
    int32_t m_BuildDays = 0;
    uint32_t m_BuildEnd = 0;
    uint32_t m_BuildStart = 0;
    uint32_t m_InstalledTime = 0;
    RecordRef m_UpgradeTarget;
};

// A centre built from a facility type for its owner club.
class cFacility : public cCentre
{
public:
    void Reset() override;
    int32_t DailyUpdate(uint32_t now) override;
    bool IsFacility() const override { return true; }

    // Installs the type (1..87) for the club: 1, or 0 for a type that does not exist.
    int32_t BuildFromType(int32_t typeId, const RecordRef& ownerClub, uint32_t now);
    // Starts building the type (1..87) in its place: 0 while a construction runs or for another id.
    int32_t StartUpgrade(int32_t typeId, uint32_t now);
    // The building screen's name of it, at the game's present time.
    int32_t StartBuild(int32_t typeId);
    int32_t CancelUpgrade();

    int32_t GetCategory() const { return m_Category; }
    RecordRef GetOwnerClub() const { return m_OwnerClub; }
    RecordRef GetSecondRef() const { return m_SecondRef; }
    int32_t GetSize() const { return m_Size; }
    void SetSize(int32_t size) { m_Size = size; }

    void Write(uint8_t* record) const override;
    void Read(const uint8_t* record) override;

protected:
    // The owner club's board, or none when the club does not exist.
    RecordRef BoardOfOwner() const;
    // The kinds' shared work after the facility's day: messages and career events of the events.
    int32_t ReportEvents(int32_t events, int32_t percentBefore, uint32_t now, const int32_t (&messages)[4]);

    int32_t m_Category = 0;
    float m_Value = 0.0f;
    RecordRef m_OwnerClub;
    RecordRef m_SecondRef;
    int32_t m_Size = 0;
};

class cTrainingCentre : public cFacility
{
public:
    int32_t DailyUpdate(uint32_t now) override;
    int32_t CheckUpgrade(uint32_t now) override;
    // A coaching course {100 row + column, 70} of the user's coach.
    float GetBonus(const RecordRef& course) const override;
    int32_t GetCentreKind() const override { return 1; }
    // Use 0 always; any other only while its club is the current human manager's.
    bool IsUsable(int32_t use) const override;
};

class cMedicalCentre : public cFacility
{
public:
    int32_t DailyUpdate(uint32_t now) override;
    int32_t CheckUpgrade(uint32_t now) override;
    // A task {slot, 69} of the user's physio.
    float GetBonus(const RecordRef& task) const override;
    int32_t GetCentreKind() const override { return 2; }
    // What the centre adds to the treatment of an injury whose type the skill type treats: the mean of the
    // skill type's two characteristics evaluated on the centre's weights; 1 when there are none.
    float GetInjuryFactor(int32_t physioSkill) const;
};

class cBusinessCentre : public cFacility
{
public:
    int32_t GetCentreKind() const override { return 3; }
};

class cStadiumCentre : public cFacility
{
public:
    int32_t DailyUpdate(uint32_t now) override;
    int32_t CheckUpgrade(uint32_t now) override;
    float GetBonus(const RecordRef& /*object*/) const override { return 1.0f; }
    int32_t GetCentreKind() const override { return 2; }
    // Built from the stadium's nearest-sized type for its owner; its size is the stadium's capacity.
    void SetupFromStadium(const cStadium& stadium, uint32_t now);
};

// The human manager's four centres (training, medical, business, stadium) and the club they belong to.
class cClubCentres
{
public:
    static constexpr const char* kTags[4] = {"TRAININGCENTRE", "MEDICALCENTRE", "BUSCENTRE", "STADIUM"};

    cClubCentres() { Reset(); }

    void Reset();
    // Sets the centres up for the club (handing the previous club's types back first) and records it: 1, or
    // 0 without a club.
    int32_t Setup(const RecordRef& club);
    // Hands the training, medical and business types back to the club record and resets the centres.
    int32_t Release();
    // Training, business, medical and stadium in that order; 0.
    int32_t DailyUpdate(uint32_t now);

    // 1 training, 2 medical, 3 business, 4 stadium; none otherwise.
    cFacility* GetCentre(int32_t n);
    const cFacility* GetCentre(int32_t n) const;
    cTrainingCentre& Training() { return m_Training; }
    const cTrainingCentre& Training() const { return m_Training; }
    cMedicalCentre& Medical() { return m_Medical; }
    const cMedicalCentre& Medical() const { return m_Medical; }
    cBusinessCentre& Business() { return m_Business; }
    const cBusinessCentre& Business() const { return m_Business; }
    cStadiumCentre& Stadium() { return m_Stadium; }
    const cStadiumCentre& Stadium() const { return m_Stadium; }
    RecordRef GetClubRef() const { return m_Club; }

    // --- Staff and the human manager
    // The centre's level when it is installed.
    bool GetTrainingLevel(int32_t& level) const;
    float GetTrainingFactor(const RecordRef& course) const { return m_Training.GetBonus(course); }
    bool GetMedicalLevel(int32_t& level) const;
    float GetMedicalFactor(const RecordRef& task) const { return m_Medical.GetBonus(task); }
    // The medical centre's plain rating, 0 without a centre.
    // The medical centre's rating by its level (mode 1); 0 without one.
    float GetMedicalRating() const { return m_Medical.IsInstalled() ? m_Medical.GetRating(1) : 0.0f; }

    // The four chunks in file order; a load resets each centre first. The first error.
    int32_t SaveChunks(cSaveStream& stream) const;
    int32_t LoadChunks(cSaveStream& stream);
    // A load sets the club back without setting the centres up again.
    void SetClubRef(const RecordRef& club) { m_Club = club; }

private:
    cTrainingCentre m_Training;
    cMedicalCentre m_Medical;
    cBusinessCentre m_Business;
    cStadiumCentre m_Stadium;
    RecordRef m_Club;
};

// The current user's centres when he has a club, else none.
cTrainingCentre* GetUserTrainingCentre();
cMedicalCentre* GetUserMedicalCentre();
cBusinessCentre* GetUserBusinessCentre();
cStadiumCentre* GetUserStadiumCentre();

// The save pair of the current user's four centres; without a user the chunks are written empty and read
// over.
int32_t ClubCentres_SaveChunk(cSaveStream& stream, void* context);
int32_t ClubCentres_LoadChunk(cSaveStream& stream, void* context);
