// The club's money ratings, its transfer windows, the chairman's seeded figures and its dealings: the
// manager's contract, a bid for one of its players, its loan slots and recent transfer references.
#include <cstdint>
#include <string>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/clubs/contracts.h"
#include "game/clubs/loans.h"
#include "game/clubs/transfer_offer.h"
#include "game/clubs/transfers.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/tactics.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"

namespace
{
// A row of a table read from the top: the first row whose atLeast is reached supplies the value.
struct Threshold
{
    int32_t atLeast;
    int32_t value;
};

// Rows must stay in falling order of atLeast. GetFinanceRating stops at the first row the balance
// reaches, so a larger bound placed lower down would not be found.
constexpr Threshold kFinanceRatings[] = {
    {50000000, 100}, {40000000, 98}, {35000000, 96}, {30000000, 94}, {25000000, 92}, {20000000, 90},
    {19000000, 88},  {18000000, 86}, {17000000, 84}, {16000000, 82}, {15000000, 80}, {14000000, 78},
    {13000000, 76},  {12000000, 74}, {11000000, 72}, {10000000, 70}, {9000000, 68},  {8000000, 66},
    {7000000, 64},   {6000000, 62},  {5000000, 60},  {4000000, 58},  {3000000, 56},  {2000000, 54},
    {1000000, 52},   {900000, 50},   {800000, 48},   {700000, 46},   {600000, 44},   {500000, 42},
    {400000, 40},    {300000, 38},   {200000, 36},   {100000, 34}};

// Statuses 5..2 by tier 1, tier 2 and the other tiers; everything else is 1.
constexpr int32_t kStatusThresholds[4][3] = {
    {5000000, 1000000, 125000}, {1000000, 250000, 25000}, {500000, 125000, 12500}, {250000, 50000, 0}};

// Indexed by the rating divided by 10, with ratings from 90 to 100 sharing the last entry. Each
// floor lies below the ceiling at the same index, and the two tables must keep equal length.
constexpr int32_t kWageFloors[10] = {25000, 30000,  40000,  50000,  65000,
                                     80000, 180000, 250000, 350000, 500000};
constexpr int32_t kWageCeilings[10] = {35000,  45000,  60000,   75000,   90000,
                                       150000, 500000, 1000000, 2000000, 5000000};
constexpr int32_t kMinimumManagerWage = 50000;

// The game clock counts minutes. These three are signed 64-bit so that subtracting one from an
// early date gives a negative number and does not wrap.
constexpr int64_t kMinutesPerDay = 1440;
constexpr int64_t kMinutesPerWeek = 10080;
constexpr int64_t kMinutesPer30Days = 43200;
// A year of 365 days with no leap day, unsigned because it is added directly to clock values.
constexpr uint32_t kMinutesPerYear = 525600;

// The competitions whose window runs from the summer to the spring deadline.
bool HasSpringWindow(uint16_t league)
{
    return league >= 2 && league <= 4;
}

// One generator step on the state masked to 31 bits (1 when 0).
uint32_t R(uint32_t x)
{
    x &= 0x7FFFFFFFu;
    // A multiplicative generator maps 0 to 0, so a zero state is moved to 1 before the step.
    return ParkMillerStep(x == 0 ? 1 : x);
}

// Holds the rating byte within 1 to 100. The lower bound matters to ManagerWage, which divides by
// this value.
int32_t RatingForBounds(const cClub& club)
{
    const int32_t r = club.GetRatingByte();
    return r == 0 ? 1 : (r > 100 ? 100 : r);
}

// Null for a reference of another kind, so the result has to be tested before use.
const cClub* ClubOfRef(const RecordRef& ref)
{
    return ref.IsOfKind(kKindClub) ? Game().clubs.Get(ref.index) : nullptr;
}
} // namespace

// --- Money ratings
// ------------------------------------------------------------------------------------------------

int32_t cClub::GetFinanceRating() const
{
    // A balance of 4,500,000 misses the 5,000,000 row and stops at 4,000,000, giving 58.
    for (const Threshold& t : kFinanceRatings)
        if (m_BankBalance >= t.atLeast) return t.value;
    // Below 100,000 no row matches: a positive balance still rates 32, while zero or an overdraft
    // rates 30.
    return m_BankBalance > 0 ? 32 : 30;
}

// An overdraft counts as nothing to spend, so callers can compare the result with thresholds
// without handling negative money.
int32_t cClub::GetSpendableBalance() const
{
    return m_BankBalance < 0 ? 0 : m_BankBalance;
}

