/*
 * Runs the nodes of a screen-flow graph, which are loaded from named groups, joined by outputs,
 * and either show a page or ask a question. Load fills the base settings first and the outputs
 * last; Clone copies the settings but not a menu's page. A question calls its hook, follows the
 * output whose result equals the answer and activates the node found there. A menu's Run creates
 * its page and reads it while kNeedsLoad is set, then Draw paints the page and blurs it under a
 * dialog. The nodes share the global flow system, UI root and focused element, and Run answers
 * with a kFlow status code.
 */
#include "ui/runtime/flow_node.h"

#include "engine/core/string_table.h"
#include "game/world/game_core.h"
#include "UI_Lib_Plus/rect_pc.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_r2_read.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/ui_event.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

using ui_r2::FindGroup;
using ui_r2::ReadInt;
using ui_r2::ReadText;

// The part after the last backslash or slash.
std::string FileNamePart(const std::string& path)
{
    // A path without a separator is returned whole, and one that ends in a separator gives an
    // empty name.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Title ids 4001..4022 name the interface texts 541..562; 4016 and 4017 have none.
int32_t TitleStringId(uint32_t titleId)
{
    // Both ranges keep the same offset, so 4015 gives 555 and 4018 gives 558. The -1 for any other
    // id makes GetTitle return an empty text.
    if (titleId >= 4001 && titleId <= 4015) return static_cast<int32_t>(titleId) - 4001 + 541;
    if (titleId >= 4018 && titleId <= 4022) return static_cast<int32_t>(titleId) - 4018 + 558;
    return -1;
}

// The Gaussian's width, in pixels of the 256-sample backdrop, of the blur behind a dialog: wide enough that the
// page below reads as a backdrop, not as text to read.
constexpr float kBackdropBlur = 2.0f;

} // namespace

// --- connections and the base node -----------------------------------------------------------------------------

int32_t cFR_Connection::Load(cR2Iterator& group)
{
    // Without a "plug" group the connection keeps its defaults and 0 is returned. The mask on the
    // target clears bits 16 to 23, so a stored 0x01230005 becomes 0x01000005. The result is read
    // from the outer group, not from the plug.
    cR2Iterator plug;
    if (!FindGroup(group, "plug", plug)) return 0;
    index = ReadInt(plug, "index", 0);
    // Only the kind byte and the node number name a node.
    target = static_cast<uint32_t>(ReadInt(plug, "con_id", 0)) & 0xFF00FFFFu;
    result = ReadInt(group, "r_index", 0);
    return 1;
}

// Bits in kKept survive; the others return to the defaults that LoadBase also uses for missing
// keys: return, blur and re-entry allowed, the rest off.
void cFR_Node::Reset()
{
    flags = (flags & kKept) | kReturn | kActive | kNeedsLoad | kAllowBlur | kAllowReentry;
    m_id = 0;
    outputs.clear();
    dataHandle = {};
    originElement = nullptr;
    carriedValue = -1;
}

// Only the flags in kCopied are taken over; the others stay as this node has them. The data handle
// is not copied, so whoever starts a copy has to set it, as Ask does.
void cFR_Node::CopyFrom(const cFR_Node& source)
{
    constexpr uint32_t kCopied = kReturn | kFinished | kNeedsLoad | kActive | kDialog | kCarriedBits | kCanPurge |
                                 kFade | kDisNonSys | kExceptionPage | kShowOnlyMe | kAllowBlur | kAllowReentry;
    flags = (flags & ~kCopied) | (source.flags & kCopied);
    m_id = source.m_id;
    carriedValue = source.carriedValue;
    originElement = source.originElement;
    outputs = source.outputs;
}

// Finished wins over active, so a node with both flags set reports kFlowFinished.
int32_t cFR_Node::GetStatus() const
{
    if (IsFinished()) return kFlowFinished;
    return IsActive() ? kFlowActive : kFlowInactive;
}

// Replaces whatever outputs there were; a negative count gives an empty list.
void cFR_Node::AllocOutputs(int32_t count)
{
    outputs.assign(static_cast<size_t>(std::max(count, 0)), cFR_Connection());
}

