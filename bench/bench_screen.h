// The 1280 x 1024 windowed surface the drawing benchmarks paint into, on a headless window.
#pragma once

#include "engine/render/q_render.h"
#include "platform/sdl/headless_window_system.h"

#include <cstdint>

// Describes a window and a surface of the same size, creates the window first because the surface
// description carries its handle, and returns what SurfaceCreate gives for it. Callers that need a
// stencil buffer pass its bits; the default requests none.
inline Quarry_lib::qrSurfaceInternal* CreateBenchScreen(platform::HeadlessWindowSystem& windows,
                                                        int32_t stencilBits = 0)
{
    platform::WindowDesc window;
    window.width = 1280;
    window.height = 1024;
    Quarry_lib::qrSurfaceDesc desc;
    desc.width = 1280;
    desc.height = 1024;
    desc.colourBits = 24;
    desc.depthBits = 16;
    desc.stencilBits = stencilBits;
    desc.flags = Quarry_lib::kqrSurfaceWindowed;
    desc.window = windows.CreateWindow(window);
    return Quarry_lib::qRender::SurfaceCreate(desc);
}
