/*
 * Holds the one process-wide set of table pointers, replaced whole.
 */
#include "game/world/world_tables.h"

namespace
{
cWorldTables g_WorldTables;
}

const cWorldTables& GetWorldTables()
{
    return g_WorldTables;
}

void SetWorldTables(const cWorldTables& tables)
{
    g_WorldTables = tables;
}
