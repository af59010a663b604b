// A match player's movement: his run in each simulation step, his condition over the match, his offside
// count, the coach's remarks about him, and the figure's move between steps.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/match/match_engine.h"
#include "game/match/match_player.h"
#include "game/people/player.h"
#include "game/world/game_random.h"

namespace
{
// The coach's remarks about a player in the human manager's match.
enum eCommentary : int32_t
{
    kCommentOneGoal = 1231,
    kCommentTwoGoals = 1233,
    kCommentThreeGoals = 1235,
    kCommentStarOdd = 1229,
    kCommentStarWinning = 1237,
    kCommentStarLevel = 1239,
    kCommentStarLosing = 1241,
    kCommentPoorWinning = 1251,
    kCommentPoorLevel = 1247,
    kCommentPoorLosing = 1243,
    kCommentTiring = 1293,
    kCommentTiredWinning = 1255,
    kCommentTiredLevel = 1258,
    kCommentTiredLosing = 1261,
};

// StepUpdate() gives a player a run only in these states. In the others it returns after setting
// kUpdated, so his live step keeps the values it already had.
bool IsStepPeriod(int32_t state)
{
    return state >= 2 && state <= 27 && state != 7 && state != 13 && state != 14 && state != 21 &&
           state != 26;
}

// FrameUpdate() asks this for the player on the ball: in these phases he stands still once his run
// is over, where others drift.
bool IsFreeKickOpening(int32_t phase)
{
    switch (phase)
    {
    case 19:
    case 20:
    case 24:
    case 25:
    case 29:
    case 30:
    case 34:
    case 35:
        return true;
    default:
        return false;
    }
}
// Steer() passes every outfield player's target through here while his team has the ball. Only z
// is limited, and only in the attacking direction, so a target further back stays as it is.
Vector3f HeldOnside(const cMatchPlayer& player, Vector3f point)
{
    // Mends offside given at most forward passes: a forward of the side in possession waits on the
    // second-last opponent's shoulder instead of standing where his cell would put him, as the table knows the
    // ball, not the opponents' line (without it some sixteen offsides a match, four with it).
    const cMatchEngine* engine = player.GetEngine();
    const cMatchTeam* opponents = player.GetOpponents();
    if (!engine || !opponents) return point;
    const cPitch& pitch = engine->GetPitch();
    // The gap kept to the opponents' line is one fine row of the pitch grid.
    const float shoulder = pitch.length / static_cast<float>(PitchCell::kFineRows);
    const bool up = player.AttacksUp();
    float z[cMatchTeam::kPitchPlayers];
    int32_t found = 0;
    for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
        if (opponents->Player(slot).IsPlaying()) z[found++] = opponents->Player(slot).LiveStep().runStart.z;
    // With fewer than two opponents playing there is no second-last man, and z[1] would not have
    // been filled.
    if (found < 2) return point;
    // Where they stood as this step opened: the second highest for a side attacking up, else the second lowest.
    if (up)
        std::sort(z, z + found, [](float a, float b) { return a > b; });
    else
        std::sort(z, z + found);
    // The inner max keeps the limit from falling short of the halfway line. If the second-last
    // opponent stands in the other half, the player may still go up to halfway, and the limit then
    // no longer depends on z[1].
    if (up)
        point.z = std::min(point.z, std::max(z[1] - shoulder, pitch.halfLength));
    else
        point.z = std::max(point.z, std::min(z[1] + shoulder, pitch.halfLength));
    return point;
}
} // namespace

// Runs once per step for each player. The phase handler moves him first, and its result decides
// what follows: -1 ends the update at once, without clamp or remark; 1 asks for the general
// movement in Steer(); anything else keeps the run the handler wrote. Both latter cases end with
// the run end clamped to the pitch.
void cMatchPlayer::StepUpdate()
{
    cMatchEngine* engine = GetEngine();
    if (!engine || HasStatsWord2Flag(kUpdated)) return;
    // Set before the handler runs, so another call for the same player returns at once until the
    // flag is cleared.
    SetStatsWord2Flag(kUpdated, true);
    if (!IsStepPeriod(engine->GetPeriodState())) return;
    m_Live.runTime = 1.0f;
    const int32_t result = engine->RunPhaseHandler(*this);
    if (result == -1) return;
    if (result == 1) Steer();
    engine->GetPitch().Clamp(m_Live.runEnd, 0, false);
    // Mends minutes played counted short: his time on the pitch is added by the engine once later handlers
    // have settled the step's length (MovePlayers).
    Comment();
}

