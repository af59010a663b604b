/*
 * Keeps a club's training, medical, business and stadium centres: their daily wear, paid repairs,
 * timed upgrades, bonuses and saved records. A day's work runs from cClubCentres down through
 * cFacility to cCentre, which moves time and condition on and returns event flags; cFacility then
 * turns a finished build into the new type, and ReportEvents turns the flags into messages and
 * career events. An upgrade is started first and judged afterwards, during a daily update, where a
 * refusal cancels it. Setup fills the centres from a club's stored facility types and its stadium,
 * and Release writes the three facility types back, so a switch of club must pass through both.
 */
#include "game/clubs/club_centres.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/facility_types.h"
#include "game/clubs/stadium.h"
#include "game/competitions/comp_rankings.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/competitions/ref_value_list.h"
#include "game/people/char_skill_types.h"
#include "game/people/characteristics.h"
#include "game/people/coach.h"
#include "game/people/physio.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/game_time.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

namespace
{
constexpr uint32_t kMinutesPerDay = 1440;
constexpr uint32_t kMinutesPerYear = 525600;
// Repair costs are a fifth of the price for each four days' worth of wear.
constexpr float kRepairShare = 0.2f;
constexpr float kRepairSpeed = 4.0f;
constexpr int32_t kRepairCategory = 35;
// Highest type id that BuildFromType and StartUpgrade accept; ids run from 1, and 0 stands for no
// type.
constexpr int32_t kMaxBuildableType = 87;

// Career events of the centres.
constexpr int32_t kEventCentreBuilt = 13;
constexpr int32_t kEventCentreHalfBuilt = 14;
constexpr int32_t kEventCentreWorn = 15;

// Messages of each kind: built, repaired, worn, and the upgrade refusals and approval.
enum eCentreMessage : int32_t
{
    kMsgTrainingBuilt = 1938,
    kMsgTrainingWorn = 1941,
    kMsgTrainingRepaired = 1947,
    kMsgMedicalBuilt = 1950,
    kMsgMedicalWorn = 1953,
    kMsgMedicalRepaired = 1959,
    kMsgStadiumBuilt = 1982,
    kMsgStadiumRepaired = 2003,
    kMsgStadiumWorn = 2006,
};
// The constants below fill these fields by position, so a change in the field order has to be made
// in all three of them as well.
struct UpgradeMessages
{
    int32_t tooSoon;
    int32_t staffTooWeak;
    int32_t tooDear;
    int32_t approved;
};
constexpr UpgradeMessages kTrainingUpgrade{1985, 1988, 863, 860};
constexpr UpgradeMessages kMedicalUpgrade{1991, 1994, 857, 854};
constexpr UpgradeMessages kStadiumUpgrade{1976, 1979, 1973, 866};
constexpr int32_t kMsgStadiumCrowdTooSmall = 869;
// Least share of the capacity that the average home crowd must fill: 17,000 in a ground of 20,000
// gives 0.85 and passes, 15,000 gives 0.75 and is refused.
constexpr float kStadiumFullEnough = 0.8f;

cFacility_Sys* FacilityTypes()
{
    return g_GameCore ? &Game().facilityTypes : nullptr;
}

// Drops the message when there is no game or the board is unset, so callers need not test for
// either.
void Post(int32_t type, const RecordRef& board)
{
    if (g_GameCore && board.IsSet()) Game().informer.PostMessage(type, board);
}

void CareerEvent(int32_t event, const RecordRef& subject, int32_t amount)
{
    if (g_GameCore) Game().progressor.RecordEvent(event, 0, subject, 0, amount, {}, {});
}

RecordRef BoardOf(const RecordRef& club)
{
    return RecordRef(club.index, kKindClubBoard);
}

// The party kind of a centre of each category as a payee.
uint16_t PartyKindOf(int32_t category)
{
    switch (category)
    {
    case cFacilityType::kTraining: return kKindTrainingCentre2;
    case cFacilityType::kMedical: return kKindMedicalCentre;
    case cFacilityType::kBusiness: return kKindBusinessCentre;
    case cFacilityType::kStadium: return kKindStadium;
    default: return kKindNone;
    }
}

// The upgrade checks all kinds share: the wait since installation, the staff member's level and the money.
// 0 with the refusal posted, else 1.
int32_t CheckCommonUpgrade(const cCentre& centre, const cPerson* staff, const cClub& club, uint32_t now,
                           const UpgradeMessages& messages)
{
    const RecordRef board = BoardOf(club.GetRef());
    // A centre installed later than now also counts as too soon; testing that first keeps the
    // unsigned subtraction from wrapping to a huge wait. The checks stop at the first failure, so
    // one refusal is posted at most.
    if (now < centre.GetInstalledTime() || now - centre.GetInstalledTime() < cCentre::kUpgradeWait)
    {
        Post(messages.tooSoon, board);
        return 0;
    }
    const int32_t target = centre.GetUpgradeTarget().index;
    const cFacility_Sys* types = FacilityTypes();
    // A missing staff member counts as level 0, below the lowest level of 1 that a present one is
    // clamped to.
    const int32_t staffLevel = staff ? std::clamp(staff->GetLevel(), 1, 8) : 0;
    if (!types || staffLevel < types->GetLevel(target))
    {
        Post(messages.staffTooWeak, board);
        return 0;
    }
    // The price may exceed the balance by a quarter: with 800,000 in the bank, a type costing up
    // to 1,000,000 passes. The sum is done in 64 bits.
    const int64_t balance = club.GetBankBalance();
    if (balance + balance / 4 < types->GetPrice(target))
    {
        Post(messages.tooDear, board);
        return 0;
    }
    return 1;
}

// The club's average home crowd from its league's attendance statistics (at most 30 clubs listed); its tier
// crowd when it is not listed, or has no home match yet to take an average of.
uint32_t AverageHomeCrowd(const cClub& club)
{
    // Needs a running game, which the stadium's CheckUpgrade has tested before it calls this. The
    // average is a whole-number division, so fractions of a spectator are dropped.
    if (const int32_t league = club.GetLeagueRef().index; league != 0)
    {
        RefValueList ranked(30);
        Game().compDefinitions.RankByAveragePerMatch(&league, 1, &ranked);
        for (const RefValueEntry& entry : ranked.Entries())
            if (entry.ref == club.GetRef() && entry.values[kStatMatches] != 0)
                return static_cast<uint32_t>(entry.values[kStatValue1] / entry.values[kStatMatches]);
    }
    return club.GetTierCrowd();
}

// (weight a + weight b) / 2 x condition for the two weights a skill type names (1..5; others count 0).
float SkillTypeBonus(const cCentre& centre, uint32_t skillType)
{
    const cCharSkillType* type = g_CharSkillTypes ? g_CharSkillTypes->GetType(static_cast<int32_t>(skillType))
                                                  : nullptr;
    if (!type) return 0.0f;
    const auto weight = [&centre](uint32_t n) { return n >= 1 && n <= 5 ? centre.GetWeight(static_cast<int32_t>(n)) : 0.0f; };
    // Weights of 0.8 and 0.4 at condition 0.5 give 0.6 x 0.5 = 0.3, so a worn centre helps less
    // than a fresh one with the same weights.
    return (weight(type->characteristic1) + weight(type->characteristic2)) * 0.5f * centre.GetCondition();
}
} // namespace

