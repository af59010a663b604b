// Category 8: a coach on screen (name, standing, per-group figures, best skills) and the human manager's
// coach's training schedule (five groups of eight courses): the skills to pick from, a course's training
// rate and players, picking and clearing courses, the automatic schedule.
#pragma once

#include <cstdint>

class cClub;
class cCoach;
class cUI_CallbackRegistry;
struct RecordRef;

// The skill category (1..5) the skill list shows. The training group (1..4) the course list shows is the hub's
// coach view, g_CoachListView (hub_page.h).
extern int32_t g_CoachSkillCategory;

void RegisterFields_CoachTraining(cUI_CallbackRegistry& registry);

// The points a course {group x 100 + n, 70} of this type gives each player of its group a day: 1000 over the
// coach's used slots (at least 1) and the group's squad players, times the training centre's factor and the
// coach's aptitude for the type; 0 when the group has nobody.
float TrainingRate(const cCoach& coach, const cClub& club, const RecordRef& course, uint32_t skillType);
