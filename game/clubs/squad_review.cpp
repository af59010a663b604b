#include "game/clubs/squad_review.h"

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/loans.h"
#include "game/clubs/market_candidates.h"
#include "game/clubs/market_common.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/transfer_offer.h"
#include "game/clubs/transfers.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/game_core.h"

namespace
{
constexpr uint32_t kDay = 1440;
constexpr uint32_t kClosedWindowHorizon = 144000;
constexpr uint32_t kOpenWindowHorizon = 288000;
constexpr int32_t kFullSquad = 34;
constexpr int32_t kSmallSquad = 20;
constexpr int32_t kThinSquad = 16;
constexpr int32_t kMinSquadToSell = 21;
constexpr int32_t kMinAvailableAtSeller = 19;
// The clubs' counts stop at kAvailableEnough: every answer about a seller must lie below it.
static_assert(kMinAvailableAtSeller < cClubs::kAvailableEnough);
constexpr int32_t kMaxTarget = 90;
constexpr float kMinCompatibility = 0.95f;
constexpr uint16_t kListed = 0x0010;
constexpr uint16_t kLoanListed = 0x0100;
constexpr uint16_t kContractEnding = 0x0800;
constexpr uint16_t kReleased = 0x0400;
constexpr uint16_t kBlockedStatus = 0x1000 | 0x2000 | 0x4000;
constexpr uint32_t kLongInjury = 20160;
constexpr int32_t kNewsListedCheap = 196;
constexpr int32_t kNewsListed = 193;
constexpr int32_t kNewsListedBigSquad = 199;

enum eWindow : int32_t
{
    kClosed = 1,
    kOpen = 3,
    kMonthLeft = 4,
    kWeekLeft = 5,
    kLastDay = 6,
};

int32_t Attitude(const cPlayer& player)
{
    return static_cast<int32_t>((player.Fields().seedWord >> 27) & 3);
}

int32_t RecentTransferCounter(const cPlayer& player)
{
    return static_cast<int32_t>((player.Fields().seedWord >> 15) & 0xF);
}

bool OnEitherList(const cPlayer& player)
{
    return player.IsTransferListed() || player.IsLoanListed();
}

bool MayMoveAgain(const cPlayer& player)
{
    return RecentTransferCounter(player) == 0 || player.IsFreeAgent() || OnEitherList(player);
}

// The searches ask these of every candidate; nearly all have no offer and no loan entry.
bool HasLoanEntry(const cLoanList& loans, const RecordRef& player)
{
    return loans.MayHaveEntryFor(player) && loans.FindByPlayer(player);
}

bool HasOffer(const cTransferList& list, const RecordRef& player)
{
    return list.MayHaveOfferFor(player) && list.FindByPlayer(player);
}

uint16_t CountryIndex(const RecordRef& country)
{
    return country.index;
}

uint16_t ManagerCountry(const cClub& club)
{
    const cPerson* manager = club.Personnel().GetManagerRef().GetPerson();
    return manager ? CountryIndex(manager->GetCountryRef()) : 0;
}

// The best candidate of one search.
struct Best
{
    RecordRef player;
    float score = 0.0f;

