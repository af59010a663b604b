#include "game/people/player.h"

#include <cstring>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/lineup.h"
#include "game/inbox/informer.h"
#include "game/people/physio.h"
#include "game/people/staff_work.h"
#include "game/world/game_core.h"
#include "game/world/game_time.h"
#include "game/world/game_texts.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
// One packed field of the save record: width bits of a player word at its own shift, stored in one of the
// five packed record words at another shift.
struct PackedField
{
    uint32_t PlayerFields::*member;
    uint8_t memberShift;
    uint8_t word; // 0..4: P1..P5
    uint8_t recordShift;
    uint8_t width;
};

// In record order; a field stored twice is read from its later place.
constexpr PackedField kPacked[] = {
    // P1
    {&PlayerFields::reserved10, 0, 0, 0, 10},
    {&PlayerFields::flags, 12, 0, 10, 1},
    {&PlayerFields::flags, 13, 0, 11, 1},
    {&PlayerFields::counters, 24, 0, 12, 7},
    {&PlayerFields::worthWord, 18, 0, 19, 2},
    {&PlayerFields::counters, 31, 0, 21, 1},
    {&PlayerFields::worthWord, 20, 0, 22, 1},
    {&PlayerFields::worthWord, 21, 0, 23, 1},
    {&PlayerFields::counters, 19, 0, 24, 5},
    // P2
    {&PlayerFields::counters, 7, 1, 0, 5},
    {&PlayerFields::worthWord, 24, 1, 5, 8},
    {&PlayerFields::seedWord, 27, 1, 13, 2},
    {&PlayerFields::seedWord, 0, 1, 15, 15},
    // P3
    {&PlayerFields::seedWord, 19, 2, 0, 8},
    {&PlayerFields::flags, 8, 2, 8, 1},
    {&PlayerFields::counters, 12, 2, 9, 7},
    {&PlayerFields::counters, 0, 2, 16, 7},
    {&PlayerFields::seedWord, 29, 2, 23, 3},
    // P4
    {&PlayerFields::flags, 3, 3, 0, 5},
    {&PlayerFields::flags, 2, 3, 8, 1},
    {&PlayerFields::flags, 11, 3, 9, 1},
    {&PlayerFields::worthWord, 0, 3, 10, 18},
    {&PlayerFields::worthWord, 22, 3, 28, 2},
    {&PlayerFields::flags, 0, 3, 30, 2},
    // P5
    {&PlayerFields::flags, 9, 4, 0, 2},
    {&PlayerFields::seedWord, 29, 4, 2, 3},
    {&PlayerFields::flags, 3, 4, 5, 5},
    {&PlayerFields::seedWord, 15, 4, 10, 4},
    {&PlayerFields::flags, 14, 4, 14, 1},
    {&PlayerFields::flags, 15, 4, 15, 7},
    {&PlayerFields::flags, 22, 4, 22, 4},
    {&PlayerFields::flags, 26, 4, 26, 1},
};

constexpr size_t kPackedOffset = 216;
constexpr uint32_t kCheckMask = 0x3FFFFFFF;
constexpr uint32_t kMinutesPerDay = GameTime::kMinutesPerDay;
constexpr uint32_t kMinutesPerMonth = GameTime::kMinutesPerMonth;
constexpr uint32_t kHalfYear = 263520;
constexpr uint32_t kEighteenYears = 9460800;

constexpr uint32_t Mask(uint8_t width)
{
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}
} // namespace

cPlayer::cPlayer()
{
    Reset();
}

cPlayer::~cPlayer()
{
    Reset();
}

