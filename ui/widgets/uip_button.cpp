/*
 * Draws a push button as a cached mesh and turns accept input into an activation or a popup. The
 * input handlers change state bits and dirty flags; Draw compares these with what the mesh shows,
 * rebuilds it through BuildSkin when they differ, then recolours, places and queues it. BuildSkin
 * has to set the width before AddCaption runs, because the caption is aligned by it. Anchor,
 * style, alignment and the pressed, activated and drawn-focus marks share the word styleBits, so a
 * change to one must mask out the rest.
 */
#include "ui/widgets/uip_button.h"

#include "game/world/game_core.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_text.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kSkinPage = 1;
constexpr float kTexels = 256.0f;

struct sRect
{
    float left, top, right, bottom;
};
// Rows: normal, pressed, focused; slices: left cap, middle, right cap.
constexpr sRect kWideSkin[3][3] = {
    {{5, 168, 31, 194}, {36, 168, 36, 194}, {41, 168, 66, 194}},
    {{5, 228, 31, 254}, {36, 228, 36, 254}, {41, 228, 66, 254}},
    {{5, 198, 31, 224}, {36, 198, 36, 224}, {41, 198, 66, 224}},
};
// Laid out like the wide table, but 32 texels high instead of 26. BuildSkin uses it for the popup
// style as well as the narrow one.
constexpr sRect kNarrowSkin[3][3] = {
    {{150, 16, 164, 48}, {166, 16, 166, 48}, {168, 16, 185, 48}},
    {{150, 96, 164, 128}, {166, 96, 166, 128}, {168, 96, 185, 128}},
    {{150, 56, 164, 88}, {166, 56, 166, 88}, {168, 56, 185, 88}},
};
constexpr sRect kIconSkin[3] = {{18, 170, 42, 194}, {18, 230, 42, 254}, {18, 200, 42, 224}};
// Used as the first index into the skin tables, so the values have to follow their row order.
enum eRow
{
    kNormal = 0,
    kPressedRow = 1,
    kFocusedRow = 2
};

void PlaySample(int32_t sample)
{
    if (g_UIRoot != nullptr) g_UIRoot->sound.PlaySample(sample, false, 1.0f);
}
} // namespace

cUIP_Button::sButtonRecord cUIP_Button::ReadButtonRecord(const uint8_t* extra)
{
    sButtonRecord button;
    ui_page::TransferButtonRecord(ui_page::cRecordReader(extra), button);
    return button;
}

cUIP_Button::cUIP_Button()
{
    cUIP_Button::Reset();
}

cUIP_Button::~cUIP_Button()
{
    cUIP_Button::Reset();
}

std::unique_ptr<cUI_Base> cUIP_Button::Clone() const
{
    auto clone = std::make_unique<cUIP_Button>();
    CopyFrom(*this, *clone);
    return clone;
}

int32_t cUIP_Button::Reset()
{
    cUIP_Widget::Reset();
    styleBits = static_cast<uint32_t>(kAnchorRight) << kAnchorShift;
    buttonValue = 1;
    minimumWidth = kNoMinimum;
    SetCaption("Button");
    SetHeight(kHeight);
    flags |= kFocusable;
    InvalidateGraphics();
    popup.Close();
    return 0;
}

// Null counts as empty. The width is measured here, not at draw time, so without a font it stays 0
// until the caption is set again. A measured 37.4 becomes 38.4, as its whole part is odd.
void cUIP_Button::SetCaption(const char* text)
{
    caption = text != nullptr ? text : "";
    if (caption.empty())
    {
        captionWidth = 2.0f;
        return;
    }
    const cFont_Font* font = GetUIFont(1);
    captionWidth = font != nullptr ? font->GetTextWidth(caption.c_str()) : 0.0f;
    // An odd whole part takes one more unit, so the caption centres on whole units.
    if (static_cast<int32_t>(captionWidth) % 2 != 0) captionWidth += 1.0f;
}

// With a caption width of 38.4 and no minimum the result is 38 + 4 = 42. With a minimum of 61 the
// larger value, 61, loses its lowest bit and gives 60 + 4 = 64.
float cUIP_Button::GetMiddleWidth() const
{
    if (minimumWidth == kNoMinimum) return std::trunc(captionWidth) + 4.0f;
    const auto wider = static_cast<int32_t>(std::max(captionWidth, static_cast<float>(minimumWidth)));
    return static_cast<float>((wider & ~1) + 4);
}

