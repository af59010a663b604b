/*
 * Shows one skill of a person as a stack of sprites. Update takes the skill from the data handle
 * and names the icon texture after the skill's type; Draw builds whatever sprites are missing,
 * places them by the disc's matrix and queues them. The kChanged flag joins the two: a refresh
 * sets it, and the next Draw drops the sprites so that level, colour and icon are baked in afresh.
 * The wheel's angle advances per draw and goes into the wheel's matrix alone. Nothing is queued
 * until disc, wheel and icon all have a mesh.
 */
#include "ui/widgets/uip_spinner.h"

#include "game/people/char_skill_types.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_texture.h"
#include "ui/widgets/uip_skin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace
{
constexpr uip_skin::sTexelRect kDisc{0, 0, 63, 63};
constexpr uip_skin::sTexelRect kWheel{71, 8, 115, 50};
constexpr uip_skin::sTexelRect kHighlight{128, 0, 191, 63};
constexpr float kDiscSize = 63.0f;

// The rings lie in two rows of four 64-texel cells, levels 1 to 4 from y 64 and levels 5 to 8 from
// y 128. Level 6 gives column 64 * (5 % 4) = 64 and top 128. The level must be within 1..8, which
// GetShownLevel ensures; 0 would give column -64.
uip_skin::sTexelRect Ring(int32_t level)
{
    const float column = static_cast<float>(64 * ((level - 1) % 4));
    const float top = level <= 4 ? 64.0f : 128.0f;
    return {column, top, column + 63, top + 63};
}
} // namespace

cUIP_Spinner::cUIP_Spinner()
{
    cUIP_Spinner::Reset();
}

cUIP_Spinner::~cUIP_Spinner()
{
    cUIP_Spinner::Reset();
}

std::unique_ptr<cUI_Base> cUIP_Spinner::Clone() const
{
    return CloneThrough(*this);
}

int32_t cUIP_Spinner::Reset()
{
    cUIP_Widget::Reset();
    skill = nullptr;
    angle = 0.0f;
    iconTexture.reset();
    flags |= kFocusable;
    flags2 |= kPassFocusRecord;
    SetWidth(64);
    SetHeight(64);
    InvalidateSprite();
    return 0;
}

void cUIP_Spinner::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    auto* to = dynamic_cast<cUIP_Spinner*>(&destination);
    if (to == nullptr) return;
    to->flags |= kChanged;
    // The copy looks the skill up again through its own data handle, and kChanged makes its next
    // Draw build new sprites.
    to->skill = nullptr;
    to->wheelSprite.Reset();
    to->highlightSprite.Reset();
    to->iconSprite.Reset();
    to->iconTexture.reset(); // the copy fetches its own on its next refresh
}

int32_t cUIP_Spinner::InvalidateSprite()
{
    if (wheelSprite.GetMesh() != nullptr) wheelSprite.Reset();
    if (highlightSprite.GetMesh() != nullptr) highlightSprite.Reset();
    if (iconSprite.GetMesh() != nullptr) iconSprite.Reset();
    return cUIP_Widget::InvalidateSprite();
}

int32_t cUIP_Spinner::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    flags2 |= kPassFocusRecord;
    return 1;
}

int32_t cUIP_Spinner::OnFocusGained()
{
    cUIP_Widget::OnFocusGained();
    return 1;
}

int32_t cUIP_Spinner::OnFocusLost()
{
    cUIP_Widget::OnFocusLost();
    return 1;
}

