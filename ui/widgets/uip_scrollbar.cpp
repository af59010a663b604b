/*
 * Keeps a scroll position and draws it as a track with a thumb, cut from a shared skin texture.
 * Keys and mouse change the selection through Step and PointTo, which also set moved. Update then
 * either follows a linked spreadsheet, handing it the moved position first and reading back where
 * it stands, or takes the total from the bar's own data. Draw rebuilds the mesh when something
 * changed and gets the thumb's place from GetThumb.
 */
#include "ui/widgets/uip_scrollbar.h"
#include "ui/widgets/uip_spreadsheet.h"

#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kSkinPage = 1;
// Divides the texel rectangles below into texture coordinates from 0 to 1.
constexpr float kTexels = 256.0f;
// The sprite sits this far right of the element's centre; the pieces' x are from there.
constexpr float kSpriteOffset = 4.0f;

struct sPiece
{
    float x, width;
    float left, top, right, bottom; // texels
};
constexpr sPiece kTrackTop{-6, 24, 121, 169, 145, 188};
// One texel row, stretched to fill whatever height the two caps leave. The thumb's middle piece
// works the same way.
constexpr sPiece kTrackMiddle{-6, 24, 121, 184, 145, 185};
constexpr sPiece kTrackBottom{-6, 24, 121, 192, 145, 211};
constexpr sPiece kThumbTop{2, 8, 125, 217, 133, 228};
constexpr sPiece kThumbMiddle{2, 8, 125, 225, 133, 226};
constexpr sPiece kThumbBottom{2, 8, 125, 232, 133, 243};
// Equals the texel height of the track's end pieces (188 - 169), so they are drawn unstretched; 11
// does the same for the thumb.
constexpr float kTrackCap = 19.0f;
constexpr float kThumbCap = 11.0f;

cUI_Scene* CurrentPage()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}
} // namespace

cUIP_Scrollbar::cUIP_Scrollbar()
{
    cUIP_Scrollbar::Reset();
}

cUIP_Scrollbar::~cUIP_Scrollbar()
{
    cUIP_Scrollbar::Reset();
}

std::unique_ptr<cUI_Base> cUIP_Scrollbar::Clone() const
{
    auto clone = std::make_unique<cUIP_Scrollbar>();
    CopyFrom(*this, *clone);
    return clone;
}

int32_t cUIP_Scrollbar::Reset()
{
    cUIP_Widget::Reset();
    page = kDefaultPage;
    total = kDefaultTotal;
    SetHeight(kHeight);
    SetWidth(kWidth);
    flags |= kFocusable;
    endSize = 1.0f;
    holder.DeleteStore();
    flags |= kDataChanged;
    InvalidateGraphics();
    return 0;
}

void cUIP_Scrollbar::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Scrollbar*>(&source);
    auto* to = dynamic_cast<cUIP_Scrollbar*>(&destination);
    if (from == nullptr || to == nullptr) return;
    // Only the two sizes are taken over here; moved is not, so a copy does not pass on a pending
    // scroll.
    to->total = from->total;
    to->page = from->page;
}

int32_t cUIP_Scrollbar::InvalidateGraphics()
{
    InvalidateSprite();
    return 1;
}

int32_t cUIP_Scrollbar::Load(cUI_Scene* page_, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    return cUIP_Widget::Load(page_, record, ReadWidgetRecord(extra));
}

int32_t cUIP_Scrollbar::Update()
{
    cUI_Scene* current = CurrentPage();
    const cNDS_ID& link = dataLink;
    bool reset = false;
    if (current != nullptr && link.acceptSlot >= 0 && link.acceptSlot < cUI_Scene::kAcceptClaims)
    {
        const cUI_Scene::AcceptClaim& claim = current->acceptClaims[link.acceptSlot];
        // A claim on the slot by a different element means the list starts over, while the bar's
        // own claim does not reset it.
        reset = claim.claimed != 0 && claim.element != this;
    }
    // The two comparisons let only selector 1 through.
    if (link.tableSelector > 0 && link.tableSelector < 2 && g_UIRefreshTable[link.tableSelector].raise != 0)
        reset = true;
    if (reset)
    {
        flags |= kRefresh;
        SetSelection(0);
        SetCursorColumn(0);
        SetCursorRow(0);
        flags |= kDataChanged;
    }
    // kRefresh stays set until a branch below clears it, so the selection is held at 0 until the
    // data has arrived.
    if (flags & kRefresh) SetSelection(0);
    // A linked sheet takes precedence: its first visible row replaces the selection, including the
    // 0 set above, and the bar's own data is not consulted.
    if (FollowSheet()) return 1;
    if (cUI_Base::Update() == 1)
    {
        total = holder.GetCount();
        endSize = 1.0f;
        flags = (flags | kChanged) & ~kRefresh;
    }
    return 1;
}

