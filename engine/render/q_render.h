// qRender: the engine's renderer, a module of free functions over one set of module state. It draws through a
// graphics device (platform/render) into surfaces: windows of the window layer (platform/sdl) or headless
// ones. The program picks the window system and, for tests, the device driver before qRender::Init.
#pragma once

#include "engine/render/qr_texture_resource.h"
#include "platform/render/device.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform
{
class WindowSystem;
struct WindowEvent;
} // namespace platform

namespace Quarry_lib
{

class qImage;

enum : uint32_t
{
    kqrSurfaceWindowed = 1u << 16,
    kqrSurfacePresentImmediate = 1u << 18,
    kqrSurfaceHardwareCursor = 1u << 19, // fullscreen: the window's cursor becomes the device's cursor
    kqrSurfaceAltEnter = 1u << 20,       // Alt+Enter toggles windowed and fullscreen
};

// The caller's description of a surface. In windowed mode the window's client size wins over width and
// height.
struct qrSurfaceDesc
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t colourBits = 0;
    int32_t alphaBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    uint32_t flags = 0;
    platform::Window* window = nullptr; // null: the renderer makes a window
    const char* title = nullptr;        // of a window the renderer makes (null: "DirectX 9")
};

// A surface record; callers hold it as a handle and read its descriptor (width and height).
struct qrSurfaceInternal
{
    qrSurfaceDesc desc;
    uint32_t behaviourFlags = 0;
    platform::render::PresentParameters present{};
    platform::render::Viewport viewport{};
    std::shared_ptr<platform::render::SwapChain> swapChain;
    std::shared_ptr<platform::render::Surface> backBuffer;
    std::shared_ptr<platform::render::Surface> depthStencil;
    // A system-memory copy of the back buffer's size, for reading the screen back; made with the back buffer.
    std::shared_ptr<platform::render::Surface> readBack;
    uint8_t active = 0;
    uint8_t destroyable = 1;
    uint8_t sizing = 0;
    uint8_t minimised = 0;
    uint8_t maximised = 0;
    uint8_t focusLost = 0;
    uint8_t applicationActive = 1;
    uint8_t ownsWindow = 0; // the renderer made the device window
};

// A cursor picture as the system keeps one: an AND mask and a colour picture (both 32-bit rows, top to
// bottom); a monochrome cursor has no colour picture and a mask twice as high (the AND half over the XOR
// half).
struct qrCursorImage
{
    int32_t width = 0;
    int32_t height = 0; // of the mask
    int32_t hotX = 0;
    int32_t hotY = 0;
    const uint32_t* mask = nullptr;
    const uint32_t* colour = nullptr;
};

// The machine edge the renderer uses; set before qRender::Init.
struct qrPlatform
{
    platform::WindowSystem* windows =
        nullptr; // null: surfaces need no window of their own (frames go nowhere)
    platform::render::Driver* driver = nullptr; // null: the software device, presenting through the windows
};

// What ends the program when the device cannot be brought back; the default shows a message box through the
// window system, flushes the output and exits with code 1. Tests install one that returns.
using qrFatalErrorHook = void (*)(const char* caption, const char* text);

namespace qRender
{

void SetPlatform(const qrPlatform& platform);
void SetFatalErrorHook(qrFatalErrorHook hook); // null restores the default
void DefaultFatalError(const char* caption, const char* text);

void Init();
void Deinit();
bool IsInitialised();
// Low 16 bits of the pixel shader version (major in bits 8-15); below 0x100 the draw shaders use the
// fixed-function stages.
uint32_t GetPixelShaderVersion();
platform::Window* GetFocusWindow();
platform::render::Device* GetDevice();
const platform::render::DeviceCaps& GetDeviceCaps();
// The default texture: 4x4 opaque white.
qrTextureResourcePC* GetDefaultTexture();
// Binds the texture to a stage for the following draws (null: the default texture), building its device
// texture on first use. Stages outside the binding count are ignored.
void SetTexture(int32_t stage, qrTextureResourcePC* texture);
// Builds the texture's device texture now (uploading its levels) instead of at its first drawing; nothing
// without a device.
void MakeDeviceTexture(qrTextureResourcePC& texture);
inline void SetTexture(int32_t stage, const qrTextureRef& texture)
{
    SetTexture(stage, texture.get());
}
// The device format of an engine pixel format (Unknown for the formats the device has no texture for).
platform::render::Format TextureFormatFor(qImageFormat format);

qrSurfaceInternal* SurfaceCreate(const qrSurfaceDesc& desc);
bool SurfaceChange(qrSurfaceInternal* surface, const qrSurfaceDesc& desc);
void SurfaceDestroy(qrSurfaceInternal* surface);
bool SurfaceSelect(qrSurfaceInternal* surface);
qrSurfaceInternal* SurfaceGetCurrent();
qrSurfaceInternal* SurfaceGetImplicit();

void BufferClear(uint32_t colour);
void BufferSwap();
void SetScissor(bool enable, float x, float y, float w, float h);
bool GetScissorEnable();
void GetScissor(float& x, float& y, float& w, float& h);
void ApplyScissor();
// A copy of the current surface's back buffer as a one-level ARGB_8888 image; null on failure.
std::unique_ptr<qImage> SurfaceCreateImage();
// The current surface's back buffer as it stands once the frame's drawing so far is done: `use` gets its rows
// of 32-bit pixels, `pitch` pixels apart (an X8R8G8B8 buffer's top byte is not alpha). It is read through the
// surface's own copy, so a read makes no buffer of the screen's size. False (and no call) on failure.
bool SurfaceReadPixels(
    const std::function<void(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch)>& use);
bool IsReady();
bool SurfaceReset();

// The procedure of the windows the renderer makes: keeps the surface's activity flags in step with the
// window's state. True when the event was handled.
bool WindowProc(platform::Window* window, const platform::WindowEvent& event);
// false: the window takes the system's keys (keyboard grab) while a fullscreen surface is active.
void AllowSystemKeys(bool allow);
// Gives the device's hardware cursor the picture of a system cursor: a pixel whose AND-mask value is non-zero
// is transparent, any other takes the colour with alpha 255.
platform::render::Result CursorToSurface(const qrCursorImage& cursor, platform::render::Device* device);
// The renderer windows' cursor: the arrow.
const qrCursorImage& GetWindowCursor();

} // namespace qRender

} // namespace Quarry_lib
