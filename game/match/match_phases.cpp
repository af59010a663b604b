/*
 * Gives the phase handlers their shared tools: setting runs, choosing players, passing play on to
 * another phase, the table from phase number to handler, and the shoot-out score. A handler with
 * nothing to do calls FallBack, which writes a new phase and runs its handler inside the same
 * call, so the two recurse. Runs are written to each player's live step, and the nearest-player
 * search reads those run ends back.
 */
#include "game/match/match_phases.h"

#include <algorithm>
#include <cmath>

#include "game/competitions/fixture.h"
#include "game/match/match_phase_kit.h"

using namespace MatchPhase::Kit;

namespace MatchPhase
{
float SetRun(cMatchPlayer& player, const Vector3f& start, const Vector3f& end)
{
    const float speed = player.GetRunSpeed();
    const float distance = GroundDistance(start, end);
    const float time = std::max(1.0f, speed > 0.0f ? distance / speed : 1.0f);
    // The duration is only raised here, so the longest run sets the step: 300 of ground at speed
    // 20 takes 15, and a later run of 8 leaves it at 15.
    if (cMatchEngine* e = player.GetEngine())
        if (e->LiveStep().phaseDuration < time) e->SetPhaseDuration(time);
    MatchPlayerStep& step = player.LiveStep();
    step.runStart = start;
    step.runEnd = end;
    step.runTime = time;
    return time;
}

int32_t FindThrowInTaker(const cMatchPlayer& player, bool leftSide)
{
    const cMatchTeam* team = player.GetTeam();
    if (!team) return 0;
    const int32_t defenders = std::clamp(team->GetFormationValue1(), 0, 10);
    // With four defenders the slots are tried 1, 2, 3, 4 when the two flags differ and 4, 3, 2, 1
    // when they agree.
    const bool upward = leftSide != team->MatchesSideFlag();
    for (int32_t i = 0; i < defenders; ++i)
    {
        const int32_t slot = upward ? 1 + i : defenders - i;
        if (team->Player(slot).IsPlaying()) return slot;
    }
    for (int32_t slot = defenders + 1; slot <= 10; ++slot)
        if (team->Player(slot).IsPlaying()) return slot;
    return 0;
}

bool LastShootOutKickScored(const cMatchTeam& team)
{
    const cMatchEngine* e = team.GetEngine();
    if (!e) return false;
    // Sides are told apart by address, so the team must be the engine's own object; a copy would
    // read as side 0.
    return e->shootOutLastScored[&e->GetTeam(1) == &team ? 1 : 0];
}

namespace
{
// Hops of the fallback chain under way; handlers run on one thread, one step at a time.
int32_t g_FallbackHops = 0;
} // namespace

int32_t FallBack(cMatchPlayer& player, int32_t phase)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    // Handlers nest through this call: four hops may be open at once and a fifth stops here. Phase
    // 0 is refused because its table slot is null.
    if (g_FallbackHops >= kFallbackDepth || phase <= 0 || phase >= cMatchEngine::kPhaseCount)
    {
        LeaveBallAtRest(*e);
        return 0;
    }
    // Must come before the call, as the handler is chosen by the engine's phase; the old phase is
    // not put back afterwards.
    e->SetPhase(phase);
    ++g_FallbackHops;
    const int32_t result = e->RunPhaseHandler(player);
    --g_FallbackHops;
    return result;
}

int32_t Kit::NearestList(cMatchTeam& team, const Vector3f& point, bool keeperToo,
                         const cMatchPlayer* excluded, cMatchPlayer* found[], int32_t max)
{
    cMatchPlayer* sorted[cMatchTeam::kPitchPlayers] = {};
    float distances[cMatchTeam::kPitchPlayers] = {};
    int32_t count = 0;
    for (int32_t slot = keeperToo ? 0 : 1; slot < cMatchTeam::kPitchPlayers; ++slot)
    {
        cMatchPlayer& p = team.Player(slot);
        if (&p == excluded || !p.IsPlaying()) continue;
        // Measured from where his run ends, not where he stands, so runs already set in this step
        // change the order.
        const float d = GroundDistance(p.LiveStep().runEnd, point);
        int32_t at = count;
        // The strict comparison keeps players at equal distance in slot order.
        while (at > 0 && d < distances[at - 1])
        {
            distances[at] = distances[at - 1];
            sorted[at] = sorted[at - 1];
            --at;
        }
        distances[at] = d;
        sorted[at] = &p;
        ++count;
    }
    count = std::min(count, max);
    std::copy(sorted, sorted + count, found);
    return count;
}

