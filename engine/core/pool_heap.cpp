/*
 * Hands out runs of neighbouring fixed-size blocks from one storage range and tracks them in a
 * separate array with one flag word per block. Create or CreateOver sets up both; Alloc then finds
 * a free run from a moving cursor and marks it, and Free clears the marks and moves the cursor
 * back to the freed run. The flags, cursor and block geometry are shared state, changed under the
 * heap's lock. Storage never grows, so a request that finds no run gets null.
 */
#include "engine/core/pool_heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define QUARRY_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test sits in its own #if because a preprocessor without __has_feature cannot parse the call,
// even behind a defined() check.
#define QUARRY_POOL_ASAN 1
#endif
#endif
#ifdef QUARRY_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace
{
// Under AddressSanitizer a free block is unaddressable, as freed memory of the C allocator is, so a record
// used after its release from a pool is still caught.
void Poison(const void* memory, std::size_t size)
{
#ifdef QUARRY_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(memory, size);
#else
    (void)memory;
    (void)size;
#endif
}

void Unpoison(const void* memory, std::size_t size)
{
#ifdef QUARRY_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
#else
    (void)memory;
    (void)size;
#endif
}

constexpr std::uint32_t kInUse = 1;
constexpr std::uint32_t kRunLengthMask = 0x3FFFFFFFu;
constexpr std::uint32_t kFill = 0xFE;
constexpr std::uintptr_t kStorageAlignment = 64;

std::uint8_t* AlignUp64(void* memory)
{
    auto address = reinterpret_cast<std::uintptr_t>(memory);
    // The outer modulo turns a pad of 64 into 0 for an address already aligned. An address 16 past
    // a boundary gets 48, and the pad never exceeds 63, so 64 spare bytes are enough.
    auto pad = (kStorageAlignment - address % kStorageAlignment) % kStorageAlignment;
    return static_cast<std::uint8_t*>(memory) + pad;
}
} // namespace

cPoolHeap::cPoolHeap()
{
    m_isPool = 1;
}

cPoolHeap::~cPoolHeap()
{
    // The qualified name states that this class's Reset runs, since virtual calls in a destructor
    // do not reach further derived classes.
    cPoolHeap::Reset();
}

// Frees the flag array only and clears the geometry; the block storage is not touched here.
void cPoolHeap::ReleasePool()
{
    std::free(m_flags);
    m_flags = nullptr;
    m_blockCount = 0;
    m_blockSize = 0;
    m_callerMemory = 0;
    m_cursor = 0;
    m_requestedBlockSize = 0;
    m_alignment = 4;
}

void cPoolHeap::Reset()
{
    // Has to come first, while m_start and the block geometry still describe the storage;
    // otherwise the range would go back to its owner still poisoned.
    if (m_flags) Unpoison(m_start, std::size_t{m_blockCount} * m_blockSize);
    cHeap::Reset();
    Lock(1);
    ReleasePool();
    Unlock();
}

// Called with the busy word held: leaves the pool empty and answers the refusal.
int cPoolHeap::Refuse()
{
    // The lock is let go first because Reset takes it again.
    Unlock();
    Reset();
    return 0;
}

int cPoolHeap::Create(std::uint32_t blockSize, std::uint32_t count, const char* name, std::uint32_t growBy,
                      std::uint32_t alignment)
{
    // Any earlier pool is emptied before the arguments are checked, so a refused call still loses
    // the old contents.
    Reset();
    if (count == 0 || count > kMaxBlocks || blockSize == 0) return 0;
    m_growBy = growBy;
    m_blockCountGiven = count;

    Lock(1);
    CopyName(name);
    std::uint32_t align = std::max<std::uint32_t>(alignment, 4);
    // Rounding up keeps each block start on a multiple of the alignment from m_start: size 100
    // with alignment 16 gives 112. The arithmetic is 64-bit so that the product below cannot wrap
    // before it is tested.
    std::uint64_t rounded = (std::uint64_t{blockSize} + align - 1) / align * align;
    // One block more than asked for.
    std::uint64_t blocks = std::uint64_t{count} + 1;
    std::uint64_t storage = rounded * blocks;
    if (storage + kStorageAlignment > 0xFFFFFFFFu) return Refuse();

    auto* raw = static_cast<std::uint8_t*>(std::malloc(storage + kStorageAlignment));
    // calloc leaves each word 0, which marks the block free.
    auto* flags = static_cast<std::uint32_t*>(std::calloc(blocks, sizeof(std::uint32_t)));
    if (!raw || !flags)
    {
        // Either pointer may be null here, which free accepts, so one branch covers both failures.
        std::free(raw);
        std::free(flags);
        return Refuse();
    }
    std::memset(raw, kFill, storage + kStorageAlignment);
    m_storage = raw;
    m_storageFromC = 1;
    m_start = AlignUp64(raw);
    m_size = static_cast<std::uint32_t>(storage);
    m_end = m_start + m_size;
    m_flags = flags;
    m_blockCount = static_cast<std::uint32_t>(blocks);
    m_blockSize = static_cast<std::uint32_t>(rounded);
    m_requestedBlockSize = blockSize;
    m_alignment = align;
    m_cursor = 0;
    m_created = 1;
    // Poisoning follows the fill, because writing to poisoned memory would itself be reported.
    Poison(m_start, std::size_t{m_blockCount} * m_blockSize);
    Unlock();
    return 1;
}

