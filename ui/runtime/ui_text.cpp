/*
 * Draws text elements and their optional title labels, and handles on-screen keys that type into
 * another text element. Setters and focus changes mostly just raise flags; Draw acts on them,
 * rebuilding the glyph mesh, recolouring it or moving it as needed, then queues the sprite and the
 * label. In ticker mode RunTicker moves the text on each Draw and keeps the visible part in a
 * separate window buffer. Accepting an element with a valid linked handle edits the linked text
 * instead of activating the element itself. Helpers for matrices, corners and colours close the
 * file.
 */
#include "ui/runtime/ui_text.h"

#include "engine/core/core_string.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

cFont_Font* GetUIFont(int32_t index)
{
    return g_UIRoot != nullptr ? g_UIRoot->fonts.GetFont(index) : nullptr;
}

namespace
{

cUI_Colour FromBytes(const uint8_t (&bytes)[4])
{
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// The focus highlight: yellow at the page's pulsing alpha.
cUI_Colour PulseYellow()
{
    // Colours list alpha first. The clamp is needed because converting a float outside 0 to 255 to
    // a byte is undefined.
    return {static_cast<uint8_t>(std::clamp(g_FocusPulse, 0.0f, 255.0f)), 255, 255, 0};
}

// Multiplies two alphas as fractions of 255: 128 by 128 gives 64, and 255 leaves the other value
// unchanged.
uint8_t ScaleAlpha(uint8_t alpha, uint8_t by)
{
    return static_cast<uint8_t>(static_cast<float>(by) / 255.0f * static_cast<float>(alpha) / 255.0f * 255.0f);
}

cUI_Scene* PageOf(const cUI_Base& element)
{
    // An element not attached to a page falls back to the current one, so the answer is null only
    // when there is neither.
    return element.scene != nullptr ? element.scene : g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

// The type is checked before the cast, so a handle that leads to another kind of element gives
// null and not a wrongly typed pointer.
cUI_Text* FindText(const cUI_Base& from, uint32_t handle)
{
    if (!ui_page::IsValidHandle(handle)) return nullptr;
    cUI_Scene* page = PageOf(from);
    cUI_Base* element = page != nullptr ? page->FindObject(handle) : nullptr;
    return element != nullptr && element->GetType() == ui_page::kTypeText ? static_cast<cUI_Text*>(element)
                                                                           : nullptr;
}

} // namespace

// --- label -----------------------------------------------------------------------------------------------------

void cUIP_Title::Reset()
{
    colour = g_UIColourWhite;
    flags = kNeedsLayout | kDropShadow;
    shadowX = shadowY = 1.0f;
    shadowColour = {255, 0, 0, 0};
    offsetX = offsetY = 0.0f;
    text.clear();
    textWidth = 0.0f;
    sprite.Reset();
}

// The owner supplies the page whose string table holds the text. In the record's options, bits 0
// and 1 are the alignment and bit 2 is the drop shadow. The mesh itself is left for the next Draw
// to build.
int32_t cUIP_Title::LoadRecord(const ui_page::sLabelRecord& r, const cUI_Base* owner)
{
    if (owner == nullptr) return 0;
    const cUI_Scene* page = PageOf(*owner);
    text = page != nullptr ? page->GetString(r.stringId) : "";
    colour = FromBytes(r.colour);
    flags = (flags & ~(kAlignMask | kDropShadow)) | (r.options & 3u) | ((r.options & 4u) != 0 ? kDropShadow : 0u);
    offsetX = r.offsetX;
    offsetY = r.offsetY;
    shadowColour = FromBytes(r.shadowColour);
    shadowX = r.shadowX;
    shadowY = r.shadowY;
    flags |= kNeedsLayout;
    return 1;
}

// The mesh is not copied: the sprite is reset and kNeedsLayout makes the next Draw build one for
// this label. Flags other than the alignment and the shadow stay the destination's own.
void cUIP_Title::CopyFrom(const cUIP_Title& s)
{
    if (&s == this) return;
    text = s.text;
    colour = s.colour;
    flags = (flags & ~(kAlignMask | kDropShadow)) | (s.flags & (kAlignMask | kDropShadow));
    shadowX = s.shadowX;
    shadowY = s.shadowY;
    shadowColour = s.shadowColour;
    offsetX = s.offsetX;
    offsetY = s.offsetY;
    textWidth = s.textWidth;
    sprite.Reset();
    flags |= kNeedsLayout | kChanged | kColourChanged;
}

int32_t cUIP_Title::Invalidate()
{
    sprite.Reset();
    flags |= kNeedsLayout;
    return 1;
}

// Builds the mesh with font 1 and keeps the advance as textWidth, which Draw needs for alignment.
// The colour goes into the new mesh, so a pending colour change is cleared as well.
int32_t cUIP_Title::Layout()
{
    if (text.empty()) return 0;
    sprite.Reset();
    flags |= kNeedsLayout;
    if (cFont_Font* font = GetUIFont(1))
    {
        int32_t advance = 0;
        const float shadow[2] = {shadowX, shadowY};
        const cUI_Colour highlight = g_UIColourYellow;
        font->DrawText(advance, &sprite, text.c_str(), colour, 0, shadow, &shadowColour, &highlight, true);
        textWidth = static_cast<float>(advance);
    }
    flags &= ~(kNeedsLayout | kColourChanged);
    flags |= kChanged;
    return 1;
}

// shadowAlpha is the owner's alpha; it scales the shadow so that the shadow fades together with
// the element.
int32_t cUIP_Title::Draw(const Quarry_lib::qmMatrix44& m, cUI_Base& owner, int32_t shadowAlpha)
{
    if (flags & kNeedsLayout) Layout();
    if (sprite.GetMesh() == nullptr) return 1;
    // The offset marks the left end, the middle or the right end of the text. For a width of 80
    // and no offset, x0 is 0, -40 or -80.
    float x0 = offsetX;
    if ((flags & kAlignMask) == 2)
        x0 -= textWidth;
    else if ((flags & kAlignMask) == 1)
        x0 -= textWidth * 0.5f;
    const float y0 = offsetY;
    sprite.matrix = m;
    // Carries the offset through the matrix, so it follows the owner's scale and rotation. The
    // result is cut to whole units.
    sprite.matrix(3, 0) = std::trunc(m(0, 0) * x0 + m(1, 0) * y0 + m(3, 0));
    sprite.matrix(3, 1) = std::trunc(m(0, 1) * x0 + m(1, 1) * y0 + m(3, 1));
    sprite.matrix(3, 2) = 1.0f;
    flags &= ~kChanged;
    if (flags & kColourChanged) sprite.SetColour(0, colour);
    owner.PrepareSpriteShader(&sprite.matrix);
    if (flags & kDropShadow)
    {
        cUI_Colour shadow = shadowColour;
        shadow.a = ScaleAlpha(shadow.a, static_cast<uint8_t>(std::clamp(shadowAlpha, 0, 255)));
        sprite.QueueShadowed(shadowX, shadowY, shadow);
    }
    else
        sprite.Queue();
    flags &= ~(kNeedsLayout | kChanged | kColourChanged);
    return 1;
}

// --- text element ----------------------------------------------------------------------------------------------

std::unique_ptr<cUI_Base> cUI_Text::Clone() const
{
    auto clone = std::make_unique<cUI_Text>();
    CopyFrom(*this, *clone);
    return clone;
}

// The linked handle is mapped too, so that a key in a copied group can type into the copied field
// and not the original.
void cUI_Text::RemapIds(const cUidAllocator& ids)
{
    cUI_Base::RemapIds(ids);
    linked = RemapHandle(linked, ids);
}

void cUI_Text::ReplaceHandle(uint32_t from, uint32_t to)
{
    cUI_Base::ReplaceHandle(from, to);
    if (linked == from) linked = to;
}

int32_t cUI_Text::AddDisplayString(std::vector<std::string>* list) const
{
    if (list == nullptr) return 0;
    int32_t added = label ? AddUniqueString(label->text, *list) : 0;
    return added + AddUniqueString(text, *list);
}

// An element that clips its children answers its own area, one unit wider and 0.4 of a font cell
// taller: a cell height of 20 adds 8. Without a font there is no cell height, and the answer is 0.
int32_t cUI_Text::GetScissorRect(float out[4]) const
{
    if (!(flags2 & kClipsChildren)) return cUI_Base::GetScissorRect(out);
    const cFont_Font* font = GetUIFont(fontIndex);
    if (font == nullptr) return 0;
    return ClipRect(GetWorldWidth() + 1, GetWorldHeight() + 0.4f * font->GetCellHeight(), out);
}

int32_t cUI_Text::SetCornerColourAt(int32_t index, const cUI_Colour& colour)
{
    if (index < 0 || index > 3) return index;
    // With a drop shadow, kChanged makes Draw rebuild the mesh; without one, recolouring the
    // existing mesh is enough.
    flags |= (textFlags & kDropShadow) ? kChanged : kColourDirty;
    colours[index] = colour;
    flags |= kColourDirty;
    return index;
}

// Returns the element to a 200 by 30 text in line mode, with font 1, a drop shadow, a highlight
// when focused and a typing limit of 255. The link, the label and any popup are dropped.
int32_t cUI_Text::Reset()
{
    text.clear();
    options &= ~kUpperCase;
    fontIndex = 1;
    cUI_Base::Reset();
    width = 200;
    height = 30;
    textFlags = 0;
    options &= ~(kTypedInto | kHoldsHighlight);
    shadowOffset[0] = shadowOffset[1] = 1.0f;
    SetMode(kModeLine);
    shadowColour = {255, 0, 0, 0};
    tickerPosition = copied[0] = copied[1] = 0.0f;
    tickerSpeed = 0.2f;
    appliedTicker = 0.0f;
    textFlags |= kDropShadow;
    options &= ~(kCopiedOptions | kActivated);
    visibleStart = 0;
    linked = 0;
    textWidth = 0.0f;
    SetMaxLength(255);
    options |= kHighlightWhenFocused;
    popup.Close();
    label.reset();
    return 0;
}

void cUI_Text::SetMaxLength(int32_t length)
{
    options = (options & ~kMaxLengthMask) | (static_cast<uint32_t>(std::clamp(length, 0, kMaxTyped)) << kMaxLengthShift);
}

// Setting the current mode again does nothing, so a running ticker keeps its window. Any real
// change frees the buffer, and a new zeroed one is made just for the two modes tested below.
void cUI_Text::SetMode(int32_t mode)
{
    if (mode == GetMode()) return;
    window.reset();
    textFlags = (textFlags & ~kModeMask) | (static_cast<uint32_t>(mode & 7) << kModeShift);
    if (mode == kModeNone || mode == kModeTicker) window = std::make_unique<char[]>(kWindow); // zeroed
}

void cUI_Text::SetFont(int32_t index)
{
    if (index != fontIndex) flags |= kChanged;
    fontIndex = index;
    if (GetUIFont(index) != nullptr) Measure();
}

// In ticker mode this also sends the text back to its starting position, so a new text or font
// restarts the scroll.
void cUI_Text::Measure()
{
    textWidth = 0.0f;
    if (const cFont_Font* font = GetUIFont(fontIndex)) textWidth = font->GetTextWidth(text.c_str());
    if (GetMode() == kModeTicker) tickerPosition = ScaledWidth();
}

// Null is refused with 0, and a text equal to the stored one returns 1 without a rebuild. The
// comparison uses the stored form, so on an upper-case element "ok" does not match "OK" and is
// processed again.
int32_t cUI_Text::StoreText(const char* value)
{
    if (value == nullptr) return 0;
    if (text == value) return 1;
    // An empty value is kept as one space. Draw leaves early when the text is empty, which would
    // also skip the label.
    text = value[0] != 0 ? value : " ";
    if (options & kUpperCase)
    {
        MakeTextUpper(text.data(), true);
        text.resize(std::strlen(text.c_str())); // a missing character map cuts the text
    }
    Measure();
    visibleStart = 0;
    flags |= kChanged;
    return 1;
}

cUIP_Title* cUI_Text::MakeTitleLabel()
{
    if (!label) label = std::make_unique<cUIP_Title>();
    return label.get();
}

void cUI_Text::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    cUI_Base::CopyFrom(source, destination);
    const auto* s = dynamic_cast<const cUI_Text*>(&source);
    auto* d = dynamic_cast<cUI_Text*>(&destination);
    // The base part has been copied by now; the rest needs both ends to be text elements, and
    // copying onto itself stops here.
    if (s == nullptr || d == nullptr || s == d) return;
    // The font goes before the text, so that measuring uses the right one. The ticker position
    // must come after SetText and SetMode, since Measure resets it for a ticker.
    d->fontIndex = s->fontIndex;
    d->SetText(s->text.c_str());
    if (d->GetAlignment() != s->GetAlignment()) d->flags |= kChanged;
    d->textFlags = (d->textFlags & ~kAlignMask) | (s->textFlags & kAlignMask);
    // SetMode gives the destination its own window buffer when the mode needs one; the two
    // elements do not share it.
    d->SetMode(s->GetMode());
    d->tickerSpeed = s->tickerSpeed;
    constexpr uint32_t kCopiedFlags = kTextBit5 | kDropShadow | kUnderline | kModeOneState;
    d->textFlags = (d->textFlags & ~kCopiedFlags) | (s->textFlags & kCopiedFlags);
    d->shadowOffset[0] = s->shadowOffset[0];
    d->shadowOffset[1] = s->shadowOffset[1];
    d->shadowColour = s->shadowColour;
    d->tickerPosition = s->tickerPosition;
    d->copied[0] = s->copied[0];
    d->copied[1] = s->copied[1];
    constexpr uint32_t kCopiedOptionBits = 0x1FFu | 0x3FFu << 10; // bits 0-8 and 10-19
    d->options = (d->options & ~kCopiedOptionBits) | (s->options & kCopiedOptionBits);
    d->textWidth = s->textWidth;
    d->appliedTicker = 0.0f;
    if (s->label) d->MakeTitleLabel()->Assign(*s->label);
}

// Font, options and mode are set before the text, because storing the text applies upper case,
// measures it and places the ticker.
int32_t cUI_Text::LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record, const ui_page::sTextRecord& r)
{
    cUI_Base::LoadRecord(page, record);
    options = (options & ~(kHighlightWhenFocused | kUpperCase)) | ((r.options & 2u) != 0 ? kHighlightWhenFocused : 0u) |
              ((r.options & 1u) != 0 ? kUpperCase : 0u);
    SetMaxLength(r.maxLength & 0x3FF);
    fontIndex = r.font;
    tickerSpeed = r.tickerSpeed;
    // Bits 0 and 1 of the record's flags are the alignment, bits 2 to 4 the mode, bit 5 the shadow
    // and bit 6 the underline. For example, 0x49 gives alignment 1, mode 2 and an underline
    // without a shadow.
    textFlags = (textFlags & ~kAlignMask) | (r.textFlags & 3u);
    SetMode((r.textFlags >> 2) & 7);
    textFlags = (textFlags & ~(kDropShadow | kUnderline | kTextBit5)) | ((r.textFlags & 0x20u) != 0 ? kDropShadow : 0u) |
                ((r.textFlags & 0x40u) != 0 ? kUnderline : 0u) | ((r.textFlags & 0x80u) != 0 ? kTextBit5 : 0u);
    shadowOffset[0] = r.shadowX;
    shadowOffset[1] = r.shadowY;
    shadowColour = FromBytes(r.shadowColour);
    linked = ui_page::HandleFromFile(r.linked);
    // A string id of 0 means none: the text stays as it is, and for the label below no label is
    // made.
    if (r.stringId != 0 && page != nullptr) SetText(page->GetString(r.stringId));
    if (GetMode() == kModeTicker && !window) window = std::make_unique<char[]>(kWindow);
    if (r.label.stringId != 0) MakeTitleLabel()->LoadRecord(r.label, this);
    return 1;
}

