// Renderer start-up and shutdown.
#include "engine/core/q_log.h"
#include "engine/render/q_debug_break.h"
#include "engine/render/qr_state_block.h"
#include "engine/render/qr_mesh_shader.h"
#include "engine/render/qr_static_init.h"
#include "engine/render/src/pc/qr_module.h"
#include "platform/render/software_device.h"
#include "platform/sdl/window_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Quarry_lib
{

// The state is built on the first call, so start-up code in other source files can use it whatever
// order their static objects are constructed in. Every caller gets a reference to the same object.
qrModuleState& qrModule()
{
    static qrModuleState state;
    return state;
}

// The module state is touched first on purpose. Statics are destroyed in reverse order of
// construction, so any static that the cache build constructs is gone before the state is.
void qRender_BuildShaderCaches()
{
    qrModule();
    qrMeshShader_BuildCaches();
}

void qRender_BuildLists()
{
    qrModule().surfaces.reserve(4);
}

void qRender_BuildStateCaches()
{
    qrStateCache_Build();
}

void qRender_BuildArrays()
{
    qrModule();
}

namespace qRender
{
namespace
{

const char* kCategory = "DX9";

} // namespace

void SetPlatform(const qrPlatform& platform)
{
    qrModule().platform = platform;
}

void SetFatalErrorHook(qrFatalErrorHook hook)
{
    qrModule().fatalError = hook;
}

// Ends the process and does not return. The text goes to the log and stderr when there is no
// window system or when the message box could not be shown. std::exit still runs static
// destructors, the module state's among them.
void DefaultFatalError(const char* caption, const char* text)
{
    platform::WindowSystem* windows = qrModule().platform.windows;
    if (windows == nullptr || !windows->ShowMessageBox(caption, text))
    {
        qLog_Printf("MessageBox Error = %x\n", static_cast<unsigned>(errno));
        std::fprintf(stderr, "%s: %s\n", caption, text);
    }
    qLog_Printf("Bye Bye\n");
    std::fflush(stdout);
    std::fflush(stderr);
    // Exit code 1, not 0: the program ends on a failure and must not report success to whoever ran it.
    std::exit(1);
}

// The default handler stands in when no hook is set. It never returns, but an installed hook may,
// and then control comes back to the caller of FatalError.
void FatalError(const char* caption, const char* text)
{
    qrFatalErrorHook hook = qrModule().fatalError;
    (hook != nullptr ? hook : DefaultFatalError)(caption, text);
}

// Forgets what is bound on the device, without touching the device itself or the textures and
// surfaces the module owns. Everything is marked dirty so that the next draw sends its state
// again.
void ResetDeviceObjects()
{
    qrModuleState& m = qrModule();
    m.currentDrawShader = m.defaultDrawShader;
    m.vertexDeclaration = nullptr;
    m.transform.vertexCount = 0;
    m.transformsDirty = true;
    // The inline shaders skip the device call when their pointer equals the one stored here. Null
    // makes the next real shader count as a change.
    m.vertexShader = nullptr;
    m.pixelShader = nullptr;
    m.indexBuffer = nullptr;
    MarkAllConstantsDirty();
    for (qrTextureRef& binding : m.stageBindings)
        ReleaseTextureRef(binding);
}

// The driver pointer doubles as the flag: Init sets it and Deinit clears it.
bool IsInitialised()
{
    return qrModule().driver != nullptr;
}

// The low 16 bits hold the major version in the high byte and the minor in the low one, so
// 0xFFFF0200 gives 0x200 for 2.0. Versions in this form can be compared as plain numbers.
uint32_t GetPixelShaderVersion()
{
    return qrModule().caps.pixelShaderVersion & 0xFFFF;
}

platform::Window* GetFocusWindow()
{
    return qrModule().focusWindow;
}

platform::render::Device* GetDevice()
{
    return qrModule().device.get();
}

const platform::render::DeviceCaps& GetDeviceCaps()
{
    return qrModule().caps;
}

qrTextureResourcePC* GetDefaultTexture()
{
    return qrModule().defaultTexture.get();
}

// Brings up everything that does not need the real device: driver, caps, constant shadows, default
// state tables and default texture. SetPlatform has to come first, because the driver and window
// system are read from the platform here. A second call does nothing until Deinit has cleared the
// driver.
void Init()
{
    namespace pr = platform::render;
    qrModuleState& m = qrModule();
    if (m.driver != nullptr)
    {
        qLog_PrintfTagged(kCategory, "Init(): Already initialised\n");
        return;
    }

    // The system's own keys are not taken until a fullscreen surface is active.
    m.keyboardGrabbed = false;
    m.focusWindow = nullptr;
    m.device.reset();
    m.implicitSurface = nullptr;
    m.currentSurface = nullptr;
    m.deviceType = pr::kDeviceTypeHal;
    // A default draw shader that is already set is kept; the built-in one only fills the gap.
    if (m.defaultDrawShader == nullptr) m.defaultDrawShader = DefaultDrawShaderInstance();
    m.currentDrawShader = m.defaultDrawShader;
    m.vertexDeclaration = nullptr;
    m.transform.vertexCount = 0;
    m.worldStack.clear();
    qmMatrix44_Identity(m.transform.world);
    qmMatrix44_Identity(m.transform.view);
    qmMatrix44_Identity(m.transform.projection);
    m.transformsDirty = true;
    m.vertexShader = nullptr;
    m.pixelShader = nullptr;
    m.indexBuffer = nullptr;

    // A driver from the platform is borrowed. Only the software fallback is owned, through
    // ownDriver, and m.driver points at whichever is in use.
    if (m.platform.driver != nullptr)
    {
        m.driver = m.platform.driver;
    }
    else
    {
        m.ownDriver = std::make_unique<pr::SoftwareDriver>(m.platform.windows);
        m.driver = m.ownDriver.get();
    }

    m.driver->GetAdapterIdentifier(m.adapter, pr::kEnumWhqlLevel, m.identifier);
    // Four 16-bit fields packed into 64 bits, highest first: 0x0004000300020001 is logged as "4,
    // v3.2 (build 1)".
    const uint64_t version = m.identifier.driverVersion;
    qLog_PrintfTagged(kCategory, "Device  : %s, %s, %d, v%d.%d (build %d)\n", m.identifier.description,
                      m.identifier.driver, static_cast<int>((version >> 48) & 0xFFFF),
                      static_cast<int>((version >> 32) & 0xFFFF), static_cast<int>((version >> 16) & 0xFFFF),
                      static_cast<int>(version & 0xFFFF));
    const pr::Guid& id = m.identifier.deviceIdentifier;
    qLog_PrintfTagged(kCategory, "GUID    : {%08X,%04X,%04X,%02X,%02X,%02X,%02X,%02X,%02X,%02X,%02X}\n",
                      id.data1, id.data2, id.data3, id.data4[0], id.data4[1], id.data4[2], id.data4[3],
                      id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
    // Adapters count from zero, so an index equal to the count is already out of range.
    if (m.adapter >= m.driver->GetAdapterCount())
    {
        qDebugBreak("DX9: Adapter index out of range");
        return;
    }

    m.driver->GetDeviceCaps(m.adapter, m.deviceType, m.caps);
    m.transform.caps = m.caps;
    qLog_PrintfTagged(kCategory, "Texture pipes  : %d\n", static_cast<int>(m.caps.maxSimultaneousTextures));
    qLog_PrintfTagged(kCategory, "Texture stages : %d\n", static_cast<int>(m.caps.maxTextureBlendStages));
    m.textureBindingCount = static_cast<int32_t>(m.caps.maxSimultaneousTextures);
    // The sampler count follows from the pixel shader version: 0x103 is not below 0x101 but is
    // below 0x104, which gives 4. From 2.0 on it stays 16. The number is only logged; the binding
    // count above comes from the caps.
    const uint32_t ps = m.caps.pixelShaderVersion & 0xFFFF;
    int samplers = 16;
    if (ps < 0x101)
        samplers = static_cast<int>(m.caps.maxTextureBlendStages);
    else if (ps < 0x104)
        samplers = 4;
    else if (ps < 0x200)
        samplers = 6;
    qLog_PrintfTagged(kCategory, "Sampler count  : %d\n", samplers);
    qLog_PrintfTagged(kCategory, "Vertex streams : %d\n", static_cast<int>(m.caps.maxStreams));
    qLog_PrintfTagged(kCategory, "Vertex Shader  : %d.%d\n",
                      static_cast<int>((m.caps.vertexShaderVersion >> 8) & 0xFF),
                      static_cast<int>(m.caps.vertexShaderVersion & 0xFF));
    qLog_PrintfTagged(kCategory, "Pixel Shader   : %d.%d\n", static_cast<int>((ps >> 8) & 0xFF),
                      static_cast<int>(ps & 0xFF));
    qLog_PrintfTagged(kCategory, "Vshader Consts : %d\n", static_cast<int>(m.caps.maxVertexShaderConst));

    // The shadows can only be sized once the caps are known. The vertex count is a cap of its own,
    // while the pixel count is worked out from the shader version.
    AllocateConstantShadow(m.vertexConstants, static_cast<int32_t>(m.caps.maxVertexShaderConst));
    AllocateConstantShadow(m.pixelConstants, PixelConstantCountForVersion(m.caps.pixelShaderVersion));

    // The defaults of every state, read from a throw-away device on a hidden window.
    qLog_PrintfTagged(kCategory, "Getting default device states\n");
    platform::WindowSystem* windows = m.platform.windows;
    platform::Window* window = nullptr;
    if (windows != nullptr)
    {
        platform::WindowDesc desc;
        desc.title = "DirectX9Init";
        desc.width = 256;
        desc.height = 256;
        desc.visible = false;
        window = windows->CreateWindow(desc);
    }
    pr::PresentParameters params{};
    params.backBufferWidth = 256;
    params.backBufferHeight = 256;
    params.backBufferFormat = pr::Format::X8R8G8B8;
    params.backBufferCount = 1;
    params.swapEffect = pr::kSwapEffectCopy;
    params.deviceWindow = window;
    params.windowed = true;
    std::shared_ptr<pr::Device> probe;
    // Software vertex processing keeps the probe independent of the vertex hardware. If creation
    // fails, the hidden window must be destroyed here, as nothing else holds it.
    if (pr::Failed(m.driver->CreateDevice(m.adapter, m.deviceType, window,
                                          pr::kCreateSoftwareVertexProcessing, params, probe)))
    {
        if (window != nullptr) windows->DestroyWindow(window);
        qDebugBreak("qRender::Init: CreateDevice Failed\n");
        return;
    }
    uint32_t* renderDefaults = qrStateCache_RenderDefaults();
    uint32_t* samplerDefaults = qrStateCache_SamplerDefaults();
    uint32_t* stageDefaults = qrStateCache_StageDefaults();
    // The state number is also the index into the table, so the tables need one slot for each
    // number below the count.
    for (uint32_t s = 0; s < static_cast<uint32_t>(kqrRenderStateCount); ++s)
        probe->GetRenderState(s, renderDefaults[s]);
    // Only sampler 0, and below only stage 0, is asked, so each table holds a single set of
    // defaults and not one per sampler or stage.
    for (uint32_t t = 0; t < static_cast<uint32_t>(kqrSamplerStateCount); ++t)
        probe->GetSamplerState(0, t, samplerDefaults[t]);
    for (uint32_t t = 0; t < static_cast<uint32_t>(kqrStageStateCount); ++t)
        probe->GetTextureStageState(0, t, stageDefaults[t]);
    // The probe was created on the hidden window, so it is released before the window goes.
    probe.reset();
    if (window != nullptr) windows->DestroyWindow(window);

    if (!m.defaultTexture)
    {
        m.defaultTexture = qrTextureResourcePC::Create(4, 4, 1, qImageFormat::ARGB_8888);
        qImageLevelInfo level{};
        // 255 in every byte makes all four channels full, which is opaque white in any channel
        // order.
        if (m.defaultTexture && m.defaultTexture->GetLevel(0, level))
            std::memset(level.pixels, 255, level.size);
    }
    qLog_PrintfTagged(kCategory, "Init complete\n");
}

// Takes things down in reverse order of dependence: bindings and textures, then surfaces, then the
// device, and the driver last. Afterwards IsInitialised is false and Init can run again.
void Deinit()
{
    qrModuleState& m = qrModule();
    qLog_PrintfTagged(kCategory, "Render Deinit\n");
    SetDrawShader(nullptr);
    for (qrTextureRef& binding : m.stageBindings)
        ReleaseTextureRef(binding);
    ReleaseTextureRef(m.defaultTexture);
    FreeConstantShadow(m.vertexConstants);
    FreeConstantShadow(m.pixelConstants);
    // The loop has no other exit, so it relies on each call taking its entry off the list.
    while (!m.renderTextures.empty())
        SurfaceTextureDestroy(m.renderTextures.back());
    while (!m.surfaces.empty())
    {
        // The pointer is kept only to be compared after the destroy call; it must not be
        // dereferenced there.
        qrSurfaceInternal* last = m.surfaces.back();
        SurfaceDestroy(last);
        // A surface that will not go (not destroyable) leaves the list here, so the loop ends.
        if (!m.surfaces.empty() && m.surfaces.back() == last) m.surfaces.pop_back();
    }
    m.device.reset();
    m.implicitSurface = nullptr;
    m.currentSurface = nullptr;
    qLog_PrintfTagged(kCategory, "Releasing D3D\n");
    if (m.driver != nullptr)
    {
        // This does nothing when the platform supplied the driver. That one stays with its owner
        // and only the pointer to it is dropped.
        m.ownDriver.reset();
        m.driver = nullptr;
    }
}

} // namespace qRender
} // namespace Quarry_lib
