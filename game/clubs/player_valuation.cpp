/*
 * Prices players and works out how willing they are to move. A price starts at Quality, is
 * multiplied by one table factor after another in RawMarketValue and is rounded in MarketValue;
 * ValuePlayer and AskingPrice build on that, and ComputerAskingPrice picks a point between the
 * two. The join chance runs apart from prices: GetJoinStanding sums up the buyer, and the
 * GetJoinChance overloads turn the gap between that standing and the player or his club into a
 * percentage. AskingPrice draws its margin from a local state, while ComputerAskingPrice and
 * RollJoinChance can advance the game's shared generator.
 */
#include "game/clubs/player_valuation.h"

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contract_offer.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_table.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"

bool g_PlayersAlwaysAcceptOffers = false;

namespace
{
// The last entry of kQualityFactors, index 35, belongs to 100, so a higher cap needs a longer
// table.
constexpr int32_t kMaxQuality = 100;

// Quality 65..100; below 65 the factor is 0.015.
constexpr float kQualityFactors[] = {0.016f, 0.02f,  0.025f, 0.03f,  0.035f, 0.036f, 0.037f, 0.038f, 0.039f,
                                     0.04f,  0.045f, 0.05f,  0.055f, 0.06f,  0.065f, 0.07f,  0.08f,  0.09f,
                                     0.1f,   0.12f,  0.14f,  0.16f,  0.18f,  0.2f,   0.225f, 0.25f,  0.26f,
                                     0.27f,  0.28f,  0.29f,  0.3f,   0.32f,  0.34f,  0.36f,  0.38f,  0.4f};
// Ages 28..37.
constexpr float kAgeFactors[] = {1.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.1f, 0.05f, 0.05f, 0.05f};
// Form / 5, 0..20.
constexpr float kFormFactors[] = {0.65f, 0.65f, 0.65f, 0.7f,  0.7f, 0.75f, 0.75f, 0.8f, 0.8f, 0.85f, 0.85f,
                                  0.9f,  0.9f,  0.95f, 0.95f, 1.0f, 1.0f,  1.0f,  1.0f, 1.0f, 1.0f};

struct RatingBand
{
    // Inclusive: a rating of 700 still takes 0.9, while 701 takes 1.0.
    int32_t upTo;
    float factor;
};
// Average match rating in hundredths; above the last band 1.75.
constexpr RatingBand kRatingBands[] = {{500, 0.35f}, {525, 0.4f},  {550, 0.45f}, {575, 0.5f},  {600, 0.55f},
                                       {625, 0.6f},  {650, 0.7f},  {675, 0.8f},  {700, 0.9f},  {725, 1.0f},
                                       {750, 1.1f},  {775, 1.2f},  {800, 1.3f},  {825, 1.4f},  {850, 1.45f},
                                       {875, 1.5f},  {900, 1.55f}, {925, 1.6f},  {950, 1.65f}, {975, 1.7f}};
// With fewer matches than this the average rating is left out of the value.
constexpr int32_t kRatedMatches = 10;

constexpr uint32_t kStatusListedByClub = 0x0010;
constexpr uint32_t kStatusNoPremium = 0x0010 | 0x0040;
// The season state that costs a buyer 3 points of standing and lets AskingPrice cut the fee of a
// flagged player.
constexpr uint32_t kSeasonMovedLeague = 2;
constexpr int32_t kMinimumValue = 1000;

// Index 0 counts as no club even when the kind says club.
bool IsClubRef(const RecordRef& ref)
{
    return ref.kind == kKindClub && ref.index != 0;
}

const cClub* ClubOfRef(const RecordRef& ref)
{
    return IsClubRef(ref) ? Game().clubs.Get(ref.index) : nullptr;
}

// The quality the value and the join chance read: current ability weighed with his potential while he is
// still short of his peak age. Capped where the factor table ends.
int32_t Quality(const cPlayer& player)
{
    const int32_t a = player.CalcAbility();
    const int32_t p = player.GetAge() < player.GetPeakAge() ? player.GetPeakAbility() : a;
    // Three parts ability to two parts potential: ability 70 and peak 80 give (210 + 160) / 5 =
    // 74. From the peak age on, p equals a and the result is the ability itself.
    const int32_t q = (3 * a + 2 * p) / 5;
    return q > kMaxQuality ? kMaxQuality : q;
}

float QualityFactor(int32_t q)
{
    return q < 65 ? 0.015f : kQualityFactors[q - 65];
}

float PositionFactor(int32_t category)
{
    switch (category)
    {
    case kPositionCategoryDEF:
        return 0.8f;
    case kPositionCategoryMID:
        return 0.95f;
    case kPositionCategoryATT:
        return 1.2f;
    case kPositionCategoryGK:
        return 0.75f;
    default:
        return 1.0f;
    }
}

float AgeFactor(int32_t age, bool goalkeeper)
{
    // Goalkeepers decline two years later: at 32 one reads the entry for 30, 0.8, where an
    // outfield player of 32 reads 0.4. The clamps then keep the index in 0..9.
    if (goalkeeper) age -= 2;
    if (age < 28) age = 28;
    if (age > 37) age = 37;
    return kAgeFactors[age - 28];
}

float RatingFactor(int32_t rating)
{
    // The first band that fits wins, so the table must stay in rising order.
    for (const RatingBand& band : kRatingBands)
        if (rating <= band.upTo) return band.factor;
    return 1.75f;
}

float TierFactor(uint32_t tier)
{
    switch (tier)
    {
    case 2:
        return 0.8f;
    case 3:
        return 0.6f;
    case 4:
        return 0.4f;
    default:
        return 1.0f;
    }
}

int32_t MatchCount(const cPlayer& player)
{
    // The count is the sum of two packed fields, seven bits from bit 12 and five from bit 19, so
    // it tops out at 127 + 31 = 158.
    const uint32_t counters = player.Fields().counters;
    return static_cast<int32_t>(((counters >> 12) & 0x7F) + ((counters >> 19) & 0x1F));
}

// The value before its rounding: quality, position, age, form, ratings and the club's tier.
float RawMarketValue(const cPlayer& player)
{
    const int32_t q = Quality(player);
    // At the cap of 100 this is 100,000,000, which fits in 32 bits. Quality 80 gives 40,960,000 x
    // 0.07 = 2,867,200 before the other factors.
    const uint32_t q4 = static_cast<uint32_t>(q) * q * q * q;
    float v = static_cast<float>(q4) * QualityFactor(q);
    const int32_t category = GetPositionCategory(player.GetPosition());
    v *= PositionFactor(category);
    v *= AgeFactor(player.GetAge(), category == kPositionCategoryGK);
    int32_t form = player.GetRecentFormPercent();
    // Keeps the table index in 0..20; a form of 74 reads entry 14, 0.95.
    if (form < 0) form = 0;
    if (form > 100) form = 100;
    v *= kFormFactors[form / 5];
    if (MatchCount(player) >= kRatedMatches) v *= RatingFactor(player.GetAverageRating());
    // A player without a club skips this factor, which values him like one in tier 1.
    if (const cClub* club = ClubOfRef(player.GetClubRef())) v *= TierFactor(club->GetTier());
    return v;
}

// Steps 3 to 8 of the value: rounded to a fee step, at least 1,000.
uint32_t MarketValue(const cPlayer& player)
{
    const uint32_t value =
        RoundMoney(static_cast<uint32_t>(RawMarketValue(player)), cContractOffer::kFeeTable);
    // The floor comes after the rounding, so even a value that rounds to 0 ends at 1,000.
    return value < kMinimumValue ? kMinimumValue : value;
}

bool HasAskingPrice(const cPlayer& player)
{
    // -1 marks no asking price, so a price of 0 counts as set.
    return player.Fields().valuation != -1;
}

// The premium shrinks as the value grows. Attitude 1 from 20,000,000 up, and attitudes 2 and 3 at
// any value, fall through to no premium.
float AttitudePremium(int32_t attitude, float value)
{
    if (attitude == 0)
    {
        if (value < 2500000.0f) return 1.45f;
        if (value < 5000000.0f) return 1.35f;
        if (value < 10000000.0f) return 1.25f;
        if (value < 20000000.0f) return 1.15f;
        return 1.05f;
    }
    if (attitude == 1)
    {
        if (value < 2500000.0f) return 1.35f;
        if (value < 5000000.0f) return 1.25f;
        if (value < 10000000.0f) return 1.15f;
        if (value < 20000000.0f) return 1.05f;
    }
    return 1.0f;
}

// The result is the share of the price that remains, not the share taken off: ability 85 leaves a
// quarter.
float StarDiscount(int32_t ability)
{
    if (ability >= 91) return 0.2f;
    if (ability >= 81) return 0.25f;
    if (ability >= 71) return 0.3f;
    if (ability >= 61) return 0.35f;
    if (ability >= 51) return 0.4f;
    return 0.45f;
}

// The kind sits above the low 24 bits, so a club and a player with the same index add different
// numbers to the margin's seed.
uint32_t RefWord(const RecordRef& ref)
{
    return ref.index + (static_cast<uint32_t>(ref.kind) << 24);
}

// Two bits give 0..3; the premium and the join chance both treat 2 and 3 alike.
int32_t TransferAttitude(const cPlayer& player)
{
    return static_cast<int32_t>((player.Fields().seedWord >> 27) & 3);
}

// The join chance's table: 100 up to the column's start gap, then a step down per point of gap.
struct JoinColumn
{
    // The largest gap that still gives 100. Past it each point costs step: start 5 and step 10
    // give 60 at a gap of 9.
    int32_t start;
    int32_t step;
};
constexpr JoinColumn kJoinColumnsWeaker[] = {{-1, 20}, {-1, 10}, {5, 10}, {16, 10},
                                             {-5, 20}, {0, 20},  {10, 10}};
constexpr JoinColumn kJoinColumnsStronger[] = {{-1, 20}, {-1, 10}, {5, 10}, {9, 10},
                                               {-5, 20}, {0, 20},  {5, 10}};
constexpr int32_t kStrongAbility = 70;
// The strong player's table differs in the quality columns 3 and 6 only: the others never ask his ability.
constexpr bool ColumnsReadAlike(int32_t column)
{
    return kJoinColumnsWeaker[column].start == kJoinColumnsStronger[column].start &&
           kJoinColumnsWeaker[column].step == kJoinColumnsStronger[column].step;
}
static_assert(ColumnsReadAlike(0) && ColumnsReadAlike(1) && ColumnsReadAlike(2) && ColumnsReadAlike(4) &&
              ColumnsReadAlike(5));

int32_t ClampInt(int32_t v, int32_t low, int32_t high)
{
    return v < low ? low : (v > high ? high : v);
}

// The buyer's standing in its league table while the season runs: +2 near the top, -2 near the bottom.
int32_t LeaguePositionAdjustment(const cClub& club, uint32_t now)
{
    const RecordRef league = club.GetLeagueRef();
    if (!league.IsOfKind(kKindLeague)) return 0;
    const cPnPComp* comp = Game().compDefinitions.Find(league);
    const cCompStage* stage = Game().compSystem.GetStageOfComp(league.index);
    // Before the season starts the league place counts for nothing.
    if (!comp || !stage || now < comp->GetSeasonStart()) return 0;
    const int32_t n = static_cast<int32_t>(stage->GetTeamAmount());
    const int32_t f = stage->GetDisplayTable().FindClubPosition(club.GetRef());
    // A club missing from its league's table (position -1) would count as one of the top three.
    if (f <= 0) return 0;
    if (f <= 3) return 2;
    if (f <= 6) return 1;
    // The top places are tested first and so win in a very small league. With 20 teams, places 18
    // to 20 give -2, and 16 and 17 give -1.
    if (f > n - 3) return -2;
    if (f > n - 5) return -1;
    return 0;
}

int32_t ManagerAdjustment(const cClub& club)
{
    const cPerson* manager = club.Personnel().GetManagerRef().GetPerson();
    // A club without a manager is treated like one whose manager is rated 50 to 75.
    if (!manager) return 0;
    const int32_t rating = manager->GetRatingPercent();
    if (rating < 25) return -2;
    if (rating < 50) return -1;
    if (rating <= 75) return 0;
    if (rating <= 90) return 1;
    return 2;
}
} // namespace

