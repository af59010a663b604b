// A renderer over the software device, with headless windows, a recording of every device call, the log
// lines written and a fatal-error hook that returns.
#pragma once

#include "engine/core/q_log.h"
#include "engine/render/q_render.h"
#include "engine/render/qr_state_block.h"
#include "platform/render/recording_device.h"
#include "platform/render/software_device.h"
#include "platform/sdl/headless_window_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace render_test
{

class LogCapture : public Quarry_lib::qLogListener
{
public:
    LogCapture() { Quarry_lib::qLog_Get().AddListener(this); }
    ~LogCapture() override { Quarry_lib::qLog_Get().RemoveListener(this); }
    void Output(const char* line) override { text += line; }
    bool Has(const std::string& piece) const { return text.find(piece) != std::string::npos; }
    int Count(const std::string& piece) const
    {
        int n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    }
    std::string text;
};

inline std::vector<std::string> g_fatalErrors;

inline void RecordFatalError(const char* caption, const char* text)
{
    g_fatalErrors.push_back(std::string(caption) + ": " + text);
}

// A windowed 24-bit surface on a new headless window of the given client size.
inline Quarry_lib::qrSurfaceInternal* WindowedSurface(platform::HeadlessWindowSystem& windows, int32_t width,
                                                      int32_t height, int32_t depthBits, int32_t stencilBits)
{
    platform::WindowDesc desc;
    desc.width = width;
    desc.height = height;
    Quarry_lib::qrSurfaceDesc surface;
    surface.width = width;
    surface.height = height;
    surface.colourBits = 24;
    surface.depthBits = depthBits;
    surface.stencilBits = stencilBits;
    surface.flags = Quarry_lib::kqrSurfaceWindowed;
    surface.window = windows.CreateWindow(desc);
    return Quarry_lib::qRender::SurfaceCreate(surface);
}

class RenderTest : public ::testing::Test
{
protected:
    explicit RenderTest(platform::render::SoftwareAdapterConfig config = {})
        : software(&windows, config), calls(std::make_shared<platform::render::CallLog>()),
          recording(software, calls)
    {
    }

    void SetUp() override
    {
        g_fatalErrors.clear();
        Quarry_lib::qRender::SetPlatform({&windows, &recording});
        Quarry_lib::qRender::SetFatalErrorHook(RecordFatalError);
        Quarry_lib::qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
        Quarry_lib::qRender::Init();
    }

    void TearDown() override
    {
        Quarry_lib::qRender::Deinit();
        Quarry_lib::qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
        Quarry_lib::qRender::SetFatalErrorHook(nullptr);
        Quarry_lib::qRender::SetPlatform({});
    }

    // A windowed surface as the program's view asks for one, on a headless window of the given client size.
    Quarry_lib::qrSurfaceInternal* ViewSurface(int32_t width, int32_t height)
    {
        return WindowedSurface(windows, width, height, 16, 1);
    }

    std::shared_ptr<platform::render::SoftwareDevice> Device() const { return software.LastDevice(); }

    // A view surface of w x h on a device whose states are all at their defaults, with the calls that took
    // forgotten: a test then sees only what it sends itself.
    void StartFromDefaults(int32_t width, int32_t height)
    {
        ViewSurface(width, height);
        Quarry_lib::qrStateBlock reset(true);
        reset.Apply();
        calls->Clear();
    }

    // Indexed draws of the primitive type (2 line list, 4 triangle list) that drew this many primitives.
    int IndexedDraws(int type, int primitives) const
    {
        const std::string prefix = "DrawIndexedPrimitive " + std::to_string(type) + " ";
        int n = 0;
        for (const std::string& line : calls->calls)
            if (line.rfind(prefix, 0) == 0 && line.substr(line.rfind(' ') + 1) == std::to_string(primitives)) ++n;
        return n;
    }

    LogCapture log;
    platform::HeadlessWindowSystem windows;
    platform::render::SoftwareDriver software;
    std::shared_ptr<platform::render::CallLog> calls;
    platform::render::RecordingDriver recording;
};

} // namespace render_test
