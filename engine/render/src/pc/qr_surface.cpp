// Render surfaces: the first one opens the device, later ones get additional swap chains on it.
#include "engine/core/q_log.h"
#include "engine/render/q_debug_break.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/src/pc/qr_module.h"
#include "platform/sdl/window_system.h"

#include <algorithm>
#include <cstring>

namespace Quarry_lib
{
namespace qRender
{
namespace
{

namespace pr = platform::render;
const char* kCategory = "DX9";

// total includes unused bits, so X8R8G8B8 has 32 here but only 24 + 0 usable ones.
struct sFormatRow
{
    pr::Format format;
    int32_t total;
    int32_t first;  // colour or depth bits
    int32_t second; // alpha or stencil bits
};

// Order matters: on a tie the earlier row stays, so X1R5G5B5, whose numbers equal those of R5G6B5,
// is never chosen.
constexpr sFormatRow kColourFormats[] = {
    {pr::Format::A8R8G8B8, 32, 24, 8},       {pr::Format::X8R8G8B8, 32, 24, 0},
    {pr::Format::R5G6B5, 16, 16, 0},         {pr::Format::X1R5G5B5, 16, 16, 0},
    {pr::Format::A1R5G5B5, 16, 15, 1},       {pr::Format::A4R4G4B4, 16, 12, 4},
    {pr::Format::A16B16G16R16F, 64, 48, 16}, {pr::Format::A32B32G32R32F, 128, 96, 32},
};

constexpr sFormatRow kDepthFormats[] = {
    {pr::Format::D15S1, 16, 15, 1}, {pr::Format::D16, 16, 16, 0},   {pr::Format::D32, 32, 32, 0},
    {pr::Format::D24S8, 32, 24, 8}, {pr::Format::D24X8, 32, 24, 0}, {pr::Format::D24X4S4, 32, 24, 4},
};

// Picks the smallest format with at least the bits asked for, or null when no row has enough.
// Among equal totals more of the first part wins, then more of the second if it was asked for,
// otherwise a row without it. Colour 16 with alpha 0 goes from A8R8G8B8 to X8R8G8B8, which has no
// alpha, and then to R5G6B5, which is smaller. Depth 24 with stencil 0 gives D32: the 32-bit rows
// tie on size and D32 has the most depth.
template <size_t N> const sFormatRow* FindFormat(const sFormatRow (&rows)[N], int32_t first, int32_t second)
{
    const sFormatRow* chosen = nullptr;
    for (const sFormatRow& row : rows)
    {
        if (row.first < first || row.second < second) continue;
        if (chosen == nullptr)
        {
            chosen = &row;
            continue;
        }
        const bool secondBetter =
            second > 0 ? row.second > chosen->second : (row.second == 0 && chosen->second > 0);
        bool better = false;
        if (row.total < chosen->total)
            better = true;
        else if (row.total == chosen->total)
        {
            if (first > 0)
                better = row.first > chosen->first || (row.first == chosen->first && secondBetter);
            else if ((row.first == 0) != (chosen->first == 0))
                better = row.first == 0;
            else
                better = secondBetter;
        }
        if (better) chosen = &row;
    }
    return chosen;
}

// colourBits leaves alpha out: a request for 32 passes over the 32-bit rows, which have 24 colour
// bits, and ends at A16B16G16R16F.
const sFormatRow* FindColourFormat(int32_t colourBits, int32_t alphaBits)
{
    return FindFormat(kColourFormats, colourBits, alphaBits);
}

const sFormatRow* FindDepthStencilFormat(int32_t depthBits, int32_t stencilBits)
{
    return FindFormat(kDepthFormats, depthBits, stencilBits);
}

// Collects what PrepareSurface works out, so that SurfaceChange can leave the surface untouched
// when no format fits. The viewport is also an input: the caller fills it and PrepareSurface
// clamps it.
struct sPrepared
{
    qrSurfaceDesc desc;
    uint32_t behaviour = 0;
    pr::PresentParameters present{};
    pr::Viewport viewport{};
    platform::Window* window = nullptr;
    bool ownsWindow = false;
};

// The window keeps a plain pointer to the surface, so SurfaceDestroy clears it before deleting a
// surface that owns its window.
void StoreWindowRecord(platform::Window* window, qrSurfaceInternal* surface)
{
    if (platform::WindowSystem* windows = qrModule().platform.windows;
        windows != nullptr && window != nullptr)
        windows->SetUserData(window, surface);
}

// The formats, window, present parameters and clamped viewport of a descriptor; false when no format fits.
bool PrepareSurface(const qrSurfaceDesc& wanted, const char* name, platform::Window* reuse, bool reuseOwned,
                    sPrepared& out)
{
    qrModuleState& m = qrModule();
    // Both formats are settled before any window is touched, so a failed match has no effect
    // beyond the log.
    const sFormatRow* colour = FindColourFormat(wanted.colourBits, wanted.alphaBits);
    if (colour == nullptr)
    {
        qLog_PrintfTagged(kCategory, "%s: Could not find colour format to match descriptor\n", name);
        return false;
    }
    const sFormatRow* depth = FindDepthStencilFormat(wanted.depthBits, wanted.stencilBits);
    if (depth == nullptr)
    {
        qLog_PrintfTagged(kCategory, "%s: Could not find depth/stencil format to match descriptor\n", name);
        return false;
    }
    // From here on the descriptor carries the bits of the chosen formats, which can be more than
    // requested: 24 depth bits without stencil are stored as 32.
    out.desc = wanted;
    out.desc.colourBits = colour->first;
    out.desc.alphaBits = colour->second;
    out.desc.depthBits = depth->first;
    out.desc.stencilBits = depth->second;
    qLog_PrintfTagged(
        kCategory,
        "%s: %dx%d; %dbit colour, %dbit alpha, %dbit depth, %dbit stencil: Chosen %dbit colour, "
        "%dbit alpha, %dbit depth, %dbit stencil\n",
        name, wanted.width, wanted.height, wanted.colourBits, wanted.alphaBits, wanted.depthBits,
        wanted.stencilBits, out.desc.colourBits, out.desc.alphaBits, out.desc.depthBits,
        out.desc.stencilBits);

    out.behaviour = pr::kCreateHardwareVertexProcessing | pr::kCreatePureDevice;
    // The low 16 bits hold the version as major and minor bytes, so 0x101 is 1.1 and 0xFFFE0200
    // passes as 0x200. Below 1.1 the flags are replaced, not added to, because a pure device needs
    // hardware vertex processing.
    if ((m.caps.vertexShaderVersion & 0xFFFF) < 0x101)
    {
        qLog_PrintfTagged(kCategory, "No Vertex Shader support, using software vertex processing\n");
        out.behaviour = pr::kCreateSoftwareVertexProcessing;
    }

    const bool windowed = (wanted.flags & kqrSurfaceWindowed) != 0;
    platform::WindowSystem* windows = m.platform.windows;
    // The descriptor's window wins over the reused one, and a new window is the last resort.
    // ownsWindow stays false for a caller's window, and a reused window keeps the ownership it
    // had.
    if (wanted.window != nullptr)
    {
        qLog_PrintfTagged(kCategory, "%s: Using specified window handle\n", name);
        out.window = wanted.window;
    }
    else if (reuse != nullptr)
    {
        qLog_PrintfTagged(kCategory, "%s: Reusing window handle\n", name);
        out.window = reuse;
        out.ownsWindow = reuseOwned;
    }
    else
    {
        qLog_PrintfTagged(kCategory, "%s: Creating new window\n", name);
        if (windows != nullptr)
        {
            platform::WindowDesc desc;
            desc.title = wanted.title != nullptr ? wanted.title : "DirectX 9";
            desc.width = std::max(wanted.width, 1);
            desc.height = std::max(wanted.height, 1);
            desc.fullscreen = !windowed;
            desc.procedure = WindowProc;
            out.window = windows->CreateWindow(desc);
            if (out.window != nullptr) windows->SetMinimumSize(out.window, 200, 200);
            out.ownsWindow = out.window != nullptr;
        }
    }
    // IsFullscreen equal to windowed means the window is in the opposite mode and has to be
    // switched. This comes before the client size is read below, because the switch can change it.
    if (windows != nullptr && out.window != nullptr)
    {
        // Windowed or fullscreen as asked; a window of the renderer's own is shown.
        if (windows->IsFullscreen(out.window) == windowed) windows->SetFullscreen(out.window, !windowed);
        if (out.window != wanted.window) windows->Show(out.window, true);
    }

    pr::PresentParameters& p = out.present;
    p = {};
    // A windowed back buffer takes the window's real client size and the display mode's format;
    // the format found above is used only in full screen.
    if (windowed)
    {
        int32_t w = wanted.width, h = wanted.height;
        if (windows != nullptr && out.window != nullptr) windows->GetClientSize(out.window, w, h);
        pr::DisplayMode mode{};
        m.driver->GetAdapterDisplayMode(m.adapter, mode);
        p.backBufferWidth = static_cast<uint32_t>(std::max(w, 0));
        p.backBufferHeight = static_cast<uint32_t>(std::max(h, 0));
        p.backBufferFormat = mode.format;
    }
    else
    {
        p.backBufferWidth = static_cast<uint32_t>(std::max(wanted.width, 0));
        p.backBufferHeight = static_cast<uint32_t>(std::max(wanted.height, 0));
        p.backBufferFormat = colour->format;
        qLog_PrintfTagged(kCategory, "%s: Full screen\n", name);
    }
    p.backBufferCount = 1;
    // Copy swaps allow just one back buffer, which matches the count above.
    p.swapEffect = windowed ? pr::kSwapEffectCopy : pr::kSwapEffectDiscard;
    p.deviceWindow = out.window;
    p.windowed = windowed;
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = depth->format;
    p.presentationInterval = (wanted.flags & kqrSurfacePresentImmediate) != 0 ? pr::kPresentIntervalImmediate
                                                                              : pr::kPresentIntervalDefault;

    // Keeps the viewport inside the back buffer. The corner is pulled in first, so that at least
    // one pixel remains: for a width of 800, x 900 becomes 799 and the width 1, while x 100 with
    // width 800 is cut to 700. A side of 0 skips the corner step, since 0 - 1 would wrap.
    pr::Viewport& v = out.viewport;
    const uint32_t width = p.backBufferWidth;
    const uint32_t height = p.backBufferHeight;
    if (width > 0 && v.x >= width) v.x = width - 1;
    if (height > 0 && v.y >= height) v.y = height - 1;
    if (v.x + v.width >= width) v.width = width - v.x;
    if (v.y + v.height >= height) v.height = height - v.y;
    return true;
}

// Ends a log line that the caller has begun; SurfaceInit prints its part without a line break.
void LogBehaviourFlags(uint32_t flags)
{
    static const struct
    {
        uint32_t flag;
        const char* name;
    } kNames[] = {
        {pr::kCreateFpuPreserve, "FPU_RESERVE "},
        {pr::kCreateHardwareVertexProcessing, "HARDWARE_VERTEXPROCESSING "},
        {pr::kCreateSoftwareVertexProcessing, "SOFTWARE_VERTEXPROCESSING "},
        {pr::kCreateMixedVertexProcessing, "MIXED_VERTEXPROCESSING "},
        {pr::kCreateMultithreaded, "MULTITHREADED "},
        {pr::kCreatePureDevice, "PUREDEVICE "},
    };
    for (const auto& entry : kNames)
        if ((flags & entry.flag) != 0) qLog_Printf("%s", entry.name);
    qLog_Printf("\n");
}

} // namespace

// Opens the device with the first surface, which becomes the implicit one, and gives later
// surfaces a swap chain on it. Whether a device exists decides the path, and SurfaceDestroy builds
// on that: after dropping the device it calls this for the surfaces left, and the first of them
// opens a new one.
bool SurfaceInit(qrSurfaceInternal* surface)
{
    qrModuleState& m = qrModule();
    if (!m.device)
    {
        if (m.focusWindow == nullptr) m.focusWindow = surface->present.deviceWindow;
        qLog_PrintfTagged(kCategory, "SurfaceInit: Implicit, ");
        LogBehaviourFlags(surface->behaviourFlags);
        std::shared_ptr<pr::Device> device;
        const pr::Result result = m.driver->CreateDevice(m.adapter, m.deviceType, m.focusWindow,
                                                         surface->behaviourFlags, surface->present, device);
        if (pr::Failed(result))
        {
            qLog_PrintfTagged(kCategory, "SurfaceInit: CreateDevice failed\n");
            if (result == pr::kErrDeviceLost)
                qLog_PrintfTagged(kCategory, "SurfaceInit: CreateDevice: Device lost\n");
            else if (result == pr::kErrInvalidCall)
                qLog_PrintfTagged(kCategory, "SurfaceInit: CreateDevice: Invalid call\n");
            else if (result == pr::kErrNotAvailable)
                qLog_PrintfTagged(kCategory, "SurfaceInit: CreateDevice: Not available\n");
            else if (result == pr::kErrOutOfVideoMemory)
                qLog_PrintfTagged(kCategory, "SurfaceInit: CreateDevice: Out of memory\n");
            return false;
        }
        // Stored before the calls below, which read the device from the module; ResetStateCaches,
        // for one, would return early without it.
        m.device = device;
        const uint32_t oldConstants = m.caps.maxVertexShaderConst;
        device->GetDeviceCaps(m.caps);
        // The live device can report more constants than the caps held before; the shadow is
        // touched only when the number rises.
        if (m.caps.maxVertexShaderConst > oldConstants)
            GrowConstantShadow(m.vertexConstants, static_cast<int32_t>(m.caps.maxVertexShaderConst));
        m.transform.device = device.get();
        m.transform.caps = m.caps;
        ResetStateCaches();
        ResetDeviceObjects();
        for (int32_t stage = 0; stage < m.textureBindingCount && stage < 8; ++stage)
            SetTexture(stage, m.defaultTexture.get());
        // Has to be set before SurfaceTextureInit, which refuses to work without it, and before
        // SurfaceGain, which compares with it to fetch swap chain 0 and create the stream buffers.
        m.implicitSurface = surface;
        if (!m.renderTextures.empty())
        {
            qLog_PrintfTagged(kCategory, "qRender::SurfaceInit: Creating delayed surface textures\n");
            for (qrRenderTexture* texture : m.renderTextures)
                SurfaceTextureInit(texture);
        }
    }
    else
    {
        qLog_PrintfTagged(kCategory, "SurfaceInit: Additional\n");
        if (pr::Failed(m.device->CreateAdditionalSwapChain(surface->present, surface->swapChain)))
        {
            qDebugBreak("qRender::SurfaceInit: CreateAdditioanlSwapChain: Failed\n");
            return false;
        }
    }
    SurfaceGain(surface);
    return true;
}

namespace
{
// The copy a screen read goes through, made with the back buffer and written through once: a buffer of the
// screen's size faults its pages in as it is first written, which the first read of a frame (a dialog's blurred
// backdrop) would otherwise pay for.
void MakeReadBack(pr::Device& device, qrSurfaceInternal& surface)
{
    surface.readBack.reset();
    if (!surface.backBuffer) return;
    const pr::SurfaceDescription back = surface.backBuffer->GetDesc();
    // Only formats of 4 bytes per pixel get a copy. For others, or when creation fails, readBack
    // stays null, so whoever reads the screen has to test it.
    if (pr::FormatBytesPerPixel(back.format) != 4 ||
        pr::Failed(device.CreateOffscreenPlainSurface(back.width, back.height, back.format, pr::Pool::SystemMem,
                                                      surface.readBack)) ||
        !surface.readBack)
    {
        surface.readBack.reset();
        return;
    }
    pr::LockedRect locked{};
    if (pr::Failed(surface.readBack->LockRect(locked, nullptr, 0))) return;
    // A row can be longer than width times 4, so the size is taken from the pitch.
    if (locked.bits != nullptr && locked.pitch > 0)
        std::memset(locked.bits, 0, static_cast<size_t>(locked.pitch) * back.height);
    surface.readBack->UnlockRect();
}
} // namespace

// Counterpart of ReleaseSurfaceBuffers: fetches what that one drops. Without a swap chain it stops
// before active is set.
void SurfaceGain(qrSurfaceInternal* surface)
{
    qrModuleState& m = qrModule();
    if (!m.device) return;
    // Swap chain 0 is the one created along with the device. Other surfaces had theirs made in
    // SurfaceInit.
    if (surface == m.implicitSurface && pr::Failed(m.device->GetSwapChain(0, surface->swapChain)))
        qDebugBreak("qRender::SurfaceGain: GetSwapChain Failed\n");
    if (!surface->swapChain)
    {
        qDebugBreak("qRender::SurfaceGain: No Swap Chain\n");
        return;
    }
    if (pr::Failed(surface->swapChain->GetBackBuffer(0, pr::kBackBufferTypeMono, surface->backBuffer)))
        qDebugBreak("qRender::SurfaceGain: GetBackBuffer failed\n");
    // This is the depth buffer set on the device at the moment, so surfaces can share one.
    if (pr::Failed(m.device->GetDepthStencilSurface(surface->depthStencil)))
        qDebugBreak("qRender::SurfaceGain: GetDepthStencil failed\n");
    // The stream buffers serve the whole device, so they come and go with the implicit surface
    // alone.
    if (surface == m.implicitSurface) InitBufferCache();
    MakeReadBack(*m.device, *surface);

    platform::WindowSystem* windows = m.platform.windows;
    // A windowed surface sets the mouse free; full screen holds it in the focus window.
    if ((surface->desc.flags & kqrSurfaceWindowed) != 0)
    {
        if (windows != nullptr) windows->SetMouseGrab(nullptr, false);
    }
    else
    {
        if ((surface->desc.flags & kqrSurfaceHardwareCursor) != 0)
        {
            CursorToSurface(GetWindowCursor(), m.device.get());
            m.device->ShowCursor(true);
        }
        else
        {
            m.device->ShowCursor(false);
        }
        if (windows != nullptr && m.focusWindow != nullptr) windows->SetMouseGrab(m.focusWindow, true);
    }
    surface->active = 1;
}

// Lets go of the surface's references to device objects; Direct3D 9 cannot reset a device while
// such references are held.
void ReleaseSurfaceBuffers(qrSurfaceInternal* surface)
{
    surface->readBack.reset();
    surface->depthStencil.reset();
    surface->backBuffer.reset();
    surface->swapChain.reset();
    if (surface == qrModule().implicitSurface) ReleaseBufferCache();
    surface->active = 0;
}

// Answers null without a driver or when no format fits. The surface stays in the module's list
// until SurfaceDestroy deletes it.
qrSurfaceInternal* SurfaceCreate(const qrSurfaceDesc& desc)
{
    qrModuleState& m = qrModule();
    if (m.driver == nullptr) return nullptr;
    sPrepared prepared;
    // Starts as the whole requested area with depth 0 to 1; PrepareSurface cuts it to the real
    // back buffer.
    prepared.viewport = {0,
                         0,
                         static_cast<uint32_t>(std::max(desc.width, 0)),
                         static_cast<uint32_t>(std::max(desc.height, 0)),
                         0.0f,
                         1.0f};
    if (!PrepareSurface(desc, "SurfaceCreate", nullptr, false, prepared)) return nullptr;
    auto* surface = new qrSurfaceInternal;
    surface->desc = prepared.desc;
    surface->behaviourFlags = prepared.behaviour;
    surface->present = prepared.present;
    surface->viewport = prepared.viewport;
    surface->ownsWindow = prepared.ownsWindow ? 1 : 0;
    SurfaceInit(surface);
    m.surfaces.push_back(surface);
    SurfaceSelect(surface);
    if (surface->ownsWindow != 0) StoreWindowRecord(prepared.window, surface);
    return surface;
}

bool SurfaceSelect(qrSurfaceInternal* surface)
{
    qrModuleState& m = qrModule();
    // Batched quads belong to the target that is still set, so they have to go out before it
    // changes.
    FlushQuadBatch();
    if (surface == nullptr) return false;
    if (surface == m.currentSurface) return true;
    m.currentSurface = surface;
    if (!surface->backBuffer || !m.device)
    {
        qDebugBreak("qRender::SurfaceSelect: Surface is not initialised");
        qLog_PrintfTagged(kCategory, "SurfaceSelect: Failed to set back buffer\n");
        return false;
    }
    if (pr::Failed(m.device->SetRenderTarget(0, surface->backBuffer)))
    {
        qLog_PrintfTagged(kCategory, "SurfaceSelect: Failed to set back buffer\n");
        return false;
    }
    if (pr::Failed(m.device->SetDepthStencilSurface(surface->depthStencil)))
    {
        qLog_PrintfTagged(kCategory, "SurfaceSelect: Failed to set depth stencil\n");
        return false;
    }
    // In Direct3D 9, SetRenderTarget resets viewport and scissor rectangle to the full target, so
    // both are set after it.
    if (pr::Failed(m.device->SetViewport(surface->viewport)))
    {
        qLog_PrintfTagged(kCategory, "BufferSetViewport: Failed\n");
        return false;
    }
    ApplyScissor();
    return true;
}

qrSurfaceInternal* SurfaceGetCurrent()
{
    return qrModule().currentSurface;
}

qrSurfaceInternal* SurfaceGetImplicit()
{
    return qrModule().implicitSurface;
}

bool SurfaceChange(qrSurfaceInternal* surface, const qrSurfaceDesc& desc)
{
    qrModuleState& m = qrModule();
    if (surface == nullptr || m.driver == nullptr) return false;
    // A window named by the old descriptor belongs to the caller and is not taken over.
    platform::Window* reuse = surface->desc.window == nullptr ? surface->present.deviceWindow : nullptr;
    sPrepared prepared;
    prepared.viewport = surface->viewport;
    // A new size opens the viewport to that size but keeps its corner. With the size unchanged, a
    // smaller viewport set earlier survives.
    if (desc.width != surface->desc.width || desc.height != surface->desc.height)
    {
        prepared.viewport.width = static_cast<uint32_t>(std::max(desc.width, 0));
        prepared.viewport.height = static_cast<uint32_t>(std::max(desc.height, 0));
    }
    if (!PrepareSurface(desc, "SurfaceChange", reuse, surface->ownsWindow != 0, prepared)) return false;
    // SurfaceReset takes no arguments, so the new parameters have to be in the surface before the
    // call.
    surface->present = prepared.present;
    surface->desc = prepared.desc;
    surface->viewport = prepared.viewport;
    surface->behaviourFlags = prepared.behaviour;

    const bool reset = SurfaceReset();

    platform::WindowSystem* windows = m.platform.windows;
    // True when the new descriptor names a window in place of the renderer's own. The old one is
    // destroyed only after the reset, since the device was presenting to it until then.
    if (reuse != nullptr && prepared.window != reuse && surface->ownsWindow != 0)
    {
        if (windows != nullptr)
        {
            windows->SetUserData(reuse, nullptr);
            windows->DestroyWindow(reuse);
        }
        if (m.focusWindow == reuse) m.focusWindow = prepared.window;
        surface->ownsWindow = 0;
    }
    if (windows != nullptr && prepared.window != nullptr)
        windows->SetClientSize(prepared.window, static_cast<int32_t>(prepared.present.backBufferWidth),
                               static_cast<int32_t>(prepared.present.backBufferHeight));
    if (!reset) qLog_PrintfTagged(kCategory, "SurfaceChange failed\n");
    return true;
}

void SurfaceDestroy(qrSurfaceInternal* surface)
{
    qrModuleState& m = qrModule();
    if (surface == nullptr) return;
    if (surface->destroyable == 0)
    {
        qDebugBreak("qRender::SurfaceDestroy: Surface is not normally destroyable using SurfaceDestroy");
        return;
    }
    if (surface == m.currentSurface) m.currentSurface = nullptr;
    auto found = std::find(m.surfaces.begin(), m.surfaces.end(), surface);
    // A surface that is not in the list is not deleted.
    if (found == m.surfaces.end()) return;
    m.surfaces.erase(found);
    // Read now, because the surface is deleted before its window is destroyed at the end.
    platform::Window* window = surface->present.deviceWindow;
    if (m.focusWindow != nullptr && m.focusWindow == window) m.focusWindow = nullptr;
    platform::WindowSystem* windows = m.platform.windows;
    const bool destroyWindow = surface->ownsWindow != 0 && windows != nullptr && window != nullptr;
    if (destroyWindow) windows->SetUserData(window, nullptr);

    // The implicit surface takes the device with it, so what was made on that device goes first:
    // texture surfaces, the other surfaces, then this one. The rest are then initialised anew.
    // With A destroyed out of A, B and C, B finds no device and opens one, and C gets an
    // additional swap chain on it.
    if (surface == m.implicitSurface)
    {
        qLog_PrintfTagged(kCategory, m.surfaces.empty()
                                         ? "SurfaceDestroy: Implicit (final surface)\n"
                                         : "SurfaceDestroy: Implicit (recreating additional swap chains)\n");
        for (qrRenderTexture* texture : m.renderTextures)
            SurfaceTextureRelease(texture);
        for (qrSurfaceInternal* other : m.surfaces)
            ReleaseSurfaceBuffers(other);
        // implicitSurface is cleared only after this, because ReleaseSurfaceBuffers compares with
        // it to free the stream buffers.
        ReleaseSurfaceBuffers(surface);
        m.device.reset();
        m.transform.device = nullptr;
        m.implicitSurface = nullptr;
        delete surface;
        for (qrSurfaceInternal* other : m.surfaces)
            SurfaceInit(other);
        if (m.surfaces.empty() && !m.renderTextures.empty())
            qLog_PrintfTagged(kCategory,
                              "qRender::SurfaceDestroy: Delaying recreating of surface textures\n");
    }
    else
    {
        qLog_PrintfTagged(kCategory, "SurfaceDestroy: Additional\n");
        ReleaseSurfaceBuffers(surface);
        delete surface;
    }
    // Comes last, when the surface's swap chain has been released.
    if (destroyWindow) windows->DestroyWindow(window);
    // If the destroyed surface was the current one, rendering falls back to the implicit surface.
    if (m.currentSurface == nullptr && m.implicitSurface != nullptr) SurfaceSelect(m.implicitSurface);
}

void SurfaceTextureInit(qrRenderTexture* texture)
{
    // No operation creates a render-to-texture surface, so the list stays empty and their device objects are
    // never made (the software device has no render-target textures to make them from).
    if (qrModule().implicitSurface == nullptr)
    {
        qDebugBreak("qRender::SurfaceTextureInit: No default (implicit) surface to create from");
        return;
    }
    if (texture->surface != nullptr) texture->surface->active = 1;
}

// Drops the device objects but keeps the texture and its surface, which SurfaceTextureDestroy
// deletes.
void SurfaceTextureRelease(qrRenderTexture* texture)
{
    if (texture->surface != nullptr) ReleaseSurfaceBuffers(texture->surface);
}

void SurfaceTextureDestroy(qrRenderTexture* texture)
{
    qrModuleState& m = qrModule();
    if (texture == nullptr) return;
    // The surface is deleted below, and currentSurface must not go on pointing at it.
    if (texture->surface != nullptr && texture->surface == m.currentSurface) m.currentSurface = nullptr;
    qLog_PrintfTagged(kCategory, "SurfaceTextureDestroy\n");
    auto found = std::find(m.renderTextures.begin(), m.renderTextures.end(), texture);
    if (found == m.renderTextures.end()) return;
    m.renderTextures.erase(found);
    SurfaceTextureRelease(texture);
    delete texture->surface;
    delete texture;
    if (m.currentSurface == nullptr && m.implicitSurface != nullptr) SurfaceSelect(m.implicitSurface);
}

} // namespace qRender
} // namespace Quarry_lib