// Moves the text left by tickerSpeed on each call and copies the characters that fit into the
// window. tickerPosition is where the first visible character starts, and visibleStart is its
// index in the text.
void cUI_Text::RunTicker()
{
    if (GetMode() != kModeTicker)
    {
        appliedTicker = 0.0f;
        return;
    }
    const cFont_Font* font = GetUIFont(fontIndex);
    if (text.empty() || font == nullptr || !window) return;
    // The ticker stands still while the flow is running a page transition.
    if (g_FlowSystem != nullptr && g_FlowSystem->runner.transition != 0) return;
    const float scaled = ScaledWidth();
    tickerPosition -= tickerSpeed;
    if (tickerPosition < -textWidth) tickerPosition = scaled;
    if (visibleStart >= text.size()) visibleStart = 0;
    const float d = font->metrics.GetGlyphWidth(static_cast<uint8_t>(text[visibleStart]));
    const float e = font->metrics.GetGlyphWidth('8');
    // Drops the first character once it is far enough past the left edge. With d = 10 and e = 8
    // the limit is -6; the position then becomes 4, exactly where the next character already
    // stood, so nothing jumps.
    if (d - 2.0f * e >= tickerPosition)
    {
        tickerPosition += d;
        ++visibleStart;
        // Starts over when only the last character would be left. The signed casts matter: for a
        // one-character text, size() - 2 would wrap to a huge unsigned number.
        if (static_cast<int64_t>(visibleStart) > static_cast<int64_t>(text.size()) - 2)
        {
            visibleStart = 0;
            tickerPosition = scaled - d;
        }
    }
    const float room = scaled - d - tickerPosition;
    float used = 0.0f;
    int32_t n = 0;
    for (size_t i = visibleStart; i < text.size() && n < kWindow - 1; ++i)
    {
        // Tested before the character is added, so the last one may reach past the room: with
        // 10-wide glyphs and a room of 25, three are taken. The loop limit keeps one byte for the
        // terminator.
        if (used > room) break;
        window[static_cast<size_t>(n++)] = text[i];
        used += font->metrics.GetGlyphWidth(static_cast<uint8_t>(text[i]));
    }
    window[static_cast<size_t>(n)] = 0;
    // Forces Draw to rebuild the mesh from the new window in the same call.
    flags |= kChanged;
}