    void Update(const RecordRef& candidate, float candidateScore)
    {
        if (candidateScore > score)
        {
            player = candidate;
            score = candidateScore;
        }
    }
};

// A club's available players, once per pass of the clubs' day (a squad does not change while the clubs
// take it): the transfer search asks it of every candidate's club.
int32_t AvailableAt(const cClub& club)
{
    return Game().clubs.CountAvailablePlayers(club);
}

// A club counted this pass with too few available players to sell one.
bool IsKnownThin(uint16_t clubIndex)
{
    const int32_t counted = Game().clubs.CountedAvailablePlayers(clubIndex);
    return counted >= 0 && counted <= kMinAvailableAtSeller;
}

// Hands every player a search may consider to the visit, in table order, so the searches draw as a walk of
// the whole table would: the daily pass's candidates of the position and ability band (without those at a
// seller known to be too thin, when the search turns them away) or outside a pass every player.
template <class Visit>
void ForEachCandidate(int32_t position, int32_t lo, int32_t hi, bool skipThinSellers, Visit visit)
{
    cGameCore& game = Game();
    if (const cMarketCandidates* candidates = game.clubs.MarketCandidates())
    {
        const auto visitIndex = [&](uint16_t index) {
            if (cPlayer* p = game.players.GetPlayer(index)) visit(*p);
        };
        if (skipThinSellers)
            candidates->VisitExcept(position, kMinCompatibility, lo, hi,
                                    [](uint16_t club) { return club != 0 && IsKnownThin(club); }, visitIndex);
        else
            candidates->VisitExcept(position, kMinCompatibility, lo, hi, [](uint16_t) { return false; },
                                    visitIndex);
        return;
    }
    for (cPlayer& p : game.players)
        visit(p);
}

bool IsSinglePlace(const cClub::SquadAnalysis::Group& g)
{
    return g.places == 1;
}

// The weakest starter: the places-th best of a group of at most four places that lists that many.
const cPlayer* WeakestStarter(const cClub::SquadAnalysis::Group& g)
{
    if (g.places == 0 || g.places > 4 || g.count < g.places) return nullptr;
    return g.entries[g.places - 1].player.GetPlayer();
}
} // namespace

void AiReviewSquad(cClub& club, uint32_t now)
{
    if (club.IsHumanManaged() || g_BackgroundTransfers) return;
    const int32_t w = club.GetTransferWindowStatus(0);
    const int32_t index = club.GetRef().index;
    const uint32_t next = club.GetNextSquadReview();
    // A review time more than a day past (none was ever set, or it was missed) counts as far ahead: it is
    // brought forward like one too far off, which spreads the clubs' reviews over the first days.
    const bool stale = next + kDay < now;
    const uint32_t ahead = next > now ? next - now : 0;
    if ((w == kClosed && (stale || ahead > kClosedWindowHorizon)) ||
        ((w == kOpen || w == kMonthLeft || w == kWeekLeft) && (stale || ahead > kOpenWindowHorizon)))
        club.ScheduleSquadReview(index % 5);
    if (club.GetNextSquadReview() > now) return;

    cClub::SquadAnalysis analysis;
    club.AnalyseSquad(analysis, false);
    const int32_t n = static_cast<int32_t>(analysis.squadSize);
    const int32_t f = std::min(club.GetFinancialStatus(), 5);
    int32_t level = 1;
    if (f >= 4)
    {
        if (n < kFullSquad)
            AiFillPositionNeeds(club, analysis, false);
        else
            AiSellSurplus(club, analysis);
        level = f == 5 ? 1 : 2;
    }
    else if (f == 3)
    {
        if (n >= kFullSquad)
            AiSellSurplus(club, analysis);
        else if (NextRandom() % 100 != 0 || n <= kSmallSquad)
            AiFillPositionNeeds(club, analysis, false);
        else
            AiSellSurplus(club, analysis);
        level = 4;
    }
    else
    {
        if (n > kSmallSquad) AiSellSurplus(club, analysis);
        AiFillPositionNeeds(club, analysis, true);
        level = f == 2 ? 2 : 1;
    }

    const int32_t base = n < kThinSquad ? 7 : level;
    int32_t days = level;
    switch (w)
    {
    case kClosed: days = 60 + static_cast<int32_t>(NextRandom() % 60); break;
    case kOpen: days = base * 32; break;
    case kMonthLeft: days = base * 8; break;
    case kWeekLeft: days = base; break;
    default: days = level; break;
    }
    club.ScheduleSquadReview(days);
}

