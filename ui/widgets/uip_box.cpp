/*
 * Draws a box frame from nine pieces of a skin texture: the corners keep their size, while the
 * edges and the centre stretch to fill the box. Load and CopyFrom supply the skin style, which
 * picks one row of the piece table. Draw builds a mesh through BuildFrame only when the sprite has
 * none, and otherwise just refreshes colours and place. The dirty bits in flags link these steps:
 * setters raise them, and Draw acts on them and clears them once the sprite is queued.
 */
#include "ui/widgets/uip_box.h"

#include "UI_Lib_Plus/rect_pc.h"
#include "ui/runtime/font_system.h"
#include "ui/widgets/uip_type_records.h"

#include <algorithm>
#include <cmath>

namespace
{
using uip_skin::sTexelRect;
// Pieces: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
constexpr sTexelRect kSkins[3][9] = {
    {{1, 178, 30, 207},
     {32, 178, 32, 207},
     {34, 178, 77, 207},
     {1, 209, 30, 209},
     {32, 209, 32, 209},
     {34, 209, 77, 209},
     {1, 211, 30, 254},
     {32, 211, 32, 254},
     {34, 211, 77, 254}},
    {{81, 178, 110, 207},
     {112, 178, 112, 207},
     {114, 178, 157, 207},
     {81, 209, 110, 209},
     {112, 209, 112, 209},
     {114, 209, 157, 209},
     {81, 211, 110, 254},
     {112, 211, 112, 254},
     {114, 211, 157, 254}},
    {{159, 234, 179, 254},
     {178, 234, 179, 254},
     {179, 234, 159, 254},
     {159, 253, 179, 253},
     {178, 253, 178, 253},
     {179, 253, 159, 253},
     {159, 254, 179, 234},
     {178, 254, 179, 234},
     {179, 254, 159, 234}},
};
} // namespace

// A virtual call in a constructor never reaches a derived class's override; the qualified name
// makes that visible.
cUIP_Box::cUIP_Box()
{
    cUIP_Box::Reset();
}

cUIP_Box::~cUIP_Box()
{
    cUIP_Box::Reset();
}

std::unique_ptr<cUI_Base> cUIP_Box::Clone() const
{
    return CloneThrough(*this);
}

// The base goes first, so that the box's own defaults, such as the size of 400 by 130, are not
// overwritten by it.
int32_t cUIP_Box::Reset()
{
    cUIP_Widget::Reset();
    spareValue = 2;
    skinStyle = 1;
    recordValue = 20;
    SetWidth(400);
    SetHeight(130);
    InvalidateGraphics();
    return 0;
}

// The widget part is copied in any case, the box part only if both objects are boxes. Copying onto
// itself does nothing. Raising kChanged makes the next Draw drop the old mesh, which may show
// another skin.
void cUIP_Box::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Box*>(&source);
    auto* to = dynamic_cast<cUIP_Box*>(&destination);
    if (from == nullptr || to == nullptr) return;
    to->flags |= kChanged;
    to->spareValue = from->spareValue;
    to->recordValue = from->recordValue;
    to->skinStyle = from->skinStyle;
}

// The extra bytes are read twice: as a widget record for the base class, then as a box record for
// the fields here.
int32_t cUIP_Box::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    const ui_widgets::sBoxRecord r =
        ui_widgets::ReadRecord<ui_widgets::sBoxRecord, ui_widgets::TransferBoxRecord>(extra);
    recordValue = r.recordValue;
    skinStyle = r.skinStyle;
    return 1;
}

const uip_skin::sTexelRect (&cUIP_Box::GetSkin(int32_t style))[9]
{
    // Any style other than 0 or 1, negative ones included, takes the third skin, so the index
    // stays inside the table.
    return kSkins[style == 0 || style == 1 ? style : 2];
}