// The steps build on each other: the ticker fills its window, the mesh is rebuilt if needed, then
// it is coloured, placed and queued, and the label comes last. Returns 0 when the font is missing
// or gives no mesh.
int32_t cUI_Text::Draw(int32_t pass)
{
    if (pass == -1 || text.empty()) return 1;
    RunTicker();
    const bool focused = (flags2 & kFocused) != 0;
    const bool wantsBox = focused && (options & kHighlightWhenFocused) != 0;
    const bool holdsBox = (options & kHoldsHighlight) != 0;
    // The highlight box is part of the mesh, so gaining or losing it needs a rebuild just as a
    // changed text does.
    if ((flags & kChanged) || (!focused && holdsBox) || (wantsBox && !holdsBox)) InvalidateSprite();
    if (label && (flags & kTransformDirty)) label->flags |= cUIP_Title::kChanged;
    cFont_Font* font = GetUIFont(fontIndex);
    if (font == nullptr) return 0;

    const int32_t mode = GetMode();
    cUI_Colour effective[4];
    GetEffectiveColours(effective);
    if (sprite.GetMesh() == nullptr)
    {
        const cUI_Colour colour = text[0] == '~' ? g_UIColourWhite : effective[0];
        uint32_t drawFlags = (textFlags & kUnderline) != 0 ? cFont_Font::kUnderline : 0u;
        cUI_Colour highlight;
        const cUI_Colour* highlightColour = nullptr;
        if (wantsBox)
        {
            highlight = PulseYellow();
            highlightColour = &highlight;
            drawFlags |= cFont_Font::kHighlight;
            // Records that the mesh being built contains the box; the test at the top of the next
            // Draw and the colour indices below depend on it.
            options |= kHoldsHighlight;
        }
        else
            options &= ~kHoldsHighlight;
        const int32_t align = GetAlignment() == 2 ? cFont_Font::kAlignRight
                              : GetAlignment() == 1 ? cFont_Font::kAlignCentre
                                                    : cFont_Font::kAlignLeft;
        int32_t advance = 0;
        if (mode == kModeBox)
            font->DrawTextBox(advance, &sprite, text.c_str(), align, 0.0f, 0.0f, width, height, colour, drawFlags,
                              shadowOffset, &shadowColour, true);
        else if (mode == kModeLine || mode == kModeTicker)
            font->DrawText(advance, &sprite, mode == kModeLine ? text.c_str() : GetTickerWindow(), colour,
                           drawFlags, shadowOffset, &shadowColour, highlightColour, true);
        // In these three modes a missing mesh is a failure. Any other mode builds none and leaves
        // just below with 1.
        if ((mode == kModeBox || mode == kModeLine || mode == kModeTicker) && sprite.GetMesh() == nullptr) return 0;
        // A new mesh still has to be placed, but it already has its colour.
        flags = (flags | kTransformDirty) & ~kColourDirty;
        if (label) label->flags |= cUIP_Title::kChanged;
    }
    if (sprite.GetMesh() == nullptr) return 1;

    if (IsColourChainDirty() != 0)
    {
        // The box, when present, takes colour index 0 and moves the letters to 1 and the underline
        // to 2. Without it they are 0 and 1.
        const int32_t glyphs = (options & kHoldsHighlight) != 0 ? 1 : 0;
        // Over the focus box the font draws the letters black; a recolour keeps them so, since the element's own
        // (mostly white) colour cannot be read on the yellow box.
        cUI_Colour letters = effective[0];
        if (glyphs == 1) letters.r = letters.g = letters.b = 0;
        sprite.SetColour(glyphs, letters);
        if (textFlags & kUnderline) sprite.SetColour(glyphs + 1, letters);
        flags &= ~kColourDirty;
    }
    // Runs on each Draw, so the box pulses by recolouring alone, without a rebuild.
    if ((options & kHoldsHighlight) && focused) sprite.SetColour(0, PulseYellow());

    if (mode == kModeTicker) flags |= kTransformDirty;
    if (flags & kTransformDirty)
    {
        const auto w = static_cast<float>(width), h = static_cast<float>(height);
        // Half the size, carried through the matrix, leads from worldPosition to the corner where
        // the text starts. Unrotated at scale 1, a width of 200 at x = 320 gives 320 - 100 + 1 =
        // 221.
        const float ax = w * 0.5f * matrix(0, 0) - h * 0.5f * matrix(1, 0);
        const float ay = w * 0.5f * matrix(0, 1) - h * 0.5f * matrix(1, 1);
        sprite.matrix = matrix;
        const float tick = mode == kModeTicker ? tickerPosition : 0.0f;
        sprite.matrix(3, 0) = std::trunc(worldPosition[0] - ax + 1.0f + tick);
        sprite.matrix(3, 1) = std::trunc(worldPosition[1] - ay + font->lineHeight);
        sprite.matrix(3, 2) = 1.0f;
        // Line mode aligns here using the measured width; box mode passes its alignment to the
        // font. For a text 80 wide in an element 200 wide, the offset is -60 when centred and -120
        // when right aligned, which moves the text right by that much along the element's own x
        // axis.
        if (mode == kModeLine)
        {
            const float t = textWidth;
            const float offset = GetAlignment() == 1 ? (t - w) * 0.5f : GetAlignment() == 2 ? t - w : 0.0f;
            sprite.matrix(3, 0) = std::trunc(sprite.matrix(3, 0) - offset * sprite.matrix(0, 0));
            sprite.matrix(3, 1) = std::trunc(sprite.matrix(3, 1) - offset * sprite.matrix(0, 1));
        }
        appliedTicker = tick;
    }

    PrepareSpriteShader(&sprite.matrix);
    const uint8_t elementAlpha = effective[0].a;
    if (textFlags & kDropShadow)
    {
        cUI_Colour shadow = shadowColour;
        shadow.a = ScaleAlpha(shadow.a, elementAlpha);
        sprite.QueueShadowed(shadowOffset[0], shadowOffset[1], shadow);
    }
    else
        sprite.Queue();

    if (label)
    {
        // The label shares the sprite's scale and rotation but starts from worldPosition, so the
        // text's alignment and ticker movement do not shift it.
        Quarry_lib::qmMatrix44 labelMatrix = sprite.matrix;
        labelMatrix(3, 0) = worldPosition[0];
        labelMatrix(3, 1) = worldPosition[1] + font->lineHeight;
        labelMatrix(3, 2) = worldPosition[2];
        label->colour = effective[0];
        label->flags |= cUIP_Title::kColourChanged;
        label->Draw(labelMatrix, *this, elementAlpha);
    }
    // Cleared at the very end, so a Draw that gave up early for want of a font or mesh leaves the
    // flags for the next call.
    flags &= ~kDrawnFlags;
    if (g_HubPopup != nullptr) popup.Close();
    return 1;
}

