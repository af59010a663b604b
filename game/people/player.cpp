/*
 * Keeps a player's state on top of his person's: clearing it, his names, joining and leaving
 * clubs, contract dates, checksum and save record, with sort orders and squad counts for lists of
 * players. Many values are runs of bits in shared 32-bit words, so Reset, the checksum and the
 * record code must agree on shifts and widths. TransferFields describes the record once for saving
 * and loading, and the checksum sums part of those same bytes. A loan involves two clubs: the
 * person's reference keeps the owner while the loan club stands in the player's own fields.
 */
#include "game/people/player.h"
#include "game/people/user_manager.h"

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
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
// One packed field of the save record: width bits of a player word at its own shift, stored in one of the
// five packed record words at another shift.
constexpr size_t kPackedOffset = 216;
// The check value takes the low 30 bits of its word; the top two bits are left out of the
// comparison when reading.
constexpr uint32_t kCheckMask = 0x3FFFFFFF;
constexpr uint32_t kMinutesPerDay = GameTime::kMinutesPerDay;
constexpr uint32_t kMinutesPerMonth = GameTime::kMinutesPerMonth;
// 183 days of 1440 minutes.
constexpr uint32_t kHalfYear = 263520;
// 18 years of 365 days in minutes, without leap days: 18 x 365 x 1440.
constexpr uint32_t kEighteenYears = 9460800;

constexpr uint32_t Mask(uint8_t width)
{
    // Shifting a 32-bit value by 32 is undefined in C++, so the full width is answered apart. A
    // width of 5 gives 32 - 1 = 31.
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

// Sets every packed word as a whole where it can, so runs not named here become 0. It also takes
// one random draw, which means that making or destroying a player moves the random sequence on.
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
    // The injury is cleared by loading it from a record of zeros, so a fresh player's injury
    // equals one read from an all-zero record.
    const uint8_t zeros[cInjury::kRecordSize] = {};
    cRecordReader cleared(zeros, sizeof zeros);
    m_Injury.Read(cleared, 0);
    f.flags &= ~kFlagRetiring;
    // Puts 255 in the top eight bits and 0 in the other runs of the word.
    f.worthWord = 255u << 24;
    f.squadStatus = 1;
    const uint32_t draw = NextRandom();
    f.reserved10 = 0;
    f.flags &= ~0xFFFu;
    f.loanClub = f.prevLoanClub = 0;
    f.ratingsA = f.ratingsB = 0;
    f.recentCount = f.recentMask = 0;
    f.abilityGap = 0;
    // Gives bits 19 to 26 a random value from 0 to 255 and clears the rest of the word. A draw of
    // 250 gives 260 % 256 = 4.
    f.seedWord = ((draw + 10) % 256) << 19;
    f.contractEnd = f.reviewDate = 0;
    // The seven-bit run at bits 24 to 30 starts at 50; the other counters in the word start at 0.
    f.counters = 50u << 24;
    f.valuation = -1;
    f.seasonStats.ClearAll();
    // Clears bits 12 to 25. Together with the 12 low bits cleared above, bits 0 to 25 are now 0.
    f.flags &= ~(0x3FFFu << 12);
    f.scoutedLow = f.scoutedHigh = 0;
    f.knowledge = 0.0f;
}

void cPlayer::SetRef(const RecordRef& ref)
{
    cPerson::SetRef(ref);
    if (!ref.IsSet()) return;
    const uint32_t peak = static_cast<uint32_t>(EstimatePeakAbility()) & 0x7F;
    // The peak has seven bits, 14 to 20, so the estimate is cut to 0..127 above and only those
    // bits are replaced here; the other attributes in the word survive.
    m_Fields.attributes = (m_Fields.attributes & ~(0x7Fu << 14)) | peak << 14;
    RescaleSkills();
    UpdateDevelopmentFactor(GameMinutesNow());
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
    // GetFirstName and GetSurname both answer the known-as name when there is one, so joining them
    // would print it twice.
    if (m_Fields.knownAsId)
    {
        const char* text = GetDataText(m_Fields.knownAsId);
        return text ? text : "";
    }
    const char* first = GetFirstName();
    const char* surname = GetSurname();
    // A std::string must not be built from null, so a missing name counts as empty. With both
    // missing the result is a single space.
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
    // A birth date of 0 stands for none given and makes him eighteen today.
    cPerson::SetBirthDate(minutes ? minutes : GameMinutesNow() - kEighteenYears);
}

