// The value holder and its data stores: making and replacing stores, rows and their records by kind,
// parameters, swapping, and a holder without a store.
#include "ui/runtime/ui_list_binding.h"

#include <gtest/gtest.h>

namespace
{

RecordRef Club(uint16_t i)
{
    return RecordRef(i, kKindClub);
}

TEST(UIListBindingTest, MakeStoreKeepsAStoreOfTheKindAndReplacesAnother)
{
    cUI_ListBinding holder;
    // The kinds made in these tests are 1 to 7; 0 and 8 lie just outside, and a refusal on a
    // holder without a store leaves GetStore null.
    EXPECT_EQ(holder.MakeStore(0), 0);
    EXPECT_EQ(holder.MakeStore(8), 0);
    EXPECT_EQ(holder.GetStore(), nullptr);
    ASSERT_EQ(holder.MakeStore(3), 1);
    cNDS_Store* first = holder.GetStore();
    holder.SetParam(0, 4);
    // Asking again for the kind already held keeps the same store object, so the 4 in parameter 0
    // survives.
    ASSERT_EQ(holder.MakeStore(3), 1);
    EXPECT_EQ(holder.GetStore(), first);
    EXPECT_EQ(holder.GetParam(0), 4);
    ASSERT_EQ(holder.MakeStore(1), 1);
    EXPECT_EQ(holder.GetStore()->GetKind(), 1);
    // A new store's parameters read -1, which means unset, because 0 would be a valid row number.
    EXPECT_EQ(holder.GetParam(0), -1);
    EXPECT_EQ(holder.GetCompTable(), nullptr);
    EXPECT_NE(holder.GetRefList(), nullptr);
    EXPECT_EQ(holder.MakeStore(9), 0); // refused: the store stays
    EXPECT_NE(holder.GetRefList(), nullptr);
}

TEST(UIListBindingTest, RowsAnswerTheirRecordsByKind)
{
    cUI_ListBinding holder;
    holder.MakeStore(1);
    RecordRefList& refs = *holder.GetRefList();
    // Five entries for three rows leave 3 and 4 allocated but unused, so the checks below test the
    // row count and not the capacity.
    refs.Allocate(5);
    for (uint16_t i = 1; i <= 3; ++i)
        refs.Append(Club(i));
    EXPECT_EQ(holder.GetCount(), 3);
    EXPECT_EQ(holder.GetItemRef(2), Club(3));
    EXPECT_EQ(holder.GetItemRef(3), RecordRef()); // the spare entry past the rows
    EXPECT_EQ(holder.GetItemRef(4), RecordRef());
    EXPECT_EQ(holder.HasItemAt(2), 1);
    EXPECT_EQ(holder.HasItemAt(3), 0);
    // A parameter holds a row number: 1 picks the second row, which is Club(2) because the clubs
    // count from 1.
    holder.SetParam(0, 1);
    EXPECT_EQ(holder.GetSortedItemRef(0), Club(2));
    holder.SetParam(9, 0);
    EXPECT_EQ(holder.GetSortedItemRef(9), Club(1));
    for (int32_t p : {-1, 10}) // no such parameter: no row, not row 0
        EXPECT_EQ(holder.GetSortedItemRef(p), RecordRef()) << p;
    holder.ClearParam(0);
    EXPECT_EQ(holder.GetSortedItemRef(0), RecordRef());
    // A number out of range is ignored on writing and reads as 0, not -1. Since 0 is also a row,
    // GetSortedItemRef cannot rely on GetParam's answer alone.
    holder.SetParam(10, 7);
    EXPECT_EQ(holder.GetParam(10), 0);
    EXPECT_EQ(holder.GetParam(-1), 0);

    // The change of kind replaces the store, so refs must not be used from here on.
    holder.MakeStore(2);
    RefValueList& values = *holder.GetKind2List();
    values.Allocate(3);
    values.Append({Club(5), {1, 2, 3, 4}});
    EXPECT_EQ(holder.GetItemRef(0), Club(5));
    EXPECT_EQ(holder.GetItemRef(1), RecordRef());
    EXPECT_EQ(holder.HasItemAt(0), 0); // only record lists say an item is there

    holder.MakeStore(4);
    holder.GetIntList()->Allocate(2);
    holder.GetIntList()->Append(-7);
    EXPECT_EQ(holder.GetIntItem(0), -7);
    EXPECT_EQ(holder.GetItemRef(0), RecordRef());
    EXPECT_EQ(holder.SwapItems(0, 0), 0);

    holder.MakeStore(5);
    holder.GetKind5List()->Allocate(2);
    // The low 16 bits give the player's index, 0x12 here. With a low half of 0 the row is empty,
    // even though the high half is 9.
    holder.GetKind5List()->Append(0x00090012u);
    holder.GetKind5List()->Append(0x00090000u);
    EXPECT_EQ(holder.GetItemRef(0), RecordRef(0x12, kKindPlayer));
    EXPECT_EQ(holder.GetItemRef(1), RecordRef());

    holder.MakeStore(6);
    holder.GetKind6List()->Allocate(3);
    // Here the high half stands in when the low half is 0: 0x00050000 gives player 5, while
    // 0x00050003 gives 3. With both zero the row is empty, whatever the second value.
    holder.GetKind6List()->Append({0x00050000u, 0});
    holder.GetKind6List()->Append({0x00050003u, 0});
    holder.GetKind6List()->Append({0, 9});
    EXPECT_EQ(holder.GetItemRef(0), RecordRef(5, kKindPlayer));
    EXPECT_EQ(holder.GetItemRef(1), RecordRef(3, kKindPlayer));
    EXPECT_EQ(holder.GetItemRef(2), RecordRef());
}

TEST(UIListBindingTest, SwappingRecordRowsRecountsTheSetOnes)
{
    cUI_ListBinding holder;
    holder.MakeStore(1);
    RecordRefList& refs = *holder.GetRefList();
    refs.Allocate(3);
    for (uint16_t i = 1; i <= 3; ++i)
        refs.Append(Club(i));
    EXPECT_EQ(holder.SwapItems(0, 2), 1);
    EXPECT_EQ(holder.GetItemRef(0), Club(3));
    EXPECT_EQ(holder.GetItemRef(2), Club(1));
    EXPECT_EQ(holder.GetCount(), 3);
    // Row 3 is the first past the end, so nothing is swapped.
    EXPECT_EQ(holder.SwapItems(0, 3), 0);
    // Emptying the middle row drops the count from 3 to 2, although row 2 is still set.
    RecordRefSlots::SetSlot(refs, 1, RecordRef());
    EXPECT_EQ(holder.GetCount(), 2);
}

TEST(UIListBindingTest, AClearedStoreForgetsItsRowsParametersAndHint)
{
    cUI_ListBinding holder;
    holder.MakeStore(7);
    holder.GetKind7List()->Allocate(2);
    holder.GetKind7List()->Append({});
    holder.SetParam(3, 1);
    holder.GetStore()->selectionHint = 4;
    holder.ClearStore();
    EXPECT_EQ(holder.GetCount(), 0);
    EXPECT_EQ(holder.GetParam(3), -1);
    // ClearStore empties the store but keeps it, so GetStore can still be dereferenced; only
    // DeleteStore takes it away.
    EXPECT_EQ(holder.GetStore()->selectionHint, 0);
    holder.DeleteStore();
    // Without a store every answer is empty and nothing changes.
    holder.SetParam(0, 5);
    holder.ClearStore();
    // Without a store a parameter reads 0, unlike the -1 of a cleared one.
    EXPECT_EQ(holder.GetParam(0), 0);
    EXPECT_EQ(holder.GetCount(), 0);
    EXPECT_EQ(holder.GetItemRef(0), RecordRef());
    EXPECT_EQ(holder.GetRefItem(0), RecordRef());
    EXPECT_EQ(holder.GetIntItem(0), 0);
    EXPECT_EQ(holder.SwapItems(0, 1), 0);
    EXPECT_EQ(holder.GetIntList(), nullptr);
}

} // namespace
