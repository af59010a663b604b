/*
 * Implements the behaviour the person kinds share: generation from a seed, identity, club
 * membership, contract and wage questions, retirement, the save record and the face picture. Most
 * questions read the person's own fields and then ask the global game object for contracts,
 * messages or the clock; small helpers answer empty, false or zero when no game runs. Generation
 * fixes the reference first, then rating, traits and identity, and joins the club last. Club
 * changes also go into a shared stamped log, so that indexes kept elsewhere can follow them.
 * Retirement counts down over repeated checks and ends by refilling the same slot with a newly
 * generated person.
 */
#include "game/people/person.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "engine/core/crt_random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/inbox/message_types.h"
#include "game/people/characteristics.h"
#include "game/people/coach.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/scout.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/world/currency.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/game_texts.h"
#include "game/world/game_time.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
// Layout of m_Flags: bit 0 active, bit 1 initialised, bits 2-4 negotiation rounds, bits 5-7 level
// minus 1, bits 8-10 retirement countdown. The inline getters in the header repeat these shifts as
// plain numbers, so a change here must be made there too.
constexpr uint32_t kFlagActive = 0x1;
constexpr uint32_t kFlagInitialised = 0x2;
constexpr uint32_t kRoundsShift = 2;
constexpr uint32_t kLevelShift = 5;
constexpr uint32_t kCountdownShift = 8;
constexpr uint32_t kRoundsMask = 7u << kRoundsShift;
constexpr uint32_t kLevelMask = 7u << kLevelShift;
constexpr uint32_t kCountdownMask = 7u << kCountdownShift;
// A retirement announced before a save is counted on after the load (without it the person announced it
// again); the bits were always 0 before, so an older save reads as "not announced".
constexpr uint32_t kPackedCountdownShift = 7;
// What a reset clears: active, initialised, rounds and countdown; the level cache stays.
constexpr uint32_t kResetMask = kFlagActive | kFlagInitialised | kRoundsMask | kCountdownMask;

constexpr uint32_t kMinutesPerMonth = GameTime::kMinutesPerMonth;
constexpr uint32_t kMinutesPerDay = GameTime::kMinutesPerDay;
// Now minus 25 years: the youngest a new person is.
constexpr uint32_t kYoungestNewPerson = 13140000;
// One minute short of 31 days (31 * 1440 = 44640). With the > test that uses it, a contract counts
// as older from exactly 31 days on.
constexpr uint32_t kContractMonthMinutes = 44639;

// Characteristics read by the wage and trait questions.
constexpr uint32_t kCharacteristicA = 10;
constexpr uint32_t kCharacteristicB = 12;

// An offer's score gains this for its length in years, 1 to 8.
constexpr int32_t kYearsBonus[8] = {-20, 30, 30, 20, 10, 5, 0, 0};

// Looks at the kind alone, so a club reference with index 0 passes too. Use ClubAt where the club
// itself is needed, and test its result.
bool IsClubRef(const RecordRef& ref)
{
    return ref.kind == kKindClub;
}

// The fallback is built on the first call and lets wage texts be formatted before a currency is
// set.
const cCurrency& Currency()
{
    static const cCurrency fallback;
    return g_Currency ? *g_Currency : fallback;
}
uint32_t Now()
{
    return GameMinutesNow();
}

cClub* ClubAt(const RecordRef& ref)
{
    return ref.IsOfKind(kKindClub) ? ref.GetClub() : nullptr;
}

RecordRef PickCountry()
{
    cGameCore* game = g_GameCore;
    return game ? game->nameGenerator.PickCountry() : RecordRef();
}

RecordRef CurrentClubRef()
{
    cGameCore* game = g_GameCore;
    return game ? game->users.GetCurrentClubRef() : RecordRef();
}

// Answers false without a game, so wage and contract questions then take their no-contract path.
bool FindContract(const RecordRef& person, const RecordRef& club, PersonContract& out)
{
    cGameCore* game = g_GameCore;
    return game && game->contracts.FindContract(person, club, out);
}

bool FindUserContract(PersonContract& out)
{
    cGameCore* game = g_GameCore;
    return game && game->contracts.FindUserContract(out);
}

cMessage* Post(int32_t type, const RecordRef& about, const MessageArg& a1 = {})
{
    cGameCore* game = g_GameCore;
    return game ? game->informer.PostMessage(type, about, a1) : nullptr;
}
} // namespace

uint32_t GameMinutesNow()
{
    return g_GameCore ? g_GameCore->clock.GetTime() : 0;
}

// --- Construction and reset
// ------------------------------------------------------------------------------------------

cPerson::cPerson() = default;

cPerson::~cPerson()
{
    m_Ref.Clear();
    m_Club.Clear();
    m_Country.Clear();
    m_Flags &= ~kResetMask;
}

// Clears the reference as well, so a caller that goes on using the person must set it again, as
// Generate does straight afterwards.
void cPerson::Reset()
{
    m_Ref.Clear();
    m_Flags &= ~kResetMask;
    m_FirstNameId = 0;
    m_SurnameId = 0;
    m_BirthDate = 0;
    m_Country.Clear();
    m_DateJoined = 0;
    Clear();
}

