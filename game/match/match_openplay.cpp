// The ball holder's open-play actions of the real-time match: carries, passes, long and through balls,
// crosses, the two challenges, clearances, the race for a loose ball, and the goalkeeper's possession.
#include <algorithm>
#include <cmath>

#include "game/match/match_phase_kit.h"

using namespace MatchPhase::Kit;

namespace
{
// Turns the ball holder's action into one step of movement: a new flight for the ball, runs for
// the players involved and often a new step duration. Most handlers answer -1 without a live
// engine and 1 when the caller is not the holder, before they change anything. They share the ball
// state, the step duration and the players' marks; a player given a run here is marked so that his
// own handler call does not replace it. An action that finds no target hands over to another phase
// through FallBack. The step duration has to be set before RunToward or MeetBall, because both
// scale a run by it.
constexpr float kPassReach = 3666.67f;
// Reach of the second search in ShortPass, which no longer asks whether the path is free.
constexpr float kFallbackReach = 3000.0f;
constexpr float kPressure = 166.67f;
// Shortest run of a challenge winner in ticks, however close the ball's new end lies.
constexpr float kChallengeRun = 8.0f;
constexpr float kRaceMinimum = 5.0f;
// Sizes the arrays in ShortPass and is also the limit passed to the search, so the two have to
// stay equal.
constexpr int32_t kPassList = 8;

// The holder never carries the ball into the goal area in front of either goal.
void KeepOutOfGoalAreas(Vector3f& p)
{
    // The band is 1666.67 to either side of the centre x 5500, and 1000 deep at both ends. Only z
    // is corrected: (5000, 400) becomes (5000, 1000), while a point at x 3000 stays as it is.
    if (p.x <= 3833.33f || p.x >= 7166.67f) return;
    if (p.z < 1000.0f)
        p.z = 1000.0f;
    else if (p.z > 16000.0f)
        p.z = 16000.0f;
}

// The kinds differ in how far the target scatters and in how the run time and the step duration
// are tied together.
enum eCarry
{
    kCarryDribble,
    kCarryRun,
    kCarryShield,
};

// Scatters the holder's run end, sends him there and gives the ball the same end point, so that it
// stays with him.
int32_t Carry(cMatchPlayer& player, eCarry kind)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    ClearRoles(*e);
    MatchPlayerStep& step = player.LiveStep();
    const float spread = kind == kCarryDribble ? 0.5f : kind == kCarryRun ? 1.0f : 0.1f;
    Vector3f target = step.runEnd;
    Scatter(*e, target, spread);
    KeepOutOfGoalAreas(target);
    float t = 0.0f;
    if (kind == kCarryDribble)
    {
        // A dribble makes the step last exactly as long as the run, without the one-tick minimum
        // of SetRun.
        t = TimeToCover(player, step.runStart, target);
        step.runEnd = target;
        step.runTime = t;
        e->SetPhaseDuration(t);
    }
    else
    {
        t = MatchPhase::SetRun(player, step.runStart, target);
        if (kind == kCarryShield)
        {
            // Doubling keeps t a multiple of the run time: 3 becomes 6, then 12. It ends only for
            // a positive t, so it relies on SetRun's one-tick minimum. The stretched value goes to
            // the step duration and is not written back to the run.
            while (t < kMinimumFlight)
                t *= 2.0f;
            e->SetPhaseDuration(t);
        }
    }
    // Read after the branches above: for a plain run this is the duration the step already had,
    // since only the dribble and the shield set a new one.
    KickBall(*e, target, e->LiveStep().phaseDuration, false);
    return 0;
}

bool IsAhead(const cMatchPlayer& from, const Vector3f& to)
{
    // Compares run ends, not starts. A team-mate level with the player is not ahead in either
    // direction.
    const float dz = to.z - from.GetRunEnd().z;
    return from.AttacksUp() ? dz > 0.0f : dz < 0.0f;
}

cMatchPlayer* Opponent(const cMatchPlayer& player, int32_t slot)
{
    // Grid lookups can give a slot out of range, so the range is tested before the team is
    // indexed.
    cMatchTeam* other = player.GetOpponents();
    return other && slot >= 0 && slot < cMatchTeam::kPitchPlayers ? &other->Player(slot) : nullptr;
}