void AiSellSurplus(cClub& club, const cClub::SquadAnalysis& a)
{
    if (static_cast<int32_t>(a.listed) >= static_cast<int32_t>(a.squadSize) / 4 ||
        static_cast<int32_t>(a.squadSize) < kMinSquadToSell)
        return;
    const cClub::SquadAnalysis::Group* crowded = nullptr;
    float ratio = -1.0f;
    for (uint32_t g = 0; g < a.groupCount; ++g)
    {
        const auto& group = a.groups[g];
        const float r = group.places ? static_cast<float>(group.count / group.places) : 0.0f;
        if (r > ratio)
        {
            ratio = r;
            crowded = &group;
        }
    }
    if (!crowded || crowded->count < 2) return;

    const int32_t g = club.GetFinancialStatus();
    const auto randomBelowBest = [&]() -> cPlayer* {
        const uint32_t at = 1 + NextRandom() % (crowded->count - 1);
        return crowded->entries[at].player.GetPlayer();
    };
    // A player of 23 or more whose attitude lets him go is transfer-listed (at a club of status 2 even when he
    // is on a list already); anyone else already listed stays as he is.
    const auto listOrLend = [g](const cPlayer& p) -> uint16_t {
        const bool listed = OnEitherList(p);
        if (p.GetAge() < 23) return listed ? 0 : kLoanListed;
        if (Attitude(p) <= 1) return g == 2 || !listed ? kListed : 0;
        if (listed) return 0;
        return NextRandom() % 5 != 0 ? kListed : kLoanListed;
    };
    cPlayer* chosen = nullptr;
    uint16_t status = 0;
    if (g <= 1)
    {
        chosen = randomBelowBest();
        if (chosen && !OnEitherList(*chosen)) status = kListed;
    }
    else
    {
        chosen = g == 2 ? randomBelowBest() : crowded->entries[crowded->count - 1].player.GetPlayer();
        if (chosen) status = listOrLend(*chosen);
    }
    if (!chosen) return;
    if (status != 0) chosen->SetSquadStatus(status);

    if (NextRandom() % 10 != 0 || (chosen->GetSquadStatus() & kListed) == 0) return;
    int32_t news = g < 2 ? kNewsListedCheap : kNewsListed;
    if (g >= 2 && a.squadSize >= 27 && NextRandom() % 4 == 0) news = kNewsListedBigSquad;
    Game().informer.PostMessage(news, kNewsDesk, chosen->GetRef());
}

void AiFillPositionNeeds(cClub& club, const cClub::SquadAnalysis& a, bool loansOnly)
{
    if (a.groupCount == 0) return;
    struct Kept
    {
        int32_t group = -1;
        int32_t b = 10000;
        int32_t c = 10000;
    };
    Kept kept[3];
    int32_t sum = 0, cap = 0;
    for (uint32_t g = 0; g < a.groupCount; ++g)
    {
        const cPlayer* weakest = WeakestStarter(a.groups[g]);
        if (!weakest) continue;
        const int32_t b = weakest->CalcAbility();
        const bool attackers = GetPositionCategory(a.groups[g].position) == kPositionCategoryATT;
        const int32_t c = attackers ? b * 90 / 100 : b;
        sum += b;
        if (IsSinglePlace(a.groups[g])) cap = std::max(cap, b);
        // The three lowest by C, in order.
        for (int32_t k = 0; k < 3; ++k)
            if (kept[k].group < 0 || c < kept[k].c)
            {
                std::move_backward(kept + k, kept + 2, kept + 3);
                kept[k] = {static_cast<int32_t>(g), b, c};
                break;
            }
    }
    const int32_t average = sum / static_cast<int32_t>(a.groupCount);
    cap = std::min(cap + cap / 5, 100);

    for (uint32_t g = 0; g < a.groupCount; ++g)
        if (a.groups[g].count == 0)
        {
            if (NextRandom() % 5 != 0 && !loansOnly)
                AiFindTransferTarget(club, a.groups[g], average, cap);
            else
                AiFindLoanTarget(club, a.groups[g].position, average - 10, cap);
        }

    const int32_t pick = static_cast<int32_t>(NextRandom() % 3);
    int32_t group = kept[pick].group;
    int32_t b = kept[pick].b;
    if (kept[0].b > average - 5 && kept[1].b > average - 5 && kept[2].b > average - 5)
    {
        group = static_cast<int32_t>(NextRandom() % a.groupCount);
        b = kept[1].b;
    }
    if (group < 0) return;
    const auto& chosen = a.groups[group];
    if (!WeakestStarter(chosen) || chosen.count == 0 || !chosen.entries[0].player.GetPlayer()) return;

    int32_t target;
    if (b > average)
        target = b < 85 ? b + 4 : b + 2;
    else
        target = average < 80 ? average + average / 20 : average;
    target = std::min(target, kMaxTarget);
    if (NextRandom() % 4 != 0 && !loansOnly)
        AiFindTransferTarget(club, chosen, target, cap);
    else
        AiFindLoanTarget(club, chosen.position, target, cap);
}

