// The element base: what every element of a page has (handle, place in the page's tree, transform, corner
// colours, two flag words, name, script function, events, data link, value and sprite), reading the common
// page record, copying, and the tree operations.
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/nds_id.h"
#include "ui/runtime/ui_colour.h"
#include "ui/runtime/ui_function_registry.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/widgets/ui_event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cUI_ListBinding;
class cUI_Scene;
class cUI_Shader;
class cUIP_Title;
class cUidAllocator;

using cUI_ElementList = std::vector<std::unique_ptr<class cUI_Base>>;

class cUI_Base
{
public:
    // The element flags.
    enum : uint32_t
    {
        kPointer = 1u << 0,
        kShown = 1u << 1,
        kVisible = 1u << 2,
        kRelativePosition = 1u << 3,
        kRelativeRotation = 1u << 4,
        kRelativeScale = 1u << 5,
        kInheritColour = 1u << 6,
        kClipToAncestors = 1u << 7,
        kAlignShift = 8,
        kAlignMask = 15u << 8,
        kLayerShift = 12,
        kLayerMask = 31u << 12,
        kBit17 = 1u << 17,
        kBit18 = 1u << 18,
        kTypeBitsShift = 19,
        kTypeBitsMask = 15u << 19,
        kBit23 = 1u << 23,
        kFocusWhenEmpty = 1u << 24,
        kTransformDirty = 1u << 25,
        kColourDirty = 1u << 26,
        kChanged = 1u << 27,
        kRefresh = 1u << 28,
        kDataChanged = 1u << 29,
        kFirstDraw = 1u << 30,
        kFocusable = 1u << 31,
        // bits 0-5, 7, layer 5, 18, 19, 21-23, 25-28, 30
        kDefaultFlags = 0x3F | kClipToAncestors | 5u << kLayerShift | kBit18 | 1u << 19 | 1u << 21 | 1u << 22 |
                        kBit23 | kTransformDirty | kColourDirty | kChanged | kRefresh | kFirstDraw,
        kDrawnFlags = kTransformDirty | kColourDirty | kChanged | kFirstDraw,
    };
    // The second flag word.
    enum : uint32_t
    {
        kFocused = 1u << 0,
        kListed = 1u << 1,
        kColourFromData = 1u << 2,
        kRefreshWhenHidden = 1u << 3,
        kMarked = 1u << 4,
        kTypeBit = 1u << 5,
        kNoBudget = 1u << 6,
        kPassFocusRecord = 1u << 7,
        kDrawn = 1u << 8,
        kClipsChildren = 1u << 9,
    };
    static constexpr int16_t kDefaultFocusTabOrder = 999;

    cUI_Base();
    virtual ~cUI_Base();
    cUI_Base(const cUI_Base&) = delete;
    cUI_Base& operator=(const cUI_Base&) = delete;

    // Copies source into destination (a fresh id for the destination, the children cloned).
    virtual void CopyFrom(const cUI_Base& source, cUI_Base& destination) const;
    virtual std::unique_ptr<cUI_Base> Clone() const { return nullptr; }
    cUI_Base& Assign(const cUI_Base& other);
    virtual int32_t Reset();
    virtual int32_t Draw(int32_t /*pass*/) { return 1; }
    virtual void SetShown(int32_t shown);
    // Caches the world values and builds the world matrix when the transform (or, through the counters, a
    // parent's) changed. 1.
    virtual int32_t UpdateTransform(int32_t colourChain, int32_t transformChain,
                                    const Quarry_lib::qmMatrix44* parentWorld);
    virtual void SpareHookB() {}
    virtual int32_t GetDrawLayer() const { return GetLayer(); }
    virtual void SetDrawLayer(int32_t layer) { SetLayer(layer); }
    virtual int32_t IsOnScreen() const;
    // The data refresh: 1, or 0 when the frame's budget is spent (the refresh stays pending).
    virtual int32_t Update();
    virtual int32_t IsActivated() const { return 0; }
    virtual void EndUpdate() {}
    // Drops what the element caches of its drawing; the base caches nothing. 1.
    virtual int32_t Invalidate() { return 1; }
    virtual int32_t OnPageEntered() { return 1; }
    virtual int32_t OnPageReentered() { return 1; }

