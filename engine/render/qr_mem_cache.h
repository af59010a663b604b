// Space inside a few large device buffers for geometry that is sent again and again. The cache only keeps
// the books: each piece of geometry is a caller-owned item that the cache places at an aligned byte range,
// locks for the frame it is used in, ages frame by frame, and evicts (the cheapest run of neighbours) when
// space runs out. The caller copies the data into the range it is given.
#pragma once

#include <cstdint>
#include <memory>

namespace Quarry_lib
{

class qrMemCachePC;

// Added to an item's usage while it is locked for the current frame; no run holding a locked item is evicted.
inline constexpr uint32_t kqrMemCacheLock = 1u << 28;

struct qrMemCacheItem
{
    qrMemCacheItem() = default;
    qrMemCacheItem(const qrMemCacheItem&) = delete;
    qrMemCacheItem& operator=(const qrMemCacheItem&) = delete;
    // An item that goes while resident leaves its cache first, so the ring never points at freed memory.
    ~qrMemCacheItem();

    uint32_t size = 0;      // bytes wanted; 0 for the per-buffer sentinels
    uint32_t alignment = 0; // the data's stride; 1 for sentinels
    uint8_t loaded = 0;
    uint32_t offset = 0; // buffer index x buffer size + offset within the buffer (plus the cache's base)
    uint32_t bufferIndex = 0;
    qrMemCachePC* cache = nullptr;
    uint32_t usage = 0; // eviction cost
    uint32_t stamp = 0; // frame count when last used
    qrMemCacheItem* next = nullptr;
    qrMemCacheItem* prev = nullptr;
};

class qrMemCachePC
{
public:
    qrMemCachePC() = default;
    qrMemCachePC(const qrMemCachePC&) = delete;
    qrMemCachePC& operator=(const qrMemCachePC&) = delete;
    ~qrMemCachePC();

    void Init(uint32_t base, uint32_t bufferSize, uint32_t bufferCount, const char* name);
    bool IsLoaded(const qrMemCacheItem* item) const;
    // Makes the item resident (or keeps it so) and locks it for this frame.
    bool Cache(qrMemCacheItem* item);
    void Free(qrMemCacheItem* item);
    void FreeAll();
    // The per-frame ageing: unlocks this frame's items, halves or quarters the others' costs.
    void Update();
    uint32_t AlignOffset(uint32_t bufferIndex, uint32_t offset, uint32_t alignment) const;

    const char* GetName() const { return m_name; }
    uint32_t GetFrameCount() const { return m_frameCount; }
    uint32_t GetBytesCached() const { return m_bytesCached; }
    qrMemCacheItem* GetHead() const { return m_head; }

private:
    bool IsSentinel(const qrMemCacheItem* item) const;
    void Unlink(qrMemCacheItem* item);

    qrMemCacheItem* m_head = nullptr;
    std::unique_ptr<qrMemCacheItem[]> m_sentinels;
    uint32_t m_base = 0;
    uint32_t m_frameCount = 0;
    uint32_t m_bufferCount = 0;
    uint32_t m_bufferSize = 0;
    uint32_t m_totalSize = 0;
    uint32_t m_bytesCached = 0;
    char m_name[32] = {};
};

} // namespace Quarry_lib
