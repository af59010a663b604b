// The value holder a list element embeds: at most one data store, with typed access forwarded to it. Field
// callbacks choose the store's kind and fill it; the element reads its rows, count and parameters.
#pragma once

#include "ui/screens/nds_store.h"

#include <cstdint>
#include <memory>

class cUI_ListBinding
{
public:
    cUI_ListBinding() = default;
    virtual ~cUI_ListBinding() = default;
    cUI_ListBinding(const cUI_ListBinding&) = delete;
    cUI_ListBinding& operator=(const cUI_ListBinding&) = delete;

    // Kind outside 1..7: 0 and nothing changes. A store of that kind already held stays with its rows and
    // parameters: 1. Otherwise the old store goes and a new empty one of the kind takes its place: 1, also
    // when the new one cannot be had (the holder then has none).
    int32_t MakeStore(int32_t kind);
    virtual void DeleteStore() { m_store.reset(); }
    // Rows gone, parameters -1, selection hint 0.
    virtual void ClearStore()
    {
        if (m_store) m_store->Clear();
    }

    // The store's content when the store is of the getter's kind; null otherwise.
    virtual RecordRefList* GetRefList() { return m_store ? m_store->GetRefList() : nullptr; }
    virtual RefValueList* GetKind2List() { return m_store ? m_store->GetRefValueList() : nullptr; }
    virtual cCompTable* GetCompTable() { return m_store ? m_store->GetCompTable() : nullptr; }
    virtual IntList* GetIntList() { return m_store ? m_store->GetIntList() : nullptr; }
    virtual EventEntryList* GetKind5List() { return m_store ? m_store->GetPlayerWordList() : nullptr; }
    virtual EventLogList* GetKind6List() { return m_store ? m_store->GetEventLogList() : nullptr; }
    virtual Entry28List* GetKind7List() { return m_store ? m_store->GetEntry28List() : nullptr; }

    cNDS_Store* GetStore() const { return m_store.get(); }
    int32_t GetCount() const { return m_store ? m_store->GetCount() : 0; }
    RecordRef GetItemRef(int32_t position) const { return m_store ? m_store->GetRef(position) : RecordRef(); }
    // The row at the position held in parameter p.
    RecordRef GetSortedItemRef(int32_t p) const { return m_store ? m_store->GetRefByParam(p) : RecordRef(); }
    RecordRef GetRefItem(int32_t position) const { return m_store ? m_store->GetRefAt(position) : RecordRef(); }
    int32_t GetIntItem(int32_t position) const { return m_store ? m_store->GetInt(position) : 0; }
    int32_t HasItemAt(int32_t position) const { return m_store ? m_store->HasItemAt(position) : 0; }
    int32_t GetParam(int32_t p) const { return m_store ? m_store->GetParam(p) : 0; }
    void SetParam(int32_t p, int32_t value)
    {
        if (m_store) m_store->SetParam(p, value);
    }
    void ClearParam(int32_t p)
    {
        if (m_store) m_store->ClearParam(p);
    }
    // Exchanges two rows of a store that allows it: its answer; 0 otherwise.
    int32_t SwapItems(int32_t a, int32_t b) { return m_store && m_store->CanSwap() ? m_store->Swap(a, b) : 0; }

private:
    std::unique_ptr<cNDS_Store> m_store;
};
