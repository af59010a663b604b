/*
 * Draws a bar whose fill follows a bound integer, together with a number text and an optional
 * caption. Draw drives the work: Animate moves shownValue toward scalerValue, and when that or a
 * colour change calls for it, BuildHorizontal or BuildVertical makes new meshes, which are then
 * placed and queued. Fill length and colour band come from shownValue, while the text comes from
 * scalerValue, so a rebuilt number shows the final value while the bar is still moving. GetFont
 * has to run before a build, because the layout uses the number width and height it measures.
 */
#include "ui/widgets/uip_scaler.h"

#include "engine/core/q_log.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_skin.h"
#include "ui/widgets/uip_type_records.h"

#include <cmath>
#include <cstdio>

namespace
{
// Red, green and blue of the two corner kinds by band.
constexpr uint8_t kBands[4][2][3] = {
    {{253, 159, 157}, {254, 6, 7}},
    {{254, 253, 160}, {254, 179, 0}},
    {{161, 220, 254}, {3, 162, 253}},
    {{160, 218, 159}, {2, 113, 0}},
};

// Leaves the corner colours alone, so the caller sets them. x and y count from the sprite's
// origin, which Draw puts at the inner top left corner of the bar.
cUI_Quad Plain(float x, float y, float w, float h)
{
    cUI_Quad quad;
    quad.x = x;
    quad.y = y;
    quad.width = w;
    quad.height = h;
    quad.flags = cUI_Quad::kAnchored;
    return quad;
}

// Alpha is halved along with the colour parts: {255, 254, 6, 7} becomes {127, 127, 3, 3}.
cUI_Colour Halved(cUI_Colour c)
{
    return {static_cast<uint8_t>(c.a / 2), static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
            static_cast<uint8_t>(c.b / 2)};
}
} // namespace

cUIP_Scaler::cUIP_Scaler()
{
    cUIP_Scaler::Reset();
}

cUIP_Scaler::~cUIP_Scaler()
{
    cUIP_Scaler::Reset();
}

std::unique_ptr<cUI_Base> cUIP_Scaler::Clone() const
{
    return CloneThrough(*this);
}

int32_t cUIP_Scaler::Reset()
{
    cUIP_Widget::Reset();
    styleBits = kLevelColours | kSmooth;
    maximum = 100;
    scalerValue = 100;
    shownValue = 0.0f;
    numberSprite.Reset();
    label.reset();
    SetWidth(100);
    SetHeight(35);
    // The parts are alpha, red, green, blue. These two colours equal band 1 of kBands, so a bar
    // without kLevelColours starts with the look of the middle band.
    colours[0] = colours[2] = {255, 254, 253, 160};
    colours[1] = colours[3] = {255, 254, 179, 0};
    flags |= kColourDirty;
    InvalidateGraphics();
    return 0;
}

void cUIP_Scaler::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Scaler*>(&source);
    auto* to = dynamic_cast<cUIP_Scaler*>(&destination);
    if (from == nullptr || to == nullptr) return;
    to->scalerValue = from->scalerValue;
    to->maximum = from->maximum;
    to->shownValue = from->shownValue;
    constexpr uint32_t kCopied = kNumberMask | kLevelColours | kSmooth | kReversed;
    // The upright bit is cleared in the destination and not taken from the source, so a copy of an
    // upright bar lies across until kVertical is set again.
    to->styleBits = (to->styleBits & ~(kCopied | kVertical)) | (from->styleBits & kCopied);
    to->flags |= kChanged;
    to->numberSprite.Reset();
    // A source without a label leaves a label the destination already has in place.
    if (from->label) to->MakeTitleLabel()->Assign(*from->label);
}

int32_t cUIP_Scaler::InvalidateSprite()
{
    cUIP_Widget::InvalidateSprite();
    if (numberSprite.GetMesh() != nullptr) numberSprite.Reset();
    return 1;
}

int32_t cUIP_Scaler::InvalidateGraphics()
{
    // The number goes together with the bar's mesh: BuildHorizontal does not clear numberSprite at
    // position 0 and relies on it being empty by then.
    numberSprite.Reset();
    return InvalidateAndMarkChanged();
}

int32_t cUIP_Scaler::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    const ui_widgets::sScalerRecord r =
        ui_widgets::ReadRecord<ui_widgets::sScalerRecord, ui_widgets::TransferScalerRecord>(extra);
    // The widget part is already loaded here. A refused record leaves style, maximum and label as
    // they were, so maximum stays usable as a divisor.
    if (r.maximum < 1)
    {
        Quarry_lib::qLog_Printf("Scaler %s: maximum %d is below 1, the record is refused\n", name.c_str(),
                                r.maximum);
        return 0;
    }
    styleBits = (styleBits & ~kRecordBits) | (r.style & kRecordBits);
    maximum = r.maximum;
    if (r.label.stringId != 0) MakeTitleLabel()->LoadRecord(r.label, this);
    return 1;
}

int32_t cUIP_Scaler::OnPageEntered()
{
    // The fill starts from empty at each entry, and with kSmooth it then grows to the value again.
    shownValue = 0.0f;
    return 1;
}