// The fine cell of the influence grid the long and through balls aim at (see the scan order below); false
// when no cell has a value.
bool ScanControlGrid(cMatchEngine& e, bool attacksUp, PitchCell& chosen)
{
    cPitch& pitch = e.GetPitch();
    int32_t best = -1;
    bool found = false;
    for (int16_t row = PitchCell::kFineRows - 1; row >= 0; --row)
        for (int16_t column = 0; column < PitchCell::kFineColumns; ++column)
        {
            const PitchCell cell{column, row, 1};
            const int32_t v = pitch.GridValue(cell, 3);
            if (attacksUp)
            {
                // Rows are scanned from high z down, so for a side attacking up the first row with
                // a value is the furthest forward. The scan stops on leaving that row, with its
                // largest value chosen and the lower column winning a tie.
                if (found && row < chosen.row) return true;
                if (v == -1 || v <= best) continue;
            }
            else
            {
                if (v == -1) continue;
                // The same scan order runs toward this side's target goal, so a later row wins
                // with any value of 1 or more, even a smaller one; within a row only a larger
                // value wins. With 5 in row 20, then 2 and 4 in row 3, the choice goes 5, 2, 4. If
                // no value reaches 1, the largest overall is kept.
                if (found && v <= best && !(v >= 1 && row < chosen.row)) continue;
            }
            chosen = cell;
            best = v;
            found = true;
        }
    return found;
}

enum eLong
{
    kLongBall,
    kThroughBall,
};

// 46 and 47: a lofted ball into the space the holder's team controls furthest forward, chased by a team-mate
// and an opponent.
int32_t PlayIntoSpace(cMatchPlayer& player, eLong kind)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    cBallTracker& tracker = e->GetBall();
    // Tested before ClearRoles, so the phase taking over finds the roles untouched.
    if (kind == kLongBall ? tracker.IsInAttackingHalf(&player) : tracker.IsInFinalThird(&player))
        return MatchPhase::FallBack(player, 48);
    ClearRoles(*e);
    const bool up = player.AttacksUp();
    PitchCell cell;
    if (!ScanControlGrid(*e, up, cell)) return MatchPhase::FallBack(player, kind == kLongBall ? 47 : 45);
    cPitch& pitch = e->GetPitch();
    Vector3f target;
    pitch.FineCellCentre(cell, target.x, target.z);
    // With the draw, the ball lands 1666.67 to 3331.67 beyond the cell centre for a long ball, and
    // 666.67 to 2331.67 for a through ball.
    const float push = kind == kLongBall ? 1666.67f : 666.67f;
    cPitch::ShiftZ(target, up, push + Draw(1666));

    cMatchTeam& team = *player.GetTeam();
    cMatchPlayer* mate = nullptr;
    cMatchPlayer* rival = nullptr;
    const int32_t mateSlot = pitch.GridSlot(cell, 2);
    // The kicker cannot chase his own ball. A slot that is out of range or whose player is not
    // playing leaves null, and the nearest-player search after the kick fills the gap.
    if (mateSlot >= 0 && mateSlot < cMatchTeam::kPitchPlayers && mateSlot != player.GetSlot())
        mate = &team.Player(mateSlot);
    const int32_t rivalSlot = pitch.GridSlot(cell, 1);
    if (rivalSlot > 0) rival = Opponent(player, rivalSlot);
    if (mate && !mate->IsPlaying()) mate = nullptr;
    if (rival && !rival->IsPlaying()) rival = nullptr;

    // Three draws in four apply the limit. The draw is taken only for a keeper's long ball,
    // because the tests before it fail first otherwise.
    if (kind == kLongBall && player.IsGoalkeeperSlot() && Random(4) != 0)
    {
        // The keeper's long ball seldom lands in the last 3000 before the opponents' goal line.
        const float limit = up ? pitch.length - pitch.areaDepth : pitch.areaDepth;
        if (up ? target.z > limit : target.z < limit)
        {
            target.z = limit;
            cPitch::ShiftZBack(target, up, Draw(1666));
        }
    }
    const float speed = kind == kLongBall ? 2.0f * player.GetKickSpeed() : player.GetKickSpeed() + 35.0f;
    // A kick speed of zero gives a flight of 10 ticks instead of a division by zero.
    const float flight =
        std::max(kMinimumFlight, speed > 0.0f ? GroundDistance(player.LiveStep().runStart, target) / speed : 0.0f);
    KickBall(*e, target, flight, true);
    e->SetHolder(nullptr);
    e->SetPassTarget(nullptr);
    tracker.SetArcs(1);
    // Has to come before the two RunToward calls, which read this duration to work out how far
    // each chaser gets.
    e->SetPhaseDuration(flight);

    if (!mate) mate = NearestTo(team, target, false, 0, &player);
    if (!rival)
        if (cMatchTeam* other = player.GetOpponents()) rival = NearestTo(*other, target, false);
    if (mate)
    {
        // The share is duration over need: a 20-tick flight and a 40-tick run take him half the
        // way. The cap of 0.9 keeps the long ball's chaser short of the landing point, so only a
        // through ball can gain a pass target here.
        const float f = RunToward(*e, *mate, target, kind == kLongBall ? 0.9f : 1.0f);
        MarkReceiver(*mate);
        if (kind == kThroughBall && f >= 1.0f)
        {
            // Set outright, since adding the full difference to the start may miss the target by a
            // rounding error.
            mate->LiveStep().runEnd = target;
            e->SetPassTarget(mate);
        }
    }
    if (rival)
    {
        RunToward(*e, *rival, target, 1.0f);
        // The rival's run is protected from his own handler call, but he is not marked as playing
        // the ball.
        MarkUpdated(*rival);
    }
    return 1;
}

