// Restarts after the ball left the pitch: the goal kick, the throw-in and the corner. Each places both teams,
// lets the clock run for the delay, brings the taker to the ball and plays it.
#include <cstdint>

#include "game/match/match_phase_kit.h"

using namespace MatchPhase::Kit;

namespace
{
// Used for more than the run-ups: it is also the width of the strip along each goal line that
// ThrowInSetUp moves players out of.
constexpr float kStepBack = 500.0f;
constexpr float kGoalKickBonus = 50.0f;
constexpr float kThrowBonus = 35.0f;
constexpr float kCornerBonus = 25.0f;
constexpr float kKeeperOut = 250.0f;
constexpr float kSpotDepth = 2000.0f;
constexpr float kEdgeDepth = 3000.0f;
constexpr float kGoalLineMargin = 166.67f;

// The width must stay below 32, since shifting 1u by 32 bits is undefined.
uint32_t Bits(uint32_t word, int32_t shift, int32_t width)
{
    return (word >> shift) & ((1u << width) - 1);
}

// The first group whose running count passes i; the number of groups when none does.
int32_t GroupOf(const uint32_t* counts, int32_t groups, int32_t i)
{
    uint32_t sum = 0;
    // A negative i turns into a huge unsigned number, passes no group and ends in the overflow
    // value groups, so callers need a table entry for that index too.
    for (int32_t g = 0; g < groups; ++g)
        if (static_cast<uint32_t>(i) < (sum += counts[g])) return g;
    return groups;
}

// The side that takes a throw-in or corner: the one that did not touch the ball last (the restart side when
// no one did). Naming the taker writes his side into the ball's side flag, so once he is named his side
// stands for the rest of the set-up.
int32_t TakingSide(const cMatchEngine& e)
{
    if (const cMatchPlayer* taker = e.GetSetPieceTaker()) return e.SideOf(taker);
    const int32_t last = e.GetBall().Current().side;
    if (last == 0 || last == 1) return 1 - last;
    // With no last toucher, any restart side other than 1 counts as side 0, so the result is a
    // valid side index.
    return e.restartSide == 1 ? 1 : 0;
}

// The corner points of the end the ball is at.
struct CornerEnd
{
    bool low = true;
    bool left = true;
    float Line() const { return low ? 0.0f : kPitchLength; }
    // Depths are measured from the goal line at the ball's end: 2000 stays 2000 at the low end and
    // becomes kPitchLength - 2000 at the high one.
    float Depth(float d) const { return low ? d : kPitchLength - d; }
    Vector3f Spot() const { return {kCentreX, 0.0f, Depth(kSpotDepth)}; }
    Vector3f Edge() const { return {kCentreX, 0.0f, Depth(kEdgeDepth)}; }
    Vector3f Centre() const { return {kCentreX, 0.0f, Line()}; }
    // The near post is the one on the flank where the ball lies, so near and far swap with left.
    Vector3f NearPost() const { return {left ? kCentreX - kPost : kCentreX + kPost, 0.0f, Line()}; }
    Vector3f FarPost() const { return {left ? kCentreX + kPost : kCentreX - kPost, 0.0f, Line()}; }
};

CornerEnd EndOf(const Vector3f& at)
{
    // The order must match the members of CornerEnd, low then left. A ball exactly on halfway
    // counts as the high end, and one exactly on the centre line as the right flank.
    return {at.z < kHalfway, at.x < kCentreX};
}

// The holder of the restart's delay and run-ups: the ball rests, he keeps it.
cMatchPlayer* HolderOf(cMatchPlayer& player, cMatchEngine*& e, int32_t& result)
{
    e = EngineOf(player);
    // A null return has two causes, and callers pass result straight on to tell them apart: -1
    // without an engine, 0 when the player is simply not the holder.
    result = e ? 0 : -1;
    return e && player.IsHolder() ? &player : nullptr;
}
} // namespace

