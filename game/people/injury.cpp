/*
 * Chooses an injury type, rolls how long it lasts, counts it down and estimates how a physio
 * shortens it. PickRandomInjuryType yields a type, Start stamps it with the game time and rolls
 * the duration, ApplyPhysioSkills diagnoses it and reworks that duration, and Recover runs the
 * remaining time down. The estimates are const and compute from the stored duration and the type's
 * table row, so calling them leaves the record unchanged. Times are game minutes, and several
 * results are cut down to whole days. Random draws come from the game's generator, so adding or
 * dropping one shifts the draws that follow.
 */
#include "game/people/injury.h"

#include <cmath>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/people/person_skills.h"
#include "game/people/physio.h"
#include "game/people/staff_work.h"
#include "game/people/player.h"
#include "game/world/game_core.h"
#include "game/world/record_transfer.h"
#include "game/world/game_random.h"
#include "game/world/game_time.h"
#include "game/world/game_texts.h"
#include "game/world/save_record.h"

namespace
{

constexpr uint32_t kDay = GameTime::kMinutesPerDay;
constexpr uint32_t kWeek = GameTime::kMinutesPerWeek;
constexpr int32_t kNotApplicableText = 222;
// Text id for grade 'A'; the other grades follow in sequence, so 'C' gives 504 + 2 = 506.
constexpr int32_t kSeverityTextA = 504;
constexpr int32_t kSkillDiagnosis = 34;
constexpr int32_t kSkillRecovery = 46;
// Characteristic kind of recovery from injury.
constexpr uint32_t kRecoveryCharacteristic = 9;

} // namespace

// clang-format off
const InjuryType InjuryTypeTable[kInjuryTypeCount] = {
    // type grade loss full  wmin wmax compl return recur name gk undiag skill
    { 0,  0,  0, 100,  0,  0,   0,  0,  0,  78, 0, 222,  0},
    { 1, 'A', 100, 90, 16, 32,  80, 50, 50,  79, 0, 472, 36},
    { 2, 'A', 100, 80, 40, 78, 100, 50, 50,  80, 0, 472, 36},
    { 3, 'A', 100, 90, 16, 40,  50, 50, 50,  81, 0, 469, 35},
    { 4, 'A', 100, 80, 26, 52, 100, 50, 50,  82, 0, 471, 35},
    { 5, 'A', 100, 90, 12, 26,  50, 50, 50,  83, 0, 471, 38},
    { 6, 'A', 100, 90, 12, 52,  90, 50, 50,  84, 0, 476, 42},
    { 7, 'B', 100, 90, 12, 26,  50, 50, 50,  86, 0, 472, 36},
    { 8, 'B', 100, 90,  6, 52,  30, 50, 50,  88, 0, 470, 37},
    { 9, 'B', 100, 90,  6, 40,  30, 50, 50,  89, 0, 478, 35},
    {10, 'B', 100, 100, 6, 12,   0, 80, 50,  90, 0, 477, 41},
    {11, 'B', 100, 100, 6, 20,   0, 80, 50,  91, 0, 477, 41},
    {12, 'B', 100, 100, 6,  8,   0, 90, 50,  92, 0, 476, 42},
    {13, 'B', 100, 100, 3,  6,   0, 60, 50,  93, 0, 473, 39},
    {14, 'B', 100, 100, 6, 12,   0, 50, 50,  94, 0, 468, 35},
    {15, 'B', 100, 100, 6,  8,   0, 90, 50,  95, 0, 476, 42},
    {16, 'B', 100, 90,  6,  8,   0, 50, 50,  96, 0, 470, 37},
    {17, 'B', 100, 90,  6,  8,   0, 60, 50,  97, 0, 468, 35},
    {18, 'B', 100, 100, 3, 12,  20, 70, 50,  99, 0, 477, 41},
    {19, 'B', 100, 100, 5, 10,  30, 70, 50, 100, 0, 477, 41},
    {20, 'B', 100, 100, 8, 12, 100, 50, 50, 101, 0, 474, 40},
    {21, 'C', 100, 100, 2, 12,   0, 50, 50, 103, 0, 470, 37},
    {22, 'C', 100, 100, 2,  4,   0, 70, 50, 104, 0, 475, 42},
    {23, 'C', 100, 100, 8, 16,  50, 50, 50, 105, 0, 470, 37},
    {24, 'C', 100, 100, 2, 12,   0, 50, 50, 106, 0, 470, 40},
    {25, 'C', 100, 100, 2, 12,   0, 50, 50, 107, 0, 470, 37},
    {26, 'C', 100, 100, 4,  8,   0, 80, 50, 108, 1, 478, 41},
    {27, 'C', 100, 100, 2,  3,   0, 80, 50, 109, 1, 478, 41},
    {28, 'D',  20, 100, 0,  0,   0,  0, 50, 110, 0, 470, 37},
    {29, 'D',  30, 100, 1,  3,   0,  0, 50, 111, 0, 470, 37},
    {30, 'D',  30, 100, 1,  3,   0,  0, 50, 112, 0, 470, 37},
    {31, 'D',  30, 100, 1,  3,   0,  0, 50, 113, 0, 470, 37},
    {32, 'D',  30, 100, 1,  3,   0,  0, 50, 115, 0, 472, 36},
    {33, 'D',  30, 100, 1,  2,   0,  0, 50, 116, 0, 470, 40},
    {34, 'E',  20, 100, 1,  0,   0,  0,  0, 117, 0, 479, 42},
    {35, 'E',  20, 100, 1,  0,   0,  0,  0, 118, 0, 479, 42},
    {36, 'E',  20, 100, 1,  0,   0,  0,  0, 119, 0, 479, 42},
    {37, 'E',  20, 100, 1,  0,   0,  0,  0, 120, 0, 479, 42},
};
// clang-format on

