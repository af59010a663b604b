// A page of UI elements.
#pragma once

#include <cstdint>

// Not built yet: the page's elements, indexes, update and draw lists; an empty page that sets up and resets.
class cUI_Scene
{
public:
    virtual ~cUI_Scene() = default;
    int32_t Setup() { return 1; }
    void Reset() {}
};
