#pragma once
// What the painters' per-pixel path (raster_painter.cpp) shares with the general span
// (raster_general_span.cpp): texture sampling, level choice, comparisons and blend factors, so both give the
// same bytes.
#include "platform/render/rasteriser.h"

namespace platform::render::raster
{

// The texel at place (x, y) of a level of side w x h, by the sampler's addressing.
uint32_t FetchTexel(const Sampler& s, const uint32_t* texels, int w, int h, int x, int y);

// The level or levels a sample reads at a level of detail, with the filter and, between two levels, the
// weight of the second in 256ths.
struct LevelChoice
{
    uint32_t filter;
    uint32_t level;
    bool between;
    uint32_t weight;
};
LevelChoice ChooseLevels(const Sampler& s, float lod);

// A stage's sample in fixed point (r, g, b, a). No texture reads as opaque white, as the renderer's default
// texture does.
void Sample(const Sampler& s, float u, float v, float lod, int32_t* out);

// The coordinate set a stage samples with, so the one its level of detail is worked out from.
int LodCoordinateSet(const DrawState& s, int stage);

// Whether value passes comparison function func (1 never, 2 less, 3 equal, 4 less or equal, 5 greater, 6 not
// equal, 7 greater or equal, others always) against reference: a bool, or a mask of the general span's lanes.
template <class T> [[gnu::always_inline]] inline auto Compare(uint32_t func, T value, T reference)
{
    using Result = decltype(value < reference);
    switch (func)
    {
    case 1:
        return Result{};
    case 2:
        return value < reference;
    case 3:
        return value == reference;
    case 4:
        return value <= reference;
    case 5:
        return value > reference;
    case 6:
        return value != reference;
    case 7:
        return value >= reference;
    default:
        return !Result{};
    }
}

// The value, at most 256 (1 in fixed point): of an int32_t, or lane by lane.
template <class I> [[gnu::always_inline]] inline I AtMost256(I v)
{
    return v > 256 ? I{} + 256 : v;
}

// A fixed-function stage's colour operation on one component of its two arguments (fixed point, 256 is 1); any
// other operation answers otherwise. T is an int32_t, or a vector of them holding the general span's lanes.
template <class T>
[[gnu::always_inline]] inline T StageOperation(uint32_t operation, T a, T b, T otherwise)
{
    switch (operation)
    {
    case kTopSelectArg1:
        return a;
    case kTopSelectArg2:
        return b;
    case kTopModulate:
        return (a * b + 128) >> 8;
    case kTopModulate2x:
        return AtMost256(((a * b + 128) >> 8) * 2);
    case kTopModulate4x:
        return AtMost256(((a * b + 128) >> 8) * 4);
    case kTopAdd:
        return AtMost256(a + b);
    default:
        return otherwise;
    }
}

// The blend factor of component c for a source and a target colour (r, g, b, a in fixed point). T is an
// int32_t, or a vector of them holding the general span's lanes.
template <class T>
[[gnu::always_inline]] inline T BlendFactor(uint32_t factor, int c, const T* src, const T* dst)
{
    switch (factor)
    {
    case 1:
        return T{};
    case 3:
        return src[c];
    case 4:
        return 256 - src[c];
    case 5:
    case 12:
        return src[3];
    case 6:
    case 13:
        return 256 - src[3];
    case 7:
        return dst[3];
    case 8:
        return 256 - dst[3];
    case 9:
        return dst[c];
    case 10:
        return 256 - dst[c];
    case 11:
    {
        if (c == 3) return T{} + 256;
        const T inverse = 256 - dst[3];
        return src[3] < inverse ? src[3] : inverse;
    }
    default:
        return T{} + 256;
    }
}

} // namespace platform::render::raster