cMatchPlayer* Kit::NearestTo(cMatchTeam& team, const Vector3f& point, bool keeperToo, int32_t nth,
                             const cMatchPlayer* excluded)
{
    cMatchPlayer* found[cMatchTeam::kPitchPlayers] = {};
    const int32_t count = NearestList(team, point, keeperToo, excluded, found, cMatchTeam::kPitchPlayers);
    return nth < count ? found[nth] : nullptr;
}

void SetIdentity(float m[9])
{
    for (int32_t i = 0; i < 9; ++i)
        m[i] = i % 4 == 0 ? 1.0f : 0.0f;
}

void SetRotationY(float m[9], float a)
{
    const float c = std::cos(a), s = std::sin(a);
    const float rows[9] = {c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c};
    std::copy(rows, rows + 9, m);
}

void FillTable(MatchPhaseHandler t[cMatchEngine::kPhaseCount])
{
    for (int32_t i = 0; i < cMatchEngine::kPhaseCount; ++i)
        t[i] = nullptr;
    t[1] = KickOffLineUp;
    t[2] = t[5] = Idle;
    t[3] = KickOffPass;
    t[4] = WalkOff;
    t[6] = GoalKickSetUp;
    t[7] = GoalKickWait;
    t[8] = GoalKickStepBack;
    t[9] = GoalKickRunUp;
    t[10] = GoalKickTaken;
    t[11] = ThrowInSetUp;
    t[12] = t[20] = t[25] = t[30] = t[35] = t[40] = RestartWait;
    t[13] = ThrowInTaken;
    t[14] = CornerSetUp;
    t[15] = CornerWait;
    t[16] = CornerStepBack;
    t[17] = CornerRunUp;
    t[18] = CornerTaken;
    t[19] = DirectFreeKickSetUp;
    // Phases 19 to 43 are five blocks of five: set-up, wait, run-up start, run-up, kick. The
    // shared handlers therefore recur at every fifth slot.
    t[21] = t[26] = t[31] = t[36] = t[41] = RestartRunUpStart;
    t[22] = t[27] = t[32] = t[37] = t[42] = RestartRunUp;
    t[23] = DirectFreeKickTaken;
    t[24] = FreeKickSetUp;
    t[28] = FreeKickTaken;
    t[29] = DeepFreeKickSetUp;
    t[33] = DeepFreeKickTaken;
    t[34] = WideFreeKickSetUp;
    t[38] = WideFreeKickTaken;
    t[39] = PenaltySetUp;
    t[43] = PenaltyTaken;
    t[44] = Dribble;
    t[45] = ShortPass;
    t[46] = LongBall;
    t[47] = ThroughBall;
    t[48] = Cross;
    t[49] = RunWithBall;
    t[50] = Tackle;
    t[51] = Foul;
    t[52] = Clearance;
    t[53] = LooseBall;
    t[54] = Shield;
    t[55] = Shot;
    for (int32_t i = 56; i <= 60; ++i)
        t[i] = Steer;
    t[61] = GoalCelebration;
    t[62] = KeeperHoldsAfterSave;
    t[63] = KeeperHolds;
    t[64] = Caution;
    t[65] = SendingOff;
    t[66] = Injury;
    t[67] = ShortPause;
    t[68] = BreakGathering;
    t[69] = ShootOutStart;
    t[70] = ShootOutNextKicker;
    t[71] = ShootOutRunUpStart;
    t[72] = ShootOutRunUp;
    t[73] = ShootOutKick;
    t[74] = ShootOutWalkBack;
    t[75] = ShootOutEnd;
}
} // namespace MatchPhase

void cMatchTeam::CountShootOutKick()
{
    // Bits 24 to 26 hold the count, which wraps from 7 to 0; the goal bits above stay untouched.
    const uint32_t taken = ((m_StateWord >> 24) + 1) & 7;
    m_StateWord = (m_StateWord & ~(7u << 24)) | (taken << 24);
}

void cMatchTeam::SetShootOutGoal(int32_t kick, uint32_t value)
{
    if (kick < 0 || kick >= 5) return;
    // Kick 0 lands in bit 27 and kick 4 in bit 31. The value must be 0 or 1, or it would spill
    // into the next kick's bit.
    m_StateWord |= value << (27 + kick);
}

void cMatchEngine::RecordShootOutKick(int32_t side, bool scored)
{
    side &= 1;
    cMatchTeam& team = m_Teams[side];
    // The kick count is still this kick's index from 0, so it may be raised only afterwards. From
    // the sixth kick on no goal bit is set, but the totals below still count it.
    team.SetShootOutGoal(shootOutKicks[side], scored ? 1u : 0u);
    team.CountShootOutKick();
    ++shootOutKicks[side];
    shootOutScored[side] += scored;
    shootOutLastScored[side] = scored;
}
