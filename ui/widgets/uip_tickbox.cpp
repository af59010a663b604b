/*
 * Keeps a two-state box with a caption and turns it into one sprite. Build puts the box, the tick
 * and the caption into the shared quad batch, and Draw flushes that batch into the sprite's mesh.
 * The input handlers leave the mesh alone and set flags; the next Draw reads them and rebuilds,
 * recolours or just re-places the sprite. The caption's width is cached when the text is set, so
 * the font index has to be chosen before SetCaption runs.
 */
#include "ui/widgets/uip_tickbox.h"

#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_type_records.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t kSkinPage = 1;
constexpr uip_skin::sTexelRect kBox{152, 196, 180, 224};
constexpr uip_skin::sTexelRect kFocusedBox{152, 226, 180, 254};
constexpr uip_skin::sTexelRect kTick{152, 166, 180, 194};

cUI_Colour FromBytes(const uint8_t (&c)[4])
{
    return {c[0], c[1], c[2], c[3]};
}
} // namespace

cUIP_TickBox::cUIP_TickBox()
{
    // Virtual dispatch in a constructor stops at this class, and the qualified name says so: a
    // derived Reset does not run from here.
    cUIP_TickBox::Reset();
}

cUIP_TickBox::~cUIP_TickBox()
{
    cUIP_TickBox::Reset();
}

std::unique_ptr<cUI_Base> cUIP_TickBox::Clone() const
{
    return CloneThrough(*this);
}

int32_t cUIP_TickBox::Reset()
{
    cUIP_Widget::Reset();
    tickValue = 1;
    captionPosition = kBelow;
    activated = 0;
    textColour = {255, 0, 0, 0};
    shadowColour = {255, 255, 255, 255};
    fontIndex = 1;
    drawnFocused = 0;
    // This has to follow the font index, which decides the width that is measured.
    SetCaption("Tick Box");
    flags |= kFocusable;
    SetWidth(kBoxSize);
    SetHeight(kBoxSize);
    InvalidateGraphics();
    return 0;
}

void cUIP_TickBox::SetCaption(const char* text)
{
    uip_skin::CopyName(caption, text);
    // Cleared first, so that an empty caption does not keep the width of the one before.
    captionWidth = 0.0f;
    if (caption[0] == 0) return;
    // A font index that names no loaded font leaves the caption unmeasured and undrawn.
    if (const cFont_Font* font = GetUIFont(fontIndex)) captionWidth = font->GetTextWidth(caption);
}

void cUIP_TickBox::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_TickBox*>(&source);
    auto* to = dynamic_cast<cUIP_TickBox*>(&destination);
    // The base part is already copied here; if either end is not a tick box, the copy stops with
    // that.
    if (from == nullptr || to == nullptr) return;
    to->tickValue = from->tickValue;
    std::memcpy(to->caption, from->caption, sizeof caption);
    to->captionWidth = from->captionWidth;
    to->captionPosition = from->captionPosition;
    to->activated = 0;
    to->flags |= kChanged;
}

int32_t cUIP_TickBox::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    const ui_widgets::sTickBoxRecord r =
        ui_widgets::ReadRecord<ui_widgets::sTickBoxRecord, ui_widgets::TransferTickBoxRecord>(extra);
    captionPosition = r.captionPosition;
    textColour = FromBytes(r.textColour);
    shadowColour = FromBytes(r.shadowColour);
    fontIndex = r.fontIndex;
    SetCaption(r.caption); // measured in the record's font; the field need not be terminated
    return 1;
}

int32_t cUIP_TickBox::OnFocusGained()
{
    cUIP_Widget::OnFocusGained();
    flags |= kChanged;
    return 1;
}

int32_t cUIP_TickBox::OnFocusLost()
{
    cUIP_Widget::OnFocusLost();
    flags |= kChanged;
    return 1;
}

int32_t cUIP_TickBox::OnAccept(int32_t press, const float* /*point*/)
{
    // A non-zero press is claimed without effect and the zero one does the work, so a press and
    // its release flip the value once.
    if (press != 0) return 1;
    tickValue = tickValue == 0 ? 1 : 0;
    uip_skin::PlaySample(0);
    cUI_Base::OnAccept(press, nullptr); // the accept claim
    flags |= kRefresh;
    activated = 1;
    Update(); // the field callback sees the activation and the new value now
    // Set after the callback; kChanged makes the next Draw drop the mesh, which is how the tick
    // appears or goes.
    flags |= kChanged | kDataChanged;
    return 1;
}