uint32_t ValuePlayer(const cPlayer* player, const RecordRef& /*club*/, bool allowNoClub, bool useAskingPrice)
{
    if (!player) return 0;
    // Tested before the club, so a set price answers even for a player who has none.
    if (useAskingPrice && HasAskingPrice(*player)) return static_cast<uint32_t>(player->Fields().valuation);
    if (!allowNoClub && !IsClubRef(player->GetClubRef())) return 0;
    return MarketValue(*player);
}

uint32_t AskingPrice(const cPlayer* player, const RecordRef& buyingClub, bool useAskingPrice)
{
    if (!player) return 0;
    const RecordRef present = player->GetClubRef();
    if (!IsClubRef(present)) return 0;
    if (useAskingPrice && HasAskingPrice(*player)) return static_cast<uint32_t>(player->Fields().valuation);

    float value = static_cast<float>(MarketValue(*player));
    // A player his club has listed carries no premium; every player carries the margin, which the same club
    // asks for the same player all game long.
    if ((player->GetSquadStatus() & kStatusNoPremium) == 0)
        value *= AttitudePremium(TransferAttitude(*player), value);
    // The seed depends on the buyer, the player and the game alone, so asking again gives the same
    // margin. The sum is kept to 31 bits, and 0 is replaced by 1.
    uint32_t state =
        (RefWord(buyingClub) + RefWord(player->GetRef()) + static_cast<uint32_t>(Game().GetGameSeed())) &
        0x7FFFFFFFu;
    if (state == 0) state = 1;
    const uint32_t r = GameRandom::Next(state) % 26;
    // Adds 0 to 25 percent.
    value *= 1.0f + static_cast<float>(r) / 100.0f;
    const int32_t months = player->GetContractMonthsLeft();
    if (months <= 0) return 0;
    // Below ten months the price falls in proportion: with 4 months left, 40% is asked. Ten or
    // more leave it whole.
    if (months < 10) value = value * static_cast<float>(months) / 10.0f;
    if (player->IsFreeAgent()) return 0;
    // Both conditions must hold, the flag on the player and the season state of his present club;
    // then 20 to 45% of the price remains, by his ability.
    if (player->GetPlayerFlags() & cPlayer::kFlagAboveClub)
        if (const cClub* club = ClubOfRef(present);
            club && club->GetSeasonLeagueState() == kSeasonMovedLeague)
            value *= StarDiscount(player->CalcAbility());
    const uint32_t whole = static_cast<uint32_t>(value);
    return whole == 0 ? 0 : RoundMoney(whole, cContractOffer::kFeeTable);
}

