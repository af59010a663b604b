/*
 * Wraps a driver, its devices and their swap chains so that calls leave a line of text in a shared
 * log before they go on, unchanged, to the wrapped object. The driver hands its log to each device
 * it makes, and the device hands it to its swap chains, so lines from all three stand in one order
 * of calling. Because a line is added before the call is forwarded, a call that fails is in the
 * log too. Plain state queries and the driver's adapter queries are forwarded without a line.
 * Surfaces, textures, buffers and shaders pass through unwrapped, so they can be given back to the
 * wrapped device as they are.
 */
#include "platform/render/recording_device.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform::render
{
namespace
{

// Joins the name and its arguments with single spaces: "SetRenderState" with 8 and 3 gives
// "SetRenderState 8 3", and a name without arguments stands alone with no trailing space. The
// arguments are int64_t so that signed and unsigned 32-bit values both widen without loss: a base
// vertex of -1 prints as "-1", a colour of 0xFFFFFFFF as "4294967295".
std::string Line(const char* name, std::initializer_list<int64_t> args = {})
{
    std::string line = name;
    for (int64_t arg : args)
    {
        line += ' ';
        line += std::to_string(arg);
    }
    return line;
}

// Owns a share of the wrapped chain, so that chain lives at least as long as its wrapper;
// RecordingDevice::WrapChain relies on this when it pairs the two.
class RecordingSwapChain final : public SwapChain
{
public:
    RecordingSwapChain(std::shared_ptr<SwapChain> inner, std::shared_ptr<CallLog> log)
        : m_inner(std::move(inner)), m_log(std::move(log))
    {
    }
    Result Present(const Rect* source, const Rect* dest, Window* overrideWindow, uint32_t flags) override
    {
        m_log->Add(Line("Present"));
        return m_inner->Present(source, dest, overrideWindow, flags);
    }
    Result GetBackBuffer(uint32_t index, uint32_t type, std::shared_ptr<Surface>& out) override
    {
        // The line carries the index but not the type. The surface that comes back is the wrapped
        // chain's own, so it can go to SetRenderTarget without being unwrapped.
        m_log->Add(Line("GetBackBuffer", {index}));
        return m_inner->GetBackBuffer(index, type, out);
    }
    Result GetPresentParameters(PresentParameters& out) const override
    {
        return m_inner->GetPresentParameters(out);
    }

    const std::shared_ptr<SwapChain>& Inner() const { return m_inner; }

private:
    std::shared_ptr<SwapChain> m_inner;
    std::shared_ptr<CallLog> m_log;
};

} // namespace

// rfind with a start of 0 can match only at the beginning of a line, so this is a prefix test. A
// name that begins another name counts both: "SetTexture" also counts "SetTextureStageState 0 1
// 4", while "SetTexture " with its space does not. An empty prefix counts every line.
int CallLog::Count(const std::string& prefix) const
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// Compares whole lines, arguments included: "SetTexture 0" does not find "SetTexture 0 1".
bool CallLog::Contains(const std::string& line) const
{
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

RecordingDevice::RecordingDevice(std::shared_ptr<Device> inner, std::shared_ptr<CallLog> log)
    : m_inner(std::move(inner)), m_log(std::move(log))
{
}

// Replaces the chain a successful call returned with its recording wrapper. The same inner chain
// yields the same wrapper for as long as someone holds that wrapper, so callers may compare the
// pointers they get. A failed result or a null chain is returned untouched.
Result RecordingDevice::WrapChain(Result result, std::shared_ptr<SwapChain>& chain)
{
    if (Failed(result) || !chain) return result;
    // The pairs hold weak pointers, so the list keeps no chain alive. Dropping dead pairs first
    // means a match below still has a wrapper to lock; an inner chain whose wrapper has gone gets
    // a new one.
    std::erase_if(m_chains, [](const auto& pair) { return pair.first.expired() || pair.second.expired(); });
    for (const auto& [inner, wrapper] : m_chains)
        if (inner.lock() == chain)
        {
            chain = wrapper.lock();
            return result;
        }
    auto wrapper = std::make_shared<RecordingSwapChain>(chain, m_log);
    // The pair must be stored while chain still points at the inner chain; after the assignment
    // below it would hold the wrapper twice and later lookups would miss.
    m_chains.emplace_back(chain, wrapper);
    chain = wrapper;
    return result;
}

Result RecordingDevice::TestCooperativeLevel()
{
    m_log->Add(Line("TestCooperativeLevel"));
    return m_inner->TestCooperativeLevel();
}

Result RecordingDevice::Reset(PresentParameters& params)
{
    // Logged before the call, since params is passed by reference and the inner device may write
    // to it: the line holds the size asked for.
    m_log->Add(Line("Reset", {params.backBufferWidth, params.backBufferHeight}));
    return m_inner->Reset(params);
}

Result RecordingDevice::GetDeviceCaps(DeviceCaps& out)
{
    m_log->Add(Line("GetDeviceCaps"));
    return m_inner->GetDeviceCaps(out);
}

Result RecordingDevice::GetSwapChain(uint32_t index, std::shared_ptr<SwapChain>& out)
{
    m_log->Add(Line("GetSwapChain", {index}));
    // WrapChain takes out by reference, and its body runs only after the inner call has finished,
    // so it sees the chain that call stored.
    return WrapChain(m_inner->GetSwapChain(index, out), out);
}

Result RecordingDevice::CreateAdditionalSwapChain(PresentParameters& params, std::shared_ptr<SwapChain>& out)
{
    m_log->Add(Line("CreateAdditionalSwapChain", {params.backBufferWidth, params.backBufferHeight}));
    return WrapChain(m_inner->CreateAdditionalSwapChain(params, out), out);
}

Result RecordingDevice::GetDepthStencilSurface(std::shared_ptr<Surface>& out)
{
    m_log->Add(Line("GetDepthStencilSurface"));
    return m_inner->GetDepthStencilSurface(out);
}

Result RecordingDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                                    std::shared_ptr<Surface>& out)
{
    // Format and pool are logged as their numeric values; the casts are needed because the
    // argument list takes only integers.
    m_log->Add(Line("CreateOffscreenPlainSurface",
                    {width, height, static_cast<int64_t>(format), static_cast<int64_t>(pool)}));
    return m_inner->CreateOffscreenPlainSurface(width, height, format, pool, out);
}

Result RecordingDevice::GetRenderTargetData(Surface* renderTarget, Surface* destination)
{
    m_log->Add(Line("GetRenderTargetData"));
    return m_inner->GetRenderTargetData(renderTarget, destination);
}

Result RecordingDevice::SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface)
{
    m_log->Add(Line("SetRenderTarget", {index}));
    return m_inner->SetRenderTarget(index, surface);
}

