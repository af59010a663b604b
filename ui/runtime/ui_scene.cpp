/*
 * Turns the bytes of a page file into a tree of elements and then runs that page frame by frame:
 * messages, timed events, data updates, depth sorting and drawing. Loading reads the text block,
 * then a flat run of elements, and last hangs each element under the parent its record names. An
 * index sorted by handle and one in depth-first order serve the look-ups and the frame lists.
 * Indexes and lists hold raw pointers into the tree, so TreeChanged must run after a loaded tree
 * is reshaped. Draw drives a frame: it calls Update, draws the sorted list and the overlays, then
 * clears the marks that last one frame.
 */
#include "ui/runtime/ui_scene.h"

#include "engine/core/q_log.h"
#include "engine/core/wad_system.h"
#include "engine/render/q_render.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_elements.h"
#include "ui/widgets/uip_widgets.h"
#include "ui/runtime/ui_hash.h"
#include "ui/runtime/ui_menu.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_input.h"
#include "ui/widgets/uip_button.h"
#include "ui/widgets/uip_tree.h"
#include "ui/widgets/uip_scrollbar.h"
#include "ui/widgets/uip_selection_box.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_text.h"
#include "ui/runtime/ui_tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

// Shared by all pages: Update moves it through StepFocusPulse, which swings it between 50.1 and
// 254 and turns the target round at either end.
float g_FocusPulse = 255.0f;
float g_FocusPulseTarget = 50.0f;
sUIRefreshRecord g_UIRefreshTable[2];

namespace
{
const char kNotLocalised[] = "Not Localised";

// Visits a parent before its children and siblings in list order. It iterates the live lists, so a
// visit must not add, remove or move elements; callers that may do so gather pointers first.
template <class Visit> void DepthFirst(const cUI_ElementList& list, const Visit& visit)
{
    for (const std::unique_ptr<cUI_Base>& e : list)
    {
        visit(*e);
        DepthFirst(e->children, visit);
    }
}

// Rotates the handle right by eight bits, so the low byte leads and the type byte follows:
// 0x4F000102 becomes 0x024F0001. No bits are lost, so equal keys mean equal handles. Keys with a
// low byte of 0x80 or more are negative, which does no harm because the sort and the search both
// compare signed.
int32_t IndexKey(uint32_t handle)
{
    return static_cast<int32_t>(handle << 24 | handle >> 8);
}

// The element for a type code, null for a type this build does not make yet.
std::unique_ptr<cUI_Base> CreateElement(int32_t type)
{
    // A null result makes LoadObject refuse the whole page, so a new element type needs a case
    // here as well as a known extra record size.
    switch (type)
    {
    case ui_page::kTypeObject: return std::make_unique<cUI_Object>();
    case ui_page::kTypeLight: return std::make_unique<cUI_Light>();
    case ui_page::kTypeMenu: return std::make_unique<cUI_Menu>();
    case ui_page::kTypePoly: return std::make_unique<cUI_Poly>();
    case ui_page::kTypeText: return std::make_unique<cUI_Text>();
    case ui_page::kTypeTexture: return std::make_unique<cUI_Texture>();
    case ui_page::kTypeBackground: return std::make_unique<cUI_BG>();
    case ui_page::kTypeButton: return std::make_unique<cUIP_Button>();
    case cUIP_TickBox::kType: return std::make_unique<cUIP_TickBox>();
    case cUIP_Scaler::kType: return std::make_unique<cUIP_Scaler>();
    case cUIP_TabList::kType: return std::make_unique<cUIP_TabList>();
    case cUIP_Spinner::kType: return std::make_unique<cUIP_Spinner>();
    case cUIP_Box::kType: return std::make_unique<cUIP_Box>();
    case cUIP_Level::kType: return std::make_unique<cUIP_Level>();
    case cUIP_FreqBonus::kType: return std::make_unique<cUIP_FreqBonus>();
    case cUIP_LineGraph::kType: return std::make_unique<cUIP_LineGraph>();
    case cUIP_SelectionBox::kType: return std::make_unique<cUIP_SelectionBox>();
    case cUIP_Scrollbar::kType: return std::make_unique<cUIP_Scrollbar>();
    case ui_page::kTypeSpreadSheet: return std::make_unique<cUIP_SpreadSheet>();
    default: return nullptr;
    }
}
} // namespace

cUI_Scene::cUI_Scene()
{
    cUI_Scene::Reset();
}

cUI_Scene::~cUI_Scene()
{
    cUI_Scene::Reset();
}

