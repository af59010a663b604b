#pragma once
// The software device: renders into memory and shows its frames through a Presenter (the window layer, or
// nothing headless). Colour surfaces are X8R8G8B8 or A8R8G8B8; depth surfaces of every depth format are kept
// as 24 depth bits and 8 stencil bits in one 32-bit word. Draws and clears are recorded as they are made and
// painted on every core when their pixels are wanted: at Present, at a lock, a copy or a read of a surface or
// texture they touch, at a change of surfaces, and when the device goes.

#include "platform/render/device.h"
#include "platform/render/shader_program.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace platform::render
{

// What the adapter claims to be; tests change the shader versions and counts.
struct SoftwareAdapterConfig
{
    uint32_t pixelShaderMajor = 2; // 0, 1 or 2 (with the minor below: 1.1 or 2.0 in use)
    uint32_t pixelShaderMinor = 0;
    uint32_t vertexShaderMajor = 2;
    uint32_t vertexShaderMinor = 0;
    uint32_t maxVertexShaderConst = 256;
    uint32_t textureStages = 8;
    uint32_t displayWidth = 1280;
    uint32_t displayHeight = 1024;
    // Threads a device paints with; 0: TOLVANE_RENDER_THREADS when set, else one a core.
    uint32_t renderThreads = 0;
};

// The documented start values of the render, sampler and texture-stage states of a new device (ZENABLE
// depends on whether the device made its own depth buffer; texture-stage values on the stage).
uint32_t DefaultRenderState(uint32_t state, bool autoDepthStencil);
uint32_t DefaultSamplerState(uint32_t type);
uint32_t DefaultTextureStageState(uint32_t stage, uint32_t type);

class SoftwareSurface;
class SoftwareSwapChain;
class SoftwareDevice;
class Rasteriser;

// A surface's or texture's tie to the device whose recorded work touches it: reading or changing it paints
// that work first.
class PendingWork
{
public:
    SoftwareDevice* PendingDevice() const { return m_pendingDevice; }
    void SetPendingDevice(SoftwareDevice* device) const { m_pendingDevice = device; }
    // Paints the pending work, if any.
    void Settle() const;

private:
    mutable SoftwareDevice* m_pendingDevice = nullptr;
};

class SoftwareVertexDeclaration final : public VertexDeclaration
{
public:
    std::vector<VertexElement> elements; // without the end element
};

// The memory of a vertex or index buffer.
class SoftwareBufferMemory
{
public:
    // Zeroed as a new buffer must read, by calloc: the renderer's caches ask for tens of megabytes at the
    // start, whose pages the system gives zeroed when first touched rather than all written at once.
    explicit SoftwareBufferMemory(uint32_t length)
        : m_bytes(static_cast<uint8_t*>(std::calloc(length, 1))), m_length(length)
    {
        if (m_bytes == nullptr) throw std::bad_alloc();
    }
    Result Lock(uint32_t offset, uint32_t size, void** data);
    Result Unlock();
    const uint8_t* Data() const { return m_bytes.get(); }
    uint32_t Length() const { return m_length; }

private:
    struct Free
    {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t, Free> m_bytes;
    uint32_t m_length = 0;
    bool m_locked = false;
};

class SoftwareVertexBuffer final : public VertexBuffer
{
public:
    explicit SoftwareVertexBuffer(uint32_t length) : memory(length) {}
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t) override
    {
        return memory.Lock(offset, size, data);
    }
    Result Unlock() override { return memory.Unlock(); }
    SoftwareBufferMemory memory;
};

class SoftwareIndexBuffer final : public IndexBuffer
{
public:
    explicit SoftwareIndexBuffer(uint32_t length) : memory(length) {}
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t) override
    {
        return memory.Lock(offset, size, data);
    }
    Result Unlock() override { return memory.Unlock(); }
    SoftwareBufferMemory memory;
};

// A texture keeps each level in its own format, as locked, and as A8R8G8B8 words for sampling, converted
// when the level is unlocked.
class SoftwareTexture final : public Texture, public PendingWork
{
public:
    struct Level
    {
        uint32_t width;
        uint32_t height;
        int32_t pitch;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> argb;
        bool locked = false;
    };

    // Null for a format the device cannot sample (block-compressed, bump, depth).
    static std::shared_ptr<SoftwareTexture> Create(uint32_t width, uint32_t height, uint32_t levels,
                                                   Format format);
    static bool CanSample(Format format);

    uint32_t GetLevelCount() const override { return static_cast<uint32_t>(m_levels.size()); }
    Result LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags) override;
    Result UnlockRect(uint32_t level) override;

    Format GetFormat() const { return m_format; }
    const Level& GetLevel(uint32_t level) const { return m_levels[level]; }

private:
    Format m_format = Format::Unknown;
    std::vector<Level> m_levels;
};

class SoftwareVertexShader final : public VertexShader
{
public:
    std::shared_ptr<const ShaderProgram> program;
};

class SoftwarePixelShader final : public PixelShader
{
public:
    std::shared_ptr<const ShaderProgram> program;
};

