/*
 * Checks a doubly linked list whose nodes carry untyped item pointers, and above all who frees
 * what. Item types with static counters show whether a removal ran destructors or just gave back
 * storage. Most tests fill a list with 1, 2, 3, change it, and compare the values read along both
 * link directions. The list deletes the items it still holds when it goes out of scope, so tests
 * clean up by hand just where a node was detached.
 */
#include "engine/core/ptr_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Counts destructor runs, including those reached through a base pointer.
struct Tracked
{
    static inline int destroyed = 0;
    explicit Tracked(int v) : value(v) {}
    virtual ~Tracked() { ++destroyed; }
    int value;
};

struct TrackedChild : Tracked
{
    // Tells a full destruction from one that ran the base destructor alone: a deleted child raises
    // both counters.
    static inline int childDestroyed = 0;
    using Tracked::Tracked;
    ~TrackedChild() override { ++childDestroyed; }
};

struct PlainRecord
{
    int a;
    int b;
};

// A second base at a non-zero offset: freeing through it must still free the whole allocation.
struct OtherBase
{
    virtual ~OtherBase() = default;
    int other = 0;
};
struct TwoBases : Tracked, OtherBase
{
    TwoBases() : Tracked(7) {}
};

// An item that owns storage of its own, as a record-reference list does.
struct OwnsArray
{
    static inline int released = 0;
    OwnsArray() : data(new int[16]) {}
    // Giving back the item's storage without running this would leak the array and leave the
    // counter unchanged.
    ~OwnsArray()
    {
        delete[] data;
        ++released;
    }
    int* data;
};

// Reads each item as a Tracked and dereferences it, so the list must hold no null items and no
// other types.
std::vector<int> Forward(const cPtrList& list)
{
    std::vector<int> values;
    for (const cPtrListNode* node = list.head; node != nullptr; node = node->next)
        values.push_back(node->Get<Tracked>()->value);
    return values;
}

std::vector<int> Backward(const cPtrList& list)
{
    std::vector<int> values;
    for (const cPtrListNode* node = list.tail; node != nullptr; node = node->previous)
        values.push_back(node->Get<Tracked>()->value);
    return values;
}

// The links agree in both directions and the ends are closed.
void ExpectConsistent(const cPtrList& list)
{
    // An empty list must have both ends null; returning here also keeps the checks below from
    // dereferencing a null head.
    if (list.head == nullptr)
    {
        EXPECT_EQ(list.tail, nullptr);
        return;
    }
    EXPECT_EQ(list.head->previous, nullptr);
    EXPECT_EQ(list.tail->next, nullptr);
    const cPtrListNode* last = nullptr;
    for (const cPtrListNode* node = list.head; node != nullptr; node = node->next)
    {
        EXPECT_EQ(node->previous, last);
        last = node;
    }
    // The walk over next must finish at the recorded tail, which catches a tail left on a removed
    // node or not moved on to a new one.
    EXPECT_EQ(last, list.tail);
}

class PtrListTest : public ::testing::Test
{
protected:
    // The counters are static and survive from test to test, so the exact counts expected below
    // depend on this reset.
    void SetUp() override
    {
        Tracked::destroyed = 0;
        TrackedChild::childDestroyed = 0;
        OwnsArray::released = 0;
    }

    // A list 1, 2, 3 built with Append.
    cPtrListNode* Fill(cPtrList& list)
    {
        list.Append(new Tracked(1));
        cPtrListNode* middle = list.Append(new Tracked(2));
        list.Append(new Tracked(3));
        return middle;
    }
};

