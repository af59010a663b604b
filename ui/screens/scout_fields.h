// Category 7: the user's scout and his assignments (progress, reports, the estimate of an assignment, the
// button that starts or stops scouting the record on screen) and the editor of an assignment's criteria
// (g_ScoutCriteriaEdit: its option boxes, taking the criteria from an assignment, clearing and applying them).
#pragma once

class cUI_CallbackRegistry;

// Days of scouting work per unit of the knowledge scale an assignment's estimate counts.
constexpr float kScoutTimeFactor = 4.33f;

void RegisterFields_Scout(cUI_CallbackRegistry& registry);