Result RecordingDevice::SetDepthStencilSurface(const std::shared_ptr<Surface>& surface)
{
    m_log->Add(Line("SetDepthStencilSurface"));
    return m_inner->SetDepthStencilSurface(surface);
}

Result RecordingDevice::SetViewport(const Viewport& v)
{
    m_log->Add(Line("SetViewport", {v.x, v.y, v.width, v.height}));
    return m_inner->SetViewport(v);
}

Result RecordingDevice::GetViewport(Viewport& out)
{
    // Not logged, like the other state getters here, so reading state back does not disturb the
    // counts or the order of the recorded calls.
    return m_inner->GetViewport(out);
}

Result RecordingDevice::SetScissorRect(const Rect& r)
{
    // The four edges, not a width and height as in SetViewport's line.
    m_log->Add(Line("SetScissorRect", {r.left, r.top, r.right, r.bottom}));
    return m_inner->SetScissorRect(r);
}

Result RecordingDevice::GetScissorRect(Rect& out)
{
    return m_inner->GetScissorRect(out);
}

Result RecordingDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                              uint32_t stencil)
{
    // Only flags and colour are recorded, the colour in decimal: flags 1 with 0xFF000000 gives
    // "Clear 1 4278190080". Clears that differ only in rectangles, depth or stencil leave equal
    // lines.
    m_log->Add(Line("Clear", {flags, colour}));
    return m_inner->Clear(rectCount, rects, flags, colour, z, stencil);
}

