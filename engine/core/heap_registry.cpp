/*
 * Keeps the pool heaps of the process in a fixed array of atomic slots beside one default heap
 * held by value, and routes per-area allocations to an installed heap or to the C allocator.
 * CreatePoolHeap finishes a pool before publishing it in a slot, and the lookups then walk the
 * slots in order. A configuration must be added before the pool it enlarges is created, and
 * DestroyAll drops the configurations together with the heaps. The area slots are a separate
 * table, cleared of a registered heap before that heap is deleted.
 */
#include "engine/core/heap_registry.h"

#include "engine/core/file_system.h"
#include "engine/core/whole_file.h"
#include "engine/core/le_bytes.h"
#include "engine/core/pool_heap.h"

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

void EmptyMessageHook(const char* /*text*/) {}

// SendBanner calls the debug hook without a null test, so it is silenced by storing
// EmptyMessageHook, not null.
MessageHookFn g_DebugMessageHook = EmptyMessageHook;
MessageHookFn g_SystemMessageHook = EmptyMessageHook;

std::atomic<std::uint32_t> g_HeapPeakTracking{0};
std::atomic<std::uint32_t> g_HeapGraphEveryAlloc{0};

cHeap* g_HeapSlots[HEAP_SLOT_COUNT] = {};

void* HeapSlotAlloc(eHeapSlot slot, std::uint32_t size, std::uint32_t alignment, const char* tag)
{
    if (cHeap* heap = g_HeapSlots[slot]) return heap->Alloc(size, alignment, tag);
    // malloc(0) may return null, which would look like a failed allocation, so a zero size asks
    // for one byte.
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size ? size : 1);
    std::size_t align = std::bit_ceil(std::size_t{alignment});
    // aligned_alloc wants a power-of-two alignment and a size that is a multiple of it: alignment
    // 48 becomes 64, and size 100 then becomes 128.
    return std::aligned_alloc(align, (std::size_t{size} + align - 1) / align * align);
}

void HeapSlotFree(eHeapSlot slot, void* pointer)
{
    if (!pointer) return;
    if (cHeap* heap = g_HeapSlots[slot])
        heap->Free(pointer);
    else
        std::free(pointer);
}

namespace
{
int WriteGraphFile(const char* path, const std::vector<std::uint8_t>& bytes)
{
    return WriteGameFileWhole(path, bytes.data(), bytes.size());
}

void SendBanner(bool arrowRowFirst)
{
    static const std::string row = std::string(103, '>') + "\n";
    if (arrowRowFirst)
    {
        g_DebugMessageHook(row.c_str());
        g_DebugMessageHook(">>>>\n");
    }
    else
    {
        g_DebugMessageHook(">>>>\n");
        g_DebugMessageHook(row.c_str());
    }
}
} // namespace

cHeapRegistry::cHeapRegistry()
{
    // DestroyAll below reads every slot, so each must hold null first.
    for (auto& slot : m_heaps)
        slot.store(nullptr, std::memory_order_relaxed);
    std::memset(m_config, 0, sizeof(m_config));
    m_defaultHeap.m_registry = this;
    m_defaultHeap.Reset();
    DestroyAll();
}

cHeapRegistry::~cHeapRegistry()
{
    DestroyAll();
}

void cHeapRegistry::Register(cHeap* heap)
{
    heap->m_registry = this;
}

// Installed slots must not keep pointing at a heap that is going away.
void cHeapRegistry::ForgetHeap(cHeap* heap)
{
    for (auto& installed : g_HeapSlots)
        if (installed == heap) installed = nullptr;
}

int cHeapRegistry::CreatePoolHeap(std::uint32_t blockSize, std::uint32_t blockCount, const char* name,
                                  std::uint32_t growBy, std::uint32_t alignment)
{
    const cHeapStats* config = m_configLoaded ? FindConfig(name) : nullptr;
    int slot = 0;
    // Takes the lowest empty slot, so an index freed by DestroyHeap is handed out again.
    while (slot < kMaxHeaps && m_heaps[slot].load(std::memory_order_relaxed))
        ++slot;
    if (slot == kMaxHeaps) return -1;

    auto* pool = new cPoolHeap;
    Register(pool);
    // A configuration can only raise the count: for a request of 100 blocks, a configured 250
    // gives 250 and a configured 50 leaves 100.
    std::uint32_t count = config && config->blockCount > blockCount ? config->blockCount : blockCount;
    if (!pool->Create(blockSize, count, name, growBy, alignment))
    {
        delete pool;
        return -1;
    }
    // The id is the slot index plus one and is set before the release store, so a thread that
    // loads the slot with acquire sees a finished pool.
    pool->m_registryId = static_cast<std::uint32_t>(slot) + 1;
    m_heaps[slot].store(pool, std::memory_order_release);
    return slot;
}

