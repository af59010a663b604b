// The Button (element type 92): a push button with a caption, drawn from a three-slice skin or as a 24 x 24
// icon. Accept activates its data link, so its field callback performs the bound game action.
#pragma once

#include "ui/widgets/uip_tree.h"
#include "ui/widgets/uip_widget.h"

#include <string>

class cFont_Font;

class cUIP_Button : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 92;
    enum : uint32_t
    {
        kActivated = 1u << 0,
        kPressed = 1u << 1,
        kAnchorShift = 2,
        kStyleShift = 4,
        kAlignShift = 6,
        kDrawnFocused = 1u << 8,
    };
    enum eAnchor : int32_t
    {
        kAnchorLeft = 0,
        kAnchorRight = 1,
        kAnchorCentre = 2
    };
    enum eStyle : int32_t
    {
        kStyleWide = 0,
        kStylePopup = 1,
        kStyleNarrow = 2,
        kStyleIcon = 3
    };
    static constexpr int16_t kHeight = 26;
    static constexpr int32_t kNoMinimum = -1;

    // The button's own record after the widget part.
    using sButtonRecord = ui_page::sButtonRecord;
    static sButtonRecord ReadButtonRecord(const uint8_t* extra);

    cUIP_Button();
    ~cUIP_Button() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    // The caption.
    int32_t AddDisplayString(std::vector<std::string>* list) const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override;
    // The widget part, the caption through the page's strings, the bits and the minimum width. 1.
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    // Stores the caption and measures it with font 1, rounded up to an even whole part; 2.0 when empty.
    void SetCaption(const char* text);
    const std::string& GetCaption() const { return caption; }
    float GetCaptionWidth() const { return captionWidth; }
    // The middle slice's width: the caption's (or the minimum's when larger, made even) plus 4.
    float GetMiddleWidth() const;

    int32_t* GetValuePtr() override { return &buttonValue; }
    void SetValue(int32_t v) override { buttonValue = v; }
    int32_t IsActivated() const override { return (styleBits & kActivated) != 0; }
    void EndUpdate() override { styleBits &= ~kActivated; }
    int32_t OnFocusLost() override;
    int32_t OnAccept(int32_t press, const float* point) override;
    int32_t OnKeyZero(int32_t press, int32_t second) override;
    int32_t OnBack(int32_t press) override;
    int32_t OnLeft(int32_t press, float speed) override { return OnDirection(1, press, speed); }
    int32_t OnRight(int32_t press, float speed) override { return OnDirection(2, press, speed); }
    int32_t OnUp(int32_t press, float speed) override { return OnDirection(3, press, speed); }
    int32_t OnDown(int32_t press, float speed) override { return OnDirection(4, press, speed); }
    int32_t ClosePopup() override
    {
        popup.Close();
        return 1;
    }
    cUIP_Tree* GetPopup() const override { return popup.Get(); }

    int32_t GetAnchor() const { return Field(kAnchorShift) == 3 ? kAnchorLeft : Field(kAnchorShift); }
    int32_t GetStyle() const { return Field(kStyleShift); }
    int32_t GetAlignment() const { return Field(kAlignShift) == 3 ? 0 : Field(kAlignShift); }
    void SetAnchor(int32_t anchor) { SetField(kAnchorShift, anchor); }
    void SetStyle(int32_t style) { SetField(kStyleShift, style); }
    void SetAlignment(int32_t alignment) { SetField(kAlignShift, alignment); }

    uint32_t styleBits = 0;
    int32_t buttonValue = 1;
    std::string caption;
    cUIP_PopupHolder popup;
    float captionWidth = 0.0f;
    int32_t minimumWidth = kNoMinimum;

private:
    int32_t Field(uint32_t shift) const { return static_cast<int32_t>((styleBits >> shift) & 3u); }
    void SetField(uint32_t shift, int32_t v) { styleBits = (styleBits & ~(3u << shift)) | (uint32_t(v) & 3u) << shift; }
    int32_t OnDirection(int32_t code, int32_t press, float speed);
    int32_t TogglePopup();
    // Fills the quad batch with the skin (and the caption); 0 without the skin page.
    int32_t BuildSkin();
    void AddCaption();
};
