#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

// How a node disposes of its item. Chosen from the item's static type when the node is made, so that a
// list of any type can run the right destructor (virtual or not) or hand the raw storage back to the
// allocator it came from.
struct cPtrListItemOps
{
    void (*destroy)(void* item); // runs the destructor, then frees
    void (*release)(void* item); // frees the storage without running a destructor
};

namespace ptr_list_detail
{
template <class T> void DestroyItem(void* item)
{
    delete static_cast<T*>(item);
}

template <class T> void ReleaseItem(void* item)
{
    T* object = static_cast<T*>(item);
    if constexpr (std::is_trivially_destructible_v<T>)
    {
        delete object; // nothing to skip; this also honours a class-specific operator delete
    }
    else
    {
        void* start = object;
        if constexpr (std::is_polymorphic_v<T>)
            start = dynamic_cast<void*>(object); // a base pointer need not point at the allocation
        if constexpr (requires { T::operator delete(start); })
            T::operator delete(start);
        else
            ::operator delete(start);
    }
}

inline void ReleaseRaw(void* item)
{
    ::operator delete(item);
}

template <class T> inline constexpr cPtrListItemOps kItemOps = {&DestroyItem<T>, &ReleaseItem<T>};
inline constexpr cPtrListItemOps kRawOps = {&ReleaseRaw, &ReleaseRaw};
} // namespace ptr_list_detail

// One node of a cPtrList. Nodes are made with plain new; a node built from a typed pointer remembers how
// to dispose of that item. An untyped (void*) item must come from ::operator new.
struct cPtrListNode
{
    cPtrListNode* next = nullptr;
    cPtrListNode* previous = nullptr;
    void* item = nullptr;
    const cPtrListItemOps* ops = &ptr_list_detail::kRawOps;

    cPtrListNode() = default;
    template <class T>
    explicit cPtrListNode(T* object)
        : item(const_cast<std::remove_cv_t<T>*>(object)), ops(&OpsFor<std::remove_cv_t<T>>())
    {
    }
    cPtrListNode(const cPtrListNode&) = delete;
    cPtrListNode& operator=(const cPtrListNode&) = delete;

    template <class T> T* Get() const { return static_cast<T*>(item); }

private:
    template <class T> static constexpr const cPtrListItemOps& OpsFor()
    {
        if constexpr (std::is_void_v<T>)
            return ptr_list_detail::kRawOps;
        else
            return ptr_list_detail::kItemOps<T>;
    }
};

// Doubly linked list of object pointers. The list owns its nodes; whether it owns the items depends on
// the removal used: RemoveAll frees them as raw storage, DeleteAll (and the destructor) destroys them.
// Users walk it directly: from head along next, or from tail along previous.
class cPtrList
{
public:
    cPtrListNode* head = nullptr;
    cPtrListNode* tail = nullptr;
    uint32_t extra[2] = {0, 0};

    cPtrList() = default;
    ~cPtrList() { DeleteAll(); }
    cPtrList(const cPtrList&) = delete;
    cPtrList& operator=(const cPtrList&) = delete;
    cPtrList(cPtrList&& other) noexcept;
    cPtrList& operator=(cPtrList&& other) noexcept;

    // A null item adds nothing and answers null.
    template <class T> cPtrListNode* Append(T* item)
    {
        if (item == nullptr) return nullptr;
        return AddTail(new cPtrListNode(item));
    }

    // A null item is stored like any other.
    template <class T> cPtrListNode* AddHead(T* item) { return LinkHead(new cPtrListNode(item)); }
    cPtrListNode* AddHead(std::nullptr_t) { return LinkHead(new cPtrListNode()); }

    cPtrListNode* AddTail(cPtrListNode* node);
    void InsertBefore(cPtrListNode* node, cPtrListNode* newNode);

    int RemoveNode(cPtrListNode* node);
    int RemoveAndDelete(cPtrListNode* node);
    // For items that own storage of their own (record-reference lists): their destructor releases it.
    int RemoveAndFree(cPtrListNode* node);
    void DeleteNodeItem(cPtrListNode* node);

    void RemoveAll();
    void DeleteAll();
    void ClearAndFree();

    bool IsEmpty() const { return head == nullptr; }
    int32_t Count() const;

private:
    cPtrListNode* LinkHead(cPtrListNode* node);
    void Unlink(cPtrListNode* node);
};
