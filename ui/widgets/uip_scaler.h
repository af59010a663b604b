// The Scaler (element type 88): a bar that shows a bound number as a share of a maximum, across or upright,
// with the number beside or over it, an optional caption label, colours by the fill level and a smooth
// approach of the shown fill toward the value. It takes no input.
#pragma once

#include "ui/widgets/uip_widget.h"

#include <memory>

class cFont_Font;
class cUIP_Title;

class cUIP_Scaler : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 88;
    static constexpr int32_t kNoValue = 31268;
    enum : uint32_t
    {
        kNumberMask = 7u,
        kLevelColours = 1u << 3,
        kSmooth = 1u << 4,
        kVertical = 1u << 5,
        kReversed = 1u << 6,
        kRecordBits = 0x7Fu,
    };

    cUIP_Scaler();
    ~cUIP_Scaler() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    // The label's text.
    int32_t AddDisplayString(std::vector<std::string>* list) const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override;
    int32_t InvalidateSprite() override;
    // The widget part, the style, the maximum and the caption label. 0 refuses a maximum below 1: the bar
    // divides by it.
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    int32_t* GetValuePtr() override { return &scalerValue; }
    void SetValue(int32_t v) override { scalerValue = v; }
    int32_t OnPageEntered() override;
    int32_t OnPageReentered() override { return OnPageEntered(); }
    cUIP_Title* GetTitleLabel() const override { return label.get(); }
    cUIP_Title* MakeTitleLabel();
    int32_t DeleteTitleLabel();

    // One step of the shown value toward the value.
    void Animate();
    // The fill level's band (0..3) of the shown value.
    int32_t GetBand() const;
    // The bar colour of corner kind 0 or 1.
    cUI_Colour GetBarColour(int32_t cornerKind) const;
    int32_t GetNumberPosition() const { return static_cast<int32_t>(styleBits & kNumberMask); }
    // The text the number sprite shows: "~" without a value.
    void FormatNumber(char (&out)[16]) const;
    cFont_Font* GetFont();

    uint32_t styleBits = kLevelColours | kSmooth;
    int32_t maximum = 100;
    int32_t scalerValue = 100;
    cFont_Font* font = nullptr;
    float shownValue = 0.0f;
    float numberWidth = 0.0f;
    float numberHeight = 0.0f;
    cUI_Sprite numberSprite;
    std::unique_ptr<cUIP_Title> label;

private:
    void BuildHorizontal();
    void BuildVertical();
};