// Acts only when press is 0. A valid link makes the element a key and ends there; otherwise an
// open popup takes the accept, and without one the element refreshes its data and activates,
// unless its data link has a focus target.
int32_t cUI_Text::OnAccept(int32_t press, const float* /*point*/)
{
    if (press != 0) return 1;
    if (g_UIRoot != nullptr) g_UIRoot->sound.PlaySample(0, false, 1.0f);
    if (ui_page::IsValidHandle(linked))
    {
        TypeKey();
        return 1;
    }
    if (popup) return popup.PassAccept(press, nullptr);
    options |= kActivated;
    flags |= kRefresh;
    Update();
    if (dataLink.FocusTarget() != 0) return 1;
    return Activate();
}

int32_t cUI_Text::CanTakeFocus() const
{
    if (!IsFocusable()) return 0;
    // This flag lets an element take focus without being shown or having data; the others need
    // both.
    if (flags & kFocusWhenEmpty) return 1;
    return IsShown() && IsVisible() && dataHandle.IsSet() ? 1 : 0;
}

int32_t cUI_Text::OnFocusGained()
{
    const int32_t gained = cUI_Base::OnFocusGained();
    // Makes the next Draw rebuild the mesh, with the highlight box if the element uses one.
    flags |= kChanged;
    return gained;
}

