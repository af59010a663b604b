/*
 * Keeps one speech bubble alive from request to screen. Show stores the text and owner, measures
 * the text and places the element; Update moves alpha towards 255 or 0 and drops the bubble once
 * the owner's element is no longer seen; Draw builds the sprite when it has no mesh, then colours,
 * places and queues it. Owner items are held by plain pointer and followed in Update while the
 * bubble is active, so an item must stay alive until then.
 */
#include "ui/runtime/ui_tooltip.h"

#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"

#include <cmath>

namespace
{
// The skin's pieces on texture page 2.
constexpr float kCapU0 = 0.765625f, kCapU1 = 0.82421875f;
// On a page 256 texels square the caps are 15 wide and the skin 37 high (v 89 to 126).
constexpr float kSkinV0 = 0.34765625f, kSkinV1 = 0.4921875f;
// One u serves both edges of the middle piece, so a single texel column stretches to any text
// length.
constexpr float kMiddleU = 0.83984375f;
constexpr float kPointerU0 = 0.84765625f, kPointerV0 = 0.41015625f, kPointerU1 = 0.96484375f,
                kPointerV1 = 0.46484375f;
constexpr float kPointerWidth = 0.1171875f, kPointerHeight = 0.0546875f;
constexpr int32_t kSkinPage = 2;

} // namespace

// An item without a next is its own root. The chain must end in null, and the element found may
// itself be null.
cUI_Base* GetRootOwner(const cUIP_Tooltip::Owner* item)
{
    if (item == nullptr) return nullptr;
    while (item->next != nullptr)
        item = item->next;
    return item->element;
}

int32_t cUIP_Tooltip::Reset()
{
    cUI_Base::Reset();
    width = 100;
    height = 40;
    alpha = 0.0f;
    active = 0;
    textWidth = 1.0f;
    owner = nullptr;
    InvalidatePicture();
    return 0;
}

int32_t cUIP_Tooltip::InvalidatePicture()
{
    InvalidateSprite();
    flags |= kChanged;
    return 1;
}

int32_t cUIP_Tooltip::Invalidate()
{
    InvalidatePicture();
    flags |= kTransformDirty;
    return 1;
}

// Moves the centre by the overhang: x 30 with w 100 has its left edge at -20, so cx becomes 50.
// The left and top tests come first, so an oversized bubble keeps those edges at 0.
void cUIP_Tooltip::Place(float x, float y, float w, float h, float screenW, float screenH, float& cx, float& cy)
{
    cx = x;
    cy = y;
    const float left = cx - w * 0.5f, right = cx + w * 0.5f, top = cy - h * 0.5f, bottom = cy + h * 0.5f;
    if (left < 0.0f)
        cx += -left;
    else if (right > screenW)
        cx -= right - screenW;
    if (top <= 0.0f)
        cy += -top;
    else if (bottom > screenH)
        cy -= bottom - screenH;
}

void cUIP_Tooltip::Show(const Owner* item, const char* tipText, float x, float y)
{
    // An empty text has no bubble to build: showing it would fade in an empty picture over the old owner's.
    if (tipText == nullptr || tipText[0] == '\0') return;
    text = tipText;
    owner = item;
    active = 1;
    const cFont_Font* font = GetUIFont(1);
    textWidth = font != nullptr ? font->GetTextWidth(tipText) : 0.0f;
    const float screenW = g_UIRoot != nullptr ? g_UIRoot->GetPageWidth() : 640.0f;
    const float screenH = g_UIRoot != nullptr ? g_UIRoot->GetPageHeight() : 512.0f;
    float cx = 0.0f, cy = 0.0f;
    // Build runs later, from Draw, so the height here is the one held before this text's picture
    // exists.
    Place(x, y, textWidth + 40.0f, static_cast<float>(height) * worldScale[1], screenW, screenH, cx, cy);
    const float at[3] = {cx, cy, -0.1f};
    SetPositionVec(at, 1);
    InvalidatePicture();
}

