#include "ui/screens/staff_task_lines.h"

#include "ui/screens/field_request.h"

// Not built yet: the scout task line (their categories' fields); nothing is shown.
int32_t ScoutTaskLine(cUI_FieldRequest&) { return 0; }
