/*
 * Holds the pitch's geometry, with x running across from 0 to width and z along from 0 to length,
 * and answers the match's questions about cells, goals, areas, lines and cover. Init sets the
 * sizes the other methods divide by, so it has to run first. The direction a team attacks decides
 * which end is its own. The cover grid is shared state: BuildGrid stamps a disc of weight around
 * each playing player, RebuildIfStale renews it once the engine's clock has moved on, and
 * GridValue, GridSlot and FindPlayerOnPath read it.
 */
#include "game/match/pitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/match/formations.h"
#include "game/match/match_engine.h"

namespace
{
// The position code of each formation cell: columns 0..10, rows 0..16 from the low-z end.
constexpr uint8_t kEdge0[17] = {1, 1, 1, 1, 1, 2, 2, 2, 16, 16, 12, 12, 12, 12, 15, 15, 15};
constexpr uint8_t kEdge1[17] = {1, 1, 1, 1, 1, 2, 2, 2, 16, 16, 12, 12, 15, 15, 15, 15, 15};
constexpr uint8_t kWide2[17] = {1, 1, 1, 1, 1, 2, 11, 11, 18, 18, 12, 12, 15, 15, 15, 15, 15};
constexpr uint8_t kCentre[17] = {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6};
constexpr uint8_t kWide8[17] = {3, 3, 3, 3, 3, 4, 11, 11, 18, 18, 13, 13, 15, 15, 15, 15, 15};
constexpr uint8_t kEdge9[17] = {3, 3, 3, 3, 3, 4, 4, 4, 17, 17, 13, 13, 15, 15, 15, 15, 15};
constexpr uint8_t kEdge10[17] = {3, 3, 3, 3, 3, 4, 4, 4, 17, 17, 13, 13, 13, 13, 15, 15, 15};
// Indexed by column, then row; columns 3 to 7 share one table. Column 0, row 8 gives code 16.
constexpr const uint8_t* kCellPositions[11] = {kEdge0,  kEdge1,  kWide2, kCentre, kCentre, kCentre,
                                               kCentre, kCentre, kWide8, kEdge9,  kEdge10};

float FineWidth(const cPitch& p)
{
    return p.width / PitchCell::kFineColumns;
}
float FineLength(const cPitch& p)
{
    return p.length / PitchCell::kFineRows;
}

// Ground distance from a point to the segment a-b.
float DistanceToSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lengthSq = dx * dx + dz * dz;
    // A segment of no length would divide by zero; t = 0 then measures the distance to a.
    float t = lengthSq > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSq : 0.0f;
    // Without the clamp the distance would be to the endless line through a and b, not to the
    // segment.
    t = std::clamp(t, 0.0f, 1.0f);
    return GroundDistance(p, {a.x + t * dx, 0.0f, a.z + t * dz});
}

bool AttacksUp(const cMatchTeam& team)
{
    return team.MatchesSideFlag();
}
} // namespace

// The sizes depend on each other: 11 columns of 1000 make the width and 17 rows of 1000 the
// length, matching the position tables, and the half sizes must stay half of these. RadarPoint
// repeats the width and length as literals, so a change here needs one there.
void cPitch::Init()
{
    Clear();
    width = 11000.0f;
    length = 17000.0f;
    columns = 11;
    rows = 17;
    cellWidth = 1000.0f;
    cellLength = 1000.0f;
    halfWidth = 5500.0f;
    halfLength = 8500.0f;
    handlerDistance1 = 5500.0f;
    handlerDistance2 = 2000.0f;
    jitterBase = 166.67f;
    halfGoalWidth = 666.67f;
    goalAreaHalfWidth = 1666.67f;
    areaHalfWidth = 3666.67f;
    areaDepth = 3000.0f;
    spotDistance = 1000.0f;
    handlerDistance3 = 500.0f;
    handlerDistance4 = 500.0f;
    handlerDistance5 = 444.44f;
}

// Setting the grid time back to 0 makes the first clock value above 0 trigger a rebuild.
void cPitch::Clear()
{
    m_Grid.fill(PitchGridCell{});
    m_Spare = -1;
    m_GridTime = 0.0f;
}

// The result is not clamped, unlike FineCellOf: x = 11000 gives column 11, one past the last.
// Truncation goes toward zero, so x = -500 still gives column 0.
PitchCell cPitch::CellOf(float x, float z) const
{
    return {static_cast<int16_t>(static_cast<int32_t>(x) / static_cast<int32_t>(cellWidth)),
            static_cast<int16_t>(static_cast<int32_t>(z) / static_cast<int32_t>(cellLength)), 0};
}