const InjuryType& GetInjuryType(int32_t type)
{
    if (type < 0 || type >= kInjuryTypeCount) return InjuryTypeTable[0];
    // Rows are found by position, so the table must stay in the order of its type column without
    // gaps.
    return InjuryTypeTable[type];
}

const char* GetInjuryTypeName(int32_t type)
{
    return GetInterfaceText(GetInjuryType(type).nameText);
}

const char* GetInjuryTypeAltName(int32_t type)
{
    return GetInterfaceText(GetInjuryType(type).undiagnosedNameText);
}

// ---- the game around an injury

namespace
{

// Game time in minutes; 0 outside a game (a record made before its game, a tool).
uint32_t Now()
{
    return GameMinutesNow();
}

uint32_t NextDraw()
{
    return NextRandom();
}

float NextUnit()
{
    return GameRandom::ToUnitFloat(NextDraw());
}

const cPerson* PersonOf(const RecordRef& ref)
{
    // A reference that names no person becomes null here, and the helpers below turn that into a
    // zero score, no physio or no skill.
    return ref.IsPerson() ? ref.GetPerson() : nullptr;
}

// The person's characteristic 9, recovery from injury (0..1).
float RecoveryScore(const RecordRef& person)
{
    const cPerson* found = PersonOf(person);
    return found ? found->GetCharacteristic(kRecoveryCharacteristic) : 0.0f;
}

// The physio of the person's club; none without a club or a physio.
RecordRef ClubPhysio(const RecordRef& person)
{
    const cPerson* found = PersonOf(person);
    const cClub* club = found ? found->GetClubRef().GetClub() : nullptr;
    return club ? club->Personnel().GetPhysioRef() : RecordRef();
}

// A staff member's progress (0..1) in his skill of that type; false when he has no such skill.
bool SkillProgress(const RecordRef& staff, int32_t skillType, float& progress)
{
    const cPerson* found = PersonOf(staff);
    // Type 0 has physio skill 0, which is not looked up. On false the caller's progress variable
    // is left untouched, so callers give it a starting value first.
    const cPersonSkill* skill =
        found && skillType > 0 ? found->FindSkill(static_cast<uint32_t>(skillType)) : nullptr;
    if (!skill) return false;
    progress = skill->GetProgress();
    return true;
}

// The human manager's medical centre's part in a treatment; false when he has no club.
bool MedicalCentreFactor(const cInjury& injury, float& factor)
{
    // Outside a game there is no centre to ask; the false answer makes the treatment estimates
    // fall back to their untreated figures.
    const cMedicalCentre* centre = g_GameCore ? GetUserMedicalCentre() : nullptr;
    if (!centre) return false;
    factor = centre->GetInjuryFactor(GetInjuryType(injury.GetType()).physioSkill);
    return true;
}

} // namespace

// ---- the record

cInjury::cInjury()
{
    // The member initialisers have already run, so the masking of m_word in Reset works on a
    // defined value.
    Reset();
}

void cInjury::Reset()
{
    m_type = 0;
    m_dateInjured = Now();
    m_duration = 0;
    m_expectedDuration = 0;
    m_timeRemaining = 0.0f;
    m_endDate = 0;
    m_word &= ~0x7FFu; // recovery value and the three flags
}

