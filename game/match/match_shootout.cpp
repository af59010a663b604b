// The penalty shoot-out of the real-time match: both teams gather on the halfway line, the kickers walk up in
// turn (the first team first, then strictly alternating) to the goal at z = 0, the scorers walk back, and at
// the end the winners run to their goalkeeper. The kick itself is with the shots.
#include <algorithm>

#include "game/match/match_phase_kit.h"

using namespace MatchPhase::Kit;

namespace
{
constexpr float kGatherLine = 8500.0f;
constexpr float kNearGoal = 4250.0f;
constexpr float kWalkBackLimit = 2833.33f;
constexpr float kRunUp = 500.0f;

// The kicks a side has taken: the state word's three bits as long as they suffice (five each decide it),
// counted on by the engine past them.
int32_t KicksTaken(const cMatchEngine& e, int32_t side)
{
    return e.shootOutKicks[side & 1];
}

// The side whose turn it is: the first team when both have taken as many kicks.
int32_t KickingSide(const cMatchEngine& e)
{
    return KicksTaken(e, 0) == KicksTaken(e, 1) ? 0 : 1;
}

// Each side gathers around its own point on the halfway line, fixed by its club.
Vector3f GatherPoint(const cMatchEngine& e, int32_t side)
{
    const float r = GatheringOffset(e, side);
    return {side == 0 ? 5500.0f - r : 5500.0f + r, 0.0f, kGatherLine};
}

// The kicker of the side in turn: his place in the shoot-out order is the kicks taken modulo the order's
// length + 1, as the order is kept; a place past the listed players falls back to the length itself, so
// that a short order still names a kicker and the shoot-out goes on.
cMatchPlayer* NextKicker(cMatchEngine& e)
{
    const int32_t side = KickingSide(e);
    cMatchTeam& team = e.GetTeam(side);
    const uint8_t* order = team.GetPlayerOrder(cMatchTeam::kOrderShootOut);
    int32_t listed = 0;
    while (listed < cMatchTeam::kPitchPlayers && order[listed] != cMatchTeam::kNoSlot)
        ++listed;
    if (listed == 0) return nullptr;
    const int32_t taken = KicksTaken(e, side);
    int32_t slot = order[taken % (listed + 1)];
    if (slot >= cMatchTeam::kPitchPlayers || !team.Player(slot).IsPlaying()) slot = order[taken % listed];
    return slot < cMatchTeam::kPitchPlayers && team.Player(slot).IsPlaying() ? &team.Player(slot) : nullptr;
}

bool IsKicker(cMatchEngine& e, const cMatchPlayer& player)
{
    return e.GetShooter() == &player;
}
} // namespace

namespace MatchPhase
{
int32_t ShootOutStart(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    cBallState& s = Ball(*e);
    KickBall(*e, s.target, 1.0f, false);
    e->SetHolder(nullptr);
    e->SetShooter(nullptr);
    const int32_t side = e->SideOf(&player) == 1 ? 1 : 0;
    WalkTo(*e, player, Scattered(*e, GatherPoint(*e, side), 0.5f), true);
    return 0;
}

int32_t ShootOutNextKicker(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    const cPitch& pitch = e->GetPitch();
    const Vector3f spot = pitch.GetPenaltySpot(true);
    const int32_t turn = KickingSide(*e);
    const int32_t side = e->SideOf(&player) == 1 ? 1 : 0;
    cBallState& s = Ball(*e);
    s.spot = spot;
    e->GetBall().SetPosition(spot);
    cMatchPlayer* kicker = NextKicker(*e);
    if (kicker && !IsKicker(*e, *kicker))
    {
        e->SetShooter(kicker);
        s.target = s.spot;
        s.decay = 1.0f;
    }
    Vector3f to = player.LiveStep().runEnd;
    if (player.IsGoalkeeperSlot())
        to = side != turn ? Vector3f{pitch.halfWidth, 0.0f, 0.0f} : Vector3f{8500.0f, 0.0f, 1000.0f};
    else if (&player == kicker)
        to = spot;
    else if (player.LiveStep().runStart.z < kNearGoal)
        to = Scattered(*e, GatherPoint(*e, side), 0.5f);
    WalkTo(*e, player, to, false);
    return 0;
}

int32_t ShootOutRunUpStart(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!IsKicker(*e, player)) return 0;
    cMatchTeam& team = *player.GetTeam();
    const int32_t side = e->SideOf(&player) == 1 ? 1 : 0;
    team.CountShootOutKick();
    ++e->shootOutKicks[side];
    LeaveBallAtRest(*e, 1.0f);
    const Vector3f ball = Ball(*e).spot;
    const Vector3f goal{e->GetPitch().halfWidth, 0.0f, 0.0f};
    Vector3f away = player.LiveStep().runStart - goal;
    away.y = 0.0f;
    if (GroundLength(away) <= 0.0f) away = ball - goal;
    SetRun(player, player.LiveStep().runStart, RunUpStart(ball, away, {0.0f, 0.0f, kRunUp}, player.IsLeftSided()));
    return 0;
}

int32_t ShootOutRunUp(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!IsKicker(*e, player)) return 0;
    LeaveBallAtRest(*e, 1.0f);
    SetRun(player, player.LiveStep().runStart, Ball(*e).spot);
    return 0;
}

int32_t ShootOutWalkBack(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    MatchPlayerStep& step = player.LiveStep();
    if (!IsKicker(*e, player))
    {
        step.runTime = 0.0f;
        return 0;
    }
    Vector3f to = step.runEnd;
    Scatter(*e, to, 3.0f);
    if (to.z > kNearGoal) to.z = kWalkBackLimit;
    const float t = TimeToCover(player, step.runStart, to);
    step.runEnd = to;
    step.runTime = t;
    e->SetPhaseDuration(t);
    cBallState& s = Ball(*e);
    s.start = s.target;
    return 0;
}

int32_t ShootOutEnd(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    cBallState& s = Ball(*e);
    s.start = s.target;
    const int32_t side = e->SideOf(&player) == 1 ? 1 : 0;
    MatchPlayerStep& step = player.LiveStep();
    // The engine's tallies are the simulation's own; the players' kick marks follow the presentation.
    if (e->shootOutScored[1 - side] >= e->shootOutScored[side])
    {
        step.runTime = 0.0f;
        return 0;
    }
    // The keeper's point is kept on the pitch; the others run to theirs around him as drawn.
    Vector3f to = step.runEnd;
    if (player.IsGoalkeeperSlot())
        to = Scattered(*e, to, 3.0f);
    else
    {
        to = player.GetTeam()->Player(0).LiveStep().runEnd;
        Scatter(*e, to, 1.0f);
    }
    const float t = TimeToCover(player, step.runStart, to);
    step.runEnd = to;
    step.runTime = t;
    if (e->LiveStep().phaseDuration < t + 150.0f) e->SetPhaseDuration(t + 150.0f);
    return 0;
}
} // namespace MatchPhase