bool cUIP_Scrollbar::FollowSheet()
{
    // The handle's type is tested before the element is looked up, so links to other kinds of
    // element fall through to the bar's own data.
    cUI_Base* linked = ui_page::HandleType(dataLink.linked) == static_cast<uint32_t>(cUIP_SpreadSheet::kType)
                           ? dataLink.GetLinkedElement()
                           : nullptr;
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(linked);
    if (sheet == nullptr) return false;
    // A place the player gave the bar moves the sheet; then the bar shows where the sheet stands.
    if (moved) sheet->ScrollTo(selection);
    moved = false;
    total = sheet->GetItemCount();
    page = sheet->GetRowCount();
    endSize = 1.0f;
    // The sheet may have stopped short of the requested row, so its actual position is read back.
    // The outer max keeps the result at 0 or above even if the range is negative.
    SetSelection(std::max(std::min(sheet->GetFirstVisible(), GetRange()), 0));
    flags = (flags | kChanged) & ~kRefresh;
    return true;
}

int32_t cUIP_Scrollbar::OnFocusGained()
{
    cUIP_Widget::OnFocusGained();
    flags |= kChanged;
    return 1;
}

int32_t cUIP_Scrollbar::OnFocusLost()
{
    cUIP_Widget::OnFocusLost();
    flags |= kChanged;
    return 1;
}

int32_t cUIP_Scrollbar::Step(int32_t press, float speed, int32_t direction)
{
    if (press == 0) return 1;
    // The speed is cut to whole rows but is at least 1: 0.4 moves one row, 3.7 moves three.
    const int32_t n = std::max(1, static_cast<int32_t>(speed));
    const int32_t to = direction < 0 ? std::max(selection - n, 0) : std::min(selection + n, GetRange());
    SetSelection(to);
    flags |= kDataChanged;
    moved = true;
    return 1;
}

int32_t cUIP_Scrollbar::OnUp(int32_t press, float speed)
{
    return Step(press, speed, -1);
}

int32_t cUIP_Scrollbar::OnDown(int32_t press, float speed)
{
    return Step(press, speed, 1);
}

int32_t cUIP_Scrollbar::OnMouseButton(int32_t press, float /*speed*/, const float* point)
{
    if (press == 0) return 1;
    // The base version is called with 0 so that this only deals with focus; the position is set
    // below, after the track test.
    cUIP_Widget::RequestFocus(point, 0);
    if (point == nullptr) return 0;
    // The press must land on the track as drawn (from 2 left to 22 right of the centre), not within 6 units
    // of the centre, which would refuse most of the visible track and take presses left of it.
    if (!IsOnTrack(point[0], worldPosition[1])) return 0;
    return PointTo(point, 10.0f);
}

bool cUIP_Scrollbar::IsOnTrack(float x, float y) const
{
    // Repeats the placement used by Draw, including the truncation: 4 - 6 puts the left edge 2
    // units left of the centre, and the width of 24 ends it 22 to the right.
    const float trackLeft = std::trunc(worldPosition[0]) + kSpriteOffset + kTrackTop.x;
    const float h = GetWorldHeight();
    return x >= trackLeft && x <= trackLeft + kTrackTop.width && y >= worldPosition[1] - h / 2.0f &&
           y <= worldPosition[1] + h / 2.0f;
}

int32_t cUIP_Scrollbar::RequestFocus(const float* point, int32_t leftDown)
{
    cUIP_Widget::RequestFocus(point, leftDown);
    // Without the button down this only passes the focus request on. With it the thumb follows the
    // pointer, and x is not tested.
    if (leftDown == 0 || point == nullptr) return 0;
    return PointTo(point, 8.0f);
}