class SoftwareDevice final : public Device, public std::enable_shared_from_this<SoftwareDevice>
{
public:
    SoftwareDevice(const SoftwareAdapterConfig& config, Presenter* presenter, Window* focusWindow);
    ~SoftwareDevice() override;

    // Sets up the implicit swap chain; the driver's CreateDevice answers its result.
    Result Open(PresentParameters& params);

    // Test hooks: the device is lost (Present and TestCooperativeLevel say so, resets fail), then resettable;
    // FailResets makes the next n resets fail with the given result.
    void MakeLost();
    void MakeResettable();
    void FailResets(int count, Result result);
    int ResetCount() const { return m_resetCount; }
    // The current render target, for tests and the presenter, its recorded work painted.
    SoftwareSurface* GetRenderTargetSurface() const;
    // Paints every recorded draw and clear.
    void Flush() const;
    // The threads the device paints with.
    uint32_t RenderThreads() const;

    Result TestCooperativeLevel() override;
    Result Reset(PresentParameters& params) override;
    Result GetDeviceCaps(DeviceCaps& out) override;
    Result GetSwapChain(uint32_t index, std::shared_ptr<SwapChain>& out) override;
    Result CreateAdditionalSwapChain(PresentParameters& params, std::shared_ptr<SwapChain>& out) override;
    Result GetDepthStencilSurface(std::shared_ptr<Surface>& out) override;
    Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                       std::shared_ptr<Surface>& out) override;
    Result GetRenderTargetData(Surface* renderTarget, Surface* destination) override;
    Result SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface) override;
    Result SetDepthStencilSurface(const std::shared_ptr<Surface>& surface) override;
    Result SetViewport(const Viewport& viewport) override;
    Result GetViewport(Viewport& out) override;
    Result SetScissorRect(const Rect& rect) override;
    Result GetScissorRect(Rect& out) override;
    Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                 uint32_t stencil) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result SetRenderState(uint32_t state, uint32_t value) override;
    Result GetRenderState(uint32_t state, uint32_t& value) override;
    Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    Result GetSamplerState(uint32_t sampler, uint32_t type, uint32_t& value) override;
    Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    Result GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& value) override;
    Result CreateVertexDeclaration(const VertexElement* elements,
                                   std::shared_ptr<VertexDeclaration>& out) override;
    Result SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration) override;
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                              std::shared_ptr<VertexBuffer>& out) override;
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                             std::shared_ptr<IndexBuffer>& out) override;
    Result SetStreamSource(uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer, uint32_t offset,
                           uint32_t stride) override;
    Result SetIndices(const std::shared_ptr<IndexBuffer>& buffer) override;
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                         Pool pool, std::shared_ptr<Texture>& out) override;
    Result SetTexture(uint32_t stage, const std::shared_ptr<Texture>& texture) override;
    Result CreateVertexShader(const ShaderProgram& program, std::shared_ptr<VertexShader>& out) override;
    Result CreatePixelShader(const ShaderProgram& program, std::shared_ptr<PixelShader>& out) override;
    Result SetVertexShader(const std::shared_ptr<VertexShader>& shader) override;
    Result SetPixelShader(const std::shared_ptr<PixelShader>& shader) override;
    Result SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count) override;
    Result SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count) override;
    Result DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                uint32_t startIndex, uint32_t primitiveCount) override;
    Result SetCursorProperties(uint32_t hotX, uint32_t hotY, Surface* image) override;
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    bool ShowCursor(bool show) override;

    // Frames nobody looks at (a headless scripted run between its shots): while set, clears and draws into the
    // implicit swap chain's back buffer are taken and not painted, and its Present shows nothing, so the
    // window keeps the frame it showed last. The caller asks for pixels again a frame before it reads them.
    void SetFramesUnseen(bool unseen) { m_framesUnseen = unseen; }
    // Frames are unseen and the surface is the implicit swap chain's back buffer.
    bool Unseen(const SoftwareSurface* surface) const;

    // Test hook: false runs every program through the interpreter and every span through the general
    // pixel path, so tests can compare them with the native routines.
    void SetNativeRoutines(bool enable) { m_native = enable; }
    // Test hook: false keeps the native spans to four pixels at a time (SSE2) on a CPU that has AVX2, where
    // they go eight at a time by default; the bytes are the same either way.
    void SetWideRoutines(bool enable) { m_wide = enable; }
    // Test hook: the vertex shader constant registers as the device holds them, four floats each.
    const float* VertexConstant(uint32_t reg) const
    {
        return reg * 4 < m_vertexConstants.size() ? m_vertexConstants.data() + reg * 4 : nullptr;
    }
    bool NativeRoutines() const { return m_native; }

    enum class State
    {
        Ready,
        Lost,
        Resettable,
    };
    State GetState() const { return m_state; }
    Presenter* GetPresenter() const { return m_presenter; }
    Window* GetFocusWindow() const { return m_focusWindow; }

