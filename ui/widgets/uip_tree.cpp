/*
 * Opens, lays out, steers and draws nested popup menus. OpenPopupMenu runs the builder registered
 * for a kind, which fills the cells, then measures them and hands the caller a popup it must
 * delete. A popup owns its sub-menu while the owner pointer leads back up: directions and accepts
 * travel down to the deepest open popup, and close requests are marked on the root. Drawing bakes
 * the state into four layer meshes, so a change of selection, scroll or focus has to mark the
 * popup for redraw. The holder at the end ties a context popup to an ordinary element and closes
 * it for that element.
 */
#include "ui/widgets/uip_tree.h"

#include "engine/core/core_string.h"
#include "game/world/game_core.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/widgets/uip_popup_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>

// Indexed by popup kind. OpenPopupMenu refuses kinds below 1, so it does not read slot 0, and a
// null slot makes its kind fail to open.
PopupBuilder g_PopupBuilders[cUIP_Tree::kKinds] = {};
cUIP_Tree* g_HubPopup = nullptr;
cUI_Base* g_HubSavedFocus = nullptr;
// ClosePopupIfOpen deletes the popup recorded here, while a popup that is not recorded stays the
// caller's to delete.
cUIP_Tree* g_OpenContextPopup = nullptr;

namespace
{
// Skin pages of the resource manager.
constexpr int32_t kSkinPage = 1;
constexpr int32_t kFlagPage = 3;
constexpr int32_t kHeaderPage = 4;
constexpr int32_t kHubIconPage = 6;
constexpr float kTexels = 256.0f;

struct TexelRect
{
    float left, top, right, bottom;
};
// The hub favourites' icons on page 6, by entry.
constexpr TexelRect kHubIcons[] = {
    {37, 3, 69, 41},   {72, 3, 104, 41},  {107, 3, 139, 41}, {142, 3, 174, 41},   {177, 3, 209, 41},  {212, 3, 244, 41},
    {2, 44, 34, 82},   {37, 44, 69, 82},  {2, 3, 34, 41},    {223, 177, 254, 207}, {223, 210, 254, 240},
};
constexpr TexelRect kSubMenuMarker = {116, 138, 124, 152};
constexpr TexelRect kUpMarker = {161, 4, 172, 12};
constexpr TexelRect kDownMarker = {161, 11, 172, 4}; // the up marker upside down
constexpr TexelRect kHeaderPicture = {0, 190, 190, 255};
constexpr TexelRect kBackdrop = {200, 190, 207, 197};
// Columns of the three strip pieces on page 1, and the rows of the top, row and bottom strips.
constexpr float kStripColumns[3][2] = {{182, 204}, {210, 210}, {214, 240}};
constexpr float kTopRows[2] = {150, 185};
constexpr float kRowRows[2] = {187, 206};
constexpr float kBottomRows[2] = {208, 250};
// The width of the right strip piece, 240 - 214 texels, so that piece is not stretched sideways.
constexpr int32_t kRightBorder = 26;

Quarry_lib::qrTextureRef SkinPage(int32_t page)
{
    if (g_UIRoot == nullptr) return {};
    cUI_NG_Res* record = g_UIRoot->resources.GetTexturePage(page);
    return record != nullptr ? record->GetTexture() : Quarry_lib::qrTextureRef();
}

// The captions' font: the default font, the large one in the large style.
cFont_Font* PopupFont(bool large)
{
    return g_UIRoot != nullptr ? g_UIRoot->fonts.GetFont(large ? 2 : 1) : nullptr;
}

cUI_QuadBatch& Batch()
{
    static cUI_QuadBatch own; // without a UI root
    return g_UIRoot != nullptr ? g_UIRoot->quadBatch : own;
}

// Turns texels of a 256 wide page into 0 to 1 coordinates: left 116 becomes 0.453. A rectangle
// with its top and bottom swapped, such as kDownMarker, comes out flipped.
void SetUV(cUI_Quad& quad, const TexelRect& r)
{
    quad.u0 = r.left / kTexels;
    quad.v0 = r.top / kTexels;
    quad.u1 = r.right / kTexels;
    quad.v1 = r.bottom / kTexels;
}

// A quad whose (x, y) is its top-left corner, in one colour.
cUI_Quad ColouredQuad(float x, float y, float w, float h, const cUI_Colour& colour)
{
    cUI_Quad quad = AnchoredQuad(x, y, w, h, 0.0f, 0.0f, 1.0f, 1.0f, Quarry_lib::qrTextureRef());
    for (cUI_Colour& corner : quad.colours)
        corner = colour;
    return quad;
}

// The clamp matters for callers that compute the alpha: -1 becomes 0 instead of wrapping round to
// 255.
cUI_Colour WithAlpha(const cUI_Colour& colour, int32_t alpha)
{
    cUI_Colour c = colour;
    c.a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    return c;
}

float Truncated(float v)
{
    return std::trunc(v);
}
} // namespace

// --- Entries

void cUIP_TreeCell::SetText(const char* text)
{
    // Null keeps the present caption, whereas an empty string clears it.
    if (text == nullptr) return;
    char work[128];
    std::snprintf(work, sizeof work, "%s", text);
    MakeTextUpper(work, true);
    // Without the language's character map the mapped casing leaves nothing: plain casing keeps the text.
    if (work[0] == 0 && text[0] != 0)
    {
        std::snprintf(work, sizeof work, "%s", text);
        MakeTextUpper(work, false);
    }
    SetTextAsIs(work);
}

