// The built-in opinions of the standings: each rates one aspect of a character's situation 0..100, or
// answers -1 when it does not apply to him. Scores are whole numbers; float intermediates are truncated.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/contract_offer.h"
#include "game/clubs/contracts.h"
#include "game/clubs/stadium.h"
#include "game/inbox/standings.h"
#include "game/people/coach.h"
#include "game/people/commercial_manager.h"
#include "game/people/manager.h"
#include "game/people/person.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "game/world/stadiums.h"

namespace
{
// Lies outside the score range, so a caller can tell "does not apply" from 0, which is a real
// answer. Scores do not all point the same way: LeaguePerformance rises as the club falls behind
// its target, while StadiumCapacity rises with the number of seats. Check the direction in each
// function before reusing one.
constexpr int32_t kNotApplicable = -1;
// Thirty days of 24 hours of 60 minutes, so clock differences divided by this assume that the game
// clock counts minutes.
constexpr uint32_t kMinutesPerMonth = 43200;
// Worth bits 18-19: the player has a contract record with his club.
constexpr uint32_t kPlayerContractFlags = 3u << 18;

// The club a character belongs to: a person's club (a player's loan club while on loan), the supporters' and
// the board's club, or what the reference itself resolves to.
cClub* ClubOfCharacter(const RecordRef* ref)
{
    // A null or unset reference gives no club, which lets the opinions below pass their argument
    // straight in and test only the result.
    if (!ref || !ref->IsSet()) return nullptr;
    // A supporters reference carries a club index, so it is looked up directly, before the person
    // lookup is tried.
    if (ref->kind == cStandings::kKindSupporters) return Game().clubs.Get(ref->index);
    if (const cPerson* person = ref->LookupPerson()) return person->GetClubRef().GetClub();
    return ref->ClubOf();
}

// Gives null for a null reference or any other kind, so this one call serves both as the type test
// and as the lookup.
cPlayer* PlayerOf(const RecordRef* ref)
{
    return ref && ref->IsPlayer() ? ref->GetPlayer() : nullptr;
}

// The kinds whose employment terms are read through GetContract. WageShortfall and
// ContractTimeLeft use this to turn away every other character that is not a player.
bool IsStaffKind(uint16_t kind)
{
    return kind == kKindScout || kind == kKindCoach || kind == kKindPhysio || kind == kKindCommercialManager;
}

// The club's member of staff of that kind, or the reference itself when it is one.
cPerson* StaffOf(const RecordRef* ref, uint16_t kind)
{
    // The reference itself takes precedence over the club's post holder, so a member of staff is
    // judged as himself even if his club lists someone else.
    if (ref && ref->IsOfKind(kind)) return ref->LookupPerson();
    const cClub* club = ClubOfCharacter(ref);
    if (!club) return nullptr;
    const cClubPersonnel& personnel = club->Personnel();
    // Anything other than coach, physio or scout falls through to the commercial manager. The kind
    // check on the result then turns a vacant post, or a kind not handled here, into null.
    const RecordRef staff = kind == kKindCoach    ? personnel.GetCoachRef()
                            : kind == kKindPhysio ? personnel.GetPhysioRef()
                            : kind == kKindScout  ? personnel.GetScoutRef()
                                                  : personnel.GetCommercialManagerRef();
    return staff.IsOfKind(kind) ? staff.LookupPerson() : nullptr;
}

// Gives the current user only when the club is human managed and is the one he manages, and null
// otherwise. Callers use this to choose between the user's own records and the plain club data.
cUserManager* UserOfClub(const cClub* club)
{
    cUserManager* user = Game().users.GetCurrentUser();
    return user && club && club->IsHumanManaged() && user->GetClubRef() == club->GetRef() ? user : nullptr;
}

// Whole 30-day months since the club's manager joined. The club's stamp is not renewed by every
// appointment (a human manager joining keeps his predecessor's), and the manager's own is not set for one
// read from the database: the later of the two is when the present manager came.
uint32_t MonthsSinceManagerJoined(const cClub& club)
{
    const uint32_t now = Game().clock.GetTime();
    uint32_t since = club.Personnel().GetManagerSince();
    if (const cPerson* manager = club.Personnel().GetManagerRef().LookupPerson())
        since = std::max(since, manager->GetDateJoined());
    // The times are unsigned, so a joining date at or after the present must be caught before
    // subtracting, or it would wrap to a huge number of months. A difference of 100000 minutes
    // gives 2, as part months are dropped.
    return now > since ? (now - since) / kMinutesPerMonth : 0;
}

// The squad's players as the list holds them; n counts every entry, as the formulas divide by it.
template <class Visit> void ForEachSquadPlayer(const cClub& club, Visit visit)
{
    const RecordRefList& squad = club.Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = PlayerOf(&squad.GetEntries()[i])) visit(*player);
}

