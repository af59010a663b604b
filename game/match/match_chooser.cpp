// The phase chooser of the real-time match (the next play phase from the current one, the ball's state, the
// duel with the nearest opponent and the holder's team style) and the player step that follows it.
#include <algorithm>
#include <cstdlib>

#include "engine/core/random.h"
#include "game/competitions/fixture.h"
#include "game/match/match_engine.h"
#include "game/match/match_phases.h"
#include "game/people/player.h"
#include "game/world/game_random.h"

namespace
{
// Compared with the distance to the nearest opponent. Closer than this, with the holder in his own
// third, makes the zoneHit that Duel and ShotDecision act on.
constexpr float kTackleZone = 666.67f;
// How near a team-mate must be for PickAction to choose the pass a style prefers.
constexpr float kPassSearch = 1666.67f;

float RandomFloat()
{
    return GameRandom::ToUnitFloat(NextRandom());
}

// Gives 0 to range - 1, so Random(5) == 0 is one chance in five. The range must not be 0.
int32_t Random(uint32_t range)
{
    return static_cast<int32_t>(NextRandom() % range);
}

// A match player without a player record counts as having no skill, so he fails PickAction's test
// for a strong holder.
int32_t EffectiveSkill(const cMatchPlayer& player, int32_t skill)
{
    const cPlayer* person = player.GetPlayer();
    return person ? person->GetEffectiveSkill(skill) : 0;
}

// Phases that lead by single steps to a kick: ChooseNextPhase adds 1 to each of them. So 14 to 17
// run up to the corner at 18, 19 to 22 to the shot from a free kick at 23, and 39 to 42 to the
// penalty at 43. The kicks themselves must stay off this list or they would be stepped over.
bool IsRestartSetUp(int32_t phase)
{
    switch (phase)
    {
    case 1:
    case 2:
    case 11:
    case 12:
        return true;
    default:
        return (phase >= 6 && phase <= 9) || (phase >= 14 && phase <= 17) || (phase >= 19 && phase <= 22) ||
               (phase >= 24 && phase <= 27) || (phase >= 29 && phase <= 32) || (phase >= 34 && phase <= 37) ||
               (phase >= 39 && phase <= 42);
    }
}

// The phases after which offside is looked for. 18 and 43, where the corner and penalty runs end,
// are not among them.
bool IsKickOrPass(int32_t phase)
{
    switch (phase)
    {
    case 23:
    case 28:
    case 33:
    case 38:
    case 45:
    case 46:
    case 47:
    case 48:
        return true;
    default:
        return false;
    }
}

// The home side's shift of the duel table's index (each 3 moves its chance by a hundredth).
constexpr int32_t kHomeDuelEdge = 6;

// In these four period states Duel does not choose a foul; the holder goes on to his shot decision
// instead.
bool FoulsAllowed(int32_t periodState)
{
    return periodState != 5 && periodState != 11 && periodState != 19 && periodState != 25;
}
} // namespace

// Flat at 10 below index 72, then one more for each 3 steps until 50 is reached at 189: index 72
// gives 11, index 100 gives 11 + 28 / 3 = 20. The clamp admits indexes that the skills and the
// home edge push out of range.
int32_t DuelChance(int32_t index)
{
    index = std::clamp(index, 0, 199);
    return index < 72 ? 10 : std::min(50, 11 + (index - 72) / 3);
}