// Returns 0, no position, for a cell off the grid.
int32_t cPitch::CellPosition(int32_t column, int32_t row)
{
    if (column < 0 || column >= PitchCell::kColumns || row < 0 || row >= PitchCell::kRows) return 0;
    return kCellPositions[column][row];
}

int32_t cPitch::PositionColumn(int32_t position)
{
    // By position code 0..18; the goalkeeper and no position have no column.
    static constexpr uint8_t kColumns[19] = {0,  3,  6,  4,  7,  0,  35, 12, 9, 27,
                                             28, 24, 21, 22, 18, 36, 32, 33, 29};
    return position >= 0 && position <= 18 ? kColumns[position] : 0;
}

// Left is the post with the smaller x whichever way the team attacks, so it is not the left as the
// team sees it.
void cPitch::GetOwnGoalPosts(const cMatchTeam& team, Vector3f& left, Vector3f& right) const
{
    const float z = AttacksUp(team) ? 0.0f : length;
    left = {halfWidth - halfGoalWidth, 0.0f, z};
    right = {halfWidth + halfGoalWidth, 0.0f, z};
}

void cPitch::GetAttackedGoalPosts(const cMatchTeam& team, Vector3f& left, Vector3f& right) const
{
    const float z = AttacksUp(team) ? length : 0.0f;
    left = {halfWidth - halfGoalWidth, 0.0f, z};
    right = {halfWidth + halfGoalWidth, 0.0f, z};
}

Vector3f cPitch::GetOwnGoalCentre(const cMatchTeam& team) const
{
    return {halfWidth, 0.0f, AttacksUp(team) ? 0.0f : length};
}

Vector3f cPitch::GetAttackedGoalCentre(const cMatchTeam& team) const
{
    return {halfWidth, 0.0f, AttacksUp(team) ? length : 0.0f};
}

// The random spread of 0 to 165 moves the spot inward from the goal area's side edge: the left one
// falls between about 3833 and 3998, the right one between about 7002 and 7167.
Vector3f cPitch::GetGoalKickSpot(bool left, bool lowEnd) const
{
    const float spread = static_cast<float>(NextRandom() % 166);
    const float x = left ? halfWidth - goalAreaHalfWidth + spread : halfWidth + goalAreaHalfWidth - spread;
    return {x, 0.0f, lowEnd ? 1000.0f : length - 1000.0f};
}

Vector3f cPitch::GetCornerPoint(bool left, bool lowEnd) const
{
    return {left ? 0.0f : width, 0.0f, lowEnd ? 0.0f : length};
}

// The spot lies two spotDistance from the goal line, so at z = 2000 or 15000.
Vector3f cPitch::GetPenaltySpot(bool lowEnd) const
{
    return {halfWidth, 0.0f, lowEnd ? 2.0f * spotDistance : length - 2.0f * spotDistance};
}

// Distance d is measured outward from the post, away from the goal's centre.
Vector3f cPitch::GetBesidePost(bool left, bool lowEnd, float d) const
{
    const float x = left ? halfWidth - halfGoalWidth - d : halfWidth + halfGoalWidth + d;
    return {x, 0.0f, lowEnd ? 0.0f : length};
}

Vector3f cPitch::GetRandomAreaPoint(bool left, bool lowEnd) const
{
    const uint32_t spread = static_cast<uint32_t>(areaHalfWidth + areaDepth);
    const float x =
        halfWidth - (left ? goalAreaHalfWidth : areaHalfWidth) + static_cast<float>(NextRandom() % spread);
    return {x, 0.0f, lowEnd ? areaDepth : length - areaDepth};
}

// The area's edges count as inside. Only its depth from the goal line is tested, so a point behind
// that line still passes.
bool cPitch::InOwnArea(const Vector3f& p, const cMatchPlayer& player) const
{
    if (std::fabs(p.x - halfWidth) > areaHalfWidth) return false;
    return player.AttacksUp() ? p.z <= areaDepth : p.z >= length - areaDepth;
}

bool cPitch::InAttackedArea(const Vector3f& p, const cMatchPlayer& player) const
{
    if (std::fabs(p.x - halfWidth) > areaHalfWidth) return false;
    return player.AttacksUp() ? p.z >= length - areaDepth : p.z <= areaDepth;
}

