/*
 * Serves allocations from one contiguous storage range that is tiled without gaps by blocks, each
 * on either the free or the used list. Alloc takes the first free block that fits, shifts its
 * header if alignment asks for it, and splits off the unused rest; Free joins a block with free
 * neighbours. The size trailer at a block's end lets the block behind it find its start, so header
 * and trailer must change together. A busy word guards the lists and is not re-entrant: the
 * helpers that walk or relink them expect it to be held, while the public calls take it
 * themselves. Pointers from other heaps are passed to their owner through the registry.
 */
#include "engine/core/heap.h"

#include "engine/core/heap_registry.h"
#include "engine/core/le_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>

namespace
{
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

constexpr std::uint32_t kFlagInUse = 1;
constexpr std::uint32_t kFlagsKept = 3; // in use and the reserved bit travel with a moved header
// Smallest block that can stand on its own: header and trailer without payload.
constexpr std::uint32_t kMinBlock = cHeap::kBlockOverhead;
// A following block is absorbed on a free only when it starts at least this far before the storage's end.
constexpr std::uint32_t kMergeMargin = 40;
} // namespace

// The buffer must hold kRecordSize bytes: 64 for the name and 5 * 4 for the words make 84.
void cHeapStats::WriteTo(std::uint8_t* out) const
{
    std::memcpy(out, name, sizeof(name));
    PutLE32(out + 64, blockCount);
    PutLE32(out + 68, blockSize);
    PutLE32(out + 72, growBy);
    PutLE32(out + 76, kind);
    PutLE32(out + 80, peakUsedBytes);
}

cHeap::cHeap() = default;

// Inside a destructor only the base version of Reset can run, so a derived heap has to release
// anything of its own in its own destructor.
cHeap::~cHeap()
{
    cHeap::Reset();
}

// A thread that already holds the word and calls this with wait set spins forever. The acquire
// here pairs with the release in Unlock, so the new holder sees the list changes of the previous
// one.
std::uint32_t cHeap::Lock(int wait)
{
    std::uint32_t old = m_busy.exchange(1, std::memory_order_acquire);
    if (old == 0) return 0;
    if (!wait) return old;
    // The holder may have been preempted; after a while give its thread the core rather than burn the slice.
    for (unsigned spins = 1;; ++spins)
    {
        // Waiters only read until the word looks free; exchanging on every turn would keep pulling
        // the cache line away from the holder.
        if (m_busy.load(std::memory_order_relaxed) == 0 && m_busy.exchange(1, std::memory_order_acquire) == 0)
            return 0;
        if (spins % 64 == 0)
            std::this_thread::yield();
        else
            CpuRelax();
    }
}

void cHeap::Unlock()
{
    m_busy.store(0, std::memory_order_release);
}

void cHeap::CopyName(const char* name)
{
    // Zeroing first and copying at most 31 characters guarantees a terminator.
    std::memset(m_name, 0, sizeof(m_name));
    if (name) std::strncpy(m_name, name, sizeof(m_name) - 1);
}

// The pool flag, the registry link and the busy word are left alone; the last matters because
// Reset holds it during this call.
void cHeap::ResetBase()
{
    if (m_storage)
    {
        // Storage must go back to the allocator it came from, and this flag is the only record of
        // that. It is therefore cleared only after the release.
        if (m_storageFromC)
            std::free(m_storage);
        else
            delete[] m_storage;
    }
    std::memset(m_name, 0, sizeof(m_name));
    m_storage = m_start = m_end = nullptr;
    m_size = 0;
    m_freeList = m_usedList = kNil;
    m_created = 0;
    m_snapshotBase = 0;
    m_peakUsedBytes = m_peakUsedBlocks = 0;
    m_storageFromC = 0;
    m_growBy = 0;
    m_blockCountGiven = 0;
    std::memset(m_snapshot, 0, sizeof(m_snapshot));
}

// Every pointer handed out before becomes invalid. Afterwards Create can be used again, since the
// created mark is gone.
void cHeap::Reset()
{
    Lock(1);
    ResetBase();
    Unlock();
}

