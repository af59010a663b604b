/*
 * Works out how many home and away fans attend a match, and books the gate money of human-managed
 * clubs. AfterMatch picks the kind of match and calls ComputeMatchAttendance, which gathers the
 * facts about both clubs and hands them to ComputeMatchCrowd. That function touches no game state:
 * it splits the ground into home and away seats, adjusts each side's demand step by step and caps
 * it at the seats. The steps compound in whole numbers, so their order affects the result.
 */
#include "game/clubs/match_attendance.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/stadium.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/inbox/message_types.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

namespace
{
// Multiplies before dividing, in 64 bits, and drops the fraction towards zero. A negative percent
// gives a negative change: 1000 at -25 is -250.
int64_t Pct(int64_t value, int64_t percent)
{
    return value * percent / 100;
}
int64_t NotBelowZero(int64_t v)
{
    return v < 0 ? 0 : v;
}

// League position steps: this club's position moves (H, V) by the first pair, the opponent's by the second.
void ApplyPosition(int32_t p, int64_t& mine, int64_t& theirs, bool ownPosition)
{
    // The position is a percentage of the table, low being good, and the first step whose limit
    // reaches it applies. At 40 the club's own position takes 1000 home and 200 away fans to 750
    // and 170; as the opponent's position it gives 850 and 150. Above 100 nothing changes.
    struct Step
    {
        int32_t upTo;
        int32_t mine, theirs; // percent changes for this club's position; swapped for the opponent's
    };
    static const Step steps[] = {{15, 10, 10},   {34, 0, -5},    {50, -25, -15},
                                 {67, -35, -20}, {88, -45, -25}, {100, -55, -30}};
    for (const Step& s : steps)
        if (p <= s.upTo)
        {
            // The opponent's position affects the clubs the other way round.
            const int32_t h = ownPosition ? s.mine : s.theirs;
            const int32_t v = ownPosition ? s.theirs : s.mine;
            mine += Pct(mine, h);
            theirs += Pct(theirs, v);
            return;
        }
}
} // namespace

