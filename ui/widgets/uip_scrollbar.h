// The Scroll Bar (element type 94): a vertical track with a thumb whose place stands for the first visible entry
// of a list, between 0 and (total - page). The total is the count of the bound list; Up and Down, a press on
// the track and a drag of the pointer move the place, and a move marks the data changed so that the elements
// that follow the bar refresh. A bar whose linked element is a spreadsheet scrolls that sheet and follows it.
#pragma once

#include "ui/runtime/ui_list_binding.h"
#include "ui/widgets/uip_widget.h"

class cUIP_Scrollbar : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 94;
    static constexpr int32_t kDefaultPage = 10;
    static constexpr int32_t kDefaultTotal = 1000;
    static constexpr int16_t kWidth = 24;
    static constexpr int16_t kHeight = 200;
    static constexpr float kMinimumThumb = 23.0f;

    cUIP_Scrollbar();
    ~cUIP_Scrollbar() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    int32_t Update() override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override;
    // The widget part alone. 1.
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    cUI_ListBinding* GetValueHolder() override { return &holder; }
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnUp(int32_t press, float speed) override;
    int32_t OnDown(int32_t press, float speed) override;
    int32_t OnAccept(int32_t /*press*/, const float* /*point*/) override { return 1; }
    // A press on the track puts the place where the pointer points (point in page units).
    int32_t OnMouseButton(int32_t press, float speed, const float* point) override;
    // The pointer moved over the bar, or drags it: the bar takes the focus and, while the left button is
    // held, the place follows the pointer as a press would put it.
    int32_t RequestFocus(const float* point, int32_t leftDown) override;

    int32_t GetPosition() const { return selection; }
    // Whether the point (page units) lies on the track as drawn: right of the element's centre.
    bool IsOnTrack(float x, float y) const;
    // The largest place: total - page, at least 0.
    int32_t GetRange() const { return total > page ? total - page : 0; }
    // The thumb's top (local units, y down from the centre line) and length; false when no thumb shows.
    bool GetThumb(float& top, float& length) const;

    int32_t page = kDefaultPage;
    bool moved = false; // keys or the pointer moved the place since the last refresh
    int32_t total = kDefaultTotal;
    float endSize = 1.0f;
    cUI_ListBinding holder;

private:
    int32_t Step(int32_t press, float speed, int32_t direction);
    // A bar linked to a spreadsheet follows it both ways (the page's choice: the bar moves the sheet, the
    // sheet gives the bar its total, page and place): false for a bar without one.
    bool FollowSheet();
    int32_t PointTo(const float* point, float centreOffset);
    // Fills the quad batch with the track and the thumb; 0 without the skin page.
    int32_t BuildSkin();
};