// Thirds are numbered from the low-z end, not by a team's direction: with a length of 17000, z =
// 6000 falls in third 1. A point exactly on a dividing line belongs to the higher third.
int32_t cPitch::GetThird(const Vector3f& p) const
{
    if (p.z < length / 3.0f) return 0;
    if (p.z < 2.0f * length / 3.0f) return 1;
    return 2;
}

// Shifts each axis by a random share of up to f cells plus e: f = 0.5 gives 0 to 499 plus e. The
// result can leave the pitch, as nothing is clamped here.
void cPitch::Jitter(Vector3f& p, float f, float e) const
{
    const int32_t ax = static_cast<int32_t>(f * cellWidth);
    const int32_t az = static_cast<int32_t>(f * cellLength);
    // A range of zero would make the modulo below divide by zero; the point then stays as it is,
    // without e either.
    if (ax == 0 || az == 0) return;
    // The two bits choose the signs separately: bit 0 turns x negative, bit 1 turns z negative.
    const uint32_t quadrant = NextRandom() % 4;
    const float dx = static_cast<float>(NextRandom() % static_cast<uint32_t>(std::abs(ax))) + e;
    const float dz = static_cast<float>(NextRandom() % static_cast<uint32_t>(std::abs(az))) + e;
    p.x += (quadrant & 1) ? -dx : dx;
    p.z += (quadrant & 2) ? -dz : dz;
}

// With half set, side 0 is kept to the high-z half and any other side to the low-z half; the
// halfway line belongs to both.
void cPitch::Clamp(Vector3f& p, int32_t side, bool half) const
{
    p.x = std::clamp(p.x, 0.0f, width);
    if (!half)
        p.z = std::clamp(p.z, 0.0f, length);
    else if (side == 0)
        p.z = std::clamp(p.z, halfLength, length);
    else
        p.z = std::clamp(p.z, 0.0f, halfLength);
}

void cPitch::FineCellCentre(const PitchCell& cell, float& x, float& z) const
{
    x = cell.column * FineWidth(*this) + FineWidth(*this) / 2.0f;
    z = cell.row * FineLength(*this) + FineLength(*this) / 2.0f;
}

// Clamped, so a point off the pitch falls into the nearest edge cell and x = width into the last
// column instead of one past it.
PitchCell cPitch::FineCellOf(float x, float z) const
{
    const int32_t column =
        std::clamp(static_cast<int32_t>(x / FineWidth(*this)), 0, PitchCell::kFineColumns - 1);
    const int32_t row = std::clamp(static_cast<int32_t>(z / FineLength(*this)), 0, PitchCell::kFineRows - 1);
    return {static_cast<int16_t>(column), static_cast<int16_t>(row), 1};
}

// For a cell off the grid x and z are left untouched, so the caller has to look at the answer
// before using them. Coarse column 5 has its centre at 5500.
bool cPitch::CellCentre(const PitchCell& cell, float& x, float& z) const
{
    if (!cell.InGrid()) return false;
    if (cell.fine)
        FineCellCentre(cell, x, z);
    else
    {
        x = cell.column * cellWidth + cellWidth / 2.0f;
        z = cell.row * cellLength + cellLength / 2.0f;
    }
    return true;
}

// Slot 0, the goalkeeper, has a fixed cell in the middle of the first row and needs no formation.
// The record holds the other slots from index 0, hence slot - 1; a missing formation or a slot out
// of range gives a default cell.
PitchCell cPitch::FormationSlotCell(const FormationRecord* formation, int32_t slot, bool mirror)
{
    PitchCell cell{5, 0, 0};
    if (slot != 0)
    {
        if (!formation || slot < 1 || slot > FormationRecord::kCellCount) return {};
        cell = formation->cells[slot - 1];
    }
    return mirror ? cell.Mirrored() : cell;
}

// The axes are swapped, as the radar lies on its side: the pitch's length runs along screen x. The
// centre spot (5500, 8500) lands at (377, 301.5).
Vector3f cPitch::RadarPoint(const Vector3f& p)
{
    return {p.z / 17000.0f * 376.0f + 189.0f, p.x / 11000.0f * 243.0f + 180.0f, -0.1f};
}