// Brings the page back to an empty, running state. The constructor, the destructor, Setup and a
// failed load all go through it, so a new per-page field needs its reset here.
void cUI_Scene::Reset()
{
    // The hub popup is not owned by the page and can outlive it; its back pointer must go before
    // the page does.
    if (g_HubPopup != nullptr && g_HubPopup->scene == this) g_HubPopup->scene = nullptr;
    if (g_UIRoot != nullptr && g_UIRoot->GetCurrentScene() == this)
        for (const std::unique_ptr<cUI_Base>& e : elements)
            e->InvalidateSprite(); // leave the draw queue before the sprites go
    // Elements own their children, so this frees the whole tree. The indexes and lists emptied
    // below only point into it.
    elements.clear();
    // Pointers handed out by GetString point into this block and end here.
    m_texts.clear();
    m_offsets.clear();
    m_handleIndex.clear();
    m_handleIndexBuilt = false;
    m_elementIndex.clear();
    m_updateList.Release();
    m_drawList.clear();
    updateListBuilt = 0;
    messages.Clear();
    messages.page = this;
    focusList.Reset();
    focusList.page = this;
    dataHandle = RecordRef();
    scriptedElement = nullptr;
    defaultMenu = nullptr;
    noDefaultMenu = 0;
    drawnOnce = 0;
    leaving = 0;
    layoutChanged = 0;
    std::fill(std::begin(scrollOffset), std::end(scrollOffset), 0.0f);
    std::fill(std::begin(acceptClaims), std::end(acceptClaims), AcceptClaim{});
    refreshAll = 0;
    dragSprite = nullptr;
    tooltip.reset();
    std::fill(std::begin(valuesA), std::end(valuesA), ui_page::kDefaultValueA);
    std::fill(std::begin(valuesB), std::end(valuesB), ui_page::kDefaultValueB);
    state = kRunning;
}

// Reset drops the tooltip along with everything else, so a page that is to be used gets a new one
// here.
int32_t cUI_Scene::Setup()
{
    Reset();
    messages.page = this;
    tooltip = std::make_unique<cUIP_Tooltip>();
    return 1;
}

// An empty name returns before Setup and leaves the current page as it was; a file that is not
// found has already cost the page its contents.
int32_t cUI_Scene::Load(const char* fileName)
{
    if (fileName == nullptr || fileName[0] == 0) return 0;
    Setup();
    std::string path = fileName;
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("\\/");
    // Only a dot after the last separator starts an extension: "PAGES\HUB.DAT" becomes
    // "PAGES\HUB.mnb", while "V1.2\HUB" keeps its folder and becomes "V1.2\HUB.mnb".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    path += ".mnb";
    std::unique_ptr<uint8_t[]> bytes(LoadAssetFile(path.c_str(), nullptr, nullptr, 1));
    if (!bytes)
    {
        Quarry_lib::qLog_Printf("Page %s not found\n", path.c_str());
        return 0;
    }
    // The size is that of the asset system's last load, so no other file may be loaded between the
    // two calls.
    return LoadFromMemory(bytes.get(), cWadSystem::Get()->GetLastSize(), path.c_str());
}

int32_t cUI_Scene::LoadFromMemory(const uint8_t* data, size_t size, const char* name)
{
    Setup();
    // While this is set TreeChanged returns at once, so re-parenting does not rebuild the indexes
    // for each element. They are built once, after the whole page has been read.
    m_loading = true;
    const bool loaded = LoadElements(data, size, name);
    m_loading = false;
    if (!loaded)
    {
        Reset(); // a page that does not read whole shows nothing rather than a part
        return 0;
    }
    BuildIndexes();
    return 1;
}

// The file holds two byte counts, the text block, the offset table, the page header and then the
// entries, with no padding between them. With 100 text bytes and 10 offsets (40 bytes) the header
// starts at byte 8 + 100 + 40 = 148. False means the caller must reset the page, as elements read
// so far are still in it.
bool cUI_Scene::LoadElements(const uint8_t* data, size_t size, const char* name)
{
    // A null pointer is treated as zero bytes, so the first read below fails whatever size was
    // passed.
    ui_page::cCursor cursor(data, data != nullptr ? size : 0);
    uint32_t textBytes = 0, offsetBytes = 0;
    if (!cursor.U32(textBytes) || !cursor.U32(offsetBytes)) return false;
    const uint8_t* texts = cursor.Take(textBytes);
    const uint8_t* offsets = cursor.Take(offsetBytes);
    if (texts == nullptr || offsets == nullptr || offsetBytes % 4 != 0)
    {
        Quarry_lib::qLog_Printf("Page %s: its string pool runs past the file\n", name);
        return false;
    }
    m_texts.assign(texts, texts + textBytes);
    m_texts.push_back(0); // a last text without its terminator still ends
    m_offsets.resize(offsetBytes / 4);
    for (size_t i = 0; i < m_offsets.size(); ++i)
        ui_page::cRecordReader(offsets).U32(4 * i, m_offsets[i]);

    ui_page::sPageHeader header;
    if (!cursor.Record<ui_page::sPageHeader, ui_page::TransferPageHeader>(ui_page::kHeaderSize, header))
    {
        Quarry_lib::qLog_Printf("Page %s: its header runs past the file\n", name);
        return false;
    }
    // Every entry takes at least its common record: a count the bytes left cannot hold is refused at once.
    if (header.objectCount > cursor.GetRemaining() / ui_page::kRecordSize)
    {
        Quarry_lib::qLog_Printf("Page %s: %u objects do not fit its %zu bytes\n", name, header.objectCount,
                                cursor.GetRemaining());
        return false;
    }
    for (uint32_t i = 0; i < header.objectCount; ++i)
    {
        if (cursor.Failed()) break;
        // LoadObject returns null both for an entry it read and dropped and for one it could not
        // read. Only the state of the cursor tells them apart: a failed cursor refuses the page,
        // an intact one goes on to the next entry.
        if (std::unique_ptr<cUI_Base> element{LoadObject(cursor, name)}) elements.push_back(std::move(element));
        if (cursor.Failed()) return false;
    }
    // These replace the defaults Reset put in, and only once every entry has been read.
    std::copy(std::begin(header.valuesA), std::end(header.valuesA), valuesA);
    std::copy(std::begin(header.valuesB), std::end(header.valuesB), valuesB);

    // Re-parent; the walk goes over a copy, so an element moved away is not visited twice.
    std::vector<cUI_Base*> top;
    for (const std::unique_ptr<cUI_Base>& e : elements)
        top.push_back(e.get());
    for (cUI_Base* e : top)
    {
        if (!ui_page::IsValidHandle(e->parentHandle)) continue;
        // No index exists yet, so this searches the tree itself and also finds elements already
        // moved under a parent in an earlier turn.
        cUI_Base* parent = FindObject(e->parentHandle);
        // Refuses links that would close a loop. If A names B and B names A, A goes under B first;
        // on B's turn its parent A already has B as an ancestor, so B stays at the top.
        if (parent == nullptr || parent == e || parent->HasAncestor(e->handle))
        {
            Quarry_lib::qLog_Printf("Page %s: %s has no parent %u, left at the top\n", name, e->name.c_str(),
                                    e->parentHandle);
            continue;
        }
        e->SetParent(parent, this, 1);
    }
    return true;
}

