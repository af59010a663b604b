// The Box (element type 93): a framed panel of any size, a nine-slice frame from one of three skins tinted by
// a four-corner gradient. It takes no input and has no value.
#pragma once

#include "ui/widgets/uip_skin.h"
#include "ui/widgets/uip_widget.h"

class cUIP_Box : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 93;
    static constexpr int32_t kSkinPage = 2;

    cUIP_Box();
    ~cUIP_Box() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override { return InvalidateAndMarkChanged(); }
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    // The nine pieces of the skin style: 0, 1, or the mirrored-corner skin for any other.
    static const uip_skin::sTexelRect (&GetSkin(int32_t style))[9];
    // Adds the nine quads of the frame to the UI quad batch; the frame's total width and height.
    void BuildFrame(const Quarry_lib::qrTextureRef& skin, float& frameWidth, float& frameHeight);

    int32_t spareValue = 2;
    int32_t skinStyle = 1;
    int32_t recordValue = 20;
};