namespace MatchPhase
{
// Shares the outfield slots among five groups whose sizes are packed in bits 0 to 11 of the state
// word. The counts stand in the order of kPlaces, not in bit order, and the two arrays must be
// changed together. Word 137 means two at the spot, one at the near post and one near the spot:
// slots 1 and 2 get the spot, 3 the near post, 4 the near-spot place, and 5 onwards kCornerBack.
int32_t CornerDefenderPlace(uint32_t word, int32_t slot)
{
    const uint32_t counts[5] = {Bits(word, 2, 5), Bits(word, 0, 1), Bits(word, 1, 1), Bits(word, 7, 3),
                                Bits(word, 10, 2)};
    static constexpr int32_t kPlaces[6] = {kCornerAtSpot, kCornerNearPost, kCornerFarPost, kCornerNearSpot,
                                           kCornerEdge, kCornerBack};
    return kPlaces[GroupOf(counts, 5, slot - 1)];
}

// The attacking counterpart reads bits 12 to 21 of the same word, two bits a group, so a group
// holds at most three. The position counts from 0 in the set-piece order, where the defenders'
// slots count from 1.
int32_t CornerAttackerPlace(uint32_t word, int32_t position)
{
    const uint32_t counts[5] = {Bits(word, 18, 2), Bits(word, 14, 2), Bits(word, 16, 2), Bits(word, 12, 2),
                                Bits(word, 20, 2)};
    static constexpr int32_t kPlaces[6] = {kCornerAtSpot, kCornerNearPost, kCornerFarPost, kCornerOnKeeper,
                                           kCornerEdge, kCornerBack};
    return kPlaces[GroupOf(counts, 5, position)];
}

// Picks at random from the second half of the list: with 10 listed the index is 5 to 9, with 7 it
// is 3 to 5. A result of -1 means there is nobody to kick to, and the caller must check for it
// before indexing.
int32_t GoalKickReceiverIndex(int32_t listed)
{
    // Half the list is 0 below two team-mates: the only one listed takes it, and with none nobody does.
    if (listed < 2) return listed - 1;
    const int32_t half = listed / 2;
    return half + static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(half));
}

int32_t GoalKickSetUp(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    const Vector3f ball = Ball(*e).target;
    const Vector3f start = player.LiveStep().runStart;
    Vector3f target = FormationPoint(player);
    if (player.IsGoalkeeperSlot())
    {
        // The keeper of the half the ball lies in takes it, whoever touched it last.
        const bool ownHalf = player.AttacksUp() ? ball.z <= kHalfway : ball.z > kHalfway;
        // The other keeper keeps his formation point. A ball exactly on halfway belongs to the
        // side attacking up, so two sides attacking opposite ways never both claim it.
        if (ownHalf)
        {
            target = ball;
            NameTaker(*e, player);
        }
    }
    else
    {
        // Midfielders line up on halfway, while the other outfield players cover half their
        // distance to it: a formation point 2000 short of the line ends 1000 short. Everyone then
        // shifts by kPost toward the ball's flank.
        if (player.IsMidfieldSlot())
            target.z = kHalfway;
        else
            target.z += (kHalfway - target.z) / 2.0f;
        target.x += ball.x < kCentreX ? -kPost : kPost;
        Scatter(*e, target, 1.0f);
    }
    SetRun(player, start, target);
    return 0;
}

int32_t GoalKickWait(cMatchPlayer& player)
{
    return RestartWait(player);
}

int32_t GoalKickStepBack(cMatchPlayer& player)
{
    cMatchEngine* e = nullptr;
    int32_t result = 0;
    cMatchPlayer* holder = HolderOf(player, e, result);
    if (!holder) return result;
    Vector3f target = holder->LiveStep().runEnd;
    // Back means toward his own goal, so the sign follows the direction his side attacks.
    target.z += holder->AttacksUp() ? -kStepBack : kStepBack;
    HolderWalk(*e, *holder, target);
    return 0;
}

int32_t GoalKickRunUp(cMatchPlayer& player)
{
    return RestartRunUp(player);
}

int32_t GoalKickTaken(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    // This comes before the search for a receiver, so it applies even when no one is listed and no
    // kick follows.
    LeaveBallAtRest(*e);
    const MateList mates(player, 10);
    const int32_t i = GoalKickReceiverIndex(mates.count);
    if (i < 0) return 1;
    // The slots and distances of the list run in parallel, so both must be read with the same
    // index.
    KickToMate(*e, player, player.GetTeam()->Player(mates.slots[i]), mates.distances[i], kGoalKickBonus, true);
    return 1;
}