// Reads one entry in file order: common record, extra record, tabs for a tab list, then events.
// The entry carries no total length, so each part must be consumed exactly or the next entry
// starts at the wrong byte. The caller owns the returned element.
cUI_Base* cUI_Scene::LoadObject(ui_page::cCursor& cursor, const char* name)
{
    ui_page::sElementRecord record;
    if (!cursor.Record<ui_page::sElementRecord, ui_page::TransferElementRecord>(ui_page::kRecordSize, record))
    {
        Quarry_lib::qLog_Printf("Page %s: an element record runs past the file\n", name);
        return nullptr;
    }
    // The top byte of a handle is the element type; the record has no separate type field that is
    // read here.
    const int32_t type = static_cast<int32_t>(record.handle >> 24);
    const int32_t extraSize = ui_page::ExtraRecordSize(type);
    // An entry of unknown length leaves every later entry unreadable: the page stops here.
    if (type < 2 || extraSize < 0)
    {
        Quarry_lib::qLog_Printf("Page %s: element type %d has no page record\n", name, type);
        // Asking for one byte more than is left puts the cursor into its failed state, which is
        // how LoadElements learns that the page must be refused. The other refusals below do the
        // same.
        cursor.Take(cursor.GetRemaining() + 1);
        return nullptr;
    }
    const uint8_t* extra = cursor.Take(static_cast<size_t>(extraSize));
    if (extra == nullptr)
    {
        Quarry_lib::qLog_Printf("Page %s: the extra record of a %s runs past the file\n", name,
                                ui_page::GetElementTypeName(type));
        return nullptr;
    }
    std::unique_ptr<cUI_Base> element = CreateElement(type);
    if (!element)
    {
        Quarry_lib::qLog_Printf("Page %s: element type %s is not built yet, the page is refused\n", name,
                                ui_page::GetElementTypeName(type));
        cursor.Take(cursor.GetRemaining() + 1);
        return nullptr;
    }
    element->scene = this;
    if (LoadElementRecord(*element, this, record, extra, &cursor) == 0) return nullptr; // a record its element refuses
    // The tab records follow the tab list's extra record; reading past the file leaves the rest out of step.
    if (type == cUIP_TabList::kType && static_cast<cUIP_TabList&>(*element).LoadTabs(cursor) == 0)
    {
        Quarry_lib::qLog_Printf("Page %s: the tabs of %s run past the file, the page is refused\n", name,
                                element->name.c_str());
        cursor.Take(cursor.GetRemaining() + 1);
        return nullptr;
    }
    if (element->events)
    {
        bool readable = true;
        element->events->LoadEvents(cursor, record.eventCount, readable);
        // A step the loader cannot size leaves the rest of the file out of step: the page is refused.
        if (!readable)
        {
            Quarry_lib::qLog_Printf("Page %s: the events of %s cannot be read, the page is refused\n", name,
                                    element->name.c_str());
            cursor.Take(cursor.GetRemaining() + 1);
            return nullptr;
        }
    }
    // Objects and lights are still built and loaded in full, because that is what moves the cursor
    // past their records and events to the next entry.
    if (type == ui_page::kTypeObject || type == ui_page::kTypeLight) return nullptr; // read, then discarded
    return element.release();
}

