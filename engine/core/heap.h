#pragma once

#include <atomic>
#include <cstdint>

class cHeapRegistry;

// Statistics of one heap; also the record of the heap graph file and of a heap configuration entry.
struct cHeapStats
{
    static constexpr std::uint32_t kRecordSize = 84;

    char name[64];
    std::uint32_t blockCount;
    std::uint32_t blockSize;
    std::uint32_t growBy;
    std::uint32_t kind;
    std::uint32_t peakUsedBytes;

    // Little-endian file form: name (64 bytes, NUL-padded), then the five words.
    void WriteTo(std::uint8_t* out) const;
};

enum eHeapKind : std::uint32_t
{
    HEAP_KIND_POOL = 1,
    HEAP_KIND_GENERAL = 2,
};

// General first-fit heap over one storage range, and the base of every heap.
// Blocks carry a 16-byte header (previous, next, size, flags) and a 4-byte size trailer; the list links are
// 32-bit offsets from the storage start so the header keeps its size on 64-bit machines.
class cHeap
{
public:
    static constexpr std::uint32_t kBlockOverhead = 20;
    static constexpr std::uint32_t kNameLength = 32;

    cHeap();
    virtual ~cHeap();
    cHeap(const cHeap&) = delete;
    cHeap& operator=(const cHeap&) = delete;

    // Gives the heap size bytes of storage from the C allocator, as one free block. 0 when the heap already
    // has storage, is a pool, or the size is unusable.
    int Create(std::uint32_t size, const char* name);

    // Busy word: returns 0 once taken; with wait 0 a taken word is left alone and its value returned.
    std::uint32_t Lock(int wait);
    void Unlock();

    virtual void Reset();
    virtual void Clear();
    int Owns(const void* pointer) const;
    virtual void* Alloc(std::uint32_t size, std::uint32_t alignment = 16, const char* tag = nullptr);
    virtual void* Realloc(void* pointer, std::uint32_t size);
    virtual int Free(void* pointer);
    virtual std::uint32_t Check();
    virtual std::uint32_t CountFree();
    virtual std::uint32_t CountUsed();
    virtual void Report() {}
    virtual void ReportAllocations(int /*mode*/) {}
    virtual std::uint32_t GetLargestFree();
    virtual std::uint32_t GetFreeBytes();
    virtual std::uint32_t GetUsedBytes();
    virtual void GetStats(cHeapStats* out);
    virtual std::uint32_t GetKind() const { return HEAP_KIND_GENERAL; }

    // Payload bytes of the allocation at pointer (0 when it is not one); lets Realloc copy a block that
    // belongs to another heap of either kind.
    virtual std::uint32_t GetAllocSize(void* pointer);

    std::uint32_t GetPeakUsedBytes() const { return m_peakUsedBytes; }
    void SetPeakUsedBytes(std::uint32_t value) { m_peakUsedBytes = value; }
    std::uint32_t GetPeakUsedBlocks() const { return m_peakUsedBlocks; }
    void SetPeakUsedBlocks(std::uint32_t value) { m_peakUsedBlocks = value; }

    int IsCreated() const { return m_created; }
    const char* GetName() const { return m_name; }
    std::uint32_t GetSize() const { return m_size; }
    std::uint32_t GetRegistryId() const { return m_registryId; }

    // Bookmark: value 0 takes the snapshot base; a general heap also keeps its used (value 2) and free
    // (value 3) block counts.
    void SetBookmark();
    std::uint32_t GetSnapshotValue(int index) const { return m_snapshot[index & 3]; }
    void SetSnapshotValue(int index, std::uint32_t value) { m_snapshot[index & 3] = value; }
    std::uint32_t CountFreeSinceBookmark() { return CountFree() - m_snapshot[3]; }

protected:
    friend class cHeapRegistry;

    static constexpr std::uint32_t kNil = 0xFFFFFFFFu;

    void ResetBase();
    void CopyName(const char* name);
    int HandForeignFree(void* pointer);
    std::uint32_t UsedBytesLocked() const;
    std::uint32_t UsedCountLocked() const;

    char m_name[kNameLength] = {};
    std::uint8_t* m_storage = nullptr; // as allocated
    std::uint8_t* m_start = nullptr;   // first usable address
    std::uint8_t* m_end = nullptr;     // one past the last usable address
    std::uint32_t m_size = 0;
    std::atomic<std::uint32_t> m_busy{0};
    std::uint32_t m_freeList = kNil; // offsets of the list heads
    std::uint32_t m_usedList = kNil;
    std::uint32_t m_created = 0;
    std::uint32_t m_snapshotBase = 0;
    std::uint32_t m_peakUsedBytes = 0;
    std::uint32_t m_peakUsedBlocks = 0;
    std::uint32_t m_storageFromC = 0;
    std::uint32_t m_isPool = 0;
    std::uint32_t m_growBy = 0;
    std::uint32_t m_blockCountGiven = 0;
    std::uint32_t m_registryId = 0;
    std::uint32_t m_snapshot[4] = {};
    cHeapRegistry* m_registry = nullptr; // set by the registry; finds the owners of foreign pointers

private:
    std::uint32_t Word(std::uint32_t offset) const;
    void SetWord(std::uint32_t offset, std::uint32_t value);
    std::uint32_t BlockSize(std::uint32_t block) const { return Word(block + 8); }
    std::uint32_t BlockFlags(std::uint32_t block) const { return Word(block + 12); }
    void SetBlockSize(std::uint32_t block, std::uint32_t size);
    void ListRemove(std::uint32_t& head, std::uint32_t block);
    void ListPush(std::uint32_t& head, std::uint32_t block);
    void ListReplace(std::uint32_t& head, std::uint32_t block, std::uint32_t with);
    std::uint32_t MoveHeader(std::uint32_t block, std::uint32_t pad);
    void SplitBlock(std::uint32_t block, std::uint32_t n);
    void TrackPeaks();
};