// Sets m_Live.phase for the next step. The tests run in order and the first that applies wins:
// ball out of play, offside, loose ball, restart being set up, and then the phase itself, with
// OpenPlay as the fallback when a player has the ball. The restart and throw-in tests in the first
// condition keep a ball already being brought back from being judged out again.
void cMatchEngine::ChooseNextPhase()
{
    cBallState& ball = m_Ball.Current();
    int32_t& phase = m_Live.phase;

    // The ball left the pitch in the last step.
    if (m_OutOfPlay != 0 && !IsCornerPhase() && !IsThrowInPhase() && !IsGoalKickPhase() && phase != 61)
    {
        if (m_OutOfPlay == 1)
        {
            phase = 11;
            m_Ball.PlaceForThrowIn();
        }
        else if (m_OutOfPlay == 3)
            phase = 61;
        else
        {
            // Over the goal line the last-touching side attacks: a goal kick; over its own: a corner.
            const int32_t side = ball.side == 1 ? 1 : 0;
            // Side 0 attacks the end with high z while endsFlag is 0, and side 1 the low end; a
            // non-zero flag turns both round. With the flag at 0, a ball from side 0 over the high
            // end is a goal kick and over the low end a corner.
            const bool attacksHigh = (side == 0) == (endsFlag == 0);
            const bool highEnd = ball.target.z >= m_Pitch.length / 2.0f;
            // The crossing point is stored before the ball is placed for the restart.
            ball.spot = ball.target;
            if (attacksHigh == highEnd)
            {
                phase = 6;
                m_Ball.PlaceForGoalKick();
            }
            else
            {
                phase = 14;
                m_Ball.PlaceForCorner();
            }
        }
        return;
    }

    if (IsKickOrPass(phase))
    {
        const cMatchTeam& team = m_Teams[ball.side == 1 ? 1 : 0];
        if (cMatchPlayer* offside = m_Pitch.FindOffsidePlayer(&team))
        {
            // link3 is cleared with the others because MovePlayers would otherwise make that
            // player the holder and take the ball from the restart.
            ball.holder = ball.receiver = ball.link3 = nullptr;
            // The free kick is taken from where the offside player stood when his run began, not
            // from where it ended.
            const Vector3f at = offside->LiveStep().runStart;
            ball.start = ball.target = ball.spot = at;
            ball.decay = 1.0f;
            offside->CountOffside();
            SetFlags(kFlagStatsChanged, true);
            // The restart belongs to the other side, which MovePlayers also moves first while
            // nobody holds the ball.
            restartSide = SideOf(offside) == 1 ? 0 : 1;
            phase = 29;
            return;
        }
    }

    if (!ball.holder)
    {
        // A ball in phase 61 is left out, so a goalkeeper whose run ends at the same point cannot
        // pick it up and cancel the goal.
        if (phase != 61)
        {
            cMatchPlayer* keeper = nullptr;
            if (m_Pitch.InOwnArea(ball.target, m_Teams[0].Player(0)))
                keeper = &m_Teams[0].Player(0);
            else if (m_Pitch.InOwnArea(ball.target, m_Teams[1].Player(0)))
                keeper = &m_Teams[1].Player(0);
            // He takes a loose ball just when it comes down in his own area exactly at the end of
            // his run.
            if (keeper && keeper->IsPlaying() && ball.target == keeper->LiveStep().runEnd)
            {
                // The ball's players are cleared before the new holder is set; the other way round
                // could wipe him out again.
                ClearBallPlayers();
                SetHolder(keeper);
                phase = 63;
                return;
            }
        }
        // Nobody has the ball: a shot at 55 becomes 61, the misses become a goal kick, and 61 goes
        // on to phase 1, from which the set-up steps lead to the kick-off at 3. The rest become
        // the loose ball of phase 53.
        switch (phase)
        {
        case 55:
            phase = 61;
            break;
        case 57:
        case 58:
            ball.spot = ball.target;
            m_Ball.PlaceForGoalKick();
            phase = 6;
            break;
        case 61:
            phase = 1;
            break;
        default:
            phase = 53;
            break;
        }
        return;
    }

    if (IsRestartSetUp(phase))
    {
        // The time a restart takes to set up is collected as added time, phase by phase.
        m_AddedTime += m_Live.phaseDuration;
        ++phase;
        return;
    }
    switch (phase)
    {
    case 51:
        if (ball.link5 && ball.fouled)
        {
            cMatchPlayer& offender = *ball.link5;
            cMatchTeam& offenders = *offender.GetTeam();
            // One number serves both the card and the injury. Setting it to 100 makes both skill
            // tests fail for skills up to 100, so such a team draws neither here.
            int32_t r = Random(100);
            if (offenders.CountBookings(2) > 9) r = 100;
            // With a skill of 40, a foul brings a card in 40 of 100 times one in five, or 8 in
            // 100. One in fifteen of those is a sending-off; the rest are cautions, except that a
            // player already cautioned is let off when his team's count is above 8.
            if (r < offender.GetMatchSkill(10) && Random(5) == 0)
            {
                if (Random(15) == 0)
                    phase = 65;
                else if (!(offender.CountCautions() == 1 && offenders.CountBookings(2) > 8))
                    phase = 64;
            }
            // When a card is shown the injury waits: phase 64 or 65 makes its own draw with a
            // fresh number. If nothing changed the phase, the restart follows at once.
            if (phase != 64 && phase != 65) DrawInjury(*ball.fouled, r);
            if (phase != 51) return;
        }
        RestartAfterFoul();
        return;
    case 64:
    case 65:
        if (ball.fouled)
        {
            // An injury gets its own phase first, and 66 then leads to the restart. ball.fouled
            // has to survive until then, because the award depends on it.
            DrawInjury(*ball.fouled, Random(100));
            if (phase == 66) return;
        }
        RestartAfterFoul();
        return;
    case 66:
        RestartAfterFoul();
        return;
    // After a save the goalkeeper goes through 62, then plays the ball on with the pass of phase
    // 46, as he does from 63.
    case 56:
        phase = 62;
        return;
    case 62:
    case 63:
        phase = 46;
        return;
    default:
        OpenPlay();
        return;
    }
}

