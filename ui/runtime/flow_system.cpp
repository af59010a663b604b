/*
 * Runs the screen flow. LoadProject reads the project into template nodes, moves the pages of
 * exception nodes into the runner's records and activates a clone of the start page. UpdateActive
 * then runs the clones in list order and drops those that end, while DrawActive paints them and
 * afterwards polls and draws the exception pages. The runner's running word ties the two together:
 * an exception page can clear it, which stops both the running and the drawing of the active list
 * until that page is left. Loading begins by clearing everything, so hooks are registered and
 * exception flags bound after LoadProject, not before.
 */
#include "ui/runtime/flow_system.h"

#include "engine/core/wad_system.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_r2_read.h"
#include "ui/runtime/ui_scene.h"
#include "ui/widgets/uip_tree.h"
#include "ui/runtime/ui_system.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <strings.h>

cFR_System* g_FlowSystem = nullptr;
DebugTraceFunction g_DebugTraceHook = DiscardDebugTrace;
int32_t g_InputHoldOff = 0;

void DiscardDebugTrace(const char* /*text*/) {}

namespace
{

using ui_r2::FindGroup;
using ui_r2::ReadInt;

// The page gets the message in its own queue and its elements get it as a broadcast. A page
// re-entered by ActivateFlowNode and a page uncovered by UpdateActive are told in the same way.
void PostReentry(cUI_Scene& page)
{
    page.messages.Post(kUIMessagePageReentered, 307, 257, 0, 0, 0, 0, -1);
    page.BroadcastEvent(page.elements, kUIMessagePageReentered, true, false, false);
}

// Case-sensitive, unlike the name lookup in FindException.
bool NameHas(const char* name, const char* part)
{
    return std::strstr(name, part) != nullptr;
}

} // namespace

// --- hook table ------------------------------------------------------------------------------------------------

int32_t cFR_HookTable::Allocate(int32_t count)
{
    // Emptied before the count is checked, so a count of 0 or less leaves a table in which
    // Register refuses every slot.
    m_hooks.clear();
    if (count <= 0) return 0;
    m_hooks.assign(static_cast<size_t>(count), nullptr);
    return 1;
}

int32_t cFR_HookTable::Register(int32_t slot, FlowHook hook)
{
    // With a count of 4 the slots 0 to 3 are accepted. The first hook in a slot stays, and a
    // second registration answers 0 instead of replacing it.
    if (slot < 0 || slot >= GetCount() || m_hooks[static_cast<size_t>(slot)] != nullptr) return 0;
    m_hooks[static_cast<size_t>(slot)] = hook;
    return 1;
}

FlowHook cFR_HookTable::Get(int32_t slot) const
{
    return slot >= 0 && slot < GetCount() ? m_hooks[static_cast<size_t>(slot)] : nullptr;
}

// --- runner ----------------------------------------------------------------------------------------------------

void cFR_ExceptionFlag::Reset()
{
    flag = shown = nullptr;
    // With these values the page shows while the flag reads 1 and is taken down when the flag
    // falls to 0.
    enabled = trigger = edgeMode = 1;
    page.reset();
    name[0] = 0;
}

void cFR_Runner::Clear()
{
    // The clones go first, then the records with the exception pages they own. The program's flag
    // words are left as they are; only the pointers to them are dropped.
    active.clear();
    for (std::unique_ptr<cFR_ExceptionFlag>& record : exceptions)
        record->Reset();
    exceptions.clear();
    running = 1;
    transition = 0;
    for (sUIRefreshRecord& record : g_UIRefreshTable)
        record.raise = 0;
}

// Names match without regard to case, so "pause" finds a record named "Pause". Null is accepted
// and finds nothing.
cFR_ExceptionFlag* cFR_Runner::FindException(const char* name)
{
    if (name == nullptr) return nullptr;
    for (std::unique_ptr<cFR_ExceptionFlag>& record : exceptions)
        if (strcasecmp(record->name, name) == 0) return record.get();
    return nullptr;
}

