/*
 * Keeps the game's running contracts and carries them from signing to removal. cContractList owns
 * them, and its daily walk asks each contract for a result that decides whether OnPeriod runs and
 * whether the contract is erased. The removal functions and the walk go through EraseAt, which
 * also clears a player's contract status. Saving and loading go kind by kind in a fixed order,
 * which Add keeps in the list as well. Messages and events go out through the global game core.
 */
#include "game/clubs/contracts.h"

#include <algorithm>
#include <cstring>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/sponsor_contract.h"
#include "game/clubs/transfer_contract.h"
#include "game/clubs/tv_contract.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

// Nonzero silences the staff messages about a contract that is ending or has ended; the contracts
// themselves still run out.
int32_t g_AccountReportsOff = 0;
// Nonzero makes the human manager's contract extend itself a month before its end, in place of the
// chairman's message.
int32_t g_AppointmentsOff = 0;

namespace
{
constexpr uint32_t kMinutesPerDay = 1440;
// 50 days in minutes, and the next constant is 5 days: how far short of a full year or month a
// contract may be and still have it counted.
constexpr uint32_t kYearMargin = 72000;
constexpr uint32_t kRoundingMargin = 7200;
constexpr uint32_t kHumanManagerYears = 3;
// The staff messages by kind: contract ended, and its expiry coming.
struct StaffContractMessages
{
    uint16_t kind;
    int32_t ended;
    int32_t ending;
};
constexpr StaffContractMessages kStaffContractMessages[] = {
    {kKindScout, 353, 350}, {kKindCoach, 1322, 410}, {kKindPhysio, 365, 362}};

// The kind's message of the pair, 0 for a kind with no staff messages.
int32_t StaffContractMessage(uint16_t kind, int32_t StaffContractMessages::*which)
{
    for (const StaffContractMessages& messages : kStaffContractMessages)
        if (messages.kind == kind) return messages.*which;
    return 0;
}
constexpr int32_t kMsgManagerAppointed = 1082;

// True throughout the day, so callers pair it with kNewDay; without that, wages would be paid on
// each step of the 2nd.
bool IsSecondOfMonth(const cGameClock& clock)
{
    return clock.GetDate().GetDay() == 2;
}

// Whole amounts rounded up to the next thousand.
int32_t UpToThousand(int32_t amount)
{
    return (amount + 999) / 1000 * 1000;
}

// The player's contract status (the two bits above his weekly wage) ends with his contract.
void ClearPlayerContractStatus(const RecordRef& person)
{
    if (!person.IsOfKind(kKindPlayer) || !g_GameCore) return;
    if (cPlayer* player = person.GetPlayer()) player->ClearContractStatus();
}
} // namespace

// --- cContract

void cContract::Reset()
{
    notified = expired = false;
    ownRef = RecordRef(0, kKindContract);
    person = club = RecordRef();
    extra = value = 0;
    start = expiry = period = lastPayment = 0;
}

// Appends the other contract's remaining time to the end of this one, so a renewal loses nothing
// of the old term. With expiry 1000, now 900 and the other ending at 5000, the new expiry is 1000
// + 4100 = 5100. The parties and the start stay as they were.
void cContract::CopyFrom(const cContract& other, uint32_t now)
{
    expiry += other.expiry - now;
}

int32_t cContract::DailyUpdate(const cGameClock& clock)
{
    const uint32_t now = clock.GetTime();
    int32_t result = kNothing;
    // A period of 0 means no regular payments. The next period counts from the step that paid, not
    // from the due minute: with a period of 10080, a payment due at 10080 but made at 10100 falls
    // due again at 20180.
    if (period != 0 && now - lastPayment >= period)
    {
        lastPayment = now;
        result = kPay;
    }
    if (now < expiry) return result;
    // A payment falling due on the last day is made; the contract ends on a later day.
    if (result == kPay) return kPay;
    Expire();
    return kPayAndRemove;
}

void cContract::Expire()
{
    expired = true;
    SetNotified();
    if (g_GameCore) Game().progressor.RecordEvent(kEventExpired, 0, person, 0, 0, club, {});
}