int32_t ThrowInSetUp(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (player.IsGoalkeeperSlot()) return 1;
    const Vector3f ball = Ball(*e).target;
    const Vector3f start = player.LiveStep().runStart;
    Vector3f target = FormationPoint(player);
    const int32_t throwing = TakingSide(*e);
    const bool throws = e->SideOf(&player) == throwing;
    const OwnFrame frame{player.AttacksUp()};

    // Mends a throw-in nobody takes: the ball lies on the touchline it crossed, but the crossing point may
    // sit a hair inside it, so the flank is the half the ball is in.
    const int32_t taker = throws ? FindThrowInTaker(player, ball.x < kCentreX) : 0;
    // Each outfield player of the throwing side repeats the search, and only the one whose slot it
    // returns acts on it. Zero can stand for nobody because slot 0 is the goalkeeper's.
    if (taker != 0 && taker == player.GetSlot())
    {
        NameTaker(*e, player);
        SetRun(player, start, ball);
        return 0;
    }

    const float bz = ball.z;
    // Defenders take a line offset from the ball, 1000 for the throwing side and 2000 for the
    // other, kept to their own half. Midfielders of both sides share one depth that follows the
    // ball: 3000 for a ball at z = 0, 5750 for one midway to halfway, and kHalfway + 2750 for one
    // midway through the upper half.
    if (player.IsDefenderSlot())
    {
        target.z = frame.Forward(bz, throws ? -1000.0f : -2000.0f);
        ClampToOwnHalf(player, target);
    }
    else if (player.IsMidfieldSlot())
        target.z = bz < kHalfway ? 3000.0f + 5500.0f * (bz / kHalfway)
                                 : kHalfway + 5500.0f * ((bz - kHalfway) / kHalfway);
    else
        target.z = frame.Forward(bz, kCircle);
    Scatter(*e, target, 1.0f);
    ClampToPitch(target);
    // Anyone still within 500 of a goal line is moved 0 to 999 into the pitch. This follows the
    // clamp and only moves inwards, so no second clamp is needed.
    if (target.z < kStepBack)
        target.z += Draw(1000);
    else if (target.z > kPitchLength - kStepBack)
        target.z -= Draw(1000);
    SetRun(player, start, target);
    return 0;
}

int32_t ThrowInTaken(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    if (!player.IsHolder()) return 1;
    LeaveBallAtRest(*e);
    const MateList mates(player, 1);
    if (mates.count == 0) return 1;
    KickToMate(*e, player, player.GetTeam()->Player(mates.slots[0]), mates.distances[0], kThrowBonus, false);
    return 1;
}

int32_t CornerSetUp(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    const Vector3f ball = Ball(*e).target;
    const CornerEnd end = EndOf(ball);
    const Vector3f start = player.LiveStep().runStart;
    // The present run end is the fallback: it stays for the attacking goalkeeper and for a player
    // missing from the set-piece order, unless he is the taker.
    Vector3f target = player.LiveStep().runEnd;
    cMatchTeam& team = *player.GetTeam();
    const uint32_t word = team.GetStateWord();
    const Vector3f centreSpot{kCentreX, 0.0f, kHalfway};

    // One group's point: the centre spot (with its own scatter of 2.0) for those beyond the counts.
    const auto placeAt = [&](int32_t place)
    {
        switch (place)
        {
        case kCornerAtSpot:
            return end.Spot();
        case kCornerNearPost:
            return end.NearPost();
        case kCornerFarPost:
            return end.FarPost();
        case kCornerNearSpot:
        {
            Vector3f p = end.Spot();
            Scatter(*e, p, 0.3f);
            return p;
        }
        case kCornerEdge:
            return end.Edge();
        case kCornerOnKeeper:
            // Takes the opposing keeper's run end as it stands when this player is set up, or the
            // middle of the goal line when there are no opponents.
            return player.GetOpponents() ? player.GetOpponents()->Player(0).LiveStep().runEnd : end.Centre();
        default:
        {
            Vector3f p = centreSpot;
            Scatter(*e, p, 2.0f);
            return p;
        }
        }
    };

    if (e->SideOf(&player) == TakingSide(*e))
    {
        // The corner's flank chooses the role: 1 on the left, 2 on the right.
        const uint8_t takerSlot = team.GetRoleHolder(end.left ? 1 : 2);
        if (player.GetSlot() == takerSlot)
        {
            target = ball;
            NameTaker(*e, player);
        }
        else if (!player.IsGoalkeeperSlot())
        {
            const uint8_t* order = team.GetPlayerOrder(cMatchTeam::kOrderSetPieces);
            for (int32_t i = 0; i < cMatchTeam::kPitchPlayers && order[i] != cMatchTeam::kNoSlot; ++i)
                if (order[i] == player.GetSlot())
                {
                    // The index in the list is the position, so a taker who is listed uses up a
                    // place in the counts.
                    target = placeAt(CornerAttackerPlace(word, i));
                    Scatter(*e, target, 2.0f);
                    break;
                }
        }
    }
    else if (player.IsGoalkeeperSlot())
        target = {kCentreX, 0.0f, end.low ? kKeeperOut : kPitchLength - kKeeperOut};
    else
    {
        const int32_t place = CornerDefenderPlace(word, player.GetSlot());
        target = placeAt(place);
        if (place == kCornerBack) ClampToOwnHalf(player, target);
        Scatter(*e, target, 2.0f);
    }
    // Must follow the scatters, which can carry a player placed on the goal line off the pitch.
    ClampToPitch(target);
    SetRun(player, start, target);
    return 0;
}

int32_t CornerWait(cMatchPlayer& player)
{
    return RestartWait(player);
}

