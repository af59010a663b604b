/*
 * Checks a registry that gives pool heaps numbered slots, keeps a default heap beside them and
 * finds which heap owns a pointer. The tests build a registry on the stack, create pools in it and
 * follow allocation, release, destruction and reporting through return values and counts. The
 * installed heap slots, the peak switch and the message hook are globals shared between tests, so
 * a test that sets one must leave it reset. Two tests decode the written graph file with ReadFile
 * and U32At.
 */
#include "engine/core/heap_registry.h"
#include "engine/core/pool_heap.h"
#include "platform/path_resolver.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so callers assert the size before they index
// into the result.
std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lowest byte first: 00 10 00 00 gives 0x10 << 8 = 4096. Nothing checks bounds, so offset + 3 must
// lie inside the vector.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // The bytes promote to int, and a top byte of 0x80 or more shifted by 24 would not fit a
    // signed one, hence the cast.
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

TEST(HeapRegistry, SlotsFillInOrderAndAFreedSlotIsReused)
{
    cHeapRegistry registry;
    for (int i = 0; i < cHeapRegistry::kMaxHeaps; ++i)
    {
        // The return value is the slot index, from 0 up; the registry id is one higher, so slot 41
        // carries id 42.
        ASSERT_EQ(i, registry.CreatePoolHeap(16, 2, ("Pool " + std::to_string(i)).c_str(), 1, 4));
        ASSERT_EQ(static_cast<std::uint32_t>(i) + 1, registry.GetHeap(i)->GetRegistryId());
    }
    EXPECT_EQ(-1, registry.CreatePoolHeap(16, 2, "One too many", 1, 4));

    EXPECT_EQ(1, registry.DestroyHeap(registry.GetHeap(41)));
    EXPECT_EQ(nullptr, registry.GetHeap(41));
    EXPECT_EQ(41, registry.CreatePoolHeap(16, 2, "Again", 1, 4));
    EXPECT_EQ(42u, registry.GetHeap(41)->GetRegistryId());
    EXPECT_EQ(registry.GetHeap(41), registry.FindByName("Again"));
}

TEST(HeapRegistry, RefusedPoolLeavesItsSlotFree)
{
    cHeapRegistry registry;
    // A pool of 0 blocks is refused with -1, and slot 0 must still be there for the next one.
    EXPECT_EQ(-1, registry.CreatePoolHeap(16, 0, "Empty", 1, 4));
    EXPECT_EQ(nullptr, registry.GetHeap(0));
    EXPECT_EQ(0, registry.CreatePoolHeap(16, 1, "Fine", 1, 4));
}

TEST(HeapRegistry, FindsTheOwnerOfAPointerAndFreesThroughAnyHeap)
{
    cHeapRegistry registry;
    cHeap* first = registry.GetHeap(registry.CreatePoolHeap(288, 10, "Players", 10, 1));
    cHeap* second = registry.GetHeap(registry.CreatePoolHeap(972, 10, "Clubs", 10, 1));
    void* club = second->Alloc(972);
    void* fromC = std::malloc(16);

    EXPECT_EQ(second, registry.FindOwner(club));
    // Offset 971 is the last of 972 bytes: ownership goes by address range, not by the start of a
    // block.
    EXPECT_EQ(second, registry.FindOwner(static_cast<std::uint8_t*>(club) + 971));
    EXPECT_EQ(first, registry.FindOwner(first->Alloc(288)));
    EXPECT_EQ(nullptr, registry.FindOwner(fromC));

    // A heap that does not own the pointer passes the release to the owner, so the count of second
    // falls. The default heap does the same below, without storage of its own.
    EXPECT_EQ(1, first->Free(club));
    EXPECT_EQ(0u, second->CountUsed());
    void* again = second->Alloc(972);
    EXPECT_EQ(1, registry.GetDefaultHeap()->Free(again));
    EXPECT_EQ(0u, second->CountUsed());
    EXPECT_EQ(0, first->Free(fromC));
    std::free(fromC);
}

TEST(HeapRegistry, DestroyHeapOnlyForItsOwnHeaps)
{
    cHeapRegistry registry;
    int slot = registry.CreatePoolHeap(40, 100, "cUI_Message", 20, 16);
    cPoolHeap stranger;
    ASSERT_EQ(1, stranger.Create(40, 4, "Stranger", 1, 4));

    EXPECT_EQ(0, registry.DestroyHeap(&stranger));
    EXPECT_EQ(0, registry.DestroyHeap(nullptr));
    EXPECT_EQ(1, stranger.IsCreated());
    ASSERT_NE(nullptr, registry.GetHeap(slot));

    ASSERT_EQ(1, registry.GetDefaultHeap()->Create(1024, "Default"));
    // The default heap loses its storage while its object stays, so it can still be queried
    // afterwards.
    EXPECT_EQ(1, registry.DestroyHeap(registry.GetDefaultHeap()));
    EXPECT_EQ(0, registry.GetDefaultHeap()->IsCreated());
    EXPECT_EQ(0u, registry.CheckAll());
}

