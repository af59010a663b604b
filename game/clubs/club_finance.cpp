/*
 * Turns money movements into a human manager's accounts, or into plain bank balance changes when
 * neither party has such a manager. ClubTransaction picks the ledger, Book adds the amount to one
 * line of the month and of the season, and RecomputeTotals derives totals and balances from those
 * lines. The club's own bank balance serves as the month's opening figure, so DailyUpdate books
 * the day's items first, recomputes next and rolls the month last. The price levels held in the
 * ledger also feed the season-ticket functions, which work from the league table. Saving and
 * loading share one field walk, so both directions agree on the layout.
 */
#include "game/clubs/club_finance.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/contracts.h"
#include "game/clubs/sponsor_contract.h"
#include "game/clubs/stadium.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fix_system.h"
#include "game/inbox/message_types.h"
#include "game/people/person.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/record_transfer.h"

namespace
{
constexpr int32_t kCategoryCount = 57;
constexpr int32_t kFeeReceived = 4;
constexpr int32_t kFeePaid = 5;
constexpr int32_t kSponsorDeal = 31;
constexpr int32_t kSquadCharge = 17;
constexpr int32_t kSeasonTickets = 19;
constexpr int32_t kTelevisedFee = 40;
constexpr int32_t kSummerDealPaid = 41;
// The kind half of a summer-deal message's subject; its index is the deal's slot.
constexpr uint16_t kSummerDealMark = 16;

// Line of each category 0..56; -1 books nothing.
constexpr int8_t kLineOfCategory[kCategoryCount] = {
    17, 18, 18, 20, 9,  20, -1, 16, 16, 16, // 0-9
    16, 15, 14, 10, 10, 19, 13, 22, 7,  7,  // 10-19
    5,  -1, 5,  -1, 6,  1,  1,  16, 0,  4,  // 20-29
    4,  4,  13, 6,  13, 19, 8,  10, 21, 22, // 30-39
    10, 10, 22, 22, 10, 0,  0,  2,  10, 10, // 40-49
    22, 22, 10, 22, 10, 22, 16,             // 50-56
};

cUserManager* ManagerOfClub(const RecordRef& club)
{
    // Without a running game the result is null, which sends ClubTransaction down its
    // computer-club path.
    if (!club.IsOfKind(kKindClub) || !g_GameCore) return nullptr;
    for (cUserManager& user : Game().users)
        if (user.GetClubRef() == club) return &user;
    return nullptr;
}

void MoveBankBalance(const RecordRef& party, int32_t amount)
{
    // A party that resolves to no club is skipped, so callers may pass persons or empty
    // references.
    if (cClub* club = party.ClubOf()) club->SetBankBalance(club->GetBankBalance() + amount);
}

// Draws a figure of the opening estimates by league tier: (r % 1st + base) x unit for tier 1, (r % 2nd +
// base) for tier 2, (r % 3rd + base) otherwise.
struct TierDraw
{
    int32_t mod, base;
};
int32_t DrawByTier(uint32_t tier, const TierDraw (&draws)[3], int32_t unit)
{
    // One random number is used whatever the tier, and every tier other than 1 and 2, 0 included,
    // takes the third draw. With {301, 100} and unit 1000, tier 1 gives 100000 to 400000 in steps
    // of 1000.
    const TierDraw& d = tier == 1 ? draws[0] : tier == 2 ? draws[1] : draws[2];
    return (static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(d.mod)) + d.base) * unit;
}

int32_t RatingBandOf(const RecordRef& person)
{
    // A reference without a person gives band 0, for which both band tables below hold 0: no
    // summer deal offers and no change to the televised chance.
    const cPerson* p = person.GetPerson();
    return p ? p->GetRatingBand() : 0;
}

// The club's position (1..n) in its league table and the table's size; false without a table.
bool LeaguePosition(const cClub& club, int32_t& position, int32_t& rows)
{
    const cCompSystem& system = Game().compSystem;
    rows = system.CountTableRows(club.GetLeagueRef());
    if (rows <= 0) return false;
    // Starts from the last place, so a club that is not found in its table counts as bottom rather
    // than as a failure.
    position = rows;
    for (int32_t row = 1; row <= rows; ++row)
    {
        RecordRef at;
        if (system.GetTableRowClub(club.GetLeagueRef(), row, at) && at == club.GetRef())
        {
            position = row;
            break;
        }
    }
    return true;
}