void cContract::SetNotified()
{
    if (notified) return;
    notified = true;
    if (g_GameCore) Game().contracts.MarkChanged();
}

int32_t cContract::GetYearsLeft(uint32_t now) const
{
    // The 64-bit difference keeps a contract past its end from wrapping to a huge figure. With the
    // margin, one that is up to 50 days short of a full year still counts that year.
    return static_cast<int32_t>((static_cast<int64_t>(expiry) - now + kYearMargin) / kMinutesPerYear);
}

int32_t cContract::GetYearsLeftRounded(uint32_t now) const
{
    return static_cast<int32_t>((static_cast<int64_t>(expiry) - now + kRoundingMargin) / kMinutesPerYear);
}

int32_t cContract::GetYearsLeftByMonth(uint32_t now, int32_t month) const
{
    // Whole years only, with one added once the month is past 5: a year and a half left reads 1 in
    // month 3 and 2 in month 8.
    const int32_t years = static_cast<int32_t>((static_cast<int64_t>(expiry) - now) / kMinutesPerYear);
    return years + (month > 5 ? 1 : 0);
}

int32_t cContract::GetMonthsLeft(uint32_t now) const
{
    // Past the end the unsigned difference wraps, as the stored figures did.
    return static_cast<int32_t>((expiry - now) / kMinutesPerMonth);
}

int32_t cContract::GetMonthsLeftRounded(uint32_t now) const
{
    // The margin also covers the first five days past the end, where the sum wraps back to a small
    // number and reads 0 months.
    return static_cast<int32_t>((expiry - now + kRoundingMargin) / kMinutesPerMonth);
}

uint32_t cContract::GetChecksum() const
{
    uint32_t sum = (lastPayment & 4095) + (period & 4095) + (expiry & 4095) + (start & 4095);
    sum += extra + club.index + person.index + ownRef.index;
    sum += (notified ? 1u : 0u) + (expired ? 1u : 0u);
    return sum;
}

// One field list serves both directions, so saving and loading use the same offsets. It fills
// bytes 4 to 39: the kind sits at 0, put there by Write, and the derived kinds continue from 40.
template <class IO> void cContract::TransferBase(IO& io)
{
    uint8_t flags = static_cast<uint8_t>((notified ? 1 : 0) | (expired ? 2 : 0));
    io.U8(4, flags);
    if constexpr (IO::kLoading)
    {
        notified = flags & 1;
        expired = flags & 2;
    }
    io.Zero(5, 1);
    io.Ref(6, ownRef);
    io.Ref(10, person);
    io.Ref(14, club);
    io.U16(18, extra);
    io.U16(20, value);
    io.Zero(22, 2);
    io.U32(24, start);
    io.U32(28, expiry);
    io.U32(32, period);
    io.U32(36, lastPayment);
}

void cContract::Write(cRecordWriter& out) const
{
    out.S32(0, GetKind());
    cRecordSave io(out);
    const_cast<cContract*>(this)->TransferBase(io);
}

void cContract::Read(cRecordReader& in)
{
    cRecordLoad io(in);
    TransferBase(io);
}

// --- cUserContract

void cUserContract::Reset()
{
    cContract::Reset();
    wage = 0;
    flagByte = 0;
    std::fill(std::begin(clauses), std::end(clauses), 0);
}

// Draws the three clauses from a local generator seeded with the expiry, so the same wage and
// expiry give the same clauses and the game's shared sequence does not move. The manager comes
// before the employer here, the reverse of cStaffContract::Init; both are record references, so a
// swap would compile.
void cUserContract::Init(int32_t yearlyWage, uint32_t expiryMinute, const RecordRef& manager,
                         const RecordRef& employer)
{
    Reset();
    person = manager;
    club = employer;
    expiry = expiryMinute - expiryMinute % kMinutesPerDay;
    wage = yearlyWage;
    uint32_t state = expiry & 0x7FFFFFFFu;
    // A multiplicative generator started at 0 stays at 0.
    if (state == 0) state = 1;
    const uint32_t r1 = state = ParkMillerStep(state);
    const uint32_t r2 = state = ParkMillerStep(state);
    const uint32_t r3 = ParkMillerStep(state);
    // The shares are 30 to 49, 5 to 14 and 40 to 59 percent of the wage. For a wage of 52000 and a
    // share of 37 percent, 19240 is rounded up to 20000; the third clause is left unrounded. The
    // products are taken in 64 bits so a large wage cannot overflow them.
    clauses[0] = UpToThousand(static_cast<int32_t>(static_cast<int64_t>(wage) * (r1 % 20 + 30) / 100));
    clauses[1] = UpToThousand(static_cast<int32_t>(static_cast<int64_t>(wage) * (r2 % 10 + 5) / 100));
    clauses[2] = static_cast<int32_t>(static_cast<int64_t>(wage) * (r3 % 20 + 40) / 100);
}