void cInjury::SetFlag(uint32_t flag, bool on)
{
    // Flags sit at bits 8 to 10, so kDiagnosed (2) becomes 0x200. Masking with 7 keeps a stray bit
    // out of the rest of the word, and several flags can be passed at once.
    const uint32_t bits = (flag & 0x7) << 8;
    m_word = on ? (m_word | bits) : (m_word & ~bits);
}

cInjury& cInjury::Start(int32_t type, uint32_t flag)
{
    m_type = type;
    m_dateInjured = Now();
    // A new injury loses the diagnosed and complicated flags of the one before; the caller's
    // lowest bit lands on kRecurrence.
    m_word = (m_word & ~0x700u) | ((flag & 1u) << 8);
    // Needs m_type set first, because the roll reads its row. Type 0 also has both weeks 0 and
    // would roll 2 to 7 days, so use Reset, not Start, to record no injury.
    RollDuration();
    m_timeRemaining = static_cast<float>(m_duration);
    m_endDate = m_dateInjured + m_duration;
    SetRecoveryValue(static_cast<uint8_t>(GetInjuryType(type).returnCondition));
    return *this;
}

uint32_t cInjury::RollDuration()
{
    const InjuryType& row = GetInjuryType(m_type);
    uint32_t minutes;
    if (row.weeksMin == 0 && row.weeksMax == 0)
    {
        // The remainder is 0 to 5 and two days are added: a draw of 17 leaves 5, giving 7 days.
        minutes = 2 * kDay + (NextDraw() % 6) * kDay;
    }
    else
    {
        // An illness has its maximum one below its minimum, so the span is 0 and it lasts the minimum.
        const float u = NextUnit();
        // The + 1 gives the maximum week its own share of the range. For 16 to 32 weeks, u = 0.5
        // gives 0.5 * 17 = 8.5, cut to 8, so 24 weeks.
        const int32_t k = static_cast<int32_t>(u * static_cast<float>(row.weeksMax - row.weeksMin + 1));
        minutes = static_cast<uint32_t>(row.weeksMin + k) * kWeek;
    }
    m_duration = minutes;
    m_expectedDuration = minutes;
    m_timeRemaining = static_cast<float>(minutes);
    m_returnCondition = row.returnCondition;
    return minutes;
}

void cInjury::Recover(float minutes)
{
    Recover(minutes, Now());
}

void cInjury::Recover(float minutes, uint32_t now)
{
    // A healed injury stays as it is. Without this, every further daily call would go below zero
    // again and move the end date forward.
    if (m_timeRemaining <= 0.0f) return;
    m_timeRemaining -= minutes;
    if (m_timeRemaining < 0.0f)
    {
        m_endDate = now;
        m_timeRemaining = 0.0f;
        SetRecoveryValue(static_cast<uint8_t>(GetInjuryType(m_type).returnCondition));
    }
}

int32_t cInjury::GetNameId() const
{
    return HasFlag(kDiagnosed) ? GetInjuryType(m_type).nameText : GetUndiagnosedNameId();
}

const char* cInjury::GetName() const
{
    return GetInterfaceText(GetNameId());
}

int32_t cInjury::GetUndiagnosedNameId() const
{
    return GetInjuryType(m_type).undiagnosedNameText;
}

const char* cInjury::GetUndiagnosedName() const
{
    return GetInterfaceText(GetUndiagnosedNameId());
}

int32_t cInjury::GetSeverityTextId() const
{
    const int32_t grade = GetInjuryType(m_type).grade;
    // Grade 0 of the no-injury row falls outside 'A' to 'E', so it gets the not-applicable text
    // even when the diagnosed flag is set.
    if (!HasFlag(kDiagnosed) || grade < 'A' || grade > 'E') return kNotApplicableText;
    return kSeverityTextA + (grade - 'A');
}

const char* cInjury::GetSeverityText() const
{
    return GetInterfaceText(GetSeverityTextId());
}

float cInjury::GetHealedFraction() const
{
    // The zero check also prevents a division by zero. With 10 of 40 days left the result is 1 -
    // 0.25 = 0.75.
    if (!IsActive() || m_duration == 0) return 1.0f;
    return 1.0f - m_timeRemaining / static_cast<float>(m_duration);
}

uint32_t cInjury::GetEndDate() const
{
    const uint32_t end = m_dateInjured + m_expectedDuration;
    return end - end % kDay;
}