int cHeap::Create(std::uint32_t size, const char* name)
{
    // Rounded down, so 1003 becomes 1000 and the storage ends on a block boundary.
    size &= ~3u;
    // Offsets are 32-bit and the top value marks an empty link.
    if (m_isPool || m_created || size < 2 * kMinBlock || size > 0xFFFFFF00u) return 0;
    auto* storage = static_cast<std::uint8_t*>(std::malloc(size));
    if (!storage) return 0;
    Lock(1);
    CopyName(name);
    m_storage = m_start = storage;
    m_storageFromC = 1;
    m_size = size;
    m_end = m_start + size;
    m_created = 1;
    Unlock();
    // Has to follow Unlock, because Clear takes the busy word itself.
    Clear();
    return 1;
}

// Copying through memcpy allows word access to raw byte storage without breaking the aliasing
// rules.
std::uint32_t cHeap::Word(std::uint32_t offset) const
{
    std::uint32_t value;
    std::memcpy(&value, m_start + offset, 4);
    return value;
}

void cHeap::SetWord(std::uint32_t offset, std::uint32_t value)
{
    std::memcpy(m_start + offset, &value, 4);
}

// The size covers header, payload and trailer. With the copy in the last four bytes, a block at
// offset b finds its predecessor at b - Word(b - 4).
void cHeap::SetBlockSize(std::uint32_t block, std::uint32_t size)
{
    SetWord(block + 8, size);
    SetWord(block + size - 4, size);
}

// The head must belong to the list the block is on, because it is rewritten when the block comes
// first.
void cHeap::ListRemove(std::uint32_t& head, std::uint32_t block)
{
    std::uint32_t prev = Word(block), next = Word(block + 4);
    if (prev != kNil)
        SetWord(prev + 4, next);
    else
        head = next;
    if (next != kNil) SetWord(next, prev);
    SetWord(block, kNil);
    SetWord(block + 4, kNil);
}

// New entries go to the front, so a block just freed is the first one the next search looks at.
void cHeap::ListPush(std::uint32_t& head, std::uint32_t block)
{
    SetWord(block, kNil);
    SetWord(block + 4, head);
    if (head != kNil) SetWord(head, block);
    head = block;
}

// The replaced block keeps its old links, so the caller has to put it on another list before
// anything follows them.
void cHeap::ListReplace(std::uint32_t& head, std::uint32_t block, std::uint32_t with)
{
    std::uint32_t prev = Word(block), next = Word(block + 4);
    SetWord(with, prev);
    SetWord(with + 4, next);
    if (prev != kNil)
        SetWord(prev + 4, with);
    else
        head = with;
    if (next != kNil) SetWord(next, with);
}

// Forgets all allocations at once by laying a single free block over the whole storage; earlier
// pointers must not be used again. Without storage only the lists are emptied. Peaks and snapshots
// stay.
void cHeap::Clear()
{
    Lock(1);
    m_usedList = kNil;
    m_freeList = kNil;
    if (m_created)
    {
        SetWord(0, kNil);
        SetWord(4, kNil);
        SetWord(12, 0);
        SetBlockSize(0, m_size);
        m_freeList = 0;
    }
    Unlock();
}

// Before Create both bounds are null, so no pointer matches. An address in range need not be a
// live payload; Free and GetAllocSize check that separately.
int cHeap::Owns(const void* pointer) const
{
    auto p = reinterpret_cast<std::uintptr_t>(pointer);
    return p >= reinterpret_cast<std::uintptr_t>(m_start) && p < reinterpret_cast<std::uintptr_t>(m_end);
}

// Moves a free block's header forward by pad bytes, keeping its place in the free list; returns the new
// offset.
std::uint32_t cHeap::MoveHeader(std::uint32_t block, std::uint32_t pad)
{
    // All four fields are read before any write, because with a pad below 16 the new header
    // overlaps the old one. The trailer stays where it was and only its value shrinks. The pad
    // bytes in front belong to no block until the caller assigns them.
    std::uint32_t prev = Word(block), next = Word(block + 4);
    std::uint32_t size = BlockSize(block), flags = BlockFlags(block);
    std::uint32_t moved = block + pad;
    SetWord(moved, prev);
    SetWord(moved + 4, next);
    SetWord(moved + 12, flags & kFlagsKept);
    SetBlockSize(moved, size - pad);
    if (prev != kNil)
        SetWord(prev + 4, moved);
    else
        m_freeList = moved;
    if (next != kNil) SetWord(next, moved);
    return moved;
}