Result RecordingDevice::BeginScene()
{
    m_log->Add(Line("BeginScene"));
    return m_inner->BeginScene();
}

Result RecordingDevice::EndScene()
{
    m_log->Add(Line("EndScene"));
    return m_inner->EndScene();
}

Result RecordingDevice::SetRenderState(uint32_t state, uint32_t value)
{
    m_log->Add(Line("SetRenderState", {state, value}));
    return m_inner->SetRenderState(state, value);
}

Result RecordingDevice::GetRenderState(uint32_t state, uint32_t& value)
{
    return m_inner->GetRenderState(state, value);
}

Result RecordingDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    m_log->Add(Line("SetSamplerState", {sampler, type, value}));
    return m_inner->SetSamplerState(sampler, type, value);
}

Result RecordingDevice::GetSamplerState(uint32_t sampler, uint32_t type, uint32_t& value)
{
    return m_inner->GetSamplerState(sampler, type, value);
}

Result RecordingDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    m_log->Add(Line("SetTextureStageState", {stage, type, value}));
    return m_inner->SetTextureStageState(stage, type, value);
}

Result RecordingDevice::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& value)
{
    return m_inner->GetTextureStageState(stage, type, value);
}

Result RecordingDevice::CreateVertexDeclaration(const VertexElement* elements,
                                                std::shared_ptr<VertexDeclaration>& out)
{
    m_log->Add(Line("CreateVertexDeclaration"));
    return m_inner->CreateVertexDeclaration(elements, out);
}

Result RecordingDevice::SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration)
{
    m_log->Add(Line("SetVertexDeclaration"));
    return m_inner->SetVertexDeclaration(declaration);
}

Result RecordingDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                           std::shared_ptr<VertexBuffer>& out)
{
    // The vertex format code and the pool are left out, so buffers that differ only in those log
    // alike.
    m_log->Add(Line("CreateVertexBuffer", {length, usage}));
    return m_inner->CreateVertexBuffer(length, usage, fvf, pool, out);
}

Result RecordingDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                          std::shared_ptr<IndexBuffer>& out)
{
    m_log->Add(Line("CreateIndexBuffer", {length, usage}));
    return m_inner->CreateIndexBuffer(length, usage, format, pool, out);
}

Result RecordingDevice::SetStreamSource(uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer,
                                        uint32_t offset, uint32_t stride)
{
    // The buffer itself is not in the line, so unbinding a stream with null looks like binding one
    // with the same offset and stride.
    m_log->Add(Line("SetStreamSource", {stream, offset, stride}));
    return m_inner->SetStreamSource(stream, buffer, offset, stride);
}

Result RecordingDevice::SetIndices(const std::shared_ptr<IndexBuffer>& buffer)
{
    m_log->Add(Line("SetIndices"));
    return m_inner->SetIndices(buffer);
}

Result RecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                      Format format, Pool pool, std::shared_ptr<Texture>& out)
{
    // Usage and pool are left out; the last number is the format's value.
    m_log->Add(Line("CreateTexture", {width, height, levels, static_cast<int64_t>(format)}));
    return m_inner->CreateTexture(width, height, levels, usage, format, pool, out);
}

Result RecordingDevice::SetTexture(uint32_t stage, const std::shared_ptr<Texture>& texture)
{
    // The second number is 1 for a bound texture and 0 for null, so "SetTexture 0 0" is stage 0
    // being unbound. Which texture it was is not recorded.
    m_log->Add(Line("SetTexture", {stage, texture ? 1 : 0}));
    return m_inner->SetTexture(stage, texture);
}

Result RecordingDevice::CreateVertexShader(const ShaderProgram& program, std::shared_ptr<VertexShader>& out)
{
    m_log->Add(Line("CreateVertexShader"));
    return m_inner->CreateVertexShader(program, out);
}

