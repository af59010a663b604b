#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/inbox/message_types.h"
#include "game/people/character.h"
#include "game/people/player.h"
#include "game/people/managers_table.h"
#include "game/world/game_core.h"

namespace
{
constexpr uint32_t kMinutesPerDay = GameTime::kMinutesPerDay;
constexpr int32_t kFirstRetirementYear = 2009;
constexpr int32_t kMaxAvailablePlayers = 20;
constexpr int32_t kWorthCategory = 49;
constexpr int32_t kTuesday = 2;
// A regenerated player is 16 years old plus up to four years.
constexpr uint32_t kSixteenYears = 8409600;
constexpr uint32_t kFourYears = 2102400;


const RecordRef kNoObject{0, 61};

constexpr uint32_t kFlagMonthMatches = 0x1Fu << 3;
constexpr uint32_t kFlagCountdown2 = 3u << 9;
constexpr uint32_t kWorthMonthlyBit = 1u << 20;
constexpr uint32_t kWorthDatabaseBit = 1u << 21;
constexpr uint32_t kCountersOver14 = 1u << 31;

bool IsHumanClub(const cClub* club)
{
    return club && club->IsHumanManaged();
}

void Post(int32_t type, const RecordRef& about, const RecordRef& arg = {})
{
    if (cGameCore* game = g_GameCore) game->informer.PostMessage(type, about, arg);
}

// The year of the game's date; 0 outside a game.
int32_t GameYear()
{
    const cGameCore* game = g_GameCore;
    return game ? game->clock.GetDate().GetYear() : 0;
}

bool GetLeagueDefinition(const RecordRef& league, LeagueDefinitionInfo& out)
{
    const cGameCore* game = g_GameCore;
    return game && game->compDefinitions.GetLeagueDefinition(league, out);
}

// 12:00 on a day of June.
uint32_t JuneNoon(int32_t year, int32_t day)
{
    return cDateTime(year, 6, day, 12, 0).GetMinutes();
}

// Age damping of the peak estimate.
int32_t AgeDamping(int32_t age)
{
    if (age < 16) return 0;
    if (age <= 20) return 4 * (21 - age);
    if (age <= 31) return 0;
    if (age <= 36) return 4 * (age - 31);
    return 3 * age - 93;
}

// Whether a season's end will come to a player of this club and retire him at his age: only the squads of
// clubs playing an active league have one, and the human manager's players go on 20 June instead. Without it
// a player past his retirement age (a free agent, or at a club outside the leagues) stayed in the world for
// ever, ageing.
bool ReachedBySeasonEnd(const cClub* club, bool hasLeague, const LeagueDefinitionInfo& league)
{
    return club && (club->IsHumanManaged() || (hasLeague && league.active));
}

uint32_t OneStep(uint32_t seed)
{
    return ParkMillerStep(SeedToState(seed));
}
} // namespace

// --- The day
// ------------------------------------------------------------------------------------------------------

