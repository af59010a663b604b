// Small operations the open-play, shot and shoot-out handlers share: the live engine of a player, draws, the
// roles around the ball, new kicks, scatter and the runs that meet a moving ball.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/random.h"
#include "game/match/match_engine.h"
#include "game/match/match_phases.h"
#include "game/world/game_random.h"

namespace MatchPlay
{
// The player's engine while one lives and he has a team; handlers answer -1 without it.
inline cMatchEngine* EngineOf(const cMatchPlayer& player)
{
    return player.GetTeam() && g_LiveMatchEngine ? player.GetEngine() : nullptr;
}

inline int32_t Random(uint32_t range)
{
    return range == 0 ? 0 : static_cast<int32_t>(NextRandom() % range);
}
inline bool CoinEven()
{
    return NextRandom() % 2 == 0;
}
inline float RandomFloat()
{
    return GameRandom::ToUnitFloat(NextRandom());
}

inline cBallState& Ball(cMatchEngine& e)
{
    return e.GetBall().Current();
}

// The pass target, set-piece taker, shooter, fouled player and offender; the holder stays.
inline void ClearRoles(cMatchEngine& e)
{
    cBallState& s = Ball(e);
    s.receiver = s.link3 = s.link4 = s.fouled = s.link5 = nullptr;
}

// A new kick: flags (flags AND 0xE1) OR 1, arc value 1.2; flight start = the old flight end.
inline void StartKick(cMatchEngine& e, const Vector3f& to, float flightTime, bool lofted)
{
    cBallState& s = Ball(e);
    s.flags = static_cast<uint8_t>((s.flags & 0xE1) | 1);
    if (lofted) s.flags = static_cast<uint8_t>(s.flags | cBallState::kLofted);
    s.loftTime = 1.2f;
    s.start = s.target;
    s.target = to;
    s.decay = flightTime;
}

// The ball at rest: flight start = the old flight end, flight end = the ball position.
inline void LeaveAtRest(cMatchEngine& e, float flightTime = 1.0f)
{
    cBallState& s = Ball(e);
    s.start = s.target;
    s.target = s.spot;
    s.decay = flightTime;
}

inline void Mark(cMatchPlayer& player, bool playsBall)
{
    player.SetStatsWord2Flag(cMatchPlayer::kUpdated, true);
    if (playsBall) player.SetStatsWord2Flag(cMatchPlayer::kPlaysBall, true);
}

// A point moved into a random quadrant by up to s pitch cells, then kept on the pitch.
inline Vector3f Scattered(cMatchEngine& e, Vector3f point, float s)
{
    e.GetPitch().Jitter(point, s, 0.0f);
    e.GetPitch().Clamp(point, 0, false);
    return point;
}

inline Vector3f Clamped(const cMatchEngine& e, Vector3f point)
{
    e.GetPitch().Clamp(point, 0, false);
    return point;
}

inline float TimeToCover(cMatchPlayer& player, const Vector3f& from, const Vector3f& to)
{
    const float speed = player.GetRunSpeed();
    return speed > 0.0f ? GroundDistance(from, to) / speed : 0.0f;
}

// The player runs from his run end toward the point by the share of the way he covers in the step's
// duration, at most cap of it; answers that share.
inline float RunToward(cMatchEngine& e, cMatchPlayer& player, const Vector3f& point, float cap)
{
    MatchPlayerStep& step = player.LiveStep();
    const Vector3f from = step.runEnd;
    const float need = TimeToCover(player, from, point);
    const float duration = e.LiveStep().phaseDuration;
    const float f = need > 0.0f ? std::min(cap, duration / need) : cap;
    step.runStart = from;
    step.runEnd = Clamped(e, from + (point - from) * f);
    step.runTime = duration;
    return f;
}

// The playing player of a team nearest a point, outfield only unless the keeper is asked for; the n-th
// nearest (0 the nearest) with an exclusion.
cMatchPlayer* NearestTo(cMatchTeam& team, const Vector3f& point, bool keeperToo, int32_t nth = 0,
                        const cMatchPlayer* excluded = nullptr);
} // namespace MatchPlay