int cPoolHeap::CreateOver(void* memory, std::uint32_t blockSize, std::uint32_t count, const char* name,
                          std::uint32_t growBy)
{
    Reset();
    if (!memory || count == 0 || count > kMaxBlocks || blockSize == 0) return 0;
    m_growBy = growBy;
    m_blockCountGiven = count;

    Lock(1);
    CopyName(name);
    std::uint64_t rounded = (std::uint64_t{blockSize} + 3) & ~std::uint64_t{3};
    std::uint64_t blocks = rounded * count;
    if (blocks + kStorageAlignment > 0xFFFFFFFFu) return Refuse();
    auto* flags = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
    if (!flags) return Refuse();

    // The memory is adopted only after the last possible refusal, which is what leaves it with the
    // caller when creation fails.
    m_storage = static_cast<std::uint8_t*>(memory);
    m_storageFromC = 1;
    m_callerMemory = 1;
    m_start = AlignUp64(memory);
    // The size includes the 64 bytes of alignment room, while m_end stops right after the last
    // block.
    m_size = static_cast<std::uint32_t>(blocks + kStorageAlignment);
    // Only the blocks count as this pool's, so a neighbour's pointer is never claimed.
    m_end = m_start + blocks;
    std::memset(m_start, kFill, blocks);
    m_flags = flags;
    m_blockCount = count;
    m_blockSize = static_cast<std::uint32_t>(rounded);
    m_requestedBlockSize = blockSize;
    m_cursor = 0;
    m_created = 1;
    Poison(m_start, std::size_t{m_blockCount} * m_blockSize);
    Unlock();
    return 1;
}

void cPoolHeap::Clear()
{
    Lock(1);
    if (m_flags)
    {
        std::memset(m_flags, 0, std::size_t{m_blockCount} * sizeof(std::uint32_t));
        // The free blocks are poisoned, so they must be opened for the fill and closed again
        // afterwards. Pointers handed out earlier are invalid from here on.
        Unpoison(m_start, std::size_t{m_blockCount} * m_blockSize);
        std::memset(m_start, kFill, std::size_t{m_blockCount} * m_blockSize);
        Poison(m_start, std::size_t{m_blockCount} * m_blockSize);
    }
    m_cursor = 0;
    Unlock();
}

// Next fit from the cursor to the last block, then once from block 0 up to the cursor.
std::int32_t cPoolHeap::FindFreeRun(std::uint32_t n)
{
    // Once a search has failed, further requests are refused without scanning until Free or Clear
    // sets the cursor again.
    if (m_cursor < 0) return -1;
    auto scan = [this, n](std::uint32_t from, std::uint32_t to) -> std::int32_t
    {
        std::uint32_t i = from;
        while (i < to)
        {
            if (m_flags[i] & kInUse)
            {
                ++i;
                continue;
            }
            if (n == 1) return static_cast<std::int32_t>(i);
            // A run starting here would pass the last block, and so would one starting later, so
            // the scan ends.
            if (std::uint64_t{i} + n - 1 >= m_blockCount) return -1;
            std::uint32_t j = i + 1;
            while (j < i + n && !(m_flags[j] & kInUse))
                ++j;
            if (j == i + n) return static_cast<std::int32_t>(i);
            // Block j is in use, so no run starting at or before it can fit. With n = 3 and i = 4,
            // a used block 6 moves the search to 7.
            i = j + 1;
        }
        return -1;
    };
    auto cursor = static_cast<std::uint32_t>(m_cursor);
    std::int32_t found = scan(cursor, m_blockCount);
    // Only the start of a run is limited by the cursor here; the run itself may reach past it.
    if (found < 0) found = scan(0, cursor);
    // The cursor may land on m_blockCount after the last run is taken; the next first scan is then
    // empty and the second covers the pool.
    m_cursor = found < 0 ? -1 : found + static_cast<std::int32_t>(n);
    return found;
}

