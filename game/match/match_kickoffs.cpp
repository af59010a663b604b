// The moments between the play: the walk to the kick-off places and the kick-off, leaving the pitch at the
// whistles, the pause after a goal, the cards and injuries after a foul and the gathering in an extra-time
// break. What happened is counted when the step is tallied; these only move the players and the ball.
#include <cstdint>

#include "game/match/match_phase_kit.h"

using namespace MatchPhase::Kit;

namespace
{
constexpr int32_t kPairOrder[6] = {8, 9, 10, 6, 5, 7};
constexpr float kBesideSpot = 250.0f;
constexpr float kCelebration = 50.0f;
constexpr float kCardPause = 5.0f;

bool IsKickOffState(int32_t state)
{
    return state == 2 || state == 8 || state == 16 || state == 22;
}

// Moved by d toward the team's own goal line.
Vector3f TowardOwnGoal(const cMatchPlayer& player, Vector3f p, float d)
{
    p.z += player.AttacksUp() ? -d : d;
    return p;
}

// The kick-off place by position code, from the formation cell (already turned for the team's end).
Vector3f KickOffPlace(cMatchEngine& e, cMatchPlayer& player)
{
    const PitchCell cell = player.GetFormationCell();
    Vector3f p = FormationPoint(player);
    const auto cellPoint = [&e, &p](int32_t column, int32_t row)
    {
        float x = 0.0f, z = 0.0f;
        if (e.GetPitch().CellCentre(PitchCell{static_cast<int16_t>(column), static_cast<int16_t>(row), 0}, x, z))
            p = {x, 0.0f, z};
    };
    switch (player.GetPositionByte())
    {
    case 6:
    case 15:
        if (cell.column != 5) cellPoint(cell.column < 5 ? 4 : 6, 8);
        break;
    case 9:
    case 10:
    case 11:
        p = TowardOwnGoal(player, p, 1000.0f);
        break;
    case 12:
    case 13:
    case 16:
    case 17:
        cellPoint(cell.column, 8);
        break;
    case 14:
        p = TowardOwnGoal(player, p, 3000.0f);
        break;
    case 18:
        p = TowardOwnGoal(player, p, 2000.0f);
        break;
    default:
        break;
    }
    return p;
}
} // namespace

namespace MatchPhase
{
// The first two active players of the kicking team in the slot order 8, 9, 10, 6, 5, 7; none past those found.
void FindKickOffPair(cMatchTeam& team, cMatchPlayer* pair[2])
{
    pair[0] = pair[1] = nullptr;
    int32_t found = 0;
    for (int32_t slot : kPairOrder)
        if (found < 2 && team.Player(slot).IsPlaying()) pair[found++] = &team.Player(slot);
}

int32_t Idle(cMatchPlayer& player)
{
    return EngineOf(player) ? 0 : -1;
}

int32_t KickOffLineUp(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    const int32_t state = e->LiveStep().periodState;
    const Vector3f centre{kCentreX, 0.0f, kHalfway};
    MatchPlayerStep& step = player.LiveStep();
    const Vector3f start = state == 2 || state == 8 ? Vector3f{0.0f, step.runEnd.y, kHalfway} : step.runEnd;

    Vector3f target = KickOffPlace(*e, player);
    if (player.IsGoalkeeperSlot()) target = TowardOwnGoal(player, target, -1000.0f);
    const Vector3f placed = target;
    Scatter(*e, target, player.IsGoalkeeperSlot() ? 0.2f : 1.0f);
    ClampToOwnHalf(player, target);

    const int32_t kicking = e->restartSide == 1 ? 0 : 1;
    if (e->SideOf(&player) == kicking)
    {
        cMatchPlayer* pair[2];
        FindKickOffPair(e->GetTeam(kicking), pair);
        if (&player == pair[1])
        {
            e->PlaceBall(centre);
            e->SetHolder(&player);
            NameTaker(*e, player);
            target = centre;
        }
        else if (&player == pair[0])
        {
            // Beside the spot; one whose place is already in the centre column stands off his own place.
            target = player.GetFormationCell().column != 5 ? centre : placed;
            target.x -= kBesideSpot;
            ClampToOwnHalf(player, target);
        }
    }
    else
        PushOut(target, centre, kCircle, player.AttacksUp() ? 0.0f : kPitchLength);

    SetRun(player, start, target);
    if (IsKickOffState(state)) e->LiveStep().periodTarget = e->GetClock() + e->LiveStep().phaseDuration;
    return 0;
}

int32_t KickOffPass(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    e->PlaceBall({kCentreX, 0.0f, kHalfway});
    const MateList mates(player, 1);
    if (mates.count == 0) return 1;
    KickToMate(*e, player, player.GetTeam()->Player(mates.slots[0]), mates.distances[0], 0.0f, false);
    return 1;
}

int32_t WalkOff(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    const Vector3f from = player.LiveStep().runEnd;
    SetRun(player, from, {0.0f, from.y, kHalfway});
    e->LiveStep().periodTarget = e->GetClock() + e->LiveStep().phaseDuration;
    return 0;
}

int32_t GoalCelebration(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    e->SetPhaseDuration(kCelebration);
    cBallState& s = Ball(*e);
    s.start = s.target;
    s.decay = kCelebration;
    // The shooter stays for the goal's bookkeeping.
    s.holder = s.receiver = s.link3 = s.fouled = s.link5 = nullptr;
    MatchPlayerStep& step = player.LiveStep();
    step.runStart = step.runEnd;
    step.runTime = kCelebration;
    MarkPlaysBall(player);
    return 1;
}

int32_t Caution(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    e->SetPhaseDuration(kCardPause);
    cBallState& s = Ball(*e);
    s.start = s.target;
    s.decay = kCardPause;
    e->SetHolder(s.holder);
    MarkPlaysBall(player);
    return 0;
}

namespace
{
// The player leaves the pitch at the halfway line and is no longer eligible for anything.
int32_t LeavePitch(cMatchPlayer& player, const cMatchPlayer* leaving)
{
    if (&player != leaving) return 0;
    const MatchPlayerStep& step = player.LiveStep();
    SetRun(player, step.runStart, {0.0f, step.runEnd.y, kHalfway});
    player.SetStatsWord2Flag(cMatchPlayer::kOffPitch, true);
    return 0;
}
} // namespace

int32_t SendingOff(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    return LeavePitch(player, e->GetOffender());
}

int32_t Injury(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    return LeavePitch(player, e->GetFouled());
}

int32_t ShortPause(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    e->SetPhaseDuration(kCardPause);
    return 0;
}

// Each club gathers at its own fixed point, drawn from its club index.
Vector3f GatheringPoint(const cMatchEngine& e, int32_t side)
{
    const float r = GatheringOffset(e, side);
    return side == 0 ? Vector3f{kCentreX - r, 0.0f, kHalfway + r} : Vector3f{kCentreX + r, 0.0f, kHalfway - r};
}

int32_t BreakGathering(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    Vector3f target = GatheringPoint(*e, e->SideOf(&player));
    Scatter(*e, target, 1.0f);
    WalkTo(*e, player, target, true);
    return 0;
}
} // namespace MatchPhase