// May turn the phase into 66 and otherwise leaves it alone, so callers test the phase afterwards.
// With a skill of 60 and r drawn from 0 to 99 the chance is 60 in 100 times one in fifty, 1.2 in
// 100. A team with three injuries gets no more.
void cMatchEngine::DrawInjury(const cMatchPlayer& fouled, int32_t r)
{
    const cMatchTeam* team = fouled.GetTeam();
    if (r < fouled.GetMatchSkill(11) && Random(50) == 0 && team && team->GetInjuryCount() < 3) m_Live.phase = 66;
}

void cMatchEngine::RestartAfterFoul()
{
    // The award comes first: it needs the fouled player and, for a penalty, moves the spot. The
    // ball is then laid at that spot with nobody on it.
    AwardFoulRestart();
    cBallState& ball = m_Ball.Current();
    ball.holder = ball.receiver = ball.link3 = nullptr;
    ball.start = ball.target = ball.spot;
    ball.decay = 1.0f;
}

// Needs a holder; ChooseNextPhase gets here after its test for a loose ball.
void cMatchEngine::OpenPlay()
{
    cMatchPlayer& holder = *m_Ball.Current().holder;
    if (holder.IsGoalkeeperSlot() && !IsDeadBall())
    {
        m_Live.phase = 63;
        return;
    }
    int32_t slot = 0;
    // The starting distance is beyond all limits used below, so without an opponent there is no
    // duel and PickAction treats the holder as unmarked.
    float distance = 1e30f;
    cMatchPlayer* opponent = nullptr;
    if (holder.FindNearestOpponents(&slot, &distance, 1) > 0 && holder.GetOpponents())
        opponent = &holder.GetOpponents()->Player(slot);
    const bool zoneHit = m_Ball.IsInOwnThird(&holder) && distance < kTackleZone;
    // A duel needs the opponent within a quarter of a pitch cell; otherwise the holder decides
    // freely.
    if (opponent && distance < m_Pitch.cellWidth / 4.0f)
        Duel(holder, *opponent, distance, zoneHit);
    else
        ShotDecision(holder, distance, zoneHit);
}

