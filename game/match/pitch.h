// The geometry of the real-time match: the pitch's dimensions and landmarks, its two cell grids, the area
// tests, the ball's line crossings, the offside rule, the count of players on a shot line and the influence
// grid that tells which side controls each fine cell.
#pragma once

#include <array>
#include <cstdint>

#include "game/match/match_geometry.h"
#include "game/match/pitch_cell.h"

class cMatchEngine;
class cMatchPlayer;
class cMatchTeam;
struct FormationRecord;

// One fine cell of the influence grid, by side (index 0: side 1, the team without the ball; index 1: side 2):
// the weight of the side's players who reach it and the slot of the last of them; -1 (0xFF) none.
struct PitchGridCell
{
    int16_t weight[2] = {-1, -1};
    uint8_t slot[2] = {0xFF, 0xFF};
};

class cPitch
{
public:
    static constexpr int32_t kGridCells = PitchCell::kFineColumns * PitchCell::kFineRows;
    static constexpr int32_t kDiscSize = 33;

    float width = 11000.0f;
    float length = 17000.0f;
    uint8_t columns = 11;
    uint8_t rows = 17;
    float cellWidth = 1000.0f;
    float cellLength = 1000.0f;
    float halfWidth = 5500.0f;
    float halfLength = 8500.0f;
    float handlerDistance1 = 5500.0f;
    float handlerDistance2 = 2000.0f;
    float jitterBase = 166.67f;
    float halfGoalWidth = 666.67f;
    float goalAreaHalfWidth = 1666.67f;
    float areaHalfWidth = 3666.67f;
    float areaDepth = 3000.0f;
    float spotDistance = 1000.0f;
    float handlerDistance3 = 500.0f;
    float handlerDistance4 = 500.0f;
    float handlerDistance5 = 444.44f;

    cPitch() { Init(); }

    void Init();
    void Clear();
    // The engine whose players and ball the grid, offside and line questions read; none answers nothing.
    void Attach(cMatchEngine* engine) { m_Engine = engine; }

    // The factors of the width and depth adjustments of a player's target.
    float GetWidthFactor() const { return handlerDistance3; }
    float GetDepthFactor() const { return handlerDistance4; }

    PitchCell CellOf(float x, float z) const;
    // z moved by d toward the high end when forward, else toward the low end; ShiftZBack the opposite.
    static void ShiftZ(Vector3f& point, bool forward, float d) { point.z += forward ? d : -d; }
    static void ShiftZBack(Vector3f& point, bool forward, float d) { point.z += forward ? -d : d; }
    // The position code that plays in a formation cell; 0 off the grid.
    static int32_t CellPosition(int32_t column, int32_t row);
    // The column of a position in the people's position compatibility table.
    static int32_t PositionColumn(int32_t position);

    void GetOwnGoalPosts(const cMatchTeam& team, Vector3f& left, Vector3f& right) const;
    void GetAttackedGoalPosts(const cMatchTeam& team, Vector3f& left, Vector3f& right) const;
    Vector3f GetOwnGoalCentre(const cMatchTeam& team) const;
    Vector3f GetAttackedGoalCentre(const cMatchTeam& team) const;
    // Draws once from the game generator.
    Vector3f GetGoalKickSpot(bool left, bool lowEnd) const;
    Vector3f GetCornerPoint(bool left, bool lowEnd) const;
    Vector3f GetPenaltySpot(bool lowEnd) const;
    Vector3f GetBesidePost(bool left, bool lowEnd, float d) const;
    // Draws once from the game generator.
    Vector3f GetRandomAreaPoint(bool left, bool lowEnd) const;
    bool InOwnArea(const Vector3f& point, const cMatchPlayer& player) const;
    bool InAttackedArea(const Vector3f& point, const cMatchPlayer& player) const;
    int32_t GetThird(const Vector3f& point) const;
    // Moves the point into a random quadrant by up to f cells plus e; draws three times unless f x a cell is
    // under one unit.
    void Jitter(Vector3f& point, float f, float e) const;
    // x into the width; z into the length, or with half into side 0's high half or side 1's low half.
    void Clamp(Vector3f& point, int32_t side, bool half) const;

    void FineCellCentre(const PitchCell& cell, float& x, float& z) const;
    PitchCell FineCellOf(float x, float z) const;
    // The centre of a formation or fine cell; false (nothing written) for a cell outside its grid.
    bool CellCentre(const PitchCell& cell, float& x, float& z) const;
    // Slot 0 stands at (5, 0); the others at the formation's cell, mirrored for the high end on request.
    static PitchCell FormationSlotCell(const FormationRecord* formation, int32_t slot, bool mirror);
    static Vector3f RadarPoint(const Vector3f& point);

    // The ball's path from one point to another against the pitch's lines: 0 still on the pitch (or no
    // engine), 1 over a side line, 2 over a goal line, 3 a goal. The crossing goes to out and (but for a
    // goal) becomes the ball's position.
    int32_t CrossesLine(const Vector3f& from, const Vector3f& to, Vector3f& out) const;
    cMatchPlayer* FindOffsidePlayer(const cMatchTeam* team) const;
    float GetOffsideLine(const cMatchTeam& team) const;
    int32_t CountPlayersOnLine(const Vector3f& from, const Vector3f& to) const;

    // The influence grid. Side 1 is the team without the ball (the first team when no one holds it).
    void BuildGrid(int32_t side);
    int32_t GridValue(const PitchCell& cell, int32_t kind);
    int32_t GridSlot(const PitchCell& cell, int32_t side);
    cMatchPlayer* FindPlayerOnPath(const Vector3f& from, const Vector3f& to);
    const PitchGridCell& GridCell(int32_t column, int32_t row) const
    {
        return m_Grid[size_t(column) * 51 + size_t(row)];
    }
    float GetGridTime() const { return m_GridTime; }
    cMatchTeam* TeamOfSide(int32_t side) const;

    // The diamond mask of a disc: rows and columns of kDiscSize around (16, 16), odd diameter 1..31.
    static int32_t DiscDiameter(int32_t cells);
    bool DiscMaskAt(int32_t row, int32_t column) const
    {
        return m_Disc[size_t(row) * kDiscSize + size_t(column)];
    }
    void BuildDiscMask(int32_t diameter);

private:
    void RebuildIfStale();

    cMatchEngine* m_Engine = nullptr;
    std::array<PitchGridCell, kGridCells> m_Grid;
    int16_t m_Spare = -1;
    float m_GridTime = 0.0f;
    std::array<uint8_t, kDiscSize* kDiscSize> m_Disc = {};
    int32_t m_DiscDiameter = 0;
};
