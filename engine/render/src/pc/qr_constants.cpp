/*
 * Keeps CPU copies of the vertex and pixel shader constants and uploads them to the device in
 * runs. The setters write into a shadow that has four floats and one dirty byte per register;
 * FlushShaderConstants later sends the dirty runs and clears their marks. Writing values that a
 * shadow already holds marks nothing, which saves device calls. A shadow has to be allocated
 * before writes take effect, since a count of zero rejects them.
 */
#include "engine/core/q_memory.h"
#include "engine/render/qr_draw_shader.h"
#include "engine/render/src/pc/qr_module.h"

#include <algorithm>
#include <cstring>

namespace Quarry_lib::qRender
{

// The major version sits in bits 8 to 15, so 0x0101 gives 8 registers and 0x0300 gives 224. Other
// major versions give 0, for which AllocateConstantShadow leaves the shadow empty.
int32_t PixelConstantCountForVersion(uint32_t pixelShaderVersion)
{
    switch ((pixelShaderVersion >> 8) & 0xFF)
    {
    case 1:
        return 8;
    case 2:
        return 32;
    case 3:
        return 224;
    default:
        return 0;
    }
}

// Whatever the shadow held is freed first, so its pointers must be null or valid on entry. New
// registers start zeroed and dirty, so the first flush sends them all.
void AllocateConstantShadow(qrConstantShadow& shadow, int32_t count)
{
    FreeConstantShadow(shadow);
    if (count <= 0) return;
    shadow.registers = static_cast<float*>(qPlatform_MemAlloc(kqRenderAllocTag, sizeof(float) * 4 * count));
    shadow.dirty = static_cast<uint8_t*>(qPlatform_MemAlloc(kqRenderAllocTag, static_cast<size_t>(count)));
    if (shadow.registers == nullptr || shadow.dirty == nullptr)
    {
        FreeConstantShadow(shadow);
        return;
    }
    std::memset(shadow.registers, 0, sizeof(float) * 4 * count);
    std::memset(shadow.dirty, 1, static_cast<size_t>(count));
    shadow.count = count;
    shadow.anyDirty = 1;
    shadow.written = 0;
}

// Old values and dirty marks are kept. Each new pointer is stored as soon as its reallocation
// succeeds, because the old one is then invalid, while count changes last, so a failure in between
// leaves the shadow usable at its old size.
void GrowConstantShadow(qrConstantShadow& shadow, int32_t count)
{
    if (count <= shadow.count) return;
    auto* registers = static_cast<float*>(
        qPlatform_MemRealloc(kqRenderAllocTag, shadow.registers, sizeof(float) * 4 * count));
    if (registers == nullptr) return;
    shadow.registers = registers;
    auto* dirty = static_cast<uint8_t*>(qPlatform_MemRealloc(kqRenderAllocTag, shadow.dirty, count));
    if (dirty == nullptr) return;
    shadow.dirty = dirty;
    const int32_t old = shadow.count;
    std::memset(shadow.registers + 4 * old, 0, sizeof(float) * 4 * (count - old));
    std::memset(shadow.dirty + old, 1, static_cast<size_t>(count - old));
    shadow.count = count;
    shadow.anyDirty = 1;
}

void FreeConstantShadow(qrConstantShadow& shadow)
{
    qPlatform_MemFree(shadow.registers);
    qPlatform_MemFree(shadow.dirty);
    shadow = {};
}

// The stored values stay as they are; the next flush just sends them all again, for when the
// device no longer holds them.
void MarkAllConstantsDirty()
{
    for (qrConstantShadow* shadow : {&qrModule().vertexConstants, &qrModule().pixelConstants})
    {
        if (shadow->count == 0) continue;
        std::memset(shadow->dirty, 1, static_cast<size_t>(shadow->count));
        shadow->anyDirty = 1;
    }
}

} // namespace Quarry_lib::qRender

namespace Quarry_lib
{
namespace
{

void WriteConstants(qrConstantShadow& shadow, int32_t first, const float* data, int32_t count)
{
    // A negative first register would write before the shadow.
    if (first < 0 || first >= shadow.count || data == nullptr || count <= 0) return;
    shadow.written += count;
    // The sum is made in 64 bits so a large count cannot overflow, then cut to the shadow: first
    // 220 and count 8 in 224 registers write 220 to 223.
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{first} + count, shadow.count));
    bool changed = false;
    for (int32_t r = first; r < end; ++r)
    {
        float* reg = shadow.registers + 4 * r;
        const float* in = data + 4 * (r - first);
        for (int c = 0; c < 4; ++c)
            if (!(in[c] == reg[c])) // a NaN always counts as a change
            {
                reg[c] = in[c];
                changed = true;
            }
        if (changed)
        {
            shadow.dirty[r] = 1;
            shadow.anyDirty = 1;
        }
    }
}

template <class Send> void FlushShadow(qrConstantShadow& shadow, Send send)
{
    for (int32_t r = 0; r < shadow.count;)
    {
        if (shadow.dirty[r] == 0)
        {
            ++r;
            continue;
        }
        // Neighbouring dirty registers go out in one call: marks 0, 1, 1, 0, 1 send two registers
        // from 1, then one from 4.
        const int32_t first = r;
        while (r < shadow.count && shadow.dirty[r] != 0)
            shadow.dirty[r++] = 0;
        send(first, shadow.registers + 4 * first, r - first);
    }
    shadow.anyDirty = 0;
    shadow.written = 0;
}

} // namespace

namespace qRender
{

void SetVertexShaderConstants(int32_t first, const float* data, int32_t count)
{
    WriteConstants(qrModule().vertexConstants, first, data, count);
}

void SetPixelShaderConstants(int32_t first, const float* data, int32_t count)
{
    WriteConstants(qrModule().pixelConstants, first, data, count);
}

int32_t GetPixelShaderConstantCount()
{
    return qrModule().pixelConstants.count;
}

void FlushShaderConstants()
{
    qrModuleState& m = qrModule();
    platform::render::Device* device = m.device.get();
    // Without a device no mark is cleared, so the changes wait for a later flush. Pixel constants
    // wait in the same way while the pixel shader version is below 0x100.
    if (device == nullptr) return;
    if (m.vertexConstants.anyDirty != 0)
        FlushShadow(m.vertexConstants,
                    [&](int32_t first, const float* data, int32_t count) {
                        device->SetVertexShaderConstantF(static_cast<uint32_t>(first), data,
                                                         static_cast<uint32_t>(count));
                    });
    if (m.pixelConstants.anyDirty != 0 && GetPixelShaderVersion() >= 0x100)
        FlushShadow(m.pixelConstants,
                    [&](int32_t first, const float* data, int32_t count) {
                        device->SetPixelShaderConstantF(static_cast<uint32_t>(first), data,
                                                        static_cast<uint32_t>(count));
                    });
}

} // namespace qRender
} // namespace Quarry_lib
