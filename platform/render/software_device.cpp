/*
 * Keeps surfaces, swap chains and device state in main memory and leaves the pixel work to a
 * Rasteriser. The driver creates a device, and Open builds its back buffer, depth buffer and
 * implicit chain through BuildBuffers; Reset lets the old ones go and runs the same building
 * again. State setters check their arguments and store the value, while Clear turns its area into
 * pieces for the rasteriser. Rasteriser work can still be pending when a call returns, so code
 * that reads or exposes pixels settles the surface or flushes the device first. A lost device
 * refuses Reset until it becomes resettable, and a successful Reset makes it ready again.
 */
#include "platform/render/software_device.h"

#include "platform/render/rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace platform::render
{

// Answers 0 for a format that has no storage here, which callers use as the test for support.
// Depth formats take a 32-bit word whatever their name says, D16 included; LockRect refuses them,
// so a caller is not handed that layout.
int32_t FormatBytesPerPixel(Format format)
{
    switch (format)
    {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::A8B8G8R8:
    case Format::X8B8G8R8:
    case Format::D16Lockable:
    case Format::D32:
    case Format::D15S1:
    case Format::D24S8:
    case Format::D24X8:
    case Format::D24X4S4:
    case Format::D16:
        return 4;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

// A format added here needs its size in FormatBytesPerPixel as well, or its surfaces get a zero
// pitch and no storage.
bool IsDepthFormat(Format format)
{
    switch (format)
    {
    case Format::D16Lockable:
    case Format::D32:
    case Format::D15S1:
    case Format::D24S8:
    case Format::D24X8:
    case Format::D24X4S4:
    case Format::D16:
        return true;
    default:
        return false;
    }
}

// 0 covers both colour formats and depth formats without stencil; Clear refuses a stencil clear on
// either.
int32_t FormatStencilBits(Format format)
{
    switch (format)
    {
    case Format::D15S1:
        return 1;
    case Format::D24X4S4:
        return 4;
    case Format::D24S8:
        return 8;
    default:
        return 0;
    }
}

namespace
{

// Back buffers, additional chains and SetRenderTarget share this test, so a render target has 4
// bytes per pixel.
bool IsColourTarget(Format format)
{
    return format == Format::X8R8G8B8 || format == Format::A8R8G8B8;
}

// Sizes beyond this are refused, so a bad size cannot ask for gigabytes.
constexpr uint32_t kMaxSide = 16384;

} // namespace

// ---- surfaces ----

void PendingWork::Settle() const
{
    // This finishes the pending work of the whole device, not just the part that touches this
    // object. With no pending device there is nothing to wait for.
    if (m_pendingDevice != nullptr) m_pendingDevice->Flush();
}

// Rows are packed without padding: 640 pixels of a 4-byte format give a pitch of 2560. The
// constructor does not report failure itself; an unsupported format, a zero or oversized side, or
// a failed allocation leaves m_pixels empty, and creators test IsValid before they hand the
// surface out.
SoftwareSurface::SoftwareSurface(uint32_t width, uint32_t height, Format format, Pool pool)
    : m_width(width), m_height(height), m_format(format), m_pool(pool),
      m_pitch(static_cast<int32_t>(width) * FormatBytesPerPixel(format))
{
    const size_t bytes = static_cast<size_t>(m_pitch) * height;
    if (bytes == 0 || width > kMaxSide || height > kMaxSide) return;
    try
    {
        // Pixels start at zero. Running out of memory is caught here so that the creating call can
        // answer kErrOutOfVideoMemory instead of letting an exception through.
        m_pixels.assign(bytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        m_pixels.clear();
    }
}

// One lock at a time, and none on depth formats. A null rect locks the whole surface. The pointer
// goes to the rectangle's first pixel while the pitch stays that of the full surface: left 10, top
// 2 at 4 bytes per pixel gives Row(2) plus 40 bytes.
Result SoftwareSurface::LockRect(LockedRect& out, const Rect* rect, uint32_t)
{
    if (m_locked || IsDepthFormat(m_format)) return kErrInvalidCall;
    // Pending drawing has to land before the caller gets a raw pointer, or it could later
    // overwrite what the caller writes.
    Settle();
    Rect r =
        rect != nullptr ? *rect : Rect{0, 0, static_cast<int32_t>(m_width), static_cast<int32_t>(m_height)};
    // Empty and inverted rectangles are refused along with those outside the surface. The check
    // comes before m_locked is set, so a refused lock needs no unlock.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
        r.right > static_cast<int32_t>(m_width) || r.bottom > static_cast<int32_t>(m_height))
        return kErrInvalidCall;
    m_locked = true;
    out.pitch = m_pitch;
    out.bits = Row(static_cast<uint32_t>(r.top)) + r.left * FormatBytesPerPixel(m_format);
    return kOk;
}

Result SoftwareSurface::UnlockRect()
{
    if (!m_locked) return kErrInvalidCall;
    m_locked = false;
    return kOk;
}

// 0 is also the answer for a position outside the surface or a format that is not 4 bytes wide, so
// it does not prove that the pixel is black. Depth surfaces pass the size test and give their raw
// word.
uint32_t SoftwareSurface::Pixel(uint32_t x, uint32_t y) const
{
    if (x >= m_width || y >= m_height || FormatBytesPerPixel(m_format) != 4) return 0;
    Settle();
    uint32_t value;
    // Storage is addressed in bytes, so the copy avoids reading it through a pointer of another
    // type.
    std::memcpy(&value, Row(y) + x * 4, 4);
    return value;
}

// ---- swap chains ----

SoftwareSwapChain::SoftwareSwapChain(SoftwareDevice* device, const PresentParameters& params,
                                     std::shared_ptr<SoftwareSurface> backBuffer)
    : m_device(device), m_params(params), m_backBuffer(std::move(backBuffer))
{
}

// Any state other than Ready answers kErrDeviceLost, so a resettable device does too;
// TestCooperativeLevel tells the two apart. The rectangles and flags are ignored and the whole
// back buffer is shown.
Result SoftwareSwapChain::Present(const Rect*, const Rect*, Window* overrideWindow, uint32_t)
{
    if (m_device == nullptr) return kErrInvalidCall;
    if (m_device->GetState() != SoftwareDevice::State::Ready) return kErrDeviceLost;
    if (m_device->Unseen(m_backBuffer.get())) return kOk;
    // The presenter reads the rows directly, so the drawing must be finished first.
    m_device->Flush();
    // The override window wins, then the chain's own window, then the device's focus window. With
    // no window or no presenter the call still succeeds and shows nothing.
    Window* window = overrideWindow != nullptr ? overrideWindow : m_params.deviceWindow;
    if (window == nullptr) window = m_device->GetFocusWindow();
    if (Presenter* presenter = m_device->GetPresenter(); presenter != nullptr && window != nullptr)
        presenter->PresentFrame(window, m_backBuffer->Row(0), static_cast<int32_t>(m_backBuffer->Width()),
                                static_cast<int32_t>(m_backBuffer->Height()), m_backBuffer->Pitch());
    return kOk;
}

// There is one back buffer, at index 0. The caller shares its ownership, and Reset refuses to run
// while such a reference to the implicit chain's buffer is held.
Result SoftwareSwapChain::GetBackBuffer(uint32_t index, uint32_t, std::shared_ptr<Surface>& out)
{
    if (index != 0) return kErrInvalidCall;
    out = m_backBuffer;
    return kOk;
}

Result SoftwareSwapChain::GetPresentParameters(PresentParameters& out) const
{
    out = m_params;
    return kOk;
}

// ---- device ----

DeviceCaps MakeSoftwareCaps(const SoftwareAdapterConfig& config)
{
    // Device and driver both answer from here, so the caps read before creation match those of the
    // created device.
    DeviceCaps caps{};
    caps.vertexShaderVersion = VertexShaderVersion(config.vertexShaderMajor, config.vertexShaderMinor);
    caps.pixelShaderVersion = PixelShaderVersion(config.pixelShaderMajor, config.pixelShaderMinor);
    caps.maxVertexShaderConst = config.maxVertexShaderConst;
    caps.maxSimultaneousTextures = config.textureStages;
    caps.maxTextureBlendStages = config.textureStages;
    caps.maxStreams = 16;
    caps.maxTextureWidth = 4096;
    caps.maxTextureHeight = 4096;
    caps.maxPrimitiveCount = 0xFFFFF;
    caps.maxVertexIndex = 0xFFFFF;
    return caps;
}

// Each vertex constant register takes four floats, so 96 registers make 384 values. The device has
// no buffers until Open succeeds.
SoftwareDevice::SoftwareDevice(const SoftwareAdapterConfig& config, Presenter* presenter, Window* focusWindow)
    : m_config(config), m_presenter(presenter), m_focusWindow(focusWindow),
      m_vertexConstants(static_cast<size_t>(config.maxVertexShaderConst) * 4, 0.0f),
      m_rasteriser(new Rasteriser(*this, RenderThreadCount(config.renderThreads)))
{
}

// Work still pending may use the device's surfaces, so it is finished first. Callers can hold
// chains longer than the device lives, and chains keep a raw pointer to it, hence the Orphan call
// on each one still alive.
SoftwareDevice::~SoftwareDevice()
{
    Flush();
    if (m_implicit) m_implicit->Orphan();
    for (auto& weak : m_additional)
        if (auto chain = weak.lock()) chain->Orphan();
}

Result SoftwareDevice::Open(PresentParameters& params)
{
    return BuildBuffers(params);
}

// Fills in params as it goes, so the caller sees the format, size and count really used. Members
// are assigned only after the checks and both allocations have passed; a failure changes none of
// them.
Result SoftwareDevice::BuildBuffers(PresentParameters& params)
{
    if (params.backBufferCount > 1 || params.multiSampleType != 0) return kErrInvalidCall;
    if (params.windowed)
    {
        // Defaults apply to windowed mode alone; a fullscreen request must name its format and
        // size or is refused below. Each side is filled separately: width 0 and height 600 with a
        // client area of 800 by 500 give 800 by 600.
        if (params.backBufferFormat == Format::Unknown) params.backBufferFormat = Format::X8R8G8B8;
        if (params.backBufferWidth == 0 || params.backBufferHeight == 0)
        {
            int32_t w = 0, h = 0;
            Window* window = params.deviceWindow != nullptr ? params.deviceWindow : m_focusWindow;
            if (m_presenter != nullptr) m_presenter->GetClientSize(window, w, h);
            if (params.backBufferWidth == 0) params.backBufferWidth = static_cast<uint32_t>(std::max(w, 1));
            // A client area of zero size, or no presenter to ask, gives a side of 1, since a zero
            // side would be refused.
            if (params.backBufferHeight == 0) params.backBufferHeight = static_cast<uint32_t>(std::max(h, 1));
        }
    }
    if (!IsColourTarget(params.backBufferFormat)) return kErrNotAvailable;
    if (params.enableAutoDepthStencil && !IsDepthFormat(params.autoDepthStencilFormat))
        return kErrInvalidCall;
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0 || params.backBufferWidth > kMaxSide ||
        params.backBufferHeight > kMaxSide)
        return kErrInvalidCall;
    if (params.backBufferCount == 0) params.backBufferCount = 1;

    auto back = std::make_shared<SoftwareSurface>(params.backBufferWidth, params.backBufferHeight,
                                                  params.backBufferFormat, Pool::Default);
    if (!back->IsValid()) return kErrOutOfVideoMemory;
    std::shared_ptr<SoftwareSurface> depth;
    if (params.enableAutoDepthStencil)
    {
        depth = std::make_shared<SoftwareSurface>(params.backBufferWidth, params.backBufferHeight,
                                                  params.autoDepthStencilFormat, Pool::Default);
        if (!depth->IsValid()) return kErrOutOfVideoMemory;
    }
    // From here on nothing fails. The back buffer is shared by the chain and m_renderTarget, the
    // depth buffer by m_autoDepth and m_depthStencil; Reset relies on this when it counts owners.
    m_implicit = std::make_shared<SoftwareSwapChain>(this, params, back);
    m_autoDepth = depth;
    m_renderTarget = back;
    m_depthStencil = depth;
    m_viewport = {0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
    m_scissor = {0, 0, static_cast<int32_t>(params.backBufferWidth),
                 static_cast<int32_t>(params.backBufferHeight)};
    // Must follow the assignment of m_autoDepth, because the default render states depend on
    // whether an automatic depth buffer exists.
    ResetStates();
    // A reset in the middle of a scene ends it, so the next BeginScene is accepted.
    m_inScene = false;
    return kOk;
}

void SoftwareDevice::ResetStates()
{
    const bool autoDepth = m_autoDepth != nullptr;
    for (uint32_t s = 0; s < kRenderStateCount; ++s)
        m_renderStates[s] = DefaultRenderState(s, autoDepth);
    for (auto& sampler : m_samplerStates)
        for (uint32_t t = 0; t < kSamplerStateCount; ++t)
            sampler[t] = DefaultSamplerState(t);
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage)
        for (uint32_t t = 0; t < kTextureStageStateCount; ++t)
            m_stageStates[stage][t] = DefaultTextureStageState(stage, t);
    // Clearing the bindings also drops the device's references to these objects.
    m_declaration.reset();
    for (StreamSource& stream : m_streams)
        stream = {};
    m_indices.reset();
    for (auto& texture : m_textures)
        texture.reset();
    m_vertexShader.reset();
    m_pixelShader.reset();
}

// In this state Reset is refused outright; MakeResettable has to follow before one can succeed.
void SoftwareDevice::MakeLost()
{
    m_state = State::Lost;
}

void SoftwareDevice::MakeResettable()
{
    m_state = State::Resettable;
}

// Makes the next count resets that get past the reference checks answer result, each using up one.
// With count 2, two such resets fail and the third builds its buffers.
void SoftwareDevice::FailResets(int count, Result result)
{
    m_failResets = count;
    m_failResult = result;
}

// Flushes so that the caller sees finished pixels. The pointer carries no ownership and is null
// while no target is bound.
SoftwareSurface* SoftwareDevice::GetRenderTargetSurface() const
{
    Flush();
    return m_renderTarget.get();
}

void SoftwareDevice::Flush() const
{
    m_rasteriser->Flush();
}

uint32_t SoftwareDevice::RenderThreads() const
{
    return m_rasteriser->Threads();
}

Result SoftwareDevice::TestCooperativeLevel()
{
    switch (m_state)
    {
    case State::Ready:
        return kOk;
    case State::Lost:
        return kErrDeviceLost;
    // The resettable state: the caller may now try Reset, which the lost state would refuse.
    default:
        return kErrDeviceNotReset;
    }
}

// Goes in a fixed order: finish pending work, drop the device's own bindings, check that nobody
// else holds the buffers, release them, then build anew.
Result SoftwareDevice::Reset(PresentParameters& params)
{
    if (m_state == State::Lost) return kErrDeviceLost;
    Flush();
    // The device lets go of its own references; anyone else still holding the old buffers fails the reset.
    m_renderTarget.reset();
    m_depthStencil.reset();
    // The device holds additional chains weakly, so one that has not expired is still owned by a
    // caller and must be released first.
    for (auto& weak : m_additional)
        if (!weak.expired()) return kErrInvalidCall;
    m_additional.clear();
    // With m_renderTarget dropped above, the chain is the back buffer's one expected owner. Had
    // the device kept its binding, the count would be 2 and the reset would refuse itself.
    if (m_implicit && (m_implicit.use_count() > 1 || m_implicit->BackBuffer().use_count() > 1))
        return kErrInvalidCall;
    if (m_autoDepth && m_autoDepth.use_count() > 1) return kErrInvalidCall;
    // Counts attempts that passed the reference checks, including those made to fail just below.
    ++m_resetCount;
    if (m_failResets > 0)
    {
        --m_failResets;
        m_state = State::Resettable;
        return m_failResult;
    }
    // The old buffers are released before the new ones are allocated, so both sets need not fit in
    // memory together.
    if (m_implicit) m_implicit->Orphan();
    m_implicit.reset();
    m_autoDepth.reset();
    const Result result = BuildBuffers(params);
    // A failed build leaves the device resettable, so the caller can try again with other
    // parameters; the null checks above allow for the missing chain and depth buffer.
    m_state = Failed(result) ? State::Resettable : State::Ready;
    return result;
}

Result SoftwareDevice::GetDeviceCaps(DeviceCaps& out)
{
    out = MakeSoftwareCaps(m_config);
    return kOk;
}

Result SoftwareDevice::GetSwapChain(uint32_t index, std::shared_ptr<SwapChain>& out)
{
    // There is no implicit chain after a reset whose build failed.
    if (index != 0 || !m_implicit) return kErrInvalidCall;
    out = m_implicit;
    return kOk;
}

// The caller owns the chain; the device keeps a weak reference, used to orphan it at destruction
// and to refuse a reset while it lives. Unlike BuildBuffers, a zero side is refused rather than
// taken from the window.
Result SoftwareDevice::CreateAdditionalSwapChain(PresentParameters& params, std::shared_ptr<SwapChain>& out)
{
    if (m_state != State::Ready) return kErrDeviceLost;
    if (!params.windowed) return kErrInvalidCall; // one fullscreen chain per device
    if (params.backBufferFormat == Format::Unknown) params.backBufferFormat = Format::X8R8G8B8;
    if (!IsColourTarget(params.backBufferFormat) || params.backBufferWidth == 0 ||
        params.backBufferHeight == 0 || params.backBufferWidth > kMaxSide ||
        params.backBufferHeight > kMaxSide)
        return kErrInvalidCall;
    auto back = std::make_shared<SoftwareSurface>(params.backBufferWidth, params.backBufferHeight,
                                                  params.backBufferFormat, Pool::Default);
    if (!back->IsValid()) return kErrOutOfVideoMemory;
    auto chain = std::make_shared<SoftwareSwapChain>(this, params, back);
    // Expired entries are removed on each creation, so the list does not grow with chains long
    // gone.
    std::erase_if(m_additional, [](const auto& weak) { return weak.expired(); });
    m_additional.push_back(chain);
    out = chain;
    return kOk;
}

Result SoftwareDevice::GetDepthStencilSurface(std::shared_ptr<Surface>& out)
{
    if (!m_depthStencil && !m_autoDepth) return kErrNotAvailable;
    out = m_depthStencil ? m_depthStencil : m_autoDepth;
    return kOk;
}

Result SoftwareDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                                   std::shared_ptr<Surface>& out)
{
    // Sizes are checked before the surface is constructed, because its constructor computes the
    // pitch before it looks at the limits.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        FormatBytesPerPixel(format) == 0 || IsDepthFormat(format) || pool == Pool::Managed)
        return kErrInvalidCall;
    auto surface = std::make_shared<SoftwareSurface>(width, height, format, pool);
    if (!surface->IsValid()) return kErrOutOfVideoMemory;
    out = surface;
    return kOk;
}

// A plain copy without scaling or conversion, into system memory only.
Result SoftwareDevice::GetRenderTargetData(Surface* renderTarget, Surface* destination)
{
    auto* src = dynamic_cast<SoftwareSurface*>(renderTarget);
    auto* dst = dynamic_cast<SoftwareSurface*>(destination);
    // The casts give null both for a null argument and for a surface of another class.
    if (src == nullptr || dst == nullptr) return kErrInvalidCall;
    const SurfaceDescription s = src->GetDesc();
    const SurfaceDescription d = dst->GetDesc();
    if (s.width != d.width || s.height != d.height || s.format != d.format || d.pool != Pool::SystemMem)
        return kErrInvalidCall;
    if (m_state == State::Lost) return kErrDeviceLost;
    // The source must hold its finished drawing, and earlier work on the destination must not land
    // after the copy.
    src->Settle();
    dst->Settle();
    // Equal width and format mean equal pitch, so the source's pitch serves for both rows.
    for (uint32_t y = 0; y < s.height; ++y)
        std::memcpy(dst->Row(y), src->Row(y), static_cast<size_t>(src->Pitch()));
    return kOk;
}

// Only target 0 exists, and it cannot be unbound here: a null surface fails the cast and is
// refused.
Result SoftwareDevice::SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface)
{
    if (index != 0) return kErrInvalidCall;
    auto target = std::dynamic_pointer_cast<SoftwareSurface>(surface);
    if (!target || !IsColourTarget(target->GetFormat()) || target->GetDesc().pool != Pool::Default)
        return kErrInvalidCall;
    // Drawing issued for the old target is finished before the binding changes.
    Flush();
    m_renderTarget = target;
    // Setting a render target sets the viewport to its whole size.
    m_viewport = {0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    return kOk;
}

// A null surface unbinds depth, after which Clear refuses the depth and stencil flags.
Result SoftwareDevice::SetDepthStencilSurface(const std::shared_ptr<Surface>& surface)
{
    Flush();
    if (!surface)
    {
        m_depthStencil.reset();
        return kOk;
    }
    auto depth = std::dynamic_pointer_cast<SoftwareSurface>(surface);
    if (!depth || !IsDepthFormat(depth->GetFormat())) return kErrInvalidCall;
    m_depthStencil = depth;
    return kOk;
}

// The viewport must lie wholly inside the bound target: on a target 640 wide, x 600 with width 100
// reaches 700 and is refused. A refused call keeps the old viewport.
Result SoftwareDevice::SetViewport(const Viewport& viewport)
{
    if (!m_renderTarget) return kErrInvalidCall;
    if (viewport.width == 0 || viewport.height == 0 ||
        viewport.x + viewport.width > m_renderTarget->Width() ||
        viewport.y + viewport.height > m_renderTarget->Height() || viewport.minZ < 0.0f ||
        viewport.maxZ > 1.0f)
        return kErrInvalidCall;
    m_viewport = viewport;
    return kOk;
}

Result SoftwareDevice::GetViewport(Viewport& out)
{
    out = m_viewport;
    return kOk;
}

// Stored without a check against the target; Clear intersects it with the viewport when the
// scissor test is on.
Result SoftwareDevice::SetScissorRect(const Rect& rect)
{
    m_scissor = rect;
    return kOk;
}

Result SoftwareDevice::GetScissorRect(Rect& out)
{
    out = m_scissor;
    return kOk;
}

Result SoftwareDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                             uint32_t stencil)
{
    // A count and a rectangle pointer must come together or not at all, and at least one of the
    // three low flag bits must be set.
    if ((rectCount != 0) != (rects != nullptr) || (flags & 7u) == 0) return kErrInvalidCall;
    if ((flags & (kClearZBuffer | kClearStencil)) != 0 && !m_depthStencil) return kErrInvalidCall;
    if ((flags & kClearStencil) != 0 && FormatStencilBits(m_depthStencil->GetFormat()) == 0)
        return kErrInvalidCall;
    if ((flags & kClearTarget) != 0 && !m_renderTarget) return kErrInvalidCall;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // It applies even when depth is not being cleared.
    if (!(z >= 0.0f && z <= 1.0f)) return kErrInvalidCall;

    // The area: the viewport, cut by the scissor rectangle while the scissor test is on, and by each
    // rectangle.
    Rect area{static_cast<int32_t>(m_viewport.x), static_cast<int32_t>(m_viewport.y),
              static_cast<int32_t>(m_viewport.x + m_viewport.width),
              static_cast<int32_t>(m_viewport.y + m_viewport.height)};
    // On the horizontal axis, a viewport of 0 to 640 and a scissor of 100 to 300 leave 100 to 300;
    // a clear rectangle of 50 to 200 then cuts that to 100 to 200.
    if (m_renderStates[kRsScissorTestEnable] != 0)
        area = {std::max(area.left, m_scissor.left), std::max(area.top, m_scissor.top),
                std::min(area.right, m_scissor.right), std::min(area.bottom, m_scissor.bottom)};
    // Comes after the argument checks, so a wrong call still gets its error when the clear itself
    // is skipped.
    if (Unseen(m_renderTarget.get())) return kOk;
    // No rectangles means one piece that covers the whole area.
    const uint32_t pieceCount = rectCount == 0 ? 1 : rectCount;
    // X8R8G8B8 has no alpha, so its top byte is set to full: 0x00102030 is stored as 0xFF102030.
    const uint32_t targetColour =
        m_renderTarget && m_renderTarget->GetFormat() == Format::X8R8G8B8 ? (colour | 0xFF000000u) : colour;
    // Depth is scaled to 24 bits for each depth format alike: 1.0 gives 0xFFFFFF, and 0.5 gives
    // 8388607.5, rounded to 0x800000. The stencil value travels separately in the piece.
    const uint32_t depthWord = (static_cast<uint32_t>(std::lround(z * 16777215.0f)) & 0xFFFFFFu);
    for (uint32_t i = 0; i < pieceCount; ++i)
    {
        raster::ClearPiece piece{};
        piece.rect = area;
        if (rectCount != 0)
            piece.rect = {std::max(area.left, rects[i].left), std::max(area.top, rects[i].top),
                          std::min(area.right, rects[i].right), std::min(area.bottom, rects[i].bottom)};
        // A surface is attached only if the flags ask for it, so a colour clear carries no depth
        // surface.
        if ((flags & kClearTarget) != 0) piece.target = m_renderTarget;
        if ((flags & (kClearZBuffer | kClearStencil)) != 0) piece.depthSurface = m_depthStencil;
        piece.flags = flags;
        piece.colour = targetColour;
        piece.depthWord = depthWord;
        piece.stencil = stencil;
        m_rasteriser->Clear(piece);
    }
    return kOk;
}

