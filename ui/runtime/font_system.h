// The UI's fonts.
#pragma once

// Not built yet: font metrics, glyph pages and text drawing; no font is loaded.
class cFont_System
{
public:
    void Clear() {}
};
