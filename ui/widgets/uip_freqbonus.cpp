/*
 * Draws a number coloured by its value band, with a grade icon to its right and an optional label.
 * Setters and Load only store state; Draw calls Build when the icon sprite has no mesh, then
 * places and queues the result. Number and icon live in two sprites, queued under different shader
 * set-ups but sharing one matrix. InvalidateSprite therefore has to drop both, and the text width
 * measured in Build feeds both the icon's position and right alignment.
 */
#include "ui/widgets/uip_freqbonus.h"

#include "engine/core/q_log.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_skin.h"
#include "ui/widgets/uip_widget.h"
#include "ui/widgets/uip_type_records.h"

#include <cmath>
#include <cstdio>

namespace
{
// Grade icons 1..7; the eighth of the table is the spreadsheet cell's alone.
constexpr uip_skin::sTexelRect kGrades[cUIP_FreqBonus::kMaxGrade] = {
    {78, 170, 94, 186},  {78, 190, 94, 206},  {78, 210, 94, 226},  {78, 230, 94, 246},
    {98, 170, 114, 186}, {98, 190, 114, 206}, {98, 210, 114, 226},
};
// Corners 0 and 2, corners 1 and 3, by band.
constexpr cUI_Colour kBandColours[4][2] = {
    {{255, 253, 159, 157}, {255, 254, 6, 7}},
    {{255, 254, 253, 160}, {255, 254, 179, 0}},
    {{255, 161, 220, 254}, {255, 3, 162, 253}},
    {{255, 160, 218, 159}, {255, 2, 113, 0}},
};
} // namespace

cUIP_FreqBonus::cUIP_FreqBonus()
{
    cUIP_FreqBonus::Reset();
}

cUIP_FreqBonus::~cUIP_FreqBonus()
{
    cUIP_FreqBonus::Reset();
}

std::unique_ptr<cUI_Base> cUIP_FreqBonus::Clone() const
{
    return CloneThrough(*this);
}

int32_t cUIP_FreqBonus::Reset()
{
    // The base is reset first, so the size set below replaces whatever size the base leaves.
    cUI_Base::Reset();
    SetWidth(200);
    SetHeight(30);
    bonusValue = 0;
    grade = 4;
    alignment = kAlignLeft;
    textWidth = 1.0f;
    numberSprite.Reset();
    label.reset();
    return 0;
}

void cUIP_FreqBonus::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUI_Base::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_FreqBonus*>(&source);
    auto* to = dynamic_cast<cUIP_FreqBonus*>(&destination);
    if (from == nullptr || to == nullptr) return;
    // The value and the grade stay the destination's own. A source without a label leaves the
    // destination's label in place, which is why Assign resets before copying.
    to->alignment = from->alignment;
    to->textWidth = from->textWidth;
    to->numberSprite.Reset();
    if (from->label) to->MakeTitleLabel()->Assign(*from->label);
}

cUIP_FreqBonus& cUIP_FreqBonus::Assign(const cUIP_FreqBonus& other)
{
    if (&other == this) return *this;
    Reset();
    CopyFrom(other, *this);
    return *this;
}

int32_t cUIP_FreqBonus::InvalidateSprite()
{
    const int32_t answer = cUI_Base::InvalidateSprite();
    // The base knows nothing of this second sprite; left alone, it would keep showing the old
    // number.
    if (numberSprite.GetMesh() != nullptr) numberSprite.Reset();
    return answer;
}

int32_t cUIP_FreqBonus::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    LoadRecord(page, record);
    const ui_widgets::sFreqBonusRecord r =
        ui_widgets::ReadRecord<ui_widgets::sFreqBonusRecord, ui_widgets::TransferFreqBonusRecord>(extra);
    alignment = r.alignment;
    if (r.label.stringId != 0) MakeTitleLabel()->LoadRecord(r.label, this);
    return 1;
}

void cUIP_FreqBonus::SetValue2(int32_t v)
{
    // A grade below 0 would index before the icon table. Grades from 8 up show no icon, as 0 does, so the
    // stored grade stays within 0..7 and draws what it drew before.
    if (v < 0)
        Quarry_lib::qLog_Printf("Frequency bonus %s: grade %d is below 0, none is shown\n", name.c_str(), v);
    grade = v < 0 || v > kMaxGrade ? 0 : v;
}

cUIP_Title* cUIP_FreqBonus::MakeTitleLabel()
{
    // Created on first use and then reused, so repeated calls return the same label. The element
    // owns it: the pointer dies with DeleteTitleLabel or Reset.
    if (!label) label = std::make_unique<cUIP_Title>();
    return label.get();
}

int32_t cUIP_FreqBonus::DeleteTitleLabel()
{
    label.reset();
    return 1;
}

int32_t cUIP_FreqBonus::GetBand(int32_t value)
{
    return value <= 25 ? 0 : value <= 75 ? 1 : value <= 90 ? 2 : 3;
}