void cUIP_TreeCell::SetTextAsIs(const char* text)
{
    if (text == nullptr) return;
    const size_t length = std::min(std::strlen(text), sizeof caption - 1);
    std::memcpy(caption, text, length);
    caption[length] = 0;
}

// --- Life cycle

cUIP_Tree::cUIP_Tree()
{
    handle = kHandle;
    cUIP_Tree::Reset();
}

cUIP_Tree::~cUIP_Tree()
{
    // Globals that still point here are cleared, so later input and close calls do not reach a
    // deleted popup.
    if (g_FocusedElement == this) g_FocusedElement = nullptr;
    if (g_HubPopup == this) g_HubPopup = nullptr;
    if (g_OpenContextPopup == this) g_OpenContextPopup = nullptr;
    cUIP_Tree::Reset();
}

std::unique_ptr<cUI_Base> cUIP_Tree::Clone() const
{
    auto copy = std::make_unique<cUIP_Tree>();
    CopyFrom(*this, *copy);
    copy->handle = kHandle;
    return copy;
}

int32_t cUIP_Tree::Reset()
{
    cUI_Base::Reset();
    handle = kHandle;
    // -1 means not measured; an entry without text or icon still raises both to at least 0 in
    // Layout.
    widestText = widestIcon = -1;
    entryCount = 0;
    owner = nullptr;
    popupKind = 0;
    selectedRow = 0;
    // An upper limit; AllocCells lowers it when there are fewer entries.
    visibleRows = kVisibleRows;
    listLength = firstVisible = 0;
    flags |= kFocusable;
    style &= ~kCloseRequested;
    openedLeftwards = 0;
    ReleaseEntries();
    subMenu.reset();
    ReleaseLayers();
    return 1;
}

void cUIP_Tree::ReleaseLayers()
{
    for (cUI_Sprite& layer : layers)
        layer.Reset();
    MarkForRedraw();
}

void cUIP_Tree::ReleaseEntries()
{
    // Pool memory is freed by hand, cells given by the caller are just forgotten, and the vector
    // clears its own. entryCount is left alone, so callers must set it too, since GetEntry checks
    // an index against nothing else.
    if (m_entriesFromPool) FreeToUIPool(m_entries);
    m_entriesFromPool = false;
    m_ownEntries.clear();
    m_entries = nullptr;
    style &= ~kOwnsEntries;
}

void cUIP_Tree::AllocCells(cUIP_TreeCell* given, int32_t count)
{
    static_assert(std::is_trivially_destructible_v<cUIP_TreeCell>, "pool entries are given back unrun");
    // A count of 0 or less changes nothing, so the cells already there stay in place.
    if (count <= 0) return;
    ReleaseEntries();
    // Given cells are used in place, not copied, and must outlive their use by the popup;
    // kOwnsEntries stays clear for them.
    if (given != nullptr)
        m_entries = given;
    else
    {
        const size_t n = static_cast<size_t>(count);
        m_entries = static_cast<cUIP_TreeCell*>(AllocFromUIPool(kTreeCellPool, n * sizeof(cUIP_TreeCell), 16, "UPTC"));
        // The pool hands back raw memory, so each cell is constructed in place; if it returns
        // null, the vector takes over.
        m_entriesFromPool = m_entries != nullptr;
        if (m_entriesFromPool)
            for (size_t i = 0; i < n; ++i)
                new (&m_entries[i]) cUIP_TreeCell();
        else
        {
            m_ownEntries.assign(n, cUIP_TreeCell());
            m_entries = m_ownEntries.data();
        }
        style |= kOwnsEntries;
    }
    entryCount = count;
    // This can only lower the limit: a popup refilled with more cells keeps the smaller window
    // until Reset.
    visibleRows = std::min(visibleRows, count);
    // Given cells are enabled as well, so a builder that wants an entry disabled must clear the
    // flag after this call.
    for (int32_t i = 0; i < count; ++i)
        m_entries[i].enabled = 1;
}

void AllocPopupCells(cUIP_Tree& popup, cUIP_TreeCell* given, int32_t count)
{
    popup.AllocCells(given, count);
}

cUIP_TreeCell* cUIP_Tree::GetEntry(int32_t index)
{
    return index >= 0 && index < entryCount ? &m_entries[index] : nullptr;
}

const cUIP_TreeCell* cUIP_Tree::GetEntry(int32_t index) const
{
    return index >= 0 && index < entryCount ? &m_entries[index] : nullptr;
}

// Local and world position get the same values, so a popup is placed in screen coordinates
// whatever its owner's position is.
void cUIP_Tree::PlaceAt(float x, float y)
{
    position[0] = worldPosition[0] = x;
    position[1] = worldPosition[1] = y;
    flags |= kTransformDirty;
}

// --- Layout and placement

int32_t cUIP_Tree::GetEntryIcon(const cUIP_TreeCell& entry, int32_t index, float uv[4]) const
{
    // Returns the texture page, with 0 meaning no icon; uv is written only when a page is
    // returned, so callers must test the page first.
    if (entry.showIcon == 0) return 0;
    TexelRect r{};
    int32_t page = 0;
    if (IsLarge() && index >= 0)
    {
        if (index >= static_cast<int32_t>(std::size(kHubIcons))) return 0;
        r = kHubIcons[index];
        page = kHubIconPage;
    }
    else if (entry.record.kind == kKindCountry)
    {
        // Flags lie ten to a row in cells of 25 x 15 texels. Index 13 gives n = 12, so x = 50 and
        // y = 15; index 0 shares the first cell with index 1.
        const int32_t n = std::max(entry.record.index - 1, 0);
        const float x = static_cast<float>(n % 10 * 25), y = static_cast<float>(n / 10 * 15);
        r = {x, y, x + 25.0f, y + 15.0f};
        page = kFlagPage;
    }
    else
        return 0;
    uv[0] = r.left / kTexels;
    uv[1] = r.top / kTexels;
    uv[2] = r.right / kTexels;
    uv[3] = r.bottom / kTexels;
    return page;
}

