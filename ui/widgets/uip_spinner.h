// The CV Spinner (element type 99): the picture of one character skill of a person, a disc with the ring of
// the skill's level, the skill's icon and a small wheel that turns by the skill's rating, green or red by the
// skill's used flag; a focus highlight tinted by the widget pulse lies over it while it has the focus.
#pragma once

#include "ui/widgets/uip_widget.h"

#include <memory>

class cPersonSkill;
class cUI_RepTex;

class cUIP_Spinner : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 99;
    static constexpr int32_t kSkinPage = 4;
    static constexpr uint16_t kKindSkill = 67;

    cUIP_Spinner();
    ~cUIP_Spinner() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    int32_t Update() override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override { return InvalidateAndMarkChanged(); }
    int32_t InvalidateSprite() override;
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;

    // The ring's level: the skill's, 8 without a skill.
    int32_t GetShownLevel() const;
    // The wheel's colour by the skill's used flag; white without a skill.
    cUI_Colour GetWheelColour() const;
    // One draw's turn of the wheel by the skill's rating; back to 0 on reaching 360.
    void TurnWheel(float frameFactor);

    cPersonSkill* skill = nullptr;
    cUI_Sprite wheelSprite;
    cUI_Sprite highlightSprite;
    cUI_Sprite iconSprite;
    float angle = 0.0f;
    std::unique_ptr<cUI_RepTex> iconTexture;

private:
    int32_t BuildDisc();
    int32_t BuildWheel();
    int32_t BuildIcon();
    int32_t BuildHighlight();
    void PlaceOnDisc(cUI_Sprite& target) const;
};
