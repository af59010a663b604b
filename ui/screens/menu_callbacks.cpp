/*
 * Ties page functions to the names that page elements give, and supplies two tools for them: a
 * guard that decides whether a call may proceed, and a table of elements looked up by name. The
 * guard and the lookup both start from the scene that the calling element belongs to. The names
 * must match the page data letter for letter.
 */
#include "ui/screens/menu_callbacks.h"

#include "engine/core/heap_registry.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_function_registry.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/screens/hub_page.h"
#include "ui/screens/inbox_page.h"
#include "ui/screens/live_match_page.h"
#include "ui/screens/prematch_page.h"
#include "ui/screens/staff_pages.h"
#include "ui/screens/tactics_page.h"

int32_t RegisterMenuCallbacks()
{
    cUI_FunctionRegistry& functions = GetFunctionRegistry();
    functions.Register(MenuCB_Match, "Match");
    functions.Register(MenuCB_Tactics, "Tactics");
    functions.Register(MenuCB_Training, "Training");
    functions.Register(MenuCB_MyFactfile, "My Factfile");
    functions.Register(MenuCB_Staff, "Staff");
    functions.Register(MenuCB_PreMatch, "PreMatch");
    functions.Register(MenuCB_Home, "HOME --> QV0809");
    functions.Register(MenuCB_Inbox, "Inbox");
    functions.Register(MenuCB_GenCancelCompare, "Gen Cancel Compare");
    return 1;
}

bool PageFunctionMayRun(const cUI_Base* element, int32_t mode)
{
    if (mode == 0 || mode == 2) return true;
    if (element == nullptr || element->scene == nullptr || g_UIRoot == nullptr) return false;
    // Scenes are compared by pointer, so another instance of the same page does not pass.
    const cFR_Menu* top = g_UIRoot->flow.runner.FindTopActivePage();
    return top != nullptr && top->GetPage() == element->scene;
}

int32_t cPageElements::Find(const cUI_Base* element, std::span<const char* const> names)
{
    // Refilling with nulls drops the pointers of an earlier page and keeps slot i paired with
    // names[i].
    m_elements.assign(names.size(), nullptr);
    m_missing.clear();
    const cUI_Scene* page = element != nullptr ? element->scene : nullptr;
    int32_t missing = 0;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Without a page each name counts as missing: three names return 3 and appear together in
        // one report.
        m_elements[i] = page != nullptr ? page->FindObjectByName(names[i]) : nullptr;
        if (m_elements[i] != nullptr) continue;
        ++missing;
        if (!m_missing.empty()) m_missing += ", ";
        m_missing += names[i] != nullptr ? names[i] : "(no name)";
    }
    if (missing > 0)
    {
        const std::string report = "The page lacks the elements its page function drives: " + m_missing;
        g_SystemMessageHook(report.c_str());
    }
    return missing;
}