// The argument is ignored and the person itself is passed on. Any result but 1 leads to the
// retirement check, which may retire the person: after the call this object can hold a newly
// generated person under the same reference.
int32_t cPerson::UpdateSkills(cCharacter* /*ignored*/)
{
    const int32_t result = cCharacter::UpdateSkills(this);
    if (result != 1) CheckRetirement();
    return result;
}

int32_t cPerson::CreateSkills(cCharacter* /*ignored*/)
{
    return cCharacter::CreateSkills(this);
}

int32_t cPerson::DropSkills()
{
    return cCharacter::DropSkills();
}

// --- Generation
// ------------------------------------------------------------------------------------------------------

int32_t cPerson::Generate(uint32_t seed, uint32_t kind, uint16_t index, const RecordRef& club,
                          uint32_t rating, int32_t keepIdentity)
{
    // With keepIdentity set, names, birth date and country survive and only rating, traits, level,
    // club and the active bit are redone.
    if (keepIdentity == 0) Reset();
    // Must come after Reset, which clears the reference, and before the table lookups, which
    // choose their row by its kind.
    m_Ref = RecordRef(index, static_cast<uint8_t>(kind));
    if (rating == 0) rating = RandomStaffRatingForClub(club);

    // The quality percent of the rating, as the rating percent is computed.
    SetRating(rating);
    // Read back after SetRating, because the traits are generated from the percent and not from
    // the raw rating.
    const int32_t quality = GetRatingPercent();

    // Stay all zero when no characteristics table is loaded; the traits are still generated from
    // them.
    float bases[5] = {};
    float factors[5] = {};
    if (g_CharacteristicsTable)
    {
        g_CharacteristicsTable->GetTypeBases(m_Ref.kind, bases[0], bases[1], bases[2], bases[3], bases[4]);
        g_CharacteristicsTable->GetTypeFactors(m_Ref.kind, factors[0], factors[1], factors[2], factors[3],
                                               factors[4]);
    }
    // A failure leaves the person half made: reference and rating are set, but identity, club and
    // active bit are not touched any more. Callers must look at the result.
    if (GenerateTraitsFrom(seed, this, quality, bases, factors) != 0) return 0;

    // Only people of the current user's club get their skills here.
    if (club.IsOfKind(kKindClub) && club == CurrentClubRef()) CreateSkills(this);
    // The level 1..8 is kept as 0..7 to fit three bits; level 8 is stored as 7 and GetCachedLevel
    // adds the 1 back.
    m_Flags = (m_Flags & ~kLevelMask) | (static_cast<uint32_t>(GetLevel() - 1) & 7) << kLevelShift;
    if (keepIdentity == 0) DrawIdentity(seed, club);
    // Needs m_Ref in place, since a change of club is logged under it. If the club is the one the
    // person already has, nothing happens and the joining date stays.
    SetClub(club);
    SetActive(1);
    return 1;
}

// All draws come from one running state, so their order and number are part of the result: an
// extra draw in between would change the names and birth dates that follow for the same seed.
void cPerson::DrawIdentity(uint32_t seed, const RecordRef& club)
{
    cGameCore* game = g_GameCore;
    uint32_t state = SeedToState(seed);
    // One draw in twenty gives a country from the name generator; otherwise the person takes the
    // club's country, or a generated one when there is no club.
    if (GameRandom::Next(state) % 20 == 0)
        m_Country = PickCountry();
    else if (const cClub* owner = ClubAt(club))
        SetCountry(*owner->GetCountryRef());
    else
        m_Country = PickCountry();
    // Person name ids are 16-bit.
    const uint32_t first = GameRandom::Next(state) + 987, surname = GameRandom::Next(state) + 543;
    // The country must be settled first, since both name picks depend on it.
    m_FirstNameId = game ? static_cast<uint16_t>(game->nameGenerator.PickFirstName(first, m_Country)) : 0;
    m_SurnameId = game ? static_cast<uint16_t>(game->nameGenerator.PickSurname(surname, m_Country)) : 0;
    const uint32_t years = GameRandom::Next(state) % 31;
    const uint32_t months = GameRandom::Next(state) % 12;
    const uint32_t days = GameRandom::Next(state) % 28;
    // Ages run from exactly 25 years to 55 years, 11 months and 27 days, counted back from the
    // present game time.
    m_BirthDate = Now() - kYoungestNewPerson - years * kMinutesPerYear - months * kMinutesPerMonth -
                  days * kMinutesPerDay;
}

// Ratings run from 125000 to 999999 and so are never 0, which Generate would take as a request to
// draw a staff rating for the club. A second draw, not the seed itself, feeds the generation.
int32_t cPerson::GenerateRandom(uint32_t seed, uint32_t kind, uint16_t index)
{
    uint32_t state = SeedToState(seed);
    const uint32_t rating = 125000 + GameRandom::Next(state) % 875000;
    return Generate(GameRandom::Next(state), kind, index, RecordRef(), rating, 0);
}