Result SoftwareDevice::BeginScene()
{
    if (m_inScene) return kErrInvalidCall;
    m_inScene = true;
    return kOk;
}

Result SoftwareDevice::EndScene()
{
    if (!m_inScene) return kErrInvalidCall;
    m_inScene = false;
    return kOk;
}

// Only the index is checked; the value is stored as given and interpreted where it is read, as
// Clear does with the scissor switch.
Result SoftwareDevice::SetRenderState(uint32_t state, uint32_t value)
{
    if (state >= kRenderStateCount) return kErrInvalidCall;
    m_renderStates[state] = value;
    return kOk;
}

Result SoftwareDevice::GetRenderState(uint32_t state, uint32_t& value)
{
    if (state >= kRenderStateCount) return kErrInvalidCall;
    value = m_renderStates[state];
    return kOk;
}

Result SoftwareDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    // Both indices address a fixed two-dimensional table, so each needs its own bound check.
    if (sampler >= kSamplerCount || type >= kSamplerStateCount) return kErrInvalidCall;
    m_samplerStates[sampler][type] = value;
    return kOk;
}

Result SoftwareDevice::GetSamplerState(uint32_t sampler, uint32_t type, uint32_t& value)
{
    if (sampler >= kSamplerCount || type >= kSamplerStateCount) return kErrInvalidCall;
    value = m_samplerStates[sampler][type];
    return kOk;
}

