#pragma once
// The graphics device the renderer draws through. The renderer was written against a 3D API that does not
// exist here; this is our own small interface with the same shape (a driver that lists one adapter and opens
// devices, swap chains, surfaces, and render, sampler and texture-stage states), so the renderer's logic
// reads the same. Numbers (formats, states, results) follow that API's published numbering, so the renderer's
// state tables and log lines keep their values. The software device (software_device.h) implements it in
// memory; the recording device (recording_device.h) wraps another device and records every call for tests.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform
{
class Window;
}

namespace platform::render
{

using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kErrFail = static_cast<int32_t>(0x80004005u);
inline constexpr Result kErrOutOfVideoMemory = static_cast<int32_t>(0x8876017Cu);
inline constexpr Result kErrDeviceLost = static_cast<int32_t>(0x88760868u);
inline constexpr Result kErrDeviceNotReset = static_cast<int32_t>(0x88760869u);
inline constexpr Result kErrNotAvailable = static_cast<int32_t>(0x8876086Au);
inline constexpr Result kErrInvalidCall = static_cast<int32_t>(0x8876086Cu);

inline bool Failed(Result r)
{
    return r < 0;
}
inline bool Succeeded(Result r)
{
    return r >= 0;
}

enum class Format : int32_t
{
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    X4R4G4B4 = 30,
    A8B8G8R8 = 32,
    X8B8G8R8 = 33,
    L8 = 50,
    A8L8 = 51,
    V8U8 = 60,
    D16Lockable = 70,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    Index16 = 101,
    A16B16G16R16F = 113,
    A32B32G32R32F = 116,
    DXT1 = 0x31545844, // the four-character codes "DXT1" to "DXT5"
    DXT2 = 0x32545844,
    DXT3 = 0x33545844,
    DXT4 = 0x34545844,
    DXT5 = 0x35545844,
};

// Bytes per pixel of the formats surfaces can have here: 4 for the 32-bit colour formats and every depth
// format (stored as 24 depth bits and 8 stencil bits), 2 for the 16-bit colour formats, 0 for the others.
int32_t FormatBytesPerPixel(Format format);
bool IsDepthFormat(Format format);
// Stencil bits a depth format offers its users (0, 1, 4 or 8), whatever its storage.
int32_t FormatStencilBits(Format format);

struct Guid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

struct AdapterIdentifier
{
    char driver[512];
    char description[512];
    uint64_t driverVersion; // four 16-bit parts, most significant first
    Guid deviceIdentifier;
};

struct DisplayMode
{
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;
    Format format;
};

// Shader versions as the API encodes them: 0xFFFE0000 (vertex) or 0xFFFF0000 (pixel) | major << 8 | minor.
inline constexpr uint32_t VertexShaderVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFE0000u | (major << 8) | minor;
}
inline constexpr uint32_t PixelShaderVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFF0000u | (major << 8) | minor;
}

// The capabilities the engine reads.
struct DeviceCaps
{
    uint32_t vertexShaderVersion;
    uint32_t pixelShaderVersion;
    uint32_t maxVertexShaderConst;
    uint32_t maxSimultaneousTextures;
    uint32_t maxTextureBlendStages;
    uint32_t maxStreams;
    uint32_t maxTextureWidth;
    uint32_t maxTextureHeight;
    uint32_t maxPrimitiveCount;
    uint32_t maxVertexIndex;
};

enum : uint32_t
{
    kDeviceTypeHal = 1,
    kEnumWhqlLevel = 2,

    kCreateFpuPreserve = 0x02,
    kCreateMultithreaded = 0x04,
    kCreatePureDevice = 0x10,
    kCreateSoftwareVertexProcessing = 0x20,
    kCreateHardwareVertexProcessing = 0x40,
    kCreateMixedVertexProcessing = 0x80,

    kSwapEffectDiscard = 1,
    kSwapEffectFlip = 2,
    kSwapEffectCopy = 3,

    kPresentIntervalDefault = 0,
    kPresentIntervalImmediate = 0x80000000u,

    kClearTarget = 1,
    kClearZBuffer = 2,
    kClearStencil = 4,

    kLockReadOnly = 0x10,
    kLockNoOverwrite = 0x1000,
    kLockDiscard = 0x2000,

    kBackBufferTypeMono = 0,
};

enum class Pool : int32_t
{
    Default = 0,
    Managed = 1,
    SystemMem = 2,
    Scratch = 3,
};

// Render states the engine names; the device keeps all 210 (0 to 209) with their documented defaults.
enum : uint32_t
{
    kRsZEnable = 7,
    kRsFillMode = 8,
    kRsZWriteEnable = 14,
    kRsAlphaTestEnable = 15,
    kRsSrcBlend = 19,
    kRsDestBlend = 20,
    kRsCullMode = 22,
    kRsZFunc = 23,
    kRsAlphaRef = 24,
    kRsAlphaFunc = 25,
    kRsAlphaBlendEnable = 27,
    kRsFogEnable = 28,
    kRsSpecularEnable = 29,
    kRsFogColor = 34,
    kRsTextureFactor = 60,
    kRsLighting = 137,
    kRsScissorTestEnable = 174,
    kRenderStateCount = 210,
    kSamplerStateCount = 14,
    kTextureStageStateCount = 33,
    kSamplerCount = 16,
    kTextureStageCount = 8,
};

