/*
 * Moves the ball along a straight ground path from start to target during one play phase, adds
 * bounce height, and tells callers which part of the pitch the target lies in. The methods reach
 * the flight through State(), so the same code works on the live state during a step and on a
 * history entry outside one. Kick and OpenStep put the start on the old target; MoveTowards,
 * Scatter and SetArcs then shape the flight, and ComputePosition reads it against the engine's
 * clock. The placement methods set start and target to one point, which leaves the ball at rest
 * there. PushHistory files the live state for later display.
 */
#include "game/match/ball_tracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/match/match_engine.h"

void cBallState::Init()
{
    holder = receiver = link3 = link4 = link5 = fouled = nullptr;
    value = 0;
    side = kNoSide;
    start = target = spot = Vector3f{};
    decay = 1.0f;
    loftTime = 1.0f;
    // Clears the arc count and the lofted bit, then sets one arc; bits 5-7 keep what they held.
    // Flags of 0xF6 become 0xE1.
    flags = static_cast<uint8_t>((flags & ~0x1E) | 1);
}

void cBallState::CopyFrom(const cBallState& o)
{
    holder = o.holder;
    receiver = o.receiver;
    link3 = o.link3;
    link4 = o.link4;
    value = o.value;
    link5 = o.link5;
    fouled = o.fouled;
    side = o.side;
    start = o.start;
    target = o.target;
    spot = o.spot;
    decay = o.decay;
    loftTime = o.loftTime;
    // The receiving state's own bits 5-7 survive: 0x20 here and 0x93 in the source give 0x33.
    flags = static_cast<uint8_t>((flags & ~0x1F) | (o.flags & 0x1F));
}

cBallTracker::cBallTracker()
{
    Reset();
}

cBallTracker::~cBallTracker()
{
    Reset();
    m_Current.start = m_Current.target = m_Current.spot = Vector3f{};
    m_Count = 0;
    m_Position = m_Previous = Vector3f{};
}

// Forgets the engine and the sink too, so State() answers history entry 0 until an engine is
// attached. The ball's position is left alone.
void cBallTracker::Reset()
{
    m_Engine = nullptr;
    m_Sink = nullptr;
    m_Value = 0;
    for (cBallState& entry : m_History)
        entry = cBallState{};
    m_Count = 0;
    m_Limit = kHistoryLimit;
    m_Current.Init();
}

void cBallTracker::Attach(cMatchEngine* engine)
{
    if (!engine) return;
    // This also drops the sink, so SetSink has to come after Attach.
    Reset();
    m_Engine = engine;
}

cBallState& cBallTracker::State()
{
    // A write made through this reference while the engine is not advancing lands in a history
    // entry, not in m_Current.
    if (m_Engine && m_Engine->IsAdvancing()) return m_Current;
    return m_History[ShownIndex()];
}

const cBallState& cBallTracker::State() const
{
    if (m_Engine && m_Engine->IsAdvancing()) return m_Current;
    return m_History[ShownIndex()];
}

// Entry 0 is the newest and higher indices are older. Once the count has reached m_Limit, each
// push drops the oldest entry.
void cBallTracker::PushHistory()
{
    // Runs from the old end down, so that each entry is moved before its place is overwritten.
    for (int32_t i = kHistorySize - 1; i > 0; --i)
        m_History[i] = m_History[i - 1];
    for (int32_t i = m_Limit; i < kHistorySize; ++i)
        m_History[i] = cBallState{};
    // CopyFrom keeps the receiver's flag bits 5-7, so the entry is made fresh first; otherwise
    // bits of the state that stood here before would stay.
    m_History[0] = cBallState{};
    m_History[0].CopyFrom(m_Current);
    m_Count = std::min(std::min(m_Count + 1, kHistorySize), m_Limit);
}

void cBallTracker::PopHistory(cBallState& out)
{
    const int32_t before = m_Count;
    if (--m_Count < 0)
    {
        m_Count = 0;
        out.CopyFrom(m_History[0]);
        return;
    }
    out.CopyFrom(m_History[before]);
}