Result SoftwareDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount) return kErrInvalidCall;
    m_stageStates[stage][type] = value;
    return kOk;
}

Result SoftwareDevice::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& value)
{
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount) return kErrInvalidCall;
    value = m_stageStates[stage][type];
    return kOk;
}

// The image must have alpha and the hot spot must lie inside it. These checks hold even without a
// presenter.
Result SoftwareDevice::SetCursorProperties(uint32_t hotX, uint32_t hotY, Surface* image)
{
    auto* surface = dynamic_cast<SoftwareSurface*>(image);
    if (surface == nullptr || surface->GetFormat() != Format::A8R8G8B8 || hotX >= surface->Width() ||
        hotY >= surface->Height())
        return kErrInvalidCall;
    surface->Settle();
    if (m_presenter != nullptr)
    {
        // Rows are gathered into one packed array for the presenter. It is destroyed when this
        // block ends, so the pointer is good only during the call.
        std::vector<uint32_t> pixels(static_cast<size_t>(surface->Width()) * surface->Height());
        for (uint32_t y = 0; y < surface->Height(); ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * surface->Width()], surface->Row(y),
                        surface->Width() * 4u);
        m_presenter->SetDeviceCursor(pixels.data(), static_cast<int32_t>(surface->Width()),
                                     static_cast<int32_t>(surface->Height()), static_cast<int32_t>(hotX),
                                     static_cast<int32_t>(hotY));
    }
    return kOk;
}

