// One pass of the quick simulator: the whole match projected from the current line-ups. Every routine
// writes totals for the whole projected match into the projection; the order of the draws is part of the
// behaviour, so a match replays from the same generator state.
#include <cmath>

#include "game/clubs/club.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/match/ham.h"
#include "game/people/player.h"
#include "game/people/positions.h"

namespace
{
using S = cHAMPlayerSlot;
using T = cHAMSideTotals;
constexpr int32_t kStarters = cHAMTeamSheet::kStarters;
constexpr uint8_t kKeeper = S::kGoalkeeperCode;

float F(int32_t v)
{
    return static_cast<float>(v);
}

// The player of a projection slot when he passes the simulator's availability test, else null.
const cPlayer* Available(const cHAM& ham, const S& slot)
{
    return ham.IsAvailable(slot.player) ? slot.player.GetPlayer() : nullptr;
}

// Looser than Available: injured, substituted and sent-off players still count, as long as the
// record exists.
const cPlayer* Existing(const S& slot)
{
    return slot.player.IsPlayer() ? slot.player.GetPlayer() : nullptr;
}

// Results index arrays of five in SharePasses, so categories must stay within 0 to 4. Category 1
// is the defenders and 3 the forwards.
int32_t Line(const S& slot)
{
    return GetPositionCategory(slot.position);
}

// The home side's edge in every zone, in points of share: the crowd and the known pitch. The zones decide
// possession, the shots and the corners, so this one number is the whole of home advantage; a point and a
// half gives a league's home wins, draws and away wins their usual 45 / 25 / 30.
constexpr float kHomeZoneEdge = 1.5f;
// The defenders' weight in a side's prevention value; the goalkeeper has the rest.
constexpr float kHomeDefendersWeight = 0.75f;
// With defenders averaging 60 and a goalkeeper of 80, the home side prevents 0.75 * 60 + 0.25 * 80
// = 65 and the away side 0.3 * 60 + 0.7 * 80 = 74.
constexpr float kAwayDefendersWeight = 0.3f;

// Bounds for the loops whose draws could otherwise go on for ever.
constexpr int32_t kMaxFoulScans = 4096;
// When the picks run out, the cards still in hand lapse; the side's totals, set earlier, are not
// lowered.
constexpr int32_t kMaxPicks = 64;

// Goal table: conversion chances in hundredths by index 0..200.
int32_t GoalTableEntry(int32_t i)
{
    // Flat at 10 up to index 71, then one point more for each three steps: 100 gives 11 + 28 / 3 =
    // 20, and 188 gives 49. GoalChance stays within 1 to 199, so the final 0 is outside its reach.
    if (i < 72) return 10;
    if (i <= 188) return 11 + (i - 72) / 3;
    if (i <= 199) return 50;
    return 0;
}

// The minute of a card while k of them are still to hand: k against the side's fouls, with up to a fifth of
// the match added below four fifths.
int32_t CardMinute(int32_t k, int32_t fouls, int32_t length)
{
    // The fouls must not be 0. With 3 cards in hand, 12 fouls and 90 minutes, t starts at 0.25,
    // and a draw of 0.5 lifts it to 0.35, minute 31. As k falls with each card dealt, later cards
    // tend to get earlier minutes.
    float t = F(k) / F(fouls);
    if (t < 0.8f) t += 0.2f * HAMDraw::Uniform();
    return static_cast<int32_t>(t * F(length));
}

bool IsDefenderCode(int32_t c)
{
    // Of the codes 1 to 18, only 5 belongs to none of the defender, midfield and forward groups;
    // PickFouledPlayer handles it in its last branch.
    return (c >= 1 && c <= 4) || c == 7 || c == 8;
}
bool IsMidfieldCode(int32_t c)
{
    return (c >= 9 && c <= 14) || (c >= 16 && c <= 18);
}
bool IsForwardCode(int32_t c)
{
    return c == 6 || c == 15;
}
bool IsLeftCode(int32_t c)
{
    // Left, right and central together cover the codes 1 to 18 without overlap, so a player in
    // that range has exactly one flank.
    return c == 1 || c == 2 || c == 9 || c == 12 || c == 16;
}
bool IsRightCode(int32_t c)
{
    return c == 3 || c == 4 || c == 10 || c == 13 || c == 17;
}
bool IsCentralCode(int32_t c)
{
    return (c >= 5 && c <= 8) || c == 11 || c == 14 || c == 15 || c == 18;
}
} // namespace

// The weights add up to 1, so the result stays on the scale of the skills fed in. The same holds
// for the goalkeeper and finishing values, which is what lets SimulateGoals subtract one from
// another.
float cHAM::DefenderValue(const cPlayer& p)
{
    return 0.4f * F(HAMSkill(p, 19, 10)) + 0.2f * F(HAMSkill(p, 10, 12)) + 0.2f * F(HAMSkill(p, 11, 13)) +
           0.2f * F(HAMSkill(p, 18, 2));
}

// Used both for open play, mixed with the defenders in SimulateGoals, and alone against the taker
// in PenaltyDuel.
float cHAM::GoalkeeperValue(const cPlayer& p)
{
    return 0.25f * F(HAMSkill(p, 13, 5)) + 0.25f * F(HAMSkill(p, 1, 7)) + 0.4f * F(HAMSkill(p, 14, 6)) +
           0.1f * F(HAMSkill(p, 9, 4));
}

float cHAM::FinishingValue(const cPlayer& p)
{
    return 0.4f * F(HAMSkill(p, 15, 16)) + 0.4f * F(HAMSkill(p, 8, 17)) + 0.2f * F(HAMSkill(p, 10, 12));
}

