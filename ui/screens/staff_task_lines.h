// One line of a member of staff's work, shared by the staff categories and the person screens (which show
// any of the three by the reference they are given): a scout's assignment (kind 68), a physio's task (69), a
// coach's training slot (70).
#pragma once

#include <cstdint>

struct cUI_FieldRequest;

int32_t ScoutTaskLine(cUI_FieldRequest& request);
int32_t PhysioTaskLine(cUI_FieldRequest& request);
int32_t CoachSlotLine(cUI_FieldRequest& request);