void SoftwareDevice::SetCursorPosition(int32_t, int32_t, uint32_t)
{
    // The system draws the cursor where the pointer is; nothing to move.
}

// Answers the previous setting, so a caller can restore it later.
bool SoftwareDevice::ShowCursor(bool show)
{
    const bool was = m_cursorShown;
    m_cursorShown = show;
    if (m_presenter != nullptr) m_presenter->ShowDeviceCursor(show);
    return was;
}

// ---- driver ----

SoftwareDriver::SoftwareDriver(Presenter* presenter, const SoftwareAdapterConfig& config)
    : m_presenter(presenter), m_config(config)
{
}

Result SoftwareDriver::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier& out)
{
    if (adapter != 0) return kErrInvalidCall;
    out = {};
    // Copying one byte less than the field, which was zeroed above, keeps the terminating null
    // whatever the length of the text.
    std::strncpy(out.driver, "tolvane-software", sizeof out.driver - 1);
    std::strncpy(out.description, "Tolvane software device", sizeof out.description - 1);
    // Four 16-bit parts, highest first: 1, 0, 0, 1 pack to 0x0001000000000001.
    out.driverVersion = (uint64_t{1} << 48) | (uint64_t{0} << 32) | (uint64_t{0} << 16) | 1;
    out.deviceIdentifier = {0x51A7E001u, 0x7011, 0x0A4E, {0x80, 0x01, 0x50, 0x46, 0x54, 0x57, 0x41, 0x52}};
    return kOk;
}