void cPlayer::Reset()
{
    cPerson::Reset();
    PlayerFields& f = m_Fields;
    f.knownAsId = 0;
    f.squadNumber = f.loanSquadNumber = 0;
    f.reserved16[0] = f.reserved16[1] = 0;
    f.attributes = 0;
    for (uint32_t& word : f.skills)
        word = 0;
    f.baselineAge = 0;
    f.positionWord = 0;
    f.lastInjuryWord = 0;
    const uint8_t zeros[cInjury::kRecordSize] = {};
    cRecordReader cleared(zeros, sizeof zeros);
    m_Injury.Read(cleared, 0);
    f.flags &= ~kFlagRetiring;
    f.worthWord = 255u << 24;
    f.squadStatus = 1;
    const uint32_t draw = NextRandom();
    f.reserved10 = 0;
    f.flags &= ~0xFFFu;
    f.loanClub = f.prevLoanClub = 0;
    f.ratingsA = f.ratingsB = 0;
    f.recentCount = f.recentMask = 0;
    f.abilityGap = 0;
    f.seedWord = ((draw + 10) % 256) << 19;
    f.contractEnd = f.reviewDate = 0;
    f.counters = 50u << 24;
    f.valuation = -1;
    f.seasonStats.ClearAll();
    f.flags &= ~(0x3FFFu << 12);
    f.scoutedLow = f.scoutedHigh = 0;
    f.knowledge = 0.0f;
}

void cPlayer::SetRef(const RecordRef& ref)
{
    cPerson::SetRef(ref);
    if (!ref.IsSet()) return;
    const uint32_t peak = static_cast<uint32_t>(EstimatePeakAbility()) & 0x7F;
    m_Fields.attributes = (m_Fields.attributes & ~(0x7Fu << 14)) | peak << 14;
    RescaleSkills();
    UpdateDevelopmentFactor(GameMinutesNow());
}

int32_t cPlayer::IsActive() const
{
    return GetRef().kind == kKind ? cPerson::IsActive() : 0;
}

const char* cPlayer::GetFirstName() const
{
    return m_Fields.knownAsId ? GetDataText(m_Fields.knownAsId) : cPerson::GetFirstName();
}

const char* cPlayer::GetSurname() const
{
    return m_Fields.knownAsId ? GetDataText(m_Fields.knownAsId) : cPerson::GetSurname();
}

std::string cPlayer::FormatFullName() const
{
    if (m_Fields.knownAsId)
    {
        const char* text = GetDataText(m_Fields.knownAsId);
        return text ? text : "";
    }
    const char* first = GetFirstName();
    const char* surname = GetSurname();
    return std::string(first ? first : "") + ' ' + (surname ? surname : "");
}

std::string cPlayer::FormatShortName() const
{
    if (!m_Fields.knownAsId) return cPerson::FormatShortName();
    const char* text = GetDataText(m_Fields.knownAsId);
    return text ? text : "";
}

void cPlayer::SetBirthDate(uint32_t minutes)
{
    cPerson::SetBirthDate(minutes ? minutes : GameMinutesNow() - kEighteenYears);
}

RecordRef cPlayer::GetClubRef() const
{
    if (m_Fields.loanClub) return RecordRef(m_Fields.loanClub, kKindClub);
    return cPerson::GetClubRef();
}

void cPlayer::SetClub(const RecordRef& club)
{
    if (club.index == 0) SetSquadStatus(kStatusReleased);
    cPerson::SetClub(club);
}

void cPlayer::LeaveClub()
{
    cGameCore* game = g_GameCore;
    const RecordRef self = GetRef();
    if (cClub* club = GetClub())
    {
        if (cLineup* lineup = club->GetLineup()) lineup->RemovePlayer(self);
        for (int32_t slot = 0; slot < cClub::kSetPieceRoleCount; ++slot)
            if (club->GetSetPieceSlot(slot) == self) club->SetSetPieceSlot(slot, RecordRef());
        if (game && !game->saveStream.IsBusy()) club->RefreshBudgetBand();
        if (club->IsHumanManaged() && game && game->users.GetCurrentUserRef().IsSet())
        {
            game->informer.DeleteMessagesAbout(self);
            game->informer.DeleteMessagesForSubject(self);
        }
        if (cPhysio* physio = GetUserPhysio()) physio->ClearTasks(self, cPhysioTask::kTaskTreatInjury);
    }
    if (game) game->transfers.CloseOffersOfPlayer(self);
    cPerson::LeaveClub();
}