void cUserContract::CopyFrom(const cContract& other, uint32_t now)
{
    // Terms are taken over only from another manager contract; from a different kind just the
    // expiry is extended.
    if (const auto* terms = dynamic_cast<const cUserContract*>(&other))
    {
        wage = terms->wage;
        std::copy(std::begin(terms->clauses), std::end(terms->clauses), std::begin(clauses));
        flagByte = 0;
    }
    cContract::CopyFrom(other, now);
}

// The three comparisons are weighted 80, 10 and 10, so an offer with equal terms adds up to 100 as
// long as wage, clauses and years left are not 0. A wage of 60000 against 50000 scores 96.
int32_t cUserContract::CompareWage(const cUserContract& other) const
{
    return other.wage != 0 ? static_cast<int32_t>(static_cast<int64_t>(wage) * 80 / other.wage) : 0;
}

int32_t cUserContract::CompareClauses(const cUserContract& other) const
{
    const int64_t mine = int64_t(clauses[0]) + clauses[1] + clauses[2];
    const int64_t theirs = int64_t(other.clauses[0]) + other.clauses[1] + other.clauses[2];
    return theirs != 0 ? static_cast<int32_t>(mine * 10 / theirs) : 0;
}

int32_t cUserContract::CompareYears(const cUserContract& other, uint32_t now) const
{
    const int32_t theirs = other.GetYearsLeft(now);
    return theirs != 0 ? GetYearsLeft(now) * 10 / theirs : 0;
}

int32_t cUserContract::CompareOffer(const cUserContract& other, uint32_t now) const
{
    return CompareWage(other) + CompareClauses(other) + CompareYears(other, now);
}

// Replaces the base behaviour entirely: wages are paid here rather than in OnPeriod, and the
// answer is only kNothing or kRemove. An ended contract is therefore removed without Expire and
// its event.
int32_t cUserContract::DailyUpdate(const cGameClock& clock)
{
    const uint32_t now = clock.GetTime();
    if (expired || now >= expiry) return kRemove;
    if (clock.HasFlags(cGameClock::kNewDay) && IsSecondOfMonth(clock))
    {
        ClubTransaction(person, club, wage / 12, kWageCategory);
        if (cUserManager* manager = person.IsOfKind(kKindUser) ? person.GetUser() : nullptr)
            manager->AddPersonalEarnings(wage / 12);
    }
    // Fires in the step that crosses the moment one kMinutesPerMonth before expiry, not on each
    // day after it. The first test keeps the unsigned subtraction from wrapping.
    if (expiry > kMinutesPerMonth && clock.PassedInLastStep(expiry - kMinutesPerMonth))
    {
        if (g_AppointmentsOff == 0)
            Game().informer.PostMessage(kMsgContractEnding, ChairmanOf(club));
        else if (cClub* employer = club.IsOfKind(kKindClub) ? club.GetClub() : nullptr)
        {
            cUserContract offer;
            employer->MakeContractOffer(offer, person);
            CopyFrom(offer, now);
        }
    }
    return kNothing;
}

uint32_t cUserContract::GetChecksum() const
{
    return cContract::GetChecksum() + flagByte + static_cast<uint32_t>(clauses[0]) +
           static_cast<uint32_t>(clauses[1]) + static_cast<uint32_t>(clauses[2]) + static_cast<uint32_t>(wage);
}

void cUserContract::Write(cRecordWriter& out) const
{
    cContract::Write(out);
    out.S32(40, wage);
    out.S32(44, clauses[0]);
    out.S32(48, clauses[1]);
    out.S32(52, clauses[2]);
    out.S32(56, flagByte);
}