// Answers 0 while the ball is in play, 1 over a side line, 2 over a goal line and 3 between the
// posts. For 1 and 2 a found crossing also becomes the ball's position; for 3 the ball is left
// where it is and only out is set.
int32_t cPitch::CrossesLine(const Vector3f& from, const Vector3f& to, Vector3f& out) const
{
    if (!m_Engine) return 0;
    // The lines belong to the pitch, so a ball exactly on one is still in play.
    if (to.x >= 0.0f && to.x <= width && to.z >= 0.0f && to.z <= length) return 0;
    cBallTracker& ball = m_Engine->GetBall();
    const Vector3f corners[4] = {{0, 0, 0}, {width, 0, 0}, {0, 0, length}, {width, 0, length}};
    Vector3f crossing;
    // The side lines first, then the goal lines.
    if (IntersectSegments(from, to, corners[0], corners[2], crossing) ||
        IntersectSegments(from, to, corners[1], corners[3], crossing))
    {
        ball.SetPosition(crossing);
        out = crossing;
        return 1;
    }
    if (IntersectSegments(from, to, corners[0], corners[1], crossing) ||
        IntersectSegments(from, to, corners[2], corners[3], crossing))
    {
        const int32_t phase = m_Engine->GetPhase();
        // Strictly between the posts, about 4833 to 6167 across. A lofted ball, or one of the
        // listed phases, counts as plain goal line instead.
        if (crossing.x > halfWidth - halfGoalWidth && crossing.x < halfWidth + halfGoalWidth &&
            !ball.State().IsLofted() && phase != 52 && phase != 57 && phase != 58)
        {
            out = crossing;
            return 3;
        }
        ball.SetPosition(crossing);
        out = crossing;
        return 2;
    }
    // Reached when the path meets no line, as when it starts outside already. The end point alone
    // decides then, and neither out nor the ball is changed.
    return (to.z < 0.0f || to.z > length) ? 2 : 1;
}

// Gives the z of the opponents' second man counted from their own goal line, with the goalkeeper
// counted like any other. Neither the ball nor the halfway line is considered here; the caller
// tests the half itself.
float cPitch::GetOffsideLine(const cMatchTeam& team) const
{
    const cMatchTeam* opponents = team.GetOpponent();
    const bool opponentsUp = !AttacksUp(team);
    float z[cMatchTeam::kPitchPlayers];
    int32_t found = 0;
    if (opponents)
        for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
            if (opponents->Player(slot).IsPlaying()) z[found++] = opponents->Player(slot).GetPosition().z;
    // With fewer than two opponents the goal line stands in for the missing ones.
    if (found < 2) return opponentsUp ? 0.0f : length;
    // Sorted from the opponents' own goal outward, so index 1 is the second-last man: with z of
    // 300, 2500 and 4000 and their goal at 0, the line is 2500.
    if (opponentsUp)
        std::sort(z, z + found);
    else
        std::sort(z, z + found, [](float a, float b) { return a > b; });
    return z[1];
}

// Returns the first offender in slot order, or null. The const_cast is there because the caller
// gets a changeable player from a const team.
cMatchPlayer* cPitch::FindOffsidePlayer(const cMatchTeam* team) const
{
    if (!team || !m_Engine) return nullptr;
    const cBallTracker& ball = m_Engine->GetBall();
    // The path of the step just finished: the newest history record while a step runs.
    const cBallState& path = m_Engine->IsAdvancing() ? ball.History(0) : ball.Current();
    const bool up = AttacksUp(*team);
    // A ball played square or backward cannot put anyone offside.
    if (up ? !(path.target.z > path.start.z) : !(path.target.z < path.start.z)) return nullptr;
    const float line = GetOffsideLine(*team);
    // Level is judged at the grain positions are kept at, a fine cell: within one of the line a player is
    // level and onside. Judged to the unit, the half-cell jitter of every target flagged a marginal offside
    // at most forward passes into the last third.
    const float level = length / static_cast<float>(PitchCell::kFineRows);
    for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
    {
        cMatchPlayer& p = const_cast<cMatchTeam*>(team)->Player(slot);
        if (!p.IsPlaying()) continue;
        // Judged where the player's run began, not where it has taken him since.
        const Vector3f& at = p.LiveStep().runStart;
        const bool inAttackedHalf = up ? at.z > halfLength : at.z < halfLength;
        const bool beyondLine = up ? at.z > line + level : at.z < line - level;
        // A player 3000 or more from the ball's target is not taken as involved in the pass.
        if (inAttackedHalf && beyondLine && GroundDistance(at, path.target) < 3000.0f) return &p;
    }
    return nullptr;
}