Result SoftwareDriver::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& out)
{
    if (adapter != 0 || deviceType != kDeviceTypeHal) return kErrInvalidCall;
    out = MakeSoftwareCaps(m_config);
    return kOk;
}

Result SoftwareDriver::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out)
{
    if (adapter != 0) return kErrInvalidCall;
    // The format reported is one IsColourTarget accepts, so a fullscreen caller can use it for its
    // back buffer.
    out = {m_config.displayWidth, m_config.displayHeight, 60, Format::X8R8G8B8};
    return kOk;
}

Result SoftwareDriver::CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow,
                                    uint32_t behaviour, PresentParameters& params,
                                    std::shared_ptr<Device>& out)
{
    if (adapter != 0 || deviceType != kDeviceTypeHal) return kErrInvalidCall;
    const uint32_t vertexModes = behaviour & (kCreateSoftwareVertexProcessing |
                                              kCreateHardwareVertexProcessing | kCreateMixedVertexProcessing);
    // Exactly one vertex processing mode must be chosen. Subtracting 1 and masking clears the
    // lowest set bit, so anything left means a second mode: binary 110 and 101 leave 100.
    if (vertexModes == 0 || (vertexModes & (vertexModes - 1)) != 0) return kErrInvalidCall;
    // A failure set in advance applies to one call and is cleared before returning. Since the
    // arguments are checked first, a wrong call does not use it up.
    if (m_failCreate != kOk)
    {
        const Result result = m_failCreate;
        m_failCreate = kOk;
        return result;
    }
    // Without a focus window the device falls back on the one in params.
    auto device = std::make_shared<SoftwareDevice>(
        m_config, m_presenter, focusWindow != nullptr ? focusWindow : params.deviceWindow);
    const Result result = device->Open(params);
    if (Failed(result)) return result;
    // Set only after Open has succeeded; a failed creation leaves both m_last and out as they
    // were.
    m_last = device;
    out = device;
    return kOk;
}

} // namespace platform::render