// Answers the record's enabled word, the one cFR_System::SetFlag writes, not the program flag
// behind it. An unknown name reads as 0, the same as a disabled record.
int32_t cFR_Runner::GetFlag(const char* name)
{
    const cFR_ExceptionFlag* record = FindException(name);
    return record != nullptr ? record->enabled : 0;
}

// The record has to exist already, so this works only after AddException has made it. Both
// pointers are stored together; PollExceptions tests only flag for null and relies on shown being
// set with it.
int32_t cFR_Runner::BindException(const char* name, int32_t* flag, int32_t* shown, int32_t enabled,
                                  int32_t trigger, int32_t edgeMode)
{
    cFR_ExceptionFlag* record = FindException(name);
    if (record == nullptr || flag == nullptr || shown == nullptr) return 0;
    record->flag = flag;
    record->shown = shown;
    record->enabled = enabled;
    record->trigger = trigger;
    record->edgeMode = edgeMode;
    return 1;
}

// Takes the target menu node out of the loaded templates and gives it to a new record, with its
// page already loaded. From then on FindNode no longer finds that menu, but FindLoadedOrActiveNode
// does. The exception node itself stays in the loaded list.
int32_t cFR_Runner::AddException(const char* name, const char* fileName, cFR_Node* node)
{
    cFR_System* flow = g_FlowSystem;
    if (name == nullptr || node == nullptr || fileName == nullptr || flow == nullptr || g_UIRoot == nullptr ||
        FindException(name) != nullptr || node->outputs.empty())
        return 0;
    // "<System Path>[\<folder of the name>]\<name>.mnb"
    std::string path = g_UIRoot->GetPath(cUI_System::kSystemPath);
    // Splitting at the last separator and joining with a backslash lets either kind of slash be
    // used there: "sub/Pause" becomes "<System Path>\sub\Pause.mnb", and plain "Pause" becomes
    // "<System Path>\Pause.mnb".
    const std::string file = fileName;
    const size_t slash = file.find_last_of("\\/");
    if (slash != std::string::npos) path += "\\" + file.substr(0, slash);
    path += "\\" + (slash == std::string::npos ? file : file.substr(slash + 1)) + ".mnb";
    // Checked before the menu node leaves the loaded list, so a missing page loses nothing.
    if (cWadSystem::Get()->ExistsWithSize(path.c_str(), nullptr) == 0) return 0;
    const uint32_t target = node->outputs.front().GetNodeId();
    std::unique_ptr<cFR_Menu> menu;
    for (auto it = flow->loaded.begin(); it != flow->loaded.end(); ++it)
        if ((*it)->GetId() == target && (*it)->IsMenu())
        {
            // Release hands over ownership before the erase, so erasing the now empty list entry
            // does not delete the menu.
            menu.reset(static_cast<cFR_Menu*>(it->release()));
            flow->loaded.erase(it);
            break;
        }
    if (!menu) return 0;
    auto record = std::make_unique<cFR_ExceptionFlag>();
    // The record holds at most 31 characters of the name plus the terminating zero.
    std::snprintf(record->name, sizeof(record->name), "%s", name);
    auto page = std::make_unique<cUI_Scene>();
    page->Setup();
    page->Load(path.c_str());
    menu->AdoptPage(std::move(page));
    menu->Set(cFR_Node::kNeedsLoad, false); // its page is loaded here, not from the menus' folder
    // The page starts inactive and waits for PollExceptions to activate it when its flag reaches
    // the trigger value.
    menu->SetActive(false);
    menu->Set(cFR_Node::kExceptionPage, true);
    menu->ActivateScene(1);
    record->page = std::move(menu);
    exceptions.push_back(std::move(record));
    return 1;
}

int32_t cFR_Runner::IsExceptionPage(uint32_t id) const
{
    for (const std::unique_ptr<cFR_ExceptionFlag>& record : exceptions)
        if (record->page && record->page->GetId() == id) return 1;
    return 0;
}

