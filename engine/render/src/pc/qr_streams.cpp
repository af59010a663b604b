// Vertex declarations, vertex and index streams: the frame's dynamic spools and the static geometry caches.
#include "engine/render/qr_streams.h"

#include "engine/core/q_assert.h"
#include "engine/core/q_log.h"
#include "engine/render/q_debug_break.h"
#include "engine/render/qr_static_init.h"
#include "engine/render/src/pc/qr_module.h"

#include <cstring>

namespace Quarry_lib
{
namespace
{

namespace pr = platform::render;
const char* kCategory = "DX9";
constexpr uint32_t kLockNoSysLock = 0x800;

// The position in the table is the code, so 4 gives kDeclColour. Code 6 has no device type and is
// marked -1, which is why the table is signed; for it and for codes outside 0 to 8, type stays
// untouched.
bool MapType(int32_t code, uint8_t& type)
{
    static const int8_t kTypes[] = {pr::kDeclFloat1,
                                    pr::kDeclFloat2,
                                    pr::kDeclFloat3,
                                    pr::kDeclFloat4,
                                    pr::kDeclColour,
                                    pr::kDeclUByte4,
                                    -1,
                                    pr::kDeclShort2,
                                    pr::kDeclShort4};
    if (code < 0 || code >= static_cast<int32_t>(sizeof kTypes) || kTypes[code] < 0) return false;
    type = static_cast<uint8_t>(kTypes[code]);
    return true;
}

// Codes 0 to 11 are positions in the table, so 5 gives kUsageTexCoord. The elements are one byte
// wide, so sizeof is also their count.
bool MapUsage(int32_t code, uint8_t& usage)
{
    static const uint8_t kUsages[] = {pr::kUsagePosition, pr::kUsageBlendWeight, pr::kUsageBlendIndices,
                                      pr::kUsageNormal,   pr::kUsagePointSize,   pr::kUsageTexCoord,
                                      pr::kUsageTangent,  pr::kUsageBinormal,    pr::kUsageColour,
                                      pr::kUsageFog,      pr::kUsageDepth,       pr::kUsagePositionT};
    if (code < 0 || code >= static_cast<int32_t>(sizeof kUsages)) return false;
    usage = kUsages[code];
    return true;
}

// Puts the data into a static cache; true when it is resident (copied now, or already there).
template <class Buffer>
bool CacheData(qrMemCachePC* cache, std::vector<std::shared_ptr<Buffer>>& buffers, uint32_t bufferSize,
               qrMemCacheItem* item, int32_t stride, uint32_t size, const void* data, const char* assertion)
{
    if (cache == nullptr) return false;
    // The stride becomes the alignment, so that a place in the cache can be counted in whole
    // elements; SetIndexStream divides the offset by the stride and relies on it.
    const uint32_t alignment = static_cast<uint32_t>(stride > 0 ? stride : 1);
    // When size or stride changes, the old place no longer fits. It is given back while the item
    // still has its old numbers, or the item is just marked as not loaded if no cache holds it.
    if (item->size != size || item->alignment != alignment)
    {
        if (item->cache != nullptr)
            item->cache->Free(item);
        else
            item->loaded = 0;
        item->size = size;
        item->alignment = alignment;
    }
    // A resident item returns without a look at data. A caller that changes the contents but keeps
    // size and stride goes on drawing the old copy until the item is freed.
    if (cache->IsLoaded(item))
    {
        // Cached data is taken to be unchanged.
        if (!cache->Cache(item)) qAssertFailed(__func__, __FILE__, __LINE__, assertion);
        return true;
    }
    // The offset can be larger than one buffer, so the remainder gives the position inside the
    // buffer picked by bufferIndex: with buffers of 1000 bytes, offset 2300 locks at 300.
    if (!cache->Cache(item) || item->bufferIndex >= buffers.size()) return false;
    void* target = nullptr;
    if (pr::Failed(
            buffers[item->bufferIndex]->Lock(item->offset % bufferSize, size, &target, kLockNoSysLock)))
        return false;
    std::memcpy(target, data, size);
    buffers[item->bufferIndex]->Unlock();
    return true;
}

// Copies into a dynamic spool; answers the offset, or false when the lock failed.
template <class Buffer>
bool Spool(Buffer& buffer, uint32_t& position, bool& discard, int32_t stride, uint32_t size, const void* data,
           uint32_t& offset)
{
    // Rounds the position up to whole strides: position 100 with stride 32 gives (100 + 31) / 32 *
    // 32 = 128.
    uint32_t at = position;
    if (at != 0 && stride > 0)
        at = (at + static_cast<uint32_t>(stride) - 1) / static_cast<uint32_t>(stride) *
             static_cast<uint32_t>(stride);
    // No-overwrite promises the driver that bytes which earlier draws may still read are left
    // alone, so it need not wait. This holds because the rounded position is never below the old
    // one.
    uint32_t flags = pr::kLockNoOverwrite | kLockNoSysLock;
    // If the data does not fit behind the position, or a discard was asked for, writing starts
    // again at 0 and the driver can hand out fresh memory while earlier draws keep the old. The
    // sum is 64 bits wide so that it cannot wrap. Data larger than the whole buffer is not caught
    // here; both callers reject it first.
    if (discard || static_cast<uint64_t>(at) + size > kqrDynamicBufferSize)
    {
        discard = false;
        at = 0;
        flags = pr::kLockDiscard | kLockNoSysLock;
    }
    void* target = nullptr;
    if (pr::Failed(buffer.Lock(at, size, &target, flags))) return false;
    std::memcpy(target, data, size);
    buffer.Unlock();
    offset = at;
    position = at + size;
    return true;
}

} // namespace

namespace qRenderPC_Private
{

// The stream's data put into the vertex or the index memory cache; true when it is resident.
bool CacheVertices(qrMemCacheItem* item, int32_t stride, uint32_t size, const void* data)
{
    qrModuleState& m = qrModule();
    return CacheData(m.vertexCache.get(), m.vertexCacheBuffers, kqrVertexCacheBufferSize, item, stride, size, data,
                     "m_vertexCache->Cache( vertCacheId )");
}

bool CacheIndices(qrMemCacheItem* item, int32_t stride, uint32_t size, const void* data)
{
    qrModuleState& m = qrModule();
    return CacheData(m.indexCache.get(), m.indexCacheBuffers, kqrIndexCacheBufferSize, item, stride, size, data,
                     "m_indexCache->Cache( indexCacheId )");
}

} // namespace qRenderPC_Private

void qRender_BuildStreamCaches()
{
    // Without a cache object CacheData answers false, so streams that carry an item cannot be set
    // until InitBufferCache has run.
    qrModuleState& m = qrModule();
    m.vertexCache.reset();
    m.indexCache.reset();
    m.vertexSpool = m.indexSpool = 0;
    m.discardVertices = m.discardIndices = true;
}

// ---- declarations ----

qrVertexDesc::qrVertexDesc()
{
    // The list ends with this marker at all times; CreateVertexDeclaration gets only a pointer and
    // finds the length by it.
    m_elements.push_back(pr::kVertexElementEnd);
}

qrVertexDesc::~qrVertexDesc()
{
    // A destroyed declaration must not be taken for the current one by a later one at the same address.
    if (qrModule().vertexDeclaration == this) qrModule().vertexDeclaration = nullptr;
}

// Takes the end marker off, adds the element and puts the marker back, then sets the flag on which
// qRender_SetVertexDesc builds a new device object. An unknown type or usage code is reported and
// then used as it is, cut to 8 bits.
void qrVertexDesc::Reg(int32_t stream, int32_t offset, int32_t type, int32_t usage, int32_t usageIndex)
{
    uint8_t deviceType = 0;
    if (!MapType(type, deviceType))
    {
        qASSERT(!"Unknown Type");
        deviceType = static_cast<uint8_t>(type);
    }
    uint8_t deviceUsage = 0;
    if (!MapUsage(usage, deviceUsage))
    {
        qASSERT(!"Unknown Usage");
        deviceUsage = static_cast<uint8_t>(usage);
    }
    m_elements.pop_back();
    m_elements.push_back({static_cast<uint16_t>(stream), static_cast<uint16_t>(offset), deviceType, 0,
                          deviceUsage, static_cast<uint8_t>(usageIndex)});
    m_elements.push_back(pr::kVertexElementEnd);
    m_dirty = 1;
}

void qrVertexDesc::Clear()
{
    m_elements.clear();
    m_elements.shrink_to_fit();
    // Reg begins with pop_back, which must not meet an empty vector.
    m_elements.push_back(pr::kVertexElementEnd);
}

void qRender_SetVertexDesc(qrVertexDesc* desc)
{
    qrModuleState& m = qrModule();
    pr::Device* device = m.device.get();
    if (desc == nullptr || device == nullptr) return;
    // Skips a repeated set. The device is compared as well as the address, because a declaration
    // made by an earlier device has to be built again.
    if (desc == m.vertexDeclaration && desc->m_device == device) return;
    m.vertexDeclaration = desc;
    if (desc->m_dirty != 0 || desc->m_device != device)
    {
        desc->m_declaration.reset();
        desc->m_dirty = 0;
        desc->m_device = device;
        if (pr::Failed(device->CreateVertexDeclaration(desc->m_elements.data(), desc->m_declaration)))
        {
            qLog_PrintfTagged(kCategory, "SetVertexDesc: CreateVertexDeclaration failed\n");
            return;
        }
    }
    if (pr::Failed(device->SetVertexDeclaration(desc->m_declaration)))
        qLog_PrintfTagged(kCategory, "SetVertexDesc: SetVertexDeclaration failed\n");
}

namespace qRender
{

void SetVertexDesc(qrVertexDesc* desc)
{
    qRender_SetVertexDesc(desc);
}

// ---- streams ----

void SetVertexStream(const qrVertexStream& s)
{
    // Data with an item goes to the static cache and is copied once; data without one is spooled
    // into the dynamic buffer on each call. If the data is empty or cannot be placed, the stream
    // bound before stays.
    qrModuleState& m = qrModule();
    if (s.size == 0 || !m.device) return;
    std::shared_ptr<pr::VertexBuffer> buffer;
    uint32_t offset = 0;
    if (s.item != nullptr)
    {
        if (!qRenderPC_Private::CacheVertices(s.item, s.stride, s.size, s.data))
        {
            if (m.vertexCache) m.vertexCache->Update();
            if (!qRenderPC_Private::CacheVertices(s.item, s.stride, s.size, s.data))
            {
                qLog_PrintfTagged(
                    kCategory,
                    "SetVertexStream: Cache failed (data could be too big), stream %d - %d bytes, %d "
                    "stride\n",
                    s.stream, static_cast<int>(s.size), s.stride);
                return;
            }
        }
        buffer = m.vertexCacheBuffers[s.item->bufferIndex];
        offset = s.item->offset % kqrVertexCacheBufferSize;
    }
    else
    {
        // Spool would only start over at 0 for such data, so the size is tested before it.
        if (s.size > kqrDynamicBufferSize)
        {
            qLog_PrintfTagged(kCategory, "SetVertexStream: Data too big for dynamic buffer\n");
            return;
        }
        if (!m.dynamicVertices ||
            !Spool(*m.dynamicVertices, m.vertexSpool, m.discardVertices, s.stride, s.size, s.data, offset))
        {
            qLog_PrintfTagged(kCategory, "SetVertexStream: Data spool failed\n");
            return;
        }
        buffer = m.dynamicVertices;
    }
    // Whole vertices only: 1000 bytes at stride 32 count as 31. With several streams, the last one
    // set decides the count.
    m.transform.vertexCount = s.stride > 0 ? s.size / static_cast<uint32_t>(s.stride) : 0;
    // The byte offset given to SetStreamSource already points at the first vertex, so indices
    // count from 0.
    m.transform.baseVertex = 0;
    if (pr::Failed(m.device->SetStreamSource(static_cast<uint32_t>(s.stream), buffer, offset,
                                             static_cast<uint32_t>(s.stride))))
        qLog_PrintfTagged(kCategory, "SetVertexStream: SetStreamSource failed\n");
}

void SetIndexStream(const qrIndexStream& s)
{
    // Differs from SetVertexStream in that SetIndices takes no offset: the place of the data is
    // handed on as startIndex, counted in indices. At stride 2, byte offset 300 becomes startIndex
    // 150.
    qrModuleState& m = qrModule();
    if (s.stride != 2) qAssertFailed(__func__, __FILE__, __LINE__, "stride == 2");
    // A stride of 0 or less cannot place anything; the draw that follows keeps the indices set before.
    if (s.size == 0 || !m.device || s.stride <= 0) return;
    std::shared_ptr<pr::IndexBuffer> buffer;
    if (s.item != nullptr)
    {
        if (!qRenderPC_Private::CacheIndices(s.item, s.stride, s.size, s.data))
        {
            if (m.indexCache) m.indexCache->Update();
            if (!qRenderPC_Private::CacheIndices(s.item, s.stride, s.size, s.data))
            {
                qLog_PrintfTagged(
                    kCategory, "SetIndexStream: Cache failed (data could be too big), %d bytes, %d stride\n",
                    static_cast<int>(s.size), s.stride);
                return;
            }
        }
        buffer = m.indexCacheBuffers[s.item->bufferIndex];
        m.transform.startIndex = (s.item->offset % kqrIndexCacheBufferSize) / static_cast<uint32_t>(s.stride);
    }
    else
    {
        if (s.size > kqrDynamicBufferSize)
        {
            qLog_PrintfTagged(kCategory, "SetIndexStream: Data too big for dynamic buffer\n");
            return;
        }
        uint32_t offset = 0;
        if (!m.dynamicIndices ||
            !Spool(*m.dynamicIndices, m.indexSpool, m.discardIndices, s.stride, s.size, s.data, offset))
        {
            qLog_PrintfTagged(kCategory, "SetIndexStream: Data spool failed\n");
            return;
        }
        buffer = m.dynamicIndices;
        m.transform.startIndex = offset / static_cast<uint32_t>(s.stride);
    }
    // Streams in one buffer differ only in startIndex, so binding again is needed only when the
    // buffer changes. indexBuffer is a bare pointer and keeps nothing alive.
    if (buffer.get() != m.indexBuffer)
    {
        m.indexBuffer = buffer.get();
        if (pr::Failed(m.device->SetIndices(buffer)))
            qLog_PrintfTagged(kCategory, "SetIndexStream: SetIndices failed\n");
    }
}

// ---- buffers ----

void InitBufferCache()
{
    qrModuleState& m = qrModule();
    if (!m.device) return;
    ReleaseBufferCache();
    for (uint32_t i = 0; i < kqrCacheBufferCount; ++i)
    {
        std::shared_ptr<pr::VertexBuffer> buffer;
        // The first failure ends the loop and the buffers made so far are kept. The cache object
        // is therefore set up after the loop, with the real count.
        if (pr::Failed(m.device->CreateVertexBuffer(kqrVertexCacheBufferSize, pr::kUsageWriteOnly, 0,
                                                    pr::Pool::Default, buffer)))
            break;
        m.vertexCacheBuffers.push_back(buffer);
    }
    m.vertexCache = std::make_unique<qrMemCachePC>();
    m.vertexCache->Init(0, kqrVertexCacheBufferSize, static_cast<uint32_t>(m.vertexCacheBuffers.size()),
                        "VCache");
    // The factor is 1 / 1024000, so four buffers of 1048576 bytes are printed as 4.1mb.
    qLog_PrintfTagged(
        kCategory, "Vertex cache   : %.1fmb, %d buffers @ %dk (requested %d)\n",
        static_cast<double>(kqrVertexCacheBufferSize) * m.vertexCacheBuffers.size() * 9.765625e-7,
        static_cast<int>(m.vertexCacheBuffers.size()), static_cast<int>(kqrVertexCacheBufferSize >> 10),
        static_cast<int>(kqrCacheBufferCount));
    for (uint32_t i = 0; i < kqrCacheBufferCount; ++i)
    {
        std::shared_ptr<pr::IndexBuffer> buffer;
        if (pr::Failed(m.device->CreateIndexBuffer(kqrIndexCacheBufferSize, pr::kUsageWriteOnly,
                                                   pr::Format::Index16, pr::Pool::Default, buffer)))
            break;
        m.indexCacheBuffers.push_back(buffer);
    }
    m.indexCache = std::make_unique<qrMemCachePC>();
    m.indexCache->Init(0, kqrIndexCacheBufferSize, static_cast<uint32_t>(m.indexCacheBuffers.size()),
                       "ICache");
    qLog_PrintfTagged(kCategory, "Index cache    : %.1fmb, %d buffers @ %dk (requested %d)\n",
                      static_cast<double>(kqrIndexCacheBufferSize) * m.indexCacheBuffers.size() * 9.765625e-7,
                      static_cast<int>(m.indexCacheBuffers.size()),
                      static_cast<int>(kqrIndexCacheBufferSize >> 10), static_cast<int>(kqrCacheBufferCount));
    // The dynamic flag is what allows the discard and no-overwrite locks in Spool. If creation
    // fails, the pointer stays null and the stream setters turn dynamic data away.
    if (pr::Failed(m.device->CreateVertexBuffer(kqrDynamicBufferSize, pr::kUsageDynamic | pr::kUsageWriteOnly,
                                                0, pr::Pool::Default, m.dynamicVertices)))
        qDebugBreak("qRender::InitBufferCache: CreateVertexBuffer for dynamic buffer failed\n");
    if (pr::Failed(m.device->CreateIndexBuffer(kqrDynamicBufferSize, pr::kUsageDynamic | pr::kUsageWriteOnly,
                                               pr::Format::Index16, pr::Pool::Default, m.dynamicIndices)))
        qDebugBreak("qRender::InitBufferCache: CreateIndexBuffer for dynamic buffer failed\n");
    if (!m.dynamicVertices || !m.dynamicIndices)
        qLog_PrintfTagged(kCategory, "Failed to create dynamic buffers\n");
    m.vertexSpool = m.indexSpool = 0;
    m.discardVertices = m.discardIndices = true;
}

// Drops the default-pool buffers, which Direct3D 9 demands before a device reset. FreeAll runs
// while the cache objects still exist, since items point back to their cache.
void ReleaseBufferCache()
{
    qrModuleState& m = qrModule();
    m.dynamicIndices.reset();
    m.dynamicVertices.reset();
    while (!m.indexCacheBuffers.empty())
        m.indexCacheBuffers.pop_back();
    while (!m.vertexCacheBuffers.empty())
        m.vertexCacheBuffers.pop_back();
    if (m.vertexCache) m.vertexCache->FreeAll();
    m.vertexCache.reset();
    if (m.indexCache) m.indexCache->FreeAll();
    m.indexCache.reset();
    // A later buffer can get the same address; with the old pointer kept, SetIndexStream would
    // take it for the bound one and skip SetIndices.
    m.indexBuffer = nullptr;
}

// Takes effect at the next dynamic write. Each spool has its own flag because Spool clears it on
// the first write to that buffer.
void DiscardDynamicBuffers()
{
    qrModule().discardVertices = true;
    qrModule().discardIndices = true;
}

void UpdateMemoryCaches()
{
    qrModuleState& m = qrModule();
    if (m.indexCache) m.indexCache->Update();
    if (m.vertexCache) m.vertexCache->Update();
}

} // namespace qRender
} // namespace Quarry_lib
