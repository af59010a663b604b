#include "engine/scene/q_program_start.h"

#include <vector>

#include "engine/core/static_init.h"
#include "engine/image/q_image_format.h"
#include "engine/image/q_image_loaders.h"
#include "engine/render/qr_static_init.h"
#include "engine/scene/q_scene_classes.h"
#include "engine/scene/spline.h"

int RunProgramStartUp(std::span<const StaticInitHook> programHooks)
{
    using namespace Quarry_lib;
    if (HaveStaticInitialisersRun()) return 0;
    // Every entry runs at its place in the one order, the renderer's too: what is built later is destroyed
    // earlier, so the renderer's globals outlive the asset archive system and go after it, before cSystem.
    std::vector<StaticInitHook> hooks = {kqSceneStaticInitHook, kqSplineBasisStaticInit};
    hooks.insert(hooks.end(), std::begin(kqRenderStaticInitHooks), std::end(kqRenderStaticInitHooks));
    hooks.push_back(kqImageFormatStaticInit);
    hooks.push_back(kqImageHandlersStaticInit);
    hooks.insert(hooks.end(), programHooks.begin(), programHooks.end());
    return RunStaticInitialisers(hooks);
}