// The seed is built from the person's own kind and index, so the same slot draws the same rating
// on each call. The club passed is empty, so a successful generation leaves the person without
// one.
int32_t cPerson::Regenerate()
{
    const uint32_t seed = static_cast<uint32_t>(m_Ref.kind) << 24 | m_Ref.index;
    uint32_t state = SeedToState(seed);
    const uint32_t rating = 125000 + GameRandom::Next(state) % 875000;
    const RecordRef ref = m_Ref;
    return Generate(seed, ref.kind, ref.index, RecordRef(), rating, 0);
}

// Uses the C library style generator instead of a seed from the record, so repeated calls give
// different people. Rating, traits and club stay as they are.
void cPerson::RandomiseIdentity()
{
    const cClub* club = GetClub();
    DrawIdentity(static_cast<uint32_t>(CrtRand()), club ? club->GetRef() : RecordRef());
}

int32_t cPerson::OnPersonRemoved(const RecordRef& /*person*/)
{
    return 1;
}

// --- Identity
// --------------------------------------------------------------------------------------------------------

void cPerson::SetActive(uint32_t bit)
{
    m_Flags = (m_Flags & ~kFlagActive) | (bit & 1);
}

// Only the lowest bit of the argument counts, and that bit is also the answer.
uint32_t cPerson::SetInitialised(uint32_t bit)
{
    m_Flags = (m_Flags & ~kFlagInitialised) | (bit & 1) << 1;
    return bit & 1;
}

const char* cPerson::GetFirstName() const
{
    return GetDataText(GetFirstNameId());
}

const char* cPerson::GetSurname() const
{
    return GetDataText(GetSurnameId());
}

std::string cPerson::FormatFullName() const
{
    return FormatShortName();
}

// Gives "J Smith" from "John" and "Smith". A missing surname still leaves the letter and the
// space.
std::string cPerson::FormatShortName() const
{
    const char* first = GetFirstName();
    const char* surname = GetSurname();
    std::string name;
    // "%c %s": an empty first name still gives its terminator, which ends the text there.
    if (!first || first[0] == '\0') return name;
    name += first[0];
    name += ' ';
    name += surname ? surname : "";
    return name;
}

int32_t cPerson::GetAge() const
{
    return GetAgeOn(Now());
}

// The difference is taken in signed 64 bits, because an unsigned one would turn a birth date after
// the given time into a huge age. The division drops the fraction, so the age grows only on a
// completed year.
int32_t cPerson::GetAgeOn(uint32_t now) const
{
    const int64_t lived = static_cast<int64_t>(now) - static_cast<int64_t>(m_BirthDate);
    return static_cast<int32_t>(lived / static_cast<int64_t>(kMinutesPerYear));
}

// --- Club
// ------------------------------------------------------------------------------------------------------------

cClub* cPerson::GetClub() const
{
    return ClubAt(GetClubRef());
}

int32_t cPerson::IsAtUserClub() const
{
    const cClub* club = GetClub();
    return club && club->IsHumanManaged() ? 1 : 0;
}

namespace
{
std::atomic<uint32_t> g_ClubLinkStamp{0};
// Each change's stamp beside the person's reference word, so a reader tells a slot written over from its own.
constexpr uint32_t kClubLinkLog = 512;
// A ring of the latest 512 changes. The upper 32 bits of a slot hold the stamp and the lower 32
// the person; both sit in one atomic word so that a reader can't see a stamp paired with another
// change's person.
std::array<std::atomic<uint64_t>, kClubLinkLog> g_ClubLinkLog{};

void StampClubLink(const RecordRef& person)
{
    // The old value is what gets logged: slot n % 512 describes the step from n to n + 1. For
    // stamp 1000 that is slot 488. As 512 divides 2^32, the slots stay in sequence when the stamp
    // wraps.
    const uint32_t stamp = g_ClubLinkStamp.fetch_add(1, std::memory_order_relaxed);
    g_ClubLinkLog[stamp % kClubLinkLog].store(uint64_t{stamp} << 32 | person.ToWord(), std::memory_order_relaxed);
}
} // namespace

uint32_t GetClubLinkStamp()
{
    return g_ClubLinkStamp.load(std::memory_order_relaxed);
}

bool GetClubLinkChange(uint32_t stamp, RecordRef& person)
{
    // Unsigned subtraction keeps this right across a wrap. With the stamp at 1000, change 488 is
    // 512 steps back and still in its slot, while 487 is 513 back and has been overwritten by 999.
    if (GetClubLinkStamp() - stamp > kClubLinkLog) return false;
    const uint64_t noted = g_ClubLinkLog[stamp % kClubLinkLog].load(std::memory_order_relaxed);
    // Catches a slot that another change has taken, or one whose entry is not written yet, since
    // the stamp is raised before the slot is stored.
    if (static_cast<uint32_t>(noted >> 32) != stamp) return false;
    person = RecordRef::FromWord(static_cast<uint32_t>(noted));
    return true;
}

// Changes and logs the reference only: no messages are deleted, no season statistics reset and the
// joining date stays. Use SetClub for a real move.
void cPerson::SetClubRef(const RecordRef& club)
{
    if (club != m_Club) StampClubLink(m_Ref);
    m_Club = club;
}