// Searched from the back because the last node is the top. Inactive menus and nodes that are not
// menus are passed over.
cFR_Menu* cFR_Runner::FindTopActivePage() const
{
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        if ((*it)->IsMenu() && (*it)->IsActive()) return static_cast<cFR_Menu*>(it->get());
    return nullptr;
}

// Counts active menus from the back and answers the second. With active pages A and B and a
// question at the end, B is the top and A is the answer; with one active page the answer is null.
cFR_Menu* cFR_Runner::FindPageBelowTop() const
{
    bool topSeen = false;
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        if ((*it)->IsMenu() && (*it)->IsActive())
        {
            if (topSeen) return static_cast<cFR_Menu*>(it->get());
            topSeen = true;
        }
    return nullptr;
}

cFR_Menu* cFR_Runner::FindShowOnlyMePage() const
{
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        if ((*it)->IsMenu() && (*it)->IsActive() && (*it)->Has(cFR_Node::kShowOnlyMe))
            return static_cast<cFR_Menu*>(it->get());
    return nullptr;
}

cFR_Node* cFR_Runner::FindActive(uint32_t id) const
{
    for (const std::unique_ptr<cFR_Node>& node : active)
        if (node->GetId() == id) return node.get();
    return nullptr;
}

void cFR_Runner::Remove(cFR_Node* node)
{
    for (auto it = active.begin(); it != active.end(); ++it)
        if (it->get() == node)
        {
            // Holding the node in a local keeps it alive until the list is whole again, so code
            // run by its destructor sees a list without it.
            std::unique_ptr<cFR_Node> gone = std::move(*it);
            active.erase(it);
            return; // deleted here, after it left the list
        }
}

// The page becomes the current scene before its focus is reset, and its leaving mark is cleared so
// that it counts as staying. Does nothing when no active menu has a page.
void cFR_Runner::MakeTopPageCurrent()
{
    cFR_Menu* top = FindTopActivePage();
    if (top == nullptr || top->GetPage() == nullptr || g_UIRoot == nullptr) return;
    g_UIRoot->SetCurrentScene(top->GetPage());
    top->GetPage()->focusList.RequestRebuild();
    top->GetPage()->focusList.ResetFocus(nullptr);
    top->GetPage()->leaving = 0;
}

void cFR_Runner::LeaveException(cFR_ExceptionFlag& record, int32_t deactivate)
{
    // Writes the opposite of the trigger so that the flag no longer raises the page: trigger 1
    // leaves 0, trigger 0 leaves 1.
    if (record.flag != nullptr) *record.flag = record.trigger == 0 ? 1 : 0;
    // For these names the shown value follows at once, so the next poll sees no change and does
    // not take the page down a second time.
    if (NameHas(record.name, "NoControl") && record.shown != nullptr && record.flag != nullptr)
        *record.shown = *record.flag;
    if (record.page)
    {
        record.page->SetActive(false);
        if (deactivate != 0) record.page->ActivateScene(0);
        record.page->SetHidden(true);
    }
    running = 1;
    MakeTopPageCurrent();
}