void cBallTracker::PlaceOnCentreSpot()
{
    if (!m_Engine) return;
    const cPitch& pitch = m_Engine->GetPitch();
    cBallState& s = State();
    m_Position = s.start = s.target = {pitch.halfWidth, 0.0f, pitch.halfLength};
    s.decay = 1.0f;
}

void cBallTracker::SnapToSpot()
{
    cBallState& s = State();
    m_Position = s.start = s.target = s.spot;
}

void cBallTracker::PlaceForGoalKick()
{
    if (!m_Engine) return;
    const cPitch& pitch = m_Engine->GetPitch();
    cBallState& s = State();
    // The target still holds where the ball went out of play, and its quarter of the pitch picks
    // the spot, so it has to be read before the next line overwrites it.
    const Vector3f point =
        pitch.GetGoalKickSpot(s.target.x <= pitch.halfWidth, s.target.z <= pitch.halfLength);
    m_Position = s.start = s.target = s.spot = point;
}

void cBallTracker::PlaceForCorner()
{
    if (!m_Engine) return;
    const cPitch& pitch = m_Engine->GetPitch();
    cBallState& s = State();
    // Unlike the goal kick, the corner is picked by the spot, not by the target, so the spot must
    // already lie in the right quarter of the pitch.
    const Vector3f point =
        pitch.GetCornerPoint(s.spot.x < pitch.width / 2.0f, s.spot.z < pitch.length / 2.0f);
    m_Position = s.start = s.target = s.spot = point;
}

void cBallTracker::PlaceForThrowIn()
{
    cBallState& s = State();
    s.start = s.target = s.spot = m_Position;
    s.decay = 1.0f;
}

void cBallTracker::OpenStep()
{
    cBallState& s = State();
    s.decay = 1.0f;
    s.start = s.target;
}

// Cuts the flight to the share x of its length and keeps its direction. Decay collects the shares
// since it was last set to 1: a flight of 4000 cut twice by 0.5 ends 1000 from the start with
// decay 0.25.
void cBallTracker::MoveTowards(float x)
{
    cBallState& s = State();
    s.target = s.start + (s.target - s.start) * x;
    s.decay *= x;
}

void cBallTracker::Scatter(float x)
{
    if (!m_Engine) return;
    const cPitch& pitch = m_Engine->GetPitch();
    // All three draws are made before the spread is known, so the random sequence advances equally
    // whether or not the target moves.
    const uint32_t quadrant = NextRandom() % 4;
    const uint32_t a = NextRandom(), b = NextRandom();
    // A factor under a thousandth of a cell leaves no spread to draw from (and nothing to divide by).
    const int32_t e = static_cast<int32_t>(x * pitch.cellWidth);
    const int32_t f = static_cast<int32_t>(x * pitch.cellLength);
    // With a cell width of 1000 and x of 0.5, e is 500 and the shift is 0 to 499. The quadrant's
    // low bit picks its sign along x, the next bit the sign along z. The result is not held to the
    // pitch.
    const float dx = e > 0 ? static_cast<float>(a % static_cast<uint32_t>(e)) : 0.0f;
    const float dz = f > 0 ? static_cast<float>(b % static_cast<uint32_t>(f)) : 0.0f;
    cBallState& s = State();
    s.target.x += (quadrant & 1) ? -dx : dx;
    s.target.z += (quadrant & 2) ? -dz : dz;
}

// Starts a new flight where the last one ended. Start and target are equal afterwards, so the
// caller sets the new target after this call, and SetArcs too must follow because the arc count
// goes back to one here.
cMatchPlayer* cBallTracker::Kick()
{
    cBallState& s = State();
    s.start = s.target;
    if (m_Engine)
    {
        // The last link set, in the order holder, receiver, link 4, link 3.
        const cMatchPlayer* last = s.holder;
        if (s.receiver) last = s.receiver;
        if (s.link4) last = s.link4;
        if (s.link3) last = s.link3;
        // With no link set, the side stays as it was.
        if (last) s.side = last->GetTeam() == &m_Engine->GetTeam(0) ? 0 : 1;
    }
    s.decay = 1.0f;
    s.loftTime = 1.2f;
    s.flags = static_cast<uint8_t>((s.flags & ~0x1E) | 1);
    m_Height = 0.0f;
    return s.link5;
}