void cUserContract::Read(cRecordReader& in)
{
    cContract::Read(in);
    wage = in.S32(40);
    clauses[0] = in.S32(44);
    clauses[1] = in.S32(48);
    clauses[2] = in.S32(52);
    flagByte = static_cast<uint8_t>(in.S32(56));
}

// --- cStaffContract

void cStaffContract::Reset()
{
    cContract::Reset();
    wage = 0;
    warned = false;
}

// Reset has to come first, since it would wipe the fields set after it. The term runs a whole
// number of years from the current minute, without the cut to the start of a day that
// cUserContract::Init applies.
void cStaffContract::Init(const RecordRef& employer, const RecordRef& staff, int32_t yearlyWage, int32_t years,
                          uint32_t now)
{
    Reset();
    ownRef = RecordRef(kStaffId, kKindContract);
    person = staff;
    club = employer;
    wage = yearlyWage;
    start = now;
    expiry = now + static_cast<uint32_t>(years) * kMinutesPerYear;
}

void cStaffContract::CopyFrom(const cContract& other, uint32_t now)
{
    if (const auto* terms = dynamic_cast<const cStaffContract*>(&other))
    {
        wage = terms->wage;
        warned = false;
    }
    cContract::CopyFrom(other, now);
}

// Here kPay means that OnPeriod has something to do, not that wages are due: it is returned on pay
// day and also on each walk inside the last kWarnMinutes.
int32_t cStaffContract::DailyUpdate(const cGameClock& clock)
{
    if (expired) return kRemove;
    const uint32_t now = clock.GetTime();
    if (now < expiry)
    {
        if (clock.HasFlags(cGameClock::kNewDay) && IsSecondOfMonth(clock)) return kPay;
        return expiry - now < kWarnMinutes ? kPay : kNothing;
    }
    if (cUserManager* user = Game().users.GetCurrentUser()) user->AddToPendingList(person);
    if (g_AccountReportsOff == 0)
    {
        const int32_t type = StaffContractMessage(person.kind, &StaffContractMessages::ended);
        if (type != 0) Game().informer.PostMessage(type, person);
    }
    return kRemove;
}

void cStaffContract::OnPeriod(const cGameClock& clock)
{
    const uint32_t now = clock.GetTime();
    if (now >= expiry) return;
    const uint32_t left = expiry - now;
    const uint32_t daysLeft = left / kMinutesPerDay;
    if (clock.HasFlags(cGameClock::kNewMonth) && daysLeft >= 1 && daysLeft <= 92)
        Game().progressor.RecordEvent(kEventDaysLeft, 0, person, 0, static_cast<int32_t>(daysLeft), club,
                                      {});
    if (left < kWarnMinutes && !warned)
    {
        if (g_AccountReportsOff == 0)
        {
            const int32_t type = StaffContractMessage(person.kind, &StaffContractMessages::ending);
            if (type != 0) Game().informer.PostMessage(type, person);
        }
        // Set even when reports are off, so switching them on later does not bring a late warning.
        warned = true;
    }
    // The pay-day test is repeated because OnPeriod also runs through the warning period; without
    // it a wage would go out on each of those days.
    if (clock.HasFlags(cGameClock::kNewDay) && IsSecondOfMonth(clock))
        ClubTransaction(person, club, wage / 12, kWageCategory);
}

uint32_t cStaffContract::GetChecksum() const
{
    return cContract::GetChecksum() + (warned ? 1u : 0u) + static_cast<uint32_t>(wage);
}

void cStaffContract::Write(cRecordWriter& out) const
{
    cContract::Write(out);
    out.S32(40, wage);
    out.S32(44, warned ? 1 : 0);
}

void cStaffContract::Read(cRecordReader& in)
{
    cContract::Read(in);
    wage = in.S32(40);
    warned = (in.S32(44) & 1) != 0;
}

// --- The factory