// Compares each bound flag with its trigger and with the value last shown. A raised page is run
// from here, not from UpdateActive, so it goes on working while running is 0. Example with trigger
// 1 and edge mode 1: the flag goes from 0 to 1, the page opens and shown becomes 1; the page
// finishes and the flag is set to 0; the next poll finds 0 against shown 1 and takes the page
// down.
void cFR_Runner::PollExceptions()
{
    for (std::unique_ptr<cFR_ExceptionFlag>& owned : exceptions)
    {
        cFR_ExceptionFlag& r = *owned;
        if (r.flag == nullptr || !r.page) continue;
        cFR_Menu& page = *r.page;
        const bool raised = *r.flag == r.trigger;
        if (r.enabled == 0)
        {
            // A disabled record keeps its page inactive while the flag is raised, and the shown
            // value is left alone. Enabling it again with the flag still raised can therefore
            // count as a fresh opening.
            if (raised) page.SetActive(false);
            continue;
        }
        if (raised)
        {
            if (*r.shown != *r.flag)
            {
                // Hidden on the first poll after the change so that the block below unhides it and
                // asks for a new focus list.
                page.SetHidden(true);
                *r.shown = *r.flag;
                if (page.Has(cFR_Node::kDisNonSys)) running = 0;
            }
            page.SetActive(true);
            page.SetFinished(false);
            if (page.IsHidden())
            {
                page.SetHidden(false);
                if (page.GetPage() != nullptr) page.GetPage()->focusList.RequestRebuild();
            }
            const int32_t result = page.Run();
            // The exception page covers whatever popup was open.
            CloseHubPopup(false);
            if (g_OpenContextPopup != nullptr && g_OpenContextPopup->owner != nullptr)
                g_OpenContextPopup->owner->ClosePopup();
            if (result == kFlowFinished)
            {
                *r.flag = 0;
                // The rest of the closing, including setting running back to 1, is left to a later
                // poll that sees the flag differ from shown.
                page.SetActive(false);
            }
            continue;
        }
        // With edge mode 0 the fall of the flag is not handled here, and shown keeps its old
        // value. DrawExceptions uses that difference to go on drawing the page.
        if (r.edgeMode == 0) continue;
        // Only a change to 0 takes the page down. Another value that is not the trigger is merely
        // recorded as shown.
        if (*r.flag != 0 || *r.flag == *r.shown)
        {
            *r.shown = *r.flag;
            continue;
        }
        page.ActivateScene(0);
        page.SetActive(false);
        *r.shown = *r.flag;
        page.SetHidden(true);
        // Undoes the stop made when the page opened, before the top page of the active list
        // becomes current again.
        if (page.Has(cFR_Node::kDisNonSys)) running = 1;
        MakeTopPageCurrent();
    }
}

void cFR_Runner::DrawExceptions()
{
    for (std::unique_ptr<cFR_ExceptionFlag>& owned : exceptions)
    {
        cFR_ExceptionFlag& r = *owned;
        if (r.flag == nullptr || !r.page || r.enabled == 0) continue;
        // Draws while the flag equals the trigger, or, with edge mode 0, while the flag differs
        // from the value last shown.
        if (*r.flag == r.trigger || (r.edgeMode == 0 && *r.flag != *r.shown))
        {
            r.page->SetHidden(false);
            r.page->Draw();
        }
    }
}

cFR_Node* ActivateFlowNode(cFR_Runner& runner, const cFR_Node& node, cUI_Base* origin)
{
    // A node that is already listed is reused, so activating the same id twice does not stack two
    // clones. It keeps its place in the list and its former origin element.
    if (cFR_Node* again = runner.FindActive(node.GetId()))
    {
        again->SetActive(true);
        if (again->IsMenu())
        {
            auto* menu = static_cast<cFR_Menu*>(again);
            menu->SetFinished(false);
            if (cUI_Scene* page = menu->GetPage())
            {
                page->leaving = 0;
                PostReentry(*page);
                page->focusList.RequestRebuild();
                g_LastReleasedInput = 0;
            }
        }
        again->SetFinished(false);
        return again;
    }
    std::unique_ptr<cFR_Node> clone = node.Clone();
    // A kind without a running copy leaves the list untouched.
    if (!clone) return nullptr;
    if (origin != nullptr) clone->originElement = origin;
    if (clone->IsMenu())
    {
        // Makes only an empty page here; the page file is read on the clone's next run.
        static_cast<cFR_Menu*>(clone.get())->LoadScene();
        g_InputHoldOff = 50;
    }
    // Growing the vector moves the owning pointers, not the nodes, so node addresses held by a
    // running UpdateActive stay valid.
    runner.active.push_back(std::move(clone));
    return runner.active.back().get();
}

int32_t SetRefreshFlag()
{
    if (IsUIReady() == 0) return 0;
    // Stays raised until it is taken or until the runner's Clear withdraws it.
    g_UIRefreshTable[1].raise = 1;
    return 1;
}