void cPlayer::SetClub(const RecordRef& club)
{
    if (club.index == 0) SetSquadStatus(kStatusReleased);
    cPerson::SetClub(club);
}

// Undoes what ties him to the club while GetClub can still find it; the person's own LeaveClub
// therefore comes last. Offers for him are closed even when he has no club. The game object may be
// null, and then only the club's and the person's parts run.
void cPlayer::LeaveClub()
{
    cGameCore* game = g_GameCore;
    const RecordRef self = GetRef();
    if (cClub* club = GetClub())
    {
        if (cLineup* lineup = club->GetLineup()) lineup->RemovePlayer(self);
        club->ForgetSetPieceTaker(self);
        if (game && !game->saveStream.IsBusy()) club->RefreshBudgetBand();
        if (club->IsHumanManaged() && game && game->users.GetCurrentUserRef().IsSet())
        {
            // His tactics places go with the squad listing (cClubPersonnel::RemoveSquadPlayer).
            if (cUserManager* user = game->users.GetCurrentUser())
            {
                user->RemoveFromShortlist(self);
                user->RemoveFromPendingList(self);
            }
            game->informer.DeleteMessagesAbout(self);
            game->informer.DeleteMessagesForSubject(self);
        }
        // Given this type, ClearTasks frees only slots that treat this player; squad routines go
        // on.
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
    // When a club's offer for him is already agreed, the message names that buyer in its first
    // argument; otherwise the plain message is posted.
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
    // The statistics need both the old and the new club, so this must run before the reference is
    // replaced. A reference of another kind leaves them alone.
    if (club.kind == kKindClub)
        m_Fields.seasonStats.ResetForNewClub(cPerson::GetClubRef(), club);
    cPerson::SetClubRef(club);
}

void cPlayer::LinkToClub(const RecordRef& club)
{
    // Released by his club, he leaves it whole: its line-up and set pieces, the user's lists, the messages
    // about him and the offers for him go with him. Joining sets only the reference.
    if (!club.IsSet() && cPerson::GetClubRef().IsSet())
    {
        LeaveClub();
        return;
    }
    // Calls the person's version and not SetClubRef above, so the season's statistics are not
    // reset.
    cPerson::SetClubRef(club);
}

// Puts the player on the personnel list of the club GetClub answers. The owner's reference is read
// before AddPerson and put back afterwards for a loaned player, so his person record still names
// the owner and not the club he plays for.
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
    // Only the link goes back to the owner: he has not moved, so his season's figures stay as they were.
    if (onLoan) cPerson::SetClubRef(owner);
    // Writes back the whole word read earlier, so the squad number flag is set again only if it
    // was set before.
    personnel.SetFlags(flags);
}

// While he is on loan only the loan club answers true; his owner answers false.
bool cPlayer::IsAtClub(const RecordRef& club) const
{
    if (m_Fields.loanClub) return RecordRef(m_Fields.loanClub, kKindClub) == club;
    return GetClubRef() == club;
}

// Picks the review date: a year before the end if that is not yet past, else half a year before
// it, else the day after the contract ends. With eight months left, the date a year before is
// gone, so the review falls 183 days before the end; with three months left it falls one day after
// the end.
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

// Part months are dropped, so 0 means either an ended contract or less than a month left. Testing
// for the end first keeps the unsigned subtraction from wrapping to a huge number.
int32_t cPlayer::GetContractMonthsLeft() const
{
    const uint32_t now = GameMinutesNow();
    if (m_Fields.contractEnd <= now) return 0;
    return static_cast<int32_t>((m_Fields.contractEnd - now) / kMinutesPerMonth);
}

namespace
{
// The record's bytes from the known-as id through the injury record: the part of the checksum taken from the
// record as it is laid out.
constexpr size_t kChecksumHeadSize = cPlayer::kInjuryOffset + cInjury::kRecordSize;
// WriteRecord's check word comes after it, so the record written holds these bytes as WriteFields left them.
static_assert(kChecksumHeadSize <= cPlayer::kCheckOffset);
} // namespace

// Lays the head bytes out afresh with WriteFields, so a checksum can be taken without a save
// record at hand.
uint32_t cPlayer::GetChecksum() const
{
    uint8_t head[kChecksumHeadSize] = {};
    cRecordWriter writer(head, sizeof head);
    WriteFields(writer);
    return GetChecksumOfRecord(head);
}

