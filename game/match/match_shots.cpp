// Kicks at goal in the real-time match: the open-play shot, the penalty and the direct free kick's shot. Each
// picks an aim on the goal, decides whether the ball is on target, lets the goalkeeper contest it and sends
// the ball into the goal, to the keeper's save point, or wide or over.
#include <algorithm>
#include <bit>

#include "game/competitions/fixture.h"
#include "game/match/match_phase_kit.h"

using namespace MatchPhase::Kit;

namespace
{
constexpr float kSaveDepth = 1666.67f;
constexpr float kBeyondLine = 100.0f;
constexpr float kOverFactor = 1.2f;
constexpr int32_t kGoalCap = 8;

// x where the line from a to b reaches depth z; b's x when the line never changes depth.
float XAtDepth(const Vector3f& a, const Vector3f& b, float z)
{
    if (b.z == a.z) return b.x;
    return a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z);
}

// The posts and centre of the goal a player attacks, and which way is beyond its line.
struct Goalmouth
{
    Vector3f left;
    Vector3f right;
    Vector3f centre;
    float beyond = 0.0f;

    Goalmouth(const Vector3f& l, const Vector3f& r, const Vector3f& c) : left(l), right(r), centre(c) {}
    explicit Goalmouth(const cMatchPlayer& player)
    {
        player.GetEngine()->GetPitch().GetAttackedGoalPosts(*player.GetTeam(), left, right);
        centre = (left + right) / 2.0f;
        beyond = left.z > 0.0f ? kBeyondLine : -kBeyondLine;
    }
    float LineZ() const { return left.z; }
    // The save's depth measured from this goal line into the pitch.
    float InFront(float depth) const { return LineZ() > 0.0f ? LineZ() - depth : LineZ() + depth; }
    float ClampBetweenPosts(float x) const { return std::clamp(x, left.x, right.x); }
    // Where the keeper saves a kick from a point toward the aim: the given depth in front of the line, on the
    // kick's line and between the posts.
    Vector3f SavePoint(const Vector3f& from, const Vector3f& aim, float depth) const
    {
        const float z = InFront(depth);
        return {ClampBetweenPosts(XAtDepth(from, aim, z)), 0.0f, z};
    }
    // A random point between the posts at depth z.
    Vector3f BetweenPosts(float z) const
    {
        return {left.x + Draw(static_cast<uint32_t>(right.x - left.x)), 0.0f, z};
    }
};

cMatchPlayer* Keeper(const cMatchPlayer& shooter)
{
    cMatchTeam* other = shooter.GetOpponents();
    return other && other->Player(0).IsPlaying() ? &other->Player(0) : nullptr;
}

int32_t KeeperSkill(const cMatchPlayer* keeper)
{
    return keeper ? keeper->GetMatchSkill(9) : 0;
}

bool IsHeldBack(cMatchEngine& e, const cMatchPlayer& player)
{
    const cFixture* fixture = e.GetFixture();
    return fixture && fixture->GetHeldBackSide() == e.SideOf(&player) + 1;
}

// The keeper's run of the step: to a point, marked so that his own handler leaves it, in the flight's time.
void KeeperRun(cMatchPlayer& keeper, const Vector3f& to, float ticks)
{
    MatchPlayerStep& step = keeper.LiveStep();
    step.runStart = step.runEnd;
    step.runEnd = to;
    step.runTime = ticks;
    MarkUpdated(keeper);
}

// On a goal the keeper dives the right way, the wrong way or not at all.
Vector3f Dive(const cMatchPlayer& keeper, const Vector3f& aim, const Goalmouth& goal)
{
    const Vector3f at = keeper.GetRunEnd();
    switch (Random(3))
    {
    case 1:
        return {aim.x, 0.0f, at.z};
    case 2:
        return {goal.centre.x + (goal.centre.x - aim.x), 0.0f, at.z};
    default:
        return at;
    }
}

float FlightTime(float distance, float speed, float minimum)
{
    return std::max(minimum, speed > 0.0f ? distance / speed : minimum);
}