void FlagAllFlowNodes(std::vector<std::unique_ptr<cFR_Node>>& list)
{
    for (std::unique_ptr<cFR_Node>& node : list)
    {
        node->SetFinished(true);
        // Cleared as well because UpdateActive keeps a finished node that still has this flag.
        node->Set(cFR_Node::kReturn, false);
    }
}

// --- flow system -----------------------------------------------------------------------------------------------

cFR_System::cFR_System() : m_uiThread(std::this_thread::get_id())
{
    g_FlowSystem = this;
}

cFR_System::~cFR_System()
{
    Clear();
    // The global is dropped only if it still names this system, so a system constructed later
    // stays reachable.
    if (g_FlowSystem == this) g_FlowSystem = nullptr;
}

void cFR_System::AssertUIThread() const
{
    assert(std::this_thread::get_id() == m_uiThread && "the flow's words belong to the UI thread");
}

void cFR_System::Clear()
{
    AssertUIThread();
    // Active clones and exception records go before the templates and the hook table. Since the
    // table is emptied too, it has to be allocated again before hooks can be registered.
    runner.Clear();
    loaded.clear();
    hooks.Clear();
    // The bookmarks belong to the human manager's save and outlive the flow: they are not emptied here.
    exceptionShown = 0;
    hubRequest = 0;
    busy = 0;
}

// Appends to the loaded list without clearing it. Groups are numbered from 1, and a missing group
// or unknown kind is skipped without ending the loop: an amount of 3 with no "object_2" can make
// two nodes, and the answer is then 2.
int32_t cFR_System::LoadNodes(cR2Iterator& root)
{
    cR2Iterator general, objects;
    const int32_t amount = FindGroup(root, "general", general) ? ReadInt(general, "obj_amount", 0) : 0;
    if (!FindGroup(root, "objects", objects)) return 0;
    int32_t made = 0;
    for (int32_t i = 1; i <= amount; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "object_%d", i);
        cR2Iterator group;
        if (!FindGroup(objects, name, group)) continue;
        std::unique_ptr<cFR_Node> node = MakeFlowNode(ReadInt(group, "o_type", 0));
        if (!node) continue;
        node->Load(group); // a node without its "object" group stays, with default flags
        loaded.push_back(std::move(node));
        ++made;
    }
    return made;
}

int32_t cFR_System::LoadProject(const char* fileName)
{
    Clear();
    if (fileName == nullptr || fileName[0] == 0 || g_UIRoot == nullptr) return 0;
    std::string file = fileName;
    const size_t slash = file.find_last_of("\\/");
    // A folder in the given name is dropped: "data\flow.x" is looked for as "flow.x" in the ASSETS
    // folder.
    if (slash != std::string::npos) file = file.substr(slash + 1);
    const std::string path = std::string(g_UIRoot->GetPath(cUI_System::kSystemPath)) + "\\ASSETS\\" + file;
    std::unique_ptr<cR2File> own;
    cR2File* tree = ui_r2::UseTree(own);
    if (!tree->Load(path.c_str())) return 0;
    cR2Iterator root;
    root.SetFile(tree);
    root.Rewind();
    LoadNodes(root);
    tree->Close(); // a shared tree is left closed for its next reader
    const cFR_Node* start = nullptr;
    for (const std::unique_ptr<cFR_Node>& node : loaded)
        if (dynamic_cast<const cFR_Start*>(node.get()) != nullptr)
        {
            start = node.get();
            break;
        }
    const uint32_t first = start != nullptr && !start->outputs.empty() ? start->outputs.front().GetNodeId() : 0;
    if (start == nullptr || FindNode(first) == nullptr) return 0;
    ResolveExceptions(); // a wrong exception node stops the others, not the start page
    // Looked up a second time because ResolveExceptions may have moved this very menu into an
    // exception record, which makes the earlier lookup stale.
    const cFR_Node* target = FindNode(first);
    return target != nullptr && ActivateFlowNode(runner, *target, nullptr) != nullptr ? 1 : 0;
}