// Turns an advantage into a chance of scoring, with index 100 as the even point. An advantage of 0
// gives 0.20, 0.5 gives index 150 and 0.37, and -0.5 gives index 50 and the floor of 0.10.
float cHAM::GoalChance(float v)
{
    // The limits keep the index within 1 to 199 however far apart the two values are.
    if (v <= -1.0f) v = -0.99f;
    if (v >= 1.0f) v = 0.99f;
    const int32_t step = static_cast<int32_t>(std::fabs(v) * 100.0f);
    const int32_t index = v < 0.0f ? 100 - step : 100 + step;
    return F(GoalTableEntry(index)) / 100.0f;
}

// The first row in listed order whose threshold is above the draw wins, so the order of the rows
// is part of the odds. With severity 2 a draw of 5 gives kind 4 and a draw of 50 gives kind 7.
int32_t cHAM::DrawInjuryType(int32_t severity)
{
    struct Row
    {
        int32_t kind, threshold;
    };
    static constexpr Row kSeverity2[] = {{4, 10}, {7, 100}, {5, 20}, {6, 30}};
    static constexpr Row kSeverity3[] = {{10, 100}, {9, 30}, {8, 10}};
    static constexpr Row kSeverity4[] = {{11, 5}, {15, 100}, {14, 30}, {12, 10}, {13, 15}};
    static constexpr Row kOther[] = {{1, 10}, {3, 100}, {2, 30}};
    // Drawn before the severity is looked at, so each call uses up one number whatever the
    // severity.
    const int32_t d = static_cast<int32_t>(HAMDraw::Next() % 100);
    const auto pick = [d](const auto& rows)
    {
        for (const Row& r : rows)
            if (r.threshold > d) return r.kind;
        return rows[0].kind;
    };
    switch (severity)
    {
    case 2:
        return pick(kSeverity2);
    case 3:
        return pick(kSeverity3);
    case 4:
        return pick(kSeverity4);
    default:
        return pick(kOther);
    }
}

// The player must be active, free of injury, and hold a slot in one of the projection's two teams
// without having been substituted or sent off. A player in neither team is not available.
bool cHAM::IsAvailable(const RecordRef& player) const
{
    if (!player.IsPlayer()) return false;
    const cPlayer* p = player.GetPlayer();
    if (!p || !p->IsActive() || p->Injury().IsActive()) return false;
    for (const cHAMTeamSheet& team : m_projection.teams)
        if (const S* slot = team.FindSlot(player))
            return slot->Get(S::kSubMinute) == 0 && slot->Get(S::kSentOff) == 0;
    return false;
}

// Later steps feed on earlier ones: the zones steer passes, corners, penalties and shots; the foul
// totals set the number of penalty trials; marks need the shared passes; goals need the shared
// shots. Some steps add to figures instead of setting them, so a second pass over the same
// projection would pile those up.
void cHAM::SimulateMinute()
{
    m_projection.zones.Compute(m_projection.teams[0], m_projection.teams[1]);
    RateContribution(0);
    RateContribution(1);
    SimulateDiscipline(0);
    SimulateDiscipline(1);
    SimulatePassingTotals();
    SharePasses(0);
    SharePasses(1);
    AwardMarks(0);
    AwardMarks(1);
    SimulateCorners();
    SimulatePenalties();
    SimulateShotTotals();
    ShareShots(0);
    ShareShots(1);
    SimulateGoals();
    SetSentOffMinutes();
}

// --- Zones and play totals

void cHAMZones::Compute(const cHAMTeamSheet& t0, const cHAMTeamSheet& t1)
{
    cHAMZones& z = *this;
    const float d0 = t0.GetLineValue(1), m0 = t0.GetLineValue(2), a0 = t0.GetLineValue(3);
    const float d1 = t1.GetLineValue(1), m1 = t1.GetLineValue(2), a1 = t1.GetLineValue(3);
    const float back0 = 0.7f * d0 + 0.3f * m0, middle0 = 0.15f * a0 + 0.7f * m0 + 0.15f * d0,
                front0 = 0.3f * m0 + 0.7f * a0;
    const float back1 = 0.7f * d1 + 0.3f * m1, middle1 = 0.15f * a1 + 0.7f * m1 + 0.15f * d1,
                front1 = 0.3f * m1 + 0.7f * a1;
    const float overall0 = (front0 + middle0 + back0) / 3.0f;
    const float overall1 = (front1 + middle1 + back1) / 3.0f;

    const float u = HAMDraw::Uniform();
    // The middle third gets 45 to 55 parts of the play; the other two split the rest, the last one
    // taking the odd point. For 47 that is 26, 47 and 27. From here on, what one third gains
    // another loses, so the sum stays 100.
    int32_t third1 = static_cast<int32_t>(10.0f * u + 45.0f);
    const int32_t f = (100 - third1) / 2;
    int32_t third0 = f;
    int32_t third2 = 100 - third1 - f;
    // The stronger side pushes play towards the other end. With outer thirds of 25 and side 0
    // ahead by 0.25, k is 6, so the third in front of side 1 rises to 31 and side 0's own falls to
    // 19.
    if (overall0 > overall1)
    {
        const int32_t k = static_cast<int32_t>((overall0 - overall1) * F(f));
        third2 += k;
        third0 -= k;
    }
    else
    {
        const int32_t k = static_cast<int32_t>((overall1 - overall0) * F(third2));
        third2 -= k;
        third0 += k;
    }
    // Rounded, not truncated: side 1 takes what side 0 leaves, so truncating side 0's share handed the away
    // side half a point of every zone.
    const auto share = [](float balance)
    { return static_cast<int32_t>(std::floor(50.0f * balance + 50.5f + kHomeZoneEdge)); };
    // Each zone sets one side's line against the one it meets there: side 0's back against side
    // 1's front, and so on. Even lines give floor(52.0) = 52 to side 0.
    const int32_t zone0 = share(back0 - front1);
    const int32_t zone1 = share(middle0 - middle1);
    const int32_t zone2 = share(front0 - back1);
    const int32_t m = zone1;
    // Midfield control shifts play again. A share of 60 moves 40 * 10 / 50 = 8 points to the third
    // side 0 attacks, and a share of 40 moves 8 the other way. The shift is largest near 25 and 75
    // and nothing at 50.
    if (m <= 50)
    {
        const int32_t n = m * (50 - m) / 50;
        third0 += n;
        third2 -= n;
    }
    else
    {
        const int32_t n = (100 - m) * (m - 50) / 50;
        third2 += n;
        third0 -= n;
    }
    z.zone[0][0] = static_cast<int8_t>(zone0);
    z.zone[0][1] = static_cast<int8_t>(zone1);
    z.zone[0][2] = static_cast<int8_t>(zone2);
    // Both sides use the same numbering of the ground, so zone 0 is where side 1 attacks and zone
    // 2 where it defends.
    for (int32_t i = 0; i < 3; ++i)
        z.zone[1][i] = static_cast<int8_t>(100 - z.zone[0][i]);
    z.third[0] = static_cast<int8_t>(third0);
    z.third[1] = static_cast<int8_t>(third1);
    z.third[2] = static_cast<int8_t>(third2);
    const int32_t possession0 = (z.zone[0][0] + z.zone[0][1] + z.zone[0][2]) / 3;
    z.possession[0] = static_cast<int8_t>(possession0);
    z.possession[1] = static_cast<int8_t>(100 - possession0);
}