uint32_t cInjury::GetTimeSinceInjury() const
{
    // The date injured must not lie after the present, since the unsigned difference would wrap to
    // a huge number.
    return Now() - m_dateInjured;
}

uint32_t cInjury::GetTimeSaved() const
{
    // Signed 64-bit arithmetic lets an end later than expected come out negative and answer 0
    // instead of wrapping.
    const int64_t saved = static_cast<int64_t>(GetEndDate()) - static_cast<int64_t>(m_endDate);
    return saved > 0 ? static_cast<uint32_t>(saved) : 0;
}

int32_t cInjury::GetRecoveryRate(RecordRef person) const
{
    const int32_t v = GetInjuryType(m_type).returnCondition;
    if (v == 100) return 100;
    const float h = RecoveryScore(person);
    // A full recovery score closes half the gap to 100. With v = 50 and h = 0.6 the result is 50 +
    // 50 * 0.5 * 0.6 = 65.
    const float r = static_cast<float>(v) + static_cast<float>(100 - v) * 0.5f * h;
    return r > 100.0f ? 100 : static_cast<int32_t>(r);
}

int32_t cInjury::ComputePhysioRecovery(RecordRef person) const
{
    const int32_t base = GetRecoveryRate(person);
    const RecordRef physio = ClubPhysio(person);
    float pt = 0, p46 = 0, p34 = 0, m = 0;
    // All or nothing: if the physio, one of his three skills or the medical centre is lacking, the
    // person's own rate stands.
    if (!physio.IsSet() || !SkillProgress(physio, GetInjuryType(m_type).physioSkill, pt) ||
        !SkillProgress(physio, kSkillRecovery, p46) ||
        !SkillProgress(physio, kSkillDiagnosis, p34) || !MedicalCentreFactor(*this, m))
        return base;
    const float b = static_cast<float>(base);
    // The mean of the four factors closes up to half of the remaining gap. A base of 60 with a
    // mean of 0.5 gives 60 + 40 * 0.5 * 0.5 = 70.
    const float r = b + (100.0f - b) * 0.5f * (p34 + p46 + pt + m) / 4.0f;
    return r > 100.0f ? 100 : static_cast<int32_t>(r);
}

uint32_t cInjury::GetTreatedEndDate(RecordRef person) const
{
    const RecordRef physio = ClubPhysio(person);
    float pt = 0, p34 = 0, m = 0;
    if (!physio.IsSet() || !MedicalCentreFactor(*this, m) ||
        !SkillProgress(physio, GetInjuryType(m_type).physioSkill, pt) ||
        !SkillProgress(physio, kSkillDiagnosis, p34))
        return m_dateInjured + m_duration;
    // The mean factor divides the duration: 0.5 turns 30 days into 20, and 1 halves it. Unlike
    // this path, the fallback above is not cut to a whole day.
    const float f = (p34 + pt + m) / 3.0f;
    const uint32_t end = m_dateInjured + static_cast<uint32_t>(static_cast<float>(m_duration) / (f + 1.0f));
    return end - end % kDay;
}

uint32_t cInjury::GetTimeLeft(RecordRef person, uint32_t now) const
{
    const uint32_t end = GetTreatedEndDate(person);
    // Checked before the subtraction, which is unsigned and would wrap for a date already past.
    if (end <= now) return 0;
    const uint32_t left = end - now;
    return left - left % kDay;
}

uint32_t cInjury::GetPhysioAdjustedTotal(RecordRef person) const
{
    // Only a player of the human manager's club in treatment, and only with the human manager's physio.
    const cPerson* found = person.IsPlayer() ? person.GetPerson() : nullptr;
    if (!found) return m_duration;
    // The IsPlayer test above is what permits this downcast.
    const cPlayer* player = static_cast<const cPlayer*>(found);
    const cClub* club = player->GetClubRef().GetClub();
    if (!club || !club->IsHumanManaged() || (player->GetPlayerFlags() & cPhysio::kPlayerInTreatment) == 0)
        return m_duration;
    const cPhysio* userPhysio = GetUserPhysio();
    const RecordRef physio = userPhysio ? userPhysio->GetRef() : RecordRef();
    if (!physio.IsSet()) return m_duration;
    float q = 1.0f;
    // Without the matching skill q is 1, the same as full progress, so the duration is halved; q =
    // 0.5 would turn 30 days into 20.
    if (!SkillProgress(physio, GetInjuryType(m_type).physioSkill, q)) q = 1.0f;
    return static_cast<uint32_t>(static_cast<float>(m_duration) / (1.0f + q));
}