void cUIP_Tree::Layout()
{
    const cFont_Font* font = PopupFont(IsLarge());
    widestText = widestIcon = -1;
    for (int32_t i = 0; i < entryCount; ++i)
    {
        cUIP_TreeCell& entry = m_entries[i];
        // Adding 1 before the cast leaves room for the fraction: 40.3 becomes 41, and 40.0 also
        // becomes 41.
        entry.textWidth = font != nullptr ? static_cast<int32_t>(font->GetTextWidth(entry.caption) + 1.0f) : 0;
        widestText = std::max(widestText, entry.textWidth);
        float uv[4];
        const int32_t page = GetEntryIcon(entry, IsLarge() ? i : -1, uv);
        entry.iconWidth = page != 0 ? static_cast<int32_t>(std::fabs(uv[2] - uv[0]) * kTexels) : 0;
        widestIcon = std::max(widestIcon, entry.iconWidth);
    }
    listLength = entryCount;
    firstVisible = 0;
    SetWidth(static_cast<float>(GetPopupWidth()));
    SetHeight(static_cast<float>(GetPopupHeight()));
    MarkForRedraw();
}

void cUIP_Tree::KeepOnScreen()
{
    float x = Truncated(GetX()), y = Truncated(GetY());
    const auto w = static_cast<float>(GetPopupWidth()), h = static_cast<float>(GetPopupHeight());
    if (x < 0.0f)
    {
        x = 0.0f;
        openedLeftwards = 0;
    }
    // For example, x = 600 and a width of 100 on a 640 wide screen would move x to 540. The right
    // edge is corrected last and so wins: a popup wider than the screen ends with a negative x.
    // The same holds for the bottom edge.
    if (x + w > kScreenWidth)
    {
        x -= x + w - kScreenWidth;
        openedLeftwards = 1;
    }
    if (y < 0.0f) y = 0.0f;
    if (y + h > kScreenHeight) y -= y + h - kScreenHeight;
    PlaceAt(x, y);
}

void cUIP_Tree::PositionSubMenu(cUIP_Tree& sub) const
{
    const auto* parentOwner = owner != nullptr && owner->GetType() == ui_page::kTypeTree
                                  ? static_cast<const cUIP_Tree*>(owner)
                                  : nullptr;
    // The side tried first follows the popup above this one: if that one opened leftwards, the new
    // sub-menu starts on the left, otherwise on the right.
    bool right = !(parentOwner != nullptr && parentOwner->openedLeftwards != 0);
    bool placed = false;
    const float rowY = IsLarge() ? static_cast<float>(selectedRow * kLargeRowHeight + 67)
                                 : static_cast<float>(selectedRow * kRowHeight);
    const float y = GetY() + rowY;
    for (int32_t attempt = 0; attempt < 2; ++attempt, right = !right)
    {
        if (right)
        {
            sub.PlaceAt(GetX() + static_cast<float>(GetPopupWidth()), y);
            // The continue still runs the loop's step, which flips the side, so the second attempt
            // tries the other one.
            if (sub.GetX() + static_cast<float>(sub.GetPopupWidth()) > kScreenWidth) continue;
            sub.openedLeftwards = 0;
            placed = true;
            break;
        }
        sub.PlaceAt(GetX() - static_cast<float>(GetPopupWidth()), GetY() + static_cast<float>(selectedRow * kRowHeight));
        if (sub.GetX() < 0.0f) continue;
        sub.openedLeftwards = 1;
        placed = true;
        break;
    }
    if (!placed)
    {
        // Too wide for either side (a wide hub popup's sub-menu): it falls back right of 0, over its parent.
        sub.PlaceAt(0.0f, sub.GetY());
        sub.openedLeftwards = 0;
    }
    // The bottom edge is corrected last, so the sub-menu of a low row slides up instead of running
    // off the screen.
    float subY = Truncated(sub.GetY());
    const auto h = static_cast<float>(sub.GetPopupHeight());
    if (subY < 0.0f) subY = 0.0f;
    if (subY + h > kScreenHeight) subY -= subY + h - kScreenHeight;
    sub.PlaceAt(sub.GetX(), subY);
}

cUIP_Tree* cUIP_Tree::FindDeepestOpen()
{
    cUIP_Tree* deepest = this;
    while (deepest->subMenu)
        deepest = deepest->subMenu.get();
    return deepest;
}

cUIP_Tree* cUIP_Tree::FindRootPopup()
{
    cUIP_Tree* root = this;
    // The walk ends at an owner that is not a popup, such as the element that opened it; the type
    // test is what makes the cast valid.
    while (root->owner != nullptr && root->owner->GetType() == ui_page::kTypeTree)
        root = static_cast<cUIP_Tree*>(root->owner);
    return root;
}

void cUIP_Tree::CloseSubMenus()
{
    // The chain's reset deletes it from the deepest up.
    subMenu.reset();
    MarkForRedraw();
}

int32_t cUIP_Tree::MarkFocused()
{
    // The frame's opacity depends on this bit, so a redraw is asked for only when the bit changes.
    // The global focus is not touched here.
    if ((flags2 & kFocused) == 0) MarkForRedraw();
    flags2 |= kFocused;
    return 1;
}

// --- Input