// Compares the index read from the file, not the position in the list. The first match wins, and
// the pointer is good only until outputs is changed.
const cFR_Connection* cFR_Node::FindOutputByIndex(int32_t index) const
{
    for (const cFR_Connection& c : outputs)
        if (c.index == index) return &c;
    return nullptr;
}

// Used to route a question's answer: the first connection with that result is taken, and null
// means the answer has no route of its own.
const cFR_Connection* cFR_Node::FindOutputByResult(int32_t value) const
{
    for (const cFR_Connection& c : outputs)
        if (c.result == value) return &c;
    return nullptr;
}

int32_t cFR_Node::Load(cR2Iterator& group)
{
    return LoadBase(group);
}

// Call this before LoadOutputs, because it empties the outputs. Without an "object" group it
// returns 0 and leaves the flags, id and outputs as they were; a key missing from the group takes
// the default given beside it.
int32_t cFR_Node::LoadBase(cR2Iterator& group)
{
    cR2Iterator object;
    if (!FindGroup(group, "object", object)) return 0;
    const auto bit = [&](const char* key, int32_t defaultValue, uint32_t flag)
    { Set(flag, ReadInt(object, key, defaultValue) != 0); };
    bit("fade", 0, kFade);
    bit("ret", 1, kReturn);
    bit("dialog", 0, kDialog);
    bit("canpurge", 0, kCanPurge);
    bit("DisNonSys", 0, kDisNonSys);
    bit("ShowOnlyMe", 0, kShowOnlyMe);
    bit("m_allow_blur", 1, kAllowBlur);
    bit("m_allow_reentry_on_exit", 1, kAllowReentry);
    m_id = static_cast<uint32_t>(ReadInt(object, "id", 0));
    outputs.clear();
    return 1;
}

int32_t cFR_Node::LoadOutputs(cR2Iterator& group)
{
    cR2Iterator list;
    if (!FindGroup(group, "outputs", list)) return 0;
    // The count comes from the file: a node has a handful of outputs, and a hostile count must not reserve
    // gigabytes before the groups it names are found missing.
    constexpr int32_t kMaxOutputs = 256;
    // A negative count passes the limit and ends as an empty list in AllocOutputs, while 257 or
    // more is refused before anything is allocated.
    const int32_t count = ReadInt(list, "output_amount", 0);
    if (count > kMaxOutputs) return 0;
    AllocOutputs(count);
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        char name[32];
        // Groups are numbered from 1, so "out_1" fills outputs[0]. A missing group leaves a
        // default connection in its slot, and the later ones keep their places.
        std::snprintf(name, sizeof(name), "out_%d", static_cast<int>(i + 1));
        cR2Iterator out;
        if (FindGroup(list, name, out)) outputs[i].Load(out);
    }
    return 1;
}

// Returns null for an unknown kind, so the caller must check before using the node.
std::unique_ptr<cFR_Node> MakeFlowNode(int32_t kind)
{
    switch (kind)
    {
    case cFR_Node::kMenu: return std::make_unique<cFR_Menu>();
    case cFR_Node::kQuestion: return std::make_unique<cFR_If>();
    case cFR_Node::kStart: return std::make_unique<cFR_Start>();
    case cFR_Node::kException: return std::make_unique<cFR_Exception>();
    default: return nullptr;
    }
}

// --- start and exception nodes ---------------------------------------------------------------------------------

std::unique_ptr<cFR_Node> cFR_Start::Clone() const
{
    auto clone = std::make_unique<cFR_Start>();
    clone->CopyFrom(*this);
    return clone;
}

int32_t cFR_Start::Load(cR2Iterator& group)
{
    LoadBase(group);
    return LoadOutputs(group);
}

// A source of another kind gives only its base part, and the title stays as it is.
void cFR_Exception::CopyFrom(const cFR_Node& source)
{
    cFR_Node::CopyFrom(source);
    if (const auto* other = dynamic_cast<const cFR_Exception*>(&source)) title = other->title;
}