void cPerson::SetClub(const RecordRef& club)
{
    // Setting the same club again must not renew the joining date or delete the person's messages.
    if (club == m_Club) return;
    if (m_Club.IsSet())
    {
        // Has to run before LeaveClub, while the old club can still be read for the statistics.
        if (m_Ref.kind == kKindPlayer)
            if (cPlayer* player = m_Ref.GetPlayer())
                player->Fields().seasonStats.ResetForNewClub(GetClubRef(), club);
        LeaveClub();
    }
    // Compared again because LeaveClub has emptied the reference by now. A move to no club thus
    // ends without a joining date or second log entry, while a move from one club to another is
    // logged twice, once for leaving and once for joining.
    if (club != m_Club)
    {
        m_DateJoined = Now();
        StampClubLink(m_Ref);
    }
    m_Club = club;
}

// A club's squad links and unlinks its people through here; a player's link is only his club reference, his
// loan and season rules being his own callers' business.
void cPerson::LinkToClub(const RecordRef& club)
{
    SetClub(club);
}

// Drops the messages tied to the person and the link to the club. The club's own personnel lists
// and the contract are not touched here.
void cPerson::LeaveClub()
{
    cGameCore* game = g_GameCore;
    if (IsClubRef(m_Club) && game)
    {
        game->informer.DeleteMessagesAbout(m_Ref);
        game->informer.DeleteMessagesForSubject(m_Ref);
    }
    StampClubLink(m_Ref);
    m_Club.Clear();
}

// A country with index 0 is replaced by a generated one, so this can't be used to empty the
// country.
void cPerson::SetCountry(const RecordRef& country)
{
    m_Country = country.index != 0 ? country : PickCountry();
}

void cPerson::RegisterWithClub()
{
    if (cClub* club = ClubAt(m_Club)) club->Personnel().AddPerson(m_Ref);
}

// --- Ratings
// ---------------------------------------------------------------------------------------------------------

void cPerson::SetNegotiationRounds(int32_t rounds)
{
    // Only three bits are kept: 7 is the highest count, and 8 would be stored as 0.
    m_Flags = (m_Flags & ~kRoundsMask) | (static_cast<uint32_t>(rounds) & 7) << kRoundsShift;
}

const char* cPerson::GetRatingText() const
{
    return RatingPercentToText(GetRatingPercent());
}

// Uses the same limits as RatingPercentToTextId, so inside 0..100 the band and the text id add up
// to 144: 76 gives band 5 and text 139, 75 gives band 4 and text 140. Change both together.
int32_t cPerson::GetRatingBand() const
{
    const int32_t p = GetRatingPercent();
    if (p < 0 || p > 100) return 0;
    if (p > 90) return 6;
    if (p > 75) return 5;
    if (p > 60) return 4;
    if (p > 45) return 3;
    if (p > 30) return 2;
    return 1;
}

int32_t cPerson::GetTraitScore() const
{
    const float c = (GetCharacteristic(kCharacteristicA) + GetCharacteristic(kCharacteristicB)) / 2.0f;
    const float score = 4.0f * (1.0f - c);
    return static_cast<int32_t>(score < 1.0f ? 1.0f : score);
}

// --- Contract and wage
// -----------------------------------------------------------------------------------------------

bool cPerson::GetContract(PersonContract& out) const
{
    // Asks for the club through the virtual GetClubRef and not m_Club, so a kind that overrides it
    // is looked up under the club it reports.
    return FindContract(m_Ref, GetClubRef(), out);
}

// The user's wage comes from his own user contract, but only once the general lookup has found a
// contract too. Kinds that are neither user nor staff answer 0 even with a contract.
uint32_t cPerson::GetWage() const
{
    PersonContract contract;
    if (!GetContract(contract)) return 0;
    if (m_Ref.kind == kKindUser)
    {
        PersonContract own;
        return FindUserContract(own) ? own.wage : 0;
    }
    if (IsStaff()) return ConvertWagePeriod(kWagePeriodYear, kWagePeriodYear, contract.wage);
    return 0;
}

std::string cPerson::GetWageText() const
{
    PersonContract contract;
    if (!GetContract(contract)) return GetInterfaceText(kTextNotApplicable);
    if (m_Ref.kind == kKindUser)
    {
        PersonContract own;
        if (!FindUserContract(own)) return GetInterfaceText(kTextNotApplicable);
        return Currency().FormatMoney(static_cast<int32_t>(own.wage), 1);
    }
    // A staff wage is converted from yearly to the period the currency object shows; the user's
    // own wage above is formatted as stored.
    if (IsStaff())
    {
        const uint32_t shown = Currency().ConvertWagePeriod(kWagePeriodYear, contract.wage);
        return Currency().FormatMoney(static_cast<int32_t>(shown), 1);
    }
    return GetInterfaceText(kTextNotApplicable);
}

