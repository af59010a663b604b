// The nodes of the screen-flow graph: menu nodes show a page, question nodes ask a numbered hook which way to
// go, the start node names the first page and exception nodes name the page a raised program flag shows.
// The flow system keeps the loaded nodes as templates and runs clones of them.
#pragma once

#include "engine/render/qr_texture_resource.h"
#include "game/world/record_ref.h"
#include "ui/runtime/ui_sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cR2Iterator;
class cUI_Base;
class cUI_Scene;

// Kind in the top byte, number in the low 16 bits; bits 16-23 are always clear.
inline uint32_t MakeFlowNodeId(uint32_t kind, uint32_t number)
{
    return (kind & 0xFFu) << 24 | (number & 0xFFFFu);
}
inline uint32_t FlowNodeKind(uint32_t id)
{
    return id >> 24;
}

// The messages a page receives when the flow opens it and when the flow returns to it.
enum : int32_t
{
    kUIMessagePageEntered = 101,
    kUIMessagePageReentered = 538,
};

// What a node's run answers the runner.
enum : int32_t
{
    kFlowActive = 1,
    kFlowFinished = 2,
    kFlowAskAgain = 3, // a question without a hook or a route: asked again next frame
    kFlowInactive = 6,
    kFlowRemove = 7,
    kFlowBusy = 31299, // a hook's "ask again"
};

// One output of a node: the route with index 0 is the OK route.
struct cFR_Connection
{
    static constexpr int32_t kNoResult = -99999;

    void Reset() { *this = cFR_Connection(); }
    // From an "out_%d" group: 0 (and the connection unchanged) without its "plug" group.
    int32_t Load(cR2Iterator& group);
    uint32_t GetNodeId() const { return target; }

    int32_t index = 0;
    uint32_t target = 0;
    int32_t result = kNoResult; // the hook answer that selects this output
};

class cFR_Node
{
public:
    enum Kind : uint32_t
    {
        kMenu = 1,
        kQuestion = 4,
        kStart = 5,
        kException = 6,
    };
    enum Flag : uint32_t
    {
        kFade = 1u << 0,
        kReturn = 1u << 1, // a finished node stays in the active list
        kActive = 1u << 2,
        kFinished = 1u << 3,
        kNeedsLoad = 1u << 4,
        kDialog = 1u << 5, // the page opens over the page below it
        kCanPurge = 1u << 6,
        kCarriedBits = 0x03FFFF80u, // bits 7-14 and 15-25, handed from a question to its target
        kDisNonSys = 1u << 26,      // while its exception page shows, the runner runs no nodes
        kExceptionPage = 1u << 27,
        kShowOnlyMe = 1u << 28, // while active only it and the top page draw
        kAllowBlur = 1u << 29,  // a dialog over this page blurs it
        kAllowReentry = 1u << 30,
        kKept = 1u << 31, // kept by reset
    };

    cFR_Node() { Reset(); }
    virtual ~cFR_Node() = default;
    cFR_Node(const cFR_Node&) = delete;
    cFR_Node& operator=(const cFR_Node&) = delete;

    // Copies everything a clone carries from the source, the outputs deep; not the data handle.
    virtual void CopyFrom(const cFR_Node& source);
    // A running copy of this template; null for a kind that has none.
    virtual std::unique_ptr<cFR_Node> Clone() const { return nullptr; }
    virtual void Reset();
    virtual int32_t Load(cR2Iterator& group);
    virtual int32_t Run() { return GetStatus(); }
    virtual int32_t Draw() { return 1; }
    virtual bool IsMenu() const { return false; }