// Picks a column by tier, then walks down the rows. A tier 2 club with 300,000 misses 1,000,000
// but reaches 250,000 in row 1, so its status is 5 - 1 = 4. Outside tiers 1 and 2 the last
// threshold is 0, which a spendable balance cannot miss, so those clubs do not fall below 2.
int32_t cClub::GetFinancialStatus() const
{
    const int32_t b = GetSpendableBalance();
    const uint32_t tier = GetTier();
    const int32_t column = tier == 1 ? 0 : (tier == 2 ? 1 : 2);
    for (int32_t row = 0; row < 4; ++row)
        if (b >= kStatusThresholds[row][column]) return 5 - row;
    return 1;
}

// --- Transfer windows
// ----------------------------------------------------------------------------------------------

int32_t GetWindowStatus(uint32_t start, uint32_t end, uint32_t now)
{
    // Status 1 means closed, and a window whose end precedes its start counts as closed too. Both
    // end points belong to the window.
    if (end < start || now < start || end < now) return 1;
    // Widened to signed 64 bits so that taking 30 days off a small end value cannot wrap round to
    // a huge one.
    const int64_t t = now;
    const int64_t e = end;
    // The nearest deadline is tested first: 6 in the last day, 5 in the last week, 4 in the last
    // 30 days, 3 before that. With 14,400 minutes (10 days) left the first two tests fail, the
    // 30-day test fails as well, and the answer is 4.
    if (t >= e - kMinutesPerDay) return 6;
    if (t >= e - kMinutesPerWeek) return 5;
    if (t < e - kMinutesPer30Days) return 3;
    return 4;
}

int32_t GetWindowStatus(uint32_t start, uint32_t end)
{
    return GetWindowStatus(start, end, Game().clock.GetTime());
}

int32_t cClub::GetTransferWindowStatus(int32_t fullLastDay) const
{
    const cGameCore& game = Game();
    // A club with no league, or one whose league has no definition, is treated as having a window
    // open with time to spare, so it is not shut out of dealings.
    if (m_League.index == 0 || !game.compDefinitions.Find(m_League)) return 3;
    const cGameClock& clock = game.clock;
    const uint32_t now = clock.GetTime();
    // These leagues have one long window ending at the March date as it stands; fullLastDay plays
    // no part for them.
    if (HasSpringWindow(m_League.index))
        return GetWindowStatus(clock.GetSummerWindowStart(), clock.GetMarchDate(), now);
    // The window closes at the end of its last day, or with 0 at the end of the day before.
    const int64_t k = fullLastDay != 0 ? 0 : -int64_t(kMinutesPerDay);
    // For a window end of E this gives E + 1439 when the last day counts in full, and E - 1 when
    // fullLastDay is 0.
    auto last = [k](uint32_t end) { return static_cast<uint32_t>(end + k + kMinutesPerDay - 1); };
    const int32_t summer =
        GetWindowStatus(clock.GetSummerWindowStart(), last(clock.GetSummerWindowEnd()), now);
    // January is looked at only when summer is closed, so an open summer window decides the answer
    // by itself.
    if (summer != 1) return summer;
    return GetWindowStatus(clock.GetJanuaryWindowStart(), last(clock.GetJanuaryWindowEnd()), now);
}

uint32_t cClub::GetNextWindowOpening() const
{
    const cGameClock& clock = Game().clock;
    const uint32_t now = clock.GetTime();
    // Asked with 0, so the window's last day already reads as closed and the search moves on to
    // the next opening.
    if (GetTransferWindowStatus(0) != 1) return now;
    if (now < clock.GetJanuaryWindowStart()) return clock.GetJanuaryWindowStart();
    // With January's start behind, the next opening is taken as the clock's summer start plus 365
    // days.
    if (Game().compDefinitions.Find(m_League)) return clock.GetSummerWindowStart() + kMinutesPerYear;
    return now;
}

