// Frames: clear and present, the scissor rectangle, screenshots, and bringing a lost device back.
#include "engine/core/q_log.h"
#include "engine/image/q_image.h"
#include "engine/render/q_debug_break.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/src/pc/qr_module.h"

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

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

// Depth is cleared to 1 and stencil to 0, but only where the surface has those bits, because
// Direct3D 9 fails a clear that names a buffer the target lacks.
void BufferClear(uint32_t colour)
{
    qrModuleState& m = qrModule();
    if (!m.device || m.currentSurface == nullptr) return;
    uint32_t flags = pr::kClearTarget;
    if (m.currentSurface->desc.depthBits != 0) flags |= pr::kClearZBuffer;
    if (m.currentSurface->desc.stencilBits != 0) flags |= pr::kClearStencil;
    if (pr::Failed(m.device->Clear(0, nullptr, flags, colour, 1.0f, 0)))
        qLog_PrintfTagged(kCategory, "BufferClear: Failed\n");
}

// Shows the current surface; an inactive or missing one is skipped silently, while one without a
// swap chain triggers a debug break.
void BufferSwap()
{
    qrModuleState& m = qrModule();
    qrSurfaceInternal* surface = m.currentSurface;
    if (surface == nullptr || surface->active == 0) return;
    // Quads still waiting in the batch belong to this frame, so they have to be drawn before
    // Present.
    FlushQuadBatch();
    if (!surface->swapChain)
    {
        qDebugBreak("qRender::BufferSwap: Current surface cannot be swapped");
        return;
    }
    const pr::Result result = surface->swapChain->Present(nullptr, nullptr, nullptr, 0);
    // The buffers and caches are handled even when Present failed; the result is looked at
    // afterwards.
    DiscardDynamicBuffers();
    UpdateMemoryCaches();
    if (pr::Failed(result))
    {
        qLog_PrintfTagged(kCategory, "BufferSwap: Device lost\n");
        // Called for its side effect: it resets the device if that is already possible. If the
        // device is still lost, a later call has to try again.
        IsReady();
    }
}

// The rectangle is given in fractions of the surface, 0 to 1, and is stored unclamped, so
// GetScissor returns exactly what was set.
void SetScissor(bool enable, float x, float y, float w, float h)
{
    qrModuleState& m = qrModule();
    m.scissorEnabled = enable;
    m.scissorX = x;
    m.scissorY = y;
    m.scissorW = w;
    m.scissorH = h;
    ApplyScissor();
}

bool GetScissorEnable()
{
    return qrModule().scissorEnabled;
}

void GetScissor(float& x, float& y, float& w, float& h)
{
    const qrModuleState& m = qrModule();
    x = m.scissorX;
    y = m.scissorY;
    w = m.scissorW;
    h = m.scissorH;
}

// Turns the stored fractions into pixels of the current surface. The result depends on that
// surface's size, so it has to be applied again when another surface becomes current.
void ApplyScissor()
{
    qrModuleState& m = qrModule();
    if (!m.device) return;
    if (!m.scissorEnabled)
    {
        m.device->SetRenderState(pr::kRsScissorTestEnable, 0);
        return;
    }
    if (m.currentSurface == nullptr) return;
    const float width = static_cast<float>(m.currentSurface->desc.width);
    const float height = static_cast<float>(m.currentSurface->desc.height);
    // The edges are left, top, right and bottom, each clamped after the addition, so a part
    // outside the surface is cut off, not shifted. On a surface 800 wide, x = -0.25 with w = 0.5
    // gives 0 to 200, and x = 0.5 with w = 0.75 gives 400 to 800.
    const pr::Rect rect{static_cast<int32_t>(Clamp01(m.scissorX) * width),
                        static_cast<int32_t>(Clamp01(m.scissorY) * height),
                        static_cast<int32_t>(Clamp01(m.scissorX + m.scissorW) * width),
                        static_cast<int32_t>(Clamp01(m.scissorY + m.scissorH) * height)};
    m.device->SetScissorRect(rect);
    m.device->SetRenderState(pr::kRsScissorTestEnable, 1);
}