void cUIP_Box::BuildFrame(const Quarry_lib::qrTextureRef& skin, float& frameWidth, float& frameHeight)
{
    const sTexelRect(&p)[9] = GetSkin(skinStyle);
    const auto w = [&](int32_t k) { return p[k].Width(); };
    const auto h = [&](int32_t k) { return p[k].Height(); };
    // The middle never gets thinner than 1. With side pieces 30 and 44 wide, a box of 400 leaves
    // 326, while a box of 50 gets a middle of 1 and a frame of 75, wider than asked.
    const float iw = std::max(GetWorldWidth() - (w(0) + w(2)), 1.0f);
    const float ih = std::max(GetWorldHeight() - (h(0) + h(6)), 1.0f);
    frameWidth = w(0) + w(2) + iw;
    frameHeight = h(1) + h(7) + ih;
    cUI_Colour c[4];
    GetEffectiveColours(c);
    cColourGradient gradient;
    // The gradient spans the whole frame and each piece takes its corners from it, so the colours
    // run on across the seams instead of starting anew in each piece.
    gradient.Set(0, 0, frameWidth, frameHeight, c[0].ToARGB(), c[1].ToARGB(), c[2].ToARGB(), c[3].ToARGB());
    // The order must match that of the piece table, since k indexes both.
    const struct
    {
        float x, y, w, h;
    } places[9] = {
        {0, 0, w(0), h(0)},         {w(0), 0, iw, h(1)},         {w(0) + iw, 0, w(2), h(2)},
        {0, h(0), w(3), ih},        {w(3), h(0), iw, ih},        {w(3) + iw, h(0), w(5), ih},
        {0, h(0) + ih, w(6), h(6)}, {w(6), h(0) + ih, iw, h(7)}, {w(6) + iw, h(0) + ih, w(8), h(8)},
    };
    cUI_QuadBatch& batch = GetUIQuadBatch();
    for (int32_t k = 0; k < 9; ++k)
    {
        cUI_Quad quad = uip_skin::CutOut(places[k].x, places[k].y, places[k].w, places[k].h, p[k], skin);
        uint32_t corners[4];
        gradient.FillQuadCorners(places[k].x, places[k].y, places[k].w, places[k].h, corners);
        for (int32_t i = 0; i < 4; ++i)
            quad.colours[i] = cUI_Colour::FromARGB(corners[i]);
        batch.Add(quad);
    }
}

int32_t cUIP_Box::Draw(int32_t pass)
{
    // Pass -1 draws nothing, yet reports success.
    if (pass == -1) return 1;
    const Quarry_lib::qrTextureRef skin = uip_skin::PageTexture(kSkinPage);
    // Without the texture all flags stay raised, so the pending changes are still there for a
    // later call.
    if (!skin) return 0;
    // A focused box is rebuilt at each draw, a changed one until kDrawnFlags is cleared below.
    if ((flags & kChanged) || (flags2 & kFocused)) InvalidateSprite();
    if (sprite.GetMesh() == nullptr)
    {
        // BuildFrame fetches the batch itself, so it has to be the one emptied here and flushed
        // into the sprite afterwards.
        cUI_QuadBatch& batch = GetUIQuadBatch();
        batch.Reset();
        float frameWidth = 0.0f, frameHeight = 0.0f;
        BuildFrame(skin, frameWidth, frameHeight);
        batch.Flush(sprite);
        // The new quads already carry the current colours, but the sprite still has to be placed,
        // hence one bit cleared and the other raised.
        flags = (flags & ~kColourDirty) | kTransformDirty;
    }
    if (sprite.GetMesh() != nullptr)
    {
        if (IsColourChainDirty())
        {
            cUI_CornerColours block;
            GetEffectiveColours(block.c);
            sprite.SetCornerColours(-1, block);
            flags &= ~kColourDirty;
        }
        if (flags & kTransformDirty)
        {
            sprite.matrix = matrix;
            // worldPosition is the centre and the mesh starts at its top left corner, so half the
            // size is taken off. The result is cut to whole units: centre 100 and width 45 give
            // 77.5, so 77.
            sprite.matrix(3, 0) = std::trunc(worldPosition[0] - GetWorldWidth() * 0.5f);
            sprite.matrix(3, 1) = std::trunc(worldPosition[1] - GetWorldHeight() * 0.5f);
            sprite.matrix(3, 2) = 1.0f;
        }
        PrepareSpriteShader(nullptr);
        sprite.Queue();
        flags &= ~kDrawnFlags;
    }
    return 1;
}