// Gives each available outfield starter a random part plus a skill part, both scaled by his line.
// Skipped players use up no draw, so moving the draw above the test would change the numbers all
// later steps receive.
void cHAM::RateContribution(int32_t side)
{
    cHAMTeamSheet& team = m_projection.teams[side];
    T& totals = m_projection.sheet.GetTotals(side);
    for (int32_t i = 0; i < kStarters; ++i)
    {
        S& slot = team.Slot(i);
        const cPlayer* p = Available(*this, slot);
        if (!p || slot.position == kKeeper) continue;
        float w = HAMDraw::Uniform();
        // The mean of three skills, brought to a scale of 1. With 60 in each and a draw of 0.5, a
        // defender gets 2.5 + 1.8, stored as 4, and a forward 1.0 + 1.8, stored as 2.
        const float a = F(HAMSkill(*p, 18, 2) + HAMSkill(*p, 19, 10) + HAMSkill(*p, 20)) / 300.0f;
        float b = 0.0f;
        switch (Line(slot))
        {
        case 3:
            w *= 2.0f;
            b = 3.0f * a;
            break;
        case 1:
            w *= 5.0f;
            b = 3.0f * a;
            break;
        default:
            w *= 3.0f;
            b = 5.0f * a;
            break;
        }
        const uint32_t c = static_cast<uint32_t>(w + b);
        slot.Set(S::kContribution, c);
        totals.Add(T::kContribution, c);
    }
}

// The average passing skill of the available outfield starters, as a fraction. The sum starts at
// 1, so players of 60 and 70 give 131 / 2 / 100 = 0.655. With nobody to average, 1.0 is returned
// instead of dividing by 0.
float cHAM::GetPassingValue(int32_t side) const
{
    const cHAMTeamSheet& team = m_projection.teams[side];
    float sum = 1.0f;
    int32_t count = 0;
    for (int32_t i = 0; i < kStarters; ++i)
    {
        const S& slot = team.Slot(i);
        const cPlayer* p = Available(*this, slot);
        if (!p || slot.position == kKeeper) continue;
        sum += 0.6f * F(HAMSkill(*p, 12, 11)) + 0.2f * F(HAMSkill(*p, 4, 14)) + 0.2f * F(HAMSkill(*p, 2));
        ++count;
    }
    return count == 0 ? 1.0f : sum / F(count) / 100.0f;
}

void cHAM::SimulatePassingTotals()
{
    // Each side starts from 225 passes plus up to a tenth, then gains or loses in proportion to
    // the gap in passing value. With a gap of 0.1 and both draws at 0, the better side gets 247
    // and the other 202.
    const float g = GetPassingValue(0), h = GetPassingValue(1);
    const float f0 = (1.0f + 0.1f * HAMDraw::Uniform()) * 225.0f;
    const float f1 = (1.0f + 0.1f * HAMDraw::Uniform()) * 225.0f;
    // Held at 0: a negative float converted to an unsigned count is undefined.
    m_projection.sheet.GetTotals(0).Set(T::kPasses, static_cast<uint32_t>(std::max(0.0f, f0 + f0 * (g - h))));
    m_projection.sheet.GetTotals(1).Set(T::kPasses, static_cast<uint32_t>(std::max(0.0f, f1 + f1 * (h - g))));
}

