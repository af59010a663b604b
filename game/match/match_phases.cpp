#include "game/match/match_phases.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/competitions/fixture.h"

namespace
{
constexpr float kMinimumFlight = 10.0f;

cMatchEngine* EngineOf(const cMatchPlayer& player)
{
    return player.GetTeam() && g_LiveMatchEngine ? player.GetEngine() : nullptr;
}

// True for the first handler call of a step, so that a step's single decision is taken once.
bool FirstCall(cMatchEngine& e)
{
    if (e.phaseActed == e.stepSerial) return false;
    e.phaseActed = e.stepSerial;
    return true;
}

cBallState& Ball(cMatchEngine& e)
{
    return e.GetBall().Current();
}

void MarkPlaysBall(cMatchPlayer& player)
{
    player.SetStatsWord2Flag(cMatchPlayer::kUpdated, true);
    player.SetStatsWord2Flag(cMatchPlayer::kPlaysBall, true);
}

// A new kick from where the ball lies: flags (flags AND 0xE1) OR 1, arc value 1.2, lofted on request.
void StartKick(cMatchEngine& e, bool lofted)
{
    cBallState& s = Ball(e);
    s.flags = static_cast<uint8_t>((s.flags & 0xE1) | 1);
    s.loftTime = 1.2f;
    if (lofted)
    {
        s.flags = static_cast<uint8_t>(s.flags | cBallState::kLofted);
        e.GetBall().SetArcs(1);
    }
}

// The flight to a point: its time from the kicker's kick speed, at least 10 ticks; the step lasts as long.
void FlyTo(cMatchEngine& e, cMatchPlayer& kicker, const Vector3f& to, float bonus, bool lofted)
{
    cBallState& s = Ball(e);
    s.start = s.target;
    s.target = to;
    s.spot = s.start;
    StartKick(e, lofted);
    const float speed = kicker.GetKickSpeed() + bonus;
    const float flight = std::max(kMinimumFlight, speed > 0.0f ? GroundDistance(s.start, to) / speed : 0.0f);
    s.decay = flight;
    e.SetPhaseDuration(flight);
    MarkPlaysBall(kicker);
}

// Marks the receiver and kicks the ball to where he stands.
void KickTo(cMatchEngine& e, cMatchPlayer& kicker, cMatchPlayer& receiver, float bonus, bool lofted)
{
    MarkPlaysBall(receiver);
    e.SetPassTarget(&receiver);
    FlyTo(e, kicker, receiver.LiveStep().runEnd, bonus, lofted);
}

float ForwardGain(const cMatchPlayer& from, const cMatchPlayer& to)
{
    const float dz = to.GetRunEnd().z - from.GetRunEnd().z;
    return from.AttacksUp() ? dz : -dz;
}

// The team-mate the ball goes to: the nearest (0), the most advanced of the three nearest ahead (1), or the
// one nearest the attacked goal (2); the nearest when no one else fits.
cMatchPlayer* PickReceiver(const cMatchPlayer& player, int32_t kind)
{
    cMatchTeam* team = player.GetTeam();
    cMatchEngine* e = player.GetEngine();
    int32_t slots[11];
    float distances[11];
    const int32_t count = player.FindNearestTeamMates(slots, distances, 10);
    if (count == 0) return nullptr;
    cMatchPlayer* best = &team->Player(slots[0]);
    if (kind == 1)
    {
        float bestGain = 0.0f;
        for (int32_t i = 0, seen = 0; i < count && seen < 3; ++i)
        {
            cMatchPlayer& mate = team->Player(slots[i]);
            const float gain = ForwardGain(player, mate);
            if (gain <= 0.0f) continue;
            ++seen;
            if (gain > bestGain) bestGain = gain, best = &mate;
        }
    }
    else if (kind == 2)
    {
        const Vector3f goal = e->GetPitch().GetAttackedGoalCentre(*team);
        float nearest = 1e30f;
        for (int32_t i = 0; i < count; ++i)
        {
            cMatchPlayer& mate = team->Player(slots[i]);
            const float d = GroundDistance(mate.LiveStep().runEnd, goal);
            if (d < nearest) nearest = d, best = &mate;
        }
    }
    return best;
}

// Not built yet: the passes' own rules (meeting runs, interceptions, the pass's success from the passer's
// skill). A pass reaches its man four times in five; otherwise it runs loose.
int32_t Pass(cMatchPlayer& player, int32_t kind, bool lofted)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    cMatchPlayer* receiver = PickReceiver(player, kind);
    if (!receiver) return 0;
    player.AddPassTried();
    KickTo(*e, player, *receiver, 0.0f, lofted);
    if (NextRandom() % 5 == 0)
    {
        // Astray, but on the pitch: only shots and clearances cross a line.
        e->GetBall().Scatter(1.0f);
        e->GetPitch().Clamp(Ball(*e).target, 0, false);
    }
    else
        player.AddPassCompleted();
    return 0;
}

