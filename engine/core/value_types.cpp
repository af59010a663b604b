/*
 * Rectangle arithmetic for the UI, the version text, and two small number and text helpers. They
 * share no state; the rectangle methods change the rectangle in place, apart from Overlaps, which
 * just compares.
 */
#include "engine/core/value_types.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

void cRectF::Intersect(const cRectF& other)
{
    // Spans 0..10 and 20..30 give left 20 and right 10, so a left above the right marks an empty
    // result.
    m_Left = std::max(m_Left, other.m_Left);
    m_Top = std::max(m_Top, other.m_Top);
    m_Right = std::min(m_Right, other.m_Right);
    m_Bottom = std::min(m_Bottom, other.m_Bottom);
}

void cRectF::SetCentreSize(float cx, float cy, float width, float height)
{
    m_Left = cx - width / 2;
    m_Right = cx + width / 2;
    m_Top = cy - height / 2;
    m_Bottom = cy + height / 2;
}

void cRectF::ClampTo(float minX, float minY, float maxX, float maxY)
{
    // A span wholly outside collapses onto the nearer bound: 12..15 clamped to 0..10 gives 10..10.
    m_Left = std::min(std::max(m_Left, minX), maxX);
    m_Right = std::min(std::max(m_Right, minX), maxX);
    m_Top = std::min(std::max(m_Top, minY), maxY);
    m_Bottom = std::min(std::max(m_Bottom, minY), maxY);
}

int cRectF::Overlaps(const cRectF& other) const
{
    return other.m_Left > m_Right || m_Left > other.m_Right || other.m_Top > m_Bottom ||
                   m_Top > other.m_Bottom
               ? 0
               : 1;
}

cVersion::cVersion() : m_Version(6.44f)
{
    std::memset(m_Text, 0, sizeof(m_Text));
    std::snprintf(m_Text, sizeof(m_Text), "Version %.02f", double(m_Version));
}

float RoundHalfUp(float x)
{
    const float whole = std::trunc(x);
    return x - whole > 0.5f ? whole + 1.0f : whole;
}

int32_t TextByteSum(const char* text)
{
    if (!text) return 0;
    uint32_t sum = 0;
    // Unsigned bytes keep characters above 127 from being subtracted: byte 0xE9 adds 233, not -23.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        sum += *p;
    return int32_t(sum);
}
