// Free kicks and penalties after a foul or an offside: the four free-kick families and the penalty place both
// teams (walls, markers, the lines by the ball's depth), then share the delay and the run-up, and the free kicks
// are played to a team-mate. The direct free kick's shot and the penalty kick itself are the shots' own.
#include <algorithm>
#include <cstdint>

#include "game/match/match_phase_kit.h"

using namespace MatchPhase::Kit;

namespace
{
constexpr float kRunUp = 500.0f;
constexpr float kAttackLine = 14000.0f; // 3000 before the attacked goal line, in a side's own frame
constexpr float kDirectShotRange = 6666.67f;
constexpr float kWideAdvance = 3666.67f;
constexpr int32_t kWideRedraws = 51;

enum eFamily
{
    kDirect,
    kIndirect,
    kDeep,
    kPenalty,
};

// The result is a key for GetRoleHolder. The wide free kick skips this function and picks role 3
// or 5 itself.
int32_t TakerRole(eFamily family)
{
    switch (family)
    {
    case kDirect:
        return 4;
    case kPenalty:
        return 7;
    default:
        return 6;
    }
}

// A wall of n players stands for a ball at distance d from the goal centre.
int32_t WallSize(float d)
{
    // The limits are strict, so a ball at 4000 gets four men and one at exactly 5333.33 or beyond
    // gets no wall.
    return d < 3666.67f ? 5 : d < 4666.67f ? 4 : d < 5333.33f ? 3 : 0;
}

Vector3f Spread(float z)
{
    const float x = Draw(3666);
    return {NextRandom() % 2 == 0 ? kCentreX - x : kCentreX + x, 0.0f, z};
}

// The line a player of the given side takes, in his own frame (z from his own goal line), with bz the ball's
// z in the same frame. The wall and the penalty's special places are settled by the caller.
float LineZ(eFamily family, bool attacking, const cMatchPlayer& p, float bz)
{
    const bool defender = p.IsDefenderSlot(), midfielder = p.IsMidfieldSlot();
    switch (family)
    {
    // A defending back stays kCircle goalward of the ball but no further out than 3000: with bz at
    // 6000 he takes 3000, while a ball closer than 3000 + kCircle draws him nearer his goal.
    case kDirect:
        if (attacking) return defender ? kHalfway : midfielder ? kHalfway + 2750.0f : kAttackLine;
        return defender ? std::min(bz - kCircle, 3000.0f) : midfielder ? kHalfway - 2750.0f : kHalfway;
    case kIndirect:
    {
        // f2 runs from -3000 to 3000 as the ball goes from the player's own goal line to the
        // other. A ball at 12750 for the attackers gives 1500 and a midfield line of 13000. The
        // defenders see it at 4250, get -1500 and stand at 4000, the same line on the pitch.
        const float f2 = 3000.0f * (bz - kHalfway) / kHalfway;
        // The short circuit means only a midfielder uses up a random number here. About one in
        // three moves 1000 nearer the defended goal, whichever side he plays for.
        const float push = midfielder && NextRandom() % 3 == 0 ? 1000.0f : 0.0f;
        if (attacking) return defender ? kHalfway : midfielder ? 11500.0f + f2 + push : kAttackLine;
        return defender ? 6833.33f - 3000.0f * (kPitchLength - bz) / kHalfway
                        : midfielder ? 5500.0f + f2 - push : kHalfway;
    }
    case kDeep:
    {
        // u and w are the ball's distances from the two goal lines in half pitches, so they add up
        // to 2. With the ball at 4250 the attackers have u = 0.5 and lines at 8000, 10000 and
        // 11666.67; the defenders have w = 0.5 and lines at 5333.33, 7000 and 8333.33 from their
        // own goal.
        const float u = bz / kHalfway, w = (kPitchLength - bz) / kHalfway;
        if (attacking)
            return defender ? kHalfway - kCircle * u + 333.33f
                            : midfielder ? kHalfway + 3000.0f * u : 10166.67f + 3000.0f * u;
        return defender ? 6833.33f - 3000.0f * w : midfielder ? kHalfway - 3000.0f * w : 7500.0f + kCircle * w;
    }
    default:
        return bz;
    }
}

// Set-ups 19, 24, 29 and 39, for every player.
int32_t SetUpFreeKick(cMatchPlayer& player, eFamily family)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    const Vector3f ball = Ball(*e).spot;
    const int32_t attackingSide = e->restartSide == 1 ? 1 : 0;
    const bool attacking = e->SideOf(&player) == attackingSide;
    const OwnFrame frame{player.AttacksUp()};
    const float bz = frame.In(ball.z);
    const Vector3f start = player.LiveStep().runStart;
    // This point stands for anyone the branches below leave alone, such as the defenders of the
    // side facing a penalty.
    Vector3f target = FormationPoint(player);
    bool keepOut = !attacking && family != kPenalty;
    bool scatter = family != kPenalty;

