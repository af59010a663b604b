#include "ui/screens/staff_task_lines.h"

#include "ui/screens/field_request.h"

// Not built yet: the scout and coach task lines (their categories' fields); nothing is shown.
int32_t ScoutTaskLine(cUI_FieldRequest&) { return 0; }
int32_t CoachSlotLine(cUI_FieldRequest&) { return 0; }