bool cClub::GetWindowDates(uint32_t& summerStart, uint32_t& summerEnd, uint32_t& winterStart,
                           uint32_t& winterEnd) const
{
    // Zeroed first, so a caller that ignores a false result reads zeros and not stale dates.
    summerStart = summerEnd = winterStart = winterEnd = 0;
    bool playable = false;
    for (uint32_t id : cCountries::kPlayable)
        if (m_Country.index == id) playable = true;
    // The club's country decides here, not its league, and the dates go out unadjusted, without
    // the last-day shift GetTransferWindowStatus applies.
    if (!playable) return false;
    const cGameClock& clock = Game().clock;
    summerStart = clock.GetSummerWindowStart();
    summerEnd = clock.GetSummerWindowEnd();
    winterStart = clock.GetJanuaryWindowStart();
    winterEnd = clock.GetJanuaryWindowEnd();
    return true;
}

// --- The chairman's figures
// ----------------------------------------------------------------------------------------

int32_t cClub::GetBudgetBand() const
{
    // Worked out afresh from the chairman's seed on each call, so nothing is stored and the band
    // holds for as long as the seed does. The added constant gives the band a different draw from
    // the age and the investment rating, which use the same seed.
    return static_cast<int32_t>(R(GetChairmanSeed() + 87233512u) % 5);
}

int32_t GetBudgetAmount(int32_t band, int32_t tier)
{
    static constexpr int32_t kAmounts[5] = {250000, 1000000, 2500000, 10000000, 20000000};
    static constexpr int32_t kTierDivisors[4] = {1, 4, 10, 20};
    // Guards both array indices; a band outside 0 to 4 or a tier outside 1 to 4 has no budget.
    // Band 2 in tier 3 gives 2,500,000 / 10 = 250,000.
    if (band < 0 || band > 4 || tier < 1 || tier > 4) return 0;
    return kAmounts[band] / kTierDivisors[tier - 1];
}

int32_t cClub::GetTransferBudget() const
{
    return GetBudgetAmount(GetBudgetBand(), static_cast<int32_t>(GetTier()));
}

int32_t cClub::GetInvestmentRating() const
{
    // Yields 0 to 99, on its own offset from the chairman's seed.
    return static_cast<int32_t>(R(GetChairmanSeed() + 12285u) % 100);
}

int32_t cClub::GetChairmanAge() const
{
    // The remainder of 0 to 39 plus 40 puts the age between 40 and 79.
    return static_cast<int32_t>(R(GetChairmanSeed()) % 40 + 40);
}

const char* GetBudgetBandText(int32_t band)
{
    // The texts run downwards: band 0 reads text 362 and band 4 reads 358. A band outside that
    // range reads text 222.
    return GetInterfaceText(band >= 0 && band <= 4 ? 362 - band : 222);
}

const char* cClub::GetBudgetBandText() const
{
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    return ::GetBudgetBandText(GetBudgetBand());
}

const char* cClub::GetInvestmentRatingText() const
{
    return ::GetBudgetBandText(GetBudgetBand());
}

// Fixed by the club's index and the chairman byte, and ranging from 5,000 to 24,999. A sum of 1
// gives 16807 % 20000 + 5000 = 21,807, and a sum of 0 is given that same figure; a sum of 2 gives
// 13,614 + 5,000 = 18,614.
uint32_t cClub::GetBoardWage() const
{
    const uint32_t c = GetIndex() + GetChairmanByte();
    return c == 0 ? 21807u : c * 16807u % 20000u + 5000u;
}

std::string cClub::GetBoardWageText() const
{
    return Game().options.currency.FormatMoney(static_cast<int32_t>(GetBoardWage()), 1);
}

bool cClub::GetBoardFaceFacts(uint32_t& chairmanFirstName, uint32_t& budgetBand) const
{
    chairmanFirstName = GetChairmanFirstNameId();
    budgetBand = static_cast<uint32_t>(GetBudgetBand());
    return true;
}

// Bounds are exclusive, so 90 falls in band 5 and 91 in band 6. Band 0 is kept for values outside
// 0 to 100; a value of 0 itself is band 1.
int32_t RatingToBand(int32_t value)
{
    if (value < 0 || value > 100) return 0;
    if (value > 90) return 6;
    if (value > 75) return 5;
    if (value > 60) return 4;
    if (value > 45) return 3;
    if (value > 30) return 2;
    return 1;
}

// --- Managers' contracts
// -------------------------------------------------------------------------------------------

int32_t cClub::GetWageFloor() const
{
    const int32_t i = RatingForBounds(*this) / 10;
    // A rating of 100 divides to 10, one past the table, and is brought back to the last entry.
    return kWageFloors[i > 9 ? 9 : i];
}

int32_t cClub::GetWageCeiling() const
{
    const int32_t i = RatingForBounds(*this) / 10;
    return kWageCeilings[i > 9 ? 9 : i];
}