int32_t cUIP_Spinner::Update()
{
    if (const cUI_Base* linked = dataLink.GetLinkedElement();
        linked != nullptr && (linked->flags & kDataChanged))
        flags |= kRefresh;
    // Ring, wheel colour and icon are fixed in the sprites when these are built, so a refresh has
    // to force a rebuild to show new values.
    if (flags & kRefresh) flags |= kChanged;
    if (cUIP_Widget::Update() == 0) return 1;
    const RecordRef handle = dataHandle;
    // Another kind of record leaves the skill shown so far in place.
    if (handle.index == 0 || handle.kind != kKindSkill) return 1;
    skill = handle.GetSkill();
    if (!iconTexture) iconTexture = std::make_unique<cUI_RepTex>();
    const cCharSkillType* type = skill != nullptr ? skill->GetType() : nullptr;
    // A skill without a type keeps the icon it had: there is no name to show.
    if (type == nullptr) return 1;
    char icon[64];
    if (type->GetIconName(0, icon, sizeof icon) == nullptr) return 1;
    // Folder and extension take 20 characters, so even a 63-character icon name fits with its
    // terminator.
    char path[128];
    std::snprintf(path, sizeof path, "TEXTURES\\SKILLS\\%s.PNG", icon);
    return iconTexture->SetName(path) != 0 ? 1 : 0;
}

int32_t cUIP_Spinner::GetShownLevel() const
{
    if (skill == nullptr) return 8;
    const int32_t level = skill->GetLevel();
    return level < 1 ? 1 : level > 8 ? 8 : level;
}

cUI_Colour cUIP_Spinner::GetWheelColour() const
{
    if (skill == nullptr) return g_UIColourWhite;
    return skill->used != 0 ? cUI_Colour{255, 0, 255, 0} : cUI_Colour{255, 255, 0, 0};
}

void cUIP_Spinner::TurnWheel(float frameFactor)
{
    if (skill == nullptr) return;
    // A skill at kMaxRating gains 3 degrees per draw at frame factor 1, a full turn in 120 draws.
    angle += frameFactor * (skill->rating / cPersonSkill::kMaxRating * 3.0f);
    if (angle >= 360.0f) angle = 0.0f;
}

int32_t cUIP_Spinner::BuildDisc()
{
    const Quarry_lib::qrTextureRef page = uip_skin::PageTexture(kSkinPage);
    if (!page) return 0;
    cUI_Colour corners[4];
    GetEffectiveColours(corners);
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    // Disc and ring go into one sprite and so share one matrix; the ring is added second to lie on
    // the disc.
    for (const uip_skin::sTexelRect& rect : {kDisc, Ring(GetShownLevel())})
    {
        cUI_Quad quad = uip_skin::CentredCutOut(0, 0, kDiscSize, kDiscSize, rect, page);
        uip_skin::SetQuadColours(quad, corners);
        batch.Add(quad);
    }
    batch.Flush(sprite);
    return 1;
}

int32_t cUIP_Spinner::BuildWheel()
{
    const Quarry_lib::qrTextureRef page = uip_skin::PageTexture(kSkinPage);
    if (!page) return 0;
    cUI_Quad quad = uip_skin::CentredCutOut(0, 0, kWheel.Width(), kWheel.Height(), kWheel, page);
    // The colour is baked into the quad, so a change of the used flag shows only after the next
    // rebuild.
    for (cUI_Colour& c : quad.colours)
        c = GetWheelColour();
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    batch.Add(quad);
    batch.Flush(wheelSprite);
    return 1;
}

int32_t cUIP_Spinner::BuildIcon()
{
    if (!iconTexture)
    {
        iconSprite.Reset();
        return 1;
    }
    // With no skill or no texture the icon sprite gets no mesh here, and Draw then stops before it
    // queues anything.
    if (skill == nullptr || !iconTexture->GetTexture()) return 1;
    const Quarry_lib::qrTextureRef& texture = iconTexture->GetTexture();
    // The icon is drawn at its image's own size; the cut-out 0..256 spans the whole texture
    // whatever that size is.
    cUI_Quad quad =
        uip_skin::CentredCutOut(0, 0, static_cast<float>(GetImageWidth(texture)),
                                static_cast<float>(GetImageHeight(texture)), {0, 0, 256, 256}, texture);
    cUI_Colour corners[4];
    GetEffectiveColours(corners);
    uip_skin::SetQuadColours(quad, corners);
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    batch.Add(quad);
    batch.Flush(iconSprite);
    return 1;
}

