// The five staff tables the game core holds.
#pragma once

#include "game/people/coaches_table.h"
#include "game/people/commercial_managers_table.h"
#include "game/people/managers_table.h"
#include "game/people/physios_table.h"
#include "game/people/scouts_table.h"
