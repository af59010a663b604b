// Script functions of page elements by name: the page file stores the name, the registry answers the code.
#pragma once

#include <cstdint>

class cUI_Base;

// reason: 0 first call, 1 each frame, 2 page closing, else the id of a UI message.
using UIScriptFunction = int32_t (*)(cUI_Base* element, int32_t reason);

class cUI_FunctionRegistry
{
public:
    static constexpr int32_t kCapacity = 100;

    cUI_FunctionRegistry(); // with the five built-in names
    cUI_FunctionRegistry(const cUI_FunctionRegistry&) = delete;
    cUI_FunctionRegistry& operator=(const cUI_FunctionRegistry&) = delete;

    // The name is kept, not copied: it must outlive the registry. Answers the entry's index, or -1 when the
    // table is full (nothing is written).
    int32_t Register(UIScriptFunction function, const char* name);
    // The function of the first entry whose name hash matches; null for a null name or none.
    UIScriptFunction Find(const char* name) const;
    int32_t GetCount() const { return m_count; }

private:
    struct Entry
    {
        const char* name = nullptr;
        uint32_t hash = 0xFFFFFFFFu;
        UIScriptFunction function = nullptr;
    };
    int32_t m_count = 0;
    Entry m_entries[kCapacity];
};

// The one registry, made on first use.
cUI_FunctionRegistry& GetFunctionRegistry();
