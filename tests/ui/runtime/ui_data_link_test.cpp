// The data link: its page block, copies, the record a callback is asked about, the refresh period and
// dependants along chains of linked elements.
#include "ui_bound_fixture.h"

#include "engine/core/pool_heap.h"
#include "engine/core/system.h"
#include "ui/runtime/ui_system.h"

namespace
{
using namespace ui_test;

// Exercises the data link alone and on a page. The first two tests use a bare cNDS_ID. The others
// let the fixture's Add place elements on the current page and join them by writing one element's
// handle into another's dataLink.linked. Page.Update then follows those handles, counts dependants
// and builds the update list, so links must be in place before it runs.
TEST(UIDataLinkTest, ThePageBlockFillsTheBindingWordAndCopiesDropTheFocusAndItemParameter)
{
    ui_page::sLinkRecord r;
    r.binding = 3 | 12u << 6 | 7u << 17;               // container 3, field 12, data index 7
    r.linkFlags = 5 | 1u << 7 | 1u << 9 | 1u << 11;    // output 5, go back, option from linked, pass to target
    // The focus and the item parameter are set here so that the zeros expected in the copy below
    // mean something.
    r.focus = FileHandle(89, 4);
    r.itemParameter = 2;
    r.tableSelector = 7;
    cNDS_ID link;
    // Set before the load and expected after it: LoadRecord must leave this bit standing while it
    // fills in the rest of the word.
    link.binding |= cNDS_ID::kFetched;
    link.LoadRecord(r);
    EXPECT_EQ(link.GetContainer(), 3u);
    EXPECT_EQ(link.GetFieldIndex(), 12u);
    EXPECT_EQ(link.dataIndex, 7);
    EXPECT_EQ(link.GetOutput(), 5);
    EXPECT_EQ(link.GetBackFlag(), 1);
    EXPECT_EQ(link.binding & (cNDS_ID::kOptionFromLinked | cNDS_ID::kPassResultToTarget | cNDS_ID::kFetched),
              cNDS_ID::kOptionFromLinked | cNDS_ID::kPassResultToTarget | cNDS_ID::kFetched);
    EXPECT_EQ(link.binding & (cNDS_ID::kPublishOnFocus | cNDS_ID::kRefreshOnReturn), 0u);
    // The record said 7; the selector is not taken over from the page block.
    EXPECT_EQ(link.tableSelector, 0);

    const std::unique_ptr<cNDS_ID> copy = link.Clone();
    EXPECT_EQ(copy->focus, 0u);
    EXPECT_EQ(copy->itemParameter, 0);
    EXPECT_EQ(copy->dataIndex, 7);
    // Equals still answers 1, so the dropped focus and item parameter do not count as a
    // difference.
    EXPECT_EQ(copy->Equals(link), 1);
    // 130 is 128 + 2, so 2 remains. In the page block the bit above the output is the go-back
    // flag, which leaves the output seven bits.
    copy->SetOutput(130); // the low seven bits
    EXPECT_EQ(copy->GetOutput(), 2);
}

TEST(UIDataLinkTest, ARefreshPeriodAnswersOnEveryPeriodthCall)
{
    cNDS_ID link;
    // With the period left at its default the link never comes due.
    EXPECT_EQ(link.TickPeriod(), 0);
    // The third call answers 1 and the count starts over, so nine calls give 1 at the third, sixth
    // and ninth.
    link.refreshPeriod = 3;
    std::vector<int32_t> answers;
    for (int i = 0; i < 9; ++i)
        answers.push_back(link.TickPeriod());
    EXPECT_EQ(answers, (std::vector<int32_t>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
}

// The sources are tried in a fixed order: the override, then the linked element, then the link's
// own record, then the page's. Within a linked list the offset comes before the item parameter,
// and that before the data index; -1 passes on to the next. Rows count from 0: selection 1 +
// offset 2 is row 3, club 4. Parameter 0 holds 2, so row 2 gives club 3, and data index 4 gives
// club 5. An offset that misses the rows, 1 + 9 = 10 of five, ends in the empty record.
TEST_F(BoundTest, TheInputRecordFallsBackFromTheOverrideToThePage)
{
    // A list of five club records with parameter 0 at 2 and its selection at 1.
    cShowingElement* list = Add(50);
    list->withHolder = true;
    list->holder.MakeStore(1);
    RecordRefList& rows = *list->holder.GetRefList();
    rows.Allocate(10);
    for (uint16_t i = 1; i <= 5; ++i)
        rows.Append(RecordRef(i, kKindClub));
    list->holder.SetParam(0, 2);
    list->selection = 1;
    list->dataHandle = RecordRef(77, kKindClub);
    page.dataHandle = RecordRef(8, kKindCountry);
    ui.registry.SetOverride(3, RecordRef(9, kKindPlayer));
    ui.registry.ClearOverrides(); // read whether valid or not
    struct Case
    {
        // Shown when a case fails, since the records alone would not say which rule broke.
        const char* what;
        int8_t readOverride;
        bool linked;
        int32_t offset, itemParameter, dataIndex;
        // A record of kind 65 counts as given only when its index is not 0; with index 0 the
        // page's record is used.
        RecordRef input, expected;
    } cases[] = {
        {"override", 3, true, 2, 0, 0, {}, {9, kKindPlayer}},
        {"offset from the selection", -1, true, 2, 0, 0, {}, {4, kKindClub}},
        {"offset past the rows: no fallback", -1, true, 9, 0, 0, {}, {}},
        {"item parameter", -1, true, -1, 0, 0, {}, {3, kKindClub}},
        {"data index", -1, true, -1, -1, 4, {}, {5, kKindClub}},
        {"own record", -1, false, -1, 0, 0, {6, kKindStadium}, {6, kKindStadium}},
        {"page record", -1, false, -1, 0, 0, {}, {8, kKindCountry}},
        {"kind 65 without index", -1, false, -1, 0, 0, {0, 65}, {8, kKindCountry}},
        {"kind 65 with index", -1, false, -1, 0, 0, {2, 65}, {2, 65}},
    };
    for (const Case& c : cases)
    {
        cNDS_ID link;
        link.readOverride = c.readOverride;
        link.linked = c.linked ? list->handle : 0;
        link.dataOffset = c.offset;
        link.itemParameter = c.itemParameter;
        link.dataIndex = c.dataIndex;
        link.inputRecord = c.input;
        EXPECT_EQ(link.GetInputRecord(), c.expected) << c.what;
    }
    // A linked element without a list gives its own record.
    list->withHolder = false;
    cNDS_ID link;
    link.linked = list->handle;
    EXPECT_EQ(link.GetInputRecord(), RecordRef(77, kKindClub));
    // No game, no page record: the empty record.
    page.dataHandle = RecordRef();
    EXPECT_EQ(cNDS_ID().GetInputRecord(), RecordRef());
}

TEST_F(BoundTest, LinkCyclesEndAtTheChainLimit)
{
    cShowingElement* a = Add(1, 3, 12);
    cShowingElement* b = Add(2, 3, 12);
    a->dataLink.linked = b->handle;
    b->dataLink.linked = a->handle;
    page.Update(); // builds the update list and counts dependants
    // Following the links from either element never reaches an end, so each walk adds kMaxChain
    // counts. Only the sum is checked, because the walks spread their counts over both elements.
    EXPECT_EQ(a->dataLink.dependents + b->dataLink.dependents, 2 * cNDS_ID::kMaxChain);
    EXPECT_EQ(a->GetRecordOfKind(kKindPlayer), RecordRef()); // the record search ends too
}

TEST_F(BoundTest, TheMostDependedOnLinkedElementRefreshesFirst)
{
    // The element with one dependant is added first, so page order alone would put it ahead of the
    // other.
    cShowingElement* once = Add(1);
    cShowingElement* twice = Add(2);
    Add(3)->dataLink.linked = once->handle;
    Add(4)->dataLink.linked = twice->handle;
    Add(5)->dataLink.linked = twice->handle;
    page.Update();
    ASSERT_GE(page.GetUpdateList().size(), 2u);
    EXPECT_EQ(page.GetUpdateList()[0], twice);
    EXPECT_EQ(page.GetUpdateList()[1], once);
}

TEST_F(BoundTest, TheUpdateListTakesItsRoomFromThePointerPoolAndGivesItBack)
{
    CreateUIPools();
    auto* pool = static_cast<cPoolHeap*>(GetSystem().heaps.FindByName(kElementPointerPool));
    ASSERT_NE(pool, nullptr);
    // The pool starts out empty, so the counts below belong to this page alone.
    ASSERT_EQ(pool->CountUsed(), 0u);
    for (uint32_t id = 1; id <= 5; ++id)
        Add(id);
    page.Update();
    EXPECT_TRUE(page.IsUpdateListFromPool());
    EXPECT_EQ(page.GetUpdateList().size(), 5u);
    // CountUsed counts blocks, so the bytes of five pointers are divided by the block size.
    EXPECT_EQ(pool->CountUsed(), 5 * sizeof(cUI_Base*) / pool->GetRequestedBlockSize()); // a pointer per element
    // Reset drops the page's elements along with the list, which is why identifiers 1 and 2 can be
    // used again below.
    page.Reset();
    EXPECT_EQ(pool->CountUsed(), 0u);

    // A pool with no run left: plain memory, the same list.
    void* all = pool->Alloc(pool->GetRequestedBlockSize() * pool->GetBlockCount());
    // One allocation holds every block, so the next update list finds no room in the pool.
    ASSERT_NE(all, nullptr);
    cShowingElement* once = Add(1);
    Add(2)->dataLink.linked = once->handle;
    page.Update();
    EXPECT_FALSE(page.IsUpdateListFromPool());
    ASSERT_EQ(page.GetUpdateList().size(), 2u);
    EXPECT_EQ(page.GetUpdateList()[0], once);
    page.Reset();
    // The pool belongs to the system's heaps and not to this test, so its blocks must go back.
    pool->Free(all);
}

} // namespace