int32_t CornerStepBack(cMatchPlayer& player)
{
    cMatchEngine* e = nullptr;
    int32_t result = 0;
    cMatchPlayer* holder = HolderOf(player, e, result);
    if (!holder) return result;
    const bool ballLeft = Ball(*e).spot.x < kCentreX;
    Vector3f target = holder->LiveStep().runEnd;
    target.x += ballLeft ? -kStepBack : kStepBack;
    // A left-sided taker on the left flank, or a right-sided one on the right, steps toward z = 0;
    // the other two pairings step toward kPitchLength. With the step outwards in x, the run-up is
    // diagonal.
    const bool towardLow = holder->IsLeftSided() == ballLeft;
    target.z += towardLow ? -kStepBack : kStepBack;
    HolderWalk(*e, *holder, target);
    return 0;
}

int32_t CornerRunUp(cMatchPlayer& player)
{
    cMatchEngine* e = nullptr;
    int32_t result = 0;
    cMatchPlayer* holder = HolderOf(player, e, result);
    if (!holder) return result;
    HolderWalk(*e, *holder, Ball(*e).spot);
    return 0;
}

int32_t CornerTaken(cMatchPlayer& player)
{
    cMatchEngine* e = EngineOf(player);
    if (!e) return -1;
    MatchPlayerStep& step = player.LiveStep();
    if (!player.IsHolder())
    {
        if (player.IsGoalkeeperSlot()) return 1;
        Vector3f target = step.runEnd;
        Scatter(*e, target, 0.5f);
        ClampToPitch(target);
        step.runEnd = target;
        // Takes the phase duration as it stands at this call; the taker's own call replaces it
        // with the flight time.
        step.runTime = e->LiveStep().phaseDuration;
        return 0;
    }

    cBallState& s = Ball(*e);
    const CornerEnd end = EndOf(s.spot);
    // The kick starts where the ball last ended, so this must be saved before the aim overwrites
    // the target.
    s.start = s.target;
    cMatchTeam& team = *player.GetTeam();
    // Three times in five the team's setting decides; otherwise the type is drawn from 1 to 5.
    // Types 3 and 5 have no case of their own and go to the spot, and type 0 can only come from
    // the setting.
    const int32_t type = NextRandom() % 5 >= 2 ? team.GetSettingC() : 1 + static_cast<int32_t>(NextRandom() % 5);
    const float intoPitch = end.low ? 100.0f : -100.0f;
    Vector3f aim;
    switch (type)
    {
    case 0:
        aim = end.NearPost();
        aim.z += intoPitch;
        break;
    case 1:
        aim = end.FarPost();
        aim.z += intoPitch;
        break;
    case 2:
        aim = end.Centre();
        aim.z += intoPitch;
        break;
    case 4:
        aim = {3833.33f + Draw(3666), 0.0f, end.Depth(kEdgeDepth)};
        break;
    default:
        aim = end.Spot();
        break;
    }
    s.target = aim;
    // The draw is 0 to 99, so a higher skill narrows the spread: skill 70 with a draw of 95 gives
    // -25 and a spread of 1.2, while a draw of 60 gives 10 and 0.8.
    const int32_t p = player.GetMatchSkill(5) - static_cast<int32_t>(NextRandom() % 100);
    const float spread = p < -50 ? 2.0f : p < -40 ? 1.6f : p < -30 ? 1.4f : p < -20 ? 1.2f : p < 1 ? 1.0f : 0.8f;
    e->GetBall().Scatter(spread);
    // Applied after the scatter, so the ball never ends on or behind the goal line. The aims at
    // the posts and the centre lie only 100 in, so they are pushed out to the margin unless the
    // scatter took them deeper.
    s.target.z = end.low ? std::max(s.target.z, kGoalLineMargin) : std::min(s.target.z, kPitchLength - kGoalLineMargin);
    const float speed = player.GetKickSpeed() + kCornerBonus;
    // A speed of zero or less falls back to the minimum flight instead of dividing by it.
    const float flight = std::max(kMinimumFlight, speed > 0.0f ? GroundDistance(s.spot, s.target) / speed : 0.0f);
    s.decay = flight;
    e->SetPhaseDuration(flight);

    // One of the three outfield team-mates nearest the flight end meets it where it lands.
    cMatchPlayer* nearest[3] = {};
    // Needs the final target, so it follows the scatter and the margin. The check on found also
    // keeps the modulo from dividing by zero.
    if (const int32_t found = NearestList(team, s.target, false, &player, nearest, 3); found > 0)
        MeetBall(*e, *nearest[NextRandom() % static_cast<uint32_t>(found)], s.target);
    StartKick(*e, true);
    e->GetBall().SetArcs(1);
    return 0;
}
} // namespace MatchPhase
