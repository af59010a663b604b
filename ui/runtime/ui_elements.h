// The plain element types beside the Menu: the Poly (a flat coloured rectangle that can be activated), the
// Object (a 3D model resource) and the Light (a light in front of the UI camera), and the reading of any
// element's page records by its type.
#pragma once

#include "ui/runtime/ui_menu.h"

class cUI_Poly : public cUI_Base
{
public:
    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    int32_t IsActivated() const override { return activated; }
    void EndUpdate() override { activated = 0; }
    int32_t OnAccept(int32_t press, const float* point) override;

    int32_t activated = 0;
};

class cUI_Object : public cUI_Base
{
public:
    std::unique_ptr<cUI_Base> Clone() const override { return std::make_unique<cUI_Object>(); }
    int32_t Reset() override { return 0; }
    int32_t UpdateTransform(int32_t, int32_t, const Quarry_lib::qmMatrix44* /*parentWorld*/) override { return 1; }
    int32_t Draw(int32_t pass) override;
    void CopyFrom(const cUI_Base& /*source*/, cUI_Base& /*destination*/) const override {}

    int32_t LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record, const ui_page::sObjectRecord& object);

    uint32_t options = 0;
    int32_t first = 0, second = 0;
};

class cUI_Light : public cUI_Base
{
public:
    cUI_Light() { cUI_Light::Reset(); }
    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    void SpareHookB() override;
    int32_t GetDrawLayer() const override { return 0; }
    void SetDrawLayer(int32_t /*layer*/) override {}
    int32_t IsOnScreen() const override { return 1; }
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;

    int32_t LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record, const ui_page::sLightRecord& light);

    int32_t lightState = 0;
    int32_t lightType = 1;
    float range = 100.0f;
    float angle = 45.0f;
    int32_t index = 0;
};

// Runs the loader of the element's type over its common and extra records (extra holds the type's size);
// a type whose records go on past its extra record reads them from the source.
int32_t LoadElementRecord(cUI_Base& element, cUI_Scene* page, const ui_page::sElementRecord& record,
                          const uint8_t* extra, ui_page::cCursor* source = nullptr);