    if (family == kPenalty)
    {
        const int32_t d = player.GetTeam()->GetFormationValue1();
        const int32_t fo = player.GetOpponents() ? player.GetOpponents()->GetFormationValue3() : 0;
        const int32_t slot = player.GetSlot();
        if (player.IsGoalkeeperSlot())
        {
            if (!attacking) target = e->GetPitch().GetOwnGoalCentre(*player.GetTeam());
        }
        else if (attacking)
        {
            // With d = 4 and fo = 2, slots 1 and 2 wait on the halfway line, slot 3 stands at
            // 12750 and the others spread along 14000.
            if (slot <= fo && slot <= d)
                target.z = frame.Out(kHalfway);
            else if (slot == fo + 1 && slot <= d)
                target.z = frame.Out(kHalfway * 1.5f);
            else
                target = Spread(frame.Out(kAttackLine));
        }
        else if (player.IsMidfieldSlot())
            target = Spread(frame.Out(3000.0f));
        else if (player.IsForwardSlot())
            target = Spread(frame.Out(kHalfway));
    }
    else if (family == kDirect && !attacking && !player.IsGoalkeeperSlot() &&
             player.GetSlot() > cMatchTeam::kPitchPlayers - 1 -
                                    WallSize(GroundDistance(e->GetPitch().GetOwnGoalCentre(*player.GetTeam()), ball)))
    {
        // The wall: the last n slots, each on the line from his point of the goal line to the ball.
        const int32_t n = WallSize(GroundDistance(e->GetPitch().GetOwnGoalCentre(*player.GetTeam()), ball));
        // k numbers the wall from 0 to n - 1, so with n = 4 the shares are 0, 0.25, 0.5 and 0.75
        // of the half goal on the ball's side. A size of 0 lets no slot past the test above, which
        // keeps the division by n from meeting zero.
        const int32_t k = player.GetSlot() + n - cMatchTeam::kPitchPlayers;
        const Vector3f centre = e->GetPitch().GetOwnGoalCentre(*player.GetTeam());
        const Vector3f left{kCentreX - kPost, 0.0f, centre.z};
        const float share = static_cast<float>(k) / static_cast<float>(n);
        const Vector3f base = ball.x < kCentreX ? left + (centre - left) * share : centre + (centre - left) * share;
        const float d = GroundDistance(base, ball);
        // Scaling by kCircle / d puts the man kCircle from the ball. With d at zero there is no
        // direction to scale, so he keeps base. Scatter is then turned off, as it would break the
        // line.
        target = d > 0.0f ? ball + (base - ball) * (kCircle / d) : base;
        scatter = false;
    }
    else if (!player.IsGoalkeeperSlot())
    {
        target.z = frame.Out(LineZ(family, attacking, player, bz));
        if (family == kDeep)
        {
            // First a fixed share of the way to the ball's x, then a shift toward the ball's
            // touchline. The shift is zero for a ball on that touchline, half of kCircle midway,
            // and nears kCircle at the middle.
            target.x += (ball.x - target.x) * (3666.67f / kPitchWidth);
            target.x += ball.x < kCentreX ? -kCircle * (ball.x / kCentreX)
                                          : kCircle * ((kPitchWidth - ball.x) / kCentreX);
        }
    }
    if (scatter) Scatter(*e, target, family == kDirect ? 1.0f : 0.5f);
    // This comes after the scatter, since a random shift could otherwise bring an opponent back
    // too close to the ball.
    if (keepOut) PushOut(target, ball, kCircle, frame.Out(0.0f));

