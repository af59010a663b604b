// The popup tree menu: the game's context menu of a record (a player, a staff member, a club, a fixture ...)
// and the hub favourites popup. A popup is made in code by OpenPopupMenu, filled by the builder of its kind,
// laid out once, and drawn from four prebuilt sprite layers (frame, highlight, markers, text) that are rebuilt
// only when it changes. An entry opens a flow page, runs a game action or opens a sub-menu beside its popup.
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/ui_base.h"

#include <cstdint>
#include <memory>
#include <vector>

struct cUIP_TreeCell
{
    enum : int32_t
    {
        kLabel = 0,
        kPage = 1,
        kAction = 2,
        kSubMenu = 3,
    };
    static constexpr int32_t kCaptionSize = 64;

    void Init() { *this = cUIP_TreeCell(); }
    // The caption in upper case, cut to 63 characters; a null text leaves it as it is.
    void SetText(const char* text);
    // The caption as given, cut to 63 characters.
    void SetTextAsIs(const char* text);

    int32_t kind = kLabel;
    int32_t subMenuKind = 0;
    char caption[kCaptionSize] = {};
    RecordRef record;
    int32_t textWidth = 0;
    int32_t iconWidth = 0;
    uint32_t targetNode = 0; // flow node id: kind in bits 24-31, number in bits 0-15
    int32_t action = 0;
    int32_t enabled = 1;
    int32_t showIcon = 0;
};

// A node id of the flow from its kind (1 menu, 4 question) and number.
constexpr uint32_t MakePopupNode(uint32_t number, uint32_t kind = 1)
{
    return kind << 24 | (number & 0xFFFF);
}

class cUIP_Tree : public cUI_Base
{
public:
    // Every popup carries this handle (type 90, id 1), so no search by handle ever finds one.
    static constexpr uint32_t kHandle = 346;
    static constexpr int32_t kKinds = 26;
    static constexpr int32_t kVisibleRows = 10;
    static constexpr int32_t kRowHeight = 19;
    static constexpr int32_t kLargeRowHeight = 38;
    static constexpr int32_t kTopHeight = 34;
    static constexpr int32_t kBottomHeight = 42;
    static constexpr int32_t kLeftBorder = 22;
    static constexpr int32_t kBorders = 48;
    static constexpr float kScreenWidth = 640.0f;
    static constexpr float kScreenHeight = 512.0f;
    // Style flags.
    enum : uint8_t
    {
        kOwnsEntries = 1,
        kCloseRequested = 2,
        kLargeStyle = 4,
    };
    enum eLayer : int32_t
    {
        kFrameLayer,
        kHighlightLayer,
        kMarkerLayer,
        kTextLayer,
        kLayers,
    };

    cUIP_Tree();
    ~cUIP_Tree() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    // The layers are built again on the next draw.
    int32_t InvalidateSprite() override
    {
        ReleaseLayers();
        flags |= kTransformDirty;
        return 1;
    }
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnLeft(int32_t press, float speed) override;
    int32_t OnRight(int32_t press, float speed) override;
    int32_t OnUp(int32_t press, float speed) override;
    int32_t OnDown(int32_t press, float speed) override;
    int32_t OnAccept(int32_t press, const float* point) override;
    int32_t OnMouseButton(int32_t press, float speed, const float* point) override;
    // The pointer over the popup selects the row under it (RequestFocusAt); without a point, as any element.
    int32_t RequestFocus(const float* point, int32_t leftDown) override;
    // The pointer over the popup (page units) selects the row under it: 1, or 0 above the rows, below the
    // last one or without a page.
    int32_t RequestFocusAt(float x, float y);

    // Measures captions and icons and sizes the popup; the list starts at its first entry.
    void Layout();
    // Moves a placed popup into the 640 x 512 screen; one pushed back from the right edge opened leftwards.
    void KeepOnScreen();
    // Places a sub-menu opened from this popup beside it, on the side the chain has been opening to.
    void PositionSubMenu(cUIP_Tree& sub) const;
    cUIP_Tree* FindDeepestOpen();
    // Up the owner chain while the owner is a popup.
    cUIP_Tree* FindRootPopup();
    void CloseSubMenus();
    // Shows the popup as the one the keys act on. The keys themselves reach it through the element that
    // owns it (a context popup's owner keeps the focus and hands them on) or, for the hub favourites popup,
    // as the focused element. 1.
    int32_t MarkFocused();