// A point on the line from his own goal centre to the ball's target. On a pitch longer than 3000
// units he comes out by the fraction 3000 / length of that line; on a shorter one the min() stops
// him at the target instead of beyond it.
Vector3f cMatchPlayer::GuardPoint() const
{
    const cMatchEngine* engine = GetEngine();
    const cPitch& pitch = engine->GetPitch();
    const Vector3f goal = pitch.GetOwnGoalCentre(*m_Team);
    return goal + (engine->GetBall().GetTarget() - goal) * std::min(1.0f, 3000.0f / pitch.length);
}

// Steer() passes selector 1 when his team has the ball and 0 when it has not. The lookup takes his
// cell as seen by a side attacking up, so a side attacking down hands in the mirrored cell and
// says so with the last argument.
Vector3f cMatchPlayer::FormationTarget(int32_t selector)
{
    cMatchEngine* engine = GetEngine();
    const bool up = AttacksUp();
    const PitchCell cell = GetFormationCell();
    const PitchCell home = up ? cell : cell.Mirrored();
    const PitchCell target =
        engine->GetFormations().LookupPosition(selector, home, engine->GetBall().GetTarget(), !up);
    // The start of his run is the fallback: if the target cell has no centre he is sent to where
    // he stands, before the adjustments and the jitter.
    Vector3f point = m_Live.runStart;
    float x, z;
    if (engine->GetPitch().CellCentre(target, x, z)) point = {x, 0.0f, z};
    ApplyPositionAdjustments(point, m_Team->Instructions(), up, *this);
    engine->GetPitch().Jitter(point, 0.5f, 0.0f);
    return point;
}

// Sets the live run toward a point, given how far he can get in the duration. With reach 60 and
// duration 20, a point 30 away gives f = 2: he arrives, and the run time drops to 10. A point 120
// away gives f = 0.5: he covers half the way in the full 20.
void cMatchPlayer::MoveToward(const Vector3f& point, float reach, float duration)
{
    const float d = GroundDistance(m_Live.runStart, point);
    // Also keeps the division below from a zero distance.
    if (!(d > 0.0f))
    {
        m_Live.runEnd = point;
        m_Live.runTime = duration;
        return;
    }
    float f = reach / d;
    if (f > 1.0f)
    {
        m_Live.runTime = duration / f;
        f = 1.0f;
    }
    else
        m_Live.runTime = duration;
    m_Live.runEnd = m_Live.runStart + (point - m_Live.runStart) * f;
}

// Chooses one of three runs: the goalkeeper's guard point, the formation target, or the ball
// itself for the one player of the side without the ball who is nearest to it. The ball's receiver
// is left out, so the run already in his live step stands.
void cMatchPlayer::Steer()
{
    cMatchEngine* engine = GetEngine();
    if (!engine || !m_Team) return;
    cBallTracker& ball = engine->GetBall();
    if (ball.GetReceiver() == this) return;
    const float duration = engine->GetPhaseDuration();
    const float speed = GetRunSpeed();
    // A phase without a duration still needs a reach, so three ticks of running stand in for it.
    const float reach = duration == 0.0f ? speed * 3.0f : speed * duration;

    const auto guard = [&]
    {
        const Vector3f point = GuardPoint();
        const float d = GroundDistance(m_Live.runStart, point);
        // The guard run is cut to what his speed allows: with 40 ticks needed and 20 available, f
        // is 0.5. Unlike MoveToward(), it keeps the full duration even when he arrives early.
        const float time = speed > 0.0f ? d / speed : 0.0f;
        const float f = time > duration && time > 0.0f ? duration / time : 1.0f;
        m_Live.runEnd = m_Live.runStart + (point - m_Live.runStart) * f;
        m_Live.runTime = duration;
    };

    if (m_Team->HasBall())
    {
        if (IsGoalkeeperSlot())
            guard();
        else
            MoveToward(HeldOnside(*this, FormationTarget(1)), reach, duration);
        return;
    }
    cMatchPlayer* chasers[2][1] = {};
    ball.FindNearestPlayers(chasers[0], chasers[1], 1, false);
    const bool chaser = chasers[m_Team->IsHomeTeam() ? 0 : 1][0] == this;
    // In phase 54 the chaser holds back three times in four. The random number is drawn only for
    // the chaser in that phase; reordering the test would shift the game's random sequence.
    const bool holdsBack = !chaser || (engine->GetPhase() == 54 && NextRandom() % 4 != 0);
    if (holdsBack)
    {
        if (IsGoalkeeperSlot())
            guard();
        else
            MoveToward(FormationTarget(0), reach, duration);
        return;
    }
    Vector3f from = m_Live.runStart;
    from.y = 0.0f;
    const Vector3f end = ball.GetTarget();
    const float d = GroundDistance(from, end);
    Vector3f point = end;
    // A ball beyond his reach is replaced by the point he can get to on the way. The height is
    // dropped from both ends, so he runs along the ground even when the target is in the air.
    if (d > reach && d > 0.0f) point = from + (end - from) * (reach / d);
    point.y = 0.0f;
    m_Live.runStart.y = 0.0f;
    MoveToward(point, reach, duration);
}