int32_t cUIP_Tree::OnFocusGained()
{
    const int32_t gained = cUI_Base::OnFocusGained();
    MarkForRedraw();
    return gained;
}

int32_t cUIP_Tree::OnFocusLost()
{
    const int32_t lost = cUI_Base::OnFocusLost();
    MarkForRedraw();
    return lost;
}

int32_t cUIP_Tree::OnUp(int32_t press, float speed)
{
    if (subMenu) return subMenu->OnUp(press, speed);
    // Key releases are claimed but do not move, so one tap moves one row.
    if (press == 0) return 1;
    // selectedRow counts from the first visible entry, not from the start of the list: the
    // selection climbs to the top row first, and then the list scrolls under it.
    if (selectedRow > 0)
        --selectedRow;
    else if (firstVisible > 0)
        --firstVisible;
    else
        return 1;
    MarkForRedraw();
    return 1;
}

int32_t cUIP_Tree::OnDown(int32_t press, float speed)
{
    if (subMenu) return subMenu->OnDown(press, speed);
    if (press == 0) return 1;
    // With 12 entries and 10 visible rows, Down moves the selection to row 9, then scrolls
    // firstVisible to 1 and 2 and stops there.
    if (selectedRow + 1 < visibleRows)
        ++selectedRow;
    else if (firstVisible + 1 <= std::max(listLength - visibleRows, 0))
        ++firstVisible;
    else
        return 1;
    MarkForRedraw();
    return 1;
}

int32_t cUIP_Tree::OnLeft(int32_t press, float speed)
{
    if (subMenu)
    {
        // An answer of 0 means the sub-menu wants to be closed by the level above. With three
        // popups open, the middle one closes the last and answers 1, so one press closes one
        // level.
        const int32_t answer = subMenu->OnLeft(press, speed);
        if (answer != 0) return answer;
        subMenu.reset();
        MarkFocused();
        MarkForRedraw();
        return 1;
    }
    if (press == 0) return 1;
    // 0 asks the owner to close this popup; without an owner there is nobody to ask, so the press
    // is just claimed.
    return owner != nullptr ? 0 : 1;
}

int32_t cUIP_Tree::OpenSelectedSubMenu()
{
    cUIP_TreeCell* entry = GetSelectedEntry();
    if (entry == nullptr || entry->kind != cUIP_TreeCell::kSubMenu) return 1;
    // Passing this as the owner links the new popup into the chain that FindRootPopup walks and
    // gives it the same scene; subMenu then takes over the raw pointer.
    cUIP_Tree* opened = OpenPopupMenu(entry->subMenuKind, this, entry);
    if (opened == nullptr) return 1;
    subMenu.reset(opened);
    opened->handle = kHandle;
    PositionSubMenu(*opened);
    opened->MarkFocused();
    MarkForRedraw();
    return 1;
}

int32_t cUIP_Tree::OnRight(int32_t press, float speed)
{
    if (subMenu) return subMenu->OnRight(press, speed);
    if (press == 0) return 1;
    return OpenSelectedSubMenu();
}

int32_t cUIP_Tree::AcceptPage(const cUIP_TreeCell& entry)
{
    uint32_t node = entry.targetNode;
    // The low 16 bits are the page number, and the top 8 bits are kept when it is replaced. For a
    // cup whose index is neither 31 nor 32, page 611 becomes 7154, so 0x02000263 turns into
    // 0x02001BF2. Those two indices are tested first and go to 9996 whatever the record's kind.
    if ((node & 0xFFFF) == 611)
    {
        if (dataHandle.index == 31 || dataHandle.index == 32)
            node = (node & 0xFF000000u) | 9996;
        else if (dataHandle.IsOfKind(kKindCup))
            node = (node & 0xFF000000u) | 7154;
    }
    return OpenFlowNode(node);
}

int32_t cUIP_Tree::OpenFlowNode(uint32_t node)
{
    cFR_Node* target = g_FlowSystem != nullptr ? g_FlowSystem->FindNode(node) : nullptr;
    if (target == nullptr)
    {
        // The sample flow has only some of the game's pages: the entry does nothing, but says which.
        char line[96];
        std::snprintf(line, sizeof line, "Popup page %u is not in the flow\n", static_cast<unsigned>(node & 0xFFFF));
        g_DebugTraceHook(line);
        return 1;
    }
    if (g_UIRoot != nullptr) g_UIRoot->sound.PlaySample(2, false, 1.0f);
    cFR_Runner& runner = g_FlowSystem->runner;
    // The active nodes are flagged before the new one is activated, so that it is not among them;
    // a dialog leaves them as they are.
    if (!target->IsDialog()) FlagAllFlowNodes(runner.active);
    // The popup goes with the page it leaves, so the new node keeps no pointer to it.
    if (cFR_Node* started = ActivateFlowNode(runner, *target, nullptr)) started->dataHandle = dataHandle;
    // Only a mark, because this popup and those that forwarded the accept are still on the call
    // stack and must not be deleted yet.
    FindRootPopup()->style |= kCloseRequested;
    return 1;
}

int32_t cUIP_Tree::OnAccept(int32_t press, const float* point)
{
    if (subMenu) return subMenu->OnAccept(press, point);
    if (press != 0) return 1;
    cUIP_TreeCell* entry = GetSelectedEntry();
    if (entry == nullptr || entry->enabled == 0) return 1;
    // Copied before the switch, since AcceptPage and OpenFlowNode read the record from dataHandle
    // rather than from the entry.
    dataHandle = entry->record;
    switch (entry->kind)
    {
    case cUIP_TreeCell::kPage: return AcceptPage(*entry);
    case cUIP_TreeCell::kAction:
    {
        if (g_UIRoot != nullptr) g_UIRoot->sound.PlaySample(0, false, 1.0f);
        // The action has to leave this popup alive, as the root is looked up through it
        // afterwards.
        const int32_t answer = RunPopupAction(this, entry);
        FindRootPopup()->style |= kCloseRequested;
        return answer;
    }
    default: OpenSelectedSubMenu(); return 1;
    }
}