cUIP_Title* cUIP_Scaler::MakeTitleLabel()
{
    if (!label) label = std::make_unique<cUIP_Title>();
    return label.get();
}

int32_t cUIP_Scaler::DeleteTitleLabel()
{
    label.reset();
    return 1;
}

void cUIP_Scaler::Animate()
{
    // kNoValue is a large marker number, so it is swapped for 1; otherwise the fill would run
    // toward 31268.
    const float target = scalerValue == kNoValue ? 1.0f : static_cast<float>(scalerValue);
    if (!(styleBits & kSmooth))
    {
        shownValue = target;
        return;
    }
    // A bar at rest leaves before kChanged is set, which spares it a rebuild at every Draw.
    if (shownValue == target) return;
    // Each step covers a tenth of the remaining gap, scaled by the frame factor: at factor 1 a
    // value of 80 gives 8, then 15.2, then 21.68. Such steps keep shrinking, so a gap below 0.1 is
    // closed at once.
    if (std::fabs(target - shownValue) < 0.1f)
        shownValue = target;
    else
        shownValue += (target - shownValue) * 0.1f * uip_skin::ClampedFrameFactor();
    flags |= kChanged;
}

int32_t cUIP_Scaler::GetBand() const
{
    // The upper limits belong to the lower band: 50 of 200 is 25 percent and gives band 0, 51
    // gives band 1. The band follows the shown value, so colours change while the bar moves.
    const float p = shownValue / static_cast<float>(maximum) * 100.0f;
    return p <= 25.0f ? 0 : p <= 75.0f ? 1 : p <= 90.0f ? 2 : 3;
}

cUI_Colour cUIP_Scaler::GetBarColour(int32_t cornerKind) const
{
    cUI_Colour corner;
    GetEffectiveColour(cornerKind, corner);
    if (!(styleBits & kLevelColours)) return corner;
    const uint8_t* rgb = kBands[GetBand()][cornerKind != 0 ? 1 : 0];
    // Alpha stays that of the element, so its transparency still applies to the level colours.
    return {corner.a, rgb[0], rgb[1], rgb[2]};
}

void cUIP_Scaler::FormatNumber(char (&out)[16]) const
{
    // The longest int32_t text, "-2147483648", needs 12 bytes with its terminator and fits the 16.
    if (scalerValue == kNoValue)
        std::snprintf(out, sizeof out, "~");
    else
        std::snprintf(out, sizeof out, "%d", scalerValue);
}

cFont_Font* cUIP_Scaler::GetFont()
{
    // The measuring happens once, when the font is first obtained. The width of "100" plus 2 is
    // the room kept for a number beside the bar, whatever the actual text is.
    if (font == nullptr && (font = GetUIFont(1)) != nullptr)
    {
        numberWidth = font->GetTextWidth("100") + 2.0f;
        numberHeight = font->GetCellHeight();
    }
    return font;
}

void cUIP_Scaler::BuildHorizontal()
{
    const float W = GetWorldWidth(), H = GetWorldHeight();
    // The border is an eighth of the height. With W 200 and H 40, b is 5, iw 190 and ih 30; half
    // of the maximum without a number beside gives f = 95.
    const float b = H / 8, iw = W - 2 * b, ih = H - 2 * b;
    const int32_t position = GetNumberPosition();
    const bool beside = position == 1 || position == 2;
    const float len = beside ? iw - numberWidth : iw;
    const float f = std::trunc(shownValue / static_cast<float>(maximum) * len);
    cUI_Colour corner0;
    GetEffectiveColour(0, corner0);
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    cUI_Quad track = Plain(-5.0f, H / 2, beside ? len + 3 : W + 3, 0.75f * ih);
    for (cUI_Colour& c : track.colours)
        c = cUI_Colour::Modulated(g_UIColourBlack, corner0);
    batch.Add(track);
    float ox = 0.0f;
    // Reversed bars keep their right end fixed and grow leftward: with the numbers above, ox is
    // 200 - 95 - 9 = 96. Position 2 also leaves room for the number on the right.
    if (styleBits & kReversed) ox = position == 2 ? W - f - (numberWidth + 3) - b : W - f - (b + 4);
    cUI_Quad fill = Plain(ox, 0.0f, f, ih);
    fill.colours[0] = fill.colours[3] = GetBarColour(1);
    fill.colours[1] = fill.colours[2] = GetBarColour(0);
    batch.Add(fill);
    batch.Flush(sprite);
    if (position != 0 && font != nullptr)
    {
        char text[16];
        FormatNumber(text);
        const float tw = font->GetTextWidth(text);
        // Position 1 puts the text left of the origin, at a negative x; Draw moves the whole
        // sprite right by numberWidth to make that room. Other positions than 1 and 2 centre it
        // over the bar.
        const float x = position == 1 ? -tw - 14 : position == 2 ? W - b - tw : (W - tw) / 2;
        font->drawOffsetX = std::trunc(x);
        font->drawOffsetY = std::trunc(H / 2 - b + numberHeight / 2);
        const bool none = scalerValue == kNoValue;
        const cUI_Colour shadow{255, 0, 0, 0};
        int32_t advance = 0;
        font->DrawText(advance, &numberSprite, text, none ? g_UIColourWhite : GetBarColour(1), none ? 0u : 4u,
                       nullptr, &shadow, nullptr, true);
    }
}