std::unique_ptr<cContract> CreateContract(int32_t kind)
{
    std::unique_ptr<cContract> contract;
    switch (kind)
    {
    case cContract::kUser: contract = std::make_unique<cUserContract>(); break;
    case cContract::kSponsor: contract = std::make_unique<cSponsorContract>(); break;
    case cContract::kTelevision: contract = std::make_unique<cTvContract>(); break;
    case cContract::kTransfer: contract = std::make_unique<cTransferContract>(); break;
    case cContract::kStaff: contract = std::make_unique<cStaffContract>(); break;
    default: return nullptr;
    }
    contract->Reset();
    return contract;
}

// --- cContractList

cContractList::cContractList() = default;
cContractList::~cContractList() = default;

void cContractList::Clear()
{
    // Drops the contracts without EraseAt, so the players' contract status is left alone.
    m_Contracts.clear();
    m_Changed = 0;
}

int32_t cContractList::DailyUpdate(const cGameClock& clock)
{
    // Positions, not iterators: a contract's payment may post messages, never add or remove contracts, but
    // the walk stays valid either way.
    for (size_t i = 0; i < m_Contracts.size();)
    {
        cContract* contract = m_Contracts[i].get();
        const int32_t result = contract->DailyUpdate(clock);
        if (result == cContract::kPay || result == cContract::kPayAndRemove) contract->OnPeriod(clock);
        // The position is checked against the pointer in case the calls above changed the list.
        // After an erasure the next contract sits at the same position, so i is not advanced.
        if ((result == cContract::kRemove || result == cContract::kPayAndRemove) && i < m_Contracts.size() &&
            m_Contracts[i].get() == contract)
        {
            EraseAt(i);
            continue;
        }
        ++i;
    }
    return 0;
}

uint32_t cContractList::SumChecksums() const
{
    uint32_t sum = 0;
    for (const auto& contract : m_Contracts)
        sum += contract->GetChecksum();
    return sum;
}

// Takes ownership only on success: when a contract is refused the caller's pointer still holds it,
// otherwise that pointer is left empty. The returned pointer stays valid while other contracts
// come and go, because the list moves the owning pointers and not the contracts.
cContract* cContractList::Add(std::unique_ptr<cContract>& contract)
{
    if (!contract) return nullptr;
    // A player may have one unexpired contract per club; contracts whose person is not a player
    // are not tested for duplicates.
    if (contract->person.IsOfKind(kKindPlayer) && FindPersonContract(contract->club, contract->person))
        return nullptr;
    // Kept in the order a save reads them back (kind by kind in the chunks' order, each kind as made): the
    // day's walk draws for its contracts in list order, so a loaded game walking them in another order played
    // on differently from the saved one.
    const auto rank = [](int32_t kind)
    { return std::find(std::begin(kTagKinds), std::end(kTagKinds), kind) - std::begin(kTagKinds); };
    // Stops at the first contract of a later kind, which puts the new one behind those of its own
    // kind: with ranks 0, 0, 2 a new 0 goes third, and so would a 1. A kind missing from kTagKinds
    // ranks last.
    const auto at = std::find_if(m_Contracts.begin(), m_Contracts.end(), [&](const auto& kept)
                                 { return rank(kept->GetKind()) > rank(contract->GetKind()); });
    return m_Contracts.insert(at, std::move(contract))->get();
}

cContract* cContractList::AddCopy(const cContract& contract)
{
    std::unique_ptr<cContract> copy = contract.Clone();
    return Add(copy);
}

cContract* cContractList::FindByRef(const RecordRef& own) const
{
    for (const auto& contract : m_Contracts)
        if (contract->ownRef == own) return contract.get();
    return nullptr;
}

cContract* cContractList::FindByOwnKind(int32_t start, uint16_t kind) const
{
    // A negative start counts as 0. To go on searching, pass the position after the last hit,
    // which FindNode can supply.
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < m_Contracts.size(); ++i)
        if (m_Contracts[i]->ownRef.kind == kind) return m_Contracts[i].get();
    return nullptr;
}

cContract* cContractList::FindByParty(int32_t start, const RecordRef& party) const
{
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < m_Contracts.size(); ++i)
        if (m_Contracts[i]->club == party || m_Contracts[i]->person == party) return m_Contracts[i].get();
    return nullptr;
}