void* cPoolHeap::Alloc(std::uint32_t size, std::uint32_t /*alignment*/, const char* /*tag*/)
{
    if (size == 0) return nullptr;
    Lock(1);
    if (!m_created || m_requestedBlockSize == 0)
    {
        Unlock();
        return nullptr;
    }
    // A request that is not a whole number of blocks still needs room for all of it.
    std::uint64_t blocks = (std::uint64_t{size} + m_requestedBlockSize - 1) / m_requestedBlockSize;
    // An oversized request is cut to one block more than the pool has, which FindFreeRun can never
    // satisfy.
    auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(blocks, std::uint64_t{m_blockCount} + 1));
    std::int32_t found = FindFreeRun(n);
    if (found < 0)
    {
        Unlock();
        return nullptr;
    }
    auto i = static_cast<std::uint32_t>(found);
    // A run of three stores 7 in its first word (3 shifted left by one, plus the in-use bit) and
    // kRunTail in the other two. The block limit keeps a first word far below kRunTail, so the two
    // cannot be confused.
    m_flags[i] = (m_flags[i] & 0x80000000u) | (n << 1) | kInUse;
    for (std::uint32_t k = 1; k < n; ++k)
        m_flags[i + k] = kRunTail;
    void* result = m_start + std::size_t{i} * m_blockSize;
    Unpoison(result, std::size_t{n} * m_blockSize);
    Unlock();
    return result;
}

void* cPoolHeap::Realloc(void* /*pointer*/, std::uint32_t /*size*/)
{
    // A pool does not resize: the old run stays allocated, and the caller must allocate, copy and
    // free itself.
    return nullptr;
}

int cPoolHeap::Free(void* pointer)
{
    if (!Owns(pointer)) return HandForeignFree(pointer);
    Lock(1);
    auto i = static_cast<std::uint32_t>((static_cast<std::uint8_t*>(pointer) - m_start) / m_blockSize);
    // A block that is already free has the word 0, so a second Free of the same run returns 0
    // below.
    std::uint32_t word = i < m_blockCount ? m_flags[i] : 0;
    // Only the first block of a live run can be freed; anything else would clear someone else's flags.
    if (!(word & kInUse) || word == kRunTail)
    {
        Unlock();
        return 0;
    }
    // The clamp keeps a damaged length from clearing words beyond the flag array.
    std::uint32_t n = std::clamp<std::uint32_t>((word >> 1) & kRunLengthMask, 1, m_blockCount - i);
    std::memset(m_flags + i, 0, std::size_t{n} * sizeof(std::uint32_t));
    Poison(m_start + std::size_t{i} * m_blockSize, std::size_t{n} * m_blockSize);
    // The next search starts at the freed run, which also lifts the refusal left by a failed
    // search.
    m_cursor = static_cast<std::int32_t>(i);
    Unlock();
    return 1;
}

std::uint32_t cPoolHeap::GetAllocSize(void* pointer)
{
    if (!Owns(pointer)) return 0;
    Lock(1);
    auto i = static_cast<std::uint32_t>((static_cast<std::uint8_t*>(pointer) - m_start) / m_blockSize);
    std::uint32_t word = i < m_blockCount ? m_flags[i] : 0;
    std::uint32_t result = 0;
    // Gives the capacity of the run, not the size asked for: 250 bytes from blocks requested as
    // 100 and rounded to 112 give 3 * 112 = 336.
    if ((word & kInUse) && word != kRunTail) result = ((word >> 1) & kRunLengthMask) * m_blockSize;
    Unlock();
    return result;
}

std::uint32_t cPoolHeap::CountFree()
{
    Lock(1);
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < m_blockCount; ++i)
        count += !(m_flags[i] & kInUse);
    Unlock();
    return count;
}

std::uint32_t cPoolHeap::CountUsed()
{
    Lock(1);
    std::uint32_t count = 0;
    // Tail words have bit 0 set as well, so every block of a run is counted, not just its first.
    for (std::uint32_t i = 0; i < m_blockCount; ++i)
        count += m_flags[i] & kInUse;
    Unlock();
    return count;
}

std::uint32_t cPoolHeap::GetFreeBytes()
{
    return CountFree() * m_blockSize;
}

std::uint32_t cPoolHeap::GetUsedBytes()
{
    return m_size - GetFreeBytes();
}

void cPoolHeap::GetStats(cHeapStats* out)
{
    if (!out) return;
    cHeap::GetStats(out);
    // The placeholder goes into the returned record only; the heap's own name stays empty.
    if (out->name[0] == '\0') std::strcpy(out->name, "Not Defined");
    out->blockSize = m_blockSize;
    out->kind = HEAP_KIND_POOL;
}