// The opponent in the club's fixture of the league on the day, unless that fixture is already decided.
bool TodaysLeagueOpponent(const RecordRef& club, const RecordRef& league, const cDateTime& day,
                          RecordRef& opponent)
{
    const cFixtureDay* fixtures = Game().compSystem.GetFixSystem().GetDay(day);
    if (!fixtures) return false;
    for (const auto& f : fixtures->GetFixtures())
    {
        // Fixtures of other competitions are passed over. The first one in this league decides the
        // result, and a played one ends the search with false.
        const cCompStage* stage = f->GetStage();
        if (!f->HasClub(club.index) || !stage || stage->GetCompRef() != league) continue;
        if (f->IsPlayed()) return false;
        opponent = f->GetOpponentRef(club);
        return true;
    }
    return false;
}
} // namespace

// --- The one road of money
// ------------------------------------------------------------------------------------------

void ClubTransaction(const RecordRef& partyA, const RecordRef& partyB, int32_t amount, int32_t category)
{
    // Party B is asked first, so its manager's ledger takes the booking when both parties have
    // one. Without any manager, categories other than 4, 5, 6 and 23 have no effect at all.
    cUserManager* user = ManagerOfClub(partyB);
    if (!user) user = ManagerOfClub(partyA);
    if (!user)
    {
        if (category == kFeeReceived || category == 23) MoveBankBalance(partyA, amount);
        if (category == kFeePaid || category == 6) MoveBankBalance(partyB, -amount);
        return;
    }
    user->Ledger().Book(partyA, partyB, amount, category);
}

int32_t cClubFinance::LineOfCategory(int32_t category)
{
    return category >= 0 && category < kCategoryCount ? kLineOfCategory[category] : -1;
}

void cClubFinance::Book(const RecordRef& partyA, const RecordRef& partyB, int32_t amount, int32_t category)
{
    int32_t line = LineOfCategory(category);
    // A fee between the human club and another: only the human side is a line; the other club's bank balance
    // moves as a computer club's would.
    if (category == kFeeReceived && !(m_Club == partyA))
    {
        MoveBankBalance(partyA, amount);
        line = -1;
    }
    if (category == kFeePaid && !(m_Club == partyB))
    {
        MoveBankBalance(partyB, -amount);
        line = -1;
    }
    if (line >= 0)
    {
        // Month and season must move together: the current balance is built from the first and the
        // season balance from the second.
        m_Lines[kThisMonth][line] += amount;
        m_Lines[kThisSeason][line] += amount;
        m_Flags |= kFlagOutOfDate;
    }
    if (category == kSponsorDeal) m_LastSponsorAmount = amount;
    // Even a category without a line brings the totals up to date.
    RecomputeTotals();
}

// --- Life of the ledger
// ---------------------------------------------------------------------------------------------

void cClubFinance::ZeroFigures()
{
    // Leaves the club, flags, price levels and deals alone, so callers that want those cleared
    // must do it themselves.
    for (auto& period : m_Lines)
        std::fill(std::begin(period), std::end(period), 0);
    m_CurrentBalance = m_LastMonthClosing = m_SeasonBalance = m_LastSeasonClosing = 0;
    std::fill(std::begin(m_Income), std::end(m_Income), 0);
    std::fill(std::begin(m_Expense), std::end(m_Expense), 0);
    m_SeasonOpeningBalance = 0;
}

void cClubFinance::Reset()
{
    ZeroFigures();
    // Bits 16-31 survive a reset. In the constructor this is still well defined, because the
    // member initialiser has already set the word to 0.
    m_Flags &= ~0xFFFFu;
    m_Reserved = 0;
    m_Club = RecordRef();
    for (SummerDeal& deal : m_Deals)
        deal = SummerDeal();
    m_FeaturedPlayer = RecordRef();
    m_LastSponsorAmount = 0;
    std::fill(std::begin(m_PriceLevels), std::end(m_PriceLevels), kDefaultPriceLevel);
}

cClub* cClubFinance::GetClub() const
{
    return m_Club.IsOfKind(kKindClub) ? m_Club.GetClub() : nullptr;
}