// Gives the side whose club hosts the fixture, or -1 when the edge is switched off, there is no
// fixture or no host, or neither club is the host. Duel then uses no edge.
int32_t cMatchEngine::GetHomeSide() const
{
    if (!homeEdge || !m_Fixture) return -1;
    const uint32_t host = m_Fixture->GetVenueHost();
    for (int32_t side = 0; side < 2; ++side)
        if (host != 0 && m_Teams[side].GetClubRef().index == host) return side;
    return -1;
}

void cMatchEngine::Duel(cMatchPlayer& holder, cMatchPlayer& opponent, float distance, bool zoneHit)
{
    // The duel table reads the opponent's skills; the holder's ground shifts the odds: without it home and
    // away played alike (real leagues' home sides win some 45 matches in 100, the away sides 30).
    const int32_t edge =
        GetHomeSide() < 0 ? 0 : SideOf(&holder) == GetHomeSide() ? kHomeDuelEdge : -kHomeDuelEdge;
    // With the opponent's skill 6 at 60 and skill 1 at 50 the index is 110, the chance 23 and t
    // 0.92. A home holder gets index 116 and t 1.0, an away one index 104 and t 0.84.
    const float t = static_cast<float>(DuelChance(opponent.GetMatchSkill(6) + 100 - opponent.GetMatchSkill(1) +
                                                  edge)) /
                    25.0f;
    // With t at 0.92, x = 0.95 loses the duel, x = 0.5 wins it clearly, and x = 0.88 is the narrow
    // band of 0.1 below t where a foul may be given.
    const float x = RandomFloat();
    const bool fouls = FoulsAllowed(m_Live.periodState);
    // Marks the opponent with the flag that MovePlayers tests when it adds time on the pitch.
    const auto beaten = [&opponent] { opponent.SetStatsWord2Flag(cMatchPlayer::kUpdated, true); };
    if (t < x)
    {
        // Close to his own goal the holder escapes half of the lost duels. ShotDecision then
        // settles the phase, which with zoneHit is 55 or 52.
        if (zoneHit && Random(2) == 0)
        {
            m_Live.phase = 52;
            beaten();
            ShotDecision(holder, distance, zoneHit);
        }
        else
            m_Live.phase = 50;
        return;
    }
    if (x + 0.1f <= t)
    {
        beaten();
        ShotDecision(holder, distance, zoneHit);
        return;
    }
    // A narrow win in the final third brings a foul one time in five, elsewhere one in three. The
    // number is drawn before fouls is looked at, so both settings use up the same draws.
    if (m_Ball.IsInFinalThird(&holder))
    {
        if (Random(5) == 0 && fouls)
        {
            m_Live.phase = 51;
            return;
        }
        beaten();
        ShotDecision(holder, distance, zoneHit);
        return;
    }
    beaten();
    if (Random(3) == 0 && fouls)
    {
        m_Live.phase = 51;
        return;
    }
    ShotDecision(holder, distance, zoneHit);
}

void cMatchEngine::ShotDecision(cMatchPlayer& holder, float distance, bool zoneHit)
{
    // Shooting comes first, even from a spot where zoneHit would call for 52; the team's style is
    // asked last.
    if (WantsToShoot())
    {
        m_Live.phase = 55;
        return;
    }
    if (zoneHit)
    {
        m_Live.phase = 52;
        return;
    }
    // Values other than 1 and 2 are treated as style 3.
    const int32_t style = holder.GetTeam()->Instructions().style;
    if (style == 1)
        ChooseActionStyle1(distance);
    else if (style == 2)
        ChooseActionStyle2(distance);
    else
        ChooseActionStyle3(distance);
}

void cMatchEngine::ChooseActionStyle1(float distance)
{
    PickAction(1, distance);
}

void cMatchEngine::ChooseActionStyle2(float distance)
{
    PickAction(2, distance);
}