// The nearest opponent takes the ball (a tackle) or commits a foul on the holder; he runs on with it.
cMatchPlayer* Challenge(cMatchEngine& e, cMatchPlayer& holder, float spread)
{
    int32_t slot = 0;
    float d = 0.0f;
    // Without an opponent nothing has been changed yet, and the caller sees null.
    if (holder.FindNearestOpponents(&slot, &d, 1) < 1) return nullptr;
    cMatchPlayer* winner = Opponent(holder, slot);
    if (!winner) return nullptr;
    e.SetHolder(winner);
    MatchPlayerStep& step = winner->LiveStep();
    Vector3f target = step.runEnd;
    Scatter(e, target, spread);
    const float t = std::max(kChallengeRun, TimeToCover(*winner, step.runStart, target));
    step.runEnd = target;
    step.runTime = t;
    e.SetPhaseDuration(t);
    // Ball and winner share end point and time, so he has the ball when the step ends.
    KickBall(e, target, t, false);
    MarkReceiver(*winner);
    return winner;
}
} // namespace

namespace MatchPhase
{
int32_t Dribble(cMatchPlayer& player)
{
    return Carry(player, kCarryDribble);
}

int32_t RunWithBall(cMatchPlayer& player)
{
    return Carry(player, kCarryRun);
}

int32_t Shield(cMatchPlayer& player)
{
    return Carry(player, kCarryShield);
}

// Prefers the nearest free team-mate ahead, then a random free one, then a random one within 3000,
// and hands over to another phase if there is none.
int32_t ShortPass(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    ClearRoles(*e);
    cMatchTeam& team = *player.GetTeam();
    int32_t slots[kPassList];
    float distances[kPassList];
    const int32_t listed = std::max(0, player.FindNearestTeamMates(slots, distances, kPassList));
    const Vector3f from = player.LiveStep().runEnd;
    cPitch& pitch = e->GetPitch();

    cMatchPlayer* candidates[kPassList];
    int32_t count = 0;
    cMatchPlayer* receiver = nullptr;
    for (int32_t i = 0; i < listed; ++i)
    {
        cMatchPlayer& mate = team.Player(slots[i]);
        if (mate.IsGoalkeeperSlot() || distances[i] > kPassReach) continue;
        if (pitch.FindPlayerOnPath(from, mate.LiveStep().runEnd)) continue;
        candidates[count++] = &mate;
        // The list comes nearest first, so the first one ahead is also the nearest ahead.
        if (!receiver && IsAhead(player, mate.LiveStep().runEnd)) receiver = &mate;
    }
    if (!receiver && count > 0) receiver = candidates[Random(static_cast<uint32_t>(count))];
    if (!receiver)
    {
        // Counts the leading entries within reach, which works because the distances ascend: 900,
        // 2400, 3100 give 2. Goalkeepers and team-mates with a blocked path are allowed here.
        int32_t near = 0;
        while (near < listed && distances[near] <= kFallbackReach)
            ++near;
        if (near == 0) return FallBack(player, CoinEven() ? 49 : 44);
        receiver = &team.Player(slots[Random(static_cast<uint32_t>(near))]);
    }

    const int32_t r = Random(100);
    // Skill 50 gives 50 * 40 / 100 + 55 = 75, so draws 0 to 74 are accurate. Even skill 0 keeps 55
    // in 100.
    const bool accurate = r < player.GetMatchSkill(3) * 40 / 100 + 55;
    MatchPlayerStep& to = receiver->LiveStep();
    // The receiver's end point moves before the kick, because both the measured distance and the
    // ball's target are taken from it.
    Scatter(*e, to.runEnd, 0.5f);
    const float t = KickToMate(*e, player, *receiver, GroundDistance(from, to.runEnd), 0.0f, false);
    // The same draw sets the size of the miss: r = 80 gives 0.81. It follows the kick, which would
    // otherwise overwrite the ball's target.
    if (!accurate) e->GetBall().Scatter(static_cast<float>(r + 1) / 100.0f);
    player.LiveStep().runTime = t;
    to.runTime = t;
    return 1;
}

int32_t LongBall(cMatchPlayer& player)
{
    return PlayIntoSpace(player, kLongBall);
}

int32_t ThroughBall(cMatchPlayer& player)
{
    return PlayIntoSpace(player, kThroughBall);
}

int32_t Cross(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    ClearRoles(*e);
    cMatchTeam& team = *player.GetTeam();
    int32_t inBox[cMatchTeam::kPitchPlayers];
    const int32_t n = team.ListPlayersInArea(inBox, &player);
    // Also protects the remainder by n below from a division by zero.
    if (n == 0) return FallBack(player, CoinEven() ? 49 : 45);
    const int32_t d = Random(100);
    const int32_t skill = player.GetMatchSkill(7);
    // For skill 60, draws 0 to 59 scatter by 1 cell, 60 to 84 by 2 and the rest by 3. The same
    // draw picks the receiver: 62 with three listed takes index 2.
    const float spread = d < skill ? 1.0f : d < skill + 25 ? 2.0f : 3.0f;
    cMatchPlayer& receiver = team.Player(inBox[d % n]);
    Vector3f target = receiver.LiveStep().runEnd;
    Scatter(*e, target, spread);
    const float speed = player.GetKickSpeed() + 25.0f;
    const float t = GroundDistance(Ball(*e).target, target) / speed;
    KickBall(*e, target, t, true);
    // Set before MeetBall, which measures the receiver's run against this duration.
    e->SetPhaseDuration(t);
    MeetBall(*e, receiver, target);
    e->GetBall().SetArcs(1);
    player.LiveStep().runTime = t;
    return 1;
}

int32_t Tackle(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    // The result is not needed: with no opponent found, the holder and the ball stay as they were.
    Challenge(*e, player, 0.5f);
    return 0;
}

int32_t Foul(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    // Taken before the challenge: the spot is where the fouled player's run ends, and the restart
    // belongs to his side. Both are written even when no opponent is found.
    Ball(*e).spot = player.LiveStep().runEnd;
    e->restartSide = e->SideOf(&player) == 1 ? 1 : 0;
    if (cMatchPlayer* offender = Challenge(*e, player, 0.4f))
    {
        // SendingOff and Injury later pick their player by these two roles.
        e->SetFouled(&player);
        e->SetOffender(offender);
    }
    return 0;
}

int32_t Clearance(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    ClearRoles(*e);
    const cPitch& pitch = e->GetPitch();
    const bool up = player.AttacksUp();
    const int32_t o = Random(100);
    const int32_t skill = player.GetMatchSkill(4);
    // One draw is split three ways: below v clean, below 2v into touch, the rest behind his own
    // line. Skill 40 gives 40, 40 and 20 in 100; a quarter of it, v = 10, gives 10, 10 and 80.
    // From v = 50 upward there is no miskick.
    int32_t v = skill;
    if (e->GetBall().IsNearOwnGoal(&player))
    {
        int32_t slot = 0;
        float d = 1e30f;
        if (player.FindNearestOpponents(&slot, &d, 1) > 0)
        {
            if (d < kPressure)
                v = skill / 4;
            else if (d < 1000.0f)
                v = skill / 2;
        }
    }
    const bool leftHalf = Ball(*e).target.x < pitch.halfWidth;
    Vector3f target;
    if (o < v)
    {
        // Clean: between the halfway line and 3000 short of the attacked goal line.
        target.z = up ? pitch.length - pitch.areaDepth : pitch.areaDepth;
        // For a side attacking up, the draw takes z from 14000 down to 8501 at the lowest, still
        // past halfway.
        cPitch::ShiftZBack(target, up, Draw(5500));
        target.x = leftHalf ? Draw(5500) : 5500.0f + Draw(5500);
        // Only the clean clearance gives up the holder; the other two outcomes leave him set.
        e->SetHolder(nullptr);
    }
    else if (o < 2 * v)
    {
        // Into touch on his own side of the halfway line.
        target.z = pitch.halfLength;
        cPitch::ShiftZBack(target, up, Draw(8500));
        target.x = leftHalf ? -1000.0f : pitch.width + 1000.0f;
    }
    else
    {
        // Miskicked behind his own goal line.
        target.z = up ? -1000.0f : pitch.length + 1000.0f;
        target.x = Draw(11000);
    }
    const Vector3f from = Ball(*e).target;
    const float t = GroundDistance(from, target) / (player.GetKickSpeed() + 25.0f);
    KickBall(*e, target, t, true);
    e->GetBall().SetArcs(1);
    // Only lengthens the step; one already longer than the flight keeps its duration.
    if (e->LiveStep().phaseDuration < t) e->SetPhaseDuration(t);
    return 1;
}

int32_t LooseBall(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    const Vector3f ball = Ball(*e).target;
    cMatchPlayer* racers[2] = {NearestTo(e->GetTeam(0), ball, false), NearestTo(e->GetTeam(1), ball, false)};
    // The race runs once per step, in its first handler call. The engine marks each player before his call,
    // so the caller himself does not count: otherwise a step whose first call is an outfield player's (his
    // keeper off the pitch) would never race and play would stand still for ever.
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 1; slot < cMatchTeam::kPitchPlayers; ++slot)
        {
            // Slot 0 is not looked at, so a mark there does not stop the race. The marks set on
            // the racers below are what make later calls return here.
            const cMatchPlayer& p = e->GetTeam(t).Player(slot);
            if (&p != &player && p.HasStatsWord2Flag(cMatchPlayer::kUpdated)) return 1;
        }
    if (!racers[0] && !racers[1]) return 1;
    ClearRoles(*e);
    cBallState& s = Ball(*e);
    // The ball lies still with a flight time of zero while the racers run to it.
    s.start = s.target = ball;
    s.decay = 0.0f;
    float times[2] = {};
    for (int32_t t = 0; t < 2; ++t)
        if (racers[t])
            times[t] = std::max(kRaceMinimum, TimeToCover(*racers[t], racers[t]->LiveStep().runEnd, ball));
    // An absent racer's time stays 0, so null is tested before the times are compared. Equal
    // times, including two runs both raised to the 5-tick minimum, go to team 1.
    const int32_t winner = !racers[1] ? 0 : !racers[0] ? 1 : times[0] < times[1] ? 0 : 1;
    const float t = times[winner];
    e->SetHolder(racers[winner]);
    e->SetPhaseDuration(t);
    MatchPlayerStep& won = racers[winner]->LiveStep();
    won.runStart = won.runEnd;
    won.runEnd = ball;
    won.runTime = t;
    MarkReceiver(*racers[winner]);
    if (cMatchPlayer* loser = racers[1 - winner])
    {
        // The loser covers only what the winner's time allows: 12 ticks against a need of 20 take
        // him 0.6 of the way.
        RunToward(*e, *loser, ball, 1.0f);
        MarkUpdated(*loser);
    }
    return &player == racers[0] || &player == racers[1] ? 0 : 1;
}