Result RecordingDevice::CreatePixelShader(const ShaderProgram& program, std::shared_ptr<PixelShader>& out)
{
    m_log->Add(Line("CreatePixelShader"));
    return m_inner->CreatePixelShader(program, out);
}

Result RecordingDevice::SetVertexShader(const std::shared_ptr<VertexShader>& shader)
{
    // 1 when a shader is set, 0 when null clears it.
    m_log->Add(Line("SetVertexShader", {shader ? 1 : 0}));
    return m_inner->SetVertexShader(shader);
}

Result RecordingDevice::SetPixelShader(const std::shared_ptr<PixelShader>& shader)
{
    m_log->Add(Line("SetPixelShader", {shader ? 1 : 0}));
    return m_inner->SetPixelShader(shader);
}

Result RecordingDevice::SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count)
{
    // Records the range of registers, not the values: uploads of different data to the same range
    // leave equal lines.
    m_log->Add(Line("SetVertexShaderConstantF", {first, count}));
    return m_inner->SetVertexShaderConstantF(first, data, count);
}

Result RecordingDevice::SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count)
{
    m_log->Add(Line("SetPixelShaderConstantF", {first, count}));
    return m_inner->SetPixelShaderConstantF(first, data, count);
}

Result RecordingDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                             uint32_t vertexCount, uint32_t startIndex,
                                             uint32_t primitiveCount)
{
    // The arguments keep the call's order: type 4, base vertex 0, lowest index 0, 4 vertices,
    // start index 6 and 2 primitives give "DrawIndexedPrimitive 4 0 0 4 6 2".
    m_log->Add(
        Line("DrawIndexedPrimitive", {type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount}));
    return m_inner->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
}

Result RecordingDevice::SetCursorProperties(uint32_t hotX, uint32_t hotY, Surface* image)
{
    m_log->Add(Line("SetCursorProperties", {hotX, hotY}));
    return m_inner->SetCursorProperties(hotX, hotY, image);
}

void RecordingDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t flags)
{
    // The flags are forwarded but not recorded.
    m_log->Add(Line("SetCursorPosition", {x, y}));
    m_inner->SetCursorPosition(x, y, flags);
}

bool RecordingDevice::ShowCursor(bool show)
{
    m_log->Add(Line("ShowCursor", {show ? 1 : 0}));
    return m_inner->ShowCursor(show);
}

RecordingDriver::RecordingDriver(Driver& inner, std::shared_ptr<CallLog> log)
    : m_inner(inner), m_log(std::move(log))
{
}

uint32_t RecordingDriver::GetAdapterCount()
{
    // Adapter queries are forwarded without a line, so of the driver's calls only CreateDevice
    // shows in the log.
    return m_inner.GetAdapterCount();
}

Result RecordingDriver::GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out)
{
    return m_inner.GetAdapterIdentifier(adapter, flags, out);
}

Result RecordingDriver::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& out)
{
    return m_inner.GetDeviceCaps(adapter, deviceType, out);
}

Result RecordingDriver::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out)
{
    return m_inner.GetAdapterDisplayMode(adapter, out);
}

Result RecordingDriver::CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow,
                                     uint32_t behaviour, PresentParameters& params,
                                     std::shared_ptr<Device>& out)
{
    m_log->Add(Line("CreateDevice", {behaviour, params.backBufferWidth, params.backBufferHeight}));
    // The inner device goes into a local first, so on failure the caller's out is left as it was,
    // though the "CreateDevice" line stays in the log.
    std::shared_ptr<Device> inner;
    const Result result = m_inner.CreateDevice(adapter, deviceType, focusWindow, behaviour, params, inner);
    if (Failed(result)) return result;
    // The new device shares this driver's log, so its calls follow the "CreateDevice" line. The
    // inner result is returned as it came, keeping any success code it carries.
    out = std::make_shared<RecordingDevice>(inner, m_log);
    return result;
}

} // namespace platform::render
