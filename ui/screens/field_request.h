// The request every field callback receives: what the asking element shows (text, numbers, picture, colour,
// record) and what the callback is asked about (input record, option, step, activation).
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/ui_colour.h"

#include <cstdint>

class cUI_Base;
class cUI_ListBinding;

struct cUI_FieldRequest
{
    static constexpr int32_t kTextSize = 1024;
    static constexpr int32_t kPictureSize = 128;
    // A value that stands for no value: never formatted.
    static constexpr int32_t kNoValue = 31268;
    enum : uint32_t
    {
        kActivated = 1u << 0,
    };

    cUI_FieldRequest() { Init(); }

    // Both records empty, the full picture rectangle, opaque white, then Reset.
    cUI_FieldRequest& Init();
    // Every member to its reset value; the colour is the UI's current default (g_UIColourWhite).
    void Reset();
    void Clear() { Reset(); }

    // The record of that kind the request is about: the input record when it has the kind (its index is not
    // looked at), else the asking element's record search, else the empty record.
    RecordRef GetHandle(uint16_t kind) const;

    bool IsActivated() const { return (flags & kActivated) != 0; }
    // Copies at most kTextSize - 1 bytes; a null text leaves the text empty.
    void SetText(const char* source);
    void SetPicture(const char* path);

    cUI_Base* widget;
    cUI_ListBinding* holder;
    char text[kTextSize];
    int32_t value;
    int32_t auxValue;
    RecordRef resultRef;
    RecordRef inputRef;
    char picturePath[kPictureSize];
    int32_t texturePage;
    float uv[4];
    int32_t optionIndex;
    int32_t step; // 1 decrease, 2 increase, 0 none
    cUI_Colour colour;
    int32_t callbackWord; // the callbacks' own; the UI only clears it
    int32_t formatKind;
    uint32_t flags;
};

// A field callback: non-zero when it filled the request (or did its action), 0 when it has nothing yet.
using FieldCallback = int32_t (*)(cUI_FieldRequest& request);
