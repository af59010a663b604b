// The data stores a list widget's value holder owns: seven kinds over a common base, filled by the list field
// callbacks and read back by the widget (rows, row records, typed entries) with ten integer parameters in
// which the widget keeps its cursor and marked rows.
#pragma once

#include "game/competitions/comp_table.h"
#include "game/competitions/ref_value_list.h"
#include "game/world/fixed_list.h"
#include "game/world/int_list.h"
#include "game/world/record_ref_list.h"

#include <cstdint>

// Match event entries: the low 16 bits hold a player index.
using EventEntryList = cFixedList<uint32_t>;

// An event-log item: the first word holds a player index in its low, or else its high, 16 bits.
struct EventLogItem
{
    uint32_t first = 0;
    uint32_t second = 0;
};
using EventLogList = cFixedList<EventLogItem>;

struct Entry28
{
    uint8_t bytes[28] = {};
};
using Entry28List = cFixedList<Entry28>;

// A row of fixed slots: stores ref in entry i (below the capacity), then the length becomes the number of the
// first capacity entries whose index and kind are both set.
namespace RecordRefSlots
{
void SetSlot(RecordRefList& list, int32_t i, const RecordRef& ref);
}

class cNDS_Store
{
public:
    static constexpr int32_t kParams = 10;

    cNDS_Store() { std::fill(std::begin(m_params), std::end(m_params), -1); }
    virtual ~cNDS_Store() = default;
    cNDS_Store(const cNDS_Store&) = delete;
    cNDS_Store& operator=(const cNDS_Store&) = delete;

    // Parameters -1, selection hint 0, the items emptied.
    virtual void Reset();
    virtual void Clear()
    {
        Reset();
        EmptyItems();
    }
    virtual int32_t GetKind() const { return 0; }
    virtual int32_t GetCount() const { return 0; }
    // The row's record; empty outside the rows.
    virtual RecordRef GetRef(int32_t /*i*/) const { return RecordRef(); }
    // GetParam answers 0 outside 0..9, which is a row: a parameter that does not exist names none.
    RecordRef GetRefByParam(int32_t p) const { return p >= 0 && p < kParams ? GetRef(m_params[p]) : RecordRef(); }
    virtual int32_t GetIndexAt(int32_t /*i*/) const { return 0; }
    // Non-zero for a kind-1 row whose index is set; 0 for every other kind.
    virtual int32_t HasItemAt(int32_t /*i*/) const { return 0; }

    int32_t GetParam(int32_t p) const { return p >= 0 && p < kParams ? m_params[p] : 0; }
    void SetParam(int32_t p, int32_t v)
    {
        if (p >= 0 && p < kParams) m_params[p] = v;
    }
    void ClearParam(int32_t p) { SetParam(p, -1); }

    // Only a store that answers CanSwap is asked; the others answer 1 and do nothing.
    virtual int32_t Swap(int32_t /*a*/, int32_t /*b*/) { return 1; }
    virtual RecordRef GetRefAt(int32_t /*i*/) const { return RecordRef(); }

    // Typed entry access, null (0 for the ints) outside the rows or in a store of another kind.
    virtual const RefValueEntry* GetRefValueEntry(int32_t /*i*/) const { return nullptr; }
    virtual cCompTableRow* GetTableRow(int32_t /*i*/) const { return nullptr; } // 1-based
    virtual int32_t GetInt(int32_t /*i*/) const { return 0; }
    virtual uint32_t* GetPlayerWord(int32_t /*i*/) const { return nullptr; }
    virtual EventLogItem* GetEventLogItem(int32_t /*i*/) const { return nullptr; }
    virtual Entry28* GetEntry28(int32_t /*i*/) const { return nullptr; }

    // The store's own list for its kind; null in a store of another kind.
    virtual IntList* GetIntList() { return nullptr; }
    virtual RecordRefList* GetRefList() { return nullptr; }
    virtual RefValueList* GetRefValueList() { return nullptr; }
    virtual cCompTable* GetCompTable() { return nullptr; }
    virtual EventEntryList* GetPlayerWordList() { return nullptr; }
    virtual EventLogList* GetEventLogList() { return nullptr; }
    virtual Entry28List* GetEntry28List() { return nullptr; }

    virtual int32_t IsRefStore() const { return 0; }
    virtual int32_t CanSwap() const { return 0; }

    // The row a list opens on after a fill when above 0.
    int32_t selectionHint = 0;

protected:
    virtual void EmptyItems() = 0;

private:
    int32_t m_params[kParams];
};

