// The Text element: a string of a page laid out once in one of the UI's fonts into its sprite (a single line, a
// box of wrapped lines or a ticker scrolling right to left), which can also be a key of an on-screen keyboard
// typing into another Text element; the text label, the small caption Text elements and widgets carry; and the
// 2D helpers that place an element's corners.
#pragma once

#include "ui/runtime/ui_base.h"
#include "ui/widgets/uip_tree.h"
#include "ui/runtime/ui_text_records.h"

#include <cstdint>
#include <memory>
#include <string>

class cFont_Font;

// The font of that index in the UI root's font table, or null.
cFont_Font* GetUIFont(int32_t index);

class cUIP_Title
{
public:
    enum : uint32_t
    {
        kAlignMask = 3,
        kNeedsLayout = 1u << 2,
        kChanged = 1u << 3,
        kDropShadow = 1u << 4,
        kColourChanged = 1u << 5,
    };

    cUIP_Title() { Reset(); }
    cUIP_Title(const cUIP_Title&) = delete;
    cUIP_Title& operator=(const cUIP_Title&) = delete;

    void Reset();
    // The caption of the owner's page string; 0 without an owner.
    int32_t LoadRecord(const ui_page::sLabelRecord& record, const cUI_Base* owner);
    void CopyFrom(const cUIP_Title& source);
    void Assign(const cUIP_Title& source)
    {
        Reset();
        CopyFrom(source);
    }
    int32_t Invalidate();
    int32_t Layout();
    // Queues the caption placed by the owner's sprite matrix; the shadow's alpha is scaled by shadowAlpha / 255.
    int32_t Draw(const Quarry_lib::qmMatrix44& ownerMatrix, cUI_Base& owner, int32_t shadowAlpha = 255);

    uint32_t flags = 0;
    std::string text;
    cUI_Colour colour;
    float offsetX = 0.0f, offsetY = 0.0f;
    float shadowX = 1.0f, shadowY = 1.0f;
    cUI_Colour shadowColour{255, 0, 0, 0};
    cUI_Sprite sprite;
    float textWidth = 0.0f;
};

class cUI_Text : public cUI_PopupOwner
{
public:
    // Text flags.
    enum : uint32_t
    {
        kAlignMask = 3,
        kModeShift = 2,
        kModeMask = 7u << 2,
        kTextBit5 = 1u << 5,
        kDropShadow = 1u << 6,
        kUnderline = 1u << 7,
        kModeOneState = 0x1FFFFu << 8,
    };
    enum : int32_t
    {
        kModeBox = 0,
        kModeNone = 1,
        kModeTicker = 2,
        kModeLine = 3,
    };
    // Option flags.
    enum : uint32_t
    {
        kCopiedOptions = 0xFF,
        kUpperCase = 1u << 8,
        kActivated = 1u << 9,
        kMaxLengthShift = 10,
        kMaxLengthMask = 0x3FFu << 10,
        kTypedInto = 1u << 20,
        kHighlightWhenFocused = 1u << 21,
        kHoldsHighlight = 1u << 22,
    };
    static constexpr int32_t kWindow = 256; // the ticker's window and the typed text's limit
    static constexpr int32_t kMaxTyped = 1023;

    cUI_Text() { cUI_Text::Reset(); }
    ~cUI_Text() override { cUI_Text::Reset(); }

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    int32_t IsActivated() const override { return (options & kActivated) != 0; }
    void EndUpdate() override { options &= ~kActivated; }
    int32_t OnAccept(int32_t press, const float* point) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    void SetText(const char* value) override { StoreText(value); }
    const char* GetText() const override { return text.c_str(); }
    // The base's handling; the highlight box is laid out again.
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    // The base's, and the linked Text element's handle too.
    void RemapIds(const cUidAllocator& ids) override;
    void ReplaceHandle(uint32_t from, uint32_t to) override;
    // The label's text and the element's own.
    int32_t AddDisplayString(std::vector<std::string>* list) const override;
    // A clipping Text element clips to its width + 1 by its height + 0.4 of its font's cell height, so that
    // the parts of the glyphs below the baseline stay; without its font it does not clip.
    int32_t GetScissorRect(float out[4]) const override;
    // Sets corner colour i (0..3); a drop shadow takes a rebuilt sprite. The index.
    int32_t SetCornerColourAt(int32_t index, const cUI_Colour& colour);

    int32_t LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record, const ui_page::sTextRecord& text);
    // 0 for a missing text; 1 (nothing changes when it equals the current one).
    int32_t StoreText(const char* value);
    void SetMode(int32_t mode);
    int32_t GetMode() const { return static_cast<int32_t>((textFlags & kModeMask) >> kModeShift); }
    void SetFont(int32_t index);
    int32_t GetAlignment() const { return static_cast<int32_t>(textFlags & kAlignMask); }
    int32_t GetMaxLength() const { return static_cast<int32_t>((options & kMaxLengthMask) >> kMaxLengthShift); }
    void SetMaxLength(int32_t length);
    // Types this key's text into the linked Text element: "_" a blank, "<<" erases.
    void TypeKey();
    void RunTicker();
    // 1 when the element may take the focus: focusable, and either marked to take it when empty or shown,
    // visible and bound to a record.
    int32_t CanTakeFocus() const override;
    // The visible run of a ticker.
    const char* GetTickerWindow() const { return window ? window.get() : ""; }
    cUIP_Title* GetTitleLabel() const override { return label.get(); }
    cUIP_Title* MakeTitleLabel();
    int32_t DeleteTitleLabel()
    {
        label.reset();
        return 1;
    }

    uint32_t textFlags = 0;
    uint32_t options = 0;
    std::string text;
    float tickerPosition = 0.0f;
    float copied[2] = {};
    std::unique_ptr<char[]> window; // modes 1 and 2
    float tickerSpeed = 0.2f;
    float appliedTicker = 0.0f;
    size_t visibleStart = 0; // into text
    float shadowOffset[2] = {1.0f, 1.0f};
    cUI_Colour shadowColour{255, 0, 0, 0};
    int32_t fontIndex = 1;
    float textWidth = 0.0f;
    uint32_t linked = 0; // element handle
    std::unique_ptr<cUIP_Title> label;

private:
    void Measure();
    float ScaledWidth() const { return static_cast<float>(width) * worldScale[0]; }
};

// 1 when every diagonal element lies within t of 1 and every other within t of 0.
int32_t IsIdentityMatrix(const Quarry_lib::qmMatrix44& matrix, float tolerance);
void RotateByAngles(float point[3], const float angles[3]);
// Points four floats apart; x, y, z are turned by the matrix's first three elements as angles (unless it is the
// identity) and moved by its translation.
void TransformCorners(float* out, const float* in, int32_t count, const Quarry_lib::qmMatrix44& matrix);
// Byte i of the colour (alpha, red, green, blue) is trunc(fi x 255), low 8 bits kept.
void ColourFromFloats(cUI_Colour& out, float f0, float f1, float f2, float f3);