int32_t cUI_Text::OnFocusLost()
{
    const int32_t lost = cUI_Base::OnFocusLost();
    flags |= kChanged;
    return lost;
}

// Treats this element's own text as the key: "_" types a space, "<<" erases one character and
// anything else is appended. The first key replaces what the field held: "PLAYER" becomes "A",
// then "B" gives "AB" and "<<" gives "A" again.
void cUI_Text::TypeKey()
{
    cUI_Text* target = FindText(*this, linked);
    if (target == nullptr || target == this) return;
    const bool blank = text == "_", erase = text == "<<";
    std::string typed;
    if ((target->options & kTypedInto) == 0)
    {
        target->options |= kTypedInto;
        typed = blank ? " " : erase ? "" : text;
    }
    else
    {
        const std::string old = target->text.substr(0, kMaxTyped);
        if (blank)
            typed = old.empty() ? " " : old + " ";
        else if (erase)
            typed = old.empty() ? old : old.substr(0, old.size() - 1);
        else if (old.empty() || old == " ")
            typed = text;
        else
            typed = old + text;
    }
    // Cuts at the field's limit, so typing into a full field changes nothing: with a limit of 3,
    // "ABC" and "D" give "ABC" again.
    if (typed.size() > static_cast<size_t>(target->GetMaxLength())) typed.resize(static_cast<size_t>(target->GetMaxLength()));
    target->SetText(typed.c_str());
    target->flags |= kChanged;
    // If the field has a link of its own, that text receives a copy and is updated as if accepted.
    // The copying goes one step and does not follow further links.
    if (cUI_Text* echo = FindText(*target, target->linked); echo != nullptr && echo != target)
    {
        echo->SetText(target->text.c_str());
        echo->options |= kActivated;
        echo->flags |= kRefresh;
        echo->Update();
        echo->flags |= kChanged;
    }
}