int32_t cClubFinance::AttachToClub(const RecordRef& club)
{
    cClub* owner = club.IsOfKind(kKindClub) ? club.GetClub() : nullptr;
    // Leaves before anything is changed, so a bad reference keeps the previous club and its
    // figures.
    if (!owner) return 4;
    m_Club = club;
    ZeroFigures();
    // All three balances start equal to the bank balance. This has to follow ZeroFigures, which
    // would wipe them.
    m_CurrentBalance = m_SeasonBalance = m_SeasonOpeningBalance = owner->GetBankBalance();
    // The two masks overlap and together clear bits 0-15, including the out-of-date mark and the
    // relegation state.
    m_Flags &= ~(0x7FFFu | 0xFF00u);
    std::fill(std::begin(m_PriceLevels), std::end(m_PriceLevels), kDefaultPriceLevel);
    m_FeaturedPlayer = RecordRef();
    m_LastSponsorAmount = 0;
    m_Reserved = 0;
    CreateSponsorContract(club);
    for (SummerDeal& deal : m_Deals)
        deal = SummerDeal();
    // Comes last because it finds the club through m_Club and copies m_CurrentBalance as last
    // month's closing balance.
    EstimateOpeningFigures(cGameDay::From(Game().clock));
    return 0;
}

void cClubFinance::DetachFromClub()
{
    // The order matters: the contract is looked up by m_Club, and the balance must reach the club
    // before m_Club is cleared and ZeroFigures sets it to 0.
    if (m_Club.IsSet() && g_GameCore)
        Game().contracts.RemoveContract(m_Club, RecordRef(m_Club.index, cContract::kKindSponsor));
    if (cClub* club = GetClub()) club->SetBankBalance(m_CurrentBalance);
    m_Club = RecordRef();
    ZeroFigures();
}

void cClubFinance::RecomputeTotals()
{
    // Without the mark nothing is recalculated, so a value given to SetCurrentBalance stands until
    // the next recompute that finds the mark set.
    if (!(m_Flags & kFlagOutOfDate)) return;
    const auto sum = [this](ePeriod period, int32_t from, int32_t to)
    {
        int32_t total = 0;
        for (int32_t line = from; line < to; ++line)
            total += m_Lines[period][line];
        return total;
    };
    m_Income[kThisMonth] = sum(kThisMonth, 0, kIncomeLines);
    m_Income[kThisSeason] = sum(kThisSeason, 0, kIncomeLines);
    m_Expense[kThisMonth] = sum(kThisMonth, kIncomeLines, kLineCount);
    m_Expense[kThisSeason] = sum(kThisSeason, kIncomeLines, kLineCount);
    const cClub* club = GetClub();
    // The bank balance is the month's starting point, not the live figure. With 1000000 in the
    // bank, 200000 income and 50000 expense this month, the current balance is 1150000. Changing
    // the bank balance in mid-month shifts this result by the same amount.
    m_CurrentBalance = (club ? club->GetBankBalance() : 0) + m_Income[kThisMonth] - m_Expense[kThisMonth];
    m_SeasonBalance = m_SeasonOpeningBalance + m_Income[kThisSeason] - m_Expense[kThisSeason];
    m_Flags &= ~kFlagOutOfDate;
}

void cClubFinance::EstimateOpeningFigures(const cGameDay& today)
{
    const cClub* club = GetClub();
    if (!club) return;
    const uint32_t tier = club->GetTier();
    int32_t* lastMonth = m_Lines[kLastMonth];
    int32_t* season = m_Lines[kThisSeason];
    // Each estimate goes into last month and this season alike, so a later recompute counts it in
    // the season's totals.
    const auto put = [&](int32_t line, int32_t value) { lastMonth[line] = season[line] = value; };

    int32_t gate = 0;
    if (const cStadium* stadium = club->GetStadiumRef().GetStadium())
    {
        const int32_t c = stadium->GetCapacity();
        const int32_t month = today.date.GetMonth();
        // The divisor is 5 to 15 in July and August and 1 to 10 otherwise, so it is never 0. A
        // capacity of 20000 gives 13333 to 40000 in those two months and 100000 to 1000000 in the
        // others.
        gate = month == 7 || month == 8 ? c * 10 / static_cast<int32_t>(NextRandom() % 11 + 5)
                                        : c * 50 / static_cast<int32_t>(NextRandom() % 10 + 1);
    }
    put(5, gate);
    put(4, DrawByTier(tier, {{301, 100}, {201, 50}, {51, 50}}, 1000));
    put(6, 0);
    put(10, DrawByTier(tier, {{101, 100}, {50, 50}, {51, 0}}, 100));
    // The totals are set directly, without the out-of-date mark. A new line with a nonzero
    // estimate must be added to this sum, or to the expense sum below, to show up before the next
    // recompute.
    const int32_t income = lastMonth[5] + lastMonth[4] + lastMonth[10];
    m_Income[kLastMonth] = m_Income[kThisSeason] = income;

    // Wages of the squad's contracts; a player without one counts 0.
    int32_t weekly = 0;
    const RecordRefList& squad = club->Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
    {
        PlayerContractInfo contract;
        if (Game().contracts.FindPlayerContract(squad.Get(i), contract)) weekly += static_cast<int32_t>(contract.wage);
    }
    // A month counts as four weeks of wages: 10000 a week becomes 40000.
    put(17, 4 * weekly);
    put(16, DrawByTier(tier, {{101, 100}, {50, 50}, {51, 0}}, 1000));
    put(21, 0);
    put(22, DrawByTier(tier, {{101, 100}, {50, 50}, {51, 0}}, 100));
    const int32_t expense = lastMonth[17] + lastMonth[16] + lastMonth[22];
    m_Expense[kLastMonth] = m_Expense[kThisSeason] = expense;
    // The estimates do not touch the current balance, so the ledger shows the club's real bank
    // balance as last month's close.
    m_LastMonthClosing = m_CurrentBalance;
}