int32_t cUIP_Scrollbar::PointTo(const float* point, float centreOffset)
{
    const float c = worldPosition[1] + centreOffset;
    const float h = GetWorldHeight();
    if (point[1] < c - h / 2.0f || point[1] > c + h / 2.0f) return 0;
    const float track = h - 18.0f - endSize;
    // Turns the height on the track into a share. With h 200, endSize 1, offset 10 and the element
    // at y 300, c is 310, track 181 and the start 219; a point at 309.5 gives 0.5, and a range of
    // 80 gives row 40. Points in the end margins clamp to the first or last position.
    const float f = (point[1] - (c - track / 2.0f - endSize / 2.0f)) / track;
    const int32_t range = GetRange();
    SetSelection(f > 1.0f ? range : f < 0.0f ? 0 : static_cast<int32_t>(static_cast<float>(range) * f));
    flags |= kDataChanged;
    moved = true;
    return 1;
}

bool cUIP_Scrollbar::GetThumb(float& top, float& length) const
{
    // With fewer items than fit on a page there is nothing to scroll, and BuildSkin draws the
    // track alone.
    if (total < page) return false;
    const float h = static_cast<float>(height);
    length = page == 0 || total == 0 || height == 0
                 ? h
                 : h * std::min(1.0f, static_cast<float>(page) / static_cast<float>(total));
    length = std::max(length, kMinimumThumb);
    // For height 200, page 20 and total 100 the length is 40, if kMinimumThumb is no larger, and
    // the travel 141. Selection 40 is half of the 80 steps, so top is -100 + 8 + 70.5 = -21.5,
    // counted from the centre.
    const float travel = h - 19.0f - length;
    // Equal total and page would divide by zero, so the selection itself is used; at selection 0
    // the thumb sits at the top.
    const float share = total == page ? static_cast<float>(selection)
                                      : static_cast<float>(selection) / static_cast<float>(total - page);
    top = -h / 2.0f + 8.0f + travel * share;
    return true;
}

int32_t cUIP_Scrollbar::BuildSkin()
{
    cUI_ResourceManager* resources = g_UIRoot != nullptr ? &g_UIRoot->resources : nullptr;
    cUI_NG_Res* pageRecord = resources != nullptr ? resources->GetTexturePage(kSkinPage) : nullptr;
    const Quarry_lib::qrTextureRef skin = pageRecord != nullptr ? pageRecord->GetTexture() : Quarry_lib::qrTextureRef();
    // Without the texture no mesh is made. Draw then returns before clearing its flags, so a later
    // Draw tries again.
    if (!skin) return 0;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    const auto add = [&](const sPiece& p, float y, float h) {
        cUI_Quad quad = AnchoredQuad(p.x, y, p.width, h, p.left / kTexels, p.top / kTexels, p.right / kTexels,
                                     p.bottom / kTexels, skin);
        for (cUI_Colour& c : quad.colours)
            c = g_UIColourWhite;
        batch.Add(quad);
    };
    const float h = static_cast<float>(height);
    add(kTrackTop, -h / 2.0f, kTrackCap);
    // The middle takes the height without both caps, so the three pieces meet without a gap.
    add(kTrackMiddle, -h / 2.0f + kTrackCap, h - 2.0f * kTrackCap);
    add(kTrackBottom, h / 2.0f - kTrackCap, kTrackCap);
    float top = 0.0f, length = 0.0f;
    if (GetThumb(top, length))
    {
        add(kThumbTop, top, kThumbCap);
        add(kThumbMiddle, top + kThumbCap, length - 2.0f * kThumbCap);
        add(kThumbBottom, top + length - kThumbCap, kThumbCap);
    }
    batch.Flush(sprite);
    return 1;
}

int32_t cUIP_Scrollbar::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    // A focused bar is rebuilt at every Draw, even when no change was flagged.
    if ((flags & kChanged) || (flags2 & kFocused)) InvalidateSprite();
    if (sprite.GetMesh() == nullptr)
    {
        if (BuildSkin() == 0) return 0;
        // A fresh mesh needs its matrix set even if the element itself has not moved.
        flags |= kTransformDirty;
    }
    if (flags & kTransformDirty)
    {
        sprite.matrix = matrix;
        sprite.matrix(3, 0) = std::trunc(worldPosition[0]) + kSpriteOffset;
        sprite.matrix(3, 1) = std::trunc(worldPosition[1]);
        sprite.matrix(3, 2) = 1.0f;
    }
    PrepareSpriteShader(nullptr);
    sprite.Queue();
    flags &= ~kDrawnFlags;
    return 1;
}