    uint32_t GetId() const { return m_id; }
    void SetId(uint32_t id) { m_id = id; }
    uint32_t GetKind() const { return FlowNodeKind(m_id); }
    bool IsQuestion() const { return GetKind() == kQuestion; }
    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    void Set(uint32_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
    bool IsActive() const { return Has(kActive); }
    void SetActive(bool on) { Set(kActive, on); }
    bool IsFinished() const { return Has(kFinished); }
    void SetFinished(bool on) { Set(kFinished, on); }
    bool IsDialog() const { return Has(kDialog); }
    // 2 finished, else 1 active, else 6.
    int32_t GetStatus() const;

    void AllocOutputs(int32_t count);
    const cFR_Connection* FindOutputByIndex(int32_t index) const;
    const cFR_Connection* FindOutputByResult(int32_t value) const;

    uint32_t flags = 0;
    std::vector<cFR_Connection> outputs;
    RecordRef dataHandle;                // the record the node hands to its page and to the nodes it starts
    cUI_Base* originElement = nullptr;   // the element whose activation started the node
    int32_t carriedValue = -1;           // handed from a question node to its target with the carried bits

protected:
    // The "object" group's keys and the "outputs" group: 0 when that group is missing.
    int32_t LoadBase(cR2Iterator& group);
    int32_t LoadOutputs(cR2Iterator& group);

    uint32_t m_id = 0;
};

class cFR_Menu : public cFR_Node
{
public:
    enum MenuBit : uint32_t
    {
        kHidden = 1u << 0,
        kBookmark = 1u << 1,
        kRestartClock = 1u << 2, // the UI clock starts the page's time afresh on the next run
        kTitleIdShift = 3,
        kTitleIdMask = 0xFFFFu << kTitleIdShift,
    };

    cFR_Menu();
    ~cFR_Menu() override;

    void CopyFrom(const cFR_Node& source) override;
    std::unique_ptr<cFR_Node> Clone() const override;
    void Reset() override;
    int32_t Load(cR2Iterator& group) override;
    int32_t Run() override;
    int32_t Draw() override;
    bool IsMenu() const override { return true; }

    bool IsHidden() const { return (menuBits & kHidden) != 0; }
    void SetHidden(bool on) { menuBits = on ? menuBits | kHidden : menuBits & ~kHidden; }
    bool NeedsClockRestart() const { return (menuBits & kRestartClock) != 0; }
    uint32_t GetTitleId() const { return (menuBits & kTitleIdMask) >> kTitleIdShift; }
    // The page title from the interface texts by title id; the empty text for an id with none.
    const char* GetTitle() const;
    // A new empty page owned by this node (state 3), to be loaded on the next run.
    int32_t LoadScene();
    // Makes the page current for the call; with open, starts its timelines afresh and sends it message 101.
    void ActivateScene(int32_t open);
    // Releases the page, the capture and the blur; the node reads as a reset menu.
    void Unload();
    cUI_Scene* GetPage() const { return m_page.get(); }
    // The page as loaded by the caller (an exception page loads its own).
    void AdoptPage(std::unique_ptr<cUI_Scene> page);

    std::string title;
    std::string fileName; // the page file ("menu_filename")
    uint32_t menuBits = 0;
    float blurAmount = 0.0f;
    float blurTarget = 0.0f;

private:
    void ResetMenu();
    void DrawBlur();

    std::unique_ptr<cUI_Scene> m_page;
    Quarry_lib::qrTextureRef m_capture;
    cUI_Sprite m_blurSprite;
};

class cFR_If : public cFR_Node
{
public:
    void CopyFrom(const cFR_Node& source) override;
    std::unique_ptr<cFR_Node> Clone() const override;
    void Reset() override;
    int32_t Load(cR2Iterator& group) override;
    // Asks the hook and activates the node its answer leads to; 7 once done (the runner removes it).
    int32_t Run() override;
    // Where the question would lead, following further questions, without activating anything: 7 with the
    // target in out; on "ask again" out is the question that has to be asked again.
    int32_t Resolve(cFR_Node*& out);

    int32_t hookIndex = 0; // "q_index"

private:
    int32_t Ask(cFR_Node*& out, bool activate);
};

class cFR_Start : public cFR_Node
{
public:
    std::unique_ptr<cFR_Node> Clone() const override;
    int32_t Load(cR2Iterator& group) override;
};

class cFR_Exception : public cFR_Node
{
public:
    void CopyFrom(const cFR_Node& source) override;
    std::unique_ptr<cFR_Node> Clone() const override;
    void Reset() override;
    int32_t Load(cR2Iterator& group) override;

    std::string title; // the name of the program flag it serves
};

// The record a flow node carries (its data handle); the data link reads it as a fallback.
inline RecordRef GetTargetRef(const cFR_Node& node)
{
    return node.dataHandle;
}

// A node of that kind, or null for a kind the flow does not know.
std::unique_ptr<cFR_Node> MakeFlowNode(int32_t kind);
