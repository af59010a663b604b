// The kit every play-phase handler shares: the live engine of a player, draws, the ball left at rest or
// kicked anew, the marks of a player who plays the ball, runs with and without the one-tick minimum, runs
// that meet a moving ball, targets kept on the pitch, in a half or out of a circle, and a team's own frame
// for formulas written for a side attacking toward z = 17000.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/random.h"
#include "game/match/match_engine.h"
#include "game/match/match_phases.h"
#include "game/world/game_random.h"

namespace MatchPhase::Kit
{
constexpr float kPitchWidth = 11000.0f;
constexpr float kPitchLength = 17000.0f;
constexpr float kHalfway = 8500.0f;
constexpr float kCentreX = 5500.0f;
constexpr float kCircle = 1666.67f;
constexpr float kPost = 666.67f;
constexpr float kMinimumFlight = 10.0f;
constexpr float kRestartDelay = 125.0f;

// The player's engine while one lives and he has a team; handlers answer -1 without it.
inline cMatchEngine* EngineOf(const cMatchPlayer& player)
{
    return player.GetTeam() && g_LiveMatchEngine ? player.GetEngine() : nullptr;
}

inline cBallState& Ball(cMatchEngine& e)
{
    return e.GetBall().Current();
}

// A draw below range (none taken for an empty range), as a whole number or as a pitch length.
inline int32_t Random(uint32_t range)
{
    return range == 0 ? 0 : static_cast<int32_t>(NextRandom() % range);
}
inline float Draw(uint32_t range)
{
    return static_cast<float>(Random(range));
}
inline bool CoinEven()
{
    return NextRandom() % 2 == 0;
}
inline float RandomFloat()
{
    return GameRandom::ToUnitFloat(NextRandom());
}

// The pass target, set-piece taker, shooter, fouled player and offender; the holder stays.
inline void ClearRoles(cMatchEngine& e)
{
    cBallState& s = Ball(e);
    s.receiver = s.link3 = s.link4 = s.fouled = s.link5 = nullptr;
}

// Bit 30: he plays the ball in this step. Bit 31: his own handler call in this step is skipped, so a run
// given to him stands. A receiver gets both.
inline void MarkPlaysBall(cMatchPlayer& player)
{
    player.SetStatsWord2Flag(cMatchPlayer::kPlaysBall, true);
}
inline void MarkUpdated(cMatchPlayer& player)
{
    player.SetStatsWord2Flag(cMatchPlayer::kUpdated, true);
}
inline void MarkReceiver(cMatchPlayer& player)
{
    MarkUpdated(player);
    MarkPlaysBall(player);
}

// Flight start at the old flight end, flight end at the ball's position; the flight time kept, or set.
inline void LeaveBallAtRest(cMatchEngine& e)
{
    cBallState& s = Ball(e);
    s.start = s.target;
    s.target = s.spot;
}
inline void LeaveBallAtRest(cMatchEngine& e, float flightTime)
{
    LeaveBallAtRest(e);
    Ball(e).decay = flightTime;
}

// A new kick: arc kind 1 with bits 5-7 kept, arc value 1.2, lofted on request.
inline void StartKick(cMatchEngine& e, bool lofted)
{
    cBallState& s = Ball(e);
    s.flags = static_cast<uint8_t>((s.flags & 0xE1) | 1 | (lofted ? cBallState::kLofted : 0));
    s.loftTime = 1.2f;
}
// A new kick from the old flight end to a point in the flight time.
inline void KickBall(cMatchEngine& e, const Vector3f& to, float flightTime, bool lofted)
{
    StartKick(e, lofted);
    cBallState& s = Ball(e);
    s.start = s.target;
    s.target = to;
    s.decay = flightTime;
}

inline void ClampToPitch(Vector3f& p)
{
    p.x = std::clamp(p.x, 0.0f, kPitchWidth);
    p.z = std::clamp(p.z, 0.0f, kPitchLength);
}
inline Vector3f Clamped(Vector3f p)
{
    ClampToPitch(p);
    return p;
}

// Into the half whose goal the player defends.
inline void ClampToOwnHalf(const cMatchPlayer& player, Vector3f& p)
{
    p.x = std::clamp(p.x, 0.0f, kPitchWidth);
    p.z = player.AttacksUp() ? std::clamp(p.z, 0.0f, kHalfway) : std::clamp(p.z, kHalfway, kPitchLength);
}

// A point moved into a random quadrant by up to s pitch cells; Scattered then keeps it on the pitch.
inline void Scatter(cMatchEngine& e, Vector3f& p, float s)
{
    e.GetPitch().Jitter(p, s, 0.0f);
}
inline Vector3f Scattered(cMatchEngine& e, Vector3f p, float s)
{
    Scatter(e, p, s);
    return Clamped(p);
}

// A point closer than r to the centre moves out along the line from the centre to exactly r; a point on the
// centre moves toward the given goal line (z 0 or 17000).
inline void PushOut(Vector3f& p, const Vector3f& centre, float r, float ownGoalZ)
{
    const float d = GroundDistance(p, centre);
    if (d >= r) return;
    if (d > 0.0f)
    {
        p.x = centre.x + (p.x - centre.x) * (r / d);
        p.z = centre.z + (p.z - centre.z) * (r / d);
    }
    else
        p.z = centre.z + (ownGoalZ < centre.z ? -r : r);
}

// The centre of his formation cell (his team's end already applied); where his run ends when he has none.
inline Vector3f FormationPoint(cMatchPlayer& player)
{
    float x = 0.0f, z = 0.0f;
    if (cMatchEngine* e = player.GetEngine(); e && e->GetPitch().CellCentre(player.GetFormationCell(), x, z))
        return {x, 0.0f, z};
    return player.LiveStep().runEnd;
}

// A team's own frame: z measured from its own goal line. Formulas written for a side attacking toward
// z = 17000 read and write z through it.
struct OwnFrame
{
    bool up = true;
    float In(float z) const { return up ? z : kPitchLength - z; }
    float Out(float z) const { return up ? z : kPitchLength - z; }
    // z moved by d toward the goal the side attacks (negative: toward its own).
    float Forward(float z, float d) const { return up ? z + d : z - d; }
};

// A set-up names the player who walks to the ball the set-piece taker; he plays the ball in this step.
inline void NameTaker(cMatchEngine& e, cMatchPlayer& player)
{
    e.SetSetPieceTaker(&player);
    MarkPlaysBall(player);
}

// The ticks he needs from one point to another at his run speed, without the one-tick minimum of SetRun.
inline float TimeToCover(cMatchPlayer& player, const Vector3f& from, const Vector3f& to)
{
    const float speed = player.GetRunSpeed();
    return speed > 0.0f ? GroundDistance(from, to) / speed : 0.0f;
}
// As TimeToCover; the step lasts at least as long.
inline float RunTime(cMatchEngine& e, cMatchPlayer& player, const Vector3f& from, const Vector3f& to)
{
    const float time = TimeToCover(player, from, to);
    if (e.LiveStep().phaseDuration < time) e.SetPhaseDuration(time);
    return time;
}

// The holder's walk of a restart's chain (stepping back, to the run-up start, to the ball): the ball rests
// while he runs from his run start to the point; he plays the ball in this step.
inline void HolderWalk(cMatchEngine& e, cMatchPlayer& holder, const Vector3f& to)
{
    LeaveBallAtRest(e);
    SetRun(holder, holder.LiveStep().runStart, to);
    MarkPlaysBall(holder);
}

// The run-up start: 500 from the ball along the given direction (the fallback where it has no length), turned
// by 45 degrees about the vertical axis, the other way for a left-sided taker.
inline Vector3f RunUpStart(const Vector3f& ball, Vector3f away, const Vector3f& fallback, bool leftSided)
{
    constexpr float kRunUp = 500.0f;
    constexpr float kEighthTurn = 0.785398163f;
    const float length = GroundLength(away);
    away = length > 0.0f ? away * (kRunUp / length) : fallback;
    float turn[9];
    SetRotationY(turn, leftSided ? -kEighthTurn : kEighthTurn);
    Vector3f offset;
    TransformVector(turn, away, offset);
    return ball + offset;
}

// A walk the step waits for, at his run speed without the one-tick minimum: a walk longer than the step makes
// the step that long and 50 ticks more, and moves the period's target clock with it on request.
inline void WalkTo(cMatchEngine& e, cMatchPlayer& player, const Vector3f& to, bool movePeriodTarget)
{
    MatchPlayerStep& step = player.LiveStep();
    const float t = TimeToCover(player, step.runStart, to);
    if (t > e.LiveStep().phaseDuration)
    {
        e.SetPhaseDuration(t + 50.0f);
        if (movePeriodTarget) e.LiveStep().periodTarget = e.GetClock() + e.LiveStep().phaseDuration;
    }
    step.runEnd = to;
    step.runTime = t;
}

// Where a side gathers in a break or a shoot-out lies this far from the centre spot: fixed by its club.
inline float GatheringOffset(const cMatchEngine& e, int32_t side)
{
    uint32_t state = e.GetTeam(side).GetClubRef().index + (side == 0 ? 543543u : 74845u);
    return static_cast<float>(GameRandom::Next(state) % 3000);
}

// Meeting the ball: he runs from his run end toward the point by the share of the way he covers in the step's
// duration, at most cap of it, in the step's duration. Answers that share.
inline float RunToward(cMatchEngine& e, cMatchPlayer& player, const Vector3f& point, float cap)
{
    MatchPlayerStep& step = player.LiveStep();
    const Vector3f from = step.runEnd;
    const float need = TimeToCover(player, from, point);
    const float duration = e.LiveStep().phaseDuration;
    const float f = need > 0.0f ? std::min(cap, duration / need) : cap;
    step.runStart = from;
    step.runEnd = from + (point - from) * f;
    step.runTime = duration;
    return f;
}

// Up to eight (or ten) nearest team-mates of the player with their ground distances, nearest first.
struct MateList
{
    int32_t slots[11] = {};
    float distances[11] = {};
    int32_t count = 0;
    MateList(const cMatchPlayer& player, int32_t max)
    {
        count = std::max(0, player.FindNearestTeamMates(slots, distances, max));
    }
};

// The playing players of a team nearest a point, nearest first (equal distances in slot order), outfield only
// unless the keeper is asked for, one excluded; up to max of them. Answers how many.
int32_t NearestList(cMatchTeam& team, const Vector3f& point, bool keeperToo, const cMatchPlayer* excluded,
                    cMatchPlayer* found[], int32_t max);
// The n-th nearest (0 the nearest) of NearestList; null past those playing.
cMatchPlayer* NearestTo(cMatchTeam& team, const Vector3f& point, bool keeperToo, int32_t nth = 0,
                        const cMatchPlayer* excluded = nullptr);

// The receiver of a ball in flight meets it (f at most 1; at the flight end itself when he gets there in
// time), is marked and becomes the pass target.
inline void MeetBall(cMatchEngine& e, cMatchPlayer& receiver, const Vector3f& flightEnd)
{
    if (RunToward(e, receiver, flightEnd, 1.0f) >= 1.0f) receiver.LiveStep().runEnd = flightEnd;
    MarkReceiver(receiver);
    e.SetPassTarget(&receiver);
}

// Kicking to a receiver where he stands: he is marked and becomes the pass target; the flight leaves from the
// old flight end and lasts distance / (kick speed + bonus), at least 10 ticks; the step lasts as long.
inline float KickToMate(cMatchEngine& e, cMatchPlayer& kicker, cMatchPlayer& receiver, float distance,
                        float bonus, bool lofted)
{
    MarkReceiver(receiver);
    e.SetPassTarget(&receiver);
    const float speed = kicker.GetKickSpeed() + bonus;
    const float flight = std::max(kMinimumFlight, speed > 0.0f ? distance / speed : kMinimumFlight);
    KickBall(e, receiver.LiveStep().runEnd, flight, lofted);
    e.SetPhaseDuration(flight);
    if (lofted) e.GetBall().SetArcs(1);
    return flight;
}
} // namespace MatchPhase::Kit
