#include "game/people/users.h"

cLogUser g_LogUser;