// Writes the mean age to the out parameter and returns the number of squad entries. An empty squad
// gives a mean of 0 instead of a division by zero.
int32_t MeanSquadAge(const cClub& club, float& mean)
{
    const int32_t n = club.Personnel().GetSquad().GetLength();
    int32_t sum = 0;
    ForEachSquadPlayer(club, [&](const cPlayer& player) { sum += player.GetAge(); });
    mean = n > 0 ? static_cast<float>(sum) / static_cast<float>(n) : 0.0f;
    return n;
}

// 0..11 for the human manager's club: the physio's part (up to 6) and the medical centre's (up to 5).
// The club's medical rating (0..11: its physio and the user's medical centre).
int32_t FromMedicalRating(const cClub& club)
{
    // Inverts the rating, so better care gives a lower score: 11 gives 0, 0 gives 100, and 4 gives
    // 7 * 100 / 11 = 63.
    return (11 - club.GetMedicalScore()) * 100 / 11;
}

// --- The opinions, by index.

int32_t LeaguePerformance(const RecordRef* ref)
{
    // Compares the club's row in the running league table with the board's target position. On
    // target is 50, and worse places score higher: 10th with a target of 5th among 20 clubs gives
    // 50 * (5 / 20 + 1) = 62.5, truncated to 62.
    const cClub* club = ClubOfCharacter(ref);
    if (!club) return kNotApplicable;
    const RecordRef league = club->GetLeagueRef();
    StageTable table;
    if (!league.IsOfKind(kKindLeague) || !Game().compSystem.GetRunningStageTable(league.index, table))
        return kNotApplicable;
    const int32_t expected = static_cast<int32_t>(club->GetBoardTarget());
    // A target of 0 is treated as no target, as table positions count from 1.
    if (expected == 0) return kNotApplicable;
    int32_t position = -1;
    for (size_t row = 0; row < table.rows.size(); ++row)
        if (table.rows[row].club == club->GetRef()) position = static_cast<int32_t>(row) + 1;
    // The club may be missing from the table that was fetched, in which case there is no position
    // to compare.
    if (position < 0) return kNotApplicable;
    if (position == expected) return 50;
    const float clubs = static_cast<float>(table.rows.size());
    return static_cast<int32_t>(50.0f * (static_cast<float>(position - expected) / clubs + 1.0f));
}

// Fills the columns that have no rating of their own. Unlike a null entry, it counts as a
// function, so InitOpinionFunctions does not note it as missing.
int32_t NotApplicable(const RecordRef* /*ref*/)
{
    return kNotApplicable;
}

// The complement of the recent form percentage: a player at 70 percent scores 30.
int32_t Selection(const RecordRef* ref)
{
    const cPlayer* player = PlayerOf(ref);
    return player ? 100 - player->GetRecentFormPercent() : kNotApplicable;
}

// Scores how far a demand exceeds the present wage, as a percentage of that wage, reaching 100
// when the demand is double. A wage of 1000 against a demand of 1250 gives 25. With a wage of 0,
// any positive demand skips the middle branch and scores 100, so there is no division by zero.
int32_t ShortfallScore(int64_t demand, int64_t wage)
{
    if (demand <= wage) return 0;
    if (demand < 2 * wage) return static_cast<int32_t>((demand - wage) * 100 / wage);
    return 100;
}