uint32_t ComputerAskingPrice(const cPlayer* player, const RecordRef& buyingClub)
{
    if (!player) return 0;
    // For a player with a club and a set price, c and a are the same figure, so the draw below
    // changes nothing.
    const uint32_t c = HasAskingPrice(*player) ? static_cast<uint32_t>(player->Fields().valuation)
                                               : ValuePlayer(player, buyingClub, false, false);
    const uint32_t a = AskingPrice(player, buyingClub, true);
    // Returns before a draw is spent, and keeps the unsigned a - c below from wrapping.
    if (a < c) return a;
    const uint32_t g = NextRandom() % 11;
    // Eleven steps lead from the value towards the asking price: 1,000,000 against 1,500,000 with
    // g = 4 gives 1,200,000.
    return RoundMoney(c + g * ((a - c) / 10), cContractOffer::kFeeTable);
}

// Depends on the buyer alone, so one result serves for many players. The sum is not clamped here;
// GetJoinChance clamps the gap made from it.
int32_t GetJoinStanding(const cClub& buyer)
{
    cGameCore& game = Game();
    int32_t b = buyer.GetRatingByte();
    if (buyer.IsHumanManaged())
    {
        const cUserManager* user = game.users.GetCurrentUser();
        if (user && (user->GetFlagsA() & (1u << 11))) b += 2;
        b += LeaguePositionAdjustment(buyer, game.clock.GetTime());
    }
    b += ManagerAdjustment(buyer);
    const uint32_t season = buyer.GetSeasonLeagueState();
    if (season == 1) b += 3;
    if (season == kSeasonMovedLeague) b -= 3;
    return b;
}

