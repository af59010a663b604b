// A page of UI elements: the tree loaded from a page file, its string pool, the indexes that find elements by
// handle and by name, its message queue, and the per-frame update and draw.
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_colour.h"
#include "ui/runtime/ui_focus_list.h"
#include "ui/runtime/ui_message.h"
#include "ui/runtime/ui_page_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cFR_Menu;

// A record of the UI refresh table: while raised, every element whose data link selects it refreshes.
struct sUIRefreshRecord
{
    int32_t raise = 0;
};
extern sUIRefreshRecord g_UIRefreshTable[2];

// A page's update list: room for one pointer per element of the tree, from the UI's pointer pool when it has
// room, else plain memory.
class cUI_UpdateList
{
public:
    cUI_UpdateList() = default;
    cUI_UpdateList(const cUI_UpdateList&) = delete;
    cUI_UpdateList& operator=(const cUI_UpdateList&) = delete;
    ~cUI_UpdateList() { Release(); }

    // Drops the list and makes room for count elements.
    void Reserve(size_t count);
    // Drops the list and gives its room back.
    void Release();
    // Lists an element while there is room: the room is one per element and each is listed once.
    void Add(cUI_Base* element)
    {
        if (m_size < m_capacity) m_items[m_size++] = element;
    }
    cUI_Base** begin() const { return m_items; }
    cUI_Base** end() const { return m_items + m_size; }
    size_t size() const { return m_size; }
    bool IsFromPool() const { return m_fromPool; }

private:
    cUI_Base** m_items = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    bool m_fromPool = false;
};

class cUI_Scene
{
public:
    static constexpr int32_t kRunning = 3;
    static constexpr int32_t kDrawListCapacity = 1500;
    static constexpr int32_t kAcceptClaims = 100;

    // An accept slot claimed this frame by the element that gained the focus or was accepted.
    struct AcceptClaim
    {
        cUI_Base* element = nullptr;
        int32_t claimed = 0;
    };

    struct DrawEntry
    {
        cUI_Base* element;
        float depth;
        int32_t layer;
    };

    cUI_Scene();
    virtual ~cUI_Scene();
    cUI_Scene(const cUI_Scene&) = delete;
    cUI_Scene& operator=(const cUI_Scene&) = delete;

    // Deletes every element and empties the pool, indexes, lists and queue; the page runs again (state 3).
    virtual void Reset();
    int32_t Setup();
    // The page file of that name (extension "mnb") through the asset loader. 1 loaded, 0 not.
    int32_t Load(const char* fileName);
    // The same from a page file already in memory; the name is for the log.
    int32_t LoadFromMemory(const uint8_t* data, size_t size, const char* name);
    const char* GetString(int32_t id) const;
    int32_t GetStringCount() const { return static_cast<int32_t>(m_offsets.size()); }

    cUI_Base* FindObject(uint32_t handle) const;
    cUI_Base* FindObjectByName(const char* name) const;
    cUI_Event* FindObjectEvent(uint32_t handle, int32_t eventId) const;
    // The page's first top-level Menu, found once and kept until the tree changes; null when it has none.
    cUI_Base* GetDefaultMenu();
    // Steps the page's timelines from the clock's time to t in whole frames and a last part.
    void SetTime(float t);
    void DeliverMessage(cUI_Message& message, cUI_ElementList& list, bool run);
    void Update();
    void Draw();
    // The page is the flow's top page (without a flow: the current one).
    bool IsTopPage() const;

    // After elements moved, came or went: the indexes are made again and the per-frame lists start afresh.
    void TreeChanged();

    // Subtree operations over a list and every descendant.
    void BroadcastEvent(cUI_ElementList& list, int32_t eventId, bool markRefresh, bool markChanged, bool stop);
    // The same over one element's subtree (stop clear).
    void BroadcastEvent(cUI_Base& element, int32_t eventId, bool markRefresh, bool markChanged);
    void SetEventTimeById(float time, int32_t eventId, cUI_ElementList& list);
    void SetEventTimeById(float time, int32_t eventId, cUI_Base& element);
    // Every event of every element: its timeline's time; stopped (a locked event stays as it is).
    void SetEventTimesInTree(float time, cUI_ElementList& list);
    void StopEventsInTree(cUI_ElementList& list);
    // Every element's script function is told the page closes (reason 2).
    void NotifyUnloadInTree(cUI_ElementList& list);
    // The event of the message's id on each element the message's scope covers: time 0 or more sets its time;
    // -1 rewinds and stops it and cancels this page's pending messages of that id for that element.
    void SetMessageEventTime(float time, const cUI_Message& message, cUI_ElementList& list);

    const std::vector<cUI_Base*>& GetElementIndex() const { return m_elementIndex; }
    std::span<cUI_Base* const> GetUpdateList() const { return {m_updateList.begin(), m_updateList.size()}; }
    bool IsUpdateListFromPool() const { return m_updateList.IsFromPool(); }
    const std::vector<DrawEntry>& GetDrawList() const { return m_drawList; }
    bool IsHandleIndexBuilt() const { return m_handleIndexBuilt; }

    RecordRef dataHandle;
    cUI_ElementList elements; // the top level, in page order
    int32_t state = kRunning;
    int32_t updateListBuilt = 0;
    cUI_Base* scriptedElement = nullptr;
    cUI_Base* defaultMenu = nullptr;
    int32_t noDefaultMenu = 0; // raised once a search found no Menu, so the tree is not walked every message
    float valuesA[ui_page::kPageValues] = {};
    float valuesB[ui_page::kPageValues] = {};
    cUI_FocusList focusList;
    cUI_Colour clearColour{255, 0, 128, 192};
    cUI_MessageQueue messages;
    int32_t drawnOnce = 0;
    int32_t leaving = 0;
    cFR_Menu* flowNode = nullptr; // the menu node that owns the page, when the flow made it
    int32_t layoutChanged = 0;
    float scrollOffset[3] = {};
    AcceptClaim acceptClaims[kAcceptClaims];
    // Raised by the game's timer: every bound element refreshes until the page has drawn.
    int32_t refreshAll = 0;
    // Developer switches of the page; the developer menu turns the statistics overlay on and off.
    static constexpr int32_t kDebugStats = 1;
    int32_t debugWord = 0;
    std::unique_ptr<class cUIP_Tooltip> tooltip; // made by Setup
    // The sprite the view drags with the pointer (a line-up row), drawn over everything; not owned.
    cUI_Sprite* dragSprite = nullptr;

private:
    // The hub popup and the open context popup, drawn, kept or closed after the page's elements.
    void DrawPopups();
    cUI_Base* LoadObject(ui_page::cCursor& cursor, const char* name);
    bool LoadElements(const uint8_t* data, size_t size, const char* name);
    void BuildIndexes();
    void BuildUpdateList();
    void BuildDrawList();
    void RunElementsAt(float time, float step, bool first);
    void DeliverTo(cUI_Base& element, cUI_Message& message, bool run);

    std::vector<char> m_texts;
    std::vector<uint32_t> m_offsets;
    std::vector<std::pair<int32_t, cUI_Base*>> m_handleIndex; // key type << 24 | id, sorted
    bool m_handleIndexBuilt = false;
    bool m_loading = false;
    std::vector<cUI_Base*> m_elementIndex; // depth-first
    cUI_UpdateList m_updateList;
    std::vector<DrawEntry> m_drawList;
};

// The focus pulse's alpha and the value it moves towards.
extern float g_FocusPulse;
extern float g_FocusPulseTarget;
// One frame of a focus pulse: towards its target at the clock's pace, turning at 254 and at 50.905.
void StepFocusPulse(float& alpha, float& target);