// A late hide from an item whose place another has taken changes nothing. The text stays, so the
// fade-out still has a picture.
void cUIP_Tooltip::HideFor(const Owner* item)
{
    if (item == owner) active = 0;
}

int32_t cUIP_Tooltip::Update()
{
    if (active)
    {
        if (alpha != 255.0f)
        {
            // A tenth of the remaining distance per call would approach 255 without reaching it;
            // the snap above 254 ends the fade after 53 calls from 0.
            alpha += (255.0f - alpha) * 0.1f;
            if (alpha > 254.0f) alpha = 255.0f;
            flags |= kColourDirty;
        }
        if (owner != nullptr)
        {
            const cUI_Base* element = GetRootOwner(owner);
            if (element == nullptr || !element->IsShown() || !element->IsVisible())
            {
                // A vanished owner cuts the bubble at once instead of fading it, and its pointer
                // is dropped.
                active = 0;
                owner = nullptr;
                alpha = 0.0f;
                flags |= kColourDirty;
            }
        }
    }
    else if (alpha != 0.0f)
    {
        alpha += (0.0f - alpha) * 0.1f;
        if (alpha <= 0.5f) alpha = 0.0f;
        flags |= kColourDirty;
    }
    return 1;
}

int32_t cUIP_Tooltip::Build()
{
    cUI_ResourceManager* resources = g_UIRoot != nullptr ? &g_UIRoot->resources : nullptr;
    cUI_NG_Res* pageRecord = resources != nullptr ? resources->GetTexturePage(kSkinPage) : nullptr;
    const Quarry_lib::qrTextureRef page = pageRecord != nullptr ? pageRecord->GetTexture() : Quarry_lib::qrTextureRef();
    if (text.empty() || !page) return 0;
    const auto pw = static_cast<float>(GetImageWidth(page)), ph = static_cast<float>(GetImageHeight(page));
    const float cw = (kCapU1 - kCapU0) * pw, bh = (kSkinV1 - kSkinV0) * ph;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    batch.Add(AnchoredQuad(-2.0f * cw, 6.0f, cw, bh, kCapU0, kSkinV0, kCapU1, kSkinV1, page));
    batch.Add(AnchoredQuad(-cw, 6.0f, textWidth + 16.0f, bh, kMiddleU, kSkinV0, kMiddleU, kSkinV1, page));
    // Swapped u values mirror the left cap.
    batch.Add(AnchoredQuad(-cw + textWidth + 16.0f, 6.0f, cw, bh, kCapU1, kSkinV0, kCapU0, kSkinV1, page));
    batch.Add(AnchoredQuad(-pw * kPointerWidth * 0.5f, 0.0f, kPointerWidth * pw, kPointerHeight * ph, kPointerU0, kPointerV0,
                    kPointerU1, kPointerV1, page));
    if (cFont_Font* font = GetUIFont(1))
    {
        // Starts the text 8 into the middle piece, half of its 16 of padding, on a whole pixel.
        font->drawOffsetX = std::trunc(-cw + 8.0f);
        font->drawOffsetY = 37.0f;
        int32_t advance = 0;
        font->DrawText(advance, nullptr, text.c_str(), g_UIColourWhite, 0, nullptr, nullptr, nullptr, false);
    }
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    batch.GetBounds(x, y, w, h);
    SetWidth(w - x);
    SetHeight(h - y);
    batch.Flush(sprite);
    flags = (flags | kTransformDirty) & ~kColourDirty;
    return 1;
}

int32_t cUIP_Tooltip::Draw(int32_t /*pass*/)
{
    if (flags & kChanged) InvalidatePicture();
    if (sprite.GetMesh() == nullptr) Build();
    if (sprite.GetMesh() == nullptr) return 1;
    sprite.SetColour(-1, {static_cast<uint8_t>(alpha), 255, 255, 255});
    flags &= ~kColourDirty;
    if (flags & kTransformDirty) PlaceSpriteAtWorld(sprite, *this);
    PrepareSpriteShader(&sprite.matrix);
    sprite.Queue();
    flags &= ~kDrawnFlags;
    return 1;
}
