#include "app/shell/flow_questions.h"

#include "ui/runtime/ui_system.h"

int32_t RegisterFlowQuestions()
{
    if (g_UIRoot == nullptr) return 0;
    // Not built yet: the hooks of the game's life cycle (new game, load, save, advance time and the others);
    // the table is made with its 56 slots and every question takes its default route.
    return g_UIRoot->flow.hooks.Allocate(56);
}