TEST_F(PtrListTest, AppendAndAddHeadKeepOrderInBothDirections)
{
    cPtrList list;
    list.Append(new Tracked(2));
    list.Append(new Tracked(3));
    list.AddHead(new Tracked(1));
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Backward(list), (std::vector<int>{3, 2, 1}));
    ExpectConsistent(list);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(PtrListTest, AppendOfNullAddsNothing)
{
    cPtrList list;
    Fill(list);
    cPtrListNode* oldTail = list.tail;
    // Append refuses a null item and returns no node, whereas AddHead in the next test stores one.
    // Code that walks a list must therefore expect null items.
    EXPECT_EQ(list.Append(static_cast<Tracked*>(nullptr)), nullptr);
    EXPECT_EQ(list.tail, oldTail);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.AddTail(nullptr), nullptr);
}

TEST_F(PtrListTest, AddHeadStoresANullItem)
{
    cPtrList list;
    cPtrListNode* node = list.AddHead(nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->item, nullptr);
    EXPECT_EQ(list.head, node);
    EXPECT_EQ(list.tail, node);
}

TEST_F(PtrListTest, RemoveNodeAtEveryPosition)
{
    struct Case
    {
        const char* name;
        int removed; // position 0..2 of the list 1, 2, 3
        std::vector<int> left;
    };
    const Case cases[] = {{"head", 0, {2, 3}}, {"middle", 1, {1, 3}}, {"tail", 2, {1, 2}}};
    // Each case gets a new list, since removal at the head, in the middle and at the tail repairs
    // different links.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cPtrList list;
        Fill(list);
        cPtrListNode* node = list.head;
        for (int i = 0; i < c.removed; ++i)
            node = node->next;
        EXPECT_EQ(list.RemoveNode(node), 1);
        EXPECT_EQ(Forward(list), c.left);
        ExpectConsistent(list);
    }
}

TEST_F(PtrListTest, RemovingTheOnlyNodeEmptiesTheList)
{
    cPtrList list;
    cPtrListNode* node = list.Append(new PlainRecord{1, 2});
    EXPECT_EQ(list.RemoveNode(node), 1);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
}

TEST_F(PtrListTest, RemoveOfNullChangesNothing)
{
    cPtrList list;
    Fill(list);
    // Each removal call answers null with 0 and leaves the three nodes linked.
    EXPECT_EQ(list.RemoveNode(nullptr), 0);
    EXPECT_EQ(list.RemoveAndDelete(nullptr), 0);
    EXPECT_EQ(list.RemoveAndFree(nullptr), 0);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3}));
}

// RemoveAll hands the items back as raw storage; DeleteAll runs their (virtual) destructors.
TEST_F(PtrListTest, RemoveAllFreesWithoutDestructorsDeleteAllDestroys)
{
    {
        cPtrList list;
        list.Append(new Tracked(1));
        list.Append(static_cast<Tracked*>(new TrackedChild(2)));
        // The cast stores an address inside the object, not its start. Freeing that pointer as it
        // stands would give the allocator an address it did not hand out.
        list.Append(static_cast<OtherBase*>(new TwoBases));
        // Set to non-zero so that the reset to 0 by RemoveAll can be seen.
        list.extra[0] = list.extra[1] = 9;
        list.RemoveAll();
        EXPECT_EQ(list.head, nullptr);
        EXPECT_EQ(list.tail, nullptr);
        EXPECT_EQ(list.extra[0], 0u);
        EXPECT_EQ(list.extra[1], 0u);
        EXPECT_EQ(Tracked::destroyed, 0);
    }
    {
        cPtrList list;
        list.Append(new Tracked(1));
        list.Append(static_cast<Tracked*>(new TrackedChild(2)));
        list.Append(static_cast<OtherBase*>(new TwoBases));
        list.extra[1] = 9;
        list.DeleteAll();
        EXPECT_EQ(list.head, nullptr);
        EXPECT_EQ(list.tail, nullptr);
        EXPECT_EQ(list.extra[1], 0u);
        // One from the plain item, one from the child through the virtual destructor, and one from
        // TwoBases, reached through its second base.
        EXPECT_EQ(Tracked::destroyed, 3);
        EXPECT_EQ(TrackedChild::childDestroyed, 1);
    }
}

