/*
 * Filters key events and hands those that pass to the focused element. DispatchInput swallows
 * everything while a transition or fade runs, then checks the latches, the focus and the repeat
 * filter, and routes the code to HandToElement or to the hub popup toggle. The filter's state is
 * shared in g_InputState: a dispatched press closes the latches of the other codes, and they stay
 * closed until they are cleared, which the release of a key under the repeat filter does.
 */
#include "ui/runtime/ui_input.h"

#include "engine/core/system.h"
#include "game/world/game_core.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_focus_list.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/uip_tree.h"

#include <cctype>
#include <string>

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
    // Replaces the whole struct, so repeatDelay and savedLatches go back to 0 too, and a caller
    // that wants a delay has to set it again.
    g_InputState = sUIInputState();
    g_FocusedElement = nullptr;
    // On the PC the flow hooks still read the last release after the focus moved on.
    if (GetSystem().platform.GetPlatform() != cPlatform::kPC) g_LastReleasedInput = 0;
    return 1;
}

namespace
{
// Every latch open and no key held.
void DropHeldKeys()
{
    ClearInputLatches();
    // 0 is no input code, so the next press of a filtered key counts as a new one and isn't held
    // back by the repeat delay.
    g_InputState.lastCode = 0;
    g_InputState.repeatCounter = 0;
}

bool InputFrozen()
{
    // Nothing reaches an element while a page blends in or out or the fade runs.
    if (g_FlowSystem != nullptr && g_FlowSystem->runner.transition != 0) return true;
    return g_UIRoot != nullptr && g_UIRoot->fade.GetState() != 0;
}

cUI_FocusList* CurrentFocusList()
{
    cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    return page != nullptr ? &page->focusList : nullptr;
}

bool ContextPopupOpen()
{
    return g_OpenContextPopup != nullptr;
}

int32_t HandDirection(cUI_Base& focused, int32_t code, int32_t press, float speed)
{
    int32_t taken = 0;
    switch (code)
    {
    case kInputLeft: taken = focused.OnLeft(press, speed); break;
    case kInputRight: taken = focused.OnRight(press, speed); break;
    case kInputUp: taken = focused.OnUp(press, speed); break;
    default: taken = focused.OnDown(press, speed); break;
    }
    // Looked up after the element's handler has run, so if that handler changed the page, the
    // focus moves in the page that is current now.
    cUI_FocusList* list = CurrentFocusList();
    // A refused direction moves the focus; with nothing that way the key is used up all the same.
    if (taken == 0 && press == 1 && list != nullptr) switch (code)
        {
        case kInputLeft: list->FocusLeft(); break;
        case kInputRight: list->FocusRight(); break;
        case kInputUp: list->FocusUp(); break;
        default: list->FocusDown(); break;
        }
    return 1;
}

// The focused element's operation for the code, and the dispatch's answer.
int32_t HandToElement(cUI_Base& focused, int32_t code, int32_t press, float speed)
{
    switch (code)
    {
    case kInputLeft:
    case kInputRight:
    case kInputUp:
    case kInputDown: return HandDirection(focused, code, press, speed);
    case kInputFive: focused.OnInputFive(press, speed); return 1;
    case kInputSix: focused.OnInputSix(press, speed); return 1;
    case kInputHome: focused.OnHome(press); return 1;
    case kInputEnd: focused.OnEnd(press); return 1;
    case kInputPageUp: focused.OnPageUp(press); return 1;
    case kInputPageDown: focused.OnPageDown(press); return 1;
    // From here to Delete the element's own answer is returned, so a 0 lets the view post the key;
    // the operations above report it as taken.
    case kInputAccept: return focused.OnAccept(press, 0);
    case kInputZero: return focused.OnKeyZero(press, 0);
    case kInputBack: return focused.OnBack(press);
    case kInputNine: return focused.OnKeyNine(press);
    case kInputDelete: return focused.OnDelete(press);
    default: // minus and plus
    {
        // An open context popup swallows both keys before the element sees them. Unlike the
        // arrows, which move the focus on the press, these jump to the first or last element on
        // the release.
        if (ContextPopupOpen()) return 1;
        const int32_t taken = code == kInputMinus ? focused.OnMinus(press) : focused.OnPlus(press);
        cUI_FocusList* list = CurrentFocusList();
        if (taken == 0 && press == 0 && list != nullptr) code == kInputMinus ? list->FocusFirst() : list->FocusLast();
        return 1;
    }
    }
}
} // namespace

