/*
 * Shares out address ranges inside a row of equal buffers and evicts old ranges to make room; it
 * computes offsets and never touches the memory behind them. All ranges hang in one ring sorted by
 * offset, where a zero-size sentinel marks the start of each buffer. Init builds the ring, Cache
 * places an item where eviction costs least and locks it, and each Update counts a frame, lifts
 * one lock and lets usage decay. Items belong to the caller and are only linked here, so their
 * destructor has to take them out of the ring.
 */
#include "engine/render/qr_mem_cache.h"

#include "engine/core/q_assert.h"
#include "engine/core/q_log.h"

#include <cstring>

namespace Quarry_lib
{

qrMemCacheItem::~qrMemCacheItem()
{
    if (cache != nullptr && loaded != 0 && next != nullptr) cache->Free(this);
}

// Clears the cache pointer of items that live longer, so their destructors do not call into a dead
// cache.
qrMemCachePC::~qrMemCachePC()
{
    FreeAll();
}

void qrMemCachePC::Init(uint32_t base, uint32_t bufferSize, uint32_t bufferCount, const char* name)
{
    FreeAll();
    m_base = base;
    m_bufferSize = bufferSize;
    m_bufferCount = bufferCount;
    m_totalSize = bufferSize * bufferCount;
    m_frameCount = 0;
    m_bytesCached = 0;
    std::memset(m_name, 0, sizeof m_name);
    if (name != nullptr) std::strncpy(m_name, name, sizeof m_name - 1);
    m_head = nullptr;
    m_sentinels.reset();
    if (bufferCount == 0) return;
    m_sentinels = std::make_unique<qrMemCacheItem[]>(bufferCount);
    for (uint32_t i = 0; i < bufferCount; ++i)
    {
        qrMemCacheItem& s = m_sentinels[i];
        // With base 1000 and buffers of 100, the sentinels stand at 1000, 1100 and 1200.
        s.offset = base + i * bufferSize;
        s.bufferIndex = i;
        s.size = 0;
        s.alignment = 1;
        s.usage = 0;
        if (m_head == nullptr)
        {
            m_head = &s;
            s.next = s.prev = &s;
        }
        else
        {
            // Inserting before the head means appending at the end of the ring, which keeps it
            // sorted by offset. The old last item must be read before the head's prev is
            // overwritten.
            s.prev = m_head->prev;
            s.next = m_head;
            m_head->prev->next = &s;
            m_head->prev = &s;
        }
    }
}

bool qrMemCachePC::IsSentinel(const qrMemCacheItem* item) const
{
    return m_sentinels && item >= &m_sentinels[0] && item < &m_sentinels[0] + m_bufferCount;
}

bool qrMemCachePC::IsLoaded(const qrMemCacheItem* item) const
{
    return item->size != 0 && item->cache == this && item->loaded != 0;
}

// Aligns relative to the start of the buffer, not to address zero. With a start of 100, offset 110
// and alignment 8, the relative 10 rounds up to 16 and gives 116. Division is used, so the
// alignment need not be a power of two.
uint32_t qrMemCachePC::AlignOffset(uint32_t bufferIndex, uint32_t offset, uint32_t alignment) const
{
    const uint32_t start = m_base + bufferIndex * m_bufferSize;
    const uint32_t relative = offset - start;
    if (relative == 0 || alignment <= 1) return offset;
    return start + (relative + alignment - 1) / alignment * alignment;
}

void qrMemCachePC::Unlink(qrMemCacheItem* item)
{
    if (item->prev != nullptr) item->prev->next = item->next;
    if (item->next != nullptr) item->next->prev = item->prev;
    item->next = item->prev = nullptr;
}

// Size and alignment survive, so the item can be cached again later. Sentinels are refused because
// the ring depends on them.
void qrMemCachePC::Free(qrMemCacheItem* item)
{
    qASSERT(item->cache == this);
    qASSERT(item->loaded);
    if (item->cache != this || IsSentinel(item)) return;
    item->usage = 0;
    item->loaded = 0;
    item->offset = 0;
    item->cache = nullptr;
    Unlink(item);
}

void qrMemCachePC::FreeAll()
{
    if (m_head == nullptr) return;
    qrMemCacheItem* item = m_head->next;
    while (item != m_head)
    {
        // Free clears the links, so the next item is read beforehand.
        qrMemCacheItem* next = item->next;
        if (!IsSentinel(item)) Free(item);
        item = next;
    }
}

bool qrMemCachePC::Cache(qrMemCacheItem* item)
{
    if (item->size == 0 || m_head == nullptr) return false;
    if (item->cache != nullptr && item->cache != this) item->cache->Free(item);
    if (item->cache == this && item->loaded != 0)
    {
        item->stamp = m_frameCount;
        // The lock is added at most once between updates, however often the item is asked for.
        if (item->usage < kqrMemCacheLock) item->usage += kqrMemCacheLock;
        return true;
    }

    // The space after each ring item, taking in the neighbours that would be evicted; the cheapest wins.
    qrMemCacheItem* best = nullptr;
    qrMemCacheItem* bestStop = nullptr;
    uint64_t bestCost = UINT64_MAX;
    qrMemCacheItem* a = m_head;
    // Take one buffer of 100 with A at 0 (size 40, usage 10) and B at 40 (size 30, usage 5), and a
    // new item of 50. Starting at 0 would evict both for 15; starting after A evicts only B for 5
    // and wins.
    do
    {
        const uint64_t start = AlignOffset(a->bufferIndex, a->offset + a->size, item->alignment);
        uint64_t cost = 0;
        for (qrMemCacheItem* b = a->next;;)
        {
            // The walk has passed the next buffer's sentinel, and a range must not cross buffers.
            if (b->prev->bufferIndex != a->bufferIndex) break;
            const uint64_t limit = b == m_head ? uint64_t{m_head->offset} + m_totalSize : b->offset;
            // Alignment can push the start past the limit, and the unsigned subtraction would then
            // wrap to a huge gap.
            if (start < limit && limit - start >= item->size)
            {
                if (cost < bestCost)
                {
                    best = a;
                    bestStop = b;
                    bestCost = cost;
                }
                break;
            }
            if (b == m_head) break;
            cost += b->usage;
            b = b->next;
            if (cost > kqrMemCacheLock) break;
        }
        if (bestCost == 0) break;
        a = a->next;
    } while (a != m_head);
    // A cost this high means locked usage would be evicted. The ring is still unchanged at this
    // point.
    if (best == nullptr || bestCost >= kqrMemCacheLock) return false;

    item->offset = AlignOffset(best->bufferIndex, best->offset + best->size, item->alignment);
    item->loaded = 1;
    item->cache = this;
    item->bufferIndex = best->bufferIndex;
    item->stamp = m_frameCount;
    // Size is the starting usage, so large items are dearer to evict.
    item->usage = item->size + kqrMemCacheLock;
    for (qrMemCacheItem* evicted = best->next; evicted != bestStop;)
    {
        qrMemCacheItem* next = evicted->next;
        Free(evicted);
        evicted = next;
    }
    item->prev = best;
    item->next = best->next;
    best->next->prev = item;
    best->next = item;
    m_bytesCached += item->size;
    const uint32_t aligned = AlignOffset(item->bufferIndex, item->offset, item->alignment);
    if (aligned != item->offset)
        qLog_PrintfTagged(m_name, "Alignment error: should be %d, is %d\n", static_cast<int>(aligned),
                          static_cast<int>(item->offset));
    return true;
}

void qrMemCachePC::Update()
{
    ++m_frameCount;
    if (m_head == nullptr) return;
    qrMemCacheItem* item = m_head;
    do
    {
        // An item of size 64, cached once, goes from locked to 64, then 32, then 16 over
        // successive updates, provided 64 is below the lock value.
        if (item->usage >= kqrMemCacheLock)
            item->usage -= kqrMemCacheLock;
        else
            item->usage >>= (m_frameCount - item->stamp <= 1) ? 2 : 1;
        item = item->next;
    } while (item != m_head);
    item = m_head;
    do
    {
        if (item->usage >= kqrMemCacheLock)
            qLog_PrintfTagged(m_name, "Item still locked after update %x\n", item->usage);
        item = item->next;
    } while (item != m_head);
}

} // namespace Quarry_lib
