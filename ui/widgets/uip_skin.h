// What the small widgets share when they draw: cut-outs of the skin pages, the clock's frame factor, sound
// samples and the fixed 64-byte names of their records.
#pragma once

#include "engine/render/qr_texture_resource.h"
#include "ui/runtime/ui_sprite.h"

#include <cstddef>
class cUI_Base;
class cUIP_Title;
#include <cstdint>

namespace uip_skin
{
inline constexpr float kTexels = 256.0f;
// A fixed name field of a record: at most 63 characters and the terminator.
inline constexpr size_t kNameSize = 64;

// A cut-out of a 256 x 256 skin page in texels; reversed coordinates mirror the picture.
struct sTexelRect
{
    float left, top, right, bottom;
    float Width() const { return right > left ? right - left : left - right; }
    float Height() const { return bottom > top ? bottom - top : top - bottom; }
};

// The texture of the resource manager's page (1 based), or none.
Quarry_lib::qrTextureRef PageTexture(int32_t page);
// A quad anchored at its top-left corner showing the cut-out, all corners white.
cUI_Quad CutOut(float x, float y, float w, float h, const sTexelRect& rect,
                const Quarry_lib::qrTextureRef& texture);
// The same centred on (x, y).
cUI_Quad CentredCutOut(float x, float y, float w, float h, const sTexelRect& rect,
                       const Quarry_lib::qrTextureRef& texture);
// Element corners (top-left, top-right, bottom-left, bottom-right) into the quad's clockwise order.
void SetQuadColours(cUI_Quad& quad, const cUI_Colour (&elementCorners)[4]);

// The UI clock's frame factor (1 without a UI root), and the same kept within 0.1..1.0.
float FrameFactor();
float ClampedFrameFactor();
void PlaySample(int32_t sample);

// A widget's text label drawn over its sprite: the label takes the alpha of the owner's effective corner-0
// colour for its text and shadow. Nothing without a label or a built sprite.
void DrawOwnedLabel(cUIP_Title* label, cUI_Base& owner, const cUI_Sprite& ownerSprite);

// Copies at most 63 characters of a name that need not be terminated within its 64 bytes, and terminates.
void CopyName(char (&out)[kNameSize], const char* text, size_t available = kNameSize);
} // namespace uip_skin
