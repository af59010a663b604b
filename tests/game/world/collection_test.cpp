#include "game/world/collection.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Item
{
    static inline int live = 0;
    RecordRef ref;
    int value = 0;

    Item() { ++live; }
    ~Item() { --live; }
    RecordRef GetRef() const { return ref; }
};

using Table = cCollection<Item>;

// Makes records at the given indexes with their own references set, as the tables' loaders do.
void Fill(Table& table, std::initializer_list<int32_t> indexes)
{
    for (int32_t index : indexes)
    {
        ASSERT_EQ(table.CreateAt(index), index);
        table.Get(index)->ref = RecordRef(static_cast<uint16_t>(index), kKindPlayer);
        table.Get(index)->value = index;
    }
}

TEST(Collection, SlotCountIsCapacityPlusOneAtLeast32)
{
    struct Case
    {
        const char* name;
        int32_t capacity, slots;
    };
    const Case cases[] = {
        {"Users", 1, 32}, {"BusMans", 10, 32},      {"x", 30, 32}, {"x", 31, 32}, {"x", 32, 33},
        {"x", 0, 32},     {"Players", 18008, 18009}};
    for (const Case& c : cases)
    {
        Table table;
        ASSERT_EQ(table.Init(c.name, c.capacity), 0);
        EXPECT_EQ(table.GetSlotCount(), c.slots) << c.capacity;
        EXPECT_EQ(table.GetIndexAllocator().GetCapacity(), static_cast<uint32_t>(c.slots)) << c.capacity;
        EXPECT_STREQ(table.GetName(), c.name);
        EXPECT_TRUE(table.IsInitialised());
        // The last slot is usable, the one after it is not.
        EXPECT_EQ(table.CreateAt(c.slots - 1), c.slots - 1);
        EXPECT_EQ(table.CreateAt(c.slots), kNoSlot);
    }
    EXPECT_EQ(Item::live, 0);
}