// --- The day, the month and the season
// ---------------------------------------------------------------------------------------------

int32_t cClubFinance::DailyUpdate(const cGameDay& today)
{
    cClub* club = GetClub();
    // The users' stage hands down new days only.
    if (club)
    {
        uint32_t start = 0, end = 0;
        // Times are in minutes: the season must start more than 14 days (20160) and at most 15
        // days (21600) from now. The window is exactly one day wide, so updates a day apart hit it
        // once. Adding to today's time, rather than subtracting from the unsigned start, avoids
        // wrapping below 0.
        if (Game().compDefinitions.GetLeagueSeasonDates(club->GetLeagueRef(), start, end) &&
            today.time + 21600 >= start && today.time + 20160 < start)
        {
            BookSeasonTickets();
            m_Flags |= kFlagOutOfDate;
        }
        if (today.date.GetDay() == 15)
            ClubTransaction(RecordRef(2, 27), m_Club, GetMonthlySquadCharge(), kSquadCharge);
        TryTelevisedMatchFee(today);
    }

    if (today.newMonth && club)
    {
        // Percent chance by the commercial manager's rating band: band 4 gets an offer when the
        // draw is 0 to 24, while bands 0 and 1 never do.
        static constexpr int32_t kChanceByBand[7] = {0, 0, 5, 15, 25, 50, 75};
        const RecordRef commercial = club->Personnel().GetCommercialManagerRef();
        if (commercial.IsSet())
        {
            const int32_t band = RatingBandOf(commercial);
            const int32_t draw = static_cast<int32_t>(NextRandom() % 100);
            if (band >= 2 && band <= 6 && draw < kChanceByBand[band]) OfferSummerDeal(today);
        }
    }

    // A due deal that is not confirmed is left as it is by PaySummerDeal and so comes up again at
    // each later update.
    for (int32_t slot = 0; slot < kSummerDealCount; ++slot)
        if (m_Deals[slot].dueTime != 0 && m_Deals[slot].dueTime < today.time) PaySummerDeal(slot);

    // Must follow the day's bookings and precede the month roll, which copies these totals and
    // writes the season balance to the club.
    RecomputeTotals();

    if (today.newMonth)
    {
        // The season balance becomes the new month's opening bank balance. The month's lines are
        // then emptied, so that the same amounts are not added a second time by the next
        // recompute.
        if (club) club->SetBankBalance(m_SeasonBalance);
        // The copy has to come before the fill, otherwise last month would be all zeros.
        std::copy(std::begin(m_Lines[kThisMonth]), std::end(m_Lines[kThisMonth]), m_Lines[kLastMonth]);
        std::fill(std::begin(m_Lines[kThisMonth]), std::end(m_Lines[kThisMonth]), 0);
        m_Income[kLastMonth] = m_Income[kThisMonth];
        m_Expense[kLastMonth] = m_Expense[kThisMonth];
        m_Income[kThisMonth] = m_Expense[kThisMonth] = 0;
        m_LastMonthClosing = m_CurrentBalance;
    }
    return 0;
}