// The kicker's ball leaves for a point: he is the shooter and nobody holds it any longer.
void Strike(cMatchEngine& e, cMatchPlayer& kicker, const Vector3f& to, float flight, bool lofted)
{
    e.SetHolder(nullptr);
    e.SetShooter(&kicker);
    KickBall(e, to, flight, lofted);
    e.SetPhaseDuration(flight);
}

// The shooter's side of an open-play shot or a penalty once the ball's end is known: the ball flies there
// (over the bar in an arc), the keeper of a kick on target runs to his point in as long and may be the one to
// take the ball, the shooter follows through to his run end moved by a scatter, and the restart side is his.
void FollowThrough(cMatchEngine& e, cMatchPlayer& shooter, const Vector3f& to, float flight, bool lofted,
                   cMatchPlayer* keeper, const Vector3f& keeperTo, bool keeperTakes, float scatter)
{
    Strike(e, shooter, to, flight, lofted);
    if (lofted) e.GetBall().SetArcs(1);
    if (keeper)
    {
        KeeperRun(*keeper, keeperTo, flight);
        if (keeperTakes) e.SetPassTarget(keeper);
    }
    MatchPlayerStep& step = shooter.LiveStep();
    step.runEnd = Scattered(e, step.runEnd, scatter);
    step.runTime = flight;
    MarkPlaysBall(shooter);
    e.restartSide = e.SideOf(&shooter) == 1 ? 1 : 0;
    e.SetShooter(&shooter);
}

// The aim: up to seven eighths of the goal's half-width either side of its centre, 100 beyond its line.
Vector3f AimPoint(const Vector3f& goalCentre, bool highEnd)
{
    const float offset = (666.67f / 8.0f) * Draw(8);
    const float x = CoinEven() ? goalCentre.x - offset : goalCentre.x + offset;
    return {x, 0.0f, highEnd ? goalCentre.z + kBeyondLine : goalCentre.z - kBeyondLine};
}

// The open-play shot's chance of being on target: 40 to 49 percent, a half of it beyond 4000 and a third
// beyond 4666.67.
int32_t OnTargetPercent(float distance)
{
    const int32_t e = Random(31);
    const int32_t base = 40 + (30 * e) / 100;
    const int32_t h = distance > 4666.67f ? 3 : distance > 4000.0f ? 2 : 1;
    return base / h;
}

// Wide of a post by 10 or more, less than spread + 10; a coin chooses the side.
Vector3f Wide(const Vector3f& left, const Vector3f& right, int32_t spread, float beyondZ)
{
    const bool leftSide = CoinEven();
    const float off = static_cast<float>(Random(static_cast<uint32_t>(spread)) + 10);
    return {leftSide ? left.x - off : right.x + off, 0.0f, beyondZ};
}

} // namespace

