// The current world, view and projection matrices with their product, and the parameters of the next indexed
// draw: the record every draw shader receives.
#pragma once

#include "platform/render/device.h"
#include "quarry/math/q_matrix.h"

#include <cstdint>

namespace Quarry_lib
{

struct qrTransformState
{
    qmMatrix44 world;
    qmMatrix44 view;
    qmMatrix44 projection;
    qmMatrix44 worldViewProjection;
    uint32_t vertexCount = 0;
    int32_t baseVertex = 0;
    uint32_t startIndex = 0;
    platform::render::Device* device = nullptr;
    platform::render::DeviceCaps caps{};
};

} // namespace Quarry_lib
