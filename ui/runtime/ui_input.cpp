#include "ui/runtime/ui_input.h"

#include "engine/core/system.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_focus_list.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>
#include <iterator>

sUIInputState g_InputState;
int32_t g_LastReleasedInput = 0;

int32_t ClearInputLatches()
{
    std::fill(std::begin(g_InputState.latches), std::end(g_InputState.latches), 0);
    return 1;
}

int32_t RestoreInputLatches()
{
    std::copy(std::begin(g_InputState.savedLatches), std::end(g_InputState.savedLatches),
              std::begin(g_InputState.latches));
    return 1;
}

int32_t ResetInputState()
{
    g_InputState = sUIInputState();
    g_FocusedElement = nullptr;
    // On the PC the flow hooks still read the last release after the focus moved on.
    if (GetSystem().platform.GetPlatform() != cPlatform::kPC) g_LastReleasedInput = 0;
    return 1;
}