// Grades a value against the club's rating from 1 (far below) to 5 (far above), with 3 for up to
// 15 points either way. A value of 80 at a club rated 60 differs by 20 and grades 4.
// MakeContractOffer uses the grade as a number of years.
int32_t cClub::GetLevelDifference(int32_t value) const
{
    const int32_t d = value - RatingForBounds(*this);
    if (d < -45) return 1;
    if (d < -15) return 2;
    if (d > 45) return 5;
    if (d > 15) return 4;
    return 3;
}

namespace
{
// The manager's job security, 0 when negative; -1 when the reference names no manager.
int32_t JobSecurityOf(const RecordRef& manager)
{
    const cManager* m = manager.IsManager() ? manager.GetManager() : nullptr;
    // Minus one keeps "no manager" apart from a job security of 0, since GetManagerWageOffer and
    // MakeContractOffer treat the two differently.
    if (!m) return -1;
    const int32_t j = m->GetJobSecurity();
    return j < 0 ? 0 : j;
}

// Scales the wage floor by job security over club rating, so a manager whose security equals the
// rating is worth exactly the floor before rounding. At rating 50 the floor is 80,000, and a
// security of 75 gives 80,000 * 75 / 50 = 120,000, under that rating's ceiling of 150,000.
int32_t ManagerWage(const cClub& club, int32_t j)
{
    const uint32_t raw = static_cast<uint32_t>(club.GetWageFloor()) * static_cast<uint32_t>(j) /
                         static_cast<uint32_t>(RatingForBounds(club));
    // Rounding comes before the limits, so a wage that meets a limit is returned as the limit
    // itself, unrounded.
    const int32_t w = static_cast<int32_t>(RoundMoney(raw, cContractOffer::kWageTable));
    if (w < kMinimumManagerWage) return kMinimumManagerWage;
    return w > club.GetWageCeiling() ? club.GetWageCeiling() : w;
}
} // namespace

int32_t cClub::GetManagerWageOffer(const RecordRef& manager) const
{
    const int32_t j = JobSecurityOf(manager);
    return j < 0 ? 0 : ManagerWage(*this, j);
}

void cClub::MakeContractOffer(cUserContract& out, const RecordRef& manager) const
{
    // A reference that names no manager is offered what a manager of no job security would be.
    const int32_t security = JobSecurityOf(manager);
    const int32_t j = security < 0 ? 0 : security;
    const uint32_t now = Game().clock.GetTime();
    // The grade of 1 to 5 doubles as the contract's length: a security of 100 at a club rated 50
    // is 50 above it, grade 5, and so five years.
    const uint32_t years = static_cast<uint32_t>(GetLevelDifference(j));
    cUserContract offer;
    offer.Init(ManagerWage(*this, j), now + years * kMinutesPerYear, manager, m_Ref);
    out = offer;
}

int32_t cClub::JudgeContractCounter(const cUserContract& offer, const cUserContract& counter) const
{
    const uint32_t now = Game().clock.GetTime();
    // A counter whose overall comparison stays at 100 or below ends here; the later tests pick out
    // which term asks for too much.
    if (counter.CompareOffer(offer, now) <= 100) return 1;
    // The wage is allowed 80 points before it counts and the other two terms 10. Comparisons of
    // 130, 20 and 15 leave 50, 10 and 5: the sum of 65 is under 200 and the wage leads, so the
    // answer is 2.
    const int32_t w = counter.CompareWage(offer) - 80;
    const int32_t y = counter.CompareYears(offer, now) - 10;
    const int32_t k = counter.CompareClauses(offer) - 10;
    if (w + y + k >= 200) return 9;
    // Ties go to the wage first and then to the years, because both tests accept equality.
    if (w >= y && w >= k) return 2;
    if (y >= k) return 7;
    // Summed in 64 bits, as three large clauses could overflow 32.
    const int64_t clauseSum = int64_t(counter.clauses[0]) + counter.clauses[1] + counter.clauses[2];
    // Divides before multiplying, so the wage's last two digits are dropped: a wage of 100,050
    // allows clauses of 1000 * 70 = 70,000.
    if (clauseSum > int64_t(offer.wage / 100) * 70) return 8;

    // Only the first clause's code depends on the tier; the other two keep 5 and 6.
    const int32_t clause1Code = GetTier() == 1 ? 3 : 4;
    const int32_t codes[3] = {clause1Code, 5, 6};
    uint32_t ratios[3] = {};
    for (int32_t i = 0; i < 3; ++i)
    {
        // Guards the division below. Where nothing was offered, a clause asked for in the counter
        // settles the answer at once, and two zeros stand as a ratio of 1.
        if (offer.clauses[i] == 0)
        {
            if (counter.clauses[i] != 0) return codes[i];
            ratios[i] = 1;
            continue;
        }
        ratios[i] =
            static_cast<uint32_t>(counter.clauses[i]) * 100u / static_cast<uint32_t>(offer.clauses[i]);
    }
    // Three pairs of zero clauses leave these ratios, and then there is no clause to point at.
    if (ratios[0] == 1 && ratios[1] == 1 && ratios[2] == 1) return 1;
    int32_t largest = 0;
    // The strict comparison keeps the earlier clause when two ratios are equal.
    for (int32_t i = 1; i < 3; ++i)
        if (ratios[i] > ratios[largest]) largest = i;
    return codes[largest];
}