// Only the first kChecksumHeadSize bytes come from the record; everything else is read from the
// members. The record must therefore be this player's own and at least that long.
uint32_t cPlayer::GetChecksumOfRecord(const uint8_t* record) const
{
    const PlayerFields& f = m_Fields;
    auto bits = [](uint32_t word, int shift, int width) { return (word >> shift) & Mask(width); };
    uint32_t sum = GetPersonChecksum();
    for (size_t i = 0; i < kChecksumHeadSize; ++i)
        sum += record[i];
    sum += bits(f.seedWord, 19, 8) + bits(f.seedWord, 27, 2) + bits(f.seedWord, 15, 4);
    sum += 100u * bits(f.worthWord, 24, 8);
    sum += f.squadStatus;
    sum += m_Discipline.GetChecksum();
    sum += bits(f.ratingsB, 12, 10);
    // These two runs are stored twice in the record, and they count twice here.
    sum += 2u * (bits(f.flags, 3, 5) + bits(f.seedWord, 29, 3));
    sum += bits(f.worthWord, 22, 2) + bits(f.worthWord, 21, 1) + bits(f.worthWord, 20, 1) +
           bits(f.worthWord, 18, 2);
    sum +=
        bits(f.counters, 24, 7) + bits(f.counters, 12, 7) + bits(f.counters, 19, 5) + bits(f.counters, 7, 5);
    sum += bits(f.flags, 9, 2) + bits(f.flags, 2, 1);
    sum += bits(f.ratingsA, 14, 18) + bits(f.counters, 31, 1) + bits(f.ratingsB, 22, 10);
    // Only the low 12 bits of each date count, so dates 4096 minutes apart add the same amount.
    sum += (f.reviewDate & 0xFFF) + (f.contractEnd & 0xFFF);
    sum += bits(f.reserved10, 0, 10);
    // The gap is signed: -3 is widened to 32 bits first and so takes 3 off the sum, which wraps
    // modulo 2^32.
    sum += static_cast<uint32_t>(static_cast<int32_t>(f.abilityGap));
    sum += f.prevLoanClub + f.loanClub;
    sum +=
        bits(f.ratingsB, 0, 12) + bits(f.counters, 0, 7) + bits(f.worthWord, 0, 18) + bits(f.seedWord, 0, 15);
    sum += bits(f.flags, 0, 2) + bits(f.ratingsA, 0, 14);
    sum += static_cast<uint32_t>(f.valuation) + f.recentMask + f.recentCount;
    return sum;
}

// The record's player fields, offsets 0-235 but the check value, each once for both directions. The packed
// words P1-P5 are built at the save edge from runs of member bits; a run stored twice (the week's and the
// month's match counts) is read from its later place, P5.
template <class IO> void cPlayer::TransferFields(IO& io)
{
    PlayerFields& f = m_Fields;
    io.U16(0, f.knownAsId);
    io.U8(2, f.squadNumber);
    io.U8(3, f.loanSquadNumber);
    io.U16(4, f.reserved16[0]);
    io.U16(6, f.reserved16[1]);
    io.U32(8, f.attributes);
    for (size_t i = 0; i < 5; ++i)
        io.U32(12 + 4 * i, f.skills[i]);
    io.U32(32, f.baselineAge);
    io.U32(36, f.positionWord);
    io.U32(40, f.lastInjuryWord);
    io.Part(kInjuryOffset, m_Injury);
    io.Part(kSeasonStatsOffset, f.seasonStats);
    io.U16(148, f.loanClub);
    io.U16(150, f.squadStatus);
    io.Part(kDisciplineOffset, m_Discipline);
    io.U16(168, f.prevLoanClub);
    io.U32(172, f.contractEnd);
    io.U32(176, f.reviewDate);
    io.S8(180, f.abilityGap);
    io.U32(184, f.recentCount);
    io.U32(188, f.recentMask);
    io.S32(192, f.valuation);
    io.F32(196, f.knowledge);
    io.S32(200, f.scoutedLow);
    io.S32(204, f.scoutedHigh);
    io.U32(208, f.ratingsA);
    io.U32(212, f.ratingsB);

    // {member, its shift, width, shift in the stored word}
    io.Bits(kPackedOffset, 4,
            {{&f.reserved10, 0, 10, 0},
             {&f.flags, 12, 1, 10},
             {&f.flags, 13, 1, 11},
             {&f.counters, 24, 7, 12},
             {&f.worthWord, 18, 2, 19},
             {&f.counters, 31, 1, 21},
             {&f.worthWord, 20, 1, 22},
             {&f.worthWord, 21, 1, 23},
             {&f.counters, 19, 5, 24}});
    // Each entry moves a run between its place in the member and its place in the stored word. The
    // 255 that Reset puts at bit 24 of worthWord is stored from bit 5, as 255 << 5 = 8160.
    io.Bits(kPackedOffset + 4, 4,
            {{&f.counters, 7, 5, 0},
             {&f.worthWord, 24, 8, 5},
             {&f.seedWord, 27, 2, 13},
             {&f.seedWord, 0, 15, 15}});
    io.Bits(kPackedOffset + 8, 4,
            {{&f.seedWord, 19, 8, 0},
             {&f.flags, 8, 1, 8},
             {&f.counters, 12, 7, 9},
             {&f.counters, 0, 7, 16},
             {&f.seedWord, 29, 3, 23}});
    io.Bits(kPackedOffset + 12, 4,
            {{&f.flags, 3, 5, 0},
             {&f.flags, 2, 1, 8},
             {&f.flags, 11, 1, 9},
             {&f.worthWord, 0, 18, 10},
             {&f.worthWord, 22, 2, 28},
             {&f.flags, 0, 2, 30}});
    // This word must stay last: on loading, its copies of seedWord's top three bits and of bits 3
    // to 7 of flags replace those read from the two words before it.
    io.Bits(kPackedOffset + 16, 4,
            {{&f.flags, 9, 2, 0},
             {&f.seedWord, 29, 3, 2},
             {&f.flags, 3, 5, 5},
             {&f.seedWord, 15, 4, 10},
             {&f.flags, 14, 1, 14},
             {&f.flags, 15, 7, 15},
             {&f.flags, 22, 4, 22},
             {&f.flags, 26, 1, 26}});
}

