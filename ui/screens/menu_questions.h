// The menu show-if questions: entry 0 is "None", entries 1 to 96 answer whether a Menu element's area shows
// for the record it found.
#pragma once

#include "game/world/record_ref.h"

#include <cstdint>

class cUI_Base;

using MenuQuestionFunction = int32_t (*)(RecordRef record, cUI_Base* element);

struct sMenuQuestion
{
    uint32_t id = 0;
    char name[100] = {};
    MenuQuestionFunction function = nullptr;
};

inline constexpr int32_t kMenuQuestions = 97;

// Not built yet: the screens' 96 show-if questions; entry 0 is "None" and the others are set by their
// owners (the sample host and the tests today) through SetMenuQuestion.
extern sMenuQuestion MenuQuestionTable[kMenuQuestions];

// Sets entry 1..96 (0 when out of range); a null function empties it.
int32_t SetMenuQuestion(int32_t index, const char* name, MenuQuestionFunction function);
// Empties entries 1..96.
void ClearMenuQuestions();