TEST(HeapRegistry, DestroyingAHeapUninstallsIt)
{
    cHeapRegistry registry;
    cHeap* game = registry.GetHeap(registry.CreatePoolHeap(64, 4, "Game", 1, 16));
    cHeap* ui = registry.GetHeap(registry.CreatePoolHeap(64, 4, "UI", 1, 16));
    g_HeapSlots[HEAP_SLOT_GAME] = game;
    g_HeapSlots[HEAP_SLOT_UI] = ui;
    void* p = HeapSlotAlloc(HEAP_SLOT_GAME, 64, 16, "KDXCOL");
    EXPECT_EQ(game, registry.FindOwner(p));
    HeapSlotFree(HEAP_SLOT_GAME, p);

    // Global slots pointing to the destroyed heap are cleared and the others kept, so slot
    // allocations cannot reach a dead heap.
    registry.DestroyHeap(game);
    EXPECT_EQ(nullptr, g_HeapSlots[HEAP_SLOT_GAME]);
    EXPECT_EQ(ui, g_HeapSlots[HEAP_SLOT_UI]);
    registry.DestroyAll();
    EXPECT_EQ(nullptr, g_HeapSlots[HEAP_SLOT_UI]);

    // An empty slot still serves the request, with its alignment. The block is released while the
    // slot is still empty, so both calls see the same state.
    void* general = HeapSlotAlloc(HEAP_SLOT_GAME, 100, 64, "KDXCOL");
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(general) % 64);
    HeapSlotFree(HEAP_SLOT_GAME, general);
}

TEST(HeapRegistry, ConfigurationRaisesButNeverLowersABlockCount)
{
    cHeapRegistry registry;
    cHeapStats players{};
    std::strcpy(players.name, "Players");
    players.blockCount = 5000;
    cHeapStats clubs{};
    std::strcpy(clubs.name, "Clubs");
    clubs.blockCount = 2;
    registry.AddConfig(players);
    registry.AddConfig(clubs);

    auto* raised =
        static_cast<cPoolHeap*>(registry.GetHeap(registry.CreatePoolHeap(288, 10, "Players", 10, 1)));
    auto* kept = static_cast<cPoolHeap*>(registry.GetHeap(registry.CreatePoolHeap(972, 10, "Clubs", 10, 1)));
    // The larger of the configured and requested counts wins, and GetBlockCount reports one more:
    // max(5000, 10) + 1 = 5001, max(2, 10) + 1 = 11.
    EXPECT_EQ(5001u, raised->GetBlockCount());
    EXPECT_EQ(11u, kept->GetBlockCount());
    EXPECT_EQ(nullptr, registry.FindConfig(""));

    // The configuration goes with the heaps, so it has to be added again before pools are rebuilt.
    registry.DestroyAll();
    EXPECT_EQ(nullptr, registry.FindConfig("Players"));
}

// Header "RTR\0", count, default heap storage size; then 84 bytes per heap in slot order.
TEST(HeapRegistry, GraphFileLayout)
{
    cHeapRegistry registry;
    registry.CreatePoolHeap(72, 294, "cUI_Event", 20, 16);
    registry.CreatePoolHeap(30, 7, "", 3, 1);
    int gap = registry.CreatePoolHeap(8, 1, "Gone", 1, 4);
    registry.CreatePoolHeap(8, 1, "Third", 1, 4);
    registry.DestroyHeap(registry.GetHeap(gap));
    registry.DestroyHeap(registry.FindByName("Third"));

    ScratchRoot root;
    ASSERT_EQ(1, registry.WriteGraph());
    std::vector<std::uint8_t> bytes = ReadFile(root.Folder() / "MEMGPH.BIN");
    // 12 header bytes and two records of 84 make 180; the two destroyed pools leave no record.
    // Stopping on a mismatch keeps the reads below inside the vector.
    ASSERT_EQ(180u, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), "RTR\0", 4));
    EXPECT_EQ(2u, U32At(bytes, 4));
    EXPECT_EQ(0u, U32At(bytes, 8));

    struct Expected
    {
        const char* name;
        std::uint32_t blockCount, blockSize, growBy, kind, peak;
    } expected[] = {{"cUI_Event", 294, 80, 20, 1, 0}, {"Not Defined", 7, 32, 3, 1, 0}};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        std::size_t record = 12 + 84 * static_cast<std::size_t>(i);
        std::string name(reinterpret_cast<const char*>(&bytes[record]), 64);
        EXPECT_EQ(std::string(expected[i].name) + std::string(64 - std::strlen(expected[i].name), '\0'),
                  name);
        EXPECT_EQ(expected[i].blockCount, U32At(bytes, record + 64));
        // The size is recorded after rounding: 72 at alignment 16 becomes 80, and 30 becomes 32
        // even at alignment 1.
        EXPECT_EQ(expected[i].blockSize, U32At(bytes, record + 68));
        EXPECT_EQ(expected[i].growBy, U32At(bytes, record + 72));
        EXPECT_EQ(expected[i].kind, U32At(bytes, record + 76));
        EXPECT_EQ(expected[i].peak, U32At(bytes, record + 80));
    }

    ASSERT_EQ(1, registry.GetDefaultHeap()->Create(4096, "Default"));
    EXPECT_EQ(4096u, U32At(registry.BuildGraph(), 8));
    EXPECT_EQ(0, registry.WriteGraph("no_such_dir\\MEMGPH.BIN"));
}