MatchCrowd ComputeMatchCrowd(const MatchCrowdInputs& in)
{
    MatchCrowd out;
    if (in.kind < 0 || in.kind > 5) return out;
    const bool league = in.kind == kCrowdLeague;
    const bool friendly = in.kind == kCrowdFriendly;
    const bool cup = in.kind == 1 || in.kind == 2;
    const bool european = in.kind == 3 || in.kind == 4;
    const int64_t k = NotBelowZero(in.capacity);
    const int64_t s = NotBelowZero(in.seasonTickets);
    // Away seats, home seats, home demand and away demand, in that order; demand may exceed the
    // seats until the caps at the end.
    int64_t a = 0, r = 0, h = 0, v = 0;
    if (league)
    {
        // Season ticket holders leave both the home seats and the home demand here. With 30,000
        // seats, 12,000 season tickets and a tier crowd of 20,000, there are 3,000 away seats,
        // 15,000 home seats and a home demand of 8,000.
        a = Pct(k, 10);
        r = k - a - s;
        h = in.tierCrowd - s;
        v = Pct(in.opponentTierCrowd, 20);
    }
    else if (friendly)
    {
        a = Pct(k, 20);
        r = k - a;
        // The remainder picks 25 to 50 percent of the usual crowd: a draw of 30 leaves 4 and gives
        // 29 percent.
        h = Pct(in.tierCrowd, in.draw1 % 26 + 25);
        v = Pct(in.opponentTierCrowd, in.draw2 % 26 + 25);
    }
    else if (in.ownStadium)
    {
        a = Pct(k, 20);
        r = k - a;
        h = in.tierCrowd;
        v = Pct(in.opponentTierCrowd, 20);
    }
    else
    {
        // Away from the club's own stadium the seats are halved and both clubs bring their full
        // tier crowd; an odd seat goes to the home side.
        a = k / 2;
        r = k - a;
        h = in.tierCrowd;
        v = in.opponentTierCrowd;
    }
    // More season tickets than the ground has room for would otherwise leave a negative number of
    // seats.
    r = NotBelowZero(r);
    h = NotBelowZero(h);
    v = NotBelowZero(v);

    const int64_t d = in.discount;
    // Levels below 3 shrink demand and those above raise it, with the discount taken off the home
    // change in percentage points. A level outside 0 to 6 changes nothing, and the discount is
    // then ignored too.
    switch (in.priceLevel)
    {
    case 0:
        h -= Pct(h, d + 30);
        v -= Pct(v, d + 30);
        break;
    case 1:
        h -= Pct(h, d + 15);
        v -= Pct(v, d + 15);
        break;
    case 2:
        // Works in thousandths to hold the half percent of 7.5: a discount of 5 gives 125, a loss
        // of 12.5 percent.
        h -= h * (10 * d + 75) / 1000;
        v -= v * 75 / 1000;
        break;
    case 3:
        h -= Pct(h, d);
        v -= Pct(v, d);
        break;
    case 4:
        h += h * (75 - 10 * d) / 1000;
        v += v * 75 / 1000;
        break;
    case 5:
        h += Pct(h, 15 - d);
        v += Pct(v, 15);
        break;
    case 6:
        h += Pct(h, 30 - d);
        v += Pct(v, 30);
        break;
    default:
        break;
    }

    if (league || cup)
    {
        // The second call works on the result of the first. At position 10 against 95, 1000 fans
        // on each side become 1100 each, then 770 home and 495 away.
        ApplyPosition(in.position, h, v, true);
        ApplyPosition(in.opponentPosition, h, v, false);
        if (cup)
        {
            // Negative when the opponent's tier number is the higher one. Tier 1 at home to tier 2
            // gives -1: 10,000 home fans drop to 9,500 and 2,000 away fans rise to 3,000. Gaps of
            // three or more change nothing.
            const int32_t diff = in.tier - in.opponentTier;
            if (diff == -2)
            {
                h -= Pct(h, 15);
                v *= 2;
            }
            else if (diff == -1)
            {
                h -= Pct(h, 5);
                v += Pct(v, in.tier == 1 ? 50 : 25);
            }
            else if (diff == 1)
            {
                h += Pct(h, in.opponentTier == 1 ? 50 : 25);
                v -= Pct(v, 5);
            }
            else if (diff == 2)
            {
                h *= 2;
                v -= Pct(v, 15);
            }
        }
        if (in.rivals)
        {
            h += Pct(h, 50);
            v += Pct(v, 50);
        }
    }
    else
    {
        if (european)
        {
            if (in.topLeague || in.position <= 15)
            {
                h += Pct(h, 15);
                v += Pct(v, 15);
            }
            if (in.opponentTopLeague || in.opponentPosition <= 15)
            {
                h += Pct(h, 15);
                v += Pct(v, 15);
            }
        }
        // Friendlies come through here as well as European matches. A rating of 80 against 72
        // gives 8, turning 10,000 home and 2,000 away fans into 12,500 and 1,800. Equal ratings
        // fall in the band that adds a tenth to the away side.
        const int32_t e = in.rating - in.opponentRating;
        if (e > 20)
        {
            h *= 2;
            v /= 2;
        }
        else if (e >= 11)
        {
            h += h / 2;
            v -= v / 4;
        }
        else if (e >= 5)
        {
            h += h / 4;
            v -= v / 10;
        }
        else if (e >= 1)
            h += h / 10;
        else if (e >= -4)
            v += v / 10;
        else if (e >= -9)
        {
            h -= h / 10;
            v += v / 4;
        }
        else if (e >= -19)
        {
            h -= h / 4;
            v += v / 2;
        }
        else
        {
            h /= 2;
            v *= 2;
        }
        if (in.rating > 84) v += v / 2;
        if (in.opponentRating > 84) h += h / 2;
    }
    if (cup || european)
    {
        h = static_cast<int64_t>(static_cast<double>(h) * in.stageFactor);
        v = static_cast<int64_t>(static_cast<double>(v) * in.stageFactor);
    }

    if (in.featuredPlayer)
    {
        // The season tickets go back in for the percentage, so it counts the whole home crowd.
        // With 8,000 in demand and 12,000 season tickets, 15 percent adds 3,000 rather than 1,200.
        if (league) h += s;
        h += Pct(h, in.featuredIsBest ? 15 : 5);
        if (league) h -= s;
    }

    // Demand that exactly fills the seats also counts as cut, so a side with no seats is marked
    // cut even when nobody wants to come.
    if (v >= a)
    {
        v = a;
        out.awayCut = true;
    }
    if (h >= r)
    {
        h = r;
        out.homeCut = true;
    }
    out.home = NotBelowZero(h);
    out.away = NotBelowZero(v);
    out.allocation = a;
    out.room = r;
    return out;
}