void cPlayer::PostStaffMessage()
{
    cGameCore* game = g_GameCore;
    if (!game) return;
    InformerPost post;
    post.about = GetRef();
    const RecordRef buyer = game->transfers.FindOfferingClub(GetRef(), kOfferStateAgreed);
    if (buyer.IsSet())
    {
        post.type = kMsgPlayerStaffOffer;
        post.args[0] = buyer;
    }
    else
        post.type = kMsgPlayerStaff;
    game->informer.Post(post);
}

void cPlayer::SetClubRef(const RecordRef& club)
{
    if (club.kind == kKindClub)
        m_Fields.seasonStats.ResetForNewClub(cPerson::GetClubRef(), club);
    cPerson::SetClubRef(club);
}

void cPlayer::LinkToClub(const RecordRef& club)
{
    cPerson::SetClubRef(club);
}

void cPlayer::JoinCurrentClub()
{
    cClub* club = GetClub();
    if (!club)
    {
        SetClub(RecordRef());
        return;
    }
    const bool onLoan = m_Fields.loanClub != 0;
    const RecordRef owner = cPerson::GetClubRef();
    cClubPersonnel& personnel = club->Personnel();
    // A player coming back from a load or the database keeps his squad number.
    const uint32_t flags = personnel.GetFlags();
    personnel.SetFlags(flags & ~cClubPersonnel::kFlagSquadNumbers);
    personnel.AddPerson(GetRef());
    if (onLoan) SetClubRef(owner);
    personnel.SetFlags(flags);
}

bool cPlayer::IsAtClub(const RecordRef& club) const
{
    if (m_Fields.loanClub) return RecordRef(m_Fields.loanClub, kKindClub) == club;
    return GetClubRef() == club;
}

void cPlayer::SetContractEnd(uint32_t end)
{
    const uint32_t now = GameMinutesNow();
    m_Fields.contractEnd = end;
    // Unsigned on purpose: an end of 0 gives a review date far in the future.
    if (end - kMinutesPerYear >= now)
        m_Fields.reviewDate = end - kMinutesPerYear;
    else if (end - kHalfYear >= now)
        m_Fields.reviewDate = end - kHalfYear;
    else
        m_Fields.reviewDate = end + kMinutesPerDay;
}

int32_t cPlayer::GetContractMonthsLeft() const
{
    const uint32_t now = GameMinutesNow();
    if (m_Fields.contractEnd <= now) return 0;
    return static_cast<int32_t>((m_Fields.contractEnd - now) / kMinutesPerMonth);
}

uint32_t cPlayer::GetChecksum() const
{
    const PlayerFields& f = m_Fields;
    auto bits = [](uint32_t word, int shift, int width) { return (word >> shift) & Mask(width); };
    uint32_t sum = GetPersonChecksum();
    // Every byte from the known-as id through the injury record, as the record holds them.
    uint8_t head[kInjuryOffset + cInjury::kRecordSize] = {};
    cRecordWriter writer(head, sizeof head);
    WriteFields(writer);
    for (uint8_t b : head)
        sum += b;
    sum += bits(f.seedWord, 19, 8) + bits(f.seedWord, 27, 2) + bits(f.seedWord, 15, 4);
    sum += 100u * bits(f.worthWord, 24, 8);
    sum += f.squadStatus;
    sum += m_Discipline.GetChecksum();
    sum += bits(f.ratingsB, 12, 10);
    sum += 2u * (bits(f.flags, 3, 5) + bits(f.seedWord, 29, 3));
    sum += bits(f.worthWord, 22, 2) + bits(f.worthWord, 21, 1) + bits(f.worthWord, 20, 1) +
           bits(f.worthWord, 18, 2);
    sum +=
        bits(f.counters, 24, 7) + bits(f.counters, 12, 7) + bits(f.counters, 19, 5) + bits(f.counters, 7, 5);
    sum += bits(f.flags, 9, 2) + bits(f.flags, 2, 1);
    sum += bits(f.ratingsA, 14, 18) + bits(f.counters, 31, 1) + bits(f.ratingsB, 22, 10);
    sum += (f.reviewDate & 0xFFF) + (f.contractEnd & 0xFFF);
    sum += bits(f.reserved10, 0, 10);
    sum += static_cast<uint32_t>(static_cast<int32_t>(f.abilityGap));
    sum += f.prevLoanClub + f.loanClub;
    sum +=
        bits(f.ratingsB, 0, 12) + bits(f.counters, 0, 7) + bits(f.worthWord, 0, 18) + bits(f.seedWord, 0, 15);
    sum += bits(f.flags, 0, 2) + bits(f.ratingsA, 0, 14);
    sum += static_cast<uint32_t>(f.valuation) + f.recentMask + f.recentCount;
    return sum;
}

