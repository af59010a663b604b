/*
 * Searches and edits the used front part of the array that the base class holds, the first
 * m_Length entries. Removing keeps that part contiguous and in order, so positions found earlier
 * shift after a removal. Recount instead looks at the whole capacity, for rows of slots that may
 * have gaps.
 */
#include "game/world/record_ref_list.h"

#include <algorithm>
#include <cstddef>
#include <new>

void RecordRefList::ResetWithoutFree()
{
    // Cleared before Reset, so that Reset finds no storage left to free.
    m_Entries = nullptr;
    m_External = 0;
    Reset();
}

int32_t RecordRefList::Contains(const RecordRef& ref) const
{
    return std::find(m_Entries, m_Entries + m_Length, ref) != m_Entries + m_Length ? 1 : 0;
}

int32_t RecordRefList::IndexOf(const RecordRef& ref) const
{
    const RecordRef* found = std::find(m_Entries, m_Entries + m_Length, ref);
    return found != m_Entries + m_Length ? static_cast<int32_t>(found - m_Entries) : -1;
}

int32_t RecordRefList::Remove(const RecordRef& ref)
{
    RecordRef* end = m_Entries + m_Length;
    RecordRef* found = std::find(m_Entries, end, ref);
    if (found == end) return 0;
    return RemoveAt(static_cast<int32_t>(found - m_Entries));
}

int32_t RecordRefList::RemoveAt(int32_t position)
{
    if (position < 0 || position >= m_Length || m_Entries[position].index == 0) return 0;
    // With length 4 and position 1, entries 2 and 3 move to 1 and 2, then slot 3 is blanked and
    // the length becomes 3.
    std::copy(m_Entries + position + 1, m_Entries + m_Length, m_Entries + position);
    m_Entries[--m_Length] = RecordRef();
    return 1;
}

void RecordRefList::Recount()
{
    m_Length = m_Entries != nullptr
                   ? static_cast<int32_t>(std::count_if(m_Entries, m_Entries + m_Capacity,
                                                        [](const RecordRef& r) { return r.IsSet(); }))
                   : 0;
}

int32_t RecordRefList::Sort(CompareFunction compare)
{
    if (m_Length > 0 && compare)
        std::stable_sort(m_Entries, m_Entries + m_Length,
                         [compare](const RecordRef& a, const RecordRef& b) { return compare(&a, &b) < 0; });
    return 0;
}