void cUIP_Scaler::BuildVertical()
{
    const float W = GetWorldWidth(), H = GetWorldHeight();
    const float b = W / 8, iw = W - 2 * b, ih = H - 2 * b;
    const int32_t position = GetNumberPosition();
    const float len = position == 1 || position == 2 ? ih - numberHeight : ih;
    const float f = std::trunc(shownValue / static_cast<float>(maximum) * len);
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    // The half-strength frame reaches 2 units past the fill on the sides, so it is left out while
    // the fill is 6 units or shorter.
    if (f > 6.0f)
    {
        cUI_Quad frame = Plain(-2.0f, len - f - 2, iw + 4, f + 4);
        frame.colours[0] = frame.colours[3] = Halved(GetBarColour(1));
        frame.colours[1] = frame.colours[2] = Halved(GetBarColour(0));
        batch.Add(frame);
    }
    // The fill stands on the lower end: its top is at len - f and moves up as f grows.
    cUI_Quad fill = Plain(0.0f, len - f, iw - 1, f);
    fill.colours[0] = fill.colours[3] = GetBarColour(1);
    fill.colours[1] = fill.colours[2] = GetBarColour(0);
    batch.Add(fill);
    batch.Flush(sprite);
    if (position == 0 || font == nullptr)
    {
        numberSprite.Reset();
        return;
    }
    char text[16];
    FormatNumber(text);
    const bool none = scalerValue == kNoValue;
    font->drawOffsetX = std::trunc(3 * W / 8 - numberWidth / 2);
    font->drawOffsetY = std::trunc(position == 1   ? H - numberHeight / 4
                                   : position == 2 ? numberHeight + 2 - b
                                                   : H / 2);
    cUI_Colour corner0;
    GetEffectiveColour(0, corner0);
    const cUI_Colour shadow = cUI_Colour::Modulated({255, 0, 0, 0}, corner0);
    int32_t advance = 0;
    font->DrawText(advance, &numberSprite, text, none ? GetBarColour(1) : g_UIColourWhite, none ? 0u : 4u,
                   nullptr, &shadow, nullptr, true);
}

int32_t cUIP_Scaler::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    // Runs before the flag test because a step of the fill sets kChanged, which has to cause the
    // rebuild in this same pass.
    Animate();
    if ((flags & kChanged) || IsColourChainDirty()) InvalidateGraphics();
    if (label && (flags & kTransformDirty)) label->Invalidate();
    const bool vertical = (styleBits & kVertical) != 0;
    if (flags & kChanged)
    {
        GetFont();
        if (vertical)
            BuildVertical();
        else
            BuildHorizontal();
        // The build has just used the current colours, so the own colour flag can go. The new mesh
        // has no place yet, hence kTransformDirty.
        flags = (flags & ~kColourDirty) | kTransformDirty;
    }
    if (sprite.GetMesh() != nullptr)
    {
        if (IsColourChainDirty())
        {
            cUI_CornerColours block;
            if (vertical)
                for (int32_t i = 0; i < 4; ++i)
                    block.c[i] = colours[i];
            else
                GetEffectiveColours(block.c);
            sprite.SetCornerColours(-1, block);
            flags &= ~kColourDirty;
        }
        if (flags & kTransformDirty)
        {
            const float W = GetWorldWidth(), H = GetWorldHeight();
            const float b = vertical ? W / 8 : H / 8;
            // Shifts from the element's centre to the inner corner, the origin the builders lay
            // out from. An upright bar with W 40 has b 5 and dx -15.
            float dx = -(W / 2 - b), dy = -(H / 2 - b);
            if (!vertical && GetNumberPosition() == 1) dx += numberWidth;
            sprite.matrix = matrix;
            sprite.matrix(3, 0) = std::trunc(worldPosition[0] + dx);
            sprite.matrix(3, 1) = std::trunc(worldPosition[1] + dy);
            sprite.matrix(3, 2) = 1.0f;
        }
    }
    PrepareSpriteShader(nullptr);
    sprite.Queue();
    if (numberSprite.GetMesh() != nullptr)
    {
        // The text offsets were put in through the font's draw offsets at build time, so the
        // number shares the bar's matrix unchanged.
        numberSprite.matrix = sprite.matrix;
        PrepareElementShader(&numberSprite.matrix);
        if (scalerValue == kNoValue)
            numberSprite.Queue();
        else
        {
            cUI_Colour corner0;
            GetEffectiveColour(0, corner0);
            numberSprite.QueueShadowed(g_UIUnitScale[0], g_UIUnitScale[1],
                                       cUI_Colour::Modulated(g_UIColourBlack2, corner0));
        }
    }
    uip_skin::DrawOwnedLabel(label.get(), *this, sprite);
    flags &= ~kDrawnFlags;
    return 1;
}

int32_t cUIP_Scaler::AddDisplayString(std::vector<std::string>* list) const
{
    return list != nullptr && label ? AddUniqueString(label->text, *list) : 0;
}