void cPlayer::WriteFields(cRecordWriter& record) const
{
    const PlayerFields& f = m_Fields;
    record.U16(0, f.knownAsId);
    record.U8(2, f.squadNumber);
    record.U8(3, f.loanSquadNumber);
    record.U16(4, f.reserved16[0]);
    record.U16(6, f.reserved16[1]);
    record.U32(8, f.attributes);
    for (size_t i = 0; i < 5; ++i)
        record.U32(12 + 4 * i, f.skills[i]);
    record.U32(32, f.baselineAge);
    record.U32(36, f.positionWord);
    record.U32(40, f.lastInjuryWord);
    m_Injury.Write(record, kInjuryOffset);
    f.seasonStats.Write(record, kSeasonStatsOffset);
    record.U16(148, f.loanClub);
    record.U16(150, f.squadStatus);
    m_Discipline.Write(record, kDisciplineOffset);
    record.U16(168, f.prevLoanClub);
    record.U32(172, f.contractEnd);
    record.U32(176, f.reviewDate);
    record.U8(180, static_cast<uint8_t>(f.abilityGap));
    record.U32(184, f.recentCount);
    record.U32(188, f.recentMask);
    record.S32(192, f.valuation);
    record.F32(196, f.knowledge);
    record.S32(200, f.scoutedLow);
    record.S32(204, f.scoutedHigh);
    record.U32(208, f.ratingsA);
    record.U32(212, f.ratingsB);

    uint32_t packed[5] = {};
    for (const PackedField& p : kPacked)
        packed[p.word] |= ((f.*p.member >> p.memberShift) & Mask(p.width)) << p.recordShift;
    for (size_t i = 0; i < 5; ++i)
        record.U32(kPackedOffset + 4 * i, packed[i]);
}

void cPlayer::ReadFields(cRecordReader& record)
{
    PlayerFields& f = m_Fields;
    f.knownAsId = record.U16(0);
    f.squadNumber = record.U8(2);
    f.loanSquadNumber = record.U8(3);
    f.reserved16[0] = record.U16(4);
    f.reserved16[1] = record.U16(6);
    f.attributes = record.U32(8);
    for (size_t i = 0; i < 5; ++i)
        f.skills[i] = record.U32(12 + 4 * i);
    f.baselineAge = record.U32(32);
    f.positionWord = record.U32(36);
    f.lastInjuryWord = record.U32(40);
    m_Injury.Read(record, kInjuryOffset);
    f.seasonStats.Read(record, kSeasonStatsOffset);
    f.loanClub = record.U16(148);
    f.squadStatus = record.U16(150);
    m_Discipline.Read(record, kDisciplineOffset);
    f.prevLoanClub = record.U16(168);
    f.contractEnd = record.U32(172);
    f.reviewDate = record.U32(176);
    f.abilityGap = static_cast<int8_t>(record.U8(180));
    f.recentCount = record.U32(184);
    f.recentMask = record.U32(188);
    f.valuation = record.S32(192);
    f.knowledge = record.F32(196);
    f.scoutedLow = record.S32(200);
    f.scoutedHigh = record.S32(204);
    f.ratingsA = record.U32(208);
    f.ratingsB = record.U32(212);

    uint32_t packed[5];
    for (size_t i = 0; i < 5; ++i)
        packed[i] = record.U32(kPackedOffset + 4 * i);
    for (const PackedField& p : kPacked)
    {
        const uint32_t mask = Mask(p.width);
        uint32_t& word = f.*p.member;
        word = (word & ~(mask << p.memberShift)) | ((packed[p.word] >> p.recordShift) & mask)
                                                       << p.memberShift;
    }
}