int32_t cBallTracker::SetArcs(int32_t a)
{
    cBallState& s = State();
    int32_t arcs = 0;
    if (a != 0)
    {
        // A target within 100 units of the receiver draws 1 to 3 arcs, any other flight 3 to 6.
        if (s.receiver && GroundDistance(s.receiver->GetPosition(), s.target) < 100.0f)
            arcs = static_cast<int32_t>(NextRandom() % 3) + 1;
        else
            arcs = static_cast<int32_t>(NextRandom() % 4) + 3;
        // Overrides the count only after the draw, so this phase uses up as many random numbers as
        // the others.
        if (m_Engine && m_Engine->GetPhase() == 58) arcs = 1;
    }
    s.flags = static_cast<uint8_t>((s.flags & ~cBallState::kArcMask) | arcs);
    return arcs;
}

int32_t cBallTracker::Direction(const cMatchPlayer* player)
{
    if (!player || !player->GetTeam()) return -1;
    return player->GetTeam()->MatchesSideFlag() ? 0 : 1;
}

bool cBallTracker::IsInAttackingHalf(const cMatchPlayer* player) const
{
    const int32_t d = Direction(player);
    if (!m_Engine || d < 0) return false;
    const float h = m_Engine->GetPitch().length / 2.0f, z = State().target.z;
    // The comparisons complement each other, so a target exactly on the halfway line is in the
    // attacking half for direction 1 and in the own half for direction 0.
    return d == 0 ? h < z : h >= z;
}

bool cBallTracker::IsInOwnHalf(const cMatchPlayer* player) const
{
    // The engine and direction are tested here again because IsInAttackingHalf answers false
    // without them, and negating that alone would give true.
    return m_Engine && Direction(player) >= 0 && !IsInAttackingHalf(player);
}

bool cBallTracker::IsNearAttackedGoal(const cMatchPlayer* player) const
{
    const int32_t d = Direction(player);
    if (!m_Engine || d < 0) return false;
    const cPitch& pitch = m_Engine->GetPitch();
    const float z = State().target.z;
    return d == 0 ? z >= pitch.length - pitch.areaDepth : z <= pitch.areaDepth;
}

bool cBallTracker::IsNearOwnGoal(const cMatchPlayer* player) const
{
    const int32_t d = Direction(player);
    if (!m_Engine || d < 0) return false;
    const cPitch& pitch = m_Engine->GetPitch();
    const float z = State().target.z;
    return d == 0 ? z <= pitch.areaDepth : z >= pitch.length - pitch.areaDepth;
}

bool cBallTracker::IsInFinalThird(const cMatchPlayer* player) const
{
    const int32_t d = Direction(player);
    if (!m_Engine || d < 0) return false;
    const float length = m_Engine->GetPitch().length, c = length / 3.0f, z = State().target.z;
    return d == 0 ? z >= length - c : z <= c;
}

bool cBallTracker::IsInOwnThird(const cMatchPlayer* player) const
{
    const int32_t d = Direction(player);
    if (!m_Engine || d < 0) return false;
    const float length = m_Engine->GetPitch().length, c = length / 3.0f, z = State().target.z;
    return d == 0 ? z <= c : z >= length - c;
}

bool cBallTracker::IsWideOfBox() const
{
    if (!m_Engine) return false;
    const cPitch& pitch = m_Engine->GetPitch();
    return std::fabs(State().target.x - pitch.halfWidth) > pitch.areaHalfWidth;
}