void cMatchEngine::ChooseActionStyle3(float distance)
{
    PickAction(3, distance);
}

// One r from 0 to 99 decides both the cross and the style's table. With skill 7 at 60, a holder
// wide in the final third crosses below 30, so the rows for lower numbers are not reached there.
void cMatchEngine::PickAction(int32_t style, float distance)
{
    cMatchPlayer& holder = *m_Ball.Current().holder;
    int32_t& phase = m_Live.phase;
    const int32_t r = Random(100);
    if (m_Ball.IsInFinalThird(&holder) && m_Ball.IsWideOfBox() && r < holder.GetMatchSkill(7) / 2)
    {
        phase = 48;
        return;
    }
    if (distance > 3000.0f)
    {
        phase = Random(2) == 0 ? 49 : 54;
        return;
    }
    // Low values of r give a strong holder 49 where others get 44.
    const bool strong = EffectiveSkill(holder, 7) > 50;
    // The second value of a "45 or n" entry needs a team-mate close enough to pass to.
    const auto orPass = [&holder](int32_t other)
    {
        int32_t slot = 0;
        float d = 0.0f;
        // With no team-mate near enough the choice falls back to 45.
        return holder.FindNearestTeamMates(&slot, &d, 1) > 0 && d < kPassSearch ? other : 45;
    };
    if (r >= 70)
    {
        phase = 54;
        return;
    }
    // For r = 40, style 1 gives 45, style 2 gives 47 and style 3 gives 46, the last two when a
    // team-mate is near. The shares below 70 are what sets the styles apart; 70 and above was
    // dealt with for all three.
    if (style == 1)
    {
        if (r < 20)
            phase = strong ? 49 : 44;
        else if (r < 25)
            phase = strong ? 44 : 45;
        else if (r < 60)
            phase = 45;
        else
            phase = r < 65 ? 46 : 47;
        return;
    }
    if (style == 2)
    {
        if (r < 20)
            phase = strong ? 49 : 44;
        else if (r < 25)
            phase = strong ? 44 : orPass(47);
        else if (r < 55)
            phase = orPass(47);
        else if (r < 60)
            phase = strong ? orPass(47) : 45;
        else
            phase = r < 65 ? 45 : 46;
        return;
    }
    if (r < 15)
        phase = strong ? 49 : 44;
    else if (r < 20)
        phase = strong ? 47 : 44;
    else if (r < 25)
        phase = strong ? 44 : 47;
    else if (r < 60)
        phase = orPass(46);
    else
        phase = 45;
}