void cClubFinance::RollSeason(const RecordRef& league)
{
    const cClub* club = GetClub();
    // A new season in some other league leaves the ledger untouched.
    if (!club || !(club->GetLeagueRef() == league)) return;
    std::copy(std::begin(m_Lines[kThisSeason]), std::end(m_Lines[kThisSeason]), m_Lines[kLastSeason]);
    std::fill(std::begin(m_Lines[kThisSeason]), std::end(m_Lines[kThisSeason]), 0);
    m_Income[kLastSeason] = m_Income[kThisSeason];
    m_Expense[kLastSeason] = m_Expense[kThisSeason];
    m_Income[kThisSeason] = m_Expense[kThisSeason] = 0;
    m_Flags &= ~kFlagSeasonMark;
    // Opening the new season on the old season balance keeps m_SeasonBalance valid while the new
    // season's income and expense are both 0.
    m_LastSeasonClosing = m_SeasonOpeningBalance = m_SeasonBalance;
    if (cUserManager* user = Game().users.GetCurrentUser())
        user->SetFlagsA((user->GetFlagsA() & ~(1u << 20 | 1u << 25)) | 1u << 22 | 1u << 26);
}

void cClubFinance::SetRelegationState(uint32_t state)
{
    // Only two bits are kept, so the state ranges from 0 to 3; state 2 is stored as 0x4000.
    m_Flags = (m_Flags & ~kRelegationMask) | (state << kRelegationShift & kRelegationMask);
}

// --- Figures of the day
// ---------------------------------------------------------------------------------------------

int32_t cClubFinance::GetSeasonTicketPrice() const
{
    // Tenths added to the club's base price by level: level 0 is 60% dearer, level 3 neutral,
    // level 6 half price. A base of 200 gives 260 at level 1 and 140 at level 5. A level outside
    // 0-6 leaves the base price.
    static constexpr int32_t kFactor[7] = {6, 3, 1, 0, -1, -3, -5};
    const cClub* club = GetClub();
    if (!club) return 0;
    const int32_t p = club->GetSeasonTicketPrice();
    const int32_t level = m_PriceLevels[0];
    const int32_t f = level >= 0 && level <= 6 ? kFactor[level] : 0;
    return p + p * f / 10;
}

int32_t cClubFinance::GetMonthlySquadCharge() const
{
    const cClub* club = GetClub();
    if (!club || club->GetTier() == 0 || !g_GameCore) return 0;
    const cUserManager* user = Game().users.GetCurrentUser();
    if (!user || !(user->GetClubRef() == m_Club)) return 0;
    // The factor falls from 4 in tier 1 to 1 in tier 4 and stays at 1 below that. A tier 1 squad
    // of 25 gives 4 * 25 * 100 = 10000, and a medical rating of 1.0 takes 30% off, leaving 7000.
    const int32_t factor = std::max(1, 5 - static_cast<int32_t>(club->GetTier()));
    const int32_t a = factor * club->Personnel().GetSquad().GetLength() * 100;
    const float g = user->Centres().GetMedicalRating();
    return a - static_cast<int32_t>(static_cast<float>(a) * (g * 0.3f));
}

int32_t cClubFinance::GetTelevisedMatchChance(const RecordRef& opponent) const
{
    const cClub* other = opponent.IsOfKind(kKindClub) ? opponent.GetClub() : nullptr;
    const cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    if (!other || !user || !(user->GetFlagsA() & 1u << 21)) return 0;
    int32_t position = 0, rows = 0;
    if (!LeaguePosition(*other, position, rows)) return 0;
    const cClub* club = GetClub();
    const RecordRef commercial = club ? club->Personnel().GetCommercialManagerRef() : RecordRef();
    if (!commercial.IsSet()) return 0;
    static constexpr int32_t kByBand[7] = {0, -6, -4, -2, 0, 2, 4};
    const int32_t band = RatingBandOf(commercial);
    // The position is the opponent's, not the ledger club's. Against the third-placed side with a
    // band 5 manager the chance is 20 - 6 + 2 = 16; lower opponents bring it down until the floor
    // of 0 applies.
    const int32_t c = 20 - 2 * position + (band >= 0 && band <= 6 ? kByBand[band] : 0);
    return std::max(c, 0);
}

void cClubFinance::BookSeasonTickets()
{
    const cClub* club = GetClub();
    if (!club) return;
    const int32_t amount = static_cast<int32_t>(club->GetSeasonTicketHolders()) * GetSeasonTicketPrice();
    ClubTransaction(m_Club, RecordRef(3, 16), amount, kSeasonTickets);
    // Level 1 remembers the price level these tickets were sold at. UpdateSeasonTicketHolders
    // later compares it with level 0 to see how the price moved, so it must be copied only after
    // the booking.
    m_PriceLevels[1] = m_PriceLevels[0];
}

