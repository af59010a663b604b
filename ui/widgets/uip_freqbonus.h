// The Frequency Bonus (element type 98): a number in a colour by its size, followed by one of seven grade
// icons, with an optional text label. An element, not a widget: its record has no widget part.
#pragma once

#include "ui/runtime/ui_base.h"

#include <memory>

class cUIP_Title;

class cUIP_FreqBonus : public cUI_Base
{
public:
    static constexpr int32_t kType = 98;
    static constexpr int32_t kSkinPage = 1;
    static constexpr int32_t kNoValue = 31268;
    static constexpr int32_t kMaxGrade = 7;
    enum eAlignment : int32_t
    {
        kAlignLeft = 0,
        kAlignRight = 2,
    };

    cUIP_FreqBonus();
    ~cUIP_FreqBonus() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    // The label's text.
    int32_t AddDisplayString(std::vector<std::string>* list) const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    cUIP_FreqBonus& Assign(const cUIP_FreqBonus& other);
    int32_t InvalidateSprite() override;
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    int32_t* GetValuePtr() override { return &bonusValue; }
    void SetValue(int32_t v) override { bonusValue = v; }
    // The grade comes from callback data: kept within 0..7, anything outside 1..7 stored as 0 (no icon).
    void SetValue2(int32_t grade) override;
    cUIP_Title* GetTitleLabel() const override { return label.get(); }
    cUIP_Title* MakeTitleLabel();
    int32_t DeleteTitleLabel();

    // The value's band: 0 up to 25, 1 to 75, 2 to 90, 3 above.
    static int32_t GetBand(int32_t value);
    // The band colour of corner k modulated by the element's effective corner-k colour.
    cUI_Colour BandColour(int32_t corner, int32_t value) const;
    // Writes the number into the number sprite and the grade icon into the target; 0 without the icon page
    // (the number is written all the same).
    int32_t Build(cUI_Sprite& target);

    int32_t bonusValue = 0;
    int32_t grade = 4;
    int32_t alignment = kAlignLeft;
    float textWidth = 1.0f;
    cUI_Sprite numberSprite;
    std::unique_ptr<cUIP_Title> label;
};
