// The scene's growable array: elements are constructed, copied and destroyed as objects (surfaces, strings,
// texture references), the capacity always matches what was asked for exactly, and storage comes from the
// engine allocator under the array's tag.
#pragma once

#include "engine/core/q_memory.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace Quarry_lib
{

// The allocation tag of the scene's storage.
inline constexpr int kqSceneAllocTag = 17;

template <typename T, int Tag> class qSceneArray
{
public:
    static constexpr int kAllocTag = Tag;

    qSceneArray() = default;
    qSceneArray(const qSceneArray& other) { Assign(other); }
    qSceneArray& operator=(const qSceneArray& other)
    {
        Assign(other);
        return *this;
    }
    ~qSceneArray() { Release(); }

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    T* Data() { return m_data; }
    const T* Data() const { return m_data; }
    T& operator[](int32_t i) { return m_data[i]; }
    const T& operator[](int32_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

    // Count becomes n: new elements are value-initialised, elements beyond n destroyed, and the capacity is
    // exactly n. False, changing nothing, when the storage cannot be had.
    bool Resize(int32_t n)
    {
        if (n < 0) return false;
        if (n > m_capacity && !Reallocate(n)) return false;
        for (int32_t i = m_count; i < n; ++i)
            new (m_data + i) T();
        for (int32_t i = n; i < m_count; ++i)
            m_data[i].~T();
        m_count = n;
        if (m_capacity != n) Reallocate(n);
        return true;
    }

    bool Add(const T& value)
    {
        if (m_count == m_capacity)
        {
            // value may live in this array: copy it before the storage moves.
            T copy(value);
            if (!Reallocate(m_count + 1)) return false;
            new (m_data + m_count) T(std::move(copy));
        }
        else
        {
            new (m_data + m_count) T(value);
        }
        ++m_count;
        return true;
    }

    // Removes count elements from first on, copying the later ones down over the gap lowest first; the range
    // must lie inside the array.
    void RemoveRange(int32_t first, int32_t count)
    {
        if (first < 0 || count <= 0 || first + count > m_count) return;
        for (int32_t i = first; i + count < m_count; ++i)
            m_data[i] = m_data[i + count];
        for (int32_t i = m_count - count; i < m_count; ++i)
            m_data[i].~T();
        m_count -= count;
        Reallocate(m_count);
    }

    void RemoveAt(int32_t index) { RemoveRange(index, 1); }

    // Index of the first element equal to value, -1 when there is none.
    int32_t Find(const T& value) const
    {
        for (int32_t i = 0; i < m_count; ++i)
            if (m_data[i] == value) return i;
        return -1;
    }

    // Copies onto the existing elements in index order, copy-constructs the further ones, destroys the
    // surplus; the capacity ends at the source's count.
    void Assign(const qSceneArray& other)
    {
        if (&other == this) return;
        if (other.m_count > m_capacity)
        {
            // Build into fresh storage first so a failed allocation leaves this array as it was.
            T* block =
                static_cast<T*>(qPlatform_MemAlloc(Tag, sizeof(T) * static_cast<size_t>(other.m_count)));
            if (block == nullptr) return;
            for (int32_t i = 0; i < other.m_count; ++i)
                new (block + i) T(other.m_data[i]);
            Release();
            m_data = block;
            m_count = other.m_count;
            m_capacity = other.m_count;
            return;
        }
        const int32_t common = m_count < other.m_count ? m_count : other.m_count;
        for (int32_t i = 0; i < common; ++i)
            m_data[i] = other.m_data[i];
        for (int32_t i = common; i < other.m_count; ++i)
            new (m_data + i) T(other.m_data[i]);
        for (int32_t i = other.m_count; i < m_count; ++i)
            m_data[i].~T();
        m_count = other.m_count;
        Reallocate(m_count);
    }

    void Release()
    {
        for (int32_t i = 0; i < m_count; ++i)
            m_data[i].~T();
        if (m_data != nullptr) qPlatform_MemFree(m_data);
        m_data = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

private:
    // Moves the live elements into storage of exactly n places (n >= m_count); 0 frees the storage.
    bool Reallocate(int32_t n)
    {
        if (n == m_capacity) return true;
        T* block = nullptr;
        if (n > 0)
        {
            block = static_cast<T*>(qPlatform_MemAlloc(Tag, sizeof(T) * static_cast<size_t>(n)));
            if (block == nullptr) return false;
        }
        for (int32_t i = 0; i < m_count; ++i)
        {
            new (block + i) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        if (m_data != nullptr) qPlatform_MemFree(m_data);
        m_data = block;
        m_capacity = n;
        return true;
    }

    T* m_data = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

} // namespace Quarry_lib
