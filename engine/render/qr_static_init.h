// The renderer's entries of the start-up order: its module state (device object and default texture
// reference), its surface lists, its state caches and its stage bindings.
#pragma once

#include "engine/core/static_init.h"

namespace Quarry_lib
{

void qRender_BuildShaderCaches();
void qRender_BuildLists();
void qRender_BuildStateCaches();
void qRender_BuildArrays();

inline constexpr StaticInitHook kqRenderStaticInitHooks[] = {
    {STATIC_INIT_RENDER_SHADER_CACHES, qRender_BuildShaderCaches},
    {STATIC_INIT_RENDER_LISTS, qRender_BuildLists},
    {STATIC_INIT_RENDER_STATE_CACHES, qRender_BuildStateCaches},
    {STATIC_INIT_RENDER_ARRAYS, qRender_BuildArrays},
};

} // namespace Quarry_lib
