// The Menu element: a page container (640 x 512 by default) that shows or hides its screen area by a show-if
// question, or by whether its data link yields a record.
#pragma once

#include "ui/runtime/ui_base.h"

class cUI_Menu : public cUI_Base
{
public:
    enum : uint32_t
    {
        kShowWhenYes = 1u << 1, // shown when the question answers non-zero (clear: when it answers 0)
        kKeepWhenEmpty = 1u << 3,
        kMenuFlagBits = 15u,
    };
    static constexpr int32_t kMaxQuestion = 96;

    cUI_Menu() { cUI_Menu::Reset(); }
    std::unique_ptr<cUI_Base> Clone() const override;
    // The menu's own fields only: the base part is left as it is.
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    void SetShown(int32_t shown) override;
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;

    int32_t LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record, const ui_page::sMenuRecord& menu);
    void EvaluateShowIf();

    int32_t question = 0;
    uint32_t menuFlags = kShowWhenYes;
    int32_t further = 0;
    // The element that had the focus last while this Menu was the page's active menu.
    cUI_Base* rememberedFocus = nullptr;
};