int32_t ToggleHubFavourites(int32_t press)
{
    if (press != 0 || g_GameCore == nullptr || !g_GameCore->IsWorldLoaded() ||
        g_GameCore->users.GetCurrentUser() == nullptr || g_FlowSystem == nullptr)
        return 1;
    cFR_System& flow = *g_FlowSystem;
    if (flow.runner.GetFlag("HubSystem") == 0 || flow.exceptionShown != 0) return 1;
    for (const std::unique_ptr<cFR_Node>& node : flow.runner.active)
    {
        if (!node->IsMenu()) continue;
        std::string title = static_cast<const cFR_Menu&>(*node).title;
        // tolower is undefined for negative values other than EOF, so the characters are passed as
        // unsigned.
        std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::tolower(c); });
        // The favourites page itself is open.
        if (title.find("favon") != std::string::npos || title.find("favoff") != std::string::npos) return 1;
    }
    // Tested before the dialog check below, so an open popup can still be closed while a dialog is
    // active.
    if (g_HubPopup != nullptr)
    {
        CloseHubPopup();
        return 1;
    }
    for (const std::unique_ptr<cFR_Node>& node : flow.runner.active)
        if (node->IsDialog()) return 1;
    cUIP_Tree* hub = OpenPopupMenu(1, nullptr, nullptr);
    if (hub == nullptr) return 1;
    g_HubPopup = hub;
    hub->scene = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
    hub->flags2 |= cUI_Base::kFocused;
    // The old focus has to be saved before the popup takes its place, or it would be lost.
    g_HubSavedFocus = g_FocusedElement;
    g_FocusedElement = hub;
    const float place[3] = {0.0f, 50.0f, -1.0f};
    hub->SetPositionVec(place, 1);
    return 1;
}

int32_t DispatchInput(int32_t code, int32_t press, int32_t /*ignoredA*/, int32_t /*ignoredB*/, float speed)
{
    // Only codes 1..18 have a latch and an operation.
    if (code < kInputLeft || code > kInputHub) return 0;
    sUIInputState& state = g_InputState;
    if (InputFrozen())
    {
        DropHeldKeys();
        return 1;
    }
    if (state.latches[code] != 0) return 1;
    if (g_FocusedElement == nullptr && code != kInputHub)
    {
        state.repeatCounter = state.repeatDelay;
        return 0;
    }
    if (code != kInputFive && code != kInputSix)
    {
        if (code != state.lastCode)
        {
            if (press != 1)
            {
                // The release of a press that was never dispatched as held.
                DropHeldKeys();
                return 1;
            }
            state.repeatCounter = 0;
            state.lastCode = code;
        }
        else if (press == 1)
        {
            // A repeat while held: with no repeat delay every other one goes through.
            if (state.repeatCounter <= static_cast<int32_t>(static_cast<float>(state.repeatDelay) * speed))
            {
                // With repeatDelay 3 and speed 1 the counter climbs from 0 to 4: four repeats are
                // swallowed and the fifth is dispatched.
                ++state.repeatCounter;
                return 1;
            }
            state.repeatCounter = 0;
        }
        else
        {
            // The latches open and the code is recorded before the element is called, so its
            // release handler can already read g_LastReleasedInput.
            DropHeldKeys();
            if (press == 0) g_LastReleasedInput = code;
        }
    }
    const int32_t answer =
        code == kInputHub ? ToggleHubFavourites(press) : HandToElement(*g_FocusedElement, code, press, speed);
    if (press != 0)
    {
        // While a dispatched key is held every other code is ignored.
        std::fill(std::begin(state.latches), std::end(state.latches), -1);
        // After a press of Down, latches[4] is 0 and the other entries are -1: Up is swallowed on
        // press and release alike, while repeats and the release of Down get past the latch check.
        state.latches[code] = 0;
    }
    return answer;
}
