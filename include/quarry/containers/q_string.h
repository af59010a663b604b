// The engine library's owning text string.
#pragma once

#include <cstdint>

namespace Quarry_lib
{

// Tag of the constructor that wraps storage owned elsewhere.
struct qFixedStorage_t
{
};
inline constexpr qFixedStorage_t qFixedStorage{};

class qString
{
public:
    // Allocation tag of owned text storage.
    static constexpr int kAllocTag = 1;

    qString() : qString(static_cast<const char*>(nullptr)) {}
    qString(const char* text);
    qString(const qString& other);
    // A fixed string over storage of capacity + 1 bytes that the caller keeps alive; its current text (at
    // most capacity characters) becomes the string's text.
    qString(char* storage, uint32_t capacity, qFixedStorage_t);
    ~qString();

    qString& operator=(const qString& other);
    qString& operator=(const char* text);

    // Storage for length characters plus the NUL; the text itself is left unwritten. Both refuse a fixed
    // string. When the storage cannot be had the string ends up empty, so callers compare length() with what
    // they asked.
    void create(uint32_t length);
    void destroy();

    const char* c_str() const { return m_data; }
    char* data() { return m_data; }
    uint32_t length() const { return m_length; }
    bool IsFixed() const { return m_fixed != 0; }
    // Characters a fixed string can take; for an owned string its length.
    uint32_t capacity() const { return m_fixed ? m_capacity : m_length; }
    bool IsSharedEmpty() const { return m_data == s_empty; }

    friend qString operator+(const qString& a, const qString& b);
    friend bool operator==(const qString& a, const qString& b);
    friend bool operator==(const qString& a, const char* b);

private:
    void AssignFixed(const char* text, uint32_t length);

    uint32_t m_fixed = 0;
    char* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;

    static char s_empty[1];
};

} // namespace Quarry_lib