void cPlayer::DailyUpdate(const cGameDay& today)
{
    PlayerFields& f = m_Fields;
    const uint32_t now = today.time;

    // His club of the day. Only a step that calls out of this pass (a contract, an injury, a message, a
    // review) can move him, so only after one is his club reference read again, and the club looked up again
    // only when the reference has changed. The reference is read without the virtual call.
    RecordRef clubRef = cPlayer::GetClubRef();
    cClub* club = clubRef.GetClub();
    bool mayHaveMoved = false;
    const auto clubNow = [&]() __attribute__((always_inline)) -> cClub*
    {
        if (mayHaveMoved)
        {
            mayHaveMoved = false;
            if (const RecordRef ref = cPlayer::GetClubRef(); ref != clubRef)
            {
                clubRef = ref;
                club = ref.GetClub();
            }
        }
        return club;
    };

    // Character skills are kept only for the human manager's players (his own, and his own lent out).
    if (GetSkills())
    {
        // Asked only here: nearly every player of the world has no skills to keep.
        const RecordRef userClub = g_GameCore ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
        const bool atUserClub = userClub.IsSet() && clubRef == userClub;
        const bool lentByUser = IsOnLoan() && userClub.IsSet() && cPerson::GetClubRef() == userClub;
        if (!atUserClub && !lentByUser) DropSkills();
    }

    // Without skills a player's update has nothing to do: no skills to update, and his retirement is the season
    // end's, not a staff member's countdown.
    if (GetSkills() || GetRef().kind != kKindPlayer)
    {
        cPerson::UpdateSkills(this);
        mayHaveMoved = true;
    }

    if (!IsReleased() && !IsHumanClub(club))
    {
        if (now > f.contractEnd)
        {
            if (club && CountAvailablePlayers(*club) <= kMaxAvailablePlayers)
                RenewContract(1);
            else
                SetSquadStatus(kStatusReleased);
            mayHaveMoved = true;
        }
        else if (now > f.reviewDate)
        {
            ContractReview();
            mayHaveMoved = true;
        }
    }

    // Only an injury's day step calls out of the recovery.
    const bool wasInjured = IsInjured();
    RecoverCondition(today, clubNow());
    mayHaveMoved = mayHaveMoved || wasInjured;
    if (!IsInjured())
    {
        if (CheckRelapse(clubNow())) mayHaveMoved = true;
        if (CheckIllness(clubNow())) mayHaveMoved = true;
    }

    const cDateTime date = today.date;
    const bool seasonTurn = date.GetDay() == 1 && date.GetMonth() == 7;
    const bool tuesday = today.DayOfWeek() == kTuesday;
    // His league's definition is read only on the days that ask it (pure: the same answer whenever asked).
    clubNow();
    LeagueDefinitionInfo league;
    const bool hasLeague = (seasonTurn || today.newMonth || tuesday) && club &&
                           club->GetLeagueRef().kind == kKindLeague &&
                           GetLeagueDefinition(club->GetLeagueRef(), league);
    if (!clubRef.IsSet())
    {
        f.counters &= ~kCountersOver14;
        f.worthWord &= ~kWorthMonthlyBit;
    }

    if (seasonTurn)
    {
        if (date.GetYear() >= kFirstRetirementYear && !IsBackground() &&
            (ShouldRetireEarly() ||
             (GetAge() >= GetCareerEndAge() && !ReachedBySeasonEnd(club, hasLeague, league))))
        {
            Regenerate();
            mayHaveMoved = true;
        }
        f.counters &= ~0x00FFFFFFu;
        f.ratingsB &= ~0xFFFu;
        f.seedWord &= ~(0x7FFFu | 7u << 29);
        f.flags &= ~kFlagMonthMatches;
        f.ratingsA = 0;
        f.counters &= ~kCountersOver14;
        m_Discipline.ClearSeasonCounts();
    }

    if (today.newMonth)
    {
        if (clubNow() && hasLeague && now > league.referenceDate)
        {
            const uint32_t k = (f.flags >> 3) & 0x1F;
            uint32_t month = f.ratingsA & 0x3FFF;
            if (k != 0) month /= k;
            f.worthWord = (f.worthWord & ~kWorthMonthlyBit) | (k > 1 ? kWorthMonthlyBit : 0);
            f.ratingsB = (f.ratingsB & ~(0x3FFu << 22)) | (month & 0x3FF) << 22;
            f.ratingsA &= ~0x3FFFu;
            f.flags &= ~kFlagMonthMatches;
        }
        if (f.flags & kFlagCountdown2) f.flags -= 1u << 9;
        const uint32_t countdown = f.flags & 3;
        if (countdown == 1)
        {
            f.flags &= ~3u;
            SetSquadStatus(kStatusSquad);
            mayHaveMoved = true;
        }
        else if (countdown > 1)
            --f.flags;
        if (f.seedWord & (0xFu << 15)) f.seedWord -= 1u << 15;
    }

    if (clubNow() && NextRandom() % 14 == 0)
    {
        PostSquadRemarks();
        mayHaveMoved = true;
    }

    if (clubNow() && tuesday)
    {
        WeeklyReview(static_cast<int8_t>(
            static_cast<uint8_t>(GetAbility() - f.abilityGap - static_cast<int32_t>(club->GetRatingByte()))));
        // The club of before the review, as it always was.
        if (club->IsHumanManaged() && (f.worthWord >> 22 & 3))
        {
            club->BookTransaction(RecordRef(), GetWorth(), kWorthCategory);
            f.worthWord -= 1u << 22;
        }
        if (hasLeague && now > league.referenceDate)
        {
            const uint32_t k = f.seedWord >> 29;
            uint32_t week = f.ratingsB & 0xFFF;
            if (k != 0) week /= k;
            f.ratingsB = (f.ratingsB & ~(0x3FFu << 12) & ~0xFFFu) | (week & 0x3FF) << 12;
            f.seedWord &= ~(7u << 29);
        }
    }

    int32_t happiness = GetHappiness();
    for (int i = 0; i < 2; ++i)
    {
        happiness += static_cast<int32_t>(NextRandom() % 3) - 1;
        happiness = happiness < 1 ? 1 : (happiness > 100 ? 100 : happiness);
    }
    f.counters = (f.counters & ~(0x7Fu << 24)) | static_cast<uint32_t>(happiness) << 24;
}