// Turns a free block into a used one with n payload bytes. The block must have at least that much
// payload, or the unsigned subtractions wrap.
void cHeap::SplitBlock(std::uint32_t block, std::uint32_t n)
{
    std::uint32_t size = BlockSize(block);
    std::uint32_t taken = n + kBlockOverhead;
    // A rest of 20 bytes or less could hold no payload, so the whole block is given away. For a
    // block of 100, n = 60 takes 80 and leaves 20: no split. With n = 56 it takes 76, and the
    // remaining 24 become a free block.
    if (size - kBlockOverhead == n || size - taken <= kMinBlock)
    {
        ListRemove(m_freeList, block);
    }
    else
    {
        std::uint32_t rest = block + taken;
        SetWord(rest + 12, 0);
        SetBlockSize(rest, size - taken);
        // The rest inherits the block's place in the free list, which keeps the search order
        // unchanged.
        ListReplace(m_freeList, block, rest);
        SetBlockSize(block, taken);
    }
    ListPush(m_usedList, block);
    SetWord(block + 12, BlockFlags(block) | kFlagInUse);
    SetBlockSize(block, BlockSize(block));
}

std::uint32_t cHeap::UsedBytesLocked() const
{
    std::uint32_t total = 0;
    for (std::uint32_t b = m_usedList; b != kNil; b = Word(b + 4))
        total += BlockSize(b) + kBlockOverhead;
    return total;
}

std::uint32_t cHeap::UsedCountLocked() const
{
    std::uint32_t count = 0;
    for (std::uint32_t b = m_usedList; b != kNil; b = Word(b + 4))
        ++count;
    return count;
}

// Runs inside Alloc with the busy word held, so whatever the graph writer calls on this heap must
// not lock. It walks the used list twice, making each tracked allocation slower as live blocks
// grow in number.
void cHeap::TrackPeaks()
{
    std::uint32_t used = UsedBytesLocked();
    if (used > m_peakUsedBytes)
    {
        m_peakUsedBytes = used;
        if (m_registry) m_registry->WriteGraph();
    }
    else if (g_HeapGraphEveryAlloc.load(std::memory_order_relaxed) && m_registry)
    {
        m_registry->WriteGraph();
    }
    m_peakUsedBlocks = std::max(m_peakUsedBlocks, UsedCountLocked());
}