// Distance and time shrink together, so his speed stays the same: 40 units in 20 ticks at factor
// 0.5 become 20 units in 10.
void cMatchPlayer::ScaleRun(float factor)
{
    m_Live.runEnd = m_Live.runStart + (m_Live.runEnd - m_Live.runStart) * factor;
    m_Live.runTime *= factor;
}

void cMatchPlayer::RecoverAtHalfTime()
{
    cPlayer* player = GetPlayer();
    if (!player) return;
    const int32_t condition = std::clamp(player->GetCondition(), 1, 100);
    // Recovery reads skill 17 with the recovery bonus (type 3), not the tiring one.
    const int32_t recovery = player->ScaleSkill(player->GetStoredSkill(17), player->GetTrainingBonus(3));
    // A fifth of the recovery value is added, up to 95, and the outer max keeps a fitter player
    // from losing any. With recovery 60, condition 80 becomes 92, 90 stops at 95, and 97 stays 97.
    player->SetCondition(std::max(condition, std::min(95, condition + recovery / 5)));
}

// May take one point of condition. The clock is cut into n equal stretches per 135000 ticks (90
// minutes at 25 a second), and a call in the first n ticks of a stretch has an even chance to tire
// him. A higher skill 17 gives a smaller n, so fewer and narrower windows; condition does not fall
// below 50 here.
void cMatchPlayer::Tire()
{
    cPlayer* player = GetPlayer();
    const cMatchEngine* engine = GetEngine();
    if (!player || !engine || !IsPlaying()) return;
    const int32_t s = player->ScaleSkill(player->GetStoredSkill(17), player->GetTrainingBonus(1));
    static const int32_t kLimits[12] = {30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 90};
    static const int32_t kBases[13] = {50, 48, 45, 42, 40, 38, 35, 32, 30, 28, 26, 24, 20};
    int32_t band = 0;
    while (band < 12 && s >= kLimits[band])
        ++band;
    // The integer division gives 26, so the base loses 1 before the clamp. Skill 62 passes seven
    // limits, takes base 32 and ends at n = 36, a window every 3750 ticks. Outfield players range
    // from 25 to 45.
    int32_t n = std::clamp(kBases[band] + 5000 / (11 * 17) - 27, 20, 40) + 5;
    if (IsGoalkeeperSlot()) n = 10;
    const int32_t k = static_cast<int32_t>(engine->GetClock());
    const int32_t condition = player->GetCondition();
    if (k != 0 && k % (135000 / n) < n && condition > 50 && NextRandom() % 2 != 0)
        player->SetCondition(condition - 1);
}