namespace
{

// The current surface's back buffer read back through the surface's own system-memory copy; `name` heads the
// log lines of a failure.
bool ReadBackBuffer(const char* name,
                    const std::function<void(const uint32_t* pixels, int32_t width, int32_t height,
                                             int32_t pitch)>& use)
{
    qrModuleState& m = qrModule();
    qrSurfaceInternal* surface = m.currentSurface;
    if (!m.device || surface == nullptr || !surface->backBuffer) return false;
    const pr::SurfaceDescription back = surface->backBuffer->GetDesc();
    // The callback gets the pixels as uint32_t, so other pixel sizes are refused.
    if (pr::FormatBytesPerPixel(back.format) != 4)
    {
        qLog_Printf("%s: Back buffer is not 32-bit\n", name);
        return false;
    }
    // The system-memory copy is kept between calls and made again only when size or format differ,
    // since GetRenderTargetData needs both to match the back buffer.
    if (!surface->readBack || surface->readBack->GetDesc().width != back.width ||
        surface->readBack->GetDesc().height != back.height || surface->readBack->GetDesc().format != back.format)
    {
        // Dropping the old copy first means a failed creation leaves none behind, and the next
        // call tries again.
        surface->readBack.reset();
        if (pr::Failed(m.device->CreateOffscreenPlainSurface(back.width, back.height, back.format,
                                                             pr::Pool::SystemMem, surface->readBack)))
        {
            qLog_Printf("Couldn't make frontbuffer\n");
            return false;
        }
        if (!surface->readBack)
        {
            qLog_Printf("Didn't get front buffer data\n");
            return false;
        }
    }
    if (pr::Failed(m.device->GetRenderTargetData(surface->backBuffer.get(), surface->readBack.get())))
    {
        qLog_Printf("Couldn't get render target data\n");
        return false;
    }
    pr::LockedRect locked{};
    const pr::Result lock = surface->readBack->LockRect(locked, nullptr, pr::kLockReadOnly);
    if (pr::Failed(lock))
    {
        qLog_Printf("%s : Couldn't LockRect, %d D3DERR_INVALIDCALL = %d\n", name, lock, pr::kErrInvalidCall);
        return false;
    }
    // A pitch too short for the rows is refused like a missing pointer, so no row is read past the lock.
    if (locked.bits == nullptr || locked.pitch < static_cast<int32_t>(back.width) * 4 || locked.pitch % 4 != 0)
    {
        qLog_Printf("%s : pBits = NULL\n", name);
        surface->readBack->UnlockRect();
        return false;
    }
    // The pitch is passed in pixels, not bytes: 512 bytes become 128. The pointer is valid only
    // during the callback, because the surface is unlocked right after it.
    use(static_cast<const uint32_t*>(locked.bits), static_cast<int32_t>(back.width),
        static_cast<int32_t>(back.height), locked.pitch / 4);
    surface->readBack->UnlockRect();
    return true;
}

} // namespace

// Returns false, without calling use, when the back buffer cannot be read. The callback must copy
// what it wants to keep, since the pixels are gone once it returns.
bool SurfaceReadPixels(
    const std::function<void(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch)>& use)
{
    return ReadBackBuffer("SurfaceReadPixels", use);
}

// Copies the back buffer into a new one-level image, or returns null when any step fails. The
// read's own result is not needed, because image is filled only at the end of the callback.
std::unique_ptr<qImage> SurfaceCreateImage()
{
    std::unique_ptr<qImage> image;
    const bool opaque = qrModule().currentSurface != nullptr && qrModule().currentSurface->backBuffer &&
                        qrModule().currentSurface->backBuffer->GetDesc().format == pr::Format::X8R8G8B8;
    ReadBackBuffer("SurfaceCreateImage",
                   [&](const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch)
                   {
                       auto made = std::make_unique<qImage>(width, height, 1, qImageFormat::ARGB_8888);
                       if (made->IsEmpty())
                       {
                           qLog_Printf("SurfaceCreateImage: Couldn't create img\n");
                           return;
                       }
                       qImageLevelInfo level{};
                       if (!made->GetLevel(0, level))
                       {
                           qLog_Printf("SurfaceCreateImage: Couldn't get level data\n");
                           return;
                       }
                       for (int32_t y = 0; y < height; ++y)
                       {
                           // Rows are copied one by one because the two pitches may differ; the
                           // image's pitch counts bytes, while the source pitch counts pixels.
                           auto* row =
                               reinterpret_cast<uint32_t*>(level.pixels + static_cast<size_t>(y) * level.pitch);
                           std::memcpy(row, pixels + static_cast<ptrdiff_t>(y) * pitch,
                                       static_cast<size_t>(width) * 4);
                           // The unused top byte of an X8R8G8B8 buffer would leave the picture's alpha
                           // undefined (a see-through screenshot): it is made opaque.
                           if (opaque)
                               for (int32_t x = 0; x < width; ++x)
                                   row[x] |= 0xFF000000u;
                       }
                       image = std::move(made);
                   });
    return image;
}

