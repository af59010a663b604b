// The line batch's shader: the 2D batch's (clip-space positions, clamped sampling, source-alpha blending)
// without culling, as a line's quad may wind either way.
#pragma once

#include "engine/render/qr_draw_batch.h"

class UILineShader : public Quarry_lib::DrawBatchShader
{
public:
    bool Select(Quarry_lib::qrTransformState* transforms) override;
};