// The popup is left out, and if either side is not a button just the widget part is copied. The
// destination keeps its own pressed and drawn-focus marks but loses a pending activation, so none
// travels with a copy.
void cUIP_Button::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    if (&source == &destination) return;
    cUIP_Widget::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUIP_Button*>(&source);
    auto* to = dynamic_cast<cUIP_Button*>(&destination);
    if (from == nullptr || to == nullptr) return;
    to->buttonValue = from->buttonValue;
    to->caption = from->caption;
    to->captionWidth = from->captionWidth;
    to->minimumWidth = from->minimumWidth;
    constexpr uint32_t kCopied = 3u << kAnchorShift | 3u << kStyleShift | 3u << kAlignShift;
    to->styleBits = ((to->styleBits & ~(kCopied | kActivated)) | (from->styleBits & kCopied));
    to->flags |= kChanged;
}

int32_t cUIP_Button::InvalidateGraphics()
{
    InvalidateSprite();
    flags |= kChanged;
    return 1;
}

int32_t cUIP_Button::Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra)
{
    cUIP_Widget::Load(page, record, ReadWidgetRecord(extra));
    // The word packs the caption's string id in bits 0 to 15, then anchor, style and alignment in
    // two bits each: 0x00290005 is string 5, anchor 1, style 2, alignment 2.
    const sButtonRecord button = ReadButtonRecord(extra);
    SetCaption(page != nullptr ? page->GetString(static_cast<int32_t>(button.bits & 0xFFFFu)) : "");
    SetAnchor(static_cast<int32_t>(button.bits >> 16 & 3u));
    SetStyle(static_cast<int32_t>(button.bits >> 18 & 3u));
    SetAlignment(static_cast<int32_t>(button.bits >> 20 & 3u));
    minimumWidth = button.minimumWidth;
    return 1;
}

int32_t cUIP_Button::OnFocusLost()
{
    cUIP_Widget::OnFocusLost();
    // A press whose release goes elsewhere would otherwise leave the pressed skin showing.
    styleBits &= ~kPressed;
    flags |= kChanged;
    return 1;
}

// A nonzero press shows the pressed skin and flips the value between 0 and 1; the action waits for
// the call with press 0. An open popup takes that call first, then a popup-style button toggles
// its popup, and the other styles activate.
int32_t cUIP_Button::OnAccept(int32_t press, const float* /*point*/)
{
    if (press != 0)
    {
        styleBits |= kPressed;
        buttonValue = buttonValue == 0 ? 1 : 0;
        flags |= kChanged;
        return 1;
    }
    PlaySample(0);
    if (popup) return popup.PassAccept(press, nullptr);
    if (GetStyle() == kStylePopup)
    {
        TogglePopup();
        return 1;
    }
    cUI_Base::OnAccept(press, 0); // the accept claim
    flags |= kRefresh;
    styleBits = (styleBits & ~kPressed) | kActivated;
    flags2 |= kNoBudget;
    Update(); // the field callback sees the activation now
    flags |= kDataChanged | kChanged;
    return Activate();
}

int32_t cUIP_Button::OnKeyZero(int32_t press, int32_t /*second*/)
{
    if (press == 0) TogglePopup();
    return 1;
}

int32_t cUIP_Button::OnBack(int32_t press)
{
    return popup.OwnerBack(press);
}

int32_t cUIP_Button::OnDirection(int32_t code, int32_t press, float speed)
{
    return popup.OwnerDirection(code, press, speed);
}

int32_t cUIP_Button::TogglePopup()
{
    if (GetStyle() != kStylePopup) return 1;
    const bool wasOpen = static_cast<bool>(popup);
    // Only a popup opened by this very call is placed; one that was just closed, or did not open,
    // has nothing to show.
    if (popup.Toggle(*this) == 0 || wasOpen || !popup) return 1;
    // The popup hangs below the button (above it in the screen's lower half), its edge by the anchor's.
    const cUIP_Tree& opened = *popup.Get();
    const float x = worldPosition[0], y = worldPosition[1], w = GetWorldWidth();
    const auto pw = static_cast<float>(opened.GetPopupWidth()), ph = static_cast<float>(opened.GetPopupHeight());
    const int32_t anchor = GetAnchor();
    // Each case puts the popup's right edge on the button's right edge, which lies at x + w, x + w
    // / 2 or x for a left, centre or right anchor. Left-anchored with x 100, w 80 and pw 120, px
    // is 60 and both end at 180.
    const float px = anchor == kAnchorCentre ? x + w / 2.0f - pw : anchor == kAnchorRight ? x - pw : x + w - pw;
    popup.Show(px, y > 256.0f ? y - ph - 20.0f : y + 25.0f);
    return 1;
}