// Spreads the side's passes over the thirds and then over the lines. With 240 passes and thirds of
// 25, 50 and 25, the parts are 60, 120 and 60; after the transfers below, defenders hold 82,
// midfielders 116, forwards 36 and category 4 holds 6, again 240.
void cHAM::SharePasses(int32_t side)
{
    const cHAMZones& z = m_projection.zones;
    const int32_t passes = static_cast<int32_t>(m_projection.sheet.GetTotals(side).Get(T::kPasses));
    int32_t a = static_cast<int32_t>(F(z.third[0]) / 100.0f * F(passes));
    int32_t e = static_cast<int32_t>(F(z.third[1]) / 100.0f * F(passes));
    int32_t c = static_cast<int32_t>(F(z.third[2]) / 100.0f * F(passes));
    // The cuts to whole numbers can lose a pass or two; the middle third takes them, so the parts
    // add up to the total.
    if (a + e + c < passes) e = passes - c - a;
    int32_t f = static_cast<int32_t>(0.4f * F(c));
    c -= f;
    const int32_t g = static_cast<int32_t>(0.2f * F(e + f));
    f = f + e - g;
    const int32_t h = (a + g) / 13;
    a = a + g - h;

    cHAMTeamSheet& team = m_projection.teams[side];
    int32_t count[5] = {};
    for (int32_t i = 0; i < kStarters; ++i)
        if (Available(*this, team.Slot(i))) ++count[Line(team.Slot(i))];
    // Indexed by position category; category 0 gets nothing.
    const int32_t share[5] = {0, a, f, c, h};
    for (int32_t i = 0; i < kStarters; ++i)
    {
        S& slot = team.Slot(i);
        if (!Available(*this, slot)) continue;
        const int32_t line = Line(slot);
        if (line == 0 || count[line] == 0) continue;
        // Whole division, so a remainder is dropped: 82 passes among 4 defenders give 20 each and
        // 2 go to nobody.
        slot.Set(S::kPasses, static_cast<uint32_t>(share[line] / count[line]));
    }
}

// Needs SharePasses to have run, since a player without passes is marked 0 and left out of the
// average. The mark later goes into the match record as pass completion.
void cHAM::AwardMarks(int32_t side)
{
    cHAMTeamSheet& team = m_projection.teams[side];
    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t i = 0; i < kStarters; ++i)
    {
        S& slot = team.Slot(i);
        const cPlayer* p = Available(*this, slot);
        if (!p) continue;
        const float d = F(HAMSkill(*p, 12, 11));
        // Drawn before the check for passes, so a player without any still uses up a number and
        // the sequence does not depend on how the passes fell.
        const float u = HAMDraw::Uniform();
        if (slot.Get(S::kPasses) == 0)
        {
            slot.Set(S::kMark, 0);
            continue;
        }
        // Starts at 60, with up to 21 points for a skill of 100 and a small random part. Skill 70
        // and a draw of 0.5 give 2 + 14.7 + 60, stored as 76; the average uses the uncut 76.7.
        const float mark = 4.0f * u + 21.0f * d / 100.0f + 60.0f;
        slot.Set(S::kMark, static_cast<uint32_t>(mark));
        sum += mark;
        ++count;
    }
    // Nobody with passes: no average to give.
    m_projection.sheet.GetTotals(side).Set(T::kAverageMark,
                                           count == 0 ? 0u : static_cast<uint32_t>(sum / F(count)));
}

// Corners grow with the side's share of its attacking zone and the amount of play there. A share
// of 55 and a third of 30 give 8.25 - 2, so 6 with a draw of 0.
void cHAM::SimulateCorners()
{
    const cHAMZones& z = m_projection.zones;
    // Clamped before the conversion, because the random part can push the value below 0 and a
    // negative float has no defined unsigned value.
    const auto corners = [](float x) { return static_cast<uint32_t>(std::clamp(x, 0.0f, 15.0f)); };
    const float x0 = F(z.zone[0][2]) / 100.0f * F(z.third[2]) / 2.0f - 2.0f + 4.0f * HAMDraw::Signed();
    m_projection.sheet.GetTotals(0).Set(T::kCorners, corners(x0));
    const float x1 = F(z.zone[1][0]) / 100.0f * F(z.third[0]) / 2.0f - 2.0f + 4.0f * HAMDraw::Signed();
    m_projection.sheet.GetTotals(1).Set(T::kCorners, corners(x1));
}

// --- Discipline and injuries