cUI_Colour cUIP_FreqBonus::BandColour(int32_t corner, int32_t value) const
{
    cUI_Colour element;
    GetEffectiveColour(corner, element);
    // The remainder picks the colour of the pair: value 60 is in band 1, so corner 3 takes the
    // second entry, {255, 254, 179, 0}, before modulation.
    return cUI_Colour::Modulated(kBandColours[GetBand(value)][corner % 2], element);
}

int32_t cUIP_FreqBonus::Build(cUI_Sprite& target)
{
    cFont_Font* font = GetUIFont(1);
    if (font == nullptr) return 0;
    // kNoValue is a marker, not a quantity. GetBand would put it in band 3, so it is tested here
    // and drawn as a white "~".
    const bool none = bonusValue == kNoValue;
    char text[16];
    if (none)
        std::snprintf(text, sizeof text, "~");
    else
        std::snprintf(text, sizeof text, "%d", bonusValue);
    font->drawOffsetX = font->drawOffsetY = 0.0f;
    int32_t advance = 0;
    font->DrawText(advance, &numberSprite, text, none ? g_UIColourWhite : BandColour(0, bonusValue), 0u,
                   g_UIUnitScale, &g_UIColourBlack2, nullptr, true);
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    // Measured before the early return below, because Draw needs the width for right alignment
    // even when no icon is shown.
    textWidth = font->GetTextWidth(text);
    // Grade 0 (and so 8 and above, and below 0) and no value show the number alone.
    if (grade <= 0 || grade > kMaxGrade || none) return 1;
    const Quarry_lib::qrTextureRef page = uip_skin::PageTexture(kSkinPage);
    if (!page) return 0;
    const uip_skin::sTexelRect& icon = kGrades[grade - 1];
    // The icon starts 2 units right of the number. At the default height of 30 its vertical offset
    // is -26.
    cUI_Quad quad =
        uip_skin::CutOut(textWidth + 2, -(GetWorldHeight() - 4), icon.Width(), icon.Height(), icon, page);
    for (int32_t k = 0; k < 4; ++k)
        quad.colours[k] = BandColour(k, bonusValue);
    batch.Add(quad);
    batch.Flush(target);
    return 1;
}

int32_t cUIP_FreqBonus::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    if ((flags & kChanged) || IsColourChainDirty()) InvalidateSprite();
    // The label follows the element, so a move has to mark it as changed too.
    if (label && (flags & kTransformDirty)) label->flags |= cUIP_Title::kChanged;
    if (sprite.GetMesh() == nullptr)
    {
        Build(sprite);
        // A rebuild can change textWidth, and with it the right-aligned origin, so the matrix is
        // worked out again.
        flags |= kTransformDirty;
    }
    // Either sprite alone is enough to go on. With neither, the return leaves the flags set for a
    // later draw.
    if (sprite.GetMesh() == nullptr && numberSprite.GetMesh() == nullptr) return 1;
    if (flags & kTransformDirty)
    {
        const float W = GetWorldWidth(), H = GetWorldHeight();
        // The offset runs from the element's centre back to the start of the text. With width 200
        // at x 300, unscaled and unrotated, left alignment starts at 200; right alignment with
        // text 30 wide gives 46 - 100 = -54, so it starts at 354 and leaves 46 units for text and
        // icon. Other alignment values start at the centre.
        const float o = alignment == kAlignLeft    ? W * 0.5f
                        : alignment == kAlignRight ? textWidth + 16 - W * 0.5f
                                                   : 0.0f;
        // A zero scale would divide by zero, so the offset is then used as it is.
        const float scaled = worldScale[0] != 0.0f ? o / worldScale[0] : o;
        const cFont_Font* font = GetUIFont(1);
        const float lineHeight = font != nullptr ? font->GetLineHeight() : 0.0f;
        sprite.matrix = matrix;
        sprite.matrix(3, 0) = std::trunc(worldPosition[0] - matrix(0, 0) * scaled);
        sprite.matrix(3, 1) = std::trunc(worldPosition[1] + H * 0.5f + lineHeight - matrix(0, 1) * scaled);
        sprite.matrix(3, 2) = 1.0f;
    }
    // Copied on each draw, so the number and the icon cannot drift apart.
    numberSprite.matrix = sprite.matrix;
    PrepareElementShader(&numberSprite.matrix);
    numberSprite.Queue();
    PrepareSpriteShader(nullptr);
    sprite.Queue();
    uip_skin::DrawOwnedLabel(label.get(), *this, sprite);
    flags &= ~kDrawnFlags;
    return 1;
}

int32_t cUIP_FreqBonus::AddDisplayString(std::vector<std::string>* list) const
{
    return list != nullptr && label ? AddUniqueString(label->text, *list) : 0;
}
