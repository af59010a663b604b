/*
 * Shows a level as a row of icons that fills gradually. SetValue stores the target, and each Draw
 * first lets StepShown move shownValue toward it; a step that moves it sets kChanged, which makes
 * Draw drop the sprite and BuildIcons lay the row out again. Colour and position changes are
 * applied to the existing sprite without a rebuild.
 */
#include "ui/widgets/uip_level.h"

#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_skin.h"
#include "ui/widgets/uip_type_records.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uip_skin::sTexelRect kIcon{198, 28, 211, 40};
constexpr uip_skin::sTexelRect kBar{1, 137, 104, 149};
constexpr float kIconWidth = 13.0f, kIconHeight = 12.0f;
} // namespace

cUIP_Level::cUIP_Level()
{
    cUIP_Level::Reset();
}

cUIP_Level::~cUIP_Level()
{
    cUIP_Level::Reset();
}

std::unique_ptr<cUI_Base> cUIP_Level::Clone() const
{
    return CloneThrough(*this);
}

int32_t cUIP_Level::Reset()
{
    cUIP_Widget::Reset();
    SetWidth(100);
    SetHeight(35);
    levelFlags = kBackgroundBar;
    levelValue = 0;
    shownValue = 0.0f;
    label.reset();
    InvalidateGraphics();
    return 0;
}

void cUIP_Level::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Level*>(&source);
    auto* to = dynamic_cast<cUIP_Level*>(&destination);
    if (from == nullptr || to == nullptr) return;
    // Only the background bit is taken over; other bits of the destination's flags survive, and
    // its level value is not touched.
    to->levelFlags = (to->levelFlags & ~kBackgroundBar) | (from->levelFlags & kBackgroundBar);
    if (from->label) to->MakeTitleLabel()->Assign(*from->label);
}

int32_t cUIP_Level::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    const ui_widgets::sLevelRecord r =
        ui_widgets::ReadRecord<ui_widgets::sLevelRecord, ui_widgets::TransferLevelRecord>(extra);
    levelFlags = (levelFlags & ~kBackgroundBar) | (r.levelFlags & kBackgroundBar);
    if (r.label.stringId != 0) MakeTitleLabel()->LoadRecord(r.label, this);
    return 1;
}

void cUIP_Level::SetValue(int32_t v)
{
    if (v == levelValue) return;
    // A negative value is stored as given and shows no icons: the loop in BuildIcons does not run
    // and the fractional part is not above zero.
    levelValue = v > kMaxLevel ? kMaxLevel : v;
    flags |= kChanged;
}

int32_t cUIP_Level::OnPageEntered()
{
    // Starting from zero makes a positive level fill up again from an empty row on page entry.
    shownValue = 0.0f;
    return 1;
}

cUIP_Title* cUIP_Level::MakeTitleLabel()
{
    if (!label) label = std::make_unique<cUIP_Title>();
    return label.get();
}

int32_t cUIP_Level::DeleteTitleLabel()
{
    label.reset();
    return 1;
}

void cUIP_Level::StepShown(float frameFactor)
{
    const auto target = static_cast<float>(levelValue);
    if (shownValue == target) return;
    // Covers 5% of the remaining distance at a frame factor of 1: from 0 toward 8 the first step
    // gives 0.4, the second 0.78.
    shownValue += (target - shownValue) * frameFactor * 0.05f;
    // Landing exactly on the target lets the equality test above end the animation and its
    // rebuilds. For a falling value the difference is negative and so passes at once: from 5 to 2,
    // the step gives 4.85 and this line sets 2.
    if (target - shownValue < 0.1f) shownValue = target;
    flags |= kChanged;
}

int32_t cUIP_Level::BuildIcons()
{
    const float whole = std::trunc(shownValue);
    const float part = shownValue - whole;
    const Quarry_lib::qrTextureRef page = uip_skin::PageTexture(kSkinPage);
    if (!page) return 0;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    if (levelFlags & kBackgroundBar)
        batch.Add(uip_skin::CentredCutOut(0, 0, kBar.Width(), kBar.Height(), kBar, page));
    // The size becomes that of eight icon slots, 104 by 12, replacing the earlier one.
    SetWidth(kMaxLevel * kIconWidth);
    SetHeight(kIconHeight);
    // Centre of the first of eight fixed slots, -45.5; the eighth lies at +45.5. Icons keep their
    // places however many are shown.
    float x = -3.5f * kIconWidth;
    for (int32_t i = 0; i < static_cast<int32_t>(whole); ++i, x += kIconWidth)
        batch.Add(uip_skin::CentredCutOut(x, 0, kIconWidth, kIconHeight, kIcon, page));
    if (part > 0.0f)
    {
        cUI_Quad last = uip_skin::CentredCutOut(x, 0, kIconWidth, kIconHeight, kIcon, page);
        // The fraction becomes the alpha of the next icon: a shown value of 3.25 gives three full
        // icons and a fourth with alpha 64. The cap keeps the result within a byte.
        for (cUI_Colour& c : last.colours)
            c.a = static_cast<uint8_t>(std::min(part * 256.0f, 255.0f));
        batch.Add(last);
    }
    batch.Flush(sprite);
    return 1;
}

int32_t cUIP_Level::Draw(int32_t pass)
{
    // Runs before the pass test, so a call with pass -1 also advances the animation.
    StepShown(uip_skin::FrameFactor());
    if (pass == -1) return 1;
    if (flags & kChanged) InvalidateSprite();
    if (sprite.GetMesh() == nullptr)
    {
        BuildIcons();
        flags = (flags & ~kColourDirty) | kTransformDirty;
    }
    // With layout bit 3 set, a colour or data change in the parent has to recolour this element as
    // well.
    if (parent != nullptr && GetLayoutBit(3) != 0 &&
        (parent->IsColourChainDirty() || (parent->flags & kDataChanged)))
        flags |= kColourDirty;
    if (IsColourChainDirty() && sprite.GetMesh() != nullptr)
    {
        cUI_CornerColours block;
        GetEffectiveColours(block.c);
        sprite.SetCornerColours(-1, block);
        flags &= ~kColourDirty;
    }
    if (flags & kTransformDirty)
    {
        // The quads are laid out around zero, so the world position is used directly, without
        // taking off half the size.
        sprite.matrix = matrix;
        sprite.matrix(3, 0) = std::trunc(worldPosition[0]);
        sprite.matrix(3, 1) = std::trunc(worldPosition[1]);
        sprite.matrix(3, 2) = 1.0f;
    }
    PrepareSpriteShader(nullptr);
    sprite.Queue();
    uip_skin::DrawOwnedLabel(label.get(), *this, sprite);
    flags &= ~kDrawnFlags;
    return 1;
}

int32_t cUIP_Level::AddDisplayString(std::vector<std::string>* list) const
{
    return list != nullptr && label ? AddUniqueString(label->text, *list) : 0;
}
