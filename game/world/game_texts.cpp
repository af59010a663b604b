/*
 * Each lookup reads its global table pointer afresh, so a replaced or withdrawn table counts from
 * the next call.
 */
#include "game/world/game_texts.h"

#include "engine/core/string_table.h"

const char* GetInterfaceText(int32_t id)
{
    return g_LanguageStringTable ? g_LanguageStringTable->GetString(id) : cStringTable::kNotLocalised;
}

const char* GetDataText(int32_t id)
{
    return g_StringTable ? g_StringTable->GetString(id) : cStringTable::kNotLocalised;
}
