// The play phases of the real-time match: one handler per phase 1..75 that gives every player his run for the
// step, sets the ball's flight and the roles around it, and for the decisive phases settles the outcome; and
// the operations the handlers share.
#pragma once

#include <cstdint>

#include "game/match/match_engine.h"

namespace MatchPhase
{
// Fills the engine's table: slot 0 stays empty; shared handlers serve the phases they are named for.
void FillTable(MatchPhaseHandler table[cMatchEngine::kPhaseCount]);

// The player's run from start to end: run time = ground distance / run speed, at least 1.0; the step lasts at
// least that long. Answers the run time.
float SetRun(cMatchPlayer& player, const Vector3f& start, const Vector3f& end);
// The throw-in taker of the player's team for a ball out on the left (x = 0) or right: a defender searched
// from the flank's end, else the first active midfielder or forward by slot; 0 for none.
int32_t FindThrowInTaker(const cMatchPlayer& player, bool leftSide);
// The team's last shoot-out kick went in.
bool LastShootOutKickScored(const cMatchTeam& team);

// A handler that finds nothing to do hands its player to another phase's handler: the phase is written into
// the engine and that handler's result answered. Chains are bounded so that none runs without a step of play:
// past kFallbackDepth hops within one handler call the ball is left at rest where it lies (a dead ball) and
// the answer is 0.
constexpr int32_t kFallbackDepth = 4;
int32_t FallBack(cMatchPlayer& player, int32_t phase);

// The direct free kick's shot at goal, for its taker within 6666.67 of the goal centre (with the shots).
int32_t DirectFreeKickShot(cMatchPlayer& taker);

// The 3 x 3 identity and the turn about the vertical axis, stored by rows.
void SetIdentity(float matrix[9]);
void SetRotationY(float matrix[9], float radians);

int32_t Idle(cMatchPlayer& player);
int32_t KickOffLineUp(cMatchPlayer& player);
int32_t KickOffPass(cMatchPlayer& player);
int32_t WalkOff(cMatchPlayer& player);
int32_t GoalKickSetUp(cMatchPlayer& player);
int32_t GoalKickWait(cMatchPlayer& player);
int32_t GoalKickStepBack(cMatchPlayer& player);
int32_t GoalKickRunUp(cMatchPlayer& player);
int32_t GoalKickTaken(cMatchPlayer& player);
int32_t ThrowInSetUp(cMatchPlayer& player);
int32_t RestartWait(cMatchPlayer& player);
int32_t ThrowInTaken(cMatchPlayer& player);
int32_t CornerSetUp(cMatchPlayer& player);
int32_t CornerWait(cMatchPlayer& player);
int32_t CornerStepBack(cMatchPlayer& player);
int32_t CornerRunUp(cMatchPlayer& player);
int32_t CornerTaken(cMatchPlayer& player);
int32_t DirectFreeKickSetUp(cMatchPlayer& player);
int32_t RestartRunUpStart(cMatchPlayer& player);
int32_t RestartRunUp(cMatchPlayer& player);
int32_t DirectFreeKickTaken(cMatchPlayer& player);
int32_t FreeKickSetUp(cMatchPlayer& player);
int32_t FreeKickTaken(cMatchPlayer& player);
int32_t DeepFreeKickSetUp(cMatchPlayer& player);
int32_t DeepFreeKickTaken(cMatchPlayer& player);
int32_t WideFreeKickSetUp(cMatchPlayer& player);
int32_t WideFreeKickTaken(cMatchPlayer& player);
int32_t PenaltySetUp(cMatchPlayer& player);
int32_t PenaltyTaken(cMatchPlayer& player);
int32_t Dribble(cMatchPlayer& player);
int32_t ShortPass(cMatchPlayer& player);
int32_t LongBall(cMatchPlayer& player);
int32_t ThroughBall(cMatchPlayer& player);
int32_t Cross(cMatchPlayer& player);
int32_t RunWithBall(cMatchPlayer& player);
int32_t Tackle(cMatchPlayer& player);
int32_t Foul(cMatchPlayer& player);
int32_t Clearance(cMatchPlayer& player);
int32_t LooseBall(cMatchPlayer& player);
int32_t Shield(cMatchPlayer& player);
int32_t Shot(cMatchPlayer& player);
int32_t Steer(cMatchPlayer& player);
int32_t GoalCelebration(cMatchPlayer& player);
int32_t KeeperHoldsAfterSave(cMatchPlayer& player);
int32_t KeeperHolds(cMatchPlayer& player);
int32_t Caution(cMatchPlayer& player);
int32_t SendingOff(cMatchPlayer& player);
int32_t Injury(cMatchPlayer& player);
int32_t ShortPause(cMatchPlayer& player);
int32_t BreakGathering(cMatchPlayer& player);
int32_t ShootOutStart(cMatchPlayer& player);
int32_t ShootOutNextKicker(cMatchPlayer& player);
int32_t ShootOutRunUpStart(cMatchPlayer& player);
int32_t ShootOutRunUp(cMatchPlayer& player);
int32_t ShootOutKick(cMatchPlayer& player);
int32_t ShootOutWalkBack(cMatchPlayer& player);
int32_t ShootOutEnd(cMatchPlayer& player);
} // namespace MatchPhase