namespace MatchPhase
{
int32_t Shot(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    e->SetShooter(&player);
    const Goalmouth goal(player);
    const Vector3f aim = AimPoint(goal.centre, goal.beyond > 0.0f);
    MatchPlayerStep& step = player.LiveStep();
    const float d = GroundDistance(step.runEnd, aim);
    // The percentage's draw comes before the on-target draw, in statements of their own: within one
    // expression their order would be the compiler's.
    const int32_t percent = OnTargetPercent(d);
    const bool onTarget = Random(100) < percent;
    cMatchPlayer* keeper = Keeper(player);
    const Vector3f from = Ball(*e).target;
    Vector3f to = aim;
    Vector3f keeperTo;
    bool lofted = false;
    if (onTarget)
    {
        const int32_t m = DuelChance(player.GetMatchSkill(2) - KeeperSkill(keeper) + 100);
        const int32_t goals = IsHeldBack(*e, player) ? kGoalCap : player.GetTeam()->CountGoals();
        const float q = RandomFloat();
        if (q > static_cast<float>(m) / 100.0f || goals >= kGoalCap)
        {
            e->SetPhase(56);
            const float near = from.z < 8500.0f ? from.z : 17000.0f - from.z;
            const float b = std::min(1.0f, near / 8500.0f);
            to = {goal.ClampBetweenPosts(aim.x + b * (aim.x - from.x)), 0.0f, goal.InFront(b * kSaveDepth)};
            keeperTo = to;
        }
        else if (keeper)
            keeperTo = Dive(*keeper, aim, goal);
    }
    else if (CoinEven())
    {
        e->SetPhase(57);
        to = Wide(goal.left, goal.right, static_cast<int32_t>(goal.left.x) / 5, aim.z);
    }
    else
    {
        e->SetPhase(58);
        to = goal.BetweenPosts(aim.z);
        to = {to.x * kOverFactor, 0.0f, to.z * kOverFactor};
        lofted = true;
    }
    const float t = FlightTime(GroundDistance(step.runEnd, to), 2.5f * player.GetKickSpeed(), 5.0f);
    FollowThrough(*e, player, to, t, lofted, onTarget ? keeper : nullptr, keeperTo, e->LiveStep().phase == 56,
                  0.3f);
    // His run is set; he is not steered off it.
    return 0;
}

int32_t PenaltyTaken(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 0;
    const Goalmouth goal(player);
    const Vector3f aim = AimPoint(goal.centre, goal.beyond > 0.0f);
    MatchPlayerStep& step = player.LiveStep();
    const float d = GroundDistance(step.runEnd, aim);
    const int32_t skill = player.GetMatchSkill(2);
    const bool onTarget = Random(100) < 80 + skill * 20 / 100;
    cMatchPlayer* keeper = Keeper(player);
    const Vector3f from = Ball(*e).target;
    Vector3f to = aim;
    Vector3f keeperTo;
    bool lofted = false;
    if (onTarget)
    {
        const int32_t g = std::clamp(skill - KeeperSkill(keeper) + 100, 0, 200);
        const bool scored = Random(100) < g / 4 + 50 && player.GetTeam()->CountGoals() < kGoalCap;
        if (!scored)
        {
            e->SetPhase(56);
            to = goal.SavePoint(from, aim, kSaveDepth * (d / 8500.0f));
            keeperTo = to;
        }
        else if (keeper)
            keeperTo = Dive(*keeper, aim, goal);
    }
    else
    {
        const bool wide = CoinEven();
        e->SetPhase(wide ? 57 : 58);
        if (wide)
            to = Wide(goal.left, goal.right, static_cast<int32_t>(goal.left.x), aim.z);
        else
            to = goal.BetweenPosts(aim.z);
        to = {to.x * kOverFactor, 0.0f, to.z * kOverFactor};
        lofted = !wide;
    }
    const float t = FlightTime(GroundDistance(step.runEnd, to), 2.0f * player.GetKickSpeed(), 5.0f);
    FollowThrough(*e, player, to, t, lofted, onTarget ? keeper : nullptr, keeperTo, true, 1.0f);
    return 0;
}

int32_t DirectFreeKickShot(cMatchPlayer& taker)
{
    cMatchEngine* e = EngineOf(taker);
    if (!e) return -1;
    const Goalmouth goal(taker);
    const Vector3f from = Ball(*e).target;
    const float d = GroundDistance(from, goal.centre);
    const int32_t bonus = d < 3666.67f ? 25 : d < 4666.67f ? 15 : d < 5666.67f ? 5 : 0;
    const int32_t chance = taker.GetMatchSkill(2) / 4 + bonus;
    const int32_t b = Random(100);
    const float aimZ = goal.LineZ() + goal.beyond;
    const float post = 10.0f * static_cast<float>(b);
    cMatchPlayer* keeper = Keeper(taker);
    Vector3f to;
    bool saved = false;
    if (b < chance)
    {
        to = {b % 2 == 0 ? goal.right.x - post : goal.left.x + post, 0.0f, aimZ};
        const int32_t m = DuelChance(taker.GetMatchSkill(2) - KeeperSkill(keeper) + 100);
        const float q = RandomFloat();
        saved = q > static_cast<float>(m) / 200.0f || taker.GetTeam()->CountGoals() >= kGoalCap;
        if (saved)
        {
            to = goal.SavePoint(from, to, kSaveDepth * (d / 8500.0f));
        }
    }
    else
        to = {b % 2 == 1 ? goal.left.x - post : goal.right.x + post, 0.0f, aimZ};
    const float speed = taker.GetKickSpeed() + 75.0f;
    const float t = GroundDistance(from, to) / speed;
    Strike(*e, taker, to, t, false);
    MarkPlaysBall(taker);
    if (saved && keeper)
    {
        KeeperRun(*keeper, to, t);
        e->SetPassTarget(keeper);
    }
    e->SetShooter(&taker);
    return 1;
}

int32_t ShootOutKick(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    cMatchPlayer* kicker = e->GetShooter();
    if (kicker != &player) return 0;
    const int32_t side = e->SideOf(kicker) == 1 ? 1 : 0;
    cMatchTeam& team = *kicker->GetTeam();
    const cPitch& pitch = e->GetPitch();
    const Goalmouth goal({pitch.halfWidth - pitch.halfGoalWidth, 0.0f, 0.0f},
                         {pitch.halfWidth + pitch.halfGoalWidth, 0.0f, 0.0f}, {pitch.halfWidth, 0.0f, 0.0f});
    const Vector3f aim = AimPoint(goal.centre, false);
    MatchPlayerStep& step = kicker->LiveStep();
    const float d = GroundDistance(step.runEnd, aim);

    // The second team's fifth kick settles it: level forces a goal, one behind forces a save.
    bool forcedGoal = false, forcedSave = false;
    const uint32_t words[2] = {e->GetTeam(0).GetStateWord(), e->GetTeam(1).GetStateWord()};
    if (side == 1 && ((words[0] >> 24) & 7) == 5 && ((words[1] >> 24) & 7) == 5)
    {
        const int32_t r = std::popcount(words[0] >> 27), s = std::popcount(words[1] >> 27);
        forcedGoal = r == s;
        forcedSave = r - s == 1;
    }
    // The cup side that may not score has every kick saved.
    const bool heldBack = IsHeldBack(*e, *kicker);
    if (heldBack) forcedGoal = false;
    const int32_t skill = kicker->GetMatchSkill(2);
    cMatchPlayer* keeper = Keeper(*kicker);
    const bool onTarget = forcedGoal || heldBack || Random(100) < 80 + skill * 20 / 100;
    bool scored = false;
    Vector3f to = aim;
    Vector3f keeperTo;
    if (onTarget)
    {
        const int32_t g = std::clamp(skill - KeeperSkill(keeper) + 100, 0, 200);
        scored = forcedGoal || (Random(100) < g / 4 + 50 && !forcedSave && !heldBack);
        if (scored)
        {
            if (keeper) keeperTo = Dive(*keeper, aim, goal);
            team.SetShootOutGoal(static_cast<int32_t>((team.GetStateWord() >> 24) & 7) - 1, 1u);
        }
        else
        {
            to = goal.SavePoint(Ball(*e).spot, aim, kSaveDepth * (d / 8500.0f));
            keeperTo = to;
        }
    }
    else
    {
        to = CoinEven() ? Wide(goal.left, goal.right, static_cast<int32_t>(goal.left.x), aim.z)
                        : goal.BetweenPosts(aim.z);
        to = {to.x * kOverFactor, 0.0f, aim.z * kOverFactor};
    }
    const float t = FlightTime(GroundDistance(step.runEnd, to), 2.5f * kicker->GetKickSpeed(), 5.0f);
    Strike(*e, *kicker, to, t, false);
    if (onTarget && keeper) KeeperRun(*keeper, keeperTo, t);
    MarkPlaysBall(*kicker);
    e->restartSide = 0;
    e->shootOutScored[side] += scored ? 1 : 0;
    e->shootOutLastScored[side] = scored;
    return 0;
}

int32_t Steer(cMatchPlayer& player)
{
    return EngineOf(player) ? 1 : -1;
}
} // namespace MatchPhase
