// The Selection Box (element type 86): a one-line chooser that shows one option of a list at a time and steps
// through the options with Left and Right, wrapping at both ends. Each option's label comes from a field
// callback; the chosen option goes on as the registry's current record and to a target element. As a page
// selector it shows the title of a spreadsheet's current page and Left and Right turn the pages.
#pragma once

#include "ui/runtime/ui_list_binding.h"
#include "ui/widgets/uip_cursor_records.h"
#include "ui/widgets/uip_widget.h"

#include <string>

class cFont_Font;

class cUIP_SelectionBox : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 86;
    static constexpr int32_t kMaxText = 255;
    static constexpr int32_t kNoOptionField = 69;
    static constexpr int16_t kWidth = 170;
    static constexpr int16_t kHeight = 34;
    // Pointer presses this close to the left edge step left, from W - kRightZone on right.
    static constexpr float kLeftZone = 39.0f;
    static constexpr float kRightZone = 73.0f;

    enum eFrame : int32_t
    {
        kFramed = 0,
        kArrowsShadowFocused = 1,
        kArrows = 2,
    };
    // The step the label fetch hands to the callback.
    enum eStep : int32_t
    {
        kStepNone = 0,
        kStepLeft = 1,
        kStepRight = 2,
    };

    cUIP_SelectionBox();
    ~cUIP_SelectionBox() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    int32_t Update() override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override { return InvalidateSprite(); }
    int32_t InvalidateSprite() override;
    // The widget part, then the box word, option field and container, and the two colours. 1.
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    cUI_ListBinding* GetValueHolder() override { return &holder; }
    int32_t* GetValuePtr() override { return &fetchedValue; }
    const char* GetText() const override { return text.c_str(); }
    void SetText(const char* text) override;
    int32_t SetPicture(int32_t texturePage, const char* path, const float* uv) override;
    int32_t HasPicture() const override { return 1; }
    int32_t IsActivated() const override { return activated ? 1 : 0; }
    void EndUpdate() override { activated = false; }
    int32_t CanTakeFocus() const override;
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnLeft(int32_t press, float speed) override;
    int32_t OnRight(int32_t press, float speed) override;
    int32_t OnAccept(int32_t press, const float* point) override;
    // Near the left edge steps left, near the right edge right; in between it only takes the focus.
    int32_t OnMouseButton(int32_t press, float speed, const float* point) override;
    int32_t MoveRight(int32_t /*count*/, int32_t press) override { return StepOption(+1, press); }
    int32_t MoveLeft(int32_t /*count*/, int32_t press) override { return StepOption(-1, press); }

    // The wheel stepped the box: when its list has a current entry, that entry is marked changed (the box's
    // data-changed mark), so that the elements following the box refresh.
    void MarkEntryChanged();
    // The store's item at parameter 0 goes to the link's target element: 1, or 0 without that target.
    int32_t PublishItem();

    bool rightPressed = false;
    bool leftPressed = false;
    int32_t alignment = 1;
    bool pageSelector = false;
    int32_t picturePage = 0;
    int32_t frameMode = kFramed;
    bool activated = false;
    bool upperCase = true;
    bool counterText = false;
    std::string text;
    int32_t fetchedValue = 0;
    float textWidth = 0.0f;
    int32_t fontIndex = 1;
    cUI_ListBinding holder;
    int32_t optionField = kNoOptionField;
    int32_t optionContainer = 0;
    float pictureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t step = kStepNone;
    cUI_Colour textColour;
    cUI_Colour shadowColour;
    cUI_Sprite textSprite;

private:
    int32_t StepOption(int32_t direction, int32_t press);
    bool IsQueryField() const;
    // Page-selector refresh: the linked spreadsheet's page count and the chosen page's title.
    void RefreshPageSelector();
    void Build();
    int32_t BuildFramed(int32_t lookRow);
    int32_t BuildArrows();
};