// --- cCentre

void cCentre::Reset()
{
    m_Name = m_SecondText = m_ThirdText = 0;
    m_Reserved = 0;
    m_Level = 1;
    m_UnderConstruction = m_Installed = m_UnderRepair = m_Warned = m_Approved = false;
    m_NeedsRepair = false;
    m_PercentSeen = 0;
    m_OwnerParty = RecordRef();
    std::fill(std::begin(m_Weights), std::end(m_Weights), 0.0f);
    m_Price = 0;
    m_DecayRate = 0.0f;
    m_Condition = 1.0f;
    m_RepairSpent = 0.0f;
    m_BuildDays = 0;
    m_BuildEnd = m_BuildStart = m_InstalledTime = 0;
    m_UpgradeTarget = RecordRef();
}

int32_t cCentre::GetPercentDone(uint32_t now) const
{
    if (m_BuildStart == 0 || now >= m_BuildEnd || m_BuildDays <= 0) return 100;
    const float left = static_cast<float>(m_BuildEnd - now) / static_cast<float>(m_BuildDays * kMinutesPerDay);
    return static_cast<int32_t>((1.0f - left) * 100.0f);
}

uint32_t cCentre::GetMinutesLeft(uint32_t now) const
{
    return m_BuildStart != 0 && now < m_BuildEnd ? m_BuildEnd - now : 0;
}

// Averages over six slots although BuildFromType fills just 1 to 5 and leaves slot 0 at 0: five
// weights of 0.6 sum to 3.0 and give 0.5, not 0.6. Mode 1 scales this by level / 8, so level 4
// makes it 0.25.
float cCentre::GetRating(int32_t mode) const
{
    float sum = 0.0f;
    for (const float w : m_Weights)
        sum += w;
    const float mean = sum / 6.0f;
    return mode == 1 ? mean * static_cast<float>(m_Level) * 0.125f : mean;
}

// A day of repair restores four days' worth of decay. At condition 0.75 and decay 0.01, 0.25 /
// 0.04 = 6.25 is rounded up to 7 days.
int32_t cCentre::GetRepairDays() const
{
    // A centre that does not wear needs no repair.
    if (m_DecayRate <= 0.0f) return 0;
    return static_cast<int32_t>(std::ceil((1.0f - m_Condition) / (m_DecayRate * kRepairSpeed)));
}