// Skips expired contracts and lets the last match win, whereas FindPlayerContractOf takes the
// first match and accepts expired ones.
cContract* cContractList::FindPersonContract(const RecordRef& club, const RecordRef& person) const
{
    cContract* found = nullptr;
    for (const auto& contract : m_Contracts)
        if (!contract->expired && contract->club == club && contract->person == person) found = contract.get();
    return found;
}

cContract* cContractList::FindPlayerContractOf(const RecordRef& player) const
{
    const cPerson* found = g_GameCore && player.IsOfKind(kKindPlayer) ? player.GetPerson() : nullptr;
    if (!found) return nullptr;
    const RecordRef club = found->GetClubRef();
    for (const auto& contract : m_Contracts)
        if (contract->person == player && contract->club == club) return contract.get();
    return nullptr;
}

int32_t cContractList::FindNode(const cContract* contract) const
{
    for (size_t i = 0; i < m_Contracts.size(); ++i)
        if (m_Contracts[i].get() == contract) return static_cast<int32_t>(i);
    return -1;
}

void cContractList::EraseAt(size_t i)
{
    const RecordRef person = m_Contracts[i]->person;
    m_Contracts.erase(m_Contracts.begin() + static_cast<std::ptrdiff_t>(i));
    ClearPlayerContractStatus(person);
}

int32_t cContractList::RemoveContract(const RecordRef& person, const RecordRef& club)
{
    int32_t removed = 0;
    for (size_t i = 0; i < m_Contracts.size();)
        if (m_Contracts[i]->person == person && m_Contracts[i]->club == club)
        {
            EraseAt(i);
            ++removed;
        }
        else
            ++i;
    return removed;
}

int32_t cContractList::RemoveAllOfPerson(const RecordRef& party)
{
    // Freshly reset contracts carry unset references, so an unset party would match and remove
    // them.
    if (!party.IsSet()) return 0;
    int32_t removed = 0;
    for (size_t i = 0; i < m_Contracts.size();)
        if (m_Contracts[i]->person == party || m_Contracts[i]->club == party)
        {
            EraseAt(i);
            ++removed;
        }
        else
            ++i;
    return removed;
}

int32_t cContractList::RemoveOfKindAndClub(uint16_t personKind, const RecordRef& club)
{
    int32_t removed = 0;
    for (size_t i = 0; i < m_Contracts.size();)
        if (m_Contracts[i]->person.kind == personKind && m_Contracts[i]->club == club)
        {
            EraseAt(i);
            ++removed;
        }
        else
            ++i;
    return removed;
}

int32_t cContractList::RemoveAllPlayerContracts()
{
    int32_t removed = 0;
    for (size_t i = 0; i < m_Contracts.size();)
        if (m_Contracts[i]->person.kind == kKindPlayer)
        {
            EraseAt(i);
            ++removed;
        }
        else
            ++i;
    return removed;
}

int32_t cContractList::RemoveByPointer(const cContract* contract)
{
    const int32_t at = FindNode(contract);
    if (at < 0) return 0;
    EraseAt(static_cast<size_t>(at));
    return 1;
}

cTvContract* cContractList::FindTvContract() const
{
    for (const auto& contract : m_Contracts)
        if (contract->GetKind() == cContract::kTelevision) return static_cast<cTvContract*>(contract.get());
    return nullptr;
}

// --- Save and load