// The team that defends the end the ball lies at.
int32_t DefendingSide(cMatchEngine& e, const Vector3f& ball)
{
    const bool lowEnd = ball.z < e.GetPitch().halfLength;
    // The first team's own goal is at the low end while it attacks upward.
    const bool firstDefendsLow = e.GetTeam(0).MatchesSideFlag();
    return lowEnd == firstDefendsLow ? 0 : 1;
}

cMatchPlayer* NearestPlaying(cMatchTeam& team, const Vector3f& point, bool keeperToo)
{
    cMatchPlayer* best = nullptr;
    float nearest = 1e30f;
    for (int32_t slot = keeperToo ? 0 : 1; slot < cMatchTeam::kPitchPlayers; ++slot)
    {
        cMatchPlayer& p = team.Player(slot);
        if (!p.IsPlaying()) continue;
        const float d = GroundDistance(p.LiveStep().runEnd, point);
        if (d < nearest) nearest = d, best = &p;
    }
    return best;
}

// Not built yet: the set-ups' positions, walls and set-piece roles. The restart side's taker walks to the ball
// and holds it; everyone else keeps his default movement.
enum eRestart
{
    kRestartGoalKick,
    kRestartThrowIn,
    kRestartCorner,
    kRestartFreeKick,
};

int32_t SetUpRestart(cMatchPlayer& player, eRestart kind)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!FirstCall(*e)) return 1;
    cBallState& s = Ball(*e);
    const Vector3f spot = s.spot;
    e->SetOutOfPlay(0);
    int32_t side = e->restartSide;
    if (kind == kRestartGoalKick)
        side = DefendingSide(*e, spot);
    else if (kind == kRestartCorner)
        side = 1 - DefendingSide(*e, spot);
    else if (kind == kRestartThrowIn)
        side = s.side == 0 || s.side == 1 ? 1 - s.side : e->restartSide;
    else if (s.fouled)
        side = e->SideOf(s.fouled) == 1 ? 1 : 0;
    e->restartSide = side;
    cMatchTeam& team = e->GetTeam(side);
    cMatchPlayer* taker = nullptr;
    if (kind == kRestartGoalKick && team.Player(0).IsPlaying())
        taker = &team.Player(0);
    else if (kind == kRestartThrowIn)
    {
        const int32_t slot = MatchPhase::FindThrowInTaker(team.Player(0), spot.x < e->GetPitch().halfWidth);
        if (slot > 0) taker = &team.Player(slot);
    }
    if (!taker) taker = NearestPlaying(team, spot, kind != kRestartCorner);
    if (!taker) return 1;
    s.start = s.target = spot;
    s.decay = 1.0f;
    MatchPhase::SetRun(*taker, taker->LiveStep().runStart, spot);
    taker->SetStatsWord2Flag(cMatchPlayer::kUpdated, true);
    e->SetHolder(taker);
    return player.IsHolder() ? 0 : 1;
}

// The holder waits with the ball; the others keep their default movement.
int32_t HolderStays(cMatchPlayer& player)
{
    if (!EngineOf(player)) return -1;
    return player.IsHolder() ? 0 : 1;
}

void ClearFoul(cMatchEngine& e)
{
    e.SetFouled(nullptr);
    e.SetOffender(nullptr);
}

} // namespace

