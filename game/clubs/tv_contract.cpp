/*
 * Works out and pays the television money of the current user's club. DailyUpdate renews a deal
 * that has run out, or answers kPay on the days when money may be due; OnPeriod tests the clock
 * again for itself and posts the payments. The sums come from the amounts array, mostly scaled by
 * TvCountryFactor, and Renew raises part of that array in place, so the increases compound from
 * one deal to the next.
 */
#include "game/clubs/tv_contract.h"

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"

namespace
{
// A0..A28: merit base and deduction per place for tiers 1, 2, 3 and the others, the yearly payments of the
// tiers, then terms kept for the screens.
constexpr int32_t kDefaultAmounts[cTvContract::kAmountCount] = {
    3900000, 15000, 500000, 1000,  150000, 400,   100000, 350,   6000000, 650000, 300000, 200000, 184523, 0,   50000,
    25000,   25000, 10000,  25000, 10000,  75000, 75000,  18750, 150000,  150000, 18750,  750000, 0,      0};
constexpr uint8_t kDefaultSettings[cTvContract::kSettingCount] = {
    1, 2, 2, 0, 1, 2, 5, 0, 2, 5, 10, 0, 5, 20, 20, 0, 25, 50, 50, 0, 50, 100, 100, 50,
    100, 100, 100, 100, 100, 100, 100, 100};
// The words a renewal raises.
constexpr int32_t kRenewedWords[] = {0, 2, 4, 6, 8, 9, 10, 11};
// The same word as the tier 1 yearly payment, so a renewal raises both together.
constexpr int32_t kParachuteWord = 8;

// The payers of the three payments.
const RecordRef kYearlyPayer(1, kKindLeague);
const RecordRef kParachutePayer(2, kKindLeague);
const RecordRef kMeritPayer(3, kKindLeague);

// Countries whose broadcasters pay the full yearly amount for tiers 1 and 2.
bool IsBroadcastCountry(uint16_t id)
{
    return id == 29 || id == 45 || id == 82 || id == 36 || id == 34 || id == 76;
}

// The kind is tested first because an index has a meaning only within its own kind.
bool IsCountryInPlay(const RecordRef& country)
{
    const cCountry* record = country.IsOfKind(kKindCountry) ? Game().countries.Get(country.index) : nullptr;
    return record && record->IsPlayed();
}

// The club's league country and its place in the league's table (1 = top), or false.
bool LeagueOfClub(const cClub& club, RecordRef& country, int32_t& position)
{
    int32_t code = 0;
    const RecordRef league = club.GetLeagueRef();
    // The country is looked up before the table, so it can be known even when the answer is false;
    // OnPeriod and Renew use it in that case.
    if (!Game().compDefinitions.FindCompetition(league, country, code)) return false;
    StageTable table;
    if (!Game().compSystem.GetRunningStageTable(league.index, table)) return false;
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (table.rows[i].club == club.GetRef())
        {
            position = static_cast<int32_t>(i) + 1;
            return true;
        }
    return false;
}
} // namespace

// Multiplies before dividing to keep whole-number precision, so an amount must stay below about
// 238 million for the 9/10 case to fit 32 bits. The default 6000000 gives 5400000 for country 82.
int32_t TvCountryFactor(const RecordRef& country, int32_t amount)
{
    if (!IsCountryInPlay(country)) return 0;
    switch (country.index)
    {
    case 29:
    case 45: return amount;
    case 82: return amount * 9 / 10;
    case 36: return amount * 8 / 10;
    case 34:
    case 76: return amount * 7 / 10;
    default: return amount * 3 / 10;
    }
}

void cTvContract::Reset()
{
    cContract::Reset();
    active = false;
    std::copy(std::begin(kDefaultAmounts), std::end(kDefaultAmounts), std::begin(amounts));
    std::copy(std::begin(kDefaultSettings), std::end(kDefaultSettings), std::begin(settings));
}

// A tenth of the tier's base less one deduction per place below the top, each scaled by country
// first. At the default terms tier 1 in fifth place of country 45 gets 390000 - 4 * 15000 =
// 330000, and the result reaches zero at place 27.
int32_t cTvContract::GetMeritPayment(int32_t tier, int32_t position, const RecordRef& country) const
{
    const int32_t pair = tier >= 1 && tier <= 3 ? tier - 1 : 3;
    const int32_t base = amounts[2 * pair];
    const int32_t deduction = amounts[2 * pair + 1];
    return TvCountryFactor(country, base / 10) - TvCountryFactor(country, deduction) * (position - 1);
}

int32_t cTvContract::GetYearlyPayment(int32_t tier, const RecordRef& country) const
{
    if (tier == 1) return TvCountryFactor(country, amounts[8]);
    if (tier == 2) return TvCountryFactor(country, amounts[9]);
    return tier == 3 ? amounts[10] : amounts[11];
}