// Sets what the character would ask for against what he is paid. For a player the demand comes
// from a default contract offer built for his club; for staff it comes from their own wage demand.
int32_t WageShortfall(const RecordRef* ref)
{
    if (!ref || !ref->IsSet()) return kNotApplicable;
    if (cPlayer* player = PlayerOf(ref))
    {
        const RecordRef club = player->GetClubRef();
        int64_t wage = 0;
        // The flags decide where the present wage is read from. With them set, a contract record
        // must be found or the opinion does not apply; without them, a player at a club is
        // measured by his worth, and one without a club scores 0.
        if ((player->Fields().worthWord & kPlayerContractFlags) != 0)
        {
            PlayerContractInfo contract;
            if (!Game().contracts.FindPlayerContract(*ref, contract)) return kNotApplicable;
            wage = contract.wage;
        }
        else if (club.IsOfKind(kKindClub))
            wage = player->GetWorth();
        else
            return 0;
        cContractOffer offer;
        // Player and club are filled in before the default offer is made, as its wage is then read
        // back as the player's demand.
        offer.SetPlayer(*ref);
        offer.SetClub(club);
        offer.MakeDefaultOffer(100);
        return ShortfallScore(offer.GetWage(), wage);
    }
    // Other characters, and staff without a contract, answer 0 here, meaning no shortfall, and not
    // kNotApplicable.
    if (!IsStaffKind(ref->kind)) return 0;
    cPerson* person = ref->LookupPerson();
    PersonContract contract;
    if (!person || !person->GetContract(contract)) return 0;
    return ShortfallScore(person->GetWageDemand(person->GetClubRef(), 0), contract.wage);
}

// Grows as the contract runs down within its last year: 3 months left gives 100 - 25 = 75, and
// none left gives 100.
int32_t ContractTimeLeft(const RecordRef* ref)
{
    if (!ref) return kNotApplicable;
    if (const cPlayer* player = PlayerOf(ref))
    {
        int32_t years = 0;
        int32_t months = 0;
        if ((player->Fields().worthWord & kPlayerContractFlags) != 0)
        {
            PlayerContractInfo contract;
            if (!Game().contracts.FindPlayerContract(*ref, contract)) return kNotApplicable;
            years = contract.yearsLeftByMonth;
            months = contract.monthsLeft;
        }
        else if (player->GetClubRef().IsOfKind(kKindClub))
        {
            months = player->GetContractMonthsLeft();
            years = months / 12;
        }
        else
            return kNotApplicable;
        // Only the last twelve months count. At 11 months the score is 100 - 1100 / 12 = 9, the
        // lowest that a player can get here.
        if (years > 1 || months > 11) return kNotApplicable;
        return 100 - months * 100 / 12;
    }
    if (!IsStaffKind(ref->kind)) return kNotApplicable;
    const cPerson* person = ref->LookupPerson();
    PersonContract contract;
    if (!person || !person->GetContract(contract)) return kNotApplicable;
    // Staff with more than one rounded year left answer 0, whereas a player with that long to go
    // answers kNotApplicable.
    if (contract.yearsLeftRounded > 1) return 0;
    const uint32_t now = Game().clock.GetTime();
    // An end date already passed counts as 0 months and so scores 100. The comparison also keeps
    // the unsigned subtraction from wrapping.
    const int32_t months =
        contract.end > now ? static_cast<int32_t>((contract.end - now) / kMinutesPerMonth) : 0;
    return months < 12 ? 100 - months * 100 / 12 : kNotApplicable;
}

// The comparison result is scaled by 100 and truncated, with no clamp here, so the range of the
// score rests on CompareRatingToClub.
int32_t RatingAgainstClub(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    const cPerson* person = ref ? ref->LookupPerson() : nullptr;
    if (!club || !person) return kNotApplicable;
    return static_cast<int32_t>(100.0f * person->CompareRatingToClub(club->GetRef()));
}

