// Shader programs written inside the engine: assembled or compiled on first use and again on a new device.
#include "engine/core/q_log.h"
#include "engine/render/qr_draw_shader.h"
#include "engine/render/src/pc/qr_module.h"

#include <string>

namespace Quarry_lib
{
namespace
{

namespace pr = platform::render;
const char* kCategory = "DX9";

// A string without storage becomes an empty view, since a view must not be built from a null
// pointer with a length. The view borrows the characters, so the string has to outlive it.
std::string_view Text(const qString& s)
{
    return s.c_str() != nullptr ? std::string_view(s.c_str(), s.length()) : std::string_view();
}

// Builds the program once per device; failures are logged then, and the shader stays null for that device.
template <class Shader, class Make>
void Build(uint8_t& created, pr::Device*& madeFor, std::shared_ptr<Shader>& shader, pr::Device* device,
           const char* name, const char* builder, const char* create, Make make)
{
    // Only the latest device is remembered. Asking for device A twice builds once; going on to B
    // and back to A builds twice more.
    if (created != 0 && madeFor == device) return;
    shader.reset();
    // Both marks are set before the work starts, so a source that fails to build is not tried
    // again on every call with the same device.
    created = 1;
    madeFor = device;
    // With no device the old shader is dropped and nothing is built. The next real device differs
    // from the null stored here and triggers the build.
    if (device == nullptr) return;
    std::shared_ptr<const pr::ShaderProgram> code;
    std::string errors;
    make(code, errors);
    // Error text and code are checked apart from each other, as a builder may return messages
    // along with a usable program.
    if (!errors.empty())
        qLog_PrintfTagged(kCategory, "%s: %s returned errors\n%s\n", name, builder, errors.c_str());
    if (code)
    {
        // The choice is made at compile time because each create call accepts only its own shader
        // type.
        if constexpr (std::is_same_v<Shader, pr::VertexShader>)
            device->CreateVertexShader(*code, shader);
        else
            device->CreatePixelShader(*code, shader);
    }
    else
    {
        qLog_PrintfTagged(kCategory, "%s: %s failed for inline shader\n", name, create);
    }
}

// Passes a shader to the device only if it differs from the last one selected for that stage. The
// owned reference is the same shader in the shared form that the device call takes.
template <class Shader>
bool SelectShader(Shader* shader, const std::shared_ptr<Shader>& owned, const char* text)
{
    qrModuleState& m = qrModule();
    // This is a reference into the module state, so the assignment below updates the vertex or the
    // pixel entry directly.
    const void*& last = std::is_same_v<Shader, pr::VertexShader> ? m.vertexShader : m.pixelShader;
    if (shader == last) return true;
    last = shader;
    pr::Device* device = m.transform.device;
    if (device == nullptr) return false;
    pr::Result result;
    if constexpr (std::is_same_v<Shader, pr::VertexShader>)
        result = device->SetVertexShader(owned);
    else
        result = device->SetPixelShader(owned);
    if (pr::Failed(result))
    {
        qLog_PrintfTagged(kCategory, "%s", text);
        return false;
    }
    return true;
}

} // namespace

// The lambda runs only if Build finds nothing made for this device, so later calls cost one
// comparison. The returned pointer is borrowed from m_shader and does not outlast a rebuild for
// another device.
pr::VertexShader* qrVertexShaderInline::Get(pr::Device* device)
{
    Build(m_created, m_device, m_shader, device, "qrVertexShaderInline", "D3DXAssembleShader",
          "CreateVertexShader",
          [&](auto& code, auto& errors) { pr::AssembleShader(Text(m_source), code, errors); });
    return m_shader.get();
}

// Get comes first because it may replace m_shader, which SelectShader then hands to the device.
bool qrVertexShaderInline::Select()
{
    pr::VertexShader* shader = Get(qrModule().transform.device);
    return SelectShader(shader, m_shader, "qrVertexShaderInline::Select: Select failed on SetVertexShader\n");
}

pr::PixelShader* qrPixelShaderInline::Get(pr::Device* device)
{
    Build(m_created, m_device, m_shader, device, "qrPixelShaderInline", "D3DXAssembleShader",
          "CreatePixelShader",
          [&](auto& code, auto& errors) { pr::AssembleShader(Text(m_source), code, errors); });
    return m_shader.get();
}

bool qrPixelShaderInline::Select()
{
    pr::PixelShader* shader = Get(qrModule().transform.device);
    return SelectShader(shader, m_shader, "qrPixelShaderInline::Select: Select failed on SetPixelShader\n");
}

// Works like the assembled version, but the compiler also needs the entry point and the profile. A
// change to those strings after the first build has no effect until the device changes.
pr::VertexShader* qrHLSLVertexShaderInline::Get(pr::Device* device)
{
    Build(m_created, m_device, m_shader, device, "qrHLSLVertexShaderInline", "D3DXCompileShader",
          "CreateVertexShader",
          [&](auto& code, auto& errors)
          { pr::CompileShader(Text(m_source), Text(m_entryPoint), Text(m_profile), code, errors); });
    return m_shader.get();
}

bool qrHLSLVertexShaderInline::Select()
{
    pr::VertexShader* shader = Get(qrModule().transform.device);
    return SelectShader(shader, m_shader,
                        "qrHLSLVertexShaderInline::Select: Select failed on SetVertexShader\n");
}

pr::PixelShader* qrHLSLPixelShaderInline::Get(pr::Device* device)
{
    Build(m_created, m_device, m_shader, device, "qrHLSLPixelShaderInline", "D3DXCompileShader",
          "CreatePixelShader",
          [&](auto& code, auto& errors)
          { pr::CompileShader(Text(m_source), Text(m_entryPoint), Text(m_profile), code, errors); });
    return m_shader.get();
}

bool qrHLSLPixelShaderInline::Select()
{
    pr::PixelShader* shader = Get(qrModule().transform.device);
    return SelectShader(shader, m_shader,
                        "qrHLSLPixelShaderInline::Select: Select failed on SetPixelShader\n");
}

} // namespace Quarry_lib
