/*
 * Selects the base batch shader, then turns culling off on top, so the base's selection cannot
 * override it.
 */
#include "UI_Lib_Plus/line_shader.h"

#include "engine/render/qr_state_block.h"
#include "engine/render/src/qr_device_states.h"

using namespace Quarry_lib;

bool UILineShader::Select(qrTransformState* transforms)
{
    DrawBatchShader::Select(transforms);
    qrStateBlock block;
    block.SetRenderState(kRsCullMode, kCullNone);
    block.Apply();
    return true;
}