    // What an element type shows and takes from its field callback; the base shows nothing.
    virtual cUI_ListBinding* GetValueHolder() { return nullptr; }
    virtual int32_t* GetValuePtr() { return nullptr; }
    virtual const char* GetText() const { return nullptr; }
    virtual int32_t WantsValue() const { return 1; }
    virtual int32_t HasPicture() const { return 0; }
    virtual void SetText(const char* /*text*/) {}
    virtual void SetValue(int32_t /*value*/) {}
    virtual void SetValue2(int32_t /*value*/) {}
    virtual int32_t SetPicture(int32_t /*texturePage*/, const char* /*path*/, const float* /*uv*/) { return 1; }
    virtual void SetSelection(int32_t item) { selection = item; }
    virtual int32_t GetCurrentItem() const { return 0; }
    virtual void SetDataHandle(const RecordRef& record) { dataHandle = record; }
    // The context popup a record-showing element opened: closed (1), and the element's popup or null.
    virtual int32_t ClosePopup() { return 1; }
    virtual class cUIP_Tree* GetPopup() const { return nullptr; }
    // The record of the kind this element works on: along its links, else the page's flow node's.
    RecordRef GetRecordOfKind(uint16_t kind);

    // Focus, accept and navigation.
    virtual int32_t OnFocusGained();
    virtual int32_t OnFocusLost();
    // The pointer moved over the element (point in page units, null when no pointer asks; leftDown while the
    // left button is held): the base takes the page's focus.
    virtual int32_t RequestFocus(const float* point, int32_t leftDown);
    // Whether the directional search may move the focus here (the base always may).
    virtual int32_t CanTakeFocus() const { return 1; }
    // The world position as the focus search sees it: the centre, unless a type points somewhere inside.
    virtual void GetWorldPosition(float out[3]) const
    {
        for (int32_t i = 0; i < 3; ++i)
            out[i] = worldPosition[i];
    }
    // Claims the link's accept slot and answers 0, so the Accept goes on to the page as a message. The point
    // (x, y in page units) is where the pointer pressed, null when a key accepted.
    virtual int32_t OnAccept(int32_t press, const float* point);
    virtual int32_t OnMouseButton(int32_t press, float /*speed*/, const float* point) { return OnAccept(press, point); }
    // A left double click at the point: 1 for the view to post the release message.
    virtual int32_t OnDoubleClick(const float* /*point*/) { return 1; }
    int32_t OnZeroOrDelete(int32_t press, int32_t ignored, int32_t second);
    int32_t Activate();
    int32_t Navigate(int32_t output);
    int32_t GoBack();
    int32_t CloseOwnPage();
    // Input codes the element takes: 1 taken, 0 not (the base takes none).
    virtual int32_t OnLeft(int32_t /*press*/, float /*speed*/) { return 0; }
    virtual int32_t OnRight(int32_t /*press*/, float /*speed*/) { return 0; }
    virtual int32_t OnUp(int32_t /*press*/, float /*speed*/) { return 0; }
    virtual int32_t OnDown(int32_t /*press*/, float /*speed*/) { return 0; }
    virtual int32_t OnInputFive(int32_t /*press*/, float /*speed*/) { return 0; }
    virtual int32_t OnInputSix(int32_t /*press*/, float /*speed*/) { return 0; }
    virtual int32_t OnHome(int32_t /*press*/) { return 0; }
    virtual int32_t OnEnd(int32_t /*press*/) { return 0; }
    virtual int32_t OnPageUp(int32_t /*press*/) { return 0; }
    virtual int32_t OnPageDown(int32_t /*press*/) { return 0; }
    virtual int32_t OnBack(int32_t /*press*/) { return 0; }
    virtual int32_t OnKeyNine(int32_t /*press*/) { return 0; }
    virtual int32_t OnMinus(int32_t /*press*/) { return 0; }
    virtual int32_t OnPlus(int32_t /*press*/) { return 0; }
    virtual int32_t OnKeyZero(int32_t /*press*/, int32_t /*second*/) { return 0; }
    virtual int32_t OnDelete(int32_t /*press*/) { return 0; }