// Follows the rounded-up day count, so a part day is charged as a whole one. Seven days at decay
// 0.01 and a price of 1,000,000 come to about 7 x 8,000 = 56,000.
int32_t cCentre::GetRepairCost() const
{
    const float days = static_cast<float>(GetRepairDays());
    return static_cast<int32_t>(days * static_cast<float>(m_Price) * kRepairShare * m_DecayRate * kRepairSpeed);
}

// The whole cost is charged at the start, from the current user's club to m_OwnerParty.
// DailyUpdate then raises the condition day by day and adds up m_RepairSpent without charging
// again. Returns 0 when a repair is already running or the centre does not wear.
int32_t cCentre::StartRepair()
{
    if (m_UnderRepair || m_DecayRate <= 0.0f) return 0;
    m_UnderRepair = true;
    const int32_t cost = GetRepairCost();
    if (g_GameCore) ClubTransaction(Game().users.GetCurrentClubRef(), m_OwnerParty, cost, kRepairCategory);
    return 1;
}

// Moves the centre on by one day in a fixed order: the build first, then either repair or wear. A
// day under repair returns early, so it brings no wear and draws no random number.
int32_t cCentre::DailyUpdate(uint32_t now)
{
    if (!m_Installed) return kEventNotInstalled;
    int32_t events = kEventNone;
    // A nonzero m_BuildStart is the sign that a build is running; the construction flag is set
    // again from it here.
    if (m_BuildStart != 0)
    {
        m_UnderConstruction = true;
        events += kEventBuilding;
        if (now >= m_BuildEnd)
        {
            m_UnderConstruction = false;
            m_PercentSeen = 0;
            m_InstalledTime = now;
            m_BuildStart = 0;
            // Full condition also makes a repair still in progress finish further down in this
            // same call.
            m_Condition = 1.0f;
            // Assigned rather than added, so the building event gathered above is dropped and
            // ReportEvents does not ask for approval on the day of completion.
            events = kEventNone | kEventBuilt;
        }
        m_PercentSeen = GetPercentDone(now);
    }

    if (m_UnderRepair)
    {
        const float d = m_DecayRate * kRepairSpeed;
        m_RepairSpent += static_cast<float>(m_Price) * kRepairShare * d;
        m_Condition += d;
        if (m_Condition >= 1.0f)
        {
            m_UnderRepair = m_Warned = false;
            m_NeedsRepair = false;
            m_Condition = 1.0f;
            return events + kEventRepaired;
        }
        return events + kEventRepairing;
    }

    // The top 20 bits plus one, over 524288, give a factor above 0 and up to 2. Halved and added
    // to the fixed half, the wear lies between just over 0.5 and 1.5 times the decay rate; a
    // shifted value of 524287 gives exactly one decay rate.
    const uint32_t c = NextRandom();
    const float wear = static_cast<float>((c >> 12) + 1) / 524288.0f * m_DecayRate * 0.5f + m_DecayRate * 0.5f;
    m_Condition = std::clamp(m_Condition - wear, 0.0f, 1.0f);
    // Rounded to whole percent, so the centre needs repair once its condition falls below about
    // 0.995. The warning to the board waits for the lower kWarnCondition.
    if (static_cast<int32_t>(m_Condition * 100.0f + 0.5f) <= 99)
    {
        m_NeedsRepair = true;
        events += kEventWorn;
    }
    return events;
}

const char* cCentre::GetName() const
{
    const cFacility_Sys* types = FacilityTypes();
    return types && m_Type ? types->GetText(m_Name) : "???";
}

const char* cCentre::GetSecondText() const
{
    const cFacility_Sys* types = FacilityTypes();
    return types && m_Type ? types->GetText(m_SecondText) : "???";
}

const char* cCentre::GetThirdText() const
{
    const cFacility_Sys* types = FacilityTypes();
    return types && m_Type ? types->GetText(m_ThirdText) : "???";
}

// Cuts the fraction off before limiting to 1..6: a quality of 0.75 gives 4.5 and so 4 stars, and a
// quality near 0 still shows one star.
int32_t cCentre::GetStarRating() const
{
    const int32_t stars = static_cast<int32_t>(GetQuality(1) * 6.0f);
    return stars < 1 ? 1 : stars > 6 ? 6 : stars;
}

namespace
{
// Null for a centre without a type or without a game, which the figure getters below turn into 0.
const cFacilityType* TypeOfCentre(int32_t id)
{
    const cFacility_Sys* types = FacilityTypes();
    return types != nullptr && id != 0 ? types->GetType(id) : nullptr;
}
} // namespace

const char* cCentre::GetTypeTextA() const
{
    const cFacility_Sys* types = FacilityTypes();
    return types != nullptr ? types->GetFourthText(m_Type) : "Unknown";
}