private:
    Result BuildBuffers(PresentParameters& params);

    void ResetStates();

    SoftwareAdapterConfig m_config;
    Presenter* m_presenter;
    Window* m_focusWindow;
    State m_state = State::Ready;
    int m_failResets = 0;
    Result m_failResult = kErrDeviceLost;
    int m_resetCount = 0;
    bool m_inScene = false;
    bool m_cursorShown = false;

    std::shared_ptr<SoftwareSwapChain> m_implicit;
    std::shared_ptr<SoftwareSurface> m_autoDepth;
    std::vector<std::weak_ptr<SoftwareSwapChain>> m_additional;
    std::shared_ptr<SoftwareSurface> m_renderTarget;
    std::shared_ptr<SoftwareSurface> m_depthStencil;
    Viewport m_viewport{};
    Rect m_scissor{};
    uint32_t m_renderStates[kRenderStateCount]{};
    uint32_t m_samplerStates[kSamplerCount][kSamplerStateCount]{};
    uint32_t m_stageStates[kTextureStageCount][kTextureStageStateCount]{};

    struct StreamSource
    {
        std::shared_ptr<SoftwareVertexBuffer> buffer;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };
    static constexpr uint32_t kStreamCount = 16;
    std::shared_ptr<SoftwareVertexDeclaration> m_declaration;
    StreamSource m_streams[kStreamCount];
    std::shared_ptr<SoftwareIndexBuffer> m_indices;
    std::shared_ptr<SoftwareTexture> m_textures[kTextureStageCount];
    std::shared_ptr<SoftwareVertexShader> m_vertexShader;
    std::shared_ptr<SoftwarePixelShader> m_pixelShader;
    std::vector<float> m_vertexConstants;
    float m_pixelConstants[32][4]{}; // 1.1 programs read c0 to c7
    bool m_native = true;
    bool m_framesUnseen = false;
    bool m_wide = true;
    struct RasteriserDeleter
    {
        void operator()(Rasteriser* rasteriser) const;
    };
    std::unique_ptr<Rasteriser, RasteriserDeleter> m_rasteriser;
    friend class Rasteriser;
};

class SoftwareSurface final : public Surface, public PendingWork
{
public:
    SoftwareSurface(uint32_t width, uint32_t height, Format format, Pool pool);
    SurfaceDescription GetDesc() const override { return {m_format, m_pool, m_width, m_height}; }
    Result LockRect(LockedRect& out, const Rect* rect, uint32_t flags) override;
    Result UnlockRect() override;

    uint8_t* Row(uint32_t y) { return m_pixels.data() + static_cast<size_t>(y) * m_pitch; }
    const uint8_t* Row(uint32_t y) const { return m_pixels.data() + static_cast<size_t>(y) * m_pitch; }
    int32_t Pitch() const { return m_pitch; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    Format GetFormat() const { return m_format; }
    bool IsValid() const { return !m_pixels.empty(); }
    // Reads one pixel of a 32-bit colour surface as A8R8G8B8.
    uint32_t Pixel(uint32_t x, uint32_t y) const;

private:
    uint32_t m_width;
    uint32_t m_height;
    Format m_format;
    Pool m_pool;
    int32_t m_pitch;
    bool m_locked = false;
    std::vector<uint8_t> m_pixels;
};

class SoftwareSwapChain final : public SwapChain
{
public:
    SoftwareSwapChain(SoftwareDevice* device, const PresentParameters& params,
                      std::shared_ptr<SoftwareSurface> backBuffer);
    Result Present(const Rect* source, const Rect* dest, Window* overrideWindow, uint32_t flags) override;
    Result GetBackBuffer(uint32_t index, uint32_t type, std::shared_ptr<Surface>& out) override;
    Result GetPresentParameters(PresentParameters& out) const override;

    const std::shared_ptr<SoftwareSurface>& BackBuffer() const { return m_backBuffer; }
    void Orphan() { m_device = nullptr; }

private:
    SoftwareDevice* m_device;
    PresentParameters m_params;
    std::shared_ptr<SoftwareSurface> m_backBuffer;
};

class SoftwareDriver final : public Driver
{
public:
    // presenter may be null: frames then go nowhere.
    explicit SoftwareDriver(Presenter* presenter, const SoftwareAdapterConfig& config = {});

    uint32_t GetAdapterCount() override { return 1; }
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out) override;
    Result GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& out) override;
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) override;
    Result CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow, uint32_t behaviour,
                        PresentParameters& params, std::shared_ptr<Device>& out) override;

    // The device made last (null when it has gone), for the test hooks.
    std::shared_ptr<SoftwareDevice> LastDevice() const { return m_last.lock(); }
    SoftwareAdapterConfig& Config() { return m_config; }
    // The next CreateDevice fails with this result (once).
    void FailNextCreate(Result result) { m_failCreate = result; }

private:
    Presenter* m_presenter;
    SoftwareAdapterConfig m_config;
    std::weak_ptr<SoftwareDevice> m_last;
    Result m_failCreate = kOk;
};

DeviceCaps MakeSoftwareCaps(const SoftwareAdapterConfig& config);

} // namespace platform::render