    float time = RunTime(*e, player, start, target);
    const cMatchTeam& team = e->GetTeam(attackingSide);
    const bool taker = attacking && player.GetSlot() == team.GetRoleHolder(TakerRole(family));
    // The taker goes exactly to the ball, without scatter, so his time has to be worked out again.
    if (taker)
    {
        NameTaker(*e, player);
        target = ball;
        time = RunTime(*e, player, start, target);
    }
    // A goalkeeper's stored run is left as it was and the result is 1, unless he is the taker or
    // faces the penalty.
    if (player.IsGoalkeeperSlot() && !taker && (family != kPenalty || attacking)) return 1;
    MatchPlayerStep& step = player.LiveStep();
    step.runStart = start;
    step.runEnd = target;
    step.runTime = time;
    return 0;
}

// The kick of families 1 (its pass), 2, 3 and 4: a lofted ball to one of up to eight nearest team-mates.
int32_t FreeKickPass(cMatchPlayer& player, float bonus, bool wide)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    MatchPlayerStep& step = player.LiveStep();
    if (!player.IsHolder())
    {
        step.runTime = 0.0f;
        return 1;
    }
    const MateList mates(player, 8);
    // This has to precede the draw, because a modulo by zero is undefined.
    if (mates.count == 0) return 1;
    int32_t i = static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(mates.count));
    cMatchTeam& team = *player.GetTeam();
    if (wide)
    {
        const OwnFrame frame{player.AttacksUp()};
        // Draws again while the chosen mate's run ends short of kHalfway + kWideAdvance in the
        // kicker's frame. The cap ends the loop when no mate is that far up, and the last draw
        // then stands.
        for (int32_t draw = 0;
             draw < kWideRedraws && frame.In(team.Player(mates.slots[i]).LiveStep().runEnd.z) < kHalfway + kWideAdvance;
             ++draw)
            i = static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(mates.count));
    }
    KickToMate(*e, player, team.Player(mates.slots[i]), mates.distances[i], bonus, true);
    return 1;
}
} // namespace