// Inverted, so it measures how insecure the manager is: a security of 30 gives 70. Clamping first
// keeps the answer in 0..100, clear of kNotApplicable.
int32_t JobSecurity(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    const cManager* manager = club ? club->Personnel().GetManagerRef().GetManager() : nullptr;
    if (!manager) return kNotApplicable;
    return 100 - std::clamp(manager->GetJobSecurity(), 0, 100);
}

// Works for a coach or for anyone whose club has one. The person found is turned back into a
// reference to reach his coach record, which holds the opinion.
int32_t TrainingSchedule(const RecordRef* ref)
{
    const cPerson* person = StaffOf(ref, kKindCoach);
    const cCoach* coach = person ? person->GetRef().GetCoach() : nullptr;
    return coach ? coach->GetTrainingOpinion() : kNotApplicable;
}

// A centre's level against the character's rating; kNotApplicable without the centre or a person.
template <bool (cClubCentres::*Level)(int32_t&) const, uint16_t CentreKind>
int32_t CentreAgainstCharacter(const RecordRef* ref)
{
    const cUserManager* user = nullptr;
    if (ref && ref->IsOfKind(CentreKind))
        user = Game().users.GetCurrentUser();
    else
        user = UserOfClub(ClubOfCharacter(ref));
    const cPerson* person = ref ? ref->LookupPerson() : nullptr;
    int32_t level = 0;
    // The getter is passed as a template argument, so one body serves both training and medical
    // centres. It fills in the level and returns whether there is one to use.
    if (!user || !person || !(user->Centres().*Level)(level)) return kNotApplicable;
    // The low three bits plus one give a level of 1 to 8 to compare with.
    return static_cast<int32_t>(100.0f - 100.0f * person->CompareRatingToLevel((level & 7) + 1));
}

// Falls in a straight line from 100 at the low end of the band to 0 at the high end, so a poorer
// club scores higher. The band depends on the club's tier. In tier 1 a balance of 9000000 is
// 11000000 above the low end of a 22000000 wide band, which gives 50.
int32_t BankBalanceBand(const RecordRef* ref)
{
    struct Band
    {
        int64_t low;
        int64_t high;
    };
    static constexpr Band kBands[5] = {
        {-2000000, 20000000}, {-500000, 5000000}, {-200000, 2000000}, {-100000, 1000000}, {-100000, 1000000}};
    const cClub* club = ClubOfCharacter(ref);
    if (!club) return kNotApplicable;
    const cUserManager* user = UserOfClub(club);
    // For the user's own club the running balance of his ledger is used in place of the club's
    // stored balance.
    const int64_t balance = user ? user->Ledger().GetRunningBalance() : club->GetBankBalance();
    // A status outside 1..5 takes the nearest band.
    const int32_t status = std::clamp(static_cast<int32_t>(club->GetTier()), 1, 5);
    const Band& band = kBands[status - 1];
    if (balance <= band.low) return 100;
    if (balance >= band.high) return 0;
    // Needs 64 bits: in tier 1 the product can come close to 2200000000, beyond the range of
    // int32_t.
    const int64_t score = 100 - 100 * (balance - band.low) / (band.high - band.low);
    return static_cast<int32_t>(std::clamp<int64_t>(score, 0, 100));
}

int32_t PlayerForm(const RecordRef* ref)
{
    const cPlayer* player = PlayerOf(ref);
    // The value is the seven-bit field at bits 7 to 13 of the attribute word. The shift binds
    // tighter than the mask, so no brackets are needed.
    return player ? static_cast<int32_t>(player->Fields().attributes >> 7 & 0x7F) : kNotApplicable;
}

template <uint16_t StaffKind> int32_t StaffAgainstClub(const RecordRef* ref)
{
    // The physio is asked of a physio reference only; the coach and the commercial manager also of their
    // club.
    const cPerson* staff = StaffKind == kKindPhysio ? (ref && ref->IsPhysio() ? ref->LookupPerson() : nullptr)
                                                    : StaffOf(ref, StaffKind);
    if (!staff) return kNotApplicable;
    // The reverse of RatingAgainstClub, measured against the staff member's own club: a comparison
    // of 0.25 gives 75 here and 25 there.
    return static_cast<int32_t>(100.0f - 100.0f * staff->CompareRatingToClub(staff->GetClubRef()));
}