int cHeapRegistry::DestroyHeap(cHeap* heap)
{
    if (!heap) return 0;
    for (auto& slot : m_heaps)
    {
        // The argument is only compared until a slot matches, so an unknown pointer is never
        // dereferenced.
        if (slot.load(std::memory_order_relaxed) != heap) continue;
        if (heap->Check()) heap->Report();
        // The slot is emptied before the reset so that lookups stop finding the heap before its
        // storage goes.
        slot.store(nullptr, std::memory_order_release);
        heap->Reset();
        ForgetHeap(heap);
        delete heap;
        return 1;
    }
    if (heap == &m_defaultHeap)
    {
        // The default heap is a member of the registry, so it is reset but never deleted and can
        // be created again.
        if (heap->Check()) heap->Report();
        heap->Reset();
        return 1;
    }
    return 0;
}

// Unlike DestroyHeap, this neither checks nor reports the heaps. It also runs from the
// constructor, where it finds only empty slots.
void cHeapRegistry::DestroyAll()
{
    for (auto& slot : m_heaps)
    {
        cHeap* heap = slot.load(std::memory_order_relaxed);
        if (!heap) continue;
        slot.store(nullptr, std::memory_order_release);
        heap->Reset();
        ForgetHeap(heap);
        delete heap;
    }
    m_defaultHeap.Reset();
    std::memset(m_config, 0, sizeof(m_config));
    m_configCount = 0;
    m_configLoaded = 0;
}

cHeap* cHeapRegistry::FindOwner(const void* pointer) const
{
    for (const auto& slot : m_heaps)
    {
        cHeap* heap = slot.load(std::memory_order_acquire);
        if (heap && heap->Owns(pointer)) return heap;
    }
    return nullptr;
}

const cHeapStats* cHeapRegistry::FindConfig(const char* name) const
{
    if (!m_configLoaded || !name || !*name) return nullptr;
    for (std::uint32_t i = 0; i < m_configCount; ++i)
    {
        const cHeapStats& entry = m_config[i];
        // Entries with a zero block count are passed over. Among duplicates the first added wins,
        // because AddConfig appends.
        if (entry.blockCount != 0 && std::strncmp(entry.name, name, sizeof(entry.name)) == 0) return &entry;
    }
    return nullptr;
}

int cHeapRegistry::AddConfig(const cHeapStats& entry)
{
    if (m_configCount == kMaxHeaps) return 0;
    cHeapStats& slot = m_config[m_configCount++];
    slot = entry;
    // The copied name may fill its whole field, so it is terminated here.
    slot.name[sizeof(slot.name) - 1] = '\0';
    m_configLoaded = 1;
    return 1;
}

std::uint32_t cHeapRegistry::CheckAll()
{
    // Results of the registered heaps are not collected; the return value is the default heap's
    // alone.
    for (const auto& slot : m_heaps)
        if (cHeap* heap = slot.load(std::memory_order_relaxed)) heap->Check();
    return m_defaultHeap.Check();
}

void cHeapRegistry::ReportAll()
{
    for (const auto& slot : m_heaps)
    {
        cHeap* heap = slot.load(std::memory_order_relaxed);
        if (!heap) continue;
        SendBanner(true);
        heap->Report();
        SendBanner(false);
        heap->Report();
    }
    m_defaultHeap.Report();
}

std::vector<std::uint8_t> cHeapRegistry::BuildGraph() const
{
    std::vector<cHeap*> heaps;
    // The heaps are gathered first so that the count in the header, the buffer size and the
    // records written all come from one list.
    for (const auto& slot : m_heaps)
        if (cHeap* heap = slot.load(std::memory_order_acquire)) heaps.push_back(heap);

    std::vector<std::uint8_t> bytes(kGraphHeaderSize + heaps.size() * cHeapStats::kRecordSize);
    // Copies four bytes, the three letters and their terminator, which fill the header up to the
    // count at offset 4.
    std::memcpy(bytes.data(), "RTR", 4);
    PutLE32(&bytes[4], static_cast<std::uint32_t>(heaps.size()));
    // The default heap appears only as this size, zero while it is not created, and gets no record
    // of its own.
    PutLE32(&bytes[8], m_defaultHeap.m_created ? m_defaultHeap.m_size : 0);
    std::uint8_t* out = bytes.data() + kGraphHeaderSize;
    for (cHeap* heap : heaps)
    {
        cHeapStats stats;
        heap->GetStats(&stats);
        stats.WriteTo(out);
        out += cHeapStats::kRecordSize;
    }
    return bytes;
}

int cHeapRegistry::WriteGraph(const char* path)
{
    return WriteGraphFile(path, BuildGraph());
}

cHeap* cHeapRegistry::GetHeap(int slot) const
{
    if (slot < 0 || slot >= kMaxHeaps) return nullptr;
    return m_heaps[slot].load(std::memory_order_acquire);
}

cHeap* cHeapRegistry::FindByName(const char* name) const
{
    if (!name || !*name) return nullptr;
    for (const auto& slot : m_heaps)
    {
        cHeap* heap = slot.load(std::memory_order_acquire);
        if (heap && std::strncmp(heap->GetName(), name, cHeap::kNameLength) == 0) return heap;
    }
    return nullptr;
}