std::unique_ptr<cFR_Node> cFR_Exception::Clone() const
{
    auto clone = std::make_unique<cFR_Exception>();
    clone->CopyFrom(*this);
    return clone;
}

void cFR_Exception::Reset()
{
    cFR_Node::Reset();
    title.clear();
}

int32_t cFR_Exception::Load(cR2Iterator& group)
{
    LoadBase(group);
    title = ReadText(group, "title");
    return LoadOutputs(group);
}

// --- question nodes --------------------------------------------------------------------------------------------

void cFR_If::CopyFrom(const cFR_Node& source)
{
    cFR_Node::CopyFrom(source);
    if (const auto* other = dynamic_cast<const cFR_If*>(&source)) hookIndex = other->hookIndex;
}

std::unique_ptr<cFR_Node> cFR_If::Clone() const
{
    auto clone = std::make_unique<cFR_If>();
    clone->CopyFrom(*this);
    return clone;
}

void cFR_If::Reset()
{
    cFR_Node::Reset();
    hookIndex = 0;
}

// A missing "q_index" gives 0, which Ask treats as having no hook.
int32_t cFR_If::Load(cR2Iterator& group)
{
    LoadBase(group);
    hookIndex = ReadInt(group, "q_index", 0);
    return LoadOutputs(group);
}

// Asks and starts the target. The node that was started is dropped here, since only the status
// matters to the caller.
int32_t cFR_If::Run()
{
    cFR_Node* out = nullptr;
    return Ask(out, true);
}

// Asks without starting anything: out receives the node the answers lead to, or the question that
// has to wait.
int32_t cFR_If::Resolve(cFR_Node*& out)
{
    return Ask(out, false);
}

// Shared by Run and Resolve. The hook's answer picks a connection, the connection names a node,
// and that node is either activated or handed back in out. kFlowRemove means this question is
// done; kFlowBusy and kFlowAskAgain mean no target was reached.
int32_t cFR_If::Ask(cFR_Node*& out, bool activate)
{
    cFR_System* flow = g_FlowSystem;
    // Asked again later from the node that has to wait: a question further along a resolved chain keeps its
    // place, so the questions before it are not asked twice.
    const auto askAgain = [&] {
        if (!activate) out = this;
        return kFlowBusy;
    };
    // With no hooks registered a question cannot be answered yet, so it waits instead of falling
    // through to the default route.
    if (flow == nullptr || flow->hooks.GetCount() == 0) return askAgain();
    const int32_t status = GetStatus();
    if (status == kFlowFinished) return kFlowRemove;
    if (!IsActive()) return status;
    const FlowHook hook = hookIndex != 0 ? flow->hooks.Get(hookIndex) : nullptr;
    if (hook == nullptr) return kFlowAskAgain;
    int32_t value = 0;
    const int32_t answer = hook(&value, this);
    if (answer == kFlowBusy) return askAgain();
    const cFR_Connection* route = FindOutputByResult(answer);
    if (route == nullptr)
    {
        g_DebugTraceHook("Question has returned a result which is not supported by an IF statement - taking OK "
                         "route");
        // The fallback is the connection whose stored index is 0, which need not be the first in
        // the list.
        route = FindOutputByIndex(0);
        if (route == nullptr) return kFlowAskAgain;
    }
    cFR_Node* target = flow->FindLoadedOrActiveNode(route->GetNodeId());
    if (target == nullptr) target = flow->runner.FindActive(route->GetNodeId());
    if (target == nullptr) return kFlowAskAgain;
    // Passed on only when this node carries something, so that default values do not wipe what the
    // target already has.
    if ((flags & kCarriedBits) != 0 || carriedValue != -1)
    {
        target->flags = (target->flags & ~kCarriedBits) | (flags & kCarriedBits);
        target->carriedValue = carriedValue;
    }
    // When resolving, the target takes this question's own handle. When running, the handle of the
    // element that led here comes first, and the handle of that element's page is used if the
    // element has none.
    if (!activate)
        target->dataHandle = dataHandle;
    else if (originElement != nullptr)
    {
        cUI_Scene* page = originElement->scene;
        if (originElement->dataHandle.IsSet()) target->dataHandle = originElement->dataHandle;
        else if (page != nullptr && page->flowNode != nullptr) target->dataHandle = page->flowNode->dataHandle;
    }
    if (!activate)
    {
        // A chain of questions is followed until a node that is not a question is found. The test
        // against this keeps a question whose answer leads straight back to itself from calling
        // itself without end.
        if (auto* question = dynamic_cast<cFR_If*>(target); question != nullptr && question != this)
            return question->Resolve(out);
        out = target;
        return kFlowRemove;
    }
    // An exception page is not activated from here, yet the question still counts as done.
    if (flow->runner.IsExceptionPage(target->GetId()) == 0)
    {
        // Copied before the activation: a re-entered target may be this very list's node.
        const RecordRef handle = dataHandle;
        if (cFR_Node* started = ActivateFlowNode(flow->runner, *target, originElement))
        {
            started->dataHandle = handle;
            out = started;
        }
    }
    // The page a dialog was opened from is kept active, so that it stays beneath the dialog.
    if (target->IsDialog() && originElement != nullptr && originElement->scene != nullptr &&
        originElement->scene->flowNode != nullptr)
        originElement->scene->flowNode->SetActive(true);
    return kFlowRemove;
}

