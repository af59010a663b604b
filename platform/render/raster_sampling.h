#pragma once
// The painters' texture sampling and level choice (raster_painter.cpp), shared by the per-pixel path and the
// general span (raster_general_span.cpp), so both read the same texels with the same weights.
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

} // namespace platform::render::raster