    // Top-left corner in page units.
    void PlaceAt(float x, float y);
    float GetX() const { return worldPosition[0]; }
    float GetY() const { return worldPosition[1]; }
    int32_t GetPopupWidth() const { return widestIcon + widestText + kBorders; }
    int32_t GetPopupHeight() const { return visibleRows * kRowHeight + kTopHeight + kBottomHeight; }
    int32_t GetRowHeight() const { return IsLarge() ? kLargeRowHeight : kRowHeight; }
    bool IsLarge() const { return (style & kLargeStyle) != 0; }
    bool IsCloseRequested() const { return (style & kCloseRequested) != 0; }
    int32_t GetEntryCount() const { return entryCount; }
    cUIP_TreeCell* GetEntry(int32_t index);
    const cUIP_TreeCell* GetEntry(int32_t index) const;
    // The entry under the highlight, or null.
    cUIP_TreeCell* GetSelectedEntry() { return GetEntry(firstVisible + selectedRow); }
    cUIP_Tree* GetSubMenu() const { return subMenu.get(); }
    // Adopts the array (the popup does not own it) or makes count zeroed entries; nothing for count <= 0.
    void AllocCells(cUIP_TreeCell* given, int32_t count);
    // The skin page and UV rectangle (texels) of the entry's icon: 0 without one.
    int32_t GetEntryIcon(const cUIP_TreeCell& entry, int32_t index, float uv[4]) const;
    void ReleaseLayers();
    // Black on the highlighted row, gold for the user's club, else white; faint when disabled.
    static cUI_Colour CaptionColour(const cUIP_TreeCell& entry, bool highlighted, const RecordRef& userClub);

    uint8_t style = 0;
    cUI_Sprite layers[kLayers];
    int32_t entryCount = 0;
    cUI_Base* owner = nullptr; // the element that opened it; for a sub-menu its parent popup
    int32_t popupKind = 0;
    int32_t widestText = -1;
    int32_t widestIcon = -1;
    int32_t selectedRow = 0;
    int32_t visibleRows = kVisibleRows;
    int32_t listLength = 0;
    int32_t firstVisible = 0;
    int32_t openedLeftwards = 0;

private:
    int32_t OpenSelectedSubMenu();
    int32_t AcceptPage(const cUIP_TreeCell& entry);
    // Opens the flow node over the popup's page, with the popup's record; the popup closes.
    int32_t OpenFlowNode(uint32_t node);
    void MarkForRedraw() { flags |= kChanged; }
    int32_t StripAlpha() const;
    int32_t BuildLayers();
    void PlaceLayers();
    void DrawStrip(float& y, int32_t height, float v0, float v1, int32_t alpha) const;
    void DrawTopStrip(float& y, int32_t alpha) const;
    void DrawRowStrips(float& y, int32_t alpha) const;
    void DrawBottomStrip(float& y, int32_t alpha) const;
    void DrawHighlight(float y0) const;
    void DrawEntries(float y0, bool textPass);
    int32_t ShownRows() const;

    void ReleaseEntries();

    cUIP_TreeCell* m_entries = nullptr;
    std::vector<cUIP_TreeCell> m_ownEntries; // when the entry pool was not made or is full
    bool m_entriesFromPool = false;
    std::unique_ptr<cUIP_Tree> subMenu;
};

// A builder fills a new popup of its kind: non-zero keeps the popup (even without entries), 0 drops it.
using PopupBuilder = int32_t (*)(cUIP_Tree& popup, cUI_Base* owner, const cUIP_TreeCell* entry);
extern PopupBuilder g_PopupBuilders[cUIP_Tree::kKinds];
// The hub favourites popup while it is open, and the focus it took over.
extern cUIP_Tree* g_HubPopup;
extern cUI_Base* g_HubSavedFocus;
// The context popup OpenContextPopup made, while it is open.
extern cUIP_Tree* g_OpenContextPopup;