void cClubFinance::TryTelevisedMatchFee(const cGameDay& today)
{
    const cClub* club = GetClub();
    if (!club || club->GetTier() != 1 || !club->GetLeagueRef().IsOfKind(kKindLeague)) return;
    LeagueFacts facts;
    if (!Game().compDefinitions.GetLeagueFacts(club->GetLeagueRef().index, facts) || !(facts.firstFlags & 1))
        return;
    RecordRef opponent;
    if (!TodaysLeagueOpponent(m_Club, club->GetLeagueRef(), today.date, opponent)) return;
    const int32_t chance = GetTelevisedMatchChance(opponent);
    // The draw runs from 0 to 99, so a chance of 0 can never pass.
    if (static_cast<int32_t>(NextRandom() % 100) >= chance) return;
    // The fee grows by 10000 a year from a base of 150000 in 2008; 2010 gives 170000.
    const int32_t amount = 150000 + (today.date.GetYear() - 2008) * 10000;
    ClubTransaction(m_Club, RecordRef(), amount, kTelevisedFee);
    InformerPost post;
    post.type = kMsgTelevisedMatchFee;
    post.about = club->Personnel().GetCommercialManagerRef();
    post.args[0] = m_Club;
    post.args[1] = amount;
    Game().informer.Post(post);
}

void cClubFinance::OfferSummerDeal(const cGameDay& today)
{
    const cClub* club = GetClub();
    const int32_t month = today.date.GetMonth();
    if (!club || month == 6 || month == 7) return;
    if (m_Deals[0].dueTime != 0 && m_Deals[1].dueTime != 0) return;
    if (const cUserManager* user = Game().users.GetCurrentUser(); user && !(user->GetFlagsA() & 1u << 23)) return;

    const uint32_t count = NextRandom() % 4 + 1;
    int32_t year = today.date.GetYear();
    // Offers made from August on fall due next summer, those made from January to May in the same
    // year.
    if (month > 5) ++year;
    const int32_t day = static_cast<int32_t>(NextRandom() % 20 + 5);
    const int32_t slot = m_Deals[0].dueTime == 0 ? 0 : 1;
    bool july;
    // A deal in the second slot takes the summer month that the first deal does not use.
    if (slot == 1)
        july = !(m_Deals[0].flags & kDealInJuly);
    else
        july = NextRandom() % 2 != 0;
    const cDateTime due(year, july ? 7 : 6, day, 12, 0);

    static constexpr int32_t kByTier[5] = {10, 100, 75, 50, 20};
    const uint32_t tier = club->GetTier();
    // Tier 1 gives 40 to 50 times 100 times 100, that is 400000 to 500000; tier 4 gives 80000 to
    // 100000. The entry at index 0 is not reached, as tiers outside 1-4 use 10 directly.
    const int32_t amount =
        (static_cast<int32_t>(NextRandom() % 11) + 40) * 100 * (tier >= 1 && tier <= 4 ? kByTier[tier] : 10);

    SummerDeal& deal = m_Deals[slot];
    deal.count = count;
    deal.dueTime = due.GetMinutes();
    deal.amount = amount;
    deal.reserved = 0;
    // Clearing the low four bits also drops a confirmation left from an earlier deal, so the new
    // one pays only after kDealConfirmed is set again.
    deal.flags = (deal.flags & ~0xFu) | (july ? kDealInJuly : 0u);

    // The board's message names the club and the amount; its subject holds the deal's slot, marked 16, for
    // the answer to find the deal again.
    const RecordRef board(m_Club.index, kKindClubBoard);
    if (cMessage* message = Game().informer.PostMessage(kMsgSummerDealOffer, board, amount, m_Club))
        message->subject = RecordRef(static_cast<uint16_t>(slot), kSummerDealMark);
}

void cClubFinance::PaySummerDeal(int32_t slot)
{
    SummerDeal& deal = m_Deals[slot];
    if (!(deal.flags & kDealConfirmed)) return;
    // Paid before the slot is wiped, since the amount is read from it. A dueTime of 0 then marks
    // the slot free for the next offer.
    ClubTransaction(m_Club, RecordRef(), deal.amount, kSummerDealPaid);
    deal.flags &= ~0xFu;
    deal.count = deal.dueTime = deal.reserved = 0;
    deal.amount = 0;
}