void* cHeap::Alloc(std::uint32_t size, std::uint32_t alignment, const char* /*tag*/)
{
    // Every header sits on a 4-byte boundary, so an odd alignment is met through a multiple of 4 as well.
    std::uint64_t align = alignment > 1 ? std::lcm<std::uint64_t>(alignment, 4) : 1;
    // Computed in 64 bits so a size near the 32-bit limit cannot wrap. For size 10 and alignment
    // 16, need is 12 and wanted is 28: room for the payload plus the worst shift.
    std::uint64_t need = (std::uint64_t{size} + 3) & ~std::uint64_t{3};
    std::uint64_t wanted = (std::uint64_t{size} + (alignment > 1 ? align : 0) + 3) & ~std::uint64_t{3};
    // Also refuses everything on a heap without storage, whose size is 0.
    if (wanted + kBlockOverhead > m_size) return nullptr;

    Lock(1);
    std::uint32_t n = static_cast<std::uint32_t>(wanted);
    std::uint32_t block = kNil;
    for (std::uint32_t b = m_freeList; b != kNil; b = Word(b + 4))
    {
        std::uint32_t bsize = BlockSize(b);
        if (bsize - kBlockOverhead < n) continue;
        std::uint32_t pad = 0;
        if (align > 1)
        {
            auto address = reinterpret_cast<std::uintptr_t>(m_start + b + 16);
            // The outer remainder turns a full step into 0 for an aligned address. With alignment
            // 16, an address 4 past a boundary gives 12.
            pad = static_cast<std::uint32_t>((align - address % align) % align);
        }
        if (pad == 0)
        {
            block = b;
            break;
        }
        if (b != 0)
        {
            // The physical predecessor takes the pad bytes.
            std::uint32_t pred = b - Word(b - 4);
            block = MoveHeader(b, pad);
            // The predecessor may be a live allocation; its payload then grows by pad, and
            // GetAllocSize reports the larger figure.
            SetBlockSize(pred, BlockSize(pred) + pad);
            // The shift was already counted in wanted. As pad is smaller than align, what remains
            // still covers need.
            n -= pad;
            break;
        }
        // The first block has no predecessor: leave the pad in front of it as a free block of its own.
        while (pad < kMinBlock)
            pad += static_cast<std::uint32_t>(align);
        // Raising pad to a full block can use more than wanted allowed for, so the fit is tested
        // again. Passing this test also keeps the subtraction below from wrapping.
        if (std::uint64_t{bsize} < std::uint64_t{pad} + kBlockOverhead + need) continue;
        // Uses what is left of the allowance if that still covers the payload: size 100 with
        // alignment 64 has n = 164, and a pad of 24 leaves 140. For size 10 with alignment 16, n =
        // 28 minus a pad of 24 leaves 4, so need (12) is used.
        std::uint32_t after = n > pad && n - pad >= need ? n - pad : static_cast<std::uint32_t>(need);
        if (bsize - pad - kBlockOverhead < after) continue;
        block = MoveHeader(b, pad);
        SetWord(12, 0);
        SetBlockSize(0, pad);
        ListPush(m_freeList, 0);
        n = after;
        break;
    }
    // A block reaching the very end of storage is refused too. On a fresh heap of 1000 with
    // alignment 1, a request for 980 ends at 1000 and fails, while 976 ends at 996 and succeeds.
    if (block == kNil || std::uint64_t{block} + n + kBlockOverhead >= m_size)
    {
        Unlock();
        return nullptr;
    }
    SplitBlock(block, n);
    // Done after the split so that the new block is already on the used list and is counted.
    if (g_HeapPeakTracking.load(std::memory_order_relaxed)) TrackPeaks();
    Unlock();
    return m_start + block + 16;
}

// Called without the busy word held. Refusing this heap as owner stops Free from calling itself
// without end.
int cHeap::HandForeignFree(void* pointer)
{
    cHeap* owner = m_registry ? m_registry->FindOwner(pointer) : nullptr;
    if (!owner || owner == this) return 0;
    return owner->Free(pointer);
}

int cHeap::Free(void* pointer)
{
    if (!Owns(pointer)) return HandForeignFree(pointer);
    Lock(1);
    auto offset = static_cast<std::uint32_t>(static_cast<std::uint8_t*>(pointer) - m_start);
    // Only a live block's payload address is accepted; anything else would corrupt the lists.
    if (offset < 16 || (offset & 3) || !(BlockFlags(offset - 16) & kFlagInUse))
    {
        Unlock();
        return 0;
    }
    std::uint32_t block = offset - 16;
    ListRemove(m_usedList, block);
    std::uint32_t next = block + BlockSize(block);
    // The margin is tested first, so the flags of a header beyond the storage are not read when
    // the block is the last one. With a size of 1000, a free neighbour at 960 is absorbed and one
    // at 964 stays separate.
    if (std::uint64_t{next} + kMergeMargin <= m_size && !(BlockFlags(next) & kFlagInUse))
    {
        // Unlinked while its header still counts as one; afterwards those bytes are part of the
        // larger block. Only the links are cleared, so its size can still be read.
        ListRemove(m_freeList, next);
        SetBlockSize(block, BlockSize(block) + BlockSize(next));
    }
    SetWord(block + 12, BlockFlags(block) & ~kFlagInUse);
    // Offset 0 has no trailer in front of it, hence the special case.
    std::uint32_t pred = block != 0 ? block - Word(block - 4) : kNil;
    if (pred != kNil && !(BlockFlags(pred) & kFlagInUse))
    {
        // The predecessor's header survives and takes in everything behind it: 40 bytes before a
        // freed 48 that already absorbed 32 make one block of 120.
        SetBlockSize(pred, BlockSize(pred) + BlockSize(block));
        ListRemove(m_freeList, pred);
        ListPush(m_freeList, pred);
    }
    else
    {
        ListPush(m_freeList, block);
    }
    Unlock();
    return 1;
}

