#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/heap_registry.h"
#include "engine/core/pool_heap.h"
#include "engine/core/ptr_list.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "engine/core/uid_allocator.h"
#include "game/world/game_clock.h"
#include "game/world/game_random.h"
#include "game/world/record_file.h"
#include "game/world/record_ref.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_stream.h"

// Result codes shared by the tables.
constexpr int32_t kNoSlot = -999;       // no valid or free slot
constexpr int32_t kTableFailed = 4;     // Init failed, a record was refused, or a walk was stopped
constexpr int32_t kTableSlotEmpty = 21; // DeleteAt of an empty slot

// How a table is first filled from its database record file.
struct RecordFileLoad
{
    const char* path = nullptr;
    uint32_t recordSize = 0;
    int32_t missingResult = kRecordFileMissing;
    // The table is initialised with this name and capacity once the file is read; null for a table that is
    // initialised elsewhere and filled from several files in turn.
    const char* initName = nullptr;
    int32_t initCapacity = 0;
    // A record whose id is already in the table is skipped (files that overlap) instead of stopping the load.
    bool skipTakenIds = false;
};

// A table of owned records reached by a 1-based index: the record's database id and the index half of its
// RecordRef. Slot 0 is never used; a null slot is a free index. Walks go from 1 to the highest index in use,
// never to the capacity.
template <class T> class cCollection
{
public:
    using Callback = int (*)(T* record, void* user);
    using Predicate = int (*)(void* user, T* record);

    static constexpr uint32_t kFlagAuxList = 0x1;
    static constexpr uint32_t kFlagInitialised = 0x2;
    static constexpr int32_t kNameSize = 16;
    static constexpr int32_t kMinSlots = 32;

    cCollection() { cCollection::Clear(); }
    virtual ~cCollection() { cCollection::Clear(); }
    cCollection(const cCollection&) = delete;
    cCollection& operator=(const cCollection&) = delete;

    // Empties and de-initialises the table. Tables that override it reset their own members and then run
    // this one.
    virtual void Clear()
    {
        std::memset(m_Name, 0, sizeof m_Name);
        DeleteAll();
        DropPool();
        HeapSlotFree(HEAP_SLOT_COLLECTION, m_Slots);
        m_Slots = nullptr;
        m_SlotCount = 0;
        m_Objects.DeleteAll();
        m_Flags &= ~kFlagInitialised;
        if (m_AuxList)
        {
            m_AuxList->Reset();
            delete m_AuxList;
        }
        m_Flags &= ~kFlagAuxList;
        m_AuxList = nullptr;
        m_Spare = 0;
        m_Ids.Reset();
    }

    // Calls callback(record, user) for every record in index order; 4 as soon as one call answers non-zero
    // (whatever it answered), 0 otherwise. A callback may remove records: the highest index is read afresh
    // before every step.
    virtual int32_t ForEach(Callback callback, void* user)
    {
        if (!callback) return 0;
        for (uint32_t i = 1; i < m_Ids.GetHighest() + 1; ++i)
            if (m_Slots[i] && callback(m_Slots[i], user) != 0) return kTableFailed;
        return 0;
    }

    // Walks the live records in index order. The highest index is read afresh at every step, so the loop
    // body may remove records (the current one included) as ForEach allows.
    class Iterator
    {
    public:
        Iterator(const cCollection* table, uint32_t index) : m_Table(table), m_Index(index) { Settle(); }
        T& operator*() const { return *m_Table->m_Slots[m_Index]; }
        T* operator->() const { return m_Table->m_Slots[m_Index]; }
        Iterator& operator++()
        {
            ++m_Index;
            Settle();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_Index == other.m_Index; }

    private:
        // On the next live record, or on the end mark (index 0).
        void Settle()
        {
            if (m_Index == 0) return;
            while (m_Table->m_Slots && m_Index <= m_Table->m_Ids.GetHighest() && !m_Table->m_Slots[m_Index])
                ++m_Index;
            if (!m_Table->m_Slots || m_Index > m_Table->m_Ids.GetHighest()) m_Index = 0;
        }

        const cCollection* m_Table;
        uint32_t m_Index;
    };
    Iterator begin() const { return Iterator(this, 1); }
    Iterator end() const { return Iterator(this, 0); }

    // A table's daily stage of the game step: on a new day only, and (for an argument of 1) only for an
    // initialised table, callback runs over every record with the address of the argument's value (0 for no
    // argument). 4 when a callback stopped the walk, else 0.
    int32_t RunDaily(const cGameClock& clock, Callback callback, const int32_t* arg)
    {
        if (!clock.HasFlags(cGameClock::kNewDay)) return 0;
        int32_t value = arg ? *arg : 0;
        if (value == 1 && !IsInitialised()) return 0;
        return ForEach(callback, &value) == kTableFailed ? kTableFailed : 0;
    }

    // Capacity + 1 slots, at least 32. 0, or 4 when the slots cannot be had (the table is then cleared).
    int32_t Init(const char* name, int32_t capacity)
    {
        Clear();
        // A name is at most 15 characters; a longer one is cut rather than overrun.
        if (name)
        {
            std::size_t n = std::min<std::size_t>(std::strlen(name), kNameSize - 1);
            std::memcpy(m_Name, name, n);
            m_Name[n] = '\0';
        }
        int32_t n = capacity < INT32_MAX ? capacity + 1 : capacity;
        if (n < kMinSlots) n = kMinSlots;
        if (!m_Ids.Init(static_cast<uint32_t>(n)) || !(m_Slots = AllocSlots(n)))
        {
            Clear();
            return kTableFailed;
        }
        m_SlotCount = n;
        m_Flags |= kFlagInitialised;
        return 0;
    }

    // Deletes every record and frees its index; the slots and the name stay.
    void DeleteAll()
    {
        for (uint32_t i = 1; m_Slots && i <= m_Ids.GetHighest(); ++i)
            if (m_Slots[i]) DeleteAt(static_cast<int32_t>(i));
        m_Objects.DeleteAll();
    }

    // Makes a new record in a free slot and answers its index; -999 for index 0, an index beyond the slots,
    // a used slot or a failed construction. The record's own reference is the caller's to set.
    int32_t CreateAt(int32_t index)
    {
        if (!IsFreeSlot(index)) return kNoSlot;
        T* record = NewRecord();
        if (!record) return kNoSlot;
        Store(index, record);
        return index;
    }

    // Takes an object into a free slot: 0, or -999 for a null object or a slot CreateAt would refuse (the
    // object then stays the caller's).
    int32_t PutAt(int32_t index, T* record)
    {
        if (!record || !IsFreeSlot(index)) return kNoSlot;
        Store(index, record);
        return 0;
    }

    // 0 after deleting the record and freeing its index; 21 when there was none.
    int32_t DeleteAt(int32_t index)
    {
        T* record = Get(index);
        if (!record) return kTableSlotEmpty;
        m_Slots[index] = nullptr;
        m_Ids.Release(static_cast<uint32_t>(index));
        DestroyRecord(record);
        return 0;
    }

    // The table's records come from a new pool heap of count blocks of one record each, registered by name
    // with the core system's heaps (grow-by 10, alignment 1); the pool the table had before goes first. Only
    // an empty table changes its pool. 1 with the new pool; 0 when it cannot be made (the records then come
    // from the general allocator) or the table is not empty.
    // The old pool is the one this table made, not any pool of that name: another core's table of the same
    // kind keeps its records in its own.
    int32_t ReplacePool(const char* name, uint32_t count)
    {
        if (GetCount() != 0) return 0;
        DropPool();
        cHeapRegistry& heaps = GetSystem().heaps;
        m_Pool = static_cast<cPoolHeap*>(
            heaps.GetHeap(heaps.CreatePoolHeap(static_cast<uint32_t>(sizeof(T)), count, name, kPoolGrowBy, 1)));
        return m_Pool ? 1 : 0;
    }
    // The pool the table's records come from; null when they come from the general allocator.
    const cPoolHeap* GetPool() const { return m_Pool; }

    // The record at 1 .. highest index, else null.
    T* Get(int32_t index) const
    {
        if (index < 1 || static_cast<uint32_t>(index) > m_Ids.GetHighest()) return nullptr;
        return m_Slots[index];
    }

    // The lowest free index, not kept; 0 or an index not below the slot count when the table is full, which
    // CreateAt then refuses.
    int32_t GetFreeIndex() const { return static_cast<int32_t>(m_Ids.PeekFree()); }

    // Appends the own reference of every record the predicate accepts while the list has room; answers the
    // number accepted, which may exceed what the list holds. 0 without a list or a predicate.
    // The records need a GetRef() that answers their own reference.
    int32_t Collect(RecordRefList* list, Predicate predicate, void* user)
    {
        if (!list || !predicate) return 0;
        int32_t accepted = 0;
        for (uint32_t i = 1; i <= m_Ids.GetHighest(); ++i)
        {
            if (!m_Slots[i] || !predicate(user, m_Slots[i])) continue;
            ++accepted;
            list->Append(m_Slots[i]->GetRef());
        }
        return accepted;
    }

    // Plain 32-bit indexes of the records that match (every record without a predicate). A list of no
    // capacity is first reserved for the number of matches (at most max when max is non-zero). With a list
    // the walk stops when the list is full and answers its length; without one it only counts, stopping at
    // max when max is non-zero.
    int32_t CollectIndexes(void* user, RecordRefList* list, Predicate predicate, int32_t max)
    {
        if (list && list->GetCapacity() <= 0)
        {
            int32_t matches = CollectIndexes(user, nullptr, predicate, max);
            if (max != 0 && matches > max) matches = max;
            list->ReserveRaw(matches);
        }
        int32_t matches = 0;
        for (uint32_t i = 1; i <= m_Ids.GetHighest(); ++i)
        {
            if (!m_Slots[i] || (predicate && !predicate(user, m_Slots[i]))) continue;
            if (list)
            {
                if (!list->AppendRaw(i)) return list->GetLength();
            }
            else if (max != 0 && matches >= max)
                break;
            ++matches;
        }
        return matches;
    }

    // A random record: indexes drawn from 1 .. highest index until one is used. Seed 0 draws from the global
    // random state (and advances it); any other seed starts a private generator, so the same seed picks the
    // same record. Null for an empty table.
    T* PickRandom(uint32_t seed)
    {
        if (m_Ids.GetCount() == 0) return nullptr;
        uint32_t state = ValidState(seed != 0 ? seed : GetRandomSeed());
        const int32_t highest = static_cast<int32_t>(m_Ids.GetHighest());
        T* record = nullptr;
        while (!record)
            record = Get(GameRandom::Between(state, 1, highest));
        if (seed == 0) SetRandomSeed(state);
        return record;
    }

    // Fills the table from a record file. idOf(reader) answers a record's index (0 skips the record);
    // fill(record, reader) fills the new record and answers non-zero when it accepts it. 0; the file's
    // missing result; 4 for a refused file, a failed Init, an index the table refuses or a refused record.
    template <class IdOf, class Fill> int32_t LoadRecordFile(const RecordFileLoad& how, IdOf idOf, Fill fill)
    {
        cRecordFile file;
        const int32_t result = file.Load(how.path, how.recordSize, how.missingResult);
        if (result != 0) return result;
        if (how.initName && Init(how.initName, how.initCapacity) != 0) return kTableFailed;
        return FillFromRecords(file, idOf, fill, how.skipTakenIds);
    }

    template <class IdOf, class Fill>
    int32_t FillFromRecords(const cRecordFile& file, IdOf idOf, Fill fill, bool skipTakenIds)
    {
        for (int32_t i = 0; i < file.GetCount(); ++i)
        {
            cRecordReader reader = file.GetRecord(i);
            const int32_t index = static_cast<int32_t>(idOf(reader));
            if (index == 0 || (skipTakenIds && Get(index))) continue;
            if (CreateAt(index) == kNoSlot) return kTableFailed;
            // A refused record leaves no half-filled record behind.
            if (!fill(*m_Slots[index], reader))
            {
                DeleteAt(index);
                return kTableFailed;
            }
        }
        return 0;
    }

    // Writes the table as one chunk: the count in use, then one record per record in index order, each
    // built in a zeroed scratch record by write(record, writer). A stream error is answered at once. The
    // header's spare word carries what the table keeps beside its records.
    template <class Write>
    int32_t SaveRecords(cSaveStream& stream, const char* tag, uint16_t recordSize, Write write,
                        uint16_t reserved = 0) const
    {
        // A chunk header counts in 16 bits.
        if (GetCount() > 0xFFFF) return kTableFailed;
        int32_t result = stream.BeginWriteChunk(tag, recordSize, static_cast<uint16_t>(GetCount()),
                                                cSaveStream::kChunkCompressed, reserved);
        if (result != 0) return result;
        std::vector<uint8_t> scratch(recordSize);
        for (uint32_t i = 1; i <= m_Ids.GetHighest(); ++i)
        {
            if (!m_Slots[i]) continue;
            std::fill(scratch.begin(), scratch.end(), 0);
            cRecordWriter writer(scratch.data(), scratch.size());
            write(*m_Slots[i], writer);
            if ((result = stream.Write(scratch.data(), recordSize)) != 0) return result;
        }
        return 0;
    }

    // Reads a table chunk's header: 0 with its record count, 18 when its tag or record size is not the
    // expected one; stream errors are passed on.
    static int32_t BeginLoadRecords(cSaveStream& stream, const char* tag, uint16_t recordSize, int32_t& count)
    {
        count = 0;
        const int32_t result = stream.BeginReadChunk(tag);
        if (result != 0) return result;
        const SaveChunkHeader& header = stream.GetLastHeader();
        if (header.recordSize != recordSize || std::strncmp(header.tag, tag, SaveChunkHeader::kTagSize) != 0)
            return kSaveErrBadChunk;
        count = header.recordCount;
        return 0;
    }

    // Reads count records of a chunk and hands each to read(reader); the first non-zero answer of the stream
    // or of read ends the walk and is answered.
    template <class Read>
    static int32_t LoadRecords(cSaveStream& stream, int32_t count, uint16_t recordSize, Read read)
    {
        std::vector<uint8_t> scratch(recordSize);
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t result = stream.Read(scratch.data(), recordSize);
            if (result != 0) return result;
            cRecordReader reader(scratch.data(), scratch.size());
            if ((result = read(reader)) != 0) return result;
        }
        return 0;
    }

    const char* GetName() const { return m_Name; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsInitialised() const { return (m_Flags & kFlagInitialised) != 0; }
    // Slots including the unused slot 0.
    int32_t GetSlotCount() const { return m_SlotCount; }
    T* const* GetSlots() const { return m_Slots; }
    int32_t GetHighestIndex() const { return static_cast<int32_t>(m_Ids.GetHighest()); }
    int32_t GetCount() const { return static_cast<int32_t>(m_Ids.GetCount()); }
    const cUidAllocator& GetIndexAllocator() const { return m_Ids; }

    // Objects owned by the table besides its records; emptied (and its objects destroyed) by DeleteAll and
    // Clear. The game world's tables keep it empty.
    cPtrList& GetObjectList() { return m_Objects; }

    // An auxiliary list owned by the table, reset and deleted by Clear.
    RecordRefList* GetAuxList() const { return m_AuxList; }
    void SetAuxList(RecordRefList* list)
    {
        if (m_AuxList && m_AuxList != list) delete m_AuxList;
        m_AuxList = list;
        if (list)
            m_Flags |= kFlagAuxList;
        else
            m_Flags &= ~kFlagAuxList;
    }
    uint32_t GetSpare() const { return m_Spare; }
    void SetSpare(uint32_t value) { m_Spare = value; }

private:
    static constexpr uint32_t kPoolGrowBy = 10;

    // A record in a pool block when the table has a pool (null when the pool is full), else from the general
    // allocator. The table's own records are exactly T, so one block holds one.
    T* NewRecord()
    {
        if (!m_Pool) return new (std::nothrow) T();
        void* block = m_Pool->Alloc(static_cast<uint32_t>(sizeof(T)));
        return block ? new (block) T() : nullptr;
    }

    void DestroyRecord(T* record)
    {
        if (m_Pool && m_Pool->Owns(record))
        {
            record->~T();
            m_Pool->Free(record);
        }
        else
            delete record;
    }

    // Destroys the table's pool; its records are gone by then.
    void DropPool()
    {
        if (m_Pool) GetSystem().heaps.DestroyHeap(m_Pool);
        m_Pool = nullptr;
    }

    static T** AllocSlots(int32_t n)
    {
        const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T*);
        if (bytes > UINT32_MAX) return nullptr;
        void* slots =
            HeapSlotAlloc(HEAP_SLOT_COLLECTION, static_cast<uint32_t>(bytes), alignof(T*), "KDXCOL");
        if (slots) std::memset(slots, 0, bytes);
        return static_cast<T**>(slots);
    }

    bool IsFreeSlot(int32_t index) const
    {
        return index > 0 && index < m_SlotCount && m_Slots[index] == nullptr;
    }

    void Store(int32_t index, T* record)
    {
        m_Slots[index] = record;
        m_Ids.MarkUsed(static_cast<uint32_t>(index));
    }

    // A generator state in 1 .. 2^31 - 2: other values would stop the sequence (0 repeats forever).
    static uint32_t ValidState(uint32_t seed)
    {
        seed %= 0x7FFFFFFFu;
        return seed != 0 ? seed : 1;
    }

    uint32_t m_Flags = 0;
    char m_Name[kNameSize] = {};
    T** m_Slots = nullptr;
    int32_t m_SlotCount = 0;
    cPtrList m_Objects;
    RecordRefList* m_AuxList = nullptr;
    uint32_t m_Spare = 0;
    cUidAllocator m_Ids;
    cPoolHeap* m_Pool = nullptr;
};
