#include "game/clubs/match_attendance.h"

#include <algorithm>

namespace
{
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
    int64_t a = 0, r = 0, h = 0, v = 0;
    if (league)
    {
        a = Pct(k, 10);
        r = k - a - s;
        h = in.tierCrowd - s;
        v = Pct(in.opponentTierCrowd, 20);
    }
    else if (friendly)
    {
        a = Pct(k, 20);
        r = k - a;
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
        a = k / 2;
        r = k - a;
        h = in.tierCrowd;
        v = in.opponentTierCrowd;
    }
    r = NotBelowZero(r);
    h = NotBelowZero(h);
    v = NotBelowZero(v);

    const int64_t d = in.discount;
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
        ApplyPosition(in.position, h, v, true);
        ApplyPosition(in.opponentPosition, h, v, false);
        if (cup)
        {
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
        if (league) h += s;
        h += Pct(h, in.featuredIsBest ? 15 : 5);
        if (league) h -= s;
    }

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
