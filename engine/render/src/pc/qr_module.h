// The renderer's module state, one instance, shared by the renderer's source files.
#pragma once

#include "engine/render/q_render.h"
#include "engine/render/qr_mem_cache.h"
#include "engine/render/qr_transform_state.h"

#include <memory>
#include <vector>

namespace Quarry_lib
{

class qrDrawShader;

// A float4 register file written through a shadow with per-register dirty bytes.
struct qrConstantShadow
{
    float* registers = nullptr; // count x 4 floats, heap tag 16
    uint8_t* dirty = nullptr;
    int32_t count = 0;
    uint8_t anyDirty = 0;
    int32_t written = 0; // registers written since the last flush (a statistic)
};

// A render-to-texture surface. Nothing in the program makes one; the list exists for the device's life cycle.
struct qrRenderTexture
{
    qrTextureRef colour;
    qrTextureRef depth;
    qrSurfaceInternal* surface = nullptr;
    uint8_t depthAsTexture = 0;
    uint8_t pending = 0;
};

struct qrModuleState
{
    qrPlatform platform;
    qrFatalErrorHook fatalError = nullptr;

    // The driver while initialised (the renderer's own software driver, or the platform's).
    platform::render::Driver* driver = nullptr;
    std::unique_ptr<platform::render::Driver> ownDriver;
    uint32_t adapter = 0;
    uint32_t deviceType = platform::render::kDeviceTypeHal;
    platform::render::AdapterIdentifier identifier{};
    platform::render::DeviceCaps caps{};
    int32_t textureBindingCount = 0;
    bool keyboardGrabbed = false; // the system keys are taken (the hook of the original)

    platform::Window* focusWindow = nullptr;
    std::shared_ptr<platform::render::Device> device;
    qrSurfaceInternal* implicitSurface = nullptr;
    qrSurfaceInternal* currentSurface = nullptr;
    std::vector<qrSurfaceInternal*> surfaces;
    std::vector<qrRenderTexture*> renderTextures;

    qrConstantShadow vertexConstants;
    qrConstantShadow pixelConstants;
    qrTransformState transform;
    bool transformsDirty = true;
    std::vector<qmMatrix44> worldStack;

    // Geometry: the dynamic spools of the frame and the static caches.
    std::shared_ptr<platform::render::VertexBuffer> dynamicVertices;
    std::shared_ptr<platform::render::IndexBuffer> dynamicIndices;
    uint32_t vertexSpool = 0;
    uint32_t indexSpool = 0;
    bool discardVertices = true;
    bool discardIndices = true;
    std::vector<std::shared_ptr<platform::render::VertexBuffer>> vertexCacheBuffers;
    std::vector<std::shared_ptr<platform::render::IndexBuffer>> indexCacheBuffers;
    std::unique_ptr<qrMemCachePC> vertexCache;
    std::unique_ptr<qrMemCachePC> indexCache;

    qrDrawShader* currentDrawShader = nullptr;
    qrDrawShader* defaultDrawShader = nullptr;
    const void* vertexDeclaration = nullptr;
    const void* vertexShader = nullptr;
    const void* pixelShader = nullptr;
    const void* indexBuffer = nullptr;

    qrTextureRef stageBindings[8];
    qrTextureRef defaultTexture;

    bool scissorEnabled = false;
    float scissorX = 0.0f;
    float scissorY = 0.0f;
    float scissorW = 1.0f;
    float scissorH = 1.0f;
};

qrModuleState& qrModule();

// Pieces of the renderer that other files own; called by start-up, surfaces and frames.
namespace qRender
{
void SetDrawShader(qrDrawShader* shader);
void InitBufferCache();
void ReleaseBufferCache();
void DiscardDynamicBuffers();
void UpdateMemoryCaches();
void FlushQuadBatch();
// The default draw shader instance (built by the start-up order, or on first use).
qrDrawShader* DefaultDrawShaderInstance();
// Marks every register of both shadows dirty (a new or reset device has none of them).
void MarkAllConstantsDirty();
int32_t PixelConstantCountForVersion(uint32_t pixelShaderVersion);
void AllocateConstantShadow(qrConstantShadow& shadow, int32_t count);
void FreeConstantShadow(qrConstantShadow& shadow);
// More registers for a shadow, keeping the ones it has; the new ones are zero and dirty.
void GrowConstantShadow(qrConstantShadow& shadow, int32_t count);
// The device objects after a device is made or reset: default draw shader current, nothing set, transforms
// dirty, every constant dirty, stage bindings released.
void ResetDeviceObjects();

bool SurfaceInit(qrSurfaceInternal* surface);
void SurfaceGain(qrSurfaceInternal* surface);
void ReleaseSurfaceBuffers(qrSurfaceInternal* surface);
void FatalError(const char* caption, const char* text);
// Render-to-texture surfaces: their device objects made from the implicit device, released, and the record
// taken out of the list.
void SurfaceTextureInit(qrRenderTexture* texture);
void SurfaceTextureRelease(qrRenderTexture* texture);
void SurfaceTextureDestroy(qrRenderTexture* texture);
} // namespace qRender

} // namespace Quarry_lib