// 62 and 63: the keeper walks out with the ball while the others take their places as at a goal kick.
int32_t KeeperWalksOut(cMatchPlayer& player, bool afterSave)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    MatchPlayerStep& step = player.LiveStep();
    if (!player.IsHolder())
    {
        // Saved and put back around GoalKickSetUp, so that the others' walks cannot change the
        // length of the keeper's step.
        const float duration = e->LiveStep().phaseDuration;
        const int32_t result = GoalKickSetUp(player);
        e->SetPhaseDuration(duration);
        if (result != -1 && duration < step.runTime && step.runTime > 0.0f)
        {
            // Cuts the walk to the part that fits: a 50-tick run in a 30-tick step keeps 0.6 of
            // its way and ends at 30 ticks, at the same speed.
            const float f = duration / step.runTime;
            step.runEnd = step.runStart + (step.runEnd - step.runStart) * f;
            step.runTime *= f;
        }
        return 0;
    }
    ClearRoles(*e);
    // After a save the walk lasts 125 or 150 ticks, otherwise 125 to 250 in steps of 25.
    const float c = afterSave ? static_cast<float>(Random(2) + 5) * 25.0f : static_cast<float>(Random(6) + 5) * 25.0f;
    const cPitch& pitch = e->GetPitch();
    const float out = 1666.67f + static_cast<float>(afterSave ? Random(1000) : Random(1666));
    // The end is taken from where the keeper stands, not from the direction his team attacks.
    const bool highEnd = step.runEnd.z > pitch.halfLength;
    Vector3f target{4833.33f + Draw(1333), 0.0f, highEnd ? pitch.length - out : out};
    step.runStart = step.runEnd;
    step.runEnd = target;
    step.runTime = c;
    // Same target and time as his run, so the ball travels with him.
    KickBall(*e, target, c, false);
    e->SetPhaseDuration(c);
    return 0;
}

int32_t KeeperHoldsAfterSave(cMatchPlayer& player)
{
    return KeeperWalksOut(player, true);
}

int32_t KeeperHolds(cMatchPlayer& player)
{
    return KeeperWalksOut(player, false);
}
} // namespace MatchPhase