namespace
{
constexpr int32_t kGateReceiptsCategory = 22;
constexpr uint16_t kTopLeague = 22;

int32_t TicketPrice(uint32_t tier)
{
    static const int32_t prices[] = {25, 20, 15, 10};
    // Any other tier has price 0, which makes the gate amount 0 and books nothing.
    return tier >= 1 && tier <= 4 ? prices[tier - 1] : 0;
}
} // namespace

int32_t cClub::GetLeaguePositionPercent() const
{
    const RecordRef league = GetLeagueRef();
    if (!league.IsOfKind(kKindLeague)) return 100;
    StageTable table;
    if (!Game().compSystem.GetRunningStageTable(league.index, table) || table.rows.empty()) return 100;
    // The row order is taken as the ranking: fourth of 20 gives 20, the top of 20 gives 5. A club
    // not found gets 100, the same as last place.
    for (size_t row = 0; row < table.rows.size(); ++row)
        if (table.rows[row].club == GetRef())
            return static_cast<int32_t>((row + 1) * 100 / table.rows.size());
    return 100;
}

uint32_t cClub::ComputeMatchAttendance(const RecordRef& opponentRef, uint32_t importance, int32_t kind,
                                       float stageFactor, uint32_t venue, bool messages, bool booking)
{
    cClub* opponent = opponentRef.ClubOf();
    if (!opponent || kind < kCrowdLeague || kind > kCrowdFriendly) return 0;
    cUserManager* user = IsHumanManaged() ? GetCurrentUserManager() : nullptr;

    MatchCrowdInputs in;
    in.kind = kind;
    // Venue 0 stands for the club's own stadium.
    in.ownStadium = venue == 0 || venue == GetStadiumRef().index;
    const cStadium* stadium = Game().stadiums.Get(static_cast<int32_t>(venue ? venue : GetStadiumRef().index));
    in.capacity = stadium ? stadium->GetCapacity() : 0;
    in.seasonTickets = GetSeasonTicketHolders();
    in.tierCrowd = GetTierCrowd();
    in.opponentTierCrowd = opponent->GetTierCrowd();
    if (user)
    {
        const cClubFinance& ledger = user->Ledger();
        in.priceLevel = ledger.GetPriceLevel(2);
        const uint32_t flags = ledger.GetFlags();
        // Two six-bit percentages share the flags, each 0 to 63. Flags of 1290 give 20 for
        // importance 1 and 10 for importance 2.
        in.discount = importance == 1 ? static_cast<int32_t>(flags >> 6 & 0x3F)
                      : importance == 2 ? static_cast<int32_t>(flags & 0x3F)
                                        : 0;
        const RecordRef featured = ledger.GetFeaturedPlayer();
        in.featuredPlayer = featured.IsSet();
        in.featuredIsBest = in.featuredPlayer && featured == GetBestPlayer();
    }
    in.position = GetLeaguePositionPercent();
    in.opponentPosition = opponent->GetLeaguePositionPercent();
    in.tier = static_cast<int32_t>(GetTier());
    in.opponentTier = static_cast<int32_t>(opponent->GetTier());
    for (int32_t i = 0; i < kRivalCount; ++i)
        in.rivals = in.rivals || GetRival(i) == opponent->GetRef();
    in.topLeague = GetLeagueRef().index == kTopLeague;
    in.opponentTopLeague = opponent->GetLeagueRef().index == kTopLeague;
    in.rating = GetRating();
    in.opponentRating = opponent->GetRating();
    in.stageFactor = stageFactor;
    // Only friendlies draw here, so other matches leave the random sequence alone at this point.
    if (kind == kCrowdFriendly)
    {
        in.draw1 = NextRandom();
        in.draw2 = NextRandom();
    }
    const MatchCrowd crowd = ComputeMatchCrowd(in);

    const bool friendly = kind == kCrowdFriendly;
    const bool opponentHuman = opponent->IsHumanManaged();
    // Each message needs one human-managed and one computer club, so a match between two
    // human-managed clubs posts neither.
    if (messages && !friendly && crowd.awayCut && !IsHumanManaged() && opponentHuman)
        Game().informer.PostMessage(kMsgAwayFansSoldOut, RecordRef(opponent->GetRef().index, kKindClubBoard),
                                    GetRef(), static_cast<int32_t>(crowd.away));
    if (messages && !friendly && crowd.homeCut && IsHumanManaged() && !opponentHuman)
    {
        // League room leaves out the season ticket holders, so they are added back to report the
        // seats filled.
        const int64_t seated = crowd.room + (kind == kCrowdLeague ? in.seasonTickets : 0);
        Game().informer.PostMessage(kMsgHomeSoldOut, RecordRef(GetRef().index, kKindClubBoard), opponent->GetRef(),
                                    GetRef(), static_cast<int32_t>(seated));
    }

    if (booking && IsHumanManaged())
    {
        // A club that plays its own ground's match as the visitor takes the away fans' money.
        const bool self = opponent == this;
        const uint32_t tier = self ? std::max(GetTier(), opponent->GetTier()) : GetTier();
        // In league matches the home figure excludes season ticket holders, so they pay nothing at
        // the gate. The 64-bit product is capped before it is narrowed for the ledger.
        const int64_t amount = (self ? crowd.away : crowd.home) * TicketPrice(tier);
        if (amount > 0)
            ClubTransaction(self ? opponent->GetRef() : GetRef(), RecordRef(),
                            static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX)), kGateReceiptsCategory);
    }
    return static_cast<uint32_t>(crowd.Total());
}