const char* cCentre::GetTypeTextB() const
{
    const cFacility_Sys* types = FacilityTypes();
    return types != nullptr ? types->GetFifthText(m_Type) : "Unknown";
}

int32_t cCentre::GetTypeDurability() const
{
    const cFacilityType* type = TypeOfCentre(m_Type);
    return type != nullptr ? type->lifetime : 0;
}

int32_t cCentre::GetTypePercent() const
{
    const cFacilityType* type = TypeOfCentre(m_Type);
    return type != nullptr ? static_cast<int32_t>(std::lround(type->extraValue * 100.0f)) : 0;
}

int32_t cCentre::GetTypeFigure() const
{
    const cFacilityType* type = TypeOfCentre(m_Type);
    return type != nullptr ? type->valueE : 0;
}

// One description of the record serves both saving and loading, so the two cannot drift apart in
// offsets. Packed fields go through the locals state and status: filled from the members before
// the io call, and unpacked after it when loading.
template <class IO> void cCentre::Transfer(IO& io)
{
    io.U16(0, m_Name);
    io.U16(2, m_SecondText);
    io.U16(4, m_ThirdText);
    io.U8(6, m_Reserved);
    // Bits 0 to 2 hold the level less one, so only levels 1 to 8 survive a save; a level of 9
    // would come back as 1. An installed level 3 centre with no other flag gives 2 + 0x10 = 0x12.
    uint8_t state = static_cast<uint8_t>((m_Level - 1) & 7) | (m_UnderConstruction ? 0x08 : 0) |
                    (m_Installed ? 0x10 : 0) | (m_UnderRepair ? 0x20 : 0) | (m_Warned ? 0x40 : 0) |
                    (m_Approved ? 0x80 : 0);
    io.U8(7, state);
    // Bit 0 is the repair flag and the next eight bits hold the percentage: 50 percent with repair
    // needed packs as 100 + 1 = 101.
    uint32_t status = (m_NeedsRepair ? 1u : 0u) | (static_cast<uint32_t>(m_PercentSeen & 0xFF) << 1);
    io.U32(8, status);
    if constexpr (IO::kLoading)
    {
        m_Level = (state & 7) + 1;
        m_UnderConstruction = state & 0x08;
        m_Installed = state & 0x10;
        m_UnderRepair = state & 0x20;
        m_Warned = state & 0x40;
        m_Approved = state & 0x80;
        m_NeedsRepair = status & 1;
        m_PercentSeen = static_cast<int32_t>((status >> 1) & 0xFF);
    }
    io.Ref(12, m_OwnerParty);
    io.S32(16, m_Type);
    for (int32_t i = 0; i < 6; ++i)
        io.F32(20 + 4 * static_cast<size_t>(i), m_Weights[i]);
    io.S32(44, m_Price);
    io.F32(48, m_DecayRate);
    io.F32(52, m_Condition);
    io.F32(56, m_RepairSpent);
    io.S32(60, m_BuildDays);
    io.U32(64, m_BuildEnd);
    io.U32(68, m_BuildStart);
    io.U32(72, m_InstalledTime);
    io.Ref(76, m_UpgradeTarget);
}

void cCentre::Write(uint8_t* record) const
{
    cRecordWriter w(record, kRecordSize);
    cRecordSave io(w);
    // Transfer is not const because loading assigns the members; the branch that does so is not
    // compiled for cRecordSave.
    const_cast<cCentre*>(this)->Transfer(io);
    // Clears bytes 80 to 99, where cFacility::Write puts its own fields afterwards.
    io.Zero(80, 20);
}

void cCentre::Read(const uint8_t* record)
{
    cRecordReader r(record, kRecordSize);
    cRecordLoad io(r);
    Transfer(io);
}

// --- cFacility

void cFacility::Reset()
{
    cCentre::Reset();
    m_Type = 0;
    m_Category = 0;
    m_Value = 0.0f;
    m_OwnerClub = m_SecondRef = RecordRef();
    m_Size = 0;
}

// The base must write first, because it zeroes the bytes from 80 on that are filled here.
void cFacility::Write(uint8_t* record) const
{
    cCentre::Write(record);
    cRecordWriter w(record, kRecordSize);
    w.S32(80, m_Category);
    w.F32(84, m_Value);
    w.U32(88, m_OwnerClub.ToWord());
    w.U32(92, m_SecondRef.ToWord());
    w.S32(96, m_Size);
}

void cFacility::Read(const uint8_t* record)
{
    cCentre::Read(record);
    cRecordReader r(record, kRecordSize);
    m_Category = r.S32(80);
    m_Value = r.F32(84);
    m_OwnerClub = RecordRef::FromWord(r.U32(88));
    m_SecondRef = RecordRef::FromWord(r.U32(92));
    m_Size = r.S32(96);
}

