#include "ui/runtime/ui_callback_registry.h"

// Not built yet: the screens' 32 category registrars (RegisterFields_Progressor ... RegisterFields_Person) and
// the 49 callbacks stored directly, 1033 fields in all; no field callback is registered.
int32_t RegisterAllFieldCallbacks(cUI_CallbackRegistry& /*registry*/)
{
    return 1;
}
