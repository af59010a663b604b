/*
 * Makes a list store from its kind number and turns a row number into the record that row stands
 * for. Callers work through the base type, whose virtual calls reach the list of the kind made.
 * Swap writes through SetSlot, which recounts the list's length each time.
 */
#include "ui/screens/nds_store.h"

#include <new>

void RecordRefSlots::SetSlot(RecordRefList& list, int32_t i, const RecordRef& ref)
{
    RecordRef* entries = list.GetEntries();
    if (entries == nullptr || i < 0 || i >= list.GetCapacity()) return;
    entries[i] = ref;
    list.Recount();
}

void cNDS_Store::Reset()
{
    // -1 makes a parameter name no row; 0 would name the first one.
    std::fill(std::begin(m_params), std::end(m_params), -1);
    selectionHint = 0;
    EmptyItems();
}

RecordRef cNDS_ID_Store::GetRefAt(int32_t i) const
{
    const RecordRef* entries = m_list.GetEntries();
    if (entries == nullptr || i < 0 || i > m_list.GetLength()) return RecordRef();
    return entries[i];
}

int32_t cNDS_ID_Store::Swap(int32_t a, int32_t b)
{
    const int32_t length = m_list.GetLength();
    if (a < 0 || b < 0 || a >= length || b >= length) return 0;
    // Both records are copied out before any write, because the first SetSlot overwrites row a.
    const RecordRef first = m_list.Get(a), second = m_list.Get(b);
    RecordRefSlots::SetSlot(m_list, a, second);
    RecordRefSlots::SetSlot(m_list, b, first);
    return 1;
}

RecordRef cNDS_Comp_Table_Store::GetRef(int32_t i) const
{
    // Rows count from 0 and table positions from 1: row 0 reads position 1, and row -1 becomes 0,
    // which GetTableRow refuses.
    const cCompTableRow* row = GetTableRow(i + 1);
    return row != nullptr ? row->GetClubRef() : RecordRef();
}

cCompTableRow* cNDS_Comp_Table_Store::GetTableRow(int32_t i) const
{
    return i >= 1 && i <= m_table.GetRowCount() && m_table.HasSlots() ? m_table.GetRow(i) : nullptr;
}

namespace
{
RecordRef PlayerOfHalf(uint32_t half)
{
    return half != 0 ? RecordRef(static_cast<uint16_t>(half), kKindPlayer) : RecordRef();
}
} // namespace

RecordRef cNDS_PlayerWord_Store::GetRef(int32_t i) const
{
    return PlayerOfHalf(m_list.Get(i) & 0xFFFF);
}

RecordRef cNDS_PlayerPair_Store::GetRef(int32_t i) const
{
    const uint32_t word = m_list.Get(i).first;
    // A set low half wins: 0x00070005 gives player index 5, while 0x00070000 falls to the high
    // half, 7.
    return PlayerOfHalf((word & 0xFFFF) != 0 ? word & 0xFFFF : word >> 16);
}

cNDS_Store* MakeNdsStore(int32_t kind)
{
    switch (kind)
    {
    case 1: return new (std::nothrow) cNDS_ID_Store;
    case 2: return new (std::nothrow) cNDS_RefValue_Store;
    case 3: return new (std::nothrow) cNDS_Comp_Table_Store;
    case 4: return new (std::nothrow) cNDS_INT_Store;
    case 5: return new (std::nothrow) cNDS_PlayerWord_Store;
    case 6: return new (std::nothrow) cNDS_PlayerPair_Store;
    case 7: return new (std::nothrow) cNDS_Entry28_Store;
    default: return nullptr;
    }
}
