/*
 * Declares a call log and two decorators that sit between the renderer and a real driver and
 * device. Both decorators implement the same interfaces as the objects they wrap, so code written
 * against Driver or Device needs no change to be recorded. The log is held through shared_ptr,
 * which lets a test keep its own handle and read the lines while the device is in use or after it
 * is gone. Both classes are final, and a new virtual on either interface needs a matching override
 * here if it is to be recorded.
 */
#pragma once
// A device that passes every call on to another device and writes one line per call into a shared log, for
// tests that count what the renderer sends ("SetRenderState 27 1"). Swap chains are wrapped too, so their
// Present calls are written. The driver wraps every device it opens.

#include "platform/render/device.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::render
{

// Plain storage with no locking, so calls from several threads would need to be serialised by the
// user. Lines stay in the order they were added, which lets a test check sequence as well as
// number.
struct CallLog
{
    std::vector<std::string> calls;

    // The line is taken by value and moved into the vector, so a caller that passes a temporary
    // pays for no extra copy.
    void Add(std::string line) { calls.push_back(std::move(line)); }
    // Empties the log for every holder of the shared pointer. A test can call it after set-up so
    // that later counts cover only the calls it cares about.
    void Clear() { calls.clear(); }
    // Calls whose line starts with the prefix ("SetRenderState" counts every render state call).
    int Count(const std::string& prefix) const;
    bool Contains(const std::string& line) const;
};

// Shares ownership of the inner device, so the wrapped device lives at least as long as this
// wrapper does.
class RecordingDevice final : public Device
{
public:
    RecordingDevice(std::shared_ptr<Device> inner, std::shared_ptr<CallLog> log);

    // Gives direct access to the wrapped device, so calls made through the returned reference
    // bypass this wrapper and its log. The reference does not extend the device's life: keep the
    // wrapper alive while using it.
    Device& Inner() { return *m_inner; }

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

private:
    // Takes the inner call's result together with the chain, and the chain by reference, so the
    // wrapper can take the place of the inner chain in the caller's out parameter. The pairs in
    // m_chains are weak on both sides: the table keeps no chain alive, and an entry must be locked
    // and tested before use because either half may have expired.
    Result WrapChain(Result result, std::shared_ptr<SwapChain>& chain);

    std::shared_ptr<Device> m_inner;
    // Shared rather than owned alone, so the lines outlive the device when a test still holds the
    // log.
    std::shared_ptr<CallLog> m_log;
    // Wrappers handed out for the inner chains, so asking twice gives the same wrapper while it lives.
    std::vector<std::pair<std::weak_ptr<SwapChain>, std::weak_ptr<SwapChain>>> m_chains;
};

// Needed because devices are created through the driver: wrapping at this level means the renderer
// receives a recording device without knowing it.
class RecordingDriver final : public Driver
{
public:
    RecordingDriver(Driver& inner, std::shared_ptr<CallLog> log);

    uint32_t GetAdapterCount() override;
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out) override;
    Result GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& out) override;
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) override;
    Result CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow, uint32_t behaviour,
                        PresentParameters& params, std::shared_ptr<Device>& out) override;

private:
    // A bare reference with no ownership, unlike the device's shared pointer. The inner driver
    // must outlive this object.
    Driver& m_inner;
    std::shared_ptr<CallLog> m_log;
};

} // namespace platform::render
