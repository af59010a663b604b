// The flow system: loads the flow project, keeps its nodes as templates, runs clones of them in an active list
// every frame, draws the active pages, shows and hides exception pages as program flags change, and holds the
// numbered hooks through which question nodes ask the game which way to go.
//
// The hook table and the exception flags are the UI's edge to the shell: the shell's start-up fills the
// table and binds the flags; a hook calls the game's owners itself.
#pragma once

#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_bookmarks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class cFR_If;

// A hook answers 31299 to be asked again, else a value matched against the question's outputs.
using FlowHook = int32_t (*)(int32_t* value, cFR_If* question);
// The program's debug text ("Found Exception ...", the question's fallback line); never null.
using DebugTraceFunction = void (*)(const char* text);
void DiscardDebugTrace(const char* text);
extern DebugTraceFunction g_DebugTraceHook;
// The view's input hold-off: mouse input and key releases are dropped until the main loop has counted it down
// to 0. The shell owns the counter; it lives here because activating a page sets it.
extern int32_t g_InputHoldOff;

class cFR_HookTable
{
public:
    // Frees the table and makes count empty slots: 0 when count <= 0.
    int32_t Allocate(int32_t count);
    // 0 when the slot is outside the table or already taken.
    int32_t Register(int32_t slot, FlowHook hook);
    void Clear() { m_hooks.clear(); }
    // Null outside the table or for an empty slot.
    FlowHook Get(int32_t slot) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_hooks.size()); }

private:
    std::vector<FlowHook> m_hooks;
};

// One per exception node: the program flag that shows its page while it equals the trigger value.
struct cFR_ExceptionFlag
{
    void Reset();

    int32_t* flag = nullptr;  // into the program, null until bound
    int32_t* shown = nullptr; // the value last shown
    int32_t enabled = 1;
    int32_t trigger = 1;
    int32_t edgeMode = 1;
    std::unique_ptr<cFR_Menu> page;
    char name[32] = {};
};

class cFR_Runner
{
public:
    // Empties the active list and the exception records; runs again.
    void Clear();
    // A record named by the flag and the node's page loaded from "<System Path>\<file name>.mnb": 0 for a
    // null name or node, a name already present, or a page file that does not exist.
    int32_t AddException(const char* name, const char* fileName, cFR_Node* node);
    cFR_ExceptionFlag* FindException(const char* name);
    int32_t GetFlag(const char* name);
    // Fills the record of that name: 0 when there is none or a pointer is null.
    int32_t BindException(const char* name, int32_t* flag, int32_t* shown, int32_t enabled, int32_t trigger,
                          int32_t edgeMode);
    int32_t IsExceptionPage(uint32_t id) const;
    // Leaves the record's page: the flag drops, the runner runs again and the top page is current again.
    void LeaveException(cFR_ExceptionFlag& record, int32_t deactivate);
    void PollExceptions();
    void DrawExceptions();

    // The last active menu node, the one before it, and the last active menu with show only me.
    cFR_Menu* FindTopActivePage() const;
    cFR_Menu* FindPageBelowTop() const;
    cFR_Menu* FindShowOnlyMePage() const;
    // The active node with that identifier, or null.
    cFR_Node* FindActive(uint32_t id) const;
    // Removes and deletes an active node (null: nothing).
    void Remove(cFR_Node* node);

    std::vector<std::unique_ptr<cFR_Node>> active; // the last node is the top
    std::vector<std::unique_ptr<cFR_ExceptionFlag>> exceptions;
    int32_t lock = 0;       // guards the active list against a re-entered update
    int32_t running = 1;    // while 0 no node runs
    int32_t transition = 0; // a page of the active list is blurring in or out

private:
    void MakeTopPageCurrent();
};

class cFR_System
{
public:
    cFR_System();
    ~cFR_System();
    cFR_System(const cFR_System&) = delete;
    cFR_System& operator=(const cFR_System&) = delete;

    void Clear();
    // Loads "<System Path>\ASSETS\<file-name part>" and activates the start page: 0 for an empty name, a
    // failed load or no start target.
    int32_t LoadProject(const char* fileName);
    // The nodes of an already loaded project tree (the shell's file or a test's image): the number made.
    int32_t LoadNodes(cR2Iterator& root);
    // Records for the exception nodes: 0 at the first whose first output is no loaded menu node.
    int32_t ResolveExceptions();
    cFR_Node* FindNode(uint32_t id) const;
    // A loaded node, else the page node of an exception record.
    cFR_Node* FindLoadedOrActiveNode(uint32_t id) const;
    void SetFlag(const char* name, int32_t value);

    // Once a frame: runs the active nodes and drops the finished ones.
    void UpdateActive();
    // Once a paint: draws the active pages, then polls and draws the exception pages.
    void DrawActive();

    std::vector<std::unique_ptr<cFR_Node>> loaded;
    cFR_HookTable hooks;
    cFR_Runner runner;
    cUI_Bookmarks bookmarks;
    int32_t exceptionShown = 0; // an exception page draws this frame
    int32_t hubRequest = 0;
    // Raised by the match clean-up question as the user's match ends; the home page takes it and lets go of the
    // played fixture.
    int32_t matchFinished = 0;
    // Non-zero while a menu node draws its page; the UI root waits for 0 before it changes the current page.
    int32_t busy = 0;

    // The lock and busy words are plain words of the UI thread; this is that thread.
    void AssertUIThread() const;

private:
    std::thread::id m_uiThread;
};

extern cFR_System* g_FlowSystem;

// Starts a node from its template: re-enters it when it is already active, else appends a clone (a menu
// clone makes its page). Answers the active node, or null for a kind without clones.
cFR_Node* ActivateFlowNode(cFR_Runner& runner, const cFR_Node& node, cUI_Base* origin);
// Every element bound to the UI refresh table's second record refreshes on the next data pass: 1, or 0 while
// the UI is not ready.
int32_t SetRefreshFlag();
// Finished and not returning: every node of a list leaves on the next update.
void FlagAllFlowNodes(std::vector<std::unique_ptr<cFR_Node>>& list);