// Tells whether the device can be used, and resets it when it reports that a reset is due. It can
// therefore release and rebuild surfaces, so it is more than a query.
bool IsReady()
{
    qrModuleState& m = qrModule();
    if (!m.device) return false;
    const pr::Result level = m.device->TestCooperativeLevel();
    if (level == pr::kOk) return true;
    // A lost device cannot be reset yet. The caller has to ask again until it reports
    // kErrDeviceNotReset.
    if (level == pr::kErrDeviceLost) return false;
    if (level == pr::kErrDeviceNotReset)
    {
        qLog_PrintfTagged(kCategory, "IsReady: Device needs reset\n");
        if (SurfaceReset())
        {
            qLog_PrintfTagged(kCategory, "IsReady: Device reset\n");
            return true;
        }
        qLog_PrintfTagged(kCategory, "IsReady: Device reset failed\n");
        return false;
    }
    qLog_PrintfTagged(kCategory, "IsReady: Device error\n");
    return false;
}

// Releases what depends on the device, resets it with the implicit surface's present parameters,
// then builds everything again. A healthy device is accepted as well as one waiting for a reset;
// any other state returns false before anything is released.
bool SurfaceReset()
{
    qrModuleState& m = qrModule();
    if (!m.device || m.implicitSurface == nullptr) return false;
    const pr::Result level = m.device->TestCooperativeLevel();
    if (level == pr::kErrDeviceNotReset)
        qLog_PrintfTagged(kCategory, "Restoring device.\n");
    else if (level == pr::kOk)
        qLog_PrintfTagged(kCategory, "Resetting device.\n");
    else
    {
        qLog_PrintfTagged(kCategory, "Attemping to restore, but device is lost.\n");
        return false;
    }

    // Direct3D 9 refuses a reset while default-pool resources are alive, so surfaces and render
    // textures go first. The lists are walked backwards, and the implicit surface is released
    // last.
    for (auto it = m.renderTextures.rbegin(); it != m.renderTextures.rend(); ++it)
        SurfaceTextureRelease(*it);
    for (auto it = m.surfaces.rbegin(); it != m.surfaces.rend(); ++it)
        if (*it != m.implicitSurface) ReleaseSurfaceBuffers(*it);
    ReleaseSurfaceBuffers(m.implicitSurface);
    // The device holds references to bound textures and shaders, so they are unbound before the
    // reset. The limit of 8 matches the stages that are filled again below.
    for (int32_t stage = 0; stage < m.textureBindingCount && stage < 8; ++stage)
        m.device->SetTexture(static_cast<uint32_t>(stage), nullptr);
    m.device->SetVertexShader(nullptr);
    m.device->SetPixelShader(nullptr);

    qLog_PrintfTagged(kCategory, "Performing reset\n");
    const pr::Result result = m.device->Reset(m.implicitSurface->present);
    if (pr::Failed(result))
    {
        if (result == pr::kErrDeviceLost)
            qLog_PrintfTagged(kCategory, "SurfaceReset: Device lost\n");
        else if (result == pr::kErrInvalidCall)
            qLog_PrintfTagged(kCategory, "SurfaceReset: Invalid call\n");
        else if (result == pr::kErrNotAvailable)
            qLog_PrintfTagged(kCategory, "SurfaceReset: Not available\n");
        else if (result == pr::kErrOutOfVideoMemory)
            qLog_PrintfTagged(kCategory, "Surface: Out of memory\n");
        qLog_PrintfTagged(kCategory, "Reset failed. Bailing\n");
        // Ends the program unless a test has put a returning hook in place.
        FatalError("DirectX 9", "The DirectX 9 device could not be reset");
        return false;
    }

    // A reset puts the device's states back to their defaults, so cached states no longer describe
    // it and are reset before anything is set again.
    ResetDeviceObjects();
    ResetStateCaches();
    // Every stage gets the default texture, so none is left with the null binding made before the
    // reset.
    for (int32_t stage = 0; stage < 8; ++stage)
        SetTexture(stage, m.defaultTexture.get());
    // Rebuilding runs the other way round from the release: the implicit surface first, then the
    // other surfaces, then the render textures, the last two in list order.
    SurfaceGain(m.implicitSurface);
    for (qrSurfaceInternal* surface : m.surfaces)
        if (surface != m.implicitSurface) SurfaceInit(surface);
    for (qrRenderTexture* texture : m.renderTextures)
        SurfaceTextureInit(texture);
    // Mends drawing to the wrong place after a reset: the reset device draws into the implicit back buffer with
    // a full viewport and no scissor, so the current surface is selected again to put its own in place.
    if (qrSurfaceInternal* current = m.currentSurface)
    {
        // Cleared first so that SurfaceSelect cannot find this surface already in place.
        m.currentSurface = nullptr;
        SurfaceSelect(current);
    }
    return true;
}

} // namespace qRender
} // namespace Quarry_lib