// The share of the squad whose status is not 1. With 20 entries of which 15 have status 1, the
// score is 100 - 75 = 25. An entry that does not resolve to a player still counts in n, and so
// raises the score.
int32_t SquadMorale(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    if (!club) return kNotApplicable;
    const int32_t n = club->Personnel().GetSquad().GetLength();
    if (n == 0) return kNotApplicable;
    int32_t settled = 0;
    ForEachSquadPlayer(*club,
                       [&](const cPlayer& player) { settled += player.GetSquadStatus() == 1 ? 1 : 0; });
    return 100 - settled * 100 / n;
}

// Two straight lines that meet at 50000 seats and a score of 80, so extra seats count for less
// above that point: 25000 gives 40, 75000 gives 90, and 100000 or more gives 100.
int32_t StadiumCapacity(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    const RecordRef stadiumRef = club ? club->GetStadiumRef() : RecordRef();
    const cStadium* stadium = stadiumRef.IsOfKind(kKindStadium) ? stadiumRef.GetStadium() : nullptr;
    if (!stadium) return kNotApplicable;
    const int32_t seats = stadium->GetCapacity();
    if (seats < 1) return 0;
    if (seats > 99999) return 100;
    if (seats > 50000) return 80 + 20 * (seats - 50000) / 50000;
    return 80 * seats / 50000;
}

// Stretches average ratings of 50 to 100 over the whole scale, so 75 gives 50.
int32_t PlayerPerformance(const RecordRef* ref)
{
    const cPlayer* player = PlayerOf(ref);
    if (!player) return kNotApplicable;
    const int32_t average = player->GetAverageRating();
    if (average <= 50) return 0;
    if (average >= 100) return 100;
    return 2 * average - 100;
}

// The percentage of squad entries holding another nationality than the club's country: 5 of 25
// gives 20. An empty squad answers 0 here, while SquadMorale answers kNotApplicable.
int32_t ForeignPlayers(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    if (!club || !club->GetCountryRef()->IsOfKind(kKindCountry)) return kNotApplicable;
    const RecordRef country = *club->GetCountryRef();
    const int32_t n = club->Personnel().GetSquad().GetLength();
    if (n == 0) return 0;
    const cCountry* home = country.GetCountry();
    const bool homeNation = home && home->IsHomeNation();
    int32_t foreign = 0;
    ForEachSquadPlayer(*club,
                       [&](const cPlayer& player)
                       {
                           const RecordRef nationality = player.GetCountryRef();
                           if (nationality == country) return;
                           const cCountry* theirs = nationality.GetCountry();
                           // At a club from a home nation, players from the other home nations do
                           // not count as foreign. The exemption needs both countries to be home
                           // nations.
                           if (homeNation && theirs && theirs->IsHomeNation()) return;
                           ++foreign;
                       });
    return foreign * 100 / n;
}

// Rises from 0 at a mean age of 25 to 100 at 30, so 27.5 gives (2750 - 2500) / 5 = 50.
int32_t SquadTooOld(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    if (!club) return kNotApplicable;
    float mean = 0.0f;
    MeanSquadAge(*club, mean);
    if (mean <= 25.0f) return 0;
    if (mean >= 30.0f) return 100;
    return static_cast<int32_t>((100.0f * mean - 2500.0f) / 5.0f);
}

int32_t SquadTooYoung(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    if (!club) return kNotApplicable;
    float mean = 0.0f;
    MeanSquadAge(*club, mean);
    if (mean >= 26.0f) return 0;
    if (mean <= 22.0f) return 100;
    return static_cast<int32_t>((100.0f * mean - 2700.0f) / 5.0f + 100.0f);
}