bool cBallTracker::IsInAttackedBox(const cMatchPlayer* player) const
{
    // IsWideOfBox answers false without an engine, so it is the goal test that makes the whole
    // answer false then.
    return !IsWideOfBox() && IsNearAttackedGoal(player);
}

bool cBallTracker::IsInOwnBox(const cMatchPlayer* player) const
{
    return !IsWideOfBox() && IsNearOwnGoal(player);
}

Vector3f cBallTracker::GetTarget() const
{
    return m_Engine ? State().target : Vector3f{};
}
float cBallTracker::GetLoftTime() const
{
    return m_Engine ? State().loftTime : 0.0f;
}
cMatchPlayer* cBallTracker::GetHolder() const
{
    return m_Engine ? State().holder : nullptr;
}
cMatchPlayer* cBallTracker::GetReceiver() const
{
    return m_Engine ? State().receiver : nullptr;
}

Vector3f cBallTracker::GetRadarPosition() const
{
    if (!m_Engine) return {};
    return cPitch::RadarPoint(m_Position);
}

void cBallTracker::UpdateSink()
{
    if (m_Sink) *m_Sink = GetRadarPosition();
}

void cBallTracker::FindNearestPlayers(cMatchPlayer** out0, cMatchPlayer** out1, int32_t count,
                                      bool includeGoalkeepers) const
{
    if (!m_Engine || count < 1 || count > 11) return;
    const Vector3f target = State().target;
    cMatchPlayer** outs[2] = {out0, out1};
    for (int32_t t = 0; t < 2; ++t)
    {
        cMatchTeam& team = m_Engine->GetTeam(t);
        cMatchPlayer* players[11] = {};
        float distances[11];
        // Floats of this size lie 8192 apart, so adding i changes nothing and all eleven start
        // equal. They only need to exceed any real distance, so that the first players found sort
        // ahead of the empty places.
        for (int32_t i = 0; i < 11; ++i)
            distances[i] = 99999997952.0f + static_cast<float>(i);
        for (int32_t slot = includeGoalkeepers ? 0 : 1; slot < cMatchTeam::kPitchPlayers; ++slot)
        {
            cMatchPlayer& p = team.Player(slot);
            if (!p.IsOnPitch()) continue;
            const float d = GroundDistance(p.GetPosition(), target);
            int32_t at = 0;
            // Insertion into a sorted list. Equal distances are passed over, so of two players
            // equally far away the lower slot comes first.
            while (at < 11 && !(d < distances[at]))
                ++at;
            if (at == 11) continue;
            for (int32_t i = 10; i > at; --i)
            {
                distances[i] = distances[i - 1];
                players[i] = players[i - 1];
            }
            distances[at] = d;
            players[at] = &p;
        }
        if (outs[t])
            for (int32_t i = 0; i < count; ++i)
                outs[t][i] = players[i];
    }
}

// Finds a player whose run crosses the ball's path at about the moment the ball gets there. The
// first match in team and slot order wins, not the nearest to the start; out is written only when
// a player is returned.
cMatchPlayer* cBallTracker::FindInterceptor(Vector3f& out) const
{
    if (!m_Engine) return nullptr;
    const cBallState& s = State();
    if (s.IsLofted()) return nullptr;
    const float path = GroundDistance(s.target, s.start);
    // A ball at rest has no path to cut.
    if (!(path > 0.0f)) return nullptr;
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
        {
            cMatchPlayer& p = m_Engine->GetTeam(t).Player(slot);
            if (!p.IsOnPitch() || &p == s.holder || &p == s.receiver) continue;
            const Vector3f first = p.GetRunStart(), at = p.GetRunEnd();
            Vector3f x;
            if (!IntersectSegments(first, at, s.start, s.target, x)) continue;
            // The share of the path covered at the crossing is applied to the player's run as
            // well. If the ball crosses 1000 units into a path of 4000, r is 0.25, and the player
            // must be within 100 units of the crossing after a quarter of his run.
            const float r = GroundDistance(x, s.start) / path;
            const Vector3f onRun = first + (at - first) * r;
            if (GroundDistance(onRun, x) < 100.0f)
            {
                out = x;
                return &p;
            }
        }
    return nullptr;
}

