// Geometry as the renderer takes it: a vertex declaration, vertex streams and an index stream, each plain
// memory with a stride and a size. Data without a cache item is copied into the frame's dynamic spools; data
// with one is kept in the static caches until evicted.
#pragma once

#include "platform/render/device.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarry_lib
{

struct qrMemCacheItem;

// Engine element type codes (0 FLOAT1, 1 FLOAT2, 2 FLOAT3, 3 FLOAT4, 4 colour, 5 UBYTE4, 7 SHORT2, 8 SHORT4)
// and usage codes (0 position, 1 blend weight, 2 blend indices, 3 normal, 4 point size, 5 texture coordinate,
// 6 tangent, 7 binormal, 8 colour, 9 fog, 10 depth, 11 transformed position).
class qrVertexDesc
{
public:
    qrVertexDesc();
    ~qrVertexDesc();
    qrVertexDesc(const qrVertexDesc&) = delete;
    qrVertexDesc& operator=(const qrVertexDesc&) = delete;

    void Reg(int32_t stream, int32_t offset, int32_t type, int32_t usage, int32_t usageIndex);
    // Back to the end element alone; leaves the dirty flag as it is (the Reg calls that follow set it).
    void Clear();

    const std::vector<platform::render::VertexElement>& Elements() const { return m_elements; }
    bool IsDirty() const { return m_dirty != 0; }

private:
    friend void qRender_SetVertexDesc(qrVertexDesc* desc);
    std::vector<platform::render::VertexElement> m_elements; // always ends with the end element
    uint8_t m_dirty = 1;
    std::shared_ptr<platform::render::VertexDeclaration> m_declaration;
    platform::render::Device* m_device = nullptr;
};

struct qrVertexStream
{
    int32_t stream = 0;
    const void* data = nullptr;
    int32_t stride = 0;
    uint32_t size = 0;
    qrMemCacheItem* item = nullptr; // null for data that changes every frame
};

struct qrIndexStream
{
    const void* data = nullptr;
    int32_t stride = 2; // 16-bit indices
    uint32_t size = 0;
    qrMemCacheItem* item = nullptr;
};

inline constexpr uint32_t kqrDynamicBufferSize = 1048576;
inline constexpr uint32_t kqrVertexCacheBufferSize = 8388608;
inline constexpr uint32_t kqrIndexCacheBufferSize = 4194304;
inline constexpr uint32_t kqrCacheBufferCount = 2;

namespace qRender
{
void SetVertexDesc(qrVertexDesc* desc);
void SetVertexStream(const qrVertexStream& stream);
void SetIndexStream(const qrIndexStream& stream);
} // namespace qRender

} // namespace Quarry_lib