    // The common page record, after Reset; the page gives the strings. 1.
    int32_t LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record);

    // Tree.
    cUI_Base* GetParent() const { return parent; }
    // Moves this element under newParent (null: the page's top level); keepLocal keeps the local transform.
    void SetParent(cUI_Base* newParent, cUI_Scene* page, int32_t keepLocal);
    void SetParentHandle(uint32_t handle) { parentHandle = handle; }
    int32_t HasAncestor(uint32_t handle) const;
    int32_t IsInside(uint32_t handle) const;
    cUI_ElementList& GetChildList() { return children; }
    const cUI_ElementList& GetChildList() const { return children; }
    // The subtree's element of that handle, and the element whose children hold it.
    cUI_Base* FindChild(uint32_t handle, cUI_Base** owner = nullptr) const;
    cUI_Base* FindChildByName(const char* name) const;
    cUI_Base* FindChildByTabOrder(int16_t order) const;
    cUI_Base* FindDirectChild(uint32_t handle) const;
    // Appends the element (taken from wherever it is) as the last child; null for an invalid handle.
    cUI_Base* AddChild(std::unique_ptr<cUI_Base> element);
    cUI_Base* AddChild(cUI_Base* element, cUI_Scene* page);
    int32_t DeleteChild(uint32_t handle);
    std::unique_ptr<cUI_Base> DetachChild(uint32_t handle);
    void HideSubtree();
    void TickEvents(float time, float step, bool first, int32_t pageState);
    // The default focus among the children (the first of tab order 999, else the highest focusable).
    cUI_Base* FindDefaultFocus(cUI_Base* best = nullptr) const;
    // The same search along a list from its entry first onwards (that entry's later siblings included).
    static cUI_Base* FindDefaultFocusFrom(const cUI_ElementList& list, size_t first, cUI_Base* best = nullptr);
    cUI_Base* GetOwningMenu(int32_t requireTabOrder) const;
    // Handles after a group of elements was copied with fresh ids: each valid one takes the id the allocator's
    // table maps its id to.
    virtual void RemapIds(const cUidAllocator& ids);
    virtual void ReplaceHandle(uint32_t from, uint32_t to);
    // Adds the texts the element shows to the list (each once, none empty); the number added.
    virtual int32_t AddDisplayString(std::vector<std::string>* /*list*/) const { return 0; }
    // Sets refresh and changed as asked over the subtree; Menus evaluate their show-if on the way.
    void MarkTreeForRefresh(int32_t refresh, int32_t changed);

    // Per-frame behaviour the page drives: visibility, colour and transform changes down the tree.
    void UpdateTree(int32_t colourChain, int32_t transformChain);
    void SetVisible(int32_t visible) { flags = visible != 0 ? flags | kVisible : flags & ~kVisible; }
    int32_t IsColourChainDirty() const;

    // Transforms. Positions are centres in page units (y down); angles are degrees.
    void ComputeWorldScale(float out[3]) const;
    void ComputeWorldRotation(float out[3]) const;
    void ComputeWorldPosition(float out[3]) const;
    void GetAlignmentOffset(float out[3]) const;
    // The cached world rotation with a parent and relative rotation, else the local one.
    const float* GetRotation() const { return parent != nullptr && (flags & kRelativeRotation) ? worldRotation : rotation; }
    void SetPositionVec(const float position[3], int32_t pageOrigin);
    void MoveBy(const float offset[3]);
    void SetScale(const float to[3]);
    void SetRotationVec(const float to[3]);
    void SetRotation(float x, float y, float z);
    void RotateBy(const float by[3]);
    void RotateByXYZ(float x, float y, float z);
    virtual float GetWorldWidth() const { return width * worldScale[0]; }
    virtual float GetWorldHeight() const { return height * worldScale[1]; }
    float GetTop() const { return worldPosition[1] - GetWorldHeight() / 2; }
    float GetBottom() const { return worldPosition[1] + GetWorldHeight() / 2; }
    float GetLeft() const { return worldPosition[0] - GetWorldWidth() / 2; }
    float GetRight() const { return worldPosition[0] + GetWorldWidth() / 2; }
    // Edge segments as two points (x0, y0, x1, y1).
    void GetLeftEdge(float out[4]) const { Edge(out, GetLeft(), GetTop(), GetLeft(), GetBottom()); }
    void GetRightEdge(float out[4]) const { Edge(out, GetRight(), GetTop(), GetRight(), GetBottom()); }
    void GetTopEdge(float out[4]) const { Edge(out, GetLeft(), GetTop(), GetRight(), GetTop()); }
    void GetBottomEdge(float out[4]) const { Edge(out, GetLeft(), GetBottom(), GetRight(), GetBottom()); }

    // Colours.
    void SetColour(const cUI_Colour& colour);
    void GetEffectiveColour(int32_t corner, cUI_Colour& out) const;
    void GetEffectiveColours(cUI_Colour out[4]) const;
    int32_t HasVisibleColour() const;

    // Drawing support.
    int32_t HasMarkedAncestor() const;
    virtual int32_t InvalidateSprite();
    int32_t InvalidateOwnSprite();
    // The caption label of text-carrying types; null for the rest.
    virtual cUIP_Title* GetTitleLabel() const { return nullptr; }
    const cUI_Shader& PrepareSpriteShader(const Quarry_lib::qmMatrix44* matrix);
    const cUI_Shader& PrepareElementShader(const Quarry_lib::qmMatrix44* matrix);
    int32_t DrawDebugOutline(int32_t pass);
    // 1 scissor on, 0 off (no clipping up the tree, or no device), 2 clipped away wholly.
    int32_t ApplyScissor();
    // The scissor rectangle (left, top, width, height in page units) that ApplyScissor sets: 1; 0 when
    // nothing up the tree clips; 2 when the clip leaves nothing.
    virtual int32_t GetScissorRect(float out[4]) const;
    // The clip of a rectangle of that size centred on the element, cut by its clipping ancestors when it clips
    // to them; answers as GetScissorRect.
    int32_t ClipRect(float clipWidth, float clipHeight, float out[4]) const;

    // Script function and events.
    UIScriptFunction GetScriptFunction() const;
    void RunScriptFunction();
    void NotifyScriptFirst();
    void NotifyScriptClosing();
    // A message's delivery: the first call (reason 0) before the first message, then the message's id.
    void CallScript(int32_t reason);
    void RunEvent(int32_t eventId, bool start);
    void RunEventTree(int32_t eventId, bool start);

    int32_t GetType() const { return static_cast<int32_t>(handle & 0xFF); }
    // 1 for the types that draw a field's data (the widgets a page binds to the game's fields).
    int32_t IsDataWidgetType() const;
    // Flags bit 3 + index: 0 relative position, 1 relative rotation, 2 relative scale, 3 inherit colour, 4 clip to
    // ancestors; 0 for any other index.
    int32_t GetLayoutBit(int32_t index) const
    {
        return index >= 0 && index <= 4 && (flags & kRelativePosition << index) != 0 ? 1 : 0;
    }
    int32_t GetLayer() const { return static_cast<int32_t>((flags & kLayerMask) >> kLayerShift); }
    void SetLayer(int32_t layer);
    void SetWidth(float w);
    void SetHeight(float h);
    void SetTabOrder(int16_t order) { tabOrder = order; }
    int32_t IsVisible() const { return (flags & kVisible) != 0; }
    int32_t IsShown() const { return (flags & kShown) != 0; }
    int32_t IsFocusable() const { return (flags & kFocusable) != 0; }

    int16_t width = 0, height = 0;
    uint32_t flags = kDefaultFlags;
    uint32_t flags2 = 0;
    uint32_t handle = 0;
    uint32_t nameHash = 0;
    cUI_Scene* scene = nullptr;
    cUI_Base* parent = nullptr;
    uint32_t parentHandle = 0;
    cUI_ElementList children;
    std::unique_ptr<cUI_Event_Sys> events;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    Quarry_lib::qmMatrix44 matrix;
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    int16_t tabOrder = -1;
    int16_t group = -1;
    uint32_t renderState = 0;
    std::string scriptFunction;
    int32_t scriptCalls = 0;
    uint32_t resource = 0;
    std::string name;
    cUI_Colour colours[4];
    int32_t value = 0;
    int32_t selection = 0;
    cNDS_ID dataLink;
    RecordRef dataHandle;
    cUI_Sprite sprite;
    int32_t formatKind = 0;
    float worldScale[3] = {1.0f, 1.0f, 1.0f};
    float worldPosition[3] = {1.0f, 1.0f, 1.0f};
    float worldRotation[3] = {0.0f, 0.0f, 0.0f};

private:
    static void Edge(float out[4], float x0, float y0, float x1, float y1)
    {
        out[0] = x0;
        out[1] = y0;
        out[2] = x1;
        out[3] = y1;
    }
    int32_t FetchValue();
};

// The element that receives input codes, or null.
extern cUI_Base* g_FocusedElement;
// Builds the element shader set-up once when the UI root starts.
void InitElementShaders();

// The UI's one element-id allocator (the UI root's); null while there is none.
cUidAllocator* GetUIIdAllocator();

// Adds the text to the list unless it is empty or there already: 1 when added. The display-string slots of
// the element types share it.
int32_t AddUniqueString(const std::string& text, std::vector<std::string>& list);
