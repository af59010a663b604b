// The TickBox (element type 91): a 28 x 28 check box from the skin page, a tick over it while its value is
// not 0, and a caption below, right of, above or left of the box. Accept (or a click) flips the value and
// hands it to the field callback with the activation.
#pragma once

#include "ui/widgets/uip_skin.h"
#include "ui/widgets/uip_widget.h"

class cUIP_TickBox : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 91;
    static constexpr int16_t kBoxSize = 28;
    enum eCaptionPosition : int32_t
    {
        kBelow = 1,
        kRight = 2,
        kAbove = 3,
    };

    cUIP_TickBox();
    ~cUIP_TickBox() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    // The caption.
    int32_t AddDisplayString(std::vector<std::string>* list) const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override { return InvalidateSprite(); }
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    // At most 63 characters, measured in the tick box's font.
    void SetCaption(const char* text);
    const char* GetCaption() const { return caption; }
    float GetCaptionWidth() const { return captionWidth; }
    // The caption's pen position for the box's size and the font's "X" height.
    void GetCaptionPen(float xHeight, float& x, float& y) const;

    int32_t* GetValuePtr() override { return &tickValue; }
    void SetValue(int32_t v) override { tickValue = v; }
    int32_t IsActivated() const override { return activated; }
    void EndUpdate() override { activated = 0; }
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnAccept(int32_t press, const float* point) override;

    int32_t tickValue = 1;
    char caption[uip_skin::kNameSize] = {};
    float captionWidth = 0.0f;
    int32_t captionPosition = kBelow;
    int32_t activated = 0;
    cUI_Colour textColour{255, 0, 0, 0};
    cUI_Colour shadowColour{255, 255, 255, 255};
    int32_t fontIndex = 1;
    int32_t drawnFocused = 0;

private:
    int32_t Build();
    void AddCaption();
};