int32_t cUIP_Tree::OnMouseButton(int32_t press, float /*speed*/, const float* point)
{
    // Without this, OnAccept would pass the click on to an open sub-menu instead of acting on this
    // popup's row.
    CloseSubMenus();
    return OnAccept(press, point);
}

int32_t cUIP_Tree::RequestFocus(const float* point, int32_t leftDown)
{
    return point != nullptr ? RequestFocusAt(point[0], point[1]) : cUI_Base::RequestFocus(point, leftDown);
}

int32_t cUIP_Tree::RequestFocusAt(float /*x*/, float y)
{
    if (scene == nullptr) return 0;
    MarkFocused();
    // The offsets match those BuildLayers gives DrawHighlight, so the row under the pointer is the
    // one that lights up.
    const float rel = y - (Truncated(GetY()) + (IsLarge() ? 72.0f : static_cast<float>(kTopHeight)));
    // Tested before the cast, which truncates towards zero and would turn -0.5 rows into row 0.
    if (rel < 0.0f) return 0;
    const auto row = static_cast<int32_t>(rel / static_cast<float>(GetRowHeight()));
    if (row >= ShownRows()) return 0;
    if (row != selectedRow)
    {
        selectedRow = row;
        MarkForRedraw();
    }
    return 1;
}

// --- Drawing

int32_t cUIP_Tree::ShownRows() const
{
    return std::min(visibleRows, entryCount);
}

int32_t cUIP_Tree::StripAlpha() const
{
    // A popup is opaque only while it has the focus and no sub-menu open, so the parents in a
    // chain look dimmer. The value is baked into the frame mesh, which is why opening or closing a
    // sub-menu marks the popup for redraw.
    if ((flags2 & kFocused) && !subMenu) return 255;
    return IsLarge() ? 230 : 200;
}

// y moves on by the strip's height, so successive calls stack downwards. The borders keep fixed
// widths, and the middle piece, whose u range is the single value 210, stretches to the widest
// icon plus the widest text.
void cUIP_Tree::DrawStrip(float& y, int32_t height, float v0, float v1, int32_t alpha) const
{
    const Quarry_lib::qrTextureRef skin = SkinPage(kSkinPage);
    const float middle = static_cast<float>(std::max(widestIcon + widestText, 0));
    const float xs[3] = {0.0f, static_cast<float>(kLeftBorder), static_cast<float>(kLeftBorder) + middle};
    const float ws[3] = {static_cast<float>(kLeftBorder), middle, static_cast<float>(kRightBorder)};
    for (int32_t i = 0; i < 3; ++i)
    {
        cUI_Quad quad = ColouredQuad(xs[i], y, ws[i], static_cast<float>(height), WithAlpha(g_UIColourWhite, alpha));
        SetUV(quad, {kStripColumns[i][0], v0, kStripColumns[i][1], v1});
        quad.texture = skin;
        Batch().Add(quad);
    }
    y += static_cast<float>(height);
}

void cUIP_Tree::DrawTopStrip(float& y, int32_t alpha) const
{
    // Quads are relative to the popup's corner, because PlaceLayers puts its position into the
    // layer matrix. Subtracting that position here lays the backdrop out in screen terms, from
    // -100 to 740 across and from -150 to 662 down.
    if (IsLarge())
    {
        // A dimmed backdrop over the whole screen, centred on it.
        cUI_Quad backdrop = ColouredQuad(320.0f - 420.0f - GetX(), 256.0f - 406.0f - GetY(), 840.0f, 812.0f,
                                         WithAlpha(g_UIColourBlack, 128));
        SetUV(backdrop, kBackdrop);
        backdrop.texture = SkinPage(kSkinPage);
        Batch().Add(backdrop);
    }
    DrawStrip(y, kTopHeight, kTopRows[0], kTopRows[1], alpha);
}

void cUIP_Tree::DrawRowStrips(float& y, int32_t alpha) const
{
    const float total = static_cast<float>(GetPopupWidth());
    auto separator = [&](float bottom) {
        cUI_Quad line = ColouredQuad(0.0f, bottom - 1.0f, total - 7.0f, 1.0f, WithAlpha(g_UIColourWhite, alpha));
        line.colours[0].a = line.colours[3].a = 0;
        Batch().Add(line);
    };
    // The large style has a fixed frame of two row strips with one separator, however many entries
    // there are; the small one draws a strip and a separator per shown row.
    if (IsLarge())
    {
        DrawStrip(y, GetRowHeight(), kRowRows[0], kRowRows[1], alpha);
        DrawStrip(y, GetRowHeight(), kRowRows[0], kRowRows[1], alpha);
        separator(y);
        const Quarry_lib::qrTextureRef header = SkinPage(kHeaderPage);
        if (!header) return;
        cUI_Quad picture = ColouredQuad(total - 106.0f, -40.0f, 190.0f, 64.0f, WithAlpha(g_UIColourWhite, alpha - 1));
        SetUV(picture, kHeaderPicture);
        picture.texture = header;
        Batch().Add(picture);
    }
    for (int32_t k = 0; k < ShownRows(); ++k)
    {
        DrawStrip(y, GetRowHeight(), kRowRows[0], kRowRows[1], alpha);
        separator(y);
    }
}

