#pragma once

#include "engine/core/heap.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Process-wide text hooks taking one line; both start as (and the shell resets them to) an empty function.
using MessageHookFn = void (*)(const char* text);
void EmptyMessageHook(const char* text);
extern MessageHookFn g_DebugMessageHook;
extern MessageHookFn g_SystemMessageHook;

// Developer switches: peak tracking in every general-heap allocation (writing the graph at each new peak),
// and with it a graph on every allocation.
extern std::atomic<std::uint32_t> g_HeapPeakTracking;
extern std::atomic<std::uint32_t> g_HeapGraphEveryAlloc;

// Installable heap slots, one per allocating area. An area allocates from its slot's heap when one is
// installed and from the C allocator otherwise.
enum eHeapSlot : int
{
    HEAP_SLOT_CALENDAR,
    HEAP_SLOT_STRING,     // tag "KDX-STR"
    HEAP_SLOT_UID,        // tag "UID_IDS"
    HEAP_SLOT_COLLECTION, // tag "KDXCOL"
    HEAP_SLOT_GAME,
    HEAP_SLOT_UI,
    HEAP_SLOT_ZIP,
    HEAP_SLOT_SPARE_0,
    HEAP_SLOT_SPARE_1,
    HEAP_SLOT_SPARE_2,
    HEAP_SLOT_SPARE_3,
    HEAP_SLOT_SPARE_4,
    HEAP_SLOT_SPARE_5,
    HEAP_SLOT_COUNT
};
extern cHeap* g_HeapSlots[HEAP_SLOT_COUNT];

// The two must be paired for one slot, and the slot must not change between them.
void* HeapSlotAlloc(eHeapSlot slot, std::uint32_t size, std::uint32_t alignment, const char* tag);
void HeapSlotFree(eHeapSlot slot, void* pointer);

// Creates, finds and destroys the heaps of the process: up to 180 registered pools and one default heap.
class cHeapRegistry
{
public:
    static constexpr int kMaxHeaps = 180;
    static constexpr const char* kGraphFileName = "MEMGPH.BIN";
    static constexpr std::uint32_t kGraphHeaderSize = 12;

    cHeapRegistry();
    ~cHeapRegistry();
    cHeapRegistry(const cHeapRegistry&) = delete;
    cHeapRegistry& operator=(const cHeapRegistry&) = delete;

    // Slot 0..179, or -1 when every slot is taken or the pool refuses creation.
    int CreatePoolHeap(std::uint32_t blockSize, std::uint32_t blockCount, const char* name,
                       std::uint32_t growBy, std::uint32_t alignment);
    // 1 for a registered heap (checked, reset, deleted) or the default heap (checked, reset); 0 otherwise.
    int DestroyHeap(cHeap* heap);
    void DestroyAll();
    // First registered heap in slot order that owns pointer; the default heap is not searched.
    // Safe from any thread while the slots are not being changed.
    cHeap* FindOwner(const void* pointer) const;
    const cHeapStats* FindConfig(const char* name) const;
    // Adds a named configuration whose non-zero block count raises that of a pool of the same name.
    int AddConfig(const cHeapStats& entry);
    std::uint32_t CheckAll();
    void ReportAll();
    // Writes the statistics of every registered heap to a game path (relative to the path root); 1 when
    // written, 0 when the file does not open.
    int WriteGraph(const char* path = kGraphFileName);
    // The graph file's bytes, as WriteGraph writes them.
    std::vector<std::uint8_t> BuildGraph() const;

    cHeap* GetHeap(int slot) const;
    cHeap* FindByName(const char* name) const;
    cHeap* GetDefaultHeap() { return &m_defaultHeap; }
    // There is no master heap in this system.
    cHeap* GetMasterHeap() const { return nullptr; }

private:
    void Register(cHeap* heap);
    void ForgetHeap(cHeap* heap);

    std::atomic<cHeap*> m_heaps[kMaxHeaps];
    cHeap m_defaultHeap;
    cHeapStats m_config[kMaxHeaps];
    std::uint32_t m_configCount = 0;
    std::uint32_t m_configLoaded = 0;
};