// --- menu nodes ------------------------------------------------------------------------------------------------

cFR_Menu::cFR_Menu()
{
    ResetMenu();
}

cFR_Menu::~cFR_Menu()
{
    Unload();
}

void cFR_Menu::ResetMenu()
{
    title.clear();
    fileName.clear();
    menuBits = kHidden;
    blurAmount = blurTarget = 0.0f;
}

// Unload does the whole reset, because the page must be detached from the globals before the
// fields are cleared.
void cFR_Menu::Reset()
{
    Unload();
}

// The page is not copied: the copy starts without one, and its first active Run creates and reads
// its own. kRestartClock is set so that the copy's time begins at zero.
void cFR_Menu::CopyFrom(const cFR_Node& source)
{
    cFR_Node::CopyFrom(source);
    const auto* other = dynamic_cast<const cFR_Menu*>(&source);
    if (other == nullptr) return;
    fileName = other->fileName;
    title = other->title;
    constexpr uint32_t kCopied = kHidden | kBookmark | kTitleIdMask;
    menuBits = (menuBits & ~kCopied) | (other->menuBits & kCopied) | kRestartClock;
}

std::unique_ptr<cFR_Node> cFR_Menu::Clone() const
{
    auto clone = std::make_unique<cFR_Menu>();
    clone->CopyFrom(*this);
    return clone;
}

int32_t cFR_Menu::Load(cR2Iterator& group)
{
    if (LoadBase(group) == 0) return 0;
    fileName = ReadText(group, "menu_filename");
    title = ReadText(group, "title");
    // The title id is or-ed into its bit field, so the old id has to be cleared first or the two
    // would mix. The mask cuts off an id too large for the field.
    menuBits &= ~(kBookmark | kTitleIdMask);
    if (ReadInt(group, "bookmark", 0) != 0) menuBits |= kBookmark;
    menuBits |= (static_cast<uint32_t>(ReadInt(group, "pstring_id", 0)) << kTitleIdShift) & kTitleIdMask;
    // The result is not used, so a menu without outputs still loads.
    LoadOutputs(group);
    Set(kNeedsLoad, true);
    return 1;
}

// The text comes from the title id in menuBits, not from the title field. An id without a text, or
// a missing string table, gives an empty string.
const char* cFR_Menu::GetTitle() const
{
    const int32_t id = TitleStringId(GetTitleId());
    if (id < 0 || g_GameCore == nullptr || g_GameCore->m_pstrings == nullptr) return "";
    return g_GameCore->m_pstrings->GetString(id);
}

