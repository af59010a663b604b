// The page's tooltip: a small speech bubble from the skin on texture page 2 with a text in font 1, shown by a
// widget for one of its items at a screen point, kept inside the screen, fading in while its owner is visible
// and out when hidden.
#pragma once

#include "ui/runtime/ui_base.h"

#include <cstdint>
#include <string>

class cUIP_Tooltip : public cUI_Base
{
public:
    // The owner is whatever item a widget shows the tooltip for: its element answers whether it is still seen.
    struct Owner
    {
        const Owner* next = nullptr; // the item's own owner, up the chain
        cUI_Base* element = nullptr;
    };

    cUIP_Tooltip() { cUIP_Tooltip::Reset(); }
    ~cUIP_Tooltip() override { cUIP_Tooltip::Reset(); }

    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    int32_t Invalidate() override;
    int32_t InvalidatePicture();

    void Show(const Owner* item, const char* tipText, float x, float y);
    void HideFor(const Owner* item);
    // The fade and the owner check, once a frame.
    int32_t Update() override;
    int32_t Build();
    // The bubble's centre for a rectangle of the given width and height around the point, inside the screen.
    static void Place(float x, float y, float w, float h, float screenW, float screenH, float& cx, float& cy);

    float alpha = 0.0f;
    int32_t active = 0;
    std::string text;
    float textWidth = 1.0f;
    const Owner* owner = nullptr;
};

// The element at the end of the item's owner chain.
cUI_Base* GetRootOwner(const cUIP_Tooltip::Owner* item);
