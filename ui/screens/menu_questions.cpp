#include "ui/screens/menu_questions.h"

#include <cstdio>

sMenuQuestion MenuQuestionTable[kMenuQuestions] = {{0, "None", nullptr}};

int32_t SetMenuQuestion(int32_t index, const char* name, MenuQuestionFunction function)
{
    if (index < 1 || index >= kMenuQuestions) return 0;
    sMenuQuestion& entry = MenuQuestionTable[index];
    entry.id = static_cast<uint32_t>(index);
    std::snprintf(entry.name, sizeof entry.name, "%s", name != nullptr ? name : "");
    entry.function = function;
    return 1;
}

void ClearMenuQuestions()
{
    for (int32_t i = 1; i < kMenuQuestions; ++i)
        MenuQuestionTable[i] = sMenuQuestion();
}