namespace MatchPhase
{
int32_t DirectFreeKickSetUp(cMatchPlayer& player)
{
    return SetUpFreeKick(player, kDirect);
}

int32_t FreeKickSetUp(cMatchPlayer& player)
{
    return SetUpFreeKick(player, kIndirect);
}

int32_t DeepFreeKickSetUp(cMatchPlayer& player)
{
    return SetUpFreeKick(player, kDeep);
}

int32_t PenaltySetUp(cMatchPlayer& player)
{
    return SetUpFreeKick(player, kPenalty);
}

int32_t WideFreeKickSetUp(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    cBallState& s = Ball(*e);
    const bool left = s.target.x < kCentreX;
    const bool low = s.target.z < kHalfway;
    const float bz = s.spot.z;
    const cMatchPlayer* fouled = e->GetFouled();
    // The fouled man's side takes the kick; restartSide decides only when nobody is recorded as
    // fouled.
    const int32_t attackingSide = fouled ? e->SideOf(fouled) : (e->restartSide == 1 ? 1 : 0);
    cMatchTeam& team = *player.GetTeam();
    const uint32_t word = team.GetStateWord();
    const auto bits = [word](int32_t shift, int32_t width) { return (word >> shift) & ((1u << width) - 1); };
    const auto boxPoint = [left, low]
    { return Vector3f{kCentreX - (left ? 1666.67f : 3666.67f) + Draw(6666), 0.0f, low ? 3000.0f : 14000.0f}; };
    const Vector3f centreSpot{kCentreX, 0.0f, kHalfway};
    const Vector3f start = player.LiveStep().runStart;
    Vector3f target = player.LiveStep().runEnd;
    cMatchPlayer* marker = nullptr;

    if (e->SideOf(&player) == attackingSide)
    {
        if (player.GetSlot() == team.GetRoleHolder(left ? 3 : 5))
        {
            target = s.target;
            NameTaker(*e, player);
        }
        else if (!player.IsGoalkeeperSlot())
        {
            // Five two-bit fields add up to at most 15. With n = 3, places 0 to 2 of the set-piece
            // order go to the box and later places to the centre spot.
            const uint32_t n = bits(20, 2) + bits(18, 2) + bits(16, 2) + bits(14, 2) + bits(12, 2);
            const uint8_t* order = team.GetPlayerOrder(cMatchTeam::kOrderSetPieces);
            for (int32_t i = 0; i < cMatchTeam::kPitchPlayers && order[i] != cMatchTeam::kNoSlot; ++i)
            {
                if (order[i] != player.GetSlot()) continue;
                if (static_cast<uint32_t>(i) < n)
                {
                    target = boxPoint();
                    if (NextRandom() % 3 == 0) target.z += player.AttacksUp() ? -kCircle : kCircle;
                    // The marker comes from the place in the order, not from the attacker's slot:
                    // place 0 is followed by opposing slot 1.
                    if (i + 1 < cMatchTeam::kPitchPlayers && player.GetOpponents())
                        marker = &player.GetOpponents()->Player(i + 1);
                }
                else
                    target = centreSpot;
                Scatter(*e, target, 0.5f);
                break;
            }
        }
    }
    else if (player.IsGoalkeeperSlot())
    {
        target = e->GetPitch().GetOwnGoalCentre(team);
        target.z += player.AttacksUp() ? 250.0f : -250.0f;
    }
    else
    {
        const uint32_t n = bits(2, 5) + bits(7, 3) + bits(10, 2) + bits(1, 1) + bits(0, 1);
        // These fields lie below bit 12, apart from those read for the attack, and tell how many
        // slots from 1 upward defend the box. The cast turns a negative difference into a huge
        // number, which fails the test.
        if (static_cast<uint32_t>(player.GetSlot() - 1) < n)
            target = boxPoint();
        else
        {
            target = centreSpot;
            Scatter(*e, target, 2.0f);
            ClampToOwnHalf(player, target);
        }
        Scatter(*e, target, 0.5f);
    }
    // Near the goal line everybody stands between 1000 and 2666.67 from it.
    if (low && bz < 3000.0f)
        target.z = 1000.0f + kCircle * (bz / 3000.0f);
    else if (!low && bz > 14000.0f)
        target.z = 16000.0f - kCircle * ((kPitchLength - bz) / 3000.0f);
    ClampToPitch(target);
    SetRun(player, start, target);
    // Done after the clamps so that the marker gets the attacker's final point. It overwrites the
    // run he had, timed from his own start.
    if (marker && marker->IsPlaying())
    {
        MatchPlayerStep& run = marker->LiveStep();
        run.runEnd = target;
        run.runTime = RunTime(*e, *marker, run.runStart, target);
        MarkUpdated(*marker);
    }
    return 0;
}

int32_t RestartWait(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    // Only the holder passes, so the delay is not added again for the other players.
    if (!player.IsHolder()) return 0;
    LeaveBallAtRest(*e);
    NameTaker(*e, player);
    e->AddTime(kRestartDelay + Draw(125));
    return 0;
}

int32_t RestartRunUpStart(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 0;
    e->SetSetPieceTaker(&player);
    const Vector3f ball = Ball(*e).spot;
    Vector3f away = ball - e->GetPitch().GetAttackedGoalCentre(*player.GetTeam());
    away.y = 0.0f;
    const Vector3f fallback{0.0f, 0.0f, player.AttacksUp() ? -kRunUp : kRunUp};
    HolderWalk(*e, player, RunUpStart(ball, away, fallback, player.IsLeftSided()));
    return 0;
}

// Second leg of the run-up: the holder walks to the ball from the point RestartRunUpStart chose.
int32_t RestartRunUp(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 0;
    e->SetSetPieceTaker(&player);
    HolderWalk(*e, player, Ball(*e).spot);
    return 0;
}

int32_t DirectFreeKickTaken(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (player.IsHolder())
    {
        const Vector3f goal = e->GetPitch().GetAttackedGoalCentre(*player.GetTeam());
        // Shooting range exceeds the wall's limit, so from 6000 the holder shoots with no wall
        // set. Non-holders fall through to FreeKickPass, which clears their run time.
        if (GroundDistance(Ball(*e).spot, goal) < kDirectShotRange) return DirectFreeKickShot(player);
    }
    return FreeKickPass(player, 75.0f, false);
}

int32_t FreeKickTaken(cMatchPlayer& player)
{
    return FreeKickPass(player, 0.0f, false);
}

int32_t DeepFreeKickTaken(cMatchPlayer& player)
{
    return FreeKickPass(player, 35.0f, false);
}

int32_t WideFreeKickTaken(cMatchPlayer& player)
{
    return FreeKickPass(player, 0.0f, true);
}
} // namespace MatchPhase
