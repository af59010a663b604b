// Category 34: a person's character skill on the training screens (name, icon, points, progress, level,
// rating, its two characteristics, the turning skill dial) and the list of a scout's skills.
#pragma once

#include <cstdint>

class cUI_CallbackRegistry;

// The skill dial's turn length in frames for a rating 0..20: 120 + 2280 x (1 - rating / 20), single
// precision; a full rating (or more) turns in 142.8 frames.
float SkillDialFrames(float rating);

void RegisterFields_Training(cUI_CallbackRegistry& registry);