void cClubFinance::ClearFeaturedPlayer(const RecordRef& player)
{
    if (m_FeaturedPlayer == player) m_FeaturedPlayer = RecordRef();
}

// --- Season tickets
// --------------------------------------------------------------------------------------------------

int32_t ComputeSeasonTicketHolders(const RecordRef& clubRef, int32_t oldLevel, int32_t newLevel, int32_t h)
{
    const cClub* club = clubRef.IsOfKind(kKindClub) ? clubRef.GetClub() : nullptr;
    int32_t position = 0, rows = 0;
    if (!club || club->GetTier() == 0 || !LeaguePosition(*club, position, rows)) return 0;
    position = std::clamp(position, 1, rows);
    // Place as a percentage of the table, lower being better. In a table of 20, places 1-3 fall in
    // the first band, 4-6 in the second, 7-10 in the third, 11-13 in the fourth, 14-17 in the
    // fifth and 18-20 in the last.
    const int32_t e = position * 100 / rows;
    if (e <= 15)
        h = h <= 5000 ? h * 200 / 100 : h <= 10000 ? h * 150 / 100 : h * 115 / 100;
    else if (e <= 34)
        h = h * 110 / 100;
    else if (e <= 50)
        h = h * 105 / 100;
    else if (e <= 67)
        h = h * 90 / 100;
    else if (e <= 88)
        h = h * 85 / 100;
    else
        h = h * 65 / 100;

    // Positive when the price went up, since a lower level is dearer. One step up loses 0-10% of
    // holders, two lose 11-30%, three or more 31-50%. One step down gains 5-20%, two gain 21-35%,
    // three or more 36-50%. No change, or a gap beyond six, leaves them alone.
    const int32_t d = oldLevel - newLevel;
    const auto r = [](uint32_t n) { return static_cast<int32_t>(NextRandom() % n); };
    if (d == 1)
        h -= h * r(11) / 100;
    else if (d == 2)
        h -= h * (r(20) + 11) / 100;
    else if (d >= 3 && d <= 6)
        h -= h * (r(20) + 31) / 100;
    else if (d == -1)
        h += h * (r(16) + 5) / 100;
    else if (d == -2)
        h += h * (r(15) + 21) / 100;
    else if (d >= -6 && d <= -3)
        h += h * (r(15) + 36) / 100;

    const cStadium* stadium = club->GetStadiumRef().GetStadium();
    // The caps come after the growth, so they bound the final figure: a stadium of 30000 allows at
    // most 24000 holders, and fewer if 80% of the tier crowd is smaller.
    h = std::min(h, stadium ? stadium->GetCapacity() * 80 / 100 : 8000);
    h = std::min(h, static_cast<int32_t>(club->GetTierCrowd() * 80 / 100));
    return h;
}

int32_t UpdateSeasonTicketHolders(const RecordRef& clubRef)
{
    cClub* club = clubRef.IsOfKind(kKindClub) ? clubRef.GetClub() : nullptr;
    if (!club || !club->IsActive()) return 4;
    int32_t position = 0, rows = 0;
    // Without its league's table the club keeps its holders rather than losing them all.
    if (!LeaguePosition(*club, position, rows)) return 4;
    cUserManager* user = ManagerOfClub(clubRef);
    cClubFinance* ledger = user ? &user->Ledger() : nullptr;
    // Level 1 is the old price and level 0 the new one. A club without a ledger passes the same
    // level twice, so only its league position and the caps move its holders.
    const int32_t a = ledger ? ledger->GetPriceLevel(1) : cClubFinance::kDefaultPriceLevel;
    const int32_t b = ledger ? ledger->GetPriceLevel(0) : cClubFinance::kDefaultPriceLevel;
    club->SetSeasonTicketHolders(static_cast<uint32_t>(
        ComputeSeasonTicketHolders(clubRef, a, b, static_cast<int32_t>(club->GetSeasonTicketHolders()))));
    if (ledger)
    {
        if (club->GetLeagueRef().index != 1)
        {
            // The state is read once, so a single call moves it one step at most: 1 becomes 2 now,
            // and 2 becomes 0 at the next call outside league 1.
            const uint32_t state = ledger->GetRelegationState();
            if (state == 1) ledger->SetRelegationState(2);
            if (state == 2) ledger->SetRelegationState(0);
        }
        else if (position > 17)
            ledger->SetRelegationState(1);
    }
    return 0;
}

// --- Save image and checksum
// -----------------------------------------------------------------------------------------