namespace MatchPhase
{
float SetRun(cMatchPlayer& player, const Vector3f& start, const Vector3f& end)
{
    const float speed = player.GetRunSpeed();
    const float distance = GroundDistance(start, end);
    const float time = std::max(1.0f, speed > 0.0f ? distance / speed : 1.0f);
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
    return e->shootOutLastScored[&e->GetTeam(1) == &team ? 1 : 0];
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

int32_t Idle(cMatchPlayer& player)
{
    return EngineOf(player) ? 0 : -1;
}

// Not built yet: the kick-off line-up's own positions. Everyone walks to his formation place in his own half;
// the restart side's most advanced player takes the ball on the centre spot.
int32_t KickOffLineUp(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    const cPitch& pitch = e->GetPitch();
    const Vector3f centre{pitch.halfWidth, 0.0f, pitch.halfLength};
    if (FirstCall(*e))
    {
        e->ClearBallPlayers();
        e->PlaceBall(centre);
        e->SetOutOfPlay(0);
        cMatchTeam& team = e->GetTeam(e->restartSide);
        for (int32_t slot = cMatchTeam::kPitchPlayers - 1; slot >= 0; --slot)
            if (team.Player(slot).IsPlaying())
            {
                cMatchPlayer& kicker = team.Player(slot);
                SetRun(kicker, kicker.LiveStep().runStart, centre);
                kicker.SetStatsWord2Flag(cMatchPlayer::kUpdated, true);
                e->SetHolder(&kicker);
                break;
            }
    }
    if (player.IsHolder()) return 0;
    Vector3f home = player.GetDisplayedPosition();
    float x, z;
    if (pitch.CellCentre(player.GetFormationCell(), x, z)) home = {x, 0.0f, z};
    if (!player.AttacksUp()) home.z = pitch.length - home.z;
    home.z = player.AttacksUp() ? std::min(home.z, pitch.halfLength - 300.0f)
                                : std::max(home.z, pitch.halfLength + 300.0f);
    SetRun(player, player.LiveStep().runStart, home);
    return 0;
}

int32_t KickOffPass(cMatchPlayer& player)
{
    return Pass(player, 0, false);
}

int32_t WalkOff(cMatchPlayer& player)
{
    return EngineOf(player) ? 0 : -1;
}

int32_t GoalKickSetUp(cMatchPlayer& player)
{
    return SetUpRestart(player, kRestartGoalKick);
}

// Not built yet: the restart's delay of its own Part; the taker waits 5 to 10 seconds with the ball.
int32_t RestartWait(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    e->AddTime(125.0f + static_cast<float>(NextRandom() % 125));
    return 0;
}

int32_t GoalKickWait(cMatchPlayer& player)
{
    return RestartWait(player);
}

int32_t GoalKickStepBack(cMatchPlayer& player)
{
    return HolderStays(player);
}

int32_t GoalKickRunUp(cMatchPlayer& player)
{
    return HolderStays(player);
}

// Not built yet: the goal kick's own delivery; the keeper plays it long to an advanced team-mate.
int32_t GoalKickTaken(cMatchPlayer& player)
{
    return Pass(player, 1, true);
}

int32_t ThrowInSetUp(cMatchPlayer& player)
{
    return SetUpRestart(player, kRestartThrowIn);
}

int32_t ThrowInTaken(cMatchPlayer& player)
{
    return Pass(player, 0, false);
}

int32_t CornerSetUp(cMatchPlayer& player)
{
    return SetUpRestart(player, kRestartCorner);
}

int32_t CornerWait(cMatchPlayer& player)
{
    return RestartWait(player);
}

int32_t CornerStepBack(cMatchPlayer& player)
{
    return HolderStays(player);
}

int32_t CornerRunUp(cMatchPlayer& player)
{
    return HolderStays(player);
}

// Not built yet: the corner routines; the taker crosses to the team-mate nearest the goal.
int32_t CornerTaken(cMatchPlayer& player)
{
    if (player.IsHolder()) player.AddCorner();
    return Pass(player, 2, true);
}

int32_t DirectFreeKickSetUp(cMatchPlayer& player)
{
    return SetUpRestart(player, kRestartFreeKick);
}

int32_t RestartRunUpStart(cMatchPlayer& player)
{
    return HolderStays(player);
}

int32_t RestartRunUp(cMatchPlayer& player)
{
    return HolderStays(player);
}

// Not built yet: the free kicks' own deliveries and the direct free kick's shot; each is played forward.
int32_t FreeKickKick(cMatchPlayer& player, bool lofted)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (player.IsHolder()) ClearFoul(*e);
    return Pass(player, 1, lofted);
}

int32_t DirectFreeKickTaken(cMatchPlayer& player)
{
    return FreeKickKick(player, false);
}

int32_t FreeKickSetUp(cMatchPlayer& player)
{
    return SetUpRestart(player, kRestartFreeKick);
}

int32_t FreeKickTaken(cMatchPlayer& player)
{
    return FreeKickKick(player, true);
}

int32_t DeepFreeKickSetUp(cMatchPlayer& player)
{
    return SetUpRestart(player, kRestartFreeKick);
}

int32_t DeepFreeKickTaken(cMatchPlayer& player)
{
    return FreeKickKick(player, true);
}

int32_t WideFreeKickSetUp(cMatchPlayer& player)
{
    return SetUpRestart(player, kRestartFreeKick);
}

int32_t WideFreeKickTaken(cMatchPlayer& player)
{
    return FreeKickKick(player, true);
}

int32_t PenaltySetUp(cMatchPlayer& player)
{
    return SetUpRestart(player, kRestartFreeKick);
}

// Not built yet: the celebration's own moves; the goal is recorded once for the shooter's team and the side
// that conceded kicks off.
int32_t GoalCelebration(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (FirstCall(*e))
    {
        cMatchPlayer* shooter = e->GetShooter();
        const int32_t scorers = e->SideOf(shooter);
        if (scorers >= 0)
        {
            e->GetTeam(scorers).RecordGoal(shooter, false);
            e->restartSide = 1 - scorers;
        }
        else
            e->restartSide = Ball(*e).side == 0 ? 1 : 0;
        Ball(*e).link4 = nullptr;
    }
    return 1;
}

// Not built yet: the cards' own walks and the second caution's sending-off; the booking is recorded once.
int32_t Book(cMatchPlayer& player, int32_t kind)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!FirstCall(*e)) return 1;
    cMatchPlayer* offender = e->GetOffender();
    if (offender && offender->GetTeam())
    {
        offender->GetTeam()->RecordBooking(offender, kind);
        if (kind == MatchBooking::kSendingOff) offender->SetStatsWord2Flag(cMatchPlayer::kOffPitch, true);
        e->SetOffender(nullptr);
    }
    return 1;
}