struct PresentParameters
{
    uint32_t backBufferWidth;
    uint32_t backBufferHeight;
    Format backBufferFormat;
    uint32_t backBufferCount;
    uint32_t multiSampleType;
    uint32_t multiSampleQuality;
    uint32_t swapEffect;
    Window* deviceWindow;
    bool windowed;
    bool enableAutoDepthStencil;
    Format autoDepthStencilFormat;
    uint32_t flags;
    uint32_t fullScreenRefreshRate;
    uint32_t presentationInterval;
};

struct Viewport
{
    uint32_t x;
    uint32_t y;
    uint32_t width;
    uint32_t height;
    float minZ;
    float maxZ;
};

struct Rect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct LockedRect
{
    int32_t pitch;
    void* bits;
};

struct SurfaceDescription
{
    Format format;
    Pool pool;
    uint32_t width;
    uint32_t height;
};

class Surface
{
public:
    virtual ~Surface() = default;
    virtual SurfaceDescription GetDesc() const = 0;
    virtual Result LockRect(LockedRect& out, const Rect* rect, uint32_t flags) = 0;
    virtual Result UnlockRect() = 0;
};

// Vertex element types and usages, numbered as the API numbers them.
enum : uint8_t
{
    kDeclFloat1 = 0,
    kDeclFloat2 = 1,
    kDeclFloat3 = 2,
    kDeclFloat4 = 3,
    kDeclColour = 4, // a 32-bit ARGB word, read as (r, g, b, a) / 255
    kDeclUByte4 = 5,
    kDeclShort2 = 6,
    kDeclShort4 = 7,
    kDeclUnused = 17,

    kUsagePosition = 0,
    kUsageBlendWeight = 1,
    kUsageBlendIndices = 2,
    kUsageNormal = 3,
    kUsagePointSize = 4,
    kUsageTexCoord = 5,
    kUsageTangent = 6,
    kUsageBinormal = 7,
    kUsageTessFactor = 8,
    kUsagePositionT = 9,
    kUsageColour = 10,
    kUsageFog = 11,
    kUsageDepth = 12,
    kUsageSample = 13,
};

struct VertexElement
{
    uint16_t stream;
    uint16_t offset;
    uint8_t type;
    uint8_t method;
    uint8_t usage;
    uint8_t usageIndex;
};
// The element that ends every declaration.
inline constexpr VertexElement kVertexElementEnd{0xFF, 0, kDeclUnused, 0, 0, 0};

enum : uint32_t
{
    kUsageWriteOnly = 0x8,
    kUsageDynamic = 0x200,

    kPrimitiveLineList = 2,
    kPrimitiveTriangleList = 4,
    kPrimitiveTriangleStrip = 5,
};

class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() = default;
};

// Vertex and index buffers: plain memory. Lock (offset 0 and size 0: the whole buffer) hands out a pointer
// into it; a range past the end is refused.
class VertexBuffer
{
public:
    virtual ~VertexBuffer() = default;
    virtual Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
};

class IndexBuffer
{
public:
    virtual ~IndexBuffer() = default;
    virtual Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual Result Unlock() = 0;
};

// A texture with its mip levels, each locked in the texture's own format.
class Texture
{
public:
    virtual ~Texture() = default;
    virtual uint32_t GetLevelCount() const = 0;
    virtual Result LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags) = 0;
    virtual Result UnlockRect(uint32_t level) = 0;
};

// An assembled (or compiled) shader program; the device makes its shader objects from one.
struct ShaderProgram;

class VertexShader
{
public:
    virtual ~VertexShader() = default;
};

class PixelShader
{
public:
    virtual ~PixelShader() = default;
};

// The assembler of the vs.1.1 / ps.1.1 subset in use. On failure errors holds the text of the first error
// and out stays null.
Result AssembleShader(std::string_view text, std::shared_ptr<const ShaderProgram>& out, std::string& errors);
// High-level shader text has no compiler here: the device runs native programs written from the generator's
// formulas, found by the generator's key. No text is known yet, so every compile is an error with a text.
Result CompileShader(std::string_view text, std::string_view entry, std::string_view profile,
                     std::shared_ptr<const ShaderProgram>& out, std::string& errors);

class SwapChain
{
public:
    virtual ~SwapChain() = default;
    // Shows the back buffer in the chain's window (or the override window).
    virtual Result Present(const Rect* source, const Rect* dest, Window* overrideWindow, uint32_t flags) = 0;
    virtual Result GetBackBuffer(uint32_t index, uint32_t type, std::shared_ptr<Surface>& out) = 0;
    virtual Result GetPresentParameters(PresentParameters& out) const = 0;
};