int32_t cClub::AfterMatch(const cFixture& fixture)
{
    const cPnPComp* definition = fixture.GetPnPComp();
    if (definition && definition->HasLeagueFlag() && !fixture.IsFriendly())
    {
        m_LastOpponent = fixture.GetOpponentRef(m_Ref);
        CheckResultStreaks();
    }
    // A domestic league (the league flag) before a European competition, whatever kind its reference has.
    int32_t kind = kCrowdLeague;
    // The order decides: a friendly stays a friendly whatever its competition, and a match that
    // fits no test counts as a league match.
    if (fixture.IsFriendly())
        kind = kCrowdFriendly;
    else if (definition && definition->HasLeagueFlag())
        kind = kCrowdLeague;
    else if (fixture.IsEuropean())
        kind = kCrowdEuropean;
    else if (definition && definition->GetRef().kind == kKindCup)
        kind = kCrowdCup;
    const cCompStage* stage = fixture.GetStage();
    // The away club is passed as the opponent even when this club is the away club, which is the
    // case the booking treats as its own visitor. The returned attendance is dropped. Computer
    // clubs book nothing, but their friendlies still take two random draws here.
    ComputeMatchAttendance(fixture.GetAwayClubRef(), fixture.GetImportance(), kind,
                           stage ? stage->GetAttendanceFactor() : 1.0f, 0, false, true);
    if (IsHumanManaged())
    {
        const RecordRefList& squad = Personnel().GetSquad();
        for (int32_t i = 0; i < squad.GetLength(); ++i)
            if (cPlayer* player = squad.Get(i).GetPlayer()) player->UpdateSkill20AfterMatch(fixture.GetRef());
    }
    return 0;
}