int32_t Caution(cMatchPlayer& player)
{
    return Book(player, MatchBooking::kCaution);
}

int32_t SendingOff(cMatchPlayer& player)
{
    return Book(player, MatchBooking::kSendingOff);
}

// Not built yet: the injury itself (its type, the player's record, the substitution); play stops for it only.
int32_t Injury(cMatchPlayer& player)
{
    return EngineOf(player) ? 1 : -1;
}

int32_t ShortPause(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (e->LiveStep().phaseDuration < 5.0f) e->SetPhaseDuration(5.0f);
    return 0;
}

int32_t BreakGathering(cMatchPlayer& player)
{
    return EngineOf(player) ? 0 : -1;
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
    const uint32_t taken = ((m_StateWord >> 24) + 1) & 7;
    m_StateWord = (m_StateWord & ~(7u << 24)) | (taken << 24);
}

void cMatchTeam::SetShootOutGoal(int32_t kick, uint32_t value)
{
    if (kick < 0 || kick >= 5) return;
    m_StateWord |= value << (27 + kick);
}

void cMatchEngine::RecordShootOutKick(int32_t side, bool scored)
{
    side &= 1;
    cMatchTeam& team = m_Teams[side];
    team.SetShootOutGoal(shootOutKicks[side], scored ? 1u : 0u);
    team.CountShootOutKick();
    ++shootOutKicks[side];
    shootOutScored[side] += scored;
    shootOutLastScored[side] = scored;
}