void cHAM::SimulateDiscipline(int32_t side)
{
    // Unless both clubs are active and have a full squad for the league, the step ends here: no
    // fouls, no cards, and no draws used.
    cClub* home = HomeClub();
    cClub* away = AwayClub();
    const RecordRef league(m_running.competition, kKindLeague);
    if (!home || !away || !home->IsActive() || !away->IsActive() || !home->HasFullSquad(league) ||
        !away->HasFullSquad(league))
        return;

    const int32_t other = 1 - side;
    cHAMTeamSheet& team = m_projection.teams[side];
    T& totals = m_projection.sheet.GetTotals(side);
    const int32_t length = GetMatchLength();
    // A copy of the other side's slots, so PickFouledPlayer works on the line-up as it stood
    // before this side's fouls.
    S opponents[kStarters];
    m_projection.teams[other].CopySlots(opponents);

    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t i = 0; i < kStarters; ++i)
    {
        const S& slot = team.Slot(i);
        const cPlayer* p = Available(*this, slot);
        if (!p || slot.position == kKeeper) continue;
        sum += F(p->GetEffectiveSkill20());
        ++count;
    }
    const float avg = count == 0 ? 0.0f : sum / (F(count) * 100.0f);
    // The cast cuts towards 0, so this equals 12 plus the whole part of 6 * avg: an average of 0.6
    // gives 15. The result is at least 12, which keeps the divisions by fouls below valid.
    const int32_t fouls = 12 - static_cast<int32_t>(-6.0f * avg);
    totals.Set(T::kFouls, static_cast<uint32_t>(fouls));

    const float c = 4.0f * HAMDraw::Uniform();
    const float multiplier = avg > 0.75f ? 4.0f : avg > 0.5f ? 3.0f : avg > 0.25f ? 2.0f : 1.0f;
    float v = 2.0f * HAMDraw::Uniform();
    // The ends of the range snap to 0 and 2, which makes very calm and very heated matches more
    // frequent than an even draw would.
    if (v < 0.35f) v = 0.0f;
    if (v > 1.65f) v = 2.0f;
    // With c at 1.2, v at 1.0 and an average of 0.6, this is 3 + 1.2 + 0.5, stored as 4. More than
    // 5 is never recorded.
    totals.Set(T::kCautions, std::min(5u, static_cast<uint32_t>(v * multiplier + c + 0.5f)));
    const float r = HAMDraw::Uniform();
    // One draw decides the number: up to 0.9 none, 0.95 one, 0.987 two, 0.995 three.
    int32_t sendings = (r > 0.9f ? 1 : 0) + (r > 0.985f ? 1 : 0) + (r > 0.99f ? 1 : 0);
    totals.Set(T::kSendingsOff, static_cast<uint32_t>(sendings));

    // Individual fouls: the scan restarts from slot 0 after every foul, so early slots foul more often.
    bool anyone = false;
    for (int32_t i = 0; i < kStarters; ++i)
        anyone = anyone || Available(*this, team.Slot(i)) != nullptr;
    // With nobody available no foul could be handed out, so the scans are skipped outright.
    int32_t left = anyone ? fouls : 0;
    for (int32_t scan = 0; left > 0 && scan < kMaxFoulScans; ++scan)
        for (int32_t i = 0; i < kStarters; ++i)
        {
            S& slot = team.Slot(i);
            const cPlayer* p = Available(*this, slot);
            if (!p) continue;
            float q = F(HAMSkill(*p, 20)) / 100.0f;
            // The skill is scaled down in steps: 20 gives a chance of 0.12, 40 gives 0.22 and 80
            // gives 0.4.
            q *= q < 0.3f ? 0.6f : q < 0.5f ? 0.55f : 0.5f;
            if (HAMDraw::Uniform() > q) continue;
            slot.Add(S::kFouls, 1);
            --left;
            // One foul in a hundred may injure an opponent.
            if (HAMDraw::Next() % 100 == 0)
            {
                float t = F(left) / F(fouls);
                if (t < 0.8f) t += 0.2f * HAMDraw::Uniform();
                const int32_t minute = static_cast<int32_t>(t * F(length));
                // Called before the victim is examined, so its draw is taken even when no injury
                // follows.
                const RecordRef fouled = PickFouledPlayer(slot, opponents);
                const cPlayer* victim = fouled.IsPlayer() ? fouled.GetPlayer() : nullptr;
                // An opponent who is already injured is spared, and a side suffers at most three
                // injuries in a projection.
                if (victim && !victim->Injury().IsActive() &&
                    m_projection.CountEvents(cHAMEvent::kInjury, other) < 3)
                {
                    // Two events with one minute: the foul under the fouling side, the injury
                    // under the other.
                    m_projection.AddEvent(cHAMEvent::kInjuryFoul, minute, slot.player, side, 4);
                    m_projection.AddEvent(cHAMEvent::kInjury, minute, fouled, other, 4);
                }
            }
            break;
        }

    // Cautions: a second one sends the player off while sendings-off remain.
    int32_t cautions = static_cast<int32_t>(c);
    for (int32_t pick = 0; cautions > 0 && pick < kMaxPicks; ++pick)
    {
        const int32_t minute = CardMinute(cautions, fouls, length);
        const int32_t i = team.PickRandomOutfieldSlot();
        if (i < 0) break;
        S& slot = team.Slot(i);
        const bool sentOff = slot.Get(S::kCardState) != 0;
        if (!sentOff && slot.Get(S::kCautions) != 0 && sendings > 0)
        {
            slot.Set(S::kCardState, 1);
            slot.Set(S::kSentOffMinute, static_cast<uint32_t>(minute));
            m_projection.AddEvent(cHAMEvent::kSendingOff, minute, slot.player, side, 1);
            --sendings;
            --cautions;
        }
        else if (slot.Get(S::kCautions) == 0)
        {
            slot.Set(S::kCautions, 1);
            slot.Set(S::kBookingMinute, static_cast<uint32_t>(minute));
            --cautions;
        }
        else
        {
            bool uncautioned = false;
            for (int32_t k = 1; k < kStarters; ++k)
                uncautioned = uncautioned || team.Slot(k).Get(S::kCautions) == 0;
            // Picking goes on only while someone outside slot 0 has no caution yet; otherwise the
            // remaining cautions could find no taker.
            if (!uncautioned) break;
        }
    }

    // Straight sendings-off.
    for (int32_t pick = 0; sendings > 0 && pick < kMaxPicks; ++pick)
    {
        const int32_t minute = CardMinute(sendings, fouls, length);
        const int32_t i = team.PickRandomOutfieldSlot();
        if (i < 0) break;
        S& slot = team.Slot(i);
        const cPlayer* p = Existing(slot);
        // Drawn before the tests, so a pick that is turned down uses as many numbers as one that
        // succeeds. A player who already has the card is passed over, never sent off twice.
        const float draw = HAMDraw::Uniform();
        if (!p || F(HAMSkill(*p, 20)) / 100.0f > draw || slot.Get(S::kCardState) != 0) continue;
        slot.Set(S::kCardState, 1);
        slot.Set(S::kSentOffMinute, static_cast<uint32_t>(minute));
        m_projection.AddEvent(cHAMEvent::kSendingOff, minute, slot.player, side, 1);
        --sendings;
    }
}