// Measures from the end of the holder's run to the middle of the goal and gives up beyond a
// quarter of the pitch's length. Nearer bands ask for less luck, and players on the line to the
// goal lower the odds.
bool cMatchEngine::WantsToShoot()
{
    cMatchPlayer* holder = m_Ball.Current().holder;
    if (!holder || !holder->GetTeam()) return false;
    Vector3f left, right;
    m_Pitch.GetAttackedGoalPosts(*holder->GetTeam(), left, right);
    const Vector3f goal = (left + right) / 2.0f;
    const Vector3f at = holder->LiveStep().runEnd;
    const Vector3f d = goal - at;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dist >= m_Pitch.length / 4.0f) return false;
    const int32_t zone = m_Pitch.CountPlayersOnLine(at, goal);
    const int32_t r = Random(100);
    const int32_t s8 = EffectiveSkill(*holder, 8), s15 = EffectiveSkill(*holder, 15);
    if (dist > 3666.67f)
    {
        // From far out skill 15 weighs three quarters: 80 there and 60 in skill 8 give 75 / 2 =
        // 37. With a clear line that is 37 in 100 times one in three, about 12 in 100.
        const int32_t t = static_cast<int32_t>(0.75f * float(s15) + 0.25f * float(s8)) / 2;
        if (zone <= 0) return r < t && Random(3) == 0;
        if (zone <= 2) return r < t && Random(8) == 0;
        if (zone <= 4) return r < t / 2 && Random(10) == 0;
        return false;
    }
    if (dist > 3000.0f)
    {
        // Both skills weigh the same here. With the same 60 and 80, o is 70 and g is 35 * 50 / 100
        // + 40 = 57, so a clear line means a shot 57 times in 100.
        const int32_t o = static_cast<int32_t>(0.5f * float(s8) + 0.5f * float(s15));
        const int32_t g = (o / 2) * 50 / 100 + 40;
        if (zone <= 0) return r < g;
        if (zone <= 2) return r < g && Random(6) == 0;
        if (zone <= 4) return r < g / 2 && Random(9) == 0;
        return false;
    }
    if (dist > 1000.0f)
    {
        // Closer in, skill 8 takes over the larger weight: o is 65 and g is 56. One or two players
        // in the way now cost a quarter of the shots, where the band above kept one in six.
        const int32_t o = static_cast<int32_t>(0.75f * float(s8) + 0.25f * float(s15));
        const int32_t g = (o / 2) * 50 / 100 + 40;
        if (zone <= 0) return r < g;
        if (zone <= 2) return r < g && Random(4) != 0;
        if (zone <= 5) return r < g / 2 && Random(3) == 0;
        return false;
    }
    // Within 1000 he shoots whatever his skills and whoever is in the way.
    return true;
}

// Picks the restart from where the foul happened and which way the fouled side attacks. Without a
// fouled player or his team it returns with phase and spot unchanged.
void cMatchEngine::AwardFoulRestart()
{
    cBallState& ball = m_Ball.Current();
    cMatchPlayer* fouled = ball.fouled;
    if (!fouled || !fouled->GetTeam()) return;
    const Vector3f at = ball.spot;
    if (m_Pitch.InAttackedArea(at, *fouled))
    {
        m_Live.phase = 39;
        const Vector3f spot = m_Pitch.GetPenaltySpot(!fouled->AttacksUp());
        ball.spot = ball.start = ball.target = spot;
        ball.decay = 1.0f;
        return;
    }
    const bool up = fouled->AttacksUp();
    // Halves are seen from the fouled side: attacking up, its attacking half has the higher z,
    // attacking down the lower.
    const bool attackingHalf = up ? at.z > m_Pitch.length / 2.0f : at.z <= m_Pitch.length / 2.0f;
    if (!attackingHalf)
    {
        m_Live.phase = 29;
        return;
    }
    const float w = m_Pitch.width;
    // In the middle half of the width a foul in the attacking third gives 19, which leads to the
    // shot at 23, and one further back gives 24. Outside it, near either touchline, the phase is
    // 34.
    if (at.x >= w / 4.0f && at.x <= w - w / 4.0f)
    {
        const float third = m_Pitch.length / 3.0f;
        const bool attackingThird = up ? at.z >= m_Pitch.length - third : at.z <= third;
        m_Live.phase = attackingThird ? 19 : 24;
    }
    else
        m_Live.phase = 34;
}

void cMatchEngine::UpdateTeamPlayers(cMatchTeam& team)
{
    team.Update();
}