TEST(Collection, LongNameIsCutToFifteenCharacters)
{
    Table table;
    ASSERT_EQ(table.Init("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 5), 0);
    EXPECT_STREQ(table.GetName(), "ABCDEFGHIJKLMNO");
}

TEST(Collection, RefusedSlotsAnswerNoSlotAndChangeNothing)
{
    Table table;
    ASSERT_EQ(table.Init("Stadiums", 40), 0);
    Fill(table, {3});
    Item* first = table.Get(3);
    for (int32_t index : {0, -1, 41, 42, 1000, 3})
        EXPECT_EQ(table.CreateAt(index), kNoSlot) << index;
    EXPECT_EQ(table.Get(3), first);
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetHighestIndex(), 3);
    EXPECT_EQ(Item::live, 1);

    // A table that was never initialised refuses every index.
    Table empty;
    EXPECT_EQ(empty.CreateAt(1), kNoSlot);
    EXPECT_EQ(empty.Get(1), nullptr);
    EXPECT_EQ(empty.ForEach([](Item*, void*) { return 1; }, nullptr), 0);

    Item* loose = new Item;
    EXPECT_EQ(table.PutAt(3, loose), kNoSlot);
    EXPECT_EQ(table.PutAt(5, nullptr), kNoSlot);
    EXPECT_EQ(table.PutAt(5, loose), 0);
    EXPECT_EQ(table.Get(5), loose);
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(Collection, DeletingTheHighestRecordShortensWalks)
{
    Table table;
    ASSERT_EQ(table.Init("Clubs", 100), 0);
    Fill(table, {2, 9, 40});
    EXPECT_EQ(table.Get(41), nullptr);
    EXPECT_EQ(table.DeleteAt(40), 0);
    EXPECT_EQ(table.DeleteAt(40), kTableSlotEmpty);
    EXPECT_EQ(table.GetHighestIndex(), 9);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.Get(40), nullptr);

    std::vector<int> seen;
    table.ForEach(
        [](Item* item, void* user)
        {
            static_cast<std::vector<int>*>(user)->push_back(item->value);
            return 0;
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<int>{2, 9}));
    EXPECT_EQ(Item::live, 2);
}

TEST(Collection, ForEachAnswers4AtTheFirstNonZeroCallback)
{
    Table table;
    ASSERT_EQ(table.Init("Players", 50), 0);
    Fill(table, {1, 4, 7, 20});
    for (int answer : {1, 7, -1})
    {
        struct Walk
        {
            int answer;
            std::vector<int> seen;
        } walk{answer, {}};
        EXPECT_EQ(table.ForEach(
                      [](Item* item, void* user)
                      {
                          Walk* w = static_cast<Walk*>(user);
                          w->seen.push_back(item->value);
                          return item->value == 7 ? w->answer : 0;
                      },
                      &walk),
                  4)
            << answer;
        EXPECT_EQ(walk.seen, (std::vector<int>{1, 4, 7})) << answer;
    }
    EXPECT_EQ(table.ForEach(nullptr, nullptr), 0);
    EXPECT_EQ(table.ForEach([](Item*, void*) { return 0; }, nullptr), 0);
}

// A callback that removes records (as a squad trim does) must not make the walk read a freed slot.
TEST(Collection, ForEachSurvivesCallbacksThatDeleteRecords)
{
    Table table;
    ASSERT_EQ(table.Init("Players", 50), 0);
    Fill(table, {1, 2, 3, 30});
    std::vector<int> seen;
    struct Context
    {
        Table* table;
        std::vector<int>* seen;
    } context{&table, &seen};
    EXPECT_EQ(table.ForEach(
                  [](Item* item, void* user)
                  {
                      Context* c = static_cast<Context*>(user);
                      c->seen->push_back(item->value);
                      if (item->value == 2)
                      {
                          c->table->DeleteAt(30);
                          c->table->DeleteAt(2);
                      }
                      return 0;
                  },
                  &context),
              0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(table.GetHighestIndex(), 3);
}

TEST(Collection, FullTableHasNoFreeIndexThatCreateAtAccepts)
{
    Table table;
    ASSERT_EQ(table.Init("BusMans", 10), 0); // 32 slots: indexes 1 .. 31
    for (int32_t i = 1; i < table.GetSlotCount(); ++i)
        ASSERT_EQ(table.CreateAt(table.GetFreeIndex()), i);
    const int32_t free = table.GetFreeIndex();
    EXPECT_TRUE(free == 0 || free >= table.GetSlotCount()) << free;
    EXPECT_EQ(table.CreateAt(free), kNoSlot);
    EXPECT_EQ(table.GetCount(), 31);
    table.DeleteAt(17);
    EXPECT_EQ(table.GetFreeIndex(), 17);
}

TEST(Collection, ClearAndDeleteAllDestroyEveryRecord)
{
    Table table;
    ASSERT_EQ(table.Init("Coaches", 100), 0);
    Fill(table, {1, 50, 100});
    table.SetAuxList(new RecordRefList(4));
    table.GetObjectList().Append(new Item);
    EXPECT_EQ(table.GetFlags(), Table::kFlagAuxList | Table::kFlagInitialised);

    table.DeleteAll();
    EXPECT_EQ(Item::live, 0);
    EXPECT_TRUE(table.GetObjectList().IsEmpty());
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetHighestIndex(), 0);
    EXPECT_STREQ(table.GetName(), "Coaches");
    EXPECT_EQ(table.CreateAt(100), 100); // the slots stay

    table.Clear();
    EXPECT_EQ(Item::live, 0);
    EXPECT_STREQ(table.GetName(), "");
    EXPECT_EQ(table.GetFlags(), 0u);
    EXPECT_EQ(table.GetAuxList(), nullptr);
    EXPECT_EQ(table.GetSlotCount(), 0);
    EXPECT_EQ(table.CreateAt(1), kNoSlot);

    // Init again after use starts empty.
    Fill(table, {});
    ASSERT_EQ(table.Init("Coaches", 100), 0);
    EXPECT_EQ(table.GetCount(), 0);
}

int IsOdd(void*, Item* item)
{
    return item->value % 2;
}

TEST(Collection, CollectCountsEveryMatchButKeepsWhatFits)
{
    Table table;
    ASSERT_EQ(table.Init("Physios", 100), 0);
    Fill(table, {1, 2, 3, 5, 7, 8, 9});
    RecordRefList list(2);
    EXPECT_EQ(table.Collect(&list, IsOdd, nullptr), 5);
    EXPECT_EQ(list.GetLength(), 2);
    EXPECT_EQ(list.Get(0), RecordRef(1, kKindPlayer));
    EXPECT_EQ(list.Get(1), RecordRef(3, kKindPlayer));
    EXPECT_EQ(table.Collect(nullptr, IsOdd, nullptr), 0);
    EXPECT_EQ(table.Collect(&list, nullptr, nullptr), 0);
}

TEST(Collection, CollectIndexesReservesCountsAndStops)
{
    Table table;
    ASSERT_EQ(table.Init("Countries", 144), 0);
    Fill(table, {2, 3, 5, 7, 11, 13});

    // Counting only, with and without a limit.
    EXPECT_EQ(table.CollectIndexes(nullptr, nullptr, nullptr, 0), 6);
    EXPECT_EQ(table.CollectIndexes(nullptr, nullptr, IsOdd, 0), 5);
    EXPECT_EQ(table.CollectIndexes(nullptr, nullptr, IsOdd, 3), 3);

    // A list without room is reserved for exactly the matches (or the limit).
    RecordRefList all;
    EXPECT_EQ(table.CollectIndexes(nullptr, &all, IsOdd, 0), 5);
    EXPECT_EQ(all.GetCapacity(), 5);
    EXPECT_EQ(all.GetRaw(0), 3u);
    EXPECT_EQ(all.GetRaw(4), 13u);
    RecordRefList limited;
    EXPECT_EQ(table.CollectIndexes(nullptr, &limited, nullptr, 4), 4);
    EXPECT_EQ(limited.GetCapacity(), 4);
    EXPECT_EQ(limited.GetRaw(3), 7u);

    // A list with room stops when full and answers its length.
    RecordRefList small(2);
    EXPECT_EQ(table.CollectIndexes(nullptr, &small, nullptr, 0), 2);
    EXPECT_EQ(small.GetRaw(1), 3u);

    // No match at all leaves the list without room.
    RecordRefList none;
    EXPECT_EQ(table.CollectIndexes(
                  nullptr, &none, [](void*, Item*) { return 0; }, 0),
              0);
    EXPECT_EQ(none.GetLength(), 0);
}

TEST(Collection, PickRandomFindsOnlyUsedRecordsAndRepeatsForASeed)
{
    Table table;
    ASSERT_EQ(table.Init("Countries", 144), 0);
    EXPECT_EQ(table.PickRandom(0), nullptr);
    EXPECT_EQ(table.PickRandom(77), nullptr);

    Fill(table, {10, 60, 144});
    for (uint32_t seed : {1u, 77u, 123456789u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        Item* pick = table.PickRandom(seed);
        ASSERT_NE(pick, nullptr) << seed;
        EXPECT_EQ(table.PickRandom(seed), pick) << seed;
    }

    // Seed 0 draws from the global state and moves it on.
    SetRandomSeed(kDefaultRandomSeed);
    std::vector<int> picks;
    for (int i = 0; i < 50; ++i)
        picks.push_back(table.PickRandom(0)->value);
    EXPECT_NE(GetRandomSeed(), kDefaultRandomSeed);
    // The draw 1 + trunc(u x (highest - 1)) reaches the highest index only for the topmost draws, so the
    // lower records are the ones that show up.
    for (int value : {10, 60})
        EXPECT_NE(std::find(picks.begin(), picks.end(), value), picks.end()) << value;
    for (int value : picks)
        EXPECT_TRUE(value == 10 || value == 60 || value == 144) << value;

    // A one-record table at index 1 (highest 1) answers it at once.
    Table one;
    ASSERT_EQ(one.Init("x", 5), 0);
    Fill(one, {1});
    EXPECT_EQ(one.PickRandom(0), one.Get(1));
    SetRandomSeed(kDefaultRandomSeed);
}
std::vector<int32_t> g_DailyValues;

// Records the value handed to each call; stops the walk for 9.
int RecordDailyValue(Item*, void* user)
{
    const int32_t value = *static_cast<int32_t*>(user);
    g_DailyValues.push_back(value);
    return value == 9 ? 1 : 0;
}

TEST(Collection, DailyStageRunsOnANewDayOnly)
{
    Table table;
    cGameClock clock;
    const int32_t one = 1, nine = 9;

    ASSERT_EQ(table.Init("Countries", 144), 0);
    Fill(table, {1, 2});
    clock.ClearFlags(cGameClock::kNewDay);
    EXPECT_EQ(table.RunDaily(clock, RecordDailyValue, &one), 0);
    EXPECT_TRUE(g_DailyValues.empty());

    clock.SetFlags(cGameClock::kNewDay);
    EXPECT_EQ(table.RunDaily(clock, RecordDailyValue, nullptr), 0);
    EXPECT_EQ(table.RunDaily(clock, RecordDailyValue, &one), 0);
    EXPECT_EQ(table.RunDaily(clock, RecordDailyValue, &nine), 4);
    EXPECT_EQ(g_DailyValues, (std::vector<int32_t>{0, 0, 1, 1, 9}));
}
} // namespace

TEST(Collection, RangeForWalksLiveRecordsAndAllowsRemovalOnTheWay)
{
    Table empty;
    for (Item& item : empty)
        ADD_FAILURE() << item.value;

    Table table;
    ASSERT_EQ(table.Init("Walk", 40), 0);
    for (Item& item : table)
        ADD_FAILURE() << item.value;
    Fill(table, {2, 3, 5, 9});
    std::vector<int> seen;
    for (Item& item : table)
    {
        seen.push_back(item.value);
        // Removing the current record and the last one: the walk goes on and never reaches the removed one.
        if (item.value == 3)
        {
            table.DeleteAt(3);
            table.DeleteAt(9);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 5}));
}