// Looks for an opponent whom the fouler would meet, first by line and then by flank. A left
// defender, code 2, can foul a right midfielder, code 13, but not a left one, code 12. Slot 0 is
// never a candidate.
RecordRef cHAM::PickFouledPlayer(const S& fouler, const S* opponents) const
{
    const int32_t x = fouler.position;
    int32_t candidates[kStarters];
    int32_t count = 0;
    for (int32_t i = 1; i < kStarters; ++i)
    {
        const S& slot = opponents[i];
        if (!IsAvailable(slot.player)) continue;
        const int32_t y = slot.position;
        bool fits = false;
        if (IsDefenderCode(x) || IsMidfieldCode(x))
            fits = IsForwardCode(y) || IsMidfieldCode(y);
        else if (IsForwardCode(x))
            fits = IsDefenderCode(y);
        else
            fits = IsMidfieldCode(y) || y == 2 || y == 4;
        if (!fits) continue;
        // Flanks are seen from each team's own side, so left meets right. A central fouler meets
        // all three.
        const bool flank = (IsLeftCode(x) && (IsRightCode(y) || IsCentralCode(y))) ||
                           (IsRightCode(x) && (IsLeftCode(y) || IsCentralCode(y))) || IsCentralCode(x);
        if (flank) candidates[count++] = i;
    }
    // Drawn even when there is no candidate, so the generator advances equally either way. The
    // empty reference returned then is what the caller tests with IsPlayer.
    const uint32_t draw = HAMDraw::Next();
    if (count == 0) return RecordRef();
    return opponents[candidates[draw % static_cast<uint32_t>(count)]].player;
}

// --- Penalties during play

void cHAM::SimulatePenalties()
{
    // Works in two rounds: the first fixes the number of penalties for both sides, the second
    // finds the takers. The numbers of the second round are therefore drawn after all of the
    // first.
    cHAMSheet& sheet = m_projection.sheet;
    int32_t awarded = 0;
    for (int32_t side = 0; side < 2; ++side)
    {
        T& totals = sheet.GetTotals(side);
        const int8_t share = side == 0 ? m_projection.zones.zone[0][0] : m_projection.zones.zone[1][2];
        const int32_t trials =
            static_cast<int32_t>(F(share) / 100.0f * F(static_cast<int32_t>(totals.Get(T::kFouls))));
        for (int32_t i = 0; i < trials; ++i)
        {
            // At most four penalties in the match and three for one side. Side 0 goes first, so
            // what it is awarded can leave fewer for side 1.
            if (awarded >= 4 || totals.Get(T::kPenalties) >= 3) break;
            if (HAMDraw::Uniform() > 0.05f) continue;
            ++awarded;
            totals.Add(T::kPenalties, 1);
            totals.Add(T::kShots, 1);
            totals.Add(T::kOnTarget, 1);
        }
    }

    const int32_t bar = CupGoalBar();
    for (int32_t side = 0; side < 2; ++side)
    {
        T& totals = sheet.GetTotals(side);
        const int32_t count = static_cast<int32_t>(totals.Get(T::kPenalties));
        if (count == 0) continue;
        cHAMTeamSheet& team = m_projection.teams[side];
        int32_t listed[kStarters];
        int32_t n = 0;
        // Takes the marked penalty takers in slot order, no more of them than there are penalties.
        for (int32_t i = 0; i < kStarters && n < count; ++i)
        {
            const S& slot = team.Slot(i);
            const cPlayer* p = Available(*this, slot);
            if (p && slot.position != kKeeper && p->TakesPenalties()) listed[n++] = i;
        }
        if (n == 0)
        {
            // No marked taker is available, so the best outfield player by the mean of two skills
            // takes them all. A tie goes to the earlier slot, and a value of 0 is not enough to be
            // chosen.
            int32_t best = -1, bestValue = 0;
            for (int32_t i = 0; i < kStarters; ++i)
            {
                const S& slot = team.Slot(i);
                const cPlayer* p = Available(*this, slot);
                if (!p || slot.position == kKeeper) continue;
                const int32_t v = (HAMSkill(*p, 8, 17) + HAMSkill(*p, 15, 16)) / 2;
                if (v > bestValue)
                {
                    bestValue = v;
                    best = i;
                }
            }
            if (best >= 0) listed[n++] = best;
        }
        // No taker, or a side held back by CupGoalBar: its awarded penalties stay in the totals
        // but nobody takes them. The check also keeps the modulo below from dividing by 0.
        if (n == 0 || bar == side + 1) continue;
        for (int32_t k = 0; k < count && k < T::kPenaltyRecords; ++k)
        {
            S& taker = team.Slot(listed[HAMDraw::Next() % static_cast<uint32_t>(n)]);
            taker.Add(S::kShots, 1);
            taker.Add(S::kOnTarget, 1);
            // Minute 0, which the running match never takes over: a penalty counts only in the shots it adds.
            // Awarded at five in a hundred of a side's fouls in its zone, there are some 0.7 a match, more than
            // twice a real league's; taken over at a minute of their own, their goals (0.47 a match) made
            // 3 goals a match with 5 % goalless draws and 20 % draws.
            totals.penalties[k] = T::Penalty{taker.player, 0};
            if (PenaltyDuel(1 - side, taker.player) == 1)
                if (T::Goal* goal = totals.FreeGoal()) *goal = T::Goal{taker.player, 1, 0};
        }
    }
}

// Returns 1 for a goal and 0 otherwise, including when either player is missing or inactive. Each
// value gets its own random swing, the taker's drawn first; with both swings at 0, finishing of 70
// beats a goalkeeper of 65, and equal values go to the goalkeeper.
int32_t cHAM::PenaltyDuel(int32_t keeperSide, const RecordRef& taker) const
{
    if (!taker.IsPlayer()) return 0;
    const cHAMTeamSheet& team = m_projection.teams[keeperSide];
    const int32_t k = team.FindGoalkeeper();
    if (k < 0) return 0;
    const cPlayer* keeper = Existing(team.Slot(k));
    const cPlayer* shooter = taker.GetPlayer();
    if (!keeper || !keeper->IsActive() || !shooter || !shooter->IsActive()) return 0;
    const float t = FinishingValue(*shooter) / 100.0f + 0.2f * HAMDraw::Signed();
    const float g = GoalkeeperValue(*keeper) / 100.0f + 0.2f * HAMDraw::Signed();
    return t > g ? 1 : 0;
}