int32_t cFR_System::ResolveExceptions()
{
    // The nodes are gathered first because AddException erases entries from the loaded list, which
    // would upset a loop running over it.
    std::vector<cFR_Exception*> nodes;
    for (const std::unique_ptr<cFR_Node>& node : loaded)
        if (auto* exception = dynamic_cast<cFR_Exception*>(node.get())) nodes.push_back(exception);
    for (cFR_Exception* node : nodes)
    {
        const cFR_Node* target = node->outputs.empty() ? nullptr : FindNode(node->outputs.front().GetNodeId());
        // Two exception nodes cannot share a page: once the first has taken the menu, the second
        // finds no target and the loop ends with 0.
        if (target == nullptr || !target->IsMenu()) return 0;
        char line[96];
        std::snprintf(line, sizeof(line), "Found Exception %s\n", node->title.c_str());
        g_DebugTraceHook(line);
        // The title serves as both flag name and page file name. The answer is not checked, so an
        // exception whose page file is missing is passed over and the next one is tried.
        runner.AddException(node->title.c_str(), node->title.c_str(), node);
    }
    return 1;
}

cFR_Node* cFR_System::FindNode(uint32_t id) const
{
    for (const std::unique_ptr<cFR_Node>& node : loaded)
        if (node->GetId() == id) return node.get();
    return nullptr;
}

cFR_Node* cFR_System::FindLoadedOrActiveNode(uint32_t id) const
{
    if (cFR_Node* node = FindNode(id)) return node;
    for (const std::unique_ptr<cFR_ExceptionFlag>& record : runner.exceptions)
        if (record->page && record->page->GetId() == id) return record->page.get();
    return nullptr;
}

// Sets whether the record is enabled; the program flag itself is not touched. Unknown names are
// ignored.
void cFR_System::SetFlag(const char* name, int32_t value)
{
    if (cFR_ExceptionFlag* record = runner.FindException(name)) record->enabled = value;
}

void cFR_System::UpdateActive()
{
    AssertUIThread();
    // Done before the checks below, so resources go on being updated while an exception page has
    // stopped the runner.
    if (g_UIRoot != nullptr) g_UIRoot->resources.Update();
    if (runner.running == 0) return;
    // On the one UI thread a held lock can only mean this update was re-entered from a node it runs: the
    // outer walk goes on and this one gives way, rather than wait for itself.
    if (runner.lock != 0) return;
    runner.lock = 1;
    // Without a game core the nodes run as well; with one they wait until its world is loaded.
    if (g_GameCore == nullptr || g_GameCore->IsWorldLoaded())
    {
        std::vector<std::unique_ptr<cFR_Node>>& list = runner.active;
        // Finds the successor by searching for the node's address, since a run may add or remove
        // entries and an index or iterator would go stale. Answers null for the last node and for
        // one no longer listed.
        const auto next = [&list](const cFR_Node* node) -> cFR_Node*
        {
            for (size_t i = 0; i + 1 < list.size(); ++i)
                if (list[i].get() == node) return list[i + 1].get();
            return nullptr;
        };
        // Compares addresses without reading through the pointer, so it may be asked about a node
        // that has been deleted.
        const auto present = [&list](const cFR_Node* node)
        {
            for (const std::unique_ptr<cFR_Node>& n : list)
                if (n.get() == node) return true;
            return false;
        };
        // Once a question is seen at the end of the list, this stays set for the rest of the
        // update. Finished pages are then kept, so a page does not vanish while the question has
        // yet to lead anywhere.
        bool tailQuestion = false;
        cFR_Node* node = list.empty() ? nullptr : list.front().get();
        while (node != nullptr)
        {
            // A node appended by the last node's run is not picked up here, because following was
            // already null; it first runs on the next update.
            cFR_Node* following = next(node); // taken before the run
            const int32_t result = node->Run();
            if (!tailQuestion && !list.empty() && list.back()->IsQuestion()) tailQuestion = true;
            if (!tailQuestion && node->IsMenu())
            {
                auto* menu = static_cast<cFR_Menu*>(node);
                if (!menu->IsActive() && !menu->IsHidden() && menu->GetPage() != nullptr && result != kFlowBusy)
                    menu->SetHidden(true);
            }
            bool dialogAfter = false;
            // An active dialog later in the list holds back the removal of a finished page beneath
            // it.
            for (cFR_Node* after = next(node); after != nullptr && !dialogAfter; after = next(after))
                dialogAfter = after->IsActive() && after->IsDialog();
            if (result == kFlowFinished && !tailQuestion && !dialogAfter && !node->Has(cFR_Node::kReturn))
            {
                // Asked while the finished node is still listed, because it then counts as the top
                // and the page below it comes second.
                cFR_Menu* back = runner.FindPageBelowTop();
                cUI_Scene* returnTo = nullptr;
                if (back != nullptr && back != node && back->GetPage() != nullptr && g_UIRoot != nullptr)
                {
                    returnTo = back->GetPage();
                    g_UIRoot->SetCurrentScene(returnTo);
                    returnTo->leaving = 0;
                    // Pages without this flag become current again silently, with no re-entry
                    // message.
                    if (back->Has(cFR_Node::kAllowReentry)) PostReentry(*returnTo);
                }
                else if (g_UIRoot != nullptr)
                    g_UIRoot->SetCurrentScene(nullptr);
                // Deletes the node, so nothing after this may read through it; the walk goes on
                // from following.
                runner.Remove(node);
                // Only now is the page below the top page: while the leaving node was listed its elements
                // could take no focus, and the keys would reach nothing until a click.
                if (returnTo != nullptr) returnTo->focusList.ResetFocus(nullptr);
            }
            else if (result == kFlowRemove)
                runner.Remove(node);
            // If the successor was removed in the meantime the walk stops, and the nodes after it
            // wait for the next update.
            node = following != nullptr && present(following) ? following : nullptr;
        }
        if (g_UIRoot != nullptr) g_UIRoot->resources.UpdateDynamicTextures();
    }
    // The code above has no early return once the lock is taken, so this line is reached; a lock
    // left at 1 would turn away every later update.
    runner.lock = 0;
}