// The more offsides the team already has, the less often another is counted: up to 2 each one
// counts, from 3 to 6 one in two, from 7 to 10 one in four, above that one in eight.
void cMatchPlayer::CountOffside()
{
    if (!m_Team) return;
    const int32_t total = m_Team->SumOffsides();
    bool chosen = true;
    if (total > 10)
        chosen = NextRandom() % 8 == 0;
    else if (total > 6)
        chosen = NextRandom() % 4 == 0;
    else if (total > 2)
        chosen = NextRandom() % 2 == 0;
    // The counter is the top four bits of the word, so one more at 15 would wrap it to 0.
    if (chosen && GetOffsides() < 15) m_Stats1 += 1u << 28;
}

// Makes at most one remark about him while kCommented is set, and only when the engine holds no
// other. A rating of 95 or more is praised, 55 or less criticised, and between them only a
// condition of 65 or less is worth a word.
void cMatchPlayer::Comment()
{
    cMatchEngine* engine = GetEngine();
    if (!engine || !m_Team || !m_Team->IsHumanClub() || engine->HasCommentary() ||
        HasStatsWord2Flag(kCommented))
        return;
    const cClub* club = m_Team->GetClub();
    if (!club) return;
    const RecordRef coach = club->Personnel().GetCoachRef();
    if (engine->GetDisplayMinute() < GetCommentMinute()) return;
    if (m_Team->WasSubstitutedOn(m_Person)) return;
    const int32_t r = GetLiveRating();
    // An odd or even rating picks between two wordings, without touching the random sequence.
    const bool even = r % 2 == 0;
    const int32_t own = m_Team->CountGoals();
    const cMatchTeam* opponents = GetOpponents();
    const int32_t against = opponents ? opponents->CountGoals() : 0;
    const auto byScore = [own, against](int32_t winning, int32_t level, int32_t losing) {
        return own > against ? winning : own == against ? level : losing;
    };

    int32_t type = 0;
    RecordRef first = coach, second = m_Person;
    if (r >= 95)
    {
        // No goals, or more than three, fall through to the general praise.
        const int32_t goals = CountGoals();
        if (goals == 1)
            type = kCommentOneGoal;
        else if (goals == 2)
            type = kCommentTwoGoals;
        else if (goals == 3)
            type = kCommentThreeGoals;
        else
            type =
                even ? byScore(kCommentStarWinning, kCommentStarLevel, kCommentStarLosing) : kCommentStarOdd;
    }
    else if (r <= 55)
        type = byScore(kCommentPoorWinning, kCommentPoorLevel, kCommentPoorLosing);
    else
    {
        const cPlayer* player = GetPlayer();
        // Leaves kCommented unset, so he can still be remarked on in a later step.
        if (!player || player->GetCondition() > 65) return;
        if (even)
        {
            type = kCommentTiring;
            first = m_Person;
            second = RecordRef();
        }
        else
            type = byScore(kCommentTiredWinning, kCommentTiredLevel, kCommentTiredLosing);
    }
    engine->SetCommentary(type, first, second);
    SetStatsWord2Flag(kCommented, true);
}

// Plans the figure's run with a soft start and stop: it speeds up over the first quarter, cruises,
// and slows over the last. FrameUpdate() then only evaluates the stored values.
void cMatchPlayer::PlanMove(const Vector3f& p0, const Vector3f& p1, float duration, float clock)
{
    m_NewMove = 1;
    const float speed = GetRunSpeed();
    const float dist = GroundDistance(p0, p1);
    m_MoveTime = speed > 0.0f ? dist / speed : 0.0f;
    // A run that would outlast the step is squeezed into its duration, so the figure still arrives
    // on time.
    const float M = std::min(m_MoveTime, duration);
    m_AccelerationEnd = std::trunc(M / 4.0f + 0.5f);
    m_DecelerationStart = std::trunc(3.0f * M / 4.0f + 0.5f);
    const float a = m_AccelerationEnd, b = m_DecelerationStart;
    // The ramps cover half of what cruising would, so W is the cruise time for the same distance.
    // For M = 40, a = 10, b = 30 and W = 30; 60 units give a cruise of 2 per tick, and the ramps
    // cover 10 each, the cruise 40.
    const float W = M - (a + (M - b)) / 2.0f;
    const Vector3f delta = p1 - p0;
    m_Cruise = W != 0.0f ? delta / W : Vector3f{};
    m_AccelerationOffset = m_DecelerationOffset = m_Cruise * 0.9f;
    m_Acceleration = a != 0.0f ? m_Cruise * 0.1f / a : Vector3f{};
    m_Deceleration = (M - b) != 0.0f ? m_Cruise * 0.1f / (M - b) : Vector3f{};

    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    m_Sway = length > 0.0f ? delta / length : Vector3f{};
    // The figure's own generator, so that drawing never moves the game's sequence.
    uint32_t seed = static_cast<uint32_t>(m_Person.kind) * (1u << 24) + m_Person.index +
                    static_cast<uint32_t>(static_cast<int32_t>(clock));
    // Keeps the seed to 31 bits and off zero.
    seed &= 0x7FFFFFFFu;
    if (seed == 0) seed = 1;
    GameRandom random(seed);
    // A run straight along one axis would leave the other without drift, so a small random part
    // fills it in: a remainder of 2 gives 0.3, scaled below to 3 on x or 2.1 on z.
    if (m_Sway.x == 0.0f) m_Sway.x = static_cast<float>(random.Next() % 5) / 10.0f + 0.1f;
    if (m_Sway.z == 0.0f) m_Sway.z = static_cast<float>(random.Next() % 5) / 10.0f + 0.1f;
    m_Sway.x *= 10.0f;
    m_Sway.z *= 7.0f;
}

