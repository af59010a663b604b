#include "quarry/containers/q_string.h"

#include "engine/core/q_assert.h"
#include "engine/core/q_memory.h"

#include <cstring>
#include <utility>

namespace Quarry_lib
{

namespace
{

const char kStringHeader[] = "containers/qstring.h";

void AssertCreateFixed()
{
    qAssertFailed("Quarry_lib::qString::create", kStringHeader, 727,
                  "!( \"qString::create: Cannot create a fixed string\" )");
}

void AssertDestroyFixed()
{
    qAssertFailed("Quarry_lib::qString::destroy", kStringHeader, 750,
                  "!( \"qString::destroy: Cannot destroy a fixed string\" )");
}

} // namespace

char qString::s_empty[1] = {0};

qString::qString(const char* text)
{
    if (text == nullptr)
    {
        m_data = s_empty;
        s_empty[0] = 0;
        return;
    }
    uint32_t length = static_cast<uint32_t>(std::strlen(text));
    create(length);
    if (m_length > 0) std::memcpy(m_data, text, m_length);
    m_data[m_length] = 0;
}

qString::qString(const qString& other)
{
    create(other.m_length);
    if (m_length > 0) std::memcpy(m_data, other.m_data, m_length);
    m_data[m_length] = 0;
}

qString::qString(char* storage, uint32_t capacity, qFixedStorage_t) : m_fixed(1), m_capacity(capacity)
{
    if (storage == nullptr)
    {
        m_data = s_empty;
        m_capacity = 0;
        return;
    }
    m_data = storage;
    m_length = static_cast<uint32_t>(strnlen(storage, capacity));
    m_data[m_length] = 0;
}

qString::~qString()
{
    if (!m_fixed) destroy();
}

void qString::create(uint32_t length)
{
    if (m_fixed)
    {
        AssertCreateFixed();
        return;
    }
    // Whatever the string held before would otherwise be lost.
    if (m_data != nullptr && m_data != s_empty) qPlatform_MemFree(m_data);
    m_data = s_empty;
    m_length = 0;
    if (length == 0) return;
    // size_t keeps a length of 0xFFFFFFFF from wrapping to a zero-byte block.
    char* block = static_cast<char*>(qPlatform_MemAlloc(kAllocTag, static_cast<size_t>(length) + 1));
    if (block == nullptr) return;
    block[0] = 0;
    m_data = block;
    m_length = length;
}

void qString::destroy()
{
    if (m_fixed)
    {
        AssertDestroyFixed();
        return;
    }
    if (m_data != s_empty) qPlatform_MemFree(m_data);
    m_data = nullptr;
    m_length = 0;
}

void qString::AssignFixed(const char* text, uint32_t length)
{
    // The storage is not ours to grow: a text that does not fit is refused and the old text kept.
    if (length > m_capacity)
    {
        qAssertFailed("Quarry_lib::qString::operator=", kStringHeader, 0,
                      "!( \"qString::operator=: Text too long for a fixed string\" )");
        return;
    }
    if (m_data == s_empty) return; // only reached for length 0: the shared text is already empty
    std::memmove(m_data, text, length);
    m_data[length] = 0;
    m_length = length;
}

qString& qString::operator=(const qString& other)
{
    if (this == &other) return *this;
    if (m_fixed)
    {
        AssertDestroyFixed();
        AssertCreateFixed();
        AssignFixed(other.m_data, other.m_length);
        return *this;
    }
    qString copy(other);
    std::swap(m_data, copy.m_data);
    std::swap(m_length, copy.m_length);
    return *this;
}

qString& qString::operator=(const char* text)
{
    if (m_fixed)
    {
        AssertDestroyFixed();
        AssertCreateFixed();
        if (text == nullptr)
            AssignFixed("", 0);
        else
            AssignFixed(text, static_cast<uint32_t>(std::strlen(text)));
        return *this;
    }
    // Built aside first: the text may point into this string's own storage.
    qString copy(text);
    std::swap(m_data, copy.m_data);
    std::swap(m_length, copy.m_length);
    return *this;
}

qString operator+(const qString& a, const qString& b)
{
    qString result;
    uint64_t total = static_cast<uint64_t>(a.m_length) + b.m_length;
    if (total > UINT32_MAX) return result;
    result.create(static_cast<uint32_t>(total));
    if (result.m_length != total) return result;
    if (a.m_length > 0) std::memcpy(result.m_data, a.m_data, a.m_length);
    if (b.m_length > 0) std::memcpy(result.m_data + a.m_length, b.m_data, b.m_length);
    result.m_data[total] = 0;
    return result;
}

bool operator==(const qString& a, const qString& b)
{
    return a.m_length == b.m_length && (a.m_length == 0 || std::memcmp(a.m_data, b.m_data, a.m_length) == 0);
}

bool operator==(const qString& a, const char* b)
{
    if (b == nullptr || a.m_length == 0) return a.m_length == 0 && (b == nullptr || b[0] == 0);
    return std::strcmp(a.m_data, b) == 0;
}

} // namespace Quarry_lib