int32_t cUIP_Button::BuildSkin()
{
    cUI_ResourceManager* resources = g_UIRoot != nullptr ? &g_UIRoot->resources : nullptr;
    cUI_NG_Res* pageRecord = resources != nullptr ? resources->GetTexturePage(kSkinPage) : nullptr;
    const Quarry_lib::qrTextureRef skin = pageRecord != nullptr ? pageRecord->GetTexture() : Quarry_lib::qrTextureRef();
    // Without the texture nothing is built; Draw then leaves its flags standing and tries again at
    // the next call.
    if (!skin) return 0;
    const bool focused = (flags2 & kFocused) != 0;
    const eRow row = (styleBits & kPressed) ? kPressedRow : focused ? kFocusedRow : kNormal;
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    const auto add = [&](const sRect& r, float x, float w) {
        cUI_Quad quad = AnchoredQuad(x, 0.0f, w, r.bottom - r.top, r.left / kTexels, r.top / kTexels,
                                     r.right / kTexels, r.bottom / kTexels, skin);
        GetEffectiveColours(quad.colours);
        std::swap(quad.colours[2], quad.colours[3]); // the element's corners run in rows, the quad's clockwise
        batch.Add(quad);
    };
    if (GetStyle() == kStyleIcon)
    {
        const sRect& r = kIconSkin[row];
        add(r, 0.0f, r.right - r.left);
        SetWidth(r.right - r.left);
        SetHeight(static_cast<float>(r.bottom - r.top));
        return 1;
    }
    styleBits = row == kFocusedRow ? styleBits | kDrawnFocused : styleBits & ~kDrawnFocused;
    const sRect* slices = GetStyle() == kStyleWide ? kWideSkin[row] : kNarrowSkin[row];
    float x = 0.0f;
    for (int32_t i = 0; i < 3; ++i)
    {
        // The middle slice has equal left and right texels, so one texture column is stretched
        // over the whole middle. A wide button with a middle of 42 becomes 26 + 42 + 25 = 93
        // units.
        const float w = i == 1 ? GetMiddleWidth() : slices[i].right - slices[i].left;
        add(slices[i], x, w);
        x += w;
        SetWidth(x);
    }
    AddCaption();
    return 1;
}

void cUIP_Button::AddCaption()
{
    cFont_Font* font = GetUIFont(1);
    if (caption.empty() || font == nullptr) return;
    const bool pressed = (styleBits & kPressed) != 0;
    const bool wide = GetStyle() == kStyleWide;
    float x = wide ? 28.0f : 18.0f;
    float y = wide ? font->GetCellHeight() + 2.0f : 27.0f;
    if (pressed)
    {
        x += 1.0f;
        y += 1.0f;
    }
    if (GetAlignment() == 2) x += static_cast<float>(width) - (wide ? 58.0f : 38.0f) - captionWidth;
    if (GetAlignment() == 1) x = (static_cast<float>(width) - captionWidth) / 2.0f;
    font->drawOffsetX = std::trunc(x);
    font->drawOffsetY = std::trunc(y);
    cUI_Colour colour;
    GetEffectiveColour(0, colour);
    const cUI_Colour shadow{colour.a, g_UIColourBlack2.r, g_UIColourBlack2.g, g_UIColourBlack2.b};
    const float shadowOffset[2] = {1.0f, 1.0f};
    int32_t advance = 0;
    font->DrawText(advance, nullptr, caption.c_str(), colour, wide ? 4u : 0u, shadowOffset, &shadow, nullptr, false);
}

int32_t cUIP_Button::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    if (g_HubPopup != nullptr) popup.Close();
    const bool focused = (flags2 & kFocused) != 0;
    if (focused != ((styleBits & kDrawnFocused) != 0) || (flags & kChanged)) InvalidateSprite();
    if (sprite.GetMesh() == nullptr)
    {
        if (BuildSkin() == 0) return 0;
        GetUIQuadBatch().Flush(sprite);
        // The new quads already carry the effective colours, so that flag is dropped, but the
        // fresh mesh still has to be placed.
        flags = (flags | kTransformDirty) & ~kColourDirty;
    }
    if (IsColourChainDirty())
    {
        cUI_CornerColours block;
        GetEffectiveColours(block.c);
        sprite.SetCornerColours(-1, block);
        flags &= ~kColourDirty;
    }
    if (flags & kTransformDirty)
    {
        float dx = 0.0f, dy = 0.0f;
        if (GetStyle() != kStyleIcon)
        {
            // The slices start at x 0, so a right or centre anchor shifts the sprite left by all
            // or half of its world width. The -13 is half of kHeight.
            const float scaled = GetWorldWidth();
            dx = GetAnchor() == kAnchorRight ? -scaled : GetAnchor() == kAnchorCentre ? -scaled / 2.0f : 0.0f;
            dy = -13.0f;
        }
        PlaceSpriteAtWorld(sprite, *this, dx, dy);
    }
    PrepareSpriteShader(nullptr);
    sprite.Queue();
    flags &= ~kDrawnFlags;
    return 1;
}

int32_t cUIP_Button::AddDisplayString(std::vector<std::string>* list) const
{
    return list != nullptr ? AddUniqueString(caption, *list) : 0;
}