// Counts players of both teams standing within a fifth of a cell, 200 units, of the line. The
// goalkeeper is left out of the number, but when he is the sole one in the way the answer is -1,
// which tells that apart from 0 for nobody.
int32_t cPitch::CountPlayersOnLine(const Vector3f& from, const Vector3f& to) const
{
    if (!m_Engine) return 0;
    const Vector3f direction{to.x - from.x, 0.0f, to.z - from.z};
    const float radius = cellWidth / 5.0f;
    int32_t count = 0;
    bool goalkeeper = false;
    for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
        for (int32_t t = 0; t < 2; ++t)
        {
            const cMatchPlayer& p = m_Engine->GetTeam(t).Player(slot);
            if (!p.IsPlaying()) continue;
            const Vector3f at = p.GetPosition();
            // The player standing exactly on the target is whom the ball is meant for, not an
            // obstacle.
            if (at.x == to.x && at.z == to.z) continue;
            float param = 0.0f;
            // Heights are flattened to 0, so the test is made on the ground alone.
            const Vector3f origin{from.x, 0.0f, from.z}, centre{at.x, 0.0f, at.z};
            // Only those ahead of the shooter stand in the way: counted behind him as well, the players down
            // the middle of the pitch behind every central shooter kept most shots from being tried.
            if (IntersectRaySphere(origin, direction, centre, radius, param) != 1 || param < 0.0f) continue;
            ++count;
            goalkeeper = goalkeeper || slot == 0;
        }
    // Goalkeeper alone gives -1; goalkeeper and two others give 2; three others without him give
    // 3.
    if (count == 1 && goalkeeper) return -1;
    if (count > 1 && goalkeeper) return count - 1;
    return count;
}

// Side 1 is the team without the ball and side 2 the team with it. When nobody holds the ball,
// team 0 stands as side 1 and team 1 as side 2.
cMatchTeam* cPitch::TeamOfSide(int32_t side) const
{
    if (!m_Engine || (side != 1 && side != 2)) return nullptr;
    cMatchTeam* holder = m_Engine->GetHolderTeam();
    cMatchTeam* first = &m_Engine->GetTeam(0);
    cMatchTeam* second = &m_Engine->GetTeam(1);
    cMatchTeam* withoutBall = holder == first ? second : first;
    return side == 1 ? withoutBall : (withoutBall == first ? second : first);
}

// An odd diameter gives the disc a middle cell to sit on the player's own: 8 becomes 7, and 0
// becomes 1.
int32_t cPitch::DiscDiameter(int32_t cells)
{
    const int32_t d = std::clamp(cells, 1, 31);
    return (d & 1) ? d : d - 1;
}

// The mask is kept between calls and rebuilt only for a new diameter, so BuildGrid must call this
// for each player before reading it.
void cPitch::BuildDiscMask(int32_t diameter)
{
    if (diameter == m_DiscDiameter) return;
    m_DiscDiameter = diameter;
    const int32_t h = diameter / 2, centre = kDiscSize / 2;
    for (int32_t r = 0; r < kDiscSize; ++r)
        for (int32_t c = 0; c < kDiscSize; ++c)
        {
            const int32_t dr = std::abs(r - centre), dc = std::abs(c - centre);
            // A square with its corners cut off: diameter 5 has h = 2 and drops the four cells
            // where dr + dc is 4, leaving 21 of 25. Diameter 3 keeps all nine.
            m_Disc[size_t(r) * kDiscSize + size_t(c)] = dr <= h && dc <= h && dr + dc <= h + 1;
        }
}

// Adds to what the grid already holds, so RebuildIfStale empties it before stamping both sides.
// Index 0 of a cell's weight and slot belongs to side 1, index 1 to side 2.
void cPitch::BuildGrid(int32_t side)
{
    cMatchTeam* team = TeamOfSide(side);
    if (!team) return;
    const size_t s = size_t(side - 1);
    for (int32_t slot = 0; slot < cMatchTeam::kPitchPlayers; ++slot)
    {
        cMatchPlayer& p = team->Player(slot);
        if (!p.IsPlaying()) continue;
        const int32_t diameter = DiscDiameter(p.GetStepCells());
        BuildDiscMask(diameter);
        const int32_t h = diameter / 2, centre = kDiscSize / 2;
        const Vector3f at = p.GetPosition();
        const PitchCell cell = FineCellOf(at.x, at.z);
        // The disc's box is cut at the grid's edges, so a player near a line covers fewer cells
        // and no index leaves the grid.
        const int32_t c0 = std::max(0, cell.column - h),
                      c1 = std::min(PitchCell::kFineColumns - 1, cell.column + h);
        const int32_t r0 = std::max(0, cell.row - h), r1 = std::min(PitchCell::kFineRows - 1, cell.row + h);
        for (int32_t c = c0; c <= c1; ++c)
            for (int32_t r = r0; r <= r1; ++r)
            {
                // Shifts the cell so that the player's own falls on the mask's centre.
                if (!DiscMaskAt(r - cell.row + centre, c - cell.column + centre)) continue;
                PitchGridCell& g = m_Grid[size_t(c) * PitchCell::kFineRows + size_t(r)];
                // A negative weight marks a cell not yet covered by this side; it has to start
                // from 0 for the first player to count a full 10.
                if (g.weight[s] < 0) g.weight[s] = 0;
                g.weight[s] = static_cast<int16_t>(g.weight[s] + 10);
                // Where discs overlap the weights add up, two players making 20, but the slot kept
                // is that of the higher-numbered one.
                g.slot[s] = static_cast<uint8_t>(slot);
            }
    }
}