void cBallTracker::ComputePosition(Vector3f& out, bool store)
{
    if (!m_Engine)
    {
        out = {};
        return;
    }
    const cBallState& s = State();
    const int32_t phase = m_Engine->GetPhase();
    // In these phases the ball goes with its holder, and the flight and the clock are not
    // consulted.
    if ((phase == 49 || phase == 62 || phase == 63 || phase == 54 || phase == 44) && s.holder)
    {
        out = s.holder->GetPosition();
        if (store)
        {
            m_Previous = m_Position;
            m_Position = out;
        }
        return;
    }
    const float T = m_Engine->GetPhaseDuration();
    const float D = m_Engine->GetClock() - m_Engine->GetPhaseStart();
    // The ball speeds up over the first tenth of the phase, holds its speed until seven tenths,
    // then slows to rest. For T of 10 the parts last 1, 6 and 3, and w is 8: the time the distance
    // would take at full speed. Over 4000 units v is 500, and the parts cover 250, 3000 and 750.
    const float a = 0.1f * T, c = 0.7f * T, dd = T - c;
    const float w = T - ((T - c) + a) / 2.0f;
    Vector3f v;
    if (w > 0.0f) v = (s.target - s.start) / w;
    Vector3f point;
    if (a <= D && D <= c)
        point = s.start + v * (D - a) + v * (a / 2.0f);
    else if (D < a)
    {
        point = s.start;
        if (D != 0.0f && a != 0.0f) point = s.start + (v / a) * (D * D / 2.0f);
    }
    else
    {
        const float r = T - D;
        point = s.target;
        // Measured back from the target by the time left, so the ball lands exactly on it when the
        // phase ends.
        if (r != 0.0f && dd != 0.0f) point = s.target - (v / dd) * (r * r / 2.0f);
    }
    ComputeHeight(point);
    if (store)
    {
        m_Previous = m_Position;
        m_Position = point;
        UpdateSink();
    }
    out = point;
}

float cBallTracker::ComputeHeight(Vector3f& point)
{
    m_Height = 0.0f;
    if (!m_Engine) return 0.0f;
    const cBallState& s = State();
    if (!s.IsLofted()) return 0.0f;
    const float G = GroundDistance(s.start, s.target);
    m_Height = G / 6.0f;
    const float T = m_Engine->GetPhaseDuration();
    const float p = T > 0.0f ? (m_Engine->GetClock() - m_Engine->GetPhaseStart()) / T : 0.0f;
    point.y = 0.0f;
    const int32_t n = s.Arcs();
    if (p == 0.0f || n == 0) return 0.0f;
    // A loft time of 1.2 brings t to 1 after five sixths of the phase; past that no arc matches
    // and the ball stays on the ground.
    const float t = p * s.loftTime;
    const auto boundary = [n](int32_t i)
    {
        if (i >= n) return 0.0f;
        return 1.0f - static_cast<float>(i * i) / (2.0f * static_cast<float>(n * n));
    };
    const float first = boundary(n - 1);
    for (int32_t i = n - 1; i >= 0; --i)
    {
        if (!(t <= boundary(i))) continue;
        const float e = t - boundary(i + 1), span = boundary(i) - boundary(i + 1);
        // The first arc peaks at a sixth of the ground distance, later ones in proportion to their
        // length: with three arcs, about 0.21 and 0.07 of that.
        const float peak = (span / first) * G / 6.0f;
        // Runs from 100 at take-off through 0 at the top to -100 at landing, in whole steps, which
        // makes the height below a parabola that is zero at both ends.
        const float x = 100.0f - std::round(e / (span / 2.0f) * 100.0f);
        point.y = peak - x * x * peak / 10000.0f;
        return point.y;
    }
    return 0.0f;
}