RecordRef AiFindTransferTarget(cClub& club, const cClub::SquadAnalysis::Group& group, int32_t target, int32_t cap)
{
    cGameCore& game = Game();
    cTransferList& list = game.transfers;
    const RecordRef self = club.GetRef();
    if (list.FindByClub(self)) return {};
    const int32_t lo = std::min(target, cap), hi = std::max(target, cap);
    const uint16_t country = CountryIndex(*club.GetCountryRef());
    const uint16_t managerCountry = ManagerCountry(club);
    const int32_t money = club.GetSpendableBalance();
    const bool movedLeague = club.GetSeasonLeagueState() == 2;
    const int32_t rating = club.GetRating();

    const int32_t standing = GetJoinStanding(club);

    Best best;
    ForEachCandidate(group.position, lo, hi, true, [&](cPlayer& p) {
        // The reference's GetClub, through the table in hand: asked of every candidate.
        const RecordRef atRef = p.cPerson::GetClubRef();
        const cClub* at = atRef.IsOfKind(kKindClub) ? game.clubs.Get(atRef.index) : nullptr;
        // Every test before the draw only reads, except that the seller's count is kept from the first player
        // who reaches it. So once the seller is counted (or there is none to count), any test may go first:
        // a seller counted too thin, then the player's answer, which turns nearly every candidate away.
        const int32_t counted = at ? game.clubs.CountedAvailablePlayers(at->GetRef().index) : 0;
        if (at && counted >= 0 && counted <= kMinAvailableAtSeller) return;
        if (!p.IsActive() || p.IsBackground()) return;
        // The club his answer reads: the one he is on loan to, else the one in hand.
        const auto joinChance = [&] {
            const uint16_t loanClub = p.Fields().loanClub;
            return GetJoinChance(p, loanClub ? game.clubs.Get(loanClub) : at, club, standing, 0);
        };
        if (counted >= 0 && joinChance() == 0) return;
        const RecordRef ref = p.GetRef();
        if (at == &club) return;
        const int32_t ability = p.CalcAbility();
        if (ability < lo || ability > hi) return;
        const float compatibility = GetPositionCompatibility(p.GetPosition(), group.position);
        if (compatibility < kMinCompatibility) return;
        const uint16_t status = p.GetSquadStatus();
        if (status & kBlockedStatus) return;
        if (!MayMoveAgain(p) || club.HasRecentRef(ref) || p.HasAgreedMove()) return;
        // The seller is counted when a player first gets this far (a count the pass then keeps), so the tests
        // above stay before it; the ones below keep nothing and go cheapest and most selective first.
        if (at && AvailableAt(*at) <= kMinAvailableAtSeller) return;
        if (counted < 0 && joinChance() == 0) return;
        if (HasLoanEntry(game.loans, ref)) return;
        bool advanced = false;
        if (list.MayHaveOfferFor(ref))
            for (const cTransferOffer* o = list.FindNextForPlayer(ref, nullptr); o && !advanced;
                 o = list.FindNextForPlayer(ref, o))
                advanced = o->GetState() > 11;
        if (advanced) return;
        if (money < static_cast<int64_t>(AskingPrice(&p, self, true))) return;

        float s = static_cast<float>(ability) * 2.0f * (compatibility == 1.1f ? 1.5f : compatibility);
        const uint16_t nationality = CountryIndex(p.GetCountryRef());
        if (at && at->IsHumanManaged()) s *= 4.0f;
        if (nationality == country) s *= 4.0f;
        if (status & kContractEnding) s *= 25.0f;
        if (managerCountry != 0 && managerCountry == nationality) s *= 1.25f;
        if (p.IsTransferListed()) s *= 15.0f;
        if (p.IsFreeAgent()) s *= 25.0f;
        if ((status & 0x0022) && at && at->GetRating() >= rating) s = 0.0f;
        if (status & 0x000E) s *= 1.2f;
        if (p.Injury().GetTimeRemaining() > static_cast<float>(kLongInjury)) s *= 0.5f;
        const int32_t age = p.GetAge();
        if (age < 24)
            s *= 0.8f;
        else if (age <= 31)
            s *= 1.2f;
        else if (age >= 33)
            s *= 0.8f;
        if (Attitude(p) == 0) s *= 0.5f;
        if (Attitude(p) == 1) s *= 0.75f;
        if (status & kReleased) s *= 3.0f;
        if (at && CountryIndex(*at->GetCountryRef()) != country) s *= 0.4f;
        if (movedLeague && (p.GetPlayerFlags() & cPlayer::kFlagAboveClub)) s *= 1.5f;
        if (nationality != country)
        {
            for (const uint16_t home : {29, 64, 71, 76, 94})
                if (nationality == home)
                {
                    s *= 0.01f;
                    break;
                }
            for (const uint16_t far : {45, 82, 36})
                if (nationality == far) s *= 0.01f;
        }
        if (NextRandom() % 3 == 0) s = 0.0f;
        best.Update(ref, s);
    });

    cPlayer* chosen = best.player.GetPlayer();
    if (!chosen || best.score <= 0.0f || chosen->CalcAbility() < lo) return {};
    cTransferOffer offer(best.player, self);
    if (chosen->GetSquadStatus() & kContractEnding)
    {
        offer.SetTransferFlags(static_cast<uint8_t>(offer.GetTransferFlags() | cTransferOffer::kFlagPreContract));
        offer.SetFlags(static_cast<uint8_t>(offer.GetFlags() | cContractOffer::kFlagFreeAgent));
    }
    const cClub* his = chosen->cPerson::GetClubRef().GetClub();
    offer.SetAskingTerms(0, his && his->IsHumanManaged() ? 1 : 0);
    offer.MakeDefaultOffer(0);
    list.AddOffer(offer);
    club.AddRecentRef(best.player);
    return best.player;
}