int32_t cContractList::SaveContractsOfKind(cSaveStream& stream, int32_t kind, const char* tag) const
{
    std::vector<const cContract*> ofKind;
    for (const auto& contract : m_Contracts)
        if (contract->GetKind() == kind) ofKind.push_back(contract.get());
    if (ofKind.size() > 0xFFFF) return kSaveErrBadChunk;
    // A kind with no contracts still writes its chunk, with a record size of 1 and no records, so
    // that LoadChunk finds all five in order. Otherwise the first contract's size stands for its
    // whole kind.
    const uint16_t size = ofKind.empty() ? 1 : ofKind.front()->GetRecordSize();
    int32_t result = stream.BeginWriteChunk(tag, size, static_cast<uint16_t>(ofKind.size()),
                                            cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    std::vector<uint8_t> record(size);
    for (const cContract* contract : ofKind)
    {
        std::fill(record.begin(), record.end(), 0);
        cRecordWriter out(record.data(), record.size());
        contract->Write(out);
        if ((result = stream.Write(record.data(), size)) != 0) return result;
    }
    return 0;
}

int32_t cContractList::LoadContractsOfKind(cSaveStream& stream, int32_t kind, const char* tag)
{
    int32_t result = stream.BeginReadChunk(tag);
    if (result != 0) return result;
    const SaveChunkHeader header = stream.GetLastHeader();
    if (std::strncmp(header.tag, tag, SaveChunkHeader::kTagSize) != 0) return kSaveErrBadChunk;
    // Must come before the size test: an empty chunk is written with record size 1, which is not
    // the size of the kind's records.
    if (header.recordCount == 0) return 0;
    std::unique_ptr<cContract> probe = CreateContract(kind);
    if (!probe || header.recordSize != probe->GetRecordSize()) return kSaveErrBadChunk;
    std::vector<uint8_t> record(header.recordSize);
    for (int32_t i = 0; i < header.recordCount; ++i)
    {
        if ((result = stream.Read(record.data(), header.recordSize)) != 0) return result;
        cRecordReader in(record.data(), record.size());
        if (in.S32(0) != kind) return kSaveErrBadChunk;
        std::unique_ptr<cContract> contract = CreateContract(kind);
        contract->Read(in);
        // A transfer contract's warning of its last weeks is not stored: one already in them was warned before
        // the save, and warning it again (a message, a draw) made the loaded game part from the saved one. A
        // staff contract keeps its own warning bit.
        const uint32_t now = GameMinutesNow();
        // The game clock must already hold the saved time here, since the flag is worked out from
        // it. The first test keeps the unsigned difference from wrapping for a contract past its
        // end.
        if (auto* transfer = dynamic_cast<cTransferContract*>(contract.get()))
            transfer->warned = now < transfer->expiry && transfer->expiry - now < cTransferContract::kWarnMinutes;
        // Appended directly, without Add's duplicate and order handling; the order holds because
        // LoadChunk reads the kinds in kTagKinds order.
        m_Contracts.push_back(std::move(contract));
    }
    return 0;
}

int32_t cContractList::SaveChunk(cSaveStream& stream)
{
    for (int32_t i = 0; i < 5; ++i)
        if (const int32_t result = SaveContractsOfKind(stream, kTagKinds[i], kTags[i]); result != 0) return result;
    return 0;
}

int32_t cContractList::LoadChunk(cSaveStream& stream)
{
    Clear();
    for (int32_t i = 0; i < 5; ++i)
        if (const int32_t result = LoadContractsOfKind(stream, kTagKinds[i], kTags[i]); result != 0) return result;
    return 0;
}

// --- Staff and the human manager

bool cContractList::AssignStaffTerms(const RecordRef& staff, const RecordRef& club, uint32_t wage, uint32_t end)
{
    // Changes the unexpired contract in place. The end is a game minute, not a number of years,
    // and the warning is cleared so that the new end is announced in its turn.
    cContract* contract = FindPersonContract(club, staff);
    auto* terms = dynamic_cast<cStaffContract*>(contract);
    if (!terms) return false;
    terms->wage = static_cast<int32_t>(wage);
    terms->expiry = end;
    terms->warned = false;
    return true;
}

void cContractList::AddStaffContract(const RecordRef& club, const RecordRef& staff, int32_t wage, int32_t years)
{
    std::unique_ptr<cContract> contract = std::make_unique<cStaffContract>();
    static_cast<cStaffContract*>(contract.get())->Init(club, staff, wage, years, GameMinutesNow());
    Add(contract);
}

// The person comes first here but second in FindPersonContract. The wage is given per year
// whatever the kind stores, so a player's 500 a week becomes 26000; sponsor and television
// contracts give 0. On failure out is left untouched.
bool cContractList::FindContract(const RecordRef& person, const RecordRef& club, PersonContract& out) const
{
    const cContract* contract = FindPersonContract(club, person);
    if (!contract) return false;
    out.start = contract->start;
    out.end = contract->expiry;
    if (const auto* user = dynamic_cast<const cUserContract*>(contract))
        out.wage = static_cast<uint32_t>(user->wage);
    else if (const auto* staff = dynamic_cast<const cStaffContract*>(contract))
        out.wage = static_cast<uint32_t>(staff->wage);
    else if (const auto* transfer = dynamic_cast<const cTransferContract*>(contract))
        out.wage = static_cast<uint32_t>(transfer->weeklyWage) * 52;
    else
        out.wage = 0;
    out.yearsLeftRounded = contract->GetYearsLeftRounded(GameMinutesNow());
    return true;
}

// Sets the terms by hand instead of through Init: the start is recorded, the clauses are fixed
// sums rather than shares of the wage, and the expiry is not cut back to the start of a day.
// Without an employer nothing is signed and no message goes out.
void cContractList::SignHumanManagerContract(const RecordRef& club, const RecordRef& manager)
{
    cClub* employer = club.IsOfKind(kKindClub) ? club.GetClub() : nullptr;
    if (!employer) return;
    const uint32_t now = GameMinutesNow();
    std::unique_ptr<cContract> contract = std::make_unique<cUserContract>();
    auto* terms = static_cast<cUserContract*>(contract.get());
    terms->person = manager;
    terms->club = club;
    terms->wage = employer->GetManagerWageOffer(manager);
    terms->start = now;
    terms->expiry = now + kHumanManagerYears * cContract::kMinutesPerYear;
    terms->clauses[0] = 5000;
    terms->clauses[1] = 5000;
    terms->clauses[2] = 1000;
    Add(contract);
    Game().informer.PostMessage(kMsgManagerAppointed, ChairmanOf(club), club);
}

// Sets both flags directly, so no expiry event is recorded; cUserContract::DailyUpdate then has
// the contract removed at the next walk.
void cContractList::MarkUserContractEnded()
{
    const RecordRef user = g_GameCore ? Game().users.GetCurrentUserRef() : RecordRef();
    if (!user.IsSet()) return;
    for (const auto& contract : m_Contracts)
        if (contract->GetKind() == cContract::kUser && contract->person == user)
        {
            contract->notified = contract->expired = true;
            MarkChanged();
            return;
        }
}

// The wage here is per week, unlike the yearly figure of FindContract: a manager's 52000 a year
// reads 1000.
bool cContractList::FindPlayerContract(const RecordRef& player, PlayerContractInfo& out) const
{
    const cContract* contract = FindPlayerContractOf(player);
    if (!contract) return false;
    const uint32_t now = GameMinutesNow();
    out = PlayerContractInfo();
    if (const auto* user = dynamic_cast<const cUserContract*>(contract))
        out.wage = static_cast<uint32_t>(user->wage / 52);
    else if (const auto* transfer = dynamic_cast<const cTransferContract*>(contract))
    {
        out.wage = static_cast<uint32_t>(transfer->weeklyWage);
        out.goalBonus = static_cast<uint32_t>(transfer->goalBonus);
        out.cleanSheetBonus = static_cast<uint32_t>(transfer->cleanSheetBonus);
        out.fee = static_cast<uint32_t>(transfer->fee);
    }
    out.yearsLeftByMonth = contract->GetYearsLeftByMonth(now, g_GameCore ? Game().clock.GetDate().GetMonth() : 1);
    out.monthsLeft = contract->GetMonthsLeft(now);
    return true;
}

bool cContractList::FindUserContract(PersonContract& out) const
{
    if (!g_GameCore) return false;
    const cUserManager* user = Game().users.GetCurrentUser();
    return user && FindContract(user->GetRef(), user->GetClubRef(), out);
}

// Does nothing once the game core has its television contract. Otherwise it adopts the one already
// in the list, as after a load, or makes one. The list owns the contract and the game core gets a
// plain pointer, which must not be used after the contract leaves the list.
int32_t InitTvContract()
{
    cGameCore& game = Game();
    if (!game.GetTvContract())
    {
        cTvContract* found = game.contracts.FindTvContract();
        if (!found)
        {
            std::unique_ptr<cContract> made = CreateContract(cContract::kTelevision);
            found = static_cast<cTvContract*>(game.contracts.Add(made));
        }
        game.SetTvContract(found);
    }
    return 0;
}