TEST_F(PtrListTest, DestructorDeletesTheItems)
{
    {
        cPtrList list;
        Fill(list);
    }
    // The inner scope has ended, so the three items were deleted by the list's destructor alone.
    EXPECT_EQ(Tracked::destroyed, 3);
}

TEST_F(PtrListTest, DeleteAllSkipsANullItem)
{
    cPtrList list;
    list.Append(new Tracked(1));
    // The null goes in front, so DeleteAll has to get past it to reach the real item.
    list.AddHead(nullptr);
    list.DeleteAll();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(PtrListTest, RemoveAndDeleteDestroysOneItem)
{
    cPtrList list;
    cPtrListNode* middle = Fill(list);
    EXPECT_EQ(list.RemoveAndDelete(middle), 1);
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3}));
}

// The leak checker shows that the items' own arrays are released too.
TEST_F(PtrListTest, ClearAndFreeReleasesTheItemsOwnStorage)
{
    cPtrList list;
    list.Append(new OwnsArray);
    cPtrListNode* second = list.Append(new OwnsArray);
    list.Append(new OwnsArray);
    EXPECT_EQ(list.RemoveAndFree(second), 1);
    EXPECT_EQ(OwnsArray::released, 1);
    list.ClearAndFree();
    // One from RemoveAndFree and two from ClearAndFree. Unlike RemoveAll, both run the item's
    // destructor, so the arrays go as well.
    EXPECT_EQ(OwnsArray::released, 3);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.tail, nullptr);
}

TEST_F(PtrListTest, InsertBeforeLinksInTheMiddleAndAtTheHead)
{
    cPtrList list;
    cPtrListNode* middle = Fill(list);
    // InsertBefore takes a node made by the caller, and the list owns it from then on. Inserting
    // in front of the head must also move head.
    list.InsertBefore(middle, new cPtrListNode(new Tracked(10)));
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 10, 2, 3}));
    list.InsertBefore(list.head, new cPtrListNode(new Tracked(0)));
    EXPECT_EQ(Forward(list), (std::vector<int>{0, 1, 10, 2, 3}));
    ExpectConsistent(list);
    list.DeleteAll();
    // Three items from Fill and the two inserted ones.
    EXPECT_EQ(Tracked::destroyed, 5);
}

TEST_F(PtrListTest, AddTailLinksAnExistingNode)
{
    cPtrList list;
    Fill(list);
    auto* node = new cPtrListNode(new Tracked(4));
    // A surviving self-link would make Forward loop without end.
    node->next = node; // stale links must not survive
    EXPECT_EQ(list.AddTail(node), node);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 4}));
    ExpectConsistent(list);
}

// The node is kept for its owner; the list around it stays whole.
TEST_F(PtrListTest, DeleteNodeItemKeepsTheNodeAndTheListIntact)
{
    cPtrList list;
    cPtrListNode* middle = Fill(list);
    // Deletes the item and unlinks the node but does not free it, so the caller has to delete the
    // node, as the last line does. The cleared links keep it from pointing back into the list.
    list.DeleteNodeItem(middle);
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(middle->item, nullptr);
    EXPECT_EQ(middle->next, nullptr);
    EXPECT_EQ(middle->previous, nullptr);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3}));
    ExpectConsistent(list);
    delete middle;
}

TEST_F(PtrListTest, MoveHandsTheNodesOver)
{
    cPtrList from;
    Fill(from);
    // The nodes change hands without copying, and the source must end up empty; otherwise both
    // lists would delete the same items.
    cPtrList to(std::move(from));
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(Forward(to), (std::vector<int>{1, 2, 3}));
    cPtrList other;
    other.Append(new Tracked(9));
    // Assignment first has to dispose of what the target holds. A count of exactly 1 also shows
    // that the three moved items were not destroyed on the way.
    other = std::move(to);
    EXPECT_EQ(Tracked::destroyed, 1); // the 9 that other held
    EXPECT_EQ(Forward(other), (std::vector<int>{1, 2, 3}));
}
} // namespace