// Copies the type's figures into the centre and gives it a random age. An unknown type returns 0
// and changes nothing. Condition, build times and the upgrade target are not touched, so callers
// reset those themselves.
int32_t cFacility::BuildFromType(int32_t typeId, const RecordRef& ownerClub, uint32_t now)
{
    const cFacility_Sys* types = FacilityTypes();
    const cFacilityType* type = types && typeId >= 1 && typeId <= kMaxBuildableType ? types->GetType(typeId)
                                                                                    : nullptr;
    if (!type) return 0;
    m_OwnerClub = ownerClub;
    m_Type = typeId;
    m_Installed = true;
    m_Category = type->category;
    const uint16_t partyKind = PartyKindOf(m_Category);
    // The party that repair payments go to: the club's index combined with the kind that fits the
    // category, or unset for other categories.
    m_OwnerParty = partyKind ? RecordRef(ownerClub.index, partyKind) : RecordRef();
    m_Name = type->name;
    m_SecondText = type->secondText;
    m_ThirdText = type->thirdText;
    m_Reserved = 7;
    m_Level = std::clamp(type->level, 1, 8);
    m_Price = type->price;
    m_BuildDays = type->buildDays;
    m_Size = type->size;
    const uint32_t r1 = NextRandom();
    const uint32_t r2 = NextRandom();
    // Places the installation 1 to just under 11 years in the past, so that existing centres
    // differ in age. Remainders of 10 days and 2 years give 3 years and 10 days ago. A centre that
    // has just been built gets the true time from DailyUpdate instead.
    m_InstalledTime = now - (r1 % 365) * kMinutesPerDay - (r2 % 10) * kMinutesPerYear - kMinutesPerYear;
    for (int32_t i = 1; i < 6; ++i)
        m_Weights[i] = type->weights[i];
    m_DecayRate = std::clamp(type->decayRate, 0.0f, 1.0f);
    return 1;
}

// Only sets the target and the clock; the centre keeps its present type, level and weights until
// the build ends. The approval checks come later, from ReportEvents. Returns 0 if a build is
// running or the id is outside 1 to 87.
int32_t cFacility::StartUpgrade(int32_t typeId, uint32_t now)
{
    if (m_UnderConstruction || typeId < 1 || typeId > kMaxBuildableType) return 0;
    const cFacility_Sys* types = FacilityTypes();
    const cFacilityType* type = types ? types->GetType(typeId) : nullptr;
    m_UpgradeTarget = RecordRef(static_cast<uint16_t>(typeId), kKindFacilityType);
    m_UnderConstruction = true;
    m_BuildDays = type ? type->buildDays : 0;
    m_BuildStart = now;
    // Game time is in minutes: 30 build days end 43,200 minutes after the start.
    m_BuildEnd = m_BuildStart + static_cast<uint32_t>(m_BuildDays) * kMinutesPerDay;
    return 1;
}

int32_t cFacility::StartBuild(int32_t typeId)
{
    return StartUpgrade(typeId, g_GameCore != nullptr ? Game().clock.GetTime() : 0);
}

// Clears the approval too, so the next upgrade has to be judged afresh.
int32_t cFacility::CancelUpgrade()
{
    if (!m_UnderConstruction) return 0;
    m_UpgradeTarget = RecordRef();
    m_UnderConstruction = false;
    m_BuildStart = m_BuildEnd = 0;
    m_Approved = false;
    return 1;
}

int32_t cFacility::DailyUpdate(uint32_t now)
{
    const int32_t events = cCentre::DailyUpdate(now);
    // kEventNotInstalled is compared as a whole value, so it is ruled out before any single flag
    // is tested.
    if (events != kEventNotInstalled && (events & kEventBuilt))
    {
        BuildFromType(m_UpgradeTarget.index, m_OwnerClub, now);
        // Must follow BuildFromType, which has just set a random past date; without it the new
        // centre would look years old and the wait before the next upgrade would be cut short.
        m_InstalledTime = now;
        m_Approved = false;
        m_UpgradeTarget = RecordRef();
        m_UnderConstruction = false;
        m_BuildStart = m_BuildEnd = 0;
        m_NeedsRepair = false;
        // The base update may already have worn the centre on its completion day, so condition and
        // repair flag are set back to new.
        m_Condition = 1.0f;
        m_Warned = false;
    }
    return events;
}

// Unset unless the owner is a club that can be found; ReportEvents then posts nothing and leaves
// any build alone.
RecordRef cFacility::BoardOfOwner() const
{
    if (!g_GameCore || !m_OwnerClub.IsOfKind(kKindClub) || !m_OwnerClub.GetClub()) return RecordRef();
    return BoardOf(m_OwnerClub);
}

