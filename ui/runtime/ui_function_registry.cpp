/*
 * Keeps script functions in a fixed table and finds them by name hash; five built-in names are
 * entered when the registry is constructed, so they hold the first five slots.
 */
#include "ui/runtime/ui_function_registry.h"

#include "ui/runtime/ui_hash.h"

namespace
{
int32_t AnswerOne(cUI_Base*, int32_t)
{
    return 1;
}
int32_t AnswerZero(cUI_Base*, int32_t)
{
    return 0;
}
} // namespace

cUI_FunctionRegistry::cUI_FunctionRegistry()
{
    Register(AnswerOne, "test1");
    Register(AnswerOne, "test2");
    Register(AnswerOne, "test3");
    Register(AnswerOne, "test4");
    Register(AnswerZero, "formation");
}

int32_t cUI_FunctionRegistry::Register(UIScriptFunction function, const char* name)
{
    if (m_count >= kCapacity) return -1;
    m_entries[m_count] = {name, HashName(name), function};
    return m_count++;
}

UIScriptFunction cUI_FunctionRegistry::Find(const char* name) const
{
    if (name == nullptr) return nullptr;
    const uint32_t hash = HashName(name);
    // Only hashes are compared, in registration order, so a second entry under a name already
    // present is stored and counted but not found.
    for (int32_t i = 0; i < m_count; ++i)
        if (m_entries[i].hash == hash) return m_entries[i].function;
    return nullptr;
}

cUI_FunctionRegistry& GetFunctionRegistry()
{
    static cUI_FunctionRegistry registry;
    return registry;
}