// The order matters: the focus and the current scene must stop pointing at the page, and its
// elements must be told, before the page is freed. The base Reset is called by name, since this
// class's Reset would call Unload again.
void cFR_Menu::Unload()
{
    if (m_page)
    {
        if (g_FocusedElement != nullptr && g_FocusedElement->scene == m_page.get()) g_FocusedElement = nullptr;
        // Mends a key acting twice: the Enter or click that closed the page was its own, not the page's below.
        g_LastReleasedInput = 0;
        if (g_UIRoot != nullptr && g_UIRoot->GetCurrentScene() == m_page.get()) g_UIRoot->SetCurrentScene(nullptr);
        m_page->NotifyUnloadInTree(m_page->elements);
        m_page.reset();
    }
    cFR_Node::Reset();
    m_capture = nullptr;
    m_blurSprite.Reset();
    ResetMenu();
}

// Makes an empty page only; the file is read later in Run, which kNeedsLoad asks for. The current
// scene is cleared first because assigning the new page destroys the old one.
int32_t cFR_Menu::LoadScene()
{
    if (m_page && g_UIRoot != nullptr && g_UIRoot->GetCurrentScene() == m_page.get())
        g_UIRoot->SetCurrentScene(nullptr);
    m_page = std::make_unique<cUI_Scene>();
    m_page->Setup();
    m_page->state = cUI_Scene::kRunning;
    m_page->flowNode = this;
    Set(kNeedsLoad, true);
    menuBits |= kRestartClock;
    return 1;
}

// Takes ownership of the page and sets its link back to this node. kNeedsLoad is left alone, so if
// it is set the next active Run still loads the file into this page.
void cFR_Menu::AdoptPage(std::unique_ptr<cUI_Scene> page)
{
    m_page = std::move(page);
    if (m_page) m_page->flowNode = this;
}

// Makes the page current only for the length of the call, then restores the previous scene. A
// non-zero open also restarts the clock, resets the events and announces that the page was
// entered.
void cFR_Menu::ActivateScene(int32_t open)
{
    if (!m_page || g_UIRoot == nullptr) return;
    cUI_Scene* previous = g_UIRoot->GetCurrentScene();
    g_UIRoot->SetCurrentScene(m_page.get());
    if (open != 0)
    {
        g_UIRoot->clock.Restart();
        m_page->SetEventTimesInTree(0.0f, m_page->elements);
        m_page->StopEventsInTree(m_page->elements);
        m_page->BroadcastEvent(m_page->elements, kUIMessagePageEntered, true, true, false);
        m_page->messages.Post(kUIMessagePageEntered, 307, 257, 0, 0, 0, 0, -1);
    }
    m_page->state = cUI_Scene::kRunning;
    g_UIRoot->SetCurrentScene(previous);
}

int32_t cFR_Menu::Run()
{
    if (g_UIRoot == nullptr) return GetStatus();
    cUI_Clock& clock = g_UIRoot->clock;
    if (NeedsClockRestart())
    {
        // The old time is kept in previousTime before the clock goes to zero. This happens even
        // when the node turns out to be inactive below.
        clock.previousTime = clock.time;
        clock.time = 0.0f;
        menuBits &= ~kRestartClock;
    }
    const int32_t status = GetStatus();
    if (status == kFlowFinished || !IsActive()) return status;
    if (!m_page) LoadScene();
    // A page already loaded is shown, and takes over as the current scene only when there is none,
    // so it does not displace another page.
    if (!Has(kNeedsLoad))
    {
        SetHidden(false);
        if (g_UIRoot->GetCurrentScene() == nullptr)
        {
            g_UIRoot->SetCurrentScene(m_page.get());
            m_page->focusList.Reset();
        }
        return kFlowActive;
    }
    g_UIRoot->SetCurrentScene(m_page.get());
    const std::string path =
        std::string(g_UIRoot->GetPath(cUI_System::kSavePath)) + "\\" + FileNamePart(fileName);
    m_page->Load(path.c_str()); // a page that does not load stays empty; the node still runs
    m_page->flowNode = this;
    // Cleared whether or not the page loaded, so a bad file is not read again on each Run. The
    // page is marked hidden for this pass, and the next Run shows it.
    Set(kNeedsLoad, false);
    SetHidden(true);
    clock.Restart();
    if (!IsDialog()) g_UIRoot->fade.Start();
    ActivateScene(1);
    // Mends keys reaching a covered page: a dialog opens over a page that stays in the list, whose focus would
    // take the keys (and an Enter would follow its link from the dialog). The page on top takes the focus.
    if (g_FocusedElement != nullptr && g_FocusedElement->scene != m_page.get()) g_FocusedElement->OnFocusLost();
    g_FocusedElement = nullptr;
    // Mends a key acting twice: the Enter or click that opened the page was meant for the page before.
    g_LastReleasedInput = 0;
    m_page->focusList.RequestRebuild();
    return kFlowActive;
}