// A load draws a table's records from a pool of its own: each record one block, a full pool refuses the
// next record as a full table does, and the pool goes with the table's records.
TEST(Collection, RecordsOfAPoolComeFromItsBlocksAndAFullPoolRefusesTheNext)
{
    cHeapRegistry& heaps = GetSystem().heaps;
    Table table;
    ASSERT_EQ(table.Init("Clubs", 40), 0);
    ASSERT_EQ(table.ReplacePool("Test Items", 3), 1);
    const cPoolHeap* pool = table.GetPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(heaps.FindByName("Test Items"), pool);
    EXPECT_EQ(pool->GetRequestedBlockSize(), sizeof(Item));
    EXPECT_EQ(pool->GetBlockCount(), 4u); // one more than asked for

    Fill(table, {7, 2, 30, 11});
    for (int32_t index : {7, 2, 30, 11})
    {
        const auto* block = reinterpret_cast<const uint8_t*>(table.Get(index));
        EXPECT_TRUE(block >= pool->GetStart() && block < pool->GetStart() + 4 * pool->GetBlockSize()) << index;
    }
    // The fifth record has no block: refused like an index beyond the table, nothing half made.
    EXPECT_EQ(table.CreateAt(12), kNoSlot);
    EXPECT_EQ(table.Get(12), nullptr);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(Item::live, 4);
    // A freed block takes the next record; a table with records keeps its pool.
    EXPECT_EQ(table.DeleteAt(2), 0);
    EXPECT_EQ(Item::live, 3);
    EXPECT_EQ(table.CreateAt(12), 12);
    EXPECT_EQ(table.ReplacePool("Other Items", 10), 0);
    EXPECT_EQ(table.GetPool(), pool);

    // Emptied, the table takes a new pool in place of its own; Clear destroys it with the records.
    table.DeleteAll();
    EXPECT_EQ(Item::live, 0);
    ASSERT_EQ(table.ReplacePool("Test Items", 1), 1);
    EXPECT_NE(heaps.FindByName("Test Items"), nullptr);
    Fill(table, {1, 2});
    EXPECT_EQ(table.CreateAt(3), kNoSlot);
    table.Clear();
    EXPECT_EQ(Item::live, 0);
    EXPECT_EQ(table.GetPool(), nullptr);
    EXPECT_EQ(heaps.FindByName("Test Items"), nullptr);
    // Without a pool the records come from the general allocator again.
    ASSERT_EQ(table.Init("Clubs", 40), 0);
    Fill(table, {1, 2, 3, 4, 5, 6});
}
