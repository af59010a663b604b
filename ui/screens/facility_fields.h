// The human manager's facilities on screen: his four centres (category 25: level, building, condition and
// repair, the type's figures and pictures, upgrade choices) and the facility types he may build (category
// 36: texts, figures, the building choices of each centre and the action that starts a build).
#pragma once

#include <cstdint>

class cUI_CallbackRegistry;

// A fraction shown as a whole percent: multiplied in double precision, then truncated (a weight stored as
// the float nearest 0.29 shows 28).
int32_t FractionPercent(float fraction);
// Condition in percent, rounded: trunc(condition x 100 + 0.5).
int32_t ConditionPercent(float condition);

void RegisterFields_Facilities(cUI_CallbackRegistry& registry);
void RegisterFields_FacilityBuild(cUI_CallbackRegistry& registry);
