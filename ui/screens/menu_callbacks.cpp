#include "ui/screens/menu_callbacks.h"

void RegisterMenuCallbacks()
{
    // Not built yet: the named page functions of the game's pages (hub, inbox, match, tactics and the others);
    // no page function is registered.
}