// Three outcomes: the not-applicable text without a contract, an empty string for a contract of
// someone neither staff nor user, and otherwise the end date.
std::string cPerson::FormatContractEnd() const
{
    PersonContract contract;
    if (!GetContract(contract)) return GetInterfaceText(kTextNotApplicable);
    if (!IsStaff() && m_Ref.kind != kKindUser) return std::string();
    char text[128] = {};
    cGameClock::FormatDate(text, sizeof(text), 0, contract.end);
    return text;
}

std::string cPerson::FormatNotApplicable() const
{
    return GetInterfaceText(kTextNotApplicable);
}

int32_t cPerson::GetContractTimeLeft() const
{
    PersonContract contract;
    if (!GetContract(contract) || (!IsStaff() && m_Ref.kind != kKindUser)) return 0;
    const uint32_t now = Now();
    // Tested before subtracting, since an expired contract would wrap round to a huge unsigned
    // remainder.
    if (contract.end < now) return 0;
    return static_cast<int32_t>(contract.end - now);
}

// Half of the wages still to come: 20000 a year with 3 years left gives 60000 / 2 = 30000. It is 0
// for people who are not staff.
int32_t cPerson::GetContractValue() const
{
    PersonContract contract;
    if (!IsStaff() || !GetContract(contract)) return 0;
    const uint32_t total = contract.wage * static_cast<uint32_t>(contract.yearsLeftRounded);
    return static_cast<int32_t>(total / 2);
}

int32_t cPerson::IsContractOlderThanMonth() const
{
    PersonContract contract;
    // Someone without a contract counts as past the first month.
    if (!GetContract(contract)) return 1;
    return Now() - contract.start > kContractMonthMinutes ? 1 : 0;
}

// Hands new terms for the person's present club to its human manager. Whether the person would
// accept is not asked here; that is EvaluateContractOffer's part.
int32_t cPerson::OfferContract(uint32_t wage, int32_t years)
{
    if (!IsStaff()) return 0;
    StaffContractTerms terms;
    terms.person = m_Ref;
    terms.club = GetClubRef();
    terms.wage = wage;
    terms.end = Now() + static_cast<uint32_t>(years) * kMinutesPerYear;
    if (!IsClubRef(terms.club)) return 0;
    // Only a human manager keeps staff contracts this way; a club run by the computer has no user to take
    // the terms, and its manager's index is no index of the users table.
    const cClub* club = ClubAt(terms.club);
    if (!club) return 0;
    const RecordRef manager = club->Personnel().GetManagerRef();
    if (!manager.IsOfKind(kKindUser)) return 0;
    if (cUserManager* user = manager.GetUser()) user->ApplyStaffContract(terms);
    return 1;
}

// Four fifths of the level's table wage are fixed and the last fifth is scaled by the mean of the
// two characteristics. With a base of 10000 and characteristics 0.5 and 1.0 this gives 8000 + 500
// + 1000 = 9500. Without a table or a level in 1..8 the base, and so the result, is 0.
int32_t cPerson::GetExpectedWage() const
{
    uint32_t base = 0;
    if (g_CharacteristicsTable)
    {
        const int32_t level = GetLevel();
        if (level >= 1 && level <= 8) base = g_CharacteristicsTable->GetTypeRow(m_Ref.kind).wages[level - 1];
    }
    const float b = static_cast<float>(base);
    const float f = 0.8f * b;
    const float e = b - f;
    const float c10 = GetCharacteristic(kCharacteristicA);
    const float c12 = GetCharacteristic(kCharacteristicB);
    return static_cast<int32_t>(f + c10 * e * 0.5f + c12 * e * 0.5f);
}

int32_t cPerson::EvaluateContractOffer(uint32_t wage, int32_t years, const RecordRef& club,
                                       int32_t /*ignored*/)
{
    if (!IsStaff()) return kOfferAccept;
    // An offer without a club or wage costs a negotiation round but is not refused outright.
    if (!IsClubRef(club) || wage == 0)
    {
        SetNegotiationRounds(GetNegotiationRounds() + 1);
        return kOfferNegotiate;
    }
    // The yardstick is the higher of the expected wage and what the person already earns at the
    // current user's club, so existing staff there do not settle for less.
    uint32_t expected = static_cast<uint32_t>(GetExpectedWage());
    PersonContract current;
    if (FindContract(m_Ref, CurrentClubRef(), current) &&
        current.wage > expected)
        expected = current.wage;

    // Below 70 the expectation has no unit to measure the offer in; any paid offer meets it.
    const uint32_t unit = expected / 70;
    if (unit == 0) return kOfferAccept;
    // The expected wage scores about 70 and 100 is needed, so the length decides. With 14000
    // expected the unit is 200: an offer of 14000 scores 70, which reaches 100 over two or three
    // years, 80 over five and 50 over one. Lengths outside 1 to 8 earn no bonus.
    const int32_t score = static_cast<int32_t>(wage / unit);
    const int32_t bonus = years >= 1 && years <= 8 ? kYearsBonus[years - 1] : 0;
    const int32_t total = score + bonus;
    if (total >= 100) return kOfferAccept;

    // Each offer that falls short uses up a round, so this call changes the person; a caller that
    // is only probing must restore the count, as GetWageDemand does. The round that brings the
    // count to 3 refuses whatever the score.
    SetNegotiationRounds(GetNegotiationRounds() + 1);
    if (GetNegotiationRounds() == 3) return kOfferRefuse;
    if (total < 75) return kOfferRefuse;
    // Below 70 the wage itself is too low although the length lifted the total to 75 or more, for
    // example 50 + 30 = 80.
    if (score < 70) return kOfferNegotiate;
    // Here the wage is good enough and the length holds the offer back: 70 + 10 over five years is
    // nearly accepted.
    return bonus < 30 ? kOfferNearly : kOfferNegotiate;
}