// Scores how far the average crowd falls short of a full ground: up to 90 percent full gives 100,
// 95 gives 50, and full gives 0. The percentage is truncated first, so 97.9 counts as 97 and gives
// 30.
int32_t Attendance(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    const RecordRef stadiumRef = club ? club->GetStadiumRef() : RecordRef();
    const cStadium* stadium = stadiumRef.IsOfKind(kKindStadium) ? stadiumRef.GetStadium() : nullptr;
    if (!stadium || stadium->GetCapacity() < 1) return kNotApplicable;
    // A stadium can only have been found through a club, so the check above also covers this use
    // of the club pointer. The attendance is widened before it is multiplied by 100.
    const int64_t used = static_cast<int64_t>(club->GetAverageAttendance()) * 100 / stadium->GetCapacity();
    if (used <= 90) return 100;
    if (used >= 100) return 0;
    return static_cast<int32_t>((100 - used) * 10);
}

int32_t InjuryRehabilitation(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    return club ? FromMedicalRating(*club) : kNotApplicable;
}

// The same medical score as InjuryRehabilitation, but given only by an injured player who is at
// least halfway through his injury.
int32_t RecoveryRate(const RecordRef* ref)
{
    const cPlayer* player = PlayerOf(ref);
    const cClub* club = ClubOfCharacter(ref);
    if (!player || !club || !player->IsInjured()) return kNotApplicable;
    const cInjury& injury = player->Injury();
    // Doubling the elapsed time avoids the rounding that halving the duration would bring: with a
    // duration of 7, the opinion applies from 4, not from 3.
    if (2u * injury.GetTimeSinceInjury() < injury.GetDuration()) return kNotApplicable;
    return FromMedicalRating(*club);
}

// The user's business centre: the higher its level, the happier with the shop.
int32_t ClubShop(const RecordRef* /*ref*/)
{
    const cBusinessCentre* centre = GetUserBusinessCentre();
    // The mask keeps the level in 0..7, so the answers run from 88 down to 4. The reference is
    // ignored, so everyone who is asked gives the same answer.
    return centre ? 88 - 12 * (centre->GetLevel() & 7) : kNotApplicable;
}

int32_t BudgetBand(const RecordRef* ref)
{
    // Both kinds carry a club index, which is why the index can be used directly below. Anyone
    // else gets kNotApplicable.
    if (!ref || (!ref->IsClubBoard() && !ref->IsOfKind(cStandings::kKindSupporters))) return kNotApplicable;
    const cClub* club = Game().clubs.Get(ref->index);
    if (!club) return kNotApplicable;
    // Each band is worth 25 points, so band 0 gives 100 and band 4 gives 0.
    return (4 - club->GetBudgetBand()) * 25;
}

// The money the human manager has asked the board to make available against the club's transfer budget.
int32_t TransferMoneyAsked(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    if (!club || !GetCurrentUserManager()) return kNotApplicable;
    const int64_t budget = club->GetTransferBudget();
    // The manager's record keeps no amount he has asked for (nothing asks the board for money): it is 0.
    const int64_t asked = 0;
    if (asked > budget) return 0;
    if (asked <= 0) return 100;
    return static_cast<int32_t>(100 - asked * 100 / budget);
}

int32_t Always100(const RecordRef* /*ref*/)
{
    return 100;
}

// Starts from a table value chosen by club rating against the security recorded at review, then
// moves by the change in security since then. With rating 60, threshold 50, security 40 and 2
// months in the job: the index is 109 / 10 = 10, v is -17 - 5 = -22, the newcomer's deduction of
// 30 makes it -52, and -52 + 10 + 100 gives 58.
int32_t ManagerStanding(const RecordRef* ref)
{
    static constexpr int32_t kTable[20] = {-30, -29, -28, -27, -25, -24, -23, -21, -20, -18,
                                           -17, -16, -15, -13, -12, -10, -9,  -8,  -7,  -6};
    const cClub* club = ClubOfCharacter(ref);
    const cManager* manager = club ? club->Personnel().GetManagerRef().GetManager() : nullptr;
    if (!manager) return kNotApplicable;
    const int32_t threshold = manager->GetJobSecurityAtReview();
    const int32_t rating = std::clamp(static_cast<int32_t>(club->GetRatingByte()), 1, 100);
    // The clamp keeps the index inside the 20 entries whatever threshold the manager's record
    // holds.
    const int32_t i = std::clamp((rating - threshold + 99) / 10, 0, 19);
    int32_t v = kTable[i] - 5;
    const int32_t security = manager->GetJobSecurity();
    if (security < threshold)
    {
        // The template argument is spelled out because the literal is signed and the month count
        // is not, so std::min could not deduce one type. Capping at 5 makes the deduction fade out
        // after five months and never turn into a bonus.
        const int32_t months = static_cast<int32_t>(std::min<uint32_t>(5, MonthsSinceManagerJoined(*club)));
        v -= (5 - months) * 10;
    }
    return std::clamp(v - (security - threshold) + 100, 0, 100);
}