// A built and laid out popup of the kind (1..25), owned by the caller, or null.
cUIP_Tree* OpenPopupMenu(int32_t kind, cUI_Base* owner, const cUIP_TreeCell* entry);
// The context popup of a record by its kind, kept in g_OpenContextPopup (cleared when there is none).
cUIP_Tree* OpenContextPopup(const RecordRef& record, cUI_Base* owner);
// The popup kind a record's context popup has: 0 for none.
int32_t ContextPopupKind(const RecordRef& record);
// Deletes the open context popup itself (answering 0); any other popup answers 1 for the caller to delete.
int32_t ClosePopupIfOpen(cUIP_Tree* popup);
void AllocPopupCells(cUIP_Tree& popup, cUIP_TreeCell* given, int32_t count);
// The record a record-showing element opens its popup for: its own data handle, else its linked element's,
// else its page's.
RecordRef ContextRecordOf(cUI_Base& element);
// Closes the hub favourites popup, giving the focus back to the element it took it from when asked (an entry
// that opened a page leaves the focus to that page).
void CloseHubPopup(bool restoreFocus = true);

// The context popup an element opened: it belongs to the element until a key, the hub popup or a reset closes
// it, and is deleted once, by ClosePopupIfOpen when it is still the open context popup, else here.
class cUIP_PopupHolder
{
public:
    cUIP_PopupHolder() = default;
    ~cUIP_PopupHolder() { Close(); }
    cUIP_PopupHolder(const cUIP_PopupHolder&) = delete;
    cUIP_PopupHolder& operator=(const cUIP_PopupHolder&) = delete;

    cUIP_Tree* Get() const { return m_popup; }
    explicit operator bool() const { return m_popup != nullptr; }
    void Close();
    // Opens the record's context popup (closing any the element had): the popup, laid out, or null when the
    // record has none. Show places it.
    cUIP_Tree* Open(const RecordRef& record, cUI_Base& owner);
    // Places the open popup's top-left corner at the point (z -0.5), keeps it on screen and gives it the focus.
    void Show(float x, float y);
    // A direction press handed to the open popup: its answer; Left closes it when it refuses.
    int32_t PassDirection(int32_t code, int32_t press, float speed);
    // Accept handed to the open popup, which closes afterwards: its answer.
    int32_t PassAccept(int32_t press, const float* point);
    // A mouse press handed to the open popup, which closes afterwards: its answer.
    int32_t PassPress(int32_t press, float speed, const float* point);
    // Code 16 on a record-showing element: 0 when the user has no club or the element opens none (its type
    // bit); else 1 after closing the open popup or opening the record's (for the caller to Show).
    int32_t Toggle(cUI_Base& owner) { return Toggle(owner, ContextRecordOf(owner)); }
    // As above for an element that shows several records (a list's row): the given one's popup opens.
    int32_t Toggle(cUI_Base& owner, const RecordRef& record);
    // Whether the owner's popups may toggle at all: the human manager has a club and the owner allows it.
    static bool MayToggle(const cUI_Base& owner);
    // The direction keys of an element holding a popup: a release is taken; a press goes to the popup, and
    // without one is refused so that the focus moves.
    int32_t OwnerDirection(int32_t code, int32_t press, float speed);
    // Back closes the open popup on its release (1); without one it is refused.
    int32_t OwnerBack(int32_t press);

private:
    cUIP_Tree* m_popup = nullptr;
};

// A record-showing element (Text, Texture) that opens its record's context popup with code 16 and hands its
// direction keys to it while it is open.
class cUI_PopupOwner : public cUI_Base
{
public:
    int32_t OnLeft(int32_t press, float speed) override { return popup.OwnerDirection(1, press, speed); }
    int32_t OnRight(int32_t press, float speed) override { return popup.OwnerDirection(2, press, speed); }
    int32_t OnUp(int32_t press, float speed) override { return popup.OwnerDirection(3, press, speed); }
    int32_t OnDown(int32_t press, float speed) override { return popup.OwnerDirection(4, press, speed); }
    int32_t OnBack(int32_t press) override { return popup.OwnerBack(press); }
    // Release: closes the open popup, else opens the record's beside the element's sprite; refused while the
    // user has no club.
    int32_t OnKeyZero(int32_t press, int32_t second) override;
    int32_t ClosePopup() override
    {
        popup.Close();
        return 1;
    }
    cUIP_Tree* GetPopup() const override { return popup.Get(); }

protected:
    cUIP_PopupHolder popup;
};
