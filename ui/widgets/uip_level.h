// The Level (element type 102): a row of up to eight small icons showing a whole number 0..8, the last one
// partly transparent while the shown value moves toward the bound value; optionally over a background bar and
// with a text label. It takes no input.
#pragma once

#include "ui/widgets/uip_widget.h"

#include <memory>

class cUIP_Title;

class cUIP_Level : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 102;
    static constexpr int32_t kSkinPage = 2;
    static constexpr int32_t kMaxLevel = 8;
    enum : uint32_t
    {
        kBackgroundBar = 1u << 0,
    };

    cUIP_Level();
    ~cUIP_Level() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    // The label's text.
    int32_t AddDisplayString(std::vector<std::string>* list) const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override { return InvalidateAndMarkChanged(); }
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    int32_t* GetValuePtr() override { return &levelValue; }
    // At most 8 (no lower limit); a change marks the element changed.
    void SetValue(int32_t v) override;
    int32_t OnPageEntered() override;
    int32_t OnPageReentered() override { return OnPageEntered(); }
    cUIP_Title* GetTitleLabel() const override { return label.get(); }
    cUIP_Title* MakeTitleLabel();
    int32_t DeleteTitleLabel();

    // One step of the shown value toward the value: a falling value lands at once.
    void StepShown(float frameFactor);
    // The icons of the shown value into the UI quad batch and the sprite; 0 without the skin page.
    int32_t BuildIcons();

    uint32_t levelFlags = kBackgroundBar;
    int32_t levelValue = 0;
    float shownValue = 0.0f;
    std::unique_ptr<cUIP_Title> label;
};