int32_t cUIP_Spinner::BuildHighlight()
{
    const Quarry_lib::qrTextureRef page = uip_skin::PageTexture(kSkinPage);
    if (!page) return 0;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    batch.Add(uip_skin::CentredCutOut(-1, -1, kDiscSize, kDiscSize, kHighlight, page));
    batch.Flush(highlightSprite);
    return 1;
}

// Puts a sprite 2 units left of and above the disc at the same depth, in whole units: a disc at
// 100 gives 98. The disc's matrix must be set first, and a call to qmMatrix44_Identity on the
// target must come before this one, since it would wipe the position.
void cUIP_Spinner::PlaceOnDisc(cUI_Sprite& target) const
{
    target.matrix(3, 0) = std::trunc(sprite.matrix(3, 0) - 2.0f);
    target.matrix(3, 1) = std::trunc(sprite.matrix(3, 1) - 2.0f);
    target.matrix(3, 2) = sprite.matrix(3, 2);
}

int32_t cUIP_Spinner::Draw(int32_t pass)
{
    if (cUIP_Widget::Draw(pass) == 0) return 1;
    if (flags & kChanged) InvalidateSprite();
    if (sprite.GetMesh() == nullptr)
    {
        BuildDisc();
        BuildWheel();
        BuildIcon();
        flags |= kTransformDirty;
    }
    // This return leaves the flags uncleared, so a pending kChanged makes the next Draw try the
    // build again.
    if (sprite.GetMesh() == nullptr || wheelSprite.GetMesh() == nullptr || iconSprite.GetMesh() == nullptr)
        return 1;
    const bool focused = (flags2 & kFocused) != 0;
    if (focused && highlightSprite.GetMesh() == nullptr)
    {
        BuildHighlight();
        flags |= kTransformDirty;
    }
    else if (!focused && highlightSprite.GetMesh() != nullptr)
        highlightSprite.Reset();
    if (flags & kTransformDirty)
    {
        sprite.matrix = matrix;
        sprite.matrix(3, 0) = std::trunc(worldPosition[0]);
        sprite.matrix(3, 1) = std::trunc(worldPosition[1]);
        sprite.matrix(3, 2) = 1.0f;
    }
    iconSprite.matrix = sprite.matrix;
    PlaceOnDisc(iconSprite);
    if (skill != nullptr)
    {
        TurnWheel(uip_skin::FrameFactor());
        const float radians = angle * std::numbers::pi_v<float> / 180.0f;
        // The matrix starts from identity on each draw, so the turn comes from angle alone and
        // does not pile up. The quad is centred on (0, 0), which makes the wheel spin about its
        // own middle.
        Quarry_lib::qmMatrix44_Identity(wheelSprite.matrix);
        wheelSprite.matrix(0, 0) = std::cos(radians);
        wheelSprite.matrix(0, 1) = std::sin(radians);
        wheelSprite.matrix(1, 0) = -std::sin(radians);
        wheelSprite.matrix(1, 1) = std::cos(radians);
        PlaceOnDisc(wheelSprite);
        if (focused && highlightSprite.GetMesh() != nullptr)
        {
            Quarry_lib::qmMatrix44_Identity(highlightSprite.matrix);
            PlaceOnDisc(highlightSprite);
            // The clamp comes before the cast because converting a float outside the range of
            // uint8_t is undefined.
            highlightSprite.SetColour(
                -1, {static_cast<uint8_t>(std::clamp(pulseAlpha, 0.0f, 255.0f)), 255, 255, 255});
        }
    }
    for (cUI_Sprite* s : {&sprite, &wheelSprite, &iconSprite})
    {
        PrepareSpriteShader(&s->matrix);
        s->Queue();
    }
    if (focused && highlightSprite.GetMesh() != nullptr)
    {
        PrepareSpriteShader(&highlightSprite.matrix);
        highlightSprite.Queue();
    }
    flags &= ~kDrawnFlags;
    return 1;
}