int32_t cPlayer::WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size)
{
    if (!buffer || size < kRecordSize) return kSaveErrBadBuffer;
    cRecordWriter record(buffer, kRecordSize);
    WriteFields(record);
    cRecordReader old(buffer, kRecordSize);
    record.U32(kCheckOffset, (old.U32(kCheckOffset) & ~kCheckMask) | kCheckValue);
    return cPerson::WriteRecord(stream, buffer, kRecordSize, kPersonOffset);
}

int32_t cPlayer::ReadRecord(cSaveStream& stream, const uint8_t* data, size_t size)
{
    if (!data || size < kRecordSize) return kSaveErrBadChunk;
    cRecordReader record(data, kRecordSize);
    ReadFields(record);
    // The check value is written for every player; a record without it is not a player's.
    const bool checked = (record.U32(kCheckOffset) & kCheckMask) == kCheckValue;
    const int32_t result = cPerson::ReadRecord(stream, data + kPersonOffset, cPerson::kRecordSize);
    if (result != 0) return result;
    return checked ? 0 : kSaveErrBadChunk;
}

namespace
{
// The player a sort entry names, or null for an empty reference or one that is not a player's.
const cPlayer* SortedPlayer(const void* entry)
{
    const RecordRef ref = *static_cast<const RecordRef*>(entry);
    if (!ref.IsOfKind(kKindPlayer)) return nullptr;
    return static_cast<const cPlayer*>(ref.GetPerson());
}

// Non-players first; then the caller's order of two players.
template <class Order> int ComparePlayers(const void* a, const void* b, Order order)
{
    const cPlayer* pa = SortedPlayer(a);
    const cPlayer* pb = SortedPlayer(b);
    if (!pa || !pb) return (pa ? 1 : 0) - (pb ? 1 : 0);
    return order(*pa, *pb);
}

template <class T> int Descending(T a, T b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}
} // namespace

int ComparePlayersByValue(const void* a, const void* b)
{
    return ComparePlayers(a, b,
                          [](const cPlayer& x, const cPlayer& y)
                          { return Descending(x.Fields().valuation, y.Fields().valuation); });
}

int ComparePlayersByAbility(const void* a, const void* b)
{
    return ComparePlayers(
        a, b, [](const cPlayer& x, const cPlayer& y) { return Descending(x.GetAbility(), y.GetAbility()); });
}

int ComparePlayersByPosition(const void* a, const void* b)
{
    return ComparePlayers(a, b,
                          [](const cPlayer& x, const cPlayer& y)
                          {
                              // The texts lie in one table: their addresses give the table's order.
                              const auto ta =
                                  reinterpret_cast<uintptr_t>(GetPositionAbbreviation(x.GetPosition()));
                              const auto tb =
                                  reinterpret_cast<uintptr_t>(GetPositionAbbreviation(y.GetPosition()));
                              return ta < tb ? -1 : (ta > tb ? 1 : 0);
                          });
}

namespace
{
const cPlayer* SquadPlayerAt(const RecordRef& ref)
{
    return ref.IsPlayer() ? static_cast<const cPlayer*>(ref.GetPerson()) : nullptr;
}
} // namespace

int32_t CountSquadWithStatus(const cClub& club, uint32_t mask)
{
    int32_t n = 0;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = SquadPlayerAt(squad.Get(i)))
            if (player->GetSquadStatus() & mask) ++n;
    return n;
}

int32_t CountAvailablePlayers(const cClub& club)
{
    int32_t n = 0;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = SquadPlayerAt(squad.Get(i)))
            if (!player->IsInjured() && !player->Discipline().IsSuspended(club.GetLeagueRef())) ++n;
    return n;
}