void cUIP_Tree::DrawBottomStrip(float& y, int32_t alpha) const
{
    DrawStrip(y, kBottomHeight, kBottomRows[0], kBottomRows[1], alpha);
}

void cUIP_Tree::DrawHighlight(float y0) const
{
    const bool large = IsLarge();
    const float rowY = y0 + 1.0f + static_cast<float>(selectedRow * GetRowHeight());
    cUI_Quad quad = ColouredQuad(3.0f, rowY, static_cast<float>(GetPopupWidth()) - 11.0f, large ? 32.0f : 16.0f,
                                 g_UIColourWhite);
    if (large)
    {
        quad.colours[0] = quad.colours[3] = g_UIColourBlack;
        quad.colours[1] = quad.colours[2] = g_UIColourWhite;
    }
    else
        for (cUI_Colour& c : quad.colours)
            c.a = static_cast<uint8_t>((flags2 & kFocused) && !subMenu ? 255 : 200);
    Batch().Add(quad);
}

void cUIP_Tree::DrawEntries(float y0, bool textPass)
{
    const auto rowHeight = static_cast<float>(GetRowHeight());
    const float inner = static_cast<float>(widestIcon + widestText);
    const RecordRef userClub = g_GameCore != nullptr ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
    cFont_Font* font = textPass ? PopupFont(IsLarge()) : nullptr;
    for (int32_t k = 0; k < ShownRows(); ++k)
    {
        const int32_t index = firstVisible + k;
        cUIP_TreeCell* entry = GetEntry(index);
        if (entry == nullptr) break;
        const float top = y0 + static_cast<float>(k) * rowHeight;
        const bool highlighted = k == selectedRow;
        if (!textPass)
        {
            if (entry->kind == cUIP_TreeCell::kSubMenu)
            {
                cUI_Quad marker = ColouredQuad(inner + 26.0f, top + 2.0f + (IsLarge() ? 16.0f : 0.0f), 8.0f, 14.0f,
                                               highlighted ? g_UIColourBlack : g_UIColourWhite);
                marker.colours[0].a = marker.colours[1].a = marker.colours[2].a = marker.colours[3].a = 255;
                SetUV(marker, kSubMenuMarker);
                marker.texture = SkinPage(kSkinPage);
                Batch().Add(marker);
            }
            float uv[4];
            const int32_t page = GetEntryIcon(*entry, IsLarge() ? index : -1, uv);
            if (page != 0)
            {
                const float w = std::fabs(uv[2] - uv[0]) * kTexels, h = std::fabs(uv[3] - uv[1]) * kTexels;
                cUI_Quad icon = ColouredQuad(inner + static_cast<float>(kLeftBorder) - w,
                                             top + (IsLarge() ? 2.0f : 1.0f), w, h,
                                             WithAlpha(g_UIColourWhite, entry->enabled ? 255 : 100));
                icon.u0 = uv[0];
                icon.v0 = uv[1];
                icon.u1 = uv[2];
                icon.v1 = uv[3];
                icon.texture = SkinPage(page);
                Batch().Add(icon);
            }
            continue;
        }
        if (font == nullptr || entry->caption[0] == 0) continue;
        const cUI_Colour colour = CaptionColour(*entry, highlighted, userClub);
        // Aligns captions to the right: with equal icons, a caption 50 wide starts 30 further
        // right than one 80 wide.
        font->drawOffsetX =
            Truncated(static_cast<float>(widestIcon + widestText + kBorders - (entry->textWidth + entry->iconWidth + 26)));
        font->drawOffsetY = top + 1.0f + rowHeight;
        int32_t advance = 0;
        font->DrawLine(entry->caption, 0.0f, colour, advance);
        // The font is shared, so the offsets are put back to 0 or they would carry over to later
        // text that does not set its own.
        font->drawOffsetX = font->drawOffsetY = 0.0f;
    }
    if (textPass) return;
    const Quarry_lib::qrTextureRef skin = SkinPage(kSkinPage);
    if (firstVisible > 0)
    {
        cUI_Quad up = ColouredQuad(inner + 27.0f, 25.0f, 11.0f, 7.0f, g_UIColourWhite);
        SetUV(up, kUpMarker);
        up.texture = skin;
        Batch().Add(up);
    }
    // With 12 entries and 10 visible rows the limit is 2, so the down marker shows at firstVisible
    // 0 and 1 and goes at 2.
    if (firstVisible < listLength - visibleRows)
    {
        cUI_Quad down = ColouredQuad(inner + 27.0f, static_cast<float>(visibleRows * kRowHeight + 37), 11.0f, 7.0f,
                                     g_UIColourWhite);
        SetUV(down, kDownMarker);
        down.texture = skin;
        Batch().Add(down);
    }
}

cUI_Colour cUIP_Tree::CaptionColour(const cUIP_TreeCell& entry, bool highlighted, const RecordRef& userClub)
{
    cUI_Colour colour = highlighted ? g_UIColourBlack : g_UIColourWhite;
    // Gold marks the user's own club. The kind test keeps an unset club reference from matching
    // entries that have no record, and a highlighted row stays black to be readable on its light
    // bar.
    if (!highlighted && userClub.IsOfKind(kKindClub) && entry.record == userClub) colour = g_UIColourGold;
    colour.a = static_cast<uint8_t>(entry.enabled ? 255 : 100);
    return colour;
}

