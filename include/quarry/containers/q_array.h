// The engine library's growable array. Elements are moved as raw bytes, so they must be trivially copyable
// (the engine keeps plain records and pointers in its arrays).
#pragma once

#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Quarry_lib
{

namespace detail
{
inline const char kArrayHeader[] = "containers/qarray.h";
}

template <typename T, int Tag> class qArray
{
    static_assert(std::is_trivially_copyable_v<T>, "qArray moves its elements as raw bytes");

public:
    static constexpr int kAllocTag = Tag;

    qArray() = default;
    // A fixed array over storage of capacity elements that the caller keeps alive, count of them in use.
    qArray(T* storage, int32_t capacity, int32_t count)
        : m_data(storage), m_count(count), m_capacity(capacity), m_fixed(1)
    {
    }
    qArray(const qArray&) = delete;
    qArray& operator=(const qArray&) = delete;
    ~qArray() { Release(); }

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }
    bool IsFixed() const { return m_fixed != 0; }
    T* Data() { return m_data; }
    const T* Data() const { return m_data; }
    T& operator[](int32_t i) { return m_data[i]; }
    const T& operator[](int32_t i) const { return m_data[i]; }

    // Capacity becomes exactly n when it is smaller: callers asking for count + 1 grow the array by one.
    void CheckReserveGrow(int32_t n)
    {
        if (m_capacity >= n) return;
        if (m_fixed)
        {
            qAssertFailed("Quarry_lib::qArray::CheckReserveGrow", detail::kArrayHeader, 347,
                          "!( \"qArray::CheckReserveGrow: Cannot grow a fixed memory array\" )");
            return;
        }
        Reallocate(n);
    }

    // Capacity becomes exactly n; 0 frees the storage. Elements beyond n are dropped.
    void SetReserve(int32_t n)
    {
        if (m_fixed)
        {
            qAssertFailed("Quarry_lib::qArray::SetReserve", detail::kArrayHeader, 391,
                          "!( \"qArray::SetReserve: Cannot set reserve of a fixed memory array\" )");
            return;
        }
        if (n < 0) return;
        Reallocate(n);
    }

    // Appends one element; false when the array could not make room (a full fixed array, no memory).
    bool Add(const T& value)
    {
        CheckReserveGrow(m_count + 1);
        if (m_count >= m_capacity) return false;
        m_data[m_count++] = value;
        return true;
    }

    // Removes every element equal to value; an owned array gives back the freed places each time.
    int32_t RemoveValue(const T& value)
    {
        int32_t removed = 0;
        int32_t i = 0;
        while (i < m_count)
        {
            if (!(m_data[i] == value))
            {
                ++i;
                continue;
            }
            int32_t after = m_count - i - 1;
            if (after > 0)
                std::memmove(static_cast<void*>(m_data + i), static_cast<const void*>(m_data + i + 1),
                             static_cast<size_t>(after) * sizeof(T));
            --m_count;
            ++removed;
            if (!m_fixed) Reallocate(m_count);
        }
        return removed;
    }

    // Count 0; an owned array also frees its storage.
    void Release()
    {
        m_count = 0;
        if (m_fixed) return;
        Reallocate(0);
    }

private:
    void Reallocate(int32_t n)
    {
        if (n == 0)
        {
            if (m_data != nullptr) qPlatform_MemRealloc(Tag, m_data, 0);
            m_data = nullptr;
            m_capacity = 0;
            m_count = 0;
            return;
        }
        void* block = qPlatform_MemRealloc(Tag, m_data, static_cast<size_t>(n) * sizeof(T));
        if (block == nullptr) return; // the old storage is still intact
        m_data = static_cast<T*>(block);
        m_capacity = n;
        if (m_count > n) m_count = n;
    }

    T* m_data = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    uint8_t m_fixed = 0;
};

} // namespace Quarry_lib
