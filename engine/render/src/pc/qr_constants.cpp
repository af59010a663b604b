#include "engine/core/q_memory.h"
#include "engine/render/src/pc/qr_module.h"

#include <cstring>

namespace Quarry_lib::qRender
{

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

void FreeConstantShadow(qrConstantShadow& shadow)
{
    qPlatform_MemFree(shadow.registers);
    qPlatform_MemFree(shadow.dirty);
    shadow = {};
}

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