// --- Contract clock
// ------------------------------------------------------------------------------------------------

void cPlayer::RenewContract(int32_t notify)
{
    int32_t age = GetAge();
    if (age > cContractOffer::kOldestAgeRow) age = cContractOffer::kOldestAgeRow;
    int32_t years = 1;
    for (int32_t length = 7; length >= 1; --length)
        if (cContractOffer::GetYearsTableScore(age, length) == 10)
        {
            years = length;
            break;
        }
    const int32_t day = static_cast<int32_t>(NextRandom() % 30) + 1;
    SetContractEnd(JuneNoon(GameYear() + years, day));
    ClearWorth();
    GetWorth();
    if (!IsOnLoan()) m_Fields.squadStatus = kStatusSquad;
    if (NextRandom() % 20 == 0 && notify) Post(kMsgPlayerContractRenewed, kNoObject, GetRef());
}

void cPlayer::ContractReview()
{
    if (IsOnLoan()) return;
    const int32_t age = GetAge();
    int32_t chance = age <= 28 ? 100 : (age == 29 ? 95 : 90);
    if (m_Fields.squadStatus & 0x00EE) chance = 0;
    const int32_t r = static_cast<int32_t>(NextRandom() % 100);
    if (r < chance)
    {
        const cClub* club = GetClub();
        if (club && !club->IsHumanManaged()) RenewContract(1);
        return;
    }
    cDateTime today;
    today.SetMinutes(GameMinutesNow());
    if (today.GetMonth() == 6 || today.GetMonth() == 7)
    {
        m_Fields.reviewDate = cDateTime(today.GetYear(), 12, GetRef().index % 20 + 1, 12, 0).GetMinutes();
        return;
    }
    m_Fields.reviewDate = m_Fields.contractEnd + kMinutesPerDay;
    SetSquadStatus(kStatusContractEnding);
}

int32_t cPlayer::SetRandomContractEnd()
{
    const uint32_t d1 = NextRandom();
    const uint32_t d2 = NextRandom();
    const int32_t year = GameYear() + static_cast<int32_t>(d1 % 4) + 1;
    SetContractEnd(JuneNoon(year, static_cast<int32_t>(d2 % 30) + 1));
    ClearWorth();
    return GetWorth();
}

// --- Retirement
// ----------------------------------------------------------------------------------------------------

bool cPlayer::ShouldRetireEarly() const
{
    if (GetAge() < GetPeakAge()) return false;
    // Competitive or other matches this season.
    if ((m_Fields.counters >> 12) & 0xFFF) return false;
    if (GetAbility() > 35) return false;
    const cClub* club = GetClub();
    if (!club) return true;
    if (club->IsHumanManaged()) return false;
    LeagueDefinitionInfo league;
    if (GetLeagueDefinition(club->GetLeagueRef(), league) && league.active) return false;
    return true;
}