RecordRef AiFindLoanTarget(cClub& club, int32_t position, int32_t low, int32_t high)
{
    if (club.IsHumanManaged()) return {};
    cGameCore& game = Game();
    cTransferList& list = game.transfers;
    const RecordRef self = club.GetRef();
    if (low > high) std::swap(low, high);
    const uint16_t league = club.GetLeagueRef().index;
    const bool windowIgnored = league >= 2 && league <= 4;
    if (!windowIgnored && club.GetTransferWindowStatus(0) == kClosed) return {};
    const uint16_t country = CountryIndex(*club.GetCountryRef());
    const uint16_t managerCountry = ManagerCountry(club);

    Best best;
    ForEachCandidate(position, low, high, false, [&](cPlayer& p) {
        // The tests before the player's answer only read, so the cheapest go first.
        if (Attitude(p) < 2) return;
        if (!p.IsActive() || p.IsBackground()) return;
        const RecordRef ref = p.GetRef();
        const cClub* at = p.GetClub();
        if (at == &club || p.cPerson::GetClubRef() == self) return;
        if (!windowIgnored && (!at || at->GetTransferWindowStatus(0) == kClosed)) return;
        const int32_t ability = p.CalcAbility();
        if (ability < low || ability > high) return;
        if (p.GetSquadStatus() & kContractEnding) return;
        if (GetPositionCompatibility(p.GetPosition(), position) < kMinCompatibility) return;
        if (p.HasAgreedMove() || HasLoanEntry(game.loans, ref) || HasOffer(list, ref)) return;
        if (!MayMoveAgain(p)) return;
        cLoanOffer trial(ref, self);
        if (game.loans.PlayerConsidersLoan(trial, true) != 1) return;

        float s = static_cast<float>(ability);
        if (p.IsLoanListed()) s *= 10.0f;
        const uint16_t nationality = CountryIndex(p.GetCountryRef());
        if (nationality == country) s *= 2.0f;
        if (managerCountry != 0 && managerCountry == nationality) s *= 1.5f;
        if (at && at->IsHumanManaged()) s *= 2.0f;
        best.Update(ref, s);
    });

    const cPlayer* chosen = best.player.GetPlayer();
    const cClub* his = chosen ? chosen->cPerson::GetClubRef().GetClub() : nullptr;
    if (!chosen || !his || !his->IsActive() || chosen->CalcAbility() <= low) return {};
    const cLoanOffer request(best.player, self);
    game.loans.AddEntry(request, false);
    return best.player;
}