// The pen is relative to the box's centre, with y growing downwards. For a 28 x 28 box, a 60 wide
// caption and an xHeight of 12, below gives (-32, 26), right (16, 11), above (-32, -17) and left
// (-80, 11); font 2 lowers the two side positions by 15.
void cUIP_TickBox::GetCaptionPen(float xHeight, float& x, float& y) const
{
    const float w = GetWorldWidth(), h = GetWorldHeight();
    const float fontDrop = fontIndex == 2 ? 15.0f : 0.0f;
    switch (captionPosition)
    {
    case kBelow:
        x = -captionWidth / 2 - 2, y = h / 2 + xHeight;
        break;
    case kRight:
        x = w / 2 + 2, y = h / 2 - xHeight / 2 + 3 + fontDrop;
        break;
    case kAbove:
        x = -captionWidth / 2 - 2, y = -h / 2 - 3;
        break;
    default:
        x = -(w / 2 + captionWidth + 6), y = h / 2 - xHeight / 2 + 3 + fontDrop;
        break;
    }
}

void cUIP_TickBox::AddCaption()
{
    cFont_Font* font = GetUIFont(fontIndex);
    if (caption[0] == 0 || font == nullptr) return;
    float x = 0.0f, y = 0.0f;
    GetCaptionPen(font->GetCellHeight(), x, y);
    font->drawOffsetX = std::trunc(x);
    font->drawOffsetY = std::trunc(y);
    cUI_Colour corner;
    GetEffectiveColour(0, corner);
    const cUI_Colour shadow = cUI_Colour::Modulated(shadowColour, corner);
    const float shadowOffset[2] = {1.0f, 1.0f};
    int32_t advance = 0;
    font->DrawText(advance, nullptr, caption, cUI_Colour::Modulated(textColour, corner), 4u, shadowOffset,
                   &shadow, nullptr, false);
}

int32_t cUIP_TickBox::Build()
{
    const Quarry_lib::qrTextureRef skin = uip_skin::PageTexture(kSkinPage);
    if (!skin) return 0;
    const bool focused = (flags2 & kFocused) != 0;
    // Remembers which box picture the mesh holds, so that Draw can tell when the focus has changed
    // since.
    drawnFocused = focused ? 1 : 0;
    cUI_Colour corners[4];
    GetEffectiveColours(corners);
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    cUI_Quad box =
        uip_skin::CentredCutOut(0, 0, GetWorldWidth(), GetWorldHeight(), focused ? kFocusedBox : kBox, skin);
    uip_skin::SetQuadColours(box, corners);
    batch.Add(box);
    if (tickValue != 0)
    {
        cUI_Quad tick = uip_skin::CentredCutOut(0, 0, kBoxSize, kBoxSize, kTick, skin);
        uip_skin::SetQuadColours(tick, corners);
        batch.Add(tick);
    }
    AddCaption();
    return 1;
}

int32_t cUIP_TickBox::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    const bool focused = (flags2 & kFocused) != 0;
    if (focused != (drawnFocused != 0) || (flags & kChanged)) InvalidateSprite();
    if (sprite.GetMesh() == nullptr)
    {
        // Without the skin page nothing is flushed and the flags stay set, so the next Draw tries
        // again.
        if (Build() == 0) return 0;
        GetUIQuadBatch().Flush(sprite);
        // A new mesh already has the current colours but has not been placed yet.
        flags = (flags | kTransformDirty) & ~kColourDirty;
    }
    if (IsColourChainDirty() && sprite.GetMesh() != nullptr)
    {
        cUI_CornerColours block;
        GetEffectiveColours(block.c);
        sprite.SetCornerColours(-1, block);
        flags &= ~kColourDirty;
    }
    if (flags & kTransformDirty) PlaceSpriteAtWorld(sprite, *this);
    PrepareSpriteShader(nullptr);
    sprite.Queue();
    flags &= ~kDrawnFlags;
    return 1;
}

int32_t cUIP_TickBox::AddDisplayString(std::vector<std::string>* list) const
{
    return list != nullptr ? AddUniqueString(caption, *list) : 0;
}