void cPlayer::SeasonEnd()
{
    if (IsBackground()) return;
    const int32_t age = GetAge();
    const int32_t retirementAge = GetCareerEndAge();
    if (age < retirementAge) UpdateDevelopmentFactor(GameMinutesNow());

    if (GameYear() >= kFirstRetirementYear && age >= retirementAge && !IsOnLoan())
    {
        const cClub* club = GetClub();
        if (club)
        {
            if (!club->IsHumanManaged() || (m_Fields.flags & kFlagRetiring))
                Post(kMsgPlayerRetired, kNoObject, GetRef());
            else
            {
                Post(kMsgPlayerRetiring, GetRef());
                m_Fields.flags |= kFlagRetiring;
            }
        }
        // The human manager's players go when the players table renews the marked ones.
        if (!IsHumanClub(club))
        {
            if (NextRandom() % 50 == 0)
                BecomeManager();
            else
                Regenerate();
        }
    }

    if (const cClub* club = GetClub())
        m_Fields.abilityGap = static_cast<int8_t>(
            static_cast<uint8_t>(GetAbility() - static_cast<int32_t>(club->GetRatingByte())));
    m_Fields.recentCount = 0;
    m_Fields.recentMask = 0;
}

RecordRef cPlayer::BecomeManager()
{
    Game().contracts.RemovePlayerContract(GetRef(), cPerson::GetClubRef());
    const RecordRef manager = Game().managers.CreateFromPlayer(*this);
    Regenerate();
    return manager;
}

int32_t cPlayer::Regenerate()
{
    cGameCore& game = Game();
    PlayerFields& f = m_Fields;
    const RecordRef self = GetRef();
    const uint32_t now = game.clock.GetTime();

    cClub* oldClub = GetClub();
    const RecordRef oldClubRef = oldClub ? oldClub->GetRef() : RecordRef();
    if (oldClub) oldClub->Personnel().RemovePerson(self, 0);
    game.transfers.RecordDeparture(self, oldClubRef);
    game.transfers.CloseOffersOfPlayer(self);
    game.loans.CancelForPlayer(self);

    // A function of the slot alone.
    const uint32_t x = OneStep(static_cast<uint32_t>(self.index) + 1234);
    cPerson::SetBirthDate(now - kSixteenYears - x % kFourYears);

    if (GetFirstNameId() || GetSurnameId())
    {
        const uint32_t state = NextRandom();
        if (GetFirstNameId())
            SetFirstNameId(static_cast<uint16_t>(game.nameGenerator.PickFirstName(state, GetCountryRef())));
        if (GetSurnameId())
            SetSurnameId(static_cast<uint16_t>(game.nameGenerator.PickSurname(state + 10, GetCountryRef())));
    }

    f.knownAsId = 0;
    f.baselineAge &= ~0x3Fu;
    f.worthWord &= ~kWorthDatabaseBit;
    f.loanClub = 0;
    f.squadStatus = kStatusSquad;
    UpdateDevelopmentFactor(now);

    if (cClub* club = oldClubRef.GetClub())
    {
        if (club->IsHumanManaged())
            SetClub(RecordRef());
        else
        {
            club->Personnel().AddPerson(self);
            RenewContract(1);
        }
    }
    else
        f.squadStatus = kStatusReleased;

    m_Discipline.Reset();
    m_Injury.Reset();
    f.flags &= ~kFlagRetiring;
    f.lastInjuryWord &= ~0xFFu;
    return 1;
}

// --- Development curve
// ---------------------------------------------------------------------------------------------

int32_t cPlayer::GetAgeAt(uint32_t time) const
{
    const uint32_t birth = GetBirthDate();
    // A time before his birth is no age at all, not one of thousands of years.
    if (time < birth) return 0;
    return static_cast<int32_t>((time - birth) / kMinutesPerYear);
}