int32_t GetJoinChance(const cPlayer& player, const cClub& buyer, int32_t standing, int32_t offset)
{
    return GetJoinChance(player, ClubOfRef(player.GetClubRef()), buyer, standing, offset);
}

// The smaller the gap, the likelier the move. The tier difference adjusts the standing, the
// player's status picks a column and which gap it reads, and the column turns that gap into the
// chance.
int32_t GetJoinChance(const cPlayer& player, const cClub* own, const cClub& buyer, int32_t standing, int32_t offset)
{
    if (g_PlayersAlwaysAcceptOffers && buyer.IsHumanManaged()) return 100;
    int32_t b = standing;
    if (own && buyer.GetTier() != 0 && own->GetTier() != 0)
    {
        static constexpr int32_t kTierGap[] = {12, 8, 4, 0, -2, -4, -6};
        // A lower tier number is the higher division: a tier 1 buyer against a tier 3 club gives d
        // = -2 and adds 8, while the reverse takes 4 off.
        const int32_t d =
            ClampInt(static_cast<int32_t>(buyer.GetTier()) - static_cast<int32_t>(own->GetTier()), -3, 3);
        b += kTierGap[d + 3];
    }

    // Without a club the gap to the club's rating reads as -10. Each column reads one of the two gaps, so
    // only that one is worked out.
    const auto clubGap = [&] { return own ? own->GetRatingByte() - b : -10; };
    // Both lambdas capture b by reference and so see the standing with the tier points already in
    // it.
    const auto qualityGap = [&] { return Quality(player) - b; };
    const uint32_t status = player.GetSquadStatus();
    int32_t column = 0;
    int32_t h = 0;
    // The first status that matches decides: a listed player whose contract is ending reads column
    // 5, not 2. The attitude counts only when none matches.
    if (status & cPlayer::kStatusContractEnding)
        column = 5, h = clubGap();
    else if (status & cPlayer::kStatusReleased)
        column = 6, h = qualityGap();
    else if (status & kStatusListedByClub)
        column = 2, h = clubGap();
    else if (status & 0x0044)
        column = 3, h = qualityGap();
    else if (status & 0x0022)
        column = 4, h = clubGap();
    else
        switch (TransferAttitude(player))
        {
        case 0:
            column = 4, h = clubGap();
            break;
        case 1:
            column = 0, h = clubGap();
            break;
        default:
            column = 1, h = qualityGap();
            break;
        }
    // The offset comes off before the clamp, so a positive one can only raise the chance or leave
    // it alone.
    h = ClampInt(h - offset, -10, 30);

    const bool strong = (column == 3 || column == 6) && player.CalcAbility() >= kStrongAbility;
    const JoinColumn& c = (strong ? kJoinColumnsStronger : kJoinColumnsWeaker)[column];
    // In column 3 a gap of 20 gives 100 - 10 x (20 - 16) = 60, but 0 for a player of ability 70 or
    // more, whose start is 9. Gaps below the start would pass 100 and are held there.
    return ClampInt(100 - c.step * (h - c.start), 0, 100);
}

int32_t GetJoinChance(const cPlayer* player, const cClub* buyer, int32_t offset)
{
    if (!player || !buyer) return 0;
    // Answers before the standing is worked out, which the overload's own test would come too late
    // to spare.
    if (g_PlayersAlwaysAcceptOffers && buyer->IsHumanManaged()) return 100;
    return GetJoinChance(*player, *buyer, GetJoinStanding(*buyer), offset);
}

int32_t GetJoinChance(const cPlayer* player, const RecordRef& buyingClub, int32_t offset)
{
    return GetJoinChance(player, ClubOfRef(buyingClub), offset);
}

int32_t RollJoinChance(const cPlayer* player, const cClub* buyingClub)
{
    // The draw is spent even when the player or club is null. The advanced state is stored back so
    // that later draws go on from it.
    uint32_t state = GetRandomSeed();
    const int32_t draw = GameRandom::Between(state, 0, 100);
    SetRandomSeed(state);
    // Strictly below, so a chance of 0 never succeeds.
    return draw < GetJoinChance(player, buyingClub, 0) ? 1 : 0;
}

int32_t RollJoinChance(const cPlayer* player, const RecordRef& buyingClub)
{
    return RollJoinChance(player, ClubOfRef(buyingClub));
}