// With peak tracking on, each new peak of a general heap rewrites the graph.
TEST(HeapRegistry, PeakTrackingWritesTheGraphAtEachNewPeak)
{
    ScratchRoot root;
    struct SwitchOff
    {
        // Resets the global even when an ASSERT leaves the test early. Locals die in reverse
        // order: the registry, then this switch, then the scratch folder, so the folder exists for
        // as long as tracking is on.
        ~SwitchOff() { g_HeapPeakTracking = 0; }
    } switchOff;

    cHeapRegistry registry;
    registry.CreatePoolHeap(16, 1, "Pool", 1, 4);
    cHeap* heap = registry.GetDefaultHeap();
    ASSERT_EQ(1, heap->Create(4096, "Default"));
    g_HeapPeakTracking = 1;
    void* a = heap->Alloc(100, 1);
    heap->Free(a);
    // This block would count 60 + 20 + 20 = 100 bytes, below the 140 reached by the freed one, so
    // the peak must not move.
    heap->Alloc(60, 1);
    EXPECT_EQ(140u, heap->GetPeakUsedBytes()); // 120-byte block and 20 more per block, as reported
    EXPECT_EQ(1u, heap->GetPeakUsedBlocks());
    std::vector<std::uint8_t> bytes = ReadFile(root.Folder() / "MEMGPH.BIN");
    ASSERT_EQ(12u + 84, bytes.size());
    EXPECT_EQ(4096u, U32At(bytes, 8));
}

TEST(HeapRegistry, ReportAllWritesTheBannersPerHeap)
{
    // Static, so the hook lambda can reach it without a capture; it outlives the test, hence the
    // clear.
    static std::vector<std::string> lines;
    lines.clear();
    g_DebugMessageHook = [](const char* text) { lines.emplace_back(text); };
    cHeapRegistry registry;
    registry.CreatePoolHeap(16, 1, "A", 1, 4);
    registry.CreatePoolHeap(16, 1, "B", 1, 4);
    registry.ReportAll();
    g_DebugMessageHook = EmptyMessageHook;

    const std::string row = std::string(103, '>') + "\n";
    std::vector<std::string> once = {row, ">>>>\n", ">>>>\n", row};
    std::vector<std::string> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    // Two pools give two groups of four lines. The hook was set before they were created, so
    // creation itself must print nothing.
    EXPECT_EQ(expected, lines);
}

// A general heap can take over a block of any registered heap, copying what the block holds.
TEST(HeapRegistry, ReallocMovesAPoolBlockIntoAGeneralHeap)
{
    cHeapRegistry registry;
    cHeap* pool = registry.GetHeap(registry.CreatePoolHeap(32, 4, "Small", 1, 4));
    cHeap* general = registry.GetDefaultHeap();
    ASSERT_EQ(1, general->Create(4096, "Default"));
    // 64 bytes need more than one 32-byte block. Bytes 32 to 63 later show that Realloc copied the
    // whole run and not just its first block.
    auto* p = static_cast<std::uint8_t*>(pool->Alloc(64));
    for (int i = 0; i < 64; ++i)
        p[i] = static_cast<std::uint8_t>(i);

    auto* moved = static_cast<std::uint8_t*>(general->Realloc(p, 100));
    ASSERT_NE(nullptr, moved);
    EXPECT_TRUE(general->Owns(moved));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(i, moved[i]);
    EXPECT_EQ(0u, pool->CountUsed());
}
} // namespace