int32_t cPlayer::GetPeakStartAge() const
{
    uint32_t state = SeedToState(static_cast<uint32_t>(GetSeedByte()) + 100);
    const float s = GameRandomSigned(state);
    const bool goalkeeper = GetPositionCategory(GetPosition()) == kPositionCategoryGK;
    const int32_t lowest = goalkeeper ? 24 : 21;
    int32_t age = static_cast<int32_t>(s * 3.0f * 1.2f + (goalkeeper ? 27.5f : 24.5f));
    if (age < lowest) age = lowest;
    if (age > lowest + 7) age = lowest + 7;
    return age;
}

int32_t cPlayer::GetPeakAge() const
{
    const int32_t age =
        GetPeakStartAge() + static_cast<int32_t>(OneStep(static_cast<uint32_t>(GetSeedByte()) + 10) % 11) + 1;
    return age >= 32 ? 31 : age;
}

int32_t cPlayer::GetCareerEndAge() const
{
    const uint32_t c = OneStep(static_cast<uint32_t>(GetSeedByte()) + 123) % 100;
    if (GetPositionCategory(GetPosition()) == kPositionCategoryGK) return c < 33 ? 36 : (c < 66 ? 37 : 38);
    if (c < 5) return 34;
    if (c < 20) return 35;
    if (c < 50) return 36;
    if (c < 75) return 37;
    return 38;
}

int32_t cPlayer::EstimatePeakAbility()
{
    const int32_t age = GetAge();
    if (!IsBackground())
        m_Fields.baselineAge = (m_Fields.baselineAge & ~0x3Fu) | (static_cast<uint32_t>(age) & 0x3F);
    const int32_t a = GetBaselineAbility();
    const int32_t p = GetPeakStartAge();
    const int32_t e = GetPeakAge();
    int32_t estimate = a;
    if (age < p)
        estimate = a + (100 - a - AgeDamping(age)) * (p - age) / (p - 16);
    else if (age >= e)
        estimate = a + (100 - a - AgeDamping(age)) * (age - e + 1) / (42 - e);
    if (estimate < a) estimate = a;
    return estimate > 99 ? 99 : estimate;
}

void cPlayer::UpdateDevelopmentFactor(uint32_t time)
{
    const int32_t p = GetPeakStartAge();
    const int32_t e = GetPeakAge();
    const int32_t age = GetAgeAt(time);
    if (age >= p && age < e)
    {
        SetDevelopmentFactor(255);
        return;
    }
    const float a = static_cast<float>(GetBaselineAbility());
    const float m = static_cast<float>(GetPeakAbility());
    const int32_t d = GetBaselineAge();
    const float pf = static_cast<float>(p);
    float x = 1.0f;
    // Without a peak there is nothing to scale down.
    if (m > 0.0f)
    {
        if (age < p)
        {
            if (d != 0 && d < p)
                x = (a + (m - a) * static_cast<float>(age - d) / static_cast<float>(p - d)) / m;
            else
            {
                const float r = (m - m * (16.0f / pf)) / static_cast<float>(p - 16);
                x = 1.0f - static_cast<float>(static_cast<int32_t>(static_cast<float>(p - age) * r)) / m;
            }
        }
        else if (d != 0 && d >= e)
        {
            // Past his peak when his baseline was taken: he keeps the factor of his baseline ability.
            const float r = d == e ? (m - a) : (m - a) / static_cast<float>(d - e);
            x = (m - static_cast<float>(d - e) * r) / m;
        }
        else
        {
            const float r = (m - m * (16.0f / pf)) / static_cast<float>(42 - e);
            float g = static_cast<float>(static_cast<int32_t>(static_cast<float>(age - e + 1) * r)) / m;
            if (g > 1.0f) g = 1.0f;
            x = 1.0f - g;
        }
    }
    // Kept within a byte's reach before it is stored as one.
    if (!(x > 0.0f)) x = 0.0f;
    if (x > 1.0f) x = 1.0f;
    float scale = static_cast<float>(static_cast<int32_t>(x * 255.0f)) / 255.0f;
    if (scale < 0.1f) scale = 0.1f;
    if (scale > 1.0f) scale = 1.0f;
    SetDevelopmentFactor(static_cast<int32_t>(scale * 255.0f));
}