// Places the figure for the current frame from the oldest record. The player's history and the
// engine's must be pushed together, since the run comes from one and its start time and duration
// from the other.
void cMatchPlayer::FrameUpdate()
{
    cMatchEngine* engine = GetEngine();
    if (!engine) return;
    const MatchPlayerStep& shown = m_History[m_HistoryCount > 0 ? m_HistoryCount - 1 : 0];
    const Vector3f p0 = shown.runStart, p1 = shown.runEnd;
    const MatchStateRecord& state = engine->ShownStep();
    const float S = state.phaseStart, D = state.phaseDuration, C = engine->GetClock();
    const float v = GetRunSpeed();
    if (engine->lastTickStep > 0.0f) m_PreviousDisplayed = m_Displayed;
    if (C == S + 1.0f) PlanMove(p0, p1, D, C);

    // e is the time since the step began, r the time left of the run. The pieces below meet at a
    // and b, so the figure does not jump between them.
    const float e = C - S, M = std::min(m_MoveTime, D), r = M - e;
    const float a = m_AccelerationEnd, b = m_DecelerationStart;
    if (e <= 0.0f)
        m_Displayed = p0;
    else if (e < a)
        m_Displayed = p0 + m_AccelerationOffset * (e / 2.0f) + m_Acceleration * (e * e / 2.0f);
    else if (e <= b)
        m_Displayed = p0 + m_Cruise * (a / 2.0f) + m_Cruise * (e - a);
    else if (r > 0.0f)
        m_Displayed = p1 - (m_DecelerationOffset * (r / 2.0f) + m_Deceleration * (r * r / 2.0f));
    else if (engine->lastTickStep != 1.0f)
        m_Displayed = p1;
    else
    {
        const cBallTracker& ball = engine->GetBall();
        if (IsGoalkeeperSlot() || (ball.GetHolder() == this && IsFreeKickOpening(engine->GetPhase())))
            m_Sway = Vector3f{};
        else
        {
            // The first drifting frame uses the sway as planned; later ones bend it toward the run
            // end, so he circles back instead of wandering off.
            if (m_NewMove)
                m_NewMove = 0;
            else
            {
                const Vector3f toward = p1 - m_Displayed;
                const float length =
                    std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
                if (length > 0.0f) m_Sway = m_Sway + toward / length;
            }
            const float sway = std::sqrt(m_Sway.x * m_Sway.x + m_Sway.y * m_Sway.y + m_Sway.z * m_Sway.z);
            // The drift is never faster per frame than his running speed.
            if (sway > v && sway > 0.0f) m_Sway = m_Sway * (v / sway);
        }
        m_Displayed = m_Displayed + m_Sway;
        // The record before the oldest is shown next. Starting its run where he drifted to avoids
        // a jump at the change of step.
        if (m_HistoryCount > 1) m_History[m_HistoryCount - 2].runStart = m_Displayed;
    }
    RefreshInfoPanel();
}