// Makes both indexes afresh from the tree. The pointers stay good only until an element is freed,
// and the order of the second index is the order in which Update and BuildDrawList go through the
// page.
void cUI_Scene::BuildIndexes()
{
    m_handleIndex.clear();
    m_elementIndex.clear();
    DepthFirst(elements, [this](cUI_Base& e) { m_elementIndex.push_back(&e); });
    // On an empty page the built flag is left alone: FindObject then meets either an empty index
    // or an empty tree and returns null both ways.
    if (m_elementIndex.empty()) return;
    for (cUI_Base* e : m_elementIndex)
        m_handleIndex.emplace_back(IndexKey(e->handle), e);
    // Being stable, the sort keeps duplicates of a handle in tree order, so FindObject returns the
    // first of them in depth-first order.
    std::stable_sort(m_handleIndex.begin(), m_handleIndex.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_handleIndexBuilt = true;
}

// Call after elements were added, moved or removed. It rebuilds the indexes at once, but leaves
// the update list to the next Update and the draw list to the BuildDrawList that follows it.
void cUI_Scene::TreeChanged()
{
    if (m_loading) return;
    // The lists may name elements that are gone: drop them before anything reads them.
    m_updateList.Release();
    m_drawList.clear();
    updateListBuilt = 0;
    scriptedElement = nullptr;
    defaultMenu = nullptr;
    noDefaultMenu = 0;
    BuildIndexes();
    // BuildUpdateList clears this mark only on elements still in its list, and that list has just
    // been emptied. A mark left standing would keep its element out of the next list.
    DepthFirst(elements, [](cUI_Base& e) { e.flags2 &= ~cUI_Base::kListed; });
    // Needs the new index, so it must come after BuildIndexes.
    focusList.DropMissing(m_elementIndex);
}

// Never returns null. With offsets {0, 6}, id 1 gives the text at byte 6, while ids 2 and -1 give
// the fallback text. The result points into the page's own block, so it must not be kept beyond
// the next Reset.
const char* cUI_Scene::GetString(int32_t id) const
{
    if (id < 0 || static_cast<size_t>(id) >= m_offsets.size()) return kNotLocalised;
    const uint32_t offset = m_offsets[static_cast<size_t>(id)];
    // An offset past the block names no text.
    return offset < m_texts.size() ? m_texts.data() + offset : kNotLocalised;
}

cUI_Base* cUI_Scene::FindObject(uint32_t handle) const
{
    if (!ui_page::IsValidHandle(handle)) return nullptr;
    if (m_handleIndexBuilt)
    {
        const int32_t key = IndexKey(handle);
        auto at = std::lower_bound(m_handleIndex.begin(), m_handleIndex.end(), key,
                                   [](const auto& entry, int32_t k) { return entry.first < k; });
        // The search stops at the first key not below the one wanted, which for an absent handle
        // is some other element's key; hence the test for equality.
        return at != m_handleIndex.end() && at->first == key ? at->second : nullptr;
    }
    for (const std::unique_ptr<cUI_Base>& e : elements)
    {
        if (e->handle == handle) return e.get();
        if (cUI_Base* found = e->FindChild(handle)) return found;
    }
    return nullptr;
}

// Both outcomes are remembered, so a page without a menu is searched once and not on each call.
// TreeChanged and Reset forget the answer.
cUI_Base* cUI_Scene::GetDefaultMenu()
{
    // The page file never names its default Menu: the page's first top-level Menu is the one whose events
    // stand for the page as a whole (the one a page's title and entry events are written on).
    if (defaultMenu != nullptr || noDefaultMenu != 0) return defaultMenu;
    for (const std::unique_ptr<cUI_Base>& e : elements)
        if (e->GetType() == ui_page::kTypeMenu)
        {
            defaultMenu = e.get();
            return defaultMenu;
        }
    noDefaultMenu = 1;
    return nullptr;
}

// Only hashes are compared, so two names with the same hash cannot be told apart; with the index
// built, the first match in depth-first order wins.
cUI_Base* cUI_Scene::FindObjectByName(const char* name) const
{
    if (name == nullptr || name[0] == 0) return nullptr;
    const uint32_t hash = HashName(name);
    if (!m_elementIndex.empty())
    {
        for (cUI_Base* e : m_elementIndex)
            if (e->nameHash == hash) return e;
        return nullptr;
    }
    for (const std::unique_ptr<cUI_Base>& e : elements)
    {
        if (e->nameHash == hash) return e.get();
        if (cUI_Base* found = e->FindChildByName(name)) return found;
    }
    return nullptr;
}

cUI_Event* cUI_Scene::FindObjectEvent(uint32_t handle, int32_t eventId) const
{
    cUI_Base* e = FindObject(handle);
    return e != nullptr && e->events ? e->events->FindEvent(eventId) : nullptr;
}

// --- time ------------------------------------------------------------------------------------------------------

void cUI_Scene::SetTime(float t)
{
    if (g_UIRoot == nullptr) return;
    cUI_Clock& clock = g_UIRoot->clock;
    float a = clock.time;
    if (t == a) return;
    float d = t - a;
    float s = d >= 1.0f ? 1.0f : d <= -1.0f ? -1.0f : d;
    bool first = true;
    while (std::fabs(d) != 0.0f)
    {
        clock.previousTime = clock.time;
        clock.time = a;
        RunElementsAt(a, s, first);
        first = false;
        d -= s;
        a += s;
        // Makes the last step equal to the remainder, so the next subtraction gives exactly zero
        // and the loop ends.
        if (std::fabs(d) < 1.0f) s = d;
    }
    clock.previousTime = clock.time;
    clock.time = a;
}

void cUI_Scene::RunElementsAt(float time, float step, bool first)
{
    // A page its flow node has just opened starts its time afresh rather than running elements.
    if (flowNode != nullptr && flowNode->NeedsClockRestart() && g_UIRoot != nullptr)
    {
        cUI_Clock& clock = g_UIRoot->clock;
        clock.previousTime = clock.time;
        clock.time = 0.0f;
        clock.Restart();
        return;
    }
    if (leaving != 0) return;
    for (const std::unique_ptr<cUI_Base>& e : elements)
    {
        // Tested again before each element, so once the page starts to leave, the elements after
        // that point are not run.
        if (leaving != 0) break;
        if (e->IsShown()) e->TickEvents(time, step, first, state);
    }
}

// --- messages --------------------------------------------------------------------------------------------------

void cUI_Scene::DeliverTo(cUI_Base& e, cUI_Message& m, bool run)
{
    e.CallScript(m.id);
    cUI_Event* event = e.events ? e.events->FindEvent(m.id) : nullptr;
    if (event == nullptr) return;
    if (event->running)
    {
        // An event already under way is not started over; the message is marked as finished
        // instead.
        m.flags |= cUI_Message::kFinished;
        return;
    }
    StartEventFor(*event, m);
    // With run set, the event takes its first step within this call, at the current clock time,
    // unless it is locked.
    if (run && !event->locked) event->timeline.Tick(g_UIRoot != nullptr ? g_UIRoot->clock.time : 0.0f, 1.0f);
}

// The low byte of the scope picks who is reached. The child, descendant, parent and ancestor
// scopes start from the message's target, leave out the target itself, and reach nobody when it is
// not found; they ignore the given list. Any other value asks Matches about each element of the
// list's trees.
void cUI_Scene::DeliverMessage(cUI_Message& m, cUI_ElementList& list, bool run)
{
    const auto all = [&](cUI_ElementList& from)
    {
        std::vector<cUI_Base*> reached;
        DepthFirst(from, [&reached](cUI_Base& e) { reached.push_back(&e); });
        return reached;
    };
    std::vector<cUI_Base*> reached;
    cUI_Base* target = FindObject(m.target);
    switch (m.scope & 0xFF)
    {
    case cUI_Message::kScopeAll: reached = all(list); break;
    case cUI_Message::kScopeChildren:
        if (target != nullptr)
            for (const std::unique_ptr<cUI_Base>& child : target->children)
                reached.push_back(child.get());
        break;
    case cUI_Message::kScopeDescendants:
        if (target != nullptr) reached = all(target->children);
        break;
    case cUI_Message::kScopeParent:
        if (target != nullptr && target->parent != nullptr) reached.push_back(target->parent);
        break;
    case cUI_Message::kScopeAncestors:
        for (cUI_Base* a = target != nullptr ? target->parent : nullptr; a != nullptr; a = a->parent)
            reached.push_back(a);
        break;
    default:
        for (cUI_Base* e : all(list))
            if (m.Matches(e, this) != 0) reached.push_back(e);
        break;
    }
    // Collected first: a script may not reshape the tree under the walk.
    for (cUI_Base* e : reached)
        DeliverTo(*e, m, run);
}

namespace
{
// Works down the whole subtree, parent first. The page hooks for ids 101 and 538 run before the
// element's own event of that id.
void BroadcastOne(cUI_Base& e, int32_t eventId, bool markRefresh, bool markChanged, bool stop)
{
    if (!stop)
    {
        if (eventId == 101) e.OnPageEntered();
        if (eventId == 538) e.OnPageReentered();
    }
    if (cUI_Event* event = e.events ? e.events->FindEvent(eventId) : nullptr)
    {
        if (stop)
            event->RewindAndStop();
        else
        {
            // Rewinding first makes an event that was part way through play from its start; the
            // tick then runs its first step now rather than in the next frame.
            event->timeline.SetTime(0.0f);
            event->timeline.Tick(0.0f, 1.0f);
        }
    }
    if (markRefresh) e.flags |= cUI_Base::kRefresh;
    if (markChanged) e.flags |= cUI_Base::kChanged;
    // The stop form reaches the given elements only.
    for (const std::unique_ptr<cUI_Base>& child : e.children)
        BroadcastOne(*child, eventId, markRefresh, markChanged, false);
}

// Zero or more moves the event to that time, exactly -1 rewinds and stops it, and other negative
// values such as -0.5 do nothing.
void SetEventTime(cUI_Base& e, float time, int32_t eventId)
{
    cUI_Event* event = e.events ? e.events->FindEvent(eventId) : nullptr;
    if (event == nullptr) return;
    if (time >= 0.0f)
        event->timeline.SetTime(time);
    else if (time == -1.0f)
        event->RewindAndStop();
}
} // namespace

void cUI_Scene::BroadcastEvent(cUI_ElementList& list, int32_t eventId, bool markRefresh, bool markChanged,
                               bool stop)
{
    for (const std::unique_ptr<cUI_Base>& e : list)
        BroadcastOne(*e, eventId, markRefresh, markChanged, stop);
}

void cUI_Scene::BroadcastEvent(cUI_Base& element, int32_t eventId, bool markRefresh, bool markChanged)
{
    BroadcastOne(element, eventId, markRefresh, markChanged, false);
}

void cUI_Scene::SetEventTimeById(float time, int32_t eventId, cUI_ElementList& list)
{
    DepthFirst(list, [time, eventId](cUI_Base& e) { SetEventTime(e, time, eventId); });
}

// DepthFirst covers only a list, so the element itself is handled before its children are walked.
void cUI_Scene::SetEventTimeById(float time, int32_t eventId, cUI_Base& element)
{
    SetEventTime(element, time, eventId);
    DepthFirst(element.children, [time, eventId](cUI_Base& e) { SetEventTime(e, time, eventId); });
}

// Touches every event of every element whatever its id, and passes the time on unchecked: -1 has
// no special meaning here, unlike in SetEventTimeById.
void cUI_Scene::SetEventTimesInTree(float time, cUI_ElementList& list)
{
    DepthFirst(list, [time](cUI_Base& e) {
        if (e.events)
            for (const std::unique_ptr<cUI_Event>& event : e.events->GetEvents())
                event->timeline.SetTime(time);
    });
}

void cUI_Scene::StopEventsInTree(cUI_ElementList& list)
{
    DepthFirst(list, [](cUI_Base& e) {
        if (e.events)
            for (const std::unique_ptr<cUI_Event>& event : e.events->GetEvents())
                event->SetRunning(false, 0);
    });
}

void cUI_Scene::NotifyUnloadInTree(cUI_ElementList& list)
{
    DepthFirst(list, [](cUI_Base& e) { e.NotifyScriptClosing(); });
}

// Follows the time rule of SetEventTimeById, but picks its elements by the message's own matching.
void cUI_Scene::SetMessageEventTime(float time, const cUI_Message& message, cUI_ElementList& list)
{
    // The elements are gathered first: cancelling messages must not run under the walk.
    std::vector<cUI_Base*> covered;
    DepthFirst(list, [&](cUI_Base& e) {
        if (message.Matches(&e, this) != 0) covered.push_back(&e);
    });
    for (cUI_Base* e : covered)
    {
        cUI_Event* event = e->events ? e->events->FindEvent(message.id) : nullptr;
        if (event == nullptr) continue;
        if (time >= 0.0f)
            event->timeline.SetTime(time);
        else if (time == -1.0f)
        {
            event->RewindAndStop();
            // Stopping the event is not enough, since a queued message with this id could start it
            // again; it is cancelled for this element as well.
            messages.Cancel(message.id, e->handle);
        }
    }
}

// --- frame -----------------------------------------------------------------------------------------------------

void cUI_UpdateList::Reserve(size_t count)
{
    Release();
    if (count == 0) return;
    m_items = static_cast<cUI_Base**>(
        AllocFromUIPool(kElementPointerPool, count * sizeof(cUI_Base*), alignof(cUI_Base*), nullptr));
    m_fromPool = m_items != nullptr;
    // When the pool has no room the array comes from the heap; m_fromPool remembers which, because
    // Release must give it back the same way.
    if (m_items == nullptr) m_items = new cUI_Base*[count];
    m_capacity = count;
}

// Can be called on an empty list or twice in a row, as the pointer and the pool flag are both
// reset and deleting null does nothing.
void cUI_UpdateList::Release()
{
    if (m_fromPool)
        FreeToUIPool(m_items);
    else
        delete[] m_items;
    m_items = nullptr;
    m_size = m_capacity = 0;
    m_fromPool = false;
}

// Puts elements that others link to at the front, the most depended upon first, and the rest
// behind them in tree order. kListed keeps each element to one entry, so a count of all elements
// is enough room.
void cUI_Scene::BuildUpdateList()
{
    // Must come before Reserve, which releases the old list these marks belong to.
    for (cUI_Base* e : m_updateList)
        e->flags2 &= ~cUI_Base::kListed;
    size_t count = 0;
    DepthFirst(elements, [&count](cUI_Base&) { ++count; });
    m_updateList.Reserve(count);
    // Linked data elements first, so the elements bound to them read fresh data.
    DepthFirst(elements,
               [this](cUI_Base& e)
               {
                   cUI_Base* linked = FindObject(e.dataLink.linked);
                   if (linked != nullptr && !(linked->flags2 & cUI_Base::kListed))
                   {
                       m_updateList.Add(linked);
                       linked->flags2 |= cUI_Base::kListed;
                   }
               });
    // Three separate passes: all counts are zero and all links resolved before the first
    // dependency is counted. Merged into one loop, a later element's reset could wipe a count
    // already made.
    for (cUI_Base* e : m_elementIndex)
        e->dataLink.dependents = 0;
    for (cUI_Base* e : m_elementIndex)
        e->dataLink.GetLinkedElement(); // every chain is followed through fresh caches
    for (cUI_Base* e : m_elementIndex)
        e->dataLink.CountDependency();
    // Only linked elements are in the list so far. With B on 1 dependent and C on 2, the order B,
    // C becomes C, B; equal counts keep their order.
    std::stable_sort(m_updateList.begin(), m_updateList.end(), [](const cUI_Base* a, const cUI_Base* b)
                     { return a->dataLink.dependents > b->dataLink.dependents; });
    // The mask keeps bits 6 to 16 of the binding, and 0x1140 >> 6 is 69. An element bound to that
    // field can still be listed by the first pass when another element links to it.
    constexpr uint32_t kFieldIndexBits = 0x1FFC0, kUnlistedField = 0x1140; // field 69 refreshes nothing
    DepthFirst(elements,
               [this](cUI_Base& e)
               {
                   // Each hit overwrites the one before, so the last scripted element in
                   // depth-first order is kept.
                   if (!e.scriptFunction.empty()) scriptedElement = &e;
                   if (!(e.flags2 & cUI_Base::kListed) && (e.dataLink.binding & kFieldIndexBits) != kUnlistedField)
                   {
                       m_updateList.Add(&e);
                       e.flags2 |= cUI_Base::kListed;
                   }
               });
    updateListBuilt = 1;
}

void cUI_Scene::BuildDrawList()
{
    m_drawList.clear();
    const auto add = [this](cUI_Base& e)
    {
        // Past the capacity elements are dropped in tree order, before sorting, so a late element
        // can be lost even if it would be drawn in front.
        if (static_cast<int32_t>(m_drawList.size()) < kDrawListCapacity)
            m_drawList.push_back({&e, e.worldPosition[2], e.GetDrawLayer()});
    };
    // Without an index the loop below has nothing to go through, so the tree is walked directly,
    // with no off-screen test.
    if (m_elementIndex.empty())
        DepthFirst(elements,
                   [&add](cUI_Base& e)
                   {
                       if (e.IsShown() && e.HasVisibleColour()) add(e);
                   });
    for (cUI_Base* e : m_elementIndex)
    {
        if (!e->IsShown() || !e->IsVisible() || !e->HasVisibleColour())
        {
            e->InvalidateSprite();
            continue;
        }
        if (e->HasMarkedAncestor() && state == kRunning) continue;
        // A texture element that has no texture yet skips the off-screen test and is listed
        // anyway.
        const bool emptyTexture =
            e->GetType() == ui_page::kTypeTexture && !static_cast<const cUI_Texture*>(e)->texture;
        if (e->IsOnScreen() == 0 && !emptyTexture)
        {
            if (state == kRunning)
            {
                // Despite its name, the flag is set on elements left out for being off screen and
                // cleared on those that are listed.
                e->flags2 |= cUI_Base::kDrawn;
                continue;
            }
        }
        e->flags2 &= ~cUI_Base::kDrawn;
        add(*e);
    }
    // Higher layers come first, and within a layer greater depth. Layer 2 depth 5, layer 1 depth 9
    // and layer 1 depth 3 are drawn in that order; equal entries keep tree order.
    std::stable_sort(m_drawList.begin(), m_drawList.end(),
                     [](const DrawEntry& a, const DrawEntry& b)
                     { return a.layer != b.layer ? a.layer > b.layer : a.depth > b.depth; });
}

void cUI_Scene::Update()
{
    // Runs first because a script called by a message may reshape the tree, which throws the
    // update list away; the next line then rebuilds it before it is used.
    messages.ProcessAll();
    if (updateListBuilt == 0) BuildUpdateList();
    if (scriptedElement != nullptr) scriptedElement->RunScriptFunction();
    // The show-ifs hold while the flow node's blur runs.
    if (flowNode == nullptr || flowNode->blurAmount == 0.0f)
        for (cUI_Base* e : m_elementIndex)
            if (e->GetType() == ui_page::kTypeMenu) static_cast<cUI_Menu*>(e)->EvaluateShowIf();
    // The data pass reads and changes the game: it waits for no game step, it skips the frame instead.
    if (std::unique_lock<std::recursive_mutex> stepLock(g_GameStepLock, std::try_to_lock); stepLock.owns_lock())
        for (cUI_Base* e : m_updateList)
            if ((e->flags2 & cUI_Base::kRefreshWhenHidden) || (e->IsShown() && e->IsVisible())) e->Update();
    // Cleared even in a frame whose data pass was skipped for want of the lock.
    for (sUIRefreshRecord& record : g_UIRefreshTable)
        record.raise = 0;
    for (const std::unique_ptr<cUI_Base>& e : elements)
        e->UpdateTree(0, 0);
    DepthFirst(elements, [this](cUI_Base& e) {
        if (e.GetType() == ui_page::kTypeMenu) focusList.SetPriority(&e);
    });
    // Comes after UpdateTree because it reads world positions and the on-screen state, and after
    // the data pass, which may change what is shown.
    BuildDrawList();
    focusList.RebuildIfNeeded(this);
    StepFocusPulse(g_FocusPulse, g_FocusPulseTarget);
}

// Moves alpha towards its target by a weight of 0.04 to 0.4: a frame factor of 3 counts as 1, and
// a factor of 0 still gives 0.1 * 0.4, so the pulse keeps moving.
void StepFocusPulse(float& alpha, float& target)
{
    float factor = g_UIRoot != nullptr ? g_UIRoot->clock.GetFrameFactor() : 1.0f;
    factor = std::clamp(factor, 0.1f, 1.0f);
    alpha = CosineInterpolate(alpha, target, factor * 0.4f);
    if (alpha >= 254.0f)
    {
        alpha = 254.0f;
        target = 50.0f;
    }
    else if (alpha <= 50.905f)
    {
        // The first step up from here must get past 50.905, or alpha is put back to 50.1 in each
        // frame and the pulse sticks. Keep that in mind when changing either number or the
        // smallest weight.
        alpha = 50.1f;
        target = 255.0f;
    }
}

// The flow system decides when it has an active page; the root's current scene counts only when it
// has none.
bool cUI_Scene::IsTopPage() const
{
    const cFR_Menu* top = g_FlowSystem != nullptr ? g_FlowSystem->runner.FindTopActivePage() : nullptr;
    if (top != nullptr) return top->GetPage() == this;
    return g_UIRoot != nullptr && g_UIRoot->GetCurrentScene() == this;
}

void cUI_Scene::DrawPopups()
{
    const auto ownerShown = [](const cUI_Base* owner) {
        return owner != nullptr && owner->IsShown() && owner->IsVisible();
    };
    if (g_GameCore != nullptr && g_GameCore->users.GetCurrentUser() != nullptr &&
        !g_GameCore->users.GetCurrentUser()->Conversation().IsIdle())
    {
        // A conversation takes the screen: no popup stays over it.
        CloseHubPopup(g_HubPopup != nullptr && g_FocusedElement == g_HubPopup);
        g_LastReleasedInput = 0;
        if (g_OpenContextPopup != nullptr && !ownerShown(g_OpenContextPopup->owner))
            if (cUI_Base* owner = g_OpenContextPopup->owner) owner->ClosePopup();
    }
    if (g_HubPopup != nullptr && IsTopPage())
    {
        // The popup belongs to whichever page is on top, so that page claims it anew on each draw;
        // Reset undoes the claim.
        g_HubPopup->scene = this;
        if (g_HubPopup->IsCloseRequested())
            CloseHubPopup(false);
        else
            g_HubPopup->Draw(1);
    }
    // Read only now, since the conversation branch above may have closed it.
    cUIP_Tree* context = g_OpenContextPopup;
    if (context == nullptr) return;
    cUI_Base* owner = context->owner;
    if (ownerShown(owner) && context->scene == this)
    {
        context->Draw(5);
        return;
    }
    // Neither drawn nor closed: the owner is shown but no longer holds a popup, or the popup
    // belongs to the page on top, which deals with it in its own draw.
    if ((ownerShown(owner) && owner->GetPopup() == nullptr) || (context->scene != nullptr && context->scene->IsTopPage()))
        return;
    if (owner != nullptr) owner->ClosePopup();
}

void cUI_Scene::Draw()
{
    if (Quarry_lib::qRender::SurfaceGetCurrent() != nullptr) SetUIShaderScreens(640.0f, 512.0f, true);
    Update();
    for (const DrawEntry& entry : m_drawList)
    {
        // The last scripted element drawn stays set after the loop, so it is the one whose
        // function the next Update runs unless the update list is rebuilt first.
        if (!entry.element->scriptFunction.empty()) scriptedElement = entry.element;
        // A result of 2 leaves the element out of this frame.
        if (entry.element->ApplyScissor() != 2) entry.element->Draw(5);
    }
    // The overlays follow the elements in a fixed order: tooltip, popups, dragged sprite, fade.
    // The tooltip is updated after it is drawn, so its changes show one frame later.
    if (tooltip)
    {
        if (tooltip->alpha > 0.0f && tooltip->UpdateTransform(0, 0, nullptr) != 0) tooltip->Draw(5);
        tooltip->Update();
    }
    DrawPopups();
    if (dragSprite != nullptr && dragSprite->GetMesh() != nullptr)
    {
        g_UIShaderSprite.SetFromSprite(cUI_Shader::kDefaultState | cUI_Shader::kAlphaTest | cUI_Shader::kAlphaBlend,
                                       dragSprite->matrix);
        // The current shader must be set before the sprite is queued, as Queue takes no shader of
        // its own.
        g_UIShaderCurrent.Assign(g_UIShaderSprite);
        dragSprite->Queue();
    }
    if (g_UIRoot != nullptr && g_UIRoot->fade.GetState() != 0) g_UIRoot->fade.Draw();
    // Accept claims, changed-data marks, overrides and refreshAll last for one frame. They are
    // cleared only here, after Update and all drawing have had the chance to read them, so
    // clearing them earlier would hide them from part of the frame.
    std::fill(std::begin(acceptClaims), std::end(acceptClaims), AcceptClaim{});
    for (cUI_Base* e : m_updateList)
        e->flags &= ~cUI_Base::kDataChanged;
    if (g_CallbackRegistry != nullptr) g_CallbackRegistry->ClearOverrides();
    refreshAll = 0;
    drawnOnce = 1;
    if (g_UIRoot != nullptr) g_UIRoot->resized = 0;
}