int32_t cInjury::ApplyPhysioSkills(RecordRef person)
{
    const RecordRef physio = ClubPhysio(person);
    if (!physio.IsSet()) return 0;

    SetFlag(kDiagnosed, true);
    float p34 = 0;
    // Read before the teaching call below, so that call cannot alter the chance used for this
    // examination.
    const float a = SkillProgress(physio, kSkillDiagnosis, p34) ? 1.0f - p34 : 0.0f;

    cPerson* teacher = physio.GetPerson();
    const int32_t skills = teacher && teacher->GetSkills() ? teacher->GetSkills()->GetCount() : 0;
    // The physio is passed as his own teacher. The amount shrinks with the number of skills he
    // has: 4 skills give 250000 / 100 = 2500. With no skills it is 0, which avoids dividing by
    // zero.
    if (teacher) teacher->TeachSkill(teacher, kSkillDiagnosis, static_cast<uint32_t>(skills > 0 ? (1000000 / skills) / 100 : 0));

    // Even a perfect diagnostician misses one case in a hundred.
    const uint32_t roll = NextDraw() % 100;
    // A chance of 80 with diagnosis progress 0.25 gives 80 * 0.75 = 60, so rolls 0 to 60
    // complicate the injury.
    const float chance = static_cast<float>(GetInjuryType(m_type).complicationChance) * a;
    if (static_cast<int64_t>(roll) <= static_cast<int64_t>(chance))
    {
        SetFlag(kComplicated, true);
        m_duration = static_cast<uint32_t>(m_duration * 1.1);
    }

    const double h = RecoveryScore(person);
    // The recovery score takes off up to a quarter, after any complication has been added. With h
    // = 0.5, 20 days become 17.5 and the next step cuts them to 17. A second examination would
    // shorten the result again.
    const double shortened = m_duration - h * m_duration * 0.25;
    const uint32_t days = static_cast<uint32_t>(shortened) / kDay;
    m_duration = days * kDay;
    m_expectedDuration = m_duration;
    // The countdown restarts at the whole new duration; time already run off before the
    // examination is not deducted.
    m_timeRemaining = static_cast<float>(m_duration);
    return 1;
}

template <class IO> void cInjury::Transfer(IO& io)
{
    // Saving and loading share this one list, so both use the same offsets. The eight 4-byte
    // fields fill the 32 bytes of kRecordSize, and moving one would misread existing saves.
    io.U32(0, m_word);
    io.S32(4, m_type);
    io.U32(8, m_dateInjured);
    io.U32(12, m_duration);
    io.U32(16, m_expectedDuration);
    io.S32(20, m_returnCondition);
    io.F32(24, m_timeRemaining);
    io.U32(28, m_endDate);
}

void cInjury::Write(cRecordWriter& writer, size_t offset) const
{
    cRecordSave save(writer, offset);
    // Transfer cannot be const because loading writes the fields; the cast relies on the saving
    // side only reading them.
    const_cast<cInjury*>(this)->Transfer(save);
}

void cInjury::Read(cRecordReader& reader, size_t offset)
{
    cRecordLoad load(reader, offset);
    Transfer(load);
}

int32_t PickRandomInjuryType(int32_t severityCap, int32_t goalkeeper)
{
    const float u = NextUnit();
    // One u is tested against rising limits, so without a cap grade A takes 2%, B 5.5%, C 42.5%
    // and D the rest. A cap that rules out a grade passes its share down: u = 0.01 with cap 2
    // gives grade C. The second draw picks within the grade's rows, so these ranges must match the
    // table; illnesses 34 to 37 are not picked here.
    if (u <= 0.02f && severityCap >= 4) return 1 + static_cast<int32_t>(NextDraw() % 6);
    if (u <= 0.075f && severityCap >= 3) return 7 + static_cast<int32_t>(NextDraw() % 14);
    if (u <= 0.5f && severityCap >= 2)
        return 21 + static_cast<int32_t>(NextDraw() % (goalkeeper ? 7 : 5));
    return 28 + static_cast<int32_t>(NextDraw() % 6);
}

uint32_t cInjury::GetTimeLeft() const
{
    // SetTimeRemaining accepts a negative value, and converting that to unsigned would be
    // undefined.
    if (m_timeRemaining <= 0.0f) return 0;
    const uint32_t minutes = static_cast<uint32_t>(m_timeRemaining);
    // Less than a full day left answers 0 although IsActive is still true; a day and a half
    // answers one day.
    return minutes - minutes % GameTime::kMinutesPerDay;
}