// Finds the demand by trial: starting at the expected wage, it raises a two-year offer by 1000
// until the person's own evaluation accepts it.
int32_t cPerson::GetWageDemand(const RecordRef& club, int32_t x)
{
    int32_t wage = GetExpectedWage();
    if (!IsClubRef(club)) return wage;
    const int32_t rounds = GetNegotiationRounds();
    int32_t raises = 0;
    while (EvaluateContractOffer(static_cast<uint32_t>(wage), 2, club, x) != kOfferAccept)
    {
        // Each failed trial has counted a round; putting the count back keeps the question from
        // using up the person's patience.
        SetNegotiationRounds(rounds);
        wage += 1000;
        // Stops the search at 501000 above the expected wage, even if the offer is still not
        // accepted.
        if (++raises == 501) break;
    }
    SetNegotiationRounds(rounds);
    // Adds 0 to 25000 in steps of 1000. The draw is seeded from the reference, so asking again
    // does not shift this part of the demand.
    uint32_t state = SeedOfRef(m_Ref);
    return wage + static_cast<int32_t>(GameRandom::Next(state) % 26) * 1000;
}

cMessage* cPerson::PostAvailableMessage()
{
    if (!IsStaff()) return nullptr;
    return Post(kMsgStaffAvailable, m_Ref, m_Ref);
}

// --- Retirement and removal
// ------------------------------------------------------------------------------------------

int32_t cPerson::CheckRetirement()
{
    // Players and users do not retire through this path.
    if (m_Ref.kind == kKindPlayer || m_Ref.kind == kKindUser) return 0;
    cGameCore* game = g_GameCore;
    if (!game || game->clock.GetDate().GetYear() < kFirstRetirementYear) return 0;
    if (GetAge() < GetRetirementAge()) return 0;
    // Three checks at or above the retirement age complete it: the first sets the countdown to 2,
    // the second lowers it to 1, the third lowers it to 0 and retires the person. Each of them
    // answers 1.
    const uint32_t countdown = (m_Flags & kCountdownMask) >> kCountdownShift;
    if (countdown == 0)
    {
        // The announcement's generator reads its speaker from the first argument; without it nothing is
        // posted.
        if (GetSkills()) Post(kMsgStaffRetiring, m_Ref, m_Ref);
        // The countdown starts even when no message could be posted.
        m_Flags = (m_Flags & ~kCountdownMask) | 2u << kCountdownShift;
        return 1;
    }
    m_Flags = (m_Flags & ~kCountdownMask) | (countdown - 1) << kCountdownShift;
    if (countdown == 1)
    {
        // Retire refills the slot under the same reference, so the removal that follows still
        // clears what the game holds under it.
        Retire();
        RemoveFromGame();
    }
    return 1;
}

// Drawn afresh on each call from the person's and club's references, so it needs no storage and
// stays the same while he stays at the club, but can change with a move. A draw of 0.5 gives 67.5,
// cut to 67.
int32_t cPerson::GetRetirementAge() const
{
    const uint32_t seed = (static_cast<uint32_t>(m_Ref.kind) << 24) + m_Ref.index +
                          (static_cast<uint32_t>(m_Club.kind) << 24) + m_Club.index;
    uint32_t state = SeedToState(seed);
    return static_cast<int32_t>(65.0f + 5.0f * GameRandomSigned(state));
}

// The record is reused: after the unlinking, Regenerate fills it with a new person under the same
// reference. Anything needed from the old person must be read before this call.
int32_t cPerson::Retire()
{
    m_Flags &= ~kCountdownMask;
    if (cClub* club = GetClub())
        club->Personnel().RemovePerson(m_Ref, 0);
    else
        RemoveFromGame();
    Regenerate();
    return 1;
}

// Clears what other parts of the game hold under this reference, such as messages, bookmarks and
// contracts. The person's own fields stay as they are; refilling them is left to Retire.
int32_t cPerson::RemoveFromGame()
{
    cGameCore* game = g_GameCore;
    if (!game) return 1;
    const RecordRef self = m_Ref;
    const bool player = self.kind == kKindPlayer;
    game->informer.DeleteMessagesAbout(self);
    // In the game, not the screens: a game played without a window saves the same bookmarks.
    if (cUserManager* user = game->users.GetCurrentUser()) user->RemoveBookmarksOfRecord(self);
    game->contracts.RemoveAllContractsOf(self);
    // The human manager's staff and shortlist keep players wherever they play.
    if (player)
    {
        if (cScout* scout = GetUserScout()) scout->OnPersonRemoved(self);
        if (cCoach* coach = GetUserCoach()) coach->OnPersonRemoved(self);
        if (cPhysio* physio = GetUserPhysio()) physio->OnPersonRemoved(self);
    }
    game->progressor.RemoveReferencesTo(self);
    if (player)
        if (cUserManager* user = game->users.GetCurrentUser()) user->RemoveFromShortlist(self);
    return 1;
}