int32_t cUIP_Tree::BuildLayers()
{
    if (flags & kChanged)
        for (cUI_Sprite& layer : layers)
            layer.Reset();
    // The frame's mesh stands for the whole set, as the layers are rebuilt together; the return
    // value tells PlaceLayers whether new meshes still need their matrix.
    if (layers[kFrameLayer].GetMesh() != nullptr) return 0;
    cUI_QuadBatch& batch = Batch();
    const int32_t alpha = StripAlpha();
    float y = IsLarge() ? -40.0f : 0.0f;
    // The drawing helpers add to the same shared batch, so each layer has to be emptied, filled
    // and flushed before the next one starts.
    batch.Reset();
    DrawTopStrip(y, alpha);
    DrawRowStrips(y, alpha);
    DrawBottomStrip(y, alpha);
    batch.Flush(layers[kFrameLayer]);
    batch.Reset();
    if (entryCount > 0) DrawHighlight(IsLarge() ? 72.0f : static_cast<float>(kTopHeight));
    batch.Flush(layers[kHighlightLayer]);
    const float entriesY = IsLarge() ? 67.0f : static_cast<float>(kTopHeight);
    batch.Reset();
    DrawEntries(entriesY, false);
    batch.Flush(layers[kMarkerLayer]);
    batch.Reset();
    DrawEntries(entriesY, true);
    batch.Flush(layers[kTextLayer]);
    return 1;
}

void cUIP_Tree::PlaceLayers()
{
    // BuildLayers has to stay the left operand, because the call also does the rebuild; behind the
    // flag test it would be skipped whenever the popup had moved.
    if (BuildLayers() == 0 && (flags & kTransformDirty) == 0) return;
    Quarry_lib::qmMatrix44 placed = matrix;
    placed(3, 0) = Truncated(GetX());
    placed(3, 1) = Truncated(GetY());
    placed(3, 2) = 1.0f;
    for (cUI_Sprite& layer : layers)
        layer.matrix = placed;
}

int32_t cUIP_Tree::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    PlaceLayers();
    for (cUI_Sprite& layer : layers)
        if (layer.GetMesh() != nullptr)
        {
            PrepareSpriteShader(&layer.matrix);
            layer.Queue();
        }
    flags &= ~(kChanged | kColourDirty | kTransformDirty | kFirstDraw);
    // Queued after its parent, so that the sub-menu can lie on top where the two overlap.
    if (subMenu) subMenu->Draw(pass);
    return 1;
}

// --- Opening and closing

cUIP_Tree* OpenPopupMenu(int32_t kind, cUI_Base* owner, const cUIP_TreeCell* entry)
{
    if (kind < 1 || kind >= cUIP_Tree::kKinds) return nullptr;
    auto popup = std::make_unique<cUIP_Tree>();
    popup->popupKind = kind;
    popup->owner = owner;
    if (owner != nullptr) popup->scene = owner->scene;
    // Set before Layout runs, which picks the font and the icons by it.
    if (kind == 1) popup->style |= cUIP_Tree::kLargeStyle;
    popup->handle = cUIP_Tree::kHandle;
    const PopupBuilder builder = g_PopupBuilders[kind];
    // Returning here or below frees the half-made popup through the unique_ptr; it is released to
    // the caller only on success.
    if (builder == nullptr) return nullptr;
    {
        // The builders read the game, which a step on the worker thread may be changing.
        std::lock_guard<std::recursive_mutex> stepLock(g_GameStepLock);
        if (builder(*popup, owner, entry) == 0) return nullptr;
    }
    popup->Layout();
    return popup.release();
}

int32_t ContextPopupKind(const RecordRef& record)
{
    if (record.index == 0 || record.kind == 0) return 0;
    // Players and users are picked out before the person test, which could otherwise claim them
    // for 17. A result of 0 means the record has no context popup.
    switch (record.kind)
    {
    case kKindPlayer: return 15;
    case kKindUser: return 25;
    default: break;
    }
    if ((GetRecordKindInfo(record.kind).flags & kRecordKindIsPerson) != 0 || record.kind == kKindStadium) return 17;
    switch (record.kind)
    {
    case kKindTrainingCentre:
    case kKindBusinessCentre:
    case kKindMedicalCentre:
    case kKindTrainingCentre2: return 16;
    case kKindClubBoard: return 17;
    case kKindFixture: return 19;
    case kKindCountry: return 21;
    case kKindLeague:
    case kKindCup: return 22;
    case kKindClub: return 23;
    default: return 0;
    }
}

// The recorded pointer is overwritten without deleting its popup, so callers must close the
// earlier one first, as the holder's Open does.
cUIP_Tree* OpenContextPopup(const RecordRef& record, cUI_Base* owner)
{
    const int32_t kind = ContextPopupKind(record);
    if (kind == 0)
    {
        g_OpenContextPopup = nullptr;
        return nullptr;
    }
    // This cell lives only until the function returns, so a builder has to copy what it wants to
    // keep.
    cUIP_TreeCell entry;
    entry.record = record;
    g_OpenContextPopup = OpenPopupMenu(kind, owner, &entry);
    return g_OpenContextPopup;
}

int32_t ClosePopupIfOpen(cUIP_Tree* popup)
{
    if (popup == nullptr) return 0;
    // 1 tells the caller that the popup is not the recorded one and is still the caller's to
    // delete; 0 means nothing is left to do.
    if (popup != g_OpenContextPopup) return 1;
    delete popup;
    g_OpenContextPopup = nullptr;
    return 0;
}

