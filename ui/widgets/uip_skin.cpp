/*
 * Small helpers for drawing widgets from skin pages: they look up a page's texture, cut quads out
 * of it by texel rectangle, and reach the clock and the sound through g_UIRoot. Without a root
 * they fall back to an empty texture, a frame factor of 1 and silence. CentredCutOut is CutOut
 * with the anchor flag removed, so x and y are then the centre.
 */
#include "ui/widgets/uip_skin.h"

#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"

#include <algorithm>
#include <cstring>

namespace uip_skin
{
Quarry_lib::qrTextureRef PageTexture(int32_t page)
{
    if (g_UIRoot == nullptr) return {};
    cUI_NG_Res* record = g_UIRoot->resources.GetTexturePage(page);
    return record != nullptr ? record->GetTexture() : Quarry_lib::qrTextureRef();
}

cUI_Quad CutOut(float x, float y, float w, float h, const sTexelRect& rect,
                const Quarry_lib::qrTextureRef& texture)
{
    cUI_Quad quad;
    quad.x = x;
    quad.y = y;
    quad.width = w;
    quad.height = h;
    quad.u0 = rect.left / kTexels;
    quad.v0 = rect.top / kTexels;
    quad.u1 = rect.right / kTexels;
    quad.v1 = rect.bottom / kTexels;
    quad.texture = texture;
    quad.flags = cUI_Quad::kAnchored;
    return quad;
}

cUI_Quad CentredCutOut(float x, float y, float w, float h, const sTexelRect& rect,
                       const Quarry_lib::qrTextureRef& texture)
{
    cUI_Quad quad = CutOut(x, y, w, h, rect, texture);
    quad.flags &= ~cUI_Quad::kAnchored;
    return quad;
}

void SetQuadColours(cUI_Quad& quad, const cUI_Colour (&corners)[4])
{
    // The last two corners change places, because the quad stores them in another order than the
    // caller gives them.
    quad.colours[0] = corners[0];
    quad.colours[1] = corners[1];
    quad.colours[2] = corners[3];
    quad.colours[3] = corners[2];
}

float FrameFactor()
{
    return g_UIRoot != nullptr ? g_UIRoot->clock.GetFrameFactor() : 1.0f;
}

float ClampedFrameFactor()
{
    // A factor of 2.5 after a slow frame counts as 1, and 0.02 as 0.1.
    return std::clamp(FrameFactor(), 0.1f, 1.0f);
}

void PlaySample(int32_t sample)
{
    if (g_UIRoot != nullptr) g_UIRoot->sound.PlaySample(sample, false, 1.0f);
}

void DrawOwnedLabel(cUIP_Title* label, cUI_Base& owner, const cUI_Sprite& ownerSprite)
{
    if (label == nullptr || ownerSprite.GetMesh() == nullptr) return;
    cUI_Colour corner0;
    owner.GetEffectiveColour(0, corner0);
    // The label fades with its owner's first corner; the mark must be set before Draw.
    label->colour.a = corner0.a;
    label->shadowColour.a = corner0.a;
    label->flags |= cUIP_Title::kColourChanged;
    label->Draw(ownerSprite.matrix, owner);
}

void CopyName(char (&out)[kNameSize], const char* text, size_t available)
{
    out[0] = 0;
    if (text == nullptr) return;
    // Reads at most available bytes, so text needs no terminator within them, and leaves room for
    // the one added below.
    const size_t length = strnlen(text, std::min(available, kNameSize - 1));
    std::memcpy(out, text, length);
    out[length] = 0;
}
} // namespace uip_skin