// --- Odds and ends
// ---------------------------------------------------------------------------------------------------

uint32_t cPerson::GetTimeAtClub() const
{
    return Now() - m_DateJoined;
}

// A plain sum of the ids and the low 12 bits of the birth date. Flags, rating and joining date do
// not enter, so changing those leaves it the same.
uint32_t cPerson::GetPersonChecksum() const
{
    return static_cast<uint32_t>(m_Club.index) + static_cast<uint16_t>(m_BirthDate & 0xFFF) +
           m_Country.index + m_SurnameId + m_FirstNameId + m_Ref.index;
}

int32_t cPerson::FormatFaceTexture(std::string& name) const
{
    return GetFaceTextureName(name, m_Ref);
}

// --- Save record
// -----------------------------------------------------------------------------------------------------

// The 48-byte person record: each field once, for both directions. The check value and the packed word of
// the negotiation rounds and the cached level pass through the caller.
template <class IO> void cPerson::TransferRecord(IO& io, uint32_t& check, uint32_t& packed)
{
    // Fills bytes 0 to 31; the character's part takes the 16 bytes from 32 on. These offsets are
    // the save format, so moving one makes existing saves unreadable.
    io.U16(0, m_Ref.index);
    io.U16(2, m_Ref.kind);
    io.U16(4, m_FirstNameId);
    io.U16(6, m_SurnameId);
    io.U32(8, m_BirthDate);
    io.U16(12, m_Country.index);
    io.U16(14, m_Country.kind);
    io.U16(16, m_Club.index);
    io.U16(18, m_Club.kind);
    io.U32(20, check);
    io.U32(24, m_DateJoined);
    io.U32(28, packed);
}

int32_t cPerson::WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size, size_t offset)
{
    // The offset is compared first so that size - offset cannot wrap below zero.
    if (!buffer || offset > size || size - offset < kRecordSize) return kSaveErrBadBuffer;
    cRecordWriter record(buffer + offset, kRecordSize);
    cRecordSave out(record);
    uint32_t check = kCheckValue;
    const uint32_t rounds = (m_Flags & kRoundsMask) >> kRoundsShift;
    const uint32_t level = (m_Flags & kLevelMask) >> kLevelShift;
    const uint32_t countdown = (m_Flags & kCountdownMask) >> kCountdownShift;
    // The packed word has its own layout, different from m_Flags: bit 0 set, rounds from bit 1,
    // level from bit 4, countdown from bit 7. Rounds 2, stored level 5 and countdown 1 give 1 + 4
    // + 80 + 128 = 213. ReadRecord must unpack with the same shifts.
    uint32_t packed = 1u | rounds << 1 | level << 4 | countdown << kPackedCountdownShift;
    TransferRecord(out, check, packed);
    return cCharacter::WriteRecord(stream, buffer, size, offset + 32);
}

int32_t cPerson::ReadRecord(cSaveStream& stream, const uint8_t* data, size_t size)
{
    if (!data || size < kRecordSize) return kSaveErrBadChunk;
    cRecordReader record(data, kRecordSize);
    cRecordLoad in(record);
    uint32_t check = 0, packed = 0;
    TransferRecord(in, check, packed);
    m_Flags = (m_Flags & ~(kRoundsMask | kLevelMask | kCountdownMask)) | ((packed >> 1) & 7) << kRoundsShift |
              ((packed >> 4) & 7) << kLevelShift | ((packed >> kPackedCountdownShift) & 7) << kCountdownShift;
    const int32_t result = cCharacter::ReadRecord(stream, data + 32, size - 32, this);
    // On a stream error the fields above are already overwritten, but the person is not marked
    // active or initialised.
    if (result != 0) return result;
    // Neither bit is taken from the record: a person that was loaded counts as active and
    // initialised.
    SetActive(1);
    SetInitialised(1);
    return check == kCheckValue ? 0 : kSaveErrBadChunk;
}

// --- Free functions
// --------------------------------------------------------------------------------------------------

int32_t RatingPercentToTextId(int32_t percent)
{
    if (percent < 0 || percent > 100) return cPerson::kTextNotApplicable;
    if (percent > 90) return 138;
    if (percent > 75) return 139;
    if (percent > 60) return 140;
    if (percent > 45) return 141;
    if (percent > 30) return 142;
    return 143;
}

const char* RatingPercentToText(int32_t percent)
{
    return GetInterfaceText(RatingPercentToTextId(percent));
}

