// Small pieces the dead-ball handlers share: the ball left at rest or kicked anew, the marks of a player who
// plays the ball, runs with and without the one-tick minimum, targets kept on the pitch and out of a circle,
// and a team's own frame for formulas written for a side attacking toward z = 17000.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/random.h"
#include "game/match/match_engine.h"
#include "game/match/match_phases.h"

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

// The live engine of a player with a team; none otherwise.
inline cMatchEngine* EngineOf(const cMatchPlayer& player)
{
    return player.GetTeam() && g_LiveMatchEngine ? player.GetEngine() : nullptr;
}

inline cBallState& Ball(cMatchEngine& e)
{
    return e.GetBall().Current();
}

inline float Draw(uint32_t range)
{
    return static_cast<float>(NextRandom() % range);
}

// Bit 30: he plays the ball in this step. A receiver also gets bit 31, so his own handler call is skipped.
inline void MarkPlaysBall(cMatchPlayer& player)
{
    player.SetStatsWord2Flag(cMatchPlayer::kPlaysBall, true);
}
inline void MarkReceiver(cMatchPlayer& player)
{
    player.SetStatsWord2Flag(cMatchPlayer::kUpdated, true);
    player.SetStatsWord2Flag(cMatchPlayer::kPlaysBall, true);
}

// Flight start at the old flight end, flight end at the ball's position.
inline void LeaveBallAtRest(cMatchEngine& e)
{
    cBallState& s = Ball(e);
    s.start = s.target;
    s.target = s.spot;
}

// A new kick: arc kind 1 with bits 5-7 kept, arc value 1.2, lofted on request.
inline void StartKick(cMatchEngine& e, bool lofted)
{
    cBallState& s = Ball(e);
    s.flags = static_cast<uint8_t>((s.flags & 0xE1) | 1 | (lofted ? cBallState::kLofted : 0));
    s.loftTime = 1.2f;
}

// The run's time without the one-tick minimum of SetRun; the step lasts at least as long.
inline float RunTime(cMatchEngine& e, cMatchPlayer& player, const Vector3f& from, const Vector3f& to)
{
    const float speed = player.GetRunSpeed();
    const float time = speed > 0.0f ? GroundDistance(from, to) / speed : 0.0f;
    if (e.LiveStep().phaseDuration < time) e.SetPhaseDuration(time);
    return time;
}

inline void ClampToPitch(Vector3f& p)
{
    p.x = std::clamp(p.x, 0.0f, kPitchWidth);
    p.z = std::clamp(p.z, 0.0f, kPitchLength);
}

// Into the half whose goal the player defends.
inline void ClampToOwnHalf(const cMatchPlayer& player, Vector3f& p)
{
    p.x = std::clamp(p.x, 0.0f, kPitchWidth);
    p.z = player.AttacksUp() ? std::clamp(p.z, 0.0f, kHalfway) : std::clamp(p.z, kHalfway, kPitchLength);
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

inline void Scatter(cMatchEngine& e, Vector3f& p, float s)
{
    e.GetPitch().Jitter(p, s, 0.0f);
}

// Up to eight (or ten) nearest team-mates of the player with their ground distances, nearest first.
struct MateList
{
    int32_t slots[11] = {};
    float distances[11] = {};
    int32_t count = 0;
    MateList(const cMatchPlayer& player, int32_t max) { count = std::max(0, player.FindNearestTeamMates(slots, distances, max)); }
};

// The kick to a team-mate where he stands: he is marked and becomes the pass target; the flight leaves from
// the old flight end and lasts distance / (kick speed + bonus), at least 10 ticks; the step lasts as long.
inline float KickToMate(cMatchEngine& e, cMatchPlayer& kicker, cMatchPlayer& receiver, float distance, float bonus,
                        bool lofted)
{
    MarkReceiver(receiver);
    e.SetPassTarget(&receiver);
    cBallState& s = Ball(e);
    s.start = s.target;
    s.target = receiver.LiveStep().runEnd;
    StartKick(e, lofted);
    const float speed = kicker.GetKickSpeed() + bonus;
    const float flight = std::max(kMinimumFlight, speed > 0.0f ? distance / speed : kMinimumFlight);
    s.decay = flight;
    e.SetPhaseDuration(flight);
    if (lofted) e.GetBall().SetArcs(1);
    return flight;
}
} // namespace MatchPhase::Kit
