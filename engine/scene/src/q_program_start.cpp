#include "engine/scene/q_program_start.h"

#include "engine/core/static_init.h"
#include "engine/image/q_image_format.h"
#include "engine/render/qr_static_init.h"
#include "engine/scene/q_scene_classes.h"
#include "engine/scene/spline.h"

int RunProgramStartUp()
{
    using namespace Quarry_lib;
    static constexpr StaticInitHook kStartUpHooks[] = {kqSceneStaticInitHook, kqSplineBasisStaticInit,
                                                       kqImageFormatStaticInit};
    if (HaveStaticInitialisersRun() || !RunStaticInitialisers(kStartUpHooks)) return 0;
    for (const StaticInitHook& hook : kqRenderStaticInitHooks)
        hook.build();
    return 1;
}
