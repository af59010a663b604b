#pragma once

#include <cstdint>

// Float rectangle of the UI: left, top, right, bottom.
struct cRectF
{
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 0.0f;
    float m_Bottom = 0.0f;

    // Clips to other; disjoint rectangles leave an inverted (empty) result, not corrected.
    void Intersect(const cRectF& other);
    void SetCentreSize(float cx, float cy, float width, float height);
    // Each edge is raised to the minimum first, then lowered to the maximum.
    void ClampTo(float minX, float minY, float maxX, float maxY);
    // Touching edges count as overlapping.
    int Overlaps(const cRectF& other) const;
};

// Version record of the core system object.
struct cVersion
{
    float m_Version;
    char m_Text[64];

    cVersion();
};

// Truncates toward zero and adds 1 only when the dropped fraction is above one half: 2.5 gives 2, 2.6 gives
// 3, -2.7 gives -2.
float RoundHalfUp(float x);
// Sum of the text's bytes as unsigned values; 0 for null.
int32_t TextByteSum(const char* text);