// Rebuilds once at most for each clock value, which makes it cheap to call per cell. Players
// moving, or the ball changing sides, do not show in the grid until the clock goes on.
void cPitch::RebuildIfStale()
{
    if (!m_Engine) return;
    const float clock = m_Engine->GetClock();
    if (!(clock > m_GridTime)) return;
    m_Grid.fill(PitchGridCell{});
    BuildGrid(1);
    BuildGrid(2);
    m_GridTime = clock;
}

// Kind 1 gives side 1's weight negated, kind 2 side 2's weight, and kind 3 the balance between
// them, positive where the side with the ball covers more.
int32_t cPitch::GridValue(const PitchCell& cell, int32_t kind)
{
    RebuildIfStale();
    if (!cell.fine || !cell.InGrid()) return 0;
    const PitchGridCell& g = GridCell(cell.column, cell.row);
    const int32_t w1 = g.weight[0], w2 = g.weight[1];
    switch (kind)
    {
    case 1:
        return -w1;
    case 2:
        return w2;
    case 3:
        // With side 1 at 10 and side 2 at 20 the balance is 10; side 1 alone at 20 gives -20, and
        // a cell covered by neither gives -1.
        if (w1 >= 0 && w2 >= 0) return w2 - w1;
        if (w2 >= 0) return w2;
        if (w1 >= 0) return -w1;
        return -1;
    default:
        return 0;
    }
}

int32_t cPitch::GridSlot(const PitchCell& cell, int32_t side)
{
    if (!cell.fine || !cell.InGrid() || (side != 1 && side != 2)) return -1;
    const size_t s = size_t(side - 1);
    if (GridCell(cell.column, cell.row).slot[s] == 0xFF) BuildGrid(side);
    const uint8_t slot = GridCell(cell.column, cell.row).slot[s];
    // 0xFF marks a cell no player of that side covers.
    return slot == 0xFF ? -1 : slot;
}

// Looks through the fine cells in the box around the path and returns a player of the side without
// the ball who covers one close to it. The scan starts at the lowest row and column, not at from,
// so with several players on the path the answer need not be the one the ball meets first.
cMatchPlayer* cPitch::FindPlayerOnPath(const Vector3f& from, const Vector3f& to)
{
    if (!m_Engine) return nullptr;
    const PitchCell a = FineCellOf(from.x, from.z), b = FineCellOf(to.x, to.z);
    // A little over one cell's width, so a path running between cell centres still takes in the
    // cells beside it.
    const float reach = FineWidth(*this) * 1.2f;
    for (int32_t r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r)
        for (int32_t c = std::min(a.column, b.column); c <= std::max(a.column, b.column); ++c)
        {
            const PitchCell cell{static_cast<int16_t>(c), static_cast<int16_t>(r), 1};
            float x, z;
            FineCellCentre(cell, x, z);
            if (DistanceToSegment({x, 0.0f, z}, from, to) > reach) continue;
            RebuildIfStale();
            const PitchGridCell& g = GridCell(c, r);
            // Each covering player adds 10, so a weight of 1 or less means nobody is there; the
            // slot check keeps 0xFF from being used as an index.
            if (g.weight[0] <= 1 || g.slot[0] >= cMatchTeam::kPitchPlayers) continue;
            cMatchTeam* defenders = TeamOfSide(1);
            cMatchPlayer& p = defenders->Player(g.slot[0]);
            // He may have stopped playing since the grid was built.
            if (p.IsPlaying()) return &p;
        }
    return nullptr;
}