class Device
{
public:
    virtual ~Device() = default;

    // kOk while usable; kErrDeviceLost while lost; kErrDeviceNotReset once it can be reset.
    virtual Result TestCooperativeLevel() = 0;
    // Fails with kErrInvalidCall while anyone but the device still holds a swap chain, back buffer or depth
    // buffer of the old parameters.
    virtual Result Reset(PresentParameters& params) = 0;
    virtual Result GetDeviceCaps(DeviceCaps& out) = 0;

    virtual Result GetSwapChain(uint32_t index, std::shared_ptr<SwapChain>& out) = 0;
    virtual Result CreateAdditionalSwapChain(PresentParameters& params, std::shared_ptr<SwapChain>& out) = 0;
    virtual Result GetDepthStencilSurface(std::shared_ptr<Surface>& out) = 0;
    virtual Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                               std::shared_ptr<Surface>& out) = 0;
    // Copies a render target into a system-memory surface of the same size and format.
    virtual Result GetRenderTargetData(Surface* renderTarget, Surface* destination) = 0;

    virtual Result SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface) = 0;
    virtual Result SetDepthStencilSurface(const std::shared_ptr<Surface>& surface) = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;
    virtual Result GetViewport(Viewport& out) = 0;
    virtual Result SetScissorRect(const Rect& rect) = 0;
    virtual Result GetScissorRect(Rect& out) = 0;
    virtual Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                         uint32_t stencil) = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;

    virtual Result SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual Result GetRenderState(uint32_t state, uint32_t& value) = 0;
    virtual Result SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) = 0;
    virtual Result GetSamplerState(uint32_t sampler, uint32_t type, uint32_t& value) = 0;
    virtual Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual Result GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& value) = 0;

    virtual Result CreateVertexDeclaration(const VertexElement* elements,
                                           std::shared_ptr<VertexDeclaration>& out) = 0;
    virtual Result SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration) = 0;
    virtual Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                      std::shared_ptr<VertexBuffer>& out) = 0;
    // Format: Index16 only.
    virtual Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                     std::shared_ptr<IndexBuffer>& out) = 0;
    virtual Result SetStreamSource(uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer,
                                   uint32_t offset, uint32_t stride) = 0;
    virtual Result SetIndices(const std::shared_ptr<IndexBuffer>& buffer) = 0;
    // levels 0: the whole chain down to 1x1.
    virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                 Format format, Pool pool, std::shared_ptr<Texture>& out) = 0;
    virtual Result SetTexture(uint32_t stage, const std::shared_ptr<Texture>& texture) = 0;
    virtual Result CreateVertexShader(const ShaderProgram& program, std::shared_ptr<VertexShader>& out) = 0;
    virtual Result CreatePixelShader(const ShaderProgram& program, std::shared_ptr<PixelShader>& out) = 0;
    virtual Result SetVertexShader(const std::shared_ptr<VertexShader>& shader) = 0;
    virtual Result SetPixelShader(const std::shared_ptr<PixelShader>& shader) = 0;
    virtual Result SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count) = 0;
    virtual Result SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count) = 0;
    // Every index (plus the base vertex) must lie below the vertex count, and the vertices and indices in
    // their buffers; otherwise the draw is refused.
    virtual Result DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                        uint32_t vertexCount, uint32_t startIndex,
                                        uint32_t primitiveCount) = 0;

    // Hardware cursor: its image (an A8R8G8B8 surface), its position in screen pixels, and whether it shows;
    // ShowCursor answers the previous visibility.
    virtual Result SetCursorProperties(uint32_t hotX, uint32_t hotY, Surface* image) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) = 0;
    virtual bool ShowCursor(bool show) = 0;
};

// Where a device's swap chains show their frames: the window layer implements it.
class Presenter
{
public:
    virtual ~Presenter() = default;
    // pixels: X8R8G8B8 rows of pitch bytes.
    virtual bool PresentFrame(Window* window, const void* pixels, int32_t width, int32_t height,
                              int32_t pitch) = 0;
    virtual bool GetClientSize(Window* window, int32_t& width, int32_t& height) = 0;
    // The device's hardware cursor: A8R8G8B8 pixels (null: the system's own cursor), and its visibility.
    virtual void SetDeviceCursor(const uint32_t* argb, int32_t width, int32_t height, int32_t hotX,
                                 int32_t hotY) = 0;
    virtual void ShowDeviceCursor(bool show) = 0;
};

// The entry point (one adapter).
class Driver
{
public:
    virtual ~Driver() = default;
    virtual uint32_t GetAdapterCount() = 0;
    virtual Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out) = 0;
    virtual Result GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& out) = 0;
    virtual Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) = 0;
    virtual Result CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow,
                                uint32_t behaviour, PresentParameters& params,
                                std::shared_ptr<Device>& out) = 0;
};

} // namespace platform::render
