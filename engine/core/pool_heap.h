#pragma once

#include "engine/core/heap.h"

#include <cstdint>

// Runs of fixed-size blocks carved from one 64-byte aligned storage range, one flag word per block.
// Flag word: bit 0 in use; the first word of a run holds the run length in bits 1..30, every further word of
// the run 0xFFFFFFFF; a free block's word is 0.
class cPoolHeap : public cHeap
{
public:
    static constexpr std::uint32_t kMaxBlocks = 1000000;
    static constexpr std::uint32_t kRunTail = 0xFFFFFFFFu;

    cPoolHeap();
    ~cPoolHeap() override;

    void Reset() override;
    void Clear() override;
    // Takes ceil(size / requested block size) neighbouring blocks; alignment and tag are ignored.
    void* Alloc(std::uint32_t size, std::uint32_t alignment = 16, const char* tag = nullptr) override;
    void* Realloc(void* pointer, std::uint32_t size) override;
    int Free(void* pointer) override;
    std::uint32_t Check() override { return 0; }
    std::uint32_t CountFree() override;
    std::uint32_t CountUsed() override;
    std::uint32_t GetLargestFree() override { return m_blockSize; }
    std::uint32_t GetFreeBytes() override;
    std::uint32_t GetUsedBytes() override;
    void GetStats(cHeapStats* out) override;
    std::uint32_t GetKind() const override { return HEAP_KIND_POOL; }
    std::uint32_t GetAllocSize(void* pointer) override;

    // count + 1 blocks of block size rounded up to max(alignment, 4), from the C allocator.
    int Create(std::uint32_t blockSize, std::uint32_t count, const char* name, std::uint32_t growBy,
               std::uint32_t alignment);
    // Exactly count blocks (block size rounded up to 4) over memory from malloc, which the pool then owns.
    // The memory must hold count * block size + 64 bytes: the blocks start at its first 64-byte boundary.
    // On refusal the memory stays the caller's.
    int CreateOver(void* memory, std::uint32_t blockSize, std::uint32_t count, const char* name,
                   std::uint32_t growBy);

    std::uint32_t GetBlockSize() const { return m_blockSize; }
    std::uint32_t GetRequestedBlockSize() const { return m_requestedBlockSize; }
    std::uint32_t GetBlockCount() const { return m_blockCount; }
    std::uint32_t GetAlignment() const { return m_alignment; }
    std::int32_t GetCursor() const { return m_cursor; }
    std::uint8_t* GetStart() const { return m_start; }
    std::uint32_t GetFlagWord(std::uint32_t index) const { return index < m_blockCount ? m_flags[index] : 0; }

private:
    std::int32_t FindFreeRun(std::uint32_t n);
    void ReleasePool();
    int Refuse();

    std::uint32_t* m_flags = nullptr;
    std::uint32_t m_blockCount = 0;
    std::uint32_t m_blockSize = 0;
    std::uint32_t m_callerMemory = 0;
    std::int32_t m_cursor = 0; // where the next search starts; -1 after a failed search
    std::uint32_t m_requestedBlockSize = 0;
    std::uint32_t m_alignment = 4;
};