template <class IO> void cClubFinance::Transfer(IO& io)
{
    // Starts behind the four zero bytes. Each (at += 4) - 4 passes the current offset and then
    // moves on, so the order of these statements is the save format: the lines fill bytes 4-371,
    // the deals 448-487 and the flag word 496-499. Inserting a field shifts everything after it
    // and outgrows kImageSize.
    size_t at = 4;
    for (auto& period : m_Lines)
        for (int32_t& line : period)
            io.S32((at += 4) - 4, line);
    for (int32_t* word : {&m_CurrentBalance, &m_LastMonthClosing, &m_SeasonBalance, &m_LastSeasonClosing})
        io.S32((at += 4) - 4, *word);
    for (int32_t& v : m_Income)
        io.S32((at += 4) - 4, v);
    for (int32_t& v : m_Expense)
        io.S32((at += 4) - 4, v);
    io.S32((at += 4) - 4, m_SeasonOpeningBalance);
    for (int32_t& v : m_PriceLevels)
        io.S32((at += 4) - 4, v);
    io.S32((at += 4) - 4, m_Reserved);
    io.Ref((at += 4) - 4, m_Club);
    for (SummerDeal& deal : m_Deals)
    {
        io.U32(at, deal.count);
        io.U32(at + 4, deal.dueTime);
        io.S32(at + 8, deal.amount);
        io.U32(at + 12, deal.reserved);
        io.U32(at + 16, deal.flags);
        at += 20;
    }
    io.Ref(at, m_FeaturedPlayer);
    io.S32(at + 4, m_LastSponsorAmount);
    // Bits 16-31 of the flag word are not saved: they keep what they held.
    uint32_t saved = m_Flags & kSavedFlagBits;
    io.U32(at + 8, saved);
    // Compiled only for loading, so saving never assigns to the flag word.
    if constexpr (IO::kLoading) m_Flags = (m_Flags & ~kSavedFlagBits) | (saved & kSavedFlagBits);
}

void cClubFinance::WriteImage(uint8_t* image) const
{
    cRecordWriter out(image, kImageSize);
    out.U32(0, 0);
    cRecordSave io(out);
    // The shared walk is not const because loading writes through it, hence the cast here.
    const_cast<cClubFinance*>(this)->Transfer(io);
}

void cClubFinance::ReadImage(const uint8_t* image)
{
    cRecordReader in(image, kImageSize);
    cRecordLoad io(in);
    Transfer(io);
}

void cClubFinance::CopyFrom(const cClubFinance& other)
{
    // Taken before the assignment, which overwrites the whole flag word.
    const uint32_t high = m_Flags & ~kSavedFlagBits;
    *this = other;
    m_Flags = high | (other.m_Flags & kSavedFlagBits);
}

uint32_t cClubFinance::GetChecksum() const
{
    uint32_t sum = 0;
    const auto add = [&sum](int64_t v) { sum += static_cast<uint32_t>(v); };
    // Packs a reference into one number, with the kind above the low 24 bits, so that a change of
    // kind alone alters the sum.
    const auto ref = [&](const RecordRef& r) { add(r.index + (static_cast<uint32_t>(r.kind) << 24)); };
    for (const auto& period : m_Lines)
        for (int32_t line : period)
            add(line);
    for (int32_t v : {m_CurrentBalance, m_LastMonthClosing, m_SeasonBalance, m_LastSeasonClosing,
                      m_SeasonOpeningBalance, m_LastSponsorAmount})
        add(v);
    for (int32_t p = 0; p < kPeriodCount; ++p)
        add(static_cast<int64_t>(m_Income[p]) + m_Expense[p]);
    for (int32_t v : m_PriceLevels)
        add(v);
    ref(m_Club);
    ref(m_FeaturedPlayer);
    for (const SummerDeal& deal : m_Deals)
    {
        add(deal.count);
        add(deal.dueTime);
        add(deal.amount);
        add(deal.reserved);
        add(deal.flags & 1);
        add(deal.flags >> 1 & 1);
        add(deal.flags >> 2 & 3);
    }
    // The saved flag bits are added as separate small fields, not as one word: relegation state 2
    // adds 2 rather than 0x4000. Bits 16-31 are left out, matching what is saved.
    add(m_Flags & 0x3F);
    add(m_Flags >> 6 & 0x3F);
    add(m_Flags >> 12 & 1);
    add(m_Flags >> 13 & 3);
    add(m_Flags >> 15 & 1);
    return sum;
}