void CloseHubPopup(bool restoreFocus)
{
    if (g_HubPopup == nullptr) return;
    cUIP_Tree* hub = g_HubPopup;
    // The globals are cleared before the delete and the focus call, so code that runs from those
    // already sees the hub as closed.
    g_HubPopup = nullptr;
    cUI_Base* saved = g_HubSavedFocus;
    g_HubSavedFocus = nullptr;
    if (g_FocusedElement == hub) g_FocusedElement = nullptr;
    delete hub;
    if (restoreFocus && saved != nullptr)
    {
        g_FocusedElement = saved;
        saved->OnFocusGained();
        // The scene keeps a focus list of its own, which has to agree with g_FocusedElement.
        if (cUI_Scene* page = g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr)
            page->focusList.SetFocus(saved);
    }
}

// --- An element's popup

void cUIP_PopupHolder::Close()
{
    // The member is cleared first, so a nested call finds no popup and cannot delete it twice.
    cUIP_Tree* popup = m_popup;
    m_popup = nullptr;
    if (popup != nullptr && ClosePopupIfOpen(popup) != 0) delete popup;
}

cUIP_Tree* cUIP_PopupHolder::Open(const RecordRef& record, cUI_Base& owner)
{
    Close();
    m_popup = OpenContextPopup(record, &owner);
    return m_popup;
}

void cUIP_PopupHolder::Show(float x, float y)
{
    if (m_popup == nullptr) return;
    m_popup->PlaceAt(x, y);
    m_popup->position[2] = m_popup->worldPosition[2] = -0.5f;
    // Has to follow PlaceAt, since it starts from the position just set and corrects it against
    // the screen edges.
    m_popup->KeepOnScreen();
    m_popup->MarkFocused();
}

RecordRef ContextRecordOf(cUI_Base& element)
{
    // The nearest record wins: the element's own, then the linked element's, the page's and
    // finally that of the page's flow node. The result may be unset.
    if (element.dataHandle.IsSet()) return element.dataHandle;
    if (const cUI_Base* linked = element.dataLink.GetLinkedElement(); linked != nullptr && linked->dataHandle.IsSet())
        return linked->dataHandle;
    const cUI_Scene* page = element.scene;
    if (page == nullptr) return RecordRef();
    if (page->dataHandle.IsSet() || page->flowNode == nullptr) return page->dataHandle;
    return page->flowNode->dataHandle;
}

int32_t cUIP_PopupHolder::PassDirection(int32_t code, int32_t press, float speed)
{
    if (m_popup == nullptr) return 0;
    switch (code)
    {
    case kInputLeft:
    {
        const int32_t answer = m_popup->OnLeft(press, speed);
        // 0 comes from the outermost popup when it has no sub-menu left to close. The holder then
        // closes it and still claims the input.
        if (answer == 0) Close();
        return 1;
    }
    case kInputRight: return m_popup->OnRight(press, speed);
    case kInputUp: return m_popup->OnUp(press, speed);
    // Any code other than left, right and up counts as down, so callers must pass directions only.
    default: return m_popup->OnDown(press, speed);
    }
}

int32_t cUIP_PopupHolder::PassAccept(int32_t press, const float* point)
{
    if (m_popup == nullptr) return 0;
    // The answer is saved first, because Close deletes the popup that gave it.
    const int32_t answer = m_popup->OnAccept(press, point);
    Close();
    return answer;
}

int32_t cUIP_PopupHolder::PassPress(int32_t press, float speed, const float* point)
{
    if (m_popup == nullptr) return 0;
    const int32_t answer = m_popup->OnMouseButton(press, speed, point);
    Close();
    return answer;
}

bool cUIP_PopupHolder::MayToggle(const cUI_Base& owner)
{
    return g_GameCore != nullptr && g_GameCore->users.GetCurrentClubRef().IsOfKind(kKindClub) &&
           (owner.flags2 & cUI_Base::kTypeBit) == 0;
}

int32_t cUIP_PopupHolder::Toggle(cUI_Base& owner, const RecordRef& record)
{
    // 0 means the toggle was not allowed. 1 is returned even if the record has no popup and
    // nothing opened.
    if (!MayToggle(owner)) return 0;
    if (g_UIRoot != nullptr) g_UIRoot->sound.PlaySample(2, false, 1.0f);
    if (m_popup != nullptr)
        Close();
    else
        Open(record, owner);
    return 1;
}

int32_t cUIP_PopupHolder::OwnerDirection(int32_t code, int32_t press, float speed)
{
    // Releases are claimed even with no popup open, while a press without one answers 0 and is
    // left to the owner.
    if (press == 0) return 1;
    return m_popup != nullptr ? PassDirection(code, press, speed) : 0;
}

int32_t cUIP_PopupHolder::OwnerBack(int32_t press)
{
    // The other way round from directions: back closes on the release and merely claims the press.
    if (press != 0) return 1;
    if (m_popup == nullptr) return 0;
    Close();
    return 1;
}

int32_t cUI_PopupOwner::OnKeyZero(int32_t press, int32_t /*second*/)
{
    if (press != 0) return 1;
    // Read before Toggle changes it; afterwards only a popup that was just opened is positioned,
    // at the element's sprite.
    const bool wasOpen = static_cast<bool>(popup);
    // A Text or Texture element without a record of its own or of its linked element opens the page's.
    RecordRef record = dataHandle;
    if (!record.IsSet())
    {
        const cUI_Base* linked = dataLink.GetLinkedElement();
        record = linked != nullptr && linked->dataHandle.IsSet() ? linked->dataHandle
                 : scene != nullptr                            ? scene->dataHandle
                                                               : RecordRef();
    }
    if (popup.Toggle(*this, record) == 0) return 0;
    if (!wasOpen) popup.Show(sprite.matrix(3, 0), sprite.matrix(3, 1));
    return 1;
}