void cPlayer::WriteFields(cRecordWriter& record) const
{
    cRecordSave out(record);
    // Writing changes nothing; the one description serves both directions.
    const_cast<cPlayer*>(this)->TransferFields(out);
}

void cPlayer::ReadFields(cRecordReader& record)
{
    cRecordLoad in(record);
    TransferFields(in);
}

int32_t cPlayer::WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size)
{
    if (!buffer || size < kRecordSize) return kSaveErrBadBuffer;
    cRecordWriter record(buffer, kRecordSize);
    WriteFields(record);
    cRecordReader old(buffer, kRecordSize);
    // The top two bits of the word keep what the buffer already held.
    record.U32(kCheckOffset, (old.U32(kCheckOffset) & ~kCheckMask) | kCheckValue);
    return cPerson::WriteRecord(stream, buffer, kRecordSize, kPersonOffset);
}

// The fields are taken in before the check value is judged, so a failed read still leaves the
// player changed. An error from the person's part is answered ahead of a wrong check value.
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
    // An empty entry against a player gives 0 - 1 = -1 and goes first; two empty entries are
    // equal.
    if (!pa || !pb) return (pa ? 1 : 0) - (pb ? 1 : 0);
    return order(*pa, *pb);
}

// The larger value goes first. Comparing and not subtracting keeps values far apart from
// overflowing.
template <class T> int Descending(T a, T b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}
} // namespace

int ComparePlayersByValue(const void* a, const void* b)
{
    // Reset leaves the valuation at -1, so players without one come after a player worth 0.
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
                              // Unlike the two orders above, the lower number goes first; players
                              // whose positions share a number compare equal.
                              const int32_t ox = GetPositionSortOrder(x.GetPosition());
                              const int32_t oy = GetPositionSortOrder(y.GetPosition());
                              return ox < oy ? -1 : (ox > oy ? 1 : 0);
                          });
}

namespace
{
const cPlayer* SquadPlayerAt(const RecordRef& ref)
{
    return ref.IsPlayer() ? static_cast<const cPlayer*>(ref.GetPerson()) : nullptr;
}
} // namespace

// One shared bit is enough: a mask of 6 counts statuses 2, 4 and 6, while a mask of 0 counts
// nobody.
int32_t CountSquadWithStatus(const cClub& club, uint32_t mask)
{
    int32_t n = 0;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = SquadPlayerAt(squad.Get(i)))
            if (player->GetSquadStatus() & mask) ++n;
    return n;
}

// Counts squad players who are neither injured nor suspended, asking about suspension for the
// club's own league only.
int32_t CountAvailablePlayers(const cClub& club)
{
    int32_t n = 0;
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = SquadPlayerAt(squad.Get(i)))
            if (!player->IsInjured() && !player->Discipline().IsSuspended(club.GetLeagueRef())) ++n;
    return n;
}