// Entries 0 to 2 of messages are for built, repaired and worn; the last is not read. percentBefore
// must be the percentage from before the day's update. The events are handed back unchanged, even
// when the upgrade is cancelled here.
int32_t cFacility::ReportEvents(int32_t events, int32_t percentBefore, uint32_t now, const int32_t (&messages)[4])
{
    const RecordRef board = BoardOfOwner();
    if (events == kEventNotInstalled || !board.IsSet()) return events;
    if (events & kEventBuilt)
    {
        Post(messages[0], board);
        // The daily update has already switched the centre over, so m_Type is the new type here.
        CareerEvent(kEventCentreBuilt, m_OwnerClub, m_Type);
    }
    if (events & kEventRepaired)
    {
        Post(messages[1], board);
        m_Warned = false;
    }
    if (events & kEventBuilding)
    {
        // The first building day after StartUpgrade settles the matter: CheckUpgrade either sets
        // m_Approved, which skips the check on later days, or posts a refusal and the build is
        // cancelled. The early return leaves a wear warning for another day.
        if (!m_Approved) CheckUpgrade(now);
        if (!m_Approved)
        {
            CancelUpgrade();
            return events;
        }
        // Fires on the one day the percentage crosses the half, for instance from 48 to 51.
        if (percentBefore < 50 && m_PercentSeen >= 50) CareerEvent(kEventCentreHalfBuilt, m_OwnerClub, m_PercentSeen);
    }
    // m_Warned limits this to one message per spell of wear; a finished repair or a new build
    // clears it.
    if ((events & kEventWorn) && !m_Warned && m_Condition < kWarnCondition)
    {
        Post(messages[2], board);
        CareerEvent(kEventCentreWorn, m_OwnerClub, m_Type);
        m_Warned = true;
    }
    return events;
}

// --- The kinds

int32_t cTrainingCentre::DailyUpdate(uint32_t now)
{
    // Read in a statement of its own, because cFacility::DailyUpdate changes m_PercentSeen and the
    // order in which call arguments are evaluated is not fixed.
    const int32_t before = m_PercentSeen;
    return ReportEvents(cFacility::DailyUpdate(now), before, now,
                        {kMsgTrainingBuilt, kMsgTrainingRepaired, kMsgTrainingWorn, 0});
}

int32_t cMedicalCentre::DailyUpdate(uint32_t now)
{
    const int32_t before = m_PercentSeen;
    return ReportEvents(cFacility::DailyUpdate(now), before, now,
                        {kMsgMedicalBuilt, kMsgMedicalRepaired, kMsgMedicalWorn, 0});
}

int32_t cStadiumCentre::DailyUpdate(uint32_t now)
{
    // The stadium never asks to skip its day.
    const int32_t before = m_PercentSeen;
    return ReportEvents(cFacility::DailyUpdate(now), before, now,
                        {kMsgStadiumBuilt, kMsgStadiumRepaired, kMsgStadiumWorn, 0});
}

int32_t cTrainingCentre::CheckUpgrade(uint32_t now)
{
    // Judged against the current user's club and coach, not against m_OwnerClub.
    const cClub* club = g_GameCore ? Game().users.GetCurrentClub() : nullptr;
    if (!club) return 0;
    if (!CheckCommonUpgrade(*this, GetUserCoach(), *club, now, kTrainingUpgrade)) return 0;
    m_Approved = true;
    Post(kTrainingUpgrade.approved, BoardOf(club->GetRef()));
    return 1;
}

int32_t cMedicalCentre::CheckUpgrade(uint32_t now)
{
    const cClub* club = g_GameCore ? Game().users.GetCurrentClub() : nullptr;
    if (!club) return 0;
    if (!CheckCommonUpgrade(*this, GetUserPhysio(), *club, now, kMedicalUpgrade)) return 0;
    m_Approved = true;
    Post(kMedicalUpgrade.approved, BoardOf(club->GetRef()));
    return 1;
}

int32_t cStadiumCentre::CheckUpgrade(uint32_t now)
{
    const cClub* club = g_GameCore ? Game().users.GetCurrentClub() : nullptr;
    if (!club) return 0;
    // The user's own level stands in for staff here, and the crowd is looked at only after the
    // shared checks have passed.
    if (!CheckCommonUpgrade(*this, Game().users.GetCurrentUser(), *club, now, kStadiumUpgrade)) return 0;
    const float average = static_cast<float>(AverageHomeCrowd(*club));
    const cStadium* stadium = m_SecondRef.IsOfKind(kKindStadium) ? Game().stadiums.Get(m_SecondRef.index) : nullptr;
    // The linked stadium's capacity comes first; m_Size serves when there is none. A capacity of 0
    // is refused, which also avoids a division by zero.
    const int32_t capacity = stadium ? stadium->GetCapacity() : m_Size;
    if (capacity <= 0 || average / static_cast<float>(capacity) < kStadiumFullEnough)
    {
        Post(kMsgStadiumCrowdTooSmall, BoardOf(club->GetRef()));
        return 0;
    }
    m_Approved = true;
    Post(kStadiumUpgrade.approved, BoardOf(club->GetRef()));
    return 1;
}