// --- Shots, goals and saves

void cHAM::SimulateShotTotals()
{
    // A side's shots grow with its play in the attacking third times its play in midfield. With
    // thirds of 25, 50 and 25 and zones of 52 to 48, side 0 has 13 * 26 / 100 = 3.38 and side 1
    // has 12 * 24 / 100 = 2.88; times 3 that is 10 and 8 shots.
    const cHAMZones& z = m_projection.zones;
    float b =
        (F(z.third[2]) * F(z.zone[0][2]) / 100.0f) * (F(z.third[1]) * F(z.zone[0][1]) / 100.0f) / 100.0f;
    float d =
        (F(z.third[0]) * F(z.zone[1][0]) / 100.0f) * (F(z.third[1]) * F(z.zone[1][1]) / 100.0f) / 100.0f;
    const float f = (b - d) / 2.0f;
    float mult[2] = {3.0f, 3.0f};
    const float a = std::fabs(f);
    // An exact tie names side 1, which changes nothing because its multiplier stays 3.
    const int32_t favoured = f > 0.0f ? 0 : 1;
    if (a <= 0.5f)
        mult[favoured] = 3.0f;
    else if (a <= 1.0f)
        mult[favoured] = 3.375f;
    else if (a <= 1.5f)
        mult[favoured] = 3.75f;
    else if (a <= 2.5f)
        mult[favoured] = 4.0f;
    else
    {
        // For the widest gaps the values themselves are changed before the multiplier: 8 against 2
        // becomes 4 against 8, which gives 16 and 24 shots.
        mult[favoured] = 4.125f;
        if (favoured == 0)
        {
            b /= 2.0f;
            d *= 4.0f;
        }
        else
        {
            d /= 2.0f;
            b *= 4.0f;
        }
    }
    // Held at 0 before the unsigned conversion and capped at 38.
    const auto shots = [](float v) { return std::min(38u, static_cast<uint32_t>(std::max(0.0f, v))); };
    m_projection.sheet.GetTotals(0).Set(T::kShots, shots(mult[0] * b));
    m_projection.sheet.GetTotals(1).Set(T::kShots, shots(mult[1] * d));
}

// Hands out at most 30 shots, first slot by slot according to position weight, then at random
// among those who can still shoot. The on-target and blocked figures it leaves on the slots are
// what SimulateGoals turns into chances.
void cHAM::ShareShots(int32_t side)
{
    cHAMTeamSheet& team = m_projection.teams[side];
    T& totals = m_projection.sheet.GetTotals(side);
    int32_t n = std::min(30, static_cast<int32_t>(totals.Get(T::kShots)));
    for (int32_t i = 1; i < kStarters && n > 0; ++i)
    {
        S& slot = team.Slot(i);
        const cPlayer* p = Available(*this, slot);
        if (!p || slot.Get(S::kCardState) != 0) continue;
        const float weight = GetPositionWeight(slot.position);
        // A shot taken raises tries and lowers n, so the two meet: out of 10 shots left, a player
        // who accepts each try ends with 5, and the rest pass to later slots.
        for (int32_t tries = 0; tries < n; ++tries)
        {
            if (!(weight > HAMDraw::Uniform())) continue;
            const uint32_t g = HAMDraw::Next();
            const float t = HAMDraw::Uniform();
            // The skill is the percentage of shots on target, helped by 0 to 4 points: 60 gives 60
            // to 64.
            if (t < F(HAMSkill(*p, 15, 16) + static_cast<int32_t>(g % 5)) / 100.0f)
            {
                if (HAMDraw::Uniform() < 0.05f)
                {
                    // A blocked shot is counted as on target as well; SimulateGoals takes it off
                    // again.
                    slot.Add(S::kBlocked, 1);
                    totals.Add(T::kBlocked, 1);
                }
                slot.Add(S::kOnTarget, 1);
                totals.Add(T::kOnTarget, 1);
            }
            slot.Add(S::kShots, 1);
            if (HAMDraw::Next() % 4 == 0 && slot.Get(S::kRestarts) < 6) slot.Add(S::kRestarts, 1);
            --n;
        }
    }
    // The rest go to random outfield players; stop when nobody can take them.
    const auto canShoot = [this, &team](int32_t i)
    {
        const S& s = team.Slot(i);
        return Available(*this, s) && s.Get(S::kSentOffMinute) == 0 && s.Get(S::kShots) < 30;
    };
    // The check before each pick guarantees that someone can shoot, so picks that are turned down
    // do not loop for ever.
    while (n > 0)
    {
        bool any = false;
        for (int32_t i = 1; i < kStarters && !any; ++i)
            any = canShoot(i);
        if (!any) break;
        const int32_t i = team.PickRandomOutfieldSlot();
        if (i < 0) break;
        if (!canShoot(i)) continue;
        S& slot = team.Slot(i);
        slot.Add(S::kShots, 1);
        // One draw settles the outcome: below 0.5 on target, from there to 0.6 blocked, otherwise
        // neither.
        const float u = HAMDraw::Uniform();
        if (u < 0.5f)
            slot.Add(S::kOnTarget, 1);
        else if (u < 0.6f)
            slot.Add(S::kBlocked, 1);
        --n;
    }
}