// --- 2D helpers ------------------------------------------------------------------------------------------------

int32_t IsIdentityMatrix(const Quarry_lib::qmMatrix44& m, float t)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            const float expected = r == c ? 1.0f : 0.0f;
            if (m(r, c) < expected - t || m(r, c) > expected + t) return 0;
        }
    return 1;
}

void RotateByAngles(float p[3], const float a[3])
{
    float x = p[0], y = p[1], z = p[2];
    z = y * std::sin(a[0]) + z * std::cos(a[0]);
    // The new x waits in x2 because the next line still needs the old one.
    float x2 = z * std::sin(a[1]) + x * std::cos(a[1]);
    z = z * std::cos(a[1]) - x * std::sin(a[1]);
    x = x2;
    x2 = x * std::cos(a[2]) - y * std::sin(a[2]);
    y = x * std::sin(a[2]) + y * std::cos(a[2]);
    x = x2;
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

// Points are four floats apart, and the fourth float of out is left untouched. Each point is read
// in full before it is written, so in and out may be the same array.
void TransformCorners(float* out, const float* in, int32_t count, const Quarry_lib::qmMatrix44& m)
{
    const bool identity = IsIdentityMatrix(m, 0.0001f) != 0;
    const float angles[3] = {m(0, 0), m(0, 1), m(0, 2)};
    for (int32_t i = 0; i < count; ++i)
    {
        float p[3] = {in[4 * i], in[4 * i + 1], in[4 * i + 2]};
        if (!identity) RotateByAngles(p, angles);
        for (int k = 0; k < 3; ++k)
            out[4 * i + k] = p[k] + m(3, k);
    }
}

// Takes the parts in the colour's own order, alpha first. Fractions are cut, so 0.5 gives 127, and
// values above 1 wrap around: 1.5 gives 382, whose low byte is 126.
void ColourFromFloats(cUI_Colour& out, float f0, float f1, float f2, float f3)
{
    const auto byte = [](float f) { return static_cast<uint8_t>(static_cast<int64_t>(f * 255.0f) & 0xFF); };
    out = {byte(f0), byte(f1), byte(f2), byte(f3)};
}