// The answer can exceed the size asked for, since rounding, alignment room and an unsplit rest all
// stay in the payload.
std::uint32_t cHeap::GetAllocSize(void* pointer)
{
    if (!Owns(pointer)) return 0;
    Lock(1);
    auto offset = static_cast<std::uint32_t>(static_cast<std::uint8_t*>(pointer) - m_start);
    std::uint32_t result = 0;
    if (offset >= 16 && !(offset & 3) && (BlockFlags(offset - 16) & kFlagInUse))
        result = BlockSize(offset - 16) - kBlockOverhead;
    Unlock();
    return result;
}

// The new block comes from this heap even when the old one belongs to another, so this also moves
// data between heaps. Size 0 is not a free: it still returns a small block.
void* cHeap::Realloc(void* pointer, std::uint32_t size)
{
    if (!pointer) return Alloc(size, 16, "Realloc");
    cHeap* owner = Owns(pointer) ? this : (m_registry ? m_registry->FindOwner(pointer) : nullptr);
    if (!owner) return nullptr;
    std::uint32_t old = owner->GetAllocSize(pointer);
    if (old == 0) return nullptr;
    if (old == size) return pointer;
    void* fresh = Alloc(size, 16, "Realloc");
    // The old block has not been touched, so the caller's pointer stays valid when this returns
    // null.
    if (!fresh) return nullptr;
    std::memcpy(fresh, pointer, std::min(size, old));
    owner->Free(pointer);
    return fresh;
}

// Counts blocks on the used list whose in-use flag is lost. Sizes, trailers and the free list are
// not examined, so 0 does not prove the heap intact.
std::uint32_t cHeap::Check()
{
    Lock(1);
    std::uint32_t damaged = 0;
    for (std::uint32_t b = m_usedList; b != kNil; b = Word(b + 4))
        if (!(BlockFlags(b) & kFlagInUse)) ++damaged;
    Unlock();
    return damaged;
}

std::uint32_t cHeap::CountFree()
{
    Lock(1);
    std::uint32_t count = 0;
    for (std::uint32_t b = m_freeList; b != kNil; b = Word(b + 4))
        ++count;
    Unlock();
    return count;
}

std::uint32_t cHeap::CountUsed()
{
    Lock(1);
    std::uint32_t count = UsedCountLocked();
    Unlock();
    return count;
}

// This is payload, but an aligned request needs room for the shift as well: with 100 as the
// answer, Alloc of 100 at alignment 16 looks for 116 and fails.
std::uint32_t cHeap::GetLargestFree()
{
    Lock(1);
    std::uint32_t largest = 0;
    for (std::uint32_t b = m_freeList; b != kNil; b = Word(b + 4))
        largest = std::max(largest, BlockSize(b) - kBlockOverhead);
    Unlock();
    return largest;
}

// Includes the 20 bytes of overhead in each free block: a fresh heap of 1000 reports 1000 here but
// 980 as its largest free payload.
std::uint32_t cHeap::GetFreeBytes()
{
    Lock(1);
    std::uint32_t total = 0;
    for (std::uint32_t b = m_freeList; b != kNil; b = Word(b + 4))
        total += BlockSize(b);
    Unlock();
    return total;
}

std::uint32_t cHeap::GetUsedBytes()
{
    Lock(1);
    std::uint32_t total = UsedBytesLocked();
    Unlock();
    return total;
}

// Reads only fields that need no lock, so the graph can be written from inside an allocation.
void cHeap::GetStats(cHeapStats* out)
{
    if (!out) return;
    // The heap's name is only 32 bytes long, so the rest of the 64-byte field has to be cleared to
    // keep the record NUL-padded.
    std::memset(out->name, 0, sizeof(out->name));
    std::memcpy(out->name, m_name, sizeof(m_name));
    out->blockCount = m_blockCountGiven;
    out->blockSize = 1;
    out->growBy = m_growBy;
    out->kind = HEAP_KIND_GENERAL;
    out->peakUsedBytes = m_peakUsedBytes;
}

// Must be called without the busy word, as both counts take it. They are taken one after the
// other, so another thread may allocate in between.
void cHeap::SetBookmark()
{
    m_snapshot[0] = m_snapshotBase;
    if (!m_isPool)
    {
        m_snapshot[2] = CountUsed();
        m_snapshot[3] = CountFree();
    }
}