void cFR_System::DrawActive()
{
    AssertUIThread();
    exceptionShown = 0;
    const cFR_Node* showOnlyMe = nullptr;
    for (const std::unique_ptr<cFR_Node>& node : runner.active)
        if (node->IsActive() && node->Has(cFR_Node::kShowOnlyMe))
        {
            showOnlyMe = node.get();
            break;
        }
    cUI_DrawQueue& queue = GetUIDrawQueue();
    // What the queue still holds is drawn and emptied before the pages draw.
    queue.Draw();
    queue.Clear();
    runner.transition = 0;
    for (const std::unique_ptr<cFR_Node>& node : runner.active)
        if (node->IsMenu())
        {
            const float amount = static_cast<const cFR_Menu*>(node.get())->blurAmount;
            // Both ends are excluded: a page at 0 or at full blur is at rest, while one at 0.5 is
            // still changing.
            if (amount > 0.0f && amount < 1.0f) runner.transition = 1;
        }
    const cFR_Menu* top = runner.FindTopActivePage();
    // Searched from the back, so with several show-only-me pages the topmost one is drawn along
    // with the top page.
    const cFR_Menu* second = showOnlyMe != nullptr ? runner.FindShowOnlyMePage() : nullptr;
    // While an exception page has stopped the runner, the pages of the active list are not drawn
    // either.
    if (runner.running == 1)
        for (size_t i = 0; i < runner.active.size(); ++i)
        {
            cFR_Node* node = runner.active[i].get();
            if (showOnlyMe == nullptr || node == top || node == second)
                node->Draw();
            else if (node->IsMenu() && !static_cast<cFR_Menu*>(node)->IsHidden())
                static_cast<cFR_Menu*>(node)->SetHidden(true);
        }
    // Polled after the active pages so that exception pages draw over them, and before the drawing
    // so that a flag raised since the last paint shows in this one.
    runner.PollExceptions();
    runner.DrawExceptions();
}