// Use 0 is open to any centre; other uses need an owner club run by a human and a current user.
bool cTrainingCentre::IsUsable(int32_t use) const
{
    if (use == 0) return true;
    const cClub* club = m_OwnerClub.IsOfKind(kKindClub) ? m_OwnerClub.GetClub() : nullptr;
    return club && club->IsHumanManaged() && g_GameCore && Game().users.GetCurrentUser();
}

float cTrainingCentre::GetBonus(const RecordRef& course) const
{
    cCoach* coach = g_GameCore ? GetUserCoach() : nullptr;
    const cTrainingSlot* slot = coach ? coach->GetCourse(course) : nullptr;
    return slot ? SkillTypeBonus(*this, slot->GetSkillType()) : 0.0f;
}

// Looks through the physio's eight task slots for the given report and takes the skill type from
// the matching one; no match gives 0.
float cMedicalCentre::GetBonus(const RecordRef& task) const
{
    cPhysio* physio = g_GameCore ? GetUserPhysio() : nullptr;
    if (!physio || !task.IsOfKind(kKindPhysioReport)) return 0.0f;
    for (int32_t slot = 0; slot < 8; ++slot)
        if (const cPhysioTask* entry = physio->GetTask(slot); entry && entry->GetRef() == task)
            return SkillTypeBonus(*this, entry->GetSkillType());
    return 0.0f;
}

float cMedicalCentre::GetInjuryFactor(int32_t physioSkill) const
{
    // The centre's weights 1..5 are the inputs of a characteristic's blend.
    class WeightInputs : public cCharacteristicContext
    {
    public:
        explicit WeightInputs(const cCentre& centre) : m_Centre(centre) {}
        float GetCharacteristicInput(int32_t k) const override { return m_Centre.GetWeight(k); }

    private:
        const cCentre& m_Centre;
    };
    const cCharSkillType* type =
        g_CharSkillTypes && physioSkill > 0 ? g_CharSkillTypes->GetType(physioSkill) : nullptr;
    const cCharacteristic* first = type ? type->GetCharacteristic1() : nullptr;
    const cCharacteristic* second = type ? type->GetCharacteristic2() : nullptr;
    // 1.0 leaves a product unchanged, so an unknown skill has no effect when the result is used as
    // a factor.
    if (!first || !second) return 1.0f;
    const WeightInputs inputs(*this);
    return (first->EvaluateContext(&inputs) + second->EvaluateContext(&inputs)) * 0.5f;
}

// Takes the stadium type nearest in size, then puts the real capacity back over the type's own
// size. The link to the stadium is set after Reset, which would clear it, and BuildFromType leaves
// it in place.
void cStadiumCentre::SetupFromStadium(const cStadium& stadium, uint32_t now)
{
    Reset();
    m_SecondRef = stadium.GetRef();
    const cFacility_Sys* types = FacilityTypes();
    const int32_t type = types ? types->FindNearestSize(cFacilityType::kStadium, stadium.GetCapacity()) : -1;
    if (type > 0) BuildFromType(type, stadium.GetOwningClubRef(), now);
    m_Size = stadium.GetCapacity();
}

// --- cClubCentres

void cClubCentres::Reset()
{
    m_Training.Reset();
    m_Medical.Reset();
    m_Business.Reset();
    m_Stadium.Reset();
    m_Club = RecordRef();
}

// Moving to another club releases the old one first, even if the new one then cannot be found.
// Calling it again for the same club skips Release and rebuilds the centres from the stored types.
// A stored type of 0 leaves that centre empty.
int32_t cClubCentres::Setup(const RecordRef& club)
{
    if (m_Club.IsSet() && m_Club != club) Release();
    cClub* record = g_GameCore && club.IsOfKind(kKindClub) ? club.GetClub() : nullptr;
    if (!record) return 0;
    const uint32_t now = Game().clock.GetTime();
    cFacility* const built[3] = {&m_Training, &m_Medical, &m_Business};
    for (int32_t i = 0; i < 3; ++i)
    {
        built[i]->Reset();
        if (const uint8_t type = record->GetFacilityType(i)) built[i]->BuildFromType(type, club, now);
    }
    m_Stadium.Reset();
    const RecordRef stadiumRef = record->GetStadiumRef();
    if (const cStadium* stadium = stadiumRef.IsOfKind(kKindStadium) ? Game().stadiums.Get(stadiumRef.index) : nullptr)
        m_Stadium.SetupFromStadium(*stadium, now);
    // The club is recorded, so that the centres' work and messages reach it and Release hands the types back.
    m_Club = club;
    return 1;
}