// First works out how well each side prevents goals, then plays each unblocked shot on target
// against the other side's value. A chance ends as a goal or, if that side has a goalkeeper slot,
// as a save, except when the goal list is full.
void cHAM::SimulateGoals()
{
    const int32_t length = GetMatchLength();
    float prevention[2] = {};
    int32_t keeperSlot[2] = {-1, -1};
    for (int32_t side = 0; side < 2; ++side)
    {
        const cHAMTeamSheet& team = m_projection.teams[side];
        float sum = 0.0f;
        int32_t count = 0;
        for (int32_t i = 0; i < kStarters; ++i)
        {
            const S& slot = team.Slot(i);
            const cPlayer* p = Available(*this, slot);
            if (!p || Line(slot) != 1 || slot.position == kKeeper) continue;
            sum += DefenderValue(*p);
            ++count;
        }
        // A side without a defender left defends with its goalkeeper alone.
        const float defence = count == 0 ? 0.0f : sum / F(count);
        const int32_t k = team.FindGoalkeeper();
        keeperSlot[side] = k;
        float keeper = 0.0f;
        if (side == 0)
        {
            // The home goalkeeper counts while he is in the line-up; without one nobody scores or saves.
            const cPlayer* g = k < 0 ? nullptr : Existing(team.Slot(k));
            // Leaves the whole step, for both sides, before a draw is made.
            if (!g || !g->IsActive()) return;
            keeper = GoalkeeperValue(*g);
        }
        else if (const cPlayer* g = k < 0 ? nullptr : Available(*this, team.Slot(k)))
            keeper = GoalkeeperValue(*g);
        // The home side's defence leans on its defenders, the away side's on its goalkeeper.
        prevention[side] = side == 0
                               ? kHomeDefendersWeight * defence + (1.0f - kHomeDefendersWeight) * keeper
                               : kAwayDefendersWeight * defence + (1.0f - kAwayDefendersWeight) * keeper;
    }

    const int32_t bar = CupGoalBar();
    for (int32_t side = 0; side < 2; ++side)
    {
        cHAMTeamSheet& team = m_projection.teams[side];
        cHAMTeamSheet& opponents = m_projection.teams[1 - side];
        T& totals = m_projection.sheet.GetTotals(side);
        for (int32_t i = 0; i < kStarters; ++i)
        {
            S& slot = team.Slot(i);
            const cPlayer* p = Available(*this, slot);
            if (!p || slot.position == kKeeper) continue;
            // Blocked shots never reach the goalkeeper, so they give neither a goal nor a save.
            const int32_t chances =
                static_cast<int32_t>(slot.Get(S::kOnTarget)) - static_cast<int32_t>(slot.Get(S::kBlocked));
            if (chances <= 0) continue;
            const float finishing = FinishingValue(*p);
            for (int32_t c = 0; c < chances; ++c)
            {
                // Drawn for each chance, scored or not, so the outcome does not shift the numbers
                // that follow.
                const int32_t minute = static_cast<int32_t>(HAMDraw::Uniform() * F(length));
                // Finishing of 70 against prevention of 65 is an advantage of 0.05, index 105,
                // which gives a chance of 0.22.
                const float x = GoalChance((finishing - prevention[1 - side]) / 100.0f);
                const float r = HAMDraw::Uniform();
                // A side held back by CupGoalBar still has its chances and draws; they all end on
                // the save branch.
                if (x >= r && bar != side + 1)
                {
                    // With no free goal record left, nothing is counted, so the goal total matches
                    // the goals listed here.
                    if (T::Goal* goal = totals.FreeGoal())
                    {
                        *goal = T::Goal{slot.player, 0, minute};
                        totals.Add(T::kGoals, 1);
                        slot.Add(S::kGoals, 1);
                    }
                }
                else if (keeperSlot[1 - side] >= 0)
                    opponents.Slot(keeperSlot[1 - side]).Add(S::kSaves, 1);
            }
        }
    }
}

void cHAM::SetSentOffMinutes()
{
    if (m_projection.sheet.GetTotals(0).Get(T::kSendingsOff) == 0) return;
    const int32_t length = GetMatchLength();
    cHAMTeamSheet& team = m_projection.teams[0];
    for (int32_t i = 0; i < kStarters; ++i)
    {
        S& slot = team.Slot(i);
        if (!Existing(slot) || slot.Get(S::kCardState) == 0) continue;
        // The result is dropped on purpose: the draw keeps its place in the sequence, and removing
        // it would change all later numbers.
        HAMDraw::Uniform();
        const float r = HAMDraw::Uniform();
        // Minutes run from 3 to one short of the match length: with 90 minutes and a draw of 0.5,
        // 3 + 43 = 46.
        slot.Set(S::kMinutes, static_cast<uint32_t>(3 + static_cast<int32_t>(F(length - 3) * r)));
    }
}

// Returns 0 when neither side is held back, 1 for the home side and 2 for the away side, which is
// why callers compare it with side + 1. It applies only to a cup that is not European.
int32_t cHAM::CupGoalBar() const
{
    const cPnPComp* comp = m_fixture ? m_fixture->GetPnPComp() : nullptr;
    if (!comp || comp->GetRef().kind != kKindCup || comp->IsEuropean()) return 0;
    // Division zero: the club's league definition carries 0 in its division field; a club without a league
    // definition has no such field and is not held back.
    const auto divisionZero = [](const cClub* club)
    {
        const cPnPComp* league = club ? club->GetLeagueRef().GetLeague() : nullptr;
        return league && league->GetDivision() == 0;
    };
    const bool home = divisionZero(HomeClub());
    const bool away = divisionZero(AwayClub());
    // Only a tie between a division zero club and another is affected: two such clubs, or none,
    // give 0.
    if (home == away) return 0;
    return home ? 1 : 2;
}