// Gives 20 points for each whole month, from 0 on arrival to 100 at five months. From the sixth
// month on the subject no longer applies.
int32_t MonthsSinceJoining(const RecordRef* ref)
{
    const cClub* club = ClubOfCharacter(ref);
    if (!club) return kNotApplicable;
    const uint32_t months = MonthsSinceManagerJoined(*club);
    return months > 5 ? kNotApplicable : static_cast<int32_t>(20 * months);
}
} // namespace

void cStandings::InitOpinionFunctions()
{
    // A function's place in this list is its opinion index, so inserting or removing an entry
    // shifts all those after it, along with the fixed indexes 5, 27, 34 and 36 used below.
    static constexpr OpinionFunction kColumns[kOpinionCount] = {
        LeaguePerformance,
        NotApplicable,
        NotApplicable,
        NotApplicable,
        NotApplicable,
        nullptr, // selection: players only, below
        WageShortfall,
        ContractTimeLeft,
        RatingAgainstClub,
        JobSecurity,
        TrainingSchedule,
        CentreAgainstCharacter<&cClubCentres::GetTrainingLevel, kKindTrainingCentre2>,
        CentreAgainstCharacter<&cClubCentres::GetMedicalLevel, kKindMedicalCentre>,
        BankBalanceBand,
        PlayerForm,
        NotApplicable,
        StaffAgainstClub<kKindCoach>,
        StaffAgainstClub<kKindPhysio>,
        StaffAgainstClub<kKindCommercialManager>,
        SquadMorale,
        NotApplicable,
        NotApplicable,
        StadiumCapacity,
        PlayerPerformance,
        ForeignPlayers,
        SquadTooOld,
        Attendance,
        nullptr, // injury rehabilitation: the user's players only, below
        NotApplicable,
        SquadTooYoung,
        RecoveryRate,
        ClubShop,
        BudgetBand,
        TransferMoneyAsked,
        nullptr, // affordability of a new stadium: the chairman only, below
        ManagerStanding,
        nullptr, // time since the user joined: the chairman only, below
    };
    // Every kind of character first gets the same column. The assignments after the loop must stay
    // after it, or it would overwrite them with null.
    for (int32_t opinion = 0; opinion < kOpinionCount; ++opinion)
        for (int32_t kind = 0; kind < kKindCount; ++kind)
            m_opinions[kind][opinion] = kColumns[opinion];
    // These fill the null columns for the kinds that may answer. For all other kinds they stay
    // null, so GetOpinionFunction results need a null check before being called.
    m_opinions[kUserPlayer][5] = Selection;
    m_opinions[kBackgroundPlayer][5] = Selection;
    m_opinions[kUserPlayer][27] = InjuryRehabilitation;
    m_opinions[kChairman][34] = Always100;
    m_opinions[kChairman][36] = MonthsSinceJoining;

    // The game notes every question's opinion without a function, and shows the notes nowhere.
    for (int32_t kind = 0; kind < kKindCount; ++kind)
        for (const StandingQuestion& question : m_questions[kind])
            for (const StandingOpinion& entry : question.opinions)
                if (!GetOpinionFunction(kind, entry.index))
                {
                    // Only questions already held in m_questions are looked at, so any added after
                    // this call go unchecked.
                    char note[300];
                    // The size passed in cuts a long kind or opinion name short instead of
                    // overrunning the buffer.
                    std::snprintf(note, sizeof note, "Missing Function For %s - %s", GetKindName(kind),
                                  GetOpinionName(entry.index));
                }
}