// Only the type ids go back to the club, and they fit in a byte since they end at 87. Condition,
// age and a running upgrade are lost, and the stadium centre's type is not handed back.
int32_t cClubCentres::Release()
{
    if (cClub* club = g_GameCore && m_Club.IsOfKind(kKindClub) ? m_Club.GetClub() : nullptr)
    {
        const cFacility* const built[3] = {&m_Training, &m_Medical, &m_Business};
        for (int32_t i = 0; i < 3; ++i)
            club->SetFacilityType(i, static_cast<uint8_t>(built[i]->GetTypeId() & 0xFF));
    }
    Reset();
    return 1;
}

// Wear draws from the shared random sequence, so another order would give the centres different
// draws.
int32_t cClubCentres::DailyUpdate(uint32_t now)
{
    m_Training.DailyUpdate(now);
    m_Business.DailyUpdate(now);
    m_Medical.DailyUpdate(now);
    m_Stadium.DailyUpdate(now);
    return 0;
}

// Centres are numbered from 1, and the chunk tags follow the same order at n - 1. Other numbers
// give null.
cFacility* cClubCentres::GetCentre(int32_t n)
{
    switch (n)
    {
    case 1: return &m_Training;
    case 2: return &m_Medical;
    case 3: return &m_Business;
    case 4: return &m_Stadium;
    default: return nullptr;
    }
}

const cFacility* cClubCentres::GetCentre(int32_t n) const
{
    return const_cast<cClubCentres*>(this)->GetCentre(n);
}

// Leaves level untouched when it returns false.
bool cClubCentres::GetTrainingLevel(int32_t& level) const
{
    if (!m_Training.IsInstalled()) return false;
    level = m_Training.GetLevel();
    return true;
}

bool cClubCentres::GetMedicalLevel(int32_t& level) const
{
    if (!m_Medical.IsInstalled()) return false;
    level = m_Medical.GetLevel();
    return true;
}

// Writes four chunks of one record each and stops at the first nonzero result. LoadChunks expects
// them in the same order.
int32_t cClubCentres::SaveChunks(cSaveStream& stream) const
{
    for (int32_t n = 1; n <= 4; ++n)
    {
        int32_t result = stream.BeginWriteChunk(kTags[n - 1], static_cast<uint16_t>(cCentre::kRecordSize), 1,
                                                cSaveStream::kChunkCompressed);
        if (result != 0) return result;
        uint8_t record[cCentre::kRecordSize] = {};
        GetCentre(n)->Write(record);
        if ((result = stream.Write(record, sizeof record)) != 0) return result;
    }
    return 0;
}

int32_t cClubCentres::LoadChunks(cSaveStream& stream)
{
    for (int32_t n = 1; n <= 4; ++n)
    {
        cFacility* centre = GetCentre(n);
        // Reset before reading, so a failure leaves this centre empty, the earlier ones loaded and
        // the later ones as they were.
        centre->Reset();
        int32_t result = stream.BeginReadChunk(kTags[n - 1]);
        if (result != 0) return result;
        const SaveChunkHeader& header = stream.GetLastHeader();
        if (std::strncmp(header.tag, kTags[n - 1], SaveChunkHeader::kTagSize) != 0 ||
            header.recordSize != cCentre::kRecordSize)
            return kSaveErrBadChunk;
        if (header.recordCount != 1) return kSaveErrCountNotOne;
        uint8_t record[cCentre::kRecordSize] = {};
        if ((result = stream.Read(record, sizeof record)) != 0) return result;
        centre->Read(record);
    }
    return 0;
}

// The centre belongs to the user's own set, so the caller must not delete it. Null without a game,
// a user or a club.
cTrainingCentre* GetUserTrainingCentre()
{
    cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    return user && user->GetClub() ? &user->Centres().Training() : nullptr;
}

cMedicalCentre* GetUserMedicalCentre()
{
    cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    return user && user->GetClub() ? &user->Centres().Medical() : nullptr;
}

cBusinessCentre* GetUserBusinessCentre()
{
    cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    return user && user->GetClub() ? &user->Centres().Business() : nullptr;
}

cStadiumCentre* GetUserStadiumCentre()
{
    cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    return user && user->GetClub() ? &user->Centres().Stadium() : nullptr;
}

int32_t ClubCentres_SaveChunk(cSaveStream& stream, void* /*context*/)
{
    // Without a user the chunks still keep their places in the file, with centres that hold nothing.
    const cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    if (user) return user->Centres().SaveChunks(stream);
    const cClubCentres none;
    return none.SaveChunks(stream);
}

int32_t ClubCentres_LoadChunk(cSaveStream& stream, void* /*context*/)
{
    cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    if (!user)
    {
        // Reads into a throwaway set, so the stream still moves past these chunks.
        cClubCentres none;
        return none.LoadChunks(stream);
    }
    const int32_t result = user->Centres().LoadChunks(stream);
    // The records do not hold the set's own club reference, so it is taken from the user again,
    // whether or not loading succeeded.
    user->Centres().SetClubRef(user->GetClubRef());
    return result;
}
