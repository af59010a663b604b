// The renderer's entries of the start-up order: its module state (device object and default texture
// reference), its surface lists, its state caches, its stage bindings and the UI's quad batch.
#pragma once

#include "engine/core/static_init.h"

namespace Quarry_lib
{

void qRender_BuildShaderCaches();
void qRender_BuildStandardDrawShader();
void qRender_BuildLists();
void qRender_BuildTransforms();
void qRender_BuildStreamCaches();
void qRender_BuildStateCaches();
void qRender_BuildArrays();
void qRender_BuildQuadBatch();

inline constexpr StaticInitHook kqRenderStaticInitHooks[] = {
    {STATIC_INIT_RENDER_SHADER_CACHES, qRender_BuildShaderCaches},
    {STATIC_INIT_STANDARD_DRAW_SHADER, qRender_BuildStandardDrawShader},
    {STATIC_INIT_RENDER_LISTS, qRender_BuildLists},
    {STATIC_INIT_RENDER_TRANSFORMS, qRender_BuildTransforms},
    {STATIC_INIT_RENDER_STREAM_CACHES, qRender_BuildStreamCaches},
    {STATIC_INIT_RENDER_STATE_CACHES, qRender_BuildStateCaches},
    {STATIC_INIT_RENDER_ARRAYS, qRender_BuildArrays},
    {STATIC_INIT_QUAD_BATCH, qRender_BuildQuadBatch},
};

} // namespace Quarry_lib