int32_t cTvContract::DailyUpdate(const cGameClock& clock)
{
    if (!active) return kNothing;
    // Tested before the new-day flag, so a renewal can happen on any step; that step pays nothing.
    if (expiry < clock.GetTime())
    {
        Renew(clock);
        return kNothing;
    }
    if (!clock.HasFlags(cGameClock::kNewDay)) return kNothing;
    const cDateTime date = clock.GetDate();
    const bool july20 = date.GetMonth() == 7 && date.GetDay() == 20;
    // The first of July and of August also answer kPay, but OnPeriod leaves the merit payment out
    // in those months.
    return july20 || clock.HasFlags(cGameClock::kNewMonth) ? kPay : kNothing;
}

void cTvContract::OnPeriod(const cGameClock& clock)
{
    cGameCore& game = Game();
    cUserManager* user = game.users.GetCurrentUser();
    cClub* club = game.users.GetCurrentClub();
    if (!user || !club || !clock.HasFlags(cGameClock::kNewDay)) return;
    const int32_t tier = static_cast<int32_t>(club->GetTier());
    RecordRef country;
    int32_t position = 0;
    const bool placed = LeagueOfClub(*club, country, position);
    const cDateTime date = clock.GetDate();
    const int month = date.GetMonth();

    // Needs only the country, not a table place. The 3/10 share of unlisted countries therefore
    // never applies here, only to the merit payment below.
    if (month == 7 && date.GetDay() == 20 && IsBroadcastCountry(country.index) && IsCountryInPlay(country))
    {
        ClubTransaction(club->GetRef(), kYearlyPayer, GetYearlyPayment(tier, country), kYearlyCategory);
        // Half the tier 1 amount whatever the club's tier, and not scaled by country: 3000000 at
        // the default terms.
        if (user->Ledger().GetRelegationState() != 0)
            ClubTransaction(club->GetRef(), kParachutePayer, amounts[kParachuteWord] / 2, kYearlyCategory);
    }
    if (clock.HasFlags(cGameClock::kNewMonth) && month != 7 && month != 8 && placed)
        if (const int32_t merit = GetMeritPayment(tier, position, country); merit != 0)
            ClubTransaction(club->GetRef(), kMeritPayer, merit, kMeritCategory);
}

// The merit deductions are not among the raised words, so merit payments grow by more than the
// drawn percentage.
void cTvContract::Renew(const cGameClock& clock)
{
    start = clock.GetTime();
    const cDateTime today = clock.GetDate();
    const int32_t years = static_cast<int32_t>(NextRandom() % 3 + 2);
    expiry = cDateTime(today.GetYear() + years, today.GetMonth(), today.GetDay()).GetMinutes();
    // A percentage from 105 to 110. The product is taken in 64 bits because an amount above about
    // 19.5 million times 110 would overflow 32; at 107, 3900000 becomes 4173000.
    const int32_t h = static_cast<int32_t>(NextRandom() % 6) + 5 + 100;
    for (const int32_t word : kRenewedWords)
        amounts[word] = static_cast<int32_t>(static_cast<int64_t>(amounts[word]) * h / 100);
    // Only the message depends on this switch; the new terms are already in force.
    if (g_AccountReportsOff != 0) return;
    const cClub* club = Game().users.GetCurrentClub();
    if (!club) return;
    RecordRef country;
    int32_t position = 0;
    LeagueOfClub(*club, country, position);
    Game().informer.PostMessage(kMsgRenewed, RecordRef(club->GetIndex(), kKindClubBoard),
                                GetYearlyPayment(static_cast<int32_t>(club->GetTier()), country), years);
}

// Covers the last amount and the settings only, so a renewal leaves it unchanged. The default
// terms give 1300.
uint32_t cTvContract::GetChecksum() const
{
    uint32_t sum = static_cast<uint32_t>(amounts[kAmountCount - 1]);
    for (const uint8_t setting : settings)
        sum += setting;
    return sum;
}

// The fields of this class start at byte 40: the flag, 29 amounts at 44 to 159 and 32 settings at
// 160 to 191, which fills kRecordSize exactly. Read uses the same offsets, so a change to either
// count must change all three.
void cTvContract::Write(cRecordWriter& out) const
{
    cContract::Write(out);
    out.S32(40, active ? 1 : 0);
    for (int32_t i = 0; i < kAmountCount; ++i)
        out.S32(44 + 4 * static_cast<size_t>(i), amounts[i]);
    for (int32_t i = 0; i < kSettingCount; ++i)
        out.U8(44 + 4 * kAmountCount + static_cast<size_t>(i), settings[i]);
}

void cTvContract::Read(cRecordReader& in)
{
    cContract::Read(in);
    active = in.S32(40) != 0;
    for (int32_t i = 0; i < kAmountCount; ++i)
        amounts[i] = in.S32(44 + 4 * static_cast<size_t>(i));
    for (int32_t i = 0; i < kSettingCount; ++i)
        settings[i] = in.U8(44 + 4 * kAmountCount + static_cast<size_t>(i));
}