// --- A bid for one of the club's players
// ---------------------------------------------------------------------------

int32_t EvaluateTransferBid(cTransferOffer& offer)
{
    cGameCore& game = Game();
    const cPlayer* player = offer.GetPlayer().GetPlayer();
    // Code 11 covers bids that cannot go ahead: no such player, a player out on loan, one with an
    // offer already agreed, or one no longer at the club the offer names.
    if (!player) return 11;
    const RecordRef ownClub = player->cPerson::GetClubRef();
    if (player->IsOnLoan() || game.transfers.FindAgreedOfferForPlayer(offer.GetPlayer()) ||
        ownClub != offer.GetPlayerClub())
        return 11;
    // Reads the four bits 15 to 18 of the seed word; values from 4 to 15 end the bid with 10,
    // whatever its terms.
    if (((player->Fields().seedWord >> 15) & 0xF) > 3) return 10;

    const int32_t score = offer.ComputeTermsScore();
    const int32_t required = offer.GetRequiredTermsScore();
    // Meeting the required score ends the judgement with 8, before the club's mood is looked at.
    if (score >= required) return 8;
    const int32_t upset = game.emotions.Find(0, 2, ownClub);
    const EmotionEntry* entry = upset >= 0 ? game.emotions.GetEntryChecked(upset) : nullptr;
    // A strong enough emotion entry for the club, or a score under 70 per cent of the requirement,
    // gives 7. With 200 required the line is 140: a score of 139 stops here and 140 goes on.
    if ((entry && entry->amount >= 100) || score < required * 70 / 100) return 7;

    // From here the bid is near enough for the answer to point at a term. Equal appearance and
    // goal scores decide nothing and pass on to the sell-on share.
    const int32_t appearance = offer.GetAppearanceClauseScore();
    const int32_t goal = offer.GetGoalClauseScore();
    if (appearance > goal) return 3;
    if (appearance < goal) return 4;
    const int32_t sellOn = offer.GetSellOnScore();
    // The zero test protects the division. As the quotient is truncated it has to reach 9: a price
    // score of 90 against a sell-on score of 10 gives 5, while 89 does not.
    if (sellOn != 0 && offer.GetPriceScore() / sellOn > 8) return 5;
    const int32_t instalment = offer.GetInstalmentScore();
    const int32_t upfront = offer.GetUpfrontScore();
    if (instalment < upfront) return 6;
    if (instalment == upfront) return 2;
    return 1;
}

// --- Loans and recent transfers
// ------------------------------------------------------------------------------------

void cClub::AddLoanSlot(const RecordRef& player)
{
    // The whole list is searched for the player before a gap is used, since a free slot may lie
    // ahead of the one he already holds. With every slot taken he is left out without notice.
    for (const RecordRef& slot : m_LoanSlots)
        if (slot == player) return;
    for (RecordRef& slot : m_LoanSlots)
        if (slot.index == 0)
        {
            slot = player;
            return;
        }
}

// Clearing the first match is enough, because AddLoanSlot does not enter a player twice. The gap
// left behind is reused by the next addition.
void cClub::RemoveLoanSlot(const RecordRef& player)
{
    for (RecordRef& slot : m_LoanSlots)
        if (slot == player)
        {
            slot = RecordRef();
            return;
        }
}