// The answer is used directly as an index into the four suffixes in GetFaceTextureName, so a new
// group needs a suffix there. Unlisted ids, 0 among them, fall into group 3.
int32_t GetCountryFaceGroup(uint32_t id)
{
    switch (id)
    {
    case 1:
    case 4:
    case 7:
    case 10:
    case 11:
    case 13:
    case 16:
    case 20:
    case 22:
    case 23:
    case 24:
    case 27:
    case 38:
    case 44:
    case 45:
    case 56:
    case 57:
    case 58:
    case 66:
    case 67:
    case 69:
    case 72:
    case 74:
    case 77:
    case 79:
    case 82:
    case 88:
    case 92:
    case 106:
    case 124:
    case 133:
        return 1;
    case 3:
    case 14:
    case 19:
    case 37:
    case 39:
    case 46:
    case 47:
    case 49:
    case 52:
    case 63:
    case 80:
    case 86:
    case 87:
    case 96:
    case 97:
    case 98:
    case 99:
    case 100:
    case 103:
    case 104:
    case 105:
    case 107:
    case 108:
    case 111:
    case 112:
    case 113:
    case 114:
    case 115:
    case 116:
    case 117:
    case 119:
    case 120:
    case 121:
    case 122:
    case 125:
    case 128:
    case 129:
    case 130:
    case 131:
    case 134:
    case 135:
    case 137:
    case 138:
    case 141:
    case 142:
        return 2;
    case 5:
    case 6:
    case 8:
    case 9:
    case 15:
    case 25:
    case 26:
    case 29:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 40:
    case 41:
    case 51:
    case 53:
    case 54:
    case 55:
    case 61:
    case 62:
    case 64:
    case 65:
    case 68:
    case 71:
    case 73:
    case 76:
    case 78:
    case 83:
    case 84:
    case 89:
    case 91:
    case 93:
    case 94:
    case 110:
        return 0;
    default:
        return 3;
    }
}

// The game seed is part of each sum, so the same person can look different in another game. For
// ordinary people the name ids count as well, so a slot refilled under new names can get another
// face.
uint32_t GetFaceSeed(uint32_t* out, const RecordRef& ref)
{
    uint32_t seed = 0;
    if (ref.index != 0)
    {
        const uint32_t gameSeed = g_GameCore ? static_cast<uint32_t>(g_GameCore->GetGameSeed()) : 0;
        if (ref.kind == kKindClubBoard)
        {
            // A board takes its face from facts of the club with the same index; if that club or
            // its facts are not available the seed stays 0.
            uint32_t chairman = 0, band = 0;
            const cClub* club = RecordRef(ref.index, kKindClub).GetClub();
            if (club && club->GetBoardFaceFacts(chairman, band)) seed = gameSeed + chairman + band + 401865;
        }
        else if (ref.kind == kKindPressCharacter)
            seed = gameSeed + 57493;
        else if (const cPerson* person = ref.GetPerson())
            seed = gameSeed + (static_cast<uint32_t>(ref.kind) << 24 | ref.index) + person->GetFirstNameId() +
                   person->GetSurnameId() + 5367;
    }
    if (out) *out = seed;
    return seed;
}

int32_t GetFaceTextureName(std::string& name, const RecordRef& ref)
{
    // Emptied first so that the early returns leave no old name behind.
    name.clear();
    uint32_t country = 0;
    uint32_t count = 23;
    if (ref.kind == kKindClubBoard)
    {
        if (ref.index == 0) return 0;
        const cClub* club = RecordRef(ref.index, kKindClub).GetClub();
        country = club ? club->GetCountryRef()->index : 0;
        // Boards choose among 11 pictures, the other kinds among 23.
        count = 11;
    }
    else if (ref.kind == kKindPressCharacter)
        country = 29;
    else
    {
        const cPerson* person = ref.index != 0 ? ref.GetPerson() : nullptr;
        if (!person) return 0;
        country = person->GetCountryRef().index;
    }
    uint32_t state = GetFaceSeed(nullptr, ref);
    // Without a seed the draw is fixed at 1, which gives picture 2.
    const uint32_t draw = state != 0 ? GameRandom::Next(state) : 1;
    const int32_t picture = static_cast<int32_t>(draw % count) + 1;

    static const char* const kSuffixes[4] = {"_NE", "_SE", "_AF", "_HC"};
    // Kinds not listed below, players for instance, keep the empty prefix, so their file names
    // begin with the suffix.
    const char* prefix = "";
    switch (ref.kind)
    {
    case kKindScout:
        prefix = "SC";
        break;
    case kKindCoach:
    case kKindPhysio:
        prefix = "CO";
        break;
    case kKindClubBoard:
        prefix = "CH";
        break;
    case kKindCommercialManager:
        prefix = "CM";
        break;
    case kKindPressCharacter:
        prefix = "JO";
        break;
    default:
        break;
    }
    // The number is padded to two digits: a coach from group 1 with picture 7 gets the file name
    // CO_SE07_Normal.PNG.
    char number[16] = {};
    std::snprintf(number, sizeof(number), "%2.2d_", picture);
    name = std::string("TEXTURES\\FACES\\") + prefix + kSuffixes[GetCountryFaceGroup(country)] + number +
           "Normal" + ".PNG";
    return picture;
}