// Kind 1: record references; the only kind whose rows may be exchanged.
class cNDS_ID_Store : public cNDS_Store
{
public:
    int32_t GetKind() const override { return 1; }
    int32_t GetCount() const override { return m_list.GetLength(); }
    // Rows 0 .. count: the spare entry past the last row answers too (normally empty).
    RecordRef GetRef(int32_t i) const override { return GetRefAt(i); }
    int32_t GetIndexAt(int32_t i) const override { return GetRef(i).index; }
    int32_t HasItemAt(int32_t i) const override { return GetRef(i).index != 0 ? 1 : 0; }
    int32_t Swap(int32_t a, int32_t b) override;
    RecordRef GetRefAt(int32_t i) const override;
    RecordRefList* GetRefList() override { return &m_list; }
    int32_t IsRefStore() const override { return 1; }
    int32_t CanSwap() const override { return 1; }

protected:
    void EmptyItems() override { m_list.Reset(); }

private:
    RecordRefList m_list;
};

// Kind 2: a record with four numbers per row.
class cNDS_RefValue_Store : public cNDS_Store
{
public:
    int32_t GetKind() const override { return 2; }
    int32_t GetCount() const override { return m_list.GetLength(); }
    RecordRef GetRef(int32_t i) const override { return m_list.GetAt(i).ref; }
    const RefValueEntry* GetRefValueEntry(int32_t i) const override
    {
        return i >= 0 && i < m_list.GetLength() ? &m_list.Entries()[static_cast<size_t>(i)] : nullptr;
    }
    RefValueList* GetRefValueList() override { return &m_list; }

protected:
    void EmptyItems() override { m_list.Clear(); }

private:
    RefValueList m_list;
};

// Kind 3: a league table; row i is the table's position i + 1 and stands for its club.
class cNDS_Comp_Table_Store : public cNDS_Store
{
public:
    int32_t GetKind() const override { return 3; }
    int32_t GetCount() const override { return m_table.GetRowCount(); }
    RecordRef GetRef(int32_t i) const override;
    cCompTableRow* GetTableRow(int32_t i) const override;
    cCompTable* GetCompTable() override { return &m_table; }

protected:
    void EmptyItems() override { m_table.Reset(); }

private:
    cCompTable m_table;
};

// Kind 4: plain numbers; rows stand for no record.
class cNDS_INT_Store : public cNDS_Store
{
public:
    int32_t GetKind() const override { return 4; }
    int32_t GetCount() const override { return m_list.GetLength(); }
    int32_t GetInt(int32_t i) const override { return m_list.Get(i); }
    IntList* GetIntList() override { return &m_list; }

protected:
    void EmptyItems() override { m_list.Reset(); }

private:
    IntList m_list;
};

// Kind 5: match event words; a row stands for the player of its low half.
class cNDS_PlayerWord_Store : public cNDS_Store
{
public:
    int32_t GetKind() const override { return 5; }
    int32_t GetCount() const override { return m_list.GetLength(); }
    RecordRef GetRef(int32_t i) const override;
    uint32_t* GetPlayerWord(int32_t i) const override { return m_list.At(i); }
    EventEntryList* GetPlayerWordList() override { return &m_list; }

protected:
    void EmptyItems() override { m_list.Reset(); }

private:
    EventEntryList m_list;
};

// Kind 6: event-log items; a row stands for the player of its first word's low, else high, half.
class cNDS_PlayerPair_Store : public cNDS_Store
{
public:
    int32_t GetKind() const override { return 6; }
    int32_t GetCount() const override { return m_list.GetLength(); }
    RecordRef GetRef(int32_t i) const override;
    EventLogItem* GetEventLogItem(int32_t i) const override { return m_list.At(i); }
    EventLogList* GetEventLogList() override { return &m_list; }

protected:
    void EmptyItems() override { m_list.Reset(); }

private:
    EventLogList m_list;
};

// Kind 7: 28-byte entries; rows stand for no record.
class cNDS_Entry28_Store : public cNDS_Store
{
public:
    int32_t GetKind() const override { return 7; }
    int32_t GetCount() const override { return m_list.GetLength(); }
    Entry28* GetEntry28(int32_t i) const override { return m_list.At(i); }
    Entry28List* GetEntry28List() override { return &m_list; }

protected:
    void EmptyItems() override { m_list.Reset(); }

private:
    Entry28List m_list;
};

// A new empty store of the kind 1..7; null for another kind or when it cannot be had.
cNDS_Store* MakeNdsStore(int32_t kind);
