// The menu show-if questions: a fixed table of 97 named predicates that decide whether a Menu element's area
// shows for the record it found. Page files name a question by its position only.
#pragma once

#include "game/people/scout_assignments.h"
#include "game/world/record_ref.h"

#include <cstdint>

class cFixture;
class cUI_Base;
class cUserManager;

using MenuQuestionPredicate = int32_t (*)(RecordRef record, cUI_Base* element);

struct sMenuQuestion
{
    int32_t id = 0;
    char name[100] = {};
    MenuQuestionPredicate predicate = nullptr;
};

inline constexpr int32_t kMenuQuestions = 97;

// Positions 0..96; the id equals the position except at 75, which carries 78 (the page editor's data: the
// program looks questions up by position only).
extern const sMenuQuestion MenuQuestionTable[kMenuQuestions];

// The answer of the question at that position: 0 for a position outside the table or one without a
// predicate of its own.
int32_t AskMenuQuestion(int32_t position, const RecordRef& record, cUI_Base* element);

// The scout criteria the editor's boxes edit (the scout fields, category 7); all empty at the start.
extern ScoutCriteria g_ScoutCriteriaEdit;
// The fixture chosen for the pre-match pages (the pre-match flow owns it); empty at the start.
extern RecordRef g_PreMatchFixture;

// The manager's current tactic slot passes the checks for the fixture's competition (every player at his club,
// selected, not suspended, not injured).
bool LineupValidFor(cUserManager* user, const cFixture& fixture);