int32_t cClub::CanTakeOnLoan(const RecordRef& player) const
{
    const cPlayer* p = player.GetPlayer();
    const cClub* from = p ? ClubOfRef(p->GetClubRef()) : nullptr;
    // Between two clubs of league 1 the limit is 2 and counts only loans from that league;
    // otherwise it is 5 and counts loans from all lenders. The same flag must drive both the limit
    // and the count.
    const bool topFlight = m_League.index == 1 && from && from->GetLeagueRef().index == 1;
    const int32_t limit = topFlight ? 2 : 5;
    if (m_Personnel.CountLoanedIn(topFlight) >= limit) return -2;
    // Room means a slot that is already his, is empty, or holds something other than a player. The
    // answers are 1 for yes, -2 for the limit reached and -3 for no slot.
    for (const RecordRef& slot : m_LoanSlots)
        if (slot == player || slot.index == 0 || !slot.IsOfKind(kKindPlayer)) return 1;
    return -3;
}

void cClub::AddRecentRef(const RecordRef& ref)
{
    // A reference already held is left where it is, so repeats do not push others out.
    if (HasRecentRef(ref)) return;
    for (RecordRef& slot : m_RecentRefs)
        if (slot.index == 0)
        {
            slot = ref;
            return;
        }
    // With no gap left, the cursor names the slot to overwrite and then moves on one, so the slots
    // are replaced in turn.
    m_RecentRefs[m_RecentCursor % kRecentRefCount] = ref;
    m_RecentCursor = static_cast<uint16_t>((m_RecentCursor + 1) % kRecentRefCount);
}

bool cClub::HasRecentRef(const RecordRef& ref) const
{
    for (const RecordRef& slot : m_RecentRefs)
        if (slot == ref) return true;
    return false;
}

void cClub::RemoveRecentRef(const RecordRef& ref)
{
    for (RecordRef& slot : m_RecentRefs)
        if (slot == ref) slot = RecordRef();
}

// --- Wanting a player
// ----------------------------------------------------------------------------------------------

bool cClub::WantsPlayer(const RecordRef& playerRef, cLentOutCounts* lentOut) const
{
    cGameCore& game = Game();
    const cPlayer* player = playerRef.GetPlayer();
    // Every test before the draw only reads, so the cheapest and most selective go first: the market asks
    // every club of the world about each listed player.
    if (!player || IsHumanManaged()) return false;
    // He must be better than the club's rating, not equal to it. The positive balance required
    // here also makes the unsigned cast in the asking price test valid.
    if (player->CalcAbility() <= m_Rating || m_BankBalance <= 0) return false;

    // The club's own tactic is the fallback; a manager's choice replaces it, even when that choice
    // is none, and the club then wants nobody.
    uint16_t tacticIndex = m_Tactic.index;
    if (const cManager* manager =
            m_Personnel.GetManagerRef().IsManager() ? m_Personnel.GetManagerRef().GetManager() : nullptr)
        tacticIndex = manager->GetTacticRef().index;
    if (tacticIndex == 0) return false;
    const cTactic* tactic = game.tactics.GetSlot(tacticIndex);
    if (!tactic) return false;
    bool suits = false;
    // One place in the tactic that fits him to at least 0.95 is enough, so the loop stops there.
    for (int32_t p = 0; p < cTactic::kPlaceCount && !suits; ++p)
        suits = GetPositionCompatibility(player->GetPosition(), tactic->Place(p).code) >= 0.95f;
    if (!suits) return false;

    if (GetJoinChance(player, this, 0) < 50) return false;
    if (AskingPrice(player, m_Ref, true) >= static_cast<uint32_t>(m_BankBalance)) return false;
    // Turns away one willing club in three. The draw advances the shared random sequence, so
    // moving it ahead of the tests above would change what later draws give.
    if (NextRandom() % 3 == 0) return false;
    // A squad of 32 is full. Without lentOut the loans are counted for this one question; with it,
    // the figure comes from the caller's counts, which spares that count for each club asked.
    if (!lentOut) return m_Personnel.GetSquadSize(kKindPlayer, true) < 32;
    const cClub* owner = m_Personnel.GetOwner();
    const int32_t lent = lentOut->Of(owner ? owner->GetRef() : RecordRef());
    return m_Personnel.GetSquadSize(kKindPlayer, false) + lent < 32;
}

// No rule names a club that refuses to let a bought-out player go: none refuses.
int32_t cClub::RefusesRelease(const RecordRef& /*player*/) const
{
    return 0;
}