// Carries out the phase already chosen: holder, his team, the other team, then the hand-over of
// the ball, the cut at the line and the spreading. The time on the pitch comes last, because
// earlier steps may still change the phase's length.
void cMatchEngine::MovePlayers()
{
    // A restart's delay moves the step's start on while the handlers run.
    const float stepStart = m_Live.phaseStart;
    cBallState& ball = m_Ball.Current();
    // Clears bits 1 to 4 and sets bit 0 for the new step; bits 5 to 7 keep their values.
    ball.flags = static_cast<uint8_t>((ball.flags & ~0x1E) | 1);
    ball.loftTime = 1.2f;

    cMatchPlayer* holder = ball.holder;
    if (holder) holder->StepUpdate();
    int32_t first = restartSide == 1 ? 1 : 0;
    if (holder && SideOf(holder) >= 0) first = SideOf(holder);
    UpdateTeamPlayers(m_Teams[first]);
    UpdateTeamPlayers(m_Teams[1 - first]);

    // The next holder takes over after both teams have moved, so their handlers still saw the old
    // one. Clearing link3 makes the hand-over happen once.
    if (ball.link3)
    {
        ball.holder = ball.link3;
        ball.side = SideOf(ball.link3) == 1 ? 1 : 0;
        ball.link3 = nullptr;
    }
    CutBallFlight();
    SpreadPlayers();

    // Time on the pitch: the whole step, its final length and any restart delay spent in it, for everyone who
    // took part, also those whose run another player's handler set. Counting each player's share as his own
    // update ran missed what later handlers and the delays added: a whole match came to some 60 minutes.
    const int32_t state = m_Live.periodState;
    if (state < 2 || state > 27 || state == 7 || state == 13 || state == 14 || state == 21 || state == 26) return;
    // A step of 40 ticks whose start was moved on by 10 counts as 50 ticks, two seconds at the 25
    // to the second that the match record reckons with.
    const float ticks = m_Live.phaseDuration + (m_Live.phaseStart - stepStart);
    for (cMatchTeam& team : m_Teams)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
        {
            cMatchPlayer& p = team.Player(slot);
            if (p.IsPlaying() && p.HasStatsWord2Flag(cMatchPlayer::kUpdated)) p.AddTimeOnPitch(ticks);
        }
}

void cMatchEngine::SpreadPlayers()
{
    // Spread one after the other, the second side kept every contested spot (the first side's runner was the
    // one pushed off the ball), won three loose balls in five and took two shots in three.
    Vector3f stood[2][cMatchTeam::kPitchPlayers];
    // Both teams' positions are copied before either moves, so the second call works from where
    // the first team stood and not from where it was just pushed.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
            stood[side][slot] = m_Teams[side].Player(slot).GetPosition();
    m_Teams[0].SpreadPlayers(stood[1]);
    m_Teams[1].SpreadPlayers(stood[0]);
}

// Ends the ball's flight where it crosses a line and leaves the line's code in m_OutOfPlay for
// ChooseNextPhase. In the period states listed first, neither is touched.
void cMatchEngine::CutBallFlight()
{
    switch (m_Live.periodState)
    {
    case 2:
    case 6:
    case 7:
    case 8:
    case 12:
    case 27:
        return;
    default:
        break;
    }
    cBallState& ball = m_Ball.Current();
    Vector3f crossing;
    const int32_t code = m_Pitch.CrossesLine(ball.start, ball.target, crossing);
    // The cut is made once, when the ball goes from in play to out; while it stays out, just the
    // code is renewed.
    if (m_OutOfPlay == 0 && code != 0)
    {
        const float whole = GroundDistance(ball.target, ball.start);
        // A flight of 2000 that crosses after 1500 has ratio 0.75, so a decay of 40 becomes 30. A
        // flight of no length is divided by 1 instead, and the result is held at 1 or more.
        const float ratio = GroundDistance(crossing, ball.start) / (whole == 0.0f ? 1.0f : whole);
        const float flight = std::max(ball.decay * ratio, 1.0f);
        ball.decay = flight;
        // The phase is shortened with the flight and the runs below by the same ratio, so the step
        // ends as the ball reaches the line and players get no further than they would by then.
        m_Live.phaseDuration = flight;
        ball.target = crossing;
        if (ball.IsLofted())
        {
            ball.loftTime = ratio;
            m_Ball.SetArcs(1);
        }
        for (cMatchTeam& team : m_Teams)
            for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
                if (team.Player(slot).IsPlaying()) team.Player(slot).ScaleRun(ratio);
    }
    m_OutOfPlay = code;
}