int32_t cFR_Menu::Draw()
{
    cFR_System* flow = g_FlowSystem;
    if (IsUIReady() == 0 || flow == nullptr || !m_page || Has(kNeedsLoad) || !IsActive() || flow->busy != 0)
        return 0;
    flow->AssertUIThread();
    g_UIRoot->SetCurrentScene(m_page.get());
    // busy keeps a second Draw from starting inside this one, so every way out from here on has to
    // set it back to 0.
    flow->busy = 1;
    if (IsDialog() && originElement != nullptr && originElement->scene != nullptr)
        if (cFR_Menu* below = originElement->scene->flowNode)
        {
            if (below->blurAmount == 0.0f && below->Has(kAllowBlur)) below->blurTarget = 1.0f;
            // While the blur of the page below is partly done the dialog is not drawn. At exactly
            // 0, as with a page that does not allow blur, or at exactly 1, drawing goes on.
            if (below->blurAmount > 0.0f && below->blurAmount < 1.0f)
            {
                flow->busy = 0;
                return 1;
            }
        }
    // Once the dialog is gone and this page is on top again, its blur fades back out.
    if (flow->runner.FindTopActivePage() == this && blurTarget != 0.0f) blurTarget = 0.0f;
    // At full blur the captured picture stands in for the page, so drawing the page itself is
    // skipped.
    if (blurAmount < 1.0f)
    {
        if (Has(kExceptionPage)) flow->exceptionShown = 1;
        m_page->Draw();
    }
    DrawBlur();
    flow->busy = 0;
    return 1;
}

void cFR_Menu::DrawBlur()
{
    const float factor = g_UIRoot != nullptr ? g_UIRoot->clock.GetFrameFactor() : 1.0f;
    // Each call covers a twentieth of the remaining way at a frame factor of 1: from 0 towards 1
    // it goes 0.05, then 0.0975. The clamp keeps a long frame from overshooting the target.
    blurAmount += (blurTarget - blurAmount) * std::min(1.0f, std::max(0.0f, factor * 0.05f));
    // Easing alone would only creep towards the target. The snap gives the exact 0 or 1 that the
    // tests here and in Draw compare with.
    if (std::fabs(blurTarget - blurAmount) < 0.05f) blurAmount = blurTarget;
    if (blurTarget == 0.0f && blurAmount == 0.0f)
    {
        // Dropping the capture when the blur has ended makes the next dialog take a fresh picture
        // of the page.
        m_capture = nullptr;
        m_blurSprite.Reset();
        return;
    }
    if (blurAmount == 0.0f) return;
    if (!m_capture)
    {
        // The tables follow the screen's size, which may have changed since the last dialog.
        BuildResampleTables(kBackdropBlur);
        ResampleToTexture(m_capture);
    }
    cUI_Quad quad;
    quad.x = 320.0f;
    quad.y = 256.0f;
    quad.width = 640.0f;
    quad.height = 512.0f;
    quad.texture = m_capture;
    // The picture fades in over the page: a blur of 0.5 gives an alpha of 127, and 1 gives 255.
    const auto alpha = static_cast<uint8_t>(blurAmount * 255.0f);
    const auto shade = static_cast<uint8_t>(255.0f - blurAmount);
    for (cUI_Colour& c : quad.colours)
        c = {alpha, shade, shade, shade};
    g_UIRoot->quadBatch.Reset();
    g_UIRoot->quadBatch.Add(quad);
    g_UIRoot->quadBatch.Flush(m_blurSprite);
    GetUIDrawQueue().PushSprite(&m_blurSprite, g_UIShaderSprite);
}
